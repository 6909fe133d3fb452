// The advance/decline pane's value ranges, axis scalings and coordinate
// functions.
#include "panes/adv/advpanewnd.h"

#include "dizi/fontref.h"
#include "pages/modes/advmodedata.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Sets the value ranges of the pane's two axes, widens them to bounds that suit the grid lines,
// and turns values and positions into pixels. InitRanges picks starting ranges from a reference
// quote or the latest tick, the two Scale functions adjust those shared members in place, and
// RescaleAxes calls them with heights taken from the right and left areas. A range has to be set
// and scaled before ValueToY places points with it. RescaleAxes scales a main part before its
// lower part, because the base axis can pick the step of its lower part from the main maximum.
constexpr int kQuoteRef = 6;
// Each rounding loop moves a bound by 1 a step; a bound this far off is
// left where it stands.
constexpr int kStepLimit = 2000000;

// The lowest int marks a field without a value. It has to be filtered out before any arithmetic,
// or it would pass as a huge negative number.
BOOL IsMissingInt(int v) { return v == static_cast<int>(0x80000000); }
int Trunc(double v) { return static_cast<int>(v); }

// Seconds since midnight of a HHMM value.
int SecondsOfHhmm(int hhmm) { return hhmm / 100 * 3600 + hhmm % 100 * 60; }

} // namespace

// ---- coordinates ----

int CAdvPaneWnd::ValueToY(double v, double minimum, double maximum, const RECT& area)
{
    // A flat range would divide by zero below, so its points go to mid height.
    if (maximum == minimum)
        return (area.top + area.bottom) / 2;
    // Larger values lie higher, so the scaled part is subtracted from the bottom. With top 0,
    // bottom 100 and a range of 0 to 200, the value 50 gives 101 - 25 = 76.
    int y = Trunc((area.bottom + 1) - (area.bottom - area.top) * (v - minimum) / (maximum - minimum));
    // The two clamps hold out-of-range values one pixel inside the area's edges. The minimum
    // itself needs this: in the example above it comes to 101 and is moved to 99.
    if (y >= area.bottom)
        y = area.bottom - 1;
    if (y <= area.top)
        y = area.top + 1;
    return y;
}

int CAdvPaneWnd::PosToX(int position, int first, int last, const RECT& area)
{
    const int left = area.left + 1, right = area.right - 1;
    // One position has no distance to spread over, and the division below would be by zero.
    if (last == first)
        return left;
    const long long width = right - left;
    // The product is taken in 64 bits so that a large position cannot overflow. For an area from 0
    // to 103, left is 1 and width is 101, so position 50 of 0 to 100 gives 1 + 50 * 99 / 100 = 50.
    return left + static_cast<int>((static_cast<long long>(position) - first) * (width - 2) / (last - first));
}

BOOL CAdvPaneWnd::SegmentHitsRect(int x1, int y1, int x2, int y2, const RECT& box)
{
    int sum = 0;
    const POINT corners[4] = {{box.left, box.top}, {box.right, box.top}, {box.left, box.bottom}, {box.right, box.bottom}};
    for (const POINT& c : corners) {
        // The sign of the cross product tells on which side of the endless line through both ends
        // a corner lies; 0 means on it.
        const long long cross =
            static_cast<long long>(c.x - x1) * (y2 - y1) - static_cast<long long>(c.y - y1) * (x2 - x1);
        sum += cross > 0 ? 1 : cross < 0 ? -1 : 0;
    }
    const BOOL overlaps = std::min(x1, x2) <= box.right && std::max(x1, x2) >= box.left &&
                          std::min(y1, y2) <= box.bottom && std::max(y1, y2) >= box.top;
    // A sum of 4 or -4 means that the corners all lie strictly on one side. Both tests are needed:
    // for the box 0,0 to 10,10 the segment 8,20 to 20,8 overlaps in x and y, yet passes outside
    // the corner with a sum of plus or minus 4.
    if (sum != 4 && sum != -4 && overlaps)
        return TRUE;
    if (x1 == x2 && x1 >= box.left && x1 <= box.right) {
        const int mid = (box.top + box.bottom) / 2;
        if (mid >= std::min(y1, y2) && mid <= std::max(y1, y2))
            return TRUE;
    }
    return FALSE;
}

int CAdvPaneWnd::GetSessionStart() const
{
    if (!m_baseKey)
        return 0;
    const int t = m_baseKey->GetTradeTime(0);
    // A trade time packs start and end as HHMMHHMM. 9301600 gives 930 for the start, which is
    // 34200 seconds.
    return t < 0 ? 0 : SecondsOfHhmm(t / 10000);
}

int CAdvPaneWnd::GetSessionEnd(BOOL plus300) const
{
    if (!m_baseKey)
        return 0;
    const int adv = GetAdvID();
    // AdvIDs 11 and 12 have two sessions, so their day ends with the second; if that one is
    // unknown, the first session's end is used.
    int t = m_baseKey->GetTradeTime((adv == 11 || adv == 12) ? 1 : 0);
    if (t < 0)
        t = m_baseKey->GetTradeTime(0);
    // The last four digits hold the end: 9301600 gives 1600, which is 57600 seconds.
    const int end = t < 0 ? 0 : SecondsOfHhmm(t % 10000);
    return end + (plus300 ? 300 : 0);
}

int CAdvPaneWnd::GetSlotCount() const
{
    if (!m_baseKey)
        return 0;
    auto minutes = [&](int session) {
        const int t = m_baseKey->GetTradeTime(session);
        if (t < 0)
            return 0;
        // An unknown session or one whose end precedes its start counts as no minutes, so the slot
        // count cannot fall below 1 once a base key exists.
        return std::max(0, (SecondsOfHhmm(t % 10000) - SecondsOfHhmm(t / 10000)) / 60);
    };
    const int adv = GetAdvID();
    // One slot a minute over both sessions, plus one for the closing end point: two sessions of
    // 120 minutes give 241. Callers pass this count less one as the last position.
    if (adv == 11 || adv == 12)
        return minutes(0) + minutes(1) + 1;
    // Four slots a minute, thus one for 15 seconds: a session of 390 minutes gives 1561.
    return 4 * minutes(0) + 1;
}

int CAdvPaneWnd::GetChangeBarLength(double change, double minimum, double maximum, const RECT& area) const
{
    const int h = (area.bottom - area.top) / 2;
    // The bar is measured against the part of the range on its own side of the reference, so
    // unequal sides scale differently.
    const double span = change >= 0 ? maximum - m_baseRef : m_baseRef - minimum;
    if (span == 0 || maximum == minimum)
        return 0;
    // The bar is drawn out five times. With height 200, range 90 to 110 and reference 100, a
    // change of 1 gives 5 * 10 = 50, returned as 49.
    int length = 5 * Trunc(change / span * h);
    const double room = span / (maximum - minimum) * (area.bottom - area.top);
    // Room is the pixel distance from the reference to the bound on that side. A change of 5 in
    // the same example gives 250 against a room of 100, so it is cut to 99 and returned as 98.
    if (room <= std::abs(length))
        length = length == 0 ? -1 : Trunc((length > 0 ? 1 : -1) * (room - 1));
    return length < 0 ? length + 1 : length - 1;
}

// ---- ranges ----

void CAdvPaneWnd::InitRanges(BOOL basePart, BOOL companionPart)
{
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    if (!k || !m_baseKey || !IsReady())
        return;
    const int f6raw = m_baseKey->GetField(kQuoteRef);
    // A missing quote becomes 0, which the branches below that need a reference replace by a
    // default range.
    const int f6 = IsMissingInt(f6raw) ? 0 : f6raw;
    const BOOL baseTicks = HasTicks(m_baseKey, k->p);
    const int lastP = m_baseKey->GetTickCurrentIndex(k->p) - 1;
    auto lastField = [&](int fid) {
        const int v = m_baseKey->GetTickField(k->p, lastP, fid);
        return IsMissingInt(v) ? 0 : v;
    };
    switch (adv) {
    case 1:
        if (basePart) {
            m_baseRef = f6 * 0.01;
            // The integer division drops the fraction, so the bounds are built on a whole number
            // while the reference keeps its decimals: 2005050 gives reference 20050.5 and bounds
            // 19649 and 20451.
            const int p = f6 / 100;
            m_baseMin = p - p * 0.02;
            m_baseMax = p + p * 0.02;
        }
        if (!baseTicks) {
            // This default also applies when just the companion part was asked for, because the
            // companion range below is derived from m_baseRef.
            if (m_baseRef == 0) {
                m_baseRef = 100;
                m_baseMin = 0;
                m_baseMax = 200;
            }
            if (companionPart) {
                m_compRef = m_baseRef;
                m_compMin = m_compRef - m_compRef * 0.0005;
                m_compMax = m_compRef * 1.0005;
            }
        } else if (companionPart) {
            const int last = lastField(48);
            m_compRef = last * 0.01;
            const int q = last / 100;
            m_compMin = q - q * 0.0003;
            m_compMax = q + q * 0.0003;
        }
        break;
    case 7:
    case 8:
        if (!baseTicks) {
            if (companionPart) {
                m_compRef = 5000;
                m_compMin = 0;
                m_compMax = 10000;
            }
            if (basePart) {
                m_baseMin = 0;
                m_baseMax = 10000;
            }
        } else if (companionPart) {
            const double last = lastField(adv == 7 ? 73 : 75);
            m_compRef = last;
            m_compMin = last - last * 0.0005;
            m_compMax = last + last * 0.0005;
        }
        break;
    case 9:
    case 10:
        if (!HasTicks(m_companionKey, k->r)) {
            if (m_baseRef == 0) {
                m_baseRef = 100;
                m_baseMin = 0;
                m_baseMax = 200;
            }
            if (companionPart) {
                m_compRef = 50;
                m_compMin = 0;
                m_compMax = 100;
            }
        } else if (companionPart) {
            const double last = lastField(adv == 9 ? 165 : 166);
            m_compRef = last;
            if (last == 0) {
                m_compMin = 0;
                // A percentage of 0 would leave a flat range, hence the fixed 0 to 10.
                m_compMax = 10;
            } else if (last >= 10) {
                m_compMin = last - 0.1 * last;
                m_compMax = 1.1 * last;
            } else {
                // Below 10 a tenth of the value would be less than 1, so a margin of 1 is used: 4
                // gives 3 to 5, while 50 in the branch above gives 45 to 55.
                m_compMin = last - 1;
                m_compMax = last + 1;
            }
        }
        break;
    case 11:
    case 12:
        // The two part flags are not looked at here; the base range is set on each call that gets
        // this far.
        m_baseRef = f6 * 0.01;
        m_baseMin = m_baseRef - m_baseRef * 0.01;
        m_baseMax = m_baseRef * 1.01;
        if (m_baseRef == 0) {
            m_baseRef = 100;
            m_baseMin = 0;
            m_baseMax = 200;
        }
        break;
    default:   // 2 to 6
        if (!baseTicks) {
            m_baseMin = 0;
            m_baseMax = 100;
        }
        if (m_companionKey && !HasTicks(m_companionKey, k->r)) {
            m_compRef = 1.0;
            m_compMax = 55.0;
            m_compMin = 45.0;
            m_compLowMax = 1.0;
            m_compLowMin = 0;
        }
        break;
    }
}

// ---- scalings ----

namespace {

// Lines of the pane's text font that fit a height.
int LineCapacity(CAdvModeData* settings, int height)
{
    CFontRef* font = settings ? settings->GetFont(0) : nullptr;
    const int h = font ? font->GetHeight() : 12;
    // Two pixels are added to the font height as a gap: 140 pixels with the default height 12 hold
    // 10 lines.
    return height / (h + 2);
}

} // namespace

int CAdvPaneWnd::ScaleCompanionAxis(int height, int part)
{
    CAdvModeData* settings = GetAdvModeData();
    if (!settings)
        return 0;
    const int n = GridLinesFor(LineCapacity(settings, height));
    if (n == 0)
        return 0;
    const int adv = GetAdvID();
    // A range wider than 1000 gets steps ten times as large. The width is taken before the bounds
    // are rounded outwards.
    const int m = m_compMax - m_compMin > 1000 ? 10 : 1;
    m_compMax = std::ceil(m_compMax);
    m_compMin = std::floor(m_compMin);
    if (adv >= 2 && adv <= 6)
        return n;
    if (part == 2) {
        int r = Trunc(m_compRef);
        const int s = m_compMax > 10000 ? 5 : 2;
        if (n == 1)
            return 1;
        // The reference is raised to a multiple of the step, so that a grid line can fall on it.
        while (r % s != 0)
            ++r;
        const int h = (n - 1) / 2;
        // h is the number of grid steps on one side of the reference, and g the value distance
        // they cover.
        const int g = h * s * m;
        // Whole steps of 1 are enough because the minimum was floored; the loop also ends at 0.
        // With reference 5000, minimum 4997, n = 5 and s = 2, g is 4 and the minimum becomes 4996.
        for (int i = 0; i < kStepLimit && Trunc(r - m_compMin) % g != 0 && m_compMin > 0; ++i)
            m_compMin -= 1;
        for (int i = 0; i < kStepLimit && (m_compMax - r) / h < 1; ++i)
            m_compMax += 1;
        for (int i = 0; i < kStepLimit && m_compMax - r <= 1; ++i)
            m_compMax += 1;
        for (int i = 0; i < kStepLimit && Trunc(m_compMax - r) < g; ++i)
            m_compMax += 1;
        // Runs after the loops that ensure at least g, so the upper side ends on a full multiple.
        // In the example a maximum of 5003 becomes 5004, and lines can stand 2 apart.
        for (int i = 0; i < kStepLimit && Trunc(m_compMax - r) % g != 0; ++i)
            m_compMax += 1;
        // AdvID 1 keeps its reference in the middle by giving both sides the larger distance. A
        // minimum that has reached 0 is not moved again.
        if (adv == 1) {
            const int up = Trunc(m_compMax) - r, down = Trunc(r - m_compMin);
            if (up > down && m_compMin != 0)
                m_compMin = r - up;
            else if (down > up)
                m_compMax = r + down;
        }
        return n;
    }
    int s = 1, kk = 5;
    if (m_compLowMax - m_compLowMin >= 100) {
        s = 10;
        kk = 50;
    }
    m_compLowMax = std::ceil(m_compLowMax);
    if (n == 1)
        return 1;
    const int g = (n - 1) * kk * s;
    for (int i = 0; i < kStepLimit && Trunc(m_compLowMax) < g; ++i)
        m_compLowMax += 1;
    for (int i = 0; i < kStepLimit && Trunc(m_compLowMax) % g != 0; ++i)
        m_compLowMax += 1;
    return n;
}

int CAdvPaneWnd::ScaleBaseAxis(int height, int part)
{
    CAdvModeData* settings = GetAdvModeData();
    if (!settings)
        return 0;
    const int n = GridLinesFor(LineCapacity(settings, height));
    if (n == 0)
        return 0;
    const int adv = GetAdvID();
    const int m = m_baseMax - m_baseMin > 1000 ? 10 : 1;
    m_baseMax = std::ceil(m_baseMax);
    // This minimum is rounded up to a whole number, unlike the companion axis, where it is rounded
    // down.
    if (m_baseMin - std::floor(m_baseMin) > 0)
        m_baseMin = std::floor(m_baseMin) + 1;
    if (adv >= 2 && adv <= 6) {
        m_baseMax = 100;
        m_baseMin = 0;
        return n;
    }
    const BOOL mainland = adv == 11 || adv == 12;
    int b = 0;
    int s = mainland ? 1 : (m_baseMax > 10000 ? 5 : 2);
    const int f6 = m_baseKey ? m_baseKey->GetField(kQuoteRef) : 0;
    const BOOL valid = m_baseKey && m_baseKey->IsQuoteValid() && !IsMissingInt(f6);
    if (part == 2 && mainland) {
        if (valid)
            b = f6 / 100;
        double p = 0;
        // Without a reference no percentage can be formed, and the division would be by zero.
        if (b != 0)
            for (const AdvMinuteRecord& r : m_minutes)
                if (r.index != 0 && r.second != 0)
                    for (double v : {r.index, r.second})
                        p = std::max(p, std::abs(v - b) / b * 100);
        // Together the two steps round the largest deviation up to a whole percent once it is
        // truncated, with 1 as the smallest result.
        if (p != std::floor(p))
            p += 1;
        if (Trunc(p) == 0)
            p += 1;
        double hi = b + b * p * 0.01, lo = b - b * p * 0.01;
        for (const AdvMinuteRecord& r : m_minutes) {
            if (r.index > hi || r.index < lo || r.second > hi || r.second < lo) {
                p += 1;
                hi = b + b * p * 0.01;
                lo = b - b * p * 0.01;
            }
        }
        m_percentSpan = Trunc(p);
        // The range is symmetric about b by a whole percentage. With b = 3000 and values between
        // 2954 and 3046 the deviation is 1.53, the span becomes 2 and the bounds 2940 and 3060.
        const int d = m_percentSpan * b / 100;
        m_baseMax = b + d;
        m_baseMin = b - d;
        return n;
    }
    if (part == 2) {
        if (adv == 1 && valid)
            b = f6 / 100;
        if (n == 1)
            return 1;
        while (b % s != 0)
            ++b;
        const int h = (n - 1) / 2;
        for (int i = 0; i < kStepLimit && (Trunc(b - m_baseMin) / h) % (s * m) != 0 && m_baseMin > 0; ++i)
            m_baseMin -= 1;
        for (int i = 0; i < kStepLimit && (m_baseMax - b) / h < 1; ++i)
            m_baseMax += 1;
        for (int i = 0; i < kStepLimit && m_baseMax - b <= 1; ++i)
            m_baseMax += 1;
        const int g = h * s * m;
        for (int i = 0; i < kStepLimit && Trunc(m_baseMax - b) < g; ++i)
            m_baseMax += 1;
        for (int i = 0; i < kStepLimit && Trunc(m_baseMax - b) % g != 0; ++i)
            m_baseMax += 1;
        return n;
    }
    if (mainland) {
        m_baseLowMax = std::ceil(m_baseLowMax);
        if (n == 1)
            return 1;
        // A maximum of 0 would make the lower range flat, and ValueToY would put its bars at mid
        // height.
        m_baseLowMax = std::max(1.0, m_baseLowMax);
        return n;
    }
    if (adv == 1) {
        int kk = 1;
        // Narrow ranges use steps of 5. Wider ones keep the s chosen from m_baseMax, which is why
        // the main part is scaled first.
        if (m_baseLowMax - m_baseLowMin < 100) {
            kk = 5;
            s = 1;
        }
        m_baseLowMax = std::ceil(m_baseLowMax);
        if (n == 1)
            return 1;
        for (int i = 0; i < kStepLimit && Trunc(m_baseLowMax) < (n - 1) * kk * s; ++i)
            m_baseLowMax += 1;
        for (int i = 0; i < kStepLimit && (Trunc(m_baseLowMax) / (n - 1)) % (kk * s) != 0; ++i)
            m_baseLowMax += 1;
    }
    return n;
}

void CAdvPaneWnd::RescaleAxes()
{
    const int adv = GetAdvID();
    const CAdvModeData* settings = GetAdvModeData();
    if (!settings)
        return;
    const int hr = m_rightArea.Height(), hl = m_leftArea.Height();
    if (adv == 1) {
        // With overlap the main curves have the full height and the lower part shares its bottom
        // third; without it the height is split two to one.
        if (settings->GetOverlap()) {
            ScaleCompanionAxis(hr, 2);
            ScaleCompanionAxis(hr / 3, 1);
            ScaleBaseAxis(hl, 2);
            ScaleBaseAxis(hl / 3, 1);
        } else {
            ScaleCompanionAxis(2 * hr / 3, 2);
            ScaleCompanionAxis(hr / 3, 1);
        }
    } else if (adv >= 2 && adv <= 10) {
        ScaleCompanionAxis(hr, 2);
        ScaleBaseAxis(hl, 2);
    } else if (adv == 11 || adv == 12) {
        ScaleBaseAxis(2 * hl / 3, 2);
        ScaleBaseAxis(hl / 3, 1);
    }
}
