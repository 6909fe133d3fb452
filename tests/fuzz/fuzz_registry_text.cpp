// Fuzzes the registry's reader of a text store (HKCU.reg of an earlier
// version, moved into the store on first use): the input is the store's
// records, between the first line and an end line with the right count and
// checksum, so that the fuzzer reaches the record parser. The hive is then
// walked: every key opened, every value enumerated and read by name, the
// counts the key reports checked against what it enumerates.
#include "fuzz_folder.h"
#include "win32/files.h"
#include "win32/registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

void Walk(HKEY key, int depth) {
    DWORD subKeys = 0, values = 0;
    Check(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                          nullptr, nullptr) == ERROR_SUCCESS);
    DWORD seen = 0;
    for (DWORD i = 0;; ++i) {
        char name[1024];
        DWORD nameSize = sizeof name;
        DWORD type = 0;
        std::vector<BYTE> data(1 << 16);
        DWORD dataSize = static_cast<DWORD>(data.size());
        LSTATUS rc = RegEnumValue(key, i, name, &nameSize, nullptr, &type, data.data(), &dataSize);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        ++seen;
        if (rc != ERROR_SUCCESS)
            continue;
        DWORD again = static_cast<DWORD>(data.size());
        DWORD againType = 0;
        Check(RegQueryValueEx(key, name, nullptr, &againType, data.data(), &again) == ERROR_SUCCESS);
    }
    Check(seen == values);
    seen = 0;
    for (DWORD i = 0;; ++i) {
        char name[1024];
        DWORD nameSize = sizeof name;
        LSTATUS rc = RegEnumKeyEx(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        ++seen;
        if (rc != ERROR_SUCCESS || depth >= 8)
            continue;
        HKEY sub = nullptr;
        Check(RegOpenKeyEx(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS);
        Walk(sub, depth + 1);
        RegCloseKey(sub);
    }
    Check(seen == subKeys);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Two homes in turn: the hive's store is opened afresh for every input.
    static std::string homes[2];
    static int turn = 0;
    if (homes[0].empty())
        for (std::string& home : homes)
            home = fuzz::MakeFolder("fuzz_registry");
    turn ^= 1;
    ::setenv("SORVIK_HOME", homes[turn].c_str(), 1);
    const std::string folder = win32::RegistryFolder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);

    std::string body = "SORVIK-REGISTRY 1\n";
    body.append(reinterpret_cast<const char*>(data), size);
    if (body.back() != '\n')
        body += '\n';
    std::size_t records = 0;
    for (char c : body)
        records += c == '\n';
    char end[64];
    std::snprintf(end, sizeof end, "END %zu %016llx\n", records - 1, static_cast<unsigned long long>(Fnv1a(body)));
    Check(win32::AtomicSave(folder + "/HKCU.reg", body + end));

    HKEY root = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "", 0, KEY_READ, &root) != ERROR_SUCCESS)
        return 0;
    Walk(root, 0);
    RegCloseKey(root);
    return 0;
}
