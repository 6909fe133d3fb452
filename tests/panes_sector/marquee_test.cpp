// The ticker tape base: loading, stepping and refilling at the content's end,
// the stop under the pointer, dragging with wrap-around, dropped duplicate
// steps, and the posting worker's pause and stop.
#include "panes/shared/marqueetimer.h"
#include "panes/shared/marqueewnd.h"

#include "app/framemgr/framemgr.h"
#include "kit/xtpcommandbars.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/commctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr int kWidth = 300;

// A tape whose steps are counted.
class CountingMarquee : public CMarqueeWnd {
public:
    int refills = 0;
    int steps = 0;
    // Stops the worker's posts while the window itself stays unpaused.
    void HoldWorker() { m_timer.Pause(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kStepMessage)
            ++steps;
        return CMarqueeWnd::WindowProc(message, wParam, lParam);
    }
protected:
    void RefillItems() override {
        ++refills;
        CMarqueeWnd::RefillItems();
    }
};

class Marquee : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "marquee", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  CRect(0, 0, kWidth, 60), nullptr, 0));
        host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(tape.Create(&host, 9031));
        // The worker's steps wait in the queue: the tests step by hand and
        // pump nothing while they look.
        tape.MoveWindow(0, 0, kWidth, 24);
        tape.SetActive(TRUE);
        ::SetCursorPos(5000, 5000);  // the pointer away from the tape
    }
    void TearDown() override {
        if (tape.m_hWnd)
            tape.DestroyWindow();
        if (host.m_hWnd)
            host.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // The first row at which a point just inside an item's part hits the
    // item (the tape's top margin varies); -1 when none does.
    int ItemHitRow(const RECT& part) {
        for (int dy = 0; dy < 24; ++dy)
            if (tape.HitTest(part.left + 2, dy) == 1)
                return dy;
        return -1;
    }
    sorvik::test::TempHome home;
    CWnd host;
    CountingMarquee tape;
};

TEST_F(Marquee, LoadsAtTheRightEdgeAndStepsByTheSpeed) {
    EXPECT_EQ(tape.GetContentWidth(), 1);  // nothing yet: never a division by zero
    tape.SetActive(FALSE);
    tape.Step();
    EXPECT_FALSE(tape.IsLoaded());
    tape.SetActive(TRUE);
    tape.Step();
    ASSERT_TRUE(tape.IsLoaded());
    EXPECT_EQ(tape.GetScrollOffset(), -kWidth);
    ASSERT_EQ(tape.GetSegment(0).size(), 2u);
    const int width = tape.GetContentWidth();
    EXPECT_EQ(width, tape.GetSegment(0)[0]->GetWidth() + tape.GetSegment(0)[1]->GetWidth());
    EXPECT_GE(tape.GetSegment(0)[0]->GetWidth(), 20);
    ASSERT_EQ(tape.GetSpeedData().GetStepPixels(), 2);
    tape.Step();
    EXPECT_EQ(tape.GetScrollOffset(), -kWidth + 2);
    // Steps until the right edge reaches the end of the content: then new
    // items are appended before it comes into view.
    for (int i = 0; i < 400 && tape.refills == 0; ++i)
        tape.Step();
    EXPECT_GE(tape.refills, 1);
    EXPECT_GT(tape.GetContentWidth(), width);
}

TEST_F(Marquee, SpeedTableAndFontScale) {
    CMarqueeData data;
    const int expected[] = {4, 1, 1, 2, 1, 1, 1};
    for (int i = 0; i <= 6; ++i) {
        data.SetSpeed(i);
        EXPECT_EQ(data.GetStepPixels(), expected[i]) << i;
    }
    EXPECT_EQ(data.SetSpeed(7), -1);
    EXPECT_EQ(data.SetSpeed(-1), -1);
    EXPECT_EQ(data.GetSpeed(), 6);
    data.SetSpeed(0);
    data.SetFontSize(18);
    EXPECT_EQ(data.GetStepPixels(), 6);
}

TEST_F(Marquee, TheTapeStandsStillUnderThePointerAndRunsOnWhenItLeaves) {
    tape.Step();
    ASSERT_TRUE(tape.IsLoaded());
    tape.SetScrollOffset(0);
    const RECT part = tape.GetSegment(0)[0]->GetPartRect(1);
    const int y = 1 + (part.top + part.bottom) / 2;  // the top margin is 1..10
    const int hitY = ItemHitRow(part);
    ASSERT_GE(hitY, 0) << y;
    tape.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(part.left + 2, hitY));
    EXPECT_EQ(tape.GetHoverCode(), 1);
    tape.Step();
    EXPECT_EQ(tape.GetScrollOffset(), 0);
    tape.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(tape.GetHoverCode(), 0);
    tape.Step();
    EXPECT_EQ(tape.GetScrollOffset(), 2);
}

// Pressed on an item, the hover mark goes while the pointer is off that item
// and comes back on it; the tape waits until the press ends and the pointer
// leaves. Emptying the tape lets the next items enter at the right edge, and
// a narrower window raises an offset that lies below its width.
TEST_F(Marquee, APressHoldsItsItemAndClearingStartsAtTheRightEdge) {
    tape.Step();
    ASSERT_TRUE(tape.IsLoaded());
    tape.SetScrollOffset(0);
    const RECT part = tape.GetSegment(0)[0]->GetPartRect(1);
    const int hitY = ItemHitRow(part);
    ASSERT_GE(hitY, 0);
    const int width = tape.GetContentWidth();
    const int empty = width - 5;  // the segment gap
    ASSERT_EQ(tape.HitTest(empty, hitY), 0);
    tape.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(part.left + 2, hitY));
    EXPECT_EQ(tape.GetPressedCode(), 1);
    EXPECT_FALSE(tape.IsDragging());
    tape.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(empty, hitY));
    EXPECT_EQ(tape.GetHoverCode(), 0);
    tape.Step();
    EXPECT_EQ(tape.GetScrollOffset(), 0) << "no scrolling while pressed";
    tape.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(part.left + 3, hitY));
    EXPECT_EQ(tape.GetHoverCode(), 1);
    tape.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(part.left + 3, hitY));
    EXPECT_EQ(tape.GetPressedCode(), 0);
    tape.SendMessage(WM_MOUSELEAVE, 0, 0);
    tape.Step();
    EXPECT_EQ(tape.GetScrollOffset(), 2);

    tape.ClearItems();
    EXPECT_EQ(tape.GetContentWidth(), 1);
    EXPECT_EQ(tape.GetScrollOffset(), -kWidth);  // the host's client width
    tape.MoveWindow(0, 0, 100, 24);
    EXPECT_EQ(tape.GetScrollOffset(), -100);
}

TEST_F(Marquee, DraggingEmptySpaceWrapsBothWays) {
    tape.Step();
    tape.SetScrollOffset(0);
    const int width = tape.GetContentWidth();
    const int x = width - 5;  // past the last item: in the segment gap or beyond
    int y = 20;
    ASSERT_EQ(tape.HitTest(x % kWidth, y), 0);
    tape.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x % kWidth, y));
    EXPECT_TRUE(tape.IsDragging());
    tape.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x % kWidth + 7, y));
    EXPECT_EQ(tape.GetScrollOffset(), width - 7);  // dragged right: wrapped backwards
    tape.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x % kWidth - 3, y));
    EXPECT_FALSE(tape.IsDragging());
    EXPECT_EQ(tape.GetScrollOffset(), 3);
}

// Part 1 of an item has a tip whose rectangle is the part's place under the
// pointer, also in a repeated copy of the content; the text comes in both
// forms of the request.
TEST_F(Marquee, NameTipSitsOnThePartUnderThePointer) {
    tape.Step();
    ASSERT_TRUE(tape.IsLoaded());
    tape.SetScrollOffset(0);
    const int width = tape.GetContentWidth();
    const RECT part = tape.GetSegment(0)[0]->GetPartRect(1);
    const int hitY = ItemHitRow(part);
    ASSERT_GE(hitY, 0);
    ASSERT_LT(part.left + 2 + width, kWidth) << "the content repeats across the tape";
    struct Case {
        int offset, x;
        LONG left;
    } cases[] = {
        {0, part.left + 2, part.left},
        {0, part.left + 2 + width, part.left + width},   // the next copy
        {3, part.left + 4, std::max<LONG>(part.left - 3, 0)},
    };
    for (const Case& c : cases) {
        tape.SetScrollOffset(c.offset);
        TOOLINFO info{};
        ASSERT_EQ(tape.OnToolHitTest(CPoint(c.x, hitY), &info), 1) << c.x;
        EXPECT_EQ(info.hwnd, tape.m_hWnd);
        EXPECT_EQ(info.uId, 1u);
        EXPECT_EQ(info.rect.left, c.left) << c.x;
        EXPECT_TRUE(CRect(info.rect).PtInRect(CPoint(c.x, hitY))) << c.x;
    }
    tape.SetScrollOffset(0);
    TOOLINFO none{};
    EXPECT_EQ(tape.OnToolHitTest(CPoint(part.left + 2, 23), &none), -1) << "below the items";
    NMTTDISPINFOA narrow{};
    narrow.hdr.hwndFrom = tape.m_hWnd;
    narrow.hdr.idFrom = 1;
    narrow.hdr.code = TTN_NEEDTEXTA;
    tape.SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&narrow));
    ASSERT_NE(narrow.lpszText, nullptr);
    EXPECT_STREQ(narrow.lpszText, "MarqueeItemName");
    NMTTDISPINFOW wide{};
    wide.hdr.hwndFrom = tape.m_hWnd;
    wide.hdr.idFrom = 2;   // part 2 has no tip text of its own
    wide.hdr.code = TTN_NEEDTEXTW;
    tape.SendMessage(WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&wide));
    ASSERT_NE(wide.lpszText, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.lpszText)), u"無此 ToolTip");
}

// An item whose tip is longer than a tip shows.
class LongTipItem : public CMarqueeItem {
public:
    CString GetToolTipText(int) const override {
        CString text;
        for (int i = 0; i < 100; ++i)
            text += "臺";
        return text;
    }
};

class LongTipMarquee : public CMarqueeWnd {
protected:
    CMarqueeItem* NewItem() override { return new LongTipItem; }
};

// A tip is cut to 80 characters, never inside a character, in both forms;
// the narrow text handed out stays whole across a wide request.
TEST_F(Marquee, TipsAreCutToEightyWholeCharacters) {
    LongTipMarquee longTape;
    ASSERT_TRUE(longTape.Create(&host, 9032));
    longTape.MoveWindow(0, 30, kWidth, 24);
    longTape.SetActive(TRUE);
    longTape.Step();
    ASSERT_TRUE(longTape.IsLoaded());
    CString eighty;
    for (int i = 0; i < 80; ++i)
        eighty += "臺";
    NMTTDISPINFOA narrow{};
    narrow.hdr.hwndFrom = longTape.m_hWnd;
    narrow.hdr.idFrom = 1;
    narrow.hdr.code = TTN_NEEDTEXTA;
    longTape.SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&narrow));
    ASSERT_NE(narrow.lpszText, nullptr);
    NMTTDISPINFOW wide{};
    wide.hdr.hwndFrom = longTape.m_hWnd;
    wide.hdr.idFrom = 1;
    wide.hdr.code = TTN_NEEDTEXTW;
    longTape.SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&wide));
    ASSERT_NE(wide.lpszText, nullptr);
    EXPECT_STREQ(narrow.lpszText, eighty.GetString());
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(wide.lpszText)), std::u16string(80, u'臺'));
    longTape.DestroyWindow();
}

// A right click on an item's part 1 opens the tape menu (9001) with the
// tape held still; elsewhere nothing opens. The window takes double clicks.
TEST_F(Marquee, ARightClickOnAnItemOpensTheTapeMenuWhileTheTapeIsHeld) {
    sorvik::res::InstallResourceLoaders();
    EXPECT_TRUE(::GetClassLongPtr(tape.m_hWnd, GCL_STYLE) & CS_DBLCLKS);
    EXPECT_TRUE(tape.GetStyle() & WS_CLIPCHILDREN);
    tape.Step();
    ASSERT_TRUE(tape.IsLoaded());
    tape.SetScrollOffset(0);
    const RECT part = tape.GetSegment(0)[0]->GetPartRect(1);
    const int hitY = ItemHitRow(part);
    ASSERT_GE(hitY, 0);
    int opened = 0;
    BOOL busyInMenu = FALSE;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++opened;
        busyInMenu = tape.IsBusy();
        return 0;
    });
    struct Case {
        CPoint at;
        int menus;
    } cases[] = {{CPoint(part.left + 2, hitY), 1}, {CPoint(part.left + 2, 23), 0}};
    for (const Case& c : cases) {
        opened = 0;
        CPoint screen = c.at;
        tape.ClientToScreen(&screen);
        tape.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tape.m_hWnd), MAKELPARAM(screen.x, screen.y));
        EXPECT_EQ(opened, c.menus) << c.at.y;
    }
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(busyInMenu);
    EXPECT_FALSE(tape.IsBusy());
}

TEST_F(Marquee, QueuedStepsCollapseIntoOne) {
    tape.Step();
    ASSERT_TRUE(tape.IsLoaded());
    tape.HoldWorker();
    win32ui::PumpPendingMessages();
    const int before = tape.GetScrollOffset();
    for (int i = 0; i < 5; ++i)
        tape.PostMessage(CMarqueeWnd::kStepMessage, 0, 0);
    tape.SendMessage(CMarqueeWnd::kStepMessage, 0, 0);
    const int steps = tape.steps;
    win32ui::PumpPendingMessages();
    EXPECT_EQ(tape.steps, steps);  // nothing left in the queue
    EXPECT_EQ(tape.GetScrollOffset(), before + 2);
}

// ---- the posting worker ----

class Counter : public CWnd {
public:
    int count = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER + 7)
            ++count;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(PostMsgTimerThread, PostsPausesAndStops) {
    win32ui::EnsureTestApplication();
    Counter target;
    ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    CPostMsgTimerThread worker;
    EXPECT_FALSE(worker.Start(nullptr, WM_USER + 7, 5));
    EXPECT_FALSE(worker.Start(target.m_hWnd, 0, 5));
    ASSERT_TRUE(worker.Start(target.m_hWnd, WM_USER + 7, 0));
    EXPECT_EQ(worker.GetPeriod(), 100);
    ASSERT_TRUE(worker.Start(target.m_hWnd, WM_USER + 7, 1));  // the first worker ends
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (target.count < 3 && std::chrono::steady_clock::now() < deadline) {
        win32ui::PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(target.count, 3);
    EXPECT_EQ(worker.Pause(), 1);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.Pause(), 0);   // pauses nest
    EXPECT_EQ(worker.Resume(), -1);
    worker.Stop();                  // a paused worker is woken to end
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.Pause(), 0);   // no worker
    target.DestroyWindow();
    win32ui::PumpPendingMessages();
}

} // namespace
