#pragma once
// The customer's signing certificates (the certificate component).
//
// A certificate store is a folder of the user's own (mode 0700): for each
// certificate its X.509 certificate "<serial>.crt" (PEM) and its private key
// "<serial>.key", a PKCS#8 key enciphered with the certificate password
// (PBES2, AES-256), mode 0600. The password is never stored, logged or kept
// beyond the call that needs it; a key never leaves the store unenciphered.
//
// A signature covers the UTF-8 bytes of a text with SHA-256 and travels as
// two Base64 texts: the signature and the signer's certificate (DER). The
// broker checks it against the certificate authority it trusts (VerifySigned).
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace qvcert {

// Outcomes. The error texts (CertErrorText) are the user's words.
enum CertResult : int {
    CERT_OK = 0,
    CERT_NOT_FOUND = 1,        // no such certificate in the store
    CERT_BAD_PASSWORD = 2,     // the password does not open the key
    CERT_EXPIRED = 3,          // past its end of validity
    CERT_NOT_YET_VALID = 4,
    CERT_KEY_MISMATCH = 5,     // the key is not the certificate's
    CERT_BAD_FORMAT = 6,       // not a certificate or key that can be read
    CERT_SIGN_FAILED = 7,
    CERT_UNTRUSTED = 8,        // not issued by the trusted authority
    CERT_BAD_SIGNATURE = 9,    // the signature does not match the text
    CERT_NO_PASSWORD = 10,     // an empty certificate password
    CERT_STORE_FAILED = 11,    // the store could not be written
};

// The words of an outcome, with the end of validity where it matters.
std::string CertErrorText(int result, std::time_t notAfter = 0);

// What the store knows of a certificate.
struct CertInfo {
    std::string serial;        // the serial number, lower-case hexadecimal
    std::string subject;       // the subject's distinguished name
    std::string commonName;    // the subject's CN (the customer's id)
    std::string issuer;        // the issuer's distinguished name
    std::time_t notBefore = 0;
    std::time_t notAfter = 0;
};

// A signed text as it goes to the broker.
struct SignedText {
    std::string signature;     // Base64 of the signature
    std::string certificate;   // Base64 of the signer's certificate (DER)
    std::string serial;        // the signer's serial (hexadecimal)
};

// Reads a certificate (PEM, or Base64 of DER).
int ReadCertificate(const std::string& text, CertInfo* info);

class CCertStore {
public:
    // The store in `folder` (made when it is missing, on the first import).
    explicit CCertStore(std::string folder);

    // Takes a certificate (PEM) and its private key (PEM: PKCS#8, enciphered
    // with `keyPassword` or plain, or PKCS#1) into the store; the key is kept
    // enciphered with `password`, which must not be empty. The key must be
    // the certificate's. `info` (optional) receives what was imported.
    int Import(const std::string& certPem, const std::string& keyPem, const char* keyPassword,
               const char* password, CertInfo* info = nullptr);
    // The certificates of the store, by serial.
    std::vector<CertInfo> List() const;
    // A certificate by serial (hexadecimal, any case) or by its CN.
    int Find(const std::string& signer, CertInfo* info) const;
    // Whether `password` opens the key of the certificate (CERT_OK).
    int CheckPassword(const std::string& signer, const char* password) const;
    // Changes the certificate password; the key is written again whole.
    int ChangePassword(const std::string& signer, const char* oldPassword, const char* newPassword);
    // Signs `text` with the certificate of `signer`, valid at `now`.
    int Sign(const std::string& signer, const char* password, const std::string& text, SignedText* out,
             std::time_t now = std::time(nullptr)) const;
    // Removes a certificate and its key.
    bool Remove(const std::string& signer);

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

// The broker's check of a signed text: the certificate issued by the
// authority `caPem`, valid at `now`, and the signature that of `text`.
// `info` (optional) receives the signer's certificate.
int VerifySigned(const std::string& caPem, const std::string& text, const SignedText& signedText,
                 std::time_t now = std::time(nullptr), CertInfo* info = nullptr);

} // namespace qvcert
