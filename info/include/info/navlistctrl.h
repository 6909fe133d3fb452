#pragma once
// The navigation list: a title line over a grid of text links laid out
// column by column that fills the window. The user picks a link with the
// mouse or the keys; the list tells its parent with WM_NOTIFY (code 0,
// control id 9570) whose block carries the item's index after the NMHDR.
#include "common/paint/fontmgr.h"
#include "dizi/flatscrollbar.h"
#include "win32/afxcoll.h"
#include "win32/afxwin.h"
#include "win32/cstring.h"

inline constexpr UINT kNavListId = 9570;
inline constexpr UINT kNavGridId = 9571;
inline constexpr UINT kNavVScrollId = 9572;
inline constexpr UINT kNavHScrollId = 9573;

class CNavListCtrl;

// The notice a link list sends: the header and the item's index.
struct NMNAVLIST {
    NMHDR hdr;
    int nItem;
    int reserved[3];
};

class CNavGridWnd : public CWnd {
public:
    CNavGridWnd();
    void SetFontSize(int size);
    // The rows the items take: the item count over the requested columns,
    // rounded up.
    int CalcRows();
    int GetVisibleRows();
    // Whether the rows need more than a grid of the height shows.
    BOOL NeedsVScroll(int height) const { return m_rows > 0 && m_rows * m_rowHeight > height - 4; }
    // The item under a point, -1 for none; its cell.
    int HitTest(CPoint point, CRect* cell);
    CRect GetItemRect(int index);
    void OnKey(UINT key);
    void PaintTo(CDC* dc);
    // The largest size of the size table at which the requested columns of
    // the widest text fit the width.
    void FitFont();

    CStringArray m_texts;
    CStringArray m_keys;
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
    CPoint m_lastMouse{-1, -1};
    CRect m_currentCell;
    DECLARE_MESSAGE_MAP()
};

class CNavListCtrl : public CWnd {
public:
    CNavListCtrl();
    BOOL Create(CWnd* parent, UINT id = kNavListId);
    void SetTitle(const CString& text);
    const CString& GetTitle() const { return m_strTitle; }
    void ClearTexts() { m_grid.m_texts.RemoveAll(); }
    void ClearKeys() { m_grid.m_keys.RemoveAll(); }
    // An empty text or key is not added (FALSE).
    BOOL AddText(const CString& text);
    BOOL AddKey(const CString& key);
    int GetItemCount() const { return static_cast<int>(m_grid.m_texts.GetSize()); }
    BOOL GetItem(int index, CString* text, CString* key) const;
    BOOL SetCurrent(int index);
    int GetCurrent() const { return m_grid.m_current; }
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
    // Scrolls by WM_VSCROLL steps until the row of the item is the top row
    // (when it lies above or below the visible rows).
    void ScrollIntoView(int index);
    CFlatScrollbar& GetVScrollBar() { return m_vScroll; }
    // The first visible row.
    int GetFirstRow() const { return m_grid.m_first; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void Layout(int width, int height);
    // Gives the scroll bar range, page and position; a position past the
    // last page is pulled back and the first row follows it.
    void SetScrollValues(int maximum, int page, int position);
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
