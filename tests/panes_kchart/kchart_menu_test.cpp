// The K-line chart pane's context menu (menu 8580) and frequency button menu:
// the frequency list, the indicator lists of the sub chart under the
// pointer, the overlays of chart kinds without a window, and the chart
// styles offered at the end of the menu.
#include "chart/chartstylelist.h"
#include "chart/kchartmodedata.h"
#include "chart/tachartwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneframe.h"
#include "qvstock/qvstock.h"
#include "pages/records/panerecord.h"
#include "panes/kchart/kchartpanewnd.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr uint64_t kMenuSeed = 20240611;
constexpr int kMenuDate = 20240605;
constexpr UINT kMissing = static_cast<UINT>(-1);

class KChartMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scheme.ok());
        if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kMenuSeed, kMenuDate, &clock, nullptr, nullptr));
    }

    void TearDown() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        else delete frame;
        frame = nullptr;
        pane = nullptr;
        if (host.GetSafeHwnd()) host.DestroyWindow();
        records.clear();
        delete record;
        record = nullptr;
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
    }

    // A frame with one K-line pane on a day chart of `symbol`.
    CKChartPaneWnd* MakePane(const char* symbol) {
        host.CreateEx(0, AfxRegisterWndClass(0), "K-line menu test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CRect(0, 0, 800, 520), nullptr, 0);
        record = new CPaneRecord;
        record->SetModeNo(10);
        auto* data = new CKChartModeData;
        data->SetInit(1);
        data->SetSymbol(symbol, TRUE, FALSE);
        data->Normalize();
        record->AddModeData(data, 10);
        records.push_back(record);
        frame = new CPaneFrame;
        CRect client;
        host.GetClientRect(&client);
        if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, &host, 1, &records))
            return nullptr;
        pane = dynamic_cast<CKChartPaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) return nullptr;
        CRect inside;
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        return pane;
    }

    // The screen point at the middle of a chart area (0 the main chart).
    CPoint AreaPoint(int area) {
        RECT r{};
        pane->GetChartWnd()->GetChartAreaRect(area, &r);
        CPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        pane->GetChartWnd()->ClientToScreen(&p);
        return p;
    }

    static bool Grayed(CMenu* items, int pos) {
        return (items->GetMenuState(static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED) != 0;
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kMenuDate, 11 * 3600)};
    sorvik::test::TestColorScheme scheme;
    CWnd host;
    CPaneFrame* frame = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    CKChartPaneWnd* pane = nullptr;
};

// Indicator ids and the commands that pick them, row by row and at the
// rows' ends.
TEST(KChartMenuTables, IndicatorCommands) {
    struct Case {
        int id;
        UINT command;
    };
    const Case cases[] = {{1, 8651},    {54, 8704},    {101, 8721}, {107, 8727}, {201, 8751}, {236, 8786},
                          {1001, 8801}, {1033, 8833},  {2001, 8851}, {2017, 8867}, {55, 0},    {108, 0},
                          {999, 0},     {-1, 0},       {2019, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CKChartPaneWnd::CommandOfIndicator(c.id), c.command) << c.id;
        if (c.command == 0) continue;
        int group = -1;
        int id = -1;
        CKChartPaneWnd::IndicatorOfCommand(c.command, &group, &id);
        EXPECT_EQ(id, c.id) << c.command;
    }
}

// The frequency button shows the context menu's first popup: no tick chart,
// the day chart checked; the context menu keeps the same list at its top,
// and the chart kinds, overlays and five indicator lists behind it.
TEST_F(KChartMenu, FrequencyListAndLayout) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CMenu freq;
    ASSERT_TRUE(pane->BuildFreqMenu(&freq));
    EXPECT_EQ(freq.GetMenuState(8582, MF_BYCOMMAND), kMissing);
    EXPECT_TRUE(freq.GetMenuState(8595, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(freq.GetMenuState(8603, MF_BYCOMMAND) & MF_CHECKED, 0u);
    const bool adjusted = pane->GetStockKey()->IsAdjustDataAvailable();
    for (UINT id : {8598u, 8599u, 8600u}) EXPECT_EQ(freq.GetMenuState(id, MF_BYCOMMAND) != kMissing, adjusted) << id;

    CMenu menu;
    ASSERT_TRUE(pane->BuildContextMenu(&menu));
    CMenu* items = menu.GetSubMenu(0);
    ASSERT_NE(items, nullptr);
    CMenu* list = items->GetSubMenu(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetMenuItemCount(), freq.GetMenuItemCount());
    EXPECT_EQ(list->GetMenuState(8582, MF_BYCOMMAND), kMissing);
    ASSERT_NE(items->GetSubMenu(1), nullptr);
    EXPECT_NE(items->GetSubMenu(1)->GetMenuState(8611, MF_BYCOMMAND), kMissing);
    ASSERT_NE(items->GetSubMenu(2), nullptr);
    EXPECT_NE(items->GetSubMenu(2)->GetMenuState(8630, MF_BYCOMMAND), kMissing);
    EXPECT_FALSE(Grayed(items, 2));
    // Each indicator list holds its catalogue: 33, 17, 34, 14 and 39 entries.
    const int counts[5] = {33, 17, 34, 14, 39};
    for (int pos = 3; pos <= 7; ++pos) {
        CMenu* ind = items->GetSubMenu(pos);
        ASSERT_NE(ind, nullptr) << pos;
        EXPECT_EQ(ind->GetMenuItemCount(), counts[pos - 3]) << pos;
        for (int i = 0; i < ind->GetMenuItemCount(); ++i) {
            CString name;
            ind->GetMenuString(static_cast<UINT>(i), name, MF_BYPOSITION);
            EXPECT_FALSE(name.IsEmpty()) << pos << " " << i;
        }
        // Without a point on a sub chart the lists are grayed.
        EXPECT_TRUE(Grayed(items, pos)) << pos;
    }
    EXPECT_NE(items->GetSubMenu(17), nullptr);
}

// A right click on the main chart grays the indicator lists; one on a sub
// chart offers them with the sub chart's indicator checked; the sixth sub
// chart is treated as the main chart.
TEST_F(KChartMenu, IndicatorListsFollowThePointer) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    ASSERT_NE(data, nullptr);
    const int freq = data->GetFreqType();
    ASSERT_GE(CKChartPaneWnd::ShownSubChartIndex(data, 1), 0) << "the default chart shows a sub chart";
    const int sub = CKChartPaneWnd::ShownSubChartIndex(data, 1);
    ASSERT_LT(sub, 5);
    const int id = data->GetSubChart(freq, sub)->GetIndicatorID(1);
    const UINT command = CKChartPaneWnd::CommandOfIndicator(id);
    ASSERT_NE(command, 0u);

    CMenu onMain;
    ASSERT_TRUE(pane->BuildContextMenu(&onMain, AreaPoint(0)));
    for (int pos = 3; pos <= 7; ++pos) EXPECT_TRUE(Grayed(onMain.GetSubMenu(0), pos)) << pos;
    EXPECT_EQ(onMain.GetSubMenu(0)->GetMenuState(command, MF_BYCOMMAND) & MF_CHECKED, 0u);

    CMenu onSub;
    ASSERT_TRUE(pane->BuildContextMenu(&onSub, AreaPoint(1)));
    CMenu* items = onSub.GetSubMenu(0);
    for (int pos = 3; pos <= 7; ++pos) EXPECT_FALSE(Grayed(items, pos)) << pos;
    EXPECT_TRUE(items->GetMenuState(command, MF_BYCOMMAND) & MF_CHECKED);

    // Only the sixth sub chart shown: its area is the first after the main
    // chart, and the lists are grayed there.
    for (int i = 0; i < 6; ++i) data->GetSubChart(freq, i)->SetShown(i == 5);
    EXPECT_EQ(CKChartPaneWnd::ShownSubChartIndex(data, 1), 5);
    CMenu onSixth;
    ASSERT_TRUE(pane->BuildContextMenu(&onSixth, AreaPoint(1)));
    for (int pos = 3; pos <= 7; ++pos) EXPECT_TRUE(Grayed(onSixth.GetSubMenu(0), pos)) << pos;
}

// Parameters the pane was given (the indicator dialog's way back) come again
// when the user picks another indicator for that sub chart from the context
// menu and then the first one once more.
TEST_F(KChartMenu, IndicatorPickedAgainKeepsTheParametersLastUsed) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    ASSERT_NE(data, nullptr);
    const int freq = data->GetFreqType();
    ASSERT_EQ(CKChartPaneWnd::ShownSubChartIndex(data, 2), 1);
    ASSERT_EQ(data->GetSubChart(freq, 1)->GetIndicatorID(1), 1004);
    CKChartModeData edited(*data);
    const int own[4] = {10, 20, 5, 2};
    for (int p = 0; p < 4; ++p) edited.GetSubChart(freq, 1)->SetParam(p, own[p]);
    ASSERT_TRUE(pane->ApplySettings(data, &edited));
    data->SetSelectedArea(2);
    pane->SendMessage(WM_COMMAND, CKChartPaneWnd::CommandOfIndicator(1002), 0);
    ASSERT_EQ(data->GetSubChart(freq, 1)->GetIndicatorID(1), 1002);
    pane->SendMessage(WM_COMMAND, CKChartPaneWnd::CommandOfIndicator(1004), 0);
    const auto* sub = data->GetSubChart(freq, 1);
    ASSERT_EQ(sub->GetIndicatorID(1), 1004);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(sub->GetParam(p), own[p]) << p;
}

// The overlays are grayed for the chart kinds the pane has no window for.
TEST_F(KChartMenu, OverlaysGrayedForKindsWithoutWindow) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    for (int type : {0, 1, 2, 3, 4, 5, 6}) {
        data->SetMainChartType(type);
        CMenu menu;
        ASSERT_TRUE(pane->BuildContextMenu(&menu)) << type;
        EXPECT_EQ(Grayed(menu.GetSubMenu(0), 2), type == 3 || type == 4 || type == 6) << type;
    }
}

// Styles flagged for the menu head the style popup in their order, "&"
// doubled; a style command applies its settings and becomes the current
// style.
TEST_F(KChartMenu, StylesOfferedAndApplied) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    ChartStyleList styles;
    CKChartModeData plain(*data);
    const int freq = data->GetFreqType();
    const BOOL band = data->GetMainSettings(freq)->GetBBand();
    CKChartModeData banded(*data);
    banded.GetMainSettings(freq)->SetBBand(band ? FALSE : TRUE);
    styles.AddStyle("A&B", banded);
    styles.AddStyle("Hidden", plain);
    styles.AddStyle("Plain", plain);
    styles.SetChecked("A&B", 1);
    styles.SetChecked("Plain", 1);
    ASSERT_TRUE(styles.Save());

    CMenu menu;
    ASSERT_TRUE(pane->BuildContextMenu(&menu));
    CMenu* items = menu.GetSubMenu(0);
    CMenu* popup = nullptr;
    for (int i = items->GetMenuItemCount() - 1; i >= 0 && !popup; --i) {
        if (CMenu* s = items->GetSubMenu(i); s && s->GetMenuItemCount() > 0 && s->GetMenuItemID(0) >= 25600) popup = s;
    }
    ASSERT_NE(popup, nullptr);
    // The two styles, a separator, then the style commands.
    ASSERT_EQ(popup->GetMenuItemCount(), 6);
    EXPECT_TRUE(popup->GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR);
    for (UINT k = 0; k < 3; ++k) EXPECT_EQ(popup->GetMenuItemID(static_cast<int>(3 + k)), 8560u + k);
    CString first;
    CString second;
    popup->GetMenuString(0, first, MF_BYPOSITION);
    popup->GetMenuString(1, second, MF_BYPOSITION);
    EXPECT_STREQ(first.GetString(), "A&&B");
    EXPECT_STREQ(second.GetString(), "Plain");
    const UINT abCommand = popup->GetMenuItemID(0);
    EXPECT_EQ(popup->GetMenuItemID(1), 25600u);
    EXPECT_EQ(abCommand, 25601u);
    ASSERT_EQ(pane->GetStyleMenuNames().size(), 2u);
    EXPECT_STREQ(pane->GetStyleMenuNames()[1].GetString(), "A&B");

    pane->SendMessage(WM_COMMAND, abCommand, 0);
    EXPECT_STREQ(pane->GetStyleName().GetString(), "A&B");
    EXPECT_NE(pane->GetChartModeData()->GetMainSettings(freq)->GetBBand(), band);
    // A command past the offered styles changes nothing.
    pane->SendMessage(WM_COMMAND, 25650, 0);
    EXPECT_STREQ(pane->GetStyleName().GetString(), "A&B");
}

// The frequency button tracks its list and the chosen frequency is shown;
// a right click on the chart tracks the full menu.
TEST_F(KChartMenu, ButtonAndRightClickTrackTheMenus) {
    ASSERT_TRUE(MakePane("2330.TW"));
    int tracked = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) -> int {
        ++tracked;
        return tracked == 1 ? 8596 : 7502;
    });
    pane->SendMessage(WM_COMMAND, 8558, 0);
    EXPECT_EQ(tracked, 1);
    EXPECT_EQ(pane->GetChartModeData()->GetFreqType(), 9);   // the week chart
    const int title = pane->GetChartModeData()->GetShowTitle();
    const CPoint onMain = AreaPoint(0);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->GetChartWnd()->GetSafeHwnd()),
                      MAKELPARAM(onMain.x, onMain.y));
    EXPECT_EQ(tracked, 2);
    // The title switch chosen from the menu.
    EXPECT_NE(pane->GetChartModeData()->GetShowTitle(), title);
    xtpkit::SetPopupBarResponder(nullptr);
}

// The menu written out as text, and the pane pictured, for a look at both.
TEST_F(KChartMenu, Picture) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "SORVIK_PICS_DIR not set";
    ASSERT_TRUE(MakePane("2330.TW"));
    CMenu menu;
    ASSERT_TRUE(pane->BuildContextMenu(&menu, AreaPoint(1)));
    std::string text;
    std::function<void(CMenu*, int)> dump = [&](CMenu* m, int depth) {
        for (int i = 0; i < m->GetMenuItemCount(); ++i) {
            CString name;
            m->GetMenuString(static_cast<UINT>(i), name, MF_BYPOSITION);
            const UINT state = m->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
            const bool separator = !(state & MF_POPUP) && (state & MF_SEPARATOR);
            text += std::string(static_cast<size_t>(depth) * 2, ' ') + std::to_string(i) + " " +
                    (separator ? std::string("----") : std::string(name.GetString())) +
                    (state & MF_GRAYED ? " [grayed]" : "") + (state & MF_CHECKED ? " [checked]" : "") + "\n";
            if (CMenu* sub = m->GetSubMenu(i)) dump(sub, depth + 1);
        }
    };
    dump(menu.GetSubMenu(0), 0);
    std::FILE* f = std::fopen((std::string(dir) + "/kchart_menu.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    host.ShowWindow(SW_SHOW);
    host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), (std::string(dir) + "/kchart_menu_pane.png").c_str()));
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) -> int {
        if (bar && bar->GetSafeHwnd())
            win32ui::RenderWindowToPng(bar->GetSafeHwnd(), (std::string(dir) + "/kchart_menu_popup.png").c_str());
        return 0;
    });
    const CPoint onSub = AreaPoint(1);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->GetChartWnd()->GetSafeHwnd()),
                      MAKELPARAM(onSub.x, onSub.y));
    xtpkit::SetPopupBarResponder(nullptr);
}

} // namespace
