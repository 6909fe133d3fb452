#pragma once
// The link list: a title line over a grid of text links that fills the
// window, with a vertical scroll bar while the rows do not fit. The user
// picks a link with the mouse or the keys; the list tells its parent with
// WM_NOTIFY (code 0, its control id) whose block carries the item's index
// after the NMHDR (NMNAVLIST).
//
// Each item has a display text and a key; empty ones are not stored, so an
// owner that adds an empty key shifts the later keys to the items before.
//
// The list lays its items out in one of two orders, which decide where an
// item stands, how the arrow and page keys move, and what the grid's first
// visible place counts:
//  - columns first (CNavListCtrl, the navigation view's list,
//    pages/view/navigationview.h): the first rows of every column are items
//    0, rows, 2 * rows...; a scroll step is a row and the first place is the
//    first visible row;
//  - rows first (CLinkListCtrl, the link view's list, info/linkview.h): each
//    row holds the next items in turn; a scroll step is a row of items and
//    the first place is the first visible item (a multiple of the columns).
#include "common/paint/fontmgr.h"
#include "dizi/flatscrollbar.h"
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

#include <algorithm>

inline constexpr UINT kNavListId = 9570;
inline constexpr UINT kNavGridId = 9571;
inline constexpr UINT kNavVScrollId = 9572;
inline constexpr UINT kNavHScrollId = 9573;
// The link view's names of the same ids.
inline constexpr UINT kLinkListId = kNavListId;
inline constexpr UINT kLinkGridId = kNavGridId;
inline constexpr UINT kLinkVScrollId = kNavVScrollId;
inline constexpr UINT kLinkHScrollId = kNavHScrollId;

class CNavListCtrl;

// The notice a link list sends: a zero-filled block of 32 bytes with the
// header and the item's index.
struct NMNAVLIST {
    NMHDR hdr;
    int nItem;
    int reserved[(32 - sizeof(NMHDR) - sizeof(int)) / sizeof(int)];
};
static_assert(sizeof(NMNAVLIST) == 32, "the notice block is 32 bytes");

class CNavGridWnd : public CWnd {
public:
    CNavGridWnd();
    void SetFontSize(int size);
    // The rows the items take: the item count over the requested columns,
    // rounded up (0 when either is 0).
    int CalcRows();
    // The whole rows that fit the grid's height, at most the rows.
    int GetVisibleRows();
    // Whether the rows need more than the grid shows: columns first, more
    // than `height` holds; rows first, more than fit the grid's own height.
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
    // The first visible row (columns first) or item (rows first).
    int m_first = 0;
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
    BOOL m_bMessage = FALSE;
    BOOL m_bCentred = FALSE;
    BOOL m_bRowsFirst = FALSE;
    // The list the grid belongs to; it scrolls a moved-to item into view.
    CNavListCtrl* m_owner = nullptr;

protected:
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void Measure();
    int ColumnWidth();
    void Activate(int index);
    void MoveTo(int index);
    // The key targets of the two orders.
    int ColumnsFirstKeyTarget(UINT key);
    int RowsFirstKeyTarget(UINT key);
    // The last item of the column of an item (rows first).
    int LastOfColumn(int index) const;
    CPoint m_lastMouse{-1, -1};
    CRect m_currentCell;
    DECLARE_MESSAGE_MAP()
};

class CNavListCtrl : public CWnd {
public:
    enum Order { kColumnsFirst, kRowsFirst };
    explicit CNavListCtrl(Order order = kColumnsFirst);
    BOOL Create(CWnd* parent, UINT id = kNavListId);
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    Order GetOrder() const { return m_grid.m_bRowsFirst ? kRowsFirst : kColumnsFirst; }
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
    // The full colour set of a navigation view, in its order: background,
    // title text, title frame, item text, five colours the list keeps for
    // its owner, current item text. The list paints with the first four and
    // the last; the scroll bars take the style.
    static constexpr int kColourCount = 10;
    void SetColors(int style, const COLORREF (&colours)[kColourCount]);
    COLORREF GetColour(int index) const { return index >= 0 && index < kColourCount ? m_crSet[index] : 0; }
    int GetSchemeStyle() const { return m_schemeStyle; }
    void OnKey(UINT key);
    // One message in place of the items, never hovered, clicked nor keyed.
    void ShowMessage(const CString& text);
    BOOL IsSameContent(const CStringArray& texts, const CStringArray& keys) const;
    void SetCentred() { m_grid.m_bCentred = TRUE; }
    CNavGridWnd& GetGrid() { return m_grid; }
    void PrintTo(CDC* dc, int scale);
    // Scrolls back to the first row.
    void ScrollToStart();
    // Scrolls by WM_VSCROLL steps until the row of the item is visible:
    // columns first, the item's row becomes the top row when it lies above or
    // below the visible rows; rows first, the item's row becomes the top row
    // when it lies above and the last visible row when it lies below.
    void ScrollIntoView(int index);
    CFlatScrollbar& GetVScrollBar() { return m_vScroll; }
    BOOL IsScrollBarShown() const { return BarShown(); }
    // The grid's first visible place (see m_first).
    int GetFirstRow() const { return m_grid.m_first; }
    int GetFirst() const { return m_grid.m_first; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void Layout(int width, int height);
    // Gives the scroll bar range, page and position; a position past the
    // last page is pulled back and the first place follows it.
    void SetScrollValues(int maximum, int page, int position);
    // The grid's first place of a scroll position, and back.
    int FirstOfScrollPos(int position) const;
    int ScrollPosOfFirst() const;
    BOOL BarShown() const { return m_vScroll.GetSafeHwnd() && (m_vScroll.GetStyle() & WS_VISIBLE) != 0; }
    void PaintFrame(CDC* dc);
    int TitleHeight();

    CNavGridWnd m_grid;
    CFlatScrollbar m_vScroll;
    CFlatScrollbar m_hScroll;   // never given an area: the grid is never wider
    int m_scrollMax = 0, m_scrollPage = 0, m_scrollPos = 0;
    int m_schemeStyle = 0;
    CString m_strTitle;
    CFontSet m_titleFonts;
    COLORREF m_crBack = RGB(0, 0, 0);
    COLORREF m_crTitle = RGB(255, 255, 255);
    COLORREF m_crTitleFrame = RGB(255, 255, 255);
    COLORREF m_crSet[kColourCount] = {};
    DECLARE_MESSAGE_MAP()
};

// The link view's list: the list with its items row by row.
class CLinkListCtrl : public CNavListCtrl {
public:
    CLinkListCtrl() : CNavListCtrl(kRowsFirst) {}
};
using CLinkGridWnd = CNavGridWnd;
