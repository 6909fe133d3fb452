#pragma once
// The price-volume histogram: rows of a price, the price range the row covers
// and the volume traded there. Rows never overlap; they are kept in price
// order and can be read in volume order after fnSortByVolumeEx.
#include "win32/types.h"

#include <vector>

struct PVHSession {
    int nPrice;          // the row's price (after joining: the price with the most volume)
    int nLow;            // lowest price the row covers
    int nHigh;           // highest price the row covers
    double dVolume;
};

class CSessionArray {
public:
    CSessionArray();
    ~CSessionArray();

    void fnRemoveAll();
    // One trade: volume at a price, added to the row that covers the price.
    // fnAddTick takes any price (futures spreads may be zero or negative),
    // fnAddTickVerT only positive prices. 0 when refused (bad volume or price).
    int fnAddTick(int price, double volume);
    int fnAddTickVerT(int price, double volume);
    // A stored record: volume at a price covering low..high (low = high =
    // price for one price); rows it overlaps are joined into one.
    int fnAddRange(int price, int low, int high, double volume);
    int fnAddRangeVerT(int price, int low, int high, double volume);
    // Every row of another array added to this one.
    int fnAppendArray(const CSessionArray& other);

    int fnGetSize() const { return static_cast<int>(m_rows.size()); }
    // Row at an index: order 1 from the lowest price up, 0 in the order of
    // the last fnSortByVolumeEx (price order when the rows changed since).
    const PVHSession* fnGetSession(int index, int order) const;
    double fnGetMaxVolume() const;
    double fnGetTotalVolume() const;
    // Joins neighbouring prices until no more than `limit` rows remain.
    void fnShrink(int limit);
    // Largest volume first; equal volumes the higher price first.
    void fnSortByVolumeEx();

private:
    int Add(int price, int low, int high, double volume);
    std::vector<PVHSession> m_rows;        // by price
    std::vector<int> m_byVolume;           // indexes into m_rows; empty when not sorted
};
