// The page wizard's sheet: settings copied from the default pane record,
// applied to a pane record, the first page's choice of mode and the setting
// pages of each mode bound to the sheet's records.
#include "pages/records/defaultpanerecord.h"
#include "pages/modes/modeclasstable.h"
#include "pages/modes/modedata.h"
#include "pages/records/panerecord.h"
#include "pages/modes/wizardsheet.h"
#include "trade/reports/quickreportsetpage.h"
#include "chart/kchartmodedata.h"
#include "info/newsmodedata.h"
#include "panes/sector/sectormodedata.h"
#include "panes/signal/signalmodedata.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/timesales/timesalesmodedata.h"
#include "qvcommon/qvcommon.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Tests that show the sheet share one pattern. The sheet and its pages are built first, a dialog
// responder is installed, and DoModal runs. Inside DoModal the responder presses buttons and
// copies what it sees into locals, and most checks follow once DoModal has returned. The responder
// must be in place before DoModal, must end the sheet itself, and is replaced by the previous one
// afterwards because it captures the test's locals by reference.
class Wizard : public ::testing::Test {
protected:
    // GoogleTest runs this before each test body, so windows and resource strings can be used from
    // a test's first line.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
    }
    // As a member it is constructed before SetUp runs and destroyed after the test body, so it
    // spans every sheet and record a test creates.
    sorvik::test::TempHome home;
};

// A setting page that only records what it was bound to.
class ProbePage : public CModePropertyPage {
public:
    // The base class needs a dialog template, so the first page's is borrowed. The test using this
    // page binds it without showing it.
    ProbePage() : CModePropertyPage(CWizardPage::kTemplate) {}
};

// A button of the sheet pressed at once (not posted).
void Press(HWND sheet, int id) {
    ::SendMessage(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(sheet, id)));
}

// Turns a check box of a page over and tells the page, as a click does.
void Toggle(CWnd* page, int id) {
    // The handle is needed twice: to prove that the control exists and as the LPARAM of the click
    // notification.
    HWND box = ::GetDlgItem(page->GetSafeHwnd(), id);
    // A failed ASSERT leaves only this helper; the calling responder goes on and still closes the
    // sheet.
    ASSERT_NE(box, nullptr) << id;
    const bool on = page->IsDlgButtonChecked(id) == BST_CHECKED;
    // CheckDlgButton changes the mark without raising BN_CLICKED, so the notification has to be
    // sent by hand or the page would not learn of the change.
    page->CheckDlgButton(id, on ? BST_UNCHECKED : BST_CHECKED);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
}

// IsWindowVisible also requires visible parents, so this answers for the sheet as it stands on
// screen. A missing control counts as not shown.
bool Shown(HWND sheet, int id) { return ::IsWindowVisible(::GetDlgItem(sheet, id)) != FALSE; }

// Pictures are optional output: with the variable unset or empty nothing is written. A failed
// rendering is reported but does not stop the test.
void Picture(HWND h, const std::string& name) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;
    // The directory has to exist before the PNG is written; one that is already there is no error.
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(win32ui::RenderWindowToPng(h, (std::string(dir) + "/" + name).c_str()));
}

// The flag each mode's first setting page shows as a check box.
int ShownFlag(int mode, CModeData* data) {
    // The casts are to references, so a record of another class throws std::bad_cast and fails the
    // test instead of yielding a wrong flag. The modes listed are those with a nonzero check box
    // in the case table further down.
    switch (mode) {
    case 1: return dynamic_cast<CTickModeData&>(*data).GetShowTitle();
    case 5: return dynamic_cast<RAZModeData&>(*data).GetShowTitle();
    case 8: return dynamic_cast<CSignalModeData&>(*data).GetShowTab();
    case 9: return dynamic_cast<CSectorModeData&>(*data).GetShowTitle();
    case 10: return dynamic_cast<CKChartModeData&>(*data).GetShowTitle();
    case 11: return dynamic_cast<CNewsModeData&>(*data).GetShowTitle();
    // Modes without such a check box get -1. Their callers skip the flag comparisons, so the value
    // is not tested.
    default: return -1;
    }
}

TEST_F(Wizard, SettingsComeFromTheDefaultPaneRecordAndApplyToThePane) {
    auto* defaults = dynamic_cast<CTickModeData*>(GetDefaultPaneRecord()->GetModeData(1));
    ASSERT_NE(defaults, nullptr);
    const int savedLayout = defaults->GetSavedLayout();
    // The new layout must differ from the present one, or the copy could not be told from an
    // untouched default: 4 becomes 2, anything else becomes 4.
    defaults->SetLayout(savedLayout == 4 ? 2 : 4);
    // The expected value is read back through the getter, so the test does not assume how a layout
    // is stored.
    const int wanted = defaults->GetSavedLayout();

    CWizardPropertySheet sheet("", nullptr);
    sheet.SetPane(nullptr);
    // The shared default record is put back for later tests. Doing it before the checks also
    // proves the copy: the sheet must still hold the changed layout although its source has gone
    // back.
    defaults->SetLayout(savedLayout);
    auto* tick = dynamic_cast<CTickModeData*>(sheet.GetModeData(1));
    ASSERT_NE(tick, nullptr);
    EXPECT_NE(tick, defaults) << "the sheet edits copies";
    EXPECT_EQ(tick->GetSavedLayout(), wanted);
    // Modes are numbered from 1, and both 0 and 17 lie outside the range, so neither has settings.
    EXPECT_EQ(sheet.GetModeData(0), nullptr);
    EXPECT_EQ(sheet.GetModeData(17), nullptr);

    EXPECT_FALSE(sheet.Apply(1)) << "no pane record yet";
    CPaneRecord record;
    sheet.SetPaneRecord(&record);
    // The record starts without settings for mode 1, so the next Apply has to create them.
    ASSERT_EQ(record.GetModeData(1), nullptr);
    EXPECT_TRUE(sheet.Apply(1));
    auto* applied = dynamic_cast<CTickModeData*>(record.GetModeData(1));
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->GetSavedLayout(), wanted);
    // The edit goes to the sheet's copy and reaches the pane only through the next Apply. The
    // pointer held in applied must stay valid across it, so settings already there may not be
    // replaced by a new object.
    tick->SetLayout(5);
    EXPECT_TRUE(sheet.Apply(1));
    EXPECT_EQ(record.GetModeData(1), applied) << "existing settings are overwritten in place";
    EXPECT_EQ(applied->GetSavedLayout(), 5);
    EXPECT_FALSE(sheet.Apply(0));
    EXPECT_FALSE(sheet.Apply(17));
    EXPECT_EQ(record.GetModeData(4), nullptr) << "other modes are left alone";
}

TEST_F(Wizard, PagesBindToTheChosenType) {
    CWizardPropertySheet sheet("", nullptr);
    sheet.SetPane(nullptr);
    ProbePage page;
    EXPECT_EQ(page.GetBoundModeData(), nullptr);
    // A chosen type is zero-based while modes count from 1, so type 9 stands for mode 10. That is
    // why the probe page is expected to hold GetModeData(10) below.
    sheet.SetChosenType(9);
    EXPECT_EQ(sheet.GetChosenType(), 9);
    // 16 is the first value past the range; the earlier choice of 9 must survive it.
    sheet.SetChosenType(16);
    EXPECT_EQ(sheet.GetChosenType(), 9) << "outside 0..15 is ignored";
    ASSERT_TRUE(sheet.BindPage(&page));
    EXPECT_EQ(page.GetBoundModeData(), sheet.GetModeData(10));
}

TEST_F(Wizard, TheFirstPageChoosesTheModeAndFinishes) {
    CWizardPropertySheet sheet("", nullptr);
    sheet.SetPane(nullptr);
    // Type 0 is mode 1, which is expected at the front of the offered modes and therefore at list
    // index 0.
    sheet.SetChosenType(0);
    CWizardPage first;
    sheet.AddPage(&first);
    // Filled inside the responder and checked after DoModal; an empty vector there also reveals
    // that the responder did not reach the sheet.
    std::vector<int> offered;
    auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* shown = dynamic_cast<CPropertySheet*>(e.dialog);
        // The responder is called for dialogs in general, so anything that is not a property sheet
        // is passed over.
        if (!shown) return;
        offered = first.GetOfferedModes();
        CWnd* list = first.GetDlgItem(CWizardPage::kModeList);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->SendMessage(LB_GETCURSEL, 0, 0), 0) << "the preset type is selected";
        EXPECT_EQ(list->SendMessage(LB_GETCOUNT, 0, 0), static_cast<LRESULT>(offered.size()));
        // List positions and mode numbers differ, so the index of mode 10 is searched for.
        // LB_SETCURSEL raises no LBN_SELCHANGE, so the type expected at the end has to come from
        // the selection as it stands when Finish is pressed.
        for (size_t i = 0; i < offered.size(); ++i)
            if (offered[i] == 10) list->SendMessage(LB_SETCURSEL, i, 0);
        shown->PressButton(PSBTN_FINISH);
    });
    const INT_PTR result = sheet.DoModal();
    win32ui::SetDialogResponder(previous);
    EXPECT_EQ(result, ID_WIZFINISH);
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), 1);
    EXPECT_NE(std::find(offered.begin(), offered.end(), 10), offered.end());
    // Mode 10 was selected, and 10 - 1 gives type 9.
    EXPECT_EQ(sheet.GetChosenType(), 9);
}

TEST_F(Wizard, EachModeShowsItsSettingPagesAndFinishApplies) {
    struct Case {
        int mode;
        size_t pages;   // setting pages after the first
        int box;        // a check box of the first setting page (0: none)
        bool refuses = false;   // Finish refused here: no option series without the quote service
    };
    // The rows cover modes 1 to 16 once each, those with a check box to toggle first. Example:
    // {10, 5, 1204} means that mode 10 adds five setting pages, so the sheet must count 1 + 5 = 6,
    // and control 1204 is toggled on the first of them.
    const std::vector<Case> cases = {
        {1, 3, 1199}, {5, 2, 1199}, {8, 4, 1198}, {9, 1, 1201}, {10, 5, 1204}, {11, 2, 1199},
        {2, 1, 0},    {3, 1, 0},    {4, 3, 0},    {6, 2, 0, true},    {7, 2, 0},     {12, 1, 0},
        {13, 1, 0},   {14, 2, 0},   {15, 1, 0},   {16, 1, 0},
    };
    for (const Case& c : cases) {
        // Each mode runs twice with a new record and sheet, so the edit made before Finish cannot
        // leak into the Cancel run.
        for (const bool finish : {true, false}) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + (finish ? " finish" : " cancel"));
            // The pane already holds settings of the mode.
            CPaneRecord record;
            // The raw pointer is kept after the record takes the settings, because the checks at
            // the end compare identity as well as content.
            CModeData* own = CModeClassTable::CreateModeData(c.mode);
            ASSERT_NE(own, nullptr);
            record.AddModeData(own, c.mode);

            // The last argument is the index of the page to open at, as in MFC's CPropertySheet; 1
            // skips the choice of mode.
            CWizardPropertySheet sheet("", nullptr, 1);
            sheet.SetChosenType(c.mode - 1);
            sheet.SetPane(nullptr);
            sheet.SetPaneRecord(&record);
            CWizardPage first;
            // The first page must go in before the mode's pages, since it has to hold index 0 and
            // the setting pages follow from 1.
            sheet.AddPage(&first);
            sheet.AddModePages(c.mode);
            // This is the sheet's own copy, distinct from the pane's settings in own. The pages
            // must be bound to it.
            CModeData* edited = sheet.GetModeData(c.mode);
            ASSERT_NE(edited, nullptr);
            const int before = ShownFlag(c.mode, edited);
            if (c.box) { ASSERT_EQ(ShownFlag(c.mode, own), before) << "both start from the defaults"; }

            // The start values cannot occur in a real run, so a responder that did not reach the
            // sheet shows up as a failed count instead of passing by chance.
            int shownPages = -1, activeAtStart = -1, steps = 0, stepActive = 0;
            bool bound = true, backShown = false, refused = false;
            auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
                auto* shown = dynamic_cast<CWizardPropertySheet*>(e.dialog);
                if (!shown) return;
                shownPages = shown->GetPageCount();
                activeAtStart = shown->GetActiveIndex();
                // One page bound to another record is enough to clear the flag, and it stays
                // cleared for the pages after it.
                for (CModePropertyPage* page : shown->GetSettingPages())
                    bound = bound && page->GetBoundModeData() == edited;
                if (c.box) {
                    backShown = ::IsWindowEnabled(::GetDlgItem(e.hDlg, ID_WIZBACK)) != FALSE;
                    // The toggle is made in both runs. Only what happens to it afterwards differs:
                    // Finish must carry it over, Cancel must drop it.
                    Toggle(shown->GetActivePage(), c.box);
                    if (finish && (c.mode == 1 || c.mode == 10))
                        Picture(e.hDlg, "wizard-mode" + std::to_string(c.mode) + ".png");
                }
                if (finish && (c.mode == 4 || c.mode == 14 || c.mode == 15))
                    Picture(e.hDlg, "wizard-mode" + std::to_string(c.mode) + ".png");
                if (c.mode == 15) {
                    // the quick report's page lists the wizard's steps, its own fixed
                    auto* quick = dynamic_cast<CQuickReportSetPage*>(shown->GetActivePage());
                    // -1 covers both a page of another class and a step tab whose window was not
                    // created.
                    steps = quick && quick->GetStepTab().GetSafeHwnd() ? quick->GetStepTab().GetItemCount() : -1;
                    stepActive = quick ? quick->GetStepTab().GetActiveItem() : -1;
                }
                Press(e.hDlg, finish ? ID_WIZFINISH : IDCANCEL);
                // A sheet still open after Finish has refused it. It must then be cancelled, or
                // DoModal would not return.
                refused = !shown->IsEnded();
                if (refused) Press(e.hDlg, IDCANCEL);
            });
            const INT_PTR result = sheet.DoModal();
            win32ui::SetDialogResponder(previous);

            EXPECT_EQ(shownPages, static_cast<int>(1 + c.pages));
            if (c.mode == 15) {
                EXPECT_EQ(steps, 3) << "the quick report, the further page, the finish";
                EXPECT_EQ(stepActive, 1);
            }
            EXPECT_EQ(activeAtStart, c.pages ? 1 : 0) << "opens at the first setting page";
            EXPECT_TRUE(bound) << "every setting page edits the wizard's record";
            if (c.box) {
                EXPECT_TRUE(backShown);
            }
            // Only mode 6 is expected to refuse, and only in its Finish run.
            EXPECT_EQ(refused, finish && c.refuses) << "the mode's defaults finish as they stand";
            // A refused sheet was closed by the extra Cancel, so its result and settings do not
            // fit the checks below.
            if (refused) continue;
            EXPECT_EQ(result, finish ? ID_WIZFINISH : IDCANCEL);
            // Apply is called for the Finish run alone; after Cancel the pane's settings must be
            // as they were.
            if (finish) { ASSERT_TRUE(sheet.Apply(c.mode)); }
            EXPECT_EQ(record.GetModeData(c.mode), own) << "the pane's settings are changed in place";
            if (c.box) {
                // Example: a flag that started as 1 must read 0 after Finish and still 1 after
                // Cancel.
                EXPECT_EQ(ShownFlag(c.mode, own), finish ? !before : before);
            }
        }
    }
}

TEST_F(Wizard, EachModeFinishesOnTheSettingsItOpensWith) {
    // As the mode menu opens it: the pane's record, the mode's pages, Finish
    // pressed at once on the first setting page and on the last; the
    // defaults as a fresh start has them and as read back from def.xml.
    CString xml;
    // The defaults are written out before either pass, so the second pass reads back the state the
    // first one started from.
    ASSERT_TRUE(WriteDefaultPaneRecord(xml));
    for (const bool fromFile : {false, true})
    for (int mode = 1; mode <= kWizardModeCount; ++mode) {
        // The read happens once, ahead of mode 1 in the second pass, and serves all the modes
        // after it.
        if (fromFile && mode == 1) { ASSERT_TRUE(ReadDefaultPaneRecord(&xml)); }
        if (mode == 6) continue;   // the option series need the quote service
        for (const bool atLast : {false, true}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + (atLast ? " last page" : " first page") +
                         (fromFile ? " def.xml" : ""));
            // Unlike the test before, the record is empty here, so Apply has to create the mode's
            // settings.
            CPaneRecord record;
            CWizardPropertySheet sheet("", nullptr, 1);
            sheet.SetChosenType(mode - 1);
            sheet.SetPane(nullptr);
            sheet.SetPaneRecord(&record);
            CWizardPage first;
            sheet.AddPage(&first);
            sheet.AddModePages(mode);
            bool refused = false;
            // Collects the texts from both kinds of message box. Any entry means that a page
            // complained about settings the user had not touched.
            std::vector<std::string> told;
            // This responder is tied to the scope of one run, while the one for plain message
            // boxes is cleared by hand after DoModal.
            sorvik::test::ScopedResponder<QvMessageResponder> ask;
            ask.Install(qvSetMessageResponder, [&](const QvMessageBox& box) {
                told.push_back(box.text);
                return IDOK;
            });
            win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& ev) {
                told.push_back(ev.text);
                return IDOK;
            });
            auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
                auto* shown = dynamic_cast<CWizardPropertySheet*>(e.dialog);
                if (!shown) return;
                // The loop stops at the page with index count - 1; pressing Next also makes each
                // page on the way accept its settings.
                if (atLast)
                    while (shown->GetActiveIndex() + 1 < shown->GetPageCount()) Press(e.hDlg, ID_WIZNEXT);
                Press(e.hDlg, ID_WIZFINISH);
                refused = !shown->IsEnded();
                if (refused) Press(e.hDlg, IDCANCEL);
            });
            const INT_PTR result = sheet.DoModal();
            win32ui::SetDialogResponder(previous);
            win32ui::SetMessageBoxResponder(nullptr);
            // The first message is attached to explain a refusal; the empty case is guarded
            // because front() needs an element.
            EXPECT_FALSE(refused) << (told.empty() ? std::string() : told.front());
            // GoogleTest evaluates the streamed text only on failure, and then the vector has at
            // least one entry, so front() is valid here without a guard.
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_EQ(result, ID_WIZFINISH);
            // A mode for which the sheet holds no settings has nothing to apply, so it is tested
            // for finishing only.
            if (sheet.GetModeData(mode)) {
                EXPECT_TRUE(sheet.Apply(mode));
                EXPECT_NE(record.GetModeData(mode), nullptr);
            }
        }
    }
}

TEST_F(Wizard, FinishHasAPlaceOfItsOwnOnlyWhereAPageMovesTheButtons) {
    // mode 1's pages leave the buttons: Finish shares Next's place, no gap;
    // the quick report's page moves them: Finish stands right of Next
    for (const int mode : {1, 15}) {
        SCOPED_TRACE(mode);
        CPaneRecord record;
        // Opened at index 0, the choice of mode, so the button places measured here follow from
        // the pages added, not from a quick report page being active.
        CWizardPropertySheet sheet("", nullptr, 0);
        sheet.SetChosenType(mode - 1);
        sheet.SetPane(nullptr);
        sheet.SetPaneRecord(&record);
        CWizardPage first;
        sheet.AddPage(&first);
        sheet.AddModePages(mode);
        RECT next{}, finish{};
        auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            if (!dynamic_cast<CWizardPropertySheet*>(e.dialog)) return;
            ::GetWindowRect(::GetDlgItem(e.hDlg, ID_WIZNEXT), &next);
            ::GetWindowRect(::GetDlgItem(e.hDlg, ID_WIZFINISH), &finish);
            // The rectangles are read before this, while the buttons still have windows.
            Press(e.hDlg, IDCANCEL);
        });
        sheet.DoModal();
        win32ui::SetDialogResponder(previous);
        if (mode == 1) {
            EXPECT_TRUE(::EqualRect(&next, &finish));
        } else {
            // Equality is allowed: Finish may start exactly where Next ends.
            EXPECT_LE(next.right, finish.left);
            EXPECT_EQ(next.top, finish.top);
        }
    }
}

TEST_F(Wizard, TheQuickReportPageSetsTheSheetsButtonsAndFinishAcceptsIt) {
    CPaneRecord record;
    CWizardPropertySheet sheet("", nullptr, 1);
    sheet.SetChosenType(14);
    sheet.SetPane(nullptr);
    sheet.SetPaneRecord(&record);
    CWizardPage first;
    sheet.AddPage(&first);
    sheet.AddModePages(15);
    CModePropertyPage* quick = sheet.GetSettingPages().at(0);
    // Each flag starts at the opposite of what is expected, so every check fails if the responder
    // did not reach the sheet.
    bool nextShown = true, backOn = false, finishOn = false, overlap = true, afterNextAsked = false;
    bool backAgainOnFirst = false, backInNextsPlace = false, backHomeAgain = false, backLeftOfFinish = false;
    auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* shown = dynamic_cast<CWizardPropertySheet*>(e.dialog);
        if (!shown) return;
        // The page asks for its buttons by a posted message, which is not handled until messages
        // are pumped. Reading the buttons earlier would show the state before the request.
        win32ui::PumpPendingMessages();   // the page's posted request
        nextShown = Shown(e.hDlg, ID_WIZNEXT);
        backOn = ::IsWindowEnabled(::GetDlgItem(e.hDlg, ID_WIZBACK)) && Shown(e.hDlg, ID_WIZBACK);
        finishOn = ::IsWindowEnabled(::GetDlgItem(e.hDlg, ID_WIZFINISH)) && Shown(e.hDlg, ID_WIZFINISH);
        RECT back{}, finish{}, both{}, next{};
        ::GetWindowRect(::GetDlgItem(e.hDlg, ID_WIZBACK), &back);
        ::GetWindowRect(::GetDlgItem(e.hDlg, ID_WIZFINISH), &finish);
        ::GetWindowRect(::GetDlgItem(e.hDlg, ID_WIZNEXT), &next);
        // IntersectRect returns zero for rectangles that merely touch, so buttons standing edge to
        // edge do not count as overlapping.
        overlap = ::IntersectRect(&both, &back, &finish) != FALSE;
        // A hidden window keeps its rectangle, so Next can still be measured to show that Back
        // took its place.
        backInNextsPlace = ::EqualRect(&back, &next) != FALSE;
        backLeftOfFinish = back.right <= finish.left && back.top == finish.top;
        Picture(e.hDlg, "wizard-quickreport-buttons.png");
        // The request as the sheet takes it from any page.
        ::SendMessage(e.hDlg, CWizardPropertySheet::kMsgSetWizardButtons, 0, PSWIZB_NEXT);
        // The flags name the complete set wanted: asking for Next alone must also hide Finish.
        afterNextAsked = Shown(e.hDlg, ID_WIZNEXT) && !Shown(e.hDlg, ID_WIZFINISH);
        ::SendMessage(e.hDlg, CWizardPropertySheet::kMsgSetWizardButtons, 0, PSWIZB_BACK | PSWIZB_FINISH);
        // A plain click on the page's empty part is passed to the sheet, which takes it.
        quick->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
        // Going back shows that both the click passed on from the page and the button requests
        // left the sheet working.
        Press(e.hDlg, ID_WIZBACK);
        backAgainOnFirst = shown->GetActiveIndex() == 0 && Shown(e.hDlg, ID_WIZNEXT);
        // Left, the page gives Back its own place again, left of Next.
        RECT home{}, nextAgain{};
        ::GetWindowRect(::GetDlgItem(e.hDlg, ID_WIZBACK), &home);
        ::GetWindowRect(::GetDlgItem(e.hDlg, ID_WIZNEXT), &nextAgain);
        backHomeAgain = home.right <= nextAgain.left && home.top == nextAgain.top;
        Press(e.hDlg, ID_WIZNEXT);
        // The quick report page is active again, and its posted button request has to be handled
        // before Finish is pressed.
        win32ui::PumpPendingMessages();
        Press(e.hDlg, ID_WIZFINISH);
    });
    const INT_PTR result = sheet.DoModal();
    win32ui::SetDialogResponder(previous);
    EXPECT_FALSE(nextShown) << "Next hidden while the page is active";
    EXPECT_TRUE(backOn);
    EXPECT_TRUE(finishOn);
    EXPECT_FALSE(overlap) << "Back stands beside Finish";
    EXPECT_TRUE(backInNextsPlace) << "Back takes the place of the hidden Next";
    EXPECT_TRUE(backLeftOfFinish);
    EXPECT_TRUE(backHomeAgain) << "leaving the page puts Back back";
    EXPECT_TRUE(afterNextAsked);
    EXPECT_TRUE(backAgainOnFirst) << "leaving the page gives Next back";
    EXPECT_EQ(result, ID_WIZFINISH);
    // The sheet has two pages but only one is listed as accepted, so the first page is not
    // counted.
    ASSERT_EQ(sheet.GetAcceptedPages().size(), 1u);
    EXPECT_EQ(sheet.GetAcceptedPages()[0], quick);
}

TEST_F(Wizard, WithoutPagesTheSheetAddsThoseOfTheChosenType) {
    CWizardPropertySheet sheet("", nullptr);
    CWizardPage first;
    sheet.AddPage(&first);
    // No AddModePages call follows: the sheet has to add the setting pages itself once the user
    // goes on from the first page.
    sheet.SetChosenType(10);   // mode 11, news
    sheet.SetPane(nullptr);
    struct Step {
        int mode;          // selected on the first page
        bool next;         // Next shown there (else Finish)
        size_t pages;      // setting pages after going on
    };
    std::vector<std::string> failures;
    auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* shown = dynamic_cast<CWizardPropertySheet*>(e.dialog);
        if (!shown) return;
        CWnd* list = first.GetDlgItem(CWizardPage::kModeList);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(first.GetListedMode(), 11) << "the preset type is selected";
        EXPECT_TRUE(Shown(e.hDlg, ID_WIZNEXT));
        // The preset type alone must not bring in its pages; they come with Next.
        EXPECT_EQ(shown->GetPageCount(), 1) << "no page before the choice";
        const std::vector<int>& modes = first.GetOfferedModes();
        // The steps run on one open sheet, so each choice must replace the pages of the one
        // before. Going from mode 2 to mode 10 must give 5 setting pages, not 1 + 5. Mode 10 has
        // to stay last, because the walk after the loop and the final type depend on it.
        for (const Step& step : {Step{11, true, 2}, Step{5, true, 2}, Step{2, true, 1}, Step{10, true, 5}}) {
            SCOPED_TRACE(step.mode);
            const auto at = std::find(modes.begin(), modes.end(), step.mode);
            if (at == modes.end()) continue;
            list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(at - modes.begin()), 0);
            // LB_SETCURSEL does not notify the parent, so the selection change is sent as a user's
            // click would cause it; the page can then set Next or Finish to match.
            first.SendMessage(WM_COMMAND, MAKEWPARAM(CWizardPage::kModeList, LBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
            EXPECT_EQ(Shown(e.hDlg, ID_WIZNEXT), step.next);
            EXPECT_EQ(Shown(e.hDlg, ID_WIZFINISH), !step.next);
            if (!step.next) continue;
            Press(e.hDlg, ID_WIZNEXT);
            EXPECT_EQ(shown->GetChosenType(), step.mode - 1);
            // A copy of the list, taken before Back is pressed.
            const std::vector<CModePropertyPage*> pages = shown->GetSettingPages();
            EXPECT_EQ(pages.size(), step.pages);
            EXPECT_EQ(shown->GetActiveIndex(), 1);
            for (CModePropertyPage* page : pages) {
                EXPECT_EQ(page->GetBoundModeData(), shown->GetModeData(step.mode));
            }
            // Each step ends on the first page, where the next one makes its choice.
            Press(e.hDlg, ID_WIZBACK);
            EXPECT_EQ(shown->GetActiveIndex(), 0);
        }
        // K-line chart chosen last: go through its pages to the end.
        Press(e.hDlg, ID_WIZNEXT);
        while (shown->GetActiveIndex() + 1 < shown->GetPageCount()) Press(e.hDlg, ID_WIZNEXT);
        EXPECT_TRUE(Shown(e.hDlg, ID_WIZFINISH)) << "the last page finishes";
        Picture(e.hDlg, "wizard-chosen-kchart-last.png");
        Press(e.hDlg, ID_WIZFINISH);
    });
    const INT_PTR result = sheet.DoModal();
    win32ui::SetDialogResponder(previous);
    EXPECT_EQ(result, ID_WIZFINISH);
    // The preset was type 10; the choice made last, mode 10, must have replaced it with type 9.
    EXPECT_EQ(sheet.GetChosenType(), 9);
}

TEST_F(Wizard, APageThatRefusesKeepsTheSheetOpenOnIt) {
    CPaneRecord record;
    CWizardPropertySheet sheet("", nullptr, 1);
    sheet.SetChosenType(0);
    sheet.SetPane(nullptr);
    sheet.SetPaneRecord(&record);
    CWizardPage first;
    sheet.AddPage(&first);
    sheet.AddModePages(1);
    // Raised once, after the refused Finish. The ASSERTs in the responder only leave the lambda,
    // so the count also proves that the steps before it were passed.
    int finishes = 0;
    auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* shown = dynamic_cast<CWizardPropertySheet*>(e.dialog);
        if (!shown) return;
        // The chart page takes a percent of 1 to 100 only.
        Press(e.hDlg, ID_WIZNEXT);
        // Index 0 is the choice of mode and 1 the first setting page, so one Next from the start
        // leads to 2.
        ASSERT_EQ(shown->GetActiveIndex(), 2);
        // The chart page is visited first because a property sheet creates a page's window when
        // the page is first shown; its controls could not be filled in before.
        CPropertyPage* chart = shown->GetActivePage();
        Press(e.hDlg, ID_WIZBACK);
        ASSERT_EQ(shown->GetActiveIndex(), 1);
        // Focusing the percent chooses the percent scale.
        chart->SendMessage(WM_COMMAND, MAKEWPARAM(1121, EN_SETFOCUS),
                           reinterpret_cast<LPARAM>(chart->GetDlgItem(1121)->GetSafeHwnd()));
        // 500 is typed while the page at index 1 is active, so Finish has to ask pages other than
        // the active one and then switch to the one that refuses.
        chart->SetDlgItemText(1121, "500");
        Press(e.hDlg, ID_WIZFINISH);
        ++finishes;
        EXPECT_EQ(shown->GetActivePage(), chart) << "the refusing page is shown";
        // 50 lies within 1 to 100, so the second Finish goes through and ends the sheet.
        chart->SetDlgItemText(1121, "50");
        Press(e.hDlg, ID_WIZFINISH);
    });
    // A refusal may be told through either kind of message box, so both responders write to this
    // list. Their IDOK answer lets the page continue without a user.
    std::vector<std::string> refusals;
    win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& ev) {
        refusals.push_back(ev.text);
        return IDOK;
    });
    qvSetMessageResponder([&](const QvMessageBox& box) {
        refusals.push_back(box.text);
        return IDOK;
    });
    const INT_PTR result = sheet.DoModal();
    win32ui::SetDialogResponder(previous);
    // Both message responders refer to the local list and must be removed before it goes out of
    // scope.
    win32ui::SetMessageBoxResponder(nullptr);
    qvSetMessageResponder(nullptr);
    EXPECT_FALSE(refusals.empty()) << "the refusal told the user";
    auto* tick = dynamic_cast<CTickModeData*>(sheet.GetModeData(1));
    ASSERT_NE(tick, nullptr);
    // The scale was set by the focus notification alone; no radio button was pressed.
    EXPECT_EQ(tick->GetYScale(), 4);
    EXPECT_EQ(tick->GetPercent(), 50);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(result, ID_WIZFINISH);
}

// The quick report page's step list: the quick report first, one step per
// sheet page after the first two, the finish last; a sheet of fewer than two
// pages lists only the first and the last.
TEST_F(Wizard, TheQuickReportStepsFollowTheSheetsPages) {
    // Expected texts are loaded from the string resources, so the comparison does not depend on
    // the language of the strings.
    auto text = [](UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    };
    // Below two pages there is no step between the first and the last, so both counts give the
    // same two entries.
    for (int pages : {0, 1}) {
        const auto steps = CQuickReportSetPage::MakeSteps(pages);
        ASSERT_EQ(steps.size(), 2u) << pages;
        EXPECT_EQ(steps.front().first, text(36016));
        EXPECT_TRUE(steps.front().second.IsEmpty());
        EXPECT_EQ(steps.back().first, text(47100));
        EXPECT_TRUE(steps.back().second.IsEmpty());
    }
    const auto steps = CQuickReportSetPage::MakeSteps(2);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].first, text(47143));
    EXPECT_EQ(steps[1].second, text(47242));
    // A string missing from the resources would load as empty on both sides and make the
    // comparisons above pass, so the middle title must have some text.
    EXPECT_FALSE(steps[1].first.IsEmpty());
    EXPECT_EQ(steps[2].first, text(47100));
}

// The wizard's quick report page offers the markets the account trades: with
// stocks only one entry per market combo and no open-interest radio; a kind
// read from the record checks its radio and selects it in the market combo;
// the mini trade radio gives kind 8 and enables the sync combo, another
// radio disables it.
TEST_F(Wizard, TheQuickReportPageOffersTheAccountsMarkets) {
    // The support value is a set of bits, and in these rows the number of bits set equals the
    // entries per market combo: 1 gives 1, 1 | 16 = 17 gives 2, and 1 | 2 | 16 = 19 gives 3.
    const struct {
        int support;
        int kind;          // the record's kind
        UINT radio;        // checked at start
        UINT combo;        // its market combo
        int entries;       // entries of each market combo
    } cases[] = {{1, 1, 1179, 1276, 1}, {1 | 16, 5, 1181, 1278, 2}, {1 | 2 | 16, 12, 1179, 1276, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.support);
        CPaneRecord record;
        CWizardPropertySheet sheet("", nullptr, 1);
        sheet.SetChosenType(14);
        sheet.SetPane(nullptr);
        sheet.SetPaneRecord(&record);
        CWizardPage first;
        sheet.AddPage(&first);
        sheet.AddModePages(15);
        auto* quick = dynamic_cast<CQuickReportSetPage*>(sheet.GetSettingPages().at(0));
        ASSERT_NE(quick, nullptr);
        auto* data = dynamic_cast<CQuickReportModeData*>(quick->GetBoundModeData());
        ASSERT_NE(data, nullptr);
        // The kind goes into the bound record before the sheet is shown, since the page is
        // expected to open with it already selected.
        data->SetLayout(c.kind);
        // The account's markets are likewise set before the page fills its combos.
        quick->SetAccountSupport(c.support, true);
        auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            auto* shown = dynamic_cast<CWizardPropertySheet*>(e.dialog);
            if (!shown) return;
            win32ui::PumpPendingMessages();
            // Reads the control's own WS_VISIBLE bit, so the answer does not depend on whether its
            // parents are visible.
            auto visible = [&](UINT id) { return (quick->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; };
            // Returns the id of the checked button between 1178 and 1197, or 0 if none is checked.
            EXPECT_EQ(quick->GetCheckedRadioButton(1178, 1197), static_cast<int>(c.radio));
            EXPECT_EQ(visible(1182), (c.support & 2) != 0);
            EXPECT_FALSE(visible(1187));
            for (UINT id : {1275u, 1276u})
                EXPECT_EQ(quick->GetCombo(id).GetCount(), c.entries) << id;
            // This combo takes entries for bits 1 and 16 only. For 19 it holds 2 while the other
            // two hold 3, because bit 2 adds nothing here.
            EXPECT_EQ(quick->GetCombo(1278).GetCount(), (c.support & 1 ? 1 : 0) + (c.support & 16 ? 1 : 0));
            CComboBox& market = quick->GetCombo(c.combo);
            // Without a selection GetCurSel gives -1, which is no valid index for GetItemData
            // below.
            ASSERT_GE(market.GetCurSel(), 0);
            // The kind is stored as item data, so it is compared directly and not through the
            // entry's position or text.
            EXPECT_EQ(static_cast<int>(market.GetItemData(market.GetCurSel())), c.kind);
            EXPECT_TRUE(market.IsWindowEnabled());
            // With stocks alone each combo has a single entry, which must stand for kind 0, 1 and
            // 3 in turn.
            if (c.support == 1) {
                for (UINT id : {1275u, 1276u, 1278u})
                    EXPECT_EQ(static_cast<int>(quick->GetCombo(id).GetItemData(0)), id == 1275u ? 0 : id == 1276u ? 1 : 3);
            }
            Picture(e.hDlg, "wizard-quickreport-markets-" + std::to_string(c.support) + ".png");
            win32ui::ClickDlgItem(quick->m_hWnd, 1186);
            EXPECT_EQ(quick->GetKind(), 8);
            EXPECT_TRUE(quick->GetCombo(1279).IsWindowEnabled());
            // Moving to another radio shows that the sync combo follows the choice both ways and
            // is not merely left enabled.
            win32ui::ClickDlgItem(quick->m_hWnd, 1178);
            EXPECT_FALSE(quick->GetCombo(1279).IsWindowEnabled());
            EXPECT_EQ(quick->GetKind(), 0) << "the stock orders, the first entry";
            // Cancel is enough to close the sheet, because this test looks only at the open page.
            Press(e.hDlg, IDCANCEL);
        });
        sheet.DoModal();
        win32ui::SetDialogResponder(previous);
    }
}

} // namespace
