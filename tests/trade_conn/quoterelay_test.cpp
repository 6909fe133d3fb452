// The trade library's stock manager hears the program's quotes: after the
// managers start as the program starts them (the quote relay object first,
// the quote and trade managers' second pass, then the relay's window), a
// symbol in the trade library's pool is updated from the simulated exchange
// and a window registered with the trade library's stock manager receives
// the quote notifications, with nothing forwarded by hand.
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "common/stock/stockmgr.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvtrade/stockmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "simsession/server.h"
#include "test_home.h"
#include "trade/connection/mgrvt2.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kPassword = "Relay-pw-3318";
constexpr const char* kSymbol = "2330.TW";

std::vector<std::string> g_quoted;   // symbols of the quote records a trade window received
long g_loginResult = -1;

LRESULT CALLBACK TradeWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_VT_QUOTE_NOTIFY) {
        if ((wp == VDS_QUOTE || wp == VDS_QUOTE_TICK || wp == VDS_TICK) && lp)
            g_quoted.emplace_back(reinterpret_cast<const char*>(lp), strnlen(reinterpret_cast<const char*>(lp), 19));
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

LRESULT CALLBACK LoginProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY && wp == QVS_NOTIFY_LOGIN) {
        g_loginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

HWND NewWindow(const char* cls, WNDPROC proc) {
    WNDCLASS wc{};
    if (!::GetClassInfo(nullptr, cls, &wc)) {
        wc.lpfnWndProc = proc;
        wc.lpszClassName = cls;
        RegisterClass(&wc);
    }
    return CreateWindowEx(0, cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

class QuoteRelay : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(QVLogInit((home_.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
        simsession::Options o;
        o.dbPath = home_.str() + "/session.db";
        o.iterations = 1000;
        server_ = std::make_unique<simsession::Server>(o);
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        simsession::Store& store = server_->GetStore();
        ASSERT_TRUE(store.AddUser("erin", kPassword, "Erin Wu"));
        ASSERT_TRUE(store.AddServerGroup({"G1", "North", "html1", "db1", "rt1", "", 7000, true}));
        ASSERT_TRUE(store.SetLoginItem("erin", 28, "1", "2"));   // exchange 1 at level 2

        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        login_ = NewWindow("QuoteRelayLogin", LoginProc);
        g_loginResult = -1;
        ASSERT_TRUE(QVSLogin(login_, "erin", kPassword, server_->Address().c_str(), "qvssvr", "", ""));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
        ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();
        sim::SetQuoteExchange(20240605, 20240605);
        VDSetClock(&clock_);

        // The program's order: the relay object exists before the frame
        // manager starts; the managers' second pass runs on this thread and
        // the relay's window comes after it.
        g_pStockMgr = new CStockMgr;
        ASSERT_TRUE(frame_.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        int goOn = 1;
        ASSERT_TRUE(vd_.InitPre(&goOn));
        ASSERT_TRUE(vd_.InitPos(&frame_));
        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        GetQvcMgr();   // the program's registry, which owns the trade connection manager
        ASSERT_TRUE(GetMgrVT2()->InitPos(&frame_));
        ASSERT_NE(StockMgr(), nullptr);
        ASSERT_TRUE(g_pStockMgr->CreateNotifyWnd(&frame_));
        ASSERT_TRUE(CMgrVT2::JoinQuoteRelay());
        g_quoted.clear();
    }

    void TearDown() override {
        if (trade_) DestroyWindow(trade_);
        GetMgrVT2()->TermPre();
        GetMgrVT2()->DestroyWindow();
        vd_.TermPre();
        vd_.TermPos();
        delete g_pStockMgr;
        g_pStockMgr = nullptr;
        QVSLogout(nullptr);
        QVSPFini();
        QVSFiniData();
        QVSFini();
        server_.reset();
        VDSetClock(nullptr);
        frame_.DestroyWindow();
        DestroyWindow(login_);
        QVLogFini();
    }

    sorvik::test::TempHome home_;
    sim::ManualClock clock_{sim::ExchangeMs(20240605, 10 * 3600)};
    std::unique_ptr<simsession::Server> server_;
    CWnd frame_;
    MgrVD vd_;
    HWND login_ = nullptr;
    HWND trade_ = nullptr;
};

TEST_F(QuoteRelay, APooledSymbolIsUpdatedAndTradeWindowsHearTheQuotes) {
    CStockMgr2* stocks = StockMgr();
    trade_ = NewWindow("QuoteRelayTradeWnd", TradeWndProc);
    ASSERT_TRUE(stocks->AddNotifyWnd(trade_));
    ASSERT_TRUE(stocks->AddPoolStockKey(kSymbol));
    CStockKey* key = stocks->GetPoolStockKey(kSymbol);
    ASSERT_NE(key, nullptr);
    const int before = key->GetField(FID_PRICE);

    ASSERT_TRUE(vd_.Connect(1, 3));
    bool heard = false;
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        clock_.Advance(1000);
        VDPump();
        for (const std::string& s : g_quoted)
            heard = heard || s == kSymbol;
        return heard && !QVIsMissing(key->GetField(FID_PRICE)) && key->GetField(FID_PRICE) > 0;
    }, 10000)) << "quotes of " << kSymbol << " heard: " << heard;
    EXPECT_TRUE(QVIsMissing(before) || before <= 0 || key->GetField(FID_PRICE) > 0);
    VTPrice now;
    EXPECT_TRUE(stocks->GetPriceNow(kSymbol, &now));
    EXPECT_GT(now.ToDouble(), 0.0);
    EXPECT_TRUE(stocks->DelPoolStockKey(kSymbol));
}

// Registering again (the frame manager's step after the managers' pass) keeps
// one entry; the trade manager's end takes the window off the relay.
TEST_F(QuoteRelay, RegisteredOnceAndTakenOffAtTheEnd) {
    HWND wnd = StockMgr()->GetSafeHwnd();
    EXPECT_TRUE(CMgrVT2::JoinQuoteRelay());
    EXPECT_FALSE(g_pStockMgr->AddNotifyWnd(wnd)) << "listed already";
    GetMgrVT2()->TermPre();
    EXPECT_EQ(StockMgr(), nullptr);
    EXPECT_FALSE(g_pStockMgr->RemoveNotifyWnd(wnd)) << "no longer listed";
    EXPECT_FALSE(CMgrVT2::JoinQuoteRelay()) << "nothing to register";
}

} // namespace
