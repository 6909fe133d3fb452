// The K-line chart mode's tool strip: the frequency menu shows the record's
// frequency checked and stores the choice (also the current one) with one
// notice; a frequency without a command checks nothing; the drawing-tool
// button does nothing without a main frame; the label's font follows the
// strip's height; the buttons after the symbol bar; the picture.
#include "panes/kchart/kchartmodetooldlg.h"

#include "common/symbol/symboleditbar.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Stands in for the strip's host. A WM_MODETOOL_CHANGED is counted and answered with 1 here,
// without reaching CWnd; other messages take the normal path.
class CStripParent : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MODETOOL_CHANGED) {
            ++changed;
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Not reset anywhere. Googletest builds a new fixture for each test, so a count starts from 0
    // there.
    int changed = 0;
};

class KChartModeTool : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "strip host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                    CRect(0, 0, 640, 60), nullptr, 0));
        strip = std::make_unique<CKChartModeToolDlg>();
        ASSERT_TRUE(strip->CreateDlg(&parent));
    }
    // The responder goes first because the tests' lambdas hold references to their own locals. The
    // strip is deleted while its window still exists, since destroying the parent window would
    // destroy its child windows too.
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        strip.reset();
        parent.DestroyWindow();
    }
    // The record dies when this returns, so tests read the frequency back through
    // strip->GetModeData().
    void Hand(int freq) {
        CKChartModeData record;
        record.SetSymbol("2330.TW", TRUE, FALSE);
        record.SetFreq(freq);
        strip->SetModeData(&record);
    }
    // Opens the frequency menu choosing `chosen`; the item shown checked.
    UINT PickFrequency(UINT chosen) {
        UINT checked = 0;
        // The return value is the command taken as chosen, with 0 for a dismissed menu. The lambda
        // refers to this call's locals, so it is meant to run only during the SendMessage below.
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            // Empty slots are skipped. With no item checked the result stays 0; with several, the
            // last one would win.
            for (int i = 0; i < popup->GetControlCount(); ++i)
                if (CXTPControl* item = popup->GetControl(i); item && item->GetChecked())
                    checked = static_cast<UINT>(item->GetID());
            return static_cast<int>(chosen);
        });
        // Builds the message a real button click sends: id and BN_CLICKED in wParam, the button's
        // handle in lParam. SendMessage returns after the handler has finished, so the checked
        // item is known by then.
        strip->SendMessage(WM_COMMAND, MAKEWPARAM(CKChartModeToolDlg::kFreqButton, BN_CLICKED),
                           reinterpret_cast<LPARAM>(strip->GetFreqButton()->m_hWnd));
        return checked;
    }
    // Declared before the strip, so that it is destroyed after it.
    CStripParent parent;
    std::unique_ptr<CKChartModeToolDlg> strip;
};

TEST(KChartModeToolTables, FrequenciesAndToolsOnTheirCommands) {
    EXPECT_EQ(GetModeToolClass(10), RUNTIME_CLASS(CKChartModeToolDlg));
    struct Case {
        int freq;
        UINT command;
    };
    // Commands do not rise with the frequency number: 18 has 8584, between 1 (8582) and 3 (8585).
    // Frequency 23 gives 0, meaning no command.
    for (const Case& c : {Case{1, 8582}, Case{18, 8584}, Case{3, 8585}, Case{8, 8595}, Case{16, 8603}, Case{23, 0}})
        EXPECT_EQ(CKChartModeToolDlg::FreqCommand(c.freq), c.command) << c.freq;
    EXPECT_EQ(CKChartModeToolDlg::FreqOfCommand(8584), 18);
    // The reverse lookup has no failure value: 8700 gives 8 just as 8595 does, so a caller cannot
    // tell an unknown command from the result.
    EXPECT_EQ(CKChartModeToolDlg::FreqOfCommand(8700), 8) << "a command of no frequency gives the day chart";
    EXPECT_EQ(CKChartModeToolDlg::ToolCommand(13), 7163u);
    EXPECT_EQ(CKChartModeToolDlg::ToolCommand(21), 7150u);
    EXPECT_EQ(CKChartModeToolDlg::ToolCommand(22), 0u);
}

struct FreqCase {
    const char* name;
    int freq;            // of the record handed over
    UINT chosen;
    UINT checked;        // shown checked
    int freqAfter;
    int notices;
};

// Takes only WithParamInterface, because TestWithParam would bring in a second Test base beside
// the fixture's.
class KChartModeToolFreq : public KChartModeTool, public ::testing::WithParamInterface<FreqCase> {};

// The notice count also covers Hand: the Dismissed case expects 0, so handing over a record must
// not raise a notice itself. In WeekFromDay, 8 shows 8595 checked, and choosing 8596 stores 9 with
// one notice.
TEST_P(KChartModeToolFreq, TheChosenFrequencyIsStored) {
    const FreqCase& c = GetParam();
    Hand(c.freq);
    EXPECT_EQ(PickFrequency(c.chosen), c.checked);
    EXPECT_EQ(strip->GetModeData()->GetFreqType(), c.freqAfter);
    EXPECT_EQ(parent.changed, c.notices);
}

INSTANTIATE_TEST_SUITE_P(Menu, KChartModeToolFreq,
                         ::testing::Values(FreqCase{"WeekFromDay", 8, 8596, 8595, 9, 1},
                                           FreqCase{"DayAgainIsStoredAndTold", 8, 8595, 8595, 8, 1},
                                           FreqCase{"Dismissed", 8, 0, 8595, 8, 0},
                                           FreqCase{"NoCommandChecksNothing", 23, 8583, 0, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KChartModeTool, WithoutAMainFrameTheToolButtonShowsNoMenu) {
    Hand(8);
    int shown = 0;
    // Would choose 7151 if it were asked, so a menu that did open would show up in the count.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++shown;
        return 7151;
    });
    strip->SendMessage(WM_COMMAND, MAKEWPARAM(CKChartModeToolDlg::kToolButton, BN_CLICKED),
                       reinterpret_cast<LPARAM>(strip->GetToolButton()->m_hWnd));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(parent.changed, 0);
    // The drawing-tool menu holds the tool commands and not the bar switch.
    CMenu& menu = strip->GetToolButton()->GetMenu();
    // GetMenuState answers -1 for an item that is not in the menu, hence the cast for the
    // comparison.
    EXPECT_NE(menu.GetMenuState(7151, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(menu.GetMenuState(6208, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(strip->GetFreqButton()->GetMenu().GetMenuState(8603, MF_BYCOMMAND) != static_cast<UINT>(-1), true);
}

TEST_F(KChartModeTool, LayoutFollowsTheStripsHeight) {
    Hand(8);
    struct Case {
        int cy;
        int fontHeight;
    };
    // Both rows fit the height less 4, held at 0: 24 gives 20, while 3 would fall below zero and
    // gives 0.
    for (const Case& c : {Case{24, 20}, Case{3, 0}}) {
        strip->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, c.cy));
        LOGFONT lf{};
        ASSERT_TRUE(strip->GetDlgItem(CKChartModeToolDlg::kLabel)->GetFont()->GetLogFont(&lf));
        EXPECT_EQ(lf.lfHeight, c.fontHeight) << c.cy;
    }
    // The loop ended with a height of 3, so the layout is brought back to 24 before positions are
    // measured.
    strip->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 24));
    CRect label, bar, freq;
    strip->GetDlgItem(CKChartModeToolDlg::kLabel)->GetWindowRect(&label);
    strip->GetSymbolBar()->GetWindowRect(&bar);
    strip->GetFreqButton()->GetWindowRect(&freq);
    EXPECT_EQ(bar.left, label.right + 10);
    EXPECT_GE(freq.left, label.right + 160) << "the buttons come after the bar's place";
    // The picture is optional and needs a non-empty folder name. The window is really moved here,
    // as the WM_SIZE messages above only report a size without changing the window.
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        parent.ShowWindow(SW_SHOWNA);
        strip->MoveWindow(0, 0, 600, 24, TRUE);
        strip->ShowWindow(SW_SHOWNA);
        strip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(strip->m_hWnd, (std::string(dir) + "/kchart-mode-strip.png").c_str()));
    }
}

} // namespace
