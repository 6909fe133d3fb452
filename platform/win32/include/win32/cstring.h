#pragma once
// CString: MFC's string class over UTF-8 text.
//
// Lengths and positions count bytes, as MFC's multi-byte strings do; the text is
// kept as UTF-8 in memory and converted to the edition's code page only at the
// edges (files and the wire).
#include "win32/types.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* s) : s_(s ? s : "") {}
    CString(const char* s, int len) : s_(s ? std::string(s, len < 0 ? 0 : static_cast<size_t>(len)) : std::string()) {}
    CString(char ch, int repeat = 1) : s_(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}
    CString(const std::string& s) : s_(s) {}
    CString(std::string&& s) : s_(std::move(s)) {}
    CString(std::string_view s) : s_(s) {}
    CString(const unsigned char* s) : CString(reinterpret_cast<const char*>(s)) {}

    // Access
    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    const char* GetString() const { return s_.c_str(); }
    operator const char*() const { return s_.c_str(); }
    char GetAt(int i) const;
    void SetAt(int i, char ch);
    char operator[](int i) const { return GetAt(i); }
    const std::string& str() const { return s_; }
    std::string& str() { return s_; }
    operator std::string_view() const { return s_; }

    // Raw buffer: GetBuffer gives at least n writable bytes (plus a terminator);
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void Preallocate(int length) { if (length > 0) s_.reserve(static_cast<size_t>(length)); }
    void FreeExtra() { s_.shrink_to_fit(); }

    // Assignment and concatenation
    CString& operator=(const char* s) { s_ = s ? s : ""; return *this; }
    CString& operator=(char ch) { s_.assign(1, ch); return *this; }
    CString& operator=(const std::string& s) { s_ = s; return *this; }
    CString& operator+=(const CString& s) { s_ += s.s_; return *this; }
    CString& operator+=(const char* s) { if (s) s_ += s; return *this; }
    CString& operator+=(char ch) { s_ += ch; return *this; }
    CString& operator+=(const std::string& s) { s_ += s; return *this; }
    void Append(const char* s) { if (s) s_ += s; }
    void Append(const char* s, int len) { if (s && len > 0) s_.append(s, static_cast<size_t>(len)); }
    void Append(const CString& s) { s_ += s.s_; }
    void AppendChar(char ch) { s_ += ch; }
    void SetString(const char* s) { s_ = s ? s : ""; }
    void SetString(const char* s, int len) { s_.assign(s ? s : "", s && len > 0 ? static_cast<size_t>(len) : 0); }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString(std::string(a ? a : "") + b.s_); }
    friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
    friend CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.s_); }

    // Comparison (ordinal on bytes; NoCase folds ASCII letters only, as the
    // system's codes and names are ASCII; other characters compare as bytes)
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;
    int Collate(const char* s) const { return Compare(s); }
    int CollateNoCase(const char* s) const { return CompareNoCase(s); }
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
    friend bool operator>(const CString& a, const CString& b) { return a.s_ > b.s_; }
    friend bool operator<=(const CString& a, const CString& b) { return a.s_ <= b.s_; }
    friend bool operator>=(const CString& a, const CString& b) { return a.s_ >= b.s_; }

    // Extraction
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;
    CString Tokenize(const char* delims, int& start) const;

    // Changes
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);
    void Truncate(int length) { if (length >= 0 && static_cast<size_t>(length) < s_.size()) s_.resize(static_cast<size_t>(length)); }

    // Search: positions are byte offsets, -1 when absent
    int Find(char ch, int start = 0) const;
    int Find(const char* s, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // printf formatting
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    void AppendFormatV(const char* fmt, va_list args);

    // String resources: the text of the id in the current edition's table.
    BOOL LoadString(UINT id);

private:
    std::string s_;
};

using CStringA = CString;

// Where string resources come from: set once by the resource module.
using StringResourceLoader = bool (*)(UINT id, std::string& out);
void SetStringResourceLoader(StringResourceLoader loader);
// Which edition the string resources are of: set once by the resource module
// with the loader, asked at every call (the edition may change). TRUE for the
// traditional-Chinese edition; without a query, TRUE unless the code page is
// GB2312.
using StringResourceEditionQuery = bool (*)();
void SetStringResourceEditionQuery(StringResourceEditionQuery query);
BOOL IsTraditionalStringResources();

template <>
struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
