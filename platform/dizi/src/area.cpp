// Split layouts: splitting, merging, bar moves, scaling and the text form.
#include "dizi/area.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The edges are half-open: two rectangles that only share an edge, such as 0..100 and 100..200, do
// not overlap.
bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// x of a w-wide layout at the same share of a nw-wide one, rounded.
int ScaleCoord(int x, int w, int nw) {
    // A layout without a width has no shares to keep, so the coordinate comes back unchanged and
    // the division by zero is avoided.
    if (w <= 0) return x;
    // The product is taken in 64 bits so that large sizes do not overflow; adding half of w rounds
    // to nearest. With x 100, w 300 and nw 400 this is (40000 + 150) / 300 = 133.
    return static_cast<int>((static_cast<int64_t>(x) * nw + w / 2) / w);
}

// Reads an integer from text at pos, moving pos past it.
bool ReadInt(const std::string& text, size_t& pos, int* value) {
    // On failure `pos` may already stand past a sign or some digits, while `*value` is untouched;
    // Parse gives up at the first failure, so it never reads on from there.
    size_t start = pos;
    if (pos < text.size() && text[pos] == '-') ++pos;
    size_t digits = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    // At least one digit is needed, and more than nine are refused so that the number always fits
    // an int when atoi reads it.
    if (pos == digits || pos - digits > 9) return false;
    *value = std::atoi(text.c_str() + start);
    return true;
}

bool Expect(const std::string& text, size_t& pos, char c) {
    // `pos` moves only on a match, and the end of the text counts as no match.
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

CArea::CArea() = default;
CArea::~CArea() = default;

// Border, bar width and minimum size are settings and not part of the layout, so they stay. Parse
// relies on this when it clears its working copy.
void CArea::Clear() {
    m_size = CSize(0, 0);
    m_nPaneCount = 0;
    for (auto& r : m_rcPane) r = RECT{};
}

void CArea::SetSinglePane(int width, int height) {
    Clear();
    m_size = CSize(width, height);
    m_nPaneCount = 1;
    // The pane is inset by the border on all four sides: width 200 with a border of 1 gives
    // 1..199. The size is not checked here; IsValid refuses one that is too small.
    m_rcPane[0] = RECT{m_nBorder, m_nBorder, width - m_nBorder, height - m_nBorder};
}

CRect CArea::GetPaneRect(int pane) const {
    // The index is checked against the table's capacity, not the pane count, so a slot past the
    // count can be read too.
    if (pane < 0 || pane >= kMaxAreaPanes) return CRect(0, 0, 0, 0);
    return CRect(m_rcPane[pane]);
}

// Stores the rectangle as given and leaves the pane count alone. After a series of such calls,
// IsValid tells whether the rectangles still form a usable layout.
BOOL CArea::SetPaneRect(int pane, const RECT& rect) {
    if (pane < 0 || pane >= kMaxAreaPanes) return FALSE;
    m_rcPane[pane] = rect;
    return TRUE;
}

void CArea::SetPaneCount(int count) {
    m_nPaneCount = std::clamp(count, 0, kMaxAreaPanes);
}

// Tests size, count, bounds inside the border, minimum size and overlap, in that order. Space that
// no pane covers is not looked at.
BOOL CArea::IsValid() const {
    if (m_size.cx <= 0 || m_size.cy <= 0) return FALSE;
    if (m_nPaneCount < 1 || m_nPaneCount > kMaxAreaPanes) return FALSE;
    for (int i = 0; i < m_nPaneCount; ++i) {
        const RECT& r = m_rcPane[i];
        if (r.left < m_nBorder || r.top < m_nBorder || r.right > m_size.cx - m_nBorder ||
            r.bottom > m_size.cy - m_nBorder)
            return FALSE;
        if (Width(r) < m_nMinSize || Height(r) < m_nMinSize) return FALSE;
        // Comparing with the earlier panes only is enough, as every pair then comes up once.
        for (int j = 0; j < i; ++j)
            if (Overlaps(r, m_rcPane[j])) return FALSE;
    }
    return TRUE;
}

// Even types cut the width into columns and odd ones the height into rows; types 0 and 1 make two
// parts, 2 and 3 make three.
BOOL CArea::CanSplit(int pane, int type) const {
    if (pane < 0 || pane >= m_nPaneCount || type < 0 || type > 3) return FALSE;
    const int parts = type >= 2 ? 3 : 2;
    // The pane being split keeps its slot as the first part, so only parts - 1 new slots are
    // needed.
    if (m_nPaneCount + parts - 1 > kMaxAreaPanes) return FALSE;
    const RECT& r = m_rcPane[pane];
    const int length = (type % 2 == 0) ? Width(r) : Height(r);
    // Every part needs the minimum size and there is a bar between neighbours: with a minimum of
    // 20 and bars of 4, three parts need 3 * 20 + 2 * 4 = 68.
    return length >= parts * m_nMinSize + (parts - 1) * m_nBar;
}

// Returns the index of the first new pane, or -1 with nothing changed. The first part stays at
// `pane` and the others are appended in order, so the indices of the existing panes do not move.
int CArea::Split(int pane, int type) {
    if (!CanSplit(pane, type)) return -1;
    const int parts = type >= 2 ? 3 : 2;
    const bool columns = type % 2 == 0;
    // This must be a copy: the loop overwrites the pane's slot in its first round and still needs
    // the old rectangle afterwards.
    const RECT r = m_rcPane[pane];
    const int start = columns ? r.left : r.top;
    const int end = columns ? r.right : r.bottom;
    const int each = (end - start - (parts - 1) * m_nBar) / parts;
    const int first = m_nPaneCount;
    for (int k = 0; k < parts; ++k) {
        RECT part = r;
        int a = start + k * (each + m_nBar);
        // The last part runs to the old edge and takes up what the division left over. A width of
        // 100 in three parts with bars of 4 gives 30 each: 0..30, 34..64 and 68..100.
        int b = (k == parts - 1) ? end : a + each;
        if (columns) {
            part.left = a;
            part.right = b;
        } else {
            part.top = a;
            part.bottom = b;
        }
        if (k == 0)
            m_rcPane[pane] = part;
        else
            m_rcPane[m_nPaneCount++] = part;
    }
    return first;
}

// The type names the side of the neighbour that would take over the pane: 0 left, 1 right, 2
// above, 3 below. The neighbour must have exactly the same extent along the shared bar and lie one
// bar away, or the union would not be a rectangle. Other types give FALSE.
BOOL CArea::CanMergedBy(int pane, int type) const {
    if (pane < 0 || pane >= m_nPaneCount || m_nPaneCount < 2) return FALSE;
    const RECT& p = m_rcPane[pane];
    for (int j = 0; j < m_nPaneCount; ++j) {
        if (j == pane) continue;
        const RECT& n = m_rcPane[j];
        const bool rows = n.top == p.top && n.bottom == p.bottom;
        const bool cols = n.left == p.left && n.right == p.right;
        if ((type == 0 && rows && n.right + m_nBar == p.left) || (type == 1 && rows && p.right + m_nBar == n.left) ||
            (type == 2 && cols && n.bottom + m_nBar == p.top) || (type == 3 && cols && p.bottom + m_nBar == n.top))
            return TRUE;
    }
    return FALSE;
}

// The neighbour grows over the bar and the pane, and the pane's slot is removed. Returns the
// neighbour's index after the removal, or -1 with nothing changed.
int CArea::MergedBy(int pane, int type) {
    if (!CanMergedBy(pane, type)) return -1;
    const RECT p = m_rcPane[pane];
    int neighbour = -1;
    for (int j = 0; j < m_nPaneCount && neighbour < 0; ++j) {
        if (j == pane) continue;
        RECT& n = m_rcPane[j];
        const bool rows = n.top == p.top && n.bottom == p.bottom;
        const bool cols = n.left == p.left && n.right == p.right;
        if (type == 0 && rows && n.right + m_nBar == p.left) {
            n.right = p.right;
            neighbour = j;
        } else if (type == 1 && rows && p.right + m_nBar == n.left) {
            n.left = p.left;
            neighbour = j;
        } else if (type == 2 && cols && n.bottom + m_nBar == p.top) {
            n.bottom = p.bottom;
            neighbour = j;
        } else if (type == 3 && cols && p.bottom + m_nBar == n.top) {
            n.top = p.top;
            neighbour = j;
        }
    }
    // Closing the hole lowers every index above `pane` by one, so anything a caller keeps by pane
    // index has to shift in the same way.
    for (int j = pane; j + 1 < m_nPaneCount; ++j) m_rcPane[j] = m_rcPane[j + 1];
    m_rcPane[--m_nPaneCount] = RECT{};
    // The neighbour moved down too if it stood behind the removed pane: pane 1 merged by neighbour
    // 3 returns 2.
    return neighbour > pane ? neighbour - 1 : neighbour;
}

// Orientation 0 is a vertical bar, dragged along x, and 1 a horizontal one. Vertical bars are
// tried first, so they win where two bars cross. `orientation` may be null and is written only on
// a hit.
BOOL CArea::HitBar(POINT pt, int* orientation) const {
    // A vertical gap: a pane ends left of the point and another starts right
    // of it, both at the point's height (or a bar's width from it, where two
    // bars cross).
    for (int orient = 0; orient < 2; ++orient) {
        for (int i = 0; i < m_nPaneCount; ++i) {
            const RECT& a = m_rcPane[i];
            const int line = orient == 0 ? a.right : a.bottom;
            const int at = orient == 0 ? pt.x : pt.y;
            const int along = orient == 0 ? pt.y : pt.x;
            // A bar covers its line up to but not including line + m_nBar: a pane ending at 100
            // with a bar of 4 is hit at 100..103.
            if (at < line || at >= line + m_nBar) continue;
            const int aFrom = orient == 0 ? a.top : a.left;
            const int aTo = orient == 0 ? a.bottom : a.right;
            if (along < aFrom - m_nBar || along >= aTo + m_nBar) continue;
            for (int j = 0; j < m_nPaneCount; ++j) {
                const RECT& b = m_rcPane[j];
                const int start = orient == 0 ? b.left : b.top;
                const int bFrom = orient == 0 ? b.top : b.left;
                const int bTo = orient == 0 ? b.bottom : b.right;
                if (start == line + m_nBar && along >= bFrom - m_nBar && along < bTo + m_nBar) {
                    if (orientation) *orientation = orient;
                    return TRUE;
                }
            }
        }
    }
    return FALSE;
}

// Marks the panes that end at the bar's line and those that start behind it, beginning near `at`
// and spreading along the line. Both arrays need room for m_nPaneCount entries, each of which is
// set here.
void CArea::CollectBar(int orient, int line, POINT at, bool* before, bool* after) const {
    auto from = [&](const RECT& r) { return orient == 0 ? r.top : r.left; };
    auto to = [&](const RECT& r) { return orient == 0 ? r.bottom : r.right; };
    auto isBefore = [&](const RECT& r) { return (orient == 0 ? r.right : r.bottom) == line; };
    auto isAfter = [&](const RECT& r) { return (orient == 0 ? r.left : r.top) == line + m_nBar; };
    const int along = orient == 0 ? at.y : at.x;
    for (int i = 0; i < m_nPaneCount; ++i) {
        const RECT& r = m_rcPane[i];
        const bool near = along >= from(r) - m_nBar && along < to(r) + m_nBar;
        before[i] = near && isBefore(r);
        after[i] = near && isAfter(r);
    }
    // Grow along the line: a pane joins when it faces a collected pane across
    // the bar, or continues one on its own side.
    for (bool grown = true; grown;) {
        grown = false;
        for (int i = 0; i < m_nPaneCount; ++i) {
            if (before[i] || after[i]) continue;
            const RECT& r = m_rcPane[i];
            const bool b = isBefore(r), a = isAfter(r);
            if (!b && !a) continue;
            for (int j = 0; j < m_nPaneCount; ++j) {
                if (!before[j] && !after[j]) continue;
                const RECT& q = m_rcPane[j];
                const bool sameSide = (b && before[j]) || (a && after[j]);
                // Panes on the same side must be exactly one bar apart along the line, while panes
                // facing each other across the bar must share some length of it.
                const bool linked = sameSide ? (from(r) == to(q) + m_nBar || from(q) == to(r) + m_nBar)
                                             : (from(r) < to(q) && from(q) < to(r));
                if (linked) {
                    before[i] = b;
                    after[i] = a;
                    grown = true;
                    break;
                }
            }
        }
    }
}

// Moves the bar under `from` towards `to` and returns the distance moved. 0 also comes back when
// the bar was found but stayed put; the two counts are then above 0, while they are 0 when there
// was no bar to move. The lists may be null, otherwise each needs room for every pane that can lie
// on its side.
int CArea::AdjustTrackingPanes(int orient, POINT from, POINT to, int* beforeList, int* beforeCount, int* afterList,
                               int* afterCount) {
    // Cleared before any early return so that the caller never reads old counts.
    if (beforeCount) *beforeCount = 0;
    if (afterCount) *afterCount = 0;
    if (orient != 0 && orient != 1) return 0;
    // The bar under `from`: the line where a pane ends within a bar's width.
    int line = -1;
    const int at = orient == 0 ? from.x : from.y;
    for (int i = 0; i < m_nPaneCount && line < 0; ++i) {
        const int end = orient == 0 ? m_rcPane[i].right : m_rcPane[i].bottom;
        if (at >= end && at < end + m_nBar) line = end;
    }
    // A bar named by its line position (a pane's right or bottom edge) too.
    if (line < 0) return 0;
    bool before[kMaxAreaPanes] = {}, after[kMaxAreaPanes] = {};
    CollectBar(orient, line, from, before, after);
    // lo and hi bound the line so that each pane beside it keeps the minimum size. With a pane
    // starting at 0, one ending at 204, a bar of 4 and a minimum of 20, the line may lie from 20
    // to 180.
    int lo = INT32_MIN, hi = INT32_MAX, nb = 0, na = 0;
    for (int i = 0; i < m_nPaneCount; ++i) {
        const RECT& r = m_rcPane[i];
        if (before[i]) {
            lo = std::max(lo, (orient == 0 ? r.left : r.top) + m_nMinSize);
            ++nb;
        }
        if (after[i]) {
            hi = std::min(hi, (orient == 0 ? r.right : r.bottom) - m_nBar - m_nMinSize);
            ++na;
        }
    }
    // An outer edge has panes on one side only and does not move. An empty range must also stop
    // here, since std::clamp requires lo <= hi.
    if (nb == 0 || na == 0 || lo > hi) return 0;
    const int target = std::clamp(static_cast<int>(orient == 0 ? to.x : to.y), lo, hi);
    const int delta = target - line;
    int cb = 0, ca = 0;
    // Both sides shift by the same delta, which keeps the bar's width. The lists fill in ascending
    // pane order.
    for (int i = 0; i < m_nPaneCount; ++i) {
        RECT& r = m_rcPane[i];
        if (before[i]) {
            (orient == 0 ? r.right : r.bottom) += delta;
            if (beforeList) beforeList[cb] = i;
            ++cb;
        }
        if (after[i]) {
            (orient == 0 ? r.left : r.top) += delta;
            if (afterList) afterList[ca] = i;
            ++ca;
        }
    }
    if (beforeCount) *beforeCount = cb;
    if (afterCount) *afterCount = ca;
    return delta;
}

// Works from `base` and not from the present rectangles, so rounding does not add up over repeated
// resizes. The minimum size is copied but not enforced on the scaled panes.
void CArea::ScaleFrom(const CArea& base, int width, int height) {
    const int bw = base.m_size.cx, bh = base.m_size.cy;
    m_nBar = base.m_nBar;
    m_nBorder = base.m_nBorder;
    m_nMinSize = base.m_nMinSize;
    m_nPaneCount = base.m_nPaneCount;
    m_size = CSize(width, height);
    // Far edges keep their share; near edges follow the far edge of the bar
    // before them, so bars stay one bar wide.
    auto nearEdge = [&](int v, int w, int nw) {
        // v - m_nBar is the far edge of the pane before the bar, so it scales to the same value as
        // that edge does. From width 204 to 408 with bars of 4, edge 100 becomes 200 and the next
        // pane's 104 becomes 200 + 4 = 204; scaling 104 itself would give 208 and widen the bar.
        return v <= base.m_nBorder ? m_nBorder : ScaleCoord(v - m_nBar, w, nw) + m_nBar;
    };
    // Edges at the outer border are pinned to the new size less the border, because the border
    // keeps its width and does not scale.
    auto farEdge = [&](int v, int w, int nw) { return v >= w - base.m_nBorder ? nw - m_nBorder : ScaleCoord(v, w, nw); };
    for (int i = 0; i < kMaxAreaPanes; ++i) {
        if (i >= m_nPaneCount) {
            m_rcPane[i] = RECT{};
            continue;
        }
        const RECT& r = base.m_rcPane[i];
        m_rcPane[i] = RECT{nearEdge(r.left, bw, width), nearEdge(r.top, bh, height), farEdge(r.right, bw, width),
                           farEdge(r.bottom, bh, height)};
    }
}

// Writes the size and then left, top, right, bottom per pane, such as
// "204,100;0,0,100,100;104,0,204,100". Border, bar width and minimum size are not in the text.
CString CArea::Format() const {
    std::string s = std::to_string(m_size.cx) + "," + std::to_string(m_size.cy);
    for (int i = 0; i < m_nPaneCount; ++i) {
        const RECT& r = m_rcPane[i];
        s += ";" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom);
    }
    return CString(s.c_str());
}

BOOL CArea::Parse(LPCSTR text) {
    if (!text) return FALSE;
    const std::string s(text);
    size_t pos = 0;
    // Reading goes into a copy, so a bad text leaves this layout as it was. The copy also brings
    // along the border, bar width and minimum size, which IsValid needs and the text lacks.
    CArea read(*this);
    read.Clear();
    int w = 0, h = 0;
    if (!ReadInt(s, pos, &w) || !Expect(s, pos, ',') || !ReadInt(s, pos, &h)) return FALSE;
    read.m_size = CSize(w, h);
    while (pos < s.size()) {
        // Anything after a pane other than ';' fails here, as does one pane too many, before the
        // table could be overrun.
        if (read.m_nPaneCount >= kMaxAreaPanes || !Expect(s, pos, ';')) return FALSE;
        int v[4];
        for (int k = 0; k < 4; ++k)
            if ((k > 0 && !Expect(s, pos, ',')) || !ReadInt(s, pos, &v[k])) return FALSE;
        read.m_rcPane[read.m_nPaneCount++] = RECT{v[0], v[1], v[2], v[3]};
    }
    // This also refuses a text with a size but no panes, since the count must be at least 1.
    if (!read.IsValid()) return FALSE;
    *this = read;
    return TRUE;
}

// Compares size and panes slot by slot, so the same rectangles in another order are unequal.
// Border, bar width and minimum size do not count.
bool CArea::operator==(const CArea& o) const {
    if (m_size != o.m_size || m_nPaneCount != o.m_nPaneCount) return false;
    for (int i = 0; i < m_nPaneCount; ++i)
        if (!EqualRect(&m_rcPane[i], &o.m_rcPane[i])) return false;
    return true;
}
