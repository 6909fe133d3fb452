#include "test_home.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace sorvik::test {

TempHome::TempHome() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sorvik-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create a temporary home folder");
    path_ = tmpl;
    if (const char* prev = std::getenv("SORVIK_HOME")) {
        previous_ = prev;
        hadPrevious_ = true;
    }
    setenv("SORVIK_HOME", path_.c_str(), 1);
}

TempHome::~TempHome() {
    if (hadPrevious_)
        setenv("SORVIK_HOME", previous_.c_str(), 1);
    else
        unsetenv("SORVIK_HOME");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceRoot() { return SORVIK_SOURCE_ROOT; }

} // namespace sorvik::test
