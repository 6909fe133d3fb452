#pragma once
// The list of the tick pane's news child (CTickNewsWnd): one row per item of
// the child's merged news list (CTickNewsList, read through
// CTickNewsWnd::GetNewsItemList), in three columns: ">>" right-aligned on the
// cursor row, the item's "MM/DD HH:MM" and its title. Rows are striped, the
// cursor row highlighted; the row under the mouse is drawn in the hover
// colour with a line under its text and its tip shows the whole headline. A
// click puts the cursor on the row and opens its item. The grid keeps the
// first shown item and the cursor item; Navigate
// moves them by the operation codes below, and the open code shows the
// cursor item's detail in the main frame's message window (a news-service
// headline or the quote service's news of the symbol, by the item's kind).
//
// The grid remembers its first shown and its cursor item (the marks), so
// that after the child replaced its list RestorePosition finds them again.
#include "common/controls/gridbasewnd.h"
#include "panes/tick/lists/ticknewslist.h"

#include <string>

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
        kFirstItem = 11,
        kLastItem = 12,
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
    int GetHoverRow() const { return m_hoverRow; }
    // After the list was replaced: the remembered cursor and first shown
    // items are looked up in the new list (0 for one not found).
    void RestorePosition();
    // The widths of the three columns.
    void SetColumnWidths(const int widths[3]);
    // Takes the host pane's text font and measures the row height anew.
    void OnFontChange();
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
    int OnCreate(LPCREATESTRUCT cs);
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
    void SetHover(int row);
    void OpenCursorItem();

    int m_top = 0;
    int m_cursor = 0;
    int m_hoverRow = -1;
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
