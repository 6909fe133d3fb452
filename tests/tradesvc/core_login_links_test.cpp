// Requests that list several logins: the simulated broker lets a request act
// for the login whose password it proves (the last one listed) and for logins
// linked to it, never for another listed login.
#include "core_env.h"
#include "tshld/razhttp.h"
#include "tshld/razparam.h"

// The broker's links between logins (a private header of the broker's pages).
#include "../../sim/broker/src/pages/overseas/overseas_books.h"

#include <string>
#include <vector>

using tshldtest::CoreEnv;

namespace {

const char* kOwner = "L200000001";       // proves its password
const char* kOwnerPassword = "owner-pw-1";
const char* kVictim = "V200000002";      // someone else
const char* kVictimPassword = "victim-pw-2";
const char* kPartner = "P200000003";     // the owner's further login
const char* kPartnerPassword = "partner-pw-3";

// A page that answers, for every login the call may act for, the login and
// its accounts, as the stock and futures pages gather them.
sim::BrokerAnswer EchoLogins(sim::BrokerCall& call) {
    std::string rows;
    for (const std::string& login : call.loginIds) {
        std::string accounts;
        for (const sim::BrokerAccount& a : call.store->Accounts(login))
            accounts += a.accountId + ";";
        rows += "<Row Login='" + login + "' Accounts='" + accounts + "' />";
    }
    sim::BrokerAnswer answer;
    answer.xml = sim::BrokerResult("<Data>" + rows + "</Data>");
    return answer;
}

RAZTextList Login(const char* id, const char* password) {
    RAZTextList a(7);
    a[1] = id;
    a[2] = password;
    return a;
}

// The library's credential block for the listed logins (the last one's
// password), posted to the echo page; the answer text, or "" when refused.
std::string PostLogins(const std::vector<RAZTextList>& logins, std::string* failure = nullptr) {
    RAZAccountList accounts;
    for (const RAZTextList& l : logins)
        accounts.push_back(&l);
    RAZParamBuilder b;
    b.AddMultiAccountBlock(&accounts, false);
    RAZJob job;
    job.url = (CoreEnv::Get().Broker().StockServer() + "eEchoLogins.aspx").c_str();
    job.params = b.GetTextCopy();
    job.timeout = 10;
    RAZHttpSender sender(1, 0, "M1");
    if (!sender.Send(job)) {
        if (failure)
            *failure = job.clientMessage.str();
        return "";
    }
    return job.answer.str();
}

class LoginLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimBroker& broker = CoreEnv::Get().Broker();
        sim::BrokerStore& s = broker.Store();
        ASSERT_TRUE(s.AddUser(kOwner, kOwnerPassword, "甲"));
        ASSERT_TRUE(s.AddUser(kVictim, kVictimPassword, "乙"));
        ASSERT_TRUE(s.AddUser(kPartner, kPartnerPassword, "甲"));
        s.AddAccount({"OWN0001", kOwner, "S", "甲"});
        s.AddAccount({"VIC0001", kVictim, "S", "乙"});
        s.AddAccount({"VIC0002", kVictim, "F", "乙"});
        s.AddAccount({"PAR0001", kPartner, "S", "甲"});
        ASSERT_TRUE(sim::overseas::OverseasBooks(s).LinkLogins(kOwner, kPartner));
        broker.SetPage({"eEchoLogins.aspx", true, EchoLogins});
        ASSERT_TRUE(CoreEnv::Get().InitService(1));
    }
};

} // namespace

TEST_F(LoginLinksTest, AnotherListedLoginIsNeverActedFor) {
    struct Case {
        const char* what;
        std::vector<RAZTextList> logins;
        const char* answered;  // the logins and accounts the page saw
    };
    const Case cases[] = {
        {"victim with a wrong password", {Login(kVictim, "guess"), Login(kOwner, kOwnerPassword)},
         "<Row Login='L200000001' Accounts='OWN0001;' />"},
        {"victim without a password", {Login(kVictim, ""), Login(kOwner, kOwnerPassword)},
         "<Row Login='L200000001' Accounts='OWN0001;' />"},
        // Only the last login's password travels: even the right one proves nothing.
        {"victim with its own password", {Login(kVictim, kVictimPassword), Login(kOwner, kOwnerPassword)},
         "<Row Login='L200000001' Accounts='OWN0001;' />"},
        {"victim listed twice", {Login(kVictim, ""), Login(kVictim, ""), Login(kOwner, kOwnerPassword)},
         "<Row Login='L200000001' Accounts='OWN0001;' />"},
        // A link goes from the login that proves its password to the other.
        {"linked further login", {Login(kPartner, ""), Login(kOwner, kOwnerPassword)},
         "<Row Login='P200000003' Accounts='PAR0001;' /><Row Login='L200000001' Accounts='OWN0001;' />"},
        {"link the other way", {Login(kOwner, ""), Login(kPartner, kPartnerPassword)},
         "<Row Login='P200000003' Accounts='PAR0001;' />"},
        {"one login", {Login(kOwner, kOwnerPassword)}, "<Row Login='L200000001' Accounts='OWN0001;' />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string answer = PostLogins(c.logins);
        EXPECT_NE(answer.find(std::string("<Data>") + c.answered + "</Data>"), std::string::npos) << answer;
        EXPECT_EQ(answer.find("VIC000"), std::string::npos);
    }
}

TEST_F(LoginLinksTest, TheLoginThatProvesThePasswordMustProveIt) {
    for (const char* password : {"guess", ""}) {
        SCOPED_TRACE(password);
        std::string answer = PostLogins({Login(kOwner, kOwnerPassword), Login(kVictim, password)});
        EXPECT_NE(answer.find("<Error Code='E01'"), std::string::npos) << answer;
        EXPECT_EQ(answer.find("VIC000"), std::string::npos);
        EXPECT_EQ(answer.find("OWN000"), std::string::npos);
    }
    std::string unknown = PostLogins({Login("X999999999", ""), Login(kOwner, kOwnerPassword)});
    EXPECT_NE(unknown.find("<Error Code='E01'"), std::string::npos) << unknown;
}
