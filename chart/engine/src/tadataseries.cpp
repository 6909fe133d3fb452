#include "chart/tadataseries.h"

#include <algorithm>
#include <cstring>

int CTADataSeries::RecordSize(int kind) {
    switch (kind) {
    case 1: return 32;
    case 2: return 16;
    case 3: return 24;
    case 4: return 32;
    case 5: return 40;
    case 6: return 4;
    default: return 48;
    }
}

int CTADataSeries::ArraySize(int nSlots, int nShown, int nLead, int nAfter) {
    return nLead + nShown + std::max(nSlots - nShown, nAfter);
}

CTADataSeries::CTADataSeries(int type, const char* text, int kind, const void* records, int count)
    : m_type(type), m_text(text ? text : ""), m_kind(kind) {
    SetRecords(records, count);
}

void CTADataSeries::SetRecords(const void* records, int count) {
    m_count = std::max(count, 0);
    size_t bytes = static_cast<size_t>(m_count) * static_cast<size_t>(RecordSize(m_kind));
    m_bytes.assign(bytes, 0);
    if (records && bytes) std::memcpy(m_bytes.data(), records, bytes);
}

void CTADataSeries::SetWindow(int nSlots, int nShown, int nLead, int nFuture, int nAfter) {
    m_nSlots = nSlots;
    m_nShown = nShown;
    m_nLead = nLead;
    m_nFuture = nFuture;
    m_nAfter = nAfter;
}

int CTADataSeries::GetDataCount() const {
    return std::clamp(m_nLead + m_nShown + m_nAfter, 0, m_count);
}

int CTADataSeries::GetRecordDate(int i) const {
    if (i < 0 || i >= m_count) return 0;
    const unsigned char* p = m_bytes.data() + static_cast<size_t>(i) * static_cast<size_t>(RecordSize(m_kind));
    int32_t d;
    std::memcpy(&d, p, sizeof d);
    return d;
}
