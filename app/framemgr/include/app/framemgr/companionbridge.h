#pragma once
// The bridge to the US-market companion program "sorvikus".
//
// The companion is another build of this program (application id
// "SORVIKUS"). The bridge checks that it is installed, starts it with a launch
// parameter, sends it commands over its named pipe ("DataPipeSORVIKUS_TarvelUS")
// and serves a pipe of its own ("DataPipe<APPID>_Vexo") on which the companion
// sends actions back. A pipe message is the command or action word, a marker
// (";VexoPARAM" going out, ";TarvelUSPARAM" coming in) and a JSON text whose
// "params" object carries the session's quote-service key as "token"; an
// action whose token differs from the session's key is ignored.
//
// The reader thread keeps each received text in a store under a number that
// runs 1..1000 and posts kMsgAction with it; the window's thread takes the text
// out and handles it. Pipes are this user's only (win32/pipe.h checks the
// peer's user id).
//
// What the parts below the application use of it is ICompanionBridge
// (common/frame/companionbridge.h), handed out by the frame manager.
#include "common/frame/companionbridge.h"
#include "win32/wnd.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

class CTarvelUSNamedPipeMgr : public CWnd, public ICompanionBridge {
public:
    enum : UINT { kMsgAction = 0x629, kMsgShowNotice = 0x62A, kMsgInstallerEnded = 0x62B };
    // Companion states.
    enum { kStateInitial = 0, kStateMissing = 1, kStateLoggedOut = 4, kStateLaunched = 5, kStateLoggedIn = 6 };

    CTarvelUSNamedPipeMgr();
    ~CTarvelUSNamedPipeMgr() override;

    // Creates the hidden window, the server pipe and its reader.
    BOOL Init(CWnd* parent, UINT id);
    // Closes the handle of a command being written.
    void Close();
    void SetEnabled(BOOL enabled) { m_bEnabled = enabled ? 1 : 0; }
    // A trading-service login (TRUE) enables the commands and, when the
    // companion is missing, the user holds the US-market right and the broker
    // offers its download, asks once whether to install it; its end (FALSE)
    // disables them. Without a download nobody is asked at login: a command
    // that needs the companion says that it cannot be used.
    void OnTradeLogin(BOOL loggedIn);
    BOOL IsEnabled() const { return m_bEnabled; }
    int GetStatus() const { return m_nTarvelUSstatus; }
    const CString& GetProgress() const { return m_strProgress; }

    // TRUE when the companion program file exists (state 1 otherwise).
    BOOL CheckInstaller();
    // TRUE when a companion frame manager window runs.
    BOOL CheckLanched();
    // TRUE (blocked) unless the user's rights hold the function with a value;
    // FALSE when the rights cannot be read.
    BOOL CheckEOD(int functionId) override;

    // Commands; each is FALSE when nothing goes over the pipe now.
    BOOL OpenPage(const CString& pageNo) override;
    BOOL ExecTick(const CString& symbolId) override;
    BOOL Execk(const CString& symbolId) override;
    BOOL SyncSymbolList(int type, const CString& listId, const CString& listName, const CString& symbols) override;
    BOOL closetarvelus();
    BOOL CloseCompanion() override { return closetarvelus(); }
    // The page-open request (F12 in a page): opens the companion's page "00".
    BOOL SendPageOpenRequest() override;
    // Writes one command to the running companion's pipe; always FALSE.
    BOOL SendCommand(const CString& word, const CString& json);

    // An action of the companion: the word and the whole JSON text.
    BOOL HandleAction(const CString& word, const CString& json);

    // Order entry from a quote: symbol, side ('B' or 'S'), price.
    using QuoteOrderHandler = std::function<void(const CString&, char, double)>;
    void SetQuoteOrderHandler(QuoteOrderHandler handler) { m_onQuoteOrder = std::move(handler); }
    // Starts (or shows again) the companion installer download.
    using DownloadHandler = std::function<void()>;
    void SetDownloadHandler(DownloadHandler handler) { m_onDownload = std::move(handler); }
    // Whether the companion can be installed now (the broker names its
    // download); without a check it cannot.
    using InstallableCheck = std::function<bool()>;
    void SetInstallableCheck(InstallableCheck check) { m_installable = std::move(check); }
    BOOL CanInstall() const { return m_installable && m_installable() ? TRUE : FALSE; }

    // The reader's hand-over: stores a text that carries the incoming marker
    // under the next number (1..1000, then 1 again) and returns the number; 0
    // (nothing stored) for any other text.
    int StoreReceived(const CString& text);
    // Takes a stored text out (empty when the number holds none).
    CString TakeReceived(int number);

    // The text with the values of "token" and "VDKey" left out, for logs.
    static CString HideKeys(const CString& text);
    // The launch parameter's "RealAuth": "id:value" of each rights record.
    static CString FormatRights(const void* records, int count);
    static CString ServerPipeName(const CString& appId);
    static CString ClientPipeName();
    // Where the set-up progress is kept.
    CString GetStatusFilePath() const { return m_strStatusFile; }

protected:
    LRESULT OnDoVexoAction(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowNotice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL Quote2Trade(const CString& json);
    BOOL RefreshAllHolding();
    BOOL LoginStatus(const CString& json);
    BOOL GetList(const CString& json);
    void SendAllUSList();
    BOOL EnsureCompanionReady(const CString& action);
    BOOL AskInstallCompanion();
    BOOL Lanch(const CString& action);
    BOOL SendParams(const char* word, const char* logName, const std::map<CString, CString>& params);
    void ReadProgress();
    void WriteProgress(const CString& value);
    void ReaderLoop(HWND target);

    std::atomic<HANDLE> m_hServerPipe;
    std::atomic<HANDLE> m_hClient;
    std::thread m_reader;
    std::mutex m_storeLock;
    std::map<int, CString> m_store;
    int m_nCounter = 0;
    int m_nTarvelUSstatus = kStateInitial;
    CString m_strProgress;
    BYTE m_bEnabled = 0;
    CString m_strStatusFile;
    QuoteOrderHandler m_onQuoteOrder;
    DownloadHandler m_onDownload;
    InstallableCheck m_installable;
};
