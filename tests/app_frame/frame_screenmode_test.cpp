// The main frame's display modes (normal, full screen with the full-screen
// bar, full screen without bars), the full-screen bar's window buttons, the
// account screen's fill-report bar and the account report commands.
#include "frame_fixture.h"

#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "app/mainframe/mainstatusbar.h"
#include "common/stock/stockmgr.h"
#include "kit/xtpcommandbars.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace frametest {
namespace {

class ScreenModeTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(20, 20, 740, 520);
        frame->RecalcLayout();
        win32ui::PumpPendingMessages();
    }
    void Send(UINT id) {
        frame->SendMessage(WM_COMMAND, id, 0);
        win32ui::PumpPendingMessages();
    }
    bool Shown(int index) {
        CXTPToolBar* bar = frame->GetToolBar(index);
        return bar && bar->IsVisible();
    }
    bool StatusShown() {
        CWnd* status = frame->GetStatusBar();
        return status && status->IsWindowVisible();
    }
    bool Enabled(UINT id) {
        struct UI : CCmdUI {
            void Enable(BOOL on) override { enabled = on != FALSE; }
            bool enabled = true;
        } ui;
        ui.m_nID = id;
        ui.DoUpdate(frame, TRUE);
        return ui.enabled;
    }
};

// 6207 and 6251 toggle the modes: the caption and the bars go (the
// full-screen bar shows only in mode 1), and the way back brings them and the
// window's place back; after a switch between modes 1 and 2, or from a
// maximised window, the way back shows the window maximised. The window
// buttons act only in mode 1.
TEST_F(ScreenModeTest, FullScreenModesHideTheBarsAndComeBackAsTheyWere) {
    ASSERT_TRUE(Shown(CMainFrame::kEasyBar));
    ASSERT_TRUE(StatusShown());
    CRect before;
    frame->GetWindowRect(&before);
    struct Step {
        const char* what;
        UINT command;
        int mode;
        bool zoomed;   // in mode 0: maximised, else at its place before
    } const steps[] = {
        {"minimise outside the mode", 6445, 0, false},
        {"close outside the mode", 6447, 0, false},
        {"restore outside the mode", 6446, 0, false},
        {"full screen", 6207, 1, false},
        {"restore", 6446, 0, false},
        {"full screen again", 6207, 1, false},
        {"without bars", 6251, 2, false},
        {"restore outside mode 1", 6446, 2, false},
        {"full screen from without bars", 6207, 1, false},
        {"restore after both modes", 6446, 0, true},
        {"without bars from maximised", 6251, 2, false},
        {"without bars again: normal", 6251, 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Send(step.command);
        ASSERT_TRUE(::IsWindow(hFrame));
        EXPECT_FALSE(frame->IsIconic());
        EXPECT_EQ(frame->GetScreenMode(), step.mode);
        EXPECT_EQ(frame->IsFullScreen(), step.mode == 1);
        EXPECT_EQ(frame->IsBareFullScreen(), step.mode == 2);
        EXPECT_EQ(Shown(CMainFrame::kFullScreenBar), step.mode == 1);
        EXPECT_EQ(Shown(CMainFrame::kEasyBar), step.mode == 0);
        EXPECT_EQ(StatusShown(), step.mode == 0);
        EXPECT_EQ((frame->GetStyle() & WS_CAPTION) != 0, step.mode == 0);
        for (UINT id : {6445u, 6446u, 6447u}) EXPECT_EQ(Enabled(id), step.mode == 1) << id;
        if (step.mode == 0) {
            EXPECT_EQ(frame->IsZoomed() != FALSE, step.zoomed);
            CRect now;
            frame->GetWindowRect(&now);
            // (The offscreen window system places a restored window itself.)
            if (!step.zoomed) EXPECT_EQ(now.Size(), before.Size());
        }
        if (const char* dir = std::getenv("SORVIK_SCREENMODE_PICTURE"); dir && step.command == 6207 && step.mode == 1)
            win32ui::RenderWindowToPng(hFrame, (std::string(dir) + "/fullscreen.png").c_str());
    }
    // The full-screen bar's own buttons reach the frame.
    Send(6207);
    CXTPToolBar* full = frame->GetToolBar(CMainFrame::kFullScreenBar);
    ASSERT_NE(full, nullptr);
    CXTPControl* minimise = full->GetControls()->FindControl(6445);
    ASSERT_NE(minimise, nullptr);
    minimise->OnExecute();
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(frame->IsIconic());
    frame->ShowWindow(SW_RESTORE);
    Send(6446);
    EXPECT_EQ(frame->GetScreenMode(), 0);
    // Close in mode 1 closes the frame, which asks first as the last frame
    // (the test says no); nothing was asked outside the mode.
    EXPECT_TRUE(asked.empty());
    Send(6207);
    Send(6447);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
}

// The account screen's bar layout: the fill-report bar in place of the tool
// bars, its trade views those of the report group; leaving brings the bars
// back and hides it again.
TEST_F(ScreenModeTest, TheAccountScreenShowsTheFillReportBarInPlaceOfTheToolBars) {
    frame->GetToolBar(0)->SetVisible(TRUE);
    std::vector<int> shown;
    for (int i = 0; i <= CMainFrame::kLeftBar; ++i)
        if (Shown(i)) shown.push_back(i);
    ASSERT_FALSE(shown.empty());
    ASSERT_FALSE(Shown(CMainFrame::kFillReportBar));
    frame->ShowTradeScreenBars(2);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Shown(CMainFrame::kFillReportBar));
    for (int i : shown) EXPECT_FALSE(Shown(i)) << i;
    CXTPToolBar* fill = frame->GetToolBar(CMainFrame::kFillReportBar);
    std::vector<int> views;
    for (int i = 0; i < fill->GetControlCount(); ++i)
        if (const int id = fill->GetControl(i)->GetID(); id >= 6275 && id <= 6281) views.push_back(id);
    // The stock and the futures reports of the program's report groups.
    EXPECT_EQ(views, (std::vector<int>{6275, 6276, 6277, 6278, 6279, 6280}));
    if (const char* dir = std::getenv("SORVIK_SCREENMODE_PICTURE"))
        win32ui::RenderWindowToPng(hFrame, (std::string(dir) + "/account-bars.png").c_str());
    frame->ShowTradeScreenBars(1);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(Shown(CMainFrame::kFillReportBar));
    for (int i : shown) EXPECT_TRUE(Shown(i)) << i;
}

// A trade-view command opens its report module.
TEST_F(ScreenModeTest, AReportCommandOpensItsModule) {
    for (const auto& [command, module] : {std::pair{6276u, 9}, std::pair{6275u, 8}}) {
        Send(command);
        CqvDoc* doc = frame->GetActiveDoc();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetPageUrl().GetKind(), URL_MODULE) << command;
        EXPECT_EQ(std::atoi(doc->GetPageUrl().GetAddress().GetString()), module) << command;
    }
    // The account overview is offered with an account-query service only.
    EXPECT_EQ(Enabled(6281), GetAccountQueryMode() == 1 || GetAccountQueryMode() == 2 || GetAccountQueryMode() == 4);
}

} // namespace
} // namespace frametest
