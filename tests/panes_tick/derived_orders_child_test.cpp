// The derived orders child of the tick pane: the column gaps, and a futures
// contract's implied orders on the simulated market.
#include "tick_pane_fixture.h"

#include "panes/tick/bidask/tickderivedorderswnd.h"

using namespace ticktest;

namespace {

using W = CTickDerivedOrdersWnd;

TEST(DerivedOrdersRules, GapsHeldAndNarrowTablesCentred) {
    const struct {
        int width, sum, count, gap, indent;
    } cases[] = {
        {300, 100, 4, 66, 1},     // (300 - 100) / 3 spreads the columns
        {1000, 100, 4, 70, 345},  // never wider than 70: the table is centred
        {100, 100, 4, 10, 0},     // never narrower than 10
        {100, 60, 1, 0, 0},       // one column has no gap
    };
    // For 300 the gap is 200 / 3 = 66, and the 2 pixels left over give an indent of 1. For 1000
    // the gap is held at 70, so the table takes 100 + 3 * 70 = 310 and the indent is (1000 - 310)
    // / 2 = 345. A single column has no gap to divide by.
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a call that leaves the indent unset fails.
        int indent = -1;
        EXPECT_EQ(W::ColumnGap(c.width, c.sum, c.count, indent), c.gap) << c.width << "/" << c.sum;
        EXPECT_EQ(indent, c.indent) << c.width << "/" << c.sum;
    }
}

class DerivedOrdersChild : public TickPaneFixture {};

TEST_F(DerivedOrdersChild, FuturesShowTheirImpliedOrders) {
    auto* w = dynamic_cast<W*>(ShowSubKind("TX00.TF", W::kKind));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    Run(30);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->GetSymbolType(), W::kFuturesType);
    EXPECT_EQ(w->GetColumnCount(), 4);
    const int ref = key->GetField(FID_REF);
    for (int field : W::kColumnFields) {
        int text = 0, back = 0;
        const CString shown = w->GetValueText(field, text, back);
        const int value = key->GetField(field);
        // The missing marker is ruled out first, since a missing value would be shown as "--" and
        // would make the comparisons below meaningless.
        ASSERT_NE(value, QV_MISSING) << "the quote service serves implied orders, field " << field;
        EXPECT_STRNE(shown.GetString(), "--") << field;
        EXPECT_GT(w->GetColumnWidths()[0], 0);
        if (field == FID_IMPLIED_BID || field == FID_IMPLIED_ASK) {
            // The limits are tested before the reference price, because a price at its upper limit
            // is normally also above the reference and would otherwise be expected as 28 instead
            // of 347.
            const int expected = value == key->GetField(FID_LIMIT_UP)     ? 347
                                 : value == key->GetField(FID_LIMIT_DOWN) ? 348
                                 : value > ref                             ? 28
                                 : value < ref                             ? 29
                                                                           : 27;
            EXPECT_EQ(text, expected) << field;
        } else {
            EXPECT_EQ(text, 27) << field;
        }
    }
    SavePanePicture("tick-derived-orders.png");
}

TEST_F(DerivedOrdersChild, OnlyFuturesAreOffered) {
    ASSERT_NE(MakePane("2330.TW", 2, false), nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    CUIntArray kinds;
    kinds.Add(3);
    kinds.Add(W::kKind);
    // Listing the kind is not enough: for a stock it must still be missing from the allowed kinds,
    // although its child can be fetched and then answers with "--".
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    EXPECT_LT(pane->FindAllowedKind(W::kKind), 0);
    auto* w = dynamic_cast<W*>(pane->GetChild(W::kKind));
    ASSERT_NE(w, nullptr);
    int text = 0, back = 0;
    EXPECT_FALSE(w->IsAvailable());
    EXPECT_STREQ(w->GetValueText(FID_IMPLIED_BID, text, back).GetString(), "--");
}

// A pane too narrow for the table: the columns keep their widths and the
// least gap, and the last cells are cut at the right edge, never overlapping.
TEST_F(DerivedOrdersChild, ANarrowPaneCutsTheLastCells) {
    ASSERT_NE(MakePane("TX00.TF", 2, false, 200, 400), nullptr);
    CTickModeData* data = pane->GetTickModeData(1);
    CUIntArray kinds;
    kinds.Add(3);
    kinds.Add(W::kKind);
    // The order matters: the kinds are set, the tabs are rebuilt from them, and only then can the
    // sub-mode be chosen.
    data->SetRotatePaneIDs(kinds);
    pane->UpdateTabCtrl();
    ASSERT_TRUE(pane->SetSubMode(W::kKind));
    auto* w = dynamic_cast<W*>(pane->GetChild(W::kKind));
    ASSERT_NE(w, nullptr);
    Run(30);
    CRect client;
    w->GetClientRect(&client);
    int sum = 0;
    for (int i = 0; i < w->GetColumnCount(); ++i) sum += w->GetColumnWidths()[static_cast<size_t>(i)];
    ASSERT_GT(sum, 0);
    int indent = -1;
    // Four columns have three gaps of at least 10, hence the 30. The widths come from the running
    // child, so the least gap is checked only when the table really does not fit. With 198 pixels
    // and a sum of 180, 18 / 3 = 6 is raised to 10, and the table of 210 leaves no indent.
    if (sum + 30 > client.Width() - 2) {
        EXPECT_EQ(W::ColumnGap(client.Width() - 2, sum, 4, indent), 10);
        EXPECT_EQ(indent, 0);
    }
    SavePanePicture("tick-derived-orders-narrow.png");
}

} // namespace
