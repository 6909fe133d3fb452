// The signal pane's settings sheet over the simulated market: the pane hands
// it a copy and takes it back on OK with its alert lists brought in line with
// the conditions; each page's refusal; the threshold dialogs' bad input; the
// alert list colours. Pictures of every page when SORVIK_PICS names a folder.
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalpanemodes.h"
#include "panes/signal/signalpanewnd.h"
#include "panes/signal/signalsheet.h"

#include "kit/xtpcommandbars.h"
#include "pages/records/defaultpanerecord.h"
#include "pane_fixtures.h"
#include "qvcommon/qvcommon.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "win32/msgbox.h"
#include "win32/wnddc.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string Text(UINT id) { return CStrUtil::LoadResourceString(id).GetString(); }

class SignalSheet : public sorvik::test::PaneFrameFixture {
protected:
    void SetUp() override {
        // The login's rights: Taiwan (exchange 1) only.
        ASSERT_TRUE(QVSDefaultLogin("<Result><Data><ExchAuth><Exch ID=\"1\" Valid=\"Y\"/></ExchAuth></Data></Result>"));
        ASSERT_NO_FATAL_FAILURE(PaneFrameFixture::SetUp());
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &messages));
        winBoxes.Install(win32ui::SetMessageBoxResponder, sorvik::test::Answer(IDOK, &messages));
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        PaneFrameFixture::TearDown();
        QVSDefaultLogin("<Result><Data/></Result>");
    }
    // A signal pane on "AL000001.TW"; `edit` adjusts its record first.
    CSignalPaneWnd* MakePane(const std::function<void(CSignalModeData&)>& edit = {}) {
        auto* data = new CSignalModeData;
        data->SetInit(1);
        data->SetFontSize(14);
        CStringArray ids;
        ids.Add("AL000001.TW");
        data->SetAlertID(ids);
        data->SetAlertSelectID(ids);
        if (edit)
            edit(*data);
        data->Normalize();
        return PaneFrameFixture::MakePane<CSignalPaneWnd>(8, data, 760, 420, "signal pane", false);
    }
    // Runs the pane's settings command with `body` working the sheet.
    void RunSheet(CSignalPaneWnd* pane, const std::function<void(CSignalModeSheet&, HWND)>& body) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            if (auto* sheet = dynamic_cast<CSignalModeSheet*>(ev.dialog))
                body(*sheet, ev.hDlg);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
    }
    // The sheets offer their default buttons under the frame manager: the
    // host is the application's main window while `body` runs.
    void AsMainWindow(const std::function<void()>& body) {
        std::unique_ptr<CWinApp> own;
        CWinApp* app = AfxGetApp();
        if (!app) {
            own = std::make_unique<CWinApp>();
            app = own.get();
        }
        auto* mgr = dynamic_cast<CFrameMgr*>(CWnd::FromHandlePermanent(hostHwnd));
        ASSERT_NE(mgr, nullptr);
        mgr->SetSimpleMode(0);   // the full user interface
        CWnd* before = app->m_pMainWnd;
        app->m_pMainWnd = mgr;
        body();
        app->m_pMainWnd = before;
    }
    static void Picture(HWND hwnd, const char* name) {
        win32ui::PumpPendingMessages();
        SavePicture(hwnd, name);
    }
    static void SetSpin(CWnd* page, int id, const char* text) { page->GetDlgItem(id)->SetWindowText(text); }
    // The sheet pressed OK: TRUE when it ended.
    static bool PressOk(CSignalModeSheet& sheet, HWND hDlg) {
        win32ui::ClickDlgItem(hDlg, IDOK);
        return sheet.IsEnded() != FALSE;
    }

    std::vector<std::string> messages;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> winBoxes;
};

// The pane's record reaches the sheet as a copy; OK brings the edited copy
// back with the enabled conditions' alert lists added, Cancel drops it. The
// accelerators reach the fourth tab, the filter page.
TEST_F(SignalSheet, PaneTakesTheCopyBackOnOkWithItsAlertListsInLine) {
    CSignalPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    CSignalModeData* settings = pane->GetSignalModeData();
    bool copyOnly = false;
    int filterIndex = -1;
    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        CSignalDisplayPage& display = sheet.GetDisplayPage();
        ASSERT_TRUE(display.IsInitialized());
        EXPECT_EQ(display.IsDlgButtonChecked(1179), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(display.GetDlgItem(1278)->IsWindowEnabled());
        Picture(hDlg, "signal-sheet-display.png");
        win32ui::ClickDlgItem(display.m_hWnd, 1198);   // tab strip off: into the copy at once
        copyOnly = sheet.GetRecord().GetShowTab() == 0 && settings->GetShowTab() == 1;
        win32ui::ClickDlgItem(display.m_hWnd, 1178);   // the scrolling line
        EXPECT_TRUE(display.GetDlgItem(1278)->IsWindowEnabled());
        EXPECT_FALSE(display.GetDlgItem(1225)->IsWindowEnabled());
        EXPECT_FALSE(display.GetDlgItem(1199)->IsWindowEnabled());
        static_cast<CComboBox*>(display.GetDlgItem(1278))->SetCurSel(0);

        sheet.SendMessage(WM_COMMAND, 1117, 0);   // Alt+H: conditions
        CSignalConditionPage& conditions = sheet.GetConditionPage();
        ASSERT_TRUE(conditions.IsInitialized());
        // Taiwan is the login's only market: Hong Kong and China are hidden.
        EXPECT_TRUE(conditions.GetDlgItem(1198)->IsWindowVisible());
        EXPECT_FALSE(conditions.GetDlgItem(1200)->IsWindowVisible());
        EXPECT_FALSE(conditions.GetDlgItem(1125)->IsWindowVisible());
        EXPECT_FALSE(conditions.GetDlgItem(1121)->IsWindowEnabled());
        win32ui::ClickDlgItem(conditions.m_hWnd, 1198);
        EXPECT_TRUE(conditions.GetDlgItem(1121)->IsWindowEnabled());
        SetSpin(&conditions, 1121, "500");
        Picture(hDlg, "signal-sheet-conditions.png");

        sheet.SendMessage(WM_COMMAND, 1118, 0);   // Alt+N: the fourth tab
        filterIndex = sheet.GetActiveIndex();
        ASSERT_TRUE(sheet.GetFilterPage().IsInitialized());
        Picture(hDlg, "signal-sheet-filter.png");
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_TRUE(copyOnly);
    EXPECT_EQ(filterIndex, 3);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(settings->GetType(), 2);
    EXPECT_EQ(settings->GetSpeed(), 1);
    EXPECT_EQ(settings->GetShowTab(), 0);
    const CAlertConditionList& stored = settings->GetConditions();
    ASSERT_EQ(stored.size(), 6u);
    CAlertCondition expected(1, 0, 1);
    expected.m_params = {500};
    EXPECT_EQ(stored[0], expected);
    const CStringArray& alerts = settings->GetAlertID();
    ASSERT_EQ(alerts.GetSize(), 2);
    EXPECT_EQ(alerts[0], CString("AL000001.TW"));
    EXPECT_EQ(alerts[1], CString("AL000134.TW"));
    EXPECT_TRUE(pane->GetMarquee().GetStyle() & WS_VISIBLE) << "the scrolling line is shown";
    EXPECT_FALSE(pane->GetTable().GetStyle() & WS_VISIBLE);

    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        win32ui::ClickDlgItem(sheet.GetDisplayPage().m_hWnd, 1179);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(settings->GetType(), 2);
}

// The pane frame's window-settings sheet (7108) runs without the default
// buttons while the record shows its table, and gives back the edited copy
// on OK only; without ShowDB it opens nothing.
TEST_F(SignalSheet, FrameSheetHasNoDefaultButtons) {
    CSignalPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    for (int showDB : {1, 0}) {
        for (UINT end : {IDOK, IDCANCEL}) {
            SCOPED_TRACE(std::to_string(showDB) + (end == IDOK ? " ok" : " cancel"));
            CSignalModeData source;
            source.Assign(*pane->GetSignalModeData());
            source = *pane->GetSignalModeData();
            source.SetShowDB(showDB);
            int sheets = 0;
            bool defaultButtons = true;
            win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
                auto* sheet = dynamic_cast<CSignalModeSheet*>(ev.dialog);
                if (!sheet)
                    return;
                ++sheets;
                defaultButtons = ::GetDlgItem(ev.hDlg, 5051) != nullptr || ::GetDlgItem(ev.hDlg, 5052) != nullptr;
                win32ui::ClickDlgItem(sheet->GetDisplayPage().m_hWnd, 1178);   // the scrolling line
                win32ui::ClickDlgItem(ev.hDlg, end);
            });
            std::unique_ptr<CModeData> edited;
            AsMainWindow([&] { edited = RunSignalFrameSheet(pane, &source); });
            win32ui::SetDialogResponder(nullptr);
            EXPECT_EQ(sheets, showDB);
            if (showDB)
                EXPECT_FALSE(defaultButtons);
            auto* signal = dynamic_cast<CSignalModeData*>(edited.get());
            EXPECT_EQ(signal != nullptr, showDB == 1 && end == IDOK);
            if (signal)
                EXPECT_EQ(signal->GetType(), 2);
            EXPECT_EQ(source.GetType(), 1) << "the caller's record is not touched";
        }
    }
}

// Fields: the listed order follows AllFieldSort, moves keep ticks, the ends
// do not move, no ticked field refuses, and a cycle time out of range
// refuses only while the tabs rotate.
// The pane's right-button menu offers the sheet.
TEST_F(SignalSheet, PaneMenuOpensTheSheet) {
    CSignalPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    bool offered = false, enabled = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        CXTPControl* item = popup->FindControl(6115);
        offered = item != nullptr;
        enabled = item && item->GetEnabled();
        return 6115;
    });
    int sheets = 0;
    bool defaultButtons = false;
    CRect r;
    pane->GetWindowRect(&r);
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (dynamic_cast<CSignalModeSheet*>(ev.dialog)) ++sheets;
        defaultButtons = ::GetDlgItem(ev.hDlg, 5051) != nullptr && ::GetDlgItem(ev.hDlg, 5052) != nullptr;
        Picture(ev.hDlg, "signal-sheet-buttons.png");
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    AsMainWindow([&] {
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 30, r.top + 60));
    });
    win32ui::SetDialogResponder(nullptr);
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(sheets, 1);
    EXPECT_TRUE(defaultButtons) << "the pane's own command offers restore and save as default";
}

TEST_F(SignalSheet, DisplayPageOrdersFieldsAndRefusesNoField) {
    CSignalPaneWnd* pane = MakePane([](CSignalModeData& d) {
        CUIntArray order, shown;
        for (UINT f : {0u, 3u, 1u, 2u, 4u, 5u, 6u, 7u})
            order.Add(f);
        for (UINT f : {3u, 5u})
            shown.Add(f);
        d.SetAllFieldSort(order);
        d.SetSelectField(shown);
        d.SetCycleTime(10);
    });
    ASSERT_NE(pane, nullptr);
    CSignalModeData* settings = pane->GetSignalModeData();
    std::vector<DWORD_PTR> listed;
    std::vector<int> ticks;
    bool refusedField = false, refusedCycle = false;
    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        CSignalDisplayPage& page = sheet.GetDisplayPage();
        CCheckListBox& fields = page.GetFields();
        for (int i = 0; i < fields.GetCount(); ++i) {
            listed.push_back(fields.GetItemData(i));
            ticks.push_back(fields.GetCheck(i));
        }
        auto select = [&](int row) {
            fields.SetCurSel(row);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(1225, LBN_SELCHANGE), reinterpret_cast<LPARAM>(fields.m_hWnd));
        };
        select(0);
        EXPECT_FALSE(page.GetDlgItem(1101)->IsWindowEnabled());
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1101, BN_CLICKED), 0);   // the first row up: nothing
        EXPECT_EQ(fields.GetItemData(0), 3u);
        win32ui::ClickDlgItem(page.m_hWnd, 1102);   // 3 down, keeping its tick
        EXPECT_EQ(fields.GetItemData(1), 3u);
        EXPECT_EQ(fields.GetCheck(1), 1);
        EXPECT_EQ(fields.GetCurSel(), 1);
        for (int i = 0; i < fields.GetCount(); ++i)
            fields.SetCheck(i, 0);
        refusedField = !PressOk(sheet, hDlg);
        fields.SetCheck(4, 1);
        win32ui::ClickDlgItem(page.m_hWnd, 1199);   // rotate on: the cycle time counts
        SetSpin(&page, 1122, "200");
        refusedCycle = !PressOk(sheet, hDlg);
        SetSpin(&page, 1122, "30");
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_EQ(listed, (std::vector<DWORD_PTR>{3, 2, 4, 5, 6}));
    EXPECT_EQ(ticks, (std::vector<int>{1, 0, 0, 1, 0}));
    EXPECT_TRUE(refusedField);
    EXPECT_TRUE(refusedCycle);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], Text(43529));
    const std::vector<UINT> order(settings->GetAllFieldSort().begin(), settings->GetAllFieldSort().end());
    EXPECT_EQ(order, (std::vector<UINT>{0, 1, 2, 3, 4, 5, 6, 7}));
    const std::vector<UINT> shown(settings->GetSelectField().begin(), settings->GetSelectField().end());
    EXPECT_EQ(shown, (std::vector<UINT>{6}));
    EXPECT_EQ(settings->GetRotate(), 1);
    EXPECT_EQ(settings->GetCycleTime(), 30);
}

// The display page as the record leaves it: any type but 1 is the scrolling
// line (speed on, tabs, rotation and fields off); the cycle time counts only
// while the tabs rotate; the tab and DB boxes write the copy at once; the
// scrolling line still needs a ticked field.
TEST_F(SignalSheet, DisplayPageFollowsTypeAndRotation) {
    struct Case {
        int type, rotate, speed;
        const char* cycle;
        bool table, speedEntry2, accepted;
        int cycleAfter;
    };
    const Case cases[] = {
        {2, 0, 2, "200", false, false, true, 10},   // rotation off: 200 neither checked nor kept
        {5, 1, 7, "45", false, true, true, 45},     // kept while the record rotates
        {1, 0, 1, "200", true, false, true, 10},
        {1, 1, 1, "200", true, false, false, 10},   // rotating: out of range refuses
        {1, 1, 3, "45", true, true, true, 45},
    };
    CSignalPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    CSignalModeData* settings = pane->GetSignalModeData();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.rotate) + "/" + c.cycle);
        messages.clear();
        settings->SetType(c.type);
        settings->SetRotate(c.rotate);
        settings->SetSpeed(c.speed);
        settings->SetCycleTime(10);
        settings->SetShowTab(1);
        settings->SetShowDB(0);
        bool accepted = false, refusedNoField = false, copyAtOnce = false;
        RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
            CSignalDisplayPage& page = sheet.GetDisplayPage();
            EXPECT_EQ(page.IsDlgButtonChecked(c.table ? 1179 : 1178), static_cast<UINT>(BST_CHECKED));
            EXPECT_EQ(page.IsDlgButtonChecked(c.table ? 1178 : 1179), static_cast<UINT>(BST_UNCHECKED));
            EXPECT_EQ(page.GetDlgItem(1278)->IsWindowEnabled() != FALSE, !c.table);
            for (int id : {1198, 1199, 1225})
                EXPECT_EQ(page.GetDlgItem(id)->IsWindowEnabled() != FALSE, c.table) << id;
            EXPECT_EQ(page.GetDlgItem(1122)->IsWindowEnabled() != FALSE, c.table && c.rotate) << "cycle spin";
            if (!c.table)
                for (int id : {1101, 1102})
                    EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled()) << id;
            const int speed = static_cast<CComboBox*>(page.GetDlgItem(1278))->GetCurSel();
            EXPECT_EQ(speed, c.speedEntry2 ? 2 : c.speed - 1);
            if (c.type == 5 && c.rotate)
                Picture(hDlg, "signal-sheet-display-line.png");
            win32ui::ClickDlgItem(page.m_hWnd, 1200);
            if (c.table)
                win32ui::ClickDlgItem(page.m_hWnd, 1198);
            copyAtOnce = sheet.GetRecord().GetShowDB() == 1 && sheet.GetRecord().GetShowTab() == (c.table ? 0 : 1) &&
                         settings->GetShowDB() == 0;
            SetSpin(&page, 1122, c.cycle);
            if (!c.table) {
                CCheckListBox& fields = page.GetFields();
                std::vector<int> ticks;
                for (int i = 0; i < fields.GetCount(); ++i) {
                    ticks.push_back(fields.GetCheck(i));
                    fields.SetCheck(i, 0);
                }
                refusedNoField = !PressOk(sheet, hDlg);
                for (int i = 0; i < fields.GetCount(); ++i)
                    fields.SetCheck(i, ticks[static_cast<size_t>(i)]);
            }
            accepted = PressOk(sheet, hDlg);
            if (!accepted)
                win32ui::ClickDlgItem(hDlg, IDCANCEL);
        });
        EXPECT_TRUE(copyAtOnce);
        EXPECT_EQ(accepted, c.accepted);
        if (!c.table) {
            EXPECT_TRUE(refusedNoField);
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages[0], Text(43529));
        }
        if (accepted) {
            EXPECT_EQ(settings->GetType(), c.table ? 1 : 2);
            EXPECT_EQ(settings->GetCycleTime(), c.cycleAfter);
            EXPECT_EQ(settings->GetShowDB(), 1);
        } else {
            EXPECT_EQ(settings->GetCycleTime(), 10);
        }
    }
}

// Stored conditions fill the page; a switched-off condition keeps its stored
// parameter; a parameter out of range refuses while its box is checked;
// conditions the page has no box for are dropped.
TEST_F(SignalSheet, ConditionPageKeepsSwitchedOffValuesAndRefusesRange) {
    CSignalPaneWnd* pane = MakePane([](CSignalModeData& d) {
        CAlertConditionList list;
        list.emplace_back(1, 0, 1);
        list.back().m_params = {300};
        list.emplace_back(1, 1, 0);
        list.back().m_params = {5};
        list.emplace_back(9, 0, 1);
        list.back().m_params = {1};
        d.SetConditions(list);
    });
    ASSERT_NE(pane, nullptr);
    std::vector<int> spins;
    bool refused = false;
    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(2);
        CSignalConditionPage& page = sheet.GetConditionPage();
        for (int i = 0; i < CSignalConditionPage::kGroups; ++i)
            spins.push_back(static_cast<CQVSpinBox*>(page.GetDlgItem(1121 + i))->GetValue());
        EXPECT_EQ(page.IsDlgButtonChecked(1198), static_cast<UINT>(BST_CHECKED));
        SetSpin(&page, 1121, "900");
        win32ui::ClickDlgItem(page.m_hWnd, 1198);   // off: keeps 300, not 900
        EXPECT_FALSE(page.GetDlgItem(1121)->IsWindowEnabled());
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        SetSpin(&page, 1122, "11");
        refused = !PressOk(sheet, hDlg);
        SetSpin(&page, 1122, "7");
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_EQ(spins, (std::vector<int>{300, 5, 15, 3, 1000, 3}));
    EXPECT_TRUE(refused);
    EXPECT_FALSE(messages.empty());
    const CSignalModeData* settings = pane->GetSignalModeData();
    const CAlertConditionList& stored = settings->GetConditions();
    ASSERT_EQ(stored.size(), 6u);
    const std::vector<std::pair<int, int>> keys{{1, 0}, {1, 1}, {7, 0}, {7, 1}, {8, 0}, {8, 1}};
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(stored[i].m_id, keys[i].first) << i;
        EXPECT_EQ(stored[i].m_kind, keys[i].second) << i;
    }
    EXPECT_EQ(stored[0].m_enabled, 0);
    EXPECT_EQ(stored[0].m_params, std::vector<int>{300});
    EXPECT_EQ(stored[1].m_enabled, 1);
    EXPECT_EQ(stored[1].m_params, std::vector<int>{7});
    EXPECT_TRUE(stored[2].m_params.empty());
    const CStringArray& alerts = settings->GetAlertID();
    ASSERT_EQ(alerts.GetSize(), 2);
    EXPECT_EQ(alerts[1], CString("AL000135.TW"));
}

// Filter page: the OTC row alone, the exchange switch following the ticks,
// each of its three refusals, and a cleared price box clearing the flags at
// once.
TEST_F(SignalSheet, FilterPageStoresTicksAndRefusesEachCase) {
    CSignalPaneWnd* pane = MakePane([](CSignalModeData& d) { d.SetPriceFilter(1, 5); d.SetPriceLimit(2500, 5); });
    ASSERT_NE(pane, nullptr);
    std::vector<std::string> refusals;
    bool flagsCleared = false;
    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(3);
        CSignalFilterPage& page = sheet.GetFilterPage();
        CCheckListBox& rows = page.GetExchanges();
        ASSERT_GE(rows.GetCount(), 2);
        CString text;
        rows.GetText(0, text);
        EXPECT_EQ(std::string(text.GetString()), Text(43200));
        EXPECT_EQ(rows.GetItemData(1), 1u);
        // one row per market: the OTC market only under exchange 1
        for (int row = 0; row < rows.GetCount(); ++row) {
            CString other;
            rows.GetText(row, other);
            EXPECT_TRUE(row == 1 || other != Text(43201)) << row;
            EXPECT_NE(rows.GetItemData(row), 2u) << row;
        }
        EXPECT_EQ(page.IsDlgButtonChecked(1198), static_cast<UINT>(BST_CHECKED));
        auto refusal = [&] {
            const size_t before = messages.size();
            EXPECT_FALSE(PressOk(sheet, hDlg));
            refusals.push_back(messages.size() > before ? messages.back() : std::string());
        };
        // exchange filter on with nothing ticked
        win32ui::ClickDlgItem(page.m_hWnd, 1200);
        refusal();
        // ticking a row switches the filter on, unticking the last one off
        rows.SetCheck(1, 1);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1225, CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(rows.m_hWnd));
        rows.SetCheck(1, 0);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1225, CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(rows.m_hWnd));
        EXPECT_EQ(page.IsDlgButtonChecked(1200), static_cast<UINT>(BST_UNCHECKED));
        rows.SetCheck(1, 1);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1225, CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(rows.m_hWnd));
        // the price box cleared clears the thresholds' switches at once
        win32ui::ClickDlgItem(page.m_hWnd, 1198);
        flagsCleared = sheet.GetRecord().IsPriceFilterOn(5) == 0;
        // the volume box checked with no threshold set
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        refusal();
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_EQ(refusals, (std::vector<std::string>{Text(43512), Text(43528)}));
    EXPECT_TRUE(flagsCleared);
    const CSignalModeData* settings = pane->GetSignalModeData();
    EXPECT_EQ(settings->GetFilterByExch(), 1);
    const std::vector<UINT> ids(settings->GetExchID().begin(), settings->GetExchID().end());
    EXPECT_EQ(ids, std::vector<UINT>{1});
    EXPECT_EQ(settings->GetTSE(), 0);
    EXPECT_EQ(settings->GetOTC(), 1);
    EXPECT_EQ(settings->IsPriceFilterOn(5), 0);
    EXPECT_EQ(settings->GetPriceLimit(5), 2500);
}

// The simulated market's Taiwan alert category: the chosen list shows the
// record's lists with their market, the rest are available; add, move and
// remove, and the refusals of no switched-on list, an empty choice and an
// action without a selection.
TEST_F(SignalSheet, AlertListPageChoosesListsAndRefusesEmptyChoices) {
    CSignalPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    auto ids = [](CListBox& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i) {
            const auto* r = reinterpret_cast<const QVBaseAttr*>(list.GetItemData(i));
            out.emplace_back(r ? r->info.id : "");
        }
        return out;
    };
    bool refusedNoneOn = false;
    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        sheet.SendMessage(WM_COMMAND, 1116, 0);   // Alt+F
        CSignalAlertListPage& page = sheet.GetAlertListPage();
        ASSERT_TRUE(page.IsInitialized());
        ASSERT_EQ(page.GetCategories().GetCount(), 1);
        CString text;
        page.GetCategories().GetLBText(0, text);
        EXPECT_EQ(page.MarketOfName(text), 1);
        EXPECT_EQ(page.GetSubCategories().GetCount(), 1);
        CAlertCheckListBox& chosen = page.GetChosen();
        CAlertListBox& available = page.GetAvailable();
        ASSERT_EQ(ids(chosen), (std::vector<std::string>{"AL000001.TW"}));
        chosen.GetText(0, text);
        EXPECT_EQ(std::string(text.GetString()), "盤中創新高" + Text(47340));
        EXPECT_EQ(chosen.GetCheck(0), 1);
        EXPECT_EQ(ids(available), (std::vector<std::string>{"AL000002.TW", "AL000134.TW", "AL000135.TW"}));
        Picture(hDlg, "signal-sheet-alertlists.png");

        win32ui::ClickDlgItem(page.m_hWnd, 1103);   // add the new-low list after the selected row
        EXPECT_EQ(ids(chosen), (std::vector<std::string>{"AL000001.TW", "AL000002.TW"}));
        EXPECT_EQ(chosen.GetCheck(1), 1);
        EXPECT_EQ(ids(available), (std::vector<std::string>{"AL000134.TW", "AL000135.TW"}));
        EXPECT_EQ(available.GetCurSel(), 0);
        chosen.SetCheck(0, 0);
        chosen.SetCheck(1, 0);
        refusedNoneOn = !PressOk(sheet, hDlg);
        chosen.SetCheck(1, 1);
        chosen.SetCurSel(1);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1226, LBN_SELCHANGE), reinterpret_cast<LPARAM>(chosen.m_hWnd));
        win32ui::ClickDlgItem(page.m_hWnd, 1101);   // up, with its tick
        EXPECT_EQ(ids(chosen), (std::vector<std::string>{"AL000002.TW", "AL000001.TW"}));
        EXPECT_EQ(chosen.GetCheck(0), 1);
        chosen.SetCurSel(1);
        win32ui::ClickDlgItem(page.m_hWnd, 1104);   // the new-high list is available again
        EXPECT_EQ(ids(available).size(), 3u);
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_TRUE(refusedNoneOn);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], Text(43509));
    const CSignalModeData* settings = pane->GetSignalModeData();
    EXPECT_EQ(settings->GetAlertSelectID().GetSize(), 1);
    ASSERT_EQ(settings->GetAlertID().GetSize(), 1);
    EXPECT_EQ(settings->GetAlertID()[0], CString("AL000002.TW"));

    messages.clear();
    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(1);
        CSignalAlertListPage& page = sheet.GetAlertListPage();
        page.GetAvailable().SetCurSel(-1);
        win32ui::ClickDlgItem(page.m_hWnd, 1103);   // nothing selected
        win32ui::ClickDlgItem(page.m_hWnd, 1104);   // the only chosen list
        EXPECT_EQ(page.GetChosen().GetCount(), 0);
        EXPECT_FALSE(PressOk(sheet, hDlg));
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(messages, (std::vector<std::string>{Text(43500), Text(43523)}));
    EXPECT_EQ(pane->GetSignalModeData()->GetAlertID()[0], CString("AL000002.TW"));
}

// A double click on an available alert list chooses it, ticked, after the
// chosen list's selection; the row leaves the available list.
TEST_F(SignalSheet, AlertListDoubleClickChoosesTheList) {
    CSignalPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    int chosenBefore = -1, chosenAfter = -1, availableBefore = -1, availableAfter = -1, ticked = -1;
    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(1);
        CSignalAlertListPage& page = sheet.GetAlertListPage();
        CAlertListBox& available = page.GetAvailable();
        chosenBefore = page.GetChosen().GetCount();
        availableBefore = available.GetCount();
        CRect row;
        available.GetItemRect(0, &row);
        win32ui::SimulateMouse(available.m_hWnd, WM_LBUTTONDOWN, row.left + 8, row.CenterPoint().y, MK_LBUTTON);
        win32ui::SimulateMouse(available.m_hWnd, WM_LBUTTONUP, row.left + 8, row.CenterPoint().y);
        win32ui::SimulateMouse(available.m_hWnd, WM_LBUTTONDBLCLK, row.left + 8, row.CenterPoint().y, MK_LBUTTON);
        win32ui::SimulateMouse(available.m_hWnd, WM_LBUTTONUP, row.left + 8, row.CenterPoint().y);
        win32ui::PumpPendingMessages();
        chosenAfter = page.GetChosen().GetCount();
        availableAfter = available.GetCount();
        ticked = chosenAfter > 1 ? page.GetChosen().GetCheck(1) : -1;
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    ASSERT_GT(availableBefore, 0);
    EXPECT_EQ(chosenAfter, chosenBefore + 1);
    EXPECT_EQ(availableAfter, availableBefore - 1);
    EXPECT_EQ(ticked, 1);
}

// The threshold dialogs: rows of markets without alert categories hidden, a
// switched-off row stored as 0, a checked row out of range keeps the
// dialog open.
TEST_F(SignalSheet, ThresholdDialogsRefuseOutOfRangeRows) {
    struct Case {
        const char* name;
        bool price;
        const char* text;        // typed into the Taiwan row
        bool accepted;
        int stored;              // Taiwan's value after OK
    };
    const Case cases[] = {
        {"price zero", true, "0", false, 0},
        {"price over", true, "10000.01", false, 0},
        {"price two places", true, "12.50", true, 1250},
        {"volume over", false, "100001", false, 0},
        {"volume", false, "800", true, 800},
        {"volume zero", false, "0", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        CSignalModeData record;
        record.SetPriceFilter(1, 0);
        record.SetPriceLimit(700, 0);
        record.SetAvgVolFilter(0, 4);
        record.SetAvgVolLimit(99, 4);
        std::unique_ptr<CSignalThresholdDlg> dlg;
        if (c.price)
            dlg = std::make_unique<CSignalPriceFilterDlg>();
        else
            dlg = std::make_unique<CSignalVolumeFilterDlg>();
        dlg->LoadFrom(record);
        dlg->SetMarkets(1 | 2);
        bool keptOpen = false;
        std::vector<bool> shown;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            for (int i = 0; i < CSignalThresholdDlg::kRows; ++i)
                shown.push_back(::IsWindowVisible(::GetDlgItem(ev.hDlg, 1198 + i)) != FALSE);
            // the shown rows take the places of the hidden ones above them,
            // the buttons follow and the dialog ends below them
            auto top = [&](int id) {
                RECT r{};
                ::GetWindowRect(::GetDlgItem(ev.hDlg, id), &r);
                return r.top;
            };
            EXPECT_EQ(top(1202), top(1198));
            EXPECT_EQ(top(1203), top(1199));
            EXPECT_NEAR(top(1126) - top(1203), top(1121) - top(1198), 1);
            RECT ok{}, client{};
            ::GetWindowRect(::GetDlgItem(ev.hDlg, IDOK), &ok);
            ::ScreenToClient(ev.hDlg, reinterpret_cast<POINT*>(&ok));
            ::GetClientRect(ev.hDlg, &client);
            EXPECT_GT(ok.top, 0);
            EXPECT_LT(client.bottom - ok.top, 3 * (top(1199) - top(1198)));
            if (c.price && std::string(c.name) == "price two places")
                Picture(ev.hDlg, "signal-price-filter.png");
            // the switched-off rows show 0, not the range's minimum
            char shownValue[32] = {};
            ::GetWindowText(::GetDlgItem(ev.hDlg, 1126), shownValue, sizeof shownValue);
            EXPECT_STREQ(shownValue, c.price ? "0.00" : "0");
            ::GetWindowText(::GetDlgItem(ev.hDlg, 1125), shownValue, sizeof shownValue);
            EXPECT_STREQ(shownValue, c.price ? "0.00" : "0");
            win32ui::ClickDlgItem(ev.hDlg, 1203);   // Taiwan on
            ::SetWindowText(::GetDlgItem(ev.hDlg, 1126), c.text);
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
            keptOpen = !ev.dialog->IsEnded();
            if (keptOpen)
                win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        const INT_PTR result = dlg->DoModal();
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, true, true}));
        EXPECT_EQ(keptOpen, !c.accepted);
        EXPECT_EQ(messages.empty(), c.accepted);
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        if (!c.accepted)
            continue;
        dlg->StoreTo(record);
        const int row = 5;
        EXPECT_EQ(c.price ? record.IsPriceFilterOn(row) : record.IsAvgVolFilterOn(row), 1);
        EXPECT_EQ(c.price ? record.GetPriceLimit(row) : record.GetAvgVolLimit(row), c.stored);
        // a hidden row keeps its switch; a switched-off row is stored as 0
        EXPECT_EQ(record.IsPriceFilterOn(0), 1);
        if (!c.price) {
            EXPECT_EQ(record.GetAvgVolLimit(4), 0);
        }
    }
}

// Without any alert category every row is hidden: OK stores the six rows as
// they were loaded (a switched-on row keeps even a value outside the range,
// a switched-off one is stored as 0).
TEST_F(SignalSheet, ThresholdDialogsKeepHiddenRows) {
    for (bool price : {true, false}) {
        SCOPED_TRACE(price ? "price" : "volume");
        messages.clear();
        CSignalModeData record;
        const int flags[] = {1, 1, 0, 1, 0, 1};
        const int values[] = {0, 1234567, 55, 700, 9, 1};
        for (int i = 0; i < CSignalThresholdDlg::kRows; ++i) {
            if (price) {
                record.SetPriceFilter(flags[i], i);
                record.SetPriceLimit(values[i], i);
            } else {
                record.SetAvgVolFilter(flags[i], i);
                record.SetAvgVolLimit(values[i], i);
            }
        }
        std::unique_ptr<CSignalThresholdDlg> dlg;
        if (price)
            dlg = std::make_unique<CSignalPriceFilterDlg>();
        else
            dlg = std::make_unique<CSignalVolumeFilterDlg>();
        dlg->LoadFrom(record);
        dlg->SetMarkets(0);
        int shown = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            for (int i = 0; i < CSignalThresholdDlg::kRows; ++i)
                for (int id : {1198 + i, 1121 + i, 1151 + i, 1245 + i})
                    shown += ::IsWindowVisible(::GetDlgItem(ev.hDlg, id)) ? 1 : 0;
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
            if (!ev.dialog->IsEnded())
                win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        const INT_PTR result = dlg->DoModal();
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(shown, 0);
        ASSERT_EQ(result, IDOK);
        EXPECT_TRUE(messages.empty());
        CSignalModeData stored;
        dlg->StoreTo(stored);
        for (int i = 0; i < CSignalThresholdDlg::kRows; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(price ? stored.IsPriceFilterOn(i) : stored.IsAvgVolFilterOn(i), flags[i]);
            EXPECT_EQ(price ? stored.GetPriceLimit(i) : stored.GetAvgVolLimit(i), flags[i] ? values[i] : 0);
        }
    }
}

// Alt with a tab's letter, typed in a control of the current page, opens
// that tab; Alt+N the fourth one, the filter page.
TEST_F(SignalSheet, AltLettersSwitchTabs) {
    CSignalPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    constexpr UINT kAltMk = 0x20;
    std::vector<int> reached;
    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        for (char key : {'N', 'F', 'H', 'G'}) {
            CWnd* page = sheet.GetActivePage();
            CWnd* focus = page ? page->GetWindow(GW_CHILD) : nullptr;
            ASSERT_NE(focus, nullptr);
            win32ui::SimulateKey(focus->m_hWnd, static_cast<UINT>(key), true, kAltMk);
            win32ui::SimulateKey(focus->m_hWnd, static_cast<UINT>(key), false, kAltMk);
            win32ui::PumpPendingMessages();
            reached.push_back(sheet.GetActiveIndex());
        }
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(reached, (std::vector<int>{3, 1, 2, 0}));
}

// Save as default applies the pages and stores a copy that names an alert
// list even when the sheet's has none; restore default shows the default
// record in the opened pages.
TEST_F(SignalSheet, DefaultsNameAnAlertListAndRestoreRefreshesOpenedPages) {
    auto* defaults = dynamic_cast<CSignalModeData*>(GetDefaultPaneRecord()->GetModeData(8));
    ASSERT_NE(defaults, nullptr);
    CSignalModeData kept;
    kept.Assign(*defaults);
    kept = *defaults;
    CSignalPaneWnd* pane = MakePane([](CSignalModeData& d) {
        d.SetAlertID(CStringArray());
        d.SetSpeed(3);
    });
    ASSERT_NE(pane, nullptr);
    qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDYES, &messages));
    INT_PTR ownAlerts = -1;
    bool saved = false, restoredType = false;
    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        saved = sheet.OnSaveAsDefault() != FALSE;
        ownAlerts = sheet.GetRecord().GetAlertID().GetSize();
        win32ui::ClickDlgItem(sheet.GetDisplayPage().m_hWnd, 1178);
        defaults->SetType(1);
        sheet.OnRestoreDefault();
        restoredType = sheet.GetDisplayPage().IsDlgButtonChecked(1179) == BST_CHECKED;
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_TRUE(saved);
    EXPECT_EQ(ownAlerts, 0);
    ASSERT_EQ(defaults->GetAlertID().GetSize(), 1);
    EXPECT_EQ(defaults->GetAlertID()[0], CString("AL000001.TW"));
    EXPECT_EQ(defaults->GetSpeed(), 3);
    EXPECT_TRUE(restoredType);
    defaults->Assign(kept);
    *defaults = kept;
}

// A selected row: the alert list draws it in the highlight colours whatever
// its state, the check list only while it is enabled.
TEST_F(SignalSheet, SelectedAlertRowsTakeTheHighlightByListKind) {
    CSignalPaneWnd* pane = MakePane();
    ASSERT_NE(pane, nullptr);
    RunSheet(pane, [&](CSignalModeSheet& sheet, HWND hDlg) {
        sheet.SendMessage(WM_COMMAND, 1116, 0);   // Alt+F
        CSignalAlertListPage& page = sheet.GetAlertListPage();
        ASSERT_TRUE(page.IsInitialized());
        QVBaseAttr record{};
        record.colorClass = 2;
        std::strcpy(record.info.name, "X");
        CClientDC screen(&page);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 80, 24));
        CBitmap* old = dc.SelectObject(&bitmap);
        auto background = [&](CListBox& list, BOOL enabled) {
            const int row = list.AddString("X");
            list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&record));
            list.EnableWindow(enabled);
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_LISTBOX;
            dis.itemID = static_cast<UINT>(row);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = ODS_SELECTED;
            dis.hwndItem = list.m_hWnd;
            dis.hDC = dc.m_hDC;
            dis.rcItem = {0, 0, 80, 24};
            dis.itemData = reinterpret_cast<ULONG_PTR>(&record);
            list.DrawItem(&dis);
            list.DeleteString(row);
            list.EnableWindow(TRUE);
            return dc.GetPixel(78, 22);
        };
        const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT), window = ::GetSysColor(COLOR_WINDOW);
        ASSERT_NE(highlight, window);
        EXPECT_EQ(background(page.GetAvailable(), TRUE), highlight);
        EXPECT_EQ(background(page.GetAvailable(), FALSE), highlight);
        EXPECT_EQ(background(page.GetChosen(), TRUE), highlight);
        EXPECT_EQ(background(page.GetChosen(), FALSE), window);
        dc.SelectObject(old);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
}

// The alert list orders two rows by their records' texts in byte order,
// the second against the first, also through a compare-item record.
TEST(AlertListOrder, SecondRowAgainstTheFirstInByteOrder) {
    struct Case {
        const char* first;
        const char* second;
        int sign;
    };
    const Case cases[] = {{"A", "B", 1}, {"B", "A", -1}, {"AB", "AB", 0}, {"a", "B", -1}, {"\xe7\x9b\xa4", "A", -1}};
    CAlertListBox list;
    for (const Case& c : cases) {
        QVBaseAttr a{}, b{};
        std::strcpy(a.info.name, c.first);
        std::strcpy(b.info.name, c.second);
        const int direct = CAlertListBox::CompareItem(reinterpret_cast<DWORD_PTR>(&a), reinterpret_cast<DWORD_PTR>(&b));
        COMPAREITEMSTRUCT cis{};
        cis.CtlType = ODT_LISTBOX;
        cis.itemData1 = reinterpret_cast<ULONG_PTR>(&a);
        cis.itemData2 = reinterpret_cast<ULONG_PTR>(&b);
        EXPECT_EQ((direct > 0) - (direct < 0), c.sign) << c.first << " " << c.second;
        EXPECT_EQ(list.CompareItem(&cis), direct);
    }
}

// Rows of the alert lists: classes 0 and 1 in red and green whatever the
// state, the rest in the text colour or grey when disabled.
TEST(AlertListColours, ClassesKeepRedAndGreen) {
    struct Case {
        int colourClass;
        BOOL enabled;
        COLORREF colour;
    };
    const Case cases[] = {
        {0, TRUE, RGB(255, 0, 0)},     {0, FALSE, RGB(255, 0, 0)},   {1, TRUE, RGB(23, 123, 47)},
        {1, FALSE, RGB(23, 123, 47)},  {2, FALSE, RGB(128, 128, 128)}, {-1, FALSE, RGB(128, 128, 128)},
        {2, TRUE, ::GetSysColor(COLOR_WINDOWTEXT)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlertRowColour(c.colourClass, c.enabled), c.colour) << c.colourClass << " " << c.enabled;
}

} // namespace
