/*
 * Stores the bars and indicator values that chart calculations run on. Bars are copied into one
 * column per price, next to a sorted list of bars without a valid date, so that a calculation can
 * find stretches free of such gaps. Indicator values keep the first few numbers inside the object
 * and the rest in a vector, and the value count covers both parts.
 */
#include "chart/tarecords.h"

#include <algorithm>
#include <utility>

// Copies just the bars from index from onward, so the caller must pass the first bar that changed.
void TAPriceColumns::Update(const std::vector<TAKData>& bars, size_t from) {
    const size_t n = bars.size();
    // A different vector, or one whose storage moved, makes the copied columns stale, so
    // everything is read again.
    if (m_source != &bars || m_data != bars.data()) from = 0;
    // The start may not lie past the rows already held, or the rows between would stay unfilled.
    from = std::min(from, std::min(n, m_count));
    m_open.resize(n);
    m_high.resize(n);
    m_low.resize(n);
    m_close.resize(n);
    // Entries from the start onward are dropped because the loop adds them again. This keeps the
    // list sorted and without duplicates, as the binary searches need.
    m_undated.erase(std::lower_bound(m_undated.begin(), m_undated.end(), static_cast<int>(from)), m_undated.end());
    for (size_t i = from; i < n; ++i) {
        const TAKData& b = bars[i];
        m_open[i] = b.open;
        m_high[i] = b.high;
        m_low[i] = b.low;
        m_close[i] = b.close;
        if (!TAIsValidDate(b.date)) m_undated.push_back(static_cast<int>(i));
    }
    m_source = &bars;
    m_data = bars.data();
    m_count = n;
}

void TAPriceColumns::Clear() {
    m_source = nullptr;
    m_data = nullptr;
    m_count = 0;
    m_open.clear();
    m_high.clear();
    m_low.clear();
    m_close.clear();
    m_undated.clear();
}

int TAPriceColumns::NextUndated(int i) const {
    auto it = std::lower_bound(m_undated.begin(), m_undated.end(), i);
    return it == m_undated.end() ? static_cast<int>(m_count) : *it;
}

// Returns where the run from i stops, such that each bar before it and the bar back places earlier
// are both dated. With bar 12 undated, back 5 and end 30, a run from 6 stops at 12 and one from 13
// stops at 17.
int TAPriceColumns::DatedRun(int i, int back, int end) const {
    return std::min({end, NextUndated(i), NextUndated(i - back) + back});
}

void TAKData::SetExtra(double value, unsigned k) {
    if (k < extras.size()) {
        extras[k] = value;
        return;
    }
    // Growing to k and then appending puts the value at index k, with zeros in any gap.
    extras.resize(static_cast<size_t>(k), 0.0);
    extras.push_back(value);
}

void TAKData::swap(TAKData& o) noexcept {
    std::swap(date, o.date);
    std::swap(time, o.time);
    std::swap(open, o.open);
    std::swap(high, o.high);
    std::swap(low, o.low);
    std::swap(close, o.close);
    std::swap(volume, o.volume);
    extras.swap(o.extras);
}

TAValueData::TAValueData(int date, int time, const std::vector<double>& values) : m_date(date), m_time(time) {
    SetValues(values);
}

TAValueData::TAValueData(const TAValueData& o)
    : m_date(o.m_date), m_time(o.m_time), m_count(o.m_count), m_spill(o.m_spill) {
    std::copy(o.m_inline, o.m_inline + kInline, m_inline);
}

TAValueData& TAValueData::operator=(const TAValueData& o) {
    // The copy is made before this object changes, so a failed allocation leaves it intact and
    // self-assignment works.
    TAValueData copy(o);
    swap(copy);
    return *this;
}

void TAValueData::swap(TAValueData& o) noexcept {
    std::swap(m_date, o.m_date);
    std::swap(m_time, o.m_time);
    std::swap(m_count, o.m_count);
    std::swap(m_inline, o.m_inline);
    m_spill.swap(o.m_spill);
}

TAValueData::TAValueData(TAValueData&& o) noexcept
    : m_date(o.m_date), m_time(o.m_time), m_count(o.m_count), m_spill(std::move(o.m_spill)) {
    std::copy(o.m_inline, o.m_inline + kInline, m_inline);
    o.m_count = 0;   // its spilled values went with the move
}

TAValueData& TAValueData::operator=(TAValueData&& o) noexcept {
    if (this == &o) return *this;   // a self-move keeps the values
    m_date = o.m_date;
    m_time = o.m_time;
    m_count = o.m_count;
    std::copy(o.m_inline, o.m_inline + kInline, m_inline);
    m_spill = std::move(o.m_spill);
    o.m_count = 0;
    return *this;
}

bool TAValueData::operator==(const TAValueData& o) const {
    if (m_date != o.m_date || m_time != o.m_time || m_count != o.m_count) return false;
    for (unsigned k = 0; k < m_count; ++k)
        if (GetValue(k) != o.GetValue(k)) return false;
    return true;
}

// Index k lives in m_inline below kInline and in m_spill at k - kInline above it. Skipped places
// are filled with 0.0 so that the spill's size stays in step with m_count.
void TAValueData::SetValueSlow(double v, unsigned k) {
    if (k >= m_count) {
        for (unsigned j = m_count; j <= k; ++j) {
            if (j < kInline) m_inline[j] = 0.0;
            else m_spill.push_back(0.0);
        }
        m_count = k + 1;
    }
    if (k < kInline) m_inline[k] = v;
    else m_spill[k - kInline] = v;
}

// Unlike the gaps SetValueSlow fills with 0.0, the places made here read as missing until set.
void TAValueData::ResetValues(unsigned count) {
    m_count = count;
    for (unsigned j = 0; j < std::min(count, kInline); ++j) m_inline[j] = kTAMissing;
    if (count > kInline) m_spill.assign(count - kInline, kTAMissing);
    else m_spill.clear();
}

void TAValueData::SetValues(const std::vector<double>& values) {
    m_count = 0;
    m_spill.clear();
    for (unsigned k = 0; k < values.size(); ++k) SetValue(values[k], k);
}

void TAIndicatorParam::swap(TAIndicatorParam& o) noexcept {
    std::swap(id, o.id);
    std::swap(symbolType, o.symbolType);
    std::swap(text, o.text);
    params.swap(o.params);
    lineFlags.swap(o.lineFlags);
}
