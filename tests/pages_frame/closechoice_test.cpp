// The close-choice question: the choice checked at first, the choice of the
// radio button clicked, and its picture.
#include "pages/dialogs/closechoicedlg.h"

#include "resources/ui.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Case {
    const char* name;
    int radio;   // 0: none clicked
    int end;
    int result;
    int choice;
};

class CloseChoice : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
    }
    void TearDown() override { win32ui::SetDialogResponder(nullptr); }
};

TEST_P(CloseChoice, ReturnsTheRadioButtonChosen) {
    const Case& c = GetParam();
    bool firstChecked = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        firstChecked = ::IsDlgButtonChecked(e.hDlg, CCloseChoiceDlg::kThisWindow) == BST_CHECKED &&
                       ::IsDlgButtonChecked(e.hDlg, CCloseChoiceDlg::kAllWindows) != BST_CHECKED;
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir && c.radio == 0) {
            std::filesystem::create_directories(dir);
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/close-choice.png").c_str());
        }
        if (c.radio) win32ui::ClickDlgItem(e.hDlg, c.radio);
        win32ui::ClickDlgItem(e.hDlg, c.end);
    });
    CCloseChoiceDlg dlg;
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_TRUE(firstChecked) << "this window only, at first";
    EXPECT_EQ(dlg.GetChoice(), c.choice);
}

INSTANTIATE_TEST_SUITE_P(Table, CloseChoice,
                         ::testing::Values(Case{"OkUntouched", 0, IDOK, IDOK, 0},
                                           Case{"AllWindows", CCloseChoiceDlg::kAllWindows, IDOK, IDOK, 1},
                                           Case{"BackToThisWindow", CCloseChoiceDlg::kThisWindow, IDOK, IDOK, 0},
                                           Case{"Cancel", CCloseChoiceDlg::kAllWindows, IDCANCEL, IDCANCEL, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
