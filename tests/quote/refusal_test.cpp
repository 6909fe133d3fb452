// Calls that must refuse what they are given, and say why; history that must
// come whole or not at all.
#include "quote_fixture.h"

#include <functional>
#include <memory>

using namespace quotetest;

namespace {

class QuoteRefusal : public QuoteFixture {};

struct EmptySymbolCase {
    const char* call;
    std::function<bool()> run;     // true when the call succeeded
};

TEST_F(QuoteRefusal, EmptySymbolIsAClearErrorInEveryCall) {
    void* recs = nullptr;
    int n = 0;
    char buffer[32];
    const std::vector<EmptySymbolCase> cases = {
        {"VDGetSymbolInfos", [&] { return VDGetSymbolInfos("", &recs, &n) != FALSE; }},
        {"VDGetBaseAttrs", [&] { return VDGetBaseAttrs("", &recs, &n, 0) != FALSE; }},
        {"VDGetExtendAttr", [&] { return VDGetExtendAttr("", EXTATTR_OPTION, &recs, &n) != FALSE; }},
        {"VDGetSymbolRelation", [&] { return VDGetSymbolRelation("", 1, &recs, &n) != FALSE; }},
        {"VDGetSymbolBenchmark", [&] { return VDGetSymbolBenchmark("", &recs, &n) != FALSE; }},
        {"VDGetTarvelID", [&] { return VDGetTarvelID(0, "", buffer) != FALSE; }},
        {"VDAddQuote", [&] { return VDAddQuote("", 0, 0) != 0; }},
        {"VDGetStockNewsSymbol", [&] { return VDGetStockNewsSymbol("", "", 5) != 0; }},
        {"VDGetSymbolInfos null", [&] { return VDGetSymbolInfos(nullptr, &recs, &n) != FALSE; }},
        {"VDGetSymbolRelation null", [&] { return VDGetSymbolRelation(nullptr, 1, &recs, &n) != FALSE; }},
    };
    for (const EmptySymbolCase& c : cases) {
        VDGetSymbolInfos("2330.TW", &recs, &n);   // a success in between leaves no stale error behind
        VDFree(recs);
        EXPECT_FALSE(c.run()) << c.call;
        EXPECT_STREQ(VDLastError(), "no symbol given") << c.call;
    }
    CStockKey key("");
    EXPECT_FALSE(key.IsBound());
    EXPECT_FALSE(key.GetLastError().IsEmpty());
}

TEST_F(QuoteRefusal, FailingCallsSayWhy) {
    void* recs = nullptr;
    int n = 0;
    EXPECT_FALSE(VDGetSymbolInfos("2330.TW", nullptr, &n));
    EXPECT_STREQ(VDLastError(), "no place for the records");
    EXPECT_FALSE(VDGetSymbolInfos("NOSUCH.TW", &recs, &n));
    EXPECT_STREQ(VDLastError(), "unknown symbol \"NOSUCH.TW\"");
    EXPECT_FALSE(VDGetQuote(nullptr, 0, 1, ""));
    EXPECT_STREQ(VDLastError(), "no quote block");
}

TEST_F(QuoteRefusal, NotifyHandleNeverIssuedIsRefused) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    Run(30);
    ASSERT_FALSE(notes.empty());
    LPARAM issued = notes.back().handle;
    void* rec = nullptr;
    int code = -1;
    EXPECT_TRUE(VDGetNotify(issued, &rec, &code, notes.back().kind));
    EXPECT_NE(rec, nullptr);
    for (LPARAM never : {issued + 1, issued + 5000, static_cast<LPARAM>(0), static_cast<LPARAM>(-1)}) {
        rec = reinterpret_cast<void*>(1);
        EXPECT_FALSE(VDGetNotify(never, &rec, &code, 3)) << never;
    }
    EXPECT_STREQ(VDLastError(), "a notification handle never issued");
}

struct DateCase {
    int freq;
    int date;
    const char* why;
};

TEST_F(QuoteRefusal, DatesThatCannotBeServed) {
    CStockKey key("2330.TW");
    const DateCase cases[] = {
        {FREQ_TICK, 20240230, "no such day"},     {FREQ_DAY, 20240230, "no such day"},
        {FREQ_MIN1, 20241301, "no such month"},   {FREQ_TICK, 20040105, "before the first day of history"},
        {FREQ_TICK, 20240606, "a day to come"},
    };
    for (const DateCase& c : cases) {
        QVHistData* raw = reinterpret_cast<QVHistData*>(1);
        EXPECT_EQ(key.GetNewHistData(c.freq, c.date, 0, 100, 0, &raw), 0) << c.date << ": " << c.why;
        EXPECT_EQ(raw, nullptr);
    }
    EXPECT_FALSE(key.AddHistDailyDataRequest(FREQ_DAY, 20240230));
    EXPECT_FALSE(key.AddHistDailyDataRequest(FREQ_DAY, 20040105));
    EXPECT_TRUE(key.AddHistDailyDataRequest(FREQ_DAY, 20240604));
}

TEST_F(QuoteRefusal, MinuteHistoryUpToATimeOfTheRunningDayKeepsThePreviousDayWhole) {
    CStockKey key("2330.TW");
    auto countDay = [&](int endDate, int endTime, int day) {
        QVHistData* raw = nullptr;
        int n = key.GetNewHistData(FREQ_MIN1, endDate, endTime, 2000, 0, &raw);
        std::unique_ptr<QVHistData[]> bars(raw);
        int k = 0;
        for (int i = 0; i < n; ++i) k += bars[i].tradeDate == day;
        return k;
    };
    int whole = countDay(20240604, 0, 20240604);
    ASSERT_GT(whole, 200);
    EXPECT_EQ(countDay(kDate, 100000, 20240604), whole) << "asked up to 10:00 of the running day";
    EXPECT_EQ(countDay(kDate, 133000, 20240604), whole);
    int cut = countDay(20240604, 100000, 20240604);
    EXPECT_LT(cut, whole) << "a closed day is cut at the time asked";
    EXPECT_GT(cut, 0);
}

TEST_F(QuoteRefusal, MinuteDataOfAnotherTickKind) {
    CTAStockKey key("2330.TW");
    QVMinTick* trades = nullptr;
    int n = key.GetNewMinTickData(TICK_TRADE, FREQ_MIN1, &trades);
    ASSERT_GT(n, 30);
    // the opening auction's trial matches, all before the open
    QVMinTick* trial = nullptr;
    int t = key.GetNewMinTickData(TICK_TRIAL, FREQ_MIN1, &trial);
    ASSERT_GT(key.GetTickCurrentIndex(TICK_TRIAL), 0);
    ASSERT_GT(t, 0);
    EXPECT_NE(t, n);
    for (int i = 0; i < t; ++i) EXPECT_LT(trial[i].secs, 9 * 3600) << i;
    QVMinTick* none = reinterpret_cast<QVMinTick*>(1);
    EXPECT_EQ(key.GetNewMinTickData(TICK_NOTES, FREQ_MIN1, &none), 0) << "no trade annotations at 10:00";
    EXPECT_EQ(none, nullptr);
}

} // namespace

namespace {

TEST_F(QuoteRefusal, ClearedMinuteCacheIsComputedAgain) {
    CTAStockKey ta("2330.TW");
    CStockKey& key = ta;
    size_t before = ta.GetMinTickData(FREQ_MIN1).size();
    ASSERT_GT(before, 30u);
    Run(600);
    EXPECT_EQ(ta.GetMinTickData(FREQ_MIN1).size(), before) << "kept until cleared";
    key.ClearMinTickCache();
    EXPECT_EQ(ta.GetMinTickData(FREQ_MIN1).size(), before + 10) << "ten more minutes of trading";
}

} // namespace
