// The quote list's settings sheet over the simulated market: the pane hands
// it a copy and takes it back on OK; each page's controls, the switches that
// write the copy at once, the held row count, the group page's lists and
// button rules, the alert page's items and conditions, restore default.
// Pictures of every page when SORVIK_PICS names a folder.
#include "panes/quotelist/quotemodesheet.h"
#include "quotepane_fixture.h"

#include "common/base/qvcpathmgr.h"
#include "qvsymbol/qvsymbol.h"
#include "common/stock/stockmgr.h"
#include "test_home.h"

#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "qvcommon/qvcommon.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "win32/commctrl.h"
#include "win32/msgbox.h"
#include "win32/winbase.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string Text(UINT id) { return CStrUtil::LoadResourceString(id).GetString(); }

std::string ItemText(CListBox& list, int row) {
    CString text;
    if (row >= 0 && row < list.GetCount())
        list.GetText(row, text);
    return text.GetString();
}

class QuoteSheet : public panetest::QuotePaneFixture {
protected:
    void SetUp() override {
        // The login's rights: Taiwan (exchange 1) only.
        ASSERT_TRUE(QVSDefaultLogin("<Result><Data><ExchAuth><Exch ID=\"1\" Valid=\"Y\"/></ExchAuth></Data></Result>"));
        ASSERT_NO_FATAL_FAILURE(QuotePaneFixture::SetUp());
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDYES, &messages));
        winBoxes.Install(win32ui::SetMessageBoxResponder, sorvik::test::Answer(IDYES, &messages));
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        QuotePaneFixture::TearDown();
        QVSDefaultLogin("<Result><Data/></Result>");
    }
    // Runs the pane's settings command with `body` working the sheet.
    void RunSheet(const std::function<void(CQuoteModeSheet&, HWND)>& body) {
        bool ran = false;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            if (auto* sheet = dynamic_cast<CQuoteModeSheet*>(ev.dialog)) {
                ran = true;
                body(*sheet, ev.hDlg);
            }
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_TRUE(ran) << "the settings command opened the sheet";
    }
    static void Picture(HWND hwnd, const char* name) {
        win32ui::PumpPendingMessages();
        const char* dir = std::getenv("SORVIK_PICS");
        if (dir && *dir) {
            EXPECT_TRUE(win32ui::RenderWindowToPng(hwnd, (std::string(dir) + "/" + name).c_str()));
        }
    }
    static bool PressOk(CQuoteModeSheet& sheet, HWND hDlg) {
        win32ui::ClickDlgItem(hDlg, IDOK);
        return sheet.IsEnded() != FALSE;
    }

    std::vector<std::string> messages;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> winBoxes;
};

} // namespace

// OK on a changed copy leaves widths set by hand as they are: the automatic
// widths stay off.
TEST_F(QuoteSheet, OkKeepsTheWidthsSetByHand) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    ASSERT_NE(settings, nullptr);
    pane->ApplyResizedColumn(0, 80);
    pane->ApplyResizedColumn(2, 97);
    ASSERT_EQ(settings->GetAutoFit(), 0);
    ASSERT_NE(settings->GetColumnWidths()[0], 0u);
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        win32ui::ClickDlgItem(sheet.GetDisplayPage().m_hWnd, 1199);
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_EQ(settings->GetAutoFit(), 0) << "no automatic widths after OK";
    ASSERT_GT(settings->GetColumnWidths().GetSize(), 2);
    EXPECT_EQ(settings->GetColumnWidths()[2], 97u);
}

// Switches clicked go into the copy at once, the pane keeps its record until
// OK; the spin boxes and faces are read on OK; a row count out of range keeps
// the sheet open; Cancel drops everything.
TEST_F(QuoteSheet, PaneTakesTheEditedCopyBackOnOk) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    ASSERT_NE(settings, nullptr);
    const int title = settings->GetShowTitle();
    bool copyOnly = false;
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        CQuoteDisplayPage& display = sheet.GetDisplayPage();
        ASSERT_TRUE(display.IsInitialized());
        EXPECT_GE(display.GetColumnSets().GetCurSel(), 0) << "the pane's column set is selected";
        CString listName;
        display.GetDlgItem(1121)->GetWindowText(listName);
        EXPECT_FALSE(listName.IsEmpty());
        EXPECT_TRUE(display.GetDlgItem(1104)->IsWindowEnabled()) << "a user list's groups can be edited";
        CString fields;
        display.GetDlgItem(1123)->GetWindowText(fields);
        EXPECT_FALSE(fields.IsEmpty()) << "the column set's field names";
        EXPECT_FALSE(display.GetDlgItem(1122)->IsWindowEnabled()) << "no paging: no paging time";
        Picture(hDlg, "quote-sheet-display.png");

        win32ui::ClickDlgItem(display.m_hWnd, 1199);
        copyOnly = sheet.GetRecord().GetShowTitle() != title && settings->GetShowTitle() == title;
        win32ui::ClickDlgItem(display.m_hWnd, 1202);
        EXPECT_TRUE(display.GetDlgItem(1122)->IsWindowEnabled());
        display.GetDlgItem(1122)->SetWindowText("20");
        display.GetDlgItem(1125)->SetWindowText("2");
        display.GetDlgItem(1124)->SetWindowText("9");
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_TRUE(copyOnly);
    EXPECT_EQ(settings->GetShowTitle(), title ? 0 : 1);
    EXPECT_EQ(settings->GetCycleMode(), 1);
    EXPECT_EQ(settings->GetCycleTime(), 20);
    EXPECT_EQ(settings->GetRow(), 5) << "held to 1..5";
    EXPECT_EQ(settings->GetColumn(), 2);
    EXPECT_EQ(pane->GetGridCount(), 10) << "the pane laid out its new grids";

    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        win32ui::ClickDlgItem(sheet.GetDisplayPage().m_hWnd, 1199);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(settings->GetShowTitle(), title ? 0 : 1) << "cancelled";
}

// The group page offers the user's lists and the market groups that have
// sub-groups; add, remove and the move rules; the chosen entries and their
// switches reach the record.
TEST_F(QuoteSheet, GroupPageListsTheGroupsThePanePagesThrough) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(1);
        CQuoteGroupPage& groups = sheet.GetGroupPage();
        ASSERT_TRUE(groups.IsInitialized());
        CListBox& available = groups.GetAvailable();
        CCheckListBox& chosen = groups.GetChosen();
        ASSERT_GE(available.GetCount(), 2) << "the user's lists and at least one market";
        EXPECT_EQ(ItemText(available, 0), Text(46101));
        EXPECT_EQ(chosen.GetCount(), 0);
        EXPECT_FALSE(groups.GetDlgItem(1104)->IsWindowEnabled()) << "nothing to remove";
        const int offered = available.GetCount();
        const std::string second = ItemText(available, 1);
        // add the first two: each is checked and leaves the available list
        available.SetCurSel(0);
        win32ui::ClickDlgItem(groups.m_hWnd, 1103);
        available.SetCurSel(0);
        win32ui::ClickDlgItem(groups.m_hWnd, 1103);
        ASSERT_EQ(chosen.GetCount(), 2);
        EXPECT_EQ(available.GetCount(), offered - 2);
        EXPECT_EQ(chosen.GetCheck(0), 1);
        EXPECT_EQ(ItemText(chosen, 1), second);
        // the last item cannot move down, the first moves down to the end
        EXPECT_FALSE(groups.GetDlgItem(1102)->IsWindowEnabled());
        chosen.SetCurSel(0);
        groups.SendMessage(WM_COMMAND, MAKEWPARAM(1226, LBN_SELCHANGE), reinterpret_cast<LPARAM>(chosen.m_hWnd));
        EXPECT_FALSE(groups.GetDlgItem(1101)->IsWindowEnabled());
        win32ui::ClickDlgItem(groups.m_hWnd, 1102);
        EXPECT_EQ(ItemText(chosen, 1), Text(46101));
        chosen.SetCheck(1, 0);
        Picture(hDlg, "quote-sheet-groups.png");
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    ASSERT_EQ(settings->GetGroupTypes().GetSize(), 2);
    EXPECT_EQ(settings->GetGroupTypes()[0], 2u) << "a market group";
    EXPECT_EQ(settings->GetGroupTypes()[1], 1u) << "the user's lists";
    EXPECT_EQ(settings->GetGroupIDs()[1], CString(""));
    ASSERT_EQ(settings->GetSelectedGroups().GetSize(), 1);
    EXPECT_EQ(settings->GetSelectedGroups()[0], 0u);

    // opened again: the chosen entries come back, removing both empties it
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(1);
        CQuoteGroupPage& groups = sheet.GetGroupPage();
        CCheckListBox& chosen = groups.GetChosen();
        ASSERT_EQ(chosen.GetCount(), 2);
        EXPECT_EQ(chosen.GetCheck(0), 1);
        EXPECT_EQ(chosen.GetCheck(1), 0);
        win32ui::ClickDlgItem(groups.m_hWnd, 1104);
        win32ui::ClickDlgItem(groups.m_hWnd, 1104);
        EXPECT_EQ(chosen.GetCount(), 0);
        EXPECT_FALSE(groups.GetDlgItem(1104)->IsWindowEnabled());
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_EQ(settings->GetGroupIDs().GetSize(), 0);
}

// The alert page offers the items of the alert categories by sub-category;
// an added item carries its exchange's suffix; only the login's exchanges
// show a condition; an unchecked condition keeps what was stored.
TEST_F(QuoteSheet, AlertPageChoosesItemsAndConditions) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    QuoteAlertConditionList stored;
    CAlertCondition kept(1, 0, 0);
    kept.m_params = {300};
    stored.push_back(kept);
    settings->SetAlertConditions(stored);
    std::string added;
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(2);
        CQuoteAlertPage& alerts = sheet.GetAlertPage();
        ASSERT_TRUE(alerts.IsInitialized());
        ASSERT_GT(alerts.GetCategories().GetCount(), 0) << "the alert categories of the symbol library";
        ASSERT_GT(alerts.GetAvailable().GetCount(), 0);
        // Taiwan only: Hong Kong and China are hidden with their parameters
        EXPECT_TRUE(alerts.GetDlgItem(1198)->IsWindowVisible());
        EXPECT_FALSE(alerts.GetDlgItem(1199)->IsWindowVisible());
        EXPECT_FALSE(alerts.GetDlgItem(1122)->IsWindowVisible());
        EXPECT_FALSE(alerts.GetDlgItem(1246)->IsWindowVisible());
        EXPECT_EQ(alerts.GetSpin(0).GetValue(), 300) << "the stored parameter";
        alerts.GetAvailable().SetCurSel(0);
        added = ItemText(alerts.GetAvailable(), 0);
        win32ui::ClickDlgItem(alerts.m_hWnd, 1107);
        ASSERT_EQ(alerts.GetChosen().GetCount(), 1);
        CString category;
        alerts.GetCategories().GetLBText(alerts.GetCategories().GetCurSel(), category);
        EXPECT_EQ(ItemText(alerts.GetChosen(), 0),
                  added + CQuoteAlertPage::ExchangeSuffix(CQuoteAlertPage::ExchangeFromCategoryName(category)).GetString());
        alerts.GetSpin(0).SetWindowText("900");   // unchecked: not kept
        win32ui::ClickDlgItem(alerts.m_hWnd, 1201);
        Picture(hDlg, "quote-sheet-alerts.png");
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    ASSERT_EQ(settings->GetSelectAlertID().GetSize(), 1);
    EXPECT_EQ(settings->GetCheckedAlertID().GetSize(), 1) << "an added item is checked";
    EXPECT_EQ(settings->GetShowMessageField(), 1);
    const QuoteAlertConditionList& now = settings->GetAlertConditions();
    ASSERT_EQ(now.size(), 3u) << "one condition per exchange of the page";
    EXPECT_EQ(now[0].m_params, std::vector<int>{300});
    EXPECT_FALSE(now[0].m_enabled);
}

// Conditions of exchanges the login may not use (Taiwan only here) stay
// hidden with their parameters and labels and come back as they were stored;
// conditions with no box on the page are dropped.
TEST_F(QuoteSheet, AlertConditionsOfHiddenExchangesKeepTheirStoredValues) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    QuoteAlertConditionList stored;
    for (auto [id, enabled, param] : {std::tuple{7, 1, 40}, std::tuple{8, 0, 2000}, std::tuple{9, 1, 5}}) {
        CAlertCondition c(id, 0, enabled);
        c.m_params = {param};
        stored.push_back(c);
    }
    settings->SetAlertConditions(stored);
    bool ended = false;
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(2);
        CQuoteAlertPage& alerts = sheet.GetAlertPage();
        for (int id : {1199, 1200, 1122, 1123, 1246, 1157, 1247, 1158})
            EXPECT_FALSE(alerts.GetDlgItem(id)->IsWindowVisible()) << id;
        EXPECT_FALSE(alerts.GetDlgItem(1199)->IsWindowEnabled());
        EXPECT_EQ(alerts.IsDlgButtonChecked(1199), BST_CHECKED) << "the stored switch, hidden";
        EXPECT_EQ(alerts.GetSpin(1).GetValue(), 40);
        EXPECT_EQ(alerts.GetSpin(2).GetValue(), 2000);
        alerts.GetSpin(2).SetWindowText("5000");
        ended = PressOk(sheet, hDlg);
    });
    EXPECT_TRUE(ended);
    const QuoteAlertConditionList& now = settings->GetAlertConditions();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0].m_id, 1);
    EXPECT_FALSE(now[0].m_enabled);
    EXPECT_TRUE(now[0].m_params.empty());
    EXPECT_EQ(now[1].m_id, 7);
    EXPECT_TRUE(now[1].m_enabled);
    EXPECT_EQ(now[1].m_params, std::vector<int>{40});
    EXPECT_EQ(now[2].m_id, 8);
    EXPECT_FALSE(now[2].m_enabled);
    EXPECT_EQ(now[2].m_params, std::vector<int>{2000}) << "unchecked: the stored value, not the box's";
}

// The alert categories keep their names in both editions: the simplified
// edition still tells their exchange, so it offers and keeps the same items.
TEST_F(QuoteSheet, AlertCategoriesNameTheirExchangeInBothEditions) {
    ASSERT_NE(MakePane("Q201", 1, 1, 12), nullptr);
    const sorvik::res::Edition saved = sorvik::res::CurrentEdition();
    for (sorvik::res::Edition edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        SCOPED_TRACE(sorvik::res::EditionRegion(edition));
        sorvik::res::SelectEdition(edition);
        RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
            sheet.SetActivePage(2);
            CQuoteAlertPage& alerts = sheet.GetAlertPage();
            ASSERT_GT(alerts.GetCategories().GetCount(), 0);
            CString category;
            alerts.GetCategories().GetLBText(0, category);
            EXPECT_EQ(CQuoteAlertPage::ExchangeFromCategoryName(category), 1) << category.GetString();
            EXPECT_GT(alerts.GetAvailable().GetCount(), 0) << "the category's items";
            win32ui::ClickDlgItem(hDlg, IDCANCEL);
        });
    }
    sorvik::res::SelectEdition(saved);
}

// Entries the page cannot offer are dropped when it opens (an extra group
// without the feature for it), and OK removes them from the record; the
// system lists are offered only when there are any.
TEST_F(QuoteSheet, GroupPageDropsEntriesItCannotOffer) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    settings->GetGroupIDs().RemoveAll();
    settings->GetGroupIDs().Add("EXTRA01");
    settings->GetGroupTypes().RemoveAll();
    settings->GetGroupTypes().Add(7);
    settings->GetSelectedGroups().RemoveAll();
    settings->GetSelectedGroups().Add(0);
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    ASSERT_NE(lists, nullptr);
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(1);
        CQuoteGroupPage& groups = sheet.GetGroupPage();
        EXPECT_EQ(groups.GetChosen().GetCount(), 0);
        bool systemLists = false;
        for (int row = 0; row < groups.GetAvailable().GetCount(); ++row)
            systemLists = systemLists || ItemText(groups.GetAvailable(), row) == Text(46102);
        EXPECT_EQ(systemLists, lists->GetQVSymbolListCount(6) != 0);
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_EQ(settings->GetGroupIDs().GetSize(), 0);
    EXPECT_EQ(settings->GetSelectedGroups().GetSize(), 0);
}

// Without a selection the group page asks for one (add, remove, move) and the
// alert page does nothing; without the symbol-list library neither page
// offers anything; adding the last alert item empties the available list.
TEST_F(QuoteSheet, PagesWithoutSelectionOrLibrary) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(1);
        CQuoteGroupPage& groups = sheet.GetGroupPage();
        groups.GetAvailable().SetCurSel(0);
        win32ui::ClickDlgItem(groups.m_hWnd, 1103);
        ASSERT_EQ(groups.GetChosen().GetCount(), 1);
        for (int id : {1103, 1104, 1101, 1102}) {
            SCOPED_TRACE(id);
            groups.GetAvailable().SetCurSel(-1);
            groups.GetChosen().SetCurSel(-1);
            ::EnableWindow(groups.GetDlgItem(id)->m_hWnd, TRUE);
            messages.clear();
            win32ui::ClickDlgItem(groups.m_hWnd, id);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find(Text(43500)), std::string::npos);
        }
        EXPECT_EQ(groups.GetChosen().GetCount(), 1) << "nothing moved or removed";

        sheet.SetActivePage(2);
        CQuoteAlertPage& alerts = sheet.GetAlertPage();
        CAlertListBox& available = alerts.GetAvailable();
        ASSERT_GT(available.GetCount(), 0);
        available.SetCurSel(0);
        win32ui::ClickDlgItem(alerts.m_hWnd, 1107);
        ASSERT_EQ(alerts.GetChosen().GetCount(), 1);
        messages.clear();
        for (int id : {1107, 1108, 1105, 1106}) {
            available.SetCurSel(-1);
            alerts.GetChosen().SetCurSel(-1);
            ::EnableWindow(alerts.GetDlgItem(id)->m_hWnd, TRUE);
            win32ui::ClickDlgItem(alerts.m_hWnd, id);
        }
        EXPECT_TRUE(messages.empty()) << "missing selections pass without a message";
        EXPECT_EQ(alerts.GetChosen().GetCount(), 1);
        while (available.GetCount() > 0) {
            available.SetCurSel(0);
            win32ui::ClickDlgItem(alerts.m_hWnd, 1107);
        }
        EXPECT_FALSE(alerts.GetDlgItem(1107)->IsWindowEnabled()) << "nothing left to add";
        EXPECT_TRUE(alerts.GetDlgItem(1108)->IsWindowEnabled());
        EXPECT_EQ(::GetFocus(), alerts.GetDlgItem(1108)->m_hWnd);

        CStockMgr* stocks = g_pStockMgr;
        g_pStockMgr = nullptr;
        groups.InitControls();
        alerts.InitControls();
        g_pStockMgr = stocks;
        EXPECT_EQ(groups.GetAvailable().GetCount(), 0) << "not even the user's lists";
        EXPECT_EQ(groups.GetChosen().GetCount(), 0);
        EXPECT_EQ(alerts.GetCategories().GetCount(), 0);
        EXPECT_EQ(alerts.GetSubCategories().GetCount(), 0);
        EXPECT_EQ(available.GetCount(), 0);
        EXPECT_EQ(alerts.GetChosen().GetCount(), 0);
        groups.InitControls();
        EXPECT_EQ(ItemText(groups.GetAvailable(), 0), Text(46101)) << "the library back: the lists again";
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
}

// The condition boxes: Hong Kong and China need a trading service for them
// besides the login's rights; a condition the record lacks shows its
// defaults; only the parameters of checked conditions are held to range.
TEST_F(QuoteSheet, AlertConditionsFollowRightsDefaultsAndChecks) {
    ASSERT_TRUE(QVSDefaultLogin("<Result><Data><ExchAuth><Exch ID=\"1\" Valid=\"Y\"/><Exch ID=\"7\" Valid=\"Y\"/>"
                                "<Exch ID=\"8\" Valid=\"Y\"/></ExchAuth></Data></Result>"));
    std::vector<int> permitted;
    ASSERT_TRUE(alertcond::PermittedConditionExchanges(FALSE, permitted));
    EXPECT_EQ(permitted, std::vector<int>{1}) << "no trading service for Hong Kong and China";
    ASSERT_TRUE(alertcond::PermittedConditionExchanges(TRUE, permitted));
    EXPECT_NE(std::find(permitted.begin(), permitted.end(), 1), permitted.end());
    for (int id : permitted)
        EXPECT_TRUE(id == 1 || id == 7 || id == 8) << id;

    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    settings->SetAlertConditions(QuoteAlertConditionList());
    bool ended = false;
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(2);
        CQuoteAlertPage& alerts = sheet.GetAlertPage();
        EXPECT_EQ(alerts.IsDlgButtonChecked(1198), BST_UNCHECKED);
        EXPECT_EQ(alerts.GetSpin(0).GetValue(), 100);
        EXPECT_EQ(alerts.GetSpin(1).GetValue(), 15);
        EXPECT_EQ(alerts.GetSpin(2).GetValue(), 1000);
        EXPECT_EQ(alerts.GetDlgItem(1199)->IsWindowVisible() != FALSE, alerts.HasTradeService() != FALSE);
        alerts.GetSpin(0).SetWindowText("50");   // below the least, unchecked: accepted, not stored
        ended = PressOk(sheet, hDlg);
    });
    EXPECT_TRUE(ended);
    ASSERT_EQ(settings->GetAlertConditions().size(), 3u);
    EXPECT_TRUE(settings->GetAlertConditions()[0].m_params.empty());
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        sheet.SetActivePage(2);
        CQuoteAlertPage& alerts = sheet.GetAlertPage();
        win32ui::ClickDlgItem(alerts.m_hWnd, 1198);
        alerts.GetSpin(0).SetWindowText("50");
        EXPECT_FALSE(PressOk(sheet, hDlg)) << "a checked condition's parameter is held to range";
        alerts.GetSpin(0).SetWindowText("250");
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    ASSERT_EQ(settings->GetAlertConditions().size(), 3u);
    EXPECT_TRUE(settings->GetAlertConditions()[0].m_enabled);
    EXPECT_EQ(settings->GetAlertConditions()[0].m_params, std::vector<int>{250});
}

// The sheet's invisible mnemonic buttons (D, G, A: 1115 to 1117) switch to
// the display, group and alert pages.
TEST_F(QuoteSheet, MnemonicButtonsSwitchPages) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        for (auto [id, page, caption] : {std::tuple{1116, 1, "(&G)"}, std::tuple{1117, 2, "(&A)"}, std::tuple{1115, 0, "(&D)"}}) {
            CWnd* key = sheet.GetDlgItem(id);
            ASSERT_NE(key, nullptr) << id;
            CString text;
            key->GetWindowText(text);
            EXPECT_EQ(text, CString(caption));
            win32ui::ClickDlgItem(hDlg, id);
            EXPECT_EQ(sheet.GetActiveIndex(), page) << id;
        }
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
}

// Typed Alt+G, Alt+A and Alt+D, from a control of the shown page, switch to
// the group, alert and display pages; the letter alone stays with the control.
TEST_F(QuoteSheet, AltLettersTypedInThePageSwitchPages) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    constexpr UINT kAlt = 0x20;
    std::vector<int> pages;
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        auto type = [&](UINT key, UINT modifiers) {
            HWND focus = ::GetNextDlgTabItem(sheet.GetActivePage()->m_hWnd, nullptr, FALSE);
            ASSERT_NE(focus, nullptr);
            ::SetFocus(focus);
            win32ui::SimulateKey(focus, key, true, modifiers);
            win32ui::SimulateKey(focus, key, false, modifiers);
            win32ui::PumpPendingMessages();
            pages.push_back(sheet.GetActiveIndex());
        };
        type('G', kAlt);
        type('A', kAlt);
        type('G', 0);
        type('D', kAlt);
        EXPECT_TRUE(sheet.GetGroupPage().IsInitialized());
        EXPECT_TRUE(sheet.GetAlertPage().IsInitialized());
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 2, 0}));
}

// Settings the libraries no longer know: a column set falls back to the
// default set in the combo (the copy keeps its id until a set is picked), a
// face that is not installed to the default face (stored on OK), a group the
// symbol library does not know leaves the list name as it was.
TEST_F(QuoteSheet, DisplayPageFallsBackForUnknownSettings) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    settings->SetTitleListID("NoSuchColumnSet");
    settings->SetTextFontFace("No Such Face");
    CString before = "kept";
    EXPECT_FALSE(CQuoteDisplayPage::ListNameText(2, "NoSuchGroup", before));
    EXPECT_EQ(before, CString("kept"));
    CString fallback;
    EXPECT_TRUE(CQuoteDisplayPage::ListNameText(1, "", fallback));
    CString other;
    EXPECT_TRUE(CQuoteDisplayPage::ListNameText(9, "x", other));
    EXPECT_EQ(other, fallback) << "any other kind shows the default list";
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        CQuoteDisplayPage& display = sheet.GetDisplayPage();
        EXPECT_GE(display.GetColumnSets().GetCurSel(), 0) << "the default column set";
        EXPECT_EQ(sheet.GetRecord().GetTitleListID(), CString("NoSuchColumnSet"));
        CString face;
        if (display.GetTextFaces().GetCurSel() >= 0)
            display.GetTextFaces().GetLBText(display.GetTextFaces().GetCurSel(), face);
        if (display.GetTextFaces().FindString(-1, CStrUtil::LoadResourceString(36021)) >= 0)
            EXPECT_EQ(face.Left(CStrUtil::LoadResourceString(36021).GetLength()), CStrUtil::LoadResourceString(36021));
        EXPECT_EQ(sheet.GetRecord().GetTextFontFace(), CString("No Such Face")) << "until the page is applied";
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_NE(settings->GetTextFontFace(), CString("No Such Face"));
}

// Restore default takes the default quote record without its column widths.
TEST_F(QuoteSheet, RestoreDefaultDropsTheColumnWidths) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    auto* defaults = dynamic_cast<CQuoteModeData*>(GetDefaultPaneRecord()->GetModeData(4));
    ASSERT_NE(defaults, nullptr);
    defaults->ResetColumnWidths(4);
    defaults->SetRow(3);
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        sheet.GetRecord().SetRow(1);
        sheet.OnRestoreDefault();
        EXPECT_EQ(sheet.GetRecord().GetRow(), 3);
        EXPECT_EQ(sheet.GetRecord().GetColumnWidths().GetSize(), 0);
        EXPECT_EQ(sheet.GetDisplayPage().GetRowSpin().GetValue(), 3) << "the opened page shows it";
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(defaults->GetColumnWidths().GetSize(), 4) << "the default record itself is unchanged";
}

// The display page's new and edit buttons show their pictures beside their
// captions; the separator placeholders are hidden. Without headings to show
// (no heading count) the heading switch and its sort radios are off; a click
// on the switch turns the radios on as it checks.
TEST_F(QuoteSheet, DisplayPageButtonsAndHeadingSwitch) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    settings->SetSubTitleCnt(0);
    settings->SetShowSubTitle(1);
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        CQuoteDisplayPage& display = sheet.GetDisplayPage();
        for (auto [id, cell] : {std::pair{1102, 5}, std::pair{1103, 6}}) {
            auto* button = dynamic_cast<CQVIconButton*>(display.GetDlgItem(id));
            ASSERT_NE(button, nullptr) << id;
            EXPECT_EQ(button->GetCell(), cell) << id;
            EXPECT_EQ(button->GetDisplayStyle(), 16) << id << ": picture and caption";
        }
        EXPECT_FALSE(display.GetDlgItem(1156)->IsWindowVisible());
        EXPECT_FALSE(display.GetDlgItem(1157)->IsWindowVisible());
        EXPECT_FALSE(display.GetDlgItem(1206)->IsWindowEnabled()) << "no headings to show";
        EXPECT_FALSE(display.GetDlgItem(1178)->IsWindowEnabled());
        EXPECT_FALSE(display.GetDlgItem(1179)->IsWindowEnabled());
        // the click handler follows the check state alone
        for (const UINT state : {BST_CHECKED, BST_UNCHECKED}) {
            display.CheckDlgButton(1206, state);
            display.SendMessage(WM_COMMAND, MAKEWPARAM(1206, BN_CLICKED), 0);
            EXPECT_EQ(display.GetDlgItem(1178)->IsWindowEnabled() != FALSE, state == BST_CHECKED);
            EXPECT_EQ(display.GetDlgItem(1179)->IsWindowEnabled() != FALSE, state == BST_CHECKED);
            EXPECT_EQ(sheet.GetRecord().GetShowSubTitle(), state == BST_CHECKED ? 1 : 0);
        }
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
}

// Each switch of the display page: those written on click change the sheet's
// copy at once, the others only when the page is applied; OK brings all of
// them to the pane. With paging off the paging time is neither checked nor
// stored.
TEST_F(QuoteSheet, DisplaySwitchesReachTheRecordWhenTheirRowSays) {
    using Get = int (*)(const CQuoteModeData&);
    struct Case {
        int id;
        Get get;
        bool onClick;
    } const cases[] = {
        {1199, [](const CQuoteModeData& d) { return d.GetShowTitle(); }, true},
        {1202, [](const CQuoteModeData& d) { return d.GetCycleMode(); }, true},
        {1198, [](const CQuoteModeData& d) { return d.GetLockSymbol(); }, true},
        {1205, [](const CQuoteModeData& d) { return static_cast<int>(d.GetLockGroup()); }, true},
        {1207, [](const CQuoteModeData& d) { return d.GetBkCue(); }, true},
        {1200, [](const CQuoteModeData& d) { return d.GetShowHeader(); }, false},
        {1201, [](const CQuoteModeData& d) { return d.GetShowUpDownSymbol(); }, false},
        {1203, [](const CQuoteModeData& d) { return d.GetShowSuttle(); }, false},
        {1204, [](const CQuoteModeData& d) { return d.GetShowCursor(); }, false},
    };
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    settings->SetCycleMode(0);
    settings->SetCycleTime(10);
    settings->SetPartialSort(0);
    settings->SetShowSubTitle(1);
    settings->SetSubTitleCnt(2);
    std::vector<int> before;
    for (const Case& c : cases)
        before.push_back(c.get(*settings));
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        CQuoteDisplayPage& display = sheet.GetDisplayPage();
        display.GetDlgItem(1122)->SetWindowText("500");   // paging still off: ignored
        for (size_t i = 0; i < std::size(cases); ++i) {
            if (cases[i].id == 1202)
                continue;
            win32ui::ClickDlgItem(display.m_hWnd, cases[i].id);
            EXPECT_EQ(cases[i].get(sheet.GetRecord()) != before[i], cases[i].onClick) << cases[i].id;
        }
        ASSERT_TRUE(display.GetDlgItem(1179)->IsWindowEnabled()) << "headings shown: their sort can be chosen";
        win32ui::ClickDlgItem(display.m_hWnd, 1179);
        EXPECT_EQ(sheet.GetRecord().GetPartialSort(), 1) << "sorted within each heading";
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].id != 1202)
            EXPECT_NE(cases[i].get(*settings), before[i]) << cases[i].id;
    EXPECT_EQ(settings->GetCycleMode(), 0);
    EXPECT_EQ(settings->GetCycleTime(), 10) << "paging off: the time is not stored";
    EXPECT_EQ(settings->GetPartialSort(), 1);
}

// The paging time and the grid counts have their arrows; the row arrows step
// the count up to its top of 5, and OK stores it.
TEST_F(QuoteSheet, DisplayPageSpinBoxesHaveArrows) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    CQuoteModeData* settings = pane->GetQuoteModeData();
    settings->SetRow(4);
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        CQuoteDisplayPage& display = sheet.GetDisplayPage();
        auto arrowsOf = [&](CWnd& box) {
            for (HWND h = ::GetWindow(display.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
                char cls[64] = {};
                ::GetClassName(h, cls, sizeof cls);
                if (std::string(cls) == UPDOWN_CLASS &&
                    ::SendMessage(h, UDM_GETBUDDY, 0, 0) == reinterpret_cast<LRESULT>(box.m_hWnd))
                    return h;
            }
            return HWND{};
        };
        EXPECT_NE(arrowsOf(display.GetCycleSpin()), nullptr) << "paging time";
        EXPECT_NE(arrowsOf(display.GetColumnSpin()), nullptr) << "columns";
        HWND rows = arrowsOf(display.GetRowSpin());
        ASSERT_NE(rows, nullptr) << "rows";
        RECT r;
        ::GetClientRect(rows, &r);
        for (int i = 0; i < 2; ++i) {
            win32ui::SimulateMouse(rows, WM_LBUTTONDOWN, r.right / 2, 2, MK_LBUTTON);
            win32ui::SimulateMouse(rows, WM_LBUTTONUP, r.right / 2, 2, 0);
            win32ui::PumpPendingMessages();
        }
        EXPECT_EQ(display.GetRowSpin().GetValue(), 5) << "held at the top";
        EXPECT_TRUE(PressOk(sheet, hDlg));
    });
    EXPECT_EQ(settings->GetRow(), 5);
}

// Save as default: No stores nothing; Yes stores the sheet's copy as the
// default quote record without column widths, from the first column and
// with its fonts, and writes the defaults file; the copy keeps its own.
TEST_F(QuoteSheet, SaveAsDefaultStoresTheCopyFromTheFirstColumn) {
    sorvik::test::TempHome defaultsHome;
    ASSERT_TRUE(GetQvcPathMgr().Init());
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    auto* defaults = dynamic_cast<CQuoteModeData*>(GetDefaultPaneRecord()->GetModeData(4));
    ASSERT_NE(defaults, nullptr);
    CQuoteModeData kept;
    kept.CopyFrom(*defaults);
    defaults->SetRow(1);
    RunSheet([&](CQuoteModeSheet& sheet, HWND hDlg) {
        sheet.GetRecord().ResetColumnWidths(4);
        sheet.GetRecord().SetFirstCol(3);
        sheet.GetDisplayPage().GetRowSpin().SetValue(4);
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDNO, &messages));
        EXPECT_FALSE(sheet.OnSaveAsDefault());
        EXPECT_EQ(defaults->GetRow(), 1) << "No stores nothing";
        EXPECT_EQ(sheet.GetRecord().GetRow(), 4) << "the page was applied before the question";
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDYES, &messages));
        EXPECT_TRUE(sheet.OnSaveAsDefault());
        EXPECT_EQ(defaults->GetRow(), 4);
        EXPECT_EQ(defaults->GetColumnWidths().GetSize(), 0);
        EXPECT_EQ(defaults->GetFirstCol(), 0);
        EXPECT_EQ(defaults->IsFontStored(), 1);
        EXPECT_EQ(sheet.GetRecord().GetFirstCol(), 3);
        EXPECT_EQ(sheet.GetRecord().GetColumnWidths().GetSize(), 4);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_TRUE(::PathFileExists(GetQvcPathMgr().GetUserDataDir() + "\\def.xml")) << "the defaults file written";
    // The next start reads the file back: the stored record with its fonts.
    const CString textFace = defaults->GetTextFontFace();
    const CPaneRecord before = *GetDefaultPaneRecord();
    ASSERT_TRUE(GetQvcPathMgr().LoadDefaultPaneRecord());
    auto* read = dynamic_cast<CQuoteModeData*>(GetDefaultPaneRecord()->GetModeData(4));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRow(), 4) << "the file reads back";
    EXPECT_EQ(read->IsFontStored(), 1);
    EXPECT_EQ(std::string(read->GetTextFontFace()), std::string(textFace));
    EXPECT_EQ(read->GetFirstCol(), 0);
    *GetDefaultPaneRecord() = before;
    defaults = dynamic_cast<CQuoteModeData*>(GetDefaultPaneRecord()->GetModeData(4));
    ASSERT_NE(defaults, nullptr);
    defaults->CopyFrom(kept);
}

// A quote settings sheet opened while another is open ends the open one as
// if Cancel had been pressed: the pane keeps its own settings.
TEST_F(QuoteSheet, ANewQuoteSheetCancelsTheOpenOne) {
    ASSERT_NE(MakePane("Q200", 1, 1, 12), nullptr);
    const int row = pane->GetQuoteModeData()->GetRow();
    RunSheet([&](CQuoteModeSheet& sheet, HWND) {
        sheet.GetRecord().SetRow(row + 1);
        CQuoteModeSheet newer(pane);
        EXPECT_TRUE(newer.HasMutex());
        EXPECT_TRUE(sheet.IsEnded());
    });
    EXPECT_EQ(pane->GetQuoteModeData()->GetRow(), row);
}

// The field names break a line before the name that would cross the
// line's width; each further line is one width longer.
TEST(QuoteSheetFieldText, LinesBreakBeforeTheNameThatCrossesTheLimit) {
    auto width = [](const CString& s) { return s.GetLength() * 10; };
    struct Case {
        std::vector<CString> names;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{"AAAA"}, "AAAA"},
        {{"AAAA", "BBBB", "CCCC"}, "AAAA BBBB\r\nCCCC"},        // 90 + 40 > 100
        {{"AAAAAAAAAAAA", "BB", "CC"}, "AAAAAAAAAAAA\r\nBB CC"},  // the second line may run to 200
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQuoteDisplayPage::BuildFieldText(c.names, 100, width), CString(c.text));
}
