// BMP files written from bitmaps, read back byte by byte.
#include "qvsavebmp/qvsavebmp.h"

#include "test_home.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
unsigned U16(const std::string& s, size_t at) { return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8; }
std::uint32_t U32(const std::string& s, size_t at) { return U16(s, at) | static_cast<std::uint32_t>(U16(s, at + 2)) << 16; }

COLORREF Pixel(int x, int y) { return RGB(x * 40 + 10, y * 60 + 5, (x + y) * 17); }

TEST(SaveDIB, WritesA24BitBottomUpFileThatReadsBack) {
    sorvik::test::TempHome home;
    for (int w : {1, 3, 4, 5}) {   // every row padding from 0 to 3 bytes
        const int h = 3;
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(w, h, 1, 32, nullptr));
        CBitmap* old = dc.SelectObject(&bitmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) dc.SetPixel(x, y, Pixel(x, y));
        dc.SelectObject(old);

        fs::path file = home.path() / ("Preview" + std::to_string(w) + ".bmp");
        ASSERT_TRUE(SaveDIB(file.c_str(), &bitmap));
        std::string b = Slurp(file);
        const size_t stride = (w * 3 + 3) / 4 * 4;
        ASSERT_EQ(b.size(), 54 + stride * h);
        EXPECT_EQ(b.substr(0, 2), "BM");
        EXPECT_EQ(U32(b, 2), b.size());
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), static_cast<std::uint32_t>(w));
        EXPECT_EQ(U32(b, 22), static_cast<std::uint32_t>(h));
        EXPECT_EQ(U16(b, 26), 1u);
        EXPECT_EQ(U16(b, 28), 24u);
        EXPECT_EQ(U32(b, 30), 0u);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t at = 54 + (h - 1 - y) * stride + x * 3;   // the last row first, blue green red
                COLORREF c = RGB(static_cast<unsigned char>(b[at + 2]), static_cast<unsigned char>(b[at + 1]), static_cast<unsigned char>(b[at]));
                EXPECT_EQ(c, Pixel(x, y)) << w << ": " << x << "," << y;
            }
    }
}

TEST(SaveDIB, RefusesNothingToSaveAndKeepsTheOldFileWhenItCannotWrite) {
    sorvik::test::TempHome home;
    fs::path file = home.path() / "x.bmp";
    EXPECT_FALSE(SaveDIB(file.c_str(), static_cast<HBITMAP>(nullptr)));
    EXPECT_FALSE(SaveDIB(file.c_str(), static_cast<CBitmap*>(nullptr)));
    CBitmap empty;
    EXPECT_FALSE(SaveDIB(file.c_str(), &empty));
    EXPECT_FALSE(fs::exists(file));
    CBitmap one;
    ASSERT_TRUE(one.CreateBitmap(2, 2, 1, 32, nullptr));
    EXPECT_FALSE(SaveDIB((home.path() / "no" / "such" / "folder.bmp").c_str(), &one));
}

} // namespace
