// The flat scroll bar: the SB_ codes its parent gets for arrows, track and
// thumb drags, and the position kept in range.
#include "dizi/flatscrollbar.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CScrollLog : public CWnd {
public:
    std::vector<std::string> log;

protected:
    void OnVScroll(UINT code, UINT pos, CScrollBar*) {
        log.push_back(std::to_string(code) + (code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? "@" + std::to_string(pos) : ""));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CScrollLog, CWnd)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

class FlatScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        parent.CreateEx(0, nullptr, "list", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 300, 300, nullptr, nullptr);
        parent.ShowWindow(SW_SHOW);
        parent.MoveWindow(0, 0, 300, 300);
        ASSERT_TRUE(bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(100, 0, 116, 200), &parent, 7600,
                               nullptr, 1));
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        bar.SetScrollInfo(&si);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        if (::IsWindow(parent.m_hWnd)) parent.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    void Mouse(UINT m, int x, int y, WPARAM f = 0) {
        win32ui::SimulateMouse(bar.m_hWnd, m, x, y, f);
        win32ui::PumpPendingMessages();
    }
    CScrollLog parent;
    CFlatScrollbar bar;
};

TEST_F(FlatScrollTest, ArrowsAndTrackSendLineAndPageCodes) {
    struct Case { int y; const char* codes; };
    // Arrows are 16 high; the thumb is 168 x 10 / 100 = 16 high at the top of the track.
    const Case cases[] = {{5, "0,8"}, {195, "1,8"}, {150, "3,8"}};
    for (const auto& c : cases) {
        parent.log.clear();
        Mouse(WM_LBUTTONDOWN, 8, c.y, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, 8, c.y);
        std::string joined;
        for (const auto& s : parent.log) joined += (joined.empty() ? "" : ",") + s;
        EXPECT_EQ(joined, c.codes) << c.y;
    }
    EXPECT_EQ(bar.GetScrollPos(), 0);   // the parent moves it, not the bar
    bar.SetScrollPos(50);
    parent.log.clear();
    Mouse(WM_LBUTTONDOWN, 8, 20, MK_LBUTTON);   // above the thumb now
    EXPECT_EQ(parent.log.front(), "2");
}

TEST_F(FlatScrollTest, DraggingTheThumbTracksThenSetsThePosition) {
    const CRect thumb = bar.GetThumbRect();
    ASSERT_EQ(thumb.top, 16);
    ASSERT_EQ(thumb.Height(), 16);
    Mouse(WM_LBUTTONDOWN, 8, 24, MK_LBUTTON);
    // Thumb moved 76 of the 152 free pixels: position 45 of 0..90.
    Mouse(WM_MOUSEMOVE, 8, 100, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 8, 100);
    EXPECT_EQ(parent.log, (std::vector<std::string>{"5@45", "4@45", "8"}));
}

TEST_F(FlatScrollTest, PositionsStayInTheRange) {
    struct Case { int pos; int expected; };
    const Case cases[] = {{-5, 0}, {45, 45}, {90, 90}, {95, 90}};
    for (const auto& c : cases) {
        bar.SetScrollPos(c.pos);
        EXPECT_EQ(bar.GetScrollPos(), c.expected) << c.pos;
    }
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(bar.GetScrollInfo(&si));
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 10u);
}

TEST_F(FlatScrollTest, PrintingKeepsTheOriginTheCallerSet) {
    // A parent printed at (40, 30) of a page picture: the bar lands at its own
    // place inside that parent, not at the page's corner.
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    HDC screen = ::GetDC(nullptr);
    ASSERT_TRUE(bmp.Attach(::CreateCompatibleBitmap(screen, 300, 300)));
    ::ReleaseDC(nullptr, screen);
    CBitmap* old = mem.SelectObject(&bmp);
    const COLORREF paper = RGB(255, 0, 255);
    mem.FillSolidRect(0, 0, 300, 300, paper);
    mem.SetViewportOrg(40, 30);
    bar.Printing(&mem);
    mem.SetViewportOrg(0, 0);
    EXPECT_NE(mem.GetPixel(148, 130), paper);   // inside the bar at 100 + 40, 100 + 30
    EXPECT_EQ(mem.GetPixel(108, 100), paper);   // where it would land without the parent's origin
    mem.SelectObject(old);
}

TEST_F(FlatScrollTest, PrintingAtAScaleMovesThePlaceOnly) {
    // A parent printing its children at twice their places: the bar (at
    // x 100 in the parent) lands at x 200, at its own width.
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    HDC screen = ::GetDC(nullptr);
    ASSERT_TRUE(bmp.Attach(::CreateCompatibleBitmap(screen, 300, 300)));
    ::ReleaseDC(nullptr, screen);
    CBitmap* old = mem.SelectObject(&bmp);
    const COLORREF paper = RGB(255, 0, 255);
    mem.FillSolidRect(0, 0, 300, 300, paper);
    bar.PrintingAt(&mem, 2.0);
    EXPECT_NE(mem.GetPixel(208, 100), paper);   // inside the bar at 2 x 100
    EXPECT_EQ(mem.GetPixel(108, 100), paper);   // where the unscaled place would put it
    EXPECT_EQ(mem.GetPixel(220, 100), paper);   // the bar keeps its 16 pixels
    mem.SelectObject(old);
}

} // namespace
