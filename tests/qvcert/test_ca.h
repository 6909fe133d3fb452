/*
 * Makes throwaway certificates in memory for tests. The constructor generates the authority's key
 * and self-signs its certificate; Issue then generates a customer key and signs the customer's
 * certificate with the authority's key, so what one object issues verifies against that object's
 * Pem() and not against another's. Both go through Fill for the common fields, then add
 * constraints and key usage, and sign last. GnuTLS failures surface as exceptions through Check.
 */
#pragma once
// A certificate authority made by the test itself with GnuTLS: a CA
// certificate and customer certificates it issues, each with its own fresh
// key (ECDSA P-256). Nothing of it is kept in the source tree.
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <ctime>
#include <stdexcept>
#include <string>

namespace testca {

// GnuTLS reports errors as negative numbers, so zero and positive results pass. `what` names the
// failed step at the head of the exception text.
inline void Check(int rc, const char* what) {
    if (rc < 0)
        throw std::runtime_error(std::string(what) + ": " + gnutls_strerror(rc));
}

struct Issued {
    std::string certPem;
    std::string keyPem;     // plain PKCS#8, or enciphered when made with a password
};

class TestCA {
public:
    explicit TestCA(const char* name = "Sorvik Test CA") {
        Check(gnutls_x509_privkey_init(&key_), "key");
        Check(gnutls_x509_privkey_generate(key_, GNUTLS_PK_ECDSA, GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0),
              "generate");
        Check(gnutls_x509_crt_init(&crt_), "crt");
        std::time_t now = std::time(nullptr);
        // The period starts one day (86400 seconds) back, so the authority is already valid at the
        // moment it is made, and ends 3650 days ahead.
        Fill(crt_, std::string("CN=") + name + ",O=Sorvik Test", 1, now - 86400, now + 3650L * 86400, key_);
        Check(gnutls_x509_crt_set_basic_constraints(crt_, 1, -1), "constraints");
        Check(gnutls_x509_crt_set_key_usage(crt_, GNUTLS_KEY_KEY_CERT_SIGN | GNUTLS_KEY_CRL_SIGN), "usage");
        // Signing comes last because the signature covers the fields set above. The certificate is
        // its own issuer here, which makes it a root.
        Check(gnutls_x509_crt_sign2(crt_, crt_, key_, GNUTLS_DIG_SHA256, 0), "self-sign");
    }
    ~TestCA() {
        gnutls_x509_crt_deinit(crt_);
        gnutls_x509_privkey_deinit(key_);
    }
    // The object owns two raw GnuTLS handles that the destructor frees; a copy would free them a
    // second time.
    TestCA(const TestCA&) = delete;
    TestCA& operator=(const TestCA&) = delete;

    std::string Pem() const { return Export(crt_); }

    // A customer certificate for `cn`, valid from `from` to `to`.
    Issued Issue(const std::string& cn, long serial, std::time_t from, std::time_t to,
                 const char* keyPassword = nullptr) {
        gnutls_x509_privkey_t key;
        Check(gnutls_x509_privkey_init(&key), "key");
        Check(gnutls_x509_privkey_generate(key, GNUTLS_PK_ECDSA, GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0),
              "generate");
        gnutls_x509_crt_t crt;
        Check(gnutls_x509_crt_init(&crt), "crt");
        // The period is taken as given, so a test can ask for an expired or not yet valid
        // certificate.
        Fill(crt, "CN=" + cn + ",O=Sorvik Test Customer", serial, from, to, key);
        Check(gnutls_x509_crt_set_basic_constraints(crt, 0, -1), "constraints");
        Check(gnutls_x509_crt_set_key_usage(crt, GNUTLS_KEY_DIGITAL_SIGNATURE | GNUTLS_KEY_NON_REPUDIATION), "usage");
        Check(gnutls_x509_crt_sign2(crt, crt_, key_, GNUTLS_DIG_SHA256, 0), "sign");
        Issued out;
        out.certPem = Export(crt);
        gnutls_datum_t d{};
        // A null password selects plain PKCS#8, any other pointer AES-256 under PBES2. GnuTLS
        // allocates d.data, so the text is copied out by its length and the buffer given back with
        // gnutls_free.
        Check(gnutls_x509_privkey_export2_pkcs8(key, GNUTLS_X509_FMT_PEM, keyPassword,
                                                keyPassword ? GNUTLS_PKCS_PBES2_AES_256 : GNUTLS_PKCS_PLAIN, &d),
              "export key");
        out.keyPem.assign(reinterpret_cast<char*>(d.data), d.size);
        gnutls_free(d.data);
        gnutls_x509_crt_deinit(crt);
        gnutls_x509_privkey_deinit(key);
        return out;
    }

private:
    static void Fill(gnutls_x509_crt_t crt, const std::string& dn, long serial, std::time_t from, std::time_t to,
                     gnutls_x509_privkey_t key) {
        Check(gnutls_x509_crt_set_version(crt, 3), "version");
        // The low 32 bits of the serial, highest byte first: 258 becomes 00 00 01 02.
        unsigned char s[4] = {static_cast<unsigned char>(serial >> 24), static_cast<unsigned char>(serial >> 16),
                              static_cast<unsigned char>(serial >> 8), static_cast<unsigned char>(serial)};
        Check(gnutls_x509_crt_set_serial(crt, s, sizeof s), "serial");
        Check(gnutls_x509_crt_set_activation_time(crt, from), "from");
        Check(gnutls_x509_crt_set_expiration_time(crt, to), "to");
        const char* err = nullptr;
        Check(gnutls_x509_crt_set_dn(crt, dn.c_str(), &err), "dn");
        Check(gnutls_x509_crt_set_key(crt, key), "set key");
    }
    static std::string Export(gnutls_x509_crt_t crt) {
        gnutls_datum_t d{};
        Check(gnutls_x509_crt_export2(crt, GNUTLS_X509_FMT_PEM, &d), "export");
        std::string s(reinterpret_cast<char*>(d.data), d.size);
        gnutls_free(d.data);
        return s;
    }
    gnutls_x509_privkey_t key_ = nullptr;
    gnutls_x509_crt_t crt_ = nullptr;
};

} // namespace testca
