/*
 * Splits a character range into tokens, the first taken by the constructor and one more by each
 * Advance. Leading delimiters are skipped before a token is collected, so runs of them yield no
 * empty tokens, and an empty token means the end.
 */
#include "trade/strategy/tokeniterator.h"

#include <cstring>

namespace {

bool IsDelimiter(char c, const std::string& delimiters) {
    return delimiters.find(c) != std::string::npos;
}

} // namespace

TokenIterator::TokenIterator(const char* begin, const char* end, const char* delimiters)
    : m_pos(begin), m_end(begin && end && end >= begin ? end : begin),
      m_delimiters(delimiters ? delimiters : "") {
    Advance();
}

void TokenIterator::Advance() {
    m_token.clear();
    if (!m_pos)
        return;
    m_pos = SkipDelimiters(m_pos, m_end, m_delimiters.c_str());
    const char* start = m_pos;
    while (m_pos != m_end && !IsDelimiter(*m_pos, m_delimiters))
        ++m_pos;
    m_token.assign(start, m_pos);
}

const char* SkipDelimiters(const char* begin, const char* end, const char* delimiters) {
    if (!begin || !end || !delimiters || !*delimiters)
        return begin;
    // The length leaves out the terminating zero, so a zero byte in the range is not a delimiter.
    const std::size_t count = std::strlen(delimiters);
    while (begin != end && std::memchr(delimiters, static_cast<unsigned char>(*begin), count))
        ++begin;
    return begin;
}
