// The frame's tool-bar switches (6211-6216, 6222) and the account windows'
// colour choice (6287, 6288).
#include "frame_fixture.h"

#include "common/paint/colorset.h"
#include "info/msgrecord.h"
#include "kit/xtpcommandbars.h"
#include "app/mainframe/bookmarkbar.h"
#include "app/mainframe/framehostservice.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "chart/toolmgr.h"
#include "win32/afxext.h"
#include "app/doc/qvdoc.h"
#include "pages/modes/modedata.h"
#include "pages/modes/wizardsheet.h"
#include "pages/records/panerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/paneframe.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/qvview.h"
#include "pages/dialogs/savepagedlg.h"
#include "common/base/qvcpathmgr.h"
#include "qvcommon/qvcommon.h"
#include "scoped_responder.h"
#include "win32/dlg.h"
#include "win32/files.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace frametest {
namespace {

// Keeps the answers an update handler gives for one command. -1 means the handler never made that
// call, which differs from 0, an explicit "disabled" or "unchecked".
struct StateCmdUI : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

// Runs the update handlers of wnd for one id, with no menu or button behind it. FALSE tells
// DoUpdate not to disable a command that has no handler, so such a command leaves enabled at -1.
// An expected 1 therefore needs a handler that calls Enable.
StateCmdUI AskState(CWnd* wnd, UINT id)
{
    StateCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(wnd, FALSE);
    return ui;
}

TEST_F(FrameTest, ToolBarSwitchesShowAndHideTheirBar)
{
    // Pairs each command with its index for GetToolBar. 6211 and 6214 both switch bar 0, so the
    // row for 6214 relies on the row for 6211 having put the bar back.
    const struct {
        UINT id;
        int bar;
    } rows[] = {{6211, 0}, {6212, 1}, {6213, 2}, {6214, 0}, {6215, 3}, {6216, 4}, {6222, 6}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        CXTPToolBar* bar = frame->GetToolBar(row.bar);
        StateCmdUI before = AskState(frame, row.id);
        if (!bar) {
            // A custom bar the user has not made: nothing to switch.
            EXPECT_EQ(before.enabled, 0);
            ::SendMessage(hFrame, WM_COMMAND, row.id, 0);
            continue;
        }
        // The starting state is read, not assumed, so a row holds for a bar that begins shown as
        // well as for one that begins hidden. The first send must flip it and the second must
        // restore it.
        const BOOL shown = bar->IsVisible();
        EXPECT_EQ(before.enabled, 1);
        EXPECT_EQ(before.checked, shown ? 1 : 0);
        ::SendMessage(hFrame, WM_COMMAND, row.id, 0);
        // Both sides are reduced to true or false first, because a BOOL may be a nonzero value
        // other than 1.
        EXPECT_EQ(bar->IsVisible() != FALSE, shown == FALSE);
        EXPECT_EQ(AskState(frame, row.id).checked, shown ? 0 : 1);
        ::SendMessage(hFrame, WM_COMMAND, row.id, 0);
        EXPECT_EQ(bar->IsVisible(), shown);
    }
    // 6217 comes right after the run 6211-6216 but belongs to no bar, so the lookup gives -1 and
    // not the next index.
    EXPECT_EQ(CMainFrame::ToolBarOfToggle(6217), -1);
}

TEST_F(FrameTest, AccountColourChoiceIsCheckedAndKeptOtherScreensKeepTheirPreset)
{
    // The checks below need the choice to start at 0, where 6287 carries the mark. The two items
    // act as a pair: 6287 sets 0, 6288 sets 1, and the mark moves with the choice.
    ASSERT_EQ(frame->GetMatchColorSet(), 0);
    EXPECT_EQ(AskState(frame, 6287).checked, 1);
    EXPECT_EQ(AskState(frame, 6288).checked, 0);
    ::SendMessage(hFrame, WM_COMMAND, 6401 + 1, 0);   // the frame's own preset: 1
    ::SendMessage(hFrame, WM_COMMAND, 6288, 0);
    EXPECT_EQ(frame->GetMatchColorSet(), 1);
    EXPECT_EQ(AskState(frame, 6287).checked, 0);
    EXPECT_EQ(AskState(frame, 6288).checked, 1);
    // Not on the account screen: the frame's preset stays.
    ASSERT_NE(frame->TabKind(frame->GetCurrentScreen()), 2);
    // The expected colour comes from a fresh set with preset 1 selected, the preset that command
    // 6402 (6401 + 1) gave the frame. Colour 20 stands in for the whole set, so a change of the
    // preset's values does not break the test.
    EXPECT_EQ(frame->GetColorSet()->GetColor(20), [] {
        CColorSet expected;
        expected.SelectPreset(1);
        return expected.GetColor(20);
    }());
    ::SendMessage(hFrame, WM_COMMAND, 6287, 0);
    EXPECT_EQ(frame->GetMatchColorSet(), 0);
}

TEST_F(FrameTest, StatusBarCommandShowsAndHidesTheStatusBar)
{
    CMainStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    // Looks at the bar's own WS_VISIBLE bit. IsWindowVisible would also report FALSE while a
    // parent window is hidden, so it could not tell the bar's state from the frame's.
    const auto shown = [bar] { return (bar->GetStyle() & WS_VISIBLE) != 0; };
    // The command toggles, so the expectations below hold just for a bar that starts shown.
    ASSERT_TRUE(shown());
    EXPECT_EQ(AskState(frame, CMainFrame::kStatusBarId).checked, 1);
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kStatusBarId, 0);
    EXPECT_FALSE(shown());
    EXPECT_EQ(AskState(frame, CMainFrame::kStatusBarId).checked, 0);
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kStatusBarId, 0);
    EXPECT_TRUE(shown());
}

// 6268: the easy bar goes off only while the bookmark bar shows; with the
// bookmark bar hidden the user is told and both stay as they are.
TEST_F(FrameTest, EasyBarSwitchKeepsOneOfTheTwoBarsShown)
{
    CXTPToolBar* easy = frame->GetToolBar(8);
    CXTPToolBar* marks = static_cast<CXTPToolBar*>(frame->GetBookmarkBar());
    ASSERT_TRUE(easy);
    ASSERT_TRUE(marks);
    // Remembered because the test hides and shows the bookmark bar several times; the last line
    // puts this state back.
    const BOOL marksShown = marks->IsVisible();
    ASSERT_TRUE(frame->IsEasyBarShown());
    EXPECT_EQ(AskState(frame, CMainFrame::kCmdToggleEasyBar).enabled, 1);
    EXPECT_EQ(AskState(frame, CMainFrame::kCmdToggleEasyBar).checked, 1);
    // With the bookmark bar hidden, switching off the easy bar would leave neither of the two,
    // which is the case the command has to refuse.
    marks->SetVisible(FALSE);
    // The fixture collects message boxes in asked. Emptying it here ties the single entry expected
    // below to this one command.
    asked.clear();
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdToggleEasyBar, 0);
    ASSERT_EQ(asked.size(), 1u);
    // Compared with the string resource itself, so a reworded message does not fail the test.
    EXPECT_EQ(asked[0].text, CStrUtil::LoadResourceString(62962).str());
    EXPECT_TRUE(frame->IsEasyBarShown()) << "nothing changes";
    marks->SetVisible(TRUE);
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdToggleEasyBar, 0);
    // The frame's own flag, the bar window and the menu mark are checked separately, since each
    // could fall out of step with the others.
    EXPECT_FALSE(frame->IsEasyBarShown());
    EXPECT_FALSE(easy->IsVisible());
    EXPECT_EQ(AskState(frame, CMainFrame::kCmdToggleEasyBar).checked, 0);
    // Both off: the switch brings the easy bar back.
    marks->SetVisible(FALSE);
    ::SendMessage(hFrame, WM_COMMAND, CMainFrame::kCmdToggleEasyBar, 0);
    EXPECT_TRUE(frame->IsEasyBarShown());
    EXPECT_TRUE(easy->IsVisible());
    marks->SetVisible(marksShown);
}

TEST_F(FrameTest, OfferedItemsAndTheAccountItem)
{
    // Items without a rule of their own are offered in every state.
    for (UINT id : {6150u, 5012u, 5017u, 5031u, 5040u, 7130u, 7145u, 6286u, 6290u, 6450u, 6458u, 6260u})
        EXPECT_EQ(AskState(frame, id).enabled, 1) << id;
    // 11077 follows the account of the user's settings.
    CUserSettings* settings = GetUserSettingStore();
    // The settings object is shared with the rest of the program, so its contents are copied first
    // and written back at the end. The checks in between are EXPECTs, which do not leave the test
    // early and skip that restore.
    ASSERT_NE(settings, nullptr);
    const CUserSettings kept = *settings;
    *settings = CUserSettings();
    // Freshly constructed settings leave the item disabled; giving them a name is enough to enable
    // it, with no other field set.
    EXPECT_EQ(AskState(frame, 11077).enabled, 0);
    settings->Name("98011234567");
    EXPECT_EQ(AskState(frame, 11077).enabled, 1);
    *settings = kept;
}

// Sends no command: it checks the two static lookups that sort the ids. 6261 is in neither group,
// while 6269 is on the always-enabled side. EXPECT_EQ compares BOOL values exactly, so
// IsPopupClosingControl has to return 1 and not some other nonzero value.
TEST_F(FrameTest, PopUpButtonsCloseTheirPopUpAndRunNothing)
{
    struct Row {
        UINT id;
        BOOL closes;
    } rows[] = {{5031, TRUE}, {6257, TRUE}, {6270, TRUE}, {7101, TRUE}, {7145, TRUE}, {6261, FALSE}, {7100, FALSE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(CMainFrame::IsPopupClosingControl(row.id), row.closes);
    }
    EXPECT_TRUE(CMainFrame::IsAlwaysEnabledCommand(6269));
    EXPECT_FALSE(CMainFrame::IsAlwaysEnabledCommand(6261));
}

TEST_F(FrameTest, HtmlPoolHoldsOneControlPerStandardScreen)
{
    EXPECT_EQ(frame->InitHtmlCtrl(), 1);
    ASSERT_EQ(frame->GetHtmlPoolSize(), 3);
    // The active screen is changed twice below to see which control GetScreenHtmlCtrl picks, then
    // put back.
    const int previous = frame->GetActiveScreen();
    frame->SetActiveScreen(1);
    CWnd* html = reinterpret_cast<CWnd*>(frame->GetScreenHtmlCtrl());
    ASSERT_NE(html, nullptr);
    EXPECT_TRUE(::IsWindow(html->GetSafeHwnd()));
    // The control is a child of the main frame, not of a screen's window, and its empty rectangle
    // means it takes up no room yet.
    EXPECT_EQ(html->GetParent(), frame);
    CRect rc;
    html->GetWindowRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());
    frame->SetActiveScreen(3);
    // Screen 3 has no control in the pool of three, so the getter answers null. Callers have to
    // check for that.
    EXPECT_EQ(frame->GetScreenHtmlCtrl(), nullptr);
    frame->SetActiveScreen(previous);
    // Made again: the pool is emptied first.
    EXPECT_EQ(frame->InitHtmlCtrl(), 1);
    // Still 3 and not 6: a second InitHtmlCtrl replaces the controls instead of adding to them.
    EXPECT_EQ(frame->GetHtmlPoolSize(), 3);
    frame->ClearHtmlPool();
    EXPECT_EQ(frame->GetHtmlPoolSize(), 0);
    // The frame's host service holds the frame.
    ASSERT_NE(frame->GetHostService(), nullptr);
    EXPECT_EQ(frame->GetHostService()->GetFrame(), frame);
}

// Presses a button of the page wizard while it is up.
struct WizardAnswer {
    // The responder stays installed for as long as this object lives, so the object must be in
    // scope around the SendMessage that brings the wizard up.
    explicit WizardAnswer(int button)
        : answer(win32ui::SetDialogResponder, [button](const win32ui::DialogEvent& e) {
              // Dialogs of another type fail the cast and are left alone, so the button is never
              // pressed in the wrong window.
              if (dynamic_cast<CWizardPropertySheet*>(e.dialog))
                  ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                reinterpret_cast<LPARAM>(::GetDlgItem(e.hDlg, button)));
          }) {}
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer;
};

TEST_F(FrameTest, PageWizardMessageOpensABlankPageShowingTheMode)
{
    CqvDoc* before = frame->GetActiveDoc();
    // wParam carries the mode number. 0 and 17 open nothing and return 0. A cancelled wizard
    // returns 0 as well, so the result alone does not tell a refused mode from a cancelled one.
    EXPECT_EQ(::SendMessage(hFrame, 0x4C8, 0, 0), 0);
    EXPECT_EQ(::SendMessage(hFrame, 0x4C8, 17, 0), 0);
    {
        WizardAnswer cancel(IDCANCEL);
        EXPECT_EQ(::SendMessage(hFrame, 0x4C8, 2, 0), 0);
    }
    EXPECT_EQ(frame->GetActiveDoc(), before) << "a cancelled wizard opens nothing";
    {
        WizardAnswer finish(ID_WIZFINISH);
        ::SendMessage(hFrame, 0x4C8, 2, 0);
    }
    CqvDoc* made = frame->GetActiveDoc();
    ASSERT_NE(made, nullptr);   // (the screen's document, opened again as a blank page)
    // The way from the frame to the mode shown: the active view's child is the page window, the
    // page's active frame is the pane, and the pane's record holds the mode number. A failed cast
    // ends in a null that the assertions catch before it is used.
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    auto* page = view ? dynamic_cast<CPageViewWnd*>(view->GetChildWnd()) : nullptr;
    ASSERT_NE(page, nullptr);
    CPaneFrame* pane = page->GetActiveFrame();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetActivePaneRecord(), nullptr);
    EXPECT_EQ(pane->GetActivePaneRecord()->GetModeNo(), 2);
}

// The wizard of each pane mode finishes on the settings it opens with: the
// new page's pane shows the mode with the wizard's record.
TEST_F(FrameTest, PageWizardOfEachModeFinishesOnItsOpeningSettings)
{
    // Eight runs: each of the four modes is finished once from its first page and once from its
    // last.
    for (int mode : {1, 8, 10, 11})
    for (const bool atLast : {false, true}) {
        SCOPED_TRACE(std::to_string(mode) + (atLast ? " from the last page" : " from the first page"));
        bool ended = false;
        std::vector<std::string> told;
        // Answers message boxes with OK so that a complaint from the wizard cannot block the run.
        // The texts are kept, and the first one is printed if the wizard did not end.
        sorvik::test::ScopedResponder<QvMessageResponder> ask;
        ask.Install(qvSetMessageResponder, [&](const QvMessageBox& box) {
            told.push_back(box.text);
            return IDOK;
        });
        {
            sorvik::test::ScopedResponder<win32ui::DialogResponder> press(
                win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                    auto* sheet = dynamic_cast<CWizardPropertySheet*>(e.dialog);
                    if (!sheet) return;
                    // Presses Next until the last page is active; a wizard of three pages takes
                    // two presses. When atLast is false the loop is skipped and Finish is pressed
                    // on the opening page.
                    while (atLast && sheet->GetActiveIndex() + 1 < sheet->GetPageCount())
                        ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED),
                                      reinterpret_cast<LPARAM>(::GetDlgItem(e.hDlg, ID_WIZNEXT)));
                    ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(::GetDlgItem(e.hDlg, ID_WIZFINISH)));
                    // Read right after Finish. If the sheet has not ended it is still up, and
                    // Cancel closes it so that the outer SendMessage returns and the test reports
                    // a failure instead of waiting.
                    ended = sheet->IsEnded() != FALSE;
                    if (!ended)
                        ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                      reinterpret_cast<LPARAM>(::GetDlgItem(e.hDlg, IDCANCEL)));
                });
            ::SendMessage(hFrame, 0x4C8, static_cast<WPARAM>(mode), 0);
        }
        EXPECT_TRUE(ended) << (told.empty() ? std::string() : told.front());
        EXPECT_TRUE(told.empty());
        auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
        auto* page = view ? dynamic_cast<CPageViewWnd*>(view->GetChildWnd()) : nullptr;
        CPaneFrame* pane = page ? page->GetActiveFrame() : nullptr;
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(pane->GetActivePaneRecord(), nullptr);
        EXPECT_EQ(pane->GetActivePaneRecord()->GetModeNo(), mode);

        // The area's mode menu (its right-click menu) on the pane just made:
        // the wizard of the same mode, finished as it opens, applies again.
        ended = false;
        told.clear();
        {
            sorvik::test::ScopedResponder<win32ui::DialogResponder> press(
                win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                    auto* sheet = dynamic_cast<CWizardPropertySheet*>(e.dialog);
                    if (!sheet) return;
                    // From the pane's menu the wizard must be bound to the existing pane, since it
                    // changes that pane instead of making a new page.
                    EXPECT_EQ(sheet->GetPane(), pane->GetActivePaneWnd());
                    while (atLast && sheet->GetActiveIndex() + 1 < sheet->GetPageCount())
                        ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED),
                                      reinterpret_cast<LPARAM>(::GetDlgItem(e.hDlg, ID_WIZNEXT)));
                    ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(::GetDlgItem(e.hDlg, ID_WIZFINISH)));
                    ended = sheet->IsEnded() != FALSE;
                    if (!ended)
                        ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                      reinterpret_cast<LPARAM>(::GetDlgItem(e.hDlg, IDCANCEL)));
                });
            // The menu command is 8475 plus the mode, so mode 1 is 8476 and mode 11 is 8486. It
            // goes to the pane window, not to the main frame.
            pane->SendMessage(WM_COMMAND, 8475 + static_cast<UINT>(mode), 0);
        }
        EXPECT_TRUE(ended) << (told.empty() ? std::string() : told.front());
        EXPECT_TRUE(told.empty());
        // The record is fetched anew after the wizard instead of being kept from before, so the
        // checks do not depend on the pane keeping the same record object.
        ASSERT_NE(pane->GetActivePaneRecord(), nullptr);
        EXPECT_EQ(pane->GetActivePaneRecord()->GetModeNo(), mode);
        ASSERT_NE(pane->GetActivePaneRecord()->GetModeData(mode), nullptr);
        EXPECT_TRUE(pane->GetActivePaneRecord()->GetModeData(mode)->IsInit());
    }
}

// Command 6430 is the main frame's: a page that was never saved is saved
// first (43510; only Yes goes on), then the add-favourite dialog names the
// link file under the user's favourites.
TEST_F(FrameTest, AFavouriteOfANeverSavedPageIsSavedFirst)
{
    {
        // Finishing the wizard gives a page that has no file yet, the state this test starts from.
        // IsBlankPage below confirms it, because without it the question about saving would not be
        // due.
        WizardAnswer finish(ID_WIZFINISH);
        ::SendMessage(hFrame, 0x4C8, 2, 0);
    }
    CqvDoc* doc = frame->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsBlankPage());
    namespace fs = std::filesystem;
    // The path manager's folders are turned into native paths so that std::filesystem can create
    // and inspect them.
    const fs::path pages = win32::NativePath(GetQvcPathMgr().GetUserPageDir().GetString());
    const fs::path favourites = win32::NativePath(GetQvcPathMgr().GetUserFavoriteDir().GetString());
    fs::create_directories(pages);
    fs::create_directories(favourites);
    // Each dialog takes the next name and OK.
    std::vector<std::string> names;
    // Template ids in the order the dialogs came up. The order is part of the check: saving has to
    // come before the favourite.
    std::vector<UINT> dialogs;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> type(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            dialogs.push_back(e.templateId);
            // With SORVIK_PICS_DIR set, each dialog is also drawn to a file such as
            // favourite-203.png. The variable has no bearing on what is checked.
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/favourite-" +
                                                    std::to_string(e.templateId) + ".png").c_str());
            // A dialog that comes up with no name left is cancelled, so an unexpected one shows in
            // the list of ids and does not hold up the test.
            if (names.empty()) {
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                return;
            }
            ::SetDlgItemText(e.hDlg, kSaveNameBox, names.front().c_str());
            // The name is taken off the list before OK is pressed, so a dialog opened while the
            // click is handled already finds the next one.
            names.erase(names.begin());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    // No and Cancel must both stop the command. dialogs is not cleared between the rounds, as it
    // has to stay empty through both.
    for (int no : {IDNO, IDCANCEL}) {
        asked.clear();
        answer = no;
        ::SendMessage(hFrame, WM_COMMAND, kCmdAddFavorite, 0);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, CStrUtil::LoadResourceString(43510).str());
        // The low four bits of a message box type hold the button set; masking with 0xF ignores
        // the icon and the other flags.
        EXPECT_EQ(asked[0].type & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
        EXPECT_TRUE(dialogs.empty()) << "no dialog after " << no;
    }
    asked.clear();
    answer = IDYES;
    // The first name goes to the save dialog (203) and the second to the favourite dialog (205).
    // The names carry no extension, yet the files end in .qap and .qal.
    names = {"盤後", "收盤"};
    ::SendMessage(hFrame, WM_COMMAND, kCmdAddFavorite, 0);
    EXPECT_EQ(dialogs, (std::vector<UINT>{203u, 205u}));
    EXPECT_TRUE(fs::exists(pages / "盤後.qap"));
    EXPECT_TRUE(fs::exists(favourites / "收盤.qal"));
    // Saved now: the favourite is asked for at once.
    asked.clear();
    dialogs.clear();
    // One name is enough here. A save dialog coming first would take it, and the list of ids would
    // no longer be just 205.
    names = {"再一個"};
    ::SendMessage(hFrame, WM_COMMAND, kCmdAddFavorite, 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(dialogs, (std::vector<UINT>{205u}));
    EXPECT_TRUE(fs::exists(favourites / "再一個.qal"));
}

TEST_F(FrameTest, ShowingABarPutsThePointerToolBack)
{
    CToolMgr* tools = frame->GetToolMgr();
    ASSERT_NE(tools, nullptr);
    // Another tool has to be current first; with the pointer already chosen, the final check would
    // prove nothing.
    ASSERT_TRUE(tools->SetCurrentTool(CToolMgr::kTrend));
    ASSERT_EQ(tools->GetCurrentToolID(), CToolMgr::kTrend);
    CControlBar* news = frame->m_newsBar;
    ASSERT_NE(news, nullptr);
    ASSERT_NE(news->GetSafeHwnd(), nullptr);
    frame->ShowBar(news, FALSE);
    EXPECT_EQ(tools->GetCurrentToolID(), 0);
}

TEST_F(FrameTest, PageRotationFollowsThePagesOwnSetting)
{
    auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
    auto* page = view ? dynamic_cast<CPageViewWnd*>(view->GetChildWnd()) : nullptr;
    ASSERT_NE(page, nullptr);
    CPageSetRecord* set = page->GetPageSetRecord();
    ASSERT_NE(set, nullptr);
    // Changed on the live record of the open page, so the value is kept and written back at the
    // end.
    const int rotate = set->m_nRotate;
    set->m_nRotate = 1;
    frame->SetPageRotation(TRUE);
    // KillTimer serves as the probe: it returns nonzero if the timer was running. It also stops
    // the timer, which is why rotation is turned on again before the next check of switching it
    // off.
    EXPECT_TRUE(page->KillTimer(kPageRotateTimer)) << "the page rotates";
    frame->SetPageRotation(TRUE);
    frame->SetPageRotation(FALSE);
    EXPECT_FALSE(page->KillTimer(kPageRotateTimer)) << "stopped";
    set->m_nRotate = 0;
    // Asking for rotation is not enough: with m_nRotate at 0 the same call starts no timer. Both
    // the request and the page's setting are needed.
    frame->SetPageRotation(TRUE);
    EXPECT_FALSE(page->KillTimer(kPageRotateTimer)) << "a page without rotation does not rotate";
    set->m_nRotate = rotate;
}

} // namespace
} // namespace frametest

namespace frametest {
namespace {

// A window procedure is a plain function and cannot capture locals, so the count and the procedure
// it replaced live at file level.
int g_colorNotes = 0;
WNDPROC g_recordProc = nullptr;

LRESULT CALLBACK CountColorNotes(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == 0x604)
        ++g_colorNotes;
    // Messages are passed on, the counted one included, so the window behaves as before.
    // CallWindowProc is used because the value from SetWindowLongPtr may be a handle and not a
    // callable address.
    return CallWindowProc(g_recordProc, h, msg, wp, lp);
}

} // namespace

// A colour preset reaches the frame manager's system-message window too.
TEST_F(FrameTest, AColourPresetReachesTheSystemMessageWindow)
{
    mgr->CreateMsgRecordDlg();
    CMsgRecordDlg* record = mgr->GetMsgRecordDlg();
    ASSERT_NE(record, nullptr);
    // The dialog must have its window before its procedure can be replaced.
    ASSERT_TRUE(record->ShowDialog(mgr));
    HWND h = record->GetSafeHwnd();
    ASSERT_TRUE(h);
    g_colorNotes = 0;
    g_recordProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountColorNotes)));
    ::SendMessage(hFrame, WM_COMMAND, 6401 + 2, 0);
    // Exactly one: the preset must reach the window, and not twice. The command is sent, not
    // posted, so the count is final once SendMessage returns.
    EXPECT_EQ(g_colorNotes, 1);
    EXPECT_EQ(frame->GetColorSet()->GetColor(20), [] {
        CColorSet expected;
        expected.SelectPreset(2);
        return expected.GetColor(20);
    }());
    ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_recordProc));
}

} // namespace frametest
