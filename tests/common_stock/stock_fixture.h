#pragma once
// A stock manager over the quote service on the simulated exchange: a test
// clock moves the market, and every notification the service delivers is
// relayed through the stock manager's notify window as the quote manager
// relays it (record read with VDGetNotify, then message 1124).
#include "common/stock/stockmgr.h"
#include "quote/vdapi.h"
#include "qvstock/qvstock.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace stocktest {

inline constexpr int kDate = 20240605;   // a Wednesday

class StockFixture : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        sim::SetQuoteExchange(kDate, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&StockFixture::Relay, nullptr);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        WriteSymbolLists();
        mgr = MakeManager();
        g_pStockMgr = mgr;
        ASSERT_TRUE(mgr->CreateNotifyWnd(&frame));
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
        ASSERT_NE(mgr->GetSymbolListMgr(), nullptr);
    }
    void TearDown() override {
        delete mgr;
        VDFini();
        VDSetNotifyCallback(nullptr, nullptr);
        VDSetClock(nullptr);
        frame.DestroyWindow();
    }
    virtual CStockMgr* MakeManager() { return new CStockMgr(); }
    // The user's lists; the default writes none (the library's first-start list).
    virtual void WriteSymbolLists() {}
    void WriteFile(const char* name, const std::string& text) {
        std::ofstream(home.path() / name, std::ios::binary) << text;
    }
    static void Relay(void*, UINT message, WPARAM kind, LPARAM handle) {
        if (message != WM_QUOTE_NOTIFY) return;
        void* record = nullptr;
        int code = -1;
        if (!VDGetNotify(handle, &record, &code, kind) || code == VDS_INVALID) return;
        RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(record));
    }
    // Moves the market and delivers what results.
    void Run(int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        VDPump();
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};   // 10:00 in Taipei
    CWnd frame;
    CStockMgr* mgr = nullptr;
};

} // namespace stocktest
