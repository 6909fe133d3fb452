#pragma once
#include <filesystem>
#include <string>

namespace sorvik::test {

// A fresh, empty folder, removed when the object goes: under
// $SORVIK_TEST_HOME_ROOT when that is a writable folder with a gigabyte free
// (ctest names the memory-backed /dev/shm), else under the system's temporary
// folder. While it lives, $SORVIK_HOME points at it so that every file the
// code under test writes lands there.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
private:
    std::filesystem::path path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// The folder of this test's fixture files: tests/<module>/fixtures in the source tree.
std::filesystem::path SourceRoot();

} // namespace sorvik::test
