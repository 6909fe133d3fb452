#pragma once
#include "win32/types.h"

namespace inet::detail {
// Records the calling thread's error code and returns FALSE.
BOOL Fail(DWORD code);
inline BOOL Fail(long code) { return Fail(static_cast<DWORD>(code)); }
} // namespace inet::detail
