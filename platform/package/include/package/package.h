#pragma once
// Component packages: a gzip-compressed tar archive (ustar) of plain files and
// folders, the form in which the program's add-on components are delivered.
//
// A package is checked before anything of it is written: its SHA-256 digest
// must equal the one its publisher gave, and every entry must be a plain file
// or folder whose name is a relative path of plain parts (letters, digits and
// "._-+ "; no "." or ".." part, no empty part, no leading '/'). Links, devices
// and extended headers refuse the whole package. Unpacking writes each file
// with the atomic save under the target folder and follows no symbolic link
// found there. Only a file packed as executable keeps the execute permission.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace package {

struct Entry {
    std::string name;   // relative path with '/' separators; folders without a trailing '/'
    std::string data;   // the file's bytes; empty for a folder
    bool folder = false;
    bool executable = false;   // a program: unpacked with its execute permission
};

// The most entries and the most unpacked bytes one package may hold.
constexpr std::size_t kMaxEntries = 4096;
constexpr std::size_t kMaxUnpacked = 64u << 20;

// Lower-case hexadecimal SHA-256 of `bytes`.
std::string Sha256Hex(std::string_view bytes);
// Whether `bytes` has the digest `hex` (64 hexadecimal digits, either case).
bool HasDigest(std::string_view bytes, std::string_view hex);

// Whether `name` may name an entry (see above).
bool IsSafeName(std::string_view name);

// The packed archive of `entries` (times and owners zero, so the same entries
// always give the same bytes). Entries with unsafe names are left out.
std::string Pack(const std::vector<Entry>& entries);

// The entries of a packed archive; false (with `error`) for anything that is
// not a well-formed package of safe entries, or a name given twice.
bool Read(std::string_view packed, std::vector<Entry>& entries, std::string* error = nullptr);

// Writes the entries of a packed archive under the native folder `root`
// (created when missing). `written` receives the files' names. Nothing is
// written when the package cannot be read; when a write fails, the files
// written so far are removed again. False with `error` on any failure.
bool Unpack(std::string_view packed, const std::string& root, std::vector<std::string>* written = nullptr,
            std::string* error = nullptr);

// Removes the files `names` (safe names under `root`) that are plain files,
// and then each folder above them that has become empty, up to `root`.
// Returns how many files were removed.
int RemoveFiles(const std::string& root, const std::vector<std::string>& names);

} // namespace package
