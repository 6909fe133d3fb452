// Bit-block transfers (BitBlt, StretchBlt with every ROP3 code), gradients,
// device-independent bits, icons and images.
#include "gdi/gdi_internal.h"

#include <cmath>
#include <cstring>

namespace win32::gdi::detail {
namespace {

// Combines pixel blocks between DCs, paints gradients, converts DIB memory to and from bitmap
// images, and passes icons on to a hook. BitBlt and StretchBlt both lead to stretch, which turns
// logical coordinates into device rectangles, scales or mirrors the source where needed and gives
// it to blitPixels for the raster operation under the clip. StretchDIBits takes the same path
// through a temporary memory DC. GetDIBits and SetDIBits end the bitmap's painter before touching
// its pixels, as both work on one image.
inline bool ropUsesSource(unsigned idx) { return ((idx >> 2) & 0x33) != (idx & 0x33); }
// The index is a truth table whose high nibble holds the results for a set pattern bit and whose
// low nibble those for a clear one, so equal nibbles mean the pattern has no effect. 0xCC has C in
// both and needs no brush; 0xF0 has F against 0 and does.
inline bool ropUsesPattern(unsigned idx) { return ((idx >> 4) & 0x0F) != (idx & 0x0F); }

// How source pixels become destination pixels between colour and monochrome surfaces.
struct SourceMap {
    // Mode 0 also covers two surfaces of the same depth, mono to mono included.
    int mode = 0;          // 0 as is, 1 mono -> colour, 2 colour -> mono
    QRgb fg = 0, bg = 0;   // mode 1: black bits -> fg (text colour), white -> bg (bk colour)
    QRgb key = 0;          // mode 2: pixels of this colour -> white, others black
    QRgb map(QRgb s) const {
        switch (mode) {
        // The alpha byte is masked off, since an opaque black pixel is 0xFF000000 and would
        // otherwise count as white.
        case 1: return (s & 0xFFFFFF) ? bg : fg;
        case 2: return ((s & 0xFFFFFF) == (key & 0xFFFFFF)) ? 0xFFFFFFFFu : 0xFF000000u;
        default: return s | 0xFF000000u;
        }
    }
};

// Text and background colours come from the destination when a mono source gains colour, but the
// key comes from the source's background colour when colour is reduced to mono.
SourceMap sourceMap(DcImpl* dst, DcImpl* src) {
    SourceMap m;
    bool sm = src && src->mono(), dm = dst->mono();
    if (sm && !dm) {
        m.mode = 1;
        m.fg = ToRgb(dst->st.textColor);
        m.bg = ToRgb(dst->st.bkColor);
    } else if (!sm && dm && src) {
        m.mode = 2;
        m.key = ToRgb(src->st.bkColor);
    }
    return m;
}

// Transfers `src` (pixels from srcOrigin on, same size as d) to surface rect d
// of dst with ROP3 index idx, clipped by dst's clip.
void blitPixels(DcImpl* dst, const QRect& d, const QImage& src, QPoint srcOrigin, unsigned idx, const SourceMap& m) {
    // Both rectangles are in surface pixels, so the DC's mapping must already have been applied by
    // the caller.
    if (d.isEmpty()) return;
    // Source pixel (0,0) lands at d.topLeft() - srcOrigin. With d starting at x 10, srcOrigin x -5
    // and a source 8 pixels wide, the source covers x 15 to 22, and only that part of d is
    // written.
    QRect srcBounds(QPoint(0, 0), src.size());
    // Only destination pixels whose source pixel exists are touched.
    QRect usable = d & srcBounds.translated(d.topLeft() - srcOrigin);
    if (usable.isEmpty()) return;
    // Without a surface there are no pixels to address, so the raster operation has to be
    // expressed as a composition mode of the external painter.
    if (!dst->surface) {
        if (!dst->extPainter) return;
        WithDevicePainter(dst, [&](QPainter* p) {
            QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
            if (idx == 0x88) mode = QPainter::RasterOp_SourceAndDestination;
            else if (idx == 0xEE) mode = QPainter::RasterOp_SourceOrDestination;
            else if (idx == 0x66) mode = QPainter::RasterOp_SourceXorDestination;
            else if (idx == 0x33) mode = QPainter::RasterOp_NotSource;
            p->setCompositionMode(mode);
            // Trimming d on the left or top moves the source start by the same amount, which keeps
            // each pixel under its original partner.
            p->drawImage(usable, src, QRect(usable.topLeft() - d.topLeft() + srcOrigin, usable.size()));
            // The painter belongs to the caller and outlives this call, so a raster mode must not
            // leak into later drawing.
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        });
        return;
    }
    Surface* s = dst->surface;
    const BrushData& brush = dst->st.brush;
    // Worked out once per call, so that codes without a pattern skip the brush lookup for each
    // pixel.
    bool pattern = ropUsesPattern(idx);
    QRgb solidP = 0;
    bool solid = brush.style == BS_SOLID;
    // A solid brush has one colour for the whole block; devColor reduces it to black or white on a
    // mono surface.
    if (solid) solidP = dst->devColor(dst->brushColor());
    // Plain copies step row pointers by the strides and ask for the rows a
    // few lines ahead early: a narrow strip touches one row per page of
    // both images, and waiting on each row in turn costs more than the copy.
    auto copyRows = [&](const QRect& r) {
        // The base pointer is taken once per rectangle; Surface::bits decides whether it may come
        // from the non-const accessor.
        std::uint8_t* dbase = s->bits();
        const qsizetype dbpl = s->image->bytesPerLine();
        const uchar* sbase = src.constBits();
        const qsizetype sbpl = src.bytesPerLine();
        const int w = r.width();
        constexpr int kAhead = 6;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* dl = reinterpret_cast<std::uint32_t*>(dbase + y * dbpl) + r.left();
            const auto* sl = reinterpret_cast<const std::uint32_t*>(
                                 sbase + (y - d.top() + srcOrigin.y()) * sbpl) + (r.left() - d.left() + srcOrigin.x());
            // Keeps the row looked up in advance inside the rectangle. For rows 0 to 9, rows 0 to
            // 3 fetch rows 4 rows or more below the current one, and from row 4 on nothing is
            // fetched.
            if (y + kAhead <= r.bottom()) {
                __builtin_prefetch(reinterpret_cast<const std::uint8_t*>(dl) + kAhead * dbpl, 1);
                __builtin_prefetch(reinterpret_cast<const std::uint8_t*>(dl + w - 1) + kAhead * dbpl, 1);
                __builtin_prefetch(reinterpret_cast<const std::uint8_t*>(sl) + kAhead * sbpl, 0);
                __builtin_prefetch(reinterpret_cast<const std::uint8_t*>(sl + w - 1) + kAhead * sbpl, 0);
            }
            // The top byte is forced to 0xFF so that destination pixels stay opaque whatever the
            // source held there.
            for (int i = 0; i < w; ++i) dl[i] = sl[i] | 0xFF000000u;
        }
    };
    auto run = [&](const QRect& r) {
        // The row copy neither maps colours nor reads the destination, so it serves only SRCCOPY
        // between surfaces of the same depth.
        if (idx == 0xCC && m.mode == 0) {
            copyRows(r);
            return;
        }
        for (int y = r.top(); y <= r.bottom(); ++y) {
            std::uint32_t* line = s->line(y);
            const auto* sl = reinterpret_cast<const QRgb*>(src.constScanLine(y - d.top() + srcOrigin.y()));
            // Column of the first source pixel for this clip part: the part's distance from d's
            // left edge plus the source origin.
            int sx0 = r.left() - d.left() + srcOrigin.x();
            for (int i = 0; i < r.width(); ++i) {
                int x = r.left() + i;
                QRgb sp = m.map(sl[sx0 + i]);
                QRgb pp = 0;
                if (pattern) {
                    if (solid) pp = solidP;
                    else if (!BrushPixel(dst, brush, x, y, &pp)) pp = dst->devColor(dst->st.bkColor);
                }
                std::uint32_t v;
                switch (idx) {
                case 0xCC: v = sp; break;
                case 0x66: v = sp ^ line[x]; break;
                case 0x88: v = sp & line[x]; break;
                case 0xEE: v = sp | line[x]; break;
                case 0x33: v = ~sp; break;
                // The cases above are shortcuts for common codes; Rop3 evaluates the rest from
                // pattern, source and destination.
                default: v = Rop3(idx, pp, sp, line[x]); break;
                }
                // Operations such as NOT and XOR also flip the top byte, so it is set back to
                // opaque afterwards.
                line[x] = v | 0xFF000000u;
            }
        }
    };
    // A one-rectangle clip is applied from its bounds alone, without asking for a region.
    if (dst->clipIsRect()) {
        if (dst->effBounds.isEmpty()) return;
        QRect r = PartInside(usable, dst->effBounds);
        if (!r.isEmpty()) run(r);
    } else {
        for (const QRect& c : dst->clipRegion()) {
            QRect r = PartInside(usable, c);
            if (!r.isEmpty()) run(r);
        }
    }
}

// The source pixels of `src` inside surface rect `sr` as a separate image when
// they come from the destination image itself (overlapping copies).
const QImage* sourceImage(DcImpl* src) {
    // Hands out the surface's own image, not a copy; stretch makes copies where it needs them.
    // Null results for a DC with no surface, such as a memory DC before a bitmap is selected into
    // it.
    if (!src || !src->surface) return nullptr;
    return src->surface->image;
}

bool stretch(DcImpl* dst, int x, int y, int w, int h, DcImpl* src, int xs, int ys, int ws, int hs, DWORD rop) {
    unsigned idx = (rop >> 16) & 0xFF;
    // Codes that ignore the source become a pattern fill, which also means src may be null up to
    // this point.
    if (!ropUsesSource(idx)) {
        PatBltDevice(dst, dst->toDeviceRect(x, y, x + w, y + h), rop);
        return true;
    }
    const QImage* img = sourceImage(src);
    if (!img) return false;
    // Device geometry; negative extents mirror.
    QPoint d0 = dst->toDevice(x, y), d1 = dst->toDevice(x + w, y + h);
    QPoint s0 = src->toDevice(xs, ys), s1 = src->toDevice(xs + ws, ys + hs);
    int dw = d1.x() - d0.x(), dh = d1.y() - d0.y();
    int sw = s1.x() - s0.x(), sh = s1.y() - s0.y();
    // An empty extent on either side counts as success with nothing drawn, and it keeps zero sizes
    // away from the scaling below.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return true;
    // Two negative extents cancel out. A device width of -10 from a source width of 10 mirrors;
    // -10 from -10 does not.
    bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
    QRect D(QPoint(std::min(d0.x(), d1.x()), std::min(d0.y(), d1.y())), QSize(std::abs(dw), std::abs(dh)));
    QRect S(QPoint(std::min(s0.x(), s1.x()), std::min(s0.y(), s1.y())), QSize(std::abs(sw), std::abs(sh)));
    SourceMap m = sourceMap(dst, src);
    bool sameSize = D.size() == S.size() && !mirrorX && !mirrorY;
    if (sameSize) {
        if (dst->surface && img == dst->surface->image && D.intersects(S)) {
            // blitPixels works from top to bottom, so moving a block down within one image would
            // otherwise read rows it had already overwritten.
            QImage copy = img->copy(S);   // overlapping: read before writing
            blitPixels(dst, D, copy, QPoint(0, 0), idx, m);
        } else {
            // The source is read in place here, with S giving the offset into the full image.
            blitPixels(dst, D, *img, S.topLeft(), idx, m);
        }
        return true;
    }
    QImage part = img->copy(S);
    // Mirroring comes before scaling, while the part still has the source's size.
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    Qt::TransformationMode mode = dst->st.stretchMode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation;
    // Smooth scaling may return another pixel format, while blitPixels reads plain 32-bit RGB
    // words. Mono and colour mapping then happens on the scaled pixels.
    QImage scaled = part.scaled(D.size(), Qt::IgnoreAspectRatio, mode).convertToFormat(QImage::Format_RGB32);
    blitPixels(dst, D, scaled, QPoint(0, 0), idx, m);
    return true;
}

} // namespace
} // namespace win32::gdi::detail

using namespace win32::gdi::detail;

BOOL BitBlt(HDC hdc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    DcImpl* dst = GetDc(hdc);
    if (!dst) return FALSE;
    unsigned idx = (rop >> 16) & 0xFF;
    DcImpl* s = GetDc(src);
    if (ropUsesSource(idx) && !s) return FALSE;
    // A missing source is accepted only once the code is known not to need it.
    if (!s) {
        PatBltDevice(dst, dst->toDeviceRect(x, y, x + width, y + height), rop);
        return TRUE;
    }
    // Source and destination have the same logical size, yet scaling can still occur: ten units
    // are 20 pixels in a DC with scale 2 and 10 in one with scale 1.
    return stretch(dst, x, y, width, height, s, xSrc, ySrc, width, height, rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC hdc, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
    DcImpl* dst = GetDc(hdc);
    if (!dst) return FALSE;
    unsigned idx = (rop >> 16) & 0xFF;
    DcImpl* s = GetDc(src);
    if (ropUsesSource(idx) && !s) return FALSE;
    if (!s) {
        PatBltDevice(dst, dst->toDeviceRect(x, y, x + width, y + height), rop);
        return TRUE;
    }
    // Negative widths or heights pass through unchanged, as stretch reads mirroring from their
    // signs.
    return stretch(dst, x, y, width, height, s, xSrc, ySrc, srcWidth, srcHeight, rop) ? TRUE : FALSE;
}

// ---- gradients --------------------------------------------------------------------------------

BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !vertices || !mesh) return FALSE;
    auto colorAt = [](const TRIVERTEX& a, const TRIVERTEX& b, double t) {
        auto ch = [t](COLOR16 u, COLOR16 v) {
            // Only the high byte of each 16-bit channel counts. Between 0x0000 and 0xFF00 at t =
            // 0.5 the value is 127.5, which rounds to 128.
            double c = (u >> 8) + (static_cast<double>(v >> 8) - (u >> 8)) * t;
            return static_cast<BYTE>(std::lround(std::clamp(c, 0.0, 255.0)));
        };
        return RGB(ch(a.Red, b.Red), ch(a.Green, b.Green), ch(a.Blue, b.Blue));
    };
    if (mode == GRADIENT_FILL_RECT_H || mode == GRADIENT_FILL_RECT_V) {
        auto* rects = static_cast<GRADIENT_RECT*>(mesh);
        for (ULONG i = 0; i < meshCount; ++i) {
            // Indices are checked as each entry is reached, so rectangles before a bad one are
            // already painted when FALSE is returned.
            if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount) return FALSE;
            const TRIVERTEX& a = vertices[rects[i].UpperLeft];
            const TRIVERTEX& b = vertices[rects[i].LowerRight];
            QRect r = dc->toDeviceRect(a.x, a.y, b.x, b.y);
            if (r.isEmpty()) continue;
            // Colours run from the upper-left vertex's edge to the other's.
            bool horizontal = mode == GRADIENT_FILL_RECT_H;
            bool reversed = horizontal ? (a.x > b.x) : (a.y > b.y);
            int n = horizontal ? r.width() : r.height();
            for (int k = 0; k < n; ++k) {
                // Dividing by n - 1 puts both end colours on the outermost strips: five strips get
                // t = 0, 0.25, 0.5, 0.75 and 1. A single strip would divide by zero, so its t
                // starts at 0.
                double t = n > 1 ? static_cast<double>(k) / (n - 1) : 0.0;
                if (reversed) t = 1.0 - t;
                QRgb c = dc->devColor(colorAt(a, b, t));
                QRect strip = horizontal ? QRect(r.left() + k, r.top(), 1, r.height()) : QRect(r.left(), r.top() + k, r.width(), 1);
                FillDeviceRect(dc, strip, c, R2_COPYPEN);
            }
        }
        return TRUE;
    }
    if (mode == GRADIENT_FILL_TRIANGLE) {
        auto* tris = static_cast<GRADIENT_TRIANGLE*>(mesh);
        for (ULONG i = 0; i < meshCount; ++i) {
            ULONG ids[3] = {tris[i].Vertex1, tris[i].Vertex2, tris[i].Vertex3};
            QPointF p[3];
            double cr[3], cg[3], cb[3];
            for (int k = 0; k < 3; ++k) {
                if (ids[k] >= vertexCount) return FALSE;
                const TRIVERTEX& v = vertices[ids[k]];
                p[k] = dc->toDeviceF(v.x, v.y);
                cr[k] = v.Red >> 8;
                cg[k] = v.Green >> 8;
                cb[k] = v.Blue >> 8;
            }
            // Twice the signed area of the triangle. For (0,0), (10,0), (0,10) it is 100; near
            // zero the corners lie on one line and the weights below could not be computed.
            double den = (p[1].y() - p[2].y()) * (p[0].x() - p[2].x()) + (p[2].x() - p[1].x()) * (p[0].y() - p[2].y());
            if (std::fabs(den) < 1e-9) continue;
            QPolygon poly;
            poly << p[0].toPoint() << p[1].toPoint() << p[2].toPoint();
            // The polygon is limited to the clip's bounding box, so a huge triangle costs no more
            // pixels than can show.
            QRegion area = PolygonRegion(poly, Qt::OddEvenFill, dc->clipRegion().boundingRect() & RegionLimit());
            for (const QRect& r : area) {
                for (int y = r.top(); y <= r.bottom(); ++y) {
                    for (int x = r.left(); x <= r.right(); ++x) {
                        double px = x + 0.5, py = y + 0.5;
                        // Weights of the three corners at the pixel's centre, adding up to 1. In
                        // the triangle (0,0), (10,0), (0,10) the centre (0.5,0.5) gives w0 = 0.9,
                        // w1 = 0.05 and w2 = 0.05.
                        double w0 = ((p[1].y() - p[2].y()) * (px - p[2].x()) + (p[2].x() - p[1].x()) * (py - p[2].y())) / den;
                        double w1 = ((p[2].y() - p[0].y()) * (px - p[2].x()) + (p[0].x() - p[2].x()) * (py - p[2].y())) / den;
                        double w2 = 1 - w0 - w1;
                        auto ch = [&](const double* c) {
                            // The polygon uses rounded corners, so a pixel centre may lie slightly
                            // outside the exact triangle and get a negative weight; the clamp
                            // keeps the channel within a byte.
                            return static_cast<BYTE>(std::lround(std::clamp(w0 * c[0] + w1 * c[1] + w2 * c[2], 0.0, 255.0)));
                        };
                        FillDeviceRect(dc, QRect(x, y, 1, 1), dc->devColor(RGB(ch(cr), ch(cg), ch(cb))), R2_COPYPEN);
                    }
                }
            }
        }
        return TRUE;
    }
    return FALSE;
}

// ---- device-independent bits ----------------------------------------------------------------

namespace {

// DIB rows are padded to whole 32-bit words. Ten pixels at 24 bits are 240 bits, which rounds up
// to 8 words or 32 bytes.
int dibStride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

// Decodes DIB bits into a 32-bit image (top-down).
QImage decodeDib(const void* bits, const BITMAPINFO* info) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int w = h.biWidth, hh = std::abs(h.biHeight), bpp = h.biBitCount;
    // A null image signals failure to the callers. Compressed DIBs are refused, and the size limit
    // keeps the stride arithmetic well inside an int.
    if (w <= 0 || hh <= 0 || w > 32767 || hh > 32767 || h.biCompression != BI_RGB) return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return {};
    QImage img(w, hh, QImage::Format_RGB32);
    if (img.isNull()) return {};
    int stride = dibStride(w, bpp);
    // A zero biClrUsed stands for the full table, for example 16 entries at 4 bits per pixel.
    int colors = bpp <= 8 ? (h.biClrUsed ? static_cast<int>(h.biClrUsed) : (1 << bpp)) : 0;
    if (colors > 256) return {};
    const RGBQUAD* table = info->bmiColors;
    auto pal = [&](int i) -> QRgb {
        // Pixel values beyond the table read as opaque black instead of reading past it.
        if (i >= colors) return 0xFF000000u;
        const RGBQUAD& q = table[i];
        return 0xFF000000u | (static_cast<QRgb>(q.rgbRed) << 16) | (static_cast<QRgb>(q.rgbGreen) << 8) | q.rgbBlue;
    };
    const auto* in = static_cast<const unsigned char*>(bits);
    for (int row = 0; row < hh; ++row) {
        // A positive height means that the first row in memory is the bottom one, so row 0 goes to
        // y = hh - 1.
        int y = h.biHeight > 0 ? hh - 1 - row : row;
        const unsigned char* s = in + static_cast<size_t>(row) * static_cast<size_t>(stride);
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            // The leftmost pixel is the highest bit: x = 9 reads bit 6 of byte 1. At 4 bits, even
            // x takes the high nibble.
            case 1: out[x] = pal((s[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: out[x] = pal((s[x / 2] >> (x % 2 ? 0 : 4)) & 0xF); break;
            case 8: out[x] = pal(s[x]); break;
            case 24: out[x] = 0xFF000000u | (static_cast<QRgb>(s[x * 3 + 2]) << 16) | (static_cast<QRgb>(s[x * 3 + 1]) << 8) | s[x * 3]; break;
            default: out[x] = 0xFF000000u | (static_cast<QRgb>(s[x * 4 + 2]) << 16) | (static_cast<QRgb>(s[x * 4 + 1]) << 8) | s[x * 4]; break;
            }
        }
    }
    return img;
}

} // namespace

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
    BitmapObject* bm = GetBitmap(bitmap);
    if (!GetDc(hdc) || !bm || !info || usage != DIB_RGB_COLORS) return 0;
    BitmapData& b = *bm->bitmap;
    // Finishes pending drawing before the pixels are read and clears the owner, so the next
    // drawing sets up its clip and transform again.
    if (b.surface.painter) b.surface.end();
    BITMAPINFOHEADER& h = info->bmiHeader;
    int w = b.image.width(), hh = b.image.height();
    if (!bits) {
        // Without a buffer the call is a query. A zero bit count asks for the header to be filled
        // in; otherwise just the height is returned.
        if (h.biBitCount == 0) {
            h.biWidth = w;
            h.biHeight = hh;
            h.biPlanes = 1;
            h.biBitCount = static_cast<WORD>(b.bitsPixel == 1 ? 1 : 32);
            h.biCompression = BI_RGB;
            h.biSizeImage = static_cast<DWORD>(dibStride(w, h.biBitCount) * hh);
        }
        return hh;
    }
    int bpp = h.biBitCount;
    if ((bpp != 1 && bpp != 24 && bpp != 32) || h.biCompression != BI_RGB || h.biWidth != w) return 0;
    if (bpp == 1) {
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        // The table is declared with one entry, hence the cast. The caller's BITMAPINFO needs room
        // for two colours when it asks for 1 bit.
        reinterpret_cast<RGBQUAD*>(info->bmiColors)[1] = RGBQUAD{255, 255, 255, 0};
    }
    bool bottomUp = h.biHeight > 0;
    int stride = dibStride(w, bpp);
    auto* out = static_cast<unsigned char*>(bits);
    int done = 0;
    // Rows count in the DIB's own order and stop at the bitmap's height, so the result can be
    // smaller than the number asked for.
    for (UINT row = start; row < start + lines && static_cast<int>(row) < hh; ++row) {
        int y = bottomUp ? hh - 1 - static_cast<int>(row) : static_cast<int>(row);
        const auto* sl = reinterpret_cast<const QRgb*>(b.image.constScanLine(y));
        unsigned char* d = out + static_cast<size_t>(row - start) * static_cast<size_t>(stride);
        // Zeroes the padding and the unused fourth byte, and the 1-bit case needs it because it
        // only ever sets bits.
        std::memset(d, 0, static_cast<size_t>(stride));
        for (int x = 0; x < w; ++x) {
            QRgb p = sl[x];
            if (bpp == 1) {
                if ((MonoOf(p) & 0xFFFFFF) != 0) d[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
            } else {
                int n = bpp / 8;
                d[x * n] = static_cast<unsigned char>(p & 0xFF);
                d[x * n + 1] = static_cast<unsigned char>((p >> 8) & 0xFF);
                d[x * n + 2] = static_cast<unsigned char>((p >> 16) & 0xFF);
            }
        }
        ++done;
    }
    return done;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
    BitmapObject* bm = GetBitmap(bitmap);
    // Stock bitmaps are refused since they are shared between DCs.
    if (!bm || bm->stock || !bits || !info || usage != DIB_RGB_COLORS) return 0;
    QImage img = decodeDib(bits, info);
    if (img.isNull()) return 0;
    BitmapData& b = *bm->bitmap;
    if (b.surface.painter) b.surface.end();
    int hh = b.image.height();
    int total = img.height();
    int done = 0;
    bool bottomUp = info->bmiHeader.biHeight > 0;
    for (UINT row = start; row < start + lines && static_cast<int>(row) < total; ++row) {
        int srcY = bottomUp ? total - 1 - static_cast<int>(row) : static_cast<int>(row);
        // Rows are aligned at the DIB's first row. A bottom-up DIB of 10 rows in a bitmap 20 high
        // writes row 0 from y 9 to y 19, so the bottoms line up.
        int dstY = bottomUp ? hh - 1 - static_cast<int>(row) : static_cast<int>(row);
        if (dstY < 0 || dstY >= hh) continue;
        const auto* s = reinterpret_cast<const QRgb*>(img.constScanLine(srcY));
        auto* d = reinterpret_cast<QRgb*>(b.image.scanLine(dstY));
        int n = std::min(img.width(), b.image.width());
        // A mono bitmap must hold nothing but black and white, so colours are reduced as they are
        // stored.
        for (int x = 0; x < n; ++x) d[x] = b.bitsPixel == 1 ? MonoOf(s[x]) : s[x];
        ++done;
    }
    return done;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !bits || !info || usage != DIB_RGB_COLORS) return 0;
    QImage img = decodeDib(bits, info);
    if (img.isNull()) return 0;
    // Source coordinates are in the DIB's own orientation: bottom-up DIBs count y from the bottom row.
    int hh = img.height();
    // Converts to the decoded image's top-down rows: with 100 rows, ySrc 0 and srcHeight 30 in a
    // bottom-up DIB, the part starts at row 70.
    int top = info->bmiHeader.biHeight > 0 ? hh - (ySrc + srcHeight) : ySrc;
    QRect s(xSrc, top, srcWidth, srcHeight);
    s = s.normalized();
    // A temporary memory DC holding the image as its bitmap.
    HDC mem = CreateCompatibleDC(hdc);
    // 32 is passed even for a 1-bit DIB, as decodeDib has already looked up its colours.
    HBITMAP hb = MakeBitmap(img, 32);
    HGDIOBJ old = SelectObject(mem, hb);
    BOOL ok = StretchBlt(hdc, xDest, yDest, destWidth, destHeight, mem, s.left(), s.top(), s.width(), s.height(), rop);
    // The bitmap is taken out of the DC before it is deleted, and the DC goes last.
    SelectObject(mem, old);
    DeleteObject(hb);
    DeleteDC(mem);
    return ok ? srcHeight : 0;
}

// ---- icons and images --------------------------------------------------------------------------

namespace {
// Null until SetDrawIconHook is called; DrawIconEx fails as long as it is.
win32::gdi::DrawIconHook g_iconHook = nullptr;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
    if (!GetDc(hdc) || !icon || !g_iconHook) return FALSE;
    return g_iconHook(hdc, x, y, icon, cx, cy, flags);
}

// Zero sizes go with DI_DEFAULTSIZE and leave the choice of size to the hook.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE); }

namespace win32::gdi {

void SetDrawIconHook(DrawIconHook hook) { g_iconHook = hook; }

bool DrawImage(HDC hdc, int x, int y, int cx, int cy, const QImage& image) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || image.isNull()) return false;
    // With nowhere to draw, the call still counts as a success.
    if (!dc->hasTarget()) return true;
    // A size of zero or less stands for the image's own size, separately for each axis.
    int w = cx > 0 ? cx : image.width();
    int h = cy > 0 ? cy : image.height();
    QPainter* p = dc->painter();
    if (!p) return false;
    // The painter is shared by the DCs of one surface, so the mode is set here and not assumed.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(QRect(x, y, w, h), image);
    return true;
}

} // namespace win32::gdi
