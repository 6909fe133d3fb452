// Pane children: the host queries that walk up to a tick pane, order entry
// from a price, and the mini K-line chart's slots, margin and window.
#include "tick_pane_fixture.h"

#include "chart/taobj.h"
#include "panes/tick/info/panechildwnd.h"
#include "panes/tick/info/panekwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "pages/view/paneservices.h"
#include "qvstock/stockkey.h"

#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace ticktest;

namespace {

TEST(PaneKGeometry, SlotsMarginAndStart) {
    // A chart 164 pixels wide holds 21 slots of 8 pixels.
    EXPECT_EQ(CPaneKWnd::CalcBarCount(164), 21);
    EXPECT_EQ(CPaneKWnd::CalcBarCount(3), 1);
    EXPECT_EQ(CPaneKWnd::CalcBarCount(0), 1);
    struct Margin {
        int slots;
        bool tick;
        int margin;
    } margins[] = {{21, false, 2}, {21, true, 4}, {2, false, 1}, {1, true, 0}, {3, true, 0}};
    for (const Margin& m : margins)
        EXPECT_EQ(CPaneKWnd::CalcRightMargin(m.slots, m.tick), m.margin) << m.slots << " tick " << m.tick;

    const RECT chart{2, 9, 166, 100};
    int first = 0, last = 0;
    // 10 bars in 21 slots: the window is the slots, the bars one slot in.
    CPaneKWnd::CalcWindow(21, 10, 2, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 20);
    EXPECT_EQ(CPaneKWnd::CalcBarStartX(10, 21, chart, first, last), 8);
    // 500 bars: the newest bar is followed by the margin's two slots.
    CPaneKWnd::CalcWindow(21, 500, 2, &first, &last);
    EXPECT_EQ(last, 501);
    EXPECT_EQ(first, 481);
    // The bars end 2 pixels before the chart's right edge, never before its left.
    EXPECT_EQ(CPaneKWnd::CalcBarStartX(500, 21, RECT{2, 9, 180, 100}, first, last), 180 - 21 * 8 - 2 - 2);
    EXPECT_EQ(CPaneKWnd::CalcBarStartX(500, 21, chart, first, last), 0);
}

TEST(PaneKGeometry, LayoutAndNotifyFrequency) {
    const CPaneKWnd::Layout l = CPaneKWnd::CalcLayout(RECT{0, 0, 220, 120}, 40, 12);
    EXPECT_EQ(l.priceAxis.left, 178);
    EXPECT_EQ(l.priceAxis.right, 218);
    EXPECT_EQ(l.timeAxis.top, 118 - 20);
    EXPECT_EQ(l.chart.left, 2);
    EXPECT_EQ(l.chart.top, 8);
    EXPECT_EQ(l.chart.right, 176);
    EXPECT_EQ(l.chart.bottom, 98);
    EXPECT_TRUE(EqualRect(&l.frame, &l.chart));
    const CPaneKWnd::Layout none = CPaneKWnd::CalcLayout(RECT{}, 40, 12);
    EXPECT_TRUE(IsRectEmpty(&none.chart));

    struct Case {
        int freq, type;
        bool tsek;
        int mapped;
    } cases[] = {{8, 1, true, 24}, {9, 1, true, 25}, {10, 1, true, 26}, {14, 1, true, 27}, {15, 1, true, 28},
                 {16, 1, true, 29}, {8, 1, false, 8}, {8, 2, true, 8}, {5, 1, true, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(CPaneKWnd::MapNotifyFrequency(c.freq, c.type, c.tsek), c.mapped) << c.freq << "/" << c.type;
}

TEST(PaneChild, BeforeItsWindowTheHostIsWhatSetHostWndGave) {
    CWnd host;
    CPaneChildWnd placed, hosted;
    placed.SetParentPane(&host);
    EXPECT_EQ(placed.GetParentPane(), nullptr);
    hosted.SetHostWnd(&host);
    EXPECT_EQ(hosted.GetParentPane(), &host);
    // Outside a tick pane there is no key, DC, settings or colours.
    EXPECT_EQ(hosted.GetStockKey(), nullptr);
    EXPECT_EQ(hosted.GetMemDC(10, 10, FALSE), nullptr);
    EXPECT_EQ(hosted.GetHostModeData(), nullptr);
    EXPECT_EQ(hosted.GetColorSet(), nullptr);
    EXPECT_FALSE(hosted.IsInTickPane());
}

// A host of pane children that is no tick pane (as the mini trade's quote
// window is): its own memory DC, settings and colours; above it an order
// target that records the orders at a price.
class CFakeChildHost : public CWnd, public IPaneChildHost, public IPaneChildOrderTarget {
public:
    CStockKey* key = nullptr;
    CDC memDC;
    CTickModeData settings;
    CColorSet* colours = nullptr;
    struct Order {
        CStockKey* key;
        double price;
        BOOL probe;
    };
    std::vector<Order> orders;

    CStockKey* GetPaneChildStockKey() override { return key; }
    CDC* GetPaneChildMemDC(int, int, BOOL) override { return &memDC; }
    CTickModeData* GetPaneChildModeData() override { return &settings; }
    CColorSet* GetPaneChildColorSet() override { return colours; }
    BOOL OpenPaneChildOrder(CStockKey* k, double price, BOOL probe) override {
        orders.push_back({k, price, probe});
        return TRUE;
    }
};

// A pane child that draws one price, 123.5, over its whole left half.
class CPricedChild : public CPaneChildWnd {
public:
    BOOL HitTestPrice(CPoint point, double* price) override {
        if (point.x >= 50) return CPaneChildWnd::HitTestPrice(point, price);
        *price = 123.5;
        return TRUE;
    }
};

TEST(PaneChild, InAnotherHostItDrawsThroughThatHostsDCAndOrdersThroughItsTarget) {
    win32ui::EnsureTestApplication();
    CFakeChildHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    ASSERT_TRUE(host.memDC.CreateCompatibleDC(nullptr));
    CStockKey key;
    host.key = &key;
    auto* child = new CPricedChild;
    child->SetHostWnd(&host);
    // Before the window exists the host given answers already.
    EXPECT_EQ(child->GetStockKey(), &key);
    ASSERT_TRUE(child->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &host, 1));
    EXPECT_EQ(child->GetStockKey(), &key);
    EXPECT_EQ(child->GetMemDC(100, 80, FALSE), &host.memDC);
    EXPECT_NE(child->GetMemDC(100, 80, FALSE), GetSharedMemDC(100, 80, FALSE));
    EXPECT_EQ(child->GetHostModeData(), &host.settings);
    EXPECT_FALSE(child->IsInTickPane());
    EXPECT_EQ(child->FindHostTickPane(nullptr), nullptr);
    // No drawing tools in a pane child.
    EXPECT_FALSE(child->CanUseTool(1));
    EXPECT_EQ(child->GetParentWnd(), nullptr);
    // A price under the mouse goes to the order target, probing or not; no
    // price, no order.
    EXPECT_TRUE(child->TryOrderAt(10, 10, TRUE));
    EXPECT_TRUE(child->TryOrderAt(10, 10, FALSE));
    EXPECT_FALSE(child->TryOrderAt(80, 10, FALSE));
    ASSERT_EQ(host.orders.size(), 2u);
    EXPECT_EQ(host.orders[0].key, &key);
    EXPECT_DOUBLE_EQ(host.orders[0].price, 123.5);
    EXPECT_TRUE(host.orders[0].probe);
    EXPECT_FALSE(host.orders[1].probe);
    child->DestroyWindow();
    delete child;
    host.DestroyWindow();
}

class PaneChildInTickPane : public TickPaneFixture {};

TEST_F(PaneChildInTickPane, QueriesWalkUpToTheTickPane) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CWnd box;
    ASSERT_TRUE(box.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), pane, 9001));
    auto* child = new CPaneChildWnd;
    child->SetHostWnd(&box);
    ASSERT_TRUE(child->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &box, 1));
    EXPECT_EQ(child->GetParentPane(), &box);
    EXPECT_EQ(child->GetStockKey(), pane->GetStockKey());
    EXPECT_NE(child->GetStockKey(), nullptr);
    EXPECT_EQ(child->GetHostModeData(), pane->GetTickModeData(1));
    EXPECT_NE(child->GetMemDC(100, 80, FALSE), nullptr);
    EXPECT_NE(child->GetColorSet(), nullptr);
    EXPECT_TRUE(child->IsInTickPane());
    CWnd* direct = nullptr;
    EXPECT_EQ(child->FindHostTickPane(&direct), pane);
    EXPECT_EQ(direct, &box);
    EXPECT_EQ(child->GetHostTickPane(), pane);
    // No price under the mouse in the base: no order entry, probing or not.
    EXPECT_FALSE(child->TryOrderAt(10, 10, TRUE));
    EXPECT_FALSE(child->TryOrderAt(10, 10, FALSE));
    EXPECT_EQ(child->SendMessage(0x607, 0, 0), 0);
    child->DestroyWindow();
    delete child;
    box.DestroyWindow();
}

TEST_F(PaneChildInTickPane, ATickChildInsideAContainerAnswersThroughTheTickPane) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CWnd box;
    ASSERT_TRUE(box.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), pane, 9001));
    CTickChildWnd outside;
    EXPECT_EQ(outside.GetMemDC(100, 80, FALSE), nullptr);
    auto* child = new CTickChildWnd;
    ASSERT_TRUE(child->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &box, 1));
    CWnd* direct = nullptr;
    EXPECT_EQ(child->FindHostTickPane(&direct), pane);
    EXPECT_EQ(direct, &box);
    EXPECT_EQ(child->GetHostModeData(), pane->GetTickModeData(1));
    EXPECT_EQ(child->GetMemDC(100, 80, FALSE), GetSharedMemDC(100, 80, FALSE));
    EXPECT_NE(child->GetMemDC(100, 80, FALSE), nullptr);
    child->DestroyWindow();
    delete child;
    box.DestroyWindow();
}

TEST_F(PaneChildInTickPane, MiniKChartShowsTheNewestDailyBars) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CWnd box;
    ASSERT_TRUE(box.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 320, 220), pane, 9001));
    auto* chart = new CPaneKWnd;
    chart->SetHostWnd(&box);
    ASSERT_TRUE(chart->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 320, 220), &box, 1));
    chart->SendMessage(WM_SIZE, 0, MAKELPARAM(320, 220));
    ASSERT_TRUE(chart->Reload(chart->GetStockKey(), CPaneKWnd::kFrequency, TRUE));
    const RECT& r = chart->GetChartRect();
    const int slots = CPaneKWnd::CalcBarCount(r.right - r.left);
    EXPECT_EQ(chart->GetBarCount(), slots);
    EXPECT_EQ(chart->GetRightMarginSlots(), 2) << "a daily chart keeps two empty slots";
    const int total = chart->GetEngine()->GetTotalBarCount();
    ASSERT_GT(total, slots) << "the simulated history is longer than the chart";
    EXPECT_EQ(chart->GetLastBar(), total + 1);
    EXPECT_EQ(chart->GetFirstBar(), total + 2 - slots);
    // A repaint held back is recorded in the tick pane above, not only in a
    // direct parent.
    const BOOL pending = pane->IsRepaintPending();
    chart->SetPaneRepaintPending(TRUE);
    EXPECT_TRUE(pane->IsRepaintPending());
    pane->SetRepaintPending(pending);
    chart->UpdateWindow();
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        win32ui::RenderWindowToPng(chart->m_hWnd, (std::string(dir) + "/pane-k.png").c_str());
    }
    // Trades of the day extend the newest bar: the window stays.
    Run(30);
    for (auto& [code, bytes] : relayed)
        if (std::string(reinterpret_cast<const char*>(bytes.data())) == "2330.TW")
            chart->OnVDDataNotify(static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()), TRUE);
    EXPECT_EQ(chart->GetEngine()->GetTotalBarCount(), total);
    EXPECT_EQ(chart->GetLastBar(), total + 1);
    chart->DestroyWindow();
    delete chart;
    box.DestroyWindow();
}

} // namespace
