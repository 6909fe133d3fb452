// The report's settings and layout: the splitter's limits, ratio texts and
// layouts that are not one keep the defaults, the registry round trip, and
// where the grids go in each layout.
#include "qvreport/qvreport.h"
#include "resources/strings.h"
#include "test_home.h"
#include "trade/reports/tradereportdlg.h"
#include "win32/wndtest.h"
#include "zirevu/regconfig.h"
#include "qvcommon/qvcommon.h"
#include "scoped_responder.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportSplit, PositionKeepsBothGridsVisible) {
    const struct {
        double ratio;
        int total;
        int expected;
    } cases[] = {
        {0.0, 405, 200},    // no ratio: the middle of what is left beside the bar
        {0.5, 405, 202},
        {0.01, 405, 48},    // never closer than 48 pixels to an end
        {0.99, 405, 352},
        {1.0, 405, 200},    // a ratio of 1 is no ratio
        {0.3, 60, 27},      // no room for two grids: the middle
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportSplitPosition(c.ratio, c.total, 5, 48), c.expected) << c.ratio << " of " << c.total;
}

TEST(ReportModeData, JunkKeepsTheDefaults) {
    CTradeReportModeData d;
    for (int bad : {3, -1, 99})
        d.SetLayout(bad);
    EXPECT_EQ(d.GetLayout(), 0);
    d.SetLayout(2);
    EXPECT_EQ(d.GetLayout(), 2);
    for (const char* bad : {"", "abc", "1.5", "0.5 x", "0.5,", "0.5,x", "1.5,0.2", "0.2,-0.1", "nan,0.1", "0.2,0.3,0.4"})
        EXPECT_FALSE(d.ParsePaneRatio(bad)) << bad;
    EXPECT_EQ(d.GetPaneRatioY(), 0.0);
    EXPECT_EQ(d.GetPaneRatioX(), 0.0);
    EXPECT_TRUE(d.ParsePaneRatio("0.250000,0.750000"));
    EXPECT_EQ(d.GetPaneRatioY(), 0.25);
    EXPECT_EQ(d.GetPaneRatioX(), 0.75);
    // A lone number is the stacked ratio, the side-by-side one unset.
    EXPECT_TRUE(d.ParsePaneRatio("0.25"));
    EXPECT_EQ(d.GetPaneRatioY(), 0.25);
    EXPECT_EQ(d.GetPaneRatioX(), 0.0);
}

TEST(ReportModeData, RegistryRoundTrip) {
    sorvik::test::TempHome home;
    CRegConfig reg;
    ASSERT_TRUE(reg.Init("Software\\SorvikTest\\TradeReport"));
    CTradeReportModeData d;
    d.SetLayout(1);
    d.SetPaneRatioY(0.4);
    d.SetPaneRatioX(0.6);
    ASSERT_TRUE(d.SaveToRegistry(&reg));
    CTradeReportModeData back;
    ASSERT_TRUE(back.LoadFromRegistry(&reg));
    EXPECT_EQ(back.GetLayout(), 1);
    EXPECT_DOUBLE_EQ(back.GetPaneRatioY(), 0.4);
    EXPECT_DOUBLE_EQ(back.GetPaneRatioX(), 0.6);
    // Junk stored by hand: the defaults stay.
    reg.Save("Setting", "PaneRatio", "wide,open");
    reg.Save("Setting", "Layout", 3);
    CTradeReportModeData junk;
    ASSERT_TRUE(junk.LoadFromRegistry(&reg));
    EXPECT_EQ(junk.GetLayout(), 0);
    EXPECT_EQ(junk.GetPaneRatioY(), 0.0);
    EXPECT_FALSE(junk.LoadFromRegistry(nullptr));
    EXPECT_FALSE(junk.SaveToRegistry(nullptr));
}

class ReportLayout : public ::testing::TestWithParam<int> {
protected:
    ReportLayout() {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        qvReportInit();
    }
};

TEST_P(ReportLayout, GridsTakeTheBodyBelowTheToolBand) {
    CTradeReportModeData mode;
    mode.SetLayout(GetParam());
    mode.SetPaneRatioY(0.5);
    mode.SetPaneRatioX(0.25);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 426)));
    CRect client;
    dlg.GetClientRect(&client);
    CTradeReportCore& core = *dlg.GetCore();
    const CRect o = core.GetOrdersRect(), f = core.GetFillsRect();
    EXPECT_EQ(o.top, 26);
    EXPECT_EQ(o.left, 0);
    switch (GetParam()) {
    case 0:
        EXPECT_EQ(o.bottom, client.bottom);
        EXPECT_EQ(o.right, client.right);
        EXPECT_TRUE(f.IsRectEmpty());
        EXPECT_FALSE(core.GetFillsGrid().GetStyle() & WS_VISIBLE);
        break;
    case 1:
        EXPECT_EQ(o.right, client.right);
        EXPECT_EQ(o.bottom, 26 + (client.Height() - 26) / 2);
        EXPECT_EQ(f.top, o.bottom + 5);
        EXPECT_EQ(f.bottom, client.bottom);
        EXPECT_TRUE(core.GetFillsGrid().GetStyle() & WS_VISIBLE);
        break;
    case 2:
        EXPECT_EQ(o.bottom, client.bottom);
        EXPECT_EQ(o.right, client.Width() / 4);
        EXPECT_EQ(f.left, o.right + 5);
        EXPECT_EQ(f.right, client.right);
        break;
    }
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReportLayout, ::testing::Values(0, 1, 2));

TEST(ReportLayoutDrag, SplitterFollowsTheMouseWithinItsLimits) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 426)));
    CTradeReportCore& core = *dlg.GetCore();
    const CRect split(core.GetOrdersRect().right, 40, core.GetOrdersRect().right + 5, 60);
    ASSERT_TRUE(core.OnLButtonDown(split.CenterPoint()));
    EXPECT_TRUE(core.OnMouseMove(CPoint(5, 100)));
    EXPECT_EQ(core.GetOrdersRect().right, 48) << "not closer than 48 pixels to the edge";
    EXPECT_TRUE(core.OnMouseMove(CPoint(300, 100)));
    EXPECT_EQ(core.GetOrdersRect().right, 300);
    EXPECT_TRUE(core.OnLButtonUp(CPoint(300, 100)));
    EXPECT_GT(mode.GetPaneRatioX(), 0.0) << "the place is kept in the settings";
    EXPECT_FALSE(core.OnMouseMove(CPoint(400, 100))) << "no drag after the button is up";
    EXPECT_FALSE(core.OnLButtonDown(CPoint(600, 100))) << "a press beside the splitter is not a drag";
    dlg.DestroyWindow();
}

TEST(ReportActions, NothingToSendOrNoActionSendsNothing) {
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    qvReportInit();
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&texts));
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 400)));
    CTradeReportCore& core = *dlg.GetCore();
    EXPECT_EQ(core.RunAction(REPORT_ACT_CANCEL, -1), REPORT_ACTION_NONE) << "no checked order";
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "請先勾選要處理的委託。");
    EXPECT_EQ(core.RunAction(6999, -1), REPORT_ACTION_INVALID);
    EXPECT_EQ(core.RunAction(REPORT_ACT_CANCEL, 0), REPORT_ACTION_NO_ORDER) << "a row that is not there";
    EXPECT_EQ(core.GetWaitingAnswers(), 0);
    texts.clear();
    core.OnQuery();
    ASSERT_EQ(texts.size(), 1u) << "no account: the query button says why";
    dlg.DestroyWindow();
}

} // namespace
