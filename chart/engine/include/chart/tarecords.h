#pragma once
// The records the chart engine and its indicators exchange: one bar
// (TAKData), one output point of an indicator (TAValueData) and the parameter
// record of an indicator (TAIndicatorParam).
//
// Prices are integers in the symbol's price unit (the price times ten to the
// power of its decimals). -2147483648.0 marks a missing double value, and a
// bar or point whose date is 0 is an empty slot.
#include "win32/cstring.h"

#include <climits>
#include <cstddef>
#include <utility>
#include <vector>

inline constexpr double kTAMissing = -2147483648.0;
inline constexpr double kTARangeMin = 2147483648.0;   // start value of a running minimum
inline constexpr int kTAMissingInt = INT_MIN;

inline bool TAIsMissing(double v) { return v == kTAMissing; }
// A date that takes part in a formula: present and above 0.
inline bool TAIsValidDate(int date) { return date != kTAMissingInt && date > 0; }

// One bar. A value type: copies own their extra values, assignment is
// copy-and-swap (a failing copy leaves the target as it was).
struct TAKData {
    int date = 0;    // yyyymmdd; 0 an empty slot
    int time = 0;    // hhmmss
    int open = 0;
    int high = 0;
    int low = 0;
    int close = 0;
    double volume = 0.0;
    std::vector<double> extras;   // values the server sends with the bar

    TAKData() = default;
    TAKData(int date_, const std::vector<double>& extras_) : date(date_), extras(extras_) {}
    TAKData(int date_, int time_, int open_, int high_, int low_, int close_, double volume_)
        : date(date_), time(time_), open(open_), high(high_), low(low_), close(close_), volume(volume_) {}
    TAKData(int date_, int time_, int open_, int high_, int low_, int close_, double volume_,
            const std::vector<double>& extras_)
        : date(date_), time(time_), open(open_), high(high_), low(low_), close(close_), volume(volume_),
          extras(extras_) {}
    TAKData(const TAKData&) = default;
    TAKData(TAKData&&) noexcept = default;
    ~TAKData() = default;
    // Copy-and-swap (a move when the source is a temporary).
    TAKData& operator=(TAKData o) noexcept {
        swap(o);
        return *this;
    }
    void swap(TAKData& o) noexcept;

    int GetDate() const { return date; }
    int GetTime() const { return time; }
    int GetOpen() const { return open; }
    int GetHigh() const { return high; }
    int GetLow() const { return low; }
    int GetClose() const { return close; }
    double GetVolume() const { return volume; }
    void SetDate(int v) { date = v; }
    void SetTime(int v) { time = v; }
    void SetOpen(int v) { open = v; }
    void SetHigh(int v) { high = v; }
    void SetLow(int v) { low = v; }
    void SetClose(int v) { close = v; }
    void SetVolume(double v) { volume = v; }
    // Extra value k, or the missing value when the bar holds k or fewer.
    double GetExtra(unsigned k) const { return k < extras.size() ? extras[k] : kTAMissing; }
    // Stores the value at position k: overwritten when the list holds k,
    // else the list grows with 0.0 up to k and the value lands at k.
    void SetExtra(double value, unsigned k);
};
inline void swap(TAKData& a, TAKData& b) noexcept { a.swap(b); }

// Price columns of a series of bars, kept beside the records by the series'
// owner: the open, high, low and close of every bar as arrays, so that a
// formula reading one price per bar streams 4 bytes a bar rather than the
// whole record. The columns stand for the exact records they were made from
// (the same vector, its data and size); the owner rewrites them whenever it
// writes the records.
class TAPriceColumns {
public:
    // Makes the columns from bars[from..] on (the bars before unchanged
    // since the last update of the same records), sized as the records.
    void Update(const std::vector<TAKData>& bars, size_t from = 0);
    void Clear();
    // Whether the columns hold these records as they stand.
    bool Holds(const std::vector<TAKData>* bars) const {
        return bars && bars == m_source && bars->data() == m_data && bars->size() == m_count;
    }
    // Price `type` of bar i, as GetPriceByType reads it from the record, for
    // the types the columns serve (Serves).
    static constexpr bool Serves(int type) { return type >= 0 && type <= 5; }
    double Price(size_t i, int type) const {
        double v;
        switch (type) {
        case 0: v = m_close[i]; break;
        case 1: v = m_high[i]; break;
        case 2: v = m_low[i]; break;
        case 3: v = (static_cast<double>(m_low[i]) + m_close[i] + m_high[i]) * 0.3333333333333333; break;
        case 4: v = (static_cast<double>(m_low[i]) + 2.0 * m_close[i] + m_high[i]) * 0.25; break;
        case 5: v = (static_cast<double>(m_low[i]) + m_close[i] + m_high[i] + m_open[i]) * 0.25; break;
        default: v = 0.0; break;
        }
        return v == kTAMissing ? 0.0 : v;
    }
    const int* Open() const { return m_open.data(); }
    const int* High() const { return m_high.data(); }
    const int* Low() const { return m_low.data(); }
    const int* Close() const { return m_close.data(); }
    // The first bar at or after i whose date takes no part in a formula
    // (TAIsValidDate), or the size when none.
    int NextUndated(int i) const;
    // The end of a run from bar i on where every bar and the bar `back`
    // before it are dated, at most `end`.
    int DatedRun(int i, int back, int end) const;

private:
    const std::vector<TAKData>* m_source = nullptr;
    const TAKData* m_data = nullptr;
    size_t m_count = 0;
    std::vector<int> m_open, m_high, m_low, m_close;
    std::vector<int> m_undated;   // indexes of the undated bars, ascending
};

// One output point: a date, a time and a list of line values. Up to
// kInline values live inside the point, so computing a series of points
// allocates nothing per bar; longer lists (channels with many bands) spill
// to the heap.
class TAValueData {
public:
    static constexpr unsigned kInline = 12;

    TAValueData() = default;
    TAValueData(int date, int time, const std::vector<double>& values);
    TAValueData(const TAValueData& o);
    // Copy-and-swap: a failing copy leaves the target as it was.
    TAValueData& operator=(const TAValueData& o);
    TAValueData(TAValueData&& o) noexcept;
    TAValueData& operator=(TAValueData&& o) noexcept;
    ~TAValueData() = default;
    void swap(TAValueData& o) noexcept;

    bool operator==(const TAValueData& o) const;

    int GetDate() const { return m_date; }
    int GetTime() const { return m_time; }
    void SetDate(int d) { m_date = d; }
    void SetTime(int t) { m_time = t; }
    unsigned GetValueCount() const { return m_count; }
    // Line value k, or the missing value when the point holds k or fewer.
    double GetValue(unsigned k) const {
        if (k >= m_count) return kTAMissing;
        return k < kInline ? m_inline[k] : m_spill[k - kInline];
    }
    // Stores v as line value k, growing the list (new entries 0.0).
    void SetValue(double v, unsigned k) {
        if (k < m_count && k < kInline) m_inline[k] = v;
        else SetValueSlow(v, k);
    }
    // Sets the point to `count` values, all missing (keeps date and time).
    void ResetValues(unsigned count);
    // Replaces the whole value list (keeps date and time).
    void SetValues(const std::vector<double>& values);

private:
    void SetValueSlow(double v, unsigned k);
    int m_date = 0;
    int m_time = 0;
    unsigned m_count = 0;
    double m_inline[kInline] = {};
    std::vector<double> m_spill;
};
inline void swap(TAValueData& a, TAValueData& b) noexcept { a.swap(b); }

// The parameter record of an indicator: what the indicator factory is given
// for one indicator. Its virtual destructor lets indicator classes hold and
// destroy it through the base.
struct TAIndicatorParam {
    int id = 0;
    int symbolType = 0;
    CString text;
    std::vector<int> params;
    std::vector<int> lineFlags;   // the second list handed through to the indicator

    TAIndicatorParam() = default;
    TAIndicatorParam(int id_, int symbolType_, const CString& text_, std::vector<int> params_,
                     std::vector<int> lineFlags_)
        : id(id_), symbolType(symbolType_), text(text_), params(std::move(params_)),
          lineFlags(std::move(lineFlags_)) {}
    TAIndicatorParam(const TAIndicatorParam&) = default;
    TAIndicatorParam(TAIndicatorParam&&) noexcept = default;
    virtual ~TAIndicatorParam() = default;
    // Copy-and-swap (a move when the source is a temporary).
    TAIndicatorParam& operator=(TAIndicatorParam o) noexcept {
        swap(o);
        return *this;
    }
    void swap(TAIndicatorParam& o) noexcept;
};
inline void swap(TAIndicatorParam& a, TAIndicatorParam& b) noexcept { a.swap(b); }
