// The mode tool strip base: the strip class of each mode, its corner button
// at the bottom-right corner, Enter and Escape, the wrong record, the two
// notices to its parent, and the drop-down menu button.
#include "pages/modes/modetooldlg.h"

#include "dizi/qvtwostatebtn.h"
#include "resources/ui.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A parent that records the strip's notices.
class CNoticeParent : public CWnd {
public:
    // Overriding WindowProc sees each message ahead of the message map, so a notice is recorded
    // even though this class maps no handlers.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MODETOOL_CHANGED) {
            ++changed;
            // The changed notice ends here with a nonzero result and never reaches CWnd.
            return 1;
        }
        // Only the low word, the command id, is kept. The notification code in the high word is
        // dropped, so a child's focus or change notification is recorded like a click. The message
        // still goes on to CWnd.
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int changed = 0;
    std::vector<UINT> commands;
};

class ModeToolStrip : public ::testing::Test {
protected:
    // The application and the resource loaders are set up before the first window is made. A
    // failed assertion here keeps the test body from running.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "strip host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                    CRect(0, 0, 400, 100), nullptr, 0));
    }
    // Runs after the test body's locals are gone, so strips and controls held there are destroyed
    // before their parent window.
    void TearDown() override { parent.DestroyWindow(); }
    CNoticeParent parent;
};

TEST(ModeToolClass, BaseStripForModesWithoutSettings) {
    for (int mode : {0, 15, 17}) EXPECT_EQ(GetModeToolClass(mode), RUNTIME_CLASS(CBaseModeToolDlg)) << mode;
    // Modes run from 0 to 17. One step outside either end yields a null class, which a caller must
    // check before calling CreateObject.
    EXPECT_EQ(GetModeToolClass(-1), nullptr);
    EXPECT_EQ(GetModeToolClass(18), nullptr);
}

TEST_F(ModeToolStrip, CornerButtonKeepsToTheBottomRight) {
    CObject* made = GetModeToolClass(0)->CreateObject();
    std::unique_ptr<CBaseModeToolDlg> strip(dynamic_cast<CBaseModeToolDlg*>(made));
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->CreateDlg(&parent));
    ASSERT_NE(strip->GetCornerButton(), nullptr);
    ASSERT_NE(strip->GetCornerButton()->GetSafeHwnd(), nullptr);
    // The size is sent as a message, so the layout follows the 200 by 24 in lParam. The 16 by 16
    // button then starts at 200 - 16 = 184 and 24 - 16 = 8.
    strip->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 24));
    CRect r;
    strip->GetCornerButton()->GetWindowRect(&r);
    strip->ScreenToClient(&r);
    EXPECT_EQ(r, CRect(184, 8, 200, 24));
    strip->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 24));
    strip->GetCornerButton()->GetWindowRect(&r);
    strip->ScreenToClient(&r);
    EXPECT_EQ(r, CRect(184, 8, 200, 24)) << "a zero width moves nothing";

    // Enter and Escape leave the strip open.
    strip->SendMessage(WM_COMMAND, IDOK, 0);
    // A plain CDialog would end itself on either of these two commands.
    strip->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(::IsWindow(strip->m_hWnd));
    // The corner button's click reaches the parent as command 6137.
    win32ui::ClickDlgItem(strip->m_hWnd, CBaseModeToolDlg::kCornerButton);
    // Comparing the whole list also shows that the Enter and Escape commands above were not passed
    // on to the parent.
    EXPECT_EQ(parent.commands, std::vector<UINT>{kCmdModeToolCorner});
    // Any record leaves the base's own record and says nothing.
    CModeData other;
    strip->SetModeData(&other);
    EXPECT_EQ(parent.changed, 0);
    EXPECT_NE(strip->GetModeData(), &other);
}

TEST_F(ModeToolStrip, DropMenuButtonMenuEmptiesAndChoosingNothingAnswersZero) {
    CDropMenuButton button;
    ASSERT_TRUE(button.Create("YScale", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 80, 20), &parent, 741));
    button.GetMenu().AppendMenu(MF_STRING, 5, "1");
    button.GetMenu().AppendMenu(MF_STRING, 6, "2");
    EXPECT_EQ(button.GetMenu().GetMenuItemCount(), 2);
    // Resetting empties the menu but leaves it usable, as the append after it relies on.
    button.ResetMenu();
    EXPECT_EQ(button.GetMenu().GetMenuItemCount(), 0);
    button.GetMenu().AppendMenu(MF_STRING, 5, "1");
    // The responder answers in place of a user, and 0 stands for a menu dismissed without a
    // choice. It is cleared afterwards so that it does not outlive this test.
    win32ui::SetPopupMenuResponder([](HMENU) { return 0u; });
    EXPECT_EQ(button.ShowMenu(&parent), 0u);
    win32ui::SetPopupMenuResponder(nullptr);
}

TEST_F(ModeToolStrip, LabelBuildsItsFontAndKeepsTheButtonColours) {
    CFont bold;
    LOGFONT base{};
    // Height -12 and bold weight both differ from what the label sets or a default font has, so
    // the checks below can tell the replaced height from the inherited weight.
    base.lfHeight = -12;
    base.lfWeight = FW_BOLD;
    std::snprintf(base.lfFaceName, sizeof base.lfFaceName, "%s", "Noto Sans CJK TC");
    ASSERT_TRUE(bold.CreateFontIndirect(&base));
    HWND control = ::CreateWindowEx(0, "Static", "label", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, parent.m_hWnd,
                                    reinterpret_cast<HMENU>(650), nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(bold.GetSafeHandle()), FALSE);
    CModeToolLabel label;
    // The control must have its font before this call, because the label derives its own font from
    // it while attaching.
    ASSERT_TRUE(label.SubclassWindow(control));
    // The control's font with the label's LOGFONT height; the style as it was.
    LOGFONT lf{};
    ASSERT_TRUE(label.GetFont()->GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, 15);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(label.GetFont(), label.GetOwnFont());
    // Button colours, also while disabled; a transparent background.
    label.EnableWindow(FALSE);
    // The colour handler is called directly with this device context, so the colours and mode it
    // sets can be read back without painting.
    CClientDC dc(&label);
    EXPECT_EQ(label.CtlColor(&dc, CTLCOLOR_STATIC), static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(dc.GetTextColor(), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(dc.GetBkColor(), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    // Detaching leaves the static control to be destroyed with its parent rather than by the
    // label's destructor.
    label.UnsubclassWindow();
}

TEST_F(ModeToolStrip, CornerButtonTakesTheFocusWhenClicked) {
    CBaseModeToolDlg strip;
    ASSERT_TRUE(strip.CreateDlg(&parent));
    CQVTwoStateBtn* corner = strip.GetCornerButton();
    ASSERT_TRUE(corner && corner->GetSafeHwnd());
    EXPECT_FALSE(corner->GetSkipFocus());
    parent.ShowWindow(SW_SHOW);
    strip.ShowWindow(SW_SHOW);
    CEdit edit;
    // The edit is a sibling of the strip and gives the focus a known place to start from before
    // each press.
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 20), &parent, 700));
    // A press moves the focus to the corner button ...
    edit.SetFocus();
    corner->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    corner->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    EXPECT_EQ(::GetFocus(), corner->m_hWnd);
    // ... unless the button is told to skip it.
    corner->SetSkipFocus(TRUE);
    edit.SetFocus();
    corner->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    corner->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);
    // A skipping button still clicks.
    win32ui::ClickDlgItem(strip.m_hWnd, CBaseModeToolDlg::kCornerButton);
    // Counting one id, not comparing the list, is needed because the edit's focus notifications
    // are recorded too. The total of 1 covers the whole test, so the two raw presses above must
    // add none.
    EXPECT_EQ(std::count(parent.commands.begin(), parent.commands.end(), kCmdModeToolCorner), 1);
}

TEST(ModeToolPrinting, NoFrameMeansNoPreview) { EXPECT_EQ(CBaseModeToolDlg::GetPrintFlag(nullptr), 0); }

} // namespace
