// The option T-quote's title line and header band on the simulated TXO
// months: the mark after a quote strip's price, captions cut to their
// cells, and the side captions where no side combo stands.
#include "dizi/fontref.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

class OptionTitleStripTest : public optiontest::OptionFixture {
protected:
    COptionPaneWnd* MakePane(int width, int height, int showType = 1) {
        return MakeTxoPane(width, height, {49u, 50u, 48u, 78u, 52u}, [&](COptionModeData& data) {
            data.SetCycleMode(0);
            data.m_showType = showType;
        });
    }
};

} // namespace

// The price's mark: a status letter before the comparison with the
// previous trade; the pre-open and closing-auction marks only where the
// strip shows flag marks (the index's, not the futures').
TEST_F(OptionTitleStripTest, PriceMarkFollowsStatusThenPreviousTrade) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    CStockKey* spot = pane->GetMainPool().GetPoolStockKey(pane->GetSpotID().GetString());
    ASSERT_NE(spot, nullptr);
    auto* store = const_cast<qv::SymbolData*>(spot->GetData());
    const int price = spot->GetField(FID_PRICE);
    ASSERT_GT(price, 0);
    struct Case {
        int status, previous;
        BOOL flags;
        int mark;
        const char* text;
        int colour;
    };
    const Case cases[] = {
        {QVSTATUS_NOT_OPEN, price, TRUE, COptionPaneWnd::kMarkText, "s", 21},
        {QVSTATUS_HALTED, price, FALSE, COptionPaneWnd::kMarkText, "!", 470},
        {QVSTATUS_PREOPEN, price, TRUE, COptionPaneWnd::kMarkText, "*", 474},
        {QVSTATUS_PREOPEN, price, FALSE, COptionPaneWnd::kMarkNone, "", 21},
        {QVSTATUS_CLOSING_AUCTION, price - 5, TRUE, COptionPaneWnd::kMarkText, "#", 474},
        {QVSTATUS_CLOSING_AUCTION, price - 5, FALSE, COptionPaneWnd::kMarkNone, "", 21},
        {QVSTATUS_TRADING, price, TRUE, COptionPaneWnd::kMarkText, "=", 21},
        {QVSTATUS_TRADING, price - 5, TRUE, COptionPaneWnd::kMarkUp, "", 28},
        {QVSTATUS_TRADING, price + 5, FALSE, COptionPaneWnd::kMarkDown, "", 29},
    };
    for (const Case& c : cases) {
        store->SetField(FID_STATUS, c.status);
        store->SetField(82, c.previous);
        CString text = "x";
        int colour = -1;
        EXPECT_EQ(COptionPaneWnd::GetPriceMark(spot, c.flags, &text, &colour), c.mark) << c.status << " " << c.flags;
        EXPECT_EQ(text, CString(c.text)) << c.status;
        EXPECT_EQ(colour, c.colour) << c.status;
    }
    EXPECT_EQ(COptionPaneWnd::GetPriceMark(nullptr, TRUE, nullptr, nullptr), COptionPaneWnd::kMarkNone);
    store->SetField(FID_STATUS, QVSTATUS_TRADING);
}

// A caption wider than its cell loses characters from the end and ends in
// "..."; when not even a character fits, only "..." stands.
TEST_F(OptionTitleStripTest, CaptionsAreCutToTheirCell) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    CFontRef* font = pane->GetTextFont();
    ASSERT_NE(font, nullptr);
    const CString caption = CStrUtil::LoadResourceString(43401) + CStrUtil::LoadResourceString(43407);
    const int whole = font->CalcTextSizeCached(nullptr, caption).cx;
    EXPECT_EQ(COptionPaneWnd::ShortenToWidth(font, caption, whole), caption);
    const CString cut = COptionPaneWnd::ShortenToWidth(font, caption, whole - 4);
    EXPECT_EQ(cut.Right(3), "...");
    EXPECT_LT(cut.GetLength(), caption.GetLength() + 3);
    EXPECT_LE(font->CalcTextSizeCached(nullptr, cut).cx, whole - 4);
    EXPECT_EQ(cut.Find(" ..."), -1) << "trailing blanks go before the dots";
    const int dots = font->CalcTextSizeCached(nullptr, "...").cx;
    EXPECT_EQ(COptionPaneWnd::ShortenToWidth(font, caption, dots), "...") << "only the ellipsis still fits";
    EXPECT_EQ(COptionPaneWnd::ShortenToWidth(font, caption, dots - 1), "") << "not even the ellipsis: nothing";
}

// With the calls alone the call side's combo stands in its header cell, and
// the side's caption is not painted under it.
TEST_F(OptionTitleStripTest, SideComboStandsInPlaceOfTheCaption) {
    ASSERT_NE(MakePane(1300, 500, 2), nullptr);
    Settle();
    CQVCustomizeComboBox& combo = pane->GetSideCombo(TRUE);
    ASSERT_TRUE(combo.GetSafeHwnd());
    EXPECT_TRUE(combo.GetStyle() & WS_VISIBLE);
    SavePicture(pane->m_hWnd, "option_title_calls_only", true);
}

// Notices of the product tables: a new option product table fills the
// product combo again and keeps the product on show; a group notice of
// another information type changes nothing, one of the option products'
// type resolves the product again with its rows.
TEST_F(OptionTitleStripTest, ProductTableNoticesFillTheComboAgain) {
    GrantExchange("4");
    ASSERT_NE(MakePane(1300, 500), nullptr);
    Run(5);
    CQVCustomizeComboBox& combo = pane->GetProductCombo();
    ASSERT_GT(combo.GetCount(), 0);
    combo.ResetContent();
    const int16_t other = 7;
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_INFO_DATA, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(combo.GetCount(), 0) << "another table leaves the combo alone";
    const int16_t products = INFO_OPTION_PRODUCTS;
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_INFO_DATA, reinterpret_cast<LPARAM>(&products));
    ASSERT_GT(combo.GetCount(), 0);
    EXPECT_EQ(pane->GetProducts()[combo.GetCurSel()], CString("TXO"));
    ASSERT_NE(pane->GetRowSet(), nullptr);
    EXPECT_GT(pane->GetRowSet()->GetRowCount(), 0);
    EXPECT_GE(pane->GetATMRow(), pane->GetTopRow());
    EXPECT_LT(pane->GetATMRow(), pane->GetTopRow() + pane->GetPageRows()) << "the money row is on show again";

    const COptionRowSet* before = pane->GetRowSet();
    const int16_t notOurs = 3;
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_GROUP, reinterpret_cast<LPARAM>(&notOurs));
    EXPECT_EQ(pane->GetRowSet(), before);
    const int16_t ours = static_cast<int16_t>(COptionModeData::GetProductInfoKind());
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_GROUP_TYPE, reinterpret_cast<LPARAM>(&ours));
    ASSERT_NE(pane->GetRowSet(), nullptr);
    EXPECT_GT(pane->GetRowSet()->GetRowCount(), 0);
    EXPECT_EQ(pane->GetSettings()->GetSymbolID(), CString("TXO"));
}

// The arbitrage futures combo lists the product's futures by their display
// names without the word "futures"; its first is the one reckoned against,
// moved to the month on show where that month is listed.
TEST_F(OptionTitleStripTest, FuturesComboNamesTheChoices) {
    ASSERT_NE(MakeTxoPane(1300, 600, {49u, 50u, 48u}, [](COptionModeData& data) {
                  data.SetCycleMode(0);
                  data.m_showArbitrage = 1;
              }),
              nullptr);
    Run(5);
    ASSERT_TRUE(pane->IsArbitrage());
    CComboBox& combo = pane->GetFuturesCombo();
    ASSERT_EQ(combo.GetCount(), 2);
    EXPECT_TRUE(combo.GetStyle() & WS_VISIBLE);
    const CString word = CStrUtil::LoadResourceString(43456);
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        EXPECT_FALSE(text.IsEmpty());
        EXPECT_EQ(text.Find(word), -1) << text.GetString();
    }
    EXPECT_EQ(pane->GetFuturesID(), CString("TXF*1.TF"));
    // The month's contract, or the continuous futures where the market
    // lists no contract of that month.
    const COptContract* first = pane->GetContract(0, TRUE);
    ASSERT_NE(first, nullptr);
    const CString month = CString("TXF") + first->key.szMonth + ".TF";
    const CString arb = pane->GetArbFuturesID();
    EXPECT_TRUE(arb == month || arb == pane->GetFuturesID()) << arb.GetString();
    EXPECT_NE(pane->GetMainPool().GetPoolStockKey(arb.GetString()), nullptr);
}

// The money strike is the strike nearest the index by whole points, the
// first of two as near; without an index price there is none. The money
// call's pre-open or closing-auction status flags the pane.
TEST_F(OptionTitleStripTest, MoneyStrikeIsTheNearestToTheIndex) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    CStockKey* spot = pane->GetMainPool().GetPoolStockKey(pane->GetSpotID().GetString());
    ASSERT_NE(spot, nullptr);
    auto* store = const_cast<qv::SymbolData*>(spot->GetData());
    // The stored price is the shown one times the field's scale.
    CString shown;
    const int saved = spot->GetFieldString(FID_PRICE, shown, 0);
    const int factor = saved / std::max(1, static_cast<int>(std::atof(shown)));
    ASSERT_GT(factor, 0);
    const COptionRowSet* rows = pane->GetRowSet();
    ASSERT_NE(rows, nullptr);
    ASSERT_GT(rows->GetRowCount(), 3);
    const size_t top = static_cast<size_t>(pane->GetTopRow());
    ASSERT_GT(rows->GetRowCount(), static_cast<int>(top) + 3);
    const double a = std::atof(rows->arrCalls[top + 1]->key.szStrike);
    const double b = std::atof(rows->arrCalls[top + 2]->key.szStrike);
    const CString first = rows->arrCalls[top + 1]->key.szStrike, second = rows->arrCalls[top + 2]->key.szStrike;
    for (const auto& [index, expected] : {std::pair{a + 1, first}, std::pair{b - 1, second},
                                          std::pair{(a + b) / 2, first}}) {
        store->SetField(FID_PRICE, static_cast<int>(index * factor));
        EXPECT_EQ(pane->GetAtTheMoneyStrike(), expected) << index;
    }
    store->SetField(FID_PRICE, static_cast<int>(a * factor));
    COptContract* call = pane->GetContract(top + 1, TRUE);
    CStockKey* key = call ? pane->GetContractPool().GetPoolStockKey(call->szSymbolID) : nullptr;
    ASSERT_NE(key, nullptr) << "a shown row's call is subscribed";
    {
        auto* contract = const_cast<qv::SymbolData*>(key->GetData());
        const int status = key->GetField(FID_STATUS);
        contract->SetField(FID_STATUS, QVSTATUS_PREOPEN);
        EXPECT_TRUE(pane->IsAtmContractFlagged());
        contract->SetField(FID_STATUS, QVSTATUS_TRADING);
        EXPECT_FALSE(pane->IsAtmContractFlagged());
        contract->SetField(FID_STATUS, status);
    }
    store->SetField(FID_PRICE, 0);
    EXPECT_TRUE(pane->GetAtTheMoneyStrike().IsEmpty());
    store->SetField(FID_PRICE, saved);
}
