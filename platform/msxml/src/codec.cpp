// Bytes of XML files to UTF-8 and back, by byte-order mark and declared encoding.
#include "internal.h"

#include "win32/encoding.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace msxml::detail {

namespace {

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return r;
}

// Decodes one UTF-8 sequence at `i`; returns its length, 0 when invalid.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    char32_t min;
    if (c < 0x80) { cp = c; return 1; }
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

void SetError(ParseErrorData& e, HRESULT code, std::string reason) {
    e.code = code;
    e.reason = std::move(reason) + "\r\n";
}

bool Utf16ToUtf8Checked(std::string_view bytes, bool bigEndian, std::string& out) {
    std::u16string u16;
    u16.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned char a = static_cast<unsigned char>(bytes[i]);
        unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
        u16 += static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    out = win32::Utf16ToUtf8(u16);
    return bytes.size() % 2 == 0;
}

} // namespace

bool IsValidUtf8(std::string_view s, size_t* badOffset) {
    size_t i = 0;
    while (i < s.size()) {
        // ASCII eight bytes at a time.
        while (i + 8 <= s.size()) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i == s.size())
            break;
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { ++i; continue; }
        char32_t cp;
        size_t n = DecodeUtf8(s, i, cp);
        if (n == 0) {
            if (badOffset)
                *badOffset = i;
            return false;
        }
        i += n;
    }
    return true;
}

UINT CodePageFromEncodingName(std::string_view name) {
    std::string n = Lower(name);
    if (n.empty() || n == "utf-8" || n == "utf8" || n == "us-ascii" || n == "ascii")
        return CP_UTF8;
    if (n == "big5" || n == "big-5" || n == "x-big5" || n == "cp950" || n == "ms950" ||
        n == "windows-950" || n == "big5-hkscs" || n == "csbig5")
        return CP_BIG5;
    if (n == "gb2312" || n == "gbk" || n == "cp936" || n == "ms936" || n == "windows-936" ||
        n == "x-gbk" || n == "gb_2312-80" || n == "euc-cn" || n == "csgb2312" || n == "x-euc-cn")
        return CP_GB2312;
    if (n == "gb18030")
        return 54936;
    if (n == "iso-8859-1" || n == "latin1" || n == "iso8859-1" || n == "l1")
        return 28591;
    if (n == "windows-1252" || n == "cp1252")
        return 1252;
    if (n == "utf-16" || n == "utf-16le" || n == "ucs-2")
        return 1200;
    if (n == "utf-16be")
        return 1201;
    return 0;
}

std::string DeclaredEncoding(std::string_view text) {
    if (text.substr(0, 5) != "<?xml")
        return {};
    size_t end = text.find("?>");
    if (end == std::string_view::npos)
        return {};
    std::string_view decl = text.substr(0, end);
    size_t p = decl.find("encoding");
    if (p == std::string_view::npos)
        return {};
    p += 8;
    while (p < decl.size() && (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n'))
        ++p;
    if (p >= decl.size() || decl[p] != '=')
        return {};
    ++p;
    while (p < decl.size() && (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n'))
        ++p;
    if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\''))
        return {};
    char q = decl[p++];
    size_t close = decl.find(q, p);
    if (close == std::string_view::npos)
        return {};
    return std::string(decl.substr(p, close - p));
}

bool DecodeXmlBytes(std::string_view bytes, std::string& utf8, ParseErrorData& error) {
    utf8.clear();
    // Byte-order marks.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    } else if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        bool be = bytes[0] == '\xFE';
        if (!Utf16ToUtf8Checked(bytes.substr(2), be, utf8)) {
            SetError(error, XML_E_BADENCODING, "The UTF-16 text ends in the middle of a character.");
            return false;
        }
        return true;
    } else if (bytes.size() >= 4 && (bytes.substr(0, 4) == std::string_view("<\0?\0", 4) ||
                                     bytes.substr(0, 4) == std::string_view("\0<\0?", 4))) {
        bool be = bytes[0] == '\0';
        if (!Utf16ToUtf8Checked(bytes, be, utf8)) {
            SetError(error, XML_E_BADENCODING, "The UTF-16 text ends in the middle of a character.");
            return false;
        }
        return true;
    }

    std::string name = DeclaredEncoding(bytes);
    UINT cp = CodePageFromEncodingName(name);
    if (cp == 0 || cp == 1200 || cp == 1201) {
        // UTF-16 declared but the bytes are not UTF-16 (no mark, single-byte
        // '<?xml'): MSXML refuses it too.
        SetError(error, XML_E_BADENCODING, "System does not support the specified encoding: " + name + ".");
        return false;
    }
    if (cp == CP_UTF8) {
        size_t bad = 0;
        if (!IsValidUtf8(bytes, &bad)) {
            SetError(error, XML_E_INVALIDCHAR, "An invalid character was found in text content.");
            error.filepos = static_cast<long>(bad);
            return false;
        }
        utf8.assign(bytes);
        return true;
    }
    if (!win32::ToUtf8(bytes, cp, utf8)) {
        SetError(error, XML_E_INVALIDCHAR,
                 "An invalid character was found in text content (not valid " + name + ").");
        size_t bad = utf8.find("\xEF\xBF\xBD");
        error.filepos = bad == std::string::npos ? 0 : static_cast<long>(bad);
        return false;
    }
    return true;
}

std::string EncodeWithCharRefs(std::string_view utf8, UINT codePage) {
    if (codePage == CP_UTF8)
        return std::string(utf8);
    std::string out;
    if (win32::FromUtf8(utf8, codePage, out))
        return out;
    // Some characters are missing from the code page: write those as
    // character references, the rest in the code page.
    std::string staged;
    staged.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            staged += utf8[i++];
            continue;
        }
        char32_t cp;
        size_t n = DecodeUtf8(utf8, i, cp);
        if (n == 0) {
            staged += '?';
            ++i;
            continue;
        }
        std::string_view ch = utf8.substr(i, n);
        if (win32::IsEncodable(ch, codePage)) {
            staged.append(ch);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(cp));
            staged += buf;
        }
        i += n;
    }
    win32::FromUtf8(staged, codePage, out);
    return out;
}

} // namespace msxml::detail
