// Bytes of XML files to UTF-8 and back, by byte-order mark and declared encoding.
#include "internal.h"

#include "win32/encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace msxml::detail {

namespace {

// Folds only A to Z, so the result doesn't depend on the locale and bytes from 0x80 up pass
// through unchanged.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return r;
}

// Decodes one UTF-8 sequence at `i`; returns its length, 0 when invalid.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
    // The caller must pass `i` below the size. When 0 is returned, `cp` may hold a partial value
    // and must not be used.
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    char32_t min;
    if (c < 0x80) { cp = c; return 1; }
    // The lead byte gives the length and its payload bits. `min` is the smallest value that needs
    // that length, kept for the overlong test at the end.
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    // A sequence cut off by the end of the text is invalid, and this keeps the loop below inside
    // the view.
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (d & 0x3F);
    }
    // The bit patterns alone let bad values through: C0 80 gives 0 in two bytes (overlong), ED A0
    // 80 gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000, past the last code point.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Sets the code and the text only; callers that know a position set `filepos` themselves.
void SetError(ParseErrorData& e, HRESULT code, std::string reason) {
    e.code = code;
    e.reason = std::move(reason) + "\r\n";
}

// False means just one thing, an odd number of bytes. `out` is filled even then, from the complete
// pairs.
bool Utf16ToUtf8Checked(std::string_view bytes, bool bigEndian, std::string& out) {
    std::u16string u16;
    u16.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        unsigned char a = static_cast<unsigned char>(bytes[i]);
        unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
        // Going through unsigned char stops sign extension from spoiling the other half. The bytes
        // 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
        u16 += static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    out = win32::Utf16ToUtf8(u16);
    return bytes.size() % 2 == 0;
}

} // namespace

// `badOffset` may be null and is written only on failure, with the offset of the first byte of the
// bad sequence. Empty text is valid.
bool IsValidUtf8(std::string_view s, size_t* badOffset) {
    size_t i = 0;
    while (i < s.size()) {
        // ASCII eight bytes at a time.
        while (i + 8 <= s.size()) {
            // Copying into a local avoids an unaligned read through a cast pointer.
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            // The mask tests the top bit of all eight bytes at once, so byte order doesn't matter.
            // A hit leaves `i` in place, and the code below steps one character at a time before
            // the fast loop is tried again.
            if (word & 0x8080808080808080ull)
                break;
            i += 8;
        }
        // The fast loop may have consumed the last byte, and reading s[i] would then be out of
        // range.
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

// Returns 0 for an unknown name. An empty name means UTF-8, which is XML's default when nothing is
// declared. The UTF-16 names get their own numbers, so DecodeXmlBytes can tell them apart from the
// single-byte and multi-byte pages.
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

// Reads the raw bytes before any decoding, which works as long as the declaration is in
// ASCII-compatible bytes. It must start at the very first byte. An empty result covers both a
// missing and a malformed declaration; otherwise the name comes back in its original case.
std::string DeclaredEncoding(std::string_view text) {
    if (text.substr(0, 5) != "<?xml")
        return {};
    size_t end = text.find("?>");
    if (end == std::string_view::npos)
        return {};
    // Cutting at "?>" keeps the word "encoding" in the document body from being taken for the
    // declaration's.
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
    // The value ends at the same kind of quote that opened it, so encoding='Big5' gives Big5.
    char q = decl[p++];
    size_t close = decl.find(q, p);
    if (close == std::string_view::npos)
        return {};
    return std::string(decl.substr(p, close - p));
}

// Tries the evidence in order: a byte-order mark, then the zero-byte pattern of unmarked UTF-16,
// then the declared name. UTF-16 found by its bytes is converted without consulting the
// declaration. On failure `error` is filled and `utf8` may hold partial text.
bool DecodeXmlBytes(std::string_view bytes, std::string& utf8, ParseErrorData& error) {
    utf8.clear();
    // Byte-order marks.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        // Dropping the mark puts "<?xml" at offset 0, where DeclaredEncoding looks for it.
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
        // These four bytes are "<?" in UTF-16; a leading zero byte means big-endian. There is no
        // mark to skip, so all the bytes are converted. The explicit length of 4 is needed because
        // a plain literal would end at its first zero.
        bool be = bytes[0] == '\0';
        if (!Utf16ToUtf8Checked(bytes, be, utf8)) {
            SetError(error, XML_E_BADENCODING, "The UTF-16 text ends in the middle of a character.");
            return false;
        }
        return true;
    }

    // Empty input also comes this way: no name, so UTF-8, and it succeeds with empty text.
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
    if ((cp == CP_BIG5 || cp == CP_GB2312) &&
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Plain ASCII reads the same in these code pages as in UTF-8: no
        // converter needs to be made for it.
        utf8.assign(bytes);
        return true;
    }
    if (!win32::ToUtf8(bytes, cp, utf8)) {
        SetError(error, XML_E_INVALIDCHAR,
                 "An invalid character was found in text content (not valid " + name + ").");
        // The position is that of the first U+FFFD (EF BF BD) in the text left by the failed
        // conversion, so it counts UTF-8 bytes rather than source bytes. It is 0 when there is
        // none.
        size_t bad = utf8.find("\xEF\xBF\xBD");
        error.filepos = bad == std::string::npos ? 0 : static_cast<long>(bad);
        return false;
    }
    return true;
}

namespace {

const char* EncodingLabel(UINT codePage) {
    switch (codePage) {
    case CP_BIG5: return "big5";
    case CP_GB2312: return "gb2312";
    case CP_UTF8: return "utf-8";
    default: return "the file's encoding";
    }
}

// Where in the XML text a character stands: only text content and attribute
// values may hold character references.
enum class Place { Text, AttrValue, Name, Comment, Cdata, Pi, Doctype };

const char* PlaceName(Place p) {
    switch (p) {
    case Place::Text: return "text";
    case Place::AttrValue: return "an attribute value";
    case Place::Name: return "an element or attribute name";
    case Place::Comment: return "a comment";
    case Place::Cdata: return "a CDATA section";
    case Place::Pi: return "a processing instruction";
    case Place::Doctype: return "the document type";
    }
    return "";
}

// Rewrites XML text so that a code page can hold it, replacing characters it lacks with references
// where XML allows them. The result is still UTF-8; EncodeXml does the final conversion. The input
// is only viewed, so it must outlive the object, and Run is meant to be called once because the
// staged text is never reset.
class Encoder {
public:
    Encoder(std::string_view utf8, UINT codePage) : in_(utf8), cp_(codePage) { staged_.reserve(utf8.size()); }

    // Splits the text at markup boundaries and passes every piece to Emit in order, so the staged
    // text differs from the input only where a reference was put in.
    bool Run(std::string& error) {
        size_t i = 0;
        const size_t n = in_.size();
        while (i < n) {
            if (in_[i] != '<') {
                size_t e = in_.find('<', i);
                if (e == std::string_view::npos)
                    e = n;
                if (!Emit(i, e, Place::Text, error))
                    return false;
                i = e;
                continue;
            }
            std::string_view rest = in_.substr(i);
            size_t e;
            Place place;
            // The longer openers must be tested before the bare "<!", or comments and CDATA
            // sections would be handled as a document type.
            if (rest.starts_with("<!--")) {
                e = Find(i, "-->");
                place = Place::Comment;
            } else if (rest.starts_with("<![CDATA[")) {
                e = Find(i, "]]>");
                place = Place::Cdata;
            } else if (rest.starts_with("<?")) {
                e = Find(i, "?>");
                place = Place::Pi;
            } else if (rest.starts_with("<!")) {
                e = DoctypeEnd(i);
                place = Place::Doctype;
            } else {
                // Tag moves `i` past the tag itself, so the shared Emit below is skipped.
                if (!Tag(i, error))
                    return false;
                continue;
            }
            if (!Emit(i, e, place, error))
                return false;
            i = e;
        }
        return true;
    }

    const std::string& Staged() const { return staged_; }

private:
    // Returns the offset just past the terminator, or the end of the text when it is missing.
    // Starting two bytes in keeps the '?' of "<?" from also serving as the start of "?>".
    size_t Find(size_t from, std::string_view end) const {
        size_t e = in_.find(end, from + 2);
        return e == std::string_view::npos ? in_.size() : e + end.size();
    }

    // A '>' counts only outside square brackets: in <!DOCTYPE a [<!ELEMENT a ANY>]> the first one
    // is at depth 1 and is passed over.
    size_t DoctypeEnd(size_t from) const {
        int depth = 0;
        for (size_t k = from + 2; k < in_.size(); ++k) {
            if (in_[k] == '[')
                ++depth;
            else if (in_[k] == ']')
                --depth;
            else if (in_[k] == '>' && depth <= 0)
                return k + 1;
        }
        return in_.size();
    }

    // A start or end tag from `i` (at '<') to its '>': names, then quoted values.
    bool Tag(size_t& i, std::string& error) {
        // `i` marks the start of what is not yet emitted, while `k` scans ahead. For <a b="x"> the
        // pieces are <a b=" as a name, x as a value, and "> as a name again.
        size_t k = i;
        const size_t n = in_.size();
        while (k < n && in_[k] != '>') {
            char q = in_[k];
            if (q == '"' || q == '\'') {
                if (!Emit(i, k + 1, Place::Name, error))
                    return false;
                size_t close = in_.find(q, k + 1);
                if (close == std::string_view::npos)
                    close = n;
                if (!Emit(k + 1, close, Place::AttrValue, error))
                    return false;
                // The closing quote is left for the next name piece, but `k` must step past it or
                // it would be read as opening another value. A '>' inside quotes is never seen by
                // the loop.
                i = close;
                k = close;
                if (k < n)
                    ++k;
                continue;
            }
            ++k;
        }
        if (k < n)
            ++k;
        if (!Emit(i, k, Place::Name, error))
            return false;
        i = k;
        return true;
    }

    // Copies the range to the staged text, with `place` deciding what happens to a character the
    // code page lacks. Ranges are cut at ASCII delimiters, so they never split a multi-byte
    // sequence.
    bool Emit(size_t from, size_t to, Place place, std::string& error) {
        size_t i = from;
        while (i < to) {
            unsigned char c = static_cast<unsigned char>(in_[i]);
            if (c < 0x80) {
                staged_ += in_[i++];
                continue;
            }
            char32_t cp;
            size_t len = DecodeUtf8(in_, i, cp);
            if (len == 0) {
                error = "the text is not valid UTF-8 at byte " + std::to_string(i);
                return false;
            }
            std::string_view ch = in_.substr(i, len);
            if (cp_ == CP_UTF8 || win32::IsEncodable(ch, cp_)) {
                staged_.append(ch);
            } else if (place == Place::Text || place == Place::AttrValue) {
                // The longest reference, &#x10FFFF;, takes ten characters and a terminator. U+20AC
                // becomes &#x20AC;.
                char buf[16];
                std::snprintf(buf, sizeof buf, "&#x%X;", static_cast<unsigned>(cp));
                staged_ += buf;
            } else {
                char buf[16];
                std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
                error = std::string("character ") + buf + " cannot be written in " + EncodingLabel(cp_) + " in " +
                        PlaceName(place);
                return false;
            }
            i += len;
        }
        return true;
    }

    std::string_view in_;
    UINT cp_;
    std::string staged_;
};

} // namespace

// Returns false with `out` empty and `error` set. The encoding named in the text's own declaration
// is neither read nor changed here, so `codePage` alone decides the bytes.
bool EncodeXml(std::string_view utf8, UINT codePage, std::string& out, std::string& error) {
    out.clear();
    size_t bad = 0;
    // Has to come first, since the UTF-8 case below is a plain copy with no check of its own.
    if (!IsValidUtf8(utf8, &bad)) {
        error = "the text is not valid UTF-8 at byte " + std::to_string(bad);
        return false;
    }
    if (codePage == CP_UTF8) {
        out.assign(utf8);
        return true;
    }
    // The whole text is tried in one call, so the character-by-character pass runs only when this
    // fails.
    if (win32::FromUtf8(utf8, codePage, out))
        return true;
    // Some characters are missing from the code page: text and attribute
    // values take character references; anywhere else the save fails.
    Encoder enc(utf8, codePage);
    if (!enc.Run(error)) {
        out.clear();
        return false;
    }
    if (!win32::FromUtf8(enc.Staged(), codePage, out)) {
        out.clear();
        error = std::string("the text cannot be written in ") + EncodingLabel(codePage);
        return false;
    }
    return true;
}

} // namespace msxml::detail
