// The page wizard's sheet: settings copied from the default pane record,
// applied to a pane record, and the first page's choice of mode.
#include "pages/defaultpanerecord.h"
#include "pages/modedata.h"
#include "pages/panerecord.h"
#include "pages/wizardsheet.h"
#include "panes/tickmodedata.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
    }
    sorvik::test::TempHome home;
};

// A setting page that only records what it was bound to.
class ProbePage : public CWizardSettingPage {
public:
    ProbePage() : CWizardSettingPage(CWizardPage::kTemplate) {}
};

TEST_F(Wizard, SettingsComeFromTheDefaultPaneRecordAndApplyToThePane) {
    auto* defaults = dynamic_cast<CTickModeData*>(GetDefaultPaneRecord()->GetModeData(1));
    ASSERT_NE(defaults, nullptr);
    const int savedLayout = defaults->GetSavedLayout();
    defaults->SetLayout(savedLayout == 4 ? 2 : 4);
    const int wanted = defaults->GetSavedLayout();

    CWizardPropertySheet sheet("", nullptr);
    sheet.SetPane(nullptr);
    defaults->SetLayout(savedLayout);
    auto* tick = dynamic_cast<CTickModeData*>(sheet.GetModeData(1));
    ASSERT_NE(tick, nullptr);
    EXPECT_NE(tick, defaults) << "the sheet edits copies";
    EXPECT_EQ(tick->GetSavedLayout(), wanted);
    EXPECT_EQ(sheet.GetModeData(0), nullptr);
    EXPECT_EQ(sheet.GetModeData(17), nullptr);

    EXPECT_FALSE(sheet.Apply(1)) << "no pane record yet";
    CPaneRecord record;
    sheet.SetPaneRecord(&record);
    ASSERT_EQ(record.GetModeData(1), nullptr);
    EXPECT_TRUE(sheet.Apply(1));
    auto* applied = dynamic_cast<CTickModeData*>(record.GetModeData(1));
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(applied->GetSavedLayout(), wanted);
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
    sheet.SetChosenType(9);
    EXPECT_EQ(sheet.GetChosenType(), 9);
    sheet.SetChosenType(16);
    EXPECT_EQ(sheet.GetChosenType(), 9) << "outside 0..15 is ignored";
    ASSERT_TRUE(sheet.BindPage(&page));
    EXPECT_EQ(page.GetModeData(), sheet.GetModeData(10));
}

TEST_F(Wizard, TheFirstPageChoosesTheModeAndFinishes) {
    CWizardPropertySheet sheet("", nullptr);
    sheet.SetPane(nullptr);
    sheet.SetChosenType(0);
    CWizardPage first;
    sheet.AddPage(&first);
    std::vector<int> offered;
    auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* shown = dynamic_cast<CPropertySheet*>(e.dialog);
        if (!shown) return;
        offered = first.GetOfferedModes();
        CWnd* list = first.GetDlgItem(CWizardPage::kModeList);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->SendMessage(LB_GETCURSEL, 0, 0), 0) << "the preset type is selected";
        EXPECT_EQ(list->SendMessage(LB_GETCOUNT, 0, 0), static_cast<LRESULT>(offered.size()));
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
    EXPECT_EQ(sheet.GetChosenType(), 9);
}

} // namespace
