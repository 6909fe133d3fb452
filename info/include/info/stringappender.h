#pragma once
// Builds a long text in a caller's string by appending pieces, taking the
// string's buffer in blocks so that it is not reallocated for every piece.
// The target is not touched by anyone else until Release (or destruction)
// hands the text back to it.
//
//     CString answer;
//     {
//         CStringAppender out(answer);
//         out.Append("[");
//         ...
//     }   // answer holds exactly what was appended
#include "win32/cstring.h"

class CStringAppender {
public:
    explicit CStringAppender(CString& target, int blockSize = 1024);
    virtual ~CStringAppender();
    CStringAppender(const CStringAppender&) = delete;
    CStringAppender& operator=(const CStringAppender&) = delete;

    // Appends a zero-terminated text: 1, or 0 when memory ran out (nothing
    // appended then).
    int Append(const char* text);
    // Gives the buffer back to the target with its length; a later Append
    // goes on after the target's text.
    void Release();
    int GetLength() const { return m_length; }
    int GetCapacity() const { return m_capacity; }
    // A copy of the text appended so far (empty before the first Append).
    CString GetText() const;

private:
    CString& m_target;
    int m_blockSize;
    char* m_buffer = nullptr;
    int m_length = 0;
    int m_capacity = 0;
};
