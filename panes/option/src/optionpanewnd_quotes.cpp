// The option T-quote pane: quote and session notifications, highlight
// expiry, the arbitrage columns, sorting and orders from cells.
#include "panes/option/optionpanewnd.h"

#include "common/stock/stockmgr.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionorder.h"
#include "common/paint/quotetablemodel.h"
#include "qvstock/qvdefs.h"
#include "qvtrade/order.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

namespace {

// The symbol id at the start of a quote or tick notification record.
CString NotifySymbol(LPARAM data)
{
    // A null record gives an empty id, which the callers take as naming no symbol.
    if (!data)
        return CString();
    const char* rec = reinterpret_cast<const char*>(data);
    // The id is read up to 19 characters or the first zero byte, so a field filled to its end
    // without a terminator is not read past.
    CString id(rec, static_cast<int>(strnlen(rec, 19)));
    id.Trim();
    return id;
}

// The event number and text of a relayed session event record.
constexpr size_t kEventTypeOffset = 72;

} // namespace

// ---- holding and repainting ----

void COptionPaneWnd::Invalidated(BOOL held)
{
    // This only records a debt: an invalidation that had to be held is remembered, and the next
    // RefreshAll that gets through pays it.
    if (held)
        m_bRefreshPending = TRUE;
}

// The menu and modal flags move together. Quotes that arrive while a menu is open still update
// their keys, but their painting is put off until it closes.
void COptionPaneWnd::SetMenuOpen(BOOL open)
{
    // The flags are changed before the owed repaint is tried, because RefreshAll tests m_bMenuOpen
    // and would otherwise just record the debt again.
    m_bMenuOpen = open;
    m_bModalOpen = open;
    if (!open && m_bRefreshPending)
        RefreshAll();
}

// Repaints the pane with its combos, grids and quote panel, or records that this is owed while a
// menu is open or painting is held. It computes no values, so callers bring the rows up to date
// first.
void COptionPaneWnd::RefreshAll()
{
    if (!GetSafeHwnd())
        return;
    // Several calls during one hold collapse into the single pending flag, and so into one repaint
    // later.
    if (m_bMenuOpen || IsHoldingRepaint()) {
        m_bRefreshPending = TRUE;
        return;
    }
    // The debt is paid by this repaint.
    m_bRefreshPending = FALSE;
    Invalidate(FALSE);
    if (m_cbMonth.GetSafeHwnd())
        m_cbMonth.Invalidate(FALSE);
    if (m_cbFutures.GetSafeHwnd() && m_cbFutures.IsWindowVisible())
        m_cbFutures.Invalidate(TRUE);
    m_gridCall.Invalidate(FALSE);
    m_gridPut.Invalidate(FALSE);
    // The spread grid and its controls belong to show type 4. The window is tested first because
    // the controls are invalidated with no check of their own.
    if (m_gridSpread.GetSafeHwnd() && m_nShowType == 4) {
        m_gridSpread.Invalidate(FALSE);
        for (CWnd* w : std::initializer_list<CWnd*>{&m_cbPriceGap, &m_cbSpreadMonth, &m_btnSpread[0], &m_btnSpread[1],
                                                    &m_btnSpread[2], &m_btnSpread[3]})
            w->Invalidate(TRUE);
    }
    RefreshQuotePanel();
}

// ---- notifications ----

LRESULT COptionPaneWnd::OnQuoteNotify(WPARAM wParam, LPARAM data)
{
    const int kind = static_cast<int>(wParam);
    if (!IsReady() || kind == 0)
        return 0;
    // The main pool is handed the notification before the switch, whatever its kind. The spot and
    // contract pools get it only in the quote cases below, and only for a symbol the main pool
    // does not hold.
    m_poolMain.DoVDSDataNotify(wParam, data);
    COptionModeData* s = GetSettings();
    if (!s)
        return 0;
    // The product's symbols were made anew: the series is loaded again.
    auto reloadAll = [this]() {
        // The spread state goes first, so that nothing kept for the old symbols is carried into
        // the reload.
        ResetSpreadState();
        Reload(TRUE, TRUE, TRUE, FALSE, FALSE);
        SendContractsToQuotePanel(TRUE, TRUE);
        RefreshAll();
    };
    switch (kind) {
    case VDS_SYMBOL_TABLE:
        reloadAll();
        break;
    case VDS_EXCH_SYMBOL_CHANGE: {
        // A list of changed symbols: reloaded when it names a contract of ours.
        const char* text = data ? reinterpret_cast<const char*>(data) + 4 : nullptr;
        // The text starts four bytes into the record. A null record or an empty text changes
        // nothing here.
        if (!text || !*text)
            break;
        bool ours = false;
        // The search is for our id as a case-sensitive substring of the text, and one hit is
        // enough, since the reload covers the whole series.
        for (const auto& entry : m_mapContractIDs)
            if (std::strstr(text, entry.first.GetString())) {
                ours = true;
                break;
            }
        if (ours)
            reloadAll();
        break;
    }
    case VDS_QUOTE:
    case VDS_QUOTE_TICK:
    case VDS_TICK:
    case VDS_TICK_RELOAD: {
        // The id decides who handles the quote: the main pool, then the spot pool, then the
        // contracts. The first pool with a key for it ends the search, so a symbol held by two
        // pools is treated as belonging to the earlier one.
        const CString id = NotifySymbol(data);
        if (id.IsEmpty())
            break;
        if (CStockKey* key = m_poolMain.GetPoolStockKey(id.GetString())) {
            key->UpdateQuote();
            // The key has already taken the quote, so deferring here loses only the painting.
            if (m_bMenuOpen) {
                m_bRefreshPending = TRUE;
                break;
            }
            InvalidateRect(&m_rcTitle, FALSE);
            // Cells that read the futures' quote follow it.
            bool futuresColumn = false;
            for (INT_PTR p = 0; p < m_arrShownCols.GetSize(); ++p)
                futuresColumn = futuresColumn || m_arrShownCols[p] == 272;
            if (futuresColumn) {
                if (m_bHoldUpdates) {
                    m_bRefreshPending = TRUE;
                } else {
                    // Both grids show the column. The row range is half open: last is one past the
                    // final row shown.
                    for (BOOL call : {TRUE, FALSE}) {
                        int first = 0, last = 0;
                        GetShownDataRows(call, first, last);
                        for (int r = first; r < last; ++r)
                            GetGrid(call).InvalidateDataField(r, 272);
                    }
                }
            }
            // The derived columns are computed against m_strArbFutures, so a quote of another main
            // pool symbol leaves them alone.
            if (m_bArbitrage && id.CompareNoCase(m_strArbFutures) == 0) {
                int first = 0, last = 0;
                GetShownDataRows(FALSE, first, last);
                // UpdateArbitrageRow stands first in the condition so that the values are computed
                // even while updates are held; the hold stops just the repaint.
                for (int r = first; r < last; ++r)
                    if (UpdateArbitrageRow(r) && !m_bHoldUpdates)
                        m_gridPut.InvalidateDataRow(r);
            }
            break;
        }
        m_poolSpot.DoVDSDataNotify(wParam, data);
        if (CStockKey* key = m_poolSpot.GetPoolStockKey(id.GetString())) {
            key->UpdateQuote();
            if (m_bMenuOpen)
                m_bRefreshPending = TRUE;
            else
                OnSpotQuoteChanged(id);
            break;
        }
        // Without a row set, or with a negative top row, there are no rows on show for the
        // contract to update.
        if (!m_pRowSet || m_pRowSet->nTopRow < 0)
            break;
        // The symbol is dropped when the contract pool neither takes the notification nor holds a
        // key for it. Either one is enough to go on to the lookup below.
        if (!m_poolContracts.DoVDSDataNotify(wParam, data) && !m_poolContracts.GetPoolStockKey(id.GetString()))
            break;
        CStockKey* key = m_poolContracts.GetPoolStockKey(id.GetString());
        if (!key)
            break;
        key->UpdateQuote();
        // In the spread view a contract is a leg of spread rows rather than a row of its own, so
        // the spread code finds what depends on it.
        if (m_nShowType == 4) {
            OnSpreadSymbolQuote(id);
            break;
        }
        CString right;
        key->GetExtAttrField(EXTATTR_OPTION, "V4", right);
        // Attribute V4 tells the side: "C" in either case is a call, and anything else is looked
        // for among the puts. Just that side's rows are searched.
        const BOOL call = right.CompareNoCase("C") == 0;
        int first = 0, last = 0;
        GetShownDataRows(call, first, last);
        for (int r = first; r < last; ++r) {
            COptContract* c = GetContract(r, call);
            if (!c || id.CompareNoCase(c->szSymbolID) != 0)
                continue;
            // The day count is one value for the whole pane, taken from whichever shown contract
            // is quoted. A change therefore repaints the pane and not a single row.
            const int days = ComputeDaysToExpiry(key);
            if (days != m_nDaysValue) {
                m_nDaysValue = days;
                if (m_bMenuOpen)
                    m_bRefreshPending = TRUE;
                else
                    Invalidate(FALSE);
            }
            UpdateContractRow(c, key, call);
            // A derived cell reads both the call and the put of its row, so it is computed again
            // whichever of the two was quoted.
            UpdateArbitrageRow(r);
            // Holding updates delays the tick kinds, while a VDS_QUOTE still paints at once. An
            // open menu delays them all.
            if (m_bMenuOpen || (kind != VDS_QUOTE && m_bHoldUpdates)) {
                m_bRefreshPending = TRUE;
            } else {
                // Only the contract's own row (its column when transposed)
                // is repainted.
                (call ? m_gridCall : m_gridPut).InvalidateDataRow(r);
                // The derived columns stand in the put grid, so a call's quote can change cells
                // there too.
                if (call && m_bArbitrage)
                    m_gridPut.InvalidateDataRow(r);
            }
            // The contract's row has been found, so the remaining rows are not searched.
            break;
        }
        break;
    }
    case VDS_GROUP_TYPE:
    case VDS_GROUP: {
        // The option products' group changed: the product is resolved again
        // (its series kept while it still is an option product).
        if (!data || *reinterpret_cast<const int16_t*>(data) != COptionModeData::GetProductInfoKind())
            return 0;
        // The symbol is taken from the settings again, as the product is resolved from there and
        // not from what the pane last held.
        s->GetSymbol(m_strSymbolID);
        if (m_strSymbolID.IsEmpty())
            return 0;
        ResetSpreadState();
        CString product;
        if (COptionModeData::IsOptionProduct(m_strSymbolID, product))
            Reload(FALSE, FALSE, TRUE, TRUE, FALSE);
        else
            Reload(TRUE, TRUE, TRUE, FALSE, FALSE);
        SyncProductCombo(s);
        SendContractsToQuotePanel(TRUE, TRUE);
        RefreshAll();
        return 0;
    }
    case VDS_INFO_DATA: {
        const int type = data ? *reinterpret_cast<const int16_t*>(data) : 0;
        // New spread tables: the rows on show are computed again.
        if (type == INFO_SPREADS || type == INFO_SPREADS2) {
            // The spread view builds its rows again from the new tables, while the chain view
            // keeps its rows and computes their cells anew.
            if (m_nShowType == 4) {
                RefreshSpreadRows(TRUE);
                RefreshAll();
            } else {
                RefreshChainRows();
            }
        } else if (type == INFO_OPTION_PRODUCTS || type == INFO_FUTURES_PRODUCTS) {
            // The product tables came anew: the product combo is filled again
            // and the product loaded from it.
            s->GetSymbol(m_strSymbolID);
            if (m_strSymbolID.IsEmpty())
                return 0;
            // The combo and the product array are emptied together before the fill, so that no
            // entry of the old tables remains in either.
            if (m_cbProduct.GetSafeHwnd())
                m_cbProduct.ResetContent();
            m_arrProducts.RemoveAll();
            FillProductCombo(m_strSymbolID, m_cbProduct);
            EnsureProductCombo();
            s->GetSymbol(m_strSymbolID);
            // The rows come back round the money, as for a new product.
            m_bCentred = FALSE;
            reloadAll();
            SelectProductInCombo();
            break;
        }
        // Spread tables and other kinds end here. Only the product tables go on to the centring
        // and title check after the switch.
        return 0;
    }
    default:
        break;
    }
    // The at-the-money row is centred once; its flag changes the title.
    if (!m_bCentred)
        CentreATMRow();
    // This counts on the quote and tick kinds having consecutive values from VDS_QUOTE to
    // VDS_TICK_RELOAD. Ticks are frequent, so one that can neither move nor flag the money row
    // stops before the layout test.
    if (kind >= VDS_QUOTE && kind <= VDS_TICK_RELOAD && !ConcernsMoneyRow(NotifySymbol(data)))
        return 0;
    // Equality here means that flag and title disagree: flagged while the text rectangle is empty,
    // or not flagged while it still has an area. When they agree the layout stands, so a steady
    // state costs no relayout.
    if (IsAtmContractFlagged() == m_rcTitleText.IsRectEmpty() && !m_bMenuOpen) {
        // The old rectangles are joined before Layout moves them, so that the area the title
        // leaves is erased as well.
        CRect old = m_rcTitleText | m_rcTitle;
        Layout();
        InvalidateRect(&old, TRUE);
        RefreshCombos();
    }
    return 0;
}

// Tells whether a quote can change the at-the-money title flag. OnQuoteNotify uses it to skip the
// layout check for other symbols.
BOOL COptionPaneWnd::ConcernsMoneyRow(const CString& id) const
{
    // The index moves the money row; the money row's call flags it.
    if (id.CompareNoCase(m_strSpotID) == 0)
        return TRUE;
    // Strikes are compared as text. The first row whose call has the money strike settles the
    // answer, and with no strike or no such row the answer is FALSE.
    const CString atm = GetAtTheMoneyStrike();
    for (int r = 0; m_pRowSet && !atm.IsEmpty() && r < m_pRowSet->GetRowCount(); ++r)
        if (COptContract* call = GetContract(r, TRUE); call && atm == call->key.szStrike)
            return id.CompareNoCase(call->szSymbolID) == 0;
    return FALSE;
}

LRESULT COptionPaneWnd::OnSessionNotify(WPARAM code, LPARAM record)
{
    if (!IsReady() || code != 3 || !record)
        return 0;
    int32_t type = 0;
    // The event number is four bytes at offset 72 and its text follows at 76. It is copied out
    // rather than read through an int pointer, which would need suitable alignment.
    std::memcpy(&type, reinterpret_cast<const char*>(record) + kEventTypeOffset, sizeof type);
    const char* text = reinterpret_cast<const char*>(record) + kEventTypeOffset + sizeof type;
    if (type == 18) {
        // For event 18 the text is a number used as a switch: non-zero starts the highlight timer
        // at 500 ms, while "0" or text that is no number stops it.
        if (std::atoi(text) != 0) {
            SetTimer(kHighlightTimer, 500, nullptr);
            SetPageModified(1, 0, 0);
        } else {
            KillTimer(kHighlightTimer);
        }
    } else if (type == 28 || type == 29) {
        // Events 28 and 29 repaint the grids alone; no value is computed and the title and combos
        // stay as they are.
        m_gridCall.Invalidate(FALSE);
        m_gridPut.Invalidate(FALSE);
        if (m_gridSpread.GetSafeHwnd())
            m_gridSpread.Invalidate(FALSE);
    }
    return 0;
}

void COptionPaneWnd::GetOptionValues(COptContract* contract, long& inner, CString& innerText, long& timeValue,
                                     CString& timeText)
{
    // The outputs are set to missing and empty first, so each early return leaves defined results.
    inner = timeValue = static_cast<long>(QV_MISSING);
    innerText.Empty();
    timeText.Empty();
    if (!contract || contract->IsPlaceholder())
        return;
    CStockKey* key = m_poolContracts.GetPoolStockKey(contract->szSymbolID);
    CStockKey* spot = key ? m_poolSpot.GetPoolStockKey(key->GetSpotID().GetString()) : nullptr;
    if (!key || !spot)
        return;
    const double i = key->GetOptInnerValueFieldString(spot, innerText);
    // Without an inner value the time value is not asked for. The reverse can happen: the inner
    // value stands while the time value stays missing.
    if (i == QV_MISSING_DBL)
        return;
    // Rounding matters, because a decimal price times 100 may fall just below the whole number:
    // 0.29 * 100 is 28.999999999999996, which a cast would turn into 28.
    inner = std::lround(i * 100);
    const double t = key->GetOptTimeValueFieldString(spot, timeText);
    if (t != QV_MISSING_DBL)
        timeValue = std::lround(t * 100);
}

// Brings one contract's model row up to date without painting; the caller invalidates. The key
// must not be null, as it is used without a test.
void COptionPaneWnd::UpdateContractRow(COptContract* contract, CStockKey* key, BOOL call)
{
    CQuoteTableModel* model = GetModel(call);
    // nIndex is the contract's row key in the model and is cast to unsigned below, so a negative
    // one, meaning no model row, has to stop here.
    if (!model || !contract || contract->nIndex < 0)
        return;
    CStockKey* spot = m_poolSpot.GetPoolStockKey(key->GetSpotID().GetString());
    // The spot key is attached before the row is updated, so that it is in place when the model
    // works out the cells.
    if (spot)
        key->SetUpInnerValueStockKey(spot);
    CQuoteUpdateContext context;
    model->UpdateOptionRow(key, spot, static_cast<UINT>(contract->nIndex), nullptr, context, FALSE, 0);
}

// Computes the shown columns of the shown rows again, field by field, when tables behind them have
// changed though no quote came. The spread view has its own refresh.
void COptionPaneWnd::RefreshChainRows()
{
    if (!m_pRowSet || m_nShowType == 4)
        return;
    const CUIntArray& fields = m_arrShownCols;
    // While repaints are held (a menu open, updates or painting held) the
    // repaint waits; one already owed repaints the whole pane; otherwise
    // only the changed cells repaint.
    const BOOL held = m_bMenuOpen || m_bHoldUpdates || IsHoldingRepaint();
    // With a repaint held or a full one due, marking single cells would be wasted, so the loop
    // then only computes.
    const BOOL pending = held || m_bRefreshPending;
    for (BOOL call : {TRUE, FALSE}) {
        CQuoteTableModel* model = GetModel(call);
        if (!model)
            continue;
        int first = 0, last = 0;
        GetShownDataRows(call, first, last);
        for (int r = first; r < last; ++r) {
            COptContract* c = GetContract(r, call);
            if (!c || c->IsPlaceholder() || c->nIndex < 0)
                continue;
            CStockKey* key = m_poolContracts.GetPoolStockKey(c->szSymbolID);
            if (!key)
                continue;
            CStockKey* spot = m_poolSpot.GetPoolStockKey(key->GetSpotID().GetString());
            const UINT rowKey = static_cast<UINT>(c->nIndex);
            for (INT_PTR i = 0; i < fields.GetSize(); ++i) {
                CQuoteUpdateContext context;
                model->UpdateOptionRow(key, spot, rowKey, nullptr, context, FALSE, static_cast<int>(fields[i]));
            }
            if (pending)
                continue;
            // The cells are asked for their state in a second pass, after the row's fields are all
            // computed. State 1 is what marks a cell for repainting.
            for (INT_PTR i = 0; i < fields.GetSize(); ++i)
                if (model->GetCellState(rowKey, static_cast<int>(fields[i])) == 1)
                    GetGrid(call).InvalidateDataField(r, fields[i]);
        }
    }
    // The outcomes are a debt recorded while held, the whole pane when a debt existed before, or
    // just the cells invalidated above.
    if (held)
        m_bRefreshPending = TRUE;
    else if (pending)
        RefreshAll();
}

void COptionPaneWnd::OnSpotQuoteChanged(const CString& spotId)
{
    // The spread view follows its legs' own quotes.
    if (m_nShowType == 4 || spotId.IsEmpty() || !m_pRowSet || !DependsOnUnderlying())
        return;
    // One spot can stand behind many contracts, so both sides are walked and each shown row that
    // names this spot is computed again. Rows out of view are not touched.
    for (BOOL call : {TRUE, FALSE}) {
        int first = 0, last = 0;
        GetShownDataRows(call, first, last);
        for (int r = first; r < last; ++r) {
            COptContract* c = GetContract(r, call);
            if (!c || c->strSpotID.CompareNoCase(spotId) != 0)
                continue;
            CStockKey* key = m_poolContracts.GetPoolStockKey(c->szSymbolID);
            if (!key || !GetModel(call))
                continue;
            UpdateContractRow(c, key, call);
            // The row has been updated by now, so a hold delays the painting and not the values.
            if (!m_bHoldUpdates)
                GetGrid(call).InvalidateDataRow(r);
        }
    }
}

// Clears the marks of changed cells once they are old enough, and repaints just those cells. Quote
// cells go by the time of change, derived cells by a countdown.
void COptionPaneWnd::ExpireHighlights()
{
    if (m_nShowType == 4) {
        ClearSpreadHighlights();
        return;
    }
    if (!m_pRowSet || m_pRowSet->nTopRow < 0)
        return;
    // The limit is one second ago and the test below is strict, with times in whole seconds. A
    // change stamped 10:00:00 thus keeps its mark at 10:00:01 and loses it from 10:00:02.
    const CTime limit(CTime::GetCurrentTime().GetTime() - 1);
    for (BOOL call : {TRUE, FALSE}) {
        CQuoteTableModel* model = GetModel(call);
        if (!model)
            continue;
        COptionQuoteGridWnd& grid = GetGrid(call);
        int first = 0, last = 0;
        GetShownDataRows(call, first, last);
        for (int r = first; r < last; ++r) {
            COptContract* c = GetContract(r, call);
            if (!c || c->nIndex < 0)
                continue;
            CQuoteRowData* row = model->FindRow(static_cast<UINT>(c->nIndex));
            if (!row)
                continue;
            for (size_t cell = 0; cell < row->m_cells.size(); ++cell) {
                const CQuoteCellValue& v = row->m_cells[cell];
                if (!v.m_changed || !(v.m_changeTime < limit))
                    continue;
                // The field id is copied before the marks are cleared, since v is a reference into
                // the row that ClearCellMarks works on.
                const int field = v.m_fieldId;
                model->ClearCellMarks(static_cast<UINT>(c->nIndex), static_cast<int>(cell));
                grid.InvalidateDataField(r, static_cast<UINT>(field));
            }
        }
    }
    // The countdown marks exist for the derived columns alone, which are kept on the put
    // contracts.
    if (!m_bArbitrage)
        return;
    int first = 0, last = 0;
    GetShownDataRows(FALSE, first, last);
    for (int r = first; r < last; ++r) {
        COptContract* put = GetContract(r, FALSE);
        if (!put)
            continue;
        // Marks are kept by column position and not by id, so columns beyond kValueSlots have none
        // and must not be indexed.
        for (INT_PTR p = 0; p < m_arrShownCols.GetSize() && p < COptContract::kValueSlots; ++p) {
            if (m_arrShownCols[p] < 1000)
                continue;
            // ComputeArbitrageCell starts the count at 1. The first pass takes it to 0 and the
            // mark stays; the second takes it to -1, and the mark is cleared and the cell
            // repainted. It then rests at -1.
            if (put->abChanged2[p] >= 0)
                --put->abChanged2[p];
            if (put->abChanged[p] && put->abChanged2[p] < 0) {
                put->abChanged[p] = 0;
                m_gridPut.InvalidateDataCell(r, static_cast<int>(p));
            }
        }
    }
}

// ---- arbitrage columns ----

CString COptionPaneWnd::GetDerivedColumnTitle(UINT id)
{
    CString title;
    // The four titles lie in consecutive string resources in the order of the ids: 1002 loads
    // 43453. Other ids give an empty title.
    if (id >= 1000 && id <= 1003)
        title.LoadString(43451 + (id - 1000));
    return title;
}

// Derives the futures contract of the series' own month from the chosen futures. The month comes
// from the first call row, so the row set must be built before; without one the result is empty.
CString COptionPaneWnd::ComputeArbFuturesID() const
{
    COptContract* first = m_pRowSet && !m_pRowSet->arrCalls.empty() ? m_pRowSet->arrCalls.front() : nullptr;
    if (!first || m_strFuturesID.IsEmpty() || !first->key.szMonth[0])
        return CString();
    // The two month characters before the market suffix become the series'
    // month.
    const int dot = m_strFuturesID.Find('.');
    // An id with no dot, where Find gives -1, or with fewer than two characters before it has no
    // month to replace and is returned as it is.
    if (dot < 2)
        return m_strFuturesID;
    // For example, "ABC00.X" with month "05": the dot is at 5, so Left(3) + "05" + ".X" gives
    // "ABC05.X".
    return m_strFuturesID.Left(dot - 2) + first->key.szMonth + m_strFuturesID.Mid(dot);
}

// Puts the chosen futures, its month contract and the contract it reads into the main pool, and
// rebuilds m_mapReadID, which leads from an id to the futures it stands for.
void COptionPaneWnd::SubscribeFutures()
{
    if (m_strFuturesID.IsEmpty())
        return;
    m_mapReadID.clear();
    m_strArbFutures = ComputeArbFuturesID();
    // With no month known yet, the chosen futures serves for the arbitrage as well. Both ids in
    // the loop below are then the same.
    if (m_strArbFutures.IsEmpty())
        m_strArbFutures = m_strFuturesID;
    for (const CString& id : {m_strFuturesID, m_strArbFutures})
        if (!m_poolMain.GetPoolStockKey(id.GetString()))
            m_poolMain.AddPoolStockKey(id, false, true, true);
    m_mapReadID[m_strArbFutures] = m_strArbFutures;
    // The continuous futures is quoted under the contract it reads.
    if (CStockKey* futures = m_poolMain.GetPoolStockKey(m_strFuturesID.GetString())) {
        const CString readId = futures->GetReadID();
        if (!readId.IsEmpty() && readId.CompareNoCase(m_strFuturesID) != 0) {
            m_mapReadID[readId] = m_strFuturesID;
            if (!m_poolMain.GetPoolStockKey(readId.GetString()))
                m_poolMain.AddPoolStockKey(readId, false, true, true);
        }
    }
    // The month contract may not exist: the continuous futures then stands in.
    if (!m_poolMain.GetPoolStockKey(m_strArbFutures.GetString()))
        m_strArbFutures = m_strFuturesID;
}

void COptionPaneWnd::FillFuturesCombo()
{
    if (!m_cbFutures.GetSafeHwnd())
        return;
    // The combo and its array of ids are emptied together, because OnFuturesChosen uses the
    // combo's index to look up the array.
    m_cbFutures.ResetContent();
    m_arrFuturesChoices.RemoveAll();
    if (!m_bArbitrage)
        return;
    CStringArray list;
    // The loop below starts at entry 1, so a list with fewer than two entries offers no futures
    // and the combo is hidden.
    if (!CStockKey::GetInfoStringArray(21, m_strSymbolID, list) || list.GetSize() < 2) {
        m_cbFutures.ShowWindow(SW_HIDE);
        return;
    }
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    const CString futuresWord = CStrUtil::LoadResourceString(43456);
    for (INT_PTR e = 1; e < list.GetSize(); ++e) {
        CStringArray items;
        int pos = 0;
        // Tokenize sets pos to -1 once no token is left, which ends the loop. It skips empty
        // tokens, so doubled commas add no blank item.
        for (CString item = list[e].Tokenize(",", pos); pos >= 0; item = list[e].Tokenize(",", pos))
            items.Add(item);
        if (items.GetSize() == 0)
            continue;
        m_arrFuturesChoices.Copy(items);
        for (INT_PTR i = 0; i < items.GetSize(); ++i) {
            m_poolMain.AddPoolStockKey(items[i], false, true, true);
            CStockKey* key = m_poolMain.GetPoolStockKey(items[i].GetString());
            if (key) {
                const CString readId = key->GetReadID();
                if (!readId.IsEmpty() && readId.CompareNoCase(items[i]) != 0)
                    m_poolMain.AddPoolStockKey(readId, false, true, true);
            }
            // The quote service's display name without the word "futures"
            // (every choice is one); the id when it names none, so that the
            // items stay in step with the choices.
            CString name;
            if (table)
                table->LookUpSymbolGetString(2, items[i], "", name);
            if (name.IsEmpty() && key)
                name = key->GetName();
            if (const int at = futuresWord.IsEmpty() ? -1 : name.Find(futuresWord); at >= 0)
                name.Delete(at, futuresWord.GetLength());
            m_cbFutures.AddString(name.IsEmpty() ? items[i] : name);
        }
        // The first item becomes the futures in use, and its month contract is derived along with
        // it so that the two ids do not drift apart.
        m_strFuturesID = items[0];
        m_strArbFutures = ComputeArbFuturesID();
    }
    m_cbFutures.SetCurSel(0);
    m_cbFutures.ShowWindow(m_cbFutures.GetCount() > 0 ? SW_SHOW : SW_HIDE);
}

// Switches the arbitrage to another futures. The steps depend on one another: ids, subscriptions,
// engines, values, then layout and painting.
void COptionPaneWnd::OnFuturesChosen()
{
    SetFocus();
    const int sel = m_cbFutures.GetCurSel();
    // GetCurSel gives -1 when nothing is selected, and the upper bound keeps the index inside the
    // array of choices.
    if (sel < 0 || sel >= m_arrFuturesChoices.GetSize())
        return;
    if (m_arrFuturesChoices[sel] == m_strFuturesID) {
        m_cbFutures.Invalidate(FALSE);
        return;
    }
    m_strFuturesID = m_arrFuturesChoices[sel];
    m_strArbFutures = ComputeArbFuturesID();
    m_cbFutures.SetCurSel(sel);
    // The futures must be in the main pool before ComputeArbitrage runs, since a cell without a
    // futures key gets no value. This call may also change m_strArbFutures back to the chosen
    // futures.
    SubscribeFutures();
    SubscribeVisibleRows(TRUE);
    BuildEngines(FALSE, FALSE);
    ComputeArbitrage(TRUE);
    Layout();
    RefreshAll();
}

// Computes one derived cell from the row's call and put and the futures. The value goes to
// m_derivedValues for text and sorting, and to the put's slot for detecting changes. TRUE means
// that the slot's value changed, so the cell needs painting.
BOOL COptionPaneWnd::ComputeArbitrageCell(int row, UINT id, int position, BOOL highlight)
{
    if (!m_pRowSet || row < 0 || row >= static_cast<int>(m_pRowSet->arrCalls.size()) ||
        row >= static_cast<int>(m_pRowSet->arrPuts.size()))
        return FALSE;
    // Without the futures' quote the cell has no value; what the put keeps
    // stays for when the quote comes.
    CStockKey* futures = m_poolMain.GetPoolStockKey(m_strArbFutures.GetString());
    if (!futures) {
        // Writing the no-value mark makes the cell show "--" in place of a figure from an earlier
        // quote.
        m_derivedValues[{row, id}] = kNoOptionValue;
        return FALSE;
    }
    COptContract* call = GetContract(row, TRUE);
    COptContract* put = GetContract(row, FALSE);
    if (!call || !put)
        return FALSE;
    CStockKey* callKey = call->IsPlaceholder() ? nullptr : m_poolContracts.GetPoolStockKey(call->szSymbolID);
    CStockKey* putKey = put->IsPlaceholder() ? nullptr : m_poolContracts.GetPoolStockKey(put->szSymbolID);
    if (!callKey || !putKey)
        return FALSE;
    double value = kNoOptionValue;
    {
        const double strike = call->Strike();
        const BOOL flagged = IsAtmContractFlagged();
        CString c, p, f;
        // Ids 1000 and 1001 read the call at field 50 and the put at 49; 1002 and 1003 swap the
        // two. For 1001 and 1003 the futures is then read at the same field as the put.
        const bool longSide = id == 1000 || id == 1001;
        callKey->GetFieldString(longSide ? 50 : 49, c, 0);
        putKey->GetFieldString(longSide ? 49 : 50, p, 0);
        const double synthetic = SyntheticFuturesPrice(c, p, strike, flagged != 0);
        // 1000 and 1002 show the synthetic price itself, while 1001 and 1003 set it against the
        // futures' price.
        if (id == 1000 || id == 1002) {
            value = synthetic;
        } else if (id == 1001) {
            futures->GetFieldString(49, f, 0);
            value = ConversionValue(synthetic, f);
        } else if (id == 1003) {
            futures->GetFieldString(50, f, 0);
            value = ReversalValue(synthetic, f);
        }
    }
    // The map is filled before the position is tested, so a column beyond the put's slots still
    // has its text and sort value, though no highlight.
    m_derivedValues[{row, id}] = value;
    if (!put || position < 0 || position >= COptContract::kValueSlots)
        return FALSE;
    if (put->adValues[position] == value)
        return FALSE;
    put->adValues[position] = value;
    if (highlight) {
        // Sets the mark and starts the countdown that ExpireHighlights runs down.
        put->abChanged[position] = 1;
        put->abChanged2[position] = 1;
    }
    return TRUE;
}

int COptionPaneWnd::UpdateArbitrageRow(int row)
{
    if (!m_bArbitrage || !m_pRowSet || row < 0 || row >= m_pRowSet->GetRowCount())
        return 0;
    int changed = 0;
    for (INT_PTR p = 0; p < m_arrShownCols.GetSize(); ++p)
        if (m_arrShownCols[p] >= 1000)
            changed |= ComputeArbitrageCell(row, m_arrShownCols[p], static_cast<int>(p), TRUE);
    return changed;
}

// Fills the derived values anew, for the shown rows or for the whole series. Sorting needs the
// latter, as a row left out has no entry and counts as having no value.
void COptionPaneWnd::ComputeArbitrage(BOOL visibleOnly)
{
    // The map is keyed by row number, so it is emptied whenever the rows may have moved. Clearing
    // before the test also drops the values once the arbitrage is off.
    m_derivedValues.clear();
    if (!m_bArbitrage || !m_pRowSet)
        return;
    int first = 0, last = m_pRowSet->GetRowCount();
    if (visibleOnly)
        GetShownDataRows(FALSE, first, last);
    for (int r = first; r < last; ++r)
        for (INT_PTR p = 0; p < m_arrShownCols.GetSize(); ++p)
            if (m_arrShownCols[p] >= 1000)
                ComputeArbitrageCell(r, m_arrShownCols[p], static_cast<int>(p), TRUE);
}

// The sort value of a derived cell, in thousandths. SortRowsByColumn cuts values to whole numbers,
// and the factor keeps three decimals: 12.3456 becomes 12345.6 and is compared as 12345.
double COptionPaneWnd::GetArbitrageValue(int row, UINT id) const
{
    auto it = m_derivedValues.find({row, id});
    if (it == m_derivedValues.end() || it->second == kNoOptionValue)
        return kNoOptionValue;
    return it->second * 1000;
}

CString COptionPaneWnd::GetArbitrageText(int row, UINT id) const
{
    auto it = m_derivedValues.find({row, id});
    // A cell not yet computed and one with no value look alike. BuildOrderFromCell compares with
    // this same "--" to refuse an order, so the two must be changed together.
    if (it == m_derivedValues.end() || it->second == kNoOptionValue)
        return "--";
    CString text;
    text.Format("%.1f", it->second);
    return text;
}

// ---- sorting ----

void COptionPaneWnd::ResetSort()
{
    // Only the sort state is cleared and stored; the rows stay in their present order until they
    // are rebuilt.
    m_nAscending = 0;
    m_nSortColumn = -1;
    if (COptionModeData* s = GetSettings())
        s->SetSortState(m_nCallSetting, -1, 0);
}

void COptionPaneWnd::ToggleSortByColumn(int side, int position)
{
    // The transposed form keeps the months in their order.
    if (m_bTransposed || position < 0 || position >= m_arrShownCols.GetSize())
        return;
    const int id = static_cast<int>(m_arrShownCols[position]);
    // The next state depends on the column and side sorted before, so it has to be worked out
    // before the two members are overwritten.
    m_nAscending = NextSortState(m_nAscending, m_nSortColumn, m_nCallSetting, id, side);
    m_nSortColumn = id;
    m_nCallSetting = side;
    if (COptionModeData* s = GetSettings()) {
        s->SetSortState(side, id, m_nAscending);
        SetPageModified(2, 0, 0);
    }
    // State 0 means unsorted and brings back the series' own order; any other state sorts.
    if (m_nAscending)
        SortRowsByColumn();
    else
        RestoreRowOrder();
}

// Gives the number a quote column is sorted by, or QV_MISSING, which sends the row to the end. The
// contract needs a non-negative nIndex, which SortRowsByColumn checks before calling.
int COptionPaneWnd::GetSortValue(COptContract* contract, BOOL callSide, UINT id) const
{
    CQuoteTableModel* model = GetModel(callSide);
    if (!model || !contract)
        return static_cast<int>(QV_MISSING);
    CString text;
    if (id == 80) {
        // Read from the contract's quote: none for a kind of symbol without
        // it or before the first trade time.
        CStockKey* key = const_cast<COptionPaneWnd*>(this)->m_poolContracts.GetPoolStockKey(contract->szSymbolID);
        if (!key || (key->GetSymbolType() == 15 && key->GetSubType() != 1) || key->GetSymbolType() == 18 ||
            key->GetField(FID_TIME) < 1)
            return static_cast<int>(QV_MISSING);
        return key->GetFieldString(80, text, 0);
    }
    const int value = model->GetCellText(static_cast<UINT>(contract->nIndex), static_cast<int>(id), text);
    switch (id) {
    case 7: case 8: case 9: case 48: case 49: case 50: case 77: case 142: case 148:
        // In these fields a zero stands for no value, so the row goes last instead of leading an
        // ascending sort. In other fields zero is sorted as a number.
        if (value == 0)
            return static_cast<int>(QV_MISSING);
        break;
    default:
        break;
    }
    return value;
}

// Sorts the row set in place by the chosen column of one side. A column that is no longer shown
// leaves the order as it is.
void COptionPaneWnd::SortRowsByColumn()
{
    if (!m_pRowSet || m_pRowSet->arrCalls.empty() || m_nAscending == 0)
        return;
    INT_PTR position = -1;
    for (INT_PTR p = 0; p < m_arrShownCols.GetSize(); ++p)
        if (static_cast<int>(m_arrShownCols[p]) == m_nSortColumn)
            position = p;
    if (position < 0)
        return;
    // Every row needs its values: subscribe and compute them all.
    SubscribeVisibleRows(FALSE);
    SubscribeSpots();
    // The engines are built for the whole series here, because rows out of view would otherwise
    // lack values. After the sort they are built again for the shown rows alone.
    BuildEngines(TRUE, TRUE);
    ComputeArbitrage(FALSE);
    const int rows = m_pRowSet->GetRowCount();
    struct Entry {
        int row;
        double value;
        bool has;
    };
    std::vector<Entry> table;
    table.reserve(static_cast<size_t>(rows));
    const BOOL callSide = m_nCallSetting == 1;
    for (int r = 0; r < rows; ++r) {
        COptContract* c = GetContract(r, callSide);
        Entry e{r, 0, false};
        // A row without a contract, model row or key stays in the table with has set to false. No
        // row may be dropped, since the new row set is made from this table.
        if (c && c->nIndex >= 0 && m_poolContracts.GetPoolStockKey(c->szSymbolID)) {
            if (m_nSortColumn < 1000) {
                const int v = GetSortValue(c, callSide, static_cast<UINT>(m_nSortColumn));
                e.has = v != static_cast<int>(QV_MISSING);
                e.value = v;
            } else {
                const double v = GetArbitrageValue(r, static_cast<UINT>(m_nSortColumn));
                e.has = v != kNoOptionValue;
                e.value = v;
            }
        }
        table.push_back(e);
    }
    const bool ascending = m_nAscending == 1;
    // The sort is stable, so rows with equal values keep the order they had before.
    std::stable_sort(table.begin(), table.end(), [ascending](const Entry& a, const Entry& b) {
        if (a.has != b.has)
            return a.has;   // rows without a value go last in both orders
        // Two rows without a value must compare as equal, or the comparison would not be the
        // consistent ordering that the sort requires.
        if (!a.has)
            return false;
        const long long x = static_cast<long long>(std::trunc(a.value));
        const long long y = static_cast<long long>(std::trunc(b.value));
        return ascending ? x < y : x > y;
    });
    std::vector<COptContract*> calls, puts;
    for (const Entry& e : table) {
        // Call and put move together by the same old row number, so a row keeps its pair.
        calls.push_back(m_pRowSet->arrCalls[static_cast<size_t>(e.row)]);
        puts.push_back(m_pRowSet->arrPuts[static_cast<size_t>(e.row)]);
    }
    m_pRowSet->arrCalls = std::move(calls);
    m_pRowSet->arrPuts = std::move(puts);
    // Other contracts may now be in view, so subscriptions, engines and tips follow the new order.
    // The derived values are computed again too, as their row numbers belonged to the old one.
    SubscribeVisibleRows(TRUE);
    BuildEngines(TRUE, FALSE);
    UpdateRowTips();
    ComputeArbitrage(TRUE);
    RefreshAll();
}

void COptionPaneWnd::RestoreRowOrder()
{
    if (!m_pRowSet || m_pRowSet->arrCalls.empty())
        return;
    // The top row is saved before the row set is rebuilt and put back afterwards, so the view
    // stays at the same row number.
    const int top = GetTopRow();
    BuildRowSet();
    if (m_pRowSet)
        m_pRowSet->nTopRow = top;
    SubscribeVisibleRows(TRUE);
    SubscribeSpots();
    BuildEngines(TRUE, FALSE);
    UpdateRowTips();
    RefreshAll();
}

// ---- orders from cells ----

BOOL COptionPaneWnd::BuildOrderFromCell(BOOL callSide, int visibleRow, int position, CString& symbol, UINT& field,
                                        std::vector<std::unique_ptr<COrder>>& legs)
{
    // The outputs are emptied first. A TRUE result with no legs means an order for the one
    // contract in symbol; with legs it is a call, a put and a futures, in that order.
    legs.clear();
    symbol.Empty();
    int row = -1;
    if (!GridCellTarget(callSide, visibleRow, position, row, field))
        return FALSE;
    COptContract* contract = GetContract(row, callSide);
    if (!contract || contract->nIndex < 0 || contract->IsPlaceholder())
        return FALSE;
    CStockKey* key = m_poolContracts.GetPoolStockKey(contract->szSymbolID);
    if (!key)
        return FALSE;
    // The symbol is set before the checks on derived columns, so it can be filled although the
    // result is FALSE. Callers must go by the result.
    symbol = contract->szSymbolID;
    // A quote column: order entry for the contract, priced from the column
    // (the frame takes the last or the reference price when it has none).
    if (field < 1000)
        return TRUE;
    // Only 1001 and 1003 in the put grid can be ordered, and only while they show a value. The
    // synthetic prices 1000 and 1002 are for display.
    if (callSide || (field != 1001 && field != 1003) || GetArbitrageText(row, field) == "--")
        return FALSE;
    // The cell lies in the put grid, so contract and key are the put's, and the call of the same
    // row is looked up here.
    COptContract* call = GetContract(row, TRUE);
    CStockKey* callKey = call && !call->IsPlaceholder() ? m_poolContracts.GetPoolStockKey(call->szSymbolID) : nullptr;
    if (!callKey)
        return FALSE;
    const int ratio = optionorder::GetLegRatio(m_strFuturesID, contract->szSymbolID);
    const CString futuresId = optionorder::FuturesLegID(m_strFuturesID, contract->key.szMonth);
    // A ratio of 0 (option legs of no quantity beside a one-lot futures) or
    // a futures that cannot be named orders nothing.
    if (ratio <= 0 || futuresId.IsEmpty())
        return FALSE;
    // The caller gives the legs the active trade pane's service.
    const CString tsid;
    auto callLeg = std::make_unique<COrder>();
    auto putLeg = std::make_unique<COrder>();
    auto futuresLeg = std::make_unique<COrder>();
    if (!optionorder::BuildOptionLegs(callKey, key, field, ratio, tsid, *callLeg, *putLeg))
        return FALSE;
    CStockKey* futuresKey = nullptr;
    // This key belongs to no pool here: the method receives it and has to delete it itself.
    if (!g_pStockMgr || !g_pStockMgr->NewStockKey(futuresId, &futuresKey, 1) || !futuresKey)
        return FALSE;
    futuresKey->UpdateQuote();
    // One futures lot is sold for 1001 and bought for 1003, while the option legs use the ratio.
    const BOOL ok = optionorder::FillOrderLeg(futuresKey, field == 1001 ? 'S' : 'B', 1, tsid, *futuresLeg);
    // The key is deleted before the result is tested, so that both ways out free it.
    delete futuresKey;
    if (!ok)
        return FALSE;
    // The legs are handed over only once all three are complete, so a failure never leaves the
    // caller with part of the combination; the unique pointers free what was built.
    legs.push_back(std::move(callLeg));
    legs.push_back(std::move(putLeg));
    legs.push_back(std::move(futuresLeg));
    return TRUE;
}
