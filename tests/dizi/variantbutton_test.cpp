// The glyph button: clicks and Space reach the parent as BN_CLICKED; the face
// lights up under the mouse.
#include "dizi/variantbutton.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks a glyph button by the commands its parent receives and by the colour of one pixel of its
// face. The fixture creates a shown host with the button as its child, and the host logs each
// command as "id:code". Mouse and key messages are simulated on the button, and pending messages
// are pumped before the results of simulated input are read.
class CClickLog : public CWnd {
public:
    std::vector<std::string> log;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        log.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        return TRUE;
    }
};

class VariantButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(host.CreateEx(0, nullptr, "pane", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 120, 80, nullptr, nullptr));
        host.ShowWindow(SW_SHOW);
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 14, 14), &host, 743));
    }
    void TearDown() override {
        // Destroying the host destroys the child button's window too, while both C++ objects still
        // exist.
        if (::IsWindow(host.m_hWnd)) host.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // Repaints at once and reads the bottom left pixel of the 14 x 14 button, at its very edge,
    // where the face colour is expected.
    COLORREF Corner() {
        button.Invalidate(FALSE);
        button.UpdateWindow();
        CClientDC dc(&button);
        return dc.GetPixel(0, 13);
    }
    CClickLog host;
    CVariantButton button;
};

TEST_F(VariantButtonTest, ClickAndSpaceReachTheParent) {
    win32ui::SimulateMouse(button.m_hWnd, WM_LBUTTONDOWN, 7, 7, MK_LBUTTON);
    win32ui::SimulateMouse(button.m_hWnd, WM_LBUTTONUP, 7, 7, 0);
    win32ui::PumpPendingMessages();
    button.SetFocus();
    win32ui::SimulateKey(button.m_hWnd, VK_SPACE, true);
    win32ui::SimulateKey(button.m_hWnd, VK_SPACE, false);
    win32ui::PumpPendingMessages();
    // Code 0 is BN_CLICKED, so the parent cannot tell the mouse click from the Space key.
    EXPECT_EQ(host.log, (std::vector<std::string>{"743:0", "743:0"}));
}

TEST_F(VariantButtonTest, FaceLightsUpUnderTheMouse) {
    // The first colour is the face at rest and the third the face under the mouse, as the checks
    // below show.
    button.SetColors(RGB(240, 240, 240), RGB(0, 0, 0), RGB(232, 17, 35));
    EXPECT_EQ(Corner(), RGB(240, 240, 240));
    win32ui::SimulateMouse(button.m_hWnd, WM_MOUSEMOVE, 7, 7, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Corner(), RGB(232, 17, 35));
    // Sent directly, so it has been handled on return and needs no pumping.
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(Corner(), RGB(240, 240, 240));
}

}  // namespace
