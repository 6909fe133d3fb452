#pragma once
// IFrameSymbolEntry: the symbol entry of a main frame, as the panes, pages and
// views reach it: its symbol box, the symbol actions and pages, the symbol
// pop-up menus and the symbol-list selectors of its bars. CMainFrame
// (app/mainframe) implements it; GetFrameSymbolEntryOfWnd finds the one of a
// window (common/base/appwnd.h, GetMainFrameOfWnd).
#include "win32/cstring.h"
#include "win32/types.h"

class CListID;
class CMenu;
class CStockAttr;
class CWnd;

class IFrameSymbolEntry {
public:
    virtual ~IFrameSymbolEntry() = default;

    // The control id of Enter in a symbol box's combo (its execute notice).
    static constexpr UINT kSymbolComboEnter = 5013;
    // The prefix of a typed command: "/" with the system parameter
    // "KeyBoardType" on, else "*".
    static CString TypedCommandPrefix();

    // ---- symbols chosen and their pages ----
    // Stores the symbol action and posts its command; FALSE for a type
    // without one.
    virtual BOOL PostSymbolCommand(int actionType, LPCSTR pszText) = 0;
    // The typed text as a symbol id (the page's reading, the symbol table,
    // else the search dialog).
    virtual BOOL ResolveSymbolText(const CString& text, CString& symbol) = 0;
    // The user's symbol page (or the default one).
    virtual BOOL OpenSymbolPage(const CString& symbol, BOOL bFirstPage, int reserved = -1) = 0;
    // Go to a symbol: the active view takes it (a page view first tries its
    // symbol page), else by the system parameter a beep or the symbol's page.
    // FALSE when nothing was done.
    virtual BOOL GoToSymbol(const CString& /*symbol*/, BOOL /*bWithAction*/) { return FALSE; }
    // A screen with the empty module page, then the symbol action.
    virtual void ShowScreenWithSymbol(int screen, int actionType, LPCSTR pszText) = 0;
    // A symbol was chosen: bit 2 of the flags tells the active page.
    virtual void OnSymbolChosen(LPCSTR pszSymbol, int nFlags) = 0;
    // The symbol last chosen in a pane (a symbol id, or id '|' list text).
    virtual void SetCurrentSymbolText(LPCSTR text) = 0;
    // The symbol the address menus fill in.
    virtual void SetMenuSymbol(LPCSTR symbol) = 0;
    // The pop-up menu of a symbol (the caller deletes it), or null.
    virtual CMenu* CreateSymbolMenu(int symbolType, int subType, LPCSTR symbolId) = 0;
    virtual CMenu* CreateSymbolMenuFor(CStockAttr* attr) = 0;
    // An extra context menu the option pane may ask for (the caller deletes
    // it); none by default.
    virtual CMenu* GetExtraPaneMenu(int /*kind*/, int /*value*/) { return nullptr; }

    // ---- the symbol box ----
    // Type-ahead: the text goes into the box while the active view takes
    // typed symbols.
    virtual void ShowSymbolInput(LPCSTR pszText, BOOL bFocus, int reserved, int actionType) = 0;
    virtual void ShowSymbolInputStr(const CString& text, BOOL bFocus, int reserved, int actionType) = 0;
    // The box's text, trimmed; empty without a box.
    virtual CString GetSymbolBoxText() = 0;
    // The symbol edit window on the frame's monitor (see CMainFrame).
    virtual CWnd* FindSymbolEdit(int reserved, BOOL bShow) = 0;
    // The symbol-list selectors of the bars show the list of a pane kind.
    virtual void UpdateSymbolCombos(int kind = 0, CListID* list = nullptr) = 0;
    // The search-request flag: the next resolution opens the search dialog.
    virtual void SetSymbolRequest(int request) = 0;
};

// The symbol entry of the main frame of a window (GetMainFrameOfWnd), or null.
IFrameSymbolEntry* GetFrameSymbolEntryOfWnd(CWnd* pWnd);
