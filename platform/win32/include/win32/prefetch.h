// Resources prepared ahead on threads of their own while the program starts.
#pragma once

#include "win32/types.h"

namespace win32 {

// Starts decoding the bitmap resource `id` on a thread of its own, for a
// LoadBitmap of it that comes soon (a large picture shown at start); false
// when there is no such resource or no thread to spare. LoadBitmap waits for
// the decode it finds asked for, else decodes as always.
bool PrefetchBitmap(UINT id);

// Makes the fonts of the faces the program draws in on a thread of its own,
// once the edition is chosen, so that the font database's shared tables are
// ready for the user-interface thread's fonts; false without Qt or a thread.
bool PrefetchFontFallbacks();

} // namespace win32
