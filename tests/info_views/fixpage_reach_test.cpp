// The fixed-page views as a user reaches them in a main frame: the menu's
// address opens the page, and the font items of the menu bar's layout menu
// reach the view on the page.
#include "view_fixture.h"

#include "info/fixviewwnd.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"

using namespace viewtest;

namespace {

class FixedPageReach : public ModuleViewTest {};

TEST_F(FixedPageReach, TheMenuBarsFontItemsReachTheView) {
    auto* view = Open<CFixViewWnd>("module://2?MKT01.FP");
    ASSERT_NE(view, nullptr) << "the address of the quote menu's market board";
    ASSERT_NE(view->GetPageKey(), nullptr);
    CXTPCommandBar* bar = frame->GetCommandBars()->GetMenuBar();
    for (int id : {CFixViewWnd::kCmdFontLarger, CFixViewWnd::kCmdFontSmaller, CFixViewWnd::kCmdFontDefault})
        EXPECT_NE(FindMenuCommand(bar, id), nullptr) << id;
    const int size = view->GetFontSet().GetSize();
    frame->SendMessage(WM_COMMAND, CFixViewWnd::kCmdFontLarger);
    EXPECT_GT(view->GetFontSet().GetSize(), size);
    frame->SendMessage(WM_COMMAND, CFixViewWnd::kCmdFontDefault);
    EXPECT_EQ(view->GetFontSet().GetSize(), size);
    frame->SendMessage(WM_COMMAND, CFixViewWnd::kCmdFontSmaller);
    EXPECT_LT(view->GetFontSet().GetSize(), size);
}

} // namespace
