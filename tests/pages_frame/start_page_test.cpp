// A main frame shown before the login made the program ready (the simulated
// market logs its user in after the first paint) opens the start page it
// skipped once a login succeeds; a failed login opens nothing.
#include "frame_fixture.h"

#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/doc/qvdoc.h"
#include "app/startup/sorvikapp.h"
#include "qvs/qvsapi.h"

#include <cstdint>

namespace panetest {
namespace {

// TRUE when the frame's active screen shows a page rather than the empty view.
bool ShowsAPage(CMainFrame* frame)
{
    CqvDoc* doc = frame ? frame->GetActiveDoc() : nullptr;
    return doc && !(doc->IsModuleDoc() && doc->GetModuleNo() == 0);
}

void SendLoginResult(HWND mgr, int32_t result)
{
    ::SendMessage(mgr, WM_QVS_NOTIFY, QVS_NOTIFY_LOGIN, reinterpret_cast<LPARAM>(&result));
    win32ui::PumpPendingMessages();
}

TEST_F(PageFrameTest, AFrameShownBeforeTheLoginOpensItsStartPageOnceTheLoginSucceeds)
{
    QVSAppInitState(0);
    ASSERT_FALSE(app->RefreshAppStartState());
    ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
    win32ui::PumpPendingMessages();
    CMainFrame* late = mgr->GetMainFrame(mgr->GetMainFrameCount() - 1);
    ASSERT_NE(late, frame);
    EXPECT_FALSE(ShowsAPage(late));

    SendLoginResult(mgrHwnd, QVS_RESULT_BAD_PASSWORD);
    EXPECT_FALSE(ShowsAPage(late));

    // The login reports that it runs, as the login dialog does.
    QVSAppInitState(3);
    SendLoginResult(mgrHwnd, QVS_RESULT_OK);
    EXPECT_TRUE(app->IsAppStartStateReady());
    EXPECT_TRUE(ShowsAPage(late));
    EXPECT_EQ(late->GetCurrentScreen(), 0);
    QVSAppInitState(0);
}

} // namespace
} // namespace panetest
