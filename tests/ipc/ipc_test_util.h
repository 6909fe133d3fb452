#pragma once
// Helpers of the IPC tests: a private runtime folder and unique names.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace sorvik::ipctest {

// A fresh runtime folder ($XDG_RUNTIME_DIR) for the sockets of one test, so
// that tests never meet each other's pipes or windows; removed afterwards.
class RuntimeDir {
public:
    RuntimeDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sorvik-rt-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("cannot create a runtime folder");
        path_ = tmpl;
        if (const char* prev = std::getenv("XDG_RUNTIME_DIR")) {
            previous_ = prev;
            hadPrevious_ = true;
        }
        setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~RuntimeDir() {
        if (hadPrevious_)
            setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    RuntimeDir(const RuntimeDir&) = delete;
    RuntimeDir& operator=(const RuntimeDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

inline std::string PipeName(const std::string& base) {
    return "\\\\.\\pipe\\SorvikTest_" + base + "_" + std::to_string(::getpid());
}

} // namespace sorvik::ipctest
