// libtshld.so end to end: loaded by path with dlopen, driven through its one
// export by the host stand-in, against the simulated broker.
#include "simbroker/broker.h"
#include "test_home.h"
#include "tshost.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const char* kLogin = "B220033445";
const char* kPassword = "host-pw-7";

class HostEnv : public ::testing::Environment {
public:
    void SetUp() override {
        home = std::make_unique<sorvik::test::TempHome>();
        broker = std::make_unique<sim::SimBroker>();
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        ASSERT_TRUE(broker->Store().AddUser(kLogin, kPassword, "陳大文"));
        ASSERT_TRUE(broker->Store().AddAccount({"7700001", kLogin, "S", "陳大文"}));
        ASSERT_TRUE(host.Load(TSHLD_LIBRARY_PATH, &error)) << error;
    }
    void TearDown() override {
        host.Service()->Uninit();
        broker->Stop();
        broker.reset();
        home.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<sim::SimBroker> broker;
    tshost::TSHost host;
};

HostEnv* g_env = static_cast<HostEnv*>(::testing::AddGlobalTestEnvironment(new HostEnv));

IRAZService* Svc() { return g_env->host.Service(); }

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_env->broker->ClearFaults();
        g_env->broker->SetGzipAnswers(true);
        g_env->broker->SetEncryptAnswers(true);
        ASSERT_EQ(Svc()->Init(g_env->broker->SetupXml(1, 10).c_str()), 1);
    }
    tshost::CallResult Login(const char* password = kPassword) {
        account = tshost::MakeAccount(kLogin, password);
        return g_env->host.Request(1, 10, &account);
    }
    RAZTextList account;
};

} // namespace

TEST(HostExport, HandsOutOneObject) {
    GetTSObjectFn get = g_env->host.Export();
    EXPECT_EQ(get(nullptr), 0);
    IRAZService* a = nullptr;
    IRAZService* b = nullptr;
    ASSERT_EQ(get(&a), 1);
    ASSERT_EQ(get(&b), 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, Svc());
}

TEST_F(HostTest, LogsInThroughTheSharedLibrary) {
    tshost::CallResult r = Login();
    ASSERT_EQ(r.outcome, RAZ_OUTCOME_OK) << r.xml.str();
    EXPECT_EQ(r.view.code, 0);
    EXPECT_NE(r.view.info.find("7700001"), std::string::npos);
    EXPECT_EQ(r.block.text[0], "0");
    EXPECT_EQ(r.block.text[4], "0");
}

TEST_F(HostTest, GzipAndCipherDecodeToThePlainAnswer) {
    tshost::CallResult packed = Login();
    ASSERT_EQ(packed.outcome, RAZ_OUTCOME_OK) << packed.xml.str();
    g_env->broker->SetGzipAnswers(false);
    ASSERT_EQ(Svc()->Init(g_env->broker->SetupXml(0, 10).c_str()), 1);
    tshost::CallResult plain = Login();
    ASSERT_EQ(plain.outcome, RAZ_OUTCOME_OK) << plain.xml.str();
    EXPECT_EQ(tshost::WithoutServerTime(packed.xml), tshost::WithoutServerTime(plain.xml));
}

TEST_F(HostTest, BadAnswersAreErrorsNeverSuccess) {
    struct Case {
        const char* name;
        sim::BrokerFaultSpec fault;
        const char* desc;
        int clientError;
    };
    const Case cases[] = {
        {"http 500", {sim::BrokerFault::Http500, 0}, "(E002)伺服器回傳錯誤: HTTP狀態碼=[500]。", 1},
        {"truncated gzip", {sim::BrokerFault::TruncatedGzip, 0}, "(E007)讀取資料錯誤：壓縮模組。 ", 1},
        {"key header", {sim::BrokerFault::BadKeyHeader, 0}, "(E008)讀取資料錯誤：解密模組。 ", 1},
        {"wrong key", {sim::BrokerFault::WrongKey, 0}, "(E003)處理錯誤：不正確的資料格式。", 0},
        {"no result root", {sim::BrokerFault::NoResultRoot, 0}, "(E003)處理錯誤：不正確的資料格式。", 0},
        {"malformed", {sim::BrokerFault::Malformed, 0}, "(E003)處理錯誤：不正確的資料格式。", 0},
        {"time-out", {sim::BrokerFault::Delay, 2500}, "(E001)網路錯誤：1 秒內未收到完整回應。", 1},
    };
    ASSERT_EQ(Svc()->Init(g_env->broker->SetupXml(1, 1).c_str()), 1);  // one second
    for (const Case& c : cases) {
        g_env->broker->ClearFaults();
        g_env->broker->SetFault("eAccountStatusHtm.aspx", c.fault);
        tshost::CallResult r = Login();
        EXPECT_EQ(r.outcome, RAZ_OUTCOME_FAIL) << c.name;
        EXPECT_TRUE(r.view.wellFormed) << c.name;
        EXPECT_EQ(r.view.code, 8200) << c.name;
        EXPECT_EQ(r.view.errCode, "8200") << c.name;
        EXPECT_EQ(r.view.desc, c.desc) << c.name;
        EXPECT_EQ(r.view.clientError, c.clientError) << c.name;
        EXPECT_EQ(r.block.text[0], "8200") << c.name;
        EXPECT_EQ(r.block.text[2], CString(c.desc)) << c.name;
    }
}

TEST_F(HostTest, SocketPreparationOfAQueryFails) {
    RAZTextList acc = tshost::MakeAccount(kLogin, kPassword);
    RAZAccountList accounts{&acc};
    RAZRowList rows;
    RAZSocketRecord record;
    RAZCallerBlock block;
    CString xml;
    EXPECT_EQ(Svc()->PrepareSocketRequest(1, 10, &accounts, nullptr, &rows, nullptr, &record, &xml, &block),
              RAZ_OUTCOME_FAIL);
    tshost::ResultView v = tshost::ReadResult(xml);
    EXPECT_EQ(v.code, 8001);
    EXPECT_EQ(v.clientError, 1);
    EXPECT_EQ(block.text[0], "8001");
}

TEST_F(HostTest, SmallSlots) {
    char id[8];
    EXPECT_EQ(Svc()->GetBrokerID(id, sizeof id), 1);
    EXPECT_STREQ(id, "HLD");
    char tiny[2] = {'x', 'x'};
    EXPECT_EQ(Svc()->GetBrokerName(tiny, sizeof tiny), 0);
    EXPECT_EQ(tiny[0], '\0');
    EXPECT_EQ(tiny[1], 'x');  // nothing written past the caller's buffer
    EXPECT_EQ(Svc()->GetSocketOrder(), 0);
    EXPECT_EQ(Svc()->GetStockOrderExpireTime(), 30);
    EXPECT_EQ(Svc()->GetQVSEncrypt(), 1);
    EXPECT_EQ(Svc()->CheckDailyReset(1), 0);
    EXPECT_EQ(Svc()->GetBrokerLogo(), nullptr);
    EXPECT_EQ(Svc()->LoadConfigTexts(), 1);
    EXPECT_NE(Svc()->GetConfigText(1), nullptr);
}

// The logo comes as its picture (no bitmap handle crosses into the host): the
// broker's 360 by 48 picture, the same bytes on every call.
TEST_F(HostTest, TheBrokerLogoIsHandedOutAsItsPicture) {
    const unsigned char* data = nullptr;
    size_t size = 0;
    ASSERT_EQ(Svc()->GetBrokerLogoPicture(&data, &size), 1);
    ASSERT_NE(data, nullptr);
    const std::string picture(reinterpret_cast<const char*>(data), size);
    EXPECT_EQ(picture.rfind("<svg ", 0), 0u);
    EXPECT_NE(picture.find("width=\"360\" height=\"48\""), std::string::npos);
    EXPECT_NE(picture.find("恆利達證券"), std::string::npos) << "the broker's name is in its logo";
    const unsigned char* again = nullptr;
    size_t againSize = 0;
    ASSERT_EQ(Svc()->GetBrokerLogoPicture(&again, &againSize), 1);
    EXPECT_EQ(again, data);
    EXPECT_EQ(againSize, size);
    EXPECT_EQ(Svc()->GetBrokerLogoPicture(nullptr, &size), 0);
    EXPECT_EQ(Svc()->GetBrokerLogoPicture(&data, nullptr), 0);
}

TEST_F(HostTest, RequestBeforeInitLeavesTheOutputAlone) {
    Svc()->Uninit();
    tshost::CallResult r = Login();
    EXPECT_EQ(r.outcome, 0);
    EXPECT_TRUE(r.xml.IsEmpty());
}
