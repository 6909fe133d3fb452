// The quote-list pane's cues, price snapshots and row refresh: the name cell
// of a row that traded shows the rise or fall colour for a few seconds, the
// price cell flashes, field 253 draws each row's K bar from its snapshot,
// and the rows on screen are computed again after list, column and
// condition changes.
#include "panes/quotelist/quotepanewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "quote/vdapi.h"
#include "qvstock/qvstock.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr int kBackgroundEntry = 20;
constexpr int kNameField = 2;
constexpr int kPriceField = 48;
constexpr int kKBarField = 253;
constexpr int kSnapshotFields[4] = {7, 8, 9, 48};
// The alert lists' base attributes: their kind in the list manager and the
// markets (Taiwan, Hong Kong, China) whose lists are read, in that order.
constexpr int kAlertListKind = 21;
constexpr int kGroupKinds[] = {1, 7, 8};

std::time_t Now() { return CTime::GetCurrentTime().GetTime(); }

bool HasValue(int v) { return v != QV_MISSING; }

} // namespace

// ---- cue colours -------------------------------------------------------------------------------

int CQuotePaneWnd::GetCueColor(int /*listIndex*/, int kind, CStockKey* key, BOOL& flash) {
    flash = FALSE;
    if (!key || !GetColorSetOfWnd(this)) return kBackgroundEntry;
    const CString id = key->GetID();
    switch (kind) {
    case 1:
    case 2: {
        const int last = key->GetField(kPriceField);
        const int open = key->GetField(7);
        if (!HasValue(last) || !HasValue(open) || last == open) return kBackgroundEntry;
        flash = TRUE;
        return open < last ? 28 : 29;
    }
    case 48: flash = TRUE; return 35;
    case 51: flash = TRUE; return 34;
    case 1000: {
        flash = TRUE;
        int cls = 2;
        for (const auto& group : m_groupAttrs)
            for (const auto& [listId, value] : group)
                if (listId == id) cls = value;
        return cls == 0 ? 28 : cls == 1 ? 29 : cls == 2 ? 27 : kBackgroundEntry;
    }
    default: return kBackgroundEntry;
    }
}

void CQuotePaneWnd::LoadGroupAttrs() {
    m_groupAttrs.clear();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists) return;
    for (int kind : kGroupKinds) {
        std::vector<std::pair<CString, int>> group;
        void* records = nullptr;
        int count = 0;
        if (lists->GetBaseAttrs(kind, kAlertListKind, &records, &count, 0) && records) {
            const auto* attrs = static_cast<const QVBaseAttr*>(records);
            for (int i = 0; i < count; ++i) {
                char id[sizeof(attrs[i].info.id) + 1] = {};
                std::memcpy(id, attrs[i].info.id, sizeof(attrs[i].info.id));
                group.emplace_back(CString(id), attrs[i].colorClass);
            }
        }
        if (records) VDFree(records);
        m_groupAttrs.push_back(std::move(group));
    }
}

// ---- cues --------------------------------------------------------------------------------------

void CQuotePaneWnd::UpdateCues(int listIndex, CStockKey* key, CQuoteModeData* data, BOOL withBackground) {
    if (!key || !data) return;
    const std::time_t until = Now() + 1;
    auto set = [&](CueMap& cues, int kind) {
        BOOL flash = FALSE;
        const int colour = GetCueColor(listIndex, kind, key, flash);
        cues[{listIndex, kind}] = CueState{colour, until, flash != FALSE};
    };
    if (data->GetBkCue() && withBackground) set(m_bkCues, kNameField);
    if (data->GetSignalCue()) set(m_signalCues, kPriceField);
}

void CQuotePaneWnd::ExpireCues(CueMap& cues, int field, BOOL apply) {
    if (!GetQuoteModeData() || !GetColorSetOfWnd(this)) return;
    const std::time_t limit = Now() - 1;
    for (auto& [cueKey, cue] : cues) {
        if (cue.until >= limit) continue;
        if (!apply) break;
        cue.colour = kBackgroundEntry;
        cue.flash = false;
        // The first row of each grid that shows the list index.
        for (int g = 0; g < GetGridCount(); ++g) {
            CQuoteGridWnd* grid = m_grids[static_cast<size_t>(g)];
            if (!grid->GetSafeHwnd()) continue;
            const int visible = grid->GetVisibleRowCount();
            for (int r = 0; r < visible; ++r)
                if (grid->GetDisplayRowSymbol(grid->GetTopRow() + r) == cueKey.first) {
                    RepaintFieldInRow(g, r, field);
                    break;
                }
        }
    }
}

void CQuotePaneWnd::ExpireBackgroundCues(BOOL apply) { ExpireCues(m_bkCues, kNameField, apply); }

void CQuotePaneWnd::ExpireSignalCues(BOOL apply) { ExpireCues(m_signalCues, kPriceField, apply); }

int CQuotePaneWnd::GetBackgroundCue(int symbolIndex, int field) {
    const CueMap* cues = field == kNameField ? &m_bkCues : field == kPriceField ? &m_signalCues : nullptr;
    if (!cues) return kBackgroundEntry;
    const auto it = cues->find({symbolIndex, field});
    return it != cues->end() && it->second.flash ? it->second.colour : kBackgroundEntry;
}

BOOL CQuotePaneWnd::StartCueTimers() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!m_hWnd || !data) return FALSE;
    if (data->GetBkCue()) SetTimer(kBkCueTimer, 3000, nullptr);
    if (data->GetSignalCue()) SetTimer(kSignalCueTimer, 3000, nullptr);
    if (data->GetShowMessageField()) SetTimer(kMessageTimer, static_cast<UINT>(m_nMessagePeriod), nullptr);
    return SetTimer(kAutoSortStartTimer, 3000, nullptr) != 0;
}

// ---- snapshots ---------------------------------------------------------------------------------

BOOL CQuotePaneWnd::IsFieldColumn(int field) {
    CUIntArray columns;
    ColumnsOfField(field, columns);
    return columns.GetSize() > 0;
}

void CQuotePaneWnd::TakeSnapshots(BOOL visibleOnly) {
    if (!IsFieldColumn(kKBarField)) return;
    m_snapshots.clear();
    int first = 0;
    int last = m_nRowCount;
    if (visibleOnly) {
        CQuoteModeData* data = GetQuoteModeData();
        first = data ? std::max(data->GetScreenStart(), 0) : m_nTopRow;
        last = std::min(m_nRowCount, first + GetRowsPerGrid() * GetGridCount());
    }
    for (int r = first; r < last; ++r) {
        const QuoteRowEntry& row = m_rows[static_cast<size_t>(r)];
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase) continue;
        CStockKey* key = m_pool->GetPoolStockKey(row.text.GetString());
        if (!key) continue;
        PriceSnapshot snapshot;
        for (int i = 0; i < 4; ++i) snapshot.values[i] = key->GetField(kSnapshotFields[i]);
        m_snapshots[row.listIndex] = snapshot;
    }
}

BOOL CQuotePaneWnd::UpdateSnapshot(int listIndex, CStockKey* key) {
    if (!key || !IsFieldColumn(kKBarField)) return FALSE;
    PriceSnapshot now;
    for (int i = 0; i < 4; ++i) now.values[i] = key->GetField(kSnapshotFields[i]);
    const auto it = m_snapshots.find(listIndex);
    if (it != m_snapshots.end() && it->second == now) return FALSE;
    m_snapshots[listIndex] = now;
    return TRUE;
}

BOOL CQuotePaneWnd::GetKBar(int symbolIndex, double& open, double& high, double& low, double& close) {
    const auto it = m_snapshots.find(symbolIndex);
    if (it == m_snapshots.end()) return FALSE;
    const int* v = it->second.values;
    if (!HasValue(v[0]) || !HasValue(v[1]) || !HasValue(v[2]) || !HasValue(v[3])) return FALSE;
    open = v[0];
    high = v[1];
    low = v[2];
    close = v[3];
    return TRUE;
}

// ---- fields to columns -------------------------------------------------------------------------

void CQuotePaneWnd::ColumnsOfField(int field, CUIntArray& columns) {
    columns.RemoveAll();
    if (!m_pTitle) return;
    const int count = m_pTitle->GetFieldCount();
    const int rows = std::max(m_pTitle->GetRowCount(), 1);
    for (int j = 0; j < count; ++j)
        for (int i = 0; i < rows; ++i)
            if (m_pTitle->GetFieldID(i, j) == field) columns.Add(static_cast<UINT>(j));
    if (field == kQuoteMessageField) columns.Add(static_cast<UINT>(count));
}

void CQuotePaneWnd::RepaintFieldInRow(int gridIndex, int row, int field) {
    CUIntArray fields;
    fields.Add(static_cast<UINT>(field));
    RepaintFieldsInRow(gridIndex, row, fields);
}

void CQuotePaneWnd::RepaintFieldsInRow(int gridIndex, int row, const CUIntArray& fields) {
    CQuoteGridWnd* grid = GetGrid(gridIndex);
    if (!grid || !grid->GetSafeHwnd()) return;
    for (INT_PTR f = 0; f < fields.GetSize(); ++f) {
        CUIntArray columns;
        ColumnsOfField(static_cast<int>(fields[f]), columns);
        for (INT_PTR c = 0; c < columns.GetSize(); ++c) grid->MarkCellChanged(row, static_cast<int>(columns[c]));
    }
}

// ---- the rows on screen ------------------------------------------------------------------------

void CQuotePaneWnd::RefreshVisibleRows() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_pStockList || m_pStockList->GetCount() <= 0 || m_rows.empty() || !m_pTitle || !m_pTableModel)
        return;
    const int fieldRows = std::max(m_pTitle->GetRowCount(), 1);
    // The checked alert lists first: their quotes, their alert ticks and the
    // messages they give.
    if (data->GetShowMessageField()) {
        const CStringArray& alerts = data->GetCheckedAlertID();
        for (INT_PTR i = 0; i < alerts.GetSize(); ++i)
            if (CStockKey* key = m_pool->GetPoolStockKey(alerts[i].GetString())) {
                key->UpdateQuote();
                key->UpdateTick(24, 0, 0);
                key->UpdateTick(25, 0, 0);
                UpdateAlertTexts(data, alerts[i]);
            }
        WidenMessageColumn();
    }
    // The bar columns widen their ranges to the rows' values.
    const bool bars161 = IsFieldColumn(161);
    const bool bars160 = IsFieldColumn(160);
    for (CQuoteGridWnd* grid : m_grids) {
        if (!grid->GetSafeHwnd()) continue;
        const int visible = grid->GetVisibleRowCount();
        for (int r = 0; r < visible; ++r) {
            const int display = grid->GetTopRow() + r;
            const int index = grid->GetDisplayRowSymbol(display);
            if (index < 0 || index >= kQuoteCaptionRowBase) continue;
            const CString id = grid->GetRowKeyText(display);
            if (id.IsEmpty() || id == m_strUnderlyingCodes) continue;
            CStockKey* key = m_pool->GetPoolStockKey(id.GetString());
            if (!key) continue;
            key->UpdateQuote();
            CStockKey* underlying = nullptr;
            CString underlyingId;
            if (m_bWarrantColumns) {
                underlying = GetUnderlyingKeyOf(id);
                if (underlying) {
                    underlying->UpdateQuote();
                    UpdateSymbolVolatility(underlying->GetID());
                }
                UpdateRemainYears(id);
            }
            quotetable::GetUnderlyingSymbolID(key, underlyingId, false);
            CStockKey* related = nullptr;
            if (m_bRelatedColumns) {
                related = GetRelatedKeyOf(id);
                if (related) related->UpdateQuote();
            }
            const CQuoteUpdateContext context = MakeRowContext(id, underlyingId);
            for (int i = 0; i < fieldRows && i < 3; ++i)
                for (int j = 0; j < m_pTitle->GetFieldCount(); ++j) {
                    const int field = m_pTitle->GetFieldID(i, j);
                    if (field <= 0) continue;
                    m_pTableModel->UpdateRow(key, underlying, related, context, static_cast<UINT>(index),
                                             m_pDerivedCache.get(), FALSE, field);
                }
            UpdateCues(index, key, data, TRUE);
            UpdateSnapshot(index, key);
            if (bars161) m_pTableModel->TrackColumn161Range(key);
            if (bars160) m_pTableModel->Update160(key, static_cast<UINT>(index));
        }
    }
}

void CQuotePaneWnd::RepaintVisibleRows() {
    CQuoteModeData* data = GetQuoteModeData();
    const bool messages = data && data->GetShowMessageField();
    for (int g = 0; g < GetGridCount(); ++g) {
        CQuoteGridWnd* grid = m_grids[static_cast<size_t>(g)];
        if (!grid->GetSafeHwnd()) continue;
        const int visible = grid->GetVisibleRowCount();
        for (int r = 0; r < visible; ++r) {
            const int index = grid->GetDisplayRowSymbol(grid->GetTopRow() + r);
            if (index < 0 || index >= kQuoteCaptionRowBase) continue;
            if (messages) {
                // Only rows with a message, their message cell first.
                if (!m_alertTexts.count(grid->GetRowKeyText(grid->GetTopRow() + r))) continue;
                RepaintFieldInRow(g, r, kQuoteMessageField);
            }
            grid->RepaintRow(r, TRUE);
        }
    }
    NoteWiderTexts();
}

LRESULT CQuotePaneWnd::OnRepaintShownRows(WPARAM, LPARAM) {
    for (CQuoteGridWnd* grid : m_grids) {
        if (!grid->GetSafeHwnd()) continue;
        const int visible = grid->GetVisibleRowCount();
        for (int r = 0; r < visible && grid->GetTopRow() + r < m_nRowCount; ++r) grid->RepaintRow(r, TRUE);
    }
    NoteWiderTexts();
    return 1;
}

// ---- automatic column widths -------------------------------------------------------------------

void CQuotePaneWnd::NoteWiderTexts() {
    if (m_pDerivedCache && m_pDerivedCache->IsEnabled()) m_bAutoWidthDue = true;
}

void CQuotePaneWnd::OnAutoWidthTick() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_pTitle || !m_hWnd || !data->GetAutoFit() || !m_bAutoWidthDue) return;
    // Every third tick.
    if (++m_nAutoWidthTick < 3) return;
    m_nAutoWidthTick = 0;
    CUIntArray before;
    before.Copy(data->GetColumnWidths());
    if (!m_pDerivedCache || m_pDerivedCache->IsUpdated()) {
        // All the columns (never narrower).
        FitColumns(FALSE);
        if (m_pDerivedCache) m_pDerivedCache->SetUpdated(0);
    } else {
        // The columns widened to the widest texts met: a field's width is
        // measured on the first field row and raises its column on the
        // further rows too; the message column takes the widest message on
        // screen.
        CUIntArray& widths = data->GetColumnWidths();
        const int fieldCount = m_pTitle->GetFieldCount();
        if (fieldCount > 0 && widths.GetSize() >= fieldCount && widths[0] != 0) {
            CClientDC dc(this);
            std::map<int, int> measured;
            const int rows = std::clamp(m_pTitle->GetRowCount(), 1, 3);
            BOOL changed = FALSE;
            auto raise = [&](int column, int width) {
                if (width > 0 && static_cast<int>(widths[column]) < width) {
                    widths[column] = static_cast<UINT>(width);
                    changed = TRUE;
                }
            };
            for (int i = 0; i < rows; ++i)
                for (int j = 0; j < fieldCount; ++j) {
                    const int field = m_pTitle->GetFieldID(i, j);
                    if (field <= 0) continue;
                    if (i == 0) {
                        CString text;
                        if (!m_pDerivedCache->Lookup(static_cast<UINT>(field), text) || text.IsEmpty()) continue;
                        const int width = CellTextWidth(j, field, text, &dc) + 4;
                        measured[field] = std::max(measured[field], width);
                        raise(j, width);
                    } else if (const auto it = measured.find(field); it != measured.end()) {
                        raise(j, it->second);
                    }
                }
            if (data->GetShowMessageField() && widths.GetSize() > fieldCount)
                raise(fieldCount, MeasureColumn(fieldCount, &dc));
            if (changed) {
                PassSettingsToGrids(TRUE);
                for (CQuoteGridWnd* grid : m_grids)
                    if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
            }
        }
        m_pDerivedCache->SetEnabled(0);
    }
    const CUIntArray& after = data->GetColumnWidths();
    bool changed = after.GetSize() != before.GetSize();
    for (INT_PTR c = 0; !changed && c < after.GetSize(); ++c) changed = after[c] != before[c];
    if (changed && m_cxClient > 0) {
        LayoutGrids(m_cxClient, m_cyClient);
        EnableColumnButtons();
    }
    m_bAutoWidthDue = false;
}
