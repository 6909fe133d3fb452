#pragma once
// IFramePages: what the parts of the program ask of a main frame about its
// screens, its page documents and the addresses it opens. CMainFrame
// (app/mainframe) implements it; GetFramePagesOfWnd finds the one of a
// window (common/base/appwnd.h, GetMainFrameOfWnd).
#include "win32/cstring.h"
#include "win32/types.h"

class CDocument;
class CWnd;

class IFramePages {
public:
    virtual ~IFramePages() = default;

    // ---- addresses and page documents ----
    // Runs an address: a command, a browser address or a page of the active
    // screen (flag 2: no message on failure).
    virtual BOOL ExecuteUrl(LPCSTR pszUrl, int nFlags = 0) = 0;
    // The address opened as a page document (CMainFrame::OpenUrlAsDocument);
    // the document or null.
    virtual CDocument* OpenAddressAsDocument(LPCSTR pszUrl, int nFlags) = 0;
    // A page address opened on the active screen (CMainFrame::OpenPageUrl).
    virtual CDocument* OpenPageDocument(LPCSTR pszUrl, int nFlags) = 0;
    // The page document of the active screen (CMainFrame::GetActiveDoc), or null.
    virtual CDocument* GetActivePageDocument() const = 0;
    // The active view's window of the active screen (the trade view on a
    // trade screen), or null.
    virtual CWnd* GetActiveViewWnd() const = 0;
    // Shows the message id with the text and the common library's last error.
    virtual void ShowLastError(UINT nMsgId, LPCSTR pszText, UINT nType = 0) = 0;
    // Ends the page auto-play.
    virtual void KillAutoPlayTimer() = 0;
    // Stops the busy animation of the tool bar.
    virtual void StopActivityAnimation() = 0;
    // Starts (TRUE) or stops the busy animation.
    virtual void PlayBusyAnimation(BOOL bPlay) = 0;

    // ---- screens ----
    virtual int GetCurrentScreen() const = 0;
    // The screen shown before the current one; -1 none.
    virtual int GetPreviousScreen() const = 0;
    // The status bar's tab kind of a screen.
    virtual int TabKind(int screen) const = 0;
    // Display mode: 0 normal, 1 full screen with its bar, 2 full screen bare.
    virtual int GetScreenMode() const = 0;
    virtual void SelectScreen(int screen, BOOL bRedraw, BOOL bFreeze) = 0;
    virtual BOOL ActivateScreen(int screen, BOOL bRedraw, BOOL bFreeze) = 0;
    virtual BOOL CreateScreen(int screen) = 0;
    virtual BOOL HasScreenFrame(int screen) const = 0;
    virtual BOOL ShowExtraScreenTab(BOOL bShow, int screen) = 0;
    // The account-query screen (screen 3): with bUpdate its status-bar tab is
    // put there (or taken away without the application's account-query
    // setting); TRUE while the tab is there, so that the screen can be shown.
    // FALSE without a status bar, for another screen, or without the setting.
    virtual BOOL IsQueryPaneAvailable(BOOL bUpdate, int screen) = 0;
    virtual BOOL LoadScreenPage(int screen, LPCSTR pszUrl, int nFlags) = 0;
    // Item `item` of the start-page map; FALSE without it.
    virtual BOOL GetStartPageItem(int item, CString& url, CString& title) const = 0;
    // The active document is a page whose page is locked against changes
    // (its tab and pane commands are then refused).
    virtual BOOL IsActivePagePinned() const = 0;

    // ---- values the web pages of the frame keep, per screen ----
    // Numbered slots and named values (kind letter 'n') of the current
    // screen; a value never set reads as empty.
    virtual void SetPageSlot(int slot, LPCSTR value) = 0;
    virtual void GetPageSlot(int slot, CString& value) const = 0;
    virtual void SetPageValue(char kind, LPCSTR name, LPCSTR value) = 0;
    virtual void GetPageValue(char kind, LPCSTR name, CString& value) const = 0;

    // ---- the account-query screen ----
    // The first address of the sales map's report group.
    virtual BOOL LookupMapText(int nIgnored, CString& url) const = 0;
    // The sales map group of the account-query reports (1505 or 1500).
    virtual int GetReportMapId() const = 0;
};

// The pages of the main frame of a window (GetMainFrameOfWnd), or null.
IFramePages* GetFramePagesOfWnd(CWnd* pWnd);
