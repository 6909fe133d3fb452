// The K-line chart pane in a pane frame over the simulated exchange with a
// test clock: the chart window it makes for a chart type, the default chart
// of its symbol, quote notifications relayed to the chart, and a new symbol.
#include "common/base/appwnd.h"
#include "chart/kchartmodedata.h"
#include "chart/tachartwnd.h"
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "chart/oxchartwnd.h"
#include "chart/tlbchartwnd.h"
#include "chart/duelchartwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "dizi/qviconbutton.h"
#include "panes/kchart/inspwnd.h"
#include "dizi/flatscrollbar.h"
#include "pages/modes/modeclasstable.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "panes/kchart/kchartmodesheet.h"
#include "panes/kchart/kchartpanewnd.h"
#include "win32/msgbox.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSeed = 20240605;
constexpr int kDate = 20240605;

class KChartPane : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scheme.ok());
        if (g_pFontMgr->GetTextFace().IsEmpty()) g_pFontMgr->Init();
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
        sorvik::test::CopyQuoteNotice(msg, kind, handle, &self->relayed);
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
    sorvik::test::QuoteNotices relayed;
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

// The pane on 2330.TW shows the default day chart: the inspect panel at the
// left (165 pixels and the 2-pixel splitter), the chart window over the rest
// less the 16-pixel strip, the scroll bar and the six buttons in the strip,
// the key of the symbol, and a loaded chart whose day bar closes at the last
// trade; the panel shows that bar beside the chart's areas.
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
    EXPECT_EQ(rc, CRect(167, 0, client.right, client.bottom - 16));
    pane->GetHScrollBar()->GetWindowRect(&strip);
    pane->ScreenToClient(&strip);
    EXPECT_EQ(strip, CRect(167, client.bottom - 16, client.right - 96, client.bottom));
    for (int i = 0; i < CKChartPaneWnd::kButtonCount; ++i) {
        CQVIconButton* button = pane->GetStripButton(i);
        ASSERT_TRUE(button && button->GetSafeHwnd());
        EXPECT_EQ(static_cast<UINT>(button->GetDlgCtrlID()), CKChartPaneWnd::kButtonIds[i]);
        CRect b;
        button->GetWindowRect(&b);
        pane->ScreenToClient(&b);
        const int left = client.right - 96 + 16 * i;
        EXPECT_EQ(b, CRect(left, client.bottom - 16, left + 16, client.bottom)) << i;
    }
    CInspectWnd* panel = pane->GetInspectWnd();
    ASSERT_TRUE(panel && (panel->GetStyle() & WS_VISIBLE));
    CRect prc;
    panel->GetWindowRect(&prc);
    pane->ScreenToClient(&prc);
    EXPECT_EQ(prc, CRect(0, 0, 165, client.bottom));
    EXPECT_EQ(pane->GetSplitterRect(), CRect(165, 0, 167, client.bottom));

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

    // The panel: one area rectangle per chart area at the chart's heights,
    // the symbol in the header, the newest bar's close in group 1 and one
    // group per sub chart.
    ASSERT_EQ(panel->GetAreaRects().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(panel->GetAreaRects()[i].top, chart->GetAreaRect(i).top) << i;
        EXPECT_EQ(panel->GetAreaRects()[i].bottom, chart->GetAreaRect(i).bottom) << i;
    }
    const auto& groups = panel->GetGroups();
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_NE(groups[0].Items[0].Label.Find("2330"), -1) << groups[0].Items[0].Label.GetString();
    CString close;
    pane->GetStockKey()->GetPriceString(pane->GetStockKey()->GetField(48), close, 1);
    if (close.Left(1) == "+") close = close.Mid(1);   // a price shows no sign
    bool found = false;
    for (const InspectItem& item : groups[1].Items) found = found || item.Value == close;
    EXPECT_TRUE(found) << "the newest bar's close " << close.GetString();
    // A sub chart's group begins with the indicator's inspection entry: the
    // volume's name.
    CString volume;
    volume.LoadString(44122);
    ASSERT_FALSE(groups[2].Items.empty());
    EXPECT_EQ(groups[2].Items[0].Label, volume);
    EXPECT_FALSE(volume.IsEmpty());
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

// The pane's own pool, named at start-up, holds exactly the shown symbol's
// key: a new symbol takes the old one's place, a hidden pane drops it and a
// pane shown again subscribes its symbol anew.
TEST_F(KChartPane, ItsPoolHoldsTheShownSymbolOnly) {
    ASSERT_TRUE(MakePane("2330.TW"));
    const CStockkeyPoolMgr& pool = pane->GetQuotePool();
    EXPECT_FALSE(pool.GetName().IsEmpty());
    ASSERT_EQ(pool.GetPoolCount(), 1);
    EXPECT_EQ(pool.GetPoolStockKey("2330.TW"), pane->GetStockKey());

    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>("2317.TW"), 0);
    ASSERT_EQ(pool.GetPoolCount(), 1);
    EXPECT_EQ(pool.GetPoolStockKey("2330.TW"), nullptr);
    EXPECT_EQ(pool.GetPoolStockKey("2317.TW"), pane->GetStockKey());

    pane->SetSubscribed(FALSE);
    EXPECT_EQ(pool.GetPoolCount(), 0);
    EXPECT_EQ(pane->GetStockKey(), nullptr);
    CString title;
    pane->GetPaneTitle(&title, TRUE);
    EXPECT_GT(title.Find(" 技術分析"), 0) << "a hidden pane's tab still names its symbol: " << title.GetString();
    pane->SetSubscribed(TRUE);
    ASSERT_EQ(pool.GetPoolCount(), 1);
    ASSERT_NE(pane->GetStockKey(), nullptr);
    EXPECT_EQ(CString(pane->GetStockKey()->GetID()), CString("2317.TW"));
}

// The settings' layout flag reaches the chart window with the rest of the
// settings, and what the window writes back (it clears the flag when it lays
// its areas out anew) reaches the settings.
TEST_F(KChartPane, TheLayoutFlagGoesToTheChartAndBack) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsLayoutChanged());
    data->SetLayoutChanged(TRUE);
    pane->FillViewSettings();
    ASSERT_NE(pane->GetChartViewSettings(), nullptr);
    EXPECT_TRUE(pane->GetChartViewSettings()->layoutChanged);
    pane->GetChartViewSettings()->layoutChanged = false;
    pane->OnChartSettingsWritten();
    EXPECT_FALSE(data->IsLayoutChanged());
}

// A chart type whose window is not part of the program leaves the pane
// empty and not ready.
TEST_F(KChartPane, TwoSymbolTypeShowsTheTwoSymbolChart) {
    ASSERT_TRUE(MakePane("2330.TW", 4));
    ASSERT_NE(pane->GetChartWnd(), nullptr);
    EXPECT_TRUE(pane->GetChartWnd()->IsKindOf(RUNTIME_CLASS(CDuelChartWnd)));
    EXPECT_TRUE(pane->IsReady());
    EXPECT_EQ(pane->GetToolWnd(), pane->GetChartWnd());
    // Without a compare symbol the chart shows the pane's symbol alone.
    auto* alone = dynamic_cast<CDuelChartWnd*>(pane->GetChartWnd());
    ASSERT_NE(alone, nullptr);
    // Of the key messages the two-symbol chart takes only the typed space,
    // which the pane asks for it (other characters stay symbol entry).
    struct KeyCase {
        UINT message;
        WPARAM key;
        BOOL taken;
    };
    for (const KeyCase& c : {KeyCase{WM_CHAR, ' ', TRUE}, KeyCase{WM_CHAR, '2', FALSE},
                             KeyCase{WM_KEYDOWN, VK_SPACE, FALSE}, KeyCase{WM_KEYUP, VK_SPACE, FALSE}}) {
        MSG m{alone->m_hWnd, c.message, c.key, 0};
        EXPECT_EQ(alone->AcceptsKeyMessage(&m), c.taken) << c.message << " " << c.key;
        EXPECT_EQ(pane->WantsMessage(&m), c.taken) << c.message << " " << c.key;
    }
    EXPECT_FALSE(alone->AcceptsKeyMessage(nullptr));
    EXPECT_GT(alone->GetMainEngine()->GetTotalBarCount(), 0);
    // The compare symbol of the settings page reaches the chart's second line.
    CKChartModeData edited(*pane->GetChartModeData());
    edited.SetCompareSymbol("2317.TW");
    pane->ApplyModeData(&edited);
    auto* duel = dynamic_cast<CDuelChartWnd*>(pane->GetChartWnd());
    ASSERT_NE(duel, nullptr);
    EXPECT_EQ(duel->GetCompareSymbol(), CString("2317.TW"));
    ASSERT_NE(duel->GetSecondKey(), nullptr);
    EXPECT_EQ(duel->GetSecondKey()->GetID(), CString("2317.TW"));
    EXPECT_TRUE(duel->IsTwoSymbols());
}

// A settings change to another K-line type or frequency keeps the window,
// and so do the frequency and chart-type commands; a settings change to a
// type without a window drops it.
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

    // The same by commands: the day chart again (8595), bars (8607); the
    // two-symbol comparison (8609) takes its own window and bars (8607)
    // bring a K-line window back.
    pane->SendMessage(WM_COMMAND, 8595, 0);
    EXPECT_EQ(pane->GetChartFreq(), 8);
    EXPECT_EQ(Chart()->GetEngine()->GetFrequency(nullptr), 8);
    pane->SendMessage(WM_COMMAND, 8607, 0);
    EXPECT_EQ(pane->GetChartModeData()->GetMainChartType(8), 2);
    EXPECT_EQ(pane->GetChartWnd(), first);
    pane->SendMessage(WM_COMMAND, 8609, 0);
    EXPECT_EQ(pane->GetChartModeData()->GetMainChartType(8), 4);
    ASSERT_NE(pane->GetChartWnd(), nullptr);
    EXPECT_TRUE(pane->GetChartWnd()->IsKindOf(RUNTIME_CLASS(CDuelChartWnd)));
    pane->SendMessage(WM_COMMAND, 8607, 0);
    EXPECT_EQ(pane->GetChartModeData()->GetMainChartType(8), 2);
    ASSERT_NE(pane->GetChartWnd(), nullptr);
    EXPECT_TRUE(pane->GetChartWnd()->IsKindOf(RUNTIME_CLASS(CTAChartWnd)));
    // The frequency button's menu: no tick chart, the shown day chart checked.
    CMenu menu;
    ASSERT_TRUE(pane->BuildFreqMenu(&menu));
    EXPECT_EQ(menu.GetMenuState(8582, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(menu.GetMenuState(8595, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu.GetMenuState(8596, MF_BYCOMMAND) & MF_CHECKED);
    const bool adjusted = pane->GetStockKey()->IsAdjustDataAvailable();
    EXPECT_EQ(menu.GetMenuState(8598, MF_BYCOMMAND) != static_cast<UINT>(-1), adjusted);
    // The context menu: the frequency popup first, then the pane menu's items.
    CMenu context;
    ASSERT_TRUE(pane->BuildContextMenu(&context));
    CMenu* items = context.GetSubMenu(0);
    ASSERT_NE(items, nullptr);
    CMenu* freqs = items->GetSubMenu(0);
    ASSERT_NE(freqs, nullptr);
    EXPECT_TRUE(freqs->GetMenuState(8595, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_NE(items->GetMenuState(8630, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(items->GetMenuState(6205, MF_BYCOMMAND), static_cast<UINT>(-1));

    edited.SetMainChartType(6);
    pane->ApplyModeData(&edited);
    ASSERT_NE(pane->GetChartWnd(), nullptr);
    EXPECT_TRUE(pane->GetChartWnd()->IsKindOf(RUNTIME_CLASS(CTLBChartWnd)));

    // The point-and-figure command: its window with columns, the pane's
    // vertical scroll bar at its right.
    pane->SendMessage(WM_COMMAND, 8608, 0);
    EXPECT_EQ(pane->GetChartModeData()->GetMainChartType(8), 3);
    ASSERT_NE(pane->GetChartWnd(), nullptr);
    auto* ox = dynamic_cast<COXChartWnd*>(pane->GetChartWnd());
    ASSERT_NE(ox, nullptr);
    EXPECT_TRUE(ox->GetEngine()->HasColumns());
    ASSERT_NE(pane->GetVScrollBar()->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(pane->GetVScrollBar()->GetStyle() & WS_VISIBLE);
    CRect chartRect, barRect;
    ox->GetWindowRect(&chartRect);
    pane->GetVScrollBar()->GetWindowRect(&barRect);
    EXPECT_EQ(barRect.left, chartRect.right);
    EXPECT_EQ(barRect.Width(), CKChartPaneWnd::kVScrollWidth);
}

// Edited settings with a symbol the symbol table does not know keep the
// pane's symbol; a change to the point-and-figure chart starts every area of
// the frequency in its place (a maximised area does not carry over), in the
// edited copy and in the pane's settings.
TEST_F(KChartPane, AppliedSettingsRefuseAnUnknownSymbolAndResetTheAreas) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData edited(*pane->GetChartModeData());
    edited.SetSymbol("NOSUCH.TW", TRUE, FALSE);
    pane->ApplyModeData(&edited);
    CString symbol;
    pane->GetChartModeData()->GetSymbol(symbol);
    EXPECT_EQ(symbol, CString("2330.TW"));
    ASSERT_NE(pane->GetStockKey(), nullptr);
    EXPECT_EQ(CString(pane->GetStockKey()->GetID()), CString("2330.TW"));

    CKChartModeData ox(*pane->GetChartModeData());
    const int freq = ox.GetFreqType();
    ox.MaximizeArea(freq, 1, -1);
    ASSERT_TRUE(ox.IsAreaMaximized(freq));
    ox.SetMainChartType(3);
    pane->ApplyModeData(&ox);
    ASSERT_NE(pane->GetChartWnd(), nullptr);
    EXPECT_TRUE(pane->GetChartWnd()->IsKindOf(RUNTIME_CLASS(COXChartWnd)));
    EXPECT_FALSE(ox.IsAreaMaximized(freq));
    EXPECT_FALSE(pane->GetChartModeData()->IsAreaMaximized(freq));

    // Between two other kinds the areas stay as they are.
    CKChartModeData back(*pane->GetChartModeData());
    back.SetMainChartType(1);
    pane->ApplyModeData(&back);
    CKChartModeData tlb(*pane->GetChartModeData());
    tlb.MaximizeArea(freq, 1, -1);
    tlb.SetMainChartType(6);
    pane->ApplyModeData(&tlb);
    EXPECT_TRUE(tlb.IsAreaMaximized(freq));
}

// The splitter dragged by the mouse sets the panel's width (clamped to a
// third of the pane) and the layout follows, as it does on session event
// 27; switching the panel off gives the chart the whole width.
TEST_F(KChartPane, SplitterAndPanelSwitch) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CRect client;
    pane->GetClientRect(&client);
    const CRect splitter = pane->GetSplitterRect();
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(splitter.left + 1, 100));
    EXPECT_TRUE(pane->IsDraggingSplitter());
    pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 100));
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(120, 100));
    EXPECT_FALSE(pane->IsDraggingSplitter());
    EXPECT_EQ(pane->GetChartModeData()->GetInspWndWidth(), 120);
    EXPECT_EQ(pane->GetSplitterRect(), CRect(120, 0, 122, client.bottom));
    CRect rc;
    pane->GetChartWnd()->GetWindowRect(&rc);
    pane->ScreenToClient(&rc);
    EXPECT_EQ(rc.left, 122);

    // Past a third of the pane: the panel stops there.
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(121, 50));
    pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(700, 50));
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(700, 50));
    EXPECT_EQ(pane->GetChartModeData()->GetInspWndWidth(), client.Width() / 3 - 2);

    // A press outside the splitter starts no drag.
    pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(pane->IsDraggingSplitter());
    pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));

    // Session event 27 lays the pane out again from the settings.
    pane->GetChartModeData()->SetInspWndWidth(90);
    std::vector<char> record(128, 0);
    const int32_t event = 27;
    std::memcpy(record.data() + 72, &event, sizeof(event));
    pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(record.data()));
    EXPECT_EQ(pane->GetSplitterRect(), CRect(90, 0, 92, client.bottom));

    CKChartModeData edited(*pane->GetChartModeData());
    edited.SetFixedShowInspectWnd(0);
    pane->ApplyModeData(&edited);
    EXPECT_FALSE(pane->GetInspectWnd()->GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(pane->GetSplitterRect().IsRectEmpty());
    pane->GetChartWnd()->GetWindowRect(&rc);
    pane->ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(0, 0, client.right, client.bottom - 16));
}

// An overlay command turns the overlay of the shown frequency on and off and
// the chart follows; an indicator command sets the selected sub chart's
// indicator; SymbolRotate starts and stops the rotation timer.
TEST_F(KChartPane, OverlaysIndicatorsAndRotation) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CKChartModeData* data = pane->GetChartModeData();
    const int mainCount = static_cast<int>(Chart()->GetEngine()->GetMainIndicators().size());
    ASSERT_FALSE(data->GetMainSettings(8)->GetBBand());
    pane->SendMessage(WM_COMMAND, 8630, 0);
    EXPECT_TRUE(data->GetMainSettings(8)->GetBBand());
    EXPECT_EQ(static_cast<int>(Chart()->GetEngine()->GetMainIndicators().size()), mainCount + 1);
    pane->SendMessage(WM_COMMAND, 8630, 0);
    EXPECT_FALSE(data->GetMainSettings(8)->GetBBand());
    EXPECT_EQ(static_cast<int>(Chart()->GetEngine()->GetMainIndicators().size()), mainCount);
    const BOOL ma0 = data->GetMainSettings(8)->IsMAShown(0);
    pane->SendMessage(WM_COMMAND, 8620, 0);
    EXPECT_NE(data->GetMainSettings(8)->IsMAShown(0), ma0);

    // An indicator command changes the selected sub chart only: with the
    // main chart selected nothing; with the second shown sub chart (index 1
    // of the default record) it shows indicator 1005 of group 1000.
    ASSERT_EQ(pane->CountShownCharts(), 4);
    ASSERT_EQ(pane->GetShownSubChartIndex(2), 1);
    EXPECT_EQ(pane->GetShownSubChartIndex(4), -1);
    data->SetSelectedArea(0);
    const int before = data->GetSubChart(8, 1)->GetIndicator();
    pane->SendMessage(WM_COMMAND, 8651, 0);
    EXPECT_EQ(data->GetSubChart(8, 1)->GetIndicator(), before);
    data->SetSelectedArea(2);
    pane->SendMessage(WM_COMMAND, 8805, 0);
    EXPECT_EQ(data->GetSubChart(8, 1)->GetIndicatorID(0), 1000);
    EXPECT_EQ(data->GetSubChart(8, 1)->GetIndicator(), 1005);
    // The chart window's view of the settings carries it.
    ASSERT_GT(Chart()->GetModeData()->chart.subs.size(), 1u);
    EXPECT_EQ(Chart()->GetModeData()->chart.subs[1].indicatorId, 1005);

    // Rotation: the timer runs while SymbolRotate is on. Without a watch
    // list (no stock manager here) a step keeps the symbol; the steps
    // through a list are the table of WatchListSteps.
    ASSERT_TRUE(pane->GetWatchListSymbols().empty());
    CKChartModeData edited(*data);
    edited.SetSymbolRotate(1);
    edited.SetSymbolCycleTime(0);
    pane->ApplyModeData(&edited);
    EXPECT_TRUE(pane->IsRotating());
    pane->SendMessage(WM_TIMER, CKChartPaneWnd::kRotateTimer, 0);
    EXPECT_EQ(CString(pane->GetStockKey()->GetID()), CString("2330.TW"));
    CKChartModeData off(*data);
    off.SetSymbolRotate(0);
    pane->ApplyModeData(&off);
    EXPECT_FALSE(pane->IsRotating());
}

// 6115 opens the settings sheet with every page, 8555 without the general and
// main-chart pages; OK hands the edited copy to the pane and the chart
// follows, Cancel leaves the pane as it was.
TEST_F(KChartPane, SettingsSheetCommands) {
    ASSERT_TRUE(MakePane("2330.TW"));
    win32ui::SetMessageBoxResponder([](const win32ui::MessageBoxEvent&) { return IDOK; });
    int pages = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CKChartModeSheet*>(ev.dialog);
        if (!sheet) {
            ADD_FAILURE() << "unexpected dialog " << ev.templateId;
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            return;
        }
        pages = sheet->GetPageCount();
        sheet->SetActivePage(1);
        ASSERT_EQ(sheet->GetActiveIndex(), 1);
        HWND main = sheet->GetMainChartPage().m_hWnd;
        win32ui::ClickDlgItem(main, 1185);   // bars
        EXPECT_EQ(pane->GetChartModeData()->GetMainChartType(8), 1);
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    CTABaseWnd* first = pane->GetChartWnd();
    pane->SendMessage(WM_COMMAND, 6115, 0);
    EXPECT_EQ(pages, 5);
    EXPECT_EQ(pane->GetChartModeData()->GetMainChartType(8), 2);
    EXPECT_EQ(pane->GetChartWnd(), first);

    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CKChartModeSheet*>(ev.dialog);
        if (!sheet) {
            ADD_FAILURE() << "unexpected dialog " << ev.templateId;
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            return;
        }
        pages = sheet->GetPageCount();
        HWND ma = sheet->GetMAPage().m_hWnd;
        ASSERT_EQ(::IsDlgButtonChecked(ma, 1198), BST_CHECKED);
        win32ui::ClickDlgItem(ma, 1198);
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 8555, 0);
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(pane->GetChartModeData()->GetMainSettings(8)->IsMAShown(0));
    win32ui::SetDialogResponder(nullptr);
    win32ui::SetMessageBoxResponder(nullptr);
}

} // namespace

// The data inspector on the pane's chart: the inspect panel shows the bar
// the inspector points at, and while the panel shows it the floating
// inspection bar stays away.
TEST_F(KChartPane, TheInspectPanelFollowsTheInspectedBar) {
    ASSERT_TRUE(MakePane("2330.TW"));
    CTAChartWnd* chart = Chart();
    ASSERT_TRUE(chart);
    CInspectWnd* panel = pane->GetInspectWnd();
    ASSERT_TRUE(panel && (panel->GetStyle() & WS_VISIBLE));
    ASSERT_GE(panel->GetGroups().size(), 2u);
    const CString newest = panel->GetGroups()[1].Items.at(0).Value;
    // A bar in the middle of the main chart.
    const RECT a = chart->GetAreaRect(0);
    POINT pt{(a.left + a.right) / 2, (a.top + a.bottom) / 2};
    ToolPoint tp{};
    ASSERT_TRUE(chart->PointToToolPoint(0, &pt, &tp));
    chart->OnToolObjectSelect(0, 8, tp.tradeDate, tp.timeKey, tp.value);
    ASSERT_GE(panel->GetGroups().size(), 2u);
    CString date;
    date.Format("%02d/%02d/%02d", tp.tradeDate / 10000, tp.tradeDate / 100 % 100, tp.tradeDate % 100);
    EXPECT_EQ(panel->GetGroups()[1].Items.at(0).Value, date);
    EXPECT_NE(date, newest);
    EXPECT_FALSE(chart->ToolQueryFlag());
}
