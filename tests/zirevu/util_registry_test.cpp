// Registry settings by section and name.
#include "zirevu/regconfig.h"

#include "test_home.h"

#include <gtest/gtest.h>

namespace {

// Two objects open the same key, so whatever the second one reads must have travelled through the
// stored key and not through the first object's memory. Saving before Init fails and stores
// nothing for the later reads to find.
TEST(RegConfig, TextsAndIntegersReadBackAndDefaultsFillTheGaps) {
    sorvik::test::TempHome home;
    CRegConfig reg;
    EXPECT_FALSE(reg.Save("Setting", "Count", 1));   // not open yet
    ASSERT_TRUE(reg.Init("Software\\SorvikTest\\Frame1"));
    EXPECT_TRUE(reg.Save("Setting", "Count", 3));
    EXPECT_TRUE(reg.Save("Setting", "Negative", -7));
    EXPECT_TRUE(reg.Save("Setting", "PaneRatio", "0.500000,0.250000"));
    EXPECT_TRUE(reg.Save("user-Setting", "Recent0", CString("台積電")));
    EXPECT_TRUE(reg.Save("Setting", "AsText", "42"));

    CRegConfig again;   // a second object on the same key sees the values
    ASSERT_TRUE(again.Init("Software\\SorvikTest\\Frame1"));
    EXPECT_EQ(again.LoadInt("Setting", "Count", 0), 3);
    EXPECT_EQ(again.LoadInt("Setting", "Negative", 0), -7);
    EXPECT_EQ(again.LoadInt("Setting", "AsText", 0), 42);                   // a number written as text
    EXPECT_EQ(again.LoadInt("Setting", "PaneRatio", 5), 5);                 // not a number: the default
    EXPECT_EQ(again.LoadInt("Setting", "Missing", 9), 9);
    EXPECT_EQ(again.LoadInt("NoSection", "Count", 8), 8);
    EXPECT_EQ(again.LoadString("Setting", "PaneRatio", ""), "0.500000,0.250000");
    EXPECT_EQ(again.LoadString("user-Setting", "Recent0", ""), "台積電");
    // Integers and texts convert both ways on reading: the integer 3 comes back as the text "3",
    // just as the text "42" came back as an integer above.
    EXPECT_EQ(again.LoadString("Setting", "Count", ""), "3");
    EXPECT_EQ(again.LoadString("Setting", "Gone", "dflt"), "dflt");
    int untouched = 77;
    // Load reports a missing value by its result and leaves the caller's variable alone, so 77
    // survives. LoadInt and LoadString hand back the default instead.
    EXPECT_FALSE(again.Load("Setting", "Missing", untouched));
    EXPECT_EQ(untouched, 77);
    EXPECT_TRUE(again.Delete("Setting", "Count"));
    // Deleting a value that is already gone still counts as success. The read through the first
    // object then gives its default of -1, so a deletion made by one object is seen by the other.
    EXPECT_TRUE(again.Delete("Setting", "Count"));
    EXPECT_EQ(reg.LoadInt("Setting", "Count", -1), -1);
}

TEST(QvcRegMgr, ReadAccessCannotWrite) {
    sorvik::test::TempHome home;
    {
        CQvcRegMgr writer(KEY_WRITE, "Software\\SorvikTest\\App");
        ASSERT_TRUE(writer.IsOpen());
        EXPECT_TRUE(writer.WriteProfileDword("Settings", "MultiAccountError", 2));
        EXPECT_TRUE(writer.WriteProfileString("Settings", "Name", "報價"));
    }
    CQvcRegMgr reader(KEY_READ, "Software\\SorvikTest\\App");
    ASSERT_TRUE(reader.IsOpen());
    DWORD v = 0;
    EXPECT_TRUE(reader.GetProfileDword("Settings", "MultiAccountError", &v));
    EXPECT_EQ(v, 2u);
    CString s;
    EXPECT_TRUE(reader.GetProfileString("Settings", "Name", s));
    EXPECT_EQ(s, "報價");
    EXPECT_FALSE(reader.WriteProfileDword("Settings", "MultiAccountError", 3));
    EXPECT_FALSE(reader.GetProfileDword("Settings", "Missing", &v));
    // Opening a key for reading does not create it. The object stays closed, and a read through it
    // returns false.
    CQvcRegMgr missing(KEY_READ, "Software\\SorvikTest\\Nothing");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.GetProfileString("Settings", "Name", s));
}

} // namespace
