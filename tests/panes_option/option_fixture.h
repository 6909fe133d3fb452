#pragma once
// The option T-quote pane on the simulated exchange with a test clock, as the
// pane tests start it: a frame manager host, the quote service on the test
// date relaying its notifications to the stock manager, a user data folder of
// the test's own, one colour scheme, and a pane frame holding a TXO pane.
#include "app/framemgr/framemgr.h"
#include "common/stockmgr.h"
#include "pages/paneframe.h"
#include "pages/panerecord.h"
#include "pages/paneservices.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

namespace optiontest {

inline constexpr int kDate = 20240605;

// Hands the quote service's notifications to the stock manager.
inline void Relay(void*, UINT message, WPARAM kind, LPARAM handle) {
    if (message != WM_QUOTE_NOTIFY) return;
    void* rec = nullptr;
    int code = -1;
    if (!VDGetNotify(handle, &rec, &code, kind) || code == VDS_INVALID) return;
    RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec));
}

class OptionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(scheme.ok());
        win32::Clock::SetTestTime(clock.NowMs() * 1000);
        host = new CFrameMgr;
        ASSERT_TRUE(host->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 1400, 900), nullptr, 0));
        hostHwnd = host->m_hWnd;
        VDSetSimulation(kDate, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&Relay, nullptr);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        mgr = new CStockMgr;
        g_pStockMgr = mgr;
        ASSERT_TRUE(mgr->CreateNotifyWnd(host));
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
    }

    void TearDown() override {
        if (loggedIn) QVSDefaultLogin("<Result><Data/></Result>");
        // The product table comes back from the quote service as listed.
        CStockKey::RemoveInfoData(17);
        DropPane();
        if (mgr) {
            g_pStockMgr = nullptr;
            mgr->Fini();
            delete mgr;
        }
        if (::IsWindow(hostHwnd)) ::DestroyWindow(hostHwnd);
        win32ui::PumpPendingMessages();
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
        win32::Clock::ClearTestTime();
    }

    // Windows a test made of its own beside the pane frame, closed once the
    // frame is gone and before its records are.
    virtual void DropOwnWindows() {}

    void DropPane() {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        else delete frame;
        frame = nullptr;
        DropOwnWindows();
        records.clear();
        delete record;
        record = nullptr;
        pane = nullptr;
    }

    // A pane frame of this size under the host holding one TXO pane of the
    // near month with these columns, font size 14; `settings` and then
    // `prepare` set the rest of the pane's settings.
    COptionPaneWnd* MakeTxoPane(int width, int height, std::initializer_list<UINT> titleIds,
                                const std::function<void(COptionModeData&)>& settings) {
        record = new CPaneRecord;
        record->SetModeNo(6);
        auto* data = new COptionModeData;
        data->SetInit(1);
        data->SetSymbolID("TXO");
        CUIntArray titles;
        for (UINT id : titleIds) titles.Add(id);
        data->SetTitleID(titles);
        data->SetFontSize(14);
        settings(*data);
        if (prepare) prepare(*data);
        data->Normalize();
        record->AddModeData(data, 6);
        records.push_back(record);
        frame = new CPaneFrame;
        if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, width, height), host,
                             1, &records)) {
            ADD_FAILURE() << "the pane frame was not created";
            return nullptr;
        }
        pane = dynamic_cast<COptionPaneWnd*>(frame->GetPaneWnd(0));
        if (!pane) {
            ADD_FAILURE() << "no option pane in the frame";
            return nullptr;
        }
        if (!pane->IsReady()) pane->InitialUpdate();
        pane->SetSubscribed(TRUE);
        frame->MoveWindow(0, 0, width, height, FALSE);
        pane->MoveWindow(0, 0, width, height, TRUE);
        pane->ShowWindow(SW_SHOW);
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(width, height));
        return pane;
    }

    void Run(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            clock.Advance(1000);
            win32::Clock::Advance(1000000);
            VDPump();
        }
    }

    // Paints everything that is owed, so that later invalidations stand alone.
    void Settle() {
        host->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        pane->UpdateWindow();
        pane->GetGrid(TRUE).UpdateWindow();
        pane->GetGrid(FALSE).UpdateWindow();
    }

    // The window's picture as `name`.png in the folder SORVIK_PICTURES names,
    // when it names one; with `settle`, after everything owed is painted.
    void SavePicture(HWND wnd, const char* name, bool settle = false) {
        const char* folder = std::getenv("SORVIK_PICTURES");
        if (!folder || !*folder) return;
        std::filesystem::create_directories(folder);
        if (settle) {
            Settle();
        } else {
            host->ShowWindow(SW_SHOW);
            win32ui::PumpPendingMessages();
        }
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd, (std::string(folder) + "/" + name + ".png").c_str()));
    }

    // The user's login rights: the exchanges of these ids.
    void GrantExchange(const char* id) {
        const std::string xml = std::string("<Result><Data><ExchAuth><Exch ID=\"") + id +
                                "\" Valid=\"Y\"/></ExchAuth></Data></Result>";
        ASSERT_TRUE(QVSDefaultLogin(xml.c_str()));
        loggedIn = true;
    }

    // One more option product of the futures exchange's TXO class in the
    // product table (one the simulated market lists no contracts of).
    static void AddProduct(const char* name, const char* id) {
        auto* table = const_cast<CArray<CStringArray>*>(CStockKey::GetInfoArray(17));
        ASSERT_NE(table, nullptr);
        CStringArray row;
        for (const char* t : {"TF", "TXO", "TXO", name, id, "0"}) row.Add(t);
        table->Add(row);
    }

    // Chooses item `index` of one of the pane's combos as the user does.
    void Choose(CComboBox& combo, int index) {
        combo.SetCurSel(index);
        pane->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELENDOK),
                          reinterpret_cast<LPARAM>(combo.m_hWnd));
    }

    static bool Shown(CWnd& wnd) { return wnd.GetSafeHwnd() && (wnd.GetStyle() & WS_VISIBLE) != 0; }

    bool AtmOnScreen() const {
        const int atm = pane->GetATMRow();
        return atm >= pane->GetTopRow() && atm < pane->GetTopRow() + pane->GetPageRows();
    }

    // A child window's rectangle in its parent's client coordinates (the
    // pane's, when no parent is named).
    static CRect ChildRect(CWnd& parent, CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        parent.ScreenToClient(&r);
        return r;
    }
    CRect ChildRect(CWnd& child) const { return ChildRect(*pane, child); }

    static CString KeyId(CStockKey* key) { return key ? key->GetID() : CString(); }

    std::function<void(COptionModeData&)> prepare;
    bool loggedIn = false;
    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    sorvik::test::TestColorScheme scheme;
    CFrameMgr* host = nullptr;
    HWND hostHwnd = nullptr;
    CStockMgr* mgr = nullptr;
    CPaneFrame* frame = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    COptionPaneWnd* pane = nullptr;
};

} // namespace optiontest
