// The quote-list pane's sorting: a header click cycles the column's order
// (none, largest first, smallest first); the quote service first brings the
// quotes of every listed symbol up to date in the background (a progress
// dialog shows a long load), then the rows are sorted locally and the order
// is kept in the settings.
#include "panes/quotelist/quotepanewnd.h"

#include "panes/quotelist/backprocprogressdlg.h"
#include "panes/quotelist/effectchartwnd.h"
#include "common/controls/gridbasewnd.h"
#include "common/stock/quotecheck.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/stocklist.h"
#include "common/base/sysparam.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "common/paint/quoteformat.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "common/paint/quotetablemodel.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr double kNoValue = -2147483648.0;
constexpr int kProgressIdle = 888;
constexpr int kProgressShown = 666;
// Lists of at least this many symbols show the progress dialog.
constexpr int kProgressDialogFrom = 100;
// The notice of a column that sorts itself, with the most symbols it takes.
constexpr UINT kIdsAutoSortLimit = 63720;
constexpr int kAutoSortLimit = 300;

bool IsTextField(int field) {
    static const std::set<int> text = {1,   2,   81,  99,  100, 134, 135, 155, 156, 157, 164,
                                       207, 208, 211, 212, 380, 382, 385, 386, 393, 1000};
    return text.count(field) != 0;
}

bool Missing(int v) { return v == QV_MISSING; }

// Warrant and option values, computed from the row's underlying.
bool IsWarrantSortField(int field) {
    return field == 114 || (field >= 137 && field <= 144) || field == 151 || field == 213 || field == 214 ||
           (field >= 261 && field <= 271) || field == 320 || field == 321 || field == 373;
}

// The symbol type's scale of volume-like values: 10000 for shares, else
// the contract multiplier (field 128).
double ScaleOf(const CStockKey* key) {
    const int type = key->GetSymbolType();
    if (type == 2 || type == 3 || type == 4 || type == 11) return 10000.0;
    const int m = key->GetField(128);
    return Missing(m) || m == 0 ? 1.0 : m;
}

} // namespace

// ------------------------------------------------------------------ the sort key of a row

void CQuotePaneWnd::ComputeSortKey(QuoteRowEntry& row, int field) {
    const bool textColumn = IsTextField(field);
    if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase) {
        row.sortValue = kNoValue;
        return;
    }
    CStockKey* key = m_pool->GetPoolStockKey(row.text.GetString());
    if (!key) {
        row.sortValue = kNoValue;
        row.sortText = "--";
        return;
    }
    CString text;
    int value = QV_MISSING;
    const int type = key->GetSymbolType();
    switch (field) {
    case 47: case 48: case 51: case 52: case 78: case 79:
        value = key->GetFieldString(UsesStatusPriceField(key) ? MapFieldCodeChar(field) : field, text);
        break;
    case 66: case 217:
        if (m_pTableModel) {
            const double cell = m_pTableModel->GetCellValue(static_cast<UINT>(row.listIndex), field, 1.0, text);
            row.sortValue = cell == QV_MISSING_DBL ? kNoValue : cell;
            return;
        }
        value = key->GetFieldString(field, text);
        break;
    case 80:
        if ((type == 15 && key->GetSubType() != 1) || type == 18 || key->GetField(47) < 1) {
            row.sortValue = kNoValue;
            return;
        }
        value = key->GetFieldString(80, text);
        break;
    case 103: case 104:
        if (type != 17) {
            row.sortValue = kNoValue;
            return;
        }
        value = key->GetFieldString(field == 103 ? 49 : 82, text);
        break;
    case 158: {
        double multiplier = 1.0;
        if (type == 2 || type == 3 || type == 4 || type == 8 || type == 11) multiplier = 10000.0;
        else if (type == 15 && !Missing(key->GetField(128))) multiplier = key->GetField(128);
        row.sortValue = key->GetStockValue() * multiplier;
        return;
    }
    case 161:
        value = key->GetFieldString(79, text);
        break;
    case 253: {
        // The K bar's body: last price less open, while a snapshot is kept.
        if (m_snapshots.find(row.listIndex) == m_snapshots.end()) {
            row.sortValue = kNoValue;
            return;
        }
        const int last = key->GetField(48), open = key->GetField(7);
        if (Missing(last) || Missing(open)) {
            row.sortValue = kNoValue;
            return;
        }
        CString lastText, openText;
        key->GetFieldString(48, lastText);
        key->GetFieldString(7, openText);
        text.Format("%.4f", std::atof(lastText) - std::atof(openText));
        row.sortValue = std::atof(text);
        return;
    }
    case 159:
    case 160: {
        // The underlying share, as its cells show it.
        const double v = key->GetDoubleFieldString(field, text);
        row.sortValue = v == QV_MISSING_DBL || v == kNoValue || text.IsEmpty() || text == "--" ? kNoValue
                                                                                                : std::atof(text);
        return;
    }
    case 383:
        if (!key->GetServerStockInfoString(383, text) || text.IsEmpty() || text == "--") {
            row.sortValue = kNoValue;
            return;
        }
        text.Format("%.3f", std::atof(text));
        row.sortValue = std::atof(text);
        return;
    case 1000: {
        // The message column sorts by the row's message text.
        const auto it = m_alertTexts.find(row.text);
        row.sortText = it != m_alertTexts.end() ? it->second.text : CString();
        return;
    }
    case 163:
        value = key->GetFieldString(163, text);
        if (Missing(value)) return;   // the row keeps its previous sort value
        {
            const int m = type == 12 ? key->GetField(176) : key->GetField(128);
            CString formatted;
            FormatQuoteValue(row.text, type, key->GetSubType(), &formatted, value, 163, key->GetField(13),
                             Missing(m) || m == 0 ? 1 : m, nullptr, 0);
            row.sortValue = formatted.IsEmpty() || formatted == "--" ? kNoValue : std::atof(formatted);
        }
        return;
    default:
        if (IsWarrantSortField(field)) {
            row.sortValue = WarrantSortValue(key, row.text, field);
            return;
        }
        value = key->GetFieldString(field, text);
        break;
    }
    if (textColumn) {
        row.sortText = text;
        return;
    }
    if (text == "--") {
        row.sortValue = kNoValue;
        return;
    }
    row.sortValue = SortValueOf(key, field, value, text);
}

double CQuotePaneWnd::WarrantSortValue(CStockKey* key, const CString& symbol, int field) {
    CString underlyingId;
    quotetable::GetUnderlyingSymbolID(key, underlyingId, false);
    CStockKey* underlying = GetUnderlyingKeyOf(symbol);
    const CQuoteUpdateContext context = MakeRowContext(symbol, underlyingId);
    std::vector<double> params = context.m_values;
    CString text;
    double v = QV_MISSING_DBL;
    if (!quotetable::IsWarrantOnlyField(field) && key->GetSymbolType() != 9) {
        // Not a warrant: options are priced by the option calculator, other
        // symbols have no such value.
        if (!quotetable::IsOptionSymbolType(key->GetSymbolType())) return kNoValue;
        v = key->GetOptFieldString(field, params, underlying, text);
    } else if (field == 141) {
        v = params.empty() ? QV_MISSING_DBL : params[0];
        if (!(v > 0)) v = QV_MISSING_DBL;
    } else {
        v = key->GetWarrantFieldString(field, underlying, &params,
                                       quotetable::GetWarrantCrossMarketFlag(key, underlying), text);
    }
    return v == QV_MISSING_DBL ? kNoValue : v;
}

double CQuotePaneWnd::SortValueOf(CStockKey* key, int field, int value, const CString& text) {
    const double scale = ScaleOf(key);
    const int type = key->GetSymbolType();
    const bool futuresClass = key->GetExchID() == 12 && type == 16;
    const int m176 = key->GetField(176), m128 = key->GetField(128);
    const double multiplier = type == 12 ? (Missing(m176) || !m176 ? 1.0 : m176) : (Missing(m128) || !m128 ? 1.0 : m128);
    auto joined = [&](int a, int b) -> double {
        const int va = key->GetField(a), vb = key->GetField(b);
        if (Missing(va) || Missing(vb)) return kNoValue;
        return vb + multiplier * va;
    };
    if (Missing(value) && field != 13 && field != 51 && field != 52) return kNoValue;
    switch (field) {
    case 3: case 47: case 80: case 137: case 138: case 139: case 140: case 141: case 144: case 213: case 269:
    case 299: case 358: case 359: case 360: case 389: case 390: case 467:
        return value;
    case 13:
        if (type == 12) {
            const double v = joined(13, 1004);
            return v == kNoValue ? kNoValue : v / multiplier;
        }
        return Missing(value) ? kNoValue : value * scale;
    case 51:
    case 52:
        if (type == 12) {
            const double v = joined(field, field == 51 ? 229 : 1001);
            return v == kNoValue ? kNoValue : v / multiplier;
        }
        return Missing(value) ? kNoValue : value * scale;
    case 14: case 15: case 16: case 63: case 64: case 65:
        return value * scale;
    default:
        break;
    }
    if ((field >= 22 && field <= 26) || field == 101 || (field >= 32 && field <= 36) || field == 102) {
        if (futuresClass || type == 12) {
            static const std::map<int, std::pair<int, int>> kType12 = {
                {22, {675, 690}}, {23, {676, 691}}, {24, {677, 692}}, {25, {678, 693}}, {26, {679, 694}},
                {32, {685, 695}}, {33, {686, 696}}, {34, {687, 697}}, {35, {688, 698}}, {36, {689, 699}}};
            const bool bid = (field >= 22 && field <= 26) || field == 101;
            std::pair<int, int> ab = bid ? std::pair<int, int>{22, 1002} : std::pair<int, int>{32, 1003};
            if (type == 12)
                if (auto it = kType12.find(field); it != kType12.end()) ab = it->second;
            return joined(ab.first, ab.second);
        }
        return value * scale;
    }
    if (field == 72 || field == 74)
        return !futuresClass && type != 12 ? value * scale : std::atof(text);
    return std::atof(text);
}

// ------------------------------------------------------------------ requests

void CQuotePaneWnd::OnHeaderClick(CQuoteGridWnd* grid, int column) {
    if (!grid || !m_pTitle) return;
    int field = 0;
    if (column >= m_pTitle->GetFieldCount()) field = 1000;   // the message column
    else field = grid->GetColumnField(column);
    if (field <= 0) return;
    CSingleDBChecker gate;
    if (!gate.Check(this)) return;
    const int state = field != m_nSortField ? 1 : (m_nSortState + 1) % 3;
    if (IsAutoSortActive() && IsQuoteServiceUp()) {
        // Automatic sorting goes on in the new order.
        if (m_bLocalAutoSort) {
            RequestSort(field, state);
        } else {
            // The sort manager's replies bring the new order.
            m_nSortField = field;
            m_nSortState = state;
        }
        for (CQuoteGridWnd* each : m_grids) {
            each->SetAutoSortMark(IsAutoSortActive());
            each->SetSortState(m_nSortState);
            if (each->GetSafeHwnd()) each->Invalidate(FALSE);
        }
        if (CQuoteModeData* data = GetQuoteModeData()) data->SetSort(m_nSortField, m_nSortState);
        StartAutoSort(FALSE);
        return;
    }
    if (g_pSysParam && g_pSysParam->GetRTSortRight() && g_pSysParam->GetFieldAutoSort() &&
        IsServerSortable(field) && state != 0 && IsQuoteServiceUp()) {
        // This column sorts itself from now on, up to a limit of symbols.
        CString text;
        text.Format(CStrUtil::LoadResourceString(kIdsAutoSortLimit).GetString(), kAutoSortLimit);
        qvShowMessageStr(m_hWnd, text, MB_OK | MB_ICONINFORMATION);
        if (!::IsWindow(m_hWnd)) return;
    }
    StopAutoSort();
    RequestSort(field, state);
    // The automatic sort goes on in the new order from timer 8.
    ScheduleAutoSort();
}

BOOL CQuotePaneWnd::RequestSort(int field, int state) {
    m_nPrevSortField = m_nSortField;
    m_nPrevSortState = m_nSortState;
    m_nSortState = state;
    m_nSortField = field;
    CString codes;
    for (const QuoteRowEntry& row : m_rows) {
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        if (!codes.IsEmpty()) codes += ",";
        codes += row.text;
    }
    // Warrant columns are computed from the underlyings: their quotes too,
    // each once, in row order.
    if (m_bWarrantColumns) {
        std::set<CString> seen;
        for (const QuoteRowEntry& row : m_rows) {
            if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
            CString underlying;
            quotetable::GetUnderlyingSymbolID(GetPoolKey(row.text), underlying, false);
            if (underlying.IsEmpty() || !seen.insert(underlying).second) continue;
            codes += (codes.IsEmpty() ? "" : ",") + underlying;
        }
    }
    m_bSortResultReady = false;
    m_nProgressState = kProgressIdle;
    m_hBackProc = 0;
    if (codes.IsEmpty() || !VDBackProcAllItems(codes, &m_hBackProc) || m_hBackProc == 0) {
        // Nothing to wait for: sorted with the quotes at hand.
        m_hBackProc = 0;
        ApplySort(field);
        for (CQuoteGridWnd* grid : m_grids)
            if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
        if (m_nShowType == 2 && m_pWarrantChart && m_pWarrantChart->GetSafeHwnd()) m_pWarrantChart->Invalidate(FALSE);
    }
    return TRUE;
}

void CQuotePaneWnd::OnBackProgress(const VDSBackProgress& progress) {
    if (m_hBackProc == 0 || progress.handle != m_hBackProc) return;
    // The automatic sort of a list on one screen runs without the dialog.
    const bool quiet = IsLocalAutoSortActive() != FALSE;
    if (progress.total >= kProgressDialogFrom) {
        if (progress.finished) {
            m_hBackProc = 0;
            if (m_nProgressState == kProgressShown && m_pProgressDlg && !quiet) m_pProgressDlg->Finish(1);
            m_bSortResultReady = true;
        } else if (m_nProgressState == kProgressIdle && m_pProgressDlg && !m_pProgressDlg->GetSafeHwnd()) {
            m_nProgressState = kProgressShown;
            if (!quiet) {
                m_pProgressDlg->SetTotal(progress.total);
                // Further progress arrives inside the dialog's loop.
                m_pProgressDlg->DoModal();
                m_nProgressState = kProgressIdle;
            }
        } else if (m_pProgressDlg && !quiet) {
            m_pProgressDlg->SetTotal(progress.total);
            m_pProgressDlg->Update(progress.done);
        }
    } else if (progress.finished) {
        m_hBackProc = 0;
        m_bSortResultReady = true;
    }
    if (m_bSortResultReady) {
        m_bSortResultReady = false;
        ApplySort(m_nSortField);
        for (CQuoteGridWnd* grid : m_grids)
            if (grid->GetSafeHwnd()) grid->Invalidate(FALSE);
        if (m_nShowType == 2 && m_pWarrantChart && m_pWarrantChart->GetSafeHwnd()) m_pWarrantChart->Invalidate(FALSE);
    }
}

LRESULT CQuotePaneWnd::OnBackProcAnswer(WPARAM wParam, LPARAM) {
    m_nProgressState = kProgressIdle;
    if (wParam == 2) {
        // Cancelled: the previous order stays.
        m_nSortField = m_nPrevSortField;
        m_nSortState = m_nPrevSortState;
        if (CQuoteModeData* data = GetQuoteModeData()) data->SetSort(m_nSortField, m_nSortState);
        if (m_hBackProc != 0) VDBackProcAbort(m_hBackProc);
        m_hBackProc = 0;
        PassSettingsToGrids(FALSE);
    } else if (wParam == 1) {
        m_bSortResultReady = true;
    }
    return 0;
}

// ------------------------------------------------------------------ applying the order

void CQuotePaneWnd::RestoreListOrder() {
    CQuoteModeData* data = GetQuoteModeData();
    const bool byRowId = data && data->GetShowSubTitle() && data->GetPartialSort();
    // Always smallest first: in the largest-first order a heading would
    // come after the rows under it.
    std::stable_sort(m_rows.begin(), m_rows.end(), [byRowId](const QuoteRowEntry& a, const QuoteRowEntry& b) {
        return byRowId ? a.rowId < b.rowId : a.listIndex < b.listIndex;
    });
}

void CQuotePaneWnd::SortRanges(int state, bool textColumn) {
    auto less = [state, textColumn](const QuoteRowEntry& a, const QuoteRowEntry& b) {
        if (textColumn) {
            const int c = a.sortText.CompareNoCase(b.sortText);
            return state == 1 ? c > 0 : c < 0;
        }
        return state == 1 ? a.sortValue > b.sortValue : a.sortValue < b.sortValue;
    };
    // Caption rows stay in place; the rows between them sort on their own.
    auto begin = m_rows.begin();
    while (begin != m_rows.end()) {
        auto end = std::find_if(begin, m_rows.end(),
                                [](const QuoteRowEntry& r) { return r.listIndex >= kQuoteCaptionRowBase; });
        if (end - begin >= 2) std::stable_sort(begin, end, less);
        if (end == m_rows.end()) break;
        begin = end + 1;
    }
}

void CQuotePaneWnd::ApplySort(int field) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data) return;
    m_nRowCount = static_cast<int>(m_rows.size());
    const bool textColumn = IsTextField(field);
    // Every listed symbol is subscribed for the keys.
    CString all;
    for (const QuoteRowEntry& row : m_rows) {
        if (row.listIndex < 0 || row.listIndex >= kQuoteCaptionRowBase || row.text.IsEmpty()) continue;
        if (!all.IsEmpty()) all += ",";
        all += row.text;
    }
    // The message column's alert lists stay subscribed with the rows.
    if (data->GetShowMessageField()) {
        const CStringArray& alerts = data->GetCheckedAlertID();
        for (INT_PTR i = 0; i < alerts.GetSize(); ++i) all += (all.IsEmpty() ? "" : ",") + alerts[i];
    }
    if (m_nQuoteListHandle != 0) m_pool->UpdateQuoteListWithData(m_nQuoteListHandle, all, true, false);
    else if (!all.IsEmpty()) m_nQuoteListHandle = m_pool->AddQuoteListWithData(all, true, false, true);
    // The derived values of every row (not only of the window) for their keys.
    CollectUnderlyings(TRUE);
    ComputeUnderlyingVolatility(TRUE);
    ComputeRemainYears(FALSE);
    ClearAlertTexts();
    TakeSnapshots(FALSE);
    CollectRelated();
    // Without any message the message column's rows keep their keys.
    if (m_nSortState != 0 && !(field == kQuoteMessageField && m_alertTexts.empty()))
        for (QuoteRowEntry& row : m_rows) ComputeSortKey(row, field);
    // The selection stays on its row (by its place in the list's order).
    const int selectedId =
        m_nCurRow >= 0 && m_nCurRow < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(m_nCurRow)].rowId : -1;
    RestoreListOrder();
    CUIntArray& inList = data->GetSortIdxInList();
    CUIntArray& index = data->GetSortIdx();
    inList.RemoveAll();
    index.RemoveAll();
    if (m_nSortState != 0) {
        SortRanges(m_nSortState, textColumn);
        for (const QuoteRowEntry& row : m_rows) {
            inList.Add(static_cast<UINT>(row.rowId));
            index.Add(static_cast<UINT>(row.listIndex));
        }
    }
    if (selectedId >= 0)
        for (size_t r = 0; r < m_rows.size(); ++r)
            if (m_rows[r].rowId == selectedId) {
                m_nCurRow = static_cast<int>(r);
                break;
            }
    // The screen turns to the page that holds the selection, unless the
    // system keeps the cursor on its symbol while the sort runs by itself.
    const bool fixCursor = g_pSysParam && g_pSysParam->GetRTSortRight() && g_pSysParam->GetFieldAutoSort() &&
                           g_pSysParam->GetFixCursorCommodity();
    if (m_cxClient > 0 && m_cyClient > 0 && !fixCursor && m_nCurRow >= 0) {
        const int perScreen = GetRowsPerScreen();
        if (perScreen > 0) m_nTopRow = ClampScreenStart(m_nCurRow / perScreen * perScreen);
    }
    if (m_nSortState == 0) m_nSortField = -1;
    data->SetSort(m_nSortField, m_nSortState);
    for (CQuoteGridWnd* grid : m_grids) grid->SetAutoSortMark(IsAutoSortActive());
    PassRowsToGrids();
    PassSettingsToGrids(FALSE);
    if (m_cxClient > 0) LayoutPane(m_cxClient, m_cyClient, TRUE);
    TakeOrderCodes();
    SetPageModified(2, TRUE, FALSE);
    SendSortToPage();
}
