// Registry key, bar-layout key and settings section of a main frame.
#include "app/mainframe/mainframe.h"
#include "test_home.h"
#include "win32/app.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class KeysApp : public CWinApp {
public:
    KeysApp() : CWinApp("SORVIKHLD") { SetRegistryKey("Velmora\\Sorvik"); }
};

struct KeyCase {
    const char* name;
    int frame;
    BOOL simple;
    const char* registryPath;
    const char* barStateKey;
};

const KeyCase kKeyCases[] = {
    {"frame1", 1, FALSE, "Software\\Velmora\\Sorvik\\SORVIKHLD\\1", "1\\BarState"},
    {"frame2", 2, FALSE, "Software\\Velmora\\Sorvik\\SORVIKHLD\\2", "2\\BarState"},
    {"frame2_simple", 2, TRUE, "Software\\Velmora\\Sorvik\\SORVIKHLD\\2-Simple", "2-Simple\\BarState"},
};

class FrameKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override {
        home = std::make_unique<sorvik::test::TempHome>();
        app = std::make_unique<KeysApp>();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<KeysApp> app;
};

TEST_P(FrameKeys, RegistryAndLayoutKeys) {
    const KeyCase& c = GetParam();
    EXPECT_STREQ(CMainFrame::MakeRegistryPath(c.frame, c.simple).GetString(), c.registryPath);
    EXPECT_STREQ(CMainFrame::MakeBarStateKey(c.frame, c.simple).GetString(), c.barStateKey);
}

INSTANTIATE_TEST_SUITE_P(MainFrame, FrameKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SectionCase {
    const char* name;
    const char* user;
    BOOL byAccount;
    const char* section;
};

const SectionCase kSectionCases[] = {
    {"shared", "A123456789", FALSE, "Setting"},
    {"by_account_with_user", "A123456789", TRUE, "A123456789-Setting"},
    {"by_account_without_user", "", TRUE, "Setting"},
    {"by_account_null_user", nullptr, TRUE, "Setting"},
};

class SettingSections : public ::testing::TestWithParam<SectionCase> {};

TEST_P(SettingSections, ByUserAndSwitch) {
    const SectionCase& c = GetParam();
    EXPECT_STREQ(CMainFrame::MakeSettingSection(c.user, c.byAccount).GetString(), c.section);
}

INSTANTIATE_TEST_SUITE_P(MainFrame, SettingSections, ::testing::ValuesIn(kSectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
