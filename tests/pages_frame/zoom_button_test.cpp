// The zoom button at the end of an area's tab strip: a click gives the area
// the whole page and checks the button; a second click restores the areas.
#include "frame_fixture.h"

#include "pages/view/pagesplitwnd.h"

using namespace panetest;

TEST_F(PageFrameTest, ZoomButtonMaximisesTheAreaAndRestoresIt)
{
    OpenPage({AreaSpec{{{12, -1}, {13, -1}}}, AreaSpec{{{13, -1}, {12, -1}}}}, 0);
    CPaneFrame* second = Frame(1);
    ASSERT_TRUE(Frame(0) && second);
    CPageSplitWnd* split = view->GetCurrentSplit();
    ASSERT_TRUE(split);
    CWnd* button = second->GetDlgItem(kPaneFrameZoomId);
    ASSERT_TRUE(button && button->IsWindowVisible()) << "a page of two areas offers the button";

    second->SendMessage(WM_COMMAND, MAKEWPARAM(kPaneFrameZoomId, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(split->IsZoomed());
    EXPECT_EQ(split->GetZoomedWnd(), second) << "the clicked area, made active, is the one zoomed";
    EXPECT_EQ(::SendMessage(button->m_hWnd, BM_GETCHECK, 0, 0), BST_CHECKED);
    CRect whole, area;
    split->GetClientRect(&whole);
    second->GetClientRect(&area);
    // The page's own border of a pixel each side stays.
    EXPECT_GE(area.Width(), whole.Width() - 2) << "the zoomed area fills the page";
    EXPECT_GE(area.Height(), whole.Height() - 2);
    EXPECT_FALSE(Frame(0)->IsWindowVisible());

    second->SendMessage(WM_COMMAND, MAKEWPARAM(kPaneFrameZoomId, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(split->IsZoomed());
    EXPECT_EQ(::SendMessage(button->m_hWnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(Frame(0)->IsWindowVisible());
}
