// "def.xml" in the user data folder through the folder layout object.
#include "modes_support.h"

#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "pages/modes/advmodedata.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "resources/ui.h"
#include "test_home.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using modes_test::ModesTest;

TEST_F(ModesTest, DefaultSettingsFileRoundTrip)
{
    sorvik::test::TempHome home;
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    CSorvikApp app;
    CQvcPathMgr paths;
    ASSERT_TRUE(paths.Init());
    paths.SetUserSubDir("U1");

    // No file: the built-in defaults.
    ASSERT_TRUE(paths.LoadDefaultPaneRecord());
    auto* adv = dynamic_cast<CAdvModeData*>(GetDefaultPaneRecord()->GetModeData(3));
    ASSERT_TRUE(adv);
    EXPECT_EQ(adv->GetAdvID(), 1);
    adv->SetInit(1);
    adv->SetAdvID(9);
    adv->SetLineWidth(4);
    ASSERT_TRUE(paths.SaveDefaultPaneRecord());

    const std::filesystem::path file = home.path() / "program" / "User" / "U1" / "Data" / "def.xml";
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("<?xml version='1.0' ", 0), 0u) << text.str();
    EXPECT_NE(text.str().find("?>\n<Page><Param "), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("<Mode Index=\"3\" Init=\"1\" ShowTitle=\"1\""), std::string::npos) << text.str();

    ReadDefaultPaneRecord(nullptr);
    ASSERT_TRUE(paths.LoadDefaultPaneRecord());
    adv = dynamic_cast<CAdvModeData*>(GetDefaultPaneRecord()->GetModeData(3));
    ASSERT_TRUE(adv);
    EXPECT_EQ(adv->GetAdvID(), 9);
    EXPECT_EQ(adv->GetLineWidth(), 4);

    // A damaged file gives the built-in defaults again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "<Page><Param Rect=";
    ASSERT_TRUE(paths.LoadDefaultPaneRecord());
    EXPECT_EQ(dynamic_cast<CAdvModeData*>(GetDefaultPaneRecord()->GetModeData(3))->GetAdvID(), 1);
    ReadDefaultPaneRecord(nullptr);
}
