#include "info/stringappender.h"

#include <climits>
#include <cstring>
#include <new>

CStringAppender::CStringAppender(CString& target, int blockSize)
    : m_target(target), m_blockSize(blockSize > 0 ? blockSize : 1024) {}

CStringAppender::~CStringAppender() { Release(); }

int CStringAppender::Append(const char* text) {
    if (!text)
        return 1;
    const std::size_t n = std::strlen(text);
    // Worked out in 64 bits: with a very large block the sum would not fit an int.
    const long long room = static_cast<long long>(INT_MAX) - 1 - m_length - m_blockSize;
    if (room < 0 || n > static_cast<unsigned long long>(room))
        return 0;  // the text would not fit in a string at all
    const int size = static_cast<int>(n);
    if (m_capacity < m_length + size + 1) {
        // The text written so far: the buffer's, or the target's own when no
        // buffer is held (after a Release the next piece goes after it).
        const int length = m_buffer ? m_length : static_cast<int>(std::strlen(m_target.GetString()));
        const long long left = static_cast<long long>(INT_MAX) - 1 - length - m_blockSize;
        if (left < 0 || n > static_cast<unsigned long long>(left))
            return 0;
        Release();
        // The smallest multiple of the block above what the text will hold.
        const int capacity = m_blockSize * ((length + m_blockSize + size) / m_blockSize);
        try {
            m_buffer = m_target.GetBuffer(capacity);
        } catch (const std::bad_alloc&) {
            m_buffer = nullptr;
        }
        if (!m_buffer) {
            m_length = static_cast<int>(std::strlen(m_target.GetString()));
            return 0;
        }
        m_capacity = capacity;
        m_length = length;
    }
    std::memcpy(m_buffer + m_length, text, n + 1);
    m_length += size;
    return 1;
}

void CStringAppender::Release() {
    if (!m_buffer)
        return;
    m_target.ReleaseBuffer(-1);
    m_buffer = nullptr;
    m_length = 0;
    m_capacity = 0;
}

CString CStringAppender::GetText() const { return m_buffer ? CString(m_buffer) : CString(); }
