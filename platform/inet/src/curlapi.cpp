#include "curlapi.h"

#include <dlfcn.h>

#include <mutex>

namespace inet::detail {

namespace {

template <class Fn>
bool Resolve(void* lib, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(::dlsym(lib, name));
    return fn != nullptr;
}

bool Load(CurlApi& api) {
    void* lib = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    // The library stays loaded for the life of the process.
    const bool ok = Resolve(lib, "curl_global_init", api.global_init) &&
                    Resolve(lib, "curl_easy_init", api.easy_init) &&
                    Resolve(lib, "curl_easy_cleanup", api.easy_cleanup) &&
                    Resolve(lib, "curl_easy_setopt", api.easy_setopt) &&
                    Resolve(lib, "curl_easy_getinfo", api.easy_getinfo) &&
                    Resolve(lib, "curl_easy_pause", api.easy_pause) &&
                    Resolve(lib, "curl_multi_init", api.multi_init) &&
                    Resolve(lib, "curl_multi_cleanup", api.multi_cleanup) &&
                    Resolve(lib, "curl_multi_add_handle", api.multi_add_handle) &&
                    Resolve(lib, "curl_multi_remove_handle", api.multi_remove_handle) &&
                    Resolve(lib, "curl_multi_perform", api.multi_perform) &&
                    Resolve(lib, "curl_multi_info_read", api.multi_info_read) &&
                    Resolve(lib, "curl_multi_poll", api.multi_poll) &&
                    Resolve(lib, "curl_multi_wakeup", api.multi_wakeup) &&
                    Resolve(lib, "curl_slist_append", api.slist_append) &&
                    Resolve(lib, "curl_slist_free_all", api.slist_free_all);
    return ok && api.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

} // namespace

const CurlApi* LoadCurl() {
    static CurlApi api{};
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = Load(api); });
    return loaded ? &api : nullptr;
}

} // namespace inet::detail
