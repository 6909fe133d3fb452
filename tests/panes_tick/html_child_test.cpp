// The tick pane's web-page children: the page kind of each sub-chart, the
// page address and the symbols the basic information page is offered for.
#include "panes/tick/info/tickhtmlsink.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "tick_pane_fixture.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TickHtmlChild, PageKindOfEachSubchart) {
    const struct {
        int subchart, kind;
    } cases[] = {{10, 3},  {11, 4},  {14, 41}, {15, 5},  {16, 7},  {17, 8},  {20, 10}, {22, 11}, {23, 12}, {24, 13},
                 {25, 14}, {29, 39}, {32, 19}, {33, 20}, {34, 18}, {35, 21}, {36, 40}, {41, 45}, {44, 46},
                 // sub-charts that are no web page
                 {1, 0},   {9, 0},   {21, 0},  {45, 0},  {0, 0},   {-3, 0},  {99, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.kind, CTickHtmlSinkBaseWnd::HtmlKindOf(c.subchart)) << c.subchart;
}

TEST(TickHtmlChild, PageAddressFromTheTemplate) {
    const CString format = "http://h/SORVIKWeb/tick/tickpage.aspx?kind=%d&type=%d&sub=%d&symbol=[SORVIK.SYMBOL]";
    EXPECT_STREQ("http://h/SORVIKWeb/tick/tickpage.aspx?kind=7&type=1&sub=2&symbol=[SORVIK.SYMBOL]",
                 CTickHtmlSink::FormatPageAddress(format, 7, 1, 2, FALSE, -1))
        << "no rotation list: no support flag";
    EXPECT_STREQ("http://h/SORVIKWeb/tick/tickpage.aspx?kind=3&type=-1&sub=-1&symbol=[SORVIK.SYMBOL]&support=1",
                 CTickHtmlSink::FormatPageAddress(format, 3, 1, 2, TRUE, 1))
        << "the market index symbol names no type";
    EXPECT_STREQ("http://h/SORVIKWeb/tick/tickpage.aspx?kind=46&type=1&sub=0&symbol=[SORVIK.SYMBOL]&support=0",
                 CTickHtmlSink::FormatPageAddress(format, 46, 1, 0, FALSE, 0));
}

TEST(TickHtmlChild, ListedSubcharts) {
    EXPECT_TRUE(CTickHtmlSink::IsListedSubchart("39,40,16", 16));
    EXPECT_TRUE(CTickHtmlSink::IsListedSubchart(" 16 ", 16));
    EXPECT_FALSE(CTickHtmlSink::IsListedSubchart("39,40,160", 16));
    EXPECT_FALSE(CTickHtmlSink::IsListedSubchart("", 16));
    EXPECT_FALSE(CTickHtmlSink::IsListedSubchart(",,", 0));
}

TEST(TickHtmlChild, BasicInformationIsNotOfferedForSomeType16Symbols) {
    const struct {
        int type, sub;
        BOOL offered;
    } cases[] = {{16, 102, FALSE}, {16, 201, FALSE}, {16, 203, FALSE}, {16, 101, TRUE},
                 {16, 202, TRUE},  {1, 201, TRUE},   {2, 102, TRUE}};
    for (const auto& c : cases)
        EXPECT_EQ(c.offered, CTickBasicInfoWnd::IsOfferedFor(c.type, c.sub)) << c.type << "/" << c.sub;
}

TEST(TickHtmlChild, PrintScaleFitsThePrintersPage) {
    const struct {
        int horz, vert, w, h, scale;
    } cases[] = {
        {4800, 6800, 400, 300, 11},   // across is tighter: (4800 - 300) / 400
        {4800, 3000, 400, 300, 8},    // down is tighter: (3000 - 400) / 300
        {200, 200, 400, 300, 1},      // never below 1
        {4800, 6800, 0, 300, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTickHtmlSink::PrintScale(c.horz, c.vert, c.w, c.h), c.scale) << c.w << "x" << c.h;
}

namespace {

using ticktest::TickPaneFixture;

// A tick pane that notes the page change levels it asks for.
class CHtmlLevelTickPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CHtmlLevelTickPane)
public:
    void MarkPageModified(int level) override {
        levels.push_back(level);
        CTickPaneWnd::MarkPageModified(level);
    }
    std::vector<int> levels;
};
IMPLEMENT_DYNCREATE(CHtmlLevelTickPane, CTickPaneWnd)

class TickHtmlPane : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        paneClass = RUNTIME_CLASS(CHtmlLevelTickPane);
    }
    std::vector<int>& Levels() { return static_cast<CHtmlLevelTickPane*>(pane)->levels; }
};

// The pane's one browser view goes to the web-page child shown, with the
// page kind of its sub-chart, and answers the page's host calls from the
// pane's record.
TEST_F(TickHtmlPane, TheSharedViewFollowsTheShownChild) {
    auto* child = dynamic_cast<CTickHtmlSinkBaseWnd*>(ShowSubKind("2330.TW", 16));
    ASSERT_NE(child, nullptr);
    CTickHtmlSink* sink = pane->GetHtmlSink();
    ASSERT_NE(sink, nullptr);
    ASSERT_NE(sink->GetSafeHwnd(), nullptr);
    EXPECT_EQ(sink->GetParent(), child);
    EXPECT_EQ(sink->GetHtmlKind(), 7);
    EXPECT_TRUE(sink->IsSinkLoaded());
    CString symbol;
    EXPECT_TRUE(sink->GetFollowedSymbol(symbol));
    EXPECT_EQ(symbol, "2330.TW");
    CRect sinkRect, childRect;
    sink->GetWindowRect(&sinkRect);
    child->GetWindowRect(&childRect);
    EXPECT_EQ(sinkRect, childRect) << "the view fills the child";

    // The page's own setting is the pane's.
    CTickModeData* data = pane->GetTickModeData(1);
    CString name = "TickSubMode", value = "2", out;
    Levels().clear();
    sink->SetNamedValue(name, value);
    EXPECT_EQ(data->GetHtmlSetting(), "2");
    sink->SetNamedValue(name, value);
    EXPECT_EQ(Levels(), std::vector<int>{1}) << "a change is saved with the page, once";
    sink->GetNamedValue(name, out);
    EXPECT_EQ(out, "2");
    CString css = "CSSTYPE", none, got;
    sink->GetEnvValue(css, none, none, got);
    EXPECT_EQ(got, sink->GetCss());

    // The font commands change the view's sizes only.
    const int paneSize = data->GetFontSize();
    const int before = sink->GetSinkFonts().GetSize();
    sink->SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_GT(sink->GetSinkFonts().GetSize(), before);
    EXPECT_EQ(data->GetFontSize(), paneSize);

    // Keys reach the page even while it takes no focus; hiding gives the
    // control its setting back.
    CQVHtmlCtrl* ctrl = sink->GetHtmlCtrl();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->GetNoFocus());
    child->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_FALSE(ctrl->GetNoFocus());

    // Another web-page sub-chart takes the view over with its own kind.
    CUIntArray kinds;
    kinds.Add(3);
    kinds.Add(16);
    kinds.Add(17);
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    ASSERT_TRUE(pane->SetSubMode(17));
    EXPECT_TRUE(ctrl->GetNoFocus()) << "the first child gave the setting back";
    auto* other = dynamic_cast<CTickHtmlSinkBaseWnd*>(pane->GetChild(17));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(sink->GetParent(), other);
    EXPECT_EQ(sink->GetHtmlKind(), 8);
    SavePanePicture("tick-html-page.png");
}

} // namespace
