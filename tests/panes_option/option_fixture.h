#pragma once
// The option T-quote pane on the simulated exchange with a test clock, as the
// pane tests start it: a pane frame holding a TXO pane under the frame
// manager host of sorvik::test::PaneHostFixture.
#include "pages/view/paneservices.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "pane_fixtures.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

namespace optiontest {

class OptionFixture : public sorvik::test::PaneHostFixture {
protected:
    OptionFixture() : PaneHostFixture({.width = 1400, .height = 900}) {}

    void TearDown() override {
        if (loggedIn) QVSDefaultLogin("<Result><Data/></Result>");
        // The product table comes back from the quote service as listed.
        CStockKey::RemoveInfoData(17);
        PaneHostFixture::TearDown();
        pane = nullptr;
    }

    void DropPane() {
        DropPaneFrame();
        pane = nullptr;
    }

    // A pane frame of this size under the host holding one TXO pane of the
    // near month with these columns, font size 14; `settings` and then
    // `prepare` set the rest of the pane's settings.
    COptionPaneWnd* MakeTxoPane(int width, int height, std::initializer_list<UINT> titleIds,
                                const std::function<void(COptionModeData&)>& settings) {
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
        CPaneWnd* made = MakePaneFrame(6, data, CRect(0, 0, width, height));
        if (!frame) return nullptr;
        pane = dynamic_cast<COptionPaneWnd*>(made);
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
    COptionPaneWnd* pane = nullptr;
};

} // namespace optiontest
