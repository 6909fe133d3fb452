// Alert symbols: signals about the Taiwan stocks, read from their trades.
#include "sim/exchange.h"

#include <algorithm>
#include <cctype>

namespace sim {

namespace {

enum Rule { kNewHigh, kNewLow, kLargeTrade, kVolumeBurst };

struct AlertDef {
    const char* id;
    const char* name;
    const char* nameEn;
    Rule rule;
    int direction;   // 0 rising, 1 falling, 2 neither
};

// The names of the two threshold alerts hold the placeholder of the user's
// condition value: shares for the large trade, a percentage of the average
// trade for the burst.
constexpr AlertDef kAlerts[] = {
    {"AL000001.TW", "盤中創新高", "New high of the day", kNewHigh, 0},
    {"AL000002.TW", "盤中創新低", "New low of the day", kNewLow, 1},
    {"AL000134.TW", "單筆成交逾%1股", "Single trade over %1 shares", kLargeTrade, 2},
    {"AL000135.TW", "單量逾均量%1%", "Trade volume over %1% of the average", kVolumeBurst, 2},
};

constexpr int kLargeLots = 50;        // a trade of at least this many lots is large
constexpr int kBurstFactor = 4;       // a burst is at least this many average trades
constexpr int kBurstWarmup = 10;      // trades of the day before bursts count
constexpr int kExtremeStart = 9 * 3600 + 5 * 60;  // highs and lows count from 09:05

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

const std::vector<AlertSymbol>& Exchange::Alerts() const {
    static const std::vector<AlertSymbol> all = [] {
        std::vector<AlertSymbol> v;
        for (const AlertDef& d : kAlerts) v.push_back({d.id, d.name, d.nameEn, d.direction});
        return v;
    }();
    return all;
}

int Exchange::FindAlert(std::string_view id) const {
    const auto& all = Alerts();
    for (size_t i = 0; i < all.size(); ++i)
        if (SameText(all[i].id, id)) return static_cast<int>(i);
    return -1;
}

std::vector<AlertEvent> Exchange::AlertEvents(int alert, int date) const {
    std::vector<AlertEvent> out;
    if (alert < 0 || alert >= static_cast<int>(std::size(kAlerts))) return out;
    const Rule rule = kAlerts[alert].rule;
    int tse = Find("TSE.TW");
    if (tse < 0 || !IsTradingDay(tse, date)) return out;
    for (int i = 0; i < Count(); ++i) {
        const Instrument& in = At(i);
        if (in.kind != Kind::Stock || in.subType != 0 || (in.exch != 1 && in.exch != 2)) continue;
        auto tape = Tape(i, date);
        if (!tape) continue;
        int32_t high = kNone, low = kNone;
        int64_t total = 0;
        int count = 0;
        for (const Trade& t : tape->trades) {
            const int32_t avg = count ? static_cast<int32_t>(total / count) : 0;
            bool hit = false;
            int8_t kind = t.side == 1 ? 25 : 24;
            switch (rule) {
            case kNewHigh:
                hit = t.secs >= kExtremeStart && high != kNone && t.price > high;
                kind = 24;
                break;
            case kNewLow:
                hit = t.secs >= kExtremeStart && low != kNone && t.price < low;
                kind = 25;
                break;
            case kLargeTrade: hit = t.volume >= kLargeLots; break;
            case kVolumeBurst: hit = count >= kBurstWarmup && avg > 0 && t.volume >= kBurstFactor * avg; break;
            }
            total += t.volume;
            ++count;
            high = high == kNone ? t.price : std::max(high, t.price);
            low = low == kNone ? t.price : std::min(low, t.price);
            if (!hit) continue;
            AlertEvent e;
            e.secs = t.secs;
            e.kind = kind;
            e.target = i;
            e.price = t.price;
            e.volume = t.volume;
            e.total = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
            e.ref = tape->ref;
            e.avgVolume = avg;
            e.side = t.side;
            out.push_back(e);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const AlertEvent& a, const AlertEvent& b) { return a.secs < b.secs; });
    return out;
}

} // namespace sim
