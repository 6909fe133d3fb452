// Window handles: an index into a table of slots plus the slot's generation,
// packed as generation << 16 | index so that every handle fits in 31 bits
// (callers keep window handles in 32-bit values, sign-extended or not).
// A slot's state packs generation, a live bit and the owner thread id, so
// that IsWindow and the owner test need one atomic load and no lock. Freed
// slots are reused oldest first, so a generation comes round again only after
// the whole free list has turned; a slot whose generations are used up is
// retired for good.
#include "core/wndcore.h"

#include <array>
#include <deque>

namespace win32ui {

using namespace handles;

std::array<std::atomic<Slot*>, kMaxChunks> handles::g_chunks{};

namespace {

std::deque<uint32_t> g_free;       // TreeLock, oldest first
uint32_t g_next = 0;               // TreeLock
std::vector<HWND> g_topLevel;      // TreeLock

Slot* SlotAt(uint32_t index) {
    uint32_t c = index >> kChunkBits;
    if (c >= kMaxChunks) return nullptr;
    Slot* chunk = g_chunks[c].load(std::memory_order_acquire);
    return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

inline void Decode(HWND h, uint32_t& index, uint32_t& gen) {
    uint64_t v = reinterpret_cast<uint64_t>(h);
    if (v >> 31) {  // not one of ours
        index = 0;
        gen = 0;
        return;
    }
    index = static_cast<uint32_t>(v & ((1u << kIndexBits) - 1));
    gen = static_cast<uint32_t>(v >> kIndexBits);
}

} // namespace

std::recursive_mutex& TreeLock() {
    static auto* m = new std::recursive_mutex;  // never destroyed: used by thread-exit clean-up
    return *m;
}

std::vector<HWND>& TopLevelList() { return g_topLevel; }

HWND AllocHandle(WindowRec* rec, DWORD tid) {
    std::lock_guard lk(TreeLock());
    uint32_t index;
    Slot* s = nullptr;
    uint32_t gen = 1;
    while (!g_free.empty()) {
        index = g_free.front();
        g_free.pop_front();
        s = SlotAt(index);
        uint32_t old = static_cast<uint32_t>(s->state.load(std::memory_order_relaxed) >> 32);
        if (old < kMaxGen) { gen = old + 1; break; }
        s = nullptr;  // generation exhausted: the slot is retired for good
    }
    if (!s) {
        index = g_next++;
        uint32_t c = index >> kChunkBits;
        if (c >= kMaxChunks) return nullptr;
        if (!g_chunks[c].load(std::memory_order_acquire)) g_chunks[c].store(new Slot[kChunkSize], std::memory_order_release);
        s = SlotAt(index);
        gen = 1;
    }
    s->rec = rec;
    s->object.store(nullptr, std::memory_order_relaxed);
    s->clientSize.store(PackClientSize(rec->client), std::memory_order_relaxed);
    rec->invalid.KeepBoundsIn(&s->bounds);
    HWND h = reinterpret_cast<HWND>((static_cast<uint64_t>(gen) << kIndexBits) | index);
    rec->hwnd = h;
    s->state.store((static_cast<uint64_t>(gen) << 32) | kLive | (tid & kTidMask), std::memory_order_release);
    return h;
}

void RetireHandle(HWND h) {
    std::lock_guard lk(TreeLock());
    uint32_t index, gen;
    Decode(h, index, gen);
    Slot* s = SlotAt(index);
    if (!s) return;
    uint64_t st = s->state.load(std::memory_order_relaxed);
    if ((st >> 32) != gen || !(st & kLive)) return;
    s->state.store(static_cast<uint64_t>(gen) << 32, std::memory_order_release);
    // The record may outlive the handle for a moment: its region keeps its
    // bounds itself again before the slot can be taken by another window.
    if (s->rec) s->rec->invalid.KeepBoundsHere();
    s->rec = nullptr;
    s->object.store(nullptr, std::memory_order_relaxed);
    g_free.push_back(index);
}

DWORD OwnerOf(HWND h) {
    uint32_t index, gen;
    Decode(h, index, gen);
    if (gen == 0) return 0;
    Slot* s = SlotAt(index);
    if (!s) return 0;
    uint64_t st = s->state.load(std::memory_order_acquire);
    if ((st >> 32) != gen || !(st & kLive)) return 0;
    return static_cast<DWORD>(st & kTidMask);
}

Slot* SlotOf(HWND h) {
    uint32_t index, gen;
    Decode(h, index, gen);
    if (gen == 0) return nullptr;
    Slot* s = SlotAt(index);
    if (!s) return nullptr;
    const uint64_t st = s->state.load(std::memory_order_acquire);
    return (st >> 32) == gen && (st & kLive) ? s : nullptr;
}

WindowRec* Lookup(HWND h) {
    Slot* s = SlotOf(h);
    return s ? s->rec : nullptr;
}

void ForEachWindow(const std::function<void(WindowRec*)>& fn) {
    std::lock_guard lk(TreeLock());
    for (uint32_t i = 0; i < g_next; ++i) {
        Slot* s = SlotAt(i);
        if (s && (s->state.load(std::memory_order_relaxed) & kLive) && s->rec) fn(s->rec);
    }
}

} // namespace win32ui
