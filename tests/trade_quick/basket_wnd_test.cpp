// The order basket window, its tab strip and dialogs, on the simulated broker
// of ladder_test.cpp (the service's trade view sets give the kinds' views):
// the default tabs of a fresh kind, tab changes kept in step between windows
// of one group, the limits of the tab commands, orders handed to the basket,
// the compact layout, the name and tab-order dialogs and the floating host.
#include "trade/quick/buckethostdlg.h"
#include "win32/dlg.h"
#include "trade/quick/datbucketwnd.h"

#include "dizi/dadizazoraveriv.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"
#include "qvlog/qvlogmgr.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradebar.h"
#include "qvtrade/tradebarlayout.h"
#include "common/menu/menuconfig.h"
#include "common/menu/tradeviewsets.h"
#include "qvtrade/tradecontext.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "trade/quick/viewtradem.h"
#include "trade/quick/viewtrademvariants.h"
#include "trade/views/tradeviewmsgs.h"
#include "win32/afxwin.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kBasketStockAccount = "9800077";

std::string BasketText(UINT id) {
    CString s;
    s.LoadString(id);
    return s.GetString();
}

COrder BasketStockOrder(const char* price, char side = VT_BS_BUY) {
    COrder o;
    o.Account = kBasketStockAccount;
    o.ID = "2330";
    o.StockID = "2330.TW";
    o.BS = side;
    o.Cond = ' ';
    o.Vol = 1000;
    EXPECT_TRUE(VTPrice::FromText(price, &o.Price));
    return o;
}

std::string PictureFolder() {
    const char* dir = std::getenv("SORVIK_TEST_PICTURES");
    return dir && *dir ? dir : ".";
}

class Basket : public ::testing::Test {
protected:
    void SetUp() override {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        qvUseWindowMessageBoxes();
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            boxes.push_back(e.text);
            return answer;
        });
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "籃子", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 420),
                                   nullptr, 0));
    }
    void TearDown() override {
        for (auto& w : windows_) {
            store.UnregisterWnd(w->GetSafeHwnd());
            if (w->GetSafeHwnd())
                w->DestroyWindow();
        }
        windows_.clear();
        host_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // A basket window of an instance, registered and showing stocks.
    CDatBucketWnd* Open(const char* inst, BOOL compact = FALSE, CRect rc = CRect(0, 0, 1200, 420)) {
        auto w = std::make_unique<CDatBucketWnd>();
        w->SetStore(&store);
        w->SetCompact(compact);
        EXPECT_TRUE(w->Create(&host_, 9911 + static_cast<UINT>(windows_.size())));
        store.RegisterWnd(w->GetSafeHwnd());
        w->SetInst(inst);
        w->MoveWindow(rc);
        w->SwitchKind(BUCKET_SET_STOCK);
        win32ui::PumpPendingMessages();
        windows_.push_back(std::move(w));
        return windows_.back().get();
    }
    static std::vector<std::string> Captions(CDatBucketWnd* w) {
        std::vector<std::string> out;
        for (int i = 0; i < w->GetPageCount(); ++i)
            out.push_back(w->GetTab().GetItem(i)->GetCaption().GetString());
        return out;
    }
    static CViewTradeM* Grid(CDatBucketWnd* w, int page) {
        return dynamic_cast<CViewTradeM*>(CWnd::FromHandlePermanent(w->GetTab().GetViewWindow(page)));
    }
    static int StoredOrders(CDatBucketWnd* w, int page) {
        CBucketTab* tab = w->GetPageTab(page);
        return tab ? static_cast<int>(tab->GetOrders().size()) : -1;
    }

    sorvik::test::TempHome home_;
    CBucketOrderMgr store;
    CWnd host_;
    std::vector<std::unique_ptr<CDatBucketWnd>> windows_;
    std::vector<std::string> boxes;
    int answer = IDOK;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
};

TEST_F(Basket, AFreshKindGetsThreeTabsNamedFromItsViewEachWithAGrid) {
    CDatBucketWnd* w = Open("X");
    EXPECT_EQ(Captions(w), (std::vector<std::string>{"證券下單匣1", "證券下單匣2", "證券下單匣3"}));
    EXPECT_EQ(w->GetTab().GetCurSel(), 0);
    std::vector<CBucketTab*> tabs;
    store.GetTabs("X", 0, tabs);
    ASSERT_EQ(tabs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        CViewTradeM* grid = Grid(w, i);
        ASSERT_NE(grid, nullptr) << i;
        EXPECT_EQ(grid->GetBucketTabKey(), tabs[static_cast<size_t>(i)]->GetKey());
    }
    EXPECT_TRUE(w->GetKindButton(0).IsWindowVisible());
    EXPECT_TRUE(w->GetKindButton(0).GetChecked());
    // A second window of the instance shows the same tabs; the window of a
    // main frame's folder has its own.
    CDatBucketWnd* same = Open("X");
    CDatBucketWnd* folder = Open("1");
    EXPECT_EQ(Captions(same), Captions(w));
    for (const char* inst : {"X", "1"}) {
        tabs.clear();
        store.GetTabs(inst, 0, tabs);
        EXPECT_EQ(tabs.size(), 3u) << inst;
    }
    EXPECT_EQ(folder->GetPageCount(), 3);
}

TEST_F(Basket, TabChangesReachTheOtherWindowsOfTheGroupOnly) {
    CDatBucketWnd* a = Open("X");
    CDatBucketWnd* b = Open("X");
    CDatBucketWnd* other = Open("1");
    ASSERT_TRUE(a->AddNamedTab("權值股"));
    EXPECT_EQ(Captions(a).back(), "權值股");
    EXPECT_EQ(Captions(b).back(), "權值股");
    EXPECT_NE(Grid(b, 3), nullptr) << "the page arrives with its grid";
    EXPECT_EQ(other->GetPageCount(), 3);
    EXPECT_EQ(a->GetTab().GetCurSel(), 3);

    ASSERT_TRUE(a->RenameSelectedTab("電子股"));
    EXPECT_EQ(Captions(b).back(), "電子股");
    // Renaming a tab to the name it has is refused.
    EXPECT_FALSE(a->RenameSelectedTab("電子股"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back(), BasketText(38862));

    // The store's new order of the tabs is the other window's too.
    std::vector<CBucketTab*> tabs;
    store.GetTabs("X", 0, tabs);
    std::vector<CBucketTab*> reversed(tabs.rbegin(), tabs.rend());
    ASSERT_TRUE(store.ReorderTabs(a->GetSafeHwnd(), "X", 0, reversed));
    EXPECT_EQ(Captions(b), (std::vector<std::string>{"電子股", "證券下單匣3", "證券下單匣2", "證券下單匣1"}));
    EXPECT_EQ(Grid(b, 0)->GetBucketTabKey(), reversed[0]->GetKey()) << "each page keeps its own grid";

    // The window's own page 3 (it caused the reorder) is the renamed tab.
    answer = IDOK;
    const CString renamedKey = reversed[0]->GetKey();
    a->GetTab().SetCurSel(3);
    a->DeleteTab();
    EXPECT_EQ(boxes.back(), BasketText(38864));
    EXPECT_EQ(a->GetPageCount(), 3);
    EXPECT_EQ(Captions(b), (std::vector<std::string>{"證券下單匣3", "證券下單匣2", "證券下單匣1"}));
    EXPECT_EQ(b->FindPage(renamedKey), nullptr);
    EXPECT_EQ(other->GetPageCount(), 3);
}

// A tab another window added arrives as its own line of the log at the
// information level; the window that added it writes none.
TEST_F(Basket, ATabArrivingFromAnotherWindowIsLogged) {
    CDatBucketWnd* a = Open("X");
    CDatBucketWnd* b = Open("X");
    CQVLog* previous = CQvLogMgr::GetLog();
    CQVLog log;
    ASSERT_TRUE(log.storage((home_.path() / "Log").c_str(), "Basket", "BK", FALSE, FALSE));
    CQvLogMgr::Init(&log);
    const bool added = a->AddNamedTab("權值股");
    CQvLogMgr::Init(previous);
    ASSERT_TRUE(added);
    EXPECT_EQ(b->GetPageCount(), 4);
    std::string logged;
    ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), logged)) << log.GetFilePath();
    const std::string line = "\tinfo\tCDatBucketWnd::OnSyncData add new tab\n";
    const size_t at = logged.find(line);
    EXPECT_NE(at, std::string::npos) << logged;
    EXPECT_EQ(logged.find(line, at == std::string::npos ? 0 : at + 1), std::string::npos) << "one window told: " << logged;
}

TEST_F(Basket, TheTabCommandsKeepTenTabsAtMostAndOneAtLeast) {
    CDatBucketWnd* a = Open("X");
    for (int i = 4; i <= 10; ++i)
        ASSERT_TRUE(a->AddNamedTab(CString(std::to_string(i).c_str())));
    CDatBucketWnd* b = Open("X");
    a->AddTab();
    ASSERT_EQ(boxes.size(), 1u);
    CString limit;
    limit.Format(BasketText(38861).c_str(), 10);
    EXPECT_EQ(boxes.back(), limit.GetString());
    EXPECT_EQ(b->GetPageCount(), 10);

    answer = IDOK;
    for (int i = 0; i < 9; ++i)
        a->DeleteTab();
    EXPECT_EQ(a->GetPageCount(), 1);
    EXPECT_EQ(b->GetPageCount(), 1);
    EXPECT_FALSE(a->CanReorder());
    boxes.clear();
    a->DeleteTab();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back(), BasketText(38863));
    EXPECT_EQ(a->GetPageCount(), 1);
}

TEST_F(Basket, OrdersHandedToTheBasketAreCheckedAndReachEveryGridOfTheTab) {
    CDatBucketWnd* a = Open("X");
    CDatBucketWnd* b = Open("X");
    COrder good = BasketStockOrder("590");
    a->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&good));
    EXPECT_EQ(StoredOrders(a, 0), 1);
    EXPECT_EQ(Grid(a, 0)->GetRowCount(), 1);
    EXPECT_EQ(Grid(b, 0)->GetRowCount(), 1);
    EXPECT_TRUE(boxes.empty());

    // A price off the tick table: the whole batch waits for the answer.
    COrder off = BasketStockOrder("590.3");
    COrder second = BasketStockOrder("591");
    COrderArray batch;
    batch.Add(&second);
    batch.Add(&off);
    for (int answerNow : {IDNO, IDYES}) {
        SCOPED_TRACE(answerNow);
        answer = answerNow;
        boxes.clear();
        a->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), reinterpret_cast<LPARAM>(&batch));
        // After Yes the other window's grid checks the order it is told of too.
        ASSERT_EQ(boxes.size(), answerNow == IDNO ? 1u : 2u);
        EXPECT_NE(boxes[0].find(COrderUtil::OrderCheckErrorString(VT_CHECK_OFF_TICK).GetString()), std::string::npos)
            << boxes[0];
        EXPECT_NE(boxes[0].find("[2330]"), std::string::npos) << "the check names the stock: " << boxes[0];
        EXPECT_NE(boxes[0].find(BasketText(37464)), std::string::npos);
    }
    EXPECT_EQ(StoredOrders(a, 0), 3) << "No added nothing, Yes both";
    EXPECT_EQ(Grid(b, 0)->GetRowCount(), 3);

    // An overseas order switches a stock window to the overseas kind first.
    COrder hk;
    hk.DealType = VT_DEAL_OVERSEAS;
    hk.Account = kBasketStockAccount;
    hk.ID = "0005";
    hk.StockID = "0005.HK";
    hk.BS = VT_BS_BUY;
    hk.Vol = 400;
    ASSERT_TRUE(VTPrice::FromText("60", &hk.Price));
    answer = IDYES;
    a->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&hk));
    EXPECT_EQ(a->GetCurrentKind(), BUCKET_SET_OVERSEAS);
    std::vector<CBucketTab*> tabs;
    store.GetTabs("X", 3, tabs);
    ASSERT_FALSE(tabs.empty());
    EXPECT_EQ(tabs[0]->GetOrders().size(), 1u);
    EXPECT_EQ(b->GetCurrentKind(), BUCKET_SET_STOCK);
    EXPECT_EQ(Grid(b, 0)->GetRowCount(), 3);
}

// The basket's own order entry: 加入下單匣 of its right-click menu puts the
// order typed there into the selected tab and its grid, and the entry says so.
TEST_F(Basket, TheTradeBarsBasketItemAddsTheOrderEnteredToTheSelectedTab) {
    CDatBucketWnd* w = Open("X");
    CDatBucketWnd* other = Open("X");
    CTradeBar* bar = w->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->BasketRequestsEnabled());
    w->GetTab().SetCurSel(1);
    w->SendMessage(WM_DATVIEW_ACTIVATETAB, 0, 0);
    bar->SetDlgItemText(IDC_VTBAR_SYMBOL, "2330");
    bar->SetDlgItemText(IDC_VTBAR_QTY, "1");
    bar->SetDlgItemText(IDC_VTBAR_PRICE, "590");
    std::vector<CString> items;
    win32ui::SetPopupMenuResponder([&](HMENU menu) -> UINT {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            if (*text) items.push_back(text);
        }
        return ::GetMenuItemID(menu, 0);
    });
    bar->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar->GetSafeHwnd()), MAKELPARAM(10, 10));
    win32ui::SetPopupMenuResponder(nullptr);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(std::string(items[0].GetString()), BasketText(57825));
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(StoredOrders(w, 0), 0);
    ASSERT_EQ(StoredOrders(w, 1), 1) << "the selected tab";
    EXPECT_EQ(Grid(w, 1)->GetRowCount(), 1);
    EXPECT_EQ(Grid(other, 1)->GetRowCount(), 1) << "the other window of the group";
    const COrder& stored = w->GetPageTab(1)->GetOrders().front()->order;
    EXPECT_EQ(stored.ID, CString("2330"));
    EXPECT_EQ(stored.Account, CString(kBasketStockAccount));
    CString status;
    bar->GetDlgItemText(IDC_VTBAR_STATUS, status);
    EXPECT_EQ(std::string(status.GetString()), BasketText(57826));
}

// A kind whose entry has no view group shows no pages and leaves the store
// alone; the pages come back with a kind that has one.
TEST_F(Basket, AKindWithoutAViewGroupShowsNoPages) {
    CMenuConfig* config = GetMenuConfig();
    ASSERT_NE(config, nullptr);
    CDatBucketWnd* w = Open("X");
    ASSERT_EQ(w->GetPageCount(), 3);
    CTradeViewSet* overseas = config->GetTradeViewSets().FindSet(BUCKET_SET_OVERSEAS);
    ASSERT_NE(overseas, nullptr);
    ASSERT_TRUE(overseas->m_hasGroup) << "the service's entries carry their groups";
    overseas->m_hasGroup = FALSE;
    w->SendMessage(WM_COMMAND, IDC_BUCKET_KIND_OVERSEAS, 0);
    overseas->m_hasGroup = TRUE;
    EXPECT_EQ(w->GetCurrentKind(), BUCKET_SET_OVERSEAS);
    EXPECT_EQ(w->GetPageCount(), 0);
    std::vector<CBucketTab*> tabs;
    store.GetTabs("X", BucketTypeOfSet(BUCKET_SET_OVERSEAS), tabs);
    EXPECT_TRUE(tabs.empty()) << "no default tabs are made for it";
    EXPECT_EQ(w->GetActiveViewWnd(), nullptr);
    w->SendMessage(WM_COMMAND, IDC_BUCKET_KIND_STOCK, 0);
    EXPECT_EQ(w->GetPageCount(), 3);
}

// Each market kind gives its basket type and view kind code, and the pages'
// views ask for the kind group's view positions by index: query, fill,
// basket, order, tracking and pre-order view, nothing for any other index.
TEST_F(Basket, EachKindGivesItsTypeViewKindAndViewPositions) {
    struct Kind {
        int set, type, viewKind;
    } const kinds[] = {
        {BUCKET_SET_STOCK, 0, 0}, {BUCKET_SET_FUTOPT, 1, 1}, {BUCKET_SET_EMERGING, 2, 11},
        {BUCKET_SET_OVERSEAS, 3, 9}, {30, 0, 13}, {-1, 0, 13},
    };
    for (const Kind& k : kinds) {
        EXPECT_EQ(BucketTypeOfSet(k.set), k.type) << k.set;
        EXPECT_EQ(BucketViewKindOfSet(k.set), k.viewKind) << k.set;
    }
    struct Deal {
        int deal, set;
    } const deals[] = {
        {VT_DEAL_STOCK, BUCKET_SET_STOCK},       {VT_DEAL_FUTURE, BUCKET_SET_FUTOPT},
        {VT_DEAL_OPTION, BUCKET_SET_FUTOPT},     {VT_DEAL_OPTION_COMBO, BUCKET_SET_FUTOPT},
        {VT_DEAL_FUTURE_COMBO, BUCKET_SET_FUTOPT}, {VT_DEAL_EMERGING, BUCKET_SET_EMERGING},
        {VT_DEAL_OVERSEAS, BUCKET_SET_OVERSEAS}, {99, -1},
    };
    for (const Deal& d : deals)
        EXPECT_EQ(BucketSetOfDeal(d.deal), d.set) << d.deal;

    CMenuConfig* config = GetMenuConfig();
    ASSERT_NE(config, nullptr);
    CDatBucketWnd* w = Open("X");
    int entries = 0;
    for (const Kind& k : kinds) {
        CTradeViewSet* set = config->GetTradeViewSets().FindSet(k.set);
        if (!set)
            continue;
        ++entries;
        SCOPED_TRACE(k.set);
        CTradeViewGroup& g = set->m_group;
        const CTradeViewGroup saved = g;
        // Distinct positions, so that each index shows which one it reads.
        g.m_orderView = {k.set, 1};
        g.m_trackView = {k.set, 2};
        g.m_queryView = {k.set, 3};
        g.m_preOrderView = {k.set, 4};
        g.m_matchView = {k.set, 5};
        g.m_orderBucket = {k.set, 6};
        w->SwitchKind(k.set);
        g = saved;
        EXPECT_EQ(w->GetGroupKind(), k.viewKind);
        const int expected[] = {3, 5, 6, 1, 2, 4};
        for (int index = 0; index < 6; ++index) {
            std::pair<int, int> out{0, 0};
            EXPECT_EQ(w->GetViewTarget(out, index), std::make_pair(k.set, expected[index])) << index;
            EXPECT_EQ(out, std::make_pair(k.set, expected[index])) << index;
        }
        for (int index : {-1, 6}) {
            std::pair<int, int> out{0, 0};
            EXPECT_EQ(w->GetViewTarget(out, index), std::make_pair(-1, -1)) << index;
        }
    }
    EXPECT_EQ(entries, 4) << "the service's view set has the four kinds";
    // An order handed over for disposal is the window's to free; an empty
    // array adds nothing.
    w->SwitchKind(BUCKET_SET_STOCK);
    w->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-18), reinterpret_cast<LPARAM>(new COrder(BasketStockOrder("600"))));
    COrderArray none;
    EXPECT_EQ(w->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), reinterpret_cast<LPARAM>(&none)), 1);
    EXPECT_EQ(StoredOrders(w, w->GetTab().GetCurSel()), 0);
    EXPECT_TRUE(boxes.empty());
}

// The order-entry bar takes its layout and market from the kind's entry of
// the trade view set.
TEST_F(Basket, TheTradeBarTakesItsLayoutFromTheKindsEntry) {
    CMenuConfig* config = GetMenuConfig();
    ASSERT_NE(config, nullptr);
    CTradeViewSetTable& sets = config->GetTradeViewSets();
    CDatBucketWnd* plain = Open("X");
    ASSERT_NE(plain->GetTradeBar(), nullptr);
    EXPECT_EQ(dynamic_cast<CKBTradeBarLayout*>(plain->GetTradeBar()->GetLayoutHandler()), nullptr);
    CTradeViewSet* stock = sets.FindSet(BUCKET_SET_STOCK);
    ASSERT_NE(stock, nullptr);
    const CString saved = stock->m_tradeBarLayout;
    stock->m_tradeBarLayout = "CKBTradeBarLayout";
    CDatBucketWnd* keyboard = Open("X");
    stock->m_tradeBarLayout = saved;
    ASSERT_NE(keyboard->GetTradeBar(), nullptr);
    EXPECT_NE(dynamic_cast<CKBTradeBarLayout*>(keyboard->GetTradeBar()->GetLayoutHandler()), nullptr);
    EXPECT_EQ(keyboard->GetTradeBar()->GetHostMode(), 5);
    // A kind switched to keeps the bar and shows the entry's market.
    keyboard->SendMessage(WM_COMMAND, IDC_BUCKET_KIND_OVERSEAS, 0);
    ASSERT_EQ(keyboard->GetCurrentKind(), BUCKET_SET_OVERSEAS);
    EXPECT_EQ(keyboard->GetTradeBar()->GetTrade(), VT_DEAL_OVERSEAS);
}

TEST_F(Basket, CompactWindowsShowNoKindButtonsAndNarrowOnesNoToggle) {
    struct Case {
        BOOL compact;
        int width;
        bool buttons;
        bool toggle;
    };
    for (const Case& c : {Case{FALSE, 1200, true, true}, Case{TRUE, 1200, false, false}, Case{FALSE, 170, true, false}}) {
        SCOPED_TRACE(c.compact * 10000 + c.width);
        CDatBucketWnd* w = Open("X", c.compact, CRect(0, 0, c.width, 400));
        w->RecalcLayout(c.width, 400);
        EXPECT_EQ(w->GetKindButton(0).IsWindowVisible() != FALSE, c.buttons);
        EXPECT_EQ(w->GetToggleButton().IsWindowVisible() != FALSE, c.toggle);
        CRect strip;
        w->GetTab().GetWindowRect(&strip);
        w->ScreenToClient(&strip);
        int top = 0;
        if (!c.compact && w->GetTradeBar() && w->GetTradeBar()->IsWindowVisible()) {
            CRect bar;
            w->GetTradeBar()->GetWindowRect(&bar);
            top = bar.Height();
        }
        EXPECT_EQ(strip.top, c.compact ? 0 : top + 24);
        EXPECT_EQ(c.compact, w->GetTradeBar() == nullptr) << "only the full window has a trade bar";
    }
}

// The toggle button hides the order-entry bar and shows it again; the
// basket's host keeps its bottom edge, shrinking from the top and growing
// back upwards by the bar's height, and the strip follows the bar.
TEST_F(Basket, TheToggleHidesTheTradeBarAndTheHostKeepsItsBottomEdge) {
    CDatBucketWnd* w = Open("X");
    CTradeBar* bar = w->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    CRect rcBar;
    bar->GetWindowRect(&rcBar);
    const int height = rcBar.Height();
    ASSERT_GT(height, 0);
    CRect before;
    host_.GetWindowRect(&before);
    auto stripTop = [w] {
        CRect strip;
        w->GetTab().GetWindowRect(&strip);
        w->ScreenToClient(&strip);
        return strip.top;
    };
    EXPECT_EQ(stripTop(), height + 24);

    w->SendMessage(WM_COMMAND, IDC_BUCKET_TOGGLE_BAR, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_FALSE(bar->IsWindowEnabled());
    CRect hidden;
    host_.GetWindowRect(&hidden);
    EXPECT_EQ(hidden.bottom, before.bottom);
    EXPECT_EQ(hidden.top, before.top + height);
    EXPECT_EQ(hidden.Width(), before.Width());
    EXPECT_EQ(stripTop(), 24) << "the strip moves up into the bar's room";

    w->SendMessage(WM_COMMAND, IDC_BUCKET_TOGGLE_BAR, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_TRUE(bar->IsWindowEnabled());
    CRect shown;
    host_.GetWindowRect(&shown);
    EXPECT_EQ(shown, before);
    EXPECT_EQ(stripTop(), height + 24);

    // A compact window has no bar: the command changes nothing.
    CDatBucketWnd* compact = Open("1", TRUE);
    compact->SendMessage(WM_COMMAND, IDC_BUCKET_TOGGLE_BAR, 0);
    CRect after;
    host_.GetWindowRect(&after);
    EXPECT_EQ(after, before);
}

// The kind buttons, the toggle and the strip's tabs take the program's
// button faces (at rest, pushed, under the mouse, checked); the buttons'
// pictures do not move when pressed.
TEST_F(Basket, TheButtonsAndTabsTakeTheProgramsButtonFaces) {
    CDatBucketWnd* w = Open("X");
    std::vector<CXTButton*> buttons{&w->GetToggleButton()};
    for (int i = 0; i < 4; ++i)
        buttons.push_back(&w->GetKindButton(i));
    for (CXTButton* button : buttons) {
        SCOPED_TRACE(button->GetDlgCtrlID());
        CXTButtonTheme* theme = button->GetTheme();
        ASSERT_NE(theme, nullptr);
        ASSERT_NE(theme, CXTButtonTheme::GetDefaultTheme()) << "the button has its own look";
        EXPECT_EQ(static_cast<COLORREF>(theme->m_crBack), DAdiZazoraVeriv::clrBack2);
        EXPECT_EQ(static_cast<COLORREF>(theme->m_crBackPushed), DAdiZazoraVeriv::clrBackPushed2);
        EXPECT_EQ(static_cast<COLORREF>(theme->m_crBackHot), DAdiZazoraVeriv::clrBackHilite2);
        EXPECT_EQ(static_cast<COLORREF>(theme->m_crBackChecked), DAdiZazoraVeriv::clrChecked2);
        EXPECT_FALSE(theme->IsIconAnimationEnabled());
        EXPECT_EQ(button->GetStyle() & (BS_CENTER | BS_VCENTER), static_cast<DWORD>(BS_CENTER | BS_VCENTER));
    }
    CXTPTabPaintManager* paint = w->GetTab().GetPaintManager();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(static_cast<int>(paint->GetColor()), 32);
    CXTPTabPaintManagerColorSet* colors = paint->GetColorSet();
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->m_clrButtonNormal.GetValue(), DAdiZazoraVeriv::clrBack2);
    EXPECT_EQ(colors->m_clrButtonPressed.GetValue(), DAdiZazoraVeriv::clrBackPushed2);
    EXPECT_EQ(colors->m_clrButtonHighlighted.GetValue(), DAdiZazoraVeriv::clrBackHilite2);
    EXPECT_EQ(colors->m_clrButtonSelected.GetValue(), DAdiZazoraVeriv::clrChecked2);
    EXPECT_TRUE(paint->m_bHotTracking);
}

TEST_F(Basket, TheStripsMenuButtonOpensTheMenuAndSelectsNoTab) {
    CDatBucketWnd* w = Open("X");
    std::vector<bool> menus;  // per pop-up: whether its reorder command is offered
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        CXTPControl* add = popup->FindControl(ID_BUCKET_ADD_TAB);
        CXTPControl* reorder = popup->FindControl(ID_BUCKET_REORDER_TABS);
        EXPECT_TRUE(add && popup->FindControl(ID_BUCKET_DELETE_TAB) && popup->FindControl(ID_BUCKET_RENAME_TAB));
        menus.push_back(reorder && reorder->GetEnabled());
        return 0;
    });
    CBucketTabCtrl& strip = w->GetTab();
    strip.SetCurSel(1);
    const CRect button = strip.GetMenuButtonRect();
    ASSERT_FALSE(button.IsRectEmpty());
    const LPARAM at = MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y);
    strip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
    EXPECT_TRUE(menus.empty()) << "a right click there opens nothing";
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(menus[0]) << "three tabs can be reordered";
    EXPECT_EQ(strip.GetCurSel(), 1);
    // The first tab starts right of the button and a click there selects it.
    const CRect first = strip.GetItem(0)->GetRect();
    EXPECT_GE(first.left, CBucketTabCtrl::kMenuButtonWidth);
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
    EXPECT_EQ(strip.GetCurSel(), 0);
    xtpkit::SetPopupBarResponder(nullptr);
}

// A paint manager given to the strip later lays its tabs out without the
// menu button's room; the next paint gives the new look that room (once) and
// lays the tabs out again, so that no tab lies under the button.
TEST_F(Basket, AStripGivenANewLookKeepsItsTabsClearOfTheMenuButton) {
    CDatBucketWnd* w = Open("X");
    CBucketTabCtrl& strip = w->GetTab();
    ASSERT_GE(strip.GetItemCount(), 2);
    auto* look = new CXTPTabPaintManager;
    const int kitMargin = look->GetAppearanceSet()->m_rcHeaderMargin.left;
    strip.SetPaintManager(look);
    ASSERT_LT(strip.GetItem(0)->GetRect().left, CBucketTabCtrl::kMenuButtonWidth) << "laid out with the kit's margin";
    for (int paint = 0; paint < 2; ++paint) {
        strip.SendMessage(WM_PAINT, 0, 0);
        EXPECT_EQ(look->GetAppearanceSet()->m_rcHeaderMargin.left, kitMargin + CBucketTabCtrl::kMenuButtonWidth)
            << "the room is added once, paint " << paint;
        EXPECT_GE(strip.GetItem(0)->GetRect().left, CBucketTabCtrl::kMenuButtonWidth) << "paint " << paint;
    }
    // A click right of the button still reaches the first tab; on it, no tab.
    strip.SetCurSel(1);
    const CRect first = strip.GetItem(0)->GetRect();
    EXPECT_EQ(strip.ItemAt(strip.GetMenuButtonRect().CenterPoint()), nullptr);
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
    EXPECT_EQ(strip.GetCurSel(), 0);
    // Switched off and on again, the room goes and comes back with the tabs.
    strip.ShowMenuButton(FALSE);
    EXPECT_EQ(look->GetAppearanceSet()->m_rcHeaderMargin.left, kitMargin);
    EXPECT_LT(strip.GetItem(0)->GetRect().left, CBucketTabCtrl::kMenuButtonWidth);
    strip.ShowMenuButton(TRUE);
    EXPECT_GE(strip.GetItem(0)->GetRect().left, CBucketTabCtrl::kMenuButtonWidth);
}

// More tabs than fit: the navigation buttons scroll the tabs while the menu
// button keeps its place and still opens the menu.
TEST_F(Basket, TheNavigationButtonsScrollTheTabsBesideTheMenuButton) {
    CDatBucketWnd* w = Open("X", FALSE, CRect(0, 0, 190, 420));
    CBucketTabCtrl& strip = w->GetTab();
    ASSERT_GE(strip.GetItemCount(), 3);
    CXTPTabManagerNavigateButton* back = strip.FindNavigateButton(xtpTabNavigateButtonLeft);
    CXTPTabManagerNavigateButton* next = strip.FindNavigateButton(xtpTabNavigateButtonRight);
    ASSERT_TRUE(back && next);
    ASSERT_FALSE(next->GetRect().IsRectEmpty()) << "the tabs do not fit";
    EXPECT_GE(strip.GetItemsArea().left, CBucketTabCtrl::kMenuButtonWidth);
    EXPECT_EQ(strip.GetScrollOffset(), 0);
    const auto click = [&](CPoint p) { strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y)); };
    const int selected = strip.GetCurSel();
    click(next->GetRect().CenterPoint());
    EXPECT_GT(strip.GetScrollOffset(), 0);
    EXPECT_EQ(strip.GetCurSel(), selected) << "scrolling selects nothing";
    click(back->GetRect().CenterPoint());
    EXPECT_EQ(strip.GetScrollOffset(), 0);
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++menus;
        return 0;
    });
    click(strip.GetMenuButtonRect().CenterPoint());
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(strip.GetCurSel(), selected);
}

TEST_F(Basket, TheNameDialogTrimsAndLimitsNames) {
    struct Case {
        const char* typed;
        BOOL check;
        bool accepted;
        UINT message;  // 0: none
        const char* name;
    };
    const std::string exactly32(32, 'a');
    const std::string over32(33, 'a');
    const Case cases[] = {
        {"  台積電  ", TRUE, true, 0, "台積電"},
        {"   ", TRUE, false, 38871, ""},
        {exactly32.c_str(), TRUE, true, 0, exactly32.c_str()},
        {over32.c_str(), TRUE, false, 38872, ""},
        // Bytes of the edition's code page: sixteen Chinese characters are 32.
        {"台積電台積電台積電台積電台積電台", TRUE, true, 0, "台積電台積電台積電台積電台積電台"},
        {"台積電台積電台積電台積電台積電台積", TRUE, false, 38872, ""},
        {"a/b", TRUE, false, 0, ""},
        {"a/b", FALSE, true, 0, "a/b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        CBucketNameDlg dlg(&host_, "新增頁籤", "請輸入新頁籤的名稱：");
        dlg.SetFileNameCheck(c.check);
        ASSERT_TRUE(dlg.Create(CBucketNameDlg::kTemplateId, &host_));
        dlg.GetDlgItem(1121)->SendMessage(EM_LIMITTEXT, 100, 0);
        dlg.GetDlgItem(1121)->SetWindowText(c.typed);
        EXPECT_EQ(dlg.AcceptName() != FALSE, c.accepted);
        if (c.accepted)
            EXPECT_EQ(dlg.GetName().GetString(), std::string(c.name));
        if (c.message)
            EXPECT_EQ(boxes, std::vector<std::string>{BasketText(c.message)});
        else if (c.accepted)
            EXPECT_TRUE(boxes.empty());
        dlg.DestroyWindow();
    }
}

TEST_F(Basket, TheTabOrderDialogMovesTheSelectedEntry) {
    CBucketTab a("X", 0, "甲"), b("X", 0, "乙"), c("X", 0, "丙"), unnamed("X", 0, "");
    std::vector<CBucketTab*> tabs = {&a, &b, &c};
    CBucketTabOrderDlg dlg(tabs, &host_);
    ASSERT_TRUE(dlg.Create(CBucketTabOrderDlg::kTemplateId, &host_));
    CListBox& list = dlg.GetList();
    list.SetCurSel(0);
    dlg.MoveUp();
    EXPECT_EQ(list.GetItemDataPtr(0), &a) << "the first entry stays first";
    dlg.MoveDown();
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_TRUE(dlg.GetUpButton().IsWindowEnabled());
    list.SetCurSel(2);
    dlg.MoveDown();
    EXPECT_EQ(list.GetItemDataPtr(2), &c) << "the last entry stays last";
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(tabs, (std::vector<CBucketTab*>{&b, &a, &c}));
    if (dlg.GetSafeHwnd())
        dlg.DestroyWindow();

    // Tabs after one without a name are not offered.
    std::vector<CBucketTab*> broken = {&a, &unnamed, &c};
    CBucketTabOrderDlg cut(broken, &host_);
    ASSERT_TRUE(cut.Create(CBucketTabOrderDlg::kTemplateId, &host_));
    EXPECT_EQ(cut.GetList().GetCount(), 1);
    cut.DestroyWindow();
}

// A kind whose tabs include one without a name: the dialog lists the tabs
// before it, and OK hands back every tab, the unlisted ones in their places,
// so the store takes the customer's new order.
TEST_F(Basket, TheTabOrderDialogKeepsTheTabsItDoesNotList) {
    CBucketOrderMgr tabStore;
    for (const char* name : {"甲", "乙", "", "丙"})
        ASSERT_NE(tabStore.AddTab(nullptr, "Z", 0, -1, name), nullptr) << name;
    std::vector<CBucketTab*> before;
    tabStore.GetTabs("Z", 0, before);
    ASSERT_EQ(before.size(), 4u);
    struct Case {
        const char* what;
        int select;   // -1: no move
        std::vector<int> expected;
    };
    for (const Case& c : {Case{"moved", 1, {1, 0, 2, 3}}, Case{"unchanged", -1, {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.what);
        std::vector<CBucketTab*> tabs;
        tabStore.GetTabs("Z", 0, tabs);
        CBucketTabOrderDlg dlg(tabs, &host_);
        ASSERT_TRUE(dlg.Create(CBucketTabOrderDlg::kTemplateId, &host_));
        EXPECT_EQ(dlg.GetList().GetCount(), 2) << "listed up to the tab without a name";
        if (c.select >= 0) {
            dlg.GetList().SetCurSel(c.select);
            dlg.MoveUp();
        }
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        if (dlg.GetSafeHwnd())
            dlg.DestroyWindow();
        std::vector<CBucketTab*> expected;
        for (int i : c.expected)
            expected.push_back(before[static_cast<size_t>(i)]);
        EXPECT_EQ(tabs, expected);
        EXPECT_TRUE(tabStore.ReorderTabs(nullptr, "Z", 0, tabs)) << "the store takes the whole group";
        std::vector<CBucketTab*> after;
        tabStore.GetTabs("Z", 0, after);
        EXPECT_EQ(after, expected);
        tabStore.ReorderTabs(nullptr, "Z", 0, before);
    }
}

// The customer's new order reaches the store; when another window of the
// basket adds a tab while the dialog is open, the order no longer holds the
// kind's tabs: nothing moves and the customer is told.
TEST_F(Basket, ATabOrderTheStoreRefusesIsNotDroppedSilently) {
    CDatBucketWnd* a = Open("X");
    CDatBucketWnd* b = Open("X");
    bool addElsewhere = false;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (e.templateId != CBucketTabOrderDlg::kTemplateId)
                return;
            auto* dlg = static_cast<CBucketTabOrderDlg*>(e.dialog);
            dlg->GetList().SetCurSel(1);
            dlg->MoveUp();
            if (addElsewhere)
                EXPECT_TRUE(b->AddNamedTab("權值股"));
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    a->SendMessage(WM_COMMAND, ID_BUCKET_REORDER_TABS, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Captions(a), (std::vector<std::string>{"證券下單匣2", "證券下單匣1", "證券下單匣3"}));
    EXPECT_EQ(Captions(b), Captions(a));

    addElsewhere = true;
    a->SendMessage(WM_COMMAND, ID_BUCKET_REORDER_TABS, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back(), BasketText(38873));
    EXPECT_EQ(Captions(a), (std::vector<std::string>{"證券下單匣2", "證券下單匣1", "證券下單匣3", "權值股"}))
        << "nothing moved";
    EXPECT_EQ(Captions(b), Captions(a));
}

TEST_F(Basket, TheFloatingDialogPinsHidesAndHandsOrdersToItsBasket) {
    CBucketHostDlg dlg(nullptr, nullptr);
    dlg.SetStore(&store);
    ASSERT_TRUE(dlg.CreateHost(&host_));
    ASSERT_NE(dlg.GetBasket(), nullptr);
    EXPECT_EQ(dlg.GetBasket()->GetInst(), "X");
    EXPECT_EQ(dlg.GetBasket()->GetCurrentKind(), BUCKET_SET_STOCK);
    dlg.SetWindowPos(nullptr, 0, 0, 1100, 420, SWP_NOZORDER | SWP_NOACTIVATE);
    dlg.ShowWindow(SW_SHOW);
    auto checked = [&] {
        return (dlg.GetSystemMenu(FALSE)->GetMenuState(CBucketHostDlg::kCmdPin, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    EXPECT_TRUE(dlg.IsPinned());
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(checked());
    dlg.SendMessage(WM_SYSCOMMAND, CBucketHostDlg::kCmdPin, 0);
    EXPECT_FALSE(dlg.IsPinned());
    EXPECT_FALSE(dlg.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_FALSE(checked());
    // The caption's pin gives the same state.
    CRect wr;
    dlg.GetWindowRect(&wr);
    const CPoint pin = dlg.GetPinRect().CenterPoint() + wr.TopLeft();
    dlg.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pin.x, pin.y));
    EXPECT_TRUE(dlg.IsPinned());
    EXPECT_TRUE(checked());
    // The title gives way to the pin.
    EXPECT_EQ(dlg.GetTitleRight(CCaptionRect(dlg)), dlg.GetPinRect().left - 4);

    COrder o = BasketStockOrder("588");
    dlg.SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&o));
    EXPECT_EQ(Grid(dlg.GetBasket(), 0)->GetRowCount(), 1);
    win32ui::PumpPendingMessages();  // the basket lays itself out from the loop, before any painting
    const std::string folder = PictureFolder();
    EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), (folder + "/order-basket.png").c_str()));

    dlg.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetBasket()->GetPageCount(), 3) << "the basket keeps its pages";
    dlg.DestroyWindow();
}

// The basket, its order entry, its tab strip and the shown grid fill the
// floating dialog's client area at the size the dialog is given, and again
// after the customer resizes it, narrower and wider (pictures of both, in
// both editions).
TEST_F(Basket, TheBasketFillsTheFloatingDialogAlsoAfterTheCustomerResizesIt) {
    const std::string folder = PictureFolder();
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Simplified ? "-cn" : "";
        CBucketOrderMgr pictured;
        CBucketHostDlg dlg(nullptr, nullptr);
        dlg.SetStore(&pictured);
        ASSERT_TRUE(dlg.CreateHost(&host_));
        dlg.SetWindowPos(nullptr, 0, 0, 1100, 420, SWP_NOZORDER | SWP_NOACTIVATE);
        dlg.ShowWindow(SW_SHOW);
        COrder o = BasketStockOrder("588");
        dlg.SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(&o));
        win32ui::PumpPendingMessages();
        CDatBucketWnd* basket = dlg.GetBasket();
        ASSERT_NE(basket, nullptr);
        const auto expectFilled = [&](const char* when) {
            SCOPED_TRACE(when);
            CRect client;
            dlg.GetClientRect(&client);
            ASSERT_GT(client.Width(), 0);
            const auto widthOf = [](CWnd* w) {
                CRect rc;
                w->GetWindowRect(&rc);
                return rc.Width();
            };
            CRect rc;
            basket->GetWindowRect(&rc);
            dlg.ScreenToClient(&rc);
            EXPECT_EQ(rc, client) << "the basket fills the client area";
            ASSERT_NE(basket->GetTradeBar(), nullptr);
            EXPECT_EQ(widthOf(basket->GetTradeBar()), client.Width()) << "the order entry";
            EXPECT_EQ(widthOf(&basket->GetTab()), client.Width()) << "the tab strip";
            CViewTradeM* grid = Grid(basket, 0);
            ASSERT_NE(grid, nullptr);
            CRect strip, shown;
            basket->GetTab().GetWindowRect(&strip);
            grid->GetWindowRect(&shown);
            EXPECT_EQ(shown.right, strip.right) << "the grid reaches the right edge";
            EXPECT_EQ(shown.bottom, strip.bottom) << "and the bottom";
        };
        expectFilled("as given");
        EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), (folder + "/order-basket-fill" + tag + ".png").c_str()));

        // The customer's drag of the right edge (the window system sizes the
        // dialog, which gets its WM_SIZE), narrower and then wider than given.
        for (int width : {900, 1260}) {
            SCOPED_TRACE(width);
            dlg.SetWindowPos(nullptr, 0, 0, width, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            win32ui::PumpPendingMessages();
            expectFilled("after the resize");
        }
        EXPECT_TRUE(
            win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), (folder + "/order-basket-resized" + tag + ".png").c_str()));
        dlg.DestroyWindow();
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// Pictures of the basket with orders and of its dialogs, in both editions.
TEST_F(Basket, PicturesInBothEditions) {
    const std::string folder = PictureFolder();
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Simplified ? "-cn" : "";
        CBucketOrderMgr pictured;
        CBucketHostDlg dlg(nullptr, nullptr);
        dlg.SetStore(&pictured);
        ASSERT_TRUE(dlg.CreateHost(&host_));
        dlg.SetWindowPos(nullptr, 0, 0, 1180, 400, SWP_NOZORDER | SWP_NOACTIVATE);
        dlg.ShowWindow(SW_SHOW);
        COrder buy = BasketStockOrder("590"), sell = BasketStockOrder("605", VT_BS_SELL);
        COrderArray both;
        both.Add(&buy);
        both.Add(&sell);
        dlg.SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-14), reinterpret_cast<LPARAM>(&both));
        // A third from the basket's own order entry (its 加入下單匣), whose
        // status line says so.
        CTradeBar* bar = dlg.GetBasket() ? dlg.GetBasket()->GetTradeBar() : nullptr;
        ASSERT_NE(bar, nullptr);
        bar->SetDlgItemText(IDC_VTBAR_SYMBOL, "2330");
        bar->SetDlgItemText(IDC_VTBAR_QTY, "2");
        bar->SetDlgItemText(IDC_VTBAR_PRICE, "592");
        EXPECT_TRUE(bar->SendFrameRequest(VT_CTX_BASKET_ORDER));
        win32ui::PumpPendingMessages();
        EXPECT_EQ(Grid(dlg.GetBasket(), 0)->GetRowCount(), 3);
        EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), (folder + "/order-basket" + tag + ".png").c_str()));

        CBucketNameDlg name(&host_, BasketText(38867).c_str(), BasketText(38868).c_str());
        ASSERT_TRUE(name.Create(CBucketNameDlg::kTemplateId, &host_));
        name.ShowWindow(SW_SHOW);
        EXPECT_TRUE(win32ui::RenderWindowToPng(name.GetSafeHwnd(), (folder + "/basket-name" + tag + ".png").c_str()));
        name.DestroyWindow();

        std::vector<CBucketTab*> tabs;
        pictured.GetTabs("X", 0, tabs);
        CBucketTabOrderDlg order(tabs, &host_);
        ASSERT_TRUE(order.Create(CBucketTabOrderDlg::kTemplateId, &host_));
        order.ShowWindow(SW_SHOW);
        order.GetList().SetCurSel(1);
        order.SendMessage(WM_COMMAND, MAKEWPARAM(1225, LBN_SELCHANGE), 0);
        EXPECT_TRUE(win32ui::RenderWindowToPng(order.GetSafeHwnd(), (folder + "/basket-order" + tag + ".png").c_str()));
        order.DestroyWindow();
        dlg.DestroyWindow();
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// Each kind button shows that market's grid on every tab; orders handed to
// the basket reach the grid of their market, each with its own columns (a
// picture of each kind, in both editions).
TEST_F(Basket, EachKindButtonShowsItsMarketsGrid) {
    COrder fut;
    fut.DealType = VT_DEAL_FUTURE;
    fut.TT = VT_TT_FUTURE;
    fut.Account = "F900077";
    fut.ID = "TX00";
    fut.StockID = "TX00.TF";
    fut.BS = VT_BS_SELL;
    fut.Vol = 2;
    ASSERT_TRUE(VTPrice::FromText("17000", &fut.Price));
    COrder emerging = BasketStockOrder("590");
    emerging.DealType = VT_DEAL_EMERGING;
    emerging.Vol = 1500;
    COrder overseas;
    overseas.DealType = VT_DEAL_OVERSEAS;
    overseas.Account = "H900077";
    overseas.ID = "0005";
    overseas.StockID = "0005.HK";
    overseas.BS = VT_BS_BUY;
    overseas.Vol = 400;
    ASSERT_TRUE(VTPrice::FromText("60", &overseas.Price));
    struct Case {
        UINT button;
        int set;
        const char* name;
        std::function<bool(CViewBase*)> isGrid;
        COrder* order;
        int columns;
    } const cases[] = {
        {IDC_BUCKET_KIND_FUTOPT, BUCKET_SET_FUTOPT, "futopt",
         [](CViewBase* v) { return dynamic_cast<CViewTradeMFutOpt*>(v) != nullptr; }, &fut, 12},
        {IDC_BUCKET_KIND_EMERGING, BUCKET_SET_EMERGING, "emerging",
         [](CViewBase* v) { return dynamic_cast<CViewTradeMEmerge*>(v) != nullptr; }, &emerging, 12},
        {IDC_BUCKET_KIND_OVERSEAS, BUCKET_SET_OVERSEAS, "overseas",
         [](CViewBase* v) { return dynamic_cast<CViewBRVHKTradeM*>(v) != nullptr; }, &overseas, 18},
        {IDC_BUCKET_KIND_STOCK, BUCKET_SET_STOCK, "stock",
         [](CViewBase* v) { return dynamic_cast<CViewTradeM*>(v) != nullptr; }, nullptr, 14},
    };
    answer = IDYES;
    const std::string folder = PictureFolder();
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Simplified ? "-cn" : "";
        CDatBucketWnd* w = Open(tag.empty() ? "X" : "Y");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            w->SendMessage(WM_COMMAND, c.button, 0);
            win32ui::PumpPendingMessages();
            ASSERT_EQ(w->GetCurrentKind(), c.set);
            ASSERT_GT(w->GetPageCount(), 0);
            for (int i = 0; i < w->GetPageCount(); ++i)
                EXPECT_TRUE(c.isGrid(w->GetView(i))) << i;
            CViewTradeM* grid = Grid(w, w->GetTab().GetCurSel());
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->GetGrid().GetColumns()->GetCount(), c.columns);
            if (!c.order)
                continue;
            w->SendMessage(WM_VT_TRADE_CONTEXT, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>(c.order));
            EXPECT_EQ(w->GetCurrentKind(), c.set);
            EXPECT_EQ(grid->GetRowCount(), 1);
            EXPECT_EQ(StoredOrders(w, w->GetTab().GetCurSel()), 1);
            w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_TRUE(win32ui::RenderWindowToPng(
                w->GetSafeHwnd(), (folder + "/order-basket-" + c.name + tag + ".png").c_str()));
        }
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

} // namespace

TEST_F(Basket, APageShownAgainKeepsItsButtonsAndGridInPlace) {
    // Clicking another tab and back sends the page's grid its initial update
    // again: the buttons and the grid below them stay where they were.
    CDatBucketWnd* w = Open("X");
    for (UINT kind : {IDC_BUCKET_KIND_STOCK, IDC_BUCKET_KIND_EMERGING, IDC_BUCKET_KIND_FUTOPT}) {
        SCOPED_TRACE(kind);
        w->SendMessage(WM_COMMAND, kind, 0);
        win32ui::PumpPendingMessages();
        ASSERT_GT(w->GetPageCount(), 1);
        CViewTradeM* v = Grid(w, 0);
        ASSERT_NE(v, nullptr);
        auto place = [v] {
            std::vector<CRect> out;
            for (UINT id : {IDC_TRADEM_SEND, IDC_TRADEM_DELETE, IDC_TRADEM_KEEP}) {
                CRect r;
                v->GetDlgItem(id)->GetWindowRect(&r);
                v->ScreenToClient(&r);
                out.push_back(r);
            }
            CRect g;
            v->GetGrid().GetWindowRect(&g);
            v->ScreenToClient(&g);
            out.push_back(g);
            return out;
        };
        const std::vector<CRect> before = place();
        EXPECT_GE(before[3].top, before[0].bottom) << "the grid lies below the buttons";
        for (int round = 0; round < 2; ++round)
            for (int sel : {1, 0}) {
                w->GetTab().SetCurSel(sel);
                NMHDR nm {w->GetTab().GetSafeHwnd(), IDC_BUCKET_TAB, static_cast<UINT>(TCN_SELCHANGE)};
                w->SendMessage(WM_NOTIFY, IDC_BUCKET_TAB, reinterpret_cast<LPARAM>(&nm));
                win32ui::PumpPendingMessages();
            }
        ASSERT_EQ(Grid(w, 0), v);
        EXPECT_EQ(place(), before);
    }
}

// A logout saves the basket and the next login reads it anew. The trade
// folder's basket is not told of the login by its host, so the store's
// reload itself has every basket window show the newly read tabs: no page
// keeps a tab of the load before, the selected tab and the orders come back,
// and the tab commands work on the new tabs.
TEST_F(Basket, AReloadedStoreRebuildsThePagesOfEveryBasketWindow) {
    EXPECT_EQ(store.Load(home_.str().c_str()), 0) << "no file yet";
    CDatBucketWnd* folder = Open("1", TRUE);
    CDatBucketWnd* floating = Open("X");
    ASSERT_EQ(folder->GetPageCount(), 3);
    CString key;
    const COrder order = BasketStockOrder("600");
    ASSERT_TRUE(store.AddOrder(host_.GetSafeHwnd(), folder->GetPageTab(1)->GetKey(), &order, 1, key));
    ASSERT_EQ(Grid(folder, 1)->GetRowCount(), 1);
    store.SetActiveTab("1", 0, 1);
    ASSERT_EQ(store.Save(), 1);  // the logout
    const std::vector<std::string> names = Captions(folder);
    ASSERT_EQ(store.Load(home_.str().c_str()), 1);  // the login
    for (CDatBucketWnd* w : {folder, floating}) {
        std::vector<CBucketTab*> tabs;
        store.GetTabs(w->GetInst(), 0, tabs);
        ASSERT_EQ(w->GetPageCount(), static_cast<int>(tabs.size())) << w->GetInst().GetString();
        for (int i = 0; i < w->GetPageCount(); ++i) {
            EXPECT_EQ(w->GetPageTab(i), tabs[static_cast<size_t>(i)]) << i;
            ASSERT_NE(Grid(w, i), nullptr) << i;
            EXPECT_EQ(Grid(w, i)->GetBucketTabKey(), tabs[static_cast<size_t>(i)]->GetKey()) << i;
        }
    }
    EXPECT_EQ(Captions(folder), names);
    EXPECT_EQ(folder->GetTab().GetCurSel(), 1) << "the tab selected at the logout";
    EXPECT_EQ(StoredOrders(folder, 1), 1);
    EXPECT_EQ(Grid(folder, 1)->GetRowCount(), 1);
    ASSERT_TRUE(folder->RenameSelectedTab("電子股"));
    EXPECT_EQ(Captions(folder)[1], "電子股");
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(win32ui::RenderWindowToPng(folder->GetSafeHwnd(), (PictureFolder() + "/basket-reloaded.png").c_str()));
    // A login whose file is gone leaves no page on a tab of the load before.
    std::filesystem::remove(home_.path() / "OrderBucket.xml");
    EXPECT_EQ(store.Load(home_.str().c_str()), 0);
    std::vector<CBucketTab*> fresh;
    store.GetTabs("1", 0, fresh);
    ASSERT_EQ(folder->GetPageCount(), static_cast<int>(fresh.size()));
    for (int i = 0; i < folder->GetPageCount(); ++i)
        EXPECT_EQ(folder->GetPageTab(i), fresh[static_cast<size_t>(i)]) << i;
}

// A whole right click (press and release, as the mouse gives it) on the menu
// button opens no menu and selects no tab; on a tab it selects the tab and
// the basket window's menu comes up, as it does for the context key.
TEST_F(Basket, ARightClickOnTheMenuButtonOpensNothing) {
    CDatBucketWnd* w = Open("X");
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++menus;
        return 0;
    });
    CBucketTabCtrl& strip = w->GetTab();
    strip.SetCurSel(1);
    auto rightClick = [&](CPoint p) {
        ASSERT_TRUE(win32ui::SimulateMouse(strip.GetSafeHwnd(), WM_RBUTTONDOWN, p.x, p.y, MK_RBUTTON));
        ASSERT_TRUE(win32ui::SimulateMouse(strip.GetSafeHwnd(), WM_RBUTTONUP, p.x, p.y, 0));
        win32ui::PumpPendingMessages();
    };
    rightClick(strip.GetMenuButtonRect().CenterPoint());
    EXPECT_EQ(menus, 0) << "a right click on the menu button opens nothing";
    EXPECT_EQ(strip.GetCurSel(), 1);
    rightClick(strip.GetItem(0)->GetRect().CenterPoint());
    EXPECT_EQ(menus, 1) << "on a tab the basket's menu comes up";
    EXPECT_EQ(strip.GetCurSel(), 0);
    strip.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(strip.GetSafeHwnd()), MAKELPARAM(-1, -1));
    EXPECT_EQ(menus, 2) << "the context key still opens it";
    xtpkit::SetPopupBarResponder(nullptr);
}
