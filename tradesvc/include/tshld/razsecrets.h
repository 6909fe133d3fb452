#pragma once
// The values that the library shares with the broker's server: the 32 pass
// phrases of the "M1" message key, the key suffix of enciphered credential
// fields (GUID form, 36 characters) and the login-token salt (14 characters).
//
// They are settings, never part of the code: read from the set-up text
// (elements PassPhrase, KeySuffix, TokenSalt of TSInitData) or from the
// settings file "tshld/TSSecrets.ini" in the home folder (mode 0600), one
// "Name=value" per line: KeySuffix, TokenSalt, PassPhrase0 to PassPhrase31,
// the whole text protected for the user (crypt/protect.h), never in clear.
// They are never logged.
#include <memory>
#include <string>
#include <vector>

struct RAZSecrets {
    std::vector<std::string> passPhrases;  // 32 phrases, indexed 0 to 31
    std::string keySuffix;
    std::string tokenSalt;

    bool HasPassPhrases() const;  // exactly 32, none empty
    bool HasKeySuffix() const { return !keySuffix.empty(); }
    bool HasTokenSalt() const { return !tokenSalt.empty(); }
};

// <home>/tshld/TSSecrets.ini
std::string RAZSecretsFilePath();

// Reads a secrets file; false (with `error`) when it cannot be read or is not
// this user's. Unknown names and malformed lines are ignored. A file found in
// clear is written back protected.
bool RAZLoadSecretsFile(const std::string& path, RAZSecrets& out, std::string* error = nullptr);

// Writes a secrets file, protected for the user, atomically with mode 0600.
bool RAZSaveSecretsFile(const std::string& path, const RAZSecrets& secrets, std::string* error = nullptr);

// Fresh random values of the right form (for setting up a simulated broker).
RAZSecrets RAZGenerateSecrets();

// The values the service currently uses (set by RAZService::Init); never null.
std::shared_ptr<const RAZSecrets> RAZCurrentSecrets();
void RAZSetCurrentSecrets(std::shared_ptr<const RAZSecrets> secrets);
