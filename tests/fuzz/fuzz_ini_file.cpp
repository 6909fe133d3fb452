// Fuzzes the profile (".ini") file reader: the input is the file. The
// sections and keys it lists are read back by name (texts and numbers), and a
// key written into the file leaves every value read before as it was.
#include "fuzz_folder.h"
#include "win32/files.h"
#include "win32/profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <strings.h>
#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

const std::string& FilePath() {
    static const std::string path = fuzz::MakeFolder("fuzz_ini") + "/fuzz.ini";
    return path;
}

std::vector<std::string> List(const char* buffer, DWORD length) {
    std::vector<std::string> items;
    for (DWORD at = 0; at < length;) {
        std::string item(buffer + at);
        at += static_cast<DWORD>(item.size()) + 1;
        items.push_back(std::move(item));
    }
    return items;
}

// Every (section, key) the file lists, with the value read by name (the
// first ones: a file read within moments of its writing is parsed afresh for
// every value, which would make long inputs slow to run).
std::map<std::pair<std::string, std::string>, std::string> ReadAll(const char* file) {
    std::size_t reads = 0;
    constexpr std::size_t kMaxReads = 64;
    static std::vector<char> buffer(1 << 16);
    static std::vector<char> value(1 << 14);
    std::map<std::pair<std::string, std::string>, std::string> all;
    const DWORD n = GetPrivateProfileSectionNames(buffer.data(), static_cast<DWORD>(buffer.size()), file);
    Check(n < buffer.size());
    for (const std::string& section : List(buffer.data(), n)) {
        if ((reads += 2) > kMaxReads)
            return all;
        std::vector<char> keys(1 << 16);
        const DWORD k = GetPrivateProfileString(section.c_str(), nullptr, "", keys.data(),
                                                static_cast<DWORD>(keys.size()), file);
        Check(k < keys.size());
        for (const std::string& key : List(keys.data(), k)) {
            if (key.empty() || all.count({section, key}))
                continue;
            if (++reads > kMaxReads)
                return all;
            const DWORD v = GetPrivateProfileString(section.c_str(), key.c_str(), "\x01", value.data(),
                                                    static_cast<DWORD>(value.size()), file);
            Check(v < value.size() && value[v] == '\0');
            GetPrivateProfileInt(section.c_str(), key.c_str(), -1, file);
            all[{section, key}] = std::string(value.data(), v);
        }
        GetPrivateProfileSection(section.c_str(), buffer.data(), 64, file);
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = FilePath();
    // A new file for every input (written without the safe save's flushes,
    // which only slow the run).
    ::unlink(path.c_str());
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            return 0;
    }
    const auto before = ReadAll(path.c_str());
    if (!WritePrivateProfileString("FuzzSection", "FuzzKey", "written", path.c_str()))
        return 0;
    char value[64];
    GetPrivateProfileString("FuzzSection", "FuzzKey", "", value, sizeof value, path.c_str());
    Check(std::string(value) == "written");
    for (const auto& [where, text] : before) {
        if (::strcasecmp(where.first.c_str(), "FuzzSection") == 0 && ::strcasecmp(where.second.c_str(), "FuzzKey") == 0)
            continue;
        static std::vector<char> again(1 << 14);
        const DWORD v = GetPrivateProfileString(where.first.c_str(), where.second.c_str(), "\x01", again.data(),
                                                static_cast<DWORD>(again.size()), path.c_str());
        Check(std::string(again.data(), v) == text);
    }
    return 0;
}
