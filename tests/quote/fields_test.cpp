// Derived quote fields against what the day's data say, and the continuous
// futures month against the contract it stands for.
#include "quote_fixture.h"

#include <memory>

using namespace quotetest;

namespace {

class QuoteFields : public QuoteFixture {};

TEST_F(QuoteFields, AverageTradeSizeAndVolumeRatio) {
    for (const char* id : {"2330.TW", "1101.TW", "0050.TW"}) {
        CStockKey key(id);
        Run(60);
        int volume = key.GetField(FID_TOTAL_VOLUME), trades = key.GetField(FID_TRADE_COUNT);
        ASSERT_GT(trades, 0) << id;
        EXPECT_EQ(key.GetField(FID_AVG_TRADE), static_cast<int>(static_cast<int64_t>(volume) * 100 / trades)) << id;
        // the five days before, from the daily history
        QVHistData* raw = nullptr;
        int n = key.GetNewHistData(FREQ_DAY, 20240604, 0, 5, 0, &raw);
        std::unique_ptr<QVHistData[]> days(raw);
        ASSERT_EQ(n, 5) << id;
        double sum = 0;
        for (int i = 0; i < 5; ++i) sum += days[i].volume;
        int64_t avg = static_cast<int64_t>(sum) / 5;
        EXPECT_EQ(key.GetField(FID_VOLUME_RATIO), static_cast<int>(static_cast<int64_t>(volume) * 100 / avg)) << id;
    }
    CStockKey index("TSE.TW");
    Run(10);
    int sv = index.GetField(FID_STAT_TRADE_VOLUME), sc = index.GetField(FID_STAT_TRADE_COUNT);
    ASSERT_GT(sc, 0);
    EXPECT_EQ(index.GetField(FID_AVG_TRADE), static_cast<int>(static_cast<int64_t>(sv) * 100 / sc))
        << "market statistics average their own trades";
}

// The last price against the close of the last trading day before the
// week, the month and the quarter began, from the daily history.
TEST_F(QuoteFields, WeekMonthAndQuarterChangeRatios) {
    auto closeBefore = [](CStockKey& key, int start) {
        QVHistData* raw = nullptr;
        const int n = key.GetNewHistData(FREQ_DAY, -1, 0, 120, 0, &raw);
        std::unique_ptr<QVHistData[]> days(raw);
        int close = QV_MISSING;
        for (int i = 0; i < n; ++i)
            if (days[i].tradeDate < start) close = days[i].close;
        return close;
    };
    struct Case {
        int today, monday, monthStart, quarterStart;
    };
    // a Wednesday whose week began in the month, then a Tuesday of the next week
    const Case cases[] = {{20240605, 20240603, 20240601, 20240401}, {20240611, 20240610, 20240601, 20240401}};
    for (const Case& c : cases) {
        if (c.today != kDate) clock.Advance(static_cast<int64_t>(6) * 86400 * 1000);
        for (const char* id : {"2330.TW", "TSE.TW"}) {
            CStockKey key(id);
            Run(60);
            const int price = key.GetField(FID_PRICE);
            ASSERT_NE(price, QV_MISSING) << id << " " << c.today;
            const std::pair<int, int> want[] = {{FID_WEEK_CHANGE_RATIO, c.monday},
                                                {FID_MONTH_CHANGE_RATIO, c.monthStart},
                                                {FID_QUARTER_CHANGE_RATIO, c.quarterStart}};
            for (const auto& [fid, start] : want) {
                const int base = closeBefore(key, start);
                ASSERT_GT(base, 0) << id << " " << fid;
                EXPECT_EQ(key.GetField(fid), static_cast<int>(static_cast<int64_t>(price - base) * 10000 / base))
                    << id << " " << c.today << " " << fid;
                CString text;
                key.GetFieldString(fid, text, QVFMT_PERCENT);
                EXPECT_TRUE(text.Right(1) == "%" && text.Find('.') == text.GetLength() - 4) << text.GetString();
            }
        }
    }
}

TEST_F(QuoteFields, FuturesMinuteSeriesCarriesTheBasis) {
    CStockKey fut("TX00.TF"), index("TSE.TW");
    Run(60);
    int rows = fut.GetTickCurrentIndex(TICK_MINUTE_SERIES);
    ASSERT_GT(rows, 30);
    int set = 0;
    for (int i = 0; i < rows; ++i) set += fut.GetTickField(TICK_MINUTE_SERIES, i, FID_MIN_BASIS) != QV_MISSING;
    EXPECT_EQ(set, rows) << "every minute has a basis";
    // the last minute's basis: the last trade less the index at that trade
    int last = fut.GetTickField(TICK_MINUTE_SERIES, rows - 1, FID_MIN_BASIS);
    int tradeAt = fut.GetField(FID_TIME), price = fut.GetField(FID_PRICE);
    int spotThen = QV_MISSING;
    for (int i = 0; i < index.GetTickCurrentIndex(TICK_TRADE); ++i)
        if (index.GetTickField(TICK_TRADE, i, FID_TIME) <= tradeAt) spotThen = index.GetTickField(TICK_TRADE, i, FID_PRICE);
    ASSERT_NE(spotThen, QV_MISSING);
    EXPECT_EQ(last, price - (spotThen + 50) / 100) << "futures points less index points";
    // the quote field: the last trade less the index now
    EXPECT_EQ(fut.GetField(FID_MIN_BASIS), price - (index.GetField(FID_PRICE) + 50) / 100);
    CStockKey stock("2330.TW");
    EXPECT_EQ(stock.GetTickField(TICK_MINUTE_SERIES, 0, FID_MIN_BASIS), QV_MISSING);
}

// Each minute of the minute series carries the minute's open, high, low and
// close, as its bar does, live and for the rows of the day before the clock.
TEST_F(QuoteFields, MinuteSeriesCarriesEachMinutesOpenHighLowAndClose) {
    CStockKey stock("2330.TW");
    Run(30);
    const int rows = stock.GetTickCurrentIndex(TICK_MINUTE_SERIES);
    ASSERT_GT(rows, 20);
    ASSERT_EQ(rows, stock.GetTickCurrentIndex(TICK_MINUTE_BARS));
    int wide = 0;
    for (int i = 0; i < rows; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stock.GetTickField(TICK_MINUTE_SERIES, i, FID_TIME), stock.GetTickField(TICK_MINUTE_BARS, i, FID_TIME));
        EXPECT_EQ(stock.GetTickField(TICK_MINUTE_SERIES, i, FID_MIN_OPEN), stock.GetTickField(TICK_MINUTE_BARS, i, FID_OPEN));
        const int high = stock.GetTickField(TICK_MINUTE_SERIES, i, FID_MIN_HIGH);
        const int low = stock.GetTickField(TICK_MINUTE_SERIES, i, FID_MIN_LOW);
        EXPECT_EQ(high, stock.GetTickField(TICK_MINUTE_BARS, i, FID_HIGH));
        EXPECT_EQ(low, stock.GetTickField(TICK_MINUTE_BARS, i, FID_LOW));
        EXPECT_EQ(stock.GetTickField(TICK_MINUTE_SERIES, i, FID_MIN_PRICE), stock.GetTickField(TICK_MINUTE_BARS, i, FID_PRICE));
        wide += high > low;
    }
    EXPECT_GT(wide, 0) << "some minute trades at more than one price";
}

struct RollCase {
    const char* id;
    int rank;     // 0 the nearest month listed on the day, 1 the next
};

TEST_F(QuoteFields, ContinuousMonthFollowsItsCurrentContract) {
    for (const RollCase& c : {RollCase{"TX00.TF", 0}, RollCase{"TX01.TF", 1}, RollCase{"MTX00.TF", 0}}) {
        CStockKey cont(c.id);
        ASSERT_TRUE(cont.IsBound()) << c.id;
        // the month contracts of the product, nearest expiry first
        void* recs = nullptr;
        int n = 0;
        ASSERT_TRUE(VDGetSymbolRelation(c.id, 7, &recs, &n));
        std::vector<std::pair<int, std::string>> months;
        for (int i = 0; i < n; ++i) {
            CStockKey m(static_cast<const SymbolInfo*>(recs)[i].id);
            int expiry = m.GetField(FID_LAST_TRADING_DATE);
            std::string code = m.GetID().str();
            // continuous months: "TX00", "TX01" and the quote service's "FITX*1"
            const bool continuous = code.find("00.") != std::string::npos || code.find("01.") != std::string::npos ||
                                    code.find('*') != std::string::npos;
            if (!continuous && expiry >= kDate)
                months.emplace_back(expiry, code);
        }
        VDFree(recs);
        std::sort(months.begin(), months.end());
        ASSERT_GT(months.size(), static_cast<size_t>(c.rank)) << c.id;
        const auto& [expiry, monthId] = months[static_cast<size_t>(c.rank)];
        CStockKey month(monthId.c_str());
        Run(30);
        EXPECT_EQ(cont.GetField(FID_LAST_TRADING_DATE), expiry) << c.id;
        EXPECT_EQ(cont.GetField(FID_DAYS_LEFT), month.GetField(FID_DAYS_LEFT)) << c.id;
        EXPECT_EQ(cont.GetField(FID_PRICE), month.GetField(FID_PRICE)) << c.id;
        EXPECT_EQ(cont.GetField(FID_TOTAL_VOLUME), month.GetField(FID_TOTAL_VOLUME)) << c.id;
        EXPECT_EQ(cont.GetField(FID_REF), month.GetField(FID_REF)) << c.id;
    }
}

} // namespace

namespace {

// What a symbol shows at 13:40, watched from early with frequent pumps, or
// taken up late in one step.
struct Seen {
    std::vector<int> fields;
    int statRows = 0, trialRows = 0, lastTrialTotal = 0;
};

Seen Look(const char* id) {
    CStockKey key(id);
    Seen s;
    for (int fid : {FID_ODD_VOLUME, FID_ODD_PRICE, FID_ODD_LAST_VOLUME, FID_STAT_BID_VOLUME, FID_STAT_ASK_ORDERS,
                    FID_STAT_TRADE_VOLUME, FID_STAT_TRADE_COUNT, FID_ADVANCING, FID_TRIAL_TOTAL, FID_TRIAL_TIME})
        s.fields.push_back(key.GetField(fid));
    s.statRows = key.GetTickCurrentIndex(TICK_MARKET_STATS);
    s.trialRows = key.GetTickCurrentIndex(TICK_TRIAL);
    if (s.trialRows > 0) s.lastTrialTotal = key.GetTickField(TICK_TRIAL, s.trialRows - 1, FID_TOTAL_VOLUME);
    return s;
}

TEST_F(QuoteFields, SameMomentSameValuesHoweverWatched) {
    const char* ids[] = {"TSE.TW", "2330.TW", "1101.TW"};
    const int64_t end = sim::ExchangeMs(kDate, 13 * 3600 + 40 * 60);
    // watched from 08:35, pumped every 7 seconds
    std::vector<Seen> watched;
    {
        VDFini();
        clock.Set(sim::ExchangeMs(kDate, 8 * 3600 + 35 * 60));
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        std::vector<std::unique_ptr<CStockKey>> keys;
        for (const char* id : ids) keys.push_back(std::make_unique<CStockKey>(id));
        while (clock.NowMs() < end) {
            clock.Advance(std::min<int64_t>(7000, end - clock.NowMs()));
            VDPump();
        }
        for (const char* id : ids) watched.push_back(Look(id));
    }
    // taken up at 13:40 in one step
    VDFini();
    clock.Set(end);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    for (size_t i = 0; i < std::size(ids); ++i) {
        CStockKey key(ids[i]);
        VDPump();
        Seen late = Look(ids[i]);
        EXPECT_EQ(late.fields, watched[i].fields) << ids[i];
        EXPECT_EQ(late.statRows, watched[i].statRows) << ids[i];
        EXPECT_EQ(late.trialRows, watched[i].trialRows) << ids[i];
        EXPECT_EQ(late.lastTrialTotal, watched[i].lastTrialTotal) << ids[i];
    }
    EXPECT_GT(watched[0].statRows, 3000) << "a statistics row every five seconds";
    EXPECT_GT(watched[1].fields[0], 0) << "odd lots traded";
    EXPECT_GT(watched[1].trialRows, 100) << "opening and closing auctions";
}

// The names the broker's quote service uses for the option product and the
// continuous futures months quote as the symbols they stand for.
TEST_F(QuoteFields, QuoteServiceNamesQuoteAsTheirSymbols) {
    struct Case { const char* name; const char* same; };
    for (const Case& c : {Case{"TXO00.TF", "TSE.TW"}, Case{"TXO", "TSE.TW"}, Case{"FITX*1.TF", "TX00.TF"},
                          Case{"FITX*2.TF", "TX01.TF"}, Case{"FIMTX00.TF", "MTX00.TF"}}) {
        CStockKey a(c.name), b(c.same);
        ASSERT_TRUE(a.IsBound()) << c.name;
        Run(30);
        ASSERT_NE(b.GetField(FID_PRICE), QV_MISSING) << c.same;
        EXPECT_EQ(a.GetField(FID_PRICE), b.GetField(FID_PRICE)) << c.name;
        EXPECT_EQ(a.GetField(FID_REF), b.GetField(FID_REF)) << c.name;
    }
}

} // namespace
