// The dialog with its own caption: its frame around the template's client
// size, hit tests, the close button and the system menu by mouse and keys,
// and the hooks derived dialogs draw and add tips with.
#include "dizi/ownerdrawcaptiondlg.h"
#include "dizi/qvtooltip.h"
#include "win32/afxwin.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kCaptionTemplate = 47241;
constexpr const char* kXml =
    R"(<dialog id="47241" caption="成交回報" font="新細明體" size="9" x="0" y="0" width="200" height="100"
         style="WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_THICKFRAME|WS_MINIMIZEBOX|WS_MAXIMIZEBOX">
       <control id="IDOK" class="Button" x="140" y="80" width="50" height="14" style="WS_TABSTOP" text="確定"/>
     </dialog>)";
constexpr COLORREF kPin = RGB(250, 200, 0);
// The low four bits are zero, so the value passes the 0xFFF0 mask in WindowProc unchanged and can
// be compared with what was logged.
constexpr UINT kPinItem = 16;

// A host as the trade windows make one: a pin drawn into the caption, its
// tool tip, and an item of its own in the system menu.
class CPinnedDlg : public COwnerDrawCaptionDlg {
public:
    CPinnedDlg() : COwnerDrawCaptionDlg(nullptr, kCaptionTemplate, nullptr) {}
    std::vector<UINT> sysCommands;
    int cancels = 0;
    // In window coordinates, the system the caption is drawn in. It is filled in when the caption
    // is painted and is empty until then.
    CRect pin;

    BOOL OnInitDialog() override {
        COwnerDrawCaptionDlg::OnInitDialog();
        // FALSE asks for this window's own copy of the system menu, so the added items do not
        // appear in other windows.
        CMenu* menu = GetSystemMenu(FALSE);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kPinItem, "置頂");
        return TRUE;
    }
    void DrawTitleBarDetail(CDC* pDC) override {
        COwnerDrawCaptionDlg::DrawTitleBarDetail(pDC);
        CCaptionRect caption(*this);
        const int top = std::max(0, (caption.Height() - 16) / 2);
        // Built from the caption's width as if it began at 0, then shifted by the caption's
        // origin. The pin ends 3 pixels before the right end of the free part and is 16 wide.
        pin = CRect(caption.Width() - 19, top, caption.Width() - 3, top + 16);
        pin.OffsetRect(caption.left, caption.top);
        pDC->FillSolidRect(&pin, kPin);
    }
    void SetToolTips() override {
        COwnerDrawCaptionDlg::SetToolTips();
        // Before the first painting there is no pin rectangle, and without a tip window there is
        // nothing to add to; the base class's tips stand in either case.
        if (!m_pCaptionTip || pin.IsRectEmpty()) return;
        CRect r = pin, wr, cr;
        GetWindowRect(&wr);
        GetClientRect(&cr);
        ClientToScreen(&cr);
        // Turns window coordinates into client coordinates by the distance between the two
        // corners. The caption lies above the client area, so the resulting y values are negative.
        r.OffsetRect(wr.left - cr.left, wr.top - cr.top);
        m_pCaptionTip->AddRectTool(this, "釘選", &r, 1);
    }

protected:
    // The base class is not called, so the dialog stays open and a test can count several closes;
    // TearDown destroys it.
    void OnCancel() override { ++cancels; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Windows uses the low four bits of a system command itself, so they are masked off before
        // the value is logged. The message then goes on to the base class as usual.
        if (message == WM_SYSCOMMAND) sysCommands.push_back(static_cast<UINT>(wParam & 0xFFF0));
        return COwnerDrawCaptionDlg::WindowProc(message, wParam, lParam);
    }
};

class CaptionDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(AfxRegisterDialogTemplate(kXml));
        ASSERT_TRUE(dlg.Create(kCaptionTemplate));
        dlg.ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        // Taken once, after the dialog is shown. ClientOf and Hit rely on it, so a test that moves
        // the dialog has to read it again.
        dlg.GetWindowRect(&window);
    }
    void TearDown() override {
        // The responder may refer to local variables of the test that has just ended, so it is
        // removed before more messages are handled.
        win32ui::SetPopupMenuResponder(nullptr);
        if (::IsWindow(dlg.m_hWnd)) dlg.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // A window point as the client coordinates the mouse is simulated in.
    CPoint ClientOf(CPoint windowPoint) {
        // Goes by way of the screen. Points in the caption come out with a negative y, which the
        // simulated mouse takes.
        CPoint p(window.left + windowPoint.x, window.top + windowPoint.y);
        dlg.ScreenToClient(&p);
        return p;
    }
    UINT Hit(int x, int y) {
        // WM_NCHITTEST carries screen coordinates, so the window's corner is added to the window
        // point.
        return static_cast<UINT>(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + x, window.top + y)));
    }
    CPinnedDlg dlg;
    CRect window;
};

TEST_F(CaptionDlgTest, FrameAndCaptionSurroundTheTemplatesClientArea) {
    EXPECT_FALSE(dlg.GetStyle() & WS_CAPTION);  // the window system draws no caption
    CDialog plain;
    DlgTemplateEx t;
    ASSERT_TRUE(AfxFindDialogTemplate(kCaptionTemplate, t));
    // The plain dialog serves as the measure: the same template without the system's caption must
    // give the same client size as the dialog that draws its own.
    t.style &= ~static_cast<DWORD>(WS_CAPTION);
    ASSERT_TRUE(plain.CreateIndirect(t));
    CRect expected, client;
    plain.GetClientRect(&expected);
    plain.DestroyWindow();
    dlg.GetClientRect(&client);
    EXPECT_EQ(client.Size(), expected.Size());
    const int f = dlg.GetFrameWidth();
    EXPECT_EQ(f, 4);
    EXPECT_EQ(window.Width(), client.Width() + 2 * f);
    // Height counts the frame twice, top and bottom, but the caption once.
    EXPECT_EQ(window.Height(), client.Height() + 2 * f + COwnerDrawCaptionDlg::kCaptionHeight);
    CPoint origin(0, 0);
    dlg.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(window.left + f, window.top + f + COwnerDrawCaptionDlg::kCaptionHeight));
}

TEST_F(CaptionDlgTest, HitTestsOfFrameCaptionAndButtons) {
    const int w = window.Width(), h = window.Height();
    const CRect close = dlg.GetButtonRect(HTCLOSE), max = dlg.GetButtonRect(HTMAXBUTTON), min = dlg.GetButtonRect(HTMINBUTTON);
    // The buttons begin inside the 4 pixel frame and run leftwards without gaps: close, maximise,
    // minimise.
    EXPECT_EQ(close.right, w - 4);
    EXPECT_EQ(max.right, close.left);
    EXPECT_EQ(min.right, max.left);
    struct Case {
        int x, y;
        UINT hit;
    } cases[] = {{1, 1, HTTOPLEFT},          {w - 2, h - 2, HTBOTTOMRIGHT}, {1, h / 2, HTLEFT},
                 {w / 2, 1, HTTOP},           {w / 2, h - 1, HTBOTTOM},      {60, 12, HTCAPTION},
                 {close.CenterPoint().x, 12, HTCLOSE}, {max.CenterPoint().x, 12, HTMAXBUTTON},
                 {min.CenterPoint().x, 12, HTMINBUTTON}, {w / 2, h / 2, HTCLIENT}};
    for (const Case& c : cases) EXPECT_EQ(Hit(c.x, c.y), c.hit) << c.x << "," << c.y;
    // The free part of the caption ends at the buttons.
    CCaptionRect caption(dlg);
    EXPECT_EQ(caption.right, min.left);
    EXPECT_EQ(caption.Height(), COwnerDrawCaptionDlg::kCaptionHeight);
}

TEST_F(CaptionDlgTest, CloseButtonClosesOnReleaseOverIt) {
    const CPoint at = ClientOf(dlg.GetButtonRect(HTCLOSE).CenterPoint());
    const CPoint away = ClientOf(CPoint(60, 12));
    // Pressed, then released elsewhere: nothing.
    win32ui::SimulateMouse(dlg.m_hWnd, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    // The press alone must not close: the release decides, and here it falls on the free caption
    // at (60, 12).
    win32ui::SimulateMouse(dlg.m_hWnd, WM_LBUTTONUP, away.x, away.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(dlg.cancels, 0);
    win32ui::SimulateMouse(dlg.m_hWnd, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    win32ui::SimulateMouse(dlg.m_hWnd, WM_LBUTTONUP, at.x, at.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(dlg.cancels, 1);  // SC_CLOSE -> WM_CLOSE -> Cancel
    ASSERT_FALSE(dlg.sysCommands.empty());
    EXPECT_EQ(dlg.sysCommands.back(), static_cast<UINT>(SC_CLOSE));
}

TEST_F(CaptionDlgTest, SystemMenuByRightClickAndAltSpaceCarriesOutTheDialogsItem) {
    std::vector<std::string> texts;
    // Stands in for the user at the pop-up menu: it notes the item texts and returns the command
    // to choose. Clearing first means the texts compared below are those of the last menu opened.
    win32ui::SetPopupMenuResponder([&](HMENU menu) -> UINT {
        texts.clear();
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char buf[64] = {};
            ::GetMenuString(menu, static_cast<UINT>(i), buf, sizeof(buf), MF_BYPOSITION);
            // Separators have no text and are left out of the list.
            if (buf[0]) texts.emplace_back(buf);
        }
        return kPinItem;
    });
    const CPoint caption = ClientOf(CPoint(60, 12));
    win32ui::SimulateMouse(dlg.m_hWnd, WM_RBUTTONDOWN, caption.x, caption.y, MK_RBUTTON);
    win32ui::SimulateMouse(dlg.m_hWnd, WM_RBUTTONUP, caption.x, caption.y, 0);
    win32ui::PumpPendingMessages();
    CWnd* ok = dlg.GetDlgItem(IDOK);
    // With the focus on a child control, the Alt+Space sent to the button has to find its way to
    // the dialog's menu.
    ok->SetFocus();
    win32ui::SimulateKey(ok->m_hWnd, VK_SPACE, true, 0x20 /* Alt */);
    win32ui::PumpPendingMessages();
    // One entry for each way of opening the menu, the right click and the keys.
    EXPECT_EQ(dlg.sysCommands, (std::vector<UINT>{kPinItem, kPinItem}));
    EXPECT_EQ(texts, (std::vector<std::string>{"還原(&R)", "移動(&M)", "大小(&S)", "最小化(&N)", "最大化(&X)",
                                               "關閉(&C)\tAlt+F4", "置頂"}));
}

TEST_F(CaptionDlgTest, DerivedDialogDrawsIntoTheCaptionAndAddsItsTip) {
    // Paints the caption at once, which fills in dlg.pin; SetToolTips below would add no tip for
    // an empty pin.
    dlg.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(dlg.pin.IsRectEmpty());
    const CRect min = dlg.GetButtonRect(HTMINBUTTON);
    EXPECT_EQ(dlg.pin.right, min.left - 3);
    CWindowDC dc(&dlg);
    // A window DC counts from the window's corner, as the pin rectangle does, so the point needs
    // no conversion.
    EXPECT_EQ(dc.GetPixel(dlg.pin.CenterPoint()), kPin);
    EXPECT_NE(dc.GetPixel(CPoint(dlg.pin.left - 2, dlg.pin.top + 8)), kPin);
    dlg.SetToolTips();
    ASSERT_NE(dlg.GetCaptionToolTip(), nullptr);
    EXPECT_EQ(dlg.GetCaptionToolTip()->GetToolCount(), 4);  // close, maximise, minimise, pin
}

TEST_F(CaptionDlgTest, CaptionButtonsShowTheirTipsWhenTheMouseRests) {
    CQVToolTip* tip = dlg.GetCaptionToolTip();
    ASSERT_NE(tip, nullptr);
    const CPoint at = ClientOf(dlg.GetButtonRect(HTCLOSE).CenterPoint());
    win32ui::SimulateMouse(dlg.m_hWnd, WM_MOUSEMOVE, at.x, at.y, 0);
    win32ui::SimulateMouse(dlg.m_hWnd, WM_MOUSEMOVE, at.x + 1, at.y, 0);
    // Sending the timer message directly spares the test the real delay.
    tip->SendMessage(WM_TIMER, 1, 0);  // the tip's wait is over
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(tip->IsWindowVisible());
    // Moving into the client area takes it away.
    win32ui::SimulateMouse(dlg.m_hWnd, WM_MOUSEMOVE, 20, 20, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(tip->IsWindowVisible());
}

}  // namespace
