// Bitmaps with a transparent colour (the top-left pixel) turned into icons:
// drawn over a coloured surface, the transparent pixels show the surface.
#include "kit/xtptransparentbitmap.h"
#include "kit_fixture.h"

#include "win32/gdi_defs.h"

#include <vector>

namespace {

// A bitmap of 4 x 2 pixels from colours, top row first.
HBITMAP MakeBitmap(const std::vector<COLORREF>& colours) {
    // A 32-bit pixel is stored as blue, green, red and an unused byte, while a COLORREF holds red
    // in its low byte, so the channels are put in reverse order. Four such pixels make a 16-byte
    // row, which needs no padding.
    std::vector<BYTE> bits;
    for (COLORREF c : colours) bits.insert(bits.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    return ::CreateBitmap(4, 2, 1, 32, bits.data());
}

class TransparentBitmap : public KitTest {};

}  // namespace

TEST_F(TransparentBitmap, TopLeftColourBecomesSeeThrough) {
    const COLORREF key = RGB(192, 192, 192), red = RGB(255, 0, 0), blue = RGB(0, 0, 255), surface = RGB(0, 128, 0);
    struct Case {
        std::vector<COLORREF> pixels;
    } cases[] = {
        {{key, red, red, key, blue, key, key, blue}},
        {{red, red, blue, key, key, red, red, red}},  // red is the key here
    };
    for (const Case& c : cases) {
        HBITMAP bmp = MakeBitmap(c.pixels);
        ASSERT_NE(bmp, nullptr);
        CXTPTransparentBitmap tb(bmp);
        EXPECT_TRUE(tb.IsValid());
        // The key is taken from pixel 0, so the second case makes red transparent and leaves the
        // grey pixels opaque.
        EXPECT_EQ(tb.GetTransparentColor(), c.pixels[0]);
        HICON icon = tb.ConvertToIcon();
        ASSERT_NE(icon, nullptr);
        HDC dc = ::CreateCompatibleDC(nullptr);
        HBITMAP canvas = ::CreateBitmap(4, 2, 1, 32, nullptr);
        HGDIOBJ old = ::SelectObject(dc, canvas);
        RECT all{0, 0, 4, 2};
        // The canvas was created without bits, so its pixels are undefined until this fill. It
        // must come before the icon is drawn, or the see-through pixels would have nothing known
        // to show.
        HBRUSH brush = ::CreateSolidBrush(surface);
        ::FillRect(dc, &all, brush);
        ::DeleteObject(brush);
        EXPECT_TRUE(::DrawIconEx(dc, 0, 0, icon, 4, 2, 0, nullptr, DI_NORMAL));
        for (int i = 0; i < 8; ++i) {
            // In the second case pixels 0, 1, 5, 6 and 7 are red like pixel 0 and must show the
            // green surface, while 2, 3 and 4 keep their own colours.
            COLORREF want = c.pixels[static_cast<size_t>(i)] == c.pixels[0] ? surface : c.pixels[static_cast<size_t>(i)];
            EXPECT_EQ(::GetPixel(dc, i % 4, i / 4), want) << i;
        }
        ::SelectObject(dc, old);
        ::DeleteObject(canvas);
        ::DeleteDC(dc);
        ::DestroyIcon(icon);
        ::DeleteObject(bmp);
    }
}

// A null bitmap is accepted by the constructor and reported through the results: not valid,
// CLR_NONE as the colour, and a null icon.
TEST_F(TransparentBitmap, NoBitmapGivesNoIcon) {
    CXTPTransparentBitmap none(nullptr);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetTransparentColor(), CLR_NONE);
    EXPECT_EQ(none.ConvertToIcon(), nullptr);
}
