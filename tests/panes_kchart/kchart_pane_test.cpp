// The K-line chart pane in a pane frame over the simulated exchange with a
// test clock: the chart window it makes for a chart type, the default chart
// of its symbol, quote notifications relayed to the chart, and a new symbol.
#include "app/appwnd.h"
#include "chart/kchartmodedata.h"
#include "chart/tachartwnd.h"
#include "chart/taobj.h"
#include "common/colorset.h"
#include "dizi/flatscrollbar.h"
#include "pages/modeclasstable.h"
#include "pages/paneframe.h"
#include "pages/panerecord.h"
#include "panes/kchartpanewnd.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSeed = 20240605;
constexpr int kDate = 20240605;

class KChartPane : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scheme.ok());
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kSeed, kDate, &clock, &KChartPane::Relay, this));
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

    // A frame with one K-line pane on `symbol` whose main chart is `type`.
    CKChartPaneWnd* MakePane(const char* symbol, int type = 1, int width = 800, int height = 480) {
        host.CreateEx(0, AfxRegisterWndClass(0), "K-line pane test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CRect(0, 0, width, height), nullptr, 0);
        record = new CPaneRecord;
        record->SetModeNo(10);
        auto* data = new CKChartModeData;
        data->SetInit(1);
        data->SetSymbol(symbol, TRUE, FALSE);
        if (type != 1) data->SetMainChartType(type);
        data->Normalize();
        record->AddModeData(data, 10);
        records.push_back(record);
        frame = new CPaneFrame;
        CRect client;
        host.GetClientRect(&client);
        if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, &host, 1, &records)) {
            ADD_FAILURE() << "the pane frame was not created";
            return nullptr;
        }
        pane = dynamic_cast<CKChartPaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) {
            ADD_FAILURE() << "no K-line pane in the frame";
            return nullptr;
        }
        CRect inside;
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
        return pane;
    }

    static void Relay(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
        auto* self = static_cast<KChartPane*>(ctx);
        if (msg != WM_QUOTE_NOTIFY) return;
        void* rec = nullptr;
        int code = 0;
        if (!VDGetNotify(handle, &rec, &code, kind) || !rec) return;
        const auto* bytes = static_cast<const unsigned char*>(rec);
        self->relayed.emplace_back(code, std::vector<unsigned char>(bytes, bytes + 512));
    }

    // Moves the clock and sends the service's notifications to the pane as
    // the stock manager relays them.
    void Run(int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed)
            pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
    }

    CTAChartWnd* Chart() const { return dynamic_cast<CTAChartWnd*>(pane->GetChartWnd()); }

    void Picture(const char* name) {
        const char* dir = std::getenv("SORVIK_PICS_DIR");
        if (!dir || !*dir) return;
        host.ShowWindow(SW_SHOW);
        host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 11 * 3600)};
    sorvik::test::TestColorScheme scheme;
    CWnd host;
    CPaneFrame* frame = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    CKChartPaneWnd* pane = nullptr;
    std::vector<std::pair<int, std::vector<unsigned char>>> relayed;
};

struct ChartTypeCase {
    int type;
    bool kLine;     // drawn by the K-line chart window
    UINT id;
};

TEST(KChartPaneTypes, ChartTypeToWindowAndId) {
    const ChartTypeCase cases[] = {
        {0, true, 100}, {1, true, 101}, {2, true, 102}, {3, false, 103}, {4, false, 104}, {5, true, 101}, {6, false, 106},
    };
    for (const ChartTypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CKChartPaneWnd::GetChartWndClass(c.type) == RUNTIME_CLASS(CTAChartWnd), c.kLine);
        EXPECT_EQ(CKChartPaneWnd::GetChartWndId(c.type), c.id);
    }
    EXPECT_EQ(GetPaneClass(10), RUNTIME_CLASS(CKChartPaneWnd));
}

// The pane on 2330.TW shows the default day chart: the chart window over the
// client less the 16-pixel strip, the scroll bar in the strip, the key of
// the symbol, and a loaded chart whose day bar closes at the last trade.
TEST_F(KChartPane, DrawsTheDefaultChart) {
    ASSERT_TRUE(MakePane("2330.TW"));
    ASSERT_TRUE(pane->IsReady());
    CTAChartWnd* chart = Chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetDlgCtrlID(), 101);
    EXPECT_EQ(chart->GetParent(), pane);

    CRect client, rc, strip;
    pane->GetClientRect(&client);
    chart->GetWindowRect(&rc);
    pane->ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(0, 0, client.right, client.bottom - 16));
    pane->GetHScrollBar()->GetWindowRect(&strip);
    pane->ScreenToClient(&strip);
    EXPECT_EQ(strip, CRect(0, client.bottom - 16, client.right, client.bottom));

    ASSERT_NE(pane->GetStockKey(), nullptr);
    EXPECT_EQ(CString(pane->GetStockKey()->GetID()), CString("2330.TW"));
    CString id;
    EXPECT_TRUE(pane->GetSymbolID(id));
    EXPECT_EQ(id, CString("2330.TW"));
    EXPECT_EQ(pane->GetChartFreq(), 8);
    CString title, titleWithSymbol;
    pane->GetPaneTitle(&title, FALSE);
    pane->GetPaneTitle(&titleWithSymbol, TRUE);
    EXPECT_EQ(title, CString("技術分析"));
    EXPECT_EQ(titleWithSymbol, CString(pane->GetStockKey()->GetName()) + " 技術分析");
    EXPECT_GT(chart->GetTotalBars(), 20);
    EXPECT_GT(chart->GetSpan(), 0);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(pane->GetHScrollBar()->GetScrollInfo(&si));
    EXPECT_GT(si.nMax, 0) << "the chart drives the pane's scroll bar";
    // The default record: the main chart and the volume, MACD and KD areas.
    EXPECT_EQ(chart->GetAreaCount(), 4);

    CTAObj* engine = chart->GetEngine();
    const int newest = engine->GetPriceSeries()->GetVisibleEnd() - 1;
    EXPECT_EQ(engine->GetCachedBars()[static_cast<size_t>(newest)].close, pane->GetStockKey()->GetField(48));
    Picture("kchart_pane.png");
}

// Trades of the symbol reach the chart through the pane's key: after a
// minute of trading the day bar still closes at the last trade.
TEST_F(KChartPane, RelaysQuoteNotifications) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CTAChartWnd* chart = Chart();
    ASSERT_NE(chart, nullptr);
    const int before = pane->GetStockKey()->GetField(47);
    Run(90);
    ASSERT_FALSE(relayed.empty());
    EXPECT_GT(pane->GetStockKey()->GetField(47), before) << "the key took the trades";
    CTAObj* engine = chart->GetEngine();
    const int newest = engine->GetPriceSeries()->GetVisibleEnd() - 1;
    const QVHistData& bar = engine->GetCachedBars()[static_cast<size_t>(newest)];
    EXPECT_EQ(bar.close, pane->GetStockKey()->GetField(48));
    EXPECT_GE(bar.high, pane->GetStockKey()->GetField(48));
}

// A symbol sent to the pane (0x601) replaces the key and reloads the chart;
// a locked pane keeps its symbol unless the symbol is forced (0x608).
TEST_F(KChartPane, NewSymbolReloads) {
    ASSERT_TRUE(MakePane("2330.TW"));
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>("2317.TW"), 0);
    ASSERT_NE(pane->GetStockKey(), nullptr);
    EXPECT_EQ(CString(pane->GetStockKey()->GetID()), CString("2317.TW"));
    CString stored;
    pane->GetChartModeData()->GetSymbol(stored);
    EXPECT_EQ(stored, CString("2317.TW"));
    CTAChartWnd* chart = Chart();
    ASSERT_NE(chart, nullptr);
    CTAObj* engine = chart->GetEngine();
    const int newest = engine->GetPriceSeries()->GetVisibleEnd() - 1;
    EXPECT_EQ(engine->GetCachedBars()[static_cast<size_t>(newest)].close, pane->GetStockKey()->GetField(48));

    pane->GetChartModeData()->SetLockSymbol(1);
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>("2330.TW"), 0);
    EXPECT_EQ(CString(pane->GetStockKey()->GetID()), CString("2317.TW"));
    pane->SendMessage(0x608, reinterpret_cast<WPARAM>("2330.TW"), 0);
    EXPECT_EQ(CString(pane->GetStockKey()->GetID()), CString("2330.TW"));
}

// A chart type whose window is not part of the program leaves the pane
// empty and not ready.
TEST_F(KChartPane, TypeWithoutWindowLeavesThePaneEmpty) {
    ASSERT_TRUE(MakePane("2330.TW", 3));
    EXPECT_EQ(pane->GetChartWnd(), nullptr);
    EXPECT_FALSE(pane->IsReady());
    EXPECT_EQ(pane->GetToolWnd(), nullptr);
}

// A settings change to another K-line type or frequency keeps the window;
// one to a type without a window drops it.
TEST_F(KChartPane, SettingsChangeOfType) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CTABaseWnd* first = pane->GetChartWnd();
    CKChartModeData edited(*pane->GetChartModeData());
    edited.SetMainChartType(2);
    pane->ApplyModeData(&edited);
    EXPECT_EQ(pane->GetChartWnd(), first);
    EXPECT_EQ(pane->GetChartModeData()->GetMainChartType(8), 2);
    // Another frequency: the five-minute chart of the same window.
    edited.SetFreq(3);
    pane->ApplyModeData(&edited);
    ASSERT_EQ(pane->GetChartWnd(), first);
    EXPECT_EQ(pane->GetChartFreq(), 3);
    EXPECT_EQ(Chart()->GetEngine()->GetFrequency(nullptr), 3);
    EXPECT_GT(Chart()->GetTotalBars(), 0);
    edited.SetMainChartType(6);
    pane->ApplyModeData(&edited);
    EXPECT_EQ(pane->GetChartWnd(), nullptr);
}

} // namespace
