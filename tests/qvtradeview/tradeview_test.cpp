// The trade-view base: creation by name, what hosts give a view, the ready
// and dealing state, querying again, the host interface; the order windows
// with a describer standing in for the trade library.
#include "qvtradeview/qvtradeview.h"
#include "kit/xtppropexchange.h"
#include "qvreport/qvreport.h"
#include "resources/strings.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>

// The trade library's order record, as far as these tests need one.
class COrder {
public:
    std::string orderNo;
    int resultCode = 0;
    std::string message;
};

namespace {

// Counts and records the calls to EnableDeal, and passes them to the base first so that the real
// ready state still changes. The override is virtual, so the count covers both direct calls from a
// test and those the base makes while handling a requery.
class CTestView : public CViewBase {
public:
    int enables = 0;
    CString lastTSID;
    BOOL lastEnable = FALSE;
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override {
        CViewBase::EnableDeal(lpszTSID, bEnable);
        ++enables;
        lastTSID = lpszTSID;
        lastEnable = bEnable;
    }
};

// A host answering a few of its operations.
class CTestHost : public CDatViewInterface {
public:
    int posted = 0;
    CTradeBar* GetTradeBar() override { return nullptr; }
    CWnd* GetTabCtrl() override { return nullptr; }
    // Fills the caller's pair and also returns a copy of it. Types 0 to 5 map to (500 + nType, 1)
    // and anything else to (-1, -1), so 5 gives (505, 1) and 9 gives (-1, -1).
    std::pair<int, int> GetViewTarget(std::pair<int, int>& out, int nType) override {
        out = nType >= 0 && nType <= 5 ? std::pair<int, int>(500 + nType, 1) : std::pair<int, int>(-1, -1);
        return out;
    }
    HWND GetActiveViewWnd() override { return nullptr; }
    BOOL AddCacheItem(CDatCacheItem*) override { return FALSE; }
    void FindCacheItemsByName(std::vector<CDatCacheItem*>& out, LPCTSTR) override { out.clear(); }
    CDatCacheItem* FindCacheItem(LPCTSTR, int, int) override { return nullptr; }
    void GetViewCaption(CString& out, int nIndex) override { out = nIndex == 0 ? "委託回報" : ""; }
    CViewBase* GetView(int) override { return nullptr; }
    int GetGroupKind() override { return 1; }
    BOOL OpenQueryView(int) override { return FALSE; }
    // The comma operator counts the post and then yields TRUE.
    BOOL PostToMainFrame(WPARAM, LPARAM) override { return ++posted, TRUE; }
    BOOL IsScreenFourActive() override { return TRUE; }
    // Takes ownership of the array and the orders in it, so both are freed here. A null array is
    // allowed: the loop condition tests p before using it, and deleting null does nothing.
    void SetPendingOrders(COrderPtrArray* p) override {
        for (INT_PTR i = 0; p && i < p->GetSize(); ++i) delete p->GetAt(i);
        delete p;
    }
    BOOL IsMainFrameJumping() override { return FALSE; }
    void GetUserDataDir(CString& out) override { out = "/tmp"; }
    CFrameWnd* GetMainFrame(CWnd*) override { return nullptr; }
    CFrameMgr* GetFrameMgr() override { return nullptr; }
    CBucketOrderMgr* GetBucketOrderMgr() override { return nullptr; }
    CTradePaneContext* GetTradePaneContext(CWnd*) override { return nullptr; }
    CString GetMainFrameTradeTSID(CWnd*) override { return "TS01"; }
    void GetOrderSourceName(CString& out, LPCTSTR, WORD, char) override { out.Empty(); }
    BOOL ResolveSymbolEntry(CWnd*, CWnd*, LPCTSTR, CString&, CString&) override { return FALSE; }
    void RunMenuHandler(DWORD_PTR, LPCTSTR, LPCTSTR) override {}
    // Clears the caller's header, then returns a separate empty string through the comma operator.
    CString BuildWebLoginRequest(CString& header, LPCTSTR) override { return header = "", ""; }
    void RequestAccountRefresh(LPCTSTR, int) override {}
    int RouteToTargetView(int, LPARAM) override { return 0; }
    // The order passes to the host with this call, so it must come from new.
    void ShowOrderInGroup(int, int, int, COrder* pOrder) override { delete pOrder; }
};

// Builds its lines from the order record above and remembers the last request, so a test can check
// which detail and kind a window asked for and how many orders were handed back.
class CTestText : public CTradeViewOrderText {
public:
    int released = 0;
    int lastDetail = 0;
    int lastKind = -1;
    // Appends two lines for an ordinary detail and four for TRADEVIEW_ERRMSG, in the order the
    // grid rows are later checked. The order is dereferenced without a test, so it must not be
    // null.
    BOOL Describe(int nDetail, int nKind, LPCTSTR lpszTSID, COrder* pOrder, CTradeServiceInterface*,
                  CTradeViewLines& lines) override {
        lastDetail = nDetail;
        lastKind = nKind;
        // An empty order number stands for an order with nothing to show. Returning before the
        // first push_back leaves the lines untouched.
        if (pOrder->orderNo.empty()) return FALSE;
        lines.push_back({"委託書號", pOrder->orderNo.c_str()});
        lines.push_back({"交易服務", lpszTSID});
        if (nDetail == TRADEVIEW_ERRMSG) {
            CString code;
            code.Format("%d", pOrder->resultCode);
            lines.push_back({"錯誤代碼", code});
            lines.push_back({"訊息", pOrder->message.c_str()});
        }
        return TRUE;
    }
    // Deletes the order as well as counting it, so an order that reaches this call must have been
    // allocated with new, not on a test's stack.
    void ReleaseOrder(COrder* pOrder) override {
        ++released;
        delete pOrder;
    }
};

class TradeView : public ::testing::Test {
protected:
    TradeView() {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        // EXPECT rather than ASSERT, because a fatal assertion contains a return statement that a
        // constructor cannot hold.
        EXPECT_TRUE(qvTradeViewInit());
    }
    void TearDown() override {
        // The describer is a local of the test body and is already gone by now, so its pointer is
        // cleared before the remaining messages are pumped.
        qvTradeViewSetOrderText(nullptr);
        win32ui::PumpPendingMessages();
    }
    sorvik::test::TempHome home;
    CWnd owner;
    // Returns void because ASSERT_TRUE needs that in a helper function.
    void MakeOwner() {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 500, 400, nullptr, nullptr));
    }
};

} // namespace

TEST_F(TradeView, ViewIsCreatedByNameAndKeepsWhatTheHostGives) {
    CObject* obj = CRuntimeClass::CreateObject("CViewBase");
    auto* view = dynamic_cast<CViewBase*>(obj);
    // The cast gives null both when the name is not found and when the object is of another type,
    // so this stops the test before the first use.
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CFormView)));
    view->SetFooterID(7);
    view->EnableIndicator(1);
    CTestHost host;
    view->SetViewData(42);
    view->SetDatViewFace(&host);
    EXPECT_EQ(view->GetFooterID(), 7u);
    EXPECT_TRUE(view->m_bIndicator);
    EXPECT_EQ(view->GetDatViewFace(), &host);
    EXPECT_EQ(view->GetViewData(), 42u);
    // Through the host interface, as views use it.
    std::pair<int, int> target;
    EXPECT_EQ(view->GetDatViewFace()->GetViewTarget(target, 5), std::make_pair(505, 1));
    EXPECT_EQ(view->GetDatViewFace()->GetViewTarget(target, 9), std::make_pair(-1, -1));
    // The defaults of the row data.
    CViewRecordData data = view->GetRecordData(3);
    EXPECT_EQ(data.index(), 0u);
    EXPECT_EQ(std::get<0>(data), nullptr);
    // Starts as a non-null pointer, so that finding null afterwards proves the call wrote to it.
    void* out = &host;
    EXPECT_FALSE(view->GetRecordData(3, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(view->GetXMLExport().IsEmpty());
    // No window was ever created for this view, so it is deleted directly.
    delete view;
}

TEST_F(TradeView, ViewDataTravelsWithTheViewsSettings) {
    CViewBase a;
    a.SetViewData(1234);
    // FALSE opens the node for storing and TRUE, below, for loading. Both use the section name
    // "View-0", so the second node reads what the first wrote.
    CXTPPropExchangeXMLNode store(FALSE, nullptr, "View-0");
    a.DoPropExchange(&store);
    CString xml = store.GetXML();
    CXTPPropExchangeXMLNode load(TRUE, nullptr, "View-0");
    ASSERT_TRUE(load.LoadFromString(xml));
    CViewBase b;
    b.DoPropExchange(&load);
    EXPECT_EQ(b.GetViewData(), 1234u);
}

TEST_F(TradeView, ReadyAndDealingStateAndQueryingAgain) {
    MakeOwner();
    auto* view = new CTestView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &owner, 0xE900));
    EXPECT_EQ(view->m_bReady, 0);
    // Before the first initial update a requery does nothing.
    view->EnableDeal("TS01", TRUE);
    view->SendMessage(WM_TRADEVIEW_REQUERY, 0, 0);
    // The one call counted is the direct one above; a requery that got through would have made it
    // 2.
    EXPECT_EQ(view->enables, 1);
    view->OnInitialUpdate();
    EXPECT_EQ(view->m_bReady, 1);
    // Querying again enables dealing once more for the same service.
    view->PostMessage(WM_TRADEVIEW_REQUERY, 0, 0);
    // The requery was posted, not sent, so it is handled during this pump and the count must be
    // read after it.
    win32ui::PumpPendingMessages();
    EXPECT_EQ(view->enables, 2);
    EXPECT_EQ(view->lastTSID, "TS01");
    EXPECT_TRUE(view->lastEnable);
    // Dealing off: not ready, and no requery.
    view->EnableDeal("TS01", FALSE);
    EXPECT_EQ(view->m_bReady, 0);
    view->SendMessage(WM_TRADEVIEW_REQUERY, 0, 0);
    // The third call is the one that switched dealing off. Had the requery acted, the count would
    // be 4.
    EXPECT_EQ(view->enables, 3);
    // The view was made with new but is not deleted here, since an MFC view deletes itself once
    // its window is destroyed.
    view->DestroyWindow();
}

TEST_F(TradeView, OrderMessageAndDetailWindowsShowTheDescribersLines) {
    MakeOwner();
    CTestText text;
    // Lives on the stack, so it may be lent to the message and quota windows but must not reach
    // ReleaseOrder, which would delete it.
    COrder order{"B1234", 7801, "價格超過漲停"};
    // Without a describer nothing opens; the detail's order is not lost.
    EXPECT_FALSE(qvTradeViewOpenErrMsg(1, "TS01", &order, &owner));
    qvTradeViewSetOrderText(&text);
    // Later counts are compared with this value, so the test does not depend on starting from zero
    // windows.
    int before = qvTradeViewOpenWindowCount();
    ASSERT_TRUE(qvTradeViewOpenErrMsg(1, "TS01", &order, &owner));
    EXPECT_EQ(text.lastDetail, TRADEVIEW_ERRMSG);
    EXPECT_EQ(qvTradeViewOpenWindowCount(), before + 1);
    CWnd* wnd = qvTradeViewLastWindow();
    ASSERT_NE(wnd, nullptr);
    CString title;
    wnd->GetWindowText(title);
    EXPECT_EQ(title, "委託訊息");
    auto* grid = dynamic_cast<CDatReportCtrl*>(wnd->GetDlgItem(1152));
    ASSERT_NE(grid, nullptr);
    // One row for each line the describer adds for an error message: order number, service, code
    // and message. The message is therefore at index 3.
    ASSERT_EQ(grid->GetRows()->GetCount(), 4);
    CXTPReportRecord* last = grid->GetRows()->GetAt(3)->GetRecord();
    EXPECT_EQ(last->GetItem(0)->GetCaption(nullptr), "訊息");
    EXPECT_EQ(last->GetItem(1)->GetCaption(nullptr), "價格超過漲停");
    EXPECT_EQ(grid->GetColumns()->GetAt(0)->GetCaption(), "項目");
    // Saves a picture of the window when SORVIK_PICS names a directory; otherwise the step is
    // skipped.
    if (const char* pics = std::getenv("SORVIK_PICS"))
        win32ui::RenderWindowToPng(wnd->m_hWnd, (std::string(pics) + "/qvtradeview-errmsg.png").c_str());
    wnd->SendMessage(WM_CLOSE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(qvTradeViewOpenWindowCount(), before);
    EXPECT_EQ(text.released, 0);  // the caller keeps a message's order

    // The detail keeps its order until the window closes.
    ASSERT_TRUE(qvTradeViewOpenDetail(2, "TS01", new COrder{"F0001", 0, ""}, &owner));
    EXPECT_EQ(text.lastKind, 2);
    EXPECT_EQ(text.released, 0);
    qvTradeViewLastWindow()->SendMessage(WM_CLOSE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(text.released, 1);
    // An order with nothing to show opens nothing and is given back at once.
    EXPECT_FALSE(qvTradeViewOpenDetail(0, "TS01", new COrder{}, &owner));
    // The empty order number makes Describe return FALSE, and the order comes back without a
    // window: one release from the closed detail plus this one makes 2.
    EXPECT_EQ(text.released, 2);
    // A null order is refused without a release, which the final count of 2 confirms.
    EXPECT_FALSE(qvTradeViewOpenDetail(0, "TS01", nullptr, &owner));
    // The quota window.
    ASSERT_TRUE(qvTradeViewQuotaDetail(&owner, &order, nullptr));
    EXPECT_EQ(text.lastDetail, TRADEVIEW_QUOTA);
    qvTradeViewLastWindow()->DestroyWindow();
    EXPECT_EQ(qvTradeViewOpenWindowCount(), before);
    // Still 2, so the quota window did not release the caller's stack order when it was destroyed.
    EXPECT_EQ(text.released, 2);
}
