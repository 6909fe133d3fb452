#pragma once
// gzip (RFC 1952) packing and unpacking.
#include <cstddef>
#include <string>
#include <string_view>

namespace gzip {

// The largest output that Gzip2A and Decompress produce unless told otherwise.
constexpr std::size_t kDefaultMaxOutput = 64u << 20;

// Unpacks one or more concatenated gzip members into `out`. Fails (false, `out`
// emptied, `error` says why) on empty input, anything that is not gzip, damaged
// or truncated data, a CRC or length mismatch, bytes after the last member, or
// output beyond `maxOutput` bytes.
bool Decompress(std::string_view in, std::string& out, std::size_t maxOutput = kDefaultMaxOutput,
                std::string* error = nullptr);

// Packs `in` as one gzip member (level 0 to 9, -1 for zlib's default).
std::string Compress(std::string_view in, int level = -1);

} // namespace gzip
