#pragma once
// The price levels of one side of the bid/ask detail table: a price and the
// volume at it, taken from one entry of the symbol's price-level ticks.
//
// CPriceLevelArray holds one side's levels: records 0 .. GetLastIndex() are
// in use (none at -1), the records after them up to the size are spare and
// never read. The caller keeps -1 <= last index < size; the array checks
// nothing. Growing the size adds new records (price missing, volume 0).
#include "win32/afxcoll.h"
#include "win32/types.h"

class CPriceLevel {
public:
    static constexpr int kMissingPrice = static_cast<int>(0x80000000u);

    CPriceLevel() = default;
    CPriceLevel(const CPriceLevel&) = default;
    CPriceLevel& operator=(const CPriceLevel&) = default;
    virtual ~CPriceLevel() = default;

    void Set(int price, int volume) {
        m_price = price;
        m_volume = volume;
    }
    int GetPrice() const { return m_price; }
    int GetVolume() const { return m_volume; }

private:
    int m_price = kMissingPrice;
    int m_volume = 0;
};

// -1 when the first record's price is lower (signed), else 1, equal prices
// included; never 0. The comparison of qsort over CPriceLevel records.
int ComparePriceLevels(const void* first, const void* second);

class CPriceLevelArray : public CArray<CPriceLevel, const CPriceLevel&> {
public:
    CPriceLevelArray() = default;

    void SetLastIndex(int index) { m_lastIndex = index; }
    int GetLastIndex() const { return m_lastIndex; }
    // Sorts the records in use in place with qsort; spare records stay.
    void Sort(int (*compare)(const void*, const void*));
    // Nothing while none is in use; else the first size (`all`) or last
    // index + 1 records get price 0 and volume 0. Neither the last index nor
    // the size changes.
    void ResetLevels(BOOL all);

private:
    int m_lastIndex = -1;
};
