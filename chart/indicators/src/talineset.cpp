/*
 * A table of points is kept by column: dates, times and one value vector per slot, plus raw
 * pointers to the value columns. RefreshColumns must follow each change of those vectors, since
 * resizing can move their storage.
 */
#include "chart/talineset.h"

#include <algorithm>

void TALineSet::clear() {
    m_dates.clear();
    m_times.clear();
    for (auto& c : m_store) c.clear();
    RefreshColumns();
}

void TALineSet::Resize(size_t count) {
    m_dates.resize(count, 0);
    m_times.resize(count, 0);
    for (auto& c : m_store) c.resize(count, kTAMissing);
    RefreshColumns();
}

void TALineSet::Realign(const TAKData* bars, size_t first, size_t count) {
    EnsureSlots(kBaseSlots);
    // Points added now are dated too, also those before `first`.
    const size_t from = std::min(first, m_dates.size());
    Resize(count);
    for (size_t i = from; i < count; ++i) {
        m_dates[i] = bars[i].date;
        m_times[i] = bars[i].time;
    }
    for (auto& c : m_store) std::fill(c.begin() + static_cast<std::ptrdiff_t>(std::min(first, count)), c.end(), kTAMissing);
}

// Slots are only added; existing points get the missing value in them.
void TALineSet::GrowSlots(unsigned count) {
    while (m_store.size() < count) m_store.emplace_back(m_dates.size(), kTAMissing);
    m_slots = count;
    RefreshColumns();
}

void TALineSet::RefreshColumns() {
    m_cols.resize(m_store.size());
    for (size_t k = 0; k < m_store.size(); ++k) m_cols[k] = m_store[k].data();
    m_slots = static_cast<unsigned>(m_store.size());
}

void TALineSet::CopyPoint(size_t i, TAValueData* out) const {
    out->SetDate(m_dates[i]);
    out->SetTime(m_times[i]);
    out->ResetValues(m_slots);
    for (unsigned k = 0; k < m_slots; ++k) out->SetValue(m_cols[k][i], k);
}
