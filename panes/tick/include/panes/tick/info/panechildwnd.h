#pragma once
// The base of the small windows that show one aspect of a host's symbol
// inside a host window: the mini K-line chart (CPaneKWnd) and the other
// pieces of the integrated information window.
//
// A pane child is a tick child (CTickChildWnd) that may sit anywhere below a
// tick pane or below another host (IPaneChildHost, the mini trade's quote
// window), not only as the host's direct child: every host query (symbol
// key, memory DC, settings, colours) walks up from the parent to the first
// tick pane or other host. Below a tick pane the child draws through the
// program's shared memory DC, below another host through that host's. The
// host is given before the window exists, through SetParentPane when it is
// a tick pane and SetHostWnd otherwise.
//
// Pane children never take drawing tools, skip the tick child's creation
// steps (they read the colours from the host each time) and can open order
// entry at a price under the mouse (TryOrderAt, on a HitTestPrice of the
// subclass).
#include "panes/tick/info/panechildhost.h"
#include "panes/tick/pane/tickchildwnd.h"

class CPaneChildWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CPaneChildWnd)
public:
    CPaneChildWnd();
    ~CPaneChildWnd() override;

    // ---- host queries of the tick child base ----
    CWnd* GetParentPane() override;
    CStockKey* GetStockKey() override;
    CDC* GetMemDC(int cx, int cy, BOOL flag) override;
    CTickModeData* GetHostModeData() override;
    CTickPaneWnd* FindHostTickPane(CWnd** direct) override;
    BOOL IsToolTarget() override { return FALSE; }
    // Pane children never take drawing tools: no tool may be used here, no
    // tool host window, and the tools' mouse routing does nothing.
    BOOL CanUseTool(int) override { return FALSE; }
    CWnd* GetParentWnd() override { return nullptr; }
    BOOL OnToolMouse(UINT, UINT, int, int) override { return 0; }

    // ---- own operations ----
    // Two reserved slots: nothing.
    virtual void ReservedChildHook1() {}
    virtual void ReservedChildHook2() {}
    // The tick pane above, whatever window lies between.
    virtual CTickPaneWnd* GetHostTickPane() { return FindHostTickPane(nullptr); }
    // The host of a window not yet made, when that host is no tick pane.
    virtual void SetHostWnd(CWnd* host) { m_pHostWnd = host; }
    // Whether some window from GetParentPane upwards is a tick pane.
    virtual BOOL IsInTickPane();
    // The colour scheme of the tick pane or other host above, or null.
    virtual CColorSet* GetColorSet();
    // Whether `point` lies on an orderable price and that price. The base
    // has no prices: FALSE, *price 1.
    virtual BOOL HitTestPrice(CPoint point, double* price);
    // The quote field drawn under `point`, or FALSE (*field 1). The base has
    // no fields.
    virtual BOOL GetFieldAt(CPoint point, int* field);
    // A double click (cursorOnly FALSE) or the cursor over the field under
    // `point`: inside a tick pane the main frame's order entry acts on that
    // field of the symbol (with cursorOnly it only sets its cursor); after
    // a double click it accepts, the page is told the symbol. TRUE when the
    // main frame accepted.
    BOOL HandleFieldClick(CPoint point, BOOL cursorOnly);

    // Order entry at the price under (x, y) in client coordinates: with
    // `probeOnly` it only tells whether an order could start there (the
    // cursor); otherwise the order entry opens and the tick pane makes the
    // symbol its page's current symbol. Inside a tick pane the main frame's
    // order entry takes it (on the route the page view gives its pane
    // children); inside an order target (IPaneChildOrderTarget) that target.
    BOOL TryOrderAt(int x, int y, BOOL probeOnly);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    LRESULT OnToolNotice(WPARAM, LPARAM);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The first tick pane or other host from GetParentPane upwards.
    struct Host {
        CTickPaneWnd* pane = nullptr;
        IPaneChildHost* other = nullptr;
    };
    Host FindHost();

    CWnd* m_pHostWnd = nullptr;
};
