// Regions: rectangles, ellipses, rounded rectangles and polygons as pixel
// sets (right and bottom edges excluded, as Windows regions are), combined
// with the RGN_* operations.
#include "gdi/gdi_internal.h"

#include <QPainterPath>
#include <QPolygon>

namespace win32::gdi::detail {

// Flattens the path into polygons, rasterises each as its own region and merges them. Anything
// reaching past `box` is first cut down to it.
QRegion PathRegion(const QPainterPath& path, Qt::FillRule rule, const QRect& box) {
    QPainterPath p = path;
    // Must come before the cut below: intersected() works on the filled area, which depends on
    // this rule.
    p.setFillRule(rule);
    QRectF b = p.boundingRect();
    bool inside = QRectF(box).contains(b);
    if (!inside) {
        QPainterPath cut;
        cut.addRect(QRectF(box));
        p = p.intersected(cut);
    }
    const QList<QPolygonF> polys = p.toFillPolygons();
    // After a cut the rule has already been applied to the outline, so the pieces are filled by
    // winding instead of by `rule`.
    if (polys.size() == 1) return QRegion(polys.front().toPolygon(), inside ? rule : Qt::WindingFill);
    QRegion rgn;
    for (const QPolygonF& poly : polys) {
        QRegion part(poly.toPolygon(), inside ? rule : Qt::WindingFill);
        // Under odd-even a pixel covered by two pieces counts as outside, so uncut pieces are
        // XORed; otherwise they are united.
        rgn = (inside && rule == Qt::OddEvenFill) ? (rgn ^ part) : (rgn | part);
    }
    return rgn;
}

// Fewer than three points enclose no area and give an empty region. A polygon within `box` is
// rasterised directly from its integer points; only one that sticks out takes the path route.
QRegion PolygonRegion(const QPolygon& poly, Qt::FillRule rule, const QRect& box) {
    if (poly.size() < 3) return QRegion();
    if (box.contains(poly.boundingRect())) return QRegion(poly, rule);
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    return PathRegion(p, rule, box);
}

QRegion EllipseRegion(const QRect& r, const QRect& box) {
    if (r.isEmpty()) return QRegion();
    if (box.contains(r)) return QRegion(r, QRegion::Ellipse);
    QPainterPath p;
    p.addEllipse(QRectF(r));
    return PathRegion(p, Qt::WindingFill, box);
}

namespace {

HRGN makeRegion(QRegion rgn) {
    auto o = std::make_unique<RegionObject>();
    o->rgn = std::move(rgn);
    return static_cast<HRGN>(Insert(std::move(o)));
}

// Accepts corners in either order. QRect's second corner is inclusive, hence the -1: (10, 0, 4, 5)
// becomes x 4..9, y 0..4, which is 6 by 5 pixels. Equal edges give an empty rectangle.
QRect normRect(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

int typeOf(const QRegion& r) {
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace
} // namespace win32::gdi::detail

using namespace win32::gdi::detail;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    QRect r = normRect(left, top, right, bottom);
    // An empty rectangle still yields a real handle to an empty region, not nullptr.
    return makeRegion(r.isEmpty() ? QRegion() : QRegion(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    QRect r = normRect(left, top, right, bottom);
    return makeRegion(EllipseRegion(r, RegionLimit()));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse) {
    QRect r = normRect(left, top, right, bottom);
    if (r.isEmpty()) return makeRegion(QRegion());
    QPainterPath path;
    // The ellipse sizes are full diameters, taken without sign and capped at the rectangle: a
    // width of 30 on a rectangle 20 wide gives a radius of 10.
    double rx = std::min<double>(std::abs(widthEllipse), r.width()) / 2.0;
    double ry = std::min<double>(std::abs(heightEllipse), r.height()) / 2.0;
    path.addRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height()), rx, ry);
    return makeRegion(PathRegion(path, Qt::WindingFill, RegionLimit()));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
    if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    Qt::FillRule rule = fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    QRegion rgn;
    size_t off = 0;
    for (int i = 0; i < polygons; ++i) {
        // Leaving here leaks nothing, as no handle exists until the loop is done. Two points pass
        // this test but add no pixels.
        if (counts[i] < 2) return nullptr;
        QPolygon poly;
        for (int k = 0; k < counts[i]; ++k) poly << QPoint(points[off + static_cast<size_t>(k)].x, points[off + static_cast<size_t>(k)].y);
        // The polygons lie back to back in `points`: with counts {4, 3} the second starts at index
        // 4.
        off += static_cast<size_t>(counts[i]);
        QRegion part = PolygonRegion(poly, rule, RegionLimit());
        // A 4 by 4 square inside a 10 by 10 one leaves 84 pixels with ALTERNATE (a hole) and 100
        // with WINDING.
        rgn = (polygons == 1 || rule == Qt::WindingFill) ? (rgn | part) : (rgn ^ part);
    }
    return makeRegion(rgn);
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    INT n = count;
    return CreatePolyPolygonRgn(points, &n, 1, fillMode);
}

// `dest` must be an existing region and may also be a source, since each result is computed before
// it is assigned.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObject* d = GetRegion(dest);
    RegionObject* a = GetRegion(src1);
    if (!d || !a) return RGN_ERROR;
    // Handled before `src2` is looked up, so a copy needs no valid second source.
    if (mode == RGN_COPY) {
        d->rgn = a->rgn;
        return typeOf(d->rgn);
    }
    RegionObject* b = GetRegion(src2);
    if (!b) return RGN_ERROR;
    switch (mode) {
    case RGN_AND: d->rgn = a->rgn & b->rgn; break;
    case RGN_OR: d->rgn = a->rgn | b->rgn; break;
    case RGN_XOR: d->rgn = a->rgn ^ b->rgn; break;
    case RGN_DIFF: d->rgn = a->rgn - b->rgn; break;
    // An unknown mode leaves `dest` as it was.
    default: return RGN_ERROR;
    }
    return typeOf(d->rgn);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObject* ra = GetRegion(a);
    RegionObject* rb = GetRegion(b);
    if (!ra || !rb) return FALSE;
    return ra->rgn == rb->rgn ? TRUE : FALSE;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObject* r = GetRegion(rgn);
    if (!r) return RGN_ERROR;
    r->rgn.translate(dx, dy);
    return typeOf(r->rgn);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    RegionObject* r = GetRegion(rgn);
    return (r && r->rgn.contains(QPoint(x, y))) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    RegionObject* r = GetRegion(rgn);
    if (!r || !rect) return FALSE;
    QRect q = normRect(rect->left, rect->top, rect->right, rect->bottom);
    return (!q.isEmpty() && r->rgn.intersects(q)) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, RECT* rect) {
    RegionObject* r = GetRegion(rgn);
    if (!r || !rect) return RGN_ERROR;
    if (r->rgn.isEmpty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // QRect's right and bottom are the last pixels inside, RECT's the first outside: x 4..9 is
    // reported as left 4, right 10.
    QRect b = r->rgn.boundingRect();
    *rect = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return typeOf(r->rgn);
}

// Replaces the contents under the same handle, so holders of it see the new rectangle.
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    RegionObject* r = GetRegion(rgn);
    if (!r) return FALSE;
    QRect q = normRect(left, top, right, bottom);
    r->rgn = q.isEmpty() ? QRegion() : QRegion(q);
    return TRUE;
}

namespace win32::gdi {

// On failure `out` is left untouched.
bool RegionOf(HRGN rgn, QRegion* out) {
    detail::RegionObject* r = detail::GetRegion(rgn);
    if (!r || !out) return false;
    *out = r->rgn;
    return true;
}

HRGN CreateRegionFrom(const QRegion& region) {
    HRGN h = ::CreateRectRgn(0, 0, 0, 0);
    if (detail::RegionObject* r = detail::GetRegion(h)) r->rgn = region;
    return h;
}

} // namespace win32::gdi
