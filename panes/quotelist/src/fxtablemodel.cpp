// The cross-rate model of the foreign-exchange table.
#include "panes/quotelist/fxtablemodel.h"

#include "qvstock/stockkey.h"

#include <cstdlib>

namespace {

// Marks a cell without a rate. Being negative, it fails every "> 0" test just as an absent price
// does.
constexpr double kMissing = -2147483648.0;

// Position 0 is the base currency, which has no key and always passes; position k needs a non-null
// stores[k - 1].
bool HasStore(const CFXTableModel::Stores& stores, int position) {
    return position < 1 || (position - 1 < static_cast<int>(stores.size()) && stores[static_cast<size_t>(position - 1)]);
}

// Field 6 steps in when the asked field is not positive. Text that is no number reads as 0, so the
// result may still be 0 or less.
double PriceOf(const CStockKey* key, int field) {
    CString text;
    key->GetFieldString(field, text, 0);
    double value = std::atof(text);
    if (value <= 0) {
        key->GetFieldString(6, text, 0);
        value = std::atof(text);
    }
    return value;
}

// A symbol's direction text; none for a symbol beyond the texts.
CString DirectionOf(const CFXTableModel::Directions& directions, int k) {
    return k >= 0 && k < static_cast<int>(directions.size()) ? directions[static_cast<size_t>(k)] : CString();
}

} // namespace

// Null before Build, after Clear and for an unknown position, which the cell getters rely on.
CFXRateRow* CFXTableModel::FindRow(int position) const {
    if (!m_rows) return nullptr;
    for (const auto& row : *m_rows)
        if (row->index == position) return row.get();
    return nullptr;
}

// The count includes the base currency, so it is one more than the number of stores. Null stores
// leave the present model untouched.
void CFXTableModel::Build(const Stores* stores, const Directions& directions, int count) {
    if (!stores) return;
    m_rows = std::make_unique<std::vector<std::unique_ptr<CFXRateRow>>>();
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<CFXRateRow>();
        row->index = i;
        row->cells.resize(static_cast<size_t>(count));
        m_rows->push_back(std::move(row));
    }
    // ComputeAll loops up to m_count, so it must be set first.
    m_count = count;
    ComputeAll(*stores, directions);
}

void CFXTableModel::Clear() { m_rows.reset(); }

// A bid of 30 and an ask of 31 give 30.5, and a lone positive side is used as it is. With neither,
// the result is 0 or less and callers treat it as no price.
double CFXTableModel::GetMidPrice(const CStockKey* key) {
    if (!key) return kMissing;
    const double bid = PriceOf(key, 49);
    const double ask = PriceOf(key, 50);
    if (bid > 0 && ask > 0) return (bid + ask) * 0.5;
    if (bid > 0) return bid;
    if (ask > 0) return ask;
    return bid;
}

// Row 0 and column 0 come from a key's price, all other cells from row 0. A price of 4 marked "f"
// gives 0.25 in row 0 and 4 in column 0; marked "t" it is the other way round.
double CFXTableModel::ComputeCell(const Stores& stores, int r, int c, CString& text, const Directions& directions) const {
    text = "--";
    if (!HasStore(stores, r) || !HasStore(stores, c)) return kMissing;
    double result = kMissing;
    if (r == c) {
        result = 1.0;
    } else if (r == 0) {
        const double d = GetMidPrice(stores[static_cast<size_t>(c - 1)]);
        if (d <= 0) return d;
        result = DirectionOf(directions, c - 1) == "f" ? 1.0 / d : d;
    } else if (c == 0) {
        const double d = GetMidPrice(stores[static_cast<size_t>(r - 1)]);
        if (d <= 0) return d;
        result = DirectionOf(directions, r - 1) == "t" ? 1.0 / d : d;
    } else {
        CFXRateRow* top = FindRow(0);
        const double f = top ? top->cells[static_cast<size_t>(c)].value : kMissing;
        const double e = top ? top->cells[static_cast<size_t>(r)].value : kMissing;
        // If row 0 holds 4 for the column and 2 for the row, the cell becomes 2.0000. Row 0 must
        // therefore be up to date before other rows are computed.
        result = f > 0 && e > 0 ? f / e : 0;
    }
    if (result > 0) text.Format("%.4f", result);
    else text = "--";
    return result;
}

// The rows were built in ascending order, so row 0 is finished before the cross rates read it.
void CFXTableModel::ComputeAll(const Stores& stores, const Directions& directions) {
    if (!m_rows) return;
    for (const auto& row : *m_rows)
        for (int c = 0; c < m_count; ++c) {
            CFXRateCell cell;
            cell.value = ComputeCell(stores, row->index, c, cell.text, directions);
            row->cells[static_cast<size_t>(c)] = cell;
        }
}

// Recomputes column a in every row and then row a, the only cells that depend on this symbol
// directly. Row 0 comes first in the column pass, so the cross rates see its new value.
int CFXTableModel::UpdateSymbol(const Stores& stores, int a, const Directions& directions) {
    if (!m_rows || a < 0 || a >= m_count) return 1;
    const CTime expiry(CTime::GetCurrentTime().GetTime() + 1);
    auto update = [&](CFXRateRow& row, int column) {
        CFXRateCell& cell = row.cells[static_cast<size_t>(column)];
        CString text;
        const double value = ComputeCell(stores, row.index, column, text, directions);
        // Compared as shown: 1.00001 and 1.00002 both read "1.0000", so the cell keeps its old
        // value and does not flash.
        if (text == cell.text) return;
        cell.text = text;
        cell.value = value;
        cell.changed = 1;
        cell.expiry = expiry;
        cell.position = -1;
    };
    for (const auto& row : *m_rows) update(*row, a);
    if (CFXRateRow* row = FindRow(a))
        for (int j = 0; j < m_count; ++j) update(*row, j);
    return 1;
}

// For a cell outside the table the caller's text is left unchanged.
double CFXTableModel::GetCellText(int row, int column, CString& text) const {
    CFXRateRow* r = FindRow(row);
    if (!r || column < 0 || column >= static_cast<int>(r->cells.size())) return kMissing;
    text = r->cells[static_cast<size_t>(column)].text;
    return r->cells[static_cast<size_t>(column)].value;
}

int CFXTableModel::IsCellChanged(int row, int column) const {
    CFXRateRow* r = FindRow(row);
    return r && column >= 0 && column < static_cast<int>(r->cells.size()) ? r->cells[static_cast<size_t>(column)].changed : 0;
}

CTime CFXTableModel::GetCellExpiry(int row, int column) const {
    CFXRateRow* r = FindRow(row);
    return r && column >= 0 && column < static_cast<int>(r->cells.size()) ? r->cells[static_cast<size_t>(column)].expiry
                                                                          : CTime();
}

void CFXTableModel::ClearCellChanged(int row, int column) {
    CFXRateRow* r = FindRow(row);
    if (r && column >= 0 && column < static_cast<int>(r->cells.size())) r->cells[static_cast<size_t>(column)].changed = 0;
}

// Keeps the rows and blanks their cells, so the table holds its shape until rates are computed
// again.
void CFXTableModel::ResetAll() {
    if (!m_rows) return;
    for (const auto& row : *m_rows)
        for (size_t c = 0; c < row->cells.size(); ++c) {
            CFXRateCell& cell = row->cells[c];
            cell.text = "--";
            cell.value = kMissing;
            cell.position = static_cast<int>(c);
            cell.changed = 0;
            cell.expiry = CTime();
        }
}
