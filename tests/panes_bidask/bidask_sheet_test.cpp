// The bid/ask pane's settings sheet (6115): the display page's refusals,
// enabling rules and stored choices, the chart-list chooser, the page keys,
// restore default, and OK / Cancel on the pane's settings.
#include "pane_fixtures.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskmodesheet.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "app/framemgr/framemgr.h"
#include "kit/xtpcommandbars.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using sorvik::test::PaneFrameFixture;

class BidAskSheet : public PaneFrameFixture {
protected:
    void SetUp() override {
        PaneFrameFixture::SetUp();
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return answer;
        });
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        qvSetMessageResponder(nullptr);
        PaneFrameFixture::TearDown();
    }
    CBidAskPaneWnd* Make(void (*adjust)(CBidAskModeData&) = nullptr) {
        auto* data = new CBidAskModeData;
        data->SetFontSize(14);
        if (adjust) adjust(*data);
        data->Normalize();
        return MakePane<CBidAskPaneWnd>(7, data, 760, 520, "bid/ask pane");
    }
    // Runs 6115 on the pane with `act` working the sheet.
    void RunSettings(CBidAskPaneWnd* pane, const std::function<void(CBidAskModeSheet&, HWND)>& act) {
        int runs = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CBidAskModeSheet*>(ev.dialog);
            ASSERT_NE(sheet, nullptr);
            ++runs;
            act(*sheet, ev.hDlg);
            if (!sheet->IsEnded()) win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        pane->SendMessage(WM_COMMAND, CBidAskPaneWnd::kCmdSettings, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(runs, 1);
    }
    static BOOL Checked(CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }
    static BOOL Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled(); }
    static void Select(CWnd& page, CComboBox& combo, int id, int at) {
        combo.SetCurSel(at);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));
    }
    static void SelectChosen(CBidAskChartListPage& page, int row) {
        page.GetChosen().SetCurSel(row);
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1226, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(page.GetChosen().m_hWnd));
    }
    static std::vector<UINT> Kinds(CListBox& list) {
        std::vector<UINT> out;
        for (int i = 0; i < list.GetCount(); ++i) out.push_back(static_cast<UINT>(list.GetItemData(i)));
        return out;
    }

    std::vector<std::string> messages;
    int answer = IDOK;
};

// While the sheet runs the pane holds what waits for menus and dialogs (the
// chart's type rotation), and lets go after it.
TEST_F(BidAskSheet, ThePaneCountsItsSheetAsAnOpenDialog) {
    CBidAskPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    EXPECT_FALSE(pane->IsMenuOrDialogOpen());
    bool openInside = false;
    bool menuFlagInside = false;
    RunSettings(pane, [&](CBidAskModeSheet&, HWND) {
        openInside = pane->IsMenuOrDialogOpen() != FALSE;
        // the flag the chart asks while a menu is open
        menuFlagInside = pane->IsMenuOpen() != FALSE;
    });
    EXPECT_TRUE(openInside);
    EXPECT_TRUE(menuFlagInside);
    EXPECT_FALSE(pane->IsMenuOrDialogOpen());
    EXPECT_FALSE(pane->IsMenuOpen());
}

// The display page refuses no chart and no table, an empty set choice and no
// column; what it keeps reaches the pane only through OK.
TEST_F(BidAskSheet, DisplayPageRefusesAndStoresOnOk) {
    CBidAskPaneWnd* pane = Make([](CBidAskModeData& d) { d.SetLineWidth(3); });
    ASSERT_TRUE(pane);
    CBidAskModeData* settings = pane->GetSettings();
    std::vector<bool> keptOpen;
    RunSettings(pane, [&](CBidAskModeSheet& sheet, HWND h) {
        CBidAskDisplayPage& page = sheet.GetDisplayPage();
        ASSERT_TRUE(page.IsInitialized());
        SavePicture(h, "bidask-sheet-display.png");
        // What the page shows of the defaults.
        EXPECT_TRUE(Checked(page, 1179));   // five minutes
        EXPECT_TRUE(Checked(page, 1185));
        EXPECT_FALSE(Enabled(page, 1215));
        EXPECT_FALSE(Enabled(page, 1121));   // no rotation
        EXPECT_EQ(page.GetLineWidthCombo().GetCurSel(), 2);
        EXPECT_TRUE(page.GetLineWidthCombo().GetStyle() & CBS_OWNERDRAWFIXED) << "the widths are drawn as lines";
        EXPECT_EQ(page.GetTypeCombo().GetCurSel(), 4);
        ASSERT_EQ(page.GetMarketCombo().GetCount(), 2);
        EXPECT_EQ(page.GetMarketCombo().GetCurSel(), 0);

        // No chart: its controls go grey; no table either: refused.
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        for (int id : {1198, 1276, 1278, 1202, 1121}) EXPECT_FALSE(Enabled(page, id)) << id;
        win32ui::ClickDlgItem(page.m_hWnd, 1200);
        EXPECT_FALSE(Enabled(page, 1203));
        win32ui::ClickDlgItem(h, IDOK);
        keptOpen.push_back(!sheet.IsEnded());
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        win32ui::ClickDlgItem(page.m_hWnd, 1202);   // rotation: the cycle box follows
        EXPECT_TRUE(Enabled(page, 1121));
        win32ui::ClickDlgItem(page.m_hWnd, 1202);
        win32ui::ClickDlgItem(page.m_hWnd, 1200);

        // Sets chosen with none checked: refused; the first and last give 1001.
        win32ui::ClickDlgItem(page.m_hWnd, 1186);
        EXPECT_TRUE(Enabled(page, 1215));
        win32ui::ClickDlgItem(h, IDOK);
        keptOpen.push_back(!sheet.IsEnded());
        win32ui::ClickDlgItem(page.m_hWnd, 1215);
        win32ui::ClickDlgItem(page.m_hWnd, 1218);

        // Every column cleared: refused; one back.
        for (int id = 1203; id <= 1214; ++id) win32ui::ClickDlgItem(page.m_hWnd, id);
        win32ui::ClickDlgItem(h, IDOK);
        keptOpen.push_back(!sheet.IsEnded());
        win32ui::ClickDlgItem(page.m_hWnd, 1207);

        win32ui::ClickDlgItem(page.m_hWnd, 1187);   // every update
        win32ui::ClickDlgItem(page.m_hWnd, 1182);   // running totals
        win32ui::ClickDlgItem(page.m_hWnd, 1184);   // limit parts kept
        Select(page, page.GetMarketCombo(), 1275, 1);
        Select(page, page.GetTypeCombo(), 1276, 0);
        EXPECT_EQ(settings->GetID(), "TSE.TW");   // the pane's copy waits for OK
        win32ui::ClickDlgItem(h, IDOK);
        keptOpen.push_back(!sheet.IsEnded());
    });
    EXPECT_EQ(keptOpen, (std::vector<bool>{true, true, true, false}));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43504).GetString());
    EXPECT_EQ(messages[1], CStrUtil::LoadResourceString(43533).GetString());
    EXPECT_EQ(messages[2], CStrUtil::LoadResourceString(43524).GetString());

    EXPECT_EQ(settings->GetID(), "OTC.TW");
    EXPECT_EQ(settings->GetFreq(), 115);
    EXPECT_EQ(settings->GetType(), 1);
    EXPECT_EQ(settings->GetDataMode(), 0);
    EXPECT_EQ(settings->GetUpDownLimit(), 0);
    EXPECT_EQ(settings->GetDataType(), 1001);
    const int sets[] = {1, 0, 0, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(settings->GetBidAskSet(i), sets[i]) << i;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(settings->GetShowCol(i), i == 4 ? 1 : 0) << i;
    EXPECT_EQ(settings->GetShowCol(12), 1);
    EXPECT_EQ(settings->GetLineWidth(), 3);
    EXPECT_EQ(settings->GetShowChart(), 1);
    EXPECT_EQ(settings->GetShowTable(), 1);

    // Choosing the plain kind again stores 0 but keeps the set flags; Cancel
    // after handlers wrote into the sheet's copy leaves the pane alone.
    RunSettings(pane, [&](CBidAskModeSheet& sheet, HWND h) {
        CBidAskDisplayPage& page = sheet.GetDisplayPage();
        EXPECT_TRUE(Checked(page, 1186));
        win32ui::ClickDlgItem(page.m_hWnd, 1185);
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(settings->GetDataType(), 0);
    EXPECT_EQ(settings->GetBidAskSet(3), 1);
    RunSettings(pane, [&](CBidAskModeSheet& sheet, HWND h) {
        CBidAskDisplayPage& page = sheet.GetDisplayPage();
        win32ui::ClickDlgItem(page.m_hWnd, 1180);
        Select(page, page.GetMarketCombo(), 1275, 0);
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(settings->GetFreq(), 115);
    EXPECT_EQ(settings->GetID(), "OTC.TW");
}

// The chart-list page, opened with Alt+T: its chooser's lists and buttons,
// and the chosen kinds with their switches stored on OK.
TEST_F(BidAskSheet, ChartListPageChoosesTheOfferedCharts) {
    CBidAskPaneWnd* pane = Make([](CBidAskModeData& d) {
        CUIntArray ids, on;
        ids.Add(3);
        ids.Add(1);
        on.Add(1);
        d.SetChartID(ids);
        d.SetSelectChartID(on);
    });
    ASSERT_TRUE(pane);
    CBidAskModeData* settings = pane->GetSettings();
    RunSettings(pane, [&](CBidAskModeSheet& sheet, HWND h) {
        CBidAskChartListPage& page = sheet.GetChartListPage();
        EXPECT_FALSE(page.IsInitialized());
        win32ui::ClickDlgItem(h, 1116);   // Alt+T
        ASSERT_TRUE(page.IsInitialized());
        SavePicture(h, "bidask-sheet-charts.png");
        CCheckListBox& chosen = page.GetChosen();
        EXPECT_EQ(Kinds(chosen), (std::vector<UINT>{3, 1}));
        EXPECT_EQ(chosen.GetCheck(0), 0);
        EXPECT_EQ(chosen.GetCheck(1), 1);
        EXPECT_EQ(chosen.GetCurSel(), 1);
        EXPECT_TRUE(page.GetUpButton().IsWindowEnabled());
        EXPECT_FALSE(page.GetDownButton().IsWindowEnabled());
        EXPECT_EQ(Kinds(page.GetAvailable()), (std::vector<UINT>{0, 2, 4, 5, 6, 7, 8, 9}));
        CString first;
        chosen.GetText(0, first);
        EXPECT_EQ(first, CStrUtil::LoadResourceString(44033));

        // The bottom entry down does nothing; up swaps it with its switch.
        win32ui::ClickDlgItem(page.m_hWnd, 1104);
        EXPECT_EQ(Kinds(chosen), (std::vector<UINT>{3, 1}));
        win32ui::ClickDlgItem(page.m_hWnd, 1103);
        EXPECT_EQ(Kinds(chosen), (std::vector<UINT>{1, 3}));
        EXPECT_EQ(chosen.GetCheck(0), 1);
        EXPECT_EQ(chosen.GetCurSel(), 0);
        EXPECT_FALSE(page.GetUpButton().IsWindowEnabled());

        // Removing everything brings back all ten, greys remove.
        win32ui::ClickDlgItem(page.m_hWnd, 1102);
        win32ui::ClickDlgItem(page.m_hWnd, 1102);
        EXPECT_EQ(chosen.GetCount(), 0);
        EXPECT_EQ(page.GetAvailable().GetCount(), 10);
        EXPECT_FALSE(page.GetRemoveButton().IsWindowEnabled());
        // Remove with nothing chosen: the selection message.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1102, BN_CLICKED), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43500).GetString());

        // Add takes the selected available kind, switched on, after the
        // chosen selection (at the end when none).
        page.GetAvailable().SetCurSel(6);
        win32ui::ClickDlgItem(page.m_hWnd, 1101);
        page.GetAvailable().SetCurSel(0);
        win32ui::ClickDlgItem(page.m_hWnd, 1101);
        chosen.SetCurSel(-1);
        page.GetAvailable().SetCurSel(0);
        win32ui::ClickDlgItem(page.m_hWnd, 1101);
        EXPECT_EQ(Kinds(chosen), (std::vector<UINT>{6, 0, 1}));
        chosen.SetCheck(0, 0);
        chosen.SetCheck(1, 0);
        win32ui::ClickDlgItem(page.m_hWnd, 1198);   // title off
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(std::vector<UINT>(settings->GetChartID().begin(), settings->GetChartID().end()),
              (std::vector<UINT>{6, 0, 1}));
    EXPECT_EQ(std::vector<UINT>(settings->GetSelectChartID().begin(), settings->GetSelectChartID().end()),
              (std::vector<UINT>{1}));
    EXPECT_EQ(settings->GetShowTitle(), 0);
}

// Alt+T and Alt+J typed anywhere in the sheet switch its pages, as the
// page keys' mnemonics say; a letter without Alt stays with the control;
// Alt with a letter of the shown page works that page's button.
TEST_F(BidAskSheet, AltLettersSwitchThePagesAndWorkTheirButtons) {
    CBidAskPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    constexpr UINT kAlt = 0x20;
    std::vector<int> pages;
    bool chartsOpened = false;
    RunSettings(pane, [&](CBidAskModeSheet& sheet, HWND) {
        CBidAskDisplayPage& display = sheet.GetDisplayPage();
        HWND typeBox = display.GetTypeCombo().m_hWnd;
        ::SetFocus(typeBox);
        win32ui::SimulateKey(typeBox, 'T', true, kAlt);
        win32ui::SimulateKey(typeBox, 'T', false, kAlt);
        win32ui::PumpPendingMessages();
        pages.push_back(sheet.GetActiveIndex());
        chartsOpened = sheet.GetChartListPage().IsInitialized() != FALSE;
        HWND chosen = sheet.GetChartListPage().GetChosen().m_hWnd;
        ::SetFocus(chosen);
        win32ui::SimulateKey(chosen, 'J', true, kAlt);
        win32ui::SimulateKey(chosen, 'J', false, kAlt);
        win32ui::PumpPendingMessages();
        pages.push_back(sheet.GetActiveIndex());
        win32ui::SimulateKey(typeBox, 'T', true, 0);
        win32ui::SimulateKey(typeBox, 'T', false, 0);
        win32ui::PumpPendingMessages();
        pages.push_back(sheet.GetActiveIndex());
        // the shown page's own letters: Alt+K the every-update radio, Alt+L
        // the table box; Alt+H belongs to the hidden chart-list page
        const int title = sheet.GetRecord().GetShowTitle();
        for (UINT key : {'K', 'L', 'H'}) {
            win32ui::SimulateKey(typeBox, key, true, kAlt);
            win32ui::SimulateKey(typeBox, key, false, kAlt);
            win32ui::PumpPendingMessages();
        }
        EXPECT_TRUE(Checked(display, 1187));
        EXPECT_FALSE(Checked(display, 1179));
        EXPECT_EQ(sheet.GetRecord().GetFreq(), 115);
        EXPECT_FALSE(Checked(display, 1200));
        EXPECT_EQ(sheet.GetRecord().GetShowTable(), 0);
        EXPECT_EQ(sheet.GetRecord().GetShowTitle(), title);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
    });
    EXPECT_TRUE(chartsOpened);
    EXPECT_EQ(pages, (std::vector<int>{1, 0, 0}));
}

// The pane's menu opens the sheet; in the simplified edition its pages show
// their own texts.
TEST_F(BidAskSheet, ThePaneMenuOpensTheSheetInEitherEdition) {
    struct Edition {
        Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    CBidAskPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    int runs = 0;
    bool moveOff = false;
    std::string tableBox;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CBidAskModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        ++runs;
        CString text;
        sheet->GetDisplayPage().GetDlgItemText(1200, text);
        tableBox = text.GetString();
        SavePicture(ev.hDlg, "bidask-sheet-display-cn.png");
        win32ui::ClickDlgItem(ev.hDlg, 1116);
        win32ui::PumpPendingMessages();
        CBidAskChartListPage& charts = sheet->GetChartListPage();
        moveOff = !charts.GetUpButton().IsWindowEnabled() && !charts.GetDownButton().IsWindowEnabled();
        SavePicture(ev.hDlg, "bidask-sheet-charts-cn.png");
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return static_cast<int>(CBidAskPaneWnd::kCmdSettings); });
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(-1, -1));
    xtpkit::SetPopupBarResponder(nullptr);
    win32ui::PumpPendingMessages();
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tableBox, "显示表格(&L)");
    EXPECT_TRUE(moveOff);
}

// A cycle time outside 3 to 180 with rotation on keeps the sheet open on OK;
// a good one is stored.
TEST_F(BidAskSheet, AnOutOfRangeCycleTimeKeepsTheSheetOpen) {
    CBidAskPaneWnd* pane = Make([](CBidAskModeData& d) { d.SetRotate(1); });
    ASSERT_TRUE(pane);
    bool keptOpen = false;
    std::vector<std::string> refusals;
    auto previous = win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& box) {
        refusals.push_back(box.text);
        return IDOK;
    });
    RunSettings(pane, [&](CBidAskModeSheet& sheet, HWND h) {
        CBidAskDisplayPage& page = sheet.GetDisplayPage();
        EXPECT_TRUE(Enabled(page, 1121));
        page.SetDlgItemText(1121, "200");
        win32ui::ClickDlgItem(h, IDOK);
        keptOpen = !sheet.IsEnded();
        page.SetDlgItemText(1121, "30");
        win32ui::ClickDlgItem(h, IDOK);
    });
    win32ui::SetMessageBoxResponder(previous);
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].find("180"), std::string::npos);
    EXPECT_EQ(pane->GetSettings()->GetCycleTime(), 30);
}

// Under the frame manager the sheet's restore and save buttons sit right of
// both tabs; restore takes the default record into the pages, save makes the
// edited record the default.
TEST_F(BidAskSheet, TheDefaultButtonsRestoreAndSave) {
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
    auto* defaults = dynamic_cast<CBidAskModeData*>(GetDefaultPaneRecord()->GetModeData(7));
    ASSERT_NE(defaults, nullptr);
    defaults->SetFreq(101);
    CBidAskPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    auto* host = dynamic_cast<CFrameMgr*>(CWnd::FromHandle(hostHwnd));
    ASSERT_TRUE(host);
    std::unique_ptr<CWinApp> ownApp;
    if (!AfxGetApp()) ownApp = std::make_unique<CWinApp>();
    CWnd* savedMain = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = host;
    host->SetSimpleMode(0);
    answer = IDYES;
    RunSettings(pane, [&](CBidAskModeSheet& sheet, HWND h) {
        HWND restore = ::GetDlgItem(h, 5052);
        HWND save = ::GetDlgItem(h, 5051);
        ASSERT_TRUE(restore && save);
        CRect tab, restoreRect;
        sheet.GetTabControl()->GetItemRect(1, &tab);
        sheet.GetTabControl()->ClientToScreen(&tab);
        ::GetWindowRect(restore, &restoreRect);
        EXPECT_GT(restoreRect.left, tab.right);
        SavePicture(h, "bidask-sheet-buttons.png");
        CBidAskDisplayPage& page = sheet.GetDisplayPage();
        EXPECT_TRUE(Checked(page, 1179));
        win32ui::ClickDlgItem(h, 5052);
        EXPECT_TRUE(Checked(page, 1180));
        win32ui::ClickDlgItem(page.m_hWnd, 1187);
        win32ui::ClickDlgItem(h, 5051);
    });
    AfxGetApp()->m_pMainWnd = savedMain;
    EXPECT_EQ(defaults->GetFreq(), 115);
    EXPECT_EQ(pane->GetSettings()->GetFreq(), 105) << "Cancel keeps the pane's own";
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
}

// Save as default applies the opened pages first: a refusing display page
// shows its message and nothing is asked or stored; once it accepts, the
// question is asked and the defaults take the record, marked as stored with
// their font.
TEST_F(BidAskSheet, SaveAsDefaultStopsAtARefusingPage) {
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
    auto* defaults = dynamic_cast<CBidAskModeData*>(GetDefaultPaneRecord()->GetModeData(7));
    ASSERT_NE(defaults, nullptr);
    defaults->SetFreq(101);
    defaults->SetFontStored(FALSE);
    CBidAskPaneWnd* pane = Make();
    ASSERT_TRUE(pane);
    answer = IDYES;
    RunSettings(pane, [&](CBidAskModeSheet& sheet, HWND h) {
        CBidAskDisplayPage& page = sheet.GetDisplayPage();
        win32ui::ClickDlgItem(page.m_hWnd, 1187);   // every update
        win32ui::ClickDlgItem(page.m_hWnd, 1199);   // neither chart
        win32ui::ClickDlgItem(page.m_hWnd, 1200);   // nor table
        messages.clear();
        EXPECT_FALSE(sheet.OnSaveAsDefault());
        ASSERT_EQ(messages.size(), 1u) << "the refusal alone, no question";
        EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43504).GetString());
        EXPECT_EQ(defaults->GetFreq(), 101);
        EXPECT_FALSE(defaults->IsFontStored());
        win32ui::ClickDlgItem(page.m_hWnd, 1200);   // the table again
        messages.clear();
        EXPECT_TRUE(sheet.OnSaveAsDefault());
        EXPECT_EQ(messages.size(), 1u) << "the question";
        EXPECT_EQ(defaults->GetFreq(), 115);
        EXPECT_TRUE(defaults->IsFontStored());
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    EXPECT_EQ(pane->GetSettings()->GetFreq(), 105) << "Cancel keeps the pane's own";
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
}

// Restore default asks first, normalises the default record and refreshes
// only the opened pages; the chart-list page opened later shows the defaults.
TEST_F(BidAskSheet, RestoreDefaultNormalisesAndRefreshesOpenedPages) {
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
    auto* defaults = dynamic_cast<CBidAskModeData*>(GetDefaultPaneRecord()->GetModeData(7));
    ASSERT_NE(defaults, nullptr);
    defaults->SetFreq(110);
    defaults->SetType(11);
    defaults->SetShowTitle(0);
    CBidAskPaneWnd* pane = Make([](CBidAskModeData& d) { d.SetFreq(101); });
    ASSERT_TRUE(pane);
    RunSettings(pane, [&](CBidAskModeSheet& sheet, HWND h) {
        CBidAskDisplayPage& page = sheet.GetDisplayPage();
        EXPECT_TRUE(Checked(page, 1180));
        answer = IDNO;
        sheet.OnRestoreDefault();
        EXPECT_EQ(sheet.GetRecord().GetFreq(), 101);
        answer = IDYES;
        sheet.OnRestoreDefault();
        EXPECT_EQ(sheet.GetRecord().GetFreq(), 105);
        EXPECT_EQ(sheet.GetRecord().GetType(), 5);
        EXPECT_TRUE(Checked(page, 1179));
        EXPECT_EQ(page.GetTypeCombo().GetCurSel(), 4);
        EXPECT_FALSE(sheet.GetChartListPage().IsInitialized());
        win32ui::ClickDlgItem(h, 1116);
        EXPECT_FALSE(Checked(sheet.GetChartListPage(), 1198));
        win32ui::ClickDlgItem(h, 1115);   // Alt+J back
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        win32ui::ClickDlgItem(h, IDCANCEL);
    });
    ASSERT_TRUE(ReadDefaultPaneRecord(nullptr));
}

// What the display page shows of values it has no entry for, and the chart
// switch bringing back the cycle box only with rotation on: a line width
// outside 1 to 5 selects nothing and is stored as 0; an interval the page has
// no radio for shows five minutes and is kept while no radio is clicked; the
// market entry is found by its place among all entries.
TEST_F(BidAskSheet, DisplayPageKeepsWhatItHasNoEntryFor) {
    CBidAskPaneWnd* pane = Make([](CBidAskModeData& d) { d.SetID("OTC.TW"); });
    ASSERT_TRUE(pane);
    CBidAskModeData* settings = pane->GetSettings();
    settings->SetLineWidth(7);
    settings->SetFreq(110);
    RunSettings(pane, [&](CBidAskModeSheet& sheet, HWND h) {
        CBidAskDisplayPage& page = sheet.GetDisplayPage();
        EXPECT_EQ(page.GetLineWidthCombo().GetCurSel(), -1);
        EXPECT_TRUE(Checked(page, 1179));
        EXPECT_FALSE(Checked(page, 1180) || Checked(page, 1187));
        ASSERT_EQ(page.GetMarketCombo().GetCount(), 2);
        EXPECT_EQ(page.GetMarketCombo().GetCurSel(), 1);

        // Chart off and on again: the cycle box stays grey while rotation is off.
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        for (int id : {1198, 1276, 1278, 1202}) EXPECT_TRUE(Enabled(page, id)) << id;
        EXPECT_FALSE(Enabled(page, 1121));
        win32ui::ClickDlgItem(page.m_hWnd, 1202);
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        EXPECT_FALSE(Enabled(page, 1121));
        win32ui::ClickDlgItem(page.m_hWnd, 1199);
        EXPECT_TRUE(Enabled(page, 1121));
        win32ui::ClickDlgItem(page.m_hWnd, 1202);
        win32ui::ClickDlgItem(h, IDOK);
        EXPECT_TRUE(sheet.IsEnded());
        EXPECT_EQ(sheet.GetRecord().GetFreq(), 110);
        EXPECT_EQ(sheet.GetRecord().GetLineWidth(), 0);
        EXPECT_EQ(sheet.GetRecord().GetID(), "OTC.TW");
    });
    EXPECT_TRUE(messages.empty());
}

} // namespace
