// The tick pane's settings sheet (6115): the kind lists of its pages, a
// round trip of the settings record through the three pages, refusals that
// keep the sheet open, and restoring and saving the default record.
#include "panes/tick/pane/tickmodesheet.h"
#include "panes/tick/pane/tickpanerules.h"

#include "kit/xtpcommandbars.h"
#include "pages/records/defaultpanerecord.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "tick_pane_fixture.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ticktest {
namespace {

using tickmodesheet::OrderedKinds;
using tickmodesheet::RotationKinds;
using tickmodesheet::SubchartKinds;

// Works the settings sheet through its controls and then reads the records it should or should not
// have changed. The kind-list tests call the list functions directly; the others make a pane and
// open the sheet with command 6115, mostly through RunSheet. Their callback runs while the sheet
// is open, copies what it sees into locals of the test and ends with a click on OK or Cancel.
// Edits go to the sheet's own record and reach the pane's record on OK, so the expectations about
// the pane come after the sheet has closed.
int IndexOf(const std::vector<int>& kinds, int kind) {
    auto it = std::find(kinds.begin(), kinds.end(), kind);
    // Positions count from 0 and a missing kind gives -1, which is why Has tests for 0 or more.
    return it == kinds.end() ? -1 : static_cast<int>(it - kinds.begin());
}

bool Has(const std::vector<int>& kinds, int kind) { return IndexOf(kinds, kind) >= 0; }

// A click on a layout picture of the general page.
void ClickLayout(CTickGeneralPage& page, int layout) {
    // The pictures of layouts 1 to 5 have the control numbers 1103 to 1107. A failed assertion
    // here leaves only this helper; the calling callback goes on.
    CWnd* icon = page.GetDlgItem(1102 + layout);
    ASSERT_NE(icon, nullptr);
    // The point (2, 2) is in the picture's own client coordinates. Button down and up both go
    // there, so that the release completes a click on the same control.
    icon->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    icon->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

TEST(TickSheetKinds, SubchartListsFollowTheLayoutAndTheOrderPairs) {
    struct Case {
        int layout;
        bool kind1;
        bool kind2;
        int defaultKind;
    } cases[] = {{1, true, true, 1}, {2, false, true, 2}, {3, false, true, 2}, {4, false, false, 3},
                 {5, false, false, 3}};
    // Each layout is checked for kinds 1 and 2, for its default and for the kinds that no layout
    // may offer in this list.
    for (const Case& c : cases) {
        const std::vector<int> kinds = SubchartKinds(c.layout);
        EXPECT_EQ(Has(kinds, 1), c.kind1) << c.layout;
        EXPECT_EQ(Has(kinds, 2), c.kind2) << c.layout;
        EXPECT_EQ(tickmodesheet::DefaultSubchart(c.layout), c.defaultKind);
        for (int never : {32, 33, 34, 35, 41, 43, 44}) EXPECT_FALSE(Has(kinds, never)) << never;
    }
    // Layout 0 is outside the five layouts and has no default kind, which is reported as 0.
    EXPECT_EQ(tickmodesheet::DefaultSubchart(0), 0);
    const std::vector<int> kinds = SubchartKinds(1);
    // Moved kinds sit right before their anchors; the rest keep numeric order.
    struct Before {
        std::vector<int> moved;
        int anchor;
    } befores[] = {{{20}, 14}, {{21}, 5}, {{22}, 8}, {{23, 24, 25}, 17}, {{30}, 6}, {{31}, 7}};
    for (const Before& b : befores) {
        const int anchor = IndexOf(kinds, b.anchor);
        // Several kinds moved to one anchor keep their own order: with 23, 24 and 25 before 17
        // they must lie three, two and one places ahead of it.
        for (size_t i = 0; i < b.moved.size(); ++i)
            EXPECT_EQ(IndexOf(kinds, b.moved[i]), anchor - static_cast<int>(b.moved.size() - i)) << b.moved[i];
    }
    EXPECT_LT(IndexOf(kinds, 3), IndexOf(kinds, 4));
    // In the first pair the kind to move is unknown, in the second the anchor is; either way the
    // numeric order must remain as with no pairs at all.
    EXPECT_EQ(OrderedKinds({{99, 3}, {4, 98}}), OrderedKinds({})) << "pairs naming unknown kinds change nothing";
}

// The two lists differ by 45 and 46: both are found only in the system list, which is exactly two
// entries longer. The moved kinds 20 and 23 to 25 stand before their anchors here as in the
// subchart list.
TEST(TickSheetKinds, RotationOffersSystemKindsOnlyWhenSystemPagesAreEditable) {
    const std::vector<int> plain = RotationKinds(false);
    const std::vector<int> system = RotationKinds(true);
    EXPECT_EQ(plain.front(), 1);
    for (int kind : {45, 46}) {
        EXPECT_FALSE(Has(plain, kind));
        EXPECT_TRUE(Has(system, kind));
    }
    EXPECT_EQ(IndexOf(plain, 20) + 1, IndexOf(plain, 14));
    const int seventeen = IndexOf(plain, 17);
    EXPECT_EQ(IndexOf(plain, 23), seventeen - 3);
    EXPECT_EQ(IndexOf(plain, 24), seventeen - 2);
    EXPECT_EQ(IndexOf(plain, 25), seventeen - 1);
    EXPECT_EQ(system.size(), plain.size() + 2);
}

// Opens the sheet on a pane of the base fixture and answers the application's message boxes, so
// that no test waits for a user.
class TickSettingsSheet : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        // A yes/no box gets the current value of `answer`, another box gets IDOK. The member is
        // read when the box appears, so a callback can change the reply between two commands.
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return (box.type & MB_YESNO) == MB_YESNO ? answer : IDOK;
        });
    }
    // Both responders go before the base class tears the pane down, because the message lambda
    // holds `this` and the dialog lambda refers to a test's locals. Clearing the dialog responder
    // here also covers a test that ended early.
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        qvSetMessageResponder(nullptr);
        TickPaneFixture::TearDown();
    }
    // Runs 6115 with `act` working the sheet.
    void RunSheet(const std::function<void(CTickModeSheet&, HWND)>& act) {
        // The lambda holds `act` by reference. That works because SendMessage returns only after
        // the command has been handled, and the responder is removed right after it. A failed
        // assertion inside leaves the lambda, not the test.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CTickModeSheet*>(ev.dialog);
            ASSERT_NE(sheet, nullptr);
            act(*sheet, ev.hDlg);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
    }
    // Pictures are optional: with the variable unset or empty nothing is written. An existing
    // directory is no error for create_directories.
    static void Picture(HWND hDlg, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        win32ui::RenderWindowToPng(hDlg, (std::string(dir) + "/" + name).c_str());
    }

    std::vector<std::string> messages;
    int answer = IDYES;
};

// Edits all three pages in one session and confirms with OK, then opens the sheet again and
// cancels. The record is first given values that make each change visible afterwards.
TEST_F(TickSettingsSheet, PagesEditACopyThatOkApplies) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    data->SetChart(7);   // outside the known types: shown and stored as 3
    data->SetVolume(2);
    // With both lists emptied, the rotation page starts with nothing chosen, and the two kinds
    // added later are the whole stored result.
    CUIntArray none;
    data->SetRotatePaneIDs(none);
    data->SetSelectRotatePaneIDs(none);

    bool copyOnly = false;
    std::vector<int> listed;
    int afterLayout4 = 0, afterLayout2 = 0;
    RunSheet([&](CTickModeSheet& sheet, HWND hDlg) {
        CTickGeneralPage& general = sheet.GetGeneralPage();
        ASSERT_TRUE(general.IsInitialized());
        EXPECT_EQ(general.GetCheckedLayout(), 4);
        EXPECT_EQ(general.GetSelectedSubchart(), data->GetSubchart());
        Picture(hDlg, "tick-sheet-general.png");
        // Layout 1 with kind 2, then layout 4: kind 2 is not allowed there.
        ClickLayout(general, 1);
        // Selects kind 2 directly through the page's fill method, which spares working the combo
        // box. The click on layout 4 then has to replace it by that layout's default, 3.
        general.FillSubchartCombo(1, FALSE, 2);
        ClickLayout(general, 4);
        afterLayout4 = general.GetSelectedSubchart();
        // Kind 5 is offered under both layouts, so the change to layout 2 has to keep it instead
        // of choosing the default 2.
        general.FillSubchartCombo(4, FALSE, 5);
        ClickLayout(general, 2);
        afterLayout2 = general.GetSelectedSubchart();
        listed = general.GetListedSubcharts();
        win32ui::ClickDlgItem(general.m_hWnd, 1200);   // rotation on, at once
        // Taken while the sheet is open: its own record already has rotation on and the pane's
        // record still has it off. After OK the two could no longer be told apart.
        copyOnly = sheet.GetRecord().GetRotate() == 1 && data->GetRotate() == 0;
        general.SetDlgItemText(1123, "10");

        // A page has its controls only once it has been shown, so it is activated before they are
        // touched.
        sheet.SetActivePage(1);
        CTickChartPage& chart = sheet.GetChartPage();
        ASSERT_TRUE(chart.IsInitialized());
        // The record holds chart type 7, and the page must show it with this button ticked; after
        // OK the stored type is 3.
        EXPECT_EQ(chart.IsDlgButtonChecked(1180), static_cast<UINT>(BST_CHECKED));
        EXPECT_TRUE(chart.GetDlgItem(1202)->IsWindowVisible());
        Picture(hDlg, "tick-sheet-chart.png");
        // Turning volume off also disables control 1189, and OK stores 1 in place of the 2 set
        // above.
        win32ui::ClickDlgItem(chart.m_hWnd, 1198);   // volume off
        EXPECT_FALSE(chart.GetDlgItem(1189)->IsWindowEnabled());

        sheet.SetActivePage(2);
        CTickRotatePage& rotate = sheet.GetRotatePage();
        ASSERT_TRUE(rotate.IsInitialized());
        EXPECT_EQ(rotate.GetChosen().GetCount(), 0);
        // The first two offered kinds go to the rotation; the second is unticked.
        win32ui::ClickDlgItem(rotate.m_hWnd, 1101);
        // The second click is made without selecting anything again and must take the next offered
        // kind, so the rotation ends up as offered[0] and offered[1].
        win32ui::ClickDlgItem(rotate.m_hWnd, 1101);
        rotate.GetChosen().SetCheck(1, 0);
        Picture(hDlg, "tick-sheet-rotation.png");
        // Alt+P (1116) is the chart page and Alt+T (1117) the rotation page.
        sheet.SendMessage(WM_COMMAND, 1116, 0);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        sheet.SendMessage(WM_COMMAND, 1117, 0);
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_TRUE(copyOnly);
    EXPECT_EQ(afterLayout4, 3);
    EXPECT_EQ(afterLayout2, 5);
    EXPECT_FALSE(Has(listed, 1));
    EXPECT_TRUE(Has(listed, 2));
    EXPECT_EQ(data->GetSavedLayout(), 2);
    EXPECT_EQ(data->GetSubchart(), 5);
    EXPECT_EQ(data->GetRotate(), 1);
    EXPECT_EQ(data->GetCycleTime(), 10);
    EXPECT_EQ(data->GetChart(), 3);
    EXPECT_EQ(data->GetVolume(), 1);
    const std::vector<int> offered = RotationKinds(false);
    // The rotation is stored as two lists: all the chosen kinds, and those that are ticked. The
    // unticked second kind therefore appears in the first list only.
    ASSERT_EQ(data->GetRotatePaneIDs().GetSize(), 2);
    EXPECT_EQ(static_cast<int>(data->GetRotatePaneIDs()[0]), offered[0]);
    EXPECT_EQ(static_cast<int>(data->GetRotatePaneIDs()[1]), offered[1]);
    ASSERT_EQ(data->GetSelectRotatePaneIDs().GetSize(), 1);
    EXPECT_EQ(static_cast<int>(data->GetSelectRotatePaneIDs()[0]), offered[0]);

    // Cancel drops every edit, also those a page made at once.
    RunSheet([&](CTickModeSheet& sheet, HWND hDlg) {
        // Rotation is on from the first run, so this click turns it off in the sheet's record.
        // Cancel must leave the pane at rotation 1 and layout 2.
        win32ui::ClickDlgItem(sheet.GetGeneralPage().m_hWnd, 1200);
        ClickLayout(sheet.GetGeneralPage(), 3);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(data->GetRotate(), 1);
    EXPECT_EQ(data->GetSavedLayout(), 2);
}

// The pane's right-button menu (outside the title's symbol) offers the sheet.
TEST_F(TickSettingsSheet, PaneMenuOpensTheSheet) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    bool offered = false, enabled = false;
    // Takes the place of the user's choice in the menu. It returns 6115 whether or not the item
    // was found, so presence and enabled state are recorded separately.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        CXTPControl* item = popup->FindControl(6115);
        offered = item != nullptr;
        enabled = item && item->GetEnabled();
        return 6115;
    });
    int sheets = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        // Counts only settings sheets, but cancels any dialog, so that an unexpected one is closed
        // too and shows as a wrong count.
        if (dynamic_cast<CTickModeSheet*>(ev.dialog)) ++sheets;
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    CRect r;
    pane->GetWindowRect(&r);
    // WM_CONTEXTMENU carries screen coordinates, hence the window rectangle. The point lies 20
    // pixels inside the lower right corner, away from the title.
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.right - 20, r.bottom - 20));
    xtpkit::SetPopupBarResponder(nullptr);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_TRUE(offered);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(sheets, 1);
}

TEST_F(TickSettingsSheet, OutOfRangeValuesKeepTheSheetOpenAndStoreNoDefault) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    auto* defaults = dynamic_cast<CTickModeData*>(GetDefaultPaneRecord()->GetModeData(1));
    ASSERT_NE(defaults, nullptr);
    const int defaultPercent = defaults->GetPercent();
    const int cycle = data->GetCycleTime();
    // The flags start with the values that fail, so a callback that stops early cannot pass for a
    // success.
    bool openAfterCycle = false, savedWithBadPercent = true, openAfterPercent = false;
    size_t messagesAtSave = 0;
    // The range checks tell the user through the window layer's boxes.
    std::vector<std::string> refusals;
    // These boxes do not come through the responder set in SetUp, so they are collected here in a
    // list of their own, in the order in which they appear.
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes(
        win32ui::SetMessageBoxResponder, [&](const win32ui::MessageBoxEvent& box) {
            refusals.push_back(box.text);
            return IDOK;
        });
    RunSheet([&](CTickModeSheet& sheet, HWND hDlg) {
        CTickGeneralPage& general = sheet.GetGeneralPage();
        win32ui::ClickDlgItem(general.m_hWnd, 1200);
        // A cycle time of 200 must be refused with a text that names 180, and OK must not end the
        // sheet. The valid 30 is entered afterwards so that the percent is the only value left to
        // refuse.
        general.SetDlgItemText(1123, "200");
        win32ui::ClickDlgItem(hDlg, IDOK);
        openAfterCycle = !sheet.IsEnded();
        general.SetDlgItemText(1123, "30");
        sheet.SetActivePage(1);
        CTickChartPage& chart = sheet.GetChartPage();
        // Focusing the percent chooses the percent scale.
        chart.SendMessage(WM_COMMAND, MAKEWPARAM(1121, EN_SETFOCUS),
                          reinterpret_cast<LPARAM>(chart.GetDlgItem(1121)->m_hWnd));
        EXPECT_EQ(chart.IsDlgButtonChecked(1184), static_cast<UINT>(BST_CHECKED));
        chart.SetDlgItemText(1121, "150");
        // The count before the save is also the index of the next box, so refusals[messagesAtSave]
        // is the one raised by OnSaveAsDefault and not the earlier one about the cycle time.
        messagesAtSave = refusals.size();
        savedWithBadPercent = sheet.OnSaveAsDefault();
        win32ui::ClickDlgItem(hDlg, IDOK);
        openAfterPercent = !sheet.IsEnded();
        // With 8 in the field the same OK goes through, and the edits made before the refusals are
        // stored with it.
        chart.SetDlgItemText(1121, "8");
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_TRUE(openAfterCycle);
    EXPECT_FALSE(savedWithBadPercent);
    EXPECT_TRUE(openAfterPercent);
    ASSERT_GT(refusals.size(), messagesAtSave) << "the refusal told the user";
    EXPECT_NE(refusals[messagesAtSave].find("100"), std::string::npos);
    EXPECT_NE(refusals.front().find("180"), std::string::npos);
    EXPECT_EQ(defaults->GetPercent(), defaultPercent) << "nothing was stored as default";
    // Shows that the pane did not start at 30, so the next check proves a change.
    EXPECT_NE(cycle, 30);
    EXPECT_EQ(data->GetCycleTime(), 30);
    // Scale 4 was never clicked: it comes from focusing the percent field, which ticked button
    // 1184.
    EXPECT_EQ(data->GetYScale(), 4);
    EXPECT_EQ(data->GetPercent(), 8);
}

TEST_F(TickSettingsSheet, RestoreAndSaveTheDefaultRecord) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    auto* defaults = dynamic_cast<CTickModeData*>(GetDefaultPaneRecord()->GetModeData(1));
    ASSERT_NE(defaults, nullptr);
    // The test writes into the record that GetDefaultPaneRecord hands out, so its values are kept
    // here and put back at the end. Otherwise later tests would find layout 5 as the default.
    CTickModeData kept;
    kept.Assign(*defaults);
    kept = *defaults;
    // Layout 3 without a title differs from the pane's layout 4 and from the 5 clicked below, so a
    // restored value can be traced to the default record.
    defaults->SetLayout(3);
    defaults->SetShowTitle(0);

    int restoredLayout = 0, iconAfterRestore = 0, keptAfterNo = 0;
    bool chartPageUntouched = false, saved = false;
    RunSheet([&](CTickModeSheet& sheet, HWND hDlg) {
        CTickGeneralPage& general = sheet.GetGeneralPage();
        ClickLayout(general, 5);
        answer = IDNO;
        // Restoring asks first. With No the clicked layout 5 has to stay; with Yes the general
        // page and the sheet's record both go to 3.
        sheet.SendMessage(WM_COMMAND, CModePropertySheet::kCmdRestoreDefault, 0);
        keptAfterNo = general.GetCheckedLayout();
        answer = IDYES;
        sheet.SendMessage(WM_COMMAND, CModePropertySheet::kCmdRestoreDefault, 0);
        // Restoring must cope with a page that was not opened yet and must not create it.
        chartPageUntouched = !sheet.GetChartPage().IsInitialized();
        restoredLayout = sheet.GetRecord().GetSavedLayout();
        iconAfterRestore = general.GetCheckedLayout();
        // Layout 5 becomes the default.
        ClickLayout(general, 5);
        // Saves the sheet's record, which is now the restored default with layout 5 on top. That
        // is why the title setting is still 0 afterwards. The Cancel that follows drops the pane's
        // edits but does not take back the saved default.
        saved = sheet.OnSaveAsDefault();
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(keptAfterNo, 5);
    EXPECT_EQ(restoredLayout, 3);
    EXPECT_EQ(iconAfterRestore, 3);
    EXPECT_TRUE(chartPageUntouched);
    EXPECT_TRUE(saved);
    EXPECT_EQ(defaults->GetSavedLayout(), 5);
    EXPECT_EQ(defaults->GetShowTitle(), 0);
    EXPECT_EQ(data->GetSavedLayout(), 4) << "the pane keeps its settings after Cancel";
    // No fatal assertion in the test body stands between the change of the defaults and this
    // point, so they are put back even when an expectation above has failed.
    defaults->Assign(kept);
    *defaults = kept;
}

// The rotation page: a chosen kind is not offered, and after its removal it
// is offered again at its place in the order; kinds that are not offered
// (45 without system pages) stay chosen and are stored back; unticking
// every entry keeps the list and stores no ticked one.
TEST_F(TickSettingsSheet, RotationPageOffersWhatIsNotChosen) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    CUIntArray kinds, ticked;
    kinds.Add(5);
    kinds.Add(45);
    ticked.Add(45);
    // Kind 5 is chosen but not ticked, and 45 is both, so the page has to read the two lists
    // separately.
    data->SetRotatePaneIDs(kinds);
    data->SetSelectRotatePaneIDs(ticked);
    const std::vector<int> offered = RotationKinds(false);
    ASSERT_FALSE(Has(offered, 45));
    // The kind number is kept as each entry's item data, so the lists are compared by number and
    // not by the text shown.
    const auto listed = [](CListBox& list) {
        std::vector<int> ids;
        for (int i = 0; i < list.GetCount(); ++i) ids.push_back(static_cast<int>(list.GetItemData(i)));
        return ids;
    };
    std::vector<int> before, after;
    bool fiveTicked = true, addEnabled = false;
    RunSheet([&](CTickModeSheet& sheet, HWND hDlg) {
        sheet.SendMessage(WM_COMMAND, 1117, 0);   // Alt+T: the rotation page
        CTickRotatePage& rotate = sheet.GetRotatePage();
        ASSERT_TRUE(rotate.IsInitialized());
        before = listed(rotate.GetAvailable());
        ASSERT_EQ(rotate.GetChosen().GetCount(), 2);
        fiveTicked = rotate.GetChosen().GetCheck(0) != 0;
        // Button 1102 removes the selected entry, so kind 5 at index 0 is selected first.
        rotate.GetChosen().SetCurSel(0);
        win32ui::ClickDlgItem(rotate.m_hWnd, 1102);   // remove kind 5
        after = listed(rotate.GetAvailable());
        addEnabled = rotate.GetDlgItem(1101)->IsWindowEnabled() != FALSE;
        // After the removal 45 has moved up from index 1 to 0.
        rotate.GetChosen().SetCheck(0, 0);            // untick kind 45
        Picture(hDlg, "tick-sheet-rotation-removed.png");
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_FALSE(fiveTicked);
    EXPECT_FALSE(Has(before, 5));
    // Kind 45 is not among the offered kinds, so once 5 is back the available list must equal the
    // complete offer, order included.
    std::vector<int> expected = offered;
    EXPECT_EQ(after, expected) << "kind 5 is offered again at its place";
    EXPECT_TRUE(addEnabled);
    // Kind 45 stays chosen although unticked, which leaves one entry in the first list and none in
    // the second.
    ASSERT_EQ(data->GetRotatePaneIDs().GetSize(), 1);
    EXPECT_EQ(data->GetRotatePaneIDs()[0], 45u);
    EXPECT_EQ(data->GetSelectRotatePaneIDs().GetSize(), 0);
}

// A chosen later kind shows by its tab text, is not offered twice and is
// stored back; the move buttons carry their tips.
TEST_F(TickSettingsSheet, RotationPageKeepsALaterKindAndTipsItsMoveButtons) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    CUIntArray kinds, ticked;
    kinds.Add(3);
    kinds.Add(52);
    ticked.Add(52);
    data->SetRotatePaneIDs(kinds);
    data->SetSelectRotatePaneIDs(ticked);
    // Both flags start with the failing value and are set anew in the callback just before their
    // loops, where one gathers matches by "or" and the other by "and".
    bool offered52 = true, tipsShown = false;
    CString chosen52;
    RunSheet([&](CTickModeSheet& sheet, HWND hDlg) {
        sheet.SendMessage(WM_COMMAND, 1117, 0);
        CTickRotatePage& rotate = sheet.GetRotatePage();
        ASSERT_TRUE(rotate.IsInitialized());
        ASSERT_EQ(rotate.GetChosen().GetCount(), 2);
        // Entries keep the stored order, so index 1 is kind 52.
        rotate.GetChosen().GetText(1, chosen52);
        offered52 = false;
        for (int i = 0; i < rotate.GetAvailable().GetCount(); ++i)
            offered52 = offered52 || rotate.GetAvailable().GetItemData(i) == 52;
        ASSERT_NE(rotate.GetToolTip(), nullptr);
        tipsShown = true;
        // Button 1103 must carry text 43615 and 1104 text 43616; a wrong tip on either one clears
        // the flag.
        for (int button : {1103, 1104}) {
            CString tip;
            rotate.GetToolTip()->GetText(tip, rotate.GetDlgItem(button));
            tipsShown = tipsShown && tip == CStrUtil::LoadResourceString(button == 1103 ? 43615 : 43616);
        }
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_FALSE(offered52);
    EXPECT_EQ(chosen52, CStrUtil::LoadResourceString(tickpane::KindCaptionId(52)));
    EXPECT_TRUE(tipsShown);
    // OK without an edit has to write back both lists as they were, including a kind that the page
    // does not offer.
    ASSERT_EQ(data->GetRotatePaneIDs().GetSize(), 2);
    EXPECT_EQ(data->GetRotatePaneIDs()[1], 52u);
    ASSERT_EQ(data->GetSelectRotatePaneIDs().GetSize(), 1);
    EXPECT_EQ(data->GetSelectRotatePaneIDs()[0], 52u);
}

} // namespace
} // namespace ticktest
