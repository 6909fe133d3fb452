// The K-line chart pane drawn into a device context: the page's print and
// its saved picture draw every pane with DrawContent, and the pane's parts
// are child windows, so each draws itself at its place in the pane.
#include "panes/kchart/kchartpanewnd.h"

#include "chart/tabasewnd.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qviconbutton.h"
#include "pages/view/paneservices.h"
#include "panes/kchart/inspwnd.h"

#include <algorithm>

namespace {

// The rectangle of a shown child window in its parent's client area; empty
// for a missing or hidden window.
CRect ShownRectIn(CWnd* parent, CWnd* child) {
    CRect r(0, 0, 0, 0);
    if (!child || !child->GetSafeHwnd() || !(child->GetStyle() & WS_VISIBLE)) return r;
    child->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
}

} // namespace

void CKChartPaneWnd::DrawContent(CDC* pDC, int scale) {
    if (!pDC || !GetSafeHwnd() || !m_chart || !m_chart->GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    // The program's one memory DC (the final picture when no child view of
    // the main frame is active); drawn there at scale 1 and copied over.
    const int finalTarget = GetActiveChildView() ? 0 : 1;
    CDC* mem = GetSharedMemDC(client.Width(), client.Height(), finalTarget);
    CDC* dc = mem ? mem : pDC;
    const int f = mem ? 1 : std::max(scale, 1);

    CColorSet* colors = GetChartColorSet();
    dc->FillSolidRect(&client, colors ? colors->GetColor(20) : RGB(0, 0, 0));

    // Each part with the DC's origin moved to its place in the pane.
    auto drawAt = [&](const CRect& r, auto draw) {
        if (r.IsRectEmpty()) return;
        const CPoint origin = dc->GetViewportOrg();
        dc->SetViewportOrg(origin.x + f * r.left, origin.y + f * r.top);
        draw();
        dc->SetViewportOrg(origin);
    };
    if (CInspectWnd* panel = m_inspect.get())
        drawAt(ShownRectIn(this, panel), [&] { panel->Draw(dc); });
    drawAt(ShownRectIn(this, m_chart), [&] { m_chart->PrintToDC(dc, f); });
    // A scroll bar draws itself at its place in this pane's client area on a
    // DC whose origin is the pane's; only the memory DC has that origin.
    if (mem) {
        for (CFlatScrollbar* bar : {m_hScroll.get(), m_vScroll.get()})
            if (!ShownRectIn(this, bar).IsRectEmpty()) bar->Printing(dc);
    }
    for (const auto& button : m_buttons) {
        const CRect r = ShownRectIn(this, button.get());
        drawAt(r, [&] { button->Printing(dc, 0, 0, f * r.Width(), f * r.Height()); });
    }
    // Into a view's print or preview in tiles, else in one copy.
    if (mem) CopyDCRegion(pDC, mem, client.left, client.top, client.right, client.bottom, finalTarget);
}
