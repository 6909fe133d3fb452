// Bitmaps with a transparent colour, turned into icons.
#include "kit/xtptransparentbitmap.h"

#include <algorithm>
#include <vector>

namespace {

// The bitmap's pixels as 32-bit BGRA, top row first.
bool ReadPixels(HBITMAP bmp, int* width, int* height, std::vector<BYTE>* pixels) {
    BITMAP info{};
    if (!bmp || !::GetObject(bmp, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return false;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = info.bmWidth;
    bi.bmiHeader.biHeight = info.bmHeight;  // bottom-up
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<BYTE> bottomUp(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight) * 4);
    HDC dc = ::CreateCompatibleDC(nullptr);
    int lines = ::GetDIBits(dc, bmp, 0, static_cast<UINT>(info.bmHeight), bottomUp.data(), &bi, DIB_RGB_COLORS);
    ::DeleteDC(dc);
    if (lines != info.bmHeight) return false;
    size_t row = static_cast<size_t>(info.bmWidth) * 4;
    pixels->resize(bottomUp.size());
    for (int y = 0; y < info.bmHeight; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(info.bmHeight - 1 - y)), row,
                    pixels->begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    *width = info.bmWidth;
    *height = info.bmHeight;
    return true;
}

COLORREF ColourAt(const std::vector<BYTE>& px, size_t i) { return RGB(px[i + 2], px[i + 1], px[i]); }

}  // namespace

BOOL CXTPTransparentBitmap::IsValid() const {
    BITMAP info{};
    return m_hBitmap && ::GetObject(m_hBitmap, sizeof(info), &info) && info.bmWidth > 0 && info.bmHeight > 0;
}

COLORREF CXTPTransparentBitmap::GetTransparentColor() const {
    int w = 0, h = 0;
    std::vector<BYTE> px;
    if (!ReadPixels(m_hBitmap, &w, &h, &px)) return CLR_NONE;
    return ColourAt(px, 0);
}

HICON CXTPTransparentBitmap::ConvertToIcon() const {
    int w = 0, h = 0;
    std::vector<BYTE> px;
    if (!ReadPixels(m_hBitmap, &w, &h, &px)) return nullptr;
    COLORREF clear = ColourAt(px, 0);
    // The mask is white where the transparent colour is; the colour there
    // is black, as icons keep it.
    std::vector<BYTE> mask(px.size(), 0);
    for (size_t i = 0; i < px.size(); i += 4) {
        bool seeThrough = ColourAt(px, i) == clear;
        if (seeThrough) {
            px[i] = px[i + 1] = px[i + 2] = 0;
            mask[i] = mask[i + 1] = mask[i + 2] = 255;
        }
        px[i + 3] = 0xFF;
        mask[i + 3] = 0xFF;
    }
    ICONINFO ii{};
    ii.fIcon = TRUE;
    ii.hbmColor = ::CreateBitmap(w, h, 1, 32, px.data());
    ii.hbmMask = ::CreateBitmap(w, h, 1, 32, mask.data());
    HICON icon = ii.hbmColor && ii.hbmMask ? ::CreateIconIndirect(&ii) : nullptr;
    if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
    return icon;
}
