#pragma once
// The program's application object: start-up and shutdown order, the start-up
// settings of qv.ini, the identity of the program, the values and rights of
// the logged-in user, the placeholders of page paths and addresses and the
// header block of the maker's web pages.
#include "common/base/appservices.h"
#include "win32/afxwin.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CFrameMgr;
class CMainFrame;
class CColorSet;
class CFontSet;
class CReportFrameSettings;

// The sales-menu kind of the report windows.
struct CSalesMenu {
    int nKind = 2;
};

class CSorvikApp : public CWinApp, public IAppServices {
public:
    CSorvikApp();
    ~CSorvikApp() override;

    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;
    CWnd* GetMainWnd() override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001) override;

    // ---- start-up state -------------------------------------------------
    void SetMainWndOverride(CWnd* pWnd) override { m_pMainWndOverride = pWnd; }
    CString GetRegion() const override { return m_strRegion; }
    BOOL IsAppStartStateReady() const override { return m_nAppStartStateReady; }
    // Asks the login service for the start state again (after a login that
    // ran once the main frames were up); TRUE when the program is ready.
    BOOL RefreshAppStartState() override;
    CSalesMenu* GetSalesMenu() const { return m_pSalesMenu.get(); }
    // The report settings of the main frames: null before a successful
    // start-up and after the exit.
    CReportFrameSettings* GetReportFrameSettings() const override { return m_pReportSettings.get(); }
    BOOL SetPrintOrientation(short nOrientation);
    CFrameMgr* GetFrameMgrObject() const { return m_pFrameMgr; }
    int GetLastMonitorOpened() const { return m_nLastMonitorOpened; }
    unsigned long long GetCountsPerMs() const { return m_nCountsPerMs; }
    const CString& GetLoginServerList() const { return m_strLoginServerList; }
    int GetQueryLoginKind() const override { return m_nQueryLoginKind; }
    void SetQueryLoginKind(int nKind) override { m_nQueryLoginKind = nKind; }
    const CString& GetPendingInstaller() const override { return m_strPendingInstaller; }
    void SetPendingInstaller(LPCSTR pszPath) override { m_strPendingInstaller = pszPath ? pszPath : ""; }
    // The pane-mode names (strings 36001 + mode, mode 0..17).
    CString GetModeName(int nMode) const override;

    // ---- start-up settings (qv.ini) -------------------------------------
    // The path of qv.ini: the home folder's copy of the program folder when it
    // holds one, else the installed program folder (CStartupSettings::IniPath).
    static CString GetQvIniPath() { return CStartupSettings::IniPath(); }
    void SetupLogging();
    void LogSystemInfo();
    BOOL DoInitApp();
    const CStartupSettings& GetSettings() const override { return m_settings; }
    CStartupSettings& Settings() { return m_settings; }
    int GetCheckSanity() const { return m_settings.nCheckSanity; }
    int GetEditSystemPage() const override { return m_settings.nEditSystemPage; }
    int GetSystemTimeInterval() const { return m_settings.nSystemTimeInterval; }
    int IsQuoteApiOn() const override;

    // ---- identity ---------------------------------------------------------
    void SelectResourceModule(int nLang);
    BOOL ReadVersionInfo(LPCSTR pszModulePath) override;
    const CAppIdentity& GetIdentity() const override { return m_identity; }
    CString GetRegionName() const override;
    CString GetRegionText() const override;
    // Records this installation under Software\<company>\<product>\AppList\<id>
    // and points the framework's registry key at the application key.
    void RecordInstalledApp() override;
    BOOL UsesTradeLogin() const override { return !m_identity.strTradeLoginMode.IsEmpty(); }

    // ---- values of the program and of the logged-in user ------------------
    CString GetAppValue(LPCSTR pszKey) const override;
    CString GetUserInfoValue(LPCSTR pszKey) const override;
    CString GetUserFeatures(BOOL bAtForm) const override;
    void CacheUserValue(LPCSTR pszKey) override;
    CString GetCachedUserValue(LPCSTR pszKey) const override;
    // Whether the user may open an address: its ";FUNC:<name>" tag names a
    // function the user holds and its ";EXCHAUTH:<ids>" tag an exchange the
    // user may see (each when present); FALSE for an empty address.
    BOOL IsAddressAuthorized(const CString& address) const override;

    // ---- placeholders and addresses ---------------------------------------
    CString ExpandUrlMacros(const CString& strText, LPCSTR pszSymbol = nullptr) const override;
    CString CollapseUrlMacros(const CString& strText) const override;
    static CString GetSysFileName(const CString& strText);
    // The page address for a symbol: the user's own symbol page (the first
    // or the second custom page of the system parameters), else the typed
    // page of the symbol's kind from the menu configuration; empty when none.
    CString GetSymbolPageUrl(BOOL bFirst, LPCSTR pszSymbol) const override;
    BOOL BuildWebHeaders(LPCSTR pszUrl, CString& strHeaders) const override;
    // The colour scheme's HTML style with its font-size placeholders filled
    // from the font set's size (the system default without one); FALSE
    // without a colour scheme. The second form takes the window's scheme.
    BOOL ExpandHtmlStyle(CString& strOut, CFontSet* pFonts, CColorSet* pColors) const override;
    BOOL ExpandHtmlStyle(CString& strOut, CFontSet* pFonts, CWnd* pWnd) const;
    // The host of the maker's Quenta web server (a setting; empty when unset).
    const CString& GetQuentaHtmlServer() const override { return m_strQuentaServer; }
    void SetQuentaHtmlServer(LPCSTR pszHost) { m_strQuentaServer = pszHost ? pszHost : ""; }

    // The version module read at start-up (empty: the program's own block).
    void SetVersionModule(LPCSTR pszPath) { m_strVersionModule = pszPath ? pszPath : ""; }
    const CString& GetVersionModule() const override { return m_strVersionModule; }
    // The joined command-line arguments of the last start-up ("x,tick,2330.TW,").
    const CString& GetJoinedArguments() const { return m_strJoinedArgs; }

    // ---- IAppServices: what the main frames ask besides
    CString GetHtmlKey(BOOL bFlag) const override;
    BOOL IsFuncAllowed(CString& strItem) const override;
    BOOL IsExchAuthAllowed(CString& strItem) const override;
    BOOL ResolvePageFile(LPCSTR pszPath, CString& strUrl) const override;
    // The typed page of the symbol's kind alone (no custom page).
    CString GetDefaultSymbolPageUrl(BOOL bFirst, LPCSTR pszSymbol) const override;

protected:
    DECLARE_MESSAGE_MAP()

    // Start-up steps carried out by other parts of the program (the service
    // manager registry, the frame manager, the second instance). Each returns
    // TRUE on success; tests override them to watch the order and make one
    // fail. The numbers are those of the start-up order in sorvikapp.cpp.
    virtual BOOL StepNotifyRunningInstance(const CString& strJoined);   // 14
    // Step 14 as a whole: hands the command line to the running copy (a
    // start that only wanted a picture asks it for no window), says on the
    // standard error what became of the start, and gives the exit code: 3
    // when the start was asked for a picture or the first-paint line (the
    // running copy writes neither) or the running copy did not answer, else 0.
    int SecondStart(const CString& strJoined);
    virtual void StepSetPendingShellCmd(const CString& strJoined);      // 14
    virtual void StepCreateFrameMgr();                                  // 16
    virtual BOOL StepProcessSetupCommands();                            // 17: TRUE when one was handled
    virtual BOOL StepCheckComponent();                                  // 19
    virtual BOOL StepQvcInitPre();                                      // 20
    virtual BOOL StepDoInitApp() { return DoInitApp(); }                // 22
    virtual BOOL StepFrameMgrInit(int nAddAP);                          // 25
    virtual void StepStopSplash();                                      // 25, exit
    virtual BOOL StepQvcInitPos();                                      // 28
    virtual void StepSetupReportConfig();                               // 29
    virtual void StepSetLastMonitor(int nMonitor);                      // 31
    virtual BOOL StepCreateMainFrames();                                // 32
    virtual BOOL StepHandleLaunchCommand();                             // 34: TRUE when one was handled
    virtual void StepQvcTerm();                                         // early clean-up
    virtual void StepDeleteFrameMgr();                                  // early clean-up
    virtual void StepRunPendingInstaller();                             // exit
    // The frame manager window once it exists (step 26), else null.
    virtual CWnd* FrameMgrWindow() const;

private:
    CString LoginInfoItem(int nItem) const;
    BOOL UserInfoItem(int nItem, CString& out) const;
    CString UserExtraValue(LPCSTR pszName) const;
    CString ExchAuthWithLoginValues(BOOL bRealtimeOnly) const;
    CString HtmlServerText() const;
    CString StockUserId() const;
    CString PrimaryServerHost() const;

    CString m_strPendingInstaller;
    int m_nAppStartStateReady = 1;
    CAppIdentity m_identity;
    CString m_strResText[3];
    CStartupSettings m_settings;
    CWnd* m_pMainWndOverride = nullptr;
    int m_nLastMonitorOpened = 0;
    CString m_strRegion;
    CString m_strLoginServerList;
    unsigned long long m_nCountsPerMs = 1000;
    CFrameMgr* m_pFrameMgr = nullptr;
    std::unique_ptr<CSalesMenu> m_pSalesMenu;
    std::unique_ptr<CReportFrameSettings> m_pReportSettings;
    int m_nQueryLoginKind = 0;
    std::map<CString, CString> m_userValueCache;
    CString m_strQuentaServer;
    CString m_strModeNames[18];
    HANDLE m_hInstanceMutex = nullptr;
    DWORD m_dwMutexError = 0;
    // Non-zero: what the program returns (a second start asked for a picture).
    int m_nExitCode = 0;
    CString m_strVersionModule;
    CString m_strJoinedArgs;
};

// The application object, or null when the running CWinApp is not one.
CSorvikApp* GetSorvikApp();
// GetFrameMgrClassName and GetInstanceKey are declared with the identity
// (common/base/appidentity.h).
// The date of a protected page save as the page files carry it: year, month
// and day as "YYYYMMDD" (zero-padded, so that dates compare as numbers).
CString FormatFileDate(const SYSTEMTIME& date);
