// Fresh memory for the large window images a start makes, mapped in ahead
// on a thread of its own (win32::PrefetchWindowImages).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class QRegion;

namespace win32ui {

// The size of a page of memory.
size_t PageBytes();

// `bytes` (rounded up to whole pages) of the reserve, zero-filled, its pages
// mapped in already or being mapped in; null when the reserve has no such
// room. The caller gives it back with ReleaseImageMemory.
void* TakeReservedImageMemory(size_t bytes);

// The runs of pages [first, last) of an image of `bytes` laid out with
// `stride` bytes a row that `region` touches, in order and merged.
std::vector<std::pair<size_t, size_t>> TouchedPages(size_t stride, size_t bytes, const QRegion& region);

// Unmaps the image memory at `memory` of `bytes`: taken from the reserve or
// mapped on its own.
void ReleaseImageMemory(void* memory, size_t bytes);

} // namespace win32ui
