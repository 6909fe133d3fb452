// "def.xml" in the user data folder through the folder layout object.
#include "modes_support.h"

#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "pages/modes/advmodedata.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "resources/ui.h"
#include "test_home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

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

namespace {

// How the program stands when the defaults are saved and read again at the
// next start.
struct DefaultsEditionCase {
    const char* name;
    bool application;        // an application object gives the region's line
    int lang;                // its Lang value; -1: no region chosen
    const char* systemLocale;  // the system's language for Lang values with no module
    const char* declaration;   // the file's first line
};

const DefaultsEditionCase kDefaultsEditionCases[] = {
    {"Traditional", true, 1, nullptr, "<?xml version='1.0' encoding='big5' ?>\n<Page>"},
    {"Simplified", true, 2, nullptr, "<?xml version='1.0' encoding='gb2312' ?>\n<Page>"},
    // No module: the region follows the system's language while the code
    // page stays that of the traditional edition.
    {"NoModuleSimplifiedSystem", true, 9, "zh_CN.UTF-8", "<?xml version='1.0' encoding='gb2312' ?>\n<Page>"},
    {"NoRegionChosen", true, -1, nullptr, "<?xml version='1.0' encoding='big5' ?>\n<Page>"},
    {"NoApplication", false, -1, nullptr, "<?xml version='1.0' encoding='big5' ?>\n<Page>"},
};

class DefaultsEditionTest : public ModesTest, public ::testing::WithParamInterface<DefaultsEditionCase> {};

// The system's language set for one case; the old one and the traditional
// edition come back however the case ends.
class ScopedSystemLanguage {
public:
    explicit ScopedSystemLanguage(const char* locale)
    {
        const char* old = std::getenv("LC_ALL");
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (locale) ::setenv("LC_ALL", locale, 1);
    }
    ~ScopedSystemLanguage()
    {
        if (had_)
            ::setenv("LC_ALL", old_.c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        ReadDefaultPaneRecord(nullptr);
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    }

private:
    bool had_ = false;
    std::string old_;
};

} // namespace

// The quote list's default record with Chinese faces, traditional and
// simplified (one of them missing from Big5), saved as default and read back
// as at the next start, whatever edition and region the program runs in.
TEST_P(DefaultsEditionTest, ChineseTextsReadBackAtTheNextStart)
{
    const DefaultsEditionCase& c = GetParam();
    sorvik::test::TempHome home;
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    ScopedSystemLanguage language(c.systemLocale);
    std::unique_ptr<CSorvikApp> app;
    if (c.application) app = std::make_unique<CSorvikApp>();
    if (app && c.lang >= 0) app->SelectResourceModule(c.lang);
    CQvcPathMgr paths;
    ASSERT_TRUE(paths.Init());
    paths.SetUserSubDir("U1");

    ASSERT_TRUE(paths.LoadDefaultPaneRecord());
    CModeData* quote = GetDefaultPaneRecord()->GetModeData(4);
    ASSERT_TRUE(quote);
    const CString textFace = "新細明體";
    const CString digitFace = "微软雅黑";
    quote->SetInit(1);
    quote->SetTextFontFace(textFace);
    quote->SetDigitFontFace(digitFace);
    EXPECT_TRUE(paths.SaveDefaultPaneRecord());

    const std::filesystem::path file = home.path() / "program" / "User" / "U1" / "Data" / "def.xml";
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str().rfind(c.declaration, 0), 0u) << bytes.str().substr(0, 80);

    ReadDefaultPaneRecord(nullptr);
    CString pageXml;
    EXPECT_TRUE(paths.LoadUserPageFile("def.xml", pageXml)) << "the file written reads back";
    ASSERT_TRUE(paths.LoadDefaultPaneRecord());
    quote = GetDefaultPaneRecord()->GetModeData(4);
    ASSERT_TRUE(quote);
    EXPECT_EQ(std::string(quote->GetTextFontFace()), std::string(textFace));
    EXPECT_EQ(std::string(quote->GetDigitFontFace()), std::string(digitFace));
}

INSTANTIATE_TEST_SUITE_P(Editions, DefaultsEditionTest, ::testing::ValuesIn(kDefaultsEditionCases),
                         [](const auto& info) { return std::string(info.param.name); });
