// The templates of the two strategy panes load as child dialogs with the
// controls the panes look up by id.
#include "resources/ui.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(StrategyPaneTemplates, ChildDialogsWithTheirControls) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "panes", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                CRect(0, 0, 900, 340), nullptr, 0));
    struct Case {
        UINT id;
        std::vector<int> controls;
    };
    const Case cases[] = {{346, {1225, 1121, 1245, 759}}, {347, {656, 6951, 719, 680, 681, 6946}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CDialog dlg;
        ASSERT_TRUE(dlg.Create(c.id, &parent));
        EXPECT_TRUE(dlg.GetStyle() & WS_CHILD);
        for (int control : c.controls) EXPECT_NE(dlg.GetDlgItem(control), nullptr) << control;
        dlg.DestroyWindow();
    }
    // The tab control's placeholder stays hidden: the pane puts its own there.
    CDialog analysis;
    ASSERT_TRUE(analysis.Create(347, &parent));
    EXPECT_FALSE(analysis.GetDlgItem(6946)->GetStyle() & WS_VISIBLE);
    analysis.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
