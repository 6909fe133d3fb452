#include "futures_env.h"
#include "overseas_books.h"

#include "msxml/msxml.h"

#include <cstdlib>
#include <list>
#include <mutex>

namespace futtest {

namespace {

Env* g_env = static_cast<Env*>(::testing::AddGlobalTestEnvironment(new Env));

// Canned answers of the pages a test put in place, by page name.
std::mutex g_cannedMutex;
std::map<std::string, std::string> g_canned;

sim::BrokerAnswer CannedPage(sim::BrokerCall& call) {
    std::lock_guard<std::mutex> lock(g_cannedMutex);
    sim::BrokerAnswer a;
    a.xml = g_canned[call.page];
    return a;
}

void ReadFields(const MSXML2::IXMLDOMElementPtr& el, std::vector<std::string>& f, std::vector<bool>& has) {
    for (int i = 0; i < 64; ++i) {
        MSXML2::Variant v = el->getAttribute("F" + std::to_string(i));
        if (v.IsNull())
            continue;
        if (f.size() <= static_cast<size_t>(i)) {
            f.resize(static_cast<size_t>(i) + 1);
            has.resize(static_cast<size_t>(i) + 1);
        }
        f[static_cast<size_t>(i)] = v.ToString().str();
        has[static_cast<size_t>(i)] = true;
    }
}

} // namespace

std::string Result::F(size_t r, size_t f) const {
    if (r >= records.size() || f >= records[r].f.size())
        return std::string();
    return records[r].f[f];
}

bool Result::Has(size_t r, size_t f) const {
    return r < records.size() && f < records[r].has.size() && records[r].has[f];
}

std::string Result::D(size_t r, size_t d, size_t f) const {
    if (r >= records.size() || d >= records[r].details.size() || f >= records[r].details[d].size())
        return std::string();
    return records[r].details[d][f];
}

bool Result::HasD(size_t r, size_t d, size_t f) const {
    return r < records.size() && d < records[r].detailHas.size() && f < records[r].detailHas[d].size() &&
           records[r].detailHas[d][f];
}

Result Read(const CString& xml) {
    Result r;
    MSXML2::IXMLDOMDocumentPtr doc = MSXML2::CreateDOMDocument();
    if (doc->loadXML(xml.str()) != VARIANT_TRUE)
        return r;
    r.wellFormed = true;
    MSXML2::IXMLDOMElementPtr root = doc->documentElement();
    if (root == nullptr)
        return r;
    r.code = std::atoi(root->getAttribute("Code").ToString());
    if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/ErrCode"))
        r.errCode = n->text().str();
    if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/Desc"))
        r.desc = n->text().str();
    if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Error/ClientError"))
        r.clientError = std::atoi(n->text());
    if (MSXML2::IXMLDOMNodePtr n = doc->selectSingleNode("/Result/Data/Info/Data"))
        r.infoData = n->text().str();
    r.hasRecords = doc->selectSingleNode("/Result/Data/Records") != nullptr;
    MSXML2::IXMLDOMNodeListPtr recs = doc->selectNodes("/Result/Data/Records/Record");
    for (long i = 0; recs != nullptr && i < recs->length(); ++i) {
        MSXML2::IXMLDOMElementPtr el = recs->item(i);
        Result::Record rec;
        ReadFields(el, rec.f, rec.has);
        MSXML2::IXMLDOMNodeListPtr details = el->selectNodes("Detail");
        for (long j = 0; details != nullptr && j < details->length(); ++j) {
            rec.details.emplace_back();
            rec.detailHas.emplace_back();
            ReadFields(details->item(j), rec.details.back(), rec.detailHas.back());
        }
        r.records.push_back(std::move(rec));
    }
    return r;
}

void Env::SetUp() {
    home = std::make_unique<sorvik::test::TempHome>();
    std::string error;
    ASSERT_TRUE(host.Load(TSHLD_LIBRARY_PATH, &error)) << error;
}

void Env::TearDown() {
    host.Service()->Uninit();
    home.reset();
}

IRAZService* Svc() { return g_env->host.Service(); }

sim::ManualClock& Clock() {
    static sim::ManualClock clock{sim::ExchangeMs(kTradeDate, 10 * 3600)};
    return clock;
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

void FuturesTest::SetUp() {
    Clock().Set(sim::ExchangeMs(kTradeDate, 10 * 3600));
    sim::BrokerOptions options;
    options.clock = &Clock();
    options.matchPeriodMs = 0;
    broker_ = std::make_unique<sim::SimBroker>(options);
    onMarket_ = std::make_unique<sim::MarketScope>(&market_);
    std::string error;
    ASSERT_TRUE(broker_->Start(&error)) << error;
    sim::BrokerStore& s = broker_->Store();
    ASSERT_TRUE(s.AddUser(kLogin, kPassword, "張期貨"));
    ASSERT_TRUE(s.AddUser(kLogin2, kPassword2, "李選擇"));
    ASSERT_TRUE(s.AddUser(kLogin3, kPassword3, "吳路人"));
    ASSERT_TRUE(s.AddAccount({kAccount, kLogin, "F", "張期貨"}));
    ASSERT_TRUE(s.AddAccount({kStockAccount, kLogin, "S", "張期貨"}));
    ASSERT_TRUE(s.AddAccount({kAccount2, kLogin2, "F", "李選擇"}));
    ASSERT_TRUE(s.AddAccount({kAccount3, kLogin3, "F", "吳路人"}));
    // The two customers' logins are linked (further logins of one customer),
    // so a call made for both may act for the accounts of both.
    ASSERT_TRUE(sim::overseas::OverseasBooks(s).LinkLogins(kLogin, kLogin2));
    ASSERT_TRUE(sim::overseas::OverseasBooks(s).LinkLogins(kLogin2, kLogin));
    ASSERT_EQ(Svc()->Init(broker_->SetupXml(1, 10).c_str()), 1);
    Svc()->SetProductMask(2 | 4 | 8);
}

void FuturesTest::TearDown() {
    broker_->Stop();
    broker_.reset();
    onMarket_.reset();
    std::lock_guard<std::mutex> lock(g_cannedMutex);
    g_canned.clear();
}

Call FuturesTest::Request(int subCmd, const std::vector<const RAZTextList*>& accounts, const RAZRowList& rows,
                          const RAZRowList& extras, const RAZTextList& ca) {
    Call c;
    RAZAccountList list(accounts.begin(), accounts.end());
    RAZRowList extraList = extras;
    c.outcome = Svc()->Request(4, subCmd, &list, &ca, &rows, &extraList, &c.xml, &c.block);
    c.result = Read(c.xml);
    return c;
}

void FuturesTest::Answer(const std::string& page, const std::string& xml) {
    {
        std::lock_guard<std::mutex> lock(g_cannedMutex);
        g_canned[page] = xml;
    }
    static std::list<std::string> names;  // page names outlive the broker's copies
    names.push_back(page);
    broker_->SetPage({names.back().c_str(), false, CannedPage});
}

RAZTextList FuturesTest::OrderItem(const std::string& comm, const std::string& side, const std::string& priceType,
                                   const std::string& price, const std::string& qty, const std::string& offset,
                                   const std::string& cond) {
    return RAZTextList{kAccount, "", comm, side, priceType, price, qty, offset, cond, "", "", "0", ""};
}

Call FuturesTest::Place(const RAZTextList& item) {
    Call c = Ask(1, {item});
    EXPECT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
    return c;
}

} // namespace futtest
