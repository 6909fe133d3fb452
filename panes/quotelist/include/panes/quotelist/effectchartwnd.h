#pragma once
// The relative-performance chart under the grids of a warrant analysis. It
// compares the warrants of one underlying symbol: each warrant is a series
// of points the pane hands in, x a price of the underlying, y the warrant's
// return rate in percent at that price. A tab strip (a colour tab control,
// id 8426) at the top chooses the view: tab 0 "相對績效" draws one line per
// series over the x values, tab 1 "獲利率" one bar per series with the return
// rate at its middle point (the current price). The selected symbol is drawn
// in the highlight colour and, in tab 0, its points carry tips; in tab 1
// each bar carries a tip and the bar name under the mouse is underlined: a
// click on it selects the warrant's row, a double click opens its page and
// a right click asks for its symbol menu.
#include "dizi/qvcolortabctrl.h"
#include "win32/afxwin.h"

#include <memory>
#include <vector>

class CPerformanceChart;
class CQVToolTip;

// One warrant's series: its row id (position from the first shown row, -1
// when not placed), symbol id, colour (-1 when none) and points (x, y; a
// coordinate of -2147483648.0 is missing).
struct CEffectSeries {
    int index = -1;
    CString symbol;
    COLORREF colour = static_cast<COLORREF>(-1);
    std::vector<std::pair<double, double>> points;

    enum class Order { XAscending, XDescending, YAscending, YDescending };
    // Sorts the points by x or y; equal values keep their order.
    void SortPoints(Order order);
};
// The pane's name for a series.
using WarrantCurve = CEffectSeries;

// The chart's six colours, in the order the pane fills them.
struct CEffectChartColors {
    enum { kUnused = 0, kPlotBack = 1, kPlotBorder = 2, kXAxis = 3, kYAxis = 4, kGrid = 5 };
    COLORREF colours[6] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
};
using WarrantChartColors = CEffectChartColors;

class CEffectChartWnd : public CWnd {
    DECLARE_DYNCREATE(CEffectChartWnd)
public:
    static constexpr UINT kControlId = 8072;
    static constexpr UINT kTabStripId = 8426;
    // A command the chart takes and ignores, so that it goes no further.
    static constexpr UINT kCmdIgnored = 6118;
    // Sent to the parent while a bar name is hovered, with the bar's symbol
    // id text as wParam, as the pane takes them from every window: a double
    // click (open its page), a right click (its symbol menu; lParam the
    // screen point, x low and y high 16 bits) and a press (select its row).
    static constexpr UINT kMsgOpenSymbol = 25766;
    static constexpr UINT kMsgSymbolMenu = 25767;
    static constexpr UINT kMsgSelectSymbol = 25768;

    CEffectChartWnd();
    ~CEffectChartWnd() override;

    // The two tabs, again; the current one chosen.
    void SetupTabs();
    // Shows tab 0 or 1 (another number gives 0).
    void SetTab(int tab);
    int GetTab() const { return m_nTab; }
    CQVColorTabCtrl& GetTabStrip() { return m_tabs; }

    // Own copies of the fonts; a null one is left as it was. The chart font
    // also goes to the tab strip.
    void SetFonts(CFont* title, CFont* chart, CFont* third);
    void SetTitleFont(CFont* font);
    void SetChartFont(CFont* font);
    void SetThirdFont(CFont* font);
    void SetColors(COLORREF back, COLORREF colour2, COLORREF text, COLORREF colour4);
    void SetChartColors(const CEffectChartColors& colours);
    const CEffectChartColors& GetChartColors() const { return m_chartColours; }
    COLORREF GetBackColor() const { return m_crBack; }

    void ClearSeries();
    void AddSeries(const CEffectSeries& series);
    // Replaces the first series of the same symbol id (without regard to
    // case), or with `bySymbol` FALSE of the same row id; else appends it.
    void UpdateSeries(const CEffectSeries& series, BOOL bySymbol);
    // Recolours the first series of that symbol id.
    void SetSeriesColor(const CString& symbol, COLORREF colour);
    const std::vector<CEffectSeries>& GetSeries() const { return m_series; }
    // The symbol drawn in the highlight colour.
    void SetSelection(const CString& symbol, COLORREF highlight, COLORREF highlight2);
    const CString& GetSelection() const { return m_strSelected; }
    // Symbols whose id occurs anywhere in this text get no bar.
    void SetExcludedSymbols(const CString& text) { m_strExcluded = text; }
    const CString& GetExcludedSymbols() const { return m_strExcluded; }
    // The X-axis title stays empty; the Y-axis title is `yTitle`.
    void SetAxisTitles(const CString& xTitle, const CString& yTitle);
    const CString& GetYTitle() const;

    // The operations under the names the quote-list pane uses.
    void InitPages() { SetupTabs(); }
    void SetPage(int index) { SetTab(index); }
    int GetPage() const { return m_nTab; }
    void ClearCurves() { ClearSeries(); }
    void AddCurve(const WarrantCurve& curve) { AddSeries(curve); }
    void ReplaceCurve(const WarrantCurve& curve, BOOL bySymbol) { UpdateSeries(curve, bySymbol); }
    void SetCurveColor(const CString& symbol, COLORREF colour) { SetSeriesColor(symbol, colour); }
    const std::vector<WarrantCurve>& GetCurves() const { return m_series; }
    void MarkSymbol(const CString& symbol, COLORREF c1, COLORREF c2) { SetSelection(symbol, c1, c2); }
    const CString& GetMarkedSymbol() const { return m_strSelected; }
    void SetTitles(const CString& text1, const CString& text2) { SetAxisTitles(text1, text2); }
    void SetUnderlyingCodes(const CString& text) { SetExcludedSymbols(text); }
    const CString& GetUnderlyingCodes() const { return m_strExcluded; }
    void SetTextFont(CFont* font) { SetChartFont(font); }
    void SetDigitFont(CFont* font) { SetThirdFont(font); }

    // The whole window into `dc` (background, top line, chart).
    virtual void DrawContents(CDC* dc);
    // For printing: the contents and then the tab strip, at `scale` percent.
    void DrawTo(CDC* dc, int scale);
    // The plot rectangle below the tab strip, given to the chart object.
    void Layout();
    const RECT& GetPlotRect() const { return m_plotRect; }
    // The series of bar k (the k-th series not excluded); -1 when none.
    int BarToSeriesIndex(int bar) const;

    // After a paint: the bars' symbols in bar order (tab 1), the bar name
    // under the mouse (-1 none), the name rectangles, the rectangles the
    // tips cover and the tips' texts, in the order they were added.
    const std::vector<CString>& GetBarSymbols() const { return m_barSymbols; }
    int GetHoveredBar() const { return m_nHoverBar; }
    const std::vector<RECT>& GetBarNameRects() const { return m_nameRects; }
    const std::vector<RECT>& GetTipRects() const { return m_tipRects; }
    const std::vector<CString>& GetTipTexts() const { return m_tipTexts; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnDestroy();
    void OnTabChange();
    void OnIgnoredCommand() {}
    DECLARE_MESSAGE_MAP()

private:
    static void CopyFont(CFont& target, CFont* source);
    CFont* TitleFont();
    CFont* ChartFont();
    // A text of the symbol table (kind 1 the id, 2 the name); empty for a
    // symbol the table does not hold.
    static CString SymbolTableText(int kind, const CString& symbol);
    // The caption a tip starts with: "name(id)" for a known symbol, else
    // the (empty) name the table gives.
    static CString SymbolCaption(const CString& symbol);
    bool IsExcluded(const CString& symbol) const;
    bool IsSelected(const CString& symbol) const;
    void DrawChart(CDC* dc);
    bool PrepareLines(CDC* dc);
    bool PrepareBars(CDC* dc);
    void DrawLayers(CDC* dc);
    void AddPointToolTips(const CString& symbol);
    void AddBarToolTips();
    // The tips of the last paint over their rectangles.
    void ApplyTips();
    void SetHover(int bar);
    void SendBarMessage(UINT msg, LPARAM lParam);

    CQVColorTabCtrl m_tabs;
    RECT m_plotRect{};
    CFont m_titleFont;
    COLORREF m_crColour2 = RGB(255, 255, 255);
    CFont m_chartFont;
    COLORREF m_crText = RGB(255, 255, 255);
    CFont m_thirdFont;
    COLORREF m_crColour4 = RGB(255, 255, 255);
    COLORREF m_crBack = RGB(0, 0, 0);
    CEffectChartColors m_chartColours;
    COLORREF m_crHighlight = RGB(0, 255, 0);
    COLORREF m_crHighlight2 = RGB(0, 0, 255);
    int m_nHoverBar = -1;
    CString m_strSelected;
    CString m_strExcluded;
    std::unique_ptr<CPerformanceChart> m_pChart;
    std::vector<CEffectSeries> m_series;
    std::unique_ptr<CQVToolTip> m_pToolTip;
    int m_nTab = 0;
    bool m_bTracking = false;
    // The values of the bars of the last paint, in bar order.
    std::vector<double> m_barValues;
    std::vector<CString> m_barSymbols;
    std::vector<RECT> m_nameRects;
    std::vector<RECT> m_tipRects;
    std::vector<CString> m_tipTexts;
};
