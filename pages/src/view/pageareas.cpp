// Page view: commands on the areas of the current tab (split, merge, undo of
// a bar drag, zoom) and the page's lock.
#include "pages/view/pageviewwnd.h"

#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/modes/modedata.h"
#include "pages/modes/quickreportsettings.h"
#include "common/base/sysparam.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "pages/view/panewnd.h"

#include "common/base/appwnd.h"
#include "pages/view/pagechildframe.h"
#include "pages/view/pagedocument.h"
#include "pages/view/qvview.h"
#include "common/frame/framepages.h"
#include "pages/records/pageurl.h"
#include "dizi/multidoctabctrl.h"
#include "qvrcfile/qvrcfile.h"
#include "win32/msgbox.h"

#include <array>
#include "win32/preview.h"

namespace {

// The placeholder that names the packed system store in a page address.
constexpr const char* kSystemFilePlaceholder = "[SORVIK.RCFILE]";

// Split type of each split command, and how many areas it adds.
struct SplitKind {
    int type;
    int added;
};

// Indexed by command id minus kCmdPageSplitFirst, so the entries must stay in the order of the
// ids: 6110 gives index 1, type 2 with two added areas. SplitActiveArea works the count out again
// from the type, so a change here has to be made there too.
constexpr std::array<SplitKind, 4> kSplits = {{{0, 1}, {2, 2}, {1, 1}, {3, 2}}};  // 6109..6112

// Returns null for an id outside the four split commands, and both callers test for that before
// they use the type.
const SplitKind* SplitOf(UINT id)
{
    if (id < kCmdPageSplitFirst || id > kCmdPageSplitLast)
        return nullptr;
    return &kSplits[id - kCmdPageSplitFirst];
}

// A new area: one pane without a mode.
CPaneRecord* NewAreaPane()
{
    auto* record = new CPaneRecord;
    // Mode 0 marks a pane without content. MergeActiveArea reads the same value to decide that it
    // can drop a pane without asking.
    record->SetModeNo(0);
    return record;
}

} // namespace

// Without a page set the answer is FALSE, the same as for an unlocked page, so a caller that needs
// the set must test for it separately.
BOOL CPageViewWnd::IsPageLocked() const
{
    const CPageSetRecord* set = GetPageSetRecord();
    return set && set->IsLocked();
}

// ------------------------------------------------------------------ split and merge

BOOL CPageViewWnd::SplitActiveArea(int type)
{
    CPageSplitWnd* split = GetCurrentSplit();
    CPageRecord* page = GetPageRecord();
    CPageSetRecord* set = GetPageSetRecord();
    if (!split || !page || !set || split->IsZoomed() || IsPageLocked() || !m_pActiveFrame)
        return FALSE;
    // GetFrameIndex gives a negative number for a frame it does not find, and CanSplit is asked
    // only for a real area.
    const int area = GetFrameIndex(m_pActiveFrame);
    if (area < 0 || !split->CanSplit(area, type))
        return FALSE;
    const int added = (type == 2 || type == 3) ? 2 : 1;
    // The check counts one pane more than the split adds.
    if (set->CheckPaneLimit(added + 1))
        return FALSE;
    // Taken before the split moves the frame, and turned from screen into client coordinates. If
    // the split itself fails, the rectangle is emptied again further down.
    m_pActiveFrame->GetWindowRect(&m_rcSavedArea);
    ScreenToClient(&m_rcSavedArea);
    // The new areas go in at the end, so this count is also the index of the first one. With 3
    // areas and a split that adds 2, the new ones are 3 and 4, and a rollback removes areas until
    // 3 are left.
    const int first = page->GetAreaCount();
    for (int i = 0; i < added; ++i) {
        if (!page->InsertArea(-1, NewAreaPane())) {
            // Removing from the end undoes just the insertions of this call and leaves the indices
            // of the older areas alone.
            while (page->GetAreaCount() > first)
                page->RemoveArea(page->GetAreaCount() - 1);
            return FALSE;
        }
    }
    // An earlier bar drag can no longer be undone once the set of areas changes. The undo state is
    // dropped before the split is tried, so it is gone even if the split then fails.
    split->ClearLayoutUndo();
    // The page record gets its areas first because the split window needs their pane lists as
    // arguments. Types 2 and 3 make two new areas and need two lists.
    const BOOL done = added == 1
                          ? split->Split(area, type, page->GetAreaPaneList(first))
                          : split->Split3(area, type, page->GetAreaPaneList(first), page->GetAreaPaneList(first + 1));
    // The split window refused, so the areas inserted above are taken out again. Otherwise the
    // page record would hold areas that have no window.
    if (!done) {
        while (page->GetAreaCount() > first)
            page->RemoveArea(page->GetAreaCount() - 1);
        m_rcSavedArea.SetRectEmpty();
        return FALSE;
    }
    return TRUE;
}

BOOL CPageViewWnd::MergeActiveArea()
{
    CPageSplitWnd* split = GetCurrentSplit();
    CPageRecord* page = GetPageRecord();
    if (!split || !page || split->IsZoomed() || IsPageLocked() || !m_pActiveFrame)
        return FALSE;
    const int area = GetFrameIndex(m_pActiveFrame);
    if (area < 0)
        return FALSE;
    const CPaneRecord* active = m_pActiveFrame->GetActivePaneRecord();
    // The question comes before anything is changed, so answering No leaves the page as it was. An
    // area whose active pane has mode 0, or that has no active record, merges without a question.
    if (active && active->GetModeNo() != 0 &&
        ShowMessageId(this, 47080, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return FALSE;
    int type = -1;
    // Takes the lowest merge type from 0 to 3 that the split window accepts for this area. If
    // types 1 and 3 both fit, 1 is used.
    for (int t = 0; t < 4 && type < 0; ++t)
        if (split->CanMergedBy(area, t))
            type = t;
    if (type < 0)
        return FALSE;
    m_pActiveFrame->GetWindowRect(&m_rcSavedArea);
    ScreenToClient(&m_rcSavedArea);
    if (!split->MergedBy(area, type))
        return FALSE;
    // When the merge leaves a single area, its pane is told to lay itself out again. The active
    // pane is looked up only now, after the merge.
    if (split->GetAreaCount() == 1)
        if (CPaneWnd* pane = GetActivePane())
            pane->SendMessage(kMsgPaneRelayout, 0, 0);
    return TRUE;
}

// ------------------------------------------------------------------ zoom

BOOL CPageViewWnd::CanZoom() const
{
    // Zooming needs at least two areas and a page that is not zoomed yet, so this is also FALSE
    // while a zoom is on.
    CPageSplitWnd* split = GetCurrentSplit();
    CPageRecord* page = GetPageRecord();
    return split && page && !page->IsWarrantPage() && !split->IsZoomed() && split->GetAreaCount() > 1;
}

// Sets a state and does not toggle: asking for the state the page already has returns FALSE and
// changes nothing. The flag in the page record, the split window and the frame's button are
// changed together and must stay in step.
BOOL CPageViewWnd::SetZoom(BOOL zoom)
{
    CPageSplitWnd* split = GetCurrentSplit();
    CPageRecord* page = GetPageRecord();
    IPageDocument* doc = GetDocument();
    if (!split || !page)
        return FALSE;
    if (zoom) {
        if (!CanZoom() || !m_pActiveFrame)
            return FALSE;
        page->SetZoom(TRUE);
        split->ZoomPane(m_pActiveFrame, TRUE);
        m_pActiveFrame->SetZoomButton(TRUE);
        if (doc)
            doc->SetPageModified(1, TRUE, FALSE);
        return TRUE;
    }
    if (!split->IsZoomed())
        return FALSE;
    page->SetZoom(FALSE);
    // Fetched before the zoom ends, because the same window is needed twice: to end the zoom and
    // then to reset its button. It need not be the active frame.
    CWnd* zoomed = split->GetZoomedWnd();
    split->ZoomPane(zoomed, FALSE);
    if (auto* frame = dynamic_cast<CPaneFrame*>(zoomed))
        frame->SetZoomButton(FALSE);
    if (doc)
        doc->SetPageModified(1, FALSE, FALSE);
    // The split window keeps its size when the zoom ends, so Windows sends no WM_SIZE by itself.
    // Sending one with the current client size, width in the low word and height in the high word,
    // makes the areas get placed again.
    CRect client;
    split->GetClientRect(&client);
    split->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    return TRUE;
}

void CPageViewWnd::ToggleZoom()
{
    if (auto* main = dynamic_cast<IFramePages*>(GetMainFrame())) {
        // While a page is previewed the frame's active view is the preview.
        CWnd* activeView = main->GetActiveViewWnd();
        auto* active = dynamic_cast<CqvView*>(activeView);
        if (dynamic_cast<CPreviewView*>(activeView) || (active && active->IsInPreview()))
            return;
    }
    CPageSplitWnd* split = GetCurrentSplit();
    if (!split)
        return;
    // SetZoom's result is not used. The lines below ask the split window for its state again, so
    // button and title are right whether or not the zoom changed.
    if (split->IsZoomed())
        SetZoom(FALSE);
    else if (CanZoom())
        SetZoom(TRUE);
    if (m_pActiveFrame)
        m_pActiveFrame->SetZoomButton(split->IsZoomed() && split->GetZoomedWnd() == m_pActiveFrame);
    // The active page's caption names the zoomed pane's mode while zoomed.
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(GetMainFrame());
    // An active MDI child that is a page frame updates its own title. In other cases the parent
    // frame does it.
    if (auto* child = mdi ? dynamic_cast<IPageChildFrame*>(mdi->MDIGetActive()) : nullptr)
        child->UpdateTitle(split->IsZoomed());
    else if (auto* frame = dynamic_cast<CFrameWnd*>(GetParentFrame()))
        frame->OnUpdateFrameTitle(TRUE);
}

// ------------------------------------------------------------------ default fonts

int CPageViewWnd::ApplyDefaultFonts(BOOL onlyCount)
{
    // Returns how many panes differ from the default size and faces. Of three panes with one
    // already matching, the result is 2. With onlyCount nothing is written, and since both runs
    // use the same comparison, the menu state agrees with what the command would do.
    CPageSetRecord* set = GetPageSetRecord();
    if (!set || !g_pSysParam)
        return 0;
    CString textFace, digitFace;
    g_pSysParam->GetDefaultFontFaces(textFace, digitFace);
    const int size = g_pSysParam->GetDefaultFont();
    int changed = 0;
    auto apply = [&](CPaneRecord* record, CPaneWnd* pane) {
        CModeData* data = record ? record->GetCurrentModeData() : nullptr;
        if (!data)
            return;
        // Face names are compared without regard to case, so a pane that differs only in the case
        // of its font name counts as matching and is left alone.
        if (data->GetFontSize() == size && data->GetTextFontFace().CompareNoCase(textFace) == 0 &&
            data->GetDigitFontFace().CompareNoCase(digitFace) == 0)
            return;
        if (onlyCount) {
            ++changed;
            return;
        }
        data->SetFontSize(size);
        data->SetTextFontFace(textFace);
        data->SetDigitFontFace(digitFace);
        ++changed;
        // The record is already changed here. A pane without a window, or one that is not ready,
        // gets no notice.
        if (pane && pane->GetSafeHwnd() && pane->IsReady())
            pane->OnFontChanged();
    };
    for (int t = 0; t < set->GetPageCount(); ++t) {
        CPageSplitWnd* split = GetSplit(t);
        // A tab that is built is walked through its frames, so the live panes can be told. For the
        // others there are only the records, which are changed without a notice.
        if (split && split->IsBuilt()) {
            for (int a = 0; a < split->GetAreaCount(); ++a)
                if (auto* frame = dynamic_cast<CPaneFrame*>(split->GetAreaWnd(a)))
                    for (int i = 0; i < frame->GetPaneCount(); ++i)
                        apply(frame->GetPaneRecordAt(i), frame->GetPaneWnd(i));
            continue;
        }
        CPageRecord* page = set->GetPage(t);
        for (int a = 0; page && a < page->GetAreaCount(); ++a)
            if (CPaneAreaRecord* area = page->GetArea(a))
                for (CPaneRecord* record : area->m_panes)
                    apply(record, nullptr);
    }
    return changed;
}

void CPageViewWnd::OnUpdateNextTab(CCmdUI* pCmdUI)
{
    const CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(set && set->m_nTabCount > 1);
}

// Counts over all tabs each time the command's state is refreshed, so ApplyDefaultFonts(TRUE) must
// stay cheap and free of side effects.
void CPageViewWnd::OnUpdateDefaultFonts(CCmdUI* pCmdUI) { pCmdUI->Enable(ApplyDefaultFonts(TRUE) > 0); }

void CPageViewWnd::OnUpdateRestoreSystemPage(CCmdUI* pCmdUI)
{
    const CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(set && set->IsSystem());
}

// ------------------------------------------------------------------ system page

BOOL CPageViewWnd::RestoreSystemPage()
{
    IPageDocument* doc = GetDocument();
    if (!doc)
        return FALSE;
    const CPageUrl url = doc->GetPageUrl();
    CString name = url.GetAddress();
    if (name.IsEmpty())
        return FALSE;
    // A name that does not yet contain the placeholder gets it in front, followed by a backslash.
    // A name that has it is passed on unchanged.
    if (name.Find(kSystemFilePlaceholder) < 0)
        name = CString(kSystemFilePlaceholder) + "\\" + name;
    if (!qvRcDoResetSysFileByName(name))
        return FALSE;
    doc->SetPageModified(0, FALSE, FALSE);
    CString text = url.GetUrl();
    // The store has been reset by now, so this is a success even though there is no address to
    // open again.
    if (text.IsEmpty())
        return TRUE;
    // The page opens again in place of this one.
    if (text.Find('?') < 0)
        text += "?";
    // The option is added as one more parameter: "x?a=1" becomes "x?a=1;ReplaceCurNav", and "x"
    // becomes "x?;ReplaceCurNav". If the text does not parse, RestoreAddress is skipped but the
    // main frame still runs it.
    text += ";ReplaceCurNav";
    CPageUrl again;
    if (again.Parse(text))
        doc->RestoreAddress(again, 0);
    if (auto* main = dynamic_cast<IFramePages*>(GetMainFrame()))
        main->ExecuteUrl(text);
    return TRUE;
}

// ------------------------------------------------------------------ lock

BOOL CPageViewWnd::TogglePageLock()
{
    CPageSetRecord* set = GetPageSetRecord();
    if (!set || set->IsSystem())
        return FALSE;
    // The document is told before the flag changes, so if it asks for the lock during this call it
    // still sees the old state.
    if (IPageDocument* doc = GetDocument())
        doc->SetPageModified(2, TRUE, FALSE);
    set->m_nLock = set->m_nLock ? 0 : 1;
    return TRUE;
}

// ------------------------------------------------------------------ command handlers

void CPageViewWnd::OnSplitArea(UINT id)
{
    if (const SplitKind* kind = SplitOf(id))
        SplitActiveArea(kind->type);
}

void CPageViewWnd::OnUpdateSplitArea(CCmdUI* pCmdUI)
{
    const SplitKind* kind = SplitOf(pCmdUI->m_nID);
    CPageSplitWnd* split = GetCurrentSplit();
    const CPageSetRecord* set = GetPageSetRecord();
    const int area = m_pActiveFrame ? GetFrameIndex(m_pActiveFrame) : -1;
    // CheckCanSplit stands last so that it is asked only with a known split kind and a valid area.
    // The test for a system page is made here and not in SplitActiveArea.
    pCmdUI->Enable(kind && split && set && !split->IsZoomed() && !set->IsLocked() && !set->IsSystem() && area >= 0 &&
                   split->CheckCanSplit(area, kind->type));
}

void CPageViewWnd::OnMergeArea() { MergeActiveArea(); }

void CPageViewWnd::OnUpdateMergeArea(CCmdUI* pCmdUI)
{
    CPageSplitWnd* split = GetCurrentSplit();
    const CPageSetRecord* set = GetPageSetRecord();
    const int area = m_pActiveFrame ? GetFrameIndex(m_pActiveFrame) : -1;
    bool can = split && set && !split->IsZoomed() && !set->IsLocked() && !set->IsSystem() && area >= 0;
    if (can) {
        can = false;
        // Only whether some type fits matters here, so the order has no effect on the result.
        // MergeActiveArea makes its own choice of type.
        for (int t : {1, 0, 2, 3})
            can = can || split->CanMergedBy(area, t);
    }
    pCmdUI->Enable(can);
}

void CPageViewWnd::OnUndoLayout()
{
    CPageSplitWnd* split = GetCurrentSplit();
    if (split && GetPageSetRecord() && !IsPageLocked() && !split->IsZoomed() && split->CanUndoLayout())
        split->UndoLayout();
}

void CPageViewWnd::OnUpdateUndoLayout(CCmdUI* pCmdUI)
{
    CPageSplitWnd* split = GetCurrentSplit();
    pCmdUI->Enable(split && GetPageSetRecord() && !IsPageLocked() && !split->IsZoomed() && split->CanUndoLayout());
}

void CPageViewWnd::OnZoomArea() { ToggleZoom(); }

void CPageViewWnd::OnUpdateZoomArea(CCmdUI* pCmdUI)
{
    CPageSplitWnd* split = GetCurrentSplit();
    const BOOL zoomed = split && split->IsZoomed();
    // CanZoom is FALSE while zoomed, so the zoomed state is tested as well. Without it the command
    // that ends the zoom would be disabled.
    pCmdUI->Enable(zoomed || CanZoom());
    pCmdUI->SetCheck(zoomed ? 1 : 0);
}

void CPageViewWnd::OnUpdateZoomState(CCmdUI* pCmdUI)
{
    CPageSplitWnd* split = GetCurrentSplit();
    pCmdUI->SetCheck(split && split->IsZoomed() ? 1 : 0);
}

void CPageViewWnd::OnLockPage() { TogglePageLock(); }

void CPageViewWnd::OnUpdateLockPage(CCmdUI* pCmdUI)
{
    const CPageSetRecord* set = GetPageSetRecord();
    pCmdUI->Enable(set && !set->IsSystem());
    pCmdUI->SetCheck(set && set->IsLocked() ? 1 : 0);
}

void CPageViewWnd::OnUpdateLockState(CCmdUI* pCmdUI)
{
    const CPageSetRecord* set = GetPageSetRecord();
    // Unlike OnUpdateLockPage, this shows a system page as locked even when its own lock flag is
    // not set.
    pCmdUI->SetCheck(set && (set->IsLocked() || set->IsSystem()) ? 1 : 0);
}

// ------------------------------------------------------------------ quick report

CPaneWnd* CPageViewWnd::FindQuickReportPane(BOOL show)
{
    // Returns the first match in frame and tab order, including tabs that are not in front, or
    // null. The mode number is checked before the settings are cast, and a report of another
    // layout is passed over.
    constexpr int kQuickReportMode = 15;
    constexpr int kFillReportKind = 8;
    for (int i = 0; i < GetFrameCount(); ++i) {
        CPaneFrame* frame = GetFrame(i);
        if (!frame || !frame->GetSafeHwnd())
            continue;
        for (int tab = 0; tab < frame->GetPaneCount(); ++tab) {
            CPaneRecord* record = frame->GetPaneRecordAt(tab);
            auto* report = record && record->GetModeNo() == kQuickReportMode
                               ? dynamic_cast<IQuickReportSettings*>(record->GetCurrentModeData())
                               : nullptr;
            if (!report || report->GetLayout() != kFillReportKind)
                continue;
            CPaneWnd* pane = frame->GetPaneAt(tab);
            // SendMessage returns after the frame has handled the change, so the tab switch has
            // been dealt with before the pane is returned. The new tab goes in WPARAM, the current
            // one in LPARAM.
            if (show)
                frame->SendMessage(CMultiDocTabCtrl::kTabSelecting, static_cast<WPARAM>(tab),
                                   static_cast<LPARAM>(frame->GetActiveIndex()));
            return pane;
        }
    }
    return nullptr;
}
