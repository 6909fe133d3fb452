// The trade views' callback object: symbol texts through the program's
// symbol search (with its dialog), the settle type and stored account of the user, no
// headers without an active trading service, and its registration by the
// frame manager's life.
#include "app/framemgr/framemgr.h"
#include "app/framemgr/tradeviewservice.h"
#include "app/managers/qvcmgr.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "common/base/sysparam.h"
#include "qvtrade/dealmgr.h"
#include "quote/vdapi.h"
#include "qvsymbolui/qvsymbolui.h"
#include "sim/exchange.h"
#include "sim/quotemarket.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kMarketDate = 20240605;
// The simulated market's name of 2330.TW.
constexpr const char* kName2330 = "冠霖半導體";

// The simulated market's quote service and a stock manager over it, and a
// responder for the symbol search dialog.
class TradeViewSymbols : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sim::SetQuoteExchange(kMarketDate, kMarketDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        before = g_pStockMgr;
        mgr = std::make_unique<CStockMgr>();
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
        g_pStockMgr = mgr.get();
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        g_pStockMgr = before;
        if (mgr) mgr->Fini();
        mgr.reset();
        VDFini();
        VDSetClock(nullptr);
    }
    // The search dialog: records its text, then takes its first result
    // (pick) or is cancelled.
    void AnswerSearch(bool pick) {
        win32ui::SetDialogResponder([this, pick](const win32ui::DialogEvent& e) {
            ++searches;
            char buf[256] = {};
            ::GetDlgItemText(e.hDlg, qvsymbolui::kSearchEdit, buf, static_cast<int>(sizeof buf));
            searchText = buf;
            win32ui::ClickDlgItem(e.hDlg, pick ? IDOK : IDCANCEL);
        });
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kMarketDate, 10 * 3600)};
    std::unique_ptr<CStockMgr> mgr;
    CStockMgr* before = nullptr;
    int searches = 0;
    std::string searchText;
};

TEST_F(TradeViewSymbols, TextsResolveThroughTheProgramsSymbolSearch) {
    CHostTradeServiceInterface service;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPED, CRect(0, 0, 100, 40), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 80, 20), &host, 1));
    const struct {
        CWnd* wnd;
        const char* text;
        const char* windowText;
        bool pick;               // how the search dialog is answered
        BOOL ok;
        const char* resolved;
        int searches;            // dialogs opened
    } cases[] = {
        {nullptr, "2330", "", false, TRUE, "2330.TW", 0},          // the symbol table knows it
        {nullptr, "", "", true, FALSE, "", 0},                     // nothing to look up
        {&edit, "2330.TW", "", false, TRUE, "2330.TW", 0},
        {&edit, "", " 2330 ", false, TRUE, "2330.TW", 0},          // the window's own text
        {&edit, kName2330, "", true, TRUE, "2330.TW", 1},           // the user chooses in the dialog
        {&edit, kName2330, "", false, FALSE, "", 1},                // ... or cancels it
    };
    for (const auto& c : cases) {
        searches = 0;
        AnswerSearch(c.pick);
        if (c.wnd) c.wnd->SetWindowText(c.windowText);
        CString out;
        EXPECT_EQ(service.ResolveSymbolText(c.wnd, 0, c.text, FALSE, &out), c.ok) << c.text;
        EXPECT_EQ(searches, c.searches) << c.text;
        EXPECT_EQ(std::string(out.GetString()), c.resolved) << c.text;
        if (c.searches) {
            EXPECT_EQ(searchText, c.text) << "the dialog starts from the text";
        }
        if (c.wnd && c.ok) {
            CString shown;
            c.wnd->GetWindowText(shown);
            EXPECT_EQ(shown, out) << "the window takes the symbol";
        }
    }
    // A window without a handle answers FALSE at once, with no dialog.
    searches = 0;
    CWnd none;
    CString out;
    EXPECT_FALSE(service.ResolveSymbolText(&none, 0, "2330", FALSE, &out));
    EXPECT_EQ(searches, 0);
    edit.DestroyWindow();
    host.DestroyWindow();
}

TEST(TradeViewService, TradeDefaultsAndHeadersWithoutATradingService) {
    win32ui::EnsureTestApplication();
    sorvik::test::TempHome home;
    // The system parameters' registry values need the application's key.
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    if (!app->m_pszRegistryKey) app->SetRegistryKey("Velmora\\TradeViewTest");
    CHostTradeServiceInterface service;
    ASSERT_TRUE(g_pSysParam->SetSettleType(2));
    CString first("x"), second("x");
    int settle = 0;
    if (CUserSettings* store = GetUserSettingStore()) {
        store->LoginID("A123456789");
        store->LoginPassword("pw-0001");
    }
    EXPECT_TRUE(service.GetTradeDefaults(&first, &second, &settle));
    EXPECT_EQ(settle, 2);
    if (GetUserSettingStore()) {
        EXPECT_EQ(std::string(first.GetString()), "A123456789") << "the customer's login ID";
        EXPECT_EQ(std::string(second.GetString()), "pw-0001") << "the customer's login password";
    }
    if (!DealMgr()) {
        EXPECT_TRUE(service.GetRequestHeaders("A1", "2330").IsEmpty()) << "no trading service, no headers";
        EXPECT_TRUE(service.GetDefaultRequestHeaders().IsEmpty());
    }
    EXPECT_EQ(service.IsConnected(), IsPrimaryConnected() ? TRUE : FALSE);
}

} // namespace
