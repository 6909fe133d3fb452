// The main frame's trade context message (0x537) and the account switch
// messages (0x5B2, 0x5B3) with the trade panes of the simulated broker: each
// code reaches the window or dialog it names, the orders and records the
// frame receives are freed once, and the codes the frame hands on reach the
// trade pane manager.
#include "logged_in_session.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/framemgr/framemgr.h"
#include "app/managers/qvcmgr.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/mainframe/tradepaneswitch.h"
#include "common/menu/menuconfig.h"
#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "broker_env.h"
#include "qvcommon/qvcommon.h"
#include "qvcommon/qvwindows.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "qvtrade/tradebar.h"
#include "qvtradeproxy/tradeproxy.h"
#include "qvtradeview/qvtradeview.h"
#include "qvtradeview/tradeservice.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpdocking.h"
#include "qvtrade/accountstore.h"
#include "trade/connection/relogindlg.h"
#include "trade/connection/tradeconncmds.h"
#include "trade/connection/tradepanes.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/orderentry/datview.h"
#include "trade/orderentry/tradepage.h"
#include "trade/orderentry/tradepanemanager.h"
#include "trade/quick/buckethostdlg.h"
#include "trade/quick/viewtradem.h"
#include "trade/reports/tradereportdlg.h"
#include "common/base/appwnd.h"
#include "trade/views/viewtrade.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kService = sorvik::test::kTradeService;

sorvik::test::BrokerEnv* g_env = sorvik::test::AddBrokerEnv(sorvik::test::BrokerEnv::Options{
    .login = "D123456781",
    .password = "frame-Pw-7734",
    .customer = "陳帳號",
    .accounts = {{"9800071", "S"}, {"F900071", "F"}},
});

CString Str(UINT id) { return CStrUtil::LoadResourceString(id); }

class FrameTradeApp : public CSorvikApp {
public:
    FrameTradeApp() {
        SetRegistryKey("Velmora\\FrameTradeTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

class FrameTradeContext : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        app = std::make_unique<FrameTradeApp>();
        GetMenuConfig()->Load();
        auto answer = [this](const auto& e) {
            boxes.push_back(e.text);
            return IDOK;
        };
        winBoxes.Install(win32ui::SetMessageBoxResponder, answer);
        qvBoxes.Install(qvSetMessageResponder, answer);
        dialogs.Install(win32ui::SetDialogResponder, [this](const win32ui::DialogEvent& e) {
            opened.push_back(e.caption);
            templates.push_back(e.templateId);
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        fm = new CFrameMgr;
        ASSERT_TRUE(fm->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        fmHwnd = fm->m_hWnd;
        app->m_pMainWnd = fm;
        ASSERT_TRUE(fm->CreateMainFrames(1, 0));
        frame = fm->GetMainFrame(0);
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1100, 700);
        win32ui::PumpPendingMessages();
        manager = frame->GetTradePaneManager();
        ASSERT_NE(manager, nullptr) << "the frame has trade panes with the trade library";
        ASSERT_EQ(manager->GetActiveTSID(), kService);
    }
    void TearDown() override {
        if (::IsWindow(fmHwnd)) {
            fm->SetClosing(TRUE);
            std::vector<HWND> frames;
            for (int i = 0; i < fm->GetMainFrameCount(); ++i) frames.push_back(fm->GetMainFrame(i)->m_hWnd);
            for (HWND h : frames)
                if (::IsWindow(h)) ::SendMessage(h, WM_CLOSE, 0, 0);
        }
        win32ui::PumpPendingMessages();
        if (::IsWindow(fmHwnd)) ::DestroyWindow(fmHwnd);
        win32ui::PumpPendingMessages();
        dialogs.Restore();
        app->m_pMainWnd = nullptr;
        GetMenuConfig()->Clear();
        app.reset();
    }

    LRESULT Send(int code, LPARAM lParam) {
        const LRESULT r = frame->SendMessage(CMainFrame::kMsgTradeContext, static_cast<WPARAM>(code), lParam);
        win32ui::PumpPendingMessages();
        return r;
    }
    CDatView* TradePage() { return dynamic_cast<CDatView*>(frame->GetTradeView()); }
    void Picture(CWnd* wnd, const char* name) {
        const char* folder = std::getenv("SORVIK_PICTURES");
        if (!folder || !*folder || !wnd) return;
        std::filesystem::create_directories(folder);
        wnd->UpdateWindow();
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd->m_hWnd, (std::string(folder) + "/" + name + ".png").c_str()));
    }

    std::unique_ptr<FrameTradeApp> app;
    std::vector<std::string> boxes;
    std::vector<std::string> opened;
    std::vector<UINT> templates;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> winBoxes;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs;
    CFrameMgr* fm = nullptr;
    HWND fmHwnd = nullptr;
    CMainFrame* frame = nullptr;
    CTradePaneManager* manager = nullptr;
};

// The settings codes open the dialog they name; the frame frees the order.
TEST_F(FrameTradeContext, SettingsCodesOpenTheirDialogs) {
    struct Case {
        int code;
        bool withOrder;
        UINT caption;
    } cases[] = {
        {-19, false, 62650},   // trade safety settings
        {-19, true, 62647},    // order-entry settings
    };
    for (const Case& c : cases) {
        opened.clear();
        auto* order = c.withOrder ? new COrder : nullptr;
        if (order) order->StockID = "2330.TW";
        EXPECT_EQ(Send(c.code, reinterpret_cast<LPARAM>(order)), 1) << "the trade pane manager's answer";
        ASSERT_EQ(opened.size(), 1u) << c.code << (c.withOrder ? " with an order" : "");
        EXPECT_EQ(opened[0], Str(c.caption).str());
    }
}

// OK on the order-entry settings (6423) gives the trade bars of the frame
// the kind of the trade-bar pane type kept with the settings; Cancel leaves
// them as they are.
TEST_F(FrameTradeContext, OrderEntrySettingsOkRearrangesTheTradeBars) {
    CTradePriceSetting* setting = DealMgr()->GetTradeSetting();
    ASSERT_NE(setting, nullptr);
    const CTradePriceSetting saved = *setting;
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetKind(), CTradePane::kKindTradeBar);
    setting->SetTradeBarPaneType(CTradePane::kKindKeyboardBar);
    frame->SendMessage(WM_COMMAND, kCmdTradeOrderSettings, 0);   // the fixture cancels
    win32ui::PumpPendingMessages();
    EXPECT_EQ(pane->GetKind(), CTradePane::kKindTradeBar) << "nothing changes on Cancel";
    dialogs.Install(win32ui::SetDialogResponder, [this](const win32ui::DialogEvent& e) {
        opened.push_back(e.caption);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    opened.clear();
    frame->SendMessage(WM_COMMAND, kCmdTradeOrderSettings, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Str(62647).str());
    EXPECT_EQ(pane->GetKind(), CTradePane::kKindKeyboardBar);
    EXPECT_EQ(DealMgr()->GetTradeSetting()->GetTradeBarPaneType(), CTradePane::kKindKeyboardBar) << "kept as read";
    *setting = saved;
    CTradePaneManager::ApplyTradeBarPaneTypeAll(saved.GetTradeBarPaneType());
    EXPECT_EQ(pane->GetKind(), CTradePane::kKindTradeBar);
}

// The order pane's futures and options login (-15) runs the frame's command
// 11069, which no menu offers and whose update rule keeps it disabled.
TEST_F(FrameTradeContext, TheFutOptLoginCodeRunsItsCommand) {
    struct Probe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    } probe;
    probe.m_nID = 11069;
    probe.m_pOther = frame;
    frame->OnCmdMsg(11069, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
    EXPECT_EQ(probe.enabled, 0) << "never offered";
    templates.clear();
    EXPECT_EQ(Send(-15, 0), 1);
    ASSERT_EQ(templates.size(), 1u) << "the password login dialog";
    EXPECT_EQ(templates[0], kFutOptPassDlgTemplate);
}

// 1937: the trade library's account maintenance, the multi-account dialog of
// the active service, opens over the frame while the connection is up.
TEST_F(FrameTradeContext, AccountMaintenanceOpensTheMultiAccountDialog) {
    // The trade connection gives the library its maintenance when it starts;
    // this fixture makes the library's manager itself.
    CDealMgr::SetAccountMaintenance(GetTradeConnAccountMaintenance());
    // Here the trade connection has no login entry of the service, so the
    // multi-account dialog says so instead of opening (its own tests open it).
    boxes.clear();
    frame->SendMessage(WM_COMMAND, 1937, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Str(47820).str()) << "the multi-account dialog's notice";
    // The library opens what the trade connection gave it, for that frame.
    struct Spy : IAccountMaintenance {
        std::vector<CWnd*> owners;
        BOOL OpenAccountMaintenance(CWnd* owner) override {
            owners.push_back(owner);
            return TRUE;
        }
    } spy;
    CDealMgr::SetAccountMaintenance(&spy);
    frame->SendMessage(WM_COMMAND, 1937, 0);
    CDealMgr::SetAccountMaintenance(nullptr);
    EXPECT_FALSE(DealMgr()->SetMaintAcct(frame)) << "none given";
    CDealMgr::SetAccountMaintenance(GetTradeConnAccountMaintenance());
    ASSERT_EQ(spy.owners.size(), 1u);
    EXPECT_EQ(spy.owners[0], frame);
}

// The quota details of an order open beside the frame; the order is the frame's.
TEST_F(FrameTradeContext, QuotaDetailsOfAnOrder) {
    const int before = qvTradeViewOpenWindowCount();
    auto* order = new COrder;
    order->TSID = kService;
    order->OrderNo = "A0001";
    order->ID = "2330";
    order->StockID = "2330.TW";
    EXPECT_EQ(Send(-24, reinterpret_cast<LPARAM>(order)), 1);
    EXPECT_EQ(qvTradeViewOpenWindowCount(), before + 1);
    Picture(qvTradeViewLastWindow(), "tradecontext_quota");
    EXPECT_EQ(Send(-24, 0), 1) << "no order, no window";
    EXPECT_EQ(qvTradeViewOpenWindowCount(), before + 1);
    if (CWnd* w = qvTradeViewLastWindow()) w->DestroyWindow();
    win32ui::PumpPendingMessages();
}

// The quota details are described with the program's trade-service
// interface, the one every trade view is given.
TEST_F(FrameTradeContext, QuotaDetailsUseTheProgramsTradeService) {
    class CSpyText : public CTradeViewOrderText {
    public:
        CTradeServiceInterface* seen = nullptr;
        int quotas = 0;
        BOOL Describe(int nDetail, int, LPCTSTR, COrder*, CTradeServiceInterface* pTS,
                      CTradeViewLines& lines) override {
            if (nDetail != TRADEVIEW_QUOTA) return FALSE;
            ++quotas;
            seen = pTS;
            lines.emplace_back("2330", "1000");
            return TRUE;
        }
        void ReleaseOrder(COrder* pOrder) override { delete pOrder; }
    } spy;
    // The interface the frame manager registers at its start (none in this
    // fixture): one that knows nothing.
    class CNoTradeService : public CTradeServiceInterface {
    public:
        BOOL ResolveSymbolText(CWnd*, int, LPCSTR, BOOL, CString*) override { return FALSE; }
        CString GetDefaultRequestHeaders() override { return CString(); }
        CString GetRequestHeaders(LPCSTR, LPCSTR) override { return CString(); }
        BOOL IsConnected() override { return FALSE; }
        BOOL GetTradeDefaults(CString*, CString*, int*) override { return FALSE; }
    } service;
    struct Restore {
        CTradeViewOrderText* text = qvTradeViewGetOrderText();
        CTradeServiceInterface* service = QVGetTradeServiceUtil();
        ~Restore() {
            qvTradeViewSetOrderText(text);
            QVSetTradeServiceUtil(service);
        }
    } restore;
    qvTradeViewSetOrderText(&spy);
    if (!QVGetTradeServiceUtil()) QVSetTradeServiceUtil(&service);
    ASSERT_NE(QVGetTradeServiceUtil(), nullptr);
    const int before = qvTradeViewOpenWindowCount();
    auto* order = new COrder;
    order->TSID = kService;
    order->StockID = "2330.TW";
    EXPECT_EQ(Send(-24, reinterpret_cast<LPARAM>(order)), 1);
    EXPECT_EQ(spy.quotas, 1);
    EXPECT_EQ(spy.seen, QVGetTradeServiceUtil());
    EXPECT_EQ(qvTradeViewOpenWindowCount(), before + 1);
    if (CWnd* w = qvTradeViewLastWindow()) w->DestroyWindow();
    win32ui::PumpPendingMessages();
}

// The group record picks the order or futures group of the trade page at the
// tab of its order view (value 0) or track view (value 1); value 2 tells the
// customer the service cannot do it.
TEST_F(FrameTradeContext, GroupRecordsShowTheTradePage) {
    struct Case {
        int kind, value;
        int group;   // -1: the page is not asked for
    } cases[] = {{0, 0, 0}, {5, 1, 0}, {1, 0, 1}, {6, 1, 1}, {9, 0, -1}};
    for (const Case& c : cases) {
        auto* record = new TradeContextGroupRecord{c.kind, c.value};
        const UINT before = TradePage() ? TradePage()->GetCurrentGroupId() : 0;
        EXPECT_EQ(Send(-10, reinterpret_cast<LPARAM>(record)), 1);
        CDatView* page = TradePage();
        if (c.group < 0) {
            EXPECT_EQ(page ? page->GetCurrentGroupId() : 0, before) << "kind " << c.kind << " has no group";
            continue;
        }
        ASSERT_NE(page, nullptr) << "kind " << c.kind;
        EXPECT_EQ(frame->GetActiveScreen(), kTradePageScreen);
        EXPECT_EQ(page->GetCurrentGroupId(), kCmdTradeGroupFirst + c.group) << "kind " << c.kind;
        const CTradeViewGroup* g = GetMenuConfig()->GetTradeViewGroups().FindGroup(kCmdTradeGroupFirst + c.group);
        ASSERT_NE(g, nullptr) << "the group read again from the service's layout";
        const LONG tab = c.value == 0 ? g->m_orderView.y : g->m_trackView.y;
        EXPECT_EQ(page->GetTab().GetCurSel(), tab >= 0 ? tab : 0) << "kind " << c.kind << " value " << c.value;
    }
    boxes.clear();
    EXPECT_EQ(Send(-10, reinterpret_cast<LPARAM>(new TradeContextGroupRecord{0, 2})), 1);
    ASSERT_EQ(boxes.size(), 1u) << "the frame manager's notice";
    EXPECT_EQ(boxes[0], Str(41302).str());
}

// The order pane's requests reach the frame through the pane's window: the
// track view of the bar's market opens on the trade page, the quota details
// open their window.
TEST_F(FrameTradeContext, TheOrderPanesRequestsReachTheFrame) {
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    if (!pane->GetTradeBar()) manager->ShowPaneDocked(-1, FALSE);
    CTradeBar* bar = pane->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->FrameRequestsEnabled()) << "the trade panes' bars pass their requests on";
    ASSERT_TRUE(bar->ChangeTrade(VT_DEAL_STOCK));
    ASSERT_TRUE(bar->SendFrameRequest(VT_CTX_TRADE_GROUP, 1));
    CDatView* page = TradePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame->GetActiveScreen(), kTradePageScreen);
    EXPECT_EQ(page->GetCurrentGroupId(), kCmdTradeGroupFirst);
    bar->SetDlgItemText(IDC_VTBAR_SYMBOL, "2330");
    const int before = qvTradeViewOpenWindowCount();
    ASSERT_TRUE(bar->SendFrameRequest(VT_CTX_QUOTA_DETAIL));
    EXPECT_EQ(qvTradeViewOpenWindowCount(), before + 1);
    Picture(qvTradeViewLastWindow(), "orderpane_quota");
    Picture(frame, "orderpane_trackview");
    if (CWnd* w = qvTradeViewLastWindow()) w->DestroyWindow();
    win32ui::PumpPendingMessages();
}

// A trade pane is not dragged out of its place; the report pane refreshes
// when activated.
TEST_F(FrameTradeContext, TradePanesAreNotDragged) {
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    XTP_DOCKINGPANE_ACTION action{xtpPaneActionDragging, pane, nullptr, xtpPaneDockBottom, FALSE};
    EXPECT_EQ(frame->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&action)), 1);
    EXPECT_TRUE(action.bCancel);
    XTP_DOCKINGPANE_ACTION docked{xtpPaneActionDocked, pane, nullptr, xtpPaneDockBottom, FALSE};
    EXPECT_EQ(frame->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&docked)), 0);
    EXPECT_FALSE(docked.bCancel);
    EXPECT_EQ(frame->SendMessage(XTPWM_DOCKINGPANE_NOTIFY, XTP_DPN_SHOWWINDOW, reinterpret_cast<LPARAM>(pane)), 1);
}

// The whole switch hidden takes its pane's width and the panes away, the
// report side becoming the bottom; shown again it brings back what it hid.
// A hidden group of buttons narrows the pane.
TEST_F(FrameTradeContext, TheSwitchHidesAndBringsBackThePanes) {
    CTradePaneSwitchWnd* sw = frame->GetTradePaneSwitch();
    ASSERT_NE(sw, nullptr);
    CMainStatusBar* bar = frame->GetStatusBar();
    CXTPStatusBarPane* pane = bar->FindPane(CMainStatusBar::kPaneTradeSwitch);
    ASSERT_NE(pane, nullptr);
    manager->ShowPaneDocked(2, FALSE);
    CTradePane* trade = manager->FindTradePane(-1);
    ASSERT_TRUE(trade && manager->IsPaneShown(trade));
    sw->Refresh();   // as the frame's idle update does
    const int width = sw->GetSwitchWidth();
    ASSERT_GT(width, 0);

    sw->ShowTradePaneSwitch(FALSE, 3, FALSE);
    EXPECT_FALSE(sw->IsTradePaneSwitchShown());
    EXPECT_EQ(pane->GetWidth(), 0);
    EXPECT_FALSE(manager->IsPaneShown(trade)) << "the order pane is put away";
    EXPECT_EQ(manager->GetReportBarDirection(), 3);
    EXPECT_EQ(bar->GetTradeSwitchMemory().tradePaneDirection, 2);
    EXPECT_EQ(bar->GetTradeSwitchMemory().tradePaneWasHidden, 0);

    sw->ShowTradePaneSwitch(TRUE, 3, FALSE);
    EXPECT_TRUE(sw->IsTradePaneSwitchShown());
    EXPECT_EQ(pane->GetWidth(), width);
    EXPECT_TRUE(manager->IsPaneShown(trade)) << "shown again where it was";
    EXPECT_EQ(manager->GetOrderBarDirection(), 2);

    sw->ShowTradePaneSwitch(FALSE, 1, FALSE);
    EXPECT_TRUE(sw->IsReportButtonHidden());
    EXPECT_LT(pane->GetWidth(), width);
    sw->ShowTradePaneSwitch(TRUE, 1, FALSE);
    EXPECT_FALSE(sw->IsReportButtonHidden());
    EXPECT_EQ(pane->GetWidth(), width);
}

// A trade view set (module page 23) makes the status bar's trade-pane
// buttons give way while its screen is shown; they come back on another.
TEST_F(FrameTradeContext, TradeViewSetScreenHidesTheTradePaneButtons) {
    CTradePaneSwitchWnd* sw = frame->GetTradePaneSwitch();
    ASSERT_TRUE(sw && sw->m_hWnd);
    for (int screen : {0, 1})
        if (!frame->HasScreenFrame(screen)) ASSERT_TRUE(frame->CreateScreen(screen));
    ASSERT_FALSE(sw->AreTradeButtonsHidden());
    frame->SelectScreen(1, TRUE, TRUE);
    ASSERT_EQ(frame->GetActiveScreen(), 1);
    ASSERT_TRUE(frame->OpenUrlAsDocument("module://23", 2));
    EXPECT_TRUE(sw->AreTradeButtonsHidden());
    frame->SelectScreen(0, TRUE, TRUE);
    EXPECT_FALSE(sw->AreTradeButtonsHidden());
    frame->SelectScreen(1, TRUE, TRUE);
    EXPECT_TRUE(sw->AreTradeButtonsHidden());
    ASSERT_TRUE(frame->OpenUrlAsDocument("module://4", 0));
    EXPECT_FALSE(sw->AreTradeButtonsHidden());
    frame->SelectScreen(0, TRUE, TRUE);
    EXPECT_FALSE(sw->AreTradeButtonsHidden());
}

// While the report shows in its own window the switch's report button shows
// and hides that window and says which it will do.
TEST_F(FrameTradeContext, TheReportButtonFollowsTheReportWindow) {
    CTradePaneSwitchWnd* sw = frame->GetTradePaneSwitch();
    ASSERT_NE(sw, nullptr);
    frame->SendMessage(WM_COMMAND, 5091);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(frame->IsReportFloating());
    CTradeReportDlg* dlg = manager->GetReportDialog(FALSE);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsWindowVisible());
    auto label = [](UINT format) {
        CString text;
        text.Format(CStrUtil::LoadResourceString(format).GetString(), CStrUtil::LoadResourceString(57880).GetString());
        return text;
    };
    auto caption = [&] {
        CString text;
        sw->GetReportButton()->GetWindowText(text);
        return text;
    };
    sw->Refresh();
    EXPECT_EQ(caption(), label(37023)) << "shown: the button hides it";
    BOOL wasHidden = TRUE;
    ASSERT_TRUE(sw->ToggleDockPane(CTradePaneSwitchWnd::kQuery, TRUE, &wasHidden));
    EXPECT_FALSE(wasHidden);
    ASSERT_TRUE(sw->ToggleReportPane());
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_EQ(caption(), label(37022));
    ASSERT_TRUE(sw->ToggleReportPane());
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(caption(), label(37023));
    // The window takes the keyboard as a dialog: Esc hides it.
    MSG esc{dlg->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(qvFilterMessage(&esc));
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(dlg->IsWindowVisible());
    frame->SendMessage(WM_COMMAND, 5090);
    win32ui::PumpPendingMessages();
}

// An order entry in trade context on the trade screen: the trade page's
// order view of the order's market takes it into its entry.
TEST_F(FrameTradeContext, AnOrderEntryOnTheTradeScreenGoesToThePage) {
    EXPECT_EQ(Send(-10, reinterpret_cast<LPARAM>(new TradeContextGroupRecord{0, 0})), 1);
    CDatView* page = TradePage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(frame->GetActiveScreen(), kTradePageScreen);
    COrder order;
    order.TSID = kService;
    order.DealType = VT_DEAL_STOCK;
    order.ID = "2317";
    order.StockID = "2317.TW";
    order.BS = VT_BS_SELL;
    // What code -11 does there once the quote connection is up.
    ASSERT_TRUE(frame->TradeEntryOnPage(&order));
    auto* entry = dynamic_cast<CViewTrade*>(CWnd::FromHandle(page->GetActiveViewWnd()));
    ASSERT_NE(entry, nullptr) << "the order view of the stock group";
    CTradeBar* bar = entry->HasBar() ? &entry->GetBar() : page->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetOrder().ID, CString("2317"));
    EXPECT_EQ(bar->GetUiBS(), 'S');
}

// An order for the basket: the trade page goes to its basket's group and tab;
// the sender keeps its order.
TEST_F(FrameTradeContext, BasketOrdersGoToTheBasketTab) {
    EXPECT_EQ(Send(-2, 0), 1) << "no trade page yet: nothing";
    frame->SendMessage(WM_COMMAND, kCmdTradeGroupFirst);
    win32ui::PumpPendingMessages();
    CDatView* page = TradePage();
    ASSERT_NE(page, nullptr);
    std::pair<int, int> basket(-1, -1);
    page->GetViewTarget(basket, 2);
    ASSERT_GE(basket.first, static_cast<int>(kCmdTradeGroupFirst)) << "the stock group names a basket";
    COrder order;
    order.TSID = kService;
    order.ID = "2330";
    order.StockID = "2330.TW";
    order.BS = VT_BS_BUY;
    order.Vol = 1000;
    Send(-2, reinterpret_cast<LPARAM>(&order));
    EXPECT_EQ(page->GetCurrentGroupId(), static_cast<UINT>(basket.first));
    EXPECT_EQ(page->GetTab().GetCurSel(), basket.second);
    EXPECT_EQ(order.ID, CString("2330")) << "the sender's order is untouched";
}

// 加入下單匣 of an order entry's right-click menu: the order pane's entry
// hands the order typed there to the program's order basket, which shows
// and checks it; the trade page's order view hands it to the page's own
// basket, whose group and tab come up. Each entry keeps its order. (With no
// quote service here the symbol cannot be checked: the basket asks; filing
// the order in the tab is tested with the basket window.)
TEST_F(FrameTradeContext, TheOrderEntriesBasketItemReachesABasket) {
    auto fill = [](CTradeBar* bar) {
        ASSERT_TRUE(bar->ChangeTrade(VT_DEAL_STOCK));
        bar->SetDlgItemText(IDC_VTBAR_SYMBOL, "2330");
        bar->SetDlgItemText(IDC_VTBAR_QTY, "1");
        bar->SetDlgItemText(IDC_VTBAR_PRICE, "590");
    };
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    if (!pane->GetTradeBar()) manager->ShowPaneDocked(-1, FALSE);
    CTradeBar* paneBar = pane->GetTradeBar();
    ASSERT_NE(paneBar, nullptr);
    ASSERT_TRUE(paneBar->BasketRequestsEnabled());
    EXPECT_EQ(fm->GetBasketDialog(), nullptr) << "made on first use";
    fill(paneBar);
    boxes.clear();
    ASSERT_TRUE(paneBar->SendFrameRequest(VT_CTX_BASKET_ORDER));
    win32ui::PumpPendingMessages();
    ASSERT_EQ(boxes.size(), 1u) << "the basket's check of the order";
    EXPECT_NE(boxes[0].find(Str(37464).str()), std::string::npos) << boxes[0];
    CBucketHostDlg* basketDlg = fm->GetBasketDialog();
    ASSERT_NE(basketDlg, nullptr);
    EXPECT_TRUE(basketDlg->IsWindowVisible()) << "the basket shows what it is handed";
    CString typed;
    paneBar->GetDlgItemText(IDC_VTBAR_SYMBOL, typed);
    EXPECT_EQ(typed, CString("2330")) << "the entry keeps its order";

    frame->SendMessage(WM_COMMAND, kCmdTradeGroupFirst);
    win32ui::PumpPendingMessages();
    CDatView* page = TradePage();
    ASSERT_NE(page, nullptr);
    auto* entry = dynamic_cast<CViewTrade*>(CWnd::FromHandle(page->GetActiveViewWnd()));
    ASSERT_NE(entry, nullptr) << "the stock group opens at its order view";
    CTradeBar* pageBar = entry->HasBar() ? &entry->GetBar() : page->GetTradeBar();
    ASSERT_NE(pageBar, nullptr);
    ASSERT_TRUE(pageBar->BasketRequestsEnabled());
    fill(pageBar);
    ASSERT_TRUE(pageBar->SendFrameRequest(VT_CTX_BASKET_ORDER));
    win32ui::PumpPendingMessages();
    std::pair<int, int> basket(-1, -1);
    page->GetViewTarget(basket, 2);
    ASSERT_GE(basket.first, static_cast<int>(kCmdTradeGroupFirst));
    EXPECT_EQ(page->GetCurrentGroupId(), static_cast<UINT>(basket.first));
    EXPECT_EQ(page->GetTab().GetCurSel(), basket.second);
    EXPECT_NE(dynamic_cast<CViewTradeM*>(CWnd::FromHandle(page->GetActiveViewWnd())), nullptr)
        << "the page's multi-order grid";
    Picture(frame, "basket_from_tradepage");
}

// The report window's close: shown on its own it hides (and stays for the
// next showing); docked, the report pane closes.
TEST_F(FrameTradeContext, TheReportClosesWhereItIsShown) {
    frame->SendMessage(WM_COMMAND, 5091);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(frame->IsReportFloating());
    CTradeReportDlg* dlg = manager->GetReportDialog(FALSE);
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(dlg->IsWindowVisible());
    dlg->SendMessage(WM_CLOSE);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(manager->GetReportDialog(FALSE), dlg) << "the window stays";
    EXPECT_FALSE(dlg->IsWindowVisible());

    frame->SendMessage(WM_COMMAND, 5090);
    win32ui::PumpPendingMessages();
    ASSERT_FALSE(frame->IsReportFloating());
    CTradePane* report = manager->FindTradePane(kTradeReportPaneId);
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(manager->IsPaneShown(report));
    EXPECT_EQ(Send(-8, kTradeReportPaneId), 1);
    report = manager->FindTradePane(kTradeReportPaneId);
    EXPECT_TRUE(!report || !manager->IsPaneShown(report)) << "the manager closed the docked pane";
}

// What a report sends is told to the main frame it shows in, from its own
// window and from the docked pane alike: the frame opens the trade view of
// the order's market.
TEST_F(FrameTradeContext, BothReportsReachTheirMainFrameAfterSending) {
    frame->SendMessage(WM_COMMAND, 5091);
    win32ui::PumpPendingMessages();
    CTradeReportDlg* dlg = manager->GetReportDialog(FALSE);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(GetMainFrameOfWnd(dlg), frame) << "the report window's main frame";
    EXPECT_TRUE(OpenTradeViewOfWindow(dlg, "Q"));

    frame->SendMessage(WM_COMMAND, 5090);
    win32ui::PumpPendingMessages();
    CTradePane* report = manager->FindTradePane(kTradeReportPaneId);
    ASSERT_NE(report, nullptr);
    CTradeReportPane* pane = report->GetReportPane();
    ASSERT_TRUE(pane && pane->GetSafeHwnd());
    EXPECT_EQ(GetMainFrameOfWnd(pane), frame) << "the docked report's main frame";
    EXPECT_TRUE(OpenTradeViewOfWindow(pane, "Q"));
}

// The report in its own window comes back as the last session left it:
// shown (with its accounts read) when it was shown at the end, made but
// hidden when it had been closed.
TEST_F(FrameTradeContext, TheReportWindowComesBackAsTheSessionLeftIt) {
    frame->SendMessage(WM_COMMAND, 5091);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(frame->IsReportFloating());
    for (const BOOL shownAtEnd : {TRUE, FALSE}) {
        CTradeReportDlg* dlg = manager->GetReportDialog(FALSE);
        ASSERT_NE(dlg, nullptr);
        if (!shownAtEnd)
            manager->ShowReportDialog(FALSE);
        ASSERT_EQ(dlg->IsWindowVisible(), shownAtEnd);
        // The program closes with its frame; it starts again.
        fm->SetClosing(TRUE);
        frame->SendMessage(WM_CLOSE);
        win32ui::PumpPendingMessages();
        if (::IsWindow(fmHwnd))
            ::DestroyWindow(fmHwnd);
        win32ui::PumpPendingMessages();
        fm = new CFrameMgr;
        ASSERT_TRUE(fm->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        fmHwnd = fm->m_hWnd;
        app->m_pMainWnd = fm;
        ASSERT_TRUE(fm->CreateMainFrames(1, 0));
        frame = fm->GetMainFrame(0);
        ASSERT_NE(frame, nullptr);
        frame->MoveWindow(0, 0, 1100, 700);
        win32ui::PumpPendingMessages();
        ASSERT_NE(frame, nullptr);
        manager = frame->GetTradePaneManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(frame->IsReportFloating());
        dlg = manager->GetReportDialog(FALSE);
        ASSERT_NE(dlg, nullptr) << "made with the trade views";
        EXPECT_EQ(dlg->IsWindowVisible(), shownAtEnd) << "shown at the end: " << shownAtEnd;
        if (shownAtEnd)
            EXPECT_GT(dlg->GetCore()->GetAccountCount(), 0) << "the service's accounts are read";
    }
    frame->SendMessage(WM_COMMAND, 5090);
    win32ui::PumpPendingMessages();
}

// The symbol of a forwarded order reaches the symbol box; the object is freed
// by the frame whatever it carries.
TEST_F(FrameTradeContext, ThePageSymbolCodeFreesWhatItCarries) {
    auto* carried = new CTradeContextOrder;
    carried->StockID = "2330.TW";
    carried->properties[CTradeContextOrder::kSymbolInputKey] = 1;
    EXPECT_EQ(Send(-18, reinterpret_cast<LPARAM>(carried)), 1);
    auto* plain = new COrder;
    plain->ID = "2317";
    EXPECT_EQ(Send(-18, reinterpret_cast<LPARAM>(plain)), 1) << "a plain order tells the page its trade id";
    EXPECT_EQ(Send(-18, reinterpret_cast<LPARAM>(new COrder)), 1) << "an order without a symbol is only freed";
    EXPECT_EQ(Send(-18, 0), 1);
}

// Around a switch of the current login the pane's order entry deals no more,
// and deals again after it; another service's switch leaves it alone.
TEST_F(FrameTradeContext, AccountSwitchStopsAndRestartsDealing) {
    CTradePane* pane = manager->FindTradePane(-1);
    ASSERT_NE(pane, nullptr);
    CTradeBar* bar = pane->GetTradeBar();
    ASSERT_NE(bar, nullptr);
    CWnd* send = bar->GetDlgItem(IDOK);
    ASSERT_NE(send, nullptr);
    ASSERT_EQ(DealMgr()->TradeConnState(kService), VT_CONN_READY);
    pane->EnableDeal(TRUE, 0);
    const CString login = g_env->options.login;
    const CString other = "other";
    const CString service = kService;
    frame->SendMessage(CMainFrame::kMsgAccountsReloading, reinterpret_cast<WPARAM>(&login),
                       reinterpret_cast<LPARAM>(&other));
    EXPECT_TRUE(send->IsWindowEnabled()) << "another service";
    EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgAccountsReloading, reinterpret_cast<WPARAM>(&login),
                                 reinterpret_cast<LPARAM>(&service)),
              1);
    EXPECT_FALSE(send->IsWindowEnabled());
    EXPECT_EQ(frame->SendMessage(CMainFrame::kMsgAccountsReloaded, reinterpret_cast<WPARAM>(&login),
                                 reinterpret_cast<LPARAM>(&service)),
              1);
    EXPECT_TRUE(send->IsWindowEnabled());
}

// The account pop-up of the menu bar lists the service's login IDs below its
// own items when the service lets the main ID have linked IDs; the current
// login is checked, and choosing a login that is not logged in asks for its
// password first.
TEST_F(FrameTradeContext, TheAccountPopupListsTheLoginIds) {
    CTradeSvcLoginRegistry& registry = GetTradeSvcLoginRegistry();
    if (!registry.FindByServiceID(kService)) registry.AddEntry(kService);
    CTradeSvcLoginEntry* entry = registry.FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);
    const int multi = entry->GetMultiUID();
    const CString main = g_env->options.login;
    entry->AddUID(main, "");
    entry->AddUID("E223456789", "E22***789");
    entry->SetCurrentUID(main);
    if (CTradeSvcUIDEntry* e = entry->FindUID(main)) {
        e->m_bLoggedIn = 1;
        if (e->m_accounts.empty()) e->m_accounts.push_back(std::make_shared<VTP_ACCOUNT_INFO>());
    }

    // The account pop-up: the trade menu's sub-pop-up holding 6699.
    CXTPCommandBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_NE(menuBar, nullptr);
    CXTPControl* linked = menuBar->FindControl(xtpControlError, 6699, FALSE, TRUE);
    ASSERT_NE(linked, nullptr);
    auto* account = dynamic_cast<CXTPPopupBar*>(linked->GetParent());
    ASSERT_NE(account, nullptr);
    // The pop-up opens beside the frame (the frame fills it as it opens).
    auto open = [&](const char* picture) {
        std::vector<std::pair<std::string, UINT>> shown;
        EXPECT_TRUE(account->Popup(200, 100, nullptr));
        for (int i = 0; i < account->GetControlCount(); ++i) {
            CXTPControl* c = account->GetControl(i);
            if (c->IsVisible()) shown.push_back({c->GetCaption().str(), static_cast<UINT>(c->GetID())});
        }
        if (picture) Picture(account, picture);
        account->SetPopuped(-1);
        win32ui::PumpPendingMessages();
        return shown;
    };

    entry->SetMultiUID(0);
    auto shown = open(nullptr);
    ASSERT_EQ(shown.size(), 2u) << "without linked IDs only the pop-up's own items";
    EXPECT_EQ(shown[1].second, 6699u);

    entry->SetMultiUID(1);
    shown = open("account_popup_loginids");
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].second, 11075u);
    EXPECT_EQ(shown[1].second, 6699u);
    EXPECT_EQ(shown[2].first, (main + " (" + Str(37376) + ")").str()) << "logged in: its accounts are known";
    EXPECT_EQ(shown[3].first, ("E22***789 (" + Str(37374) + ")").str()) << "the display ID";
    const UINT mainItem = shown[2].second, otherItem = shown[3].second;
    EXPECT_GE(mainItem, CMainFrame::kLoginIdFirst);
    EXPECT_LE(otherItem, CMainFrame::kLoginIdLast);

    // The check mark follows the service's current login.
    struct Probe : CCmdUI {
        int checked = -1;
        void Enable(BOOL) override {}
        void SetCheck(int n) override { checked = n; }
    };
    for (auto [id, expected] : {std::pair{mainItem, 1}, std::pair{otherItem, 0}}) {
        Probe probe;
        probe.m_nID = id;
        probe.DoUpdate(frame, FALSE);
        EXPECT_EQ(probe.checked, expected) << id;
    }

    // 6699 follows the frame's trading service: its login entry may have
    // associated UIDs and the terminal is logged in.
    struct EnableProbe : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    };
    const CString frameService = GetMainFrameTradeTSID(frame);
    ASSERT_TRUE(frameService.IsEmpty() || frameService == kService);
    for (const int multiUid : {0, 1}) {
        entry->SetMultiUID(multiUid);
        EnableProbe probe;
        probe.m_nID = 6699;
        probe.DoUpdate(frame, FALSE);
        EXPECT_EQ(probe.enabled, multiUid && IsPrimaryConnected() ? 1 : 0) << multiUid;
    }
    entry->SetMultiUID(1);

    // A login that is not logged in asks for its password; cancelled, the
    // current login stays.
    opened.clear();
    frame->SendMessage(WM_COMMAND, otherItem, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(opened.size(), 1u) << "the linked login's password dialog";
    EXPECT_EQ(entry->GetCurrentUID(), main);
    entry->ClearUID("E223456789", TRUE);
    entry->SetMultiUID(multi);
}

} // namespace
