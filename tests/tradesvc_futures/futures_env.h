#pragma once
// The futures tests' world: one home folder and the loaded libtshld.so for the
// whole program, a fresh simulated broker (empty books) for every test, and
// helpers that call the service object as the trade-service proxy does and
// read the result XML and the records back.
#include "futures_books.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simbroker/page.h"
#include "test_home.h"
#include "tsapi/tsfutrecords.h"
#include "tshost.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace futtest {

// The futures records whose members the tests read by name.
using ActionRec = TSFutOrderActionRecord;
using FillRec = TSFutMatchRecord;
using PositionRec = TSFutPositionRecord;
using TotalRec = TSFutPositionTotalRecord;
using ChildRec = TSFutChildOrderRecord;

// The customer (login kLogin: futures account kAccount and a stock account),
// a second customer (kLogin2, futures account kAccount2) and a stranger
// (kLogin3, futures account kAccount3).
inline const char* kLogin = "F120000001";
inline const char* kPassword = "fut-Secret-1";
inline const char* kAccount = "F900001";
inline const char* kStockAccount = "S900001";
inline const char* kLogin2 = "F220000002";
inline const char* kPassword2 = "fut-Secret-2";
inline const char* kAccount2 = "F900002";
inline const char* kLogin3 = "F320000003";
inline const char* kPassword3 = "fut-Secret-3";
inline const char* kAccount3 = "F900003";

// What a result XML says.
struct Result {
    bool wellFormed = false;
    int code = -1;
    std::string errCode, desc;
    int clientError = -1;
    struct Record {
        std::vector<std::string> f;                 // F0, F1, ... ("" when absent)
        std::vector<bool> has;                      // whether Fn is present
        std::vector<std::vector<std::string>> details;
        std::vector<std::vector<bool>> detailHas;
    };
    std::vector<Record> records;
    std::string infoData;  // text of Data/Info/Data (whole-text pages)
    bool hasRecords = false;

    std::string F(size_t r, size_t f) const;
    bool Has(size_t r, size_t f) const;
    std::string D(size_t r, size_t d, size_t f) const;
    bool HasD(size_t r, size_t d, size_t f) const;
};
Result Read(const CString& xml);

struct Call {
    int outcome = -1;
    CString xml;
    RAZCallerBlock block;
    Result result;

    size_t Count() const { return block.records.size(); }
    RAZRecord& Rec(size_t i) const { return *block.records.at(i); }
    // Text n of record i.
    std::string T(size_t i, int n) const { return Rec(i).Member(n).str(); }
};

// The trade date the market clock of every test starts on.
inline constexpr int kTradeDate = 20240604;

class Env : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<sorvik::test::TempHome> home;
    tshost::TSHost host;
};

IRAZService* Svc();
// The brokers' market clock: a Tuesday morning in the day session (Taiwan
// time); each test starts there, and the test thread's calls on the books
// read it too.
sim::ManualClock& Clock();

// The account records of the three logins.
const RAZTextList& Customer();
const RAZTextList& Customer2();
const RAZTextList& Stranger();

// A test with its own broker.
class FuturesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    sim::SimBroker& Broker() { return *broker_; }
    sim::futures::FuturesBooks Books() { return sim::futures::FuturesBooks(broker_->Store()); }

    // Slot 6, type 4, with the accounts, the items and the host's extra items.
    Call Request(int subCmd, const std::vector<const RAZTextList*>& accounts, const RAZRowList& rows = {},
                 const RAZRowList& extras = {}, const RAZTextList& ca = RAZTextList(7));
    // As the customer.
    Call Ask(int subCmd, const RAZRowList& rows = {}) { return Request(subCmd, {&Customer()}, rows); }
    // The decoded fields of the page's last request.
    std::map<std::string, std::string> Sent(const std::string& page) { return broker_->LastParams(page); }
    // Puts a page in place of the broker's that answers `xml` whatever it is asked.
    void Answer(const std::string& page, const std::string& xml);

    // An "efOrder.aspx" item: account, product type, commodity, side number,
    // price type, price, quantity, offset, time in force number, commodity 2,
    // side 2, order type, client order id.
    static RAZTextList OrderItem(const std::string& comm, const std::string& side, const std::string& priceType,
                                 const std::string& price, const std::string& qty, const std::string& offset = "",
                                 const std::string& cond = "0");
    // Places an order as the customer and expects the call to succeed.
    Call Place(const RAZTextList& item);

private:
    std::unique_ptr<sim::SimBroker> broker_;
    sim::BrokerMarket market_{nullptr, &Clock()};
    std::unique_ptr<sim::MarketScope> onMarket_;
};

} // namespace futtest
