#pragma once
// A flat tab strip for panes and containers.
//
// Tabs have a text, a data value and a width that the layout fills. When the
// tabs do not fit, the strip is in scroll mode: three buttons at the right end
// (scroll back, scroll on, rotation on/off) and, when wanted, a menu button.
// The buttons are child windows that a derived strip may place itself.
//
// The parent hears WM_COMMAND with the strip's id and
//   kTabChosen      when the user picks a tab (or SetCurSel with notify);
//   kRotateSwitched when the rotation button switches rotation.
// The measuring, layout, painting, hit testing and printing steps are virtual
// so that a strip can draw itself in a colour scheme.
#include "win32/afxwin.h"

#include <vector>

class CQVTabButton;

class CQVTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CQVTabCtrl)

public:
    static constexpr UINT kTabChosen = 1;
    static constexpr UINT kRotateSwitched = 7;
    enum Button { ButtonBack = 0, ButtonOn = 1, ButtonRotate = 2, ButtonMenu = 3 };
    static constexpr int kTagBitmaps = 12;

    CQVTabCtrl();
    ~CQVTabCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int InsertTab(int index, LPCSTR text, LPARAM data = 0);
    BOOL DeleteTab(int index);
    void RemoveAllTabs();
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    CString GetTabText(int index) const;
    LPARAM GetTabData(int index) const;
    int GetCurSel() const { return m_nCurSel; }
    // Selects a tab; with notify the parent hears kTabChosen as for a click.
    int SetCurSel(int index, BOOL notify = FALSE);
    void SetTabRotate(BOOL rotate);
    BOOL GetTabRotate() const { return m_bRotate; }
    void ShowRotateButton(BOOL show);
    void ShowMenuButton(BOOL show);
    void SetBkColor(COLORREF colour, int style = 0);
    // The strip keeps its own copy of the font.
    void SetTabFont(CFont* font, BOOL redraw = TRUE);
    // Pictures a derived strip draws its tabs with (the strip owns them).
    void SetTagBitmap(int index, HBITMAP bitmap);
    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetVisibleCount() const { return m_nVisibleCount; }
    BOOL IsScrollMode() const { return m_bScrollMode; }
    CWnd* GetButton(Button which) const;

    // Steps of the strip, in the order the strip uses them.
    virtual void RecalcTabLayout();
    virtual int GetTabTextWidth(int index, BOOL selected, const CString& text);
    virtual int GetButtonAreaWidth();
    virtual CRect GetTabListRect();
    virtual int HitTestTab(CPoint point, CRect* tabRect);
    virtual void DrawTabList(CDC* dc, const CRect& rect);
    virtual void DrawTab(CDC* dc, int index, const CRect& rect, BOOL selected);
    virtual void OnMenuButton();
    virtual CString GetToolTipText(int button);
    virtual CString GetMenuText(int index);
    virtual void PrintTabs(CDC* dc);
    // Draws the shown buttons into a DC at their places.
    void PrintingScrollControl(CDC* dc);
    // The strip's rectangle of tab i (empty when it is not shown).
    CRect GetTabRect(int index);

    // Called by the buttons.
    void OnButton(Button which);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void NotifyParent(UINT code);
    void PlaceButtons(int tabsEnd);

public:
    struct QVTab {
        CString text;
        LPARAM data = 0;
        int width = 0;
    };
    std::vector<QVTab> m_tabs;
    int m_nCurSel = -1;
    int m_nFirstVisible = 0;
    int m_nVisibleCount = 0;
    BOOL m_bScrollMode = FALSE;
    BOOL m_bRotate = FALSE;
    BOOL m_bShowRotate = TRUE;
    BOOL m_bWantMenu = FALSE;
    CFont m_font;
    COLORREF m_crBack;
    int m_nStyle = 0;
    CBitmap* m_TagBitmap[kTagBitmaps] = {};
    CQVTabButton* m_pButtons[4] = {};
};
