// The mini mode's hot-key settings file.
#include "qvminiapp/qvminiapp.h"
#include "test_home.h"
#include "win32/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

    Write("<MiniMode><HotKey Index=");   // cut short
    ASSERT_TRUE(SetHotkey(0, 114, file.c_str()));
    ASSERT_TRUE(GetHotkey(key, 0, file.c_str(), FALSE));
    EXPECT_EQ(key, 114);
    std::string kept;
    ASSERT_TRUE(win32::ReadWholeFile(file + ".bad", kept));
    EXPECT_EQ(kept, "<MiniMode><HotKey Index=");
}

TEST(HotkeyNoFileTest, SetWithoutAnyFileFails) {
    FiniMiniTarvel();
    EXPECT_FALSE(SetHotkey(0, 112));
}

} // namespace
