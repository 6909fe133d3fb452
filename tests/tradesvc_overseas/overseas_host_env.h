#pragma once
// One home folder, one simulated broker and the loaded libtshld.so for the
// whole host test program, with helpers that call the service object as the
// trade-service proxy does and read the result XML back.
#include "overseas_read.h"
#include "overseas_books.h"
#include "simbroker/broker.h"
#include "test_home.h"
#include "tshost.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hktest {

// The customer: overseas account kAccount, Taiwan stock and futures accounts;
// a further login (kLogin2, account kAccount2) linked to it and a stranger
// (kLogin3, account kAccount3) who is not.
inline const char* kLogin = "H120000001";
inline const char* kPassword = "hk-Secret-1";
inline const char* kAccount = "HK00001";
inline const char* kStockAccount = "9900001";
inline const char* kFuturesAccount = "F900001";
inline const char* kLogin2 = "H220000002";
inline const char* kPassword2 = "hk-Secret-2";
inline const char* kAccount2 = "HK00002";
inline const char* kLogin3 = "H320000003";
inline const char* kPassword3 = "hk-Secret-3";
inline const char* kAccount3 = "HK00003";

class Env : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static Env& Get();

    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<sim::SimBroker> broker;
    tshost::TSHost host;
};

IRAZService* Svc();
sim::SimBroker& Broker();
sim::overseas::OverseasBooks Books();


struct Call {
    int outcome = -1;
    CString xml;
    RAZCallerBlock block;
    Result result;
};

// Slot 6 with the accounts (account records as tshost::MakeAccount gives them).
Call Request(int type, int subCmd, const std::vector<const RAZTextList*>& accounts, const RAZRowList& rows = {});
// Slot 8.
Call RequestBatch(int type, int subCmd, const char* batchMode, const std::vector<const RAZTextList*>& accounts,
                  const RAZRowList& rows, RAZBatchMap* batchMap);

// The customer's account record, and the others'.
const RAZTextList& Customer();
const RAZTextList& Customer2();
const RAZTextList& Stranger();

// The order row of eHKOrder: account, market, stock, side code, price type,
// price, quantity, and optionally settlement currency, order type, good-till
// date, the host's reference.
RAZTextList OrderRow(const std::string& account, const std::string& tt, const std::string& stock,
                     const std::string& sideCode, const std::string& priceType, const std::string& price,
                     const std::string& quantity, const std::string& ot = "0");

class OverseasTest : public ::testing::Test {
protected:
    void SetUp() override;
};

} // namespace hktest
