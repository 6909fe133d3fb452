/*
 * Opens libcurl at run time and fills a table of function pointers from it. LoadCurl runs Load
 * once and then hands every caller the same table, or null if any step failed.
 */
#include "curlapi.h"
#include "win32/dlsymbol.h"

#include <dlfcn.h>

#include <mutex>

namespace inet::detail {

namespace {

using win32::ResolveSymbol;

bool Load(CurlApi& api) {
    // RTLD_NOW makes unresolved symbols fail here instead of in the middle of a transfer;
    // RTLD_LOCAL keeps the library's symbols out of later lookups by other modules.
    void* lib = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    // The library stays loaded for the life of the process.
    const bool ok = ResolveSymbol(lib, "curl_global_init", api.global_init) &&
                    ResolveSymbol(lib, "curl_easy_init", api.easy_init) &&
                    ResolveSymbol(lib, "curl_easy_cleanup", api.easy_cleanup) &&
                    ResolveSymbol(lib, "curl_easy_setopt", api.easy_setopt) &&
                    ResolveSymbol(lib, "curl_easy_getinfo", api.easy_getinfo) &&
                    ResolveSymbol(lib, "curl_easy_pause", api.easy_pause) &&
                    ResolveSymbol(lib, "curl_multi_init", api.multi_init) &&
                    ResolveSymbol(lib, "curl_multi_cleanup", api.multi_cleanup) &&
                    ResolveSymbol(lib, "curl_multi_add_handle", api.multi_add_handle) &&
                    ResolveSymbol(lib, "curl_multi_remove_handle", api.multi_remove_handle) &&
                    ResolveSymbol(lib, "curl_multi_perform", api.multi_perform) &&
                    ResolveSymbol(lib, "curl_multi_info_read", api.multi_info_read) &&
                    ResolveSymbol(lib, "curl_multi_poll", api.multi_poll) &&
                    ResolveSymbol(lib, "curl_multi_wakeup", api.multi_wakeup) &&
                    ResolveSymbol(lib, "curl_slist_append", api.slist_append) &&
                    ResolveSymbol(lib, "curl_slist_free_all", api.slist_free_all);
    // global_init is called only when every lookup succeeded, as its pointer may be unset
    // otherwise.
    return ok && api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

} // namespace

const CurlApi* LoadCurl() {
    static CurlApi api{};
    static bool loaded = false;
    static std::once_flag once;
    // Concurrent first callers wait here until the one load has finished. A failure is remembered
    // too: later calls return null without trying again, and a partly filled table is never handed
    // out.
    std::call_once(once, [] { loaded = Load(api); });
    return loaded ? &api : nullptr;
}

} // namespace inet::detail
