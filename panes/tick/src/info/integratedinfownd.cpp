// The integrated information children of the tick pane.
#include "panes/tick/info/integratedinfownd.h"

#include "common/paint/colorset.h"
#include "panes/tick/info/panekwnd.h"
#include "panes/tick/info/paneinfownd.h"
#include "panes/tick/bidask/panebawnd.h"
#include "panes/tick/info/panechartwnd.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"

#include <algorithm>

namespace {

// Hosts four child windows in a two-by-two grid, passes symbol, data, font and colour events on to
// them, and draws a frame around them. The children are created hidden while the window itself is
// being created, then shown and placed when it is sized. The split between left and right depends
// on the width of current quote texts, so symbol, data and font changes also lay the grid out
// again. A second class reuses all of this and only supplies other windows for two corners.
constexpr UINT kMsgToolChanged = 0x603;

} // namespace

IMPLEMENT_DYNCREATE(CIntegratedInfoWnd, CPaneChildWnd)
IMPLEMENT_DYNCREATE(CIntegratedInfoTwoWnd, CIntegratedInfoWnd)

BEGIN_MESSAGE_MAP(CIntegratedInfoWnd, CPaneChildWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_MESSAGE(kMsgToolChanged, OnToolChanged)
END_MESSAGE_MAP()

CIntegratedInfoWnd::CIntegratedInfoWnd() = default;
// Covers a window whose OnDestroy has not run. After a normal destroy the slots are already null
// and this call does nothing.
CIntegratedInfoWnd::~CIntegratedInfoWnd() { DestroyChildren(); }

COLORREF CIntegratedInfoWnd::Color(int entry) {
    CColorSet* scheme = GetColorSet();
    return scheme ? scheme->GetColor(entry) : RGB(0, 0, 0);
}

// The position is also the index into the rectangles of LayoutChildren: 0 top left, 1 top right, 2
// bottom left, 3 bottom right. Keep both orders in step.
CRuntimeClass* CIntegratedInfoWnd::GetChildClass(int position) {
    switch (position) {
    case 0: return RUNTIME_CLASS(CPaneKWnd);
    case 1: return RUNTIME_CLASS(CPaneAskWnd);
    case 2: return RUNTIME_CLASS(CPaneBidWnd);
    case 3: return RUNTIME_CLASS(CPaneChartWnd);
    default: return nullptr;
    }
}

// Ask and bid keep positions 1 and 2; only the top left and bottom right corners differ from the
// base class.
CRuntimeClass* CIntegratedInfoTwoWnd::GetChildClass(int position) {
    switch (position) {
    case 0: return RUNTIME_CLASS(CLeftInfoWnd);
    case 1: return RUNTIME_CLASS(CPaneAskWnd);
    case 2: return RUNTIME_CLASS(CPaneBidWnd);
    case 3: return RUNTIME_CLASS(CRightInfoWnd);
    default: return nullptr;
    }
}

CTickChildWnd* CIntegratedInfoWnd::GetChildAt(int position) const {
    // A position out of range and an empty slot both give null, so callers must test the result.
    return position >= 0 && position < kChildCount ? m_children[static_cast<size_t>(position)] : nullptr;
}

// Calls CTickChildWnd directly, so an override in CPaneChildWnd would not run.
BOOL CIntegratedInfoWnd::PreCreateWindow(CREATESTRUCT& cs) { return CTickChildWnd::PreCreateWindow(cs); }

BOOL CIntegratedInfoWnd::IsParentReady() {
    CTickPaneWnd* pane = GetHostTickPane();
    // Without a host tick pane there is nothing to wait for, and the window counts as ready.
    return pane ? pane->IsPaneReady() : TRUE;
}

// ------------------------------------------------------------------ children

BOOL CIntegratedInfoWnd::CreateChildren() {
    // Children are collected here and reach m_children only once all have succeeded, so a failure
    // leaves the member untouched.
    std::array<CTickChildWnd*, kChildCount> made{};
    CWnd* parent = GetParent();
    auto* tickPane = dynamic_cast<CTickPaneWnd*>(parent);
    bool failed = false;
    for (int i = 0; i < kChildCount && !failed; ++i) {
        CRuntimeClass* cls = GetChildClass(i);
        if (!cls) continue;
        auto* child = dynamic_cast<CTickChildWnd*>(cls->CreateObject());
        if (!child) {
            failed = true;
            break;
        }
        made[static_cast<size_t>(i)] = child;
        // The host is set before Create, so it is already known when the child handles its own
        // creation messages.
        if (tickPane) child->SetParentPane(tickPane);
        else if (auto* paneChild = dynamic_cast<CPaneChildWnd*>(child)) paneChild->SetHostWnd(parent);
        // The empty rectangle is provisional, as LayoutChildren sets the real one. Control ids run
        // from 1 to 4, the position plus one.
        if (!child->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                           static_cast<UINT>(i + 1)))
            failed = true;
    }
    if (failed) {
        for (CTickChildWnd*& child : made) {
            if (!child) continue;
            // The child whose Create failed is in this list too; it may have no window, and then
            // only the object is deleted.
            if (child->GetSafeHwnd()) child->DestroyWindow();
            delete child;
            child = nullptr;
        }
        return FALSE;
    }
    m_children = made;
    for (CTickChildWnd* child : m_children) {
        if (!child) continue;
        // The windows were created with WS_VISIBLE, so they are hidden until ShowChildren has a
        // size to lay them out in.
        child->ShowWindow(SW_HIDE);
        child->OnShowChild(FALSE);
    }
    return TRUE;
}

void CIntegratedInfoWnd::ShowChildren() {
    for (int i = 0; i < kChildCount; ++i) {
        CTickChildWnd* child = m_children[static_cast<size_t>(i)];
        if (!child) continue;
        child->EnsureCreated(this, i);
        // SW_SHOWNA shows the child without activating it, so the focus stays where it is.
        child->ShowWindow(SW_SHOWNA);
        child->OnShowChild(TRUE);
    }
    LayoutChildren();
}

// Returns the widest text among fields 27 to 31, or 0 without a symbol. It needs an existing
// window for its device context, which LayoutChildren checks first.
int CIntegratedInfoWnd::GetSplitShift() {
    CStockKey* key = GetStockKey();
    if (!key) return 0;
    CClientDC dc(this);
    int widest = 0;
    for (int field = 27; field <= 31; ++field) {
        CString text;
        key->GetFieldString(field, text, 0);
        widest = std::max(widest, GetTextWidth(&dc, 1, text, FALSE));
    }
    return widest;
}

void CIntegratedInfoWnd::LayoutChildren() {
    if (!GetSafeHwnd()) return;
    CRect area;
    GetClientRect(&area);
    area.DeflateRect(1, 1);
    // Below this height there is no room for the grid, so the children are hidden; the loop at the
    // end shows them again once the window has grown.
    if (area.bottom < kBottomStrip) {
        for (CTickChildWnd* child : m_children)
            if (child && child->GetSafeHwnd()) child->ShowWindow(SW_HIDE);
        return;
    }
    area.bottom -= kBottomStrip;
    const int half = area.Width() / 2;
    const int s = GetSplitShift();
    const int rowHeight = area.Height() / 2;
    // The split moves left in the top row and right in the bottom row. For an area 400 wide with s
    // = 40, the top row divides at 200 - 20 = 180 and the bottom row at 200 + 20 = 220.
    const CRect places[kChildCount] = {
        CRect(area.left, area.top, area.left + half - s / 2, area.top + rowHeight),
        CRect(area.right - half - s / 2, area.top, area.right, area.top + rowHeight),
        CRect(area.left, area.top + rowHeight, area.left + half + s / 2, area.top + 2 * rowHeight),
        CRect(area.right - half + s / 2, area.top + rowHeight, area.right, area.top + 2 * rowHeight),
    };
    for (int i = 0; i < kChildCount; ++i) {
        CTickChildWnd* child = m_children[static_cast<size_t>(i)];
        if (!child || !child->GetSafeHwnd()) continue;
        child->ShowWindow(SW_SHOWNA);
        child->MoveWindow(&places[i], TRUE);
    }
}

void CIntegratedInfoWnd::DestroyChildren() {
    // Iterating by reference lets the slot itself be set to null, which makes a second call
    // harmless.
    for (CTickChildWnd*& child : m_children) {
        if (!child) continue;
        if (child->GetSafeHwnd()) child->DestroyWindow();
        delete child;
        child = nullptr;
    }
}

void CIntegratedInfoWnd::RepaintChildren() {
    for (CTickChildWnd* child : m_children)
        if (child && child->GetSafeHwnd() && child->IsWindowVisible()) {
            child->Invalidate(FALSE);
            // UpdateWindow paints at once instead of waiting for the next paint message.
            child->UpdateWindow();
        }
}

// ------------------------------------------------------------------ drawing

void CIntegratedInfoWnd::DrawFrame(CDC* pDC, const RECT& rect, COLORREF color) {
    // The left and right sides use the two-pixel pen, top and bottom the thin one. Each LineTo
    // continues from the last point, so the order of the segments matters.
    CPen wide(PS_SOLID, 2, color), thin(PS_SOLID, 1, color);
    CPen* old = pDC->SelectObject(&wide);
    pDC->MoveTo(rect.left, rect.bottom);
    pDC->LineTo(rect.left, rect.top);
    pDC->SelectObject(&thin);
    pDC->LineTo(rect.right, rect.top);
    pDC->SelectObject(&wide);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->SelectObject(&thin);
    pDC->LineTo(rect.left, rect.bottom);
    // The old pen must be back in place before the two local pens are destroyed at the end of the
    // method.
    pDC->SelectObject(old);
}

void CIntegratedInfoWnd::DrawCellFrame(CDC* pDC, const RECT& rect) {
    CColorSet* scheme = GetColorSet();
    if (pDC && scheme) DrawFrame(pDC, rect, scheme->GetColor(70));
}

void CIntegratedInfoWnd::OnDraw(CDC* pDC) {
    // Painted only with a colour scheme.
    if (!pDC || !GetColorSet()) return;
    CRect client;
    GetClientRect(&client);
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    // Without a memory DC the drawing goes straight to the window and the final copy is skipped.
    CDC* target = mem ? mem : pDC;
    CRect clip;
    pDC->GetClipBox(&clip);
    target->FillSolidRect(&clip, Color(20));
    if (!IsParentReady()) return;
    for (CTickChildWnd* child : m_children) {
        if (!child || !child->GetSafeHwnd()) continue;
        if (!child->IsWindowVisible()) {
            child->ShowWindow(SW_SHOWNA);
            child->OnShowChild(TRUE);
        }
    }
    CRect frame(client);
    // The client's bottom lies one past its last row, so the frame is shortened to keep its lower
    // line visible.
    frame.bottom -= 2;
    DrawCellFrame(target, frame);
    if (mem) pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
}

void CIntegratedInfoWnd::DrawToDC(CDC* pDC, int scale) {
    if (!pDC || !GetColorSet() || !IsParentReady()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, Color(20));
    for (CTickChildWnd* child : m_children) {
        if (!child || !child->GetSafeHwnd()) continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        const CPoint origin = pDC->GetViewportOrg();
        // The child draws from its own origin, so the viewport is moved to its scaled place: a
        // left edge of 200 at scale 4 shifts by 800. Restoring the origin keeps the offsets from
        // adding up.
        pDC->SetViewportOrg(origin.x + r.left * scale, origin.y + r.top * scale);
        child->DrawToDC(pDC, scale);
        pDC->SetViewportOrg(origin);
    }
    CRect frame(client);
    frame.bottom -= 2;
    DrawCellFrame(pDC, frame);
}

// ------------------------------------------------------------------ events

void CIntegratedInfoWnd::OnSymbolChanged() {
    for (CTickChildWnd* child : m_children)
        if (child) child->OnSymbolChanged();
    // Runs after the children have been told, because the new symbol's texts can change
    // GetSplitShift.
    LayoutChildren();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CIntegratedInfoWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    for (CTickChildWnd* child : m_children)
        if (child) child->OnVDDataNotify(kind, data, forThisSymbol);
    // Done for every notification, whatever forThisSymbol says, since new values may be wider than
    // the old ones.
    LayoutChildren();
}

void CIntegratedInfoWnd::OnFontChanged() {
    LayoutChildren();
    for (CTickChildWnd* child : m_children)
        if (child) child->OnFontChanged();
}

void CIntegratedInfoWnd::OnColorChanged() {
    for (CTickChildWnd* child : m_children)
        if (child) child->OnColorChanged();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CIntegratedInfoWnd::OnShowChild(BOOL shown) {
    // Becoming visible is treated like a symbol change, which refreshes all children; hiding is
    // not passed on.
    if (shown) OnSymbolChanged();
}

void CIntegratedInfoWnd::OnDataReload() {
    for (CTickChildWnd* child : m_children)
        if (child) child->OnDataReload();
}

int CIntegratedInfoWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CPaneChildWnd::OnCreate(lpcs) == -1) return -1;
    // Returning -1 makes Windows abandon the creation, so this window does not exist with only
    // some of its children.
    return CreateChildren() ? 0 : -1;
}

void CIntegratedInfoWnd::OnSize(UINT type, int cx, int cy) {
    CPaneChildWnd::OnSize(type, cx, cy);
    ShowChildren();
}

void CIntegratedInfoWnd::OnDestroy() {
    // WM_DESTROY reaches the parent while its child windows still exist, so they can be destroyed
    // and freed here in an orderly way.
    DestroyChildren();
    CPaneChildWnd::OnDestroy();
}

void CIntegratedInfoWnd::OnMouseMove(UINT, CPoint) { ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); }
// The key handlers do not call the base class, so key presses end here.
void CIntegratedInfoWnd::OnKeyDown(UINT, UINT, UINT) {}
void CIntegratedInfoWnd::OnKeyUp(UINT, UINT, UINT) {}
LRESULT CIntegratedInfoWnd::OnToolChanged(WPARAM, LPARAM) { return 0; }
