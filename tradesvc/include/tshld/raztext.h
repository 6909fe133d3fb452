#pragma once
// Text buffer and small text helpers of the trading-service library.
#include "tsapi/tsobject.h"

#include <cstddef>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

// Growable byte buffer. The text is not zero-terminated while it grows;
// GetText writes a zero byte after the current length.
class RAZTextBuffer {
public:
    explicit RAZTextBuffer(size_t initialCapacity = 0, size_t growthStep = 1024);
    ~RAZTextBuffer();
    RAZTextBuffer(const RAZTextBuffer&) = delete;
    RAZTextBuffer& operator=(const RAZTextBuffer&) = delete;

    // Appends `length` bytes, or the zero-terminated text when `length` is negative.
    void Append(const char* text, long length = -1) {
        if (length > 0 && text && length_ + static_cast<size_t>(length) < capacity_) {
            std::memcpy(bytes_ + length_, text, static_cast<size_t>(length));
            length_ += static_cast<size_t>(length);
            return;
        }
        AppendGrowing(text, length);
    }
    void Append(std::string_view text) { Append(text.data(), static_cast<long>(text.size())); }
    // Room for `length` more bytes at the end: where to write them; Commit
    // then adds the bytes written there (at most `length`).
    char* Room(size_t length) {
        if (length_ + length >= capacity_)
            Reserve(length_ + length + 1);
        return bytes_ + length_;
    }
    void Commit(size_t length) { length_ += length; }
    void AppendByte(char byte);
    // Appends the printf-formatted text, whatever its length.
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Reset();
    // Drops everything after the first `length` bytes (nothing when shorter).
    void Truncate(size_t length) {
        if (length < length_)
            length_ = length;
    }
    const char* GetText();
    size_t GetLength() const { return length_; }
    size_t GetCapacity() const { return capacity_; }
    std::string_view View() const { return std::string_view(bytes_ ? bytes_ : "", length_); }

private:
    void Reserve(size_t needed);
    void AppendGrowing(const char* text, long length);

    char* bytes_ = nullptr;
    size_t capacity_ = 0;
    size_t step_ = 1024;
    size_t length_ = 0;
};

// Writer of separated fields on a text buffer.
class RAZFieldWriter {
public:
    // One separator before every field but the first.
    RAZFieldWriter(char separator, int kind);
    // With `alternate`, the second separator goes before odd-numbered fields and
    // the first before even-numbered ones: ('&', '=', true) gives "a=1&b=2".
    RAZFieldWriter(char first, char second, bool alternate);

    void AddText(const char* text);
    void AddChar(char ch);
    void AddNumber(int number);
    void AddDigit(char ch);                        // non-digits become '0'
    void AddDate(const std::tm& time, bool withCentury); // without: ROC year
    void AddTime(const std::tm* time);             // null gives "000000"
    void AddSecondsOfDay(int seconds);
    void Restart();
    CString GetText();

private:
    void Separate();

    RAZTextBuffer buffer_{1024, 1024};
    char first_ = 0;
    char second_ = 0;
    bool alternate_ = false;
    int count_ = 0;
    bool atStart_ = true;
};

// Percent-encoding of the wire: the UTF-8 text is converted to the edition's
// code page, then letters and digits stay, a blank becomes '+', every other
// byte "%XX" (upper-case hexadecimal).
CString UrlEncode(const char* text);
// The same over bytes already in the wire's code page.
std::string UrlEncodeBytes(std::string_view bytes);
// Reverses UrlEncodeBytes ('+' to blank, "%XX" with 0-9 and A-F to the byte);
// stops at a '%' without two such digits and at an escape of the zero byte.
std::string UrlDecodeBytes(std::string_view text);
// UrlDecodeBytes, then from the edition's code page to UTF-8 (for log texts).
CString UrlDecode(const char* text);

// Standard Base64 with padding and no line breaks; false for missing input
// or when memory for the text runs out.
bool Base64Encode(const unsigned char* bytes, size_t length, CString& out);
// Standard Base64 decoding; false for a malformed text.
bool Base64Decode(std::string_view text, std::string& out);

// The list's texts with the separator between them.
CString JoinTexts(const RAZTextList& list, char separator);

// Process-wide clock offset in seconds: every time stamp of a request and every
// message key uses the local time minus this offset.
void RAZSetClockOffset(int seconds);
int RAZGetClockOffset();
// The current local time minus the clock offset.
std::tm AdjustedNow();

// 0 when a == c and b == d; -1 when (a, b) orders before (c, d); 1 otherwise.
int ComparePairs(long a, long b, long c, long d);

// XML escaping of & > < " ' (ampersand first).
void XmlEscape(CString& text);
CString XmlEscaped(const char* text);
void XmlEscapeAppend(RAZTextBuffer& out, std::string_view text);

// Leading decimal digits (with an optional sign) as a 32-bit integer; 0 when
// there are none.
int LeadingInt(const char* text);
