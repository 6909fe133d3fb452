#pragma once
// What the parts of the program ask of the application object: the start-up
// settings and identity, the region, the values and rights of the logged-in
// user, the placeholders of page paths and addresses, the header block of
// the maker's web pages and the start-up state.
//
// Implemented by the application object (CSorvikApp, app/startup); the parts
// find it through the running application (GetAppServices), so they see it
// exactly while the running CWinApp is the program's.
#include "common/base/appidentity.h"
#include "common/base/startupsettings.h"
#include "win32/cstring.h"
#include "win32/types.h"

class CColorSet;
class CFontSet;
class CWnd;
// The report windows' settings of the main frames (trade/acct/acctsettings.h);
// handed on here as it is, never looked into.
class CReportFrameSettings;

class IAppServices {
public:
    virtual ~IAppServices();

    // ---- start-up settings, identity and state
    virtual const CStartupSettings& GetSettings() const = 0;
    virtual int GetEditSystemPage() const = 0;
    virtual const CAppIdentity& GetIdentity() const = 0;
    // TRUE when the application logs in through the trade connection.
    virtual BOOL UsesTradeLogin() const = 0;
    // The region of the edition chosen at start-up ("TW", "CN").
    virtual CString GetRegion() const = 0;
    // The declaration line of the region's files (string 36075 with the
    // region's name).
    virtual CString GetRegionText() const = 0;
    virtual BOOL IsAppStartStateReady() const = 0;
    // The kind of account-query login the session gave (0 none, 1, 2 or 4).
    virtual int GetQueryLoginKind() const = 0;
    virtual void SetQueryLoginKind(int nKind) = 0;
    // The pane-mode names (strings 36001 + mode, mode 0..17).
    virtual CString GetModeName(int nMode) const = 0;
    // The report settings of the main frames: null before a successful
    // start-up and after the exit.
    virtual CReportFrameSettings* GetReportFrameSettings() const = 0;

    // ---- values and rights of the logged-in user
    virtual CString GetUserInfoValue(LPCSTR pszKey) const = 0;
    virtual CString GetUserFeatures(BOOL bAtForm) const = 0;
    virtual void CacheUserValue(LPCSTR pszKey) = 0;
    virtual CString GetCachedUserValue(LPCSTR pszKey) const = 0;
    // Whether the user may open an address (its ";FUNC:" and ";EXCHAUTH:"
    // tags); FALSE for an empty address.
    virtual BOOL IsAddressAuthorized(const CString& address) const = 0;

    // ---- placeholders, addresses and web pages
    virtual CString ExpandUrlMacros(const CString& strText, LPCSTR pszSymbol = nullptr) const = 0;
    virtual CString CollapseUrlMacros(const CString& strText) const = 0;
    // The page address for a symbol (the user's own symbol page, else the
    // typed page of the symbol's kind); empty when none.
    virtual CString GetSymbolPageUrl(BOOL bFirst, LPCSTR pszSymbol) const = 0;
    virtual BOOL BuildWebHeaders(LPCSTR pszUrl, CString& strHeaders) const = 0;
    // The colour scheme's HTML style with its font sizes filled in; FALSE
    // without a colour scheme.
    virtual BOOL ExpandHtmlStyle(CString& strOut, CFontSet* pFonts, CColorSet* pColors) const = 0;

    // ---- what the service managers, the frame manager and the page
    // documents ask besides
    // The region's name in the edition's words (strings 36076 and 36077;
    // empty outside TW and CN).
    virtual CString GetRegionName() const = 0;
    // The [RT] QuoteAPI switch of qv.ini (1 when it is not set).
    virtual int IsQuoteApiOn() const = 0;
    // The installer that waits for the program to end (empty: none); a null
    // path drops it.
    virtual const CString& GetPendingInstaller() const = 0;
    virtual void SetPendingInstaller(LPCSTR pszPath) = 0;
    // The identity read again from a version module (empty: the program's
    // own record); FALSE when it cannot be read. The version module read at
    // start-up, and the record of this installation under the company's
    // AppList key.
    virtual BOOL ReadVersionInfo(LPCSTR pszModulePath) = 0;
    virtual const CString& GetVersionModule() const = 0;
    virtual void RecordInstalledApp() = 0;
    // The window the application answers as its main window while it is set
    // (null: the frame manager again).
    virtual void SetMainWndOverride(CWnd* pWnd) = 0;
    // Asks the login service for the start state again; TRUE when the
    // program is ready.
    virtual BOOL RefreshAppStartState() = 0;
    // The host of the maker's Quenta web server (empty when unset).
    virtual const CString& GetQuentaHtmlServer() const = 0;
    // A value of the program by key ("APPVERSION", "APPID", "UserPath", ...);
    // empty for an unknown key.
    virtual CString GetAppValue(LPCSTR pszKey) const = 0;
    // ---- what the main frames ask besides
    // The user's HTML key (the session's "HtmlKey"); without `bFlag` "CN"
    // reads as "SZ;SH".
    virtual CString GetHtmlKey(BOOL bFlag) const = 0;
    // Whether the user holds the function a menu item's ";FUNC:<name>" tag
    // names (the tag is cut off the item), and may see one of the exchanges
    // of its ";EXCHAUTH:<ids>" tag; TRUE without the tag, FALSE for an empty
    // item.
    virtual BOOL IsFuncAllowed(CString& strItem) const = 0;
    virtual BOOL IsExchAuthAllowed(CString& strItem) const = 0;
    // The address a page or link file opens ("page://<path>" for a page);
    // FALSE, with the error code set, for a file that cannot be read or is
    // neither.
    virtual BOOL ResolvePageFile(LPCSTR pszPath, CString& strUrl) const = 0;
    // The typed page of the symbol's kind from the menu configuration alone
    // (no custom page of the user's); empty when none.
    virtual CString GetDefaultSymbolPageUrl(BOOL bFirst, LPCSTR pszSymbol) const = 0;
};

// The application object's services: the running CWinApp when it offers
// them, else null.
IAppServices* GetAppServices();
