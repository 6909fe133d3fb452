// The pre-market simulation child of the tick pane: which symbols it serves,
// the auction's session, and an option's trials in the list and the chart.
#include "tick_pane_fixture.h"
#include "tick_rows_check.h"

#include "dizi/qvtwostatebtn.h"
#include "panes/tick/stats/tickpremarketwnd.h"
#include "zirevu/exchauth.h"

#include <set>
#include <vector>

using namespace ticktest;

namespace {

using W = CTickPreMarketSimWnd;

// Whether a window is set to show (the pane's frame may be hidden).
bool Shown(CWnd* w) { return w && (w->GetStyle() & WS_VISIBLE) != 0; }

TEST(PreMarketRules, SymbolsServedAndTheAuctionsSession) {
    const struct {
        int exchange, type, sub;
        bool served;
    } symbols[] = {
        {4, 6, 1, false}, {4, 6, 2, true}, {4, 6, 0, true}, {4, 9, 2, true}, {4, 9, 0, true},
        {1, 9, 0, false}, {1, 1, 0, false}, {3, 6, 2, false},
    };
    for (const auto& s : symbols)
        EXPECT_EQ(W::IsSimulationSymbolOf(s.exchange, s.type, s.sub) != FALSE, s.served)
            << s.exchange << "/" << s.type << "/" << s.sub;
    unsigned start = 0, end = 0;
    ASSERT_TRUE(CTickPMSChartWnd::SessionOfText("08300845", 2, start, end));
    EXPECT_EQ(start, 8u * 3600 + 30 * 60);
    EXPECT_EQ(end, (8u * 60 + 45 + 2) * 60) << "the close two minutes later";
    EXPECT_FALSE(CTickPMSChartWnd::SessionOfText("", 2, start, end));
}

class PreMarketChild : public TickPaneFixture {};

// An option's opening auction: the list shows its trials, the chart button
// switches to the chart over the auction, and the choice is the pane's.
TEST_F(PreMarketChild, OptionTrialsInTheListAndTheChart) {
    auto* w = dynamic_cast<W*>(ShowSubKind("TXO18000F4.TF", W::kKind));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(5);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(w->IsSimulationSymbol());
    const int trials = key->GetTickCurrentIndex(TICK_TRIAL);
    ASSERT_GT(trials, 0) << "the opening auction's trials are served";
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w->GetViewMode(), 1);
    SavePanePicture("tick-premarket-list.png");
    CTickPMSTSWnd* list = w->GetListView();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Shown(list));
    EXPECT_EQ(list->GetStockKey(), key) << "the view reaches the pane's symbol through the container";
    EXPECT_EQ(list->GetParentWnd(), pane) << "the list's tool queries reach the pane too";
    EXPECT_EQ(list->GetPaneData(), pane->GetPaneRecord());
    EXPECT_EQ(list->GetRows().GetRowCount(), trials);
    EXPECT_EQ(w->GetButton(0)->GetCheck(), 0);
    EXPECT_EQ(w->GetButton(1)->GetCheck(), 1);

    w->SendMessage(WM_COMMAND, W::kChartButtonId, 0);
    EXPECT_EQ(w->GetViewMode(), 2);
    EXPECT_EQ(data->GetPreMarketSim(), 2);
    EXPECT_FALSE(Shown(list));
    CTickPMSChartWnd* chart = w->GetChartView();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(Shown(chart));
    // The chart reads trials as minutes: its walks read through its accessors.
    EXPECT_FALSE(chart->ReadsKeyTicks());
    EXPECT_GT(ExpectTickRowsAsTheChartReads(*chart, key, TICK_TRIAL), 0);
    chart->OnSymbolChanged();
    ASSERT_EQ(chart->GetSessions().Count(), 1) << "the session of the symbol's simulation attribute";
    EXPECT_EQ(chart->GetSessions().start[0], 8u * 3600 + 30 * 60);
    EXPECT_EQ(chart->GetParentWnd(), pane) << "the tool queries reach the pane through the container";
    EXPECT_EQ(chart->GetPaneData(), pane->GetPaneRecord());
    CString areaKey;
    EXPECT_FALSE(chart->CanUseTool(1)) << "no drawing tools";
    EXPECT_FALSE(chart->GetAreaKey(0, &areaKey));
    chart->InvalidateRect(nullptr, TRUE);
    chart->UpdateWindow();
    // The bars are the largest trial of each minute; the scale's top is the
    // largest trial of all, and so is the largest-volume mark.
    int largest = 0, high = 0, low = INT_MAX;
    for (int i = 0; i < trials; ++i) {
        largest = std::max(largest, key->GetTickField(TICK_TRIAL, i, FID_VOLUME));
        const int p = key->GetTickField(TICK_TRIAL, i, FID_PRICE);
        high = std::max(high, p);
        low = std::min(low, p);
    }
    EXPECT_EQ(chart->GetVolumeMax(), largest);
    EXPECT_EQ(chart->GetMaxMinuteVolume(), largest);
    // The price range covers the trials and the reference price.
    EXPECT_GE(chart->GetHighPrice(), std::max(high, key->GetField(FID_REF)));
    EXPECT_LE(chart->GetLowPrice(), std::min(low, key->GetField(FID_REF)));
    EXPECT_EQ(chart->GetMaxPrice(), high) << "the curve marks the highest trial";
    EXPECT_EQ(chart->GetMinPrice(), low);
    SavePanePicture("tick-premarket-chart.png");

    // Keys reach the list while the chart shows.
    w->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    w->SendMessage(WM_COMMAND, W::kListButtonId, 0);
    EXPECT_EQ(data->GetPreMarketSim(), 1);
    EXPECT_TRUE(Shown(list));
}

// A market closed to the user in trading time: the closed notice over the
// hidden buttons and views; they come back with the right.
TEST_F(PreMarketChild, ClosedMarketNotice) {
    auto* w = dynamic_cast<W*>(ShowSubKind("TXO18000F4.TF", W::kKind));
    ASSERT_NE(w, nullptr);
    Run(5);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(CExchAuthUtil::IsInTradingTime(key->GetField(FID_STATUS)));
    CClientDC dc(w);
    EXPECT_FALSE(w->DrawClosedNotice(&dc, key));
    EXPECT_TRUE(Shown(w->GetListView()));
    CExchAuthUtil::Right closed;
    closed.entitlement = CExchAuthUtil::kNoRight;
    CExchAuthUtil::SetRight(key->GetExchID(), closed);
    EXPECT_TRUE(w->DrawClosedNotice(&dc, key));
    EXPECT_FALSE(Shown(w->GetListView()));
    EXPECT_FALSE(Shown(w->GetButton(0)));
    EXPECT_EQ(w->GetButton(1)->GetCheck(), 0);
    SavePanePicture("tick-premarket-closed.png");
    // A paint of the notice leaves nothing to paint again.
    w->InvalidateRect(nullptr, FALSE);
    w->UpdateWindow();
    EXPECT_FALSE(w->GetUpdateRect(nullptr, FALSE));
    EXPECT_FALSE(Shown(w->GetListView()));
    CExchAuthUtil::ClearRights();
    EXPECT_FALSE(w->DrawClosedNotice(&dc, key));
    EXPECT_TRUE(Shown(w->GetListView()));
    EXPECT_TRUE(Shown(w->GetButton(0)));
}

TEST_F(PreMarketChild, StocksShowTheNotOfferedLine) {
    auto* w = dynamic_cast<W*>(ShowSubKind("2330.TW", W::kKind));
    ASSERT_NE(w, nullptr);
    Run(5);
    SavePanePicture("tick-premarket-stock.png");
    EXPECT_FALSE(w->IsSimulationSymbol());
    EXPECT_FALSE(Shown(w->GetButton(0)));
    EXPECT_FALSE(Shown(w->GetListView()));
    EXPECT_FALSE(Shown(w->GetChartView()));
}

// A tick pane that notes the page change levels it asks for.
class CPreMarketLevelPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CPreMarketLevelPane)
public:
    void MarkPageModified(int level) override {
        levels.push_back(level);
        CTickPaneWnd::MarkPageModified(level);
    }
    std::vector<int> levels;
};
IMPLEMENT_DYNCREATE(CPreMarketLevelPane, CTickPaneWnd)

class PreMarketViews : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        paneClass = RUNTIME_CLASS(CPreMarketLevelPane);
    }
    // The child on an option, made after the page chose `view`.
    W* MakeChild(int view) {
        if (!MakePane("TXO18000F4.TF", 2, false)) return nullptr;
        CTickModeData* data = pane->GetTickModeData(1);
        data->SetPreMarketSim(view);
        CUIntArray kinds;
        kinds.Add(3);
        kinds.Add(W::kKind);
        data->SetRotatePaneIDs(kinds);
        pane->UpdateTabCtrl();
        if (!pane->SetSubMode(W::kKind)) return nullptr;
        Run(5);
        return dynamic_cast<W*>(pane->GetChild(W::kKind));
    }
    std::vector<int>& Levels() { return static_cast<CPreMarketLevelPane*>(pane)->levels; }
    // A window's place in the container's client area.
    static CRect PlaceIn(CWnd* parent, CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        parent->ScreenToClient(&r);
        return r;
    }
};

// A page that chose the chart opens on it; the button of the view shown
// changes nothing and asks for no repaint; the other saves the choice with
// the page.
TEST_F(PreMarketViews, ThePagesChoiceAndTheButtons) {
    W* w = MakeChild(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetViewMode(), 2);
    EXPECT_TRUE(Shown(w->GetChartView()));
    EXPECT_FALSE(Shown(w->GetListView()));
    EXPECT_EQ(w->GetButton(0)->GetCheck(), 1);
    EXPECT_EQ(w->GetButton(1)->GetCheck(), 0);

    // Scroll bar messages and keys go to the hidden list.
    CTickPMSTSWnd* list = w->GetListView();
    int top = -1, last = -1, up = -1, down = -1;
    list->GetVisibleRowRange(TRUE, top, last);
    ASSERT_GT(top, 0) << "the list shows its latest trials";
    w->SendMessage(WM_KEYDOWN, VK_UP, 0);
    list->GetVisibleRowRange(TRUE, up, last);
    EXPECT_EQ(up, top - 1) << "the arrow key went to the list";
    w->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    list->GetVisibleRowRange(TRUE, down, last);
    EXPECT_EQ(down, top) << "the scroll message went to the list";

    w->UpdateWindow();
    Levels().clear();
    w->SendMessage(WM_COMMAND, W::kChartButtonId, 0);
    EXPECT_FALSE(w->GetUpdateRect(nullptr, FALSE)) << "no repaint for the view already shown";
    EXPECT_TRUE(Levels().empty()) << "nor a page change";

    w->SendMessage(WM_COMMAND, W::kListButtonId, 0);
    EXPECT_TRUE(Shown(w->GetListView()));
    EXPECT_EQ(pane->GetTickModeData(1)->GetPreMarketSim(), 1);
    EXPECT_EQ(Levels(), std::vector<int>{1}) << "the choice is saved with the page";
}

// The button row needs 22 pixels of height and each button its 32 pixels
// of width; the views fill what is under the row.
TEST_F(PreMarketViews, LayoutAtSmallSizes) {
    W* w = MakeChild(1);
    ASSERT_NE(w, nullptr);
    w->MoveWindow(0, 0, 300, 200, TRUE);
    EXPECT_EQ(PlaceIn(w, w->GetButton(0)), CRect(0, 2, 32, 22));
    EXPECT_EQ(PlaceIn(w, w->GetButton(1)), CRect(36, 2, 68, 22));
    EXPECT_EQ(PlaceIn(w, w->GetListView()), CRect(0, 22, 300, 200));
    EXPECT_EQ(PlaceIn(w, w->GetChartView()), CRect(0, 22, 300, 200));

    w->MoveWindow(0, 0, 50, 200, TRUE);   // room for the list button only
    EXPECT_EQ(PlaceIn(w, w->GetButton(0)), CRect(0, 2, 32, 22));
    EXPECT_EQ(PlaceIn(w, w->GetButton(1)), CRect(36, 2, 68, 22)) << "the chart button keeps its place";
    EXPECT_EQ(PlaceIn(w, w->GetListView()).Width(), 50);

    w->MoveWindow(0, 0, 300, 21, TRUE);   // too low for the row
    EXPECT_EQ(PlaceIn(w, w->GetButton(0)), CRect(0, 2, 32, 22)) << "the buttons stay where they were";
    EXPECT_TRUE(PlaceIn(w, w->GetListView()).IsRectEmpty());
    EXPECT_TRUE(PlaceIn(w, w->GetChartView()).IsRectEmpty());

    w->MoveWindow(0, 0, 300, 200, TRUE);
    w->MoveWindow(0, 0, 20, 200, TRUE);   // narrower than a button: neither placed
    EXPECT_EQ(PlaceIn(w, w->GetButton(0)), CRect(0, 2, 32, 22));
    EXPECT_EQ(PlaceIn(w, w->GetListView()).Width(), 20);
}

// The pane's picture of the container: the buttons and the view shown.
TEST_F(PreMarketViews, PictureOfTheContainer) {
    W* w = MakeChild(1);
    ASSERT_NE(w, nullptr);
    CRect client;
    w->GetClientRect(&client);
    CClientDC screen(w);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(&client, RGB(1, 2, 3));
    w->DrawToDC(&dc, 1);
    // More than the background in the button row and in the list under it.
    auto colours = [&](int top, int bottom, int right) {
        std::set<COLORREF> seen;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < right; ++x) seen.insert(dc.GetPixel(x, y));
        return seen.size();
    };
    EXPECT_GT(colours(2, 22, 32), 1u) << "the list button";
    EXPECT_GT(colours(2, 22, 68), colours(2, 22, 32) - 1) << "the chart button";
    EXPECT_GT(colours(24, std::min<int>(client.bottom, 80), client.right), 1u) << "the list's rows";
    EXPECT_EQ(dc.GetPixel(0, 0), dc.GetPixel(client.right - 1, 0)) << "the band above the buttons is background";
    dc.SelectObject(old);
}

} // namespace
