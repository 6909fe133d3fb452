// The mini chart of the multi-chart grid: its sessions, price and volume
// ranges, coordinate mappings, layout, chart layers and repaint areas.
#include "panes/multichart/multichartitem.h"

#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/exchauth.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>

namespace {

// Inverted rectangles count as empty as well, so a layout squeezed below zero height is skipped by
// the drawing code like a cleared one.
bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Start and end (seconds of the day) of a packed session value HHMMhhmm.
int PackedStart(int t) { return (t / 1000000) * 3600 + ((t / 10000) % 100) * 60; }

} // namespace

// ---- layout ----

CMultiChartLayout::CMultiChartLayout() = default;
CMultiChartLayout::~CMultiChartLayout() = default;

// Stores the left and right edges alone. The derived rectangles keep their old places until Layout
// runs again.
void CMultiChartLayout::SetHorzEdges(int left, int right)
{
    m_cell.left = left;
    m_cell.right = right;
}

// Like SetHorzEdges, this needs a following Layout call before the new edges reach the title, axis
// and price areas.
void CMultiChartLayout::SetVertEdges(int top, int bottom)
{
    m_cell.top = top;
    m_cell.bottom = bottom;
}

// The cell goes too, so Layout returns FALSE until both edge setters have supplied a new cell.
void CMultiChartLayout::Clear()
{
    m_cell = m_icon = m_title = m_second = m_axis = m_price = m_volume = RECT{};
}

// Splits the cell from the outside in: title row on top, axis row at the bottom, price area
// between. With a cell of 0,0,200,120, a line height of 16, a label of 30 by 12 and no icon, the
// title is 16,1,199,17, the axis 1,107,199,119 and the price area 16,19,199,101. FALSE means there
// was no cell or no axis font.
BOOL CMultiChartLayout::Layout(CDC* dc, CFontRef* axisFont, int lineHeight, BOOL showVolume)
{
    // Cleared before the checks, so an early return leaves empty areas, which the drawing methods
    // skip, and not those of the previous size.
    m_icon = m_title = m_second = m_axis = m_price = m_volume = RECT{};
    if (EmptyRect(m_cell) || !axisFont)
        return FALSE;
    CRect c(m_cell);
    c.DeflateRect(1, 1);
    const CSize ext = axisFont->CalcTextSizeCached(dc, "00:00");
    const int w = ext.cx, h = ext.cy;
    // Half a label is kept free on the left because axis labels are centred on their time. The
    // label of the opening time would otherwise stick out of the cell.
    c.left += w / 2;
    // A cell too low for one title line and two label heights still counts as laid out. It returns
    // TRUE with the derived areas empty, so nothing is drawn in it.
    if (c.Height() < lineHeight + 2 * h)
        return TRUE;
    m_title = CRect(c.left, c.top, c.right, c.top + lineHeight);
    if (m_showIcon) {
        CRect icon(c.left, c.top, c.left + lineHeight, c.top + lineHeight);
        icon.DeflateRect(1, 1);
        m_icon = icon;
        // The title starts to the right of the square icon, which is one line height wide before
        // its one-pixel inset.
        m_title.left += lineHeight;
    }
    m_axis = CRect(c.left - w / 2, c.bottom - h, c.right, c.bottom);
    // The gap of half a label height under the price area leaves room for the tick marks that
    // DrawTimeAxis paints downwards from its bottom edge.
    m_price = CRect(c.left, c.top + lineHeight + 2, c.right, m_axis.top - h / 2);
    // The second title line lies inside the price area, not above it, and is cut at the bottom
    // when that area is lower than one line.
    m_second = CRect(m_price.left, m_price.top + 1, m_price.right, std::min<int>(m_price.top + 1 + lineHeight, m_price.bottom));
    if (showVolume) {
        m_volume = m_price;
        // Volume bars share the lower half of the price area. Left and right stay equal to it, so
        // a time has the same x for the bars and the price line. A height of 82 gives the bars 41
        // pixels.
        m_volume.top = m_price.bottom - (m_price.bottom - m_price.top) / 2;
    }
    return TRUE;
}

// ---- item: set-up ----

CMultiChartItem::CMultiChartItem() : m_starts(kSessions, -1), m_ends(kSessions, -1) {}

CMultiChartItem::~CMultiChartItem() = default;

// Clears ranges, buckets and label mode. The resize calls fill in -1 for added entries alone, so
// session times already present survive until SetSessions replaces them. Pass keepLayout when the
// cell keeps its place.
void CMultiChartItem::Reset(CColorSet* scheme, BOOL keepLayout)
{
    m_starts.resize(kSessions, -1);
    m_ends.resize(kSessions, -1);
    m_high = m_low = 0;
    m_largestVolume = 0;
    m_volumeTop = 0;
    m_minuteTimes.RemoveAll();
    m_minuteVolumes.RemoveAll();
    if (!keepLayout)
        m_layout.Clear();
    m_labelMode = 0;
    m_scheme = scheme;
}

// A session with equal start and end is unused and is skipped by the mappings. The -1 set by the
// constructor in the first entry marks the sessions as not yet known.
void CMultiChartItem::SetSessions(int firstDay, int nextDay, const int starts[kSessions], const int ends[kSessions])
{
    m_firstDay = firstDay;
    m_nextDay = nextDay;
    for (int i = 0; i < kSessions; ++i) {
        m_starts[static_cast<size_t>(i)] = starts[i];
        m_ends[static_cast<size_t>(i)] = ends[i];
    }
}

// Finds the trading day of a session from the order of the times: once a session starts before its
// predecessor ends, midnight was crossed and the second day applies. With 54000 to 86400 followed
// by 0 to 18000, session 0 gets m_firstDay and session 1 gets m_nextDay.
void CMultiChartItem::GetSession(int i, int* day, int* start, int* end) const
{
    // An index out of range gives an empty session, start and end 0, but leaves *day as the caller
    // had it.
    if (i < 0 || i >= kSessions) {
        if (start) *start = 0;
        if (end) *end = 0;
        return;
    }
    int tag = m_firstDay;
    for (int j = 0; j + 1 <= i && j + 1 < kSessions; ++j)
        if (m_starts[static_cast<size_t>(j + 1)] < m_ends[static_cast<size_t>(j)]) {
            tag = m_nextDay;
            break;
        }
    if (day) *day = tag;
    if (start) *start = m_starts[static_cast<size_t>(i)];
    if (end) *end = m_ends[static_cast<size_t>(i)];
}

// Both ends are inclusive, so sessions that merely touch overlap: 45000 to 46800 meets one of
// 32400 to 45000 on the same day. An empty query or an empty session overlaps nothing.
BOOL CMultiChartItem::HasOverlappingSession(int day, int start, int end) const
{
    if (start == end)
        return FALSE;
    for (int i = 0; i < kSessions; ++i) {
        int tag = 0, s = 0, e = 0;
        GetSession(i, &tag, &s, &e);
        if (tag != day || s == e)
            continue;
        if ((start < s && s <= end) || (s <= start && start <= e))
            return TRUE;
    }
    return FALSE;
}

// Black stands in while no scheme is set, so the drawing code needs no null check of its own.
COLORREF CMultiChartItem::Color(int entry) const { return m_scheme ? m_scheme->GetColor(entry) : RGB(0, 0, 0); }

// Validity depends on the symbol's type and subtype, so a price must be tested with the key it
// came from. A null key makes the price invalid.
BOOL CMultiChartItem::IsValidPrice(CStockKey* key, int price) const
{
    return key && IsValidQuoteValue(price, key->GetSymbolType(), key->GetSubType());
}

// ---- price range ----

int CMultiChartItem::GetReferencePrice(CStockKey* key)
{
    // Looks for the price against which change is measured: the reference field first, then the
    // earliest valid tick. Callers test the result with IsValidPrice, since kMissing comes back
    // when neither exists.
    if (!key)
        return kMissing;
    const int ref = key->GetField(FID_REF);
    if (IsValidQuoteValue(ref, key->GetSymbolType(), key->GetSubType()))
        return ref;
    // Without a reference field, the first valid tick becomes the zero line of the chart.
    const int n = key->GetTickCurrentIndex(kMinuteSeries);
    for (int i = 0; i < n; ++i) {
        const int p = key->GetTickField(kMinuteSeries, i, 514);
        if (IsValidQuoteValue(p, key->GetSymbolType(), key->GetSubType()))
            return p;
    }
    return kMissing;
}

// Rebuilds the range from the whole series. An invalid reference leaves the old range in place,
// while an empty series sets both ends to the reference and returns FALSE.
BOOL CMultiChartItem::ComputePriceRange(CStockKey* key, BOOL* changed)
{
    if (changed) *changed = FALSE;
    const int r = GetReferencePrice(key);
    if (!IsValidPrice(key, r))
        return FALSE;
    const int oldHigh = m_high, oldLow = m_low;
    // The reference is a mere seed: the first valid tick replaces it, so it does not widen the
    // range. A reference of 100 with ticks 103, 101, 105 gives 101 to 105. Without a valid tick
    // both ends stay at 100.
    m_high = m_low = r;
    const int n = key->GetTickCurrentIndex(kMinuteSeries);
    if (n <= 0)
        return FALSE;
    int i = 0;
    for (; i < n; ++i) {
        const int p = key->GetTickField(kMinuteSeries, i, 514);
        if (IsValidPrice(key, p)) {
            m_high = m_low = p;
            break;
        }
    }
    // Continues at the tick that replaced the seed. If no valid tick was found, i already equals n
    // and this loop does nothing.
    for (; i < n; ++i) {
        const int p = key->GetTickField(kMinuteSeries, i, 514);
        if (!IsValidPrice(key, p))
            continue;
        m_high = std::max(m_high, p);
        m_low = std::min(m_low, p);
    }
    if (changed) *changed = (m_high != oldHigh || m_low != oldLow);
    return TRUE;
}

// The cheap counterpart of ComputePriceRange, for one new tick. It reads the newest tick alone, so
// when several have arrived since the last call the full computation is needed to catch them.
BOOL CMultiChartItem::UpdatePriceRange(CStockKey* key, BOOL* changed)
{
    if (changed) *changed = FALSE;
    // The old ends are saved first because the members are overwritten with the reference before
    // the new tick is checked.
    const int h = m_high, l = m_low;
    const int r = GetReferencePrice(key);
    m_high = m_low = r;
    if (!key)
        return FALSE;
    const int n = key->GetTickCurrentIndex(kMinuteSeries);
    if (n <= 0)
        return FALSE;
    const int p = key->GetTickField(kMinuteSeries, n - 1, 514);
    if (!IsValidPrice(key, p))
        return FALSE;
    // An old end of 0 means not set, and the tick then takes its place. From 101 to 105 a tick of
    // 107 gives 101 to 107; from 0 and 0 it gives 107 for both.
    m_high = std::max(h ? h : p, p);
    m_low = std::min(l ? l : p, p);
    if (changed) *changed = (m_high != h || m_low != l);
    return !(m_high == kMissing && m_low == kMissing);
}

// On failure *ratio is left untouched. GetChangeRange depends on this and starts its values at 0.
BOOL CMultiChartItem::PriceToRatio(CStockAttr* attr, int reference, int price, double* ratio)
{
    if (!attr || !ratio)
        return FALSE;
    // The quote library's ratio takes the price itself and works out the
    // difference to the reference; a missing difference leaves the ratio 0.
    if (attr->CalcPriceDiff(price, reference) == QV_MISSING)
        return FALSE;
    const int r = attr->CalcPriceRatio(price, reference);
    if (r == QV_MISSING)
        return FALSE;
    *ratio = r;
    return TRUE;
}

BOOL CMultiChartItem::GetChangeRange(CStockKey* key, double* maxRatio, double* minRatio) const
{
    const int r = GetReferencePrice(key);
    // A zero at either end means that no range has been computed yet, so there is nothing to
    // convert.
    if (!IsValidPrice(key, r) || m_high == 0 || m_low == 0)
        return FALSE;
    double hi = 0, lo = 0;
    PriceToRatio(key, r, m_high, &hi);
    PriceToRatio(key, r, m_low, &lo);
    // A flat series that has ticks gets an upper ratio of 1, so the result still spans a distance
    // the chart can be scaled to.
    if (hi == 0 && lo == 0 && key->GetTickCurrentIndex(kMinuteSeries) >= 1)
        hi = 1;
    if (maxRatio) *maxRatio = hi;
    if (minRatio) *minRatio = lo;
    return TRUE;
}

// Turns a ratio bound, counted in ten-thousandths, into the prices at the top and bottom of the
// chart. Both are moved up by half a ratio unit: a reference of 10000 and a bound of 200 give
// 10200.5 and 9800.5, not 10200 and 9800.
BOOL CMultiChartItem::GetPriceBounds(CStockAttr* attr, int reference, double ratioBound, double* topPrice,
                                     double* bottomPrice)
{
    if (!attr || reference == QV_MISSING)
        return FALSE;
    const double r = reference;
    const double top = r * ((ratioBound + 0.5) * 0.0001 + 1);
    const double bottom = r - r * (ratioBound - 0.5) * 0.0001;
    // A reference of 0 makes both bounds 0. Such a pair has no height to spread over pixels, so it
    // is refused and the outputs stay unchanged.
    if (top == bottom)
        return FALSE;
    if (topPrice) *topPrice = top;
    if (bottomPrice) *bottomPrice = bottom;
    return TRUE;
}

// ---- volumes ----

void CMultiChartItem::BuildVolumeBuckets(CStockKey* key)
{
    // Emptied before the checks, so a null key or an empty series leaves no bars from the previous
    // symbol.
    m_minuteTimes.RemoveAll();
    m_minuteVolumes.RemoveAll();
    if (!key)
        return;
    const int n = key->GetTickCurrentIndex(kMinuteSeries);
    if (n <= 0)
        return;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const int t = key->GetTickField(kMinuteSeries, i, FID_TIME);
        // A time of 0 is treated like a missing one, and the tick's volume is left out.
        if (t == 0 || t == QV_MISSING)
            continue;
        const int v = key->GetTickField(kMinuteSeries, i, 515);
        if (v <= 0)
            continue;
        // Integer division cuts the time to its minute: 34265 becomes 571 * 60 = 34260.
        const UINT m = static_cast<UINT>(t / 60 * 60);
        // The comparison is with the latest bucket alone, so ticks must come in time order. A
        // minute that returns later would open a second bucket.
        if (count > 0 && m_minuteTimes[count - 1] == m) {
            m_minuteVolumes[count - 1] += static_cast<UINT>(v);
            continue;
        }
        // The arrays grow in steps of 100 to avoid a reallocation for each new minute.
        if (count >= m_minuteTimes.GetSize()) {
            m_minuteTimes.SetSize(count + 100);
            m_minuteVolumes.SetSize(count + 100);
            // If the room was not obtained, both arrays are dropped together, since later code
            // indexes them in parallel.
            if (m_minuteTimes.GetSize() < count + 1 || m_minuteVolumes.GetSize() < count + 1) {
                m_minuteTimes.RemoveAll();
                m_minuteVolumes.RemoveAll();
                return;
            }
        }
        m_minuteTimes[count] = m;
        m_minuteVolumes[count] = static_cast<UINT>(v);
        ++count;
    }
    // Cuts off the spare slots. DrawVolumeBars and GetLastVolumeColumn take the array size as the
    // number of buckets.
    m_minuteTimes.SetSize(count);
    m_minuteVolumes.SetSize(count);
}

// Raises the maximum but does not lower it, so ResetVolume must come first when the volumes may
// have shrunk. Run it after BuildVolumeBuckets and before ComputeVolumeScale.
void CMultiChartItem::UpdateLargestVolume()
{
    for (INT_PTR i = 0; i < m_minuteVolumes.GetSize(); ++i)
        m_largestVolume = std::max<int>(m_largestVolume, static_cast<int>(m_minuteVolumes[i]));
}

// Leaves headroom above the highest bar. No volume gives 6, a volume of 3 gives 4, and 37 gives
// 44, the whole part of 44.4. The result is above zero for volumes from 0 up, so DrawVolumeBars
// can divide by it.
int CMultiChartItem::VolumeScaleTop(int v)
{
    int s = v == 0 ? 6 : v < 5 ? v + 1 : static_cast<int>(v * 1.2);
    if (s == v)
        s = v + 1;
    return s;
}

// The return value is TRUE in each case; whether the bars need a full repaint is told through
// *changed.
BOOL CMultiChartItem::ComputeVolumeScale(BOOL* changed)
{
    const int s = VolumeScaleTop(m_largestVolume);
    if (changed) *changed = (s != m_volumeTop);
    m_volumeTop = s;
    return TRUE;
}

void CMultiChartItem::ResetVolume()
{
    // The scale top stays: the next ComputeVolumeScale tells whether it moved.
    ResetVolumeBuckets();
    // UpdateLargestVolume starts from this value, so without the zero the old symbol's maximum
    // would keep the new bars flat.
    m_largestVolume = 0;
}

// Keeps the largest volume, so a rebuild after this call can raise the scale but not shrink it.
void CMultiChartItem::ResetVolumeBuckets()
{
    m_minuteTimes.RemoveAll();
    m_minuteVolumes.RemoveAll();
}

// Accepts 1 to 5 and falls back to 2 and 1 otherwise. The benchmark's pen is one pixel thinner
// than the price pen but at least 1: a width of 3 gives 3 and 2, a width of 1 gives 1 and 1.
void CMultiChartItem::SetLineWidth(int width)
{
    if (width < 1 || width > 5) {
        m_pricePen = 2;
        m_markPen = 1;
        return;
    }
    m_pricePen = width;
    m_markPen = width == 1 ? 1 : width - 1;
}

// With two lines the union also covers the small gap between title and second line, so one
// rectangle serves for repainting both.
RECT CMultiChartItem::GetTitleArea(BOOL twoLines) const
{
    if (!twoLines)
        return m_layout.m_title;
    CRect u;
    u.UnionRect(&m_layout.m_title, &m_layout.m_second);
    return u;
}

// PtInRect leaves out the right and bottom edges, so a point on the border between adjoining cells
// belongs to one of them.
BOOL CMultiChartItem::PtInCell(int x, int y) const
{
    return CRect(m_layout.m_cell).PtInRect(CPoint(x, y));
}

// ---- mappings ----

int CMultiChartItem::TimeToX(const RECT& area, int t, CStockKey* key) const
{
    // Lays the used sessions end to end, so breaks take no width, and scales the seconds to the
    // pixels. With sessions 32400 to 43200 and 46800 to 54000 (18000 seconds) and an area from 10
    // to 191, the time 50400 has offset 10800 + 3600 = 14400 and x = 10 + 180 * 14400 / 18000 =
    // 154.
    const int L = area.left, R = area.right;
    if (m_starts[0] == -1 || m_ends[0] == -1)
        return L;
    int s[kSessions], e[kSessions], n = 0;
    long long total = 0;
    for (int i = 0; i < kSessions; ++i) {
        const int a = m_starts[static_cast<size_t>(i)], b = m_ends[static_cast<size_t>(i)];
        // Unused sessions are squeezed out, so s[0] and s[1] below are the first two used ones and
        // not necessarily entries 0 and 1.
        if (a == b)
            continue;
        s[n] = a;
        e[n] = b;
        total += b - a;
        ++n;
    }
    if (n == 0 || total <= 0)
        return L;
    const int k = n - 1;
    long long offset = -1;
    long long before = 0;
    for (int i = 0; i < n && offset < 0; ++i) {
        // Both ends belong to the session. The end of one and the start of the next have the same
        // offset, 10800 for 43200 and for 46800, so the line runs on across the break.
        if (s[i] <= t && t <= e[i])
            offset = before + (t - s[i]);
        before += e[i] - s[i];
    }
    // The time lies outside the sessions. A key is needed to place it, and without one it goes to
    // the left edge.
    if (offset < 0) {
        if (!key)
            return L;
        const int count = key->GetTickCurrentIndex(kMinuteSeries);
        const int f = count > 0 ? key->GetTickField(kMinuteSeries, 0, FID_TIME) : QV_MISSING;
        before = 0;
        for (int i = 0; i < n; ++i) {
            // A time no earlier than the first tick but before a session's start is put at that
            // start. In the example 45000 lands on offset 10800, provided the series began at or
            // before it.
            if (f != QV_MISSING && f > 0 && f <= t && t < s[i]) {
                offset = before;
                break;
            }
            before += e[i] - s[i];
        }
    }
    if (offset < 0) {
        const int s0 = s[0];
        // With a single session this makes s0 < s1 hold, so the ascending branch handles it.
        const int s1 = n > 1 ? s[1] : s[0] + 1;
        // Sessions in ascending order: times before them go to the left edge, times after the last
        // to the right edge, and times in a break to the end of the first session.
        if (s0 < s1) {
            if (t < s0)
                offset = 0;
            else if (t > e[k])
                offset = total;
            else
                offset = e[0] - s[0];
        } else {
            // The second session starts earlier in the day than the first, so midnight lies
            // between them. When they join at midnight, a time outside both can only fall after
            // the second, which is the end of the two.
            const long long both = static_cast<long long>(e[0] - s0) + (e[1] - s1);
            if (e[0] == 86400 && s1 == 0)
                offset = both;
            else if (t > e[0])
                offset = e[0] - s0;
            else
                offset = both;
        }
    }
    // The product is formed in 64 bits because pixels times seconds can pass the int range. A full
    // offset gives R - 1, the last column inside the area.
    const long long x = L + static_cast<long long>(R - 1 - L) * offset / total;
    return static_cast<int>(std::min<long long>(x, R - 1));
}

// Reverses TimeToX for the first two sessions. With the sessions above and an area from 10 to 191,
// x = 154 gives offset 144 * 18000 / 180 = 14400, which is 3600 past the first session's 10800 and
// so 50400. A pixel can cover many seconds, so the time is approximate.
int CMultiChartItem::XToTime(double x, int left, int right) const
{
    const int s0 = m_starts[0], e0 = m_ends[0], s1 = m_starts[1], e1 = m_ends[1];
    const int l0 = e0 - s0, l1 = e1 - s1;
    if (x <= left)
        return s0;
    // The last column gives the end of the second session, or of the first when the second is
    // unused.
    if (x >= right - 1)
        return s1 != e1 ? e1 : e0;
    if (right - 1 - left <= 0)
        return s0;
    const int offset = static_cast<int>((x - left) * (l0 + l1) / (right - 1 - left));
    // An offset exactly at the join gives the end of the first session and not the start of the
    // second.
    return offset <= l0 ? s0 + offset : s1 + (offset - l0);
}

// The top price maps to the first row and the bottom price to row p.bottom - 1. For rows 19 to 100
// and prices 200 to 100, a value of 150 gives 100 - 50 * 81 / 100 = 59.5, cut to 59. The price
// area must not be empty, since std::clamp needs ordered limits.
int CMultiChartItem::ValueToY(double value, const double* top, const double* bottom) const
{
    const RECT& p = m_layout.m_price;
    if (!top || !bottom || *top == *bottom)
        return p.top;
    double y = (p.bottom - 1) - (value - *bottom) * ((p.bottom - 1) - p.top) / (*top - *bottom);
    // Prices beyond the bounds are held at the edge row. Clamping before the cast also keeps the
    // conversion to int in range.
    y = std::clamp<double>(y, p.top, p.bottom - 1);
    return static_cast<int>(y);
}

// The reverse of ValueToY, but not exact, because that method cuts to whole pixels: row 59 in its
// example gives about 150.6 and not 150.
BOOL CMultiChartItem::YToValue(double y, const double* top, const double* bottom, double* value) const
{
    const RECT& p = m_layout.m_price;
    // A price area one pixel high has no distance to divide by, so no value can be given.
    if (!top || !bottom || *top == *bottom || (p.bottom - 1) - p.top == 0)
        return FALSE;
    double v = *top - (y - p.top) * (*top - *bottom) / ((p.bottom - 1) - p.top);
    // std::min and std::max put the limits in order, so the clamp also works when the bounds are
    // passed upside down.
    v = std::clamp(v, std::min(*top, *bottom), std::max(*top, *bottom));
    if (value) *value = v;
    return TRUE;
}

// ---- layers ----

void CMultiChartItem::DrawBackground(CDC* dc)
{
    if (!dc || EmptyRect(m_layout.m_price))
        return;
    dc->FillSolidRect(&m_layout.m_price, Color(41));
}

void CMultiChartItem::DrawTimeAxis(CDC* dc, CFontRef* axisFont, CStockKey* key)
{
    const CRect P(m_layout.m_price), A(m_layout.m_axis);
    if (!dc || !axisFont || P.IsRectEmpty() || A.IsRectEmpty())
        return;
    const CSize zero = axisFont->CalcTextSizeCached(dc, "0");
    // An area narrower than two digits or lower than one gets neither labels nor grid lines.
    if (P.Width() < 2 * zero.cx || P.Height() < zero.cy)
        return;
    const int g = std::max<int>(3, zero.cx);
    CFont* oldFont = dc->SelectObject(axisFont->GetFont());
    const COLORREF oldText = dc->SetTextColor(Color(74));
    const COLORREF oldBk = dc->SetBkColor(Color(20));
    // The -1 values mean that no label and no grid line has been placed yet. Both carry over
    // between sessions, so neighbours across a break are kept apart too.
    int lastRight = -1, lastLine = -1;
    for (int i = 0; i < kSessions; ++i) {
        const int s = m_starts[static_cast<size_t>(i)], e = m_ends[static_cast<size_t>(i)];
        if (s == e || s < 0 || e < 0)
            continue;
        // Rounds up to the first full hour of the session: 34200 (9:30) starts at 10, while 32400
        // stays at 9.
        int hour = s / 3600 + (s % 3600 ? 1 : 0);
        // When the second session starts where the first ended, its opening hour was already
        // handled there. The modulo makes 86400 and 0 the same moment.
        if (i == 1 && s % 86400 == m_ends[0] % 86400)
            ++hour;
        // The hour of the session's end is included, so a session ending at 54000 gets its 15:00.
        for (; hour < e / 3600 + 1; ++hour) {
            CString text;
            text.Format("%d:00", hour);
            const int tw = axisFont->CalcTextSizeCached(dc, text).cx;
            const int x = TimeToX(P, hour * 3600, key);
            // A label is left out if it would touch the previous one or reach the axis's right
            // end. Its grid line is still considered below.
            if ((lastRight < 0 || x - tw / 2 > lastRight) && x + tw / 2 < A.right) {
                CRect clip(A);
                dc->ExtTextOut(x - tw / 2, A.top, ETO_CLIPPED, &clip, text, nullptr);
                dc->FillSolidRect(x, P.bottom, 1, std::max<int>(1, zero.cy / 2), Color(74));
                // FillSolidRect works through the background colour, so it is set again for the
                // next label.
                dc->SetBkColor(Color(20));
                lastRight = x + tw / 2 + g;
            }
            // No grid line is drawn next to the left border, on the right border, or twice in the
            // same column.
            if (x != P.left + 1 && x != P.right - 1 && x != lastLine) {
                CDrawFunc::DrawArtLine(dc, x, P.top + 1, x, P.bottom, 0xAA, Color(73), Color(20));
                lastLine = x;
            }
        }
    }
    dc->SetBkColor(oldBk);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}

void CMultiChartItem::DrawReferenceLine(CDC* dc, int y)
{
    const RECT& P = m_layout.m_price;
    if (!dc || EmptyRect(P))
        return;
    CDrawFunc::DrawArtLine(dc, P.left + 1, y, P.right, y, 0xAA, Color(73), Color(20));
}

void CMultiChartItem::DrawBorder(CDC* dc)
{
    if (!dc || EmptyRect(m_layout.m_price))
        return;
    CDrawFunc::DrawChartBorder(dc, m_layout.m_price, Color(70), 1);
}

void CMultiChartItem::DrawVolumeBars(CDC* dc, CStockKey* key)
{
    const RECT& V = m_layout.m_volume;
    // A scale top of 0 means that ComputeVolumeScale has not run, and the height below would
    // divide by it.
    if (!dc || EmptyRect(V) || m_volumeTop == 0)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, Color(75)))
        return;
    CPen* old = dc->SelectObject(&pen);
    for (INT_PTR i = 0; i < m_minuteTimes.GetSize(); ++i) {
        const UINT v = m_minuteVolumes[i];
        if (v == 0)
            continue;
        const int x = TimeToX(V, static_cast<int>(m_minuteTimes[i]), key);
        // The bar grows up from the last row. With rows 60 to 100, a scale top of 44 and a volume
        // of 37, the height is 40 * 37 / 44 = 33 and y is 67.
        int y = (V.bottom - 1) - static_cast<int>(static_cast<double>((V.bottom - 1) - V.top) * v / m_volumeTop);
        // A volume above the scale top, possible while the scale is older than the buckets, is cut
        // at the area's top.
        y = std::max<int>(y, V.top);
        dc->MoveTo(x, y);
        dc->LineTo(x, V.bottom - 1);
    }
    // A pen must be out of the device context before its destructor deletes it.
    dc->SelectObject(old);
}

// The ticks that fall on one pixel column, as y values: entry is the first tick, last the latest,
// low the largest y and high the smallest.
struct CMultiChartItem::Column {
    int x = -1;
    int entry = 0;
    int low = 0;
    int high = 0;
    int last = 0;
};

// Draws the ticks from..to, both included, as one joined line. The caller must have selected the
// pen and moved to the starting point, because the first column is joined to the current position.
// Ticks sharing an x are merged into one vertical stroke, which bounds the drawing work by the
// width in pixels. gapKey serves TimeToX for times outside the sessions.
void CMultiChartItem::WalkColumns(CDC* dc, CStockKey* key, CStockKey* gapKey, int from, int to, const double* top,
                                  const double* bottom, Column& col, BOOL started) const
{
    const RECT& P = m_layout.m_price;
    // Paints a completed column. For y values 50, 60, 40, 45 it draws to 50, then 60 to 45 and 40
    // to 45, which covers the full span from 40 to 60. The final move to 45 makes the next column
    // start at the latest price.
    auto finish = [&]() {
        dc->LineTo(col.x, col.entry);
        if (col.low != col.last) {
            dc->MoveTo(col.x, col.low);
            dc->LineTo(col.x, col.last);
        }
        if (col.high != col.last) {
            dc->MoveTo(col.x, col.high);
            dc->LineTo(col.x, col.last);
        }
        dc->MoveTo(col.x, col.last);
    };
    for (int i = from; i <= to; ++i) {
        const int t = key->GetTickField(kMinuteSeries, i, FID_TIME);
        const int p = key->GetTickField(kMinuteSeries, i, 514);
        if (!IsValidSecondOfDay(t) || !IsValidPrice(key, p))
            continue;
        const int x = TimeToX(P, t, gapKey);
        const int y = ValueToY(p, top, bottom);
        // Besides points at or beyond the zero edges, this drops ticks whose x runs backwards,
        // which would draw the line back over itself.
        if (x <= 0 || y <= 0 || (started && x < col.x))
            continue;
        if (started && x == col.x) {
            // y grows downwards: the column's highest price has the smallest y
            col.low = std::max(col.low, y);
            col.high = std::min(col.high, y);
            col.last = y;
            continue;
        }
        if (started)
            finish();
        col.x = x;
        col.entry = col.low = col.high = col.last = y;
        started = TRUE;
    }
    // A column is painted when its successor arrives, so the last one has to be painted here.
    if (started)
        finish();
}

void CMultiChartItem::DrawPriceLine(CDC* dc, CStockKey* key, double ratioBound)
{
    const RECT& P = m_layout.m_price;
    if (!dc || !key || EmptyRect(P))
        return;
    // For a symbol reported by IsEOD a text takes the place of the line. The fill covers what was
    // painted in the price area before, so layers that must stay visible have to be drawn later.
    if (CExchAuthUtil::IsEOD(key->GetExchID(), key->GetField(714))) {
        dc->FillSolidRect(&P, Color(20));
        const COLORREF old = dc->SetTextColor(Color(21));
        const int mode = dc->SetBkMode(TRANSPARENT);
        CRect box(P);
        dc->DrawText(CStrUtil::LoadResourceString(64614), &box, 0x8025);
        dc->SetBkMode(mode);
        dc->SetTextColor(old);
        return;
    }
    const int r = GetReferencePrice(key);
    if (!IsValidPrice(key, r))
        return;
    const int n = key->GetTickCurrentIndex(kMinuteSeries);
    if (n <= 0)
        return;
    // Looks for one tick with both a valid time and a valid price, so that no pen is made for an
    // empty line.
    int i0 = -1;
    for (int i = 0; i < n; ++i)
        if (IsValidSecondOfDay(key->GetTickField(kMinuteSeries, i, FID_TIME)) &&
            IsValidPrice(key, key->GetTickField(kMinuteSeries, i, 514))) {
            i0 = i;
            break;
        }
    if (i0 < 0)
        return;
    double top = 0, bottom = 0;
    if (!GetPriceBounds(key, r, ratioBound, &top, &bottom))
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, m_pricePen, Color(78)))
        return;
    CPen* old = dc->SelectObject(&pen);
    // The line starts at the reference price at the opening of the first session, and the first
    // usable tick is joined to that point.
    dc->MoveTo(TimeToX(P, m_starts[0], key), ValueToY(r, &top, &bottom));
    Column col;
    WalkColumns(dc, key, key, i0, n - 1, &top, &bottom, col, FALSE);
    dc->SelectObject(old);
}

// The benchmark is scaled around its own reference with the bound passed in. With the same bound
// as the price line, equal percentage moves have equal heights, whatever the two price levels are.
void CMultiChartItem::DrawMarkLine(CDC* dc, CStockKey* mark, CStockKey* cellSymbol, double ratioBound)
{
    const RECT& P = m_layout.m_price;
    if (!dc || !mark || EmptyRect(P))
        return;
    const int r = GetReferencePrice(mark);
    if (!IsValidPrice(mark, r))
        return;
    int first = 0, last = 0, count = 0;
    // The range may leave out leading ticks when the benchmark has a night session and the cell's
    // symbol has none.
    if (!GetMarkTickRange(mark, cellSymbol, &first, &last, &count))
        return;
    double top = 0, bottom = 0;
    if (!GetPriceBounds(mark, r, ratioBound, &top, &bottom))
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, m_markPen, Color(79)))
        return;
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(TimeToX(P, m_starts[0], mark), ValueToY(r, &top, &bottom));
    int i = first;
    for (; i <= last; ++i) {
        const int t = mark->GetTickField(kMinuteSeries, i, FID_TIME);
        const int p = mark->GetTickField(kMinuteSeries, i, 514);
        if (IsValidSecondOfDay(t) && IsValidPrice(mark, p)) {
            dc->LineTo(TimeToX(P, t, mark), ValueToY(p, &top, &bottom));
            break;
        }
    }
    // The walk begins again at the tick just joined. Its point is the current position, so the
    // repeated line has no length. With no usable tick, i is past last and nothing is walked.
    Column col;
    if (i <= last)
        WalkColumns(dc, mark, mark, i, last, &top, &bottom, col, FALSE);
    dc->SelectObject(old);
}

// ---- repaint areas ----

BOOL CMultiChartItem::GetLastTickColumn(CStockKey* key, RECT* out) const
{
    // Gives the strip between the latest tick's column and the nearest different column before it,
    // the part of the line that a new tick changes.
    if (!key)
        return FALSE;
    const int n = key->GetTickCurrentIndex(kMinuteSeries);
    if (n < 0)
        return TRUE;
    const RECT& P = m_layout.m_price;
    const int x1 = TimeToX(P, n > 0 ? key->GetTickField(kMinuteSeries, n - 1, FID_TIME) : 0, key);
    int x0 = P.left;
    // Steps back over ticks that share the latest column or have no valid time. If none lies
    // elsewhere, the strip begins at the left edge of the price area.
    for (int i = n - 2; i >= 0; --i) {
        const int t = key->GetTickField(kMinuteSeries, i, FID_TIME);
        if (!IsValidSecondOfDay(t))
            continue;
        const int x = TimeToX(P, t, key);
        if (x != x1) {
            x0 = x;
            break;
        }
    }
    if (out) *out = CRect(std::max<int>(P.left, x0), P.top, std::min<int>(x1, P.right), P.bottom);
    return TRUE;
}

// The strip of GetLastTickColumn widened by two pixels on both sides, which takes in the overhang
// of thick pens. Columns 100 and 103 give 98 to 105, held inside the price area.
BOOL CMultiChartItem::GetLastTickRect(CStockKey* key, RECT* out) const
{
    if (!key)
        return FALSE;
    if (key->GetTickCurrentIndex(kMinuteSeries) < 0)
        return TRUE;
    const RECT& P = m_layout.m_price;
    const int n = key->GetTickCurrentIndex(kMinuteSeries);
    const int x1 = TimeToX(P, n > 0 ? key->GetTickField(kMinuteSeries, n - 1, FID_TIME) : 0, key);
    int x0 = P.left;
    for (int i = n - 2; i >= 0; --i) {
        const int t = key->GetTickField(kMinuteSeries, i, FID_TIME);
        if (!IsValidSecondOfDay(t))
            continue;
        const int x = TimeToX(P, t, key);
        if (x != x1) {
            x0 = x;
            break;
        }
    }
    if (out) *out = CRect(std::max<int>(P.left, x0 - 2), P.top, std::min<int>(x1 + 2, P.right), P.bottom);
    return TRUE;
}

// Works on the minute buckets, so BuildVolumeBuckets must have taken in the new tick first.
BOOL CMultiChartItem::GetLastVolumeColumn(CStockKey* key, RECT* out) const
{
    if (!key)
        return FALSE;
    if (key->GetTickCurrentIndex(kMinuteSeries) < 0)
        return TRUE;
    // Without buckets the caller gets an empty rectangle along with TRUE.
    if (out) *out = RECT{};
    const INT_PTR n = m_minuteTimes.GetSize();
    if (n == 0)
        return TRUE;
    const RECT& V = m_layout.m_volume;
    const int x1 = TimeToX(V, static_cast<int>(m_minuteTimes[n - 1]), key);
    // A single bucket has no predecessor, so the strip starts at the left edge.
    const int x0 = n > 1 ? TimeToX(V, static_cast<int>(m_minuteTimes[n - 2]), key) : V.left;
    if (out) *out = CRect(x0, V.top, x1, V.bottom);
    return TRUE;
}

// Narrows the cell horizontally to the stretch from the first to the last tick with a valid time.
// An index of -1 asks for the full cell and leaves *first and *last unset; other values are
// treated alike.
RECT CMultiChartItem::GetDataRect(const RECT& cell, CStockKey* key, int index, int* first, int* last) const
{
    if (index == -1)
        return cell;
    if (!key)
        return RECT{};
    const int n = key->GetTickCurrentIndex(kMinuteSeries);
    if (n <= 0)
        return RECT{};
    RECT r = cell;
    int a = -1, b = -1;
    for (int i = 0; i < n; ++i)
        if (IsValidSecondOfDay(key->GetTickField(kMinuteSeries, i, FID_TIME))) {
            a = i;
            break;
        }
    for (int i = n - 1; i >= 0; --i)
        if (IsValidSecondOfDay(key->GetTickField(kMinuteSeries, i, FID_TIME))) {
            b = i;
            break;
        }
    // No valid time was found from the front, so the search from the back found none either.
    if (a < 0)
        return RECT{};
    r.left = TimeToX(cell, key->GetTickField(kMinuteSeries, a, FID_TIME), key);
    r.right = TimeToX(cell, key->GetTickField(kMinuteSeries, b, FID_TIME), key);
    if (first) *first = a;
    if (last) *last = b;
    return r;
}

// ---- the benchmark's ticks ----

BOOL CMultiChartItem::HasNightSession(CStockKey* key)
{
    return key && key->GetSymbolType() == 13 && IsValidSecondOfDay(key->GetTradeTime(1));
}

BOOL CMultiChartItem::SkipToDaySession(CStockKey* key, int* first, int count)
{
    if (!key || !first)
        return FALSE;
    const int T = key->GetTradeTime(0);
    if (!IsValidSecondOfDay(T))
        return FALSE;
    const int start = PackedStart(T);
    for (int i = count - 1; i > *first; --i) {
        const int t = key->GetTickField(kMinuteSeries, i, FID_TIME);
        if (IsValidSecondOfDay(t) && t > start) {
            *first = i + 1;
            // Fewer than two remaining ticks make no line, and the caller is told to leave the
            // benchmark out.
            return count - *first >= 2;
        }
    }
    return FALSE;
}

// Gives the benchmark ticks that belong in the cell. The start is moved when the benchmark has a
// night session and the cell's symbol, or a null one, has not. *count remains the full series
// length, and *first is written even when the result is FALSE.
BOOL CMultiChartItem::GetMarkTickRange(CStockKey* mark, CStockKey* cellSymbol, int* first, int* last, int* count)
{
    if (!mark)
        return FALSE;
    const int n = mark->GetTickCurrentIndex(kMinuteSeries);
    if (n <= 0)
        return FALSE;
    int a = 0;
    if (count) *count = n;
    if (last) *last = n - 1;
    if (HasNightSession(mark) && !HasNightSession(cellSymbol)) {
        const BOOL ok = SkipToDaySession(mark, &a, n);
        if (first) *first = a;
        return ok;
    }
    if (first) *first = a;
    return TRUE;
}
