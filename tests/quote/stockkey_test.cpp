// Keys, pools and notifications of the quote data library on the quote service.
#include "quote_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using quotetest::kDate;
using quotetest::QuoteFixture;

namespace {

// Exercises stock keys and key pools through the simulated quote service, with the clock and the
// notes list of the fixture as shared state. A typical test subscribes symbols, moves time with
// Run or clock.Set, resolves a note to a record and a code with VDGetNotify, and hands that record
// to a pool or key. Tests clear notes before a phase whose notifications must be judged alone.
// Values are checked against the simulator, against other reads of the same key, or against fixed
// expectations.
class QuoteLayer : public QuoteFixture {};

TEST_F(QuoteLayer, PoolSubscribesAListAndReceivesItsNotifications) {
    CStockkeyPoolMgr pool;
    ASSERT_TRUE(pool.Init("list"));
    // The list has a blank after its first comma and an id the service does not know. Neither
    // spoils the call: the handle is nonzero and the three known symbols become keys.
    int handle = pool.AddQuoteListWithData("2330.TW, 2317.TW,TSE.TW,9999.TW", true, false, true);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(pool.GetPoolCount(), 3) << "the unknown id is left out";
    ASSERT_NE(pool.GetPoolStockKey("2330.tw"), nullptr) << "pool ids compare without regard to case";

    Run(30);
    std::set<std::string> seen;
    int concerned = 0;
    for (const auto& n : notes) {
        void* rec = nullptr;
        int code = -1;
        ASSERT_TRUE(VDGetNotify(n.handle, &rec, &code, n.kind));
        ASSERT_EQ(code, n.kind);
        // Only codes from VDS_QUOTE to VDS_TICK are looked at. Their records name one symbol,
        // which SymbolOf reads, so other kinds must be skipped before the record is read that way.
        if (code < VDS_QUOTE || code > VDS_TICK) continue;
        std::string id = SymbolOf(rec);
        seen.insert(id);
        CStockKey* key = pool.DoVDSDataNotify(code, reinterpret_cast<LPARAM>(rec));
        ASSERT_NE(key, nullptr) << id;
        // A record of ticks alone need not leave the quote marked as changed, so VDS_TICK is
        // exempt from the check.
        EXPECT_TRUE(key->IsQuoteUpdated() || code == VDS_TICK);
        ++concerned;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"2330.TW", "2317.TW", "TSE.TW"})) << "only subscribed symbols notify";
    EXPECT_GE(concerned, 3);

    // a list replaced by another: the dropped symbol stops notifying
    ASSERT_TRUE(pool.UpdateQuoteListWithData(handle, "2330.TW", true, false));
    EXPECT_EQ(pool.GetPoolCount(), 1);
    // Notes from before the update may still name the dropped symbols, so they have to go before
    // the list's new contents are judged.
    notes.clear();
    Run(30);
    int kept = 0;
    for (const auto& n : notes) {
        void* rec = nullptr;
        int code = 0;
        ASSERT_TRUE(VDGetNotify(n.handle, &rec, &code, n.kind));
        if (code >= VDS_QUOTE && code <= VDS_TICK) {
            EXPECT_EQ(SymbolOf(rec), "2330.TW");
            ++kept;
        }
    }
    EXPECT_GT(kept, 0) << "the kept symbol goes on notifying";
    EXPECT_TRUE(pool.RemoveQuoteListWithData(handle));
    EXPECT_EQ(pool.GetPoolCount(), 0);
    // The first removal used up the handle, and a second one reports failure instead of touching
    // the pool.
    EXPECT_FALSE(pool.RemoveQuoteListWithData(handle));
}

// Every notification goes to every pool: each pool answers with its own key
// of the notified symbol, and with none for a symbol it does not hold, also
// after its keys change (a pool of many keys, one of a single key that is
// removed and added again).
TEST_F(QuoteLayer, EveryPoolAnswersANotificationWithItsOwnKeyOnly) {
    void* recs = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetGroupSymbol("TSE", "", &recs, &count, 1));
    std::vector<std::string> ids;
    // Up to 40 ids are copied into strings here because the records are released right after the
    // loop.
    for (int i = 0; i < count && ids.size() < 40; ++i) ids.emplace_back(static_cast<const SymbolInfo*>(recs)[i].id);
    VDFree(recs);
    ASSERT_GE(ids.size(), 20u);
    std::string list;
    // This leaves a comma after the last id. The count check below also shows that the empty last
    // entry adds no key.
    for (const std::string& id : ids) list += id + ",";
    CStockkeyPoolMgr many;
    ASSERT_NE(many.AddQuoteListWithData(list.c_str()), 0);
    ASSERT_EQ(many.GetPoolCount(), static_cast<int>(ids.size()));
    // The loop variable is a copy, so the changed case stays out of ids, which is used again below
    // with its exact spelling.
    for (std::string id : ids) {   // the ids in another case find the same keys
        // Every second character from index 0 is lowered, so "2330.TW" becomes "2330.Tw". The cast
        // to unsigned char is needed because tolower is undefined for negative char values.
        for (size_t i = 0; i < id.size(); i += 2) id[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(id[i])));
        EXPECT_NE(many.GetPoolStockKey(id.c_str()), nullptr) << id;
    }
    CStockkeyPoolMgr single;
    ASSERT_TRUE(single.AddPoolStockKey(ids[3].c_str()));

    // Runs the service for a while and offers each quote notification to both pools. The expected
    // key is looked up by id first and compared by pointer, so an equal key of the other pool
    // would not pass. The flag tells whether the single pool holds ids[3] at that moment.
    auto relay = [&](bool singleHolds) {
        notes.clear();
        Run(20);
        int toMany = 0, toSingle = 0;
        for (const auto& n : notes) {
            void* rec = nullptr;
            int code = 0;
            ASSERT_TRUE(VDGetNotify(n.handle, &rec, &code, n.kind));
            if (code != VDS_QUOTE && code != VDS_QUOTE_TICK) continue;
            const std::string id = SymbolOf(rec);
            const LPARAM data = reinterpret_cast<LPARAM>(rec);
            CStockKey* own = many.GetPoolStockKey(id.c_str());
            EXPECT_EQ(many.DoVDSDataNotify(code, data), own) << id;
            // The comparison adds 1 or 0, counting the records that reached a key. Without the
            // counts a run with no notifications would pass unnoticed.
            toMany += own != nullptr;
            CStockKey* key = single.DoVDSDataNotify(code, data);
            if (singleHolds && id == ids[3]) {
                EXPECT_EQ(key, single.GetPoolStockKey(id.c_str()));
                toSingle += key != nullptr;
            } else {
                EXPECT_EQ(key, nullptr) << id;
            }
        }
        EXPECT_GT(toMany, 0);
        if (singleHolds) EXPECT_GT(toSingle, 0);
    };
    relay(true);
    // Removing and adding the key again checks that the routing follows the pool's present
    // contents: with the key gone, the single pool must answer null even for ids[3].
    ASSERT_TRUE(single.DelPoolStockKey(ids[3].c_str()));
    relay(false);
    ASSERT_TRUE(single.AddPoolStockKey(ids[3].c_str()));
    relay(true);
}

// A record of a key's own id goes to it at once; one whose id differs only
// in case goes to it too, as the key itself answers it; an id it does not
// hold goes nowhere.
TEST_F(QuoteLayer, APoolGivesARecordToItsKeyWhateverTheCase) {
    CStockkeyPoolMgr pool;
    ASSERT_TRUE(pool.AddPoolStockKey("2330.TW"));
    CStockKey* key = pool.GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    struct Case {
        const char* id;
        // The last three ids guard the comparison itself: "2330.TWX" extends the key's id and
        // "2330.T" is a prefix of it, so a match on only the shared characters would wrongly take
        // them.
        bool taken;
    } cases[] = {{"2330.TW", true}, {"2330.tw", true}, {"2330.TWX", false}, {"2330.T", false}, {"2317.TW", false}};
    for (const Case& c : cases) {
        char rec[64] = {};
        // At most 19 characters go into a zeroed buffer, so the id stays terminated. Nothing but
        // the id is filled in, which is all this routing check needs.
        std::strncpy(rec, c.id, 19);
        EXPECT_EQ(pool.DoVDSDataNotify(VDS_QUOTE, reinterpret_cast<LPARAM>(rec)), c.taken ? key : nullptr) << c.id;
    }
}

// A relay that keeps what a bound pool tells it.
struct IdsRelay final : CStockkeyPoolRelay {
    // A multiset keeps repeats, so an id told twice without a removal between shows up as a
    // difference from the pool's own list.
    std::multiset<std::string> ids;
    int ended = 0;
    void OnPoolIdAdded(CStockkeyPoolMgr*, std::string_view id) override { ids.emplace(id); }
    void OnPoolIdRemoved(CStockkeyPoolMgr*, std::string_view id) override {
        // The assertion leaves the function when the id was never told as added, since erasing the
        // end iterator is undefined. Erasing through the iterator drops one copy, where erasing by
        // value would drop all equal ones.
        auto it = ids.find(std::string(id));
        ASSERT_NE(it, ids.end()) << id;
        ids.erase(it);
    }
    void OnPoolEnded(CStockkeyPoolMgr*) override { ++ended; }
};

// Follows one pool through each way its contents change and compares the relay's ids with the
// pool's after the steps. A change that the pool makes without telling the relay, or tells twice,
// makes the two differ.
TEST_F(QuoteLayer, ABoundPoolTellsItsRelayEveryIdItTakesInAndLetsGo) {
    auto pool = std::make_unique<CStockkeyPoolMgr>();
    ASSERT_TRUE(pool->AddPoolStockKey("2330.TW"));
    IdsRelay relay;
    pool->BindRelay(&relay);
    EXPECT_EQ(pool->GetRelay(), &relay);
    // Reads the pool afresh at each call, as a multiset so that the order of the ids does not
    // matter.
    auto held = [&] {
        std::vector<std::string> ids = pool->GetPoolIds();
        return std::multiset<std::string>(ids.begin(), ids.end());
    };
    EXPECT_EQ(relay.ids, held()) << "binding tells what is held";
    // "2330.tw" is the key already held in another case, so the list brings two new ids and the
    // total is three, not four.
    const int list = pool->AddQuoteListWithData("2317.TW,2330.tw,1101.TW");
    EXPECT_EQ(relay.ids, held());
    EXPECT_EQ(relay.ids.size(), 3u);
    // The list now drops 2317.TW, keeps 1101.TW and gains TSE.TW, while 2330.TW stays because it
    // was also added on its own.
    ASSERT_TRUE(pool->UpdateQuoteListWithData(list, "1101.TW,TSE.TW"));
    EXPECT_EQ(relay.ids, held());
    EXPECT_TRUE(pool->AddPoolStockKey("2330.TW", true));   // replaced
    // TSE.TW is already held through the list while 2317.TW is not, so the two calls cover
    // adopting a key for a held id and for a new one.
    EXPECT_NE(pool->AdoptPoolStockKey(std::make_unique<CStockKey>("TSE.TW")), nullptr);
    EXPECT_NE(pool->AdoptPoolStockKey(std::make_unique<CStockKey>("2317.TW")), nullptr);
    EXPECT_EQ(relay.ids, held());
    EXPECT_TRUE(pool->DelPoolStockKey("2317.tw"));
    EXPECT_TRUE(pool->DelPoolStockKey(pool->GetPoolStockKey("TSE.TW")));
    // With 2317.TW and TSE.TW deleted one by one, removing the list takes away 1101.TW. What
    // remains is 2330.TW, whose own addition does not depend on the list.
    EXPECT_TRUE(pool->RemoveQuoteListWithData(list));
    EXPECT_EQ(relay.ids, held());
    EXPECT_EQ(relay.ids, (std::multiset<std::string>{"2330.TW"}));
    pool->ClearPoolStockKey();
    EXPECT_TRUE(relay.ids.empty());
    pool->AddPoolStockKey("2330.TW");
    // Locals are destroyed in reverse order, so the relay, declared after the pool, would go
    // first. Ending the pool here lets it report to a relay that still exists. The id is not told
    // as removed, which is why one id stays in the relay.
    pool.reset();
    EXPECT_EQ(relay.ended, 1) << "an ending pool says so once, with its ids";
    EXPECT_EQ(relay.ids.size(), 1u);

    // an unbound pool tells nothing
    CStockkeyPoolMgr other;
    other.BindRelay(&relay);
    other.BindRelay(nullptr);
    other.AddPoolStockKey("2317.TW");
    EXPECT_EQ(relay.ids.size(), 1u);
}

TEST_F(QuoteLayer, FieldReadsAndTheirTexts) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound()) << key.GetLastError().GetString();
    ASSERT_TRUE(key.IsQuoteValid());
    EXPECT_EQ(key.GetDecimalPt(), 2);
    EXPECT_EQ(key.GetSymbolType(), 1);
    EXPECT_EQ(key.GetExchID(), 1);

    CString text;
    int price = key.GetFieldString(FID_PRICE, text);
    ASSERT_NE(price, QV_MISSING);
    CString expect;
    // Prices are whole numbers with two implied decimals, so 58005 must read "580.05". The width
    // in %02d keeps the zero of the fraction.
    expect.Format("%d.%02d", price / 100, price % 100);
    EXPECT_EQ(text, expect);
    EXPECT_EQ(key.GetField(FID_PRICE), price);

    int ref = key.GetField(FID_REF);
    int change = key.GetFieldString(FID_CHANGE, text, QVFMT_SIGNED);
    EXPECT_EQ(change, price - ref);
    if (change > 0) {
        EXPECT_EQ(text.GetAt(0), '+');
    }
    int ratio = key.GetFieldString(FID_CHANGE_RATIO, text);
    // The ratio is in hundredths of a percent, cut by integer division. A price of 58500 on a
    // reference of 58000 gives 500 * 10000 / 58000 = 86, that is 0.86 percent.
    EXPECT_EQ(ratio, (price - ref) * 10000 / ref);
    CString ratioText;
    EXPECT_EQ(key.GetPriceChangeRatioString(price, ref, ratioText, QVFMT_PERCENT), ratio);
    EXPECT_EQ(ratioText.Right(1), "%");

    int t = key.GetFieldString(FID_TIME, text);
    ASSERT_NE(t, QV_MISSING);
    // The text has the form hh:mm:ss, while the number is in seconds since midnight, so the bound
    // below is 36000, or 10:00.
    EXPECT_EQ(text.GetLength(), 8);
    EXPECT_EQ(text.GetAt(2), ':');
    EXPECT_LE(t, 10 * 3600);

    key.GetFieldString(FID_NAME, text);
    EXPECT_EQ(text, CString(key.GetName()));
    key.GetFieldString(FID_SIDE, text);
    EXPECT_TRUE(text == "1" || text == "2");

    // the missing value: as a number and as "--"
    EXPECT_EQ(key.GetField(FID_IMPLIED_BID), QV_MISSING) << "stocks have no implied orders";
    // The preset text proves that the call writes "--" itself; an untouched string would fail the
    // comparison.
    text = "preset";
    EXPECT_EQ(key.GetFieldString(FID_IMPLIED_BID, text), QV_MISSING);
    EXPECT_EQ(text, "--");
    EXPECT_EQ(key.GetField(5000), QV_MISSING) << "an id beyond the table";
    EXPECT_EQ(key.GetFieldString(-1, text), QV_MISSING);
    EXPECT_EQ(text, "--");

    // limits and the price ladder
    int up = key.GetField(FID_LIMIT_UP), down = key.GetField(FID_LIMIT_DOWN);
    int expUp, expDown;
    // The expected limits come from the simulator's own rule applied to the reference price, so
    // the key's fields are not checked against themselves.
    sim::DailyLimits(sim::TickRule::TwStock, ref, &expUp, &expDown);
    EXPECT_EQ(up, expUp);
    EXPECT_EQ(down, expDown);
    EXPECT_TRUE(key.CheckUpperPrice(up));
    // The limit price itself is allowed, and the next step of the ladder above it is not. The two
    // variants below differ only in what they answer when asked to go beyond the limit.
    EXPECT_FALSE(key.CheckUpperPrice(key.FindUpperPrice(up)));
    EXPECT_EQ(key.FindUpperPrice1(up), up) << "variant 1 stops at the limit";
    EXPECT_EQ(key.FindUpperPrice2(up), QV_MISSING) << "variant 2 has nothing beyond it";
    int decimals = 0;
    EXPECT_GT(key.FindSpread(price, &decimals), 0);
    EXPECT_EQ(decimals, 2);

    // five levels, best bid below best ask
    EXPECT_NE(key.GetField(FID_BID1), QV_MISSING);
    EXPECT_LT(key.GetField(FID_BID1), key.GetField(FID_ASK1));
    EXPECT_GT(key.GetField(FID_BID1), key.GetField(FID_BID1 + 1));
    EXPECT_EQ(key.GetTradeTime(0), 9001330);
    EXPECT_EQ(key.GetTradeTime(1), -1);
}

TEST_F(QuoteLayer, FieldsBeforeTheOpenAreMissing) {
    clock.Set(sim::ExchangeMs(20240610, 8 * 3600 + 5 * 60));   // Monday 08:05, before the pre-open
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    EXPECT_EQ(key.GetTradingDate(), 20240610);
    EXPECT_EQ(key.GetField(FID_STATUS), QVSTATUS_NOT_OPEN);
    EXPECT_EQ(key.GetField(FID_PRICE), QV_MISSING);
    CString text;
    key.GetFieldString(FID_OPEN, text);
    EXPECT_EQ(text, "--");
    // The reference price is known before trading starts, unlike the last price and the open, so
    // it must not be missing here.
    EXPECT_NE(key.GetField(FID_REF), QV_MISSING);
    EXPECT_EQ(key.GetTickCurrentIndex(TICK_TRADE), 0);
}

TEST_F(QuoteLayer, TickArraysGrowAndIsTickUpdatedTellsWhatChanged) {
    CStockkeyPoolMgr pool;
    ASSERT_TRUE(pool.AddPoolStockKey("2330.TW"));
    CStockKey* key = pool.GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    // The update calls take the present state as the baseline. From here the key must report no
    // change until the service runs on, so they have to come before the two checks below.
    ASSERT_TRUE(key->UpdateTick(TICK_TRADE));
    ASSERT_TRUE(key->UpdateTick(TICK_MINUTE_BARS));
    ASSERT_TRUE(key->UpdateQuote());
    EXPECT_FALSE(key->IsTickUpdated(TICK_TRADE));
    EXPECT_FALSE(key->IsQuoteUpdated());
    int before = key->GetTickCurrentIndex(TICK_TRADE);
    ASSERT_GT(before, 0);

    Run(120);
    ASSERT_TRUE(key->IsTickUpdated(TICK_TRADE));
    EXPECT_TRUE(key->IsQuoteUpdated());
    EXPECT_TRUE(key->IsFieldUpdated(FID_TIME));
    EXPECT_FALSE(key->IsFieldUpdated(FID_LIMIT_UP)) << "the limits do not move during the day";
    int after = key->GetTickCurrentIndex(TICK_TRADE);
    EXPECT_GT(after, before);
    // The current index follows the service as time passes, but the taken count stays where the
    // last UpdateTick left it. The gap between the two is what makes the array count as updated.
    EXPECT_EQ(key->GetTakenTickCount(TICK_TRADE), before);

    // the notification names the kinds and their new row counts
    bool found = false;
    for (const auto& n : notes) {
        void* rec = nullptr;
        int code = 0;
        VDGetNotify(n.handle, &rec, &code, n.kind);
        if ((code != VDS_TICK && code != VDS_QUOTE_TICK) || SymbolOf(rec) != "2330.TW") continue;
        const auto* r = static_cast<const VDSSymbolRecord*>(rec);
        // The arrays kinds and rows run in parallel, and only the first count entries are in use.
        // A record's row count is that of its own moment, so it may be below the final index but
        // never above it.
        for (int i = 0; i < r->count; ++i)
            if (r->kinds[i] == TICK_TRADE) {
                found = true;
                EXPECT_LE(r->rows[i], after);
            }
    }
    EXPECT_TRUE(found);

    // rows in time order, the last row is the quote's last trade
    int prevTime = -1;
    for (int i = 0; i < after; ++i) {
        int t = key->GetTickField(TICK_TRADE, i, FID_TIME);
        ASSERT_GE(t, prevTime);
        prevTime = t;
    }
    EXPECT_EQ(key->GetTickField(TICK_TRADE, after - 1, FID_PRICE), key->GetField(FID_PRICE));
    EXPECT_EQ(key->GetTickField(TICK_TRADE, after - 1, FID_TOTAL_VOLUME), key->GetField(FID_TOTAL_VOLUME));
    EXPECT_EQ(key->GetTickField(TICK_TRADE, after, FID_PRICE), QV_MISSING) << "past the last row";
    EXPECT_EQ(key->GetTickField(TICK_TRADE, 0, FID_STRIKE), QV_MISSING) << "not a field of the kind";

    key->UpdateTick(TICK_TRADE);
    key->UpdateQuote();
    EXPECT_FALSE(key->IsTickUpdated(TICK_TRADE));
    EXPECT_FALSE(key->IsQuoteUpdated());
}

// Rebuilds open, high, low, close and volume from the trade rows and holds the quote fields, the
// minute bars and the daily bar against them. The clock is past the close, so the rows no longer
// grow between these reads.
TEST_F(QuoteLayer, MinuteBarsAndDailyHistoryAgreeWithTheTicks) {
    clock.Set(sim::ExchangeMs(kDate, 14 * 3600));   // after the close
    CTAStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    int n = key.GetTickCurrentIndex(TICK_TRADE);
    ASSERT_GT(n, 100);
    int open = key.GetTickField(TICK_TRADE, 0, FID_PRICE), close = key.GetTickField(TICK_TRADE, n - 1, FID_PRICE);
    int high = open, low = open;
    long long volume = 0;
    for (int i = 0; i < n; ++i) {
        int p = key.GetTickField(TICK_TRADE, i, FID_PRICE);
        high = std::max(high, p);
        low = std::min(low, p);
        volume += key.GetTickField(TICK_TRADE, i, FID_VOLUME);
    }
    EXPECT_EQ(key.GetField(FID_OPEN), open);
    EXPECT_EQ(key.GetField(FID_HIGH), high);
    EXPECT_EQ(key.GetField(FID_LOW), low);
    EXPECT_EQ(key.GetField(FID_PRICE), close);
    EXPECT_EQ(key.GetField(FID_TOTAL_VOLUME), volume);

    // one-minute bars of the day
    const std::vector<QVMinTick>& bars = key.GetMinTickData(FREQ_MIN1);
    ASSERT_FALSE(bars.empty());
    long long mv = 0;
    int mh = bars.front().high, ml = bars.front().low;
    for (const QVMinTick& b : bars) {
        mv += b.volume;
        mh = std::max(mh, b.high);
        ml = std::min(ml, b.low);
    }
    EXPECT_EQ(bars.front().open, open);
    EXPECT_EQ(bars.back().close, close);
    EXPECT_EQ(mh, high);
    EXPECT_EQ(ml, low);
    EXPECT_EQ(mv, volume);
    // five-minute bars keep the totals
    const std::vector<QVMinTick>& five = key.GetMinTickData(FREQ_MIN5);
    long long fv = 0;
    for (const QVMinTick& b : five) fv += b.volume;
    EXPECT_EQ(fv, volume);
    // Wider bars must be fewer. Together with the equal volume this shows that bars were merged
    // and not left out.
    EXPECT_LT(five.size(), bars.size());

    // after the close the day is part of the daily history
    EXPECT_EQ(key.GetHistAckDate(FREQ_DAY), kDate);
    QVHistData* daily = nullptr;
    // Asks for five daily bars, with -1 in place of an end date, and gets the newest ones. They
    // come oldest first, so index 4 is the day itself and index 3 the trading day before it. The
    // array belongs to the caller, who frees it with delete[].
    int got = key.GetNewHistData(FREQ_DAY, -1, 0, 5, 0, &daily, TRUE, TRUE);
    ASSERT_EQ(got, 5);
    const QVHistData& today = daily[4];
    EXPECT_EQ(today.tradeDate, kDate);
    EXPECT_EQ(today.open, open);
    EXPECT_EQ(today.high, high);
    EXPECT_EQ(today.low, low);
    EXPECT_EQ(today.close, close);
    EXPECT_EQ(static_cast<long long>(today.volume), volume);
    EXPECT_LT(daily[3].tradeDate, today.tradeDate) << "oldest first";
    EXPECT_EQ(daily[3].close, key.GetField(FID_REF)) << "yesterday's close is today's reference";
    delete[] daily;

    // the minute history of the day is the same bars
    QVHistData* raw = nullptr;
    // 1000 bars are more than one day has, so the result also holds bars of earlier days. Those
    // are filtered out by date before the rest is compared, index by index, with the live bars.
    int m = key.GetNewHistData(FREQ_MIN1, kDate, 0, 1000, 0, &raw);
    std::unique_ptr<QVHistData[]> minutes(raw);
    ASSERT_EQ(m, 1000) << "minute history reaches back into earlier days";
    std::vector<QVHistData> day;
    for (int i = 0; i < m; ++i)
        if (minutes[i].tradeDate == kDate) day.push_back(minutes[i]);
    ASSERT_EQ(day.size(), bars.size());
    for (size_t i = 0; i < day.size(); ++i) {
        EXPECT_EQ(day[i].open, bars[i].open);
        EXPECT_EQ(day[i].close, bars[i].close);
        EXPECT_EQ(static_cast<int>(day[i].volume), bars[i].volume);
    }
    EXPECT_LT(minutes[0].tradeDate, kDate);
    // If each day has n bars, the total is a multiple of n and leaves no remainder. The divisor is
    // not zero, because it equals the size of bars, which was asserted not to be empty.
    EXPECT_EQ(key.GetHistDataCount(FREQ_MIN1) % static_cast<int>(day.size()), 0)
        << "every day has the same number of one-minute bars";
}

TEST_F(QuoteLayer, WeeklyBarsCombineTheirDays) {
    CStockKey key("1101.TW");
    QVHistData* days = nullptr;
    QVHistData* weeks = nullptr;
    int nd = key.GetNewHistData(FREQ_DAY, 20240531, 0, 5, 0, &days);   // Mon 27 May - Fri 31 May
    // One weekly bar ending on the same Friday spans exactly the five days fetched above. It
    // carries the date of its last day, the open of the first and the close of the last.
    int nw = key.GetNewHistData(FREQ_WEEK, 20240531, 0, 1, 0, &weeks);
    ASSERT_EQ(nd, 5);
    ASSERT_EQ(nw, 1);
    EXPECT_EQ(days[0].tradeDate, 20240527);
    EXPECT_EQ(weeks[0].tradeDate, 20240531);
    EXPECT_EQ(weeks[0].open, days[0].open);
    EXPECT_EQ(weeks[0].close, days[4].close);
    double v = 0;
    int hi = days[0].high;
    for (int i = 0; i < 5; ++i) {
        v += days[i].volume;
        hi = std::max(hi, days[i].high);
    }
    EXPECT_EQ(weeks[0].volume, v);
    EXPECT_EQ(weeks[0].high, hi);
    delete[] days;
    delete[] weeks;
}

TEST_F(QuoteLayer, TheSameSeedGivesTheSameDay) {
    CStockKey first("2317.TW");
    int price = first.GetField(FID_PRICE), volume = first.GetField(FID_TOTAL_VOLUME);
    int rows = first.GetTickCurrentIndex(TICK_TRADE);
    // The key lets go of its symbol before the library is closed and started again. The clock is
    // not moved in this test, so both keys show the same moment of the day.
    first.Reset();
    VDFini();
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    CStockKey again("2317.TW");
    EXPECT_EQ(again.GetField(FID_PRICE), price);
    EXPECT_EQ(again.GetField(FID_TOTAL_VOLUME), volume);
    EXPECT_EQ(again.GetTickCurrentIndex(TICK_TRADE), rows);
}

TEST_F(QuoteLayer, AnUnknownSymbolGivesAClearError) {
    CStockKey key;
    EXPECT_FALSE(key.Setup("9999.TW"));
    EXPECT_NE(key.GetLastError().Find("unknown symbol"), -1) << key.GetLastError().GetString();
    EXPECT_FALSE(key.Setup(""));
    EXPECT_FALSE(key.Setup(nullptr));
    // an unbound key answers with missing values, never a crash
    CString text = "x";
    EXPECT_EQ(key.GetField(FID_PRICE), QV_MISSING);
    EXPECT_EQ(key.GetFieldString(FID_PRICE, text), QV_MISSING);
    EXPECT_EQ(text, "--");
    EXPECT_EQ(key.GetTickCurrentIndex(TICK_TRADE), 0);
    EXPECT_EQ(key.GetTickField(TICK_TRADE, 0, FID_PRICE), QV_MISSING);
    EXPECT_FALSE(key.IsQuoteUpdated());
    EXPECT_FALSE(key.IsQuoteValid());
    // The made-up pointer value shows that the call sets the result to null itself when there are
    // no bars. A caller can then pass it to delete[] without harm.
    QVHistData* bars = reinterpret_cast<QVHistData*>(1);
    EXPECT_EQ(key.GetNewHistData(FREQ_DAY, -1, 0, 10, 0, &bars), 0);
    EXPECT_EQ(bars, nullptr);

    CStockkeyPoolMgr pool;
    EXPECT_FALSE(pool.AddPoolStockKey("NOPE.XX"));
    EXPECT_EQ(pool.GetPoolStockKey("NOPE.XX"), nullptr);
    // Zero is the handle of a list in which no id is known. A list with some known ids still gets
    // a handle and simply leaves out the others.
    EXPECT_EQ(pool.AddQuoteListWithData("NOPE.XX,ALSO.NO"), 0);

    void* recs = nullptr;
    int count = -1;
    // Here a single unknown id fails the whole call, though 2330.TW is known, and the error text
    // names the id at fault.
    EXPECT_FALSE(VDGetBaseAttrs("2330.TW,NOPE.XX", &recs, &count, 1));
    EXPECT_EQ(recs, nullptr);
    EXPECT_NE(std::string(VDLastError()).find("NOPE.XX"), std::string::npos);
    EXPECT_EQ(VDAddQuote("NOPE.XX", 1, 1), 0);
}

TEST_F(QuoteLayer, AReusedNotificationRecordReadsAsInvalid) {
    CStockKey key("TSE.TW");
    ASSERT_TRUE(key.IsBound());
    Run(5);
    ASSERT_FALSE(notes.empty());
    LPARAM old = notes.front().handle;
    // Only the old handle is kept. Queuing this many records makes the service reuse the storage
    // of the early one, so the handle then refers to a record that is gone.
    for (int i = 0; i < 3000; ++i) CStockKey::AddInfoData(INFO_LEVEL_NAMES);   // 3000 queued records
    VDPump();
    void* rec = reinterpret_cast<void*>(1);
    int code = 0;
    // A handle whose record was reused still resolves, with VDS_INVALID and a null record, while
    // the handle 0 below fails outright. A caller must therefore check the code as well as the
    // result.
    ASSERT_TRUE(VDGetNotify(old, &rec, &code, VDS_QUOTE));
    EXPECT_EQ(code, VDS_INVALID);
    EXPECT_EQ(rec, nullptr);
    EXPECT_FALSE(VDGetNotify(0, &rec, &code, 0));
}

TEST_F(QuoteLayer, LimitUpAndDownAreRespectedLive) {
    // every trade a key shows lies within the key's limits
    void* recs = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetGroupSymbol("TSE23", "", &recs, &count, 1));
    ASSERT_GT(count, 5);
    std::vector<std::string> ids;
    std::string text;
    for (int i = 0; i < count; ++i) {
        ids.emplace_back(static_cast<const SymbolInfo*>(recs)[i].id);
        text += ids.back() + ",";
    }
    VDFree(recs);
    CStockkeyPoolMgr pool;
    ASSERT_NE(pool.AddQuoteListWithData(text.c_str()), 0);
    // The keys were subscribed before the clock moves, so VDPump has to carry the rest of the day
    // to them before their trades are read.
    clock.Set(sim::ExchangeMs(kDate, 14 * 3600));
    VDPump();
    for (const std::string& id : ids) {
        CStockKey* key = pool.GetPoolStockKey(id.c_str());
        ASSERT_NE(key, nullptr) << id;
        int up = key->GetField(FID_LIMIT_UP), down = key->GetField(FID_LIMIT_DOWN);
        ASSERT_NE(up, QV_MISSING);
        for (int i = 0; i < key->GetTickCurrentIndex(TICK_TRADE); ++i) {
            int p = key->GetTickField(TICK_TRADE, i, FID_PRICE);
            ASSERT_LE(p, up) << id;
            ASSERT_GE(p, down) << id;
        }
        EXPECT_TRUE(key->CheckUpperPrice(key->GetField(FID_HIGH)));
        EXPECT_TRUE(key->CheckLowerPrice(key->GetField(FID_LOW)));
        for (int level = 0; level < 5; ++level) {
            int ask = key->GetField(FID_ASK1 + level);
            // An empty book level reads as QV_MISSING, which is no price and must not be compared
            // with the limit.
            if (ask != QV_MISSING) {
                EXPECT_LE(ask, up) << id;
            }
        }
    }
}

} // namespace

namespace {

TEST_F(QuoteLayer, OddLotPricesStayWithinTheLimits) {
    // a stock whose last trade sits at a daily limit: the odd-lot bid and ask
    // next to it are never beyond the limits
    sim::Exchange ex(quotetest::kSeed, kDate);
    int found = 0;
    // Walks the trading days until three samples are found or the range ends. Both loops test
    // found, so the search stops in the middle of a day as well.
    for (int date = 20240502; date <= 20240628 && found < 3; date = ex.NextTradingDay(0, date)) {
        for (int idx = 0; idx < ex.Count() && found < 3; ++idx) {
            const sim::Instrument& in = ex.At(idx);
            if (in.kind != sim::Kind::Stock || in.subType != 0 || !in.hasLimits) continue;
            auto tape = ex.Tape(idx, date);
            if (!tape) continue;
            // The bound leaves room for trades[i + 1], which the filter below reads.
            for (size_t i = 0; i + 1 < tape->trades.size(); ++i) {
                const sim::Trade& t = tape->trades[i];
                bool atLimit = t.price == tape->limitUp || t.price == tape->limitDown;
                // The trade must lie between 09:11 (33060 seconds) and 13:20 (48000 seconds). One
                // followed by another in the same second is passed over: the clock is set to whole
                // seconds, so the key would show the later price.
                if (!atLimit || t.secs < 9 * 3600 + 11 * 60 || t.secs > 13 * 3600 + 20 * 60 ||
                    tape->trades[i + 1].secs == t.secs)
                    continue;
                clock.Set(sim::ExchangeMs(date, t.secs));
                CStockKey key(in.id.c_str());
                ASSERT_TRUE(key.IsBound());
                ASSERT_EQ(key.GetField(FID_PRICE), t.price) << in.id << " " << date << " " << t.secs;
                const int up = key.GetField(FID_LIMIT_UP), down = key.GetField(FID_LIMIT_DOWN);
                ASSERT_EQ(key.GetField(FID_ODD_PRICE), t.price);
                // The odd-lot and the regular best prices are held to the same limits. A side
                // without orders has no value and is skipped.
                for (int fid : {FID_ODD_BID, FID_ODD_ASK, FID_BID, FID_ASK}) {
                    int v = key.GetField(fid);
                    if (v == QV_MISSING) continue;
                    EXPECT_LE(v, up) << in.id << " " << date << " field " << fid;
                    EXPECT_GE(v, down) << in.id << " " << date << " field " << fid;
                }
                ++found;
                // One sample is enough for an instrument and day, so the search goes on with the
                // next instrument.
                break;
            }
        }
    }
    EXPECT_GT(found, 0) << "a day with a trade at a limit";
}

TEST_F(QuoteLayer, OnlyDaysThatHaveClosedAreHistory) {
    // at 10:00 the day's later trades do not exist yet: neither the running day
    // nor a day to come is a past day
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    const int yesterday = 20240604, tomorrow = 20240606;
    EXPECT_FALSE(key.AddHistDailyDataRequest(FREQ_TICK, kDate));
    EXPECT_FALSE(key.AddHistDailyDataRequest(FREQ_TICK, tomorrow));
    EXPECT_EQ(key.GetHistDailyTickCount(kDate, TICK_TRADE), 0);
    QVHistTick* ticks = reinterpret_cast<QVHistTick*>(1);
    EXPECT_EQ(key.GetNewTickData(kDate, 0, 100, 0, &ticks), 0);
    EXPECT_EQ(ticks, nullptr);
    EXPECT_EQ(key.GetNewTickData(tomorrow, 0, 100, 0, &ticks), 0);

    ASSERT_TRUE(key.AddHistDailyDataRequest(FREQ_TICK, yesterday));
    int rows = key.GetHistDailyTickCount(yesterday, TICK_TRADE);
    EXPECT_GT(rows, 100);
    // The limit of 100000 lies above the day's row count, so the call returns all rows and its
    // result can be compared with the count.
    int n = key.GetNewTickData(yesterday, 0, 100000, 0, &ticks);
    EXPECT_EQ(n, rows);
    delete[] ticks;
    EXPECT_EQ(key.GetHistDailyField(yesterday, FID_PRICE), key.GetField(FID_REF));

    // once the day has closed it is history too
    clock.Set(sim::ExchangeMs(kDate, 14 * 3600));
    VDPump();
    // The same request was refused at 10:00 and is now accepted, because only the clock has moved
    // past the close. The history then has as many trades as the live array.
    ASSERT_TRUE(key.AddHistDailyDataRequest(FREQ_TICK, kDate));
    EXPECT_EQ(key.GetHistDailyTickCount(kDate, TICK_TRADE), key.GetTickCurrentIndex(TICK_TRADE));
}

TEST_F(QuoteLayer, NotificationHandlesAndRecordsHoldNothingElse) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    Run(5);
    ASSERT_FALSE(notes.empty());
    const LPARAM h = notes.back().handle;
    void* rec = nullptr;
    int code = 0;
    ASSERT_TRUE(VDGetNotify(h, &rec, &code, notes.back().kind));
    EXPECT_NE(code, VDS_INVALID);
    // a handle is a 32-bit sequence number: a larger value is no handle at all
    rec = reinterpret_cast<void*>(1);
    // The sum has the same low 32 bits as the good handle. A lookup that cut the value to 32 bits
    // would find the earlier record instead of refusing it.
    EXPECT_FALSE(VDGetNotify(h + (static_cast<LPARAM>(1) << 32), &rec, &code, 0));

    // records of 32 bytes in slots that held symbol records of 176: the rest reads as zero
    for (int i = 0; i < 40; ++i) Run(1);
    for (int i = 0; i < 2100; ++i) ASSERT_TRUE(key.UpdateDBData(DB_PRICE_LEVELS, ""));
    notes.clear();
    VDPump();
    int checked = 0;
    for (const auto& n : notes) {
        rec = nullptr;
        if (!VDGetNotify(n.handle, &rec, &code, n.kind) || code != VDS_DB_DATA) continue;
        const auto* bytes = static_cast<const unsigned char*>(rec);
        // Bytes from 32 up to the size of a symbol record lie beyond the short record. A nonzero
        // one would be left over from the slot's earlier contents.
        for (size_t b = 32; b < sizeof(VDSSymbolRecord); ++b) ASSERT_EQ(bytes[b], 0) << b;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(QuoteLayer, QuoteBlocksAreCheckedAgainstTheirLength) {
    // An entry is 131 bytes long: the id in the first 19, then 96 bytes, then the 16 bytes read
    // below as four 32-bit values.
    constexpr int kEntry = 19 + 96 + 16;
    std::vector<char> block(kEntry, 0);
    std::memcpy(block.data(), "2330.TW", 7);
    EXPECT_TRUE(VDGetQuote(block.data(), kEntry, 1, ""));
    int32_t q[4];
    // The values start at offset 115, which is not a multiple of four, so they are copied out
    // instead of being read through an int pointer.
    std::memcpy(q, block.data() + 19 + 96, sizeof q);
    EXPECT_EQ(q[0], kDate);
    EXPECT_FALSE(VDGetQuote(block.data(), kEntry, 2, "")) << "two entries do not fit";
    // The count is 21474836, and times 131 that is 2813203516, above the largest signed 32-bit
    // value. A wrapped product would be negative and seem to fit into 131 bytes.
    EXPECT_FALSE(VDGetQuote(block.data(), kEntry, 0x7FFFFFFF / 100, "")) << "a count whose length overflows";
}

TEST_F(QuoteLayer, MinuteValuesOfAFieldWithoutValuesAreMissing) {
    // an index's trades carry no best prices: their minute values are missing, not 0
    CTAStockKey key("TSE.TW");
    ASSERT_TRUE(key.IsBound());
    ASSERT_GT(key.GetTickCurrentIndex(TICK_TRADE), 0);
    ASSERT_EQ(key.GetTickField(TICK_TRADE, 0, FID_BID), QV_MISSING);
    // The order of the ids sets the order of the values in each row: price, then bid, then volume.
    const int fids[] = {FID_PRICE, FID_BID, FID_VOLUME};
    void* out = nullptr;
    int n = key.GetNewTAMinTickData(TICK_TRADE, 0, fids, 3, FREQ_MIN1, &out);
    ASSERT_GT(n, 10);
    ASSERT_NE(out, nullptr);
    const char* block = static_cast<const char*>(out);
    // A row is 8 bytes followed by three doubles, 32 bytes in all. The values of row 2 thus start
    // at 32 * 2 + 8 = 72.
    const size_t size = 8 + 8 * 3;
    for (int i = 0; i < n; ++i) {
        double v[3];
        std::memcpy(v, block + size * static_cast<size_t>(i) + 8, sizeof v);
        EXPECT_GT(v[0], 0) << i;
        EXPECT_EQ(v[1], QV_MISSING_DBL) << i;
        EXPECT_GT(v[2], 0) << "volumes are summed " << i;
    }
    // The block comes back as void*, and deleting through void* is undefined, so it is cast back
    // to the char array first.
    delete[] static_cast<char*>(out);

    const int none[] = {FID_STRIKE};
    out = reinterpret_cast<void*>(1);
    n = key.GetNewTAMinTickData(TICK_PRICE_LEVELS, 0, none, 1, FREQ_MIN1, &out);
    EXPECT_EQ(n, 0) << "the price levels have no time";
    EXPECT_EQ(out, nullptr);
}

TEST_F(QuoteLayer, ASymbolChangeRecordConcernsTheKeysItNames) {
    CStockKey tx("TX00.TF"), mtx("MTX00.TF"), stock("2330.TW");
    ASSERT_TRUE(tx.IsBound() && mtx.IsBound() && stock.IsBound());
    // Builds a record of fixed cells, 19 bytes for each id and padded with blanks. The second id
    // starts at byte 19, and no terminator is copied, so a reader must stop at the blanks or at
    // the cell's end.
    auto record = [](int exch, std::initializer_list<const char*> ids) {
        VDSExchSymbolChange r{};
        std::memset(r.text, ' ', sizeof r.text);
        int i = 0;
        for (const char* id : ids) std::memcpy(r.text + 19 * i++, id, std::strlen(id));
        r.count = i;
        r.exchId = static_cast<int16_t>(exch);
        return r;
    };
    VDSExchSymbolChange onlyMini = record(4, {"MTX00.TF"});
    EXPECT_TRUE(mtx.OnVDSDataNotify(VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&onlyMini)));
    EXPECT_FALSE(tx.OnVDSDataNotify(VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&onlyMini)))
        << "TX00.TF is not MTX00.TF";
    VDSExchSymbolChange both = record(4, {"MTX00.TF", "tx00.tf"});
    EXPECT_TRUE(tx.OnVDSDataNotify(VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&both)));
    // "12330.TW" contains "2330.TW" as its tail. The key must compare whole ids, since a plain
    // substring search would take this record for its own.
    VDSExchSymbolChange listed = record(1, {"12330.TW"});
    EXPECT_FALSE(stock.OnVDSDataNotify(VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&listed)));
    VDSExchSymbolChange joined{};
    std::snprintf(joined.text, sizeof joined.text, "1101.TW,2330.TW");
    // The count is 1 although the text names two symbols, so the key has to look within the
    // comma-joined text to find itself second in it.
    joined.count = 1;
    joined.exchId = 1;
    EXPECT_TRUE(stock.OnVDSDataNotify(VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&joined)))
        << "one comma-joined list";
}

} // namespace
