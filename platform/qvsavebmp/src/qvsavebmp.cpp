// BMP files from bitmaps (see qvsavebmp.h).
#include "qvsavebmp/qvsavebmp.h"

#include "win32/files.h"

#include <string>
#include <vector>

namespace {

// Builds a complete BMP file in memory from a GDI bitmap and hands it to win32::AtomicSave. The
// CBitmap overload unwraps its handle and calls the HBITMAP one, which checks the size, lets
// GetDIBits convert the pixels and writes the headers byte by byte through Put16 and Put32, so
// struct packing plays no part.
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

BOOL SaveDIB(LPCSTR pszPath, CBitmap* pBitmap) {
    return pBitmap ? SaveDIB(pszPath, static_cast<HBITMAP>(pBitmap->GetSafeHandle())) : FALSE;
}

BOOL SaveDIB(LPCSTR pszPath, HBITMAP hBitmap) {
    if (!pszPath || !*pszPath || !hBitmap) return FALSE;
    BITMAP bm{};
    if (!::GetObject(hBitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return FALSE;
    const int w = bm.bmWidth, h = bm.bmHeight;
    // Rounds a row up to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives
    // 16.
    const std::uint32_t stride = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    const std::uint64_t imageSize = static_cast<std::uint64_t>(stride) * static_cast<std::uint32_t>(h);
    // Keeps the file size, 54 header bytes included, within a signed 32-bit number.
    if (imageSize > 0x7FFFFFFFull - 54) return FALSE;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;   // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<BYTE> bits(static_cast<size_t>(imageSize));
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (!dc) return FALSE;
    // Converts from the bitmap's own depth to the 24 bits asked for in info. GetDIBits requires
    // that the bitmap is not selected into a device context.
    int lines = ::GetDIBits(dc, hBitmap, 0, static_cast<UINT>(h), bits.data(), &info, DIB_RGB_COLORS);
    ::DeleteDC(dc);
    // Fewer rows than asked for would leave part of the image blank, so nothing is saved.
    if (lines != h) return FALSE;

    std::string out;
    out.reserve(54 + bits.size());
    out += "BM";
    // 54 is the 14-byte file header plus the 40-byte info header.
    Put32(out, static_cast<std::uint32_t>(54 + imageSize));   // file size
    Put32(out, 0);                                               // reserved
    Put32(out, 54);                                              // offset of the pixels
    Put32(out, 40);                                              // BITMAPINFOHEADER
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(h));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);   // BI_RGB
    Put32(out, static_cast<std::uint32_t>(imageSize));
    // 96 / 0.0254 is about 3779.5, rounded up.
    Put32(out, 3780);   // 96 dpi in pixels per metre
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    out.append(reinterpret_cast<const char*>(bits.data()), bits.size());
    return win32::AtomicSave(win32::ResolvePath(pszPath), out) ? TRUE : FALSE;
}
