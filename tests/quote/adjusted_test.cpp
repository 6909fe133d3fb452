// Ex-dividend and ex-rights days of the simulated exchange, and the adjusted
// history the quote service makes of them.
#include "quote_fixture.h"

#include <cmath>
#include <map>

namespace quotetest {
namespace {

// Takes a sim::Exchange built from kSeed and kDate as the yardstick for ex-dates. The first test
// checks that exchange on its own: the terms of an action, the reference price they give and the
// places where that price shows up. The Adjusted tests then ask the quote service for history,
// dividend records and availability, and compare the answers with the corporate actions of such an
// exchange. They can agree only while the service's data come from the same seed and date.
TEST(CorporateActions, ReferencePriceOfAnExDateIsTheExRightsPrice) {
    sim::Exchange ex(kSeed, kDate);
    int checked = 0, withStock = 0;
    for (const char* id : {"2330.TW", "1101.TW", "5301.TW", "0056.TW"}) {
        SCOPED_TRACE(id);
        int idx = ex.Find(id);
        ASSERT_GE(idx, 0);
        auto actions = ex.CorporateActions(idx, 20140101, 20231231);
        EXPECT_GE(actions.size(), 6u);     // most years pay
        int lastYear = 0;
        for (const sim::CorporateAction& a : actions) {
            SCOPED_TRACE(a.date);
            EXPECT_GT(a.date / 10000, lastYear);         // one a year
            lastYear = a.date / 10000;
            // Dates are yyyymmdd in one number, so 20230715 % 10000 is 715, and ex-dates fall from
            // 1 July to 31 August.
            EXPECT_TRUE(a.date % 10000 >= 701 && a.date % 10000 <= 831);
            EXPECT_TRUE(ex.IsTradingDay(idx, a.date));
            const sim::DailyBar before = ex.Daily(idx, ex.PrevTradingDay(idx, a.date));
            EXPECT_EQ(a.prevClose, before.close);
            // Cash is 1 % to 5 % of the previous close, with one unit of slack for integer
            // division: a close of 5030 allows 49 to 252.
            EXPECT_GE(a.cash, a.prevClose / 100 - 1);
            EXPECT_LE(a.cash, a.prevClose / 20 + 1);
            // For a close of 10000, cash 300 and 50 shares per thousand, this is 9700 / 1.05 =
            // 9238.1, which goes to RoundToTick as 9238.
            double expected = (a.prevClose - a.cash) / (1 + a.stockPerMille / 1000.0);
            EXPECT_EQ(a.ref, sim::RoundToTick(sim::TickRule::TwStock, static_cast<int>(std::lround(expected))));
            EXPECT_EQ(ex.RefPrice(idx, a.date), a.ref);
            int32_t ref = 0, up = 0, down = 0;
            ASSERT_TRUE(ex.DayLimits(idx, a.date, &ref, &up, &down));
            EXPECT_EQ(ref, a.ref);
            EXPECT_EQ(ex.Tape(idx, a.date)->ref, a.ref);
            EXPECT_EQ(ex.Daily(idx, a.date).ref, a.ref);
            withStock += a.stockPerMille > 0;
            ++checked;
        }
    }
    // Six actions for each of four symbols make 24, so this asks for slightly more; withStock
    // shows that the share part of the formula was used at least once.
    EXPECT_GT(checked, 25);
    EXPECT_GT(withStock, 0);
    // indexes, futures and Hong Kong stocks have none
    for (const char* id : {"TSE.TW", "TX00.TF", "0005.HK", "TWD.FX"})
        EXPECT_TRUE(ex.CorporateActions(ex.Find(id), 20140101, 20231231).empty()) << id;
}

using Adjusted = QuoteFixture;

TEST_F(Adjusted, PricesBeforeEachExDateAreScaledByItsFactor) {
    CStockKey key("1101.TW");
    ASSERT_TRUE(key.IsBound());
    sim::Exchange ex(kSeed, kDate);
    const int idx = ex.Find("1101.TW");
    const auto actions = ex.CorporateActions(idx, 20050101, 20240604);
    ASSERT_FALSE(actions.empty());
    QVHistData* raw = nullptr;
    QVHistData* adj = nullptr;
    const int n = key.GetNewHistData(FREQ_DAY, -1, -1, 600, 0, &raw, TRUE, FALSE);
    // Equal row counts let index i name the same day in both arrays; the assertion stops the test
    // before the loop could read past the shorter one.
    ASSERT_EQ(key.GetNewHistData(FREQ_ADJ_DAY, -1, -1, 600, 0, &adj, TRUE, FALSE), n);
    ASSERT_GT(n, 500);
    int scaled = 0;
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(raw[i].date, adj[i].date);
        // The factor multiplies ref / prevClose over the ex-dates strictly after the bar. With two
        // later actions of 0.95 and 0.96 it is 0.912; the bar of an ex-date is not scaled by its
        // own action, and actions older than the bar play no part.
        double factor = 1;
        for (const sim::CorporateAction& a : actions)
            if (a.date > raw[i].date) factor *= static_cast<double>(a.ref) / a.prevClose;
        EXPECT_NEAR(adj[i].close, raw[i].close * factor, 1.0) << raw[i].date;
        EXPECT_NEAR(adj[i].open, raw[i].open * factor, 1.0) << raw[i].date;
        EXPECT_EQ(adj[i].volume, raw[i].volume);
        scaled += factor < 1;
    }
    // Without a floor on scaled rows, a window holding no ex-date would pass with two identical
    // series.
    EXPECT_GT(scaled, 200);      // two years back hold at least one ex-date
    // at an ex-date the adjusted series moves as the ex-rights reference does
    for (int i = 1; i < n; ++i) {
        // Both rows share the factors of later actions, so these cancel and only this action's
        // ratio remains. With prevClose 5000, ref 4800 and no later action, adj[i - 1] is 4800,
        // and a raw and adjusted close of 4900 give 4800 * 4900 / 4900 = 4800.
        for (const sim::CorporateAction& a : actions) {
            if (a.date != raw[i].date) continue;
            EXPECT_EQ(raw[i - 1].close, a.prevClose);
            EXPECT_NEAR(adj[i - 1].close * static_cast<double>(raw[i].close) / adj[i].close, a.ref, 1.0);
        }
    }
    delete[] raw;
    delete[] adj;
}

TEST_F(Adjusted, DividendRecordsListTheExDates) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    // The records are loaded by this call before they are counted and read.
    ASSERT_TRUE(key.UpdateDBData(DB_DIVIDENDS, ""));
    sim::Exchange ex(kSeed, kDate);
    const auto actions = ex.CorporateActions(ex.Find("2330.TW"), 20190101, kDate);
    ASSERT_EQ(key.GetDBItemCount(DB_DIVIDENDS, ""), static_cast<int>(actions.size()));
    for (size_t i = 0; i < actions.size(); ++i) {
        const CStringArray* r = key.GetDBItemStringArrayAt(DB_DIVIDENDS, static_cast<int>(i), "");
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->GetSize(), 3);
        EXPECT_EQ(std::atoi(r->GetAt(0).GetString()), actions[i].date);
        // Kind "3" marks an action that also gives shares, "1" one that pays cash alone.
        std::string kind = actions[i].stockPerMille ? "3" : "1";
        EXPECT_EQ(std::string(r->GetAt(2).GetString()), kind);
        char cash[32];
        // Cash is in hundredths, so 205 must read 2.05, zero included. The text is searched rather
        // than compared whole, because it may say more than the cash part.
        std::snprintf(cash, sizeof cash, "現金股利%d.%02d元", actions[i].cash / 100, actions[i].cash % 100);
        EXPECT_NE(std::string(r->GetAt(1).GetString()).find(cash), std::string::npos) << r->GetAt(1).GetString();
    }
}

// Adjusted data exist for the symbols with ex-dates: Taiwan listed and OTC
// stocks and funds; not for emerging stocks, warrants, indexes, futures,
// Hong Kong stocks or currencies.
TEST_F(Adjusted, AdjustedDataAreAvailableWhereThereAreExDates) {
    auto firstOf = [](const char* group) {
        void* records = nullptr;
        int count = 0;
        EXPECT_TRUE(VDGetGroupSymbol(group, "", &records, &count, 1)) << group;
        // The id is copied out before VDFree releases the records; a group without symbols gives
        // an empty id.
        std::string id = count > 0 ? static_cast<const SymbolInfo*>(records)->id : "";
        VDFree(records);
        return id;
    };
    struct Case {
        std::string id;
        bool available;
    };
    const Case cases[] = {{"2330.TW", true}, {"5301.TW", true}, {"0056.TW", true},  {firstOf("OTC"), true},
                          {firstOf("EMG"), false}, {firstOf("WRT"), false}, {"TSE.TW", false}, {"TX00.TF", false},
                          {"0700.HK", false}, {"TWD.FX", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CStockKey key(c.id.c_str());
        ASSERT_TRUE(key.IsBound());
        EXPECT_EQ(key.IsAdjustDataAvailable() != FALSE, c.available);
    }
    CStockKey unbound;
    EXPECT_FALSE(unbound.IsAdjustDataAvailable());
}

} // namespace
} // namespace quotetest
