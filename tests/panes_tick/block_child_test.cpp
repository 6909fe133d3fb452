// The Hong Kong market-rule and the odd-lot trade children of the tick pane
// on the simulated market: their blocks and labels, the value texts and
// colours, the message for a symbol without market rules, and the odd lots
// of a stock only.
#include "tick_pane_fixture.h"

#include "panes/tick/hk/tickhkrulewnd.h"

#include "common/paint/colorset.h"
#include "qvstock/store.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ticktest;

namespace {

// Slots fill the left column first and then the right one, up to the closing -1. Five slots need
// three rows, so 529, 531, 530 stand on the left and 527, 528 on the right, and the place with no
// slot left reads -1. A single slot still makes a row of its own.
TEST(TickBlocks, SlotsReadAsPairRows) {
    const int hk[] = {529, 531, 530, 527, 528, -1};
    EXPECT_EQ(tickblocks::BlockRows(hk),
              (std::vector<std::pair<int, int>>{{529, 527}, {531, 528}, {530, -1}}));
    const int odd[] = {16, -1};
    EXPECT_EQ(tickblocks::BlockRows(odd), (std::vector<std::pair<int, int>>{{16, -1}}));
}

class TickBlockChild : public TickPaneFixture {
protected:
    // Makes the pane for the symbol, enters the kind in its rotation list, rebuilds the tabs and
    // only then selects the kind. The result is null when the pane can't be made, when it refuses
    // the kind, or when the child is not a W, so callers must test it before use. The pane keeps
    // the child; a test doesn't delete it.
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
        // The condition is never true, so messages are pumped until the time limit of 100 is used
        // up. UpdateWindow then paints at once whatever is still invalid, so the checks after
        // Paint read the cells of a finished painting.
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        w->UpdateWindow();
        // An unset or empty variable skips the picture only; the painting above has happened
        // either way.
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
        // The cell is null if the field was not painted. ASSERT_NE then leaves the whole test, not
        // just this round, so the text is never read through a null pointer.
        const CTickQuoteWnd::PaintedCell* cell = w->FindPaintedCell(field);
        ASSERT_NE(cell, nullptr);
        EXPECT_FALSE(cell->text.IsEmpty());
    }
    CStockKey* key = pane->GetStockKey();
    const int ref = key->GetField(FID_REF);
    ASSERT_NE(ref, QV_MISSING);
    // The volatility-control band: below, at and above the reference.
    EXPECT_EQ(w->FindPaintedCell(FID_HK_VCM_LOW)->textEntry, 29);
    // Entries 29, 27 and 28 stand for below, at and above the reference, the same three that the
    // odd-lot price uses further down.
    EXPECT_EQ(w->FindPaintedCell(FID_HK_VCM_REF)->textEntry, 27);
    EXPECT_EQ(w->FindPaintedCell(FID_HK_VCM_HIGH)->textEntry, 28);
    // This is the text of code "S", so the simulated stock must carry that code for the check to
    // hold.
    EXPECT_EQ(std::string(w->FindPaintedCell(FID_HK_SHORT_SELL)->text.GetString()),
              std::string(CStrUtil::LoadResourceString(64606).GetString()));
    // Block 2 starts below the three rows of block 1.
    const auto& boxes = w->GetCaptionBoxes();
    // The caption height less 10 serves as a lower bound for a row, not as its exact height. With
    // a caption 30 high, block 2 must start at least 60 below the bottom of the first caption.
    EXPECT_GE(boxes[1].top, boxes[0].bottom + 3 * (boxes[0].Height() - 10));
}

TEST_F(TickBlockChild, HongKongRulesOfAnotherMarketSayTheyAreNotAvailable) {
    auto* w = ShowKind<CHKMarketRuleWnd>("2330.TW", CHKMarketRuleWnd::kKind);
    if (!w) GTEST_SKIP() << "the pane offers no Hong Kong rules for a Taiwan stock";
    Paint(w, "tick_hk_rules_na.png");
    EXPECT_TRUE(w->GetCaptionBoxes().empty());
    EXPECT_TRUE(w->GetPaintedCells().empty());
    // The message in colour 21, centred in the top line, and nothing below it.
    CRect client;
    w->GetClientRect(&client);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    // A new memory DC holds a monochrome bitmap of one pixel, so a 32-bit one of the client's size
    // is needed before colours can be read back.
    ASSERT_TRUE(bmp.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* prev = dc.SelectObject(&bmp);
    w->DrawToDC(&dc, 1);
    const COLORREF back = w->GetColorScheme()->GetColor(20);
    const int line = w->GetLineHeight(&dc, 0, FALSE, TRUE);
    // The extents start inside out, for example 900 and 0 in a client 900 wide. If no pixel
    // differs from the ground they stay that way, and the check of left against right fails
    // instead of passing on an empty picture.
    int left = client.right, right = client.left, below = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            if (dc.GetPixel(x, y) == back) continue;
            if (y > line + 2) ++below;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    // The bitmap is declared after the DC and so destroyed before it. It must be deselected first,
    // because GDI does not delete a bitmap that is still selected.
    dc.SelectObject(prev);
    ASSERT_LT(left, right) << "the message is drawn";
    // The middle of the drawn pixels may be 3 off, as glyph edges are uneven: pixels from 400 to
    // 502 give 451 against 450 in a client 900 wide.
    EXPECT_NEAR((left + right) / 2, client.Width() / 2, 3) << "centred";
    EXPECT_EQ(below, 0);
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
        // All five cells must exist even without a deal. This also guards the price and volume
        // cells that are read below without another null test.
        ASSERT_NE(w->FindPaintedCell(field), nullptr);
    }
    // The odd-lot price against the reference price (limits boxed).
    const int odd = key->GetField(FID_ODD_PRICE), ref = key->GetField(FID_REF);
    const CTickQuoteWnd::PaintedCell* price = w->FindPaintedCell(FID_ODD_PRICE);
    // Zero, negative and missing prices are sorted out first, so that none of them is compared
    // with the limits or the reference.
    if (odd <= 0 || odd == QV_MISSING) {
        EXPECT_EQ(std::string(price->text.GetString()), "--");
    } else if (odd == key->GetField(FID_LIMIT_UP)) {
        EXPECT_EQ(price->boxEntry, 31);
        EXPECT_EQ(price->textEntry, 347);
    } else if (odd != key->GetField(FID_LIMIT_DOWN)) {
        // With a reference of 5000, a price of 5010 expects 28, 4990 expects 29 and 5000 expects
        // 27. The box entry -1 means no box, which is expected only away from both limits.
        EXPECT_EQ(price->textEntry, odd > ref ? 28 : odd < ref ? 29 : 27);
        EXPECT_EQ(price->boxEntry, -1);
    }
    // The change of the odd-lot price: "--" without a price.
    CString change;
    w->GetFieldValueText(FID_CHANGE, change);
    // Comparing two truth values checks both directions: "--" must appear without a price and must
    // not appear with one.
    EXPECT_EQ(change == "--", odd <= 0 || odd == QV_MISSING);
    EXPECT_EQ(w->FindPaintedCell(FID_ODD_VOLUME)->textEntry, 27);
}

// The short-selling code reads as its text, any other code as "--".
TEST_F(TickBlockChild, TheShortSellingCodeReadsAsItsText) {
    auto* hk = ShowKind<CHKMarketRuleWnd>("0005.HK", CHKMarketRuleWnd::kKind);
    ASSERT_NE(hk, nullptr);
    Run(2);
    // The key hands out its data as const. The cast lets the test write codes straight into the
    // store, and the next value text reads them without waiting for the market.
    auto* hkStore = const_cast<qv::SymbolData*>(pane->GetStockKey()->GetData());
    ASSERT_NE(hkStore, nullptr);
    const struct {
        const char* code;
        // Zero marks a code that has no text resource and is expected to read "--".
        UINT text;
    } codes[] = {{"N", 64604}, {"B", 64605}, {"S", 64606}, {"X", 0}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.code);
        hkStore->SetText(FID_HK_SHORT_SELL, c.code);
        CString text;
        hk->GetFieldValueText(FID_HK_SHORT_SELL, text);
        EXPECT_EQ(std::string(text.GetString()),
                  c.text ? std::string(CStrUtil::LoadResourceString(c.text).GetString()) : std::string("--"));
    }
}

// An odd-lot price at the upper limit sits on the limit colour exactly as
// wide as its text; the odd-lot change without an odd-lot price is "--".
TEST_F(TickBlockChild, AnOddLotPriceAtTheLimitSitsOnABoxAsWideAsItsText) {
    auto* w = ShowKind<CTickOddLotTradeWnd>("2330.TW", CTickOddLotTradeWnd::kKind);
    ASSERT_NE(w, nullptr);
    Run(60);
    CStockKey* key = pane->GetStockKey();
    auto* store = const_cast<qv::SymbolData*>(key->GetData());
    ASSERT_NE(store, nullptr);
    int up = key->GetField(FID_LIMIT_UP);
    // The test needs a usable upper limit, so one is supplied if the simulated stock has none. The
    // odd-lot price is then set equal to it, which is what selects the limit colours.
    if (up <= 0 || up == QV_MISSING) {
        up = 70000;
        store->SetField(FID_LIMIT_UP, up);
    }
    store->SetField(FID_ODD_PRICE, up);
    Paint(w, "tick_odd_lot_limit.png");
    CRect client;
    w->GetClientRect(&client);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* prev = dc.SelectObject(&bmp);
    w->DrawToDC(&dc, 1);
    // Looked up after the drawing, so that a cell list rebuilt by it can't leave a stale pointer.
    const CTickQuoteWnd::PaintedCell* cell = w->FindPaintedCell(FID_ODD_PRICE);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->boxEntry, 31);
    EXPECT_EQ(cell->textEntry, 347);
    CColorSet* colours = w->GetColorScheme();
    ASSERT_NE(colours, nullptr);
    const int y = cell->rect.top;   // above the glyphs
    // The right edge of a rectangle is exclusive, so its last pixel is at right - 1. For a cell
    // from 100 to 200 the pixel at 199 must have the box colour and the one at 101 must not, which
    // shows that the box follows the right-aligned text and does not fill the cell.
    EXPECT_EQ(dc.GetPixel(cell->rect.right - 1, y), colours->GetColor(31)) << "the box at the text's right end";
    EXPECT_NE(dc.GetPixel(cell->rect.left + 1, y), colours->GetColor(31)) << "no box left of the text";
    dc.SelectObject(prev);

    // Zero counts as no price. Both texts must then read "--" rather than show a fall of the whole
    // reference price.
    store->SetField(FID_ODD_PRICE, 0);
    CString change;
    w->GetFieldValueText(FID_CHANGE, change);
    EXPECT_EQ(std::string(change.GetString()), "--");
    w->GetFieldValueText(FID_CHANGE_RATIO, change);
    EXPECT_EQ(std::string(change.GetString()), "--");
}

TEST_F(TickBlockChild, OddLotsOfAFutureDrawNothing) {
    // A future shares the stocks' layout kind, yet has no odd lots.
    auto* w = ShowKind<CTickOddLotTradeWnd>("TX00.TF", CTickOddLotTradeWnd::kKind);
    if (!w) GTEST_SKIP() << "the pane offers no odd-lot child for a future";
    ASSERT_NE(pane->GetStockKey(), nullptr);
    // Confirms the symbol's type first, so that the empty lists below can be put down to a future
    // and not to some other symbol.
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
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(w->GetPaintedCells().empty());
    // The two blocks have 12 fields in all, so fewer cells means that some were left out.
    EXPECT_LT(w->GetPaintedCells().size(), 12u) << "some cells fall outside";
    for (const auto& cell : w->GetPaintedCells()) {
        SCOPED_TRACE(cell.field);
        EXPECT_LE(cell.rect.left, client.right);
        EXPECT_LE(cell.rect.right, client.right);
        // The bottom may pass the client's edge by one pixel; the sides may not.
        EXPECT_LE(cell.rect.bottom, client.bottom + 1);
    }
}

} // namespace
