#include "chart/talineset.h"

#include <algorithm>

size_t TALineSet::StrideFor(size_t capacity) {
    // Whole pages plus 576 bytes: slot k starts k x 576 bytes further into
    // a page than slot 0, so the slots of one bar fall into different sets.
    return (capacity + 511) / 512 * 512 + 72;
}

void TALineSet::clear() {
    MarkWritten(0);
    m_dates.clear();
    m_times.clear();
}

void TALineSet::Resize(size_t count) {
    const size_t have = m_dates.size();
    MarkWritten(std::min(have, count));
    if (count > m_stride) {
        // Grow by half again, so that bars added one by one copy rarely.
        const size_t stride = StrideFor(std::max(count, m_stride + m_stride / 2));
        std::vector<double> block(m_slots * stride, kTAMissing);
        for (unsigned k = 0; k < m_slots; ++k)
            std::copy_n(m_block.begin() + static_cast<std::ptrdiff_t>(k * m_stride), std::min(have, count),
                        block.begin() + static_cast<std::ptrdiff_t>(k * stride));
        m_block.swap(block);
        m_stride = stride;
    } else if (count > have) {
        for (unsigned k = 0; k < m_slots; ++k)
            std::fill_n(m_block.begin() + static_cast<std::ptrdiff_t>(k * m_stride + have), count - have, kTAMissing);
    }
    m_dates.resize(count, 0);
    m_times.resize(count, 0);
    RefreshColumns();
}

void TALineSet::Realign(const TAKData* bars, size_t first, size_t count) {
    EnsureSlots(kBaseSlots);
    // Points added now are dated too, also those before `first`.
    const size_t from = std::min(first, m_dates.size());
    MarkWritten(std::min(from, first));
    Resize(count);
    for (size_t i = from; i < count; ++i) {
        m_dates[i] = bars[i].date;
        m_times[i] = bars[i].time;
    }
    if (first < count)
        for (unsigned k = 0; k < m_slots; ++k) std::fill(m_cols[k] + first, m_cols[k] + count, kTAMissing);
}

void TALineSet::GrowSlots(unsigned count) {
    if (m_stride == 0) m_stride = StrideFor(m_dates.size());
    m_slots = std::max(m_slots, count);
    m_block.resize(m_slots * m_stride, kTAMissing);
    RefreshColumns();
}

void TALineSet::RefreshColumns() {
    m_cols.resize(m_slots);
    for (unsigned k = 0; k < m_slots; ++k) m_cols[k] = m_block.data() + k * m_stride;
}

void TALineSet::CopyPoint(size_t i, TAValueData* out) const {
    out->SetDate(m_dates[i]);
    out->SetTime(m_times[i]);
    out->ResetValues(m_slots);
    for (unsigned k = 0; k < m_slots; ++k) out->SetValue(m_cols[k][i], k);
}
