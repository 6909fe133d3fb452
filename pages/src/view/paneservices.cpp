// The services every pane uses to reach its page: finding its frame, view,
// document and records; the symbol of the pane and its link group; the
// standard items of pane menus; forwards to the main frame.
#include "common/base/appwnd.h"
#include "common/frame/companionbridge.h"
#include "common/frame/framemgrservices.h"
#include "pages/view/pagedocument.h"
#include "common/base/appservices.h"
#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"
#include "pages/view/frametools.h"
#include "common/stock/stockmgr.h"
#include "dizi/qvsplitwnd.h"
#include "pages/modes/modedata.h"
#include "pages/dialogs/newpagedlg.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneactivator.h"
#include "pages/view/paneactivator.h"
#include "pages/dialogs/paneprefdlg.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "pages/view/panewnd.h"
#include "panelink.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/exchauth.h"

#include <memory>

// Lets a pane work with its surroundings through its own methods. The document and the records are
// reached by climbing to the pane's frame, while questions about the whole page go through
// panelink to the page view. A chosen symbol is told to the page first and then to the main frame,
// whereas a group sync walks the areas of the current tab and sends or stores the symbol in the
// matching panes. The companion's menu items and commands share one remembered symbol, set while
// the menu is built and emptied when a command runs.
CString JoinSymbolAndList(const CString& symbol, const CString& list)
{
    // A list without a symbol gives an empty text, not "|list"; SetCurrentSymbol relies on this to
    // stop before it tells anyone.
    if (symbol.IsEmpty())
        return CString();
    if (list.IsEmpty())
        return symbol;
    // Symbol "ABC" with list "L1" becomes "ABC|L1"; CompanionSymbolOf cuts at the same '|'.
    return symbol + "|" + list;
}

CDC* GetSharedMemDC(int cx, int cy, int flag)
{
    // One memory DC for every pane of the program; its bitmap only grows.
    static CMemDC shared;
    // The flag is turned round on the way: 0 is passed to GetDC as true, any other value as false.
    return shared.GetDC(cx, cy, flag == 0);
}

// ---- finding things ----

CPaneFrame* CPaneWnd::GetPaneFrame() const
{
    // Asked on every notification: the parent frame needs no window query
    // after the first.
    if (m_hWnd && m_hWnd == m_hFrameOf)
        return m_pParentFrame;
    CWnd* parent = GetParent();
    if (auto* frame = DYNAMIC_DOWNCAST(CPaneFrame, parent)) {
        // The handle is stored with the frame as the key of the cache, so the shortcut above is
        // taken only while the pane has that same window.
        m_hFrameOf = m_hWnd;
        m_pParentFrame = frame;
        return frame;
    }
    // The direct parent was tested above, so the climb starts one level higher. A frame found this
    // way is not cached, and the climb is repeated on the next call.
    for (CWnd* w = parent ? parent->GetParent() : nullptr; w; w = w->GetParent())
        if (auto* frame = DYNAMIC_DOWNCAST(CPaneFrame, w))
            return frame;
    return nullptr;
}

IPageDocument* CPaneWnd::GetDocument() const
{
    CPaneFrame* frame = GetPaneFrame();
    return frame ? frame->GetDocument() : nullptr;
}

CPageSetRecord* CPaneWnd::GetPageSet() const
{
    CPaneFrame* frame = GetPaneFrame();
    return frame ? frame->GetPageSet() : nullptr;
}

CPageRecord* CPaneWnd::GetPageRecord() const
{
    CPaneFrame* frame = GetPaneFrame();
    return frame ? frame->GetPageRecord() : nullptr;
}

CPaneAreaRecord* CPaneWnd::GetAreaRecord() const
{
    CPaneFrame* frame = GetPaneFrame();
    return frame ? frame->GetAreaRecord() : nullptr;
}

CModeData* CPaneWnd::GetCurrentModeData() const
{
    CPaneRecord* record = GetPaneRecord();
    return record ? record->GetCurrentModeData() : nullptr;
}

CModeData* CPaneWnd::GetModeData(int mode) const
{
    CPaneRecord* record = GetPaneRecord();
    return record ? record->GetModeData(mode) : nullptr;
}

// Without a record the answer is 0, which a caller cannot tell from a pane whose mode number is 0.
int CPaneWnd::GetCurrentModeNo() const
{
    CPaneRecord* record = GetPaneRecord();
    return record ? record->GetModeNo() : 0;
}

CString CPaneWnd::GetModeName() const
{
    CPaneRecord* record = GetPaneRecord();
    CString name;
    // Names are string resources in mode order, so mode 3 loads kStrModeNameFirst + 3. The range
    // test keeps other numbers from loading an unrelated string; for them the name stays empty.
    if (record && record->GetModeNo() >= 0 && record->GetModeNo() <= kMaxPaneMode)
        name.LoadString(kStrModeNameFirst + static_cast<UINT>(record->GetModeNo()));
    return name;
}

CString CPaneWnd::GetPaneNameText() const
{
    CPaneRecord* record = GetPaneRecord();
    return record ? record->GetPaneName() : CString();
}

// A name stored in the record wins over the title the pane makes itself, and withSymbol matters
// only when that title is used.
void CPaneWnd::GetCaption(CString* out, BOOL withSymbol)
{
    if (!out)
        return;
    CString name = GetPaneNameText();
    if (!name.IsEmpty())
        *out = name;
    else
        GetPaneTitle(out, withSymbol);
}

BOOL CPaneWnd::IsPageLocked() const
{
    CPageSetRecord* set = GetPageSet();
    return set && set->m_nLock != 0;
}

BOOL CPaneWnd::IsAreaRotating() const
{
    CPaneFrame* frame = GetPaneFrame();
    return frame && frame->IsRotating();
}

BOOL CPaneWnd::IsPageRotating() const
{
    CPageSetRecord* set = GetPageSet();
    return set && set->m_nRotate != 0;
}

// FrameIndex searches the current tab only, so a frame on another tab gives -1 and the answer is
// FALSE.
BOOL CPaneWnd::IsOnCurrentPageTab() const
{
    CPaneFrame* frame = GetPaneFrame();
    CPageViewWnd* view = GetPageView();
    return frame && view && panelink::FrameIndex(view, frame) >= 0;
}

BOOL CPaneWnd::IsVisibleInPage() const
{
    // A pane outside a page view has no tabs that could hide it, so it counts as visible. Inside
    // one it must be on the current tab and also be the active pane of its area.
    if (!GetPageView())
        return TRUE;
    CPaneFrame* frame = GetPaneFrame();
    return IsOnCurrentPageTab() && frame && frame->GetActivePaneWnd() == this;
}

BOOL CPaneWnd::GetPageSplitState() const
{
    // Panes ask on every repaint; while no split bar anywhere is dragged the
    // page need not be found.
    if (!CQVSplitWnd::AnyTracking())
        return FALSE;
    return panelink::IsSplitTracking(GetPageView());
}

BOOL CPaneWnd::HasSeveralAreas() const { return panelink::FrameCount(GetPageView()) > 1; }

CPaneWnd* CPaneWnd::GetActivePaneOfPage() const { return panelink::ActivePane(GetPageView()); }

CToolMgr* CPaneWnd::GetToolMgr() const
{
    // The page view decides when there is one: if it has no tool manager the result is null, and
    // the main frame is not asked.
    if (CPageViewWnd* view = GetPageView())
        return panelink::ToolMgrOf(view);
    auto* main = dynamic_cast<IFrameTools*>(GetMainFrame());
    return main ? main->GetToolMgr() : nullptr;
}

// The window found is returned only if it passes the main frame check. Callers then cast it to the
// interface they need, and a null result simply makes that cast null.
CWnd* CPaneWnd::GetMainFrame() const
{
    CWnd* main = GetMainFrameOfWnd(const_cast<CPaneWnd*>(this));
    return IsMainFrameWnd(main) ? main : nullptr;
}

CWnd* CPaneWnd::GetActiveChildView() const
{
    auto* main = dynamic_cast<IFramePages*>(GetMainFrame());
    return main ? main->GetActiveViewWnd() : nullptr;
}

BOOL CPaneWnd::IsInActiveChildFrame(CWnd* wnd) const
{
    auto* main = dynamic_cast<CMDIFrameWnd*>(GetMainFrame());
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    if (!child || !wnd || !wnd->m_hWnd)
        return FALSE;
    // ::IsChild is false for a window compared with itself, so the child frame is tested by handle
    // first.
    return child->m_hWnd == wnd->m_hWnd || ::IsChild(child->m_hWnd, wnd->m_hWnd);
}

BOOL CPaneWnd::GetDragCursor(HCURSOR* cursor) const
{
    // While the page's link dialog is up, the panes show the link cursor.
    return panelink::LinkCursor(GetPageView(), cursor);
}

BOOL CPaneWnd::ShowDragCursor() const
{
    HCURSOR cursor = nullptr;
    // Both tests are needed: the lookup has to succeed and also deliver a cursor, since
    // ::SetCursor with null would remove the cursor from the screen.
    if (!GetDragCursor(&cursor) || !cursor)
        return FALSE;
    ::SetCursor(cursor);
    return TRUE;
}

// ---- acting on the page ----

CPaneActivator::CPaneActivator(CPaneWnd* pane)
{
    if (pane)
        Activate(pane);
}

// The view is stored even when it is null, so activating a pane outside a page view clears what an
// earlier call left in m_pView.
void CPaneActivator::Activate(CPaneWnd* pane)
{
    m_pView = pane ? pane->GetPageView() : nullptr;
    if (m_pView)
        m_pView->ActivatePaneFrame(pane);
}

BOOL CPaneWnd::ActivateInPage()
{
    return CPaneActivator(this).IsValid();
}

void CPaneWnd::RefreshFrameTabs()
{
    if (CPaneFrame* frame = GetPaneFrame())
        frame->RefreshTabNames();
}

// The last two arguments change places on the way to the document: refresh is passed before force,
// the reverse of this method's own order.
void CPaneWnd::SetPageModified(int level, int force, int refresh)
{
    if (IPageDocument* doc = GetDocument())
        doc->SetPageModified(level, refresh, force);
}

void CPaneWnd::ShareAreaSymbol()
{
    // The area shared is the page's active one, which need not be the area that holds this pane.
    CPaneFrame* active = panelink::ActiveFrame(GetPageView());
    if (active && active->IsMultiSync())
        active->ShareActiveSymbol();
}

void CPaneWnd::SendListToMainFrame(int kind, CListID* list)
{
    // The list selectors of the main frame's bars show the pane's list.
    if (auto* frame = dynamic_cast<IFrameSymbolEntry*>(GetMainFrameOfWnd(this)))
        frame->UpdateSymbolCombos(kind, list);
}

// Without a record the answer is TRUE with a value of 0. A null text is asked as an empty string,
// and result may be null when the caller wants only the answer.
BOOL CPaneWnd::QueryCommandText(const char* text, int* result)
{
    int value = 0;
    BOOL answer = TRUE;
    if (CPaneRecord* record = GetPaneRecord())
        answer = record->QueryCommandText(CString(text ? text : ""), value);
    if (result)
        *result = value;
    return answer;
}

// ---- symbols ----

CString CPaneWnd::BuildSymbolText(CStockAttr* attr, CListID* list, BOOL skipType5) const
{
    if (!attr)
        return CString();
    CString listText;
    // With skipType5 set, a list of type 5 is left out and the text is the symbol alone; lists of
    // other types are still joined on.
    if (list && !(skipType5 && list->GetType() == 5))
        listText = list->ToString();
    return JoinSymbolAndList(attr->GetID(), listText);
}

BOOL CPaneWnd::RequestMainFrameAction(int kind, const CString& text) const
{
    auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrame());
    return main && !text.IsEmpty() ? main->PostSymbolCommand(kind, text) : FALSE;
}

// The page is given the bare symbol id, the main frame the id joined with the list. A list of type
// 5 is kept in the joined text only when the caller passes a text of its own. An empty joined text
// ends the call before either is told.
void CPaneWnd::SetCurrentSymbol(CStockAttr* attr, CListID* list, const CString& text)
{
    if (!attr)
        return;
    const CString id = attr->GetID();
    CString joined;
    if (!text.IsEmpty()) {
        joined = JoinSymbolAndList(id, list ? list->ToString() : CString());
        if (joined.IsEmpty())
            return;
        NotifyPageSymbol(id, FALSE, TRUE, text, -1);
    } else {
        joined = BuildSymbolText(attr, list, TRUE);
        if (joined.IsEmpty())
            return;
        NotifyPageSymbol(id, FALSE, TRUE, CString(), -1);
    }
    if (auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrame()))
        main->SetCurrentSymbolText(joined);
}

void CPaneWnd::NotifyPageSymbol(const CString& id, BOOL openPage, BOOL link, const CString& text, int extra)
{
    panelink::PaneSymbol(GetPageView(), this, id, openPage, link, text, extra);
}

// Spreads the symbol of this pane, which must be the active one of its area. The text is taken by
// value because an empty one is filled in below from the current mode's data.
void CPaneWnd::SyncSymbol(CString text)
{
    CPaneFrame* frame = GetPaneFrame();
    CPaneRecord* record = GetPaneRecord();
    if (!frame || !record || frame->GetActivePaneWnd() != this)
        return;
    if (text.IsEmpty())
        if (CModeData* data = record->GetCurrentModeData())
            data->GetSymbol(text);
    CPageViewWnd* view = GetPageView();
    if (!GetPageSet() || !view || text.IsEmpty())
        return;
    // The other tabs are told before the group is looked at, so a pane with group -1 still reaches
    // them and only the walk over the areas is skipped.
    panelink::SyncSymbolAcrossTabs(view, text);
    const int group = record->GetSyncID();
    if (group == -1)
        return;
    const int count = panelink::FrameCount(view);
    for (int i = 0; i < count; ++i) {
        CPaneFrame* area = panelink::FrameAt(view, i);
        if (!area)
            continue;
        const BOOL multi = area->IsMultiSync();
        // An area with multi sync takes the symbol for itself before its panes are handled one by
        // one.
        if (multi)
            area->SetAreaSymbolText(text);
        // How a pane of the group is updated depends on its area. Without multi sync only the
        // active pane is told, and the others keep their symbol. With it, an active pane that is
        // ready gets the message, and the rest have the symbol written into their mode data. With
        // panes 0, 1, 2 in the group and 1 active and ready, 1 gets the message and 0 and 2 are
        // written.
        const int active = area->GetActiveIndex();
        for (int t = 0; t < area->GetPaneCount(); ++t) {
            CPaneWnd* pane = area->GetPaneWnd(t);
            CPaneRecord* other = area->GetPaneRecordAt(t);
            // This pane is the source and is left out, so the symbol does not come back to it as a
            // message.
            if (!pane || !other || pane == this || other->GetSyncID() != group)
                continue;
            if (!multi) {
                if (t == active)
                    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(text.GetString()), 0);
            } else if (t == active && pane->IsReady()) {
                // The message carries a pointer into the local text. SendMessage returns only
                // after the pane has handled it; a posted message could arrive once the text is
                // gone.
                pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(text.GetString()), 0);
            } else if (CModeData* data = other->GetCurrentModeData()) {
                data->SetSymbol(text, TRUE, FALSE);
            }
        }
        if (multi)
            area->UpdateTabNames(TRUE);
        else
            area->RefreshTabNames();
    }
}

void CPaneWnd::SyncListToGroup()
{
    CPaneRecord* record = GetPaneRecord();
    CModeData* data = record ? record->GetCurrentModeData() : nullptr;
    if (!data)
        return;
    SyncListToGroupOf(record->GetSyncID(), reinterpret_cast<WPARAM>(data->GetListID(0)));
}

// Unlike SyncSymbol, this reaches only the active pane of each area and stores nothing for the
// others. A missing page view gives a count of 0, so the loop does not run.
void CPaneWnd::SyncListToGroupOf(int syncID, WPARAM value)
{
    if (syncID == -1)
        return;
    CPageViewWnd* view = GetPageView();
    const int count = panelink::FrameCount(view);
    for (int i = 0; i < count; ++i) {
        CPaneFrame* area = panelink::FrameAt(view, i);
        CPaneWnd* pane = area ? area->GetActivePaneWnd() : nullptr;
        CPaneRecord* record = area ? area->GetActivePaneRecord() : nullptr;
        if (pane && record && pane != this && record->GetSyncID() == syncID)
            pane->SendMessage(kMsgPaneSymbolList, value, 0);
    }
}

// FALSE means there is no symbol, and out is then left as it was. An empty list is no failure: out
// is the symbol alone.
BOOL CPaneWnd::GetSymbolAndListText(CString& out)
{
    CString id;
    if (!GetSymbolID(id) || id.IsEmpty())
        return FALSE;
    CString list;
    GetListIDText(list);
    out = JoinSymbolAndList(id, list);
    return TRUE;
}

BOOL CPaneWnd::LookUpSymbol(const char* text, int* out)
{
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    if (!table || !text)
        return FALSE;
    return table->LookUpSymbolGetInt(110, text, "", out);
}

void CPaneWnd::GetSymbolEditText(CString* out)
{
    if (!out)
        return;
    // The output is replaced in any case, so without a main frame the caller gets an empty text
    // and not its old one.
    auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrame());
    *out = main ? main->GetSymbolBoxText() : CString();
    out->Trim();
}

// ---- menus and commands ----

void CPaneWnd::AppendPanePrefMenuItem(CMenu* menu)
{
    IAppServices* app = GetAppServices();
    if (!menu || !app || !app->GetEditSystemPage())
        return;
    CString text;
    text.LoadString(59327);
    menu->AppendMenu(MF_STRING, kCmdPanePreferences, text);
}

void CPaneWnd::AppendSymbolCmdMenuItem(CMenu* menu)
{
    if (!menu)
        return;
    CString text;
    text.LoadString(6626);
    menu->AppendMenu(MF_STRING, kCmdPaneSymbolId, text);
}

CMenu* CPaneWnd::BuildSymbolMenu(CStockAttr* attr)
{
    auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrame());
    return main ? main->CreateSymbolMenuFor(attr) : nullptr;
}

// Null when the main frame is missing or does not offer the symbol interface, so callers have to
// test the menu before using it.
CMenu* CPaneWnd::CreateSymbolMenu(int symbolType, int subType, LPCSTR symbolId)
{
    auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrame());
    return main ? main->CreateSymbolMenu(symbolType, subType, symbolId) : nullptr;
}

void CPaneWnd::AppendCompanionMenuItems(CMenu* menu)
{
    if (!menu)
        return;
    CString tick, chart;
    tick.LoadString(40056);
    chart.LoadString(40057);
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kCmdCompanionTick, tick);
    menu->AppendMenu(MF_STRING, kCmdCompanionChart, chart);
}

namespace {
// The symbol of the last menu that got the companion's items: its commands
// (8041, 8042) act on it.
CString& CompanionMenuSymbol()
{
    static CString symbol;
    return symbol;
}

// The symbol id a companion command takes: the text before any '|'.
CString CompanionSymbolOf(const CString& text)
{
    const int bar = text.Find('|');
    return bar >= 0 ? text.Left(bar) : text;
}
} // namespace

// Besides answering, this remembers the key's symbol for the companion's commands, and does so
// only when the answer is TRUE. Ask it for the key the menu is being built for, just before the
// items are added.
BOOL CPaneWnd::WantsCompanionItems(CStockKey* key)
{
    constexpr int kEntitlementField = 714;
    IFrameMgrServices* mgr = GetFrameMgrServices();
    ICompanionBridge* bridge = mgr ? mgr->GetCompanion() : nullptr;
    if (!bridge || !key)
        return FALSE;
    // The items are offered only when IsEOD holds for the key's exchange and field value while the
    // bridge's own CheckEOD does not.
    if (!CExchAuthUtil::IsEOD(key->GetExchID(), key->GetField(kEntitlementField)))
        return FALSE;
    if (bridge->CheckEOD(ICompanionBridge::kUSMarketFunction))
        return FALSE;
    CompanionMenuSymbol() = key->GetID(FALSE);
    return TRUE;
}



void CPaneWnd::FilterContextMenu(CMenu* menu)
{
    // The set may be null, for example when the pane has no frame. It then counts as not being a
    // system page: the defaults item is removed if there is no page view, and the two items below
    // are not added.
    CPageSetRecord* set = GetPageSet();
    // The page view keeps 6121 (restore the delivered page) for system pages.
    if (CPageViewWnd* view = GetPageView())
        view->FilterPaneMenu(menu);
    else if (menu && !(set && set->m_nSystem))
        menu->RemoveMenu(kCmdPanePageDefaults, MF_BYCOMMAND);
    // A system page is changed in a page of the user's own: a copy of this
    // one (saved under a name, its modes then free) or a new page.
    if (menu && set && set->m_nSystem) {
        CString copy, fresh;
        copy.LoadString(kStrSaveOwnPage);
        fresh.LoadString(kStrNewOwnPage);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, kCmdSavePageAs, copy);
        menu->AppendMenu(MF_STRING, kCmdNewPage, fresh);
    }
}

// The result is FALSE only for the symbol id command, when there is no symbol to send. Other ids
// count as handled even when no main frame was there to take them.
BOOL CPaneWnd::DispatchSymbolCommand(UINT id, CStockAttr* attr)
{
    if (id == kCmdPaneSymbolId)
        return SendSymbolIdToMainFrame(attr);
    // The companion's commands act on this menu's symbol here.
    if (id == kCmdCompanionTick || id == kCmdCompanionChart) {
        OnCompanionCmd(id);
        return TRUE;
    }
    if (CWnd* main = GetMainFrame())
        main->SendMessage(WM_COMMAND, id, 0);
    return TRUE;
}

void CPaneWnd::RunMenuCommand(UINT chosen)
{
    if (chosen == 0 || !::IsWindow(m_hWnd))
        return;
    // The handle is copied because the command may destroy the pane. After that only the copy can
    // be tested, as m_hWnd belongs to an object that may be gone.
    HWND self = m_hWnd;
    if (OnCommand(chosen, 0))
        return;
    // The pane may have gone while it looked the command up.
    if (!::IsWindow(self))
        return;
    if (CWnd* main = GetMainFrameOfWnd(this))
        main->SendMessage(WM_COMMAND, chosen, 0);
}

// The caller owns the returned menu and must delete it. Until release() the smart pointer holds
// it, so the early return frees it when no popup can be created.
CMenu* CPaneWnd::BuildRowSymbolMenu(CStockKey* key, UINT addCommand)
{
    std::unique_ptr<CMenu> menu(key ? BuildSymbolMenu(key) : nullptr);
    if (!menu) {
        menu = std::make_unique<CMenu>();
        if (!menu->CreatePopupMenu())
            return nullptr;
    }
    // The separator is left out of an empty menu, which would otherwise begin with a line.
    if (menu->GetMenuItemCount() > 0)
        menu->AppendMenu(MF_SEPARATOR);
    CString add;
    add.LoadString(40031);
    menu->AppendMenu(MF_STRING, addCommand, add);
    AppendSymbolCmdMenuItem(menu.get());
    // The call also stores the symbol the companion's commands will use, so it belongs directly
    // before its items are added.
    if (key && WantsCompanionItems(key))
        AppendCompanionMenuItems(menu.get());
    return menu.release();
}

// TRUE says that there was an id to send, not that a window received it. The id is a local string,
// which is why it is sent and not posted: the receiver reads it before this method ends.
BOOL CPaneWnd::SendSymbolIdToMainFrame(CStockAttr* attr)
{
    if (!attr)
        return FALSE;
    const CString id = attr->GetID();
    if (id.IsEmpty())
        return FALSE;
    if (IFrameMgrServices* mgr = GetFrameMgrServices())
        if (CWnd* wnd = mgr->GetFrameMgrWnd())
            wnd->SendMessage(kMsgFrameMgrSymbolId, 0, reinterpret_cast<LPARAM>(id.GetString()));
    return TRUE;
}

// Posted, so the call returns without waiting for the main frame to carry out the reset.
void CPaneWnd::PostPageCommand()
{
    if (CWnd* main = GetMainFrame())
        main->PostMessage(WM_COMMAND, kCmdResetSystemPages, 0);
}

BOOL CPaneWnd::OnUpdatePaneCmd(CCmdUI*) { return TRUE; }

void CPaneWnd::OnSendSymbolCmd(UINT id)
{
    // The page of the pane's symbol (and list): 6481 the symbol's first page,
    // 6482 its other page.
    CString text;
    if (!GetSymbolAndListText(text) || text.IsEmpty())
        return;
    // The id becomes a yes or no: kCmdOpenSymbolPage asks for the first page, any other id routed
    // here for the other one.
    if (auto* main = dynamic_cast<IFrameSymbolEntry*>(GetMainFrame()))
        main->OpenSymbolPage(text, id == kCmdOpenSymbolPage, -1);
}

void CPaneWnd::OnPanePreferences()
{
    CPaneRecord* record = GetPaneRecord();
    if (!record)
        return;
    const int mode = record->GetModeNo();
    CPanePrefDlg dlg(this, mode);
    CModeData* data = record->GetCurrentModeData();
    // The switches a mode does not keep stay clear; the dialog disables the
    // boxes that do not apply to the mode.
    struct Switch {
        int flag;
        int which;
    };
    static constexpr Switch kSwitches[] = {{CPanePrefDlg::kUserSubMode, kPaneSwitchUserSubMode},
                                           {CPanePrefDlg::kUserDualSymbol, kPaneSwitchUserDualSymbol},
                                           {CPanePrefDlg::kSyncTradeBar, kPaneSwitchSyncTradeBar}};
    if (data) {
        dlg.SetFlag(CPanePrefDlg::kUserFont, data->GetUseUserFont());
        dlg.SetFlag(CPanePrefDlg::kUserSymbol, data->GetUseUserSymbol());
        dlg.SetFlag(CPanePrefDlg::kUserList, data->GetUseUserList());
        for (const Switch& s : kSwitches) {
            int on = 0;
            // GetPaneSwitch tells whether the mode keeps the switch and puts its state in the
            // variable, so a state of 0 and a missing switch both leave the box clear.
            if (data->GetPaneSwitch(s.which, on))
                dlg.SetFlag(s.flag, on);
        }
    }
    // The dialog opens even when the mode has no data, but OK then has nothing to write to and the
    // choices are dropped.
    if (dlg.DoModal() != IDOK || !data)
        return;
    // Written back as they are; the page is not marked changed.
    data->SetUseUserFont(dlg.GetFlag(CPanePrefDlg::kUserFont));
    data->SetUseUserSymbol(dlg.GetFlag(CPanePrefDlg::kUserSymbol));
    data->SetUseUserList(dlg.GetFlag(CPanePrefDlg::kUserList));
    // Only switches that apply to the mode are written, so a disabled box cannot overwrite a
    // stored value. The mode is the one read before the dialog opened.
    for (const Switch& s : kSwitches)
        if (CPanePrefDlg::AppliesTo(s.flag, mode))
            data->SetPaneSwitch(s.which, dlg.GetFlag(s.flag));
}

void CPaneWnd::OnResetFonts()
{
    if (CWnd* main = GetMainFrame())
        main->PostMessage(WM_COMMAND, kCmdMainResetFonts, 0);
}

void CPaneWnd::OnCompanionCmd(UINT id)
{
    // The symbol of the menu, else the pane's own; a list after '|' is not
    // the companion's.
    CString symbol = CompanionMenuSymbol();
    // The symbol was copied first, because emptying goes through a reference to the shared string.
    // Once it is empty, a command that comes without a new menu falls back to the pane's own
    // symbol.
    CompanionMenuSymbol().Empty();
    if (symbol.IsEmpty())
        GetSymbolID(symbol);
    // Cut after the fallback so that both sources are covered: "ABC|L1" becomes "ABC", and a text
    // without '|' stays whole.
    symbol = CompanionSymbolOf(symbol);
    IFrameMgrServices* mgr = GetFrameMgrServices();
    ICompanionBridge* bridge = mgr ? mgr->GetCompanion() : nullptr;
    if (!bridge || symbol.IsEmpty())
        return;
    if (id == kCmdCompanionTick)
        bridge->ExecTick(symbol);
    else
        bridge->Execk(symbol);
}
