// Picture buttons: the cell shown for the check state, clicks reaching the
// parent, and the mode icon's toggle.
#include "dizi/qvmodeicon.h"
#include "dizi/qvtwostatebtn.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the two picture controls with simulated mouse messages and judges them by painted pixels
// and by what their parent window hears. Each test makes a two-cell strip, red at index 0 and
// green at index 1, so the colour in the middle of a control tells which cell it shows. The parent
// turns each command into a text entry, and the log is compared only after the click's pending
// messages have been handled.
constexpr COLORREF kOff = RGB(200, 0, 0), kOn = RGB(0, 160, 0);

class CClickLog : public CWnd {
public:
    std::vector<std::string> log;

protected:
    // The low word is the control's id and the high word the notification code, so "6129:0" means
    // control 6129 sent code 0. The base class is not called.
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        log.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        return TRUE;
    }
};

// A strip of `cells` 8 x 8 cells of the given colours.
HBITMAP Strip(std::vector<COLORREF> colours) {
    // The bitmap is made compatible with the screen, because a new memory DC holds a monochrome
    // bitmap and one made to match it would lose the colours.
    CClientDC screen(nullptr);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 8 * static_cast<int>(colours.size()), 8);
    CBitmap* old = mem.SelectObject(&bitmap);
    for (size_t i = 0; i < colours.size(); ++i) mem.FillSolidRect(static_cast<int>(i) * 8, 0, 8, 8, colours[i]);
    // The bitmap has to be out of the DC before its handle is given away.
    mem.SelectObject(old);
    // Detach passes ownership to the caller; otherwise the CBitmap destructor would delete the
    // handle on return.
    return static_cast<HBITMAP>(bitmap.Detach());
}

COLORREF CentrePixel(CWnd& w) {
    // Forces a repaint now, so that the pixel read below shows the present state.
    w.Invalidate(FALSE);
    w.UpdateWindow();
    CRect r;
    w.GetClientRect(&r);
    CClientDC dc(&w);
    return dc.GetPixel(r.CenterPoint());
}

class PictureButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        parent.CreateEx(0, nullptr, "pane", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 200, 100, nullptr, nullptr);
        parent.ShowWindow(SW_SHOW);
        parent.MoveWindow(0, 0, 200, 100);
    }
    void TearDown() override {
        if (::IsWindow(parent.m_hWnd)) parent.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    void Click(CWnd& w) {
        win32ui::SimulateMouse(w.m_hWnd, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
        win32ui::SimulateMouse(w.m_hWnd, WM_LBUTTONUP, 8, 8, 0);
        win32ui::PumpPendingMessages();
    }
    CClickLog parent;
};

TEST_F(PictureButtonTest, TwoStateButtonShowsTheCellOfItsCheckAndLeavesTheCheckToTheParent) {
    CQVTwoStateBtn button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(10, 10, 26, 26), &parent, 6129));
    ASSERT_TRUE(button.InitBitmap(Strip({kOff, kOn}), CSize(8, 8), 0));
    button.SetButtonStyle(2, TRUE);
    EXPECT_EQ(button.GetCellCount(), 2);
    EXPECT_EQ(CentrePixel(button), kOff);
    button.SetCheck(1);
    EXPECT_EQ(button.GetCheck(), 1);
    EXPECT_EQ(CentrePixel(button), kOn);
    Click(button);
    EXPECT_EQ(parent.log, std::vector<std::string>{"6129:0"});   // BN_CLICKED
    // The click was reported, yet the check stays at 1: changing it is up to the parent.
    EXPECT_EQ(button.GetCheck(), 1);
    EXPECT_FALSE(button.InitBitmap(static_cast<HBITMAP>(nullptr), CSize(8, 8), 0));
}

TEST_F(PictureButtonTest, ModeIconTogglesOnAClick) {
    CImageList images;
    ASSERT_TRUE(images.Create(8, 8, ILC_COLOR24, 2, 0));
    CBitmap strip;
    strip.Attach(Strip({kOff, kOn}));
    // Add gives the index of the first new image, 0 in an empty list, so green becomes image 1.
    ASSERT_EQ(images.Add(&strip, static_cast<CBitmap*>(nullptr)), 0);
    CQVModeIcon icon;
    ASSERT_TRUE(icon.Create(WS_VISIBLE, CRect(40, 10, 60, 30), &parent, 1301));
    icon.SetImage(&images, 1, 8, 8);
    EXPECT_EQ(CentrePixel(icon), kOn);
    EXPECT_FALSE(icon.IsChecked());
    Click(icon);
    EXPECT_TRUE(icon.IsChecked());
    Click(icon);
    EXPECT_FALSE(icon.IsChecked());
    EXPECT_EQ(parent.log, (std::vector<std::string>{"1301:0", "1301:0"}));
}

} // namespace
