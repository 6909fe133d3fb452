// The quote table's per-minute trade statistics and the sixteen-minute ring.
#include "panes/tick/quote/tickquotestats.h"

#include <algorithm>

namespace tickquote {

// Turns trades into one record a minute, holding prices, volume and two side volumes, and keeps a
// running side total over the last sixteen minutes. Build reads the trades through callbacks, adds
// a usable trade to the record it belongs to or opens a new one, and has AdvanceRing set the new
// record's window before storing it. The ring is indexed by m_position modulo 16 and belongs to
// the newest record, so records, ring and position have to be reset together. GetWindow reads the
// last record and gives zeros when there is none.
void MinuteStats::Clear() {
    m_records.clear();
    for (auto& slot : m_ring) slot = {0, 0};
    m_position = 0;
}

void MinuteStats::GetWindow(int& side1, int& side2) const {
    side1 = side2 = 0;
    if (m_records.empty()) return;
    side1 = m_records.back().window1;
    side2 = m_records.back().window2;
}

// Has to run before the record is pushed, because it takes the previous minute from the back of
// m_records. From 09:30 to 09:33 d is 3: the slots at +1 and +2 leave the sums and become empty
// minutes, then the slot at +3 gives way to the new volumes.
void MinuteStats::AdvanceRing(MinuteRecord& record) {
    if (m_records.empty()) {
        record.window1 = record.side1;
        record.window2 = record.side2;
        m_ring[0] = {record.side1, record.side2};
        return;
    }
    const MinuteRecord& last = m_records.back();
    int d = (record.minute - last.minute) / 60;
    // An earlier minute is read as lying past midnight: 86340 (23:59) to 60 (00:01) gives -1438,
    // and adding 1440 makes 2.
    if (d < 0) d += 1440;
    long long s1 = last.window1, s2 = last.window2;
    if (d >= 17) {
        for (auto& slot : m_ring) slot = {0, 0};
        s1 = s2 = 0;
    } else {
        for (int k = 1; k < d; ++k) {
            auto& slot = m_ring[static_cast<size_t>((m_position + k) % 16)];
            s1 -= slot[0];
            s2 -= slot[1];
            slot = {0, 0};
        }
    }
    m_position += d;
    auto& now = m_ring[static_cast<size_t>(m_position % 16)];
    record.window1 = static_cast<int>(s1 + record.side1 - now[0]);
    record.window2 = static_cast<int>(s2 + record.side2 - now[1]);
    now = {record.side1, record.side2};
}

// Returns 0 for a range it refuses, 1 when a record was added, recounted or had its prices moved,
// and 2 otherwise. A trade at the record's closing price adds its volume and still counts as 2.
int MinuteStats::Build(int first, int end, int count, const TradeAt& trade, const Excluded& excluded) {
    if (first < 0 || end < 0 || first >= end || !trade || count <= 0 || first >= count || count < end) return 0;
    // At most one record a trade; room grows at least twofold so that the
    // trades arriving one by one do not move the records each time.
    if (m_records.capacity() < static_cast<size_t>(count))
        m_records.reserve(std::max(static_cast<size_t>(count), m_records.capacity() * 2));
    bool changed = false;
    for (int i = first; i < end; ++i) {
        if (excluded && excluded(i)) continue;
        const TradeRow t = trade(i);
        if (!t.valid || t.time < 1 || t.time > 86400 || t.volume < 0) continue;
        int m = t.time - t.time % 60;
        // Seconds 1 to 59 round down to 0 and are filed under 1, so no record has minute 0. A time
        // of 34265 becomes 34260.
        if (m <= 1) m = 1;
        bool matched = false;
        for (auto r = m_records.rbegin(); r != m_records.rend() && !matched; ++r) {
            if (i >= r->first && i < r->end) {
                // Counted before: the record is counted again over its range.
                r->high = std::max(r->high, t.price);
                r->low = std::min(r->low, t.price);
                if (i == r->first) r->open = t.price;
                if (i == r->end - 1) r->close = t.price;
                r->volume = r->side1 = r->side2 = 0;
                for (int j = r->first; j < r->end; ++j) {
                    if (excluded && excluded(j)) continue;
                    const TradeRow u = j == i ? t : trade(j);
                    if (!u.valid || u.volume < 0) continue;
                    r->volume += u.volume;
                    if (HasSides(u)) {
                        r->side1 += u.side1;
                        r->side2 += u.side2;
                    }
                }
                changed = matched = true;
            } else if (r->minute == m) {
                if (t.price < r->low || t.price > r->high || t.price != r->close) changed = true;
                r->high = std::max(r->high, t.price);
                r->low = std::min(r->low, t.price);
                r->close = t.price;
                r->end = i + 1;
                r->volume += t.volume;
                if (HasSides(t)) {
                    r->side1 += t.side1;
                    r->side2 += t.side2;
                    r->window1 += t.side1;
                    r->window2 += t.side2;
                    auto& slot = m_ring[static_cast<size_t>(m_position % 16)];
                    slot[0] += t.side1;
                    slot[1] += t.side2;
                }
                matched = true;
            }
        }
        if (matched) continue;
        MinuteRecord record;
        record.minute = m;
        record.open = record.high = record.low = record.close = t.price;
        record.volume = t.volume;
        record.first = i;
        record.end = i + 1;
        if (HasSides(t)) {
            record.side1 = t.side1;
            record.side2 = t.side2;
        }
        AdvanceRing(record);
        m_records.push_back(record);
        changed = true;
    }
    return changed ? 1 : 2;
}

} // namespace tickquote
