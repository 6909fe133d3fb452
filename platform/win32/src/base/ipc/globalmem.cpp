// Movable global memory: blocks addressed by handle, as printer settings and
// the clipboard carry them. A fixed block's handle is its address; a movable
// block's handle is a number that is never an address.
#include "win32/winbase.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

// One entry of the table that the calls below share under one mutex. `size` is the size asked for,
// so a block allocated with 0 bytes reports 0 although one byte stands behind it. `locks` stays 0
// for fixed blocks.
struct Block {
    char* data = nullptr;
    SIZE_T size = 0;
    UINT locks = 0;
    bool fixed = false;
};

std::mutex& Mu() {
    static auto* m = new std::mutex;
    return *m;
}

std::map<HGLOBAL, Block>& Blocks() {
    static auto* b = new std::map<HGLOBAL, Block>;
    return *b;
}

uintptr_t g_next = 0;

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    // Every block gets at least one byte so that its address is its own.
    char* data = static_cast<char*>((flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1)
                                                            : std::malloc(bytes ? bytes : 1));
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> lk(Mu());
    bool fixed = (flags & GMEM_MOVEABLE) == 0;
    // The first movable handles are 0x14, 0x24 and 0x34. The bit 0x4 keeps them apart from fixed
    // handles, because malloc returns addresses aligned to at least 8. The counter moves under the
    // mutex, so two threads cannot draw the same number.
    HGLOBAL h = fixed ? static_cast<HGLOBAL>(data) : reinterpret_cast<HGLOBAL>(((++g_next) << 4) | 0x4);
    Blocks()[h] = Block{data, bytes, 0, fixed};
    return h;
}

LPVOID GlobalLock(HGLOBAL mem) {
    std::lock_guard<std::mutex> lk(Mu());
    auto it = Blocks().find(mem);
    if (it == Blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!it->second.fixed)
        ++it->second.locks;
    return it->second.data;
}

BOOL GlobalUnlock(HGLOBAL mem) {
    std::lock_guard<std::mutex> lk(Mu());
    auto it = Blocks().find(mem);
    if (it == Blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (it->second.locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --it->second.locks;
    // FALSE also means that the count has reached 0, and the cleared last error tells that from a
    // failure: after two locks the first unlock gives TRUE, the second FALSE.
    SetLastError(ERROR_SUCCESS);
    return it->second.locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    if (!mem)
        return nullptr;
    std::lock_guard<std::mutex> lk(Mu());
    auto it = Blocks().find(mem);
    if (it == Blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    // Freeing and erasing share one hold of the mutex: malloc may hand the same address to a new
    // fixed block at once, but GlobalAlloc cannot enter it before the old entry is gone.
    std::free(it->second.data);
    Blocks().erase(it);
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL mem) {
    std::lock_guard<std::mutex> lk(Mu());
    auto it = Blocks().find(mem);
    if (it == Blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return it->second.size;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
    std::lock_guard<std::mutex> lk(Mu());
    auto it = Blocks().find(mem);
    if (it == Blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Block& b = it->second;
    if (b.fixed || b.locks > 0) {
        // The address must not change: only shrinking in place is possible.
        if (bytes > b.size) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        b.size = bytes;
        return mem;
    }
    // A failed realloc leaves the old block intact, so the entry is changed only after the check.
    char* data = static_cast<char*>(std::realloc(b.data, bytes ? bytes : 1));
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Needs the old `b.size`: growing from 10 to 16 clears bytes 10 to 15.
    if ((flags & GMEM_ZEROINIT) && bytes > b.size)
        std::memset(data + b.size, 0, bytes - b.size);
    b.data = data;
    b.size = bytes;
    return mem;
}
