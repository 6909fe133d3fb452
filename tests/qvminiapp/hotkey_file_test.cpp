// The mini mode's hot-key settings file.
#include "qvcommon/qvcommon.h"
#include "qvminiapp/qvminiapp.h"
#include "test_home.h"
#include "win32/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

class HotkeyFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitMiniTarvel());
        dir = home.str() + "/User/u1/Data";
        std::filesystem::create_directories(dir);
        file = dir + "/minimode.xml";
    }
    void TearDown() override { FiniMiniTarvel(); }
    void Write(const std::string& text) { std::ofstream(file) << text; }

    sorvik::test::TempHome home;
    std::string dir, file;
};

TEST_F(HotkeyFileTest, MissingKeysGiveDefaultsOnlyWhenAsked) {
    int key = -1;
    EXPECT_FALSE(GetHotkey(key, 0, file.c_str(), FALSE));
    EXPECT_EQ(key, -1);
    ASSERT_TRUE(GetHotkey(key, 0, file.c_str(), TRUE));
    EXPECT_EQ(key, 112);
    ASSERT_TRUE(GetHotkey(key, 1, file.c_str(), TRUE));
    EXPECT_EQ(key, 113);
    EXPECT_FALSE(GetHotkey(key, 2, file.c_str(), TRUE));
    EXPECT_EQ(DefaultHotkey(5), 0);
}

TEST_F(HotkeyFileTest, KeysAreWrittenAndReadBackAndOtherContentIsKept) {
    Write("<MiniMode Extra=\"kept\"><Window X=\"10\"/><HotKey Index=\"1\" Key=\"113\"/></MiniMode>");
    ASSERT_TRUE(SetHotkey(0, 0x200 | 'M', file.c_str()));
    ASSERT_TRUE(SetHotkey(1, 0x77));   // the file of the last call
    int k0 = 0, k1 = 0;
    ASSERT_TRUE(GetHotkey(k0, 0, file.c_str(), FALSE));
    ASSERT_TRUE(GetHotkey(k1, 1, file.c_str(), FALSE));
    EXPECT_EQ(k0, 0x200 | 'M');
    EXPECT_EQ(k1, 0x77);
    std::string text;
    ASSERT_TRUE(win32::ReadWholeFile(file, text));
    EXPECT_NE(text.find("Extra=\"kept\""), std::string::npos);
    EXPECT_NE(text.find("<Window X=\"10\""), std::string::npos);
}

TEST_F(HotkeyFileTest, BadValuesAreRefusedAndBadFilesNotLost) {
    EXPECT_FALSE(SetHotkey(2, 112, file.c_str()));
    EXPECT_FALSE(SetHotkey(0, 0, file.c_str()));
    EXPECT_FALSE(SetHotkey(0, 0x10000, file.c_str()));
    EXPECT_FALSE(std::filesystem::exists(file));

    Write("<MiniMode><HotKey Index=\"0\" Key=\"abc\"/><HotKey Index=\"1\" Key=\"-3\"/></MiniMode>");
    int key = 7;
    EXPECT_FALSE(GetHotkey(key, 0, file.c_str(), FALSE));
    EXPECT_FALSE(GetHotkey(key, 1, file.c_str(), FALSE));
    EXPECT_EQ(key, 7);

    // Two damaged files in a row are each kept under their own name (the
    // user told once); one that cannot be set aside is not written over.
    int told = 0;
    qvSetMessageResponder([&told](const QvMessageBox&) {
        ++told;
        return IDOK;
    });
    const std::string damaged[] = {"<MiniMode><HotKey Index=", "<MiniMode"};
    for (const std::string& d : damaged) {
        Write(d);   // cut short
        ASSERT_TRUE(SetHotkey(0, 114, file.c_str()));
        ASSERT_TRUE(GetHotkey(key, 0, file.c_str(), FALSE));
        EXPECT_EQ(key, 114);
    }
    std::vector<std::string> kept;
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    const std::string prefix = std::filesystem::path(file).filename().string() + ".bad-";
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) {
            std::string bytes;
            ASSERT_TRUE(win32::ReadWholeFile(e.path().string(), bytes));
            kept.push_back(bytes);
        }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"<MiniMode", "<MiniMode><HotKey Index="}));

    win32::SetKeepDamagedFileHook([](const std::string&) { return false; });
    Write("<MiniMode");
    EXPECT_FALSE(SetHotkey(0, 115, file.c_str()));
    win32::SetKeepDamagedFileHook(nullptr);
    qvSetMessageResponder(nullptr);
    EXPECT_EQ(told, 1);
    std::string still;
    ASSERT_TRUE(win32::ReadWholeFile(file, still));
    EXPECT_EQ(still, "<MiniMode");
}

TEST(HotkeyNoFileTest, SetWithoutAnyFileFails) {
    FiniMiniTarvel();
    EXPECT_FALSE(SetHotkey(0, 112));
}

} // namespace
