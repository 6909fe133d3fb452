#pragma once
// The price-volume children of a tick pane: how much volume has traded at
// each price of the pane's symbol.
//
// CTickPVHWnd holds what the table and the chart share: the histogram rows
// (today's trades, the symbol's stored price-volume data, and what is shown:
// the two joined, shrunk to the zoom level's row limit), the choice between
// today's trades only and the stored days with today (PVHFreq 1 or 2), the
// zoom level (PVHZoom 0..6), the five 16 x 16 buttons of the control strip
// (7601 fewer rows, 7602 more rows, 7603 default, 7604 today, 7605 stored
// days) and the reactions to the quote notifications the pane relays.
//
// CTickPVHTableWnd (kind 4) lists price and volume pairs, highest price
// first, in as many column groups as the width allows; CTickPVHTableWnd1
// (kind 21) the same rows largest volume first. CTickPVHChartWnd (kind 5)
// draws one horizontal bar per row, price upwards, volume to the right, the
// row of the last price in its own colour.
//
// Prices are the quote library's integer prices throughout.
#include "panes/tick/pane/tickchildwnd.h"

#include "dizi/flatscrollbar.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtwostatebtn.h"
#include "qvpvhlink/qvpvhlink.h"

#include <array>
#include <memory>

class CQVToolTip;
class CFontRef;

class CTickPVHWnd : public CTickChildWnd {
    DECLARE_DYNAMIC(CTickPVHWnd)
public:
    static constexpr UINT kZoomOutId = 7601;
    static constexpr UINT kZoomInId = 7602;
    static constexpr UINT kZoomResetId = 7603;
    static constexpr UINT kTodayId = 7604;
    static constexpr UINT kDaysId = 7605;
    static constexpr UINT kScrollBarId = 7606;
    static constexpr UINT kZoomBitmap = 7601;     // three cells: fewer rows, more rows, default
    static constexpr UINT kTodayBitmap = 7604;    // two cells each: released, pressed
    static constexpr UINT kDaysBitmap = 7605;
    static constexpr UINT kStrTipFirst = 43662;   // tips of 7601..7605
    static constexpr UINT kStrRowTip = 43660;     // "%s: %s" price, volume
    static constexpr UINT kStrRangeTip = 43661;   // "%s-%s: %s" low, high, volume
    static constexpr UINT kStrUnsupported = 39112;
    static constexpr UINT kStrTableTitle = 39054;
    static constexpr UINT kStrChartTitle = 39055;
    static constexpr int kStripWidth = 16;

    // ---- rules that need no window ----
    // Largest number of rows the shown histogram may have at a zoom level
    // (0 = none chosen, which limits like 6).
    static int GetZoomRowLimit(int zoom);
    // The smallest level 1..6 whose limit holds `rows`; 7 when none does.
    static int FitZoomLevel(int rows);
    // One zoom command on `zoom` with `rows` shown: the level to try (the
    // command's step from the level, a level of 0 first fitted to the rows).
    static int StepZoom(UINT command, int zoom, int rows);

    CTickPVHWnd();
    ~CTickPVHWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // A new symbol, showing again and a new colour scheme: the histogram is
    // rebuilt for a symbol that has one (ShowsData).
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void OnColorChanged() override;

    // ---- own virtual operations ----
    virtual void LayoutControls() {}
    // Where LayoutControls puts the five buttons and the scroll bar (empty
    // rectangles for controls it hides).
    virtual void GetControlRects(std::array<CRect, 5>& buttons, CRect& scroll) {
        for (CRect& r : buttons) r.SetRectEmpty();
        scroll.SetRectEmpty();
    }
    // Symbol types that have a price-volume histogram.
    virtual BOOL IsSupportedSymbol();
    virtual void UpdateScrollRange(BOOL centre) {
        (void)centre;
        m_bLayoutValid = TRUE;
    }
    virtual void UpdatePriceRange() {}
    // Whether a symbol change rebuilds the histogram, and whether showing
    // the window again does.
    virtual BOOL ShowsData() { return IsSupportedSymbol() && GetStockKey(); }
    virtual BOOL ShowsDataWhenShown() { return ShowsData(); }
    // The histogram itself within the clip rectangle, and the title of the
    // notice for a symbol without one.
    virtual void DrawHistogram(CDC* pDC, const CRect& clip) = 0;
    virtual UINT GetNoticeTitleId() const = 0;

    // Paints through the pane's memory DC; printing adds the controls.
    void OnDraw(CDC* pDC) override;
    void DrawToDC(CDC* pDC, int scale) override;

    // ---- data (public for the table, the chart and their checks) ----
    // Feeds today's trades not fed yet (all of them with reset); TRUE when
    // at least one was added.
    BOOL AccumulateTodayTicks(BOOL reset);
    // Reads the stored price-volume records of the key (the 20 days before
    // today, or the stored data of today when it is dated today).
    void LoadHistorySessions();
    // FALSE when the dates cannot be compared; else TRUE, *differs telling
    // whether the stored data are of another day than today.
    BOOL CompareHistoryDate(CStockKey* key, BOOL* differs);
    BOOL NeedsTodayTicks();
    void RequestHistoryData();
    void BuildShownSessions();
    void ApplyZoom(BOOL reset);
    void LoadFrequency();
    void SaveFrequency();
    void LoadZoom();
    void SaveZoom();
    void UpdateFrequencyButtons();
    // Quote field 48; -1 when missing or 0.
    int GetLastPrice();
    // The client rectangle less the margins; with `strip` the control strip
    // at the right taken off too.
    virtual CRect GetContentRect(BOOL strip);

    const CSessionArray& GetShown() const { return m_arrShown; }
    const CSessionArray& GetToday() const { return m_arrToday; }
    const CSessionArray& GetHistory() const { return m_arrHistory; }
    int GetZoom() const { return m_nZoom; }
    int GetFrequency() const { return m_nFreq; }
    int GetLastTick() const { return m_nLastTick; }
    BOOL IsPriceOrder() const { return m_bPriceOrder; }
    CWnd* GetButton(UINT id);
    // The host pane's current sub-chart title (this child's kind without a
    // host pane).
    CString GetSubchartTitle();
    // Volume as shown in the pane's symbol's units.
    CString FormatVolume(double volume);
    CString FormatPrice(int price);
    // The tip of one row: its price (or range) and its volume.
    CString RowTip(const PVHSession& row);

    // ---- commands ----
    void OnZoomCommand(UINT id);
    void OnFrequencyCommand(UINT id);

protected:
    // Empties the three arrays and rebuilds them from the key; `resetZoom`
    // goes back to level 0 (a new symbol).
    void FullReload(BOOL resetZoom, BOOL keepLayoutFlag = FALSE);
    void ClearArrays();
    void RequestRepaint();
    void FocusPane();
    // The message drawn instead of the histogram for a symbol without one.
    void DrawUnsupportedNotice(CDC* pDC, const CRect& rect, UINT titleId);
    // The after-hours and closed-market notices; TRUE when one was drawn in
    // place of the histogram.
    BOOL DrawEntitlementNotice(CDC* pDC, const CRect& rect);
    void PlaceStrip(const CRect& strip, std::array<CRect, 5>& buttons, CRect& scroll, BOOL withScroll);
    void DrawControls(CDC* pDC);
    // The notices or the histogram.
    void DrawAll(CDC* pDC, const CRect& clip);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnToolTipText(UINT id, NMHDR* nmhdr, LRESULT* result);
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bLayoutValid = FALSE;
    CSessionArray m_arrToday;
    int m_nLastTick = -1;
    CSessionArray m_arrHistory;
    CSessionArray m_arrShown;
    int m_nZoom = 0;
    int m_nFreq = 1;
    CQVIconButton m_btnZoomOut, m_btnZoomIn, m_btnZoomReset;
    CQVTwoStateBtn m_btnToday, m_btnDays;
    std::unique_ptr<CQVToolTip> m_pButtonTips;
    std::unique_ptr<CQVToolTip> m_pToolTip;    // the rows' tips
    BOOL m_bPriceOrder = TRUE;
    CFlatScrollbar m_scrollBar;    // the table scrolls with it; the chart keeps it in its strip
    int m_nLastLimitUp = QV_MISSING_PRICE;
    int m_nLastLimitDown = QV_MISSING_PRICE;

private:
    static constexpr int QV_MISSING_PRICE = static_cast<int>(0x80000000u);
};

// The table layout: column groups of price and volume cells.
struct PVHTableLayout {
    CRect content;
    int headerHeight = 0;
    int priceWidth = 0;
    int volumeWidth = 0;
    int rowHeight = 0;
    int groups = 1;
    int gap = 0;
    int rowsPerGroup = 0;
};

class CTickPVHTableWnd : public CTickPVHWnd {
    DECLARE_DYNCREATE(CTickPVHTableWnd)
public:
    static constexpr UINT kStrPriceHeader = 39001;
    static constexpr UINT kStrVolumeHeader = 39006;

    // Scroll range of `rows` rows in `groups` groups of `perGroup` rows:
    // FALSE when everything fits (the bar is emptied); else the maximum,
    // the page and the position (`pos` in, limited on the way out).
    struct ScrollRange {
        int max = 0;
        int page = 0;
        int pos = 0;
    };
    static BOOL CalcScrollRange(int rows, int groups, int perGroup, ScrollRange& range);
    // The row drawn at display position p.
    virtual int RowAtPosition(int p) const;
    // The display position that puts the last price's row in the middle of
    // a page of n rows.
    int CentreOnLastPrice(int n);

    CTickPVHTableWnd();

    void DrawHistogram(CDC* pDC, const CRect& clip) override { DrawTable(pDC, clip); }
    UINT GetNoticeTitleId() const override { return kStrTableTitle; }
    void OnFontChanged() override;

    void LayoutControls() override;
    void GetControlRects(std::array<CRect, 5>& buttons, CRect& scroll) override;
    void UpdateScrollRange(BOOL centre) override;

    BOOL ComputeTableLayout(CDC* pDC, PVHTableLayout& layout);
    virtual void DrawTable(CDC* pDC, const CRect& clip);
    int GetScrollPosition() const;
    CFlatScrollbar& GetScrollBar() { return m_scrollBar; }
    // Texts of one row (in the window's row order).
    void FormatRowTexts(int index, CString& price, CString& volume);

protected:
    void DrawRow(CDC* pDC, const PVHSession& row, const CRect& priceCell, const CRect& volumeCell, UINT tipId);

    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

class CTickPVHTableWnd1 : public CTickPVHTableWnd {
    DECLARE_DYNCREATE(CTickPVHTableWnd1)
public:
    CTickPVHTableWnd1();
    int RowAtPosition(int p) const override;
};

class CTickPVHChartWnd : public CTickPVHWnd {
    DECLARE_DYNCREATE(CTickPVHChartWnd)
public:
    // ---- rules that need no window ----
    // The right end of the volume axis for the largest row volume.
    static double GetVolumeScaleMax(double largest);
    // Equal steps of the volume axis on a plot `width` wide: `zero` the
    // width of "00", `label` the width of the maximum's label, `maximum` the
    // axis maximum. 0: too narrow for labels and bars.
    static int GetVolumeDivisions(int width, int zero, int label, int maximum);
    static int PriceToY(int price, int low, int high, int top, int bottom);
    static int VolumeToX(double volume, double scaleMax, int left, int right);

    CTickPVHChartWnd();

    void DrawHistogram(CDC* pDC, const CRect& clip) override { DrawChart(pDC, clip); }
    UINT GetNoticeTitleId() const override { return kStrChartTitle; }
    // Shown again, the chart rebuilds its histogram once the symbol has
    // traded.
    BOOL ShowsDataWhenShown() override;

    void LayoutControls() override;
    void GetControlRects(std::array<CRect, 5>& buttons, CRect& scroll) override;
    void UpdatePriceRange() override;
    CRect GetContentRect(BOOL strip) override;

    void ComputePriceRange();
    int GetRangeHigh() const { return m_nRangeHigh; }
    int GetRangeLow() const { return m_nRangeLow; }
    CRect GetPlotRect(CDC* pDC);
    CString GetReferencePriceText();
    // The row (in price order) of the last price: the row at that price, or
    // a joined row whose range holds it; -1 when none.
    int FindCurrentRow();

protected:
    void DrawChart(CDC* pDC, const CRect& clip);
    void DrawPriceAxis(CDC* pDC, const CRect& plot, const CRect& area);
    void DrawPriceLabel(CDC* pDC, int price, int y, const CRect& plot, const CRect& area, CFontRef* font);
    void DrawVolumeAxis(CDC* pDC, const CRect& plot, const CRect& area, int divisions, double scaleMax);
    void DrawBars(CDC* pDC, const CRect& plot, double scaleMax);

    int m_nRangeHigh = -1;
    int m_nRangeLow = -1;
};
