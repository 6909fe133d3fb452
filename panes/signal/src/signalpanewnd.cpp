// The signal pane: children, alert list and subscription, notifications,
// layout, tabs, keys, menus, settings and printing.
#include "panes/signal/signalpanewnd.h"

#include "common/base/appwnd.h"
#include "common/base/idlist.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneframe.h"
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalsheet.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "win32/wnddc.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

CQVLog g_log("CSignalPaneWnd");

// These are entries of the colour set, passed to CColorSet::GetColor. The painting code falls back
// to plain RGB values when no set is found.
constexpr int kBack = 20;
constexpr int kCaptionText = 21;
constexpr int kFlat = 27;
constexpr int kUp = 28;
constexpr int kDown = 29;
constexpr UINT kAllTab = 47331;
constexpr UINT kMenuId = 9165;
constexpr UINT kCmdAddSymbol = 6120;
constexpr UINT kCmdResetWidths = 9174;
constexpr UINT kCmdRestorePages = 6121;
// Upper bound for the kinds read from one notification record; OnQuoteNotify clamps the record's
// own count to it.
constexpr int kNotifyMaxKinds = 22;
// Indexed by the result of signalmsg::GetMarket, so the order has to stay TW, HK, SH.
constexpr UINT kMarketLabels[] = {47337, 47338, 47339};

} // namespace

// ---- the tab strip ----

void CSignalTabCtrl::FillTabs()
{
    // The number of tabs comes from the parent pane's record. Tab 0 stands for all alerts and tab
    // k for alert k - 1: five alerts give six tabs, while a single alert gives only tab 0, which
    // the pane's checks for at least two tabs treat as no strip.
    auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent());
    CSignalModeData* settings = pane ? pane->GetSignalModeData() : nullptr;
    if (!settings)
        return;
    RemoveAllTabs();
    InsertTab(0, CStrUtil::LoadResourceString(kAllTab));
    const INT_PTR n = settings->GetAlertID().GetSize();
    if (n > 1)
        for (INT_PTR i = 1; i <= n; ++i) {
            CString text;
            text.Format("  %d  ", static_cast<int>(i));
            InsertTab(static_cast<int>(i), text);
        }
    RecalcTabLayout();
    // Filling ends on tab 0, so a caller that wants to keep the selection has to save it first, as
    // ReloadAlertList does.
    SetCurSel(0, FALSE);
}

BOOL CSignalTabCtrl::GetTabText(int tab, CString& text) const
{
    auto* pane = dynamic_cast<CSignalPaneWnd*>(GetParent());
    return pane ? pane->GetTabText(tab, text) : FALSE;
}

void CSignalTabCtrl::ApplyScheme() { ApplyTabStripScheme(*this, GetParent()); }

// ---- the pane ----

IMPLEMENT_DYNCREATE(CSignalPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CSignalPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_WM_CONTEXTMENU()
    ON_COMMAND_RANGE(6105, 6107, OnFontSize)
    ON_COMMAND(6115, OnSettings)
    ON_COMMAND(6120, OnAddSymbol)
    ON_COMMAND(kCmdRestorePages, PostPageCommand)
    ON_COMMAND_RANGE(9166, 9168, OnSpeed)
    ON_UPDATE_COMMAND_UI_RANGE(9166, 9168, OnUpdateSpeed)
    ON_CONTROL(CQVTabCtrl::kTabChosen, CSignalPaneWnd::kTabId, OnTabSelChange)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(0x604, OnColorSetChange)
    ON_MESSAGE(0x605, OnSymbolDataRefresh)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnLoginNotify)
    ON_MESSAGE(0x602, OnLinkedListChange)
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSignalPaneWnd::CSignalPaneWnd()
{
    // one zeroed entry per signal group, filled by InitialUpdate
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    const int groups = lists ? lists->GetGroupCount(12, nullptr) : 0;
    try {
        // A negative count would turn into a huge size_t, so it is raised to 0 before the cast.
        m_groupAttrs.resize(static_cast<size_t>(std::max(groups, 0)));
    } catch (const std::bad_alloc&) {
        g_log.Write(QVLOG_ERROR, "CSignalPaneWnd: no memory for the attributes of %d signal groups", groups);
        throw;
    }
}

CSignalPaneWnd::~CSignalPaneWnd()
{
    if (m_list)
        m_list->Release();
    m_list = nullptr;
    FreeSignalGroupAttrs();
}

// Frees the record buffers but keeps the number of entries, so LoadSignalGroupAttrs can fill the
// same vector again.
void CSignalPaneWnd::FreeSignalGroupAttrs()
{
    for (SignalGroupAttrs& g : m_groupAttrs) {
        if (g.records)
            VDFree(g.records);
        g = SignalGroupAttrs();
    }
}

void CSignalPaneWnd::LoadSignalGroupAttrs()
{
    // the first three groups: the alert lists of exchanges 1, 7 and 8
    static constexpr int kGroupLists[] = {1, 7, 8};
    static constexpr int kAlertListKind = 21;
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists)
        return;
    // The earlier buffers go first, because the assignments below would overwrite the pane's
    // pointers to them.
    FreeSignalGroupAttrs();
    // The smaller size wins: with only two signal groups, lists 1 and 7 are loaded and list 8 is
    // left out.
    const size_t n = std::min(m_groupAttrs.size(), std::size(kGroupLists));
    for (size_t i = 0; i < n; ++i) {
        void* records = nullptr;
        int count = 0;
        // A successful call leaves the buffer to the pane, which frees it in FreeSignalGroupAttrs.
        // A buffer that comes with a failed call has no entry to hold it and is freed at once.
        if (lists->GetBaseAttrs(kGroupLists[i], kAlertListKind, &records, &count, 1) && records) {
            m_groupAttrs[i].records = static_cast<QVBaseAttr*>(records);
            m_groupAttrs[i].count = count;
        } else if (records) {
            VDFree(records);
        }
    }
}

BOOL CSignalPaneWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Keeps the pane's own background fill out of the areas its child windows cover.
    cs.style |= WS_CLIPCHILDREN;
    return CPaneWnd::PreCreateWindow(cs);
}

// Null when the pane has no record for mode 8 or one of another class, so the result has to be
// tested before use.
CSignalModeData* CSignalPaneWnd::GetSignalModeData() const { return dynamic_cast<CSignalModeData*>(GetModeData(8)); }

int CSignalPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    // The children start without a size; LayoutViews places them later. Returning -1 from here
    // makes the creation of the window fail.
    const CRect none(0, 0, 0, 0);
    if (m_table.Create(this, none, kTableId) == -1)
        return -1;
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, none, this, kTabId))
        return -1;
    if (!m_marquee.Create(this, static_cast<int>(kMarqueeId)))
        return -1;
    m_tabs.ApplyScheme();
    // The line's thread rests until ShowViews or EnableAnimation releases it for a record of type
    // 2.
    m_marquee.PauseThread(TRUE);
    return 0;
}

void CSignalPaneWnd::OnDestroy()
{
    // Timer and subscription end before the base class handles the destruction. m_handle is
    // cleared so that later calls see no subscription to update.
    KillTimer(kRotationTimer);
    if (m_handle)
        m_pool.RemoveQuoteListWithData(m_handle);
    m_handle = 0;
    CPaneWnd::OnDestroy();
}

void CSignalPaneWnd::InitialUpdate()
{
    // The pool is set up before BuildAlertList, which subscribes the alert symbols through it.
    if (!IsReady())
        m_pool.Init("SignalPane");
    CPaneWnd::InitialUpdate();
    CSignalModeData* settings = GetSignalModeData();
    if (!settings)
        return;
    // The alert ids are brought up to date first, since both the alert list and the number of tabs
    // are taken from them.
    settings->SyncAlertLists();
    BuildAlertList();
    m_tabs.FillTabs();
    m_tabs.ApplyScheme();
    if (CFontRef* font = settings->GetFont(0))
        m_tabs.SetTabFont(font->GetFont(), FALSE);
    StartRotation();
    m_tabs.SetTabRotate(settings->GetRotate());
    CRect client;
    GetClientRect(&client);
    LayoutViews(client.Width(), client.Height());
    m_table.UpdateRowTextHeight();
    m_table.SelectTab(m_tabs.GetCurSel());
    m_table.SetQuotePool(&m_pool);
    m_table.Attach(m_list);
    m_table.SetScrollColumn(StartColumnOf(0, FALSE));
    m_table.UpdateArrowButtons();
    m_marquee.SetKeyPool(&m_pool);
    m_marquee.BindStockList(m_list);
    m_marquee.ApplySpeed();
    LayoutViews(client.Width(), client.Height());
    ShowViews();
    // Until the attributes are loaded the groups hold no records, and GetMessageColor finds no
    // match and uses the flat entry.
    LoadSignalGroupAttrs();
    Invalidate();
}

void CSignalPaneWnd::StartRotation()
{
    CSignalModeData* settings = GetSignalModeData();
    // The cycle time is in seconds and at least 1, so a stored 0 gives 1000 ms. Setting the same
    // timer id again replaces the running timer. It is also set with rotation off; RotateTab then
    // ignores the ticks.
    if (settings)
        SetTimer(kRotationTimer, static_cast<UINT>(std::max(settings->GetCycleTime(), 1)) * 1000, nullptr);
}

// ---- the alert list -------------------------------------------------------------------------------------

CString CSignalPaneWnd::GetIdListText() const
{
    // The ids are read back from the list and joined with commas, as in AL000134.TW,AL000057.HK.
    // Without a list the text is empty.
    CString text;
    if (!m_list)
        return text;
    for (int i = 0; i < m_list->GetCount(); ++i) {
        CString id;
        m_list->GetSymbolIdString(i, id, FALSE);
        if (!text.IsEmpty())
            text += ",";
        text += id;
    }
    return text;
}

// Replaces the list and its subscription. The old reference is given up first, so an early return
// leaves m_list null, and code that uses the list has to expect that.
void CSignalPaneWnd::BuildAlertList()
{
    if (m_list)
        m_list->Release();
    m_list = nullptr;
    CSignalModeData* settings = GetSignalModeData();
    if (!settings || !g_pStockMgr)
        return;
    CString ids;
    const CStringArray& alerts = settings->GetAlertID();
    for (INT_PTR i = 0; i < alerts.GetSize(); ++i) {
        if (i)
            ids += ",";
        ids += alerts[i];
    }
    if (ids.IsEmpty())
        return;
    CListID listId(LISTTYPE_ADHOC, ids);
    if (!g_pStockMgr->CreateStockList(&listId, &m_list, FALSE) || !m_list) {
        g_log.Write(QVLOG_WARN, "CSignalPaneWnd::BuildAlertList: no list for %s", ids.GetString());
        m_list = nullptr;
        return;
    }
    m_list->BuildIdTable();
    // The subscription text comes from the finished list and not from ids, so pool and list name
    // the same symbols.
    const CString text = GetIdListText();
    // A repeated build changes the existing subscription instead of adding a second one under a
    // new handle.
    if (m_handle)
        m_pool.UpdateQuoteListWithData(m_handle, text, true, false);
    else
        m_handle = m_pool.AddQuoteListWithData(text, true, false, true);
    for (int i = 0; i < m_list->GetCount(); ++i) {
        CString id;
        m_list->GetSymbolIdString(i, id, FALSE);
        if (CStockKey* key = m_pool.GetPoolStockKey(id.GetString())) {
            // Kinds 24 and 25 are the two tick kinds that AddFromTick accepts as signals.
            key->UpdateTick(24, 0, 0);
            key->UpdateTick(25, 0, 0);
        }
    }
}

void CSignalPaneWnd::ReloadAlertList(BOOL refresh)
{
    // FillTabs selects tab 0, so the current tab is remembered here and chosen again below if it
    // still exists: when three tabs remain, tab 2 is kept and tab 4 falls back to 0.
    const int tab = m_tabs.GetCurSel();
    BuildAlertList();
    m_table.Reset();
    m_table.SetModeDataToSource(GetSignalModeData());
    m_table.SetQuotePool(&m_pool);
    m_tabs.FillTabs();
    if (tab >= 0 && tab < m_tabs.GetTabCount())
        m_tabs.SetCurSel(tab, TRUE);
    m_tabs.Invalidate(FALSE);
    m_tabs.UpdateWindow();
    // A strip without a selection reports a negative index, which counts as tab 0.
    m_table.SelectTab(std::max(m_tabs.GetCurSel(), 0));
    // BuildAlertList has replaced m_list, so the table and the line are bound to the new pointer.
    // Another user of the list would have to be bound again here as well.
    m_table.AttachSource(m_list);
    m_marquee.SetKeyPool(&m_pool);
    m_marquee.BindStockList(m_list);
    if (refresh) {
        m_table.Refresh();
        m_marquee.Clear();
    }
}

void CSignalPaneWnd::SetSubscribed(BOOL subscribed)
{
    CPaneWnd::SetSubscribed(subscribed);
    // On hiding, the handle stays and only its id list is emptied. On showing, the ids are put
    // back and the views are rebuilt, since they took no quotes in between.
    if (!IsReady() || !m_handle)
        return;
    // a hidden pane takes no quotes of its alert symbols
    m_pool.UpdateQuoteListWithData(m_handle, subscribed ? GetIdListText() : CString(), true, false);
    if (subscribed)
        ReloadAlertList(TRUE);
}

// ---- notifications ----------------------------------------------------------------------------------------

LRESULT CSignalPaneWnd::OnQuoteNotify(WPARAM wParam, LPARAM lParam)
{
    // Handles a notification in stages: a change of the alert lists or the symbol table rebuilds
    // everything and ends here, a group change may rebind the watch list, and quote or tick data
    // is matched to an alert and passed to the table and, for new ticks, to the line.
    if (!IsReady())
        return 0;
    const int kind = static_cast<int>(wParam);
    if ((kind == 32 && (lParam == 1 || lParam == 7 || lParam == 8 || lParam == 9)) || kind == VDS_SYMBOL_TABLE) {
        ReloadAlertList(TRUE);
        ShowViews();
        RepaintAll();
        return 0;
    }
    if (kind == VDS_GROUP)
        if (CSignalModeData* settings = GetSignalModeData()) {
            // a list the pane's frame uses changed: the watch list follows it
            CPaneFrame* frame = GetPaneFrame();
            if (frame && frame->OnSymbolListChanged(reinterpret_cast<const void*>(lParam)))
                settings->RebindWatchList();
        }
    if (!m_list)
        return 0;
    m_list->AddRef();
    // The high word of the result is the alert's index, so 0x30001 stands for alert 3.
    const LRESULT result = m_list->MatchNotify(kind, lParam);
    // The pool takes in the data before the keys below are asked for quotes and tick positions.
    m_pool.DoVDSDataNotify(wParam, lParam);
    CSignalModeData* settings = GetSignalModeData();
    if (kind == VDS_QUOTE && result) {
        const int alert = static_cast<int>(result >> 16);
        if (CStockKey* key = m_table.GetSource().GetAlertKey(alert))
            key->UpdateQuote();
        m_table.OnAlertsChanged(alert, -1, 3);
    } else if ((kind == VDS_QUOTE_TICK || kind == VDS_TICK || kind == 25) && lParam && settings) {
        const auto* rec = reinterpret_cast<const VDSSymbolRecord*>(lParam);
        char id[20];
        // At most 19 bytes are copied and a terminator is added, so strcmp stays inside the copy
        // even if the record's field has none.
        std::memcpy(id, rec->symbol, 19);
        id[19] = '\0';
        const CStringArray& alerts = settings->GetAlertID();
        for (INT_PTR i = 0; i < alerts.GetSize(); ++i) {
            if (std::strcmp(alerts[i].GetString(), id) != 0)
                continue;
            // The position in GetAlertID is used as the alert index of the table, so both must
            // keep the same order. The first matching id ends the search.
            const int alert = static_cast<int>(i);
            CStockKey* key = m_table.GetSource().GetAlertKey(alert);
            if (!key)
                break;
            key->UpdateQuote();
            // The clamp bounds the reads from kinds: a count of 30 reads 22 entries and a negative
            // count reads none.
            const int n = std::clamp(static_cast<int>(rec->count), 0, kNotifyMaxKinds);
            for (int k = 0; k < n; ++k) {
                const int tickKind = rec->kinds[k];
                // One record can list several tick kinds; those that are not signal kinds are
                // passed over.
                if (tickKind != 24 && tickKind != 25)
                    continue;
                // The current index is one past the tick that is handed on: 12 selects tick 11.
                const int index = key->GetTickCurrentIndex(tickKind) - 1;
                // The line gets the tick only if the table accepted it, so it receives no tick
                // that the table refused.
                if (m_table.OnTicksNotify(alert, index, tickKind)) {
                    m_table.OnAlertTicksAdded(alert);
                    m_marquee.OnQuote(alert, index, tickKind);
                }
            }
            break;
        }
    } else if (kind == VDS_TICK_RELOAD && result && lParam) {
        int16_t tickKind = 0;
        // The tick kind is a 16-bit value 20 bytes into the data. memcpy reads it without relying
        // on an aligned address.
        std::memcpy(&tickKind, reinterpret_cast<const char*>(lParam) + 20, sizeof tickKind);
        // Reloads of other tick kinds leave the signal rows alone.
        if (tickKind == 24 || tickKind == 25) {
            const int alert = static_cast<int>(result >> 16);
            if (CStockKey* key = m_table.GetSource().GetAlertKey(alert))
                key->UpdateQuote();
            m_table.OnAlertsChanged(alert, tickKind, 6);
        }
    }
    m_list->Release();
    return result;
}

LRESULT CSignalPaneWnd::OnColorSetChange(WPARAM, LPARAM)
{
    if (!IsReady())
        return 0;
    m_tabs.ApplyScheme();
    m_table.OnColorSchemeChanged();
    RepaintAll();
    return 0;
}

LRESULT CSignalPaneWnd::OnSymbolDataRefresh(WPARAM, LPARAM)
{
    if (!IsReady())
        return 0;
    if (m_list) {
        const CString ids = GetIdListText();
        // With no ids there is nothing to request, but the views start again all the same.
        if (!ids.IsEmpty())
            m_pool.UpdateStocksData(1, ids);
    }
    RestartViews();
    return 0;
}

// Starts both views again on the list and subscription that already exist. ReloadAlertList is for
// the case where the alerts themselves may have changed and the list must be built anew.
void CSignalPaneWnd::RestartViews()
{
    m_table.Reset();
    m_table.AttachSource(m_list);
    m_table.SetQuotePool(&m_pool);
    m_table.SelectTab(std::max(m_tabs.GetCurSel(), 0));
    m_table.Refresh();
    m_marquee.SetStockList(m_list);
    m_marquee.SetKeyPool(&m_pool);
    m_marquee.Clear();
    RepaintAll();
}

LRESULT CSignalPaneWnd::OnLoginNotify(WPARAM kind, LPARAM data)
{
    // a new login: the table and the scrolling line start again from the
    // alert symbols' signals
    static constexpr size_t kEventOffset = 72;
    static constexpr int kLoginEvent = 26;
    // The data is read at a fixed offset of 72 bytes, so both the notification kind and the
    // pointer are tested first.
    if (!IsReady() || kind != 3 || !data)
        return 0;
    int event = 0;
    std::memcpy(&event, reinterpret_cast<const char*>(data) + kEventOffset, sizeof event);
    if (event != kLoginEvent)
        return 0;
    RestartViews();
    return 0;
}

LRESULT CSignalPaneWnd::OnLinkedListChange(WPARAM wParam, LPARAM)
{
    // the page hands its symbol list to the linked panes: with SymbolList
    // set the pane takes it as its list (and the watch list it filters by)
    CSignalModeData* settings = GetSignalModeData();
    auto* list = reinterpret_cast<CListID*>(wParam);
    // The pane follows a list only while its SymbolList setting is on, and it does not take lists
    // of type 3.
    if (!IsReady() || !settings || !list || !settings->GetSymbolList() || list->GetType() == 3)
        return 0;
    CListID* own = settings->GetListID(0);
    // A list equal to the pane's own is ignored; otherwise each repeated message would rebuild the
    // views and mark the page as modified.
    if (own && *own == *list)
        return 0;
    CListID taken = *list;
    settings->SetListID(taken);
    settings->RebindWatchList();
    ReloadAlertList(TRUE);
    CRect client;
    GetClientRect(&client);
    LayoutViews(client.Width(), client.Height());
    ShowViews();
    RepaintAll();
    SetPageModified(1, TRUE, 0);
    return 0;
}

// Nothing is erased here because DrawBackground fills the whole client area; a separate erase
// would only cause flicker.
BOOL CSignalPaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CSignalPaneWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // the page view's cursor while it drags a pane
    if (ShowDragCursor())
        return TRUE;
    return CPaneWnd::OnSetCursor(wnd, hitTest, message);
}

void CSignalPaneWnd::HoldRepaint(BOOL hold)
{
    CPaneWnd::HoldRepaint(hold);
    // the scrolling line stops while the page holds its panes
    m_marquee.SetBusy(hold);
    // The line is repainted on release, so it shows its current state at once.
    if (!hold)
        m_marquee.Invalidate(FALSE);
}

void CSignalPaneWnd::EnableAnimation(BOOL enable)
{
    CSignalModeData* settings = GetSignalModeData();
    // The thread belongs to the scrolling line, type 2. For other types the call changes nothing,
    // so showing the pane does not wake a hidden line.
    if (settings && settings->GetType() == 2)
        m_marquee.PauseThread(enable ? FALSE : TRUE);
}

int CSignalPaneWnd::QueryShowDB(BOOL ask) const
{
    CSignalModeData* settings = GetSignalModeData();
    return ask && settings ? settings->GetShowDB() : 0;
}

void CSignalPaneWnd::OnViewShow(BOOL shown)
{
    CPaneWnd::OnViewShow(shown);
    if (IsReady())
        EnableAnimation(shown ? TRUE : FALSE);
}

// The settings may open only if proposed is set and the record's ShowDB value is not zero; a
// missing record counts as zero.
BOOL CSignalPaneWnd::CanOpenSettings(BOOL proposed) { return QueryShowDB(proposed) != 0 ? TRUE : FALSE; }

void CSignalPaneWnd::RepaintAll()
{
    CRect client;
    GetClientRect(&client);
    // The layout comes first because the caption height depends on the selected tab, and the table
    // moves with it.
    LayoutViews(client.Width(), client.Height());
    Invalidate(FALSE);
    m_table.Invalidate(FALSE);
    m_tabs.Invalidate(FALSE);
    m_marquee.Invalidate(FALSE);
}

// ---- layout ---------------------------------------------------------------------------------------------------

BOOL CSignalPaneWnd::IsCaptionHidden() const
{
    // There is no caption over the scrolling line, nor on tab 0 with several alerts, where no
    // single name would fit. With exactly one alert tab 0 keeps its caption. A missing record
    // counts as hidden, which lets GetCaptionHeight use the record without testing it again.
    CSignalModeData* settings = GetSignalModeData();
    return !settings || settings->GetType() == 2 || (m_tabs.GetSafeHwnd() && m_tabs.GetCurSel() <= 0 && settings->GetAlertID().GetSize() > 1);
}

int CSignalPaneWnd::GetCaptionHeight() const
{
    if (IsCaptionHidden())
        return 0;
    CSignalModeData* settings = GetSignalModeData();
    CFontRef* font = settings->GetLargerFont(0);
    if (!font || !GetSafeHwnd())
        return 0;
    CClientDC dc(const_cast<CSignalPaneWnd*>(this));
    // The caption is one and a half times as high as the sample character: 16 gives 24, and 17
    // gives 25 through integer division.
    const int h = font->CalcTextSize(&dc, CString("國")).cy;
    return h + h / 2;
}

void CSignalPaneWnd::LayoutViews(int cx, int cy)
{
    CSignalModeData* settings = GetSignalModeData();
    if (!settings || !m_table.GetSafeHwnd())
        return;
    // The line takes the whole client area, so caption, tab strip and table size are not worked
    // out.
    if (settings->GetType() == 2) {
        m_marquee.SetActive(TRUE);
        m_marquee.MoveWindow(0, 0, cx, cy, TRUE);
        m_table.LayoutSideControls();
        return;
    }
    const int h = GetCaptionHeight();
    // no strip in bare full screen
    const BOOL tabs = settings->GetShowTab() && m_tabs.GetTabCount() >= 2 && !IsFullScreenBare(this);
    const int strip = tabs ? kTabHeight : 0;
    m_tabs.MoveWindow(0, cy - strip, tabs ? cx : 0, strip, TRUE);
    m_tabs.ShowWindow(tabs ? SW_SHOW : SW_HIDE);
    // With a height of 400, a caption of 24 and a strip of 20, the table gets 356. In a very low
    // pane the difference would turn negative, so it is held at 0.
    const int height = std::max(0, cy - h - strip);
    // The table gives up width on its right for the side controls, which are placed only after the
    // table has its new size.
    m_table.MoveWindow(0, h, cx - m_table.GetSideWidth(cx, height), height, TRUE);
    m_table.LayoutSideControls();
}

// Shows either the scrolling line or the table with its tabs, and pauses the line's thread
// whenever the table is shown. It changes no positions; LayoutViews does that.
void CSignalPaneWnd::ShowViews()
{
    CSignalModeData* settings = GetSignalModeData();
    if (!settings || !m_table.GetSafeHwnd())
        return;
    if (settings->GetType() == 2) {
        m_table.ShowWindow(SW_HIDE);
        m_tabs.ShowWindow(SW_HIDE);
        m_table.LayoutSideControls();   // scroll bar, newest-row button and arrows hidden
        m_marquee.SetActive(TRUE);
        m_marquee.ShowWindow(SW_SHOW);
        m_marquee.PauseThread(FALSE);
        m_marquee.Invalidate(FALSE);
        return;
    }
    m_marquee.ShowWindow(SW_HIDE);
    m_marquee.PauseThread(TRUE);
    m_table.ShowWindow(SW_SHOW);
    // The same test as in LayoutViews decides on the strip. The two must agree, or the strip would
    // appear without room or leave a gap.
    m_tabs.ShowWindow(settings->GetShowTab() && m_tabs.GetTabCount() >= 2 && !IsFullScreenBare(this) ? SW_SHOW
                                                                                                     : SW_HIDE);
}

void CSignalPaneWnd::OnSize(UINT type, int cx, int cy)
{
    CPaneWnd::OnSize(type, cx, cy);
    // A minimized or empty window keeps its last layout, so the children are not squeezed to
    // nothing and no start column is worked out for a zero width.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !IsReady())
        return;
    LayoutViews(cx, cy);
    ShowViews();
    // FALSE leaves the scrolled column alone while columns are cut off. If all of them fit, the
    // default start column is set and stored.
    if (GetSignalModeData())
        PlaceTabStartColumn(FALSE);
}

// ---- tabs, rotation and keys ------------------------------------------------------------------------------

BOOL CSignalPaneWnd::GetTabText(int tab, CString& text) const
{
    if (tab == 0) {
        text = CStrUtil::LoadResourceString(kAllTab);
        return TRUE;
    }
    // Tab k names alert k - 1, so the count itself is still a valid tab: with three alerts, tab 3
    // reads alert 2.
    if (!m_list || tab < 0 || tab > m_list->GetCount())
        return FALSE;
    CStockKey* key = const_cast<CSignalPaneWnd*>(this)->m_table.GetSource().GetAlertKey(tab - 1);
    if (!key)
        return FALSE;
    text = key->GetName();
    int kind = 0;
    CSignalModeData* settings = GetSignalModeData();
    // The placeholders in the name are filled before AlertListCaption gets the text, the same
    // order as in BuildMessage, so tab and message are worded alike.
    if (signalmsg::LookUpAlertKind(key->GetID(), &kind) && settings)
        settings->FillConditionText(tab - 1, text);
    text = alertcond::AlertListCaption(settings ? settings->GetConditions() : CAlertConditionList(), key->GetID(), text);
    return TRUE;
}

CString CSignalPaneWnd::GetCaptionText() const
{
    CSignalModeData* settings = GetSignalModeData();
    if (!settings || !m_list || settings->GetAlertID().GetSize() < 1)
        return CString();
    const int tab = m_tabs.GetSafeHwnd() ? m_tabs.GetCurSel() : 0;
    // Tab 0 and a missing selection both fall back to the first alert. Where a caption is drawn on
    // tab 0, that alert is the only one.
    const int k = tab <= 0 ? 0 : tab - 1;
    CStockKey* key = const_cast<CSignalPaneWnd*>(this)->m_table.GetSource().GetAlertKey(k);
    if (!key)
        return CString();
    CString text = key->GetName();
    int kind = 0;
    if (signalmsg::LookUpAlertKind(key->GetID(), &kind))
        settings->FillConditionText(k, text);
    text = alertcond::AlertListCaption(settings->GetConditions(), key->GetID(), text);
    // An id of an unknown market gives -1, which must not reach the label array; such a caption
    // gets no suffix.
    const int market = signalmsg::GetMarket(key->GetID());
    if (market >= 0)
        text += "(" + CStrUtil::LoadResourceString(kMarketLabels[market]) + ")";
    return text;
}

void CSignalPaneWnd::OnTabSelChange()
{
    const int tab = std::max(m_tabs.GetCurSel(), 0);
    // The table switches first, because PlaceTabStartColumn asks it whether its columns are cut
    // off.
    m_table.SelectTab(tab);
    PlaceTabStartColumn(TRUE);
    m_table.OnTabChanged(tab);
    RepaintAll();
    m_table.UpdateArrowButtons();
}

void CSignalPaneWnd::RotateTab()
{
    CSignalModeData* settings = GetSignalModeData();
    const int count = m_tabs.GetTabCount();
    // m_menuOpen is raised while a menu or the settings sheet is open, so the tab does not change
    // underneath it.
    if (!settings || !settings->GetRotate() || m_menuOpen || count < 2)
        return;
    // Rotation runs through the single alerts and skips tab 0: with four tabs the order is 1, 2,
    // 3, 1. From tab 0 it starts at 1.
    int next = (m_tabs.GetCurSel() + 1) % count;
    if (next == 0)
        next = 1;
    m_tabs.SetCurSel(next, TRUE);
}

void CSignalPaneWnd::OnTimer(UINT_PTR id)
{
    if (id == kRotationTimer)
        RotateTab();
    CPaneWnd::OnTimer(id);
}

BOOL CSignalPaneWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The table's side buttons report to the pane. If the table does not handle the id, the
    // command goes on to the checks below.
    if (HIWORD(wParam) == BN_CLICKED && lParam && m_table.OnSideCommand(LOWORD(wParam)))
        return TRUE;
    if (LOWORD(wParam) == kTabId && HIWORD(wParam) == CQVTabCtrl::kRotateSwitched) {
        if (CSignalModeData* settings = GetSignalModeData())
            settings->SetRotate(settings->GetRotate() ? 0 : 1);
        return TRUE;
    }
    if (LOWORD(wParam) == kCmdResetWidths && HIWORD(wParam) == 0) {
        if (CSignalModeData* settings = GetSignalModeData()) {
            // An empty set stands for automatic widths. Only the selected tab is reset; the other
            // tabs keep their stored widths.
            settings->SetColumnWidths(m_table.GetSelectedTab(), CUIntArray());
            m_table.SetLayoutMode(GRID_LAYOUT_LEFT);
            m_table.ApplyFont();
            m_table.UpdateArrowButtons();
            RepaintAll();
            SetPageModified(2, TRUE, 0);
        }
        return TRUE;
    }
    return CPaneWnd::OnCommand(wParam, lParam);
}

BOOL CSignalPaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* record = reinterpret_cast<const GRIDNOTIFY*>(lParam);
    // Notices from windows other than the pane's table go straight to the base class.
    if (record && record->hwndFrom == m_table.GetSafeHwnd() && GetSignalModeData()) {
        if (wParam == GN_COLUMNDRAG) {
            // the grid's column-drag state follows its notice (1 begins, 0 ends)
            m_table.SetDragging(record->code ? TRUE : FALSE);
            CPaneWnd::OnNotify(wParam, lParam, pResult);
            return TRUE;
        }
        if (wParam == GN_COLUMNRESIZED || wParam == GN_BORDERDBLCLK) {
            // After a resize idFrom carries the column's width. A double click on the border has
            // no width to store and passes -1 instead.
            m_table.StoreColumnWidth(static_cast<int>(record->code),
                                     wParam == GN_COLUMNRESIZED ? static_cast<int>(record->idFrom) : -1);
            m_table.UpdateArrowButtons();
            RepaintAll();
            SetPageModified(2, TRUE, 0);
            CPaneWnd::OnNotify(wParam, lParam, pResult);
            return TRUE;
        }
    }
    return CPaneWnd::OnNotify(wParam, lParam, pResult);
}

void CSignalPaneWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags)
{
    const int count = m_tabs.GetTabCount();
    if ((ch == VK_BACK || ch == VK_SPACE) && count >= 2) {
        const int cur = std::max(m_tabs.GetCurSel(), 0);
        // Backspace goes one tab back and Space one forward, both wrapping round. Adding count
        // keeps the remainder from turning negative: from tab 0 of 4, (0 + 4 - 1) % 4 gives 3.
        m_tabs.SetCurSel(ch == VK_BACK ? (cur + count - 1) % count : (cur + 1) % count, TRUE);
    }
    switch (ch) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_SCROLL:
        // These keys arrive at the pane but act on the rows and columns, so they are passed to the
        // table as a message.
        m_table.SendMessage(WM_KEYDOWN, ch, 0);
        break;
    default: break;
    }
    if (m_table.RowsExceedView())
        m_table.UpdateScrollBar();
    CPaneWnd::OnKeyDown(ch, repeat, flags);
}

BOOL CSignalPaneWnd::WantsMessage(MSG* pMsg)
{
    // Claims the characters of the two keys with which OnKeyDown changes tabs.
    return pMsg && pMsg->message == WM_CHAR && (pMsg->wParam == VK_BACK || pMsg->wParam == VK_SPACE);
}

BOOL CSignalPaneWnd::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // The cast keeps the bits of a backward turn: -120 travels as 65416 and becomes -120 again
    // when it is read as a short.
    m_table.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)), MAKELPARAM(point.x, point.y));
    m_table.UpdateScrollBar();
    return 0;
}

void CSignalPaneWnd::OnVScroll(UINT code, UINT position, CScrollBar* bar)
{
    // the pane's scroll bar scrolls the table
    HWND from = bar ? bar->GetSafeHwnd() : nullptr;
    m_table.SendMessage(WM_VSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(from));
    m_table.UpdateScrollBar();
}

// ---- colours --------------------------------------------------------------------------------------------------

COLORREF CSignalPaneWnd::GetMessageColor(const CSignalMsgRec& message) const
{
    // This entry stays in place if no group holds the signal's id.
    int entry = kFlat;
    // The break below leaves only the inner loop, so a later group with the same id overrides an
    // earlier one.
    for (const SignalGroupAttrs& g : m_groupAttrs)
        for (int i = 0; i < g.count; ++i) {
            const QVBaseAttr& a = g.records[i];
            // strnlen stops at the end of the field, so an id that fills it without a terminator
            // is not read beyond its bounds.
            const size_t len = strnlen(a.info.id, sizeof a.info.id);
            if (len != static_cast<size_t>(message.signalId.GetLength()) ||
                std::memcmp(a.info.id, message.signalId.GetString(), len) != 0)
                continue;
            // the direction of the alert's signals (byte 94)
            entry = a.colorClass == 0 ? kUp : a.colorClass == 1 ? kDown : kFlat;
            break;
        }
    CColorSet* scheme = GetColorSetOfWnd(const_cast<CSignalPaneWnd*>(this));
    return scheme ? scheme->GetColor(entry) : RGB(255, 255, 255);
}

// ---- menus and commands -----------------------------------------------------------------------------------

void CSignalPaneWnd::OnContextMenu(CWnd*, CPoint point) { ShowPaneMenu(point); }

void CSignalPaneWnd::ShowPaneMenu(CPoint screen)
{
    if (!GetSignalModeData())
        return;
    CMenu menu;
    if (!menu.LoadMenu(kMenuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    ActivateInPage();
    // The counter stops the tab rotation while the menu is open. The values that SetBusy and
    // SetMenuFlag hand back are passed in again afterwards, so a hold that was in force before the
    // menu remains.
    ++m_menuOpen;
    const BOOL held = m_marquee.SetBusy(TRUE);
    const BOOL tableFlag = m_table.SetMenuFlag(TRUE);
    FilterContextMenu(popup);
    AppendPanePrefMenuItem(popup);
    TrimMenuForSimpleMode(popup);
    HWND self = m_hWnd;
    const UINT chosen =
        CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, this);
    // The menu runs its own message loop, in which the pane can be destroyed. The handle is
    // therefore kept in a local variable, and once the window is gone no member may be touched.
    if (!::IsWindow(self))
        return;
    --m_menuOpen;
    m_marquee.SetBusy(held);
    m_table.SetMenuFlag(tableFlag);
    RunMenuCommand(chosen);
}

void CSignalPaneWnd::ShowSymbolMenu(CPoint screen, const CString& id)
{
    if (id.IsEmpty())
        return;
    // The symbol's own commands of the main frame, then the pane's.
    CStockKey key;
    key.Setup(id.GetString());
    CStockKey* shown = m_pool.GetPoolStockKey(id.GetString());
    // The pool's key is preferred; for a symbol the pool does not hold, the local key serves. The
    // menu is owned here and freed on return.
    std::unique_ptr<CMenu> menu(BuildRowSymbolMenu(shown ? shown : &key, kCmdAddSymbol));
    if (!menu)
        return;
    // OnAddSymbol reads the symbol from this member, so it has to be set before a command can run.
    m_menuSymbol = id;
    SetCurrentSymbol(&key, nullptr, CString());
    ActivateInPage();
    HWND self = m_hWnd;
    ++m_menuOpen;
    const BOOL held = m_marquee.SetBusy(TRUE);
    const BOOL tableFlag = m_table.SetMenuFlag(TRUE);
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RETURNCMD, screen.x, screen.y, this);
    if (!::IsWindow(self))
        return;
    --m_menuOpen;
    // the line runs on after every command: this page view releases held
    // panes only after its own drags, so a hold kept here would stop it
    m_marquee.SetBusy(held);
    m_table.SetMenuFlag(tableFlag);
    // A result of 0 means that the menu was closed without a choice, and nothing is sent.
    if (chosen == kCmdAddSymbol)
        OnAddSymbol();
    else if (chosen != 0)
        DispatchSymbolCommand(chosen, &key);
}

void CSignalPaneWnd::OnAddSymbol() { AddSymbolToList(m_menuSymbol, GetSignalModeData()); }

void CSignalPaneWnd::OnSpeed(UINT id)
{
    CSignalModeData* settings = GetSignalModeData();
    // Commands 9166 to 9168 become speeds 1 to 3.
    const int speed = static_cast<int>(id) - 9165;
    // Choosing the current speed again does not mark the page as modified.
    if (!settings || settings->GetSpeed() == speed)
        return;
    settings->SetSpeed(speed);
    m_marquee.ApplySpeed();
    SetPageModified(2, TRUE, 0);
}

void CSignalPaneWnd::OnUpdateSpeed(CCmdUI* pCmdUI)
{
    CSignalModeData* settings = GetSignalModeData();
    const bool ticker = settings && settings->GetType() == 2;
    // A speed can be chosen only for the scrolling line; for other types the items are disabled
    // and unchecked.
    pCmdUI->Enable(ticker ? TRUE : FALSE);
    pCmdUI->SetCheck(ticker && settings->GetSpeed() == static_cast<int>(pCmdUI->m_nID) - 9165 ? 1 : 0);
}

void CSignalPaneWnd::OpenSymbol(const CString& id)
{
    // the main frame opens the stock's first page
    if (!id.IsEmpty())
        RequestMainFrameAction(51, id);
}

// ---- fonts and settings -------------------------------------------------------------------------------------

void CSignalPaneWnd::RebuildColumnSets()
{
    CSignalModeData* settings = GetSignalModeData();
    if (!settings)
        return;
    // one empty width set per tab: stored widths are dropped and every tab
    // starts from its automatic widths at its default start column
    std::vector<CUIntArray> sets(settings->GetAlertID().GetSize() <= 1
                                     ? 1
                                     : static_cast<size_t>(settings->GetAlertID().GetSize() + 1));
    // The number of sets follows FillTabs: one alert or none gives one set, five alerts give six.
    settings->SetColumnWidthSets(sets);
    CUIntArray starts;
    settings->GetDefaultStartColumns(starts);
    settings->SetStartColumns(starts);
    m_table.ApplyFont();
    m_table.SetLayoutMode(GRID_LAYOUT_LEFT);
    // The stored start columns were just reset, so the value read here is the tab's default.
    m_table.SetScrollColumn(StartColumnOf(std::max(m_tabs.GetCurSel(), 0), FALSE));
    m_table.UpdateArrowButtons();
}

void CSignalPaneWnd::SaveStartColumn(int tab, int column)
{
    CSignalModeData* settings = GetSignalModeData();
    if (!settings || tab < 0 || column < 0)
        return;
    CUIntArray starts;
    starts.Copy(settings->GetStartColumn());
    // Tabs in the gap get the same column as the new one: {2} with tab 3 and column 5 becomes {2,
    // 5, 5, 5}.
    while (starts.GetSize() <= tab)
        starts.Add(static_cast<UINT>(column));
    starts[tab] = static_cast<UINT>(column);
    settings->SetStartColumns(starts);
}

int CSignalPaneWnd::StartColumnOf(int tab, BOOL useDefault) const
{
    CSignalModeData* settings = GetSignalModeData();
    if (!settings)
        return 0;
    CUIntArray defaults;
    if (useDefault)
        settings->GetDefaultStartColumns(defaults);
    const CUIntArray& starts = useDefault ? defaults : settings->GetStartColumn();
    // A tab without its own entry uses that of tab 0. With no entries at all, scrolling starts
    // right after the fixed columns.
    if (tab >= 0 && tab < starts.GetSize())
        return static_cast<int>(starts[tab]);
    return starts.GetSize() > 0 ? static_cast<int>(starts[0]) : m_table.GetFixedColumnCount();
}

void CSignalPaneWnd::PlaceTabStartColumn(BOOL keepWhenCut)
{
    // columns cut off: the tab's stored start column; all shown: its default, stored
    const int tab = std::max(m_tabs.GetSafeHwnd() ? m_tabs.GetCurSel() : 0, 0);
    m_table.SetLayoutMode(GRID_LAYOUT_LEFT);
    // A stored column matters only while columns are cut off. It is restored after a tab change,
    // with keepWhenCut set; after a resize the view stays where it was scrolled.
    if (m_table.ColumnsExceedWidth()) {
        if (keepWhenCut)
            m_table.SetScrollColumn(StartColumnOf(tab, FALSE));
    } else {
        const int column = StartColumnOf(tab, TRUE);
        m_table.SetScrollColumn(column);
        SaveStartColumn(tab, column);
    }
    m_table.UpdateArrowButtons();
}

void CSignalPaneWnd::RefreshFonts()
{
    CSignalModeData* settings = GetSignalModeData();
    if (!settings)
        return;
    // Stored widths belong to the old font, so they are dropped first. The start column is placed
    // last, after RepaintAll has laid out the views for the new caption height.
    RebuildColumnSets();
    if (CFontRef* font = settings->GetFont(0))
        m_tabs.SetTabFont(font->GetFont(), FALSE);
    m_marquee.RemeasureAll();
    RepaintAll();
    PlaceTabStartColumn(FALSE);
}

void CSignalPaneWnd::OnFontSize(UINT id)
{
    CSignalModeData* settings = GetSignalModeData();
    if (!IsReady() || !settings)
        return;
    const int before = settings->GetFontSize();
    if (id == 6105)
        settings->IncreaseFontSize();
    else if (id == 6106)
        settings->DecreaseFontSize();
    else
        settings->ResetFontSize();
    // Only a real change of size rebuilds the columns and marks the page; a step that leaves the
    // size as it was has no effect.
    if (settings->GetFontSize() != before) {
        RefreshFonts();
        SetPageModified(2, TRUE, 0);
    }
}

void CSignalPaneWnd::OnFontChanged()
{
    if (!IsReady())
        return;
    RefreshFonts();
    SetPageModified(2, TRUE, 0);
}

void CSignalPaneWnd::ApplyModeData(CModeData* data)
{
    // Data of another class is ignored, and so is a call before the pane has a record of its own.
    auto* edited = dynamic_cast<CSignalModeData*>(data);
    if (edited && GetSignalModeData() && ApplySettings(*edited))
        Invalidate();
}

namespace {

// Order counts here, because tabs and alert indexes follow the position of the ids.
bool SignalIdsEqual(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i].GetLength() != b[i].GetLength() ||
            std::memcmp(a[i].GetString(), b[i].GetString(), static_cast<size_t>(a[i].GetLength())) != 0)
            return false;
    return true;
}

bool SignalListIdEqual(CSignalModeData& a, CSignalModeData& b)
{
    CListID* x = a.GetListID(0);
    CListID* y = b.GetListID(0);
    // Two missing lists are equal; a single missing one is a difference.
    if (!x || !y)
        return !x && !y;
    return *x == *y;
}

} // namespace

// Finds changes that affect which signals are shown, the ones for which ApplySettings has to
// reload the alert list.
BOOL CSignalPaneWnd::HaveListSettingsChanged(CSignalModeData& before, CSignalModeData& now)
{
    if (!SignalIdsEqual(before.GetAlertID(), now.GetAlertID()))
        return TRUE;
    for (int i = 0; i < CSignalModeData::kMarketCount; ++i) {
        if (before.IsPriceFilterOn(i) != now.IsPriceFilterOn(i) || before.IsAvgVolFilterOn(i) != now.IsAvgVolFilterOn(i))
            return TRUE;
        // A limit counts only while its filter is on, so editing the limit of a filter that is off
        // causes no reload.
        if (now.IsPriceFilterOn(i) > 0 && before.GetPriceLimit(i) != now.GetPriceLimit(i))
            return TRUE;
        if (now.IsAvgVolFilterOn(i) > 0 && before.GetAvgVolLimit(i) != now.GetAvgVolLimit(i))
            return TRUE;
    }
    if (before.GetFilterByExch() != now.GetFilterByExch() || before.GetSymbolList() != now.GetSymbolList() ||
        !SignalListIdEqual(before, now))
        return TRUE;
    // PassesExchFilter searches the whole array, so a different order of the same exchanges
    // changes nothing.
    if (!SameIdsInAnyOrder(before.GetExchID(), now.GetExchID()))
        return TRUE;
    // The exchange switches are used only when filtering by exchange, so otherwise a change to
    // them is passed over.
    if (now.GetFilterByExch() && (before.GetTSE() != now.GetTSE() || before.GetOTC() != now.GetOTC() ||
                                  before.GetHKStock() != now.GetHKStock() || before.GetHKFutOpt() != now.GetHKFutOpt()))
        return TRUE;
    return FALSE;
}

BOOL CSignalPaneWnd::HaveConditionsChanged(const CSignalModeData& before, const CSignalModeData& now)
{
    const CAlertConditionList& old = before.GetConditions();
    const CAlertConditionList& cur = now.GetConditions();
    // The loop looks up the new conditions among the old ones, so a removed condition would go
    // unnoticed without this check.
    if (old.size() != cur.size())
        return TRUE;
    for (const CAlertCondition& c : cur) {
        // Conditions are paired by m_id and m_kind and not by position, so mere reordering is no
        // change.
        const CAlertCondition* match = alertcond::FindCondition(old, c.m_id, c.m_kind);
        if (!match || match->m_enabled != c.m_enabled || match->m_params != c.m_params)
            return TRUE;
    }
    return FALSE;
}

BOOL CSignalPaneWnd::HaveColumnsChanged(const CSignalModeData& before, const CSignalModeData& now)
{
    // The chosen fields are compared without regard to order; the order of the columns is checked
    // separately through the field sort list.
    if (!SameIdsInAnyOrder(before.GetSelectField(), now.GetSelectField()))
        return TRUE;
    return !SameIdList(before.GetAllFieldSort(), now.GetAllFieldSort());
}

BOOL CSignalPaneWnd::ApplySettings(const CSignalModeData& edited)
{
    CSignalModeData* settings = GetSignalModeData();
    if (!settings)
        return FALSE;
    // what the pane shows now, to compare the new settings with
    CSignalModeData before;
    // The copy is needed because the record is overwritten next. If edited is the pane's own
    // record, the comparisons find only what SyncAlertLists changes.
    before.CopyFrom(*settings);
    if (settings != &edited)
        settings->CopyFrom(edited);
    // The alert ids are updated before the comparison reads them and before ReloadAlertList builds
    // the list from them.
    settings->SyncAlertLists();
    if (IsReady()) {
        const BOOL lists = HaveListSettingsChanged(before, *settings) || HaveConditionsChanged(before, *settings);
        if (lists) {
            ReloadAlertList(TRUE);
            // The number of tabs may have changed with the alerts, so the width sets and start
            // columns are made anew to match.
            RebuildColumnSets();
            ShowViews();
            RepaintAll();
        }
        if (HaveColumnsChanged(before, *settings)) {
            RebuildColumnSets();
            m_table.Refresh();
            m_marquee.Clear();
            ShowViews();
            RepaintAll();
        }
        if (before.GetType() != settings->GetType() || before.GetSpeed() != settings->GetSpeed()) {
            // RepaintAll lays out the views for the new type before ShowViews swaps table and
            // line.
            RepaintAll();
            ShowViews();
            m_marquee.ApplySpeed();
        }
        if (before.GetShowTab() != settings->GetShowTab()) {
            m_tabs.Invalidate(FALSE);
            m_tabs.UpdateWindow();
            m_table.Refresh();
            m_marquee.Clear();
            RepaintAll();
            ShowViews();
        }
        if (before.GetRotate() != settings->GetRotate() || before.GetCycleTime() != settings->GetCycleTime()) {
            // Turning rotation off leaves the timer running; RotateTab checks the setting on each
            // tick.
            if (settings->GetRotate())
                StartRotation();
            m_tabs.SetTabRotate(settings->GetRotate());
        }
        if (before.GetFontSize() != settings->GetFontSize() || before.GetTextFontFace() != settings->GetTextFontFace() ||
            before.GetDigitFontFace() != settings->GetDigitFontFace())
            RefreshFonts();
        m_table.SetModeDataToSource(settings);
        m_marquee.SetModeData(settings);
    }
    // FALSE undoes nothing: the record and the views already hold the new settings, but the list
    // is not sent on and the page is not marked.
    if (!GetPaneRecord())
        return FALSE;
    // the panes linked with this one and the main frame take the pane's list
    if (CListID* list = settings->GetListID(0)) {
        SendListToSyncGroup(list);
        SendListToMainFrame(8, list);
    }
    SetPageModified(2, TRUE, 0);
    return TRUE;
}

// The settings sheet edits a copy of the record; on OK the copy's alert
// lists are brought in line with its conditions and the pane takes it.
void CSignalPaneWnd::OnSettings()
{
    CSignalModeData* settings = GetSignalModeData();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    // If the check fails, the command ends before the sheet is created and the record stays as it
    // is.
    if (!gate.Check(this))
        return;
    CSignalModeSheet sheet(this);
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord() = *settings;
    ++m_menuOpen;   // no tab rotation while the sheet runs
    const INT_PTR result = qvDoModal(&sheet, 0, 1, 0);
    if (result == IDOK) {
        sheet.GetRecord().SyncAlertLists();
        ApplyModeData(&sheet.GetRecord());
    }
    --m_menuOpen;
}

// ---- painting and printing ----------------------------------------------------------------------------------

void CSignalPaneWnd::DrawBackground(CDC* pDC)
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    CRect client;
    GetClientRect(&client);
    // The fill covers the whole client area, because OnEraseBkgnd leaves it untouched.
    pDC->FillSolidRect(&client, scheme ? scheme->GetColor(kBack) : RGB(0, 0, 0));
    CSignalModeData* settings = GetSignalModeData();
    const int h = GetCaptionHeight();
    // A height of 0 covers each case without a caption, including a missing record or font.
    if (!settings || h <= 0)
        return;
    const CString text = GetCaptionText();
    if (text.IsEmpty())
        return;
    CFontRef* font = settings->GetLargerFont(0);
    CFont* old = font ? pDC->SelectObject(font->GetFont()) : nullptr;
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF colour = pDC->SetTextColor(scheme ? scheme->GetColor(kCaptionText) : RGB(255, 255, 255));
    RECT r{client.left + 2, 0, client.right, h};
    pDC->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // Text colour, background mode and font are put back, since DrawContent goes on painting the
    // children with the same device context.
    pDC->SetTextColor(colour);
    pDC->SetBkMode(mode);
    if (old)
        pDC->SelectObject(old);
}

void CSignalPaneWnd::DrawContent(CDC* pDC, int scale)
{
    CSignalModeData* settings = GetSignalModeData();
    if (!pDC || !settings)
        return;
    DrawBackground(pDC);
    // Paints a child at its place in the pane by moving the viewport origin: at scale 150 a child
    // at x 200 is shifted by 300 units. The origin is put back afterwards, so each child starts
    // from the same base.
    auto placeAt = [&](CWnd& child, auto&& paint) {
        CRect r;
        child.GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint origin = pDC->GetViewportOrg();
        pDC->SetViewportOrg(origin.x + r.left * scale / 100, origin.y + r.top * scale / 100);
        paint();
        pDC->SetViewportOrg(origin);
    };
    // The line fills the pane alone, so table, side controls and tabs are skipped.
    if (settings->GetType() == 2) {
        placeAt(m_marquee, [&] { m_marquee.PaintBuffered(pDC); });
        return;
    }
    // A hidden table is left out of the drawing, and below, the tabs are treated the same way.
    if (m_table.IsWindowVisible())
        placeAt(m_table, [&] { m_table.PrintTo(pDC); });
    m_table.PrintSideControls(pDC, scale);
    if (settings->GetShowTab() && m_tabs.IsWindowVisible())
        placeAt(m_tabs, [&] { m_tabs.PrintTabs(pDC); });
}
