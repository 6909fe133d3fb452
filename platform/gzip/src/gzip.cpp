#include "gzip/gzip.h"
#include "gzip/gzip2.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace gzip {

namespace {

#if defined(__x86_64__)
// CRC-32 (the gzip polynomial, bit-reflected) of `length` bytes, a multiple
// of 16 and at least 64, by folding with carry-less multiplication; `crc` is
// the register itself (not inverted). No table: a short answer checked after
// a wait for the network does not fetch zlib's eight kilobytes of tables.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Load16(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x's two halves multiplied by k's, added to `next`.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(lo, hi), next);
}

__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldCrc32(std::uint32_t crc, const unsigned char* p,
                                                                 std::size_t length) {
    const __m128i k1k2 = _mm_set_epi64x(0x00000001c6e41596LL, 0x0000000154442bd4LL);
    const __m128i k3k4 = _mm_set_epi64x(0x00000000ccaa009eLL, 0x00000001751997d0LL);
    const __m128i k5 = _mm_set_epi64x(0, 0x0000000163cd6124LL);
    const __m128i poly = _mm_set_epi64x(0x00000001f7011641LL, 0x00000001db710641LL);
    const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
    __m128i x1 = _mm_xor_si128(Load16(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load16(p + 16), x3 = Load16(p + 32), x4 = Load16(p + 48);
    p += 64;
    length -= 64;
    while (length >= 64) {
        x1 = Fold(x1, k1k2, Load16(p));
        x2 = Fold(x2, k1k2, Load16(p + 16));
        x3 = Fold(x3, k1k2, Load16(p + 32));
        x4 = Fold(x4, k1k2, Load16(p + 48));
        p += 64;
        length -= 64;
    }
    x1 = Fold(x1, k3k4, x2);
    x1 = Fold(x1, k3k4, x3);
    x1 = Fold(x1, k3k4, x4);
    while (length >= 16) {
        x1 = Fold(x1, k3k4, Load16(p));
        p += 16;
        length -= 16;
    }
    // 128 bits to 64, to 32, then Barrett reduction.
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(x1, k3k4, 0x10), _mm_srli_si128(x1, 8));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00), _mm_srli_si128(x1, 4));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

bool CanFold() {
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}
#endif

// zlib's crc32 of the bytes: the bulk by folding where the processor can,
// the last few bytes (and everything on other processors) by zlib.
std::uint32_t Crc32(const unsigned char* p, std::size_t length) {
    std::uint32_t crc = 0;
#if defined(__x86_64__)
    if (length >= 64 && CanFold()) {
        const std::size_t bulk = length & ~static_cast<std::size_t>(15);
        crc = ~FoldCrc32(0xFFFFFFFFu, p, bulk);
        p += bulk;
        length -= bulk;
    }
#endif
    return static_cast<std::uint32_t>(crc32_z(crc, p, length));
}

std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// zlib checks a member's CRC and length only when its header carries a
// header CRC (rare); otherwise they are checked here after the member.
bool CheckedByZlib(const Bytef* member) { return (member[3] & 0x02) != 0; }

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
    // Where the current member's output starts, and whether zlib checks it.
    std::size_t memberStart = 0;
    bool zlibChecks = CheckedByZlib(next);
    inflateValidate(&zs, zlibChecks ? 1 : 0);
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
            // The member's trailer (CRC and length) ends where zlib stopped reading.
            if (!zlibChecks) {
                const unsigned char* trailer = next - 8;
                const std::size_t size = have - memberStart;
                const auto* data = reinterpret_cast<const unsigned char*>(out.data() + memberStart);
                if (Le32(trailer + 4) != static_cast<std::uint32_t>(size) || Le32(trailer) != Crc32(data, size))
                    break;
            }
            if (left == 0) { ok = true; break; }
            // Another member must follow.
            if (left < 18 || next[0] != 0x1f || next[1] != 0x8b) { why = "bytes after the gzip data"; break; }
            if (inflateReset(&zs) != Z_OK) break;
            memberStart = have;
            zlibChecks = CheckedByZlib(next);
            inflateValidate(&zs, zlibChecks ? 1 : 0);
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
