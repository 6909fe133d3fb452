// The pane side's calls into the page view.
#include "panelink.h"

#include "common/base/appwnd.h"
#include "win32/doc.h"

#include "pages/records/pagesetrecord.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/view/panewnd.h"

namespace panelink {

// Turns questions from panes and pane frames into calls on the page view, and accepts null
// pointers so that callers can pass on a failed lookup unchecked. The view is found from a frame
// by climbing two parents, frame to split window to page view, with a run-time class check on the
// last step. Nothing is kept here: the area count, the active frame and the splits are read from
// the view at each call.
CPageViewWnd* PageViewOfFrame(const CWnd* frame)
{
    CWnd* split = frame ? frame->GetParent() : nullptr;
    CWnd* view = split ? split->GetParent() : nullptr;
    return DYNAMIC_DOWNCAST(CPageViewWnd, view);
}

IPageDocument* DocumentOf(const CPageViewWnd* view) { return view ? view->GetDocument() : nullptr; }

int FrameCount(const CPageViewWnd* view) { return view ? view->GetFrameCount() : 0; }

CPaneFrame* FrameAt(const CPageViewWnd* view, int index)
{
    // Only 0 to count - 1 reaches the view: with 3 areas, both -1 and 3 give null.
    if (!view || index < 0 || index >= view->GetFrameCount())
        return nullptr;
    return view->GetFrame(index);
}

int FrameIndex(const CPageViewWnd* view, const CPaneFrame* frame)
{
    if (!view || !frame)
        return -1;
    const int count = view->GetFrameCount();
    for (int i = 0; i < count; ++i)
        if (view->GetFrame(i) == frame)
            return i;
    return -1;
}

CPaneFrame* ActiveFrame(const CPageViewWnd* view) { return view ? view->GetActiveFrame() : nullptr; }

CPaneWnd* ActivePane(const CPageViewWnd* view)
{
    CPaneFrame* frame = ActiveFrame(view);
    return frame ? frame->GetActivePaneWnd() : nullptr;
}

BOOL ActivateFrame(CPageViewWnd* view, CPaneFrame* frame)
{
    if (!view || !frame)
        return FALSE;
    // A frame that is already active counts as success, and the view is not asked to activate it
    // again.
    if (view->GetActiveFrame() == frame)
        return TRUE;
    return view->ActivateFrameWindow(frame);
}

void ForgetFrame(CPageViewWnd* view, CPaneFrame* frame)
{
    if (view && frame)
        view->OnFrameDestroyed(frame);
}

BOOL IsSplitTracking(const CPageViewWnd* view) { return view && view->IsSplitTracking() != 0; }

BOOL IsSplitZoomed(const CPageViewWnd* view) { return view && view->IsCurrentSplitZoomed(); }

CToolMgr* ToolMgrOf(const CPageViewWnd* view) { return view ? view->GetToolMgr() : nullptr; }

CWnd* MainFrameOfDocument(CDocument* doc)
{
    if (!doc)
        return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    while (pos) {
        CView* view = doc->GetNextView(pos);
        if (!view || !view->GetSafeHwnd())
            continue;
        CWnd* main = GetMainFrameOfWnd(view);
        // The first view with a window settles the answer: if its frame fails the check the result
        // is null, and later views are not tried.
        return IsMainFrameWnd(main) ? main : nullptr;
    }
    return nullptr;
}

CPageRecord* PageOfFrame(const CPaneFrame* frame)
{
    CPageViewWnd* view = PageViewOfFrame(frame);
    CPageSetRecord* set = view ? view->GetPageSetRecord() : nullptr;
    if (!set)
        return nullptr;
    // A null frame has no view and has returned above, so it can be used from here on.
    const CWnd* split = frame->GetParent();
    // Tabs and page records are matched by position: a parent found as split 2 gives GetPage(2),
    // so both must keep the same order.
    for (int t = 0; t < view->GetSplitCount(); ++t)
        if (view->GetSplit(t) == split)
            return set->GetPage(t);
    return nullptr;
}

void SyncSymbolAcrossTabs(CPageViewWnd* view, const CString& symbol)
{
    if (view)
        view->SyncSymbolAcrossTabs(FALSE, nullptr, symbol);
}

void PaneSymbol(CPageViewWnd* view, CPaneWnd* source, const CString& id, BOOL openPage, BOOL link,
                const CString& text, int inputArg)
{
    if (view)
        view->OnPaneSymbol(id, source, openPage, 0, link, text, inputArg);
}

BOOL LinkCursor(const CPageViewWnd* view, HCURSOR* cursor) { return view && view->GetLinkCursor(cursor); }

} // namespace panelink
