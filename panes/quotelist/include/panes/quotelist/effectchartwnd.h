#pragma once
// The warrant chart under the grids of a warrant analysis: one curve per
// visible warrant, its computed value as the base symbol's price moves from
// 10 % below to 10 % above the chosen base price. Two pages, chosen on a tab
// strip at the top: page 0 draws the curves over the base price, page 1 one
// bar per warrant with its value at the chosen base price (the middle point
// of its curve). The marked symbol (the pane's selected row) is drawn
// thicker, with its points marked, and its points carry tips; on page 1 each
// bar carries a tip, and the bar name under the mouse is underlined: a click
// on it selects the warrant's row, a double click opens its page and a right
// click its symbol menu.
#include "win32/afxwin.h"

#include <memory>
#include <vector>

class CPerformanceChart;
class CQVToolTip;

// One warrant's curve: index from the first visible row (-1 when not placed),
// the warrant's symbol id, its colour (-1 when none) and the points
// (x = base price, y = computed value).
struct WarrantCurve {
    int index = -1;
    CString symbol;
    COLORREF colour = static_cast<COLORREF>(-1);
    std::vector<std::pair<double, double>> points;

    enum class Order { XAscending, XDescending, YAscending, YDescending };
    // Sorts the points by x or y; equal values keep no particular order.
    void SortPoints(Order order);
};

// The chart's colours, in the order the pane fills them: border, plot
// background, grid, axis labels, titles, bars of the value page.
struct WarrantChartColors {
    COLORREF colours[6] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
};

class CEffectChartWnd : public CWnd {
    DECLARE_DYNAMIC(CEffectChartWnd)
public:
    static constexpr UINT kControlId = 8072;
    // Sent to the parent with the bar's symbol id text as wParam: a double
    // click (open its page), a right click (its symbol menu; lParam the
    // screen point, x low and y high 16 bits) and a click (select its row).
    static constexpr UINT kMsgOpenSymbol = 0x64a6;
    static constexpr UINT kMsgSymbolMenu = 0x64a7;
    static constexpr UINT kMsgSelectSymbol = 0x64a8;

    CEffectChartWnd();
    ~CEffectChartWnd() override;

    // Builds the two pages (their tab texts) again.
    void InitPages();
    void SetPage(int index);
    int GetPage() const { return m_nPage; }
    int GetPageCount() const { return static_cast<int>(m_pageNames.size()); }
    const CString& GetPageName(int index) const { return m_pageNames[static_cast<size_t>(index)]; }
    void SetColors(COLORREF back, COLORREF text1, COLORREF text2, COLORREF text3);
    void SetChartColors(const WarrantChartColors& colours);
    const WarrantChartColors& GetChartColors() const { return m_chartColours; }
    COLORREF GetBackColor() const { return m_crBack; }

    void ClearCurves();
    void AddCurve(const WarrantCurve& curve);
    // Replaces the curve of the same symbol id (without regard to case), or
    // with `bySymbol` FALSE of the same index; else adds it.
    void ReplaceCurve(const WarrantCurve& curve, BOOL bySymbol);
    void SetCurveColor(const CString& symbol, COLORREF colour);
    const std::vector<WarrantCurve>& GetCurves() const { return m_curves; }
    // The symbol drawn thicker with marked points.
    void MarkSymbol(const CString& symbol, COLORREF colour1, COLORREF colour2);
    const CString& GetMarkedSymbol() const { return m_strMarked; }
    // The first title is kept empty; the second is the y axis caption.
    void SetTitles(const CString& text1, const CString& text2);
    const CString& GetYTitle() const { return m_strYTitle; }
    // Symbols named anywhere in this text get no bar on page 1.
    void SetUnderlyingCodes(const CString& text) { m_strUnderlyingCodes = text; }
    const CString& GetUnderlyingCodes() const { return m_strUnderlyingCodes; }

    void SetTitleFont(CFont* font);
    void SetTextFont(CFont* font);
    void SetDigitFont(CFont* font);
    void SetFonts(CFont* title, CFont* text, CFont* digit);

    // The tab strip's height and each tab's rectangle (client coordinates).
    int GetTabHeight();
    CRect GetTabRect(int index);
    // Paints the whole window into `dc` (also for printing and pictures).
    void PaintChart(CDC* dc, const CRect& client);

    // After a paint: the bars' symbols in bar order (page 1), the bar name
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
    DECLARE_MESSAGE_MAP()

private:
    static void CopyFont(CFont& target, CFont* source);
    CFont* TextFont();
    CFont* DigitFont();
    // The caption a tip starts with: the symbol's name, else its code.
    static CString SymbolCaption(const CString& symbol);
    bool IsExcluded(const CString& symbol) const;
    // The tips of the last paint over their rectangles.
    void ApplyTips();
    void SetHover(int bar);

    std::unique_ptr<CPerformanceChart> m_pChart;
    std::vector<CString> m_pageNames;
    int m_nPage = 0;
    std::vector<WarrantCurve> m_curves;
    CString m_strMarked;
    COLORREF m_crMark1 = RGB(0, 255, 0);
    COLORREF m_crMark2 = RGB(255, 0, 0);
    CString m_strYTitle;
    CString m_strUnderlyingCodes;
    COLORREF m_crBack = RGB(0, 0, 0);
    COLORREF m_crText[3] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
    WarrantChartColors m_chartColours;
    CFont m_titleFont;
    CFont m_textFont;
    CFont m_digitFont;
    std::unique_ptr<CQVToolTip> m_pToolTip;
    int m_nHoverBar = -1;
    bool m_bTracking = false;
    std::vector<CString> m_barSymbols;
    std::vector<RECT> m_nameRects;
    std::vector<RECT> m_tipRects;
    std::vector<CString> m_tipTexts;
};
