// The tick pane's start-up, its symbol and the settings it applies.
#include "panes/tick/pane/tickpanewnd.h"
#include "common/stock/pseudosymbollist.h"
#include "panes/tick/pane/ticksubmodetab.h"

#include "chart/toolmgr.h"
#include "dizi/fontref.h"
#include "common/stock/pseudosymbollist.h"
#include "common/stock/stocklist.h"
#include "panes/tick/info/tickhtmlsink.h"
#include "web/qvhtmlctrl.h"
#include "dizi/qvtabctrl.h"
#include "common/stock/stockmgr.h"
#include "dizi/qvcolortabctrl.h"
#include "pages/view/paneframe.h"
#include "panes/tick/related/benchmarkwnd.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/chart/tickindicatordlg.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/afxdlgs.h"
#include "zirevu/dbchecker.h"

#include <vector>

namespace {

// The pool takes this name when the first start-up pass finds the pane not ready; a pass over a
// ready pane leaves the pool as it is.
constexpr char kPoolName[] = "TickPane";
// The key text under which the indicator is kept per symbol type.
constexpr UINT kStrIndicatorKey = 39117;

} // namespace

// The full start-up. RunInitialUpdate with FALSE does the same work without the title box, the
// groups, the tab picture side and the sub window's repaint.
void CTickPaneWnd::InitialUpdate() { RunInitialUpdate(TRUE); }

// Start-up runs in the order of dependence: pool, watch list, symbol, then children. The first
// three steps are guarded by what already exists, so a repeated call keeps a live list and key and
// only lays the pane out again.
void CTickPaneWnd::RunInitialUpdate(BOOL pageSteps) {
    if (!IsPaneReady()) m_pool->Init(kPoolName);
    // This comes before the subscription because SubscribeSymbol takes a symbol from the watch
    // list when the mode data has none.
    if (!m_watchList) ReloadWatchList();
    // FALSE restarts a running tool without sending it to the newest bar, unlike the TRUE passed
    // when the user's symbol changes.
    if (!m_stockKey) SubscribeSymbol(FALSE);
    UpdateTabCtrl();
    if (CTickModeData* data = GetTickModeData(1)) {
        if (pageSteps) {
            RefreshTitleBox();
            RebuildGroups();
        }
        // m_stockKey can still be null here, as the subscription above may have failed; the
        // indicator step below therefore tests it first.
        LoadBenchmarkLists(data, m_stockKey, FALSE);
        if (m_stockKey) SyncIndicatorForSymbolType(data, m_stockKey);
        // The children are chosen for the layout before ArrangeChildren gives them their places.
        SelectChildren(data->GetLayout());
        CClientDC dc(this);
        ArrangeChildren(&dc, data->GetLayout());
        StartRotateTimer();
        StartSymbolRotateTimer();
        if (m_tabStrip && m_tabStrip->GetSafeHwnd()) m_tabStrip->SetTabRotate(data->GetRotate() ? TRUE : FALSE);
        if (pageSteps) ApplyTabPictureSide();
        data->ReloadWatchList();
    }
    InvalidateRect(nullptr, TRUE);
    if (CTickModeData* data = GetTickModeData(1); data && pageSteps)
        if (CTickChildWnd* sub = GetChildAt(SubModePosition(data->GetLayout())); sub && sub->GetSafeHwnd())
            sub->InvalidateRect(nullptr, TRUE);
    // The base class has its turn last, once the pane's own parts are set up, and also when there
    // is no mode data.
    CPaneWnd::InitialUpdate();
}

// The ids form a ring. With {A, B, C}, forward from C gives index (2 + 1) % 3 = 0, so A; backward
// from A gives (0 + 3 - 1) % 3 = 2, so C. An unknown current symbol gives the first id in either
// direction, and an empty list gives the current symbol back. The comparison heeds case, and of
// duplicates the first one counts.
CString CTickPaneWnd::NeighbourSymbol(const std::vector<CString>& ids, const CString& current, BOOL forward) {
    if (ids.empty()) return current;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != current) continue;
        if (forward) return ids[(i + 1) % ids.size()];
        // The size is added before 1 is taken off because size_t has no negative values: 0 - 1
        // would wrap to a huge number, whose remainder by 3 is 0 and not the wanted 2.
        return ids[(i + ids.size() - 1) % ids.size()];
    }
    return ids.front();
}

// Turns the symbol in the mode data into a live key: settle the id, restart the tool, swap the
// pool entry, rebuild the groups, ask for data. TRUE means that m_stockKey is set. Callers store
// the new symbol in the mode data first, since it is read from there.
BOOL CTickPaneWnd::SubscribeSymbol(BOOL cancelTool) {
    CTickModeData* data = GetTickModeData(1);
    if (!data) return FALSE;
    CString id = data->GetSymbolID();
    // A list of type 5 gets no substitute symbol. Its empty id goes on to the code below, which
    // drops the old key and returns FALSE.
    if (id.IsEmpty() && data->GetWatchListID().GetType() != 5) {
        // The watch list's first symbol.
        if (!m_watchList) ReloadWatchList();
        if (m_watchList) {
            std::vector<CString> ids;
            for (int i = 0; i < m_watchList->GetCount(); ++i) {
                CString symbol;
                // Entries whose id cannot be read are left out, so the symbol taken is the first
                // readable one.
                if (m_watchList->GetSymbolIdString(i, symbol, FALSE)) ids.push_back(symbol);
            }
            // An empty current symbol matches no filled id, so the first id comes back. With no
            // ids at all the empty text itself returns, and the call ends below before the present
            // key is touched.
            id = NeighbourSymbol(ids, "", FALSE);
        }
        if (id.IsEmpty()) return FALSE;
        data->SetSymbol(id, TRUE, TRUE);
    }
    // The tool working on the target starts afresh; on a new symbol it goes
    // to the newest bar once the children have the new key.
    if (CTickChildWnd* target = GetToolTarget()) {
        CToolMgr* mgr = target->GetToolMgr();
        if (mgr && mgr->IsToolOn(target)) {
            target->CancelTool();
            target->AttachTool();
            if (cancelTool) target->SetFollowLatest(TRUE);
        }
    }
    // The old entry is removed under the id remembered from the last subscription, because the
    // mode data may already hold the new symbol by now.
    if (!m_poolSymbol.IsEmpty()) m_pool->DelPoolStockKey(m_poolSymbol);
    m_poolSymbol = id;
    // The key pointer is cleared together with its pool entry, so the steps up to the next lookup
    // see null and not the removed key.
    m_stockKey = nullptr;
    m_keySymbols.Clear();
    if (id.IsEmpty()) {
        RebuildGroups();
        return FALSE;
    }
    // The id has to be in the pool before GetPoolStockKey can find it. The pane takes its pointer
    // from the pool and does not delete it itself.
    m_pool->AddPoolStockKey(id, false, true, true);
    m_stockKey = m_pool->GetPoolStockKey(static_cast<const char*>(id));
    RebuildGroups();
    if (!m_stockKey) return FALSE;
    // A pane out of sight still gets its key and returns TRUE, but asks for no quote or ticks.
    if (IsVisibleInPage()) {
        m_stockKey->UpdateQuote();
        m_stockKey->UpdateTick(1, 0, 0);
        m_stockKey->UpdateTick(50, 0, 0);
    }
    return TRUE;
}

// Replaces the bound list by the one the mode data names, so a new list id must be stored there
// first. FALSE means that no list is bound.
BOOL CTickPaneWnd::ReloadWatchList() {
    CTickModeData* data = GetTickModeData(1);
    if (!data) return FALSE;
    // Both pointers refer to the same object, so they are cleared together once it is released.
    if (m_watchList) {
        m_watchList->Release();
        m_watchList = nullptr;
        m_specialList = nullptr;
    }
    CListID list = data->GetWatchListID();
    CStockList* stocks = nullptr;
    // The list counts only if the call succeeds and also fills the pointer. From then on the pane
    // holds it until the Release above.
    if (g_pStockMgr && g_pStockMgr->CreateStockList(&list, &stocks, TRUE) && stocks) m_watchList = stocks;
    // For an ordinary list, or none, the cast gives null, and that is how the rest of the pane can
    // tell a special list.
    m_specialList = dynamic_cast<CSpecialList*>(m_watchList);
    if (!m_watchList) return FALSE;
    // A special list's members by position, for its notifications.
    if (!m_symbolTable) m_symbolTable = std::make_unique<CStockTable>();
    // Cleared for ordinary lists too, so no positions of an earlier special list remain once a new
    // list is bound.
    m_symbolTable->Clear();
    if (CSpecialList* special = m_specialList)
        for (int i = 0; i < special->GetCount(); ++i) {
            CString id;
            // The stored position is the one in the list itself. If the second of three ids is
            // unreadable, the table holds 0 and 2, not 0 and 1.
            if (special->GetSymbolIdString(i, id, FALSE) && !id.IsEmpty()) m_symbolTable->AddEntry(id, i);
        }
    return TRUE;
}

// Switches the pane to a symbol and tells the children. FALSE means no mode data, or a locked pane
// without force; TRUE also covers the case where the symbol was already in place and nothing was
// done.
BOOL CTickPaneWnd::SetSymbol(const CString& text, BOOL force, BOOL always) {
    CTickModeData* data = GetTickModeData(1);
    if (!data || (data->IsSymbolLocked() && !force)) return FALSE;
    // Case is ignored here, so "abc" over "ABC" is no change. With always set, nothing counts as
    // the same and a switch follows.
    const bool same = data->GetSymbolID().CompareNoCase(text) == 0 && !always;
    const bool listOfType5 = data->GetWatchListID().GetType() == 5;
    // Force repeats the switch to the same symbol except under a list of type 5. For example, the
    // same symbol with force and without always ends here with TRUE under type 5, but is
    // subscribed again under another type.
    const bool doSwitch = listOfType5 ? !same : (force || !same);
    if (!doSwitch) return TRUE;
    // SubscribeSymbol and the title read the symbol from the mode data, so it is stored before
    // them.
    data->SetSymbol(text, TRUE, TRUE);
    RefreshTitleBox();
    SubscribeSymbol(TRUE);
    UpdateTabCtrl();
    LoadBenchmarkLists(data, m_stockKey, TRUE);
    if (m_stockKey) SyncIndicatorForSymbolType(data, m_stockKey);
    // The shared browser view stays out of sight while the children change
    // symbol.
    const bool sinkShown = m_htmlSink && m_htmlSink->GetSafeHwnd() && (m_htmlSink->GetStyle() & WS_VISIBLE);
    if (sinkShown) m_htmlSink->ShowWindow(SW_HIDE);
    CClientDC dc(this);
    ArrangeChildren(&dc, data->GetLayout());
    // The children are told after they have their places and after m_stockKey has been replaced,
    // so what they read from the pane belongs to the new symbol.
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) child->OnSymbolChanged();
    MarkPageModified(1);
    // The view comes back only if it was visible before; its window is tested again because the
    // children's handlers have run in between.
    if (sinkShown && m_htmlSink->GetSafeHwnd()) m_htmlSink->ShowWindow(SW_SHOW);
    InvalidateRect(nullptr, TRUE);
    return TRUE;
}

// Answers from the live key and not from the mode data: a symbol without a key gives an empty text
// and FALSE.
BOOL CTickPaneWnd::GetSymbolID(CString& out) {
    out.Empty();
    if (m_stockKey) out = m_stockKey->GetID();
    return out.IsEmpty() ? FALSE : TRUE;
}

BOOL CTickPaneWnd::GetDisplayId(CString& out) {
    out.Empty();
    if (!m_stockKey) return FALSE;
    out = m_stockKey->GetReadID();
    if (out.IsEmpty()) out = m_stockKey->GetID();
    return out.IsEmpty() ? FALSE : TRUE;
}

// The pointer leads to the mode data's own list id, not to a copy. Writing through it changes the
// settings, and it is valid no longer than they are.
CListID* CTickPaneWnd::GetSymbolList() {
    CTickModeData* data = GetTickModeData(1);
    return data ? const_cast<CListID*>(&data->GetWatchListID()) : nullptr;
}

// A pane with a locked symbol accepts only that symbol, in any case of letters; an unlocked one
// accepts whatever comes. A null symbol is compared as empty text.
CPaneWnd* CTickPaneWnd::AcceptsSymbol(const char* symbol) {
    CTickModeData* data = GetTickModeData(1);
    if (!data) return nullptr;
    if (!data->IsSymbolLocked() || data->GetSymbolID().CompareNoCase(symbol ? symbol : "") == 0) return this;
    return nullptr;
}

// Settings of another type are ignored, and so is the pane's own object, for which ApplySettings
// returns FALSE.
void CTickPaneWnd::ApplyModeData(CModeData* modeData) {
    auto* edited = dynamic_cast<CTickModeData*>(modeData);
    CTickModeData* current = GetTickModeData(1);
    if (!edited || !current || !ApplySettings(current, edited)) return;
    InvalidateRect(nullptr, TRUE);
    if (auto* chart = dynamic_cast<CTickChartWnd*>(GetChildAt(0)); chart && chart->GetSafeHwnd()) {
        chart->InvalidateRect(nullptr, TRUE);
        // The chart in position 0 is painted at once, while the other windows wait for their next
        // paint message.
        chart->UpdateWindow();
    }
    if (CTickChildWnd* sub = GetChildAt(SubModePosition(current->GetLayout())); sub && sub->GetSafeHwnd())
        sub->InvalidateRect(nullptr, TRUE);
}

// Copies the edited settings into the current ones, group by group, and gathers what changed in
// three flags, so that placing the children and telling them happens once at the end. The edited
// object is only read. TRUE means the settings were applied, even if no value differed.
BOOL CTickPaneWnd::ApplySettings(CTickModeData* current, CTickModeData* edited) {
    if (!current || !edited || current == edited) return FALSE;
    MarkPageModified(2);
    if (current->GetTempLayout() != 0) current->SetTempLayout(0);
    bool relayout = false;
    bool symbolChanged = false;
    bool fontChanged = false;

    // The chosen rotation against the one in force, kind by kind.
    const auto sameIds = [](const CUIntArray& a, const CUIntArray& b) {
        // The order counts as well: {1, 2} and {2, 1} are different rotations.
        if (a.GetSize() != b.GetSize()) return false;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            if (a.GetAt(i) != b.GetAt(i)) return false;
        return true;
    };
    // This has to be worked out before the setters below overwrite the current ids, or the two
    // sides could no longer differ.
    const bool rotationChanged = !sameIds(current->GetActiveRotatePaneIDs(), edited->GetSelectRotatePaneIDs());
    current->SetRotatePaneIDs(edited->GetRotatePaneIDs());
    current->SetSelectRotatePaneIDs(edited->GetSelectRotatePaneIDs());
    current->SetRotate(edited->GetRotate());
    if (m_tabStrip && m_tabStrip->GetSafeHwnd()) m_tabStrip->SetTabRotate(edited->GetRotate() ? TRUE : FALSE);
    // With rotation switched off the previous cycle time is kept.
    if (edited->GetRotate()) current->SetCycleTime(edited->GetCycleTime());
    m_rotateOn = edited->GetRotate() ? TRUE : FALSE;
    current->SetLockSymbol(edited->IsSymbolLocked() ? 1 : 0);
    // An empty edited symbol leaves the present one alone. The change counts only when SetSymbol
    // reports success and the mode data then really holds the edited id.
    if (!edited->GetSymbolID().IsEmpty() && edited->GetSymbolID() != current->GetSymbolID())
        symbolChanged = current->SetSymbol(edited->GetSymbolID(), FALSE, FALSE) &&
                        current->GetSymbolID() == edited->GetSymbolID();
    if (symbolChanged) {
        RefreshTitleBox();
        SyncSymbol(current->GetSymbolID());
    }
    if (edited->GetWatchListID() != current->GetWatchListID()) {
        // Another watch list: bound again, and the page's panes of the group
        // take it too.
        CListID list = edited->GetWatchListID();
        // The new id is stored before the pane's ReloadWatchList, which reads it from the mode
        // data.
        current->SetListID(list);
        current->ReloadWatchList();
        ReloadWatchList();
        SyncListToGroup();
    }
    if (edited->GetSavedLayout() != current->GetSavedLayout() || edited->GetSubchart() != current->GetSubchart() ||
        rotationChanged) {
        current->SetLayout(edited->GetSavedLayout());
        current->SetSubchart(edited->GetSubchart());
        UpdateTabCtrl();
        SelectChildren(current->GetLayout());
        relayout = true;
    }
    if (current->SetShowTab(edited->GetShowTab())) relayout = true;
    if (current->SetShowTitle(edited->GetShowTitle())) relayout = true;
    if (current->GetTabAlignType() != edited->GetTabAlignType()) {
        current->SetTabAlignType(edited->GetTabAlignType());
        relayout = true;
    }
    if (current->SetShowGroupInfo(edited->GetShowGroupInfo())) {
        RebuildGroups();
        relayout = true;
    }
    if (current->GetFontSize() != edited->GetFontSize() || current->GetTextFontFace() != edited->GetTextFontFace() ||
        current->GetDigitFontFace() != edited->GetDigitFontFace()) {
        // Compared before the setter, after which both faces would be equal. The tab strip gets a
        // new font for a changed text face only, not for a changed size or digit face.
        const bool textFace = current->GetTextFontFace() != edited->GetTextFontFace();
        current->SetFontSize(edited->GetFontSize());
        current->SetTextFontFace(edited->GetTextFontFace());
        current->SetDigitFontFace(edited->GetDigitFontFace());
        if (textFace && m_tabStrip && m_tabStrip->GetSafeHwnd())
            if (CFontRef* font = current->GetFont(0)) m_tabStrip->SetTabFont(font->GetFont(), TRUE);
        fontChanged = true;
        relayout = true;
    }
    // The tick chart's settings as they were, to tell it of a change.
    // The percentage counts only under the scale that shows it (4).
    const auto chartSettings = [](const CTickModeData* d) {
        // Under scale 1, a percentage going from 5 to 7 enters as 0 both times and causes no
        // refresh; under scale 4 it enters as 5 and 7 and does.
        return std::vector<int>{d->GetChart(),      d->GetYScale(),      d->GetYScale() == 4 ? d->GetPercent() : 0,
                                d->GetYLabel(),     d->GetLineColor(),   d->GetShowBenchmark() ? 1 : 0,
                                d->GetVolume(),     d->GetVolumeScale(), d->GetShowMaxMinuteVol(),
                                d->GetShowCDP(),    d->GetShowMaxMinPrice(), d->GetShowPriceDiff(),
                                d->GetShowAlertPrice(), d->GetShowMOPrice(), d->GetLineWidth(),
                                d->GetShowInd()};
    };
    // Taken ahead of the setters and compared later with the same object, so a refresh depends on
    // what was really stored.
    const std::vector<int> chartBefore = chartSettings(current);
    current->SetSymbolRotate(edited->GetSymbolRotate());
    current->SetSymbolCycleTime(edited->GetSymbolCycleTime());
    current->SetShowSymbolID(edited->GetShowSymbolID());
    current->SetChart(edited->GetChart());
    current->SetYScale(edited->GetYScale());
    current->SetPercent(edited->GetPercent());
    current->SetYLabel(edited->GetYLabel());
    current->SetLineColor(edited->GetLineColor());
    current->SetShowBenchmark(edited->GetShowBenchmark());
    current->SetVolume(edited->GetVolume());
    current->SetVolumeScale(edited->GetVolumeScale());
    current->SetShowInd(edited->GetShowInd());
    current->SetShowMOPrice(edited->GetShowMOPrice());
    current->SetShowAlertPrice(edited->GetShowAlertPrice());
    current->SetShowMaxMinPrice(edited->GetShowMaxMinPrice());
    current->SetShowCDP(edited->GetShowCDP());
    current->SetShowPriceDiff(edited->GetShowPriceDiff());
    current->SetShowMaxMinuteVol(edited->GetShowMaxMinuteVol());
    // This goes through m_children and not by position, so it reaches a child with a window
    // whatever the layout.
    if (current->GetLineWidth() != edited->GetLineWidth()) {
        current->SetLineWidth(edited->GetLineWidth());
        for (CTickChildWnd* child : m_children)
            if (child && child->GetSafeHwnd()) child->OnLineWidthChanged();
    }

    // With a changed symbol this refresh is left out, since a successful subscription below leads
    // to OnSymbolChanged for the children.
    const bool chartRefresh = !symbolChanged && chartSettings(current) != chartBefore;
    if (chartRefresh) {
        // Every shown tick chart: its tool starts afresh, its data is worked
        // out again.
        for (int p = 0; p < tickpane::kPositionCount; ++p) {
            auto* chart = dynamic_cast<CTickChartWnd*>(GetChildAt(p));
            if (!chart || !chart->GetSafeHwnd()) continue;
            if (CToolMgr* mgr = chart->GetToolMgr(); mgr && mgr->IsToolOn(chart)) {
                chart->CancelTool();
                chart->AttachTool();
            }
            chart->OnYScaleChanged();
        }
        for (CTickChildWnd* child : m_children)
            if (auto* bench = dynamic_cast<CBenchMarkWnd*>(child); bench && bench->IsWindowVisible()) bench->RefreshScale();
    }

    // The subscription waits until the other settings are in place. For an unchanged symbol the
    // test stops at the flag and the key is left alone.
    if (symbolChanged && SubscribeSymbol(TRUE)) {
        UpdateTabCtrl();
        LoadBenchmarkLists(current, m_stockKey, TRUE);
        if (m_stockKey) SyncIndicatorForSymbolType(current, m_stockKey);
        relayout = true;
    }
    // A child gets at most one notice here, and a new symbol takes precedence over new fonts.
    if (relayout) {
        ApplyTabPictureSide();
        CClientDC dc(this);
        ArrangeChildren(&dc, current->GetLayout());
        for (int p = 0; p < tickpane::kPositionCount; ++p) {
            CTickChildWnd* child = GetChildAt(p);
            if (!child || !child->GetSafeHwnd()) continue;
            if (symbolChanged)
                child->OnSymbolChanged();
            else if (fontChanged && !(chartRefresh && dynamic_cast<CTickChartWnd*>(child)))
                child->OnFontChanged();   // a refreshed tick chart has its new fonts already
        }
        if (symbolChanged)
            if (CPaneFrame* frame = GetPaneFrame(); frame && frame->IsMultiSync()) frame->ShareActiveSymbol();
        InvalidateRect(nullptr, TRUE);
    }
    // The Hong Kong module view keeps a record of its own.
    if (auto* hk = dynamic_cast<CTickHKWnd*>(GetChild(CTickHKWnd::kKind)); hk && hk->GetSafeHwnd())
        hk->ApplyHostSettings();
    StartRotateTimer();
    StartSymbolRotateTimer();
    if (CPaneFrame* frame = GetPaneFrame()) frame->PublishActivePane();
    RefreshFrameTabs();
    return TRUE;
}

// Going active runs the full symbol switch, with force against the lock and always against the
// same-symbol test, because the key was given up when the pane went inactive.
void CTickPaneWnd::SetSubscribed(BOOL active) {
    HideTitleBox();
    CTickModeData* data = GetTickModeData(1);
    if (active) {
        if (data) SetSymbol(data->GetSymbolID(), TRUE, TRUE);
    } else {
        // The pointer goes before the pool is emptied, so the pane does not keep a key the pool
        // has dropped.
        m_stockKey = nullptr;
        m_keySymbols.Clear();
        m_pool->ClearPoolStockKey();
        // Emptied so that the next subscription does not try to remove an entry that has already
        // gone.
        m_poolSymbol.Empty();
        // The hidden pane's web page gives up the keyboard.
        if (m_htmlSink && m_htmlSink->GetSafeHwnd())
            if (CQVHtmlCtrl* ctrl = m_htmlSink->GetHtmlCtrl()) ctrl->SetNoFocus(TRUE);
    }
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) child->OnPaneActivate(active);
}

// Unlike SetSubscribed, this leaves the key and the pool alone; the children are merely told.
void CTickPaneWnd::OnViewActivate(BOOL shown) {
    HideTitleBox();
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) child->OnPaneActivate(shown);
}

void CTickPaneWnd::OnPaneActivate(BOOL active) {
    // Read before HideTitleBox, as the test further down is about the state on entry.
    const BOOL boxShown = m_titleBoxShown;
    HideTitleBox();
    CPaneWnd::OnPaneActivate(active);
    // The data inspector's marks follow the active pane.
    if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetCurrentToolID() == 13) InvalidateShownChildren();
    if (boxShown)
        if (CTickModeData* data = GetTickModeData(1)) {
            // A shown box can make the title strip higher, see GetTitleHeight, so the children are
            // placed anew once it has gone.
            CClientDC dc(this);
            ArrangeChildren(&dc, data->GetLayout());
            InvalidateRect(nullptr, TRUE);
        }
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) child->OnPaneActivate(active);
}

void CTickPaneWnd::OnViewShow(BOOL shown) {
    for (int p = 0; p < tickpane::kPositionCount; ++p)
        if (CTickChildWnd* child = GetChildAt(p); child && child->GetSafeHwnd()) child->OnViewShow(shown);
}

// ---- the tick chart's indicator ----

BOOL CTickPaneWnd::SyncIndicatorForSymbolType(CTickModeData* data, CStockKey* key) {
    // The pane's own indicator wins if the symbol type allows it, then the one stored for the
    // type, then the default. If the pane has 7, which is not allowed, and 3 is stored and
    // allowed, the result is 3. The result is written to both the type's store and the mode data.
    if (!data || !key) return FALSE;
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    // This dialog is not opened; the object serves as the table of indicators allowed for the
    // type.
    const CTickIndicatorDlg table(data->GetShowInd(), type, sub, data->GetInd(), this);
    const CString keyText = CStrUtil::LoadResourceString(kStrIndicatorKey);
    int stored = 0;
    const bool hasStored = CStockKey::fnSymbolTypeGetInt(type, keyText, stored);
    if (!hasStored) stored = 0;
    int ind = data->GetInd();
    if (!table.IsIndicatorAllowed(type, sub, ind)) {
        ind = stored;
        if (!table.IsIndicatorAllowed(type, sub, ind)) ind = table.GetDefaultIndicator(type, sub);
    }
    // A type the catalogue does not know has no indicator.
    if (ind == TickIndicatorCatalog::kNoRow) ind = 0;
    // The file is written only for a missing or different entry. A missing one is written even
    // when the result is 0, which is why hasStored is tested besides the value.
    if (!hasStored || stored != ind) {
        CStockKey::fnSymbolTypeSetInt(type, keyText, ind);
        CStockKey::fnUpdateSymbolFile();
    }
    if (data->SetInd(ind)) MarkPageModified(1);
    return TRUE;
}

void CTickPaneWnd::EditIndicator() {
    CTickModeData* data = GetTickModeData(1);
    CStockKey* key = m_stockKey;
    if (!data || !key) return;
    // The guard is a local object, so it lives through the whole dialog and ends with the
    // function.
    CSingleDBChecker guard;
    if (!guard.Check(this)) return;
    // Type, subtype and old values are copied first. After the dialog the key is not read again,
    // as messages handled meanwhile may have replaced it.
    const int type = key->GetSymbolType();
    const int sub = key->GetSubType();
    const int show = data->GetShowInd();
    const int ind = data->GetInd();
    CTickIndicatorDlg dialog(show, type, sub, ind, this);
    // The window may be destroyed while the dialog runs its message loop. A local copy of the
    // handle lets this be tested without reading a member of the pane.
    HWND self = m_hWnd;
    if (qvDoModal(&dialog) != IDOK || !::IsWindow(self)) return;
    bool changed = false;
    if (dialog.GetShowFlag() != show) {
        data->SetShowInd(dialog.GetShowFlag());
        changed = true;
    }
    if (dialog.GetIndicatorID() != ind) {
        // The choice is also stored for the symbol type, where SyncIndicatorForSymbolType finds it
        // when a pane's own indicator does not suit its symbol.
        CStockKey::fnSymbolTypeSetInt(type, CStrUtil::LoadResourceString(kStrIndicatorKey), dialog.GetIndicatorID());
        CStockKey::fnUpdateSymbolFile();
        data->SetInd(dialog.GetIndicatorID());
        changed = true;
    }
    // OK without a change leaves the page as it was.
    if (!changed) return;
    if (auto* chart = dynamic_cast<CTickChartWnd*>(GetChildAt(0)); chart && chart->GetSafeHwnd())
        chart->OnIndicatorChanged();
    MarkPageModified(2);
}

void CTickPaneWnd::OnUpdateIndicator(CCmdUI* pCmdUI) {
    // Offered for the symbol types that can have an indicator under their
    // chart; ticked while the indicator area is shown.
    CTickModeData* data = GetTickModeData(1);
    const bool on = m_stockKey && data &&
                    tickchart::IndicatorAvailable(m_stockKey->GetSymbolType(), m_stockKey->GetSubType());
    pCmdUI->Enable(on ? TRUE : FALSE);
    // Reading data is covered by on, which is false without mode data; the tick then goes off as
    // well.
    pCmdUI->SetCheck(on && data->GetShowInd() ? 1 : 0);
}
