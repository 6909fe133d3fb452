// A reserve of fresh pages for the window images made at start.
//
// The first touch of a fresh anonymous page (the kernel clears it and maps
// it) is most of what a new window image costs: a desktop-sized image is
// some 2,000 of them. The windows that fill the main frame are made and
// first drawn in a row on the user-interface thread; their pages are mapped
// in ahead, from the program's start, on a thread of its own, and their
// images are carved out of that memory in the order they are asked for.
//
// The mapping thread's touch never changes what a page holds (below), so an
// image may be taken and drawn on while the thread is still at work; pages
// it has not reached yet are mapped by their first touch, as in any
// mapping. What is left once the main frame is painted is given back
// (win32::EndWindowImagePrefetch).
//
// The C library's heap is mapped in ahead the same way, for the allocations
// that are not window images (win32::PrefetchHeap, at the end).
#include "core/picturereserve.h"

#include "win32/prefetch.h"

#include <QRect>
#include <QRegion>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace win32ui {

namespace {

struct Reserve {
    std::mutex mu;
    unsigned char* base = nullptr;   // the reserve; what is left of it: [base + next, base + length)
    size_t length = 0;
    size_t next = 0;
    std::atomic<bool> stop{false};   // the rest was given back: the mapping thread ends
    // Held by the mapping thread over each step and by whoever unmaps a
    // part of the reserve, so that a step never reaches memory that was
    // given back (and may be mapped again for something else).
    std::mutex mapping;
    std::vector<std::pair<size_t, size_t>> givenBack;   // offsets [from, to), under `mapping`
    // While the mapping thread runs, memory given back is handed to it
    // (under `mu`) and unmapped by it between two steps: the user-interface
    // thread does not wait for a step to end, nor lose the lock to the
    // next step again and again.
    bool mapperRunning = false;
    std::vector<std::pair<size_t, size_t>> handedOver;   // offsets [from, to), under `mu`
    bool IsGivenBack(size_t offset) const {
        for (const auto& [from, to] : givenBack)
            if (offset >= from && offset < to) return true;
        return false;
    }
};

Reserve& TheReserve() {
    static Reserve* r = new Reserve;   // lives for the whole process
    return *r;
}

size_t WholePages(size_t bytes) { return (bytes + PageBytes() - 1) / PageBytes() * PageBytes(); }

// Unmaps what was handed over to the mapping thread (under `mapping`).
void UnmapHandedOver(Reserve& r) {
    std::vector<std::pair<size_t, size_t>> parts;
    {
        std::lock_guard lk(r.mu);
        parts.swap(r.handedOver);
    }
    for (const auto& [from, to] : parts) {
        r.givenBack.emplace_back(from, to);
        ::munmap(r.base + from, to - from);
    }
}

// Maps in [from, to) of the reserve, 64 pages a step, until done or told to
// stop. Each page is mapped by the first touch of a compare-and-swap of its
// first word from zero to zero: it never changes what the page holds, even
// if an image drawn there already wrote to it, and a page fault only holds
// the one mapping, not the process's whole table of mappings (the
// user-interface thread's own mappings and unmappings do not wait on it as
// they would on a call that maps the pages in).
void MapIn(unsigned char* base, size_t from, size_t to) {
    Reserve& r = TheReserve();
    const size_t page = PageBytes(), step = 64 * page;
    for (size_t at = from; at < to; at += step) {
        std::lock_guard lk(r.mapping);
        UnmapHandedOver(r);
        if (r.stop.load(std::memory_order_relaxed)) break;
        const size_t end = std::min(to, at + step);
        for (size_t p = at; p < end; p += page) {
            if (r.IsGivenBack(p)) continue;
            std::uint64_t zero = 0;
            __atomic_compare_exchange_n(reinterpret_cast<std::uint64_t*>(base + p), &zero, std::uint64_t{0}, false,
                                        __ATOMIC_RELAXED, __ATOMIC_RELAXED);
        }
    }
    // From here on memory given back is unmapped by whoever gives it back.
    std::lock_guard lk(r.mapping);
    {
        std::lock_guard running(r.mu);
        r.mapperRunning = false;
    }
    UnmapHandedOver(r);
}

} // namespace

size_t PageBytes() {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

// The runs of pages [first, last) of an image laid out with `stride` that
// `region` touches, in order and merged (rows of a full-width band lie end
// to end): the pages are marked row by row, and the runs read off the marks.
std::vector<std::pair<size_t, size_t>> TouchedPages(size_t stride, size_t bytes, const QRegion& region) {
    const size_t page = PageBytes();
    const size_t pages = (bytes + page - 1) / page;
    std::vector<unsigned char> marked(pages);
    auto mark = [&](size_t from, size_t to) {      // byte offsets [from, to)
        if (to <= from) return;
        const size_t last = std::min(pages, (to - 1) / page + 1);
        for (size_t p = from / page; p < last; ++p) marked[p] = 1;
    };
    for (const QRect& q : region) {
        const size_t x0 = static_cast<size_t>(q.left()) * 4, x1 = static_cast<size_t>(q.right() + 1) * 4;
        const auto y0 = static_cast<size_t>(q.top()), y1 = static_cast<size_t>(q.bottom() + 1);
        if (x0 == 0 && x1 == stride) {
            mark(y0 * stride, y1 * stride);
        } else {
            for (size_t y = y0; y < y1; ++y) mark(y * stride + x0, y * stride + x1);
        }
    }
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t p = 0; p < pages;) {
        if (!marked[p]) { ++p; continue; }
        const size_t first = p;
        while (p < pages && marked[p]) ++p;
        runs.emplace_back(first, p);
    }
    return runs;
}

void* TakeReservedImageMemory(size_t bytes) {
    Reserve& r = TheReserve();
    const size_t need = WholePages(bytes);
    std::lock_guard lk(r.mu);
    if (!r.base || need == 0 || r.length - r.next < need) return nullptr;
    void* at = r.base + r.next;
    r.next += need;
    return at;
}

void ReleaseImageMemory(void* memory, size_t bytes) {
    Reserve& r = TheReserve();
    auto* at = static_cast<unsigned char*>(memory);
    bool inReserve;
    size_t offset = 0;
    {
        std::lock_guard lk(r.mu);
        inReserve = r.base && at >= r.base && at < r.base + r.length;
        if (inReserve) {
            offset = static_cast<size_t>(at - r.base);
            if (r.mapperRunning) {
                r.handedOver.emplace_back(offset, offset + WholePages(bytes));
                return;
            }
        }
    }
    if (!inReserve) {
        ::munmap(memory, bytes);
        return;
    }
    std::lock_guard lk(r.mapping);
    r.givenBack.emplace_back(offset, offset + WholePages(bytes));
    ::munmap(memory, WholePages(bytes));
}

} // namespace win32ui

bool win32::PrefetchWindowImages(size_t bytes) {
    using namespace win32ui;
    Reserve& r = TheReserve();
    const size_t length = WholePages(bytes);
    if (length == 0) return false;
    unsigned char* base = nullptr;
    {
        std::lock_guard lk(r.mu);
        if (r.base) return false;   // once per run
        void* mem = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) return false;
        base = static_cast<unsigned char*>(mem);
        r.base = base;
        r.length = length;
        r.next = 0;
        r.mapperRunning = true;
    }
    if (win32::RunStartupRead([base, length] { MapIn(base, 0, length); })) return true;
    // No thread: the images map their own pages as they are drawn.
    {
        std::lock_guard lk(r.mu);
        r.mapperRunning = false;
    }
    win32::EndWindowImagePrefetch();
    return false;
}

void win32::EndWindowImagePrefetch() {
    using namespace win32ui;
    Reserve& r = TheReserve();
    r.stop.store(true, std::memory_order_relaxed);
    std::lock_guard map(r.mapping);
    UnmapHandedOver(r);
    std::lock_guard lk(r.mu);
    if (!r.base) return;
    if (r.next < r.length) ::munmap(r.base + r.next, r.length - r.next);
    r.next = r.length;   // nothing more is taken from it
}

// The heap ahead. The GNU C library takes a block of at least its mapping
// threshold (128 KB at first) as a mapping of its own, fresh pages that the
// first touch maps one at a time, and a screen-sized picture is some 2,000
// of them. Its threshold adapts (mallopt(3)): once a block that had a mapping
// of its own is freed, blocks up to that size come from the heap, up to 32 MB
// on 64-bit systems. So a block a little larger than `bytes` is taken and
// freed at once, and then `bytes` of the heap are taken, written over page
// by page on a thread of its own and freed: the allocations that follow,
// the main frame's picture among them, find their pages mapped.
bool win32::PrefetchHeap(size_t bytes) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    constexpr size_t kMostAdapted = size_t{32} << 20;   // the library's bound of the adapted threshold
    constexpr size_t kAbove = size_t{1} << 20;
    static std::atomic<bool> done{false};
    if (bytes == 0 || bytes + kAbove > kMostAdapted || done.exchange(true)) return false;
    void* above = std::malloc(bytes + kAbove);
    if (!above) return false;
    // Written to, so that the pair is not taken out as unused.
    static_cast<volatile unsigned char*>(above)[0] = 0;
    std::free(above);
    auto* heap = static_cast<unsigned char*>(std::malloc(bytes));
    if (!heap) return false;
    // And room above it for what is allocated while the thread is at work:
    // taken and freed at once, it stays the heap's free top (the threshold
    // of trimming adapted with the mapping threshold, to twice it), so that
    // those allocations do not grow the heap a little at a time, each growth
    // waiting for the thread's page faults in the heap.
    constexpr size_t kRoom = size_t{4} << 20;
    if (void* room = std::malloc(kRoom)) {
        static_cast<volatile unsigned char*>(room)[0] = 0;
        std::free(room);
    }
    const bool started = win32::RunStartupRead([heap, bytes] {
        const size_t page = win32ui::PageBytes();
        for (size_t at = 0; at < bytes; at += page) static_cast<volatile unsigned char*>(heap)[at] = 0;
        std::free(heap);
    });
    if (!started) std::free(heap);
    return started;
#else
    (void)bytes;
    return false;
#endif
}
