// The memory mapped in ahead for the large window images made at start: the
// images taken from it start white and keep what is drawn on them while the
// mapping thread is at work, memory taken and given back is untouched by it,
// and once the rest is given back images map memory of their own. And the
// pages a region of an image touches.
#include "core/picturereserve.h"
#include "ui_fixture.h"
#include "win32/prefetch.h"

#include <QRegion>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int kW = 1200, kH = 800;
constexpr size_t kImageBytes = size_t{kW} * kH * 4;

// Draws a mark on every row of a window's image and checks them, with the
// rest white.
void DrawMarks(HWND h) {
    HDC dc = ::GetDC(h);
    ASSERT_TRUE(dc);
    for (int y = 0; y < kH; y += 7) SetPixel(dc, (y * 13) % kW, y, RGB(200, 10, y % 256));
    ::ReleaseDC(h, dc);
}

void ExpectMarks(HWND h) {
    HDC dc = ::GetDC(h);
    ASSERT_TRUE(dc);
    for (int y = 0; y < kH; y += 7) {
        EXPECT_EQ(GetPixel(dc, (y * 13) % kW, y), RGB(200, 10, y % 256)) << "row " << y;
        EXPECT_EQ(GetPixel(dc, (y * 13 + 1) % kW, y), RGB(255, 255, 255)) << "row " << y;
    }
    ::ReleaseDC(h, dc);
}

} // namespace

// One run of the reserve (it is made once per process).
TEST_F(UiTest, WindowImagesTakeTheMemoryMappedInAheadAndKeepTheirPixels) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    ASSERT_TRUE(win32::PrefetchWindowImages(3 * kImageBytes + 32 * page));
    EXPECT_FALSE(win32::PrefetchWindowImages(kImageBytes));  // once per run

    // A window drawn on while the pages under it may still be being mapped.
    CWnd first;
    ASSERT_TRUE(first.CreateEx(0, AfxRegisterWndClass(0), "first", WS_POPUP, 0, 0, kW, kH, nullptr, nullptr));
    DrawMarks(first.m_hWnd);

    // Memory taken straight from the reserve: zero, and what is written to
    // every page stays, the first word of each page among it.
    auto* raw = static_cast<unsigned char*>(win32ui::TakeReservedImageMemory(kImageBytes));
    ASSERT_NE(raw, nullptr);
    bool zero = true;
    for (size_t at = 0; at < kImageBytes; at += page) zero = zero && raw[at] == 0 && raw[at + page - 1] == 0;
    EXPECT_TRUE(zero);
    for (size_t at = 0; at < kImageBytes; at += page) {
        const std::uint64_t v = 0x0102030405060708ull + at;
        std::memcpy(raw + at, &v, sizeof v);
    }
    // No room for two more images: one is left.
    EXPECT_EQ(win32ui::TakeReservedImageMemory(2 * kImageBytes), nullptr);

    CWnd second;
    ASSERT_TRUE(second.CreateEx(0, AfxRegisterWndClass(0), "second", WS_POPUP, 0, 0, kW, kH, nullptr, nullptr));
    DrawMarks(second.m_hWnd);
    // Memory given back while the mapping thread may still be at work is
    // unmapped by the time it has ended.
    auto* early = static_cast<unsigned char*>(win32ui::TakeReservedImageMemory(16 * page));
    ASSERT_NE(early, nullptr);
    early[0] = 1;
    win32ui::ReleaseImageMemory(early, 16 * page);
    win32::EndStartupReads();   // the mapping thread has ended
    EXPECT_NE(::msync(early, 16 * page, MS_ASYNC), 0) << "still mapped";

    bool kept = true;
    for (size_t at = 0; at < kImageBytes; at += page) {
        std::uint64_t v = 0;
        std::memcpy(&v, raw + at, sizeof v);
        kept = kept && v == 0x0102030405060708ull + at;
    }
    EXPECT_TRUE(kept);
    win32ui::ReleaseImageMemory(raw, kImageBytes);
    EXPECT_NE(::msync(raw, kImageBytes, MS_ASYNC), 0) << "still mapped";
    ExpectMarks(first.m_hWnd);
    ExpectMarks(second.m_hWnd);

    // Given back: nothing more is taken from it, and a new image maps its
    // own memory and starts white.
    win32::EndWindowImagePrefetch();
    EXPECT_EQ(win32ui::TakeReservedImageMemory(page), nullptr);
    first.DestroyWindow();
    CWnd third;
    ASSERT_TRUE(third.CreateEx(0, AfxRegisterWndClass(0), "third", WS_POPUP, 0, 0, kW, kH, nullptr, nullptr));
    DrawMarks(third.m_hWnd);
    ExpectMarks(third.m_hWnd);
    ExpectMarks(second.m_hWnd);
    third.DestroyWindow();
    second.DestroyWindow();
}

// The heap ahead is taken once, a screen's worth, never beyond the bound of
// the C library's adapted threshold; what it mapped in is the heap's again.
TEST(HeapAhead, TakenOnceWithinTheLibrarysBound) {
    constexpr size_t kScreen = size_t{1920} * 1080 * 4;
    EXPECT_FALSE(win32::PrefetchHeap(0));
    EXPECT_FALSE(win32::PrefetchHeap(size_t{40} << 20));
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(win32::PrefetchHeap(kScreen + (size_t{8} << 20)));
    win32::EndStartupReads();
    // A screen-sized block of the heap, written and freed as any other.
    auto* picture = static_cast<unsigned char*>(std::malloc(kScreen));
    ASSERT_NE(picture, nullptr);
    std::memset(picture, 0x5a, kScreen);
    EXPECT_EQ(picture[kScreen - 1], 0x5a);
    std::free(picture);
#endif
    EXPECT_FALSE(win32::PrefetchHeap(kScreen));   // once per run, or never here
}

// The pages a region touches, against every pixel's page looked up one by one.
TEST(ImagePages, TouchedPagesAreThePagesOfTheRegionsPixels) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    constexpr int w = 700, h = 300;   // rows of 2,800 bytes: rows and pages straddle each other
    const size_t stride = size_t{w} * 4, bytes = stride * h;
    QRegion strips = QRegion(0, 0, 3, h) + QRegion(w - 2, 0, 2, h) + QRegion(0, 100, w, 4);
    QRegion holes = QRegion(0, 0, w, h) - QRegion(10, 10, w - 20, h - 20);
    const struct {
        const char* what;
        QRegion region;
        size_t bytes;
    } cases[] = {
        {"nothing", QRegion(), bytes},
        {"the whole image", QRegion(0, 0, w, h), bytes},
        {"a full-width band", QRegion(0, 50, w, 20), bytes},
        {"narrow strips and a band", strips, bytes},
        {"a frame round a hole", holes, bytes},
        {"overlapping boxes", QRegion(5, 5, 300, 40) + QRegion(200, 30, 400, 60), bytes},
        {"two pixels across a page's edge", QRegion(323, 1, 2, 1), bytes},   // bytes 4092-4099 (4 KB pages)
        {"rows beyond the image's bytes", QRegion(0, 0, w, h), bytes / 2},
    };
    for (const auto& c : cases) {
        std::set<size_t> want;
        for (const QRect& q : c.region)
            for (int y = q.top(); y <= q.bottom(); ++y)
                for (int x = q.left(); x <= q.right(); ++x) {
                    const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
                    for (size_t b = at; b < at + 4; ++b)
                        if (b / page < (c.bytes + page - 1) / page) want.insert(b / page);
                }
        std::set<size_t> got;
        size_t end = 0;
        bool ordered = true, merged = true;
        for (const auto& [first, last] : win32ui::TouchedPages(stride, c.bytes, c.region)) {
            ordered = ordered && first >= end && last > first;
            merged = merged && (end == 0 || first > end);
            for (size_t p = first; p < last; ++p) got.insert(p);
            end = last;
        }
        EXPECT_EQ(got, want) << c.what;
        EXPECT_TRUE(ordered) << c.what;
        EXPECT_TRUE(merged) << c.what;
    }
}
