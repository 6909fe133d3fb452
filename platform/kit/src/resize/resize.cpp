// Anchored children of resizable windows, and the resizable dialog.
#include "controls/xt_theme.h"
#include "kit/xtresize.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cmath>

namespace {

// The side in pixels of the square in the client area's bottom right corner that serves as the
// grip.
constexpr int kGripSize = 14;

// Rounds to the nearest pixel with halves away from zero, so shrinking mirrors growing: a delta of
// 5 at factor 0.5 gives 3, and -5 gives -3.
int Scale(int delta, XT_RESIZE factor) { return static_cast<int>(std::lround(static_cast<double>(delta) * factor)); }

// GetWindowRect answers in screen coordinates. Both corners are taken to the parent's client
// coordinates, the ones SetWindowPos expects for a child.
CRect ChildRect(HWND hParent, HWND hChild) {
    CRect rc;
    ::GetWindowRect(hChild, &rc);
    POINT tl{rc.left, rc.top};
    POINT br{rc.right, rc.bottom};
    ::ScreenToClient(hParent, &tl);
    ::ScreenToClient(hParent, &br);
    return CRect(tl.x, tl.y, br.x, br.y);
}

} // namespace

CXTResize::CXTResize(CWnd* pWnd, UINT nFlags) : m_pWnd(pWnd), m_nFlags(nFlags) {}

CXTResize::~CXTResize() = default;

// The SetResize overloads and UpdateControlRect all end here. A window has one entry at most:
// registering it again replaces its anchor and rectangle in place.
BOOL CXTResize::AddItem(HWND hWnd, const XT_RESIZERECT& anchor) {
    if (!m_pWnd || !m_pWnd->GetSafeHwnd() || !hWnd || !::IsWindow(hWnd)) return FALSE;
    CRect rc = ChildRect(m_pWnd->GetSafeHwnd(), hWnd);
    // Registered after the window changed size: take the rectangle back to the
    // reference size, so later sizes place it right.
    if (m_bInit) {
        // With a reference width of 400 and a client now 500 wide, dx is 100: a left edge at 480
        // is stored as 380 for an anchor of 1, and as 430 for 0.5.
        CRect client;
        m_pWnd->GetClientRect(&client);
        int dx = client.Width() - m_szInit.cx;
        int dy = client.Height() - m_szInit.cy;
        rc.left -= Scale(dx, anchor.left);
        rc.top -= Scale(dy, anchor.top);
        rc.right -= Scale(dx, anchor.right);
        rc.bottom -= Scale(dy, anchor.bottom);
    }
    for (auto& it : m_items) {
        if (it.hWnd == hWnd) {
            it.anchor = anchor;
            it.rcInit = rc;
            return TRUE;
        }
    }
    m_items.push_back({hWnd, anchor, rc});
    return TRUE;
}

BOOL CXTResize::SetResize(UINT nID, const XT_RESIZEPOINT& rpTopLeft, const XT_RESIZEPOINT& rpBottomRight) {
    if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
    return AddItem(::GetDlgItem(m_pWnd->GetSafeHwnd(), static_cast<int>(nID)), XT_RESIZERECT(rpTopLeft, rpBottomRight));
}

BOOL CXTResize::SetResize(UINT nID, XT_RESIZE left, XT_RESIZE top, XT_RESIZE right, XT_RESIZE bottom) {
    if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
    return AddItem(::GetDlgItem(m_pWnd->GetSafeHwnd(), static_cast<int>(nID)), XT_RESIZERECT(left, top, right, bottom));
}

BOOL CXTResize::SetResize(CWnd* pWnd, const XT_RESIZEPOINT& rpTopLeft, const XT_RESIZEPOINT& rpBottomRight) {
    return pWnd ? AddItem(pWnd->GetSafeHwnd(), XT_RESIZERECT(rpTopLeft, rpBottomRight)) : FALSE;
}

BOOL CXTResize::SetResize(HWND hWnd, const XT_RESIZERECT& rrcSizing) { return AddItem(hWnd, rrcSizing); }

// An entry that fails does not stop the ones after it; it only turns the answer to FALSE. A null
// array registers nothing and gives TRUE.
BOOL CXTResize::SetResize(const XT_SIZING* arr, int nCount) {
    BOOL all = TRUE;
    for (int i = 0; arr && i < nCount; ++i)
        if (!SetResize(arr[i].id, arr[i].tl, arr[i].br)) all = FALSE;
    return all;
}

BOOL CXTResize::RemoveResize(UINT nID) {
    if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return FALSE;
    HWND h = ::GetDlgItem(m_pWnd->GetSafeHwnd(), static_cast<int>(nID));
    // An unknown id gives a null handle, which matches no item because AddItem refuses null.
    auto it = std::find_if(m_items.begin(), m_items.end(), [h](const Item& i) { return i.hWnd == h; });
    if (it == m_items.end()) return FALSE;
    m_items.erase(it);
    return TRUE;
}

void CXTResize::RemoveAllControls() { m_items.clear(); }

// Takes the child's present place as its new base and keeps its anchor. The window is already
// registered, so AddItem adds nothing to m_items and the anchor passed by reference stays valid.
BOOL CXTResize::UpdateControlRect(HWND hWnd) {
    for (auto& it : m_items)
        if (it.hWnd == hWnd) return AddItem(hWnd, it.anchor);
    return FALSE;
}

void CXTResize::Init() {
    if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return;
    CRect client;
    m_pWnd->GetClientRect(&client);
    m_szInit = CSize(client.Width(), client.Height());
    if (!HasFlag(xtResizeNoMinsize)) {
        // The minimum is the whole window's size, frame included, since ptMinTrackSize counts
        // that; the reference size above is the client area's.
        CRect rc;
        m_pWnd->GetWindowRect(&rc);
        m_szMin = CSize(rc.Width(), rc.Height());
    }
    // Children registered before Init keep the rectangles they had then.
    m_bInit = TRUE;
}

// Every place is worked out from the reference rectangle, not from where the child is now, so
// rounding does not add up over many size changes.
void CXTResize::Size() {
    if (!m_bInit || !m_pWnd || !m_pWnd->GetSafeHwnd() || m_pWnd->IsIconic()) return;
    CRect client;
    m_pWnd->GetClientRect(&client);
    int dx = HasFlag(xtResizeNoHorizontal) ? 0 : client.Width() - m_szInit.cx;
    int dy = HasFlag(xtResizeNoVertical) ? 0 : client.Height() - m_szInit.cy;
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (!::IsWindow(it->hWnd)) {
            // erase gives the next item, so only the other branch steps the iterator.
            it = m_items.erase(it);  // a child destroyed meanwhile
            continue;
        }
        CRect rc(it->rcInit.left + Scale(dx, it->anchor.left), it->rcInit.top + Scale(dy, it->anchor.top),
                 it->rcInit.right + Scale(dx, it->anchor.right), it->rcInit.bottom + Scale(dy, it->anchor.bottom));
        // An edge may not pass its opposite one: a child from 10 to 60 with anchors 0 and 1 would
        // end at -20 when dx is -80, and gets width 0 at 10 instead.
        rc.right = std::max(rc.right, rc.left);
        rc.bottom = std::max(rc.bottom, rc.top);
        ::SetWindowPos(it->hWnd, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ++it;
    }
    // The grip moves with the corner, so the client area must be painted again.
    if (!HasFlag(xtResizeNoSizeIcon)) m_pWnd->Invalidate(FALSE);
}

void CXTResize::GetMinMaxInfo(MINMAXINFO* pMMI) const {
    if (!pMMI) return;
    // A limit of 0 means none. The minimum only raises what is already in the structure, while the
    // maximum below replaces it.
    if (m_szMin.cx > 0) pMMI->ptMinTrackSize.x = std::max(pMMI->ptMinTrackSize.x, static_cast<LONG>(m_szMin.cx));
    if (m_szMin.cy > 0) pMMI->ptMinTrackSize.y = std::max(pMMI->ptMinTrackSize.y, static_cast<LONG>(m_szMin.cy));
    if (m_szMax.cx > 0) pMMI->ptMaxTrackSize.x = m_szMax.cx;
    if (m_szMax.cy > 0) pMMI->ptMaxTrackSize.y = m_szMax.cy;
    if (m_bInit && m_pWnd && m_pWnd->GetSafeHwnd()) {
        // A direction that may not change is held at its present window size.
        CRect rc;
        m_pWnd->GetWindowRect(&rc);
        // Set last, so a held direction wins over both m_szMin and m_szMax. Before Init nothing is
        // held, as the window has no reference size yet.
        if (HasFlag(xtResizeNoHorizontal)) pMMI->ptMinTrackSize.x = pMMI->ptMaxTrackSize.x = rc.Width();
        if (HasFlag(xtResizeNoVertical)) pMMI->ptMinTrackSize.y = pMMI->ptMaxTrackSize.y = rc.Height();
    }
}

// An empty rectangle means there is no grip; painting and hit testing both go by that.
CRect CXTResize::GetGripRect() const {
    if (HasFlag(xtResizeNoSizeIcon) || !m_pWnd || !m_pWnd->GetSafeHwnd() || m_pWnd->IsZoomed()) return CRect();
    CRect client;
    m_pWnd->GetClientRect(&client);
    return CRect(client.right - kGripSize, client.bottom - kGripSize, client.right, client.bottom);
}

// Columns count leftwards and rows upwards from the corner, four pixels apart: with a right edge
// of 100 the dots start at x 96, 92 and 88.
void CXTResize::DrawGrip(CDC* pDC) const {
    CRect rc = GetGripRect();
    if (rc.IsRectEmpty() || !pDC) return;
    // Six dots in a triangle pointing at the corner.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; i + j < 3; ++j) pDC->FillSolidRect(rc.right - 4 - 4 * i, rc.bottom - 4 - 4 * j, 2, 2, xtkit::kBorder);
}

// ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CXTResizeDialog, CDialog)

BEGIN_MESSAGE_MAP(CXTResizeDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CXTResizeDialog::CXTResizeDialog() : CXTResize(this, 0) {}

// The window does not exist yet; CXTResize only keeps the pointer, and its methods check for a
// handle before they use it.
CXTResizeDialog::CXTResizeDialog(UINT nIDTemplate, CWnd* pParentWnd, UINT nFlags)
    : CDialog(nIDTemplate, pParentWnd), CXTResize(this, nFlags) {}

CXTResizeDialog::CXTResizeDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd, UINT nFlags)
    : CDialog(lpszTemplateName, pParentWnd), CXTResize(this, nFlags) {}

BOOL CXTResizeDialog::OnInitDialog() {
    BOOL result = CDialog::OnInitDialog();
    // A resizable dialog has a sizing border.
    if (!(GetStyle() & WS_CHILD)) ModifyStyle(0, WS_THICKFRAME);
    // Controls may be registered before or after this call, since AddItem takes later ones back to
    // the size measured here.
    Init();
    return result;
}

void CXTResizeDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // Sizes that arrive before OnInitDialog has run do nothing, because Size waits for m_bInit.
    if (nType != SIZE_MINIMIZED) Size();
}

void CXTResizeDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    CDialog::OnGetMinMaxInfo(lpMMI);
    // Comes after the base class, so these limits are applied on top of its answer.
    GetMinMaxInfo(lpMMI);
}

void CXTResizeDialog::OnDestroy() {
    RemoveAllControls();
    // Makes Size ignore further messages until Init has measured a window again.
    m_bInit = FALSE;
    CDialog::OnDestroy();
}

void CXTResizeDialog::OnPaint() {
    // The default handling paints and validates the dialog first. The grip then goes on top
    // through a client DC, as a paint DC would find no invalid region left to draw in.
    Default();
    if (!GetGripRect().IsRectEmpty()) {
        CClientDC dc(this);
        DrawGrip(&dc);
    }
}

LRESULT CXTResizeDialog::OnNcHitTest(CPoint point) {
    CRect grip = GetGripRect();
    if (!grip.IsRectEmpty()) {
        // The point comes in screen coordinates and the grip is in client ones. Answering
        // HTBOTTOMRIGHT lets the system do the sizing as if the frame's corner had been caught.
        CPoint pt = point;
        ScreenToClient(&pt);
        if (grip.PtInRect(pt)) return HTBOTTOMRIGHT;
    }
    return CDialog::OnNcHitTest(point);
}
