// Pictures of the main frame with its first menu open, in both editions, for
// a person to look at: into SORVIK_FRAME_PICTURES when it names a folder, else
// into the test's own folder.
#include "frame_fixture.h"

#include "app/mainframe/mainstatusbar.h"
#include "kit/xtpcommandbars.h"

#include <cstdlib>
#include <filesystem>

namespace frametest {
namespace {

// Renders the frame and its first pop-up to PNG files, once for each edition. The fixture's
// constructor sets the edition, because gtest runs it ahead of SetUp. The test gives the frame a
// fixed size and state and renders it, then installs a responder that renders the pop-up, and only
// then clicks the menu. The checks cover whether pictures were made and where the pop-up opened,
// not what they show.
class FramePicture : public FrameTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    FramePicture() { edition = GetParam(); }
};

TEST_P(FramePicture, MainFrameWithAMenuOpen) {
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string folder = wanted ? wanted : home->str();
    const std::string tag = GetParam() == sorvik::res::Edition::Traditional ? "tw" : "cn";
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1200, 760);
    if (CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar()) menuBar->SetVisible(TRUE);
    frame->RecalcLayout();
    frame->GetStatusBar()->SetConnectionState(4);
    frame->GetStatusBar()->SetClock();
    // Idle command updates normally come from a running message loop. Sending them by hand brings
    // the bars and the status panes up to date before the picture is taken.
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    frame->GetStatusBar()->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    win32ui::PumpPendingMessages();
    const std::string framePng = (std::filesystem::path(folder) / ("mainframe-" + tag + ".png")).string();
    ASSERT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, framePng.c_str()));

    const std::string menuPng = (std::filesystem::path(folder) / ("mainframe-menu-" + tag + ".png")).string();
    bool rendered = false;
    CRect popupRect;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        popup->SetSelected(1);
        popup->UpdateWindow();
        popup->GetWindowRect(&popupRect);
        rendered = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), menuPng.c_str());
        // The log-out test's responder returns 6018 here to choose that item; 0 is no item's id.
        return 0;
    });
    CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_TRUE(menuBar && menuBar->GetControls()->GetCount() > 0);
    CXTPControl* first = menuBar->GetControl(0);
    CPoint p = first->GetRect().CenterPoint();
    // A click at the centre of the first menu title opens the pop-up as a user would. If none
    // opens, the responder does not run and rendered stays false.
    win32ui::SimulateMouse(menuBar->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    // The responder refers to this test's locals by reference, so it is removed before they go out
    // of scope.
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(rendered);
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    EXPECT_GT(std::filesystem::file_size(framePng), 10000u);
    EXPECT_GT(popupRect.top, frameRect.top);
}

INSTANTIATE_TEST_SUITE_P(MainFrame, FramePicture,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "traditional" : "simplified");
                         });

} // namespace
} // namespace frametest
