/*
 * Checks how modules are found, counted and released through LoadLibrary, GetProcAddress and
 * FreeLibrary. The first test runs the real plug-in through a table of spellings, then follows the
 * reference count of one handle down to zero. The second gives the loader a file that is no
 * library, and the third puts a function of this program into a system module and calls it back
 * through the Win32 calls.
 */
#include "win32/files.h"
#include "win32/module.h"
#include "win32/winbase.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

int BuiltinAnswer() { return 42; }

} // namespace

TEST(Module, PluginLoadedByNameAndMissingOneFails) {
    // The test plug-in is built beside this program, in the program folder.
    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"TarvelPluginTest.dll", true},
        {"tarvelplugintest.DLL", true},
        {"TarvelPluginTest", true},
        {"TarvelPluginMissing.dll", false},
        {"..\\TarvelPluginTest.dll", false},   // another folder is not searched
    };
    for (const Case& c : cases) {
        // Cleared so that the code read in a failing case comes from this load and not from an
        // earlier round.
        SetLastError(0);
        HMODULE h = LoadLibrary(c.name);
        if (!c.found) {
            EXPECT_EQ(h, nullptr) << c.name;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << c.name;
            continue;
        }
        ASSERT_NE(h, nullptr) << c.name;
        auto version = reinterpret_cast<int (*)()>(GetProcAddress(h, "TarvelPluginVersion"));
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version(), 7);
        auto add = reinterpret_cast<int (*)(int, int)>(GetProcAddress(h, "TarvelPluginAdd"));
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add(2, 3), 5);
        EXPECT_EQ(GetProcAddress(h, "NoSuchExport"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        char path[MAX_PATH];
        ASSERT_GT(GetModuleFileName(h, path, MAX_PATH), 0u);
        // The name asked for ends in .dll, but the path has to show the .so file that was really
        // loaded.
        EXPECT_NE(std::string(path).find("TarvelPluginTest.so"), std::string::npos) << path;
        EXPECT_EQ(GetModuleHandle("TarvelPluginTest.dll"), h);
        EXPECT_TRUE(FreeLibrary(h));
    }
    // The same module twice is one handle with two references.
    HMODULE a = LoadLibrary("TarvelPluginTest.dll");
    HMODULE b = LoadLibrary("TarvelPluginTest.dll");
    EXPECT_EQ(a, b);
    EXPECT_TRUE(FreeLibrary(a));
    // One of two references is gone here, so the module must still answer; the next FreeLibrary
    // drops the last one.
    EXPECT_NE(GetProcAddress(b, "TarvelPluginVersion"), nullptr);
    EXPECT_TRUE(FreeLibrary(b));
    EXPECT_EQ(GetProcAddress(b, "TarvelPluginVersion"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FreeLibrary(b));
}

TEST(Module, FileThatIsNotALibraryFailsClearly) {
    sorvik::test::TempHome home;
    std::ofstream(home.path() / "Broken.so") << "not a library";
    SetLastError(0);
    // Asked for as Broken.dll, on disk as Broken.so: ERROR_BAD_EXE_FORMAT instead of
    // ERROR_MOD_NOT_FOUND shows that the file was found and then refused.
    EXPECT_EQ(LoadLibrary((home.str() + "\\Broken.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
}

TEST(Module, BuiltinExportsOfSystemModules) {
    win32::RegisterBuiltinExport("Kernel32.dll", "SorvikTestAnswer", reinterpret_cast<FARPROC>(&BuiltinAnswer));
    HMODULE k = GetModuleHandle("KERNEL32.DLL");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(LoadLibrary("kernel32"), k);
    auto fn = reinterpret_cast<int (*)()>(GetProcAddress(k, "SorvikTestAnswer"));
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 42);
    EXPECT_EQ(GetProcAddress(k, "NoSuchCall"), nullptr);
    EXPECT_EQ(LoadLibrary("MAPI32.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}
