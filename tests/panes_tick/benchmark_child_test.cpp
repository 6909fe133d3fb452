// The benchmark child of the tick pane (kind 26): its axis and scale rules,
// the benchmark it follows and its chart on the simulated market.
#include "tick_pane_fixture.h"

#include "common/base/threadtooltip.h"
#include "common/stock/stockmgr.h"
#include "panes/tick/chart/chartparts.h"
#include "panes/tick/related/benchmarkwnd.h"
#include "panes/tick/related/tickbenchmark.h"
#include "win32/commctrl.h"

using namespace ticktest;

namespace {

using BenchW = CBenchMarkWnd;

TEST(BenchmarkRules, SessionsAndTheirExtension) {
    const struct {
        int times[2];
        int extension;
        int s0, e0, s1, e1;
    } cases[] = {
        // Only the last session is extended.
        {{9301200, 13001600}, 7, 34200, 43200, 46800, 58020},
        {{9301200, 13001600}, 10, 34200, 43200, 46800, 58200},
        {{9001330, -1}, 10, 32400, 49200, 0, 0},
    };
    for (const auto& c : cases) {
        const BenchW::Sessions s = BenchW::SessionsOf(c.times, c.extension);
        EXPECT_EQ(s.start[0], c.s0);
        EXPECT_EQ(s.end[0], c.e0);
        EXPECT_EQ(s.start[1], c.s1);
        EXPECT_EQ(s.end[1], c.e1);
    }
    EXPECT_EQ(BenchW::ExtensionOf(1, false), 7);
    EXPECT_EQ(BenchW::ExtensionOf(1, true), 10);
    EXPECT_EQ(BenchW::ExtensionOf(2, false), 10);
}

TEST(BenchmarkRules, TimeToXOverTwoSessions) {
    int t[2] = {9301200, 13001600};
    const BenchW::Sessions s = BenchW::SessionsOf(t, 7);
    // A tick in the lunch break lies where the first session ends and the second starts.
    const int noon = BenchW::TimeToX(s, 0, 1001, 43200);
    EXPECT_EQ(BenchW::TimeToX(s, 0, 1001, 45000), noon);
    EXPECT_EQ(BenchW::TimeToX(s, 0, 1001, 46800), noon);
    EXPECT_EQ(BenchW::TimeToX(s, 0, 1001, 34200), 0);
    EXPECT_EQ(BenchW::TimeToX(s, 0, 1001, 30000), 0) << "before the first session";
    EXPECT_EQ(BenchW::TimeToX(s, 0, 1001, 58020), 1000);
    // A night session to midnight followed by one from 0: other times at the left.
    BenchW::Sessions night;
    night.start[0] = 54000;
    night.end[0] = 86400;
    night.start[1] = 0;
    night.end[1] = 18000;
    EXPECT_EQ(BenchW::TimeToX(night, 0, 1001, 30000), 0);
    BenchW::Sessions none;
    EXPECT_EQ(BenchW::TimeToX(none, 5, 1001, 40000), 5);
}

TEST(BenchmarkRules, ScaleModesAndTheTickWindow) {
    const struct {
        int type;
        bool limits;
        int yScale, mode, variant;
    } cases[] = {
        {1, true, 1, 2, 1}, {1, false, 1, 3, 3}, {2, false, 1, 3, 2}, {1, false, 2, 3, 3},
        {1, true, 2, 2, 1}, {2, false, 3, 3, 4}, {6, true, 4, 4, 3},  {1, true, 9, 0, 1},
    };
    for (const auto& c : cases) {
        int mode = -1, variant = -1;
        BenchW::YScaleModeOf(c.type, c.limits, c.yScale, mode, variant);
        EXPECT_EQ(mode, c.mode) << c.type << " " << c.yScale;
        EXPECT_EQ(variant, c.variant) << c.type << " " << c.yScale;
    }
    // 60 % away from the reference picks 100 % after 50 %.
    static const double ps[] = {2, 5, 7, 10, 15, 25, 50, 100, 200, 300, 500};
    EXPECT_EQ(BenchW::FirstPercentAbove(ps, 11, 1000, 600), 100);
    EXPECT_EQ(BenchW::FirstPercentAbove(ps, 11, 1000, 6000), -1);
    // 300 pixels: 4 per tick; once the ticks fill the width the newest sits at 80 %.
    EXPECT_EQ(BenchW::PixelsPerTickFor(300), 4);
    EXPECT_EQ(BenchW::PixelsPerTickFor(150), 2);
    EXPECT_EQ(BenchW::AdjustedStart(-1, 10, 301, 4), 0);
    const int b = (300 * 80 / 100 - 1) / 4;
    EXPECT_EQ(BenchW::AdjustedStart(0, 75, 301, 4), 75 - b);
    EXPECT_EQ(BenchW::AdjustedStart(0, 10, 0, 4), -1);
    EXPECT_STREQ(BenchW::DifferenceText(150000, 100000, 0.0001).GetString(), "+5.00");
    EXPECT_STREQ(BenchW::DifferenceText(100, 300, 0.01).GetString(), "-2.00");
}

// The window asks the program's stock manager for its benchmark's key.
class BenchmarkChild : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        ASSERT_TRUE(notify.CreateEx(0, AfxRegisterWndClass(0), "stocks", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        ASSERT_NO_FATAL_FAILURE(sorvik::test::StartStockMgr(stocks, &notify, home.str().c_str()));
    }
    void TearDown() override {
        TearDownPane();
        if (stocks && g_pStockMgr == stocks) g_pStockMgr = nullptr;
        if (stocks) {
            stocks->Fini();
            delete stocks;
            stocks = nullptr;
        }
        if (notify.GetSafeHwnd()) notify.DestroyWindow();
        TickPaneFixture::TearDown();
    }
    CWnd notify;
    CStockMgr* stocks = nullptr;
};

// A stock without benchmark lists follows the weighted index: its quote,
// its advance and decline table and its line over the day's sessions.
TEST_F(BenchmarkChild, FollowsTheWeightedIndexByDefault) {
    auto* w = dynamic_cast<BenchW*>(ShowSubKind("2330.TW", BenchW::kKind));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(60);
    ASSERT_NE(w->GetBenchmarkKey(), nullptr);
    EXPECT_STREQ(w->GetBenchmarkKey()->GetID().GetString(), "TSE.TW");
    EXPECT_FALSE(w->IsTickAxis());
    EXPECT_EQ(w->GetSessions().start[0], 9 * 3600);
    EXPECT_GT(w->GetRangeTop(), w->GetRangeBottom());
    EXPECT_GT(w->GetRangeBottom(), 0);
    const int ref = w->GetBenchmarkKey()->GetField(FID_REF);
    EXPECT_LT(w->GetRangeBottom(), ref);
    EXPECT_GT(w->GetRangeTop(), ref);
    int value = 0;
    EXPECT_NE(w->GetFieldText(48, value), "--");
    EXPECT_EQ(value, w->GetBenchmarkKey()->GetField(FID_PRICE));
    EXPECT_STREQ(BenchW::GetFieldLabel(48, 2).GetString(), CStrUtil::LoadResourceString(39004).GetString());
    EXPECT_STREQ(BenchW::GetFieldLabel(48, 1).GetString(), CStrUtil::LoadResourceString(39001).GetString());
    SavePanePicture("tick-benchmark.png");
}

// The active list's first symbol, checked or not, is the benchmark.
TEST_F(BenchmarkChild, TheActiveListsFirstSymbol) {
    auto* w = dynamic_cast<BenchW*>(ShowSubKind("2330.TW", BenchW::kKind));
    ASSERT_NE(w, nullptr);
    CTickModeData* data = w->GetHostModeData();
    ASSERT_NE(data, nullptr);
    CTickBenchmarkList* list = data->GetBenchmarkList(data->GetBenchmarkListIndex());
    if (!list) GTEST_SKIP() << "no benchmark list to fill";
    list->GetItems().clear();
    CTickBenchmarkItem item;
    item.symbolId = "2317.TW";
    item.checked = false;
    list->GetItems().push_back(item);
    w->OnSymbolChanged();
    ASSERT_NE(w->GetBenchmarkKey(), nullptr);
    EXPECT_STREQ(w->GetBenchmarkKey()->GetID().GetString(), "2317.TW");
    Run(30);
    EXPECT_GT(w->GetRangeTop(), 0);
    // A stock's grid holds its reference price.
    bool hasRef = false;
    for (int i = 0; i < 10; ++i) hasRef |= w->GetGridLevels()[i] == w->GetBenchmarkKey()->GetField(FID_REF);
    EXPECT_TRUE(hasRef);
    SavePanePicture("tick-benchmark-stock.png");
}

// Without the stock manager no key is made: only the background shows
// until the next symbol change.
TEST_F(BenchmarkChild, NoKeyWithoutTheStockManager) {
    auto* w = dynamic_cast<BenchW*>(ShowSubKind("2330.TW", BenchW::kKind));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetBenchmarkKey(), nullptr);
    g_pStockMgr = nullptr;
    w->OnSymbolChanged();
    EXPECT_EQ(w->GetBenchmarkKey(), nullptr);
    Run(5);
    g_pStockMgr = stocks;
    w->OnSymbolChanged();
    EXPECT_NE(w->GetBenchmarkKey(), nullptr);
}

// Both tool-tip text requests are answered (an empty tip) once the thread
// has its tip control; before that the request is left to others.
TEST_F(BenchmarkChild, ToolTipRequestsOfBothForms) {
    auto* w = dynamic_cast<BenchW*>(ShowSubKind("2330.TW", BenchW::kKind));
    ASSERT_NE(w, nullptr);
    for (UINT code : {static_cast<UINT>(TTN_NEEDTEXTA), static_cast<UINT>(TTN_NEEDTEXTW)}) {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = nullptr;
        info.hdr.idFrom = 3;
        info.hdr.code = code;
        const LRESULT answered = w->SendMessage(WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&info));
        if (!GetThreadToolTip()) {
            EXPECT_EQ(answered, 0) << code;
            continue;
        }
        EXPECT_NE(answered, 0) << code;
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_EQ(info.lpszText[0], 0) << "the tip's text is empty";
    }
}

// The caption's place once painted; a click elsewhere keeps the
// pane's symbol; message 0x601 stores a new symbol in the settings record.
TEST_F(BenchmarkChild, CaptionPlaceAndTheSymbolMessage) {
    auto* w = dynamic_cast<BenchW*>(ShowSubKind("2330.TW", BenchW::kKind));
    ASSERT_NE(w, nullptr);
    SavePanePicture("tick-benchmark-caption.png");
    // The caption's place is taken when it is painted.
    w->Invalidate(FALSE);
    w->UpdateWindow();
    const CRect caption = w->GetCaptionRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    const CPoint inside = caption.CenterPoint();
    w->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    CRect client;
    w->GetClientRect(&client);
    // Off the caption: the symbol record keeps the pane's own symbol.
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.CenterPoint().x, client.bottom - 5));
    w->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.CenterPoint().x, client.bottom - 5));
    EXPECT_STREQ(w->GetHostModeData()->GetSymbolID().GetString(), "2330.TW");
    // Message 0x601 stores another symbol in the record unless it is locked.
    w->SendMessage(0x601, reinterpret_cast<WPARAM>("2317.TW"), 0);
    EXPECT_STREQ(w->GetHostModeData()->GetSymbolID().GetString(), "2317.TW");
    w->SendMessage(0x601, reinterpret_cast<WPARAM>(""), 0);
    EXPECT_STREQ(w->GetHostModeData()->GetSymbolID().GetString(), "2317.TW");
}

// A reload without a drawing-tool manager leaves the window as it is.
TEST_F(BenchmarkChild, ReloadNeedsTheToolManager) {
    auto* w = dynamic_cast<BenchW*>(ShowSubKind("2330.TW", BenchW::kKind));
    ASSERT_NE(w, nullptr);
    Run(20);
    const int top = w->GetRangeTop();
    ASSERT_GT(top, 0);
    if (w->GetToolMgr()) GTEST_SKIP() << "a tool manager is present";
    w->OnDataReload();
    EXPECT_EQ(w->GetRangeTop(), top);
    EXPECT_FALSE(w->IsToolReady());
}

// Y-scale 4: the range lies within the percent of the reference, and the
// labelled levels within the range.
TEST_F(BenchmarkChild, PercentScaleAroundTheReference) {
    auto* w = dynamic_cast<BenchW*>(ShowSubKind("2330.TW", BenchW::kKind));
    ASSERT_NE(w, nullptr);
    Run(30);
    CTickModeData* data = w->GetHostModeData();
    ASSERT_NE(data, nullptr);
    data->SetYScale(4);
    data->SetPercent(3);
    w->RefreshScale();
    ASSERT_NE(w->GetBenchmarkKey(), nullptr);
    const int r = w->GetBenchmarkKey()->GetField(FID_REF);
    ASSERT_GT(r, 0);
    ASSERT_GT(w->GetRangeTop(), r);
    ASSERT_LT(w->GetRangeBottom(), r);
    EXPECT_LE((w->GetRangeTop() - r) * 100.0 / r, 3.0);
    EXPECT_LE((r - w->GetRangeBottom()) * 100.0 / r, 3.0);
    int shown = 0;
    for (int i = 0; i < 10; ++i) {
        const int v = w->GetGridLevels()[i];
        if (v == 0) continue;
        ++shown;
        EXPECT_GE(v, w->GetRangeBottom());
        EXPECT_LE(v, w->GetRangeTop());
    }
    EXPECT_GT(shown, 1);
    SavePanePicture("tick-benchmark-percent.png");
}

// A forex benchmark other than "TWD.FX" runs on the tick axis.
TEST_F(BenchmarkChild, ForexBenchmarkOnTheTickAxis) {
    auto* w = dynamic_cast<BenchW*>(ShowSubKind("2330.TW", BenchW::kKind));
    ASSERT_NE(w, nullptr);
    CTickModeData* data = w->GetHostModeData();
    CTickBenchmarkList* list = data->GetBenchmarkList(data->GetBenchmarkListIndex());
    if (!list) GTEST_SKIP() << "no benchmark list to fill";
    list->GetItems().clear();
    CTickBenchmarkItem item;
    item.symbolId = "JPY.FX";
    list->GetItems().push_back(item);
    data->SetYScale(3);
    w->OnSymbolChanged();
    ASSERT_NE(w->GetBenchmarkKey(), nullptr);
    ASSERT_EQ(w->GetBenchmarkKey()->GetSymbolType(), 17);
    EXPECT_TRUE(w->IsTickAxis());
    Run(60);
    if (w->GetBenchmarkKey()->GetTickCurrentIndex(TICK_TRADE) > 0) EXPECT_GE(w->GetWindowStart(), 0);
    EXPECT_GT(w->GetRangeTop(), w->GetRangeBottom());
    SavePanePicture("tick-benchmark-forex.png");
    // New trades repaint a narrow strip and the time labels under it only.
    CRect client;
    w->GetClientRect(&client);
    const CRect strip = w->GetRepaintStrip();
    if (w->GetBenchmarkKey()->GetTickCurrentIndex(TICK_TRADE) > 0) {
        ASSERT_FALSE(strip.IsRectEmpty());
        EXPECT_LT(strip.Width(), client.Width() / 4);
        EXPECT_GE(strip.left, client.left);
        EXPECT_LE(strip.right, client.right);
        EXPECT_GT(strip.bottom, w->WholePlot().bottom) << "the time labels under the segment";
    }
    item.symbolId = "TWD.FX";
    list->GetItems().front() = item;
    w->OnSymbolChanged();
    ASSERT_NE(w->GetBenchmarkKey(), nullptr);
    EXPECT_FALSE(w->IsTickAxis()) << "TWD.FX keeps the time axis";
}

// The chart parts' compare list: a key of the stock manager's for each
// checked symbol of the active benchmark list, none without the manager.
TEST_F(BenchmarkChild, CompareListOfTheCheckedBenchmarks) {
    auto* w = dynamic_cast<BenchW*>(ShowSubKind("2330.TW", BenchW::kKind));
    ASSERT_NE(w, nullptr);
    CTickModeData* data = w->GetHostModeData();
    CTickBenchmarkList* list = data->GetBenchmarkList(data->GetBenchmarkListIndex());
    if (!list) GTEST_SKIP() << "no benchmark list to fill";
    list->GetItems().clear();
    for (const auto& [id, checked] : {std::pair{"TSE.TW", true}, std::pair{"2317.TW", false}, std::pair{"OTC.TW", true}}) {
        CTickBenchmarkItem item;
        item.symbolId = id;
        item.checked = checked;
        list->GetItems().push_back(item);
    }
    CChartCompareList parts;
    std::vector<CStockKey*> keys;
    EXPECT_FALSE(parts.Rebuild(keys)) << "no settings";
    parts.Bind(nullptr, data);
    ASSERT_TRUE(parts.Rebuild(keys));
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_STREQ(keys[0]->GetID().GetString(), "TSE.TW");
    EXPECT_STREQ(keys[1]->GetID().GetString(), "OTC.TW");
    g_pStockMgr = nullptr;
    ASSERT_TRUE(parts.Rebuild(keys));
    EXPECT_TRUE(keys.empty());
    g_pStockMgr = stocks;
    CChartCompareList::Clear(keys);
}

} // namespace
