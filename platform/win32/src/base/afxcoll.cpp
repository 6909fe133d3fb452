// Faults of collection callers.
#include "win32/afxcoll.h"

#include <cstdio>
#include <cstdlib>

namespace win32::detail {

// Does not return: the message goes to stderr first, then abort() raises SIGABRT and ends the
// process.
void CollectionFault(const char* what, long long index, long long size) {
    std::fprintf(stderr, "sorvik: %s: position %lld outside a collection of %lld elements\n", what, index, size);
    std::abort();
}

} // namespace win32::detail
