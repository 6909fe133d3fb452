#pragma once
// The cross-rate model of the foreign-exchange table: a square of N + 1
// currencies, position 0 the base currency and position k the k-th symbol of
// the table's list. Cell (r, c) holds the rate between positions r and c: 1 on
// the diagonal, the symbol's mid price (or its reciprocal, by the symbol's
// direction text "t" or "f") in row 0 and column 0, and the quotient of two
// row-0 rates elsewhere. Each cell keeps its rate as a number and as the
// four-decimal text the table paints, and a change mark with its expiry.
//
// The model subscribes nothing and keeps no store: the window passes its keys
// (entry k - 1 for position k, null for a symbol without one) and direction
// texts to every call that computes.
#include "win32/cstring.h"
#include "win32/timeutil.h"

#include <memory>
#include <vector>

class CStockKey;

struct CFXRateCell {
    virtual ~CFXRateCell() = default;
    CString text = "--";
    double value = -2147483648.0;
    int position = -1;
    int changed = 0;
    CTime expiry;
};

struct CFXRateRow {
    virtual ~CFXRateRow() = default;
    std::vector<CFXRateCell> cells;
    int index = 0;
};

class CFXTableModel {
public:
    using Stores = std::vector<CStockKey*>;
    using Directions = std::vector<CString>;

    // Count rows of count computed cells; nothing without stores.
    void Build(const Stores* stores, const Directions& directions, int count);
    // Deletes the rows; the count stays.
    void Clear();
    // Recomputes column a in every row, then row a, marking every cell whose
    // text changed (expiry: now + 1 second). Returns 1.
    int UpdateSymbol(const Stores& stores, int a, const Directions& directions);
    // The cell's text into `text` and its value; a row that does not exist
    // leaves `text` alone and gives the missing value.
    double GetCellText(int row, int column, CString& text) const;
    int IsCellChanged(int row, int column) const;
    CTime GetCellExpiry(int row, int column) const;
    void ClearCellChanged(int row, int column);
    // Every cell "--", the missing value, its column as position, unmarked.
    void ResetAll();
    void ComputeAll(const Stores& stores, const Directions& directions);
    double ComputeCell(const Stores& stores, int row, int column, CString& text, const Directions& directions) const;
    // The middle of bid (field 49) and ask (50), each falling back to the
    // reference price (6); the missing value without a store.
    static double GetMidPrice(const CStockKey* key);

    int GetCount() const { return m_count; }
    BOOL IsBuilt() const { return m_rows != nullptr; }

private:
    CFXRateRow* FindRow(int position) const;

    std::unique_ptr<std::vector<std::unique_ptr<CFXRateRow>>> m_rows;
    int m_count = 0;
};
