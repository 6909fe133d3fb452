/*
 * Tests the registry layer from the Win32 calls down to its files: one SQLite store for each hive
 * in the home's registry folder, with a file of write counts beside it. Most tests make a home of
 * their own, change keys through the API, call LeaveStore so that the registry lets go of the
 * file, and then read again to see what was really stored. Others damage, truncate or replace the
 * file in between, change it through a second SQLite connection, or use a forked process. Files
 * may be rewritten only after LeaveStore.
 */
#include "win32/files.h"
#include "win32/prefetch.h"
#include "win32/registry.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <csignal>
#include <cstdio>

#include <atomic>
#include <thread>
#include <cstdint>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Opens or creates the key and hands the handle to the caller, who has to close it. A failure is
// recorded without ending the test.
HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr, REGSAM access = KEY_ALL_ACCESS) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &k, disposition),
              ERROR_SUCCESS)
        << path;
    return k;
}

// The length passed includes the ending zero. A failed ASSERT here returns from this helper only;
// the calling test runs on with the failure recorded.
void SetString(HKEY k, const char* name, const char* value) {
    ASSERT_EQ(RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>(std::strlen(value) + 1)),
              ERROR_SUCCESS);
}

void SetDword(HKEY k, const char* name, DWORD v) {
    ASSERT_EQ(RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v), ERROR_SUCCESS);
}

// Errors come back as text, so one comparison covers value and status: "<2>" is
// ERROR_FILE_NOT_FOUND, for a missing key as well as a missing value. A null path reads from the
// root handle itself.
std::string GetString(HKEY root, const char* path, const char* name) {
    char buf[256] = {};
    DWORD size = sizeof buf;
    DWORD type = 0;
    LSTATUS r = RegGetValue(root, path, name, RRF_RT_REG_SZ, &type, buf, &size);
    return r == ERROR_SUCCESS ? std::string(buf) : "<" + std::to_string(r) + ">";
}

std::vector<std::string> SubKeys(HKEY k) {
    std::vector<std::string> out;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // Goes in as the room in the buffer and comes back as the length of the name, so it must
        // be set again for each index.
        DWORD n = sizeof name;
        LSTATUS r = RegEnumKeyEx(k, i, name, &n, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        EXPECT_EQ(r, ERROR_SUCCESS);
        out.emplace_back(name, n);
    }
    return out;
}

} // namespace

TEST(Registry, CreateSetQueryEnumerate) {
    sorvik::test::TempHome home;
    DWORD disp = 0;
    HKEY app = Create(HKEY_CURRENT_USER, "Software\\Velmora\\Sorvik", &disp);
    EXPECT_EQ(disp, REG_CREATED_NEW_KEY);
    // The same path in other case must reach the existing key, which the disposition tells.
    HKEY again = Create(HKEY_CURRENT_USER, "SOFTWARE\\velmora\\SORVIK", &disp);
    EXPECT_EQ(disp, REG_OPENED_EXISTING_KEY);
    RegCloseKey(again);

    SetString(app, "LastServer", "台北 1");
    SetDword(app, "Count", 42);
    const BYTE blob[] = {0, 1, 2, 0xff};
    ASSERT_EQ(RegSetValueEx(app, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    // A text stored without its zero still reads back terminated.
    ASSERT_EQ(RegSetValueEx(app, "NoZero", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);

    EXPECT_EQ(GetString(HKEY_CURRENT_USER, "software\\VELMORA\\sorvik", "lastserver"), "台北 1");
    EXPECT_EQ(GetString(app, nullptr, "NoZero"), "abc");

    DWORD type = 0, value = 0, size = sizeof value;
    ASSERT_EQ(RegQueryValueEx(app, "count", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 42u);

    // Size queries and a buffer that is too small.
    size = 0;
    EXPECT_EQ(RegQueryValueEx(app, "Blob", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    BYTE small[2];
    size = sizeof small;
    // Four bytes do not fit into two: the call fails, yet still reports the size needed.
    EXPECT_EQ(RegQueryValueEx(app, "Blob", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegQueryValueEx(app, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // Values enumerate in the order they were made.
    std::vector<std::string> names;
    char name[64];
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        if (RegEnumValue(app, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"LastServer", "Count", "Blob", "NoZero"}));
    // "LastServer" needs 11 bytes with its zero, so 3 are too few.
    DWORD tiny = 3;
    EXPECT_EQ(RegEnumValue(app, 0, name, &tiny, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    // Sub-keys enumerate in name order, with the case they were made with.
    RegCloseKey(Create(app, "zeta"));
    // Makes both levels in one call. Inner is a grandchild, so the list and the count of 3 below
    // include Alpha alone.
    RegCloseKey(Create(app, "Alpha\\Inner"));
    RegCloseKey(Create(app, "beta"));
    EXPECT_EQ(SubKeys(app), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
    DWORD subKeys = 0, values = 0;
    ASSERT_EQ(RegQueryInfoKey(app, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    EXPECT_EQ(values, 4u);
    RegCloseKey(app);
    // A closed handle is known to be invalid, so a second close is reported and not carried out.
    EXPECT_EQ(RegCloseKey(app), ERROR_INVALID_HANDLE);
}

TEST(Registry, OpenMissingAndAccessRights) {
    sorvik::test::TempHome home;
    // Starts as a value other than null to show that a failed open clears the caller's handle.
    HKEY k = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nope", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(k, nullptr);
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velmora"));
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\velmora", 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD v = 1;
    // Rights are fixed when the handle is opened: this one may read but not set, and the KEY_WRITE
    // handle below may set but not read.
    EXPECT_EQ(RegSetValueEx(k, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_ACCESS_DENIED);
    RegCloseKey(k);
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\velmora", 0, KEY_WRITE, &k), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(k, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueEx(k, "x", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_ACCESS_DENIED);
    RegCloseKey(k);
    // The hives are apart.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Velmora", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
}

TEST(Registry, DeleteKeyValueAndTree) {
    sorvik::test::TempHome home;
    HKEY root = Create(HKEY_CURRENT_USER, "Software\\T");
    RegCloseKey(Create(root, "A\\B\\C"));
    HKEY a = Create(root, "A");
    SetDword(a, "v", 1);

    EXPECT_EQ(RegDeleteKey(root, "A"), ERROR_ACCESS_DENIED);          // has sub-keys
    EXPECT_EQ(RegDeleteValue(a, "V"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(a, "V"), ERROR_FILE_NOT_FOUND);
    // A path of several parts removes just its last key. A\B stays, which is why the handle a is
    // still good until the tree is deleted.
    EXPECT_EQ(RegDeleteKey(root, "A\\B\\C"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(root, "A\\B\\C"), ERROR_FILE_NOT_FOUND);

    RegCloseKey(Create(root, "A\\B\\C\\D"));
    EXPECT_EQ(RegDeleteTree(root, "a"), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeys(root).empty());
    // The handle of a deleted key says so.
    EXPECT_EQ(RegSetValueEx(a, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_KEY_DELETED);
    RegCloseKey(a);

    // An empty sub-key name deletes the open key itself.
    HKEY leaf = Create(root, "Leaf");
    EXPECT_EQ(RegDeleteKey(leaf, ""), ERROR_SUCCESS);
    RegCloseKey(leaf);
    EXPECT_TRUE(SubKeys(root).empty());
    // With an empty name the key meant is the hive's root, which cannot be deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);

    // RegDeleteTree with no sub-key empties the key and keeps it.
    RegCloseKey(Create(root, "X\\Y"));
    SetDword(root, "keep", 1);
    EXPECT_EQ(RegDeleteTree(root, nullptr), ERROR_SUCCESS);
    // Both start at 9, so a call that left them unset could not pass as an empty key.
    DWORD subKeys = 9, values = 9;
    RegQueryInfoKey(root, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                    nullptr);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 0u);
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "Software\\T"), ERROR_SUCCESS);
    EXPECT_EQ(GetString(HKEY_CURRENT_USER, "Software\\T", "x"), "<2>");
    RegCloseKey(root);
}

TEST(Registry, PersistsAcrossProcessesAndSeesTheirChanges) {
    sorvik::test::TempHome home;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\P");
    SetString(k, "Quote \"x\"\\y", "line1\nline2\x01");
    SetDword(k, "n", 7);
    ASSERT_TRUE(fs::exists(home.path() / "registry" / "HKCU.db"));

    // Another process changes the store; this process sees it at the next
    // call, each time again (the store's version is asked anew at each call).
    for (DWORD want = 8; want <= 10; ++want) {
        // The child opens its own handle, checks the text written by the parent, stores the next
        // number and reports by its exit code.
        pid_t pid = fork();
        if (pid == 0) {
            HKEY c;
            bool ok = RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\P", 0, KEY_ALL_ACCESS, &c) == ERROR_SUCCESS;
            std::string got = GetString(HKEY_CURRENT_USER, "Software\\P", "Quote \"x\"\\y");
            ok = ok && got == "line1\nline2\x01";
            DWORD v = want;
            ok = ok && RegSetValueEx(c, "n", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4) == ERROR_SUCCESS;
            // _exit ends the child at once; returning would let it run on into the parent's half
            // of the test, and exit would flush stdio buffers copied from the parent.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        DWORD v = 0, size = 4;
        // The parent's handle was opened before the change and is not reopened. Reading twice, in
        // two spellings, shows that the refreshed value also stays.
        EXPECT_EQ(RegQueryValueEx(k, "N", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
        EXPECT_EQ(v, want);
        EXPECT_EQ(RegQueryValueEx(k, "n", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
        EXPECT_EQ(v, want);
    }
    RegCloseKey(k);
}

// A look-up asks the store itself while a write is marked under way (as a
// process that died inside its write leaves it): a change made to the store
// meanwhile is seen at once.
TEST(Registry, WriteLeftUnderWayMakesEveryLookUpAskTheStore) {
    sorvik::test::TempHome home;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\W");
    SetDword(k, "n", 1);
    DWORD v = 0, size = 4;
    ASSERT_EQ(RegQueryValueEx(k, "n", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    ASSERT_EQ(v, 1u);

    const fs::path store = home.path() / "registry" / "HKCU.db";
    // The file holds two 64-bit counters, the first for writes under way and the second for writes
    // done. Opened without O_CREAT, because the registry must have made it by now.
    const int fd = ::open((store.string() + "-changes").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // MAP_SHARED makes the change below visible in the registry's own mapping of the file.
    void* at = ::mmap(nullptr, 2 * sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    ASSERT_NE(at, MAP_FAILED);
    auto* busy = static_cast<std::atomic<std::uint64_t>*>(at);
    busy->fetch_add(1);

    // The value changed behind the registry's back, as a writer that died
    // after its commit and before counting it done would leave it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // The number 2 as a little-endian DWORD, the form in which the value's bytes are read back.
    const BYTE two[4] = {2, 0, 0, 0};
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE vals SET data = ? WHERE name = 'n'", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_blob(st, 1, two, 4, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    // Finalised before the close, since sqlite3_close refuses to close a connection that still has
    // statements.
    sqlite3_finalize(st);
    sqlite3_close(db);

    size = 4;
    // The earlier read left n = 1 in memory and no finished write was counted, so 2 can come only
    // from asking the store itself.
    EXPECT_EQ(RegQueryValueEx(k, "n", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 2u);
    busy->fetch_sub(1);
    ::munmap(at, 2 * sizeof(std::uint64_t));
    RegCloseKey(k);
}

namespace {

// Makes the registry leave the store of the current home (as a program that
// ends does), so that the test may change the file.
void LeaveStore() {
    // While this home is current, a call for each hive makes the registry turn to the new, empty
    // place and drop the old store. Neither key exists there, so no handle is left to close. The
    // former home is current again when the function returns.
    sorvik::test::TempHome other;
    HKEY k;
    RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &k);
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &k);
}

// FNV-1a, 64 bits: the check sum of the earlier text store.
std::string Fnv(const std::string& s) {
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    // 16 hexadecimal digits, padded with zeros on the left, and the ending zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", h);
    return buf;
}

} // namespace

TEST(Registry, CorruptStoreIsKeptAsideAndReported) {
    sorvik::test::TempHome home;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\C");
    SetString(k, "v", "precious");
    RegCloseKey(k);
    // The file is read and rewritten only after the registry has let go of it.
    LeaveStore();
    fs::path store = home.path() / "registry" / "HKCU.db";
    std::string original;
    ASSERT_TRUE(win32::ReadWholeFile(store.string(), original));

    // Damage the file's header.
    std::string damaged = original;
    // The first 16 bytes of an SQLite file are its fixed signature; without them it is not taken
    // for a database.
    for (size_t i = 0; i < 16; ++i)
        damaged[i] = 'x';
    std::ofstream(store, std::ios::binary | std::ios::trunc) << damaged;

    // The damage is reported by one call, the first to meet it. The same open further down gives
    // plain ERROR_FILE_NOT_FOUND from the new, empty store.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\C", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT);
    EXPECT_NE(win32::RegistryStoreProblem().find("corrupt"), std::string::npos);
    // The damaged file is kept, byte for byte, beside the new store.
    std::vector<fs::path> bad;
    // The part of the name after "bad-" varies, so the file is looked for by its prefix.
    for (auto& e : fs::directory_iterator(home.path() / "registry"))
        if (e.path().filename().string().rfind("HKCU.db.bad-", 0) == 0)
            bad.push_back(e.path());
    ASSERT_EQ(bad.size(), 1u);
    std::string kept;
    ASSERT_TRUE(win32::ReadWholeFile(bad[0].string(), kept));
    EXPECT_EQ(kept, damaged);
    // Work goes on with an empty store that is saved anew.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\C", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    k = Create(HKEY_CURRENT_USER, "Software\\New");
    RegCloseKey(k);
    EXPECT_TRUE(fs::exists(store));
    EXPECT_TRUE(fs::exists(bad[0]));
}

TEST(Registry, DamagedStoreKeepsItsReadableValues) {
    sorvik::test::TempHome home;
    const int kCount = 250;
    // Over 200 bytes for each value, so that 500 values spread over many pages and losing two
    // pages costs only a few. The number inside makes a value put under the wrong name visible.
    auto text = [](int i) { return "value " + std::to_string(i) + std::string(200, 'x'); };
    for (const char* path : {"Software\\A", "Software\\Mixed Case"}) {
        HKEY k = Create(HKEY_CURRENT_USER, path);
        for (int i = 0; i < kCount; ++i)
            SetString(k, ("v" + std::to_string(i)).c_str(), text(i).c_str());
        RegCloseKey(k);
    }
    LeaveStore();
    fs::path store = home.path() / "registry" / "HKCU.db";
    std::string bytes;
    ASSERT_TRUE(win32::ReadWholeFile(store.string(), bytes));
    // Two leaf pages of the values' table, a third and two thirds into the
    // file, are overwritten.
    const size_t page = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    // An SQLite header keeps the page size at offset 16, high byte first: 0x10 0x00 gives 4096.
    // The smallest size allowed is 512.
    ASSERT_GE(page, 512u);
    std::vector<size_t> leaves;
    // Starts at the second page, as the first begins with the file header. In SQLite's format a
    // page whose first byte is 0x0D is a leaf of a table.
    for (size_t at = page; at + page <= bytes.size(); at += page)
        if (bytes[at] == 0x0D)
            leaves.push_back(at);
    ASSERT_GE(leaves.size(), 20u);
    // With 20 leaves these are numbers 6 and 13, well apart and away from both ends, so that
    // readable pages lie around each damaged one.
    for (size_t at : {leaves[leaves.size() / 3], leaves[leaves.size() * 2 / 3]})
        std::memset(&bytes[at], 0x5A, page);
    std::ofstream(store, std::ios::binary | std::ios::trunc) << bytes;
    // A page cannot hold more values than its size divided by 200, and one is added for rounding.
    // For 4096 that is 21, so two pages may cost at most 42 values.
    const size_t perPage = page / 200 + 1;

    HKEY k;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT);
    // Taken right after the call that found the damage, because both passes are compared with this
    // one report.
    const std::string problem = win32::RegistryStoreProblem();
    for (int pass = 0; pass < 2; ++pass) {  // as salvaged, then from the new store
        SCOPED_TRACE(pass);
        // Counted again in each pass and compared with the same report, so the new store must hold
        // exactly as many values as were salvaged.
        size_t lost = 0;
        for (const char* path : {"Software\\A", "Software\\Mixed Case"})
            for (int i = 0; i < kCount; ++i) {
                std::string got = GetString(HKEY_CURRENT_USER, path, ("v" + std::to_string(i)).c_str());
                if (got == "<2>")
                    ++lost;
                else
                    EXPECT_EQ(got, text(i)) << path << " v" << i;
            }
        // Each of the two overwritten leaves held at least one value.
        EXPECT_GE(lost, 2u);
        EXPECT_LE(lost, 2 * perPage);
        // The report has to add up: with 30 lost it must say that 470 were saved and 30 could not
        // be read.
        EXPECT_NE(problem.find("saved " + std::to_string(2 * kCount - lost) + " values"), std::string::npos) << problem;
        EXPECT_NE(problem.find("; " + std::to_string(lost) + " values could not be read"), std::string::npos) << problem;
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &k), ERROR_SUCCESS);
        EXPECT_EQ(SubKeys(k), (std::vector<std::string>{"A", "Mixed Case"}));
        RegCloseKey(k);
        // After the first pass this drops the salvaged tree from memory, so the second pass reads
        // what was written to the new file.
        LeaveStore();
    }
}

TEST(Registry, TruncatedStoreIsCorrupt) {
    sorvik::test::TempHome home;
    HKEY a = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\A");
    // About 20 KB of values, so that half of the file still contains some of them.
    for (int i = 0; i < 200; ++i)
        SetString(a, ("v" + std::to_string(i)).c_str(), std::string(100, 'x').c_str());
    RegCloseKey(a);
    LeaveStore();
    fs::path store = home.path() / "registry" / "HKLM.db";
    std::string text;
    ASSERT_TRUE(win32::ReadWholeFile(store.string(), text));
    // The header stays whole here, unlike in the test above that damages it; what is wrong is that
    // pages are gone.
    std::ofstream(store, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
    HKEY k;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT);
    // The values in the part left are kept.
    EXPECT_EQ(GetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\A", "v0"), std::string(100, 'x'));
}

TEST(Registry, FailedSaveKeepsTheStoreAndTheOldValue) {
    sorvik::test::TempHome home;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\S");
    SetDword(k, "n", 1);
    // From here on each commit fails, as it would on a full disk, until the hook is taken out.
    win32::SetRegistryCommitHook([] { return false; });
    DWORD v = 2;
    EXPECT_EQ(RegSetValueEx(k, "n", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_REGISTRY_IO_FAILED);
    // A value that did not exist before: the failure must take the new entry back as well as the
    // changed one.
    EXPECT_EQ(RegSetValueEx(k, "other", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_REGISTRY_IO_FAILED);
    win32::SetRegistryCommitHook(nullptr);
    DWORD got = 0, size = 4;
    // Read through the same handle, so this checks that the tree in memory did not run ahead of
    // the store.
    EXPECT_EQ(RegQueryValueEx(k, "n", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(RegQueryValueEx(k, "other", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
    // Now the same question is put to the file itself.
    LeaveStore();
    EXPECT_EQ(GetString(HKEY_CURRENT_USER, "Software\\S", "other"), "<2>");
}

TEST(Registry, TextStoreOfAnEarlierVersionIsMovedOnceAndLeftoversRemoved) {
    sorvik::test::TempHome home;
    fs::create_directories(home.path() / "registry");
    // The older text form: K gives a key's path, one quoted name for each level, and V a value of
    // that key with its type number, 1 for REG_SZ and 4 for REG_DWORD, followed by s for text or d
    // for a number.
    std::string body = "SORVIK-REGISTRY 1\n"
                       "K \"Software\" \"Velmora\"\n"
                       "V \"Name\" 1 s\"凱基\"\n"
                       "V \"Port\" 4 d\"443\"\n"
                       "K \"Software\" \"Velmora\" \"Sub\"\n";
    // The sum covers everything before the END line, as the right-hand side is worked out before
    // it is appended.
    body += "END 3 " + Fnv(body) + "\n";
    std::ofstream(home.path() / "registry" / "HKCU.reg", std::ios::binary) << body;
    // Only the leftover with the store's own temporary name may be removed; the foreign file
    // written next must stay.
    std::ofstream(home.path() / "registry" / ".HKCU.reg.tmp-Ab12Cd") << "left by a killed save";
    std::ofstream(home.path() / "registry" / "keep.txt") << "not ours";

    // The first look-up is what sets off the move; nothing else has to be called.
    EXPECT_EQ(GetString(HKEY_CURRENT_USER, "Software\\Velmora", "name"), "凱基");
    DWORD port = 0, size = 4;
    EXPECT_EQ(SHGetValue(HKEY_CURRENT_USER, "Software\\Velmora", "Port", nullptr, &port, &size), ERROR_SUCCESS);
    EXPECT_EQ(port, 443u);
    HKEY k;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Velmora", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(k), std::vector<std::string>{"Sub"});
    RegCloseKey(k);
    EXPECT_FALSE(fs::exists(home.path() / "registry" / "HKCU.reg"));
    // The old file is renamed, not deleted. As HKCU.reg no longer exists, a later start finds
    // nothing to move again.
    EXPECT_TRUE(fs::exists(home.path() / "registry" / "HKCU.reg.migrated"));
    EXPECT_FALSE(fs::exists(home.path() / "registry" / ".HKCU.reg.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(home.path() / "registry" / "keep.txt"));
    // Values keep their order after the move.
    k = Create(HKEY_CURRENT_USER, "Software\\Velmora");
    // Added after the move, so it must line up behind the two values that were moved, also once
    // the file is read again.
    SetString(k, "Third", "3");
    RegCloseKey(k);
    LeaveStore();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Velmora", 0, KEY_READ, &k), ERROR_SUCCESS);
    std::vector<std::string> names;
    char name[64];
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        if (RegEnumValue(k, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, n);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Port", "Third"}));
    RegCloseKey(k);
}

// A key or value name with a zero byte could never be opened or read by name:
// a text store holding one was not written by the registry and is set aside.
TEST(Registry, TextStoreWithAZeroByteInANameIsCorrupt) {
    // The doubled backslash puts the four characters \x00 into the file: the zero byte is written
    // as an escape and appears only when the name is decoded.
    const char* const records[] = {
        "K \"Soft\\x00ware\"\n",
        "K \"Software\"\nV \"a\\x00b\" 1 s\"text\"\n",
    };
    for (const char* record : records) {
        // A fresh home for each record, so that each text store is met for the first time.
        sorvik::test::TempHome home;
        fs::create_directories(home.path() / "registry");
        std::string body = std::string("SORVIK-REGISTRY 1\n") + record;
        body += "END 2 " + Fnv(body) + "\n";
        std::ofstream(home.path() / "registry" / "HKCU.reg", std::ios::binary) << body;
        HKEY k = nullptr;
        // "Soft" is what "Soft\x00ware" would become if the name were cut at its zero byte; such a
        // key must not be found.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Soft", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT) << record;
        EXPECT_NE(win32::RegistryStoreProblem().find("HKCU.reg is corrupt"), std::string::npos) << record;
        EXPECT_FALSE(fs::exists(home.path() / "registry" / "HKCU.reg.migrated")) << record;
    }
}

TEST(Registry, EveryCompletedWriteSurvivesKill9) {
    sorvik::test::TempHome home;
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\K"));
    // The child sends each number only after its write returned success, so what the parent reads
    // names writes that were complete.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        HKEY c;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\K", 0, KEY_ALL_ACCESS, &c) != ERROR_SUCCESS)
            _exit(1);
        // Has no end of its own; the child runs until it is killed or one of its calls fails.
        for (DWORD i = 0;; ++i) {
            if (RegSetValueEx(c, ("v" + std::to_string(i)).c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&i), 4) !=
                ERROR_SUCCESS)
                _exit(2);
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i))
                _exit(3);
        }
    }
    // With its own copy of the writing end closed, the parent gets an end of file if the child
    // dies early, where it would otherwise wait for ever.
    close(fds[1]);
    DWORD last = 0;
    // Forty numbers are read, 0 to 39, so last is 39. The child is probably further on by then,
    // and those later writes are not checked.
    for (int n = 0; n < 40; ++n)
        ASSERT_EQ(read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    // Makes sure that the child was ended by the signal and not by one of its own error exits.
    ASSERT_TRUE(WIFSIGNALED(status));
    LeaveStore();
    HKEY k;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\K", 0, KEY_READ, &k), ERROR_SUCCESS);
    for (DWORD i = 0; i <= last; ++i) {
        // 99 lies above the largest number checked, so a value that was not filled in cannot
        // match.
        DWORD v = 99, size = 4;
        EXPECT_EQ(RegQueryValueEx(k, ("v" + std::to_string(i)).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v),
                                  &size),
                  ERROR_SUCCESS)
            << i;
        EXPECT_EQ(v, i);
    }
    RegCloseKey(k);
}

TEST(Registry, AppProfileReadsAndWritesSections) {
    sorvik::test::TempHome home;
    win32::AppProfile p;
    p.SetRegistryKey("Velmora");
    p.SetProfileName("Sorvik");
    EXPECT_EQ(p.GetAppKeyPath(), "Software\\Velmora\\Sorvik");
    // The default goes through an unsigned return type, so -5 is compared after the same
    // conversion.
    EXPECT_EQ(p.GetProfileInt("Settings", "Missing", -5), static_cast<UINT>(-5));
    // Reading creates nothing.
    EXPECT_FALSE(fs::exists(home.path() / "registry" / "HKCU.db"));
    EXPECT_TRUE(p.WriteProfileInt("Settings", "LastMonitorOpened", 2));
    EXPECT_TRUE(p.WriteProfileString("Settings", "Name", "凱基"));
    const BYTE bytes[] = {1, 2, 3};
    EXPECT_TRUE(p.WriteProfileBinary("Bars", "State", bytes, 3));
    EXPECT_EQ(p.GetProfileInt("settings", "lastmonitoropened", 0), 2u);
    EXPECT_EQ(p.GetProfileString("Settings", "Name"), "凱基");
    EXPECT_EQ(p.GetProfileString("Settings", "Nope", "def"), "def");
    LPBYTE data = nullptr;
    UINT n = 0;
    // The buffer is allocated for the caller, who frees it with delete[].
    ASSERT_TRUE(p.GetProfileBinary("Bars", "State", &data, &n));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(data[2], 3);
    delete[] data;
    EXPECT_EQ(GetString(HKEY_CURRENT_USER, "Software\\Velmora\\Sorvik\\Settings", "Name"), "凱基");
    // Values longer than a first read's buffer come back whole.
    const std::string longText(1000, 'x');
    // The character of several bytes at the very end would show a cut of even one byte.
    EXPECT_TRUE(p.WriteProfileString("Settings", "Long", (longText + "尾").c_str()));
    EXPECT_EQ(p.GetProfileString("Settings", "Long"), (longText + "尾").c_str());
    std::vector<BYTE> longBytes(700);
    for (size_t i = 0; i < longBytes.size(); ++i) longBytes[i] = static_cast<BYTE>(i * 7);
    EXPECT_TRUE(p.WriteProfileBinary("Bars", "Long", longBytes.data(), static_cast<UINT>(longBytes.size())));
    ASSERT_TRUE(p.GetProfileBinary("Bars", "Long", &data, &n));
    EXPECT_EQ(std::vector<BYTE>(data, data + n), longBytes);
    delete[] data;
    // A null value deletes the entry; further down, a null entry name deletes the whole section.
    EXPECT_TRUE(p.WriteProfileString("Settings", "Name", nullptr));
    EXPECT_EQ(p.GetProfileString("Settings", "Name", "gone"), "gone");
    // Deleting a section with an empty name deletes nothing.
    EXPECT_FALSE(p.WriteProfileString("", nullptr, nullptr));
    // Still 2, so the refused call before it touched no section.
    EXPECT_EQ(p.GetProfileInt("Settings", "LastMonitorOpened", 0), 2u);
    EXPECT_TRUE(p.WriteProfileString("Settings", nullptr, nullptr));
    EXPECT_EQ(p.GetProfileInt("Settings", "LastMonitorOpened", 0), 0u);
    ASSERT_TRUE(p.GetProfileBinary("Bars", "State", &data, &n));  // other sections stay
    delete[] data;

    // Without a registry key the profile is a file in the home folder.
    win32::AppProfile ini;
    // No SetRegistryKey call on this object: that alone sends its values to Tool.ini instead of
    // the registry.
    ini.SetProfileName("Tool");
    EXPECT_TRUE(ini.WriteProfileInt("S", "k", 12));
    EXPECT_EQ(ini.GetProfileInt("S", "k", 0), 12u);
    EXPECT_TRUE(fs::exists(home.path() / "Tool.ini"));
}

TEST(Registry, ValuesComeBackFromTheStoreFile) {
    sorvik::test::TempHome home;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Velmora\\Sorvik\\Settings");
    SetString(k, "Text", "line1\nline2 \"q\" \\ 台");
    SetDword(k, "Dword", 0xFFFFFFFF);
    const BYTE blob[] = {0, 10, 13, 255};
    ASSERT_EQ(RegSetValueEx(k, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    ULONGLONG q = 0x0123456789ABCDEFull;
    // The empty name is the key's default value, read back below by passing a null name.
    ASSERT_EQ(RegSetValueEx(k, "", 0, REG_QWORD, reinterpret_cast<BYTE*>(&q), sizeof q), ERROR_SUCCESS);
    const char multi[] = "a\0b\0";
    // The literal's own zero makes 5 bytes: a, 0, b, 0, 0. The double zero at the end closes the
    // list, so sizeof is needed where strlen would stop after the first text.
    ASSERT_EQ(RegSetValueEx(k, "Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi),
              ERROR_SUCCESS);
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Empty Key"));
    RegCloseKey(k);

    // Another home folder: nothing there.
    {
        // Lives only inside this block; when it goes, the first home is current again.
        sorvik::test::TempHome other;
        EXPECT_EQ(GetString(HKEY_CURRENT_USER, "Software\\Velmora\\Sorvik\\Settings", "Text"), "<2>");
    }
    // Back in the first home the store is read from its file again.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Velmora\\Sorvik\\Settings", 0, KEY_READ, &k),
              ERROR_SUCCESS);
    EXPECT_EQ(GetString(k, nullptr, "text"), "line1\nline2 \"q\" \\ 台");
    BYTE buf[16];
    DWORD type = 0, size = sizeof buf;
    ASSERT_EQ(RegQueryValueEx(k, "Dword", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(*reinterpret_cast<DWORD*>(buf), 0xFFFFFFFFu);
    size = sizeof buf;
    ASSERT_EQ(RegQueryValueEx(k, "Blob", nullptr, &type, buf, &size), ERROR_SUCCESS);
    // Compared by length, because the data begins with a zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size), std::string("\0\n\r\xff", 4));
    size = sizeof buf;
    ASSERT_EQ(RegQueryValueEx(k, nullptr, nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_QWORD);
    EXPECT_EQ(*reinterpret_cast<ULONGLONG*>(buf), q);
    size = sizeof buf;
    ASSERT_EQ(RegQueryValueEx(k, "Multi", nullptr, &type, buf, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), size), std::string(multi, sizeof multi));
    RegCloseKey(k);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\empty key", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
}

TEST(Registry, EveryKindOfChangeIsInTheStoreWhenReadAgain) {
    sorvik::test::TempHome home;
    HKEY a = Create(HKEY_CURRENT_USER, "Software\\A");
    SetString(a, "keep", "1");
    SetString(a, "gone", "2");
    HKEY c = Create(HKEY_CURRENT_USER, "Software\\A\\B\\C");
    SetString(c, "deep", "3");
    RegCloseKey(c);
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\A\\B2"));
    // Names close to B: "B2" begins with the same letter, and ] is the character right after the
    // backslash, so "B]x" sorts just behind everything below B. Deleting the tree B must take
    // neither of them.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\A\\B]x"));
    HKEY d = Create(HKEY_CURRENT_USER, "Software\\D\\E");
    SetString(d, "e", "5");
    RegCloseKey(d);
    d = Create(HKEY_CURRENT_USER, "Software\\D");
    SetString(d, "d", "4");
    EXPECT_EQ(RegDeleteValue(a, "GONE"), ERROR_SUCCESS);
    SetString(a, "Keep", "changed");
    EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "software\\a\\b"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTree(d, nullptr), ERROR_SUCCESS);   // empties D, keeps it
    RegCloseKey(d);
    RegCloseKey(a);
    // Every check below this point is answered from the file, not from the tree that the changes
    // were made in.
    LeaveStore();

    EXPECT_EQ(GetString(HKEY_CURRENT_USER, "Software\\A", "keep"), "changed");
    EXPECT_EQ(GetString(HKEY_CURRENT_USER, "Software\\A", "gone"), "<2>");
    HKEY k;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, &k), ERROR_SUCCESS);
    // B went together with C below it, and its two neighbours stayed.
    EXPECT_EQ(SubKeys(k), (std::vector<std::string>{"B2", "B]x"}));
    RegCloseKey(k);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\A\\B\\C", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\D", 0, KEY_READ, &k), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeys(k).empty());
    EXPECT_EQ(GetString(k, nullptr, "d"), "<2>");
    RegCloseKey(k);
}

namespace {

// The store's write counts (writes under way, writes done), as mapped by
// every process that opens it.
struct MappedCounts {
    // Stays null if the file cannot be opened or mapped, so a test has to check it before using
    // the counters.
    std::atomic<std::uint64_t>* counts = nullptr;
    explicit MappedCounts(const fs::path& store) {
        const int fd = ::open((store.string() + "-changes").c_str(), O_RDWR);
        if (fd < 0)
            return;
        void* at = ::mmap(nullptr, 2 * sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        if (at != MAP_FAILED)
            counts = static_cast<std::atomic<std::uint64_t>*>(at);
    }
    ~MappedCounts() {
        if (counts)
            ::munmap(counts, 2 * sizeof(std::uint64_t));
    }
    // The second counter, which goes up when a write is finished.
    std::uint64_t done() const { return counts[1].load(); }
};

// SQLite changes data_version on a connection when another connection has committed. The same open
// connection must therefore be asked before and after the call under test. A failure gives -1.
long long DataVersion(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// Every key below `k` with its values (type and bytes), in order.
std::string Dump(HKEY k, const std::string& path = "") {
    // A key's own values come first, then each sub-key followed by its contents, by recursion. A
    // text value "text" of the key \Velmora begins as \Velmora|text|1| and then its bytes, the
    // ending zero included.
    std::string out;
    char name[256];
    BYTE data[1024];
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name, type = 0, size = sizeof data;
        if (RegEnumValue(k, i, name, &n, nullptr, &type, data, &size) != ERROR_SUCCESS)
            break;
        out += path + "|" + name + "|" + std::to_string(type) + "|" +
               std::string(reinterpret_cast<char*>(data), size) + "\n";
    }
    for (const std::string& sub : SubKeys(k)) {
        HKEY c = nullptr;
        if (RegOpenKeyEx(k, sub.c_str(), 0, KEY_READ, &c) != ERROR_SUCCESS)
            return out + "<cannot open " + sub + ">";
        out += path + "\\" + sub + "\n" + Dump(c, path + "\\" + sub);
        RegCloseKey(c);
    }
    return out;
}

} // namespace

// A write of a value that is there already with the same type and bytes
// writes nothing (no write counted, the store's version unchanged) and
// succeeds; every other write still writes, and the results and access
// checks stay those of a write.
TEST(Registry, UnchangedWriteLeavesTheStoreUntouched) {
    sorvik::test::TempHome home;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\U");
    SetString(k, "text", "abc");
    SetDword(k, "n", 7);
    const fs::path store = home.path() / "registry" / "HKCU.db";
    // Mapped after the first writes, since the counter file must already exist.
    MappedCounts counts(store);
    ASSERT_TRUE(counts.counts);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\U", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    const DWORD seven = 7, eight = 8;
    // The rows run in order and build on each other: "other number" stores 8, and the next row
    // writes the same four bytes under another type. The text data carries its length, so the zero
    // at its end is counted where it is given.
    const struct Case {
        const char* what;
        HKEY key;
        const char* name;
        DWORD type;
        std::string data;
        LSTATUS result;
        bool writes;
    } cases[] = {
        {"same text", k, "TEXT", REG_SZ, std::string("abc\0", 4), ERROR_SUCCESS, false},
        {"same text without its zero", k, "text", REG_SZ, "abc", ERROR_SUCCESS, false},
        {"same number", k, "n", REG_DWORD, std::string(reinterpret_cast<const char*>(&seven), 4), ERROR_SUCCESS, false},
        {"other number", k, "n", REG_DWORD, std::string(reinterpret_cast<const char*>(&eight), 4), ERROR_SUCCESS, true},
        {"same bytes, other type", k, "n", REG_BINARY, std::string(reinterpret_cast<const char*>(&eight), 4),
         ERROR_SUCCESS, true},
        {"new value", k, "new", REG_SZ, std::string("x\0", 2), ERROR_SUCCESS, true},
        {"same value, no right to set", readOnly, "text", REG_SZ, std::string("abc\0", 4), ERROR_ACCESS_DENIED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t done = counts.done();
        const long long version = DataVersion(db);
        EXPECT_EQ(RegSetValueEx(c.key, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.data.data()),
                                static_cast<DWORD>(c.data.size())),
                  c.result);
        // The result is also left as the last error, on success too.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.result));
        // Two independent witnesses: the registry's own counter, and the version that SQLite shows
        // to a second connection.
        EXPECT_EQ(counts.done() != done, c.writes);
        EXPECT_EQ(DataVersion(db) != version, c.writes);
    }
    EXPECT_EQ(GetString(k, nullptr, "text"), "abc");
    BYTE got[8];
    DWORD type = 0, size = sizeof got;
    ASSERT_EQ(RegQueryValueEx(k, "n", nullptr, &type, got, &size), ERROR_SUCCESS);
    // Left by the row that kept the bytes and changed the type, which shows that the type alone is
    // reason enough to write.
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), size), std::string(reinterpret_cast<const char*>(&eight), 4));

    // A key deleted meanwhile: the write fails as before.
    HKEY gone = Create(HKEY_CURRENT_USER, "Software\\U\\Gone");
    SetDword(gone, "n", 1);
    ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Software\\U\\Gone"), ERROR_SUCCESS);
    const DWORD one = 1;
    // Writes the 1 that the value already had: the deleted key must be noticed before the write is
    // passed over as unchanged.
    EXPECT_EQ(RegSetValueEx(gone, "n", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_KEY_DELETED);
    RegCloseKey(gone);

    // Another process changed the value while a write is marked under way:
    // the tree is not known to be current, and the same write as before the
    // change writes.
    counts.counts[0].fetch_add(1);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE vals SET data = ? WHERE folded = 'text'", -1, &st, nullptr), SQLITE_OK);
    // Four bytes, so the zero after xyz is stored too.
    sqlite3_bind_blob(st, 1, "xyz", 4, SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    // The tree in memory still says "abc". Were it trusted, this write would be skipped and "xyz"
    // would stay in the file, which the last line of the test would then read.
    SetString(k, "text", "abc");
    counts.counts[0].fetch_sub(1);
    sqlite3_close(db);
    RegCloseKey(readOnly);
    RegCloseKey(k);
    LeaveStore();
    EXPECT_EQ(GetString(HKEY_CURRENT_USER, "Software\\U", "text"), "abc");
}

// The stores opened ahead on a thread of their own answer the calls as plain
// opens do: the same trees, and the same status and report at each hive's
// first call after it (a damaged store set aside, a store that cannot be
// opened at all, no store).
TEST(Registry, OpenAheadAnswersAsThePlainOpen) {
    sorvik::test::TempHome home;
    HKEY k = Create(HKEY_CURRENT_USER, "Software\\Velmora\\Ahead");
    SetString(k, "text", "abc");
    SetDword(k, "n", 7);
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Velmora\\Ahead\\Sub"));
    RegCloseKey(k);
    LeaveStore();
    const fs::path folder = home.path() / "registry";
    std::string good;
    ASSERT_TRUE(win32::ReadWholeFile((folder / "HKCU.db").string(), good));
    std::string damaged = good;
    for (size_t i = 0; i < 16; ++i)
        damaged[i] = 'x';
    // Folder puts a directory where the store file belongs, so that it cannot be opened; None
    // leaves the place empty.
    enum Kind { Good, Damaged, Folder, None };
    const struct Case {
        const char* what;
        Kind machine, user;  // the stores of HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER
    } cases[] = {
        {"good", Good, Good},
        {"user's damaged", Good, Damaged},
        {"machine's damaged", Damaged, Good},
        {"a folder in the user's place", None, Folder},
        {"a folder in the machine's place", Folder, None},
    };
    // A known report to start from: a store that cannot be opened, in a home
    // of its own.
    const fs::path other = home.path() / "other";
    fs::create_directories(other / "registry" / "HKCU.db");
    // The last report outlives a change of home, so each run first brings it to the same state.
    // Both hives are asked, which also makes the registry leave the case's own stores before they
    // are removed.
    auto startFromKnownReport = [&] {
        ::setenv("SORVIK_HOME", other.c_str(), 1);
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_REGISTRY_IO_FAILED);
        EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
        ::setenv("SORVIK_HOME", home.str().c_str(), 1);
    };
    // The same bytes, taken from the user's store, serve for either hive. None falls through and
    // creates nothing.
    auto place = [&](const char* name, Kind kind) {
        if (kind == Good || kind == Damaged)
            std::ofstream(folder / name, std::ios::binary) << (kind == Good ? good : damaged);
        if (kind == Folder)
            fs::create_directories(folder / name);
    };
    // What the calls answer, in the home made afresh for the case.
    auto answers = [&](const Case& c, bool ahead) {
        // Has to come before the folder is removed, while the registry may still have its files
        // open.
        startFromKnownReport();
        fs::remove_all(folder);
        fs::create_directories(folder);
        place("HKLM.db", c.machine);
        place("HKCU.db", c.user);
        std::string out;
        std::string last = win32::RegistryStoreProblem();
        if (ahead) {
            // Joined at once, so the opening is finished before the first call and the outcome
            // does not depend on timing.
            std::thread(win32::OpenRegistryAhead).join();
            EXPECT_EQ(win32::RegistryStoreProblem(), last) << "reported ahead of the call";
        }
        // The first round meets the damage and its report; the second shows what the hives answer
        // afterwards.
        for (int call = 0; call < 2; ++call) {
            for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
                HKEY key = nullptr;
                const LSTATUS r = RegOpenKeyEx(root, "Software", 0, KEY_READ, &key);
                out += "call " + std::to_string(r) + "\n";
                std::string problem = win32::RegistryStoreProblem();
                // A report is noted only when it changes, which ties it to the call that brought
                // it out.
                if (problem != last) {
                    last = problem;
                    // The name a damaged store is kept under tells the time.
                    const size_t at = problem.find(".bad-");
                    // Cuts from ".bad-" up to the next semicolon, or to the end if there is none;
                    // otherwise the two runs would differ by the time in the name.
                    if (at != std::string::npos)
                        problem.erase(at, problem.find(';', at) - at);
                    out += "problem " + problem + "\n";
                }
                if (r == ERROR_SUCCESS) {
                    out += Dump(key);
                    RegCloseKey(key);
                }
            }
        }
        // Releases the files, so that the next run can clear the folder.
        LeaveStore();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string plain = answers(c, false);
        EXPECT_EQ(answers(c, true), plain);
        // Two equal but empty answers would also pass the comparison, so the plain run must show
        // the stored text, or a problem where a store is not good.
        if (c.user == Good) {
            EXPECT_NE(plain.find("|text|1|abc"), std::string::npos) << plain;
        }
        if (c.machine != Good || c.user != Good) {
            EXPECT_NE(plain.find("problem"), std::string::npos) << plain;
        }
    }
}
