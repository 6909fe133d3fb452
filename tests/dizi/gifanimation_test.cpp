// Animated pictures: frames and delays read from a GIF, frames shown in turn
// while playing (the timer's message driven by hand), the first frame when
// stopped, and data that is not a picture.
#include "dizi/gifanimation.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kGif = (sorvik::test::SourceRoot() / "tests/dizi/fixtures/busy.gif").string();   // red, lime, blue; 0.1 s each

class GifTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        host.CreateEx(0, nullptr, "bar", WS_POPUP, 0, 0, 100, 40, nullptr, nullptr);
        host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(gif.Create(CRect(0, 0, 24, 24), &host, 5072));
    }
    void TearDown() override {
        host.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    COLORREF Shown() {
        gif.Invalidate(FALSE);
        gif.UpdateWindow();
        CClientDC dc(&gif);
        return dc.GetPixel(12, 12);
    }
    CWnd host;
    CGifAnimation gif;
};

TEST_F(GifTest, FramesPlayInTurnAndStopShowsTheFirst) {
    ASSERT_TRUE(gif.Load(kGif.c_str()));
    ASSERT_EQ(gif.GetFrameCount(), 3);
    EXPECT_EQ(gif.GetFrameDelay(1), 100);
    EXPECT_EQ(Shown(), RGB(255, 0, 0));
    gif.Play();
    EXPECT_TRUE(gif.IsPlaying());
    const COLORREF expected[] = {RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 0, 0)};
    for (COLORREF c : expected) {
        gif.SendMessage(WM_TIMER, 1);
        EXPECT_EQ(Shown(), c);
    }
    gif.SendMessage(WM_TIMER, 1);
    EXPECT_EQ(gif.GetCurrentFrame(), 1);
    gif.Stop();
    EXPECT_FALSE(gif.IsPlaying());
    EXPECT_EQ(gif.GetCurrentFrame(), 0);
    gif.SendMessage(WM_TIMER, 1);   // a late timer message changes nothing
    EXPECT_EQ(Shown(), RGB(255, 0, 0));
}

TEST_F(GifTest, DataThatIsNotAPictureIsRefusedAndThePictureStays) {
    ASSERT_TRUE(gif.Load(kGif.c_str()));
    const char junk[] = "GIF89a but not really";
    EXPECT_FALSE(gif.LoadFromMemory(junk, sizeof junk));
    EXPECT_FALSE(gif.Load("/nonexistent/busy.gif"));
    EXPECT_EQ(gif.GetFrameCount(), 3);
}

} // namespace
