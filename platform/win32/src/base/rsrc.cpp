// Resources as raw data, found through the loaders of the program and of the
// libraries that carry resources.
#include "win32/rsrc.h"

#include "win32/module.h"
#include "win32/winbase.h"
#include "win32/winerror.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string>

struct HRSRC__ {
    HMODULE module;
    const void* data;
    std::size_t size;
};

namespace {

std::atomic<win32::ResourceDataLoader> g_program{nullptr};
std::mutex g_mu;
std::map<HMODULE, win32::ResourceDataLoader> g_modules;
// Every resource found once keeps one record, so that an HRSRC stays valid.
std::deque<HRSRC__> g_found;
std::map<std::pair<HMODULE, const void*>, HRSRC__*> g_byData;

// A name or type as a key: "#N" texts become numbers; false for a bad "#" text.
bool Key(LPCSTR p, win32::ResourceKey& key) {
    if (IS_INTRESOURCE(p)) {
        key.id = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(p));
        return key.id != 0;
    }
    if (p[0] == '#') {
        char* end = nullptr;
        unsigned long v = std::strtoul(p + 1, &end, 10);
        if (p[1] == '\0' || *end != '\0' || v == 0 || v > 0xFFFF) return false;
        key.id = static_cast<unsigned>(v);
        return true;
    }
    key.name = p;
    return p[0] != '\0';
}

win32::ResourceDataLoader LoaderOf(HMODULE module) {
    {
        std::lock_guard lock(g_mu);
        auto it = g_modules.find(module);
        if (it != g_modules.end()) return it->second;
    }
    // A library loaded by name carries no resources of the program.
    if (module && !win32::LoadedModulePath(module).empty()) return nullptr;
    return g_program.load();
}

} // namespace

namespace win32 {

void SetProgramResourceLoader(ResourceDataLoader loader) { g_program = loader; }

void RegisterModuleResources(HMODULE module, ResourceDataLoader loader) {
    std::lock_guard lock(g_mu);
    if (loader)
        g_modules[module] = loader;
    else
        g_modules.erase(module);
}

} // namespace win32

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    win32::ResourceKey typeKey, nameKey;
    if (!Key(type, typeKey)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    if (!Key(name, nameKey)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    win32::ResourceDataLoader loader = LoaderOf(module);
    const void* data = nullptr;
    std::size_t size = 0;
    bool typeKnown = false;
    if (!loader || !loader(typeKey, nameKey, &data, &size, &typeKnown) || !data) {
        SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard lock(g_mu);
    HRSRC__*& found = g_byData[{module, data}];
    if (!found) found = &g_found.emplace_back(HRSRC__{module, data, size});
    return found;
}

HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD) { return FindResource(module, name, type); }

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<void*>(resource->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    if (!resource) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<DWORD>(resource->size);
}

BOOL FreeResource(HGLOBAL) { return FALSE; }
