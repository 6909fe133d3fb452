// Fresh memory for the large window images a start makes, mapped in ahead
// on a thread of its own (win32::PrefetchWindowImages).
#pragma once

#include <cstddef>

namespace win32ui {

// `bytes` (rounded up to whole pages) of the reserve, zero-filled, its pages
// mapped in already or being mapped in; null when the reserve has no such
// room. The caller gives it back with ReleaseImageMemory.
void* TakeReservedImageMemory(size_t bytes);

// Unmaps the image memory at `memory` of `bytes`: taken from the reserve or
// mapped on its own.
void ReleaseImageMemory(void* memory, size_t bytes);

} // namespace win32ui
