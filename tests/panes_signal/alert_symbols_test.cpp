// Alert symbols of the simulated market: their signals follow the Taiwan
// stocks' trades and arrive as ticks of kinds 24 and 25 as the clock runs.
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kSeed = 20240605;
constexpr int kDate = 20240605;   // a Wednesday

// Runs a quote session on the simulated exchange with a hand-driven clock, so time moves only when
// a test calls Run. Notifications pile up in notes as kind and handle, and a test resolves the
// handles afterwards with VDGetNotify.
class AlertSymbols : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SetQuoteExchange(kSeed, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&AlertSymbols::Collect, this);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        // Notifications from connecting are pumped out and dropped, so the test starts with empty
        // notes.
        VDPump();
        notes.clear();
    }
    void TearDown() override {
        // The session ends before its clock and callback are taken away; both point into this
        // fixture, which is destroyed after TearDown.
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
    }
    static void Collect(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
        auto* self = static_cast<AlertSymbols*>(ctx);
        if (msg == WM_QUOTE_NOTIFY) self->notes.emplace_back(static_cast<int>(kind), handle);
    }
    void Run(int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};   // 10:00 in Taipei
    std::vector<std::pair<int, LPARAM>> notes;
};

struct Rule {
    const char* id;
    int kind;
};

// Each signal of the new-high alert is a trade of its stock above every
// earlier trade of the day, at or after 09:05, and no later than the clock.
TEST_F(AlertSymbols, NewHighSignalsAreTradesAboveTheDaysHigh) {
    CStockKey alert("AL000001.TW");
    ASSERT_TRUE(alert.IsBound());
    ASSERT_TRUE(alert.UpdateTick(24));
    alert.UpdateQuote();
    const int rows = alert.GetTickCurrentIndex(24);
    ASSERT_GT(rows, 0);
    EXPECT_EQ(alert.GetTickCurrentIndex(25), 0);
    EXPECT_EQ(alert.GetField(FID_TRADE_DATE) != QV_MISSING, true);
    int checked = 0;
    // Checks at most five rows spread over the list: 23 rows give a step of 4 and the rows 0, 4,
    // 8, 12 and 16. Below five rows the division gives 0, and max makes the step 1 so that row 0
    // is not checked repeatedly.
    for (int i = 0; i < rows && checked < 5; i += std::max(1, rows / 5), ++checked) {
        const int t = alert.GetTickField(24, i, FID_TIME);
        const int price = alert.GetTickField(24, i, FID_PRICE);
        CString target;
        alert.GetTickFieldString(24, i, FID_SIGNAL_TARGET, target);
        ASSERT_FALSE(target.IsEmpty());
        // Times are seconds since midnight: 09:05 is 32700 and 10:00 is 36000.
        EXPECT_GE(t, 9 * 3600 + 5 * 60);
        EXPECT_LE(t, 10 * 3600);
        // the stock's own trades before it stay below its price
        CStockKey stock(target.GetString());
        ASSERT_TRUE(stock.IsBound()) << target.GetString();
        stock.UpdateTick(TICK_TRADE);
        bool found = false;
        int highBefore = INT32_MIN;
        for (int k = 0; k < stock.GetTickCurrentIndex(TICK_TRADE) && !found; ++k) {
            const int kt = stock.GetTickField(TICK_TRADE, k, FID_TIME);
            const int kp = stock.GetTickField(TICK_TRADE, k, FID_PRICE);
            // The comparison comes before highBefore is raised, otherwise no trade could exceed
            // it. With prices 100, 102, 102 the first 102 is a new high and the second is not.
            if (kt == t && kp == price && kp > highBefore) found = true;
            highBefore = std::max(highBefore, kp);
        }
        EXPECT_TRUE(found) << target.GetString() << " at " << t;
        EXPECT_EQ(alert.GetTickField(24, i, FID_REF), stock.GetField(FID_REF));
    }
}

// The clock brings further signals as a tick notification naming the kinds;
// the rows never run ahead of the clock.
TEST_F(AlertSymbols, SignalsArriveAsTheClockRuns) {
    const Rule rules[] = {{"AL000134.TW", 24}, {"AL000135.TW", 24}, {"AL000002.TW", 25}};
    for (const Rule& r : rules) {
        SCOPED_TRACE(r.id);
        CStockKey alert(r.id);
        ASSERT_TRUE(alert.IsBound());
        alert.UpdateTick(r.kind);
        const int before = alert.GetTickCurrentIndex(r.kind);
        // Notes from the previous rule's run are dropped, so a match below comes from this run.
        notes.clear();
        Run(900);
        bool named = false;
        for (const auto& [kind, handle] : notes) {
            void* rec = nullptr;
            int code = 0;
            if ((kind != VDS_TICK && kind != VDS_QUOTE_TICK) || !VDGetNotify(handle, &rec, &code, kind) || !rec)
                continue;
            const auto* s = static_cast<const VDSSymbolRecord*>(rec);
            if (std::string(s->symbol) != r.id) continue;
            for (int k = 0; k < s->count; ++k) named = named || s->kinds[k] == r.kind;
        }
        EXPECT_TRUE(named);
        alert.UpdateTick(r.kind);
        const int after = alert.GetTickCurrentIndex(r.kind);
        EXPECT_GT(after, before);
        // The rules share one clock, which gains 900 seconds for each, so the limit grows with the
        // index: 36900, 37800, then 38700. The index comes from the address of r, which therefore
        // has to stay a reference into rules.
        EXPECT_LE(alert.GetTickField(r.kind, after - 1, FID_TIME), 10 * 3600 + 900 * (&r - rules + 1));
        CString name;
        alert.GetFieldString(FID_NAME, name);
        EXPECT_FALSE(name.IsEmpty());
    }
}

TEST(AlertSymbolList, UnknownIdsAreNotAlerts) {
    sim::Exchange ex(kSeed, kDate);
    // The lookup accepts lower case and returns an index, or -1 for an unknown id. AlertEvents
    // takes that -1 and gives an empty list.
    EXPECT_EQ(ex.FindAlert("al000001.tw"), 0);
    EXPECT_EQ(ex.FindAlert("AL999999.TW"), -1);
    EXPECT_TRUE(ex.AlertEvents(-1, kDate).empty());
    EXPECT_TRUE(ex.AlertEvents(0, 20240608).empty());   // a Saturday
    // Alerts are looked up apart from stocks: Find does not know an id that FindAlert does.
    EXPECT_EQ(ex.Find("AL000001.TW"), -1);
}

} // namespace
