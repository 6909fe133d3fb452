// The certificate store and signing on GnuTLS. Keys are read into memory
// only for the call that needs them and are enciphered again before they
// touch a file. GnuTLS is loaded by the first call that reads a certificate
// or a key (gnutlsapi.h); when it cannot be loaded, that call fails.
#include "qvcert/certstore.h"

#include "gnutlsapi.h"

#include "win32/cstring.h"
#include "win32/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace qvcert {

namespace {

// Whether GnuTLS is at hand; every path that reaches T() has asked first.
bool HaveTls() { return detail::LoadGnutls() != nullptr; }
// Dereferences without a test, so a Crt, Key or other user of T() may be made only after HaveTls()
// was true. Later calls are cheap: LoadGnutls() hands back the same table each time.
const detail::GnutlsApi& T() { return *detail::LoadGnutls(); }

// Owners of GnuTLS objects.
struct Crt {
    // The handle belongs to this object alone and is released in the destructor. Copying is
    // deleted because two owners would release the same handle twice.
    gnutls_x509_crt_t h = nullptr;
    Crt() { T().x509_crt_init(&h); }
    ~Crt() { T().x509_crt_deinit(h); }
    Crt(const Crt&) = delete;
    Crt& operator=(const Crt&) = delete;
};
struct Key {
    gnutls_x509_privkey_t h = nullptr;
    Key() { T().x509_privkey_init(&h); }
    ~Key() { T().x509_privkey_deinit(h); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
};
// Holds memory that GnuTLS allocated for a result. Pass &d to a call that fills it; use View() for
// input, since memory of a std::string must not reach this destructor.
struct Datum {
    gnutls_datum_t d{nullptr, 0};
    ~Datum() {
        if (d.data) {
            // The bytes are wiped before release because they can be key material. They go back
            // through the library's own free function, which matches its allocator.
            std::memset(d.data, 0, d.size);
            T().free(d.data);
        }
    }
    std::string Str() const { return std::string(reinterpret_cast<const char*>(d.data), d.size); }
};

// Lends the string's bytes without copying, so the string must outlive the datum and stay
// unchanged meanwhile. The const is cast away only because the GnuTLS struct has no const form;
// the calls here use such a datum as input.
gnutls_datum_t View(const std::string& s) {
    return gnutls_datum_t{reinterpret_cast<unsigned char*>(const_cast<char*>(s.data())),
                          static_cast<unsigned>(s.size())};
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsPem(const std::string& s) { return s.find("-----BEGIN") != std::string::npos; }

// A certificate from PEM or Base64 of DER.
bool ImportCrt(Crt& crt, const std::string& text) {
    if (IsPem(text)) {
        gnutls_datum_t d = View(text);
        return T().x509_crt_import(crt.h, &d, GNUTLS_X509_FMT_PEM) == 0;
    }
    // Without a PEM header the text is taken as the bare Base64 that Sign() puts into
    // SignedText::certificate, which is how VerifySigned() can pass that field straight in.
    gnutls_datum_t in = View(text);
    Datum der;
    if (T().base64_decode2(&in, &der.d) != 0)
        return false;
    return T().x509_crt_import(crt.h, &der.d, GNUTLS_X509_FMT_DER) == 0;
}

// One helper for both names: the issuer's when the flag is set, otherwise the subject's. A name
// that cannot be read gives an empty string, not an error.
std::string Dn(gnutls_x509_crt_t crt, bool issuer) {
    Datum d;
    int rc = issuer ? T().x509_crt_get_issuer_dn3(crt, &d.d, 0) : T().x509_crt_get_dn3(crt, &d.d, 0);
    return rc == 0 ? d.Str() : std::string();
}

// Fills every field it can and reports no failure: a serial or name that cannot be read is left
// empty, so a caller that depends on one must test it, as Import() does with the serial.
void Describe(gnutls_x509_crt_t crt, CertInfo* info) {
    unsigned char serial[64];
    // Goes in as the room in the buffer and comes back as the length used. 64 bytes give at most
    // 128 hex digits, the limit SerialIsPlain() accepts.
    size_t n = sizeof serial;
    info->serial.clear();
    if (T().x509_crt_get_serial(crt, serial, &n) == 0) {
        static const char hex[] = "0123456789abcdef";
        for (size_t i = 0; i < n; ++i) {
            // Two lowercase digits per byte, high half first: bytes 0x0A 0xFF become "0aff".
            // Find() and the file names rely on this lowercase form.
            info->serial += hex[serial[i] >> 4];
            info->serial += hex[serial[i] & 15];
        }
    }
    info->subject = Dn(crt, false);
    info->issuer = Dn(crt, true);
    // A common name that does not fit here leaves the field empty, and Find() can then reach the
    // certificate only by its serial.
    char cn[256] = {};
    size_t cnSize = sizeof cn;
    info->commonName.clear();
    if (T().x509_crt_get_dn_by_oid(crt, GNUTLS_OID_X520_COMMON_NAME, 0, 0, cn, &cnSize) == 0)
        info->commonName.assign(cn, cnSize);
    info->notBefore = T().x509_crt_get_activation_time(crt);
    info->notAfter = T().x509_crt_get_expiration_time(crt);
}

// The private key from PEM; a key that is enciphered needs its password.
int ImportKey(Key& key, const std::string& pem, const char* password) {
    gnutls_datum_t d = View(pem);
    // An empty password counts as none. In that case the plain flag says that the key is expected
    // to be unenciphered, so an enciphered one fails here and is sorted out below.
    int rc = T().x509_privkey_import2(key.h, &d, GNUTLS_X509_FMT_PEM, password && *password ? password : nullptr,
                                         password && *password ? 0 : GNUTLS_PKCS_PLAIN);
    if (rc == 0)
        return CERT_OK;
    if (rc == GNUTLS_E_DECRYPTION_FAILED)
        return CERT_BAD_PASSWORD;
    // An enciphered key opened without a password or a wrong one that
    // made no sense as a key.
    if (pem.find("ENCRYPTED") != std::string::npos)
        return CERT_BAD_PASSWORD;
    // Reached when the text has no mark of encipherment, so another password could not help and
    // the text itself is at fault.
    return CERT_BAD_FORMAT;
}

// Compares SHA-256 identifiers of the public key, which both the certificate and the private key
// can supply. A digest takes 32 of the 64 bytes; if either identifier cannot be had, the answer is
// no match.
bool SameKey(gnutls_x509_crt_t crt, gnutls_x509_privkey_t key) {
    unsigned char a[64], b[64];
    size_t an = sizeof a, bn = sizeof b;
    if (T().x509_crt_get_key_id(crt, GNUTLS_KEYID_USE_SHA256, a, &an) != 0)
        return false;
    if (T().x509_privkey_get_key_id(key, GNUTLS_KEYID_USE_SHA256, b, &bn) != 0)
        return false;
    return an == bn && std::memcmp(a, b, an) == 0;
}

// Both ends of the validity are inclusive. With notBefore 1000 and notAfter 2000, 999 is not yet
// valid, 1000 and 2000 pass, and 2001 is expired. A date of -1 is GnuTLS's sign that it could not
// be read, and that end is then not checked.
int CheckTime(const CertInfo& info, std::time_t now) {
    if (info.notBefore != static_cast<std::time_t>(-1) && now < info.notBefore)
        return CERT_NOT_YET_VALID;
    if (info.notAfter != static_cast<std::time_t>(-1) && now > info.notAfter)
        return CERT_EXPIRED;
    return CERT_OK;
}

// The serial becomes a file name in the store. An empty one would give just ".key" and ".crt"; hex
// digits alone also rule out slashes and dots.
bool SerialIsPlain(const std::string& s) {
    return !s.empty() && s.size() <= 128 &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Writes a file whole with mode 0600.
bool SavePrivate(const std::string& path, const std::string& data) {
    if (!win32::AtomicSave(path, data))
        return false;
    // A failed chmod counts as a failed save although the data is already written by then.
    return ::chmod(path.c_str(), 0600) == 0;
}

std::string Base64(const gnutls_datum_t& raw) {
    Datum out;
    if (T().base64_encode2(&raw, &out.d) != 0)
        return {};
    return out.Str();
}

} // namespace

// The result code is the index into the table of string ids: 1 loads 50500 and 11 loads 50510.
// Zero, negative codes and those from 12 up give an empty string.
std::string CertErrorText(int result, std::time_t notAfter) {
    static const UINT ids[] = {0, 50500, 50501, 50502, 50503, 50504, 50505, 50506, 50507, 50508, 50509, 50510};
    if (result <= 0 || result >= static_cast<int>(sizeof ids / sizeof ids[0]))
        return {};
    CString text;
    text.LoadString(ids[result]);
    if (result == CERT_EXPIRED && notAfter > 0) {
        // The expiry is shown as a calendar day in local time, so the same instant can read as
        // different days in different time zones.
        std::tm tm{};
        localtime_r(&notAfter, &tm);
        char date[32];
        std::snprintf(date, sizeof date, "%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        CString with;
        with.Format(text.GetString(), date);
        return with.str();
    }
    return text.str();
}

// With a null info this only tests that the text is a certificate. On failure *info is left as it
// was. Neither the dates nor the issuer are judged here.
int ReadCertificate(const std::string& text, CertInfo* info) {
    if (!HaveTls())
        return CERT_BAD_FORMAT;
    Crt crt;
    if (!ImportCrt(crt, text))
        return CERT_BAD_FORMAT;
    if (info)
        Describe(crt.h, info);
    return CERT_OK;
}

CCertStore::CCertStore(std::string folder) : folder_(std::move(folder)) {
    // Paths are built as folder + "/" + name, so trailing slashes are dropped: "/a/b//" becomes
    // "/a/b". A lone "/" is kept.
    while (folder_.size() > 1 && folder_.back() == '/')
        folder_.pop_back();
}

// keyPassword opens the key as delivered and may be null for a plain one; password is the one the
// store will seal it with and is required. Everything is checked and exported before the first
// write, and *info is set only on success.
int CCertStore::Import(const std::string& certPem, const std::string& keyPem, const char* keyPassword,
                       const char* password, CertInfo* info) {
    if (!password || !*password)
        return CERT_NO_PASSWORD;
    if (!HaveTls())
        return CERT_STORE_FAILED;
    Crt crt;
    if (!ImportCrt(crt, certPem))
        return CERT_BAD_FORMAT;
    Key key;
    int rc = ImportKey(key, keyPem, keyPassword);
    if (rc != CERT_OK)
        return rc;
    if (!SameKey(crt.h, key.h))
        return CERT_KEY_MISMATCH;
    CertInfo ci;
    Describe(crt.h, &ci);
    if (!SerialIsPlain(ci.serial))
        return CERT_BAD_FORMAT;
    // The key is sealed anew under the store's password, whatever protected it on arrival. This is
    // the form that CheckPassword(), ChangePassword() and Sign() open later.
    Datum sealed, pem;
    if (T().x509_privkey_export2_pkcs8(key.h, GNUTLS_X509_FMT_PEM, password, GNUTLS_PKCS_PBES2_AES_256,
                                          &sealed.d) != 0)
        return CERT_STORE_FAILED;
    if (T().x509_crt_export2(crt.h, GNUTLS_X509_FMT_PEM, &pem.d) != 0)
        return CERT_BAD_FORMAT;
    if (!win32::CreateFolders(folder_))
        return CERT_STORE_FAILED;
    ::chmod(folder_.c_str(), 0700);
    // The serial alone names the pair of files, so a second certificate with the same serial uses
    // the same two paths.
    std::string base = folder_ + "/" + ci.serial;
    // The key goes first because List() looks for .crt files: if the second write fails for a new
    // serial, no certificate is listed without its key.
    if (!SavePrivate(base + ".key", sealed.Str()) || !win32::AtomicSave(base + ".crt", pem.Str()))
        return CERT_STORE_FAILED;
    if (info)
        *info = ci;
    return CERT_OK;
}

// Reads the folder afresh on each call and keeps no cache. A folder that cannot be opened gives an
// empty list, as does a failure to load GnuTLS, since ReadCertificate() then refuses each file.
std::vector<CertInfo> CCertStore::List() const {
    std::vector<CertInfo> out;
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir)
        return out;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        // Five characters are the least that leave a name before ".crt".
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".crt") != 0)
            continue;
        std::string text;
        CertInfo ci;
        // The serial inside must equal the file name, because the other methods build their paths
        // from the serial. A renamed or unreadable certificate is passed over without an error.
        if (win32::ReadWholeFile(folder_ + "/" + name, text) && ReadCertificate(text, &ci) == CERT_OK &&
            ci.serial == name.substr(0, name.size() - 4))
            out.push_back(ci);
    }
    ::closedir(dir);
    // readdir() promises no order. Sorting makes the list stable, and with it the choice Find()
    // makes among equal common names.
    std::sort(out.begin(), out.end(), [](const CertInfo& a, const CertInfo& b) { return a.serial < b.serial; });
    return out;
}

// The signer may be a serial in either case or a common name, which must match exactly. When
// several certificates share a name, the one with the lowest serial in string order wins. An empty
// signer finds nothing.
int CCertStore::Find(const std::string& signer, CertInfo* info) const {
    std::string want = Lower(signer);
    for (const CertInfo& ci : List()) {
        if (ci.serial == want || (!signer.empty() && ci.commonName == signer)) {
            if (info)
                *info = ci;
            return CERT_OK;
        }
    }
    return CERT_NOT_FOUND;
}

int CCertStore::CheckPassword(const std::string& signer, const char* password) const {
    CertInfo ci;
    // Success here also proves that GnuTLS is loaded, since List() would otherwise be empty; that
    // is why Key can be made below without asking.
    if (Find(signer, &ci) != CERT_OK)
        return CERT_NOT_FOUND;
    if (!password || !*password)
        return CERT_BAD_PASSWORD;
    std::string sealed;
    if (!win32::ReadWholeFile(folder_ + "/" + ci.serial + ".key", sealed))
        return CERT_NOT_FOUND;
    Key key;
    // The password is right if the stored key opens with it; the key is dropped on return. The
    // certificate's dates play no part.
    return ImportKey(key, sealed, password);
}

int CCertStore::ChangePassword(const std::string& signer, const char* oldPassword, const char* newPassword) {
    if (!newPassword || !*newPassword)
        return CERT_NO_PASSWORD;
    if (!HaveTls())
        return CERT_STORE_FAILED;
    CertInfo ci;
    if (Find(signer, &ci) != CERT_OK)
        return CERT_NOT_FOUND;
    if (!oldPassword || !*oldPassword)
        return CERT_BAD_PASSWORD;
    std::string path = folder_ + "/" + ci.serial + ".key";
    std::string sealed;
    if (!win32::ReadWholeFile(path, sealed))
        return CERT_NOT_FOUND;
    // The old password must open the key before anything is written, so a wrong one leaves the
    // file as it was. The certificate file is not touched.
    Key key;
    int rc = ImportKey(key, sealed, oldPassword);
    if (rc != CERT_OK)
        return rc;
    Datum again;
    if (T().x509_privkey_export2_pkcs8(key.h, GNUTLS_X509_FMT_PEM, newPassword, GNUTLS_PKCS_PBES2_AES_256,
                                          &again.d) != 0)
        return CERT_STORE_FAILED;
    return SavePrivate(path, again.Str()) ? CERT_OK : CERT_STORE_FAILED;
}

// Signs the exact bytes of text, so VerifySigned() needs the same bytes. Dates are checked before
// the password, so an expired certificate is reported without opening the key. *out is written
// only at the end and may be null.
int CCertStore::Sign(const std::string& signer, const char* password, const std::string& text, SignedText* out,
                     std::time_t now) const {
    if (!HaveTls())
        return CERT_SIGN_FAILED;
    CertInfo ci;
    if (Find(signer, &ci) != CERT_OK)
        return CERT_NOT_FOUND;
    int rc = CheckTime(ci, now);
    if (rc != CERT_OK)
        return rc;
    if (!password || !*password)
        return CERT_BAD_PASSWORD;
    std::string certPem, sealed;
    std::string base = folder_ + "/" + ci.serial;
    if (!win32::ReadWholeFile(base + ".crt", certPem) || !win32::ReadWholeFile(base + ".key", sealed))
        return CERT_NOT_FOUND;
    Crt crt;
    if (!ImportCrt(crt, certPem))
        return CERT_BAD_FORMAT;
    Key key;
    rc = ImportKey(key, sealed, password);
    if (rc != CERT_OK)
        return rc;
    // The two files are read separately, so the match tested at import is tested again. A
    // signature by another key would not verify against the certificate sent with it.
    if (!SameKey(crt.h, key.h))
        return CERT_KEY_MISMATCH;
    gnutls_privkey_t priv = nullptr;
    if (T().privkey_init(&priv) != 0)
        return CERT_SIGN_FAILED;
    // Declared after key, and so destroyed before it: the abstract key made below refers to key.h,
    // which must outlive it.
    std::unique_ptr<std::remove_pointer_t<gnutls_privkey_t>, void (*)(gnutls_privkey_t)> owner(priv,
                                                                                                T().privkey_deinit);
    if (T().privkey_import_x509(priv, key.h, 0) != 0)
        return CERT_SIGN_FAILED;
    gnutls_datum_t data = View(text);
    Datum sig, der;
    if (T().privkey_sign_data(priv, GNUTLS_DIG_SHA256, 0, &data, &sig.d) != 0)
        return CERT_SIGN_FAILED;
    // The certificate travels with the signature, in DER and then Base64, so that the receiver
    // needs only the CA certificate to check it.
    if (T().x509_crt_export2(crt.h, GNUTLS_X509_FMT_DER, &der.d) != 0)
        return CERT_SIGN_FAILED;
    if (out) {
        out->signature = Base64(sig.d);
        out->certificate = Base64(der.d);
        out->serial = ci.serial;
    }
    return CERT_OK;
}

bool CCertStore::Remove(const std::string& signer) {
    CertInfo ci;
    if (Find(signer, &ci) != CERT_OK)
        return false;
    std::string base = folder_ + "/" + ci.serial;
    // Both files are tried even if the first cannot be removed. The result is true only when both
    // went, so false can also mean that one of them is gone.
    bool a = ::unlink((base + ".key").c_str()) == 0;
    bool b = ::unlink((base + ".crt").c_str()) == 0;
    return a && b;
}

// Checks in order the chain to the CA, the dates at now, and the signature over text. The first
// failure decides the result.
int VerifySigned(const std::string& caPem, const std::string& text, const SignedText& signedText, std::time_t now,
                 CertInfo* info) {
    if (!HaveTls())
        return CERT_BAD_FORMAT;
    Crt ca, crt;
    if (!ImportCrt(ca, caPem) || signedText.certificate.empty() || !ImportCrt(crt, signedText.certificate))
        return CERT_BAD_FORMAT;
    CertInfo ci;
    Describe(crt.h, &ci);
    // Set before any check of trust, so the caller can name the signer even when the result is a
    // refusal.
    if (info)
        *info = ci;
    unsigned status = 0;
    const gnutls_x509_crt_t trusted[] = {ca.h};
    // GnuTLS's own date checks are off because they would use the present clock and fold the
    // outcome into status. CheckTime() judges the signer's dates against now instead and gives
    // expiry its own code.
    if (T().x509_crt_verify(crt.h, trusted, 1,
                               GNUTLS_VERIFY_DISABLE_TIME_CHECKS | GNUTLS_VERIFY_DISABLE_TRUSTED_TIME_CHECKS,
                               &status) != 0 ||
        status != 0)
        return CERT_UNTRUSTED;
    int rc = CheckTime(ci, now);
    if (rc != CERT_OK)
        return rc;
    gnutls_pubkey_t pub = nullptr;
    if (T().pubkey_init(&pub) != 0)
        return CERT_BAD_SIGNATURE;
    std::unique_ptr<std::remove_pointer_t<gnutls_pubkey_t>, void (*)(gnutls_pubkey_t)> owner(pub,
                                                                                             T().pubkey_deinit);
    if (T().pubkey_import_x509(pub, crt.h, 0) != 0)
        return CERT_BAD_FORMAT;
    gnutls_datum_t in = View(signedText.signature);
    Datum sig;
    if (signedText.signature.empty() || T().base64_decode2(&in, &sig.d) != 0)
        return CERT_BAD_SIGNATURE;
    // The algorithm is built from the certificate's key type and SHA-256, the digest Sign() uses;
    // the two must change together. An RSA key, for example, gives RSA with SHA-256.
    gnutls_sign_algorithm_t algo =
        T().pk_to_sign(static_cast<gnutls_pk_algorithm_t>(T().pubkey_get_pk_algorithm(pub, nullptr)),
                          GNUTLS_DIG_SHA256);
    gnutls_datum_t data = View(text);
    // Failure is a negative value here, unlike the calls above that are compared with zero.
    if (T().pubkey_verify_data2(pub, algo, 0, &data, &sig.d) < 0)
        return CERT_BAD_SIGNATURE;
    return CERT_OK;
}

} // namespace qvcert
