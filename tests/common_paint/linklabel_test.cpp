// The link label: what a click tells the parent in and out of link mode,
// the underline while the mouse is over it, and an empty label's picture.
#include "common/controls/linklabel.h"

#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps what the label posts.
class CLabelParent : public CWnd {
public:
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Seen> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CLinkLabel::kLinkClicked || message == WM_LBUTTONDOWN)
            seen.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class LinkLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "labels", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 120, nullptr,
                                    nullptr));
        ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 40), &parent, 0x473));
        label.SetText("Open the notice");
        label.SetBackgroundColor(RGB(0, 0, 0));
        label.SetLinkColor(RGB(0, 128, 255));
        label.SetTextColor(RGB(200, 200, 200));
    }
    void TearDown() override { parent.DestroyWindow(); }
    // Colours of the label's picture: how many pixels have `colour`.
    int Count(COLORREF colour)
    {
        CClientDC screen(&label);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, 200, 30);
        CBitmap* old = dc.SelectObject(&bitmap);
        label.DrawTo(&dc);
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x)
                n += dc.GetPixel(x, y) == colour ? 1 : 0;
        dc.SelectObject(old);
        return n;
    }
    CLabelParent parent;
    CLinkLabel label;
};

TEST_F(LinkLabel, AClickIsALinkCommandInLinkModeAndAButtonPressOtherwise)
{
    EXPECT_TRUE(label.GetStyle() & SS_NOTIFY) << "the label hears the mouse";
    struct Case {
        BOOL link;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {TRUE, CLinkLabel::kLinkClicked, 0x473, reinterpret_cast<LPARAM>(&label)},
        {FALSE, static_cast<UINT>(WM_LBUTTONDOWN), MK_LBUTTON, MAKELPARAM(12, 7)},
    };
    for (const Case& c : cases) {
        parent.seen.clear();
        label.SetLinkMode(c.link);
        label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 7));
        win32ui::PumpPendingMessages();
        ASSERT_EQ(parent.seen.size(), 1u) << c.link;
        EXPECT_EQ(parent.seen[0].message, c.message);
        EXPECT_EQ(parent.seen[0].wParam, c.wParam);
        EXPECT_EQ(parent.seen[0].lParam, c.lParam);
    }
}

TEST_F(LinkLabel, TheUnderlineShowsWhileTheMouseIsOverALink)
{
    const int before = Count(RGB(0, 128, 255));
    EXPECT_GT(before, 0) << "the text in the link colour";
    label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(label.IsHovered());
    const int over = Count(RGB(0, 128, 255));
    EXPECT_GT(over, before) << "the underline";
    label.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(label.IsHovered());
    EXPECT_EQ(Count(RGB(0, 128, 255)), before);

    // Outside link mode: no hover, the text colour, no underline.
    label.SetLinkMode(FALSE);
    label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(label.IsHovered());
    EXPECT_EQ(Count(RGB(0, 128, 255)), 0);
    EXPECT_GT(Count(RGB(200, 200, 200)), 0);

    // An empty text: only the background.
    label.SetText("");
    EXPECT_EQ(Count(RGB(0, 0, 0)), 200 * 30);
}

// A label whose mouse moves a subclass takes first.
class CCountingLabel : public CLinkLabel {
public:
    int moves = 0;
    void OnMouseMove(UINT flags, CPoint point) override
    {
        ++moves;
        CLinkLabel::OnMouseMove(flags, point);
    }
};

// The mouse crossing a link as a person moves it: the hand while over it, the
// leave heard once it goes, and the underline again on the next visit. Outside
// link mode the cursor is left alone. Moves go through the label's virtual
// operation, so a subclass sees each of them.
TEST_F(LinkLabel, TheMouseCrossingALinkIsHeardOnTheWayInAndOut)
{
    CCountingLabel counted;
    ASSERT_TRUE(counted.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 60, 210, 90), &parent, 0x474));
    counted.SetText("Open the notice");
    parent.UpdateWindow();
    win32ui::PumpPendingMessages();
    const auto screen = [&](CWnd& w, int x, int y) {
        CPoint p(x, y);
        w.ClientToScreen(&p);
        return p;
    };
    const HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND);
    int moves = 0;
    for (int visit = 0; visit < 2; ++visit) {
        const CPoint in = screen(counted, 20, 10), further = screen(counted, 60, 12), out = screen(parent, 250, 110);
        ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_MOUSEMOVE, in.x, in.y));
        ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_MOUSEMOVE, further.x, further.y));
        win32ui::PumpPendingMessages();
        EXPECT_GE(counted.moves, moves + 2) << "each move reaches the subclass";
        moves = counted.moves;
        EXPECT_TRUE(counted.IsHovered()) << visit;
        EXPECT_EQ(::GetCursor(), hand) << visit;
        ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_MOUSEMOVE, out.x, out.y));
        EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !counted.IsHovered(); }, 2000)) << "the leave is heard";
    }
    EXPECT_NE(::GetCursor(), hand) << "the arrow after leaving";

    counted.SetLinkMode(FALSE);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    const CPoint in = screen(counted, 20, 10);
    ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_MOUSEMOVE, in.x, in.y));
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(counted.IsHovered());
    EXPECT_NE(::GetCursor(), hand);
    counted.DestroyWindow();
}

} // namespace
