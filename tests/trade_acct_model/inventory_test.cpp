// The inventory lines of the record model: the "F011" answer per symbol and
// credit kind, the day's orders and fills added when the balance predates
// them, the day-trade offset and what remains and is usable; and the margin
// row's maintenance ratio.
#include "trade/acct/acctinventory.h"
#include "trade/acct/acctqueryrows.h"
#include "trade/acct/acctrecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One 20-byte "F011" record.
void PutRecord(std::vector<unsigned char>& out, std::uint16_t kind, const char* code, std::int32_t a, std::int32_t b,
               std::int32_t c) {
    unsigned char rec[20];
    std::memset(rec, ' ', sizeof rec);
    std::memcpy(rec, &kind, 2);
    std::memcpy(rec + 2, code, std::strlen(code));
    std::memcpy(rec + 8, &a, 4);
    std::memcpy(rec + 12, &b, 4);
    std::memcpy(rec + 16, &c, 4);
    out.insert(out.end(), rec, rec + sizeof rec);
}

AuthMatchData Event(int kind, const char* no, const char* symbol, int creditKind, int side, int qty, time_t when) {
    AuthMatchData r;
    r.Kind = kind;
    r.AuthNo = no;
    r.Symbol = symbol;
    r.CreditKind = creditKind;
    r.Side = side;
    r.Qty = qty;
    r.Market = ACCT_MARKET_TWSTOCK;
    r.Time = when;
    return r;
}

const StoreItemData* Line(const StoreItemList& list, const char* symbol) {
    for (const auto& line : list)
        if (line && line->Symbol == symbol)
            return line.get();
    return nullptr;
}

} // namespace

TEST(AcctInventory, AnswerRecordsAddUpPerSymbolAndKind) {
    CReportRecordModel m;
    std::vector<unsigned char> recs;
    PutRecord(recs, 0, "2330  ", 3000, 1000, 500);  // cash: C counts into the balance
    PutRecord(recs, 0, "2330", 2000, 0, 0);         // a second cash record of the symbol adds up
    PutRecord(recs, 1, "2317", 4000, 1000, 700);    // margin: C does not count
    PutRecord(recs, 2, "2317", 2000, 0, 0);
    PutRecord(recs, 7, "1101", 9000, 0, 0);         // unknown kind: skipped
    ASSERT_EQ(m.LoadInventory(recs.data(), 5, 20), 1);
    ASSERT_EQ(m.InventoryItems.size(), 2u);
    const StoreItemData* tsmc = Line(m.InventoryItems, "2330");
    ASSERT_TRUE(tsmc);
    EXPECT_EQ(tsmc->Cash.Pre, 5500);
    EXPECT_EQ(tsmc->Cash.PreAvail, 5500) << "the last record's unavailable quantity (0)";
    const StoreItemData* hon = Line(m.InventoryItems, "2317");
    ASSERT_TRUE(hon);
    EXPECT_EQ(hon->Agent.Pre, 4000);
    EXPECT_EQ(hon->Agent.PreAvail, 3000);
    EXPECT_EQ(hon->Agent.AnswerExtra, 700);
    EXPECT_EQ(hon->Certificate.Pre, 2000);

    EXPECT_EQ(m.LoadInventory(recs.data(), 1, 12), 0) << "records shorter than the layout are refused";
    EXPECT_EQ(m.LoadInventory(nullptr, 0, 20), 0);
    EXPECT_TRUE(m.InventoryItems.empty());
}

TEST(AcctInventory, TodaysOrdersCountOnlyAfterTheBalanceDate) {
    const time_t today = CReportRecordModel::MakeTime(20240605, 93000);
    struct Case {
        int balanceDate;
        time_t when;
        bool counted;
    } cases[] = {{0, today, true},
                 {20240604, today, true},
                 {20240605, today, false},
                 {20240605, 0, true}};  // a record without a time counts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balanceDate);
        CReportRecordModel m;
        std::vector<unsigned char> recs;
        PutRecord(recs, 0, "2330", 3000, 0, 0);
        m.LoadInventory(recs.data(), 1, 20);
        m.SetBalanceDate(c.balanceDate);
        m.StockRecords = {Event(ACCT_KIND_ORDER, "A0001", "2330", 0, 'B', 2000, c.when),
                          Event(ACCT_KIND_FILL, "A0001", "2330", 0, 'B', 1000, c.when)};
        const StoreItemData* line = Line(m.BuildStoreList(false), "2330");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->Cash.BuyFilled, c.counted ? 1000 : 0);
        EXPECT_EQ(line->Cash.Remainder, c.counted ? 4000 : 3000);
    }
}

TEST(AcctInventory, OrdersOfTheDayDeriveRemaindersAndOffsets) {
    const time_t t = CReportRecordModel::MakeTime(20240605, 100000);
    CReportRecordModel m;
    std::vector<unsigned char> recs;
    PutRecord(recs, 0, "2330", 5000, 0, 0);
    m.LoadInventory(recs.data(), 1, 20);
    m.StockRecords = {
        // held: an unfilled sell changes what is usable, not the remainder
        Event(ACCT_KIND_ORDER, "A0001", "2330", 0, 'S', 2000, t),
        // not held, filled: a line of its own; margin 3 against short 2 offset by 2
        Event(ACCT_KIND_ORDER, "A0002", "2317", 5, 'B', 3000, t),
        Event(ACCT_KIND_FILL, "A0002", "2317", 5, 'B', 3000, t),
        Event(ACCT_KIND_ORDER, "A0003", "2317", 6, 'S', 2000, t),
        Event(ACCT_KIND_FILL, "A0003", "2317", 6, 'S', 2000, t),
        // not held, nothing filled: no line
        Event(ACCT_KIND_ORDER, "A0004", "1101", 0, 'B', 1000, t),
        // a credit kind of no block changes nothing
        Event(ACCT_KIND_ORDER, "A0005", "2330", 3, 'B', 1000, t),
        Event(ACCT_KIND_FILL, "A0005", "2330", 3, 'B', 1000, t),
    };
    const StoreItemList& list = m.BuildStoreList(false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Symbol, "2317") << "sorted by symbol";
    const StoreItemData* tsmc = Line(list, "2330");
    ASSERT_TRUE(tsmc);
    EXPECT_EQ(tsmc->Cash.SellOrdered, 2000);
    EXPECT_EQ(tsmc->Cash.Remainder, 5000);
    EXPECT_EQ(tsmc->Cash.RemainderByOrders, 3000);
    EXPECT_EQ(tsmc->Cash.Usability, 3000);
    EXPECT_EQ(tsmc->Cash.BuyFilled, 0);
    const StoreItemData* hon = Line(list, "2317");
    ASSERT_TRUE(hon);
    EXPECT_EQ(hon->Cash.Pre, 0);
    EXPECT_EQ(hon->DayTradeOffset, 2000);
    EXPECT_EQ(hon->Agent.Remainder, 1000);
    EXPECT_EQ(hon->Certificate.Remainder, 0);
    EXPECT_EQ(Line(list, "1101"), nullptr);
    EXPECT_TRUE(Line(m.BuildStoreList(true), "1101")) << "with every order, unfilled ones get a line too";
    EXPECT_EQ(m.InventoryItems.size(), 1u) << "the answer's lines are not changed";
}

TEST(AcctFinanceRow, MaintenanceRatioAtAPrice) {
    struct Case {
        int creditKind;
        std::uint32_t qty;
        double amount1, amount2, price, ratio;
    } cases[] = {
        {5, 2000, 60000, 0, 50.0, 100000.0 / 60000.0 * 100},
        {5, 2000, 60000, 0, 45.0, 150.0},
        {5, 2000, 0, 0, 50.0, 0},                  // nothing financed
        {6, 1000, 30000, 24000, 40.0, 135.0},     // (collateral + guarantee) / market value
        {6, 1000, 30000, 24000, 0, 0},             // no price
        {0, 1000, 30000, 0, 40.0, 0},              // neither margin nor short
    };
    for (const Case& c : cases) {
        FinanceDetailData d;
        d.CreditKind = c.creditKind;
        d.Qty = c.qty;
        d.Amount1 = c.amount1;
        d.Amount2 = c.amount2;
        EXPECT_NEAR(CFinanceQueryPreRec::ComputeRatio(d, c.price), c.ratio, 1e-9) << c.creditKind << " " << c.price;
    }
}
