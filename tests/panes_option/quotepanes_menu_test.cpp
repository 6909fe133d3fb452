// The call and put quote panes of the option pane's quote panel under a main
// frame: the title's symbol menu is the frame's menu of the contract with
// "add to list" after it (a separator before it in the call pane only), a
// right click beside the symbol text opens the option pane's menu instead,
// and the panes never hold their painting for a page's split bar.
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/startup/sorvikapp.h"
#include "common/menu/menuconfig.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "panes/option/optionquotepanes.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class QuotePaneMenus : public optiontest::OptionFixture {
protected:
    void SetUp() override {
        OptionFixture::SetUp();
        GetMenuConfig()->Load();
    }
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        OptionFixture::TearDown();
        GetMenuConfig()->Clear();
    }

    // A TXO pane with its quote panel in a pane frame under a main frame, for
    // a user who may see the futures exchange.
    COptionPaneWnd* MakeUnderMainFrame() {
        GrantExchange("4");
        COptionPaneWnd* made = MakeTxoPane(1300, 800, {49u, 50u, 48u, 78u, 52u}, [](COptionModeData& data) {
            data.SetCycleMode(0);
            data.m_showType = 1;
            data.m_showQuote = 1;
        });
        if (!made) return nullptr;
        if (!host->CreateMainFrames(1, 0) || !(main = host->GetMainFrame(0))) {
            ADD_FAILURE() << "no main frame";
            return nullptr;
        }
        frame->SetParent(main);
        Settle();
        return made;
    }

    // The screen point at the middle of a pane's title symbol text.
    static CPoint OnTitleText(CCallQuotePaneWnd& quote) {
        CPoint at = quote.GetTitleTextRect().CenterPoint();
        quote.ClientToScreen(&at);
        return at;
    }

    CSorvikApp app;
    CMainFrame* main = nullptr;
};

} // namespace

TEST_F(QuotePaneMenus, TheTitleSymbolMenuIsTheFramesMenuOfTheContract) {
    ASSERT_NE(MakeUnderMainFrame(), nullptr);
    CCallQuotePaneWnd& callPane = pane->GetCallQuotePane();
    CCallQuotePaneWnd& putPane = pane->GetPutQuotePane();
    ASSERT_NE(callPane.GetStockKey(), nullptr);
    ASSERT_NE(putPane.GetStockKey(), nullptr);
    ASSERT_FALSE(callPane.GetTitleTextRect().IsRectEmpty());
    EXPECT_FALSE(callPane.GetPageSplitState());

    std::unique_ptr<CMenu> frameMenu(main->CreateSymbolMenuFor(callPane.GetStockKey()));
    ASSERT_TRUE(frameMenu);
    const int frameItems = frameMenu->GetMenuItemCount();
    ASSERT_GT(frameItems, 0);
    struct Case {
        CCallQuotePaneWnd* quote;
        int added;   // items after the frame's menu
    };
    for (const Case& c : {Case{&callPane, 2}, Case{&putPane, 1}}) {
        std::unique_ptr<CMenu> menu(c.quote->BuildTitleMenu());
        ASSERT_TRUE(menu);
        const int n = menu->GetMenuItemCount();
        ASSERT_EQ(n, frameItems + c.added) << (c.quote->IsCallSide() ? "call" : "put");
        EXPECT_EQ(menu->GetMenuItemID(0), frameMenu->GetMenuItemID(0));
        EXPECT_EQ(menu->GetMenuItemID(n - 1), 6118u);
        if (c.added == 2) EXPECT_EQ(menu->GetMenuItemID(n - 2), 0u) << "a separator";
    }

    // A right click on the symbol text pops the menu at the text's corner,
    // with the pane's menu flag up while it is open.
    int shown = 0;
    BOOL busy = FALSE;
    BOOL offersAdd = FALSE;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++shown;
        busy = callPane.IsMenuBusy();
        offersAdd = popup->FindControl(6118) != nullptr;
        const char* folder = std::getenv("SORVIK_PICTURES");
        if (folder && *folder && offersAdd) {
            std::filesystem::create_directories(folder);
            popup->UpdateWindow();
            EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(),
                                                   (std::string(folder) + "/option_call_symbol_menu.png").c_str()));
        }
        return 0;
    });
    const CPoint at = OnTitleText(callPane);
    callPane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(callPane.m_hWnd), MAKELPARAM(at.x, at.y));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(offersAdd);
    EXPECT_FALSE(callPane.IsMenuBusy());
    EXPECT_TRUE(callPane.GetMenuSymbol().IsEmpty()) << "add to list takes the pane's symbol";

    // Beside the text, over the quote table: the option pane's menu.
    shown = 0;
    busy = TRUE;
    offersAdd = TRUE;
    CRect client;
    callPane.GetClientRect(&client);
    CPoint below(client.CenterPoint().x, client.bottom - 4);
    callPane.ClientToScreen(&below);
    callPane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(callPane.m_hWnd), MAKELPARAM(below.x, below.y));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(busy);
    EXPECT_FALSE(offersAdd);
}

TEST_F(QuotePaneMenus, WithoutAStockKeyThereIsNoSymbolMenu) {
    ASSERT_NE(MakeUnderMainFrame(), nullptr);
    CCallQuotePaneWnd& putPane = pane->GetPutQuotePane();
    putPane.SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(""), 0);
    ASSERT_EQ(putPane.GetStockKey(), nullptr);
    EXPECT_EQ(putPane.BuildTitleMenu(), nullptr);
    int shown = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++shown;
        return 0;
    });
    // The title has no symbol text to hit: the click goes to the option pane.
    CRect client;
    putPane.GetClientRect(&client);
    CPoint at(client.left + 6, client.top + 4);
    putPane.ClientToScreen(&at);
    putPane.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(putPane.m_hWnd), MAKELPARAM(at.x, at.y));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(putPane.IsMenuBusy());
}
