// The K-line chart pane's symbol, its quote notifications and the settings
// it applies.
#include "panes/kchart/kchartpanewnd.h"

#include "chart/duelchartwnd.h"
#include "chart/kchartmodedata.h"
#include "chart/tachartwnd.h"
#include "chart/toolpanebase.h"
#include "common/stock/pseudosymbollist.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "pages/view/paneframe.h"
#include "pages/view/panetools.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"
#include "qvsymbol/qvsymbol.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

CQVLog& PaneLog() {
    static CQVLog log("KChartPaneWnd");
    return log;
}

CQVLog& PaneTraceLog() {
    static CQVLog log("Pane10");
    return log;
}

// Steps slower than this are logged while LogPerformance is on.
constexpr long long kSlowStepMs = 5;

long long MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

// Byte offsets of the event number and of its text in a session
// notification's record.
constexpr size_t kEventTypeOffset = 72;
constexpr size_t kEventTextOffset = 76;

} // namespace

// ---- symbol and list ----

BOOL CKChartPaneWnd::LoadSymbolList() {
    CKChartModeData* data = GetChartModeData();
    if (!data || !g_pStockMgr) return FALSE;
    CListID list = data->GetWatchListID();
    CStockList* stocks = nullptr;
    if (!g_pStockMgr->CreateStockList(&list, &stocks, TRUE) || !stocks) return FALSE;
    AdoptWatchList(stocks);
    return TRUE;
}

void CKChartPaneWnd::AdoptWatchList(CStockList* list) {
    if (!list) return;
    if (m_watchList && m_watchList != list) m_watchList->Release();
    m_watchList = list;
    BuildSpecialListTable();
    BindNotifyPool();
}

void CKChartPaneWnd::BindNotifyPool() {
    const BOOL wanted = g_pStockMgr && GetSafeHwnd() && !dynamic_cast<CDuelChartWnd*>(m_chart) &&
                        !dynamic_cast<CSpecialList*>(m_watchList);
    if (wanted == m_poolNotify) return;
    if (wanted) m_poolNotify = g_pStockMgr->AddNotifyPool(m_hWnd, &m_pool);
    else {
        if (g_pStockMgr) g_pStockMgr->RemoveNotifyPool(&m_pool);
        m_poolNotify = FALSE;
    }
}

void CKChartPaneWnd::BuildSpecialListTable() {
    m_specialTable.Clear();
    auto* special = dynamic_cast<CSpecialList*>(m_watchList);
    if (!special) return;
    for (int i = 0; i < special->GetCount(); ++i) {
        CString id;
        if (special->GetSymbolIdString(i, id, FALSE) && !id.IsEmpty()) m_specialTable.AddEntry(id, i);
    }
}

CString CKChartPaneWnd::GetFirstListSymbol() const {
    CString symbol;
    if (m_watchList && m_watchList->GetCount() > 0) m_watchList->GetSymbolIdString(0, symbol, FALSE);
    symbol.Trim();
    return symbol;
}

BOOL CKChartPaneWnd::ResubscribeSymbol() {
    CKChartModeData* data = GetChartModeData();
    // The pane's pool holds the one symbol it shows, in a chart key, so that
    // minute charts read the live minute bars.
    m_pool.ClearPoolStockKey();
    m_key = nullptr;
    m_keySymbol.Empty();
    if (!data) return FALSE;
    CString symbol;
    data->GetSymbol(symbol);
    symbol.Trim();
    if (symbol.IsEmpty()) return FALSE;
    auto key = std::make_unique<CTAStockKey>();
    if (!key->Setup(symbol)) return FALSE;
    key->UpdateQuote();
    m_key = static_cast<CTAStockKey*>(m_pool.AdoptPoolStockKey(std::move(key)));
    if (!m_key) return FALSE;
    m_keySymbol = symbol;
    // The trade ticks for day and longer charts, the minute ticks for
    // minute charts.
    m_key->UpdateTick(QVFrequencyMinutes(GetFrequency(m_key)) > 0 ? 51 : 1, 0, 0);
    // A figure being drawn on the chart starts again on the new symbol.
    if (GetToolMgr() && m_chart && m_chart->IsToolTracking()) {
        m_chart->CancelTool();
        m_chart->AttachTool();
    }
    // The newest bars are made again for the new key.
    m_quoteBars.reset(new (std::nothrow) QVHistData[kQuoteBarCount]());
    if (!m_quoteBars) return TRUE;
    AddKChartQuoteData();
    if (m_chart) m_chart->OnQuoteUpdated(m_key);
    return TRUE;
}

void CKChartPaneWnd::TellChartSymbolChanged() {
    FillViewSettings();
    if (m_chart) m_chart->OnSymbolChanged();
    UpdateInspectPanel();
}

BOOL CKChartPaneWnd::GetSymbolID(CString& out) {
    out.Empty();
    if (m_key) out = m_key->GetID();
    return out.IsEmpty() ? FALSE : TRUE;
}

void CKChartPaneWnd::GetPaneTitle(CString* out, BOOL withSymbol) {
    if (!out) return;
    CPaneWnd::GetPaneTitle(out, FALSE);
    if (!withSymbol || !GetChartModeData()) return;
    // The quote service's name of the settings' symbol (kind 2), else the id.
    CString id, name;
    GetChartModeData()->GetSymbol(id);
    id.Trim();
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    if (!id.IsEmpty() && table) table->LookUpSymbolGetString(2, id, "", name);
    if (name.IsEmpty() && m_key) name = m_key->GetName();
    if (name.IsEmpty()) name = id;
    name.Trim();
    if (!name.IsEmpty()) *out = name + " " + *out;
}

CPaneWnd* CKChartPaneWnd::AcceptsSymbol(const char* symbol) {
    CKChartModeData* data = GetChartModeData();
    if (!data || !data->IsSymbolLocked()) return this;
    CString own;
    data->GetSymbol(own);
    return own == (symbol ? symbol : "") ? this : nullptr;
}

BOOL CKChartPaneWnd::ChangeSymbol(const CString& text, BOOL force) {
    CKChartModeData* data = GetChartModeData();
    if (!data) return FALSE;
    CString symbol = text;
    symbol.Trim();
    if (symbol.IsEmpty()) {
        // An empty symbol only for a list that carries no symbols of its own.
        if (data->GetWatchListID().GetType() != 5) return FALSE;
        data->SetSymbol(symbol, TRUE, FALSE);
        return FALSE;
    }
    if (data->IsSymbolLocked() && !force) return FALSE;
    CString current;
    data->GetSymbol(current);
    if (m_key && !force && current.CompareNoCase(symbol) == 0) return FALSE;
    if (!data->SetSymbol(symbol, TRUE, TRUE)) return FALSE;
    data->EnsureCompareSymbol();
    // The chart styles are read again over the new settings.
    LoadStyles(*data);
    if (!IsVisibleInPage()) return TRUE;   // the rest waits until the pane is shown
    ResubscribeSymbol();
    SetPageModified(1);
    TellChartSymbolChanged();
    TellFrameSymbolChanged();
    return TRUE;
}

void CKChartPaneWnd::TellFrameSymbolChanged() {
    CPaneFrame* frame = GetPaneFrame();
    if (!frame) return;
    // Only the area's active pane speaks for the area: a pane of a hidden
    // tab (stepped by its rotation timer) would otherwise hand the active
    // pane's symbol back to itself.
    if (frame->IsMultiSync() && frame->GetActivePaneWnd() == this)
        frame->ShareActiveSymbol();
    else
        frame->UpdateTabNames(1);
}

LRESULT CKChartPaneWnd::OnSymbolMessage(WPARAM wParam, LPARAM) {
    if (!IsReady()) return 0;
    ChangeSymbol(wParam ? reinterpret_cast<const char*>(wParam) : "", FALSE);
    return 0;
}

LRESULT CKChartPaneWnd::OnListMessage(WPARAM wParam, LPARAM) {
    if (!IsReady()) return 0;
    CKChartModeData* data = GetChartModeData();
    const auto* id = reinterpret_cast<const CListID*>(wParam);
    if (!data || !id) return 0;
    CListID list = *id;   // the sender may hand the settings' own id
    data->SetListID(list);
    data->RebindWatchList();
    const BOOL loaded = LoadSymbolList();
    SetPageModified(1);
    if (!loaded || !m_watchList || m_watchList->GetCount() <= 0) return 0;
    if (m_chart) m_chart->OnSymbolListChanged();
    return 1;
}

LRESULT CKChartPaneWnd::OnForceSymbolMessage(WPARAM wParam, LPARAM) {
    if (!IsReady()) return 0;
    ChangeSymbol(wParam ? reinterpret_cast<const char*>(wParam) : "", TRUE);
    if (CKChartModeData* data = GetChartModeData()) data->RebindWatchList();
    return 0;
}

void CKChartPaneWnd::SetSubscribed(BOOL active) {
    CPaneWnd::SetSubscribed(active);
    // Shown or hidden, the chart's symbol-entry bar is put away first.
    if (m_chart && m_chart->GetSafeHwnd()) m_chart->DetachSymbolBar(active);
    if (active) {
        // A pane shown again after it was hidden has dropped its key; one
        // that still holds the key of its symbol keeps its chart.
        CString symbol;
        if (CKChartModeData* data = GetChartModeData()) data->GetSymbol(symbol);
        symbol.Trim();
        if (!m_key || m_keySymbol != symbol) {
            ResubscribeSymbol();
            TellChartSymbolChanged();
        } else {
            AddKChartQuoteData();
        }
        PostMessage(kMsgPaneRelayout, 0, 0);
    } else {
        // A hidden pane drops every key of its pool.
        m_pool.ClearPoolStockKey();
        m_key = nullptr;
        m_keySymbol.Empty();
    }
    if (m_chart) m_chart->OnPaneActivate(active);
}

// ---- notifications ----

LRESULT CKChartPaneWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    if (!IsReady() || !IsVisibleInPage()) return 0;
    const int kind = static_cast<int>(wParam);
    if (kind == VDS_SYMBOL_TABLE || kind == VDS_EXCH_SYMBOL_CHANGE) {
        ResubscribeSymbol();
        if (m_key && m_key->OnVDSDataNotify(wParam, lParam)) m_key->ClearMinTickCache();
        TellChartSymbolChanged();
        return 0;
    }
    if (kind == VDS_GROUP) {
        if (CPaneFrame* frame = GetPaneFrame(); frame && frame->OnSymbolListChanged(reinterpret_cast<const void*>(lParam)))
            if (CKChartModeData* data = GetChartModeData()) data->RebindWatchList();
    }
    if (!m_key) return 0;
    PaneTraceLog().Write(256, "Before Sunrise lPrice: %d\n", m_key->GetField(FID_PRICE));
    LRESULT result = m_key->OnVDSDataNotify(wParam, lParam);
    // The symbol id a record of kinds 3 and 6 names.
    CString recordId;
    if ((kind == VDS_QUOTE || kind == VDS_QUOTE_TICK || kind == VDS_TICK || kind == VDS_TICK_RELOAD) && lParam) {
        const auto* record = reinterpret_cast<const char*>(lParam);
        recordId = CString(record, static_cast<int>(strnlen(record, 19)));
        recordId.TrimRight();
    }
    if (kind == VDS_QUOTE) PaneTraceLog().Write(256, "Surise %s%d\n", static_cast<const char*>(recordId), static_cast<int>(result));
    // A special list follows its pseudo-symbol: the quote and tick rows the
    // pane's own key did not take may rebuild its members.
    if (!result && (kind == VDS_QUOTE || kind == VDS_TICK_RELOAD)) {
        if (auto* special = dynamic_cast<CSpecialList*>(m_watchList)) {
            const int before = special->GetCount();
            CStockKey* pseudo = special->GetSpecialKey();
            const CString pseudoId = pseudo ? CString(pseudo->GetID()) : CString();
            CUIntArray positions;
            result = special->MatchNotify(kind, lParam, &positions, &m_specialTable);
            // The members may have changed with the pseudo-symbol's rows: the
            // table follows them.
            if (result && (special->GetCount() != before || (!pseudoId.IsEmpty() && pseudoId == recordId)))
                BuildSpecialListTable();
        }
    }
    const BOOL handled = result ? TRUE : FALSE;
    if (handled) {
        const CString id = m_key->GetID();
        const CString readId = m_key->GetReadID();
        const bool own = !recordId.IsEmpty() && (recordId == id || (!readId.IsEmpty() && recordId == readId));
        switch (kind) {
        case VDS_QUOTE:
            if (own) {
                m_key->ClearMinTickCache();
                m_key->UpdateQuote();
            }
            break;
        case VDS_TICK_RELOAD:
            if (own) m_key->ClearMinTickCache();
            break;
        case VDS_BAR_DATA:
            // Bars of another frequency than the chart's change nothing here.
            if (lParam) {
                int16_t freq = 0;
                std::memcpy(&freq, reinterpret_cast<const char*>(lParam) + 20, sizeof freq);
                if (freq != CStockKey::beta_From(MapFrequency(m_key, GetFrequency(m_key)), FALSE)) return result;
            }
            break;
        case VDS_GROUP_TYPE:
        case VDS_GROUP:
            // A list that cannot follow the change in place is made again.
            if (m_watchList) {
                if (m_watchList->Refresh())
                    BuildSpecialListTable();
                else
                    LoadSymbolList();
            }
            break;
        default:
            break;
        }
        if (m_chart) m_chart->OnQuoteUpdated(m_key);
    }
    // Whether new trade ticks (or, on a minute chart, new minute bars) came,
    // asked before the chart window takes them from the shared key.
    const bool ticksNew = m_key->IsTickUpdated(TICK_TRADE) ||
                          (QVFrequencyMinutes(GetFrequency(m_key)) > 0 && m_key->IsTickUpdated(TICK_MINUTE_BARS));
    if (m_chart) {
        const auto t0 = std::chrono::steady_clock::now();
        m_chart->OnVDDataNotify(kind, reinterpret_cast<const char*>(lParam), handled);
        if (IsLogPerformance())
            if (const long long ms = MsSince(t0); ms > kSlowStepMs)
                PaneLog().Write(64, "KChartPaneWnd Child OnVDSDataNotify over elapse([%d]millisecs, message=[%d])!",
                                static_cast<int>(ms), kind);
    }
    // New trade ticks (or, on a minute chart, new minute bars) renew the
    // newest bars.
    if (m_key && ticksNew) {
        const auto t0 = std::chrono::steady_clock::now();
        AddKChartQuoteData();
        if (IsLogPerformance())
            if (const long long ms = MsSince(t0); ms > kSlowStepMs)
                PaneLog().Write(64, "KChartPaneWnd AddKChartQuoteData(Freq:%d) over elapse([%d]millisecs, message=[%d])!",
                                GetFrequency(m_key), static_cast<int>(ms), kind);
        if (m_chart) m_chart->Invalidate(TRUE);
    }
    if (handled) UpdateInspectPanel(true);
    return result;
}

LRESULT CKChartPaneWnd::OnReloadHistory(WPARAM, LPARAM) {
    if (!IsReady() || !IsVisibleInPage() || !m_key) return 0;
    // The key's history is dropped and asked for again before the chart
    // reads it anew.
    m_key->ClearBuffer(15);
    m_key->UpdateQuote();
    m_key->UpdateData(15);
    AddKChartQuoteData();
    if (m_chart) m_chart->OnHistoryReset();
    return 0;
}

LRESULT CKChartPaneWnd::OnSessionNotify(WPARAM wParam, LPARAM lParam) {
    if (!IsReady() || !lParam) return 0;
    const auto* bytes = reinterpret_cast<const char*>(lParam);
    if (wParam == 0) {
        int32_t state = 0;
        std::memcpy(&state, bytes, sizeof(state));
        if (m_chart) m_chart->OnLoginNotify(state);
        return 0;
    }
    if (wParam != 3) return 0;
    int32_t event = 0;
    std::memcpy(&event, bytes + kEventTypeOffset, sizeof(event));
    switch (event) {
    case 4: {
        // The symbol lists changed: a list that cannot follow in place is
        // made again; a list that is gone leaves the settings another one.
        // The settings keep the id of the list actually loaded.
        CKChartModeData* data = GetChartModeData();
        if (!data || !m_watchList) break;
        const CListID before = m_watchList->GetActualID();
        if (m_watchList->Refresh()) {
            BuildSpecialListTable();
            break;
        }
        LoadSymbolList();
        if (m_watchList && m_watchList->GetActualID() != before) {
            CListID now = m_watchList->GetActualID();
            data->SetListID(now);
            data->RebindWatchList();
            SetPageModified(1);
        }
        break;
    }
    case 12:
        // The system parameters changed: the keyboard type may have.
        ReloadQuickCodes();
        break;
    case 15:
        // The figures of a tool-data key changed elsewhere: the chart takes
        // them again when the key is its own.
        if (m_chart) m_chart->SendMessage(kToolObjectsChangedMsg, reinterpret_cast<WPARAM>(bytes + kEventTextOffset), 0);
        break;
    case 26:
        if (m_chart) m_chart->Invalidate(TRUE);
        Invalidate(TRUE);
        break;
    case 27: {
        CRect client;
        GetClientRect(&client);
        RelayoutClient(client);
        break;
    }
    case 31:
        // The trade information changed: the chart reads the symbol's bars
        // again and repaints.
        if (m_chart) m_chart->OnLoginServiceNotify();
        break;
    default:
        break;
    }
    return 0;
}

// ---- settings ----

void CKChartPaneWnd::ApplyModeData(CModeData* modeData) {
    auto* wanted = dynamic_cast<CKChartModeData*>(modeData);
    CKChartModeData* current = GetChartModeData();
    if (!wanted || !current) return;
    if (ApplySettings(current, wanted)) InvalidateRect(nullptr, TRUE);
}

BOOL CKChartPaneWnd::ApplySettings(CKChartModeData* current, CKChartModeData* wanted) {
    if (!current || !wanted || current == wanted) return FALSE;
    SetPageModified(2);
    CString oldSymbol;
    current->GetSymbol(oldSymbol);
    CString newSymbol;
    wanted->GetSymbol(newSymbol);
    const int oldFreq = current->GetFreqType();
    const int oldType = current->GetMainChartType(oldFreq);
    const int newType = wanted->GetMainChartType(wanted->GetFreqType());
    const KChartViewSettings oldView = m_view;
    const bool rotationChanged = current->GetSymbolRotate() != wanted->GetSymbolRotate() ||
                                 current->GetSymbolCycleTime() != wanted->GetSymbolCycleTime();
    const CListID oldList = current->GetWatchListID();
    const int oldShownFreq = GetFrequency(m_key);
    current->CopyFrom(*wanted);
    // A new watch list is bound and made; the page view shows the pane's
    // new list.
    const CListID& newList = current->GetWatchListID();
    const bool listChanged = oldList.GetType() != newList.GetType() || oldList.GetID() != newList.GetID();
    if (listChanged) {
        current->RebindWatchList();
        LoadSymbolList();
        CListID shown = newList;
        SendListToMainFrame(10, &shown);
    }
    if (rotationChanged) {
        m_rotate = current->GetSymbolRotate() ? TRUE : FALSE;
        UpdateRotateTimer();
    }
    const bool symbolChanged = (!newSymbol.IsEmpty() && newSymbol != oldSymbol) || !m_key;
    if (symbolChanged) {
        // A symbol the symbol table does not know is refused: the pane keeps
        // its own.
        BOOL accepted = TRUE;
        if (!newSymbol.IsEmpty() && newSymbol != oldSymbol) {
            current->SetSymbol(oldSymbol, TRUE, FALSE);
            accepted = current->SetSymbol(newSymbol, FALSE, TRUE);
        }
        if (accepted) current->EnsureCompareSymbol();
        ResubscribeSymbol();
        // The group and the page's other tabs follow the pane's own symbol.
        SyncSymbol(CString());
        TellFrameSymbolChanged();
    }
    FillViewSettings();
    if (m_chart && newType == oldType) {
        if (symbolChanged) m_chart->OnSymbolChanged();
        else if (current->GetFreqType() != oldFreq) {
            if (m_key) m_key->UpdateTick(QVFrequencyMinutes(GetFrequency(m_key)) > 0 ? 51 : 1, 0, 0);
            m_chart->OnFreqChanged();
        }
        else {
            KChartViewSettings before = oldView;
            m_chart->OnSettingsChanged(&before, &m_view, 0);
        }
        // A new panel switch or width moves the chart.
        CRect client;
        GetClientRect(&client);
        RelayoutClient(client);
        m_chart->RefreshToolValue();
        if (!symbolChanged && GetFrequency(m_key) != oldShownFreq) AddKChartQuoteData();
        return TRUE;
    }
    // Between the point-and-figure chart and any other kind the areas'
    // run-time states (a maximised or hidden area) do not carry over.
    if (m_chart && (oldType == 3) != (newType == 3)) {
        wanted->ResetChartRuntimeValues(wanted->GetFreqType());
        current->ResetChartRuntimeValues(current->GetFreqType());
    }
    CTABaseWnd* before = m_chart;
    if (!CreateChartWnd(newType)) {
        InvalidateRect(nullptr, TRUE);
        return FALSE;
    }
    // Another shown frequency: its ticks and the newest bars of it.
    if (!symbolChanged && m_key && GetFrequency(m_key) != oldShownFreq) {
        m_key->UpdateTick(QVFrequencyMinutes(GetFrequency(m_key)) > 0 ? 51 : 1, 0, 0);
        AddKChartQuoteData();
    }
    CRect client;
    GetClientRect(&client);
    RelayoutClient(client);
    m_chart->ApplySettings();
    // A new chart window takes the current drawing tool.
    if (m_chart != before)
        if (IPaneToolMgr* tools = PaneToolMgrOf(GetToolMgr())) tools->AttachToolTo(m_chart);
    return TRUE;
}
