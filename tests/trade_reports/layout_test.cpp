// The report's settings and layout: the splitter's limits, ratio texts and
// layouts that are not one keep the defaults, the registry round trip, and
// where the grids go in each layout.
#include "dizi/qvtooltip.h"
#include "kit/xtpreportcolumn.h"
#include "qvtrade/order.h"
#include "kit/xtpreportrow.h"
#include "kit/xtpreportrecorditem.h"
#include "qvtradeview/qvtradeview.h"
#include "qvreport/reportdefs.h"
#include "qvreport/stocktraderec.h"
#include "qvreport/qvreport.h"
#include "resources/strings.h"
#include "test_home.h"
#include "trade/reports/quickreportcore.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/tradereportdlg.h"
#include "win32/wndtest.h"
#include "zirevu/regconfig.h"
#include "qvcommon/qvcommon.h"
#include "scoped_responder.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// One settings object runs through the whole test, so the checks build on each other: a refused
// value must leave what the last accepted one set. After 3, -1 and 99 the layout is still the 0 it
// started with.
TEST(ReportModeData, JunkKeepsTheDefaults) {
    CTradeReportModeData d;
    for (int bad : {3, -1, 99})
        d.SetLayout(bad);
    EXPECT_EQ(d.GetLayout(), 0);
    // 2 is the largest layout taken here and 3, refused above, lies just past it.
    d.SetLayout(2);
    EXPECT_EQ(d.GetLayout(), 2);
    // Each text breaks the format in its own way: nothing to read, a value above 1 or below 0,
    // trailing characters, a comma without a number, a third number. In "0.2,-0.1" the first half
    // is good, so the zeros checked afterwards show that a text refused for its second number does
    // not store the first. "nan" needs its own case because comparisons with it are false, which a
    // plain range test can miss.
    for (const char* bad : {"", "abc", "1.5", "0.5 x", "0.5,", "0.5,x", "1.5,0.2", "0.2,-0.1", "nan,0.1", "0.2,0.3,0.4"})
        EXPECT_FALSE(d.ParsePaneRatio(bad)) << bad;
    EXPECT_EQ(d.GetPaneRatioY(), 0.0);
    EXPECT_EQ(d.GetPaneRatioX(), 0.0);
    // The first number goes to Y and the second to X. Both 0.25 and 0.75 have exact binary forms,
    // so plain equality is enough here.
    EXPECT_TRUE(d.ParsePaneRatio("0.250000,0.750000"));
    EXPECT_EQ(d.GetPaneRatioY(), 0.25);
    EXPECT_EQ(d.GetPaneRatioX(), 0.75);
    // A lone number is the stacked ratio, the side-by-side one unset.
    EXPECT_TRUE(d.ParsePaneRatio("0.25"));
    EXPECT_EQ(d.GetPaneRatioY(), 0.25);
    // The text before left X at 0.75, so the 0.0 shows that a lone number resets X and does not
    // just leave it alone.
    EXPECT_EQ(d.GetPaneRatioX(), 0.0);
}

TEST(ReportModeData, RegistryRoundTrip) {
    // Declared ahead of the registry object, so it is destroyed after it: locals go in reverse
    // order.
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
    // 0.4 and 0.6 have no exact binary form, so the round trip is compared with EXPECT_DOUBLE_EQ,
    // which allows a few units in the last place.
    EXPECT_DOUBLE_EQ(back.GetPaneRatioY(), 0.4);
    EXPECT_DOUBLE_EQ(back.GetPaneRatioX(), 0.6);
    // Junk stored by hand: the defaults stay.
    reg.Save("Setting", "PaneRatio", "wide,open");
    // 3 is one past the largest layout, so loading must hold stored numbers to the same limit as
    // SetLayout. The save overwrites the 1 stored by the first half of the test.
    reg.Save("Setting", "Layout", 3);
    CTradeReportModeData junk;
    // Loading still answers true with unusable values in the store: each of them falls back to its
    // default by itself. The false answer below comes from having no registry object at all.
    ASSERT_TRUE(junk.LoadFromRegistry(&reg));
    EXPECT_EQ(junk.GetLayout(), 0);
    EXPECT_EQ(junk.GetPaneRatioY(), 0.0);
    EXPECT_FALSE(junk.LoadFromRegistry(nullptr));
    EXPECT_FALSE(junk.SaveToRegistry(nullptr));
}

// The test parameter is the layout number. The constructor runs before the test body, so the
// application, the language edition and the report module are ready before a dialog is created.
// GoogleTest builds a new fixture for each parameter, so these set-up calls run repeatedly in one
// process and have to allow that.
class ReportLayout : public ::testing::TestWithParam<int> {
protected:
    ReportLayout() {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        qvReportInit();
    }
};

TEST_P(ReportLayout, GridsTakeTheBodyBelowTheToolBand) {
    // No stored ratio: the splitter sits in the middle of what is left.
    CTradeReportModeData mode;
    // The layout is set before the dialog exists, so its first arrangement already uses it. The
    // dialog works on this object through the pointer it is given, so the settings are declared
    // first and outlive it.
    mode.SetLayout(GetParam());
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 426)));
    // 800 by 426 is the size of the window with its frame and caption. The grids are placed inside
    // the smaller client area, so the expected positions are worked out from that.
    CRect client;
    dlg.GetClientRect(&client);
    CTradeReportCore& core = *dlg.GetCore();
    const CRect tool = core.GetLayoutStyle()->GetToolRect();
    const CRect o = core.GetOrdersRect(), f = core.GetFillsRect(), s = core.GetSplitterRect();
    // Without this check an empty tool band would let the comparison of the orders grid's top with
    // the band's bottom pass without proving anything.
    ASSERT_GT(tool.Height(), 0);
    EXPECT_EQ(o.top, tool.bottom);
    EXPECT_EQ(o.left, 0);
    switch (GetParam()) {
    case 0:
        EXPECT_EQ(o.bottom, client.bottom);
        EXPECT_EQ(o.right, client.right);
        EXPECT_TRUE(f.IsRectEmpty());
        // The style bit belongs to the grid itself. IsWindowVisible would also depend on whether
        // the dialog around it is shown.
        EXPECT_FALSE(core.GetFillsGrid().GetStyle() & WS_VISIBLE);
        EXPECT_TRUE(core.GetFillsGrid().GetStyle() & WS_DISABLED) << "layout 0 keeps the fills grid hidden and off";
        break;
    case 1: {
        // The 7 is what lies between the grids besides the caption band: 1 pixel of gap, the 4 of
        // the splitter, 1 below it and 1 below the band. If 400 pixels are left and the band takes
        // 20, the orders grid gets (400 - 20 - 7) / 2 = 186, the splitter starts at 187, and the
        // fills grid runs from 213 to 400. The odd pixel goes to the fills.
        const int left = client.bottom - tool.bottom;
        EXPECT_EQ(o.Height(), (left - CTradeReportLayoutStyle::kLabelBand - 7) / 2);
        EXPECT_EQ(s.top, o.bottom + 1);
        EXPECT_EQ(s.Height(), 4);
        EXPECT_EQ(f.top, s.bottom + 1 + CTradeReportLayoutStyle::kLabelBand + 1) << "the fills caption between";
        EXPECT_EQ(f.bottom, client.bottom);
        EXPECT_TRUE(core.GetFillsGrid().GetStyle() & WS_VISIBLE);
        break;
    }
    case 2:
        // The 4 pixel splitter is centred by its own width, with one pixel free on both sides. In
        // a client 784 wide it starts at 390, the orders end at 389 and the fills start at 395.
        EXPECT_EQ(s.left, (client.Width() - 4) / 2);
        EXPECT_EQ(o.right, s.left - 1);
        EXPECT_EQ(f.left, s.right + 1);
        EXPECT_EQ(o.bottom, client.bottom);
        EXPECT_EQ(f.right, client.right);
        break;
    }
    // The window is destroyed while the dialog object and its core still exist, not left for the
    // end of the scope.
    dlg.DestroyWindow();
}

// 0 shows the orders alone, 1 stacks the grids and 2 puts them side by side. A value added here
// without a case in the switch would be checked just for the top and left of the orders grid.
INSTANTIATE_TEST_SUITE_P(Layouts, ReportLayout, ::testing::Values(0, 1, 2));

TEST(ReportLayoutRatio, AStoredRatioPlacesTheSplitterInProportion) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    mode.SetLayout(2);
    // Both ratios are set, but a layout reads its own: X places the splitter of layout 2 and Y
    // that of layout 1. The different values show which one was used.
    mode.SetPaneRatioX(0.25);
    mode.SetPaneRatioY(0.5);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 426)));
    CTradeReportCore& core = *dlg.GetCore();
    CRect client;
    dlg.GetClientRect(&client);
    // The ratio gives the splitter's left edge as a share of the whole client width, without
    // taking off the splitter's own 4 pixels as the default middle does. A client 784 wide puts it
    // at 196.
    EXPECT_EQ(core.GetSplitterRect().left, client.Width() / 4);
    dlg.MoveWindow(0, 0, 1000, 426);
    dlg.GetClientRect(&client);
    EXPECT_EQ(core.GetSplitterRect().left, client.Width() / 4) << "a resize keeps the proportion";
    // Switching through the core arranges the grids at once, now by Y. The share is of the full
    // client height, tool band included: in a client 400 high the splitter starts at 200 and the
    // orders end at 199.
    core.SetLayout(1);
    EXPECT_EQ(core.GetSplitterRect().top, client.Height() / 2);
    EXPECT_EQ(core.GetOrdersRect().bottom, client.Height() / 2 - 1);
    dlg.DestroyWindow();
}

TEST(ReportLayoutDrag, SplitterFollowsTheMouseWithinItsLimits) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 426)));
    CTradeReportCore& core = *dlg.GetCore();
    CRect client;
    dlg.GetClientRect(&client);
    const CRect split = core.GetSplitterRect();
    // The return value tells whether the press was taken. A press 20 pixels to the left lands in
    // the orders grid's area and must not start a drag.
    EXPECT_FALSE(core.OnLButtonDown(CPoint(split.left - 20, split.top + 20))) << "a press beside the splitter";
    ASSERT_TRUE(core.OnLButtonDown(CPoint(split.left + 1, split.top + 20)));
    // The mouse goes 50 pixels past the client area, and the move is still taken as part of the
    // drag. The splitter's left edge is held back so that its 4 pixels stay inside.
    EXPECT_TRUE(core.OnMouseMove(CPoint(client.right + 50, 100)));
    EXPECT_EQ(core.GetSplitterRect().left, client.right - 4) << "stops 4 pixels before the right edge";
    EXPECT_TRUE(core.OnMouseMove(CPoint(300, 100)));
    // The splitter's left edge goes to the mouse position itself. The press was one pixel inside
    // the splitter, and that offset is not kept: a move to 300 gives 300, not 299.
    EXPECT_EQ(core.GetSplitterRect().left, 300);
    EXPECT_EQ(core.GetOrdersRect().right, 299);
    // The ratio is stored during the move, before the button is released, so a later resize or
    // save finds the new place. It is the left edge over the client width, the inverse of how a
    // stored ratio is applied.
    EXPECT_DOUBLE_EQ(mode.GetPaneRatioX(), 300.0 / client.Width()) << "the settings hold the place at once";
    EXPECT_TRUE(core.OnLButtonUp(CPoint(300, 100)));
    EXPECT_FALSE(core.OnMouseMove(CPoint(400, 100))) << "no drag after the button is up";

    // The stacked splitter stops at the bottom of the tool area.
    core.SetLayout(1);
    // Read again after the switch, because the tool area can have another height in the stacked
    // layout.
    const CRect tool = core.GetLayoutStyle()->GetToolRect();
    const CRect stacked = core.GetSplitterRect();
    ASSERT_TRUE(core.OnLButtonDown(CPoint(50, stacked.top + 1)));
    // Y 0 lies inside the tool area, so the splitter must stop short of the mouse. Its limit at
    // the top is the band's bottom edge, not the top of the client area.
    EXPECT_TRUE(core.OnMouseMove(CPoint(50, 0)));
    EXPECT_EQ(core.GetSplitterRect().top, tool.bottom);
    EXPECT_TRUE(core.OnLButtonUp(CPoint(50, 0)));
    dlg.DestroyWindow();
}

// The host's mouse messages reach the splitter after the host's own
// handling: a drag through the window's messages moves it.
TEST(ReportLayoutDrag, TheHostsMouseMessagesDragTheSplitter) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 426)));
    CTradeReportCore& core = *dlg.GetCore();
    const CRect split = core.GetSplitterRect();
    // These messages carry client coordinates, the same system as the splitter's rectangle, so
    // nothing is converted. SendMessage returns after the window has handled the message, so the
    // result can be read without pumping a queue.
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(split.left + 1, split.top + 20));
    dlg.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 100));
    dlg.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 100));
    EXPECT_EQ(core.GetSplitterRect().left, 300);
    dlg.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(400, 100));
    EXPECT_EQ(core.GetSplitterRect().left, 300) << "no drag after the button is up";
    dlg.DestroyWindow();
}

TEST(ReportLayoutRows, TheStackedRowCentresTheMarketsAndEndsWithTheIndicator) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    mode.SetLayout(1);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 500, 600)));
    CTradeReportCore& core = *dlg.GetCore();
    // A customer with accounts of two markets and several accounts.
    for (int id : {int(IDC_REPORT_MARKET_STOCK), int(IDC_REPORT_MARKET_FUTOPT), int(IDC_REPORT_NOTIFY_ICON)}) {
        // FindItem hands back an item by value, so there is no null to test for; comparing the ID
        // shows whether it was found. The changes are made to this local object and take effect in
        // the layout through UpdateItem. The window is shown separately, since the layout item and
        // the control each have a visible state.
        CCtrlLayoutItem item = core.GetCtrlLayout().FindItem(id);
        ASSERT_EQ(item.GetID(), id);
        item.SetVisible(true);
        item.SetEnabled(true);
        core.GetCtrlLayout().UpdateItem(item);
        dlg.GetDlgItem(id)->ShowWindow(SW_SHOW);
    }
    CRect client;
    dlg.GetClientRect(&client);
    // Called directly, because the window's size has not changed and no size message would come.
    // Without it the buttons just made visible would keep their old places.
    core.OnSize(client.Width(), client.Height());
    // GetWindowRect answers in screen coordinates. The conversion makes the results comparable
    // with the client rectangle used in the checks below.
    auto rectOf = [&](int id) {
        CRect rc;
        dlg.GetDlgItem(id)->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        return rc;
    };
    const CRect stock = rectOf(IDC_REPORT_MARKET_STOCK), fut = rectOf(IDC_REPORT_MARKET_FUTOPT);
    EXPECT_EQ(fut.left, stock.right + 5);
    // Whole-number halving drops fractions on both sides of the comparison, so the centres are
    // allowed to differ by a few pixels.
    EXPECT_NEAR((stock.left + fut.right) / 2, client.Width() / 2, 3) << "the market buttons are centred";
    EXPECT_EQ(rectOf(IDC_REPORT_NOTIFY_ICON).right, client.right - 5) << "the indicator ends the row";
    EXPECT_EQ(rectOf(IDC_REPORT_ORDERS_LABEL).left, 5) << "the orders caption starts it";
    EXPECT_TRUE(rectOf(IDC_REPORT_ACCOUNT).top >= stock.bottom) << "the account box is on the second row";
    dlg.DestroyWindow();
}

TEST(ReportLayoutSwitch, TheFillsButtonShowsTheFillsGridOnlyBesideTheOrders) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 426)));
    CTradeReportCore& core = *dlg.GetCore();
    EXPECT_EQ(core.GetChosenMarket(), 0) << "the tables leave the overseas button off: stock at start";
    // The command is given to the core directly, as a click on the button would deliver it.
    // Starting from layout 0 it goes to 2, and the second click goes back to 0.
    core.OnCommand(IDC_REPORT_FILLS_BUTTON, BN_CLICKED);
    EXPECT_EQ(mode.GetLayout(), 2);
    EXPECT_TRUE(core.GetFillsGrid().GetStyle() & WS_VISIBLE);
    core.OnCommand(IDC_REPORT_FILLS_BUTTON, BN_CLICKED);
    EXPECT_EQ(mode.GetLayout(), 0);
    EXPECT_FALSE(core.GetFillsGrid().GetStyle() & WS_VISIBLE);
    // The layout is changed in the settings behind the core's back, so the fills grid is still
    // hidden from the step before. The button press must leave the 1 as it is and still arrange
    // the report anew, which brings the grid back.
    mode.SetLayout(1);
    core.OnCommand(IDC_REPORT_FILLS_BUTTON, BN_CLICKED);
    EXPECT_EQ(mode.GetLayout(), 1) << "the tall layout always shows both grids";
    EXPECT_TRUE(core.GetFillsGrid().GetStyle() & WS_VISIBLE);
    dlg.DestroyWindow();
}

// The columns each layout shows, in their order.
std::vector<int> ShownColumns(CDatReportCtrl& grid) {
    std::vector<int> shown;
    CXTPReportColumns* columns = grid.GetColumns();
    // Walks the columns in their present display order and collects the item index of the visible
    // ones, which is the record cell a column shows and not its position. A result starting 2, 3,
    // 12, 0 means that the fourth visible column shows cell 0. A grid without columns gives an
    // empty list.
    for (int i = 0; columns && i < columns->GetCount(); ++i)
        if (columns->GetAt(i)->IsVisible())
            shown.push_back(columns->GetAt(i)->GetItemIndex());
    return shown;
}

TEST(ReportLayoutColumns, EachLayoutShowsItsColumnsOfTheMarket) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    const struct {
        int layout;
        int market;
        std::vector<int> orders;
        std::vector<int> fills;   // empty: not checked
    } cases[] = {
        {0, 0, {2, 3, 12, 0, 4, 5, 7, 6, 13, 9, 11, 15, 16, 18}, {}},
        {0, 1, {1, 2, 11, 0, 3, 4, 6, 5, 12, 8, 10, 14, 15}, {}},
        {1, 0, {2, 3, 4, 5, 6, 8, 9, 10, 11, 12}, {2, 3, 4, 5, 6}},
        {1, 2, {0, 1, 2, 4, 5, 6, 7, 8, 9, 11, 13, 15, 16, 17, 18, 19, 20}, {}},
        {2, 1, {1, 2, 3, 4, 6, 5, 8, 10, 11}, {1, 3, 4, 5, 6}},
        {2, 2, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13}, {2, 3, 5, 4, 6, 9}},
    };
    // A new dialog and new settings are made for each case, so columns hidden or moved by one case
    // cannot reach the next.
    for (const auto& c : cases) {
        CTradeReportModeData mode;
        mode.SetLayout(c.layout);
        CTradeReportDlg dlg(&mode);
        ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 426)));
        CTradeReportCore& core = *dlg.GetCore();
        // Builds the grids for the market by its number, without a click on a market button, so
        // the case does not depend on which buttons are enabled.
        core.BuildMarketGrids(c.market);
        EXPECT_EQ(ShownColumns(core.GetOrdersGrid()), c.orders) << c.layout << "/" << c.market;
        if (!c.fills.empty())
            EXPECT_EQ(ShownColumns(core.GetFillsGrid()), c.fills) << c.layout << "/" << c.market;
        dlg.DestroyWindow();
    }
}

TEST(ReportDialogPlacement, AFirstStartPlacesItAndTheSizesComeBack) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    sorvik::test::TempHome home;
    CRegConfig reg;
    ASSERT_TRUE(reg.Init("Software\\SorvikTest\\ReportDlg"));
    CRect desk;
    ::GetWindowRect(::GetDesktopWindow(), &desk);
    // The loop saves nothing, so the registry is still empty for the second layout and both passes
    // are first starts.
    for (int layout : {0, 1}) {
        CTradeReportModeData mode;
        mode.SetLayout(layout);
        CTradeReportDlg dlg(&mode);
        ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 400, 300)));
        // Shown before the load, so the hidden state checked below is the work of LoadPlacement
        // and not just how the dialog was created.
        dlg.ShowWindow(SW_SHOW);
        dlg.LoadPlacement(&reg);
        CRect rc;
        dlg.GetWindowRect(&rc);
        EXPECT_FALSE(dlg.IsWindowVisible()) << "nothing stored: hidden";
        if (layout == 0) {
            // On a 1920 by 1080 desktop the wide window is 240 high and 1536 wide, with its left
            // at 960 - 768 = 192 and its bottom at 1030. The tall one is 240 wide and 864 high,
            // with its right edge at 1870. The 0.8 share is cut to a whole number.
            EXPECT_EQ(rc.Height(), 240);
            EXPECT_EQ(rc.Width(), static_cast<int>(desk.Width() * 0.8));
            EXPECT_EQ(rc.left, (desk.left + desk.right) / 2 - rc.Width() / 2);
            EXPECT_EQ(rc.bottom, desk.bottom - 50);
        } else {
            EXPECT_EQ(rc.Width(), 240);
            EXPECT_EQ(rc.Height(), static_cast<int>(desk.Height() * 0.8));
            EXPECT_EQ(rc.right, desk.right - 50);
        }
        dlg.DestroyWindow();
    }
    // The size the user gave the window is kept with its layout.
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 400, 300)));
    // This load comes before the move: it is the one that acts, and it would otherwise replace the
    // size given below.
    dlg.LoadPlacement(&reg);
    dlg.ShowWindow(SW_SHOW);
    dlg.MoveWindow(10, 10, 700, 333);
    // RememberSize takes the window's present size into the dialog's own record for the layout in
    // use, and SavePlacement then writes that record. Saving alone would not be seen to pick up
    // the move.
    dlg.RememberSize();
    dlg.SavePlacement(&reg);
    EXPECT_EQ(reg.LoadInt("ReportDlgProp", "Width", 0), 700);
    EXPECT_EQ(reg.LoadInt("ReportDlgProp", "Height", 0), 333);
    EXPECT_EQ(reg.LoadInt("ReportDlgProp", "Visible", 0), 1);
    // The wide and tall sizes are kept apart. This session used layout 0, so the tall width is
    // still the 240 of a first start.
    EXPECT_EQ(reg.LoadInt("ReportDlgProp", "VWidth", 0), 240) << "the tall size untouched";
    dlg.LoadPlacement(nullptr);
    EXPECT_EQ(dlg.GetWideSize(), CSize(700, 333)) << "only the first load acts";
    dlg.DestroyWindow();

    // A second dialog stands for the next program start. It is created at 400 by 300, so the size
    // found afterwards must come from the registry.
    CTradeReportDlg again(&mode);
    ASSERT_TRUE(again.Create(nullptr, CRect(0, 0, 400, 300)));
    again.LoadPlacement(&reg);
    CRect rc;
    again.GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(700, 333));
    EXPECT_TRUE(again.IsWindowVisible()) << "shown, as it was at the end";
    again.DestroyWindow();
}

TEST(ReportDialogSystemMenu, MinimiseHidesAndThePinTogglesStayingOnTop) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 600, 300)));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dlg.IsPinned());
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOPMOST);
    // Sent as the system menu would send it. The state is then checked in three places that have
    // to agree: the dialog's flag, the topmost style and the menu's check mark.
    dlg.SendMessage(WM_SYSCOMMAND, CTradeReportDlg::kPinCommand, 0);
    EXPECT_FALSE(dlg.IsPinned());
    EXPECT_FALSE(dlg.GetExStyle() & WS_EX_TOPMOST);
    if (CMenu* menu = dlg.GetSystemMenu(FALSE))
        EXPECT_FALSE(menu->GetMenuState(CTradeReportDlg::kPinCommand, MF_BYCOMMAND) & MF_CHECKED);
    // The right click on the window offers the pin too.
    UINT offered = 0;
    // The responder answers the popup in place of a user, choosing the pin. That choice turns it
    // back on, so the pinned state checked below also shows that the popup was opened.
    win32ui::SetPopupMenuResponder([&](HMENU menu) {
        offered = ::GetMenuState(menu, CTradeReportDlg::kPinCommand, MF_BYCOMMAND);
        return CTradeReportDlg::kPinCommand;
    });
    CPoint inside(20, 20);   // in the client area, below the caption
    // WM_CONTEXTMENU carries screen coordinates, so the client point is converted before it is
    // packed into the message.
    dlg.ClientToScreen(&inside);
    dlg.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg.GetSafeHwnd()), MAKELPARAM(inside.x, inside.y));
    // The responder captures local variables by reference, so it is taken away before they go out
    // of scope.
    win32ui::SetPopupMenuResponder(nullptr);
    EXPECT_FALSE(offered & MF_CHECKED) << "offered unchecked while not pinned";
    EXPECT_TRUE(dlg.IsPinned());
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOPMOST);
    dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_FALSE(dlg.IsIconic()) << "hidden, not minimised";
    dlg.DestroyWindow();
}

// The caption's pin: at the caption's right end, it toggles staying on top
// as the system menu's item does. Esc and the close command hide the window
// (no main frame to ask); Enter leaves it.
TEST(ReportDialogCaption, ThePinTogglesStayingOnTopAndEscClosesTheWindow) {
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    qvReportInit();
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 700, 300)));
    dlg.ShowWindow(SW_SHOW);
    // The pin's rectangle is known once the caption has been drawn, so the waiting messages, paint
    // among them, are handled before it is read.
    win32ui::PumpPendingMessages();
    CRect wr, client;
    dlg.GetWindowRect(&wr);
    dlg.GetClientRect(&client);
    dlg.ClientToScreen(&client);
    // The rectangle is relative to the window's top left corner, not to the client area. That is
    // why the window's position is added wherever it is compared with, or turned into, a screen
    // position.
    const CRect pin = dlg.GetPinRect();
    ASSERT_FALSE(pin.IsRectEmpty()) << "drawn with the caption";
    EXPECT_EQ(pin.Width(), CTradeReportDlg::kPinSize);
    EXPECT_EQ(pin.Height(), CTradeReportDlg::kPinSize);
    EXPECT_LE(wr.top + pin.bottom, client.top) << "in the caption, above the client area";
    EXPECT_GT(pin.left, wr.Width() / 2) << "at the caption's right end";
    // Reads the check mark from the system menu itself, so a click on the pin is shown to update
    // the menu as well as the dialog's flag. Without a menu it answers false, which fails the
    // checks that expect a mark.
    auto checked = [&] {
        CMenu* menu = dlg.GetSystemMenu(FALSE);
        return menu && (menu->GetMenuState(CTradeReportDlg::kPinCommand, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    EXPECT_TRUE(dlg.IsPinned());
    EXPECT_TRUE(checked());
    // Without a tooltip control the text stays empty and the comparisons fail. The tip names what
    // a click would do, so it changes with the pinned state.
    auto tip = [&] {
        CString text;
        if (CQVToolTip* tips = dlg.GetCaptionToolTip())
            tips->GetText(text, &dlg, CTradeReportDlg::kPinTipId);
        return std::string(text.GetString());
    };
    EXPECT_EQ(tip(), "取消視窗置頂") << "the pinned pin's tip lets go";
    // Caption mouse messages carry screen coordinates. With the window at 100, 50 and the pin's
    // centre at 660, 14, the click goes to 760, 64.
    const CPoint at = pin.CenterPoint() + wr.TopLeft();
    dlg.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(at.x, at.y));
    dlg.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(dlg.IsPinned());
    EXPECT_FALSE(dlg.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_FALSE(checked());
    EXPECT_EQ(tip(), "視窗置頂");
    dlg.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(dlg.IsPinned());
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(checked());
    // Beside the pin the caption only moves the window.
    const CPoint beside(at.x - 60, at.y);
    dlg.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(beside.x, beside.y));
    EXPECT_TRUE(dlg.IsPinned());

    // Windows dialogs turn Enter into IDOK and Esc into IDCANCEL, so sending the commands tests
    // the keys without keyboard input.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(dlg.IsWindowVisible()) << "Enter does nothing";
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(dlg.IsWindowVisible()) << "Esc closes";
    // Shown again, since the next check would pass without doing anything if the window were still
    // hidden from Esc.
    dlg.ShowWindow(SW_SHOW);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPORT_CLOSE, BN_CLICKED), 0);
    EXPECT_FALSE(dlg.IsWindowVisible()) << "the close command closes";
    EXPECT_TRUE(dlg.GetSafeHwnd()) << "hidden, kept for the next showing";
    dlg.DestroyWindow();
}

// The docking pane's content is a child dialog: Tab moves on from the
// account box, Enter and Esc leave the pane as it is.
TEST(ReportPaneKeys, TabMovesOnAndEnterAndEscDoNothing) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CWnd holder;
    // The holder is visible because a child counts as visible, and can usefully take the focus,
    // when its parents are shown.
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 240), nullptr, 0));
    CTradeReportPane pane(&mode);
    ASSERT_TRUE(pane.Create(&holder, CRect(0, 0, 900, 240), 100));
    EXPECT_EQ(pane.GetDlgCtrlID(), 100);
    EXPECT_TRUE(pane.GetStyle() & WS_CHILD);
    pane.ShowWindow(SW_SHOW);
    CTradeReportCore& core = *pane.GetCore();
    core.GetAccountBox().AddString("9800051");
    core.GetAccountBox().SetCurSel(0);
    core.GetAccountBox().SetFocus();
    ASSERT_EQ(::GetFocus(), core.GetAccountBox().GetSafeHwnd());
    // The key message is built by hand and given to PreTranslateMessage, where dialog keys are
    // handled before dispatch, so no message loop is needed. A true answer means that the key was
    // used up there.
    MSG tab {::GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_TRUE(pane.PreTranslateMessage(&tab));
    EXPECT_NE(::GetFocus(), core.GetAccountBox().GetSafeHwnd()) << "Tab moved on";
    EXPECT_TRUE(::IsChild(pane.GetSafeHwnd(), ::GetFocus()));
    // Left to the usual dialog handling, either command would end the dialog and hide the pane
    // inside its docking frame.
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_TRUE(core.GetOrdersGrid().GetSafeHwnd());
    pane.DestroyWindow();
    holder.DestroyWindow();
}

// The side the report pane is docked at chooses its layout: beside the
// client area (0, 1) the grids stack, above or below it (2, 3) a stacked
// report goes side by side and the orders-only one stays; other sides keep
// the layout. The report is laid out anew each time.
TEST(ReportPaneDocking, TheSideChoosesTheLayoutAndTheReportIsLaidOutAgain) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    // Layout 0 stacks when docked at side 0 but stays 0 at side 2, while layout 1 becomes 2 there.
    // Sides -1 and 4 lie just outside the four known ones and must change nothing.
    const struct {
        int before;
        int side;
        int after;
    } cases[] = {
        {0, 0, 1}, {2, 1, 1}, {1, 1, 1}, {1, 2, 2}, {1, 3, 2},
        {0, 2, 0}, {2, 3, 2}, {0, -1, 0}, {1, 4, 1},
    };
    CWnd holder;
    ASSERT_TRUE(holder.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 400), nullptr, 0));
    for (const auto& c : cases) {
        CTradeReportModeData mode;
        mode.SetLayout(c.before);
        CTradeReportPane pane(&mode);
        ASSERT_TRUE(pane.Create(&holder, CRect(0, 0, 900, 400), 100));
        pane.ShowWindow(SW_SHOW);
        CTradeReportCore& core = *pane.GetCore();
        // The docking side writes the layout into the settings, and RefitGrids then arranges the
        // grids by it. The order matters: refitting first would place them by the old layout.
        pane.ApplyDockPosition(c.side);
        pane.RefitGrids();
        EXPECT_EQ(mode.GetLayout(), c.after) << c.before << " docked at " << c.side;
        // Compares two truth values, so a grid that should be hidden is tested as well as one that
        // should be shown: the fills are visible in layouts 1 and 2 and hidden in 0.
        EXPECT_EQ((core.GetFillsGrid().GetStyle() & WS_VISIBLE) != 0, c.after != 0)
            << c.before << " docked at " << c.side << ": the fills grid as the layout shows it";
        CRect orders, fills;
        core.GetOrdersGrid().GetWindowRect(&orders);
        core.GetFillsGrid().GetWindowRect(&fills);
        if (c.after == 1) {
            EXPECT_LE(orders.bottom, fills.top) << "stacked";
        }
        if (c.after == 2) {
            EXPECT_LE(orders.right, fills.left) << "side by side";
        }
        // Destroyed in the loop, because the next case creates another pane with the same control
        // ID under the same holder.
        pane.DestroyWindow();
    }
    // Without settings nothing changes and nothing breaks.
    CTradeReportPane bare(nullptr);
    ASSERT_TRUE(bare.Create(&holder, CRect(0, 0, 900, 400), 101));
    bare.ApplyDockPosition(0);
    bare.RefitGrids();
    bare.DestroyWindow();
    holder.DestroyWindow();
}

TEST(ReportDialogControls, TheFrameTurnsTheReportOffAndOnAndTheListFitsItsAccounts) {
    win32ui::EnsureTestApplication();
    qvReportInit();
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 600, 300)));
    CTradeReportCore& core = *dlg.GetCore();
    // The frame's switch: with wParam 0 this message disables the controls, with 1 it enables them
    // again.
    dlg.SendMessage(0x70A, 0, 0);
    EXPECT_FALSE(core.GetQueryButton().IsWindowEnabled());
    EXPECT_FALSE(core.GetAccountBox().IsWindowEnabled());
    EXPECT_FALSE(core.GetOrdersGrid().IsWindowEnabled());
    dlg.SendMessage(0x70A, 1, 0);
    EXPECT_TRUE(core.GetQueryButton().IsWindowEnabled());
    EXPECT_TRUE(core.GetAccountBox().IsWindowEnabled());

    CComboBox& box = core.GetAccountBox();
    const int before = box.GetDroppedWidth();
    box.AddString("9800051 林回報 一個很長很長的帳戶名稱給下拉清單量寬度");
    WidenReportAccountList(&dlg, box);
    EXPECT_GT(box.GetDroppedWidth(), before) << "as wide as the longest account";
    // Emptying the box removes the texts but keeps the dropped width, so the second call measures
    // an empty list. It must compare with the present width and leave the larger one.
    box.ResetContent();
    const int wide = box.GetDroppedWidth();
    WidenReportAccountList(&dlg, box);
    EXPECT_EQ(box.GetDroppedWidth(), wide) << "never narrower than it is";
    dlg.DestroyWindow();
}

TEST(ReportActions, NothingToSendOrNoActionSendsNothing) {
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    qvReportInit();
    std::vector<std::string> texts;
    // Answers message boxes in place of a user and collects their texts, so a test neither waits
    // at a box nor misses one. It is declared after the vector it writes to and is therefore
    // destroyed before it.
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&texts));
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 400)));
    CTradeReportCore& core = *dlg.GetCore();
    // Row -1 means the checked orders, while a row number of 0 or more means that row. The answers
    // tell the cases apart: nothing checked, an unknown action, an action that sends nothing, and
    // a row without an order. The first of them shows a message.
    EXPECT_EQ(core.RunAction(REPORT_ACT_CANCEL, -1), REPORT_ACTION_NONE) << "no checked order";
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "請先勾選要處理的委託。");
    EXPECT_EQ(core.RunAction(6999, -1), REPORT_ACTION_INVALID);
    // The report's other actions send nothing and say nothing.
    for (int action : {6904, 6905, 6907, 6909, 6952})
        EXPECT_EQ(core.RunAction(action, -1), REPORT_ACTION_NOT_SENT) << action;
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(core.RunAction(REPORT_ACT_CANCEL, 0), REPORT_ACTION_NO_ORDER) << "a row that is not there";
    EXPECT_EQ(core.GetWaitingAnswers(), 0);
    texts.clear();
    core.OnQuery();
    ASSERT_EQ(texts.size(), 1u) << "no account: the query button says why";
    dlg.DestroyWindow();
}

// The editing step of each action, and the row command only for the orders
// grid's action cells. No trade library here: a change has no dialog to ask.
TEST(ReportActions, EachActionsEditingStepAndTheRowCommandsSender) {
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    qvReportInit();
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&texts));
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 400)));
    CTradeReportCore& core = *dlg.GetCore();
    // Builds orders with just an account number. That is enough for the editing step, which is
    // called here without a grid or a selection.
    auto batchOf = [](int n) {
        std::vector<std::unique_ptr<CReportOrder>> batch;
        for (int i = 0; i < n; ++i) {
            batch.push_back(std::make_unique<CReportOrder>());
            batch.back()->Account = "9801234";
        }
        return batch;
    };
    struct Case { int action; int orders; int status; };
    // Cancelling has nothing to ask, so its orders count as edited for one or two orders alike. A
    // change of quantity or price needs a dialog and stays unedited. The two plain numbers at the
    // end are not editing actions and give the same answer.
    for (const Case& k : {Case{REPORT_ACT_CANCEL, 2, REPORT_ACTION_EDITED}, Case{6906, 1, REPORT_ACTION_EDITED},
                          Case{REPORT_ACT_CANCEL_PREORDER, 1, REPORT_ACTION_EDITED},
                          Case{REPORT_ACT_CHANGE_VOL, 2, REPORT_ACTION_UNEDITED},
                          Case{REPORT_ACT_CHANGE_PRICE, 1, REPORT_ACTION_UNEDITED},
                          Case{6904, 1, REPORT_ACTION_UNEDITED}, Case{6909, 1, REPORT_ACTION_UNEDITED}}) {
        auto batch = batchOf(k.orders);
        EXPECT_EQ(core.EditOrders(k.action, batch), k.status) << k.action;
    }
    // The pair holds two counts, both 0 here.
    EXPECT_EQ(core.SendOrders(REPORT_ACT_CANCEL, batchOf(1)), std::make_pair(0, 0)) << "nothing leaves without the library";
    EXPECT_TRUE(texts.empty());

    // A notification of the fills grid, or another code, is no row command.
    DAT_NM_REPORTACTION nm{};
    // The header is filled in the order window, control ID, code. The first attempt has the right
    // code from the wrong grid, the second the right grid with the wrong code, so both parts are
    // needed for a row command.
    nm.item.hdr = {core.GetFillsGrid().GetSafeHwnd(), IDC_REPORT_FILLS, static_cast<UINT>(DAT_NM_ACTIONCLICK)};
    nm.nActionID = REPORT_ACT_CANCEL;
    LRESULT answer = 0;
    EXPECT_FALSE(core.OnRowCommand(&nm.item.hdr, &answer));
    nm.item.hdr = {core.GetOrdersGrid().GetSafeHwnd(), IDC_REPORT_ORDERS, static_cast<UINT>(NM_CLICK)};
    EXPECT_FALSE(core.OnRowCommand(&nm.item.hdr, &answer));
    EXPECT_FALSE(core.OnRowCommand(nullptr, &answer));
    // A notification that is not taken must also leave the caller's answer untouched.
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(texts.empty());
    dlg.DestroyWindow();
}

// The quick report takes its orders through the same editing step: without
// the trade library a change of one order has no dialog and is not edited.
TEST(ReportActions, TheQuickReportsEditingStepIsTheTradeReports) {
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&texts));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CQuickReportCore core(&host);
    auto batchOf = [](int n, int deal) {
        std::vector<std::unique_ptr<CReportOrder>> batch;
        for (int i = 0; i < n; ++i) {
            batch.push_back(std::make_unique<CReportOrder>());
            batch.back()->Account = "9801234";
            batch.back()->DealType = deal;
        }
        return batch;
    };
    struct Case { int action; int orders; int deal; int status; };
    // Cancels count as edited whatever the market. The change of one order is tried on stock,
    // futures and overseas orders, since the path taken can depend on the deal type; a change of
    // two orders at once and a number that is no editing action end unedited as well.
    for (const Case& k : {Case{REPORT_ACT_CANCEL, 2, VT_DEAL_STOCK, REPORT_ACTION_EDITED},
                          Case{6906, 1, VT_DEAL_FUTURE, REPORT_ACTION_EDITED},
                          Case{REPORT_ACT_CANCEL_PREORDER, 1, VT_DEAL_OVERSEAS, REPORT_ACTION_EDITED},
                          Case{REPORT_ACT_CHANGE_VOL, 1, VT_DEAL_STOCK, REPORT_ACTION_UNEDITED},
                          Case{REPORT_ACT_CHANGE_PRICE, 1, VT_DEAL_FUTURE, REPORT_ACTION_UNEDITED},
                          Case{REPORT_ACT_CHANGE_PRICE, 1, VT_DEAL_OVERSEAS, REPORT_ACTION_UNEDITED},
                          Case{REPORT_ACT_CHANGE_VOL, 2, VT_DEAL_STOCK, REPORT_ACTION_UNEDITED},
                          Case{6904, 1, VT_DEAL_STOCK, REPORT_ACTION_UNEDITED}}) {
        auto batch = batchOf(k.orders, k.deal);
        EXPECT_EQ(core.EditOrders(k.action, batch), k.status) << k.action << " on market " << k.deal;
    }
    EXPECT_TRUE(texts.empty()) << "no dialog and no message without the library";
    host.DestroyWindow();
}

// The quick report's orders grid holding records takes its orders from them
// as the trade report's does: the notified row's record, or the ticked rows.
class QuickReportOwnerWnd : public CWnd, public IQuickReportOwner {
public:
    // Hands out a pointer to the owner's own member, so the owner must outlive the core that uses
    // it. The core is given the host window alone, whose parent is this owner, and the test sets
    // the report's kind through these settings.
    CQuickReportModeData* GetQuickReportModeData() override { return &settings; }
    CQuickReportModeData settings;
};

TEST(ReportActions, TheQuickReportsGridHoldingRecordsTakesItsOrdersFromTheRecords) {
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    qvReportInit();
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&texts));
    QuickReportOwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 800, 400), nullptr, 0));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400), &owner, 1));
    // Held by pointer so that it can be destroyed at a chosen point at the end, before the windows
    // it works on.
    auto core = std::make_unique<CQuickReportCore>(&host);
    ASSERT_TRUE(core->OnInit());
    ASSERT_NE(core->GetOrdersController(), nullptr);
    const int checkColumn = core->GetOrdersController()->GetCheckColumn();
    CDatReportCtrl& grid = core->GetOrdersGrid();
    grid.SetVirtualMode(nullptr, 0);
    auto* order = new COrder;
    order->TSID = "T1";
    order->Account = "9801234";
    order->ID = "2330";
    order->BS = VT_BS_BUY;
    auto* withOrder = new CStockTradeRec(FALSE, nullptr, order, nullptr);
    // The cells run from 0 up to and including the check column, so reading that column later
    // finds a cell. Just the last one carries a checkbox.
    for (int c = 0; c <= checkColumn; ++c)
        withOrder->AddItem(new CXTPReportRecordItem)->HasCheckbox(c == checkColumn);
    grid.AddRecord(withOrder);
    grid.Populate();
    ASSERT_FALSE(grid.IsVirtualMode());

    // Nothing ticked: the action button says so; ticked, the order goes on to
    // the send (no trade library here).
    core->OnCancelChecked();
    EXPECT_EQ(texts.size(), 1u);
    withOrder->GetItem(checkColumn)->SetChecked(TRUE);
    // A failed send, not a missing order: the ticked row was found and passed the editing step,
    // and the send then had no library to go through. It shows no message, so the count stays at
    // the 1 from before.
    EXPECT_EQ(core->RunAction(REPORT_ACT_CANCEL, -1), REPORT_ACTION_FAILED);
    EXPECT_EQ(texts.size(), 1u);

    // Sends the notification a click on a row's action cell would send, always for row 0. OnNotify
    // answers true even when nothing is done; what happened is told by the answer value, which is
    // returned here.
    auto command = [&](int id) {
        DAT_NM_REPORTACTION nm{};
        nm.item.hdr = {grid.GetSafeHwnd(), IDC_REPORT_ORDERS, static_cast<UINT>(DAT_NM_ACTIONCLICK)};
        nm.item.pRow = grid.GetRows()->GetAt(0);
        nm.nActionID = id;
        LRESULT answer = 0;
        EXPECT_TRUE(core->OnNotify(&nm.item.hdr, &answer)) << id;
        return answer;
    };
    struct Case { int kind; int id; LRESULT answer; int windows; };
    // The same command can end differently by the report's kind: the detail opens a window in
    // kinds 0 and 11, but in kind 9 it opens none and leaves the answer at 0. An unknown command
    // leaves it at 0 too.
    for (const Case& k : {Case{0, REPORT_ACT_CANCEL, 1, 0}, Case{0, 6906, 1, 0}, Case{0, REPORT_ACT_CHANGE_PRICE, 1, 0},
                          Case{0, REPORT_ACT_DETAIL, 1, 1}, Case{11, REPORT_ACT_DETAIL, 1, 1},
                          Case{9, REPORT_ACT_DETAIL, 0, 0}, Case{0, 6999, 0, 0}}) {
        owner.settings.SetLayout(k.kind);
        // Detail windows stay open from case to case, so the difference is compared and not the
        // total.
        const int before = qvTradeViewOpenWindowCount();
        EXPECT_EQ(command(k.id), k.answer) << k.id << " in kind " << k.kind;
        EXPECT_EQ(qvTradeViewOpenWindowCount() - before, k.windows) << k.id << " in kind " << k.kind;
    }
    // Two of the cases open a window. The limit of 4 ends the loop even if a window does not go
    // away when destroyed.
    for (int i = 0; i < 4 && qvTradeViewLastWindow(); ++i)
        qvTradeViewLastWindow()->DestroyWindow();
    // Clearing the grid removes its rows together with their orders.
    core->ClearGrid(grid);
    EXPECT_EQ(grid.GetRows()->GetCount(), 0);
    // The core goes first, while its host, the grid and the owner's settings still exist;
    // destroying the owner window then takes the child host with it.
    core.reset();
    owner.DestroyWindow();
}

// An orders grid holding records (not in virtual mode): the notified row's
// own record gives the order; the checked records are those whose cell in the
// check column is checked.
TEST(ReportActions, AGridHoldingRecordsTakesItsOrdersFromTheRecords) {
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    qvReportInit();
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&texts));
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 400)));
    CTradeReportCore& core = *dlg.GetCore();
    ASSERT_NE(core.GetOrdersController(), nullptr);
    const int checkColumn = core.GetOrdersController()->GetCheckColumn();
    // A negative column would make the loop below add no cells at all, and reading the check cell
    // would then fail far from the cause.
    ASSERT_GE(checkColumn, 0);
    CDatReportCtrl& grid = core.GetOrdersGrid();
    grid.SetVirtualMode(nullptr, 0);
    // The grid's rows own the orders they are given (cleared with the grid).
    auto* order = new COrder;
    order->TSID = "T1";
    order->Account = "9801234";
    order->ID = "2330";
    order->BS = VT_BS_BUY;
    auto* withOrder = new CStockTradeRec(FALSE, nullptr, order, nullptr);
    // A record can have no order behind it. It is the counterpart to the first row: it can be
    // checked like any other, but must not count as something to send.
    auto* without = new CStockTradeRec(FALSE, nullptr, nullptr, nullptr);
    for (CStockTradeRec* rec : {withOrder, without}) {
        for (int c = 0; c <= checkColumn; ++c)
            rec->AddItem(new CXTPReportRecordItem)->HasCheckbox(c == checkColumn);
        grid.AddRecord(rec);
    }
    grid.Populate();
    ASSERT_FALSE(grid.IsVirtualMode());
    ASSERT_EQ(grid.GetRows()->GetCount(), 2);

    // Nothing checked: the action button says so; a checked row without an
    // order is no order either.
    EXPECT_EQ(core.RunAction(REPORT_ACT_CANCEL, -1), REPORT_ACTION_NONE);
    without->GetItem(checkColumn)->SetChecked(TRUE);
    EXPECT_EQ(core.RunAction(REPORT_ACT_CANCEL, -1), REPORT_ACTION_NONE);
    // Two messages, one for each attempt: a checked row without an order is reported in the same
    // way as no check at all.
    EXPECT_EQ(texts.size(), 2u);
    // The checked row with an order goes on to the send (no trade library here).
    withOrder->GetItem(checkColumn)->SetChecked(TRUE);
    texts.clear();
    EXPECT_EQ(core.RunAction(REPORT_ACT_CANCEL, -1), REPORT_ACTION_FAILED);
    EXPECT_TRUE(texts.empty());
    // The action button reads the check column it is given.
    EXPECT_EQ(core.CancelCheckedOrders(checkColumn), REPORT_ACTION_FAILED);
    // The records have cells 0 to checkColumn, so this index is one past the last cell and must be
    // read as not checked.
    EXPECT_EQ(core.CancelCheckedOrders(checkColumn + 1), REPORT_ACTION_NONE) << "no check there";
    texts.clear();
    // A record passed along with the row number is the source of the order. This one has none, so
    // the action ends there; the same call with the other record gets as far as the send.
    EXPECT_EQ(core.RunAction(REPORT_ACT_CANCEL, 1, without), REPORT_ACTION_NO_ORDER);
    EXPECT_EQ(core.RunAction(6906, 0, withOrder), REPORT_ACTION_FAILED);

    // The row command of the notified row: the answer is 1 for the commands
    // of such a grid (6903 does nothing) and for the detail, which opens.
    struct Case { int id; LRESULT answer; int windows; };
    for (const Case& k : {Case{REPORT_ACT_CANCEL, 1, 0}, Case{6906, 1, 0}, Case{REPORT_ACT_CANCEL_PREORDER, 1, 0},
                          Case{REPORT_ACT_CHANGE_PRICE, 1, 0}, Case{REPORT_ACT_DETAIL, 1, 1}, Case{6999, 0, 0}}) {
        // Taken anew for each case, so a detail left open by an earlier case is not counted again.
        const int before = qvTradeViewOpenWindowCount();
        DAT_NM_REPORTACTION nm{};
        nm.item.hdr.hwndFrom = grid.GetSafeHwnd();
        nm.item.hdr.idFrom = IDC_REPORT_ORDERS;
        nm.item.hdr.code = DAT_NM_ACTIONCLICK;
        nm.item.pRow = grid.GetRows()->GetAt(0);
        nm.nActionID = k.id;
        LRESULT answer = 0;
        EXPECT_TRUE(core.OnNotify(&nm.item.hdr, &answer)) << k.id;
        EXPECT_EQ(answer, k.answer) << k.id;
        EXPECT_EQ(qvTradeViewOpenWindowCount() - before, k.windows) << k.id;
    }
    // An overseas report opens no detail and leaves the answer.
    core.SetShownMarket(REPORT_MARKET_OVERSEAS);
    const int before = qvTradeViewOpenWindowCount();
    DAT_NM_REPORTACTION nm{};
    nm.item.hdr = {grid.GetSafeHwnd(), IDC_REPORT_ORDERS, static_cast<UINT>(DAT_NM_ACTIONCLICK)};
    nm.item.pRow = grid.GetRows()->GetAt(0);
    nm.nActionID = REPORT_ACT_DETAIL;
    LRESULT answer = 0;
    EXPECT_TRUE(core.OnNotify(&nm.item.hdr, &answer));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(qvTradeViewOpenWindowCount(), before);
    // Closes the detail opened by the table above, which is a window of its own and is not closed
    // here by destroying the dialog.
    if (CWnd* detail = qvTradeViewLastWindow())
        detail->DestroyWindow();
    dlg.DestroyWindow();
}

// An orders grid holding records: the check menu and the check column's
// header set the rows' own check cells, and clearing the grid removes its
// rows together with their orders.
TEST(ReportActions, AGridHoldingRecordsIsCheckedAndClearedByItsRows) {
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    qvReportInit();
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, sorvik::test::AnswerDefault(&texts));
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 800, 400)));
    CTradeReportCore& core = *dlg.GetCore();
    ASSERT_NE(core.GetOrdersController(), nullptr);
    const int column = core.GetOrdersController()->GetCheckColumn();
    ASSERT_GE(column, 0);
    CDatReportCtrl& grid = core.GetOrdersGrid();
    grid.SetVirtualMode(nullptr, 0);
    // A buy, a sell, and a row without an order.
    std::vector<CStockTradeRec*> recs;
    // One row for each case the check commands must tell apart. The plain pointers are kept to
    // read the rows' state later; the records belong to the grid once they are added.
    for (char side : {VT_BS_BUY, VT_BS_SELL, VT_BS_NONE}) {
        COrder* order = nullptr;
        if (side != VT_BS_NONE) {
            order = new COrder;
            order->ID = "2330";
            order->BS = side;
        }
        auto* rec = new CStockTradeRec(FALSE, nullptr, order, nullptr);
        for (int c = 0; c <= column; ++c)
            rec->AddItem(new CXTPReportRecordItem)->HasCheckbox(c == column);
        grid.AddRecord(rec);
        recs.push_back(rec);
    }
    grid.Populate();
    ASSERT_FALSE(grid.IsVirtualMode());
    // Gives one digit per row in the order buy, sell, no order, so "010" means that just the sell
    // row is checked.
    auto checks = [&] {
        std::string s;
        for (CStockTradeRec* rec : recs)
            s += grid.IsItemChecked(rec, column) ? '1' : '0';
        return s;
    };
    struct Case { UINT command; const char* checked; };
    // The cases run on the state left by the one before: "100" followed by "010" shows that
    // choosing the sells also clears the buys. Checking all includes the row without an order,
    // which neither side command picks.
    for (const Case& k : {Case{ID_REPORT_CHECK_BUY, "100"}, Case{ID_REPORT_CHECK_SELL, "010"},
                          Case{ID_REPORT_CHECK_ALL, "111"}, Case{ID_REPORT_UNCHECK_ALL, "000"}}) {
        EXPECT_TRUE(core.OnCommand(k.command, 0)) << k.command;
        EXPECT_EQ(checks(), k.checked) << k.command;
    }
    // The checked sell row is what the action button takes.
    core.OnCommand(ID_REPORT_CHECK_SELL, 0);
    EXPECT_EQ(core.CancelCheckedOrders(column), REPORT_ACTION_FAILED) << "taken, no trade library to send it";
    EXPECT_TRUE(texts.empty());

    // A click on the check column's header checks every row, the next unchecks them.
    CXTPReportColumn* header = grid.GetColumns()->Find(column);
    ASSERT_NE(header, nullptr);
    // Zeroed, so the notification has no row; a column without a row is what marks a click on the
    // header.
    XTP_NM_REPORTRECORDITEM click{};
    click.hdr = {grid.GetSafeHwnd(), IDC_REPORT_ORDERS, static_cast<UINT>(NM_CLICK)};
    click.pColumn = header;
    LRESULT answer = 0;
    // The sell row is still checked from before. The first click completes the set to "111" and
    // does not flip the rows one by one, which would give "101"; the second clears it.
    EXPECT_TRUE(core.OnNotify(&click.hdr, &answer));
    EXPECT_EQ(checks(), "111");
    EXPECT_TRUE(core.OnNotify(&click.hdr, &answer));
    EXPECT_EQ(checks(), "000");
    // A click on the fills grid's header, on a column of the same item
    // index, is the fills controller's: the orders' checks stay.
    CDatReportCtrl& fillsGrid = core.GetFillsGrid();
    CXTPReportColumn* fillsHeader = fillsGrid.GetColumns() ? fillsGrid.GetColumns()->Find(column) : nullptr;
    ASSERT_NE(fillsHeader, nullptr);
    XTP_NM_REPORTRECORDITEM fillsClick{};
    fillsClick.hdr = {fillsGrid.GetSafeHwnd(), IDC_REPORT_FILLS, static_cast<UINT>(NM_CLICK)};
    fillsClick.pColumn = fillsHeader;
    EXPECT_TRUE(core.OnNotify(&fillsClick.hdr, &answer));
    EXPECT_EQ(checks(), "000");
    // The state is "000" after the second click above, and the click on the fills header in
    // between must not use up a turn, so this one checks the rows again.
    EXPECT_TRUE(core.OnNotify(&click.hdr, &answer)) << "the orders' header still alternates";
    EXPECT_EQ(checks(), "111");

    // Cleared (as at a logout): no rows, no records; the orders go with them
    // (the address checker reports one left behind).
    core.ClearGrid(grid);
    EXPECT_EQ(grid.GetRecords()->GetCount(), 0);
    EXPECT_EQ(grid.GetRows()->GetCount(), 0);
    dlg.DestroyWindow();
}

} // namespace
