#pragma once
// Whether a library is loaded in the test's own process.
#include <fstream>
#include <string>

namespace sorvik_test {

// True when a mapping of the process is of a file whose name holds `name`.
inline bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

} // namespace sorvik_test
