// The inspect panel on its own: the header, area and footer rectangles from
// the chart's areas, which rows land where, the fit rule, and the splitter's
// clamps of the K-line pane.
#include "common/paint/fontmgr.h"
#include "panes/kchart/inspwnd.h"
#include "panes/kchart/kchartpanewnd.h"
#include "pane_test_env.h"
#include "win32/wnddc.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class InspectPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scheme.ok());
        if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        host.CreateEx(0, AfxRegisterWndClass(0), "inspect panel test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CRect(0, 0, 400, 600), nullptr, 0);
        ASSERT_TRUE(panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 500), &host, 9096));
    }
    void TearDown() override {
        if (panel.GetSafeHwnd()) panel.DestroyWindow();
        if (host.GetSafeHwnd()) host.DestroyWindow();
    }

    static InspectItem Item(const char* label, const char* value = "", const char* mark = "") {
        return InspectItem{label, value, RGB(255, 255, 255), mark};
    }
    static InspectGroup Group(int id, std::vector<InspectItem> items) { return InspectGroup{id, std::move(items)}; }

    // Draws into a memory DC; the texts drawn.
    std::vector<CInspectWnd::DrawnText> Paint() {
        CClientDC screen(&panel);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 160, 500);
        CBitmap* old = dc.SelectObject(&bitmap);
        panel.Draw(&dc);
        dc.SelectObject(old);
        return panel.GetDrawnTexts();
    }
    static const CInspectWnd::DrawnText* Find(const std::vector<CInspectWnd::DrawnText>& drawn, const char* text) {
        for (const auto& d : drawn)
            if (d.text == text) return &d;
        return nullptr;
    }
    static bool Inside(const RECT& inner, const RECT& outer) {
        return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
               inner.bottom <= outer.bottom;
    }

    sorvik::test::TestColorScheme scheme;
    CWnd host;
    CInspectWnd panel;
    // Three chart areas as a chart lays them out.
    const std::vector<RECT> areas{{0, 30, 500, 250}, {0, 252, 500, 370}, {0, 372, 500, 440}};
};

TEST_F(InspectPanel, RectanglesFollowTheAreas) {
    panel.SetAreas(areas);
    EXPECT_TRUE(SameRect(panel.GetHeaderRect(), RECT{0, 0, 160, 28}));
    ASSERT_EQ(panel.GetAreaRects().size(), 3u);
    EXPECT_TRUE(SameRect(panel.GetAreaRects()[0], RECT{0, 30, 160, 250})) << "the panel's own width";
    EXPECT_TRUE(SameRect(panel.GetAreaRects()[2], RECT{0, 372, 160, 440}));
    EXPECT_TRUE(SameRect(panel.GetFooterRect(), RECT{0, 442, 160, 500}));
    // No areas change nothing.
    panel.SetAreas({});
    EXPECT_EQ(panel.GetAreaRects().size(), 3u);
}

TEST_F(InspectPanel, RowsLandInTheirAreas) {
    panel.SetAreas(areas);
    const RECT first = panel.GetAreaRects()[0];
    const RECT second = panel.GetAreaRects()[1];
    const RECT footer = panel.GetFooterRect();

    // Group 0 with three items: the header, items 1 and 2 at the bottom of
    // the first area (2 lowest); the footer stays empty.
    panel.SetGroups({Group(0, {Item("2330"), Item("Chg", "+5"), Item("Pct", "0.8%")}), Group(1, {Item("Close", "640")})});
    auto drawn = Paint();
    const auto* header = Find(drawn, "2330");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(Inside(header->rect, panel.GetHeaderRect()));
    const auto* chg = Find(drawn, "Chg");
    const auto* pct = Find(drawn, "Pct");
    ASSERT_TRUE(chg && pct);
    EXPECT_TRUE(Inside(pct->rect, first));
    EXPECT_GT(pct->rect.top, chg->rect.top) << "the last item lowest";
    EXPECT_EQ(pct->rect.bottom, first.bottom - 2);
    const auto* close = Find(drawn, "640");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->rect.top, first.top + 2) << "group 1 from the top of the first area";
    EXPECT_EQ(close->rect.right, first.right - 4) << "values right-aligned, 2 pixels inside the area's inner edge";
    for (const auto& d : drawn) EXPECT_FALSE(Inside(d.rect, footer)) << d.text.GetString();

    // Seven items: 1-4 in the first area, 5 and 6 in the footer.
    panel.SetGroups({Group(0, {Item("H"), Item("a1"), Item("a2"), Item("a3"), Item("a4"), Item("f5"), Item("f6")})});
    drawn = Paint();
    for (const char* t : {"a1", "a2", "a3", "a4"}) {
        ASSERT_NE(Find(drawn, t), nullptr) << t;
        EXPECT_TRUE(Inside(Find(drawn, t)->rect, first)) << t;
    }
    for (const char* t : {"f5", "f6"}) {
        ASSERT_NE(Find(drawn, t), nullptr) << t;
        EXPECT_TRUE(Inside(Find(drawn, t)->rect, footer)) << t;
    }

    // A sub chart's group goes to the second area, under its title; without
    // the main values it takes the first area.
    panel.SetGroups({Group(0, {Item("H")}), Group(1, {Item("O", "1")}), Group(2, {Item("MACD"), Item("DIF", "5.8", "U")})});
    drawn = Paint();
    ASSERT_NE(Find(drawn, "MACD"), nullptr);
    EXPECT_TRUE(Inside(Find(drawn, "MACD")->rect, second));
    EXPECT_TRUE(Inside(Find(drawn, "5.8")->rect, second));
    panel.SetShowMainValues(false);
    drawn = Paint();
    EXPECT_TRUE(Inside(Find(drawn, "MACD")->rect, first));
    EXPECT_EQ(Find(drawn, "O"), nullptr) << "group 1 belongs to the main chart";
    panel.SetShowMainValues(true);
}

// A sub chart's title stands on its own label rectangle in the title
// colour; the first area's rule lies at the bottom of what the bar's
// values leave, with no value below it too.
TEST_F(InspectPanel, TheTitleStandsOnItsLabelAndTheRuleIsAlwaysDrawn) {
    panel.SetAreas(areas);
    panel.SetGroups({Group(0, {Item("H")}), Group(1, {Item("O", "1")}), Group(2, {Item("KD"), Item("K", "3")})});
    CClientDC screen(&panel);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 160, 500);
    CBitmap* old = dc.SelectObject(&bitmap);
    panel.Draw(&dc);
    const COLORREF band = scheme.get()->GetColor(299);
    const COLORREF back = scheme.get()->GetColor(20);
    const RECT second = panel.GetAreaRects()[1];
    const auto drawn = panel.GetDrawnTexts();
    const auto* title = Find(drawn, "KD");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(dc.GetPixel(title->rect.left, title->rect.top), band) << "the label's rectangle";
    EXPECT_EQ(dc.GetPixel(second.right - 10, title->rect.top + 1), back) << "not the whole row";
    const RECT first = panel.GetAreaRects()[0];
    EXPECT_EQ(dc.GetPixel(first.left + 20, first.bottom - 2), scheme.get()->GetColor(70)) << "the rule";
    dc.SelectObject(old);
}

TEST_F(InspectPanel, NothingBelowTheHeaderWithoutAreas) {
    panel.SetGroups({Group(0, {Item("H"), Item("c", "1")}), Group(1, {Item("O", "1")}), Group(2, {Item("KD"), Item("K", "3")})});
    const auto drawn = Paint();
    for (const char* t : {"O", "KD", "K", "c"}) EXPECT_EQ(Find(drawn, t), nullptr) << t;
}

TEST_F(InspectPanel, TooWideValueIsLeftOut) {
    panel.SetAreas(areas);
    const std::string wide(60, '8');
    panel.SetGroups({Group(0, {Item("H")}), Group(1, {Item("Vol", wide.c_str()), Item("Close", "640")})});
    const auto drawn = Paint();
    EXPECT_EQ(Find(drawn, wide.c_str()), nullptr);
    EXPECT_NE(Find(drawn, "Vol"), nullptr) << "the label still fits";
    EXPECT_NE(Find(drawn, "640"), nullptr);
}

// The splitter dragged to x: at least 15 pixels from the client's left, at
// most a third of the client's width, keeping its 2 pixels.
struct SplitterCase {
    int clientLeft;
    int clientWidth;
    int x;
    int left;   // expected bar.left
};

class SplitterClamps : public ::testing::TestWithParam<SplitterCase> {};

TEST_P(SplitterClamps, BarStaysInItsRange) {
    const SplitterCase& c = GetParam();
    const CRect client(c.clientLeft, 0, c.clientLeft + c.clientWidth, 400);
    const CRect bar(165, 0, 167, 400);
    const CRect out = CKChartPaneWnd::ClampSplitterBar(client, bar, c.x);
    EXPECT_EQ(out.left, c.left);
    EXPECT_EQ(out.Width(), 2);
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(out.bottom, 400);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitterClamps,
                         ::testing::Values(SplitterCase{0, 900, 200, 200},     // inside: the mouse's x
                                           SplitterCase{0, 900, 3, 15},        // too far left
                                           SplitterCase{0, 900, -40, 15},      // left of the pane
                                           SplitterCase{0, 900, 15, 15},       // on the left limit
                                           SplitterCase{0, 900, 298, 298},     // right edge at the third
                                           SplitterCase{0, 900, 299, 298},     // one past the third
                                           SplitterCase{0, 900, 700, 298},     // far right
                                           SplitterCase{100, 600, 110, 115},   // the limits count from the client's left
                                           SplitterCase{100, 600, 400, 298},
                                           SplitterCase{0, 30, 20, 8}));       // a narrow pane: the third wins

} // namespace

namespace {

TEST(KChartPaneCommands, ChartTypeCommands) {
    const std::pair<UINT, int> table[] = {{8605, 0}, {8606, 1}, {8607, 2}, {8608, 3}, {8609, 4}, {8610, 6}, {8611, 5}};
    for (const auto& [command, type] : table) {
        EXPECT_EQ(CKChartPaneWnd::ChartTypeOfCommand(command), type) << command;
        EXPECT_EQ(CKChartPaneWnd::CommandOfChartType(type), command) << type;
    }
    EXPECT_EQ(CKChartPaneWnd::ChartTypeOfCommand(8612), 1);
    EXPECT_EQ(CKChartPaneWnd::CommandOfChartType(7), 8606u);
}

struct NeighbourCase {
    std::vector<const char*> items;
    const char* current;
    BOOL forward;
    const char* expected;
};

TEST(KChartPaneCommands, WatchListSteps) {
    const NeighbourCase cases[] = {
        {{"2330", "2317", "2454"}, "2317", TRUE, "2454"},
        {{"2330", "2317", "2454"}, "2454", TRUE, "2330"},    // past the last: the first
        {{"2330", "2317", "2454"}, "2330", FALSE, "2454"},   // before the first: the last
        {{"2330", "2317", "2454"}, "2317", FALSE, "2330"},
        {{"2330", "2317", "2454"}, "1101", TRUE, "2330"},    // not in the list: the first
        {{"2330"}, "2330", TRUE, "2330"},                    // one item never changes
        {{}, "2330", TRUE, " "},
    };
    for (const NeighbourCase& c : cases) {
        std::vector<CString> items(c.items.begin(), c.items.end());
        EXPECT_EQ(CKChartPaneWnd::NeighbourOf(items, c.current, c.forward), CString(c.expected))
            << c.current << " " << c.forward;
    }
}

} // namespace

namespace {

struct IndicatorCase {
    UINT command;
    int group;
    int id;
};

TEST(KChartPaneCommands, IndicatorCommands) {
    const IndicatorCase cases[] = {
        {8651, 0, 1},      {8659, 0, 9},      {8660, 100, 10},  {8661, 100, 11},  {8662, 0, 12},
        {8672, 100, 22},   {8677, 0, 27},     {8681, 200, 31},  {8684, 100, 34},  {8686, 0, 36},
        {8704, 0, 54},     {8720, -1, -1},    {8721, 100, 101}, {8727, 100, 107}, {8750, -1, -1},
        {8751, 200, 201},  {8786, 200, 236},  {8800, 1000, -1}, {8801, 1000, 1001}, {8833, 1000, 1033},
        {8850, 2000, -1},  {8851, 2000, 2001}, {8867, 2000, 2017}, {8705, -1, -1},  {8640, -1, -1},
    };
    for (const IndicatorCase& c : cases) {
        int group = 0, id = 0;
        CKChartPaneWnd::IndicatorOfCommand(c.command, &group, &id);
        EXPECT_EQ(group, c.group) << c.command;
        EXPECT_EQ(id, c.id) << c.command;
    }
}

} // namespace
