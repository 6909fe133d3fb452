// The SQLite 2 binary-to-text encoding: the first byte is an offset chosen so
// that the shifted bytes hold as few 0, 1 and quote bytes as can be; those
// three are escaped as 1 followed by 1, 2 or 3.
#include "sqlite/sqlite.h"

#include <algorithm>
#include <cstring>

namespace sqlite {

// Tries the offsets 1 to 255 except the quote, so the first byte of the text needs no escape
// itself, and keeps the one that leaves the fewest bytes to escape. For the bytes 00 01 27 (hex),
// offset 1 would need one escape and offset 2 needs none, so the text is 02 FE FF 25.
std::string EncodeBinaryText(const void* data, std::size_t size) {
    const auto* in = static_cast<const unsigned char*>(data);
    if (size == 0 || !in)
        return "x";
    std::size_t count[256] = {};
    for (std::size_t i = 0; i < size; ++i)
        ++count[in[i]];
    int e = 0;
    std::size_t m = size;
    for (int i = 1; i < 256; ++i) {
        if (i == '\'')
            continue;
        // These are the input bytes that a shift by i turns into 0, 1 and the quote.
        const std::size_t sum = count[i] + count[(i + 1) & 0xff] + count[(i + '\'') & 0xff];
        if (sum < m) {
            m = sum;
            e = i;
            if (m == 0)
                break;
        }
    }
    std::string out;
    out.reserve(size + m + 1);
    out += static_cast<char>(e);
    for (std::size_t i = 0; i < size; ++i) {
        const int c = (in[i] - e) & 0xff;
        if (c == 0 || c == 1 || c == '\'') {
            out += '\1';
            out += static_cast<char>(c == 0 ? 1 : c == 1 ? 2 : 3);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool DecodeBinaryText(std::string_view text, std::string& out) {
    out.clear();
    const std::size_t end = std::min(text.size(), text.find('\0'));
    if (end == 0)
        return true;
    const int e = static_cast<unsigned char>(text[0]);
    // The bytes gather apart from `out`, so that a broken escape found late still leaves it empty.
    std::string bytes;
    bytes.reserve(end);
    for (std::size_t i = 1; i < end; ++i) {
        int c = static_cast<unsigned char>(text[i]);
        if (c == 1) {
            // A 1 at the very end has no partner; the 0 put in its place matches no escape code,
            // so the text is refused.
            c = i + 1 < end ? static_cast<unsigned char>(text[++i]) : 0;
            if (c == 1) c = 0;
            else if (c == 2) c = 1;
            else if (c == 3) c = '\'';
            else return false;
        }
        bytes += static_cast<char>((c + e) & 0xff);
    }
    out = std::move(bytes);
    return true;
}

} // namespace sqlite
