// The quick report pane (mode 15) in a pane frame: the kind decides the
// hosted view and the title, the view fills the pane, a changed kind makes
// the view again while a changed sync type does not, and the trade messages
// reach the mini trade view only as its settings allow.
#include "trade/reports/quickreportpanewnd.h"

#include "pane_fixtures.h"
#include "qvtrade/order.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "trade/connection/webtradewnd.h"
#include "trade/mini/minitradedlg.h"
#include "trade/reports/holdingquery.h"
#include "trade/reports/oiquery.h"
#include "trade/reports/privilegequery.h"
#include "trade/reports/quickreportmodedata.h"
#include "trade/reports/quickreportpane.h"
#include "trade/reports/quickreportsheet.h"
#include "kit/xtpcommandbars.h"
#include "pages/dialogs/paneprefdlg.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using sorvik::test::PaneFrameFixture;

class QuickPane : public PaneFrameFixture {
protected:
    CQuickReportPaneWnd* Open(int kind) {
        auto* data = new CQuickReportModeData;
        data->SetLayout(kind);
        return MakePane<CQuickReportPaneWnd>(CQuickReportPaneWnd::kMode, data, 800, 300, "quick report pane");
    }
    static std::string Title(CQuickReportPaneWnd* pane) {
        CString t;
        pane->GetPaneTitle(&t, FALSE);
        return t.str();
    }
    static std::string Text(UINT id) { return CStrUtil::LoadResourceString(id).str(); }
};

struct ViewCase {
    int kind;
    CQuickReportPaneWnd::ViewType view;
    UINT title;
    const char* picture;
};

class QuickPaneKinds : public QuickPane, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(QuickPaneKinds, TheKindDecidesTheHostedViewAndTheTitle) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    const ViewCase c = GetParam();
    CQuickReportPaneWnd* pane = Open(c.kind);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetCurrentViewType(), c.view);
    EXPECT_EQ(Title(pane), Text(c.title));
    CWnd* view = pane->GetCurrentViewWnd();
    EXPECT_EQ(view != nullptr, c.view != CQuickReportPaneWnd::kViewNone);
    if (c.view == CQuickReportPaneWnd::kViewReport)
        EXPECT_NE(dynamic_cast<CQuickReportPane*>(view), nullptr);
    if (c.view == CQuickReportPaneWnd::kViewMiniTrade)
        EXPECT_NE(dynamic_cast<CMiniTradeDlgReport*>(view), nullptr);
    if (c.view == CQuickReportPaneWnd::kViewHoldings)
        EXPECT_NE(dynamic_cast<CModeViewStockHolding*>(view), nullptr);
    if (c.view == CQuickReportPaneWnd::kViewOpenInterest)
        EXPECT_NE(dynamic_cast<CModeViewFutOptTFXQueryOI*>(view), nullptr);
    if (c.view == CQuickReportPaneWnd::kViewPrivilege)
        EXPECT_NE(dynamic_cast<CModeViewFutOptPrivilege*>(view), nullptr);
    if (c.view == CQuickReportPaneWnd::kViewWeb) {
        auto* web = dynamic_cast<CWebTradePageDlg*>(view);
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->GetPageKind(), c.kind == 7 ? 4 : 3) << "orders' or fills' page";
        EXPECT_FALSE(web->IsFloating());
    }
    if (view) {
        CRect client, placed;
        pane->GetClientRect(&client);
        view->GetWindowRect(&placed);
        pane->ScreenToClient(&placed);
        EXPECT_EQ(placed, client) << "the view fills the pane";
    }
    if (c.picture)
        SavePicture(pane->GetSafeHwnd(), c.picture);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QuickPaneKinds,
    ::testing::Values(ViewCase {0, CQuickReportPaneWnd::kViewReport, 51055, nullptr},
                      ViewCase {16, CQuickReportPaneWnd::kViewReport, 51056, "quick-report-pane-fills.png"},
                      ViewCase {11, CQuickReportPaneWnd::kViewReport, 51055, nullptr},
                      ViewCase {8, CQuickReportPaneWnd::kViewMiniTrade, 51062, nullptr},
                      ViewCase {3, CQuickReportPaneWnd::kViewHoldings, 51069, "quick-report-pane-holdings.png"},
                      ViewCase {5, CQuickReportPaneWnd::kViewHoldings, 51069, nullptr},
                      ViewCase {6, CQuickReportPaneWnd::kViewWeb, 51055, nullptr},
                      ViewCase {7, CQuickReportPaneWnd::kViewWeb, 51056, nullptr},
                      ViewCase {4, CQuickReportPaneWnd::kViewOpenInterest, 51059, nullptr},
                      ViewCase {19, CQuickReportPaneWnd::kViewPrivilege, 51070, nullptr}));

// A pane saved with the holdings of the account's first market (kind 13)
// shows, once the kind is fitted to the account, the stock holdings, the
// futures open interest or the overseas holdings, titled after what it shows.
struct AccountHoldingsCase {
    int support;   // the account's market bits: 1 stock, 2 futures and options, 16 overseas
    int shownKind;
    CQuickReportPaneWnd::ViewType view;
    int holdingsMode;   // 0 stock, 1 overseas; -1 no holdings view
    UINT title;
};

class QuickPaneAccountHoldings : public QuickPane, public ::testing::WithParamInterface<AccountHoldingsCase> {};

TEST_P(QuickPaneAccountHoldings, TheKindShowsTheViewOfTheAccountsMarket) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    const AccountHoldingsCase c = GetParam();
    auto* data = new CQuickReportModeData;
    data->SetLayout(13);
    data->AdjustLayoutToAccount(c.support, false);
    ASSERT_EQ(data->GetLayout(), c.shownKind);
    auto* pane = MakePane<CQuickReportPaneWnd>(CQuickReportPaneWnd::kMode, data, 800, 300, "quick report pane");
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetCurrentViewType(), c.view);
    if (c.holdingsMode >= 0) {
        auto* holdings = dynamic_cast<CModeViewStockHolding*>(pane->GetCurrentViewWnd());
        ASSERT_NE(holdings, nullptr);
        EXPECT_EQ(holdings->GetMode(), c.holdingsMode);
    } else {
        EXPECT_NE(dynamic_cast<CModeViewFutOptTFXQueryOI*>(pane->GetCurrentViewWnd()), nullptr);
    }
    EXPECT_EQ(Title(pane), Text(c.title));
    EXPECT_EQ(pane->GetSettings()->GetStoredLayout(), 13) << "the chosen kind is what the page keeps";
}

INSTANTIATE_TEST_SUITE_P(
    Markets, QuickPaneAccountHoldings,
    ::testing::Values(AccountHoldingsCase {1 | 2 | 16, 3, CQuickReportPaneWnd::kViewHoldings, 0, 51069},
                      AccountHoldingsCase {2, 4, CQuickReportPaneWnd::kViewOpenInterest, -1, 51059},
                      AccountHoldingsCase {16, 5, CQuickReportPaneWnd::kViewHoldings, 1, 51069}));

// The web query page hands every message to the pane's key forwarding first:
// what the forwarding takes (Alt+F10, a right button release) is not
// translated by the page; what it leaves (a mouse move) is the page's own.
TEST_F(QuickPane, TheWebPagesMessagesGoToThePanesKeyForwardingFirst) {
    CQuickReportPaneWnd* pane = Open(6);
    ASSERT_NE(pane, nullptr);
    auto* web = dynamic_cast<CWebTradePageDlg*>(pane->GetCurrentViewWnd());
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(web->GetHtml() && web->GetHtml()->GetSafeHwnd());
    struct Case {
        UINT message;
        WPARAM wParam;
        BOOL taken;
    } cases[] = {{WM_SYSKEYDOWN, VK_F10, TRUE}, {WM_RBUTTONUP, 0, TRUE}, {WM_KEYUP, 'A', FALSE},
                 {WM_MOUSEMOVE, 0, FALSE}};
    for (const Case& c : cases) {
        MSG msg{};
        msg.hwnd = web->GetHtml()->GetSafeHwnd();
        msg.message = c.message;
        msg.wParam = c.wParam;
        CWnd* asWindow = web;
        EXPECT_EQ(asWindow->PreTranslateMessage(&msg), c.taken) << std::hex << c.message;
    }
}

// Enter and Escape on the embedded web page leave it in its pane.
TEST_F(QuickPane, TheEmbeddedWebPageStaysAfterEnterOrEscape) {
    CQuickReportPaneWnd* pane = Open(6);
    ASSERT_NE(pane, nullptr);
    auto* web = dynamic_cast<CWebTradePageDlg*>(pane->GetCurrentViewWnd());
    ASSERT_NE(web, nullptr);
    // The pane's frame is not shown here: the page's own visible style counts.
    ASSERT_TRUE(web->GetStyle() & WS_VISIBLE);
    for (UINT id : {UINT(IDOK), UINT(IDCANCEL)}) {
        web->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        win32ui::PumpPendingMessages();
        ASSERT_TRUE(::IsWindow(web->GetSafeHwnd())) << id;
        EXPECT_TRUE(web->GetStyle() & WS_VISIBLE) << id;
        EXPECT_EQ(pane->GetCurrentViewWnd(), web) << id;
    }
}

TEST_F(QuickPane, OnlyAChangedKindMakesTheViewAgain) {
    CQuickReportPaneWnd* pane = Open(0);
    ASSERT_NE(pane, nullptr);
    CWnd* before = pane->GetCurrentViewWnd();
    ASSERT_NE(before, nullptr);
    CQuickReportModeData sheet;
    sheet.CopyFrom(*pane->GetSettings());
    sheet.SetMiniSyncType(0);
    BOOL syncChanged = FALSE;
    EXPECT_FALSE(pane->UpdateSettings(sheet, &syncChanged)) << "a sync type alone is no change of kind";
    EXPECT_TRUE(syncChanged) << "but a change the page keeps";
    EXPECT_EQ(pane->GetSettings()->GetMiniSyncType(), 0);
    EXPECT_EQ(pane->GetCurrentViewWnd(), before);
    EXPECT_FALSE(pane->UpdateSettings(sheet, &syncChanged));
    EXPECT_FALSE(syncChanged) << "the same settings again change nothing";

    sheet.SetLayout(1);
    EXPECT_TRUE(pane->UpdateSettings(sheet));
    ASSERT_NE(pane->RebuildViews(), nullptr);
    auto* report = dynamic_cast<CQuickReportPane*>(pane->GetCurrentViewWnd());
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->GetCore()->GetFillsGrid().IsWindowVisible()) << "the new report shows fills";
    EXPECT_FALSE(report->GetCore()->GetOrdersGrid().IsWindowVisible());
    EXPECT_EQ(Title(pane), Text(51056));
}

// A pane its frame's tab (or its page's tab) hid and shows again asks its
// hosted view to query, since the view drops trade notices while hidden;
// being told again that it is shown asks nothing more.
TEST_F(QuickPane, ShownAgainByItsTabTheHostedViewQueries) {
    CQuickReportPaneWnd* pane = Open(0);
    ASSERT_NE(pane, nullptr);
    CWnd* view = pane->GetCurrentViewWnd();
    ASSERT_NE(view, nullptr);
    auto requeryPosted = [&] {
        bool posted = false;
        MSG msg{};
        while (::PeekMessage(&msg, view->GetSafeHwnd(), 0x563, 0x563, PM_REMOVE))
            posted = posted || (msg.wParam == 0 && msg.lParam == 0);
        return posted;
    };
    frame->ActivateTab(0, TRUE);
    requeryPosted();
    // Another tab takes the area: the pane is hidden and unsubscribed.
    pane->SetSubscribed(FALSE);
    pane->ShowWindow(SW_HIDE);
    EXPECT_FALSE(requeryPosted());
    frame->ActivateTab(0, TRUE);
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_TRUE(requeryPosted()) << "shown again, the view queries";
    frame->ActivateTab(0, TRUE);
    EXPECT_FALSE(requeryPosted()) << "still shown, nothing more";
}

// The settings command (6115, first on the right-button menu) runs the sheet
// on a copy: a kind chosen there and confirmed makes the hosted view again
// (and the title follows), a cancelled sheet changes nothing.
TEST_F(QuickPane, TheSettingsSheetChangesTheKindOnlyWhenConfirmed) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    sorvik::res::InstallResourceLoaders();
    CQuickReportPaneWnd* pane = Open(0);
    ASSERT_NE(pane, nullptr);
    CWnd* before = pane->GetCurrentViewWnd();
    ASSERT_NE(before, nullptr);
    for (const int button : {IDCANCEL, IDOK}) {
        bool ran = false;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            if (!dynamic_cast<CQuickReportPropertySheet*>(ev.dialog))
                return win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            ran = true;
            auto* sheet = dynamic_cast<CQuickReportPropertySheet*>(ev.dialog);
            win32ui::ClickDlgItem(sheet->GetPage().m_hWnd, 1186);   // the mini trade
            win32ui::ClickDlgItem(ev.hDlg, button);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_TRUE(ran);
        if (button == IDCANCEL) {
            EXPECT_EQ(pane->GetSettings()->GetLayout(), 0);
            EXPECT_EQ(pane->GetCurrentViewWnd(), before) << "cancelled: the view stays";
        }
    }
    EXPECT_EQ(pane->GetSettings()->GetLayout(), 8);
    EXPECT_NE(dynamic_cast<CMiniTradeDlgReport*>(pane->GetCurrentViewWnd()), nullptr) << "the new kind's view";
    EXPECT_EQ(Title(pane), Text(51062));
}

// An object that counts its deletions.
struct Counted : COrder {
    explicit Counted(int* deleted) : m_deleted(deleted) {}
    ~Counted() override { ++*m_deleted; }
    int* m_deleted;
};

TEST_F(QuickPane, TradeMessagesGoOnOnlyAsTheSettingsAllow) {
    CQuickReportPaneWnd* pane = Open(8);
    ASSERT_NE(pane, nullptr);
    CQuickReportModeData* settings = pane->GetSettings();
    // An object handed over with -18 and not passed on is freed once.
    int deleted = 0;
    settings->SetMiniSyncType(-1);
    EXPECT_EQ(pane->SendMessage(0x537, static_cast<WPARAM>(-18), reinterpret_cast<LPARAM>(new Counted(&deleted))), 1);
    EXPECT_EQ(deleted, 1);
    // The deal kind the mini trade shows is kept in the settings.
    EXPECT_EQ(pane->SendMessage(0x5E2, 3, 0), 1);
    EXPECT_EQ(settings->GetMiniTradeDealType(), 3);
    // The menu's sync commands set the sync type and show it.
    pane->SendMessage(WM_COMMAND, 25524, 0);
    EXPECT_EQ(settings->GetMiniSyncType(), 0);
    EXPECT_EQ(settings->GetSyncTradeBar(), 1);
    EXPECT_EQ(sorvik::test::AskState(pane, 25524).checked, 1);
    EXPECT_EQ(sorvik::test::AskState(pane, 25523).checked, 0);
    pane->SendMessage(WM_COMMAND, 25526, 0);
    EXPECT_EQ(settings->GetMiniSyncType(), -1) << "one-way syncs are kept as none";
    // Other kinds host no mini trade: -11 goes nowhere and the sync commands are off.
    settings->SetLayout(0);
    EXPECT_EQ(pane->SendMessage(0x537, static_cast<WPARAM>(-11), 0), 1);
    EXPECT_EQ(sorvik::test::AskState(pane, 25524).enabled, 0);
}

// What the hosted view received as 0x601 (the symbol shown), while recording.
struct ShownSymbol {
    int count = 0;
    std::string wText, lText;
};
ShownSymbol* g_shown = nullptr;
WNDPROC g_viewProc = nullptr;

LRESULT CALLBACK RecordShownSymbol(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 0x601 && g_shown) {
        ++g_shown->count;
        g_shown->wText = wParam ? reinterpret_cast<const char*>(wParam) : "";
        g_shown->lText = lParam > 0xFFFF ? reinterpret_cast<const char*>(lParam) : "<not a text>";
    }
    return ::CallWindowProc(g_viewProc, h, message, wParam, lParam);
}

// A symbol the page shows in every pane (0x60D: the symbol text, the page's
// flag 1) reaches the mini trade view as 0x601 with the symbol text, which
// it reads from lParam, only while the pane syncs with the trade bar both ways.
TEST_F(QuickPane, APageSymbolReachesTheMiniTradeViewOnlyWhileItSyncs) {
    CQuickReportPaneWnd* pane = Open(8);
    ASSERT_NE(pane, nullptr);
    CWnd* view = pane->GetCurrentViewWnd();
    ASSERT_NE(dynamic_cast<CMiniTradeDlgReport*>(view), nullptr);
    ShownSymbol shown;
    g_shown = &shown;
    g_viewProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(view->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordShownSymbol)));
    const CString symbol = "2330.TW";
    const struct {
        int syncType;
        int shownTimes;
    } cases[] = {{0, 1}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.syncType);
        shown = ShownSymbol{};
        pane->GetSettings()->SetMiniSyncType(c.syncType);
        EXPECT_EQ(pane->SendMessage(0x60D, reinterpret_cast<WPARAM>(symbol.GetString()), 1), 1);
        EXPECT_EQ(shown.count, c.shownTimes);
        if (c.shownTimes) {
            EXPECT_EQ(shown.lText, "2330.TW") << "the symbol, not the page's flag";
            EXPECT_EQ(shown.wText, "2330.TW");
        }
    }
    ::SetWindowLongPtr(view->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewProc));
    g_shown = nullptr;
}

// What the hosted view was sent as 0x604 (the colours may have changed).
struct SentColours {
    int count = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
SentColours* g_colours = nullptr;
WNDPROC g_coloursProc = nullptr;

LRESULT CALLBACK RecordColours(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 0x604 && g_colours)
        *g_colours = SentColours{g_colours->count + 1, wParam, lParam};
    return ::CallWindowProc(g_coloursProc, h, message, wParam, lParam);
}

// The page's refresh (0x605) reaches the hosted view as its own refresh,
// posted without arguments, and a colour change (0x604) is sent on with its
// arguments; both answer 0.
TEST_F(QuickPane, RefreshAndColourChangesReachTheHostedView) {
    CQuickReportPaneWnd* pane = Open(0);
    ASSERT_NE(pane, nullptr);
    CWnd* view = pane->GetCurrentViewWnd();
    ASSERT_NE(view, nullptr);
    MSG msg{};
    while (::PeekMessage(&msg, view->GetSafeHwnd(), 0x605, 0x605, PM_REMOVE)) {
    }
    EXPECT_EQ(pane->SendMessage(0x605, 7, 9), 0);
    ASSERT_TRUE(::PeekMessage(&msg, view->GetSafeHwnd(), 0x605, 0x605, PM_REMOVE)) << "the refresh is posted to the view";
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(msg.lParam, 0);

    SentColours sent;
    g_colours = &sent;
    g_coloursProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(view->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordColours)));
    EXPECT_EQ(pane->SendMessage(0x604, 3, 5), 0);
    ::SetWindowLongPtr(view->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_coloursProc));
    g_colours = nullptr;
    EXPECT_EQ(sent.count, 1);
    EXPECT_EQ(sent.wParam, 3u);
    EXPECT_EQ(sent.lParam, 5);
}

// The trade login notice makes the mini trade view again only for a login;
// a logout notice leaves the view as it is.
TEST_F(QuickPane, OnlyALoginNoticeMakesTheMiniTradeViewAgain) {
    CQuickReportPaneWnd* pane = Open(8);
    ASSERT_NE(pane, nullptr);
    CWnd* before = pane->GetCurrentViewWnd();
    ASSERT_NE(before, nullptr);
    struct {
        char tsid[32];
        std::int32_t loggedIn;
    } notice{};
    std::strcpy(notice.tsid, "SIM");
    pane->SendMessage(0x46E, 8, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(pane->GetCurrentViewWnd(), before) << "a logout";
    notice.loggedIn = 1;
    pane->SendMessage(0x46E, 8, reinterpret_cast<LPARAM>(&notice));
    CWnd* after = pane->GetCurrentViewWnd();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "a login makes the view again";
    EXPECT_NE(dynamic_cast<CMiniTradeDlgReport*>(after), nullptr);
}

// The right-button menu offers the settings, the zoom, the sync types and
// the trading safety settings (25521, to the main frame as 0x537 -19); the
// page's delivered version (6121) only where the page allows it.
TEST_F(QuickPane, TheRightButtonMenuOffersThePanesCommands) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    CQuickReportPaneWnd* pane = Open(8);
    ASSERT_NE(pane, nullptr);
    std::vector<int> offered;
    bool drawn = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int id : {6115, 25521, 6206, 25523, 25524, 6198})
            if (CXTPControl* c = popup->FindControl(xtpControlError, id, FALSE, TRUE); c && c->GetEnabled())
                offered.push_back(id);
        popup->UpdateWindow();
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            drawn = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(dir) + "/quick-report-pane-menu.png").c_str());
        } else {
            drawn = true;
        }
        return 25521;
    });
    CRect r;
    pane->GetWindowRect(&r);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(offered, (std::vector<int>{6115, 25521, 6206, 25523, 25524, 6198}));
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(::IsWindow(pane->GetSafeHwnd())) << "the chosen command ran";

    // Asked from the keyboard (no point): the menu opens at the pane's corner.
    CRect at;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        popup->GetWindowRect(&at);
        return 0u;
    });
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(-1, -1));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(at.TopLeft(), r.TopLeft());
}

// The pane preference command (6131, offered to system-page editors) shows
// the pane's SyncTradeBar in the trade-bar box, which stays closed to the
// mode; OK leaves the mini trade's sync as it was.
TEST_F(QuickPane, ThePanePreferencesShowItsTradeBarSync) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    sorvik::res::InstallResourceLoaders();
    CQuickReportPaneWnd* pane = Open(8);
    ASSERT_NE(pane, nullptr);
    constexpr int kTradeBarBox = CPanePrefDlg::kFirstBox + CPanePrefDlg::kSyncTradeBar;
    for (const int sync : {0, -1}) {
        pane->GetSettings()->SetMiniSyncType(sync);
        bool ran = false, checked = false, enabled = true;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            if (!dynamic_cast<CPanePrefDlg*>(ev.dialog))
                return win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            ran = true;
            checked = ::IsDlgButtonChecked(ev.hDlg, kTradeBarBox) == BST_CHECKED;
            enabled = ::IsWindowEnabled(::GetDlgItem(ev.hDlg, kTradeBarBox)) != FALSE;
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        });
        pane->SendMessage(WM_COMMAND, 6131, 0);
        win32ui::SetDialogResponder(nullptr);
        ASSERT_TRUE(ran);
        EXPECT_EQ(checked, sync == 0) << sync;
        EXPECT_FALSE(enabled);
        EXPECT_EQ(pane->GetSettings()->GetMiniSyncType(), sync);
        EXPECT_EQ(pane->GetSettings()->GetSyncTradeBar(), sync == 0 ? 1 : 0);
    }
}

} // namespace
