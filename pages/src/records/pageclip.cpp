// Page view: copying the active area to the clipboard and pasting a copied
// area back into the active area in one of four ways.
#include "pages/view/pageviewwnd.h"
#include "common/frame/framebars.h"
#include "common/frame/framepages.h"

#include "pages/modes/modedata.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "pages/dialogs/tabdialogs.h"

#include "common/base/appwnd.h"
#include "common/frame/framemgrservices.h"
#include "pages/records/pageclipboard.h"
#include "pages/view/pagedocument.h"
#include "qvsymbol/qvsymbol.h"

#include <memory>
#include <utility>

namespace {

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CString Formatted(UINT id, int value)
{
    CString text;
    text.Format(LoadText(id), value);
    return text;
}

// The copied records a paste takes over leave the copied area, so that
// freeing the copy frees only what was not taken.
CPaneRecord* TakePane(CPaneAreaRecord& area, size_t i)
{
    CPaneRecord* record = area.m_panes[i];
    area.m_panes[i] = nullptr;
    return record;
}

void DropTakenPanes(CPaneAreaRecord& area)
{
    std::erase(area.m_panes, nullptr);
}

} // namespace

BOOL IsCommandAllowed(UINT id, CWnd* mainWnd, IFrameMgrServices* mgr)
{
    auto* main = dynamic_cast<IFramePages*>(mainWnd);
    auto* bars = dynamic_cast<IFrameBars*>(mainWnd);
    if (!main || !bars || !bars->GetStatusBarWnd())
        return TRUE;
    const int kind = main->TabKind(main->GetCurrentScreen());
    const BOOL openAllowed = !((id == 6001 || id == 6002) && (kind == 2 || kind == 3));
    if (!mgr || !openAllowed)
        return openAllowed;
    // New and opened pages and the copying of areas belong to the
    // simplified interface (mode 1); the normal interface refuses them.
    switch (id) {
    case 6001:
    case 6002:
    case 6003:
    case kCmdPageCopyArea:
    case kCmdPagePasteArea:
    case kCmdPagePasteAreaAs:
        return mgr->IsSimpleMode() == 1;
    default:
        return TRUE;
    }
}

BOOL CPageViewWnd::CopyActiveArea()
{
    if (!IsCommandAllowed(kCmdPageCopyArea, GetMainFrame(), GetFrameMgrServices()))
        return FALSE;
    CPaneFrame* frame = m_pActiveFrame;
    CPaneAreaRecord* area = frame ? frame->GetAreaRecord() : nullptr;
    if (!area)
        return FALSE;
    // A pane with a selection of its own copies that instead.
    if (CPaneWnd* pane = frame->GetActivePaneWnd(); pane && pane->CopyOwnSelection())
        return FALSE;
    return CPageClipboard().CopyArea(area, this);
}

BOOL CPageViewWnd::CanPasteArea() const
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set || set->IsLocked() || !CPageClipboard().IsAvailable())
        return FALSE;
    return !m_pActiveFrame || !m_pActiveFrame->IsRotating();
}

BOOL CPageViewWnd::PasteArea(int mode)
{
    IPageDocument* doc = GetDocument();
    CPageSetRecord* set = GetPageSetRecord();
    if (!doc || !set || set->IsLocked())
        return FALSE;
    if (!IsCommandAllowed(kCmdPagePasteArea, GetMainFrame(), GetFrameMgrServices()))
        return FALSE;
    CPageClipboard clipboard;
    CPaneFrame* frame = m_pActiveFrame;
    CPaneAreaRecord* area = frame ? frame->GetAreaRecord() : nullptr;
    if (!area || !clipboard.IsAvailable())
        return FALSE;
    CPaneAreaRecord copied;
    if (!clipboard.PasteArea(&copied, this) || copied.m_panes.empty())
        return FALSE;
    // The symbol and list the copied area showed.
    CString symbol;
    std::unique_ptr<CListID> list;
    if (CPaneRecord* active = copied.GetActivePane())
        if (CModeData* data = active->GetCurrentModeData()) {
            data->GetSymbol(symbol);
            if (data->HasListID())
                if (CListID* id = data->GetListID(0))
                    list = std::make_unique<CListID>(*id);
        }
    if (set->CheckPaneLimit(copied.GetPaneCount()))
        return FALSE;
    const int count = area->GetPaneCount();
    const int active = std::clamp(frame->GetActiveIndex(), 0, std::max(count - 1, 0));
    auto alignLinks = [&] {
        const int group = area->m_panes.empty() ? -1 : area->m_panes.front()->GetSyncID();
        for (CPaneRecord* record : copied.m_panes)
            if (record)
                record->SetSyncID(group);
        if (area->m_bMultiSync && !symbol.IsEmpty())
            for (CPaneRecord* record : area->m_panes)
                if (CModeData* data = record ? record->GetCurrentModeData() : nullptr)
                    data->SetSymbol(symbol, TRUE, FALSE);
    };
    std::vector<CPaneRecord*> former;
    switch (mode) {
    case 0: {
        if (count >= kMaxAreaTabs) {
            ShowMessageStr(this, Formatted(35086, kMaxAreaTabs));
            return FALSE;
        }
        if (count + copied.GetPaneCount() > kMaxAreaTabs &&
            ShowMessageStr(this, Formatted(35085, kMaxAreaTabs), MB_YESNO) != IDYES)
            return FALSE;
        alignLinks();
        const size_t room = static_cast<size_t>(kMaxAreaTabs - count);
        for (size_t i = 0; i < copied.m_panes.size() && i < room; ++i)
            area->m_panes.insert(area->m_panes.begin() + active + 1 + static_cast<long>(i), TakePane(copied, i));
        area->m_nActive = active + 1;
        break;
    }
    case 1: {
        if (count >= kMaxAreaTabs) {
            ShowMessageStr(this, Formatted(35086, kMaxAreaTabs));
            return FALSE;
        }
        alignLinks();
        const size_t source = static_cast<size_t>(std::clamp(copied.m_nActive, 0, copied.GetPaneCount() - 1));
        area->m_panes.insert(area->m_panes.begin() + active + 1, TakePane(copied, source));
        area->m_nActive = active + 1;
        break;
    }
    case 2: {
        const int group = area->m_panes.empty() ? -1 : area->m_panes.front()->GetSyncID();
        alignLinks();
        former = std::move(area->m_panes);
        area->m_panes.clear();
        for (size_t i = 0; i < copied.m_panes.size() && i < static_cast<size_t>(kMaxAreaTabs); ++i) {
            CPaneRecord* record = TakePane(copied, i);
            record->SetSyncID(group);
            area->m_panes.push_back(record);
        }
        area->m_nActive = std::clamp(copied.m_nActive, 0, area->GetPaneCount() - 1);
        // The area becomes the copied one but for its tab strip, multi-sync
        // and rotation, which it keeps.
        area->m_bAssignTab = copied.m_bAssignTab;
        area->m_bShowModeTB = copied.m_bShowModeTB;
        area->m_strCaption = copied.m_strCaption;
        break;
    }
    case 3: {
        alignLinks();
        const size_t source = static_cast<size_t>(std::clamp(copied.m_nActive, 0, copied.GetPaneCount() - 1));
        former.push_back(area->m_panes[static_cast<size_t>(active)]);
        area->m_panes[static_cast<size_t>(active)] = TakePane(copied, source);
        break;
    }
    default:
        return FALSE;
    }
    DropTakenPanes(copied);
    doc->SetPageModified(2, TRUE, FALSE);
    BOOL rebuilt = mode == 3 ? frame->ReplacePane(active, &area->m_panes)
                             : frame->RebuildTabs(area->m_nActive, &area->m_panes);
    for (CPaneRecord* record : former)
        delete record;
    if (!rebuilt)
        return FALSE;
    if (mode != 3)
        frame->SetActive(TRUE);
    // A multi-sync area shows the copied symbol on every tab.
    if (area->m_bMultiSync && !symbol.IsEmpty()) {
        for (int i = 0; i < frame->GetPaneCount(); ++i) {
            CPaneWnd* pane = frame->GetPaneWnd(i);
            if (pane && pane->IsReady()) {
                if (list)
                    pane->SendMessage(kMsgPageSymbolList, reinterpret_cast<WPARAM>(list.get()), 0);
                pane->SendMessage(kMsgPageSymbol, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
                continue;
            }
            CPaneRecord* record = frame->GetPaneRecordAt(i);
            CModeData* data = record ? record->GetCurrentModeData() : nullptr;
            if (!data)
                break;
            data->SetSymbol(symbol, TRUE, FALSE);
            if (list)
                data->SetListID(*list);
        }
        frame->RefreshTabNames();
    }
    WriteBackLayout();
    return TRUE;
}

void CPageViewWnd::OnCopyArea() { CopyActiveArea(); }

void CPageViewWnd::OnPasteArea() { PasteArea(1); }

void CPageViewWnd::OnPasteAreaAs()
{
    if (!CanPasteArea())
        return;
    CPasteModeDlg dialog(this);
    if (RunModalDialog(&dialog) != IDOK)
        return;
    PasteArea(dialog.GetChoice());
}

void CPageViewWnd::OnUpdateCopyArea(CCmdUI* pCmdUI)
{
    CPageRecord* page = GetPageRecord();
    CPaneRecord* pane = m_pActiveFrame ? m_pActiveFrame->GetActivePaneRecord() : nullptr;
    pCmdUI->Enable(page && !page->IsWarrantPage() && pane && pane->GetModeNo() != 0 &&
                   IsCommandAllowed(kCmdPageCopyArea, GetMainFrame(), GetFrameMgrServices()));
}

void CPageViewWnd::OnUpdatePasteArea(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanPasteArea() && IsCommandAllowed(kCmdPagePasteArea, GetMainFrame(), GetFrameMgrServices()));
}
