// Copying a rectangle between device contexts: the tiles of the tiled copy,
// the bit depth it reads with, and that both copies put every pixel of the
// rectangle, and nothing else, at the same place of the target (also on a
// target scaled as a printed page is).
#include "common/paint/dccopy.h"

#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A memory DC with a colour bitmap of its own.
struct MemorySurface {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    MemorySurface(int w, int h, COLORREF fill) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(w, h, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, fill);
    }
    ~MemorySurface() { dc.SelectObject(old); }
};

// A colour of its own for every pixel.
COLORREF Pattern(int x, int y) { return RGB((x * 7) & 0xFF, (y * 11) & 0xFF, (x + y) & 0xFF); }

TEST(DCCopy, ARectangleIsCutInto50PixelTilesRowByRow)
{
    const std::vector<CRect> tiles = DCCopyTiles(0, 0, 120, 70);
    const std::vector<CRect> want = {{0, 0, 50, 50},    {50, 0, 100, 50},  {100, 0, 120, 50},
                                     {0, 50, 50, 70},   {50, 50, 100, 70}, {100, 50, 120, 70}};
    EXPECT_EQ(tiles, want);
    EXPECT_EQ(DCCopyTiles(10, 10, 60, 60), (std::vector<CRect>{{10, 10, 60, 60}}));
    EXPECT_TRUE(DCCopyTiles(5, 5, 5, 40).empty());
}

TEST(DCCopy, TheBitDepthFollowsPlanesTimesBits)
{
    struct Case { int planes, bits, want; };
    for (const Case& c : {Case{1, 1, 1}, Case{0, 8, 1}, Case{1, 2, 4}, Case{1, 4, 4}, Case{2, 4, 8}, Case{1, 8, 8},
                          Case{1, 16, 24}, Case{1, 24, 24}, Case{1, 32, 24}})
        EXPECT_EQ(DCCopyBitCount(c.planes, c.bits), c.want) << c.planes << " x " << c.bits;
}

TEST(DCCopy, BothCopiesPutEveryPixelOfTheRectangleInPlace)
{
    win32ui::EnsureTestApplication();
    constexpr int kW = 140, kH = 90;
    MemorySurface source(kW, kH, RGB(0, 0, 0));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) source.dc.SetPixel(x, y, Pattern(x, y));
    const CRect rect(7, 3, 127, 73);  // 120 x 70: six tiles, the last ones cut
    for (const BOOL direct : {TRUE, FALSE}) {
        SCOPED_TRACE(direct ? "direct" : "tiled");
        MemorySurface target(kW, kH, RGB(1, 2, 3));
        const int result = CopyDCRegion(&target.dc, &source.dc, rect.left, rect.top, rect.right, rect.bottom, direct);
        EXPECT_EQ(result != 0, direct == TRUE);
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const COLORREF want = rect.PtInRect(CPoint(x, y)) ? Pattern(x, y) : RGB(1, 2, 3);
                if (target.dc.GetPixel(x, y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(DCCopy, TheTiledCopyFollowsTheTargetsScaling)
{
    win32ui::EnsureTestApplication();
    MemorySurface source(120, 70, RGB(0, 0, 0));
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 120; ++x) source.dc.SetPixel(x, y, Pattern(x, y));
    // A page scaled by 2, as a printed pane is.
    MemorySurface target(240, 140, RGB(1, 2, 3));
    target.dc.SetMapMode(MM_ISOTROPIC);
    target.dc.SetWindowExt(120, 70);
    target.dc.SetViewportExt(240, 140);
    EXPECT_EQ(CopyDCRegion(&target.dc, &source.dc, 0, 0, 120, 70, FALSE), 0);
    target.dc.SetMapMode(MM_TEXT);
    int wrong = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 120; ++x)
            if (target.dc.GetPixel(2 * x + 1, 2 * y + 1) != Pattern(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

} // namespace
