/*
 * Reads version records the way a Win32 program does: ask for the size, fetch the block, then
 * query values inside it. One test uses a plug-in file with a known record, the other uses a plain
 * file and a missing one, which must give different error codes.
 */
#include "win32/files.h"
#include "win32/version.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#endif

TEST(Version, RecordOfAModuleIsReadFromItsFile) {
    // The test plug-in beside this program carries a version record.
    const std::string plugin = win32::ProgramFolder() + "/TarvelPluginTest.so";
    // Starts at 7 so that the check for 0 proves the call wrote to it.
    DWORD handle = 7;
    DWORD size = GetFileVersionInfoSize(plugin.c_str(), &handle);
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::vector<char> block(size);
    // One byte too few is refused outright, not answered with a shortened record.
    EXPECT_FALSE(GetFileVersionInfo(plugin.c_str(), 0, size - 1, block.data()));
    ASSERT_TRUE(GetFileVersionInfo(plugin.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    // The result points into block, so block has to outlive every pointer queried from it.
    ASSERT_TRUE(VerQueryValue(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &len));
    EXPECT_EQ(len, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00060002u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x0000000Fu);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00060002u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValue(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translation), &len));
    // These two words, written as hex, form the 040403B6 part of the string queries below.
    EXPECT_EQ(translation[0], 0x0404);
    EXPECT_EQ(translation[1], 0x03B6);

    struct Case {
        const char* query;
        const char* value;   // null: not found
    };
    // Tables and keys are found without regard to case. The last query names a table, which has no
    // value of its own, and so fails.
    const Case cases[] = {
        {"\\StringFileInfo\\040403b6\\ProductName", "Sorvik 測試"},
        {"\\StringFileInfo\\040403B6\\FileVersion", "6.2.0.15"},
        {"\\StringFileInfo\\040403B6\\productversion", "6, 2, 0, 0"},
        {"\\StringFileInfo\\040403B6\\CompanyName", nullptr},
        {"\\StringFileInfo\\04090000\\ProductName", nullptr},
        {"\\StringFileInfo\\040403B6", nullptr},
    };
    for (const Case& c : cases) {
        char* value = nullptr;
        BOOL ok = VerQueryValue(block.data(), c.query, reinterpret_cast<LPVOID*>(&value), &len);
        if (c.value) {
            ASSERT_TRUE(ok) << c.query;
            EXPECT_STREQ(value, c.value) << c.query;
            EXPECT_EQ(len, std::string(c.value).size() + 1);
        } else {
            EXPECT_FALSE(ok) << c.query;
            // A failed query must leave the pointer null.
            EXPECT_EQ(value, nullptr);
        }
    }
}

TEST(Version, FilesWithoutARecord) {
    sorvik::test::TempHome home;
    std::ofstream(home.path() / "plain.txt") << "no record";
    DWORD handle;
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSize((home.str() + "/plain.txt").c_str(), &handle), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(GetFileVersionInfoSize((home.str() + "/none.dll").c_str(), &handle), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}
