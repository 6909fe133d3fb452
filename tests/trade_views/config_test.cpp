// The per-service trade configuration, loaded from the broker's trade layout
// through the real libtshld.so and the deal manager (the test environment of
// page_test.cpp brings them up): the cache, the look-ups the report grids and
// trade views make, and the frame manager's cache reaching the trade page.
#include "trade/connection/tradesvcconfig.h"

#include "app/framemgr/framemgr.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"
#include "resources/ui.h"
#include "trade/connection/htmlmessagedlg.h"
#include "win32/app.h"
#include "web/htmlmessagewnd.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

const char* kTSID = "tshld";

// The broker's configuration, loaded afresh for each test.
class Config : public ::testing::Test {
protected:
    void SetUp() override {
        config = cache.Lookup(kTSID);
        ASSERT_NE(config, nullptr) << "the broker's lists load";
    }
    CTradeSvcConfigCache cache;
    CTradeSvcConfig* config = nullptr;
};

TEST(TradeSvcConfigCache, LoadsEachServiceOnceAndKeepsNoFailedLoad) {
    ASSERT_NE(DealMgr(), nullptr);
    CTradeSvcConfigCache cache;
    EXPECT_EQ(cache.Lookup(""), nullptr);
    EXPECT_EQ(cache.Lookup(nullptr), nullptr);
    EXPECT_EQ(cache.GetCount(), 0) << "an empty id creates nothing";
    CTradeSvcConfig* first = cache.Lookup(kTSID);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.Lookup(kTSID), first) << "the same object, loaded once";
    EXPECT_EQ(first->GetTSID(), CString(kTSID));
    EXPECT_EQ(cache.Lookup("nosuchservice"), nullptr) << "a service the deal manager lacks cannot load";
    EXPECT_EQ(cache.GetCount(), 1) << "the failed load is not kept";
    EXPECT_EQ(cache.Lookup("nosuchservice"), nullptr);
    EXPECT_EQ(cache.GetCount(), 1);
}

struct ViewCase {
    WORD key;
    int index;
    int value;
    const char* text;
};
class ViewSettings : public Config, public ::testing::WithParamInterface<ViewCase> {};
TEST_P(ViewSettings, ValueAndText) {
    const ViewCase c = GetParam();
    EXPECT_EQ(config->GetViewSettingValue(c.key, c.index), c.value);
    EXPECT_EQ(config->GetViewSettingText(c.key, c.index), CString(c.text));
}
INSTANTIATE_TEST_SUITE_P(Broker, ViewSettings,
                         ::testing::Values(ViewCase{1830, 1, 6, "6"},      // accounting: six months back
                                           ViewCase{1821, 1, 3, "3"},      // stock order entry
                                           ViewCase{1830, 0, 0, "0"},
                                           ViewCase{1830, 2, -1, ""},      // a text value has no number
                                           ViewCase{5205, 4, -1, "HKD,USD"},
                                           ViewCase{1830, 6, -1, ""},      // no seventh value
                                           ViewCase{9999, 1, -1, ""}));    // a key the broker does not set

struct MarketCase {
    const char* id;
    const char* exchange;
    int tt;
    BOOL setTT;
    BOOL found;
    const char* name;
    int marketNo;
    int ttAfter;
};
class Markets : public Config, public ::testing::WithParamInterface<MarketCase> {};
TEST_P(Markets, ResolveMarketInfo) {
    const MarketCase c = GetParam();
    COrder order;
    order.ID = c.id;
    order.Exchange = c.exchange;
    order.TT = c.tt;
    EXPECT_EQ(config->ResolveMarketInfo(&order, c.setTT), c.found);
    EXPECT_EQ(order.MarketName, CString(c.name));
    EXPECT_EQ(order.MarketNo, c.marketNo);
    EXPECT_EQ(order.TT, c.ttAfter);
}
INSTANTIATE_TEST_SUITE_P(
    Broker, Markets,
    ::testing::Values(MarketCase{"0700.HK", "", 5, TRUE, TRUE, "香港", 1, 0},      // the suffix; TT taken
                      MarketCase{"AAPL.US", "", 5, FALSE, TRUE, "美國", 2, 5},     // TT kept
                      MarketCase{"AAPL.XX", "US", 5, FALSE, TRUE, "美國", 2, 5},   // the exchange wins
                      MarketCase{"D05.SG", "", 0, TRUE, FALSE, "SG", -1, 0},       // an unlisted market
                      MarketCase{"AAPL", "", 101, TRUE, FALSE, "", -1, 101},       // no market trades TT 101
                      MarketCase{"2330", "", 0, TRUE, FALSE, "", -1, 0}));

// An overseas order whose trade id is the bare code (as the order-entry bar
// and the quote cells give it) takes its market from its exchange, else from
// its quote id; a domestic order's quote id names no market of the list.
TEST_F(Config, ResolveMarketInfoOfBareTradeIds) {
    COrder us;
    us.DealType = VT_DEAL_OVERSEAS;
    us.ID = "AAPL";
    us.Exchange = "US";
    us.TT = VT_TT_NONE;
    EXPECT_TRUE(config->ResolveMarketInfo(&us, TRUE));
    EXPECT_EQ(us.MarketNo, 2);
    EXPECT_EQ(us.TT, 1);
    COrder hk;
    hk.DealType = VT_DEAL_OVERSEAS;
    hk.ID = "0005";
    hk.StockID = "0005.HK";
    hk.TT = VT_TT_NONE;
    EXPECT_TRUE(config->ResolveMarketInfo(&hk, TRUE));
    EXPECT_EQ(hk.MarketName, CString("香港"));
    EXPECT_EQ(hk.TT, 0);
    COrder stock;
    stock.ID = "2330";
    stock.StockID = "2330.TW";
    stock.TT = VT_TT_NONE;
    EXPECT_FALSE(config->ResolveMarketInfo(&stock, TRUE));
    EXPECT_EQ(stock.MarketName, CString());
    EXPECT_EQ(stock.MarketNo, -1);
    EXPECT_EQ(stock.TT, VT_TT_NONE) << "left open for the order-entry bar";
}

TEST_F(Config, MarketsByCodeAndTradeType) {
    CMarketInfo m;
    ASSERT_TRUE(config->FindMarketByCode("US", &m));
    EXPECT_EQ(m.Name, CString("美國"));
    EXPECT_EQ(m.MarketNo, 2);
    EXPECT_EQ(m.TradeType, 1);
    EXPECT_FALSE(config->FindMarketByCode("us", &m)) << "codes compare byte-wise";
    ASSERT_TRUE(config->FindMarketByTradeType(0, &m));
    EXPECT_EQ(m.Name, CString("香港"));
    EXPECT_FALSE(config->FindMarketByTradeType(100, &m));
    EXPECT_EQ(config->GetMarketName("HK"), CString("香港"));
    EXPECT_EQ(config->GetMarketName("JP"), CString("JP"));
}

TEST_F(Config, CurrenciesAndExchanges) {
    EXPECT_EQ(config->GetCurrencyName("USD"), CString("美元"));
    EXPECT_EQ(config->GetCurrencyName("JPY"), CString("JPY")) << "an unlisted code is its own name";
    COrder order;
    order.Currency = "HKD";
    EXPECT_FALSE(config->ResolveCurrencyName(nullptr));
    ASSERT_TRUE(config->ResolveCurrencyName(&order));
    EXPECT_EQ(order.CurrencyName, CString("港幣"));

    order.ID = "0700.HK";
    EXPECT_TRUE(config->ResolveExchangeName(&order));
    EXPECT_EQ(order.MarketName, CString("香港交易所"));
    order.ID = "X.ZZ";
    EXPECT_FALSE(config->ResolveExchangeName(&order));
    EXPECT_EQ(order.MarketName, CString("ZZ"));
    order.ID = "2330";
    order.MarketName = "kept";
    EXPECT_FALSE(config->ResolveExchangeName(&order));
    EXPECT_EQ(order.MarketName, CString("kept"));
}

TEST_F(Config, ReportStatuses) {
    COrder order;
    order.ReportCode = 50;
    ASSERT_TRUE(config->LookupActReportInfo(1, &order));
    EXPECT_EQ(order.OrderFlags, 5);
    EXPECT_EQ(order.StatusText, CString("部分成交"));
    EXPECT_EQ(order.KeyTemplate, CString("[UID]:[TT]:[TYPE]:[TSID]"));

    order.ReportCode = 7;
    EXPECT_FALSE(config->LookupActReportInfo(2, &order));
    EXPECT_EQ(order.OrderFlags, 0);
    EXPECT_EQ(order.StatusText, CString("07"));
    EXPECT_TRUE(order.KeyTemplate.IsEmpty());

    order.StatusText = "unchanged";
    EXPECT_FALSE(config->LookupActReportInfo(9, &order)) << "no such list";
    EXPECT_EQ(order.StatusText, CString("unchanged"));
    EXPECT_FALSE(config->LookupActReportInfo(1, nullptr));

    EXPECT_EQ(config->GetActReportFlags(2, 80), 4u);
    EXPECT_EQ(config->GetActReportFlags(2, 7), 0u);
    EXPECT_EQ(config->GetActReportFlags(9, 80), 0u);
    // The code flags of an account kind's list are the statuses' flags.
    EXPECT_EQ(config->GetCodeFlags(1, 50), 5u);
    EXPECT_EQ(config->GetCodeFlags(2, 80), 4u);
    EXPECT_EQ(config->GetCodeFlags(2, 7), 0u) << "no entry";
    EXPECT_EQ(config->GetCodeFlags(9, 50), 0u) << "no list";
    EXPECT_EQ(config->GetActReportDisplay(3, 30), 1);
    EXPECT_EQ(config->GetActReportDisplay(1, 7), 1) << "a missing status is shown";
}

TEST_F(Config, SourcesActionsAndBroker) {
    CString name = "unchanged";
    ASSERT_TRUE(config->GetSourceName(1, 'W', name));
    EXPECT_EQ(name, CString("網路下單"));
    name = "unchanged";
    EXPECT_FALSE(config->GetSourceName(1, 'Z', name));
    EXPECT_FALSE(config->GetSourceName(9, 'W', name));
    EXPECT_EQ(name, CString("unchanged"));

    CString url;
    EXPECT_FALSE(config->GetActionUrl(5, url)) << "the broker names no logout page";
    EXPECT_FALSE(config->GetActionUrl(7, url));
    EXPECT_FALSE(config->GetActionUrl(-1, url));
    int first = -1, second = -1;
    EXPECT_TRUE(config->GetPwdSetting(first, second));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(config->GetTradeDefaultValue(), 0);

    EXPECT_FALSE(config->GetBrokerInfo(nullptr));
    std::map<CString, CString> info;
    ASSERT_TRUE(config->GetBrokerInfo(&info));
    EXPECT_FALSE(info["BrokerName"].IsEmpty());
}

// The broker's certificate setting and its own report program, from the
// trade library: the broker sets the first and names no program.
TEST(TradeLibraryConfig, CertificateSettingAndReportProgram) {
    CDealMgr* mgr = DealMgr();
    ASSERT_NE(mgr, nullptr);
    int value = -1;
    ASSERT_TRUE(mgr->GetCASetting(kTSID, value));
    EXPECT_EQ(value, 14);
    value = -1;
    EXPECT_FALSE(mgr->GetCASetting("nosuchservice", value));
    EXPECT_FALSE(mgr->GetCASetting(nullptr, value));
    EXPECT_EQ(value, -1) << "unchanged without a setting";
    EXPECT_TRUE(mgr->GetTradeExe(kTSID).IsEmpty()) << "the broker's reports open in the program";
    EXPECT_TRUE(mgr->GetTradeExe("nosuchservice").IsEmpty());
}

// The broker's order of the order entries: a list of distinct market kinds
// 0-6; the simulated broker's layout names none.
TEST(TradeLibraryConfig, TradeBarSequence) {
    struct Case {
        const char* text;
        std::vector<int> kinds;
    } const cases[] = {
        {"0,1,2,6,3,5,4", {0, 1, 2, 6, 3, 5, 4}},
        {"4, 0 ,1", {4, 0, 1}},
        {"2", {2}},
        {"", {}},
        {"0,,1", {}},
        {"0,7", {}},
        {"-1,0", {}},
        {"1,1", {}},
        {"0,1x", {}},
    };
    for (const Case& c : cases) {
        std::vector<int> kinds{9};
        EXPECT_EQ(CDealMgr::ParseTradeBarSeq(c.text, kinds), c.kinds.empty() ? FALSE : TRUE) << c.text;
        EXPECT_EQ(kinds, c.kinds) << c.text;
    }
    std::vector<int> kinds{9};
    EXPECT_FALSE(CDealMgr::ParseTradeBarSeq(nullptr, kinds));
    CDealMgr* mgr = DealMgr();
    ASSERT_NE(mgr, nullptr);
    kinds = {9};
    EXPECT_FALSE(mgr->GetTradeBarSeq(kTSID, kinds));
    EXPECT_TRUE(kinds.empty());
    EXPECT_FALSE(mgr->GetTradeBarSeq("nosuchservice", kinds));
}

// The broker's HTML messages by number and key: the login notice and the
// start message are its texts; other numbers, keys and services have none.
TEST_F(Config, TheBrokersLoginNotice) {
    struct Case {
        const char* tsid;
        int number;
        const char* key;
        BOOL found;
        const char* phrase;   // in the text when found
        int width, height;
    };
    const Case cases[] = {
        {kTSID, 10002, "LoginDBMessage", TRUE, "豪利達證券提醒您", 0, 0},
        {kTSID, 10002, "", TRUE, "豪利達證券提醒您", 0, 0},
        {kTSID, 10002, "StartMessage", FALSE, "", 0, 0},
        {kTSID, 10001, "StartMessage", TRUE, "營業公告", 460, 300},
        {kTSID, 10001, "LoginDBMessage", FALSE, "", 0, 0},
        {"unknown", 10002, "LoginDBMessage", FALSE, "", 0, 0},
    };
    for (const Case& c : cases) {
        CString url = "x", text = "x";
        int width = -1, height = -1;
        EXPECT_EQ(DealMgr()->GetHtmlTextMessage(c.tsid, c.number, c.key, url, text, width, height), c.found)
            << c.tsid << " " << c.number << " " << c.key;
        EXPECT_TRUE(url.IsEmpty());
        if (c.found) {
            EXPECT_GE(text.Find(c.phrase), 0) << text.GetString();
        } else {
            EXPECT_TRUE(text.IsEmpty());
        }
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

// After a trade login the frame manager shows the service's start message in
// its dialog 234 without blocking, sized as the broker asks; closing hides it
// and the next message makes it again. A service without one shows nothing;
// before the dialog exists nothing is shown either.
TEST(StartMessage, TheBrokersMessageInItsOwnDialog) {
    CWinApp app("StartMessageTest");
    sorvik::res::InstallResourceLoaders();
    auto* mgr = new CFrameMgr;
    ASSERT_TRUE(mgr->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
    app.m_pMainWnd = mgr;
    EXPECT_TRUE(mgr->ShowStartMessage(kTSID)) << "no dialog yet: nothing to show";
    mgr->CreateStartMessageDlg();
    CHtmlMessageDlg* dlg = mgr->GetStartMessageDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(mgr->ShowStartMessage("unknown"));
    EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);

    ASSERT_TRUE(mgr->ShowStartMessage(kTSID));
    ASSERT_NE(dlg->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    CRect rect;
    dlg->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 460);
    EXPECT_EQ(rect.Height(), 300);
    CString caption;
    dlg->GetWindowText(caption);
    EXPECT_EQ(caption, CString("券商公告"));
    ASSERT_NE(dlg->GetHtmlWnd(), nullptr);
    EXPECT_NE(dlg->GetHtmlWnd()->GetHtmlCtrl().GetHtmlBody().Find("營業公告"), -1);
    win32ui::PumpPendingMessages();
    if (const char* dir = std::getenv("START_MESSAGE_PNG_DIR")) {
        win32ui::RenderWindowToPng(dlg->GetSafeHwnd(), (std::string(dir) + "/startmessage.png").c_str());
        dlg->GetHtmlWnd()->GetHtmlCtrl().SaveViewToImage((std::string(dir) + "/startmessage-page.png").c_str());
    }
    // Top-most, the message inside a 7-pixel margin, the close button (2) at
    // the bottom right 9 below it.
    EXPECT_TRUE(::GetWindowLong(dlg->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    auto checkLayout = [&] {
        CRect client, html, close;
        dlg->GetClientRect(&client);
        dlg->GetHtmlWnd()->GetWindowRect(&html);
        dlg->ScreenToClient(&html);
        CWnd* button = dlg->GetDlgItem(IDCANCEL);
        ASSERT_NE(button, nullptr);
        button->GetWindowRect(&close);
        dlg->ScreenToClient(&close);
        EXPECT_EQ(html.TopLeft(), CPoint(7, 7));
        EXPECT_EQ(html.right, client.right - 7);
        EXPECT_EQ(html.bottom, client.bottom - 7 - close.Height() - 14);
        EXPECT_EQ(close.right, client.right - 7);
        EXPECT_EQ(close.top, html.bottom + 9);
    };
    checkLayout();
    dlg->SetWindowPos(nullptr, 0, 0, 600, 420, SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    checkLayout();
    win32ui::ClickDlgItem(dlg->GetSafeHwnd(), IDCANCEL);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(dlg->IsWindowVisible()) << "closing hides it";
    ASSERT_TRUE(mgr->ShowStartMessage(kTSID));
    EXPECT_TRUE(mgr->GetStartMessageDlg()->IsWindowVisible());
    mgr->DestroyStartMessageDlg();
    EXPECT_EQ(mgr->GetStartMessageDlg(), nullptr);
    app.m_pMainWnd = nullptr;
    mgr->DestroyWindow();
}

// The frame manager's cache answers GetTradeSvcConfig; without a frame
// manager there is none.
TEST(TradeSvcConfigCache, TheFrameManagerHoldsTheCache) {
    EXPECT_EQ(GetTradeSvcConfig(kTSID), nullptr);
    CWinApp app("TradeSvcConfigTest");
    CFrameMgr mgr;
    app.m_pMainWnd = &mgr;
    CTradeSvcConfig* config = GetTradeSvcConfig(kTSID);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(GetTradeSvcConfig(kTSID), config);
    EXPECT_EQ(GetTradeSvcConfig(""), nullptr);
    EXPECT_EQ(mgr.GetTradeSvcConfigCache()->GetCount(), 1);
    // The active service's code flags, the code read from its first digits.
    if (DealMgr() && DealMgr()->GetActServiceTSID() == kTSID) {
        EXPECT_EQ(GetServiceCodeFlags(1, "50", 2), 5u);
        EXPECT_EQ(GetServiceCodeFlags(1, "501", 2), 5u);
        EXPECT_EQ(GetServiceCodeFlags(1, "07", 2), 0u);
    }
    EXPECT_EQ(GetServiceCodeFlags(1, nullptr, 2), 0u);
    app.m_pMainWnd = nullptr;
}

} // namespace
