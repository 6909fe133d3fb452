// The records' memory: records and their texts carved from per-thread blocks,
// freed in any order and on any thread, a block given back when its last
// allocation is released.
#include "tsapi/razrecordmemory.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsstockrecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

razrecmem::Block* BlockOf(const void* p) {
    return *reinterpret_cast<razrecmem::Block* const*>(static_cast<const char*>(p) - razrecmem::kHead);
}

TEST(RecordMemory, AllocationsAreAlignedAndDisjoint) {
    std::vector<std::pair<char*, size_t>> all;
    const size_t sizes[] = {1, 8, 15, 16, 17, 100, 1248, 4000, 4096, 5000, 70000};
    for (int round = 0; round < 40; ++round)
        for (size_t n : sizes) {
            char* p = static_cast<char*>(razrecmem::Allocate(n));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
            std::memset(p, round & 0xff, n);
            all.emplace_back(p, n);
        }
    std::vector<std::pair<char*, size_t>> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(sorted[i - 1].first + sorted[i - 1].second, sorted[i].first);
    // Large allocations stand alone; small ones share blocks.
    for (auto& [p, n] : all)
        if (n + razrecmem::kHead > razrecmem::kAlone)
            EXPECT_EQ(BlockOf(p), nullptr) << n;
        else
            EXPECT_NE(BlockOf(p), nullptr) << n;
    std::shuffle(all.begin(), all.end(), std::mt19937(7));
    for (auto& [p, n] : all)
        razrecmem::Release(p);
    razrecmem::Release(nullptr);
}

TEST(RecordMemory, BlockCountsItsLiveAllocations) {
    // A fresh thread carves from a block of its own: the count is one for the
    // thread plus one per live allocation, and the block survives the thread
    // while an allocation lives.
    void* a = nullptr;
    void* b = nullptr;
    std::thread([&] {
        a = razrecmem::Allocate(64);
        b = razrecmem::Allocate(64);
        EXPECT_EQ(BlockOf(a), BlockOf(b));
        EXPECT_EQ(BlockOf(a)->live.load(), 3u);
    }).join();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(BlockOf(a)->live.load(), 2u);  // the thread has ended
    razrecmem::Release(a);
    EXPECT_EQ(BlockOf(b)->live.load(), 1u);
    razrecmem::Release(b);  // the block goes back to the heap (the sanitizer sees no leak)
}

TEST(RecordMemory, RecordsMadeOnOneThreadAreFreedOnAnother) {
    constexpr int kRecords = 3000;
    auto block = std::make_unique<RAZCallerBlock>();
    std::thread([&] {
        for (int i = 0; i < kRecords; ++i) {
            auto r = std::make_unique<TSOrderRecord>();
            r->Member(TSOrderRecord::OrderNo) = "W" + std::to_string(i);
            r->Member(TSOrderRecord::StateMsg) = "a message longer than fifteen bytes " + std::to_string(i);
            for (int k = 0; k < 2; ++k) {
                auto a = std::make_unique<TSOrderActionRecord>();
                a->Member(1) = std::to_string(k).c_str();
                r->AddDetail(std::move(a));
            }
            block->records.push_back(std::move(r));
        }
    }).join();
    ASSERT_EQ(block->records.size(), static_cast<size_t>(kRecords));
    for (int i = 0; i < kRecords; i += 499) {
        const RAZRecord& r = *block->records[static_cast<size_t>(i)];
        EXPECT_EQ(r.Member(TSOrderRecord::OrderNo), CString(("W" + std::to_string(i)).c_str()));
        EXPECT_EQ(r.MemberCount(), 39);
        auto* details = static_cast<const TSOrderRecord&>(r).Details();
        ASSERT_NE(details, nullptr);
        ASSERT_EQ(details->size(), 2u);
        EXPECT_EQ((*details)[1]->Member(1), CString("1"));
    }
    // Freed half here, half on two other threads at once, in no particular order.
    std::vector<std::unique_ptr<RAZRecord>> left, right;
    for (int i = 0; i < kRecords; ++i) {
        auto& r = block->records[static_cast<size_t>(i)];
        if (i % 3 == 0)
            left.push_back(std::move(r));
        else if (i % 3 == 1)
            right.push_back(std::move(r));
    }
    std::thread t1([&] { left.clear(); });
    std::thread t2([&] { right.clear(); });
    block.reset();
    t1.join();
    t2.join();
}

TEST(RecordMemory, TextsBehaveAsBefore) {
    TSMatchRecord r;
    EXPECT_EQ(r.MemberCount(), 23);
    EXPECT_THROW(r.Member(0), std::out_of_range);
    EXPECT_THROW(r.Member(24), std::out_of_range);
    r.Member(15) = "20240105";
    r.Member(16) = "093000";
    r.Member(23) = "a text well over the fifteen bytes kept in place";
    EXPECT_EQ(r.GetDate(), 20240105);
    EXPECT_EQ(r.GetTime(), 93000);
    TSMatchRecord copy(r);
    r.Member(23) = "changed";
    EXPECT_EQ(copy.Member(23), CString("a text well over the fifteen bytes kept in place"));
    EXPECT_EQ(copy.GetDate(), 20240105);
    copy = r;
    EXPECT_EQ(copy.Member(23), CString("changed"));

    RAZRecord plain;
    EXPECT_EQ(plain.MemberCount(), 4);
    TSFutOrderActionRecord action;
    EXPECT_EQ(action.MemberCount(), 35);
    EXPECT_THROW(action.Member(36), std::out_of_range);
}

} // namespace
