#pragma once
// How panes and pane frames reach the page view that holds them. Every call
// into the page view goes through here, so the pane side depends on a handful
// of the view's operations only. All of them answer null, 0 or FALSE when the
// view is missing.
#include "win32/afxwin.h"

class CPageRecord;
class CPageViewWnd;
class CPaneFrame;
class CPaneWnd;
class IPageDocument;
class CToolMgr;

class CDocument;
class CWnd;

namespace panelink {

// The page view of a frame: the parent of the frame's parent (the split
// window of a page tab), when it is a page view.
CPageViewWnd* PageViewOfFrame(const CWnd* frame);
IPageDocument* DocumentOf(const CPageViewWnd* view);
// Areas of the view's current page tab, in area order.
int FrameCount(const CPageViewWnd* view);
CPaneFrame* FrameAt(const CPageViewWnd* view, int index);
// -1 when the frame is not an area of the current tab.
int FrameIndex(const CPageViewWnd* view, const CPaneFrame* frame);
CPaneFrame* ActiveFrame(const CPageViewWnd* view);
CPaneWnd* ActivePane(const CPageViewWnd* view);
// Makes the frame the view's active area (marking the page changed when it
// changes); FALSE when it is not an area of the current tab.
BOOL ActivateFrame(CPageViewWnd* view, CPaneFrame* frame);
// A frame going away: the view forgets it as its active area.
void ForgetFrame(CPageViewWnd* view, CPaneFrame* frame);
// A split bar of the current tab is being dragged.
BOOL IsSplitTracking(const CPageViewWnd* view);
// The current tab shows one area zoomed to the whole page.
BOOL IsSplitZoomed(const CPageViewWnd* view);
CToolMgr* ToolMgrOf(const CPageViewWnd* view);
// The main frame that shows a document: the main frame of its first view
// that has a window (GetMainFrameOfWnd); null when it has none.
CWnd* MainFrameOfDocument(CDocument* doc);
// The page record of the tab whose split holds the frame; null when the
// frame is not in a page view.
CPageRecord* PageOfFrame(const CPaneFrame* frame);
// With the page's shared symbol on, the other tabs follow the symbol.
void SyncSymbolAcrossTabs(CPageViewWnd* view, const CString& symbol);
// A symbol chosen in `source` goes to the page view (CPageViewWnd::OnPaneSymbol).
void PaneSymbol(CPageViewWnd* view, CPaneWnd* source, const CString& id, BOOL openPage, BOOL link,
                const CString& text, int inputArg);
// The page's link-group cursor while its link dialog is up.
BOOL LinkCursor(const CPageViewWnd* view, HCURSOR* cursor);

} // namespace panelink
