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

} // namespace
