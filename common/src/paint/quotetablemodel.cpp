// The quote-table engine: rows, columns, builds, refreshes and reads.
#include "common/paint/quotetablemodel.h"

#include "common/paint/quotecell.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "qvstock/qvstock.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace quotetable;

namespace {

// A quote field value of a key as a range candidate; kMissing when none.
int Field79(CStockKey* key) { return key ? key->GetField(FID_CHANGE_RATIO) : kMissing; }

// The change time of a refresh: now plus one second.
CTime RefreshTime() { return CTime::GetCurrentTime() + CTimeSpan(1); }

// A missing text and the "--" placeholder count as the same thing: no value to show.
bool IsEmptyOrDashes(const CString& text) { return text.IsEmpty() || text.CompareNoCase("--") == 0; }

// Stores a changed cell with its marks and records a wider text.
void Replace(CQuoteCellValue& old, CQuoteCellValue&& fresh, CDerivedValueCache* cache) {
    // Everything that reads fresh has to run before the move on the last line, which may leave its
    // text empty. A blank or "--" cell gets mark 0 whatever its field, so a value that disappears
    // is not highlighted, though it still counts as changed.
    fresh.m_mark = IsEmptyOrDashes(fresh.m_text) ? 0 : IsHighlightField(fresh.m_fieldId);
    fresh.m_changed = 1;
    if (cache) {
        CString known;
        cache->Lookup(static_cast<UINT>(fresh.m_fieldId), known);
        // When Lookup finds nothing, known stays empty, so the first text with at least one
        // character is recorded. Width here means text length: with "12.5" stored, "112.5"
        // replaces it, while "13.5" does not.
        if (fresh.m_text.GetLength() > known.GetLength()) {
            cache->SetEnabled(1);
            cache->SetAt(static_cast<UINT>(fresh.m_fieldId), fresh.m_text);
        }
    }
    old = std::move(fresh);
}

} // namespace

// ---- cells and the small records ---------------------------------------------------------

bool CQuoteCellValue::SameExtras(const CQuoteCellValue& old) const {
    // A field that is absent here is compared as kMissing, so an old extra that already held
    // kMissing equals one that is no longer there.
    for (const auto& [field, value] : old.m_extras) {
        auto it = m_extras.find(field);
        const int mine = it == m_extras.end() ? kMissing : it->second;
        if (mine != value) return false;
    }
    return true;
}

// On FALSE the caller's text is left as it was, so pass in an empty string if absence has to read
// as empty.
BOOL CDerivedValueCache::Lookup(UINT field, CString& text) const {
    auto it = m_texts.find(field);
    if (it == m_texts.end()) return FALSE;
    text = it->second;
    return TRUE;
}

// ---- refreshing a row ----------------------------------------------------------------------

BOOL CQuoteRowData::RefreshCells(CStockKey* key, CStockKey* related, CStockKey* third,
                                 const CQuoteUpdateContext& context, CDerivedValueCache* cache, BOOL force,
                                 int onlyField) {
    // One time is taken for the whole pass, so the cells formatted in the same refresh share it.
    const CTime now = RefreshTime();
    BOOL any = FALSE;
    for (CQuoteCellValue& old : m_cells) {
        const int n = old.m_fieldId;
        // Zero or a negative onlyField means that no filter applies and the whole row is
        // refreshed.
        if (onlyField > 0 && onlyField != n) continue;
        CQuoteCellValue fresh;
        // Fields 272 and 273 go through FormatCell even if IsDerivedField accepts them.
        // FillListCells makes the same choice, so a list row's built and refreshed cells come from
        // the same formatter.
        if (IsDerivedField(n) && n != 272 && n != 273)
            FormatDerivedCell(key, related, n, fresh, now, context);
        else
            FormatCell(key, related, third, n, fresh, now);
        bool changed = !(fresh == old);
        if (!changed) {
            // Cells that compare equal can still need a repaint, and these tests catch such cases.
            // A forced refresh replaces field 48, and also field 103 for symbol type 17; otherwise
            // a different status, side field or extra decides. Testing key first keeps the type
            // check from reading a null key.
            changed = (n == 48 && force) || (n == 103 && force && key && key->GetSymbolType() == 17) ||
                      ((n == 48 || IsStatusCompareField(n)) && fresh.m_status != old.m_status) ||
                      IsSideFieldChanged(n, fresh.m_field12, old.m_field12) || !fresh.SameExtras(old);
        }
        if (!changed) continue;
        // An unchanged cell never gets here, so its earlier changed flag and mark survive the
        // refresh until ClearCellMarks or SetRowChanged resets them.
        Replace(old, std::move(fresh), cache);
        any = TRUE;
    }
    return any;
}

// Works like RefreshCells, but without a third key, and a null key ends it before any cell is
// formatted.
BOOL CQuoteRowData::RefreshOptionCells(CStockKey* key, CStockKey* related, const CQuoteUpdateContext& context,
                                       CDerivedValueCache* cache, BOOL force, int onlyField) {
    if (!key) return FALSE;
    const CTime now = RefreshTime();
    BOOL any = FALSE;
    for (CQuoteCellValue& old : m_cells) {
        const int n = old.m_fieldId;
        if (onlyField > 0 && onlyField != n) continue;
        CQuoteCellValue fresh;
        const bool derived = (n >= 137 && n <= 144) || (n >= 261 && n <= 273) || n == 320 || n == 321 || n == 373;
        if (derived)
            FormatDerivedCell(key, related, n, fresh, now, context);
        else
            FormatCell(key, related, nullptr, n, fresh, now);
        bool changed = !(fresh == old);
        if (!changed) {
            // Field 268 is treated like 48 here: force replaces it even when equal, and so does a
            // different status.
            const bool priceLike = n == 48 || n == 268;
            changed = (priceLike && force) || (priceLike && fresh.m_status != old.m_status) ||
                      IsSideFieldChanged(n, fresh.m_field12, old.m_field12) ||
                      (IsStatusCompareField(n) && fresh.m_status != old.m_status) || !fresh.SameExtras(old);
        }
        if (!changed) continue;
        Replace(old, std::move(fresh), cache);
        any = TRUE;
    }
    return any;
}

// ---- the engine -----------------------------------------------------------------------------

CQuoteTableModel::~CQuoteTableModel() { DeleteRows(); }

// Column positions are kept, so a caller that wants those gone as well uses RemoveAllRows.
void CQuoteTableModel::DeleteRows() {
    // The rows, the row map and the option rows' symbol map go together: a
    // symbol left mapped to a deleted row would never get a row again.
    m_rows.clear();
    m_rowIndex.clear();
    m_symbolRows.clear();
}

// Positions run over the title's grid row by row, and a repeated field keeps its first position
// without using up a new one. Fields 5, 7, 5, 9 become 5 at 0, 7 at 1 and 9 at 2. With no gaps,
// the number of columns is also the number of cells that FillListCells needs.
void CQuoteTableModel::SetColumnsFromTitle(CQuoteTitleRef* title) {
    m_columns.clear();
    if (!title) return;
    const int rows = title->GetRowCount();
    const int count = title->GetFieldCount();
    int next = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < count; ++c) {
            const int field = title->GetFieldID(r, c);
            if (m_columns.emplace(field, next).second) ++next;
        }
    }
}

// A position is the field's place in the input, because FillCells makes one cell for each entry.
// For 5, 7, 5 the first place of 5 is kept, and the third cell exists but cannot be reached by
// field number.
void CQuoteTableModel::SetColumns(const int* fields, int count) {
    m_columns.clear();
    for (int i = 0; fields && i < count; ++i) m_columns.emplace(fields[i], i);
}

void CQuoteTableModel::SetColumnsFromArray(const CUIntArray& fields) {
    m_columns.clear();
    for (INT_PTR i = 0; i < fields.GetSize(); ++i) m_columns.emplace(static_cast<int>(fields[i]), static_cast<int>(i));
}

// Maps a row key to its place in m_rows, which holds only if rows are stored in the order of keys.
// If a key occurs twice, the later place wins.
void CQuoteTableModel::SetRowKeys(const CUIntArray& keys) {
    m_rowIndex.clear();
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) m_rowIndex[static_cast<int>(keys[i])] = static_cast<int>(i);
}

// Cells follow the order of the fields array and not m_columns, which is why BuildRows may set the
// columns afterwards.
void CQuoteTableModel::FillCells(CQuoteRowData& row, CStockKey* key, CStockKey* related, const int* fields, int count) {
    row.m_cells.clear();
    // A negative count is raised to 0 first, since converting it to size_t would ask for a huge
    // vector.
    row.m_cells.resize(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        CQuoteCellValue cell;
        CQuoteRowData::FormatCell(key, related, nullptr, fields[i], cell, CTime());
        row.m_cells[static_cast<size_t>(i)] = std::move(cell);
    }
}

// Needs m_columns to be set already: it gives both the number of cells and the place of each one.
void CQuoteTableModel::FillListCells(CQuoteRowData& row, CStockKey* key, CStockKey* related, CStockKey* third,
                                     const CQuoteUpdateContext& context, std::map<int, CString>* widest) {
    row.m_cells.clear();
    row.m_cells.resize(m_columns.size());
    for (const auto& [field, index] : m_columns) {
        CQuoteCellValue cell;
        if (IsDerivedField(field) && field != 272 && field != 273)
            CQuoteRowData::FormatDerivedCell(key, related, field, cell, CTime(), context);
        else
            CQuoteRowData::FormatCell(key, related, third, field, cell, CTime());
        // The text must be measured before the cell is moved into the row. On equal length the
        // earlier text stays.
        if (widest) {
            auto it = widest->find(field);
            if (it == widest->end() || it->second.GetLength() < cell.m_text.GetLength()) (*widest)[field] = cell.m_text;
        }
        row.m_cells[static_cast<size_t>(index)] = std::move(cell);
    }
}

void CQuoteTableModel::FillOptionCells(CQuoteRowData& row, CStockKey* key, CStockKey* related,
                                       const CQuoteUpdateContext& context) {
    row.m_cells.clear();
    row.m_cells.resize(m_columns.size());
    for (const auto& [field, index] : m_columns) {
        CQuoteCellValue cell;
        if (IsDerivedField(field) && field != 272 && field != 273)
            CQuoteRowData::FormatDerivedCell(key, related, field, cell, CTime(), context);
        else
            CQuoteRowData::FormatCell(key, related, nullptr, field, cell, CTime());
        row.m_cells[static_cast<size_t>(index)] = std::move(cell);
    }
}

// Makes one row for each row key, even when its symbol is missing or the pool has no key for it.
// Skipping one would shift the later rows away from the positions that SetRowKeys records, and
// FindRow would return the wrong row.
void CQuoteTableModel::BuildRows(CStockkeyPoolMgr* pool, const CStringArray& symbols, const int* fields,
                                 int fieldCount, const CUIntArray& rowKeys) {
    DeleteRows();
    for (INT_PTR i = 0; i < rowKeys.GetSize(); ++i) {
        auto row = std::make_unique<CQuoteRowData>(rowKeys[i]);
        CStockKey* key = pool && i < symbols.GetSize() ? pool->GetPoolStockKey(symbols[i].GetString()) : nullptr;
        FillCells(*row, key, key ? key->GetRelatedStockKey() : nullptr, fields, fieldCount);
        m_rows.push_back(std::move(row));
    }
    SetColumns(fields, fieldCount);
    SetRowKeys(rowKeys);
}

void CQuoteTableModel::BuildListRows(CStockkeyPoolMgr* pool, CStockkeyPoolMgr* relatedPool,
                                     CStockkeyPoolMgr* thirdPool, CStockList* list, CQuoteTitleRef* title,
                                     const CUIntArray& rowKeys, std::map<int, CString>& widest,
                                     const CQuoteUpdateContext& context) {
    // The order matters: DeleteRows clears the row map, so SetRowKeys must follow it, and
    // FillListCells needs the title's columns before the first row is built.
    DeleteRows();
    SetColumnsFromTitle(title);
    SetRowKeys(rowKeys);
    m_rows.reserve(static_cast<size_t>(rowKeys.GetSize()));
    for (INT_PTR i = 0; i < rowKeys.GetSize(); ++i) {
        const UINT rowKey = rowKeys[i];
        auto row = std::make_unique<CQuoteRowData>(rowKey);
        CString symbol;
        if (list) list->GetSymbolIdString(static_cast<int>(rowKey), symbol, FALSE);
        CStockKey* key = pool && !symbol.IsEmpty() ? pool->GetPoolStockKey(symbol.GetString()) : nullptr;
        row->m_tags.RemoveAll();
        GetExtAttrList(key, &row->m_tags);

        double first = kMissingDouble, second = kMissingDouble, third = kMissingDouble;
        CStockKey* related = nullptr;
        CStockKey* thirdKey = nullptr;
        CString underlying;
        if ((context.m_useRelated || context.m_useThirdKey) && key) {
            GetUnderlyingSymbolID(key, underlying, false);
            if (relatedPool) {
                // A row that has no underlying but is itself the reference symbol stands in as its
                // own underlying, so the lookups below can find values under its symbol.
                if (underlying.IsEmpty() && !context.m_referenceSymbol.IsEmpty() &&
                    context.m_referenceSymbol.CompareNoCase(symbol) == 0)
                    underlying = symbol;
                related = relatedPool->GetPoolStockKey(underlying.GetString());
                // The pool needs no null test here, because key is non-null only when it came from
                // that pool.
                if (!related) related = pool->GetPoolStockKey(underlying.GetString());
                // The underlying's value is used only when it is above zero; otherwise the row's
                // own symbol decides. With 0 for the underlying and 1.5 for the symbol, first
                // becomes 1.5. If the symbol has no value either, LookupSymbolValue has already
                // reset first to kMissingDouble.
                if (!LookupSymbolValue(underlying, first, context.m_firstValues) || !(first > 0))
                    LookupSymbolValue(symbol, first, context.m_firstValues);
                if (context.m_useSecond && context.m_useRelated)
                    LookupSymbolValue(underlying, second, context.m_secondValues);
                if (context.m_useThird && context.m_useRelated)
                    LookupSymbolValue(symbol, third, context.m_thirdValues);
            }
            if (thirdPool && context.m_thirdKeys) {
                auto it = context.m_thirdKeys->find(symbol);
                if (it != context.m_thirdKeys->end()) thirdKey = thirdPool->GetPoolStockKey(it->second.GetString());
            }
        }
        // A copy for each row keeps the values pushed here from piling up in the shared context
        // and reaching later rows.
        CQuoteUpdateContext rowContext = context;
        rowContext.m_values.push_back(first);
        if (context.m_useSecond && context.m_useRelated) {
            const CString& ref = context.m_referenceSymbol;
            // Rows tied to the reference symbol, directly or through their underlying, carry
            // first, second and third at the end of m_values; the others carry just first. Second
            // and third are pushed together even when missing, so their order stays fixed.
            const bool applies = !ref.IsEmpty() && (ref.CompareNoCase(symbol) == 0 || ref.CompareNoCase(underlying) == 0);
            if (applies) {
                rowContext.m_values.push_back(second);
                rowContext.m_values.push_back(third);
            }
        }
        // Only rows named in m_rowSet help to decide the widest texts; the others are filled
        // without measuring.
        const bool counts = context.m_rowSet.count(static_cast<int>(rowKey)) != 0;
        FillListCells(*row, key, related, thirdKey, rowContext, counts ? &widest : nullptr);
        m_rows.push_back(std::move(row));
    }
}

void CQuoteTableModel::BuildOptionRows(CStockkeyPoolMgr* optionPool, CStockkeyPoolMgr* underlyingPool,
                                       const CStringArray& symbols, const CUIntArray& fields,
                                       const CUIntArray& rowKeys, const CQuoteUpdateContext& context, bool rebuild) {
    // Symbols and row keys are read by the same index, so their counts must match. This check
    // comes before the delete, so bad input leaves the existing rows in place even on a rebuild.
    if (symbols.GetSize() == 0 || symbols.GetSize() != rowKeys.GetSize()) return;
    if (rebuild) {
        DeleteRows();
        m_symbolRows.clear();
    }
    SetColumnsFromArray(fields);
    for (INT_PTR i = 0; i < symbols.GetSize(); ++i) {
        CStockKey* key = optionPool ? optionPool->GetPoolStockKey(symbols[i].GetString()) : nullptr;
        if (!key) continue;
        const CString id = key->GetID();
        if (id.IsEmpty()) continue;
        CQuoteRowData* row = nullptr;
        std::unique_ptr<CQuoteRowData> fresh;
        auto known = m_symbolRows.find(id);
        // A symbol seen before keeps its row and row key, and its cells are filled again in place.
        // In that case fresh stays null, so nothing is appended below.
        if (known != m_symbolRows.end()) {
            row = FindRow(static_cast<UINT>(known->second));
            if (!row) continue;
        } else {
            fresh = std::make_unique<CQuoteRowData>(rowKeys[i]);
            row = fresh.get();
            // Symbols without a key or an ID are skipped, so the loop index cannot serve as the
            // position. The size of m_symbolRows before the insert does: for A, B, C with B
            // unknown, A gets 0 and C gets 1. Swapping this line with the next would put each
            // position one too high.
            m_rowIndex[static_cast<int>(rowKeys[i])] = static_cast<int>(m_symbolRows.size());
            m_symbolRows[id] = rowKeys[i];
        }
        // A reused row still holds the tags of its earlier fill, so they are cleared before being
        // read again.
        row->m_tags.RemoveAll();
        GetExtAttrList(key, &row->m_tags);
        CString underlying;
        GetUnderlyingSymbolID(key, underlying, false);
        CStockKey* related = underlyingPool ? underlyingPool->GetPoolStockKey(underlying.GetString()) : nullptr;
        FillOptionCells(*row, key, related, context);
        if (fresh) m_rows.push_back(std::move(fresh));
    }
}

void CQuoteTableModel::RemoveAllRows() {
    DeleteRows();
    m_columns.clear();
}

// Blanks the text and value of cells that need a live quote, while rows, columns and the remaining
// cells stay as they are.
void CQuoteTableModel::ResetRows() {
    for (auto& row : m_rows) {
        for (CQuoteCellValue& cell : row->m_cells) {
            if (!NeedsLiveQuote(cell.m_fieldId)) continue;
            cell.m_text = "--";
            cell.m_value = kMissing;
        }
    }
}

int CQuoteTableModel::UpdateRow(CStockKey* key, CStockKey* related, CStockKey* third,
                                const CQuoteUpdateContext& context, UINT rowKey, CDerivedValueCache* cache,
                                BOOL force, int onlyField) {
    if (!key) return 0;
    CQuoteRowData* row = FindRow(rowKey);
    if (!row) return 0;
    const BOOL changed = row->RefreshCells(key, related, third, context, cache, force, onlyField);
    // The 161 range is taken from the key itself, but Update160 reads the stored cell, so it has
    // to run after RefreshCells or it would see the previous value.
    TrackColumn161Range(key);
    Update160(key, rowKey);
    return changed ? 1 : 0;
}

int CQuoteTableModel::UpdateOptionRow(CStockKey* key, CStockKey* related, UINT rowKey, CDerivedValueCache* cache,
                                      const CQuoteUpdateContext& context, BOOL force, int onlyField) {
    if (!key) return 0;
    if (CQuoteRowData* row = FindRow(rowKey)) row->RefreshOptionCells(key, related, context, cache, force, onlyField);
    TrackColumn161Range(key);
    return 0;
}

// ---- reading ---------------------------------------------------------------------------------

CQuoteRowData* CQuoteTableModel::FindRow(UINT rowKey) const {
    if (m_rowIndex.empty()) return nullptr;
    auto it = m_rowIndex.find(static_cast<int>(rowKey));
    // The position is checked as well as the key, since SetRowKeys can fill the map before the
    // rows themselves exist.
    if (it == m_rowIndex.end() || it->second < 0 || it->second >= static_cast<int>(m_rows.size())) return nullptr;
    return m_rows[static_cast<size_t>(it->second)].get();
}

UINT CQuoteTableModel::GetRowKey(int index) const {
    // An index out of range gives 0, which looks the same as a row whose key is 0.
    if (index < 0 || index >= GetRowCount()) return 0;
    return m_rows[static_cast<size_t>(index)]->m_key;
}

BOOL CQuoteTableModel::GetRowTags(int index, CStringArray& tags) const {
    if (index < 0 || index >= GetRowCount()) return FALSE;
    tags.Copy(m_rows[static_cast<size_t>(index)]->m_tags);
    return TRUE;
}

int CQuoteTableModel::FindColumn(int field) const {
    auto it = m_columns.find(field);
    return it == m_columns.end() ? -1 : it->second;
}

// Tells two cases apart: an unknown row gives null, while a known row without that column gives a
// shared default cell. Readers built on this therefore fail only for a missing row.
const CQuoteCellValue* CQuoteTableModel::CellOf(UINT rowKey, int field) const {
    static const CQuoteCellValue fresh;
    const CQuoteRowData* row = FindRow(rowKey);
    if (!row) return nullptr;
    const int index = FindColumn(field);
    if (index < 0 || index >= static_cast<int>(row->m_cells.size())) return &fresh;
    return &row->m_cells[static_cast<size_t>(index)];
}

BOOL CQuoteTableModel::GetCell(UINT rowKey, int field, CQuoteCellValue& cell) const {
    const CQuoteCellValue* c = CellOf(rowKey, field);
    if (!c) return FALSE;
    cell = *c;
    return TRUE;
}

// Without a row the result is kMissing and text is not touched.
int CQuoteTableModel::GetCellText(UINT rowKey, int field, CString& text) const {
    const CQuoteCellValue* c = CellOf(rowKey, field);
    if (!c) return kMissing;
    text = c->m_text;
    return c->m_value;
}

double CQuoteTableModel::GetCellValue(UINT rowKey, int field, double factor, CString& text) const {
    const CQuoteCellValue* c = CellOf(rowKey, field);
    if (!c) return std::numeric_limits<double>::min();
    text = c->m_text;
    double v = c->m_value;
    // Negative values and factors of zero or less leave the value unscaled. In a factor column,
    // 250 with factor 0.5 reads as 125; the text is returned as stored.
    if (factor > 0 && c->m_value >= 0 && IsFactorColumn(field)) v *= factor;
    return v;
}

int CQuoteTableModel::GetCellState(UINT rowKey, int field) const {
    const CQuoteCellValue* c = CellOf(rowKey, field);
    return c ? c->m_changed : kMissing;
}

int CQuoteTableModel::GetCellMark(UINT rowKey, int field) const {
    const CQuoteCellValue* c = CellOf(rowKey, field);
    return c ? c->m_mark : kMissing;
}

// Takes a cell position, as FindColumn returns it, and not a field number.
BOOL CQuoteTableModel::ClearCellMarks(UINT rowKey, int cellIndex) {
    CQuoteRowData* row = FindRow(rowKey);
    if (!row || cellIndex < 0 || cellIndex >= static_cast<int>(row->m_cells.size())) return FALSE;
    row->m_cells[static_cast<size_t>(cellIndex)].m_mark = 0;
    row->m_cells[static_cast<size_t>(cellIndex)].m_changed = 0;
    return TRUE;
}

void CQuoteTableModel::SetRowChanged(UINT rowKey, int flag) {
    if (CQuoteRowData* row = FindRow(rowKey))
        for (CQuoteCellValue& cell : row->m_cells) cell.m_changed = flag;
}

// ---- ranges ----------------------------------------------------------------------------------

namespace {
void Recalc(const std::vector<std::unique_ptr<CQuoteRowData>>& rows, int index, int& largest, int& smallest) {
    // Both ends start at 0, so the range always includes zero: 120 and -35 give 120 and -35, but
    // 40 and 75 give 75 and 0. No column or no rows gives 0 and 0.
    largest = smallest = 0;
    if (index < 0) return;
    for (const auto& row : rows) {
        if (index >= static_cast<int>(row->m_cells.size())) continue;
        const int v = row->m_cells[static_cast<size_t>(index)].m_value;
        if (v == kMissing) continue;
        largest = std::max(largest, v);
        smallest = std::min(smallest, v);
    }
}
} // namespace

void CQuoteTableModel::RecalcColumn161Range() { Recalc(m_rows, FindColumn(161), m_max161, m_min161); }

void CQuoteTableModel::RecalcColumn160Range() { Recalc(m_rows, FindColumn(160), m_max160, m_min160); }

// Only ever widens the range. When the value at one end falls back, RecalcColumn161Range is needed
// to narrow it from the stored cells.
BOOL CQuoteTableModel::TrackColumn161Range(CStockKey* key) {
    const int v = Field79(key);
    if (v == kMissing) return FALSE;
    BOOL moved = FALSE;
    if (v > m_max161) {
        m_max161 = v;
        moved = TRUE;
    }
    if (v < m_min161) {
        m_min161 = v;
        moved = TRUE;
    }
    return moved;
}

BOOL CQuoteTableModel::TrackColumn160Max(CStockKey* key) {
    if (!key) return FALSE;
    CString text;
    const double d = key->GetDoubleFieldString(160, text);
    // Converting a double outside the int range is undefined, so it is refused first. Written as a
    // negated test, it also refuses NaN, for which both comparisons are false. A value such as
    // 12.9 then counts as 12.
    if (!(d > -2147483649.0 && d < 2147483648.0)) return FALSE;
    const int v = static_cast<int>(std::trunc(d));
    if (v == kMissing || v <= m_max160) return FALSE;
    m_max160 = v;
    return TRUE;
}

BOOL CQuoteTableModel::Update160(CStockKey* key, UINT rowKey) {
    const CQuoteRowData* row = key ? FindRow(rowKey) : nullptr;
    const int index = FindColumn(160);
    if (!row || index < 0 || index >= static_cast<int>(row->m_cells.size())) return FALSE;
    const int v = row->m_cells[static_cast<size_t>(index)].m_value;
    if (v == kMissing || v <= m_max160) return FALSE;
    m_max160 = v;
    return TRUE;
}

BOOL CQuoteTableModel::GetColumnRange(int field, int& largest, int& smallest) const {
    // FID_CHANGE_RATIO shares the range of 161, because TrackColumn161Range feeds that range from
    // this very field. For an unsupported field both outputs are left alone.
    if (field == 161 || field == FID_CHANGE_RATIO) {
        largest = m_max161;
        smallest = m_min161;
        return TRUE;
    }
    if (field == 160) {
        largest = m_max160;
        smallest = m_min160;
        return TRUE;
    }
    return FALSE;
}

BOOL CQuoteTableModel::LookupSymbolValue(const CString& symbol, double& value,
                                         const CQuoteUpdateContext::SymbolValues* map) {
    // The output is reset before the search, so a failed lookup leaves kMissingDouble and not the
    // value of an earlier call.
    value = kMissingDouble;
    if (!map || map->empty()) return FALSE;
    auto it = map->find(symbol);
    if (it == map->end()) return FALSE;
    value = it->second;
    return TRUE;
}
