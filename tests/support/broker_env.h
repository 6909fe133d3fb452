#pragma once
// The simulated broker behind the real libtshld.so, reached through the
// trade-service proxy and the deal manager, started once for a test program
// (a GoogleTest environment): in a home folder of its own, the broker with
// one customer and the customer's accounts, the trading service kTradeService
// configured from the broker's set-up text and, unless told otherwise, the
// customer logged in.
//
// The broker's market, and the quote layer when it is started, run on one
// test clock: by default a Monday morning in continuous trading (Taiwan time),
// 2330 bid 610 and offered at 611, so that a buy of it at 590 rests and one
// at the ask fills at once. The test's own calls on the broker's books (fills
// booked by hand and the like) read that clock too.
//
// The results windows it makes (message-only) collect what the deal manager
// and the trade library's stock manager tell them: login answers, order
// answers and re-query requests.
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simbroker/page.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace sorvik::test {

inline constexpr const char* kTradeService = "tshld";

class BrokerEnv : public ::testing::Environment {
public:
    struct Account {
        const char* id;
        const char* market;   // "S", "F" or "HK"
    };
    // The trade date of the default market clock.
    static constexpr int kMarketDate = 20260518;
    struct Options {
        const char* login = "";
        const char* password = "";
        const char* customer = "";   // the customer's name at the broker
        std::vector<Account> accounts;
        int productMask = 1 | 2 | 4 | 8;
        bool listedSymbols = false;  // the quote layer's symbols (the service started, not connected)
        bool reportGrids = true;     // the report grids' classes registered (qvReportInit)
        bool tradeStockMgr = true;   // the trade library's stock manager (CStockMgr2)
        bool logIn = true;           // the customer logged in by the set-up
        // The instant the broker's market clock shows.
        std::int64_t marketMs = sim::ExchangeMs(kMarketDate, 10 * 3600);
    };

    explicit BrokerEnv(Options options) : options(std::move(options)) {}

    void SetUp() override;
    void TearDown() override;

    // A new results window (the caller destroys it).
    HWND NewResultsWindow() const;
    // Logs the customer in with the answer to `owner`: true when the broker
    // answers and the login succeeds.
    bool LogIn(HWND owner);
    // Sends `order` as a new order through the deal manager with the answer
    // to the set-up's results window, and waits for the answer: the order as
    // answered (an empty order, with a failure, when none comes).
    COrder PlaceNew(COrder& order);

    sim::SimBroker& Broker() { return *broker; }
    // The broker's market clock (a test that moves it puts it back).
    sim::ManualClock& Clock() { return clock; }

    const Options options;
    HWND results = nullptr;   // the set-up's results window
    std::unique_ptr<TempHome> home;
    sim::ManualClock clock{options.marketMs};
    std::unique_ptr<sim::SimBroker> broker;
    sim::BrokerMarket market{nullptr, &clock};
    std::unique_ptr<sim::MarketScope> onMarket;   // the test thread's calls on the books
    std::vector<VTLoginResult> logins;
    std::vector<VTOrderResult> orders;
    std::vector<std::pair<WPARAM, LPARAM>> requeries;   // WM_VT_REQUERY: wParam, lParam

protected:
    // The steps a test program adds to or changes (a fatal failure in one
    // stops the set-up). The quote layer starts once the home folder is made
    // and before the broker, and stops after the broker; by default it gives
    // the listed symbols when the options ask for them.
    virtual void StartQuotes();
    virtual void StopQuotes();
    // More records at the broker, once the customer's accounts are there.
    virtual void PrepareStore(sim::BrokerStore&) {}
    // Once the deal manager and the trade library's stock manager are made,
    // before the service is configured.
    virtual void PrepareTrade() {}
};

// Adds a broker environment of kind `Env` to the test program; it lives as
// long as the program.
template <class Env = BrokerEnv, class... Args>
Env* AddBrokerEnv(Args&&... args) {
    return static_cast<Env*>(::testing::AddGlobalTestEnvironment(new Env(std::forward<Args>(args)...)));
}

} // namespace sorvik::test
