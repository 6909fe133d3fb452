// The tick pane's company-profile child (kind 27) on the simulated market:
// its view takes the pane's symbol, hands Backspace and Space back to the
// pane (which steps its tabs) and keeps other keys, and fills the child.
#include "tick_pane_fixture.h"

#include "panes/tick/info/tickf10wnd.h"

#include "win32/wndtest.h"

using namespace ticktest;

namespace {

class F10Child : public TickPaneFixture {};

TEST_F(F10Child, TheViewFollowsThePaneAndHandsItsTabKeysBack) {
    auto* child = dynamic_cast<CF10QuickWatchWnd*>(ShowSubKind("2330.TW", CF10QuickWatchWnd::kKind));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(pane->GetChildClass(CF10QuickWatchWnd::kKind), RUNTIME_CLASS(CF10QuickWatchWnd));
    ASSERT_TRUE(child->HasView());
    CTickF10ProfileView& view = child->GetView();
    EXPECT_EQ(view.GetDlgCtrlID(), static_cast<int>(CF10QuickWatchWnd::kViewId));
    EXPECT_EQ(view.GetHostPane(), pane);
    EXPECT_EQ(view.GetProfileSymbol(), CString("2330.TW")) << "the pane's symbol is the profile's";

    // The view fills the child.
    CRect inChild, viewRect;
    child->GetClientRect(&inChild);
    view.GetWindowRect(&viewRect);
    child->ScreenToClient(&viewRect);
    EXPECT_EQ(viewRect, inChild);

    // Space and Backspace step the pane's tabs (time and sales <-> profile),
    // other keys stay with the page.
    CTickModeData* data = pane->GetTickModeData(1);
    const struct {
        UINT key;
        BOOL used;
        int subchart;
    } keys[] = {{VK_SPACE, TRUE, 3}, {VK_BACK, TRUE, CF10QuickWatchWnd::kKind}, {VK_DOWN, FALSE, CF10QuickWatchWnd::kKind},
                {'A', FALSE, CF10QuickWatchWnd::kKind}};
    for (const auto& k : keys) {
        EXPECT_EQ(view.OnHostKey(k.key), k.used) << k.key;
        EXPECT_EQ(data->GetSubchart(), k.subchart) << k.key;
    }
}

// Every load takes the pane's font size and faces, even when the pane was
// not told that they changed; hidden in the pane, the view hands the focus
// to the pane.
TEST_F(F10Child, EachLoadTakesThePanesFontsAndAHiddenViewGivesTheFocusToThePane) {
    auto* child = dynamic_cast<CF10QuickWatchWnd*>(ShowSubKind("2330.TW", CF10QuickWatchWnd::kKind));
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->HasView());
    CTickF10ProfileView& view = child->GetView();
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    const int larger = view.GetFontSet().GetSize() + 2;
    data->SetFontSize(larger);
    view.Reload();
    EXPECT_EQ(view.GetFontSet().GetSize(), larger);
    EXPECT_EQ(view.GetFontSet().GetTextFace(), data->GetTextFontFace());
    EXPECT_EQ(view.GetFontSet().GetDigitFace(), data->GetDigitFontFace());

    view.ShowWindow(SW_HIDE);
    view.SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(pane));
}

} // namespace
