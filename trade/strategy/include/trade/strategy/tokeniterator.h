#pragma once
// Splits a range of characters into tokens separated by any character of a
// delimiter set. Runs of delimiters give no empty tokens; no character other
// than the delimiters has a meaning (no quotes, no escapes).
//
//     for (TokenIterator it(text, text + len, ","); !it.IsEnd(); it.Advance())
//         Use(it.GetToken());
#include "win32/cstring.h"

#include <string>

class TokenIterator {
public:
    // The end marker of a range of tokens: no range, no token.
    TokenIterator() = default;
    // Keeps the range (not owned: it must outlive the iterator) and a copy of
    // the delimiters, and reads the first token.
    TokenIterator(const char* begin, const char* end, const char* delimiters);

    // Reads the next token.
    void Advance();
    // A copy of the current token, every byte of it.
    CString GetToken() const { return CString(m_token.data(), static_cast<int>(m_token.size())); }
    // Exhausted: the range is read to its end and no token is left.
    bool IsEnd() const { return m_pos == m_end && m_token.empty(); }

private:
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
    std::string m_token;
    std::string m_delimiters;
};

// The first position of [begin, end) whose character is not a delimiter, or end.
const char* SkipDelimiters(const char* begin, const char* end, const char* delimiters);
