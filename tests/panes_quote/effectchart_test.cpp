// The relative-performance chart: its tab strip and the axis titles a tab
// change sets, the series the pane adds and replaces, a tip on each point of
// the selected warrant and on each bar, the bar names that follow the mouse
// and the messages a click, a double click and a right click send to the
// pane; excluded symbols get no bar, and command 6118 stops at the chart.
#include "quotepane_fixture.h"

#include "common/symbol/symbolinput.h"
#include "dizi/qvcolortabctrl.h"
#include "panes/quotelist/effectchartwnd.h"
#include "resources/strings.h"
#include "win32/msgmap.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace panetest {
namespace {

constexpr double kNone = -2147483648.0;

CString EffectStr(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The window the chart sits in: it keeps the messages the chart sends it.
class ChartHost : public CWnd {
public:
    std::vector<std::pair<UINT, std::string>> got;
    std::vector<LPARAM> points;
    LRESULT Keep(UINT msg, WPARAM wParam, LPARAM lParam) {
        got.emplace_back(msg, msg == WM_CONTEXTMENU ? std::string() : std::string(reinterpret_cast<const char*>(wParam)));
        points.push_back(lParam);
        return 0;
    }
    LRESULT OnOpen(WPARAM w, LPARAM l) { return Keep(CEffectChartWnd::kMsgOpenSymbol, w, l); }
    LRESULT OnMenu(WPARAM w, LPARAM l) { return Keep(CEffectChartWnd::kMsgSymbolMenu, w, l); }
    LRESULT OnSelect(WPARAM w, LPARAM l) { return Keep(CEffectChartWnd::kMsgSelectSymbol, w, l); }
    LRESULT OnContext(WPARAM w, LPARAM l) { return Keep(WM_CONTEXTMENU, w, l); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ChartHost, CWnd)
    ON_MESSAGE(CEffectChartWnd::kMsgOpenSymbol, OnOpen)
    ON_MESSAGE(CEffectChartWnd::kMsgSymbolMenu, OnMenu)
    ON_MESSAGE(CEffectChartWnd::kMsgSelectSymbol, OnSelect)
    ON_MESSAGE(WM_CONTEXTMENU, OnContext)
END_MESSAGE_MAP()

WarrantCurve Curve(const char* symbol, int index, COLORREF colour, std::vector<std::pair<double, double>> points) {
    WarrantCurve c;
    c.symbol = symbol;
    c.index = index;
    c.colour = colour;
    c.points = std::move(points);
    return c;
}

// 21 points from 90 to 110; the values rise by `slope` from `at100` at 100.
std::vector<std::pair<double, double>> Points(double at100, double slope) {
    std::vector<std::pair<double, double>> p;
    for (int k = 1; k <= 10; ++k) p.emplace_back(100 - k, at100 - k * slope);
    p.emplace_back(100, at100);
    for (int k = 1; k <= 10; ++k) p.emplace_back(100 + k, at100 + k * slope);
    return p;
}

class EffectChart : public QuotePaneFixture {
protected:
    void SetUp() override {
        QuotePaneFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(chartHost.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 400),
                                       CWnd::FromHandle(hostHwnd), 0));
        ASSERT_TRUE(chart.Create(nullptr, "", 0x52000000, CRect(0, 0, 700, 400), &chartHost, CEffectChartWnd::kControlId));
        chart.SetupTabs();
        chart.SetTitles("", EffectStr(40149));
        chart.SetColors(RGB(0, 0, 0), RGB(220, 220, 220), RGB(220, 220, 220), RGB(220, 220, 220));
        WarrantChartColors colours;
        for (COLORREF& c : colours.colours) c = RGB(128, 128, 128);
        chart.SetChartColors(colours);
    }
    void TearDown() override {
        if (chart.GetSafeHwnd()) chart.DestroyWindow();
        if (chartHost.GetSafeHwnd()) chartHost.DestroyWindow();
        QuotePaneFixture::TearDown();
    }
    void Paint() {
        chart.Invalidate(FALSE);
        chart.UpdateWindow();
        win32ui::PumpPendingMessages();
    }
    CPoint Centre(const RECT& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    ChartHost chartHost;
    CEffectChartWnd chart;
};

TEST_F(EffectChart, EachPointOfTheMarkedWarrantHasATip) {
    const std::string a = ids[0], b = ids[1];
    chart.MarkSymbol(a.c_str(), RGB(0, 255, 0), RGB(0, 0, 255));
    Paint();
    EXPECT_TRUE(chart.GetTipRects().empty()) << "without curves only the tab strip";
    chart.MarkSymbol("", RGB(0, 255, 0), RGB(0, 0, 255));
    auto withGap = Points(5, 0.2);
    withGap[3].second = kNone;   // a missing value has no point and no tip
    chart.AddCurve(Curve(a.c_str(), 0, RGB(255, 0, 0), withGap));
    chart.AddCurve(Curve(b.c_str(), 1, RGB(0, 255, 0), Points(3, -0.1)));
    Paint();
    EXPECT_TRUE(chart.GetTipTexts().empty()) << "no marked warrant, no tips";

    chart.MarkSymbol(a.c_str(), RGB(0, 255, 0), RGB(0, 0, 255));
    Paint();
    ASSERT_EQ(chart.GetTipTexts().size(), 20u);
    ASSERT_EQ(chart.GetTipRects().size(), 20u);
    CString first, last;
    first.Format(EffectStr(40147).GetString(), 90.0, 5 - 10 * 0.2);
    last.Format(EffectStr(40147).GetString(), 110.0, 5 + 10 * 0.2);
    const CString caption = GetSymbolCaption(a.c_str(), CString(), TRUE, FALSE);
    EXPECT_EQ(chart.GetTipTexts().front(), caption + " " + first);
    EXPECT_EQ(chart.GetTipTexts().back(), caption + " " + last);
    // Left to right, each 6 pixels square around its point.
    EXPECT_LT(chart.GetTipRects().front().left, chart.GetTipRects().back().left);
    EXPECT_EQ(chart.GetTipRects().front().right - chart.GetTipRects().front().left, 6);

    // The curve page takes no hover and no bar messages; a right click is
    // the pane's context menu.
    const CPoint at = Centre(chart.GetTipRects()[5]);
    win32ui::SimulateMouse(chart.m_hWnd, WM_MOUSEMOVE, at.x, at.y);
    win32ui::SimulateMouse(chart.m_hWnd, WM_LBUTTONDBLCLK, at.x, at.y);
    win32ui::SimulateMouse(chart.m_hWnd, WM_RBUTTONUP, at.x, at.y);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(chart.GetHoveredBar(), -1);
    ASSERT_EQ(chartHost.got.size(), 1u);
    EXPECT_EQ(chartHost.got[0].first, static_cast<UINT>(WM_CONTEXTMENU));
}

TEST_F(EffectChart, BarsLeaveOutTheUnderlyingAndTheirNamesTakeTheMouse) {
    const std::string a = ids[0], b = ids[1], under = ids[2];
    chart.AddCurve(Curve(a.c_str(), 0, RGB(255, 0, 0), Points(4, 0.1)));
    chart.AddCurve(Curve(under.c_str(), 1, RGB(0, 0, 255), Points(7, 0.1)));
    chart.AddCurve(Curve(b.c_str(), 2, RGB(0, 255, 0), {}));
    chart.SetUnderlyingCodes(CString(under.c_str()) + ",");
    chart.SetPage(1);
    Paint();
    ASSERT_EQ(chart.GetBarSymbols(), (std::vector<CString>{a.c_str(), b.c_str()}));
    ASSERT_EQ(chart.GetTipTexts().size(), 2u);
    CString withValue, without;
    withValue.Format(EffectStr(40148).GetString(), GetSymbolCaption(a.c_str(), CString(), TRUE, FALSE).GetString(), 4.0);
    without.Format(EffectStr(40150).GetString(), GetSymbolCaption(b.c_str(), CString(), TRUE, FALSE).GetString());
    EXPECT_EQ(chart.GetTipTexts()[0], withValue);
    EXPECT_EQ(chart.GetTipTexts()[1], without);
    ASSERT_EQ(chart.GetBarNameRects().size(), 2u);

    // Over the second name: hovered; a click selects its row, a double
    // click opens it, a right click asks for its menu at the screen point.
    const CPoint at = Centre(chart.GetBarNameRects()[1]);
    win32ui::SimulateMouse(chart.m_hWnd, WM_MOUSEMOVE, at.x, at.y);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(chart.GetHoveredBar(), 1);
    win32ui::SimulateMouse(chart.m_hWnd, WM_LBUTTONDOWN, at.x, at.y);
    win32ui::SimulateMouse(chart.m_hWnd, WM_LBUTTONUP, at.x, at.y);
    win32ui::SimulateMouse(chart.m_hWnd, WM_LBUTTONDBLCLK, at.x, at.y);
    win32ui::SimulateMouse(chart.m_hWnd, WM_RBUTTONUP, at.x, at.y);
    win32ui::PumpPendingMessages();
    std::vector<UINT> kinds;
    for (const auto& g : chartHost.got) {
        if (g.first != WM_CONTEXTMENU) EXPECT_EQ(g.second, b);
        kinds.push_back(g.first);
    }
    const std::vector<UINT> sent{CEffectChartWnd::kMsgSelectSymbol, CEffectChartWnd::kMsgSelectSymbol,
                                 CEffectChartWnd::kMsgOpenSymbol, CEffectChartWnd::kMsgSymbolMenu};
    // A double click arrives after a first press; both presses select.
    EXPECT_TRUE(kinds == sent || kinds == std::vector<UINT>(sent.begin() + 1, sent.end())) << kinds.size();
    CPoint screen = at;
    chart.ClientToScreen(&screen);
    EXPECT_EQ(static_cast<short>(LOWORD(chartHost.points.back())), screen.x);
    EXPECT_EQ(static_cast<short>(HIWORD(chartHost.points.back())), screen.y);

    // Off the names: nothing hovered, and a right click is the context menu.
    chartHost.got.clear();
    win32ui::SimulateMouse(chart.m_hWnd, WM_MOUSEMOVE, 5, 100);
    win32ui::SimulateMouse(chart.m_hWnd, WM_LBUTTONDBLCLK, 5, 100);
    win32ui::SimulateMouse(chart.m_hWnd, WM_RBUTTONUP, 5, 100);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(chart.GetHoveredBar(), -1);
    ASSERT_EQ(chartHost.got.size(), 1u);
    EXPECT_EQ(chartHost.got[0].first, static_cast<UINT>(WM_CONTEXTMENU));

    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        win32ui::SimulateMouse(chart.m_hWnd, WM_MOUSEMOVE, at.x, at.y);
        Paint();
        win32ui::RenderWindowToPng(chart.m_hWnd, (std::string(dir) + "/warrant_chart_hover.png").c_str());
    }
}

// The chart's strip and the tab the user picks on it.
TEST_F(EffectChart, TheTabStripChoosesTheViewAndSetsTheAxisTitles) {
    CWnd* strip = chart.GetDlgItem(CEffectChartWnd::kTabStripId);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip, &chart.GetTabStrip());
    chart.SetupTabs();
    CQVColorTabCtrl& tabs = chart.GetTabStrip();
    ASSERT_EQ(tabs.GetTabCount(), 2);
    EXPECT_EQ(tabs.GetTabText(0), CString("相對績效"));
    EXPECT_EQ(tabs.GetTabText(1), CString("獲利率"));
    EXPECT_EQ(tabs.GetCurSel(), 0);
    CRect r;
    strip->GetWindowRect(&r);
    chart.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(0, 4, 700, 21));
    EXPECT_EQ(chart.GetPlotRect().top, 26);

    // The pane's own title is replaced at each tab change.
    chart.SetAxisTitles("", "價");
    tabs.SetCurSel(1, TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(chart.GetTab(), 1);
    EXPECT_EQ(chart.GetYTitle(), EffectStr(40149));
    chart.SetAxisTitles("", "價");
    tabs.SetCurSel(0, TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(chart.GetTab(), 0);
    EXPECT_EQ(chart.GetYTitle(), EffectStr(40149));

    // The pane's choice from its settings shows on the strip; other
    // numbers give the first tab.
    chart.SetTab(1);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    chart.SetTab(7);
    EXPECT_EQ(chart.GetTab(), 0);
    EXPECT_EQ(tabs.GetCurSel(), 0);

    // A window shorter than the strip has an empty plot at its bottom.
    chart.MoveWindow(0, 0, 700, 12, TRUE);
    EXPECT_EQ(chart.GetPlotRect().top, 12);
    EXPECT_EQ(chart.GetPlotRect().bottom, 12);
}

TEST_F(EffectChart, SeriesAreReplacedBySymbolOrRowAndBarsSkipTheExcluded) {
    chart.AddSeries(Curve("AB.TW", 0, RGB(1, 0, 0), Points(1, 0.1)));
    chart.AddSeries(Curve("B.TW", 1, RGB(2, 0, 0), Points(2, 0.1)));
    chart.AddSeries(Curve("C.TW", 2, RGB(3, 0, 0), Points(3, 0.1)));
    chart.AddSeries(Curve("D.TW", 3, RGB(4, 0, 0), Points(4, 0.1)));
    chart.AddSeries(Curve("E.TW", 4, RGB(5, 0, 0), Points(5, 0.1)));
    chart.UpdateSeries(Curve("c.tw", -1, RGB(9, 0, 0), Points(30, 0.1)), TRUE);    // by symbol, any case
    chart.UpdateSeries(Curve("X.TW", 3, RGB(8, 0, 0), Points(40, 0.1)), FALSE);    // by row id
    chart.UpdateSeries(Curve("F.TW", -1, RGB(7, 0, 0), {}), TRUE);                 // none: appended
    chart.SetSeriesColor("e.TW", RGB(6, 6, 6));
    chart.SetSeriesColor("Q.TW", RGB(6, 6, 6));
    const auto& s = chart.GetSeries();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[2].symbol, CString("c.tw"));
    EXPECT_EQ(s[2].points[10].second, 30);
    EXPECT_EQ(s[3].symbol, CString("X.TW"));
    EXPECT_EQ(s[5].symbol, CString("F.TW"));
    EXPECT_EQ(s[4].colour, RGB(6, 6, 6));

    // "AB.TW,C.TW" leaves out AB.TW, C.TW and B.TW, a part of that text.
    chart.SetExcludedSymbols("AB.TW,C.TW");
    const int series[] = {3, 4, 5, -1};
    for (int bar = 0; bar < 4; ++bar) EXPECT_EQ(chart.BarToSeriesIndex(bar), series[bar]) << bar;
    chart.SetTab(1);
    Paint();
    EXPECT_EQ(chart.GetBarSymbols(), (std::vector<CString>{"X.TW", "E.TW", "F.TW"}));
    ASSERT_EQ(chart.GetTipTexts().size(), 3u);
    EXPECT_NE(chart.GetTipTexts()[0].Find("40.00"), -1) << "the middle of 21 points";
    // A symbol the table does not hold has an empty caption in its tip.
    CString unknown;
    unknown.Format(EffectStr(40148).GetString(), "", 40.0);
    EXPECT_EQ(chart.GetTipTexts()[0], unknown);

    // A click on the second bar reports the second series not excluded.
    ASSERT_EQ(chart.GetBarNameRects().size(), 3u);
    const CPoint at = Centre(chart.GetBarNameRects()[1]);
    win32ui::SimulateMouse(chart.m_hWnd, WM_MOUSEMOVE, at.x, at.y);
    win32ui::SimulateMouse(chart.m_hWnd, WM_LBUTTONDOWN, at.x, at.y);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(chartHost.got.size(), 1u);
    EXPECT_EQ(chartHost.got[0].first, CEffectChartWnd::kMsgSelectSymbol);
    EXPECT_EQ(chartHost.got[0].second, "E.TW");

    // Every series left out: an empty bar plot, no tips.
    chart.SetExcludedSymbols("AB.TW,C.TW,X.TW,E.TW,F.TW");
    Paint();
    EXPECT_TRUE(chart.GetBarSymbols().empty());
    EXPECT_TRUE(chart.GetTipTexts().empty());
}

TEST_F(EffectChart, Command6118StopsAtTheChart) {
    EXPECT_TRUE(chart.OnCmdMsg(CEffectChartWnd::kCmdIgnored, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(chart.OnCmdMsg(CEffectChartWnd::kCmdIgnored + 1, CN_COMMAND, nullptr, nullptr));
}

TEST(EffectChartClass, IsMadeByItsRunTimeClassAndByName) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CEffectChartWnd)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
    auto* chart = dynamic_cast<CEffectChartWnd*>(made.get());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetTab(), 0);
    EXPECT_TRUE(chart->GetSeries().empty());
    std::unique_ptr<CObject> byName(CRuntimeClass::CreateObject("CEffectChartWnd"));
    EXPECT_NE(dynamic_cast<CEffectChartWnd*>(byName.get()), nullptr);
}

TEST_F(EffectChart, TheSimplifiedEditionsTabsAndTips) {
    struct Edition {
        Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    chart.SetupTabs();
    EXPECT_EQ(chart.GetTabStrip().GetTabText(0), CString("相对绩效"));
    EXPECT_EQ(chart.GetTabStrip().GetTabText(1), CString("获利率"));
    const std::string a = ids[0], b = ids[1];
    chart.SetAxisTitles("", EffectStr(40149));
    chart.AddSeries(Curve(a.c_str(), 0, RGB(255, 200, 0), Points(-2, 0.8)));
    chart.AddSeries(Curve(b.c_str(), 1, RGB(0, 160, 255), Points(3, -0.5)));
    chart.SetSelection(b.c_str(), RGB(0, 255, 0), RGB(255, 0, 0));
    chart.SetTab(1);
    Paint();
    ASSERT_EQ(chart.GetTipTexts().size(), 2u);
    EXPECT_EQ(chart.GetTipTexts()[1], GetSymbolCaption(b.c_str(), CString(), TRUE, FALSE) + ",获利率为3.00%");
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
        win32ui::RenderWindowToPng(chart.m_hWnd, (std::string(dir) + "/warrant_chart_cn_bars.png").c_str());
    chart.SetTab(0);
    Paint();
    ASSERT_EQ(chart.GetTipTexts().size(), 21u);
    EXPECT_EQ(chart.GetTipTexts()[10], GetSymbolCaption(b.c_str(), CString(), TRUE, FALSE) + " 标的价 100.00，获利率 3.00%");
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
        win32ui::RenderWindowToPng(chart.m_hWnd, (std::string(dir) + "/warrant_chart_cn_lines.png").c_str());
}

} // namespace
} // namespace panetest
