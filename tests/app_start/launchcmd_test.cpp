// The broker web page's launch option on the program's own command line: it
// reaches the frame manager as its launch request, which keeps the launch
// values for the login that follows.
#include "app/framemgr/framemgr.h"
#include "app/managers/qvcmgr.h"
#include "app/managers/setupcmdline.h"
#include "info/usersettings.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LaunchCommand : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        mgr_ = new CFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        settings_ = GetUserSettingStore();
        ASSERT_NE(settings_, nullptr);
        settings_->TradeLogin() = CTradeLoginSettings();
        settings_->LoginID("U0");
    }
    void TearDown() override {
        settings_->TradeLogin() = CTradeLoginSettings();
        if (mgr_ && ::IsWindow(mgr_->m_hWnd)) mgr_->DestroyWindow();
        win32ui::PumpPendingMessages();
    }

    sorvik::test::TempHome home_;
    CFrameMgr* mgr_ = nullptr;
    CUserSettings* settings_ = nullptr;
};

TEST_F(LaunchCommand, LaunchOptionReachesTheFrameManager) {
    struct Case {
        const char* line;
        BOOL handled;
        const char* id;       // the login id and token kept afterwards
        const char* token;
    } cases[] = {
        {"sorvikhld /launchVask", FALSE, "U0", ""},                       // no value
        {"sorvikhld /launchVask ,,,", FALSE, "U0", ""},                   // only commas
        {"sorvikhld /launchVask /x 1", FALSE, "U0", ""},                  // the next option is no value
        {"sorvikhld /LAUNCHVASK a=U1&c=T1", FALSE, "U0", ""},             // the name as written only
        {"sorvikhld /Install 1 /launchVask a=U2&c=T2,b", TRUE, "U2", "T2,b"},
        {"sorvikhld -launchVask a%3DU3%26c%3DT3", TRUE, "U3", "T3"},      // URL-encoded
        {"sorvikhld /launchVask a=U4&c=T\x01", FALSE, "U0", ""},          // control character
        {"sorvikhld /launchVask a=U5%0A&c=T5", FALSE, "U0", ""},          // one once decoded
        {"sorvikhld /launchVask a=U6%00&c=T6", FALSE, "U0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        settings_->TradeLogin() = CTradeLoginSettings();
        settings_->LoginID("U0");
        CSetupCmdLine cmd{CString(c.line)};
        EXPECT_EQ(GetQvcMgr()->HandleVexoLCmd(cmd, mgr_), c.handled);
        EXPECT_EQ(std::string(settings_->LoginID()), c.id);
        EXPECT_EQ(std::string(settings_->TradeLogin().LaunchToken), c.token);
    }
}

TEST_F(LaunchCommand, ValuesTooLongOrWithoutAFrameManagerAreNotPassedOn) {
    const std::string longValue = "a=U5&c=" + std::string(CQvcMgr::kMaxLaunchValue, 'x');
    CSetupCmdLine tooLong{CString(("sorvikhld /launchVask " + longValue).c_str())};
    EXPECT_FALSE(GetQvcMgr()->HandleVexoLCmd(tooLong, mgr_));
    EXPECT_EQ(std::string(settings_->LoginID()), "U0");
    CSetupCmdLine fine{CString("sorvikhld /launchVask a=U6&c=T6")};
    EXPECT_FALSE(GetQvcMgr()->HandleVexoLCmd(fine, nullptr));
    // Two launch options: each is passed on, the later values stay.
    CSetupCmdLine twice{CString("sorvikhld /launchVask a=U7&c=T7 /launchVask a=U8&c=T8")};
    EXPECT_TRUE(GetQvcMgr()->HandleVexoLCmd(twice, mgr_));
    EXPECT_EQ(std::string(settings_->LoginID()), "U8");
}

} // namespace
