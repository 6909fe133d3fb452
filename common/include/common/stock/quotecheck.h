#pragma once
// Shared rules for frequency codes and quote values: the order in which chart
// frequencies and K-line status indexes are offered, the tests that tell a
// present quote value from the missing marker, the alternative price fields
// of listed stocks in special trading states, and the quote calls that depend
// on the symbol type.
#include "win32/cstring.h"
#include "win32/types.h"

class CStockAttr;
class CStockKey;

// Walks chart frequency codes (1-22) in display order; 23 is the end.
class CFreqIterator {
public:
    static constexpr int kEnd = 23;
    explicit CFreqIterator(int code = 1);
    static CFreqIterator Begin() { return CFreqIterator(1); }
    static CFreqIterator End() { return CFreqIterator(kEnd); }
    CFreqIterator& operator++();
    BOOL operator!=(const CFreqIterator& o) const { return m_code != o.m_code; }
    int operator*() const { return m_code; }
    // Position of the code in the display order; 22 when it is not there.
    int IndexOf() const;

private:
    int m_code;
};

// Walks the K-line chart's status index values: 21, 0, 1, ..., 20, 22.
class CStatusIdxIterator {
public:
    static constexpr int kBegin = 21;
    static constexpr int kEnd = 22;
    explicit CStatusIdxIterator(int value = kBegin);
    static CStatusIdxIterator Begin() { return CStatusIdxIterator(kBegin); }
    static CStatusIdxIterator End() { return CStatusIdxIterator(kEnd); }
    CStatusIdxIterator& operator++();
    CStatusIdxIterator& operator--();
    BOOL operator!=(const CStatusIdxIterator& o) const { return m_value != o.m_value; }
    int operator*() const { return m_value; }

private:
    int m_value;
};

// ---- value tests (0x80000000 / -2147483648.0 is the missing marker) ----
BOOL IsValidPositive(int value);
BOOL IsValidSecondOfDay(int value);           // 1 to 86400
// Symbol type 6 with sub type 1 takes zero and negative values too.
BOOL IsValidQuoteValue(int value, int symbolType, int subType);
BOOL IsValidNonNegative(double value);

// ---- alternative price fields ----
// Whether a listed stock in a special trading state shows its prices from the
// alternative fields (MapFieldCodeChar).
BOOL UsesStatusPriceField(const CStockKey* key);
int MapFieldCodeChar(int field);

// ---- calls that depend on the symbol type ----
int GetQuoteScale(const CStockKey* key);     // field 176 for emerging stocks, else 128
CString GetEmergingStockFormat(const CStockAttr* attr, int value, double scale);
CString GetEmergingStockUnit(const CStockKey* key);
