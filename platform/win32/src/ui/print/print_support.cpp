// Loading Qt Print Support's module on first use.
//
// The module is looked for at one place only, relative to the running
// program (never through the current folder or the library search path). A
// missing or broken module is logged once; the calls that need it then fail
// as they do for a printer the system does not have.
#include "print/print_support.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace win32::print::detail {

namespace {

struct LoadState {
    std::mutex mu;
    bool tried = false;
    print_support::Module* module = nullptr;
    std::string why;
    std::string path;  // set by tests; empty: PrintSupportPath()
};

LoadState& State() {
    static auto* state = new LoadState;
    return *state;
}

} // namespace

std::string PrintSupportPath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return std::string();
    return (exe.parent_path() / ".." / "lib" / print_support::kModuleFile).lexically_normal().string();
}

bool UsePrintSupport(const std::string& path) {
    LoadState& s = State();
    std::lock_guard<std::mutex> lk(s.mu);
    if (s.module)
        return false;
    s.tried = false;
    s.why.clear();
    s.path = path;
    return true;
}

print_support::Module* PrintSupport(std::string* why) {
    LoadState& s = State();
    std::lock_guard<std::mutex> lk(s.mu);
    if (!s.tried) {
        s.tried = true;
        const std::string path = s.path.empty() ? PrintSupportPath() : s.path;
        void* lib = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* err = path.empty() ? nullptr : ::dlerror();
            s.why = err ? err : "the program's own path is not known";
        } else if (auto entry = reinterpret_cast<print_support::EntryPoint>(::dlsym(lib, print_support::kEntryPoint));
                   !entry) {
            const char* err = ::dlerror();
            s.why = path + ": " + (err ? err : "no entry point");
        } else {
            s.module = entry(print_support::kInterfaceVersion);
            if (!s.module)
                s.why = path + ": the module is of another version";
        }
        // A module that was opened is never closed, used or not: the Qt
        // library it pulled in has run its start-up code.
        if (!s.module)
            std::fprintf(stderr, "Printing: Qt Print Support could not be loaded: %s\n", s.why.c_str());
    }
    if (why)
        *why = s.why;
    return s.module;
}

} // namespace win32::print::detail
