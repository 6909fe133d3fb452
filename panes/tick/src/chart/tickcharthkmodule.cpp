// The Hong Kong page's intraday tick chart: computing and painting (see
// tickcharthkmodule.h; the drawing-tool host is in tickcharthkmodule_tools.cpp).
#include "panes/tick/chart/tickcharthkmodule.h"

#include "common/frame/framepages.h"
#include "common/base/appwnd.h"
#include "chart/chartcommand.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "common/paint/colorset.h"
#include "common/stock/tradesessions.h"
#include "dizi/fontref.h"
#include "pages/view/paneservices.h"
#include "panes/tick/hk/hkpagewnd.h"
#include "panes/tick/hk/tickhkmodules.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "ridaravir/drawfunc.h"
#include "win32/encoding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

// Computes the price and volume scales of a two-session intraday chart and paints it from copies
// of the results. The symbol's key and the mode settings are bound into the axis, layout and
// compare helpers, which work out range, labels and label widths; CopyAxes then brings these into
// members that painting and hit testing read. Data notifications, resizing and symbol changes redo
// as much of that chain as they need and invalidate the window. The rest connects the chart with
// the pane's drawing tool, of which one chart at a time is the target, and answers tooltips with
// the names of the lines under the mouse.
IMPLEMENT_DYNCREATE(CTickChartHKModuleWnd, CTickChildWnd)

namespace {

constexpr int kTrades = 1;
// Tick times are seconds counted from midnight, as the divisions in TickTimeText show, so 34200
// means 09:30:00.
constexpr int kTime = 47;
constexpr int kPrice = 48;
constexpr BYTE kDotted = 170;
constexpr BYTE kDashed = 204;
// The drawing tool changed (wParam the tool, lParam 1 on).
constexpr UINT kMsgToolChanged = 0x603;

bool Missing(int v) { return v == QV_MISSING; }
// The missing marker is tested apart from the sign, so the answer does not depend on which value
// QV_MISSING has.
bool Positive(int v) { return v != QV_MISSING && v > 0; }

// The series colour of compare line i.
int SeriesColour(int i) { return i <= 9 ? 79 + i : 124 + i; }

} // namespace

// The ANSI and the wide tooltip request share one handler, which tells them apart by the
// notification code.
BEGIN_MESSAGE_MAP(CTickChartHKModuleWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
    ON_WM_SHOWWINDOW()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CTickChartHKModuleWnd::CTickChartHKModuleWnd() = default;

// The list is also cleared in OnDestroy and when the child is hidden; this call covers an object
// that goes away without either.
CTickChartHKModuleWnd::~CTickChartHKModuleWnd() { CChartCompareList::Clear(m_compare); }

BOOL CTickChartHKModuleWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CTickChildWnd::PreCreateWindow(cs)) return FALSE;
    // Keeps the chart's own painting out of the two label windows that OnCreate makes as its
    // children.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

CStockKey* CTickChartHKModuleWnd::GetStockKey() { return hkmodule::HostKey(this); }

BOOL CTickChartHKModuleWnd::IsParentReady() { return hkmodule::HostReady(this); }

CTickModeData* CTickChartHKModuleWnd::Settings() { return GetHostModeData(); }

// A null key reads as a missing field, so callers need one test for both cases.
int CTickChartHKModuleWnd::GetQuoteField(CStockKey* key, int field) { return key ? key->GetField(field) : QV_MISSING; }

BOOL CTickChartHKModuleWnd::AreToolsEnabled() {
    auto* frame = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(this));
    if (!frame || !frame->GetActivePageDocument()) return FALSE;
    CWnd* view = frame->GetActiveViewWnd();
    // The tools need an active page whose view window exists and has at least one child window.
    return view && view->GetSafeHwnd() && ::GetWindow(view->GetSafeHwnd(), GW_CHILD) != nullptr;
}

// Returns 0 when there is no symbol or no usable date; MoveDataCursorToNewest takes 0 as a reason
// to leave the cursor alone.
int CTickChartHKModuleWnd::GetTradingDate() {
    CStockKey* key = GetStockKey();
    const int date = GetQuoteField(key, 3);
    return Positive(date) ? date : 0;
}

int CTickChartHKModuleWnd::GetNewestTick() {
    CStockKey* key = GetStockKey();
    if (!key) return -1;
    // Walks back from the end of the buffer and passes over rows whose time is 0 or missing or
    // whose price is 0. With 50 rows of which the last two have no time, the result is 47.
    for (int i = key->GetTickCurrentIndex(kTrades) - 1; i >= 0; --i) {
        const int t = key->GetTickField(kTrades, i, kTime);
        if (t != 0 && !Missing(t) && key->GetTickField(kTrades, i, kPrice) != 0) return i;
    }
    return -1;
}

CString CTickChartHKModuleWnd::TickTimeText(int tick) {
    CStockKey* key = GetStockKey();
    const int t = key && tick >= 0 ? key->GetTickField(kTrades, tick, kTime) : QV_MISSING;
    CString text;
    // A missing key, a negative index and a missing time all end here as dashes. Otherwise 34205
    // gives 9 hours, 570 % 60 = 30 minutes and 5 seconds, so "09:30:05".
    if (Missing(t) || t < 0) text = "--:--:--";
    else text.Format("%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    return text;
}

// ---- computing ----

void CTickChartHKModuleWnd::BindParts(CStockKey* key) {
    // Gives the helpers the same key and settings, then the time axis and the label widths. The
    // key may be null. Run it before any recalculation, because the symbol, the settings or the
    // widths may have changed since the last one.
    CTickModeData* settings = Settings();
    m_sessions.Bind(key, settings);
    m_font.Bind(key, settings);
    m_layout.Bind(key, settings);
    m_price.BindAll(key, settings);
    m_volume.BindAll(key, settings);
    // The compare list gets no key of its own here, since it is pointed at one symbol at a time
    // with SetKey; its layout still follows the main symbol so that its plot is the same one.
    m_compareList.Bind(nullptr, settings);
    m_compareList.GetLayout().Bind(key, settings);
    // ReadSessions repeats these three calls after changing m_time; an axis left out would place
    // its times by the old sessions.
    m_price.SetTimeAxis(m_time);
    m_volume.SetTimeAxis(m_time);
    m_compareList.CopyTimeAxis(m_time);
    for (CChartLayout* layout : {&m_layout, &m_price.GetLayout(), &m_volume.GetLayout(), &m_compareList.GetLayout()})
        layout->SetLabelWidths(m_priceLabelWidth, m_volumeLabelWidth);
}

void CTickChartHKModuleWnd::ReadSessions() {
    int starts[2] = {0, 0}, ends[2] = {0, 0};
    // When the sessions can't be read, the earlier ones stay in force in m_start, m_end and
    // m_time.
    if (!m_sessions.Read(starts, ends)) return;
    for (int i = 0; i < 2; ++i) {
        m_start[i] = starts[i];
        m_end[i] = ends[i];
    }
    // The argument order is both starts first and then both ends, not start and end in pairs.
    m_time.Set(starts[0], starts[1], ends[0], ends[1]);
    m_price.SetTimeAxis(m_time);
    m_volume.SetTimeAxis(m_time);
    m_compareList.CopyTimeAxis(m_time);
}

void CTickChartHKModuleWnd::RecalcPrice(CDC* pDC) {
    BOOL changed = FALSE;
    // The order matters: labels are chosen from the range, and the width is measured from the
    // labels. The changed flag is dropped because callers of this function redo the labels in
    // either case.
    m_price.CalcRange(&m_compare, &changed);
    m_price.CalcLabels(pDC, this);
    m_price.CalcLabelWidth(pDC);
}

void CTickChartHKModuleWnd::RecalcVolume(CDC* pDC) {
    BOOL changed = FALSE;
    // The maximum is taken over the minute buckets, so they are built first; labels and their
    // width follow from the maximum.
    m_volume.BuildBuckets();
    m_volume.CalcMax(&changed);
    m_volume.CalcLabels(pDC, this);
    m_volume.CalcLabelWidth(pDC);
}

void CTickChartHKModuleWnd::CopyAxes() {
    // Painting and hit testing read these members, not the axis objects, so a recalculation takes
    // effect for them only after this copy.
    m_price.GetRange(m_high, m_low);
    std::copy(m_price.GetLabels(), m_price.GetLabels() + CChartPriceAxis::kLabels, m_priceLabels);
    m_priceLabelWidth = m_price.GetLabelWidth();
    m_maxVolume = m_volume.GetMax();
    m_volumeLabelWidth = m_volume.GetLabelWidth();
    std::copy(m_volume.GetLabels(), m_volume.GetLabels() + CChartVolumeAxis::kLabels, m_volumeLabels);
    m_volume.CopyBuckets(m_minuteTimes, m_minuteVolumes);
    // The main layout needs the new widths at once; the layouts inside the helpers receive them at
    // the next BindParts.
    m_layout.SetLabelWidths(m_priceLabelWidth, m_volumeLabelWidth);
}

void CTickChartHKModuleWnd::FullRecompute() {
    // High and low both 0 stand for "no range": the price labels, the price lines and the hit test
    // give up on that pair.
    m_high = m_low = 0;
    m_price.SetRange(0, 0);
    m_minuteTimes.clear();
    m_minuteVolumes.clear();
    m_maxVolume = 0;
    CStockKey* key = GetStockKey();
    // The key has to be bound before ReadSessions, which asks the bound m_sessions for the trading
    // hours.
    BindParts(key);
    ReadSessions();
    m_compareList.Rebuild(m_compare);
    // The list of other symbols is refilled from the compare list just rebuilt, so the two hold
    // the same keys in the same order.
    OtherSymbols().Clear();
    for (CStockKey* other : m_compare) OtherSymbols().Add(other);
    if (key) {
        // Before the window exists a null window yields a screen DC, which is enough for measuring
        // text.
        CClientDC dc(GetSafeHwnd() ? this : nullptr);
        RecalcPrice(&dc);
        RecalcVolume(&dc);
        // the label widths move the plot: once more with the new widths
        CopyAxes();
        // This second binding is what carries the widths stored by CopyAxes into the layouts
        // inside the price, volume and compare helpers.
        BindParts(key);
        RecalcPrice(&dc);
        RecalcVolume(&dc);
        CopyAxes();
    }
    // Stands outside the key test so that a chart that has lost its symbol is repainted too, as an
    // empty background.
    if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

void CTickChartHKModuleWnd::Reload() {
    FullRecompute();
    // Paints at once instead of waiting for the message queue to reach the paint message.
    if (GetSafeHwnd()) UpdateWindow();
}

void CTickChartHKModuleWnd::ApplyHostSettings() {
    // Without a window nothing is lost by returning, as BindParts fetches the settings afresh at
    // each recompute.
    if (!GetSafeHwnd()) return;
    Reload();
    InvalidateRect(nullptr, FALSE);
}

void CTickChartHKModuleWnd::MoveDataCursorToNewest(int mode) {
    CStockKey* key = GetStockKey();
    CToolMgr* mgr = GetToolMgr();
    const int date = GetTradingDate();
    // Symbol, tool manager, date and, below, a usable tick are all required; if one is absent the
    // cursor and the follow state stay as they are.
    if (!key || !mgr || date == 0) return;
    const int last = GetNewestTick();
    if (last < 0) return;
    mgr->UpdateValue(this, TRUE, key->GetTickField(kTrades, last, kPrice), date, last);
    mgr->EndUpdate(this, mode == 1 ? TRUE : FALSE);
    // Placing the cursor on the newest tick also turns following on, so later notifications keep
    // moving it through FollowDataCursor.
    m_follow = TRUE;
    SetFollowLatest(TRUE);
}

void CTickChartHKModuleWnd::FollowDataCursor() {
    CToolMgr* mgr = GetToolMgr();
    // A cursor that is not following the latest tick stays where it is, and so does one attached
    // to another chart.
    if (mgr && mgr->IsToolOn(this) && IsFollowLatest()) MoveDataCursorToNewest(0);
}

// ---- the tick-child protocol ----

void CTickChartHKModuleWnd::OnSymbolChanged() {
    if (CToolMgr* mgr = GetToolMgr()) {
        // Read before CancelTool, because afterwards it could no longer tell whether the tool was
        // on this chart and has to be attached again.
        const BOOL attached = mgr->IsToolOn(this);
        CancelTool();
        // Calls the base handler directly; this class's own OnLButtonDown would also make the
        // chart the pane's tool target.
        CTickChildWnd::OnLButtonDown(0, CPoint(0, 0));
        FullRecompute();
        if (attached) {
            // By now FullRecompute has set up the new symbol's scales, so the cursor is placed and
            // the tool attached against those and not the old ones.
            MoveDataCursorToNewest(0);
            AttachTool();
        }
        return;
    }
    FullRecompute();
}

void CTickChartHKModuleWnd::OnShowChild(BOOL shown) {
    if (!shown) {
        // Hiding drops the compare symbols; the Rebuild inside FullRecompute makes the list again
        // when the chart is shown.
        CChartCompareList::Clear(m_compare);
        return;
    }
    FullRecompute();
}

void CTickChartHKModuleWnd::OnDataReload() {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    if (mgr->IsToolOn(this)) {
        // Detaching and attaching again lets the tool start afresh on the reloaded data, and
        // following is switched back on with it.
        CancelTool();
        AttachTool();
        m_follow = TRUE;
        SetFollowLatest(TRUE);
    }
    m_high = m_low = 0;
    m_minuteTimes.clear();
    m_minuteVolumes.clear();
    m_maxVolume = 0;
    ReadSessions();
    if (m_compareList.IsShown()) {
        for (CStockKey* other : m_compare) {
            // The compare symbols have buffers of their own, so each is emptied and requested
            // again here.
            other->ClearBuffer(1);
            other->UpdateQuote();
            other->UpdateData(1);
        }
        if (CStockKey* key = GetStockKey()) {
            BindParts(key);
            CClientDC dc(GetSafeHwnd() ? this : nullptr);
            RecalcPrice(&dc);
            RecalcVolume(&dc);
            CopyAxes();
        }
    }
    if (GetSafeHwnd()) {
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
}

void CTickChartHKModuleWnd::OnToolActivate(BOOL active) {
    if (active) MoveDataCursorToNewest(1);
}

namespace {

// The pane's drawing-tool target: on the Hong Kong page the chart page its
// chart container shows.
CTickChildWnd* TargetOf(CTickPaneWnd* pane) {
    // A null pane fails the cast and falls through to the null result, so callers may pass the
    // outcome of a host search unchecked.
    if (auto* page = dynamic_cast<CHKPageWnd*>(pane)) return page->GetHKToolTarget();
    return pane ? pane->GetToolTarget() : nullptr;
}

} // namespace

// True for at most one chart of a pane at a time; OnMouseMove uses it to keep the others from
// driving the tool.
BOOL CTickChartHKModuleWnd::IsToolTarget() { return TargetOf(FindHostTickPane(nullptr)) == this ? TRUE : FALSE; }

void CTickChartHKModuleWnd::OnVDDataNotify(WPARAM wKind, LPARAM data, BOOL forThisSymbol) {
    const int kind = static_cast<int>(wKind);
    CStockKey* key = GetStockKey();
    // Compare symbols are handled first and the chart's own symbol second. Both parts only
    // recalculate and note what became stale, in whole or dirty; the copy to the members and the
    // repaint come once at the end.
    if (!GetSafeHwnd()) return;
    CRect dirty;
    bool whole = false;
    std::vector<CStockKey*> concerned;
    // Each compare symbol receives the notification before any scale is computed, since CalcRange
    // looks at the entire list and should not mix updated and stale symbols.
    for (CStockKey* other : m_compare)
        if (other->OnVDSDataNotify(wKind, data)) concerned.push_back(other);
    if (concerned.empty() && !forThisSymbol) return;
    CClientDC dc(this);
    for (CStockKey* other : concerned) {
        if (!key) continue;
        BindParts(key);
        switch (kind) {
        case 3:
            // The quote is refreshed even while the compare lines are hidden; only the scale work
            // depends on their being shown.
            other->UpdateQuote();
            if (m_compareList.IsShown()) {
                BOOL changed = FALSE;
                m_price.CalcRange(&m_compare, &changed);
                m_price.CalcLabels(&dc, this);
                m_price.CalcLabelWidth(&dc);
                // A new range can bring price labels of another width, and that moves the plot the
                // volume part is laid out in.
                if (changed) RecalcVolume(&dc);
                whole = true;
            }
            break;
        case 4:
        case 5:
        case 6: {
            // Kinds 4 and 5 count only if the symbol's ticks really were updated, while kind 6
            // goes ahead without that check.
            if (!m_compareList.IsShown() || (kind != 6 && !other->IsTickUpdated(kTrades))) break;
            BOOL changed = FALSE;
            m_price.CalcRange(&m_compare, &changed);
            if (changed || kind == 6) {
                m_price.CalcLabels(&dc, this);
                m_price.CalcLabelWidth(&dc);
                if (changed) RecalcVolume(&dc);
                whole = true;
            } else {
                // With the range unchanged the existing picture stays valid, so only the strip
                // around the new tick is repainted. The union collects the strips when several
                // compare symbols have news in one call.
                m_compareList.SetKey(other);
                dirty.UnionRect(&dirty, m_compareList.CalcNewTickRect(this));
            }
            break;
        }
        default: break;
        }
    }
    if (forThisSymbol && key) {
        switch (kind) {
        case 1:
        case 2:
            // Clears the old range in the members and in the axis, so that CalcRange does not
            // start from the previous limits.
            m_high = m_low = 0;
            m_price.SetRange(0, 0);
            // Binding comes first here as well, since the sessions, the compare list and both
            // scales are worked out from the bound key.
            BindParts(key);
            ReadSessions();
            m_compareList.Rebuild(m_compare);
            RecalcPrice(&dc);
            RecalcVolume(&dc);
            whole = true;
            break;
        case 3:
            m_high = m_low = 0;
            BindParts(key);
            ReadSessions();
            RecalcPrice(&dc);
            RecalcVolume(&dc);
            whole = true;
            FollowDataCursor();
            break;
        case 4:
        case 5: FollowDataCursor(); break;
        case 6:
            m_high = m_low = 0;
            m_price.SetRange(0, 0);
            BindParts(key);
            RecalcPrice(&dc);
            RecalcVolume(&dc);
            whole = true;
            FollowDataCursor();
            break;
        default: break;
        }
    }
    CopyAxes();
    if (whole) InvalidateRect(nullptr, FALSE);
    else if (!dirty.IsRectEmpty()) InvalidateRect(&dirty, FALSE);
    // Without an invalidated area there is nothing to paint, so the synchronous update is skipped.
    if (whole || !dirty.IsRectEmpty()) UpdateWindow();
}

// ---- painting ----

BOOL CTickChartHKModuleWnd::CalcAreas(CChartLayout::Areas& out) {
    if (!GetSafeHwnd()) return FALSE;
    CRect client;
    GetClientRect(&client);
    // Paint sets the same widths before its own layout; if the two differed, the hit test would
    // look for lines beside where they were drawn.
    m_layout.SetLabelWidths(m_priceLabelWidth, m_volumeLabelWidth);
    return m_layout.Calc(nullptr, client, out);
}

void CTickChartHKModuleWnd::OnDraw(CDC* pDC) {
    // Only a real paint DC is served here; drawing into any other DC goes through DrawToDC.
    if (!dynamic_cast<CPaintDC*>(pDC)) return;
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetSharedMemDC(client.Width(), client.Height());
    // If no memory DC can be had, the chart is drawn straight to the window and the final copy is
    // skipped.
    CDC* dc = mem ? mem : pDC;
    dc->FillSolidRect(&client, SchemeColor(20));
    Paint(dc, TRUE);
    if (!pDC->IsPrinting()) pDC->IntersectClipRect(&client);
    // The rubber band goes into the same buffer as the chart, before the copy, so both appear in
    // one step without flicker.
    if (CToolMgr* mgr = GetToolMgr(); mgr && !IsNoRubberBandAfterPaint()) mgr->DrawRubberBand(this, dc, FALSE);
    if (mem) pDC->BitBlt(0, 0, client.Width(), client.Height(), mem, 0, 0, SRCCOPY);
}

// Draws with the scales as they stand: nothing is bound or copied, and the drawing tool's rubber
// band is left out.
void CTickChartHKModuleWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    Paint(pDC, FALSE);
}

void CTickChartHKModuleWnd::Paint(CDC* pDC, BOOL bind) {
    CStockKey* key = GetStockKey();
    // The window paint binds again and takes over the helpers' latest results, so what is drawn
    // agrees with the current key and settings.
    if (bind) {
        BindParts(key);
        CopyAxes();
    }
    CRect client;
    GetClientRect(&client);
    CChartLayout::Areas a;
    m_layout.SetLabelWidths(m_priceLabelWidth, m_volumeLabelWidth);
    // Without a symbol or a usable layout the caller's background fill is all that shows.
    if (!key || !m_layout.Calc(pDC, client, a)) return;
    // Kept for OnLButtonDblClk, which reacts only inside the plot as last painted.
    m_plot = a.plot;
    pDC->FillSolidRect(&a.plot, SchemeColor(41));
    m_drawnHours.RemoveAll();
    // Later steps paint over earlier ones: grid lines and labels first, then borders and volume
    // bars, and the price lines on top.
    DrawTimeAxis(pDC, a);
    DrawPriceLabels(pDC, a);
    DrawVolumeLabels(pDC, a);
    DrawBorders(pDC, a);
    DrawVolumeBars(pDC, a);
    DrawPriceLines(pDC, a);
}

void CTickChartHKModuleWnd::DrawTimeAxis(CDC* pDC, const CChartLayout::Areas& a) {
    CFontRef* font = m_font.GetFont();
    if (!font || a.time.IsRectEmpty()) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    const CSize zero = pDC->GetTextExtent("0");
    // A plot narrower than two digits or lower than one gets no time axis; the font is put back
    // first because this path leaves early.
    if (a.plot.Width() < 2 * zero.cx || a.plot.Height() < zero.cy) {
        pDC->SelectObject(old);
        return;
    }
    const int gap = std::max<int>(zero.cx, 3);
    // Far enough to the left that the first label always passes the gap test below.
    int lastEnd = INT_MIN / 2;
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(SchemeColor(20));
    pDC->SetTextColor(SchemeColor(74));
    for (int s = 0; s < 2; ++s) {
        const int start = m_time.GetStart(s), end = m_time.GetEnd(s);
        // An unset or empty session gets no marks.
        if (start < 0 || end < 0 || start == end) continue;
        // Rounds the start up to a full hour: 34200 (9:30) gives 37799 / 3600 = 10, while 36000
        // (10:00) stays 10.
        int first = (start + 3599) / 3600;
        // When the second session begins at the moment the first one ends, that hour is already
        // marked. With both at 43200, first goes from 12 to 13. The remainder by a day compares
        // the clock times even if one value counts past midnight.
        if (s == 1 && m_time.GetEnd(0) % 86400 == start % 86400) ++first;
        for (int hour = first; hour <= end / 3600; ++hour) {
            const int x = m_time.TimeToX(a.plot, hour * 3600);
            CString label;
            // Hours past midnight count on from 24, so hour 25 is written as 1:00.
            label.Format("%d:00", hour % 24);
            const CSize size = pDC->GetTextExtent(label);
            const int left = x - size.cx / 2;
            // A label that would crowd the previous one or run over the right edge is left out,
            // but its tick mark and grid line are still drawn.
            if (left > lastEnd + gap && left + size.cx < a.time.right) {
                CRect box(left, a.time.top, left + size.cx, a.time.top + size.cy);
                // the marks' fills change the background colour
                pDC->SetBkColor(SchemeColor(20));
                pDC->SetTextColor(SchemeColor(74));
                pDC->ExtTextOut(left, a.time.top, ETO_CLIPPED | ETO_OPAQUE, &box, label, nullptr);
                m_drawnHours.Add(label);
                lastEnd = left + size.cx;
            }
            pDC->FillSolidRect(x, a.plot.bottom, 1, size.cy / 2, SchemeColor(74));
            // No grid line directly beside the plot's left or right edge, where it would merge
            // with the border.
            if (x != a.plot.left + 1 && x != a.plot.right - 1)
                CDrawFunc::DrawArtLine(pDC, x, a.plot.top + 1, x, a.plot.bottom, kDotted, SchemeColor(73), SchemeColor(20));
        }
    }
    pDC->SelectObject(old);
}

void CTickChartHKModuleWnd::DrawPriceLabels(CDC* pDC, const CChartLayout::Areas& a) {
    CStockKey* key = GetStockKey();
    CFontRef* font = m_font.GetFont();
    const int R = CChartPriceAxis::GetReferencePrice(key);
    CChartPriceAxis::Split split;
    if (!key || !font || (m_high == 0 && m_low == 0) || !Positive(R) || a.price.IsRectEmpty()) return;
    // Puts the copied range back into the axis, so that PriceToY maps with the same limits the
    // labels are filtered by.
    m_price.SetRange(m_high, m_low);
    if (!m_price.GetAreas(a.price, split)) return;
    const int refY = m_price.PriceToY(R, split);
    CDrawFunc::DrawArtLine(pDC, a.price.left + 1, refY, a.price.right, refY, kDashed, SchemeColor(90), SchemeColor(20));
    CFont* old = pDC->SelectObject(font->GetFont());
    CString limitUp, limitDown;
    // The limits are compared further down as formatted text, so a label that prints the same as
    // the limit price gets its colours even if the raw numbers differ. A limit that is missing or
    // not positive leaves the string empty and matches nothing.
    if (Positive(key->GetField(10))) key->GetPriceString(key->GetField(10), limitUp, 0);
    if (Positive(key->GetField(11))) key->GetPriceString(key->GetField(11), limitDown, 0);
    pDC->SetBkMode(OPAQUE);
    for (int v : m_priceLabels) {
        // Zero marks an unused label slot, and labels outside the current range have no place in
        // the area.
        if (v == 0 || v < m_low || v > m_high) continue;
        const int y = m_price.PriceToY(v, split);
        CString text = Missing(v) ? CString("--") : m_price.LabelText(v, 0);
        if (text.IsEmpty()) continue;
        COLORREF fore = SchemeColor(27), back = SchemeColor(20);
        if (!limitUp.IsEmpty() && text == limitUp && !m_price.IsChangeRatioLabels()) {
            fore = SchemeColor(347);
            back = SchemeColor(31);
        } else if (!limitDown.IsEmpty() && text == limitDown && !m_price.IsChangeRatioLabels()) {
            fore = SchemeColor(348);
            back = SchemeColor(33);
        } else if (R >= 1 && v > R) {
            fore = SchemeColor(28);
        } else if (R >= 1 && v < R) {
            fore = SchemeColor(29);
        }
        pDC->SetTextColor(fore);
        pDC->SetBkColor(back);
        const CSize size = pDC->GetTextExtent(text);
        CRect box = a.priceLabel;
        // Right-aligned against the plot and centred on y; the clip box keeps a wide text inside
        // the label strip. The opaque background mode set above is what fills in the limit
        // colours.
        pDC->ExtTextOut(a.priceLabel.right - size.cx, y - size.cy / 2, ETO_CLIPPED, &box, text, nullptr);
        // Grid lines close to the dashed reference line are dropped to keep it readable. With refY
        // at 100, a label at 102 gets no line and one at 103 does; index-like symbols only drop a
        // line at the same height.
        const int near = m_price.IsIndexLike() ? 0 : 2;
        if (v != R && std::abs(y - refY) > near && y - a.price.top > 3)
            CDrawFunc::DrawArtLine(pDC, a.price.left + 1, y, a.price.right, y, kDotted, SchemeColor(73), SchemeColor(20));
    }
    pDC->SelectObject(old);
}

void CTickChartHKModuleWnd::DrawVolumeLabels(CDC* pDC, const CChartLayout::Areas& a) {
    CFontRef* font = m_font.GetFont();
    if (!font || !m_volume.IsLinear() || a.volume.IsRectEmpty()) return;
    CFont* old = pDC->SelectObject(font->GetFont());
    // The row height is the digit height plus 8 percent, so 15 pixels give 1620 / 100 = 16.
    const int row = pDC->GetTextExtent("0").cy * 108 / 100;
    pDC->SetBkMode(OPAQUE);
    pDC->SetBkColor(SchemeColor(20));
    pDC->SetTextColor(SchemeColor(21));
    const CString zeroText = m_volume.VolumeText(0, nullptr);
    unsigned previous = 0;
    for (int i = 0; i < CChartVolumeAxis::kLabels; ++i) {
        const unsigned v = m_volumeLabels[i];
        // The first label is drawn even if it is 0; later ones are skipped when empty or equal to
        // the last one drawn.
        if (i > 0 && (v == 0 || v == previous)) continue;
        const CString text = m_volume.VolumeText(v, nullptr);
        // A small volume can be rounded to the same text as zero, which would show a second zero
        // label higher up.
        if (i > 0 && text == zeroText) continue;
        const int y = CChartVolumeAxis::VolumeToY(v, a.volume, m_maxVolume);
        // Too little room below the top edge ends the loop, so the remaining labels are left out
        // along with this one.
        if (y - a.volume.top < row && i > 0) break;
        pDC->SetBkColor(SchemeColor(20));
        pDC->SetTextColor(SchemeColor(21));
        const CSize size = pDC->GetTextExtent(text);
        CRect box = a.volumeLabel;
        pDC->ExtTextOut(a.volumeLabel.right - size.cx, y - size.cy / 2, ETO_CLIPPED, &box, text, nullptr);
        if (v != 0)
            CDrawFunc::DrawArtLine(pDC, a.volume.left + 1, y, a.volume.right, y, kDotted, SchemeColor(73), SchemeColor(20));
        previous = v;
    }
    pDC->SelectObject(old);
}

void CTickChartHKModuleWnd::DrawBorders(CDC* pDC, const CChartLayout::Areas& a) {
    // When there is no separate price area, the frame goes around the entire plot.
    CDrawFunc::DrawChartBorder(pDC, a.price.IsRectEmpty() ? a.plot : a.price, SchemeColor(70));
    CTickModeData* settings = Settings();
    if (settings && settings->GetVolume() == 2 && !a.volume.IsRectEmpty())
        CDrawFunc::DrawChartBorder(pDC, a.volume, SchemeColor(70));
}

void CTickChartHKModuleWnd::DrawVolumeBars(CDC* pDC, const CChartLayout::Areas& a) {
    if (!m_volume.IsLinear() || m_maxVolume == 0 || a.volume.IsRectEmpty()) return;
    CPen pen(PS_SOLID, 1, SchemeColor(75));
    CPen* old = pDC->SelectObject(&pen);
    // Times and volumes are parallel arrays; the shorter one ends the loop, so an index is valid
    // in both.
    for (size_t i = 0; i < m_minuteTimes.size() && i < m_minuteVolumes.size(); ++i) {
        if (m_minuteVolumes[i] == 0) continue;
        const int x = m_time.TimeToX(a.volume, static_cast<int>(m_minuteTimes[i]));
        pDC->MoveTo(x, CChartVolumeAxis::VolumeToY(m_minuteVolumes[i], a.volume, m_maxVolume));
        // LineTo leaves out its end point, so with bottom at 200 the lowest pixel of a bar is row
        // 198.
        pDC->LineTo(x, a.volume.bottom - 1);
    }
    pDC->SelectObject(old);
}

BOOL CTickChartHKModuleWnd::HasTrades(CStockKey* key) { return key && key->GetTickCurrentIndex(kTrades) > 0; }

BOOL CTickChartHKModuleWnd::SessionsOverlap(CStockKey* other) {
    // the shared session test: up to four sessions each, closed intervals
    return ::SessionsOverlap(GetStockKey(), other) ? TRUE : FALSE;
}

void CTickChartHKModuleWnd::DrawPriceLines(CDC* pDC, const CChartLayout::Areas& a) {
    CStockKey* key = GetStockKey();
    const int R = CChartPriceAxis::GetReferencePrice(key);
    if (!key || (m_high == 0 && m_low == 0) || a.price.IsRectEmpty() || !Positive(R)) return;
    m_price.SetRange(m_high, m_low);
    CChartPriceAxis::Split split;
    if (!m_price.GetAreas(a.price, split)) return;
    // Scale mode 3 uses the entire price area as one undivided part. HitMask makes the same
    // replacement, and the two must stay alike or tooltips would miss the drawn lines.
    if (m_price.GetScaleMode() == 3) {
        split = CChartPriceAxis::Split{};
        split.upper = a.price;
        split.single = TRUE;
    }
    CTickModeData* settings = Settings();
    const int width = settings ? std::max(settings->GetLineWidth(), 1) : 1;
    // Each line starts at the first session's opening and at the reference price's height, so the
    // first segment shows the move away from the reference.
    const int startX = m_time.TimeToX(a.price, m_time.GetStart(0));
    const double refY = m_price.PriceToYExact(R, split);
    // compare lines
    if (m_compareList.IsShown()) {
        const int date = key->GetField(3);
        for (size_t i = 0; i < m_compare.size(); ++i) {
            CStockKey* other = m_compare[i];
            const int r = CChartPriceAxis::GetReferencePrice(other);
            // A compare line is drawn only for the same trading date, overlapping sessions, at
            // least one trade and a usable reference price, because it is scaled by that price.
            if (other->GetField(3) != date || !SessionsOverlap(other) || !HasTrades(other) || !Positive(r)) continue;
            // One pixel thinner than the main line but never below 1. The colour goes by the
            // position in the list, so a skipped symbol does not shift the colours of the others.
            CPen pen(PS_SOLID, std::max(width - 1, 1), SchemeColor(SeriesColour(static_cast<int>(i))));
            CPen* old = pDC->SelectObject(&pen);
            pDC->MoveTo(startX, static_cast<int>(refY));
            int lastX = startX;
            bool broken = false;
            const int n = other->GetTickCurrentIndex(kTrades);
            for (int t = 0; t < n; ++t) {
                const int time = other->GetTickField(kTrades, t, kTime);
                const int price = other->GetTickField(kTrades, t, kPrice);
                if (time == 0 || Missing(time) || price == 0 || Missing(price)) continue;
                const int x = m_time.TimeToX(a.price, time);
                // Rescales the price so that equal percentage moves lie at equal heights: with R =
                // 100 and r = 50, a price of 55 is drawn at 110, 10 percent up like the original.
                // The double avoids integer overflow and truncation.
                const double y = m_price.PriceToYExact(static_cast<double>(R) * price / r, split);
                // A negative coordinate means the tick has no place on the axes. The line is
                // interrupted there and resumes with a move at the next valid tick, so no segment
                // bridges the gap.
                if (x < 0 || y < 0) {
                    broken = true;
                    continue;
                }
                // Ticks that would lead back to the left are ignored; otherwise the line would
                // double over itself.
                if (x < lastX) continue;
                if (broken) pDC->MoveTo(x, static_cast<int>(y));
                else pDC->LineTo(x, static_cast<int>(y));
                broken = false;
                lastX = x;
            }
            // The old pen must be selected again before the local pen goes out of scope and is
            // destroyed.
            pDC->SelectObject(old);
        }
    }
    // the main line: a column of the ticks of one x at a time
    const bool threeColours = !settings || settings->GetLineColor() == 2;
    // With a single line colour chosen, the three pens share colour 78, and the drawing below
    // needs no separate case for it.
    CPen level(PS_SOLID, width, SchemeColor(78));
    CPen rise(PS_SOLID, width, SchemeColor(threeColours ? 76 : 78));
    CPen fall(PS_SOLID, width, SchemeColor(threeColours ? 77 : 78));
    CPen* old = pDC->SelectObject(&level);
    // Gathers the ticks that fall on one pixel column. Since y grows downwards, highY holds the
    // smallest y and lowY the largest.
    struct Column {
        int x = -1;
        int firstY = 0, lastY = 0, highY = 0, lowY = 0;
        int firstPrice = 0, lastPrice = 0;
    } col;
    int prevX = startX, prevY = static_cast<int>(refY), prevPrice = R;
    // Draws the column's extent in two strokes that meet at the last price. With highY 40, lowY 60
    // and lastY 55, the fall pen runs from 40 to 55 and the rise pen from 60 to 55.
    auto finish = [&](const Column& c) {
        pDC->SelectObject(&fall);
        pDC->MoveTo(c.x, c.highY);
        pDC->LineTo(c.x, c.lastY);
        pDC->SelectObject(&rise);
        pDC->MoveTo(c.x, c.lowY);
        pDC->LineTo(c.x, c.lastY);
    };
    const int n = key->GetTickCurrentIndex(kTrades);
    for (int t = 0; t < n; ++t) {
        const int time = key->GetTickField(kTrades, t, kTime);
        const int price = key->GetTickField(kTrades, t, kPrice);
        if (time == 0 || Missing(time) || price == 0 || Missing(price)) continue;
        const int x = m_time.TimeToX(a.price, time);
        const int y = static_cast<int>(m_price.PriceToYExact(price, split));
        // Ticks without a place on the axes and ticks left of the current column are skipped;
        // unlike on the compare lines, the next segment still joins on from the last drawn point.
        if (x <= 0 || y <= 0 || (col.x >= 0 && x < col.x)) continue;
        if (x != col.x) {
            // Only a move to a new x completes the previous column, whose last point then becomes
            // the start of the connecting segment.
            if (col.x >= 0) {
                finish(col);
                prevX = col.x;
                prevY = col.lastY;
                prevPrice = col.lastPrice;
            }
            // The connecting segment is coloured by the new price against the last price of the
            // previous column, or against the reference price for the first tick.
            pDC->SelectObject(price > prevPrice ? &rise : price < prevPrice ? &fall : &level);
            pDC->MoveTo(prevX, prevY);
            pDC->LineTo(x, y);
            col = Column{x, y, y, y, y, price, price};
            continue;
        }
        col.lastY = y;
        col.lastPrice = price;
        col.highY = std::min(col.highY, y);
        col.lowY = std::max(col.lowY, y);
    }
    // The last column has no successor to complete it in the loop.
    if (col.x >= 0) finish(col);
    pDC->SelectObject(old);
}

// ---- tooltips ----

int CTickChartHKModuleWnd::HitMask(CPoint point) {
    CStockKey* key = GetStockKey();
    CChartLayout::Areas a;
    // In the result bit 0 stands for the main line and bit i + 1 for compare line i; 0 means that
    // no line is near the point.
    if (!key || !CalcAreas(a) || !a.plot.PtInRect(point) || !a.price.PtInRect(point)) return 0;
    m_price.SetRange(m_high, m_low);
    CChartPriceAxis::Split split;
    if ((m_high == 0 && m_low == 0) || !m_price.GetAreas(a.price, split)) return 0;
    if (m_price.GetScaleMode() == 3) {
        split = CChartPriceAxis::Split{};
        split.upper = a.price;
        split.single = TRUE;
    }
    // Three pixels in each direction, as PtInRect leaves out the right and bottom edges: x = 10
    // covers 9 to 11.
    const CRect square(point.x - 1, point.y - 1, point.x + 2, point.y + 2);
    const int R = CChartPriceAxis::GetReferencePrice(key);
    // a line is hit when a point near x, the segment before it or the run
    // of ticks at the same x crosses the square
    auto hits = [&](CStockKey* k, double scale) {
        const int near = m_time.FindTickNearX(k, a.price, point.x);
        if (near < 0) return false;
        // Turns a tick into a pixel position the way DrawPriceLines does; false means the tick has
        // no time or price and the caller has to look further.
        auto at = [&](int i, CPoint& p) {
            const int t = k->GetTickField(kTrades, i, kTime), pr = k->GetTickField(kTrades, i, kPrice);
            if (t == 0 || Missing(t) || pr == 0 || Missing(pr)) return false;
            p = CPoint(m_time.TimeToX(a.price, t), static_cast<int>(m_price.PriceToYExact(pr * scale, split)));
            return true;
        };
        CPoint p, q;
        if (!at(near, p)) return false;
        if (square.PtInRect(p)) return true;
        // Searches back over unusable ticks, because the drawn segment starts at the last valid
        // one.
        int before = near - 1;
        while (before >= 0 && !at(before, q)) --before;
        if (before >= 0) {
            if (square.PtInRect(q)) return true;
            // the corners on both sides of the segment and its height across the square
            auto side = [&](int x, int y) {
                // The sign tells on which side of the segment a corner lies. For q (0,0) and p
                // (10,10), the corner (5,3) gives 30 - 50 = -20 and (3,5) gives 50 - 30 = 20. The
                // products are formed in 64 bits so that they can't overflow.
                return static_cast<long long>(p.x - q.x) * (y - q.y) - static_cast<long long>(p.y - q.y) * (x - q.x);
            };
            const long long c[4] = {side(square.left, square.top), side(square.right, square.top),
                                    side(square.left, square.bottom), side(square.right, square.bottom)};
            const bool allPos = std::all_of(c, c + 4, [](long long v) { return v > 0; });
            const bool allNeg = std::all_of(c, c + 4, [](long long v) { return v < 0; });
            const int top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
            const int left = std::min(p.x, q.x), right = std::max(p.x, q.x);
            // Corners on different sides only show that the endless line crosses the square; the
            // comparison with the segment's bounding box rules out crossings beyond its ends.
            if (!allPos && !allNeg && bottom >= square.top && top <= square.bottom && right >= square.left &&
                left <= square.right)
                return true;
        }
        const int n = k->GetTickCurrentIndex(kTrades);
        int top = p.y, bottom = p.y;
        // Ticks on the same pixel column are drawn as a vertical stroke, so their heights are
        // gathered until the x changes.
        for (int i = near + 1; i < n; ++i) {
            if (!at(i, q)) continue;
            if (q.x != p.x) break;
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
        }
        return p.x >= square.left && p.x < square.right && bottom >= square.top && top < square.bottom;
    };
    int mask = hits(key, 1.0) ? 1 : 0;
    if (m_compareList.IsShown())
        for (size_t i = 0; i < m_compare.size() && i < static_cast<size_t>(kTipKeys); ++i) {
            // The factor R / r is the same rescaling the compare lines are painted with; without
            // it the test would look at the symbol's own price level.
            const int r = CChartPriceAxis::GetReferencePrice(m_compare[i]);
            if (Positive(r) && hits(m_compare[i], static_cast<double>(R) / r)) mask |= 1 << (i + 1);
        }
    return mask;
}

CString CTickChartHKModuleWnd::TipText(int mask) {
    CString text;
    mask &= 0xFF;
    auto add = [&](CStockKey* k) {
        if (!k) return;
        // One name per line; the tip honours the line breaks because OnToolTipText sets a maximum
        // width.
        if (!text.IsEmpty()) text += "\r\n";
        text += k->GetName();
    };
    if (mask & 1) add(GetStockKey());
    // Bit 1 belongs to m_compare[0]. The index is checked again because the list may have become
    // shorter between the hit test and the request for the text.
    for (int bit = 1; bit < 8; ++bit)
        if ((mask & (1 << bit)) && bit - 1 < static_cast<int>(m_compare.size()))
            add(m_compare[static_cast<size_t>(bit - 1)]);
    return text;
}

INT_PTR CTickChartHKModuleWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
    auto* self = const_cast<CTickChartHKModuleWnd*>(this);
    const int mask = self->HitMask(point);
    // -1 tells MFC that there is no tool at this point, so no tip appears.
    if (mask == 0) return -1;
    const INT_PTR id = mask + 65536 * (2 + 10 * ((point.x / 3) % 100) + 1000 * ((point.y / 3) % 100));
    if (info) {
        info->hwnd = m_hWnd;
        info->uId = static_cast<UINT_PTR>(id);
        info->rect = CRect(point.x - 1, point.y - 1, point.x + 2, point.y + 2);
        // The tip control asks for the text by notification, so names are looked up only when a
        // tip is really shown.
        info->lpszText = LPSTR_TEXTCALLBACK;
        info->lParam = 0;
    }
    return id;
}

BOOL CTickChartHKModuleWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result) {
    if (!header) return FALSE;
    ::SendMessage(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 500);
    // Without this style an ampersand in a name would be taken for a prefix mark and disappear.
    CWnd::ModifyStyle(header->hwndFrom, 0, TTS_NOPREFIX, 0);
    // Only the low byte of the identifier is the line mask; the part above it comes from the mouse
    // position.
    const CString text = TipText(static_cast<int>(header->idFrom & 0xFF));
    if (header->code == TTN_NEEDTEXTW) {
        // The text is kept in a member because the tip control reads the pointer after this
        // handler has returned; a local string would be gone by then.
        m_tipWide = win32::Utf8ToUtf16(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = reinterpret_cast<WCHAR*>(m_tipWide.data());
    } else {
        m_tipNarrow.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = m_tipNarrow.data();
    }
    if (result) *result = 0;
    ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// ---- messages ----

int CTickChartHKModuleWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    for (CToolYValueWnd** label : {&m_timeLabel, &m_valueLabel}) {
        *label = new CToolYValueWnd;
        // Created empty and without WS_VISIBLE, so a label stays unseen until it is given a place
        // and shown.
        if (!(*label)->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kLabelId)) {
            delete *label;
            *label = nullptr;
            return -1;
        }
    }
    EnableToolTips(TRUE);
    return 0;
}

void CTickChartHKModuleWnd::OnDestroy() {
    CTickChildWnd::OnDestroy();
    CChartCompareList::Clear(m_compare);
    m_timeLabel = m_valueLabel = nullptr;   // they end with their windows
}

void CTickChartHKModuleWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    CStockKey* key = GetStockKey();
    BindParts(key);
    if (!key) return;
    CClientDC dc(this);
    // A new size does not alter the price range or the minute buckets, so only the maximum, the
    // labels and their widths are worked out again.
    m_price.CalcLabels(&dc, this);
    m_price.CalcLabelWidth(&dc);
    std::copy(m_price.GetLabels(), m_price.GetLabels() + CChartPriceAxis::kLabels, m_priceLabels);
    m_priceLabelWidth = m_price.GetLabelWidth();
    BOOL changed = FALSE;
    m_volume.CalcMax(&changed);
    m_volume.CalcLabels(&dc, this);
    m_volume.CalcLabelWidth(&dc);
    CopyAxes();
}

// OnDraw fills the entire client area itself; erasing beforehand would only cause flicker.
BOOL CTickChartHKModuleWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CTickChartHKModuleWnd::OnShowWindow(BOOL show, UINT status) {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (!pane) return;
    // A chart that becomes visible takes over as the pane's tool target.
    if (show && TargetOf(pane) != this) pane->SetToolTarget(this);
    if (show) pane->SendMessage(kMsgToolChanged, 13, 1);
    // With no target left in the pane, a tool still attached here is cancelled.
    if (!TargetOf(pane)) CancelTool();
    CTickChildWnd::OnShowWindow(show, status);
}

void CTickChartHKModuleWnd::OnLButtonDown(UINT flags, CPoint point) {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    if (pane && TargetOf(pane) != this) {
        CTickChildWnd* target = TargetOf(pane);
        if (target && target->GetSafeHwnd() && mgr->GetCurrentToolID() == CToolMgr::kInspector) {
            // Asked before CancelTool, so that the former target is repainted only if it really
            // was showing the tool.
            const BOOL on = mgr->IsToolOn(target);
            mgr->CancelTool(target);
            if (on) target->InvalidateRect(nullptr, FALSE);
        }
        // The target changes before the tool is attached, so that IsToolTarget already holds for
        // this chart when mouse moves arrive.
        pane->SetToolTarget(this);
        if (mgr->GetCurrentToolID() == CToolMgr::kInspector) {
            AttachTool();
            mgr->SetCurrentTool(CToolMgr::kInspector);
            InvalidateRect(nullptr, FALSE);
        }
    }
    CToolPaneBase::OnLButtonDown(flags, point);
}

void CTickChartHKModuleWnd::OnLButtonDblClk(UINT flags, CPoint point) {
    // the data window tool on or off, for the tick pane holding the chart
    if (m_plot.PtInRect(point)) {
        CWnd* pane = GetParentPane();
        // The chart may sit in a container inside the tick pane; in that case the command goes to
        // the container's parent.
        if (pane && !dynamic_cast<CTickPaneWnd*>(pane) && pane->GetSafeHwnd()) pane = pane->GetParent();
        if (pane) CInspectorCommand().Execute(pane);
    }
    CTickChildWnd::OnLButtonDblClk(flags, point);
}

BOOL CTickChartHKModuleWnd::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message) {
    // The tool has first say on the cursor, and the window's default applies only when it
    // declines.
    if (const BOOL tool = CToolPaneBase::OnSetCursor(pWnd, hitTest, message)) return tool;
    return CWnd::OnSetCursor(pWnd, hitTest, message);
}

void CTickChartHKModuleWnd::OnMouseMove(UINT flags, CPoint point) {
    // Mouse moves over a chart that is not the target are dropped, so the tool is driven from one
    // chart alone.
    if (IsToolTarget()) RouteMouseToTool(WM_MOUSEMOVE, flags, point);
}
