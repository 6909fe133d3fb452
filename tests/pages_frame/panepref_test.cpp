// The pane preference dialog (command 6131 of a pane): the six boxes show the
// switches of the pane's settings, the boxes that do not apply to the mode are
// disabled (the sub-mode and compare-symbol boxes also cleared, the trade-bar
// box keeping its state), OK writes the boxes back without marking the page;
// the menu item is offered only with EditSystemPage.
#include "frame_fixture.h"

#include "chart/kchartmodedata.h"
#include "pages/dialogs/paneprefdlg.h"
#include "pages/view/paneservices.h"
#include "panes/tick/pane/tickmodedata.h"

#include <array>
#include <cstdlib>
#include <filesystem>

using namespace panetest;

namespace {

constexpr int kBoxes = CPanePrefDlg::kFlagCount;
// Turns a flag number into its box id. Flag 0 is the first box, 1198, and flag 5 the last, 1203.
constexpr int kBox(int flag) { return CPanePrefDlg::kFirstBox + flag; }

// One mode with the state expected of the boxes; both arrays are indexed by flag number.
struct PrefCase {
    const char* name;
    int mode;
    std::array<bool, kBoxes> enabled;   // 1198 .. 1203
    std::array<bool, kBoxes> shownAs;   // the boxes at start, every flag set before
};

class PanePrefDlgTest : public ::testing::TestWithParam<PrefCase> {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        // The dialog's template and texts come from these loaders, so they are installed before
        // any dialog is made.
        sorvik::res::InstallResourceLoaders();
    }
    void TearDown() override { win32ui::SetDialogResponder(nullptr); }
};

// Runs the dialog without a pane, with every flag set. The responder notes the boxes as they first
// appear, clears one and presses OK; the checks follow once the dialog has closed.
TEST_P(PanePrefDlgTest, BoxesFollowTheModeAndOkReadsThemBack)
{
    const PrefCase& c = GetParam();
    std::array<bool, kBoxes> enabled{}, shown{};
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        for (int f = 0; f < kBoxes; ++f) {
            enabled[f] = ::IsWindowEnabled(::GetDlgItem(e.hDlg, kBox(f))) != FALSE;
            shown[f] = ::IsDlgButtonChecked(e.hDlg, kBox(f)) == BST_CHECKED;
        }
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/pane-pref-" + c.name + ".png").c_str());
        }
        // This box is enabled and checked in every row, so one click always turns it off and shows
        // that OK reads the boxes.
        win32ui::ClickDlgItem(e.hDlg, kBox(CPanePrefDlg::kUserSymbol));  // clears it
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    CPanePrefDlg dlg(nullptr, c.mode);
    // With every flag set, a box that shows up unchecked was cleared by the dialog itself.
    for (int f = 0; f < kBoxes; ++f)
        dlg.SetFlag(f, TRUE);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    for (int f = 0; f < kBoxes; ++f) {
        EXPECT_EQ(enabled[f], c.enabled[f]) << "box " << kBox(f);
        EXPECT_EQ(shown[f], c.shownAs[f]) << "box " << kBox(f);
        // OK stores what the boxes show, even the disabled ones. For the quote list, flags 3 and 4
        // come back off, while flag 5 is disabled but still checked and comes back on.
        const bool after = f == CPanePrefDlg::kUserSymbol ? false : c.shownAs[f];
        EXPECT_EQ(dlg.GetFlag(f) != FALSE, after) << "flag " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PanePrefDlgTest,
    ::testing::Values(PrefCase{"Tick", 1, {1, 1, 1, 1, 0, 1}, {1, 1, 1, 1, 0, 1}},
                      PrefCase{"QuoteList", 4, {1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 0, 1}},
                      PrefCase{"KChart", 10, {1, 1, 1, 0, 1, 1}, {1, 1, 1, 0, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFrameTest, PanePreferencesItemOnlyWithEditSystemPage)
{
    OpenPage({AreaSpec{{{12, -1}}}});
    ASSERT_TRUE(Pane(0, 0));
    for (int on : {0, 1}) {
        // Changed while the page is open; the setting is read when the item is appended, so no
        // reopening is needed.
        app->Settings().nEditSystemPage = on;
        CMenu menu;
        menu.CreatePopupMenu();
        Pane(0, 0)->AppendPanePrefMenuItem(&menu);
        // GetMenuState answers -1 for an id that is not in the menu, so this tests whether the
        // item exists and not whether it is enabled.
        EXPECT_EQ(::GetMenuState(menu.GetSafeHmenu(), kCmdPanePreferences, MF_BYCOMMAND) != UINT(-1), on == 1);
    }
}

// Command 6131 on a tick pane's settings and on a K-line chart pane's: the
// boxes start from the record, and OK writes the clicked boxes back into it.
TEST_F(PageFrameTest, PanePreferencesCommandEditsTheSettingsSwitches)
{
    OpenPage({AreaSpec{{{12, -1}, {13, -1}}}});
    CPaneRecord* tickRecord = Frame(0)->GetPaneRecordAt(0);
    CPaneRecord* chartRecord = Frame(0)->GetPaneRecordAt(1);
    ASSERT_TRUE(tickRecord && chartRecord && Pane(0, 0) && Pane(0, 1));
    auto* tick = new CTickModeData;
    tick->SetSyncTradeBar(1);
    tick->SetUseUserFont(1);
    tickRecord->AddModeData(tick, 1);
    tickRecord->SetModeNo(1);
    auto* chart = new CKChartModeData;
    chart->SetUserDualSymbol(1);
    chartRecord->AddModeData(chart, 10);
    chartRecord->SetModeNo(10);
    // Taken after the records are filled, so that only a change made by the dialog could move it.
    const int level = doc->GetModifiedLevel();

    std::array<bool, kBoxes> shown{};
    // Captured by reference below: the list is filled anew before each command, and one responder
    // serves both dialogs.
    std::vector<int> clicks;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> respond(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            // The states are read before the clicks, so `shown` holds what came from the record.
            for (int f = 0; f < kBoxes; ++f)
                shown[f] = ::IsDlgButtonChecked(e.hDlg, kBox(f)) == BST_CHECKED;
            for (int f : clicks)
                win32ui::ClickDlgItem(e.hDlg, kBox(f));
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });

    // Each click flips a box: the font goes from 1 to 0, the sub-mode and the list from 0 to 1.
    // The trade bar is not clicked and has to stay 1.
    clicks = {CPanePrefDlg::kUserFont, CPanePrefDlg::kUserSubMode, CPanePrefDlg::kUserList};
    Pane(0, 0)->SendMessage(WM_COMMAND, kCmdPanePreferences, 0);
    // Only the font (flag 0) and the trade bar (flag 5) were set in the tick settings.
    EXPECT_EQ(shown, (std::array<bool, kBoxes>{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(tick->GetUseUserFont(), 0);
    EXPECT_EQ(tick->GetUseUserList(), 1);
    EXPECT_EQ(tick->GetUserSubMode(), 1);
    EXPECT_EQ(tick->GetSyncTradeBar(), 1);

    // Sent straight to the second tab's pane, which has to edit its own record: the compare symbol
    // goes from 1 to 0, the trade bar and the symbol from 0 to 1.
    clicks = {CPanePrefDlg::kUserDualSymbol, CPanePrefDlg::kSyncTradeBar, CPanePrefDlg::kUserSymbol};
    Pane(0, 1)->SendMessage(WM_COMMAND, kCmdPanePreferences, 0);
    EXPECT_EQ(shown, (std::array<bool, kBoxes>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(chart->GetUserDualSymbol(), 0);
    EXPECT_EQ(chart->GetSyncTradeBar(), 1);
    EXPECT_EQ(chart->GetUseUserSymbol(), 1);
    EXPECT_EQ(doc->GetModifiedLevel(), level) << "the page is not marked changed";
}

} // namespace
