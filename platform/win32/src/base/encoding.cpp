// Code page conversions through ICU. Each thread keeps its own converters, so
// the calls are safe from any thread without locking.
#include "win32/encoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <atomic>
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

// Length of one UTF-8 sequence starting at s[i] (1 for an invalid byte).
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

bool IsDoubleByteCodePage(UINT cp) { return cp == CP_BIG5 || cp == CP_GB2312; }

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
    tc->state.lossy = false;
    ucnv_reset(tc->conv.get());
    std::u16string u16(bytes.size() * 2 + 4, u'\0');
    UChar* target = reinterpret_cast<UChar*>(u16.data());
    UChar* targetLimit = target + u16.size();
    const char* source = bytes.data();
    const char* sourceLimit = bytes.data() + bytes.size();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_toUnicode(tc->conv.get(), &target, targetLimit, &source, sourceLimit, nullptr, true, &err);
    bool ok = U_SUCCESS(err) && !tc->state.lossy;
    u16.resize(static_cast<size_t>(target - reinterpret_cast<UChar*>(u16.data())));
    bool lossy = false;
    out = FromUtf16(u16, &lossy);
    return ok && !lossy;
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
    bool lossy = false;
    std::u16string u16 = ToUtf16(utf8, &lossy);
    if (cp == CP_UTF8) {
        out = FromUtf16(u16, &lossy);
        return !lossy;
    }
    ThreadConverter* tc = Converter(cp);
    if (!tc) {
        for (char16_t c : u16)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        return false;
    }
    tc->state.lossy = false;
    ucnv_reset(tc->conv.get());
    out.resize(u16.size() * static_cast<size_t>(ucnv_getMaxCharSize(tc->conv.get())) + 8);
    char* target = out.data();
    char* targetLimit = out.data() + out.size();
    const UChar* source = reinterpret_cast<const UChar*>(u16.data());
    const UChar* sourceLimit = source + u16.size();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_fromUnicode(tc->conv.get(), &target, targetLimit, &source, sourceLimit, nullptr, true, &err);
    out.resize(static_cast<size_t>(target - out.data()));
    return U_SUCCESS(err) && !tc->state.lossy && !lossy;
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

} // namespace win32
