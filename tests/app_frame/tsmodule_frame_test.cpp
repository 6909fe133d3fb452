// The time-and-sales module opened from its module address in a main frame:
// the address names the symbol, and the navigation history keeps the list's
// side filter for the way back.
#include "frame_fixture.h"

#include "app/doc/pagedoctemplate.h"
#include "pages/records/pageurl.h"
#include "app/doc/qvdoc.h"
#include "common/stock/stockmgr.h"
#include "pages/view/navhistory.h"
#include "panes/tick/lists/ticktsmodule.h"

#include <string>

using namespace frametest;

namespace {

CChildViewWnd* OpenTimeSalesModule(CMainFrame* frame, const char* address) {
    CqvDoc* doc = frame->GetPageTemplate()->OpenPage(address, 0, 0);
    win32ui::PumpPendingMessages();
    return doc ? doc->GetViewWindow() : nullptr;
}

TEST_F(FrameTest, TimeAndSalesModuleTakesTheAddressSymbolAndKeepsItsSideFilterInTheHistory) {
    // The view registers for quotes with the stock manager; the frame
    // manager ends it with itself.
    if (!g_pStockMgr) g_pStockMgr = new CStockMgr;
    auto* view = dynamic_cast<CTickTSBaseModuleWnd*>(OpenTimeSalesModule(frame, "module://19? SIRQ.TW "));
    ASSERT_NE(view, nullptr);
    CString symbol;
    EXPECT_TRUE(view->GetViewSymbol(symbol));
    EXPECT_STREQ(symbol.GetString(), "SIRQ.TW") << "the parameters, blanks trimmed";
    CTickTSModuleWnd* list = view->GetPane().GetList();
    ASSERT_NE(list, nullptr);
    list->SendMessage(CTickTSModuleWnd::kMsgSetSideFilter, 1, 0);
    IPageDocument* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    // Another page in the same frame, then back.
    ASSERT_NE(OpenTimeSalesModule(frame, "module://5"), nullptr);
    ASSERT_NE(doc->GetHistory().GetCurrent(), nullptr);
    ASSERT_TRUE(doc->GetHistory().CanGoBack());
    std::vector<CNavHistoryItem*> back;
    ASSERT_GE(doc->GetHistory().GetBackList(back), 1);
    EXPECT_STREQ(back.back()->GetViewState().GetString(), "63&1") << "the entry keeps the list's state";
    ASSERT_TRUE(doc->GetHistory().GoBack());
    win32ui::PumpPendingMessages();
    auto* again = dynamic_cast<CTickTSBaseModuleWnd*>(doc->GetViewWindow());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->GetPane().GetList(), nullptr);
    EXPECT_EQ(again->GetPane().GetList()->GetFilter().sideFilter, 1) << "the side part comes back";
    EXPECT_EQ(again->GetPane().GetList()->GetFilter().categories, 63u);
}

} // namespace

