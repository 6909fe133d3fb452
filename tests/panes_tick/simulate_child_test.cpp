// The simulated-match list of the tick pane: a stock's auction trials on the
// simulated market, the two buttons and their saved state, other symbols.
#include "tick_pane_fixture.h"

#include "dizi/qvtwostatebtn.h"
#include "panes/tick/stats/ticksimulatewnd.h"

#include <vector>

using namespace ticktest;

namespace {

using W = CTickStockSimulate;

// A tick pane that notes the page change levels it asks for.
class CSimLevelTickPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CSimLevelTickPane)
public:
    void MarkPageModified(int level) override {
        levels.push_back(level);
        CTickPaneWnd::MarkPageModified(level);
    }
    std::vector<int> levels;
};
IMPLEMENT_DYNCREATE(CSimLevelTickPane, CTickPaneWnd)

class SimulateChild : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        paneClass = RUNTIME_CLASS(CSimLevelTickPane);
    }
    W* Show(const char* symbol) { return dynamic_cast<W*>(ShowSubKind(symbol, W::kKind)); }
    std::vector<int>& Levels() { return static_cast<CSimLevelTickPane*>(pane)->levels; }
};

// At 13:30 the day's list holds both auctions' trials, the closing list only
// the closing auction's; the buttons switch the rows and the saved state.
TEST_F(SimulateChild, ButtonsChooseTheDaysOrTheClosingTrials) {
    W* w = Show("2330.TW");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(3 * 3600 + 30 * 60);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    const int day = key->GetTickCurrentIndex(TICK_TRIAL), closing = key->GetTickCurrentIndex(TICK_CLOSE_TRIAL);
    ASSERT_GT(closing, 0) << "the closing auction's trials are served";
    ASSERT_GT(day, closing) << "the day's trials hold the opening auction's too";
    EXPECT_EQ(key->GetTickField(TICK_CLOSE_TRIAL, 0, FID_PRICE), key->GetTickField(TICK_TRIAL, day - closing, FID_PRICE));
    EXPECT_NE(key->GetTickField(TICK_TRIAL, 0, FID_BID), QV_MISSING) << "each trial with the prices beside it";
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w->GetState(), 0);
    EXPECT_EQ(w->GetRows().GetRowCount(), day);
    EXPECT_EQ(w->GetButton(0)->GetCheck(), 1);
    SavePanePicture("tick-simulate.png");

    Levels().clear();
    w->SendMessage(WM_COMMAND, W::kCloseButtonId, 0);
    EXPECT_EQ(Levels(), std::vector<int>{1}) << "the page keeps the choice";
    EXPECT_EQ(w->GetState(), 1);
    EXPECT_EQ(w->GetTickKind(), TICK_CLOSE_TRIAL);
    EXPECT_EQ(data->GetStockSimBtnState(), 1) << "the choice is the pane's setting";
    EXPECT_EQ(w->GetRows().GetRowCount(), closing);
    EXPECT_EQ(w->GetButton(0)->GetCheck(), 0);
    EXPECT_EQ(w->GetButton(1)->GetCheck(), 1);
    SavePanePicture("tick-simulate-close.png");

    // The same button again changes nothing.
    data->SetStockSimBtnState(5);
    Levels().clear();
    w->SendMessage(WM_COMMAND, W::kCloseButtonId, 0);
    EXPECT_EQ(data->GetStockSimBtnState(), 5);
    EXPECT_TRUE(Levels().empty());

    // A state the list does not know keeps the kind and the checks.
    w->OnSymbolChanged();
    EXPECT_EQ(w->GetTickKind(), TICK_CLOSE_TRIAL);
    EXPECT_EQ(w->GetButton(1)->GetCheck(), 1);

    data->SetStockSimBtnState(0);
    w->OnSymbolChanged();
    EXPECT_EQ(w->GetTickKind(), TICK_TRIAL);
    EXPECT_EQ(w->GetRows().GetRowCount(), day);
}

// Other symbols get the stocks-only line without buttons.
TEST_F(SimulateChild, OtherSymbolsShowOnlyTheLine) {
    W* w = Show("TSE.TW");
    ASSERT_NE(w, nullptr);
    Run(5);
    SavePanePicture("tick-simulate-index.png");
    // Set not to show (the pane's frame itself may be hidden).
    EXPECT_EQ(w->GetButton(0)->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(w->GetButton(1)->GetStyle() & WS_VISIBLE, 0u);
}

} // namespace
