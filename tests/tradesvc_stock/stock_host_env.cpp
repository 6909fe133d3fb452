#include "stock_host_env.h"

namespace twtest {

namespace {
Env* g_env = static_cast<Env*>(::testing::AddGlobalTestEnvironment(new Env));
}

void Env::SetUp() {
    home = std::make_unique<sorvik::test::TempHome>();
    sim::BrokerOptions options;
    options.clock = &clock;
    options.matchPeriodMs = 0;
    broker = std::make_unique<sim::SimBroker>(options);
    onMarket = std::make_unique<sim::MarketScope>(&market);
    std::string error;
    ASSERT_TRUE(broker->Start(&error)) << error;
    sim::BrokerStore& s = broker->Store();
    ASSERT_TRUE(s.AddUser(kLogin, kPassword, "張台股"));
    ASSERT_TRUE(s.AddUser(kLogin2, kPassword2, "李二號"));
    ASSERT_TRUE(s.AddAccount({kAccount, kLogin, "S", "張台股"}));
    ASSERT_TRUE(s.AddAccount({kAccountB, kLogin, "S", "張台股"}));
    ASSERT_TRUE(s.AddAccount({kAccount2, kLogin2, "S", "李二號"}));
    ASSERT_TRUE(host.Load(TSHLD_LIBRARY_PATH, &error)) << error;
}

void Env::TearDown() {
    host.Service()->Uninit();
    broker->Stop();
    broker.reset();
    onMarket.reset();
    home.reset();
}

IRAZService* Svc() { return g_env->host.Service(); }
sim::SimBroker& Broker() { return *g_env->broker; }
sim::ManualClock& Clock() { return g_env->clock; }

void StockTest::SetUp() {
    Broker().ClearFaults();
    ASSERT_EQ(Svc()->Init(Broker().SetupXml(1, 10).c_str()), 1);
    Svc()->SetProductMask(1 | 2 | 4 | 8);
}

Call Request(int type, int subCmd, const std::vector<const RAZTextList*>& accounts, const RAZRowList& rows,
             const RAZTextList* ca) {
    Call c;
    RAZAccountList list(accounts.begin(), accounts.end());
    RAZTextList noCa(7);
    RAZRowList rowList;
    c.outcome = Svc()->Request(type, subCmd, &list, ca ? ca : &noCa, &rows, &rowList, &c.xml, &c.block);
    c.result = Read(c.xml);
    return c;
}

Call Ask(int type, int subCmd, const RAZRowList& rows) { return Request(type, subCmd, {&Customer()}, rows); }

const RAZTextList& Customer() {
    static const RAZTextList a = tshost::MakeAccount(kLogin, kPassword);
    return a;
}

const RAZTextList& Customer2() {
    static const RAZTextList a = tshost::MakeAccount(kLogin2, kPassword2);
    return a;
}

RAZTextList OrderItem(const std::string& tt, const std::string& side, const std::string& stock, const std::string& qty,
                      const std::string& priceType, const std::string& price, const std::string& cid,
                      const std::string& account) {
    return {account, tt, "0", side, stock, qty, priceType, price, "", cid};
}

std::vector<sim::stock::Order> BookOrders() {
    return sim::stock::Orders(Broker().Store(), {kAccount, kAccountB, kAccount2});
}

} // namespace twtest
