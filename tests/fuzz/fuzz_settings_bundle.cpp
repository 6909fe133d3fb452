// Fuzzes the settings bundle reader (the import's ".qsf"). The input is
// either a whole bundle file (it starts as SQLite files do) or the streams of
// a bundle, each "name\0bytes" and ended by "\0\1\0", written into a bundle
// first, so that the reader meets file counts, names and texts of every kind.
// A bundle read whole has as many files as its count says.
#include "dizi/settingsfiles.h"
#include "fuzz_folder.h"
#include "qvrcfile/qvssfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

const std::string& BundlePath() {
    static const std::string path = fuzz::MakeFolder("fuzz_bundle") + "/fuzz.qsf";
    return path;
}

bool WriteStreams(const std::string& path, std::string_view input) {
    ISSStorage* bundle = nullptr;
    if (!ssFileOpen(path.c_str(), "Settings", 0, SS_MODE_WRITE, &bundle) || !bundle)
        return false;
    constexpr std::string_view kEnd("\0\1\0", 3);
    bool ok = true;
    while (ok && !input.empty()) {
        std::size_t end = input.find(kEnd);
        std::string_view record = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + kEnd.size());
        std::size_t zero = record.find('\0');
        if (zero == std::string_view::npos || zero == 0)
            continue;
        const std::string name(record.substr(0, zero));
        const std::string_view bytes = record.substr(zero + 1);
        ok = bundle->WriteStream(name.c_str(), bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    return bundle->Release() && ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string& path = BundlePath();
    ::unlink(path.c_str());
    constexpr std::string_view kSqlite("SQLite format 3\0", 16);
    if (input.substr(0, kSqlite.size()) == kSqlite) {
        std::ofstream out(path, std::ios::binary);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    } else if (!WriteStreams(path, input)) {
        return 0;
    }
    std::vector<dizi::SettingsFile> files;
    std::string error;
    if (!dizi::ReadSettingsBundle(path, files, &error)) {
        Check(files.empty() && !error.empty());
        return 0;
    }
    ISSStorage* bundle = nullptr;
    Check(ssFileOpen(path.c_str(), "Settings", 0, SS_MODE_READ, &bundle) && bundle);
    std::uint32_t count = 0;
    DWORD got = 0;
    Check(bundle->ReadStream("FileHeadFileCount", &count, sizeof count, &got) && got == sizeof count);
    bundle->Release();
    Check(files.size() == count);
    for (const auto& [name, bytes] : files)
        dizi::IsSafeRelativeName(name);
    return 0;
}
