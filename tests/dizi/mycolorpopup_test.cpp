// The colour pop-up opened over a swatch: a click on a colour or Escape answers
// the opener with the result as the message number.
#include "dizi/mycolorpopup.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Plays the opener and records each answer as a pair: the message number tells picked from
// cancelled, and wParam holds the colour.
class Swatch : public CWnd {
public:
    std::vector<std::pair<UINT, COLORREF>> heard;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == CPN_XT_SELENDOK || message == CPN_XT_SELENDCANCEL)
            heard.emplace_back(message, static_cast<COLORREF>(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The tests lean on the order: the click goes to index 1, green, while index 2, blue, is the
// present colour that Open passes.
const COLORREF kPalette[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

class ColorPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(swatch.CreateEx(0, AfxRegisterWndClass(0), "顏色", WS_OVERLAPPEDWINDOW, 100, 100, 200, 100,
                                    nullptr, nullptr));
        swatch.ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        swatch.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // The pop-up is made with new and deletes itself when it ends, so nobody calls delete. The
    // swatch rectangle has to be turned into screen coordinates for Create.
    CMyXTColorPopup* Open() {
        auto* popup = new CMyXTColorPopup(TRUE, 0);
        CRect r(0, 0, 30, 20);
        swatch.ClientToScreen(&r);
        EXPECT_TRUE(popup->Create(r, &swatch, 4, kPalette, RGB(0, 0, 255), 255));
        return popup;
    }
    Swatch swatch;
};

TEST_F(ColorPopupTest, PickedColourReachesTheOpener) {
    CMyXTColorPopup* popup = Open();
    // Kept apart from the object, because after the click the pointer may no longer be used, while
    // IsWindow can still be asked about the handle.
    HWND h = popup->m_hWnd;
    ASSERT_EQ(popup->GetColorCount(), 4);
    const CPoint at = popup->GetCellRect(1).CenterPoint();
    win32ui::SimulateMouse(h, WM_MOUSEMOVE, at.x, at.y, 0);
    win32ui::SimulateMouse(h, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    win32ui::SimulateMouse(h, WM_LBUTTONUP, at.x, at.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(::IsWindow(h));  // ended (and deleted itself)
    ASSERT_EQ(swatch.heard.size(), 1u);
    EXPECT_EQ(swatch.heard[0].first, static_cast<UINT>(CPN_XT_SELENDOK));
    EXPECT_EQ(swatch.heard[0].second, RGB(0, 160, 0));
}

TEST_F(ColorPopupTest, EscapeAnswersCancelWithThePresentColour) {
    CMyXTColorPopup* popup = Open();
    HWND h = popup->m_hWnd;
    ::SendMessage(h, WM_KEYDOWN, VK_ESCAPE, 1);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(::IsWindow(h));
    ASSERT_EQ(swatch.heard.size(), 1u);
    EXPECT_EQ(swatch.heard[0].first, static_cast<UINT>(CPN_XT_SELENDCANCEL));
    // The blue given to Open as the present colour comes back, not the first palette entry.
    EXPECT_EQ(swatch.heard[0].second, RGB(0, 0, 255));
}

TEST_F(ColorPopupTest, NoColoursOrNoParentIsRefused) {
    CMyXTColorPopup popup(FALSE, 0);
    // Each call spoils one argument and keeps the others usable: a count of zero, then no parent,
    // then no palette.
    EXPECT_FALSE(popup.Create(CRect(0, 0, 10, 10), &swatch, 0, kPalette, 0, 0));
    EXPECT_FALSE(popup.Create(CRect(0, 0, 10, 10), nullptr, 4, kPalette, 0, 0));
    EXPECT_FALSE(popup.Create(CRect(0, 0, 10, 10), &swatch, 4, nullptr, 0, 0));
}

}  // namespace
