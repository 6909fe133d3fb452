#pragma once
// Small helpers shared by the base sources.
#include "win32/types.h"
#include "win32/winerror.h"

#include <string_view>

namespace win32::util {

// Sets the thread's last error and returns FALSE.
inline BOOL Fail(DWORD err) {
    SetLastError(err);
    return FALSE;
}

// ASCII letters compare without regard to case; other bytes as they are.
inline char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

inline bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

} // namespace win32::util
