// The intraday indicators computed from the tick chart's trades.
#include "panes/tick/chart/tickchartind.h"

#include <algorithm>
#include <cmath>

namespace tickchart {

namespace {

// A usable trade has a time from 1 to 86400, both ends included, and a volume of zero or more. A
// time of 0 is therefore refused, while a zero volume passes.
bool IndTradeUsable(const IndTrade& t) { return t.time >= 1 && t.time <= 86400 && t.volume >= 0; }

// The first real value sets both ends, since the initial high and low are no data. NaN points are
// skipped, and the caller keeps one flag for all lines, so they share one range.
void IndWiden(IndResult& r, double v, bool& any) {
    if (std::isnan(v)) return;
    if (!any) {
        r.high = r.low = v;
        any = true;
        return;
    }
    r.high = std::max(r.high, v);
    r.low = std::min(r.low, v);
}

} // namespace

bool IsTradeIndicator(int id) {
    switch (id) {
    case 1: case 2: case 29: case 30: case 47: case 48: return true;
    default: return false;
    }
}

bool ComputeTradeIndicator(int id, const std::vector<IndTrade>& trades, IndResult& out) {
    // The result is reset before the id is checked, so a refused id also clears what the caller
    // passed in.
    out = IndResult{};
    if (!IsTradeIndicator(id)) return false;
    const size_t n = trades.size();
    const auto line = [n](int color, unsigned name) {
        IndLine l;
        l.color = color;
        l.name = name;
        // One slot per trade, filled with the no-value mark: skipped trades keep it, and index i
        // stays in step with trades[i].
        l.values.assign(n, kIndNoValue);
        return l;
    };
    switch (id) {
    case 1:   // outer- and inner-side trade counts so far
    case 2: { // outer- and inner-side volumes so far
        out.kind = id == 1 ? IndValueKind::kCount : IndValueKind::kVolume;
        IndLine outer = line(28, kStrOuterSide), inner = line(29, kStrInnerSide);
        double o = 0, in = 0;
        for (size_t i = 0; i < n; ++i) {
            const IndTrade& t = trades[i];
            if (!IndTradeUsable(t)) continue;
            const double add = id == 1 ? 1.0 : static_cast<double>(t.volume);
            if (t.side == kSideOuter) o += add;
            if (t.side == kSideInner) in += add;
            // A trade of neither side adds nothing but still gets a point, repeating the totals so
            // far.
            outer.values[i] = o;
            inner.values[i] = in;
        }
        out.lines = {std::move(outer), std::move(inner)};
        break;
    }
    case 29:   // outer-side less inner-side volume so far
    case 30: { // the same of the trade counts
        out.kind = id == 29 ? IndValueKind::kVolume : IndValueKind::kCount;
        out.zeroLine = true;
        IndLine diff = line(27, 0);
        double d = 0;
        for (size_t i = 0; i < n; ++i) {
            const IndTrade& t = trades[i];
            if (!IndTradeUsable(t)) continue;
            const double add = id == 30 ? 1.0 : static_cast<double>(t.volume);
            // An outer trade of 5 followed by an inner one of 8 gives the points 5 and -3.
            if (t.side == kSideOuter) d += add;
            if (t.side == kSideInner) d -= add;
            diff.values[i] = d;
        }
        out.lines = {std::move(diff)};
        break;
    }
    case 47: { // volume-weighted average price so far
        out.kind = IndValueKind::kPrice;
        IndLine avg = line(27, 0);
        double amount = 0, volume = 0;
        for (size_t i = 0; i < n; ++i) {
            const IndTrade& t = trades[i];
            if (!IndTradeUsable(t) || t.price <= 0) continue;
            amount += static_cast<double>(t.price) * t.volume;
            volume += t.volume;
            // Trades of 2 at 100 and 1 at 103 give 303 / 3 = 101. Until some volume has come in
            // there is no point, which avoids dividing by zero.
            if (volume > 0) avg.values[i] = amount / volume;
        }
        out.lines = {std::move(avg)};
        break;
    }
    case 48: { // the volume of each trade
        out.kind = IndValueKind::kVolume;
        out.bars = true;
        IndLine vol = line(75, 0);
        for (size_t i = 0; i < n; ++i)
            if (IndTradeUsable(trades[i])) vol.values[i] = trades[i].volume;
        out.lines = {std::move(vol)};
        break;
    }
    }
    bool any = false;
    for (const IndLine& l : out.lines)
        for (double v : l.values) IndWiden(out, v, any);
    // Counts, volumes and differences stand on zero.
    if (any && out.kind != IndValueKind::kPrice) {
        // Volumes from 5 to 9 get the range 0 to 9, and differences from -3 to -1 get -3 to 0.
        out.high = std::max(out.high, 0.0);
        out.low = std::min(out.low, 0.0);
    }
    return true;
}

} // namespace tickchart
