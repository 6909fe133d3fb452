// Resources prepared ahead on threads of their own while the program starts.
#pragma once

#include "win32/types.h"

namespace win32 {

// Starts decoding the bitmap resource `id` on a thread of its own, for a
// LoadBitmap of it that comes soon (a large picture shown at start); false
// when there is no such resource or no thread to spare. LoadBitmap waits for
// the decode it finds asked for, else decodes as always.
bool PrefetchBitmap(UINT id);

} // namespace win32
