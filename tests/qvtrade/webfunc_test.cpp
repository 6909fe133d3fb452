// The broker's web functions end to end: the trade centre asks the simulated
// broker, through the proxy and the real libtshld.so, for a web function's
// address; the answer reaches the asking window as the trade library's report
// 6, and the address opens the broker's page once.
#include "qvtrade/accountstore.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/tradecenter.h"

#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "simbroker/webpages.h"
#include "test_home.h"
#include "win32/msgbox.h"
#include "win32/winuser.h"
#include "win32/wnd.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kService = "tshld";
const char* kLogin = "W123456780";
const char* kPassword = "web-Pw-1357";
const char* kStockAccount = "9800041";
const char* kHKAccount = "HK00041";
const char* kHKAccount2 = "HK00042";

std::vector<VTWebFuncAnswer> g_answers;
bool g_loggedIn = false;
int g_loginCode = -1;

LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VT_TRADE_REPORT && wp == VT_REPORT_WEBFUNC) {
        g_answers.push_back(*reinterpret_cast<const VTWebFuncAnswer*>(lp));
        return 1;
    }
    if (msg == WM_VT_LOGIN_RESULT) {
        g_loggedIn = true;
        g_loginCode = reinterpret_cast<const VTLoginResult*>(lp)->code;
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// The account store's default accounts by market letter.
class Accounts : public IAccountMgr {
public:
    CString def;
    CString GetDefaultAccount(const CString& type) override { return type == "H" ? def : CString(); }
    int GetUIDList(CStringArray&) override { return 0; }
};

class WebFuncEnv : public ::testing::Environment {
public:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        home = std::make_unique<sorvik::test::TempHome>();
        broker = std::make_unique<sim::SimBroker>();
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        sim::BrokerStore& s = broker->Store();
        ASSERT_TRUE(s.AddUser(kLogin, kPassword, "吳網頁"));
        ASSERT_TRUE(s.AddAccount({kStockAccount, kLogin, "S", "吳網頁"}));
        ASSERT_TRUE(s.AddAccount({kHKAccount, kLogin, "HK", "吳網頁"}));
        ASSERT_TRUE(s.AddAccount({kHKAccount2, kLogin, "HK", "吳網頁"}));
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, kService);
        std::strcpy(ts.Name, "豪利達證券");
        ASSERT_TRUE(QVSAddTS(&ts));
        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        ASSERT_TRUE(VTPInit(nullptr, "", 1));
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "WebFuncTestOwner";
        RegisterClass(&wc);
        ASSERT_NE(CDealMgr::Create(), nullptr);
    }
    void TearDown() override {
        CDealMgr::Destroy();
        VTPFini();
        broker->Stop();
        broker.reset();
        home.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<sim::SimBroker> broker;
};

WebFuncEnv* g_env = static_cast<WebFuncEnv*>(::testing::AddGlobalTestEnvironment(new WebFuncEnv));

// The ticket of an address the broker gave ("...?t=<ticket>").
std::string TicketOf(const std::string& address) {
    const std::size_t at = address.find("?t=");
    return at == std::string::npos ? std::string() : address.substr(at + 3);
}

// The one address of an answer's XML.
std::string AddressOf(const CString& xml) {
    const std::string text = xml.str();
    const std::size_t open = text.find("<Data>"), close = text.find("</Data>");
    if (open == std::string::npos || close == std::string::npos || text.find("<Data>", close) != std::string::npos)
        return {};
    return text.substr(open + 6, close - open - 6);
}

sim::HttpRequest Get(const std::string& path, const std::string& ticket) {
    sim::HttpRequest r;
    r.method = "GET";
    r.path = path;
    r.query = "t=" + ticket;
    r.target = path + "?" + r.query;
    return r;
}

class WebFunc : public ::testing::Test {
protected:
    void SetUp() override {
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxTexts_.push_back(e.text);
            return IDOK;
        });
        owner_.Attach(CreateWindowEx(0, "WebFuncTestOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                     nullptr));
        ASSERT_TRUE(owner_.GetSafeHwnd());
        mgr_ = DealMgr();
        ITSConfig* config = mgr_->GetConfigObject(kService);
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->SetInitData(g_env->broker->SetupXml(1, 10).c_str()), 1);
        config->SetProductMask(1 | 2 | 4 | 8 | 16);
        if (mgr_->TradeConnState(kService) != VT_CONN_READY) {
            g_loggedIn = false;
            ASSERT_TRUE(mgr_->Login(kService, kLogin, kPassword, owner_.GetSafeHwnd()));
            ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loggedIn; }, 20000));
            ASSERT_EQ(g_loginCode, 0);
        }
        g_answers.clear();
    }
    void TearDown() override { DestroyWindow(owner_.Detach()); }

    // Asks and waits for the answer.
    VTWebFuncAnswer Ask(const char* function, int accountType, IAccountMgr* accounts, ITSParam* param = nullptr) {
        g_answers.clear();
        EXPECT_EQ(TradeCenter()->QueryGenAPIMenuDB(&owner_, &owner_, function, param, accountType, accounts, ""), 2)
            << function;
        EXPECT_TRUE(win32ui::PumpMessagesUntil([] { return !g_answers.empty(); }, 20000)) << function;
        EXPECT_EQ(TradeCenter()->GetWebFuncPending(), 0);
        return g_answers.empty() ? VTWebFuncAnswer{} : g_answers.front();
    }

    CDealMgr* mgr_ = nullptr;
    CWnd owner_;
    std::vector<std::string> boxTexts_;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
};

// Each web function gives one address on the broker's web site with a ticket
// that opens its page once; the account it acts for is the store's default
// of its market, else the first of that market, and none for type -1.
TEST_F(WebFunc, EachFunctionOpensItsPageOnceForTheCustomer) {
    sim::BrokerWebPages pages(g_env->broker->Store());
    Accounts store;
    struct Case {
        const char* function;
        int accountType;
        const char* preferred;   // the store's default overseas account
        const char* sentAccount; // what the request names
        const char* path;
        sim::HttpResponse (sim::BrokerWebPages::*page)(const sim::HttpRequest&) const;
        const char* shows;       // a text of the page
    };
    const Case cases[] = {
        {"eFundWeb", 3, kHKAccount2, kHKAccount2, "/broker/web/fund.aspx", &sim::BrokerWebPages::FundWeb,
         "申購帳號：HK00042"},
        {"eFundWeb", 3, "", kHKAccount, "/broker/web/fund.aspx", &sim::BrokerWebPages::FundWeb, "申購帳號：HK00041"},
        {"eFundWeb", 3, "HK09999", kHKAccount, "/broker/web/fund.aspx", &sim::BrokerWebPages::FundWeb,
         "豪利達全球科技基金"},
        {"eCACenterTrust", -1, kHKAccount2, "", "/broker/web/catrust.aspx", &sim::BrokerWebPages::CertificateTrust,
         "尚未申請憑證"},
        {"eChangPwdTrust", -1, "", "", "/broker/web/pwdtrust.aspx", &sim::BrokerWebPages::PasswordTrust,
         "確認新密碼"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        store.def = c.preferred;
        const VTWebFuncAnswer answer = Ask(c.function, c.accountType, &store);
        EXPECT_EQ(answer.first, c.function);
        const std::string address = AddressOf(answer.second);
        EXPECT_EQ(address.find(std::string("http://[SORVIK.HTMLSERVER]") + c.path + "?t="), 0u) << address;
        auto sent = g_env->broker->LastParams("eGenAPIMenu.aspx");
        EXPECT_EQ(sent["p0"], c.function);
        EXPECT_EQ(sent["p1"], c.sentAccount);
        const std::string ticket = TicketOf(address);
        ASSERT_EQ(ticket.size(), 32u);
        sim::HttpResponse first = (pages.*c.page)(Get(c.path, ticket));
        EXPECT_EQ(first.status, 200);
        EXPECT_NE(first.body.find(c.shows), std::string::npos) << first.body;
        EXPECT_EQ((pages.*c.page)(Get(c.path, ticket)).status, 403) << "a ticket opens its page once";
    }
    // A ticket opens only its own function's page.
    const std::string fund = TicketOf(AddressOf(Ask("eFundWeb", 3, &store).second));
    EXPECT_EQ(pages.CertificateTrust(Get("/broker/web/catrust.aspx", fund)).status, 403);
    EXPECT_TRUE(boxTexts_.empty());
}

// The parameter object's fields go with the question after the function and
// the account.
TEST_F(WebFunc, TheParameterFieldsGoWithTheQuestion) {
    ITSParam* param = nullptr;
    ASSERT_TRUE(VTPCreateTSParam(&param));
    param->SetOption(0, 0);
    EXPECT_EQ(param->GetOption(0), 0);
    EXPECT_EQ(param->GetOption(3), 0) << "an option never set";
    EXPECT_EQ(param->AddField("F0101"), 0);
    EXPECT_EQ(param->GetCount(), 1);
    EXPECT_EQ(param->GetField(1), nullptr);
    Ask("eFundWeb", 3, nullptr, param);
    param->Release();
    auto sent = g_env->broker->LastParams("eGenAPIMenu.aspx");
    EXPECT_EQ(sent["p1"], kHKAccount);
    EXPECT_EQ(sent["p2"], "F0101");
}

// A function the broker does not offer is refused in the broker's words on
// the parent; the owner still hears that the question ended, with no address.
// Without an owner or a function name nothing is asked.
TEST_F(WebFunc, ARefusalIsShownAndTheAnswerHoldsNoAddress) {
    const VTWebFuncAnswer answer = Ask("eNoSuchWeb", -1, nullptr);
    EXPECT_EQ(answer.first, "eNoSuchWeb");
    EXPECT_EQ(answer.second, "<Info/>");
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_NE(boxTexts_[0].find("此項網路服務未開放"), std::string::npos) << boxTexts_[0];

    EXPECT_EQ(TradeCenter()->QueryGenAPIMenuDB(&owner_, nullptr, "eFundWeb", nullptr, 3, nullptr, ""), 0);
    EXPECT_EQ(TradeCenter()->QueryGenAPIMenuDB(&owner_, &owner_, "", nullptr, 3, nullptr, ""), 0);
    EXPECT_EQ(TradeCenter()->GetWebFuncPending(), 0);
}

// The password page changes the trade password through its form: a form
// ticket per shown form, the old password proved, the new one checked.
TEST_F(WebFunc, ThePasswordPageChangesThePasswordThroughItsForm) {
    sim::BrokerWebPages pages(g_env->broker->Store());
    sim::BrokerStore& books = g_env->broker->Store();
    const std::string ticket = TicketOf(AddressOf(Ask("eChangPwdTrust", -1, nullptr).second));
    sim::HttpResponse form = pages.PasswordTrust(Get("/broker/web/pwdtrust.aspx", ticket));
    ASSERT_EQ(form.status, 200);
    auto formTicket = [](const std::string& body) {
        const std::string mark = "name=\"f\" value=\"";
        const std::size_t at = body.find(mark);
        return at == std::string::npos ? std::string() : body.substr(at + mark.size(), 32);
    };
    struct Case {
        const char* old;
        const char* fresh;
        const char* again;
        const char* shows;
        bool changed;
    };
    const Case cases[] = {
        {"wrong-Pw-1", "newPw2468", "newPw2468", "原密碼錯誤", false},
        {kPassword, "newPw2468", "newPw2469", "兩次輸入的新密碼不同", false},
        {kPassword, "ab1", "ab1", "6至16位英文字母或數字", false},
        {kPassword, "newPw2468", "newPw2468", "交易密碼已變更", true},
    };
    std::string f = formTicket(form.body);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        ASSERT_EQ(f.size(), 32u);
        sim::HttpRequest post;
        post.method = "POST";
        post.path = "/broker/web/pwdtrust.aspx";
        post.target = post.path;
        post.body = "f=" + f + "&old=" + c.old + "&new=" + c.fresh + "&again=" + c.again;
        sim::HttpResponse r = pages.PasswordTrust(post);
        EXPECT_EQ(r.status, 200);
        EXPECT_NE(r.body.find(c.shows), std::string::npos) << r.body;
        EXPECT_EQ(books.CheckPassword(kLogin, "newPw2468"), c.changed);
        EXPECT_EQ(pages.PasswordTrust(post).status, 403) << "a form ticket is taken once";
        f = formTicket(r.body);
    }
    ASSERT_TRUE(books.SetPassword(kLogin, kPassword));
}

} // namespace
