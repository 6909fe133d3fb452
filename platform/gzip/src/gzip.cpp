#include "gzip/gzip.h"
#include "gzip/gzip2.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gzip {

namespace {
bool Failed(std::string& out, std::string* error, const char* why) {
    out.clear();
    out.shrink_to_fit();
    if (error) *error = why;
    return false;
}
} // namespace

bool Decompress(std::string_view in, std::string& out, std::size_t maxOutput, std::string* error) {
    out.clear();
    if (in.size() < 18) return Failed(out, error, "not gzip data");
    if (static_cast<unsigned char>(in[0]) != 0x1f || static_cast<unsigned char>(in[1]) != 0x8b)
        return Failed(out, error, "not gzip data");

    z_stream zs{};
    // 16 + 15: gzip wrapper only, largest window.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return Failed(out, error, "out of memory");
    const auto* next = reinterpret_cast<const Bytef*>(in.data());
    std::size_t left = in.size();
    // Inflated straight into `out`, which grows by doubling when full; at most
    // one byte past the limit is ever asked for, which tells an answer over it.
    const std::size_t room = maxOutput == static_cast<std::size_t>(-1) ? maxOutput : maxOutput + 1;
    std::size_t have = 0;
    // The trailer at the end gives the last member's unpacked size (modulo
    // 2^32): the buffer starts at that size, so a single member is unpacked
    // without growing or clearing more than it needs. The hint is never
    // believed beyond deflate's largest ratio (1032:1) nor beyond the limit.
    {
        const auto* tail = reinterpret_cast<const unsigned char*>(in.data() + in.size() - 4);
        std::size_t hint = static_cast<std::size_t>(tail[0]) | static_cast<std::size_t>(tail[1]) << 8 |
                           static_cast<std::size_t>(tail[2]) << 16 | static_cast<std::size_t>(tail[3]) << 24;
        hint = std::min({hint + 1, in.size() * 1032, room});
        out.resize(hint);
    }
    bool ok = false;
    const char* why = "damaged gzip data";
    for (;;) {
        if (have == out.size() && out.size() < room) {
            std::size_t grown = out.size() < 16384 ? 32768 : out.size() * 2;
            out.resize(grown < room ? grown : room);
        }
        std::size_t space = out.size() - have;
        if (space > room - have) space = room - have;
        if (space > 0x40000000) space = 0x40000000;
        zs.next_in = const_cast<Bytef*>(next);
        zs.avail_in = static_cast<uInt>(left > 0x40000000 ? 0x40000000 : left);
        std::size_t given = zs.avail_in;
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + have);
        zs.avail_out = static_cast<uInt>(space);
        // With all the input given, Z_FINISH lets zlib unpack straight into
        // the buffer without keeping a window of its own (no window
        // allocation and no copy into it); an output too small for the rest
        // answers Z_BUF_ERROR and the loop grows the buffer.
        int rc = inflate(&zs, given == left ? Z_FINISH : Z_NO_FLUSH);
        std::size_t produced = space - zs.avail_out;
        std::size_t consumed = given - zs.avail_in;
        next += consumed;
        left -= consumed;
        have += produced;
        if (have > maxOutput) {
            why = "unpacked data larger than allowed";
            break;
        }
        if (rc == Z_STREAM_END) {
            if (left == 0) { ok = true; break; }
            // Another member must follow.
            if (left < 18 || next[0] != 0x1f || next[1] != 0x8b) { why = "bytes after the gzip data"; break; }
            if (inflateReset(&zs) != Z_OK) break;
            continue;
        }
        if (rc == Z_OK) continue;
        if (rc == Z_BUF_ERROR) {
            // No progress possible: input ran out before the member ended.
            if (left == 0 && produced == 0) { why = "truncated gzip data"; break; }
            continue;
        }
        if (rc == Z_MEM_ERROR) why = "out of memory";
        break;
    }
    inflateEnd(&zs);
    if (!ok) return Failed(out, error, why);
    out.resize(have);
    return true;
}

std::string Compress(std::string_view in, int level) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out;
    out.resize(deflateBound(&zs, in.size()) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    std::size_t n = out.size() - zs.avail_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return {};
    out.resize(n);
    return out;
}

} // namespace gzip

BOOL Gzip2A(DWORD srcLength, const BYTE* src, BYTE** ppOut, DWORD* pOutLength) {
    if (ppOut) *ppOut = nullptr;
    if (pOutLength) *pOutLength = 0;
    if (!src || !ppOut || !pOutLength || srcLength == 0) return FALSE;
    std::string out;
    std::size_t limit = gzip::kDefaultMaxOutput;
    if (limit > 0xFFFFFFFEu) limit = 0xFFFFFFFEu;
    if (!gzip::Decompress(std::string_view(reinterpret_cast<const char*>(src), srcLength), out, limit))
        return FALSE;
    auto* buffer = static_cast<BYTE*>(std::malloc(out.size() + 1));
    if (!buffer) return FALSE;
    std::memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = 0;
    *ppOut = buffer;
    *pOutLength = static_cast<DWORD>(out.size());
    return TRUE;
}

void Gzip2Free(BYTE* buffer) { std::free(buffer); }
