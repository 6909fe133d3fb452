/*
 * Holds the arithmetic of a tick chart, free of any window: packed trade times become sessions in
 * seconds, sessions become a horizontal axis without the gaps between them, and prices and volumes
 * become rows inside rectangles. Sessions are built first, optionally widened to another symbol's
 * hours, and then passed to the axis functions. The scale functions take rectangles such as
 * CalcAreas lays out from the client size and label widths. Most mappings come with an inverse,
 * and both directions must keep the same edges and special cases. Nothing here keeps state between
 * calls; results go out through return values and reference parameters.
 */
#include "panes/tick/chart/tickchartrules.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>

namespace tickchart {

// ---- sessions ----

Sessions SessionsFromTradeTimes(const std::array<int, 4>& tradeTimes, int extensionMinutes) {
    // Each entry packs open and close as HHMMhhmm: 9301130 splits into 9, 30, 11 and 30, so 34200
    // to 41400 seconds. Only the last session keeps the extension. With 10 minutes and a second
    // entry 13001500 the result is 34200 to 41400 and 46800 to 54600.
    Sessions s;
    for (int i = 0; i < 4; ++i) {
        const int t = tradeTimes[static_cast<size_t>(i)];
        // The first unset entry ends the list, so later entries are ignored. Stopping instead of
        // skipping also means that end.back() exists below whenever i > 0.
        if (t <= 0 || t == kMissing) break;
        const int hh = t / 1000000, mm = t / 10000 % 100, eh = t / 100 % 100, em = t % 100;
        // The previous session was closed with the extension; now that another follows, it is
        // taken back.
        if (i > 0) s.end.back() -= static_cast<unsigned>(extensionMinutes * 60);
        s.start.push_back(static_cast<unsigned>(hh * 3600 + mm * 60));
        // A session that closes before it opens runs past midnight.
        const int close = eh * 60 + em < hh * 60 + mm ? eh * 60 + em + 24 * 60 : eh * 60 + em;
        // The end may lie above 86400: 21000230 closes at 150 + 1440 = 1590 minutes, which is
        // 95400 seconds before the extension. SessionTime and OnDays rely on this form.
        s.end.push_back(static_cast<unsigned>((extensionMinutes + close) * 60));
    }
    return s;
}

// Unlike SessionsFromTradeTimes this adds neither an extension nor a day. A section past midnight
// keeps an end smaller than its start, which WidenSessionsToSections resolves.
std::vector<std::pair<int, int>> TradeTimeSections(const std::array<int, 4>& tradeTimes) {
    std::vector<std::pair<int, int>> out;
    for (int t : tradeTimes) {
        if (t <= 0 || t == kMissing) break;
        out.emplace_back(t / 1000000 * 3600 + t / 10000 % 100 * 60, t / 100 % 100 * 3600 + t % 100 * 60);
    }
    return out;
}

namespace {

constexpr int kDay = 86400;

// (start, end) pairs of seconds of the day as seconds from the trading
// day's first calendar day: from the first pair that closes before it opens
// (or past midnight) on, the times lie on the next day.
std::vector<std::pair<long long, long long>> OnDays(const std::vector<std::pair<int, int>>& pairs) {
    // For example (75600, 95400) followed by (32400, 36000) gives 75600 to 95400 and then 118800
    // to 122400, so the morning session sorts after the night one.
    std::vector<std::pair<long long, long long>> out;
    long long day = 0;
    for (auto [s, e] : pairs) {
        long long a = s % kDay + day, b = e;
        if (e > kDay || e < s) {
            b = e % kDay + day + kDay;
            day = kDay;
        } else {
            b = e + day;
        }
        out.emplace_back(a, b);
    }
    return out;
}

} // namespace

// Moves session bounds outward only, and neither adds nor removes a session. Everything is
// compared on one time line of two days; each section works on the bounds the sections before it
// already widened.
Sessions WidenSessionsToSections(const Sessions& own, const std::vector<std::pair<int, int>>& sections) {
    const int n = own.Count();
    if (n == 0 || sections.empty()) return own;
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < n; ++i)
        pairs.emplace_back(static_cast<int>(own.start[static_cast<size_t>(i)]),
                           static_cast<int>(own.end[static_cast<size_t>(i)]));
    auto l = OnDays(pairs);
    const auto overlaps = [&](long long a, long long b) {
        // Touching ends count as meeting, so a section that begins exactly at a session's close
        // can still extend it.
        for (const auto& x : l)
            if (x.first <= b && a <= x.second) return true;
        return false;
    };
    const auto inside = [&](long long t) {
        for (const auto& x : l)
            if (x.first <= t && t <= x.second) return true;
        return false;
    };
    for (const auto& [s, e] : sections) {
        if (s <= 0 || e <= 0) continue;
        // The section on the calendar day where it meets the sessions; one
        // that meets none widens nothing.
        const long long len = e >= s ? e - s : e + kDay - s;
        // -1 means no day found yet. The first calendar day is tried before the next one and wins
        // if both would meet a session.
        long long ps = -1;
        for (long long day : {0LL, static_cast<long long>(kDay)})
            if (ps < 0 && overlaps(s + day, s + day + len)) ps = s + day;
        if (ps < 0) continue;
        const long long pe = ps + len;
        // A start already within a session has nothing to widen. Otherwise, with a session 34200
        // to 41400 and a section 32400 to 41400, the session's start moves to 32400 and its end
        // stays.
        if (!inside(ps))
            for (auto& x : l)
                if (x.second >= ps && x.first > ps && x.first <= pe) {
                    x.first = ps;   // the first session it meets opens with it
                    break;
                }
        // Searched from the back so that the latest session ending within the section takes the
        // new close; earlier ones keep theirs and the gaps between them remain.
        if (!inside(pe))
            for (auto it = l.rbegin(); it != l.rend(); ++it)
                if (it->first <= pe && it->second < pe && it->second >= ps) {
                    it->second = pe;   // the last session it meets closes with it
                    break;
                }
    }
    Sessions out = own;
    for (int j = 0; j < n; ++j) {
        const auto& x = l[static_cast<size_t>(j)];
        // Both bounds move back by the whole days of the start, so 118800 to 122400 becomes 32400
        // to 36000, while 75600 to 95400 stays as it is and still ends above 86400.
        const long long shift = x.first / kDay * kDay;
        out.start[static_cast<size_t>(j)] = static_cast<unsigned>(x.first - shift);
        out.end[static_cast<size_t>(j)] = static_cast<unsigned>(x.second - shift);
    }
    return out;
}

// Minutes added after the last close, as SessionsFromTradeTimes expects them. Shown benchmarks
// override the symbol type; GetCloseExtension passes type 0 without a key, which gives 7.
int CloseExtension(bool benchmarksShown, int symbolType) {
    if (benchmarksShown) return 10;
    switch (symbolType) {
    case 2: case 3: case 4: case 11: case 15: return 10;
    default: return 7;
    }
}

// Trading seconds only: the gaps between sessions do not count, an extension of the last close
// does. Unlike LengthsOf there is no limit of four sessions.
int TotalSeconds(const Sessions& s) {
    int total = 0;
    for (int i = 0; i < s.Count(); ++i) total += static_cast<int>(s.end[static_cast<size_t>(i)] - s.start[static_cast<size_t>(i)]);
    return total;
}

// ---- session axis ----

namespace {

// Lengths of the sessions that have one, at most four, in order.
struct Lengths {
    // Filled from the front, so an index into len is not a session index once an empty session was
    // skipped.
    std::array<int, 4> len{};
    int n = 0;
    int total = 0;
};

// The total is the divisor of the axis; callers must test it for 0 before they scale.
Lengths LengthsOf(const Sessions& s) {
    Lengths l;
    for (int i = 0; i < s.Count() && l.n < 4; ++i) {
        const int v = static_cast<int>(s.end[static_cast<size_t>(i)] - s.start[static_cast<size_t>(i)]);
        if (v == 0) continue;
        l.len[static_cast<size_t>(l.n++)] = v;
        l.total += v;
    }
    return l;
}

int Len(const Sessions& s, int i) {
    return static_cast<int>(s.end[static_cast<size_t>(i)] - s.start[static_cast<size_t>(i)]);
}

// A time of day as a session running past midnight counts it: the hours
// after midnight follow the evening's.
unsigned SessionTime(const Sessions& s, int i, int time) {
    // In a session 75600 to 95400 the time 3600 becomes 90000, whereas 10800 would become 97200,
    // past the close, and therefore stays 10800.
    const auto t = static_cast<unsigned>(time);
    const unsigned start = s.start[static_cast<size_t>(i)], end = s.end[static_cast<size_t>(i)];
    return end > 86400 && t < start && t + 86400 <= end ? t + 86400 : t;
}

// Both ends belong to the session. Where one session ends at the second the next begins, loops in
// ascending order pick the earlier one.
bool Holds(const Sessions& s, int i, int time) {
    const unsigned t = SessionTime(s, i, time);
    return s.start[static_cast<size_t>(i)] <= t && t <= s.end[static_cast<size_t>(i)];
}

} // namespace

// Turns the time into an offset in trading seconds and scales that to the width; the last column
// is rc.right - 1. With sessions 34200 to 41400 and 46800 to 54000 and columns 0 to 240, the time
// 48600 has the offset 7200 + 1800 = 9000 and lands on 240 * 9000 / 14400 = 150.
int TimeToX(const RECT& rc, int time, bool clamp, const Sessions& s, bool haveKey, int firstMinuteTime) {
    const int left = rc.left;
    const int right = rc.right - 1;
    const int n = std::min(s.Count(), 4);
    if (n == 0 || s.start[0] == static_cast<unsigned>(-1) || s.end[0] == static_cast<unsigned>(-1)) return left;
    const Lengths l = LengthsOf(s);
    // Also guards the division at the end, for sessions that all have no length.
    if (l.total == 0) return left;

    long long offset = -1;
    if (n == 1) {
        // With clamp set, a time past the close of a single session goes to the left edge; without
        // it, the time is held at the close. Several sessions do not look at clamp at all.
        if (clamp && SessionTime(s, 0, time) > s.end[0]) {
            offset = 0;
        } else {
            const long long t = std::clamp<long long>(SessionTime(s, 0, time), s.start[0], s.end[0]);
            offset = t - s.start[0];
        }
    } else {
        long long before = 0;
        for (int i = 0; i < n; ++i) {
            if (Holds(s, i, time)) {
                offset = before + (SessionTime(s, i, time) - s.start[static_cast<size_t>(i)]);
                break;
            }
            before += Len(s, i);
        }
        // No session holds the time. At 43200, between the two sessions of the example above, the
        // offset becomes 7200, the same column as the first close. This needs a known first minute
        // that is not later than the time.
        if (offset < 0) {
            // A time in a gap sticks to the start of the next session once
            // the day has begun.
            if (!haveKey) return left;
            before = 0;
            if (firstMinuteTime > 0 && firstMinuteTime != kMissing && firstMinuteTime <= time) {
                for (int i = 0; i < n; ++i) {
                    if (static_cast<unsigned>(time) < s.start[static_cast<size_t>(i)]) {
                        offset = before;
                        break;
                    }
                    before += Len(s, i);
                }
            }
        }
        // What is still unplaced depends on how the sessions lie in the day. The branches may read
        // the second session because n is at least 2 here.
        if (offset < 0) {
            const auto t = static_cast<unsigned>(time);
            const unsigned lastEnd = s.end[static_cast<size_t>(n - 1)];
            // Sessions in the order of the clock: outside the whole day the time goes to the left
            // edge, inside it to the end of the first session.
            if (s.start[0] < s.start[1]) {
                // The evening session runs to midnight and the next goes on from there, so both
                // count as passed. With three sessions, a time between the third close and the
                // first open belongs to neither day and goes left.
                offset = (t < s.start[0] || t > lastEnd) ? 0 : Len(s, 0);
            } else if (s.end[0] == 86400 && s.start[1] == 0) {
                offset = Len(s, 0) + Len(s, 1);
                if (n == 3 && t < s.start[0] && t > s.end[2]) offset = 0;
            } else {
                offset = t > s.end[0] ? Len(s, 0) : Len(s, 0) + Len(s, 1);
            }
        }
    }
    // Width times seconds is formed in 64 bits before the division, which rounds down to a whole
    // column.
    const long long x = left + static_cast<long long>(right - left) * offset / l.total;
    return static_cast<int>(std::min<long long>(x, right));
}

// The inverse of TimeToX, with seconds cut to whole ones. A column shared by a close and the next
// open gives the close: in the example column 120 returns 41400, though 46800 maps there too.
// Sessions past midnight return values above 86400.
int XToTime(double x, const RECT& rc, const Sessions& s) {
    const int left = rc.left;
    const int right = rc.right - 1;
    const Lengths l = LengthsOf(s);
    if (s.Count() == 0 || l.total == 0) return 0;
    if (x <= left) return static_cast<int>(s.start[0]);
    if (x >= right) return static_cast<int>(s.end[static_cast<size_t>(std::max(l.n - 1, 0))]);
    // The two edge tests above ensure right > left here, so the divisor is positive.
    const auto offset = static_cast<long long>((x - left) * l.total / (right - left));
    if (offset <= Len(s, 0)) return static_cast<int>(s.start[0] + offset);
    long long before = 0;
    for (int j = 0; j < std::min(s.Count(), 4); ++j) {
        const int len = Len(s, j);
        if (before + len >= offset) return static_cast<int>(s.start[static_cast<size_t>(j)] + (offset - before));
        before += len;
    }
    return 0;
}

// A time after the last close still belongs to the last session; a time in a gap or before the
// open gives -1. InSessions is the strict test.
int GetSessionIndex(int time, const Sessions& s) {
    const int n = std::min(s.Count(), 4);
    for (int i = 0; i < n; ++i)
        if (Holds(s, i, time)) return i;
    if (n > 0 && static_cast<unsigned>(time) > s.end[static_cast<size_t>(n - 1)]) return n - 1;
    return -1;
}

bool InSessions(int time, const Sessions& s) {
    if (time < 0) return false;
    const int n = std::min(s.Count(), 4);
    for (int i = 0; i < n; ++i)
        if (Holds(s, i, time)) return true;
    return false;
}

// ---- seconds buckets ----

int SessionOffset(int time, const Sessions& s) {
    // Trading seconds passed before the time. A time that no session holds, in a gap or before the
    // open as well, gives the length of all sessions together.
    int offset = 0;
    for (int i = 0; i < s.Count(); ++i) {
        if (Holds(s, i, time)) return offset + static_cast<int>(SessionTime(s, i, time) - s.start[static_cast<size_t>(i)]);
        offset += Len(s, i);
    }
    return offset;
}

// Picks a bucket width from the seconds each of maxRes places would cover. The next larger width
// is taken only from 80 percent of the way to it: 14400 seconds on 1000 places give 14, which
// reaches 10 + 0.8 * 5 and yields 15, while 13 yields 10.
int ChooseMergeSecs(int total, int maxRes) {
    if (maxRes <= 0) return 60;
    const int r = total / maxRes;
    if (r <= 5) return 5;
    if (r == 30) return 30;
    if (r > 30) return 60;
    static constexpr int kTable[] = {5, 10, 15, 20, 30};
    for (size_t i = 0; i + 1 < std::size(kTable); ++i) {
        const int lo = kTable[i], hi = kTable[i + 1];
        if (lo < r && r <= hi) return r >= lo + 0.8 * (hi - lo) ? hi : lo;
    }
    return 60;
}

// Folds one trade into the bucket covering the trades from nFirstTick up to, but not including,
// nEndTick. Trades may arrive again or out of order. The result is false when an added trade
// leaves the price picture unchanged, even though the volume has grown.
bool FoldTick(TickBucket& b, int index, int time, int price, int volume, int field52, VolumeReader volumeOf,
              const void* ctx) {
    const auto sumVolumes = [&](int from, int to) {
        long long sum = 0;
        for (int k = from; k < to; ++k) sum += volumeOf(ctx, k);
        return sum;
    };
    // Sums run in 64 bits and are held at the int limits instead of wrapping.
    const auto clampInt = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    // A time of 0 marks an empty bucket; the first trade fills every field.
    if (b.nTime == 0) {
        b.nTime = time;
        b.nOpen = b.nHigh = b.nLow = b.nClose = price;
        b.nVolume = volume;
        b.nField52 = field52;
        b.nFirstTick = index;
        b.nEndTick = index + 1;
        return true;
    }
    // A trade already counted may have changed, so the volume is summed anew over the whole range
    // rather than added a second time. High and low can only widen here, as the other prices are
    // not read again.
    if (b.nFirstTick <= index && index < b.nEndTick) {
        b.nHigh = std::max(b.nHigh, price);
        b.nLow = std::min(b.nLow, price);
        if (index == b.nFirstTick)
            b.nOpen = price;
        else if (index == b.nEndTick - 1)
            b.nClose = price;
        b.nField52 = std::max(b.nField52, field52);
        b.nVolume = clampInt(sumVolumes(b.nFirstTick, b.nEndTick));
        return true;
    }
    // Must be worked out before high and low take in the price, since afterwards the price would
    // always lie between them.
    const bool same = b.nLow <= price && price <= b.nHigh && price == b.nClose;
    b.nHigh = std::max(b.nHigh, price);
    b.nLow = std::min(b.nLow, price);
    b.nField52 = std::max(b.nField52, field52);
    if (index >= b.nEndTick) {
        b.nClose = price;
        // Skipped trades count with their volume, but their prices are not looked at. A bucket
        // covering 10 to 12 that receives trade 15 adds the volumes of 13 and 14 through volumeOf,
        // then its own, and ends at 16.
        b.nVolume = clampInt(b.nVolume + sumVolumes(b.nEndTick, index) + volume);
        b.nEndTick = index + 1;
    } else {
        // An earlier trade extends the bucket to the front: it sets the open and may lower the
        // time, while the close stays.
        b.nTime = std::min(b.nTime, time);
        b.nOpen = price;
        b.nVolume = clampInt(b.nVolume + volume + sumVolumes(index + 1, b.nFirstTick));
        b.nFirstTick = index;
    }
    return !same;
}

// ---- scales ----

namespace {

// High lies on rc.top, low on rc.bottom - 1. For rows 0 to 100 and prices 1000 to 1100, 1025 gives
// 100 - 25 = 75. The upper limit of the clamp is raised to rc.top because a rectangle without
// height would otherwise put it below the lower limit.
int SingleY(long long price, const RECT& rc, long long high, long long low) {
    if (high == low) return rc.top;
    const long long b = rc.bottom - 1;
    const long long y = b - (b - rc.top) * (price - low) / (high - low);
    return static_cast<int>(std::clamp<long long>(y, rc.top, std::max<long long>(rc.top, b)));
}

} // namespace

// With two parts, the upper one covers split to high and the lower one low to split; the split
// price itself belongs to the upper. Prices beyond the range are held at its ends.
int PriceToY(int price, const RECT& upper, const RECT& lower, int split, int high, int low, bool single) {
    if (single) return SingleY(price, upper, high, low);
    if (price >= split) return SingleY(std::min(price, high), upper, high, split);
    return SingleY(std::max(price, low), lower, split, low);
}

// The same mapping without rounding to rows. Its cases must stay those of PriceToY, or curves and
// marks drawn through different functions drift apart.
double PriceToYF(double price, const RECT& upper, const RECT& lower, int split, int high, int low, bool single) {
    const auto along = [](double p, const RECT& rc, double hi, double lo) {
        if (hi == lo) return static_cast<double>(rc.top);
        const double b = rc.bottom - 1;
        const double y = b - (b - rc.top) * (p - lo) / (hi - lo);
        return std::clamp(y, static_cast<double>(rc.top), std::max(static_cast<double>(rc.top), b));
    };
    if (single) return along(price, upper, high, low);
    if (price >= split) return along(std::min(price, static_cast<double>(high)), upper, high, split);
    return along(std::max(price, static_cast<double>(low)), lower, split, low);
}

// Chooses the part by row instead of by price: rows above upper.bottom read the upper scale. A
// rectangle of one row gives its high price, which also avoids a division by 0.
double YToPrice(double y, const RECT& upper, const RECT& lower, int split, int high, int low, bool single) {
    auto inverse = [](double yy, const RECT& rc, double hi, double lo) {
        const double b = rc.bottom - 1;
        yy = std::clamp(yy, static_cast<double>(rc.top), std::max(static_cast<double>(rc.top), b));
        if (b == rc.top) return hi;
        return lo + (b - yy) * (hi - lo) / (b - rc.top);
    };
    if (single || y < upper.bottom) return inverse(y, upper, high, single ? low : split);
    return inverse(y, lower, split, low);
}

// Zero volume stays on the bottom row and anything above the maximum is cut at the top. On the
// logarithmic scale with a maximum of 10000, a volume of 100 reaches half the height. That scale
// needs a maximum above 1, as log10(1) would be a divisor of 0.
int VolumeToY(double volume, const RECT& rc, bool linear, double maximum) {
    const double b = rc.bottom - 1;
    const double span = b - rc.top;
    double y = b;
    if (linear) {
        if (maximum > 0) y = b - span * volume / maximum;
    } else if (volume > 0 && maximum > 1) {
        y = b - span * std::log10(volume) / std::log10(maximum);
    }
    if (y < rc.top) y = rc.top;
    return static_cast<int>(y);
}

double YToVolume(double y, const RECT& rc, bool linear, double maximum) {
    const double b = rc.bottom - 1;
    const double span = b - rc.top;
    if (span <= 0) return 0;
    const double share = std::clamp((b - y) / span, 0.0, 1.0);
    if (linear) return maximum > 0 ? share * maximum : 0;
    // The bottom row means no volume; the power alone would give 1 there.
    if (maximum <= 1 || share <= 0) return 0;
    return std::pow(10.0, share * std::log10(maximum));
}

// Finds a round step so that about four of them cover 1.2 times the maximum. A maximum of 1000
// gives 1200, whose first two digits are 12; a quarter is 3, the unit is 3, and the step is 3 *
// 100 = 300.
int LinearVolumeStep(int maximum) {
    const long long a = static_cast<long long>(maximum) * 12 / 10;
    int b = 0;
    for (long long v = a; v > 0; v /= 10) ++b;
    long long c = a == 0 ? 6 : (a < 5 ? a + 1 : a);
    if (b > 2) c = static_cast<long long>(c / std::pow(10.0, b - 2));
    // The quarter is an integer quotient, so a maximum of 0 (c = 6) gives
    // the unit 1.
    static constexpr int kUnits[] = {1, 2, 3, 5, 10, 15, 20, 25};
    int unit = 0;
    // At most two digits remain in c, so its quarter is at most 24 and the last unit, 25, always
    // suffices.
    for (int u : kUnits)
        if (u >= c / 4) {
            unit = u;
            break;
        }
    return static_cast<int>(std::pow(10.0, std::max(b - 2, 0)) * unit);
}

// Rounds span / capacity up and takes that many units as the step, then widens it until at most
// `most` steps fit between bottom and top. A span of 95, capacity 10 and unit 5 start at 50. On
// false, step has been written, but count may be untouched.
bool FitLabelStep(int span, int capacity, int unit, int most, int top, int bottom, bool exact, int& step, int& count) {
    if (capacity < 1) capacity = 1;
    step = (span + capacity - 1) / capacity * unit;
    if (span < 0) step = 0;
    if (step <= 0) return false;
    count = (top - bottom) / step;
    if (count <= 0) return false;
    // Far too many steps are cut by a factor, a few too many one unit at a time. At step 50, a
    // height of 1000 gives 20; with most = 5 the factor is 4 and the step 200, leaving 5, or 4
    // when not exact. A limit of 0 or less switches this off.
    while (count > most && most > 0) {
        if (count / most < 3)
            step = (step / unit + 1) * unit;
        else
            step *= count / most;
        count = (top - bottom) / step - (exact ? 0 : 1);
    }
    return true;
}

// Widens the range to multiples of ten steps. Step 5 makes the multiple 50, so 1003 to 1012 first
// becomes 1000 to 1050; that is less than 20 steps, so half a multiple is added on both sides: 975
// to 1075.
void RoundRangeToTenSteps(int step, int& high, int& low) {
    const long long b = 10LL * std::max(step, 1);
    const auto floorTo = [b](long long v) { return (v >= 0 ? v / b : -((-v + b - 1) / b)) * b; };
    long long hi = high, lo = low;
    if (floorTo(hi) != hi) hi = floorTo(hi) + b;
    // A low already on a multiple goes one further down, leaving room beneath the lowest price;
    // the next line stops it at 0.
    lo = floorTo(lo) == lo ? lo - b : floorTo(lo);
    lo = std::max(lo, 0LL);
    if (hi - lo < 20LL * std::max(step, 1)) {
        hi += b / 2;
        lo = std::max(lo - b / 2, 0LL);
    }
    high = static_cast<int>(std::min<long long>(hi, INT_MAX));
    low = static_cast<int>(lo);
}

// ---- areas ----

namespace {

// The label column of W pixels at the curve area's left; the curve area
// then starts 3 pixels right of it and ends 3 pixels earlier.
bool LayoutColumn(const RECT& work, CRect& curve, int W, int& colRight) {
    // Changes curve in place, even when it then returns false for lack of width. A caller that
    // needs the former edges must save them first.
    if (CRect(work).IsRectEmpty() || curve.IsRectEmpty()) return false;
    colRight = curve.left + W;
    curve = CRect(colRight + 3, curve.top, curve.right - 3, curve.bottom);
    return curve.left < curve.right;
}

} // namespace

bool LayoutPlain(const RECT& work, CRect& curve, const Metrics& m, Areas& out) {
    const int pw = std::max(m.priceLabelW, 2), d = m.textHeight / 2;
    int colRight = 0;
    if (!LayoutColumn(work, curve, pw, colRight)) return false;
    out[kPrice] = curve;
    // The label column reaches half a text line beyond the curve on both sides, so a label centred
    // on the first or last row still fits.
    out[kPriceLabel] = CRect(colRight - pw, curve.top - d, colRight, curve.bottom + d);
    return true;
}

bool LayoutSepVol(const RECT& work, CRect& curve, const Metrics& m, Areas& out) {
    const int pw = std::max(m.priceLabelW, 2), vw = std::max(m.volLabelW, 2), d = m.textHeight / 2;
    const int h = curve.Height();
    int colRight = 0;
    if (!LayoutColumn(work, curve, std::max(pw, vw), colRight)) return false;
    // A height of 200 gives the volume 66 rows and the price the remaining 134. Taking the price
    // as the remainder leaves no row unassigned.
    const int priceH = h - 33 * h / 100;
    out[kPrice] = CRect(curve.left, curve.top, curve.right, curve.top + priceH);
    out[kVolume] = CRect(curve.left, curve.top + priceH, curve.right, curve.bottom);
    out[kPriceLabel] = CRect(colRight - pw, curve.top - d, colRight, out[kPrice].bottom + d);
    out[kVolLabel] = CRect(colRight - vw, out[kPrice].bottom + d, colRight, curve.bottom + d);
    return true;
}

bool LayoutOverVol(const RECT& work, CRect& curve, const Metrics& m, int refLineY, Areas& out) {
    const int pw = std::max(m.priceLabelW, 2), d = m.textHeight / 2;
    // Saved before LayoutColumn pulls the right edge in; the volume labels are placed at the
    // former edge.
    const int formerRight = curve.right;
    int colRight = 0;
    if (!LayoutColumn(work, curve, pw, colRight)) return false;
    out[kPrice] = curve;
    // The volume shares the lower part of the price area: from the reference line when one is set,
    // otherwise the lower half.
    const int volTop = refLineY != -1 ? refLineY : curve.bottom - curve.Height() / 2;
    out[kVolume] = CRect(curve.left, volTop, curve.right, curve.bottom);
    out[kPriceLabel] = CRect(colRight - pw, curve.top - d, colRight, curve.bottom + d);
    const int labelTop = (refLineY != -1 ? refLineY : curve.top + curve.Height() / 2) - d;
    // This rectangle has no width on purpose of the values given: left and right are both the
    // former edge, so only its position and rows carry meaning.
    out[kOverVolLabel] = CRect(formerRight, labelTop, formerRight, curve.bottom + d);
    return true;
}

// Clears all areas, takes the time row off the bottom, then the indicator, and hands the rest to
// the layout for volMode. The order matters because each step shrinks the curve area that the next
// one divides.
bool CalcAreas(const RECT& rcIn, const Metrics& m, int volMode, int refLineY, Areas& out) {
    for (CRect& r : out) r.SetRectEmpty();
    CRect rc(rcIn);
    if (rc.IsRectEmpty()) return false;
    rc.DeflateRect(1, 1);
    rc.left += 10;
    if (rc.left > rc.right) return false;
    const int th = m.textHeight;
    const CRect time(rc.left, rc.bottom - th, rc.right, rc.bottom);
    CRect curve(rc.left, rc.top + th / 2 + 3, rc.right, time.top - th / 2 - 3);
    if (curve.top > curve.bottom) return false;
    out[kCurve] = curve;
    // Too small for labels, yet still true: only kCurve is set then, so callers must test the
    // other areas for being empty.
    if (rc.Width() < 3 * th || curve.Height() < th) return true;
    // The indicator area takes a quarter of the curve area (two label lines
    // at least), a label line below the areas above it, so that no label of
    // theirs meets one of its own; its label column is as wide as theirs.
    CRect ind;
    if (m.indicator && volMode >= 0 && volMode <= 2 && curve.Height() >= 8 * th) {
        // With a text height of 12 and a curve of 200 rows the indicator gets 50, a line of 12
        // stays free, and 138 rows remain above.
        const int indH = std::max(curve.Height() / 4, 2 * th);
        ind = CRect(curve.left, curve.bottom - indH, curve.right, curve.bottom);
        curve.bottom = ind.top - th;
        out[kCurve] = curve;
    }
    // A widened copy makes the layouts reserve a column that holds the indicator's labels too. W
    // repeats the column width they will choose and must follow any change there.
    Metrics cols = m;
    int W = 0;
    if (!ind.IsRectEmpty()) {
        const int iw = std::max(m.indLabelW, 2);
        cols.priceLabelW = std::max(std::max(m.priceLabelW, 2), iw);
        if (volMode == 1) cols.volLabelW = std::max(std::max(m.volLabelW, 2), iw);
        W = volMode == 1 ? std::max(cols.priceLabelW, cols.volLabelW) : cols.priceLabelW;
    }
    bool laid = true;
    switch (volMode) {
    case 0: laid = LayoutPlain(rc, curve, cols, out); break;
    case 1: laid = LayoutSepVol(rc, curve, cols, out); break;
    case 2: laid = LayoutOverVol(rc, curve, cols, refLineY, out); break;
    default: break;   // no variant: the curve area stays as it is
    }
    // A failed layout may leave some areas filled, kCurve among them, so all are emptied again.
    if (!laid) {
        for (CRect& r : out) r.SetRectEmpty();
        return false;
    }
    if (!ind.IsRectEmpty()) {
        // The layouts start the curve area 3 pixels right of the column.
        const int d = th / 2, colRight = curve.left - 3;
        out[kInd] = CRect(curve.left, ind.top, curve.right, ind.bottom);
        out[kIndLabel] = CRect(colRight - W, ind.top - d, colRight, ind.bottom + d);
    }
    out[kCurve] = curve;
    out[kTime] = CRect(curve.left - m.textWidth / 2, time.top, curve.right, time.bottom);
    return true;
}

namespace {

// Rectangles that merely touch do not overlap, so a label moved to a mark's bottom edge is clear
// of it. An empty mark hinders nothing.
bool VolumeMarkOverlaps(const CRect& label, const RECT& mark) {
    CRect m(mark), both;
    return !m.IsRectEmpty() && both.IntersectRect(&label, &m);
}

bool VolumeMarkInside(const CRect& label, const RECT& area) {
    return label.left >= area.left && label.right <= area.right && label.top >= area.top &&
           label.bottom <= area.bottom;
}

void VolumeMarkTopAt(CRect& label, int top) { label.OffsetRect(0, top - label.top); }

} // namespace

// Puts the label beside the bar and moves it off the two price marks. `after` tells that it stands
// left of the bar. Out is written only on success, whereas `after` may already have changed when
// the result is false.
bool PlaceVolumeMarkLabel(CPoint bar, CSize size, const RECT& area, const RECT& highMark, const RECT& lowMark,
                          CRect& out, bool& after) {
    const int w = size.cx, h = size.cy;
    if (CRect(area).IsRectEmpty() || w <= 0 || h <= 0) return false;
    // Right of the bar, or left of it when the right edge is passed.
    CRect rc(bar.x + 1, bar.y - h / 2, bar.x + 1 + w, bar.y - h / 2 + h);
    after = false;
    if (rc.right > area.right) {
        // With the bar at 100 and a width of 40, the label moves from 101..141 to 60..100.
        rc.OffsetRect(-(w + 1), 0);
        after = true;
    }
    if (rc.left < area.left) return false;
    // Pulled in at the bottom first, then at the top; a label taller than the area fails the test
    // that follows.
    if (rc.bottom > area.bottom) rc.OffsetRect(0, area.bottom - 1 - rc.bottom);
    if (rc.top < area.top) rc.OffsetRect(0, area.top + 1 - rc.top);
    if (rc.bottom > area.bottom || rc.right > area.right) return false;
    // The other side of the bar, with the other text form.
    CRect other(rc);
    other.OffsetRect(after ? w + 1 : -(w + 1), 0);
    const CRect high(highMark), low(lowMark);
    // The other side is preferred if it is inside the area and clear of the low mark. Otherwise
    // the label drops below the high mark, and below the low one if that is in the way there.
    if (VolumeMarkOverlaps(rc, high)) {
        const bool otherInside = VolumeMarkInside(other, area);
        if (otherInside && !VolumeMarkOverlaps(other, low)) {
            rc = other;
            after = !after;
        } else {
            VolumeMarkTopAt(rc, high.bottom);
            if (!otherInside && VolumeMarkOverlaps(rc, low)) VolumeMarkTopAt(rc, low.bottom);
        }
    } else if (VolumeMarkOverlaps(rc, low)) {
        if (VolumeMarkInside(other, area)) {
            rc = other;
            after = !after;
            if (VolumeMarkOverlaps(rc, high)) VolumeMarkTopAt(rc, high.bottom);
        } else {
            // With no room on the other side the label goes above the low mark, or below it if the
            // high mark is already there.
            rc.OffsetRect(0, low.top - rc.bottom);
            if (VolumeMarkOverlaps(rc, high)) VolumeMarkTopAt(rc, low.bottom);
        }
    }
    // The moves off the marks do not look at the area's edges, so the final place is tested once
    // more.
    if (!VolumeMarkInside(rc, area)) return false;
    out = rc;
    return true;
}

// The tick kinds an indicator reads. SubscribeIndicatorTicks looks for kind 38 in the first two
// entries and asks for at most three, so a longer list would lose its tail.
std::vector<int> IndicatorTickKinds(int ind, int symbolType, bool tickMode, int tradeKind, int minuteKind) {
    const bool two = symbolType == 2;
    switch (ind) {
    case 5: case 6: case 19: case 20: case 49: case 50: return {8};
    case 9: case 10: return {two ? 46 : 4};
    case 11: case 12: return {two ? 44 : 5};
    case 13: case 14: case 15: case 16: case 17: case 18:
        if (two) return {33, 36, 37};
        return {2};
    case 21: case 22: return {8, 2};
    case 23: case 24: case 25: case 26: return {19};
    case 27: case 28: case 29: case 30: return {20};
    case 31: case 32: case 33: return {two ? 45 : 6};
    case 34: case 35: return {two ? 47 : 7};
    case 38: case 39: case 40: case 41: case 42: case 43: case 45: case 46: return {2};
    case 51: case 52: case 53: case 54: case 56: case 57: case 58: case 60: case 61: case 62: return {21};
    case 55: case 59: return {22};
    case 64: return {38};
    case 65: case 66:
        if (two) return {33, 36, 37};
        return {33};
    case 67: case 68:
        if (tickMode) return {2};
        return {2, minuteKind};
    // Other indicators read the trades themselves, a kind SubscribeIndicatorTicks does not ask for
    // separately.
    default: return {tradeKind};
    }
}

// UpdateIndicatorFlag hides the indicator area when this is false. The sub type matters for type
// 15 alone.
bool IndicatorAvailable(int symbolType, int subType) {
    if (symbolType == 15) return subType == 1 || subType == 2;
    return (symbolType >= 1 && symbolType <= 4) || symbolType == 6 || (symbolType >= 9 && symbolType <= 13);
}

} // namespace tickchart
