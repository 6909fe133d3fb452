#include "razbig5.h"

#include "win32/encoding.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace razbig5_detail {

// One character's UTF-8 (`length` 0: no character; kPlatform: longer than
// the entry holds, the platform's converter is asked instead).
struct Utf8Char {
    unsigned char length = 0;
    char bytes[7] = {};
};
constexpr unsigned char kPlatform = 0xFF;

// The characters of one lead byte, by trail byte 0x40 to 0xFF.
struct LeadRow {
    Utf8Char chars[0xC0];
};

Utf8Char Entry(const std::string& utf8) {
    Utf8Char c;
    if (utf8.size() > sizeof c.bytes) {
        c.length = kPlatform;
        return c;
    }
    c.length = static_cast<unsigned char>(utf8.size());
    std::memcpy(c.bytes, utf8.data(), utf8.size());
    return c;
}

// The bytes 0x80 to 0xFF alone: a character of their own, or else lead bytes.
const Utf8Char* Singles() {
    static Utf8Char singles[0x80];
    static std::once_flag once;
    std::call_once(once, [] {
        std::string utf8;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            if (win32::ToUtf8(std::string_view(&byte, 1), CP_BIG5, utf8) && !utf8.empty())
                singles[b - 0x80] = Entry(utf8);
        }
    });
    return singles;
}

// The row of a lead byte, made on first use (rows are never freed).
const LeadRow* Row(unsigned char lead) {
    static std::atomic<const LeadRow*> rows[0x80];
    std::atomic<const LeadRow*>& slot = rows[lead - 0x80];
    if (const LeadRow* row = slot.load(std::memory_order_acquire))
        return row;
    auto* made = new LeadRow;
    std::string utf8;
    for (int t = 0x40; t <= 0xFF; ++t) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(t)};
        if (win32::ToUtf8(std::string_view(pair, 2), CP_BIG5, utf8) && !utf8.empty())
            made->chars[t - 0x40] = Entry(utf8);
    }
    const LeadRow* expected = nullptr;
    if (!slot.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
        delete made;  // another thread made it first
        return expected;
    }
    return made;
}

// Index of the first byte at or after `i` with its high bit set.
size_t AsciiEnd(std::string_view s, size_t i) {
    const size_t n = s.size();
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & 0x8080808080808080ull)
            break;
        i += 8;
    }
    while (i < n && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

} // namespace razbig5_detail

bool RAZBig5ToUtf8(std::string_view bytes, std::string& out) {
    using namespace razbig5_detail;
    const Utf8Char* singles = Singles();
    const size_t n = bytes.size();
    // Written straight into the string's buffer, sized for an answer mostly
    // of ASCII (up to a quarter of its bytes in two-byte characters, which
    // become three) and grown, when a text needs more, to what the rest of
    // the input can need at most; `used` counts what is written.
    const char* in = bytes.data();
    size_t i = 0;
    out.clear();
    out.resize(n + n / 8 + 16);
    size_t used = 0;
    auto room = [&](size_t need) {
        if (out.size() - used < need)
            out.resize(used + std::max(need, (n - i) + (n - i) / 2 + 16));
    };
    while (i < n) {
        const size_t run = AsciiEnd(bytes, i);
        if (run > i) {
            room(run - i);
            std::memcpy(out.data() + used, in + i, run - i);
            used += run - i;
        }
        if (run == n)
            break;
        i = run;
        const auto lead = static_cast<unsigned char>(in[i]);
        const Utf8Char* c = &singles[lead - 0x80];
        size_t width = 1;
        if (c->length == 0) {
            if (i + 1 == n || static_cast<unsigned char>(in[i + 1]) < 0x40) {
                out.clear();
                return false;
            }
            c = &Row(lead)->chars[static_cast<unsigned char>(in[i + 1]) - 0x40];
            width = 2;
        }
        if (c->length == 0) {
            out.clear();
            return false;
        }
        if (c->length == kPlatform) {
            if (win32::ToUtf8(bytes, CP_BIG5, out))
                return true;
            out.clear();
            return false;
        }
        // The entry's seven bytes are copied whole; only its length counts.
        room(sizeof c->bytes);
        std::memcpy(out.data() + used, c->bytes, sizeof c->bytes);
        used += c->length;
        i += width;
    }
    out.resize(used);
    return true;
}
