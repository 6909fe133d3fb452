// The trade book on the simulated broker: the accounting group of the
// service's trade-book layout as tabs whose views are made on first
// activation, unloaded by a logout and loaded again on the next showing; the
// frame manager's floating bar that holds it, its size on the monitor, the
// command that shows it and the login state it passes on once.
#include "trade/orderentry/tradebookwnd.h"

#include "trade/orderentry/datviewwnd.h"
#include "trade/quick/datbucketwnd.h"
#include "common/menu/menuconfig.h"
#include "common/menu/tradeviewsets.h"
#include "trade/views/tradeviewmsgs.h"
#include "trade/views/viewtabcontainer.h"
#include "win32/dlgtemplate.h"

#include "app/framemgr/framemgr.h"
#include "app/framemgr/tradebookbar.h"
#include "qvtrade/dealmgr.h"
#include "qvreport/qvreport.h"
#include "qvtradeview/viewbase.h"
#include "trade/connection/tradesvcconfig.h"
#include "resources/ui.h"
#include "win32/app.h"
#include "win32/monitor.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

void ActiveService() {
    ASSERT_NE(DealMgr(), nullptr);
    if (DealMgr()->GetActServiceTSID().IsEmpty()) ASSERT_TRUE(DealMgr()->SetActService(0));
}

// The frame manager's window, made the application's main window, with the
// built-in resources.
CFrameMgr* MakeFrameMgr(CWinApp& app) {
    sorvik::res::InstallResourceLoaders();
    auto* mgr = new CFrameMgr;
    if (!mgr->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr)) {
        delete mgr;
        return nullptr;
    }
    app.m_pMainWnd = mgr;
    return mgr;
}

TEST(TradeBook, TheAccountingGroupAsTabsLoadedAgainAfterALogout) {
    ActiveService();
    CFrameWnd* parent = new CFrameWnd;
    ASSERT_TRUE(parent->Create(nullptr, "book", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500)));
    CTradeBookWnd book;
    ASSERT_TRUE(book.Create(parent));
    EXPECT_EQ(book.GetDlgCtrlID(), 9988);
    EXPECT_FALSE(book.IsLoaded());
    EXPECT_EQ(book.GetTabCount(), 0);

    ASSERT_TRUE(book.LoadTradeBook());
    EXPECT_TRUE(book.IsLoaded());
    ASSERT_EQ(book.GetTabCount(), 2);
    EXPECT_EQ(book.GetTabCaption(0), CString("證券帳務"));
    EXPECT_EQ(book.GetTabCaption(1), CString("期貨帳務"));
    EXPECT_EQ(book.GetTab().GetCurSel(), 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(book.GetView(1), nullptr) << "made on its first activation only";
    EXPECT_EQ(book.GetGroupKind(), 13);
    EXPECT_EQ(book.GetTradeBar(), nullptr);
    EXPECT_EQ(book.GetActiveViewWnd(), nullptr);

    book.EnableDealAll(FALSE, DealMgr()->GetActServiceTSID());
    EXPECT_FALSE(book.IsLoaded()) << "a logout unloads the book";
    ASSERT_TRUE(book.LoadTradeBook());
    EXPECT_TRUE(book.IsLoaded());
    EXPECT_EQ(book.GetTabCount(), 2) << "the views of the last load are gone";
    book.DestroyWindow();
    parent->DestroyWindow();
}

TEST(TradeBook, TheFrameManagersBarShowsTheBookOnItsCommand) {
    ActiveService();
    CWinApp app("TradeBookTest");
    CFrameMgr* mgr = MakeFrameMgr(app);
    ASSERT_NE(mgr, nullptr);
    ASSERT_TRUE(mgr->CreateTradeBookBar());
    CTradeBookBar* bar = mgr->GetTradeBookBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetDockFrame(), nullptr);
    EXPECT_FALSE(bar->IsBookShown()) << "hidden until asked for";
    EXPECT_FALSE(bar->GetTradeBook()->IsLoaded());

    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetMonitorInfo(::MonitorFromWindow(mgr->m_hWnd, MONITOR_DEFAULTTONEAREST), &info));
    const CRect area(info.rcMonitor);
    EXPECT_EQ(bar->GetFloatingSize(), CSize(area.Width() * 4 / 5, area.Height() * 2 / 3));
    CRect dock;
    bar->GetDockFrame()->GetWindowRect(&dock);
    EXPECT_EQ(dock.TopLeft(), CPoint(area.left + area.Width() / 10, area.top + area.Height() / 4));

    // The trade menu's command shows the book, loaded.
    mgr->SendMessage(WM_COMMAND, CFrameMgr::kCmdTradeBook, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(bar->IsBookShown());
    EXPECT_TRUE(bar->GetTradeBook()->IsLoaded());
    EXPECT_EQ(bar->GetTradeBook()->GetTabCount(), 2);
    CString caption;
    bar->GetWindowText(caption);
    EXPECT_FALSE(caption.IsEmpty());
    if (const char* dir = std::getenv("TRADE_BOOK_PNG_DIR"))
        win32ui::RenderWindowToPng(bar->GetDockFrame()->GetSafeHwnd(), (std::string(dir) + "/tradebook.png").c_str());

    // The login state reaches the book once per change.
    const CString tsid = DealMgr()->GetActServiceTSID();
    bar->SetLoginState(FALSE, tsid);
    EXPECT_EQ(bar->GetLoginState(), 0);
    EXPECT_FALSE(bar->GetTradeBook()->IsLoaded());
    bar->EnsureLayout();
    EXPECT_TRUE(bar->GetTradeBook()->IsLoaded());
    bar->SetLoginState(FALSE, tsid);
    EXPECT_TRUE(bar->GetTradeBook()->IsLoaded()) << "the same state again does nothing";
    bar->SetLoginState(TRUE, tsid);
    EXPECT_EQ(bar->GetLoginState(), 1);

    mgr->DestroyTradeBookBar();
    EXPECT_EQ(mgr->GetTradeBookBar(), nullptr);
    app.m_pMainWnd = nullptr;
    mgr->DestroyWindow();
}

// The bar is made by the first ask (after the main frame's first paint, or
// the command), once; one made after a trading login takes that login.
TEST(TradeBook, TheFrameManagersBarIsMadeByItsFirstAskWithTheLastLogin) {
    ActiveService();
    CWinApp app("TradeBookTest");
    CFrameMgr* mgr = MakeFrameMgr(app);
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GetTradeBookBar(), nullptr);
    const CString tsid = DealMgr()->GetActServiceTSID();
    mgr->ApplyLoginState(FRAMEMGR_LOGGED_IN, tsid);   // before the bar is made
    mgr->SendMessage(WM_COMMAND, CFrameMgr::kCmdTradeBook, 0);
    win32ui::PumpPendingMessages();
    CTradeBookBar* bar = mgr->GetTradeBookBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsBookShown());
    EXPECT_EQ(bar->GetLoginState(), 1);
    EXPECT_TRUE(mgr->EnsureTradeBookBar());
    EXPECT_EQ(mgr->GetTradeBookBar(), bar) << "made once";
    mgr->DestroyTradeBookBar();
    EXPECT_FALSE(mgr->EnsureTradeBookBar()) << "not made again once tried";
    app.m_pMainWnd = nullptr;
    mgr->DestroyWindow();
}

// The book's tabs are tab containers that keep their frame activation (the
// shown sub-view becomes the active view of the book's frame); orders routed
// to the book go to the container's sub-tab the first order names, and
// nowhere when that sub-tab does not exist.
TEST(TradeBook, OrdersRoutedToATabContainerReachTheSubTabTheyName) {
    ActiveService();
    CWinApp app("TradeBookTest");
    CFrameMgr* mgr = MakeFrameMgr(app);
    ASSERT_NE(mgr, nullptr);
    CFrameWnd* parent = new CFrameWnd;
    ASSERT_TRUE(parent->Create(nullptr, "book", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500)));
    CTradeBookWnd book;
    ASSERT_TRUE(book.Create(parent));
    book.MoveWindow(0, 0, 880, 460);
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    ASSERT_TRUE(book.LoadTradeBook());
    win32ui::PumpPendingMessages();
    // The second tab: a container of three order-entry views.
    CTradeViewGroup* group = GetMenuConfig()->GetTradeViewGroups().FindGroup(kTradeBookGroupId);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->m_viewXml.size(), 2u);
    group->m_viewXml[1] = "<View-1 Class=\"CViewTabContainer\" Description=\"期貨帳務\" ViewData=\"3\" InitView=\"0\">"
                          "<View-0 Class=\"CViewTrade\" Description=\"一\"/><View-1 Class=\"CViewTrade\" "
                          "Description=\"二\"/><View-2 Class=\"CViewTrade\" Description=\"三\"/></View-1>";
    book.GetTab().SetCurSel(1);
    book.SendMessage(WM_DATVIEW_ACTIVATETAB);
    auto* container = dynamic_cast<CViewTabContainer*>(book.GetView(1));
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetNoFrameActivation(), 0);
    ASSERT_GT(container->GetTab().GetItemCount(), 2);

    COrder order;
    order.StockID = "2330.TW";
    order.SubViewIndex = 2;
    COrderPtrArray orders;
    orders.Add(&order);
    EXPECT_EQ(book.RouteToTargetView(0, reinterpret_cast<LPARAM>(&orders)), 1);
    EXPECT_EQ(container->GetCurSel(), 2);
    ASSERT_NE(container->GetCurrentSubView(), nullptr);
    EXPECT_EQ(parent->GetActiveView(), container->GetCurrentSubView()) << "the frame's active view";
    order.SubViewIndex = 9;
    EXPECT_EQ(book.RouteToTargetView(0, reinterpret_cast<LPARAM>(&orders)), 0) << "no such sub-tab";
    EXPECT_EQ(container->GetCurSel(), 2);

    book.DestroyWindow();
    EXPECT_EQ(parent->GetActiveView(), nullptr) << "the destroyed view is forgotten";
    AfxSetDialogTemplateLoader(nullptr);
    parent->DestroyWindow();
    app.m_pMainWnd = nullptr;
    mgr->DestroyWindow();
}

// The window hosts (the trade book, a view set's window and the order
// basket) name an order's source from the service's own configuration, and
// name nothing for a source or service it does not list.
TEST(TradeBook, TheHostsNameAnOrderSourceFromTheServicesConfiguration) {
    ActiveService();
    CWinApp app("TradeBookTest");
    CFrameMgr* mgr = MakeFrameMgr(app);
    ASSERT_NE(mgr, nullptr);
    CFrameWnd* parent = new CFrameWnd;
    ASSERT_TRUE(parent->Create(nullptr, "hosts", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    CTradeBookWnd book;
    ASSERT_TRUE(book.Create(parent));
    auto* set = new CDatViewWnd;
    ASSERT_TRUE(set->Create(parent, 9911));
    CDatBucketWnd basket;
    ASSERT_TRUE(basket.Create(parent, 9912));
    const CString tsid = DealMgr()->GetActServiceTSID();
    struct Case {
        CString tsid;
        WORD type;
        char code;
        const char* name;
    } const cases[] = {
        {tsid, 1, 'W', "網路下單"}, {tsid, 1, 'Z', ""}, {tsid, 9, 'W', ""}, {"nosuch", 1, 'W', ""}, {"", 1, 'W', ""},
    };
    for (CDatViewInterface* host :
         {static_cast<CDatViewInterface*>(&book), static_cast<CDatViewInterface*>(set), static_cast<CDatViewInterface*>(&basket)})
        for (const Case& c : cases) {
            CString name = "unchanged";
            host->GetOrderSourceName(name, c.tsid, c.type, c.code);
            EXPECT_EQ(name, CString(c.name)) << c.tsid.GetString() << " " << c.type << c.code;
        }
    basket.DestroyWindow();
    set->DestroyWindow();
    delete set;
    book.DestroyWindow();
    parent->DestroyWindow();
    app.m_pMainWnd = nullptr;
    mgr->DestroyWindow();
}

// A basket page's view works with the configuration of the trade library's
// active service, not whatever configuration the report library last held.
TEST(TradeBook, BasketPagesTakeTheActiveServicesConfiguration) {
    ActiveService();
    CWinApp app("TradeBookTest");
    CFrameMgr* mgr = MakeFrameMgr(app);
    ASSERT_NE(mgr, nullptr);
    CTradeSvcConfig* config = GetTradeSvcConfig(DealMgr()->GetActServiceTSID());
    ASSERT_NE(config, nullptr);
    CFrameWnd* parent = new CFrameWnd;
    ASSERT_TRUE(parent->Create(nullptr, "basket", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 400)));
    IActReportConfig* held = QVGetReportConfigUtil();
    QVSetReportConfigUtil(nullptr);
    CBucketOrderMgr store;
    CDatBucketWnd basket;
    basket.SetStore(&store);
    ASSERT_TRUE(basket.Create(parent, 9912));
    basket.SetInst("X");
    basket.MoveWindow(0, 0, 900, 400);
    basket.SwitchKind(BUCKET_SET_STOCK);
    QVSetReportConfigUtil(held);
    ASSERT_GE(basket.GetPageCount(), 1);
    CViewBase* view = basket.GetView(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetActiveConfigFace(), static_cast<IActReportConfig*>(config));
    basket.DestroyWindow();
    parent->DestroyWindow();
    app.m_pMainWnd = nullptr;
    mgr->DestroyWindow();
}

} // namespace
