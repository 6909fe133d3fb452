/*
 * Implements a byte string over the std::string `s_`, plus process-wide hooks for resource
 * strings. Indexes and lengths count bytes, not characters, so a cut can fall inside a multi-byte
 * character. Bad indexes are clamped, ignored or answered with an empty result instead of
 * throwing, and null text arguments mostly act as empty text. Formatting builds its result in a
 * separate string before touching `s_`, and resource loading fills a local string that is swapped
 * in only on success.
 */
#include "win32/cstring.h"

#include "win32/encoding.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Atomic, so a hook can be installed while other threads read it; null means none is installed.
std::atomic<StringResourceLoader> g_loader{nullptr};
std::atomic<StringResourceEditionQuery> g_edition{nullptr};

// ASCII only and independent of the C locale: bytes from 0x80 up pass through unchanged.
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

} // namespace

void SetStringResourceLoader(StringResourceLoader loader) { g_loader = loader; }

void SetStringResourceEditionQuery(StringResourceEditionQuery query) { g_edition = query; }

BOOL IsTraditionalStringResources() {
    // One load into a local keeps the null test and the call on the same pointer, even if the hook
    // is replaced in between.
    StringResourceEditionQuery query = g_edition.load();
    if (query) return query() ? TRUE : FALSE;
    // Without a query, every code page except CP_GB2312 counts as traditional, CP_UTF8 included.
    return win32::GetACP() != CP_GB2312 ? TRUE : FALSE;
}

char CString::GetAt(int i) const {
    // The sign test must come first: a negative int cast to size_t becomes a huge value.
    if (i < 0 || static_cast<size_t>(i) >= s_.size())
        return '\0';
    return s_[static_cast<size_t>(i)];
}

void CString::SetAt(int i, char ch) {
    if (i >= 0 && static_cast<size_t>(i) < s_.size())
        s_[static_cast<size_t>(i)] = ch;
}

// Grows the string itself, never shrinks it: "abc" with GetBuffer(10) has size 10, padded with
// NULs, until ReleaseBuffer cuts it back. The pointer is good only until `s_` reallocates.
char* CString::GetBuffer(int minLength) {
    if (minLength > 0 && static_cast<size_t>(minLength) > s_.size())
        s_.resize(static_cast<size_t>(minLength), '\0');
    return s_.data();
}

char* CString::GetBufferSetLength(int length) {
    s_.resize(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
    // A negative length means the caller wrote a C string, so the text ends at its first NUL. A
    // length beyond the current size is ignored.
    if (newLength < 0)
        s_.resize(std::strlen(s_.c_str()));
    else if (static_cast<size_t>(newLength) <= s_.size())
        s_.resize(static_cast<size_t>(newLength));
}

// strcmp stops at the first NUL, so bytes after an embedded one don't count. The result is
// normalised to -1, 0 or 1.
int CString::Compare(const char* s) const {
    int r = std::strcmp(s_.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const {
    const char* a = s_.c_str();
    const char* b = s ? s : "";
    for (;; ++a, ++b) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
        unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

CString CString::Mid(int first) const {
    if (first < 0) first = 0;
    // substr throws when the start lies past the end, hence the test. It clamps an excessive count
    // by itself.
    if (static_cast<size_t>(first) >= s_.size()) return CString();
    return CString(s_.substr(static_cast<size_t>(first)));
}

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count <= 0 || static_cast<size_t>(first) >= s_.size()) return CString();
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    if (count <= 0) return CString();
    return CString(s_.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0) return CString();
    // Clamped so that the subtraction below cannot wrap around.
    size_t n = std::min(s_.size(), static_cast<size_t>(count));
    return CString(s_.substr(s_.size() - n));
}

CString CString::SpanIncluding(const char* set) const {
    // npos means no byte lies outside the set, so the whole string is the span. An empty set gives
    // an empty span.
    size_t n = s_.find_first_not_of(set ? set : "");
    return CString(n == std::string::npos ? s_ : s_.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const {
    size_t n = s_.find_first_of(set ? set : "");
    return CString(n == std::string::npos ? s_ : s_.substr(0, n));
}

// `start` is the cursor between calls, and -1 signals the end. With "a,,b" and ",", start 0 gives
// "a" and moves to 2; the next call skips the second comma, gives "b" and moves to 4; the third
// gives an empty string and -1. Runs of delimiters therefore yield no empty tokens.
CString CString::Tokenize(const char* delims, int& start) const {
    if (start < 0 || static_cast<size_t>(start) >= s_.size()) {
        start = -1;
        return CString();
    }
    const char* d = delims ? delims : "";
    size_t from = s_.find_first_not_of(d, static_cast<size_t>(start));
    if (from == std::string::npos) {
        start = -1;
        return CString();
    }
    size_t to = s_.find_first_of(d, from);
    if (to == std::string::npos) to = s_.size();
    // Steps over one delimiter, or stays at the size when the token reached the end, so the last
    // token is still returned with a non-negative cursor.
    start = static_cast<int>(to + (to < s_.size() ? 1 : 0));
    return CString(s_.substr(from, to - from));
}

CString& CString::MakeUpper() { for (char& c : s_) c = AsciiUpper(c); return *this; }
CString& CString::MakeLower() { for (char& c : s_) c = AsciiLower(c); return *this; }
CString& CString::MakeReverse() { std::reverse(s_.begin(), s_.end()); return *this; }

int CString::Replace(char oldCh, char newCh) {
    int n = 0;
    for (char& c : s_)
        if (c == oldCh) { c = newCh; ++n; }
    return n;
}

int CString::Replace(const char* oldText, const char* newText) {
    // An empty search text would match at every position without advancing `pos`, and the loop
    // would never end.
    if (!oldText || !*oldText) return 0;
    const std::string from(oldText), to(newText ? newText : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        size_t hit = s_.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s_, pos, hit - pos);
        out += to;
        // Continues after the match, so matches don't overlap and inserted text isn't searched
        // again: replacing "aa" with "b" in "aaa" gives "ba" and returns 1.
        pos = hit + from.size();
        ++n;
    }
    if (n) {
        out.append(s_, pos, std::string::npos);
        s_.swap(out);
    }
    return n;
}

int CString::Remove(char ch) {
    size_t before = s_.size();
    // std::remove only moves the kept bytes forward; erase then drops the leftover tail.
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char ch) {
    // A negative index inserts at the front, one past the end appends.
    index = std::clamp(index, 0, GetLength());
    s_.insert(s_.begin() + index, ch);
    return GetLength();
}

int CString::Insert(int index, const char* s) {
    index = std::clamp(index, 0, GetLength());
    if (s) s_.insert(static_cast<size_t>(index), s);
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    if (count > 0 && static_cast<size_t>(index) < s_.size())
        s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < s_.size() && IsSpace(s_[i])) ++i;
    s_.erase(0, i);
    return *this;
}
CString& CString::TrimRight() {
    size_t n = s_.size();
    while (n > 0 && IsSpace(s_[n - 1])) --n;
    s_.resize(n);
    return *this;
}
CString& CString::TrimLeft(const char* set) {
    size_t i = s_.find_first_not_of(set ? set : "");
    // npos means every byte is in the set, so everything goes. An empty set finds index 0 and
    // trims nothing.
    s_.erase(0, i == std::string::npos ? s_.size() : i);
    return *this;
}
CString& CString::TrimRight(const char* set) {
    size_t i = s_.find_last_not_of(set ? set : "");
    s_.resize(i == std::string::npos ? 0 : i + 1);
    return *this;
}
CString& CString::TrimLeft(char ch) { const char set[2] = {ch, 0}; return TrimLeft(set); }
CString& CString::TrimRight(char ch) { const char set[2] = {ch, 0}; return TrimRight(set); }
CString& CString::Trim() { TrimRight(); return TrimLeft(); }
CString& CString::Trim(char ch) { TrimRight(ch); return TrimLeft(ch); }
CString& CString::Trim(const char* set) { TrimRight(set); return TrimLeft(set); }

int CString::Find(char ch, int start) const {
    if (start < 0) start = 0;
    size_t r = s_.find(ch, static_cast<size_t>(start));
    return r == std::string::npos ? -1 : static_cast<int>(r);
}

int CString::Find(const char* s, int start) const {
    if (start < 0) start = 0;
    // A start equal to the size is allowed, so an empty `s` is found there.
    if (static_cast<size_t>(start) > s_.size()) return -1;
    size_t r = s_.find(s ? s : "", static_cast<size_t>(start));
    return r == std::string::npos ? -1 : static_cast<int>(r);
}

int CString::ReverseFind(char ch) const {
    size_t r = s_.rfind(ch);
    return r == std::string::npos ? -1 : static_cast<int>(r);
}

int CString::FindOneOf(const char* set) const {
    size_t r = s_.find_first_of(set ? set : "");
    return r == std::string::npos ? -1 : static_cast<int>(r);
}

namespace {

// Formats into a string of its own: the arguments may point into the CString
// being formatted.
std::string Formatted(const char* fmt, va_list args) {
    if (!fmt) return {};
    char small[256];
    va_list copy;
    // vsnprintf leaves the list it reads unusable, so the first pass consumes a copy and `args`
    // stays fresh for a second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    // `n` excludes the terminator: 255 characters still fit the stack buffer, 256 need the second
    // pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), fmt, args);
    big.resize(static_cast<size_t>(n));
    return big;
}

} // namespace

void CString::AppendFormatV(const char* fmt, va_list args) { s_ += Formatted(fmt, args); }

// A null format or a formatting error leaves the string empty, while AppendFormatV then leaves it
// unchanged.
void CString::FormatV(const char* fmt, va_list args) { s_ = Formatted(fmt, args); }

void CString::Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    FormatV(fmt, ap);
    va_end(ap);
}

void CString::AppendFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    AppendFormatV(fmt, ap);
    va_end(ap);
}

BOOL CString::LoadString(UINT id) {
    StringResourceLoader loader = g_loader.load();
    std::string text;
    // The loader writes to a local, so a failed load keeps the old text.
    if (!loader || !loader(id, text)) return FALSE;
    s_.swap(text);
    return TRUE;
}
