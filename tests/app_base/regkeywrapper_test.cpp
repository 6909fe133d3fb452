// The registry key wrapper: opening, creating, values and enumeration, and
// deleting key trees, on the emulated registry of a fresh home folder.
#include "app/managers/regkeywrapper.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr REGSAM kRead = 0x20019;
constexpr REGSAM kWrite = 0x20006;
constexpr REGSAM kFull = 0xF003F;
constexpr const char* kRoot = "SOFTWARE\\Velmora\\WrapperTest";

// Asks the registry API directly instead of the wrapper, so the deletion checks do not rest on the
// code under test. Any failure to open counts as absent.
bool Exists(const char* path) {
    HKEY key = nullptr;
    if (::RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, kRead, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

// Each test gets its own home folder and with it an empty registry, so kRoot is absent at the
// start whatever ran before.
class RegKeyWrapper : public ::testing::Test {
protected:
    sorvik::test::TempHome home_;
};

TEST_F(RegKeyWrapper, MissingKeyStaysClosedAndEveryCallFails) {
    // Without the create argument a missing key is not made; the wrapper stays closed and keeps
    // the error.
    CRegKeyWrapper key(HKEY_LOCAL_MACHINE, kRoot, kRead);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_NE(key.GetLastErrorCode(), 0);
    BYTE data[8] = {};
    DWORD size = sizeof data, type = 0;
    char name[32] = {};
    DWORD length = sizeof name;
    EXPECT_FALSE(key.QueryValue("v", data, &size, &type));
    EXPECT_FALSE(key.SetValue("v", data, 4, REG_DWORD));
    EXPECT_FALSE(key.EnumKey(0, name, &length));
    EXPECT_FALSE(key.EnumValue(0, name, &length, &type, data, &size));
    EXPECT_EQ(key.GetSubKeyCount(), 0u);
    // The two counts report failure differently: -1 here can be told from a key without values,
    // but the 0 sub-keys above cannot be told from an empty key.
    EXPECT_EQ(key.GetValueCount(), -1);
    EXPECT_FALSE(key.DeleteTree(TRUE));
}

TEST_F(RegKeyWrapper, CreatesThenOpensAndCopiesValues) {
    DWORD disposition = 0;
    CRegKeyWrapper made(HKEY_LOCAL_MACHINE, kRoot, kWrite, TRUE, 0, nullptr, &disposition);
    ASSERT_TRUE(made.IsOpen());
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    const DWORD number = 42;
    ASSERT_TRUE(made.SetValue("Number", reinterpret_cast<const BYTE*>(&number), sizeof number, REG_DWORD));
    // Four bytes: three letters and the terminating null, which is stored as part of the value.
    ASSERT_TRUE(made.SetValue("Text", reinterpret_cast<const BYTE*>("abc"), 4, REG_SZ));
    made.Close();
    EXPECT_FALSE(made.IsOpen());

    // The same create call on a key that is already there opens it and keeps its values; only the
    // disposition tells the two cases apart.
    CRegKeyWrapper again(HKEY_LOCAL_MACHINE, kRoot, kRead, TRUE, 0, nullptr, &disposition);
    ASSERT_TRUE(again.IsOpen());
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(again.GetValueCount(), 2);
    char name[32] = {};
    DWORD length = sizeof name, type = 0, size = 16;
    BYTE data[16] = {};
    ASSERT_TRUE(again.EnumValue(1, name, &length, &type, data, &size));
    EXPECT_STREQ(name, "Text");
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(reinterpret_cast<const char*>(data), "abc");
    DWORD read = 0;
    // size is both input and output, and EnumValue has overwritten it, so it is set to the
    // capacity of the new buffer.
    size = sizeof read;
    ASSERT_TRUE(again.QueryValue("Number", reinterpret_cast<LPBYTE>(&read), &size, &type));
    EXPECT_EQ(read, 42u);
    EXPECT_EQ(again.GetLastErrorCode(), 0);
}

TEST_F(RegKeyWrapper, DeleteTreeWithRecursionTakesNestedKeysWithoutOnlyALeaf) {
    // Parent keys are created on the way, so three paths make five keys: A, A1, A11, A2 and B.
    // Only A and B lie directly under the root, hence the count of 2 below.
    for (const char* sub : {"\\A\\A1\\A11", "\\A\\A2", "\\B"}) {
        CRegKeyWrapper k(HKEY_LOCAL_MACHINE, (std::string(kRoot) + sub).c_str(), kWrite, TRUE);
        ASSERT_TRUE(k.IsOpen()) << sub;
    }
    {
        CRegKeyWrapper root(HKEY_LOCAL_MACHINE, kRoot, kFull);
        EXPECT_EQ(root.GetSubKeyCount(), 2u);
        // Without recursion a key with sub-keys stays.
        EXPECT_TRUE(root.DeleteTree(FALSE));
        EXPECT_NE(root.GetLastErrorCode(), 0);
        EXPECT_TRUE(Exists(kRoot));
    }
    {
        CRegKeyWrapper leaf(HKEY_LOCAL_MACHINE, (std::string(kRoot) + "\\B").c_str(), kFull);
        EXPECT_TRUE(leaf.DeleteTree(FALSE));
        // Deleting the key also closes the wrapper, so it cannot be used for further calls.
        EXPECT_FALSE(leaf.IsOpen());
        EXPECT_FALSE(Exists((std::string(kRoot) + "\\B").c_str()));
    }
    CRegKeyWrapper root(HKEY_LOCAL_MACHINE, kRoot, kFull);
    EXPECT_TRUE(root.DeleteTree(TRUE));
    EXPECT_EQ(root.GetLastErrorCode(), 0);
    EXPECT_FALSE(Exists(kRoot));
}

} // namespace
