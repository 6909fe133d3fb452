// Chart data series: the slot layout, the calendar days written into the
// blank slots after the newest bar, the instant-value refresh of the newest
// slot and the minute-data requests of indicator data series.
#include "chart/tadataseries.h"
#include "chart_market.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using charttest::ChartMarket;

// `count` bars ending at `lastDate`, one number apart (the cases compare
// the dates from the newest bar on only).
std::vector<QVHistData> DatedBars(int count, int lastDate) {
    // The dates come from plain integer subtraction, not from a calendar: two bars ending at
    // 20260301 start at 20260300. Only the last date is sure to be a real day. Closes run from 100
    // up, so slot 3 holds 103.
    std::vector<QVHistData> bars(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        bars[static_cast<size_t>(i)].tradeDate = bars[static_cast<size_t>(i)].date = lastDate - (count - 1 - i);
        bars[static_cast<size_t>(i)].close = 100 + i;
    }
    return bars;
}

// Both dates of every slot, -1 where they differ.
std::vector<int> SlotDates(const CTADataSeries& s) {
    // Reads the buffer as price bars, so it fits only a series of record type 0. The -1 shows up a
    // slot where just one of the two dates was written.
    std::vector<int> out;
    const auto* bars = static_cast<const QVHistData*>(s.GetRecords());
    for (int i = 0; i < s.GetRecordCount(); ++i)
        out.push_back(bars[i].tradeDate == bars[i].date ? bars[i].tradeDate : -1);
    return out;
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The old value is copied into a string before setenv, because the pointer from getenv may
        // not survive the change.
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        // A variable that was not set before is removed again. Leaving it empty would select UTC
        // instead of the system's default zone.
        if (m_old) setenv("TZ", m_old->c_str(), 1);
        else unsetenv("TZ");
        // The C library keeps the zone it read last, so later tests would go on in this one
        // without another tzset.
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(DataSeries, WindowCountsAndRecordSizes) {
    // After the record type come 8 view slots, 5 shown bars, 2 lead bars, 3 dated slots and 0 bars
    // after. The lead bars lie before the view: the window starts at 2, its bars end at 2 + 5 = 7
    // and its slots at 2 + 8 = 10.
    CTADataSeries s(13, "1", 0, 8, 5, 2, 3, 0, nullptr);
    EXPECT_EQ(s.GetRecordCount(), 10);
    EXPECT_EQ(s.GetType(), 13);
    EXPECT_EQ(s.GetParam(), CString("1"));
    EXPECT_EQ(s.GetRecordType(), 0);
    EXPECT_EQ(s.GetViewSlots(), 8);
    EXPECT_EQ(s.GetShownBars(), 5);
    EXPECT_EQ(s.GetLeadBars(), 2);
    EXPECT_EQ(s.GetDatedSlots(), 3);
    EXPECT_EQ(s.GetTrailBars(), 0);
    EXPECT_EQ(s.GetShownEnd(), 7);
    EXPECT_EQ(s.GetDataEnd(), 7);
    EXPECT_EQ(s.GetDatedEnd(), 10);
    EXPECT_EQ(s.GetSpanEnd(), 10);
    EXPECT_EQ(s.GetWindowStart(), 2);
    EXPECT_EQ(s.GetWindowEnd(), 7);
    EXPECT_EQ(s.GetWindowLimit(), 10);
    EXPECT_EQ(s.GetDataCount(), 7);
    // Bars after the window wider than the blank part of it.
    CTADataSeries t(0, "", 0, 8, 6, 1, 0, 4, nullptr);
    // The span is the larger of lead plus slots and lead plus shown plus after: here 1 + 8 = 9
    // against 1 + 6 + 4 = 11. Bars after the window thus lengthen the buffer when the blank slots
    // cannot hold them.
    EXPECT_EQ(t.GetSpanEnd(), 11);
    EXPECT_EQ(t.GetRecordCount(), 11);
    EXPECT_EQ(CTADataSeries::CalcSpanEnd(8, 6, 1, 4), 11);
    EXPECT_EQ(CTADataSeries::CalcDataEnd(6, 1, 4), 11);
    // Indexed by record type from 0. Type -1 has no entry and is handled in the loop. A type of
    // size 0 must get no buffer, while a known one gets its buffer even though no source records
    // are passed.
    const int sizes[] = {48, 32, 16, 24, 32, 40, 4, 0, 0};
    for (int kind = -1; kind <= 7; ++kind) {
        const int want = kind < 0 ? 0 : sizes[kind];
        EXPECT_EQ(CTADataSeries::RecordSize(kind), want) << kind;
        CTADataSeries r(0, "", kind, 4, 2, 0, 0, 0, nullptr);
        EXPECT_EQ(r.GetRecords() != nullptr, want > 0) << kind;
    }
}

TEST(DataSeries, BlankSlotsTakeTheFollowingCalendarDays) {
    struct Case {
        const char* what;
        int slots, shown, lead, dated, after;
        int barCount, lastDate;   // bars from slot 0
        std::vector<int> want;    // every slot's date
    };
    // In the first case the newest bar sits in slot 2 + 5 - 1 = 6 with 20261231, so slots 7 to 9
    // take 1 to 3 January. Blank slots beyond the dated count stay 0, loaded bars after the window
    // keep their own dates, and without a loaded bar there is no day to count from.
    const Case cases[] = {
        {"three slots into the next year", 8, 5, 2, 3, 0, 7, 20261231,
         {20261225, 20261226, 20261227, 20261228, 20261229, 20261230, 20261231, 20270101, 20270102, 20270103}},
        {"ten slots into the next year", 12, 2, 0, 10, 0, 2, 20261227,
         {20261226, 20261227, 20261228, 20261229, 20261230, 20261231, 20270101, 20270102, 20270103, 20270104,
          20270105, 20270106}},
        {"leap day and month end", 5, 2, 0, 3, 0, 2, 20240228, {20240227, 20240228, 20240229, 20240301, 20240302}},
        {"fewer dated slots than blank ones", 6, 2, 0, 2, 0, 2, 20260105, {20260104, 20260105, 20260106, 20260107, 0, 0}},
        {"dated slots equal to bars after", 3, 2, 0, 2, 2, 4, 20260110, {20260107, 20260108, 20260109, 20260110}},
        {"dated slots below bars after", 3, 2, 0, 1, 2, 4, 20260110, {20260107, 20260108, 20260109, 20260110}},
        {"dated slots past the buffer stop at its end", 4, 2, 0, 9, 0, 2, 20260301, {20260228, 20260301, 20260302, 20260303}},
        {"no loaded bar", 4, 0, 0, 3, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The constructor receives a bare pointer without a length, so the source is made as long
        // as the whole span and its unused tail is left zero.
        const int span = CTADataSeries::CalcSpanEnd(c.slots, c.shown, c.lead, c.after);
        std::vector<QVHistData> src(static_cast<size_t>(span));
        std::vector<QVHistData> bars = DatedBars(c.barCount, c.lastDate);
        std::copy(bars.begin(), bars.end(), src.begin());
        CTADataSeries s(0, "", 0, c.slots, c.shown, c.lead, c.dated, c.after, src.data());
        std::vector<int> got = SlotDates(s);
        // With no bars the index would be -1, so the comparison then starts at slot 0.
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        // Only the slots from the newest bar on are compared.
        const int from = std::max(c.barCount - 1, 0);
        EXPECT_EQ(std::vector<int>(got.begin() + from, got.end()), std::vector<int>(c.want.begin() + from, c.want.end()))
            << c.what;
    }
}

TEST(DataSeries, CopiesShareTheRecordsUntilOneTakesNewOnes) {
    std::vector<QVHistData> src = DatedBars(4, 20260105);
    // The series copies the source records: the 555 written below never reaches src, which still
    // supplies 103 when b takes its records again.
    CTADataSeries a(0, "", 0, 4, 4, 0, 0, 0, src.data());
    CTADataSeries b = a;   // copy: counts copied, records shared
    EXPECT_EQ(b.GetRecords(), a.GetRecords());
    EXPECT_EQ(b.GetViewSlots(), 4);
    // Written through b and read through a, since a copy does not get a buffer of its own.
    static_cast<QVHistData*>(b.GetRecord(3))->close = 555;
    EXPECT_EQ(static_cast<const QVHistData*>(a.GetRecords())[3].close, 555);
    // Made smaller on purpose: the span end of 4 after the assignment shows that the counts come
    // over together with the buffer.
    CTADataSeries c(0, "", 0, 2, 2, 0, 0, 0, nullptr);
    c = a;   // assignment: the old buffer goes, a's is taken
    EXPECT_EQ(c.GetRecords(), a.GetRecords());
    EXPECT_EQ(c.GetSpanEnd(), 4);
    // Replacing the records gives a series a buffer of its own.
    b.SetRecords(src.data(), 4);
    // Only b moves to the new buffer. Series a keeps the old one with the 555 in it, and c goes on
    // sharing that.
    EXPECT_NE(b.GetRecords(), a.GetRecords());
    EXPECT_EQ(static_cast<const QVHistData*>(b.GetRecords())[3].close, 103);
    EXPECT_EQ(static_cast<const QVHistData*>(a.GetRecords())[3].close, 555);
    // The shared buffer outlives the series that made it.
    { CTADataSeries gone = c; }
    EXPECT_EQ(static_cast<const QVHistData*>(c.GetRecords())[0].tradeDate, 20260102);
}

TEST(DataSeries, MissingNewestDateExtendsNothing) {
    // Zero, the smallest int, a negative number and month 13 day 32 are all no dates. Slot 1 is
    // the newest bar, and the good date in slot 0 must not be used in its place.
    for (int bad : {0, static_cast<int>(0x80000000), -5, 20261332}) {
        std::vector<QVHistData> src(6);
        src[0].tradeDate = 20260105;
        src[1].tradeDate = bad;
        CTADataSeries s(0, "", 0, 6, 2, 0, 3, 0, src.data());
        const auto* b = static_cast<const QVHistData*>(s.GetRecords());
        for (int i = 2; i < 6; ++i) EXPECT_EQ(b[i].tradeDate, 0) << bad << " slot " << i;
    }
}

// Adding 24 hours to local time goes wrong on days of another length. In New York 1 November 2026
// lasts 25 hours, so midnight plus 24 hours is 23:00 on the same day and the date would repeat.
TEST(DataSeries, DatesStepByCalendarDayAcrossDaylightSavingChanges) {
    struct Case {
        const char* tz;
        int last;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"America/New_York", 20261031, {20261101, 20261102, 20261103}},   // clocks back on Nov 1
        {"America/New_York", 20260307, {20260308, 20260309, 20260310}},   // clocks forward on Mar 8
        {"Europe/London", 20261024, {20261025, 20261026, 20261027}},      // clocks back on Oct 25
        {"Australia/Lord_Howe", 20260404, {20260405, 20260406, 20260407}},   // half an hour back on Apr 5
    };
    for (const Case& c : cases) {
        // Must be in force before the series is built, because the constructor already writes the
        // following dates.
        ScopedTimeZone zone(c.tz);
        std::vector<QVHistData> src(4);
        src[0].tradeDate = c.last;
        CTADataSeries s(0, "", 0, 4, 1, 0, 3, 0, src.data());
        std::vector<int> got = SlotDates(s);
        // Slot 0 is skipped because only its tradeDate was set, so SlotDates gives -1 there. The
        // later slots must carry the same day in both fields.
        EXPECT_EQ(std::vector<int>(got.begin() + 1, got.end()), c.want) << c.tz << " " << c.last;
    }
}

TEST(DataSeries, SetWindowAndANewNewestBarDateTheSlotsAgain) {
    std::vector<QVHistData> src(8);
    src[0].tradeDate = src[0].date = 20260629;
    src[1].tradeDate = src[1].date = 20260630;
    CTADataSeries s(0, "", 0, 8, 2, 0, 1, 0, src.data());
    EXPECT_EQ(SlotDates(s), (std::vector<int>{20260629, 20260630, 20260701, 0, 0, 0, 0, 0}));
    // Widening the dated part from one slot to four dates the slots at once, without new records.
    s.SetWindow(8, 2, 0, 4, 0);
    EXPECT_EQ(SlotDates(s), (std::vector<int>{20260629, 20260630, 20260701, 20260702, 20260703, 20260704, 0, 0}));
    // A live bar of a new day replaces the newest one.
    auto* bars = static_cast<QVHistData*>(s.GetRecords());
    bars[1].tradeDate = bars[1].date = 20260702;
    // Writing through the record pointer bypasses the series, so the dates have to be extended by
    // hand. From 2 July on, the four slots become 3 to 6 July.
    s.ExtendDates();
    EXPECT_EQ(SlotDates(s), (std::vector<int>{20260629, 20260702, 20260703, 20260704, 20260705, 20260706, 0, 0}));
    // A narrower dated part leaves no dates of the wider one behind.
    s.SetWindow(8, 2, 0, 2, 0);
    EXPECT_EQ(SlotDates(s), (std::vector<int>{20260629, 20260702, 20260703, 20260704, 0, 0, 0, 0}));
    // A window with more loaded bars over the dated slots: they are no bars.
    s.SetWindow(8, 2, 0, 0, 3);
    // Slots 2 to 4 now count as loaded, but they hold nothing except dates written earlier. Those
    // must go, or they would pass for bars.
    EXPECT_EQ(SlotDates(s), (std::vector<int>{20260629, 20260702, 0, 0, 0, 0, 0, 0}));
}

// Three dated slots are asked for, yet records of type 2 get no dates: the blank slots stay 0
// although the newest record has a valid date.
TEST(DataSeries, IndicatorDataSeriesKeepTheirBlankSlots) {
    std::vector<TAData_1> src(6);
    src[1].date = 20260105;
    src[1].v[0] = 3.5;
    CTADataSeries s(16, "", 2, 6, 2, 0, 3, 0, src.data());
    const auto* r = static_cast<const TAData_1*>(s.GetRecords());
    for (int i = 2; i < 6; ++i) EXPECT_EQ(r[i].date, 0) << i;
}

// ---- on the simulated market ----------------------------------------------------------------------

class DataSeriesMarket : public ChartMarket {
protected:
    // A series of a data type with record type `kind`: `loaded` slots of
    // sentinel records dated 20000101, the rest blank.
    std::unique_ptr<CTADataSeries> Series(int type, int kind, int loaded, const char* text = "") {
        // An unknown record type has size 0. One byte per slot is still allocated, so the source
        // pointer is not null and the missing buffer comes from the type alone.
        const int size = CTADataSeries::RecordSize(kind);
        std::vector<unsigned char> src(static_cast<size_t>(8 * std::max(size, 1)), 0);
        // The sentinel takes 16 bytes at the head of each record, so smaller types get none. In
        // wider records the remaining values stay zero.
        for (int i = 0; i < loaded && size >= 16; ++i) {
            TAData_1 r{20000101, 0, {kSentinel}};
            std::memcpy(src.data() + static_cast<size_t>(i) * size, &r, sizeof r);
        }
        return std::make_unique<CTADataSeries>(type, text, kind, 8, loaded, 0, 2, 0, src.data());
    }
    // Reads only the first 16 bytes, which is enough for the date and first value of wider records
    // too. The slot must exist, as nothing here checks the index.
    static TAData_1 Slot(CTADataSeries& s, int i) {
        TAData_1 r;
        std::memcpy(&r, s.GetRecord(i), sizeof r);
        return r;
    }
    static constexpr double kSentinel = 777.0;
};

TEST_F(DataSeriesMarket, InstantValueRefreshOfTheNewestSlot) {
    Open(20240605, 10 * 3600);
    ASSERT_GT(key.GetTickCurrentIndex(1), 0);
    const int today = key.GetTradingDate();
    enum Want { Filled, Zeroed, Kept, Untouched };
    struct Case {
        const char* what;
        int type, kind, loaded;
        bool ok;
        Want want;
    };
    // A true result does not mean that something was written: a type without instant values or a
    // series without a loaded slot also succeeds. False is for a record that does not fit or a
    // missing buffer, and then the slot is not even partly overwritten.
    const Case cases[] = {
        {"average trade price", 16, 2, 3, true, Filled},
        {"bid/ask totals into a three-value slot", 14, 4, 3, true, Filled},
        {"a record larger than the slot is refused", 14, 2, 3, false, Untouched},
        {"two values into a one-value slot is refused", 15, 2, 3, false, Untouched},
        {"an option value of a stock: zero", 30, 2, 3, true, Zeroed},
        {"an implied volatility of a stock: zero", 29, 2, 3, true, Zeroed},
        {"gearing: the quote carries none, the slot stays", 35, 2, 3, true, Untouched},
        {"a type without instant values", 5, 2, 3, true, Untouched},
        {"no loaded slot", 16, 2, 0, true, Untouched},
        {"no buffer (unknown record type)", 16, 9, 3, false, Untouched},
    };
    for (const Case& c : cases) {
        auto s = Series(c.type, c.kind, c.loaded);
        EXPECT_EQ(s->RefreshInstantValue(&key, 8), c.ok) << c.what;
        // Without a buffer or a loaded slot there is no newest record to read, and the index would
        // become -1.
        if (!s->GetRecords() || c.loaded == 0) continue;
        const TAData_1 r = Slot(*s, c.loaded - 1);
        const TAData_1 before = Slot(*s, c.loaded - 2);
        EXPECT_EQ(before.v[0], kSentinel) << c.what;   // only the newest slot
        switch (c.want) {
        case Filled:
            EXPECT_EQ(r.date, today) << c.what;
            EXPECT_NE(r.v[0], kSentinel) << c.what;
            break;
        // The zero record replaces the whole slot, its date included, and does not merely clear
        // the value.
        case Zeroed:
            EXPECT_EQ(r.date, 0) << c.what;
            EXPECT_EQ(r.v[0], 0.0) << c.what;
            break;
        case Kept:
            EXPECT_EQ(r.date, today) << c.what;
            EXPECT_EQ(r.v[0], kSentinel) << c.what;
            break;
        case Untouched:
            EXPECT_EQ(r.date, 20000101) << c.what;
            EXPECT_EQ(r.v[0], kSentinel) << c.what;
            break;
        }
    }
    auto s = Series(16, 2, 3);
    EXPECT_FALSE(s->RefreshInstantValue(nullptr, 8));
    EXPECT_EQ(Slot(*s, 2).v[0], kSentinel);
}

TEST_F(DataSeriesMarket, StockValueAtDailyAndAdjustedDailyKeepsTheInstantValueAlone) {
    Open(20240605, 10 * 3600);
    TAData_1 instant{};
    ASSERT_TRUE(key.GetInstant_StockValue(&instant));
    for (int freq : {8, 11}) {
        // A new series for each frequency, so the second pass cannot succeed on what the first one
        // wrote.
        auto s = Series(59, 2, 3);
        EXPECT_TRUE(s->RefreshInstantValue(&key, freq)) << freq;
        EXPECT_EQ(Slot(*s, 2).date, instant.date) << freq;
        EXPECT_EQ(Slot(*s, 2).v[0], instant.v[0]) << freq;
    }
}

TEST_F(DataSeriesMarket, RefreshBeforeTheFirstTradeKeepsTheSlot) {
    // 8:40 in seconds, when no tick has come in yet. The refresh still reports success but must
    // not overwrite the loaded value.
    Open(20240605, 8 * 3600 + 40 * 60);
    ASSERT_EQ(key.GetTickCurrentIndex(1), 0);
    auto s = Series(16, 2, 3);
    EXPECT_TRUE(s->RefreshInstantValue(&key, 8));
    EXPECT_EQ(Slot(*s, 2).date, 20000101);
    EXPECT_EQ(Slot(*s, 2).v[0], kSentinel);
}

TEST_F(DataSeriesMarket, MinuteDataRequestsByDataType) {
    Open(20240605, 10 * 3600);
    // The result depends on the data type alone here, as record type, slots and symbol are the
    // same throughout. Without a symbol even type 16, accepted in this list, is turned down.
    for (int type : {11, 14, 15, 16, 17, 18, 19, 23}) EXPECT_TRUE(Series(type, 2, 3)->PrimeMinuteTickData(&key, 2)) << type;
    for (int type : {12, 13, 22, 59}) EXPECT_FALSE(Series(type, 2, 3)->PrimeMinuteTickData(&key, 2)) << type;
    EXPECT_FALSE(Series(16, 2, 3)->PrimeMinuteTickData(nullptr, 2));
}

TEST_F(DataSeriesMarket, BarCacheKeepsOnlyTheDatesOfTheBlankSlots) {
    Open(20240605, 10 * 3600);
    obj.SetFrequency(8);
    ASSERT_TRUE(obj.LoadHistory(nullptr, &key, 30, false, 1));
    // Twenty slots with 12 bars and 5 dated ones: bars fill slots 0 to 11, dates slots 12 to 16,
    // and 17 to 19 stay empty.
    ASSERT_TRUE(obj.UpdateData(&key, 20, 12, 0, 5, 0, 0, false));
    auto price = obj.GetPriceSeries();
    ASSERT_TRUE(price);
    ASSERT_EQ(price->GetDataEnd(), 12);
    const auto& cache = obj.GetCachedBars();
    ASSERT_EQ(cache.size(), 20u);
    const int newest = cache[11].tradeDate;
    ASSERT_GT(newest, 0);
    ASSERT_GT(cache[11].close, 0);
    for (int i = 12; i < 20; ++i) {
        const QVHistData& b = cache[static_cast<size_t>(i)];
        if (i < 17) {
            // Dates must rise strictly from the newest bar on, so slot 12 is compared with that
            // bar and each later slot with the one before it.
            EXPECT_GT(b.tradeDate, i == 12 ? newest : cache[static_cast<size_t>(i - 1)].tradeDate) << i;
            EXPECT_EQ(b.date, b.tradeDate) << i;
        } else {
            EXPECT_EQ(b.tradeDate, 0) << i;
        }
        // Dated or not, a slot after the newest bar carries no price or volume, so its date alone
        // must not make it count as a bar.
        EXPECT_EQ(b.close, 0) << i;
        EXPECT_EQ(b.open, 0) << i;
        EXPECT_EQ(b.volume, 0.0) << i;
    }
    EXPECT_EQ(cache[12].tradeDate, 20240606);
}

TEST_F(DataSeriesMarket, EngineRefreshesItsDataSeriesByFrequency) {
    Open(20240605, 10 * 3600);
    struct Case {
        const char* what;
        int freq;
        int indicator, kind;   // the indicator whose data the series holds, its record type
        bool ok;
    };
    const Case cases[] = {
        {"daily: instant value", 8, 21, 2, true},
        {"daily: a slot too small for the record", 8, 19, 2, false},
        {"weekly adjusted: instant value", 12, 21, 2, true},
        {"minute: minute data asked", 2, 21, 2, true},
        {"minute: a type without minute data", 2, 16, 2, false},
    };
    for (const Case& c : cases) {
        // Each case gets an engine of its own, since a data series added for one case would
        // otherwise be refreshed in the next. The frequency is set before the history is loaded.
        CTAObj engine;
        engine.SetFrequency(c.freq);
        ASSERT_TRUE(engine.LoadHistory(nullptr, &key, 20, false, 1)) << c.what;
        ASSERT_TRUE(engine.UpdateData(&key, 20, 10, 0, 2, 0, 0, false)) << c.what;
        // Checked before anything is added, so that a false result further down can come only from
        // the indicator's series.
        EXPECT_TRUE(engine.RefreshDataSeries(&key)) << c.what << ": bars alone";
        auto price = engine.GetPriceSeries();
        // Forty bytes a record is more than enough for these cases, whose record type 2 takes 16.
        std::vector<char> blank(static_cast<size_t>(price->GetRecordCount() * 40), 0);
        // The layout is taken over from the price series, so that slot i means the same bar in
        // both.
        engine.AddSeries(&key, c.indicator, "", blank.data(), price->GetRecordCount(), c.kind, price->GetSlots(),
                         price->GetShown(), price->GetLead(), price->GetFuture(), price->GetAfter());
        EXPECT_EQ(engine.RefreshDataSeries(&key), c.ok) << c.what;
    }
}

} // namespace
