#pragma once
// The quote table's per-minute trade statistics: one record per minute with
// trades (prices, volume and the two trade sides' volumes) and a ring of the
// last sixteen minutes' side volumes, whose sums are the window volumes the
// middle bar shows. Window-free: the trades come through a callback.
#include <array>
#include <functional>
#include <vector>

namespace tickquote {

struct MinuteRecord {
    int minute = 0;   // seconds of the day of the minute's start
    int open = 0, high = 0, low = 0, close = 0;
    int volume = 0;
    int side1 = 0, side2 = 0;
    int first = 0, end = 0;   // trade indexes [first, end)
    int window1 = 0, window2 = 0;
};

// One trade as the statistics read it. A trade whose side volumes are not
// known has a negative one; it still counts in its minute's volume.
struct TradeRow {
    int time = 0;            // seconds of the day
    int price = 0;
    int volume = 0;
    bool valid = true;       // time, price and volume usable
    int side1 = -1, side2 = -1;
};

class MinuteStats {
public:
    using TradeAt = std::function<TradeRow(int index)>;
    using Excluded = std::function<bool(int index)>;

    void Clear();
    // Counts trades [first, end) of `count` trades. 0 when nothing was
    // done (bad range), 1 when a record changed, 2 when none did.
    int Build(int first, int end, int count, const TradeAt& trade, const Excluded& excluded = {});
    const std::vector<MinuteRecord>& Records() const { return m_records; }
    long long Position() const { return m_position; }
    // The window sums of the last record (0, 0 without one).
    void GetWindow(int& side1, int& side2) const;

private:
    void AdvanceRing(MinuteRecord& record);
    static bool HasSides(const TradeRow& t) { return t.side1 >= 0 && t.side2 >= 0; }

    std::vector<MinuteRecord> m_records;
    std::array<std::array<int, 2>, 16> m_ring{};
    long long m_position = 0;
};

} // namespace tickquote
