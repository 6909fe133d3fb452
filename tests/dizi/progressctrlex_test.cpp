// The busy bar: the block's travel per tick for both busy types, start and
// end, and the filled part in progress mode.
#include "dizi/progressctrlex.h"
#include "win32/afxwin.h"
#include "win32/commctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "bar", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 300, 60, nullptr, nullptr));
        parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        if (::IsWindow(parent.m_hWnd)) parent.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // A bar 102 pixels wide: 100 pixels inside its frame.
    void Make(CProgressCtrlEx& bar) { ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(10, 10, 112, 30), &parent, 6700)); }
    static void Tick(CProgressCtrlEx& bar) { bar.SendMessage(WM_TIMER, CProgressCtrlEx::kTimer, 0); }
    static COLORREF Pixel(CProgressCtrlEx& bar, int x) {
        bar.Invalidate(FALSE);
        bar.UpdateWindow();
        CClientDC dc(&bar);
        return dc.GetPixel(x, 10);
    }
    CWnd parent;
};

TEST_F(ProgressTest, WrappingBlockComesInAndLeavesOutOfSight) {
    CProgressCtrlEx bar(10, 0);
    Make(bar);
    bar.SetColors(RGB(0, 0, 200), RGB(255, 255, 255), RGB(128, 128, 128), 0);
    bar.SetMode(CProgressCtrlEx::kBusy);
    bar.SetBusyType(CProgressCtrlEx::kBusyWrap);
    bar.SetBusySettings(20, 40, -100, 100);
    bar.Start();
    ASSERT_TRUE(bar.IsRunning());
    // Inside the frame the bar runs from x 1 to 101; the block starts 40
    // pixels left of it and ends with its left edge at 101: 140 pixels.
    EXPECT_EQ(bar.GetBlockLeft(), 1 - 40);
    EXPECT_EQ(Pixel(bar, 5), RGB(255, 255, 255));
    for (int i = 0; i < 5; ++i) Tick(bar);
    EXPECT_EQ(bar.GetBlockLeft(), 1 - 40 + 50);
    EXPECT_EQ(Pixel(bar, 30), RGB(0, 0, 200));
    for (int i = 0; i < 9; ++i) Tick(bar);
    EXPECT_EQ(bar.GetBlockLeft(), 101);  // out of sight at the right
    Tick(bar);
    EXPECT_EQ(bar.GetBlockLeft(), 1 - 40);  // and in again from the left
    bar.End();
    EXPECT_FALSE(bar.IsRunning());
    EXPECT_EQ(Pixel(bar, 30), RGB(255, 255, 255));  // no block once ended
}

TEST_F(ProgressTest, BouncingBlockTurnsAtBothEnds) {
    CProgressCtrlEx bar(16, 0);
    Make(bar);
    bar.SetMode(CProgressCtrlEx::kBusy);
    bar.SetBusyType(CProgressCtrlEx::kBusyBounce);
    bar.SetBusySettings(20, 20, 0, 0);  // stays inside: travel 1..81
    bar.Start();
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        Tick(bar);
        seen.push_back(bar.GetBlockLeft());
    }
    EXPECT_EQ(seen, (std::vector<int>{17, 33, 49, 65, 81, 65, 49, 33}));
}

TEST_F(ProgressTest, ProgressModeFillsItsShareAndClampsThePosition) {
    CProgressCtrlEx bar;
    Make(bar);
    bar.SetColors(RGB(0, 150, 0), RGB(255, 255, 255), RGB(128, 128, 128), RGB(0, 0, 0));
    bar.SetRange(200);
    bar.SetPos(50);  // a quarter: 25 of 100 pixels
    EXPECT_EQ(Pixel(bar, 24), RGB(0, 150, 0));
    EXPECT_EQ(Pixel(bar, 27), RGB(255, 255, 255));
    bar.SetPos(500);
    EXPECT_EQ(bar.GetPos(), 200);
    bar.SetPos(-3);
    EXPECT_EQ(bar.GetPos(), 0);
    bar.Start();  // no busy block in progress mode
    EXPECT_FALSE(bar.IsRunning());
}

TEST_F(ProgressTest, BoundToATemplateControlItRunsInItsPlace) {
    // A dialog's control 1152, taken over as the dialogs of the trade
    // windows do.
    ::InitCommonControls();  // the standard control classes
    ASSERT_TRUE(::CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 102, 20, parent.m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1152)), nullptr, nullptr));
    CProgressCtrlEx bar(16, 0);
    bar.SetRange(80);
    bar.SetColors(0xC4C4C4, 0xFFFFFF, 0x808080, 0);
    bar.SetMode(CProgressCtrlEx::kBusy);
    bar.SetBusyType(CProgressCtrlEx::kBusyWrap);
    bar.SetBusyFill(1);
    ASSERT_TRUE(bar.SubclassDlgItem(1152, &parent));
    bar.Start();
    EXPECT_EQ(bar.GetBlockLeft(), 1 - 80);  // by default the block comes in from out of sight
    for (int i = 0; i < 8; ++i) Tick(bar);
    EXPECT_EQ(bar.GetBlockLeft(), 1 - 80 + 8 * 16);
    EXPECT_EQ(Pixel(bar, 49 + 40), static_cast<COLORREF>(0xC4C4C4));  // the middle of the block
    const COLORREF end = Pixel(bar, 49 + 1);                           // its shaded end
    EXPECT_GT(GetRValue(end), 0xC4);
    EXPECT_LT(GetRValue(end), 0xFF);
}

}  // namespace
