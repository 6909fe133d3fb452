// Frame-wide commands of the frame manager that reach the main frames: the
// key tables reloaded in every frame, a message handed to the first frame
// that is not minimised.
#include "frame_fixture.h"

#include "kit/xtpcommandbars.h"
#include "common/base/sysparam.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "common/menu/pagenumbers.h"

#include <memory>

namespace frametest {
namespace {

// The modifier of the first key of the frame's table: Ctrl in the default
// table, Alt in the table of keyboard type 1.
BYTE FirstKeyModifier(CMainFrame* frame) {
    HACCEL table = frame->GetCommandBars()->GetShortcutManager()->GetDefaultAccelerator();
    ACCEL keys[8] = {};
    if (!table || ::CopyAcceleratorTable(table, keys, 8) < 1) return 0;
    return keys[0].fVirt & (FCONTROL | FALT);
}

TEST_F(FrameTest, ReloadCommandGivesEveryFrameTheKeyTableOfTheKeyboardType) {
    ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
    ASSERT_EQ(mgr->GetMainFrameCount(), 2);
    for (int type : {1, 0}) {
        g_pSysParam->SetKeyBoardType(type);
        mgr->SendMessage(WM_COMMAND, 9253, 0);
        for (int i = 0; i < mgr->GetMainFrameCount(); ++i)
            EXPECT_EQ(FirstKeyModifier(mgr->GetMainFrame(i)), type == 1 ? FALT : FCONTROL) << type << " " << i;
    }
}

TEST_F(FrameTest, MessagesGoToTheFirstFrameThatIsNotMinimised) {
    ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
    CMainFrame* second = mgr->GetMainFrame(1);
    frame->ShowWindow(SW_SHOW);
    second->ShowWindow(SW_SHOW);
    EXPECT_TRUE(mgr->ForwardToActiveMainFrame(WM_NULL, 0, 0));
    // A command the frame has no handler for is not taken.
    EXPECT_FALSE(mgr->ForwardToActiveMainFrame(WM_COMMAND, 1, 0));
    frame->ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(mgr->ForwardToActiveMainFrame(WM_NULL, 0, 0));
    second->ShowWindow(SW_MINIMIZE);
    EXPECT_FALSE(mgr->ForwardToActiveMainFrame(WM_NULL, 0, 0)) << "every frame minimised";
    frame->ShowWindow(SW_RESTORE);
    second->ShowWindow(SW_RESTORE);
}

// An address the menu configuration maps to a companion page goes to the
// companion program only with the bridge and the US-market right (function
// 12); otherwise, and for an address that is not mapped, the dispatch goes on.
TEST_F(FrameTest, MappedAddressesGoToTheCompanionWithTheUSMarketRight) {
    const char* mapped = "page://UsQuote.xml";
    CPageNoTable::Instance().SetCompanionTag(CMainFrame::BuildCompanionKey(mapped), "05");
    EXPECT_FALSE(frame->HandleTarvelUS(mapped));   // no bridge yet
    mgr->CreateCompanionBridge();
    struct Case {
        const char* rights;
        const char* url;
        BOOL handled;
    } cases[] = {
        {"<Result><Data><ExchAuth><Exch ID=\"1\" RealExch=\"TW\"/></ExchAuth></Data></Result>", mapped, FALSE},
        {"<Result><Data><ExchAuth><Exch ID=\"12\" RealExch=\"US\"/></ExchAuth></Data></Result>", mapped, TRUE},
        {"<Result><Data><ExchAuth><Exch ID=\"12\" RealExch=\"US\"/></ExchAuth></Data></Result>", "page://Other.xml",
         FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        ASSERT_TRUE(QVSDefaultLogin(c.rights));
        EXPECT_EQ(frame->HandleTarvelUS(c.url), c.handled) << c.url;
    }
    CPageNoTable::Instance().ClearCompanionTags();
    QVSDefaultLogin("<Result><Data/></Result>");
    QVSSetConnState(2);
}

// The pop-up switch 1910 of a main frame's menu is the frame manager's: its
// check mark and its toggle of "ShowPopup".
TEST_F(FrameTest, PopupSwitchOfTheFrameIsTheFrameManagers) {
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    const int kept = settings->ShowPopup;
    struct StateUI : CCmdUI {
        int enabled = -1, checked = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
        void SetCheck(int c) override { checked = c; }
    };
    for (int round = 0; round < 2; ++round) {
        const int before = settings->ShowPopup == 1 ? 1 : 0;
        StateUI ui;
        ui.m_nID = 1910;
        ui.DoUpdate(frame, FALSE);
        EXPECT_EQ(ui.enabled, 1);
        EXPECT_EQ(ui.checked, before);
        frame->SendMessage(WM_COMMAND, 1910, 0);
        EXPECT_EQ(settings->ShowPopup == 1 ? 1 : 0, 1 - before);
    }
    settings->ShowPopup = kept;
}

} // namespace
} // namespace frametest
