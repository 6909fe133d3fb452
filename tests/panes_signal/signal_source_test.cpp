// The signal table's rows and the scrolling line's messages over the alert
// symbols of the simulated market, with a stock manager and a test clock.
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalmsg.h"
#include "panes/signal/signaltablesource.h"

#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "pane_test_env.h"
#include "quote/vdapi.h"
#include "qvstock/qvstock.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kSourceDate = 20240605;

class SignalSource : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(notify.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kSourceDate, kSourceDate, &clock, nullptr, nullptr));
        mgr = new CStockMgr();
        g_pStockMgr = mgr;
        ASSERT_TRUE(mgr->CreateNotifyWnd(&notify));
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
        pool.Init("SignalTest");
    }
    void TearDown() override {
        if (list)
            list->Release();
        pool.ClearPoolStockKey();
        g_pStockMgr = nullptr;
        delete mgr;
        VDFini();
        VDSetClock(nullptr);
        notify.DestroyWindow();
    }
    // The alert list of `ids`, subscribed in the pool with its signal ticks.
    void MakeList(const char* ids) {
        CListID id(5, ids);
        ASSERT_TRUE(mgr->CreateStockList(&id, &list, FALSE));
        ASSERT_NE(list, nullptr);
        ASSERT_GT(pool.AddQuoteListWithData(ids, true, false, true), 0);
        for (int i = 0; i < list->GetCount(); ++i) {
            CString s;
            list->GetSymbolIdString(i, s, FALSE);
            CStockKey* key = pool.GetPoolStockKey(s.GetString());
            ASSERT_NE(key, nullptr) << s.GetString();
            key->UpdateTick(24);
            key->UpdateTick(25);
        }
    }
    void Run(int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kSourceDate, 10 * 3600)};
    CWnd notify;
    CStockMgr* mgr = nullptr;
    CStockkeyPoolMgr pool;
    CStockList* list = nullptr;
    CSignalModeData settings;
};

bool Ordered(const CSignalTableSource& s) {
    for (int i = 1; i < s.GetRowCount(); ++i) {
        bool same = false;
        if (!SignalRowBefore(s.GetRow(i - 1), s.GetRow(i), &same))
            return false;
    }
    return true;
}

// One alert symbol: every accepted tick becomes a row, newest first, with
// the stock's caption and the alert's name with its market.
TEST_F(SignalSource, OneAlertShowsEverySignalNewestFirst) {
    MakeList("AL000001.TW");
    CSignalTableSource source;
    source.SetQuotePool(&pool);
    source.SetModeData(&settings);
    source.Attach(list);
    source.RebuildVisible(0);
    CStockKey* key = pool.GetPoolStockKey("AL000001.TW");
    ASSERT_NE(key, nullptr);
    const int ticks = key->GetTickCurrentIndex(24);
    ASSERT_GT(ticks, 0);
    EXPECT_EQ(source.GetRowCount(), ticks);
    EXPECT_TRUE(Ordered(source));
    const CSignalMsgRec& top = source.GetRow(0);
    EXPECT_EQ(top.tickIndex, ticks - 1);
    EXPECT_EQ(top.signalId, CString("AL000001.TW"));
    EXPECT_EQ(top.message, CString("盤中創新高(台股)"));
    EXPECT_NE(top.caption.Find("(" + top.targetId.Left(top.targetId.Find('.'))), -1) << top.caption.GetString();
    EXPECT_EQ(top.volume, key->GetTickField(24, ticks - 1, FID_VOLUME));
    EXPECT_TRUE(top.priceText.IsEmpty());   // the table fills it when it paints
    EXPECT_TRUE(top.inOut == 49 || top.inOut == 50) << top.inOut;

    // ten minutes on: the new ticks enter on top, the old rows stay
    Run(600);
    const int now = key->GetTickCurrentIndex(24);
    ASSERT_GT(now, ticks);
    EXPECT_TRUE(source.OnNewTicks(0, now - 1, 24));
    EXPECT_EQ(source.GetRowCount(), now);
    EXPECT_EQ(source.GetRow(0).tickIndex, now - 1);
    EXPECT_TRUE(Ordered(source));
    // the same notification again adds nothing
    EXPECT_TRUE(source.OnNewTicks(0, now - 1, 24));
    EXPECT_EQ(source.GetRowCount(), now);
    EXPECT_FALSE(source.OnNewTicks(5, 0, 24));
}

// The threshold alerts: the amount rule compares shares (lots times the lot
// size), the ratio rule the trade against the average trade; a disabled
// condition leaves the threshold at 0.
TEST_F(SignalSource, ThresholdAlertsFollowTheirConditions) {
    MakeList("AL000134.TW,AL000135.TW");
    struct Case {
        const char* conditions;
        int market;
        int kind;
        double threshold;
    } const cases[] = {
        {"1,0,1,500;1,1,1,300", 0, 0, 500},  {"1,0,1,500;1,1,1,300", 0, 1, 3},
        {"1,0,0,500;1,1,1,300", 0, 0, 0},    {"7,0,1,2", 1, 0, 20000},
        {"1,x;;7", 0, 0, 0},                 {"8,1,1,150", 2, 1, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        CAlertConditionList conditions;
        CSignalModeData::ParseAlertConditions(c.conditions, conditions);
        settings.SetConditions(conditions);
        CSignalTableSource source;
        source.SetModeData(&settings);
        EXPECT_DOUBLE_EQ(source.GetThreshold(c.market, c.kind), c.threshold);
    }
    // 50 000 shares: only trades above 50 lots of 1000 shares
    CAlertConditionList conditions;
    CSignalModeData::ParseAlertConditions("1,0,1,50000;1,1,1,300", conditions);
    settings.SetConditions(conditions);
    CStringArray ids;
    ids.Add("AL000134.TW");
    ids.Add("AL000135.TW");
    settings.SetAlertID(ids);
    settings.SyncAlertLists();
    CSignalTableSource source;
    source.SetQuotePool(&pool);
    source.SetModeData(&settings);
    source.Attach(list);
    source.RebuildVisible(1);
    ASSERT_GT(source.GetRowCount(), 0);
    for (int i = 0; i < source.GetRowCount(); ++i)
        EXPECT_GT(source.GetRow(i).volume, 50) << i;
    EXPECT_EQ(source.GetRow(0).message, CString("單筆成交逾50000股(台股)"));
    source.RebuildVisible(2);
    ASSERT_GT(source.GetRowCount(), 0);
    for (int i = 0; i < source.GetRowCount(); ++i) {
        CStockKey* key = pool.GetPoolStockKey("AL000135.TW");
        const int t = source.GetRow(i).tickIndex;
        const int kind = source.GetRow(i).inOut == 49 ? 25 : 24;
        EXPECT_GT(source.GetRow(i).volume, key->GetTickField(kind, t, FID_REF_VOLUME) * 3) << i;
    }
    EXPECT_EQ(source.GetRow(0).message, CString("單量逾均量300%(台股)"));
}

// All alert symbols together: rows of both, ordered, without duplicates,
// at most 300 of them.
TEST_F(SignalSource, SeveralAlertsMergeUnderTheCap) {
    clock.Set(sim::ExchangeMs(kSourceDate, 13 * 3600));
    VDPump();
    MakeList("AL000001.TW,AL000002.TW");
    CSignalTableSource source;
    source.SetQuotePool(&pool);
    source.SetModeData(&settings);
    source.Attach(list);
    source.RebuildVisible(0);
    EXPECT_EQ(source.GetRowCount(), CSignalTableSource::kRowCap);   // more signals than that by 13:00
    EXPECT_TRUE(Ordered(source));
    std::set<std::string> alerts;
    std::set<std::tuple<int, std::string, int, std::string>> seen;
    for (int i = 0; i < source.GetRowCount(); ++i) {
        const CSignalMsgRec& r = source.GetRow(i);
        alerts.insert(r.signalId.GetString());
        EXPECT_TRUE(seen.insert({r.timeValue, r.signalId.GetString(), r.tickIndex, r.targetId.GetString()}).second);
    }
    EXPECT_EQ(alerts.size(), 2u);
    // the new-high alert alone has all its rows, older ones included
    source.RebuildVisible(1);
    CStockKey* key = pool.GetPoolStockKey("AL000001.TW");
    EXPECT_EQ(source.GetRowCount(), key->GetTickCurrentIndex(24) + key->GetTickCurrentIndex(25));
}

// The price filter of the Taiwan class: 1050 reads as 10, so only signals
// whose price text reads above 10 pass; the member filter keeps only the
// watch list's stocks.
TEST_F(SignalSource, FiltersOfTheSettings) {
    CSignalTableSource source;
    settings.SetPriceFilter(1, 5);
    settings.SetPriceLimit(1050, 5);
    source.SetModeData(&settings);
    CSignalTickRec rec;
    rec.stockId = "2330.TW";
    struct Case {
        const char* text;
        int price;
        BOOL pass;
    } const cases[] = {{"10.20", 1020, TRUE}, {"9.95", 995, FALSE}, {"10.00", 1000, FALSE},
                       {"--", 1020, FALSE},   {"", 1020, FALSE},     {"11.00", static_cast<int>(0x80000000u), FALSE}};
    for (const Case& c : cases) {
        rec.priceText = c.text;
        rec.price = c.price;
        EXPECT_EQ(source.PassesFilters(&rec, 0), c.pass) << c.text;
        EXPECT_TRUE(source.PassesFilters(&rec, 3)) << "an alert of no known market passes";
    }
}

// The exchange filter over this market's boards: the listed and OTC
// switches of exchange 1 (the OTC market is exchange 2 here), an exchange
// ticked as a whole, the mainland board with its switch; then the member
// filter, which a watch list that can no longer be made leaves empty.
TEST_F(SignalSource, ExchangeAndWatchListFilters) {
    struct Case {
        const char* name;
        std::vector<UINT> exch;
        int tse, otc, shanghai;
        const char* stock;
        int market;
        BOOL pass;
    } const cases[] = {
        {"listed under TSE", {1}, 1, 0, 0, "2330.TW", 0, TRUE},
        {"listed, TSE off", {1}, 0, 1, 0, "2330.TW", 0, FALSE},
        {"OTC under the OTC switch", {1}, 0, 1, 0, "5301.TW", 0, TRUE},
        {"OTC, OTC switch off", {1}, 1, 0, 0, "5301.TW", 0, FALSE},
        {"OTC exchange ticked", {2}, 0, 0, 0, "5301.TW", 0, TRUE},
        {"listed, only OTC exchange", {2}, 1, 1, 0, "2330.TW", 0, FALSE},
        {"Hong Kong exchange ticked", {1, 12}, 1, 1, 0, "0700.HK", 1, TRUE},
        {"Hong Kong not ticked", {1}, 1, 1, 0, "0700.HK", 1, FALSE},
        {"Shanghai switch on", {8}, 0, 0, 1, "600000.SH", 2, TRUE},
        {"Shanghai switch off", {8}, 0, 0, 0, "600000.SH", 2, FALSE},
        {"no exchange", {}, 1, 1, 1, "2330.TW", 0, FALSE},
        {"unknown stock", {1}, 1, 1, 0, "9999.TW", 0, FALSE},
    };
    CSignalTableSource source;
    source.SetModeData(&settings);
    CSignalMsgSource lineSource;
    lineSource.SetModeData(&settings);
    settings.SetFilterByExch(1);
    CSignalTickRec rec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUIntArray exch;
        for (UINT e : c.exch)
            exch.Add(e);
        settings.SetExchID(exch);
        settings.SetTSE(c.tse);
        settings.SetOTC(c.otc);
        settings.SetShanghai(c.shanghai);
        rec.stockId = c.stock;
        EXPECT_EQ(source.PassesFilters(&rec, c.market), c.pass);
        // the scrolling line's messages pass the same markets
        CStockKey target;
        if (target.Setup(c.stock) && c.market != 2)
            EXPECT_EQ(lineSource.PassesExchFilter(target), c.pass);
    }

    settings.SetFilterByExch(0);
    settings.SetSymbolList(1);
    CListID watch(5, "2330.TW,2317.TW");
    settings.SetListID(watch);
    ASSERT_TRUE(source.LoadMemberIds());
    rec.stockId = "2330.TW";
    EXPECT_TRUE(source.PassesFilters(&rec, 0));
    rec.stockId = "5301.TW";
    EXPECT_FALSE(source.PassesFilters(&rec, 0));
    CListID none;
    settings.SetListID(none);
    EXPECT_FALSE(source.LoadMemberIds());
    rec.stockId = "2330.TW";
    EXPECT_FALSE(source.PassesFilters(&rec, 0)) << "the old list's stocks no longer pass";
}

// The ratio rule: 900 shares against an average of 100 pass only a
// threshold below 9 (a ratio parameter of 1000 is 10, of 500 is 5).
TEST_F(SignalSource, RatioRuleComparesTheTradeWithTheAverage) {
    CSignalTableSource source;
    source.SetModeData(&settings);
    CSignalTickRec rec;
    rec.stockId = "2330.TW";
    rec.volume = 900;
    rec.avgVolume = 100;
    for (auto [param, pass] : {std::pair{1000, FALSE}, std::pair{500, TRUE}}) {
        CAlertConditionList conditions;
        CString text;
        text.Format("1,1,1,%d", param);
        CSignalModeData::ParseAlertConditions(text, conditions);
        settings.SetConditions(conditions);
        EXPECT_EQ(source.PassesVolumeRule(&rec, 1, source.GetThreshold(0, 1)), pass) << param;
    }
    EXPECT_FALSE(source.PassesVolumeRule(nullptr, 1, 0));
}

// The settings' symbol look-up through the base: the symbol type of the
// record's symbol, 0 without one.
TEST_F(SignalSource, SettingsLookUpTheirSymbolThroughTheBase) {
    const CModeData& base = settings;
    EXPECT_EQ(base.IsSymbolKnown(0), 0);
    settings.SetSymbolText("2330.TW");
    int type = 0;
    ASSERT_TRUE(mgr->LookUpSymbolGetInt(110, "2330.TW", nullptr, &type));
    EXPECT_GT(type, 0);
    EXPECT_EQ(base.IsSymbolKnown(0), type);
    settings.ClearSymbol();
    EXPECT_EQ(base.IsSymbolKnown(0), 0);
}

// The scrolling line's source: the 51st message drops the oldest, an empty
// queue starts again from the kept messages, and with none at all the status
// line says whether the quotes are logged in.
TEST_F(SignalSource, MessageSourceKeepsTheNewestFifty) {
    clock.Set(sim::ExchangeMs(kSourceDate, 13 * 3600));
    VDPump();
    MakeList("AL000134.TW");
    CSignalMsgSource source;
    CSignalMsgRec rec;
    EXPECT_FALSE(source.AddFromTick(0, nullptr, 0, 24)) << "no list, no pool";
    source.SetSymbolList(list);
    source.SetPoolMgr(&pool);
    source.SetModeData(&settings);
    EXPECT_FALSE(source.AddFromTick(0, nullptr, 0, 1));
    EXPECT_FALSE(source.AddFromTick(3, nullptr, 0, 24));
    CStockKey* key = pool.GetPoolStockKey("AL000134.TW");
    const int ticks = key->GetTickCurrentIndex(24);
    ASSERT_GT(ticks, 60);
    for (int t = 0; t < 51; ++t)
        ASSERT_TRUE(source.AddFromTick(0, nullptr, t, 24));
    EXPECT_EQ(source.GetHistoryCount(), 50);
    EXPECT_EQ(source.GetQueueCount(), 50);
    ASSERT_TRUE(source.TakeNext(rec));
    CString time;
    key->GetTickFieldString(24, 50, FID_TIME, time);
    EXPECT_EQ(rec.timeText, time);
    CString target;
    key->GetTickFieldString(24, 50, FID_SIGNAL_TARGET, target);
    EXPECT_EQ(rec.targetId, target);
    EXPECT_EQ(rec.message, CString("單筆成交逾100股"));   // no condition for the list: the value it starts from
    EXPECT_FALSE(rec.caption.IsEmpty());
    for (int i = 1; i < 50; ++i)
        ASSERT_TRUE(source.TakeNext(rec));
    ASSERT_TRUE(source.TakeNext(rec));   // the queue used up: the newest kept one again
    EXPECT_EQ(rec.timeText, time);
    source.Clear();
    EXPECT_FALSE(source.TakeNext(rec));
    EXPECT_FALSE(source.MakePlaceholder(rec));   // the test has no session login
    EXPECT_TRUE(rec.timeText.IsEmpty());
    EXPECT_EQ(rec.message, CString("尚未連線報價主機"));
}

// A message carries the stock's limit prices of the signal's day, as the
// symbol table gives them (the date they are of, then up and down); the
// limits of another day are not taken.
TEST_F(SignalSource, MessagesCarryTheDaysLimitPrices) {
    MakeList("AL000001.TW");
    CSignalMsgSource source;
    source.SetSymbolList(list);
    source.SetPoolMgr(&pool);
    source.SetModeData(&settings);
    ASSERT_TRUE(source.AddFromTick(0, nullptr, 0, 24));
    CSignalMsgRec rec;
    ASSERT_TRUE(source.TakeNext(rec));
    EXPECT_EQ(rec.date, kSourceDate);
    CSymbolTableMgr* table = mgr->GetSymbolTableMgr();
    ASSERT_NE(table, nullptr);
    long date = 0, up = 0, down = 0;
    ASSERT_TRUE(table->LookUpSymbolGetValue(169, rec.targetId.GetString(), "", &date));
    EXPECT_EQ(date, kSourceDate);
    ASSERT_TRUE(table->LookUpSymbolGetValue(170, rec.targetId.GetString(), "", &up));
    ASSERT_TRUE(table->LookUpSymbolGetValue(171, rec.targetId.GetString(), "", &down));
    EXPECT_GT(down, 0);
    EXPECT_GT(up, down);
    EXPECT_EQ(rec.limitUp, up);
    EXPECT_EQ(rec.limitDown, down);
    // the quote of the day agrees with the table
    CStockKey target;
    ASSERT_TRUE(target.Setup(rec.targetId.GetString()));
    target.UpdateQuote();
    EXPECT_EQ(target.GetField(FID_LIMIT_UP), up);
    EXPECT_EQ(target.GetField(FID_LIMIT_DOWN), down);

    int otherUp = 0, otherDown = 0;
    EXPECT_FALSE(signalmsg::LookUpDayLimits(rec.targetId, kSourceDate - 1, &otherUp, &otherDown));
    EXPECT_EQ(otherUp, 0);
    EXPECT_EQ(otherDown, 0);
    EXPECT_FALSE(signalmsg::LookUpDayLimits("", kSourceDate, &otherUp, &otherDown));
    // an alert symbol has no limits
    EXPECT_FALSE(table->LookUpSymbolGetValue(170, "AL000001.TW", "", &up));
}

struct RecordingItem : CSignalMsgItem {
    CSignalMsgRec rec;
    CFontRef* fonts[2] = {nullptr, nullptr};
    int calls = 0;
    void SetMessage(const CSignalMsgRec& r, CFontRef* text, CFontRef* digits) override {
        rec = r;
        fonts[0] = text;
        fonts[1] = digits;
        ++calls;
    }
};

// The items of the scrolling line: the last one gets the first message
// taken, an item beyond the messages the status line; nothing at all for
// no item or a null one.
TEST_F(SignalSource, FillItemsGivesTheLastItemTheFirstMessage) {
    clock.Set(sim::ExchangeMs(kSourceDate, 13 * 3600));
    VDPump();
    MakeList("AL000001.TW");
    CSignalMsgSource source;
    source.SetSymbolList(list);
    source.SetPoolMgr(&pool);
    source.SetModeData(&settings);
    ASSERT_TRUE(source.AddFromTick(0, nullptr, 0, 24));
    ASSERT_TRUE(source.AddFromTick(0, nullptr, 1, 24));
    RecordingItem a, b, c;
    EXPECT_EQ(source.FillItems({}), 0);
    EXPECT_EQ(source.FillItems({&a, nullptr}), 0);
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(source.GetQueueCount(), 2);
    CStockKey* key = pool.GetPoolStockKey("AL000001.TW");
    CString first, second;
    key->GetTickFieldString(24, 0, FID_TIME, first);
    key->GetTickFieldString(24, 1, FID_TIME, second);
    ASSERT_NE(first, second);
    EXPECT_EQ(source.FillItems({&a, &b, &c}), 0);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.rec.timeText, second) << "the newest message first, to the last item";
    EXPECT_EQ(b.rec.timeText, first);
    EXPECT_EQ(a.rec.timeText, second) << "the queue used up: the kept messages again from the newest";
    EXPECT_EQ(c.fonts[0], settings.GetFont(0));
    EXPECT_EQ(c.fonts[1], settings.GetFont(1));
    source.Clear();
    EXPECT_EQ(source.FillItems({&a}), 0);
    EXPECT_TRUE(a.rec.caption.IsEmpty()) << "nothing kept: the status line";
    EXPECT_EQ(a.rec.message, CString("尚未連線報價主機"));
}

// The scrolling line's price filter: a slot's price setting counts in whole
// units (its last two digits dropped), and every slot's filter applies to
// every signal, here a Shenzhen slot to Taiwan signals.
TEST_F(SignalSource, MessagePriceFilterTakesWholeUnitsOfEverySlot) {
    clock.Set(sim::ExchangeMs(kSourceDate, 13 * 3600));
    VDPump();
    MakeList("AL000001.TW");
    CSignalMsgSource source;
    source.SetSymbolList(list);
    source.SetPoolMgr(&pool);
    source.SetModeData(&settings);
    CStockKey* key = pool.GetPoolStockKey("AL000001.TW");
    const int ticks = std::min(key->GetTickCurrentIndex(24), 40);
    ASSERT_GT(ticks, 5);
    std::vector<double> prices;
    for (int t = 0; t < ticks; ++t) {
        ASSERT_TRUE(source.AddFromTick(0, nullptr, t, 24)) << "no filter: every signal passes " << t;
        CString text;
        key->GetTickFieldString(24, t, FID_PRICE, text);
        prices.push_back(std::atof(text.GetString()));
    }
    std::vector<double> sorted = prices;
    std::sort(sorted.begin(), sorted.end());
    // a setting whose remainder would refuse the prices just above its whole part
    const int whole = static_cast<int>(sorted[sorted.size() / 2]);
    settings.SetPriceFilter(1, 2);
    settings.SetPriceLimit(whole * 100 + 99, 2);
    int passed = 0;
    for (int t = 0; t < ticks; ++t) {
        const bool expected = prices[static_cast<size_t>(t)] > whole;
        EXPECT_EQ(source.AddFromTick(0, nullptr, t, 24) != FALSE, expected) << t << " " << prices[static_cast<size_t>(t)];
        passed += expected ? 1 : 0;
    }
    EXPECT_GT(passed, 0);
    EXPECT_LT(passed, ticks);
    settings.SetPriceFilter(0, 2);
}

// Condition values fill the placeholders of the market's enabled condition
// for the alert's list entry, "%10" as ten, not as "%1" and "0".
TEST(SignalConditionValues, FillTheNamesPlaceholders) {
    CSignalModeData settings;
    CAlertConditionList conditions;
    CSignalModeData::ParseAlertConditions("1,0,1,1,2,3,4,5,6,7,8,9,10;7,1,1,300,5", conditions);
    conditions[0].m_listIndex = 0;
    conditions[1].m_listIndex = 1;
    settings.SetConditions(conditions);
    struct Case {
        int alert;
        int market;
        const char* name;
        const char* filled;
        int result;
    } const cases[] = {
        {0, 0, "%1-%10-%3", "1-10-3", 1},  {1, 1, "%1 %2 %3", "300 5 %3", 1},
        {1, 0, "%1", "%1", 0},             {0, 1, "%1", "%1", 0},
        {0, 3, "%1", "%1", 0},
    };
    for (const Case& c : cases) {
        CString text = c.name;
        EXPECT_EQ(signalmsg::FillConditionValues(&settings, c.alert, text, c.market), c.result) << c.name;
        EXPECT_EQ(text, CString(c.filled)) << c.name;
    }
    conditions[1].m_enabled = 0;
    settings.SetConditions(conditions);
    CString text = "%1";
    EXPECT_EQ(signalmsg::FillConditionValues(&settings, 1, text, 1), 0);
}

} // namespace
