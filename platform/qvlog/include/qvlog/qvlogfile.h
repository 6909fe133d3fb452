#pragma once
// Reading log files back, plain or enciphered.
//
// Enciphered file ("QVLOGENC" format, version 1):
//
//     header  36 bytes: "QVLOGENC", version 1, algorithm 1 (AES-256-GCM),
//             2 zero bytes, key id (8 bytes), salt (16 random bytes)
//     record  length L (4 bytes, little-endian), nonce (12 random bytes),
//             L bytes of ciphertext, tag (16 bytes)
//
// Each record holds one entry. The file key is HMAC-SHA256(user key,
// "qvlog file key" || salt); the associated data of a record is the header
// followed by its length field, so records cannot be moved between files or
// changed unnoticed. The user key is 32 random bytes kept (hex) in the file
// "qvlog.key" of the home folder, created with mode 0600 on first use; the key
// id is the first 8 bytes of HMAC-SHA256(user key, "qvlog key id").
#include <cstdint>
#include <string>
#include <vector>

namespace qvlog {

// True when the file starts with the enciphered header.
bool IsEnciphered(const std::string& path);

// Reads the entries of a log file from byte `offset` on (0: from the start).
// Only whole entries are returned (a line without its line break, a record not
// yet fully written, stays for the next call); `nextOffset` is where the next
// call should start. Plain files give one entry per line (without CR/LF).
// False with `error` set when the file cannot be read, its key is not the
// user's, or a record fails authentication (entries before it are kept).
bool ReadEntries(const std::string& path, std::uint64_t offset, std::vector<std::string>& entries,
                 std::uint64_t& nextOffset, std::string* error = nullptr);

// The whole file in clear: every entry followed by "\n". An enciphered file
// that ends in a record cut short (a write failed part-way) is reported as
// damaged (false, the entries before it in `text`).
bool ReadAllText(const std::string& path, std::string& text, std::string* error = nullptr);

// Path of the user's key file.
std::string KeyFilePath();

} // namespace qvlog
