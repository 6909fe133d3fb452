/*
 * Opens GnuTLS at run time and fills one table of function pointers, which the certificate code
 * calls instead of linking to the library. The first call to LoadGnutls() does the work and later
 * calls reuse its outcome, whether good or bad. The table is handed out only when every entry was
 * found, so callers test one pointer and not each function. A failure is logged once, with the
 * loader's own reason.
 */
#include "gnutlsapi.h"
#include "win32/dlsymbol.h"

#include "qvlog/qvlog.h"

#include <dlfcn.h>

#include <mutex>

namespace qvcert::detail {

namespace {

using win32::ResolveSymbol;

// False at the first thing missing, which leaves the table partly filled; LoadGnutls() keeps such
// a table to itself. The library is not closed on that path either.
bool Load(GnutlsApi& api) {
    // The library initialises itself when it is loaded; it stays loaded for
    // the life of the process.
    void* lib = ::dlopen("libgnutls.so.30", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    // gnutls.h declares gnutls_free as a variable holding the function.
    auto* freeFn = static_cast<gnutls_free_function*>(::dlsym(lib, "gnutls_free"));
    // Two levels to check: the symbol gives the address of the variable, and the variable holds
    // the function. Taking the symbol itself for the function would call into data.
    if (!freeFn || !*freeFn) return false;
    api.free = *freeFn;
    // The && chain stops at the first symbol that is not found, so no later lookup replaces the
    // error text that LoadGnutls() reads. A function added to GnutlsApi needs its line here, or
    // its pointer stays null.
    return ResolveSymbol(lib, "gnutls_x509_crt_init", api.x509_crt_init) &&
           ResolveSymbol(lib, "gnutls_x509_crt_deinit", api.x509_crt_deinit) &&
           ResolveSymbol(lib, "gnutls_x509_crt_import", api.x509_crt_import) &&
           ResolveSymbol(lib, "gnutls_x509_crt_export2", api.x509_crt_export2) &&
           ResolveSymbol(lib, "gnutls_x509_crt_get_dn3", api.x509_crt_get_dn3) &&
           ResolveSymbol(lib, "gnutls_x509_crt_get_issuer_dn3", api.x509_crt_get_issuer_dn3) &&
           ResolveSymbol(lib, "gnutls_x509_crt_get_dn_by_oid", api.x509_crt_get_dn_by_oid) &&
           ResolveSymbol(lib, "gnutls_x509_crt_get_serial", api.x509_crt_get_serial) &&
           ResolveSymbol(lib, "gnutls_x509_crt_get_activation_time", api.x509_crt_get_activation_time) &&
           ResolveSymbol(lib, "gnutls_x509_crt_get_expiration_time", api.x509_crt_get_expiration_time) &&
           ResolveSymbol(lib, "gnutls_x509_crt_get_key_id", api.x509_crt_get_key_id) &&
           ResolveSymbol(lib, "gnutls_x509_crt_verify", api.x509_crt_verify) &&
           ResolveSymbol(lib, "gnutls_x509_privkey_init", api.x509_privkey_init) &&
           ResolveSymbol(lib, "gnutls_x509_privkey_deinit", api.x509_privkey_deinit) &&
           ResolveSymbol(lib, "gnutls_x509_privkey_import2", api.x509_privkey_import2) &&
           ResolveSymbol(lib, "gnutls_x509_privkey_export2_pkcs8", api.x509_privkey_export2_pkcs8) &&
           ResolveSymbol(lib, "gnutls_x509_privkey_get_key_id", api.x509_privkey_get_key_id) &&
           ResolveSymbol(lib, "gnutls_privkey_init", api.privkey_init) &&
           ResolveSymbol(lib, "gnutls_privkey_deinit", api.privkey_deinit) &&
           ResolveSymbol(lib, "gnutls_privkey_import_x509", api.privkey_import_x509) &&
           ResolveSymbol(lib, "gnutls_privkey_sign_data", api.privkey_sign_data) &&
           ResolveSymbol(lib, "gnutls_pubkey_init", api.pubkey_init) &&
           ResolveSymbol(lib, "gnutls_pubkey_deinit", api.pubkey_deinit) &&
           ResolveSymbol(lib, "gnutls_pubkey_import_x509", api.pubkey_import_x509) &&
           ResolveSymbol(lib, "gnutls_pubkey_get_pk_algorithm", api.pubkey_get_pk_algorithm) &&
           ResolveSymbol(lib, "gnutls_pubkey_verify_data2", api.pubkey_verify_data2) &&
           ResolveSymbol(lib, "gnutls_pk_to_sign", api.pk_to_sign) &&
           ResolveSymbol(lib, "gnutls_base64_encode2", api.base64_encode2) &&
           ResolveSymbol(lib, "gnutls_base64_decode2", api.base64_decode2);
}

} // namespace

const GnutlsApi* LoadGnutls() {
    static GnutlsApi api{};
    static bool loaded = false;
    static std::once_flag once;
    // Threads that arrive during the first load wait for it, and then see both the table and the
    // flag complete. A failed load is not tried again while the process runs.
    std::call_once(once, [] {
        loaded = Load(api);
        if (!loaded) {
            // The reason is that of the dlopen or dlsym that failed.
            static CQVLog log("QVCert");
            // Read before anything else uses the loader, since dlerror() reports the latest
            // failure and clears it. It is null when both lookups worked but gnutls_free held no
            // function, hence the fallback text.
            const char* err = ::dlerror();
            log.Write(QVLOG_ERROR, "qvcert::LoadGnutls: GnuTLS could not be loaded, no certificate can be read: %s",
                      err ? err : "gnutls_free is not set");
        }
    });
    return loaded ? &api : nullptr;
}

} // namespace qvcert::detail
