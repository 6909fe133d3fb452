// What the stock manager does with the notifications it relays: the quote
// kinds it acts on before the relay, the account-query tickets of the message
// service, the server time, and a pane that follows one symbol of the
// simulated market through the relay.
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/managers/msgsymbol.h"
#include "qvlog/qvlog.h"
#include "qvstock/stockkey.h"
#include "qvnotice/qvnotice.h"
#include "qvquery/torapi.h"
#include "qvtrade/servertime.h"
#include "win32/timeutil.h"
#include "stock_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <memory>
#include <vector>

namespace {

using stocktest::StockFixture;

struct Seen {
    UINT message;
    WPARAM kind;
    HWND hWnd;
};
std::vector<Seen> g_seen;
std::function<void(WPARAM, LPARAM)> g_onQuote;

LRESULT CALLBACK PaneProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg >= WM_QUOTE_NOTIFY && msg <= WM_MSG_DIRECT_NOTIFY) {
        g_seen.push_back({msg, wp, h});
        if (msg == WM_QUOTE_NOTIFY && g_onQuote) g_onQuote(wp, lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

HWND NewPane() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = PaneProc;
        wc.lpszClassName = "CommonStockPane";
        registered = RegisterClass(&wc) != 0;
    }
    return CreateWindowEx(0, "CommonStockPane", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

size_t CountKind(UINT message, WPARAM kind) {
    size_t n = 0;
    for (const Seen& s : g_seen) n += s.message == message && s.kind == kind;
    return n;
}

class RelayKinds : public StockFixture {
protected:
    void SetUp() override {
        StockFixture::SetUp();
        pane = NewPane();
        mgr->AddNotifyWnd(pane);
        g_seen.clear();
        g_onQuote = nullptr;
    }
    void TearDown() override {
        g_onQuote = nullptr;
        StockFixture::TearDown();
        DestroyWindow(pane);
    }
    bool InSymbolTable(const char* id) {
        CString full;
        return mgr->LookUpSymbolGetString(1, id, "", full) != FALSE;
    }
    HWND pane = nullptr;
};

// ---- registration changes inside a handler ------------------------------------------------

TEST_F(RelayKinds, HandlersThatChangeTheRegistrationsOfTheRelayTheyAreIn) {
    HWND a = NewPane(), b = NewPane(), c = NewPane(), d = NewPane();
    for (HWND h : {a, b, c, d}) mgr->AddNotifyWnd(h);
    auto reached = [] {
        std::vector<HWND> out;
        for (const Seen& s : g_seen) out.push_back(s.hWnd);
        return out;
    };
    // the first window served leaves and comes back, unregisters c and
    // destroys d without unregistering it
    bool done = false;
    g_onQuote = [&](WPARAM, LPARAM) {
        if (done) return;
        done = true;
        mgr->RemoveNotifyWnd(pane);
        mgr->AddNotifyWnd(pane);
        mgr->RemoveNotifyWnd(c);
        DestroyWindow(d);
    };
    g_seen.clear();
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, 0), 1);
    EXPECT_EQ(reached(), (std::vector<HWND>{pane, a, b})) << "no window twice, none that left, none that died";
    EXPECT_EQ(mgr->GetNotifyWndCount(), 4) << "a, b, the dead d, and the pane at the end";
    g_onQuote = nullptr;
    g_seen.clear();
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, 0);
    EXPECT_EQ(reached(), (std::vector<HWND>{a, b, pane}));
    for (HWND h : {a, b, c}) DestroyWindow(h);
}

// ---- windows whose symbol notifications go through their pools -------------------------------

// A symbol's notification record: the id at its start.
struct SymbolRecord {
    char bytes[256] = {};
    explicit SymbolRecord(const char* id) { std::strncpy(bytes, id, 19); }
    LPARAM Param() const { return reinterpret_cast<LPARAM>(bytes); }
};

std::vector<HWND> Reached() {
    std::vector<HWND> out;
    for (const Seen& s : g_seen) out.push_back(s.hWnd);
    return out;
}

TEST_F(RelayKinds, AWindowWithAPoolGetsTheNotificationsOfTheSymbolsItHolds) {
    HWND a = NewPane(), open = NewPane(), c = NewPane();
    for (HWND h : {a, open, c}) mgr->AddNotifyWnd(h);
    CStockkeyPoolMgr poolA, poolC, other;
    ASSERT_TRUE(poolA.AddPoolStockKey("2330.TW"));
    ASSERT_TRUE(poolC.AddPoolStockKey("2317.TW"));
    EXPECT_TRUE(mgr->AddNotifyPool(a, &poolA));
    EXPECT_TRUE(mgr->AddNotifyPool(a, &poolA)) << "added again: nothing changes";
    EXPECT_TRUE(mgr->AddNotifyPool(c, &poolC));
    EXPECT_FALSE(mgr->AddNotifyPool(open, &poolA)) << "a pool serves one window";
    EXPECT_FALSE(mgr->AddNotifyPool(open, nullptr));

    struct Case {
        WPARAM kind;
        const char* id;
        std::vector<HWND> reached;
    };
    const Case cases[] = {
        {VDS_QUOTE, "2330.TW", {pane, a, open}},
        {VDS_QUOTE_TICK, "2330.tw", {pane, a, open}},     // ids compare without regard to case
        {VDS_TICK, "2317.TW", {pane, open, c}},
        {VDS_HIST_DAY, "1101.TW", {pane, open}},           // nobody's pool holds it
        {VDS_QUOTE, "2330.TWX", {pane, open}},
        {VDS_CONNECT_STATE, "", {pane, a, open, c}},       // not a symbol's: every window
    };
    for (const Case& k : cases) {
        g_seen.clear();
        SymbolRecord rec(k.id);
        EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, k.kind, rec.Param()), 1);
        EXPECT_EQ(Reached(), k.reached) << k.kind << " " << k.id;
    }
    g_seen.clear();
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, 0), 1);
    EXPECT_EQ(Reached(), (std::vector<HWND>{pane, a, open, c})) << "no record: every window";

    // the pool takes in and lets go; a second pool of the window counts too
    SymbolRecord rec("2317.TW");
    ASSERT_TRUE(poolA.AddPoolStockKey("2317.tw"));
    ASSERT_TRUE(other.AddPoolStockKey("1101.TW"));
    EXPECT_TRUE(mgr->AddNotifyPool(c, &other));
    EXPECT_TRUE(poolC.DelPoolStockKey("2317.TW"));
    g_seen.clear();
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, rec.Param());
    EXPECT_EQ(Reached(), (std::vector<HWND>{pane, a, open}));
    SymbolRecord rec2("1101.TW");
    g_seen.clear();
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, rec2.Param());
    EXPECT_EQ(Reached(), (std::vector<HWND>{pane, open, c}));

    // without an added pool the window takes every notification again
    EXPECT_TRUE(mgr->RemoveNotifyPool(&poolC));
    EXPECT_FALSE(mgr->RemoveNotifyPool(&poolC));
    EXPECT_TRUE(mgr->RemoveNotifyPool(&other));
    EXPECT_EQ(poolC.GetRelay(), nullptr);
    g_seen.clear();
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, SymbolRecord("9999.TW").Param());
    EXPECT_EQ(Reached(), (std::vector<HWND>{pane, open, c}));

    // registered again, the window keeps its pool's filter at its new place
    mgr->RemoveNotifyWnd(a);
    mgr->RemoveNotifyWnd(open);
    mgr->AddNotifyWnd(a);
    g_seen.clear();
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, SymbolRecord("2330.TW").Param());
    EXPECT_EQ(Reached(), (std::vector<HWND>{pane, c, a}));
    g_seen.clear();
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, SymbolRecord("1101.TW").Param());
    EXPECT_EQ(Reached(), (std::vector<HWND>{pane, c}));

    // a manager that finishes lets its pools go: they end on their own after it
    mgr->Fini();
    EXPECT_EQ(poolA.GetRelay(), nullptr);
    for (HWND h : {a, open, c}) DestroyWindow(h);
}

TEST_F(RelayKinds, PoolsThatChangeOrEndWhileASymbolIsRelayedAreAskedWhenTheirTurnComes) {
    HWND first = NewPane(), gains = NewPane(), loses = NewPane(), dies = NewPane(), ends = NewPane(), last = NewPane();
    for (HWND h : {first, gains, loses, dies, ends, last}) mgr->AddNotifyWnd(h);
    CStockkeyPoolMgr poolFirst, poolGains, poolLoses, poolDies, poolLast;
    auto poolEnds = std::make_unique<CStockkeyPoolMgr>();
    for (CStockkeyPoolMgr* p : {&poolFirst, &poolLoses, &poolDies, poolEnds.get(), &poolLast}) ASSERT_TRUE(p->AddPoolStockKey("2330.TW"));
    ASSERT_TRUE(poolGains.AddPoolStockKey("2317.TW"));
    const std::pair<HWND, CStockkeyPoolMgr*> added[] = {{first, &poolFirst}, {gains, &poolGains}, {loses, &poolLoses},
                                                        {dies, &poolDies},   {ends, poolEnds.get()}, {last, &poolLast}};
    for (auto [h, p] : added) ASSERT_TRUE(mgr->AddNotifyPool(h, p));
    HWND late = NewPane();
    // the first window served changes the windows after it
    bool done = false;
    g_onQuote = [&](WPARAM, LPARAM) {
        if (done) return;
        done = true;
        poolGains.AddPoolStockKey("2330.tw");
        poolLoses.ClearPoolStockKey();
        DestroyWindow(dies);
        poolEnds.reset();
        poolLast.DelPoolStockKey("2330.TW");
        poolLast.AddPoolStockKey("2330.TW");
        mgr->AddNotifyWnd(late);
    };
    g_seen.clear();
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, SymbolRecord("2330.TW").Param());
    EXPECT_EQ(Reached(), (std::vector<HWND>{pane, first, gains, ends, last}))
        << "not the window whose pool let the symbol go, nor the dead one, nor the newcomer; the window "
           "whose pool ended has no pool left and takes every notification again";
    g_onQuote = nullptr;
    g_seen.clear();
    RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, SymbolRecord("2317.TW").Param());
    EXPECT_EQ(Reached(), (std::vector<HWND>{pane, gains, ends, late}));
    for (HWND h : {first, gains, loses, ends, last, late}) DestroyWindow(h);
}

// ---- kinds acted on before the relay -----------------------------------------------------

struct KindCase {
    const char* name;
    WPARAM kind;
    int32_t state;       // kind 0: the connection state
    int connectedBefore;
    LRESULT result;
    bool relayed;
    int connectedAfter;
};

class QuoteKinds : public RelayKinds, public ::testing::WithParamInterface<KindCase> {};

TEST_P(QuoteKinds, ActThenRelayOrDrop) {
    const KindCase& c = GetParam();
    mgr->SetConnected(c.connectedBefore);
    int32_t data = c.state;
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, c.kind, reinterpret_cast<LPARAM>(&data)), c.result);
    EXPECT_EQ(CountKind(WM_QUOTE_NOTIFY, c.kind), c.relayed ? 1u : 0u);
    EXPECT_EQ(mgr->IsConnected(), c.connectedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuoteKinds,
    ::testing::Values(KindCase{"UpPulling106", 0, 106, 0, 1, true, 1},
                      KindCase{"DownPulling107", 0, 107, 1, 1, true, 0},
                      KindCase{"PullFailed102KeepsTheFlag", 0, 102, 1, 1, true, 1},
                      KindCase{"PullFailed102KeepsItOff", 0, 102, 0, 1, true, 0},
                      KindCase{"NewsSyncIsTakenByTheNewsServiceAndRelayed", 16, 0, 1, 1, true, 1},
                      KindCase{"QuoteIsRelayed", 3, 0, 1, 1, true, 1}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(RelayKinds, SymbolChangeWithCountZeroLeavesTheSymbolTableAlone) {
    ASSERT_TRUE(InSymbolTable("2330.TW"));
    VDSExchSymbolChange change{};
    std::memset(change.text, ' ', sizeof change.text);
    std::memcpy(change.text, "2330.TW", 7);
    change.exchId = 1;
    change.updateType = 2;   // remove
    change.count = 0;
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&change)), 1);
    EXPECT_TRUE(InSymbolTable("2330.TW")) << "count 0: the symbol table is not touched";
    change.count = 1;
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&change)), 1);
    EXPECT_FALSE(InSymbolTable("2330.TW"));
    EXPECT_EQ(CountKind(WM_QUOTE_NOTIFY, VDS_EXCH_SYMBOL_CHANGE), 2u);
}

TEST_F(RelayKinds, ServerTimeIsPassedOnAsLocalDateAndTime) {
    TORResetServerTime();
    // the market's clock is set to the moment that is 9:05:07 on 3 March
    // 2020 here; the quote service announces it with kind 38
    std::tm local{};
    local.tm_year = 2020 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 3;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    const std::time_t exchangeClock = moment + 8 * 3600;   // the exchange runs at UTC+8
    std::tm ex{};
    gmtime_r(&exchangeClock, &ex);
    ASSERT_TRUE(VDSetServerTime((ex.tm_year + 1900) * 10000 + (ex.tm_mon + 1) * 100 + ex.tm_mday,
                                ex.tm_hour * 10000 + ex.tm_min * 100 + ex.tm_sec));
    VDPump();
    EXPECT_EQ(CountKind(WM_QUOTE_NOTIFY, VDS_SERVER_TIME), 1u);
    EXPECT_EQ(mgr->GetLastServerDate(), 20200303);
    EXPECT_EQ(mgr->GetLastServerTime(), 90507);
    // the trade library takes the same moment and keeps the server's clock
    int date = 0, time = 0;
    ASSERT_TRUE(VTGetServerTime(&date, &time));
    EXPECT_EQ(date, 20200303);
    EXPECT_GE(time, 90507);
    EXPECT_LT(time, 90607) << "the server's clock goes on from the notice";
    EXPECT_EQ(VTToday(), 20200303L) << "the trade library's day is the server's";
    VTResetServerTime();
    // without an account-query account the account-query service is not told
    int queryDate = 0;
    EXPECT_EQ(GetAccountQueryMode(), 0);
    EXPECT_FALSE(TORGetServerTime(&queryDate, nullptr));
}

TEST_F(RelayKinds, APaneOnASymbolGetsItsQuoteOnceTheMarketTrades) {
    CListID id(LISTTYPE_ADHOC, "2330.TW");
    CStockList* list = nullptr;
    ASSERT_TRUE(mgr->CreateStockList(&id, &list, FALSE));
    ASSERT_TRUE(list->Subscribe(nullptr, 0, 1));
    std::vector<int> matches;
    g_onQuote = [&](WPARAM kind, LPARAM data) {
        // a trade changes the quote and adds ticks (kind 4); a quote alone is kind 3
        if (kind != VDS_QUOTE && kind != VDS_QUOTE_TICK) return;
        CUIntArray positions;
        if (int m = list->MatchNotify(static_cast<int>(kind), data, &positions)) {
            matches.push_back(m);
            EXPECT_EQ(positions.GetSize(), 1);
        }
    };
    VDPump();
    matches.clear();
    VDPump();
    EXPECT_TRUE(matches.empty()) << "the clock stands still: no trade";
    Run(60);
    ASSERT_FALSE(matches.empty()) << "a minute of trading brings a quote of the symbol";
    EXPECT_EQ(matches.front(), 0 * 65536 + 1);
    g_onQuote = nullptr;
    list->Release();
}

// ---- the program log -----------------------------------------------------------------------

struct LogCase {
    const char* name;
    WPARAM kind;
    int handlerMillis;     // how long the registered window takes (on the test clock)
    const char* expected;  // a line the log must hold, or null
    const char* absent;    // a text the log must not hold, or null
};

class RelayLog : public RelayKinds, public ::testing::WithParamInterface<LogCase> {};

TEST_P(RelayLog, SlowRelaysAndTradeInformationAreLogged) {
    const LogCase& c = GetParam();
    const std::filesystem::path folder = home.path() / "log";
    ASSERT_TRUE(QVLogInit(folder.string().c_str(), 0, QVLOG_INFO | QVLOG_ERROR | QVLOG_WARN, FALSE, FALSE, 0));
    win32::Clock::SetTestLocalTime(2024, 6, 5, 10, 0, 0);
    g_onQuote = [&](WPARAM, LPARAM) { win32::Clock::AdvanceMillis(c.handlerMillis); };
    int16_t exch = 4;
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, c.kind, reinterpret_cast<LPARAM>(&exch)), 1);
    g_onQuote = nullptr;
    win32::Clock::ClearTestTime();
    QVLogFini();
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        text += ss.str();
    }
    if (c.expected) {
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
    if (c.absent) {
        EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RelayLog,
    ::testing::Values(
        LogCase{"TwoHundredMillisecondsIsNotSlow", VDS_QUOTE, 200, nullptr, "over elapse error"},
        LogCase{"SlowerIsLoggedWithMessageAndKind", VDS_QUOTE, 201,
                "CStockMgr::SendNotifyWndMsg over elapse error ! elapse = [201]millisecs message=[1124:3]", nullptr},
        LogCase{"TradeInformationNamesItsExchange", VDS_TRADE_INFO, 0, "$VDS_TradeInfoChange: ExchID = 4",
                "over elapse error"}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// ---- message service -----------------------------------------------------------------------

// The stream record the message manager relays with kind 2: the stream's
// rows, the first new row and the number of new rows.
struct MsgBlock {
    CMsgSymbol symbol{"TDF", "9800001"};
    void Set(const std::vector<CString>& rows, int32_t first, int32_t count) {
        symbol.m_arrRows.RemoveAll();
        for (const CString& row : rows)
            symbol.m_arrRows.Add(row);
        symbol.m_nUpdateStart = first;
        symbol.m_nUpdateCount = count;
    }
    LPARAM Param() { return reinterpret_cast<LPARAM>(&symbol); }
};

TEST_F(RelayKinds, MessageItemsThatTheQueryServiceDoesNotTakeAreRelayed) {
    // no account-query answer is pending: every ticket is refused
    const std::vector<CString> items = {"hello", "12ABCDEFGHIJKLMNOP", "12AB", "12", "1"};
    for (size_t i = 0; i < items.size(); ++i) {
        MsgBlock block;
        block.Set({items[i]}, 0, 1);
        g_seen.clear();
        EXPECT_EQ(RelayToStockMgr(WM_MSG_NOTIFY, 2, block.Param()), 1);
        EXPECT_EQ(CountKind(WM_MSG_NOTIFY, 2), 1u) << items[i];
    }
    // a count that reaches past the rows held reads no further than the rows
    MsgBlock past;
    past.Set({"hello"}, 0, 5);
    g_seen.clear();
    EXPECT_EQ(RelayToStockMgr(WM_MSG_NOTIFY, 2, past.Param()), 1);
    EXPECT_EQ(CountKind(WM_MSG_NOTIFY, 2), 1u);
    // several new rows at once are examined the same way and relayed
    MsgBlock rows;
    rows.Set({"old", "hello", "12ABCDEFGHIJKLMNOP"}, 1, 2);
    g_seen.clear();
    EXPECT_EQ(RelayToStockMgr(WM_MSG_NOTIFY, MSGN_ROWS, rows.Param()), 1);
    EXPECT_EQ(CountKind(WM_MSG_NOTIFY, MSGN_ROWS), 1u);
    // other kinds are never examined
    MsgBlock empty;
    g_seen.clear();
    EXPECT_EQ(RelayToStockMgr(WM_MSG_NOTIFY, MSGN_HEADER, empty.Param()), 1);
    EXPECT_EQ(CountKind(WM_MSG_NOTIFY, MSGN_HEADER), 1u);
}

// ---- finishing -------------------------------------------------------------------------------

TEST_F(RelayKinds, FinishingTwiceThenDeletingIsSafe) {
    mgr->Fini();
    EXPECT_EQ(mgr->GetSymbolListMgr(), nullptr);
    EXPECT_EQ(mgr->GetNotifyWndCount(), 0);
    mgr->Fini();
    delete mgr;   // runs Fini once more
    mgr = nullptr;
    EXPECT_EQ(g_pStockMgr, nullptr);
    EXPECT_EQ(RelayToStockMgr(WM_QUOTE_NOTIFY, VDS_QUOTE, 0), 0);
    // the quote data library's tables come back at the next start
    EXPECT_TRUE(CStockKey::SetExchInfo());
    int count = 0;
    EXPECT_NE(CStockKey::GetExchInfo(&count), nullptr);
    EXPECT_GT(count, 0);
}

} // namespace
