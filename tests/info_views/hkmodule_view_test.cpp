// The Hong Kong module view (module 16) in a main frame on the simulated
// market: the address's list stepped through with wrapping, the drawing
// tools of the page's chart tab, and a picture of the view.
#include "view_fixture.h"

#include "chart/toolmgr.h"
#include "common/stock/stocklist.h"
#include "pages/records/pageurl.h"
#include "pages/view/frametools.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/hk/hkpagewnd.h"
#include "panes/tick/pane/ticknotoolchild.h"
#include "qvstock/stockkey.h"
#include "win32/wndtest.h"

#include <string>
#include <vector>

using namespace viewtest;

namespace {

std::string HKS(const CString& s) { return s.GetString(); }

class HKModuleFrameView : public ModuleViewTest {
protected:
    // The symbols of a list id ("2,HK": the Hong Kong board).
    std::vector<std::string> ListSymbols(const char* text) {
        std::vector<std::string> out;
        CListID id;
        CStockList* list = nullptr;
        if (!id.FromString(text) || !mgr->CreateStockList(&id, &list, TRUE) || !list) return out;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString s;
            list->GetSymbolIdString(i, s, FALSE);
            out.push_back(s.GetString());
        }
        list->Release();
        return out;
    }
    static std::string Shown(CHKModuleViewWnd* view) {
        CStockKey* key = view->GetPage().GetStockKey();
        return key ? HKS(key->GetID()) : "";
    }
    std::string Address() { return HKS(frame->GetActiveDoc()->GetPageUrl().GetUrl()); }
};

// Numeric-pad plus and minus step through the address's list and wrap at
// its ends; a symbol outside the list steps to the list's first.
TEST_F(HKModuleFrameView, StepsThroughTheAddressListAndWraps) {
    const std::vector<std::string> board = ListSymbols("2,HK");
    ASSERT_GE(board.size(), 3u);
    auto* view = Open<CHKModuleViewWnd>(("module://16?" + board[0] + "|2,HK").c_str());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsHosted());
    ASSERT_EQ(Shown(view), board[0]);
    EXPECT_TRUE(view->IsHongKongSymbolShown());
    view->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(Shown(view), board[1]);
    EXPECT_EQ(Address(), "module://16?" + board[1] + "|2,HK") << "the new symbol goes into the address";
    view->SendMessage(WM_COMMAND, 6204, 0);
    view->SendMessage(WM_COMMAND, 6204, 0);
    EXPECT_EQ(Shown(view), board.back()) << "before the first: the last";
    view->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(Shown(view), board[0]) << "past the last: the first";
    // A symbol of another market is not a Hong Kong stock: the notice.
    view->SendMessage(0x601, reinterpret_cast<WPARAM>("2330.TW"), 0);
    EXPECT_EQ(Shown(view), "2330.TW");
    EXPECT_FALSE(view->IsHongKongSymbolShown());
    EXPECT_FALSE(view->GetPage().IsWindowVisible());
    view->SendMessage(WM_COMMAND, 6205, 0);
    EXPECT_EQ(Shown(view), board[0]) << "outside the list: the list's first";
    EXPECT_TRUE(view->IsHongKongSymbolShown());
    // Opened by quick code 999 from a pane without a list: the follow mark
    // stands right after the symbol.
    auto* follow = Open<CHKModuleViewWnd>(("module://16?" + board[2] + ";SetSymbolToDoc").c_str());
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(Shown(follow), board[2]);
    CString followed;
    EXPECT_TRUE(follow->GetFollowedSymbol(followed));
    EXPECT_EQ(HKS(followed), board[2]);
}

// The drawing-tool commands of the view: the page's shown chart tab is the
// target, which in a module document (no page of panes) takes no tool, so
// the tools' commands are off there. A picture of the view.
TEST_F(HKModuleFrameView, DrawingToolCommandsAndPicture) {
    auto* view = Open<CHKModuleViewWnd>("module://16?0005.HK|2,HK");
    ASSERT_NE(view, nullptr);
    frame->ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    CHKPageWnd& page = view->GetPage();
    auto* tabs = dynamic_cast<CTabContainerWnd*>(page.GetChild(9));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->SelectPage(2));
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    CTickChildWnd* chart = tabs->GetPage(2);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(page.GetToolTarget(), chart);
    auto* tools = dynamic_cast<IFrameTools*>(frame);
    ASSERT_NE(tools, nullptr);
    CToolMgr* mgrTools = tools->GetToolMgr();
    ASSERT_NE(mgrTools, nullptr);
    EXPECT_FALSE(chart->CanUseTool(2)) << "a module document holds no page of panes";
    // The commands' states as the tool bar asks for them.
    struct Probe : CCmdUI {
        int enabled = -1, checked = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
        void SetCheck(int check) override { checked = check; }
    };
    Probe arrow, line;
    arrow.m_nID = 7150;
    line.m_nID = 7152;
    view->OnUpdateToolCmd(&arrow);
    view->OnUpdateToolCmd(&line);
    EXPECT_EQ(arrow.enabled, 1) << "the arrow while the page has a target";
    EXPECT_EQ(arrow.checked, 1) << "no tool on";
    EXPECT_EQ(line.enabled, 0) << "a tool the target does not take";
    view->SendMessage(WM_COMMAND, 7152, 0);
    EXPECT_EQ(mgrTools->GetCurrentToolID(), 0);
    const std::string dir = PictureFolder();
    if (!dir.empty()) {
        ASSERT_TRUE(tabs->SelectPage(1));
        Run(60);
        win32ui::PumpMessagesUntil([] { return false; }, 300);
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame->m_hWnd, (dir + "/hk_module16_frame.png").c_str()));
    }
}

} // namespace
