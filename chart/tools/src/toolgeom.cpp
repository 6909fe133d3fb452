// Line routines of the drawing tools.
#include "chart/toolgeom.h"

#include "win32/gdi.h"

#include <cmath>
#include <cstdlib>
#include <utility>

// Does the arithmetic behind the drawing tools: rounded division, lines run out to a rectangle's
// border, hit tests, pens, line regions and small statistics. No state is kept between calls.
// ExtendLineToRect and IsNearLine rest on ToolMulDiv, which rounds halves away from zero (7 * 1 /
// 2 gives 4, -7 * 1 / 2 gives -4) and returns -1 for a zero divisor, so both deal with dx == 0 and
// dy == 0 before they divide. The statistics leave *out untouched when they return FALSE.
int ToolMulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long p = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const long long q = ((p >= 0) == (c >= 0)) ? (std::llabs(p) + half) / std::llabs(static_cast<long long>(c))
                                               : -((std::llabs(p) + half) / std::llabs(static_cast<long long>(c)));
    return static_cast<int>(q);
}

BOOL DrawToolLine(CDC* dc, int x1, int y1, int x2, int y2, BOOL xorPass, CRgn* clip) {
    if (!dc) return FALSE;
    if (clip) dc->SelectClipRgn(clip);
    int oldRop = 0, oldBk = 0;
    // R2_NOT inverts the pixels under the line, so drawing the same line a second time restores
    // them; the pen's colour plays no part.
    if (xorPass) oldRop = dc->SetROP2(R2_NOT);
    else oldBk = dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    if (xorPass) dc->SetROP2(oldRop);
    else dc->SetBkMode(oldBk);
    // Null removes the clip region altogether; one that the caller had selected before the call
    // does not come back.
    if (clip) dc->SelectClipRgn(nullptr);
    return TRUE;
}

// The line is fixed by p2 and the step (dx, dy); p1 is only written. On return p1 is the left end
// and p2 the right one, or top and bottom for a vertical line. With both steps zero the dy test
// comes first, so the line is horizontal.
void ExtendLineToRect(POINT* p1, POINT* p2, int dx, int dy, const RECT& b) {
    if (!p1 || !p2) return;
    if (dy == 0) {
        p1->x = b.left;
        p2->x = b.right;
        p1->y = p2->y;
        return;
    }
    if (dx == 0) {
        p1->y = b.top;
        p2->y = b.bottom;
        p1->x = p2->x;
        return;
    }
    const int x2 = p2->x, y2 = p2->y;
    // Where the line meets the left and right edges.
    POINT a{b.left, y2 + ToolMulDiv(b.left - x2, dy, dx)};
    POINT c{b.right, y2 + ToolMulDiv(b.right - x2, dy, dx)};
    // Where it meets the top and bottom edges.
    const int xTop = x2 + ToolMulDiv(b.top - y2, dx, dy);
    const int xBottom = x2 + ToolMulDiv(b.bottom - y2, dx, dy);
    // With the rectangle 0, 0, 100, 50, the point (20, 10) and the step (1, 1), the left edge is
    // met at y = -10, so that end moves to (10, 0); the right edge is met at y = 90, so that end
    // moves to (60, 50).
    auto clampEnd = [&](POINT& p) {
        if (p.y < b.top) p = POINT{xTop, b.top};
        else if (p.y > b.bottom) p = POINT{xBottom, b.bottom};
    };
    clampEnd(a);
    clampEnd(c);
    *p1 = a;
    *p2 = c;
}

BOOL DrawLineThrough(CDC* dc, int dx, int dy, int x, int y, const RECT& bounds) {
    if (!dc || IsRectEmpty(&bounds)) return FALSE;
    POINT p1{x - dx, y - dy}, p2{x, y};
    ExtendLineToRect(&p1, &p2, dx, dy, bounds);
    dc->MoveTo(p1.x, p1.y);
    dc->LineTo(p2.x, p2.y);
    return TRUE;
}

BOOL IsNearLine(int dx, int dy, int x0, int y0, int px, int py) {
    const int rx = px - x0, ry = py - y0;
    if (std::abs(rx) <= 2 && std::abs(ry) <= 2) return TRUE;
    if (dx == 0 && dy == 0) return std::abs(rx) < 3 || std::abs(ry) < 3;
    if (dy == 0) return std::abs(ry) <= 2;
    if (dx == 0) return std::abs(rx) <= 2;
    // The point lies between the two parallels of the line through the
    // offsets at right angles to it whose part across the line's main
    // direction is 2 pixels (upwards and downwards for a flat line, sideways
    // for a steep one); on a parallel counts as near.
    long long e = 0, d = 0;
    if (std::abs(dy) < std::abs(dx)) {
        // For dx = 10, dy = 5 the inner division gives 3 and f is -1. The point (20, 10) on the
        // line gives e = -25 and d = -25: equal signs, near. The point (20, 14) gives e = -65 and
        // d = 15: outside.
        const long long f = ToolMulDiv(2, -ToolMulDiv(dy, dy, dx), dy);
        e = (rx + f) * dy - static_cast<long long>(ry + 2) * dx;
        d = static_cast<long long>(ry - 2) * dx - (rx - f) * dy;
    } else {
        const long long f = ToolMulDiv(2, -ToolMulDiv(dx, dx, dy), dx);
        e = static_cast<long long>(rx + 2) * dy - (ry + f) * dx;
        d = (ry - f) * dx - static_cast<long long>(rx - 2) * dy;
    }
    return d == 0 || e == 0 || (d > 0) == (e > 0);
}

BOOL CreateToolPen(CPen* pen, int style, int width, COLORREF colour) {
    if (!pen) return FALSE;
    LOGBRUSH brush{BS_SOLID, colour, 0};
    // A geometric pen keeps its dash style at widths above 1, which the plain CreatePen fallback
    // does not. Attach hands the handle to the CPen, which then owns it.
    HPEN h = ::ExtCreatePen(static_cast<DWORD>(style) | PS_GEOMETRIC | PS_ENDCAP_SQUARE,
                            static_cast<DWORD>(width < 1 ? 1 : width), &brush, 0, nullptr);
    if (!h) return pen->CreatePen(style, width < 1 ? 1 : width, colour);
    return pen->Attach(h);
}

BOOL MakeLineRegion(CDC* dc, int x1, int y1, int x2, int y2, CRgn* out) {
    if (!out || out->GetSafeHandle()) return FALSE;
    POINT pts[4];
    if (std::abs(y2 - y1) < std::abs(x2 - x1)) {
        pts[0] = {x1 - 1, y1 - 1};
        pts[1] = {x1 - 1, y1 + 1};
        pts[2] = {x2 + 1, y2 + 1};
        pts[3] = {x2 + 1, y2 - 1};
    } else {
        pts[0] = {x1 - 1, y1 + 1};
        pts[1] = {x1 + 1, y1 + 1};
        pts[2] = {x2 + 1, y2 - 1};
        pts[3] = {x2 - 1, y2 - 1};
    }
    // The path is only recorded, not painted. PathToRegion gives device coordinates, while the
    // polygon fallback takes the numbers as they are, so the two differ when the DC has a shifted
    // origin or a scale.
    if (dc && dc->GetSafeHdc()) {
        dc->BeginPath();
        dc->Polygon(pts, 4);
        dc->EndPath();
        HRGN h = ::PathToRegion(dc->GetSafeHdc());
        if (h) return out->Attach(h);
    }
    return out->CreatePolygonRgn(pts, 4, ALTERNATE);
}

BOOL ToolMean(const std::vector<double>& v, double* out) {
    if (v.empty() || !out) return FALSE;
    double sum = 0;
    for (double d : v) sum += d;
    *out = sum / static_cast<double>(v.size());
    return TRUE;
}

BOOL ToolCovariance(const std::vector<double>& x, const std::vector<double>& y, double* out) {
    // At least two pairs are needed because the sum is divided by n - 1. For x = 1, 2, 3 and y =
    // 2, 4, 6 the sum is 4 and the result 2.
    if (!out || x.size() != y.size() || x.size() < 2) return FALSE;
    double mx = 0, my = 0;
    ToolMean(x, &mx);
    ToolMean(y, &my);
    double sum = 0;
    for (size_t i = 0; i < x.size(); ++i) sum += (y[i] - my) * (x[i] - mx);
    *out = sum / static_cast<double>(x.size() - 1);
    return TRUE;
}

BOOL ToolStdDev(const std::vector<double>& x, double* out) {
    if (!out || x.size() < 2) return FALSE;
    double m = 0;
    ToolMean(x, &m);
    double sum = 0;
    for (double d : x) sum += (d - m) * (d - m);
    *out = std::sqrt(sum / static_cast<double>(x.size() - 1));
    return TRUE;
}

BOOL ToolLineValue(double slope, double intercept, double v, double* out, BOOL forward) {
    if (!out) return FALSE;
    if (forward) {
        *out = intercept + v * slope;
        return TRUE;
    }
    // The way back divides by the slope, so a level line has no answer. With slope 2 and intercept
    // 3, 5 gives 13 forward and 13 gives 5 back.
    if (slope == 0) return FALSE;
    *out = (v - intercept) / slope;
    return TRUE;
}
