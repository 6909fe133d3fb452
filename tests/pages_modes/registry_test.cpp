// The mode tables the families fill at start-up: a mode keeps the class it
// was registered with, a second registration and one outside the modes are
// refused, and a mode nobody registered answers null.
#include "app/doc/panemodes.h"
#include "pages/modes/advmodedata.h"
#include "pages/modes/barmodedata.h"
#include "pages/modes/modeclasstable.h"
#include "pages/modes/modedata.h"
#include "pages/modes/modetooldlg.h"
#include "pages/modes/wizardsheet.h"
#include "pages/view/panesettingscommand.h"
#include "pages/view/unassignedpanewnd.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<std::unique_ptr<CModePropertyPage>> NoPages() { return {}; }
BOOL NeverOffered(int, CModeData*) { return FALSE; }
std::unique_ptr<CModeData> NoDialog(CWnd*, CModeData*) { return nullptr; }

} // namespace

TEST(ModeRegistry, ASecondRegistrationOfAModeIsRefused)
{
    CRuntimeClass* settings = CModeClassTable::GetClass(2);
    ASSERT_EQ(settings, RUNTIME_CLASS(CBarModeData));
    EXPECT_FALSE(CModeClassTable::Register(2, RUNTIME_CLASS(CAdvModeData)));
    EXPECT_EQ(CModeClassTable::GetClass(2), settings);

    CRuntimeClass* pane = GetPaneClass(0);
    ASSERT_EQ(pane, RUNTIME_CLASS(CUnassignedPaneWnd));
    EXPECT_FALSE(RegisterPaneClass(0, RUNTIME_CLASS(CPaneWnd)));
    EXPECT_EQ(GetPaneClass(0), pane);

    CRuntimeClass* strip = GetModeToolClass(2);
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(RegisterModeToolClass(2, RUNTIME_CLASS(CBaseModeToolDlg)));
    EXPECT_EQ(GetModeToolClass(2), strip);

    const size_t pages = CreateWizardSettingPages(2).size();
    ASSERT_GT(pages, 0u);
    EXPECT_FALSE(RegisterWizardSettingPages(2, NoPages));
    EXPECT_EQ(CreateWizardSettingPages(2).size(), pages);

    EXPECT_FALSE(RegisterPaneSettingsDialog(kCmdPaneOptionSheet, {NeverOffered, NoDialog}));

    // The application's registration run again changes nothing.
    RegisterPaneModes();
    EXPECT_EQ(CModeClassTable::GetClass(2), settings);
    EXPECT_EQ(GetPaneClass(0), pane);
}

TEST(ModeRegistry, ModesOutsideTheTablesAndEmptyEntriesAreRefused)
{
    for (int mode : {-1, kPaneModeCount}) {
        EXPECT_FALSE(CModeClassTable::Register(mode, RUNTIME_CLASS(CBarModeData))) << mode;
        EXPECT_FALSE(RegisterPaneClass(mode, RUNTIME_CLASS(CUnassignedPaneWnd))) << mode;
        EXPECT_FALSE(RegisterModeToolClass(mode, RUNTIME_CLASS(CBaseModeToolDlg))) << mode;
        EXPECT_FALSE(RegisterWizardSettingPages(mode, NoPages)) << mode;
    }
    EXPECT_FALSE(CModeClassTable::Register(0, nullptr));
    EXPECT_FALSE(RegisterPaneClass(17, nullptr));
    EXPECT_FALSE(RegisterWizardSettingPages(17, nullptr));
    EXPECT_FALSE(RegisterPaneSettingsDialog(kCmdPaneBenchmark, {NeverOffered, NoDialog}));
    EXPECT_FALSE(RegisterPaneSettingsDialog(kCmdPaneTitleList, {nullptr, NoDialog}));
}

TEST(ModeRegistry, AModeNobodyRegisteredAnswersNull)
{
    // No settings record for a tab without a mode, no pane window for the
    // travel trade, no wizard pages for either.
    EXPECT_EQ(CModeClassTable::GetClass(0), nullptr);
    EXPECT_EQ(CModeClassTable::CreateModeData(0), nullptr);
    EXPECT_EQ(GetPaneClass(17), nullptr);
    EXPECT_TRUE(CreateWizardSettingPages(0).empty());
    EXPECT_TRUE(CreateWizardSettingPages(17).empty());
}
