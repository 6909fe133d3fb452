#pragma once
// The list of the tick pane's news child (CTickNewsWnd): one row per item of
// the child's merged news list (CTickNewsList, read through
// CTickNewsWnd::GetNewsItemList), in three columns: ">>" right-aligned on the
// cursor row, the item's "MM/DD HH:MM" and its title. Rows are striped; the
// item under the mouse (over its time cell or its title's text) is drawn in
// the hover colour, underlined, and its tip shows the whole headline. A
// click puts the cursor on the row and opens its item. The grid keeps the
// first shown item and the cursor item; Navigate moves them by the operation
// codes below, and the open code shows the cursor item's detail in the main
// frame's message window (a news-service headline or the quote service's
// news of the symbol, by the item's kind).
//
// The grid remembers its first shown and its cursor item (the marks), so
// that after the child replaced its list RestorePosition finds them again.
// Painting records where each row's time cell and title text lie (the hit
// rectangles); the mouse and the tips go by them.
//
// CTickNewsListEx, the list the news child shows, also highlights the cursor
// row's background.
#include "common/controls/gridbasewnd.h"
#include "panes/tick/lists/ticknewslist.h"

#include <string>
#include <vector>

class CFont;
class CTickNewsWnd;

class CTickNewsGrid : public CGridBaseWnd {
public:
    // Operation codes of Navigate.
    enum NavigateCode : int {
        kCursorUp = 1,
        kCursorDown = 2,
        kCursorPageUp = 3,
        kCursorPageDown = 4,
        kViewPageUp = 5,
        kViewPageDown = 6,
        kViewLineUp = 7,
        kViewLineDown = 8,
        kViewTo = 9,
        kFirstItem = 11,   // the view to the first item (the cursor stays)
        kLastItem = 12,    // the view to the last page (the cursor stays)
        kOpenCursor = 13,
    };
    // What the last open showed.
    enum OpenedKind : int { kOpenedNone = -1, kOpenedHeadline = 0, kOpenedStockNews = 1 };

    CTickNewsGrid() = default;
    ~CTickNewsGrid() override = default;

    // Moves by an operation code (`pos`: the position of kViewTo) and
    // repaints; FALSE for an unknown code.
    BOOL Navigate(int code, int pos = 0);
    int GetTopIndex() const { return m_top; }
    int GetCursorIndex() const { return m_cursor; }
    // The item under the mouse (-1 none), and its visible row (-1 none).
    int GetHoverIndex() const { return m_hoverIndex; }
    int GetHoverRow() const { return m_hoverIndex >= 0 ? m_hoverIndex - m_top : -1; }
    // The item whose time cell or title text holds the point (client
    // coordinates, as last painted); -1 for none.
    using CGridBaseWnd::HitTest;
    int HitTest(POINT point) const;
    // The painted rectangle of a visible row's part (0 the mark, always
    // empty; 1 the time cell; 2 the title text); empty when none.
    CRect GetHitRect(int part, int row) const;
    // When the rows reach past the last item: the last page is shown.
    void ClampTop();
    // Measures the row height anew, keeps the first item in the list,
    // forgets the hit rectangles and repaints.
    void Reset();
    // The height of "國" in the host pane's text font (12 without one).
    int MeasureLineHeight();
    // After the list was replaced: the remembered cursor and first shown
    // items are looked up in the new list (0 for one not found).
    void RestorePosition();
    // The widths of the three columns.
    void SetColumnWidths(const int widths[3]);
    // Takes the host pane's text font (Reset).
    void OnFontChange() { Reset(); }
    // Before a reload: first item, cursor and hover back to none and the
    // marks cleared.
    void ResetState();
    // Forgets the remembered items.
    void ClearMarks();
    // Lays the columns out again, keeps the first item and the cursor in the
    // list and repaints.
    void Refresh();

    OpenedKind GetOpenedKind() const { return m_openedKind; }
    const TickNewsRow& GetOpenedItem() const { return m_opened; }
    // The time column text of an item, headline or the quote service's
    // news: "MM/DD HH:MM" of when it was published.
    static CString ItemStamp(const TickNewsRow& item);
    // The tool tip of an item: its time column text, a blank and its title,
    // trailing blanks removed, at most 80 bytes (cut before a character that
    // would not fit whole).
    static CString TipText(const TickNewsRow& item);

    // ---- grid ----
    void DrawBackground(CDC* pDC, const RECT* area) override;
    int GetTextHeight() override;
    int GetRowHeight() override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;
    void DrawCell(int row, int column, const RECT* cell, CDC* pDC) override;
    // The tip of the date or title cell of a row holding an item.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
    // The background entry of an item's row: 58 even, the list's background
    // odd.
    virtual int RowBackgroundEntry(int index) const;
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CTickNewsWnd* GetNewsWnd() const;
    const CTickNewsList* Items() const;
    int ItemCount() const;
    COLORREF Colour(int entry, COLORREF fallback) const;
    CFont* Font() const;
    // Holds top and cursor within the list and the rows that fit.
    void Clamp();
    void Remember();
    void SetHover(int index);
    void OpenCursorItem();
    void SetHitRect(int part, int row, const RECT& rect);
    void ClearHitRects();
    // Scrolls by one row either way: the window's rows move, the hit
    // rectangles shift and only the uncovered row is painted anew.
    void ScrollRows(int delta);

    int m_top = 0;
    int m_cursor = 0;
    int m_hoverIndex = -1;
    std::vector<CRect> m_hitRects[3];
    BOOL m_tracking = FALSE;
    int m_textHeight = 12;
    BOOL m_hasTopMark = FALSE;
    BOOL m_hasCursorMark = FALSE;
    TickNewsRow m_topMark{};
    TickNewsRow m_cursorMark{};
    OpenedKind m_openedKind = kOpenedNone;
    TickNewsRow m_opened{};
    CString m_narrowTip;
    std::u16string m_wideTip;
};

class CTickNewsListEx : public CTickNewsGrid {
protected:
    // The cursor row in entry 35, the others striped.
    int RowBackgroundEntry(int index) const override;
};
