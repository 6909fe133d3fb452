// Painting: WM_PAINT through CPaintDC, drawing outside painting with CClientDC,
// XOR drawing, children drawn over their parent, and windows rendered to PNG.
#include "test_home.h"
#include "ui_fixture.h"
#include "win32/commctrl.h"

#include <QColor>
#include <QImage>

namespace {

class CPaintedWnd : public CWnd {
public:
    int paints = 0;
    int erases = 0;
    void OnPaint() {
        ++paints;
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
        dc.FillSolidRect(10, 10, 40, 30, RGB(255, 0, 0));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(60, 10, "8888 WWWW", 9);
    }
    BOOL OnEraseBkgnd(CDC*) {
        ++erases;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

QColor Pixel(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }

QImage Render(HWND h, const std::string& dir, const char* name) {
    std::string path = dir + "/" + name;
    EXPECT_TRUE(win32ui::RenderWindowToPng(h, path.c_str()));
    QImage img(QString::fromStdString(path));
    EXPECT_FALSE(img.isNull());
    return img;
}

} // namespace

class Paint : public UiTest {
protected:
    sorvik::test::TempHome home;
};

TEST_F(Paint, CustomPaintedWindowRendersToPngWithItsPixels) {
    CPaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "painted", WS_POPUP, 0, 0, 200, 60, nullptr, nullptr));
    QImage img = Render(w.m_hWnd, home.str(), "painted.png");
    ASSERT_EQ(img.width(), 200);
    ASSERT_EQ(img.height(), 60);
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(w.erases, 1);
    EXPECT_EQ(Pixel(img, 20, 20), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(img, 5, 5), QColor(255, 255, 255));
    int dark = 0;
    for (int y = 10; y < 35; ++y)
        for (int x = 60; x < 199; ++x)
            if (QColor(img.pixel(x, y)).lightness() < 128) ++dark;
    EXPECT_GT(dark, 50);  // the text left glyph pixels
    // Nothing invalid: rendering again paints nothing new.
    Render(w.m_hWnd, home.str(), "again.png");
    EXPECT_EQ(w.paints, 1);
    w.Invalidate();
    Render(w.m_hWnd, home.str(), "third.png");
    EXPECT_EQ(w.paints, 2);
    w.DestroyWindow();
}

// A window that has no area yet gives a DC all the same: text measures in
// it (a caption sizes itself before it is first shown), drawing goes nowhere.
TEST_F(Paint, AWindowWithoutAreaMeasuresTextInItsDc) {
    CPaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "empty", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    {
        CClientDC dc(&w);
        ASSERT_NE(dc.GetSafeHdc(), nullptr);
        const CSize size = dc.GetTextExtent("88.8");
        EXPECT_GT(size.cx, 0);
        EXPECT_GT(size.cy, 0);
        dc.FillSolidRect(0, 0, 10, 10, RGB(1, 2, 3));
    }
    w.DestroyWindow();
}

TEST_F(Paint, XorLineDrawnTwiceLeavesTheBackground) {
    CPaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "xor", WS_POPUP, 0, 0, 120, 60, nullptr, nullptr));
    QImage before = Render(w.m_hWnd, home.str(), "before.png");
    {
        CClientDC dc(&w);
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc.SelectObject(&pen);
        dc.SetROP2(R2_XORPEN);
        dc.MoveTo(0, 20);
        dc.LineTo(119, 20);
        dc.SelectObject(old);
    }
    QImage once = Render(w.m_hWnd, home.str(), "once.png");
    EXPECT_EQ(Pixel(once, 5, 20), QColor(0, 0, 0));     // white ^ white
    EXPECT_EQ(Pixel(once, 20, 20), QColor(0, 255, 255)); // red ^ white
    {
        CClientDC dc(&w);
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc.SelectObject(&pen);
        dc.SetROP2(R2_XORPEN);
        dc.MoveTo(0, 20);
        dc.LineTo(119, 20);
        dc.SelectObject(old);
    }
    QImage twice = Render(w.m_hWnd, home.str(), "twice.png");
    EXPECT_EQ(twice, before);
    w.DestroyWindow();
}

TEST_F(Paint, ChildrenAreDrawnOverTheParentAtTheirPlace) {
    CPaintedWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 160, 100, nullptr, nullptr));
    HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(RGB(0, 0, 255))), "",
                                WS_CHILD | WS_VISIBLE, 100, 50, 40, 30, parent.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_TRUE(child);
    QImage img = Render(parent.m_hWnd, home.str(), "children.png");
    EXPECT_EQ(Pixel(img, 120, 65), QColor(0, 0, 255));      // the child's background brush
    EXPECT_NE(Pixel(img, 100, 50), QColor(0, 0, 255));      // its sunken edge
    EXPECT_EQ(Pixel(img, 20, 20), QColor(255, 0, 0));       // the parent's own drawing
    ShowWindow(child, SW_HIDE);
    img = Render(parent.m_hWnd, home.str(), "hidden.png");
    EXPECT_EQ(Pixel(img, 120, 65), QColor(255, 255, 255));  // the parent repainted the area
    parent.DestroyWindow();
}

TEST_F(Paint, ShownWindowPaintsThroughItsQtPeer) {
    CPaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "shown", WS_OVERLAPPEDWINDOW, 10, 10, 150, 80, nullptr, nullptr));
    w.ShowWindow(SW_SHOW);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return w.paints > 0; }, 3000));
    EXPECT_TRUE(w.IsWindowVisible());
    w.DestroyWindow();
}

// A DC held open across a resize draws on the window at its new size, with
// what was drawn before kept.
TEST_F(Paint, DcHeldAcrossAResizeDrawsAtTheNewSize) {
    CPaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "held", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr));
    Render(w.m_hWnd, home.str(), "small.png");
    HDC dc = ::GetDC(w.m_hWnd);
    ASSERT_TRUE(dc);
    w.SetWindowPos(nullptr, 0, 0, 240, 120, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    RECT far{180, 80, 230, 110};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &far, blue);
    DeleteObject(blue);
    EXPECT_EQ(GetPixel(dc, 200, 95), RGB(0, 0, 255));  // beyond the old size
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(255, 0, 0));   // painted before the resize, kept
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 240);
    EXPECT_EQ(box.bottom, 120);
    ::ReleaseDC(w.m_hWnd, dc);
    QImage img = Render(w.m_hWnd, home.str(), "large.png");
    ASSERT_EQ(img.width(), 240);
    ASSERT_EQ(img.height(), 120);
    w.DestroyWindow();
}

namespace {

LRESULT CALLBACK OwnDcProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProc(h, msg, wp, lp); }

} // namespace

// A window of a CS_OWNDC class keeps one DC: the same handle every time, with
// its attributes, until the window goes.
TEST_F(Paint, OwnDcKeepsItsStateBetweenGetDcCalls) {
    static ATOM atom = [] {
        WNDCLASS wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = OwnDcProc;
        wc.lpszClassName = "TestOwnDc";
        return RegisterClass(&wc);
    }();
    ASSERT_TRUE(atom);
    HWND h = CreateWindowEx(0, "TestOwnDc", "", WS_POPUP, 0, 0, 80, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(h);
    HDC first = ::GetDC(h);
    ASSERT_TRUE(first);
    SetTextColor(first, RGB(1, 2, 3));
    SetMapMode(first, MM_LOMETRIC);
    EXPECT_EQ(::ReleaseDC(h, first), 1);
    HDC second = ::GetDC(h);
    EXPECT_EQ(second, first);
    EXPECT_EQ(GetTextColor(second), RGB(1, 2, 3));
    EXPECT_EQ(GetMapMode(second), MM_LOMETRIC);
    ::ReleaseDC(h, second);
    // Across a resize it draws at the new size too.
    SetWindowPos(h, nullptr, 0, 0, 160, 80, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    HDC third = ::GetDC(h);
    EXPECT_EQ(third, first);
    SetMapMode(third, MM_TEXT);
    SetPixel(third, 150, 70, RGB(0, 128, 0));
    EXPECT_EQ(GetPixel(third, 150, 70), RGB(0, 128, 0));
    ::ReleaseDC(h, third);
    // A window of a plain class gets a fresh DC each time.
    HDC other = ::GetDC(nullptr);
    EXPECT_NE(other, first);
    ::ReleaseDC(nullptr, other);
    DestroyWindow(h);
    EXPECT_EQ(GetTextColor(first), CLR_INVALID);  // gone with the window
}

// A window's pixels survive shrinking and growing again: what was drawn stays
// where it was, and the area a window grows into starts white. The window is
// large enough that its image is a mapped block of its own.
TEST_F(Paint, PixelsKeptAcrossShrinkAndGrow) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "resized", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    HDC dc = ::GetDC(w.m_hWnd);
    ASSERT_TRUE(dc);
    SetPixel(dc, 399, 299, RGB(0, 128, 0));
    SetPixel(dc, 250, 150, RGB(0, 0, 255));
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    ::ReleaseDC(w.m_hWnd, dc);
    const UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE;
    w.SetWindowPos(nullptr, 0, 0, 300, 200, flags);
    dc = ::GetDC(w.m_hWnd);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 300);
    EXPECT_EQ(box.bottom, 200);
    EXPECT_EQ(GetPixel(dc, 250, 150), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 299, 199), RGB(255, 255, 255));
    SetPixel(dc, 299, 199, RGB(10, 20, 30));  // the last pixel of the smaller image
    EXPECT_EQ(GetPixel(dc, 299, 199), RGB(10, 20, 30));
    ::ReleaseDC(w.m_hWnd, dc);
    w.SetWindowPos(nullptr, 0, 0, 500, 400, flags);
    dc = ::GetDC(w.m_hWnd);
    EXPECT_EQ(GetPixel(dc, 250, 150), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 299, 199), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dc, 399, 299), RGB(255, 255, 255));  // cut off by the shrink
    EXPECT_EQ(GetPixel(dc, 499, 399), RGB(255, 255, 255));
    ::ReleaseDC(w.m_hWnd, dc);
    w.SetWindowPos(nullptr, 0, 0, 100, 60, flags);  // to far less than half: a new image
    dc = ::GetDC(w.m_hWnd);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 99, 59), RGB(255, 255, 255));
    ::ReleaseDC(w.m_hWnd, dc);
    w.DestroyWindow();
}

// The watch of top-level paints: called once Qt has painted a shown window
// with its children, with the top-level window, until the watcher is done.
TEST_F(Paint, TopLevelPaintWatchFollowsTheWholeWindow) {
    CPaintedWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    CPaintedWnd child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, "child", WS_CHILD | WS_VISIBLE, 20, 20, 100, 50, top.m_hWnd, nullptr));
    std::vector<HWND> seen;
    int childPaintsSeen = -1;
    int calls = 0;
    ASSERT_TRUE(win32ui::WatchTopLevelPaints([&](HWND h) {
        seen.push_back(h);
        if (childPaintsSeen < 0) childPaintsSeen = child.paints;
        return ++calls == 2;  // done after the second paint
    }));
    top.ShowWindow(SW_SHOW);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return calls >= 1; }));
    // The child had been painted when the watcher heard of the window.
    EXPECT_EQ(childPaintsSeen, 1);
    EXPECT_EQ(seen.front(), top.m_hWnd);
    child.Invalidate();
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return calls >= 2; }));
    EXPECT_EQ(seen.back(), top.m_hWnd);
    // Done: later paints are not reported.
    child.Invalidate();
    win32ui::PumpMessagesUntil([&] { return child.paints >= 3; }, 2000);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(calls, 2);
    top.DestroyWindow();
}

namespace {

class CRegionWnd : public CWnd {
public:
    int paints = 0;
    int kind = -2;
    HRGN got = ::CreateRectRgn(0, 0, 0, 0);
    ~CRegionWnd() override { ::DeleteObject(got); }
    void OnPaint() {
        ++paints;
        CPaintDC dc(this);
        kind = ::GetSystemClipRgn(dc.GetSafeHdc(), got);
    }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRegionWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

} // namespace

TEST_F(Paint, PaintDcTellsTheUpdateRegionRectByRect) {
    CRegionWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "region", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
    Render(w.m_hWnd, home.str(), "first.png");
    ASSERT_EQ(w.paints, 1);
    const CRect upper(150, 5, 162, 40), lower(150, 70, 162, 95);
    w.InvalidateRect(&upper, FALSE);
    w.InvalidateRect(&lower, FALSE);
    Render(w.m_hWnd, home.str(), "second.png");
    ASSERT_EQ(w.paints, 2);
    EXPECT_EQ(w.kind, 1);
    HRGN both = ::CreateRectRgnIndirect(&upper);
    HRGN second = ::CreateRectRgnIndirect(&lower);
    ::CombineRgn(both, both, second, RGN_OR);
    EXPECT_TRUE(::EqualRgn(w.got, both));   // the two rectangles, not their box
    EXPECT_FALSE(::PtInRegion(w.got, 155, 50));
    ::DeleteObject(both);
    ::DeleteObject(second);
    // Outside a paint a memory DC has no system clip; a bad handle is refused.
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CRgn rgn;
    rgn.CreateRectRgn(1, 2, 3, 4);
    EXPECT_EQ(::GetSystemClipRgn(mem.GetSafeHdc(), static_cast<HRGN>(rgn.m_hObject)), 0);
    CRect box;
    rgn.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(1, 2, 3, 4));
    EXPECT_EQ(::GetSystemClipRgn(nullptr, static_cast<HRGN>(rgn.m_hObject)), -1);
    w.DestroyWindow();
}

// A parent that clips its children (WS_CLIPCHILDREN) draws nothing under its
// visible children, and shows the same as one that does not when the child is
// left alone, hidden (also through its style), moved (also without a redraw),
// given a shape, made translucent or destroyed, or the parent grows. A label,
// whose widget shows its parent's pixels around its text, sits on the parent
// in every scene. The parent is large enough that its image is a mapped block
// of its own.
namespace {

// Paints its whole client area green, with a red mark.
class CGreenWnd : public CWnd {
protected:
    void OnPaint() {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(0, 160, 80));
        dc.FillSolidRect(10, 10, 40, 30, RGB(255, 0, 0));
    }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGreenWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

} // namespace

struct ClipCase {
    const char* name;
    int action;  // 0 none, 1 hide, 2 move, 3 shape, 4 grow the parent, 5 destroy, 6 style without
                 // WS_VISIBLE, 7 layered and half transparent, 8 the child draws outside its painting
                 // and the parent draws again, 9 the parent draws through a DC held since before the child,
                 // 10 move without a redraw, 11 the child draws through a DC held across a move
};

const ClipCase kClipCases[] = {{"Still", 0},       {"Hidden", 1},      {"Moved", 2},
                               {"Shaped", 3},      {"ParentGrown", 4}, {"Destroyed", 5},
                               {"StyleHidden", 6}, {"MadeTranslucent", 7},
                               {"ChildDrewOutsideItsPaint", 8}, {"ParentDcHeldOpen", 9},
                               {"MovedWithoutRedraw", 10}, {"ChildDcHeldAcrossAMove", 11}};

class ClipChildren : public Paint, public ::testing::WithParamInterface<ClipCase> {
protected:
    // `nested`: the child clips its children too and holds a grandchild.
    QImage Scene(DWORD parentStyle, const char* name, bool nested = false) {
        const int action = GetParam().action;
        CGreenWnd parent;
        EXPECT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | parentStyle, 0, 0, 400, 300, nullptr, nullptr));
        HDC held = action == 9 ? ::GetDC(parent.m_hWnd) : nullptr;
        HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(RGB(0, 0, 255))),
                                    "", WS_CHILD | WS_VISIBLE | (nested ? parentStyle : 0), 0, 100, 400, 200,
                                    parent.m_hWnd, nullptr, nullptr, nullptr);
        EXPECT_TRUE(child);
        CPaintedWnd grandchild;
        if (nested)
            EXPECT_TRUE(grandchild.CreateEx(0, nullptr, "grandchild", WS_CHILD | WS_VISIBLE, 30, 20, 220, 80, child, nullptr));
        InitCommonControls();
        EXPECT_TRUE(CreateWindowEx(0, WC_STATIC, "Label 8888", WS_CHILD | WS_VISIBLE, 250, 20, 120, 24, parent.m_hWnd,
                                   nullptr, nullptr, nullptr));
        Render(parent.m_hWnd, home.str(), "first.png");
        if (parentStyle & WS_CLIPCHILDREN) {
            CClientDC dc(&parent);
            EXPECT_TRUE(dc.PtVisible(20, 20));
            EXPECT_FALSE(dc.PtVisible(200, 200));  // under the child
            EXPECT_TRUE(dc.PtVisible(260, 25));    // under the label, which shows it
        }
        switch (action) {
        case 1: ShowWindow(child, SW_HIDE); break;
        case 2: SetWindowPos(child, nullptr, 5, 5, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE); break;
        case 3: SetWindowRgn(child, CreateEllipticRgn(0, 0, 400, 200), TRUE); break;
        case 4: parent.SetWindowPos(nullptr, 0, 0, 600, 400, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE); break;
        case 5: DestroyWindow(child); break;
        case 6: SetWindowLongPtr(child, GWL_STYLE, GetWindowLongPtr(child, GWL_STYLE) & ~WS_VISIBLE); break;
        case 7:
            SetWindowLongPtr(child, GWL_EXSTYLE, GetWindowLongPtr(child, GWL_EXSTYLE) | WS_EX_LAYERED);
            SetLayeredWindowAttributes(child, 0, 128, LWA_ALPHA);
            break;
        case 8: {
            HDC dc = ::GetDC(child);
            RECT mark{300, 150, 360, 190};
            HBRUSH yellow = CreateSolidBrush(RGB(255, 220, 0));
            ::FillRect(dc, &mark, yellow);
            DeleteObject(yellow);
            ::ReleaseDC(child, dc);
            parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            break;
        }
        case 9: {
            RECT all{0, 0, 400, 300};
            HBRUSH grey = CreateSolidBrush(RGB(90, 90, 90));
            ::FillRect(held, &all, grey);
            DeleteObject(grey);
            ::ReleaseDC(parent.m_hWnd, held);
            break;
        }
        case 10:
            SetWindowPos(child, nullptr, 5, 5, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
            RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
            break;
        case 11: {
            HDC dc = ::GetDC(child);
            SetWindowPos(child, nullptr, 0, 80, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
            RECT mark{300, 100, 360, 150};
            HBRUSH yellow = CreateSolidBrush(RGB(255, 220, 0));
            ::FillRect(dc, &mark, yellow);
            DeleteObject(yellow);
            ::ReleaseDC(child, dc);
            break;
        }
        default: break;
        }
        QImage img = Render(parent.m_hWnd, home.str(), name);
        parent.DestroyWindow();
        return img;
    }
};

TEST_P(ClipChildren, ShowsWhatAParentThatDoesNotClipShows) {
    const QImage plain = Scene(0, "plain.png");
    const QImage clipped = Scene(WS_CLIPCHILDREN, "clipped.png");
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(clipped, plain);
}

TEST_P(ClipChildren, NestedWindowsShowWhatWindowsThatDoNotClipShow) {
    const QImage plain = Scene(0, "plain.png", true);
    const QImage clipped = Scene(WS_CLIPCHILDREN, "clipped.png", true);
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(clipped, plain);
}

INSTANTIATE_TEST_SUITE_P(Actions, ClipChildren, ::testing::ValuesIn(kClipCases),
                         [](const ::testing::TestParamInfo<ClipCase>& i) { return std::string(i.param.name); });
