#pragma once
// The enciphered log format (see qvlog/qvlogfile.h): the user's key file, file
// headers and sealed records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvlog::detail {

constexpr char kMagic[8] = {'Q', 'V', 'L', 'O', 'G', 'E', 'N', 'C'};
constexpr size_t kMagicSize = 8;
constexpr size_t kHeaderSize = 36;
constexpr size_t kKeyIdSize = 8;
constexpr size_t kSaltSize = 16;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr size_t kRecordOverhead = 4 + kNonceSize + kTagSize;
// No entry is larger than this; a length field above it marks a damaged file.
constexpr std::uint32_t kMaxRecord = 16u << 20;

using Key = std::array<std::uint8_t, 32>;   // the same as crypto::Key256

// Loads the user's key from `path`; with `create`, makes a new random key
// (mode 0600) when there is none. Refuses a key file that is not a regular
// file owned by this user; tightens a key file readable by others to 0600.
bool LoadUserKey(const std::string& path, bool create, Key& key, std::string* error);

// Writes all `n` bytes (going on after interruptions); false on an error
// (errno set).
bool WriteAll(int fd, const void* data, size_t n);

// Fills `out` with random bytes from the system.
bool RandomBytes(void* out, size_t n);

struct FileCipher {
    std::array<std::uint8_t, kHeaderSize> header{};
    Key fileKey{};
};

// A new header (fresh salt) for the user's key.
bool MakeHeader(const Key& userKey, FileCipher& out, std::string* error);
// Checks a header read from a file against the user's key.
bool ParseHeader(const std::uint8_t* bytes, size_t n, const Key& userKey, FileCipher& out,
                 std::string* error);

// One sealed record for the entry.
std::string SealRecord(const FileCipher& fc, std::string_view plain);

enum class OpenResult { Ok, Incomplete, Bad };
// Opens the record at `rec` (`avail` bytes available). On Ok, `consumed` is
// the record's size.
OpenResult OpenRecord(const FileCipher& fc, const std::uint8_t* rec, size_t avail, std::string& plain,
                      size_t& consumed, std::string* error);

} // namespace qvlog::detail
