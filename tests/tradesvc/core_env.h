#pragma once
// One home folder and one simulated broker for the whole test program (the
// library's logs and secrets live in the home folder the library first saw).
#include "simbroker/broker.h"
#include "test_home.h"
#include "tshld/razservice.h"

#include <gtest/gtest.h>
#include <memory>

namespace tshldtest {

inline const char* kLogin = "A123456789";
inline const char* kPassword = "pw-Secret-1";
inline const char* kAccount = "9801234";

class CoreEnv : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static CoreEnv& Get();
    sim::SimBroker& Broker() { return *broker_; }
    // Runs RAZService::Init with the broker's set-up text plus `extra` elements.
    bool InitService(int encrypt = 1, const std::string& extra = {});

private:
    std::unique_ptr<sorvik::test::TempHome> home_;
    std::unique_ptr<sim::SimBroker> broker_;
};

RAZTextList Account(const char* login = kLogin, const char* password = kPassword);

} // namespace tshldtest
