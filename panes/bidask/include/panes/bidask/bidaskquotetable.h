#pragma once
// CBidAskQuoteTable: the table part of the bid/ask pane -- one line per row of
// the pane, the newest at the bottom: the time, the bid, ask and trade
// quantities, the bid, ask and trade counts, the three average sizes, and
// after each group of three a mark that orders bid, ask and trade; a framed
// totals line at the bottom shows the newest row's running totals. A flat
// scroll bar (id 8058) appears when there are more rows than lines; the view
// follows the newest row until the user scrolls away from it.
//
// Quantities and counts are shown in units of 10000 while the pane sums data
// set 0 or 1, else of 100 ("KSEI.TE" unscaled). DataMode 1 shows each row's
// change since the previous row, 0 the running totals.
#include "pages/view/childviewwnd.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"

#include <array>
#include <vector>

class CBidAskModeData;
class CBidAskPaneWnd;
class CFlatScrollbar;
class CFontRef;

class CBidAskQuoteTable : public CChildPaneSplitWnd {
    DECLARE_DYNCREATE(CBidAskQuoteTable)
public:
    static constexpr int kColumns = 13;
    static constexpr UINT kScrollId = 8058;
    static constexpr int kScrollWidth = 15;
    static constexpr UINT kStrFirstMark = 40227;   // 40227 .. 40239

    CBidAskQuoteTable();
    ~CBidAskQuoteTable() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CBidAskPaneWnd* GetHostPane() const;
    CBidAskModeData* GetSettings() const;

    // Tick notification (kinds 4, 5): the rectangle to repaint; the view
    // follows the newest row when it was on the row before it or at 0.
    void OnNewTicks(RECT* out);
    void ResetToNewest();
    void ScrollToNewest();
    void ResetData() { ResetToNewest(); }
    void Refresh() { ResetToNewest(); }
    void OnColorChange();
    void OnFontChange();
    void PrintTo(CDC* dc, int scale);
    void DrawToDC(CDC* dc, int scale) { PrintTo(dc, scale); }

    // The string of the mark that orders three values.
    static UINT OrderMarkId(long long a, long long b, long long c);
    int GetAnchor() const { return m_anchor; }
    int GetVisibleLines();
    int GetLineHeight();
    BOOL IsScrollBarNeeded();
    CFlatScrollbar* GetScrollBar() const { return m_scroll; }
    // Column i's rectangle of the last header layout (empty when hidden).
    const RECT& GetColumnRect(int i) const { return m_cols[static_cast<size_t>(i)]; }
    // The texts of a line's columns (a row of the pane, or the totals).
    std::array<CString, kColumns> LineTexts(int row, BOOL totals);
    void UpdateScrollBar();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    void Draw(CDC* dc, const CRect& client);
    void MeasureColumns(CDC* dc);
    void DrawHeader(CDC* dc, const CRect& client);
    void DrawLines(CDC* dc, const CRect& client);
    void DrawLine(CDC* dc, int row, int top, int height, BOOL totals);
    void DrawTotalsLine(CDC* dc, const CRect& client);
    void DrawOrderMark(CDC* dc, const CString& mark, const RECT& rect, COLORREF current);
    int ShownValue(int row, int column, BOOL totals) const;
    CString ValueText(int value) const;
    int Divisor() const;
    BOOL IsKsei() const;
    COLORREF Color(int entry) const;
    CFont* Font(int kind, int size);   // size 0 normal, -1 smaller
    int FontHeight(CFont* font);
    void RebuildDataSets();
    int SessionEndSeconds() const;

    CFlatScrollbar* m_scroll = nullptr;
    std::array<RECT, kColumns> m_cols{};
    std::array<int, kColumns> m_widths{};
    std::array<BOOL, kColumns> m_visible{};
    int m_anchor = 0;
    int m_lastHeight = 0;
    SCROLLINFO m_info{};
    std::vector<int> m_sets{0};
    int m_headerBottom = 0;
};
