// Tick children without drawing tools and the tab container.
#include "panes/tick/pane/ticknotoolchild.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "dizi/qvcolortabctrl.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/chart/tickcharthkmodule.h"
#include "panes/tick/hk/tickhkmodules.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CTickNoToolChildWnd, CTickChildWnd)
IMPLEMENT_DYNCREATE(CTabContainerWnd, CTickNoToolChildWnd)

namespace {

// OnObjectsChanged answers this message with 0 and does nothing else.
constexpr UINT kMsgObjectsChanged = 0x607;
// An lParam of 1 switches the tool on for the shown chart page; other values switch it off (see
// OnToolChanged).
constexpr UINT kMsgToolChanged = 0x603;
constexpr UINT kMsgRepaintVisible = 0x659;

} // namespace

// ---- CTickNoToolChildWnd ----

BEGIN_MESSAGE_MAP(CTickNoToolChildWnd, CTickChildWnd)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(kMsgObjectsChanged, OnObjectsChanged)
END_MESSAGE_MAP()

CTickNoToolChildWnd::CTickNoToolChildWnd() = default;
CTickNoToolChildWnd::~CTickNoToolChildWnd() = default;

CTickPaneWnd* CTickNoToolChildWnd::GetHostPane() { return FindHostTickPane(nullptr); }

// Draws the left, top and right sides and leaves the bottom open. Each LineTo starts where the
// last one ended, so the three strokes must stay in this order; only the top one is thin.
void CTickNoToolChildWnd::DrawModuleFrame(CWnd* wnd, CDC* pDC, const CRect& rect) {
    CColorSet* scheme = wnd ? GetColorSetOfWnd(wnd) : nullptr;
    if (!pDC || !scheme) return;
    const COLORREF c = scheme->GetColor(70);
    CPen thick(PS_SOLID, 2, c);
    CPen thin(PS_SOLID, 1, c);
    CPen* old = pDC->SelectObject(&thick);
    pDC->MoveTo(rect.left, rect.bottom);
    pDC->LineTo(rect.left, rect.top);
    pDC->SelectObject(&thin);
    pDC->LineTo(rect.right, rect.top);
    pDC->SelectObject(&thick);
    pDC->LineTo(rect.right, rect.bottom);
    // Both pens are locals that die on return, and a GDI pen must not be deleted while it is
    // selected into a DC.
    pDC->SelectObject(old);
}

// Climbs from the host through an optional CHKModuleViewWnd and then an optional CTickHKWnd, and
// answers the CTickPaneWnd around them if there is one. Otherwise the host itself is the answer,
// also when it is null or has no window.
CTickPaneWnd* CTickNoToolChildWnd::ToolCancelPane(CTickPaneWnd* host) {
    if (!host || !host->GetSafeHwnd()) return host;
    CWnd* w = host->GetParent();
    if (w && w->IsKindOf(RUNTIME_CLASS(CHKModuleViewWnd))) w = w->GetParent();
    if (w && w->IsKindOf(RUNTIME_CLASS(CTickHKWnd))) w = w->GetParent();
    if (auto* outer = dynamic_cast<CTickPaneWnd*>(w); outer && outer->GetSafeHwnd()) return outer;
    return host;
}

// Cancels the tool on the target of the pane that ToolCancelPane finds, which need not be the
// child that was clicked. A null child, no pane or no target makes this a no-op.
void CTickNoToolChildWnd::CancelHostTool(CTickChildWnd* child) {
    CTickPaneWnd* pane = child ? ToolCancelPane(child->FindHostTickPane(nullptr)) : nullptr;
    if (!pane) return;
    if (CTickChildWnd* target = pane->GetToolTarget()) {
        target->CancelTool();
        // UpdateWindow paints at once, so the cancelled drawing is gone before the caller goes on.
        if (target->GetSafeHwnd()) {
            target->InvalidateRect(nullptr, FALSE);
            target->UpdateWindow();
        }
    }
}

void CTickNoToolChildWnd::OnLButtonDown(UINT flags, CPoint point) {
    // Without a host pane nothing happens, not even the default handling.
    if (!FindHostTickPane(nullptr)) return;
    CancelHostTool(this);
    // CWnd is called directly, which passes over the button handling of CTickChildWnd.
    CWnd::OnLButtonDown(flags, point);
}

LRESULT CTickNoToolChildWnd::OnObjectsChanged(WPARAM, LPARAM) { return 0; }

// ---- CTabContainerWnd ----

BEGIN_MESSAGE_MAP(CTabContainerWnd, CTickNoToolChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_CONTROL(CQVTabCtrl::kTabChosen, CTabContainerWnd::kStripId, OnTabChanged)
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_MESSAGE(kMsgToolChanged, OnToolChanged)
END_MESSAGE_MAP()

CTabContainerWnd::CTabContainerWnd() : m_strip(std::make_unique<CQVColorTabCtrl>()) {}

// The container owns its pages through raw pointers. Each window is destroyed while its C++ object
// is still whole, then the object is deleted, so a page class must not delete itself in
// PostNcDestroy.
CTabContainerWnd::~CTabContainerWnd() {
    for (CTickChildWnd*& page : m_pages) {
        if (page && page->GetSafeHwnd()) page->DestroyWindow();
        delete page;
        page = nullptr;
    }
    if (m_strip && m_strip->GetSafeHwnd()) {
        m_strip->RemoveAllTabs();
        m_strip->DestroyWindow();
    }
}

// A null class leaves its slot without a page. The classes are read by ShowPages and only for
// empty slots, so a later call does not replace a page that already exists.
void CTabContainerWnd::SetPageClasses(CRuntimeClass* c0, CRuntimeClass* c1, CRuntimeClass* c2, CRuntimeClass* c3) {
    m_classes = {c0, c1, c2, c3};
}

// The numbers are string resource ids, and a negative one gives its page no tab. They are read
// when the strip is created, so a later change shows only after the strip has been built again.
void CTabContainerWnd::SetPageCaptions(int s0, int s1, int s2, int s3) { m_captions = {s0, s1, s2, s3}; }

// Works only until the strip has its window; from then on SelectPage changes the page. The flags
// are set for every slot, so exactly the one at index is shown.
void CTabContainerWnd::SetStartPage(int index) {
    if (m_strip && m_strip->GetSafeHwnd()) return;
    for (int i = 0; i < kPages; ++i) m_hidden[static_cast<size_t>(i)] = i != index;
    m_current = index;
}

CTickChildWnd* CTabContainerWnd::GetPage(int index) const {
    return index >= 0 && index < kPages ? m_pages[static_cast<size_t>(index)] : nullptr;
}

// A page that exists as an object but has no window yet does not count, so tool calls never reach
// it through HandToolTo.
bool CTabContainerWnd::IsChartPage(const CWnd* wnd) {
    return wnd && wnd->GetSafeHwnd() &&
           (dynamic_cast<const CTickKHKModuleWnd*>(wnd) != nullptr || dynamic_cast<const CTickChartHKModuleWnd*>(wnd) != nullptr);
}

CTickChildWnd* CTabContainerWnd::GetActiveChartPage() const {
    for (int i = 0; i < kPages; ++i)
        if (!m_hidden[static_cast<size_t>(i)] && IsChartPage(m_pages[static_cast<size_t>(i)]))
            return m_pages[static_cast<size_t>(i)];
    return nullptr;
}

// The area is inset by one pixel on each side, so the client must be at least kStripHeight + 1
// high. If kStripHeight were 20, a height of 21 would pass and 20 would not.
BOOL CTabContainerWnd::HasRoom() const {
    if (!GetSafeHwnd()) return FALSE;
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(1, 1);
    return area.bottom >= kStripHeight;
}

BOOL CTabContainerWnd::IsParentReady() {
    CTickPaneWnd* pane = FindHostTickPane(nullptr);
    return pane && pane->IsPaneReady();
}

// Neither the strip nor a page is made here; both wait for Layout, when the size is known.
int CTabContainerWnd::OnCreate(LPCREATESTRUCT lpcs) { return CTickChildWnd::OnCreate(lpcs) == -1 ? -1 : 0; }

void CTabContainerWnd::OnSize(UINT type, int, int) {
    // Laying out a minimized size could look like a container without room, and PlacePages would
    // then delete the pages.
    if (type == SIZE_MINIMIZED) return;
    Layout();
}

// The strip and the pages must exist before PlacePages, which moves only windows that are there.
// PlacePages runs without room too, because it does the removal or hiding for that case.
void CTabContainerWnd::Layout() {
    EnsureStrip();
    if (HasRoom()) ShowPages();
    PlacePages();
}

void CTabContainerWnd::ApplyStripFont() {
    if (!m_strip || !m_strip->GetSafeHwnd()) return;
    if (CTickModeData* data = GetHostModeData())
        if (CFontRef* font = data->GetFont(0)) m_strip->SetTabFont(font->GetFont(), TRUE);
}

// Does its work once per strip window. After PlacePages has destroyed the strip, the next Layout
// with room builds it again from the same captions and m_current. It starts empty and hidden, and
// PlacePages gives it its place and shows it.
void CTabContainerWnd::EnsureStrip() {
    if (!HasRoom() || !m_strip || m_strip->GetSafeHwnd()) return;
    if (!m_strip->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kStripId)) return;
    m_strip->ShowWindow(SW_HIDE);
    m_strip->ShowRotateButton(FALSE);
    ApplyTabStripScheme(*m_strip, this);
    if (CColorSet* scheme = GetColorScheme()) m_strip->SetBkColor(scheme->GetColor(20), scheme->GetStyle());
    for (int i = 0; i < kPages; ++i) {
        if (m_captions[static_cast<size_t>(i)] < 0) continue;
        CString text;
        text.LoadString(static_cast<UINT>(m_captions[static_cast<size_t>(i)]));
        // The tab carries its page slot as data, because a slot without a caption shifts the tabs:
        // if only slot 1 has none, tab 1 stands for page 2. Tab and page numbers must not be
        // mixed.
        m_strip->InsertTab(m_strip->GetTabCount(), text, static_cast<LPARAM>(i));
    }
    m_strip->RecalcTabLayout();
    for (int t = 0; t < m_strip->GetTabCount(); ++t)
        if (static_cast<int>(m_strip->GetTabData(t)) == m_current) m_strip->SetCurSel(t, FALSE);
    ApplyStripFont();
}

// The first pass makes the missing page objects, for hidden slots too; the second makes windows
// only for shown slots. A hidden page therefore gets its window the first time it is selected.
void CTabContainerWnd::ShowPages() {
    CWnd* pane = GetParentPane();
    for (int i = 0; i < kPages; ++i) {
        CTickChildWnd*& page = m_pages[static_cast<size_t>(i)];
        if (page || !m_classes[static_cast<size_t>(i)]) continue;
        // Without a parent pane no new object is made, but pages that exist are still handled by
        // the second pass.
        if (!pane) break;
        CObject* object = m_classes[static_cast<size_t>(i)]->CreateObject();
        auto* child = dynamic_cast<CTickChildWnd*>(object);
        if (!child) {
            delete object;
            break;
        }
        // The container stands in as the parent pane of its pages.
        child->SetParentPane(this);
        page = child;
    }
    for (int i = 0; i < kPages; ++i) {
        CTickChildWnd* page = m_pages[static_cast<size_t>(i)];
        if (!page) continue;
        if (!m_hidden[static_cast<size_t>(i)]) {
            const bool fresh = !page->GetSafeHwnd();
            // A page whose window could not be created stays in its slot and is tried again on the
            // next call.
            if (fresh && !page->EnsureCreated(this, i)) continue;
            page->ShowWindow(SW_SHOW);
            page->OnShowChild(TRUE);
            // Hidden pages are left out of symbol and data notices, so a page that comes back has
            // to catch up here.
            if (!fresh) page->OnSymbolChanged();
        } else if (page->GetSafeHwnd()) {
            page->ShowWindow(SW_HIDE);
        }
    }
}

// With room, the strip takes the bottom kStripHeight pixels and the shown page the rest above it.
// If kStripHeight were 20, a client height of 200 would give the strip 179 to 199 and the page 1
// to 179. Without room, a visible container gives up its windows and a hidden one only hides them.
void CTabContainerWnd::PlacePages() {
    if (!GetSafeHwnd()) return;
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(1, 1);
    CRect strip = area;
    strip.top = std::max<LONG>(area.bottom - kStripHeight, 0);
    if (HasRoom()) {
        CRect above = area;
        above.bottom = strip.top;
        for (int i = 0; i < kPages; ++i) {
            CTickChildWnd* page = m_pages[static_cast<size_t>(i)];
            if (!page || !page->GetSafeHwnd() || m_hidden[static_cast<size_t>(i)]) continue;
            page->ShowWindow(SW_SHOW);
            page->MoveWindow(&above, TRUE);
            page->UpdateWindow();
        }
        if (m_strip && m_strip->GetSafeHwnd()) {
            m_strip->ShowWindow(SW_SHOW);
            m_strip->MoveWindow(&strip, TRUE);
            m_strip->UpdateWindow();
        }
        return;
    }
    // This is the container's own style bit, so a hidden parent does not matter here.
    if (GetStyle() & WS_VISIBLE) {
        // Too small for a page: the strip and the pages go and come back
        // when the container grows again.
        if (m_strip && m_strip->GetSafeHwnd()) {
            m_strip->RemoveAllTabs();
            m_strip->DestroyWindow();
        }
        for (CTickChildWnd*& page : m_pages) {
            if (!page) continue;
            if (page->GetSafeHwnd()) page->DestroyWindow();
            delete page;
            // The slot must be null for ShowPages to fill it again. m_hidden and m_current are
            // kept, so the same page returns, but as a new object.
            page = nullptr;
        }
    } else {
        if (m_strip && m_strip->GetSafeHwnd()) m_strip->ShowWindow(SW_HIDE);
        for (CTickChildWnd* page : m_pages)
            if (page && page->GetSafeHwnd()) page->ShowWindow(SW_HIDE);
    }
}

// The pane learns its target before the page is switched, in both directions. Pages that are not
// charts, or have no window, are ignored.
void CTabContainerWnd::HandToolTo(CTickChildWnd* page, BOOL active) {
    if (!IsChartPage(page)) return;
    if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->SetToolTarget(page);
    page->OnToolActivate(active);
}

// Refuses an index out of range or a slot with neither page nor class. Without room the choice is
// still stored, and the next Layout that has room shows it.
BOOL CTabContainerWnd::SelectPage(int index) {
    if (index < 0 || index >= kPages || (!m_pages[static_cast<size_t>(index)] && !m_classes[static_cast<size_t>(index)]))
        return FALSE;
    // A click elsewhere ends a drawing-tool drag on the pane's target.
    CancelHostTool(this);
    // The old page has to be looked up before m_current is overwritten.
    if (CTickChildWnd* old = GetPage(m_current); IsChartPage(old)) HandToolTo(old, FALSE);
    m_current = index;
    for (int i = 0; i < kPages; ++i) m_hidden[static_cast<size_t>(i)] = i != index;
    // Keeps the strip in step when the call did not come from a click on a tab; a tab already
    // selected is left alone.
    if (m_strip && m_strip->GetSafeHwnd())
        for (int t = 0; t < m_strip->GetTabCount(); ++t)
            if (static_cast<int>(m_strip->GetTabData(t)) == index && m_strip->GetCurSel() != t) m_strip->SetCurSel(t, FALSE);
    if (HasRoom()) ShowPages();
    PlacePages();
    RefreshPages();
    // Comes after ShowPages, since a chart page counts only once it has a window.
    if (CTickChildWnd* now = GetPage(index); IsChartPage(now)) HandToolTo(now, TRUE);
    return TRUE;
}

void CTabContainerWnd::OnTabChanged() {
    if (!m_strip) return;
    const int tab = m_strip->GetCurSel();
    if (tab < 0 || tab >= m_strip->GetTabCount()) return;
    SelectPage(static_cast<int>(m_strip->GetTabData(tab)));
}

void CTabContainerWnd::RefreshPages() {
    for (int i = 0; i < kPages; ++i) {
        CTickChildWnd* page = m_pages[static_cast<size_t>(i)];
        if (page && page->GetSafeHwnd() && !m_hidden[static_cast<size_t>(i)]) page->OnSymbolChanged();
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

// Serves real painting only; output to other DCs goes through DrawToDC. Only the clip box is
// filled and copied, and without a memory DC the drawing goes straight to the paint DC.
void CTabContainerWnd::OnDraw(CDC* pDC) {
    if (!dynamic_cast<CPaintDC*>(pDC)) return;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* dc = mem ? mem : pDC;
    dc->FillSolidRect(&clip, SchemeColor(20));
    if (IsParentReady()) {
        CRect frame = client;
        frame.DeflateRect(0, 0, 1, 1);
        dc->Draw3dRect(&frame, SchemeColor(70), SchemeColor(70));
    }
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CTabContainerWnd::OnSymbolChanged() { RefreshPages(); }

void CTabContainerWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    for (int i = 0; i < kPages; ++i) {
        CTickChildWnd* page = m_pages[static_cast<size_t>(i)];
        if (page && page->GetSafeHwnd() && !m_hidden[static_cast<size_t>(i)]) page->OnVDDataNotify(kind, data, forThisSymbol);
    }
}

void CTabContainerWnd::OnFontChanged() {
    if (!m_strip || !m_strip->GetSafeHwnd()) return;
    ApplyStripFont();
    for (int i = 0; i < kPages; ++i) {
        CTickChildWnd* page = m_pages[static_cast<size_t>(i)];
        if (page && page->GetSafeHwnd() && !m_hidden[static_cast<size_t>(i)]) page->OnFontChanged();
    }
}

void CTabContainerWnd::OnColorChanged() {
    // Hidden pages with a window are told too, because ShowPages replays only the symbol change
    // when a page comes back.
    for (CTickChildWnd* page : m_pages)
        if (page && page->GetSafeHwnd()) page->OnColorChanged();
    if (m_strip && m_strip->GetSafeHwnd())
        if (CColorSet* scheme = GetColorScheme()) m_strip->SetBkColor(scheme->GetColor(20), scheme->GetStyle());
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTabContainerWnd::OnShowChild(BOOL shown) {
    if (shown) RefreshPages();
}

void CTabContainerWnd::OnDataReload() {
    for (int i = 0; i < kPages; ++i) {
        CTickChildWnd* page = m_pages[static_cast<size_t>(i)];
        if (page && page->GetSafeHwnd() && !m_hidden[static_cast<size_t>(i)]) page->OnDataReload();
    }
}

void CTabContainerWnd::OnSlowRefresh() {
    for (int i = 0; i < kPages; ++i) {
        // The refresh goes only to pages derived from CTickNoToolChildWnd; the cast gives null for
        // others and for empty slots.
        auto* page = dynamic_cast<CTickNoToolChildWnd*>(m_pages[static_cast<size_t>(i)]);
        if (page && page->GetSafeHwnd() && !m_hidden[static_cast<size_t>(i)]) page->OnSlowRefresh();
    }
}

void CTabContainerWnd::OnFastRefresh() {
    for (int i = 0; i < kPages; ++i) {
        auto* page = dynamic_cast<CTickNoToolChildWnd*>(m_pages[static_cast<size_t>(i)]);
        if (page && page->GetSafeHwnd() && !m_hidden[static_cast<size_t>(i)]) page->OnFastRefresh();
    }
}

// Draws the container as it stands on screen into a foreign DC. Positions are multiplied by scale:
// at scale 3, a page at (1, 1) has its origin moved by (3, 3).
void CTabContainerWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !IsParentReady() || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, SchemeColor(20));
    for (int i = 0; i < kPages; ++i) {
        CTickChildWnd* page = m_pages[static_cast<size_t>(i)];
        if (!page || !page->GetSafeHwnd() || m_hidden[static_cast<size_t>(i)]) continue;
        CRect r;
        page->GetWindowRect(&r);
        ScreenToClient(&r);
        CPoint old = pDC->OffsetViewportOrg(scale * r.left, scale * r.top);
        page->DrawBackground(pDC, scale);
        // Each offset adds to the current origin, so it is put back before the next part is drawn.
        pDC->SetViewportOrg(old);
    }
    if (m_strip && m_strip->GetSafeHwnd()) {
        CRect r;
        m_strip->GetWindowRect(&r);
        ScreenToClient(&r);
        // The origin is measured up from the strip's lower edge, not taken from its top.
        CPoint old = pDC->OffsetViewportOrg(scale * r.left, scale * (r.bottom - kStripHeight));
        m_strip->PrintTabs(pDC);
        pDC->SetViewportOrg(old);
    }
    CRect frame = client;
    frame.DeflateRect(0, 0, 1, 1);
    pDC->Draw3dRect(&frame, SchemeColor(70), SchemeColor(70));
}

void CTabContainerWnd::OnDeferredRepaint() {
    if (!GetSafeHwnd()) return;
    // Every window below, the pages' own children too.
    struct Walk {
        static BOOL CALLBACK Each(HWND hwnd, LPARAM) {
            ::SendMessage(hwnd, kMsgRepaintVisible, 0, 0);
            // FALSE would stop the enumeration after the first window.
            return TRUE;
        }
    };
    ::EnumChildWindows(GetSafeHwnd(), &Walk::Each, 0);
}

void CTabContainerWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }

void CTabContainerWnd::OnKeyDown(UINT ch, UINT, UINT) {
    // Keys go on to the parent pane at once, with the repeat count and flags replaced by 0.
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SendMessage(WM_KEYDOWN, ch, 0);
}

void CTabContainerWnd::OnKeyUp(UINT ch, UINT, UINT) {
    if (CWnd* pane = GetParentPane(); pane && pane->GetSafeHwnd()) pane->SendMessage(WM_KEYUP, ch, 0);
}

// Only the first shown chart page is handed the tool, and without one the message has no effect.
LRESULT CTabContainerWnd::OnToolChanged(WPARAM, LPARAM lParam) {
    for (int i = 0; i < kPages; ++i) {
        CTickChildWnd* page = m_pages[static_cast<size_t>(i)];
        if (m_hidden[static_cast<size_t>(i)] || !IsChartPage(page)) continue;
        HandToolTo(page, lParam == 1);
        break;
    }
    return 0;
}
