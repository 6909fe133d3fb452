// Tool bars, the menu bar, the dock bars of the four sides and the frame of a
// floating tool bar.
#include "bars/barsinternal.h"
#include "kit/xtpbufferdc.h"
#include "kit/xtppropexchange.h"
#include "theme/themeinternal.h"
#include "win32/frame.h"
#include "win32/wnddc.h"

#include <algorithm>

using namespace xtpkit_internal;

namespace {
// Tool bars are kept either in the rows of a dock bar on one side of the site or in a small popup
// frame of their own. SetPosition moves a bar between the two: it updates the back pointers, gives
// the bar's window its new parent and then asks the command bars for a new frame layout. During
// that layout the dock bars answer WM_SIZEPARENT, where Layout measures the rows, places the bars
// and takes the used strip off the remaining rectangle. A floating frame instead takes its size
// from its bar in RecalcSize. Row and offset live in the bar but are kept up to date by the dock
// bar, so the rows should change only through DockBar and RemoveBar.
constexpr int kFloatBorder = 3;

// Registers the shared window class once and keeps its name in a static. CS_DBLCLKS is needed for
// the floating frame to receive double clicks on its caption. The class has no background brush,
// so the windows using it must paint their whole client area.
LPCSTR BarWindowClass() {
    static LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
    return cls;
}

// Gives each side its own child id, so the four dock bars can live under the same site. The
// default case serves the bottom and any other value.
UINT DockBarId(XTPBarPosition position) {
    switch (position) {
    case xtpBarTop: return 0xE81B;
    case xtpBarLeft: return 0xE81C;
    case xtpBarRight: return 0xE81D;
    default: return 0xE81E;
    }
}
} // namespace

// ----------------------------------------------------------------------------
// CXTPToolBar

IMPLEMENT_DYNCREATE(CXTPToolBar, CXTPCommandBar)

BEGIN_MESSAGE_MAP(CXTPToolBar, CXTPCommandBar)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParentMsg)
END_MESSAGE_MAP()

CXTPToolBar::CXTPToolBar() {
    m_barType = xtpBarTypeNormal;
    m_dwFlags = xtpFlagAlignAny | xtpFlagFloating | xtpFlagHideWrap;
}

// Leaves the dock bar first, so no row keeps a pointer to a dead bar. The frame pointer is cleared
// before the frame goes, and the bar's own window is destroyed before the frame that is its
// parent. The frame object is not deleted here because it frees itself in PostNcDestroy.
CXTPToolBar::~CXTPToolBar() {
    if (m_pDockBar) m_pDockBar->RemoveBar(this);
    m_pDockBar = nullptr;
    if (m_pFloatingFrame) {
        CWnd* frame = m_pFloatingFrame;
        m_pFloatingFrame = nullptr;
        if (m_hWnd) DestroyWindow();
        frame->DestroyWindow();
    }
}

// Makes a bar that lives directly in a parent window, outside the docking system. It loses the
// align and floating flags and the gripper, and it is created with an empty rectangle because
// OnSizeParentMsg gives it its size at the parent's next layout.
BOOL CXTPToolBar::CreateToolBar(DWORD dwStyle, CWnd* pParentWnd, UINT nID) {
    if (!pParentWnd || !pParentWnd->GetSafeHwnd()) return FALSE;
    m_bStandalone = TRUE;
    m_barPosition = xtpBarTop;
    m_dwFlags &= ~static_cast<DWORD>(xtpFlagAlignAny | xtpFlagFloating);
    m_bShowGripper = FALSE;
    m_pSiteWnd = pParentWnd;
    if (!CWnd::Create(BarWindowClass(), m_strTitle.GetString(), dwStyle | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                      CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // The bar keeps its own visible flag beside the window style, so the flag has to be set from
    // the style here.
    m_bVisible = (dwStyle & WS_VISIBLE) != 0;
    return TRUE;
}

BOOL CXTPToolBar::LoadToolBar(UINT nIDResource, BOOL bLoadIcons) {
    if (!CXTPCommandBar::LoadToolBar(nIDResource, bLoadIcons)) return FALSE;
    // The resource id becomes the bar id only while none is set; an id given earlier stays.
    if (m_nBarID == 0) m_nBarID = nIDResource;
    return TRUE;
}

void CXTPToolBar::EnableDocking(DWORD dwFlags) {
    const DWORD mask = xtpFlagAlignAny | xtpFlagFloating | xtpFlagHideWrap | xtpFlagStretched | xtpFlagStretchedShared;
    // Only the docking bits are replaced, so unrelated flags of the bar survive. A side missing
    // from dwFlags is thereby forbidden, which the frame's double click checks before it docks.
    m_dwFlags = (m_dwFlags & ~mask) | dwFlags;
    DelayLayout();
}

// A standalone or unmanaged bar only records the position. Otherwise the bar goes into a new
// floating frame or into the dock bar of the given side. FALSE means an unknown position, a side
// without a dock bar or a frame that could not be created.
BOOL CXTPToolBar::SetPosition(XTPBarPosition barPosition) {
    if (m_bStandalone || !m_pCommandBars) {
        m_barPosition = barPosition;
        DelayLayout();
        return TRUE;
    }
    if (barPosition == xtpBarFloating) {
        // Both conditions matter: a bar marked as floating but still without a frame goes on and
        // gets one.
        if (m_barPosition == xtpBarFloating && m_pFloatingFrame) return TRUE;
        if (m_pDockBar) {
            // The side is remembered before the bar leaves it, so a double click on the floating
            // caption can send the bar back.
            if (m_barPosition != xtpBarFloating) m_lastDockPosition = m_barPosition;
            m_pDockBar->RemoveBar(this);
            m_pDockBar = nullptr;
        }
        m_barPosition = xtpBarFloating;
        CWnd* site = m_pCommandBars->GetSite();
        // Without a stored place the frame starts 60 pixels right of and 80 below the site's
        // corner. A site at (100, 100) gives (160, 180, 360, 220). Only the corner lasts, because
        // RecalcSize replaces the size.
        if (m_rcFloating.IsRectEmpty()) {
            CRect rc;
            if (site) site->GetWindowRect(&rc);
            m_rcFloating = CRect(rc.left + 60, rc.top + 80, rc.left + 260, rc.top + 120);
        }
        auto* frame = new CXTPFloatingBarFrame(this);
        if (!frame->Create(site, m_rcFloating)) {
            delete frame;
            return FALSE;
        }
        m_pFloatingFrame = frame;
        // The bar must be a child of the frame before RecalcSize, which places it in the frame's
        // client coordinates.
        if (m_hWnd) SetParent(frame);
        frame->RecalcSize();
        if (m_bVisible) {
            ShowWindow(SW_SHOWNA);
            frame->ShowWindow(SW_SHOWNA);
        }
        // The dock bar the bar has left must give its space back to the site.
        m_pCommandBars->RecalcFrameLayout();
        return TRUE;
    }
    if (barPosition > xtpBarRight) return FALSE;
    CXTPDockBar* dock = m_pCommandBars->GetDockBar(barPosition);
    if (!dock) return FALSE;
    CWnd* oldFrame = m_pFloatingFrame;
    // The frame's present place is saved before it is destroyed, so the bar floats there again
    // next time.
    if (m_barPosition == xtpBarFloating && oldFrame && oldFrame->GetSafeHwnd()) {
        CRect rc;
        oldFrame->GetWindowRect(&rc);
        m_rcFloating = rc;
    }
    if (m_pDockBar && m_pDockBar != dock) m_pDockBar->RemoveBar(this);
    m_barPosition = barPosition;
    m_lastDockPosition = barPosition;
    m_pDockBar = dock;
    if (m_hWnd && ::GetParent(m_hWnd) != dock->GetSafeHwnd()) SetParent(dock);
    // A bar already listed keeps its place. For the others a row of -1, or one that no longer
    // exists, makes DockBar append a new row.
    if (!dock->HasBar(this)) dock->DockBar(this, m_nDockRow, m_nDockOffset);
    // The old frame may go only now that the bar's window has the dock bar as parent; destroying
    // it earlier would destroy the bar's window with it. Clearing the pointer first means the
    // frame's PostNcDestroy finds nothing to reset.
    m_pFloatingFrame = nullptr;
    if (oldFrame) oldFrame->DestroyWindow();
    if (m_hWnd) ShowWindow(m_bVisible ? SW_SHOWNA : SW_HIDE);
    // Makes Layout place the controls again even if the bar ends up with the same rectangle as
    // before.
    m_bLayoutPending = TRUE;
    m_pCommandBars->RecalcFrameLayout();
    return TRUE;
}

void CXTPToolBar::SetDockPlace(int nRow, int nOffset) {
    m_nDockRow = nRow;
    m_nDockOffset = std::max(0, nOffset);
    if (m_pDockBar) {
        // RemoveBar may drop an emptied row, so nRow counts the rows left after it. A bar alone in
        // row 0 of three that asks for row 2 finds only two rows and gets a new last one.
        // RemoveBar does not touch m_pDockBar, so the next line can still use it.
        m_pDockBar->RemoveBar(this);
        m_pDockBar->DockBar(this, nRow, m_nDockOffset);
    }
    if (m_pCommandBars) m_pCommandBars->RecalcFrameLayout();
}

void CXTPToolBar::SetVisible(BOOL bVisible) {
    bVisible = bVisible ? TRUE : FALSE;
    m_bVisible = bVisible;
    // A floating bar takes no room from the site, so both windows are shown or hidden without a
    // frame layout.
    if (m_pFloatingFrame) {
        if (m_hWnd) ShowWindow(bVisible ? SW_SHOWNA : SW_HIDE);
        m_pFloatingFrame->ShowWindow(bVisible ? SW_SHOWNA : SW_HIDE);
        return;
    }
    if (m_hWnd) ShowWindow(bVisible ? SW_SHOWNA : SW_HIDE);
    // Layout skips invisible bars, so the rows have to be computed anew. A standalone bar asks its
    // parent for this instead, provided the parent is a frame window.
    if (m_pCommandBars && !m_bStandalone) m_pCommandBars->RecalcFrameLayout();
    else if (m_bStandalone && GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent())) frame->RecalcLayout();
    }
}

CSize CXTPToolBar::CalcDockingLayout(int nLength, DWORD dwMode, int) {
    return CalcDynamicLayout(nLength, dwMode);
}

// Takes a strip for a standalone bar off the top of the parent's remaining rectangle. With a
// rectangle of (0, 0, 800, 600) and a height of 28, the bar gets 800 x 28 and the next window
// starts at y = 28. Docked bars return at once, since their dock bar reserves the space for them.
LRESULT CXTPToolBar::OnSizeParentMsg(WPARAM, LPARAM lParam) {
    if (!m_bStandalone) return 0;
    auto* lp = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!lp || !IsVisible()) return 0;
    int width = lp->rect.right - lp->rect.left;
    CSize sz = CalcDynamicLayout(width, LM_HORZ | LM_HORZDOCK);
    int height = sz.cy;
    // A null hDWP means the parent is only measuring, so nothing may move. Otherwise the bar moves
    // itself directly and does not join the deferred batch.
    if (lp->hDWP) SetWindowPos(nullptr, lp->rect.left, lp->rect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    lp->rect.top += height;
    lp->sizeTotal.cy += height;
    lp->sizeTotal.cx = std::max<LONG>(lp->sizeTotal.cx, sz.cx);
    return 0;
}

void CXTPToolBar::OnControlClicked(CXTPControl* pControl, CPoint point) { CXTPCommandBar::OnControlClicked(pControl, point); }

void CXTPToolBar::DoPropExchange(CXTPPropExchange* pPX) {
    CXTPCommandBar::DoPropExchange(pPX);
    PX_Int(pPX, "DockRow", m_nDockRow, -1);
    PX_Int(pPX, "DockOffset", m_nDockOffset, 0);
    PX_Rect(pPX, "FloatingRect", m_rcFloating, RECT{0, 0, 0, 0});
    int last = m_lastDockPosition;
    PX_Int(pPX, "LastDockPosition", last, xtpBarTop);
    DWORD flags = m_dwFlags;
    PX_DWord(pPX, "Flags", flags, m_dwFlags);
    // A stored side outside the range is forced to a dockable one, so 7 becomes 3. SetPosition can
    // then look up a dock bar for it.
    if (pPX->IsLoading()) m_lastDockPosition = static_cast<XTPBarPosition>(std::clamp(last, 0, 3));
}

// ----------------------------------------------------------------------------
// CXTPMenuBar

IMPLEMENT_DYNCREATE(CXTPMenuBar, CXTPToolBar)

CXTPMenuBar::CXTPMenuBar() {
    m_barType = xtpBarTypeMenuBar;
    // Unlike a plain tool bar, a menu bar is stretched: Layout ignores its offset and gives it the
    // rest of the row.
    m_dwFlags = xtpFlagAlignAny | xtpFlagFloating | xtpFlagStretched | xtpFlagHideWrap;
}

CXTPMenuBar::~CXTPMenuBar() = default;

// A menu that cannot be loaded returns before anything is changed, so the bar keeps its controls
// and its resource id.
BOOL CXTPMenuBar::LoadMenuBar(UINT nIDResource) {
    CMenu menu;
    if (!menu.LoadMenu(nIDResource)) return FALSE;
    m_nIDResource = nIDResource;
    return LoadMenu(&menu, TRUE);
}

BOOL CXTPMenuBar::LoadMenu(CMenu* pMenu, BOOL bRemoveControls) {
    // Open popups hang from controls that the load may remove, so they are closed first.
    if (m_pCommandBars && m_pCommandBars->IsTracking()) m_pCommandBars->ClosePopups();
    return CXTPCommandBar::LoadMenu(pMenu, bRemoveControls);
}

// Acts on the first visible, enabled control whose mnemonic matches: a popup opens, any other
// control executes. FALSE tells the caller that the key was not used. The cast to unsigned char
// keeps characters above 127 from reaching toupper as negative values.
BOOL CXTPMenuBar::OpenByMnemonic(TCHAR chMnemonic) {
    TCHAR up = static_cast<TCHAR>(std::toupper(static_cast<unsigned char>(chMnemonic)));
    for (int i = 0; i < GetControlCount(); ++i) {
        CXTPControl* c = GetControl(i);
        if (!c->IsVisible() || !c->GetEnabled() || c->GetMnemonic() != up) continue;
        if (dynamic_cast<CXTPControlPopup*>(c)) {
            SetPopuped(i, TRUE);
        } else {
            c->OnExecute();
        }
        return TRUE;
    }
    return FALSE;
}

// ----------------------------------------------------------------------------
// CXTPDockBar

IMPLEMENT_DYNAMIC(CXTPDockBar, CWnd)

BEGIN_MESSAGE_MAP(CXTPDockBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParentMsg)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CXTPDockBar::CXTPDockBar(CXTPCommandBars* pCommandBars, XTPBarPosition position)
    : m_pCommandBars(pCommandBars), m_position(position) {}

BOOL CXTPDockBar::Create(CWnd* pSite) {
    // The dock bar starts empty and gets its real rectangle from Layout.
    return CWnd::Create(BarWindowClass(), nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        CRect(0, 0, 0, 0), pSite, DockBarId(m_position));
}

// Puts a bar into a row, ordered by offset, and sets its back pointer. Taking the bar out first
// keeps it from being listed twice, but it can also remove a row, so nRow refers to the rows that
// remain.
void CXTPDockBar::DockBar(CXTPToolBar* pBar, int nRow, int nOffset, BOOL bNewRow) {
    RemoveBar(pBar);
    if (bNewRow) {
        // The row count itself is allowed, which inserts after the last row. The rows below move
        // down by one, so the row numbers of their bars are rewritten.
        nRow = std::clamp(nRow, 0, GetRowCount());
        m_rows.insert(m_rows.begin() + nRow, std::vector<CXTPToolBar*>());
        for (int r = 0; r < GetRowCount(); ++r)
            for (CXTPToolBar* b : m_rows[static_cast<size_t>(r)]) b->m_nDockRow = r;
    } else if (nRow < 0 || nRow >= GetRowCount()) {
        m_rows.emplace_back();
        nRow = GetRowCount() - 1;
    }
    auto& row = m_rows[static_cast<size_t>(nRow)];
    pBar->m_nDockRow = nRow;
    pBar->m_nDockOffset = std::max(0, nOffset);
    // The bar goes before the first one with a larger offset. Among offsets 0, 100 and 200 a new
    // 100 lands after the existing 100.
    auto at = std::find_if(row.begin(), row.end(), [&](CXTPToolBar* b) { return b->m_nDockOffset > pBar->m_nDockOffset; });
    row.insert(at, pBar);
    pBar->m_pDockBar = this;
}

// Drops the bar and any row left empty, then renumbers the rest. The fields of the removed bar are
// not changed, so a caller that lets go of the bar must clear m_pDockBar itself. A bar that is not
// listed does no harm.
void CXTPDockBar::RemoveBar(CXTPToolBar* pBar) {
    for (auto& row : m_rows) row.erase(std::remove(row.begin(), row.end(), pBar), row.end());
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const auto& r) { return r.empty(); }), m_rows.end());
    for (int r = 0; r < GetRowCount(); ++r)
        for (CXTPToolBar* b : m_rows[static_cast<size_t>(r)]) b->m_nDockRow = r;
}

BOOL CXTPDockBar::HasBar(CXTPToolBar* pBar) const {
    for (const auto& row : m_rows)
        if (std::find(row.begin(), row.end(), pBar) != row.end()) return TRUE;
    return FALSE;
}

// Turns a screen point into a row and an offset along the dock bar. The offset is at least 0. A
// point outside the rows gives row -1, for which DockBar opens a new row.
void CXTPDockBar::HitTestPlace(CPoint ptScreen, int& nRow, int& nOffset) const {
    CPoint pt = ptScreen;
    ScreenToClient(&pt);
    int along = IsVertical() ? pt.y : pt.x;
    int across = IsVertical() ? pt.x : pt.y;
    if (m_position == xtpBarBottom || m_position == xtpBarRight) {
        CRect rc;
        GetClientRect(&rc);
        across = (IsVertical() ? rc.Width() : rc.Height()) - across;
    }
    nOffset = std::max(0, along);
    nRow = -1;
    int start = 0;
    // Uses the thicknesses of the last Layout. With rows of 26 and 30 pixels, a distance of 40
    // falls into row 1, which covers 26 to 55.
    for (size_t r = 0; r < m_rowThickness.size(); ++r) {
        if (across >= start && across < start + m_rowThickness[r]) {
            nRow = static_cast<int>(r);
            return;
        }
        start += m_rowThickness[r];
    }
}

// Works in two passes: the first measures the rows and the second moves windows. The dock bar's
// own rectangle depends on the sum of all rows, so nothing can be placed before the measuring is
// done.
int CXTPDockBar::Layout(const CRect& rect, BOOL bMove) {
    const BOOL vert = IsVertical();
    const int avail = vert ? rect.Height() : rect.Width();
    struct Placed {
        CXTPToolBar* bar;
        int start;
        int length;
    };
    int thickness = 0;
    m_rowThickness.clear();
    std::vector<std::pair<std::vector<Placed>, int>> rows;
    for (auto& row : m_rows) {
        std::vector<Placed> placed;
        int pos = 0, rowThick = 0;
        for (CXTPToolBar* bar : row) {
            if (!bar->IsVisible()) continue;
            BOOL stretched = (bar->GetFlags() & xtpFlagStretched) != 0;
            // A bar keeps its wanted offset unless the bar before it reaches further; then it is
            // pushed behind that one.
            int start = stretched ? pos : std::max(pos, bar->m_nDockOffset);
            DWORD mode = vert ? LM_VERTDOCK : (LM_HORZ | LM_HORZDOCK);
            // The first measurement finds the length the bar wants. The second, further down, uses
            // the length it really gets, and its thickness is the one that counts for the row.
            CSize full = bar->CalcDockingLayout(stretched ? std::max(0, avail - start) : 0, mode);
            int len = vert ? full.cy : full.cx;
            if (stretched) len = std::max(len, avail - start);
            // A bar that would stick out is moved back, and shortened only if that is not enough.
            // With 500 pixels, the previous bar ending at 100 and an offset of 450, a bar of 120
            // starts at 380. A bar of 450 starts at 100 and is cut to 400.
            if (start + len > avail) start = std::max(pos, avail - len);
            len = std::min(len, std::max(0, avail - start));
            if (len <= 0) continue;
            CSize sz = bar->CalcDockingLayout(len, mode);
            placed.push_back(Placed{bar, start, len});
            pos = start + len;
            rowThick = std::max<int>(rowThick, vert ? sz.cx : sz.cy);
        }
        // A row with no placed bar takes no thickness.
        if (placed.empty()) continue;
        rows.emplace_back(std::move(placed), rowThick);
        m_rowThickness.push_back(rowThick);
        thickness += rowThick;
    }
    if (!bMove) return thickness;
    CRect rcDock;
    // The strip lies at the outer edge of the remaining rectangle, leaving the inner part to the
    // windows laid out later.
    switch (m_position) {
    case xtpBarTop: rcDock = CRect(rect.left, rect.top, rect.right, rect.top + thickness); break;
    case xtpBarBottom: rcDock = CRect(rect.left, rect.bottom - thickness, rect.right, rect.bottom); break;
    case xtpBarLeft: rcDock = CRect(rect.left, rect.top, rect.left + thickness, rect.bottom); break;
    default: rcDock = CRect(rect.right - thickness, rect.top, rect.right, rect.bottom); break;
    }
    SetWindowPos(nullptr, rcDock.left, rcDock.top, rcDock.Width(), rcDock.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    int across = 0;
    for (auto& [placed, rowThick] : rows) {
        for (const Placed& p : placed) {
            CRect rc = vert ? CRect(across, p.start, across + rowThick, p.start + p.length)
                            : CRect(p.start, across, p.start + p.length, across + rowThick);
            CRect old;
            p.bar->GetWindowRect(&old);
            ScreenToClient(&old);
            p.bar->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            // A window that keeps its size gets no WM_SIZE, so a pending control layout has to be
            // run by hand.
            if (old == rc && p.bar->m_bLayoutPending) {
                p.bar->RepositionControls();
                p.bar->Invalidate(FALSE);
            }
        }
        across += rowThick;
    }
    Invalidate(FALSE);
    return thickness;
}

LRESULT CXTPDockBar::OnSizeParentMsg(WPARAM, LPARAM lParam) {
    auto* lp = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!lp) return 0;
    CRect rect(lp->rect);
    // The thickness is needed in both modes, but windows move only when hDWP is set. The strip is
    // then cut off on this bar's side: a left dock 30 wide moves rect.left from 0 to 30.
    int thickness = Layout(rect, lp->hDWP != nullptr);
    switch (m_position) {
    case xtpBarTop: lp->rect.top += thickness; lp->sizeTotal.cy += thickness; break;
    case xtpBarBottom: lp->rect.bottom -= thickness; lp->sizeTotal.cy += thickness; break;
    case xtpBarLeft: lp->rect.left += thickness; lp->sizeTotal.cx += thickness; break;
    default: lp->rect.right -= thickness; lp->sizeTotal.cx += thickness; break;
    }
    return 0;
}

// OnPaint fills the whole client area, so erasing first would only cause flicker.
BOOL CXTPDockBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPDockBar::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
}

void CXTPDockBar::OnRButtonUp(UINT, CPoint point) {
    ClientToScreen(&point);
    // The click hit free space of the dock bar, so no bar is passed along.
    if (m_pCommandBars) m_pCommandBars->ContextMenu(nullptr, point);
}

// ----------------------------------------------------------------------------
// CXTPFloatingBarFrame

BEGIN_MESSAGE_MAP(CXTPFloatingBarFrame, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CXTPFloatingBarFrame::CXTPFloatingBarFrame(CXTPToolBar* pBar) : m_pBar(pBar) {}

void CXTPFloatingBarFrame::PostNcDestroy() {
    // Gone with its owner (or by the bar): the bar forgets it.
    if (m_pBar && m_pBar->m_pFloatingFrame == this) m_pBar->m_pFloatingFrame = nullptr;
    // The frame lives on the heap and ends with its window, so DestroyWindow is all a caller
    // needs.
    delete this;
}

// Opens the popup hidden and at least 40 x 30; SetPosition shows it once the size is right. Being
// owned by pOwner, it stays above that window.
BOOL CXTPFloatingBarFrame::Create(CWnd* pOwner, const CRect& rcScreen) {
    return CreateEx(WS_EX_TOOLWINDOW, BarWindowClass(), m_pBar->GetTitle().GetString(), WS_POPUP | WS_CLIPCHILDREN,
                    rcScreen.left, rcScreen.top, std::max<int>(rcScreen.Width(), 40), std::max<int>(rcScreen.Height(), 30),
                    pOwner ? pOwner->GetSafeHwnd() : nullptr, nullptr);
}

int CXTPFloatingBarFrame::GetCaptionHeight() const {
    // With no DC and FALSE for drawing, the paint manager only reports the caption's height, so
    // layout, painting and hit tests agree on it.
    return m_pBar->GetPaintManager()->DrawFloatingBarCaption(nullptr, m_pBar, CRect(), FALSE);
}

// Fits the frame around the bar while keeping its top left corner. A bar of 200 x 26 under a
// caption of 18 gives a frame of 206 x 50 with the bar at (3, 21). Both windows must exist.
void CXTPFloatingBarFrame::RecalcSize() {
    if (!m_hWnd || !m_pBar->GetSafeHwnd()) return;
    CSize sz = m_pBar->CalcDynamicLayout(0, LM_HORZ);
    int caption = GetCaptionHeight();
    CRect rc;
    GetWindowRect(&rc);
    SetWindowPos(nullptr, rc.left, rc.top, sz.cx + 2 * kFloatBorder, sz.cy + caption + 2 * kFloatBorder,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    m_pBar->SetWindowPos(nullptr, kFloatBorder, caption + kFloatBorder, sz.cx, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pBar->RepositionControls();
    Invalidate(FALSE);
}

BOOL CXTPFloatingBarFrame::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPFloatingBarFrame::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
    FrameRect(&dc, rc, GetXtremeColor(XPCOLOR_FLOATBAR_BORDER));
    CRect rcCaption = rc;
    // Leaves the one pixel border line visible on the top and the sides.
    rcCaption.DeflateRect(1, 1, 1, 0);
    m_pBar->GetPaintManager()->DrawFloatingBarCaption(&dc, m_pBar, rcCaption, TRUE);
}

void CXTPFloatingBarFrame::OnLButtonDown(UINT, CPoint point) {
    CRect rc;
    GetClientRect(&rc);
    int caption = GetCaptionHeight();
    // The extra pixel is the border above the caption. Clicks below the caption neither drag nor
    // close.
    if (point.y > caption + 1) return;
    // The right 20 pixels act as the close box, but only for a closeable bar; otherwise they drag
    // like the rest of the caption.
    if (point.x >= rc.right - 20 && m_pBar->IsCloseable()) {
        m_pBar->SetVisible(FALSE);
        return;
    }
    m_bDragging = TRUE;
    m_ptDrag = point;
    SetCapture();
}

void CXTPFloatingBarFrame::OnMouseMove(UINT, CPoint point) {
    if (!m_bDragging) return;
    CRect rc;
    GetWindowRect(&rc);
    // The point is relative to the frame, which follows the mouse, so m_ptDrag stays as it was at
    // the button press. Grabbed at x = 10 and now at 14, the frame moves by 4 and the mouse is
    // over 10 again.
    rc.OffsetRect(point.x - m_ptDrag.x, point.y - m_ptDrag.y);
    SetWindowPos(nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The bar learns each new place, so it can float there again after docking.
    m_pBar->SetFloatingRect(rc);
}

void CXTPFloatingBarFrame::OnLButtonUp(UINT, CPoint) {
    if (!m_bDragging) return;
    m_bDragging = FALSE;
    ReleaseCapture();
}

void CXTPFloatingBarFrame::OnLButtonDblClk(UINT, CPoint point) {
    if (point.y > GetCaptionHeight() + 1) return;
    XTPBarPosition last = m_pBar->GetLastDockPosition();
    // Bit n of the flags permits side n, so a bar is not docked where EnableDocking forbids it.
    if (m_pBar->GetFlags() & (1u << last)) m_pBar->SetPosition(last);   // `this` is gone afterwards
}

LRESULT CXTPFloatingBarFrame::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // The bar updates its controls from the frame's idle message; a hidden frame skips the work.
    if (m_pBar && m_pBar->GetSafeHwnd() && IsWindowVisible()) m_pBar->OnUpdateCmdUI();
    return 0;
}
