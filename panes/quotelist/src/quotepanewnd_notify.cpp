// The quote-list pane's quote and session notifications: a quote reaches the
// one row of its symbol; list and column-set changes reload.
#include "panes/quotelist/quotepanewnd.h"

#include "common/symbol/quotetitleref.h"
#include "common/stock/pseudosymbollist.h"
#include "common/stock/stocklist.h"
#include "common/base/sysparam.h"
#include "common/stock/stockmgr.h"
#include "pages/view/paneframe.h"
#include "panes/quotelist/effectchartwnd.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quotetablemodel.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"
#include "qvsymbol/qvsymbol.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

CQVLog& PaneLog() {
    static CQVLog log("QuotePaneWnd");
    return log;
}

// The event number and text of a relayed session event record.
constexpr size_t kEventTypeOffset = 72;
constexpr size_t kEventTextOffset = 76;
// The longest event text looked at.
constexpr size_t kEventTextMax = 64;

// The fields of a column set, row by row, to tell a changed set.
std::vector<int> FieldsOf(const CQuoteTitleRef* title) {
    std::vector<int> fields;
    if (!title) return fields;
    for (int row = 0; row < std::max(title->GetRowCount(), 1); ++row)
        for (int c = 0; c < title->GetFieldCount(); ++c) fields.push_back(title->GetFieldID(row, c));
    return fields;
}

} // namespace

LRESULT CQuotePaneWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!IsReady() || !data) return 0;
    const int kind = static_cast<int>(wParam);
    if (kind == VDS_CONNECT_STATE && lParam) {
        // Connected again: the sort request takes the user's values afresh
        // and automatic sorting starts again through its start timer;
        // disconnected, it stops.
        int state = 0;
        std::memcpy(&state, reinterpret_cast<const void*>(lParam), sizeof state);
        if (state == VDCONN_UP || state == VDCONN_UP_PULL || state == VDCONN_UP_HTTP) OnConnectionChanged(TRUE);
        else if (state == VDCONN_DOWN || state == VDCONN_PULL_FAILED || state == VDCONN_LOST ||
                 state == VDCONN_DOWN_PULL || state == VDCONN_DOWN_HTTP)
            OnConnectionChanged(FALSE);
    }
    if (kind == VDS_SYMBOL_TABLE && m_pStockList) {
        // A new symbol table: the rows again, and a new subscription.
        RebuildRows();
        PassSettingsToGrids(FALSE);
        if (m_nQuoteListHandle != 0) m_pool->RemoveQuoteListWithData(m_nQuoteListHandle);
        m_nQuoteListHandle = 0;
        if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, TRUE);
        StartCueTimers();
    }
    if (kind == VDS_GROUP)
        if (CPaneFrame* frame = GetPaneFrame(); frame && frame->OnSymbolListChanged(reinterpret_cast<const void*>(lParam))) {
            m_nTitleRow = 0;
            m_nSortField = 0;
            LoadGroupNames();
            FillGroupCombo();
            ReloadList();
        }
    if (kind == VDS_BACK_PROGRESS) {
        if (lParam) OnBackProgress(*reinterpret_cast<const VDSBackProgress*>(lParam));
        return 0;
    }
    if (!m_pStockList) return 0;
    // The list stays alive while a notification may replace it.
    CStockList* list = m_pStockList;
    list->AddRef();
    struct ReleaseList {
        CStockList* list;
        ~ReleaseList() { list->Release(); }
    } releaseList{list};

    // A checked alert list's quote or alert ticks: the message column.
    if ((kind == VDS_QUOTE || kind == VDS_QUOTE_TICK || kind == VDS_TICK || kind == VDS_TICK_RELOAD) && lParam) {
        const auto* record = reinterpret_cast<const VDSSymbolRecord*>(lParam);
        char id[sizeof(record->symbol) + 1] = {};
        std::memcpy(id, record->symbol, sizeof(record->symbol));
        if (IsCheckedAlertList(id)) {
            m_pool->DoVDSDataNotify(wParam, lParam);
            OnAlertListQuote(id);
            return 0;
        }
    }
    CUIntArray changed;
    const int answer = list->MatchNotify(kind, lParam, &changed, m_idTable.get());
    m_pool->DoVDSDataNotify(wParam, lParam);
    if (m_nShowType != 2 && m_bWarrantColumns && (kind == VDS_QUOTE || kind == VDS_QUOTE_TICK) && lParam) {
        // An underlying of the rows traded: their derived cells again.
        if (m_underlyingPool) m_underlyingPool->DoVDSDataNotify(wParam, lParam);
        const auto* record = reinterpret_cast<const VDSSymbolRecord*>(lParam);
        char id[sizeof(record->symbol) + 1] = {};
        std::memcpy(id, record->symbol, sizeof(record->symbol));
        if (IsUnderlyingCode(id)) {
            CStockKey* under = m_underlyingPool ? m_underlyingPool->GetPoolStockKey(id) : nullptr;
            if (!under) under = m_pool->GetPoolStockKey(id);
            if (under) {
                under->UpdateQuote();
                OnUnderlyingQuote(under);
            }
        }
    }
    if (m_bRelatedColumns && (kind == VDS_QUOTE || kind == VDS_QUOTE_TICK) && lParam) {
        // A related listing of the rows traded: their related cells again.
        if (m_relatedPool) m_relatedPool->DoVDSDataNotify(wParam, lParam);
        const auto* record = reinterpret_cast<const VDSSymbolRecord*>(lParam);
        char id[sizeof(record->symbol) + 1] = {};
        std::memcpy(id, record->symbol, sizeof(record->symbol));
        if (IsRelatedCode(id)) {
            CStockKey* related = m_relatedPool ? m_relatedPool->GetPoolStockKey(id) : nullptr;
            if (!related) related = m_pool->GetPoolStockKey(id);
            if (related) {
                related->UpdateQuote();
                OnRelatedQuote(related);
            }
        }
    }
    if (m_nShowType == 2 && m_underlyingPool && (kind == VDS_QUOTE || kind == VDS_QUOTE_TICK) && lParam) {
        // The base symbol of a warrant analysis: its price into the panel
        // while the user has not fixed one, and the curves again.
        m_underlyingPool->DoVDSDataNotify(wParam, lParam);
        const auto* record = reinterpret_cast<const VDSSymbolRecord*>(lParam);
        char id[sizeof(record->symbol) + 1] = {};
        std::memcpy(id, record->symbol, sizeof(record->symbol));
        if (CQuoteModeData* settings = GetQuoteModeData(); settings && settings->GetBaseSymbol().CompareNoCase(id) == 0) {
            if (CStockKey* base = GetBaseKey(FALSE)) base->UpdateQuote();
            const double before = m_fBasePrice;
            SyncConditionDialog(FALSE);
            // The rows' cells of the base (its price, change and ratio).
            for (const QuoteRowEntry& row : m_rows)
                if (row.listIndex >= 0 && row.listIndex < kQuoteCaptionRowBase && m_idTable->LookupFirst(row.text) >= 0)
                    if (CStockKey* key = m_pool->GetPoolStockKey(row.text.GetString())) UpdateOneRow(row.listIndex, key);
            if (m_fBasePrice != before && BuildWarrantCurves() && m_pWarrantChart) m_pWarrantChart->Invalidate(FALSE);
        }
    }
    switch (kind) {
    case VDS_EXCH_SYMBOL_CHANGE:
        if (answer) {
            RebuildRows();
            PassSettingsToGrids(FALSE);
            if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, TRUE);
            StartCueTimers();
        }
        break;
    case VDS_QUOTE:
    case VDS_QUOTE_TICK:
    case VDS_TICK:
    case VDS_TICK_RELOAD:
    case 25:
        if (kind == VDS_QUOTE) m_bQuoteArrived = true;
        if (kind == VDS_TICK && !lParam) break;
        if ((kind == VDS_QUOTE || kind == VDS_TICK_RELOAD) && answer && changed.GetSize() == 0 &&
            dynamic_cast<CSpecialList*>(list)) {
            // The server rebuilt a special list: the pane loads it again.
            ReloadFromServerList();
            break;
        }
        if (answer && changed.GetSize() > 0 && m_nRowCount > 0 && m_pTableModel) UpdateRows(kind, lParam, changed);
        break;
    case VDS_INFO_DATA:
        // New base values of the warrants: the columns computed from them
        // follow in the shown rows. The list itself never answers for these
        // tables, so its answer is not waited for.
        if (lParam) {
            int16_t table = 0;
            std::memcpy(&table, reinterpret_cast<const void*>(lParam), sizeof table);
            if (table == 14 || table == 15) RecomputeBaseColumns();
        }
        break;
    case VDS_GROUP_TYPE:
    case VDS_GROUP:
        if (answer) {
            m_nTitleRow = 0;
            m_nSortField = 0;
            LoadGroupNames();
            FillGroupCombo();
            ReloadList();
        }
        break;
    default:
        break;
    }
    return answer;
}

void CQuotePaneWnd::OnConnectionChanged(BOOL up) {
    m_bConnected = up != FALSE;
    if (up) m_bSortParamDue = true;
    if (!IsAutoSortActive()) {
        StopAutoSort();
        return;
    }
    if (up) {
        // Connected again: the automatic sort goes on (the local one on
        // its timer 9, a server one through its start timer).
        if (m_bLocalAutoSort) {
            if (!m_bSortTimer && g_pSysParam) {
                SetTimer(kAutoSortTimer, static_cast<UINT>(std::max(g_pSysParam->GetFieldAutoSortSecs(), 1)) * 1000,
                         nullptr);
                m_bSortTimer = true;
            }
        } else if (m_pSortMgr && m_nSortRequestId != 0) {
            m_pSortMgr->ResumeRequest(m_nSortRequestId);
        } else {
            ScheduleAutoSort();
        }
    } else if (m_bLocalAutoSort) {
        if (m_bSortTimer) KillTimer(kAutoSortTimer);
        m_bSortTimer = false;
    } else if (m_pSortMgr && m_nSortRequestId != 0) {
        m_pSortMgr->SuspendRequest(m_nSortRequestId);
    }
}

void CQuotePaneWnd::ReloadFromServerList() {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    CheckAutoSortAllowed();
    data->SetSort(m_nSortField, m_nSortState);
    data->SetGridAlign(1);
    for (CQuoteGridWnd* grid : m_grids) grid->SetSortState(m_nSortState);
    // The new members in list order, sorted again when a sort is set.
    RebuildRowsInListOrder();
    m_nPrevRow = m_nCurRow;
    m_nCurRow = FindActiveSymbolRow();
    if (m_nCurRow < 0) m_nCurRow = GetLastRow() >= 0 ? 0 : -1;
    if (m_nSortState != 0 && m_nSortField > 0) ApplySort(m_nSortField);
    m_nTopRow = ClampScreenStart(m_nTopRow);
    RequestWindow(m_nTopRow, FALSE);
    PassSettingsToGrids(FALSE);
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, FALSE);
    for (CQuoteGridWnd* grid : m_grids)
        if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
    Invalidate(FALSE);
    NotifySelection(FALSE, TRUE);
}

void CQuotePaneWnd::UpdateRows(int kind, LPARAM lParam, const CUIntArray& changed) {
    // A notification with trade ticks (kind 1) sets the rows' background cues.
    BOOL trade = FALSE;
    if ((kind == VDS_QUOTE_TICK || kind == VDS_TICK) && lParam) {
        const auto* record = reinterpret_cast<const VDSSymbolRecord*>(lParam);
        const int kinds = std::clamp(static_cast<int>(record->count), 0, QV_NOTIFY_MAX_KINDS);
        for (int k = 0; k < kinds && !trade; ++k) trade = record->kinds[k] == 1;
    }
    for (INT_PTR i = 0; i < changed.GetSize(); ++i) {
        const int index = static_cast<int>(changed[i]);
        // An index outside the list ends the loop; caption rows never get here.
        if (index < 0 || index >= m_pStockList->GetCount()) break;
        CString id;
        if (m_pStockList->GetSymbolIdString(index, id, FALSE) <= 0) continue;
        if (m_idTable->LookupFirst(id) < 0) continue;
        CStockKey* key = m_pool->GetPoolStockKey(id.GetString());
        if (!key) continue;
        key->UpdateQuote();
        UpdateOneRow(index, key, trade);
        // A warrant whose curve inputs moved gets its curve again.
        if (m_nShowType == 2 && UpdateCurveInputs(id) && UpdateWarrantCurve(id) && m_pWarrantChart)
            m_pWarrantChart->Invalidate(FALSE);
    }
}

BOOL CQuotePaneWnd::UsesPriceOnUpdate(int column) const {
    return m_pTitle && m_pTitle->GetRowCount() > 1 && column >= 0 && column < m_pTitle->GetFieldCount() &&
           m_pTitle->GetFieldID(0, column) == 51;
}

BOOL CQuotePaneWnd::UpdateOneRow(int listIndex, CStockKey* key, BOOL trade) {
    if (!m_pTableModel || !m_pTitle || !key) return FALSE;
    const CString id = key->GetID();
    CString underlyingId;
    quotetable::GetUnderlyingSymbolID(key, underlyingId, false);
    CStockKey* underlying = GetUnderlyingKeyOf(id);
    const CQuoteUpdateContext context = MakeRowContext(id, underlyingId);
    // The engine's cells first, for every field of the set, so that a row
    // scrolled into view shows its latest values.
    std::vector<int> changedFields;
    const int rows = std::max(m_pTitle->GetRowCount(), 1);
    for (int row = 0; row < rows && row < 3; ++row)
        for (int c = 0; c < m_pTitle->GetFieldCount(); ++c) {
            const int field = m_pTitle->GetFieldID(row, c);
            if (field <= 0) continue;
            if (m_pTableModel->UpdateRow(key, underlying, GetRelatedKeyOf(id), context,
                                         static_cast<UINT>(listIndex), m_pDerivedCache.get(), FALSE, field) == 1)
                changedFields.push_back(field);
        }
    NoteWiderTexts();
    // The row's cues and K-bar snapshot; a cue that shows repaints its cell.
    if (CQuoteModeData* data = GetQuoteModeData()) {
        UpdateCues(listIndex, key, data, trade);
        if (UpdateSnapshot(listIndex, key)) changedFields.push_back(253);
        auto showing = [](const CueMap& cues, int index, int field) {
            const auto it = cues.find({index, field});
            return it != cues.end() && it->second.flash;
        };
        if (data->GetBkCue() && trade && showing(m_bkCues, listIndex, 2)) changedFields.push_back(2);
        if (data->GetSignalCue() && showing(m_signalCues, listIndex, 48)) changedFields.push_back(48);
    }
    if (changedFields.empty()) return FALSE;
    // While the page's split bar is dragged no row repaints: the pane is
    // painted whole afterwards.
    if (GetPageSplitState() != 0) {
        SetRepaintPending(TRUE);
        return FALSE;
    }
    // Then the one grid row that shows it: only its changed cells.
    for (CQuoteGridWnd* grid : m_grids) {
        if (!grid->GetSafeHwnd()) continue;
        const int visible = grid->GetVisibleRowCount();
        const int top = grid->GetTopRow();
        for (int r = 0; r < visible; ++r) {
            if (grid->GetDisplayRowSymbol(top + r) != listIndex) continue;
            for (int c = 0; c < grid->GetColumnCount(); ++c)
                if (std::find(changedFields.begin(), changedFields.end(), grid->GetColumnField(c)) !=
                    changedFields.end())
                    grid->MarkCellChanged(r, c);
            // A trade shows its volume in the stacked columns that start
            // with field 51, painted now while the row repaints.
            if (trade && m_nTitleRow != 0 && GetPageSplitState() == 0 && !(m_grids[0] && m_grids[0]->IsDragging())) {
                bool any = false;
                for (int c = 0; c < grid->GetColumnCount(); ++c)
                    if (UsesPriceOnUpdate(c)) {
                        grid->MarkCellChanged(r, c);
                        any = true;
                    }
                if (any) {
                    m_bRowRepaint = true;
                    grid->UpdateWindow();
                    m_bRowRepaint = false;
                }
            }
            return TRUE;
        }
    }
    return FALSE;
}

void CQuotePaneWnd::UpdateNotifyPage() {
    m_bNotifyPage = false;
    CQuoteModeData* data = GetQuoteModeData();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!data || !lists) return;
    const CUIntArray& chosen = data->GetSelectedGroups();
    const CUIntArray& kinds = data->GetGroupTypes();
    for (INT_PTR p = 0; p < chosen.GetSize(); ++p) {
        const UINT g = chosen[p];
        if (g >= static_cast<UINT>(kinds.GetSize())) continue;
        const int kind = static_cast<int>(kinds[g]);
        if ((kind == LISTTYPE_USER || kind == 6) && lists->GetQVSymbolListCount(kind) < 1) m_bNotifyPage = true;
    }
}

LRESULT CQuotePaneWnd::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!IsReady() || !data || !lParam) return 0;
    const auto* bytes = reinterpret_cast<const char*>(lParam);
    if (wParam == 0) {
        // Logged in (0) or out (999): the automatic sort follows.
        int32_t status = -1;
        std::memcpy(&status, bytes, sizeof status);
        if (status == 0) OnConnectionChanged(TRUE);
        else if (status == 999) OnConnectionChanged(FALSE);
        return 0;
    }
    if (wParam == 8 || wParam == 9) {
        // A trade service logged in (8, with its flag at 32 set) or an
        // account's holdings changed (9): the trade-service lists moved.
        int32_t flag = 1;
        if (wParam == 8) std::memcpy(&flag, bytes + 32, sizeof flag);
        CListID* id = GetListID(data, 0);
        if (flag == 0 || !id || id->GetType() != LISTTYPE_TS) return 0;
        // the settings take the list now shown (LoadList moves a gone
        // list's id to the service's first list)
        m_nSortField = -1;
        m_nTitleRow = 0;
        FillGroupCombo();
        ReloadList();
        SetPageModified(1, 0, 0);
        return 0;
    }
    if (wParam != 3) return 0;
    int32_t event = 0;
    std::memcpy(&event, bytes + kEventTypeOffset, sizeof(event));
    if (event == 4) {
        // Symbol lists changed: one was added, removed or renamed
        // ("ListCntChange", "ListNameChange"), or a list's symbols.
        if (!m_pStockList) return 0;
        // The group combo offers the chosen groups that have lists now.
        if (data->GetSelectedGroups().GetSize() > 0) FillGroupCombo();
        const char* textAt = bytes + kEventTextOffset;
        const CString text(textAt, static_cast<int>(strnlen(textAt, kEventTextMax)));
        // The choice of the user's lists shows the lists as they are now,
        // also when the one shown did not change.
        if (CListID* id = GetListID(data, 0);
            id && id->GetType() == LISTTYPE_USER && (text == "ListCntChange" || text == "ListNameChange"))
            FillListCombo();
        if (m_pStockList->IsCurrent()) return 0;
        CListID before;
        if (CListID* id = GetListID(data, 0)) before = *id;
        m_bQuoteArrived = true;
        m_nSortField = -1;
        m_nTitleRow = 0;
        ReloadList();
        FillGroupCombo();
        CListID after;
        if (CListID* id = GetListID(data, 0)) after = *id;
        if (after != before) {
            PaneLog().Write(QVLOG_INFO, "CQuotePaneWnd list Type=%d, ID=%s gone, showing Type=%d, ID=%s",
                            before.GetType(), static_cast<const char*>(before.GetID()), after.GetType(),
                            static_cast<const char*>(after.GetID()));
            SetPageModified(1, 0, 0);
        }
        UpdateNotifyPage();
        if (m_bNotifyPage) SendListToMainFrame(4, GetListID(data, 0));
    } else if (event == 18) {
        // Automatic column widths on (a number not 0) or off.
        const char* textAt = bytes + kEventTextOffset;
        const CString text(textAt, static_cast<int>(strnlen(textAt, kEventTextMax)));
        if (std::atoi(text) != 0) {
            SetTimer(kAutoWidthTimer, 3000, nullptr);
            StartCueTimers();
            m_bAutoWidthDue = true;
        } else {
            KillTimer(kAutoWidthTimer);
        }
    } else if (event == 30) {
        // The automatic-sort rights changed: the marks again, the sort
        // starts over from timer 8.
        for (CQuoteGridWnd* grid : m_grids) grid->SetAutoSortMark(IsAutoSortActive());
        Invalidate(FALSE);
        for (CQuoteGridWnd* grid : m_grids)
            if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
        StopAutoSort();
        ScheduleAutoSort();
    } else if (event == 32) {
        // The quotes were refreshed: every row on screen from its key again.
        RefreshVisibleRows();
        RepaintVisibleRows();
        Invalidate(FALSE);
    } else if (event == 28 || event == 29) {
        Invalidate(FALSE);
        for (CQuoteGridWnd* grid : m_grids) grid->Invalidate(FALSE);
    } else if (event == 5) {
        // The title library changed: reload when this set's fields did.
        const std::vector<int> before = FieldsOf(m_pTitle);
        const CString idBefore = m_pTitle ? m_pTitle->GetID() : CString();
        CQuoteTitleRef* probe = nullptr;
        const BOOL exists = g_pStockMgr && g_pStockMgr->CreateTitleRefByName(data->GetTitleListID(), &probe, FALSE) && probe;
        const bool differs = !exists || FieldsOf(probe) != before || probe->GetID() != idBefore;
        const bool newCycle = exists && m_pTitle && probe->GetCycleTime() != m_pTitle->GetCycleTime();
        delete probe;
        if (!differs) {
            // The same fields at another pace: the field rows turn anew.
            if (newCycle) {
                m_bQuoteArrived = true;
                ReloadTitle(FALSE);
                SetPageModified(2, 0, 0);
            }
            return 0;
        }
        m_bQuoteArrived = true;
        ReloadTitle(TRUE);
        if (m_pTitle && m_pTitle->GetID() != idBefore) {
            data->SetTitleListID(m_pTitle->GetID());
            SetPageModified(2, 0, 0);
        }
    }
    return 0;
}
