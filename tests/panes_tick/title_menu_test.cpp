// The tick pane's right click by where it lands: nothing over the group
// band's entries and its button, the symbol menu over the title's symbol
// text, the pane menu elsewhere; the items chosen from the symbol menu run,
// and the symbol menu the split page view asks for opens only over the text.
#include "tick_pane_fixture.h"

#include "common/stock/stockmgr.h"
#include "dizi/qviconbutton.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneservices.h"
#include "win32/dlg.h"

#include <memory>
#include <set>
#include <string>

using namespace ticktest;

namespace {

class TickTitleMenu : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        // The symbol lists that adding to a list opens on.
        mgr = std::make_unique<CStockMgr>();
        mgr->SetUserDataFolder(home.path().string().c_str());
        ASSERT_TRUE(mgr->Init());
        g_pStockMgr = mgr.get();
        ASSERT_TRUE(MakePane("2330.TW", 4, false));
        CTickModeData* data = pane->GetTickModeData(1);
        ASSERT_NE(data, nullptr);
        data->SetShowGroupInfo(1);
        pane->RebuildGroups();
        CClientDC dc(pane);
        pane->ArrangeChildren(&dc, 4);
        Run(0);
        ASSERT_FALSE(pane->GetGroups().empty());
    }
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        win32ui::SetDialogResponder(nullptr);
        TearDownPane();
        g_pStockMgr = nullptr;
        mgr->Fini();
        mgr.reset();
        TickPaneFixture::TearDown();
    }
    // The ids of the menu the next pop-up shows (answering `choose`).
    void Watch(UINT choose = 0) {
        menus = 0;
        ids.clear();
        xtpkit::SetPopupBarResponder([this, choose](CXTPPopupBar* bar) {
            ++menus;
            busy = pane->IsMenuBusy() != FALSE;
            CRect r;
            bar->GetWindowRect(&r);
            at = r.TopLeft();
            for (int i = 0; i < bar->GetControlCount(); ++i) ids.insert(static_cast<UINT>(bar->GetControl(i)->GetID()));
            return static_cast<int>(choose);
        });
    }
    void RightClick(CWnd* from, CPoint client) {
        CPoint screen = client;
        pane->ClientToScreen(&screen);
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(from->GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
    }
    // The add-to-list dialog comes up; it is cancelled.
    void WatchDialogs() {
        dialogs = 0;
        win32ui::SetDialogResponder([this](const win32ui::DialogEvent& e) {
            ++dialogs;
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    }
    CWnd* GroupButton() { return pane->GetDlgItem(8987); }

    std::unique_ptr<CStockMgr> mgr;
    int menus = 0;
    int dialogs = 0;
    bool busy = false;
    CPoint at;
    std::set<UINT> ids;
};

TEST_F(TickTitleMenu, TheMenuARightClickOpensDependsOnWhereItLands) {
    const CRect text = pane->GetTitleRect(4, TRUE);
    ASSERT_FALSE(text.IsRectEmpty());
    CWnd* button = GroupButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetStyle() & WS_VISIBLE);
    CRect buttonRect;
    button->GetWindowRect(&buttonRect);
    pane->ScreenToClient(&buttonRect);
    CTickChildWnd* chart = pane->GetChildAt(0);
    ASSERT_TRUE(chart && chart->GetSafeHwnd());
    CRect chartRect;
    chart->GetWindowRect(&chartRect);
    pane->ScreenToClient(&chartRect);
    const CRect title = pane->GetTitleRect();
    enum Menu { kNone, kSymbol, kPane };
    struct Case {
        const char* where;
        CWnd* from;
        CPoint point;
        Menu menu;
    } const cases[] = {
        {"the symbol text", pane, text.CenterPoint(), kSymbol},
        {"the title right of the text", pane, CPoint(title.right - 4, title.CenterPoint().y), kPane},
        {"a group entry", pane, pane->GetGroups()[0].rect.CenterPoint(), kNone},
        {"the group button", button, buttonRect.CenterPoint(), kNone},
        {"the chart", chart, chartRect.CenterPoint(), kPane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Watch();
        RightClick(c.from, c.point);
        ASSERT_EQ(menus, c.menu == kNone ? 0 : 1);
        if (c.menu == kNone) continue;
        EXPECT_TRUE(busy) << "the rotation pauses while the menu is open";
        EXPECT_FALSE(pane->IsMenuBusy());
        const bool symbol = c.menu == kSymbol;
        EXPECT_EQ(ids.count(6118) == 1, symbol) << "add to a list";
        EXPECT_EQ(ids.count(kCmdPaneSymbolId) == 1, symbol) << "send the code";
        EXPECT_EQ(ids.count(7502) == 1, !symbol) << "the pane menu's title switch";
        if (symbol) {
            CPoint corner(text.left, text.bottom);
            pane->ClientToScreen(&corner);
            EXPECT_EQ(at, corner) << "opens at the text's bottom-left corner";
        }
    }
    // Without a title there is no symbol text: the pane menu.
    pane->GetTickModeData(1)->SetShowTitle(0);
    Watch();
    RightClick(pane, text.CenterPoint());
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(ids.count(6118), 0u);
}

// Adding to a list chosen from the symbol menu opens the list dialog for the
// pane's symbol; the pane menu's own commands still run.
TEST_F(TickTitleMenu, TheChosenItemsRun) {
    const CPoint text = pane->GetTitleRect(4, TRUE).CenterPoint();
    Watch(6118);
    WatchDialogs();
    RightClick(pane, text);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(dialogs, 1) << "the add-to-list dialog";
    EXPECT_TRUE(pane->GetMenuSymbol().IsEmpty()) << "the pane's own symbol is added";

    const int shown = pane->GetTickModeData(1)->GetShowTitle();
    Watch(7502);
    RightClick(pane, CPoint(text.x, pane->GetTitleRect().bottom + 40));
    EXPECT_NE(pane->GetTickModeData(1)->GetShowTitle(), shown) << "the title switch of the pane menu";
}

// The split page view's request: a menu only over the symbol text, and its
// choice arrives as a command.
TEST_F(TickTitleMenu, TheSymbolMenuForThePageViewOpensOnlyOverTheText) {
    const CRect text = pane->GetTitleRect(4, TRUE);
    CPoint off(text.CenterPoint().x, pane->GetTitleRect().bottom + 40);
    pane->ClientToScreen(&off);
    Watch();
    EXPECT_FALSE(pane->ShowTitleSymbolMenu(off.x, off.y));
    EXPECT_EQ(menus, 0);

    CPoint on = text.CenterPoint();
    pane->ClientToScreen(&on);
    Watch(6118);
    WatchDialogs();
    EXPECT_TRUE(pane->ShowTitleSymbolMenu(on.x, on.y));
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(busy);
    EXPECT_EQ(ids.count(6118), 1u);
    EXPECT_EQ(dialogs, 1) << "the choice reached the pane";
    EXPECT_FALSE(pane->IsMenuBusy());

    // Without a title there is no symbol text.
    pane->GetTickModeData(1)->SetShowTitle(0);
    EXPECT_FALSE(pane->ShowTitleSymbolMenu(on.x, on.y));
}

} // namespace
