// Drawing helpers made of rectangle fills (see drawfunc.h).
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// FillSolidRect leaves its colour as the DC's background colour; every helper
// puts the caller's back.
class BkColorKeeper {
public:
    explicit BkColorKeeper(CDC* dc) : dc_(dc), color_(dc->GetBkColor()) {}
    ~BkColorKeeper() { dc_->SetBkColor(color_); }
    BkColorKeeper(const BkColorKeeper&) = delete;
    BkColorKeeper& operator=(const BkColorKeeper&) = delete;

private:
    CDC* dc_;
    COLORREF color_;
};

int RoundDiv(long long num, long long den) {   // num / den rounded half away from zero, den > 0
    long long q = (std::llabs(num) * 2 + den) / (den * 2);
    return static_cast<int>(num < 0 ? -q : q);
}

// Row r (0 = apex) of a triangle `height` rows high whose base is `base`
// pixels wide (odd): its width, odd, from 1 at the apex to the base.
int TriangleRowWidth(int r, int height, int base) {
    if (height <= 1) return base;
    return 1 + 2 * RoundDiv(static_cast<long long>(r) * ((base - 1) / 2), height - 1);
}

// Fills a triangle: apex at row y0 (up) or at row y0 + height - 1 (down), centred on column cx.
void FillTriangle(CDC* dc, int cx, int y0, int base, int height, bool up, COLORREF color) {
    for (int r = 0; r < height; ++r) {
        int w = TriangleRowWidth(r, height, base);
        int y = up ? y0 + r : y0 + height - 1 - r;
        dc->FillSolidRect(cx - w / 2, y, w, 1, color);
    }
}

// The largest odd number not above n (at least 1).
int OddFloor(int n) { return n <= 1 ? 1 : (n % 2 ? n : n - 1); }

// Mono 8 x 8 pattern brushes of the dotted lines, one per pattern and
// direction, kept for the thread's life. A mono pattern paints its 0 bits in
// the DC's text colour and its 1 bits in the background colour.
struct PatternBrush {
    CBitmap bitmap;
    CBrush brush;
};

CBrush* LineBrush(BYTE pattern, bool horizontal) {
    thread_local std::map<int, std::unique_ptr<PatternBrush>> cache;
    int key = pattern | (horizontal ? 0x100 : 0);
    auto it = cache.find(key);
    if (it != cache.end()) return &it->second->brush;
    WORD rows[8];
    for (int k = 0; k < 8; ++k) {
        BYTE bits = horizontal ? static_cast<BYTE>(~pattern) : ((pattern & (0x80 >> k)) ? 0x00 : 0xFF);
        rows[k] = bits;   // one byte of pixels, padded to a WORD (little-endian: first byte)
    }
    auto pb = std::make_unique<PatternBrush>();
    if (!pb->bitmap.CreateBitmap(8, 8, 1, 1, rows) || !pb->brush.CreatePatternBrush(&pb->bitmap)) return nullptr;
    CBrush* brush = &pb->brush;
    cache.emplace(key, std::move(pb));
    return brush;
}

// Dotted strips for the horizontal and vertical lines: a colour bitmap of
// kStripLen + 8 pixels in a memory DC holding the pattern from bit 7 at
// index 0; a line is one or more straight copies (BitBlt) from it. A few
// strips per direction are kept for the thread's life and repainted when a
// line asks for colours that none of them holds.
constexpr int kStripLen = 2048;   // a multiple of 8, so copies keep the phase
struct Strip {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    BYTE pattern = 0;
    COLORREF color = CLR_INVALID, gap = CLR_INVALID;
    bool ready = false;
    ~Strip() {
        if (old) dc.SelectObject(old);
    }
};

CDC* StripFor(BYTE pattern, COLORREF color, COLORREF gap, bool horizontal) {
    constexpr int kStrips = 6;
    thread_local std::unique_ptr<Strip> strips[2][kStrips];
    thread_local int next[2] = {0, 0};
    auto& set = strips[horizontal ? 1 : 0];
    for (auto& st : set)
        if (st && st->ready && st->pattern == pattern && st->color == color && st->gap == gap) return &st->dc;
    auto& slot = set[next[horizontal ? 1 : 0]];
    next[horizontal ? 1 : 0] = (next[horizontal ? 1 : 0] + 1) % kStrips;
    if (!slot) {
        auto st = std::make_unique<Strip>();
        int w = horizontal ? kStripLen + 8 : 1, h = horizontal ? 1 : kStripLen + 8;
        if (!st->dc.CreateCompatibleDC(nullptr) || !st->bitmap.CreateBitmap(w, h, 1, 32, nullptr)) return nullptr;
        st->old = st->dc.SelectObject(&st->bitmap);
        slot = std::move(st);
    }
    Strip& st = *slot;
    // Runs of one colour, filled at once.
    for (int i = 0; i < kStripLen + 8;) {
        bool on = (pattern & (0x80 >> (i & 7))) != 0;
        int run = 1;
        while (i + run < kStripLen + 8 && ((pattern & (0x80 >> ((i + run) & 7))) != 0) == on) ++run;
        if (horizontal) st.dc.FillSolidRect(i, 0, run, 1, on ? color : gap);
        else st.dc.FillSolidRect(0, i, 1, run, on ? color : gap);
        i += run;
    }
    st.pattern = pattern;
    st.color = color;
    st.gap = gap;
    st.ready = true;
    return &st.dc;
}

BYTE ReverseBits(BYTE b) {
    BYTE r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i)) r |= static_cast<BYTE>(0x80 >> i);
    return r;
}

} // namespace

void CDrawFunc::DrawArtLine(CDC* pDC, POINT from, POINT to, BYTE pattern, COLORREF color, COLORREF gapColor) {
    DrawArtLine(pDC, from.x, from.y, to.x, to.y, pattern, color, gapColor);
}

void CDrawFunc::DrawArtLine(CDC* pDC, int x1, int y1, int x2, int y2, BYTE pattern, COLORREF color, COLORREF gapColor) {
    if (!pDC || !pDC->GetSafeHdc() || (x1 == x2 && y1 == y2)) return;
    BkColorKeeper keepBk(pDC);
    if (pattern == 0xFF || pattern == 0x00) {
        COLORREF c = pattern ? color : gapColor;
        if (y1 == y2) pDC->FillSolidRect(x1 < x2 ? x1 : x2 + 1, y1, std::abs(x2 - x1), 1, c);
        else if (x1 == x2) pDC->FillSolidRect(x1, y1 < y2 ? y1 : y2 + 1, 1, std::abs(y2 - y1), c);
        if (y1 == y2 || x1 == x2) return;
    }
    if ((y1 == y2 || x1 == x2) && pDC->GetMapMode() == MM_TEXT) {
        // Straight copies from a dotted strip: index j of the forward strip is
        // pixel j of a line; a backward line reads the reversed pattern from
        // the offset that puts bit 7 on its start.
        bool horizontal = y1 == y2;
        bool forward = horizontal ? x2 > x1 : y2 > y1;
        int len = horizontal ? std::abs(x2 - x1) : std::abs(y2 - y1);
        CDC* strip = StripFor(forward ? pattern : ReverseBits(pattern), color, gapColor, horizontal);
        if (strip) {
            int start = horizontal ? (forward ? x1 : x2 + 1) : (forward ? y1 : y2 + 1);
            int offset = forward ? 0 : (8 - len % 8) % 8;
            for (int done = 0; done < len; done += kStripLen) {
                int n = std::min(kStripLen, len - done);
                if (horizontal) pDC->BitBlt(start + done, y1, n, 1, strip, offset, 0, SRCCOPY);
                else pDC->BitBlt(x1, start + done, 1, n, strip, 0, offset, SRCCOPY);
            }
            return;
        }
    }
    if (y1 == y2 || x1 == x2) {
        // One fill with a pattern brush whose origin puts bit 7 on the first pixel.
        bool horizontal = y1 == y2;
        bool forward = horizontal ? x2 > x1 : y2 > y1;
        BYTE bits = forward ? pattern : ReverseBits(pattern);
        CBrush* brush = LineBrush(bits, horizontal);
        if (brush) {
            POINT org{x1, y1};
            pDC->LPtoDP(&org, 1);
            int len = horizontal ? std::abs(x2 - x1) : std::abs(y2 - y1);
            if (!forward) (horizontal ? org.x : org.y) -= 7;
            CRect r = horizontal ? CRect(forward ? x1 : x2 + 1, y1, (forward ? x1 : x2 + 1) + len, y1 + 1)
                                 : CRect(x1, forward ? y1 : y2 + 1, x1 + 1, (forward ? y1 : y2 + 1) + len);
            COLORREF oldText = pDC->SetTextColor(color);
            pDC->SetBkColor(gapColor);
            CPoint oldOrg = pDC->SetBrushOrg(org.x, org.y);
            pDC->FillRect(&r, brush);
            pDC->SetBrushOrg(oldOrg.x, oldOrg.y);
            pDC->SetTextColor(oldText);
            return;
        }
    }
    // Any other slope: Bresenham from the start, the end point left out.
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    for (int i = 0; !(x == x2 && y == y2); ++i) {
        pDC->SetPixelV(x, y, (pattern & (0x80 >> (i & 7))) ? color : gapColor);
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}

void CDrawFunc::DrawChartBorder(CDC* pDC, const RECT& rect, COLORREF color, int width) {
    if (!pDC || !pDC->GetSafeHdc()) return;
    int l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right);
    int t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom);
    int w = std::max(1, r - l), h = std::max(1, b - t);
    int n = std::max(1, width);
    BkColorKeeper keepBk(pDC);
    // A part that misses the clip box cannot change a pixel: a repaint of a
    // narrow strip fills only the edges that cross it.
    CRect box;
    const int clip = pDC->GetClipBox(&box);
    const auto fill = [&](int x, int y, int cx, int cy) {
        if (clip == NULLREGION) return;
        if (clip != RGN_ERROR && (x >= box.right || x + cx <= box.left || y >= box.bottom || y + cy <= box.top)) return;
        pDC->FillSolidRect(x, y, cx, cy, color);
    };
    if (2 * n >= w || 2 * n >= h) {   // nothing left inside: the frame is the whole rectangle
        fill(l, t, w, h);
        return;
    }
    fill(l, t, w, n);
    fill(l, t + h - n, w, n);
    fill(l, t + n, n, h - 2 * n);
    fill(l + w - n, t + n, n, h - 2 * n);
}

void CDrawFunc::DrawAdumbrate(CDC* pDC, const CString& text, const RECT& rect, COLORREF haloColor, UINT format) {
    if (!pDC || !pDC->GetSafeHdc() || text.IsEmpty()) return;
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldText = pDC->SetTextColor(haloColor);
    static constexpr int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const auto& o : kOffsets) {
        CRect r(rect);
        r.OffsetRect(o[0], o[1]);
        pDC->DrawText(text, &r, format & ~static_cast<UINT>(DT_CALCRECT));
    }
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}

void CDrawFunc::DrawArrow(CDC* pDC, int nDirection, COLORREF color, int x, int y, int cx, int cy, int cyBox) {
    if (!pDC || !pDC->GetSafeHdc() || cx <= 0 || cy <= 0) return;
    int base = OddFloor(cx);
    int mid = x + (cx - 1) / 2;
    int top = y + std::max(0, (cyBox - cy) / 2);
    int head = std::min(cy, (base + 1) / 2);
    int shaft = base >= 3 ? OddFloor(std::max(1, base / 3)) : 1;
    bool up = nDirection != 0;
    BkColorKeeper keepBk(pDC);
    if (up) {
        FillTriangle(pDC, mid, top, base, head, true, color);
        if (cy > head) pDC->FillSolidRect(mid - shaft / 2, top + head, shaft, cy - head, color);
    } else {
        if (cy > head) pDC->FillSolidRect(mid - shaft / 2, top, shaft, cy - head, color);
        FillTriangle(pDC, mid, top + cy - head, base, head, false, color);
    }
}

void CDrawFunc::DrawEven(CDC* pDC, COLORREF color, int x, int y, int cx, int cy, int cyBox) {
    if (!pDC || !pDC->GetSafeHdc() || cx <= 0 || cy <= 0) return;
    int top = y + std::max(0, (cyBox - cy) / 2);
    int thick = std::max(1, cy / 8);
    int gap = std::max(1, cy / 6);
    int mid = top + cy / 2;
    int inset = cx >= 5 ? cx / 6 : 0;
    BkColorKeeper keepBk(pDC);
    pDC->FillSolidRect(x + inset, mid - gap / 2 - thick, cx - 2 * inset, thick, color);
    pDC->FillSolidRect(x + inset, mid - gap / 2 + gap, cx - 2 * inset, thick, color);
}

void CDrawFunc::DrawEven(CDC* pDC, COLORREF color, const RECT& box) {
    DrawEven(pDC, color, box.left, box.top, box.right - box.left, box.bottom - box.top, box.bottom - box.top);
}

void CDrawFunc::DrawTriangle(CDC* pDC, const RECT& rect, BOOL bUp) {
    if (!pDC || !pDC->GetSafeHdc()) return;
    DrawTriangle(pDC, rect, bUp, pDC->GetTextColor());
}

void CDrawFunc::DrawTriangle(CDC* pDC, const RECT& rect, BOOL bUp, COLORREF color) {
    if (!pDC || !pDC->GetSafeHdc()) return;
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    int base = OddFloor(w);
    int height = std::min(h, base);
    int cx = rect.left + (w - 1) / 2;
    int y0 = rect.top + (h - height) / 2;
    BkColorKeeper keepBk(pDC);
    FillTriangle(pDC, cx, y0, base, height, bUp != FALSE, color);
}

void CDrawFunc::Draw3DTriangle(CDC* pDC, const RECT& rect, int nDirection) {
    if (!pDC || !pDC->GetSafeHdc()) return;
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    COLORREF light = GetSysColor(COLOR_3DHILIGHT), dark = GetSysColor(COLOR_3DSHADOW);
    int base = OddFloor(w);
    int height = std::min(h, (base + 1) / 2);   // 45-degree edges: each row two pixels wider
    int cx = rect.left + (w - 1) / 2;
    int y0 = rect.top + (h - height) / 2;
    bool up = nDirection != 0;
    BkColorKeeper keepBk(pDC);
    for (int r = 0; r < height; ++r) {
        int rw = TriangleRowWidth(r, height, base);
        int y = up ? y0 + r : y0 + height - 1 - r;
        int left = cx - rw / 2, right = cx + rw / 2;
        if (r == height - 1) {   // the base: lit when it is at the bottom
            pDC->FillSolidRect(left, y, rw, 1, up ? light : dark);
            continue;
        }
        pDC->FillSolidRect(left, y, 1, 1, dark);                 // the left edge is in shadow
        if (right != left) pDC->FillSolidRect(right, y, 1, 1, light);
    }
}

void CDrawFunc::DrawContinuousTradeICON(CDC* pDC, const RECT& rect, const CString& text, COLORREF textColor, COLORREF bkColor) {
    if (!pDC || !pDC->GetSafeHdc()) return;
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    {
        BkColorKeeper keepBk(pDC);
        if (w > 2 && h > 2) {   // the four corner pixels stay out: a rounded box
            pDC->FillSolidRect(rect.left + 1, rect.top, w - 2, 1, bkColor);
            pDC->FillSolidRect(rect.left, rect.top + 1, w, h - 2, bkColor);
            pDC->FillSolidRect(rect.left + 1, rect.bottom - 1, w - 2, 1, bkColor);
        } else {
            pDC->FillSolidRect(rect.left, rect.top, w, h, bkColor);
        }
    }
    if (text.IsEmpty()) return;
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldText = pDC->SetTextColor(textColor);
    CRect r(rect);
    pDC->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}

void CDrawFunc::DrawGradientFill(CDC* pDC, const RECT& rect, COLORREF from, COLORREF to, int nMode) {
    if (!pDC || !pDC->GetSafeHdc()) return;
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    bool vertical = nMode == 0;
    int n = vertical ? h : w;
    int r0 = GetRValue(from), g0 = GetGValue(from), b0 = GetBValue(from);
    int dr = GetRValue(to) - r0, dg = GetGValue(to) - g0, db = GetBValue(to) - b0;
    // Channel of step k: (from * (n - 1) + delta * k) / (n - 1), rounded half up.
    auto colorAt = [&](int k) {
        if (n <= 1) return from;
        long long d = n - 1;
        return RGB(RoundDiv(r0 * d + static_cast<long long>(dr) * k, d), RoundDiv(g0 * d + static_cast<long long>(dg) * k, d),
                   RoundDiv(b0 * d + static_cast<long long>(db) * k, d));
    };
    BkColorKeeper keepBk(pDC);
    for (int k = 0; k < n;) {
        COLORREF c = colorAt(k);
        int run = 1;   // rows of one colour are filled at once (a slow gradient over many rows)
        while (k + run < n && colorAt(k + run) == c) ++run;
        if (vertical) pDC->FillSolidRect(rect.left, rect.top + k, w, run, c);
        else pDC->FillSolidRect(rect.left + k, rect.top, run, h, c);
        k += run;
    }
}

int CDrawFunc::MapMinuteX(int nMinute, int nStart, int nEnd, const RECT& rect) {
    int span = rect.right - rect.left - 1;
    if (nEnd < nStart) {
        nEnd += 1440;
        if (nMinute < nStart) nMinute += 1440;
    }
    if (span <= 0 || nEnd == nStart) return rect.left;
    nMinute = std::clamp(nMinute, nStart, nEnd);
    return rect.left + RoundDiv(static_cast<long long>(nMinute - nStart) * span, nEnd - nStart);
}

void CBar::DrawBar(CDC* pDC, const RECT& rect, double maximum, double value, COLORREF color, int nStyle) {
    if (!pDC || !pDC->GetSafeHdc()) return;
    if (!(maximum > 0) || !(value > 0) || !std::isfinite(maximum) || !std::isfinite(value)) return;
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    bool vertical = nStyle == kFromBottom || nStyle == kFromTop;
    int extent = vertical ? h : w;
    double ratio = std::min(1.0, value / maximum);
    int len = std::clamp(static_cast<int>(std::lround(ratio * extent)), 1, extent);
    BkColorKeeper keepBk(pDC);
    switch (nStyle) {
    case kFromBottom: pDC->FillSolidRect(rect.left, rect.bottom - len, w, len, color); break;
    case kFromTop: pDC->FillSolidRect(rect.left, rect.top, w, len, color); break;
    case kFromRight: pDC->FillSolidRect(rect.right - len, rect.top, len, h, color); break;
    default: pDC->FillSolidRect(rect.left, rect.top, len, h, color); break;
    }
}

void CKBar::DrawKBar(CDC* pDC, const RECT& rect, double open, double high, double low, double close, double top,
                     double bottom, COLORREF bodyColor, COLORREF lineColor) {
    if (!pDC || !pDC->GetSafeHdc()) return;
    int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0 || !(top > bottom)) return;
    for (double v : {open, high, low, close, top, bottom})
        if (!std::isfinite(v)) return;
    double scale = (h - 1) / (top - bottom);
    auto yOf = [&](double p) {
        double y = (top - p) * scale;
        return rect.top + static_cast<int>(std::lround(std::clamp(y, 0.0, static_cast<double>(h - 1))));
    };
    int yHigh = yOf(std::max(high, std::max(open, close)));
    int yLow = yOf(std::min(low, std::min(open, close)));
    int yBodyTop = yOf(std::max(open, close)), yBodyBottom = yOf(std::min(open, close));
    BkColorKeeper keepBk(pDC);
    pDC->FillSolidRect(rect.left + (w - 1) / 2, yHigh, 1, yLow - yHigh + 1, lineColor);
    CRect body(rect.left, yBodyTop, rect.right, yBodyBottom + 1);
    if (body.Width() > 2 && body.Height() > 2) pDC->FillSolidRect(body.left + 1, body.top + 1, body.Width() - 2, body.Height() - 2, bodyColor);
    CDrawFunc::DrawChartBorder(pDC, body, lineColor, 1);
}
