// The kit's registry manager: values of the application key, access checked.
#include "kit_fixture.h"

#include "kit/xtregistrymanager.h"
#include "win32/app.h"

#include "test_home.h"

namespace {

class RegApp : public CWinApp {
public:
    RegApp() : CWinApp("SorvikTest") { SetRegistryKey("Velmora\\Sorvik"); }
};

TEST(RegistryManager, ValuesOfTheApplicationKeyWithTheAccessAskedFor) {
    sorvik::test::TempHome home;
    RegApp app;
    CXTRegistryManager writer(HKEY_CURRENT_USER, KEY_WRITE);
    EXPECT_TRUE(writer.WriteProfileDword("Settings", "MultiAccountError", 2));
    EXPECT_TRUE(writer.WriteProfileString("Settings", "LastServer", "主機二"));
    BYTE blob[3] = {1, 2, 3};
    EXPECT_TRUE(writer.WriteProfileBinary("Settings", "Blob", blob, 3));
    DWORD v = 0;
    EXPECT_FALSE(writer.GetProfileDword("Settings", "MultiAccountError", &v));  // opened for writing only

    CXTRegistryManager reader(HKEY_CURRENT_USER, KEY_READ);
    ASSERT_TRUE(reader.GetProfileDword("Settings", "MultiAccountError", &v));
    EXPECT_EQ(v, 2u);
    EXPECT_EQ(std::string(reader.GetProfileString("Settings", "LastServer")), "主機二");
    EXPECT_EQ(reader.GetProfileInt("Settings", "Missing", 7), 7u);
    BYTE* data = nullptr;
    UINT n = 0;
    ASSERT_TRUE(reader.GetProfileBinary("Settings", "Blob", &data, &n));
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(data[2], 3);
    delete[] data;
    EXPECT_FALSE(reader.WriteProfileDword("Settings", "MultiAccountError", 3));  // opened for reading only
    // The same values the application's own profile calls see.
    EXPECT_EQ(app.GetProfileInt("Settings", "MultiAccountError", 0), 2u);
}

} // namespace
