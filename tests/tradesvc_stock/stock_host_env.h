#pragma once
// One home folder, one simulated broker and the loaded libtshld.so for the
// whole host test program, with helpers that call the service object as the
// trade-service proxy does and read the result XML and the records back.
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simbroker/page.h"
#include "stock/stock_books.h"
#include "stock_read.h"
#include "test_home.h"
#include "tsapi/tsstockrecords.h"
#include "tshost.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace twtest {

// The customer (two stock accounts) and a second customer (one account).
inline const char* kLogin = "S120000001";
inline const char* kPassword = "tw-Secret-1";
inline const char* kAccount = "9800001";
inline const char* kAccountB = "9800002";
inline const char* kLogin2 = "S220000002";
inline const char* kPassword2 = "tw-Secret-2";
inline const char* kAccount2 = "9800003";
// The trade date the tests' market clock starts on.
inline constexpr int kTradeDate = 20240604;

class Env : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<sorvik::test::TempHome> home;
    // The market's clock: a Tuesday morning in continuous trading (Taiwan time).
    sim::ManualClock clock{sim::ExchangeMs(kTradeDate, 10 * 3600)};
    std::unique_ptr<sim::SimBroker> broker;
    // The tests read the broker's clock (BrokerToday and the like) on it.
    sim::BrokerMarket market{nullptr, &clock};
    std::unique_ptr<sim::MarketScope> onMarket;
    tshost::TSHost host;
};

IRAZService* Svc();
sim::SimBroker& Broker();
// The market's clock (tests that move it put it back).
sim::ManualClock& Clock();

struct Call {
    int outcome = -1;
    CString xml;
    RAZCallerBlock block;
    Result result;
    // Record i of the host's record list, as the record type the test expects.
    template <class R>
    R& Rec(size_t i) {
        return *static_cast<R*>(block.records.at(i).get());
    }
};

// Slot 6 with the accounts, items and certificate texts.
Call Request(int type, int subCmd, const std::vector<const RAZTextList*>& accounts, const RAZRowList& rows = {},
             const RAZTextList* ca = nullptr);
// Slot 6 for the customer.
Call Ask(int type, int subCmd, const RAZRowList& rows = {});

const RAZTextList& Customer();
const RAZTextList& Customer2();

// The item of a new order: account, trade type, order type, side number,
// symbol, quantity, price type, price, (unused), client order id.
RAZTextList OrderItem(const std::string& tt, const std::string& side, const std::string& stock,
                      const std::string& qty, const std::string& priceType, const std::string& price,
                      const std::string& cid = {}, const std::string& account = kAccount);

// The customer's orders as the simulated broker's books hold them.
std::vector<sim::stock::Order> BookOrders();

class StockTest : public ::testing::Test {
protected:
    void SetUp() override;
};

} // namespace twtest
