// The data inspector: the inspection bar's column layouts, the choice of a
// layout by the frame's size, the relayout test, the frame's place beside
// the chart, the marks it paints and its life under a frame; the inspector
// tool following a K-line chart window and reading the bar's values there.
#include "chart/databar.h"
#include "chart/datawindowtool.h"
#include "chart/taobj.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "chartwnd_fixture.h"
#include "common/paint/colorset.h"
#include "pages/view/frametools.h"
#include "pages/records/panerecord.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every character 7 pixels wide, a "." 2.
int FixedWidth(const CString& s) {
    int w = 0;
    for (int i = 0; i < s.GetLength(); ++i) w += s[i] == '.' ? 2 : 7;
    return w;
}

std::vector<InspectItem> Items(std::initializer_list<const char*> labels, const char* value = "100") {
    std::vector<InspectItem> out;
    for (const char* l : labels) out.push_back(InspectItem{CString(l), CString(value), RGB(255, 255, 255), CString()});
    return out;
}

constexpr SIZE kBigScreen{1920, 1080};

} // namespace

TEST(InspectLayouts, ColumnsRunFromTallToWideWithoutTwoOfTheSameHeight) {
    struct Case {
        int items;
        SIZE screen;
        std::vector<std::pair<int, int>> colsRows;
    };
    const Case cases[] = {
        // 3 columns need 2 rows as 2 columns do: skipped.
        {4, kBigScreen, {{1, 4}, {2, 2}, {4, 1}}},
        {5, kBigScreen, {{1, 5}, {2, 3}, {3, 2}, {5, 1}}},
        // A screen too low for one tall column and too narrow for one row.
        {4, SIZE{120, 50 + 3 * 14 + 7 * 2}, {{2, 2}}},
        {1, kBigScreen, {{1, 1}}},
        {0, kBigScreen, {}},
    };
    for (const Case& c : cases) {
        std::vector<InspectItem> items;
        for (int i = 0; i < c.items; ++i) items.push_back(InspectItem{"AB", "10", 0, ""});
        const auto layouts = CInspectBar::CalcLayouts(items, FixedWidth, 14, 2, 14, c.screen);
        ASSERT_EQ(layouts.size(), c.colsRows.size()) << c.items;
        for (size_t i = 0; i < layouts.size(); ++i) {
            EXPECT_EQ(layouts[i].Cols, c.colsRows[i].first) << c.items << " #" << i;
            EXPECT_EQ(layouts[i].Rows, c.colsRows[i].second) << c.items << " #" << i;
            EXPECT_EQ(layouts[i].ColumnWidths.size(), static_cast<size_t>(layouts[i].Cols));
            EXPECT_EQ(layouts[i].Height, layouts[i].Rows * 14 + (layouts[i].Rows + 4) * 2);
        }
    }
}

TEST(InspectLayouts, ColumnWidthsAreTheWidestTextsOfEachColumn) {
    // Items go down each column: column 0 holds items 0 and 1.
    std::vector<InspectItem> items{{"Open", "1", 0, ""}, {"Hi", "12345", 0, "U"}, {"L", "9", 0, ""}};
    const auto layouts = CInspectBar::CalcLayouts(items, FixedWidth, 14, 2, 10, kBigScreen);
    ASSERT_GE(layouts.size(), 2u);
    const InspectLayout& two = layouts[1];
    ASSERT_EQ(two.Cols, 2);
    EXPECT_EQ(two.ColumnWidths[0], std::make_pair(4 * 7, 6 * 7 + 2));   // "Open"; "12345" with its mark
    EXPECT_EQ(two.ColumnWidths[1], std::make_pair(7, 7 + 2));
    EXPECT_EQ(two.Width, (2 * 2 + 3) * 2 + (28 + 10 + 44) + (7 + 10 + 9));
}

TEST(InspectLayouts, ADragChoosesTheLayoutItsLengthAllows) {
    const auto layouts = CInspectBar::CalcLayouts(Items({"A", "B", "C", "D", "E", "F"}), FixedWidth, 14, 2, 14,
                                                  kBigScreen);
    ASSERT_EQ(layouts.size(), 4u);   // 1x6, 2x3, 3x2, 6x1
    struct Case {
        int length;
        bool byHeight;
        int chosen;
    };
    const int w1 = layouts[1].Width, w2 = layouts[2].Width;
    const Case cases[] = {
        {layouts[0].Width - 5, false, 0},
        {(w1 + w2) / 2, false, 1},             // between the 2- and 3-column widths
        {w2, false, 2},
        {100000, false, 3},
        {layouts[0].Height, true, 0},
        {layouts[1].Height + 1, true, 1},
        {layouts[3].Height - 1, true, 3},      // nothing low enough: the last
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInspectBar::ChooseLayout(layouts, c.length, c.byHeight), c.chosen) << c.length << " " << c.byHeight;
    EXPECT_EQ(CInspectBar::ChooseLayout({}, 100, false), -1);
}

TEST(InspectLayouts, OnlyWiderTextsAskForNewLayouts) {
    const std::vector<InspectItem> now{{"Close", "100", 0, ""}, {"Vol", "2,345", 0, "U"}};
    struct Case {
        InspectItem changed;
        bool relayout;
    };
    const Case cases[] = {
        {{"Close", "99", 0, ""}, false},
        {{"Cl", "100", 0, ""}, false},
        {{"Close", "2,345", 0, "D"}, false},   // as wide as the widest value
        {{"Closing", "100", 0, ""}, true},     // a longer label
        {{"Close", "123,456", 0, ""}, true},   // a wider value
    };
    for (const Case& c : cases) {
        const InspectItem items[2] = {c.changed, now[1]};
        EXPECT_EQ(CInspectBar::NeedsRelayout(now, items, 2, FixedWidth), c.relayout) << c.changed.Label.GetString()
                                                                                      << " " << c.changed.Value.GetString();
    }
}

TEST(InspectPlacement, BesideTheChartFirstThenAroundItThenInsideItsCorners) {
    const RECT screen{0, 0, 1600, 1000};
    struct Case {
        const char* name;
        RECT chart;
        SIZE frame;
        int pointX;
        POINT at;
    };
    const Case cases[] = {
        // A tall frame of a chart at the screen's left edge: its right side.
        {"left edge, tall", {0, 100, 600, 700}, {150, 400}, 300, {600, 100}},
        // Room on the left: the chart's left side first.
        {"room left, tall", {400, 100, 900, 700}, {150, 400}, 600, {250, 100}},
        // A wide frame: above the chart first.
        {"wide", {100, 300, 900, 800}, {400, 150}, 500, {100, 150}},
        // A chart filling the screen: inside its corners, off the cursor.
        {"full, cursor left", {0, 0, 1600, 1000}, {200, 400}, 100, {1400, 0}},
        {"full, cursor right", {0, 0, 1600, 1000}, {200, 400}, 1500, {0, 0}},
    };
    for (const Case& c : cases) {
        const CPoint at = CInspectBar::CalcPlacement(c.chart, screen, screen, RECT{3000, 3000, 3100, 3100}, c.frame,
                                                     c.pointX);
        EXPECT_EQ(at.x, c.at.x) << c.name;
        EXPECT_EQ(at.y, c.at.y) << c.name;
    }
}

// ---- the bar under a frame ----

namespace {

// A chart that paints in a scheme of its own.
class SchemeChart : public CToolPaneBase {
public:
    CColorSet* colors = nullptr;
    CColorSet* GetToolColorSet() override { return colors; }
};

class InspectBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
        ASSERT_TRUE(scheme.SelectPreset(0));
        chart.colors = &scheme;
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700)));
        chart.CreateEx(0, AFX_WND, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 600, 500), frame, 101);
        CFontSet fonts;
        fonts.SetSize(15);
        ASSERT_TRUE(bar.Create(frame, 44300, 59425, fonts));
    }
    void TearDown() override {
        if (bar.GetSafeHwnd()) bar.DestroyWindow();
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    }
    void Show(const std::vector<InspectItem>& items, int ownerKey = 8) {
        bar.ShowInspect(&chart, ToolPoint{}, ownerKey, 0, static_cast<int>(items.size()), items.data(), TRUE, TRUE);
    }

    CFrameWnd* frame = nullptr;
    CColorSet scheme;
    SchemeChart chart;
    CInspectBar bar;
};

} // namespace

TEST_F(InspectBarTest, FloatsHiddenInItsOwnFrameUntilTheFirstInspection) {
    ASSERT_NE(bar.GetDockFrame(), nullptr);
    EXPECT_TRUE(bar.GetDockFrame()->IsKindOf(RUNTIME_CLASS(CInspectFrame)));
    EXPECT_FALSE(bar.GetDockFrame()->IsWindowVisible());
    EXPECT_EQ(bar.GetCount(), 0);

    Show(Items({"日期", "開盤", "最高", "最低"}), 8 + 1);
    EXPECT_TRUE(bar.GetDockFrame()->IsWindowVisible());
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetOwnerChart(), &chart);
    ASSERT_EQ(bar.GetLayouts().size(), 3u);
    EXPECT_EQ(bar.GetCurLayout(), 0);
    EXPECT_EQ(bar.GetBarSize().cx, bar.GetLayouts()[0].Width);
    // The frame stays off the chart.
    CRect f, c;
    bar.GetDockFrame()->GetWindowRect(&f);
    chart.GetWindowRect(&c);
    CRect both;
    EXPECT_FALSE(both.IntersectRect(&f, &c)) << f.left << "," << f.top;
}

TEST_F(InspectBarTest, HidingForgetsTheItemsSoTheNextShowLaysOutAgain) {
    const auto items = Items({"A", "B"});
    Show(items, 9);
    ASSERT_EQ(bar.GetCount(), 2);
    // The same shape copies the texts only.
    auto changed = items;
    changed[0].Value = "99";
    Show(changed, 9);
    EXPECT_EQ(bar.GetItems()[0].Value, CString("99"));

    frame->ShowControlBar(&bar, FALSE, FALSE);
    EXPECT_EQ(bar.GetCount(), 0);
    EXPECT_EQ(bar.GetOwnerKey(), CInspectBar::kHiddenOwnerKey);
    EXPECT_EQ(bar.GetOwnerChart(), nullptr);

    Show(items, 9);
    EXPECT_EQ(bar.GetCount(), 2);
    EXPECT_FALSE(bar.GetLayouts().empty());
    EXPECT_TRUE(bar.GetDockFrame()->IsWindowVisible());
}

TEST_F(InspectBarTest, DraggingACornerSnapsToALayout) {
    Show(Items({"A", "B", "C", "D", "E", "F"}), 9);
    const auto layouts = bar.GetLayouts();
    ASSERT_GE(layouts.size(), 3u);
    // A width between the 2- and 3-column layouts: the 2-column one.
    const CSize two = bar.CalcDynamicLayout((layouts[1].Width + layouts[2].Width) / 2, LM_HORZ | LM_COMMIT);
    EXPECT_EQ(bar.GetCurLayout(), 1);
    EXPECT_EQ(two, CSize(layouts[1].Width, layouts[1].Height));
    // A height: the fewest columns that are low enough.
    const CSize low = bar.CalcDynamicLayout(layouts[2].Height, LM_HORZ | LM_LENGTHY | LM_COMMIT);
    EXPECT_EQ(bar.GetCurLayout(), 2);
    EXPECT_EQ(low, CSize(layouts[2].Width, layouts[2].Height));
    // The frame's own question takes the size in use.
    EXPECT_EQ(bar.CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), low);
}

TEST_F(InspectBarTest, AnotherChartHidesTheBarButItsOwnerDoesNot) {
    Show(Items({"A"}), 9);
    ASSERT_TRUE(bar.GetDockFrame()->IsWindowVisible());
    bar.SendMessage(CInspectBar::kHideUnlessOwnerMsg, 0, reinterpret_cast<LPARAM>(&chart));
    EXPECT_TRUE(bar.GetDockFrame()->IsWindowVisible());
    bar.SendMessage(CInspectBar::kHideUnlessOwnerMsg, 0, reinterpret_cast<LPARAM>(frame));
    EXPECT_FALSE(bar.GetDockFrame()->IsWindowVisible());
    EXPECT_EQ(bar.GetCount(), 0);
}

TEST_F(InspectBarTest, MarksPaintAnEqualSignInTheFlatColourAndNothingForOthers) {
    const COLORREF flat = scheme.GetColor(21), back = scheme.GetColor(20);
    struct Case {
        const char* mark;
        bool flatInk;
    };
    for (const Case c : {Case{"N", true}, Case{"X", false}, Case{"", false}}) {
        // No label and no value: inside the sunken edge only the mark can ink.
        std::vector<InspectItem> items{{"", "", RGB(1, 2, 3), c.mark}};
        Show(items, 20);
        const CSize size = bar.GetBarSize();
        CMemDC mem;
        CDC* dc = mem.GetDC(size.cx, size.cy);
        ASSERT_NE(dc, nullptr);
        dc->FillSolidRect(0, 0, size.cx, size.cy, back);
        bar.DoPaint(dc);
        bool flatInk = false;
        for (int x = 5; x < size.cx - 5 && !flatInk; ++x)
            for (int y = 5; y < size.cy - 5 && !flatInk; ++y) flatInk = dc->GetPixel(x, y) == flat;
        EXPECT_EQ(flatInk, c.flatInk) << c.mark;
        frame->ShowControlBar(&bar, FALSE, FALSE);
    }
}

namespace {

// A main frame with drawing tools that counts its requests to hide the
// tool option bar.
class ToolsFrame : public CFrameWnd, public IFrameTools {
public:
    CToolMgr* tools = nullptr;
    CControlBar* bar = nullptr;
    int hides = 0;
    BOOL hideFlag = FALSE;
    CToolMgr* GetToolMgr() const override { return tools; }
    CControlBar* GetToolOptionBar() const override { return bar; }
    void HideToolOptionBar(BOOL flag) override {
        ++hides;
        hideFlag = flag;
        if (bar && bar->IsWindowVisible()) ShowControlBar(bar, FALSE, FALSE);
    }
    CControlBar* GetWebBar() const override { return nullptr; }
    int GetPaneToolbarIconId(UINT) override { return -1; }
    BOOL UpdatePaneToolbarSplitButton(UINT, UINT) override { return FALSE; }
};

} // namespace

// Closing the bar's frame puts the inspector away through the main frame,
// which hides the bar and tells the pane; the frame stays for the next use.
TEST(InspectFrame, ClosingPutsTheInspectorAwayThroughTheMainFrame) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    CColorSet scheme;
    ASSERT_TRUE(scheme.SelectPreset(0));
    CToolMgr tools;
    ASSERT_TRUE(tools.Create(nullptr));
    tools.SetCurrentTool(CToolMgr::kInspector);
    auto* frame = new ToolsFrame;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700)));
    SchemeChart chart;
    chart.colors = &scheme;
    chart.CreateEx(0, AFX_WND, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 600, 500), frame, 101);
    CInspectBar bar;
    CFontSet fonts;
    fonts.SetSize(15);
    ASSERT_TRUE(bar.Create(frame, 44300, 59425, fonts));
    frame->tools = &tools;
    frame->bar = &bar;
    const auto items = Items({"A", "B"});
    bar.ShowInspect(&chart, ToolPoint{}, 9, 0, 2, items.data(), TRUE, TRUE);
    CMiniDockFrameWnd* dock = bar.GetDockFrame();
    ASSERT_TRUE(dock && dock->IsWindowVisible());

    dock->SendMessage(WM_CLOSE);
    EXPECT_EQ(frame->hides, 1);
    EXPECT_TRUE(frame->hideFlag);
    EXPECT_EQ(tools.GetCurrentToolID(), 0);
    EXPECT_FALSE(dock->IsWindowVisible());
    EXPECT_EQ(bar.GetCount(), 0);
    EXPECT_TRUE(::IsWindow(dock->GetSafeHwnd())) << "the frame is kept";
    bar.DestroyWindow();
    frame->DestroyWindow();
}

// Switching from the inspector to another tool hides its bar, every time it
// comes back and goes again; cancelled on a window while it is current, the
// inspector has the main frame hide the bar.
TEST(InspectFrame, PuttingTheInspectorAwayHidesItsBarEachTime) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    CColorSet scheme;
    ASSERT_TRUE(scheme.SelectPreset(0));
    auto* frame = new ToolsFrame;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700)));
    CToolMgr tools;
    ASSERT_TRUE(tools.Create(frame));
    SchemeChart chart;
    chart.colors = &scheme;
    chart.CreateEx(0, AFX_WND, "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 600, 500), frame, 101);
    CInspectBar bar;
    CFontSet fonts;
    fonts.SetSize(15);
    ASSERT_TRUE(bar.Create(frame, 44300, 59425, fonts));
    frame->tools = &tools;
    frame->bar = &bar;
    auto* inspector = dynamic_cast<CInspectorTool*>(tools.GetTool(CToolMgr::kInspector).get());
    ASSERT_NE(inspector, nullptr);
    const auto items = Items({"A", "B"});
    ToolDrawObject at;
    at.key = "2";
    for (int round = 0; round < 2; ++round) {
        tools.SetCurrentTool(CToolMgr::kInspector);
        bar.ShowInspect(&chart, ToolPoint{}, 9, 0, 2, items.data(), TRUE, TRUE);
        inspector->BeginEdit(&chart, &at);
        ASSERT_TRUE(bar.GetDockFrame()->IsWindowVisible()) << round;
        tools.SetCurrentTool(CToolMgr::kTrend);
        EXPECT_FALSE(bar.GetDockFrame()->IsWindowVisible()) << round;
        EXPECT_EQ(inspector->GetInspectPane(), nullptr) << round;
    }
    tools.SetCurrentTool(CToolMgr::kInspector);
    const int hides = frame->hides;
    tools.CancelTool(&chart);
    EXPECT_EQ(frame->hides, hides + 1);
    bar.DestroyWindow();
    chart.DestroyWindow();
    frame->DestroyWindow();
}

// ---- the inspector on a chart window ----

namespace {

class ChartInspector : public ChartWindow {
protected:
    void SetUp() override {
        ChartWindow::SetUp();
        ASSERT_TRUE(tools.Create(nullptr));
        pane.record = &record;
        pane.tools = &tools;
        OpenMarket(12 * 3600);
        CreateChart(700, 420, 8);
        tools.SetCurrentTool(CToolMgr::kInspector);
        tools.SetPaneAttached(chart, TRUE);
        Paint();
    }
    void TearDown() override {
        if (chart && chart->GetSafeHwnd()) tools.CancelTool(chart);
        ChartWindow::TearDown();
    }
    CInspectorTool& Tool() { return *std::dynamic_pointer_cast<CInspectorTool>(tools.GetTool(CToolMgr::kInspector)); }
    POINT InMain(double fx) const {
        const RECT a = chart->GetAreaRect(0);
        const int right = a.right - CTAObj::kScaleWidth;
        return POINT{a.left + static_cast<int>((right - a.left) * fx), (a.top + a.bottom) / 2};
    }

    CPaneRecord record;
    CToolMgr tools;
};

} // namespace

TEST_F(ChartInspector, APressInspectsTheBarUnderTheCursorAndTheChartGivesItsLines) {
    ASSERT_NE(tools.GetTool(CToolMgr::kInspector), nullptr);
    EXPECT_EQ(tools.GetCurrentToolID(), CToolMgr::kInspector);
    const POINT p = InMain(0.5);
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    CInspectorTool& tool = Tool();
    ASSERT_TRUE(tool.HasInspected());
    EXPECT_EQ(tool.GetInspectPane(), chart);
    EXPECT_EQ(tool.GetInspectedArea(), 0);
    EXPECT_TRUE(chart->IsToolTracking());
    const ToolPoint first = tool.GetInspected();
    EXPECT_GT(first.tradeDate, 0);

    // The chart's lines of that bar: the date first, then the prices.
    std::vector<InspectItem> items(CInspectorTool::kMaxItems);
    const int n = chart->InspectAt(0, first, items.data(), CInspectorTool::kMaxItems);
    ASSERT_GE(n, 8);
    CString date;
    date.Format("%02d/%02d/%02d", first.tradeDate / 10000, first.tradeDate / 100 % 100, first.tradeDate % 100);
    EXPECT_EQ(items[0].Value, date);
    // The open, high, low and close follow the symbol's row, without a sign.
    for (int i = 2; i < 6; ++i) EXPECT_NE(items[i].Value.Left(1), CString("+")) << i;
    EXPECT_EQ(chart->InspectAt(0, first, items.data(), 3), 3);

    // Dragging right follows a later bar; the release ends the tracking.
    const POINT q = InMain(0.8);
    chart->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(q.x, q.y));
    EXPECT_GT(tool.GetInspected().barIndex, first.barIndex);
    chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(q.x, q.y));
    EXPECT_FALSE(chart->IsToolTracking());

    // Putting the tool away forgets the pane.
    tools.CancelTool(chart);
    EXPECT_FALSE(tool.HasInspected());
    EXPECT_EQ(tool.GetInspectPane(), nullptr);
}

TEST_F(ChartInspector, APlainMoveInspectsNothingWithoutShiftOrACrossLine) {
    const POINT p = InMain(0.5);
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_FALSE(Tool().HasInspected());
    // Outside every area a press inspects nothing either.
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_FALSE(Tool().HasInspected());
}

// While the press is held the inspected area follows the cursor's height
// alone: dragged over the title line above the charts, the inspector keeps
// reading the main chart's bar under the cursor.
TEST_F(ChartInspector, ADragOffTheChartsKeepsInspectingByHeight) {
    CInspectorTool& tool = Tool();
    const POINT p = InMain(0.5), q = InMain(0.8);
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ASSERT_TRUE(chart->IsToolTracking());
    const ToolPoint first = tool.GetInspected();
    const RECT main = chart->GetAreaRect(0);
    ASSERT_GT(main.top, 1);
    ChartAreaInfo info;
    POINT above{q.x, main.top - 1};
    ASSERT_LT(chart->HitTestArea(&above, &info, FALSE), 0) << "the title line lies in no area";
    chart->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(above.x, above.y));
    EXPECT_EQ(tool.GetInspectedArea(), 0);
    EXPECT_GT(tool.GetInspected().barIndex, first.barIndex);
    chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(above.x, above.y));
    EXPECT_FALSE(chart->IsToolTracking());
}

// The inspector's cross-hair is drawn reversibly: on the chart's background
// it shows in the cross-hair colour (281), and drawn once more at the same
// place, when the tool is put away, it leaves the chart as it was.
TEST_F(ChartInspector, TheCrossHairShowsOnTheBackgroundAndGoesWithoutATrace) {
    pane.ShowWindow(SW_SHOW);
    chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    win32ui::PumpPendingMessages();
    CInspectorTool& tool = Tool();
    const POINT p = InMain(0.5);
    const RECT main = chart->GetAreaRect(0);
    auto inspect = [&]() {
        tools.SetPaneAttached(chart, TRUE);
        chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        win32ui::PumpPendingMessages();
    };
    auto column = [&](int x) {
        std::vector<COLORREF> px;
        HDC dc = ::GetDC(chart->GetSafeHwnd());
        for (int y = main.top; y < main.bottom; ++y) px.push_back(::GetPixel(dc, x, y));
        ::ReleaseDC(chart->GetSafeHwnd(), dc);
        return px;
    };
    inspect();
    ASSERT_TRUE(tool.HasInspected());
    const int x = tool.GetMarker().x;
    tools.CancelTool(chart);
    win32ui::PumpPendingMessages();
    const std::vector<COLORREF> before = column(x);

    inspect();
    ASSERT_EQ(tool.GetMarker().x, x);
    const std::vector<COLORREF> marked = column(x);
    // (Where the two lines cross, each pass inverts the pixel twice.)
    const int crossing = tool.GetMarker().y - main.top;
    int onBackground = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] != Color(20) || static_cast<int>(i) == crossing) continue;
        ++onBackground;
        EXPECT_EQ(marked[i], Color(281)) << "row " << main.top + static_cast<int>(i);
    }
    EXPECT_GT(onBackground, 10);
    tools.CancelTool(chart);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(column(x), before);
}

TEST_F(ChartInspector, TheChartsCursorLineFeedsTheInspectedBar) {
    CInspectorTool& tool = Tool();
    const POINT p = InMain(0.5), q = InMain(0.8);
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    const ToolPoint first = tool.GetInspected();
    ASSERT_GT(first.tradeDate, 0);
    // A pressed inspection shows the value caption of its bar.
    EXPECT_FALSE(chart->GetValueCaptionText().IsEmpty());
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(q.x, q.y));
    chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(q.x, q.y));
    ASSERT_GT(tool.GetInspected().barIndex, first.barIndex);

    // Another window than the tool pane feeds nothing.
    CToolPaneBase other;
    tool.UpdateValue(&other, TRUE, first.value, first.tradeDate, first.timeKey);
    EXPECT_FALSE(tool.IsUpdating());

    // The feed of the first bar: the cross-hair waits for the end of the
    // update, then stands on that bar's column and the bar is inspected.
    tool.UpdateValue(chart, TRUE, first.value, first.tradeDate, first.timeKey);
    EXPECT_TRUE(tool.IsUpdating());
    EXPECT_EQ(tool.GetInspected().tradeDate, first.tradeDate);
    EXPECT_TRUE(tool.EndUpdate(chart, TRUE));
    EXPECT_FALSE(tool.IsUpdating());
    ToolPoint at = first;
    POINT column{};
    ASSERT_TRUE(chart->ToolPointToPoint(0, &at, &column));
    EXPECT_EQ(tool.GetMarker().x, column.x);
    ToolAnchor anchor{};
    ASSERT_TRUE(tool.GetAnchor(chart, &anchor));
    EXPECT_EQ(anchor.date, first.tradeDate);
    EXPECT_EQ(anchor.barIndex, first.barIndex);
    EXPECT_FALSE(tool.GetAnchor(&other, &anchor));

    // A passive feed keeps the bar's point; ending it without the flag
    // inspects the bar there again.
    tool.UpdateValue(chart, FALSE, 0, 0, 0);
    EXPECT_TRUE(tool.EndUpdate(chart, FALSE));
    EXPECT_TRUE(tool.HasInspected());
    EXPECT_EQ(tool.GetInspected().tradeDate, first.tradeDate);

    // A stored figure's first anchor becomes the inspected bar.
    ToolDrawObject figure;
    figure.kind = 3;
    figure.key = "2";
    figure.frequency = 8;
    figure.anchors.resize(2);
    const ToolPoint later = tool.GetInspected();
    figure.Anchor(0) = ToolAnchor{later.tradeDate, later.timeKey, 123.0, later.barIndex};
    tool.CloseInspect();
    EXPECT_FALSE(tool.HasInspected());
    tool.BeginEdit(chart, &figure);
    EXPECT_TRUE(tool.HasInspected());
    EXPECT_EQ(tool.GetInspectPane(), chart);
    EXPECT_EQ(tool.GetInspectedArea(), 0);
    EXPECT_EQ(tool.GetInspected().tradeDate, later.tradeDate);
    EXPECT_DOUBLE_EQ(tool.GetInspected().value, 123.0);
}

// With SORVIK_PICS_DIR set: the chart with the inspector's cross-hair and the
// inspection bar showing that bar's lines.
TEST_F(ChartInspector, Pictures) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;
    if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700)));
    CInspectBar bar;
    CFontSet fonts;
    fonts.SetSize(15);
    ASSERT_TRUE(bar.Create(frame, 44300, 59425, fonts));
    const POINT p = InMain(0.6);
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    const ToolPoint at = Tool().GetInspected();
    std::vector<InspectItem> items(CInspectorTool::kMaxItems);
    const int n = chart->InspectAt(0, at, items.data(), CInspectorTool::kMaxItems);
    ASSERT_GT(n, 0);
    bar.ShowInspect(chart, at, 8, 0, n, items.data(), TRUE, TRUE);
    const std::string base(dir);
    EXPECT_TRUE(win32ui::RenderWindowToPng(bar.GetDockFrame()->GetSafeHwnd(), (base + "/inspect_bar.png").c_str()));
    EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (base + "/inspect_chart.png").c_str()));
    bar.DestroyWindow();
    frame->DestroyWindow();
}
