// The trade views' callback object: symbol texts through the stock
// manager's lookup, the settle type and stored account of the user, no
// headers without an active trading service, and its registration by the
// frame manager's life.
#include "app/framemgr/framemgr.h"
#include "app/framemgr/tradeviewservice.h"
#include "app/managers/qvcmgr.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "common/base/sysparam.h"
#include "qvtrade/dealmgr.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/ctrl.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A stock manager whose symbol table knows one symbol.
class OneSymbolStockMgr : public CStockMgr {
public:
    BOOL LookUpSymbolGetString(int field, const char* symbol, const char*, CString& out) override {
        if (field != SYMFLD_EXISTS || CString(symbol).CompareNoCase("2330") != 0) return FALSE;
        out = "2330.TW";
        return TRUE;
    }
};

TEST(TradeViewService, ResolvesSymbolTextsThroughTheStockManager) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    OneSymbolStockMgr stocks;
    CStockMgr* before = g_pStockMgr;
    g_pStockMgr = &stocks;
    CHostTradeServiceInterface service;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPED, CRect(0, 0, 100, 40), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 80, 20), &host, 1));
    const struct {
        CWnd* wnd;
        const char* text;
        const char* windowText;
        BOOL ok;
        const char* resolved;
    } cases[] = {
        {nullptr, "2330", "", TRUE, "2330.TW"},
        {nullptr, "9999", "", FALSE, ""},
        {nullptr, "", "", FALSE, ""},
        {&edit, "2330", "", TRUE, "2330.TW"},
        {&edit, "", " 2330 ", TRUE, "2330.TW"},   // the window's own text
    };
    for (const auto& c : cases) {
        if (c.wnd) c.wnd->SetWindowText(c.windowText);
        CString out;
        EXPECT_EQ(service.ResolveSymbolText(c.wnd, 0, c.text, FALSE, &out), c.ok) << c.text;
        EXPECT_EQ(std::string(out.GetString()), c.resolved) << c.text;
        if (c.wnd && c.ok) {
            CString shown;
            c.wnd->GetWindowText(shown);
            EXPECT_EQ(std::string(shown.GetString()), "2330.TW") << "the window takes the symbol";
        }
    }
    // A window without a handle answers FALSE at once.
    CWnd none;
    CString out;
    EXPECT_FALSE(service.ResolveSymbolText(&none, 0, "2330", FALSE, &out));
    edit.DestroyWindow();
    host.DestroyWindow();
    g_pStockMgr = before;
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
