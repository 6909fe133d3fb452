// The image manager: icons by command id, drawn blended over the DC.
#include "kit/xtpimagemanager.h"

#include "theme/themeinternal.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Null until XTPSetToolBarResourceLoader is called; XTPLoadToolBarResource returns FALSE while it
// is.
XTPToolBarResourceLoader g_toolbarLoader = nullptr;

BITMAPINFO TopDown32(int cx, int cy) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    // A negative height asks GDI for rows from top to bottom, so pixel x,y is at index y * cx + x.
    // At 32 bits per pixel rows need no padding, and each DWORD reads as 0xAARRGGBB.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    return bmi;
}

// Scales the colour channels by alpha, so 0x80FF0000 becomes 0x80800000. Afterwards no channel
// exceeds its alpha, which DrawPixels relies on when it adds the source to the dimmed background.
inline DWORD Premultiply(DWORD argb) {
    DWORD a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    DWORD r = ((argb >> 16) & 0xFF) * a / 255;
    DWORD g = ((argb >> 8) & 0xFF) * a / 255;
    DWORD b = (argb & 0xFF) * a / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Nearest-neighbour scaling of premultiplied pixels.
std::vector<DWORD> Scaled(const CXTPImageManagerIconHandle& image, int cx, int cy) {
    std::vector<DWORD> out(static_cast<size_t>(cx) * cy);
    for (int y = 0; y < cy; ++y) {
        int sy = y * image.cy / cy;
        for (int x = 0; x < cx; ++x) {
            // Integer division rounds down, so the source index stays below image.cx: scaling 16
            // to 24, column 23 reads 23 * 16 / 24 = 15. Both target sizes must be positive.
            int sx = x * image.cx / cx;
            out[static_cast<size_t>(y) * cx + x] = image.pixels[static_cast<size_t>(sy) * image.cx + sx];
        }
    }
    return out;
}

} // namespace

IMPLEMENT_DYNAMIC(CXTPImageManagerIcon, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPImageManager, CCmdTarget)

// ----------------------------------------------------------------------------
// CXTPImageManagerIcon

CXTPImageManagerIcon::CXTPImageManagerIcon(UINT nID, int nWidth, int nHeight)
    : m_nID(nID), m_nWidth(nWidth), m_nHeight(nHeight) {}

CXTPImageManagerIcon::~CXTPImageManagerIcon() = default;

// This and the two lookups below report exactly the state asked for. Falling back to the normal
// image happens in Draw alone.
HICON CXTPImageManagerIcon::GetIcon(XTPImageState state) const { return m_images[state].hIcon; }

BOOL CXTPImageManagerIcon::HasImage(XTPImageState state) const { return !m_images[state].IsEmpty(); }

const CXTPImageManagerIconHandle& CXTPImageManagerIcon::GetImage(XTPImageState state) const { return m_images[state]; }

// Keeps the handle itself without copying the icon, so it has to stay valid as long as this entry
// may be drawn. The size recorded is the entry's own, not one read from the icon.
void CXTPImageManagerIcon::SetIcon(HICON hIcon, XTPImageState state) {
    m_images[state].Clear();
    m_images[state].hIcon = hIcon;
    m_images[state].cx = m_nWidth;
    m_images[state].cy = m_nHeight;
}

void CXTPImageManagerIcon::SetImage(const CXTPImageManagerIconHandle& image, XTPImageState state) {
    m_images[state] = image;
}

// When the source state is empty the target keeps the image it had.
BOOL CXTPImageManagerIcon::CopyImage(XTPImageState from, XTPImageState to) {
    if (m_images[from].IsEmpty()) return FALSE;
    m_images[to] = m_images[from];
    return TRUE;
}

// Draw then uses the normal image for this state again, or draws nothing if the normal image is
// the one removed.
void CXTPImageManagerIcon::RemoveImage(XTPImageState state) { m_images[state].Clear(); }

// Draws the image for the state, or the normal image if that state has none. A disabled state
// without its own image is imitated by greying the normal one; other missing states look just like
// normal. A size that is not positive means the entry's own size.
void CXTPImageManagerIcon::Draw(CDC* pDC, CPoint pt, XTPImageState state, CSize sz) {
    if (!pDC) return;
    if (sz.cx <= 0 || sz.cy <= 0) sz = CSize(m_nWidth, m_nHeight);
    const CXTPImageManagerIconHandle* image = &m_images[state];
    BOOL gray = FALSE;
    BYTE alpha = 255;
    if (image->IsEmpty()) {
        image = &m_images[xtpImageNormal];
        if (state == xtpImageDisabled) {
            gray = TRUE;
            alpha = 110;
        }
    }
    if (image->IsEmpty()) return;
    if (image->hIcon) {
        ::DrawIconEx(pDC->GetSafeHdc(), pt.x, pt.y, image->hIcon, sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
        // The alpha value plays no part for icon handles. The icon is drawn in full first, then
        // the rectangle is recoloured on the DC.
        if (gray) CXTPImageManager::DisableBitmap(pDC->GetSafeHdc(), CRect(pt, sz));
        return;
    }
    DrawPixels(pDC, pt, sz, *image, gray, alpha);
}

// Blends in memory: copies the background into a 32-bit bitmap, reads its pixels, mixes the image
// over them and copies the result back. If a step before the mixing fails, the DC is left as it
// was. Pixels must be premultiplied.
void CXTPImageManagerIcon::DrawPixels(CDC* pDC, CPoint pt, CSize sz, const CXTPImageManagerIconHandle& image, BOOL bGray,
                                      BYTE alpha) {
    if (!pDC || image.pixels.empty() || sz.cx <= 0 || sz.cy <= 0) return;
    std::vector<DWORD> src = (sz.cx == image.cx && sz.cy == image.cy) ? image.pixels : Scaled(image, sz.cx, sz.cy);
    // The pixels under the image, blended with it, written back.
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC)) return;
    HBITMAP hbm = ::CreateBitmap(sz.cx, sz.cy, 1, 32, nullptr);
    if (!hbm) return;
    HGDIOBJ old = ::SelectObject(mem.GetSafeHdc(), hbm);
    ::BitBlt(mem.GetSafeHdc(), 0, 0, sz.cx, sz.cy, pDC->GetSafeHdc(), pt.x, pt.y, SRCCOPY);
    BITMAPINFO bmi = TopDown32(sz.cx, sz.cy);
    std::vector<DWORD> dst(static_cast<size_t>(sz.cx) * sz.cy);
    // Continues only if every row was read, since a partial read would put wrong background pixels
    // back on the DC.
    if (::GetDIBits(mem.GetSafeHdc(), hbm, 0, static_cast<UINT>(sz.cy), dst.data(), &bmi, DIB_RGB_COLORS) == sz.cy) {
        for (size_t i = 0; i < dst.size(); ++i) {
            DWORD s = src[i];
            // The pixel's own alpha and the overall alpha multiply: an opaque pixel drawn at 110
            // gets 255 * 110 / 255 = 110. Fully transparent pixels leave the background alone.
            DWORD a = (s >> 24) * alpha / 255;
            if (a == 0) continue;
            DWORD r = (s >> 16) & 0xFF, g = (s >> 8) & 0xFF, b = s & 0xFF;
            // Premultiplied channels have to shrink by the same factor as the alpha, or the image
            // would come out too bright.
            if (alpha != 255) {
                r = r * alpha / 255;
                g = g * alpha / 255;
                b = b * alpha / 255;
            }
            if (bGray) {
                // Weighted brightness, with green counting most. The weights add up to 100, so the
                // grey value never exceeds the brightest channel.
                DWORD l = (r * 30 + g * 59 + b * 11) / 100;
                r = g = b = l;
            }
            DWORD d = dst[i];
            DWORD inv = 255 - a;
            // The source is added as it is because its alpha is already multiplied in; only the
            // background is dimmed. Opaque white at alpha 110 over black gives 110, and over white
            // 145 + 110 = 255.
            DWORD dr = ((d >> 16) & 0xFF) * inv / 255 + r;
            DWORD dg = ((d >> 8) & 0xFF) * inv / 255 + g;
            DWORD db = (d & 0xFF) * inv / 255 + b;
            // The limit keeps a sum above 255 from spilling into the neighbouring channel.
            dst[i] = (std::min<DWORD>(dr, 255) << 16) | (std::min<DWORD>(dg, 255) << 8) | std::min<DWORD>(db, 255);
        }
        ::SetDIBits(mem.GetSafeHdc(), hbm, 0, static_cast<UINT>(sz.cy), dst.data(), &bmi, DIB_RGB_COLORS);
        ::BitBlt(pDC->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, mem.GetSafeHdc(), 0, 0, SRCCOPY);
    }
    ::SelectObject(mem.GetSafeHdc(), old);
    ::DeleteObject(hbm);
}

// Cuts a rectangle out of a bitmap as 32-bit pixels, with an empty rectangle meaning the whole
// bitmap. A rectangle reaching outside the bitmap is refused. Every failure returns before out is
// cleared, so the caller's image survives it.
BOOL CXTPImageManagerIcon::LoadPixelsFromBitmap(HBITMAP hBitmap, const CRect& rcSource, COLORREF clrTransparent,
                                                CXTPImageManagerIconHandle& out) {
    BITMAP bm{};
    if (!hBitmap || !::GetObject(hBitmap, sizeof(bm), &bm)) return FALSE;
    CRect rc = rcSource;
    if (rc.IsRectEmpty()) rc = CRect(0, 0, bm.bmWidth, bm.bmHeight);
    if (rc.left < 0 || rc.top < 0 || rc.right > bm.bmWidth || rc.bottom > bm.bmHeight) return FALSE;
    BITMAPINFO bmi = TopDown32(bm.bmWidth, bm.bmHeight);
    std::vector<DWORD> all(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    if (::GetDIBits(xtpkit_internal::MeasureDC()->GetSafeHdc(), hBitmap, 0, static_cast<UINT>(bm.bmHeight), all.data(),
                    &bmi, DIB_RGB_COLORS) != bm.bmHeight)
        return FALSE;
    out.Clear();
    out.cx = rc.Width();
    out.cy = rc.Height();
    out.pixels.resize(static_cast<size_t>(out.cx) * out.cy);
    // Pixels are compared as 24-bit values, so this key matches none of them and CLR_NONE leaves
    // every pixel opaque.
    DWORD key = 0xFFFFFFFF;
    if (clrTransparent != CLR_NONE) {
        // COLORREF keeps red in the low byte while the pixels keep it in the third, so the
        // channels are swapped: RGB(192, 0, 64) becomes 0xC00040.
        key = (GetRValue(clrTransparent) << 16) | (GetGValue(clrTransparent) << 8) | GetBValue(clrTransparent);
    }
    for (int y = 0; y < out.cy; ++y) {
        for (int x = 0; x < out.cx; ++x) {
            DWORD p = all[static_cast<size_t>(rc.top + y) * bm.bmWidth + rc.left + x] & 0xFFFFFF;
            // Alpha ends up as 0 or 255 and the source's own alpha byte is ignored. Transparent
            // pixels become 0 altogether, so the result already counts as premultiplied.
            out.pixels[static_cast<size_t>(y) * out.cx + x] = (p == key) ? 0 : (0xFF000000u | p);
        }
    }
    return TRUE;
}

HBITMAP CXTPImageManagerIcon::LoadAlphaBitmap(UINT nIDResource) {
    return ::LoadBitmap(nullptr, MAKEINTRESOURCE(nIDResource));
}

// ----------------------------------------------------------------------------
// CXTPImageManager

CXTPImageManager::CXTPImageManager() = default;
CXTPImageManager::~CXTPImageManager() = default;

void CXTPImageManager::InternalRelease() {
    // The shared manager is never deleted, whatever its count; other instances go when the last
    // reference is released.
    if (--m_nRefs <= 0 && this != XTPImageManager()) delete this;
}

// Finds or creates the entry for a command and width. A width holds only one height: asking for 16
// by 24 when 16 by 16 is stored replaces that entry with the images of all its states, and
// pointers to it become invalid.
CXTPImageManagerIcon* CXTPImageManager::Ensure(UINT nID, int cx, int cy) {
    auto& bySize = m_images[nID];
    auto& slot = bySize[cx];
    if (!slot || slot->GetHeight() != cy) slot = std::make_unique<CXTPImageManagerIcon>(nID, cx, cy);
    return slot.get();
}

BOOL CXTPImageManager::SetIcon(HICON hIcon, UINT nIDCommand, CSize sz, XTPImageState state) {
    if (!hIcon) return FALSE;
    if (sz.cx <= 0 || sz.cy <= 0) sz = CSize(16, 16);
    Ensure(nIDCommand, sz.cx, sz.cy)->SetIcon(hIcon, state);
    ++m_nRefresh;
    return TRUE;
}

// Takes plain, not premultiplied, ARGB and reads cx * cy values from pARGB. It converts them and
// passes them on to the overload below, which stores the image and raises the refresh count.
BOOL CXTPImageManager::SetIcon(const DWORD* pARGB, int cx, int cy, UINT nIDCommand, XTPImageState state) {
    if (!pARGB || cx <= 0 || cy <= 0) return FALSE;
    CXTPImageManagerIconHandle image;
    image.cx = cx;
    image.cy = cy;
    image.pixels.resize(static_cast<size_t>(cx) * cy);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = Premultiply(pARGB[i]);
    return SetIcon(image, nIDCommand, state);
}

// Stores the pixels unchanged, so they must already be premultiplied.
BOOL CXTPImageManager::SetIcon(const CXTPImageManagerIconHandle& image, UINT nIDCommand, XTPImageState state) {
    if (image.IsEmpty() || image.cx <= 0 || image.cy <= 0) return FALSE;
    Ensure(nIDCommand, image.cx, image.cy)->SetImage(image, state);
    ++m_nRefresh;
    return TRUE;
}

BOOL CXTPImageManager::SetIcons(CBitmap& bmpIcons, const UINT* pCommands, int nCount, CSize szIcon, XTPImageState state,
                                COLORREF clrMask) {
    BITMAP bm{};
    if (!bmpIcons.GetSafeHandle() || !bmpIcons.GetBitmap(&bm)) return FALSE;
    // Without a size the images are taken as squares as high as the bitmap: a strip of 160 by 16
    // holds ten.
    if (szIcon.cx <= 0 || szIcon.cy <= 0) szIcon = CSize(bm.bmHeight, bm.bmHeight);
    if (clrMask == CLR_DEFAULT) {
        CXTPImageManagerIconHandle corner;
        // CLR_DEFAULT takes the top left pixel as the transparent colour. It is read with CLR_NONE
        // so that its real colour comes back and is not masked out.
        if (CXTPImageManagerIcon::LoadPixelsFromBitmap(static_cast<HBITMAP>(bmpIcons.GetSafeHandle()), CRect(0, 0, 1, 1),
                                                       CLR_NONE, corner)) {
            DWORD p = corner.pixels[0];
            clrMask = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        } else {
            clrMask = CLR_NONE;
        }
    }
    int images = bm.bmWidth / szIcon.cx;
    // Without a command list nCount is ignored, and the images get the ids 0, 1, 2 and so on.
    int n = pCommands ? nCount : images;
    int imageIndex = 0;
    BOOL any = FALSE;
    // Commands and images are counted separately because a separator uses up a command but no
    // image: for 101, 0, 102 the first image goes to 101 and the second to 102. The loop ends when
    // either runs out.
    for (int i = 0; i < n && imageIndex < images; ++i) {
        UINT id = pCommands ? pCommands[i] : static_cast<UINT>(i);
        if (pCommands && id == 0) continue;  // a separator has no image
        CXTPImageManagerIconHandle image;
        CRect rc(imageIndex * szIcon.cx, 0, (imageIndex + 1) * szIcon.cx, std::min<int>(szIcon.cy, bm.bmHeight));
        // Advanced before loading, so a cell that fails to load does not shift the images of the
        // commands after it.
        ++imageIndex;
        if (!CXTPImageManagerIcon::LoadPixelsFromBitmap(static_cast<HBITMAP>(bmpIcons.GetSafeHandle()), rc, clrMask, image))
            continue;
        Ensure(id, image.cx, image.cy)->SetImage(image, state);
        any = TRUE;
    }
    if (any) ++m_nRefresh;
    return any;
}

BOOL CXTPImageManager::SetIcons(UINT nIDResBitmap, const UINT* pCommands, int nCount, CSize szIcon, XTPImageState state,
                                COLORREF clrMask) {
    CBitmap bmp;
    if (!bmp.LoadBitmap(nIDResBitmap)) return FALSE;
    // The bitmap can go when this returns, since the pixels have been copied out of it.
    return SetIcons(bmp, pCommands, nCount, szIcon, state, clrMask);
}

BOOL CXTPImageManager::SetIcons(UINT nIDResToolBar, XTPImageState state) {
    XTP_TOOLBAR_RESOURCE res;
    if (!XTPLoadToolBarResource(nIDResToolBar, res)) return FALSE;
    // A toolbar description without its own bitmap id uses the bitmap with the toolbar's id.
    return SetIcons(res.nIDBitmap ? res.nIDBitmap : nIDResToolBar, res.commands.data(),
                    static_cast<int>(res.commands.size()), res.szButton, state);
}

// Returns the entry of the exact width or else the nearest one, and null if the command has none.
// The manager keeps ownership, so the pointer is only good until the entry is removed or replaced.
CXTPImageManagerIcon* CXTPImageManager::GetImage(UINT nCommand, int nWidth) const {
    auto it = m_images.find(nCommand);
    if (it == m_images.end() || it->second.empty()) return nullptr;
    const auto& bySize = it->second;
    if (nWidth <= 0) return bySize.begin()->second.get();
    auto exact = bySize.find(nWidth);
    if (exact != bySize.end()) return exact->second.get();
    // The closest size (preferring a larger one).
    CXTPImageManagerIcon* best = nullptr;
    int bestDiff = 1 << 30;
    for (const auto& [w, icon] : bySize) {
        // Missing pixels count double, as enlarging looks worse than shrinking. For 20 wanted, 24
        // scores 4 and beats 16 with 8, but 16 beats 32, which scores 12.
        int diff = w >= nWidth ? w - nWidth : (nWidth - w) * 2;
        if (diff < bestDiff) {
            bestDiff = diff;
            best = icon.get();
        }
    }
    return best;
}

void CXTPImageManager::RemoveIcon(UINT nIDCommand) {
    m_images.erase(nIDCommand);
    ++m_nRefresh;
}

void CXTPImageManager::RemoveAll() {
    m_images.clear();
    ++m_nRefresh;
}

// Changes no image; it raises the count and announces a theme change so that users of the images
// can update.
void CXTPImageManager::RefreshAll() {
    ++m_nRefresh;
    xtpkit_internal::NotifyThemeChanged();
}

BOOL CXTPImageManager::IsAlphaBitmapResource(UINT nIDResource) {
    CBitmap bmp;
    if (!bmp.LoadBitmap(nIDResource)) return FALSE;
    BITMAP bm{};
    return bmp.GetBitmap(&bm) && bm.bmBitsPixel == 32;
}

// Recolours a rectangle already on the DC: each pixel is reduced to its brightness, which then
// picks a colour between the dark and the light one. Everything inside the rectangle is affected,
// background included.
void CXTPImageManager::DisableBitmap(HDC hDC, const CRect& rcRect, COLORREF clrDisabledLight, COLORREF clrDisabledDark) {
    if (!hDC || rcRect.IsRectEmpty()) return;
    if (clrDisabledLight == CLR_DEFAULT) clrDisabledLight = RGB(250, 250, 250);
    if (clrDisabledDark == CLR_DEFAULT) clrDisabledDark = RGB(128, 128, 128);
    const int cx = rcRect.Width(), cy = rcRect.Height();
    HDC mem = ::CreateCompatibleDC(hDC);
    HBITMAP hbm = ::CreateBitmap(cx, cy, 1, 32, nullptr);
    HGDIOBJ old = ::SelectObject(mem, hbm);
    ::BitBlt(mem, 0, 0, cx, cy, hDC, rcRect.left, rcRect.top, SRCCOPY);
    BITMAPINFO bmi = TopDown32(cx, cy);
    std::vector<DWORD> px(static_cast<size_t>(cx) * cy);
    if (::GetDIBits(mem, hbm, 0, static_cast<UINT>(cy), px.data(), &bmi, DIB_RGB_COLORS) == cy) {
        auto ch = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
        for (DWORD& p : px) {
            int l = static_cast<int>((((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100);
            auto mix = [&](int shift) {
                int dark = ch(clrDisabledDark, shift), light = ch(clrDisabledLight, shift);
                // Black maps to dark and white to light. With the defaults, brightness 128 gives
                // 128 + 122 * 128 / 255 = 189. The arithmetic is signed, so a light colour darker
                // than the dark one works as well.
                return static_cast<DWORD>(dark + (light - dark) * l / 255);
            };
            p = (mix(0) << 16) | (mix(8) << 8) | mix(16);   // COLORREF is 0x00BBGGRR
        }
        ::SetDIBits(mem, hbm, 0, static_cast<UINT>(cy), px.data(), &bmi, DIB_RGB_COLORS);
        ::BitBlt(hDC, rcRect.left, rcRect.top, cx, cy, mem, 0, 0, SRCCOPY);
    }
    ::SelectObject(mem, old);
    ::DeleteObject(hbm);
    ::DeleteDC(mem);
}

CXTPImageManager* XTPImageManager() {
    // Created on first use and never freed, so it stays usable during exit. InternalRelease
    // compares against this pointer.
    static CXTPImageManager* manager = new CXTPImageManager;
    return manager;
}

void XTPSetToolBarResourceLoader(XTPToolBarResourceLoader loader) { g_toolbarLoader = loader; }

BOOL XTPLoadToolBarResource(UINT nIDResource, XTP_TOOLBAR_RESOURCE& resource) {
    // Without a loader the resource structure is left untouched.
    return g_toolbarLoader ? g_toolbarLoader(nIDResource, resource) : FALSE;
}
