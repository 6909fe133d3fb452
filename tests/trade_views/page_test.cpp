// The trade page and its views on the simulated broker: the broker's trade
// layout (through the real libtshld.so) gives the groups, views are made by
// class name, orders typed into the page's bar leave through the deal
// manager, and the query cycle of titled views runs against the proxy.
#include <array>
#include "logged_in_session.h"
#include "trade/orderentry/datview.h"
#include "trade/orderentry/tradepage.h"
#include "qvtrade/order.h"
#include "trade/views/tradegroupdoc.h"
#include "trade/connection/tradepanes.h"
#include "trade/orderentry/tradepanemanager.h"
#include "trade/reports/reportmodedata.h"
#include "trade/reports/tradereportdlg.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/views/viewtabcontainer.h"
#include "trade/views/viewtitlebase.h"
#include "trade/views/viewtrade.h"
#include "trade/views/viewfooter.h"
#include "kit/xtpreportcolumn.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"
#include "trade/orderentry/viewtradefolder.h"
#include "trade/orderentry/datviewwnd.h"
#include "trade/orderentry/tradeviewwnd.h"
#include "trade/connection/menuhandlers.h"
#include "trade/views/tradekinds.h"
#include "common/menu/tradeviewsets.h"
#include "qvtrade/layout.h"
#include "app/doc/qvdoc.h"
#include "trade/quick/viewtradem.h"
#include "trade/quick/datbucketwnd.h"
#include "trade/quick/viewtrademvariants.h"

#include "app/doc/childframe.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/mainframe/tradepaneswitch.h"
#include "app/mainframe/newsbarhost.h"
#include "kit/xtbutton.h"
#include "common/menu/menuconfig.h"
#include "common/base/qvcpathmgr.h"
#include "kit/xtppropexchange.h"
#include "qvcommon/qvcommon.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/stockmgr.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradecontext.h"
#include "qvtrade/tradebarlayout.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/menuhandlers.h"
#include "resources/strings.h"
#include "broker_env.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "stock/stock_books.h"
#include "resources/ui.h"
#include "win32/afxwin.h"
#include "win32/dlgtemplate.h"
#include "win32/app.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"
#include "win32/wnddc.h"
#include "kit/xtpframe.h"
#include "zirevu/regconfig.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"
#include "qvlog/qvlogmgr.h"
#include "test_home.h"

#include "web/htmlmessagewnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

const char* kService = sorvik::test::kTradeService;
const char* kStockAccount = "9800031";
const char* kFutAccount = "F900031";

CString Str(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The customer logs in when a test first needs the connection.
sorvik::test::BrokerEnv* g_env = sorvik::test::AddBrokerEnv(sorvik::test::BrokerEnv::Options{
    .login = "D123456781",
    .password = "views-Pw-3317",
    .customer = "王下單",
    .accounts = {{kStockAccount, "S"}, {kFutAccount, "F"}},
    .reportGrids = false,
    .tradeStockMgr = false,
    .logIn = false,
});
sim::SimBroker& Broker() { return g_env->Broker(); }

bool EnsureLoggedIn() {
    CDealMgr* mgr = DealMgr();
    if (mgr->TradeConnState(kService) == VT_CONN_READY)
        return true;
    HWND owner = g_env->NewResultsWindow();
    bool ok = g_env->LogIn(owner);
    DestroyWindow(owner);
    return ok && mgr->TradeConnState(kService) == VT_CONN_READY;
}

// The window a trade page sits in: it records the jumps the page asks of its
// frame and deletes the orders they carry, as a main frame does.
struct Jump {
    WPARAM wParam = 0;
    CString symbol;
};

class HostFrame : public CFrameWnd {
public:
    std::vector<Jump> jumps;

protected:
    LRESULT OnJump(WPARAM wParam, LPARAM lParam) {
        std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
        jumps.push_back({wParam, order ? order->ID : CString()});
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostFrame, CFrameWnd)
    ON_MESSAGE(WM_MAINFRAME_TRADEJUMP, OnJump)
END_MESSAGE_MAP()

// Sets an attribute of a view element (path: the nested "View-i" indexes) of
// a group in the layout store.
void SetViewAttr(CXTPPropExchange* store, DWORD group, std::vector<int> path, const char* name, const char* value) {
    store->SetLoading(TRUE);
    CXTPPropExchangeEnumeratorPtr groups(store->GetEnumerator("GroupDoc"));
    POSITION pos = groups->GetPosition(0, TRUE);
    while (pos) {
        std::unique_ptr<CXTPPropExchange> g(groups->GetNext(pos));
        DWORD id = 0;
        PX_DWord(g.get(), "ID", id, 0);
        if (id != group)
            continue;
        std::vector<std::unique_ptr<CXTPPropExchange>> chain;
        CXTPPropExchange* at = g.get();
        at->SetLoading(FALSE);
        for (int i : path) {
            chain.emplace_back(at->GetSection(CTradeGroupDoc::ViewElementName(i)));
            at = chain.back().get();
            at->SetLoading(FALSE);
        }
        if (auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(at))
            node->SetCompactMode(TRUE);
        CString v = value;
        PX_String(at, name, v);
        return;
    }
    FAIL() << "no group " << group;
}

class Page : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override {
        Broker().ClearFaults();
        ASSERT_TRUE(EnsureLoggedIn());
        // The program's form templates (the stock group's batch grid is 422).
        AfxSetDialogTemplateLoader(&sorvik_dialog_template);
        auto answer = [this](const auto& e) {
            boxTexts_.push_back(e.text);
            return (e.type & MB_YESNO) == MB_YESNO ? IDYES : IDOK;
        };
        boxes_.Install(win32ui::SetMessageBoxResponder, answer);
        qvBoxes_.Install(qvSetMessageResponder, answer);
        frame_ = new HostFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 560)));
        panes_ = CTradePanes::Of(frame_, TRUE);
        ASSERT_NE(panes_, nullptr);
        ASSERT_EQ(panes_->GetCount(), 1);
        ASSERT_TRUE(panes_->ActivateTradePane(CTradePanes::kFirstPaneId));
        store_ = GetTradePaneContext(frame_, "");
        ASSERT_NE(store_, nullptr) << "the service's trade layout";
    }
    // The page, after the test changed the layout store as it needs.
    void MakePage() {
        view_ = new CDatView;
        CRect rc;
        frame_->GetClientRect(&rc);
        ASSERT_TRUE(view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rc, frame_, AFX_IDW_PANE_FIRST, nullptr));
        view_->SendMessage(WM_INITIALUPDATE);
        win32ui::PumpPendingMessages();
    }
    void Show(int kind) {
        ASSERT_TRUE(view_->SwitchGroup(kind));
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        if (frame_ && ::IsWindow(frame_->GetSafeHwnd()))
            frame_->DestroyWindow();
        win32ui::PumpPendingMessages();
        AfxSetDialogTemplateLoader(nullptr);
    }
    HWND BarField(int id) { return ::GetDlgItem(view_->GetTradeBar()->GetSafeHwnd(), id); }
    CString BarText(int id) {
        char buf[256] = {};
        ::GetWindowText(BarField(id), buf, sizeof buf);
        return buf;
    }
    void PressEnterInBar() {
        HWND f = BarField(IDC_VTBAR_PRICE);
        ::SetFocus(f);
        ASSERT_TRUE(win32ui::SimulateKey(f, VK_RETURN, true));
        win32ui::SimulateKey(f, VK_RETURN, false);
        win32ui::PumpPendingMessages();
    }
    COrder StockOrder(const char* price, std::int64_t shares) {
        COrder o;
        o.TSID = kService;
        o.Account = kStockAccount;
        o.ID = "2330";
        o.BS = VT_BS_BUY;
        o.Vol = shares;
        VTPrice p;
        EXPECT_TRUE(VTPrice::FromText(price, &p));
        o.Price = p;
        return o;
    }
    std::vector<sim::stock::Order> StockBooks() { return sim::stock::Orders(Broker().Store(), {kStockAccount}); }

    HostFrame* frame_ = nullptr;
    CDatView* view_ = nullptr;
    CTradePanes* panes_ = nullptr;
    CTradePaneContext* store_ = nullptr;
    std::vector<std::string> boxTexts_;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes_;
};

TEST(TradeKindTables, DealsToAccountKindsAndGroupKindsToServiceMasks) {
    const int accountKinds[] = {1, 2, 2, 2, 3, 1, 2};
    for (int deal = 0; deal < 7; ++deal) EXPECT_EQ(DealToAccountKind(deal), accountKinds[deal]) << deal;
    EXPECT_EQ(DealToAccountKind(7), -1);
    EXPECT_EQ(DealToAccountKind(-1), -1);
    const int masks[] = {1, 14, 14, 0, 1, 1, 1, 14, 0, 16, 16, 32, 64, 0};
    for (int kind = 0; kind < 14; ++kind) EXPECT_EQ(GroupKindToServiceMask(kind), masks[kind]) << kind;
    EXPECT_EQ(GroupKindToServiceMask(-1), 0);
}

TEST(TradeKindTables, DealsToGroupKinds) {
    const int groups[] = {0, 1, 1, 1, 9, 11, 1};
    for (int deal = 0; deal < 7; ++deal) EXPECT_EQ(DealToGroupKind(deal), groups[deal]) << deal;
    EXPECT_EQ(DealToGroupKind(7), 13);
    EXPECT_EQ(DealToGroupKind(-1), 13);
}

TEST_F(Page, AGroupShowsItsTabsAndMakesViewsOnFirstActivation) {
    MakePage();
    ASSERT_NE(view_->GetTradeBar(), nullptr) << "the layout has a shared bar";
    Show(0);
    EXPECT_EQ(view_->GetCurrentGroupId(), 500u);
    ASSERT_EQ(view_->GetTab().GetItemCount(), 2);
    CString caption;
    view_->GetViewCaption(caption, 1);
    EXPECT_EQ(caption, "批次下單");
    auto* entry = dynamic_cast<CViewTrade*>(view_->GetView(0));
    ASSERT_NE(entry, nullptr) << "the shown tab's view is made";
    EXPECT_FALSE(entry->HasBar()) << "the page's bar is shared";
    EXPECT_TRUE(entry->IsDealEnabled());
    EXPECT_EQ(view_->GetTab().GetViewWindow(1), nullptr) << "other tabs wait for their first activation";
    EXPECT_FALSE(view_->SwitchGroup(13));
    EXPECT_EQ(view_->GetCurrentKind(), 0);
}

// A view with a footer number the broker has a footer for shows the footer
// strip at its bottom, as high as the broker asks; a view without one keeps
// its whole height.
TEST_F(Page, AViewShowsTheBrokersFooterOfItsNumber) {
    MakePage();
    Show(0);
    auto* entry = dynamic_cast<CViewTrade*>(view_->GetView(0));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->GetFooterWnd(), nullptr);
    EXPECT_EQ(entry->GetFooterWndHeight(), 24);
    CRect client, footer;
    entry->GetClientRect(&client);
    entry->GetFooterWnd()->GetWindowRect(&footer);
    entry->ScreenToClient(&footer);
    EXPECT_EQ(footer.bottom, client.bottom);
    EXPECT_EQ(footer.Width(), client.Width());
    CRect rest = client;
    entry->ExcludeFooter(rest);
    EXPECT_EQ(rest.bottom, client.bottom - 24);
    CString url, text;
    EXPECT_TRUE(DealMgr()->GetFooter(DealMgr()->GetActServiceTSID(), 1821, url, text));
    EXPECT_NE(text.Find("09:00"), -1);
    EXPECT_FALSE(DealMgr()->GetFooter(DealMgr()->GetActServiceTSID(), 1801, url, text)) << "no footer of that number";
    EXPECT_EQ(DealMgr()->GetFooterHeight(0), 0);
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        win32ui::PumpMessagesUntil([] { return false; }, 3000);
        frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), (std::string(dir) + "/trade-footer.png").c_str()));
        if (auto* html = dynamic_cast<CHtmlMessageWnd*>(entry->GetFooterWnd()))
            html->GetHtmlCtrl().SaveViewToImage((std::string(dir) + "/trade-footer-strip.png").c_str());
    }
    // The strategy group's views have no footer number.
    Show(3);
    auto* strategy = dynamic_cast<CViewStrategyBaseFooter*>(view_->GetView(0));
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->GetFooterWnd(), nullptr);
    EXPECT_EQ(strategy->GetFooterWndHeight(), 0);
}

// The footer layer on its own: a footer number without footer makes no
// strip; a second footer reuses the strip where it is; a list at the bottom
// shows at most its maximum of rows (a horizontal bar when the rows and a
// vertical bar are wider than the room), an empty list is hidden; a window
// stretches to the bottom; without a check column a header click checks
// nothing.
namespace {
class FooterProbe : public CViewStrategyBaseFooter {
public:
    int checkColumn = -1;
    int GetCheckColumn() override { return checkColumn; }
    int Height() const { return m_nFooterHeight; }
    BYTE CheckAll() const { return m_bCheckAll; }
};
} // namespace

// A trade view lays its children out to fit: smaller than its form it shows
// no bar, and neither the wheel nor a scroll message moves its strip.
TEST_F(Page, AFooterViewSmallerThanItsFormDoesNotScroll) {
    MakePage();
    auto* view = new FooterProbe;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame_, 0xE950, nullptr));
    view->SendMessage(WM_INITIALUPDATE);
    ASSERT_TRUE(view->LoadFooter(1821));
    ASSERT_NE(view->GetFooterWnd(), nullptr);
    EXPECT_EQ(view->GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0u);
    EXPECT_EQ(view->GetTotalSize(), CSize(0, 0));
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 300, 200));
    CPoint centre(150, 100);
    view->ClientToScreen(&centre);
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(centre.x, centre.y));
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    CRect at;
    view->GetFooterWnd()->GetWindowRect(&at);
    view->ScreenToClient(&at);
    EXPECT_EQ(at, CRect(0, 176, 300, 200));
    view->DestroyWindow();
}

TEST_F(Page, TheFooterLayerPlacesItsStripListsAndWindows) {
    MakePage();
    CObject* made = RUNTIME_CLASS(CViewStrategyBaseFooter)->CreateObject();
    ASSERT_NE(dynamic_cast<CViewStrategyBaseFooter*>(made), nullptr) << "made by its class name";
    delete made;
    auto* view = new FooterProbe;
    view->SetFooterID(1801);  // the broker has no footer of that number
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), frame_, 0xE950, nullptr));
    view->SendMessage(WM_INITIALUPDATE);
    EXPECT_EQ(view->GetFooterWnd(), nullptr);
    EXPECT_EQ(view->Height(), 0);
    EXPECT_FALSE(view->SetFooterHtmlText("<b>x</b>")) << "no strip to show it";
    EXPECT_TRUE(view->LoadFooter(1821));
    CWnd* strip = view->GetFooterWnd();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(view->Height(), 24);
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(400, 300));
    CRect at;
    strip->GetWindowRect(&at);
    view->ScreenToClient(&at);
    EXPECT_EQ(at, CRect(0, 276, 400, 300));
    EXPECT_TRUE(view->LoadFooter(1822));
    EXPECT_EQ(view->GetFooterWnd(), strip) << "the strip is reused";
    CRect again;
    strip->GetWindowRect(&again);
    view->ScreenToClient(&again);
    EXPECT_EQ(again, at) << "and stays where it is until the next size";
    CRect low(0, 0, 400, 20);
    view->ExcludeFooter(low);
    EXPECT_EQ(low, CRect(0, 0, 400, 0)) << "lower than the strip: nothing left";

    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 10, 10), view, 7001));
    list.InsertColumn(0, "Symbol", LVCFMT_LEFT, 120);
    CRect room(0, 0, 300, 200);
    EXPECT_EQ(view->PlaceListAtBottom(room, &list, 500, 3), CRect(0, 0, 300, 200)) << "no rows: unchanged";
    EXPECT_FALSE(list.IsWindowVisible());
    for (int i = 0; i < 5; ++i) list.InsertItem(i, "2330");
    CRect item, header;
    list.GetItemRect(0, &item, LVIR_BOUNDS);
    list.GetHeaderCtrl()->GetItemRect(0, &header);
    struct Case {
        int content, rows, scroll;
    };
    // 5 rows, at most 3: a vertical bar's width counts with the content.
    const Case cases[] = {{200, 3, 0},
                          {300 - ::GetSystemMetrics(SM_CXVSCROLL) + 1, 3, ::GetSystemMetrics(SM_CYHSCROLL)},
                          {500, 3, ::GetSystemMetrics(SM_CYHSCROLL)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        CRect r(0, 0, 300, 200);
        const int top = 200 - ((item.Height() + 1) * c.rows + header.Height() + c.scroll) - 1;
        EXPECT_EQ(view->PlaceListAtBottom(r, &list, c.content, 3), CRect(0, 0, 300, top));
        CRect placed;
        list.GetWindowRect(&placed);
        view->ScreenToClient(&placed);
        EXPECT_EQ(placed, CRect(0, top, 300, 200));
        EXPECT_TRUE(list.IsWindowVisible());
    }
    CRect tight(0, 0, 300, 10);
    EXPECT_TRUE(view->PlaceListAtBottom(tight, &list, 200, 3).IsRectNull()) << "no room left: the empty rectangle";

    CStatic body;
    ASSERT_TRUE(body.Create("", WS_CHILD | WS_VISIBLE, CRect(5, 40, 50, 60), view, 7002));
    CRect fill(10, 0, 310, 250);
    EXPECT_TRUE(view->FillToBottom(fill, &body).IsRectEmpty());
    CRect stretched;
    body.GetWindowRect(&stretched);
    view->ScreenToClient(&stretched);
    EXPECT_EQ(stretched, CRect(10, 40, 310, 250)) << "its top stays";
    CRect above(0, 0, 300, 20);
    view->FillToBottom(above, &body);
    body.GetWindowRect(&stretched);
    view->ScreenToClient(&stretched);
    EXPECT_EQ(stretched.Height(), 0) << "a bottom above its top: no height";

    CDatReportCtrl grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 120), view, 6947));
    grid.AddColumn(new CXTPReportColumn(0, "V", 60));
    grid.Populate();
    win32ui::PumpPendingMessages();
    XTP_NM_REPORTRECORDITEM click = {};
    click.pColumn = grid.GetColumns()->GetAt(0);
    click.pt = CPoint(10, 5);  // on the first column's header
    ASSERT_EQ(grid.GetReportHeader()->HitTest(click.pt), click.pColumn);
    LRESULT result = 0;
    view->ToggleCheckAll(&click.hdr, &result);
    EXPECT_EQ(view->CheckAll(), 0) << "no check column: nothing checked";
    view->checkColumn = 0;
    view->ToggleCheckAll(&click.hdr, &result);
    EXPECT_EQ(view->CheckAll(), 1);
    view->ToggleCheckAll(&click.hdr, &result);
    EXPECT_EQ(view->CheckAll(), 0);
    view->DestroyWindow();
}

// A view element whose class the program does not have, or whose class is no
// trade view, leaves its tab empty; the other tabs work.
class BadClass : public Page, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadClass, LeavesItsTabEmpty) {
    SetViewAttr(store_, 500, {1}, "Class", GetParam());
    MakePage();
    Show(0);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    EXPECT_EQ(view_->GetTab().GetCurSel(), 1);
    EXPECT_EQ(view_->GetActiveViewWnd(), nullptr);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 0);
    EXPECT_NE(dynamic_cast<CViewTrade*>(view_->GetView(0)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Layout, BadClass, ::testing::Values("CViewNoSuchTrade", "CFrameWnd"));

// An order from outside the view whose symbol neither the quote pool nor the
// quote service knows fails its check as an unknown symbol: the customer is
// asked (answered Yes here); the order gets the service's account of its kind.
struct OutsideCase {
    int deal;
    const char* account;
    const char* symbol; // the symbol that leads the question's text
};
class OutsideOrder : public Page, public ::testing::WithParamInterface<OutsideCase> {};
TEST_P(OutsideOrder, AnUnknownSymbolAsksTheCustomer) {
    MakePage();
    Show(0);
    auto* entry = dynamic_cast<CViewTrade*>(view_->GetView(0));
    ASSERT_NE(entry, nullptr);
    COrder order = StockOrder("583", 1000);
    order.Account.Empty();
    order.DealType = GetParam().deal;
    order.StockID = "NOSUCH.TW";
    order.Leg2StockID = "NOSUCH2.TW";
    order.OrderFlags = 0x02;
    EXPECT_TRUE(entry->CheckOrder(&order));
    EXPECT_EQ(order.Account, GetParam().account);
    EXPECT_EQ(order.OrderFlags, VT_FLAG_OUTSIDE);
    ASSERT_EQ(boxTexts_.size(), 1u);
    const std::string expected = std::string(GetParam().symbol) +
                                 COrderUtil::OrderCheckErrorString(VT_CHECK_NO_SYMBOL).GetString() +
                                 "\n\n" + Str(37464).GetString();
    EXPECT_EQ(boxTexts_[0], expected);
}
INSTANTIATE_TEST_SUITE_P(Deals, OutsideOrder,
                         ::testing::Values(OutsideCase{0, kStockAccount, "[NOSUCH.TW] "},
                                           OutsideCase{1, kFutAccount, ""}, OutsideCase{3, kFutAccount, ""},
                                           OutsideCase{6, kFutAccount, ""}));

// The order-entry view's own bar gets the layout class the page names.
TEST_F(Page, TheOrderEntryBarGetsThePagesLayoutHandler) {
    // A page without a shared bar whose layout names the keyboard layout.
    std::string xml = store_->GetXML().GetString();
    xml = std::regex_replace(xml, std::regex("<TradeBar[^>]*/>|<TradeBar[^>]*>[\\s\\S]*?</TradeBar>"), "");
    const size_t end = xml.find_first_of(" >", xml.find('<', xml.find("?>") == std::string::npos ? 0 : xml.find("?>") + 2) + 1);
    ASSERT_NE(end, std::string::npos);
    xml.insert(end, " ClassBarLayoutHandler=\"CKBTradeBarLayout\"");
    ASSERT_TRUE(store_->LoadFromString(xml.c_str()));
    ASSERT_FALSE(store_->IsSectionExists("TradeBar")) << xml;
    MakePage();
    Show(0);
    auto* entry = dynamic_cast<CViewTrade*>(view_->GetView(0));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->GetBar().m_hWnd, nullptr);
    CTradeBarLayout* layout = entry->GetBar().GetLayoutHandler();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->GetRuntimeClass(), RUNTIME_CLASS(CKBTradeBarLayout));
}

// An order-entry view with a bar of its own keeps the bar's settings (the
// account chosen) in its "TradeBar" section and loads them back; a view on a
// page with a shared bar stores nothing.
TEST_F(Page, AnOrderEntryBarOfItsOwnKeepsItsSettingsInTheView) {
    MakePage();
    Show(0);
    auto* shared = dynamic_cast<CViewTrade*>(view_->GetView(0));
    ASSERT_NE(shared, nullptr);
    ASSERT_FALSE(shared->HasBar());
    CXTPPropExchangeXMLNode none(FALSE, nullptr, "View-0");
    shared->DoPropExchange(&none);
    EXPECT_FALSE(none.IsSectionExists("TradeBar")) << none.GetXML().GetString();
    view_->DestroyWindow();
    win32ui::PumpPendingMessages();

    std::string xml = store_->GetXML().GetString();
    xml = std::regex_replace(xml, std::regex("<TradeBar[^>]*/>|<TradeBar[^>]*>[\\s\\S]*?</TradeBar>"), "");
    ASSERT_TRUE(store_->LoadFromString(xml.c_str()));
    MakePage();
    Show(0);
    auto* entry = dynamic_cast<CViewTrade*>(view_->GetView(0));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->HasBar());
    ASSERT_EQ(entry->GetBar().GetOrder().Account, kStockAccount);
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), (std::string(dir) + "/trade-entry-bar.png").c_str()));
    }
    CXTPPropExchangeXMLNode saved(FALSE, nullptr, "View-0");
    entry->DoPropExchange(&saved);
    ASSERT_TRUE(saved.IsSectionExists("TradeBar"));
    EXPECT_NE(saved.GetXML().Find(kStockAccount), -1) << saved.GetXML().GetString();
    // Loading gives the bar its saved market kind back.
    CXTPPropExchangeXMLNode futures(FALSE, nullptr, "View-0");
    {
        CXTPPropExchangeSection bar(futures.GetSection("TradeBar"));
        int deal = VT_DEAL_FUTURE;
        PX_Int(bar, "Deal", deal, VT_DEAL_STOCK);
    }
    futures.SetLoading(TRUE);
    entry->DoPropExchange(&futures);
    EXPECT_EQ(entry->GetBar().GetTrade(), VT_DEAL_FUTURE);
}

// The broker's layout opens the page on the stock group, whose first view is
// the order-entry view.
TEST_F(Page, TheBrokersLayoutOpensOnTheStockGroup) {
    store_->SetLoading(TRUE);
    DWORD init = 0;
    PX_DWord(store_, "InitDoc", init, 0);
    ASSERT_EQ(init, 500u);
    MakePage();
    Show(static_cast<int>(init) - 500);
    EXPECT_NE(dynamic_cast<CViewTrade*>(view_->GetView(0)), nullptr);
}

TEST_F(Page, AGroupReopensOnTheTabItWasLeftOn) {
    MakePage();
    Show(0);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    Show(1);
    EXPECT_EQ(view_->GetCurrentGroupId(), 501u);
    EXPECT_NE(dynamic_cast<CViewTradeFutOpt*>(view_->GetView(0)), nullptr);
    auto group = CTradeGroupDoc::Load(store_, 500);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->InitView, 1) << "InitView written when the group was left";
    Show(0);
    EXPECT_EQ(view_->GetTab().GetCurSel(), 1);
}

// The bar's market kind per group kind; groups without order entry hide it.
struct BarCase {
    int kind;
    int trade;  // -1: hidden
};
class BarTrade : public Page, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarTrade, FollowsTheGroup) {
    MakePage();
    CTradeBar* bar = view_->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    Show(1);
    ASSERT_TRUE(bar->ChangeTrade(VT_DEAL_OPTION));
    Show(GetParam().kind);
    if (GetParam().trade < 0) {
        EXPECT_FALSE(bar->IsWindowVisible());
        EXPECT_FALSE(bar->IsWindowEnabled());
    } else {
        EXPECT_TRUE(bar->IsWindowVisible());
        EXPECT_EQ(bar->GetTrade(), GetParam().trade);
        EXPECT_EQ(bar->GetHostMode(), GetParam().kind == 12 ? 4 : 3);
    }
}

// A service that trades overseas stock: its overseas groups show the bar on
// the overseas market, the odd group 511 on emerging stock.
TEST_F(Page, OverseasGroupsSwitchTheBarToTheirMarket) {
    const CString tsid = GetMainFrameTradeTSID(frame_);
    int mask = 0;
    VTGetTSServiceType(tsid, &mask);
    ASSERT_TRUE(VTSetTSServiceType(tsid, mask | 1 | 16));
    MakePage();
    VTSetTSServiceType(tsid, mask);
    CTradeBar* bar = view_->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetSupportTrade() & 16, 16) << "the service's overseas market reaches the bar";
    EXPECT_EQ(bar->GetHostMode(), 3);
    for (const auto& [kind, trade] : {std::pair{9, VT_DEAL_OVERSEAS}, std::pair{10, VT_DEAL_OVERSEAS},
                                       std::pair{11, VT_DEAL_EMERGING}, std::pair{0, VT_DEAL_STOCK}}) {
        SCOPED_TRACE(kind);
        Show(kind);
        EXPECT_TRUE(bar->IsWindowVisible());
        EXPECT_EQ(bar->GetTrade(), trade);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BarTrade,
                         ::testing::Values(BarCase{0, VT_DEAL_STOCK}, BarCase{7, VT_DEAL_OPTION} /* remembered */,
                                           BarCase{2, -1}, BarCase{3, -1}, BarCase{8, -1}, BarCase{12, VT_DEAL_STOCK}));

// The futures and options groups open the bar on futures while no futures or
// options kind has been shown yet; an order shown in them while the page has
// no bar window still opens its group and tab, and is freed.
TEST_F(Page, TheFuturesGroupsStartOnFuturesAndAnOrderWithoutBarIsFreed) {
    MakePage();
    CTradeBar* bar = view_->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    Show(0);
    Show(7);
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(bar->GetTrade(), VT_DEAL_FUTURE);
    Show(0);
    bar->DestroyWindow();
    auto* order = new COrder;
    order->DealType = VT_DEAL_OPTION;
    order->ID = "TXO18000F4";
    view_->ShowOrderInGroup(7, 1, -1, order);  // freed by the page (the leak check sees it)
    win32ui::PumpPendingMessages();
    EXPECT_EQ(view_->GetCurrentGroupId(), 501u);
    EXPECT_EQ(view_->GetTab().GetCurSel(), 1);
    EXPECT_NE(view_->GetView(1), nullptr);
}

TEST_F(Page, CtrlTabWrapsAroundTheTabs) {
    MakePage();
    Show(0);
    HWND tab = view_->GetTab().GetSafeHwnd();
    auto press = [&](UINT vk, UINT mods) {
        ASSERT_TRUE(win32ui::SimulateKey(tab, vk, true, mods));
        win32ui::SimulateKey(tab, vk, false, mods);
        win32ui::PumpPendingMessages();
    };
    press(VK_TAB, MK_CONTROL);
    EXPECT_EQ(view_->GetTab().GetCurSel(), 1);
    press(VK_TAB, MK_CONTROL);
    EXPECT_EQ(view_->GetTab().GetCurSel(), 0) << "after the last tab comes the first";
    press(VK_PRIOR, MK_CONTROL);
    EXPECT_EQ(view_->GetTab().GetCurSel(), 1) << "before the first comes the last";
    press(VK_TAB, 0);
    EXPECT_EQ(view_->GetTab().GetCurSel(), 1) << "Tab alone does not switch";
}

// The customer switches tabs from where he types and with the mouse: Ctrl+Tab
// in the bar's price field, a click on a tab of the strip (its view is made
// then); a group without views has no tab to go to.
TEST_F(Page, TabsSwitchFromTheBarAndWithTheMouse) {
    MakePage();
    Show(0);
    ASSERT_EQ(view_->GetTab().GetCurSel(), 0);
    HWND price = BarField(IDC_VTBAR_PRICE);
    ::SetFocus(price);
    ASSERT_TRUE(win32ui::SimulateKey(price, VK_TAB, true, MK_CONTROL));
    win32ui::SimulateKey(price, VK_TAB, false, MK_CONTROL);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(view_->GetTab().GetCurSel(), 1);
    ASSERT_NE(view_->GetView(1), nullptr);
    EXPECT_EQ(view_->GetActiveViewWnd(), view_->GetView(1)->GetSafeHwnd());

    Show(1);
    CDatMainTab& tab = view_->GetTab();
    ASSERT_EQ(tab.GetCurSel(), 0);
    ASSERT_NE(tab.GetItem(1), nullptr);
    EXPECT_EQ(view_->GetView(1), nullptr) << "made on its first activation";
    const CPoint at = tab.GetItem(1)->GetRect().CenterPoint();
    win32ui::SimulateMouse(tab.GetSafeHwnd(), WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    win32ui::SimulateMouse(tab.GetSafeHwnd(), WM_LBUTTONUP, at.x, at.y);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(tab.GetCurSel(), 1);
    CViewBase* clicked = view_->GetView(1);
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(view_->GetActiveViewWnd(), clicked->GetSafeHwnd());
    EXPECT_TRUE(clicked->IsWindowVisible());

    SetViewAttr(store_, 500, {}, "ViewCount", "0");
    Show(0);
    ASSERT_EQ(tab.GetItemCount(), 0);
    ASSERT_TRUE(win32ui::SimulateKey(tab.GetSafeHwnd(), VK_TAB, true, MK_CONTROL));
    win32ui::SimulateKey(tab.GetSafeHwnd(), VK_TAB, false, MK_CONTROL);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(tab.GetItemCount(), 0);
    EXPECT_EQ(view_->GetActiveViewWnd(), nullptr);
}

// The page paints its group's tabs right under the bar, the bar and the strip
// side by side with no overlap; a group without bar gives the tabs the whole
// page. With SORVIK_PICS set, both are written as pictures.
TEST_F(Page, TheTabsStandRightUnderTheBar) {
    MakePage();
    const char* dir = std::getenv("SORVIK_PICS");
    const std::string folder = dir && *dir ? dir : ::testing::TempDir();
    std::filesystem::create_directories(folder);
    Show(0);
    CRect bar, tabs, page;
    view_->GetTradeBar()->GetWindowRect(&bar);
    view_->GetTab().GetWindowRect(&tabs);
    view_->GetWindowRect(&page);
    EXPECT_GT(bar.Height(), 0);
    EXPECT_EQ(tabs.top, bar.bottom) << "the strip starts where the bar ends";
    EXPECT_EQ(tabs.bottom, page.bottom);
    EXPECT_EQ(tabs.Width(), page.Width());
    view_->RedrawWindow();
    EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), (folder + "/trade-page-stock.png").c_str()));
    Show(2);
    EXPECT_FALSE(view_->GetTradeBar()->IsWindowVisible());
    view_->GetTab().GetWindowRect(&tabs);
    EXPECT_EQ(tabs.top, page.top) << "no bar: the tabs take the whole page";
    view_->RedrawWindow();
    EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), (folder + "/trade-page-strategy.png").c_str()));
}

TEST_F(Page, AnHtmlModeGroupShowsOneViewWithoutTabs) {
    SetViewAttr(store_, 500, {}, "HtmlMode", "1");
    MakePage();
    Show(0);
    EXPECT_TRUE(view_->IsHtmlMode());
    EXPECT_FALSE(view_->GetTab().IsWindowVisible());
    auto* single = dynamic_cast<CViewTrade*>(CWnd::FromHandlePermanent(view_->GetActiveViewWnd()));
    ASSERT_NE(single, nullptr);
    EXPECT_TRUE(single->IsWindowVisible());
    EXPECT_EQ(view_->GetTab().GetItemCount(), 1);
}

TEST_F(Page, PreCreateMakesEveryViewAtOnce) {
    SetViewAttr(store_, 500, {}, "PreCreate", "1");
    SetViewAttr(store_, 500, {1}, "Class", "CViewTradeFutOpt");
    MakePage();
    ASSERT_TRUE(view_->SwitchGroup(0));
    EXPECT_NE(view_->GetTab().GetViewWindow(0), nullptr);
    EXPECT_NE(dynamic_cast<CViewTradeFutOpt*>(view_->GetView(1)), nullptr);
}

TEST_F(Page, AnOrderShownInTheFuturesGroupGoesIntoTheBar) {
    MakePage();
    Show(0);
    auto* order = new COrder;
    order->DealType = VT_DEAL_FUTURE;
    order->ID = "TXFF4";
    view_->ShowOrderInGroup(7, 0, -1, order);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(view_->GetCurrentGroupId(), 501u);
    EXPECT_EQ(view_->GetTab().GetCurSel(), 0);
    EXPECT_EQ(view_->GetTradeBar()->GetTrade(), VT_DEAL_FUTURE);
    EXPECT_EQ(BarText(IDC_VTBAR_SYMBOL), "TXFF4");
}

TEST_F(Page, AnOrderFromTheBarLeavesOnceThenOpensTheQueryView) {
    CXTPPropExchange* store = store_;
    store->SetLoading(TRUE);
    {
        CXTPPropExchangeEnumeratorPtr groups(store->GetEnumerator("GroupDoc"));
        POSITION pos = groups->GetPosition(0, TRUE);
        while (pos) {
            std::unique_ptr<CXTPPropExchange> g(groups->GetNext(pos));
            DWORD id = 0;
            PX_DWord(g.get(), "ID", id, 0);
            if (id == 500) {
                g->SetLoading(FALSE);
                CString target = "500,1";
                PX_String(g.get(), "QueryView", target);
            }
        }
    }
    MakePage();
    Show(0);
    const size_t before = StockBooks().size();
    const size_t requests = Broker().RequestCount();
    COrder order = StockOrder("583", 2000);
    ASSERT_TRUE(view_->GetTradeBar()->LoadOrder(&order, 1, 0));
    PressEnterInBar();
    // The order leaves on the proxy's worker; the page goes on at once.
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return !frame_->jumps.empty() && StockBooks().size() > before; }, 20000));
    win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
    EXPECT_EQ(Broker().RequestCount(), requests + 1) << "one request";
    auto books = StockBooks();
    ASSERT_EQ(books.size(), before + 1);
    EXPECT_EQ(books.back().qOriginal, 2000);
    ASSERT_EQ(frame_->jumps.size(), 1u);
    EXPECT_EQ(frame_->jumps[0].wParam, (WPARAM(1) << 16) | 0u) << "group 500, tab 1";
    EXPECT_EQ(frame_->jumps[0].symbol, "2330");
    // The page goes where the frame sends it (tab 1 is the batch grid, an
    // order-entry view too: the order given with the jump goes to the bar).
    EXPECT_TRUE(view_->JumpToView(frame_->jumps[0].wParam, reinterpret_cast<LPARAM>(new COrder(order))));
    EXPECT_EQ(view_->GetTab().GetCurSel(), 1);
    // A jump to the order-entry view loads the order into the bar.
    COrder again = StockOrder("584", 3000);
    EXPECT_TRUE(view_->JumpToView(0, reinterpret_cast<LPARAM>(new COrder(again))));
    EXPECT_EQ(BarText(IDC_VTBAR_PRICE), "584.00");
}

// Prices and volumes reach the broker as the texts the customer typed: no
// floating point on the way (17.05 stays 17.05, lots stay whole).
TEST_F(Page, APriceReachesTheBrokerAsItsText) {
    MakePage();
    Show(0);
    const size_t before = StockBooks().size();
    COrder order = StockOrder("17.05", 3000);
    ASSERT_TRUE(view_->GetTradeBar()->LoadOrder(&order, 1, 0));
    PressEnterInBar();
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return StockBooks().size() > before; }, 20000));
    win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
    const auto sent = Broker().LastParams("eOrder.aspx");
    ASSERT_TRUE(sent.count("p7"));
    EXPECT_EQ(sent.at("p7"), "17.05");
    ASSERT_TRUE(sent.count("p5"));
    EXPECT_EQ(sent.at("p5").find_first_not_of("0123456789"), std::string::npos) << sent.at("p5");
    EXPECT_EQ(StockBooks().back().qOriginal, 3000);
}

TEST_F(Page, AnOrderThatMayNotBeSentIsRefused) {
    MakePage();
    Show(0);
    CViewBase* entry = view_->GetView(0);
    ASSERT_NE(entry, nullptr);
    const size_t requests = Broker().RequestCount();
    COrder order = StockOrder("583", 1000);
    order.OrderFlags = VT_FLAG_NO_SEND;
    EXPECT_EQ(entry->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&order)), 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], Str(37021).GetString());
    EXPECT_EQ(Broker().RequestCount(), requests);
}

// The order-entry view's trade-context commands: -5 enables it again with
// the connection state of the frame's trade pane (nothing without an
// argument); -7 shows the footer numbered the view's own footer number plus
// the record's twelfth word (nothing without a record).
TEST_F(Page, TheOrderEntryViewEnablesItselfAndShowsAFooterOnRequest) {
    auto* entry = new CViewTrade;
    entry->SetFooterID(1801);  // the broker has no footer of that number
    ASSERT_TRUE(entry->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), frame_, 0xE900, nullptr));
    entry->SendMessage(WM_INITIALUPDATE);
    const CString tsid = GetMainFrameTradeTSID(frame_);
    ASSERT_TRUE(entry->IsDealEnabled()) << "the service is connected";
    entry->EnableDeal(tsid, FALSE);
    EXPECT_EQ(entry->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-5), 0), 0);
    EXPECT_FALSE(entry->IsDealEnabled()) << "no argument: nothing";
    EXPECT_EQ(entry->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-5), 1), 0);
    EXPECT_TRUE(entry->IsDealEnabled()) << "the pane's service is connected";

    EXPECT_EQ(entry->GetFooterWnd(), nullptr);
    EXPECT_EQ(entry->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-7), 0), 0);
    EXPECT_EQ(entry->GetFooterWnd(), nullptr);
    int32_t record[16] = {};
    record[11] = 20;  // 1801 + 20: the footer 1821 the broker has
    EXPECT_EQ(entry->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-7), reinterpret_cast<LPARAM>(record)), 0);
    ASSERT_NE(entry->GetFooterWnd(), nullptr);
    EXPECT_EQ(entry->GetFooterWndHeight(), 24);
    CRect client, strip;
    entry->GetClientRect(&client);
    entry->GetFooterWnd()->GetWindowRect(&strip);
    entry->ScreenToClient(&strip);
    EXPECT_EQ((std::array<LONG, 4>{strip.left, strip.top, strip.right, strip.bottom}),
              (std::array<LONG, 4>{0, client.bottom - 24, client.Width(), client.bottom}))
        << "a strip made for a laid-out view is placed at once, not at the next size";
    EXPECT_EQ(entry->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-9), 1), 0) << "other codes: nothing";
    entry->DestroyWindow();
}

// An order sent for a grid that is empty once the send returns (its rows went
// while the customer confirmed) is not written back and opens no view.
TEST_F(Page, AnOrderOfAnEmptiedGridIsNotWrittenBack) {
    MakePage();
    Show(0);
    auto* entry = dynamic_cast<CViewTrade*>(view_->GetView(0));
    ASSERT_NE(entry, nullptr);
    CDatReportCtrl grid;
    ASSERT_TRUE(grid.Create(entry, 6947, CRect(0, 0, 300, 200), 32, 16, 74, WS_CHILD));
    const size_t before = StockBooks().size();
    const size_t jumps = frame_->jumps.size();
    COrder order = StockOrder("583", 1000);
    EXPECT_EQ(entry->SendOneOrder(&order, &grid), 0);
    EXPECT_TRUE(order.CID.IsEmpty()) << "the sent copy is not written back";
    win32ui::PumpMessagesUntil([&] { return StockBooks().size() > before; }, 20000);
    win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(StockBooks().size(), before + 1) << "the order itself left";
    EXPECT_EQ(frame_->jumps.size(), jumps) << "nowhere to go";
    grid.DestroyWindow();
}

// After an order left with the service's word that it went, the page shows
// its pre-order view for an order that asks for it (0x02) and its query view
// for any other, each with a copy of the order.
TEST_F(Page, ASentOrderOpensThePreOrderViewWhenItAsksForIt) {
    SetViewAttr(store_, 500, {}, "QueryView", "500,1");
    SetViewAttr(store_, 500, {}, "PreOrderView", "500,0");
    MakePage();
    Show(0);
    auto* entry = dynamic_cast<CViewTrade*>(view_->GetView(0));
    ASSERT_NE(entry, nullptr);
    struct Case {
        DWORD flags;
        WPARAM want;
    } const cases[] = {{VT_FLAG_PREORDER_VIEW, (WPARAM(0) << 16) | 0u}, {0, (WPARAM(1) << 16) | 0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const size_t jumps = frame_->jumps.size();
        COrder order = StockOrder("583", 1000);
        order.OrderFlags = c.flags;
        EXPECT_NE(entry->SendOneOrder(&order, nullptr), 0);
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return frame_->jumps.size() > jumps; }, 20000));
        win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
        ASSERT_EQ(frame_->jumps.size(), jumps + 1);
        EXPECT_EQ(frame_->jumps.back().wParam, c.want);
        EXPECT_EQ(frame_->jumps.back().symbol, "2330") << "the jump carries the order";
    }
}

// An order from outside that already carries an account keeps it, whatever
// kind of account it is: it is neither replaced nor refused for its kind.
TEST_F(Page, AnOutsideOrderKeepsTheAccountItCarries) {
    MakePage();
    Show(0);
    auto* entry = dynamic_cast<CViewTrade*>(view_->GetView(0));
    ASSERT_NE(entry, nullptr);
    COrder prepared = StockOrder("583", 1000);
    prepared.Account = kFutAccount;
    prepared.OrderFlags = VT_FLAG_PREORDER_VIEW;
    EXPECT_TRUE(entry->PrepareOrder(&prepared));
    EXPECT_EQ(prepared.Account, kFutAccount);
    EXPECT_EQ(prepared.OrderFlags, VT_FLAG_OUTSIDE) << "every other flag cleared";
    COrder checked = StockOrder("583", 1000);
    checked.Account = kFutAccount;
    EXPECT_TRUE(entry->CheckOrder(&checked)) << "a failed check is answered Yes here";
    EXPECT_EQ(checked.Account, kFutAccount);
    COrder futures = StockOrder("17000", 1);
    futures.DealType = VT_DEAL_FUTURE;
    futures.Account = kStockAccount;
    EXPECT_TRUE(entry->PrepareOrder(&futures));
    EXPECT_EQ(futures.Account, kStockAccount);
}

TEST_F(Page, ATabContainerBuildsItsSubViews) {
    SetViewAttr(store_, 500, {1}, "Class", "CViewTabContainer");
    SetViewAttr(store_, 500, {1}, "ViewData", "2");
    SetViewAttr(store_, 500, {1}, "InitView", "1");
    SetViewAttr(store_, 500, {1, 0}, "Class", "CViewTrade");
    SetViewAttr(store_, 500, {1, 0}, "Description", "下單");
    SetViewAttr(store_, 500, {1, 1}, "Class", "CViewTabContainer");
    SetViewAttr(store_, 500, {1, 1}, "Description", "內層");
    MakePage();
    Show(0);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    auto* container = dynamic_cast<CViewTabContainer*>(view_->GetView(1));
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetTab().GetItemCount(), 2);
    EXPECT_EQ(container->GetCurSel(), 1) << "InitView";
    EXPECT_EQ(container->GetCurSelCaption(), "內層");
    container->SetCurSel(0);
    EXPECT_NE(dynamic_cast<CViewTrade*>(container->GetCurrentSubView()), nullptr);
    // Leaving stores the container's tab.
    Show(1);
    CXTPPropExchange* store = store_;
    store->SetLoading(TRUE);
    auto group = CTradeGroupDoc::Load(store_, 500);
    ASSERT_NE(group, nullptr);
    EXPECT_NE(group->viewXml[1].Find("InitView=\"0\""), -1) << group->viewXml[1].GetString();
}

TEST_F(Page, AContainerWithASubViewThatCannotBeMadeIsNotMade) {
    SetViewAttr(store_, 500, {1}, "Class", "CViewTabContainer");
    SetViewAttr(store_, 500, {1}, "ViewData", "2");
    SetViewAttr(store_, 500, {1, 0}, "Class", "CViewTrade");
    SetViewAttr(store_, 500, {1, 1}, "Class", "CHisOrderView");
    MakePage();
    Show(0);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    EXPECT_EQ(view_->GetTab().GetViewWindow(1), nullptr);
}

// A count above the sub-view elements given: each missing one reads as
// defaults and becomes a plain view with an empty caption.
TEST_F(Page, AContainerCountAboveItsElementsFillsWithPlainViews) {
    SetViewAttr(store_, 500, {1}, "Class", "CViewTabContainer");
    SetViewAttr(store_, 500, {1}, "ViewData", "2");
    SetViewAttr(store_, 500, {1, 0}, "Class", "CViewTrade");
    SetViewAttr(store_, 500, {1, 0}, "Description", "下單");
    MakePage();
    Show(0);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    auto* container = dynamic_cast<CViewTabContainer*>(view_->GetView(1));
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->GetTab().GetItemCount(), 2);
    CWnd* second = CWnd::FromHandlePermanent(container->GetTab().GetViewWindow(1));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetRuntimeClass()->m_lpszClassName, "CViewBase");
    EXPECT_EQ(container->GetItem(1)->GetCaption(), "");
}

int g_carriedFreed = 0;
struct Carried : CObject {
    ~Carried() override { ++g_carriedFreed; }
};

// A web item of a view: the handler class it names opens the page for the
// active service; a class that is no menu handler opens nothing.
class RecordingMenuHandler : public CMenuCustomHandler {
    DECLARE_DYNCREATE(RecordingMenuHandler)
public:
    BOOL HandleMenuItem(LPCSTR page, LPCSTR tsid, const CTradeMenuItemRecord* item) override {
        calls.push_back({page, tsid, item ? item->nFooter : -1});
        return TRUE;
    }
    struct Call {
        std::string page, tsid;
        int footer;
    };
    static inline std::vector<Call> calls;
};
IMPLEMENT_DYNCREATE(RecordingMenuHandler, CMenuCustomHandler)

TEST_F(Page, AViewsWebItemRunsTheHandlerItNames) {
    MakePage();
    RecordingMenuHandler::calls.clear();
    view_->RunMenuHandler(42, "https://broker.example/notice", "RecordingMenuHandler");
    view_->RunMenuHandler(43, "https://broker.example/other", "CFrameWnd");
    ASSERT_EQ(RecordingMenuHandler::calls.size(), 1u);
    EXPECT_EQ(RecordingMenuHandler::calls[0].page, "https://broker.example/notice");
    EXPECT_EQ(RecordingMenuHandler::calls[0].footer, 42);
    ASSERT_NE(DealMgr(), nullptr);
    EXPECT_EQ(RecordingMenuHandler::calls[0].tsid, DealMgr()->GetActServiceTSID().GetString());
}

// Objects carried by the page's private messages are the page's on every
// path, also where no view takes them (the leak check of the test run sees
// the others).
TEST_F(Page, CarriedObjectsAreFreedOnEveryPath) {
    g_carriedFreed = 0;
    MakePage();
    Show(0);
    auto* orders = new std::vector<COrder>(2);
    EXPECT_EQ(view_->SendMessage(WM_DATVIEW_STRATEGYORDERS, 1, reinterpret_cast<LPARAM>(orders)), 1);
    EXPECT_EQ(view_->GetTab().GetCurSel(), 1);
    EXPECT_EQ(view_->SendMessage(WM_DATVIEW_STRATEGYOBJECT, 0, reinterpret_cast<LPARAM>(new Carried)), 1);
    EXPECT_EQ(view_->SendMessage(WM_DATVIEW_STRATEGYREFRESH, 0, reinterpret_cast<LPARAM>(new Carried)), 1);
    EXPECT_EQ(g_carriedFreed, 2);
    EXPECT_EQ(view_->SendMessage(WM_DATVIEW_STRATEGYPACKS, 0, reinterpret_cast<LPARAM>(new CPtrArray)), 1);
    EXPECT_EQ(view_->SendMessage(WM_DATVIEW_STRATEGYPACKS, 0, 0), 1);
    auto* pending = new COrderPtrArray;
    pending->Add(new COrder(StockOrder("583", 1000)));
    view_->SetPendingOrders(pending);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 0);  // handed to the view shown, then freed
    auto* left = new COrderPtrArray;
    left->Add(new COrder);
    view_->SetPendingOrders(left);  // freed with the page
}

TEST_F(Page, AGoneTradePageIsForgottenByItsFrame) {
    MakePage();
    EXPECT_EQ(panes_->GetTradeView(), view_);
    view_->DestroyWindow();
    EXPECT_EQ(panes_->GetTradeView(), nullptr);
}

// The order folder of a group holds a compact basket window showing the
// group's trade view set; a trade-context command sent to the folder reaches
// the basket.
TEST_F(Page, AnOrderFolderShowsTheBasketOfItsGroup) {
    struct Case {
        int kind;
        DWORD group;
        int set;
    };
    // The program's form templates (the folder's is 11085).
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    for (const Case& c : {Case{0, 500, BUCKET_SET_STOCK}, Case{1, 501, BUCKET_SET_FUTOPT},
                          Case{9, 509, BUCKET_SET_OVERSEAS}}) {
        SCOPED_TRACE(c.group);
        SetViewAttr(store_, c.group, {1}, "Class", "CViewTradeFolder");
        MakePage();
        Show(c.kind);
        view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
        auto* folder = dynamic_cast<CViewTradeFolder*>(view_->GetView(1));
        ASSERT_NE(folder, nullptr);
        CDatBucketWnd* basket = folder->GetBasket();
        ASSERT_NE(basket, nullptr);
        EXPECT_TRUE(basket->IsCompact());
        EXPECT_EQ(basket->GetTradeBar(), nullptr);
        EXPECT_EQ(basket->GetCurrentKind(), c.set);
        EXPECT_FALSE(basket->GetKindButton(0).IsWindowVisible());
        view_->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    SetViewAttr(store_, 500, {1}, "Class", "CViewTradeFolder");
    MakePage();
    Show(0);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    auto* folder = dynamic_cast<CViewTradeFolder*>(view_->GetView(1));
    ASSERT_NE(folder, nullptr);
    CBucketOrderMgr basketStore;
    CDatBucketWnd* basket = folder->GetBasket();
    basket->SetStore(&basketStore);
    basketStore.RegisterWnd(basket->GetSafeHwnd());
    folder->EnableDeal(kService, TRUE);
    ASSERT_EQ(basket->GetPageCount(), 3);
    const char* pictures = std::getenv("SORVIK_TEST_PICTURES");
    EXPECT_TRUE(win32ui::RenderWindowToPng(
        frame_->GetSafeHwnd(), (std::string(pictures && *pictures ? pictures : ".") + "/order-folder.png").c_str()));
    // An overseas order: the basket turns to the overseas kind, whose tab
    // shows the overseas grid (without the trade library's quote pool here
    // the grid cannot show the order, so it is not kept).
    COrder order = StockOrder("60", 400);
    order.DealType = VT_DEAL_OVERSEAS;
    order.ID = "0005";
    order.StockID = "0005.HK";
    EXPECT_EQ(folder->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&order)), 1);
    EXPECT_EQ(basket->GetCurrentKind(), BUCKET_SET_OVERSEAS);
    std::vector<CBucketTab*> tabs;
    basketStore.GetTabs(basket->GetInst(), 3, tabs);
    ASSERT_FALSE(tabs.empty());
    EXPECT_NE(dynamic_cast<CViewBRVHKTradeM*>(basket->GetView(0)), nullptr);
    basketStore.UnregisterWnd(basket->GetSafeHwnd());
    view_->DestroyWindow();  // before the store it saves into
    win32ui::PumpPendingMessages();
    AfxSetDialogTemplateLoader(nullptr);
}

// A logout of the trading service (the login service's notice 0x46E, 8)
// turns order entry off in every grid of the folder's basket, the orders
// file buttons of the grid in view with it; the login turns it on again.
// Other notices, and those of another service, change nothing.
TEST_F(Page, AnOrderFolderFollowsTheLoginState) {
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    SetViewAttr(store_, 500, {1}, "Class", "CViewTradeFolder");
    MakePage();
    Show(0);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    auto* folder = dynamic_cast<CViewTradeFolder*>(view_->GetView(1));
    ASSERT_NE(folder, nullptr);
    CBucketOrderMgr basketStore;
    CDatBucketWnd* basket = folder->GetBasket();
    basket->SetStore(&basketStore);
    basketStore.RegisterWnd(basket->GetSafeHwnd());
    folder->EnableDeal(kService, TRUE);
    ASSERT_EQ(basket->GetPageCount(), 3);
    auto expectEntry = [&](BOOL on, const char* when) {
        SCOPED_TRACE(when);
        for (int i = 0; i < basket->GetPageCount(); ++i) {
            CViewBase* grid = basket->GetView(i);
            ASSERT_NE(grid, nullptr) << i;
            EXPECT_EQ(grid->IsDealEnabled(), on) << i;
            // The grid in view has its buttons; the others take the state
            // again when shown.
            if (i != basket->GetTab().GetCurSel())
                continue;
            for (UINT id : {IDC_TRADEM_IMPORT, IDC_TRADEM_EXPORT}) {
                CWnd* button = grid->GetDlgItem(id);
                ASSERT_NE(button, nullptr) << i << " " << id;
                EXPECT_EQ(button->IsWindowEnabled(), on) << i << " " << id;
            }
        }
    };
    expectEntry(TRUE, "before");
    char other[40] = {};
    std::strcpy(other, "other");
    folder->SendMessage(WM_VT_QUOTE_NOTIFY2, 8, reinterpret_cast<LPARAM>(other));
    expectEntry(TRUE, "another service logged out");
    char record[40] = {};
    std::strcpy(record, kService);
    folder->SendMessage(WM_VT_QUOTE_NOTIFY2, 8, reinterpret_cast<LPARAM>(record));
    expectEntry(FALSE, "logged out");
    int32_t loggedIn = 1;
    std::memcpy(record + 32, &loggedIn, sizeof loggedIn);
    folder->SendMessage(WM_VT_QUOTE_NOTIFY2, 7, reinterpret_cast<LPARAM>(record));
    folder->SendMessage(WM_VT_QUOTE_NOTIFY2, 8, 0);
    expectEntry(FALSE, "other notices");
    folder->SendMessage(WM_VT_QUOTE_NOTIFY2, 8, reinterpret_cast<LPARAM>(record));
    expectEntry(TRUE, "logged in again");
    EXPECT_EQ(basket->GetCurrentKind(), BUCKET_SET_STOCK);
    basketStore.UnregisterWnd(basket->GetSafeHwnd());
    view_->DestroyWindow();  // before the store it saves into
    win32ui::PumpPendingMessages();
    AfxSetDialogTemplateLoader(nullptr);
}

// The order folder's title row in both editions: the caption label of its
// form shows the folder's title whole, above the basket.
TEST_F(Page, TheOrderFolderShowsItsTitleInBothEditions) {
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    SetViewAttr(store_, 500, {1}, "Class", "CViewTradeFolder");
    const char* pictures = std::getenv("SORVIK_TEST_PICTURES");
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        SCOPED_TRACE(static_cast<int>(edition));
        sorvik::res::SelectEdition(edition);
        MakePage();
        Show(0);
        view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
        auto* folder = dynamic_cast<CViewTradeFolder*>(view_->GetView(1));
        ASSERT_NE(folder, nullptr);
        CColorStatic& caption = folder->GetCaptionLabel();
        ASSERT_NE(caption.m_hWnd, nullptr);
        CString title;
        caption.GetWindowText(title);
        EXPECT_EQ(title, Str(37323));
        CRect label, basket;
        caption.GetWindowRect(&label);
        folder->GetBasket()->GetWindowRect(&basket);
        EXPECT_LE(label.bottom, basket.top);
        {
            CClientDC dc(&caption);
            CFont* old = dc.SelectObject(caption.GetLabelFont());
            const CSize text = dc.GetTextExtent(title);
            dc.SelectObject(old);
            EXPECT_LE(text.cy, label.Height());
            EXPECT_LE(text.cx, label.Width());
        }
        const std::string tag = edition == sorvik::res::Edition::Simplified ? "-cn" : "";
        EXPECT_TRUE(win32ui::RenderWindowToPng(
            frame_->GetSafeHwnd(),
            (std::string(pictures && *pictures ? pictures : ".") + "/order-folder-title" + tag + ".png").c_str()));
        view_->DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    AfxSetDialogTemplateLoader(nullptr);
}

// The folder's trade view set by trade group; a minimised folder leaves its
// basket where it is, a restored one lays it out again.
TEST_F(Page, AnOrderFolderFollowsItsGroupAndItsSize) {
    const std::pair<int, int> sets[] = {{0, BUCKET_SET_STOCK},     {1, BUCKET_SET_FUTOPT}, {9, BUCKET_SET_OVERSEAS},
                                        {11, BUCKET_SET_EMERGING}, {2, -1},                {13, -1}};
    for (const auto& [group, set] : sets)
        EXPECT_EQ(CViewTradeFolder::ViewSetOfGroup(group), set) << group;
    EXPECT_EQ(BUCKET_SET_EMERGING, 23);
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    SetViewAttr(store_, 500, {1}, "Class", "CViewTradeFolder");
    MakePage();
    Show(0);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    auto* folder = dynamic_cast<CViewTradeFolder*>(view_->GetView(1));
    ASSERT_NE(folder, nullptr);
    // The folder's form is its title row, then the basket from the top of the
    // separator down: no query button.
    EXPECT_EQ(folder->GetQueryButton().m_hWnd, nullptr);
    folder->OnQueryStateChanged(FALSE);
    auto clientRect = [folder](CWnd* wnd) {
        CRect rc;
        wnd->GetWindowRect(&rc);
        folder->ScreenToClient(&rc);
        return rc;
    };
    auto basketRect = [&] { return clientRect(folder->GetBasket()); };
    CColorStatic& caption = folder->GetCaptionLabel();
    ASSERT_NE(caption.m_hWnd, nullptr);
    EXPECT_EQ(caption.GetDlgCtrlID(), 666);
    EXPECT_TRUE(caption.IsWindowVisible());
    CString title;
    caption.GetWindowText(title);
    EXPECT_EQ(title, Str(37323));
    EXPECT_FALSE(title.IsEmpty());
    CWnd* separator = folder->GetDlgItem(669);
    ASSERT_NE(separator, nullptr);
    const int top = clientRect(separator).top;
    EXPECT_GT(top, 0);
    EXPECT_LE(clientRect(&caption).bottom, top) << "the title stays above the basket";
    {
        CClientDC dc(&caption);
        CFont* old = dc.SelectObject(caption.GetLabelFont());
        const CSize text = dc.GetTextExtent(title);
        dc.SelectObject(old);
        EXPECT_LE(text.cy, clientRect(&caption).Height()) << "the title is not cut";
        EXPECT_LE(text.cx, clientRect(&caption).Width());
    }
    folder->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 120));
    EXPECT_EQ(basketRect(), CRect(0, top, 200, 120)) << "laid out over the new size";
    folder->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(basketRect(), CRect(0, top, 200, 120)) << "minimised: not laid out";
    folder->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 0));
    EXPECT_EQ(basketRect(), CRect(0, top, 200, 120)) << "a zero height: not laid out";
    folder->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 240));
    EXPECT_EQ(basketRect(), CRect(0, top, 320, 240)) << "restored: laid out again";
    view_->DestroyWindow();
    win32ui::PumpPendingMessages();
    AfxSetDialogTemplateLoader(nullptr);
}

// A trade view set window (module 23's page): the set's views under tabs
// with the set's bar, the remembered tab taken only when the set has it, a
// set without record leaving the views, orders for the basket going to the
// set's basket tab, and a login notification loading the set again.
TEST_F(Page, ATradeViewSetWindowShowsItsSet) {
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    EXPECT_EQ(CqvDoc::GetModuleViewClass(23), RUNTIME_CLASS(CTradeViewWnd));
    auto* host = new CDatViewWnd;
    ASSERT_TRUE(host->Create(frame_, 9911));
    CRect rc;
    frame_->GetClientRect(&rc);
    host->MoveWindow(rc);
    host->SetRememberedTab(5);
    host->LoadTradeViewSet(1);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(host->GetTab().GetItemCount(), 2);
    CString caption;
    host->GetViewCaption(caption, 1);
    EXPECT_EQ(caption, "證券下單匣");
    EXPECT_EQ(host->GetTab().GetCurSel(), 0) << "a remembered tab past the last opens the first";
    EXPECT_NE(host->GetTradeBar(), nullptr);
    EXPECT_EQ(host->GetGroupKind(), 0);
    EXPECT_NE(dynamic_cast<CViewTrade*>(host->GetView(0)), nullptr);

    // Orders for the basket go to the set's basket tab: the folder.
    COrder order = StockOrder("60", 400);
    order.DealType = VT_DEAL_OVERSEAS;
    order.ID = "0005";
    order.StockID = "0005.HK";
    host->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&order));
    EXPECT_EQ(host->GetTab().GetCurSel(), 1);
    auto* folder = dynamic_cast<CViewTradeFolder*>(host->GetView(1));
    ASSERT_NE(folder, nullptr);
    // The window host's shown view is the one that trade notifications reach.
    EXPECT_EQ(folder->GetHostActiveViewWnd(), folder->GetSafeHwnd());
    EXPECT_EQ(folder->FilterTradeNotification(0, nullptr, 0), 1) << "the shown view queries again";
    EXPECT_EQ(folder->GetBasket()->GetCurrentKind(), BUCKET_SET_OVERSEAS);
    // The set's order entry: 加入下單匣 reaches the same basket tab.
    host->GetTab().SetCurSel(0);
    host->SendMessage(WM_DATVIEW_SELECTTAB, 0, 0);
    CTradeBar* bar = host->GetTradeBar();
    ASSERT_TRUE(bar->BasketRequestsEnabled());
    ASSERT_TRUE(bar->ChangeTrade(VT_DEAL_STOCK));
    bar->SetDlgItemText(IDC_VTBAR_SYMBOL, "2330");
    bar->SetDlgItemText(IDC_VTBAR_QTY, "1");
    bar->SetDlgItemText(IDC_VTBAR_PRICE, "583");
    EXPECT_TRUE(bar->SendFrameRequest(VT_CTX_BASKET_ORDER));
    EXPECT_EQ(host->GetTab().GetCurSel(), 1);
    EXPECT_EQ(folder->GetBasket()->GetCurrentKind(), BUCKET_SET_STOCK) << "the stock order switched the basket back";
    const char* dir = std::getenv("SORVIK_TEST_PICTURES");
    host->SendMessage(WM_DATVIEW_SELECTTAB, 0, 0);
    const std::string path = std::string(dir && *dir ? dir : ".") + "/trade-view-set.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), path.c_str()));

    // A login notification of a service loads the set again.
    char record[40] = {};
    std::strcpy(record, kService);
    const int32_t loggedIn = 1;
    std::memcpy(record + 32, &loggedIn, sizeof loggedIn);
    host->GetTab().SetCurSel(1);
    host->SendMessage(0x46E, 8, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(host->GetTab().GetItemCount(), 2);
    EXPECT_EQ(host->GetTab().GetCurSel(), 0);
    host->LoadTradeViewSet(77);
    EXPECT_EQ(host->GetTab().GetItemCount(), 2) << "a set without record leaves the views";
    host->DestroyWindow();
    delete host;
    win32ui::PumpPendingMessages();

    // The module's page remembers its tab per frame, screen and set.
    EXPECT_EQ(CTradeViewWnd::FindHostTab("1_0_24"), -1);
    CTradeViewWnd::SaveHostTab("1_0_24", 2);
    EXPECT_EQ(CTradeViewWnd::FindHostTab("1_0_24"), 2);
    EXPECT_EQ(CTradeViewWnd::FindHostTab("1_1_24"), -1);
    AfxSetDialogTemplateLoader(nullptr);
}

// The set's record chooses the window's bar: none for a set without one
// (the tabs then fill the window), one made once and kept across sets that
// have one, showing the market of the set's bar type, placed by the layout
// class the set names.
TEST_F(Page, ATradeViewSetWindowsBarFollowsTheSetsRecord) {
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    CMenuConfig* config = GetMenuConfig();
    ASSERT_NE(config, nullptr);
    CTradeViewSetTable& sets = config->GetTradeViewSets();
    if (!sets.IsLoaded())
        sets.LoadOnce(CLayoutBuilder::GetTradeViewSetXML(DealMgr()->GetActServiceTSID()));
    CTradeViewSet* stock = sets.FindSet(1);
    CTradeViewSet* futures = sets.FindSet(2);
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(futures, nullptr);
    const CTradeViewSet savedStock = *stock;
    auto* host = new CDatViewWnd;
    ASSERT_TRUE(host->Create(frame_, 9911));
    CRect rc;
    frame_->GetClientRect(&rc);
    host->MoveWindow(rc);

    stock->m_tradeBar = FALSE;
    host->LoadTradeViewSet(1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(host->GetTradeBar(), nullptr);
    CRect client, tabs;
    host->GetClientRect(&client);
    host->GetTab().GetWindowRect(&tabs);
    host->ScreenToClient(&tabs);
    EXPECT_EQ(tabs, client) << "without a bar the tabs take the whole window";
    EXPECT_NE(dynamic_cast<CViewTrade*>(host->GetView(0)), nullptr);
    EXPECT_TRUE(host->GetView(0)->IsDealEnabled()) << "the service is connected";

    futures->m_tradeBarLayout = "CKBTradeBarLayout";
    host->LoadTradeViewSet(2);
    win32ui::PumpPendingMessages();
    CTradeBar* bar = host->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetTrade(), VT_DEAL_FUTURE) << "bar type 3";
    EXPECT_NE(dynamic_cast<CKBTradeBarLayout*>(bar->GetLayoutHandler()), nullptr);
    EXPECT_EQ(host->GetGroupKind(), 1);
    host->GetTab().GetWindowRect(&tabs);
    host->ScreenToClient(&tabs);
    CRect barRect;
    bar->GetWindowRect(&barRect);
    host->ScreenToClient(&barRect);
    EXPECT_EQ(tabs.top, barRect.bottom) << "the tabs start below the bar";
    futures->m_tradeBarLayout = "0";
    *stock = savedStock;
    host->LoadTradeViewSet(1);
    EXPECT_EQ(host->GetTradeBar(), bar) << "a set with a bar keeps the one made";
    EXPECT_NE(dynamic_cast<CTradeBarLayout*>(bar->GetLayoutHandler()), nullptr);
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        host->LoadTradeViewSet(2);
        win32ui::PumpMessagesUntil([] { return false; }, 500);
        frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), (std::string(dir) + "/trade-view-set-futures.png").c_str()));
    }
    host->DestroyWindow();
    delete host;
    win32ui::PumpPendingMessages();
    AfxSetDialogTemplateLoader(nullptr);
}

// Logout and login notifications of the login service, the strategy
// messages (whose objects the window frees on every path), the basket
// command of a set without basket tab and the clicks queued on the tabs
// during a switch.
TEST_F(Page, ATradeViewSetWindowsMessages) {
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    auto* host = new CDatViewWnd;
    ASSERT_TRUE(host->Create(frame_, 9911));
    CRect rc;
    frame_->GetClientRect(&rc);
    host->MoveWindow(rc);
    host->LoadTradeViewSet(1);
    win32ui::PumpPendingMessages();
    ASSERT_NE(host->GetView(0), nullptr);
    ASSERT_TRUE(host->GetView(0)->IsDealEnabled());

    EXPECT_TRUE(host->AddCacheItem(new CDatCacheItem("views", 1, 2)));
    char record[40] = {};
    std::strcpy(record, kService);
    host->SendMessage(0x46E, 8, reinterpret_cast<LPARAM>(record));  // logged out
    EXPECT_FALSE(host->GetView(0)->IsDealEnabled());
    EXPECT_EQ(host->FindCacheItem("views", 1, 2), nullptr) << "a logout empties the cache";
    host->SendMessage(0x46E, 7, reinterpret_cast<LPARAM>(record));  // another notification
    host->SendMessage(0x46E, 8, 0);
    const int32_t loggedIn = 1;
    std::memcpy(record + 32, &loggedIn, sizeof loggedIn);
    host->GetTab().SetCurSel(1);
    host->SendMessage(0x46E, 8, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(host->GetTab().GetCurSel(), 0) << "the login loads the set again";
    ASSERT_NE(host->GetView(0), nullptr);
    EXPECT_TRUE(host->GetView(0)->IsDealEnabled());

    g_carriedFreed = 0;
    EXPECT_EQ(host->SendMessage(WM_DATVIEW_STRATEGYPACKS, 1, reinterpret_cast<LPARAM>(new CPtrArray)), 1);
    EXPECT_EQ(host->GetTab().GetCurSel(), 1);
    EXPECT_EQ(host->SendMessage(WM_DATVIEW_STRATEGYPACKS, 0, 0), 1);
    EXPECT_EQ(host->SendMessage(WM_DATVIEW_STRATEGYOBJECT, 0, reinterpret_cast<LPARAM>(new Carried)), 1);
    EXPECT_EQ(host->GetTab().GetCurSel(), 0);
    EXPECT_EQ(host->SendMessage(WM_DATVIEW_STRATEGYORDERS, 1, reinterpret_cast<LPARAM>(new std::vector<COrder>(2))), 1);
    EXPECT_EQ(host->SendMessage(WM_DATVIEW_STRATEGYREFRESH, 0, reinterpret_cast<LPARAM>(new Carried)), 1);
    EXPECT_EQ(g_carriedFreed, 2);

    // A set whose group has no basket tab: the basket command ends in the
    // frame manager's basket window (none here) and the tabs stay.
    CTradeViewSet* set = GetMenuConfig()->GetTradeViewSets().FindSet(1);
    ASSERT_NE(set, nullptr);
    const POINT basket = set->m_group.m_orderBucket;
    set->m_group.m_orderBucket = {-1, -1};
    host->LoadTradeViewSet(1);
    COrder order = StockOrder("583", 1000);
    EXPECT_EQ(host->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&order)), 1);
    EXPECT_EQ(host->GetTab().GetCurSel(), 0);
    set->m_group.m_orderBucket = basket;

    // Clicks queued on the tabs while a switch runs are dropped.
    HWND tabs = host->GetTab().GetSafeHwnd();
    ::PostMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    host->GetTab().SetCurSel(1);
    NMHDR nm{tabs, kDatViewTabId, static_cast<UINT>(TCN_SELCHANGE)};
    host->SendMessage(WM_NOTIFY, kDatViewTabId, reinterpret_cast<LPARAM>(&nm));
    MSG left;
    EXPECT_FALSE(::PeekMessage(&left, tabs, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    EXPECT_NE(host->GetView(1), nullptr) << "the switch made the tab's view";
    host->DestroyWindow();
    delete host;
    win32ui::PumpPendingMessages();
    AfxSetDialogTemplateLoader(nullptr);
}

// An order-entry view that keeps one setting of its own in its section.
class SettingsProbeView : public CViewTrade {
    DECLARE_DYNCREATE(SettingsProbeView)
public:
    int probe = 0;
    void DoPropExchange(CXTPPropExchange* pPX) override {
        CViewTrade::DoPropExchange(pPX);
        if (pPX)
            PX_Int(pPX, "Probe", probe, 0);
    }
};
IMPLEMENT_DYNCREATE(SettingsProbeView, CViewTrade)

// A set window saves its views' settings into the trade pane's layout store
// (the section of the set's group, one sub-section per view) when it closes
// them, and views made with the set (PreCreate) read them back when the set
// is shown again.
TEST_F(Page, ATradeViewSetWindowKeepsItsViewsSettingsInTheLayoutStore) {
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    CTradeViewSetTable& sets = GetMenuConfig()->GetTradeViewSets();
    if (!sets.IsLoaded())
        sets.LoadOnce(CLayoutBuilder::GetTradeViewSetXML(DealMgr()->GetActServiceTSID()));
    CTradeViewSet* set = sets.FindSet(1);
    ASSERT_NE(set, nullptr);
    const CString saved = set->m_group.m_viewXml[0];
    const BOOL preCreate = set->m_group.m_preCreate;
    set->m_group.m_viewXml[0] = "<View-0 Class=\"SettingsProbeView\" Description=\"證券下單\"/>";
    set->m_group.m_preCreate = TRUE;
    auto* host = new CDatViewWnd;
    ASSERT_TRUE(host->Create(frame_, 9911));
    host->LoadTradeViewSet(1);
    auto* probe = dynamic_cast<SettingsProbeView*>(host->GetView(0));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->probe, 0);
    probe->probe = 7;
    host->LoadTradeViewSet(2);
    EXPECT_NE(store_->GetXML().Find("Probe=\"7\""), -1) << "saved at the close";
    host->LoadTradeViewSet(1);
    probe = dynamic_cast<SettingsProbeView*>(host->GetView(0));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->probe, 7) << "read back when shown again";
    set->m_group.m_viewXml[0] = saved;
    set->m_group.m_preCreate = preCreate;
    host->DestroyWindow();
    delete host;
    win32ui::PumpPendingMessages();
    AfxSetDialogTemplateLoader(nullptr);
}

// An order-entry view that keeps the trade context commands it receives.
class RouteProbeView : public CViewTrade {
    DECLARE_DYNCREATE(RouteProbeView)
public:
    std::vector<std::pair<int, LPARAM>> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_VT_TRADE_CONTEXT) {
            commands.emplace_back(static_cast<int>(wParam), lParam);
            return 1;
        }
        return CViewTrade::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(RouteProbeView, CViewTrade)

// A set window's own host operations: orders routed to a target of the
// shown group reach that tab's view, other targets are refused; the query
// view opens on the set's own query tab (without one and without a main
// frame it cannot open); an order shown in a group opens the set of that
// group on the tab asked and goes into the bar.
TEST_F(Page, ATradeViewSetWindowRoutesAndShowsOrdersInItsSets) {
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    CTradeViewSetTable& sets = GetMenuConfig()->GetTradeViewSets();
    if (!sets.IsLoaded())
        sets.LoadOnce(CLayoutBuilder::GetTradeViewSetXML(DealMgr()->GetActServiceTSID()));
    CTradeViewSet* set = sets.FindSet(1);
    ASSERT_NE(set, nullptr);
    const CTradeViewGroup saved = set->m_group;
    set->m_group.m_viewXml[1] = "<View-1 Class=\"RouteProbeView\" Description=\"證券下單匣\"/>";
    auto* host = new CDatViewWnd;
    ASSERT_TRUE(host->Create(frame_, 9911));
    CRect rc;
    frame_->GetClientRect(&rc);
    host->MoveWindow(rc);
    host->LoadTradeViewSet(1);
    win32ui::PumpPendingMessages();

    // Type 2 is the group's basket tab (500, 1).
    int carried = 0;
    const auto lp = reinterpret_cast<LPARAM>(&carried);
    EXPECT_EQ(host->RouteToTargetView(2, lp), 1);
    EXPECT_EQ(host->GetTab().GetCurSel(), 1);
    auto* probe = dynamic_cast<RouteProbeView*>(host->GetView(1));
    ASSERT_NE(probe, nullptr);
    ASSERT_EQ(probe->commands.size(), 1u);
    EXPECT_EQ(probe->commands[0], std::make_pair(-14, lp));
    EXPECT_EQ(host->RouteToTargetView(0, lp), 0) << "the group has no query target";
    EXPECT_EQ(host->RouteToTargetView(9, lp), 0) << "no such target type";
    set->m_group.m_orderBucket = {501, 1};
    host->LoadTradeViewSet(1);
    EXPECT_EQ(host->RouteToTargetView(2, lp), 0) << "a target in another group";

    // No query tab in the set and no main frame (this frame is none).
    frame_->jumps.clear();
    EXPECT_FALSE(host->OpenQueryView(VT_DEAL_FUTURE));
    set->m_group.m_queryView = {500, 1};
    host->LoadTradeViewSet(1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(host->GetTab().GetCurSel(), 0);
    EXPECT_TRUE(host->OpenQueryView(VT_DEAL_FUTURE));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(host->GetTab().GetCurSel(), 1) << "the set's own query tab";
    EXPECT_TRUE(frame_->jumps.empty());

    // A futures order shown in group kind 1: set 2 on tab 1, the order in
    // the bar (the order is the window's, freed on every path).
    auto* order = new COrder;
    order->DealType = VT_DEAL_FUTURE;
    order->ID = "TXFA7";
    host->ShowOrderInGroup(1, 1, -1, order);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(host->GetCurrentSetId(), 2);
    EXPECT_EQ(host->GetGroupKind(), 1);
    EXPECT_EQ(host->GetTab().GetCurSel(), 1);
    ASSERT_NE(host->GetTradeBar(), nullptr);
    EXPECT_EQ(host->GetTradeBar()->GetTrade(), VT_DEAL_FUTURE);
    host->ShowOrderInGroup(6, 0, -1, new COrder);  // set 4 has no record
    EXPECT_EQ(host->GetGroupKind(), 1) << "the views shown stay";
    EXPECT_EQ(host->GetTab().GetItemCount(), 2);
    set->m_group = saved;
    host->DestroyWindow();
    delete host;
    win32ui::PumpPendingMessages();
    CDatViewWnd unmade;
    unmade.ShowOrderInGroup(0, 0, -1, new COrder);  // no tabs: only freed
    AfxSetDialogTemplateLoader(nullptr);
}

// A tab container in a set window: it leaves the frame's active view alone,
// its sub-views (and a container inside it) show the indicator as it does, a
// second load builds nothing more and only selects InitView again, and a
// click queued on its strip during a switch is dropped.
TEST_F(Page, ATabContainerInASetWindow) {
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    CMenuConfig* config = GetMenuConfig();
    CTradeViewSetTable& sets = config->GetTradeViewSets();
    if (!sets.IsLoaded())
        sets.LoadOnce(CLayoutBuilder::GetTradeViewSetXML(DealMgr()->GetActServiceTSID()));
    CTradeViewSet* set = sets.FindSet(1);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->m_group.m_viewXml.size(), 2u);
    const CString saved = set->m_group.m_viewXml[1];
    const CString xml = "<View-1 Class=\"CViewTabContainer\" Description=\"帳務\" NoTitle=\"1\" ViewData=\"2\" "
                        "InitView=\"1\"><View-0 Class=\"CViewTrade\" Description=\"下單\"/><View-1 "
                        "Class=\"CViewTabContainer\" Description=\"內層\" ViewData=\"1\"><View-0 Class=\"CViewTrade\" "
                        "Description=\"內層下單\"/></View-1></View-1>";
    set->m_group.m_viewXml[1] = xml;
    auto* host = new CDatViewWnd;
    ASSERT_TRUE(host->Create(frame_, 9911));
    CRect rc;
    frame_->GetClientRect(&rc);
    host->MoveWindow(rc);
    host->LoadTradeViewSet(1);
    set->m_group.m_viewXml[1] = saved;
    CView* active = frame_->GetActiveView();
    host->GetTab().SetCurSel(1);
    host->SendMessage(WM_DATVIEW_ACTIVATETAB);
    auto* container = dynamic_cast<CViewTabContainer*>(host->GetView(1));
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetNoFrameActivation(), 1);
    EXPECT_FALSE(container->IsIndicatorEnabled()) << "NoTitle 1";
    ASSERT_EQ(container->GetTab().GetItemCount(), 2);
    EXPECT_EQ(container->GetCurSel(), 1);
    auto* inner = dynamic_cast<CViewTabContainer*>(CWnd::FromHandlePermanent(container->GetTab().GetViewWindow(1)));
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->IsIndicatorEnabled());
    ASSERT_EQ(inner->GetTab().GetItemCount(), 1);
    auto* innerView = dynamic_cast<CViewBase*>(CWnd::FromHandlePermanent(inner->GetTab().GetViewWindow(0)));
    ASSERT_NE(innerView, nullptr);
    EXPECT_FALSE(innerView->IsIndicatorEnabled());
    EXPECT_EQ(inner->GetDatViewFace(), host) << "the host's interface reaches the inner views";
    container->SetCurSel(0);
    EXPECT_NE(dynamic_cast<CViewTrade*>(container->GetCurrentSubView()), nullptr);
    EXPECT_EQ(frame_->GetActiveView(), active) << "no frame activation";

    CXTPPropExchangeXMLNode again(TRUE, nullptr, "View-1");
    ASSERT_TRUE(again.LoadFromString(xml));
    again.SetCompactMode(TRUE);
    container->DoPropExchange(&again);
    EXPECT_EQ(container->GetTab().GetItemCount(), 2) << "a second load builds no sub-views";
    EXPECT_EQ(container->GetCurSel(), 1) << "and selects InitView again";

    HWND strip = container->GetTab().GetSafeHwnd();
    ::PostMessage(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    container->GetTab().SetCurSel(0);
    NMHDR nm{strip, kTabContainerTabId, static_cast<UINT>(TCN_SELCHANGE)};
    container->SendMessage(WM_NOTIFY, kTabContainerTabId, reinterpret_cast<LPARAM>(&nm));
    MSG left;
    EXPECT_FALSE(::PeekMessage(&left, strip, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    EXPECT_EQ(container->GetCurSelCaption(), "下單");
    if (const char* dir = std::getenv("SORVIK_PICS")) {
        container->SetCurSel(1);
        win32ui::PumpMessagesUntil([] { return false; }, 300);
        frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), (std::string(dir) + "/trade-view-set-container.png").c_str()));
    }
    host->DestroyWindow();
    delete host;
    win32ui::PumpPendingMessages();
    AfxSetDialogTemplateLoader(nullptr);
}

// A container given no count builds no tabs and selects none, whatever its
// InitView; one with sub-views passes the enabling of trade on to each.
TEST_F(Page, AContainerWithoutACountIsEmptyAndOneWithViewsPassesTheEnablingOn) {
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    const CString tsid = GetMainFrameTradeTSID(frame_);
    auto load = [](CViewTabContainer* container, const char* xml) {
        CXTPPropExchangeXMLNode px(TRUE, nullptr, "View-0");
        ASSERT_TRUE(px.LoadFromString(xml));
        px.SetCompactMode(TRUE);
        container->DoPropExchange(&px);
    };
    auto* empty = new CViewTabContainer;
    ASSERT_TRUE(empty->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), frame_, 0xE900, nullptr));
    load(empty, "<View-0 Class=\"CViewTabContainer\" InitView=\"1\"><View-0 Class=\"CViewTrade\"/></View-0>");
    EXPECT_EQ(empty->GetTab().GetItemCount(), 0);
    EXPECT_EQ(empty->GetCurSel(), -1);
    EXPECT_EQ(empty->GetCurSelCaption(), "");
    EXPECT_EQ(empty->GetItem(0), nullptr);
    empty->DestroyWindow();

    auto* container = new CViewTabContainer;
    container->SetViewData(2);
    ASSERT_TRUE(container->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), frame_, 0xE901, nullptr));
    load(container, "<View-0 Class=\"CViewTabContainer\" ViewData=\"2\"><View-0 Class=\"CViewTrade\" "
                    "Description=\"下單\"/><View-1 Class=\"CViewTrade\" Description=\"改單\"/></View-0>");
    ASSERT_EQ(container->GetTab().GetItemCount(), 2);
    std::vector<CViewBase*> views;
    for (int i = 0; i < 2; ++i) {
        views.push_back(dynamic_cast<CViewBase*>(CWnd::FromHandlePermanent(container->GetTab().GetViewWindow(i))));
        ASSERT_NE(views.back(), nullptr) << i;
    }
    container->EnableDeal(tsid, FALSE);
    for (CViewBase* v : views)
        EXPECT_FALSE(v->IsDealEnabled());
    container->EnableDeal(tsid, TRUE);
    for (CViewBase* v : views) {
        EXPECT_TRUE(v->IsDealEnabled());
        EXPECT_EQ(v->GetDealTSID(), tsid);
    }
    container->DestroyWindow();
    win32ui::PumpPendingMessages();
    AfxSetDialogTemplateLoader(nullptr);
}

// A trade menu's handler class made by name: a class that is no handler
// runs nothing; a handler gets the page, the active service and the value.
TEST_F(Page, AViewsMenuActionRunsItsHandlerClass) {
    EXPECT_FALSE(RunTradeViewMenuHandler(7, "page", "CDatViewWnd")) << "not a menu handler";
    auto* host = new CDatViewWnd;
    ASSERT_TRUE(host->Create(frame_, 9911));
    RecordingMenuHandler::calls.clear();
    host->RunMenuHandler(5087, "https://broker/apply", "RecordingMenuHandler");
    ASSERT_EQ(RecordingMenuHandler::calls.size(), 1u);
    EXPECT_EQ(RecordingMenuHandler::calls[0].page, "https://broker/apply");
    EXPECT_EQ(RecordingMenuHandler::calls[0].tsid, DealMgr()->GetActServiceTSID().GetString());
    EXPECT_EQ(RecordingMenuHandler::calls[0].footer, 5087);
    host->DestroyWindow();
    delete host;
}

TEST_F(Page, ALoginRebuildsTheGroupWithItsSavedSettings) {
    MakePage();
    Show(0);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    ASSERT_TRUE(panes_->OnTradeConnState(kService, VT_CONN_READY, 0));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(view_->GetCurrentGroupId(), 500u);
    EXPECT_EQ(view_->GetTab().GetItemCount(), 2);
    EXPECT_EQ(view_->GetTab().GetCurSel(), 0);
    auto* entry = dynamic_cast<CViewTrade*>(view_->GetView(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->IsDealEnabled());
    EXPECT_FALSE(panes_->OnTradeConnState("other", VT_CONN_READY, 0)) << "no pane has that service";
}

TEST_F(Page, LogoutDisablesTheViewsAndTheBar) {
    MakePage();
    Show(0);
    ASSERT_TRUE(DealMgr()->Logout(kService));
    CTradePanes::NotifyTradeConnState(kService, VT_CONN_NONE, 0);
    win32ui::PumpPendingMessages();
    CViewBase* entry = view_->GetView(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->IsDealEnabled());
    const size_t requests = Broker().RequestCount();
    COrder order = StockOrder("583", 1000);
    ASSERT_TRUE(view_->GetTradeBar()->LoadOrder(&order, 1, 0));
    PressEnterInBar();
    EXPECT_EQ(BarText(IDC_VTBAR_STATUS), "下單功能已停用");
    EXPECT_EQ(Broker().RequestCount(), requests);
}

// ---- the query cycle of titled views ------------------------------------------------

// A request of the proxy's interface whose answer the test delivers.
class HeldRequest final : public ITSRequest, public ITSResult {
public:
    explicit HeldRequest(bool hasResult) : hasResult_(hasResult) {}
    long AddRef() override { return ++refs; }
    long Release() override {
        long n = --refs;
        if (n == 0)
            delete this;
        return n;
    }
    int SetAccountInfo(const VTP_ACCOUNT_INFO*) override { return 0; }
    int Call(const VTP_NOTIFYPARAM* notify) override {
        notify_ = *notify;
        return 0;
    }
    int CallNoWait() override { return 0; }
    void Cancel() override { cancelled = true; }
    int IsPending() override { return !answered_; }
    int GetResult(ITSResult** result) override {
        if (!hasResult_ || !answered_)
            return 0;
        AddRef();
        *result = this;
        return 1;
    }
    const char* GetErrorText() override { return "no answer"; }
    int GetErrorNo() override { return 8101; }
    int GetAccCount() override { return static_cast<int>(accounts.size()); }
    int GetAccount(int index, VTP_ACCOUNT_INFO* account) override {
        if (index < 0 || index >= GetAccCount())
            return 0;
        *account = accounts[static_cast<size_t>(index)];
        return 1;
    }
    int GetParam(ITSParam** param) override {
        *param = nullptr;
        if (!hasParam || !VTPCreateTSParam(param))
            return 0;
        for (const std::string& f : fields)
            (*param)->AddField(f.c_str());
        return 1;
    }
    int GetResultCode() override { return 0; }
    const char* GetErrorCode() override { return ""; }
    const char* GetDescription() override { return ""; }
    int GetRecordCount() override { return 0; }
    const void* GetRecord(int) override { return nullptr; }
    const char* GetResultXml() override { return ""; }
    // The answer is there: the view is told as the proxy tells it.
    void Answer() {
        answered_ = true;
        if (!cancelled)
            PostMessage(notify_.hWnd, notify_.msg, 0, notify_.lParam);
    }
    long refs = 1;
    bool cancelled = false;
    std::vector<VTP_ACCOUNT_INFO> accounts;   // what it carries
    bool hasParam = false;
    std::vector<std::string> fields;

private:
    ~HeldRequest() = default;
    bool hasResult_;
    bool answered_ = false;
    VTP_NOTIFYPARAM notify_{};
};

// A titled view that queries the day's stock orders through the proxy, or
// sends the requests a test holds.
class QueryView : public CViewStrategyTitleBase {
    DECLARE_DYNCREATE(QueryView)
public:
    std::vector<HeldRequest*> held;   // sent instead of a real query when not empty
    std::vector<BOOL> states;
    int results = 0;
    int errors = 0;

    bool refuse = false;   // no request can be made
    BOOL MakeQueryRequests() override {
        if (refuse)
            return FALSE;
        if (!held.empty()) {
            for (HeldRequest* r : held) {
                r->AddRef();
                r->AddRef();
                if (SendQueryRequest(r))
                    AddPendingRequest(r);
            }
            return TRUE;
        }
        ITSRequest* request = nullptr;
        VTP_QUERY_INFO info{0, 4, 1};
        if (!VTPRequest_QueryAll(DealMgr()->GetTSObject(kService), &request, &info) || !request)
            return FALSE;
        request->AddRef();
        if (!SendQueryRequest(request)) {
            request->Release();
            return FALSE;
        }
        AddPendingRequest(request);
        return TRUE;
    }
    void OnQueryStateChanged(BOOL finished) override { states.push_back(finished); }
    int OnQueryResult(ITSResult*) override { return ++results; }
    void OnQueryError() override { ++errors; }
    int requeries = 0;      // OnRequeryRequested calls
    int requeryPosts = 0;   // 0x563 the view posted itself
    void OnRequeryRequested() override { ++requeries; }
    void SetAutoQuery(BYTE on) { m_bAutoQuery = on; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TRADEVIEW_REQUERY) {
            ++requeryPosts;
            return 1;
        }
        return CViewStrategyTitleBase::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(QueryView, CViewStrategyTitleBase)

class Query : public Page {
protected:
    void SetUp() override {
        Page::SetUp();
        view = new QueryView;
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), frame_, 100, nullptr));
        view->SendMessage(WM_INITIALUPDATE);
    }
    bool Finished() const { return !view->states.empty() && view->states.back(); }
    QueryView* view = nullptr;
};

TEST_F(Query, AnAnswerIsEvaluatedAndEndsTheQuery) {
    ASSERT_TRUE(view->StartQuery());
    EXPECT_TRUE(view->IsQueryTimerRunning());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return Finished(); }, 20000));
    EXPECT_EQ(view->results, 1);
    EXPECT_FALSE(view->IsQueryTimerRunning());
    EXPECT_TRUE(boxTexts_.empty());
}

TEST_F(Query, TheServicesErrorIsShownAndLogged) {
    Broker().SetFault("eQueryAll.aspx", {sim::BrokerFault::Http500, 0});
    ASSERT_TRUE(view->StartQuery());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return Finished(); }, 20000));
    EXPECT_EQ(view->errors, 1);
    EXPECT_EQ(view->results, 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_FALSE(boxTexts_[0].empty());
}

TEST_F(Query, ARequestWithoutResultSaysSo) {
    auto* r = new HeldRequest(false);
    view->held = {r};
    ASSERT_TRUE(view->StartQuery());
    r->Answer();
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return Finished(); }, 5000));
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], Str(37490).GetString());
    EXPECT_EQ(view->GetPendingCount(), 0);
    r->Release();
}

// A request that gave no result is written to the log with what it carried:
// each account's named fields (never its password or trade key) and its
// parameter list.
TEST_F(Query, ARequestWithoutResultLogsWhatItCarried) {
    VTP_ACCOUNT_INFO account{};
    account.type = VTP_ACC_FUTOPT;
    std::strcpy(account.tradeId, kFutAccount);
    std::strcpy(account.uid, "A123456789");
    std::strcpy(account.displayUid, "A1234*****");
    std::strcpy(account.password, "acct-Pw-5");
    std::strcpy(account.tradeKey, "trade-key-77");
    account.cid = '5';
    std::strcpy(account.ssid, kService);
    const std::string check = "CViewStrategyTitleBase_check\t";
    const struct {
        std::vector<VTP_ACCOUNT_INFO> accounts;
        bool hasParam;
        std::vector<std::string> fields;
        std::vector<std::string> lines;   // in this order
    } cases[] = {
        {{}, false, {}, {"VTP_ACCOUNT_INFO\tGetAccountCount is zero", "ITSParam\tITSParam is NULL"}},
        {{}, true, {}, {"VTP_ACCOUNT_INFO\tGetAccountCount is zero", "ITSParam\tITSParam Count is zero"}},
        {{account},
         true,
         {"20260518", "********"},
         {"VTP_ACCOUNT_INFO\tCountIndex=0 ", "VTP_ACCOUNT_INFO\tUID=A123456789 ",
          "VTP_ACCOUNT_INFO\tTradeID=" + std::string(kFutAccount) + " ", "VTP_ACCOUNT_INFO\tCreater=A1234***** ",
          "VTP_ACCOUNT_INFO\tTyped=2 ", "VTP_ACCOUNT_INFO\tCID=5 ",
          "VTP_ACCOUNT_INFO\tSSID=" + std::string(kService) + " ", "ITSParam\tCountIndex=0 ",
          "ITSParam\tField=20260518 ", "ITSParam\tCountIndex=1 ", "ITSParam\tField=******** "}},
    };
    for (const auto& c : cases) {
        sorvik::test::TempHome logHome;
        CQVLog* previous = CQvLogMgr::GetLog();
        CQVLog log;
        ASSERT_TRUE(log.storage((logHome.path() / "Log").c_str(), "Trade", "TR", FALSE, FALSE));
        CQvLogMgr::Init(&log);
        auto* r = new HeldRequest(false);
        r->accounts = c.accounts;
        r->hasParam = c.hasParam;
        r->fields = c.fields;
        view->held = {r};
        view->states.clear();
        boxTexts_.clear();
        ASSERT_TRUE(view->StartQuery());
        r->Answer();
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return Finished(); }, 5000));
        CQvLogMgr::Init(previous);
        EXPECT_EQ(boxTexts_.size(), 1u);
        std::string all;
        ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), all)) << log.GetFilePath();
        EXPECT_NE(all.find("CViewStrategyTitleBase\tCHECK_RESULT\t" + std::string(Str(37490).GetString())),
                  std::string::npos);
        size_t at = 0;
        for (const std::string& line : c.lines) {
            const size_t found = all.find(check + line, at);
            EXPECT_NE(found, std::string::npos) << line << "\n" << all;
            if (found != std::string::npos)
                at = found;
        }
        EXPECT_EQ(all.find("acct-Pw-5"), std::string::npos) << "no password in the log";
        EXPECT_EQ(all.find("trade-key-77"), std::string::npos) << "no trade key in the log";
        r->Release();
    }
}

TEST_F(Query, ATimeOutCancelsWhatIsOutstanding) {
    auto* r = new HeldRequest(true);
    view->held = {r};
    ASSERT_TRUE(view->StartQuery());
    view->SendMessage(WM_TIMER, kQueryTimeoutTimer, 0);
    ASSERT_EQ(boxTexts_.size(), 1u);
    EXPECT_EQ(boxTexts_[0], Str(60081).GetString());
    EXPECT_TRUE(r->cancelled);
    EXPECT_EQ(view->GetPendingCount(), 0);
    EXPECT_TRUE(Finished());
    r->Answer();  // cancelled: nobody is told
    win32ui::PumpPendingMessages();
    EXPECT_EQ(view->results, 0);
    r->Release();
}

// A query the user asked for is a "Query" process of the log: one that makes
// no request ends at once with no timer, and one whose view is hidden is
// cancelled; an answer arriving after that finds nothing and evaluates nothing.
TEST_F(Query, ATrackedQueryThatFailsOrIsHiddenEndsItsProcessInTheLog) {
    struct Case {
        bool refuse;
        const char* line;
    } const cases[] = {
        {true, "CViewStrategyTitleBase\tCHECK_REQUSET\tMake Request Fail"},
        {false, "CViewStrategyTitleBase\tCANCEL_REQUEST\tUser Cancel Request"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sorvik::test::TempHome logHome;
        CQVLog* previous = CQvLogMgr::GetLog();
        CQVLog log;
        ASSERT_TRUE(log.storage((logHome.path() / "Log").c_str(), "Trade", "TR", FALSE, FALSE));
        CQvLogMgr::Init(&log);
        auto* r = new HeldRequest(true);
        view->held = {r};
        view->refuse = c.refuse;
        view->states.clear();
        view->SetTrackedQuery(1);
        if (c.refuse) {
            EXPECT_FALSE(view->StartQuery());
            EXPECT_EQ(view->states, (std::vector<BOOL>{FALSE, TRUE}));
            EXPECT_FALSE(view->IsQueryTimerRunning());
        } else {
            ASSERT_TRUE(view->StartQuery());
            view->ShowWindow(SW_HIDE);
            EXPECT_TRUE(r->cancelled);
            EXPECT_EQ(view->GetPendingCount(), 0);
            EXPECT_FALSE(view->IsQueryTimerRunning());
            EXPECT_FALSE(view->IsTrackedQuery());
            EXPECT_TRUE(Finished());
            r->Answer();
            win32ui::PumpPendingMessages();
            EXPECT_EQ(view->results, 0);
            view->ShowWindow(SW_SHOW);
        }
        CQvLogMgr::Init(previous);
        std::string all;
        ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), all)) << log.GetFilePath();
        const size_t start = all.find("ProcStart\tQuery");
        const size_t line = all.find(c.line);
        const size_t end = all.find("ProcEnd\tQuery");
        EXPECT_NE(start, std::string::npos) << all;
        EXPECT_NE(line, std::string::npos) << all;
        EXPECT_NE(end, std::string::npos) << all;
        EXPECT_TRUE(start < line && line < end) << all;
        EXPECT_TRUE(boxTexts_.empty());
        r->Release();
    }
}

TEST_F(Query, TheWaitAndTheQueryEndWithTheLastRequest) {
    auto* first = new HeldRequest(true);
    auto* second = new HeldRequest(true);
    view->held = {first, second};
    ASSERT_TRUE(view->StartQuery());
    ASSERT_EQ(view->GetPendingCount(), 2);
    first->Answer();
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return view->results == 1; }, 5000));
    EXPECT_TRUE(view->IsQueryTimerRunning()) << "the second request is still out";
    EXPECT_FALSE(Finished());
    second->Answer();
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return view->results == 2; }, 5000));
    EXPECT_FALSE(view->IsQueryTimerRunning());
    EXPECT_TRUE(Finished());
    EXPECT_EQ(std::count(view->states.begin(), view->states.end(), TRUE), 1) << "one end of one query";
    first->Release();
    second->Release();
}

// Data that changed while a query ran asks for one more once the answer is
// in: the view's own re-query, or, for a view that queries by itself, its
// query message (0x563) posted to itself. Without the flag nothing follows.
TEST_F(Query, AChangeDuringAQueryAsksForOneMoreAfterTheAnswer) {
    for (BYTE autoQuery : {BYTE(0), BYTE(1)}) {
        SCOPED_TRACE(autoQuery);
        view->SetAutoQuery(autoQuery);
        view->requeries = view->requeryPosts = 0;
        for (bool changed : {true, false}) {
            auto* r = new HeldRequest(true);
            view->held = {r};
            view->states.clear();
            ASSERT_TRUE(view->StartQuery());
            view->SetRequeryPending(changed ? 1 : 0);
            r->Answer();
            ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return Finished(); }, 5000));
            win32ui::PumpPendingMessages();
            EXPECT_FALSE(view->IsRequeryPending());
            r->Release();
        }
        EXPECT_EQ(view->requeries, autoQuery ? 0 : 1);
        EXPECT_EQ(view->requeryPosts, autoQuery ? 1 : 0);
    }
}

// Over a disabled frame (a modal dialog is up) a failed query shows no
// message box, but the log has it all the same.
TEST_F(Query, ErrorsOverADisabledFrameAreOnlyLogged) {
    struct Case {
        bool serviceError;   // else: a request without result
        std::string line;
    } const cases[] = {
        {false, "CViewStrategyTitleBase\tCHECK_RESULT\t" + std::string(Str(37490).GetString())},
        {true, "CViewStrategyTitleBase\tCHECK_RESULT\tCode:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sorvik::test::TempHome logHome;
        CQVLog* previous = CQvLogMgr::GetLog();
        CQVLog log;
        ASSERT_TRUE(log.storage((logHome.path() / "Log").c_str(), "Trade", "TR", FALSE, FALSE));
        CQvLogMgr::Init(&log);
        HeldRequest* r = nullptr;
        if (c.serviceError) {
            Broker().SetFault("eQueryAll.aspx", {sim::BrokerFault::Http500, 0});
            view->held.clear();
        } else {
            r = new HeldRequest(false);
            view->held = {r};
        }
        view->states.clear();
        view->errors = 0;
        frame_->EnableWindow(FALSE);
        ASSERT_TRUE(view->StartQuery());
        if (r)
            r->Answer();
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return Finished(); }, 20000));
        frame_->EnableWindow(TRUE);
        Broker().ClearFaults();
        CQvLogMgr::Init(previous);
        EXPECT_TRUE(boxTexts_.empty());
        EXPECT_EQ(view->errors, c.serviceError ? 1 : 0);
        std::string all;
        ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), all)) << log.GetFilePath();
        EXPECT_NE(all.find(c.line), std::string::npos) << all;
        if (r)
            r->Release();
    }
}

TEST_F(Query, TheAccountSelectorFollowsTheService) {
    ASSERT_TRUE(view->GetAccountCombo().Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), view,
                                               kTradeViewAccountId));
    view->EnableDeal(kService, TRUE);
    CComboBox& combo = view->GetAccountCombo();
    ASSERT_EQ(combo.GetCount(), 2) << "the service's stock and futures accounts";
    EXPECT_EQ(combo.GetCurSel(), 0);
    ASSERT_NE(view->GetSelectedAccount(), nullptr);
    EXPECT_EQ(view->GetSelectedAccount()->account, kStockAccount);
    EXPECT_TRUE(view->SelectAccountByTradeID("f900031", FALSE)) << "ids compare without case";
    EXPECT_EQ(view->GetSelectedAccount()->account, kFutAccount);
    EXPECT_TRUE(view->IsAccountListed(kFutAccount, 2));
    EXPECT_FALSE(view->IsAccountListed(kStockAccount, 1)) << "another account than the one selected";
    EXPECT_FALSE(view->SelectAccountByTradeID("9999999", FALSE));
    view->EnableDeal(kService, FALSE);
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(view->GetSelectedAccount(), nullptr);

    // A narrow selector keeps its size (nothing beside it is covered); its
    // list opens wide enough for the longest entry.
    combo.SetWindowPos(nullptr, 0, 0, 40, 24, SWP_NOMOVE | SWP_NOZORDER);
    view->EnableDeal(kService, TRUE);
    CRect box;
    combo.GetWindowRect(&box);
    EXPECT_EQ(box.Width(), 40);
    CClientDC dc(&combo);
    CFont* old = dc.SelectObject(combo.GetFont());
    int longest = 0;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString entry;
        combo.GetLBText(i, entry);
        longest = std::max(longest, static_cast<int>(dc.GetTextExtent(entry).cx));
    }
    dc.SelectObject(old);
    EXPECT_GT(longest, 40);
    EXPECT_GT(combo.GetDroppedWidth(), longest);
}

// A request acts for the account selected in the view, with the kind
// character '5'; without a selection there is none. The service object's
// reference the caller handed over is released in both cases.
TEST_F(Query, ARequestsAccountIsTheSelectedOne) {
    ITSObject* object = DealMgr()->GetTSObject(kService);
    ASSERT_NE(object, nullptr);
    const long held = object->AddRef();
    object->Release();
    VTP_ACCOUNT_INFO info{};
    object->AddRef();
    EXPECT_FALSE(view->BuildAccountInfo(object, &info)) << "no account selected";
    EXPECT_EQ(object->AddRef(), held) << "the reference handed over is released";
    object->Release();

    ASSERT_TRUE(view->GetAccountCombo().Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), view,
                                               kTradeViewAccountId));
    view->EnableDeal(kService, TRUE);
    ASSERT_TRUE(view->SelectAccountByTradeID(kFutAccount, FALSE));
    object->AddRef();
    ASSERT_TRUE(view->BuildAccountInfo(object, &info));
    EXPECT_EQ(object->AddRef(), held);
    object->Release();
    EXPECT_STREQ(info.tradeId, kFutAccount);
    EXPECT_EQ(info.type, 2);
    EXPECT_EQ(info.cid, '5');
    EXPECT_STREQ(info.ssid, kService);
    EXPECT_FALSE(view->BuildAccountInfo(nullptr, &info)) << "no service object";
}

// The view opens on the account the trade library remembers for querying
// views of the service's last account kind; a choice in the selector is
// remembered; an unknown remembered id leaves entry 0.
TEST_F(Query, TheRememberedAccountIsSelectedAndAChoiceRemembered) {
    struct Reset {
        ~Reset() { CDealMgr::strViewAccLastTradeIDFutOpt = CDealMgr::strAccLastTradeID = ""; }
    } reset;
    CComboBox& combo = view->GetAccountCombo();
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), view,
                             kTradeViewAccountId));
    CDealMgr::strViewAccLastTradeIDFutOpt = "F900099";
    view->EnableDeal(kService, TRUE);
    ASSERT_NE(view->GetSelectedAccount(), nullptr);
    EXPECT_EQ(view->GetSelectedAccount()->account, kStockAccount) << "no such account: entry 0";
    CDealMgr::strViewAccLastTradeIDFutOpt = kFutAccount;
    view->EnableDeal(kService, TRUE);
    ASSERT_NE(view->GetSelectedAccount(), nullptr);
    EXPECT_EQ(view->GetSelectedAccount()->account, kFutAccount);

    combo.SetCurSel(0);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(kTradeViewAccountId, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    EXPECT_EQ(CDealMgr::strAccLastTradeID, kStockAccount);
}

// Hiding the title row moves every child up by the caption label's height,
// once; showing it moves them back. The labels take the selected account.
TEST_F(Query, TheTitleRowHidesAndShowsOnce) {
    ASSERT_TRUE(view->GetCaptionLabel().Create("Caption", WS_CHILD | WS_VISIBLE, CRect(0, 10, 120, 34), view, 666));
    ASSERT_TRUE(view->GetAccountNameLabel().Create("", WS_CHILD | WS_VISIBLE, CRect(130, 10, 300, 34), view, 667));
    CButton below;
    ASSERT_TRUE(below.Create("Query", WS_CHILD | WS_VISIBLE, CRect(0, 50, 80, 70), view, 668));
    auto topOf = [&](CWnd& w) {
        CRect rc;
        w.GetWindowRect(&rc);
        view->ScreenToClient(&rc);
        return rc.top;
    };
    view->ShowAccountRow(TRUE);
    EXPECT_EQ(topOf(below), 50) << "already shown: nothing moves";
    view->ShowAccountRow(FALSE);
    EXPECT_EQ(topOf(below), 26);
    EXPECT_FALSE(view->GetCaptionLabel().IsWindowVisible());
    EXPECT_FALSE(view->GetAccountNameLabel().IsWindowEnabled());
    view->ShowAccountRow(FALSE);
    EXPECT_EQ(topOf(below), 26) << "hidden twice moves once";
    view->ShowAccountRow(TRUE);
    EXPECT_EQ(topOf(below), 50);
    EXPECT_EQ(topOf(view->GetCaptionLabel()), 10);

    ASSERT_TRUE(view->GetAccountCombo().Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(0, 80, 200, 200), view,
                                               kTradeViewAccountId));
    view->EnableDeal(kService, TRUE);
    ASSERT_TRUE(view->OnAccountSelected(1, TRUE));
    CString name;
    view->GetAccountNameLabel().GetWindowText(name);
    EXPECT_EQ(name.Left(7), kFutAccount);
    view->EnableDeal(kService, FALSE);
    view->GetAccountNameLabel().GetWindowText(name);
    EXPECT_TRUE(name.IsEmpty()) << "logged out: the label is emptied";
}

// The date N calendar months back, the day clamped to the month's end.
struct MonthAgoCase {
    int y, m, d, months;
    BOOL ok;
    int ry, rm, rd;
};
class MonthAgo : public ::testing::TestWithParam<MonthAgoCase> {};
TEST_P(MonthAgo, ClampsTheDay) {
    const MonthAgoCase c = GetParam();
    CTime result;
    ASSERT_EQ(CViewStrategyTitleBase::CalcMonthAgo(c.months, CTime(c.y, c.m, c.d, 12, 0, 0), result), c.ok);
    if (!c.ok)
        return;
    EXPECT_EQ(result.GetYear(), c.ry);
    EXPECT_EQ(result.GetMonth(), c.rm);
    EXPECT_EQ(result.GetDay(), c.rd);
}
INSTANTIATE_TEST_SUITE_P(Dates, MonthAgo,
                         ::testing::Values(MonthAgoCase{2026, 3, 31, 1, TRUE, 2026, 2, 28},
                                           MonthAgoCase{2024, 3, 31, 1, TRUE, 2024, 2, 29},
                                           MonthAgoCase{2026, 1, 15, 13, TRUE, 2024, 12, 15},
                                           MonthAgoCase{2026, 5, 20, 0, TRUE, 2026, 5, 20},
                                           MonthAgoCase{2026, 5, 20, -1, FALSE, 0, 0, 0},
                                           MonthAgoCase{1970, 1, 10, 1, FALSE, 0, 0, 0}));

// The report configuration's month count bounds both date pickers.
class MonthsConfig : public IActReportConfig {
public:
    int months = 3;
    WORD askedKey = 0;
    int GetTradeDefaultValue() override { return 0; }
    int GetViewSettingValue(WORD key, int index) override {
        askedKey = key;
        return index == 1 ? months : -1;
    }
    CString GetViewSettingText(WORD, int) override { return CString(); }
    DWORD GetActReportFlags(int kind, int code) override { return kind == 1 && code == 12 ? 0x5 : 0; }
    BOOL ResolveMarketInfo(COrder*, BOOL) override { return FALSE; }
    BOOL FindMarketByCode(LPCTSTR, CMarketInfo*) override { return FALSE; }
    BOOL FindMarketByTradeType(int, CMarketInfo*) override { return FALSE; }
    BOOL ResolveCurrencyName(COrder*) override { return FALSE; }
    BOOL ResolveExchangeName(COrder*) override { return FALSE; }
    BOOL GetSourceName(WORD, char, CString&) override { return FALSE; }
};

TEST_F(Query, TheDatePickersAreBoundedByTheConfiguredMonths) {
    MonthsConfig config;
    view->SetActiveConfigFace(&config);
    view->SetFooterID(1830);
    CDateTimeCtrl from, to;
    ASSERT_TRUE(from.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), view, kTradeViewDateFromId));
    ASSERT_TRUE(to.Create(WS_CHILD | WS_VISIBLE, CRect(110, 0, 210, 20), view, kTradeViewDateToId));
    view->InitDateRange();
    EXPECT_EQ(config.askedKey, 1830);
    CTime expected;
    const CTime now = CTime::GetCurrentTime();
    ASSERT_TRUE(CViewStrategyTitleBase::CalcMonthAgo(3, now, expected));
    for (CDateTimeCtrl* picker : {&from, &to}) {
        SYSTEMTIME range[2] = {};
        const DWORD set = static_cast<DWORD>(picker->SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range)));
        ASSERT_EQ(set & (GDTR_MIN | GDTR_MAX), static_cast<DWORD>(GDTR_MIN | GDTR_MAX));
        EXPECT_EQ(range[0].wYear, expected.GetYear());
        EXPECT_EQ(range[0].wMonth, expected.GetMonth());
        EXPECT_EQ(range[0].wDay, expected.GetDay());
        EXPECT_EQ(range[1].wYear, now.GetYear());
        EXPECT_EQ(range[1].wMonth, now.GetMonth());
    }
    // The bound is taken again when a calendar drops down (the arrow clicked).
    config.months = 1;
    ASSERT_TRUE(CViewStrategyTitleBase::CalcMonthAgo(1, CTime::GetCurrentTime(), expected));
    CRect arrow;
    to.GetClientRect(&arrow);
    win32ui::SimulateMouse(to.GetSafeHwnd(), WM_LBUTTONDOWN, arrow.right - 6, arrow.Height() / 2, MK_LBUTTON);
    win32ui::SimulateMouse(to.GetSafeHwnd(), WM_LBUTTONUP, arrow.right - 6, arrow.Height() / 2, 0);
    win32ui::PumpPendingMessages();
    for (CDateTimeCtrl* picker : {&from, &to}) {
        SYSTEMTIME range[2] = {};
        picker->SendMessage(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range));
        EXPECT_EQ(range[0].wYear, expected.GetYear());
        EXPECT_EQ(range[0].wMonth, expected.GetMonth());
        EXPECT_EQ(range[0].wDay, expected.GetDay());
    }
    EXPECT_EQ(view->GetReportNotifyMask(1, "12A"), 0x5u) << "the code's first two characters";
    EXPECT_EQ(view->GetReportNotifyMask(2, "12"), 0u);
    view->SetActiveConfigFace(nullptr);
}

// ---- the docking trade panes ------------------------------------------------------

// A main-frame-like site with the trade panes; the registry key is the
// test's own (its home folder's registry).
class DockSite : public CXTPMDIFrameWnd {};

class DockPanes : public Page {
protected:
    void SetUp() override {
        Page::SetUp();
        ASSERT_TRUE(registry_.Init("Software\\SorvikTest\\TradePanes"));
        registry_.Save("OrderBarProp", "Visible", 1);
        registry_.Save("OrderBarProp", "Direction", 3);
        // The report pane (and its queries) stays out of the way unless a
        // test shows it.
        registry_.Save("ReportBarProp", "Visible", 0);
    }
    void TearDown() override {
        if (manager_) {
            manager_->Term();
            manager_.reset();
        }
        if (site_ && ::IsWindow(site_->GetSafeHwnd()))
            site_->DestroyWindow();
        registry_.Close();
        Page::TearDown();
    }
    void MakeSite() {
        site_ = new DockSite;
        ASSERT_TRUE(site_->LoadFrame(0, WS_OVERLAPPEDWINDOW));
        site_->MoveWindow(0, 0, 900, 560);
        site_->ShowWindow(SW_SHOW);
        manager_ = std::make_unique<CTradePaneManager>();
        ASSERT_TRUE(manager_->Init(site_, &registry_));
    }
    CRegConfig registry_;
    DockSite* site_ = nullptr;
    std::unique_ptr<CTradePaneManager> manager_;
};

TEST_F(DockPanes, OnePanePerServiceDockedWithItsBar) {
    registry_.Save("OrderBarProp", "Direction", 0);   // left is no side for them
    MakeSite();
    EXPECT_EQ(manager_->GetOrderBarDirection(), 3);
    EXPECT_EQ(manager_->CountPanes(0), 2) << "the service's and the report pane";
    EXPECT_EQ(manager_->CountPanes(CTradePane::kKindTradeBar), 1);
    EXPECT_EQ(manager_->CountPanes(CTradePane::kKindReport), 1);
    CTradePane* pane = manager_->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetID(), 6600);
    EXPECT_EQ(manager_->FindTradePaneByTSID("TSHLD"), pane) << "ids compare without case";
    EXPECT_EQ(manager_->FindTradePaneByTSID("other"), nullptr);
    EXPECT_EQ(manager_->GetActiveTSID(), CString(kService));
    EXPECT_EQ(pane->GetTitle(), Str(kTradePaneTitleString));
    EXPECT_TRUE(manager_->IsPaneShown(pane)) << "shown by default";
    EXPECT_EQ(static_cast<int>(manager_->GetPaneDirection(pane)), 3);
    ASSERT_NE(pane->GetTradeBar(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(pane->GetContentWnd()->GetSafeHwnd()));
    EXPECT_FALSE(manager_->CanDockAt(pane, xtpPaneDockLeft));
    EXPECT_FALSE(manager_->CanDockAt(pane, xtpPaneDockRight));
    EXPECT_TRUE(manager_->CanDockAt(pane, xtpPaneDockTop));
    // The bar deals while its service is connected.
    CWnd* send = pane->GetTradeBar()->GetDlgItem(IDOK);
    ASSERT_NE(send, nullptr);
    EXPECT_TRUE(send->IsWindowEnabled());
    CTradePaneManager::NotifyTradeConnState(kService, VT_CONN_NONE, 0);
    EXPECT_FALSE(send->IsWindowEnabled()) << "a logout disables it";
    CTradePaneManager::NotifyTradeConnState(kService, VT_CONN_LOGGING_IN, 0);
    EXPECT_FALSE(send->IsWindowEnabled()) << "state 1 changes nothing";
    CTradePaneManager::NotifyTradeConnState(kService, VT_CONN_READY, 0);
    EXPECT_TRUE(send->IsWindowEnabled());
    EXPECT_FALSE(manager_->OnTradeConnState("other", VT_CONN_READY, 0));

    manager_->DockTradePane(pane, 2);
    EXPECT_EQ(static_cast<int>(manager_->GetPaneDirection(pane)), 2);
    EXPECT_EQ(manager_->OnTradeCommand(static_cast<WPARAM>(-8), 0), 0);
    EXPECT_FALSE(manager_->IsPaneShown(pane)) << "-8 hides the pane";
    EXPECT_EQ(manager_->OnTradeCommand(static_cast<WPARAM>(-20), 0), 1) << "left to the main frame";
    manager_->Term();
    manager_.reset();
    EXPECT_EQ(registry_.LoadInt("OrderBarProp", "Visible", -1), 0);
    EXPECT_EQ(registry_.LoadInt("OrderBarProp", "Direction", -1), 2);
    EXPECT_EQ(registry_.LoadInt("ReportBarTradeModeProp", "Direction", -1), 3);
}

TEST_F(DockPanes, TheConnectionsLoginsReachTheBarsThroughTheTradePanes) {
    MakeSite();
    CTradePane* pane = manager_->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetTradeBar(), nullptr);
    CWnd* send = pane->GetTradeBar()->GetDlgItem(IDOK);
    ASSERT_NE(send, nullptr);
    CTradePanes::NotifyTradeConnState(kService, VT_CONN_NONE, 0);
    EXPECT_FALSE(send->IsWindowEnabled()) << "the manager's handler took the logout";
    CTradePanes::NotifyTradeConnState(kService, VT_CONN_READY, 0);
    EXPECT_TRUE(send->IsWindowEnabled());
    manager_->Term();
    manager_.reset();
    // A manager that is gone has taken its handler with it.
    CTradePanes::NotifyTradeConnState(kService, VT_CONN_READY, 0);
}

TEST_F(DockPanes, TheBarsOrderReachesTheBrokerOnce) {
    MakeSite();
    CTradePane* pane = manager_->FindTradePane(6600);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(manager_->ActivateTradePane(6600));
    const size_t before = StockBooks().size();
    // A sent order brings up the report window, which asks the broker for
    // the orders: what that takes alone, measured first.
    size_t requests = Broker().RequestCount();
    ASSERT_TRUE(pane->OpenReportKey("Q", "0:0"));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return Broker().RequestCount() > requests; }, 20000));
    win32ui::PumpPendingMessages();
    const size_t reportRequests = Broker().RequestCount() - requests;
    requests = Broker().RequestCount();
    COrder order = StockOrder("17.05", 3000);
    // What the bar does with a valid order: 0x537 -1 to its window.
    EXPECT_NE(pane->GetContentWnd()->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(&order)),
              0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return StockBooks().size() > before; }, 20000));
    win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
    win32ui::PumpMessagesUntil([&] { return Broker().RequestCount() >= requests + 1 + reportRequests; }, 20000);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Broker().RequestCount(), requests + 1 + reportRequests) << "one order request";
    auto books = StockBooks();
    ASSERT_EQ(books.size(), before + 1);
    EXPECT_EQ(books.back().qOriginal, 3000);
    ASSERT_EQ(boxTexts_.size(), 1u) << "the confirmation the settings ask for";
    EXPECT_NE(boxTexts_[0].find("17.05"), std::string::npos) << boxTexts_[0];

    // An order flagged not to be sent is refused before it leaves.
    COrder refused = StockOrder("17.05", 1000);
    refused.OrderFlags = VT_FLAG_NO_SEND;
    EXPECT_EQ(pane->GetContentWnd()->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(&refused)),
              0);
    ASSERT_EQ(boxTexts_.size(), 2u);
    EXPECT_EQ(boxTexts_[1], Str(37021).GetString());
}

// The status bar's trade-pane switch over the site's panes: one service, so
// no service button; the report button works the report pane; the trade
// button shows and hides the current pane and says what it will do.
TEST_F(DockPanes, TheStatusBarSwitchShowsAndHidesTheTradePane) {
    MakeSite();
    CMainStatusBar bar;
    ASSERT_TRUE(bar.Create(site_, 3, 0x50008200, 59393));
    site_->RecalcLayout();
    CTradePaneSwitchWnd sw;
    ASSERT_TRUE(sw.Create(&bar, manager_.get()));
    EXPECT_EQ(bar.GetTradePaneSwitch(), &sw);
    EXPECT_EQ(bar.CommandToIndex(CMainStatusBar::kPaneTradeSwitch) + 1, bar.CommandToIndex(CMainStatusBar::kPaneTrade));
    EXPECT_EQ(sw.GetServiceButton(), nullptr) << "one trading service";
    ASSERT_NE(sw.GetTradeButton(), nullptr);
    ASSERT_NE(sw.GetReportButton(), nullptr);
    EXPECT_TRUE(sw.GetTradeButton()->IsWindowEnabled());
    EXPECT_TRUE(sw.GetReportButton()->IsWindowEnabled()) << "the report pane exists";
    EXPECT_GT(sw.GetSwitchWidth(), 0);
    CTradePane* pane = manager_->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    auto caption = [&] {
        CString text;
        sw.GetTradeButton()->GetWindowText(text);
        return text;
    };
    CString hide, show;
    hide.Format(Str(37023).GetString(), Str(37009).GetString());
    show.Format(Str(37022).GetString(), Str(37009).GetString());
    sw.Refresh();
    ASSERT_TRUE(manager_->IsPaneShown(pane));
    EXPECT_EQ(caption(), hide);
    if (const char* dir = std::getenv("SORVIK_SWITCH_PNG"))
        win32ui::RenderWindowToPng(site_->GetSafeHwnd(), (std::string(dir) + "/tradeswitch.png").c_str());
    // The trade button toggles the pane.
    sw.SendMessage(WM_COMMAND, MAKEWPARAM(CTradePaneSwitchWnd::kCmdTrade, BN_CLICKED),
                   reinterpret_cast<LPARAM>(sw.GetTradeButton()->GetSafeHwnd()));
    EXPECT_FALSE(manager_->IsPaneShown(pane));
    EXPECT_EQ(caption(), show);
    BOOL wasHidden = FALSE;
    EXPECT_TRUE(sw.ToggleDockPane(CTradePaneSwitchWnd::kQuery, FALSE, &wasHidden));
    EXPECT_TRUE(wasHidden);
    EXPECT_FALSE(manager_->IsPaneShown(pane)) << "a query changes nothing";
    sw.SendMessage(WM_COMMAND, MAKEWPARAM(CTradePaneSwitchWnd::kCmdTrade, BN_CLICKED),
                   reinterpret_cast<LPARAM>(sw.GetTradeButton()->GetSafeHwnd()));
    EXPECT_TRUE(manager_->IsPaneShown(pane));
    EXPECT_EQ(caption(), hide);
    ASSERT_NE(pane->GetTradeBar(), nullptr) << "shown again with its bar";
    // Choosing the current service again only shows its pane; a pane that
    // does not exist is no choice; the report button toggles the report pane.
    EXPECT_TRUE(sw.ToggleTradePane(CTradePaneSwitchWnd::kHide));
    EXPECT_TRUE(sw.SelectTradePane(6600));
    EXPECT_TRUE(manager_->IsPaneShown(pane));
    EXPECT_FALSE(sw.SelectTradePane(6650));
    CTradePane* report = manager_->FindTradePane(kTradeReportPaneId);
    ASSERT_NE(report, nullptr);
    const BOOL reportShown = manager_->IsPaneShown(report);
    EXPECT_TRUE(sw.ToggleDockPane(CTradePaneSwitchWnd::kToggle, TRUE));
    EXPECT_NE(manager_->IsPaneShown(report), reportShown);
    sw.DestroyButtons();
    bar.SetTradePaneSwitch(nullptr);
    if (CXTPStatusBarPane* p = bar.FindPane(CMainStatusBar::kPaneTradeSwitch))
        p->SetControl(nullptr);
    sw.DestroyWindow();
    bar.DestroyWindow();
}

// The report pane (6703): made with the trade panes, docked at the side the
// settings keep, its report laid out for the side (stacked beside the client
// area, side by side above or below it) and asking the broker again on 0x563
// with no sender.
TEST_F(DockPanes, TheReportPaneDocksAtEverySideWithItsLayout) {
    registry_.Save("ReportBarProp", "Visible", 1);
    registry_.Save("ReportBarProp", "Direction", 3);
    MakeSite();
    CTradePane* report = manager_->FindTradePane(kTradeReportPaneId);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetKind(), CTradePane::kKindReport);
    EXPECT_EQ(report->GetTitle(), Str(57880));
    EXPECT_TRUE(manager_->IsPaneShown(report));
    EXPECT_EQ(static_cast<int>(manager_->GetPaneDirection(report)), 3);
    CTradeReportPane* content = report->GetReportPane();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(report->GetContentWnd(), content);
    ASSERT_NE(content->GetCore(), nullptr);
    EXPECT_GT(content->GetCore()->GetAccountCount(), 0) << "the logged-in service's accounts";
    // It follows the service's logout and login.
    win32ui::PumpMessagesUntil([&] { return !content->GetCore()->IsQueryRunning(); }, 20000);
    CTradePaneManager::NotifyTradeConnState(kService, VT_CONN_NONE, 0);
    EXPECT_EQ(content->GetCore()->GetAccountCount(), 0);
    CTradePaneManager::NotifyTradeConnState(kService, VT_CONN_LOGGING_IN, 0);
    EXPECT_EQ(content->GetCore()->GetAccountCount(), 0) << "state 1 changes nothing";
    CTradePaneManager::NotifyTradeConnState(kService, VT_CONN_READY, 0);
    EXPECT_GT(content->GetCore()->GetAccountCount(), 0);
    CTradeReportModeData* mode = manager_->GetReportModeData();
    ASSERT_NE(mode, nullptr);

    struct Side {
        int direction;
        int layoutBefore;
        int layoutAfter;
        BOOL besideClient;   // the trade pane (bottom) lies along the frame's edge below it
    };
    const Side sides[] = {
        {0, 0, 1, TRUE}, {1, 2, 1, TRUE}, {2, 1, 2, FALSE}, {3, 1, 2, FALSE}, {2, 0, 0, FALSE}, {3, 2, 2, FALSE},
    };
    CTradePane* trade = manager_->FindTradePane(-1);
    ASSERT_NE(trade, nullptr);
    for (const Side& side : sides) {
        SCOPED_TRACE(side.direction);
        mode->SetLayout(side.layoutBefore);
        manager_->ShowPaneDocked(side.direction, TRUE);
        EXPECT_TRUE(manager_->IsPaneShown(report));
        EXPECT_EQ(static_cast<int>(manager_->GetPaneDirection(report)), side.direction);
        EXPECT_EQ(manager_->GetReportBarDirection(), side.direction);
        content = report->GetReportPane();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->GetCore()->GetLayout(), side.layoutAfter);
        if (side.besideClient) {
            CRect rcReport, rcTrade;
            content->GetWindowRect(&rcReport);
            trade->GetContentWnd()->GetWindowRect(&rcTrade);
            EXPECT_LE(rcReport.bottom, rcTrade.top) << "the trade pane runs along the edge below it";
        }
    }
    // The trade pane moves beside the client area while the report is at the bottom.
    manager_->ShowPaneDocked(3, TRUE);
    manager_->ShowPaneDocked(3, FALSE);
    CRect rcReport, rcTrade;
    report->GetReportPane()->GetWindowRect(&rcReport);
    trade->GetContentWnd()->GetWindowRect(&rcTrade);
    EXPECT_LE(rcTrade.bottom, rcReport.top) << "the report lies along the frame's edge";

    // 0x563 without sender and market asks the broker again.
    win32ui::PumpMessagesUntil([&] { return !report->GetReportPane()->GetCore()->IsQueryRunning(); }, 20000);
    const size_t requests = Broker().RequestCount();
    report->GetReportPane()->SendMessage(WM_TRADEREPORT_REQUERY, 0, 0);
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return Broker().RequestCount() > requests; }, 20000));
    win32ui::PumpMessagesUntil([&] { return !report->GetReportPane()->GetCore()->IsQueryRunning(); }, 20000);

    // The side and visibility are kept.
    manager_->ShowPaneDocked(1, TRUE);
    manager_->Term();
    manager_.reset();
    EXPECT_EQ(registry_.LoadInt("ReportBarProp", "Visible", -1), 1);
    EXPECT_EQ(registry_.LoadInt("ReportBarProp", "Direction", -1), 1);
}

TEST_F(DockPanes, AHiddenReportPaneStaysHiddenUntilDocked) {
    registry_.Save("ReportBarProp", "Visible", 0);
    registry_.Save("ReportBarProp", "Direction", 7);   // no side: the bottom
    MakeSite();
    CTradePane* report = manager_->FindTradePane(kTradeReportPaneId);
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(manager_->IsPaneShown(report));
    EXPECT_EQ(report->GetReportPane(), nullptr) << "no content before it is shown";
    EXPECT_EQ(manager_->GetReportBarDirection(), 3);
    manager_->DockTradePane(report, -1);
    EXPECT_TRUE(manager_->IsPaneShown(report));
    EXPECT_NE(report->GetReportPane(), nullptr);
}

// The service's home group goes into the layout store as group 508.
struct HomeCase {
    const char* xml;
    BOOL applied;
    DWORD initDoc;
};
class HomeLayout : public ::testing::TestWithParam<HomeCase> {};
TEST_P(HomeLayout, BecomesGroup508) {
    const HomeCase c = GetParam();
    CXTPPropExchangeXMLNode store(TRUE, nullptr, "GroupDocs");
    ASSERT_TRUE(store.LoadFromString(
        "<GroupDocs InitDoc='500'><GroupDoc ID='500' ViewCount='1'><View-0 Class='CViewTrade'/></GroupDoc>"
        "<GroupDoc ID='508' ViewCount='3'/></GroupDocs>"));
    EXPECT_EQ(ApplyHomeLayout(&store, c.xml), c.applied);
    store.SetLoading(TRUE);
    DWORD init = 0;
    PX_DWord(&store, "InitDoc", init, 0);
    EXPECT_EQ(init, c.initDoc);
    std::unique_ptr<CTradeGroupDoc> home = CTradeGroupDoc::Load(&store, 508);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->ViewCount, c.applied ? 1u : 3u) << "the home group replaces the old one";
    ASSERT_NE(CTradeGroupDoc::Load(&store, 500), nullptr) << "the other groups stay";
}
INSTANTIATE_TEST_SUITE_P(
    Texts, HomeLayout,
    ::testing::Values(HomeCase{"<GroupDoc ID='3' ViewCount='1'><View-0 Class='CViewTrade' Description='Home'/></GroupDoc>",
                               TRUE, 508},
                      HomeCase{"<GroupDoc DefaultHome='0' ViewCount='1'><View-0 Class='CViewTrade'/></GroupDoc>", TRUE,
                               500},
                      HomeCase{"", FALSE, 500}, HomeCase{"<GroupDoc ViewCount='1'", FALSE, 500},
                      HomeCase{"<Other ViewCount='1'/>", FALSE, 500}));

// Trade notifications reach only the host's active view, for its service
// and its listed accounts; reports only for the statuses the flags ask for.
struct NotifyCase {
    const char* name;
    int kind;
    const char* tsid;
    const char* account;
    int accountKind;
    int code;
    int flag;
    const char* codeText;
    int state;
    DWORD flags;
    int expected;
};
const NotifyCase kNotifyCases[] = {
    {"code100_flagged", 0, "tshld", "9800031", 1, 100, 1, "", 0, 0, 1},
    {"code100_unflagged", 0, "tshld", "9800031", 1, 100, 0, "", 0, 0, 0},
    {"code300", 0, "tshld", "9800031", 1, 300, 0, "", 0, 0, 1},
    {"code200", 0, "tshld", "9800031", 1, 200, 1, "", 0, 0, 0},
    {"another_service", 0, "other", "9800031", 1, 300, 0, "", 0, 0, 0},
    {"report_fill_asked", 1, "tshld", "9800031", 1, 0, 0, "50", 0, 4, 1},
    {"report_fill_not_asked", 1, "tshld", "9800031", 1, 0, 0, "30", 0, 4, 0},
    {"report_code_digits", 1, "tshld", "9800031", 1, 0, 0, "80X", 0, 4, 1},
    {"report_no_account", 1, "tshld", "", 1, 0, 0, "30", 0, 0, 1},
    {"report_unlisted", 1, "tshld", "9999999", 1, 0, 0, "50", 0, 4, 0},
    {"kind2_listed", 2, "tshld", "9800031", 1, 0, 0, "", 0, 0, 1},
    {"kind3_other_kind", 3, "tshld", "9800031", 2, 0, 0, "", 0, 0, 0},
    {"kind4_listed", 4, "tshld", "9800031", 1, 0, 0, "", 0, 1, 2},
    {"kind4_no_flags", 4, "tshld", "9800031", 1, 0, 0, "", 0, 0, 0},
    {"kind5_listed", 5, "tshld", "9800031", 1, 0, 0, "", 0, 1, 3},
    {"kind5_unlisted", 5, "tshld", "F900031", 2, 0, 0, "", 0, 1, 0},
    {"kind6_state1", 6, "tshld", "", 0, 0, 0, "", 1, 0, 3},
    {"kind6_state3", 6, "tshld", "", 0, 0, 0, "", 3, 0, 3},
    {"kind6_state2", 6, "tshld", "", 0, 0, 0, "", 2, 0, 0},
    {"kind7", 7, "tshld", "9800031", 1, 0, 0, "", 0, 1, 0},
};

TEST_F(Page, TradeNotificationsAreFilteredForTheActiveView) {
    SetViewAttr(store_, 500, {1}, "Class", "QueryView");
    MakePage();
    Show(0);
    view_->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    auto* active = dynamic_cast<QueryView*>(CWnd::FromHandlePermanent(view_->GetActiveViewWnd()));
    ASSERT_NE(active, nullptr) << "the query view is the host's active view";
    CTradeSvcConfigCache configs;
    CTradeSvcConfig* config = configs.Lookup(kService);
    ASSERT_NE(config, nullptr);
    active->SetActiveConfigFace(config);
    ASSERT_TRUE(active->GetAccountCombo().Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200),
                                                 active, kTradeViewAccountId));
    active->EnableDeal(kService, TRUE);
    ASSERT_EQ(active->GetSelectedAccount()->account, kStockAccount);

    for (const NotifyCase& c : kNotifyCases) {
        TradeNotifyRecord r{};
        std::strncpy(r.tsid, c.tsid, sizeof r.tsid - 1);
        std::strncpy(r.account, c.account, sizeof r.account - 1);
        r.accountKind = c.accountKind;
        r.code = c.code;
        r.flag = c.flag;
        std::strncpy(r.codeText, c.codeText, sizeof r.codeText - 1);
        r.state = c.state;
        EXPECT_EQ(active->FilterTradeNotification(c.kind, &r, c.flags), c.expected) << c.name;
    }
    EXPECT_EQ(active->FilterTradeNotification(5, nullptr, 0), 1) << "no record: query again";

    // A record whose texts fill their fields is read within them.
    TradeNotifyRecord full{};
    std::memset(full.tsid, 'x', sizeof full.tsid);
    std::memset(full.account, 'y', sizeof full.account);
    EXPECT_EQ(active->FilterTradeNotification(2, &full, 0), 0);

    // A selector without entries (logged out) lets nothing through.
    active->EnableDeal(kService, FALSE);
    TradeNotifyRecord r{};
    std::strcpy(r.tsid, kService);
    r.code = 300;
    EXPECT_EQ(active->FilterTradeNotification(0, &r, 0), 0);
    active->SetActiveConfigFace(nullptr);
}

// A view whose re-query for changed orders declines.
class DecliningQueryView : public QueryView {
public:
    BOOL RequeryOnNotify2(void*) override { return FALSE; }
};

TEST_F(Query, AFillReQueriesOnItsOwn) {
    auto* declining = new DecliningQueryView;   // the window frees it
    ASSERT_TRUE(declining->Create(nullptr, "", WS_CHILD, CRect(0, 0, 100, 100), frame_, 101, nullptr));
    TradeNotifyRecord r{};
    EXPECT_FALSE(declining->RequeryOnNotify2(&r));
    EXPECT_TRUE(declining->RequeryOnNotify3(&r)) << "a fill does not go through the changed-orders re-query";
    EXPECT_FALSE(declining->RequeryOnNotify3(nullptr));
    declining->DestroyWindow();
    win32ui::PumpPendingMessages();
}

// The relayed notice read into the filter's record: texts, kind, the code
// as a number and as its two characters, the flag after it.
TEST(TradeNotifyRecordOfNotice, ReadsTheRelayedFields) {
    unsigned char notice[384] = {};
    std::memcpy(notice, "tshld", 5);
    std::memset(notice + 32, '7', 32);   // an account filling its whole field
    const int kind = 2, code = 0x3035, flag = 1;   // code text "50"
    std::memcpy(notice + 64, &kind, 4);
    std::memcpy(notice + 72, &code, 4);
    std::memcpy(notice + 76, &flag, 4);
    const TradeNotifyRecord r = CViewStrategyTitleBase::ReadTradeNotifyRecord(notice);
    EXPECT_STREQ(r.tsid, "tshld");
    EXPECT_EQ(strnlen(r.account, sizeof r.account), 32u);
    EXPECT_EQ(r.accountKind, 2);
    EXPECT_EQ(r.code, code);
    EXPECT_STREQ(r.codeText, "50");
    EXPECT_EQ(r.flag, 1);
    EXPECT_EQ(CViewStrategyTitleBase::ReadTradeNotifyRecord(nullptr).tsid[0], '\0');
}

TEST_F(Query, TradeNotificationsPassOnlyTheHostsActiveView) {
    EXPECT_EQ(view->FilterTradeNotification(0, nullptr, 0), 0) << "a view outside a trade page is never active";
}

// Checked rows' orders collected, copied, changed and written back into
// their rows.
TEST_F(Query, CheckedOrdersGoOutAndComeBackToTheirRows) {
    CDatReportCtrl grid;
    ASSERT_TRUE(grid.Create(view, 6947, CRect(0, 0, 300, 200), 32, 16, 74, WS_CHILD | WS_VISIBLE));
    std::vector<std::unique_ptr<COrder>> kept;
    for (int i = 0; i < 3; ++i) {
        kept.push_back(std::make_unique<COrder>(StockOrder("583", 1000 * (i + 1))));
        auto* row = new CStockTradeRec(FALSE, nullptr, kept.back().get(), nullptr);
        row->AddItem(new CDatRecItemCheck(i != 1));
        ASSERT_TRUE(grid.AddRecord2(row, 1, -1));
    }
    auto* bare = new CStockTradeRec;  // a row without an order is skipped
    bare->AddItem(new CDatRecItemCheck(TRUE));
    ASSERT_TRUE(grid.AddRecord2(bare, 1, -1));

    COrderArray checked;
    ASSERT_TRUE(CViewStrategyTitleBase::CollectCheckedOrders(&grid, checked, 0));
    ASSERT_EQ(checked.GetSize(), 2);
    EXPECT_EQ(checked[0], kept[0].get()) << "the rows' own orders";
    EXPECT_EQ(checked[1], kept[2].get());
    COrderArray none;
    EXPECT_TRUE(CViewStrategyTitleBase::CollectCheckedOrders(&grid, none, 5));
    EXPECT_EQ(none.GetSize(), 0) << "a column the rows do not have";
    COrderArray again;
    ASSERT_TRUE(CViewStrategyTitleBase::CollectCheckedRowOrders(&grid, again, 0));
    ASSERT_EQ(again.GetSize(), 2);
    EXPECT_EQ(again[1], kept[2].get()) << "the second entry point collects the same";

    COrderArray copies;
    ASSERT_TRUE(CViewStrategyTitleBase::CopyOrders(checked, copies));
    ASSERT_EQ(copies.GetSize(), 2);
    EXPECT_NE(copies[0], kept[0].get());
    copies[1]->OrderNo = "A0001";
    ASSERT_TRUE(CViewStrategyTitleBase::WriteBackOrders(&grid, copies, TRUE));
    EXPECT_EQ(copies.GetSize(), 0);
    EXPECT_EQ(kept[2]->OrderNo, "A0001");
    EXPECT_TRUE(kept[0]->OrderNo.IsEmpty());
    grid.GetRecords()->RemoveAll();
    grid.DestroyWindow();
}

TEST_F(Query, DisablingTheViewCancelsTheQuery) {
    auto* r = new HeldRequest(true);
    view->held = {r};
    ASSERT_TRUE(view->StartQuery());
    view->EnableDeal(kService, FALSE);
    EXPECT_TRUE(r->cancelled);
    EXPECT_EQ(view->GetPendingCount(), 0);
    EXPECT_FALSE(view->IsQueryTimerRunning());
    EXPECT_EQ(view->m_bReady, 0);
    r->Release();
}

} // namespace

// ---- the main frame's trade page ------------------------------------------------------

namespace {

class TradePageApp : public CWinApp {
public:
    TradePageApp() : CWinApp("TradePageTest") { SetRegistryKey("Velmora\\TradePageTest"); }
};

class MainFramePage : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureLoggedIn());
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        app_ = std::make_unique<TradePageApp>();
        ASSERT_TRUE(GetMenuConfig()->Load());
        main_ = new CMainFrame;
        main_->SetFrameNumber(1);
        if (!main_->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
            main_ = nullptr;
            FAIL() << qvGetErrText();
        }
        main_->MoveWindow(0, 0, 1100, 620);
        main_->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        if (main_ && ::IsWindow(main_->GetSafeHwnd()))
            main_->DestroyWindow();
        win32ui::PumpPendingMessages();
        app_.reset();
    }
    std::unique_ptr<TradePageApp> app_;
    CMainFrame* main_ = nullptr;
};

TEST_F(MainFramePage, Command500ShowsTheStockTradingGroup) {
    main_->SendMessage(WM_COMMAND, kCmdTradeGroupFirst);
    win32ui::PumpPendingMessages();
    auto* page = dynamic_cast<CDatView*>(main_->GetTradeView());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(main_->GetActiveScreen(), kTradePageScreen);
    EXPECT_EQ(page->GetCurrentGroupId(), 500u);
    ASSERT_NE(page->GetTradeBar(), nullptr);
    EXPECT_TRUE(page->GetTradeBar()->IsWindowVisible());
    EXPECT_NE(dynamic_cast<CViewTrade*>(page->GetView(0)), nullptr);
    if (const char* dir = std::getenv("SORVIK_TRADEVIEWS_PICTURE")) {
        COrder order;
        order.Account = kStockAccount;
        order.ID = "2330";
        order.BS = VT_BS_BUY;
        order.Vol = 2000;
        VTPrice::FromText("583", &order.Price);
        page->GetTradeBar()->LoadOrder(&order, 1, 0);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(main_->GetSafeHwnd(), (std::string(dir) + "/trade-page.png").c_str());
    }
    // A jump with an order opens the futures group's order entry.
    auto* order = new COrder;
    order->DealType = VT_DEAL_FUTURE;
    order->ID = "TXFF4";
    main_->SendMessage(0x55F, 1, reinterpret_cast<LPARAM>(order));
    EXPECT_EQ(page->GetCurrentGroupId(), 501u);
    EXPECT_EQ(page->GetTradeBar()->GetTrade(), VT_DEAL_FUTURE);
    // The frame forgets the page when it goes.
    main_->FindScreenFrame(kTradePageScreen)->DestroyWindow();
    EXPECT_EQ(main_->GetTradeView(), nullptr);
}

// Each tab the customer brings up on the main frame's trade page is written to
// the trade log with the caption shown.
TEST_F(MainFramePage, EveryTabShownIsLoggedWithItsCaption) {
    sorvik::test::TempHome logHome;
    CQVLog* previous = CQvLogMgr::GetLog();
    CQVLog log;
    ASSERT_TRUE(log.storage((logHome.path() / "Log").c_str(), "Trade", "TR", FALSE, FALSE));
    CQvLogMgr::Init(&log);
    main_->SendMessage(WM_COMMAND, kCmdTradeGroupFirst);
    win32ui::PumpPendingMessages();
    auto* page = dynamic_cast<CDatView*>(main_->GetTradeView());
    ASSERT_NE(page, nullptr);
    CString stock0, stock1, futures0;
    page->GetViewCaption(stock0, 0);
    page->GetViewCaption(stock1, 1);
    page->SendMessage(WM_DATVIEW_SELECTTAB, 0, 1);
    main_->SendMessage(WM_COMMAND, kCmdTradeGroupFirst + 1);
    win32ui::PumpPendingMessages();
    page->GetViewCaption(futures0, 0);
    CQvLogMgr::Init(previous);
    std::string all;
    ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), all)) << log.GetFilePath();
    size_t at = 0;
    for (const CString& caption : {stock0, stock1, futures0}) {
        ASSERT_FALSE(caption.IsEmpty());
        const std::string line = "CDatView\tTAB_CHANGE\t" + std::string(caption.GetString());
        SCOPED_TRACE(line);
        const size_t found = all.find(line, at);
        ASSERT_NE(found, std::string::npos) << all;
        at = found + line.size();
    }
}

// The main frame docks the current service's trade pane with its order-entry
// bar at the bottom, dealing once the service is logged in.
TEST_F(MainFramePage, TheTradePaneIsDockedWithItsBar) {
    auto* trade = dynamic_cast<CTradePaneManager*>(main_->GetTradeDockManager());
    ASSERT_NE(trade, nullptr);
    CTradePane* pane = trade->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetTSID(), CString(kService));
    EXPECT_TRUE(trade->IsPaneShown(pane));
    EXPECT_EQ(static_cast<int>(trade->GetPaneDirection(pane)), 3);
    ASSERT_NE(pane->GetTradeBar(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(pane->GetTradeBar()->GetSafeHwnd()));
    main_->SendMessage(WM_COMMAND, kCmdTradeGroupFirst);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(trade->ActivateTradePane(6600));
    EXPECT_EQ(DealMgr()->GetActServiceTSID(), CString(kService));
    if (const char* dir = std::getenv("SORVIK_TRADEVIEWS_PICTURE")) {
        COrder order;
        order.Account = kStockAccount;
        order.ID = "2330";
        order.BS = VT_BS_SELL;
        order.Vol = 1000;
        VTPrice::FromText("17.05", &order.Price);
        pane->GetTradeBar()->LoadOrder(&order, 1, 0);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(main_->GetSafeHwnd(), (std::string(dir) + "/trade-pane.png").c_str());
    }
}

// Notes what an update handler does to its item.
class PaneCommandProbe : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    BOOL enabled = -1;
    int checked = -1;
};

// Commands 5069 and 5074 show and hide the panes through the status bar's
// switch: each pane toggles and is checked while shown.
TEST_F(MainFramePage, TheTradePaneCommandsToggleThePaneThroughTheSwitch) {
    auto* trade = dynamic_cast<CTradePaneManager*>(main_->GetTradeDockManager());
    ASSERT_NE(trade, nullptr);
    ASSERT_NE(main_->GetTradePaneSwitch(), nullptr);
    main_->GetTradePaneSwitch()->Refresh();
    CTradePane* pane = trade->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    CTradePane* report = trade->FindTradePane(kTradeReportPaneId);
    ASSERT_NE(report, nullptr);
    main_->SendMessage(WM_COMMAND, 5090);   // the report pane docked at the bottom
    ASSERT_TRUE(trade->IsPaneShown(report));
    struct Step {
        UINT command;
        BOOL tradeShown;
        BOOL reportShown;
    };
    for (const Step& s : {Step{5069, FALSE, TRUE}, Step{5069, TRUE, TRUE}, Step{5074, TRUE, FALSE},
                          Step{5074, TRUE, TRUE}}) {
        main_->SendMessage(WM_COMMAND, s.command);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(trade->IsPaneShown(pane), s.tradeShown) << s.command;
        EXPECT_EQ(trade->IsPaneShown(report), s.reportShown) << s.command;
        PaneCommandProbe tradeItem, reportItem;
        main_->OnUpdateToggleTradePane(&tradeItem);
        main_->OnUpdateToggleReportPane(&reportItem);
        EXPECT_EQ(tradeItem.enabled, TRUE);
        EXPECT_EQ(tradeItem.checked, s.tradeShown ? 1 : 0);
        EXPECT_EQ(reportItem.enabled, TRUE);
        EXPECT_EQ(reportItem.checked, s.reportShown ? 1 : 0);
    }
}

// With the switch's trade buttons put away (as the trade screen does) the
// trade command is off while the order pane is hidden, and the pane is not
// toggled back; the buttons shown again give the command back.
TEST_F(MainFramePage, TheTradeCommandIsOffWhileTheTradeButtonsArePutAway) {
    auto* trade = dynamic_cast<CTradePaneManager*>(main_->GetTradeDockManager());
    CTradePaneSwitchWnd* sw = main_->GetTradePaneSwitch();
    ASSERT_TRUE(trade && sw);
    sw->Refresh();
    CTradePane* pane = trade->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    sw->ToggleDockPane(CTradePaneSwitchWnd::kHide, FALSE);
    ASSERT_FALSE(trade->IsPaneShown(pane));
    for (BOOL shown : {FALSE, TRUE}) {
        sw->ShowTradePaneSwitch(shown, 2, FALSE);
        EXPECT_EQ(sw->IsTradeButtonUsable(), shown);
        EXPECT_EQ(sw->CanToggleTradePane(), shown);
        PaneCommandProbe item;
        main_->OnUpdateToggleTradePane(&item);
        EXPECT_EQ(item.enabled, shown);
    }
    // The frame's settings keep the pane's state for the next frame.
    sw->ToggleDockPane(CTradePaneSwitchWnd::kShow, FALSE);
    EXPECT_TRUE(trade->IsPaneShown(pane));
}

// The trade screen shows without the frame's tool bars (those carrying the
// menus stay), the bottom news bar and the switch's trade button; another
// screen brings back what it hid, and a switch to the screen already shown
// changes nothing.
TEST_F(MainFramePage, TheTradeScreenHidesTheBarsAndTheNewsBarUntilAnotherScreen) {
    CXTPCommandBars* bars = main_->GetCommandBars();
    ASSERT_NE(bars, nullptr);
    ASSERT_NE(main_->GetTradePaneSwitch(), nullptr);
    main_->GetTradePaneSwitch()->Refresh();
    CWnd* news = main_->GetNewsBarHost();
    ASSERT_NE(news, nullptr);
    if (!main_->IsNewsBarShown())
        main_->SendMessage(WM_COMMAND, 6253);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(news->IsWindowVisible());
    CXTPToolBar* keep = main_->GetToolBar(CMainFrame::kEasyBar);
    std::vector<CXTPToolBar*> shown;
    for (int i = 0; i < bars->GetCount(); ++i)
        if (CXTPToolBar* bar = bars->GetAt(i); bar && bar->IsVisible() && bar != keep && bar != bars->GetMenuBar())
            shown.push_back(bar);
    ASSERT_FALSE(shown.empty());
    for (int screen : {0, 1})
        ASSERT_TRUE(main_->HasScreenFrame(screen) || main_->CreateScreen(screen)) << screen;
    const BOOL keepShown = keep && keep->IsVisible();
    CXTButton* tradeButton = main_->GetTradePaneSwitch()->GetTradeButton();
    ASSERT_NE(tradeButton, nullptr);
    // The button's own visibility (the status bar of this frame is not laid out).
    auto buttonShown = [tradeButton] { return (tradeButton->GetStyle() & WS_VISIBLE) != 0; };
    ASSERT_TRUE(buttonShown());

    // A command, or with 0 the trade screen entered as the screen switch
    // does (the switch asks the program whether the screen is available,
    // and this test has no program).
    struct Step {
        const char* what;
        UINT command;
        int screen;
        bool trade;
    };
    for (const Step& step : {Step{"a trade group", kCmdTradeGroupFirst, kTradePageScreen, true},
                             Step{"screen 0", 9450, 0, false},
                             Step{"the trade screen", 0, kTradePageScreen, true},
                             Step{"the trade screen again", 0, kTradePageScreen, true},
                             Step{"screen 1", 9451, 1, false}}) {
        SCOPED_TRACE(step.what);
        if (step.command)
            main_->SendMessage(WM_COMMAND, step.command);
        else
            EXPECT_EQ(main_->EnterTradeScreen(kTradePageScreen, TRUE, TRUE), 1);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(main_->GetActiveScreen(), step.screen);
        EXPECT_EQ(main_->IsTradeScreenEntered(), step.trade ? TRUE : FALSE);
        for (CXTPToolBar* bar : shown)
            EXPECT_EQ(bar->IsVisible(), step.trade ? FALSE : TRUE) << bar->GetBarID();
        if (keep)
            EXPECT_EQ(keep->IsVisible(), keepShown) << "the bar with the menus stays";
        EXPECT_EQ(news->IsWindowVisible(), step.trade ? FALSE : TRUE);
        EXPECT_TRUE(main_->IsNewsBarShown()) << "the user's choice stays";
        EXPECT_EQ(buttonShown(), !step.trade);
        EXPECT_EQ(main_->EnterTradeScreen(step.screen, FALSE, FALSE), 1) << "the current screen";
        if (const char* dir = std::getenv("SORVIK_TRADEVIEWS_PICTURE"); dir && step.command == kCmdTradeGroupFirst)
            win32ui::RenderWindowToPng(main_->GetSafeHwnd(), (std::string(dir) + "/trade-screen.png").c_str());
    }
    EXPECT_EQ(main_->EnterTradeScreen(0, FALSE, FALSE), 0) << "another kind of screen is the caller's";
}

// The trade screen's group bar: a button per view group of the service's
// layout (images only, the home group with its caption), the group shown
// checked; its buttons, the group and view choices and the service filter.
TEST_F(MainFramePage, TheGroupBarSwitchesTheTradePagesGroups) {
    main_->SendMessage(WM_COMMAND, kCmdTradeGroupFirst);
    win32ui::PumpPendingMessages();
    auto* page = dynamic_cast<CDatView*>(main_->GetTradeView());
    ASSERT_NE(page, nullptr);
    CXTPToolBar* bar = main_->GetGroupBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetTitle(), "GroupView");
    std::vector<int> ids;
    for (int i = 0; i < bar->GetControls()->GetCount(); ++i) {
        CXTPControl* c = bar->GetControls()->GetAt(i);
        ids.push_back(c->GetID());
        EXPECT_FALSE(c->GetTooltip().IsEmpty()) << c->GetID();
        if (c->GetID() != 508) EXPECT_EQ(c->GetStyle(), xtpButtonAutomatic) << c->GetID();  // "BmpBar" 1
    }
    for (int id : {500, 501, 509}) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    PaneCommandProbe probe;
    probe.m_nID = 500;
    main_->OnUpdateTradeGroupCommand(&probe);
    EXPECT_EQ(probe.checked, 1);
    // A button runs its group; the same group again changes nothing.
    main_->SendMessage(WM_COMMAND, 501);
    EXPECT_EQ(page->GetCurrentGroupId(), 501u);
    probe.m_nID = 501;
    main_->OnUpdateTradeGroupCommand(&probe);
    EXPECT_EQ(probe.checked, 1);
    // The order view of the stock group, then a tab of the group shown.
    EXPECT_TRUE(main_->SelectTradeViewKind(0, 2));
    EXPECT_EQ(page->GetCurrentGroupId(), 500u);
    EXPECT_EQ(page->GetTab().GetCurSel(), 0);
    EXPECT_TRUE(main_->SelectTradeGroup(0, 1, CString()));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(page->GetTab().GetCurSel(), 1);
    EXPECT_FALSE(main_->SelectTradeViewKind(0, 0)) << "the stock group has no query view";
    // A service of stocks only: the groups it cannot trade go.
    main_->FilterGroupButtons(1);
    EXPECT_FALSE(bar->GetControls()->FindControl(501)->IsVisible());
    EXPECT_FALSE(bar->GetControls()->FindControl(509)->IsVisible());
    EXPECT_TRUE(bar->GetControls()->FindControl(500)->IsVisible());
    EXPECT_EQ(main_->GetFirstVisibleGroup(), 0);
    if (const char* dir = std::getenv("SORVIK_TRADEVIEWS_PICTURE")) {
        main_->FilterGroupButtons(0xFF);
        main_->RecalcLayout();
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(main_->GetSafeHwnd(), (std::string(dir) + "/trade-group-bar.png").c_str());
    }
    // Leaving the trade screen hides the bar.
    ASSERT_TRUE(main_->HasScreenFrame(0) || main_->CreateScreen(0));
    main_->SendMessage(WM_COMMAND, 9450);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(main_->GetActiveScreen(), 0);
    EXPECT_EQ(main_->GetGroupBar(), bar);
    EXPECT_FALSE(bar->IsVisible());
}

// The strategy messages reach the frame with a group and tab: the trade page
// shows them and the tab's view takes the object; an object whose group
// cannot be shown is freed at once. The group shown when the frame closes is
// the one it opens first next time.
TEST_F(MainFramePage, StrategyMessagesShowTheirGroupAndTheLastGroupIsKept) {
    struct Payload : CObject {
        explicit Payload(int* count) : freed(count) {}
        ~Payload() override { ++*freed; }
        int* freed;
    };
    int freed = 0;
    EXPECT_EQ(main_->SendMessage(0x562, MAKEWPARAM(kTradeGroupNone + 3, 0), reinterpret_cast<LPARAM>(new Payload(&freed))), 1);
    EXPECT_EQ(freed, 1) << "a group that cannot be shown frees the object";
    EXPECT_EQ(main_->GetTradeView(), nullptr);
    main_->SendMessage(0x562, MAKEWPARAM(1, 0), reinterpret_cast<LPARAM>(new Payload(&freed)));
    win32ui::PumpPendingMessages();
    auto* page = dynamic_cast<CDatView*>(main_->GetTradeView());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCurrentGroupId(), 501u);
    EXPECT_EQ(freed, 2);
    auto* orders = new std::vector<COrder>(1);
    main_->SendMessage(0x563, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(orders));
    EXPECT_EQ(page->GetCurrentGroupId(), 500u);

    main_->SendMessage(WM_COMMAND, kCmdTradeGroupFirst + 1);
    win32ui::PumpPendingMessages();
    main_->SaveTradeViewGroup();
    EXPECT_EQ(main_->GetRegistry().LoadInt("Setting", "TradeViewInit", -1), 1);
    EXPECT_EQ(main_->GetInitialTradeGroup(), 1);
}

// Trade-view addresses: a group and tab, the view of a trade kind, and a
// text too short for more than the trade screen.
TEST_F(MainFramePage, TradeViewAddressesOpenGroupsAndViews) {
    CTradePaneManager* manager = main_->GetTradePaneManager();
    ASSERT_NE(manager, nullptr);
    const CString tsid = manager->GetActiveTSID();
    ASSERT_FALSE(tsid.IsEmpty());
    // (The screen switch itself asks the program whether the trade screen is
    // available, and this test has no program: the page is shown first.)
    main_->SendMessage(WM_COMMAND, kCmdTradeGroupFirst);
    EXPECT_TRUE(main_->OpenTradeViewAddress("Q"));   // nothing beyond the trade screen
    win32ui::PumpPendingMessages();
    auto* page = dynamic_cast<CDatView*>(main_->GetTradeView());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(main_->OpenTradeViewAddress("M::" + tsid + "::501,1"));   // empty fields vanish
    win32ui::PumpPendingMessages();
    EXPECT_EQ(page->GetCurrentGroupId(), 501u);
    EXPECT_EQ(page->GetTab().GetCurSel(), 1);
    // Stock trading's order entry (the layout has no query view there).
    EXPECT_TRUE(main_->OpenTradeViewAddress("F:" + tsid + ":0:0:2330:0"));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(page->GetCurrentGroupId(), 500u);
    EXPECT_EQ(main_->GetTradeViewPosition(2), std::make_pair(500, 0));
    EXPECT_FALSE(main_->OpenTradeViewAddress("Q:" + tsid + ":0:0:2330:1")) << "no query view to open";
    EXPECT_FALSE(main_->OpenTradeViewAddress("M:NOSUCH:500,0"));
}

// Notes the radio mark of a bar-layout command.
class RadioProbe : public PaneCommandProbe {
public:
    void SetRadio(BOOL on) override { radio = on; }
    BOOL radio = -1;
};

// Commands 5085-5091: the order pane at the top or bottom, the report pane at
// a side, or the report in its own window (the frame's "Floaging" setting,
// saved with its settings); the radio marks follow.
TEST_F(MainFramePage, TheBarLayoutCommandsPlaceThePanesOrTheReportWindow) {
    auto* trade = dynamic_cast<CTradePaneManager*>(main_->GetTradeDockManager());
    ASSERT_NE(trade, nullptr);
    CTradePane* report = trade->FindTradePane(kTradeReportPaneId);
    CTradePane* pane = trade->FindTradePane(-1);
    ASSERT_NE(report, nullptr);
    ASSERT_NE(pane, nullptr);
    struct Step {
        UINT command;
        int orderSide;      // expected side of the order pane
        int reportSide;     // expected side of the report pane; -1 hidden
        BOOL window;        // the report window shown
    };
    const Step steps[] = {
        {5087, 3, 0, FALSE}, {5085, 2, 0, FALSE}, {5088, 2, 1, FALSE}, {5089, 2, 2, FALSE},
        {5091, 2, -1, TRUE}, {5086, 3, -1, TRUE}, {5090, 3, 3, FALSE},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command);
        main_->SendMessage(WM_COMMAND, s.command);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(static_cast<int>(trade->GetPaneDirection(pane)), s.orderSide);
        EXPECT_TRUE(trade->IsPaneShown(pane));
        if (s.reportSide < 0) {
            EXPECT_FALSE(trade->IsPaneShown(report));
        } else {
            EXPECT_TRUE(trade->IsPaneShown(report));
            EXPECT_EQ(static_cast<int>(trade->GetPaneDirection(report)), s.reportSide);
        }
        EXPECT_EQ(main_->IsReportFloating(), s.window);
        CTradeReportDlg* dlg = trade->GetReportDialog(FALSE);
        EXPECT_EQ(dlg && dlg->IsWindowVisible(), s.window != FALSE);
        for (UINT id = 5085; id <= 5091; ++id) {
            RadioProbe item;
            item.m_nID = id;
            main_->OnUpdateTradeBarLayout(&item);
            EXPECT_EQ(item.enabled, TRUE) << id;
            BOOL marked = FALSE;
            if (id <= 5086)
                marked = s.orderSide == (id == 5085 ? 2 : 3);
            else if (id <= 5090)
                marked = !s.window && s.reportSide == static_cast<int>(id - 5087);
            else
                marked = s.window;
            EXPECT_EQ(item.radio, marked) << id;
        }
        if (s.command == 5091) {
            ASSERT_NE(dlg, nullptr);
            EXPECT_GT(dlg->GetCore()->GetAccountCount(), 0) << "the window shows the service's accounts";
            main_->SaveSettings();
            EXPECT_EQ(main_->GetRegistry().LoadInt(main_->GetSettingSection(), "Floaging", -1), 1);
        }
    }
    main_->SaveSettings();
    EXPECT_EQ(main_->GetRegistry().LoadInt(main_->GetSettingSection(), "Floaging", -1), 0);
    win32ui::PumpMessagesUntil([&] { return !report->GetReportPane() || !report->GetReportPane()->GetCore()->IsQueryRunning(); }, 20000);
    if (const char* dir = std::getenv("SORVIK_TRADEVIEWS_PICTURE")) {
        main_->SendMessage(WM_COMMAND, kCmdTradeGroupFirst);
        win32ui::PumpPendingMessages();
        win32ui::PumpMessagesUntil([&] { return !report->GetReportPane()->GetCore()->IsQueryRunning(); }, 20000);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(main_->GetSafeHwnd(), (std::string(dir) + "/trade-page-report.png").c_str());
    }
}

} // namespace

// The trade window of the page menu (module 23 and a set): it reopens on the
// tab it was left on, on the same screen only; a query that is no number
// shows set 0; while it is active the font commands and the symbol-entry
// boxes are off; a typed blank reaches the focused control.
TEST_F(MainFramePage, ATradeWindowReopensOnItsTabOnTheSameScreen) {
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    main_->MoveWindow(0, 0, 1280, 1000);
    // Opened on a screen (a page closed closes its screen).
    auto open = [&](const char* url, int screen) -> CTradeViewWnd* {
        if (!main_->HasScreenFrame(screen))
            EXPECT_TRUE(main_->CreateScreen(screen));
        main_->SelectScreen(screen, TRUE, TRUE);
        CqvDoc* doc = main_->OpenUrlAsDocument(url, 0);
        win32ui::PumpPendingMessages();
        return doc ? dynamic_cast<CTradeViewWnd*>(doc->GetViewWindow()) : nullptr;
    };
    auto close = [&](CTradeViewWnd* wnd) {
        auto* doc = dynamic_cast<CqvDoc*>(wnd->GetDocument()->AsDocument());
        ASSERT_NE(doc, nullptr);
        doc->OnCloseDocument();
        win32ui::PumpPendingMessages();
    };
    CTradeViewWnd* wnd = open("module://23?1", 0);
    ASSERT_NE(wnd, nullptr);
    ASSERT_NE(wnd->GetHost(), nullptr);
    EXPECT_EQ(wnd->GetHost()->GetCurrentSetId(), 1);
    ASSERT_EQ(wnd->GetHost()->GetTab().GetItemCount(), 2);
    EXPECT_EQ(wnd->GetHost()->GetTab().GetCurSel(), 0);

    for (UINT id : {6105u, 6106u, 6107u, 6203u, 5022u, 5023u}) {
        SCOPED_TRACE(id);
        PaneCommandProbe item;
        item.m_nID = id;
        EXPECT_TRUE(main_->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &item, nullptr));
        EXPECT_EQ(item.enabled, FALSE);
    }
    MSG blank{wnd->GetSafeHwnd(), WM_CHAR, ' ', 0};
    EXPECT_FALSE(wnd->PreTranslateMessage(&blank));
    if (const char* dir = std::getenv("SORVIK_TRADEVIEWS_PICTURE")) {
        win32ui::RenderWindowToPng(main_->GetSafeHwnd(), (std::string(dir) + "/trade-window.png").c_str());
    }

    // The customer clicks the second tab.
    // The set has no query tab: the main frame is asked to open the deal's
    // group on its trade page's query tab (the first when it has none).
    MSG jump;
    while (::PeekMessage(&jump, main_->GetSafeHwnd(), WM_MAINFRAME_TRADEJUMP, WM_MAINFRAME_TRADEJUMP, PM_REMOVE)) {
    }
    EXPECT_TRUE(wnd->GetHost()->OpenQueryView(VT_DEAL_FUTURE));
    ASSERT_TRUE(::PeekMessage(&jump, main_->GetSafeHwnd(), WM_MAINFRAME_TRADEJUMP, WM_MAINFRAME_TRADEJUMP, PM_REMOVE));
    EXPECT_EQ(LOWORD(jump.wParam), 1u) << "the futures and options group";
    EXPECT_EQ(jump.lParam, 0);

    CDatMainTab& tab = wnd->GetHost()->GetTab();
    ASSERT_NE(tab.GetItem(1), nullptr);
    const CPoint at = tab.GetItem(1)->GetRect().CenterPoint();
    win32ui::SimulateMouse(tab.GetSafeHwnd(), WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    win32ui::SimulateMouse(tab.GetSafeHwnd(), WM_LBUTTONUP, at.x, at.y);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(tab.GetCurSel(), 1);
    close(wnd);
    wnd = open("module://23?1", 0);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetHost()->GetTab().GetCurSel(), 1) << "the same screen: the tab it was left on";
    close(wnd);

    wnd = open("module://23?1", 1);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetHost()->GetTab().GetCurSel(), 0) << "another screen: the first tab";
    close(wnd);

    wnd = open("module://23?none", 1);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetHost()->GetCurrentSetId(), 0);
    close(wnd);
    AfxSetDialogTemplateLoader(nullptr);
}
