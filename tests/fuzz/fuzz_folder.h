#pragma once
// A folder of its own for a fuzz target's files, in memory (/dev/shm) where
// there is one, since the readers' safe saves flush every file they write;
// removed when the target ends.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace fuzz {

inline std::string MakeFolder(const std::string& name) {
    static std::vector<std::string> made;
    std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/" + name + "_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    if (made.empty())
        std::atexit([] {
            std::error_code ec;
            for (const std::string& folder : made)
                std::filesystem::remove_all(folder, ec);
        });
    made.push_back(pattern);
    return pattern;
}

} // namespace fuzz
