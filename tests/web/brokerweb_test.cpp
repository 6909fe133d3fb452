// The broker's web function pages in the HTML control, as the customer sees
// them after the program opened the address the broker gave: the fund list
// with the customer's overseas account, the certificates, the password form;
// a used ticket gets the refusal page.
#include "web_fixture.h"

#include "simbroker/store.h"
#include "simbroker/webpages.h"
#include "simweb/website.h"

#include <cstdlib>
#include <memory>

namespace {

const char* kLogin = "W223456781";

// Members are destroyed in reverse order, so the pages go before the server and the store they
// were given. Keep that order when adding a member.
class BrokerWebTest : public WebTest {
protected:
    void SetUp() override {
        WebTest::SetUp();
        // An in-memory database: each test starts with an empty store and leaves no file behind.
        ASSERT_TRUE(store_.Open(":memory:"));
        ASSERT_TRUE(store_.AddUser(kLogin, "web-Pw-2468", "吳網頁"));
        ASSERT_TRUE(store_.AddAccount({"HK00051", kLogin, "HK", "吳網頁"}));
        sim::BrokerCertificate cert;
        cert.market = "S";
        cert.classId = "TWCA.Cert";
        cert.signer = "0A1B2C3D";
        store_.SetCertificate(kLogin, cert);
        site_ = std::make_unique<sim::HttpServer>();
        web_ = std::make_unique<simweb::WebSite>(*site_);
        pages_ = std::make_unique<sim::BrokerWebPages>(store_);
        pages_->Register(*site_);
        ASSERT_TRUE(site_->Start());
        // The port is known once the server runs, so its address joins the trusted list after
        // Start and before the first page is loaded.
        web::SetTrustedHosts({"127.0.0.1:" + std::to_string(site_->Port())});
    }
    void TearDown() override {
        WebTest::TearDown();
        site_->Stop();
    }
    // Takes a new ticket on each call, tied to the login and the function, so the address it
    // returns is good for one load.
    std::string Address(const char* page, const char* function, const char* account = "") {
        return site_->BaseUrl() + "/broker/web/" + page + "?t=" + store_.NewWebTicket(kLogin, function, account);
    }
    void Picture(const char* name) {
        const char* folder = std::getenv("SORVIK_WEB_PICTURES");
        // Pictures are written only when the variable names a folder. A failing ASSERT leaves this
        // function, not the test that called it.
        if (folder && *folder)
            ASSERT_TRUE(ctrl_.SaveViewToImage((std::string(folder) + "/" + name + ".png").c_str()));
    }

    sim::BrokerStore store_;
    std::unique_ptr<sim::HttpServer> site_;
    std::unique_ptr<simweb::WebSite> web_;
    std::unique_ptr<sim::BrokerWebPages> pages_;
};

TEST_F(BrokerWebTest, EachWebFunctionPageShowsTheCustomersPart) {
    const struct {
        const char* page;
        const char* function;
        const char* title;
        const char* shows;
        const char* picture;
    } cases[] = {
        {"fund.aspx", "eFundWeb", "基金網路下單", "申購帳號：HK00051", "brokerweb_fund"},
        {"catrust.aspx", "eCACenterTrust", "憑證中心", "TWCA.Cert", "brokerweb_catrust"},
        {"pwdtrust.aspx", "eChangPwdTrust", "變更交易密碼", "確認新密碼", "brokerweb_pwdtrust"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // No account is passed, so the fund page has to find HK00051 through the login the ticket
        // was made for.
        const std::string address = Address(c.page, c.function);
        Load(address);
        EXPECT_EQ(c.title, std::string(ctrl_.GetLocationName()));
        EXPECT_NE(Eval("document.body.innerText").find(c.shows), std::string::npos);
        Picture(c.picture);
        // The same address again, not a new one: its ticket was spent by the first load.
        Load(address);
        EXPECT_NE(Eval("document.body.innerText").find("連結已失效"), std::string::npos) << "the ticket was used";
    }
}

} // namespace
