// The symbol menu of a signal: the pane's own items (add to a list, the
// symbol id) come after the main frame's commands for the symbol; without a
// main frame there are none, and then no separator leads.
#include "signal_fixture.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SignalSymbolMenu : public signaltest::SignalPaneFixture {};

TEST_F(SignalSymbolMenu, ThePanesItemsFollowTheSymbolsCommands) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW"});
    ASSERT_NE(pane, nullptr);
    std::vector<int> ids;
    bool leadingSeparator = true;
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++menus;
        for (int i = 0; i < popup->GetControlCount(); ++i) ids.push_back(popup->GetControl(i)->GetID());
        leadingSeparator = popup->GetControlCount() > 0 && popup->GetControl(0)->GetBeginGroup();
        return 0;
    });
    CRect r;
    pane->GetWindowRect(&r);
    pane->ShowSymbolMenu(CPoint(r.left + 10, r.top + 10), "2330.TW");
    // An empty id opens nothing.
    pane->ShowSymbolMenu(CPoint(r.left + 10, r.top + 10), CString());
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(ids, (std::vector<int>{6120, 6426}));
    EXPECT_FALSE(leadingSeparator);

    // The add item carries the add-to-list text; a menu is made without a key.
    CStockKey key;
    key.Setup("2330.TW");
    std::unique_ptr<CMenu> none(pane->BuildRowSymbolMenu(nullptr, 6120));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetMenuItemCount(), 2);
    none->DestroyMenu();
    std::unique_ptr<CMenu> built(pane->BuildRowSymbolMenu(&key, 6120));
    ASSERT_TRUE(built);
    std::vector<UINT> order;
    for (int i = 0; i < built->GetMenuItemCount(); ++i) order.push_back(built->GetMenuItemID(i));
    EXPECT_EQ(order, (std::vector<UINT>{6120, 6426}));
    CString text;
    built->GetMenuString(6120, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CStrUtil::LoadResourceString(40031));
    built->DestroyMenu();
}

// The pane menu offers the default fonts beside the pane's own commands;
// the pane takes the page restore itself. While either menu
// is open the table is told so, and afterwards it is told as before.
TEST_F(SignalSymbolMenu, PaneMenuOffersItsCommandsAndTellsTheTable) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"});
    ASSERT_NE(pane, nullptr);
    std::vector<int> offered;
    std::vector<BOOL> tableFlags, menuOpen;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int id : {9174, 6105, 6106, 6107, 6198, 6115, 6121})
            if (popup->FindControl(id)) offered.push_back(id);
        tableFlags.push_back(pane->GetTable().GetMenuFlag());
        menuOpen.push_back(pane->IsMenuOpen());
        return 0;
    });
    CRect r;
    pane->GetWindowRect(&r);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 30, r.top + 60));
    pane->ShowSymbolMenu(CPoint(r.left + 10, r.top + 10), "2330.TW");
    xtpkit::SetPopupBarResponder(nullptr);
    // (the page restore is left out of the menus of a page the user made)
    EXPECT_EQ(offered, (std::vector<int>{9174, 6105, 6106, 6107, 6198, 6115}));
    EXPECT_EQ(tableFlags, (std::vector<BOOL>{TRUE, TRUE}));
    EXPECT_EQ(menuOpen, (std::vector<BOOL>{TRUE, TRUE}));
    EXPECT_FALSE(pane->GetTable().GetMenuFlag());
    EXPECT_FALSE(pane->IsMenuOpen());
    // A flag the table had before a menu is given back to it.
    pane->GetTable().SetMenuFlag(TRUE);
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return 0; });
    pane->ShowSymbolMenu(CPoint(r.left + 10, r.top + 10), "2330.TW");
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(pane->GetTable().SetMenuFlag(FALSE));
    // The page restore (6121) and the default fonts (6198) are taken by the pane.
    EXPECT_TRUE(pane->OnCmdMsg(6121, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(pane->OnCmdMsg(6198, CN_COMMAND, nullptr, nullptr));
}

} // namespace
