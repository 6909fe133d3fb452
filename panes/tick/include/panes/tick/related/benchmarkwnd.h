#pragma once
// The benchmark child of a tick pane (kind 26): the benchmark of the pane's
// symbol (the first symbol of the active benchmark list, else the weighted
// index "TSE.TW") with its caption, a two-row quote table, the advance and
// decline table of an index, and an intraday line chart of the benchmark's
// trades underneath. The window keeps a quote key of its own for the
// benchmark; a click on the caption shows the benchmark in the page's linked
// panes, a double click opens its page.
#include "panes/tick/pane/tickchildwnd.h"

#include <memory>
#include <string>
#include <vector>

class CBenchMarkWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CBenchMarkWnd)
public:
    static constexpr int kKind = 26;
    static constexpr const char* kDefaultBenchmark = "TSE.TW";

    // ---- rules that need no window ----
    struct Sessions {
        int start[2] = {-1, -1};
        int end[2] = {-1, -1};
    };
    // Sessions of "HHMMhhmm" values; only the last session is extended
    // (`extension` minutes).
    static Sessions SessionsOf(const int tradeTimes[2], int extension);
    // The closing extension in minutes for a symbol type.
    static int ExtensionOf(int symbolType, bool showBenchmark);
    static int TimeToX(const Sessions& s, int left, int right, int t);
    static int PixelsPerTickFor(int width) { return width <= 100 ? 1 : (width > 200 ? 4 : 2); }
    // The y-scale mode (2 limits, 3 data, 4 percent; 0 none) and variant.
    static void YScaleModeOf(int symbolType, bool hasLimits, int yScale, int& mode, int& variant);
    // The first of the percents whose truncated r x (1 + p / 100) exceeds
    // r + d; -1 for none.
    static double FirstPercentAbove(const double* percents, int count, int r, int d);
    // The tick window's start for n ticks in a plot `width` wide.
    static int AdjustedStart(int start, int n, int width, int pixelsPerTick);
    // The value label of the fourth advance/decline row.
    static CString DifferenceText(int a, int b, double factor);

    CBenchMarkWnd();
    ~CBenchMarkWnd() override;

    CStockKey* GetBenchmarkKey() const { return m_bench.get(); }
    BOOL IsTickAxis() const { return m_tickAxis; }
    int GetRangeTop() const { return m_rangeTop; }
    int GetRangeBottom() const { return m_rangeBottom; }
    const int* GetGridLevels() const { return m_levels; }
    const Sessions& GetSessions() const { return m_sessions; }
    int GetWindowStart() const { return m_windowStart; }
    const CRect& GetCaptionRect() const { return m_rcCaption; }
    // Whether the drawing tool held on this window was set up again after a
    // reload.
    BOOL IsToolReady() const { return m_toolReady; }

    // ---- the pane's hooks ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void OnFontChanged() override;
    BOOL IsMouseOver() override;
    void DrawToDC(CDC* pDC, int scale) override;
    // After the pane changed its chart settings.
    void RefreshScale();

    // ---- header values ----
    static CString GetFieldLabel(int field, int symbolType);
    CString GetFieldText(int field, int& value);

    // ---- the chart ----
    void ResetChart();
    BOOL UpdateAxisMode();
    void Recompute();
    BOOL ComputeYRange(BOOL& changed);
    void ComputeGridLevels(CDC* dc);
    void ComputeLabelWidth(CDC* dc);
    int GetReferencePrice();
    // 1 centred, 2 inside, 3 none.
    int GetReferencePosition();
    int PriceToY(int price, const CRect& plot);
    // What new trades repaint while the range stands: the newest segment's
    // strip of the plot (with the time labels under it on the tick axis).
    CRect GetRepaintStrip();
    // The plot of the chart laid out over the whole client rectangle.
    CRect WholePlot();

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
    void OnShowWindow(BOOL show, UINT status);
    void OnDestroy();
    LRESULT OnSetPaneSymbol(WPARAM wParam, LPARAM lParam);
    // Both tool-tip text requests: an empty tip, up to 500 pixels wide,
    // shown above other windows.
    BOOL OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result);

protected:
    void ChooseBenchmarkKey();
    void LoadSessions();
    void FillTickTimes();
    void AdjustTickWindow(BOOL* moved);
    void KeepLatestTickVisible();
    BOOL OnBenchmarkNotify(WPARAM kind, LPARAM data, CRect& chart);
    int HeaderHeight(bool background);
    void OnLayoutChanged();

    // ---- painting ----
    void Paint(CDC* dc, bool background);
    void DrawCaption(CDC* dc);
    int DrawQuoteTable(CDC* dc, int top, bool background);
    void DrawQuoteCell(CDC* dc, const CRect& cell, int field, int labelW, int valueW);
    int DrawAdvanceDeclineTable(CDC* dc, int top);
    void MeasureColumns(CDC* dc);
    // Cell width, gap and visible columns of a three-column table.
    void FitColumns(int clientW, int& cellW, int& gap, int& visible);
    // The chart's rectangles inside `area`; FALSE when nothing fits.
    BOOL CalcChartLayout(CDC* dc, const CRect& area, CRect& plot, CRect& labels, CRect& strip);
    void DrawChart(CDC* dc, const CRect& area);
    void DrawTimeLabels(CDC* dc, const CRect& plot, const CRect& strip);
    void DrawPriceLabels(CDC* dc, const CRect& plot, const CRect& labels);
    void DrawPriceLine(CDC* dc, const CRect& plot);
    CString LevelText(int price);
    CString IndexPriceText(int price);
    int TickIndexToX(const CRect& plot, int i) const;
    int ChartRowHeight(CDC* dc);

    DECLARE_MESSAGE_MAP()

private:
    CRect m_rcCaption;
    int m_captionHeight = 0;
    int m_quoteTableHeight = 0;
    int m_advDeclHeight = 0;
    std::unique_ptr<CStockKey> m_bench;
    BOOL m_hover = FALSE;
    BOOL m_tracking = FALSE;
    BOOL m_tickAxis = FALSE;
    BOOL m_toolReady = FALSE;
    // the chart
    Sessions m_sessions;
    int m_windowStart = -1;
    int m_pixelsPerTick = 1;
    std::vector<unsigned> m_tickTimes;
    int m_rangeTop = 0, m_rangeBottom = 0;
    int m_exactTop = 0, m_exactBottom = 0;   // the percent mode's exact range
    int m_levels[10] = {};
    int m_labelWidth = 0;
    // the header's column geometry
    int m_labelW = 0, m_valueW = 0, m_rowH = 0, m_gap = 0;
    // the last tool-tip text handed out, narrow and wide
    std::string m_tipText;
    std::u16string m_tipWide;
};
