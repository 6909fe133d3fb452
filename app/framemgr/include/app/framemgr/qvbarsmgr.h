#pragma once
// The program's command bars of a frame (CQVBarsMgr): the kit's command
// bars with the program's right-click menu of the tool bars (menu 10, or 21
// in the simplified interface; the fill-report bar's entries 6262 and 6263
// only with the account-query feature). The overflow pop-up of a tool bar is
// the kit's: the wrapped controls, visible, without group separators.
#include "kit/xtpcommandbars.h"

class CMenu;
class CWnd;

class CQVBarsMgr : public CXTPCommandBars {
    DECLARE_DYNCREATE(CQVBarsMgr)
public:
    static constexpr UINT kMenuToolBars = 10;
    static constexpr UINT kMenuToolBarsSimple = 21;

    void ContextMenu(CXTPToolBar* pToolBar, CPoint point) override;

    // Loads the right-click menu for the interface in use into `menu` and
    // removes what the user may not have; FALSE when it cannot be loaded.
    // The menu to show is its first sub-menu.
    static BOOL LoadToolBarMenu(CMenu& menu, int simpleMode, BOOL fillReports);
    // Whether the frame `site` offers the menu now: not while a main frame
    // shows a screen whose status-bar tab is of kind 3.
    static BOOL OffersToolBarMenu(CWnd* site);
};
