// The splash window: its shape from the picture's key colour, the two
// set-ups, closing only on request, the closing splash's timers, and the
// pictures of both in both editions.
#include "frame_fixture.h"

#include "app/managers/splashwnd.h"
#include "app/managers/qvcmgr.h"
#include "dizi/progressctrlex.h"
#include "win32/wndtest.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace frametest {
namespace {

// A 20 x 10 picture filled with `fill`, with `inner` (may be empty) in `innerColour`.
HBITMAP MakePicture(COLORREF fill, const RECT& inner, COLORREF innerColour) {
    // The bitmap is made compatible with the screen; made from a fresh memory DC it would be
    // monochrome and lose the colours.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 20, 10);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // The DC's former bitmap is kept and selected back before the DC is deleted. The picture is
    // then free for other code to select; a bitmap can be in one DC at a time.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all{0, 0, 20, 10};
    HBRUSH back = ::CreateSolidBrush(fill);
    ::FillRect(dc, &all, back);
    ::DeleteObject(back);
    // An empty inner rectangle leaves the picture in one colour.
    if (inner.right > inner.left) {
        HBRUSH brush = ::CreateSolidBrush(innerColour);
        ::FillRect(dc, &inner, brush);
        ::DeleteObject(brush);
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The caller owns the bitmap and has to delete it.
    return bitmap;
}

struct RegionCase {
    const char* name;
    COLORREF fill;
    RECT inner;
    RECT box;        // the region's bounding box; empty for no region
    bool rectangle;  // the region is that box
};

TEST(SplashWnd, ShapeFollowsTheKeyColour) {
    const COLORREF key = 0xFF00FF;
    const RegionCase cases[] = {
        {"no_key_pixels", RGB(10, 20, 30), {0, 0, 0, 0}, {0, 0, 20, 10}, true},
        {"key_border", key, {3, 2, 17, 8}, {3, 2, 17, 8}, true},
        {"all_key", key, {0, 0, 0, 0}, {0, 0, 0, 0}, true},
        // A key-coloured hole in the middle: the box stays, the hole is out.
        {"key_hole", RGB(0, 0, 200), {8, 4, 12, 6}, {0, 0, 20, 10}, false},
    };
    for (const RegionCase& c : cases) {
        // The inner block takes the opposite role of the fill: green on a key-coloured picture,
        // the key colour on any other. The same helper thus makes both a key border and a key
        // hole.
        HBITMAP picture = MakePicture(c.fill, c.inner, c.fill == key ? RGB(0, 90, 0) : key);
        HRGN region = CSplashWnd::RegionFromBitmap(picture, key);
        // A picture made up of key pixels alone still gives a region, though an empty one; no
        // region at all is the answer to a null bitmap, checked at the end.
        ASSERT_NE(region, nullptr) << c.name;
        RECT box{};
        const int kind = ::GetRgnBox(region, &box);
        EXPECT_EQ(box.left, c.box.left) << c.name;
        EXPECT_EQ(box.top, c.box.top) << c.name;
        EXPECT_EQ(box.right, c.box.right) << c.name;
        EXPECT_EQ(box.bottom, c.box.bottom) << c.name;
        // An empty region is reported as NULLREGION, not SIMPLEREGION, so the all-key case is left
        // out of these two checks.
        if (c.box.right > c.box.left) {
            EXPECT_EQ(kind == SIMPLEREGION, c.rectangle) << c.name;
            // The point (10, 5) lies in the hole, which spans 8 to 12 across and 4 to 6 down, and
            // inside the shape of the other cases. The one flag therefore answers both questions.
            EXPECT_EQ(::PtInRegion(region, 10, 5) != FALSE, c.rectangle) << c.name;
        }
        ::DeleteObject(region);
        ::DeleteObject(picture);
    }
    EXPECT_EQ(CSplashWnd::RegionFromBitmap(nullptr, key), nullptr);
}

// The startup picture (bitmap 98, keyed magenta) gives the region that a
// plain union of its non-key runs, one by one, gives; and its bits as
// GetBitmapBits reads them are its pixels as GetPixel reads them.
TEST_F(FrameTest, TheStartupPictureShapeIsTheUnionOfItsRuns) {
    HBITMAP picture = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(98));
    ASSERT_NE(picture, nullptr);
    BITMAP bm{};
    ASSERT_TRUE(::GetObject(picture, sizeof bm, &bm));
    const COLORREF key = 0xFF00FF;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, picture);
    std::vector<COLORREF> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth; ++x) pixels[static_cast<size_t>(y) * bm.bmWidth + x] = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // At 32 bits a pixel fills one whole integer and rows have no padding, so the bits can be
    // compared index by index. Other depths skip this part.
    if (bm.bmBitsPixel == 32) {
        std::vector<std::uint32_t> bits(pixels.size());
        const LONG bytes = static_cast<LONG>(bits.size() * 4);
        // The call returns the number of bytes copied; fewer would leave zeros at the end of the
        // vector.
        ASSERT_EQ(::GetBitmapBits(picture, bytes, bits.data()), bytes);
        size_t same = 0;
        // The bits hold red in the high byte and blue in the low one, a COLORREF the reverse, so
        // the value is put together anew. RGB(10, 20, 30) is 0x1E140A as a COLORREF and 0x0A141E
        // in the bits. The unused top byte has to be zero as well.
        for (size_t i = 0; i < bits.size(); ++i)
            same += bits[i] == (static_cast<std::uint32_t>(GetRValue(pixels[i])) << 16 |
                                static_cast<std::uint32_t>(GetGValue(pixels[i])) << 8 | GetBValue(pixels[i]));
        // Matches are counted and compared once, so a difference gives one failure instead of one
        // for each pixel.
        EXPECT_EQ(same, bits.size());
    }
    // CombineRgn needs an existing region as its target; this one starts empty and collects the
    // runs.
    HRGN plain = ::CreateRectRgn(0, 0, 0, 0);
    int runs = 0;
    // The inner loop has no step of its own, as the two while loops move x. For a row key, key,
    // blue, blue, key the first pass stops at 2, then at 4, and adds columns 2 up to but not
    // including 4.
    for (int y = 0; y < bm.bmHeight; ++y)
        for (int x = 0; x < bm.bmWidth;) {
            while (x < bm.bmWidth && pixels[static_cast<size_t>(y) * bm.bmWidth + x] == key) ++x;
            const int start = x;
            while (x < bm.bmWidth && pixels[static_cast<size_t>(y) * bm.bmWidth + x] != key) ++x;
            // When a row ends in key pixels, the last pass reaches the edge with x still equal to
            // start, and there is no run to add.
            if (x > start) {
                HRGN one = ::CreateRectRgn(start, y, x, y + 1);
                ::CombineRgn(plain, plain, one, RGN_OR);
                ::DeleteObject(one);
                ++runs;
            }
        }
    // Without any run both regions could be empty and the comparison below would prove nothing.
    EXPECT_GT(runs, 0);
    HRGN region = CSplashWnd::RegionFromBitmap(picture, key);
    ASSERT_NE(region, nullptr);
    // Regions are compared by the area they cover, so it doesn't matter how many pieces each was
    // built from.
    EXPECT_TRUE(::EqualRgn(region, plain));
    ::DeleteObject(region);
    ::DeleteObject(plain);
    ::DeleteObject(picture);
}

class SplashTest : public FrameTest {
protected:
    // The splash takes a plain function as its callback, which can't carry the fixture, so the
    // counter is static. It lives on between tests; a test that checks it sets it to 0 first.
    static inline int timeouts = 0;
    static void CountTimeout() { ++timeouts; }
    // Saves the window's picture in the temporary folder and prints the path, for looking at by
    // eye; nothing is compared.
    void Picture(CSplashWnd& splash, const std::string& name) {
        const std::string png = std::string(::testing::TempDir()) + name;
        win32ui::RenderWindowToPng(splash.GetSafeHwnd(), png.c_str());
        std::printf("picture: %s\n", png.c_str());
    }
};

TEST_F(SplashTest, TheStartupSplashShowsTitleAndVersionAndClosesOnlyOnRequest) {
    CSplashWnd splash;
    SetUpStartupSplash(splash, "1.2.3");
    ASSERT_TRUE(splash.CreateSplash());
    EXPECT_EQ(splash.GetPictureSize(), CSize(400, 320));
    EXPECT_TRUE(splash.IsWindowVisible());
    EXPECT_TRUE(splash.GetExStyle() & WS_EX_TOPMOST);
    // The title and the version line are two resource strings parted by a line break, with the
    // version given to the set-up at the end.
    const CString expected = CStrUtil::LoadResourceString(37105) + "\n" + CStrUtil::LoadResourceString(57344) + " 1.2.3";
    EXPECT_EQ(splash.GetText(), expected);
    EXPECT_EQ(splash.GetTextRect(), CRect(24, 271, 260, 310));
    // Never minimised: owned by a hidden window, so no taskbar button; no bar.
    ASSERT_NE(splash.GetHiddenOwner(), nullptr);
    EXPECT_FALSE(splash.GetHiddenOwner()->IsWindowVisible());
    EXPECT_EQ(::GetWindow(splash.GetSafeHwnd(), GW_OWNER), splash.GetHiddenOwner()->GetSafeHwnd());
    EXPECT_EQ(splash.GetProgress(), nullptr);
    // The rounded corners are cut out.
    RECT box{};
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into a region that must already exist. A result of 0 would mean that the
    // window has no shape.
    ASSERT_NE(::GetWindowRgn(splash.GetSafeHwnd(), shape), 0);
    EXPECT_FALSE(::PtInRegion(shape, 0, 0));
    // The middle of the 400 by 320 picture belongs to the shape, unlike the corner pixel.
    EXPECT_TRUE(::PtInRegion(shape, 200, 160));
    ::GetRgnBox(shape, &box);
    EXPECT_EQ(box.right, 400);
    ::DeleteObject(shape);

    // Neither the system's close nor the close and restore commands end it.
    const HWND h = splash.GetSafeHwnd();
    ::SendMessage(h, WM_CLOSE, 0, 0);
    ::SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(::IsWindow(h));
    splash.CloseSplash();
    EXPECT_FALSE(::IsWindow(h));
}

// The visible windows of this thread that stay on top (the splashes).
std::vector<HWND> ShownOnTop() {
    // The callback has no captures, so the vector travels through the LPARAM.
    std::vector<HWND> found;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM p) -> BOOL {
            if (::IsWindowVisible(h) && (::GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST))
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
            // TRUE carries on with the next window; FALSE would end the search at the first one.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(SplashTest, ASplashMadeReadyIsShownAsThePlainOneOrDroppedUnshown) {
    // A splash built directly serves as the model: its shape and place are noted, then compared
    // with those of the splash the manager shows.
    CSplashWnd plain;
    SetUpStartupSplash(plain, "1.2.3");
    ASSERT_TRUE(plain.CreateSplash());
    HRGN plainShape = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(plain.GetSafeHwnd(), plainShape), 0);
    CRect plainRect;
    plain.GetWindowRect(&plainRect);
    plain.CloseSplash();
    // The counts below hold only if no other topmost window is on show, so this is settled first.
    ASSERT_TRUE(ShownOnTop().empty());

    CQvcMgr reg;
    reg.PrepareSplash(0);
    EXPECT_TRUE(ShownOnTop().empty()) << "made ready, nothing shown";
    // Stopping also discards a splash that is ready but was not shown, so the ShowSplash that
    // follows has to start from nothing.
    reg.StopSplash();
    EXPECT_TRUE(ShownOnTop().empty());
    reg.ShowSplash(0, nullptr);   // nothing ready: set up now
    ASSERT_EQ(ShownOnTop().size(), 1u);
    reg.StopSplash();

    reg.PrepareSplash(0);
    reg.ShowSplash(0, nullptr);
    const std::vector<HWND> shown = ShownOnTop();
    ASSERT_EQ(shown.size(), 1u);
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(shown[0], shape), 0);
    // A window's region is measured from the window's own corner, so this compares the shape
    // alone; the place on the screen is checked through the rectangle.
    EXPECT_TRUE(::EqualRgn(shape, plainShape));
    RECT rect{};
    ::GetWindowRect(shown[0], &rect);
    EXPECT_EQ(CRect(rect), plainRect);
    reg.StopSplash();
    EXPECT_TRUE(ShownOnTop().empty());
    ::DeleteObject(shape);
    ::DeleteObject(plainShape);

    // A shape worked out ahead is dropped with the picture it came from.
    CSplashWnd later;
    SetUpStartupSplash(later, "1.2.3");
    // The shape is worked out from the startup picture, and the next call changes the picture. A
    // shape left over would keep the startup picture's size, and the check of the box against the
    // new picture would fail.
    later.PrepareShape();
    SetUpClosingSplash(later, nullptr);
    ASSERT_TRUE(later.CreateSplash());
    HRGN closingShape = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(later.GetSafeHwnd(), closingShape), 0);
    RECT box{};
    ::GetRgnBox(closingShape, &box);
    EXPECT_EQ(CSize(box.right, box.bottom), later.GetPictureSize());
    ::DeleteObject(closingShape);
    later.CloseSplash();
}

TEST_F(SplashTest, TheClosingSplashMinimisesAndTimesOut) {
    // The counter is shared with the other tests of the class, so it starts again here.
    timeouts = 0;
    CSplashWnd splash;
    SetUpClosingSplash(splash, &SplashTest::CountTimeout);
    ASSERT_TRUE(splash.CreateSplash());
    EXPECT_EQ(splash.GetHiddenOwner(), nullptr);  // it has a taskbar button
    CString title;
    splash.GetWindowText(title);
    EXPECT_EQ(title, CStrUtil::LoadResourceString(37194));
    EXPECT_EQ(splash.GetTextRect(), CRect(40, 188, 260, 208));
    ASSERT_NE(splash.GetProgress(), nullptr);
    EXPECT_TRUE(splash.GetProgress()->IsRunning());

    ::SendMessage(splash.GetSafeHwnd(), WM_TIMER, CSplashWnd::kMinimizeTimer, 0);
    // The timer message is sent by hand with the timer's number, so the test doesn't have to wait
    // for the real interval.
    EXPECT_TRUE(splash.IsIconic());
    // Restoring by the system command is refused as well.
    ::SendMessage(splash.GetSafeHwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(splash.IsIconic());
    ::SendMessage(splash.GetSafeHwnd(), WM_TIMER, CSplashWnd::kTimeoutTimer, 0);
    // The timeout calls the function passed to the set-up once.
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(splash.GetProgress(), nullptr);  // the bar has ended
    // The timeout ends the bar and tells the callback, but the window stays until CloseSplash is
    // called.
    EXPECT_TRUE(::IsWindow(splash.GetSafeHwnd()));
    splash.CloseSplash();
    EXPECT_FALSE(::IsWindow(splash.GetSafeHwnd()));
}

TEST_F(SplashTest, AMissingPictureGivesAnEmptyWindow) {
    CSplashWnd splash;
    // Loading the picture fails, yet the window can still be created; with no picture to take a
    // size from, it is 0 by 0.
    EXPECT_FALSE(splash.SetBitmap(1, 0xFF00FF));
    ASSERT_TRUE(splash.CreateSplash());
    CRect rect;
    splash.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 0);
    EXPECT_EQ(rect.Height(), 0);
    splash.CloseSplash();
}

class SplashPictures : public SplashTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    void SetUp() override {
        // Set before the base class's set-up, so that the edition is already chosen when that
        // runs.
        edition = GetParam();
        SplashTest::SetUp();
    }
};

TEST_P(SplashPictures, BothSplashes) {
    // The tag goes into the file names, for example splash_start_tw.png, so the second edition
    // doesn't overwrite the pictures of the first.
    const std::string tag = GetParam() == sorvik::res::Edition::Traditional ? "tw" : "cn";
    CSplashWnd start;
    SetUpStartupSplash(start, "5.8.2.1");
    ASSERT_TRUE(start.CreateSplash());
    // Lets the waiting messages, painting among them, be handled before the picture is taken.
    win32ui::PumpPendingMessages();
    Picture(start, "splash_start_" + tag + ".png");
    start.CloseSplash();
    CSplashWnd closing;
    SetUpClosingSplash(closing, &SplashTest::CountTimeout);
    ASSERT_TRUE(closing.CreateSplash());
    win32ui::PumpPendingMessages();
    Picture(closing, "splash_close_" + tag + ".png");
    closing.CloseSplash();
}

INSTANTIATE_TEST_SUITE_P(Splash, SplashPictures,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "tw" : "cn");
                         });

} // namespace
} // namespace frametest
