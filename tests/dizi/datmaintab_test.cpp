// The trade views' tab strip: tabs with captions, icons and view windows.
#include "dizi/datmaintab.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

// The host is shown first because IsWindowVisible also looks at a window's ancestors; under a
// hidden host neither view would count as visible.
TEST(DatMainTab, TabsCarryCaptionIconAndTheirViewWhichShowsWhenSelected) {
    win32ui::EnsureTestApplication();
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 400, 300, nullptr, nullptr);
    host.ShowWindow(SW_SHOW);
    CDatMainTab tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 400, 300), &host, 6946));
    CWnd a, b;
    a.CreateEx(0, nullptr, "a", WS_CHILD | WS_VISIBLE, CRect(0, 30, 400, 300), &tabs, 0xE900);
    b.CreateEx(0, nullptr, "b", WS_CHILD | WS_VISIBLE, CRect(0, 30, 400, 300), &tabs, 0xE901);
    EXPECT_EQ(tabs.InsertView(0, "委託回報", a.m_hWnd, 2), 0);
    EXPECT_EQ(tabs.InsertView(5, "成交回報", nullptr, -1), 1);   // past the end: appended
    // Inserting at 1 pushes the appended tab from index 1 to 2, which is why the tab without a
    // view is looked up at 2 below.
    EXPECT_EQ(tabs.InsertView(1, "庫存", nullptr, 4), 1);
    ASSERT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(std::string(tabs.GetItem(1)->GetCaption()), "庫存");
    EXPECT_EQ(tabs.GetItem(1)->GetImageIndex(), 4);
    EXPECT_EQ(tabs.GetViewWindow(0), a.m_hWnd);
    EXPECT_EQ(tabs.GetViewWindow(2), nullptr);
    ASSERT_TRUE(tabs.SetViewWindow(2, b.m_hWnd));
    EXPECT_EQ(tabs.GetViewWindow(2), b.m_hWnd);
    // Three tabs make 0 to 2 the valid indexes, so 3 is refused.
    EXPECT_FALSE(tabs.SetViewWindow(3, b.m_hWnd));
    tabs.SetCurSel(2);
    EXPECT_TRUE(b.IsWindowVisible());
    EXPECT_FALSE(a.IsWindowVisible());
    // Destroying the host takes its child windows along while their CWnd objects are still in
    // scope.
    host.DestroyWindow();
    win32ui::PumpPendingMessages();
}

} // namespace
