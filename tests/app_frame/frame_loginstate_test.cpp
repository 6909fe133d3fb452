// The main frame on a login-state change (0x46E, event 18 "state service-id"):
// logged in (2) rebuilds the menus and applies the fill-report bar right,
// whichever trading service it concerns; logged out (0) clears the login
// state and drops a shell command that waited for the login.
#include "frame_fixture.h"

#include "app/managers/qvcmgr.h"
#include "app/mainframe/shellcmd.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbars.h"
#include "qvs/qvsapi.h"
#include "win32/afxext.h"

#include <cstring>

namespace frametest {
namespace {

void SendEvent(HWND frame, const char* text) {
    char block[512] = {};
    const int32_t kind = 18;
    std::memcpy(block, &kind, sizeof kind);
    std::strncpy(block + 76, text, sizeof block - 77);
    ::SendMessage(frame, WM_QVS_NOTIFY, QVS_NOTIFY_EVENT, reinterpret_cast<LPARAM>(block));
}

BOOL IsShown(CWnd* bar) { return bar && bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE) != 0; }

TEST_F(FrameTest, ALoginRebuildsTheMenusAndAppliesTheFillBarRight) {
    CUserSettings* user = GetUserSettingStore();
    ASSERT_NE(user, nullptr);
    const CString rightsBefore = user->AppID();
    CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    const int menus = menuBar->GetControls()->GetCount();
    ASSERT_GT(menus, 0);
    CWnd* fillBar = frame->GetFillReportBar();
    ASSERT_NE(fillBar, nullptr);

    struct Case {
        const char* rights;   // the user's application rights
        int showFillBar;      // the user's choice to see the bar
        const char* event;
        BOOL shown;
    };
    const Case cases[] = {
        {"3,14,20", 1, "2", TRUE},
        {"3,140", 1, "2", FALSE},       // 140 is not 14
        {"14", 0, "2", FALSE},          // not chosen
        {"14", 1, "2 othersvc", TRUE},  // another service than the active one: still applied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rights) + " " + c.event);
        user->AppID(c.rights);
        frame->GetRegistry().Save(frame->GetSettingSection(), "ShowMatchReporBar", c.showFillBar);
        frame->LoadSettings();
        frame->ShowBar(fillBar, !c.shown);
        // A control that the configuration does not give goes with the rebuild.
        menuBar->GetControls()->Add(xtpControlButton, 59999);
        SendEvent(hFrame, c.event);
        EXPECT_EQ(menuBar->GetControls()->FindControl(59999), nullptr) << "the menus were rebuilt";
        EXPECT_EQ(menuBar->GetControls()->GetCount(), menus);
        EXPECT_EQ(IsShown(fillBar), c.shown);
    }
    user->AppID(rightsBefore.IsEmpty() ? CString("0") : rightsBefore);
}

TEST_F(FrameTest, ALogoutClearsTheLoginStateAndTheWaitingShellCommand) {
    CShellCmd cmd;
    ASSERT_TRUE(ParseShellCmd("x,tick,2330.TW", cmd));
    struct Case {
        const char* event;
        int loginStateAfter;
        BOOL commandKept;
    };
    const Case cases[] = {
        {"0", 0, FALSE},
        {"0 othersvc", 0, FALSE},
        {"1", 1, TRUE},   // logging in changes neither
        {"3", 1, TRUE},   // the session's own states neither
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        frame->SetLoginState(1);
        SetPendingShellCmd(cmd);
        SendEvent(hFrame, c.event);
        EXPECT_EQ(frame->GetLoginState(), c.loginStateAfter);
        EXPECT_EQ(GetPendingShellCmd()->m_nAction != 0, c.commandKept != FALSE);
        ClearPendingShellCmd();
    }
    EXPECT_TRUE(asked.empty()) << "nothing to save, nothing asked";
}

// A trading service's login and logout (notification 8: the service, its
// state, the type-to-read flag) reach the frame manager's trade windows.
TEST_F(FrameTest, ATradeServiceLoginReachesTheFrameManager) {
    const struct {
        const char* service;
        int32_t loggedIn;
        int stateAfter;
    } cases[] = {{"TS-SIM", 1, 2}, {"TS-SIM", 0, 0}, {"TS-OTHER", 7, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        char block[512] = {};
        std::strncpy(block, c.service, 31);
        std::memcpy(block + 32, &c.loggedIn, sizeof c.loggedIn);
        std::memcpy(block + 36, &c.loggedIn, sizeof c.loggedIn);
        ::SendMessage(hFrame, WM_QVS_NOTIFY, QVS_NOTIFY_TSSTATUS, reinterpret_cast<LPARAM>(block));
        EXPECT_EQ(mgr->GetTradeLoginState(), c.stateAfter);
        EXPECT_STREQ(mgr->GetTradeLoginService().GetString(), c.service);
    }
    // A record without data is ignored.
    ::SendMessage(hFrame, WM_QVS_NOTIFY, QVS_NOTIFY_TSSTATUS, 0);
    EXPECT_EQ(mgr->GetTradeLoginState(), 2);
}

TEST_F(FrameTest, OnlyTheDigitsOfARightCount) {
    CUserSettings* user = GetUserSettingStore();
    const CString before = user->AppID();
    const struct {
        const char* rights;
        BOOL has14;
    } cases[] = {{"14", TRUE}, {" 1 , 14 ;2", TRUE}, {"114,41", FALSE}, {"14a", FALSE}, {"0", FALSE}};
    for (const auto& c : cases) {
        user->AppID(c.rights);
        EXPECT_EQ(CMainFrame::HasAppRight(14), c.has14) << c.rights;
    }
    user->AppID(before.IsEmpty() ? CString("0") : before);
}

} // namespace
} // namespace frametest
