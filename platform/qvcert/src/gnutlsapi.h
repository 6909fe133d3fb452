#pragma once
// GnuTLS, loaded when the first certificate is read rather than when the
// program starts: the library and the ones it brings (p11-kit, libtasn1,
// GMP, IDN) would otherwise be mapped, relocated and initialised before the
// first window shows, by a program that may never touch a certificate.
#include <gnutls/abstract.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

namespace qvcert::detail {

struct GnutlsApi {
    decltype(&::gnutls_x509_crt_init) x509_crt_init;
    decltype(&::gnutls_x509_crt_deinit) x509_crt_deinit;
    decltype(&::gnutls_x509_crt_import) x509_crt_import;
    decltype(&::gnutls_x509_crt_export2) x509_crt_export2;
    decltype(&::gnutls_x509_crt_get_dn3) x509_crt_get_dn3;
    decltype(&::gnutls_x509_crt_get_issuer_dn3) x509_crt_get_issuer_dn3;
    decltype(&::gnutls_x509_crt_get_dn_by_oid) x509_crt_get_dn_by_oid;
    decltype(&::gnutls_x509_crt_get_serial) x509_crt_get_serial;
    decltype(&::gnutls_x509_crt_get_activation_time) x509_crt_get_activation_time;
    decltype(&::gnutls_x509_crt_get_expiration_time) x509_crt_get_expiration_time;
    decltype(&::gnutls_x509_crt_get_key_id) x509_crt_get_key_id;
    decltype(&::gnutls_x509_crt_verify) x509_crt_verify;
    decltype(&::gnutls_x509_privkey_init) x509_privkey_init;
    decltype(&::gnutls_x509_privkey_deinit) x509_privkey_deinit;
    decltype(&::gnutls_x509_privkey_import2) x509_privkey_import2;
    decltype(&::gnutls_x509_privkey_export2_pkcs8) x509_privkey_export2_pkcs8;
    decltype(&::gnutls_x509_privkey_get_key_id) x509_privkey_get_key_id;
    decltype(&::gnutls_privkey_init) privkey_init;
    decltype(&::gnutls_privkey_deinit) privkey_deinit;
    decltype(&::gnutls_privkey_import_x509) privkey_import_x509;
    decltype(&::gnutls_privkey_sign_data) privkey_sign_data;
    decltype(&::gnutls_pubkey_init) pubkey_init;
    decltype(&::gnutls_pubkey_deinit) pubkey_deinit;
    decltype(&::gnutls_pubkey_import_x509) pubkey_import_x509;
    decltype(&::gnutls_pubkey_get_pk_algorithm) pubkey_get_pk_algorithm;
    decltype(&::gnutls_pubkey_verify_data2) pubkey_verify_data2;
    decltype(&::gnutls_pk_to_sign) pk_to_sign;
    decltype(&::gnutls_base64_encode2) base64_encode2;
    decltype(&::gnutls_base64_decode2) base64_decode2;
    // The library's own free function (a variable of the library: memory it
    // hands out is given back through it).
    gnutls_free_function free;
};

// The library's functions, loaded on the first call; null when the library
// or one of them cannot be loaded.
const GnutlsApi* LoadGnutls();

} // namespace qvcert::detail
