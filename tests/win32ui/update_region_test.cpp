// Update regions: what InvalidateRect and ValidateRect leave for GetUpdateRect
// and the next paint, read by the window's own thread while another thread
// invalidates, and a shown window's repeated invalidations reaching its peer.
#include "ui_fixture.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Keeps the system clip of each paint and fills its client area with `color`.
class CUpdateWnd : public CWnd {
public:
    int paints = 0;
    COLORREF color = RGB(255, 255, 255);
    HRGN got = ::CreateRectRgn(0, 0, 0, 0);
    ~CUpdateWnd() override { ::DeleteObject(got); }
    void OnPaint() {
        ++paints;
        CPaintDC dc(this);
        ::GetSystemClipRgn(dc.GetSafeHdc(), got);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, color);
    }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdateWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

struct Step {
    bool validate;   // ValidateRect instead of InvalidateRect
    RECT rect;       // all zero: the whole window
};

HRGN RegionOf(const std::vector<RECT>& rects) {
    HRGN all = ::CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : rects) {
        HRGN one = ::CreateRectRgnIndirect(&r);
        ::CombineRgn(all, all, one, RGN_OR);
        ::DeleteObject(one);
    }
    return all;
}

} // namespace

class UpdateRegion : public UiTest {};

// Each sequence on a painted 200 x 100 window: the bounds GetUpdateRect
// gives, and the region the next paint is clipped to.
TEST_F(UpdateRegion, InvalidateAndValidateLeaveTheRegionTheNextPaintGets) {
    const RECT whole{0, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        RECT bounds;                 // all zero: nothing to paint
        std::vector<RECT> region;
    } cases[] = {
        {"one", {{false, {10, 10, 30, 20}}}, {10, 10, 30, 20}, {{10, 10, 30, 20}}},
        {"inside an earlier one", {{false, {10, 10, 50, 50}}, {false, {20, 20, 30, 30}}}, {10, 10, 50, 50}, {{10, 10, 50, 50}}},
        {"around an earlier one", {{false, {20, 20, 30, 30}}, {false, {10, 10, 50, 50}}}, {10, 10, 50, 50}, {{10, 10, 50, 50}}},
        {"two apart", {{false, {150, 5, 162, 40}}, {false, {150, 70, 162, 95}}}, {150, 5, 162, 95},
         {{150, 5, 162, 40}, {150, 70, 162, 95}}},
        {"side by side", {{false, {0, 0, 10, 10}}, {false, {10, 0, 20, 10}}}, {0, 0, 20, 10}, {{0, 0, 20, 10}}},
        {"partly outside", {{false, {190, 90, 260, 160}}}, {190, 90, 200, 100}, {{190, 90, 200, 100}}},
        {"wholly outside", {{false, {300, 10, 320, 20}}}, {0, 0, 0, 0}, {}},
        {"empty rectangle", {{false, {40, 40, 40, 60}}}, {0, 0, 0, 0}, {}},
        {"two, one validated", {{false, {0, 0, 10, 10}}, {false, {50, 50, 60, 60}}, {true, {0, 0, 10, 10}}},
         {50, 50, 60, 60}, {{50, 50, 60, 60}}},
        {"a hole validated", {{false, {0, 0, 30, 30}}, {true, {10, 10, 20, 20}}}, {0, 0, 30, 30},
         {{0, 0, 30, 10}, {0, 20, 30, 30}, {0, 10, 10, 20}, {20, 10, 30, 20}}},
        {"validated over", {{false, {5, 5, 15, 15}}, {true, {0, 0, 20, 20}}}, {0, 0, 0, 0}, {}},
        {"validated beside", {{false, {5, 5, 15, 15}}, {true, {30, 30, 40, 40}}}, {5, 5, 15, 15}, {{5, 5, 15, 15}}},
        {"whole, then all validated", {{false, whole}, {true, whole}}, {0, 0, 0, 0}, {}},
        {"whole", {{false, {10, 10, 20, 20}}, {false, whole}}, {0, 0, 200, 100}, {{0, 0, 200, 100}}},
        {"two apart, then whole", {{false, {150, 5, 162, 40}}, {false, {150, 70, 162, 95}}, {false, whole}},
         {0, 0, 200, 100}, {{0, 0, 200, 100}}},
        {"whole, then a hole validated", {{false, whole}, {true, {10, 10, 190, 90}}}, {0, 0, 200, 100},
         {{0, 0, 200, 10}, {0, 90, 200, 100}, {0, 10, 10, 90}, {190, 10, 200, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUpdateWnd w;
        ASSERT_TRUE(w.CreateEx(0, nullptr, "region", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
        w.UpdateWindow();
        ASSERT_EQ(w.paints, 1);
        RECT none;
        EXPECT_FALSE(::GetUpdateRect(w.m_hWnd, &none, FALSE));
        for (const Step& s : c.steps) {
            const bool all = s.rect.left == 0 && s.rect.top == 0 && s.rect.right == 0 && s.rect.bottom == 0;
            if (s.validate)
                ::ValidateRect(w.m_hWnd, all ? nullptr : &s.rect);
            else
                ::InvalidateRect(w.m_hWnd, all ? nullptr : &s.rect, FALSE);
        }
        RECT b{-1, -1, -1, -1};
        const bool any = c.bounds.right > c.bounds.left;
        EXPECT_EQ(::GetUpdateRect(w.m_hWnd, &b, FALSE) != FALSE, any);
        EXPECT_TRUE(::EqualRect(&b, &c.bounds)) << b.left << "," << b.top << "," << b.right << "," << b.bottom;
        w.UpdateWindow();
        EXPECT_EQ(w.paints, any ? 2 : 1);
        if (any) {
            HRGN want = RegionOf(c.region);
            EXPECT_TRUE(::EqualRgn(w.got, want));
            ::DeleteObject(want);
        }
        EXPECT_FALSE(::GetUpdateRect(w.m_hWnd, &b, FALSE));
        w.DestroyWindow();
    }
}

// Coordinates beyond what the window's own thread reads without the lock.
TEST_F(UpdateRegion, AWideWindowTellsItsBoundsFarOut) {
    CUpdateWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "wide", WS_POPUP, 0, 0, 40000, 20, nullptr, nullptr));
    ::ValidateRect(w.m_hWnd, nullptr);
    const RECT far{33000, 2, 36000, 12};
    ::InvalidateRect(w.m_hWnd, &far, FALSE);
    RECT b{};
    EXPECT_TRUE(::GetUpdateRect(w.m_hWnd, &b, FALSE));
    EXPECT_TRUE(::EqualRect(&b, &far));
    ::ValidateRect(w.m_hWnd, nullptr);
    EXPECT_FALSE(::GetUpdateRect(w.m_hWnd, &b, FALSE));
    w.DestroyWindow();
}

// Another thread grows the region square by square while the window's own
// thread reads it: every reading is one of the squares, never a mix of two,
// and none is smaller than one read before it.
TEST_F(UpdateRegion, TheOwnThreadReadsWholeBoundsWhileAnotherThreadInvalidates) {
    CUpdateWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "threads", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr));
    ::ValidateRect(w.m_hWnd, nullptr);
    const HWND h = w.m_hWnd;
    constexpr int kLast = 399;
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int n = 1; n <= kLast; ++n) {
            const RECT r{0, 0, n, n};
            ::InvalidateRect(h, &r, FALSE);
        }
        done = true;
    });
    int last = 0, readings = 0;
    bool whole = true, growing = true;
    while (!done || readings == 0) {
        RECT b{};
        if (::GetUpdateRect(h, &b, FALSE)) {
            whole = whole && b.left == 0 && b.top == 0 && b.right == b.bottom;
            growing = growing && b.right >= last;
            last = b.right;
        }
        ++readings;
    }
    other.join();
    EXPECT_TRUE(whole);
    EXPECT_TRUE(growing);
    RECT b{};
    EXPECT_TRUE(::GetUpdateRect(h, &b, FALSE));
    EXPECT_EQ(b.right, kLast);
    EXPECT_EQ(b.bottom, kLast);
    win32ui::PumpPendingMessages();
    w.DestroyWindow();
}

// The window's own thread reads its client size and update bounds from the
// handle's slot; another thread reads them from the record under the lock.
// Both readings agree through resizes, invalidations and validations, and a
// window made in a destroyed window's slot starts with its own values.
TEST_F(UpdateRegion, TheOwnThreadsReadingsOfSizeAndBoundsMatchTheLockedOnes) {
    struct Reading {
        RECT client{};
        RECT bounds{};
        BOOL any = FALSE;
    };
    const auto read = [](HWND h) {
        Reading r;
        ::GetClientRect(h, &r.client);
        r.any = ::GetUpdateRect(h, &r.bounds, FALSE);
        return r;
    };
    const auto readElsewhere = [&](HWND h) {
        Reading r;
        std::thread([&] { r = read(h); }).join();
        return r;
    };
    const auto same = [](const Reading& a, const Reading& b) {
        return ::EqualRect(&a.client, &b.client) && a.any == b.any && (!a.any || ::EqualRect(&a.bounds, &b.bounds));
    };
    auto* w = new CUpdateWnd;
    ASSERT_TRUE(w->CreateEx(0, nullptr, "slot", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    const HWND h = w->m_hWnd;
    struct Change {
        const char* what;
        std::function<void()> run;
        RECT client;
        int any;       // -1: whatever the resize leaves, as long as both readings agree
        RECT bounds;
    };
    const RECT a{10, 10, 40, 30}, b{50, 5, 90, 60};
    const std::vector<Change> changes = {
        {"validated", [&] { ::ValidateRect(h, nullptr); }, {0, 0, 200, 100}, 0, {}},
        {"one rectangle", [&] { ::InvalidateRect(h, &a, FALSE); }, {0, 0, 200, 100}, 1, a},
        {"a second one", [&] { ::InvalidateRect(h, &b, FALSE); }, {0, 0, 200, 100}, 1, {10, 5, 90, 60}},
        {"resized", [&] { ::SetWindowPos(h, nullptr, 0, 0, 120, 70, SWP_NOZORDER | SWP_NOMOVE); }, {0, 0, 120, 70}, -1, {}},
        {"validated again", [&] { ::ValidateRect(h, nullptr); }, {0, 0, 120, 70}, 0, {}},
        {"grown", [&] { ::SetWindowPos(h, nullptr, 0, 0, 300, 150, SWP_NOZORDER | SWP_NOMOVE); }, {0, 0, 300, 150}, -1, {}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.run();
        const Reading own = read(h), locked = readElsewhere(h);
        EXPECT_TRUE(same(own, locked));
        EXPECT_TRUE(::EqualRect(&own.client, &c.client));
        if (c.any >= 0) {
            EXPECT_EQ(own.any != FALSE, c.any != 0);
        }
        if (c.any > 0) {
            EXPECT_TRUE(::EqualRect(&own.bounds, &c.bounds));
        }
    }
    ::InvalidateRect(h, &a, FALSE);
    w->DestroyWindow();
    delete w;
    // Windows are made until one takes the destroyed window's slot (the same
    // index, another generation).
    const auto index = [](HWND x) { return reinterpret_cast<uintptr_t>(x) & 0xFFFF; };
    static const char* const plain = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ::DefWindowProc;
        wc.lpszClassName = "SlotReusePlain";
        ::RegisterClass(&wc);
        return "SlotReusePlain";
    }();
    std::vector<HWND> made;
    HWND reused = nullptr;
    for (int i = 0; i < 70000 && !reused; ++i) {
        HWND x = ::CreateWindowEx(0, plain, "", 0, 0, 0, 30, 20, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(x);
        if (index(x) == index(h)) reused = x;
        else made.push_back(x);
        if (made.size() > 64) {   // keeps few alive: the free list turns
            ::DestroyWindow(made.front());
            made.erase(made.begin());
        }
    }
    ASSERT_TRUE(reused);
    const Reading own = read(reused), locked = readElsewhere(reused);
    EXPECT_TRUE(same(own, locked));
    EXPECT_EQ(own.client.right, 30);
    EXPECT_EQ(own.client.bottom, 20);
    ::DestroyWindow(reused);
    for (HWND x : made) ::DestroyWindow(x);
}

// A shown window is painted through its peer. The same rectangle invalidated
// again after each paint, after the window was hidden and shown, and after it
// was resized, is painted again each time, and the peer shows the last pixels.
TEST_F(UpdateRegion, AShownWindowRepaintsTheSameRectangleEveryTime) {
    CUpdateWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "shown", WS_POPUP, 20, 20, 160, 90, nullptr, nullptr));
    w.ShowWindow(SW_SHOW);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return w.paints > 0; }, 3000));
    win32ui::PumpPendingMessages();
    QWidget* peer = PeerOf(w.m_hWnd);
    ASSERT_NE(peer, nullptr);
    const CRect strip(40, 10, 60, 80), inner(45, 20, 55, 30);
    const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(200, 200, 0), RGB(0, 0, 0)};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        if (i == 2) {
            w.ShowWindow(SW_HIDE);
            win32ui::PumpPendingMessages();
            w.ShowWindow(SW_SHOW);
            win32ui::PumpPendingMessages();
        }
        if (i == 3) {
            w.SetWindowPos(nullptr, 0, 0, 170, 95, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            win32ui::PumpPendingMessages();
        }
        const int before = w.paints;
        w.color = colors[i];
        w.InvalidateRect(&strip, FALSE);
        w.InvalidateRect(&inner, FALSE);   // inside the strip: already asked for
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return w.paints > before; }, 3000));
        win32ui::PumpPendingMessages();
    }
    const QImage shown = peer->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(50, 50)), QColor(0, 0, 0));
    w.DestroyWindow();
}
