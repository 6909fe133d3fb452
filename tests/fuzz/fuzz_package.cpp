// Fuzzes the component package reader. The input is a package as delivered
// (it starts as gzip data does) or the archive inside one, compressed first,
// so that the reader meets headers, names, sizes and kinds of every sort
// rather than broken compression. A package read whole holds only safe names,
// given once, packs again into the same entries, and unpacks only under its
// folder; the files written are removed again to the last one.
#include "fuzz_folder.h"
#include "gzip/gzip.h"
#include "package/package.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

bool Same(const std::vector<package::Entry>& a, const std::vector<package::Entry>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].data != b[i].data || a[i].folder != b[i].folder ||
            a[i].executable != b[i].executable)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string packed =
        input.size() >= 2 && input[0] == '\x1f' && input[1] == '\x8b' ? std::string(input) : gzip::Compress(input, 1);
    std::vector<package::Entry> entries;
    std::string error;
    if (!package::Read(packed, entries, &error)) {
        Check(!error.empty());
        return 0;
    }
    Check(entries.size() <= package::kMaxEntries);
    std::set<std::string> names;
    for (const auto& e : entries) {
        Check(package::IsSafeName(e.name));
        Check(names.insert(e.name).second);
        Check(!e.folder || e.data.empty());
    }
    std::vector<package::Entry> again;
    Check(package::Read(package::Pack(entries), again) && Same(entries, again));

    namespace fs = std::filesystem;
    static const std::string root = fuzz::MakeFolder("fuzz_package");
    std::error_code ec;
    fs::remove_all(root, ec);
    std::vector<std::string> written;
    if (package::Unpack(packed, root, &written)) {
        std::size_t files = 0;
        for (const auto& e : entries)
            files += e.folder ? 0 : 1;
        Check(written.size() == files);
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
            Check(!it->is_symlink());
        Check(package::RemoveFiles(root, written) == static_cast<int>(files));
        for (const auto& name : written)
            Check(!fs::exists(fs::path(root) / name));
    } else {
        Check(written.empty());
    }
    fs::remove_all(root, ec);
    return 0;
}
