// Modules loaded by name over dlopen.
#include "win32/module.h"
#include "win32/files.h"
#include "win32/winerror.h"

#include "util.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <dlfcn.h>

namespace fs = std::filesystem;

namespace {

struct Module {
    std::string path;       // "" for a built-in module
    std::string builtin;    // lower-case name of a built-in module
    void* handle = nullptr;
    int refs = 0;
};

struct Table {
    std::mutex mu;
    std::vector<std::unique_ptr<Module>> modules;   // kept while loaded
    std::map<std::string, std::map<std::string, FARPROC>> builtins;   // module -> name -> fn
};

Table& T() {
    static Table* t = new Table;
    return *t;
}

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = win32::util::FoldAscii(c);
    return r;
}

// "KERNEL32.DLL" -> "kernel32"
std::string BaseName(std::string_view name) {
    std::string n = Lower(name);
    size_t slash = n.find_last_of("/\\");
    if (slash != std::string::npos)
        n = n.substr(slash + 1);
    if (n.size() > 4 && n.ends_with(".dll"))
        n.resize(n.size() - 4);
    return n;
}

// The file in `folder` named `want` without regard to case; "" when none.
std::string FindNoCase(const std::string& folder, const std::string& want) {
    std::error_code ec;
    fs::path exact = fs::path(folder) / want;
    if (fs::is_regular_file(exact, ec))
        return exact.string();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (win32::util::EqualNoCase(it->path().filename().string(), want) && it->is_regular_file(ec))
            return it->path().string();
    }
    return {};
}

std::string FindLibrary(std::string_view name) {
    std::string text(name);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    size_t slash = text.find_last_of('/');
    std::vector<std::string> folders;
    std::string file = text;
    if (slash != std::string::npos) {
        folders.push_back(win32::ResolvePath(text.substr(0, slash)));
        file = text.substr(slash + 1);
    } else {
        folders.push_back(win32::ProgramFolder());
        folders.push_back(win32::ProgramFolder() + "/plugins");
    }
    std::string stem = file;
    std::string lower = Lower(file);
    if (lower.ends_with(".dll") || lower.ends_with(".so"))
        stem = file.substr(0, file.rfind('.'));
    if (stem.empty())
        return {};
    for (const std::string& folder : folders) {
        for (const std::string& candidate : {stem + ".so", "lib" + stem + ".so"}) {
            std::string found = FindNoCase(folder, candidate);
            if (!found.empty())
                return found;
        }
    }
    return {};
}

Module* FindLocked(Table& t, HMODULE h) {
    for (auto& m : t.modules)
        if (reinterpret_cast<HMODULE>(m.get()) == h)
            return m.get();
    return nullptr;
}

Module* BuiltinLocked(Table& t, const std::string& base) {
    if (!t.builtins.count(base))
        return nullptr;
    for (auto& m : t.modules)
        if (m->builtin == base)
            return m.get();
    auto m = std::make_unique<Module>();
    m->builtin = base;
    m->refs = 1;   // built-in modules stay
    t.modules.push_back(std::move(m));
    return t.modules.back().get();
}

} // namespace

HMODULE LoadLibraryEx(LPCSTR name, HANDLE, DWORD) { return LoadLibrary(name); }

HMODULE LoadLibrary(LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mu);
    if (Module* b = BuiltinLocked(t, BaseName(name)))
        return reinterpret_cast<HMODULE>(b);
    std::string path = FindLibrary(name);
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::error_code ec;
    std::string canonical = fs::canonical(path, ec).string();
    if (ec)
        canonical = path;
    for (auto& m : t.modules) {
        if (m->path == canonical) {
            ++m->refs;
            return reinterpret_cast<HMODULE>(m.get());
        }
    }
    void* h = ::dlopen(canonical.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "sorvik: LoadLibrary %s: %s\n", name, why ? why : "cannot load");
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    auto m = std::make_unique<Module>();
    m->path = canonical;
    m->handle = h;
    m->refs = 1;
    t.modules.push_back(std::move(m));
    return reinterpret_cast<HMODULE>(t.modules.back().get());
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (!procName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mu);
    Module* m = FindLocked(t, module);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!m->builtin.empty()) {
        auto& names = t.builtins[m->builtin];
        auto it = names.find(procName);
        if (it == names.end()) {
            SetLastError(ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        return it->second;
    }
    ::dlerror();
    void* sym = ::dlsym(m->handle, procName);
    if (!sym) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(sym);
}

BOOL FreeLibrary(HMODULE module) {
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mu);
    Module* m = FindLocked(t, module);
    if (!m)
        return win32::util::Fail(ERROR_INVALID_HANDLE);
    if (!m->builtin.empty())
        return TRUE;
    if (--m->refs > 0)
        return TRUE;
    ::dlclose(m->handle);
    for (auto it = t.modules.begin(); it != t.modules.end(); ++it) {
        if (it->get() == m) {
            t.modules.erase(it);
            break;
        }
    }
    return TRUE;
}

namespace win32 {

void RegisterBuiltinExport(const char* module, const char* name, FARPROC fn) {
    if (!module || !name)
        return;
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mu);
    t.builtins[BaseName(module)][name] = fn;
}

std::string LoadedModulePath(HMODULE module) {
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mu);
    Module* m = FindLocked(t, module);
    return m ? m->path : std::string();
}

HMODULE FindLoadedModule(LPCSTR name) {
    if (!name)
        return nullptr;
    Table& t = T();
    std::lock_guard<std::mutex> lock(t.mu);
    std::string base = BaseName(name);
    if (Module* b = BuiltinLocked(t, base))
        return reinterpret_cast<HMODULE>(b);
    for (auto& m : t.modules) {
        if (m->path.empty())
            continue;
        std::string file = Lower(fs::path(m->path).stem().string());
        if (file == base || file == "lib" + base)
            return reinterpret_cast<HMODULE>(m.get());
    }
    return nullptr;
}

} // namespace win32

std::string win32::ProgramModulePath(const char* file) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return std::string();
    return (exe.parent_path() / ".." / "lib" / file).lexically_normal().string();
}

void* win32::OpenModuleEntry(const std::string& path, const char* entry, std::string* why) {
    void* lib = path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* err = path.empty() ? nullptr : ::dlerror();
        if (why)
            *why = err ? err : "the program's own path is not known";
        return nullptr;
    }
    void* fn = ::dlsym(lib, entry);
    if (!fn && why) {
        const char* err = ::dlerror();
        *why = path + ": " + (err ? err : "no entry point");
    }
    return fn;
}
