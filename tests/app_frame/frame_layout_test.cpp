// The main frame's layout after its set-up, which lays the bars out once: the
// bars and the client stand where a full layout puts them, and a layout asked
// for while the layouts are held runs when the last hold ends.
#include "frame_fixture.h"

#include "app/mainframe/mainstatusbar.h"
#include "kit/xtpcommandbars.h"

#include <vector>

namespace frametest {
namespace {

// The window rectangles of the frame's tool bars, its MDI client and its
// status bar, with whether each is visible.
std::vector<std::pair<bool, CRect>> Places(CMainFrame* frame) {
    std::vector<HWND> windows;
    if (CXTPCommandBars* bars = frame->GetCommandBars())
        for (int i = 0; i < bars->GetCount(); ++i)
            if (CXTPToolBar* bar = bars->GetAt(i)) windows.push_back(bar->GetSafeHwnd());
    windows.push_back(frame->m_hWndMDIClient);
    windows.push_back(frame->GetStatusBar() ? frame->GetStatusBar()->GetSafeHwnd() : nullptr);
    std::vector<std::pair<bool, CRect>> places;
    for (HWND h : windows) {
        CRect rc(0, 0, 0, 0);
        if (h) ::GetWindowRect(h, &rc);
        places.emplace_back(h && ::IsWindowVisible(h), rc);
    }
    return places;
}

CRect ClientPlace(CMainFrame* frame) {
    CRect rc;
    ::GetWindowRect(frame->m_hWndMDIClient, &rc);
    return rc;
}

TEST_F(FrameTest, AfterTheSetUpTheBarsStandWhereAFullLayoutPutsThem) {
    ASSERT_TRUE(frame->m_hWndMDIClient);
    const auto made = Places(frame);
    frame->RecalcLayout();
    EXPECT_EQ(Places(frame), made);
}

TEST_F(FrameTest, ALayoutAskedForWhileHeldRunsWhenTheLastHoldEnds) {
    CXTPToolBar* easy = frame->GetToolBar(CMainFrame::kEasyBar);
    ASSERT_TRUE(easy && easy->IsVisible());
    const CRect shown = ClientPlace(frame);
    frame->HoldLayout();
    frame->HoldLayout();
    easy->SetVisible(FALSE);
    EXPECT_EQ(ClientPlace(frame), shown);
    frame->ReleaseLayout();
    EXPECT_EQ(ClientPlace(frame), shown) << "one hold is left";
    frame->ReleaseLayout();
    const CRect hidden = ClientPlace(frame);
    EXPECT_LT(hidden.top, shown.top) << "the client takes the easy bar's row";
    frame->RecalcLayout();
    EXPECT_EQ(ClientPlace(frame), hidden);
    // Without a hold the bar's change lays the frame out at once.
    easy->SetVisible(TRUE);
    EXPECT_EQ(ClientPlace(frame), shown);
}

} // namespace
} // namespace frametest
