#pragma once
// The program's command bars of a frame (CQVBarsMgr): the kit's command
// bars with the program's right-click menu of the tool bars (menu 10, or 21
// in the simplified interface; the fill-report bar's entries 6262 and 6263
// only with the account-query feature). The overflow pop-up of a tool bar
// shows text below icons as the tool bar does, with the wrapped controls,
// visible, without group separators.
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtptheme.h"

class CMenu;
class CWnd;

class CQVBarsMgr : public CXTPCommandBars {
    DECLARE_DYNCREATE(CQVBarsMgr)
public:
    static constexpr UINT kMenuToolBars = 10;
    static constexpr UINT kMenuToolBarsSimple = 21;

    void ContextMenu(CXTPToolBar* pToolBar, CPoint point) override;
    // The overflow pop-up of a tool bar: text below the icons when the tool
    // bar shows it so; the wrapped controls as the kit clones them.
    void GetHiddenControls(CXTPToolBar* pToolBar, CXTPCommandBar* pExpandBar) override;

    // Loads the right-click menu for the interface in use into `menu` and
    // removes what the user may not have; FALSE when it cannot be loaded.
    // The menu to show is its first sub-menu.
    static BOOL LoadToolBarMenu(CMenu& menu, int simpleMode, BOOL fillReports);
    // Whether the frame `site` offers the menu now: not while a main frame
    // shows a screen whose status-bar tab is of kind 3.
    static BOOL OffersToolBarMenu(CWnd* site);
};

// An item of the program's galleries: made with an id and a caption. A label
// draws as the gallery's labels do; an item with an image draws the selection
// background and its icon centred; any other draws the background inset by 2
// pixels and its caption in the regular font, centred on one line, cut with
// an ellipsis when too long.
class CQVGalleryItem : public CXTPControlGalleryItem {
public:
    CQVGalleryItem(int nId, LPCSTR lpszCaption);
    void Draw(CDC* pDC, CXTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
              BOOL bChecked) override;
};

// The frame manager's theme, installed as the kit's custom theme: the ribbon
// theme with flat tool bars and shadows, whose pop-up bars opened from a
// control tagged kFramedPopupTag are filled in the menu-bar border colour
// and framed in the tool-bar face colour (with the separator of a pop-up
// near the left edge, and the intersect with the opening control in the
// face colour). Controls draw as the kit draws them.
class CQVFrameMgrTheme : public CXTPRibbonTheme {
public:
    // The tag of a control whose pop-up is drawn framed.
    static constexpr DWORD_PTR kFramedPopupTag = 0x51564650;   // "QVFP"
    CQVFrameMgrTheme();
    CSize DrawControlToolBarParent(CDC* pDC, CXTPControl* pControl, BOOL bDraw) override;
    void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) override;
    // Whether a bar is drawn framed: a pop-up bar opened from a tagged control.
    static BOOL IsFramedPopup(CXTPCommandBar* pBar);
};
