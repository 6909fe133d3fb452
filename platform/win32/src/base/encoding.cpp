// Code page conversions through ICU. Each thread keeps its own converters, so
// the calls are safe from any thread without locking.
#include "win32/encoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

namespace win32 {

namespace {

std::atomic<UINT> g_acp{CP_BIG5};

UINT Resolve(UINT cp) { return cp == CP_ACP ? g_acp.load(std::memory_order_relaxed) : cp; }

// The ICU converter that matches the Windows code page, including the
// vendor extensions Windows maps (950 and 936 tables as Windows ships them).
const char* IcuName(UINT cp, std::string& buf) {
    switch (cp) {
    case CP_BIG5: return "windows-950-2000";
    case CP_GB2312: return "windows-936-2000";
    case CP_UTF8: return "UTF-8";
    case 20127: return "US-ASCII";
    case 28591: return "ISO-8859-1";
    default:
        buf = "windows-" + std::to_string(cp);
        return buf.c_str();
    }
}

struct ConverterCloser {
    void operator()(UConverter* c) const { if (c) ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Set by the callbacks when a character could not be converted.
struct CallbackState {
    bool lossy = false;
};

void ToUCallback(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                 UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR)
        return;
    auto* state = static_cast<CallbackState*>(const_cast<void*>(context));
    state->lossy = true;
    *err = U_ZERO_ERROR;
    static const UChar kReplacement = 0xFFFD;
    ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

void FromUCallback(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                   UChar32, UConverterCallbackReason reason, UErrorCode* err) {
    if (reason > UCNV_IRREGULAR)
        return;
    auto* state = static_cast<CallbackState*>(const_cast<void*>(context));
    state->lossy = true;
    *err = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, err);
}

// One converter per code page per thread, with our callbacks installed.
struct ThreadConverter {
    ConverterPtr conv;
    CallbackState state;
};

ThreadConverter* Converter(UINT cp) {
    thread_local std::map<UINT, std::unique_ptr<ThreadConverter>> cache;
    auto it = cache.find(cp);
    if (it != cache.end())
        return it->second.get();
    std::string buf;
    UErrorCode err = U_ZERO_ERROR;
    UConverter* raw = ucnv_open(IcuName(cp, buf), &err);
    if (U_FAILURE(err) || !raw) {
        if (raw) ucnv_close(raw);
        cache.emplace(cp, nullptr);
        return nullptr;
    }
    auto tc = std::make_unique<ThreadConverter>();
    tc->conv.reset(raw);
    err = U_ZERO_ERROR;
    ucnv_setToUCallBack(raw, ToUCallback, &tc->state, nullptr, nullptr, &err);
    err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(raw, FromUCallback, &tc->state, nullptr, nullptr, &err);
    ThreadConverter* p = tc.get();
    cache.emplace(cp, std::move(tc));
    return p;
}

// UTF-8 to UTF-16; invalid UTF-8 becomes U+FFFD and sets `lossy`.
std::u16string ToUtf16(std::string_view utf8, bool* lossy) {
    std::u16string out;
    if (utf8.empty())
        return out;
    out.resize(utf8.size() + 1);
    int32_t len = 0;
    int32_t subs = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &len,
                         utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, &subs, &err);
    if (U_FAILURE(err))
        len = 0;
    out.resize(static_cast<size_t>(len));
    if (lossy && subs > 0)
        *lossy = true;
    return out;
}

std::string FromUtf16(std::u16string_view u16, bool* lossy) {
    std::string out;
    if (u16.empty())
        return out;
    out.resize(u16.size() * 3 + 1);
    int32_t len = 0;
    int32_t subs = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len,
                       reinterpret_cast<const UChar*>(u16.data()), static_cast<int32_t>(u16.size()),
                       0xFFFD, &subs, &err);
    if (U_FAILURE(err))
        len = 0;
    out.resize(static_cast<size_t>(len));
    if (lossy && subs > 0)
        *lossy = true;
    return out;
}


bool IsDoubleByteCodePage(UINT cp) { return cp == CP_BIG5 || cp == CP_GB2312; }

// ---- ASCII runs
//
// In the double-byte code pages the bytes 0x00-0x7F are the ASCII characters
// themselves, and a byte below 0x40 is never the second byte of a pair (a
// converter meeting one after a lead byte reports the lead byte alone and reads
// the byte as a character of its own). So a text in such a code page can be cut
// before any byte below 0x40, and a UTF-8 text before any ASCII byte, without
// changing how either part converts: ASCII runs are copied as they are and only
// the stretches between them go through the converter.

bool HasAsciiRuns(UINT cp) { return IsDoubleByteCodePage(cp); }

// Index of the first byte at or after `i` that is not ASCII (s.size() if none).
size_t AsciiRunEnd(std::string_view s, size_t i) {
    const size_t n = s.size();
    const char* p = s.data();
    // Eight bytes at a time while no high bit is set.
    while (i + 8 <= n) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull)
            break;
        i += 8;
    }
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    return i;
}

// Appends the UTF-8 of UTF-16 text to `out`; lone surrogates become U+FFFD and
// set `lossy`.
void AppendUtf16AsUtf8(std::u16string_view u16, std::string& out, bool* lossy) {
    if (u16.empty())
        return;
    size_t start = out.size();
    out.resize(start + u16.size() * 3 + 1);
    int32_t len = 0;
    int32_t subs = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data() + start, static_cast<int32_t>(out.size() - start), &len,
                       reinterpret_cast<const UChar*>(u16.data()), static_cast<int32_t>(u16.size()), 0xFFFD,
                       &subs, &err);
    if (U_FAILURE(err))
        len = 0;
    out.resize(start + static_cast<size_t>(len));
    if (lossy && subs > 0)
        *lossy = true;
}

// Code page bytes through the converter, appended to `out` as UTF-8; false when
// the converter failed or met bytes it could not map.
bool AppendConvertedToUtf8(ThreadConverter* tc, std::string_view bytes, std::u16string& u16, std::string& out) {
    tc->state.lossy = false;
    ucnv_reset(tc->conv.get());
    u16.resize(bytes.size() * 2 + 4);
    UChar* begin = reinterpret_cast<UChar*>(u16.data());
    UChar* target = begin;
    const char* source = bytes.data();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_toUnicode(tc->conv.get(), &target, begin + u16.size(), &source, bytes.data() + bytes.size(), nullptr, true,
                   &err);
    bool ok = U_SUCCESS(err) && !tc->state.lossy;
    bool lossy = false;
    AppendUtf16AsUtf8(std::u16string_view(u16.data(), static_cast<size_t>(target - begin)), out, &lossy);
    return ok && !lossy;
}

// UTF-8 through the converter, appended to `out` in the code page; false when a
// character is missing from it or the UTF-8 is invalid.
bool AppendConvertedFromUtf8(ThreadConverter* tc, std::string_view utf8, std::string& out) {
    bool lossy = false;
    std::u16string u16 = ToUtf16(utf8, &lossy);
    if (u16.empty())
        return !lossy;
    tc->state.lossy = false;
    ucnv_reset(tc->conv.get());
    size_t start = out.size();
    out.resize(start + u16.size() * static_cast<size_t>(ucnv_getMaxCharSize(tc->conv.get())) + 8);
    char* target = out.data() + start;
    const UChar* source = reinterpret_cast<const UChar*>(u16.data());
    UErrorCode err = U_ZERO_ERROR;
    ucnv_fromUnicode(tc->conv.get(), &target, out.data() + out.size(), &source, source + u16.size(), nullptr, true,
                     &err);
    out.resize(static_cast<size_t>(target - out.data()));
    return U_SUCCESS(err) && !tc->state.lossy && !lossy;
}

} // namespace

UINT GetACP() { return g_acp.load(std::memory_order_relaxed); }

void SetACP(UINT codePage) {
    if (codePage == CP_BIG5 || codePage == CP_GB2312 || codePage == CP_UTF8)
        g_acp.store(codePage, std::memory_order_relaxed);
}

bool ToUtf8(std::string_view bytes, UINT codePage, std::string& out) {
    out.clear();
    UINT cp = Resolve(codePage);
    if (bytes.empty())
        return true;
    if (cp == CP_UTF8) {
        bool lossy = false;
        out = FromUtf16(ToUtf16(bytes, &lossy), &lossy);
        return !lossy;
    }
    ThreadConverter* tc = Converter(cp);
    if (!tc) {
        // Unknown code page: keep ASCII, replace the rest.
        for (char c : bytes)
            out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : std::string("\xEF\xBF\xBD");
        return false;
    }
    std::u16string u16;
    if (!HasAsciiRuns(cp))
        return AppendConvertedToUtf8(tc, bytes, u16, out);
    // ASCII runs as they are; the stretches from a non-ASCII byte up to the next
    // byte below 0x40 through the converter.
    out.reserve(bytes.size() + bytes.size() / 2 + 8);
    bool ok = true;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t stretch = AsciiRunEnd(bytes, i);
        out.append(bytes.data() + i, stretch - i);
        if (stretch == bytes.size())
            break;
        size_t end = stretch + 1;
        while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) >= 0x40)
            ++end;
        if (!AppendConvertedToUtf8(tc, bytes.substr(stretch, end - stretch), u16, out))
            ok = false;
        i = end;
    }
    return ok;
}

std::string ToUtf8(std::string_view bytes, UINT codePage) {
    std::string out;
    ToUtf8(bytes, codePage, out);
    return out;
}

bool FromUtf8(std::string_view utf8, UINT codePage, std::string& out) {
    out.clear();
    UINT cp = Resolve(codePage);
    if (utf8.empty())
        return true;
    if (cp == CP_UTF8) {
        bool lossy = false;
        out = FromUtf16(ToUtf16(utf8, &lossy), &lossy);
        return !lossy;
    }
    ThreadConverter* tc = Converter(cp);
    if (!tc) {
        bool lossy = false;
        for (char16_t c : ToUtf16(utf8, &lossy))
            out += c < 0x80 ? static_cast<char>(c) : '?';
        return false;
    }
    if (!HasAsciiRuns(cp))
        return AppendConvertedFromUtf8(tc, utf8, out);
    // ASCII runs as they are; the stretches between them through the converter.
    out.reserve(utf8.size() + 8);
    bool ok = true;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t stretch = AsciiRunEnd(utf8, i);
        out.append(utf8.data() + i, stretch - i);
        if (stretch == utf8.size())
            break;
        size_t end = stretch + 1;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80)
            ++end;
        if (!AppendConvertedFromUtf8(tc, utf8.substr(stretch, end - stretch), out))
            ok = false;
        i = end;
    }
    return ok;
}

std::string FromUtf8(std::string_view utf8, UINT codePage) {
    std::string out;
    FromUtf8(utf8, codePage, out);
    return out;
}

bool IsEncodable(std::string_view utf8, UINT codePage) {
    std::string out;
    return FromUtf8(utf8, codePage, out);
}

size_t PrefixFittingBytes(std::string_view utf8, UINT codePage, size_t maxBytes) {
    UINT cp = Resolve(codePage);
    size_t used = 0;
    size_t i = 0;
    std::string encoded;
    while (i < utf8.size()) {
        size_t n = Utf8SeqLen(utf8, i);
        size_t cost;
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            cost = 1;
        } else if (cp == CP_UTF8) {
            cost = n == 1 ? 3 : n; // an invalid byte becomes U+FFFD
        } else {
            FromUtf8(utf8.substr(i, n), cp, encoded);
            cost = encoded.size();
        }
        if (used + cost > maxBytes)
            break;
        used += cost;
        i += n;
    }
    return i;
}

std::string LimitBytes(std::string_view utf8, UINT codePage, size_t maxBytes) {
    return std::string(utf8.substr(0, PrefixFittingBytes(utf8, codePage, maxBytes)));
}

size_t EncodedBoundary(std::string_view bytes, UINT codePage, size_t maxBytes) {
    UINT cp = Resolve(codePage);
    size_t limit = maxBytes < bytes.size() ? maxBytes : bytes.size();
    size_t i = 0;
    while (i < limit) {
        size_t n = 1;
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (cp == CP_UTF8)
            n = Utf8SeqLen(bytes, i);
        else if (IsDoubleByteCodePage(cp) && c >= 0x81 && c <= 0xFE && i + 1 < bytes.size())
            n = 2;
        if (i + n > limit)
            break;
        i += n;
    }
    return i;
}

std::u16string Utf8ToUtf16(std::string_view utf8) { return ToUtf16(utf8, nullptr); }

std::string Utf16ToUtf8(std::u16string_view utf16) { return FromUtf16(utf16, nullptr); }

size_t Utf8SeqLen(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size())
        return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
            return 1;
    return n;
}

size_t Utf8Boundary(std::string_view utf8, size_t maxBytes) {
    if (utf8.size() <= maxBytes)
        return utf8.size();
    size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

size_t CopyUtf8Field(char* dst, size_t size, std::string_view utf8) {
    if (!dst || size == 0)
        return 0;
    size_t n = Utf8Boundary(utf8, size - 1);
    std::memcpy(dst, utf8.data(), n);
    std::memset(dst + n, 0, size - n);
    return n;
}

} // namespace win32
