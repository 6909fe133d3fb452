// The trade panes of a frame and their layout stores.
#include "trade/connection/tradepanes.h"

#include "common/base/appwnd.h"
#include "common/menu/tradeconfigkeys.h"
#include "kit/xtppropexchange.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/itradepage.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/webtradewnd.h"

#include <map>
#include <utility>

namespace {

// Panes by the frame window they belong to. Entries of windows that are gone
// are dropped on the next look-up (user-interface thread only).
std::map<HWND, std::unique_ptr<CTradePanes>>& Registry() {
    static std::map<HWND, std::unique_ptr<CTradePanes>> panes;
    return panes;
}

// Erasing an entry destroys its CTradePanes, so a pointer got from Of must not be kept beyond the
// life of the frame window. The loop header does not advance, because erase already yields the
// next entry.
void DropDeadFrames() {
    auto& reg = Registry();
    for (auto it = reg.begin(); it != reg.end();)
        it = ::IsWindow(it->first) ? std::next(it) : reg.erase(it);
}

// The handlers that follow the logins, by their owners (user-interface
// thread only).
std::vector<std::pair<const void*, CTradePanes::ConnStateHandler>>& ConnStateHandlers() {
    static std::vector<std::pair<const void*, CTradePanes::ConnStateHandler>> handlers;
    return handlers;
}

} // namespace

// Can be called again at no cost: a pane that is loaded with the layout type the service still
// supports returns at once. A changed support value runs InitAppData anew, and m_bLoaded is set
// only after that succeeds.
BOOL CTradePaneContext::LoadAppProp() {
    if (m_strPaneTSID.IsEmpty())
        return FALSE;
    CDealMgr* mgr = DealMgr();
    if (!mgr)
        return FALSE;
    const int support = mgr->GetSupportTrade(m_strPaneTSID);
    if (m_bLoaded && GetLayoutType() == support)
        return TRUE;
    if (!InitAppData(support, m_strPaneTSID))
        return FALSE;
    VTSetTSServiceType(m_strPaneTSID, GetSupportTrade());
    m_bLoaded = TRUE;
    return TRUE;
}

// The context is itself the property store handed to ApplyHomeLayout. A service without a home
// layout gives FALSE and leaves the store as it was.
BOOL CTradePaneContext::LoadHomeLayout() {
    CDealMgr* mgr = DealMgr();
    if (!mgr || m_strPaneTSID.IsEmpty())
        return FALSE;
    const CString home = mgr->GetHomeLayout(m_strPaneTSID);
    return !home.IsEmpty() && ApplyHomeLayout(this, home);
}

// The main frame is tried first, so the windows under it share one registry key. Only windows
// without one fall back to their top-level frame or parent.
CWnd* CTradePanes::HostFrameOf(CWnd* pWnd) {
    if (!pWnd)
        return nullptr;
    if (CWnd* main = GetMainFrameOfWnd(pWnd))
        return main;
    if (CWnd* top = pWnd->GetTopLevelFrame())
        return top;
    return pWnd->GetTopLevelParent();
}

// The registry owns the result. With create FALSE a frame without panes gives nullptr, and dead
// frames are dropped first, so a reused window handle is less likely to find the panes of a former
// window.
CTradePanes* CTradePanes::Of(CWnd* pWnd, BOOL create) {
    CWnd* frame = HostFrameOf(pWnd);
    if (!frame || !frame->GetSafeHwnd())
        return nullptr;
    DropDeadFrames();
    auto& reg = Registry();
    auto it = reg.find(frame->GetSafeHwnd());
    if (it != reg.end())
        return it->second.get();
    if (!create)
        return nullptr;
    auto panes = std::make_unique<CTradePanes>();
    panes->Init();
    return reg.emplace(frame->GetSafeHwnd(), std::move(panes)).first->second.get();
}

BOOL CTradePanes::Init() {
    m_panes.clear();
    CDealMgr* mgr = DealMgr();
    if (!mgr)
        return FALSE;
    // Pane ids follow the service index: service 2 gets kFirstPaneId + 2. ActivateTradePane
    // subtracts kFirstPaneId to get the index back, so the two must change together.
    for (int i = 0; i < mgr->GetServiceCount(); ++i)
        m_panes.push_back(std::make_unique<CTradePaneContext>(mgr->GetServiceID(i), kFirstPaneId + i));
    return TRUE;
}

// A negative id stands for the current pane. An id that no pane carries gives nullptr.
CTradePaneContext* CTradePanes::Find(int id) const {
    if (id < 0)
        id = m_nCurrent;
    for (const auto& pane : m_panes)
        if (pane->GetPaneID() == id)
            return pane.get();
    return nullptr;
}

// A null or empty id means the current pane, not a failure, so callers that need a named service
// must test the id themselves, as OnTradeConnState does.
CTradePaneContext* CTradePanes::FindByTSID(LPCSTR tsid) const {
    if (!tsid || !*tsid)
        return Find(-1);
    for (const auto& pane : m_panes)
        if (pane->GetPaneTSID().CompareNoCase(tsid) == 0)
            return pane.get();
    return nullptr;
}

CString CTradePanes::GetActiveTSID() const {
    CTradePaneContext* pane = Find(-1);
    return pane ? pane->GetPaneTSID() : CString();
}

// Only the window handle is kept, so GetTradeView can notice that the view has been destroyed. A
// null page, or one that is not a CWnd, clears the view.
void CTradePanes::SetTradeView(ITradePage* pView) {
    CWnd* wnd = dynamic_cast<CWnd*>(pView);
    m_hTradeView = wnd ? wnd->GetSafeHwnd() : nullptr;
}

ITradePage* CTradePanes::GetTradeView() const {
    if (!m_hTradeView || !::IsWindow(m_hTradeView))
        return nullptr;
    // The permanent map holds only real MFC objects, never temporary wrappers, so the cast sees
    // the page's own class.
    return dynamic_cast<ITradePage*>(CWnd::FromHandlePermanent(m_hTradeView));
}

BOOL CTradePanes::ActivateTradePane(int id) {
    m_nCurrent = id;
    CTradePaneContext* pane = Find(id);
    if (!pane)
        return FALSE;
    // The home layout is applied only straight after a first load, so later activations keep what
    // the pane's store holds by then.
    if (!pane->IsLoaded() && pane->LoadAppProp())
        pane->LoadHomeLayout();
    CDealMgr* mgr = DealMgr();
    if (ITradePage* view = GetTradeView(); view && pane->IsLoaded()) {
        DWORD initDoc = 508;
        pane->SetLoading(TRUE);
        PX_DWord(pane, szTcInitDoc, initDoc, 508);
        // Document ids 500 to 512 map to groups 0 to 12, so the default 508 opens group 8. Other
        // ids leave the view's group alone.
        if (initDoc >= 500 && initDoc < 513)
            view->SwitchGroup(static_cast<int>(initDoc) - 500);
    }
    if (mgr) {
        // The present state is replayed here, because the view may have missed the change that
        // came while another pane was current.
        OnTradeConnState(pane->GetPaneTSID(), mgr->TradeConnState(pane->GetPaneTSID()), 0);
        mgr->SetActService(id - kFirstPaneId);
    }
    // The report grids and trade views present the active service's orders.
    QVSetReportConfigUtil(GetTradeSvcConfig(pane->GetPaneTSID()));
    return TRUE;
}

BOOL CTradePanes::OnTradeConnState(LPCSTR tsid, int state, int flag) {
    // Logging in is a passing state: it counts as handled and changes nothing in the view.
    if (state == VT_CONN_LOGGING_IN)
        return TRUE;
    CTradePaneContext* pane = FindByTSID(tsid);
    // The id is tested as well as the pane, because FindByTSID answers an empty id with the
    // current pane.
    if (!pane || !tsid || !*tsid)
        return FALSE;
    CDealMgr* mgr = DealMgr();
    // The flag is 4 or 3 only while the view calls below run and goes back to 0 after them.
    if (mgr)
        mgr->dwResetFlag = state == VT_CONN_READY ? 4 : state == VT_CONN_NONE ? 3 : 0;
    ITradePage* view = GetTradeView();
    if (view && state == VT_CONN_READY) {
        // The two branches mirror each other: a login enables dealing before the layout is
        // exchanged, a logout exchanges the layout before dealing is disabled.
        view->EnableDealAll(tsid, TRUE, flag);
        view->ExchangeViewLayout(TRUE, TRUE);
    } else if (view && state == VT_CONN_NONE) {
        view->ExchangeViewLayout(FALSE, TRUE);
        view->EnableDealAll(tsid, FALSE, flag);
    }
    if (mgr)
        mgr->dwResetFlag = 0;
    return TRUE;
}

void CTradePanes::NotifyTradeConnState(LPCSTR tsid, int state, int flag) {
    // A login of the active service makes its configuration the report
    // library's (its lists can be read once the service's library is up).
    CDealMgr* mgr = DealMgr();
    if (state == VT_CONN_READY && mgr && tsid && mgr->GetActServiceTSID().CompareNoCase(tsid) == 0)
        if (CTradeSvcConfig* config = GetTradeSvcConfig(tsid))
            QVSetReportConfigUtil(config);
    // The docking trade panes' bars follow the connection too.
    const auto handlers = ConnStateHandlers();
    for (const auto& [owner, handler] : handlers)
        handler(tsid, state, flag);
    // The broker's query pages follow the login too.
    if (tsid && (state == VT_CONN_READY || state == VT_CONN_NONE))
        CWebTradePageDlg::NotifyServiceLogin(tsid, state == VT_CONN_READY);
    DropDeadFrames();
    // The sets are gathered first, because a view call may reach Of and add to the registry during
    // the walk.
    std::vector<CTradePanes*> all;
    for (auto& [frame, panes] : Registry())
        all.push_back(panes.get());
    for (CTradePanes* panes : all)
        panes->OnTradeConnState(tsid, state, flag);
}

// One owner may add several handlers; RemoveConnStateHandler drops them all at once.
void CTradePanes::AddConnStateHandler(const void* owner, ConnStateHandler handler) {
    if (owner && handler)
        ConnStateHandlers().emplace_back(owner, std::move(handler));
}

void CTradePanes::RemoveConnStateHandler(const void* owner) {
    std::erase_if(ConnStateHandlers(), [owner](const auto& entry) { return entry.first == owner; });
}

// A pane that exists but has not been loaded counts as absent, so callers get a filled store or
// nullptr.
CTradePaneContext* GetTradePaneContext(CWnd* pWnd, LPCSTR tsid) {
    CTradePanes* panes = CTradePanes::Of(pWnd);
    CTradePaneContext* pane = panes ? panes->FindByTSID(tsid) : nullptr;
    return pane && pane->IsLoaded() ? pane : nullptr;
}

CString GetMainFrameTradeTSID(CWnd* pWnd) {
    CTradePanes* panes = CTradePanes::Of(pWnd);
    return panes ? panes->GetActiveTSID() : CString();
}

// Parses the text as a GroupDoc, stamps it with ID 508, empties any stored group of that ID and
// puts the new one in. Text that does not parse, or has another root, is refused before the store
// is touched.
BOOL ApplyHomeLayout(CXTPPropExchangeXMLNode* pStore, const CString& groupDocXml) {
    if (!pStore || groupDocXml.IsEmpty())
        return FALSE;
    CXTPPropExchangeXMLNode home(TRUE, nullptr, "GroupDoc");
    if (!home.LoadFromString(groupDocXml) || home.GetSectionName() != "GroupDoc")
        return FALSE;
    // A missing DefaultHome counts as 1, so the home group becomes the initial document unless the
    // text says 0.
    int defaultHome = 1;
    PX_Int(&home, "DefaultHome", defaultHome, 1);
    // With loading off the PX calls write instead of read. The ID written here is what the loop
    // below looks for when a home layout is applied again.
    home.SetLoading(FALSE);
    home.SetCompactMode(TRUE);   // values as attributes, as the layout keeps them
    DWORD id = 508;
    PX_DWord(&home, "ID", id);
    // An earlier home group goes: its element is emptied (no ID, no views).
    pStore->SetLoading(TRUE);
    {
        // The inner block lets the enumerator go before PutSection changes the store.
        CXTPPropExchangeEnumeratorPtr groups(pStore->GetEnumerator("GroupDoc"));
        POSITION pos = groups->GetPosition(0, TRUE);
        while (pos) {
            CXTPPropExchangeSection group(groups->GetNext(pos));
            DWORD groupId = 0;
            PX_DWord(&group, "ID", groupId, 0);
            if (groupId == 508)
                group->EmptySection();
        }
    }
    if (!pStore->PutSection(&home))
        return FALSE;
    if (defaultHome != 0) {
        // InitDoc is written as an attribute, so compact mode is switched on for it and then put
        // back. The store is left in loading mode for its next readers.
        const BOOL compact = pStore->IsCompactMode();
        pStore->SetCompactMode(TRUE);
        pStore->SetLoading(FALSE);
        DWORD initDoc = 508;
        PX_DWord(pStore, "InitDoc", initDoc);
        pStore->SetLoading(TRUE);
        pStore->SetCompactMode(compact);
    }
    return TRUE;
}
