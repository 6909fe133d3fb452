// The multi-order grid on a basket tab, on the simulated broker of
// ladder_test.cpp: the grid is put on a tab as the basket window does (the
// store's records of the tab handed to the views), the send checks, the
// batch send, Keep orders, two grids of one tab kept in step, and the quantity
// unit switch.
#include "trade/quick/viewbrvtradem.h"
#include "trade/quick/viewtradem.h"
#include "trade/quick/viewtrademvariants.h"

#include "kit/xtppropexchange.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrow.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"
#include "qvlog/qvlogmgr.h"
#include "qvreport/qvreport.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/gtcsetting.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/symboldlg.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradeconfig.h"
#include "qvtradeview/datviewinterface.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "stock/stock_books.h"
#include "futures/futures_books.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/reports/tradereportdlg.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/reportcontroller.h"
#include "resources/ui.h"
#include "trade/views/viewtitlebase.h"
#include "app/framemgr/framemgr.h"
#include "app/managers/qvcmgr.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "zirevu/xmldoc.h"
#include "win32/dlgtemplate.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

sim::SimBroker& QuickTradeBroker();

namespace {

const char* kGridStockAccount = "9800077";

std::vector<sim::stock::Order> GridBooks() { return sim::stock::Orders(QuickTradeBroker().Store(), {kGridStockAccount}); }

CString GridText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

COrder GridStockOrder(const char* price, std::int64_t shares, char side = VT_BS_BUY) {
    COrder o;
    o.Account = kGridStockAccount;
    o.ID = "2330";
    o.StockID = "2330.TW";
    o.BS = side;
    o.Cond = ' ';
    o.Vol = shares;
    EXPECT_TRUE(VTPrice::FromText(price, &o.Price));
    return o;
}

// What the basket window gives its views.
class Face : public CDatViewInterface {
public:
    CBucketOrderMgr* store = nullptr;
    CTradeBar* GetTradeBar() override { return nullptr; }
    CWnd* GetTabCtrl() override { return nullptr; }
    std::pair<int, int> GetViewTarget(std::pair<int, int>& out, int) override { return out = {-1, -1}; }
    HWND GetActiveViewWnd() override { return nullptr; }
    BOOL AddCacheItem(CDatCacheItem*) override { return FALSE; }
    void FindCacheItemsByName(std::vector<CDatCacheItem*>& out, LPCTSTR) override { out.clear(); }
    CDatCacheItem* FindCacheItem(LPCTSTR, int, int) override { return nullptr; }
    void GetViewCaption(CString& out, int) override { out.Empty(); }
    CViewBase* GetView(int) override { return nullptr; }
    int GetGroupKind() override { return 0; }
    // The markets whose query view a view asked for.
    std::vector<int> queryViews;
    BOOL OpenQueryView(int nDeal) override {
        queryViews.push_back(nDeal);
        return TRUE;
    }
    BOOL PostToMainFrame(WPARAM, LPARAM) override { return FALSE; }
    BOOL IsScreenFourActive() override { return FALSE; }
    void SetPendingOrders(COrderPtrArray* p) override {
        for (INT_PTR i = 0; p && i < p->GetSize(); ++i) delete p->GetAt(i);
        delete p;
    }
    BOOL IsMainFrameJumping() override { return FALSE; }
    void GetUserDataDir(CString& out) override { out.Empty(); }
    CFrameWnd* GetMainFrame(CWnd*) override { return nullptr; }
    CFrameMgr* GetFrameMgr() override { return nullptr; }
    CBucketOrderMgr* GetBucketOrderMgr() override { return store; }
    CTradePaneContext* GetTradePaneContext(CWnd*) override { return nullptr; }
    CString GetMainFrameTradeTSID(CWnd*) override { return "tshld"; }
    void GetOrderSourceName(CString& out, LPCTSTR, WORD, char) override { out.Empty(); }
    BOOL ResolveSymbolEntry(CWnd*, CWnd*, LPCTSTR, CString&, CString&) override { return FALSE; }
    void RunMenuHandler(DWORD_PTR, LPCTSTR, LPCTSTR) override {}
    CString BuildWebLoginRequest(CString& header, LPCTSTR) override { return header = "", ""; }
    void RequestAccountRefresh(LPCTSTR, int) override {}
    int RouteToTargetView(int, LPARAM) override { return 0; }
    void ShowOrderInGroup(int, int, int, COrder* pOrder) override { delete pOrder; }
};

// The basket window's part: it is registered with the store and hands the
// order changes of a tab to the views showing that tab.
class BasketHost : public CWnd {
public:
    std::vector<CViewTradeM*> views;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_BUCKET_SYNC) {
            auto* data = reinterpret_cast<BucketSyncData*>(wParam);
            if (data && data->code >= BUCKET_ORDER_ADDED && data->code <= BUCKET_ORDER_REMOVED && data->tab)
                for (CViewTradeM* v : views)
                    if (v->GetBucketTabKey() == data->tab->GetKey())
                        v->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-23), reinterpret_cast<LPARAM>(data));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TradeGrid : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's form templates (the grid's is 402).
        AfxSetDialogTemplateLoader(&sorvik_dialog_template);
        qvUseWindowMessageBoxes();
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxTexts_.push_back(e.text);
            boxTopMost_.push_back((e.type & MB_TOPMOST) != 0);
            boxOwners_.push_back(e.owner);
            return boxAnswer_;
        });
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "籃子", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1400, 620), nullptr, 0));
        face_.store = &store_;
        store_.RegisterWnd(host_.GetSafeHwnd());
        tab_ = store_.AddTab(host_.GetSafeHwnd(), "X", 0, 0, "籃子一");
        ASSERT_NE(tab_, nullptr);
        baseline_ = GridBooks().size();
    }
    void TearDown() override {
        Settle();
        for (CViewTradeM* v : host_.views) v->DestroyWindow();
        host_.views.clear();
        store_.UnregisterWnd(host_.GetSafeHwnd());
        host_.DestroyWindow();
        win32ui::PumpPendingMessages();
        AfxSetDialogTemplateLoader(nullptr);
    }
    void Put(const COrder& o, int selected = 1) {
        CString key;
        ASSERT_TRUE(store_.AddOrder(host_.GetSafeHwnd(), tab_->GetKey(), &o, selected, key));
    }
    // A grid for the tab, made and filled as the basket window does.
    CViewTradeM* Open(CRect rc = CRect(0, 0, 1400, 300)) { return OpenAs(new CViewTradeM, rc); }
    template <class V>
    V* OpenAs(V* view, CRect rc = CRect(0, 0, 1400, 300)) {
        // a view deletes itself with its window
        view->SetDatViewFace(&face_);
        if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, &host_, 100 + static_cast<UINT>(host_.views.size()))) {
            ADD_FAILURE() << "the view was not created";
            return nullptr;
        }
        view->SetBucketTabKey(tab_->GetKey());
        host_.views.push_back(view);
        EXPECT_TRUE(view->AddOrders(tab_->GetOrders()));
        view->OnInitialUpdate();
        view->SetViewData(0);
        return view;
    }
    void Settle() {
        win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
        win32ui::PumpPendingMessages();
    }
    std::vector<sim::stock::Order> NewBooks() {
        auto all = GridBooks();
        return std::vector<sim::stock::Order>(all.begin() + static_cast<long>(std::min(baseline_, all.size())), all.end());
    }
    // The grid's notifications as the report control sends them.
    void Notify(CViewTradeM* v, int row, int column, UINT code) {
        CDatReportCtrl& grid = v->GetGrid();
        CXTPReportRow* r = grid.GetRows()->GetAt(row);
        ASSERT_NE(r, nullptr);
        CXTPReportColumn* c = grid.GetColumns()->Find(column);
        grid.SendMessageToParent(r, r->GetRecord()->GetItem(column), c, code, nullptr);
    }
    void Tick(CViewTradeM* v, int row, BOOL on) {
        v->GetRow(row)->CheckItem()->SetChecked(on);
        Notify(v, row, v->Col(TRADEM_ROLE_CHECK), XTP_NM_REPORT_CHECKED);
    }
    // A value typed into a cell and committed.
    void TypeVolume(CViewTradeM* v, int row, double value) {
        v->GetRow(row)->VolItem()->SetValue(value);
        Notify(v, row, v->Col(TRADEM_ROLE_VOL), XTP_NM_REPORT_VALUECHANGED);
    }
    void TypePrice(CViewTradeM* v, int row, double value) {
        v->GetRow(row)->AnyPriceItem()->SetValue(value);
        const int col = v->Col(TRADEM_ROLE_PRICE) >= 0 ? v->Col(TRADEM_ROLE_PRICE) : v->Col(TRADEM_ROLE_PLAIN_PRICE);
        Notify(v, row, col, XTP_NM_REPORT_VALUECHANGED);
    }
    // The order of the tab's n-th stored order.
    const COrder& Stored(size_t n) { return tab_->GetOrders().at(n)->order; }
    void ChooseKind(CViewTradeM* v, int row, int kind) {
        ASSERT_TRUE(v->GetRow(row)->KindItem()->SetSelItemData(static_cast<DWORD_PTR>(kind)));
        Notify(v, row, TRADEM_COL_KIND, XTP_NM_REPORT_VALUECHANGED);
    }
    // A click of the mouse on a cell, as the customer makes it.
    void ClickCell(CViewTradeM* v, int row, int column) {
        CDatReportCtrl& grid = v->GetGrid();
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CXTPReportRow* r = grid.GetRows()->GetAt(row);
        ASSERT_NE(r, nullptr);
        const CPoint pt = r->GetItemRect(r->GetRecord()->GetItem(column)).CenterPoint();
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        win32ui::PumpPendingMessages();
    }
    std::string Caption(CViewTradeM* v, int row, int column) {
        CXTPReportColumn* c = v->GetGrid().GetColumns()->Find(column);
        return v->GetRow(row)->GetItem(column)->GetCaption(c).GetString();
    }

    sorvik::test::TempHome home_;
    CBucketOrderMgr store_;
    CBucketTab* tab_ = nullptr;
    Face face_;
    BasketHost host_;
    size_t baseline_ = 0;
    int boxAnswer_ = IDYES;
    std::vector<std::string> boxTexts_;
    std::vector<bool> boxTopMost_;
    std::vector<HWND> boxOwners_;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
};

TEST_F(TradeGrid, SixChecksStopTheWholeBatchBeforeAnythingLeaves) {
    struct Case {
        const char* what;
        void (*make)(COrder&);
        UINT message;
    };
    const Case cases[] = {
        {"order entry stopped", [](COrder& o) { o.OrderFlags = VT_FLAG_NO_SEND; }, 37021},
        {"no side", [](COrder& o) { o.BS = VT_BS_NONE; }, 37453},
        {"limit price 0", [](COrder& o) { o.Price = VTPrice(); }, 37452},
        {"volume 0", [](COrder& o) { o.Vol = 0; }, 37460},
        {"not whole lots", [](COrder& o) { o.Vol = 1500; }, 59590},
        {"above 499 lots", [](COrder& o) { o.Vol = 500000; }, 59590},
        {"emerging 1500 shares", [](COrder& o) { o.DealType = VT_DEAL_EMERGING; o.Vol = 1500; }, 59590},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good order first: the failing second one stops it too.
        Put(GridStockOrder("590", 1000));
        COrder bad = GridStockOrder("590", 1000);
        c.make(bad);
        Put(bad);
        CViewTradeM* v = Open();
        ASSERT_NE(v, nullptr);
        boxTexts_.clear();
        UINT failed = 0;
        EXPECT_FALSE(v->SendCheckedOrders(&failed));
        EXPECT_EQ(failed, c.message);
        ASSERT_EQ(boxTexts_.size(), 1u);
        EXPECT_EQ(boxTexts_[0], GridText(c.message).GetString());
        Settle();
        EXPECT_TRUE(NewBooks().empty()) << "nothing was sent";
        EXPECT_TRUE(face_.queryViews.empty()) << "no query view for a batch that did not leave";
        EXPECT_EQ(v->GetRowCount(), 2);
        v->DestroyWindow();
        host_.views.clear();
        for (CBucketOrder* o : tab_->GetOrders()) store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), o->key);
    }
    // An empty grid and a grid with nothing ticked say the same.
    CViewTradeM* v = Open();
    boxTexts_.clear();
    boxTopMost_.clear();
    UINT failed = 0;
    EXPECT_FALSE(v->SendCheckedOrders(&failed));
    EXPECT_EQ(failed, 37462u);
    ASSERT_EQ(boxTopMost_.size(), 1u);
    EXPECT_FALSE(boxTopMost_[0]) << "an empty grid: an ordinary box of the view";
    Put(GridStockOrder("590", 1000));
    ASSERT_EQ(v->GetRowCount(), 1) << "the store's new order reached the grid";
    Tick(v, 0, FALSE);
    EXPECT_EQ(tab_->GetOrders()[0]->selected, 0) << "the tick is written back";
    EXPECT_FALSE(v->SendCheckedOrders(&failed));
    EXPECT_EQ(failed, 37462u);
    ASSERT_EQ(boxTexts_.size(), 2u);
    EXPECT_TRUE(boxTopMost_[1]) << "nothing ticked: over every window";
}

TEST_F(TradeGrid, ABatchSendsEachTickedOrderOnceAndDropsTheAcceptedOnes) {
    Put(GridStockOrder("590", 1000));
    Put(GridStockOrder("589", 2000));
    Put(GridStockOrder("588", 3000));
    CViewTradeM* v = Open();
    ASSERT_EQ(v->GetRowCount(), 3);
    Tick(v, 2, FALSE);
    boxAnswer_ = IDYES;  // the confirmation
    face_.queryViews.clear();
    EXPECT_TRUE(v->SendCheckedOrders());
    EXPECT_EQ(face_.queryViews, std::vector<int>{VT_DEAL_STOCK}) << "the host shows the market's query view once";
    Settle();
    auto books = NewBooks();
    ASSERT_EQ(books.size(), 2u) << "each ticked order once";
    EXPECT_EQ(books[0].qOriginal + books[1].qOriginal, 3000);
    ASSERT_EQ(v->GetRowCount(), 1) << "the accepted orders left the grid";
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Vol, 3000);
    ASSERT_EQ(tab_->GetOrders().size(), 1u) << "and the tab";
    EXPECT_EQ(tab_->GetOrders()[0]->order.Vol, 3000);

    // Keep orders: sent rows stay, and the next send places them anew.
    v->SetKeepOrders(TRUE);
    EXPECT_EQ(tab_->GetKeepOrder(), 1);
    Tick(v, 0, TRUE);
    EXPECT_TRUE(v->SendCheckedOrders());
    Settle();
    EXPECT_TRUE(v->SendCheckedOrders());
    Settle();
    books = NewBooks();
    ASSERT_EQ(books.size(), 4u);
    EXPECT_EQ(books[2].qOriginal, 3000);
    EXPECT_EQ(books[3].qOriginal, 3000);
    EXPECT_EQ(v->GetRowCount(), 1);
    EXPECT_EQ(tab_->GetOrders().size(), 1u);

    // A row's send button places that order once; accepted, it leaves.
    v->SetKeepOrders(FALSE);
    ClickCell(v, 0, TRADEM_COL_SEND);
    Settle();
    books = NewBooks();
    ASSERT_EQ(books.size(), 5u);
    EXPECT_EQ(books[4].qOriginal, 3000);
    EXPECT_EQ(v->GetRowCount(), 0);
    EXPECT_TRUE(tab_->GetOrders().empty());
}

TEST_F(TradeGrid, TwoGridsOnOneTabStayInStep) {
    Put(GridStockOrder("590", 1000));
    CViewTradeM* a = Open(CRect(0, 0, 1400, 300));
    CViewTradeM* b = Open(CRect(0, 300, 1400, 600));
    ASSERT_EQ(a->GetRowCount(), 1);
    ASSERT_EQ(b->GetRowCount(), 1);
    // A volume typed in one grid reaches the tab and the other grid.
    TypeVolume(a, 0, 3);
    EXPECT_EQ(a->GetRow(0)->GetOrder()->Vol, 3000);
    EXPECT_EQ(tab_->GetOrders()[0]->order.Vol, 3000);
    EXPECT_EQ(b->GetRow(0)->GetOrder()->Vol, 3000);
    EXPECT_EQ(Caption(b, 0, TRADEM_COL_VOL), "3");
    // The side chosen in the second comes back to the first.
    ASSERT_TRUE(b->GetRow(0)->SideItem()->SetSelItemData('S'));
    Notify(b, 0, TRADEM_COL_SIDE, XTP_NM_REPORT_VALUECHANGED);
    EXPECT_EQ(a->GetRow(0)->GetOrder()->BS, VT_BS_SELL);
    EXPECT_EQ(a->GetRowCount(), 1) << "a change a grid made does not come back to it as a new row";
    // Orders handed to one grid go into the tab and show in both.
    COrder given = GridStockOrder("580", 2000);
    given.Account.Empty();
    a->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&given));
    EXPECT_EQ(a->GetRowCount(), 2);
    EXPECT_EQ(b->GetRowCount(), 2);
    EXPECT_EQ(tab_->GetOrders().size(), 2u);
    EXPECT_EQ(std::string(b->GetRow(1)->GetOrder()->Account.GetString()), kGridStockAccount);
    // Deleting the ticked rows of one grid empties the other.
    a->DeleteCheckedRows();
    EXPECT_EQ(a->GetRowCount(), 0);
    EXPECT_EQ(b->GetRowCount(), 0);
    EXPECT_TRUE(tab_->GetOrders().empty());
    // A row's delete button asks, then the row leaves both grids and the tab.
    Put(GridStockOrder("590", 1000));
    ASSERT_EQ(a->GetRowCount(), 1);
    boxTexts_.clear();
    ClickCell(a, 0, TRADEM_COL_DELETE);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], GridText(37463).GetString());
    EXPECT_EQ(a->GetRowCount(), 0);
    EXPECT_EQ(b->GetRowCount(), 0);
    EXPECT_TRUE(tab_->GetOrders().empty());
    // The Delete key takes a row out of its grid only.
    Put(GridStockOrder("590", 1000));
    ASSERT_EQ(a->GetRowCount(), 1);
    a->GetGrid().SetFocusedRow(a->GetGrid().GetRows()->GetAt(0));
    MSG key {a->GetGrid().GetSafeHwnd(), WM_KEYDOWN, VK_DELETE, 0, 0, {}};
    EXPECT_TRUE(a->PreTranslateMessage(&key));
    EXPECT_EQ(a->GetRowCount(), 0);
    EXPECT_EQ(b->GetRowCount(), 1);
    EXPECT_EQ(tab_->GetOrders().size(), 1u);
}

// Space on the grid ticks or clears the focused row, whichever cell has the
// focus: the row then goes with the batch, or stays out of it.
TEST_F(TradeGrid, SpaceTicksOrClearsTheFocusedRow) {
    Put(GridStockOrder("590", 1000));
    Put(GridStockOrder("2330", 1000));
    CViewTradeM* v = Open();
    ASSERT_EQ(v->GetRowCount(), 2);
    CDatReportCtrl& grid = v->GetGrid();
    grid.SetFocusedRow(grid.GetRows()->GetAt(1));
    for (const BOOL want : {FALSE, TRUE, FALSE}) {
        grid.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
        EXPECT_EQ(v->GetRow(1)->CheckItem()->IsChecked(), want);
        EXPECT_EQ(v->GetRow(1)->IsChecked(), want);
        EXPECT_TRUE(v->GetRow(0)->CheckItem()->IsChecked()) << "the other row keeps its tick";
    }
    COrderArray ticked;
    CViewStrategyTitleBase::CollectCheckedOrders(&grid, ticked, TRADEM_COL_CHECK);
    ASSERT_EQ(ticked.GetSize(), 1);
    EXPECT_EQ(ticked[0], v->GetRow(0)->GetOrder());
}

// Space reaching the grid from the message loop ticks the focused row even
// when the focus stands on another check box of the row (the price-type 5
// box keeps its state), and the tick goes back into the basket tab.
TEST_F(TradeGrid, SpaceFromTheLoopTicksTheRowNotTheFocusedBox) {
    Put(GridStockOrder("590", 1000));
    CViewTradeM* v = Open();
    ASSERT_EQ(v->GetRowCount(), 1);
    CDatReportCtrl& grid = v->GetGrid();
    grid.SetFocusedRow(grid.GetRows()->GetAt(0));
    grid.SetFocusedColumn(grid.GetColumns()->Find(TRADEM_COL_PT5));
    ASSERT_NE(v->GetRow(0)->PT5Item(), nullptr);
    const BOOL pt5 = v->GetRow(0)->PT5Item()->IsChecked();
    for (const BOOL want : {FALSE, TRUE}) {
        MSG key {grid.GetSafeHwnd(), WM_KEYDOWN, VK_SPACE, 0, 0, {}};
        EXPECT_TRUE(v->PreTranslateMessage(&key));
        EXPECT_EQ(v->GetRow(0)->CheckItem()->IsChecked(), want);
        EXPECT_EQ(v->GetRow(0)->IsChecked(), want);
        EXPECT_EQ(v->GetRow(0)->PT5Item()->IsChecked(), pt5) << "the focused box is not the tick";
        ASSERT_EQ(tab_->GetOrders().size(), 1u);
        EXPECT_EQ(tab_->GetOrders()[0]->selected, want ? 1 : 0);
    }
}

// A basket change sent to a grid answers 1 when it was not for the grid to
// show (no record, the grid's own change, a removal without key) and 0 when
// the grid took it; a change of an order the grid does not show only
// refreshes.
TEST_F(TradeGrid, ABasketChangeAnswersWhetherTheGridTookIt) {
    Put(GridStockOrder("590", 1000));
    CViewTradeM* a = Open(CRect(0, 0, 1400, 300));
    ASSERT_EQ(a->GetRowCount(), 1);
    CBucketOrder added {GridStockOrder("580", 2000), "K-OUT", 0};
    CBucketOrder keyless {GridStockOrder("590", 1000), "", 0};
    CBucketOrder unknown {GridStockOrder("570", 1000), "K-NONE", 0};
    struct Case {
        int code;
        HWND sender;
        const CBucketOrder* order;
        LRESULT answer;
        int rows;
    };
    const Case cases[] = {
        {BUCKET_ORDER_ADDED, a->GetSafeHwnd(), &added, 1, 1}, // the grid's own change
        {BUCKET_ORDER_REMOVED, nullptr, &keyless, 1, 1},      // no key: nothing leaves
        {BUCKET_ORDER_ADDED, nullptr, nullptr, 1, 1},         // no order
        {BUCKET_ORDER_UPDATED, nullptr, &unknown, 0, 1},      // not shown here
        {BUCKET_ORDER_ADDED, nullptr, &added, 0, 2},          // shown
    };
    for (const Case& c : cases) {
        BucketSyncData data;
        data.code = c.code;
        data.sender = c.sender;
        data.tab = tab_;
        data.order = c.order;
        EXPECT_EQ(a->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-23), reinterpret_cast<LPARAM>(&data)),
                  c.answer)
            << "kind " << c.code;
        EXPECT_EQ(a->GetRowCount(), c.rows) << "kind " << c.code;
    }
    EXPECT_EQ(a->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-23), 0), 1);
    // A grid that no host shows follows no basket.
    a->SetDatViewFace(nullptr);
    BucketSyncData data;
    data.code = BUCKET_ORDER_ADDED;
    data.tab = tab_;
    data.order = &added;
    EXPECT_EQ(a->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-23), reinterpret_cast<LPARAM>(&data)), 1);
    EXPECT_EQ(a->GetRowCount(), 2);
    a->SetDatViewFace(&face_);
}

TEST_F(TradeGrid, TheUnitSwitchConvertsTheQuantityOrClearsIt) {
    struct Case {
        int from;
        std::int64_t shares;
        int to;
        std::int64_t after;
        const char* shown;
    };
    const Case cases[] = {
        {VT_TT_ODDLOT, 600, VT_TT_CASH, 0, ""},        // 0.6 lot: cleared, never 600 lots
        {VT_TT_ODDLOT, 2000, VT_TT_CASH, 2000, "2"},    // two lots
        {VT_TT_CASH, 5000, VT_TT_ODDLOT, 0, ""},        // an odd-lot order carries under 1000 shares
        {VT_TT_CASH, 3000, 2, 3000, "3"},               // whole lots after hours
        {VT_TT_ODDLOT, 400, 2, 0, ""},
    };
    for (const Case& c : cases) {
        COrder o = GridStockOrder("590", c.shares);
        o.TT = c.from;
        Put(o);
    }
    CViewTradeM* v = Open();
    ASSERT_EQ(v->GetRowCount(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < v->GetRowCount(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        ChooseKind(v, i, c.to);
        EXPECT_EQ(v->GetRow(i)->GetOrder()->TT, c.to);
        EXPECT_EQ(v->GetRow(i)->GetOrder()->Vol, c.after);
        EXPECT_EQ(Caption(v, i, TRADEM_COL_VOL), c.shown);
        EXPECT_EQ(tab_->GetOrders()[static_cast<size_t>(i)]->order.Vol, c.after) << "written back";
    }
    // Odd lots take no credit; after-hours orders take no price.
    EXPECT_FALSE(v->GetRow(2)->CreditItem()->IsEnabled());
    EXPECT_FALSE(v->GetRow(3)->PriceItem()->IsEditable());
    EXPECT_TRUE(v->GetRow(3)->GetOrder()->Price.IsZero());

    // A volume with a fraction is refused and the cell shows the order's again.
    boxTexts_.clear();
    TypeVolume(v, 1, 1.5);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], GridText(59590).GetString());
    EXPECT_EQ(v->GetRow(1)->GetOrder()->Vol, 2000);
    EXPECT_EQ(Caption(v, 1, TRADEM_COL_VOL), "2");
    TypeVolume(v, 1, 7);
    EXPECT_EQ(v->GetRow(1)->GetOrder()->Vol, 7000);

    // The market price for every row: no price, market-price type.
    v->SetMarketPriceAll();
    EXPECT_EQ(v->GetRow(0)->GetOrder()->PT, VT_PT_MARKET);
    EXPECT_TRUE(v->GetRow(0)->GetOrder()->Price.IsZero());
    EXPECT_EQ(tab_->GetOrders()[0]->order.PT, VT_PT_MARKET);
}

TEST_F(TradeGrid, Picture) {
    Put(GridStockOrder("590", 1000));
    Put(GridStockOrder("588.5", 3000, VT_BS_SELL));
    COrder odd = GridStockOrder("591", 250);
    odd.TT = VT_TT_ODDLOT;
    Put(odd, 0);
    COrder none = GridStockOrder("0", 2000);
    none.BS = VT_BS_NONE;
    Put(none);
    host_.SetWindowPos(nullptr, 0, 0, 980, 220, SWP_NOMOVE | SWP_NOZORDER);
    CViewTradeM* v = Open(CRect(0, 0, 980, 220));
    ASSERT_EQ(v->GetRowCount(), 4);
    EXPECT_EQ(Caption(v, 0, TRADEM_COL_VOL), "1");
    EXPECT_EQ(Caption(v, 2, TRADEM_COL_VOL), "250");
    EXPECT_EQ(Caption(v, 3, TRADEM_COL_SIDE), "") << "no side chosen";
    const char* dir = std::getenv("SORVIK_PICS");
    std::string path = dir ? std::string(dir) + "/multi-order-grid.png" : (home_.path() / "multi-order-grid.png").string();
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), path.c_str()));
}

// A picture of the grids' image set (bitmap 74) drawn on white, pixel by
// pixel; empty when the grid has no such picture.
static std::vector<COLORREF> PictureOf(CDatReportCtrl& grid, int image) {
    std::vector<COLORREF> px;
    HICON icon = grid.GetIcon(image);
    if (!icon) return px;
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(16, 16, 1, 32, nullptr);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    mem.DrawIcon(0, 0, icon);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) px.push_back(mem.GetPixel(x, y));
    mem.SelectObject(old);
    return px;
}

// The row's delete button shows a picture of its own, a waste bin: not the
// pencil that the order reports' price change and the strategy tracker's
// edit show, nor the cancel cross. The cancel cross of the price ladder's
// cells has its picture too.
TEST_F(TradeGrid, TheDeleteButtonShowsItsOwnPicture) {
    sorvik::res::InstallResourceLoaders();
    Put(GridStockOrder("590", 1000));
    CViewTradeM* v = Open(CRect(0, 0, 980, 220));
    ASSERT_EQ(v->GetRowCount(), 1);
    auto* buttons = dynamic_cast<CDatRecItemButton*>(v->GetRow(0)->ItemOf(TRADEM_ROLE_DELETE));
    ASSERT_NE(buttons, nullptr);
    ASSERT_GE(buttons->GetActions()->GetSize(), 1);
    EXPECT_EQ(buttons->GetActions()->GetAt(0)->nActionID, DAT_ACTION_DELETE);
    const int image = buttons->GetActions()->GetAt(0)->nValue;
    EXPECT_EQ(image, DAT_IMAGE_DELETE);
    CDatReportCtrl& grid = v->GetGrid();
    const std::vector<COLORREF> blank(256, RGB(255, 255, 255));
    for (int shown : {image, 4, 5, 7, 14}) {
        std::vector<COLORREF> px = PictureOf(grid, shown);
        EXPECT_EQ(px.size(), 256u) << "no picture " << shown;
        EXPECT_NE(px, blank) << "picture " << shown << " is empty";
    }
    const std::vector<COLORREF> bin = PictureOf(grid, image);
    EXPECT_NE(bin, PictureOf(grid, 5)) << "the pencil";
    EXPECT_NE(bin, PictureOf(grid, 4)) << "the cancel cross";
    EXPECT_NE(bin, PictureOf(grid, 7)) << "the send arrow";
    const char* dir = std::getenv("SORVIK_PICS");
    std::string path = dir ? std::string(dir) + "/multi-order-delete.png" : (home_.path() / "multi-order-delete.png").string();
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), path.c_str()));
}

// The band over the grid runs from the trade colour 6 at its top to the
// trade colour 4 at its bottom, inside the given rectangle only.
TEST_F(TradeGrid, TheBandOverTheGridRunsFromTradeColourSixToFour) {
    CViewTradeM* v = Open();
    ASSERT_NE(v, nullptr);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap target;
    ASSERT_TRUE(target.CreateBitmap(40, 80, 1, 32, nullptr));
    CBitmap* old = mem.SelectObject(&target);
    mem.FillSolidRect(0, 0, 40, 80, RGB(1, 2, 3));
    v->DrawBackground(&mem, CRect(0, 8, 40, 72));
    EXPECT_EQ(mem.GetPixel(20, 8), GetColor(6));
    EXPECT_EQ(mem.GetPixel(20, 71), GetColor(4));
    EXPECT_EQ(mem.GetPixel(20, 4), RGB(1, 2, 3)) << "nothing above the band";
    EXPECT_EQ(mem.GetPixel(20, 75), RGB(1, 2, 3)) << "nothing below it";
    mem.SelectObject(old);
}

// ---- the grids of the other markets ----------------------------------------------------------

const char* kGridFutAccount = "F900077";
const char* kOverseasAccount = "H900077";

COrder FutOrder(const char* price, std::int64_t lots, char cond = VT_COND_ROD) {
    COrder o;
    o.DealType = VT_DEAL_FUTURE;
    o.TT = VT_TT_FUTURE;
    o.ID = "TX00";
    o.StockID = "TX00.TF";
    o.BS = VT_BS_BUY;
    o.Cond = cond;
    o.Vol = lots;
    EXPECT_TRUE(VTPrice::FromText(price, &o.Price));
    return o;
}

COrder OverseasOrder(const char* account, std::int64_t shares) {
    COrder o;
    o.DealType = VT_DEAL_OVERSEAS;
    o.Account = account;
    o.ID = "0005";
    o.StockID = "0005.HK";
    o.BS = VT_BS_BUY;
    o.Vol = shares;
    EXPECT_TRUE(VTPrice::FromText("60", &o.Price));
    return o;
}

COrder EmergingOrder(std::int64_t shares) {
    COrder o = GridStockOrder("590", shares);
    o.DealType = VT_DEAL_EMERGING;
    o.Account.Empty();
    return o;
}

std::vector<DWORD_PTR> GridChoices(CXTPReportRecordItem* item) {
    std::vector<DWORD_PTR> data;
    CXTPReportRecordItemEditOptions* options = item ? item->GetEditOptions(nullptr, FALSE) : nullptr;
    for (int i = 0; options && i < options->GetConstraints()->GetCount(); ++i)
        data.push_back(options->GetConstraints()->GetAt(i)->m_dwData);
    return data;
}

// The row of a grid whose order passes a test.
CTradeMRec* RowWhere(CViewTradeM* v, const std::function<bool(const COrder&)>& test) {
    for (int i = 0; i < v->GetRowCount(); ++i)
        if (v->GetRow(i)->GetOrder() && test(*v->GetRow(i)->GetOrder()))
            return v->GetRow(i);
    return nullptr;
}

// Each market's grid lays out its own columns, with the current price where
// its table puts it; the captions are the grid's texts in both editions.
TEST_F(TradeGrid, EachMarketsGridHasItsOwnColumns) {
    struct Case {
        const char* name;
        std::function<CViewTradeM*()> make;
        int count;
        int priceNow;
        std::vector<UINT> captions;
        int volPicker = -1;     // the pickers the grid starts with (-1: not checked)
        int pricePicker = -1;
    } const cases[] = {
        {"futures", [] { return new CViewTradeMFutOpt; }, 12, 6,
         {37500, 37508, 37502, 37504, 37515, 38124, 37519, 37512, 37520, 37513, 37514, 37518}, 2, 2},
        {"emerging", [] { return new CViewTradeMEmerge; }, 12, 7,
         {37500, 37508, 37502, 37517, 37503, 37504, 37505, 37519, 59107, 37520, 51138, 37518}, 9, 7},
        {"hong kong", [] { return new CViewTradeMHK; }, 10, 6,
         {37500, 37508, 37502, 37504, 37579, 37505, 37519, 37553, 37520, 37511}, 6, 6},
        {"overseas", [] { return new CViewBRVHKTradeM; }, 18, 8,
         {37500, 37508, 37528, 37502, 37503, 37504, 37510, 37505, 37519, 51194, 51139, 37511, 37522, 37523, 37524,
          37525, 37526, 37527}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CViewTradeM* v = OpenAs(c.make());
        ASSERT_NE(v, nullptr);
        CXTPReportColumns* columns = v->GetGrid().GetColumns();
        ASSERT_EQ(columns->GetCount(), c.count);
        EXPECT_EQ(v->Col(TRADEM_ROLE_PRICE_NOW), c.priceNow);
        for (auto [role, wanted] : {std::pair{TRADEM_ROLE_VOL, c.volPicker}, std::pair{TRADEM_ROLE_PRICE, c.pricePicker}}) {
            if (wanted < 0)
                continue;
            auto* col = dynamic_cast<CDatReportCol*>(columns->Find(v->Col(role)));
            ASSERT_NE(col, nullptr) << role;
            ASSERT_NE(col->GetPicker(), nullptr) << role;
            EXPECT_EQ(col->GetPicker()->GetType(), wanted) << role;
        }
        for (int i = 0; i < c.count; ++i) {
            const CString caption = columns->Find(i)->GetCaption();
            EXPECT_EQ(caption, GridText(c.captions[static_cast<size_t>(i)])) << i;
            EXPECT_FALSE(caption.IsEmpty()) << i;
        }
        for (const UINT id : c.captions) {
            sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
            const CString simplified = GridText(id);
            sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
            EXPECT_FALSE(simplified.IsEmpty()) << id;
        }
    }
}

// The text a control of a form template carries in the current edition's
// template ("" when the template has no such control).
std::string TemplateText(UINT templateId, int controlId) {
    const char* xml = nullptr;
    std::size_t size = 0;
    if (!sorvik_dialog_template(templateId, nullptr, &xml, &size))
        return std::string();
    const std::string text(xml, size);
    const std::string key = "id=\"" + std::to_string(controlId) + "\"";
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return std::string();
    const std::size_t end = text.find("/>", at);
    const std::size_t open = text.find("text=\"", at);
    if (open == std::string::npos || open > end)
        return std::string();
    const std::size_t close = text.find('"', open + 6);
    return text.substr(open + 6, close - open - 6);
}

// In the simplified edition every multi-order grid shows its form's texts
// (buttons, the keep-orders box, the account label) and its headers in that
// edition, not the traditional ones.
TEST_F(TradeGrid, EveryGridShowsTheSimplifiedTextsInTheSimplifiedEdition) {
    struct Case {
        const char* name;
        std::function<CViewTradeM*()> make;
        UINT templateId;
    } const cases[] = {
        {"stock", [] { return new CViewTradeM; }, 402},
        {"futures", [] { return new CViewTradeMFutOpt; }, 402},
        {"emerging", [] { return new CViewTradeMEmerge; }, 402},
        {"hong kong", [] { return new CViewTradeMHK; }, 402},
        {"sub-brokerage stock", [] { return new CViewBRVTradeM; }, 422},
        {"sub-brokerage futures", [] { return new CViewBRVTradeMFutOpt; }, 422},
        {"sub-brokerage overseas", [] { return new CViewBRVHKTradeM; }, 423},
    };
    const int controls[] = {IDC_TRADEM_KEEP, 750, 751, 752, 753, 754, 758, 759, 669};
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    std::vector<std::string> traditional;
    for (const int id : controls)
        traditional.push_back(TemplateText(402, id));
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    EXPECT_NE(TemplateText(402, IDC_TRADEM_KEEP), traditional[0]) << "the two editions word the box apart";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CViewTradeM* v = OpenAs(c.make());
        ASSERT_NE(v, nullptr);
        for (const int id : controls) {
            CWnd* w = v->GetDlgItem(id);
            const std::string want = TemplateText(c.templateId, id);
            if (!w || want.empty())
                continue;
            CString shown;
            w->GetWindowText(shown);
            EXPECT_EQ(std::string(shown.GetString()), want) << id;
        }
        CXTPReportColumns* columns = v->GetGrid().GetColumns();
        for (int i = 0; i < columns->GetCount(); ++i) {
            const CString caption = columns->GetAt(i)->GetCaption();
            for (const char* word : {"選", "價", "託", "帳", "號", "數", "別", "條", "時", "類", "設", "幣", "場", "買", "賣"})
                EXPECT_EQ(std::string(caption.GetString()).find(word), std::string::npos) << i << " " << caption.GetString();
        }
        v->DestroyWindow();
        host_.views.clear();
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// What each grid does with the tab's orders as it loads them: futures
// orders without an account take the futures account, overseas orders need
// an overseas account (one without an account is given it) and keep their
// stored tick, emerging-market orders are loaded as they are.
TEST_F(TradeGrid, EachMarketsGridLoadsTheTabsOrdersByItsOwnRules) {
    COrder fut = FutOrder("17000", 2);
    Put(fut);
    CViewTradeMFutOpt* f = OpenAs(new CViewTradeMFutOpt);
    ASSERT_EQ(f->GetRowCount(), 1);
    EXPECT_EQ(f->GetRow(0)->GetOrder()->Account, CString(kGridFutAccount));
    f->DestroyWindow();
    host_.views.clear();
    store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);

    Put(OverseasOrder("", 400), 0);
    Put(OverseasOrder("H123", 800), 1);
    CViewBRVHKTradeM* o = OpenAs(new CViewBRVHKTradeM);
    ASSERT_EQ(o->GetRowCount(), 2);
    EXPECT_EQ(o->GetRow(0)->GetOrder()->Account, CString(kOverseasAccount));
    EXPECT_EQ(o->GetRow(1)->GetOrder()->Account, CString("H123")) << "an account given stays";
    EXPECT_FALSE(o->GetRow(0)->CheckItem()->IsChecked()) << "the stored tick";
    EXPECT_TRUE(o->GetRow(1)->CheckItem()->IsChecked());
    EXPECT_TRUE(o->GetGrid().GetColumns()->Find(o->Col(TRADEM_ROLE_ACCOUNT))->IsVisible());
    o->DestroyWindow();
    host_.views.clear();
    while (!tab_->GetOrders().empty())
        store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);

    Put(EmergingOrder(1500));
    CViewTradeMEmerge* e = OpenAs(new CViewTradeMEmerge);
    ASSERT_EQ(e->GetRowCount(), 1);
    EXPECT_TRUE(e->GetRow(0)->GetOrder()->Account.IsEmpty()) << "no account is bound";
    EXPECT_EQ(Caption(e, 0, e->Col(TRADEM_ROLE_VOL)), "1500") << "shares as stored";
}

// The account column shows only when the service holds two or more accounts
// the grid's market takes: the service here has two stock accounts, one
// futures and one Hong Kong account.
TEST_F(TradeGrid, TheAccountColumnShowsOnlyWithTwoAccountsOfTheGridsMarket) {
    struct Case {
        const char* name;
        std::function<CViewTradeM*()> make;
        bool shown;
    } const cases[] = {
        {"stock", [] { return new CViewTradeM; }, true},
        {"futures", [] { return new CViewTradeMFutOpt; }, false},
        {"hong kong", [] { return new CViewTradeMHK; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CViewTradeM* v = OpenAs(c.make());
        ASSERT_NE(v, nullptr);
        ASSERT_GE(v->Col(TRADEM_ROLE_ACCOUNT), 0);
        CXTPReportColumn* account = v->GetGrid().GetColumns()->Find(v->Col(TRADEM_ROLE_ACCOUNT));
        EXPECT_EQ(account->IsVisible() != FALSE, c.shown);
        // The service's connection coming back counts the accounts again.
        account->SetVisible(!c.shown);
        v->EnableDeal(DealMgr()->GetActServiceTSID(), TRUE);
        EXPECT_EQ(account->IsVisible() != FALSE, c.shown);
        v->DestroyWindow();
        host_.views.clear();
    }
}

// Without the trading service's connection the grid shows no rows and its
// orders file cannot be read or written; the basket tab keeps the orders,
// and the file buttons work again once the service is back.
TEST_F(TradeGrid, ADisconnectedServiceEmptiesTheGridButNotTheTab) {
    Put(GridStockOrder("590", 1000));
    Put(GridStockOrder("588.5", 3000, VT_BS_SELL));
    CViewTradeM* v = Open();
    ASSERT_EQ(v->GetRowCount(), 2);
    const CString tsid = DealMgr()->GetActServiceTSID();
    v->EnableDeal(tsid, FALSE);
    EXPECT_EQ(v->GetRowCount(), 0);
    EXPECT_EQ(tab_->GetOrders().size(), 2u);
    for (const UINT id : {IDC_TRADEM_IMPORT, IDC_TRADEM_EXPORT})
        EXPECT_FALSE(v->GetDlgItem(id)->IsWindowEnabled()) << id;
    v->EnableDeal(tsid, TRUE);
    for (const UINT id : {IDC_TRADEM_IMPORT, IDC_TRADEM_EXPORT})
        EXPECT_TRUE(v->GetDlgItem(id)->IsWindowEnabled()) << id;
}

// Volumes are kept as typed in these grids (contracts or shares, no lots): a
// fraction is refused with the cell back at the order's volume, a volume
// beyond what one order carries likewise, each in a message box over every
// window that the grid owns; every accepted edit reaches the tab.
TEST_F(TradeGrid, TheOtherMarketsKeepTheVolumeAsTyped) {
    struct Case {
        const char* name;
        std::function<CViewTradeM*()> make;
        COrder order;
        double typed;
        std::int64_t kept;
        bool refused;
    } const cases[] = {
        {"emerging 1500", [] { return new CViewTradeMEmerge; }, EmergingOrder(1000), 1500, 1500, false},
        {"emerging 12.5", [] { return new CViewTradeMEmerge; }, EmergingOrder(1000), 12.5, 1000, true},
        {"futures 3", [] { return new CViewTradeMFutOpt; }, FutOrder("17000", 1), 3, 3, false},
        {"futures 1.5", [] { return new CViewTradeMFutOpt; }, FutOrder("17000", 1), 1.5, 1, true},
        {"overseas 2400", [] { return new CViewBRVHKTradeM; }, OverseasOrder(kOverseasAccount, 400), 2400, 2400, false},
        {"overseas 12.5", [] { return new CViewBRVHKTradeM; }, OverseasOrder(kOverseasAccount, 400), 12.5, 400, true},
        {"overseas -5", [] { return new CViewBRVHKTradeM; }, OverseasOrder(kOverseasAccount, 400), -5, 400, true},
        {"futures beyond one order", [] { return new CViewTradeMFutOpt; }, FutOrder("17000", 1), 150, 1, true},
        {"sub-brokerage futures 4", [] { return new CViewBRVTradeMFutOpt; }, FutOrder("17000", 1), 4, 4, false},
        {"sub-brokerage futures 2.5", [] { return new CViewBRVTradeMFutOpt; }, FutOrder("17000", 1), 2.5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.order);
        CViewTradeM* v = OpenAs(c.make());
        ASSERT_EQ(v->GetRowCount(), 1);
        boxTexts_.clear();
        boxTopMost_.clear();
        boxOwners_.clear();
        TypeVolume(v, 0, c.typed);
        EXPECT_EQ(v->GetRow(0)->GetOrder()->Vol, c.kept);
        EXPECT_EQ(Stored(0).Vol, c.kept);
        EXPECT_EQ(boxTexts_.size(), c.refused ? 1u : 0u);
        // The refusal stands over every window, owned by the grid.
        if (c.refused && boxOwners_.size() == 1) {
            EXPECT_TRUE(boxTopMost_[0]);
            EXPECT_EQ(boxOwners_[0], v->GetSafeHwnd());
        }
        EXPECT_EQ(v->GetRow(0)->VolItem()->GetValue(), static_cast<double>(c.kept));
        v->DestroyWindow();
        host_.views.clear();
        store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
    }
}

// A futures row at the market price is never ROD: the market-price command
// turns every row to the market price (ROD becoming IOC, FOK staying), a
// typed price turns it back to a limit price and IOC to ROD.
TEST_F(TradeGrid, AFuturesRowAtTheMarketPriceIsNeverROD) {
    Put(FutOrder("17000", 1, VT_COND_ROD));
    Put(FutOrder("17010", 1, VT_COND_FOK));
    CViewTradeMFutOpt* v = OpenAs(new CViewTradeMFutOpt);
    ASSERT_EQ(v->GetRowCount(), 2);
    v->SetMarketPriceAll();
    for (int i = 0; i < 2; ++i) {
        const COrder* o = v->GetRow(i)->GetOrder();
        EXPECT_EQ(o->PT, VT_PT_MARKET) << i;
        EXPECT_TRUE(o->Price.IsZero()) << i;
        EXPECT_EQ(Stored(static_cast<size_t>(i)).PT, VT_PT_MARKET) << i;
    }
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Cond, VT_COND_IOC);
    EXPECT_EQ(v->GetRow(1)->GetOrder()->Cond, VT_COND_FOK);
    EXPECT_EQ(Stored(0).Cond, VT_COND_IOC);
    EXPECT_EQ(v->GetRow(0)->CondItem()->GetChoiceCount(), 2) << "IOC and FOK only";
    TypePrice(v, 0, 17020);
    const COrder* o = v->GetRow(0)->GetOrder();
    EXPECT_EQ(o->PT, VT_PT_LIMIT);
    EXPECT_EQ(o->Price.ToDouble(), 17020);
    EXPECT_EQ(o->Cond, VT_COND_ROD);
    EXPECT_EQ(Stored(0).Cond, VT_COND_ROD);
    EXPECT_EQ(v->GetRow(0)->CondItem()->GetChoiceCount(), 3);
    EXPECT_EQ(Caption(v, 0, v->Col(TRADEM_ROLE_CATEGORY)), GridText(59595).GetString());
}

// The simulated broker's futures-and-options trade-bar setting turns a
// limit-price IOC into ROD and leaves FOK; the rule's table over settings.
TEST_F(TradeGrid, TheConditionRuleFollowsTheBrokersTradeBarSetting) {
    TradeBarSetting setting;
    ASSERT_TRUE(DealMgr()->GetTradeBarSetting(DealMgr()->GetActServiceTSID(), 6, setting));
    EXPECT_EQ(setting.value[3], 0);
    EXPECT_EQ(setting.value[4], 1);
    TradeBarSetting other;
    EXPECT_FALSE(DealMgr()->GetTradeBarSetting(DealMgr()->GetActServiceTSID(), 1, other)) << "no stock entry";
    EXPECT_EQ(other.value[0], 99) << "left as preset";
    struct Case {
        int pt;
        char cond;
        BOOL found;
        int fok, ioc;
        char want;
    } const cases[] = {
        {VT_PT_LIMIT, VT_COND_IOC, TRUE, 0, 1, VT_COND_ROD},  {VT_PT_LIMIT, VT_COND_IOC, TRUE, 1, 0, VT_COND_IOC},
        {VT_PT_LIMIT, VT_COND_FOK, TRUE, 1, 0, VT_COND_ROD},  {VT_PT_LIMIT, VT_COND_FOK, TRUE, 0, 1, VT_COND_FOK},
        {VT_PT_LIMIT, VT_COND_IOC, FALSE, 1, 1, VT_COND_IOC}, {VT_PT_MARKET, VT_COND_ROD, FALSE, 0, 0, VT_COND_IOC},
        {VT_PT_MARKET, VT_COND_ROD, TRUE, 1, 1, VT_COND_IOC}, {VT_PT_MARKET, VT_COND_FOK, TRUE, 1, 1, VT_COND_FOK},
    };
    for (const Case& c : cases) {
        COrder o;
        o.PT = c.pt;
        o.Cond = c.cond;
        TradeBarSetting s;
        s.value[3] = c.fok;
        s.value[4] = c.ioc;
        EXPECT_EQ(TradeMFutOptRules::NormalizeCondition(o, c.found, s), c.want)
            << c.pt << c.cond << c.found << c.fok << c.ioc;
    }
    Put(FutOrder("17000", 1, VT_COND_FOK));
    CViewTradeMFutOpt* v = OpenAs(new CViewTradeMFutOpt);
    ASSERT_EQ(v->GetRowCount(), 1);
    TypePrice(v, 0, 17020);
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Cond, VT_COND_FOK) << "the broker leaves FOK";
}

// The overseas grid never shows the order type; view data 2 hides the price;
// its market-price button stays.
TEST_F(TradeGrid, TheOverseasGridHidesTheOrderTypeAndKeepsTheMarketButton) {
    CViewBRVHKTradeM* v = OpenAs(new CViewBRVHKTradeM);
    CXTPReportColumns* columns = v->GetGrid().GetColumns();
    EXPECT_FALSE(columns->Find(4)->IsVisible());
    EXPECT_TRUE(columns->Find(10)->IsVisible());
    v->SetViewData(2);
    EXPECT_FALSE(columns->Find(10)->IsVisible());
    EXPECT_FALSE(columns->Find(4)->IsVisible());
    CWnd* market = v->GetDlgItem(IDC_TRADEM_MARKET_ALL);
    ASSERT_NE(market, nullptr);
    EXPECT_TRUE(market->IsWindowVisible());
    EXPECT_TRUE(market->IsWindowEnabled());
    auto* type = dynamic_cast<CDatRepColOT*>(columns->Find(4));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetEditOptions()->GetConstraints()->GetCount(), 0) << "no order type is offered";
    CViewTradeMEmerge* e = OpenAs(new CViewTradeMEmerge);
    CWnd* none = e->GetDlgItem(IDC_TRADEM_MARKET_ALL);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->IsWindowVisible()) << "emerging orders take no market price";
}

// View data 2 hides the stock grid's price column and market-price button;
// the futures and options, emerging and Hong Kong grids keep only the trade
// view's own handling of it, so their price column stays (and the futures
// grid keeps its market-price button).
TEST_F(TradeGrid, ViewDataTwoHidesThePriceOfTheStockGridOnly) {
    struct Case {
        const char* name;
        std::function<CViewTradeM*()> make;
        bool priceShown;
        bool marketShown;
    } const cases[] = {
        {"stock", [] { return new CViewTradeM; }, false, false},
        {"futures", [] { return new CViewTradeMFutOpt; }, true, true},
        {"emerging", [] { return new CViewTradeMEmerge; }, true, false},
        {"hong kong", [] { return new CViewTradeMHK; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CViewTradeM* v = OpenAs(c.make());
        ASSERT_NE(v, nullptr);
        v->SetViewData(2);
        CXTPReportColumn* price = v->GetGrid().GetColumns()->Find(v->Col(TRADEM_ROLE_PRICE));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->IsVisible() != FALSE, c.priceShown);
        CWnd* market = v->GetDlgItem(IDC_TRADEM_MARKET_ALL);
        ASSERT_NE(market, nullptr);
        EXPECT_EQ(market->IsWindowVisible() != FALSE, c.marketShown);
    }
}

// The overseas grid's market-price button: every row but the after-hours
// one goes to the market price with its price cell cleared, and every row,
// changed or not, goes back into the tab.
TEST_F(TradeGrid, TheOverseasMarketPriceButtonClearsThePricesAndWritesEveryRowBack) {
    COrder sell = OverseasOrder(kOverseasAccount, 800), after = OverseasOrder(kOverseasAccount, 200);
    sell.BS = VT_BS_SELL;
    after.TT = 2;
    Put(OverseasOrder(kOverseasAccount, 400));
    Put(sell);
    Put(after);
    CViewBRVHKTradeM* v = OpenAs(new CViewBRVHKTradeM);
    ASSERT_EQ(v->GetRowCount(), 3);
    v->GetRow(2)->GetOrder()->Vol = 300;  // not yet in the tab
    win32ui::ClickDlgItem(v->GetSafeHwnd(), IDC_TRADEM_MARKET_ALL);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const COrder* o = v->GetRow(i)->GetOrder();
        EXPECT_EQ(o->PT, VT_PT_MARKET);
        EXPECT_TRUE(o->Price.IsZero());
        EXPECT_EQ(v->GetRow(i)->PlainPriceItem()->GetValue(), 0);
        EXPECT_EQ(Stored(static_cast<size_t>(i)).PT, VT_PT_MARKET);
    }
    EXPECT_EQ(v->GetRow(2)->GetOrder()->PT, VT_PT_LIMIT) << "the after-hours row keeps its price";
    EXPECT_EQ(v->GetRow(2)->GetOrder()->Price.ToDouble(), 60);
    EXPECT_EQ(Stored(2).Vol, 300) << "written back all the same";
    // A click that changes a cell's value writes the row back, whatever the cell.
    v->GetRow(0)->GetOrder()->Vol = 900;
    Notify(v, 0, v->Col(TRADEM_ROLE_GTC_CHECK), XTP_NM_REPORT_CHECKED);
    EXPECT_EQ(Stored(0).Vol, 900);
    // So does a committed edit of a cell the grid keeps no rule for.
    v->GetRow(1)->GetOrder()->Vol = 700;
    Notify(v, 1, v->Col(TRADEM_ROLE_GTC_DATE), XTP_NM_REPORT_VALUECHANGED);
    EXPECT_EQ(Stored(1).Vol, 700);
}

// 全部市價 on the stock grid: every row but the after-hours ones goes to the
// market price (its price cell says so), and every row is written back into
// the tab, so a second grid on the tab shows the same.
TEST_F(TradeGrid, TheMarketPriceButtonTakesEveryStockRowButTheAfterHoursOnesToTheMarket) {
    COrder after = GridStockOrder("590", 2000);
    after.TT = 2;
    after.Price = VTPrice();
    Put(GridStockOrder("590", 1000));
    Put(GridStockOrder("588.5", 3000, VT_BS_SELL));
    Put(after);
    CViewTradeM* v = Open();
    CViewTradeM* other = Open();
    ASSERT_EQ(v->GetRowCount(), 3);
    v->GetRow(2)->GetOrder()->Vol = 4000;  // not yet in the tab
    win32ui::ClickDlgItem(v->GetSafeHwnd(), IDC_TRADEM_MARKET_ALL);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const COrder* o = v->GetRow(i)->GetOrder();
        EXPECT_EQ(o->PT, VT_PT_MARKET);
        EXPECT_TRUE(o->Price.IsZero());
        EXPECT_EQ(v->GetRow(i)->PriceItem()->GetValue(), 0);
        EXPECT_EQ(Caption(v, i, TRADEM_COL_PRICE), GridText(41502).GetString()) << "the cell says 市價";
        EXPECT_EQ(Caption(other, i, TRADEM_COL_PRICE), GridText(41502).GetString());
        EXPECT_EQ(Stored(static_cast<size_t>(i)).PT, VT_PT_MARKET);
        EXPECT_EQ(other->GetRow(i)->GetOrder()->PT, VT_PT_MARKET);
    }
    EXPECT_EQ(v->GetRow(2)->GetOrder()->PT, VT_PT_LIMIT) << "the after-hours row needs no price";
    EXPECT_EQ(Stored(2).Vol, 4000) << "written back all the same";
    EXPECT_EQ(other->GetRow(2)->GetOrder()->Vol, 4000);
}

// The Hong Kong grid shows a tab's orders as they are: one without an
// account is given none (no Taiwan stock account either).
TEST_F(TradeGrid, TheHongKongGridLoadsATabsOrdersWithoutBindingAccounts) {
    Put(OverseasOrder(kOverseasAccount, 400));
    Put(OverseasOrder("", 800));
    CViewTradeMHK* v = OpenAs(new CViewTradeMHK);
    ASSERT_EQ(v->GetRowCount(), 2);
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Account, kOverseasAccount);
    EXPECT_TRUE(v->GetRow(1)->GetOrder()->Account.IsEmpty());
    EXPECT_TRUE(v->GetRow(1)->CheckItem()->IsChecked());
    EXPECT_EQ(v->GetRow(1)->GetOrder()->Vol, 800);
}

// A grid reads the active service's configuration as it shows the service's
// orders; an overseas order read back from a file takes its market from that
// configuration, also before any report window was given it.
TEST_F(TradeGrid, AGridReadsTheServicesConfigurationAndAnImportedOverseasOrderItsMarket) {
    CWinApp app("TradeGridConfigTest");
    CFrameMgr mgr;
    app.m_pMainWnd = &mgr;
    IActReportConfig* reports = QVGetReportConfigUtil();
    QVSetReportConfigUtil(nullptr);
    ASSERT_EQ(mgr.GetTradeSvcConfigCache()->GetCount(), 0);
    Put(OverseasOrder(kOverseasAccount, 400));
    CViewTradeMHK* v = OpenAs(new CViewTradeMHK);
    ASSERT_EQ(v->GetRowCount(), 1);
    EXPECT_EQ(mgr.GetTradeSvcConfigCache()->GetCount(), 1) << "read as the row was shown";
    CTradeSvcConfig* config = GetTradeSvcConfig(DealMgr()->GetActServiceTSID());
    ASSERT_NE(config, nullptr);
    COrder want = v->GetRow(0)->GetOrder()[0];
    ASSERT_TRUE(config->ResolveMarketInfo(&want, TRUE));
    ASSERT_FALSE(want.MarketName.IsEmpty());
    const std::string path = std::string(std::getenv("HOME")) + "/overseas-orders.xml";
    ASSERT_TRUE(v->ExportOrdersFile(path.c_str()));
    UINT message = 1;
    EXPECT_TRUE(v->ImportOrdersFile(path.c_str(), &message));
    EXPECT_EQ(message, 0u);
    ASSERT_EQ(v->GetRowCount(), 1);
    const COrder* read = v->GetRow(0)->GetOrder();
    EXPECT_EQ(read->MarketName, want.MarketName);
    EXPECT_EQ(read->MarketNo, want.MarketNo);
    EXPECT_EQ(read->TT, want.TT);
    v->DestroyWindow();
    host_.views.clear();
    QVSetReportConfigUtil(reports);
    app.m_pMainWnd = nullptr;
}

// The Hong Kong grid: order type 10 carries no price (the price cell off and
// 0), 12 takes the current price; orders handed over are each checked and
// those refused left out; its market-price button is gone.
TEST_F(TradeGrid, TheHongKongGridsOrderTypeAndHandedOrders) {
    CViewTradeMHK* v = OpenAs(new CViewTradeMHK);
    COrder good = OverseasOrder(kOverseasAccount, 400), unknown = OverseasOrder(kOverseasAccount, 400),
           other = OverseasOrder(kOverseasAccount, 800);
    unknown.ID = "NOPE";
    unknown.StockID = "NOPE.XX";
    COrderArray three;
    three.Add(&good);
    three.Add(&unknown);
    three.Add(&other);
    boxAnswer_ = IDNO;   // the failed check is not kept
    v->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), reinterpret_cast<LPARAM>(&three));
    boxAnswer_ = IDYES;
    ASSERT_EQ(v->GetRowCount(), 2);
    EXPECT_EQ(tab_->GetOrders().size(), 2u);
    EXPECT_EQ(v->GetRow(1)->GetOrder()->Vol, 800);
    struct Case {
        int type;
        bool priceOn;
        bool zero;
    } const cases[] = {{CViewTradeMHK::kTypeNoLimit, false, true}, {CViewTradeMHK::kTypeLimit, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CTradeMRec* row = v->GetRow(0);
        ASSERT_TRUE(row->CreditItem()->SetSelItemData(static_cast<DWORD_PTR>(c.type)));
        Notify(v, 0, v->Col(TRADEM_ROLE_CREDIT), XTP_NM_REPORT_VALUECHANGED);
        EXPECT_EQ(row->GetOrder()->OT, c.type);
        EXPECT_EQ(row->PriceItem()->IsEditable() != FALSE, c.priceOn);
        EXPECT_EQ(row->GetOrder()->Price.IsZero(), c.zero);
        EXPECT_EQ(row->GetOrder()->Price, row->GetOrder()->PriceNow.IsZero() || c.zero ? VTPrice() : row->GetOrder()->PriceNow);
    }
    CWnd* market = v->GetDlgItem(IDC_TRADEM_MARKET_ALL);
    ASSERT_NE(market, nullptr);
    EXPECT_FALSE(market->IsWindowVisible());
    CRect check, send;
    v->GetDlgItem(IDC_TRADEM_CLEAR_ALL)->GetWindowRect(&check);
    v->GetDlgItem(IDC_TRADEM_SEND)->GetWindowRect(&send);
    EXPECT_LT(send.left - check.right, 20) << "the send button closes the gap";
    const char* dir = std::getenv("SORVIK_PICS");
    std::string path = dir ? std::string(dir) + "/multi-order-grid-hk.png" : (home_.path() / "multi-order-grid-hk.png").string();
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), path.c_str()));
}

// A click on the Hong Kong grid's order-type cell keeps its two order types:
// the stock grid's credit types are not offered there.
TEST_F(TradeGrid, ClickingTheHongKongOrderTypeKeepsItsTwoTypes) {
    Put(OverseasOrder(kOverseasAccount, 400));
    CViewTradeMHK* v = OpenAs(new CViewTradeMHK);
    ASSERT_EQ(v->GetRowCount(), 1);
    const int col = v->Col(TRADEM_ROLE_CREDIT);
    auto* column = v->GetGrid().GetColumns()->Find(col);
    ASSERT_NE(column, nullptr);
    auto choices = [column] {
        std::vector<DWORD_PTR> data;
        CXTPReportRecordItemEditOptions* options = column->GetEditOptions();
        for (int i = 0; options && i < options->GetConstraints()->GetCount(); ++i)
            data.push_back(options->GetConstraints()->GetAt(i)->m_dwData);
        return data;
    };
    const std::vector<DWORD_PTR> types{static_cast<DWORD_PTR>(CViewTradeMHK::kTypeLimit),
                                       static_cast<DWORD_PTR>(CViewTradeMHK::kTypeNoLimit)};
    ASSERT_EQ(choices(), types);
    Notify(v, 0, col, NM_CLICK);
    EXPECT_EQ(choices(), types);
    ASSERT_TRUE(v->GetRow(0)->CreditItem()->SetSelItemData(static_cast<DWORD_PTR>(CViewTradeMHK::kTypeNoLimit)));
    Notify(v, 0, col, XTP_NM_REPORT_VALUECHANGED);
    EXPECT_EQ(v->GetRow(0)->GetOrder()->OT, CViewTradeMHK::kTypeNoLimit);
}

// The overseas row's good-till button opens the good-till setting of its
// order; what the customer confirms fills the row's good-till cells and the
// tab's order, a cancel changes nothing.
TEST_F(TradeGrid, TheOverseasGoodTillButtonSetsTheRowsGoodTillCells) {
    Put(OverseasOrder(kOverseasAccount, 400));
    CViewBRVHKTradeM* v = OpenAs(new CViewBRVHKTradeM);
    ASSERT_EQ(v->GetRowCount(), 1);
    const CTime later = CTime::GetCurrentTime() + CTimeSpan(20, 0, 0, 0);
    const long until = later.GetYear() * 10000L + later.GetMonth() * 100L + later.GetDay();
    CString untilText;
    untilText.Format("%ld/%ld/%ld", until / 10000, until / 100 % 100, until % 100);
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        int shown = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            ++shown;
            if (!confirm) {
                win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
                return;
            }
            HWND rule = ::GetDlgItem(ev.hDlg, IDC_VTGTC_RULE);
            for (int i = 0; i < static_cast<int>(::SendMessage(rule, CB_GETCOUNT, 0, 0)); ++i)
                if (static_cast<int>(::SendMessage(rule, CB_GETITEMDATA, i, 0)) == VT_GTC_RULE_DATE)
                    ::SendMessage(rule, CB_SETCURSEL, i, 0);
            ::SendMessage(ev.hDlg, WM_COMMAND, MAKEWPARAM(IDC_VTGTC_RULE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(rule));
            ::SetDlgItemText(ev.hDlg, IDC_VTGTC_DATE, untilText);
            ::SetDlgItemText(ev.hDlg, IDC_VTGTC_QTY, "600");
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        });
        ClickCell(v, 0, v->Col(TRADEM_ROLE_GTC_BUTTON));
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(shown, 1);
        const COrder* o = v->GetRow(0)->GetOrder();
        EXPECT_EQ(o->TT == VT_TT_GTC, confirm);
        EXPECT_EQ(Stored(0).TT == VT_TT_GTC, confirm);
        EXPECT_EQ(Stored(0).Vol, confirm ? 600 : 400);
        EXPECT_EQ(Caption(v, 0, v->Col(TRADEM_ROLE_GTC_DATE)), confirm ? std::string(untilText.GetString()) : "");
        EXPECT_EQ(Caption(v, 0, v->Col(TRADEM_ROLE_VOL)), confirm ? "600" : "400");
    }
    // The good-till columns fit the texts the setting gave them.
    CXTPReportColumn* date = v->GetGrid().GetColumns()->Find(v->Col(TRADEM_ROLE_GTC_DATE));
    CClientDC dc(&v->GetGrid());
    CFont* old = dc.SelectObject(v->GetGrid().GetPaintManager()->GetTextFont());
    EXPECT_GE(date->GetWidth(), dc.GetTextExtent(untilText).cx);
    dc.SelectObject(old);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/brv-overseas-grid-gtc.png").c_str()));
    }
}

// The good-till cells of an overseas row: a good-till order's price type
// and condition, rule, trigger price, time, box and date, "--" for what it
// does not have; any other order six empty cells. The setting button is a
// text button on every row.
TEST_F(TradeGrid, TheOverseasGoodTillCellsShowTheOrdersValues) {
    struct Case {
        long time, date;
        const char* price;
        std::string timeText, dateText, priceText;
    } const cases[] = {
        {VT_GTC_NO_TIME, VT_GTC_NO_DATE, "0", "--", "--", "--"},
        {93005, 20240105, "61.5", "09:30:05", "2024/1/5", "61.500"},  // the symbol's decimals
        {0, 0, "0", "00:00:00", "--", "--"},
    };
    for (const Case& c : cases) {
        COrder o = OverseasOrder(kOverseasAccount, 400);
        o.TT = VT_TT_GTC;
        o.Cond = VT_COND_IOC;
        o.GTCRule = VT_GTC_RULE_DATE;
        o.GTCParam1 = c.time;
        o.GTCParam2 = c.date;
        EXPECT_TRUE(VTPrice::FromText(c.price, &o.GTCPrice));
        Put(o);
    }
    Put(OverseasOrder(kOverseasAccount, 800));
    CViewBRVHKTradeM* v = OpenAs(new CViewBRVHKTradeM);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 4);
    CString type;
    CTradeFormatUtil::FormatGTCType(VT_PT_LIMIT, VT_COND_IOC, type);
    for (size_t i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        CTradeMRec* row = RowWhere(v, [&](const COrder& o) { return o.TT == VT_TT_GTC && o.GTCParam1 == c.time; });
        ASSERT_NE(row, nullptr) << i;
        const int r = row->GetIndex();
        EXPECT_EQ(Caption(v, r, v->Col(TRADEM_ROLE_GTC_TYPE)), type.GetString());
        EXPECT_EQ(Caption(v, r, v->Col(TRADEM_ROLE_GTC_RULE)), CTradeFormatUtil::FormatGTCRule(VT_GTC_RULE_DATE).GetString());
        EXPECT_EQ(Caption(v, r, v->Col(TRADEM_ROLE_GTC_PRICE)), c.priceText) << i;
        EXPECT_EQ(Caption(v, r, v->Col(TRADEM_ROLE_GTC_TIME)), c.timeText) << i;
        EXPECT_EQ(Caption(v, r, v->Col(TRADEM_ROLE_GTC_DATE)), c.dateText) << i;
        EXPECT_TRUE(row->ItemOf(TRADEM_ROLE_GTC_CHECK)->GetHasCheckbox());
        EXPECT_TRUE(row->ItemOf(TRADEM_ROLE_GTC_CHECK)->IsChecked());
    }
    CTradeMRec* plain = RowWhere(v, [](const COrder& o) { return o.TT != VT_TT_GTC; });
    ASSERT_NE(plain, nullptr);
    for (int role : {TRADEM_ROLE_GTC_TYPE, TRADEM_ROLE_GTC_RULE, TRADEM_ROLE_GTC_PRICE, TRADEM_ROLE_GTC_TIME,
                     TRADEM_ROLE_GTC_CHECK, TRADEM_ROLE_GTC_DATE})
        EXPECT_EQ(plain->GetItemString(nullptr, nullptr, v->Col(role)), "") << role;
    EXPECT_FALSE(plain->ItemOf(TRADEM_ROLE_GTC_CHECK)->GetHasCheckbox()) << "no box";
    auto* button = dynamic_cast<CDatRecItemButtonText*>(plain->ItemOf(TRADEM_ROLE_GTC_BUTTON));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->GetActions()->GetSize(), 1);
    EXPECT_EQ(button->GetActions()->GetAt(0)->nActionID, TRADEM_ACTION_GTC);
    EXPECT_EQ(button->GetActions()->GetAt(0)->strText, GridText(51296));
    EXPECT_EQ(button->GetActions()->GetAt(0)->nValue, 1);
}

// ---- the change of contract of a futures and options row

COrder ContractOrder(int deal, const CSymbolInfoFutOpt& leg1, const CSymbolInfoFutOpt* leg2 = nullptr) {
    COrder o;
    o.DealType = deal;
    o.TT = deal == VT_DEAL_FUTURE ? VT_TT_FUTURE
           : deal == VT_DEAL_OPTION ? VT_TT_OPTION
           : deal == VT_DEAL_OPTION_COMBO ? VT_TT_OPTION_COMBO : VT_TT_FUTURE_COMBO;
    CString code;
    o.StockID = leg1.id;
    EXPECT_TRUE(COrderUtil::ConvertSymbol(leg1.id, deal, o.ID, code));
    if (leg2) {
        o.Leg2StockID = leg2->id;
        EXPECT_TRUE(COrderUtil::ConvertSymbol(leg2->id, deal, o.Leg2ID, code));
        o.Leg1BS = VT_BS_SELL;
        o.Leg2BS = VT_BS_BUY;
    }
    o.BS = VT_BS_BUY;
    o.Cond = VT_COND_ROD;
    o.Vol = 2;
    EXPECT_TRUE(VTPrice::FromText("55", &o.Price));
    return o;
}

CString CodeOf(const CString& id) { return id.Left(id.ReverseFind('.')); }

// What the customer does in the contract picker: types a search text into a
// leg's edit and picks a contract of the list, the legs' sides (1 buy, 0
// sell) and the combination's side, then OK (or Cancel).
struct Pick {
    const char* text[2];
    CString id[2];
    int flag[2];
    int side;   // 0 buy, 1 sell
    bool ok;
};

void AnswerPicker(HWND dlg, int deal, const Pick& p) {
    if (!p.ok) {
        win32ui::ClickDlgItem(dlg, IDCANCEL);
        return;
    }
    const int edits[2] = {IDC_VTSYM_EDIT1, IDC_VTSYM_EDIT2}, lists[2] = {IDC_VTSYM_LIST1, IDC_VTSYM_LIST2};
    const int sides[2] = {IDC_VTSYM_SIDE1, IDC_VTSYM_SIDE2};
    const int legs = deal == VT_DEAL_FUTURE || deal == VT_DEAL_OPTION ? 1 : 2;
    for (int leg = 0; leg < legs; ++leg) {
        ::SetDlgItemText(dlg, edits[leg], p.text[leg]);
        const std::vector<CSymbolInfoFutOpt> listed = FindTradeContracts(deal, p.text[leg]);
        const auto at = std::find_if(listed.begin(), listed.end(), [&](const CSymbolInfoFutOpt& c) { return c.id == p.id[leg]; });
        ASSERT_NE(at, listed.end()) << p.id[leg].GetString();
        HWND list = ::GetDlgItem(dlg, lists[leg]);
        ASSERT_EQ(static_cast<size_t>(::SendMessage(list, LB_GETCOUNT, 0, 0)), listed.size());
        ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at - listed.begin()), 0);
        if (legs == 2)
            ::SendMessage(::GetDlgItem(dlg, sides[leg]), CB_SETCURSEL, p.flag[leg] ? 0 : 1, 0);
    }
    if (deal == VT_DEAL_OPTION_COMBO)
        ::SendMessage(::GetDlgItem(dlg, IDC_VTSYM_SIDE), CB_SETCURSEL, static_cast<WPARAM>(p.side), 0);
    win32ui::ClickDlgItem(dlg, IDOK);
}

// The contract button of a row, pressed as the customer presses it.
void PressContractButton(CViewTradeM* v, int row) {
    CDatReportCtrl& grid = v->GetGrid();
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CXTPReportRow* r = grid.GetRows()->GetAt(row);
    ASSERT_NE(r, nullptr);
    const CRect cell = r->GetItemRect(r->GetRecord()->GetItem(v->Col(TRADEM_ROLE_CONTRACT)));
    const CPoint pt = CDatRecItemSymbolSearch::ButtonRect(cell).CenterPoint();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    win32ui::PumpPendingMessages();
}

// The row's contract button: the picked contracts replace the row's (the
// quote pool holds the new ones and lets the old ones go), the price is 0,
// the current price is the new contract's and the tab has the change. A
// spread whose new legs form no spread, and Cancel, change nothing.
TEST_F(TradeGrid, TheContractButtonChangesTheRowsContract) {
    const std::vector<CSymbolInfoFutOpt> fut = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "TXF");
    const std::vector<CSymbolInfoFutOpt> mini = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "MXF");
    const std::vector<CSymbolInfoFutOpt> opt = FindTradeContracts(VT_DEAL_OPTION, "TXO");
    ASSERT_GE(fut.size(), 3u);
    ASSERT_GE(mini.size(), 1u);
    ASSERT_GE(opt.size(), 4u);
    struct Case {
        const char* name;
        COrder order;
        Pick pick;
        bool changes;
        const char* side;       // the order's sides after: BS, Leg1BS, Leg2BS
        CString contract;       // the contract cell after
    } const cases[] = {
        {"futures", ContractOrder(VT_DEAL_FUTURE, fut[0]), {{"TXF", ""}, {fut[1].id, ""}, {1, 1}, 0, true}, true, "BNN",
         CodeOf(fut[1].id)},
        {"option combination", ContractOrder(VT_DEAL_OPTION_COMBO, opt[0], &opt[1]),
         {{"TXO", "TXO"}, {opt[2].id, opt[3].id}, {1, 1}, 1, true}, true, "SBB",
         CodeOf(opt[2].id) + "/" + CodeOf(opt[3].id)},
        {"spread, one leg kept", ContractOrder(VT_DEAL_FUTURE_COMBO, fut[0], &fut[1]),
         {{"TXF", "TXF"}, {fut[1].id, fut[2].id}, {1, 0}, 0, true}, true, "SBS",
         CodeOf(fut[1].id) + "/" + CodeOf(fut[2].id).Mid(3)},
        {"no spread of two products", ContractOrder(VT_DEAL_FUTURE_COMBO, fut[0], &fut[1]),
         {{"TXF", "MXF"}, {fut[0].id, mini[0].id}, {1, 0}, 0, true}, false, "BSB", ""},
        {"cancel", ContractOrder(VT_DEAL_FUTURE, fut[0]), {{"TXF", ""}, {fut[1].id, ""}, {1, 1}, 0, false}, false, "BNN",
         ""},
    };
    CStockMgr2* pool = StockMgr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CString> before = TradeMPoolSymbols(c.order);
        for (const CString& id : before)
            ASSERT_EQ(pool->GetPoolStockKey(id), nullptr) << "held before the row: " << id.GetString();
        Put(c.order);
        CViewTradeMFutOpt* v = OpenAs(new CViewTradeMFutOpt);
        ASSERT_EQ(v->GetRowCount(), 1);
        const std::string contractBefore = Caption(v, 0, v->Col(TRADEM_ROLE_CONTRACT));
        int shown = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            ++shown;
            AnswerPicker(ev.hDlg, c.order.DealType, c.pick);
        });
        PressContractButton(v, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(shown, 1) << "the button opens the picker";
        const COrder* o = v->GetRow(0)->GetOrder();
        const std::string sides{o->BS, o->Leg1BS, o->Leg2BS};
        EXPECT_EQ(sides, c.side);
        if (!c.changes) {
            EXPECT_EQ(o->StockID, c.order.StockID);
            EXPECT_EQ(o->Leg2StockID, c.order.Leg2StockID);
            EXPECT_EQ(o->Price, c.order.Price);
            EXPECT_EQ(Caption(v, 0, v->Col(TRADEM_ROLE_CONTRACT)), contractBefore);
            for (const CString& id : before)
                EXPECT_NE(pool->GetPoolStockKey(id), nullptr) << id.GetString();
        } else {
            EXPECT_EQ(o->StockID, c.pick.id[0]);
            EXPECT_EQ(o->ID, CodeOf(c.pick.id[0]));
            if (o->IsTwoLeg()) {
                EXPECT_EQ(o->Leg2StockID, c.pick.id[1]);
                EXPECT_EQ(o->Leg2ID, CodeOf(c.pick.id[1]));
            }
            EXPECT_TRUE(o->Price.IsZero());
            EXPECT_EQ(v->GetRow(0)->PriceItem()->GetValue(), 0);
            EXPECT_EQ(Caption(v, 0, v->Col(TRADEM_ROLE_CONTRACT)).rfind(c.contract.GetString(), 0), 0u)
                << Caption(v, 0, v->Col(TRADEM_ROLE_CONTRACT));
            EXPECT_EQ(static_cast<char>(v->GetRow(0)->SideItem()->GetSelItemData()), o->BS);
            // The pool: the new contracts held, the old ones let go.
            const std::vector<CString> after = TradeMPoolSymbols(*o);
            for (const CString& id : after)
                EXPECT_NE(pool->GetPoolStockKey(id), nullptr) << id.GetString();
            for (const CString& id : before)
                if (std::find(after.begin(), after.end(), id) == after.end())
                    EXPECT_EQ(pool->GetPoolStockKey(id), nullptr) << "still held: " << id.GetString();
            if (!o->IsTwoLeg()) {
                VTPrice now;
                ASSERT_TRUE(pool->GetPriceNow(o->StockID, &now));
                EXPECT_EQ(o->PriceNow, now);
            }
            // The tab has the change.
            EXPECT_EQ(Stored(0).StockID, o->StockID);
            EXPECT_EQ(Stored(0).Leg2StockID, o->Leg2StockID);
            EXPECT_TRUE(Stored(0).Price.IsZero());
            EXPECT_EQ(Stored(0).BS, o->BS);
        }
        const std::vector<CString> held = TradeMPoolSymbols(*o);
        v->DestroyWindow();
        host_.views.clear();
        store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
        for (const CString& id : held)
            EXPECT_EQ(pool->GetPoolStockKey(id), nullptr) << "the row's holds end with it: " << id.GetString();
    }
}

// Pictures of the two contract pickers in both editions.
// The pickers offer only contracts an order can name: a continuous-month
// alias ("TXF*1.TF") is quoted, not traded, and a calendar spread is picked as
// its two months.
TEST_F(TradeGrid, ThePickersListOnlyContractsAnOrderCanName) {
    const struct { int deal; const char* text; } cases[] = {
        {VT_DEAL_FUTURE, "TXF"}, {VT_DEAL_FUTURE, "MXF"}, {VT_DEAL_FUTURE_COMBO, "TXF"},
        {VT_DEAL_OPTION, "TXO"}, {VT_DEAL_OPTION_COMBO, "TXO"},
    };
    for (const auto& c : cases) {
        const std::vector<CSymbolInfoFutOpt> listed = FindTradeContracts(c.deal, c.text);
        EXPECT_FALSE(listed.empty()) << c.text;
        for (const CSymbolInfoFutOpt& contract : listed) {
            CString id, code;
            EXPECT_TRUE(COrderUtil::ConvertSymbol(contract.id, c.deal, id, code)) << c.deal << " " << contract.id.GetString();
        }
    }
}

TEST_F(TradeGrid, PicturesOfTheContractPickers) {
    const char* dir = std::getenv("SORVIK_PICS");
    if (!dir) GTEST_SKIP() << "no picture folder";
    const std::vector<CSymbolInfoFutOpt> fut = FindTradeContracts(VT_DEAL_FUTURE, "TXF");
    const std::vector<CSymbolInfoFutOpt> opt = FindTradeContracts(VT_DEAL_OPTION, "TXO");
    ASSERT_GE(fut.size(), 2u);
    ASSERT_GE(opt.size(), 8u);
    std::vector<AccInfo> accounts(1);
    accounts[0].kind = 2;
    accounts[0].account = kGridFutAccount;
    accounts[0].text2 = "王小明";
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Simplified ? "-cn" : "";
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/contract-picker" + tag + ".png").c_str());
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        CString id, name;
        EXPECT_EQ(CallSymbolDlgSearch(&host_, VT_DEAL_FUTURE, accounts, id, name, fut[1].id), 0);
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/contract-picker-legs" + tag + ".png").c_str());
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        int f1 = -1, f2 = -1;
        char side = VT_BS_NONE;
        CSymbolInfoFutOpt a, b;
        EXPECT_EQ(CallSymbolDlgSearchM(&host_, VT_DEAL_OPTION_COMBO, accounts, f1, f2, side, a, b, opt[4].id, opt[7].id), 0);
        win32ui::SetDialogResponder(nullptr);
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    // The grid's rows with their contract buttons.
    Put(ContractOrder(VT_DEAL_FUTURE, fut[0]));
    Put(ContractOrder(VT_DEAL_OPTION_COMBO, opt[0], &opt[1]));
    CViewTradeMFutOpt* v = OpenAs(new CViewTradeMFutOpt, CRect(0, 0, 1400, 200));
    ASSERT_EQ(v->GetRowCount(), 2);
    win32ui::PumpPendingMessages();
    v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(win32ui::RenderWindowToPng(v->GetSafeHwnd(), (std::string(dir) + "/contract-grid.png").c_str()));
}

// Back at a limit price an option combination row takes its legs' quotes:
// the sold first leg's bid and the bought second leg's ask.
TEST_F(TradeGrid, AnOptionCombinationAtALimitTakesTheLegsBidAndAsk) {
    const std::vector<CSymbolInfoFutOpt> opt = FindTradeContracts(VT_DEAL_OPTION, "TXO");
    ASSERT_GE(opt.size(), 2u);
    Put(ContractOrder(VT_DEAL_OPTION_COMBO, opt[0], &opt[1]));
    CViewTradeMFutOpt* v = OpenAs(new CViewTradeMFutOpt, CRect(0, 0, 1400, 160));
    ASSERT_EQ(v->GetRowCount(), 1);
    CStockMgr2* pool = StockMgr();
    CStockKey* k1 = pool->GetPoolStockKey(opt[0].id);
    CStockKey* k2 = pool->GetPoolStockKey(opt[1].id);
    ASSERT_TRUE(k1 && k2);
    k1->UpdateQuote();
    k2->UpdateQuote();
    CString bid, ask;
    k1->GetFieldString(FID_BID, bid);
    k2->GetFieldString(FID_ASK, ask);
    ASSERT_GT(std::atof(bid.GetString()), 0) << "the simulated market quotes the legs";
    ASSERT_GT(std::atof(ask.GetString()), 0);
    TradeMFutOptRules::SetRowPriceType(v->GetRow(0), VT_PT_MARKET);
    TradeMFutOptRules::SetRowPriceType(v->GetRow(0), VT_PT_LIMIT);
    const COrder* o = v->GetRow(0)->GetOrder();
    EXPECT_NEAR(o->Price.ToDouble(), std::atof(ask.GetString()) - std::atof(bid.GetString()), 1e-9);
    EXPECT_EQ(o->Cond, VT_COND_ROD) << "a combination keeps its condition";
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        win32ui::PumpPendingMessages();
        v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(v->GetSafeHwnd(), (std::string(dir) + "/combination-limit.png").c_str()));
    }
}

// A quote field of a pooled key in prices, the first of `fids` that holds one.
double QuoteOf(CStockKey* key, std::initializer_list<int> fids) {
    for (int fid : fids) {
        const int v = key->GetField(fid);
        if (!QVIsMissing(v))
            return v / std::pow(10.0, key->GetDecimalPt());
    }
    return std::nan("");
}

// A futures spread row is priced by the spread contract's own quote: its
// current price is the spread's last trade (else its reference), at a limit
// it buys at the spread's ask and sells at its bid, and those follow the
// legs (the far month less the near one). Two products' months form no
// spread: the row shows no current price and a limit takes the legs'
// fitting prices.
TEST_F(TradeGrid, AFuturesSpreadRowReadsTheSpreadsOwnQuote) {
    const std::vector<CSymbolInfoFutOpt> fut = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "TXF");
    const std::vector<CSymbolInfoFutOpt> mini = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "MXF");
    ASSERT_GE(fut.size(), 2u);
    ASSERT_GE(mini.size(), 1u);
    for (const CSymbolInfoFutOpt& c : fut)
        EXPECT_LT(c.id.Find('/'), 0) << "a spread is picked as its two months: " << c.id.GetString();
    CStockMgr2* pool = StockMgr();
    struct Case {
        const char* name;
        CSymbolInfoFutOpt leg1, leg2;
        bool spread;
    } const cases[] = {{"a spread", fut[0], fut[1], true}, {"two products", fut[0], mini[0], false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(ContractOrder(VT_DEAL_FUTURE_COMBO, c.leg1, &c.leg2));
        CViewBRVTradeMFutOpt* v = OpenAs(new CViewBRVTradeMFutOpt, CRect(0, 0, 1200, 200));
        ASSERT_EQ(v->GetRowCount(), 1);
        CTradeMRec* row = v->GetRow(0);
        COrder* o = row->GetOrder();
        const CString id = TradeMSpreadSymbol(*o);
        CStockKey* near = pool->GetPoolStockKey(c.leg1.id);
        CStockKey* far = pool->GetPoolStockKey(c.leg2.id);
        ASSERT_TRUE(near && far);
        near->UpdateQuote();
        far->UpdateQuote();
        if (!c.spread) {
            EXPECT_TRUE(id.IsEmpty());
            const std::string now = Caption(v, 0, v->Col(TRADEM_ROLE_PRICE_NOW));
            EXPECT_EQ(now, "--") << "a combination row without a price says so";
            EXPECT_TRUE(o->PriceNow.IsZero());
            TradeMFutOptRules::SetRowPriceType(row, VT_PT_MARKET);
            TradeMFutOptRules::SetRowPriceType(row, VT_PT_LIMIT);
            EXPECT_NEAR(o->Price.ToDouble(), COrderUtil::GetFitPrice(far, VT_BS_BUY) - COrderUtil::GetFitPrice(near, VT_BS_SELL), 1e-9);
        } else {
            EXPECT_EQ(id, CodeOf(c.leg1.id) + "/" + CodeOf(c.leg2.id).Mid(3) + ".TF");
            CStockKey* key = pool->GetPoolStockKey(id);
            ASSERT_NE(key, nullptr) << "the row holds the spread contract";
            key->UpdateQuote();
            const double last = QuoteOf(key, {FID_PRICE, FID_REF});
            ASSERT_FALSE(std::isnan(last)) << "the simulated market quotes the spread";
            v->UpdatePriceColumn(id);
            EXPECT_DOUBLE_EQ(row->PriceNowItem()->GetValue(), last);
            EXPECT_DOUBLE_EQ(o->PriceNow.ToDouble(), last);
            EXPECT_NE(Caption(v, 0, v->Col(TRADEM_ROLE_PRICE_NOW)), "--");
            // The spread's best prices from its legs': bought at the far
            // month's ask and the near month's bid, sold the other way round.
            const double ask = QuoteOf(key, {FID_ASK}), bid = QuoteOf(key, {FID_BID});
            EXPECT_DOUBLE_EQ(ask, QuoteOf(far, {FID_ASK}) - QuoteOf(near, {FID_BID}));
            EXPECT_DOUBLE_EQ(bid, QuoteOf(far, {FID_BID}) - QuoteOf(near, {FID_ASK}));
            for (char side : {VT_BS_BUY, VT_BS_SELL}) {
                o->BS = side;
                TradeMFutOptRules::SetRowPriceType(row, VT_PT_MARKET);
                EXPECT_TRUE(o->Price.IsZero());
                TradeMFutOptRules::SetRowPriceType(row, VT_PT_LIMIT);
                EXPECT_DOUBLE_EQ(o->Price.ToDouble(), side == VT_BS_BUY ? ask : bid) << side;
            }
        }
        v->DestroyWindow();
        host_.views.clear();
        store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
        if (c.spread)
            EXPECT_EQ(pool->GetPoolStockKey(id), nullptr) << "the row's hold ends with it";
    }
}

// A click on a price cell gives the price column the picker of the row's
// market: the futures picker (type 2) for a futures or spread row, the
// options one (4) for an option; an option combination's price has none.
TEST_F(TradeGrid, APriceClickGivesThePickerOfTheRowsMarket) {
    const std::vector<CSymbolInfoFutOpt> fut = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "TXF");
    const std::vector<CSymbolInfoFutOpt> opt = FindTradeContracts(VT_DEAL_OPTION, "TXO");
    ASSERT_GE(fut.size(), 2u);
    ASSERT_GE(opt.size(), 2u);
    Put(ContractOrder(VT_DEAL_FUTURE, fut[0]));
    Put(ContractOrder(VT_DEAL_OPTION_COMBO, opt[0], &opt[1]));
    Put(ContractOrder(VT_DEAL_OPTION, opt[0]));
    Put(ContractOrder(VT_DEAL_FUTURE_COMBO, fut[0], &fut[1]));
    CViewBRVTradeMFutOpt* v = OpenAs(new CViewBRVTradeMFutOpt, CRect(0, 0, 1200, 240));
    ASSERT_EQ(v->GetRowCount(), 4);
    const int col = v->Col(TRADEM_ROLE_PRICE);
    auto* price = dynamic_cast<CDatReportCol*>(v->GetGrid().GetColumns()->Find(col));
    ASSERT_NE(price, nullptr);
    // View data 2 hides nothing here but the search column, as every value does.
    v->SetViewData(2);
    EXPECT_TRUE(price->IsVisible());
    EXPECT_FALSE(v->GetGrid().GetColumns()->Find(v->Col(TRADEM_ROLE_SEARCH))->IsVisible());
    const int wanted[] = {2, -1, 4, 2};   // -1: no picker
    for (int row : {0, 1, 2, 3, 1}) {
        SCOPED_TRACE(row);
        Notify(v, row, col, NM_CLICK);
        CDatPicker* picker = price->GetPicker();
        if (wanted[row] < 0)
            EXPECT_EQ(picker, nullptr);
        else
            ASSERT_TRUE(picker && picker->GetType() == wanted[row]);
    }
}

// An option combination row's current price comes from its legs' last
// trades (leg 2 less leg 1 when the legs' sides differ).
TEST_F(TradeGrid, AnOptionCombinationsCurrentPriceNeedsBothLegsLastTrades) {
    const std::vector<CSymbolInfoFutOpt> opt = FindTradeContracts(VT_DEAL_OPTION, "TXO");
    ASSERT_GE(opt.size(), 2u);
    COrder o = ContractOrder(VT_DEAL_OPTION_COMBO, opt[0], &opt[1]);
    o.Leg1BS = VT_BS_BUY;
    o.Leg2BS = VT_BS_SELL;
    Put(o);
    CViewBRVTradeMFutOpt* v = OpenAs(new CViewBRVTradeMFutOpt, CRect(0, 0, 1200, 200));
    ASSERT_EQ(v->GetRowCount(), 1);
    CStockMgr2* pool = StockMgr();
    CStockKey* leg1 = pool->GetPoolStockKey(opt[0].id);
    CStockKey* leg2 = pool->GetPoolStockKey(opt[1].id);
    ASSERT_TRUE(leg1 && leg2);
    auto refresh = [&] {
        leg1->UpdateQuote();
        leg2->UpdateQuote();
        v->UpdatePriceColumn(opt[0].id);
    };
    refresh();
    const double last1 = QuoteOf(leg1, {FID_PRICE}), last2 = QuoteOf(leg2, {FID_PRICE});
    ASSERT_FALSE(std::isnan(last1) || std::isnan(last2)) << "both series have traded by 10:00";
    EXPECT_NEAR(v->GetRow(0)->PriceNowItem()->GetValue(), last2 - last1, 1e-9);
    EXPECT_NEAR(v->GetRow(0)->GetOrder()->PriceNow.ToDouble(), last2 - last1, 1e-9);
    // The computed price reads with the decimals it has, as "%g" writes it
    // (a whole number with none).
    CReportRecordItemNumber* now = v->GetRow(0)->PriceNowItem();
    for (double value : {now->GetValue(), std::round(now->GetValue()) + 5, -7.5}) {
        now->SetValue(value);
        char text[64];
        std::snprintf(text, sizeof text, "%g", value);
        EXPECT_EQ(Caption(v, 0, v->Col(TRADEM_ROLE_PRICE_NOW)), std::string(text)) << value;
    }
}

// An option combination whose second leg the pool has let go: the price
// update holds the leg again and prices the row from both legs.
TEST_F(TradeGrid, ACombinationsSecondLegIsHeldAgainWhenItsPriceIsUpdated) {
    const std::vector<CSymbolInfoFutOpt> opt = FindTradeContracts(VT_DEAL_OPTION, "TXO");
    ASSERT_GE(opt.size(), 2u);
    COrder o = ContractOrder(VT_DEAL_OPTION_COMBO, opt[0], &opt[1]);
    o.Leg1BS = VT_BS_BUY;
    o.Leg2BS = VT_BS_SELL;
    Put(o);
    CViewTradeMFutOpt* v = OpenAs(new CViewTradeMFutOpt, CRect(0, 0, 1200, 200));
    ASSERT_EQ(v->GetRowCount(), 1);
    CStockMgr2* pool = StockMgr();
    while (pool->GetPoolStockKey(opt[1].id))
        ASSERT_TRUE(pool->DelPoolStockKey(opt[1].id));
    CStockKey* leg1 = pool->GetPoolStockKey(opt[0].id);
    ASSERT_NE(leg1, nullptr);
    leg1->UpdateQuote();
    v->UpdateLegPrice(opt[0].id, v->GetRow(0));
    CStockKey* leg2 = pool->GetPoolStockKey(opt[1].id);
    ASSERT_NE(leg2, nullptr) << "held again";
    leg2->UpdateQuote();
    ASSERT_TRUE(v->UpdateLegPrice(opt[0].id, v->GetRow(0)));
    const double last1 = QuoteOf(leg1, {FID_PRICE}), last2 = QuoteOf(leg2, {FID_PRICE});
    ASSERT_FALSE(std::isnan(last1) || std::isnan(last2)) << "both series have traded by 10:00";
    EXPECT_NEAR(v->GetRow(0)->PriceNowItem()->GetValue(), last2 - last1, 1e-9);
    // The row's hold is the one the update took: removing the row lets it go.
    v->DestroyWindow();
    host_.views.pop_back();
    EXPECT_EQ(pool->GetPoolStockKey(opt[1].id), nullptr);
}

// Both legs of an option combination at one price: the grid logs it under
// its own class name and still shows the price it computed (0).
TEST_F(TradeGrid, EqualLegPricesOfACombinationAreLoggedUnderTheGridsName) {
    const std::vector<CSymbolInfoFutOpt> opt = FindTradeContracts(VT_DEAL_OPTION, "TXO");
    ASSERT_GE(opt.size(), 1u);
    struct Case {
        const char* source;
        std::function<CViewTradeM*()> make;
    };
    const Case cases[] = {
        {"CViewBRVTradeMFutOpt", [] { return new CViewBRVTradeMFutOpt; }},
        {"CViewTradeMFutOpt", [] { return new CViewTradeMFutOpt; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<CString> keys;
        for (const CBucketOrder* stored : tab_->GetOrders())
            keys.push_back(stored->key);
        for (const CString& key : keys)
            tab_->RemoveOrder(key);
        // The same series on both legs, one bought and one sold.
        COrder o = ContractOrder(VT_DEAL_OPTION_COMBO, opt[0], &opt[0]);
        Put(o);
        sorvik::test::TempHome logHome;
        CQVLog* previous = CQvLogMgr::GetLog();
        CQVLog log;
        ASSERT_TRUE(log.storage((logHome.path() / "Log").c_str(), "Trade", "TR", FALSE, FALSE));
        CQvLogMgr::Init(&log);
        CViewTradeM* v = OpenAs(c.make(), CRect(0, 0, 1200, 200));
        ASSERT_EQ(v->GetRowCount(), 1);
        CStockKey* leg = StockMgr()->GetPoolStockKey(opt[0].id);
        ASSERT_NE(leg, nullptr);
        leg->UpdateQuote();
        const BOOL priced = v->UpdateLegPrice(opt[0].id, v->GetRow(0));
        CQvLogMgr::Init(previous);
        ASSERT_TRUE(priced) << "the series has traded by 10:00";
        EXPECT_EQ(v->GetRow(0)->PriceNowItem()->GetValue(), 0.0) << "shown as computed";
        std::string all;
        ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), all)) << log.GetFilePath();
        EXPECT_NE(all.find(std::string(c.source) + "\tMultiPriceRT\tunknown pricing exception"), std::string::npos)
            << all;
        v->DestroyWindow();
        host_.views.pop_back();
    }
}

// The limit-price button of a spread row whose months form no spread: the
// price falls back to the legs' and the sub-brokerage grid logs it under
// its own class name.
// The sub-brokerage futures grid keeps each row's condition with its price
// type: "all to market" turns every row to the market price (price 0, ROD
// becoming IOC, FOK staying) and writes it to the tab; back at a limit price
// by the row's button all three conditions are offered again and the
// broker's trade-bar setting turns IOC back into ROD. An option combination
// keeps its condition and its choices whatever its price type.
TEST_F(TradeGrid, TheSubBrokerageFuturesGridKeepsEachRowsConditionWithItsPriceType) {
    const std::vector<CSymbolInfoFutOpt> opt = FindTradeContracts(VT_DEAL_OPTION, "TXO");
    ASSERT_GE(opt.size(), 2u);
    Put(FutOrder("17000", 1, VT_COND_ROD));
    Put(FutOrder("17010", 1, VT_COND_FOK));
    COrder combo = ContractOrder(VT_DEAL_OPTION_COMBO, opt[0], &opt[1]);
    combo.Cond = VT_COND_FOK;
    Put(combo);
    CViewBRVTradeMFutOpt* v = OpenAs(new CViewBRVTradeMFutOpt, CRect(0, 0, 1200, 200));
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 3);
    const int comboChoices = v->GetRow(2)->CondItem()->GetChoiceCount();
    v->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADEM_MARKET_ALL, BN_CLICKED), 0);
    const char wantAtMarket[] = {VT_COND_IOC, VT_COND_FOK, VT_COND_FOK};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const COrder* o = v->GetRow(i)->GetOrder();
        EXPECT_EQ(o->PT, VT_PT_MARKET);
        EXPECT_TRUE(o->Price.IsZero());
        EXPECT_EQ(o->Cond, wantAtMarket[i]);
        EXPECT_EQ(Stored(static_cast<size_t>(i)).PT, VT_PT_MARKET);
        EXPECT_EQ(Stored(static_cast<size_t>(i)).Cond, wantAtMarket[i]);
        EXPECT_EQ(v->GetRow(i)->PriceItem()->GetPriceType(), VT_PT_MARKET);
    }
    EXPECT_EQ(v->GetRow(0)->CondItem()->GetChoiceCount(), 2) << "a market order never offers ROD";
    EXPECT_EQ(v->GetRow(2)->CondItem()->GetChoiceCount(), comboChoices) << "the combination's cell as built";
    auto toLimit = [&](int row) {
        DAT_NM_REPORTACTION nm{};
        nm.item.pRow = v->GetGrid().GetRows()->GetAt(row);
        nm.item.pColumn = v->GetGrid().GetColumns()->Find(v->Col(TRADEM_ROLE_PRICE));
        nm.nActionID = 0;
        nm.item.hdr.hwndFrom = v->GetGrid().GetSafeHwnd();
        nm.item.hdr.idFrom = IDC_TRADEM_GRID;
        nm.item.hdr.code = DAT_NM_ACTIONCLICK;
        v->SendMessage(WM_NOTIFY, IDC_TRADEM_GRID, reinterpret_cast<LPARAM>(&nm));
    };
    for (int i = 0; i < 3; ++i)
        toLimit(i);
    const char wantAtLimit[] = {VT_COND_ROD, VT_COND_FOK, VT_COND_FOK};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v->GetRow(i)->GetOrder()->PT, VT_PT_LIMIT);
        EXPECT_EQ(v->GetRow(i)->GetOrder()->Cond, wantAtLimit[i]);
        EXPECT_EQ(Stored(static_cast<size_t>(i)).Cond, wantAtLimit[i]);
        EXPECT_EQ(v->GetRow(i)->PriceItem()->GetPriceType(), 0);
    }
    EXPECT_EQ(v->GetRow(0)->CondItem()->GetChoiceCount(), 3) << "ROD, IOC and FOK again";
    EXPECT_EQ(v->GetRow(2)->CondItem()->GetChoiceCount(), comboChoices);
}

TEST_F(TradeGrid, ASpreadPriceFallbackIsLoggedUnderTheGridsName) {
    const std::vector<CSymbolInfoFutOpt> months = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "TXF");
    const std::vector<CSymbolInfoFutOpt> mini = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "MXF");
    ASSERT_GE(months.size(), 1u);
    ASSERT_GE(mini.size(), 1u);
    COrder o = ContractOrder(VT_DEAL_FUTURE_COMBO, months[0], &mini[0]);
    o.PT = VT_PT_MARKET;
    Put(o);
    CViewBRVTradeMFutOpt* v = OpenAs(new CViewBRVTradeMFutOpt, CRect(0, 0, 1200, 200));
    ASSERT_EQ(v->GetRowCount(), 1);
    sorvik::test::TempHome logHome;
    CQVLog* previous = CQvLogMgr::GetLog();
    CQVLog log;
    ASSERT_TRUE(log.storage((logHome.path() / "Log").c_str(), "Trade", "TR", FALSE, FALSE));
    CQvLogMgr::Init(&log);
    DAT_NM_REPORTACTION nm{};
    nm.item.pRow = v->GetGrid().GetRows()->GetAt(0);
    nm.item.pColumn = v->GetGrid().GetColumns()->Find(v->Col(TRADEM_ROLE_PRICE));
    nm.nActionID = 0;  // back to a limit price
    nm.item.hdr.hwndFrom = v->GetGrid().GetSafeHwnd();
    nm.item.hdr.idFrom = IDC_TRADEM_GRID;
    nm.item.hdr.code = DAT_NM_ACTIONCLICK;
    v->SendMessage(WM_NOTIFY, IDC_TRADEM_GRID, reinterpret_cast<LPARAM>(&nm));
    CQvLogMgr::Init(previous);
    EXPECT_EQ(v->GetRow(0)->GetOrder()->PT, VT_PT_LIMIT);
    EXPECT_EQ(Stored(0).PT, VT_PT_LIMIT) << "the tab has the change";
    std::string all;
    ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), all)) << log.GetFilePath();
    EXPECT_NE(all.find("CViewBRVTradeMFutOpt\tSpreadFitPrice\t"), std::string::npos) << all;
    EXPECT_EQ(all.find("CViewTradeMFutOpt\t"), std::string::npos) << all;
}

// A futures spread row leaves as one order of the spread contract its months
// form: the simulated broker books one order of that contract (no second
// commodity), fills it at the spread's own book and holds both months (the
// far one bought, the near one sold); the accepted row leaves the grid, and
// the trade report lists the order and its fill on one line each, under the
// spread's id.
TEST_F(TradeGrid, AFuturesSpreadRowIsSentAsOneSpreadOrderAndReported) {
    const char* account = "F900077";
    const std::vector<CSymbolInfoFutOpt> fut = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "TXF");
    ASSERT_GE(fut.size(), 2u);
    const std::string spread = std::string(CodeOf(fut[0].id).GetString()) + "/" + CodeOf(fut[1].id).Mid(3).GetString();
    sim::futures::FuturesBooks books(QuickTradeBroker().Store());
    const size_t before = books.Orders(account, "", "").size();
    COrder o = ContractOrder(VT_DEAL_FUTURE_COMBO, fut[0], &fut[1]);
    o.Account = account;
    o.Vol = 1;
    Put(o);
    CViewBRVTradeMFutOpt* v = OpenAs(new CViewBRVTradeMFutOpt, CRect(0, 0, 1200, 200));
    ASSERT_EQ(v->GetRowCount(), 1);
    // The customer's "all to market" button: a market order fills at the
    // spread's best ask at once (IOC, as a market order is never ROD).
    v->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADEM_MARKET_ALL, BN_CLICKED), 0);
    EXPECT_EQ(v->GetRow(0)->GetOrder()->PT, VT_PT_MARKET);
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Cond, VT_COND_IOC);
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(v->GetSafeHwnd(), (std::string(dir) + "/futopt-spread-grid.png").c_str()));
    }
    boxAnswer_ = IDYES;  // the confirmation
    EXPECT_TRUE(v->SendCheckedOrders());
    Settle();
    const std::vector<sim::futures::Order> after = books.Orders(account, "", "");
    ASSERT_EQ(after.size(), before + 1) << "one order";
    const sim::futures::Order& booked = after.back();
    EXPECT_EQ(booked.commId, spread);
    EXPECT_TRUE(booked.commId2.empty());
    EXPECT_EQ(booked.productType, "3");
    EXPECT_EQ(booked.side, "B");
    EXPECT_EQ(booked.matched, 1) << "filled at the spread's ask";
    std::int64_t nearHeld = 0, farHeld = 0;
    for (const sim::futures::Position& p : books.Positions(account)) {
        if (p.commId == CodeOf(fut[0].id).GetString() && p.side == "S")
            nearHeld += p.quantity;
        if (p.commId == CodeOf(fut[1].id).GetString() && p.side == "B")
            farHeld += p.quantity;
    }
    EXPECT_GE(nearHeld, 1);
    EXPECT_GE(farHeld, 1);
    EXPECT_EQ(v->GetRowCount(), 0) << "the accepted order left the grid";

    // The trade report of the futures market shows it as the broker keeps it.
    sorvik::res::InstallResourceLoaders();
    GetQvcMgr();
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 1400, 520)));
    CTradeReportCore* core = dlg.GetCore().get();
    auto settle = [core] {
        return win32ui::PumpMessagesUntil(
            [core] {
                win32ui::PumpPendingMessages();
                return !core->IsQueryRunning() && core->GetWaitingAnswers() == 0;
            },
            20000);
    };
    core->ReloadAccounts("tshld", TRUE);
    ASSERT_TRUE(settle());
    core->OnMarketButton(REPORT_MARKET_FUTOPT);
    ASSERT_TRUE(settle());
    core->OnCommand(IDC_REPORT_QUERY, BN_CLICKED);
    ASSERT_TRUE(settle());
    CTradeReportController* orders = core->GetOrdersController();
    auto cell = [](CTradeReportController* c, int row, int column) {
        auto r = c->GetRowValue(row);
        return r ? std::string(c->GetCellText(r->order.get(), column, r->code).GetString()) : std::string("?");
    };
    int lines = 0, at = -1;
    for (int i = 0; i < orders->GetRowCount(); ++i)
        if (auto r = orders->GetRowValue(i); r && r->order->OrderNo.str() == booked.orderNo) {
            ++lines;
            at = i;
        }
    ASSERT_EQ(lines, 1) << "one line: the spread is one contract";
    EXPECT_EQ(cell(orders, at, 3), spread);
    EXPECT_EQ(cell(orders, at, 8), "1") << "filled";
    CTradeReportController* fills = core->GetFillsController();
    int fillLines = 0;
    for (int i = 0; i < fills->GetRowCount(); ++i)
        if (cell(fills, i, 0) == booked.orderNo) {
            ++fillLines;
            EXPECT_EQ(cell(fills, i, 1), spread);
        }
    EXPECT_EQ(fillLines, 1);
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        dlg.MoveWindow(0, 0, 2000, 300);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), (std::string(dir) + "/futopt-spread-report.png").c_str()));
    }
    dlg.DestroyWindow();
    win32ui::PumpPendingMessages();
}

// The emerging grid's dealer column offers the quote layer's dealers; a
// choice puts the dealer's code and name into the order and the tab, none
// empties both; a row made again from the tab shows its order's dealer.
TEST_F(TradeGrid, TheEmergingDealerChoiceFillsTheOrdersDealer) {
    const std::vector<std::pair<CString, CString>> dealers = TradeMEmergingDealers();
    ASSERT_GE(dealers.size(), 2u);
    Put(EmergingOrder(1000));
    CViewTradeMEmerge* v = OpenAs(new CViewTradeMEmerge);
    ASSERT_EQ(v->GetRowCount(), 1);
    const int col = v->Col(TRADEM_ROLE_DEALER);
    auto* cell = dynamic_cast<CDatRecItemComboBroke*>(v->GetRow(0)->ItemOf(TRADEM_ROLE_DEALER));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetChoiceCount(), static_cast<int>(dealers.size()) + 1) << "none, then each dealer";
    EXPECT_TRUE(v->GetGrid().GetColumns()->Find(col)->IsEditable());
    EXPECT_EQ(Caption(v, 0, col), "");
    struct Step {
        DWORD_PTR choice;
        CString code, name;
    } const steps[] = {
        {2, dealers[1].first, dealers[1].second},
        {1, dealers[0].first, dealers[0].second},
        {0, "", ""},
        {2, dealers[1].first, dealers[1].second},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.choice));
        ASSERT_TRUE(cell->SetSelItemData(step.choice));
        Notify(v, 0, col, XTP_NM_REPORT_VALUECHANGED);
        const COrder* o = v->GetRow(0)->GetOrder();
        EXPECT_EQ(o->DealerCode, step.code);
        EXPECT_EQ(o->DealerName, step.name);
        EXPECT_EQ(Stored(0).DealerCode, step.code);
        EXPECT_EQ(Stored(0).DealerName, step.name);
        EXPECT_EQ(Caption(v, 0, col), step.choice ? std::string((step.code + " " + step.name).GetString()) : "");
    }
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(v->GetSafeHwnd(), (std::string(dir) + "/emerging-dealer-grid.png").c_str()));
    }
    v->DestroyWindow();
    host_.views.clear();
    CViewTradeMEmerge* again = OpenAs(new CViewTradeMEmerge);
    ASSERT_EQ(again->GetRowCount(), 1);
    EXPECT_EQ(Caption(again, 0, col), std::string((dealers[1].first + " " + dealers[1].second).GetString()));
}

// An emerging-market batch reaches the broker in shares with each row's
// counterparty dealer; a row without a dealer is refused by the broker and
// stays in the grid.
TEST_F(TradeGrid, AnEmergingBatchLeavesWithEachRowsDealer) {
    const std::vector<std::pair<CString, CString>> dealers = TradeMEmergingDealers();
    ASSERT_FALSE(dealers.empty());
    COrder o = EmergingOrder(500);
    o.Account = kGridStockAccount;
    o.ID = "6411";
    o.StockID = "6411.TW";
    ASSERT_TRUE(VTPrice::FromText("40", &o.Price));
    o.DealerCode = dealers[0].first;
    o.DealerName = dealers[0].second;
    Put(o);
    CViewTradeMEmerge* v = OpenAs(new CViewTradeMEmerge);
    ASSERT_EQ(v->GetRowCount(), 1);
    // Limit prices only: no market-price button, and a press there changes nothing.
    ASSERT_NE(v->GetRow(0)->PriceItem(), nullptr);
    EXPECT_FALSE(v->GetRow(0)->PriceItem()->IsButtonActive());
    DAT_NM_REPORTACTION nm{};
    nm.item.pRow = v->GetGrid().GetRows()->GetAt(0);
    nm.item.pColumn = v->GetGrid().GetColumns()->Find(v->Col(TRADEM_ROLE_PRICE));
    nm.nActionID = VT_PT_MARKET;
    nm.item.hdr.hwndFrom = v->GetGrid().GetSafeHwnd();
    nm.item.hdr.idFrom = IDC_TRADEM_GRID;
    nm.item.hdr.code = DAT_NM_ACTIONCLICK;
    v->SendMessage(WM_NOTIFY, IDC_TRADEM_GRID, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(v->GetRow(0)->GetOrder()->PT, VT_PT_LIMIT);
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Price.ToDouble(), 40);
    face_.queryViews.clear();
    boxAnswer_ = IDYES;
    EXPECT_TRUE(v->SendCheckedOrders());
    Settle();
    auto books = NewBooks();
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].tt, "5");
    EXPECT_EQ(books[0].qOriginal, 500) << "in shares";
    EXPECT_EQ(books[0].promoteBroker, dealers[0].first.str());
    EXPECT_EQ(face_.queryViews, std::vector<int>{VT_DEAL_EMERGING});
    EXPECT_EQ(v->GetRowCount(), 0) << "the accepted order left the grid";

    o.DealerCode.Empty();
    o.DealerName.Empty();
    Put(o);
    ASSERT_EQ(v->GetRowCount(), 1);
    boxTexts_.clear();
    v->SendCheckedOrders();
    Settle();
    EXPECT_EQ(NewBooks().size(), 1u) << "no order without a dealer";
    EXPECT_EQ(v->GetRowCount(), 1);
    bool told = false;
    for (const std::string& text : boxTexts_)
        told = told || text.find("推薦證券商") != std::string::npos;
    EXPECT_TRUE(told) << "the broker's refusal is shown";
}

// The price of a two-leg row from its legs: an option combination adds them
// with both legs on one side, else the second less the first; a spread is
// its own order price, whatever its legs' prices; a single contract has none.
TEST(TradeGridLegs, TheTwoLegPriceFollowsTheLegsSides) {
    struct Case {
        int tt;
        char leg1, leg2;
        const char* p1;
        const char* p2;
        const char* own;
        double price;
    } const cases[] = {
        {VT_TT_OPTION_COMBO, VT_BS_BUY, VT_BS_BUY, "120", "85.5", "7", 205.5},
        {VT_TT_OPTION_COMBO, VT_BS_BUY, VT_BS_SELL, "120", "85.5", "7", -34.5},
        {VT_TT_FUTURE_COMBO, VT_BS_SELL, VT_BS_SELL, "17000", "17055", "48", 48},
        {VT_TT_FUTURE_COMBO, VT_BS_SELL, VT_BS_BUY, "17000", "17055", "-3", -3},
        {VT_TT_FUTURE, VT_BS_BUY, VT_BS_BUY, "17000", "17055", "48", 0},
    };
    for (const Case& c : cases) {
        COrder o;
        o.TT = c.tt;
        o.Leg1BS = c.leg1;
        o.Leg2BS = c.leg2;
        ASSERT_TRUE(VTPrice::FromText(c.p1, &o.Leg1Price));
        ASSERT_TRUE(VTPrice::FromText(c.p2, &o.Leg2Price));
        ASSERT_TRUE(VTPrice::FromText(c.own, &o.Price));
        EXPECT_DOUBLE_EQ(CViewTradeMFutOpt::ComboPrice(o), c.price) << c.tt << c.leg1 << c.leg2;
    }
}

// The Hong Kong grid shows a two-leg row's current price by the same rule:
// a spread row its own order price, not its second leg less its first.
TEST_F(TradeGrid, TheHongKongGridPricesASpreadRowAtItsOwnPrice) {
    Put(OverseasOrder(kOverseasAccount, 400));
    CViewTradeMHK* v = OpenAs(new CViewTradeMHK);
    ASSERT_EQ(v->GetRowCount(), 1);
    CTradeMRec* row = v->GetRow(0);
    COrder* o = row->GetOrder();
    o->TT = VT_TT_FUTURE_COMBO;
    o->Leg2StockID = "0011.HK";
    ASSERT_TRUE(VTPrice::FromText("12.5", &o->Price));
    ASSERT_TRUE(v->UpdateLegPrice(o->StockID, row));
    EXPECT_DOUBLE_EQ(row->PriceNowItem()->GetValue(), 12.5);
    o->TT = VT_TT_OPTION_COMBO;
    o->Leg1BS = o->Leg2BS = VT_BS_BUY;
    ASSERT_TRUE(v->UpdateLegPrice(o->StockID, row));
    EXPECT_DOUBLE_EQ(row->PriceNowItem()->GetValue(), o->Leg1Price.ToDouble() + o->Leg2Price.ToDouble());
}

// The price a quote update shows on a two-leg row is the order's current
// price too: the Hong Kong grid's limit order type takes it.
// The quote relay's notices: only a quote or tick (kinds 3, 4, 5) of a named
// symbol moves the rows' current price; a reload, a history answer or a
// notice without a symbol leaves it alone.
TEST_F(TradeGrid, OnlyAQuoteOrTickOfANamedSymbolMovesTheCurrentPrice) {
    Put(GridStockOrder("590", 1000));
    CViewTradeM* v = Open();
    ASSERT_EQ(v->GetRowCount(), 1);
    CTradeMRec* row = v->GetRow(0);
    struct Case {
        WPARAM kind;
        const char* id;
        bool moves;
    };
    const Case cases[] = {
        {VDS_QUOTE, "2330.TW", true},       {VDS_QUOTE_TICK, "2330.TW", true}, {VDS_TICK, "2330.TW", true},
        {VDS_TICK_RELOAD, "2330.TW", false}, {VDS_HIST_DAY, "2330.TW", false}, {VDS_BAR_DATA, "2330.TW", false},
        {VDS_QUOTE, "", false},              {VDS_QUOTE, "2317.TW", false},
    };
    for (const Case& c : cases) {
        row->PriceNowItem()->SetValue(std::nan(""));
        row->GetOrder()->PriceNow = VTPrice();
        char id[64] = {};
        std::snprintf(id, sizeof id, "%s", c.id);
        v->SendMessage(WM_VT_QUOTE_NOTIFY, c.kind, reinterpret_cast<LPARAM>(id));
        EXPECT_EQ(std::isfinite(row->PriceNowItem()->GetValue()), c.moves) << c.kind << " " << c.id;
        EXPECT_EQ(!row->GetOrder()->PriceNow.IsZero(), c.moves) << c.kind << " " << c.id;
    }
}

TEST_F(TradeGrid, ATwoLegRowsShownPriceIsItsOrdersCurrentPrice) {
    Put(OverseasOrder(kOverseasAccount, 400));
    CViewTradeMHK* v = OpenAs(new CViewTradeMHK);
    ASSERT_EQ(v->GetRowCount(), 1);
    CTradeMRec* row = v->GetRow(0);
    COrder* o = row->GetOrder();
    o->TT = VT_TT_FUTURE_COMBO;
    o->Leg2StockID = "0011.HK";
    ASSERT_TRUE(VTPrice::FromText("12.5", &o->Price));
    o->PriceNow = VTPrice();
    v->UpdatePriceColumn(o->StockID);
    EXPECT_DOUBLE_EQ(row->PriceNowItem()->GetValue(), 12.5);
    EXPECT_DOUBLE_EQ(o->PriceNow.ToDouble(), 12.5);

    const int types[] = {CViewTradeMHK::kTypeNoLimit, CViewTradeMHK::kTypeLimit};
    const double prices[] = {0, 12.5};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(row->CreditItem()->SetSelItemData(static_cast<DWORD_PTR>(types[i])));
        Notify(v, 0, v->Col(TRADEM_ROLE_CREDIT), XTP_NM_REPORT_VALUECHANGED);
        EXPECT_DOUBLE_EQ(o->Price.ToDouble(), prices[i]) << types[i];
    }
    // An update of a symbol the row does not hold leaves its price alone.
    v->UpdatePriceColumn("NOPE.XX");
    EXPECT_DOUBLE_EQ(o->PriceNow.ToDouble(), 12.5);
}

// A current-price update takes the symbol's quote as it stands, so the pool
// key has nothing left to report until the quote moves again; the grid is
// created with the report library's style bits.
TEST_F(TradeGrid, APriceUpdateTakesTheSymbolsQuote) {
    Put(GridStockOrder("590", 1000));
    CViewTradeM* v = Open();
    ASSERT_EQ(v->GetRowCount(), 1);
    EXPECT_EQ(v->GetGrid().GetStyle() & 0x115u, 0x115u);
    CStockMgr2* pool = StockMgr();
    ASSERT_NE(pool, nullptr);
    CStockKey* key = pool->GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(std::isfinite(v->GetRow(0)->PriceNowItem()->GetValue())) << "the simulated market quotes 2330";
    EXPECT_FALSE(key->IsQuoteUpdated()) << "the row's price took the quote";
    char id[64] = "2330.TW";
    v->SendMessage(WM_VT_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(id));
    EXPECT_FALSE(key->IsQuoteUpdated());
}

// The sub-brokerage grid's two-leg price: an option combination's from its
// legs' prices and sides, a spread's own order price, none for other orders.
TEST(TradeGridLegs, TheSubBrokerageComboPriceIsTheLegsOrTheSpreadsOwn) {
    struct Case {
        int tt;
        char leg1, leg2;
        const char* p1;
        const char* p2;
        const char* price;
        double want;
    } const cases[] = {
        {VT_TT_OPTION_COMBO, VT_BS_BUY, VT_BS_BUY, "120", "85.5", "7", 205.5},
        {VT_TT_OPTION_COMBO, VT_BS_SELL, VT_BS_BUY, "120", "85.5", "7", -34.5},
        {VT_TT_FUTURE_COMBO, VT_BS_SELL, VT_BS_BUY, "17000", "17055", "48", 48},
        {VT_TT_FUTURE, VT_BS_BUY, VT_BS_BUY, "17000", "17055", "48", 0},
    };
    for (const Case& c : cases) {
        COrder o;
        o.TT = c.tt;
        o.Leg1BS = c.leg1;
        o.Leg2BS = c.leg2;
        ASSERT_TRUE(VTPrice::FromText(c.p1, &o.Leg1Price));
        ASSERT_TRUE(VTPrice::FromText(c.p2, &o.Leg2Price));
        ASSERT_TRUE(VTPrice::FromText(c.price, &o.Price));
        EXPECT_DOUBLE_EQ(CViewBRVTradeM::ComputeComboPrice(&o), c.want) << c.tt << c.leg1 << c.leg2;
    }
    EXPECT_EQ(CViewBRVTradeM::ComputeComboPrice(nullptr), 0) << "no order";
}

// An option combination's price from the legs' quotes at the larger of
// their decimals; a leg without a quote gives none.
TEST(TradeGridLegs, TheCombinationPriceComesFromTheLegsQuotes) {
    struct Case {
        long v1;
        int d1;
        long v2;
        int d2;
        BOOL same, ok;
        double price;
    } const cases[] = {
        {1050, 2, 30, 1, FALSE, TRUE, -7.5},     {1050, 2, 30, 1, TRUE, TRUE, 13.5},
        {120, 0, 855, 1, FALSE, TRUE, -34.5},    {0, 2, 30, 1, FALSE, FALSE, 0},
        {1050, 2, QV_MISSING, 1, TRUE, FALSE, 0}, {999999999, 0, 30, 1, TRUE, FALSE, 0},
        {1050, 9, 30, 1, TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        double price = 42;
        EXPECT_EQ(TradeMFutOptRules::CombineLegQuotes(c.v1, c.d1, c.v2, c.d2, c.same, &price), c.ok) << c.v1 << c.v2;
        EXPECT_DOUBLE_EQ(price, c.ok ? c.price : 42) << c.v1 << c.v2;
    }
    double price = 42;
    EXPECT_FALSE(TradeMFutOptRules::CombinationQuotePrice(nullptr, nullptr, VT_BS_BUY, VT_BS_SELL, &price));
    EXPECT_EQ(price, 42);
}

} // namespace

namespace {

TEST_F(TradeGrid, TheOrdersFileRoundTripsAndAFileThatDoesNotReadKeepsTheRows) {
    Put(GridStockOrder("600", 2000));
    Put(GridStockOrder("598.5", 1000, VT_BS_SELL));
    COrder stranger = GridStockOrder("601", 3000);
    stranger.Account = "9999999";   // not an account of the service
    Put(stranger);
    CViewTradeM* v = Open();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 3);
    const std::string path = std::string(std::getenv("HOME")) + "/orders.xml";
    // Export (759) through the file dialog, which starts in the program's orders folder.
    std::vector<win32ui::FileDialogEvent> asked;
    auto answer = [&](win32ui::FileDialogEvent& e) {
        asked.push_back(e);
        e.files = {path};
        return IDOK;
    };
    win32ui::SetFileDialogResponder(answer);
    win32ui::ClickDlgItem(v->GetSafeHwnd(), IDC_TRADEM_EXPORT);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].open);
    EXPECT_EQ(asked[0].defaultExt, "*.xml");
    const std::string dir = asked[0].initialDir;
    EXPECT_NE(dir.find("OrderBucket"), std::string::npos) << dir;
    CXmlDoc written;
    ASSERT_TRUE(written.LoadFile(path.c_str()));
    EXPECT_EQ(std::string(written.GetRoot()->nodeName()), "KstOrdersFile");
    // Import (758) into the same grid: the file's orders replace the rows,
    // each with a new basket key; the order of a foreign account is dropped.
    std::vector<CString> before;
    for (int i = 0; i < v->GetRowCount(); ++i) before.push_back(v->GetRow(i)->GetBasketKey());
    // Every account text is taken afresh from the service's account.
    auto* account = const_cast<AccInfo*>(DealMgr()->GetTradeService()->FindAccount(1, kGridStockAccount));
    ASSERT_NE(account, nullptr);
    const CString text4 = account->text4;
    account->text4 = "T4";
    win32ui::ClickDlgItem(v->GetSafeHwnd(), IDC_TRADEM_IMPORT);
    account->text4 = text4;
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[1].open);
    ASSERT_EQ(v->GetRowCount(), 2);
    ASSERT_EQ(tab_->GetOrders().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const COrder* o = v->GetRow(i)->GetOrder();
        EXPECT_EQ(std::find(before.begin(), before.end(), v->GetRow(i)->GetBasketKey()), before.end());
        EXPECT_EQ(o->Account, kGridStockAccount);
        EXPECT_EQ(o->AccountText4, "T4");
        EXPECT_EQ(o->StockID, "2330.TW");
    }
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Vol, 2000);
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Price.Text(), "600");
    EXPECT_EQ(v->GetRow(1)->GetOrder()->BS, VT_BS_SELL);
    EXPECT_EQ(v->GetRow(1)->GetOrder()->Price.Text(), "598.5");
    // A file that does not read changes nothing and says so.
    const std::string broken = std::string(std::getenv("HOME")) + "/broken.xml";
    FILE* f = std::fopen(broken.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<KstOrdersFile><Orders>", f);
    std::fclose(f);
    boxTexts_.clear();
    win32ui::SetFileDialogResponder([&](win32ui::FileDialogEvent& e) {
        e.files = {broken};
        return IDOK;
    });
    win32ui::ClickDlgItem(v->GetSafeHwnd(), IDC_TRADEM_IMPORT);
    EXPECT_EQ(v->GetRowCount(), 2);
    EXPECT_EQ(tab_->GetOrders().size(), 2u);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], GridText(59780).GetString());
    // A cancelled dialog does nothing.
    win32ui::SetFileDialogResponder([](win32ui::FileDialogEvent&) { return IDCANCEL; });
    win32ui::ClickDlgItem(v->GetSafeHwnd(), IDC_TRADEM_IMPORT);
    EXPECT_EQ(v->GetRowCount(), 2);
    win32ui::SetFileDialogResponder({});
}

// ---- the sub-brokerage service's grids ---------------------------------------------------

const char* kSecondStockAccount = "9800078";

// A grid as a trade page hosts it: no basket tab.
template <class V>
V* OpenInPage(TradeGrid& t, V* view, Face& face, CWnd& host, std::vector<CViewTradeM*>& views) {
    view->SetDatViewFace(&face);
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 260), &host,
                      200 + static_cast<UINT>(views.size())))
        return nullptr;
    views.push_back(view);
    view->OnInitialUpdate();
    view->SetViewData(0);
    return view;
}

// The trade layout names these grids: each is made by its class name, lays
// out its own columns and rows of its own class, a stock or futures row with
// its delete button only.
TEST_F(TradeGrid, SubBrokerageGridsAreMadeByNameWithTheirColumnsAndRows) {
    for (const char* name : {"CViewBRVTradeM", "CViewBRVTradeMFutOpt", "CViewBRVHKTradeM"}) {
        CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        std::unique_ptr<CObject> made(cls->CreateObject());
        EXPECT_NE(dynamic_cast<CViewBRVTradeM*>(made.get()), nullptr) << name;
    }
    EXPECT_EQ(RUNTIME_CLASS(CViewBRVTradeM)->m_wSchema, 0u) << "serializable, schema 0";
    EXPECT_EQ(RUNTIME_CLASS(CViewBRVTradeMFutOpt)->m_wSchema, 0u) << "serializable, schema 0";
    EXPECT_EQ(RUNTIME_CLASS(CViewBRVHKTradeM)->m_wSchema, 0u) << "serializable, schema 0";
    struct Case {
        const char* name;
        std::function<CViewBRVTradeM*()> make;
        COrder order;
        int count;
        int priceNow;
        std::vector<UINT> captions;
    } const cases[] = {
        {"stock", [] { return new CViewBRVTradeM; }, GridStockOrder("590", 1000), 12, 8,
         {37500, 37508, 37502, 37517, 37503, 37504, 37510, 37505, 37519, 37506, 51191, 37511}},
        {"futures", [] { return new CViewBRVTradeMFutOpt; }, FutOrder("17000", 2), 11, 6,
         {37500, 37508, 37502, 37504, 39016, 38124, 37519, 51236, 51191, 37513, 37514}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.order);
        CViewBRVTradeM* v = OpenAs(c.make());
        ASSERT_NE(v, nullptr);
        CXTPReportColumns* columns = v->GetGrid().GetColumns();
        ASSERT_EQ(columns->GetCount(), c.count);
        EXPECT_EQ(v->Col(TRADEM_ROLE_PRICE_NOW), c.priceNow);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(columns->Find(i)->GetCaption(), GridText(c.captions[static_cast<size_t>(i)])) << i;
        EXPECT_EQ(columns->Find(0)->GetIconID(), XTP_REPORT_NOICON) << "the check caption keeps its room";
        ASSERT_EQ(v->GetRowCount(), 1);
        EXPECT_NE(dynamic_cast<CBRVStockTradeRec*>(v->GetRow(0)), nullptr);
        auto* buttons = dynamic_cast<CDatRecItemButton*>(v->GetRow(0)->ItemOf(TRADEM_ROLE_DELETE));
        ASSERT_NE(buttons, nullptr);
        EXPECT_EQ(buttons->GetActions()->GetSize(), 1) << "delete only";
        if (v->Col(TRADEM_ROLE_SEARCH) >= 0)
            EXPECT_FALSE(columns->Find(v->Col(TRADEM_ROLE_SEARCH))->IsVisible())
                << "the contract cell has its own search button";
        v->DestroyWindow();
        host_.views.clear();
        while (!tab_->GetOrders().empty())
            store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
    }
}

// The cells of a sub-brokerage row are edited in place: a click on the
// focused quantity cell opens its picker's list, and the chosen quantity goes
// into the order and the basket tab. Typed, a quantity takes digits only.
TEST_F(TradeGrid, TheSubBrokerageCellsAreEditedInPlaceAndTheQuantityTakesDigitsOnly) {
    Put(GridStockOrder("590", 1000));
    Put(GridStockOrder("589", 2000));
    CViewBRVTradeM* v = OpenAs(new CViewBRVTradeM);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 2);
    CDatReportCtrl& grid = v->GetGrid();
    const int volCol = v->Col(TRADEM_ROLE_VOL);
    ClickCell(v, 0, volCol);
    ClickCell(v, 0, volCol);
    CComboBox* list = grid.GetInplaceList();
    ASSERT_NE(list, nullptr) << "the quantity cell opens its picker's list";
    ASSERT_GT(list->GetCount(), 1);
    if (const char* dir = std::getenv("SORVIK_PICS"))
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/brv-grid-edit.png").c_str()));
    list->SetCurSel(1);
    CString chosen;
    list->GetLBText(1, chosen);
    grid.EndEditItem(TRUE);
    win32ui::PumpPendingMessages();
    const std::int64_t vol = v->GetRow(0)->GetOrder()->Vol;
    EXPECT_EQ(Caption(v, 0, volCol), std::string(chosen.GetString()));
    EXPECT_NE(vol, 1000) << "the chosen quantity";
    EXPECT_EQ(Stored(0).Vol, vol) << "written back to the basket tab";

    // Without a picker the quantity is typed: digits only.
    auto* column = dynamic_cast<CDatReportCol*>(grid.GetColumns()->Find(volCol));
    ASSERT_NE(column, nullptr);
    column->SetPicker(nullptr, TRUE);
    ClickCell(v, 1, volCol);
    ClickCell(v, 1, volCol);
    CEdit* edit = grid.GetInplaceEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(edit->GetStyle() & ES_NUMBER, 0u);
    edit->SetWindowText("");
    for (const char k : std::string("2.5")) {
        const char text[2] = {k, 0};
        const UINT vk = k == '.' ? VK_OEM_PERIOD : static_cast<UINT>(k);
        win32ui::SimulateKey(edit->m_hWnd, vk, true, 0, text);
        win32ui::SimulateKey(edit->m_hWnd, vk, false, 0, text);
    }
    win32ui::PumpPendingMessages();
    CString typed;
    edit->GetWindowText(typed);
    EXPECT_EQ(std::string(typed.GetString()), "25");
    grid.EndEditItem(TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(v->GetRow(1)->GetOrder()->Vol, 25000) << "25 lots";
    EXPECT_EQ(Stored(1).Vol, 25000);

    // The market-price button in the focused row's price cell sets the price
    // type and leaves the cell closed.
    CXTPReportRow* r = grid.GetRows()->GetAt(1);
    const int priceCol = v->Col(TRADEM_ROLE_PRICE);
    const CRect cell = r->GetItemRect(r->GetRecord()->GetItem(priceCol));
    const CPoint button(cell.right - 12, cell.CenterPoint().y);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(v->GetRow(1)->GetOrder()->PT, VT_PT_MARKET);
    EXPECT_FALSE(grid.IsEditMode()) << "the button does not open the cell";
    EXPECT_TRUE(v->GetRow(1)->GetItem(priceCol)->IsEditable()) << "editable again after the click";
    v->DestroyWindow();
    host_.views.clear();
}

// Every basket grid edits its cells in place, in both editions: a second
// click on a quantity, price or choice cell opens its list, and the value
// chosen goes into the order and the basket tab; a cell its column makes
// read-only stays closed; a typed quantity takes digits only.
TEST_F(TradeGrid, EveryBasketGridEditsItsCellsInPlace) {
    struct Case {
        const char* name;
        std::function<CViewTradeM*()> make;
        COrder order;
        int choiceRole;    // a cell offering a list of choices
        std::function<long(const COrder&)> choice;
        int closedRole;    // a cell the grid shows only
    } const cases[] = {
        {"stock", [] { return new CViewTradeM; }, GridStockOrder("590", 2000), TRADEM_ROLE_KIND,
         [](const COrder& o) { return static_cast<long>(o.TT); }, TRADEM_ROLE_SYMBOL},
        {"futures", [] { return new CViewTradeMFutOpt; }, FutOrder("17000", 2), TRADEM_ROLE_COND,
         [](const COrder& o) { return static_cast<long>(o.Cond); }, TRADEM_ROLE_CONTRACT},
        {"emerging", [] { return new CViewTradeMEmerge; }, EmergingOrder(2000), TRADEM_ROLE_SIDE,
         [](const COrder& o) { return static_cast<long>(o.BS); }, TRADEM_ROLE_SYMBOL},
        {"hongkong", [] { return new CViewTradeMHK; }, OverseasOrder(kOverseasAccount, 400), TRADEM_ROLE_SIDE,
         [](const COrder& o) { return static_cast<long>(o.BS); }, TRADEM_ROLE_SYMBOL},
        {"overseas", [] { return new CViewBRVHKTradeM; }, OverseasOrder(kOverseasAccount, 400), TRADEM_ROLE_SIDE,
         [](const COrder& o) { return static_cast<long>(o.BS); }, TRADEM_ROLE_SYMBOL},
    };
    // Opens a cell by two clicks and picks the list's entry after the shown one.
    auto pick = [this](CViewTradeM* v, int column, const char* what) -> std::string {
        CDatReportCtrl& grid = v->GetGrid();
        ClickCell(v, 0, column);
        ClickCell(v, 0, column);
        CComboBox* list = grid.GetInplaceList();
        EXPECT_TRUE(grid.IsEditMode()) << what;
        if (!list || !list->IsWindowVisible() || list->GetCount() < 2) {
            ADD_FAILURE() << what << ": no list";
            grid.EndEditItem(FALSE);
            return {};
        }
        const int at = std::max(0, list->GetCurSel()) + 1 < list->GetCount() ? std::max(0, list->GetCurSel()) + 1 : 0;
        list->SetCurSel(at);
        CString chosen;
        list->GetLBText(at, chosen);
        grid.EndEditItem(TRUE);
        win32ui::PumpPendingMessages();
        return chosen.GetString();
    };
    const char* dir = std::getenv("SORVIK_PICS");
    for (const auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const char* ed = edition == sorvik::res::Edition::Traditional ? "tc" : "sc";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + ed);
            Put(c.order);
            CViewTradeM* v = OpenAs(c.make());
            ASSERT_NE(v, nullptr);
            ASSERT_EQ(v->GetRowCount(), 1);
            CDatReportCtrl& grid = v->GetGrid();
            const int volCol = v->Col(TRADEM_ROLE_VOL);
            auto* volColumn = grid.GetColumns()->Find(volCol);
            ASSERT_NE(volColumn, nullptr);
            EXPECT_TRUE(volColumn->GetEditOptions()->m_bDigitsOnly) << "typed quantities take digits only";

            // The quantity, from its picker's list.
            const std::int64_t before = v->GetRow(0)->GetOrder()->Vol;
            ClickCell(v, 0, volCol);
            ClickCell(v, 0, volCol);
            ASSERT_TRUE(grid.IsEditMode()) << "the quantity cell opens";
            if (dir) {
                v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                EXPECT_TRUE(win32ui::RenderWindowToPng(
                    host_.GetSafeHwnd(), (std::string(dir) + "/basket-grid-edit-" + c.name + "-" + ed + ".png").c_str()));
            }
            grid.EndEditItem(FALSE);
            win32ui::PumpPendingMessages();
            const std::string vol = pick(v, volCol, "quantity");
            EXPECT_EQ(Caption(v, 0, volCol), vol);
            EXPECT_NE(v->GetRow(0)->GetOrder()->Vol, before) << "the chosen quantity";
            EXPECT_EQ(Stored(0).Vol, v->GetRow(0)->GetOrder()->Vol) << "written back to the basket tab";

            // A choice, from its column's list.
            const long was = c.choice(*v->GetRow(0)->GetOrder());
            const std::string chosen = pick(v, v->Col(c.choiceRole), "choice");
            EXPECT_EQ(Caption(v, 0, v->Col(c.choiceRole)), chosen);
            EXPECT_NE(c.choice(*v->GetRow(0)->GetOrder()), was) << "the chosen value";
            EXPECT_EQ(c.choice(Stored(0)), c.choice(*v->GetRow(0)->GetOrder())) << "written back to the basket tab";

            // A cell the grid only shows stays closed.
            ClickCell(v, 0, v->Col(c.closedRole));
            ClickCell(v, 0, v->Col(c.closedRole));
            EXPECT_FALSE(grid.IsEditMode()) << "a read-only cell";
            v->DestroyWindow();
            host_.views.clear();
            store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
        }
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// A quantity or price cell with a list of presets also takes typed values: it
// opens showing the cell's value even when that is no preset, a typed quantity
// (digits only) reaches the order and the basket tab, a preset can still be
// chosen, and a price that is no number is refused with the price kept. The
// choice cells keep their pick-only lists.
TEST_F(TradeGrid, TheQuantityAndPriceListsAlsoTakeTypedValues) {
    struct Case {
        const char* name;
        std::function<CViewTradeM*()> make;
        COrder order;
        const char* shown;       // the quantity cell's text as the box opens
        const char* keys;        // typed into the quantity field
        const char* typed;       // what the field then holds
        std::int64_t vol;        // the order's quantity afterwards
        const char* refused = nullptr;  // digits the cell's rules refuse, with a message
    } const cases[] = {
        {"stock", [] { return new CViewBRVTradeM; }, GridStockOrder("590", 1000), "1", "3x7", "37", 37000},
        {"emerging", [] { return new CViewTradeMEmerge; }, EmergingOrder(2000), "2000", "12.34", "1234", 1234},
        {"hongkong", [] { return new CViewTradeMHK; }, OverseasOrder(kOverseasAccount, 400), "400", "1-234", "1234",
         1234},
        {"overseas", [] { return new CViewBRVHKTradeM; }, OverseasOrder(kOverseasAccount, 400), "400", "1a234", "1234",
         1234},
        {"futures", [] { return new CViewTradeMFutOpt; }, FutOrder("17000", 2), "2", "1.3", "13", 13, "150"},
    };
    auto keys = [](HWND h, const std::string& text) {
        for (const char k : text) {
            const char t[2] = {k, 0};
            const UINT vk = k == '.' ? VK_OEM_PERIOD : k == '-' ? VK_OEM_MINUS
                          : (k >= 'a' && k <= 'z') ? static_cast<UINT>(k - 'a' + 'A') : static_cast<UINT>(k);
            win32ui::SimulateKey(h, vk, true, 0, t);
            win32ui::SimulateKey(h, vk, false, 0, t);
        }
        win32ui::PumpPendingMessages();
    };
    auto enter = [](HWND h) {
        win32ui::SimulateKey(h, VK_RETURN, true, 0, "\r");
        win32ui::SimulateKey(h, VK_RETURN, false, 0, "\r");
        win32ui::PumpPendingMessages();
    };
    auto textOf = [](CComboBox* list) {
        CString t;
        list->GetWindowText(t);
        return std::string(t.GetString());
    };
    const char* dir = std::getenv("SORVIK_PICS");
    for (const auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const char* ed = edition == sorvik::res::Edition::Traditional ? "tc" : "sc";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + ed);
            Put(c.order);
            CViewTradeM* v = OpenAs(c.make());
            ASSERT_NE(v, nullptr);
            ASSERT_EQ(v->GetRowCount(), 1);
            CDatReportCtrl& grid = v->GetGrid();
            const int volCol = v->Col(TRADEM_ROLE_VOL);
            const int priceCol = v->Col(TRADEM_ROLE_PRICE) >= 0 ? v->Col(TRADEM_ROLE_PRICE) : v->Col(TRADEM_ROLE_PLAIN_PRICE);

            // Opened, the quantity box shows the cell's value and offers the presets.
            ClickCell(v, 0, volCol);
            ClickCell(v, 0, volCol);
            CComboBox* list = grid.GetInplaceList();
            ASSERT_NE(list, nullptr) << "the quantity cell opens its presets";
            EXPECT_EQ(list->GetStyle() & 3u, static_cast<DWORD>(CBS_DROPDOWN)) << "a list that takes typing";
            EXPECT_GT(list->GetCount(), 1);
            EXPECT_EQ(textOf(list), c.shown);
            if (dir) {
                v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                EXPECT_TRUE(win32ui::RenderWindowToPng(
                    host_.GetSafeHwnd(), (std::string(dir) + "/basket-typed-" + c.name + "-" + ed + ".png").c_str()));
            }
            list->ShowDropDown(FALSE);
            win32ui::PumpPendingMessages();
            ASSERT_TRUE(grid.IsEditMode()) << "the field stays open when the list closes";

            // Typed: digits only, and Enter puts it into the order and the tab.
            keys(list->m_hWnd, c.keys);
            EXPECT_EQ(textOf(list), c.typed);
            EXPECT_EQ(list->FindStringExact(-1, c.typed), CB_ERR) << "not a preset";
            enter(list->m_hWnd);
            EXPECT_FALSE(grid.IsEditMode());
            EXPECT_EQ(v->GetRow(0)->GetOrder()->Vol, c.vol);
            EXPECT_EQ(Stored(0).Vol, c.vol) << "written back to the basket tab";

            // Opened again it shows the typed value; a preset is still chosen.
            ClickCell(v, 0, volCol);
            ClickCell(v, 0, volCol);
            list = grid.GetInplaceList();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(textOf(list), c.typed);
            EXPECT_EQ(list->GetCurSel(), CB_ERR);
            list->SetCurSel(1);
            CString preset;
            list->GetLBText(1, preset);
            enter(list->m_hWnd);
            EXPECT_FALSE(grid.IsEditMode());
            EXPECT_EQ(Caption(v, 0, volCol), std::string(preset.GetString()));
            EXPECT_NE(v->GetRow(0)->GetOrder()->Vol, c.vol) << "the preset";
            EXPECT_EQ(Stored(0).Vol, v->GetRow(0)->GetOrder()->Vol);

            // A quantity the cell's rules refuse leaves the order as it was.
            if (c.refused) {
                const std::int64_t kept = v->GetRow(0)->GetOrder()->Vol;
                boxTexts_.clear();
                ClickCell(v, 0, volCol);
                ClickCell(v, 0, volCol);
                list = grid.GetInplaceList();
                ASSERT_NE(list, nullptr);
                list->ShowDropDown(FALSE);
                keys(list->m_hWnd, c.refused);
                enter(list->m_hWnd);
                EXPECT_EQ(boxTexts_.size(), 1u) << "the refusal is shown";
                EXPECT_EQ(v->GetRow(0)->GetOrder()->Vol, kept);
                EXPECT_EQ(Stored(0).Vol, kept);
                EXPECT_EQ(Caption(v, 0, volCol), std::to_string(kept));
            }

            // A price that is no number is refused; the price stays.
            const double price = v->GetRow(0)->GetOrder()->Price.ToDouble();
            const std::string priceShown = Caption(v, 0, priceCol);
            ClickCell(v, 0, priceCol);
            ClickCell(v, 0, priceCol);
            list = grid.GetInplaceList();
            ASSERT_NE(list, nullptr) << "the price cell opens its presets";
            EXPECT_EQ(textOf(list), priceShown);
            if (dir) {
                v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                EXPECT_TRUE(win32ui::RenderWindowToPng(
                    host_.GetSafeHwnd(), (std::string(dir) + "/basket-price-list-" + c.name + "-" + ed + ".png").c_str()));
            }
            list->ShowDropDown(FALSE);
            keys(list->m_hWnd, "abc");
            enter(list->m_hWnd);
            EXPECT_FALSE(grid.IsEditMode());
            EXPECT_DOUBLE_EQ(v->GetRow(0)->GetOrder()->Price.ToDouble(), price);
            EXPECT_DOUBLE_EQ(Stored(0).Price.ToDouble(), price);
            EXPECT_EQ(Caption(v, 0, priceCol), priceShown);

            // A choice cell stays pick-only.
            ClickCell(v, 0, v->Col(TRADEM_ROLE_SIDE) >= 0 ? v->Col(TRADEM_ROLE_SIDE) : v->Col(TRADEM_ROLE_KIND));
            ClickCell(v, 0, v->Col(TRADEM_ROLE_SIDE) >= 0 ? v->Col(TRADEM_ROLE_SIDE) : v->Col(TRADEM_ROLE_KIND));
            list = grid.GetInplaceList();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->GetStyle() & 3u, static_cast<DWORD>(CBS_DROPDOWNLIST));
            grid.EndEditItem(FALSE);
            v->DestroyWindow();
            host_.views.clear();
            store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
        }
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// In the basket's stock grid a typed quantity takes digits only, a typed
// price goes into the order and the tab, and the market-price button in the
// price cell sets the price type and leaves the cell closed.
TEST_F(TradeGrid, TheBasketGridTakesTypedValuesAndItsPriceButtonKeepsTheCellClosed) {
    Put(GridStockOrder("590", 1000));
    CViewTradeM* v = Open();
    ASSERT_EQ(v->GetRowCount(), 1);
    CDatReportCtrl& grid = v->GetGrid();
    const int volCol = v->Col(TRADEM_ROLE_VOL), priceCol = v->Col(TRADEM_ROLE_PRICE);
    auto type = [&](int column, const std::string& keys) {
        auto* col = dynamic_cast<CDatReportCol*>(grid.GetColumns()->Find(column));
        ASSERT_NE(col, nullptr);
        col->SetPicker(nullptr, TRUE);
        ClickCell(v, 0, column);
        ClickCell(v, 0, column);
        CEdit* edit = grid.GetInplaceEdit();
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->IsWindowVisible());
        edit->SetWindowText("");
        for (const char k : keys) {
            const char text[2] = {k, 0};
            const UINT vk = k == '.' ? VK_OEM_PERIOD : static_cast<UINT>(k);
            win32ui::SimulateKey(edit->m_hWnd, vk, true, 0, text);
            win32ui::SimulateKey(edit->m_hWnd, vk, false, 0, text);
        }
        win32ui::PumpPendingMessages();
    };
    type(volCol, "3.5");
    CEdit* edit = grid.GetInplaceEdit();
    ASSERT_NE(edit, nullptr) << "the quantity cell opens its edit box";
    CString typed;
    edit->GetWindowText(typed);
    EXPECT_EQ(std::string(typed.GetString()), "35") << "digits only";
    grid.EndEditItem(TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Vol, 35000) << "35 lots";
    EXPECT_EQ(Stored(0).Vol, 35000);

    type(priceCol, "588.5");
    edit = grid.GetInplaceEdit();
    ASSERT_NE(edit, nullptr) << "the price cell opens its edit box";
    edit->GetWindowText(typed);
    EXPECT_EQ(std::string(typed.GetString()), "588.5") << "a price keeps its point";
    grid.EndEditItem(TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_DOUBLE_EQ(v->GetRow(0)->GetOrder()->Price.ToDouble(), 588.5);
    EXPECT_DOUBLE_EQ(Stored(0).Price.ToDouble(), 588.5);

    CXTPReportRow* r = grid.GetRows()->GetAt(0);
    const CRect cell = r->GetItemRect(r->GetRecord()->GetItem(priceCol));
    const CPoint button(cell.right - 12, cell.CenterPoint().y);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.x, button.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(button.x, button.y));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(v->GetRow(0)->GetOrder()->PT, VT_PT_MARKET);
    EXPECT_EQ(Stored(0).PT, VT_PT_MARKET);
    EXPECT_FALSE(grid.IsEditMode()) << "the button does not open the cell";
    EXPECT_TRUE(v->GetRow(0)->GetItem(priceCol)->IsEditable()) << "editable again after the click";
}

// With two stock accounts the selector starts on all accounts and the account
// column shows; one account chosen shows its orders only, while the basket tab
// keeps every order. Dealing off empties the selector and the grid shows the
// tab's orders again.
TEST_F(TradeGrid, TheAccountSelectorShowsOneAccountsOrdersAndTheTabKeepsAll) {
    Put(GridStockOrder("590", 1000));
    COrder other = GridStockOrder("589", 2000);
    other.Account = kSecondStockAccount;
    Put(other);
    CViewBRVTradeM* v = OpenAs(new CViewBRVTradeM);
    ASSERT_NE(v, nullptr);
    const CString tsid = DealMgr()->GetActServiceTSID();
    v->EnableDeal(tsid, TRUE);
    CComboBox* combo = v->AccountCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 3);
    CString first;
    combo->GetLBText(0, first);
    EXPECT_EQ(first, GridText(47265));
    EXPECT_TRUE(v->GetComboAccount().IsEmpty());
    EXPECT_TRUE(v->GetGrid().GetColumns()->Find(v->Col(TRADEM_ROLE_ACCOUNT))->IsVisible());
    ASSERT_EQ(v->GetRowCount(), 2);
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(v->SelectComboAccount(i));
        ASSERT_EQ(v->GetRowCount(), 1);
        EXPECT_EQ(v->GetRow(0)->GetOrder()->Account, v->GetComboAccount());
        EXPECT_EQ(tab_->GetOrders().size(), 2u);
    }
    ASSERT_TRUE(v->SelectComboAccount(0));
    EXPECT_EQ(v->GetRowCount(), 2);
    v->EnableDeal(tsid, FALSE);
    EXPECT_EQ(combo->GetCount(), 0);
    EXPECT_EQ(v->GetRowCount(), 2) << "the tab's orders again";
}

// In a trade page the grid has no basket tab: an order handed to it stays in
// the grid, and once the broker accepted it the row goes, so it cannot leave
// twice.
TEST_F(TradeGrid, AGridWithoutBasketTabKeepsHandedOrdersUntilAccepted) {
    std::vector<CViewTradeM*> views;
    CViewBRVTradeM* v = OpenInPage(*this, new CViewBRVTradeM, face_, host_, views);
    ASSERT_NE(v, nullptr);
    COrder order = GridStockOrder("590", 1000);
    v->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&order));
    ASSERT_EQ(v->GetRowCount(), 1);
    EXPECT_FALSE(v->GetRow(0)->GetBasketKey().IsEmpty());
    EXPECT_TRUE(tab_->GetOrders().empty()) << "no tab of this grid";
    boxAnswer_ = IDYES;
    EXPECT_TRUE(v->SendCheckedOrders());
    Settle();
    ASSERT_EQ(NewBooks().size(), 1u);
    EXPECT_EQ(v->GetRowCount(), 0) << "the accepted order left the grid";
    v->DestroyWindow();
}

// A grid whose basket tab is gone has nowhere to put a file's orders: its
// rows stay and nothing is said.
TEST_F(TradeGrid, AGridWithoutItsBasketTabImportsNothing) {
    Put(GridStockOrder("600", 2000));
    CViewTradeM* v = Open();
    ASSERT_EQ(v->GetRowCount(), 1);
    const std::string path = std::string(std::getenv("HOME")) + "/tabless.xml";
    ASSERT_TRUE(v->ExportOrdersFile(path.c_str()));
    v->SetBucketTabKey("NO-SUCH-TAB");
    UINT message = 1;
    boxTexts_.clear();
    EXPECT_FALSE(v->ImportOrdersFile(path.c_str(), &message));
    EXPECT_EQ(message, 0u);
    EXPECT_EQ(v->GetRowCount(), 1);
    EXPECT_EQ(tab_->GetOrders().size(), 1u);
    EXPECT_TRUE(boxTexts_.empty());
    std::remove(path.c_str());
}

// A file whose orders all belong to another market leaves the grid and the
// basket tab as they were, and says so.
TEST_F(TradeGrid, AFileOfAnotherMarketKeepsTheRowsAndSaysSo) {
    Put(GridStockOrder("600", 2000));
    CViewBRVTradeM* stock = OpenAs(new CViewBRVTradeM);
    ASSERT_NE(stock, nullptr);
    const std::string path = std::string(std::getenv("HOME")) + "/stock-orders.xml";
    ASSERT_TRUE(stock->ExportOrdersFile(path.c_str()));
    stock->DestroyWindow();
    host_.views.clear();
    while (!tab_->GetOrders().empty())
        store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
    Put(OverseasOrder(kOverseasAccount, 400));
    CViewBRVHKTradeM* overseas = OpenAs(new CViewBRVHKTradeM);
    ASSERT_NE(overseas, nullptr);
    ASSERT_EQ(overseas->GetRowCount(), 1);
    win32ui::SetFileDialogResponder([&](win32ui::FileDialogEvent& e) {
        e.files = {path};
        return IDOK;
    });
    boxTexts_.clear();
    win32ui::ClickDlgItem(overseas->GetSafeHwnd(), IDC_TRADEM_IMPORT);
    win32ui::SetFileDialogResponder({});
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], GridText(59790).GetString());
    EXPECT_EQ(overseas->GetRowCount(), 1);
    EXPECT_EQ(tab_->GetOrders().size(), 1u);
}

// A trade page's grid keeps its orders in its settings: stored with the
// page and read back by the next grid, which shows them again.
TEST_F(TradeGrid, AGridWithoutBasketTabReadsItsOrdersBackFromItsSettings) {
    std::vector<CViewTradeM*> views;
    CViewBRVTradeM* v = OpenInPage(*this, new CViewBRVTradeM, face_, host_, views);
    ASSERT_NE(v, nullptr);
    COrder order = GridStockOrder("590", 2000);
    v->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&order));
    ASSERT_EQ(v->GetRowCount(), 1);
    v->SetKeepOrders(TRUE);
    CXTPPropExchangeXMLNode px(FALSE, nullptr, "View-1");
    v->DoPropExchange(&px);
    v->DoPropExchange(&px);   // a second save replaces the first
    const std::string xml = px.GetXML().GetString();
    EXPECT_NE(xml.find("KeepOrder"), std::string::npos) << xml;
    size_t elements = 0;
    for (size_t at = xml.find("<UserUI"); at != std::string::npos; at = xml.find("<UserUI", at + 1)) ++elements;
    EXPECT_EQ(elements, 2u) << "the section and its one element: " << xml;
    v->DestroyWindow();
    views.clear();
    CViewBRVTradeM* again = OpenInPage(*this, new CViewBRVTradeM, face_, host_, views);
    ASSERT_NE(again, nullptr);
    px.SetLoading(TRUE);
    again->DoPropExchange(&px);
    ASSERT_EQ(again->GetRowCount(), 1);
    EXPECT_EQ(again->GetRow(0)->GetOrder()->Vol, 2000);
    EXPECT_EQ(again->GetRow(0)->GetOrder()->Account, CString(kGridStockAccount));
    EXPECT_FALSE(again->GetRow(0)->GetBasketKey().IsEmpty());
    EXPECT_TRUE(again->IsKeepOrders());
    again->DestroyWindow();
}

// Saved orders none of which the grid can take again (here a stock grid's,
// read by a futures and options grid) are not dropped unseen; one that fits
// among them shows without a word.
TEST_F(TradeGrid, SavedOrdersThatAllNoLongerFitAreNotDroppedUnseen) {
    std::vector<CViewTradeM*> views;
    CViewBRVTradeM* stock = OpenInPage(*this, new CViewBRVTradeM, face_, host_, views);
    ASSERT_NE(stock, nullptr);
    COrder order = GridStockOrder("590", 2000);
    stock->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&order));
    ASSERT_EQ(stock->GetRowCount(), 1);
    CXTPPropExchangeXMLNode px(FALSE, nullptr, "View-1");
    stock->DoPropExchange(&px);
    const CString saved = px.GetXML();
    struct Case {
        std::function<CViewBRVTradeM*()> make;
        int rows;
        size_t boxes;
    } const cases[] = {
        {[] { return new CViewBRVTradeMFutOpt; }, 0, 1},
        {[] { return new CViewBRVTradeM; }, 1, 0},
    };
    for (const Case& c : cases) {
        CViewBRVTradeM* again = OpenInPage(*this, c.make(), face_, host_, views);
        ASSERT_NE(again, nullptr);
        CXTPPropExchangeXMLNode in(TRUE, nullptr, "View-1");
        ASSERT_TRUE(in.LoadFromString(saved));
        boxTexts_.clear();
        again->DoPropExchange(&in);
        EXPECT_EQ(again->GetRowCount(), c.rows);
        ASSERT_EQ(boxTexts_.size(), c.boxes);
        if (c.boxes)
            EXPECT_EQ(boxTexts_[0], GridText(59791).GetString());
        again->DestroyWindow();
    }
    stock->DestroyWindow();
}

// Orders handed to a grid whose selector shows one account: the selector
// goes back to its first entry and the grid shows the basket tab's orders,
// the handed ones among them. An import likewise replaces every order of the
// tab, those the selector kept out of the grid too.
TEST_F(TradeGrid, HandedAndImportedOrdersShowWithTheSelectorOnItsFirstEntry) {
    COrder other = GridStockOrder("589", 2000);
    other.Account = kSecondStockAccount;
    Put(other);
    Put(GridStockOrder("590", 1000));
    CViewBRVTradeM* v = OpenAs(new CViewBRVTradeM);
    ASSERT_NE(v, nullptr);
    v->EnableDeal(DealMgr()->GetActServiceTSID(), TRUE);
    CComboBox* combo = v->AccountCombo();
    ASSERT_NE(combo, nullptr);
    int second = -1;
    for (int i = 1; i < combo->GetCount(); ++i)
        if (v->SelectComboAccount(i) && v->GetComboAccount() == kSecondStockAccount)
            second = i;
    ASSERT_GT(second, 0);
    ASSERT_TRUE(v->SelectComboAccount(second));
    ASSERT_EQ(v->GetRowCount(), 1);
    COrder a = GridStockOrder("591", 1000), b = GridStockOrder("592", 3000, VT_BS_SELL);
    COrderArray handed;
    handed.Add(&a);
    handed.Add(nullptr);
    handed.Add(&b);
    v->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), reinterpret_cast<LPARAM>(&handed));
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(tab_->GetOrders().size(), 4u);
    ASSERT_EQ(v->GetRowCount(), 4) << "all accounts: every order of the tab";

    // The second account's order alone goes to a file and comes back.
    ASSERT_TRUE(v->SelectComboAccount(second));
    ASSERT_EQ(v->GetRowCount(), 1);
    const std::string path = std::string(std::getenv("HOME")) + "/second-account.xml";
    ASSERT_TRUE(v->ExportOrdersFile(path.c_str()));
    ASSERT_TRUE(v->ImportOrdersFile(path.c_str()));
    EXPECT_EQ(combo->GetCurSel(), 0);
    ASSERT_EQ(tab_->GetOrders().size(), 1u) << "the file's orders replace the whole tab";
    EXPECT_EQ(Stored(0).Account, CString(kSecondStockAccount));
    ASSERT_EQ(v->GetRowCount(), 1);
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Vol, 2000);
}

// A strategy's leg written to an orders file does not come back into a
// futures grid: it belongs to the strategy's own window.
TEST_F(TradeGrid, AStrategyLegOfAFileStaysOutOfTheFuturesGrid) {
    Put(FutOrder("17000", 2));
    COrder leg = FutOrder("17010", 1);
    leg.OrderFlags |= VT_FLAG_STRATEGY;
    Put(leg);
    CViewBRVTradeMFutOpt* f = OpenAs(new CViewBRVTradeMFutOpt);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->GetRowCount(), 2);
    const std::string path = std::string(std::getenv("HOME")) + "/futures.xml";
    ASSERT_TRUE(f->ExportOrdersFile(path.c_str()));
    ASSERT_TRUE(f->ImportOrdersFile(path.c_str()));
    ASSERT_EQ(f->GetRowCount(), 1);
    EXPECT_EQ(f->GetRow(0)->GetOrder()->Vol, 2);
    EXPECT_EQ(f->GetRow(0)->GetOrder()->OrderFlags & VT_FLAG_STRATEGY, 0);
    EXPECT_EQ(tab_->GetOrders().size(), 1u);
}

// A row whose price becomes a limit price again takes the price it trades
// at now on its side: the best ask for a buy, the best bid for a sell.
TEST_F(TradeGrid, ALimitPriceAgainIsThePriceOfTheRowsSide) {
    Put(GridStockOrder("590", 1000));
    Put(GridStockOrder("590", 1000, VT_BS_SELL));
    CViewBRVTradeM* v = OpenAs(new CViewBRVTradeM);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 2);
    CStockKey* key = StockMgr()->GetPoolStockKey("2330.TW");
    ASSERT_NE(key, nullptr);
    const double ask = COrderUtil::GetFitPrice(key, VT_BS_BUY), bid = COrderUtil::GetFitPrice(key, VT_BS_SELL);
    ASSERT_GT(ask, 0);
    ASSERT_NE(ask, bid) << "the quotes have a spread";
    for (int row = 0; row < 2; ++row) {
        ChooseKind(v, row, VT_TT_ODDLOT);
        EXPECT_DOUBLE_EQ(v->GetRow(row)->GetOrder()->Price.ToDouble(), row == 0 ? ask : bid) << row;
        EXPECT_DOUBLE_EQ(Stored(static_cast<size_t>(row)).Price.ToDouble(), row == 0 ? ask : bid) << "written back";
    }
}

// The row limit of orders handed to a grid counts the rows shown before the
// command: 498 rows take three more whole; past 500 a command adds none and
// says so.
TEST_F(TradeGrid, HandedOrdersPassTheRowLimitWholeOrNotAtAll) {
    std::vector<CViewTradeM*> views;
    CViewBRVTradeM* v = OpenInPage(*this, new CViewBRVTradeM, face_, host_, views);
    ASSERT_NE(v, nullptr);
    auto hand = [&](int count) {
        std::vector<COrder> orders(static_cast<size_t>(count), GridStockOrder("590", 1000));
        COrderArray list;
        for (COrder& o : orders) list.Add(&o);
        return v->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), reinterpret_cast<LPARAM>(&list));
    };
    EXPECT_EQ(hand(kTradeMMaxRows - 2), 1);
    ASSERT_EQ(v->GetRowCount(), kTradeMMaxRows - 2);
    boxTexts_.clear();
    hand(3);
    EXPECT_EQ(v->GetRowCount(), kTradeMMaxRows + 1);
    EXPECT_TRUE(boxTexts_.empty());
    EXPECT_EQ(hand(2), 1);
    EXPECT_EQ(v->GetRowCount(), kTradeMMaxRows + 1) << "none of the command's orders";
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], GridText(38875).GetString());
    v->DestroyWindow();
}

// A batch of overseas orders asks for the customer's confirmation when the
// overseas trade setting wants one, as a single order does.
TEST_F(TradeGrid, AnOverseasBatchAsksAsTheOverseasSettingWants) {
    Put(OverseasOrder(kOverseasAccount, 400));
    CViewBRVHKTradeM* v = OpenAs(new CViewBRVHKTradeM);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 1);
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    const DWORD before = setting->words[CTradePriceSetting::kOverseasWord];
    const std::string ask = GridText(57803).GetString();
    auto asked = [&] {
        return std::any_of(boxTexts_.begin(), boxTexts_.end(),
                           [&](const std::string& t) { return t.rfind(ask, 0) == 0; });
    };
    boxAnswer_ = IDNO;
    setting->words[CTradePriceSetting::kOverseasWord] = 0;
    boxTexts_.clear();
    v->SendCheckedOrders();
    Settle();
    EXPECT_FALSE(asked()) << "no confirmation wanted";
    setting->words[CTradePriceSetting::kOverseasWord] = CTradePriceSetting::kConfirm2;
    boxTexts_.clear();
    v->SendCheckedOrders();
    Settle();
    EXPECT_TRUE(asked());
    setting->words[CTradePriceSetting::kOverseasWord] = before;
}

// Pictures of the stock and futures grids with their account selector.
TEST_F(TradeGrid, PicturesOfTheSubBrokerageGrids) {
    const char* dir = std::getenv("SORVIK_PICS");
    if (!dir) GTEST_SKIP() << "no picture folder";
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Simplified ? "-cn" : "";
        Put(GridStockOrder("590", 1000));
        COrder other = GridStockOrder("588.5", 3000, VT_BS_SELL);
        other.Account = kSecondStockAccount;
        Put(other);
        host_.SetWindowPos(nullptr, 0, 0, 1200, 240, SWP_NOMOVE | SWP_NOZORDER);
        CViewBRVTradeM* v = OpenAs(new CViewBRVTradeM, CRect(0, 0, 1200, 240));
        ASSERT_NE(v, nullptr);
        v->EnableDeal(DealMgr()->GetActServiceTSID(), TRUE);
        v->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/brv-grid" + tag + ".png").c_str()));
        v->DestroyWindow();
        host_.views.clear();
        while (!tab_->GetOrders().empty())
            store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
        Put(FutOrder("17000", 2));
        const std::vector<CSymbolInfoFutOpt> months = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "TXF");
        ASSERT_GE(months.size(), 2u);
        Put(ContractOrder(VT_DEAL_FUTURE_COMBO, months[0], &months[1]));
        // Months of two products form no spread: its row shows "--".
        const std::vector<CSymbolInfoFutOpt> mini = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "MXF");
        ASSERT_GE(mini.size(), 1u);
        Put(ContractOrder(VT_DEAL_FUTURE_COMBO, months[0], &mini[0]));
        CViewBRVTradeMFutOpt* f = OpenAs(new CViewBRVTradeMFutOpt, CRect(0, 0, 1200, 240));
        ASSERT_NE(f, nullptr);
        f->EnableDeal(DealMgr()->GetActServiceTSID(), TRUE);
        f->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/brv-futopt-grid" + tag + ".png").c_str()));
        f->DestroyWindow();
        host_.views.clear();
        while (!tab_->GetOrders().empty())
            store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
        Put(OverseasOrder(kOverseasAccount, 400));
        CViewBRVHKTradeM* o = OpenAs(new CViewBRVHKTradeM, CRect(0, 0, 1200, 240));
        ASSERT_NE(o, nullptr);
        o->EnableDeal(DealMgr()->GetActServiceTSID(), TRUE);
        o->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/brv-overseas-grid" + tag + ".png").c_str()));
        o->DestroyWindow();
        host_.views.clear();
        while (!tab_->GetOrders().empty())
            store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// A grid whose service's trade defaults have their fifth value set: its
// futures rows get the open/close check box (the simulated service's layout
// sets none, so the grid's rows are given those defaults).
class CheckOffsetRow : public CBRVStockTradeRec {
public:
    using CBRVStockTradeRec::CBRVStockTradeRec;

protected:
    CXTPReportRecordItem* NewOffsetCell(const COrder& o) override {
        TradeDefaultSetting defaults;
        defaults.Values[4] = 1;
        return NewFutOptOffsetCell(o, &defaults);
    }
};
class CheckOffsetGrid : public CViewBRVTradeMFutOpt {
protected:
    CTradeMRec* NewRow(BOOL bChecked, CActionArgs* pDelete, std::unique_ptr<COrder> order, CActionArgs* pSecond,
                       const CString& basketKey) override {
        return new CheckOffsetRow(bChecked, pDelete, std::move(order), pSecond, basketKey, &Plan());
    }
};

// The open/close cell of a futures and options row: the check box
// "automatic" for a futures order of a service whose trade defaults have
// their fifth value set, else the choice of the codes its market kind takes.
TEST_F(TradeGrid, TheOpenCloseCellFollowsTheServicesTradeDefaults) {
    struct Case {
        int deal;
        int fifth;   // -1: the service's defaults could not be had
        int offset;
        bool check;
        bool ticked;
    } const cases[] = {
        {VT_DEAL_FUTURE, 1, VT_OFFSET_AUTO, true, true},   {VT_DEAL_FUTURE, 1, VT_OFFSET_OPEN, true, false},
        {VT_DEAL_FUTURE, 0, VT_OFFSET_AUTO, false, false}, {VT_DEAL_FUTURE, -1, VT_OFFSET_AUTO, false, false},
        {VT_DEAL_OPTION, 1, VT_OFFSET_AUTO, false, false}, {VT_DEAL_FUTURE_COMBO, 1, VT_OFFSET_CLOSE, false, false},
    };
    for (const Case& c : cases) {
        COrder o = FutOrder("17000", 1);
        o.DealType = c.deal;
        o.Offset = c.offset;
        TradeDefaultSetting defaults;
        defaults.Values[4] = c.fifth;
        std::unique_ptr<CXTPReportRecordItem> cell(
            CBRVStockTradeRec::NewFutOptOffsetCell(o, c.fifth < 0 ? nullptr : &defaults));
        ASSERT_NE(cell, nullptr);
        auto* box = dynamic_cast<CDatRecItemCheck*>(cell.get());
        EXPECT_EQ(box != nullptr, c.check) << c.deal << " " << c.fifth;
        if (box) {
            EXPECT_EQ(box->IsChecked() != FALSE, c.ticked);
            EXPECT_EQ(box->GetCaption(nullptr), GridText(37369));
            continue;
        }
        auto* choice = dynamic_cast<CDatRecItemComboOffset*>(cell.get());
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(GridChoices(choice), (std::vector<DWORD_PTR>{VT_OFFSET_AUTO, VT_OFFSET_OPEN, VT_OFFSET_CLOSE}));
        EXPECT_EQ(choice->GetCaption(nullptr), CTradeFormatUtil::GetOffserString(c.offset));
        EXPECT_FALSE(choice->GetEditOptions(nullptr, FALSE)->m_bAllowEdit) << "chosen, not typed";
    }

    // The grid on the simulated service: its defaults ask for no check box.
    Put(FutOrder("17000", 1));
    CViewBRVTradeMFutOpt* plain = OpenAs(new CViewBRVTradeMFutOpt);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->GetRowCount(), 1);
    EXPECT_NE(plain->GetRow(0)->OffsetItem(), nullptr);
    EXPECT_EQ(GridChoices(plain->GetRow(0)->OffsetItem()),
              (std::vector<DWORD_PTR>{VT_OFFSET_AUTO, VT_OFFSET_OPEN, VT_OFFSET_CLOSE}));
    plain->DestroyWindow();
    host_.views.clear();

    // A click on the check box sets the order's code and writes it back.
    CheckOffsetGrid* v = OpenAs(new CheckOffsetGrid);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 1);
    auto* box = dynamic_cast<CDatRecItemCheck*>(v->GetRow(0)->ItemOf(TRADEM_ROLE_OFFSET));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(v->GetRow(0)->GetOrder()->Offset, VT_OFFSET_OPEN);
    EXPECT_FALSE(box->IsChecked());
    // The customer clicks the box at the cell's left.
    auto clickBox = [&] {
        CDatReportCtrl& grid = v->GetGrid();
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        CXTPReportRow* r = grid.GetRows()->GetAt(0);
        ASSERT_NE(r, nullptr);
        const CRect cell = r->GetItemRect(box);
        const CPoint pt(cell.left + 10, cell.CenterPoint().y);
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        win32ui::PumpPendingMessages();
    };
    clickBox();
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(v->GetRow(0)->GetOrder()->Offset, VT_OFFSET_AUTO);
    EXPECT_EQ(Stored(0).Offset, VT_OFFSET_AUTO) << "written back to the basket tab";
    clickBox();
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(Stored(0).Offset, VT_OFFSET_OPEN);
}

// A leg of an option strategy in the futures and options grid is the report
// library's strategy row: side and contract fixed, volume, price, open/close
// and condition still the customer's, each edit written back.
TEST_F(TradeGrid, AStrategyLegIsTheStrategyRowOfTheFuturesGrid) {
    Put(FutOrder("17000", 1));
    COrder leg = FutOrder("17050", 2);
    leg.OrderFlags |= VT_FLAG_STRATEGY;
    leg.BS = VT_BS_SELL;
    leg.Offset = VT_OFFSET_AUTO;
    Put(leg);
    CViewBRVTradeMFutOpt* v = OpenAs(new CViewBRVTradeMFutOpt);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 2);
    CTradeMRec* plain = RowWhere(v, [](const COrder& o) { return !(o.OrderFlags & VT_FLAG_STRATEGY); });
    CTradeMRec* strategy = RowWhere(v, [](const COrder& o) { return (o.OrderFlags & VT_FLAG_STRATEGY) != 0; });
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(strategy, nullptr);
    EXPECT_NE(dynamic_cast<CBRVStockTradeRec*>(strategy), nullptr);
    ASSERT_EQ(strategy->GetItemCount(), v->GetGrid().GetColumns()->GetCount());

    EXPECT_NE(dynamic_cast<CDatRecItemSymbolSearch*>(plain->ItemOf(TRADEM_ROLE_CONTRACT)), nullptr);
    EXPECT_EQ(dynamic_cast<CDatRecItemSymbolSearch*>(strategy->ItemOf(TRADEM_ROLE_CONTRACT)), nullptr)
        << "the strategy's contract";
    const int row = strategy->GetIndex();
    EXPECT_EQ(Caption(v, row, v->Col(TRADEM_ROLE_CONTRACT)).rfind("TX00", 0), 0u);
    ASSERT_NE(strategy->SideItem(), nullptr);
    EXPECT_FALSE(strategy->SideItem()->IsEnabled()) << "the strategy's side";
    EXPECT_TRUE(plain->SideItem()->IsEnabled());
    auto* buttons = dynamic_cast<CDatRecItemButton*>(strategy->ItemOf(TRADEM_ROLE_DELETE));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->GetActions()->GetSize(), 1);
    EXPECT_EQ(buttons->GetActions()->GetAt(0)->nActionID, DAT_ACTION_DELETE);
    EXPECT_EQ(buttons->GetActions()->GetAt(0)->nValue, DAT_IMAGE_DELETE) << "the waste bin, not the change pencil";
    EXPECT_EQ(Caption(v, row, v->Col(TRADEM_ROLE_OFFSET)), CTradeFormatUtil::GetOffserString(VT_OFFSET_AUTO).GetString());

    // The customer's cells of the leg, each written back.
    const size_t stored = Stored(0).OrderFlags & VT_FLAG_STRATEGY ? 0 : 1;
    TypeVolume(v, row, 3);
    EXPECT_EQ(Stored(stored).Vol, 3);
    TypePrice(v, row, 17060);
    EXPECT_EQ(Stored(stored).Price.ToDouble(), 17060);
    ASSERT_NE(strategy->OffsetItem(), nullptr);
    ASSERT_TRUE(strategy->OffsetItem()->SetSelItemData(VT_OFFSET_CLOSE));
    Notify(v, row, v->Col(TRADEM_ROLE_OFFSET), XTP_NM_REPORT_VALUECHANGED);
    EXPECT_EQ(Stored(stored).Offset, VT_OFFSET_CLOSE);
    ASSERT_TRUE(strategy->CondItem()->SetSelItemData(VT_COND_FOK));
    Notify(v, row, v->Col(TRADEM_ROLE_COND), XTP_NM_REPORT_VALUECHANGED);
    EXPECT_EQ(Stored(stored).Cond, VT_COND_FOK);
    EXPECT_TRUE(Stored(stored).OrderFlags & VT_FLAG_STRATEGY) << "still a strategy leg";

    // A strategy's leg read back from an orders file is dropped: the file
    // brings only the plain order.
    const CString path = (home_.path() / "legs.xml").string().c_str();
    ASSERT_TRUE(v->ExportOrdersFile(path));
    ASSERT_TRUE(v->ImportOrdersFile(path));
    ASSERT_EQ(v->GetRowCount(), 1);
    EXPECT_EQ(RowWhere(v, [](const COrder& o) { return (o.OrderFlags & VT_FLAG_STRATEGY) != 0; }), nullptr);
}

// An emerging-stock order in the stock grid is the report library's
// emerging-stock row: its market's trade type, no credit, shares, limit
// prices only, and a button that sends the row by itself.
TEST_F(TradeGrid, AnEmergingOrderIsTheEmergingRowOfTheStockGrid) {
    Put(GridStockOrder("590", 1000));
    COrder emergingOrder = EmergingOrder(1500);
    emergingOrder.DealerCode = TradeMEmergingDealers().front().first;
    Put(emergingOrder);
    CViewBRVTradeM* v = OpenAs(new CViewBRVTradeM);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 2);
    CTradeMRec* stock = RowWhere(v, [](const COrder& o) { return o.DealType == VT_DEAL_STOCK; });
    CTradeMRec* emerging = RowWhere(v, [](const COrder& o) { return o.DealType == VT_DEAL_EMERGING; });
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(emerging, nullptr);
    ASSERT_EQ(emerging->GetItemCount(), v->GetGrid().GetColumns()->GetCount());
    const int row = emerging->GetIndex();
    EXPECT_EQ(Caption(v, row, v->Col(TRADEM_ROLE_KIND)), CTradeFormatUtil::FormatStockTypeString(VT_TT_EMERGING).GetString());
    EXPECT_EQ(emerging->KindItem(), nullptr) << "no trade type to choose";
    EXPECT_EQ(emerging->CreditItem(), nullptr);
    EXPECT_NE(stock->KindItem(), nullptr);
    EXPECT_EQ(Caption(v, row, v->Col(TRADEM_ROLE_VOL)), "1500") << "shares";
    ASSERT_NE(emerging->PriceItem(), nullptr);
    EXPECT_FALSE(emerging->PriceItem()->IsButtonActive()) << "limit prices only";
    EXPECT_TRUE(stock->PriceItem()->IsButtonActive());
    auto* buttons = dynamic_cast<CDatRecItemButton*>(emerging->ItemOf(TRADEM_ROLE_DELETE));
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->GetActions()->GetSize(), 2);
    EXPECT_EQ(buttons->GetActions()->GetAt(0)->nActionID, DAT_ACTION_DELETE);
    EXPECT_EQ(buttons->GetActions()->GetAt(1)->nActionID, DAT_ACTION_SEND);
    EXPECT_EQ(buttons->GetActions()->GetAt(0)->nValue, DAT_IMAGE_DELETE) << "the waste bin, not the change pencil";
    EXPECT_EQ(dynamic_cast<CDatRecItemButton*>(stock->ItemOf(TRADEM_ROLE_DELETE))->GetActions()->GetSize(), 1);

    const size_t stored = Stored(0).DealType == VT_DEAL_EMERGING ? 0 : 1;
    TypeVolume(v, row, 2000);
    EXPECT_EQ(Stored(stored).Vol, 2000);
    TypePrice(v, row, 591);
    EXPECT_EQ(Stored(stored).Price.ToDouble(), 591);

    // The row's send button: the order leaves by itself.
    v->GetGrid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CXTPReportRow* r = v->GetGrid().GetRows()->GetAt(row);
    ASSERT_NE(r, nullptr);
    const CRect cell = r->GetItemRect(buttons);
    int sendX = -1;
    for (int x = cell.left; x < cell.right && sendX < 0; ++x)
        if (buttons->HitTestButton(cell, CPoint(x, cell.CenterPoint().y)) == 1)
            sendX = x + 3;
    ASSERT_GE(sendX, 0) << "the send button is in the cell";
    const CPoint pt(sendX, cell.CenterPoint().y);
    boxTexts_.clear();
    v->GetGrid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    v->GetGrid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    Settle();
    const auto books = NewBooks();
    ASSERT_EQ(books.size(), 1u) << "only the emerging row left" << (boxTexts_.empty() ? std::string("-") : boxTexts_.back());
    EXPECT_EQ(books[0].qOriginal, 2000);
    EXPECT_EQ(books[0].promoteBroker, emergingOrder.DealerCode.str()) << "with its dealer";
}

// Cells that follow the order: a Taiwan stock row's choice cells and its
// four-digit volume, a two-leg row's fixed side and signed price, the
// overseas price types without a price of their own.
TEST_F(TradeGrid, TheRowsCellsFollowTheOrder) {
    COrder stock = GridStockOrder("590", 3000);
    stock.CurrencyName = "台幣";
    Put(stock);
    CViewBRVTradeM* s = OpenAs(new CViewBRVTradeM);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetRowCount(), 1);
    EXPECT_NE(dynamic_cast<CDatRecItemComboTT*>(s->GetRow(0)->KindItem()), nullptr);
    EXPECT_NE(dynamic_cast<CDatRecItemComboOT*>(s->GetRow(0)->CreditItem()), nullptr);
    EXPECT_EQ(s->GetRow(0)->VolItem()->GetEditOptions(nullptr, FALSE)->m_nMaxLength, 4) << "lots";
    ASSERT_NE(s->GetRow(0)->PriceItem(), nullptr);
    EXPECT_EQ(s->GetRow(0)->PriceItem()->GetEditOptions(nullptr, FALSE)->m_nMaxLength, 9) << "a price";
    EXPECT_EQ(Caption(s, 0, s->Col(TRADEM_ROLE_CURRENCY)), "台幣");
    s->DestroyWindow();
    host_.views.clear();
    store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);

    const std::vector<CSymbolInfoFutOpt> months = FindTradeContracts(VT_DEAL_FUTURE_COMBO, "TXF");
    ASSERT_GE(months.size(), 2u);
    Put(FutOrder("17000", 1));
    Put(ContractOrder(VT_DEAL_FUTURE_COMBO, months[0], &months[1]));
    CViewBRVTradeMFutOpt* f = OpenAs(new CViewBRVTradeMFutOpt);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->GetRowCount(), 2);
    CTradeMRec* single = RowWhere(f, [](const COrder& o) { return !o.IsTwoLeg(); });
    CTradeMRec* spread = RowWhere(f, [](const COrder& o) { return o.IsTwoLeg(); });
    ASSERT_NE(single, nullptr);
    ASSERT_NE(spread, nullptr);
    EXPECT_TRUE(single->SideItem()->IsEnabled());
    for (CTradeMRec* row : {single, spread}) {
        ASSERT_NE(row->PriceItem(), nullptr);
        EXPECT_EQ(row->PriceItem()->GetEditOptions(nullptr, FALSE)->m_nMaxLength, 9) << "a contract's price";
    }
    EXPECT_FALSE(spread->SideItem()->IsEnabled()) << "the legs' sides";
    single->AnyPriceItem()->OnEditChanged(nullptr, "-5");
    EXPECT_EQ(single->AnyPriceItem()->GetValue(), 17000) << "a contract's price is not below zero";
    spread->AnyPriceItem()->OnEditChanged(nullptr, "-5");
    EXPECT_EQ(spread->AnyPriceItem()->GetValue(), -5) << "a spread's may be";
    f->DestroyWindow();
    host_.views.clear();
    while (!tab_->GetOrders().empty())
        store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);

    struct Case {
        int tt, pt;
        bool priced;
    } const cases[] = {
        {0, VT_PT_LIMIT, true}, {VT_TT_GTC, VT_PT_LIMIT, true}, {VT_TT_GTC, VT_PT_MARKET, false},
        {0, 54, false},         {0, 7, false},
    };
    for (const Case& c : cases) {
        COrder o = OverseasOrder(kOverseasAccount, 400);
        o.TT = c.tt;
        o.PT = c.pt;
        o.GTCParam1 = c.pt;   // tells the rows apart
        Put(o);
    }
    CViewBRVHKTradeM* h = OpenAs(new CViewBRVHKTradeM);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->GetRowCount(), 5);
    for (const Case& c : cases) {
        CTradeMRec* row = RowWhere(h, [&](const COrder& o) { return o.TT == c.tt && o.PT == c.pt; });
        ASSERT_NE(row, nullptr) << c.tt << " " << c.pt;
        ASSERT_NE(row->AnyPriceItem(), nullptr);
        EXPECT_EQ(row->AnyPriceItem()->IsEditable() != FALSE, c.priced) << c.tt << " " << c.pt;
    }
    // An overseas volume takes at most nine characters (its column's limit).
    CXTPReportColumn* volume = h->GetGrid().GetColumns()->Find(h->Col(TRADEM_ROLE_VOL));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(h->GetRow(0)->VolItem()->GetEditOptions(volume, FALSE)->m_nMaxLength, 9);
    h->DestroyWindow();
    host_.views.clear();

    // A row given no order builds no cells.
    CBRVStockTradeRec empty(TRUE, new CActionArgs, nullptr, new CActionArgs, "");
    empty.BuildItems(2);
    EXPECT_EQ(empty.GetItemCount(), 0);
    EXPECT_EQ(empty.GetOrder(), nullptr);
}

TEST_F(TradeGrid, PicturesOfTheStrategyAndEmergingRows) {
    const char* dir = std::getenv("SORVIK_PICS");
    if (!dir) GTEST_SKIP() << "no picture folder";
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Simplified ? "-cn" : "";
        auto clear = [&] {
            for (CViewTradeM* view : host_.views) view->DestroyWindow();
            host_.views.clear();
            while (!tab_->GetOrders().empty())
                store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
        };
        host_.SetWindowPos(nullptr, 0, 0, 1200, 200, SWP_NOMOVE | SWP_NOZORDER);
        Put(FutOrder("17000", 1));
        COrder leg = FutOrder("17050", 2);
        leg.OrderFlags |= VT_FLAG_STRATEGY;
        leg.BS = VT_BS_SELL;
        leg.Offset = VT_OFFSET_AUTO;
        Put(leg);
        CViewBRVTradeMFutOpt* f = OpenAs(new CViewBRVTradeMFutOpt, CRect(0, 0, 1200, 200));
        ASSERT_NE(f, nullptr);
        f->EnableDeal(DealMgr()->GetActServiceTSID(), TRUE);
        f->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/brv-strategy-grid" + tag + ".png").c_str()));
        clear();
        Put(FutOrder("17000", 1));
        COrder auto_ = FutOrder("17010", 3);
        auto_.Offset = VT_OFFSET_AUTO;
        Put(auto_);
        CheckOffsetGrid* c = OpenAs(new CheckOffsetGrid, CRect(0, 0, 1200, 200));
        ASSERT_NE(c, nullptr);
        c->EnableDeal(DealMgr()->GetActServiceTSID(), TRUE);
        c->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/brv-offset-check-grid" + tag + ".png").c_str()));
        clear();
        Put(GridStockOrder("590", 1000));
        Put(EmergingOrder(1500));
        CViewBRVTradeM* e = OpenAs(new CViewBRVTradeM, CRect(0, 0, 1200, 200));
        ASSERT_NE(e, nullptr);
        e->EnableDeal(DealMgr()->GetActServiceTSID(), TRUE);
        e->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/brv-emerging-grid" + tag + ".png").c_str()));
        clear();
        // The good-till cells, scrolled into view.
        host_.SetWindowPos(nullptr, 0, 0, 1200, 160, SWP_NOMOVE | SWP_NOZORDER);
        COrder gtc = OverseasOrder(kOverseasAccount, 400);
        gtc.TT = VT_TT_GTC;
        gtc.GTCRule = VT_GTC_RULE_DATE;
        gtc.GTCParam1 = 93005;
        gtc.GTCParam2 = 20240105;
        EXPECT_TRUE(VTPrice::FromText("61.5", &gtc.GTCPrice));
        Put(gtc);
        COrder none = gtc;
        none.GTCParam1 = VT_GTC_NO_TIME;
        none.GTCParam2 = VT_GTC_NO_DATE;
        none.GTCPrice = VTPrice();
        Put(none);
        Put(OverseasOrder(kOverseasAccount, 800));
        CViewBRVHKTradeM* o = OpenAs(new CViewBRVHKTradeM, CRect(0, 0, 1200, 160));
        ASSERT_NE(o, nullptr);
        o->EnableDeal(DealMgr()->GetActServiceTSID(), TRUE);
        o->GetGrid().SendMessage(WM_HSCROLL, SB_RIGHT, 0);
        o->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(host_.GetSafeHwnd(), (std::string(dir) + "/brv-gtc-cells" + tag + ".png").c_str()));
        clear();
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

} // namespace

// Accepted orders leave together on the notice of sent orders; an order whose
// answer was lost stays in the grid and the tab; codes other than the
// results, and a grid that keeps its orders, leave the rows alone.
TEST_F(TradeGrid, TheNoticeOfSentOrdersTakesOnlyTheAcceptedRows) {
    Put(GridStockOrder("583", 1000));
    Put(GridStockOrder("582", 2000));
    CViewTradeM* v = Open();
    ASSERT_EQ(v->GetRowCount(), 2);
    QuickTradeBroker().SetFault("eMultiOrder.aspx", {sim::BrokerFault::AnswerLost, 0});
    boxAnswer_ = IDYES;
    EXPECT_TRUE(v->SendCheckedOrders());
    Settle();
    QuickTradeBroker().ClearFaults();
    EXPECT_EQ(v->GetRowCount(), 2) << "no answer: the orders may not have left";
    EXPECT_EQ(tab_->GetOrders().size(), 2u);

    // By hand: other codes and a missing list only refresh.
    for (WPARAM code : {WPARAM{100}, WPARAM{103}})
        EXPECT_EQ(v->SendMessage(WM_VT_SENT_ORDERS, code, 0), 1);
    COrderArray none;
    EXPECT_EQ(v->SendMessage(WM_VT_SENT_ORDERS, VT_SENT_NEW, reinterpret_cast<LPARAM>(&none)), 1);
    EXPECT_EQ(v->GetRowCount(), 2);

    // Kept orders stay although accepted.
    v->SetKeepOrders(TRUE);
    EXPECT_TRUE(v->SendCheckedOrders());
    Settle();
    EXPECT_EQ(v->GetRowCount(), 2);
    // Then sent again without keeping: both leave, once each.
    v->SetKeepOrders(FALSE);
    const size_t before = NewBooks().size();
    EXPECT_TRUE(v->SendCheckedOrders());
    Settle();
    EXPECT_EQ(NewBooks().size(), before + 2);
    EXPECT_EQ(v->GetRowCount(), 0);
    EXPECT_TRUE(tab_->GetOrders().empty());
}

// An overseas order good till a date goes only with a rule the service takes:
// the trade library words the refusal, the grid sends nothing and shows the row.
TEST_F(TradeGrid, AGoodTillOrderWithABadRuleIsNotSent) {
    COrder o = OverseasOrder(kOverseasAccount, 400);
    o.TT = VT_TT_GTC;
    o.GTCRule = VT_GTC_RULE_DATE;
    o.GTCParam2 = 20200101;   // long past
    Put(o);
    CViewBRVHKTradeM* v = OpenAs(new CViewBRVHKTradeM);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 1);
    const size_t requests = QuickTradeBroker().RequestCount();
    boxTexts_.clear();
    UINT failed = 0;
    EXPECT_FALSE(v->SendCheckedOrders(&failed));
    EXPECT_EQ(failed, 0u) << "no message of the grid's own";
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], COrderUtil::OrderCheckErrorString(VT_CHECK_BAD_GTC_DATE).GetString());
    // The row's own send button checks the same.
    boxTexts_.clear();
    DAT_NM_REPORTACTION nm{};
    nm.item.pRow = v->GetGrid().GetRows()->GetAt(0);
    nm.nActionID = DAT_ACTION_SEND;
    nm.item.hdr.hwndFrom = v->GetGrid().GetSafeHwnd();
    nm.item.hdr.idFrom = IDC_TRADEM_GRID;
    nm.item.hdr.code = DAT_NM_ACTIONCLICK;
    v->SendMessage(WM_NOTIFY, IDC_TRADEM_GRID, reinterpret_cast<LPARAM>(&nm));
    Settle();
    EXPECT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(QuickTradeBroker().RequestCount(), requests) << "nothing left";
    EXPECT_EQ(v->GetRowCount(), 1);
}

// The grid asks for its widths after it is resized and after the customer
// has dragged a column's edge: no column stays narrower than its text.
// After a batch went out the columns fit the rows' texts again (here with
// Keep orders ticked, so the row stays and no removal refits them).
TEST_F(TradeGrid, TheColumnsFitAgainAfterABatchWentOut) {
    Put(GridStockOrder("583", 1000));
    CViewBRVTradeM* v = OpenAs(new CViewBRVTradeM);
    ASSERT_NE(v, nullptr);
    v->SetKeepOrders(TRUE);
    CDatReportCtrl& grid = v->GetGrid();
    CXTPReportColumn* symbol = grid.GetColumns()->Find(v->Col(TRADEM_ROLE_SYMBOL));
    ASSERT_NE(symbol, nullptr);
    grid.AdjustColWidth(FALSE, {-1, 10});
    const int fitted = symbol->GetWidth();
    ASSERT_GT(fitted, 30);
    symbol->SetWidth(12);
    boxAnswer_ = IDYES;
    v->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADEM_SEND, BN_CLICKED),
                   reinterpret_cast<LPARAM>(v->GetDlgItem(IDC_TRADEM_SEND)->GetSafeHwnd()));
    Settle();
    EXPECT_EQ(NewBooks().size(), 1u);
    ASSERT_EQ(v->GetRowCount(), 1);
    EXPECT_EQ(symbol->GetWidth(), fitted);
}

TEST_F(TradeGrid, TheColumnsFitTheirTextsAgainAfterAResize) {
    Put(GridStockOrder("583", 1000));
    CViewBRVTradeM* v = OpenAs(new CViewBRVTradeM);
    ASSERT_NE(v, nullptr);
    CDatReportCtrl& grid = v->GetGrid();
    CXTPReportColumn* account = nullptr;
    for (int i = 0; i < grid.GetColumns()->GetCount() && !account; ++i)
        if (CXTPReportColumn* c = grid.GetColumns()->GetAt(i);
            c->IsAutoSize() && c->IsVisible() && c->GetItemIndex() != 7 && !c->GetCaption().IsEmpty())
            account = c;
    ASSERT_NE(account, nullptr);
    grid.AdjustColWidth(FALSE, {-1, 10});
    const int fitted = account->GetWidth();
    ASSERT_GT(fitted, 30);
    account->SetWidth(12);
    CRect rc;
    grid.GetWindowRect(&rc);
    grid.SetWindowPos(nullptr, 0, 0, rc.Width() - 40, rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    // As a fresh fit gives it (the shown width follows the narrower grid).
    auto fitsNow = [&] {
        const int now = account->GetWidth();
        grid.AdjustColWidth(FALSE, {-1, 10});
        return now > 12 && now == account->GetWidth();
    };
    EXPECT_TRUE(fitsNow()) << "after the grid was resized";

    // A drag of the column's right edge to the left, in the header.
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const CRect col = account->GetRect();
    const CPoint from(col.right - 1, col.top + col.Height() / 2);
    const CPoint to(col.left + 8, from.y);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(fitsNow()) << "after the customer narrowed it";
}

namespace {

// A grid that counts the runs of its layout hook.
class HookCountingGrid : public CViewBRVTradeM {
public:
    void AdjustButtons() override { ++hooks; }
    int hooks = 0;
};

} // namespace

// A row's delete button, answered Yes: the row leaves the grid and the tab,
// the columns fit the remaining rows again and the layout hook runs.
TEST_F(TradeGrid, ARowsDeleteButtonRefitsTheColumnsAndRunsTheLayoutHook) {
    Put(GridStockOrder("583", 1000));
    Put(GridStockOrder("582", 2000));
    auto* v = OpenAs(new HookCountingGrid);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 2);
    CDatReportCtrl& grid = v->GetGrid();
    CXTPReportColumn* fitted = nullptr;
    for (int i = 0; i < grid.GetColumns()->GetCount() && !fitted; ++i)
        if (CXTPReportColumn* c = grid.GetColumns()->GetAt(i);
            c->IsAutoSize() && c->IsVisible() && c->GetItemIndex() != 7 && !c->GetCaption().IsEmpty())
            fitted = c;
    ASSERT_NE(fitted, nullptr);
    const int hooksBefore = v->hooks;

    // Answered No: nothing changes.
    boxAnswer_ = IDNO;
    boxTexts_.clear();
    ClickCell(v, 0, v->Col(TRADEM_ROLE_DELETE));
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], GridText(37463).GetString());
    EXPECT_EQ(v->GetRowCount(), 2);
    EXPECT_EQ(v->hooks, hooksBefore);

    fitted->SetWidth(12);
    boxAnswer_ = IDYES;
    ClickCell(v, 0, v->Col(TRADEM_ROLE_DELETE));
    EXPECT_EQ(v->GetRowCount(), 1);
    EXPECT_EQ(tab_->GetOrders().size(), 1u);
    const int now = fitted->GetWidth();
    grid.AdjustColWidth(FALSE, {-1, 10});
    EXPECT_GT(now, 12);
    EXPECT_EQ(now, fitted->GetWidth()) << "as a fresh fit gives it";
    EXPECT_GT(v->hooks, hooksBefore);
}

namespace {

// Whether every shown auto-size column is as wide as a fresh fit makes it.
bool ColumnsFitted(CDatReportCtrl& grid) {
    std::vector<int> before;
    CXTPReportColumns* columns = grid.GetColumns();
    for (int i = 0; i < columns->GetCount(); ++i)
        before.push_back(columns->GetAt(i)->GetWidth());
    grid.AdjustColWidth(FALSE, {-1, 10});
    for (int i = 0; i < columns->GetCount(); ++i)
        if (CXTPReportColumn* c = columns->GetAt(i); c->IsAutoSize() && c->IsVisible() && c->GetWidth() != before[i])
            return false;
    return true;
}

} // namespace

// An imported file's orders replace the rows and the columns fit them.
TEST_F(TradeGrid, ImportedOrdersRefitTheColumns) {
    Put(GridStockOrder("590", 1000));
    Put(GridStockOrder("588.5", 3000, VT_BS_SELL));
    CViewBRVTradeM* v = OpenAs(new CViewBRVTradeM);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetRowCount(), 2);
    const std::string path = std::string(std::getenv("HOME")) + "/refit-orders.xml";
    ASSERT_TRUE(v->ExportOrdersFile(path.c_str()));
    for (int i = 0; i < v->GetGrid().GetColumns()->GetCount(); ++i)
        v->GetGrid().GetColumns()->GetAt(i)->SetWidth(12);
    UINT message = 1;
    ASSERT_TRUE(v->ImportOrdersFile(path.c_str(), &message));
    EXPECT_EQ(message, 0u);
    EXPECT_EQ(v->GetRowCount(), 2);
    EXPECT_EQ(tab_->GetOrders().size(), 2u);
    EXPECT_TRUE(ColumnsFitted(v->GetGrid()));
    std::remove(path.c_str());
}

// A batch check that fails is logged under "CViewBRVTradeM" by every
// sub-brokerage grid, the overseas and futures ones too, with its tag and
// the message shown as the line's text.
TEST_F(TradeGrid, TheSubBrokerageGridsLogTheirSendChecksUnderOneName) {
    struct Case {
        const char* name;
        std::function<CViewBRVTradeM*()> make;
        COrder order;
        void (*spoil)(COrder&);
        UINT message;
        const char* tag;
    };
    const COrder stock = GridStockOrder("590", 1000);
    const Case cases[] = {
        {"stopped", [] { return new CViewBRVTradeM; }, stock, [](COrder& o) { o.OrderFlags = VT_FLAG_NO_SEND; },
         37021, "CHECK_STOP"},
        {"no side", [] { return new CViewBRVTradeM; }, stock, [](COrder& o) { o.BS = VT_BS_NONE; }, 37453,
         "CHECK_BS"},
        {"no price", [] { return new CViewBRVTradeM; }, stock, [](COrder& o) { o.Price = VTPrice(); }, 37452,
         "CHECK_PRICE"},
        {"no volume", [] { return new CViewBRVTradeM; }, stock, [](COrder& o) { o.Vol = 0; }, 37460, "CHECK_VOL"},
        {"odd lots as whole lots", [] { return new CViewBRVTradeM; }, stock, [](COrder& o) { o.Vol = 1500; }, 59590,
         "CHECK_VOL"},
        {"emerging 1500 shares", [] { return new CViewBRVTradeM; }, stock,
         [](COrder& o) {
             o.DealType = VT_DEAL_EMERGING;
             o.Vol = 1500;
         },
         59590, "CHECK_ZERO"},
        {"futures grid", [] { return new CViewBRVTradeMFutOpt; }, FutOrder("17000", 2),
         [](COrder& o) { o.BS = VT_BS_NONE; }, 37453, "CHECK_BS"},
        {"overseas grid", [] { return new CViewBRVHKTradeM; }, OverseasOrder(kOverseasAccount, 400),
         [](COrder& o) { o.BS = VT_BS_NONE; }, 37453, "CHECK_BS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (!tab_->GetOrders().empty())
            store_.RemoveOrder(host_.GetSafeHwnd(), tab_->GetKey(), tab_->GetOrders().front()->key);
        COrder bad = c.order;
        c.spoil(bad);
        Put(bad);
        sorvik::test::TempHome logHome;
        CQVLog* previous = CQvLogMgr::GetLog();
        CQVLog log;
        ASSERT_TRUE(log.storage((logHome.path() / "Log").c_str(), "Trade", "TR", FALSE, FALSE));
        CQvLogMgr::Init(&log);
        CViewBRVTradeM* v = OpenAs(c.make());
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->GetRowCount(), 1);
        boxTexts_.clear();
        UINT failed = 0;
        const BOOL sent = v->SendCheckedOrders(&failed);
        CQvLogMgr::Init(previous);
        EXPECT_FALSE(sent);
        EXPECT_EQ(failed, c.message);
        ASSERT_EQ(boxTexts_.size(), 1u);
        EXPECT_EQ(boxTexts_[0], GridText(c.message).GetString());
        std::string all;
        ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), all)) << log.GetFilePath();
        EXPECT_NE(all.find(std::string("CViewBRVTradeM\t") + c.tag + "\t" + boxTexts_[0]), std::string::npos) << all;
        const std::string own = v->GetRuntimeClass()->m_lpszClassName;
        if (own != "CViewBRVTradeM")
            EXPECT_EQ(all.find(own + "\tCHECK_"), std::string::npos) << all;
        v->DestroyWindow();
        host_.views.clear();
    }
}

TEST_F(TradeGrid, TheHongKongButtonsCloseUpOnceAndStayWhenThePageIsShownAgain) {
    // The grid's rows close the gap of the market-price button before the
    // form's first layout; neither that layout nor a later one (the basket
    // window's each time the page shows) may move the buttons again.
    Put(OverseasOrder(kOverseasAccount, 400));
    CViewTradeM* v = OpenAs(new CViewTradeMHK);
    ASSERT_NE(v, nullptr);
    auto rectOf = [v](UINT id) {
        CRect r;
        v->GetDlgItem(id)->GetWindowRect(&r);
        v->ScreenToClient(&r);
        return r;
    };
    auto gridTop = [v] {
        CRect r;
        v->GetGrid().GetWindowRect(&r);
        v->ScreenToClient(&r);
        return r.top;
    };
    const UINT row[] = {IDC_TRADEM_CHECK_ALL, IDC_TRADEM_CLEAR_ALL, IDC_TRADEM_SEND, IDC_TRADEM_DELETE, IDC_TRADEM_KEEP,
                        IDC_TRADEM_IMPORT, IDC_TRADEM_EXPORT};
    std::vector<CRect> first;
    for (UINT id : row) first.push_back(rectOf(id));
    for (size_t i = 1; i < first.size(); ++i) EXPECT_GE(first[i].left, first[i - 1].right) << row[i] << " overlaps";
    EXPECT_GE(gridTop(), first[0].bottom);
    const int top = gridTop();
    for (int again = 0; again < 2; ++again) {
        v->SendMessage(WM_INITIALUPDATE, 0, 0);
        for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(rectOf(row[i]), first[i]) << row[i];
        EXPECT_EQ(gridTop(), top);
    }
}
