// The colour scheme that applies to no window and to windows that sit in no
// main frame: the mini-trade contents and what they hold.
#include "frame_fixture.h"

#include "common/base/appwnd.h"
#include "trade/mini/minitradebasewnd.h"

namespace panetest {

TEST_F(PageFrameTest, NoWindowAndMiniTradeContentsTakeTheFirstMainFramesScheme)
{
    ASSERT_NE(frame, nullptr);
    CColorSet* scheme = frame->GetColorSet();
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(GetColorSetOfWnd(nullptr), scheme);

    // A content on a window of its own, outside every main frame, and a grid
    // inside it.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CMiniTradeBaseWnd content;
    ASSERT_TRUE(content.CreateContent(&host, 1));
    CWnd grid;
    ASSERT_TRUE(grid.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &content, 2));
    EXPECT_EQ(content.GetColorSet(), scheme);
    EXPECT_EQ(GetColorSetOfWnd(&grid), scheme);
    EXPECT_EQ(GetColorSetOfWnd(&host), nullptr);
    grid.DestroyWindow();
    content.DestroyWindow();
    host.DestroyWindow();
}

} // namespace panetest
