// The Hong Kong market-rule and the odd-lot trade children of the tick pane
// on the simulated market: their blocks and labels, the value texts and
// colours, the message for a symbol without market rules, and the odd lots
// of a stock only.
#include "tick_pane_fixture.h"

#include "panes/tick/hk/tickhkrulewnd.h"

#include "resources/strings.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ticktest;

namespace {

TEST(TickBlocks, SlotsReadAsPairRows) {
    const int hk[] = {529, 531, 530, 527, 528, -1};
    EXPECT_EQ(tickblocks::BlockRows(hk),
              (std::vector<std::pair<int, int>>{{529, 527}, {531, 528}, {530, -1}}));
    const int odd[] = {16, -1};
    EXPECT_EQ(tickblocks::BlockRows(odd), (std::vector<std::pair<int, int>>{{16, -1}}));
}

class TickBlockChild : public TickPaneFixture {
protected:
    template <class W>
    W* ShowKind(const char* symbol, int kind, int width = 900, int height = 560) {
        if (!MakePane(symbol, 2, false, width, height)) return nullptr;
        CTickModeData* data = pane->GetTickModeData(1);
        CUIntArray kinds;
        kinds.Add(3);
        kinds.Add(static_cast<UINT>(kind));
        data->SetRotatePaneIDs(kinds);
        pane->UpdateTabCtrl();
        if (!pane->SetSubMode(kind)) return nullptr;
        return dynamic_cast<W*>(pane->GetChild(kind));
    }
    // Paints the child and, with SORVIK_PICS, keeps its picture.
    void Paint(CWnd* w, const char* name) {
        host.ShowWindow(SW_SHOW);
        pane->InvalidateRect(nullptr, TRUE);
        w->InvalidateRect(nullptr, FALSE);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        w->UpdateWindow();
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(win32ui::RenderWindowToPng(w->m_hWnd, (std::string(dir) + "/" + name).c_str()));
        }
    }
    static std::string Label(CTickQuoteWnd* w, int field) { return w->GetFieldLabel(field).GetString(); }
};

TEST_F(TickBlockChild, HongKongRulesShowTheirTwoBlocksWithPriceColours) {
    auto* w = ShowKind<CHKMarketRuleWnd>("0005.HK", CHKMarketRuleWnd::kKind);
    ASSERT_NE(w, nullptr);
    Run(2);
    Paint(w, "tick_hk_rules.png");
    EXPECT_EQ(w->GetCaptionBoxes().size(), 2u);
    EXPECT_FALSE(w->GetToggleButton(0)) << "no market toggle";
    // Every field of the blocks has its label and a painted value cell.
    for (int field : {529, 531, 530, 527, 528, 520, 522, 521, 525, 526, 523, 524}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(Label(w, field).empty());
        const CTickQuoteWnd::PaintedCell* cell = w->FindPaintedCell(field);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->text.IsEmpty());
    }
    CStockKey* key = pane->GetStockKey();
    const int ref = key->GetField(FID_REF);
    ASSERT_NE(ref, QV_MISSING);
    // The volatility-control band: below, at and above the reference.
    EXPECT_EQ(w->FindPaintedCell(FID_HK_VCM_LOW)->textEntry, 29);
    EXPECT_EQ(w->FindPaintedCell(FID_HK_VCM_REF)->textEntry, 27);
    EXPECT_EQ(w->FindPaintedCell(FID_HK_VCM_HIGH)->textEntry, 28);
    EXPECT_EQ(std::string(w->FindPaintedCell(FID_HK_SHORT_SELL)->text.GetString()),
              std::string(CStrUtil::LoadResourceString(64606).GetString()));
    // Block 2 starts below the three rows of block 1.
    const auto& boxes = w->GetCaptionBoxes();
    EXPECT_GE(boxes[1].top, boxes[0].bottom + 3 * (boxes[0].Height() - 10));
}

TEST_F(TickBlockChild, HongKongRulesOfAnotherMarketSayTheyAreNotAvailable) {
    auto* w = ShowKind<CHKMarketRuleWnd>("2330.TW", CHKMarketRuleWnd::kKind);
    if (!w) GTEST_SKIP() << "the pane offers no Hong Kong rules for a Taiwan stock";
    Paint(w, "tick_hk_rules_na.png");
    EXPECT_TRUE(w->GetCaptionBoxes().empty());
    EXPECT_TRUE(w->GetPaintedCells().empty());
}

TEST_F(TickBlockChild, OddLotsOfAStockFollowTheirRules) {
    auto* w = ShowKind<CTickOddLotTradeWnd>("2330.TW", CTickOddLotTradeWnd::kKind);
    ASSERT_NE(w, nullptr);
    Run(60);
    Paint(w, "tick_odd_lot.png");
    ASSERT_EQ(w->GetCaptionBoxes().size(), 2u);
    CStockKey* key = pane->GetStockKey();
    for (int field : {FID_ODD_PRICE, FID_ODD_BID, FID_ODD_LAST_VOLUME, FID_ODD_ASK, FID_ODD_VOLUME}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(Label(w, field).empty());
        ASSERT_NE(w->FindPaintedCell(field), nullptr);
    }
    // The odd-lot price against the reference price (limits boxed).
    const int odd = key->GetField(FID_ODD_PRICE), ref = key->GetField(FID_REF);
    const CTickQuoteWnd::PaintedCell* price = w->FindPaintedCell(FID_ODD_PRICE);
    if (odd <= 0 || odd == QV_MISSING) {
        EXPECT_EQ(std::string(price->text.GetString()), "--");
    } else if (odd == key->GetField(FID_LIMIT_UP)) {
        EXPECT_EQ(price->boxEntry, 31);
        EXPECT_EQ(price->textEntry, 347);
    } else if (odd != key->GetField(FID_LIMIT_DOWN)) {
        EXPECT_EQ(price->textEntry, odd > ref ? 28 : odd < ref ? 29 : 27);
        EXPECT_EQ(price->boxEntry, -1);
    }
    // The change of the odd-lot price: "--" without a price.
    CString change;
    w->GetFieldValueText(FID_CHANGE, change);
    EXPECT_EQ(change == "--", odd <= 0 || odd == QV_MISSING);
    EXPECT_EQ(w->FindPaintedCell(FID_ODD_VOLUME)->textEntry, 27);
}

TEST_F(TickBlockChild, OddLotsOfAFutureDrawNothing) {
    // A future shares the stocks' layout kind, yet has no odd lots.
    auto* w = ShowKind<CTickOddLotTradeWnd>("TX00.TF", CTickOddLotTradeWnd::kKind);
    if (!w) GTEST_SKIP() << "the pane offers no odd-lot child for a future";
    ASSERT_NE(pane->GetStockKey(), nullptr);
    ASSERT_EQ(pane->GetStockKey()->GetSymbolType(), 6);
    Run(2);
    Paint(w, "tick_odd_lot_future.png");
    EXPECT_TRUE(w->GetCaptionBoxes().empty());
    EXPECT_TRUE(w->GetPaintedCells().empty());
}

TEST_F(TickBlockChild, ANarrowLowWindowDrawsOnlyTheCellsThatStartInside) {
    auto* w = ShowKind<CHKMarketRuleWnd>("0005.HK", CHKMarketRuleWnd::kKind, 260, 330);
    ASSERT_NE(w, nullptr);
    Run(2);
    Paint(w, "tick_hk_rules_narrow.png");
    CRect client;
    w->GetClientRect(&client);
    ASSERT_FALSE(w->GetPaintedCells().empty());
    EXPECT_LT(w->GetPaintedCells().size(), 12u) << "some cells fall outside";
    for (const auto& cell : w->GetPaintedCells()) {
        SCOPED_TRACE(cell.field);
        EXPECT_LE(cell.rect.left, client.right);
        EXPECT_LE(cell.rect.right, client.right);
        EXPECT_LE(cell.rect.bottom, client.bottom + 1);
    }
}

} // namespace
