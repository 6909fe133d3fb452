#pragma once
// A strip of document tabs: page tabs down the left edge of a page (vertical)
// or pane tabs above an area (horizontal). CBaseMultiDocTabCtrl is the strip
// itself; CMultiDocTabCtrl is the strip the pages and areas make.
//
// The user picks a tab with the mouse (or the arrow keys when the strip has
// the focus), drags a tab along the strip to move it, closes a tab with its
// close button and asks for the strip's menu with the right button. When the
// tabs do not fit, two arrow buttons at the end scroll them. The strip tells
// its owner (SetOwner; else the parent) by sending:
//   kTabSelecting (wParam new index, lParam old index) before the selection
//       changes, then kTabSelChanged (same arguments) after it;
//   kTabClose (wParam index) when a close button is clicked; the owner
//       decides whether the tab goes (DeleteItem);
//   kTabMoved (wParam old index, lParam new index) when a drag ends with a
//       tab moved; the owner answers 1 to keep the move (and moves its own
//       records alike), 0 puts the tab back;
//   kTabContextMenu (wParam points to the click POINT in the owner's client
//       coordinates) on a right click.
// Changes made by code (InsertItem, SetCurSel ...) send nothing.
#include "win32/afxwin.h"

#include <string>
#include <vector>

class CFontRef;

class CBaseMultiDocTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CBaseMultiDocTabCtrl)

public:
    static constexpr UINT kTabSelecting = 0x65C;
    static constexpr UINT kTabSelChanged = 0x65D;
    static constexpr UINT kTabClose = 0x65E;
    static constexpr UINT kTabMoved = 0x65F;
    static constexpr UINT kTabContextMenu = 0x660;

    // style 0: vertical strip (texts run down, one character per line);
    // 1: horizontal strip with close buttons.
    explicit CBaseMultiDocTabCtrl(int style = 1);
    ~CBaseMultiDocTabCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int InsertItem(int index, LPCSTR text, LPARAM data = 0);
    BOOL DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_tabs.size()); }
    CString GetItemText(int index) const;
    BOOL SetItemText(int index, LPCSTR text);
    LPARAM GetItemData(int index) const;
    int GetCurSel() const { return m_nCurSel; }
    // Selects a tab (and scrolls it into view); returns the previous one.
    int SetCurSel(int index);
    // Moves a tab; the selection follows the tab it was on.
    BOOL MoveItem(int from, int to);

    void SetTabFont(CFont* font, BOOL redraw = TRUE);
    void SetTabFont(CFontRef* font, BOOL redraw = TRUE);
    // Colours: 0 strip background, 1 selected tab face, 2 other tab faces,
    // 3 selected tab text, 4 other tab texts (a colour equal to its face is
    // replaced by a readable one).
    void SetColorStyle(const COLORREF* colours, int count);
    // The colour scheme's drawing style (0 flat, 1 raised edges).
    void SetSysColorStyle(int style);
    void ShowCloseButtons(BOOL show);
    BOOL IsVertical() const { return m_nStyle == 0; }
    // The strip's caption: a text shown right-aligned in the free part of a
    // horizontal strip after its tabs, only while it fits there whole.
    void SetDeleteStr(LPCSTR text);
    const CString& GetDeleteStr() const { return m_strDelete; }
    // Where the caption is drawn (empty when it is not shown).
    CRect GetDeleteStrRect();

    // Lays the tabs out for the window's size and repaints.
    void RecalcLayout();
    // Index of the tab at a client point, -1 for none.
    int HitTest(POINT point) const;
    CRect GetItemRect(int index) const;
    CRect GetCloseRect(int index) const;
    // The arrow buttons' rectangles (empty when all tabs fit).
    CRect GetScrollRect(BOOL forward) const;
    int GetFirstVisible() const { return m_nFirst; }
    // Draws the strip into a DC (printing), scaled.
    void Printing(CDC* dc, double scale);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnCaptureChanged(CWnd* wnd);
    DECLARE_MESSAGE_MAP()

private:
    struct Tab {
        std::string text;
        LPARAM data = 0;
        int length = 0;   // along the strip, pixels
    };
    void Measure();
    void Draw(CDC* dc, const CRect& client);
    // The caption's place in `client` with the strip's font in dc.
    CRect CaptionRect(CDC* dc, const CRect& client) const;
    void DrawTab(CDC* dc, int index, const CRect& r);
    void ScrollIntoView(int index);
    int Length() const;           // of the client along the strip
    int Available() const;        // for tabs, after the arrow buttons
    bool Overflows() const;
    bool LastFits() const;        // every tab from the first shown fits
    void SelectByUser(int index);
    void FinishMove(int from, int to);
    LRESULT Notify(UINT message, WPARAM wParam, LPARAM lParam);
    HFONT Font() const;

    int m_nStyle;
    std::vector<Tab> m_tabs;
    int m_nCurSel = -1;
    int m_nFirst = 0;
    bool m_bClose;
    HFONT m_hFont = nullptr;
    int m_nLine = 16;   // character step of vertical tabs
    COLORREF m_colours[5];
    int m_nSysStyle = 0;
    CString m_strDelete;
    // Dragging a tab.
    int m_nDragTab = -1;
    int m_nDragFrom = -1;
    CPoint m_ptDown;
    bool m_bDragging = false;
};

class CMultiDocTabCtrl : public CBaseMultiDocTabCtrl {
    DECLARE_DYNAMIC(CMultiDocTabCtrl)

public:
    explicit CMultiDocTabCtrl(int style = 1) : CBaseMultiDocTabCtrl(style) {}
};
