/*
 * Registers the test program's one global environment during static initialisation, so gtest runs
 * SetUp before the first test and TearDown after the last. SetUp makes the home folder before it
 * starts the broker and adds the login with its accounts. TearDown goes in reverse: service,
 * broker, folder.
 */
#include "core_env.h"

namespace tshldtest {

namespace {
CoreEnv* g_env = nullptr;
// gtest owns the environment once registered.
const bool g_registered = [] {
    g_env = new CoreEnv();
    ::testing::AddGlobalTestEnvironment(g_env);
    return true;
}();
} // namespace

CoreEnv& CoreEnv::Get() { return *g_env; }

void CoreEnv::SetUp() {
    home_ = std::make_unique<sorvik::test::TempHome>();
    broker_ = std::make_unique<sim::SimBroker>();
    std::string error;
    ASSERT_TRUE(broker_->Start(&error)) << error;
    ASSERT_TRUE(broker_->Store().AddUser(kLogin, kPassword, "王小明"));
    ASSERT_TRUE(broker_->Store().AddAccount({kAccount, kLogin, "S", "王小明"}));
    ASSERT_TRUE(broker_->Store().AddAccount({"F000111", kLogin, "F", "王小明"}));
}

void CoreEnv::TearDown() {
    RAZService::Instance().Uninit();
    broker_->Stop();
    broker_.reset();
    home_.reset();
}

bool CoreEnv::InitService(int encrypt, const std::string& extra) {
    std::string xml = broker_->SetupXml(encrypt, 10);
    // The extra elements go just before the last closing tag, so the set-up text must contain that
    // tag.
    if (!extra.empty())
        xml.insert(xml.rfind("</TSInitData>"), extra);
    return RAZService::Instance().Init(xml.c_str()) == 1;
}

RAZTextList Account(const char* login, const char* password) {
    RAZTextList a(7);
    a[0] = kAccount;
    a[1] = login;
    a[2] = password;
    return a;
}

} // namespace tshldtest
