// The simulated exchange: determinism, price rules, calendars and the agreement
// of ticks, minute bars and daily bars.
#include "sim/exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the simulated exchange by asking it for the same day in several ways and comparing the
// answers. Tests that need a market build their own Exchange from a seed and a listing date, turn
// ids into indexes with Find, and pass those indexes to Tape, Daily, ClosePrice, RefPrice and
// BookAt. The tape, which holds a day's trades together with its minute bars, daily bar, reference
// and limits, is the yardstick for the rest. Tape gives null on a day without trading, so it is
// tested before it is read. The date below, a Wednesday, is the usual listing date and trading
// day.
constexpr int kTapeDate = 20240605;

TEST(SimExchange, SameSeedGivesTheSameDay) {
    sim::Exchange a(7, kTapeDate), b(7, kTapeDate), c(8, kTapeDate);
    ASSERT_EQ(a.Count(), b.Count());
    int idx = a.Find("2330.TW");
    ASSERT_GE(idx, 0);
    // The index found in a is used on b and c as well, so the order of the instruments must not
    // depend on the seed.
    auto ta = a.Tape(idx, kTapeDate), tb = b.Tape(idx, kTapeDate), tc = c.Tape(idx, kTapeDate);
    ASSERT_TRUE(ta && tb && tc);
    // The sizes must match before the loop, which indexes tb by the length of ta.
    ASSERT_EQ(ta->trades.size(), tb->trades.size());
    for (size_t i = 0; i < ta->trades.size(); ++i) {
        EXPECT_EQ(ta->trades[i].secs, tb->trades[i].secs);
        EXPECT_EQ(ta->trades[i].price, tb->trades[i].price);
        EXPECT_EQ(ta->trades[i].volume, tb->trades[i].volume);
    }
    EXPECT_EQ(a.At(idx).name, c.At(idx).name) << "names do not depend on the seed";
    // Two seeds may agree by chance in one figure, so a difference in the trade count, the close
    // or the volume is enough.
    EXPECT_TRUE(ta->trades.size() != tc->trades.size() || ta->daily.close != tc->daily.close ||
                ta->daily.volume != tc->daily.volume)
        << "another seed gives another day";
}

TEST(SimExchange, UniverseCoversTheMarkets) {
    sim::Exchange ex(1, kTapeDate);
    std::set<int> types;
    for (const auto& in : ex.Instruments()) types.insert(in.symbolType);
    // This tests presence only: a further symbol type in the universe does not fail it, a missing
    // one does.
    for (int t : {1, 2, 3, 4, 6, 9, 11, 16, 17}) EXPECT_TRUE(types.count(t)) << "symbol type " << t;
    for (const char* id : {"2330.TW", "1101.TW", "TSE.TW", "OTC.TW", "TSE23.TW", "TX00.TF", "MTX00.TF", "0005.HK",
                           "HSI.HK", "TWD.FX", "0050.TW"})
        EXPECT_GE(ex.Find(id), 0) << id;
    EXPECT_EQ(ex.Find("2330.tw"), ex.Find("2330.TW")) << "ids compare without regard to case";
    // An unknown id gives -1, never a usable index, which is why other tests check for at least 0
    // before calling At or Tape.
    EXPECT_EQ(ex.Find("9999.TW"), -1);
    int options = 0, warrants = 0;
    for (const auto& in : ex.Instruments()) {
        if (in.kind == sim::Kind::Option) {
            ++options;
            // A contract that expires on the listing date itself is still allowed; an earlier
            // expiry is not.
            EXPECT_GE(in.expiry, kTapeDate);
            EXPECT_TRUE(in.right == 'C' || in.right == 'P');
        }
        if (in.kind == sim::Kind::Warrant) ++warrants;
    }
    EXPECT_GT(options, 20);
    EXPECT_GT(warrants, 4);
}

// One expected tick. Prices and ticks are whole numbers whose unit depends on the rule: 1000 is
// 10.00 under TwStock, while 250 is 0.25 under HongKong.
struct TickCase {
    sim::TickRule rule;
    int price;
    int tick;
};

TEST(SimExchange, TickSizesFollowThePriceBands) {
    // The rows sit on the band edges, where the two stock rules differ. A TwStock band owns its
    // lower edge: 999 has tick 1 and 1000 already has 5. A HongKong band owns its upper edge: 250
    // still has tick 1 and 251 has 5, just as 10000 has 10 and 10001 has 20.
    const TickCase cases[] = {
        {sim::TickRule::TwStock, 999, 1},    {sim::TickRule::TwStock, 1000, 5},   {sim::TickRule::TwStock, 4995, 5},
        {sim::TickRule::TwStock, 5000, 10},  {sim::TickRule::TwStock, 10000, 50}, {sim::TickRule::TwStock, 50000, 100},
        {sim::TickRule::TwStock, 100000, 500}, {sim::TickRule::HongKong, 249, 1}, {sim::TickRule::HongKong, 250, 1},
        {sim::TickRule::HongKong, 251, 5},   {sim::TickRule::HongKong, 10000, 10}, {sim::TickRule::HongKong, 10001, 20},
        {sim::TickRule::HongKong, 5000000, 2000}, {sim::TickRule::HongKong, 5000001, 5000},
        {sim::TickRule::Option, 99, 1},      {sim::TickRule::Option, 100, 5},     {sim::TickRule::Future, 18000, 1},
    };
    for (const TickCase& c : cases) EXPECT_EQ(sim::TickSize(c.rule, c.price), c.tick) << c.price;
    EXPECT_EQ(sim::PriceUp(sim::TickRule::TwStock, 999), 1000);
    EXPECT_EQ(sim::PriceUp(sim::TickRule::TwStock, 995), 996);
    EXPECT_EQ(sim::PriceUp(sim::TickRule::TwStock, 1000), 1005);
    // Stepping down from an edge takes the tick of the band being entered. Subtracting TickSize at
    // 1000, which is 5, would give 995 and skip the valid prices 996 to 999.
    EXPECT_EQ(sim::PriceDown(sim::TickRule::TwStock, 1000), 999) << "below 10.00 the tick is 0.01";
    EXPECT_EQ(sim::PriceDown(sim::TickRule::TwStock, 5000), 4995);
    // The mirror case for HongKong: TickSize at 250 is 1, yet the next price up lies in the band
    // above, so the step is 5 and the answer 255, not 251. The same holds below for 10000, which
    // goes to 10020 and not to 10010.
    EXPECT_EQ(sim::PriceUp(sim::TickRule::HongKong, 250), 255) << "above 0.25 the step is 0.005";
    EXPECT_EQ(sim::PriceUp(sim::TickRule::HongKong, 249), 250);
    EXPECT_EQ(sim::PriceDown(sim::TickRule::HongKong, 255), 250);
    EXPECT_EQ(sim::PriceDown(sim::TickRule::HongKong, 250), 249);
    EXPECT_EQ(sim::PriceUp(sim::TickRule::HongKong, 10000), 10020);
}

TEST(SimExchange, DailyLimitsAreTenPercentRoundedInward) {
    int up, down;
    sim::DailyLimits(sim::TickRule::TwStock, 10000, &up, &down);   // 100.00
    EXPECT_EQ(up, 11000);
    EXPECT_EQ(down, 9000);
    // Ten percent up is 67650 and ten percent down is 55350, neither on the grid of 100 that holds
    // from 50000. The upper limit is rounded down to 67600 and the lower one up to 55400, so
    // neither is more than ten percent away from the reference.
    sim::DailyLimits(sim::TickRule::TwStock, 61500, &up, &down);   // 615.00 -> 676.5 / 553.5
    EXPECT_EQ(up, 67600);
    EXPECT_EQ(down, 55400);
    // Without a reference price there is nothing to take ten percent of, so the upper limit comes
    // back as kNone.
    sim::DailyLimits(sim::TickRule::TwStock, sim::kNone, &up, &down);
    EXPECT_EQ(up, sim::kNone);
}

TEST(SimExchange, TradesStayWithinTheDailyLimits) {
    sim::Exchange ex(3, kTapeDate);
    int touched = 0, checked = 0;
    // The walk starts about two months before the listing date, so it also covers days earlier
    // than the one the exchange was built for.
    int date = 20240401;
    for (int day = 0; day < 12; ++day) {
        for (int idx = 0; idx < ex.Count(); ++idx) {
            const auto& in = ex.At(idx);
            if (in.kind != sim::Kind::Stock || !in.hasLimits) continue;
            auto tape = ex.Tape(idx, date);
            if (!tape) continue;
            ++checked;
            ASSERT_NE(tape->limitUp, sim::kNone);
            for (const auto& t : tape->trades) {
                ASSERT_LE(t.price, tape->limitUp) << in.id << " " << date;
                ASSERT_GE(t.price, tape->limitDown) << in.id << " " << date;
                // Rounding leaves a price unchanged exactly when it is already on the grid, so
                // equality here proves a valid tick.
                ASSERT_EQ(t.price, sim::RoundToTick(in.rule, t.price)) << "a trade on the tick grid";
            }
            // The high and low are enough to see whether a limit was reached, since the loop above
            // has shown that no trade lies beyond one.
            if (tape->daily.high == tape->limitUp || tape->daily.low == tape->limitDown) ++touched;
        }
        // The date advances by the calendar of instrument 0. A stock that does not trade on that
        // date has no tape and is skipped above.
        date = ex.NextTradingDay(0, date);
    }
    // The checks above pass trivially if every instrument is skipped, so the count makes sure that
    // many tapes were really read.
    EXPECT_GT(checked, 500);
    EXPECT_GT(touched, 0) << "some days run into a limit";
}

TEST(SimExchange, BestPricesOfEveryTradeStayWithinTheDailyLimits) {
    // the best bid and ask after a trade are prices someone may quote: never
    // beyond a limit, for stocks as for futures and options
    sim::Exchange ex(3, kTapeDate);
    int checked = 0, atLimit = 0;
    // Monday to Friday of one week, with the listing date in the middle.
    for (int date : {20240603, 20240604, kTapeDate, 20240606, 20240607}) {
        for (int idx = 0; idx < ex.Count(); ++idx) {
            const auto& in = ex.At(idx);
            if (!in.hasLimits) continue;
            auto tape = ex.Tape(idx, date);
            if (!tape) continue;
            ++checked;
            for (const auto& t : tape->trades) {
                // Trades at a limit are the telling ones: a best price one tick beyond such a
                // trade would already break the rule. The count proves that the data holds some.
                if (t.price == tape->limitDown || t.price == tape->limitUp) ++atLimit;
                // kNone marks a side with no quote. It is not a price, so it must not be compared
                // with the limits.
                if (t.bid != sim::kNone) {
                    ASSERT_GE(t.bid, tape->limitDown) << in.id << " " << date << " " << t.secs;
                    ASSERT_LE(t.bid, tape->limitUp) << in.id << " " << date << " " << t.secs;
                }
                if (t.ask != sim::kNone) {
                    ASSERT_LE(t.ask, tape->limitUp) << in.id << " " << date << " " << t.secs;
                    ASSERT_GE(t.ask, tape->limitDown) << in.id << " " << date << " " << t.secs;
                }
            }
        }
    }
    EXPECT_GT(checked, 500);
    EXPECT_GT(atLimit, 0) << "some trades sit at a limit";
}

TEST(SimExchange, MinuteAndDailyBarsAgreeWithTheTrades) {
    sim::Exchange ex(11, kTapeDate);
    for (const char* id : {"2330.TW", "TSE.TW", "TX00.TF", "0005.HK", "TWD.FX"}) {
        int idx = ex.Find(id);
        auto tape = ex.Tape(idx, kTapeDate);
        ASSERT_TRUE(tape) << id;
        int64_t volume = 0;
        // Both extremes start from the first trade; starting from zero would leave the low at zero
        // whatever was traded.
        int32_t high = tape->trades.front().price, low = high;
        for (const auto& t : tape->trades) {
            volume += t.volume;
            high = std::max(high, t.price);
            low = std::min(low, t.price);
        }
        const sim::DailyBar d = ex.Daily(idx, kTapeDate);
        EXPECT_EQ(d.open, tape->trades.front().price) << id;
        EXPECT_EQ(d.close, tape->trades.back().price) << id;
        EXPECT_EQ(d.close, ex.ClosePrice(idx, kTapeDate)) << id;
        EXPECT_EQ(d.high, high) << id;
        EXPECT_EQ(d.low, low) << id;
        EXPECT_EQ(d.volume, volume) << id;
        // This ties neighbouring days together: the reference of a day is the close of the trading
        // day before it, found by the instrument's own calendar, as the five ids do not share one.
        EXPECT_EQ(d.ref, ex.ClosePrice(idx, ex.PrevTradingDay(idx, kTapeDate))) << id;
        // The minute bars are folded into one bar and compared with the daily bar. Equal volume
        // shows that no trade is lost or counted twice between minutes, and the first open and
        // last close show that the bars are in time order.
        int64_t mv = 0;
        int32_t mh = tape->minutes.front().high, ml = tape->minutes.front().low;
        for (const auto& m : tape->minutes) {
            mv += m.volume;
            mh = std::max(mh, m.high);
            ml = std::min(ml, m.low);
        }
        EXPECT_EQ(tape->minutes.front().open, d.open) << id;
        EXPECT_EQ(tape->minutes.back().close, d.close) << id;
        EXPECT_EQ(mh, d.high) << id;
        EXPECT_EQ(ml, d.low) << id;
        EXPECT_EQ(mv, d.volume) << id;
    }
}

TEST(SimExchange, CalendarsAndSessions) {
    sim::Exchange ex(1, kTapeDate);
    int tw = ex.Find("2330.TW"), fx = ex.Find("TWD.FX"), tx = ex.Find("TX00.TF");
    EXPECT_FALSE(ex.IsTradingDay(tw, 20240608)) << "Saturday";
    EXPECT_FALSE(ex.IsTradingDay(tw, 20241010)) << "a Taiwan holiday";
    // Calendars belong to instruments: on the same Thursday the stock rests while the currency
    // trades.
    EXPECT_TRUE(ex.IsTradingDay(fx, 20241010));
    // Friday the 7th and Monday the 10th are neighbours in both directions, with the weekend
    // skipped.
    EXPECT_EQ(ex.NextTradingDay(tw, 20240607), 20240610);
    EXPECT_EQ(ex.PrevTradingDay(tw, 20240610), 20240607);
    // before the pre-open the previous trade date is shown
    EXPECT_EQ(ex.TradeDateAt(tw, sim::ExchangeMs(kTapeDate, 7 * 3600)), 20240604);
    EXPECT_EQ(ex.TradeDateAt(tw, sim::ExchangeMs(kTapeDate, 10 * 3600)), kTapeDate);
    // the futures night session at 15:30 belongs to the next trade date
    EXPECT_EQ(ex.TradeDateAt(tx, sim::ExchangeMs(kTapeDate, 15 * 3600 + 1800)), 20240606);
    // PhaseAt takes seconds since midnight. The four times fall in the four phases in order:
    // 08:40, 10:00, 13:27 and 14:00.
    EXPECT_EQ(ex.PhaseAt(tw, kTapeDate, 8 * 3600 + 40 * 60), sim::Phase::PreOpen);
    EXPECT_EQ(ex.PhaseAt(tw, kTapeDate, 10 * 3600), sim::Phase::Continuous);
    EXPECT_EQ(ex.PhaseAt(tw, kTapeDate, 13 * 3600 + 27 * 60), sim::Phase::ClosingAuction);
    EXPECT_EQ(ex.PhaseAt(tw, kTapeDate, 14 * 3600), sim::Phase::Closed);
    auto night = ex.Tape(tx, 20240606);
    ASSERT_TRUE(night);
    // Trade times count from midnight of the trade date, so the evening before is negative: 15:30
    // on the 5th is 55800 - 86400 = -30600 for trade date the 6th. Code that walks a futures tape
    // must not take zero as its start.
    EXPECT_LT(night->trades.front().secs, 0) << "the night session starts the evening before";
}

TEST(SimExchange, HistoryReachesYearsBack) {
    sim::Exchange ex(5, kTapeDate);
    int idx = ex.Find("1101.TW");
    sim::DailyBar old = ex.Daily(idx, 20100104);
    // The bar repeats the date it was asked for. A date of 0 means there is no bar, so this has to
    // hold before the prices mean anything.
    ASSERT_EQ(old.date, 20100104);
    EXPECT_GT(old.close, 0);
    EXPECT_EQ(ex.Daily(idx, 20100104).close, old.close) << "generated again the same";
    EXPECT_EQ(ex.Daily(idx, 20100103).date, 0) << "a Sunday has no bar";
}

// A daily bar made on its own, without keeping the day's trades, several days
// at once as a walk over history asks for them, is the bar the day's tape sums
// up to; days without trading have none.
TEST(SimExchange, DailyBarsMadeWithoutTheirTapesAreTheTapes) {
    constexpr uint64_t kSeed = 29;   // a market whose days no other test makes
    // Bars come from walk and tapes from the other exchange, and Dailies is asked before the loop
    // asks for that instrument's tapes. Keep that order, so that the bars are made on their own
    // and not after the tapes they are compared with.
    sim::Exchange walk(kSeed, kTapeDate), tapes(kSeed, kTapeDate);
    std::vector<int> dates = {20240231, 20240501};   // no date, a holiday
    // Eighteen days going backwards, from 5 June to 19 May, weekends included, so days with and
    // without trading are mixed in one request.
    for (int d = kTapeDate; d > 20240518; d = sim::AddDays(d, -1)) dates.push_back(d);
    const int option = walk.At(walk.Find("TXO")).members.front();
    const std::vector<int> picks = {walk.Find("2330.TW"), walk.Find("TSE.TW"), walk.Find("TX00.TF"),
                                    walk.Find("0005.HK"), walk.Find("TWD.FX"), option, walk.Find("TXFG4/H4.TF")};
    for (int idx : picks) {
        ASSERT_GE(idx, 0);
        const std::string id = walk.At(idx).id;
        const std::vector<sim::DailyBar> bars = walk.Dailies(idx, dates);
        // Dailies answers every date in its place, even an impossible one, so bars[i] belongs to
        // dates[i]. A day without trading holds a bar with date 0 instead of being left out.
        ASSERT_EQ(bars.size(), dates.size()) << id;
        int traded = 0;
        for (size_t i = 0; i < dates.size(); ++i) {
            const sim::DailyBar& b = bars[i];
            auto tape = tapes.Tape(idx, dates[i]);
            if (!tape) {
                EXPECT_EQ(b.date, 0) << id << " " << dates[i];
                continue;
            }
            ++traded;
            const sim::DailyBar& t = tape->daily;
            EXPECT_EQ(b.date, t.date) << id;
            EXPECT_EQ(b.open, t.open) << id << " " << b.date;
            EXPECT_EQ(b.high, t.high) << id << " " << b.date;
            EXPECT_EQ(b.low, t.low) << id << " " << b.date;
            EXPECT_EQ(b.close, t.close) << id << " " << b.date;
            EXPECT_EQ(b.ref, t.ref) << id << " " << b.date;
            EXPECT_EQ(b.limitUp, t.limitUp) << id << " " << b.date;
            EXPECT_EQ(b.limitDown, t.limitDown) << id << " " << b.date;
            EXPECT_EQ(b.volume, t.volume) << id << " " << b.date;
            EXPECT_EQ(b.volume1, t.volume1) << id << " " << b.date;
            EXPECT_EQ(b.volume2, t.volume2) << id << " " << b.date;
            EXPECT_EQ(b.turnover, t.turnover) << id << " " << b.date;
            EXPECT_EQ(b.trades, t.trades) << id << " " << b.date;
            // Asking for the single day must agree with the batch as well.
            EXPECT_EQ(walk.Daily(idx, dates[i]).turnover, t.turnover) << id << " " << b.date;
        }
        // The eighteen days contain thirteen weekdays, so eight leaves room for holidays and still
        // rules out an instrument that never traded.
        EXPECT_GE(traded, 8) << id;
    }
}

// The option product's quote is its underlying index's, the level its strike
// ladder is listed around, on the listing date and on the days after it.
TEST(SimExchange, OptionProductQuotesAtTheLevelOfItsStrikes) {
    sim::Exchange ex(3, kTapeDate);
    const int txo = ex.Find("TXO"), tse = ex.Find("TSE.TW");
    ASSERT_GE(txo, 0);
    ASSERT_GE(tse, 0);
    // Here the second name is an alias with the same index, unlike the futures names tested
    // further down, which are symbols of their own.
    EXPECT_EQ(ex.Find("TXO00.TF"), txo) << "the quote service's name of the product";
    for (int date : {kTapeDate, 20240606, 20240611}) {
        EXPECT_EQ(ex.ClosePrice(txo, date), ex.ClosePrice(tse, date)) << date;
        EXPECT_EQ(ex.RefPrice(txo, date), ex.RefPrice(tse, date)) << date;
        auto a = ex.Tape(txo, date), b = ex.Tape(tse, date);
        ASSERT_TRUE(a && b) << date;
        ASSERT_EQ(a->trades.size(), b->trades.size()) << date;
        EXPECT_EQ(a->daily.close, b->daily.close) << date;
        EXPECT_EQ(ex.Daily(txo, date).close, b->daily.close) << date;
    }
    // the nearest month's strikes: centred within one step of the product's level
    int nearest = 0;
    std::vector<int> strikes;
    for (int m : ex.At(txo).members) {
        const sim::Instrument& o = ex.At(m);
        // The members need not be sorted by expiry: whenever a nearer one turns up, the strikes
        // gathered so far belong to a later month and are dropped.
        if (nearest == 0 || o.expiry < nearest) {
            nearest = o.expiry;
            strikes.clear();
        }
        // Calls only, so that a strike listed as call and put counts once. Strikes are in tenths
        // of a point and closes in hundredths, hence the division by 10 here and by 100 below:
        // strike 210000 and close 2100000 both mean 21000 points.
        if (o.expiry == nearest && o.right == 'C') strikes.push_back(o.strike / 10);
    }
    ASSERT_GT(strikes.size(), 20u);
    std::sort(strikes.begin(), strikes.end());
    const double level = ex.ClosePrice(txo, kTapeDate) / 100.0;
    // The strikes must be sorted for the middle element to be the centre of the ladder.
    const int centre = strikes[strikes.size() / 2];
    EXPECT_LE(std::abs(centre - level), 100.0) << "centre " << centre << " level " << level;
    EXPECT_LT(strikes.front(), level);
    EXPECT_GT(strikes.back(), level);
}

// The calendar spreads of the index futures: one for each two listed months
// of a product, under the quote service's id (the near contract, a slash,
// the far month's code), trading as the far month less the near one. Its
// trades, best prices, book, reference and close follow its two legs.
TEST(SimExchange, CalendarSpreadsFollowTheirLegs) {
    sim::Exchange ex(3, kTapeDate);
    // A difference exists only if both prices do. Subtracting kNone as a number would make up a
    // price.
    auto less = [](int32_t a, int32_t b) { return a == sim::kNone || b == sim::kNone ? sim::kNone : a - b; };
    int spreads = 0, traded = 0;
    for (int i = 0; i < ex.Count(); ++i) {
        const sim::Instrument& s = ex.At(i);
        if (s.kind != sim::Kind::Spread) continue;
        ++spreads;
        SCOPED_TRACE(s.id);
        ASSERT_GE(s.nearLeg, 0);
        ASSERT_GE(s.farLeg, 0);
        const sim::Instrument& nearC = ex.At(s.nearLeg);
        const sim::Instrument& farC = ex.At(s.farLeg);
        EXPECT_EQ(nearC.kind, sim::Kind::Future);
        EXPECT_EQ(nearC.product, farC.product);
        EXPECT_LT(nearC.expiry, farC.expiry);
        // The far month adds only the last two characters of its code: TXFG4 and TXFH4 give
        // TXFG4/H4.TF.
        EXPECT_EQ(s.id, nearC.code + "/" + farC.code.substr(farC.code.size() - 2) + ".TF");
        EXPECT_EQ(ex.Find(s.id), i);
        EXPECT_EQ(s.symbolType, 6);
        EXPECT_EQ(s.subType, 1) << "a spread's sub type";
        auto st = ex.Tape(i, kTapeDate), nt = ex.Tape(s.nearLeg, kTapeDate), ft = ex.Tape(s.farLeg, kTapeDate);
        // A spread has a tape exactly when both legs have one, so the legs' tapes may be read
        // freely after the check on st.
        EXPECT_EQ(st != nullptr, nt && ft);
        if (!st) continue;
        ++traded;
        ASSERT_FALSE(st->trades.empty());
        EXPECT_EQ(st->ref, ft->ref - nt->ref);
        EXPECT_EQ(ex.RefPrice(i, kTapeDate), st->ref);
        // The close is the difference of the legs' last trades, whichever leg traded last.
        EXPECT_EQ(st->daily.close, ft->daily.close - nt->daily.close);
        EXPECT_EQ(ex.ClosePrice(i, kTapeDate), ex.ClosePrice(s.farLeg, kTapeDate) - ex.ClosePrice(s.nearLeg, kTapeDate));
        int32_t ref = 0, up = 0, down = 0;
        ASSERT_TRUE(ex.DayLimits(i, kTapeDate, &ref, &up, &down));
        EXPECT_EQ(ref, st->ref);
        EXPECT_EQ(up, sim::kNone) << "no daily limits of its own";
        // each trade: a far month trade of that second less the near month's last
        for (const sim::Trade& t : st->trades) {
            // TradesUntil counts the trades up to and including that second, so k - 1 is the near
            // month's latest trade. It must be positive, as a spread cannot trade before its near
            // month has.
            const int k = nt->TradesUntil(t.secs);
            ASSERT_GT(k, 0);
            const sim::Trade& n = nt->trades[static_cast<size_t>(k - 1)];
            bool found = false;
            // Selling the spread sells the far month and buys the near one, so its bid is far bid
            // less near ask, and its ask far ask less near bid. With far 149/151 and near 99/101
            // that is 48 bid, 52 asked. The far trade must be of the same second, except for the
            // spread's last trade, which may pair an older far trade with a later near one so that
            // the close fits both legs.
            for (const sim::Trade& f : ft->trades)
                if (f.secs <= t.secs && f.price - n.price == t.price && less(f.bid, n.ask) == t.bid &&
                    less(f.ask, n.bid) == t.ask && (f.secs == t.secs || &t == &st->trades.back()))
                    found = true;
            EXPECT_TRUE(found) << t.secs;
            if (t.bid != sim::kNone) EXPECT_LE(t.bid, t.price);
            if (t.ask != sim::kNone) EXPECT_GE(t.ask, t.price);
        }
        // the book at noon, level by level from the legs' books
        const int noon = 12 * 3600;
        // BookAt takes the time and the number of trades done by then. Each instrument needs the
        // count from its own tape, as the three trade at different times.
        const sim::Book sb = ex.BookAt(i, *st, noon, st->TradesUntil(noon));
        const sim::Book nb = ex.BookAt(s.nearLeg, *nt, noon, nt->TradesUntil(noon));
        const sim::Book fb = ex.BookAt(s.farLeg, *ft, noon, ft->TradesUntil(noon));
        ASSERT_NE(sb.bid[0].price, sim::kNone);
        ASSERT_NE(sb.ask[0].price, sim::kNone);
        EXPECT_LT(sb.bid[0].price, sb.ask[0].price);
        for (int l = 0; l < 5; ++l) {
            EXPECT_EQ(sb.bid[l].price, less(fb.bid[l].price, nb.ask[l].price)) << l;
            EXPECT_EQ(sb.ask[l].price, less(fb.ask[l].price, nb.bid[l].price)) << l;
            // A level can be dealt only as far as both legs can fill it, so its volume is the
            // smaller of the two.
            if (sb.bid[l].price != sim::kNone)
                EXPECT_EQ(sb.bid[l].volume, std::min(fb.bid[l].volume, nb.ask[l].volume)) << l;
            if (l > 0 && sb.bid[l].price != sim::kNone) EXPECT_LT(sb.bid[l].price, sb.bid[l - 1].price);
        }
    }
    EXPECT_EQ(spreads, 6) << "each two of three months, of two products";
    EXPECT_GE(traded, 4);
    EXPECT_EQ(ex.Find("TXFM4/G4.TF"), -1) << "no spread of months not listed";
}

// The broker's quote service names the continuous futures months "FITX*1.TF",
// "FITX*2.TF", "FIMTX00.TF", "FIMTX*1.TF": each trades as the month it stands for.
TEST(SimExchange, QuoteServiceFuturesNamesTradeAsTheirMonth) {
    sim::Exchange ex(3, kTapeDate);
    struct Case { const char* name; const char* same; };
    // The starred names count months from one and the TX names from zero, so *2 is TX01. The lower
    // case entry also shows that these names are found without regard to case.
    const Case cases[] = {{"FITX*1.TF", "TX00.TF"}, {"fitx*2.tf", "TX01.TF"},
                          {"FIMTX00.TF", "MTX00.TF"}, {"FIMTX*1.TF", "MTX00.TF"}};
    for (const Case& c : cases) {
        const int a = ex.Find(c.name), b = ex.Find(c.same);
        ASSERT_GE(a, 0) << c.name;
        ASSERT_GE(b, 0) << c.same;
        EXPECT_NE(a, b) << c.name << " is a symbol of its own";
        EXPECT_EQ(ex.At(a).kind, sim::Kind::Future) << c.name;
        EXPECT_EQ(ex.At(a).product, ex.At(b).product) << c.name;
        EXPECT_EQ(ex.At(a).underlying, ex.At(b).underlying) << c.name;
        // Both names must resolve to the same listed contract on that date; the check after it
        // rules out that they agree only by both finding none.
        EXPECT_EQ(ex.CurrentContract(a, kTapeDate), ex.CurrentContract(b, kTapeDate)) << c.name;
        EXPECT_GE(ex.CurrentContract(a, kTapeDate), 0) << c.name;
        auto ta = ex.Tape(a, kTapeDate), tb = ex.Tape(b, kTapeDate);
        ASSERT_TRUE(ta && tb) << c.name;
        EXPECT_EQ(ta->daily.close, tb->daily.close) << c.name;
        EXPECT_EQ(ta->trades.size(), tb->trades.size()) << c.name;
    }
    EXPECT_EQ(ex.Find("FITE*1.TF"), -1) << "the market lists no sector futures";
}

TEST(SimExchange, ExtraListedStocksFollowTheUsualMarket) {
    // The third argument is the number of extra stocks. They are appended behind the usual
    // instruments, so every index below n keeps its meaning.
    sim::Exchange usual(7, kTapeDate), larger(7, kTapeDate, 40), largest(7, kTapeDate, 100);
    const int n = usual.Count();
    ASSERT_EQ(larger.Count(), n + 40);
    ASSERT_EQ(largest.Count(), n + 100);
    for (int i = 0; i < n; ++i) {
        const sim::Instrument &a = usual.At(i), &b = larger.At(i);
        ASSERT_EQ(a.id, b.id) << i;
        EXPECT_EQ(a.name, b.name) << a.id;
        EXPECT_EQ(a.basePrice, b.basePrice) << a.id;
        EXPECT_EQ(a.tradesPerDay, b.tradesPerDay) << a.id;
        // Members are indexes, so equal lists mean that no extra stock has joined an index or
        // product of the usual market.
        EXPECT_EQ(a.members, b.members) << a.id;
    }
    // Besides a stock, an index and an industry index are compared: extra stocks also go into
    // industry 11, and still must not move TSE11.TW.
    for (const char* id : {"2330.TW", "TSE.TW", "TSE11.TW"}) {
        auto ta = usual.Tape(usual.Find(id), kTapeDate), tb = larger.Tape(larger.Find(id), kTapeDate);
        ASSERT_TRUE(ta && tb) << id;
        EXPECT_EQ(ta->trades.size(), tb->trades.size()) << id;
        EXPECT_EQ(ta->daily.close, tb->daily.close) << id;
        EXPECT_EQ(ta->daily.volume, tb->daily.volume) << id;
    }
    // Stock k joins industry k modulo the sixteen listed industries, under
    // the industry's digits and its serial there.
    struct Case { int k; const char* id; int industry; };
    // Stock 39 is 2 * 16 + 7: place 7 in the list is industry 20 and it is the third stock there,
    // hence 200003. The list has gaps, as place 15 is 29 and not 26, so the code cannot be had by
    // adding k to 11.
    const Case cases[] = {{0, "110001.TW", 11}, {1, "120001.TW", 12}, {15, "290001.TW", 29},
                          {16, "110002.TW", 11}, {39, "200003.TW", 20}};
    for (const Case& c : cases) {
        const int idx = larger.Find(c.id);
        ASSERT_EQ(idx, n + c.k) << c.id;
        const sim::Instrument& in = larger.At(idx);
        EXPECT_EQ(in.kind, sim::Kind::Stock) << c.id;
        EXPECT_EQ(in.exch, 1) << c.id;
        EXPECT_EQ(in.symbolType, 1) << c.id;
        EXPECT_EQ(in.industryCode, c.industry) << c.id;
        EXPECT_FALSE(in.name.empty()) << c.id;
        EXPECT_TRUE(in.hasLimits) << c.id;
        auto tape = larger.Tape(idx, kTapeDate);
        ASSERT_TRUE(tape) << c.id;
        EXPECT_FALSE(tape->trades.empty()) << c.id;
        for (const sim::Trade& t : tape->trades) {
            EXPECT_GE(t.price, tape->limitDown) << c.id;
            EXPECT_LE(t.price, tape->limitUp) << c.id;
        }
        // At 10:00 the market trades continuously, so both sides of the book must be quoted.
        const sim::Book book = larger.BookAt(idx, *tape, 10 * 3600, tape->TradesUntil(10 * 3600));
        EXPECT_NE(book.bid[0].price, sim::kNone) << c.id;
        EXPECT_NE(book.ask[0].price, sim::kNone) << c.id;
    }
    // A larger market starts with the stocks of a smaller one.
    for (int k = 0; k < 40; ++k) {
        const sim::Instrument &a = larger.At(n + k), &b = largest.At(n + k);
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.name, b.name) << a.id;
        EXPECT_EQ(a.basePrice, b.basePrice) << a.id;
        EXPECT_EQ(larger.Daily(n + k, kTapeDate).close, largest.Daily(n + k, kTapeDate).close) << a.id;
    }
    EXPECT_EQ(usual.Find("110001.TW"), -1);
}

// A digest of every field of every instrument (texts, numbers, sessions,
// members), byte by byte: the universe of a listing date stays the one the
// exchange has always listed.
uint64_t UniverseDigest(const sim::Exchange& ex) {
    // The FNV-1a hash: every byte is xored in and then multiplied, so order counts as much as
    // content. The product wraps around, which is well defined for unsigned numbers.
    uint64_t h = 14695981039346656037ull;
    auto bytes = [&](const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    };
    // The length goes in first, otherwise the texts "ab", "c" and "a", "bc" would give the same
    // digest.
    auto text = [&](const std::string& s) {
        const uint64_t n = s.size();
        bytes(&n, sizeof n);
        bytes(s.data(), s.size());
    };
    // Hashes the value's bytes in memory, so the type's width matters: passing a wider type
    // changes the digest even when the number is the same.
    auto num = [&](auto v) { bytes(&v, sizeof v); };
    for (const sim::Instrument& in : ex.Instruments()) {
        for (const std::string* s : {&in.id, &in.code, &in.name, &in.nameEn, &in.industry, &in.product}) text(*s);
        // Enums, flags and characters are brought to int, so their storage size plays no part. The
        // order of this list is part of the digest too.
        for (int v : {in.industryCode, in.exch, in.symbolType, in.subType, static_cast<int>(in.kind),
                      static_cast<int>(in.rule), static_cast<int>(in.calendar), in.decimals, in.volUnit,
                      static_cast<int>(in.hasLimits), in.preOpen, in.closeAuction, in.closeTime, in.underlying,
                      in.strike, in.expiry, static_cast<int>(in.right), in.listDate, in.multiplier, in.rollRank,
                      in.nearLeg, in.farLeg, in.tradesPerDay})
            num(v);
        num(in.sessions.size());
        for (const sim::Session& x : in.sessions) num(x.start), num(x.end);
        num(in.members.size());
        for (int m : in.members) num(m);
        num(in.rollMonths.size());
        for (int m : in.rollMonths) num(m);
        // Doubles go in bit for bit, so a change in the last digit of a computed price or
        // volatility already gives another digest.
        for (double v : {in.basePrice, in.amp, in.intraVol, in.lotsPerTrade, in.volatility, in.equalWeightGain}) num(v);
        num(in.key);
    }
    return h;
}

TEST(SimExchange, UniverseOfEachListingDateStaysTheSame) {
    struct Case { int date; int extra; size_t count; uint64_t digest; };
    // Recorded results for seed 7. The third case has 40 extra stocks, hence 489 + 40 = 529.
    // Adding, dropping or reordering a field in UniverseDigest invalidates all four digests
    // although the market is unchanged.
    const Case cases[] = {{kTapeDate, 0, 489, 0x3b21475f91b04085ull},
                          {20241218, 0, 489, 0x725300269357e683ull},
                          {20250102, 40, 529, 0x76b85088c47b8c1cull},
                          {20231115, 0, 489, 0x8d03535c1eae6308ull}};
    for (const Case& c : cases) {
        sim::Exchange ex(7, c.date, c.extra);
        EXPECT_EQ(ex.Instruments().size(), c.count) << c.date;
        // The message prints the digest found in hex, the form used in the table above; it is
        // computed again only when the check fails.
        EXPECT_EQ(UniverseDigest(ex), c.digest) << c.date << " digest 0x" << std::hex << UniverseDigest(ex);
    }
}

} // namespace
