#pragma once
// The link list of the link view: a title line over a grid of text links
// laid out row by row that fills the window, with a vertical scroll bar while
// the rows do not fit. The user picks a link with the mouse or the keys; the
// list tells its parent with WM_NOTIFY (code 0, its control id) whose block
// carries the item's index after the NMHDR (NMNAVLIST, as the navigation
// list sends it).
//
// Each item has a display text and a key; empty ones are not stored, so an
// owner that adds an empty key shifts the later keys to the items before.
#include "common/paint/fontmgr.h"
#include "dizi/flatscrollbar.h"
#include "info/navlistctrl.h"
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

inline constexpr UINT kLinkListId = 9570;
inline constexpr UINT kLinkGridId = 9571;
inline constexpr UINT kLinkVScrollId = 9572;
inline constexpr UINT kLinkHScrollId = 9573;

class CLinkListCtrl;

class CLinkGridWnd : public CWnd {
public:
    CLinkGridWnd();
    void SetFontSize(int size);
    // The rows the items take: the item count over the requested columns,
    // rounded up (0 when either is 0).
    int CalcRows();
    // The whole rows that fit the grid's height, at most the rows.
    int GetVisibleRows();
    // Whether fewer rows fit than there are (the height is the grid's own).
    BOOL NeedsVScroll(int height);
    // The item under a point, -1 for none; its cell.
    int HitTest(CPoint point, CRect* cell);
    CRect GetItemRect(int index);
    void OnKey(UINT key);
    void PaintTo(CDC* dc);
    // The largest size of the size table at which the requested columns of
    // the widest text fit the width, searched down from the set's size, then up.
    void FitFont();
    // The item a key moves to from the current one; the current one when the
    // key moves nothing.
    int KeyTarget(UINT key);

    CStringArray m_texts;
    CStringArray m_keys;
    int m_first = 0;   // the first visible item, a multiple of the columns
    int m_current = -1;
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crCurrent = RGB(0, 0, 0);
    int m_requested = 4;
    int m_columns = 4;
    int m_rows = 0;
    int m_cellWidth = 0;
    int m_rowHeight = 0;
    int m_margin = 2;
    CFontSet m_fonts;
    CLinkListCtrl* m_owner = nullptr;

protected:
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void Measure();
    int ColumnWidth();
    void Activate(int index);
    void MoveTo(int index);
    // The last item of the column of an item.
    int LastOfColumn(int index) const;
    CPoint m_lastMouse{-1, -1};
    CRect m_currentCell;
    DECLARE_MESSAGE_MAP()
};

class CLinkListCtrl : public CWnd {
public:
    CLinkListCtrl();
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void SetTitle(const CString& text);
    const CString& GetTitle() const { return m_strTitle; }
    void ClearTexts() { m_grid.m_texts.RemoveAll(); }
    void ClearKeys() { m_grid.m_keys.RemoveAll(); }
    // An empty text or key is not added (FALSE).
    BOOL AddText(const CString& text);
    BOOL AddKey(const CString& key);
    int GetItemCount() const { return static_cast<int>(m_grid.m_texts.GetSize()); }
    // FALSE for an index outside the items; the key is left as it was when
    // the keys end before the index.
    BOOL GetItem(int index, CString* text, CString* key) const;
    BOOL SetCurrent(int index);
    int GetCurrent() const { return m_grid.m_current; }
    // Takes effect with the next ApplyFont.
    void SetColumns(int columns) { m_grid.m_requested = std::max(columns, 0); }
    int GetColumns() const { return m_grid.m_requested; }
    int CalcRows() { return m_grid.CalcRows(); }
    void ApplyFont(int gridSize, int titleSize);
    void SetColors(int style, COLORREF back, COLORREF titleText, COLORREF titleFrame, COLORREF itemText,
                   COLORREF currentText);
    void OnKey(UINT key);
    void PrintTo(CDC* dc, int scale);
    // Scrolls by WM_VSCROLL steps until the row of the item is visible (the
    // last visible row when it lay below).
    void ScrollIntoView(int index);
    CLinkGridWnd& GetGrid() { return m_grid; }
    CFlatScrollbar& GetVScrollBar() { return m_vScroll; }
    BOOL IsScrollBarShown() const { return BarShown(); }
    int GetFirst() const { return m_grid.m_first; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void Layout(int width, int height);
    // Gives the scroll bar range, page and position; a position past the
    // last page is pulled back and the first item follows it.
    void SetScrollValues(int maximum, int page, int position);
    BOOL BarShown() const { return m_vScroll.GetSafeHwnd() && (m_vScroll.GetStyle() & WS_VISIBLE) != 0; }
    void PaintFrame(CDC* dc);
    int TitleHeight();

    CLinkGridWnd m_grid;
    CFlatScrollbar m_vScroll;
    CFlatScrollbar m_hScroll;   // never given an area: the grid is never wider
    int m_scrollMax = 0, m_scrollPage = 0, m_scrollPos = 0;
    int m_schemeStyle = 0;
    CString m_strTitle;
    CFontSet m_titleFonts;
    COLORREF m_crBack = RGB(0, 0, 0);
    COLORREF m_crTitle = RGB(255, 255, 255);
    COLORREF m_crTitleFrame = RGB(255, 255, 255);
    DECLARE_MESSAGE_MAP()
};
