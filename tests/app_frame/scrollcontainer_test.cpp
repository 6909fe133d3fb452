// The scroll container window: its own stepping of the flat scroll bar's
// notifications, checked against the bar's position.
#include "frame_fixture.h"

#include "app/mainframe/scrollcontainerwnd.h"

#include <cstdlib>
#include <string>

namespace frametest {
namespace {

class ScrollContainerTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(wnd.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 28), frame, 100));
        wnd.SetScrollRange(0, 99, 0, 10);
    }
    void TearDown() override {
        wnd.DestroyWindow();
        FrameTest::TearDown();
    }
    void Scroll(UINT code, int thumb = 0) {
        wnd.SendMessage(WM_HSCROLL, MAKEWPARAM(code, thumb), reinterpret_cast<LPARAM>(wnd.GetScrollBar().m_hWnd));
    }
    CScrollContainerWnd wnd;
};

TEST_F(ScrollContainerTest, NotificationsStepThePosition) {
    struct Case {
        int from;
        UINT code;
        int thumb;
        int position;  // the window's position after the notification
        int bar;       // the bar's position after it
    } const cases[] = {
        {0, SB_PAGERIGHT, 0, 10, 10},
        {85, SB_PAGERIGHT, 0, 90, 90},   // near the end: maximum - page + 1
        {30, SB_PAGELEFT, 0, 20, 20},
        {5, SB_PAGELEFT, 0, 0, 0},
        {0, SB_LEFT, 0, 0, 0},           // single step left at 0: nothing moves
        {40, SB_LEFT, 0, 39, 39},
        {40, SB_RIGHT, 0, 41, 41},
        {89, SB_RIGHT, 0, 90, 90},
        {90, SB_RIGHT, 0, 90, 90},
        {40, SB_LINERIGHT, 0, 40, 40},   // line codes are no steps here
        {40, SB_THUMBPOSITION, 70, 70, 70},
        {40, SB_THUMBPOSITION, 150, 40, 40},  // beyond the maximum: ignored
        {40, SB_THUMBTRACK, 70, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " code " + std::to_string(c.code));
        wnd.SetScrollRange(-1, -1, c.from, 0);
        Scroll(c.code, c.thumb);
        EXPECT_EQ(wnd.GetPosition(), c.position);
        EXPECT_EQ(wnd.GetScrollPos(), c.bar);
    }
}

TEST_F(ScrollContainerTest, RangeAndPageAreKeptOnlyWhenGiven) {
    EXPECT_EQ(wnd.GetMaximum(), 99);
    EXPECT_EQ(wnd.GetPageSize(), 10);
    wnd.SetScrollRange(-1, 50, 3, 0);  // one end -1: no range; page 0: kept
    EXPECT_EQ(wnd.GetMaximum(), 99);
    EXPECT_EQ(wnd.GetPageSize(), 10);
    EXPECT_EQ(wnd.GetScrollPos(), 3);
    EXPECT_EQ(wnd.GetPosition(), 0);  // the window's own copy follows notifications only
    wnd.SetScrollRange(0, 40, -1, 5);
    EXPECT_EQ(wnd.GetMaximum(), 40);
    EXPECT_EQ(wnd.GetPageSize(), 5);
    EXPECT_EQ(wnd.GetScrollPos(), 3);
}

TEST_F(ScrollContainerTest, PictureOfTheBar) {
    wnd.SetScrollRange(0, 99, 30, 10);
    win32ui::PumpPendingMessages();
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string png = std::string(wanted ? wanted : home->str().c_str()) + "/scroll-container.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(wnd.m_hWnd, png.c_str()));
}

TEST(ScrollContainerNoScheme, CreationFailsWithoutAColourScheme) {
    win32ui::EnsureTestApplication();
    CScrollContainerWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, nullptr, WS_OVERLAPPED, CRect(0, 0, 100, 20), nullptr, 0));
}

} // namespace
} // namespace frametest
