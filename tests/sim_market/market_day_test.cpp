// One simulated trading day against what the simulated site's pages derive
// from it: the company pages name the company the quote screens show, with
// the capital of its shares in issue; the institutional and indicator tables
// run to the last closed day, their indicators those of the daily bars.
#include "sim/exchange.h"
#include "sim/quotemarket.h"
#include "simweb/tickpages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kDay = 20261229;   // a Tuesday

std::string DateText(int d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
    return text;
}

// The text cells of a page's table rows, row by row.
std::vector<std::vector<std::string>> Rows(const std::string& page) {
    std::vector<std::vector<std::string>> rows;
    for (size_t at = page.find("<tr>"); at != std::string::npos; at = page.find("<tr>", at + 1)) {
        const size_t end = page.find("</tr>", at);
        std::vector<std::string> row;
        for (size_t c = page.find("<td", at); c != std::string::npos && c < end; c = page.find("<td", c + 1)) {
            const size_t open = page.find('>', c) + 1;
            row.push_back(page.substr(open, page.find('<', open) - open));
        }
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

class MarketDay : public ::testing::Test {
protected:
    sim::Exchange ex{sim::kQuoteSeed, kDay};
};

TEST_F(MarketDay, CompanyPagesNameTheSimulatedCompanyAndItsCapital) {
    const int index = ex.Find("2330.TW");
    ASSERT_GE(index, 0);
    const sim::Instrument& in = ex.At(index);
    ASSERT_GT(in.shares, 0);
    char capital[32];
    std::snprintf(capital, sizeof capital, "%.2f", static_cast<double>(in.shares) * 10 / 1e8);
    const int64_t now = sim::ExchangeMs(kDay, 14 * 3600);
    for (int kind : {3, 11}) {
        SCOPED_TRACE(kind);
        const std::string page = simweb::TickPageBody(kind, "2330.TW", ex, now);
        EXPECT_NE(page.find(in.name), std::string::npos);
        EXPECT_NE(page.find(std::string(">") + capital + "<"), std::string::npos) << capital;
        for (const char* real : {"台積電", "台灣積體電路", "魏哲家", "新竹科學園區"})
            EXPECT_EQ(page.find(real), std::string::npos) << real;
    }
    // An index has no company; an unknown symbol no page at all.
    EXPECT_EQ("", simweb::TickPageBody(3, "TW50.TW", ex, now));
    EXPECT_EQ("", simweb::TickPageBody(7, "9999.TW", ex, now));
}

TEST_F(MarketDay, TablesRunToTheLastClosedTradingDay) {
    const int before = ex.PrevTradingDay(0, kDay);
    const struct {
        int date, secs, last;
    } cases[] = {
        {kDay, 8 * 3600 + 29 * 60, before},   // before the open: the day before
        {kDay, 11 * 3600, before},            // while it trades
        {kDay, 14 * 3600, kDay},              // after the close: the day itself
        {20270102, 12 * 3600, 20261231},      // a Saturday: the last weekday
    };
    for (const auto& c : cases) {
        const int64_t now = sim::ExchangeMs(c.date, c.secs);
        for (int kind : {7, 8, 19}) {
            SCOPED_TRACE(std::to_string(c.date) + " " + std::to_string(c.secs) + " kind " + std::to_string(kind));
            const auto rows = Rows(simweb::TickPageBody(kind, "2330.TW", ex, now));
            ASSERT_EQ(rows.size(), 12u);
            EXPECT_EQ(rows.front().front(), DateText(c.last));
        }
    }
}

// RSI(6) as the K-line chart computes it: Wilder's smoothing of the close's
// rises and falls over the daily bars, from 0.25 % of the sixth close.
TEST_F(MarketDay, IndicatorTableIsTheDailyBarsRsi) {
    const int64_t now = sim::ExchangeMs(kDay, 14 * 3600);
    const int index = ex.Find("2330.TW");
    std::vector<int> days;
    for (int d = kDay; days.size() < 600; d = ex.PrevTradingDay(index, d)) days.insert(days.begin(), d);
    const std::vector<sim::DailyBar> bars = ex.Dailies(index, days);
    double rise = bars[5].close * 0.0025, fall = rise;
    std::vector<double> rsi(bars.size());
    for (size_t i = 1; i < bars.size(); ++i) {
        const int change = bars[i].close - bars[i - 1].close;
        rise += ((change > 0 ? change : 0) - rise) / 6;
        fall += ((change < 0 ? -change : 0) - fall) / 6;
        rsi[i] = rise / (rise + fall) * 100;
    }
    const auto rows = Rows(simweb::TickPageBody(19, "2330.TW", ex, now));
    ASSERT_EQ(rows.size(), 12u);
    for (size_t r = 0; r < rows.size(); ++r) {
        const size_t i = bars.size() - 1 - r;
        EXPECT_EQ(rows[r][0], DateText(bars[i].date));
        EXPECT_NEAR(std::stod(rows[r][1]), rsi[i], 0.006) << rows[r][0];
    }
}

// What an index's members traded up to `secs` (all day: -1), in 10^4 NTD,
// from their own ticks.
double MembersAmountUntil(const sim::Exchange& ex, int index, int date, int secs) {
    double amount = 0;
    for (int m : ex.At(index).members) {
        const auto tape = ex.Tape(m, date);
        if (!tape) continue;
        const sim::Instrument& s = ex.At(m);
        for (const sim::Trade& t : tape->trades)
            if (secs < 0 || t.secs <= secs)
                amount += static_cast<double>(t.price) / std::pow(10.0, s.decimals) * t.volume * s.volUnit;
    }
    return amount / 1e4;
}

// What an index shows as its volume at `secs`: its rows up to then.
int64_t IndexVolumeAt(const sim::Exchange& ex, int index, int date, int secs) {
    const auto tape = ex.Tape(index, date);
    int64_t sum = 0;
    for (const sim::Trade& t : tape->trades)
        if (secs < 0 || t.secs <= secs) sum += t.volume;
    return sum;
}

// The turnover an index shows is its members' ticks summed, at every moment
// of the day: Taiwan 50 a part of the market, the weighted index all of it.
TEST_F(MarketDay, IndexTurnoverIsItsMembersTicks) {
    const int tse = ex.Find("TSE.TW"), tw50 = ex.Find("TW50.TW");
    ASSERT_GE(tse, 0);
    ASSERT_GE(tw50, 0);
    for (int secs : {9 * 3600, 10 * 3600 + 17, 12 * 3600 + 3, 13 * 3600 + 30 * 60, -1}) {
        SCOPED_TRACE(secs);
        for (int index : {tse, tw50}) {
            // the index's figure of a moment stands at its last row, every five seconds
            const auto tape = ex.Tape(index, kDay);
            const int k = secs < 0 ? static_cast<int>(tape->trades.size()) : tape->TradesUntil(secs);
            ASSERT_GT(k, 0);
            const int rowSecs = secs < 0 ? -1 : tape->trades[static_cast<size_t>(k - 1)].secs;
            EXPECT_NEAR(static_cast<double>(IndexVolumeAt(ex, index, kDay, secs)),
                        MembersAmountUntil(ex, index, kDay, rowSecs), 0.5) << ex.At(index).id;
        }
    }
    const double market = static_cast<double>(ex.Daily(tse, kDay).volume), top = static_cast<double>(ex.Daily(tw50, kDay).volume);
    EXPECT_EQ(IndexVolumeAt(ex, tse, kDay, -1), ex.Daily(tse, kDay).volume);
    // a market of some 3,000 to 6,000 hundred millions (10^8 NTD) a day
    EXPECT_GT(market / 1e4, 3000);
    EXPECT_LT(market / 1e4, 6000);
    EXPECT_LT(top, market * 0.9) << "Taiwan 50 is a part of the market";
    EXPECT_GT(top, market * 0.5);
    // the daily bar made without the index's tape says the same
    sim::Exchange fresh{sim::kQuoteSeed + 1, kDay};
    const int freshTse = fresh.Find("TSE.TW");
    EXPECT_NEAR(static_cast<double>(fresh.Daily(freshTse, kDay).volume), MembersAmountUntil(fresh, freshTse, kDay, -1), 0.5);
}

// An index's institutional table counts hundred millions of its members'
// amount: each day's net trades a part of what the market traded then.
TEST_F(MarketDay, IndexInstitutionalTableIsInHundredMillions) {
    const int64_t now = sim::ExchangeMs(kDay, 14 * 3600);
    const int tse = ex.Find("TSE.TW");
    const std::string page = simweb::TickPageBody(7, "TSE.TW", ex, now);
    EXPECT_NE(page.find("單位：億元"), std::string::npos);
    const auto rows = Rows(page);
    ASSERT_EQ(rows.size(), 12u);
    for (int date = kDay, r = 0; r < 12; ++r, date = ex.PrevTradingDay(tse, date)) {
        ASSERT_EQ(rows[static_cast<size_t>(r)][0], DateText(date));
        std::string total = rows[static_cast<size_t>(r)][4];
        total.erase(std::remove(total.begin(), total.end(), ','), total.end());
        const double market = static_cast<double>(ex.Daily(tse, date).volume) / 1e4;   // 10^8 NTD
        EXPECT_LT(std::abs(std::stod(total)), market * 0.5) << rows[static_cast<size_t>(r)][0];
        EXPECT_EQ(rows[static_cast<size_t>(r)][5], "--") << "an index has no holding ratio";
    }
}

// A large company trades tens of thousands of lots a day, not hundreds of
// thousands.
TEST_F(MarketDay, LargestCompanyTradesARealisticDay) {
    const int index = ex.Find("2330.TW");
    for (int date = kDay, n = 0; n < 20; ++n, date = ex.PrevTradingDay(index, date)) {
        const sim::DailyBar d = ex.Daily(index, date);
        EXPECT_GT(d.volume, 20000) << date;
        EXPECT_LT(d.volume, 50000) << date;
    }
}

} // namespace
