// Loading Qt Print Support's module on first use.
//
// The module is looked for at one place only, relative to the running
// program (never through the current folder or the library search path). A
// missing or broken module is logged once; the calls that need it then fail
// as they do for a printer the system does not have.
#include "print/print_support.h"

#include "win32/module.h"

#include <cstdio>
#include <mutex>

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

std::string PrintSupportPath() { return win32::ProgramModulePath(print_support::kModuleFile); }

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
        if (auto entry = reinterpret_cast<print_support::EntryPoint>(
                win32::OpenModuleEntry(path, print_support::kEntryPoint, &s.why))) {
            s.module = entry(print_support::kInterfaceVersion);
            if (!s.module)
                s.why = path + ": the module is of another version";
        }
        if (!s.module)
            std::fprintf(stderr, "Printing: Qt Print Support could not be loaded: %s\n", s.why.c_str());
    }
    if (why)
        *why = s.why;
    return s.module;
}

} // namespace win32::print::detail
