#pragma once
// Memory of the typed records (tsobject.h, tsstockrecords.h, tsfutrecords.h).
//
// A long answer makes tens of thousands of records, each an object and an
// array of texts, and the host frees them all together a little later. Made
// one by one through the heap, those allocations and frees cost about as much
// as reading the answer. Records are therefore carved, one after the other,
// from blocks of 64 KB that the making thread owns; each block counts what was
// carved from it and not yet released, and goes back to the heap when the
// last of them is released, on whatever thread that happens. The thread's
// current block is kept (counted once more) until the thread moves on to a
// new block or ends.
//
// Every allocation is preceded by a 16-byte head naming its block (null for an
// allocation over 4 KB, which is made and freed alone), so releasing needs no
// state of the thread or of the module that made the allocation: a record made
// by the library may be freed by the host. The heap's own checks (and a
// sanitizer's) see whole blocks, not single records; a record still held keeps
// its whole block alive.
//
// Everything here is inline, as the records are defined wholly in headers.
#include "win32/cstring.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <utility>

namespace razrecmem {

struct Block {
    std::atomic<std::size_t> live;  // allocations not yet released, plus one for the carving thread
};

constexpr std::size_t kHead = 16;              // before every allocation: its block
constexpr std::size_t kBlockHead = 64;         // the block's count, then the first allocation
constexpr std::size_t kBlockSize = 64 * 1024;  // one block
constexpr std::size_t kAlone = 4096;           // larger allocations are made alone

inline void DropBlock(Block* b) noexcept {
    if (b->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        b->~Block();
        std::free(b);
    }
}

// The block a thread carves from.
struct Carver {
    Block* block = nullptr;
    char* next = nullptr;
    char* end = nullptr;

    Carver() = default;
    Carver(const Carver&) = delete;
    Carver& operator=(const Carver&) = delete;
    ~Carver() { Retire(); }

    void Retire() noexcept {
        if (block)
            DropBlock(block);
        block = nullptr;
        next = end = nullptr;
    }
};

inline Carver& ThreadCarver() {
    thread_local Carver carver;
    return carver;
}

// `n` bytes aligned to 16, to be given back with Release.
inline void* Allocate(std::size_t n) {
    std::size_t need = (n + kHead + 15) & ~static_cast<std::size_t>(15);
    if (need > kAlone) {
        void* p = std::malloc(need);
        if (!p)
            throw std::bad_alloc();
        *static_cast<Block**>(p) = nullptr;
        return static_cast<char*>(p) + kHead;
    }
    Carver& c = ThreadCarver();
    if (static_cast<std::size_t>(c.end - c.next) < need) {
        void* mem = std::malloc(kBlockSize);
        if (!mem)
            throw std::bad_alloc();
        c.Retire();
        c.block = new (mem) Block{1};
        c.next = static_cast<char*>(mem) + kBlockHead;
        c.end = static_cast<char*>(mem) + kBlockSize;
    }
    char* p = c.next;
    c.next += need;
    // The carving thread holds the block, so the count cannot reach zero here.
    c.block->live.fetch_add(1, std::memory_order_relaxed);
    *reinterpret_cast<Block**>(p) = c.block;
    return p + kHead;
}

inline void Release(void* q) noexcept {
    if (!q)
        return;
    char* p = static_cast<char*>(q) - kHead;
    Block* b = *reinterpret_cast<Block**>(p);
    if (!b)
        std::free(p);
    else
        DropBlock(b);
}

} // namespace razrecmem

// A record's texts: a fixed number of texts in one allocation of the records'
// memory, read by position as a vector's would be.
class RAZRecordTexts {
public:
    explicit RAZRecordTexts(std::size_t count) : count_(count) {
        CString* texts = static_cast<CString*>(razrecmem::Allocate(count * sizeof(CString)));
        texts_ = texts;
        for (std::size_t i = 0; i < count; ++i)
            new (texts + i) CString();
    }
    RAZRecordTexts(const RAZRecordTexts& other) : count_(other.count_) {
        texts_ = static_cast<CString*>(razrecmem::Allocate(count_ * sizeof(CString)));
        std::size_t i = 0;
        try {
            for (; i < count_; ++i)
                new (texts_ + i) CString(other.texts_[i]);
        } catch (...) {
            Destroy(i);
            throw;
        }
    }
    RAZRecordTexts& operator=(const RAZRecordTexts& other) {
        if (this != &other) {
            RAZRecordTexts copy(other);
            std::swap(texts_, copy.texts_);
            std::swap(count_, copy.count_);
        }
        return *this;
    }
    ~RAZRecordTexts() { Destroy(count_); }

    std::size_t size() const { return count_; }
    CString& at(std::size_t i) {
        if (i >= count_)
            throw std::out_of_range("record text number out of range");
        return texts_[i];
    }
    const CString& at(std::size_t i) const {
        if (i >= count_)
            throw std::out_of_range("record text number out of range");
        return texts_[i];
    }

private:
    void Destroy(std::size_t made) noexcept {
        for (std::size_t i = made; i > 0; --i)
            texts_[i - 1].~CString();
        razrecmem::Release(texts_);
    }

    CString* texts_ = nullptr;
    std::size_t count_ = 0;
};

// Class allocation functions of the record types: their objects come from the
// records' memory.
#define RAZ_RECORD_MEMORY                                                                     \
    static void* operator new(std::size_t n) { return razrecmem::Allocate(n); }               \
    static void operator delete(void* p) noexcept { razrecmem::Release(p); }
