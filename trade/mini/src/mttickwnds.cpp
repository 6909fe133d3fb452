// Tick-pane children outside a tick pane: the host walk, the tab container
// and the four windows of the mini-trade quote window.
#include "trade/mini/mttickwnds.h"
#include "trade/mini/quotecellorder.h"

#include "chart/toolyvaluewnd.h"
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "dizi/qvcolortabctrl.h"
#include "dizi/qvtooltip.h"
#include "dizi/qvtwostatebtn.h"
#include "pages/view/paneservices.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/stockkey.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "trade/mini/minitradebase.h"
#include "trade/mini/minitradequotetab.h"
#include "trade/mini/minitradequotewnd.h"

#include <algorithm>

// Lets tick-pane child windows work outside a tick pane. The mttick helpers climb the parent chain
// to the nearest host and take the stock key, the mode data and the memory DC from it. The tab
// container owns one child per slot with a hidden flag for each: SelectTab sets the flags,
// ShowSlots makes and shows windows to match, Layout places them and Reload refreshes the visible
// ones, and that order matters. The tab strip is created only once there is room for it. The
// chart, quote and list subclasses bring the stock key up to date before their base class
// rebuilds, and the four windows keep some mouse or key messages from their base classes.
IMPLEMENT_DYNCREATE(CMTTabContainerWnd, CTickChildWnd)
IMPLEMENT_DYNCREATE(CMTTickChartWnd, CTickChartWnd)
IMPLEMENT_DYNCREATE(CMTTickQuoteWnd, CTickQuoteWnd)
IMPLEMENT_DYNCREATE(CMTTickTSWnd, CTickTSWnd)
IMPLEMENT_DYNCREATE(CMTTickKWnd, CTickKWnd)

namespace {
// Tips of the time-and-sales list's order button.
constexpr UINT kStrNewestAtTop = 39150;
constexpr UINT kStrNewestAtBottom = 39151;
} // namespace

namespace mttick {

// The search begins with start itself and the nearest host wins, so a child in the container stops
// at the container and not at the quote window around it. FromHandle gives a plain temporary CWnd
// for a window MFC does not know; the casts fail on it and the climb goes on.
CWnd* FindHost(CWnd* start) {
    for (CWnd* w = start; w;) {
        if (dynamic_cast<CTickPaneWnd*>(w) || dynamic_cast<CMTTabContainerWnd*>(w) ||
            dynamic_cast<CMiniTradeQuoteWnd*>(w))
            return w;
        HWND h = w->GetSafeHwnd();
        if (!h) return nullptr;
        HWND parent = ::GetParent(h);
        w = parent ? CWnd::FromHandle(parent) : nullptr;
    }
    return nullptr;
}

// The branches must match the kinds that FindHost accepts. A new kind of host needs one here and
// in HostModeData and HostMemDC, or the climb stops at it and null comes back.
CStockKey* HostStockKey(CWnd* start) {
    CWnd* host = FindHost(start);
    if (auto* pane = dynamic_cast<CTickPaneWnd*>(host)) return pane->GetStockKey();
    if (auto* box = dynamic_cast<CMTTabContainerWnd*>(host)) return box->GetStockKey();
    if (auto* quote = dynamic_cast<CMiniTradeQuoteWnd*>(host)) return quote->GetStockKey();
    return nullptr;
}

CTickModeData* HostModeData(CWnd* start) {
    CWnd* host = FindHost(start);
    if (auto* pane = dynamic_cast<CTickPaneWnd*>(host)) return pane->GetTickModeData(1);
    if (auto* box = dynamic_cast<CMTTabContainerWnd*>(host)) return box->GetHostModeData();
    if (auto* quote = dynamic_cast<CMiniTradeQuoteWnd*>(host)) return quote->GetModeData();
    return nullptr;
}

// Null means that there is no host to supply a memory DC, so a caller needs a way to paint without
// one.
CDC* HostMemDC(CWnd* start, int cx, int cy, BOOL flag) {
    CWnd* host = FindHost(start);
    if (dynamic_cast<CTickPaneWnd*>(host)) return GetSharedMemDC(cx, cy, flag);
    if (auto* box = dynamic_cast<CMTTabContainerWnd*>(host)) return box->GetMemDC(cx, cy, flag);
    if (auto* quote = dynamic_cast<CMiniTradeQuoteWnd*>(host)) return quote->GetMemDC(cx, cy, flag);
    return nullptr;
}

// The ready state through the tick pane above, 1 without one.
BOOL PaneReady(CWnd* start) {
    // Unlike FindHost, the climb does not stop at a tab container or a quote window. A child in
    // the mini-trade window therefore reaches the top and counts as ready.
    for (CWnd* w = start; w;) {
        if (auto* pane = dynamic_cast<CTickPaneWnd*>(w)) return pane->IsPaneReady();
        HWND h = w->GetSafeHwnd();
        if (!h) break;
        HWND parent = ::GetParent(h);
        w = parent ? CWnd::FromHandle(parent) : nullptr;
    }
    return TRUE;
}

} // namespace mttick

// ---- the tab container ----

CMTTabContainerWnd::CMTTabContainerWnd() : m_pStrip(std::make_unique<CQVColorTabCtrl>()) {}

// The slot windows belong to this object through the plain pointers in m_children, so they have to
// be deleted by hand, whereas the strip is freed by its smart pointer.
CMTTabContainerWnd::~CMTTabContainerWnd() {
    DestroyChildren();
    if (m_pStrip && m_pStrip->GetSafeHwnd()) {
        m_pStrip->RemoveAllTabs();
        m_pStrip->DestroyWindow();
    }
}

// Once the window exists its real parent counts. The fallback answers only before that, when no
// window handle can be asked.
CWnd* CMTTabContainerWnd::GetParentPane() {
    if (GetSafeHwnd()) {
        HWND parent = ::GetParent(GetSafeHwnd());
        return parent ? CWnd::FromHandle(parent) : nullptr;
    }
    return m_pFallback ? m_pFallback : CTickChildWnd::GetParentPane();
}

// An index outside the slots gives null instead of reading past the array.
CRuntimeClass* CMTTabContainerWnd::GetChildClass(int index) const {
    return index >= 0 && index < kSlots ? m_classes[static_cast<size_t>(index)] : nullptr;
}

CTickChildWnd* CMTTabContainerWnd::GetSlotWindow(int index) const {
    return index >= 0 && index < kSlots ? m_children[static_cast<size_t>(index)] : nullptr;
}

// Starts at the parent, as the container itself is not a tick pane.
BOOL CMTTabContainerWnd::IsInTickPane() {
    for (CWnd* w = GetParentPane(); w;) {
        if (dynamic_cast<CTickPaneWnd*>(w)) return TRUE;
        HWND h = w->GetSafeHwnd();
        if (!h) break;
        HWND parent = ::GetParent(h);
        w = parent ? CWnd::FromHandle(parent) : nullptr;
    }
    return FALSE;
}

BOOL CMTTabContainerWnd::IsParentReady() { return mttick::PaneReady(GetParentPane()); }

// Called from WM_CREATE. A slot without a class stays empty, and any failure removes the children
// made so far and makes the window creation fail.
BOOL CMTTabContainerWnd::CreateChildren() {
    auto* pane = dynamic_cast<CTickPaneWnd*>(mttick::FindHost(GetParentPane()));
    for (int i = 0; i < kSlots; ++i) {
        CRuntimeClass* cls = m_classes[static_cast<size_t>(i)];
        if (!cls) continue;
        CObject* object = cls->CreateObject();
        auto* child = dynamic_cast<CTickChildWnd*>(object);
        if (!child) {
            // The object was created but is not a tick child, so it never enters a slot and must
            // be freed here. Deleting a null pointer is harmless when creation itself failed.
            delete object;
            DestroyChildren();
            return FALSE;
        }
        // Set before CreateEx, so that the pane is already known while the child handles its
        // creation messages.
        if (pane) child->SetParentPane(pane);
        // Stored before CreateEx, so that DestroyChildren also frees a child whose window could
        // not be created. The window id is the slot plus one: slot 0 gets id 1.
        m_children[static_cast<size_t>(i)] = child;
        if (!child->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                             CRect(0, 0, 0, 0), this, static_cast<UINT>(i + 1))) {
            DestroyChildren();
            return FALSE;
        }
    }
    return TRUE;
}

// Each slot is set to null after the delete. ShowSlots takes null as the sign to make the child
// again, and a second call finds nothing to do.
void CMTTabContainerWnd::DestroyChildren() {
    for (CTickChildWnd*& child : m_children) {
        if (!child) continue;
        if (child->GetSafeHwnd()) child->DestroyWindow();
        delete child;
        child = nullptr;
    }
}

// Creates the strip the first time there is room for it. Layout destroys it when the container
// gets too low, and the next WM_SIZE with enough height builds it again here.
void CMTTabContainerWnd::EnsureStrip() {
    CTickModeData* data = GetHostModeData();
    if (!data || !m_pStrip) return;
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(1, 1);
    if (m_bTabsEnabled && area.bottom >= kStripHeight && !m_pStrip->GetSafeHwnd()) {
        if (m_pStrip->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kStripId)) {
            // Kept hidden until Layout has given it its band, otherwise it would be visible with
            // an empty rectangle.
            m_pStrip->ShowWindow(SW_HIDE);
            m_pStrip->ShowRotateButton(FALSE);
            // The tags of a strip at the bottom open downwards; the scheme
            // paints the tags of that style.
            CColorSet* scheme = GetColorScheme();
            m_pStrip->SetTagStyle(scheme ? scheme->GetStyle() : 0, data->GetTabAlignType() == 2 ? 2 : 1);
            ApplyTabStripScheme(*m_pStrip, this);
            if (scheme) m_pStrip->SetBkColor(scheme->GetColor(20), scheme->GetStyle());
            // In layout 2 slot 0 is shown all the time, so it gets no tab and the tabs begin with
            // slot 1.
            const int first = data->GetLayout() == 2 ? 1 : 0;
            for (int i = first; i < kSlots; ++i) {
                // A negative text id means that the slot has no tab.
                if (m_texts[static_cast<size_t>(i)] < 0) continue;
                CString text;
                text.LoadString(static_cast<UINT>(m_texts[static_cast<size_t>(i)]));
                // The tab carries its slot number because tab position and slot differ as soon as
                // a slot is left out. In layout 2, tab 0 carries slot 1.
                m_pStrip->InsertTab(m_pStrip->GetTabCount(), text, static_cast<LPARAM>(i));
            }
            m_pStrip->RecalcTabLayout();
            // m_nCurrent counts from slot 1 in layout 2, hence the extra one: a current index of 0
            // selects the tab that carries slot 1.
            const int want = data->GetLayout() == 2 ? m_nCurrent + 1 : m_nCurrent;
            for (int t = 0; t < m_pStrip->GetTabCount(); ++t)
                if (static_cast<int>(m_pStrip->GetTabData(t)) == want) m_pStrip->SetCurSel(t, FALSE);
        }
    }
    // Also done for a strip that existed before, which is why OnFontChanged only has to call this
    // method to renew the tab font.
    if (m_pStrip->GetSafeHwnd())
        if (CFontRef* font = data->GetFont(0)) m_pStrip->SetTabFont(font->GetFont(), TRUE);
}

// Brings the windows in line with m_hidden. It neither changes the flags nor places anything, so
// Layout has to follow.
void CMTTabContainerWnd::ShowSlots() {
    for (int i = 0; i < kSlots; ++i) {
        CTickChildWnd* child = m_children[static_cast<size_t>(i)];
        if (!child) {
            // A child destroyed while the container was too small comes back.
            CRuntimeClass* cls = m_classes[static_cast<size_t>(i)];
            // A hidden slot is not made in advance; it is created when it is next selected.
            if (!cls || m_hidden[static_cast<size_t>(i)]) continue;
            auto* made = dynamic_cast<CTickChildWnd*>(cls->CreateObject());
            if (!made) continue;
            m_children[static_cast<size_t>(i)] = child = made;
        }
        if (!m_hidden[static_cast<size_t>(i)]) {
            // Covers a child object whose window is missing. If creation fails, the object stays
            // in its slot and is tried again on the next call.
            if (!child->GetSafeHwnd() && !child->EnsureCreated(this, i)) continue;
            child->ShowWindow(SW_SHOW);
            child->OnShowChild(TRUE);
        } else if (child->GetSafeHwnd()) {
            child->ShowWindow(SW_HIDE);
            child->OnShowChild(FALSE);
        }
    }
}

// Divides the client area, less a border of one pixel, between the tab band and the slots. It
// moves only windows that exist, so ShowSlots has to run before it after a change of tab.
void CMTTabContainerWnd::Layout() {
    CTickModeData* data = GetHostModeData();
    if (!data || !GetSafeHwnd()) return;
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(1, 1);
    CRect band;
    CRect rest = area;
    if (m_bTabsEnabled) {
        m_nTabAlign = data->GetTabAlignType();
        if (m_nTabAlign == 1) {
            band = CRect(area.left, area.top, area.right, area.top + kStripHeight);
            rest.top = band.bottom;
        } else {
            // The clamp to 0 makes a container that is too low show up as a short band. With a
            // strip height of 20 and an area ending at y 12, the band runs from 0 to 12, and 12 is
            // less than 20.
            band = CRect(area.left, std::max<LONG>(area.bottom - kStripHeight, 0), area.right, area.bottom);
            rest.bottom = band.top;
        }
        // Only a strip at the bottom can get here, since a band at the top is given its full
        // height whatever the room.
        if (band.Height() < kStripHeight) {
            // A visible container gives up its strip and its children, which EnsureStrip and
            // ShowSlots make again on a later WM_SIZE. One that is not visible only hides them.
            if (GetStyle() & WS_VISIBLE) {
                if (m_pStrip && m_pStrip->GetSafeHwnd()) {
                    m_pStrip->RemoveAllTabs();
                    m_pStrip->DestroyWindow();
                }
                DestroyChildren();
            } else {
                if (m_pStrip && m_pStrip->GetSafeHwnd()) m_pStrip->ShowWindow(SW_HIDE);
                for (CTickChildWnd* child : m_children)
                    if (child && child->GetSafeHwnd()) child->ShowWindow(SW_HIDE);
            }
            return;
        }
    }
    if (data->GetLayout() == 2) {
        CTickChildWnd* upper = m_children[0];
        CTickChildWnd* lower = nullptr;
        // SelectTab leaves at most one slot above 0 unhidden, so this finds the selected lower
        // window.
        for (int i = 1; i < kSlots; ++i)
            if (!m_hidden[static_cast<size_t>(i)] && m_children[static_cast<size_t>(i)]) lower = m_children[static_cast<size_t>(i)];
        if (!lower || !lower->GetSafeHwnd()) {
            if (upper && upper->GetSafeHwnd()) upper->MoveWindow(&rest, TRUE);
        } else {
            CClientDC dc(this);
            // The lower window gets the height it asks for, up to all of it, and the upper one the
            // rest less the gap. With 300 pixels and a wish of 120, the lower one takes the bottom
            // 120 and the upper one 180 minus kLowerGap. A wish of 400 is cut to 300 and leaves
            // the upper one with height 0.
            const int want = std::min<int>(lower->GetQuoteAreaHeight(&dc), rest.Height());
            CRect low(rest.left, rest.bottom - std::max(want, 0), rest.right, rest.bottom);
            lower->MoveWindow(&low, TRUE);
            if (upper && upper->GetSafeHwnd()) {
                // The bottom edge is held at rest.top, so the gap cannot turn the upper rectangle
                // upside down.
                CRect up(rest.left, rest.top, rest.right, std::max<LONG>(rest.top, low.top - kLowerGap));
                upper->MoveWindow(&up, TRUE);
            }
        }
    } else {
        // The unhidden slot gets the whole area and is painted at once.
        for (int i = 0; i < kSlots; ++i) {
            CTickChildWnd* child = m_children[static_cast<size_t>(i)];
            if (!child || !child->GetSafeHwnd() || m_hidden[static_cast<size_t>(i)]) continue;
            child->MoveWindow(&rest, TRUE);
            child->UpdateWindow();
        }
    }
    // Shown only after it has been moved into its band, which ends the hidden state from
    // EnsureStrip.
    if (m_bTabsEnabled && m_pStrip && m_pStrip->GetSafeHwnd()) {
        m_pStrip->MoveWindow(&band, TRUE);
        m_pStrip->ShowWindow(SW_SHOW);
    }
}

// Changes only the flags and m_nCurrent, so callers follow with ShowSlots, Layout and Reload. It
// returns 0 for a bad index or a missing host and then changes nothing.
int CMTTabContainerWnd::SelectTab(int index) {
    CTickModeData* data = GetHostModeData();
    if (!data || index < 0 || index >= kSlots) return 0;
    if (data->GetLayout() == 2) {
        // Here index counts from slot 1 and slot 0 stays shown. Index 0 gives {0, 0, 1, 1}, which
        // is slots 0 and 1; index 2 gives {0, 1, 1, 0}, which is slots 0 and 3. The last index has
        // no slot of its own and leaves only slot 0.
        m_hidden = {0, 1, 1, 1};
        if (index + 1 < kSlots) m_hidden[static_cast<size_t>(index + 1)] = 0;
    } else {
        // In the other layouts index is the slot itself: index 2 hides slots 0, 1 and 3.
        for (int i = 0; i < kSlots; ++i) m_hidden[static_cast<size_t>(i)] = i != index;
    }
    m_nCurrent = index;
    return 1;
}

// Selects a tab from code, so the strip has to be brought along. The tab is found by the slot
// number it carries and not by its position.
BOOL CMTTabContainerWnd::ShowTab(int index) {
    if (!SelectTab(index)) return FALSE;
    if (m_pStrip && m_pStrip->GetSafeHwnd()) {
        CTickModeData* data = GetHostModeData();
        const int want = data && data->GetLayout() == 2 ? index + 1 : index;
        for (int t = 0; t < m_pStrip->GetTabCount(); ++t)
            if (static_cast<int>(m_pStrip->GetTabData(t)) == want) m_pStrip->SetCurSel(t, FALSE);
    }
    ShowSlots();
    Layout();
    Reload();
    return TRUE;
}

void CMTTabContainerWnd::OnTabChosen() {
    if (!m_pStrip || !m_pStrip->GetSafeHwnd()) return;
    const int tab = m_pStrip->GetCurSel();
    if (tab < 0 || tab >= m_pStrip->GetTabCount()) return;
    CTickModeData* data = GetHostModeData();
    int slot = static_cast<int>(m_pStrip->GetTabData(tab));
    // Undoes the shift of layout 2, because SelectTab adds the one again: the tab carrying slot 1
    // passes index 0, which unhides slot 1.
    if (data && data->GetLayout() == 2) --slot;
    if (!SelectTab(slot)) return;
    // Windows must exist before Layout can place them, and they must be in place before Reload
    // asks them for their data.
    ShowSlots();
    Layout();
    Reload();
}

// Layout comes first and may destroy the children of a container that is too low, so the loop
// reads each slot afresh and skips the empty ones.
void CMTTabContainerWnd::Reload() {
    Layout();
    for (int i = 0; i < kSlots; ++i) {
        CTickChildWnd* child = m_children[static_cast<size_t>(i)];
        if (child && child->GetSafeHwnd() && !m_hidden[static_cast<size_t>(i)]) child->OnDataReload();
    }
    if (m_pStrip && m_pStrip->GetSafeHwnd()) m_pStrip->Invalidate();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// UpdateWindow paints each visible window before this returns. Windows that are not visible are
// passed over, as they are painted when they are shown.
void CMTTabContainerWnd::RepaintNow() {
    for (int i = 0; i < kSlots; ++i) {
        CTickChildWnd* child = m_children[static_cast<size_t>(i)];
        if (!child || !child->GetSafeHwnd() || m_hidden[static_cast<size_t>(i)] || !child->IsWindowVisible()) continue;
        child->Invalidate(FALSE);
        child->UpdateWindow();
    }
    if (m_pStrip && m_pStrip->GetSafeHwnd() && m_pStrip->IsWindowVisible()) {
        m_pStrip->Invalidate();
        m_pStrip->UpdateWindow();
    }
}

// Paints only the background; the strip and the slots are windows of their own. Without a memory
// DC it is drawn directly on the target.
void CMTTabContainerWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* dc = mem ? mem : pDC;
    CTickModeData* data = GetHostModeData();
    if (data && data->GetLayout() == 2)
        CDrawFunc::DrawGradientFill(dc, clip, SchemeColor(435), SchemeColor(436), 0);
    else
        dc->FillSolidRect(&clip, SchemeColor(20));
    // While a tick pane above is not ready, the picture in the memory DC is not copied, so the old
    // screen content stays.
    if (mem && IsParentReady()) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

// Hidden slots miss these notifications. They catch up through OnDataReload, since ShowTab and
// OnTabChosen both end in Reload.
void CMTTabContainerWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    for (int i = 0; i < kSlots; ++i) {
        CTickChildWnd* child = m_children[static_cast<size_t>(i)];
        if (child && child->GetSafeHwnd() && !m_hidden[static_cast<size_t>(i)]) child->OnVDDataNotify(kind, data, forThisSymbol);
    }
}

// EnsureStrip gives the tabs their new font before the visible children are told.
void CMTTabContainerWnd::OnFontChanged() {
    EnsureStrip();
    for (int i = 0; i < kSlots; ++i) {
        CTickChildWnd* child = m_children[static_cast<size_t>(i)];
        if (child && child->GetSafeHwnd() && !m_hidden[static_cast<size_t>(i)]) child->OnFontChanged();
    }
    if (m_pStrip && m_pStrip->GetSafeHwnd() && m_pStrip->IsWindowVisible()) m_pStrip->Invalidate();
}

// Unlike data and font changes, new colours also go to hidden children, which would otherwise come
// back with the old ones.
void CMTTabContainerWnd::OnColorChanged() {
    for (CTickChildWnd* child : m_children)
        if (child && child->GetSafeHwnd()) child->OnColorChanged();
    if (m_pStrip && m_pStrip->GetSafeHwnd())
        if (CColorSet* scheme = GetColorScheme()) m_pStrip->SetBkColor(scheme->GetColor(20), scheme->GetStyle());
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Data may have changed while the container was hidden, so showing it reloads; hiding it needs
// nothing.
void CMTTabContainerWnd::OnShowChild(BOOL shown) {
    if (shown) Reload();
}

// The size changes in the host's mode data. The quote window must then lay itself out, because its
// search strip depends on the same fonts, and its RecalcLayout comes back here through
// OnFontChanged. With any other parent only the stored size changes.
void CMTTabContainerWnd::FontStep(UINT id) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    BOOL changed = FALSE;
    if (id == 6105) changed = data->IncreaseFontSize();
    else if (id == 6106) changed = data->DecreaseFontSize();
    else if (id == 6107) changed = data->ResetFontSize();
    else return;
    if (changed)
        if (auto* quote = dynamic_cast<CMiniTradeQuoteWnd*>(GetParentPane())) quote->RecalcLayout();
}

LRESULT CMTTabContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CTickChildWnd::WindowProc(message, wParam, lParam);
        // The base class sees WM_CREATE before any child is made. Returning -1 cancels the window
        // when it refuses or a child fails.
        if (r == -1 || !CreateChildren()) return -1;
        return 0;
    }
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) return 0;
        // The strip and the missing children are made first, so that Layout can place them in the
        // same pass.
        EnsureStrip();
        ShowSlots();
        Layout();
        return 0;
    case WM_MOUSEMOVE:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return 0;
    case WM_SETCURSOR:
        // TRUE stops further cursor handling, so the arrow set on mouse moves is not replaced.
        return TRUE;
    case WM_ERASEBKGND:
        return 1;
    case WM_KEYDOWN:
    // Key messages end here and do not reach the base class.
    case WM_KEYUP:
        return 0;
    case 0x603:
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kStripId && HIWORD(wParam) == CQVTabCtrl::kTabChosen) {
            // Passes a press at (0, 0) to the base class before the slot changes, because a click
            // on the strip does not arrive at the container as a mouse message.
            CTickChildWnd::OnLButtonDown(1, CPoint(0, 0));
            OnTabChosen();
            return 0;
        }
        // This range has to cover the same ids that FontStep handles.
        if (LOWORD(wParam) >= 6105 && LOWORD(wParam) <= 6107) {
            FontStep(LOWORD(wParam));
            return 0;
        }
        break;
    default: break;
    }
    return CTickChildWnd::WindowProc(message, wParam, lParam);
}

// ---- the tick chart ----

BOOL CMTTickChartWnd::IsParentReady() { return mttick::PaneReady(GetParentPane()); }

// The tick data and the benchmark lists are brought up to date before the base class reloads.
// Without a symbol both steps are skipped, but the base still runs and can drop the previous
// picture.
void CMTTickChartWnd::OnDataReload() {
    CStockKey* key = GetStockKey();
    if (key) {
        key->UpdateTick(1, 0, 0);
        // The symbol's benchmark lists, as a tick pane gives them to its
        // chart, and their curves' keys.
        if (CTickModeData* data = GetHostModeData()) {
            LoadSymbolBenchmarkLists(data, key, TRUE);
            LoadBenchmarks();
        }
    }
    CTickChartWnd::OnDataReload();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

LRESULT CMTTickChartWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SHOWWINDOW:
        // The time and value windows go with the chart.
        if (!wParam)
            for (CWnd* label : {static_cast<CWnd*>(GetTimeValueWnd()), static_cast<CWnd*>(GetValueWnd())})
                if (label && label->GetSafeHwnd() && (label->GetStyle() & WS_VISIBLE)) label->ShowWindow(SW_HIDE);
        // Hiding the labels does not replace the normal handling; the chart still gets the
        // message.
        break;
    case WM_SETCURSOR:
        return 0;
    case WM_MOUSEMOVE:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        // Keys and mouse buttons go straight to Windows' default handling, so the chart's own
        // reactions to them do not run in this window.
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    default: break;
    }
    return CTickChartWnd::WindowProc(message, wParam, lParam);
}

// ---- the quote table ----

BOOL CMTTickQuoteWnd::IsParentReady() { return mttick::PaneReady(GetParentPane()); }

// Ticks and quote are both refreshed before the base class reloads.
void CMTTickQuoteWnd::OnDataReload() {
    if (CStockKey* key = GetStockKey()) {
        key->UpdateTick(1, 0, 0);
        key->UpdateQuote();
    }
    CTickQuoteWnd::OnDataReload();
    if (GetSafeHwnd()) Invalidate(FALSE);
}


// The arguments are ignored: whatever the tool, the cursor is the arrow, and the result is 0.
BOOL CMTTickQuoteWnd::OnToolMouse(UINT, UINT, int, int) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return 0;
}

void CMTTickQuoteWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    TakeDataNotify(kind, data, forThisSymbol, false);
}

LRESULT CMTTickQuoteWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        // Skips the table's own handling of keys, characters and these buttons. Messages not
        // listed, such as a left double click, still reach it.
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    default: break;
    }
    return CTickQuoteWnd::WindowProc(message, wParam, lParam);
}

// Climbs to the mini-trade page and takes the trade context from its host dialog. Without a page
// or a fitting dialog the order maker is given a null context. A null key is refused at once.
BOOL CMTTickQuoteWnd::OpenOrderEntry(CStockKey* key, int field, BOOL query) {
    if (!key) return FALSE;
    CMiniTradeTabQuoteBase* page = nullptr;
    for (CWnd* w = GetParentPane(); w && !page;) {
        page = dynamic_cast<CMiniTradeTabQuoteBase*>(w);
        HWND h = w->GetSafeHwnd();
        if (!h) break;
        HWND parent = ::GetParent(h);
        w = parent ? CWnd::FromHandle(parent) : nullptr;
    }
    auto* ctx = page ? dynamic_cast<CTradeCtxBase*>(page->GetHostDialog()) : nullptr;
    return CQuoteCellOrder(ctx).MakeOrder(key, field, query);
}

// ---- the time-and-sales list ----

BOOL CMTTickTSWnd::IsParentReady() { return mttick::PaneReady(GetParentPane()); }

void CMTTickTSWnd::OnDataReload() {
    // The rows are built again from the host's symbol, which may have
    // changed since the last build (with its layout and reference price);
    // without a symbol there are none and the scroll bar goes.
    if (CStockKey* key = GetStockKey()) key->UpdateTick(1, 0, 0);
    // Called for a null key as well, so that the rows of the previous symbol are cleared.
    CTickTSWnd::OnSymbolChanged();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Turns whole wheel notches into a single page step, with -1 for anything else. With WHEEL_DELTA
// at 120, a delta of 120 pages up, -240 pages down once and not twice, and 60 is ignored.
int CMTTickTSWnd::WheelPageCode(short delta) {
    if (delta == 0 || delta % WHEEL_DELTA != 0) return -1;
    return delta > 0 ? SB_PAGEUP : SB_PAGEDOWN;
}

// The mode data holds the setting and m_latestAtTop is a copy of it. With toggle the stored value
// is flipped and written back; without it the copy and the button are only brought in line.
void CMTTickTSWnd::ApplyLatestAtTop(BOOL toggle, BOOL markPageChanged) {
    CTickModeData* data = GetHostModeData();
    if (!data) return;
    if (toggle) {
        m_latestAtTop = data->GetLatestAtTop() ? FALSE : TRUE;
        data->SetLatestAtTop(m_latestAtTop ? 1 : 0);
    } else {
        m_latestAtTop = data->GetLatestAtTop() ? TRUE : FALSE;
    }
    if (m_orderButton && m_orderButton->GetSafeHwnd()) {
        // The check is inverted: the button is unchecked while the newest row is at the top.
        m_orderButton->SetCheck(m_latestAtTop ? 0 : 1);
        if (m_toolTip && m_toolTip->GetSafeHwnd())
            m_toolTip->AddWindowTool(m_orderButton.get(),
                                     CStrUtil::LoadResourceString(m_latestAtTop ? kStrNewestAtTop : kStrNewestAtBottom));
    }
    // Only a tick pane has a page to mark; in the mini-trade window none is found and nothing
    // happens.
    if (markPageChanged)
        if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->MarkPageModified(1);
}

LRESULT CMTTickTSWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return 0;
    case WM_MOUSEWHEEL: {
        const int code = WheelPageCode(static_cast<short>(HIWORD(wParam)));
        if (code < 0) return 0;
        // Sent to this same window, so a wheel step takes the WM_VSCROLL path below and also moves
        // the focus here.
        SendMessage(WM_VSCROLL, static_cast<WPARAM>(code), 0);
        return 1;
    }
    case WM_LBUTTONDOWN:
    case WM_VSCROLL: {
        const LRESULT r = CTickTSWnd::WindowProc(message, wParam, lParam);
        // The handle is tested because the base class has already run its handler and the window
        // may be gone.
        if (GetSafeHwnd()) SetFocus();
        return r;
    }
    case WM_SETCURSOR:
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    default: break;
    }
    return CTickTSWnd::WindowProc(message, wParam, lParam);
}

// ---- the K chart ----

BOOL CMTTickKWnd::IsParentReady() { return mttick::PaneReady(GetParentPane()); }

// Moving the mouse with a tool only resets the frequency buttons' icons; FALSE is returned for
// every tool.
BOOL CMTTickKWnd::OnToolMouse(UINT, UINT, int, int) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    ResetFreqButtonIcons();
    return FALSE;
}

// The icons are reset after the base class has applied the new font.
void CMTTickKWnd::OnFontChanged() {
    CTickKWnd::OnFontChanged();
    ResetFreqButtonIcons();
}

void CMTTickKWnd::OnFreqCommand(UINT id) {
    CStockKey* key = GetStockKey();
    CTickModeData* settings = GetHostModeData();
    if (!key || !settings) return;
    const int freq = tickkfreq::FromCommand(id);
    // An id that maps to no frequency gives 0 and is dropped. Choosing the frequency already in
    // use is dropped too, which saves the base class a needless change.
    if (freq == 0 || freq == GetChartFreq(key, settings)) return;
    CTickKWnd::OnFreqCommand(id);
    ResetFreqButtonIcons();
}

LRESULT CMTTickKWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: {
        // The press bypasses the base class, so its own click handling does not run; only the
        // button icons are reset.
        const LRESULT r = ::DefWindowProc(m_hWnd, message, wParam, lParam);
        ResetFreqButtonIcons();
        return r;
    }
    case WM_MOUSEMOVE:
    case WM_SETCURSOR:
        // Mouse moves and cursor requests also bypass the base class, which leaves the cursor to
        // the default handling.
        return ::DefWindowProc(m_hWnd, message, wParam, lParam);
    default: break;
    }
    return CTickKWnd::WindowProc(message, wParam, lParam);
}
