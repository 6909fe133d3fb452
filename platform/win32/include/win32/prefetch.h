// Resources prepared ahead on threads of their own while the program starts.
#pragma once

#include "win32/types.h"

#include <cstddef>
#include <functional>

namespace win32 {

// Starts decoding the bitmap resource `id` on a thread of its own, for a
// LoadBitmap of it that comes soon (a large picture shown at start); false
// when there is no such resource or no thread to spare. LoadBitmap waits for
// the decode it finds asked for and running, else decodes as always (the
// thread then has nothing to do).
bool PrefetchBitmap(UINT id);

// Fills the font database's table of the installed faces on a thread of its
// own, once the edition is chosen, so that it is ready for the
// user-interface thread's first fonts; false without Qt or a thread.
bool PrefetchFontDatabase();

// Maps in `bytes` of fresh memory on a thread of its own for the large
// window images the start makes (the main frame and the windows that fill
// it), which take their memory from it in the order they are made; false
// when there is no thread to spare or it was done already.
bool PrefetchWindowImages(size_t bytes);

// Gives back what the window images have not taken (once the main frame is
// painted); later images map their own memory.
void EndWindowImagePrefetch();

// Maps in `bytes` of the C library's heap on a thread of its own, for the
// allocations the user-interface thread makes next, among them the window
// system's picture of the main frame (a screen's worth, which the C library
// would otherwise take as fresh memory of its own); false when the C
// library's heap cannot be grown so (not the GNU C library, a memory
// checker's allocator, a size over its bound) or no thread could be made.
// Once per run.
bool PrefetchHeap(size_t bytes);

// Opens the registry's stores (HKEY_LOCAL_MACHINE's, then
// HKEY_CURRENT_USER's) and reads their trees, as the first call on each would,
// for a thread started ahead of the program's first calls (RunStartupRead).
// The next call on a hive gives what its open found wrong, and its status, as
// its own; a call made meanwhile waits for it. A store open already is left
// as it is.
void OpenRegistryAhead();

// Runs `read` on a thread of its own that EndStartupReads joins; false when
// no thread could be made (the caller then does without).
bool RunStartupRead(std::function<void()> read);

// Waits for every read started ahead to end (the program's end, before what
// they read goes away); the window layer's main does it too.
void EndStartupReads();

} // namespace win32
