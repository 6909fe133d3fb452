/*
 * Brings up a simulated broker and the trade libraries that talk to it, then turns their window
 * messages into data a test can wait for. SetUp goes from quotes to broker and its records, then
 * the trade service, the managers, the service's configuration and the login, each step resting on
 * earlier ones. Answers arrive at ResultsProc, which copies them into the vectors of the current
 * environment; LogIn and PlaceNew empty a vector, send, and pump messages until it fills.
 */
#include "broker_env.h"

#include "qvreport/qvreport.h"
#include "qvs/qvsapi.h"
#include "qvtrade/stockmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <cstring>
#include <string>

namespace sorvik::test {

namespace {

const char* kResultsClass = "BrokerEnvResults";
constexpr std::uint64_t kQuoteSeed = 20240601;
// The window procedure is a plain function without an object, so it finds the environment here.
// SetUp sets it and TearDown clears it, which allows one active environment at a time; while it is
// null the messages get default handling.
BrokerEnv* g_current = nullptr;

LRESULT CALLBACK ResultsProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (g_current && msg == WM_VT_LOGIN_RESULT) {
        // Copied during the call, so the stored answer does not depend on how long the sender
        // keeps its structure.
        g_current->logins.push_back(*reinterpret_cast<const VTLoginResult*>(lp));
        return 0;
    }
    if (g_current && msg == WM_VT_ORDER_RESULT) {
        g_current->orders.push_back(*reinterpret_cast<const VTOrderResult*>(lp));
        return 0;
    }
    if (g_current && msg == WM_VT_REQUERY) {
        g_current->requeries.push_back({wp, lp});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

void BrokerEnv::SetUp() {
    g_current = this;
    win32ui::EnsureTestApplication();
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    if (options.reportGrids) qvReportInit();
    home = std::make_unique<TempHome>();
    StartQuotes();
    // A failed ASSERT in StartQuotes leaves only that function, so SetUp has to look for the
    // failure itself. The same holds after PrepareStore and PrepareTrade.
    if (::testing::Test::HasFatalFailure()) return;
    sim::BrokerOptions brokerOptions;
    brokerOptions.clock = &clock;
    brokerOptions.matchPeriodMs = 0;
    broker = std::make_unique<sim::SimBroker>(brokerOptions);
    onMarket = std::make_unique<sim::MarketScope>(&market);
    std::string error;
    ASSERT_TRUE(broker->Start(&error)) << error;
    sim::BrokerStore& store = broker->Store();
    ASSERT_TRUE(store.AddUser(options.login, options.password, options.customer));
    for (const Account& a : options.accounts)
        ASSERT_TRUE(store.AddAccount({a.id, options.login, a.market, options.customer})) << a.id;
    PrepareStore(store);
    if (::testing::Test::HasFatalFailure()) return;
    QVS_TSINFO ts{};
    std::strcpy(ts.ID, kTradeService);
    std::strcpy(ts.Name, "豪利達證券");
    ASSERT_TRUE(QVSAddTS(&ts));
    ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
    ASSERT_TRUE(VTPInit(nullptr, "", 1));
    WNDCLASS wc{};
    wc.lpfnWndProc = ResultsProc;
    wc.lpszClassName = kResultsClass;
    RegisterClass(&wc);
    ASSERT_NE(CDealMgr::Create(), nullptr);
    if (options.tradeStockMgr) {
        ASSERT_NE(CStockMgr2::Create(nullptr, 0), nullptr);
        ASSERT_TRUE(StockMgr()->Init("test"));
    }
    PrepareTrade();
    if (::testing::Test::HasFatalFailure()) return;
    ITSConfig* config = DealMgr()->GetConfigObject(kTradeService);
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->SetInitData(broker->SetupXml(1, 10).c_str()), 1);
    config->SetProductMask(options.productMask);
    // Stopping here leaves results null. A test can then log in with a window from
    // NewResultsWindow, but PlaceNew sends its answers to results and needs that set first.
    if (!options.logIn) return;
    results = NewResultsWindow();
    logins.clear();
    ASSERT_TRUE(DealMgr()->Login(kTradeService, options.login, options.password, results));
    // The answer comes as a message to this thread, so waiting without pumping would never see it.
    // The ASSERT also keeps front() below from being called on an empty vector.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([this] { return !logins.empty(); }, 20000));
    ASSERT_EQ(logins.front().code, 0);
}

void BrokerEnv::TearDown() {
    if (results) DestroyWindow(results);
    results = nullptr;
    if (options.tradeStockMgr) CStockMgr2::Destroy();
    CDealMgr::Destroy();
    VTPFini();
    // broker is null when SetUp stopped before making it.
    if (broker) broker->Stop();
    broker.reset();
    onMarket.reset();
    StopQuotes();
    home.reset();
    g_current = nullptr;
}

void BrokerEnv::StartQuotes() {
    if (!options.listedSymbols) return;
    // The market the broker runs by itself (the quote service's default seed,
    // listed from the clock's date), at the broker's clock.
    sim::SetQuoteExchange(kQuoteSeed, sim::DateOfMs(clock.NowMs()));
    // Set before VDInit so that the quote layer starts on the test clock.
    VDSetClock(&clock);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
}

void BrokerEnv::StopQuotes() {
    if (!options.listedSymbols) return;
    VDFini();
    // The clock is a member of this environment, so the quote layer must not keep its address.
    VDSetClock(nullptr);
}

HWND BrokerEnv::NewResultsWindow() const {
    return CreateWindowEx(0, kResultsClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

bool BrokerEnv::LogIn(HWND owner) {
    // Drops earlier answers, which would end the wait at once. Only ResultsProc fills logins, so
    // owner must be a window of that class, or the wait runs out and the result is false.
    logins.clear();
    return DealMgr()->Login(kTradeService, options.login, options.password, owner) &&
           win32ui::PumpMessagesUntil([this] { return !logins.empty(); }, 20000) && logins.front().code == 0;
}

COrder BrokerEnv::PlaceNew(COrder& order) {
    COrderArray list;
    list.Add(&order);
    orders.clear();
    int sent = 0;
    EXPECT_NE(DealMgr()->SendOrder(list, AUTH_NEW, &sent, results, nullptr, FALSE), 0);
    EXPECT_TRUE(win32ui::PumpMessagesUntil([this] { return !orders.empty(); }, 20000));
    // Takes the first answer; later ones stay in orders until the next call clears it.
    return orders.empty() ? COrder() : orders.front().order;
}

} // namespace sorvik::test
