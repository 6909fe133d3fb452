#include "chart/tarecords.h"

#include <algorithm>
#include <utility>

void TAKData::SetExtraValue(int i, double value) {
    if (i < 0) return;
    if (static_cast<size_t>(i) >= extras.size()) extras.resize(static_cast<size_t>(i) + 1, 0.0);
    extras[static_cast<size_t>(i)] = value;
}

TAValueData::TAValueData(int date, int time, const std::vector<double>& values) : m_date(date), m_time(time) {
    SetValues(values);
}

TAValueData::TAValueData(const TAValueData& o)
    : m_date(o.m_date), m_time(o.m_time), m_count(o.m_count), m_spill(o.m_spill) {
    std::copy(o.m_inline, o.m_inline + kInline, m_inline);
}

TAValueData& TAValueData::operator=(const TAValueData& o) {
    if (this == &o) return *this;
    m_date = o.m_date;
    m_time = o.m_time;
    m_count = o.m_count;
    std::copy(o.m_inline, o.m_inline + kInline, m_inline);
    m_spill = o.m_spill;
    return *this;
}

TAValueData::TAValueData(TAValueData&& o) noexcept
    : m_date(o.m_date), m_time(o.m_time), m_count(o.m_count), m_spill(std::move(o.m_spill)) {
    std::copy(o.m_inline, o.m_inline + kInline, m_inline);
}

TAValueData& TAValueData::operator=(TAValueData&& o) noexcept {
    m_date = o.m_date;
    m_time = o.m_time;
    m_count = o.m_count;
    std::copy(o.m_inline, o.m_inline + kInline, m_inline);
    m_spill = std::move(o.m_spill);
    return *this;
}

bool TAValueData::operator==(const TAValueData& o) const {
    if (m_date != o.m_date || m_time != o.m_time || m_count != o.m_count) return false;
    for (unsigned k = 0; k < m_count; ++k)
        if (GetValue(k) != o.GetValue(k)) return false;
    return true;
}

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
