// The tick pane's quote and session notifications and its pane messages.
#include "panes/tick/pane/tickpanewnd.h"
#include "panes/tick/pane/ticksubmodetab.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/paint/colorset.h"
#include "common/symbol/symboleditbar.h"
#include "common/stock/pseudosymbollist.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/qvcolortabctrl.h"
#include "pages/view/paneframe.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

CQVLog& PaneLog() {
    static CQVLog log("TickPaneWnd");
    return log;
}

// A child that takes longer than this to handle a notification is logged
// while the performance log is on.
constexpr long long kSlowChildMs = 50;

bool LogPerformance() {
    IAppServices* app = GetAppServices();
    return app && app->GetSettings().nLogPerformance != 0;
}

// The event number and text of a relayed session event record.
constexpr size_t kEventTypeOffset = 72;
constexpr size_t kEventTextOffset = 76;

} // namespace

struct CTickPaneWnd::NotifyScope {
    explicit NotifyScope(CTickPaneWnd& pane) : pane(pane) {
        if (pane.m_notifyDepth++ == 0) pane.m_notifyDataKnown = pane.m_notifySplitKnown = false;
    }
    ~NotifyScope() {
        if (--pane.m_notifyDepth == 0) pane.m_notifyDataKnown = pane.m_notifySplitKnown = false;
    }
    CTickPaneWnd& pane;
};

LRESULT CTickPaneWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A kind of pane with a message map of its own may take the message
    // elsewhere: it takes the map's way.
    if (message == WM_QUOTE_NOTIFY) [[likely]] {
        if (m_ownMessageMap == 0) [[unlikely]]
            m_ownMessageMap = GetMessageMap() == GetThisMessageMap() ? 1 : 2;
        if (m_ownMessageMap == 1) return OnQuoteNotify(wParam, lParam);
    }
    return CPaneWnd::WindowProc(message, wParam, lParam);
}

LRESULT CTickPaneWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    if (!IsPaneReady()) return 0;
    const int kind = static_cast<int>(wParam);
    // The busiest cases on a straight way: a notification about no symbol,
    // and a record of one symbol that the key's filter, holding the key
    // alone, tells is about another; neither a symbol table, an exchange's
    // symbol changes, a reload, a list nor an information table (what
    // TakeQuoteNotify answers for them). The rest, and the filter's first
    // time, below.
    if (m_stockKey && kind != VDS_SYMBOL_TABLE && kind != VDS_EXCH_SYMBOL_CHANGE && kind != VDS_TICK_RELOAD &&
        kind != VDS_GROUP && kind != VDS_INFO_DATA && (kind != VDS_QUOTE || !m_specialList)) [[likely]] {
        if (!lParam || !CTickNoticeFilter::IsSymbolRecordKind(kind))
            return ChildrenHearOwnSymbolOnly() ? FALSE : TellOthers(wParam, lParam, false, 0);
        if (m_keySymbols.HoldsOnly(m_stockKey)) [[likely]] {
            const uint64_t head = CTickNoticeFilter::HeadOf(reinterpret_cast<const void*>(lParam));
            if (!m_keySymbols.MayConcern(head))
                return ChildrenHearOwnSymbolOnly() ? FALSE : TellOthers(wParam, lParam, true, head);
        }
    }
    return TakeQuoteNotify(wParam, lParam);
}

LRESULT CTickPaneWnd::TakeQuoteNotify(WPARAM wParam, LPARAM lParam) {
    const int kind = static_cast<int>(wParam);
    // Nearly every notification is about another symbol, or about none, and
    // OnQuoteNotify answers most of them. The head of a record's symbol
    // tells that at once, without the key's look at the id; then the pane
    // has nothing to do, and only the children that follow other symbols are
    // told. Symbol tables, exchanges' symbol changes, reloads and lists take
    // the whole way below.
    if (kind == VDS_INFO_DATA && lParam && *reinterpret_cast<const int16_t*>(lParam) == 22) [[unlikely]]
        OnGroupTableChanged();
    const bool symbolRecord = lParam && CTickNoticeFilter::IsSymbolRecordKind(kind);
    const uint64_t head = symbolRecord ? CTickNoticeFilter::HeadOf(reinterpret_cast<const void*>(lParam)) : 0;
    // A special watch list hears its pseudo-symbol's quotes (below).
    if (m_stockKey && kind != VDS_SYMBOL_TABLE && kind != VDS_EXCH_SYMBOL_CHANGE && kind != VDS_TICK_RELOAD &&
        kind != VDS_GROUP && (kind != VDS_QUOTE || !m_specialList)) {
        // What takes this way is neither a symbol table nor an exchange's
        // symbol changes: a child that hears its pane's symbol only hears
        // none of it.
        if (!symbolRecord) return ChildrenHearOwnSymbolOnly() ? FALSE : TellOthers(wParam, lParam, false, 0);
        if (!m_keySymbols.HoldsOnly(m_stockKey)) {
            m_keySymbols.Clear();
            m_keySymbols.Add(m_stockKey);
        }
        if (!m_keySymbols.MayConcern(head))
            return ChildrenHearOwnSymbolOnly() ? FALSE : TellOthers(wParam, lParam, true, head);
        m_keySymbols.Refresh();
    }
    return HandleQuoteNotify(wParam, lParam, symbolRecord, head);
}

void CTickPaneWnd::OnGroupTableChanged() {
    // The information table the groups are narrowed by changed.
    RebuildGroups();
    if (CTickModeData* data = GetTickModeData(1)) {
        CClientDC dc(this);
        ArrangeChildren(&dc, data->GetLayout());
    }
    RepaintRect(nullptr);
}

void CTickPaneWnd::OnSymbolTableOrGroup(int kind, LPARAM lParam) {
    // The settings record is looked up only where a notification needs it:
    // most notifications concern another pane's symbol.
    CTickModeData* data = GetTickModeData(1);
    if (kind == VDS_SYMBOL_TABLE && data) {
        SubscribeSymbol(TRUE);
        UpdateTabCtrl();
        LoadBenchmarkLists(data, m_stockKey, TRUE);
        if (m_stockKey) SyncIndicatorForSymbolType(data, m_stockKey);
        SelectChildren(data->GetLayout());
        CClientDC dc(this);
        ArrangeChildren(&dc, data->GetLayout());
        RepaintRect(nullptr);
    }
    if (kind == VDS_GROUP && data)
        if (CPaneFrame* frame = GetPaneFrame(); frame && frame->OnSymbolListChanged(reinterpret_cast<const void*>(lParam)))
            data->ReloadWatchList();
}

BOOL CTickPaneWnd::ReloadConcerns(LPARAM lParam) {
    CTickModeData* data = GetTickModeData(1);
    if (!data) return TRUE;
    const auto* record = reinterpret_cast<const VDSSymbolRecord*>(lParam);
    char id[sizeof(record->symbol) + 1] = {};
    std::memcpy(id, record->symbol, sizeof(record->symbol));
    return data->GetSymbolID().CompareNoCase(id) == 0 || IsBenchmarkSymbol(id);
}

void CTickPaneWnd::OnExchangeSymbolChange() {
    SubscribeSymbol(FALSE);
    UpdateTabCtrl();   // SubscribeSymbol rebuilt the groups
    if (CTickModeData* record = GetTickModeData(1)) LoadBenchmarkLists(record, m_stockKey, FALSE);
    RepaintRect(nullptr);
}

LRESULT CTickPaneWnd::HandleQuoteNotify(WPARAM wParam, LPARAM lParam, bool symbolRecord, uint64_t head) {
    const int kind = static_cast<int>(wParam);
    const NotifyScope scope(*this);
    if (kind == VDS_SYMBOL_TABLE || kind == VDS_GROUP) [[unlikely]]
        OnSymbolTableOrGroup(kind, lParam);
    if (!m_stockKey) return FALSE;
    // The list stays alive while the key and the children handle a
    // notification that may replace it.
    CStockList* list = m_watchList;
    if (list) list->AddRef();
    struct ReleaseList {
        CStockList* list;
        ~ReleaseList() {
            if (list) list->Release();
        }
    } releaseList{list};

    BOOL concerns = m_stockKey->OnVDSDataNotify(wParam, lParam) ? TRUE : FALSE;
    if (kind == VDS_TICK_RELOAD && lParam && !concerns) concerns = ReloadConcerns(lParam);
    // A special list decides for its pseudo-symbol's quotes and reloads
    // (whose rows name its members) and for its members'.
    if (!concerns && m_specialList && lParam && (kind == VDS_QUOTE || kind == VDS_TICK_RELOAD))
        concerns = m_specialList->MatchNotify(kind, lParam) ? TRUE : FALSE;
    if (concerns) {
        switch (kind) {
        case VDS_EXCH_SYMBOL_CHANGE:
            OnExchangeSymbolChange();
            break;
        case VDS_QUOTE:
            m_stockKey->UpdateQuote();
            RepaintRect(nullptr);
            break;
        case VDS_QUOTE_TICK:
        case VDS_TICK:
        case VDS_TICK_RELOAD: {
            const bool updated = m_stockKey->IsQuoteUpdated() || m_stockKey->IsTickUpdated(1) ||
                                 (kind != VDS_TICK && m_stockKey->IsTickUpdated(50));
            if (!updated) break;
            if (!GetTickModeData(1)) return concerns;
            RepaintTitleQuote();
            break;
        }
        default:
            break;
        }
    }
    // A list that still matches the symbol library's is kept as it is.
    if (concerns && (kind == VDS_GROUP_TYPE || kind == VDS_GROUP) && m_watchList && !m_watchList->IsCurrent())
        ReloadWatchList();
    NotifyChildren(wParam, lParam, concerns, symbolRecord, head);
    return concerns;
}

void CTickPaneWnd::RepaintTitleQuote() {
    // The symbol box over the title's left end paints itself: the quote
    // line right of it is what changed.
    CRect rect = m_titleRect;
    if (m_titleBoxShown && !m_titleBoxRect.IsRectEmpty())
        rect.left = std::min(rect.right, std::max(rect.left, m_titleBoxRect.right));
    RepaintRect(&rect);
}

bool CTickPaneWnd::CheckChildrenHearOwnSymbolOnly() {
    bool ownOnly = true;
    for (int i = 0; i < m_shownCount && ownOnly; ++i)
        ownOnly = m_shown[static_cast<size_t>(i)].child->HearsOwnSymbolOnly();
    m_ownOnly = ownOnly;
    m_ownOnlySeen = CTickChildWnd::HearingChanges();
    m_ownOnlyKnown = true;
    return m_ownOnly;
}

LRESULT CTickPaneWnd::TellOthers(WPARAM wParam, LPARAM lParam, bool symbolRecord, uint64_t head) {
    const int kind = static_cast<int>(wParam);
    bool anyHears = false;
    for (int i = 0; i < m_shownCount && !anyHears; ++i) {
        const CTickChildWnd* child = m_shown[static_cast<size_t>(i)].child;
        anyHears = child->GetSafeHwnd() && ChildHears(*child, kind, FALSE, symbolRecord, head);
    }
    if (!anyHears) return FALSE;
    const NotifyScope scope(*this);
    // The list stays alive while the children handle it.
    CStockList* list = m_watchList;
    if (list) list->AddRef();
    NotifyChildren(wParam, lParam, FALSE, symbolRecord, head);
    if (list) list->Release();
    return FALSE;
}

void CTickPaneWnd::NotifyChildren(WPARAM wParam, LPARAM lParam, BOOL concerns, bool symbolRecord, uint64_t head) {
    const int kind = static_cast<int>(wParam);
    const bool timed = LogPerformance();
    for (int i = 0; i < m_shownCount; ++i) {
        const ShownChild shown = m_shown[static_cast<size_t>(i)];
        CTickChildWnd* child = shown.child;
        if (!child->GetSafeHwnd() || !ChildHears(*child, kind, concerns, symbolRecord, head)) continue;
        if (timed) [[unlikely]]
            NotifyChildTimed(shown.position, child, wParam, lParam, concerns);
        else
            child->OnVDDataNotify(wParam, lParam, concerns);
    }
}

void CTickPaneWnd::NotifyChildTimed(int position, CTickChildWnd* child, WPARAM wParam, LPARAM lParam, BOOL concerns) {
    const auto start = std::chrono::steady_clock::now();
    child->OnVDDataNotify(wParam, lParam, concerns);
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (ms > kSlowChildMs)
        PaneLog().Write(QVLOG_INFO, "TickPaneWnd Child(%d) OnVDDataNotify over elapse([%d]millisecs, message=[%d])!",
                        position, static_cast<int>(ms), static_cast<int>(wParam));
}

LRESULT CTickPaneWnd::OnListNotify(WPARAM wParam, LPARAM lParam) {
    if (!IsPaneReady()) return 0;
    if (wParam == 0) {
        SendToChildren(WM_SESSION_NOTIFY, 0, lParam);
        return 0;
    }
    if (wParam != 3 || !lParam) return 0;
    const auto* bytes = reinterpret_cast<const char*>(lParam);
    int32_t event = 0;
    std::memcpy(&event, bytes + kEventTypeOffset, sizeof(event));
    const char* text = bytes + kEventTextOffset;
    switch (event) {
    case 4:
        if (m_watchList && !m_watchList->IsCurrent()) {
            CTickModeData* data = GetTickModeData(1);
            const CListID before = m_watchList->GetActualID();
            ReloadWatchList();
            if (data && m_watchList && m_watchList->GetActualID() != before) {
                CListID now = m_watchList->GetActualID();
                data->SetListID(now);
                data->ReloadWatchList();
                MarkPageModified(1);
            }
        }
        break;
    case 12:
        // The system parameters changed: the keyboard variant of the quick
        // codes may be another.
        ReloadQuickCodes();
        break;
    case 15:
        SendToChildren(kMsgPaneToolsChanged, reinterpret_cast<WPARAM>(text), 0);
        break;
    case 18:
        SendToChildren(WM_SESSION_NOTIFY, 3, lParam);
        if (std::atoi(text) == 2) UpdateTabCtrl();
        break;
    case 26:
    case 32:
        InvalidateShownChildren();
        InvalidateRect(nullptr, TRUE);
        break;
    case 28:
    case 29:
    case 30:
        SendToChildren(WM_SESSION_NOTIFY, 3, lParam);
        break;
    case 39: {
        // Alert events: the children read the alerts while the alert
        // library's write lock is held.
        ITarvelSymbolAlertData* alertData = GetITarvelSymbolAlertDataHandle();
        CQvAlertMgr* alerts = alertData ? alertData->GetAlertMgr() : nullptr;
        if (alerts) alerts->AlertWLock();
        SendToChildren(WM_SESSION_NOTIFY, 3, lParam);
        if (alerts) alerts->AlertWUnlock();
        break;
    }
    default:
        break;
    }
    return 0;
}

LRESULT CTickPaneWnd::OnSetSymbolText(WPARAM wParam, LPARAM) {
    const CString text = wParam ? reinterpret_cast<const char*>(wParam) : "";
    const bool listOfType5 = GetTickModeData(1) && GetTickModeData(1)->GetWatchListID().GetType() == 5;
    if (text.IsEmpty() && !listOfType5) return 0;
    SetSymbol(text, listOfType5 ? TRUE : FALSE, FALSE);
    return 0;
}

LRESULT CTickPaneWnd::OnSetWatchList(WPARAM wParam, LPARAM) {
    CTickModeData* data = GetTickModeData(1);
    if (!data) {
        InvalidateRect(nullptr, TRUE);
        return FALSE;
    }
    auto* id = reinterpret_cast<CListID*>(wParam);
    if (!id || id == &data->GetWatchListID()) return FALSE;
    data->SetListID(*id);
    data->ReloadWatchList();
    if (!ReloadWatchList()) return FALSE;
    MarkPageModified(1);
    return TRUE;
}

LRESULT CTickPaneWnd::OnForceSymbol(WPARAM wParam, LPARAM) {
    const CString text = wParam ? reinterpret_cast<const char*>(wParam) : "";
    if (text.IsEmpty()) return 0;
    SetSymbol(text, TRUE, FALSE);
    if (CTickModeData* data = GetTickModeData(1)) data->ReloadWatchList();
    return 0;
}

LRESULT CTickPaneWnd::OnColorSchemeChanged(WPARAM, LPARAM) {
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!IsPaneReady() || !scheme) return 0;
    for (CTickChildWnd* child : m_children)
        if (child && child->GetSafeHwnd()) child->OnColorChanged();
    if (m_tabStrip && m_tabStrip->GetSafeHwnd()) {
        ApplyTabStripScheme(*m_tabStrip, this);
        m_tabStrip->InvalidateRect(nullptr, TRUE);
    }
    ApplyGroupButtonIcons();
    if (m_titleBox && m_titleBox->GetSafeHwnd()) {
        UpdateTitleBox();
        m_titleBox->InvalidateRect(nullptr, TRUE);
    }
    InvalidateRect(nullptr, TRUE);
    return 0;
}

LRESULT CTickPaneWnd::OnReloadData(WPARAM, LPARAM) {
    if (!IsPaneReady()) return 0;
    if (m_stockKey) {
        m_stockKey->ClearBuffer(1);
        if (IsVisibleInPage()) {
            m_stockKey->UpdateQuote();
            m_stockKey->UpdateData(15);
        }
    }
    if (CTickModeData* data = GetTickModeData(1)) {
        CClientDC dc(this);
        ArrangeChildren(&dc, data->GetLayout());
        for (int p = 0; p < tickpane::kPositionCount; ++p)
            if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) child->OnDataReload();
    }
    InvalidateRect(nullptr, TRUE);
    return 0;
}
