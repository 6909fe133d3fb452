// The navigation history of a document in a main frame: a module view that is
// left writes its parameters into the address of its entry, the Hong Kong
// module view keeps its tabs with the entry, and a page left for a view that
// makes the document follow its symbol comes back showing that symbol.
#include "frame_fixture.h"

#include "app/doc/pagedoctemplate.h"
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "info/f10profileview.h"
#include "qvcommon/qvcommon.h"
#include "pages/view/navhistory.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/hk/hkpagewnd.h"
#include "panes/tick/chart/tickchartchequerate.h"
#include "panes/tick/pane/ticknotoolchild.h"

#include <string>
#include <vector>

using namespace frametest;

namespace {

CqvDoc* Open(CMainFrame* frame, const char* address, int screen = 0) {
    CqvDoc* doc = frame->GetPageTemplate()->OpenPage(address, screen, 0);
    win32ui::PumpPendingMessages();
    return doc;
}

CNavHistoryItem* LastBack(CqvDoc* doc) {
    std::vector<CNavHistoryItem*> back;
    return doc->GetHistory().GetBackList(back) > 0 ? back.back() : nullptr;
}

std::string S(const CString& s) { return s.GetString(); }

TEST_F(FrameTest, ModuleViewsLeaveTheirParametersInTheAddressOfTheirEntry) {
    if (!g_pStockMgr) g_pStockMgr = new CStockMgr;
    CqvDoc* doc = Open(frame, "module://18");
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CTickChartChequeRateBaseModuleWnd*>(doc->GetViewWindow());
    ASSERT_NE(view, nullptr);
    // A selection the address does not carry yet.
    view->GetPanel().SetParams("5,1,60", "1,2", "1");
    ASSERT_NE(Open(frame, "module://5"), nullptr);
    CNavHistoryItem* left = LastBack(doc);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(S(left->GetTarget().GetUrl()), "module://18?5,1,60-1,2-1") << "appended to the bare address";
    ASSERT_TRUE(doc->GetHistory().GoBack());
    win32ui::PumpPendingMessages();
    auto* again = dynamic_cast<CTickChartChequeRateBaseModuleWnd*>(doc->GetViewWindow());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSelection().high, 60) << "the selection comes back";
    EXPECT_EQ(S(doc->GetPageUrl().GetUrl()), "module://18?5,1,60-1,2-1");

    // A query that is there already is replaced, not added to.
    again->GetPanel().SetParams("10,1,90", "1", "1,2");
    ASSERT_NE(Open(frame, "module://5"), nullptr);
    left = LastBack(doc);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(S(left->GetTarget().GetUrl()), "module://18?10,1,90-1-1,2");
}

TEST_F(FrameTest, HongKongModuleViewComesBackWithItsTabs) {
    if (!g_pStockMgr) g_pStockMgr = new CStockMgr;
    CqvDoc* doc = Open(frame, "module://16?0005.HK");
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CHKModuleViewWnd*>(doc->GetViewWindow());
    ASSERT_NE(view, nullptr);
    auto* tabs = dynamic_cast<CTabContainerWnd*>(view->GetPage().GetChild(6));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->GetSafeHwnd());
    ASSERT_TRUE(tabs->SelectPage(0));  // the view starts on the second tab
    const CString state = view->GetPage().GetTabStateText();
    ASSERT_NE(Open(frame, "module://5"), nullptr);
    CNavHistoryItem* left = LastBack(doc);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(S(left->GetViewState()), S(state));
    EXPECT_EQ(S(left->GetTarget().GetUrl()), "module://16?0005.HK") << "the symbol stays in the address";
    ASSERT_TRUE(doc->GetHistory().GoBack());
    win32ui::PumpPendingMessages();
    auto* again = dynamic_cast<CHKModuleViewWnd*>(doc->GetViewWindow());
    ASSERT_NE(again, nullptr);
    auto* tabsAgain = dynamic_cast<CTabContainerWnd*>(again->GetPage().GetChild(6));
    ASSERT_NE(tabsAgain, nullptr);
    EXPECT_EQ(tabsAgain->GetCurrentPage(), 0);
}

TEST_F(FrameTest, PageLeftForAFollowingViewComesBackShowingItsSymbol) {
    ASSERT_TRUE(GetQvcPathMgr().Init());  // temporary pages go to this home's configuration folder
    if (!g_pStockMgr) g_pStockMgr = new CStockMgr;
    struct Case {
        const char* module;
        const char* query;  // of the page shown again
        int screen;         // web pages without a session: a screen that needs none
    } cases[] = {
        {"module://16?0005.HK|2,HK;SetSymbolToDoc", "0005.HK", 0},
        {"module://16?0005.HK|2,HK", "", 0},  // the view does not make the document follow it
        {"http-F10://127.0.0.1:9/f10/profile.aspx?@symbolid=2330.TW|AL000134.TW;SetSymbolToDoc&@funcid=0001",
         "2330.TW", 6},
        {"http-F10://127.0.0.1:9/f10/profile.aspx?@symbolid=2330.TW|AL000134.TW&@funcid=0001", "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        CqvDoc* doc = Open(frame, nullptr, c.screen);  // the screen's first page
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->GetPageUrl().GetKind(), URL_PAGE);
        const CString page = doc->GetAddress();
        ASSERT_EQ(Open(frame, c.module, c.screen), doc) << qvGetErrText();
        CChildViewWnd* view = doc->GetViewWindow();
        ASSERT_TRUE(dynamic_cast<CHKModuleViewWnd*>(view) || dynamic_cast<CF10ProfileView*>(view));
        ASSERT_TRUE(doc->GetHistory().GoBack());
        win32ui::PumpPendingMessages();
        EXPECT_EQ(doc->GetPageUrl().GetKind(), URL_PAGE);
        EXPECT_EQ(S(doc->GetPageUrl().GetQuery()), c.query);
        // The page is its own again, not the temporary copy it was shown from:
        // a save reaches the user's page.
        EXPECT_EQ(S(doc->GetAddress()), S(page));
    }
}

} // namespace
