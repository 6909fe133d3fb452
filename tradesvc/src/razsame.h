#pragma once
// Equality of two short byte strings of one length without a call: names of
// attributes are a few bytes long, and a library memcmp per attribute costs
// more in its call and length dispatch than the comparison itself. Reads
// exactly the n bytes of each side (two overlapping loads), never past them.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace razsame {

inline bool SameBytes(const char* a, const char* b, size_t n) {
    if (n >= 8) {
        if (n > 16)
            return std::memcmp(a, b, n) == 0;
        std::uint64_t a0, b0, a1, b1;
        std::memcpy(&a0, a, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&a1, a + n - 8, 8);
        std::memcpy(&b1, b + n - 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (n >= 4) {
        std::uint32_t a0, b0, a1, b1;
        std::memcpy(&a0, a, 4);
        std::memcpy(&b0, b, 4);
        std::memcpy(&a1, a + n - 4, 4);
        std::memcpy(&b1, b + n - 4, 4);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    if (n == 0)
        return true;
    // 1 to 3 bytes: the first, the middle and the last cover them all.
    return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}

} // namespace razsame
