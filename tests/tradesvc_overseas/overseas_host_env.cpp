#include "overseas_host_env.h"

namespace hktest {

namespace {
Env* g_env = static_cast<Env*>(::testing::AddGlobalTestEnvironment(new Env));
}

Env& Env::Get() { return *g_env; }

void Env::SetUp() {
    home = std::make_unique<sorvik::test::TempHome>();
    broker = std::make_unique<sim::SimBroker>();
    std::string error;
    ASSERT_TRUE(broker->Start(&error)) << error;
    sim::BrokerStore& s = broker->Store();
    ASSERT_TRUE(s.AddUser(kLogin, kPassword, "林海外"));
    ASSERT_TRUE(s.AddUser(kLogin2, kPassword2, "林海外"));
    ASSERT_TRUE(s.AddUser(kLogin3, kPassword3, "吳路人"));
    ASSERT_TRUE(s.AddAccount({kAccount, kLogin, "HK", "林海外"}));
    ASSERT_TRUE(s.AddAccount({kStockAccount, kLogin, "S", "林海外"}));
    ASSERT_TRUE(s.AddAccount({kFuturesAccount, kLogin, "F", "林海外"}));
    ASSERT_TRUE(s.AddAccount({kAccount2, kLogin2, "HK", "林海外"}));
    ASSERT_TRUE(s.AddAccount({kAccount3, kLogin3, "HK", "吳路人"}));
    ASSERT_TRUE(sim::overseas::OverseasBooks(s).LinkLogins(kLogin, kLogin2));
    ASSERT_TRUE(host.Load(TSHLD_LIBRARY_PATH, &error)) << error;
}

void Env::TearDown() {
    host.Service()->Uninit();
    broker->Stop();
    broker.reset();
    home.reset();
}

IRAZService* Svc() { return g_env->host.Service(); }
sim::SimBroker& Broker() { return *g_env->broker; }
sim::overseas::OverseasBooks Books() { return sim::overseas::OverseasBooks(g_env->broker->Store()); }

void OverseasTest::SetUp() {
    Broker().ClearFaults();
    ASSERT_EQ(Svc()->Init(Broker().SetupXml(1, 10).c_str()), 1);
    Svc()->SetProductMask(1 | 2 | 4 | 8 | 16);
}

Call Request(int type, int subCmd, const std::vector<const RAZTextList*>& accounts, const RAZRowList& rows) {
    Call c;
    RAZAccountList list(accounts.begin(), accounts.end());
    RAZTextList ca(7);
    RAZRowList rowList;
    c.outcome = Svc()->Request(type, subCmd, &list, &ca, &rows, &rowList, &c.xml, &c.block);
    c.result = Read(c.xml);
    return c;
}

Call RequestBatch(int type, int subCmd, const char* batchMode, const std::vector<const RAZTextList*>& accounts,
                  const RAZRowList& rows, RAZBatchMap* batchMap) {
    Call c;
    RAZAccountList list(accounts.begin(), accounts.end());
    c.outcome = Svc()->RequestBatch(type, subCmd, batchMode, &list, &rows, batchMap, &c.xml, &c.block);
    c.result = Read(c.xml);
    return c;
}

const RAZTextList& Customer() {
    static const RAZTextList a = tshost::MakeAccount(kLogin, kPassword);
    return a;
}

const RAZTextList& Customer2() {
    static const RAZTextList a = tshost::MakeAccount(kLogin2, kPassword2);
    return a;
}

const RAZTextList& Stranger() {
    static const RAZTextList a = tshost::MakeAccount(kLogin3, kPassword3);
    return a;
}

RAZTextList OrderRow(const std::string& account, const std::string& tt, const std::string& stock,
                     const std::string& sideCode, const std::string& priceType, const std::string& price,
                     const std::string& quantity, const std::string& ot) {
    return {account.c_str(), tt.c_str(), stock.c_str(), sideCode.c_str(), priceType.c_str(), price.c_str(),
            quantity.c_str(), "", ot.c_str(), "", ""};
}

} // namespace hktest
