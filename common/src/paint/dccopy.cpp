// Copying a rectangle between device contexts (see dccopy.h).
#include "common/paint/dccopy.h"

#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "win32/preview.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <memory>
#include <new>

// Copies a rectangle from one device context to the same coordinates in another, either with one
// BitBlt or tile by tile through a memory bitmap and device-independent bits. DCCopyTiles cuts the
// area row by row, shortening the last column and row to fit, and an empty area gives no tiles.
// CopyDCRegion walks those tiles and reuses one bitmap for them. Separately, a window's frame is
// asked for the print state of its active view.
std::vector<CRect> DCCopyTiles(int left, int top, int right, int bottom) {
    std::vector<CRect> tiles;
    for (int y = top; y < bottom; y += kDCCopyTileSize)
        for (int x = left; x < right; x += kDCCopyTileSize)
            tiles.emplace_back(x, y, std::min(x + kDCCopyTileSize, right), std::min(y + kDCCopyTileSize, bottom));
    return tiles;
}

// Rounds up to a depth GetDIBits can deliver; everything above 8 bits becomes 24, so a screen with
// 1 plane of 32 bits yields 24 and needs no colour table.
int DCCopyBitCount(int planes, int bitsPerPixel) {
    const int bits = planes * bitsPerPixel;
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits <= 8) return 8;
    return 24;
}

int CopyDCRegion(CDC* pTarget, CDC* pSource, int left, int top, int right, int bottom, BOOL bDirect) {
    if (!pTarget || !pSource || !pTarget->GetSafeHdc() || !pSource->GetSafeHdc()) return 0;
    // Only this path returns BitBlt's result. The tiled path ends in 0 even after drawing, so 0
    // does not tell a caller that nothing was copied.
    if (bDirect) return pTarget->BitBlt(left, top, right - left, bottom - top, pSource, left, top, SRCCOPY);
    if (right <= left || bottom <= top) return 0;

    // One tile-sized bitmap like the screen's, in the screen's mapping mode.
    CClientDC screen(nullptr);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&screen) ||
        !bitmap.CreateCompatibleBitmap(&screen, kDCCopyTileSize, kDCCopyTileSize))
        return 0;
    memory.SetMapMode(screen.GetMapMode());
    CBitmap* old = memory.SelectObject(&bitmap);
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    const int bitCount = DCCopyBitCount(bm.bmPlanes, bm.bmBitsPixel);
    // The header and a colour table of up to 256 entries.
    alignas(BITMAPINFO) unsigned char infoBuffer[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)] = {};
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBuffer);
    // DIB rows are padded to 4 bytes: 101 pixels at 24 bits are 2424 bits, (2424 + 31) / 32 = 76
    // words, so 304 bytes.
    const size_t stride = ((static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
    const size_t bytes = stride * static_cast<size_t>(bm.bmHeight);

    for (const CRect& tile : DCCopyTiles(left, top, right, bottom)) {
        const int w = tile.Width(), h = tile.Height();
        memory.BitBlt(0, 0, w, h, pSource, tile.left, tile.top, SRCCOPY);
        std::unique_ptr<unsigned char[]> bits(new (std::nothrow) unsigned char[bytes]);
        if (!bits) continue;   // this tile is left out
        // GetDIBits writes into the header and colour table, so each tile starts from a cleared
        // buffer.
        std::fill_n(infoBuffer, sizeof infoBuffer, static_cast<unsigned char>(0));
        BITMAPINFOHEADER& header = info->bmiHeader;
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = bm.bmWidth;
        header.biHeight = bm.bmHeight;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bitCount);
        header.biCompression = BI_RGB;
        if (!::GetDIBits(memory.GetSafeHdc(), static_cast<HBITMAP>(bitmap.GetSafeHandle()), 0,
                         static_cast<UINT>(bm.bmHeight), bits.get(), info, DIB_RGB_COLORS))
            continue;
        // Bottom-up bits: the tile sits in the bitmap's upper rows.
        ::StretchDIBits(pTarget->GetSafeHdc(), tile.left, tile.top, w, h, 0, bm.bmHeight - h, w, h, bits.get(),
                        info, DIB_RGB_COLORS, SRCCOPY);
    }
    // The bitmap is destroyed before the memory DC, and GDI does not delete a bitmap that is still
    // selected.
    memory.SelectObject(old);
    return 0;
}

int GetActiveViewPrintState(CWnd* pWnd) {
    auto* pages = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(pWnd));
    CWnd* view = pages ? pages->GetActiveViewWnd() : nullptr;
    // During a print preview the frame's active view is the preview; the
    // state is that of the view whose printout it shows.
    if (auto* preview = dynamic_cast<CPreviewView*>(view)) view = preview->m_pPrintView;
    // A null view passes through the cast as null and reports 0.
    auto* state = dynamic_cast<IViewPrintState*>(view);
    return state ? state->IsInPrintPreview() : 0;
}
