#pragma once
// IDocMainFrame: what the page documents, their template and the child frames
// ask of the main frame they open on (CMainFrame of app/mainframe, which
// stands above them): the child frames of its numbered screens, the screens
// made on first use, switching to a screen and its home page, the recent-page
// list, the side pane and the trade view's bar that follow the document, and
// the print preview's state.
//
// CMainFrame implements it. The documents find it as their child frame's MDI
// frame (CChildFrame::GetMainFrame); what every part asks of a main frame
// (its screens, addresses, bars) they ask through IFramePages and IFrameBars
// (common/frame/).
#include "win32/cstring.h"
#include "win32/types.h"

class CChildFrame;
class CqvDoc;

class IDocMainFrame {
public:
    // ---- the screens' child frames
    // A child frame made for a screen joins the frame's list when it is made
    // and leaves it when its window goes.
    virtual void AddScreenChildFrame(CChildFrame* frame) = 0;
    virtual BOOL RemoveScreenChildFrame(CChildFrame* frame) = 0;
    // The child frame of a screen, or null.
    virtual CChildFrame* GetScreenChildFrame(int screen) const = 0;
    // The screen whose child frame is now active (-1 none).
    virtual void SetActiveChildScreen(int screen) = 0;
    // The account-query and web screens (3, 5-7) are made on first use: a
    // page about to open on one of them makes them.
    virtual void PrepareExtraScreen(int screen) = 0;

    // ---- switching and home pages
    // Shows a screen, redrawn or not, its frame locked or not.
    virtual BOOL ShowDocumentScreen(int screen, BOOL bRedraw, BOOL bLock) = 0;
    // The start page of a screen and its title.
    virtual CString GetScreenHomeUrl(int screen, CString& title) const = 0;
    // The home of an extra screen.
    virtual BOOL OpenExtraScreenHomePage(int screen) = 0;

    // ---- what follows the documents
    // The document joins the frame's recent-page list; FALSE when it did not.
    virtual BOOL AddRecentPage(CqvDoc* doc) = 0;
    // The side pane adapts to the address of the document that opens or
    // becomes active.
    virtual void ShowSidePaneForAddress(const CString& address) = 0;
    // The trade view's bar hidden (a trade module document) or back.
    virtual void SetTradeViewBarHidden(BOOL bHide) = 0;
    // The frame's bars while a print preview runs, and after it.
    virtual void SetPrintPreviewState(BOOL bLeaving) = 0;

protected:
    ~IDocMainFrame() = default;
};
