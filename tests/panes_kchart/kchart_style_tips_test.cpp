// The style lists' tool tips (choice and management dialogs): the mouse over
// an item shows the style's full name; over the list's empty part, nothing.
#include "chart/chartstyledlg.h"
#include "chart/kchartmodedata.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "run_dialog.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// The hover test compares the tip's text with this whole string, so a shortened tip text would
// fail it.
constexpr const char* kLongName = "長期趨勢與布林通道加成交量及KD指標的日線組合設定";

// Each test starts with two named styles and runs a style dialog over them, driving its list with
// simulated mouse moves. The tests rely on the lists keeping the order of adding: item 0 is
// "Trend" and item 1 is the long name.
class StyleListTips : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        for (const char* name : {"Trend", kLongName}) {
            CKChartModeData r;
            r.SetFreq(8);
            styles.AddStyle(name, r);
            styles.SetChecked(name, 1);
        }
    }
    // A responder left set could still refer to the locals of a finished test, so it is cleared
    // before the next one runs.
    void TearDown() override { win32ui::SetDialogResponder(nullptr); }

    INT_PTR Run(CDialog& dlg, const std::function<void(HWND)>& respond) { return sorvik::test::RunDialog(dlg, respond); }

    // Moves the mouse to the middle of item `item` of `list` (below the last
    // item for -1) and waits for the tip; the tip's text and whether it shows.
    static std::pair<std::string, bool> Hover(CToolTipCtrl* tip, CListBox& list, int item) {
        CRect r;
        if (item >= 0) {
            list.GetItemRect(item, &r);
        } else {
            // The last item's rectangle is moved down by its own height plus 2: one at 16 to 32
            // becomes 34 to 50, so the mouse goes to about 42, below every item. The list needs at
            // least one item and blank room under it.
            list.GetItemRect(list.GetCount() - 1, &r);
            r.OffsetRect(0, r.Height() + 2);
        }
        win32ui::SimulateMouse(list.m_hWnd, WM_MOUSEMOVE, r.CenterPoint().x, r.CenterPoint().y);
        // The wait ends once the tip is visible. Over the empty part no tip is expected, so that
        // call uses up the full 1000 ms.
        const bool shown = win32ui::PumpMessagesUntil([&] { return tip->IsWindowVisible() != FALSE; }, 1000);
        CString text;
        // The text is asked for with the list as the tool, whether or not the tip shows, so text
        // and visibility are checked separately.
        tip->GetText(text, &list);
        return {std::string(text.GetString()), shown};
    }

    // Does nothing unless the environment variable names a folder, so ordinary runs write no
    // pictures.
    static void Picture(HWND h, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS_DIR");
        if (!dir || !*dir) return;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(h, (std::string(dir) + "/" + name).c_str()));
    }

    sorvik::test::TempHome home;
    ChartStyleList styles;
};

TEST_F(StyleListTips, ItemsShowTheirFullNames) {
    for (const bool manage : {false, true}) {
        SCOPED_TRACE(manage ? "management" : "choice");
        CKChartSelGraDlg choice(&styles, nullptr);
        CKChartGraSetDlg management(&styles, 0, nullptr);
        // The cast gives both branches the common type CDialog&; the two dialog classes could not
        // otherwise share one conditional expression.
        CDialog& dlg = manage ? static_cast<CDialog&>(management) : choice;
        ASSERT_EQ(Run(dlg,
                      [&](HWND h) {
                          CToolTipCtrl* tip = manage ? management.GetToolTip() : choice.GetToolTip();
                          CListBox& list = manage ? static_cast<CListBox&>(management.GetList()) : choice.GetList();
                          ASSERT_NE(tip, nullptr);
                          EXPECT_EQ(tip->GetMaxTipWidth(), 500);
                          EXPECT_EQ(tip->GetDelayTime(TTDT_INITIAL), 100);
                          // The long name comes first so that moving to item 0 has to change the
                          // text, and the empty part comes last so that a tip already shown has to
                          // go away.
                          const auto [longText, longShown] = Hover(tip, list, 1);
                          EXPECT_EQ(longText, kLongName);
                          EXPECT_TRUE(longShown);
                          if (manage) {
                              // Taken before the next hover, while the tip still belongs to the
                              // long name. The tip is a window of its own, hence the second
                              // picture.
                              Picture(h, "style-manage-tip.png");
                              Picture(tip->m_hWnd, "style-manage-tip-window.png");
                          }
                          const auto [shortText, shortShown] = Hover(tip, list, 0);
                          EXPECT_EQ(shortText, "Trend");
                          EXPECT_TRUE(shortShown);
                          const auto [emptyText, emptyShown] = Hover(tip, list, -1);
                          EXPECT_EQ(emptyText, "");
                          EXPECT_FALSE(emptyShown);
                          win32ui::ClickDlgItem(h, IDCANCEL);
                      }),
                  IDCANCEL);
    }
}

// A dialog that has lost its tip makes a new one for the next name it has
// to show.
TEST_F(StyleListTips, MissingTipIsMadeOnFirstUse) {
    CKChartGraSetDlg dlg(&styles, 0, nullptr);
    ASSERT_EQ(Run(dlg,
                  [&](HWND h) {
                      ASSERT_NE(dlg.GetToolTip(), nullptr);
                      dlg.GetToolTip()->DestroyWindow();
                      CRect r;
                      dlg.GetList().GetItemRect(1, &r);
                      win32ui::SimulateMouse(dlg.GetList().m_hWnd, WM_MOUSEMOVE, r.CenterPoint().x, r.CenterPoint().y);
                      // Lets the dialog handle what the mouse move has queued before its tip is
                      // looked up again.
                      win32ui::PumpPendingMessages();
                      // Fetched anew because the dialog may hold a different object after the old
                      // window was destroyed.
                      CToolTipCtrl* tip = dlg.GetToolTip();
                      ASSERT_NE(tip, nullptr);
                      ASSERT_TRUE(tip->GetSafeHwnd() != nullptr);
                      const auto [text, shown] = Hover(tip, dlg.GetList(), 1);
                      EXPECT_EQ(text, kLongName);
                      EXPECT_TRUE(shown);
                      win32ui::ClickDlgItem(h, IDCANCEL);
                  }),
              IDCANCEL);
}

} // namespace
