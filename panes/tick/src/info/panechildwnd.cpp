/*
 * Connects a child window to whatever hosts it by walking up the parent chain until it meets a
 * CTickPaneWnd or another window that implements a host interface. Stock key, mode data, colours
 * and memory DC are requested from that host on each call and come back null when none is found.
 * The order methods first run a hit test, then pass the hit on to the main frame, an order target
 * or the quote window code. The hit tests in this class report no hit.
 */
#include "panes/tick/info/panechildwnd.h"
#include "panes/tick/quote/tickquotewnd.h"

#include "panes/quotelist/frameorderentry.h"
#include "common/base/appwnd.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneservices.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"

IMPLEMENT_DYNCREATE(CPaneChildWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CPaneChildWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_MESSAGE(0x607, OnToolNotice)
END_MESSAGE_MAP()

namespace {

// ::GetParent also returns the owner of a popup window, so the walk can continue from a popup to
// its owner.
CWnd* ParentOf(CWnd* w) {
    if (!w || !w->GetSafeHwnd()) return nullptr;
    HWND parent = ::GetParent(w->GetSafeHwnd());
    return parent ? CWnd::FromHandle(parent) : nullptr;
}

} // namespace

CPaneChildWnd::CPaneChildWnd() = default;
CPaneChildWnd::~CPaneChildWnd() = default;

// Before the window is created there is no parent to query, so the walk starts at m_pHostWnd
// instead.
CWnd* CPaneChildWnd::GetParentPane() {
    if (GetSafeHwnd()) return ParentOf(this);
    return m_pHostWnd;
}

// The nearest host wins, and at most one of the two pointers is set. A window that is both counts
// as a pane.
CPaneChildWnd::Host CPaneChildWnd::FindHost() {
    for (CWnd* w = GetParentPane(); w; w = ParentOf(w)) {
        if (auto* pane = dynamic_cast<CTickPaneWnd*>(w)) return Host{pane, nullptr};
        if (auto* other = dynamic_cast<IPaneChildHost*>(w)) return Host{nullptr, other};
    }
    return Host{};
}

CStockKey* CPaneChildWnd::GetStockKey() {
    const Host h = FindHost();
    if (h.pane) return h.pane->GetStockKey();
    return h.other ? h.other->GetPaneChildStockKey() : nullptr;
}

CDC* CPaneChildWnd::GetMemDC(int cx, int cy, BOOL flag) {
    const Host h = FindHost();
    if (h.pane) return GetSharedMemDC(cx, cy, flag);
    return h.other ? h.other->GetPaneChildMemDC(cx, cy, flag) : nullptr;
}

CTickModeData* CPaneChildWnd::GetHostModeData() {
    const Host h = FindHost();
    if (h.pane) return h.pane->GetTickModeData(1);
    return h.other ? h.other->GetPaneChildModeData() : nullptr;
}

// Passes over hosts that are not tick panes. On success, direct receives the window just below the
// pane on the path, which is this window itself if the pane is its parent; without a pane it is
// left untouched.
CTickPaneWnd* CPaneChildWnd::FindHostTickPane(CWnd** direct) {
    CWnd* below = this;
    for (CWnd* w = GetSafeHwnd() ? ParentOf(this) : GetParentPane(); w; below = w, w = ParentOf(w)) {
        if (auto* pane = dynamic_cast<CTickPaneWnd*>(w)) {
            if (direct) *direct = below;
            return pane;
        }
    }
    return nullptr;
}

BOOL CPaneChildWnd::IsInTickPane() {
    for (CWnd* w = GetParentPane(); w; w = ParentOf(w))
        if (dynamic_cast<CTickPaneWnd*>(w)) return TRUE;
    return FALSE;
}

CColorSet* CPaneChildWnd::GetColorSet() {
    const Host h = FindHost();
    if (h.pane) return GetColorSetOfWnd(h.pane);
    return h.other ? h.other->GetPaneChildColorSet() : nullptr;
}

// Writes 1 even though it reports no hit, so callers must test the result before using the price.
BOOL CPaneChildWnd::HitTestPrice(CPoint, double* price) {
    if (price) *price = 1;
    return FALSE;
}

// Offers the price to the first tick pane or order target up the chain and stops there, even if
// that one refuses. With probeOnly the route stays -1 and the page is not told about the symbol.
BOOL CPaneChildWnd::TryOrderAt(int x, int y, BOOL probeOnly) {
    double price = 0;
    if (!HitTestPrice(CPoint(x, y), &price)) return FALSE;
    CStockKey* key = GetStockKey();
    if (!key) return FALSE;
    for (CWnd* w = GetParentPane(); w; w = ParentOf(w)) {
        if (auto* pane = dynamic_cast<CTickPaneWnd*>(w)) {
            // A page view may give the orders of its pane children their own
            // route; a probe only asks whether an order could start.
            int route = -1;
            if (!probeOnly)
                if (const CPageViewWnd* view = pane->GetPageView()) route = view->GetPaneChildOrderRoute();
            auto* main = dynamic_cast<IFrameOrderEntry*>(GetMainFrameOfWnd(pane));
            if (!main || !main->OpenOrderEntryAtPrice(key, price, 0, probeOnly, route)) return FALSE;
            if (!probeOnly) pane->NotifyPageSymbol(key->GetID(), FALSE, TRUE, "", 0);
            return TRUE;
        }
        if (auto* target = dynamic_cast<IPaneChildOrderTarget*>(w))
            return target->OpenPaneChildOrder(key, price, probeOnly);
    }
    return FALSE;
}

BOOL CPaneChildWnd::GetFieldAt(CPoint, int* field) {
    if (field) *field = 1;
    return FALSE;
}

// Needs a real tick pane above, so under another kind of host it returns FALSE. With cursorOnly
// the page's symbol is left alone.
BOOL CPaneChildWnd::HandleFieldClick(CPoint point, BOOL cursorOnly) {
    int field = 1;
    if (!GetFieldAt(point, &field)) return FALSE;
    CStockKey* key = GetStockKey();
    CTickPaneWnd* pane = GetHostTickPane();
    if (!key || !pane) return FALSE;
    if (!CTickQuoteWnd::OpenOrderEntryFrom(this, key, field, cursorOnly)) return FALSE;
    if (!cursorOnly) pane->NotifyPageSymbol(key->GetID(), FALSE, TRUE, "", 0);
    return TRUE;
}

// Calls CWnd directly, so creation handling in CTickChildWnd is bypassed; the mouse and cursor
// handlers below do likewise.
int CPaneChildWnd::OnCreate(LPCREATESTRUCT lpcs) { return CWnd::OnCreate(lpcs) == -1 ? -1 : 0; }

void CPaneChildWnd::OnLButtonDown(UINT flags, CPoint point) { CWnd::OnLButtonDown(flags, point); }
void CPaneChildWnd::OnMouseMove(UINT flags, CPoint point) { CWnd::OnMouseMove(flags, point); }

BOOL CPaneChildWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    return CWnd::OnSetCursor(pWnd, hitTest, message);
}

LRESULT CPaneChildWnd::OnToolNotice(WPARAM, LPARAM) { return 0; }
