// Lines, shapes, fills and paths.
//
// On image surfaces everything that has Windows pixel rules is drawn in pixel
// space: one-pixel lines (Bresenham, last pixel excluded, dash patterns with
// the background colour in the gaps when opaque), rectangle fills, brushes and
// every mix mode (R2_XORPEN, R2_NOT ...), so that drawing the same figure twice
// in XOR restores the background exactly. Wide lines and curves are stroked by
// Qt into a region that is then filled in pixel space with the mix mode, or
// drawn by QPainter directly when the mix mode is R2_COPYPEN (a single solid
// segment then fills the footprint Qt gives its vector, kept per thread).
#include "gdi/gdi_internal.h"

#include <QPainterPathStroker>
#include <QPolygon>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace win32::gdi::detail {

// Serves the QPainter route; image surfaces mix pixels through fillSpan and Rop2 instead. A mix
// mode without a case here, R2_COPYPEN included, comes out as source-over, so FillDeviceRect has
// to pick the colour itself for R2_BLACK and R2_WHITE.
QPainter::CompositionMode CompositionFor(int rop2) {
    switch (rop2) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

namespace {

// One byte per pattern row, the high bit being the leftmost pixel, as BrushPixel reads it.
// BrushData::hatch indexes the rows of this table directly, so it has to stay within 0..5.
constexpr unsigned char kHatch[6][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                                  // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},             // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},             // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},             // HS_BDIAGONAL
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},             // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},             // HS_DIAGCROSS
};

// Remainder that is never negative for a positive m, so patterns run on unbroken to the left of
// and above their origin: mod(-3, 8) is 5, where plain % gives -3 and would index before the
// table.
inline int mod(int a, int m) {
    int r = a % m;
    return r < 0 ? r + m : r;
}

// Fills one rectangle (already inside the clip and the surface) with a solid
// pixel value and mix mode.
void fillSpan(Surface* s, const QRect& r, QRgb c, int rop2) {
    // No bounds are tested from here on: r must already be cut to the clip and the surface, which
    // forClipRects does for FillDeviceRect.
    int x0 = r.left(), w = r.width();
    std::uint8_t* base = s->bits();
    const qsizetype bpl = s->image->bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        std::uint32_t* p = reinterpret_cast<std::uint32_t*>(base + y * bpl) + x0;
        switch (rop2) {
        case R2_COPYPEN:
            for (int i = 0; i < w; ++i) p[i] = c;
            break;
        case R2_NOP:
            return;
        case R2_NOT:
            // Inverting also clears the alpha byte, so it is set again: 0xFF112233 becomes
            // 0x00EEDDCC and is stored as 0xFFEEDDCC.
            for (int i = 0; i < w; ++i) p[i] = ~p[i] | 0xFF000000u;
            break;
        case R2_XORPEN:
            // Two opaque values XOR to alpha 0, hence the OR. The colour bits still come back on a
            // second pass: 0xFF102030 with white gives 0xFFEFDFCF, and with white again
            // 0xFF102030.
            for (int i = 0; i < w; ++i) p[i] = (p[i] ^ c) | 0xFF000000u;
            break;
        default:
            for (int i = 0; i < w; ++i) p[i] = Rop2(rop2, c, p[i]);
            break;
        }
    }
}

// Calls fn with the parts of r that lie in the clip. The rectangles of a QRegion do not overlap,
// so a pixel is handed out once; XOR and NOT depend on that, since a second visit would undo the
// first.
template <class Fn> void forClipRects(DcImpl* dc, const QRect& r, Fn fn) {
    if (r.isEmpty()) return;
    if (dc->clipIsRect()) {
        if (dc->effBounds.isEmpty()) return;
        QRect x = PartInside(r, dc->effBounds);
        if (!x.isEmpty()) fn(x);
        return;
    }
    const QRegion& clip = dc->clipRegion();
    // A cheap test against the clip's bounds that avoids walking a long list of clip rectangles
    // for a figure that lies outside it.
    if (!Overlap(dc->effBounds, r)) return;
    for (const QRect& c : clip) {
        QRect x = PartInside(r, c);
        if (!x.isEmpty()) fn(x);
    }
}

} // namespace

// Finds the brush colour at a surface pixel. False means the pixel has no colour (a hatch gap in
// transparent mode, a missing pattern, another style) and *out is left unset, so callers must test
// the result before using it.
bool BrushPixel(DcImpl* dc, const BrushData& b, int x, int y, QRgb* out) {
    const DcState& st = dc->st;
    // The pattern is anchored to the DC's origin plus the brush origin, not to the surface. With x
    // = 13, brushOrg.x = 2 and origin.x = 8, bx is 3, and the hatch test below looks at bit 0x80
    // >> 3 = 0x10.
    int bx = x - st.brushOrg.x - dc->origin.x();
    int by = y - st.brushOrg.y - dc->origin.y();
    switch (b.style) {
    case BS_SOLID:
        *out = dc->devColor(b.dcBrush ? st.dcBrushColor : b.color);
        return true;
    case BS_HATCHED: {
        bool on = (kHatch[b.hatch][mod(by, 8)] & (0x80 >> mod(bx, 8))) != 0;
        if (on) { *out = dc->devColor(b.color); return true; }
        if (st.bkMode == OPAQUE) { *out = dc->devColor(st.bkColor); return true; }
        return false;
    }
    case BS_PATTERN: {
        if (b.pattern.isNull()) return false;
        // The scan line is read as 32-bit pixels, so the pattern image must be stored in a 32-bit
        // format. Both coordinates wrap, which tiles the pattern in all directions.
        QRgb p = reinterpret_cast<const QRgb*>(b.pattern.constScanLine(mod(by, b.pattern.height())))[mod(bx, b.pattern.width())];
        // A monochrome pattern carries no colours of its own: set pixels take the DC's background
        // colour and clear ones its text colour, looked up at drawing time, so a later change of
        // either colour shows in the next fill.
        if (b.patternMono) p = (p & 0xFFFFFF) ? dc->devColor(st.bkColor) : dc->devColor(st.textColor);
        *out = dc->mono() ? MonoOf(p) : (p | 0xFF000000u);
        return true;
    }
    default:
        return false;
    }
}

// Expects r in surface pixels and a colour already converted by devColor. An image surface takes
// precedence over an external painter; a DC with neither draws nothing.
void FillDeviceRect(DcImpl* dc, const QRect& r, QRgb color, int rop2) {
    if (r.isEmpty() || rop2 == R2_NOP) return;
    if (dc->surface) {
        Surface* s = dc->surface;
        forClipRects(dc, r, [&](const QRect& x) { fillSpan(s, x, color, rop2); });
        return;
    }
    if (dc->extPainter) {
        WithDevicePainter(dc, [&](QPainter* p) {
            p->setCompositionMode(CompositionFor(rop2));
            QRgb c = color;
            // CompositionFor has no case for these two modes and returns source-over, so painting
            // the constant colour gives the result whatever colour was passed.
            if (rop2 == R2_BLACK) c = 0xFF000000u;
            else if (rop2 == R2_WHITE) c = 0xFFFFFFFFu;
            p->fillRect(r, QColor(c));
            // Puts the painter back to source-over, so the raster operation does not carry over to
            // what is drawn with it next.
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        });
    }
}

// Solid brushes become spans in FillDeviceRect; hatches and patterns are looked up pixel by pixel
// through BrushPixel, which costs more but keeps the brush origin and the mix mode exact.
void FillDeviceRectBrush(DcImpl* dc, const QRect& r, const BrushData& b, int rop2) {
    if (r.isEmpty() || b.style == BS_NULL) return;
    if (b.style == BS_SOLID) {
        FillDeviceRect(dc, r, dc->devColor(b.dcBrush ? dc->st.dcBrushColor : b.color), rop2);
        return;
    }
    if (dc->surface) {
        Surface* s = dc->surface;
        forClipRects(dc, r, [&](const QRect& x) {
            for (int y = x.top(); y <= x.bottom(); ++y) {
                std::uint32_t* line = s->line(y);
                for (int i = x.left(); i <= x.right(); ++i) {
                    QRgb c;
                    // A transparent hatch gap keeps what is already on the surface; it is not
                    // mixed at all, even in modes such as R2_NOT that ignore the brush colour.
                    if (!BrushPixel(dc, b, i, y, &c)) continue;
                    line[i] = rop2 == R2_COPYPEN ? c : Rop2(rop2, c, line[i]);
                }
            }
        });
        return;
    }
    if (dc->extPainter) {
        WithDevicePainter(dc, [&](QPainter* p) {
            if (b.style == BS_PATTERN && !b.pattern.isNull()) {
                QBrush qb(b.pattern);
                p->setBrushOrigin(QPointF(dc->st.brushOrg.x, dc->st.brushOrg.y));
                p->fillRect(r, qb);
                return;
            }
            static const Qt::BrushStyle hatch[6] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                    Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            // Qt's hatch brushes leave their gaps unpainted, so in opaque mode the background
            // colour is laid down first and the hatch goes over it.
            if (dc->st.bkMode == OPAQUE) p->fillRect(r, QColor(ToRgb(dc->st.bkColor)));
            p->fillRect(r, QBrush(QColor(ToRgb(b.color)), hatch[b.hatch]));
        });
    }
}

// The region's rectangles are disjoint, so filling them one by one touches a pixel once, and the
// XOR and NOT modes stay reversible.
void FillDeviceRegion(DcImpl* dc, const QRegion& rgn, const BrushData& b, int rop2) {
    if (rgn.isEmpty()) return;
    for (const QRect& r : rgn) FillDeviceRectBrush(dc, r, b, rop2);
}

void PatBltDevice(DcImpl* dc, const QRect& r, DWORD rop) {
    if (r.isEmpty()) return;
    // Bits 16 to 23 of a raster operation are its truth table over pattern (0xF0), source (0xCC)
    // and destination (0xAA). PATCOPY, 0x00F00021, gives 0xF0: the result is the pattern.
    unsigned idx = (rop >> 16) & 0xFF;
    const BrushData& b = dc->st.brush;
    switch (idx) {
    // The cases below are the operations that reduce to a plain fill. For example 0x5A is 0xF0 ^
    // 0xAA, pattern XOR destination, and so R2_XORPEN. The constant and inverting ones come before
    // the null brush test because they need no brush.
    case 0x00: FillDeviceRect(dc, r, dc->devColor(0x000000), R2_COPYPEN); return;
    case 0xFF: FillDeviceRect(dc, r, dc->devColor(0xFFFFFF), R2_COPYPEN); return;
    case 0x55: FillDeviceRect(dc, r, 0, R2_NOT); return;
    // The truth table of the destination itself: the pixels stay as they are.
    case 0xAA: return;
    case 0xF0: FillDeviceRectBrush(dc, r, b, R2_COPYPEN); return;
    case 0x5A: FillDeviceRectBrush(dc, r, b, R2_XORPEN); return;
    case 0x0F: FillDeviceRectBrush(dc, r, b, R2_NOTCOPYPEN); return;
    default: break;
    }
    // The remaining operations have to read the pixels they change, which is done only on an image
    // surface. On an external painter they draw nothing.
    if (!dc->surface || b.style == BS_NULL) return;
    Surface* s = dc->surface;
    forClipRects(dc, r, [&](const QRect& x) {
        for (int y = x.top(); y <= x.bottom(); ++y) {
            std::uint32_t* line = s->line(y);
            for (int i = x.left(); i <= x.right(); ++i) {
                QRgb c;
                // A ternary operation needs a pattern value for each pixel, so a transparent hatch
                // gap counts as the background colour here, whereas FillDeviceRectBrush skips it.
                if (!BrushPixel(dc, b, i, y, &c)) c = dc->devColor(dc->st.bkColor);
                // The source operand is passed as 0, since a pattern blit has no source bitmap.
                line[i] = Rop3(idx, c, 0, line[i]);
            }
        }
    });
}

// ---- one-pixel lines -------------------------------------------------------------------

namespace {

// Alternating dash and gap lengths in pixels, with total as the length of one period. seg is
// borrowed from a static table or from the pen's own vector, so the pattern must not outlive the
// pen or a change to it. A count of 0 means a solid line.
struct DashPattern {
    const DWORD* seg = nullptr;
    int count = 0;
    int total = 0;
};

DashPattern dashFor(const PenData& pen) {
    static const DWORD dash[] = {18, 6};
    static const DWORD dot[] = {3, 3};
    static const DWORD dashdot[] = {9, 6, 3, 6};
    static const DWORD dashdotdot[] = {9, 3, 3, 3, 3, 3};
    static const DWORD alternate[] = {1, 1};
    DashPattern d;
    switch (pen.style) {
    case PS_DASH: d.seg = dash; d.count = 2; break;
    case PS_DOT: d.seg = dot; d.count = 2; break;
    case PS_DASHDOT: d.seg = dashdot; d.count = 4; break;
    case PS_DASHDOTDOT: d.seg = dashdotdot; d.count = 6; break;
    case PS_ALTERNATE: d.seg = alternate; d.count = 2; break;
    case PS_USERSTYLE:
        if (!pen.user.empty()) { d.seg = pen.user.data(); d.count = static_cast<int>(pen.user.size()); }
        break;
    default: break;
    }
    // The period, for example 9 + 6 + 3 + 6 = 24 for PS_DASHDOT.
    for (int i = 0; i < d.count; ++i) d.total += static_cast<int>(d.seg[i]);
    // A user style made of zeros only is treated as solid. This also keeps dashOn from taking a
    // remainder by zero.
    if (d.total == 0) d.count = 0;
    return d;
}

// Whether the pattern position `phase` is on a dash.
bool dashOn(const DashPattern& d, int phase) {
    // Needs a non-zero total, which dashFor ensures whenever count is not 0. Even segments are
    // dashes, odd ones gaps: phase 20 in {18, 6} leaves 2 after the first segment, falls into the
    // second and is a gap.
    int p = phase % d.total;
    for (int i = 0; i < d.count; ++i) {
        int len = static_cast<int>(d.seg[i]);
        if (p < len) return (i & 1) == 0;
        p -= len;
    }
    return true;
}

// Takes a snapshot of the DC's clip, pen, colours and mix mode when built, so it is made anew for
// each drawing call and must not be kept across a change of those. The dash position is the
// exception: it stays in dc->linePhase and carries over from one writer to the next.
struct LineWriter {
    DcImpl* dc;
    Surface* s;
    const QRegion* clip = nullptr;   // only for a clip of more than one rectangle
    QRect single;
    bool simple;
    int rop;
    QRgb color;
    QRgb bk;
    bool opaqueGaps;
    DashPattern dash;

    explicit LineWriter(DcImpl* d) : dc(d), s(d->surface) {
        single = d->clipBounds();
        simple = d->effSimple;
        if (!simple) clip = &d->clipRegion();
        rop = d->st.rop2;
        color = d->devColor(d->penColor());
        bk = d->devColor(d->st.bkColor);
        opaqueGaps = d->st.bkMode == OPAQUE;
        dash = dashFor(d->st.pen);
    }
    void put(int x, int y, QRgb c) {
        // The pixel's address is formed only after this test, so plot may be called with positions
        // far outside the clip, negative ones included.
        if (simple ? !single.contains(x, y) : !clip->contains(QPoint(x, y))) return;
        std::uint32_t* p = s->line(y) + x;
        *p = rop == R2_COPYPEN ? c : Rop2(rop, c, *p);
    }
    void plot(int x, int y) {
        if (dash.count == 0) {
            put(x, y, color);
        } else {
            bool on = dashOn(dash, dc->linePhase);
            // The phase advances for gaps and clipped pixels too, so the dashes fall in the same
            // places whichever part of the line a repaint shows.
            ++dc->linePhase;
            if (on) put(x, y, color);
            else if (opaqueGaps) put(x, y, bk);
        }
    }
    // From a to b (surface pixels), b excluded unless `last`.
    void line(QPoint a, QPoint b, bool last) {
        int n0 = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        // Lines of more than 4096 steps are first cut to the clip, so the loop does not walk
        // pixels nobody sees. clipLong may change a, b and last, which is why the coordinates are
        // read only afterwards.
        if (n0 > 4096 && !clipLong(a, b, last, n0)) return;
        int x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
        int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        int sxs = x0 < x1 ? 1 : -1, sys = y0 < y1 ? 1 : -1;
        int n = std::max(dx, dy);
        // Only solid copying lines become rectangles: dashes need the phase of each pixel, and the
        // other mix modes are applied pixel by pixel in put.
        if (dash.count == 0 && rop == R2_COPYPEN && (dy == 0 || dx == 0)) {
            // Straight lines: spans clipped in one go.
            int len = last ? n + 1 : n;
            // A line from a point to itself has length 0 when its last pixel is excluded, and
            // draws nothing.
            if (len <= 0) return;
            // A rectangle starts at its lowest coordinate, so lines running left or up are turned
            // round without losing the excluded end. From x = 10 to x = 6, len is 4 and the
            // rectangle starts at 10 - 4 + 1 = 7: pixels 7 to 10, without 6.
            QRect r = dy == 0 ? QRect(sxs > 0 ? x0 : x0 - len + 1, y0, len, 1)
                              : QRect(x0, sys > 0 ? y0 : y0 - len + 1, 1, len);
            if (dx == 0 && dy == 0) r = QRect(x0, y0, 1, 1);
            FillDeviceRect(dc, r, color, R2_COPYPEN);
            return;
        }
        // Bresenham with one error term for both axes. From (0,0) to (4,2) err starts at 2 and the
        // loop plots (0,0), (1,0), (2,1), (3,1); the end (4,2) is left to `last`.
        int err = (dx > dy ? dx : -dy) / 2;
        int x = x0, y = y0;
        for (int i = 0; i < n; ++i) {
            plot(x, y);
            // Both tests must see the error from before this step. Using the changed err in the
            // second one would alter when y advances, and with it the pixels that are hit.
            int e2 = err;
            if (e2 > -dx) { err -= dy; x += sxs; }
            if (e2 < dy) { err += dx; y += sys; }
        }
        if (last) plot(x1, y1);
    }

    // Cuts a long line to the part near the clip (lines extended across a
    // chart reach far outside it); the dash pattern skips the cut part.
    // False when nothing of it is visible.
    bool clipLong(QPoint& a, QPoint& b, bool& last, int n0) {
        // The box is two pixels larger than the clip bounds, so the rounded cut points fall
        // outside the visible part.
        QRectF box = QRectF(single).adjusted(-2, -2, 2, 2);
        double t0 = 0, t1 = 1;
        double x0 = a.x(), y0 = a.y(), ddx = b.x() - a.x(), ddy = b.y() - a.y();
        // One border of the box in Liang-Barsky form: t0..t1 is the part of the line still inside.
        // Negative p means the line enters across this border and may raise t0, positive p that it
        // leaves and may lower t1; p = 0 is a line parallel to the border, kept only on the inner
        // side.
        auto edge = [&](double p, double q) {
            if (p == 0) return q >= 0;
            double r = q / p;
            if (p < 0) { if (r > t1) return false; if (r > t0) t0 = r; }
            else { if (r < t0) return false; if (r < t1) t1 = r; }
            return true;
        };
        if (!edge(-ddx, x0 - box.left()) || !edge(ddx, box.right() - x0) || !edge(-ddy, y0 - box.top()) ||
            !edge(ddy, box.bottom() - y0))
            return false;
        QPoint na(static_cast<int>(std::lround(x0 + t0 * ddx)), static_cast<int>(std::lround(y0 + t0 * ddy)));
        QPoint nb(static_cast<int>(std::lround(x0 + t1 * ddx)), static_cast<int>(std::lround(y0 + t1 * ddy)));
        // Moves the phase past the part cut off in front. A line from x = 0 to x = 10000 entering
        // the box at 1998 has t0 = 0.1998, so the phase grows by 1998, as if those pixels had been
        // plotted.
        if (dash.count) dc->linePhase += static_cast<int>(std::lround(t0 * n0));
        // A cut end is not the real end of the line, so its pixel belongs to the line and is
        // drawn. When the real end survives, the caller's choice stands.
        if (t1 < 1) last = true;
        a = na;
        b = nb;
        return true;
    }
};

// Decides between LineWriter and the wide stroke. A non-geometric pen of width 0 or 1 stays one
// pixel wide at any scale; a wider one counts as thin when scaling brings it to a pixel or less,
// such as width 2 at scale 0.5. Geometric pens never qualify.
bool cosmetic(DcImpl* dc) {
    const PenData& p = dc->st.pen;
    if (p.width <= 1 && !p.geometric) return true;
    if (dc->xformDirty) dc->updateXform();
    double w = p.width * std::max(std::fabs(dc->sx), std::fabs(dc->sy));
    return w <= 1.0 && !p.geometric;
}

// Builds the Qt pen for strokes that do not go through LineWriter. scale turns the pen's width
// into surface pixels.
QPen qtPen(DcImpl* dc, double scale) {
    const PenData& p = dc->st.pen;
    QPen pen(QColor(dc->devColor(dc->penColor())));
    double w = p.width * scale;
    // Width 0 with the cosmetic flag is Qt's one-pixel line, which keeps very thin pens visible.
    // Callers that build an outline from this pen have to allow for the zero width, as
    // strokePenPath does.
    if (p.width <= 0 || w < 1) { pen.setWidth(0); pen.setCosmetic(true); }
    else pen.setWidthF(w);
    switch (p.style) {
    case PS_DASH: pen.setStyle(Qt::DashLine); break;
    case PS_DOT: pen.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: pen.setStyle(Qt::DashDotDotLine); break;
    case PS_USERSTYLE: {
        QList<qreal> d;
        // Qt counts dash lengths in pen widths, not pixels, so each length is divided by the
        // width: 12 with a pen 4 wide becomes 3. The floor of 0.01 keeps a zero length from
        // reaching Qt.
        for (DWORD v : p.user) d << std::max<qreal>(0.01, v / std::max(1.0, w));
        // Qt wants dashes and gaps in pairs, so an odd list repeats its last entry: {4, 2, 1}
        // becomes {4, 2, 1, 1}.
        if (d.size() % 2) d << d.back();
        pen.setDashPattern(d);
        break;
    }
    default: pen.setStyle(Qt::SolidLine); break;
    }
    if (p.geometric) {
        pen.setCapStyle(p.endcap == PS_ENDCAP_SQUARE ? Qt::SquareCap : p.endcap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
        pen.setJoinStyle(p.join == PS_JOIN_BEVEL ? Qt::BevelJoin : p.join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

// The area drawing can reach: the clip's bounds with a margin.
QRect drawBox(DcImpl* dc) {
    return dc->clipBounds().adjusted(-4, -4, 4, 4) & RegionLimit();
}

// The larger of the two axis scales, because a Qt pen has a single width even when x and y are
// scaled differently. The transform is brought up to date first, as sx and sy may be stale.
double penScale(DcImpl* dc) {
    if (dc->xformDirty) dc->updateXform();
    return std::max(std::fabs(dc->sx), std::fabs(dc->sy));
}

// The pixels Qt's stroker fills for one wide solid segment, as runs of a row
// relative to the segment's start. Aliased stroking of a segment between
// whole pixels does not depend on where the segment lies: the footprint of a
// (vector, pen) pair is rendered once and then filled in pixel space, which
// spares the stroker and the rasteriser for every further segment (a chart's
// curve repeats a few vectors over and over).
struct FootprintRun {
    // Row and first column are offsets from the segment's start and can be negative, because the
    // stroke extends around that point on both sides.
    int dy, x0, len;
};
using Footprint = std::vector<FootprintRun>;

// Keeps rendered footprints by vector, width and shape. Colour is not part of the key because the
// runs hold positions only, and neither is scale, so the cache suits callers whose pen width
// already is in pixels. A returned pointer holds until the next call of get, which may clear the
// map.
class FootprintCache {
public:
    // The footprint of the segment (0,0) -> (dx,dy) stroked with `pen` (the
    // Qt pen the DC's pen makes); nullptr when the segment is too long to keep.
    template <class MakePen> const Footprint* get(const PenData& pen, int dx, int dy, MakePen makePen) {
        // With |dx| and |dy| below 1024, dx + 1024 lies in 1..2047 and fits the 11 bits it gets in
        // the key: dx = -5 is stored as 1019.
        constexpr int kLimit = 1024;
        if (dx <= -kLimit || dx >= kLimit || dy <= -kLimit || dy >= kLimit || pen.width <= 0 || pen.width >= 4096)
            return nullptr;
        // The pen's width and, for geometric pens, its end caps and joins
        // decide the Qt pen.
        const std::uint64_t shape =
            pen.geometric ? 1u + static_cast<std::uint64_t>(pen.endcap & 0xF00) + static_cast<std::uint64_t>(pen.join & 0xF000)
                          : 0u;
        // Bits 0-10 hold dx, 11-21 dy, 22-33 the width (below 4096, so 12 bits) and the rest the
        // shape. The 1 added to the shape separates a geometric pen whose cap and join bits are
        // all zero from a non-geometric one. Widening a limit means moving the fields above it.
        const std::uint64_t key = static_cast<std::uint64_t>(dx + kLimit) | static_cast<std::uint64_t>(dy + kLimit) << 11 |
                                  static_cast<std::uint64_t>(pen.width) << 22 | shape << 34;
        auto it = map_.find(key);
        if (it != map_.end()) return &it->second;
        // A bound on memory: at 4096 entries everything is dropped and built up again as needed.
        // It also ends the life of the pointers handed out earlier.
        if (map_.size() >= 4096) map_.clear();
        // makePen runs only on a miss, so a hit costs no QPen.
        return &map_.emplace(key, render(dx, dy, makePen())).first->second;
    }

private:
    static Footprint render(int dx, int dy, const QPen& qp) {
        // Margin around both ends for half the pen's width and its caps, with a few pixels to
        // spare.
        const int r = static_cast<int>(std::ceil(qp.widthF())) + 4;
        // Shifts the start so that a segment running left or up stays inside the image. For dx =
        // -10 and a pen 2 wide, r is 6, ox is 16 and the end lies at x = 6 in an image 23 wide.
        const int ox = r + std::max(0, -dx), oy = r + std::max(0, -dy);
        QImage img(std::abs(dx) + 2 * r + 1, std::abs(dy) + 2 * r + 1, QImage::Format_ARGB32_Premultiplied);
        img.fill(0);
        {
            QPainter p(&img);
            // Without antialiasing a pixel is either painted or still zero, which is what the scan
            // below tests for.
            p.setRenderHint(QPainter::Antialiasing, false);
            QPen pen(qp);
            pen.setColor(Qt::white);
            QPainterPath path;
            path.moveTo(QPoint(ox, oy));
            path.lineTo(QPoint(ox + dx, oy + dy));
            p.strokePath(path, pen);
        }
        Footprint out;
        for (int y = 0; y < img.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            // The column moves inside the body: by one over an empty pixel, to the end of the run
            // after a filled one.
            for (int x = 0; x < img.width();) {
                if (!line[x]) {
                    ++x;
                    continue;
                }
                int e = x;
                while (e < img.width() && line[e]) ++e;
                out.push_back(FootprintRun{y - oy, x - ox, e - x});
                x = e;
            }
        }
        return out;
    }
    std::unordered_map<std::uint64_t, Footprint> map_;
};

// Strokes the segment a -> b (surface pixels) from its footprint where the
// result is Qt's: a solid pen copied onto a colour image surface. False when
// the segment goes Qt's way.
bool strokeSegmentByFootprint(DcImpl* dc, QPoint a, QPoint b) {
    const PenData& pen = dc->st.pen;
    // A footprint records only which pixels are covered, so it can stand in for a solid pen that
    // overwrites. Other mix modes, dashes and monochrome surfaces return false and take the
    // general route.
    if (!dc->surface || dc->mono() || dc->st.rop2 != R2_COPYPEN || pen.style != PS_SOLID) return false;
    if (dc->xformDirty) dc->updateXform();
    // With nothing but translation the pen's logical width is its width in pixels. That justifies
    // both the scale of 1.0 below and a cache key that holds the unscaled width.
    if (!dc->translateOnly) return false;
    const QImage::Format format = dc->surface->image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    // One cache per thread, so no lock is needed around it or around the pointers it returns.
    thread_local FootprintCache cache;
    const Footprint* fp = cache.get(pen, b.x() - a.x(), b.y() - a.y(), [dc] { return qtPen(dc, 1.0); });
    if (!fp) return false;
    const QRgb color = dc->devColor(dc->penColor());
    const QRect& clipBounds = dc->clipBounds();
    // The fill lambda below writes straight into memory without a test, so runs are limited to the
    // image as well as to the clip.
    const QRect bounds =
        clipBounds.isEmpty() ? QRect() : PartInside(clipBounds, QRect(QPoint(0, 0), dc->surface->image->size()));
    const bool simple = dc->effSimple;
    const QRegion* clip = simple ? nullptr : &dc->clipRegion();
    std::uint8_t* base = dc->surface->bits();
    const qsizetype bpl = dc->surface->image->bytesPerLine();
    const auto fill = [&](int y, int x0, int x1) {
        auto* line = reinterpret_cast<std::uint32_t*>(base + y * bpl);
        for (int x = x0; x < x1; ++x) line[x] = color;
    };
    for (const FootprintRun& run : *fp) {
        const int y = a.y() + run.dy;
        if (y < bounds.top() || y > bounds.bottom()) continue;
        const int x0 = a.x() + run.x0, x1 = x0 + run.len;
        if (simple) {
            // QRect::right() is the last pixel inside while runs end one past theirs, hence the +
            // 1.
            const int l = std::max(x0, bounds.left()), r = std::min(x1, bounds.right() + 1);
            if (l < r) fill(y, l, r);
            continue;
        }
        // A complex clip cuts the run once per clip rectangle that crosses its row.
        for (const QRect& c : *clip) {
            if (y < c.top() || y > c.bottom()) continue;
            const int l = std::max({x0, c.left(), bounds.left()});
            const int r = std::min({x1, c.right() + 1, bounds.right() + 1});
            if (l < r) fill(y, l, r);
        }
    }
    return true;
}

// How far a wide stroke reaches from its points: at most its miter (Qt's
// limit is twice the half width) plus a pixel.
int strokeReach(DcImpl* dc) { return static_cast<int>(std::ceil(dc->st.pen.width * penScale(dc))) * 2 + 2; }

// A wide segment a -> b (surface pixels) whose reach misses the clip draws
// nothing; one that Qt would stroke as a solid copy is filled from its
// footprint. True when done either way, false when the stroker must draw it.
bool strokeSegmentQuickly(DcImpl* dc, QPoint a, QPoint b) {
    const int reach = strokeReach(dc);
    const QRect box(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                    QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    const QRect& clip = dc->clipBounds();
    // True here means finished with nothing to draw. The margin matters because the segment itself
    // may lie outside the clip while the edge of its stroke reaches in.
    if (clip.isEmpty() || !Overlap(box.adjusted(-reach, -reach, reach, reach), clip)) return true;
    return strokeSegmentByFootprint(dc, a, b);
}

// Strokes a path in surface pixels with the DC's wide or styled pen.
void strokePenPath(DcImpl* dc, const QPainterPath& path) {
    if (path.isEmpty()) return;
    QPen qp = qtPen(dc, penScale(dc));
    // An external painter takes this way in all mix modes, because the region route below is meant
    // for pixels that can be read back.
    if (dc->st.rop2 == R2_COPYPEN || !dc->surface) {
        WithDevicePainter(dc, [&](QPainter* p) {
            p->setCompositionMode(CompositionFor(dc->st.rop2));
            p->strokePath(path, qp);
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        });
        return;
    }
    // Other mix modes: the stroke as a region, each pixel once.
    QPainterPathStroker stroker(qp);
    // qtPen gives thin pens width 0, which has no outline to fill; one pixel stands in for it.
    if (qp.widthF() <= 0) stroker.setWidth(1);
    // Winding fill makes overlapping parts of the stroke count as covered. Odd-even would leave
    // holes where the line crosses itself.
    QRegion rgn = PathRegion(stroker.createStroke(path), Qt::WindingFill, drawBox(dc));
    BrushData solid;
    solid.color = dc->penColor();
    FillDeviceRegion(dc, rgn, solid, dc->st.rop2);
}

// Strokes polylines given in surface pixels with the DC's pen.
void strokePolylines(DcImpl* dc, const QPolygon* lines, size_t count, bool closed) {
    const PenData& pen = dc->st.pen;
    if (pen.style == PS_NULL || !dc->hasTarget()) return;
    if (dc->surface && cosmetic(dc)) {
        // One writer serves all polylines. The phase is not reset between them, so dashes run on;
        // callers that want a fresh pattern set linePhase to 0 beforehand.
        LineWriter w(dc);
        for (size_t k = 0; k < count; ++k) {
            const QPolygon& poly = lines[k];
            int n = poly.size();
            if (n < 2) continue;
            // Each segment leaves out its end, which the next one draws as its start, so a shared
            // corner is mixed once. The last point of an open polyline is therefore not drawn.
            for (int i = 0; i + 1 < n; ++i) w.line(poly[i], poly[i + 1], false);
            // Skipped when the points already return to the start, as the ring is then complete.
            if (closed && poly.front() != poly.back()) w.line(poly.back(), poly.front(), false);
        }
        return;
    }
    // A wide stroke reaches at most its miter (Qt's limit is twice the half
    // width) plus a pixel past its points: polylines whose reach misses the
    // clip draw nothing, and a repaint of a narrow strip skips the stroker
    // for every segment outside it.
    const QRect clipBounds = dc->clipBounds();
    const int reach = strokeReach(dc);
    const auto misses = [&](const QPolygon& poly) {
        return !poly.boundingRect().adjusted(-reach, -reach, reach, reach).intersects(clipBounds);
    };
    // Tried first because a lone segment can often be drawn without building a path or running the
    // stroker.
    if (count == 1 && lines[0].size() == 2 && !closed && strokeSegmentQuickly(dc, lines[0][0], lines[0][1])) return;
    QPainterPath path;
    for (size_t k = 0; k < count; ++k) {
        const QPolygon& poly = lines[k];
        // When all polylines are skipped the path stays empty, and strokePenPath returns without
        // drawing.
        if (poly.size() < 2 || misses(poly)) continue;
        path.moveTo(poly[0]);
        for (int i = 1; i < poly.size(); ++i) path.lineTo(poly[i]);
        if (closed) path.closeSubpath();
    }
    strokePenPath(dc, path);
}

void strokePolylines(DcImpl* dc, const std::vector<QPolygon>& lines, bool closed) {
    strokePolylines(dc, lines.data(), lines.size(), closed);
}

// Fills a region (surface pixels) with the DC's brush and mix mode.
void fillRegion(DcImpl* dc, const QRegion& rgn) {
    if (dc->st.brush.style == BS_NULL || !dc->hasTarget()) return;
    FillDeviceRegion(dc, rgn, dc->st.brush, dc->st.rop2);
}

// Rounds a curve to whole pixels and drops repeats, so pieces shorter than a pixel add no
// vertices: (3.4, 5.0) and (3.3, 5.2) both become (3, 5). Subpaths are joined into one polyline,
// so this suits a single connected curve such as an arc.
QPolygon flatten(const QPainterPath& path) {
    QPolygon out;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        for (const QPointF& pt : poly) {
            QPoint q(static_cast<int>(std::lround(pt.x())), static_cast<int>(std::lround(pt.y())));
            if (out.isEmpty() || out.back() != q) out << q;
        }
    }
    return out;
}

QRegion regionOfPath(DcImpl* dc, const QPainterPath& path, Qt::FillRule rule) {
    return PathRegion(path, rule, drawBox(dc));
}

// Device geometry of an ellipse-based figure.
struct ArcGeom {
    QRectF rect;          // bounding rectangle in surface pixels (inclusive edges)
    double start = 0;     // degrees, counterclockwise on screen
    // Negative when the arc runs clockwise, matching the sign QPainterPath::arcTo expects.
    double sweep = 360;
};

// The ellipse's parameter angle, not the angle seen on screen: offsets are divided by the radii
// first, which is how Qt measures arcs. With radii 50 and 25, the point 50 right of and 25 below
// the centre gives -45 degrees, though the drawn slope is about -27. A flat ellipse gives 0.
double paramAngle(const QRectF& r, QPointF p) {
    double rx = r.width() / 2, ry = r.height() / 2;
    QPointF c = r.center();
    if (rx <= 0 || ry <= 0) return 0;
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
}

ArcGeom arcGeom(DcImpl* dc, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    QRect d = dc->toDeviceRect(l, t, r, b);
    ArcGeom g;
    // One less than the device size because the curve runs from first to last pixel: a rectangle
    // 10 pixels wide has edges 9 apart.
    g.rect = QRectF(d.left(), d.top(), std::max(0, d.width() - 1), std::max(0, d.height() - 1));
    QPointF s = dc->toDeviceF(x3, y3), e = dc->toDeviceF(x4, y4);
    double a1 = paramAngle(g.rect, s), a2 = paramAngle(g.rect, e);
    // A y-flipping mapping mode turns the direction around.
    bool flip = (dc->sx < 0) != (dc->sy < 0);
    bool ccw = (dc->st.arcDirection == AD_COUNTERCLOCKWISE) != flip;
    // The angle travelled in the drawing direction, brought into (0, 360] by the loops below.
    // Counterclockwise from 90 to 0 is -90 and becomes 270. Equal start and end angles become 360,
    // the whole ellipse.
    double sweep = ccw ? a2 - a1 : a1 - a2;
    while (sweep <= 1e-9) sweep += 360;
    while (sweep > 360) sweep -= 360;
    g.start = a1;
    g.sweep = ccw ? sweep : -sweep;
    return g;
}

// Draws a closed figure: fill with the brush (region), then the outline with the pen.
void drawFigure(DcImpl* dc, const QPainterPath& outline, const QRegion& interior) {
    // While a path is being recorded only the outline counts and nothing is painted. Callers skip
    // working out the interior in that case and pass an empty region.
    if (dc->pathOpen) {
        dc->path.addPath(outline);
        return;
    }
    // The fill comes first so that the outline lies on top where the two share pixels.
    fillRegion(dc, interior);
    if (dc->st.pen.style != PS_NULL) {
        std::vector<QPolygon> polys;
        for (const QPolygonF& p : outline.toSubpathPolygons()) {
            QPolygon q;
            for (const QPointF& pt : p) {
                QPoint r(static_cast<int>(std::lround(pt.x())), static_cast<int>(std::lround(pt.y())));
                if (q.isEmpty() || q.back() != r) q << r;
            }
            // The stroke below closes each ring itself, so the repeated first point is taken off.
            if (q.size() > 1 && q.front() == q.back()) q.removeLast();
            polys.push_back(q);
        }
        // A new figure starts its dashes afresh; within it they run on from one ring to the next.
        dc->linePhase = 0;
        strokePolylines(dc, polys, true);
    }
}

} // namespace

} // namespace win32::gdi::detail

using namespace win32::gdi::detail;

// ---- lines ---------------------------------------------------------------------------------

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->st.pos;
    // Kept in logical coordinates and converted when used, so a transform changed in between
    // applies to the next line.
    dc->st.pos = POINT{x, y};
    dc->linePhase = 0;
    if (dc->pathOpen) dc->path.moveTo(dc->toDevice(x, y));
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* point) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !point) return FALSE;
    *point = dc->st.pos;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    // The start has to be converted before the position is overwritten on the next line.
    QPoint a = dc->toDevice(dc->st.pos.x, dc->st.pos.y), b = dc->toDevice(x, y);
    dc->st.pos = POINT{x, y};
    if (dc->pathOpen) {
        // A line added to an empty QPainterPath would start at (0,0), so the current position is
        // put in first.
        if (dc->path.elementCount() == 0) dc->path.moveTo(a);
        dc->path.lineTo(b);
        return TRUE;
    }
    // The dash pattern goes on from the previous LineTo (MoveTo restarts it).
    if (dc->st.pen.style == PS_NULL || !dc->hasTarget()) return TRUE;
    if (dc->surface && cosmetic(dc)) {
        LineWriter w(dc);   // the common case, without allocating
        // The end pixel is left out because a following LineTo starts on it; drawing it twice
        // would cancel it in XOR.
        w.line(a, b, false);
        return TRUE;
    }
    // A wide segment outside the clip or filled from its footprint needs no
    // point array either.
    if (strokeSegmentQuickly(dc, a, b)) return TRUE;
    QPainterPath seg;
    seg.moveTo(a);
    seg.lineTo(b);
    strokePenPath(dc, seg);
    return TRUE;
}

namespace {

QPolygon devicePoly(DcImpl* dc, const POINT* pts, int n) {
    QPolygon poly;
    poly.reserve(n);
    for (int i = 0; i < n; ++i) poly << dc->toDevice(pts[i].x, pts[i].y);
    return poly;
}

} // namespace

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !points || count < 2) return FALSE;
    QPolygon poly = devicePoly(dc, points, count);
    if (dc->pathOpen) {
        dc->path.moveTo(poly[0]);
        for (int i = 1; i < poly.size(); ++i) dc->path.lineTo(poly[i]);
        return TRUE;
    }
    // Each polyline begins its own dash pattern, unlike PolylineTo, which carries on from the
    // previous line. The current position is neither used nor moved here.
    dc->linePhase = 0;
    strokePolylines(dc, &poly, 1, false);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !points || count == 0) return FALSE;
    std::vector<POINT> all;
    all.reserve(count + 1);
    // The current position becomes the first vertex, so a single point is enough for a line.
    all.push_back(dc->st.pos);
    all.insert(all.end(), points, points + count);
    QPolygon poly = devicePoly(dc, all.data(), static_cast<int>(all.size()));
    // Updated only after the vertices were copied and converted, and also while a path is being
    // recorded.
    dc->st.pos = points[count - 1];
    if (dc->pathOpen) {
        if (dc->path.elementCount() == 0) dc->path.moveTo(poly[0]);
        for (int i = 1; i < poly.size(); ++i) dc->path.lineTo(poly[i]);
        return TRUE;
    }
    strokePolylines(dc, &poly, 1, false);
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !points || !counts) return FALSE;
    size_t off = 0;
    for (DWORD i = 0; i < polylines; ++i) {
        // Counts are checked as the loop reaches them, so polylines before a rejected one have
        // already been drawn when FALSE is returned.
        if (counts[i] < 2) return FALSE;
        if (!Polyline(hdc, points + off, static_cast<int>(counts[i]))) return FALSE;
        off += counts[i];
    }
    return TRUE;
}

// ---- shapes ----------------------------------------------------------------------------------

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !points || !counts || polygons <= 0) return FALSE;
    QPainterPath outline;
    QRegion interior;
    Qt::FillRule rule = dc->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    size_t off = 0;
    for (int i = 0; i < polygons; ++i) {
        // Nothing is painted until all polygons are collected, so a bad count leaves the surface
        // untouched.
        if (counts[i] < 2) return FALSE;
        QPolygon poly = devicePoly(dc, points + off, counts[i]);
        off += static_cast<size_t>(counts[i]);
        outline.addPolygon(poly);
        outline.closeSubpath();
    }
    outline.setFillRule(rule);
    // The interior is worked out only when it will be painted; turning a large figure into a
    // region is wasted effort for a null brush or an open path.
    if (!dc->pathOpen && dc->st.brush.style != BS_NULL) {
        // A single polygon goes through PolygonRegion on whole pixels. Several have to be filled
        // together as one path, because under the odd-even rule one ring can cut a hole in
        // another.
        if (polygons == 1) {
            QPolygon poly = devicePoly(dc, points, counts[0]);
            interior = PolygonRegion(poly, rule, drawBox(dc));
        } else {
            interior = regionOfPath(dc, outline, rule);
        }
    }
    drawFigure(dc, outline, interior);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    INT n = count;
    return PolyPolygon(hdc, points, &n, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    QRect r = dc->toDeviceRect(left, top, right, bottom);
    if (dc->pathOpen) {
        // The path holds the first and last pixel of each side, hence one less than the width and
        // height.
        dc->path.addRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1));
        return TRUE;
    }
    if (r.width() < 1 || r.height() < 1) return TRUE;
    const PenData& pen = dc->st.pen;
    if (pen.style == PS_NULL) {
        // Without a pen the filled area is one pixel smaller on the right and bottom.
        fillRegion(dc, QRegion(r.adjusted(0, 0, -1, -1)));
        return TRUE;
    }
    if (cosmetic(dc) && dc->surface) {
        // The fill stops short of the frame, so no pixel is mixed by both brush and pen. In XOR an
        // overlap would spoil the border.
        fillRegion(dc, QRegion(r.adjusted(1, 1, -1, -1)));
        QPolygon frame;
        frame << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
        dc->linePhase = 0;
        // A closed frame around a single row or column would run over the same pixels forth and
        // back, so one line is drawn instead, with its last pixel included.
        if (r.width() == 1 || r.height() == 1) {
            LineWriter w(dc);
            w.line(r.topLeft(), r.bottomRight(), true);
        } else {
            strokePolylines(dc, &frame, 1, true);
        }
        return TRUE;
    }
    // Wide pens: centred on the frame, or inside it for PS_INSIDEFRAME.
    double w = std::max(1.0, pen.width * penScale(dc));
    QRectF f(r.left(), r.top(), r.width() - 1, r.height() - 1);
    // Moves the centre line inward until the stroke's outer edge meets the frame. With w = 5 the
    // shift is 2: for a left edge at 10 the stroke is centred on 12 and covers 10 to 14.
    if (pen.style == PS_INSIDEFRAME) f.adjust(w / 2 - 0.5, w / 2 - 0.5, -(w / 2 - 0.5), -(w / 2 - 0.5));
    fillRegion(dc, QRegion(r.adjusted(1, 1, -1, -1)));
    QPainterPath path;
    path.addRect(f);
    QPen qp = qtPen(dc, penScale(dc));
    // Rectangles keep square corners whatever join the pen asks for, which is why the stroke is
    // done here and not through strokePenPath.
    qp.setJoinStyle(Qt::MiterJoin);
    if (dc->st.rop2 == R2_COPYPEN || !dc->surface) {
        WithDevicePainter(dc, [&](QPainter* p) {
            p->setCompositionMode(CompositionFor(dc->st.rop2));
            p->strokePath(path, qp);
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        });
    } else {
        QPainterPathStroker stroker(qp);
        QRegion rgn = regionOfPath(dc, stroker.createStroke(path), Qt::WindingFill);
        BrushData solid;
        solid.color = dc->penColor();
        FillDeviceRegion(dc, rgn, solid, dc->st.rop2);
    }
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    QRect r = dc->toDeviceRect(left, top, right, bottom);
    if (r.width() < 1 || r.height() < 1) return TRUE;
    QPainterPath outline;
    outline.addEllipse(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1));
    QRegion interior;
    // The region gets the same reduced size as the outline above, so that fill and pen agree on
    // the figure's extent.
    if (!dc->pathOpen && dc->st.brush.style != BS_NULL) interior = EllipseRegion(r.adjusted(0, 0, -1, -1), drawBox(dc));
    drawFigure(dc, outline, interior);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    QRect r = dc->toDeviceRect(left, top, right, bottom);
    if (r.width() < 1 || r.height() < 1) return TRUE;
    if (dc->xformDirty) dc->updateXform();
    // Corner sizes are lengths, so a mirrored axis must not make them negative.
    double ew = std::fabs(width * dc->sx), eh = std::fabs(height * dc->sy);
    QRectF f(r.left(), r.top(), r.width() - 1, r.height() - 1);
    QPainterPath outline;
    // The parameters are the full width and height of the corner ellipse, while Qt takes radii.
    // They are capped at the figure's own size: a corner width of 20 on a figure with f.width() 11
    // gives a radius of 5.5, a fully rounded end.
    outline.addRoundedRect(f, std::min(ew, f.width()) / 2, std::min(eh, f.height()) / 2);
    QRegion interior;
    if (!dc->pathOpen && dc->st.brush.style != BS_NULL) interior = regionOfPath(dc, outline, Qt::WindingFill);
    drawFigure(dc, outline, interior);
    return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    ArcGeom g = arcGeom(dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    QPainterPath path;
    // Sets the pen down on the arc's start; otherwise arcTo would first draw a line to it from the
    // path's current point.
    path.arcMoveTo(g.rect, g.start);
    path.arcTo(g.rect, g.start, g.sweep);
    if (dc->pathOpen) {
        dc->path.addPath(path);
        return TRUE;
    }
    QPolygon poly = flatten(path);
    dc->linePhase = 0;
    strokePolylines(dc, &poly, 1, false);
    return TRUE;
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    ArcGeom g = arcGeom(dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    QPainterPath path;
    // Starting at the centre makes arcTo add the first radius; closeSubpath adds the second.
    path.moveTo(g.rect.center());
    path.arcTo(g.rect, g.start, g.sweep);
    path.closeSubpath();
    QRegion interior;
    if (!dc->pathOpen && dc->st.brush.style != BS_NULL) interior = regionOfPath(dc, path, Qt::WindingFill);
    drawFigure(dc, path, interior);
    return TRUE;
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    ArcGeom g = arcGeom(dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    QPainterPath path;
    path.arcMoveTo(g.rect, g.start);
    path.arcTo(g.rect, g.start, g.sweep);
    // Closing joins the two ends of the arc by a straight line, which is what sets a chord apart
    // from a pie.
    path.closeSubpath();
    QRegion interior;
    if (!dc->pathOpen && dc->st.brush.style != BS_NULL) interior = regionOfPath(dc, path, Qt::WindingFill);
    drawFigure(dc, path, interior);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return CLR_INVALID;
    QPoint p = dc->toDevice(x, y);
    QRgb c = dc->devColor(color);
    if (dc->surface) {
        // Guards the direct pixel access below as well as reporting a clipped pixel to the caller.
        if (!dc->clipRegion().contains(p)) return CLR_INVALID;
        dc->surface->line(p.y())[p.x()] = c;
        // Returns the value actually stored, which can differ from the one asked for when devColor
        // had to map it to what the surface can hold.
        return FromRgb(c);
    }
    FillDeviceRect(dc, QRect(p, QSize(1, 1)), c, R2_COPYPEN);
    return FromRgb(c);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DcImpl* dc = GetDc(hdc);
    // An external painter offers no pixels to read back, so only image surfaces can answer.
    if (!dc || !dc->surface) return CLR_INVALID;
    QPoint p = dc->toDevice(x, y);
    if (!dc->clipRegion().contains(p)) return CLR_INVALID;
    return FromRgb(dc->surface->line(p.y())[p.x()]);
}

// ---- fills -------------------------------------------------------------------------------------

namespace {

// FillRect and friends accept (HBRUSH)(COLOR_xxx + 1) for a system colour.
const BrushData* brushOf(HBRUSH brush, BrushData& tmp) {
    auto v = reinterpret_cast<std::uintptr_t>(brush);
    // Handle values 1 to 31 stand for colour indexes 0 to 30: COLOR_WINDOW + 1 is 6 and yields
    // index 5. The result then points into tmp, so the caller's tmp must live as long as the
    // pointer is used.
    if (v >= 1 && v <= 31) {
        tmp = BrushData();
        tmp.color = GetSysColor(static_cast<int>(v - 1));
        return &tmp;
    }
    BrushObject* b = GetBrush(brush);
    return b ? &b->brush : nullptr;
}

} // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DcImpl* dc = GetDc(hdc);
    BrushData tmp;
    const BrushData* b = brushOf(brush, tmp);
    if (!dc || !rect || !b) return 0;
    QRect r = dc->toDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // Emptiness is judged on the logical rectangle. An empty or reversed one counts as success and
    // paints nothing.
    if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
    FillDeviceRectBrush(dc, r, *b, R2_COPYPEN);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DcImpl* dc = GetDc(hdc);
    BrushData tmp;
    const BrushData* b = brushOf(brush, tmp);
    if (!dc || !rect || !b) return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
    QRect r = dc->toDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    // A ring one device pixel thick at any scale. When a side is 2 pixels or less the inner
    // rectangle is empty and the whole area is painted.
    QRegion frame = QRegion(r) - QRegion(r.adjusted(1, 1, -1, -1));
    FillDeviceRegion(dc, frame, *b, R2_COPYPEN);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !rect) return FALSE;
    if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
    // R2_NOT works from the destination alone, so the colour argument is unused.
    FillDeviceRect(dc, dc->toDeviceRect(rect->left, rect->top, rect->right, rect->bottom), 0, R2_NOT);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !rect) return FALSE;
    if (rect->right <= rect->left || rect->bottom <= rect->top || !dc->surface) return TRUE;
    // A dotted frame drawn in XOR: drawing it twice removes it.
    QRect r = dc->toDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    QRegion frame = QRegion(r) - QRegion(r.adjusted(1, 1, -1, -1));
    Surface* s = dc->surface;
    const QRegion& clip = dc->clipRegion();
    for (const QRect& fr : frame) {
        for (const QRect& c : clip) {
            QRect x = fr & c;
            for (int y = x.top(); y <= x.bottom(); ++y) {
                std::uint32_t* line = s->line(y);
                // Every other pixel, chosen by surface position, so the same rectangle at the same
                // place hits the same pixels again and the second drawing removes the first.
                for (int i = x.left(); i <= x.right(); ++i)
                    if (((i + y) & 1) == 0) line[i] = (line[i] ^ 0x00FFFFFFu) | 0xFF000000u;
            }
        }
    }
    return TRUE;
}

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !rect) return FALSE;
    // The bands shrink this copy; the caller's rectangle changes only with BF_ADJUST, at the end.
    CRect r(*rect);
    COLORREF light = GetSysColor(COLOR_3DLIGHT), hilight = GetSysColor(COLOR_3DHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    if (flags & BF_MONO) light = hilight = shadow = dark = GetSysColor(COLOR_WINDOWFRAME);
    // Comes after the BF_MONO test, so BF_FLAT wins when both flags are set.
    if (flags & BF_FLAT) { light = hilight = GetSysColor(COLOR_3DFACE); shadow = dark = GetSysColor(COLOR_3DSHADOW); }
    // Draws one ring, a unit thick, and then shrinks r on the sides that were drawn, so the next
    // ring or the middle fill fits inside. The right and bottom sides are painted last and
    // therefore own the two corners they share with the top and left.
    auto band = [&](COLORREF tl, COLORREF br) {
        if (r.IsRectEmpty()) return;
        BrushData b;
        b.color = tl;
        if (flags & BF_LEFT) FillDeviceRectBrush(dc, dc->toDeviceRect(r.left, r.top, r.left + 1, r.bottom), b, R2_COPYPEN);
        if (flags & BF_TOP) FillDeviceRectBrush(dc, dc->toDeviceRect(r.left, r.top, r.right, r.top + 1), b, R2_COPYPEN);
        b.color = br;
        if (flags & BF_RIGHT) FillDeviceRectBrush(dc, dc->toDeviceRect(r.right - 1, r.top, r.right, r.bottom), b, R2_COPYPEN);
        if (flags & BF_BOTTOM) FillDeviceRectBrush(dc, dc->toDeviceRect(r.left, r.bottom - 1, r.right, r.bottom), b, R2_COPYPEN);
        if (flags & BF_LEFT) ++r.left;
        if (flags & BF_TOP) ++r.top;
        if (flags & BF_RIGHT) --r.right;
        if (flags & BF_BOTTOM) --r.bottom;
    };
    UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    // The outer ring has to go first, since it moves r inward for the inner one. When both bits of
    // a pair are set neither comparison matches and that ring is left out.
    if (outer == BDR_RAISEDOUTER) band(light, dark);
    else if (outer == BDR_SUNKENOUTER) band(shadow, hilight);
    if (inner == BDR_RAISEDINNER) band(hilight, shadow);
    else if (inner == BDR_SUNKENINNER) band(dark, light);
    if (flags & BF_MIDDLE) {
        BrushData b;
        b.color = GetSysColor(COLOR_3DFACE);
        FillDeviceRectBrush(dc, dc->toDeviceRect(r.left, r.top, r.right, r.bottom), b, R2_COPYPEN);
    }
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    PatBltDevice(dc, dc->toDeviceRect(x, y, x + width, y + height), rop);
    return TRUE;
}

// ---- regions on a DC -------------------------------------------------------------------------

namespace {

QRegion surfaceRegion(DcImpl* dc, const QRegion& rgn) {
    // Only the origin is added: regions are not scaled by the mapping mode. The result is in
    // surface pixels, as FillDeviceRegion needs.
    if (dc->xformDirty) dc->updateXform();
    // Regions are in DC device coordinates.
    return rgn.translated(dc->origin);
}

} // namespace

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DcImpl* dc = GetDc(hdc);
    RegionObject* r = GetRegion(rgn);
    BrushData tmp;
    const BrushData* b = brushOf(brush, tmp);
    if (!dc || !r || !b) return FALSE;
    // Copies with the given brush whatever the DC's mix mode is; PaintRgn is the variant that uses
    // the DC's own brush and mode.
    FillDeviceRegion(dc, surfaceRegion(dc, r->rgn), *b, R2_COPYPEN);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    DcImpl* dc = GetDc(hdc);
    RegionObject* r = GetRegion(rgn);
    if (!dc || !r) return FALSE;
    FillDeviceRegion(dc, surfaceRegion(dc, r->rgn), dc->st.brush, dc->st.rop2);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
    DcImpl* dc = GetDc(hdc);
    RegionObject* r = GetRegion(rgn);
    if (!dc || !r) return FALSE;
    for (const QRect& x : surfaceRegion(dc, r->rgn)) FillDeviceRect(dc, x, 0, R2_NOT);
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
    DcImpl* dc = GetDc(hdc);
    RegionObject* r = GetRegion(rgn);
    BrushData tmp;
    const BrushData* b = brushOf(brush, tmp);
    if (!dc || !r || !b || width < 1 || height < 1) return FALSE;
    QRegion src = surfaceRegion(dc, r->rgn);
    // The inside shrunk by (width, height): points whose neighbourhood lies inside.
    QRegion inner = src;
    for (int dx = -width + 1; dx <= width - 1; ++dx) inner &= src.translated(dx, 0);
    QRegion inner2 = inner;
    for (int dy = -height + 1; dy <= height - 1; ++dy) inner2 &= inner.translated(0, dy);
    FillDeviceRegion(dc, src - inner2, *b, R2_COPYPEN);
    return TRUE;
}

// ---- paths ----------------------------------------------------------------------------------

BOOL BeginPath(HDC hdc) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    // Starting again drops whatever was recorded or finished before. From here until EndPath the
    // line and shape functions add to dc->path instead of painting.
    dc->path = QPainterPath();
    dc->pathOpen = true;
    dc->pathDone = false;
    return TRUE;
}

BOOL EndPath(HDC hdc) {
    DcImpl* dc = GetDc(hdc);
    // Only an open path can be finished. pathDone is what PathToRegion and finishPath check, so
    // they refuse a path that is still being recorded.
    if (!dc || !dc->pathOpen) return FALSE;
    dc->pathOpen = false;
    dc->pathDone = true;
    return TRUE;
}

BOOL AbortPath(HDC hdc) {
    DcImpl* dc = GetDc(hdc);
    if (!dc) return FALSE;
    // Works in any state, so it also discards a finished path that was never used.
    dc->pathOpen = false;
    dc->pathDone = false;
    dc->path = QPainterPath();
    return TRUE;
}

BOOL CloseFigure(HDC hdc) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !dc->pathOpen) return FALSE;
    dc->path.closeSubpath();
    return TRUE;
}

HRGN PathToRegion(HDC hdc) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !dc->pathDone) return nullptr;
    Qt::FillRule rule = dc->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    // The path was recorded in surface pixels, so the origin is taken off again, the reverse of
    // surfaceRegion. The limit is RegionLimit() and not drawBox because the region must not depend
    // on the current clip.
    QRegion rgn = PathRegion(dc->path, rule, RegionLimit()).translated(-dc->origin);
    // A path is used up by its conversion; a second call without a new BeginPath and EndPath
    // returns null.
    dc->path = QPainterPath();
    dc->pathDone = false;
    auto o = std::make_unique<RegionObject>();
    o->rgn = rgn;
    return static_cast<HRGN>(Insert(std::move(o)));
}

namespace {

BOOL finishPath(HDC hdc, bool fill, bool stroke) {
    DcImpl* dc = GetDc(hdc);
    if (!dc || !dc->pathDone) return FALSE;
    // The path is taken out of the DC before anything is drawn, so it is used up even when the pen
    // or brush is null and nothing appears.
    QPainterPath path = dc->path;
    dc->path = QPainterPath();
    dc->pathDone = false;
    Qt::FillRule rule = dc->st.polyFill == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    // Filled before stroking, so the outline ends up on top.
    if (fill) {
        QPainterPath closed = path;
        fillRegion(dc, regionOfPath(dc, closed, rule));
    }
    if (stroke && dc->st.pen.style != PS_NULL) {
        std::vector<QPolygon> polys;
        for (const QPolygonF& p : path.toSubpathPolygons()) {
            QPolygon q;
            for (const QPointF& pt : p) {
                QPoint r(static_cast<int>(std::lround(pt.x())), static_cast<int>(std::lround(pt.y())));
                if (q.isEmpty() || q.back() != r) q << r;
            }
            polys.push_back(q);
        }
        dc->linePhase = 0;
        // Passed as open polylines: a subpath closed by CloseFigure already ends on its first
        // point and completes its ring, while one left open stays open. drawFigure differs in that
        // it closes all its rings.
        strokePolylines(dc, polys, false);
    }
    return TRUE;
}

} // namespace

BOOL StrokePath(HDC hdc) { return finishPath(hdc, false, true); }
BOOL FillPath(HDC hdc) { return finishPath(hdc, true, false); }
BOOL StrokeAndFillPath(HDC hdc) { return finishPath(hdc, true, true); }
