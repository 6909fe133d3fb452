// The advance/decline pane's tool tips: which point or bar lies under the
// cursor, and its text.
#include "panes/adv/advpanewnd.h"

#include "common/base/threadtooltip.h"
#include "pages/modes/advmodedata.h"
#include "resources/strings.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cstring>

namespace {

// Finds the point or bar under the cursor and builds its tip text. OnToolHitTest asks the hit
// functions for an index, adds a code for the curve and hands the sum to the tool tip as its id.
// When the tip wants its text, OnNeedToolTipText passes that id to GetToolText, which splits it
// back into curve and index, and the text functions read the value and format it through Compose.
// The codes and the id ranges therefore have to agree, and the ranges and data that the hit
// functions read must be in place before a test.
constexpr UINT kStrChartNameBase = 44004;
constexpr UINT kStrSecondCurve = 47261;
constexpr UINT kStrRatioLabel1 = 40550;
constexpr UINT kStrRatioLabel2 = 40551;
constexpr UINT kStrBookLabel1 = 40552;
constexpr UINT kStrBookLabel2 = 40553;
constexpr UINT kStrOrdersUnit = 39105;
constexpr UINT kStrVolumeUnit = 39101;
constexpr UINT kStrCountUnit = 47361;

// Three pixels square, centred on the cursor; the right and bottom edges lie outside a rectangle,
// hence the + 2.
CRect CursorBox(CPoint p) { return CRect(p.x - 1, p.y - 1, p.x + 2, p.y + 2); }

// The name, label, format and unit of a curve's text, and the value shown.
struct TipStyle {
    CString name, label, unit;
    const char* format = " %.2f";
    double scale = 1;
    // Added after scaling. It lifts halves that binary floating point holds slightly low: 10050
    // becomes 1.00500001 and prints as 1.01 with two decimals, where plain 1.005 would print as
    // 1.00.
    double add = 0;
};

TipStyle StyleOf(int adv, int curve, BOOL right)
{
    TipStyle t;
    t.name = CStrUtil::LoadResourceString(kStrChartNameBase + static_cast<UINT>(adv));
    switch (adv) {
    case 1:
        if (curve == 1) {
            t.name = CStrUtil::LoadResourceString(kStrSecondCurve);
            // The same curve is shown scaled, with four decimals, on the right side, and unscaled
            // with two on the left.
            if (right) {
                t.format = " %.4f";
                t.scale = 0.0001;
                t.add = 1e-8;
            }
        }
        break;
    case 2: case 6:
        t.label = CStrUtil::LoadResourceString(curve == 0 ? kStrRatioLabel1 : kStrRatioLabel2);
        t.format = " %.2f%%";
        break;
    case 3: case 4: case 5:
        t.label = CStrUtil::LoadResourceString(curve == 0 ? kStrBookLabel1 : kStrBookLabel2);
        t.format = " %.2f%%";
        break;
    case 7: case 8:
        t.scale = 0.0001;
        t.add = 1e-8;
        t.unit = CStrUtil::LoadResourceString(kStrOrdersUnit);
        break;
    case 9: case 10:
        t.format = " %.0f";
        t.unit = CStrUtil::LoadResourceString(kStrCountUnit);
        break;
    default: {   // 11 and 12: index, volume, equal-weight line
        const UINT first = adv == 11 ? 0 : 1;
        // The order matches the curve numbers used by GetBaseTipText: 0 index, 1 volume, 2 second
        // line. AdvID 12 takes the string after that of AdvID 11.
        const UINT names[3] = {44017 + first, 44019 + first, 44015 + first};
        // The clamp keeps an unexpected curve number inside the array.
        t.name = CStrUtil::LoadResourceString(names[std::clamp(curve, 0, 2)]);
        if (curve == 1)
            t.unit = CStrUtil::LoadResourceString(kStrVolumeUnit);
        break;
    }
    }
    return t;
}

CString Compose(const TipStyle& t, const CString& time, double value)
{
    // An empty string is the sign for no text. GetToolText relies on it to drop a combined tip
    // whose second value is lacking.
    if (value <= 0 || value == CAdvPaneWnd::kMissing)
        return CString();
    CString number;
    number.Format(t.format, value * t.scale + t.add);
    // A label takes precedence: a style with one gets no unit appended.
    if (!t.label.IsEmpty())
        return t.name + " " + time + " " + t.label + " " + number;
    return t.name + " " + time + " " + number + (t.unit.IsEmpty() ? CString() : " " + t.unit);
}

} // namespace

// ---- texts ----

CString CAdvPaneWnd::GetBaseTipText(int curve, int i) const
{
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    if (!m_baseKey || !GetAdvModeData() || !k || i < 0)
        return CString();
    CString time;
    double value = kMissing;
    if (adv == 11 || adv == 12) {
        // The count and the vector are separate members, so the index is checked against both
        // before the record is read.
        if (i >= m_baseCount || static_cast<size_t>(i) >= m_minutes.size())
            return CString();
        const AdvMinuteRecord& r = m_minutes[static_cast<size_t>(i)];
        // Record times are seconds since midnight: 34260 prints as " 9:31:00".
        time.Format("%2d:%02d:%02d", r.time / 3600, r.time / 60 % 60, r.time % 60);
        value = curve == 0 ? r.index : curve == 1 ? r.volume : r.second;
    } else {
        const int series = (adv >= 2 && adv <= 6) ? curve : std::min(curve, 1);
        const int count = series == 0 ? m_base0Count : m_base1Count;
        // Curve 2 exists just for AdvIDs 11 and 12, so an id from 50000 on yields no text here.
        if (curve > 1 || i >= count)
            return CString();
        // The time has to come from the same tick kind as the value, since the two series have
        // separate counts and the same index can mean different moments.
        m_baseKey->GetTickFieldString(series == 0 ? k->p : k->q, i, 47, time);
        value = GetBaseValue(series, i);
    }
    return Compose(StyleOf(adv, curve, FALSE), time, value);
}

CString CAdvPaneWnd::GetCompanionTipText(int series, int i) const
{
    const int adv = GetAdvID();
    if (!GetAdvModeData() || !KindsOf(adv) || i < 0 || i >= m_compCount)
        return CString();
    CString time;
    const int t = GetCompanionTime(i);
    time.Format("%.2d:%.2d:%.2d", t / 3600, t / 60 % 60, t % 60);
    return Compose(StyleOf(adv, series, TRUE), time, GetCompanionValue(series, i));
}

CString CAdvPaneWnd::GetToolText(UINT_PTR id) const
{
    if (id < 10000) {
        // Ids under 10000 belong to the right chart: 205 is point 5 of its series 1.
        if (id >= 100 && id < 200)
            return GetCompanionTipText(0, static_cast<int>(id - 100));
        if (id >= 200 && id < 300)
            return GetCompanionTipText(1, static_cast<int>(id - 200));
        return CString();
    }
    // From here on the curve is given by the ten-thousands: 10025 is point 25 of curve 0 on the
    // left chart.
    if (id < 20000)
        return GetBaseTipText(0, static_cast<int>(id - 10000));
    if (id < 30000)
        return GetBaseTipText(1, static_cast<int>(id - 20000));
    if (id >= 50000 && id < 60000)
        return GetBaseTipText(2, static_cast<int>(id - 50000));
    // One id stands for two curves that were hit at the same index, so a single index serves both
    // texts.
    if (id >= 40000 && id < 50000) {
        const CString index = GetBaseTipText(0, static_cast<int>(id - 40000));
        const CString second = GetBaseTipText(2, static_cast<int>(id - 40000));
        // The combined text needs its second line; without one there is no tip at all.
        if (second.IsEmpty())
            return CString();
        CString both;
        // The line break shows as two lines because OnNeedToolTipText sets a maximum tip width,
        // which a tool tip needs to honour breaks.
        both.Format("%s \r\n%s", index.GetString(), second.GetString());
        return both;
    }
    return CString();
}

BOOL CAdvPaneWnd::OnNeedToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    // The header supplies the sending window, the id and the code, so nothing can be answered
    // without it.
    if (!pNMHDR)
        return FALSE;
    // the thread's tool tip wraps at 500 pixels, the asking one not at all
    if (HWND thread = GetThreadToolTip())
        ::SendMessage(thread, TTM_SETMAXTIPWIDTH, 0, 500);
    ::SendMessage(pNMHDR->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 32767);
    // idFrom carries the id that OnToolHitTest stored in uId.
    const CString text = GetToolText(pNMHDR->idFrom);
    const std::string_view utf8(text.GetString(), static_cast<size_t>(text.GetLength()));
    // The control asks in either UTF-16 or bytes, and the two structures differ in the size of
    // their text buffer, so the code has to be tested before the cast.
    if (pNMHDR->code == TTN_NEEDTEXTW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
        m_tipW = win32::Utf8ToUtf16(utf8);
        // Room is counted in characters, not bytes, and leaves one for the terminator.
        const size_t room = sizeof info->szText / sizeof info->szText[0] - 1;
        size_t n = std::min(m_tipW.size(), room);
        // Matters just when the text is cut: if the last unit kept is the first half of a pair,
        // its second half has been lost and it is dropped too.
        if (n > 0 && n < m_tipW.size() && m_tipW[n - 1] >= 0xD800 && m_tipW[n - 1] < 0xDC00)
            --n;   // never half a surrogate pair
        std::memcpy(info->szText, m_tipW.data(), n * sizeof(char16_t));
        info->szText[n] = 0;
        // The text is copied into the structure's own buffer, so the pointer stays good after the
        // local string is gone.
        info->lpszText = info->szText;
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        size_t n = std::min(utf8.size(), sizeof info->szText - 1);
        // Looks at the first byte dropped. If a three-byte character starts at byte 78 and n is
        // 79, byte 79 is a continuation byte, so n falls to 78 and the character is left out
        // whole.
        while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;   // cut before a whole character
        std::memcpy(info->szText, utf8.data(), n);
        info->szText[n] = 0;
        info->lpszText = info->szText;
    }
    if (pResult)
        *pResult = 0;
    return TRUE;
}

// ---- areas ----

CRect CAdvPaneWnd::BaseMainArea() const
{
    CRect area = m_leftArea;
    const CAdvModeData* settings = GetAdvModeData();
    const int adv = GetAdvID();
    // The third taken off equals the one the bar tests use for their lower area, so the two parts
    // meet without gap or overlap. With overlap switched on, AdvID 1 keeps the full height.
    if ((adv == 1 && settings && !settings->GetOverlap()) || adv == 11 || adv == 12)
        area.bottom = m_leftArea.bottom - m_leftArea.Height() / 3;
    return area;
}

CRect CAdvPaneWnd::CompanionMainArea() const
{
    CRect area = m_rightArea;
    const CAdvModeData* settings = GetAdvModeData();
    if (GetAdvID() == 1 && settings && !settings->GetOverlap())
        area.bottom = m_rightArea.bottom - m_rightArea.Height() / 3;
    return area;
}

// ---- hit tests ----
//
// A point is tested where it is drawn: the left chart's ticks by their time,
// the right chart's points by their slot.

namespace {

// The point's box (size 3 or 5) limited to the client's top, right and
// bottom, then the segment from the previous drawn point (none for the
// first point: nothing is drawn before it); the winner's box in *box,
// always holding the cursor.
BOOL HitPoint(CPoint p, const CPoint* q, int size, const CRect& client, CPoint cursor, CRect* box)
{
    const CRect cursorBox = CursorBox(cursor);
    // Size 3 reaches one pixel to each side of the point and size 5 two pixels.
    CRect own(p.x - size / 2, p.y - size / 2, p.x - size / 2 + size, p.y - size / 2 + size);
    own.top = std::max(own.top, client.top);
    own.right = std::min(own.right, client.right);
    own.bottom = std::min(own.bottom, client.bottom);
    CRect meet;
    // Two boxes are compared rather than box and cursor, which widens the reach: the cursor may be
    // two pixels off a point of size 3 and three off one of size 5.
    if (meet.IntersectRect(&own, &cursorBox)) {
        // the tip's box holds the pointer too, or the tip would not show
        // while the pointer rests beside the point
        box->UnionRect(&own, &cursorBox);
        return TRUE;
    }
    if (q && CAdvPaneWnd::SegmentHitsRect(q->x, q->y, p.x, p.y, cursorBox)) {
        *box = cursorBox;
        return TRUE;
    }
    return FALSE;
}

// Stricter than the test in HitBaseLine, which accepts 0 as a drawn value.
BOOL IsDrawnValue(double v) { return v != CAdvPaneWnd::kMissing && v > 0; }

} // namespace

int CAdvPaneWnd::HitBaseLine(CPoint point, CRect* box) const
{
    const CRect area = BaseMainArea();
    CRect client;
    GetClientRect(&client);
    // the points as DrawSeries joins them: missing values and ticks left of
    // the area are not drawn; a 0 (AdvID 7 stores it) is drawn and hit, and
    // its tip has no text
    auto drawn = [&](int i) { return GetBaseValue(0, i) != kMissing && BaseX(0, i) >= area.left; };
    auto at = [&](int i) { return CPoint(BaseX(0, i), ValueToY(GetBaseValue(0, i), m_baseMin, m_baseMax, area)); };
    // The search runs from the newest point to the oldest, so the newer one wins where boxes
    // overlap. Here it first finds the last drawn point.
    int previous = m_base0Count - 1;
    while (previous >= 0 && !drawn(previous))
        --previous;
    while (previous >= 0) {
        const int i = previous;
        // Steps over undrawn points, so the segment tested spans a gap just as the joined line
        // does. It ends at -1 when nothing is left, and that point is then tested without a
        // segment.
        do
            --previous;
        while (previous >= 0 && !drawn(previous));
        const CPoint q = previous >= 0 ? at(previous) : CPoint();
        if (HitPoint(at(i), previous >= 0 ? &q : nullptr, 3, client, point, box))
            return i;
    }
    return -1;
}

int CAdvPaneWnd::HitBaseBar(CPoint point, CRect* box) const
{
    CRect lower = m_leftArea;
    lower.top = m_leftArea.bottom - m_leftArea.Height() / 3;
    for (int i = 0; i < m_base1Count; ++i) {
        const int x = BaseX(1, i);
        // A column runs halfway to its neighbours: for bars at 10, 20 and 30 the middle one owns
        // 15 to 25. The first reaches the area's left edge.
        const int before = i == 0 ? m_leftArea.left : (x + BaseX(1, i - 1)) / 2;
        const int after = i + 1 < m_base1Count ? (x + BaseX(1, i + 1)) / 2 : x + 1;
        // The top is the bar's own height, so the space above a bar gives no hit. PtInRect leaves
        // out the right edge, so neighbours do not share a pixel.
        const CRect column(before, ValueToY(GetBaseValue(1, i), 0, m_baseLowMax, lower), after, m_leftArea.bottom);
        if (column.PtInRect(point)) {
            *box = column;
            return i;
        }
    }
    return -1;
}

int CAdvPaneWnd::HitCompanionLine(CPoint point, CRect* box) const
{
    const CRect area = CompanionMainArea();
    int slots = 0, first = 0;
    GetCompanionPositions(&slots, &first);
    // Points beyond the slots have no place on the axis, and slots beyond the data have no value.
    const int n = std::min(slots, m_compCount);
    for (int i = first; i < n; ++i) {
        // The companion points are spread with slots as the last position, while the minute
        // records use slots - 1; mixing the two would shift hits sideways.
        const int x = PosToX(i, 0, slots, m_rightArea);
        // A cell extends to the next point's x; the last one has no successor and gets 5 pixels.
        const int x2 = i + 1 < n ? PosToX(i + 1, 0, slots, m_rightArea) : x + 5;
        const int y = ValueToY(GetCompanionValue(0, i), m_compMin, m_compMax, area);
        // Ten pixels above and below the line count as a hit, so the cursor need not be exactly on
        // it.
        const CRect cell(x, y - 10, x2, y + 10);
        if (cell.PtInRect(point)) {
            *box = cell;
            return i;
        }
    }
    return -1;
}

int CAdvPaneWnd::HitCompanionBar(CPoint point, CRect* box) const
{
    CRect lower = m_rightArea;
    lower.top = m_rightArea.bottom - m_rightArea.Height() / 3;
    int slots = 0, first = 0;
    GetCompanionPositions(&slots, &first);
    const int n = std::min(slots, m_compCount);
    for (int i = first; i < n; ++i) {
        const int x = PosToX(i, 0, slots, m_rightArea);
        const int before = i == first ? m_rightArea.left : (x + PosToX(i - 1, 0, slots, m_rightArea)) / 2;
        // For the last bar this asks for a position past the data, which PosToX works out like any
        // other, so that bar gets its half step too.
        const int after = (x + PosToX(i + 1, 0, slots, m_rightArea)) / 2;
        const CRect column(before, ValueToY(GetCompanionValue(1, i), 0, m_compLowMax, lower), after, m_rightArea.bottom);
        if (column.PtInRect(point)) {
            *box = column;
            return i;
        }
    }
    return -1;
}

int CAdvPaneWnd::HitSeriesLine(CPoint point, BOOL companion, int series, CRect* box) const
{
    const CRect area = companion ? m_rightArea : m_leftArea;
    const double minimum = companion ? m_compMin : m_baseMin, maximum = companion ? m_compMax : m_baseMax;
    int slots = 0, first = 0;
    if (companion)
        GetCompanionPositions(&slots, &first);
    const int n = companion ? std::min(slots, m_compCount) : (series == 0 ? m_base0Count : m_base1Count);
    const CRect cursorBox = CursorBox(point);
    auto at = [&](int i) {
        const double v = companion ? GetCompanionValue(series, i) : GetBaseValue(series, i);
        const int x = companion ? PosToX(i, 0, slots, area) : BaseX(series, i);
        return CPoint(x, ValueToY(v, minimum, maximum, area));
    };
    for (int i = n - 1; i >= first; --i) {
        const double v = companion ? GetCompanionValue(series, i) : GetBaseValue(series, i);
        // Undrawn values are passed over before any coordinate is computed, as ValueToY would
        // clamp them to an edge and make a false point there.
        if (v == 0 || v == kMissing)
            continue;
        const CPoint p = at(i);
        CRect own(p.x - 1, p.y - 1, p.x + 2, p.y + 2);
        // Clipping to the area stops a point at the border from answering outside its chart.
        own.IntersectRect(&own, &area);
        if (own.PtInRect(point)) {
            *box = own;
            return i;
        }
        // the segment from the previous drawn point (none before the first)
        int j = i - 1;
        // Looks for the nearest earlier point with a value, so a gap in the data is bridged.
        while (j >= first && !IsDrawnValue(companion ? GetCompanionValue(series, j) : GetBaseValue(series, j)))
            --j;
        if (i != n - 1 && j >= first) {
            const CPoint q = at(j);
            if (SegmentHitsRect(q.x, q.y, p.x, p.y, cursorBox)) {
                *box = cursorBox;
                return i;
            }
        }
    }
    return -1;
}

int CAdvPaneWnd::HitMinuteLine(CPoint point, BOOL second, CRect* box) const
{
    const CRect area = BaseMainArea();
    CRect client;
    GetClientRect(&client);
    const int slots = GetSlotCount();
    auto at = [&](int i) {
        const AdvMinuteRecord& r = m_minutes[static_cast<size_t>(i)];
        // A record's index is its slot, and the last slot lies at the right end: 241 slots make
        // 240 the last position. Both curves share one value range.
        return CPoint(PosToX(i, 0, slots - 1, m_leftArea),
                      ValueToY(second ? r.second : r.index, m_baseMin, m_baseMax, area));
    };
    const int n = std::min<int>(m_baseCount, static_cast<int>(m_minutes.size()));
    auto value = [&](int i) {
        const AdvMinuteRecord& r = m_minutes[static_cast<size_t>(i)];
        return second ? r.second : r.index;
    };
    for (int i = n - 1; i >= 0; --i) {
        if (!IsDrawnValue(value(i)))
            continue;
        int j = i - 1;
        while (j >= 0 && !IsDrawnValue(value(j)))
            --j;
        const CPoint q = j >= 0 ? at(j) : CPoint();
        if (HitPoint(at(i), j >= 0 ? &q : nullptr, 5, client, point, box))
            return i;
    }
    return -1;
}

int CAdvPaneWnd::HitMinuteBar(CPoint point, CRect* box) const
{
    CRect lower = m_leftArea;
    lower.top = m_leftArea.bottom - m_leftArea.Height() / 3;
    const int slots = GetSlotCount();
    const int n = std::min<int>(m_baseCount, static_cast<int>(m_minutes.size()));
    for (int i = 0; i < n; ++i) {
        const int x = PosToX(i, 0, slots - 1, m_leftArea);
        const int before = i == 0 ? m_leftArea.left : (x + PosToX(i - 1, 0, slots - 1, m_leftArea)) / 2;
        const int after = (x + PosToX(i + 1, 0, slots - 1, m_leftArea)) / 2;
        // Volumes are measured from 0 to m_baseLowMax within the bottom third, so the scaled
        // maximum decides how tall a column is.
        const CRect column(before, ValueToY(m_minutes[static_cast<size_t>(i)].volume, 0, m_baseLowMax, lower), after,
                           m_leftArea.bottom);
        if (column.PtInRect(point)) {
            *box = column;
            return i;
        }
    }
    return -1;
}

INT_PTR CAdvPaneWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    const int adv = GetAdvID();
    if (!GetAdvModeData() || adv < 1 || adv > 12)
        return -1;
    // A cursor that is not in the left area goes to the right chart's tests, which find nothing if
    // it is over neither.
    const BOOL left = m_leftArea.PtInRect(point);
    CRect box, found;
    int id = -1;
    // A later hit replaces an earlier one, and a miss leaves it alone. The order of the calls is
    // therefore the priority: bars win over lines, and series 1 over series 0.
    auto take = [&](int index, int code) {
        if (index >= 0) {
            id = code + index;
            found = box;
        }
    };
    if (adv == 1 || (adv >= 7 && adv <= 10)) {
        // AdvID 7 to 10 draw no lower bars (one curve, the second series
        // held at 0): a bar test there would only hide the line's tip
        if (left) {
            take(HitBaseLine(point, &box), kHitLeft0);
            if (adv == 1)
                take(HitBaseBar(point, &box), kHitLeft1);
        } else {
            take(HitCompanionLine(point, &box), kHitRight0);
            if (adv == 1)
                take(HitCompanionBar(point, &box), kHitRight1);
        }
    } else if (adv >= 2 && adv <= 6) {
        if (left) {
            take(HitSeriesLine(point, FALSE, 0, &box), kHitLeft0);
            take(HitSeriesLine(point, FALSE, 1, &box), kHitLeft1);
        } else {
            take(HitSeriesLine(point, TRUE, 0, &box), kHitRight0);
            take(HitSeriesLine(point, TRUE, 1, &box), kHitRight1);
        }
    } else {
        CRect boxA, boxB;
        const int a = HitMinuteLine(point, FALSE, &boxA);
        const int b = HitMinuteLine(point, TRUE, &boxB);
        // Both curves at the same index share one tip. If the indices differ the second line wins,
        // because one tip cannot show two different times.
        if (a >= 0 && a == b) {
            id = kHitBoth + a;
            found = boxA;
        } else if (b >= 0) {
            id = kHitSecond + b;
            found = boxB;
        } else if (a >= 0) {
            id = kHitLeft0 + a;
            found = boxA;
        }
        // Tested last, so a volume bar under the cursor overrides either line.
        take(HitMinuteBar(point, &box), kHitLeft1);
    }
    if (id >= 0 && pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(id);
        pTI->rect = found;
        // Defers the text: the tool tip asks for it through the notification that
        // OnNeedToolTipText answers.
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return id;
}
