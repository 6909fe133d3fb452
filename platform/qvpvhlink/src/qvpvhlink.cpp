// The price-volume histogram array.
#include "qvpvhlink/qvpvhlink.h"

#include <algorithm>
#include <cmath>
#include <numeric>

CSessionArray::CSessionArray() = default;
CSessionArray::~CSessionArray() = default;

void CSessionArray::fnRemoveAll() {
    m_rows.clear();
    m_byVolume.clear();
}

// Keeps m_rows sorted by price and free of overlaps: the new range either becomes a row of its own
// or is merged with every row it touches. Returns 0, with nothing changed, for a negative or
// non-finite volume; zero is accepted.
int CSessionArray::Add(int price, int low, int high, double volume) {
    if (!std::isfinite(volume) || volume < 0) return 0;
    if (low > high) std::swap(low, high);
    low = std::min(low, price);
    high = std::max(high, price);
    // The stored indexes would point at the wrong rows after an insertion or a join, so the volume
    // order is dropped until the next sort.
    m_byVolume.clear();
    // the first row whose top is not below the new range's bottom
    auto first = std::lower_bound(m_rows.begin(), m_rows.end(), low,
                                  [](const PVHSession& r, int v) { return r.nHigh < v; });
    // Overlapping rows are contiguous because the rows are sorted; first to last covers just
    // these. Sharing an end price counts as overlap, adjoining prices do not: 10..12 meets 12..15
    // but not 13..15.
    auto last = first;
    while (last != m_rows.end() && last->nLow <= high) ++last;
    if (first == last) {
        m_rows.insert(first, PVHSession{price, low, high, volume});
        return 1;
    }
    // join the overlapped rows and the new one; the price with the most volume stays
    PVHSession joined{price, low, high, volume};
    double best = volume;
    for (auto it = first; it != last; ++it) {
        joined.nLow = std::min(joined.nLow, it->nLow);
        joined.nHigh = std::max(joined.nHigh, it->nHigh);
        joined.dVolume += it->dVolume;
        if (it->dVolume > best) {
            best = it->dVolume;
            joined.nPrice = it->nPrice;
        }
    }
    // a trade at the price of an existing row keeps that row's price
    if (low == high && first + 1 == last && first->nLow <= price && price <= first->nHigh) joined.nPrice = first->nPrice;
    auto at = m_rows.erase(first, last);
    m_rows.insert(at, joined);
    return 1;
}

int CSessionArray::fnAddTick(int price, double volume) { return Add(price, price, price, volume); }

int CSessionArray::fnAddTickVerT(int price, double volume) { return price > 0 ? Add(price, price, price, volume) : 0; }

int CSessionArray::fnAddRange(int price, int low, int high, double volume) { return Add(price, low, high, volume); }

int CSessionArray::fnAddRangeVerT(int price, int low, int high, double volume) {
    return price > 0 && low > 0 && high > 0 ? Add(price, low, high, volume) : 0;
}

int CSessionArray::fnAppendArray(const CSessionArray& other) {
    if (&other == this) {
        // Adding to itself would change m_rows while walking it. Each row would only meet itself,
        // so doubling the volumes gives the same result.
        for (PVHSession& r : m_rows) r.dVolume *= 2;
        m_byVolume.clear();
        return 1;
    }
    for (const PVHSession& r : other.m_rows) Add(r.nPrice, r.nLow, r.nHigh, r.dVolume);
    return 1;
}

const PVHSession* CSessionArray::fnGetSession(int index, int order) const {
    if (index < 0 || index >= fnGetSize()) return nullptr;
    if (order == 0 && !m_byVolume.empty()) return &m_rows[static_cast<size_t>(m_byVolume[static_cast<size_t>(index)])];
    return &m_rows[static_cast<size_t>(index)];
}

double CSessionArray::fnGetMaxVolume() const {
    double m = 0;
    for (const PVHSession& r : m_rows) m = std::max(m, r.dVolume);
    return m;
}

double CSessionArray::fnGetTotalVolume() const {
    double t = 0;
    for (const PVHSession& r : m_rows) t += r.dVolume;
    return t;
}

void CSessionArray::fnShrink(int limit) {
    const size_t n = m_rows.size();
    if (limit <= 0 || n <= static_cast<size_t>(limit)) return;
    // runs of neighbouring rows, as even as can be, each joined into one
    const size_t groups = static_cast<size_t>(limit);
    std::vector<PVHSession> out;
    out.reserve(groups);
    for (size_t g = 0; g < groups; ++g) {
        // For 10 rows and a limit of 4 the boundaries are 0, 2, 5, 7 and 10, giving groups of 2,
        // 3, 2 and 3 rows.
        size_t from = n * g / groups, to = n * (g + 1) / groups;
        if (from >= to) continue;
        PVHSession j = m_rows[from];
        double best = j.dVolume;
        for (size_t i = from + 1; i < to; ++i) {
            const PVHSession& r = m_rows[i];
            j.nLow = std::min(j.nLow, r.nLow);
            j.nHigh = std::max(j.nHigh, r.nHigh);
            j.dVolume += r.dVolume;
            // On equal volumes the lower price stays, since rows run upwards and only a larger
            // volume replaces it.
            if (r.dVolume > best) {
                best = r.dVolume;
                j.nPrice = r.nPrice;
            }
        }
        out.push_back(j);
    }
    m_rows.swap(out);
    m_byVolume.clear();
}

void CSessionArray::fnSortByVolumeEx() {
    // Sorts indexes and leaves m_rows in price order, which the search in Add depends on.
    m_byVolume.resize(m_rows.size());
    std::iota(m_byVolume.begin(), m_byVolume.end(), 0);
    std::stable_sort(m_byVolume.begin(), m_byVolume.end(), [&](int a, int b) {
        const PVHSession& ra = m_rows[static_cast<size_t>(a)];
        const PVHSession& rb = m_rows[static_cast<size_t>(b)];
        if (ra.dVolume != rb.dVolume) return ra.dVolume > rb.dVolume;
        return ra.nPrice > rb.nPrice;
    });
}
