#pragma once
// The tick pane's tick-by-tick tables.
//
// CTickHTCTableWnd (child kind 46, the order table) lists the ticks of one of
// four tick-by-tick kinds of the pane's symbol, chosen by the settings'
// HTType: 1 the best prices (kind 53) under a title with the data's date and
// time, 2 the trades (kind 39), 3 the resting orders (kind 43) and 4 the
// fills (kind 42), chosen from the table's right-click menu. Rows of kinds
// 43 and 42 that share field 417 (a price level, an incoming order) are
// drawn as one band, the bands alternating between two colours; trades and
// fills of an order at the market carry its mark beside the price.
//
// CTickHTSTableWnd (child kind 45, the trade table) has two views chosen by
// two picture buttons at its top left: a summary of futures and options
// (five levels on two sides with their totals and volume bars, and the day's
// order statistics of tick kind 40), and a list of the symbol's trades (tick
// kind 39) with columns chosen by the symbol type.
//
// Both keep their list in the same way (CTickHTTableBase): rows of tick
// indexes, a flat scroll bar at the right, the latest-at-top toggle under it
// ("LatestAtTop" of the pane's settings, shared with the time-and-sales
// list), new ticks appended by scrolling the rows already drawn. Both show
// their data only while the application's EditSystemPage setting is on;
// otherwise they show a notice (string 40129).
#include "panes/tick/pane/tickchildwnd.h"

#include "dizi/flatscrollbar.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFontRef;
class CQVToolTip;
class CQVTwoStateBtn;
class CStockKey;

class CTickHTTableBase : public CTickChildWnd {
    DECLARE_DYNAMIC(CTickHTTableBase)
public:
    CTickHTTableBase();
    ~CTickHTTableBase() override;

    // ---- rules that need no window ----
    // The gap between `count` columns of total width `sum` in `body` pixels,
    // held to [low, high] (0 with fewer than two columns or a negative gap
    // when low is 0).
    static int ColumnGap(int body, int sum, int count, int low, int high);
    // The scroll position for a reason (1, 5 symbol; 2, 3, 4 layout, data,
    // size; 6 toggle) from the old position and page, the rows that fit now
    // (`page`), the last row index, the last row at the previous update
    // (`oldLast`) and whether the bar had a range.
    static int ScrollPositionFor(int reason, int pos, int oldPage, int page, int lastRow, int oldLast, BOOL hadRange,
                                 BOOL latestAtTop);
    // The visible rows of a scrolled list: first and last data rows (first >
    // last with latest at top); -1 when there are no rows.
    static void VisibleRange(int rows, int pos, int page, BOOL scrolled, BOOL latestAtTop, int& first, int& last);

    // ---- state read by the pane and tests ----
    int GetRowCount() const { return static_cast<int>(m_rowTicks.size()); }
    int GetRowTick(int row) const { return m_rowTicks[static_cast<size_t>(row)]; }
    BOOL IsLatestAtTopShown() const { return m_latestAtTop && LatestAtTopApplies(); }
    CFlatScrollbar& GetScrollBar() { return m_scroll; }
    CQVTwoStateBtn* GetToggleButton() const { return m_toggle.get(); }
    const CRect& GetBodyRect() const { return m_bodyRect; }
    int GetRowHeight() const { return m_rowHeight; }
    BOOL IsScrollInUse() const;
    int GetVisibleRowCount() const;
    void GetVisibleRange(int& first, int& last) const;
    // Whether the application lets the tables show their data.
    static BOOL IsEditSystemPage();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    // ---- what each table gives ----
    virtual std::vector<int> Columns() const = 0;
    virtual CString ColumnTitle(int field) const = 0;
    // The list's top below the top of the table rectangle.
    virtual int ListTopOffset() const { return 0; }
    virtual BOOL LatestAtTopApplies() const { return TRUE; }
    // Whether the scroll bar may be shown or hidden now.
    virtual BOOL BarVisibilityFollows() const { return TRUE; }
    virtual BOOL KeepScrollWhenNoRowFits() const { return FALSE; }
    virtual int GapLow() const { return 0; }
    virtual int RowInset() const { return 1; }
    virtual UINT HeaderAlign(int field) const = 0;
    virtual void DrawRows(CDC* pDC, const CRect& clip) = 0;
    virtual BOOL UpdateColumnWidths() = 0;
    // Places the toggle (and the other buttons) after the layout.
    virtual void PlaceButtons(const CRect& bar);
    virtual UINT ToggleId() const = 0;
    // Draws what lies in `area`: the list (header and rows) by default.
    virtual void DrawList(CDC* pDC, const CRect& clip);

    // ---- shared mechanics ----
    BOOL CreateParts(UINT scrollId, int schemeStyle);
    void ComputeHeights();
    void Layout(int cx, int cy);
    void LayoutClient();
    void UpdateScrollInfo(int reason);
    // Paints what arrived after `oldLast` (the last row before): scrolls the
    // rows drawn and draws the strip uncovered, or repaints when the widths
    // changed. `deferToPane` hands the repaint to a pane that holds painting.
    void PaintAppended(int oldLast, BOOL deferToPane, BOOL layoutFirst);
    void SyncLatestAtTop(BOOL toggle, BOOL markModified);
    BOOL LatestAtTopNow() const { return m_latestAtTop && LatestAtTopApplies(); }
    // The cell of a column: the header cell (row -1) or the row at display
    // position p; empty outside the table.
    CRect CellRect(int column, int position) const;
    int ColumnLeft(int column, BOOL header) const;
    void DrawHeader(CDC* pDC);
    // Draws the body through a client DC (or the pane's memory DC).
    void DrawBodyNow(const CRect* part);
    void DrawUnavailableNotice(CDC* pDC);
    // A cell text as it fits: unchanged when it fits or is empty, else string
    // 39113 when the cell is narrower than the text and the probe.
    CString FitCellText(CDC* pDC, CFontRef* font, const CString& text, int width, BOOL digits) const;
    void DrawCell(CDC* pDC, CFontRef* font, const CString& text, const CRect& cell, const CRect& clip,
                  COLORREF textColour, COLORREF back, UINT align, BOOL digits);
    CFontRef* Font(int kind, BOOL smaller);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void ScrollTo(int position);

    std::vector<int> m_rowTicks;
    std::vector<int> m_widths;
    int m_headerHeight = 0;
    int m_rowHeight = 0;
    CRect m_tableRect, m_headerRect, m_bodyRect;
    BOOL m_latestAtTop = FALSE;
    int m_lastRow = -1;
    CFlatScrollbar m_scroll;
    std::unique_ptr<CQVTwoStateBtn> m_toggle;
    std::unique_ptr<CQVToolTip> m_toolTip;

    DECLARE_MESSAGE_MAP()
};

class CTickHTCTableWnd : public CTickHTTableBase {
    DECLARE_DYNCREATE(CTickHTCTableWnd)
public:
    static constexpr int kKind = 46;
    static constexpr UINT kScrollBarId = 7609;
    static constexpr UINT kToggleId = 1103;
    // The right-click menu's choices of the table kind: HTType 0..4.
    static constexpr UINT kKindCmdFirst = 1110;
    static constexpr UINT kKindCmdLast = kKindCmdFirst + 4;
    // The menu text of an HTType (0..4).
    static UINT KindChoiceTitle(int htType);

    // The tick kind of an HTType (0 for none) and its columns.
    static int TickKindOf(int htType);
    static std::vector<int> ColumnsOf(int htType);
    static BOOL IsSequenceKind(int kind) { return kind == 39 || kind == 42; }
    // Band parities of new rows: the comparison value of each new tick, the
    // value before the first new one and the parity of the last old row.
    static std::vector<bool> BandsOf(const std::vector<int>& values, int previous, bool parity);

    CTickHTCTableWnd();
    ~CTickHTCTableWnd() override;

    int GetHTType() const;
    BOOL HasMark() const { return m_hasMark; }
    bool GetRowBand(int row) const { return m_bands[static_cast<size_t>(row)]; }

    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;

    void LoadRows(BOOL reset);
    void ReloadAll();
    void OnTicksArrived();
    void OnToggle();
    // Makes `htType` (0..4) the table's kind: saved in the pane's settings,
    // the page marked modified and the table loaded afresh.
    void ChooseHTType(int htType);

protected:
    std::vector<int> Columns() const override { return ColumnsOf(GetHTType()); }
    CString ColumnTitle(int field) const override;
    int ListTopOffset() const override { return GetHTType() == 1 ? 32 : 0; }
    BOOL LatestAtTopApplies() const override;
    UINT HeaderAlign(int field) const override;
    void DrawRows(CDC* pDC, const CRect& clip) override;
    BOOL UpdateColumnWidths() override;
    void PlaceButtons(const CRect& bar) override;
    UINT ToggleId() const override { return kToggleId; }
    void DrawList(CDC* pDC, const CRect& clip) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* wnd, UINT type);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnKindCommand(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // The text of a cell and its colour; `value` the tick's integer.
    CString CellText(int kind, int tick, int field, int* colour);
    CString PriceText(const CString& symbol, int value);
    // The key of a symbol a row names: the pane's own, or one kept for it.
    CStockKey* RowKey(const CString& symbol);
    // The symbol a row names (field 1), or empty when the table has none.
    CString RowSymbol(int kind, int tick);
    void DrawTitle(CDC* pDC);

    std::vector<bool> m_bands;
    BOOL m_hasMark = FALSE;
    CBrush m_brush;
    // keys of the other symbols rows name, for their decimals
    std::map<std::string, std::unique_ptr<CStockKey>> m_rowKeys;
};

class CTickHTSTableWnd : public CTickHTTableBase {
    DECLARE_DYNCREATE(CTickHTSTableWnd)
public:
    static constexpr int kKind = 45;
    static constexpr UINT kScrollBarId = 7600;
    static constexpr UINT kSummaryId = 1101;
    static constexpr UINT kListId = 1102;
    static constexpr UINT kToggleId = 105000;
    static constexpr UINT kToggleCommand = kToggleId & 0xFFFF;

    // The column set of a symbol type (0..4) and its columns.
    static int SymbolGroupOf(int symbolType);
    static std::vector<int> ColumnsOfGroup(int group);
    static UINT TitleOf(int field, int symbolType);
    // The style of the view buttons' pictures: the scheme's, one above 5
    // counting as 3.
    static int PictureStyle(int schemeStyle) { return schemeStyle > 5 ? 3 : std::max(schemeStyle, 0); }

    // ---- summary rules ----
    // Text of a derived statistic (115, 116, 117, 118, 120) of the newest
    // kind-40 values a (40 or 41) and b (42 or 43), with its colour.
    struct StatText {
        CString text;
        int colour;
    };
    static StatText Statistic(int id, int v40, int v41, int v42, int v43);
    // Fits the wide layout: the six widths (volume, bar, price, price, bar,
    // volume) into `width`; returns whether the bars stay (each at least 20)
    // and the gap.
    static BOOL FitWide(int widths[6], int width, int& gap);
    // Shares `width` among the narrow layout's four widths when they do not
    // fit: the gap, and the widths as drawn.
    static void FitNarrow(int widths[4], int width, int& gap);

    CTickHTSTableWnd();
    ~CTickHTSTableWnd() override;

    int GetViewMode() const { return m_viewMode; }
    int GetSymbolGroup() const { return m_symbolGroup; }
    CQVTwoStateBtn* GetSummaryButton() const { return m_summary.get(); }
    CQVTwoStateBtn* GetListButton() const { return m_list.get(); }
    // Scrolls the list so that a tick's row shows (the pane's tick index).
    void SyncToTickIndex(int tick) override;

    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;

    void LoadRows(BOOL reset);
    void OnSummaryView();
    void OnListView();
    void OnToggle();

protected:
    std::vector<int> Columns() const override { return ColumnsOfGroup(m_symbolGroup); }
    CString ColumnTitle(int field) const override;
    int ListTopOffset() const override { return 32; }
    BOOL BarVisibilityFollows() const override { return m_listShown; }
    BOOL KeepScrollWhenNoRowFits() const override { return TRUE; }
    int GapLow() const override { return 10; }
    int RowInset() const override { return 0; }
    UINT HeaderAlign(int) const override { return DT_RIGHT; }
    void DrawRows(CDC* pDC, const CRect& clip) override;
    BOOL UpdateColumnWidths() override;
    void PlaceButtons(const CRect& bar) override;
    UINT ToggleId() const override { return kToggleId; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void SyncModeButtons();
    void PlaceModeButtons();
    void DrawTable(CDC* pDC, const CRect& rect);
    CString CellText(int tick, int field, int* colour, int* back);
    // ---- summary view (tickhtssummary.cpp) ----
    void DrawSummary(CDC* pDC, const CRect& area);
    CString SummaryValueText(int id);
    int SummaryTick(int field);
    void FitSummaryText(CDC* pDC, CFontRef* font, CString& text, int width, BOOL digits);
    void DrawSummaryValue(CDC* pDC, CFontRef* font, const CString& text, const CRect& cell, COLORREF colour,
                          COLORREF back, UINT align, BOOL digits = TRUE);

    int m_viewMode = 0;
    BOOL m_listShown = FALSE;
    int m_symbolGroup = 1;
    std::vector<int> m_allTicks;
    size_t m_seenTicks = 0;
    std::unique_ptr<CQVTwoStateBtn> m_summary;
    std::unique_ptr<CQVTwoStateBtn> m_list;
};
