#include "tshld/raztext.h"

#include "win32/encoding.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

// ---------------------------------------------------------------------------
// RAZTextBuffer

RAZTextBuffer::RAZTextBuffer(size_t initialCapacity, size_t growthStep)
    : step_(growthStep ? growthStep : 1024) {
    if (initialCapacity) {
        bytes_ = static_cast<char*>(std::malloc(initialCapacity));
        if (!bytes_)
            throw std::bad_alloc();
        capacity_ = initialCapacity;
    }
}

RAZTextBuffer::~RAZTextBuffer() { std::free(bytes_); }

void RAZTextBuffer::Reserve(size_t needed) {
    if (needed <= capacity_)
        return;
    size_t capacity = capacity_;
    if (needed - capacity > step_) {
        // Whole growth steps that cover the need.
        size_t steps = (needed - capacity + step_ - 1) / step_;
        capacity += steps * step_;
    } else {
        capacity += step_;
    }
    // realloc keeps the bytes up to the capacity; large blocks usually grow in place.
    char* grown = static_cast<char*>(std::realloc(bytes_, capacity));
    if (!grown)
        throw std::bad_alloc();
    bytes_ = grown;
    capacity_ = capacity;
}

void RAZTextBuffer::AppendGrowing(const char* text, long length) {
    if (!text || length == 0)
        return;
    size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    if (n == 0)
        return;
    Reserve(length_ + n + 1);
    std::memcpy(bytes_ + length_, text, n);
    length_ += n;
}

void RAZTextBuffer::AppendByte(char byte) {
    Reserve(length_ + 2);
    bytes_[length_++] = byte;
}

void RAZTextBuffer::AppendFormat(const char* format, ...) {
    char scratch[2048];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(scratch, sizeof scratch, format, args);
    va_end(args);
    if (n < 0) {
        va_end(copy);
        return;
    }
    if (static_cast<size_t>(n) < sizeof scratch) {
        va_end(copy);
        Append(scratch, n);
        return;
    }
    // A long text is formatted in full, never dropped.
    Reserve(length_ + static_cast<size_t>(n) + 1);
    std::vsnprintf(bytes_ + length_, static_cast<size_t>(n) + 1, format, copy);
    va_end(copy);
    length_ += static_cast<size_t>(n);
}

void RAZTextBuffer::Reset() { length_ = 0; }

const char* RAZTextBuffer::GetText() {
    Reserve(length_ + 1);
    bytes_[length_] = '\0';
    return bytes_;
}

// ---------------------------------------------------------------------------
// RAZFieldWriter

RAZFieldWriter::RAZFieldWriter(char separator, int /*kind*/) : first_(separator), second_(separator) {}

RAZFieldWriter::RAZFieldWriter(char first, char second, bool alternate)
    : first_(first), second_(second), alternate_(alternate) {}

void RAZFieldWriter::Separate() {
    if (atStart_) {
        atStart_ = false;
    } else if (alternate_) {
        buffer_.AppendByte((count_ % 2) ? second_ : first_);
    } else {
        buffer_.AppendByte(first_);
    }
    ++count_;
}

void RAZFieldWriter::AddText(const char* text) {
    Separate();
    buffer_.Append(text ? text : "", -1);
}

void RAZFieldWriter::AddChar(char ch) {
    Separate();
    buffer_.AppendByte(ch);
}

void RAZFieldWriter::AddNumber(int number) {
    Separate();
    buffer_.AppendFormat("%d", number);
}

void RAZFieldWriter::AddDigit(char ch) {
    Separate();
    buffer_.AppendByte((ch >= '0' && ch <= '9') ? ch : '0');
}

void RAZFieldWriter::AddDate(const std::tm& t, bool withCentury) {
    Separate();
    if (withCentury)
        buffer_.AppendFormat("%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    else
        buffer_.AppendFormat("%02d%02d%02d", t.tm_year + 1900 - 1911, t.tm_mon + 1, t.tm_mday);
}

void RAZFieldWriter::AddTime(const std::tm* t) {
    Separate();
    if (!t)
        buffer_.Append("000000", 6);
    else
        buffer_.AppendFormat("%02d%02d%02d", t->tm_hour, t->tm_min, t->tm_sec);
}

void RAZFieldWriter::AddSecondsOfDay(int seconds) {
    Separate();
    buffer_.AppendFormat("%02d%02d%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void RAZFieldWriter::Restart() {
    count_ = 0;
    atStart_ = true;
}

CString RAZFieldWriter::GetText() { return CString(std::string(buffer_.View())); }

// ---------------------------------------------------------------------------
// Percent-encoding

namespace raztext_detail {

inline bool IsAlnum(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

inline int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::atomic<int> g_clockOffset{0};

} // namespace raztext_detail

std::string UrlEncodeBytes(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        if (c == 0)
            break;
        if (raztext_detail::IsAlnum(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

CString UrlEncode(const char* text) {
    if (!text || !*text)
        return CString();
    std::string wire;
    win32::FromUtf8(text, CP_ACP, wire);
    return CString(UrlEncodeBytes(wire));
}

std::string UrlDecodeBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            break;
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= text.size())
                break;
            int hi = raztext_detail::HexValue(static_cast<unsigned char>(text[i + 1]));
            int lo = raztext_detail::HexValue(static_cast<unsigned char>(text[i + 2]));
            if (hi < 0 || lo < 0)
                break;
            int v = hi * 16 + lo;
            if (v == 0)
                break;
            out += static_cast<char>(v);
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

CString UrlDecode(const char* text) {
    if (!text)
        return CString();
    return CString(win32::ToUtf8(UrlDecodeBytes(text), CP_ACP));
}

// ---------------------------------------------------------------------------
// Base64

bool Base64Encode(const unsigned char* bytes, size_t length, CString& out) {
    if (!bytes)
        return false;
    std::string s;
    try {
        s.reserve((length + 2) / 3 * 4);
    } catch (const std::exception&) {
        return false;   // no memory for the text (or a length no text can hold)
    }
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        s += raztext_detail::kBase64[(v >> 18) & 63];
        s += raztext_detail::kBase64[(v >> 12) & 63];
        s += raztext_detail::kBase64[(v >> 6) & 63];
        s += raztext_detail::kBase64[v & 63];
    }
    if (length - i == 1) {
        unsigned v = bytes[i] << 16;
        s += raztext_detail::kBase64[(v >> 18) & 63];
        s += raztext_detail::kBase64[(v >> 12) & 63];
        s += "==";
    } else if (length - i == 2) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        s += raztext_detail::kBase64[(v >> 18) & 63];
        s += raztext_detail::kBase64[(v >> 12) & 63];
        s += raztext_detail::kBase64[(v >> 6) & 63];
        s += '=';
    }
    out = CString(std::move(s));
    return true;
}

bool Base64Decode(std::string_view text, std::string& out) {
    out.clear();
    if (text.size() % 4 != 0)
        return false;
    auto value = [](char c) -> int {
        const char* p = std::strchr(raztext_detail::kBase64, c);
        return (c && p) ? static_cast<int>(p - raztext_detail::kBase64) : -1;
    };
    for (size_t i = 0; i < text.size(); i += 4) {
        int a = value(text[i]), b = value(text[i + 1]);
        if (a < 0 || b < 0)
            return false;
        bool last = i + 4 == text.size();
        int c = text[i + 2] == '=' && last ? -2 : value(text[i + 2]);
        int d = text[i + 3] == '=' && last ? -2 : value(text[i + 3]);
        if (c == -1 || d == -1 || (c == -2 && d != -2))
            return false;
        out += static_cast<char>((a << 2) | (b >> 4));
        if (c >= 0)
            out += static_cast<char>(((b & 15) << 4) | (c >> 2));
        if (d >= 0)
            out += static_cast<char>(((c & 3) << 6) | d);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Lists, clock, comparison, escaping

CString JoinTexts(const RAZTextList& list, char separator) {
    std::string s;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i)
            s += separator;
        s += list[i].str();
    }
    return CString(std::move(s));
}

void RAZSetClockOffset(int seconds) { raztext_detail::g_clockOffset = seconds; }
int RAZGetClockOffset() { return raztext_detail::g_clockOffset; }

std::tm AdjustedNow() {
    std::time_t now = std::time(nullptr) - raztext_detail::g_clockOffset;
    // A request asks for the time a few times within the same second (its
    // credential stamp, its cipher key): the thread keeps the last
    // conversion instead of running the time zone rules again.
    thread_local std::time_t lastTime = -1;
    thread_local std::tm last{};
    if (now != lastTime) {
        std::tm t{};
        localtime_r(&now, &t);
        last = t;
        lastTime = now;
    }
    return last;
}

int ComparePairs(long a, long b, long c, long d) {
    if (a == c && b == d)
        return 0;
    if (a < c || (a == c && b < d))
        return -1;
    return 1;
}

namespace raztext_detail {

// The characters XML text escapes, by byte value.
struct XmlSpecials {
    bool table[256] = {};
    constexpr XmlSpecials() {
        for (unsigned char c : {'&', '<', '>', '"', '\''})
            table[c] = true;
    }
};
constexpr XmlSpecials kXmlSpecials;

} // namespace raztext_detail

void XmlEscapeAppend(RAZTextBuffer& out, std::string_view text) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!raztext_detail::kXmlSpecials.table[static_cast<unsigned char>(text[i])])
            continue;
        const char* rep;
        long repLength;
        switch (text[i]) {
        case '&': rep = "&amp;"; repLength = 5; break;
        case '>': rep = "&gt;"; repLength = 4; break;
        case '<': rep = "&lt;"; repLength = 4; break;
        case '"': rep = "&quot;"; repLength = 6; break;
        default: rep = "&apos;"; repLength = 6; break;
        }
        out.Append(text.data() + start, static_cast<long>(i - start));
        out.Append(rep, repLength);
        start = i + 1;
    }
    out.Append(text.data() + start, static_cast<long>(text.size() - start));
}

CString XmlEscaped(const char* text) {
    if (!text)
        return CString();
    if (!std::strpbrk(text, "&<>\"'"))
        return CString(text);
    RAZTextBuffer b(std::strlen(text) + 64, 1024);
    XmlEscapeAppend(b, text);
    return CString(std::string(b.View()));
}

void XmlEscape(CString& text) {
    if (text.FindOneOf("&<>\"'") >= 0)
        text = XmlEscaped(text.GetString());
}

int LeadingInt(const char* text) {
    if (!text)
        return 0;
    long long v = std::strtoll(text, nullptr, 10);
    if (v > 2147483647LL)
        return 2147483647;
    if (v < -2147483647LL - 1)
        return -2147483647 - 1;
    return static_cast<int>(v);
}
