#pragma once
// Threads with message loops (CWinThread, AfxBeginThread) and the application
// object (CWinApp).
//
// The UI thread is the thread of the Qt application object: its message loop
// is Qt's event loop, into which the thread's queue is drained (every message
// still passes PreTranslateMessage, TranslateMessage and DispatchMessage, and
// OnIdle runs when the queue is empty). Other threads run their own loop.
#include "win32/cstring.h"
#include "win32/msgmap.h"
#include "win32/sync.h"
#include "win32/winuser.h"

#include <memory>

class CWnd;
class CDocManager;
class CDocTemplate;
class CDocument;
struct CWinThreadStart;

using AFX_THREADPROC = UINT (*)(LPVOID);


class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    explicit CWinThread(AFX_THREADPROC proc, LPVOID param);
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;     // the thread's main window (its destruction ends the loop)
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;      // delete the object when the thread ends
    HANDLE m_hThread = nullptr;     // a handle of the base's thread calls (WaitForSingleObject)
    DWORD m_nThreadID = 0;
    MSG m_msgCur{};

    // Starts a thread that runs InitInstance, Run and ExitInstance (or the
    // worker function given at construction).
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, void* lpSecurityAttrs = nullptr);
    DWORD ResumeThread();
    DWORD SuspendThread();
    int GetThreadPriority();
    BOOL SetThreadPriority(int nPriority);
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    operator HANDLE() const { return m_hThread; }

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    virtual void Delete();
    virtual LRESULT ProcessWndProcException(void* e, const MSG* pMsg);
    // Thread messages (hwnd NULL) through the thread's own message map
    // (ON_THREAD_MESSAGE).
    BOOL DispatchThreadMessageEx(MSG* pMsg);

    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

protected:
    friend struct CWinThreadStart;
    void* m_pStart = nullptr;  // start state, internal
};

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, void* lpSecurityAttrs = nullptr);
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, void* lpSecurityAttrs = nullptr);
void AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
CWinThread* AfxGetThread();
void AfxPostQuitMessage(int nExitCode);
BOOL AfxPumpMessage();
// The calling thread's CWinThread PreTranslateMessage (or walks the windows
// when the thread has none).
BOOL AfxPreTranslateMessage(MSG* pMsg);

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CDocManager* m_pDocManager = nullptr;

    BOOL InitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0x0001);
    virtual BOOL SaveAllModified();
    virtual void DoWaitCursor(int nCode);
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);

    // Registry key: settings go to HKEY_CURRENT_USER\Software\<key>\<profile name>
    // (profile name = application name); without a key, to the profile file.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);

    // Documents
    void AddDocTemplate(CDocTemplate* pTemplate);

    // Icons and cursors of the program's resources and the standard ones
    // (shared handles, see win32/icon.h).
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCSTR lpszResourceName) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadCursor(LPCSTR lpszResourceName) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    void CloseAllDocuments(BOOL bEndSession);

    // Standard commands
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    void OnFilePrintSetup();

    // Wait cursor
    int m_nWaitCursorCount = 0;

protected:
    CString m_appName;
    CString m_registryKey;
    CString m_exeName;
    DECLARE_MESSAGE_MAP()
};

// The printing layer installs what the standard Print Setup command does.
void AfxSetPrintSetupHandler(void (*handler)());

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
LPCSTR AfxGetAppName();
// Runs the application object: InitInstance, then Run (the message loop) when
// InitInstance succeeded, then ExitInstance. Returns the exit code. `argc` /
// `argv` become m_lpCmdLine (arguments joined by spaces).
int AfxWinMain(int argc, char** argv);

// Standard command ids of the framework
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_UNTITLED 0xF000
#define AFX_IDP_ASK_TO_SAVE 0xF103
#define AFX_IDP_COMMAND_FAILURE 0xF109
