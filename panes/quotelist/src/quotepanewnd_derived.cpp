// The quote list's derived columns: warrant and option values computed from
// each row's underlying and a volatility per symbol. The underlyings of the
// rows in the subscribed window are subscribed once each in a pool of their
// own; a trade of one recomputes the derived cells of its rows. The related
// columns (66, 217) read another listing of each row's instrument, which a
// pool of its own holds the same way.
#include "panes/quotelist/quotepanewnd.h"

#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

#include <algorithm>

namespace {

constexpr double kNone = -2147483648.0;
constexpr int kDerivedFields[] = {114, 151, 137, 138, 139, 140, 144, 265, 266, 267, 208, 268,
                                  269, 270, 143, 142, 141, 271, 213, 272, 273, 320, 321, 373};
constexpr int kVolatilityField = 141;
// The derived fields that the warrants' base values (strike, ratio) feed.
constexpr int kBaseDependentFields[] = {137, 138, 139, 140, 144, 265, 266, 267, 143, 142, 271, 320};
constexpr int kRelatedFields[] = {66, 217};
// The linked chain of a listing is short (a continuous month, its contract,
// the sibling contract); a longer walk means a loop.
constexpr int kMaxLinkSteps = 8;

// The first key along the quote library's chain of linked keys that is not
// the key's own read symbol: from a key, the next linked key answers unless
// the key reads under that key's id, in which case the walk goes on there.
CString WalkLinkedChain(CStockKey* key) {
    CStockKey* at = key;
    for (int step = 0; at && step < kMaxLinkSteps; ++step) {
        const CString readId = at->GetReadID();
        CStockKey* next = at->GetNextLinkedKey();
        if (!next) return CString();
        const CString nextId = next->GetID();
        if (readId.IsEmpty() || readId.CompareNoCase(nextId) != 0) return nextId;
        at = next;
    }
    return CString();
}

template <size_t N>
BOOL CollectShown(const CQuoteTitleRef* title, const int (&table)[N], std::vector<int>& out) {
    out.clear();
    if (!title) return FALSE;
    for (int field : table) {
        bool shown = false;
        for (int row = 0; row < std::max(title->GetRowCount(), 1) && !shown; ++row)
            for (int c = 0; c < title->GetFieldCount() && !shown; ++c)
                shown = title->GetFieldID(row, c) == field;
        if (shown) out.push_back(field);
    }
    return !out.empty();
}

// Warrant field 141 of a key, the volatility its price implies, in percent
// as the calculators take it.
double ImpliedVolatility(CStockKey* key, CStockKey* underlying) {
    if (!key) return kNone;
    std::vector<double> params;
    CString text;
    const double v = key->GetWarrantFieldString(kVolatilityField, nullptr, &params,
                                                quotetable::GetWarrantCrossMarketFlag(key, underlying), text);
    return v == QV_MISSING_DBL || !(v > 0) ? kNone : v * 100.0;
}

// The analysis' own volatility (a fraction) in percent.
double Percent(double fraction) { return fraction == kNone ? kNone : fraction * 100.0; }

} // namespace

BOOL CQuotePaneWnd::CollectDerivedFields(std::vector<int>& fields) { return CollectShown(m_pTitle, kDerivedFields, fields); }

BOOL CQuotePaneWnd::CollectBaseDependentFields(std::vector<int>& fields) {
    return CollectShown(m_pTitle, kBaseDependentFields, fields);
}

void CQuotePaneWnd::RecomputeBaseColumns() {
    std::vector<int> fields;
    if (!m_pTableModel || !GetQuoteModeData() || !m_pStockList || !CollectBaseDependentFields(fields)) return;
    // While a column border of the first grid is dragged the cells are
    // computed but not painted: the next paint after the drag shows them.
    CQuoteGridWnd* first = GetGrid(0);
    const bool busy = first && first->GetSafeHwnd() && first->IsBusy();
    for (int g = 0; g < GetGridCount(); ++g) {
        CQuoteGridWnd* grid = m_grids[static_cast<size_t>(g)];
        if (!grid->GetSafeHwnd() || grid->GetTopRow() < 0) continue;
        const int visible = grid->GetVisibleRowCount();
        for (int r = 0; r < visible && grid->GetTopRow() + r < m_nRowCount; ++r) {
            const int index = grid->GetDisplayRowSymbol(grid->GetTopRow() + r);
            if (index < 0 || index >= kQuoteCaptionRowBase || index >= m_pTableModel->GetRowCount()) continue;
            CString id;
            if (m_pStockList->GetSymbolIdString(index, id, FALSE) <= 0) continue;
            CStockKey* key = m_pool->GetPoolStockKey(id.GetString());
            if (!key) continue;
            CString underlyingId;
            quotetable::GetUnderlyingSymbolID(key, underlyingId, false);
            CStockKey* underlying = GetUnderlyingKeyOf(id);
            const CQuoteUpdateContext context = MakeRowContext(id, underlyingId);
            for (int field : fields)
                m_pTableModel->UpdateRow(key, underlying, nullptr, context, static_cast<UINT>(index),
                                         m_pDerivedCache.get(), FALSE, field);
            NoteWiderTexts();
            if (!busy)
                for (int field : fields) RepaintFieldInRow(g, r, field);
        }
    }
}

CStockKey* CQuotePaneWnd::GetUnderlyingKeyOf(const CString& symbol) {
    CString underlying;
    quotetable::GetUnderlyingSymbolID(GetPoolKey(symbol), underlying, false);
    if (underlying.IsEmpty()) return nullptr;
    CStockKey* key = m_underlyingPool ? m_underlyingPool->GetPoolStockKey(underlying.GetString()) : nullptr;
    return key ? key : m_pool->GetPoolStockKey(underlying.GetString());
}

BOOL CQuotePaneWnd::IsUnderlyingCode(const CString& id) const {
    return !id.IsEmpty() && m_strUnderlyingCodes.Find(id) >= 0;
}

void CQuotePaneWnd::CollectUnderlyings(BOOL allRows) {
    m_bWarrantColumns = CollectDerivedFields(m_warrantFieldIds) != FALSE;
    CQuoteModeData* data = GetQuoteModeData();
    // The analysis keeps its base subscribed for its panel and curves.
    const CString base = m_nShowType == 2 && data ? data->GetBaseSymbol() : CString();
    if (!m_bWarrantColumns && base.IsEmpty()) return;
    if (!data || !m_pStockList) return;
    if (!m_underlyingPool) {
        m_underlyingPool = std::make_unique<CStockkeyPoolMgr>();
        m_underlyingPool->Init("underlyings");
    }
    CString codes, subscribe;
    auto add = [&](const CString& id) {
        if (id.IsEmpty() || codes.Find(id) >= 0) return;
        codes += id + ",";
        if (!m_pool->GetPoolStockKey(id.GetString())) subscribe += (subscribe.IsEmpty() ? "" : ",") + id;
    };
    if (!base.IsEmpty()) add(base);
    if (m_bWarrantColumns) {
        // The rows of the window, or every row (for a sort).
        const int perScreen = GetRowsPerScreen();
        const int start = allRows ? 0 : std::max(m_nTopRow - perScreen, 0);
        const int count = allRows ? m_nRowCount : std::min(m_nRowCount, 3 * perScreen);
        for (int r = start; r < start + count && r < m_nRowCount; ++r) {
            const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
            if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
            CStockKey* key = m_pool->GetPoolStockKey(row.text.GetString());
            if (!key) continue;
            CString underlying;
            quotetable::GetUnderlyingSymbolID(key, underlying, false);
            add(underlying);
        }
    }
    if (!codes.IsEmpty()) codes.Delete(codes.GetLength() - 1);
    m_strUnderlyingCodes = codes;
    if (m_nUnderlyingHandle != 0)
        m_underlyingPool->UpdateQuoteListWithData(m_nUnderlyingHandle, subscribe, true, false);
    else if (!subscribe.IsEmpty())
        m_nUnderlyingHandle = m_underlyingPool->AddQuoteListWithData(subscribe, true, false, true);
}

void CQuotePaneWnd::ComputeUnderlyingVolatility(BOOL allRows) {
    m_warrantValues.clear();
    CQuoteModeData* data = GetQuoteModeData();
    if (m_strUnderlyingCodes.IsEmpty()) {
        ComputeWarrantVolatility(TRUE, allRows);
        return;
    }
    int start = 0;
    while (start <= m_strUnderlyingCodes.GetLength()) {
        int comma = m_strUnderlyingCodes.Find(',', start);
        if (comma < 0) comma = m_strUnderlyingCodes.GetLength();
        const CString id = m_strUnderlyingCodes.Mid(start, comma - start);
        start = comma + 1;
        CStockKey* key = m_underlyingPool ? m_underlyingPool->GetPoolStockKey(id.GetString()) : nullptr;
        if (!key) key = m_pool->GetPoolStockKey(id.GetString());
        if (!key) continue;
        if (m_nShowType == 2 && data && id.CompareNoCase(data->GetBaseSymbol()) == 0)
            m_warrantValues[id] = Percent(m_fVolatility);
        else
            m_warrantValues[id] = ImpliedVolatility(key, nullptr);
    }
    ComputeWarrantVolatility(FALSE, allRows);
}

void CQuotePaneWnd::ComputeWarrantVolatility(BOOL clear, BOOL allRows) {
    if (clear) m_warrantValues.clear();
    if (!m_bWarrantColumns) {
        m_warrantValues.clear();
        return;
    }
    CQuoteModeData* data = GetQuoteModeData();
    const CString base = data ? data->GetBaseSymbol() : CString();
    const int perScreen = GetRowsPerScreen();
    const int start = allRows ? 0 : std::max(m_nTopRow - perScreen, 0);
    const int count = allRows ? m_nRowCount : std::min(m_nRowCount, 3 * perScreen);
    for (int r = start; r < start + count && r < m_nRowCount; ++r) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        CStockKey* key = m_pool->GetPoolStockKey(row.text.GetString());
        if (!key) continue;
        CString underlying;
        quotetable::GetUnderlyingSymbolID(key, underlying, false);
        if (m_nShowType == 2) {
            const bool ofBase = underlying.CompareNoCase(base) == 0 || row.text.CompareNoCase(base) == 0;
            m_warrantValues[row.text] = ofBase ? Percent(m_fVolatility) : kNone;
        } else {
            const double v = ImpliedVolatility(key, GetUnderlyingKeyOf(row.text));
            if (v > 0) m_warrantValues[row.text] = v;
        }
    }
}

void CQuotePaneWnd::UpdateSymbolVolatility(const CString& id) {
    auto it = m_warrantValues.find(id);
    if (it == m_warrantValues.end()) return;
    CStockKey* key = m_underlyingPool ? m_underlyingPool->GetPoolStockKey(id.GetString()) : nullptr;
    if (!key) key = m_pool->GetPoolStockKey(id.GetString());
    if (!key) return;
    CQuoteModeData* data = GetQuoteModeData();
    if (m_nShowType == 2 && data && id.CompareNoCase(data->GetBaseSymbol()) == 0) {
        it->second = Percent(m_fVolatility);
        return;
    }
    CString underlying;
    quotetable::GetUnderlyingSymbolID(key, underlying, false);
    CStockKey* under = underlying.IsEmpty() ? nullptr : GetUnderlyingKeyOf(id);
    it->second = ImpliedVolatility(key, under);
}

CQuoteUpdateContext CQuotePaneWnd::MakeRowContext(const CString& symbol, const CString& underlying) const {
    CQuoteUpdateContext context;
    auto value = [&](const CString& id) {
        auto it = m_warrantValues.find(id);
        return it == m_warrantValues.end() ? kNone : it->second;
    };
    double v = value(underlying);
    if (!(v > 0)) v = value(symbol);
    context.m_values.push_back(v);
    // The warrant analysis computes the rows of its base at its own base
    // price and each warrant's remaining life (after the hold days): the
    // value list then reads (volatility, base price, years).
    const CQuoteModeData* data = m_nShowType == 2 ? const_cast<CQuotePaneWnd*>(this)->GetQuoteModeData() : nullptr;
    const CString base = data ? data->GetBaseSymbol() : CString();
    if (!base.IsEmpty() && (base.CompareNoCase(symbol) == 0 || base.CompareNoCase(underlying) == 0)) {
        context.m_referenceSymbol = base;
        auto years = m_remainYears.find(symbol);
        context.m_values.push_back(m_fBasePrice);
        context.m_values.push_back(years == m_remainYears.end() ? kNone : years->second);
    }
    return context;
}

void CQuotePaneWnd::FillListContext(CQuoteUpdateContext& context) const {
    if (!m_bWarrantColumns) return;
    context.m_useRelated = true;
    context.m_firstValues = &m_warrantValues;
    // The analysis' base price for the rows on its base, and every row's
    // remaining life, as the second and third values (see MakeRowContext).
    const CQuoteModeData* data = m_nShowType == 2 ? const_cast<CQuotePaneWnd*>(this)->GetQuoteModeData() : nullptr;
    if (!data || data->GetBaseSymbol().IsEmpty()) return;
    m_basePriceValues.clear();
    m_basePriceValues[data->GetBaseSymbol()] = m_fBasePrice;
    context.m_referenceSymbol = data->GetBaseSymbol();
    context.m_secondValues = &m_basePriceValues;
    context.m_useSecond = true;
    context.m_thirdValues = &m_remainYears;
    context.m_useThird = true;
}

void CQuotePaneWnd::OnUnderlyingQuote(CStockKey* underlying) {
    if (!m_pTableModel || !underlying || !m_bWarrantColumns || !m_pStockList) return;
    const CString id = underlying->GetID();
    if (id.IsEmpty()) return;
    UpdateSymbolVolatility(id);
    bool any = false;
    for (const QuoteRowEntry& row : m_rows) {
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        if (m_idTable->LookupFirst(row.text) < 0) continue;
        CStockKey* key = m_pool->GetPoolStockKey(row.text.GetString());
        if (!key) continue;
        CString rowUnderlying;
        quotetable::GetUnderlyingSymbolID(key, rowUnderlying, false);
        if (rowUnderlying.CompareNoCase(id) != 0) continue;
        const CQuoteUpdateContext context = MakeRowContext(row.text, rowUnderlying);
        for (int field : m_warrantFieldIds)
            m_pTableModel->UpdateRow(key, underlying, nullptr, context, static_cast<UINT>(row.listIndex),
                                     m_pDerivedCache.get(), FALSE, field);
        NoteWiderTexts();
        any = true;
    }
    if (!any) return;
    // Every shown symbol row of every grid is painted again.
    for (CQuoteGridWnd* grid : m_grids) {
        if (!grid->GetSafeHwnd()) continue;
        const int visible = grid->GetVisibleRowCount();
        for (int r = 0; r < visible; ++r) {
            const int index = grid->GetDisplayRowSymbol(grid->GetTopRow() + r);
            if (index < 0 || index >= kQuoteCaptionRowBase || index >= m_pTableModel->GetRowCount()) continue;
            grid->RepaintRow(r, TRUE);
        }
    }
}

// ---- columns of a related listing ------------------------------------------------------------

BOOL CQuotePaneWnd::CollectRelatedFields(std::vector<int>& fields) { return CollectShown(m_pTitle, kRelatedFields, fields); }

CString CQuotePaneWnd::ResolveRelatedSymbol(const CString& symbol) {
    CStockKey* key = symbol.IsEmpty() ? nullptr : m_pool->GetPoolStockKey(symbol.GetString());
    if (!key) return CString();
    const int type = key->GetSymbolType();
    if (type == 2) {
        // the market class is the sub-exchange's first letter (TSE, OTC)
        const CString market = key->GetSubExchange().Left(1);
        if (market != "T" && market != "O") return WalkLinkedChain(key);
        CString first;
        CStockList* list = nullptr;
        if (g_pStockMgr && g_pStockMgr->GetRelatedList(key, 7, &list) && list) {
            if (list->GetCount() > 0) list->GetSymbolIdString(0, first, FALSE);
            list->Release();
        }
        return first;
    }
    if ((type == 6 && key->GetSubType() != 1) || type == 13) return WalkLinkedChain(key);
    return CString();
}

BOOL CQuotePaneWnd::IsRelatedCode(const CString& id) const { return !id.IsEmpty() && m_strRelatedCodes.Find(id) >= 0; }

CStockKey* CQuotePaneWnd::GetRelatedKeyOf(const CString& symbol) const {
    auto it = m_relatedMap.find(symbol);
    if (it == m_relatedMap.end()) return nullptr;
    CStockKey* key = m_relatedPool ? m_relatedPool->GetPoolStockKey(it->second.GetString()) : nullptr;
    return key ? key : m_pool->GetPoolStockKey(it->second.GetString());
}

void CQuotePaneWnd::CollectRelated() {
    m_bRelatedColumns = CollectRelatedFields(m_relatedFieldIds) != FALSE;
    if (!m_bRelatedColumns || !GetQuoteModeData() || !m_pStockList) return;
    if (!m_relatedPool) {
        m_relatedPool = std::make_unique<CStockkeyPoolMgr>();
        m_relatedPool->Init("related");
    }
    m_strRelatedCodes.Empty();
    m_relatedMap.clear();
    CString codes;
    const int perScreen = GetRowsPerScreen();
    const int start = std::max(m_nTopRow - perScreen, 0);
    const int count = std::min(m_nRowCount, 3 * perScreen);
    for (int r = start; r < start + count && r < m_nRowCount; ++r) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        if (!m_pool->GetPoolStockKey(row.text.GetString())) continue;
        const CString related = ResolveRelatedSymbol(row.text);
        if (related.IsEmpty()) continue;
        if (!m_relatedPool->GetPoolStockKey(related.GetString()) &&
            !m_relatedPool->AddPoolStockKey(related.GetString(), false, true, true))
            continue;
        CStockKey* key = m_relatedPool->GetPoolStockKey(related.GetString());
        if (!key) continue;
        // a continuous month is read as its contract
        CString readId = related.CompareNoCase("TY.TF") == 0 ? related : key->GetReadID();
        if (readId.IsEmpty()) readId = related;
        m_relatedMap[row.text] = readId;
        if (codes.Find(readId) >= 0) continue;
        if (!m_relatedPool->GetPoolStockKey(readId.GetString()))
            m_relatedPool->AddPoolStockKey(readId.GetString(), false, true, true);
        codes += readId + ",";
    }
    if (!codes.IsEmpty()) codes.Delete(codes.GetLength() - 1);
    m_strRelatedCodes = codes;
    if (m_nRelatedHandle != 0)
        m_relatedPool->UpdateQuoteListWithData(m_nRelatedHandle, codes, true, false);
    else if (!codes.IsEmpty())
        m_nRelatedHandle = m_relatedPool->AddQuoteListWithData(codes, true, false, true);
}

void CQuotePaneWnd::OnRelatedQuote(CStockKey* related) {
    if (!related || !m_pTableModel || !m_bRelatedColumns || !GetQuoteModeData() || !m_pStockList) return;
    const CString id = related->GetID();
    if (id.IsEmpty()) return;
    bool any = false;
    for (const QuoteRowEntry& row : m_rows) {
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        if (m_idTable->LookupFirst(row.text) < 0) continue;
        auto it = m_relatedMap.find(row.text);
        if (it == m_relatedMap.end()) continue;
        CStockKey* key = m_pool->GetPoolStockKey(row.text.GetString());
        if (!key) continue;
        const CString readId = key->GetReadID();
        const bool ownRead = !readId.IsEmpty() && id.CompareNoCase(readId) == 0;
        if (id.CompareNoCase(it->second) != 0 && !ownRead) continue;
        if (!ownRead) {
            const CQuoteUpdateContext fresh;
            for (int field : m_relatedFieldIds)
                m_pTableModel->UpdateRow(key, nullptr, related, fresh, static_cast<UINT>(row.listIndex),
                                         m_pDerivedCache.get(), FALSE, field);
        } else {
            // the row's own read symbol traded: its whole row
            key->UpdateQuote();
            UpdateOneRow(row.listIndex, key);
        }
        NoteWiderTexts();
        any = true;
    }
    if (!any) return;
    // Every shown symbol row of every grid is painted again.
    for (CQuoteGridWnd* grid : m_grids) {
        if (!grid->GetSafeHwnd()) continue;
        const int visible = grid->GetVisibleRowCount();
        for (int r = 0; r < visible; ++r) {
            const int index = grid->GetDisplayRowSymbol(grid->GetTopRow() + r);
            if (index < 0 || index >= kQuoteCaptionRowBase || index >= m_pTableModel->GetRowCount()) continue;
            grid->RepaintRow(r, TRUE);
        }
    }
}
