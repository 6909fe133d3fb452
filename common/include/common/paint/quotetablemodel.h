#pragma once
// The quote-table engine: the data side of every quote grid (quote list,
// derived and compare lists of the tick pane, option T-quote, sector index
// information, Hong Kong windows).
//
// One row per symbol, one cell per column. A column is a quote field id (as
// CStockKey::GetField takes), a row is found by a row key that the owner
// chooses (as a rule the symbol's index in its list). Each cell holds the
// text shown and a scaled value formatted from the symbol's key (see
// quotetableformat), plus the change marks: on every refresh the engine
// compares the new cell with the one it holds and keeps the old cell when
// nothing that matters changed, so that the owner's grid repaints and
// highlights only the cells that did.
//
// Everything runs on the user-interface thread; nothing is locked.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/timeutil.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class CStockKey;
class CStockkeyPoolMgr;
class CStockList;
class CQuoteTitleRef;

namespace quotetable {

// The missing value of integer cells (0x80000000) and of floating values.
inline constexpr int kMissing = static_cast<int>(0x80000000u);
inline constexpr double kMissingDouble = -2147483648.0;

// Column classes (quote field ids).
// Computed from the symbol, its underlying and the owner's parameters:
// 137-144, 213, 261-273, 320, 321, 373.
BOOL IsDerivedField(int field);
// Always through the warrant calculator: 141, 261-264.
BOOL IsWarrantOnlyField(int field);
// FALSE for the columns shown without a live quote (codes, names, static
// attributes); TRUE for every other column.
BOOL NeedsLiveQuote(int field);
// 0 for the columns whose change is never highlighted, 1 otherwise.
int IsHighlightField(int field);
// A change of quote field 5 (market state) marks these cells changed:
// 1, 2, 47, 155-157, 164.
BOOL IsStatusCompareField(int field);
// TRUE for 49 and 50 when the two values of quote field 12 differ.
BOOL IsSideFieldChanged(int field, int newField12, int oldField12);
// Option symbol types: 6, 7, 9, 10, 13, 14, 18, 19.
BOOL IsOptionSymbolType(int symbolType);
// Columns with the price extras (48, 10, 11).
BOOL IsPriceColumn(int field);
// Columns that GetCellValue multiplies by the caller's unit.
BOOL IsFactorColumn(int field);
// The underlying symbol id of a key (empty without one); with bExchangeOnly
// only its exchange part.
void GetUnderlyingSymbolID(CStockKey* key, CString& id, bool bExchangeOnly);
// The cross-market flag handed to the warrant calculator.
BOOL GetWarrantCrossMarketFlag(CStockKey* key, CStockKey* related);
// Non-zero when symbol table 112 (the symbol's exchange code) has an entry.
int HasSymbolTableEntry(CStockKey* key);

} // namespace quotetable

// One cell. Copied by value.
class CQuoteCellValue {
public:
    CQuoteCellValue() = default;
    CQuoteCellValue(const CQuoteCellValue&) = default;
    CQuoteCellValue(CQuoteCellValue&&) noexcept = default;
    CQuoteCellValue& operator=(const CQuoteCellValue&) = default;
    CQuoteCellValue& operator=(CQuoteCellValue&&) noexcept = default;
    virtual ~CQuoteCellValue() = default;

    // Equal when value, field id and text are equal (texts byte by byte).
    bool operator==(const CQuoteCellValue& other) const {
        return m_value == other.m_value && m_fieldId == other.m_fieldId && m_text == other.m_text;
    }
    // The extras of this (new) cell equal those of `old`: every key of the
    // old cell's extras has the same value here (a missing key counts as
    // missing); keys only found here do not count.
    bool SameExtras(const CQuoteCellValue& old) const;

    std::map<int, int> m_extras;            // auxiliary quote values, used only for change detection
    int m_value = 0;                        // scaled value; kMissing; -1 while the symbol has no quote
    CString m_text;                         // the text shown
    int m_fieldId = 0;                      // the column's quote field id
    int m_mark = 1;                         // highlight of the last change: 1 highlight, 0 none
    int m_changed = 0;                      // 1 when the last refresh changed the cell
    int m_field12 = quotetable::kMissing;   // quote field 12 at the last formatting (-1 without quote)
    int m_status = quotetable::kMissing;    // quote field 5 at the last formatting (-1 without quote)
    CTime m_changeTime;                     // time of the refresh that produced the cell (0 after a build)
};

// The scratch record that an owner fills for a build or an update.
class CQuoteUpdateContext {
public:
    using SymbolValues = std::map<CString, double>;
    void Clear() { *this = CQuoteUpdateContext(); }

    std::map<int, int> m_rowSet;                    // row keys whose texts count for the widest texts
    const SymbolValues* m_firstValues = nullptr;    // per-symbol first parameter
    CString m_referenceSymbol;                      // where the second and third parameters apply
    const SymbolValues* m_secondValues = nullptr;
    bool m_useSecond = false;
    const SymbolValues* m_thirdValues = nullptr;
    bool m_useThird = false;
    const std::map<CString, CString>* m_thirdKeys = nullptr;   // symbol id -> id of its third symbol
    bool m_useRelated = false;
    bool m_useThirdKey = false;
    std::vector<double> m_values;                   // handed unchanged to the calculators
};

// An owner's record of the widest text met per quote field.
class CDerivedValueCache {
public:
    CDerivedValueCache() { Reset(); }
    void Reset() {
        m_texts.clear();
        m_wider = 0;
        m_relayout = 1;
    }
    BOOL Lookup(UINT field, CString& text) const;
    void SetAt(UINT field, const CString& text) { m_texts[field] = text; }
    // Set by the engine when a text longer than the recorded one arrived.
    int IsEnabled() const { return m_wider; }
    void SetEnabled(int on) { m_wider = on; }
    // Set by the owner when it wants a full relayout.
    int IsUpdated() const { return m_relayout; }
    void SetUpdated(int on) { m_relayout = on; }

private:
    std::unordered_map<UINT, CString> m_texts;
    int m_wider = 0;
    int m_relayout = 1;
};

// One row of the engine.
class CQuoteRowData {
public:
    explicit CQuoteRowData(UINT key = 0) : m_key(key) {}
    CQuoteRowData(const CQuoteRowData&) = delete;
    CQuoteRowData& operator=(const CQuoteRowData&) = delete;
    virtual ~CQuoteRowData() = default;

    // Fills `cell` for one field of a key (the column table of the
    // formatter); `related` is the underlying or related key, `third` an
    // optional third key.
    static void FormatCell(CStockKey* key, CStockKey* related, CStockKey* third, int field, CQuoteCellValue& cell,
                           CTime changeTime);
    // Fills a derived (option, warrant) column.
    static void FormatDerivedCell(CStockKey* key, CStockKey* related, int field, CQuoteCellValue& cell,
                                  CTime changeTime, const CQuoteUpdateContext& context);
    // The cell value of an option or warrant field; sets the text ("--").
    static int CalcDerivedValue(CStockKey* key, CStockKey* related, int field, CString& text,
                                const std::vector<double>& values);

    // Refreshes the cells of an update; TRUE when a cell changed.
    BOOL RefreshCells(CStockKey* key, CStockKey* related, CStockKey* third, const CQuoteUpdateContext& context,
                      CDerivedValueCache* cache, BOOL force, int onlyField);
    BOOL RefreshOptionCells(CStockKey* key, CStockKey* related, const CQuoteUpdateContext& context,
                            CDerivedValueCache* cache, BOOL force, int onlyField);

    UINT m_key = 0;
    CStringArray m_tags;                    // the distinct entries of extended attribute 12 "V1"
    std::vector<CQuoteCellValue> m_cells;   // one per column, at the column's cell index
};

class CQuoteTableModel {
public:
    CQuoteTableModel() = default;
    virtual ~CQuoteTableModel();
    CQuoteTableModel(const CQuoteTableModel&) = delete;
    CQuoteTableModel& operator=(const CQuoteTableModel&) = delete;

    // ---- rows and columns ----
    // Columns from a column set, stacked row by stacked row; each field id
    // gets one cell index, in the order met.
    void SetColumnsFromTitle(CQuoteTitleRef* title);
    void SetColumns(const int* fields, int count);
    void SetColumnsFromArray(const CUIntArray& fields);
    void SetRowKeys(const CUIntArray& keys);
    // Plain rows: one per row key, the key of symbols[i] from the pool.
    void BuildRows(CStockkeyPoolMgr* pool, const CStringArray& symbols, const int* fields, int fieldCount,
                   const CUIntArray& rowKeys);
    // List rows: symbols from the list by row key, columns from the set,
    // derived columns through the context's parameters; the texts of rows in
    // the context's row set enter `widest`.
    void BuildListRows(CStockkeyPoolMgr* pool, CStockkeyPoolMgr* relatedPool, CStockkeyPoolMgr* thirdPool,
                       CStockList* list, CQuoteTitleRef* title, const CUIntArray& rowKeys,
                       std::map<int, CString>& widest, const CQuoteUpdateContext& context);
    // Option rows; without `rebuild` known symbols are refreshed in place and
    // new ones appended. Nothing unless the symbol and row-key arrays have the
    // same non-zero length.
    void BuildOptionRows(CStockkeyPoolMgr* optionPool, CStockkeyPoolMgr* underlyingPool, const CStringArray& symbols,
                         const CUIntArray& fields, const CUIntArray& rowKeys, const CQuoteUpdateContext& context,
                         bool rebuild);
    void RemoveAllRows();
    // Cells of columns that need a live quote show "--" (value missing).
    void ResetRows();

    // ---- updates ----
    // Refreshes the row's cells (all, or the one of `onlyField` when above
    // 0); 1 when a cell changed, 0 otherwise or for a null key or unknown row.
    int UpdateRow(CStockKey* key, CStockKey* related, CStockKey* third, const CQuoteUpdateContext& context,
                  UINT rowKey, CDerivedValueCache* cache, BOOL force, int onlyField);
    // The option variant; the row need not exist (the field-79 range is still
    // widened). Returns 0.
    int UpdateOptionRow(CStockKey* key, CStockKey* related, UINT rowKey, CDerivedValueCache* cache,
                        const CQuoteUpdateContext& context, BOOL force, int onlyField);

    // ---- reading (every read copies) ----
    CQuoteRowData* FindRow(UINT rowKey) const;
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    UINT GetRowKey(int index) const;
    BOOL GetRowTags(int index, CStringArray& tags) const;
    // Copies the cell text; the cell value, kMissing for a missing row.
    int GetCellText(UINT rowKey, int field, CString& text) const;
    // The value as a double; columns of IsFactorColumn with a value of 0 or
    // more are multiplied by `factor` when it is above 0. A missing row gives
    // the smallest positive normal double.
    double GetCellValue(UINT rowKey, int field, double factor, CString& text) const;
    int GetCellState(UINT rowKey, int field) const;   // changed flag
    int GetCellMark(UINT rowKey, int field) const;    // highlight mark
    // A copy of a cell; FALSE for a missing row (cell untouched).
    BOOL GetCell(UINT rowKey, int field, CQuoteCellValue& cell) const;
    // Clears the mark and the changed flag of one cell; FALSE when missing.
    BOOL ClearCellMarks(UINT rowKey, int cellIndex);
    void SetRowChanged(UINT rowKey, int flag);
    BOOL HasSymbolRow(const CString& symbol) const { return m_symbolRows.count(symbol) != 0; }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // The cell index of a field, -1 when it is no column.
    int FindColumn(int field) const;

    // ---- ranges of the bar columns ----
    void RecalcColumn161Range();
    void RecalcColumn160Range();
    // Widen column 161's range to the key's change ratio (quote field 79,
    // ignored when missing); TRUE when a bound moved.
    BOOL TrackColumn161Range(CStockKey* key);
    // Raise column 160's maximum to the key's own field 160 (its double
    // value truncated toward zero); TRUE when it moved.
    BOOL TrackColumn160Max(CStockKey* key);
    // Raise column 160's maximum to the cell of row `rowKey`; TRUE when it moved.
    BOOL Update160(CStockKey* key, UINT rowKey);
    int GetColumn161Max() const { return m_max161; }
    int GetColumn161Min() const { return m_min161; }
    int GetColumn160Max() const { return m_max160; }
    int GetColumn160Min() const { return m_min160; }
    // The bar range of a column (161 and 79 read column 161's, 160 its own);
    // FALSE for other fields.
    BOOL GetColumnRange(int field, int& largest, int& smallest) const;

    static BOOL LookupSymbolValue(const CString& symbol, double& value, const CQuoteUpdateContext::SymbolValues* map);

private:
    void DeleteRows();
    void FillCells(CQuoteRowData& row, CStockKey* key, CStockKey* related, const int* fields, int count);
    void FillListCells(CQuoteRowData& row, CStockKey* key, CStockKey* related, CStockKey* third,
                       const CQuoteUpdateContext& context, std::map<int, CString>* widest);
    void FillOptionCells(CQuoteRowData& row, CStockKey* key, CStockKey* related, const CQuoteUpdateContext& context);
    const CQuoteCellValue* CellOf(UINT rowKey, int field) const;

    std::vector<std::unique_ptr<CQuoteRowData>> m_rows;
    std::unordered_map<int, int> m_columns;     // field id -> cell index
    std::unordered_map<int, int> m_rowIndex;    // row key -> index in m_rows
    std::map<CString, double> m_symbolRows;     // option rows: symbol id -> row key
    int m_max161 = 0, m_min161 = 0;
    int m_max160 = 0, m_min160 = 0;
};
