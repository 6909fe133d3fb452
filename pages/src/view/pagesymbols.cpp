// Page view: symbols and symbol lists carried from where they were entered
// to the panes that follow them (link groups, multi-sync areas, the page's
// shared symbol across tabs), and symbol pages.
#include "pages/view/pageviewwnd.h"
#include "common/frame/framesymbolentry.h"
#include "pages/dialogs/tabdialogs.h"
#include "zirevu/dbchecker.h"

#include "pages/modes/modedata.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/records/pagetrigger.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"

#include "common/frame/framebars.h"
#include "common/frame/framepages.h"
#include "common/menu/menuconfig.h"
#include "pages/records/pageurl.h"
#include "pages/view/pagedocument.h"
#include "common/base/appservices.h"
#include "common/symbol/chartquickcode.h"
#include "common/paint/colorset.h"
#include "common/base/appwnd.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"

#include <cstring>

namespace {

// Typed page addresses of the menu configuration are numbered below this.
constexpr int kTypedUrlTypes = 200;

// Null when there is no split or when the area window is not a pane frame, so callers can skip
// such areas with one test.
CPaneFrame* FrameOf(CPageSplitWnd* split, int index)
{
    return split ? dynamic_cast<CPaneFrame*>(split->GetAreaWnd(index)) : nullptr;
}

// Walks up the runtime class chain, so a class derived from the named one matches too, and the
// caller needs no header of that class. A null object gives false.
bool IsOfClassNamed(const CObject* object, const char* name)
{
    for (const CRuntimeClass* c = object ? object->GetRuntimeClass() : nullptr; c; c = c->GetBaseClass())
        if (c->m_lpszClassName && std::strcmp(c->m_lpszClassName, name) == 0)
            return true;
    return false;
}

// Passes a pointer into the string's own buffer, not a copy. It suits SendMessage, which returns
// after the message is handled; the string must stay alive and unchanged until then, so a posted
// message must not use it.
WPARAM TextParam(const CString& text) { return reinterpret_cast<WPARAM>(text.GetString()); }

// The "V1" attribute of a symbol: the list of a component-stocks page.
CString ComponentsOf(const CString& symbol)
{
    CString value;
    // An empty symbol and a failed lookup both give an empty list, which the caller takes as "keep
    // the list you have".
    if (symbol.IsEmpty() || !CStaticKey::GetExtAttrField(symbol, 10, "V1", value))
        return CString();
    return value;
}

// The address part of a page address, placeholders folded, lower case.
CString AddressKey(const CString& url)
{
    // "Dir\Page.XML?a=1" becomes "dir\page.xml". Placeholders are not touched here: callers run
    // CollapseUrlMacros on the address first.
    CString text = url;
    const int query = text.Find('?');
    if (query >= 0)
        text = text.Left(query);
    text.MakeLower();
    return text;
}

} // namespace

// ------------------------------------------------------------------ 0x601

LRESULT CPageViewWnd::OnSetSymbol(WPARAM wParam, LPARAM lParam)
{
    CPaneFrame* frame = m_pActiveFrame;
    CPaneWnd* pane = GetActivePane();
    CPaneRecord* record = frame && pane ? frame->FindPaneRecord(pane) : nullptr;
    if (!record)
        return 0;
    // The text may belong to a pane that the symbol replaces: keep a copy.
    const CString symbol = wParam ? reinterpret_cast<const char*>(wParam) : "";
    // On a symbol page the symbol may open another page instead; the panes here then do not get
    // it.
    if (OpenSymbolPage(symbol, CString()))
        return 0;
    pane->SendMessage(kMsgPageSymbol, TextParam(symbol), lParam);
    // Handling the symbol can switch or destroy the active frame. The pointer is compared before
    // the frame is used, so a stale one is not dereferenced.
    if (m_pActiveFrame != frame || !frame->GetSafeHwnd())
        return 1;
    frame->SetFocus();
    SyncSymbolAcrossTabs(FALSE, nullptr, symbol);
    if (frame->IsMultiSync()) {
        // The other tabs of a multi-sync area follow the symbol the active
        // one now shows (a hidden tab shows it when it is chosen).
        CModeData* data = record->GetCurrentModeData();
        CString shown;
        if (data && data->GetSymbol(shown) && !shown.IsEmpty())
            frame->ShareActiveSymbol();
        frame->UpdateTabName(frame->GetActiveIndex(), TRUE);
    } else {
        frame->UpdateTabNames(TRUE);
    }
    // -1 means that the pane belongs to no link group, so nothing is left to pass on.
    const int syncID = record->GetSyncID();
    if (syncID == -1)
        return 1;
    CPageSetRecord* set = GetPageSetRecord();
    // The active pane goes in as the source, because it has already had the symbol and must not
    // get it twice.
    SyncLinkedPanes(GetCurrentSplit(), set ? set->m_nActive : m_nCurrentTab, pane, syncID, symbol);
    return 1;
}

// ------------------------------------------------------------------ 0x602

LRESULT CPageViewWnd::OnSetSymbolList(WPARAM wParam, LPARAM lParam)
{
    auto* list = reinterpret_cast<CListID*>(wParam);
    const CString extra = lParam ? reinterpret_cast<const char*>(lParam) : "";
    // A text holding "sort" reaches the trigger as it is; another, say "abc", becomes
    // "SymbolListChange:abc". A trigger that handles the event ends the message here.
    const CString rule = extra.Find("sort") >= 0 ? extra : "SymbolListChange:" + extra;
    if (m_pTrigger && m_pTrigger->HandleEvent(list, this, rule))
        return 0;
    CPaneFrame* frame = m_pActiveFrame;
    CPaneWnd* pane = GetActivePane();
    if (!frame || !pane)
        return 0;
    // A list of symbol groups does not move a tick pane or K-line chart off
    // its symbol.
    const bool passSymbol = !(list && list->GetType() == 3 &&
                              (IsOfClassNamed(pane, "CTickPaneWnd") || IsOfClassNamed(pane, "CKChartPaneWnd")));
    // The pane gets the list first and the list's first symbol further down, so that the symbol
    // lands on the new list.
    const LRESULT result = pane->SendMessage(kMsgPageSymbolList, wParam, lParam);
    // The pane may have replaced itself while taking the list; then neither it nor its frame may
    // be used further.
    if (m_pActiveFrame != frame || !frame->GetSafeHwnd() || GetActivePane() != pane)
        return result;

    CStockList* stocks = nullptr;
    // The stock list is built from a copy of the ID, which leaves the caller's own for the calls
    // below. With no list the method stops at the next test, after the pane has had its message.
    CListID wanted = list ? *list : CListID();
    if (!list || !g_pStockMgr || !g_pStockMgr->CreateStockList(&wanted, &stocks, FALSE) || !stocks)
        return 0;
    // An empty list has no first symbol to pass on, but the tab names and the link group are still
    // updated.
    if (stocks->GetCount() > 0) {
        CString first;
        stocks->GetSymbolIdString(0, first, FALSE);
        if (OpenSymbolPage(first, list->ToString())) {
            // The stock list is a counted reference, so this early exit has to release it as well.
            stocks->Release();
            return 0;
        }
        if (passSymbol && !first.IsEmpty()) {
            pane->SendMessage(kMsgPageSymbol, TextParam(first), 0);
            SyncSymbolAcrossTabs(TRUE, list, first);
        }
    }
    stocks->Release();

    if (frame->IsMultiSync())
        frame->UpdateTabNames(TRUE);
    else
        frame->RefreshTabNames();
    CPaneRecord* record = frame->FindPaneRecord(pane);
    const int syncID = record ? record->GetSyncID() : -1;
    if (syncID == -1)
        return result;
    CModeData* data = record->GetCurrentModeData();
    // The group gets the list the pane now holds, not the one that came in, so linked panes follow
    // what the active pane really took.
    CListID* own = data && data->HasListID() ? data->GetListID(0) : nullptr;
    if (own) {
        BroadcastSymbolList(pane, syncID, reinterpret_cast<WPARAM>(own));
        frame->PublishActivePane();
    }
    return result;
}

// ------------------------------------------------------------------ 0x60D

LRESULT CPageViewWnd::OnBroadcastSymbol(WPARAM wParam, LPARAM lParam)
{
    const CString symbol = wParam ? reinterpret_cast<const char*>(wParam) : "";
    // lParam picks the message and also travels on with it. Only with lParam zero do panes that
    // are not ready get the symbol written to their settings.
    const UINT message = lParam ? kMsgPageBroadcastSymbol : kMsgPageSymbol;
    CPageSplitWnd* split = GetCurrentSplit();
    const int count = split ? split->GetAreaCount() : 0;
    for (int i = 0; i < count; ++i) {
        CPaneFrame* frame = FrameOf(split, i);
        if (!frame)
            continue;
        const BOOL multi = frame->IsMultiSync();
        const int active = frame->GetActiveIndex();
        for (int k = 0; k < frame->GetPaneCount(); ++k) {
            CPaneWnd* pane = frame->GetPaneWnd(k);
            CPaneRecord* record = frame->GetPaneRecordAt(k);
            CModeData* data = record ? record->GetCurrentModeData() : nullptr;
            if (!data)
                continue;
            const bool ready = pane && pane->IsReady();
            // In a multi-sync area each ready tab takes the symbol; in another area only the shown
            // tab does. Link groups play no part here.
            if (multi) {
                if (ready)
                    pane->SendMessage(message, TextParam(symbol), lParam);
                else if (!lParam)
                    data->SetSymbol(symbol, TRUE, FALSE);
            } else if (k == active && ready) {
                pane->SendMessage(message, TextParam(symbol), lParam);
            }
        }
        frame->UpdateTabNames(TRUE);
    }
    return 1;
}

// ------------------------------------------------------------------ groups

void CPageViewWnd::SyncLinkedPanes(CPageSplitWnd* split, int tab, CWnd* source, int syncID, const char* symbol)
{
    const CString text = symbol ? symbol : "";
    // The trigger is asked before the group is tested, so it sees the symbol even when syncID is
    // -1, and it can stop the whole spread.
    if (m_pTrigger && m_pTrigger->HandleEvent(nullptr, this, text))
        return;
    CPageSetRecord* set = GetPageSetRecord();
    CPageRecord* page = set ? set->GetPage(tab) : nullptr;
    if (syncID == -1 || !split || !page)
        return;
    for (int i = 0; i < split->GetAreaCount(); ++i) {
        // Windows come from the split and settings from the page record, matched by area index
        // alone; both must describe the same tab.
        CPaneFrame* frame = FrameOf(split, i);
        CPaneAreaRecord* area = page->GetArea(i);
        if (!frame || !area)
            continue;
        const BOOL multi = area->m_bMultiSync;
        if (multi)
            area->m_strCaption = text;
        for (int k = 0; k < frame->GetPaneCount(); ++k) {
            CPaneWnd* pane = frame->GetPaneWnd(k);
            CPaneRecord* record = frame->GetPaneRecordAt(k);
            // The source is left out because the symbol came from it; panes of other groups are
            // left alone.
            if (!record || (source && pane == source) || record->GetSyncID() != syncID)
                continue;
            // In an ordinary area the shown pane is messaged even if it is not ready, and hidden
            // tabs are skipped. In a multi-sync area of three linked ready tabs with the second
            // shown, that one gets the message and the other two get the symbol in their settings.
            if (k == area->m_nActive && pane && (!multi || pane->IsReady())) {
                pane->SendMessage(kMsgPageSymbol, TextParam(text), 0);
            } else if (multi) {
                // Tabs not shown keep the symbol in their settings exactly as given.
                if (CModeData* data = record->GetCurrentModeData())
                    data->SetSymbol(text, TRUE, FALSE);
            }
        }
        frame->UpdateTabNames(TRUE);
    }
}

void CPageViewWnd::SyncSymbolAcrossTabs(BOOL withList, CListID* list, const CString& symbol)
{
    CPageSetRecord* set = GetPageSetRecord();
    // Sharing across tabs is a setting of the page set; while it is off, or for an empty symbol,
    // the stored shared symbol stays as it was.
    if (!set || !set->m_nSyncSymbol || symbol.IsEmpty())
        return;
    set->m_strSyncSymbol = symbol;
    for (int t = 0; t < set->m_nTabCount; ++t) {
        CPageRecord* page = set->GetPage(t);
        if (!page)
            continue;
        // Lives for one turn of the loop, long enough because useList is used only within the same
        // turn.
        CListID components;
        CListID* useList = list;
        BOOL useWithList = withList;
        // Such a page shows the parts of the symbol, so its list comes from the symbol itself and
        // replaces the caller's. If the symbol has no parts, the caller's list stays in use.
        if (page->GetContent() == "SyncType:componentstocks") {
            const CString v1 = ComponentsOf(symbol);
            if (!v1.IsEmpty()) {
                components.SetData(2, v1);
                useList = &components;
                useWithList = TRUE;
            }
        }
        const int a = page->GetActiveArea();
        CPaneAreaRecord* area = page->GetArea(a);
        CPaneRecord* activeRecord = page->GetActivePaneRecord(a);
        // The group is that of the active pane in the tab's active area, so each tab spreads the
        // symbol within its own group.
        const int syncID = activeRecord ? activeRecord->GetSyncID() : -1;
        CPageSplitWnd* split = GetSplit(t);
        if (split && split->IsBuilt()) {
            CPaneFrame* frame = FrameOf(split, a);
            // The active frame is where the symbol came from and has it already.
            if (!frame || frame == m_pActiveFrame || !area)
                continue;
            const int k = area->m_nActive;
            CPaneWnd* pane = frame->GetPaneWnd(k);
            if (pane && pane->IsReady()) {
                // List before symbol, the same order as in OnSetSymbolList. The cast pointer is
                // good only until SendMessage returns.
                if (useWithList && useList)
                    pane->SendMessage(kMsgPageSymbolList, reinterpret_cast<WPARAM>(useList), 0);
                pane->SendMessage(kMsgPageSymbol, TextParam(symbol), 0);
                SyncLinkedPanes(split, t, pane, syncID, symbol);
            }
            if (area->m_bMultiSync)
                frame->ShareActiveSymbol();
            else
                frame->UpdateTabName(k, TRUE);
            continue;
        }
        // A tab not yet built: its records take the symbol and show it when
        // the tab is first shown. Without a group only the active area's
        // pane follows, as on a built tab.
        for (int i = 0; i < kMaxPageAreas; ++i) {
            CPaneAreaRecord* other = page->GetArea(i);
            if (!other)
                continue;
            for (CPaneRecord* record : other->m_panes) {
                // With group 2, records of group 2 in whichever area take the symbol; with -1 only
                // the active record does. If there is no active record, syncID is -1 and nothing
                // matches.
                if (!record || (syncID == -1 ? record != activeRecord : record->GetSyncID() != syncID))
                    continue;
                CModeData* data = record->GetCurrentModeData();
                if (!data)
                    continue;
                if (useWithList && useList && data->HasListID())
                    data->SetListID(*useList);
                // A lock holds back the symbol only; the list above has been set regardless.
                if (!data->IsSymbolLocked())
                    data->SetSymbol(symbol, TRUE, FALSE);
            }
        }
    }
}

void CPageViewWnd::BroadcastSymbolList(CWnd* source, int syncID, WPARAM list)
{
    if (syncID == -1)
        return;
    CPageSplitWnd* split = GetCurrentSplit();
    const int count = split ? split->GetAreaCount() : 0;
    for (int i = 0; i < count; ++i) {
        CPaneFrame* frame = FrameOf(split, i);
        // The whole area holding the source is skipped, not just the source pane. In the other
        // areas only the active tab is asked, so hidden tabs keep their lists.
        if (!frame || (source && frame->FindPaneIndex(static_cast<CPaneWnd*>(source)) >= 0))
            continue;
        CPaneWnd* pane = frame->GetActivePaneWnd();
        CPaneRecord* record = frame->GetActivePaneRecord();
        if (pane && record && record->GetSyncID() == syncID)
            pane->SendMessage(kMsgPageSymbolList, list, 0);
    }
}

// ------------------------------------------------------------------ pane symbols

void CPageViewWnd::ShareSymbol(const CString& symbol, CPaneWnd* pane, BOOL open, BOOL sync)
{
    // Short form of OnPaneSymbol: with no separate display text, the symbol itself is shown and
    // sent.
    OnPaneSymbol(symbol, pane, open, 0, sync, CString(), 0);
}

// Takes a symbol chosen in a pane to the main frame's symbol box, then either to the main frame's
// navigation or to the active pane and its link group. The unnamed int is ignored.
void CPageViewWnd::OnPaneSymbol(const CString& symbol, CWnd* source, BOOL toMainFrame, int, BOOL propagate,
                                CString displayText, int inputArg)
{
    CPaneWnd* active = GetActivePane();
    // No source means that the active pane itself is the origin.
    if (!source)
        source = active;
    CPaneRecord* activeRecord = m_pActiveFrame && active ? m_pActiveFrame->FindPaneRecord(active) : nullptr;
    if (symbol.IsEmpty() || !source || !activeRecord)
        return;
    // The trigger sees the raw symbol; the steps after it use the display text when there is one.
    if (m_pTrigger && m_pTrigger->HandleEvent(nullptr, this, symbol))
        return;
    const CString shown = displayText.IsEmpty() ? symbol : displayText;
    // The main frame keeps the text as its current symbol and shows it in
    // its symbol box.
    auto* entry = dynamic_cast<IFrameSymbolEntry*>(GetMainFrame());
    if (entry) {
        entry->SetCurrentSymbolText(shown);
        entry->ShowSymbolInputStr(shown, FALSE, 0, inputArg);
    }
    if (toMainFrame) {
        // The main frame goes to the symbol: the active view takes it, or the
        // symbol's page opens.
        if (entry)
            entry->GoToSymbol(shown, FALSE);
        return;
    }
    if (!propagate)
        return;
    // When the symbol comes from another pane, the active pane names the pane that will take it;
    // if it names none, the link group does not get the symbol either. A source of the named class
    // skips this step and goes straight to the group.
    if (source != active && !IsOfClassNamed(source, "CHKPageWnd")) {
        CPaneWnd* taker = active->AcceptsSymbol(shown);
        if (!taker)
            return;
        taker->SendMessage(kMsgPageSymbol, TextParam(shown), 0);
        // The pane may have replaced itself while taking the symbol.
        active = GetActivePane();
        activeRecord = m_pActiveFrame && active ? m_pActiveFrame->FindPaneRecord(active) : nullptr;
        if (!activeRecord)
            return;
    }
    const int group = activeRecord->GetSyncID();
    if (group == -1)
        return;
    CPageSplitWnd* split = GetCurrentSplit();
    for (int i = 0; split && i < split->GetAreaCount(); ++i) {
        CPaneFrame* frame = FrameOf(split, i);
        if (!frame)
            continue;
        const BOOL multi = frame->IsMultiSync();
        const int shownTab = frame->GetActiveIndex();
        for (int k = 0; k < frame->GetPaneCount(); ++k) {
            CPaneWnd* pane = frame->GetPaneWnd(k);
            CPaneRecord* record = frame->GetPaneRecordAt(k);
            // Tabs without a window are passed over and their settings stay as they are, unlike in
            // SyncLinkedPanes.
            if (!pane || !record || pane == source || pane == active || record->GetSyncID() != group)
                continue;
            if (multi || k == shownTab)
                pane->SendMessage(kMsgPageSymbol, TextParam(shown), 0);
        }
        frame->UpdateTabNames(TRUE);
    }
}

void CPageViewWnd::ApplySortText(const CString& text)
{
    // "SortColumn:Price-IDs:A,B" has "IDs:" at 17, so the list is "A,B" from 21 on. The left part
    // "SortColumn:Price-" loses its dash, then the keyword, then the colon, leaving "Price".
    const int ids = text.Find("IDs:");
    if (text.Find("SortColumn") < 0 || ids < 0)
        return;
    CListID list;
    list.SetData(5, text.Mid(ids + 4), 1);
    CString sort = text.Left(ids);
    sort.TrimRight('-');
    sort.Replace("SortColumn", "");
    sort.TrimLeft(':');
    // The list and the sort text are locals passed by address, so this has to be a send and not a
    // post.
    SendMessage(kMsgPageSymbolList, reinterpret_cast<WPARAM>(&list), reinterpret_cast<LPARAM>(sort.GetString()));
}

BOOL CPageViewWnd::AcceptTypedSymbol(CString* text, BOOL check)
{
    CPaneWnd* pane = GetActivePane();
    if (!pane)
        return FALSE;
    // Without the check an active pane is enough, and text may then be null.
    if (!check)
        return TRUE;
    return text && pane->AcceptsSymbol(*text) != nullptr;
}

BOOL CPageViewWnd::GetLinkCursor(HCURSOR* out) const
{
    if (!IsLinkMode() || !out)
        return FALSE;
    CColorSet* scheme = GetSafeHwnd() ? GetColorSetOfWnd(const_cast<CPageViewWnd*>(this)) : nullptr;
    const int style = scheme ? scheme->GetStyle() : 0;
    // Style 0 loads 996, style 1 loads 997 and other styles 998. A view without a window or colour
    // set counts as style 0.
    const int id = style == 0 ? 996 : style == 1 ? 997 : 998;
    *out = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
    return *out != nullptr;
}

BOOL CPageViewWnd::ActivePaneHasLink() const
{
    CPaneRecord* record = m_pActiveFrame ? m_pActiveFrame->GetActivePaneRecord() : nullptr;
    // Group 0 is a real group; only negative IDs mean unlinked.
    return record && record->GetSyncID() >= 0;
}

BOOL CPageViewWnd::CanEditLinks() const
{
    CPageSetRecord* set = GetPageSetRecord();
    CPageRecord* page = GetPageRecord();
    CPageSplitWnd* split = GetCurrentSplit();
    // A link joins areas, so one area alone cannot be edited, nor can a zoomed split, where the
    // other areas are hidden.
    return set && page && !set->IsLocked() && split && !split->IsZoomed() && GetFrameCount() > 1 &&
           !page->IsWarrantPage();
}

BOOL CPageViewWnd::UnlinkActiveArea()
{
    CPaneRecord* record = m_pActiveFrame ? m_pActiveFrame->GetActivePaneRecord() : nullptr;
    if (!CanEditLinks() || !record || record->GetSyncID() < 0)
        return FALSE;
    record->SetSyncID(-1);
    if (IPageDocument* doc = GetDocument())
        doc->SetPageModified(2, TRUE, FALSE);
    m_pActiveFrame->Invalidate();
    // If two areas shared group 4 and one has just left, the other is alone in it and loses its
    // link too.
    ClearSingletonLinks();
    return TRUE;
}

// Compares only the active panes of the areas. With groups 1, 1 and 2 the third is cleared.
// Clearing while looping is harmless to the rest, as a group is cleared only when no other active
// pane has it.
void CPageViewWnd::ClearSingletonLinks()
{
    const int count = GetFrameCount();
    for (int i = 0; i < count; ++i) {
        CPaneFrame* frame = GetFrame(i);
        CPaneRecord* record = frame ? frame->GetActivePaneRecord() : nullptr;
        if (!record || record->GetSyncID() < 0)
            continue;
        bool shared = false;
        for (int j = 0; j < count && !shared; ++j) {
            CPaneFrame* other = j == i ? nullptr : GetFrame(j);
            CPaneRecord* otherRecord = other ? other->GetActivePaneRecord() : nullptr;
            shared = otherRecord && otherRecord->GetSyncID() == record->GetSyncID();
        }
        if (!shared) {
            record->SetSyncID(-1);
            frame->Invalidate();
        }
    }
}

BOOL CPageViewWnd::LinkAreas()
{
    IPageDocument* doc = GetDocument();
    CPageRecord* page = GetPageRecord();
    if (!CanEditLinks() || !doc || !page || !m_pActiveFrame)
        return FALSE;
    // Stays in scope to the end of the method, so it covers the dialog as well as the changes
    // after it.
    CSingleDBChecker guard;
    if (!guard.Check(this))
        return FALSE;
    auto* main = dynamic_cast<IFrameBars*>(GetMainFrame());
    // Remembers whether the link display was off, so that it is switched on for the dialog and put
    // back afterwards whatever the result.
    const BOOL displayWasOff = main && !main->GetShowSync();
    if (displayWasOff)
        OnLinkDisplay();
    SetLinkMode(TRUE);
    int result = IDCANCEL;
    {
        // The inner scope destroys the dialog before link mode is switched off.
        CSyncLinkDlg dialog(this, m_pActiveFrame);
        result = RunModalDialog(&dialog);
    }
    SetLinkMode(FALSE);
    if (result == IDOK) {
        doc->SetPageModified(2, TRUE, FALSE);
        // Runs before the repaint loop, so areas whose lone ID is dropped here are already
        // unlinked when the loop tests them.
        page->ClearLonelySyncIDs();
        for (int i = 0; i < GetFrameCount(); ++i) {
            CPaneFrame* frame = GetFrame(i);
            CPaneRecord* record = frame ? frame->GetActivePaneRecord() : nullptr;
            if (record && record->GetSyncID() < 0)
                frame->Invalidate();
        }
    }
    if (displayWasOff)
        OnLinkDisplay();
    return result == IDOK;
}

void CPageViewWnd::OnLinkAreas() { LinkAreas(); }

void CPageViewWnd::OnUpdateLinkAreas(CCmdUI* pCmdUI) { pCmdUI->Enable(CanEditLinks()); }

void CPageViewWnd::OnUnlinkArea() { UnlinkActiveArea(); }

void CPageViewWnd::OnLinkDisplay()
{
    auto* main = dynamic_cast<IFrameBars*>(GetMainFrame());
    CPageSplitWnd* split = GetCurrentSplit();
    if (!main || !split || split->IsZoomed())
        return;
    // The switch belongs to the main frame, not to this view, so the frames have to be repainted
    // and renamed to follow it.
    main->SetShowSync(main->GetShowSync() ? 0 : 1);
    for (int i = 0; i < GetFrameCount(); ++i)
        if (CPaneFrame* frame = GetFrame(i)) {
            frame->Invalidate();
            frame->RefreshTabNames();
        }
}

void CPageViewWnd::OnUpdateLinkDisplay(CCmdUI* pCmdUI)
{
    auto* main = dynamic_cast<IFrameBars*>(GetMainFrame());
    CPageSplitWnd* split = GetCurrentSplit();
    pCmdUI->Enable(main && !(split && split->IsZoomed()));
    pCmdUI->SetCheck(main && main->GetShowSync() ? 1 : 0);
}

// The same conditions that UnlinkActiveArea tests, so the command is offered just when it can
// succeed.
void CPageViewWnd::OnUpdateUnlinkArea(CCmdUI* pCmdUI) { pCmdUI->Enable(CanEditLinks() && ActivePaneHasLink()); }

void CPageViewWnd::OnUpdateLinkState(CCmdUI* pCmdUI) { pCmdUI->Enable(ActivePaneHasLink()); }

void CPageViewWnd::OnUpdateRefresh(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ------------------------------------------------------------------ quick codes

BOOL CPageViewWnd::OnSymbolEntry(const CString& code, BOOL)
{
    CPaneWnd* pane = GetActivePane();
    // The active pane gets the code first; the page's own codes are tried only if it declines.
    if (pane && pane->RunQuickCode(code))
        return TRUE;
    CPageSetRecord* set = GetPageSetRecord();
    if (!m_pActiveFrame || !set || set->IsSystem())
        return FALSE;
    // Loaded on the first call that gets this far and kept for the life of the process.
    static const ChartQuickCodeMap pageCodes = [] {
        ChartQuickCodeMap map;
        map.Load(1, 0);
        return map;
    }();
    // The map refuses the code of mode 14 while that mode is not allowed;
    // the page itself never offers it to a login without an account kind.
    constexpr int kAccountOnlyNumber = 13;
    int number = -1;
    if (!pageCodes.Lookup(code, number))
        return FALSE;
    if (number == kAccountOnlyNumber && GetAccountQueryMode() == 0)
        return FALSE;
    // Map numbers are one below the modes: 13 stands for mode 14.
    m_pActiveFrame->SetActivePaneMode(number + 1, FALSE);
    return TRUE;
}

// ------------------------------------------------------------------ symbol pages

BOOL CPageViewWnd::OpenSymbolPage(const CString& symbol, const CString& list)
{
    // TRUE means that the main frame was sent to another page; callers then return at once without
    // touching their panes.
    auto* main = dynamic_cast<IFramePages*>(GetMainFrame());
    IPageDocument* doc = GetDocument();
    IAppServices* app = GetAppServices();
    if (symbol.IsEmpty() || !main || !doc || !app)
        return FALSE;
    // Only a page of the packed system store that the menu configuration
    // names as the page of a symbol type.
    const CString own = app->CollapseUrlMacros(doc->GetUrlText());
    // Tested before the address is lowered, so the case of the prefix counts. Pages from elsewhere
    // leave without the loop over the menu entries.
    if (own.Find("[SORVIK.RCFILE]\\") < 0)
        return FALSE;
    CMenuConfig* menus = GetMenuConfig();
    if (!menus)
        return FALSE;
    const CString key = AddressKey(own);
    bool typed = false;
    // Tries types 0 to 199 and stops at the first match. Both addresses are collapsed, cut at the
    // query and lowered, so differences in case or query do not prevent a match.
    for (int type = 0; type < kTypedUrlTypes && !typed; ++type) {
        CString url;
        if (menus->GetTypedUrl(type, url) && !url.IsEmpty())
            typed = AddressKey(app->CollapseUrlMacros(url)) == key;
    }
    if (!typed)
        return FALSE;
    // Symbol "ABC" with list "L1" gives "ABC|L1"; without a list the symbol goes alone.
    const CString text = list.IsEmpty() ? symbol : symbol + "|" + list;
    const CString url = app->GetSymbolPageUrl(TRUE, text);
    if (url.IsEmpty())
        return FALSE;
    main->ExecuteUrl(url);
    return TRUE;
}
