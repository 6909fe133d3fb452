// The status bar: panes by id, layout at the bottom of the frame, painting,
// tool tips, command update and windows inside panes.
#include "kit/xtpstatusbar.h"

#include "kit/xtpbufferdc.h"
#include "kit/xtpcommandbars.h"
#include "theme/themeinternal.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstring>

using namespace xtpkit_internal;

namespace {
// Added to each visible pane's width in its rectangle: a pane of width 50 takes up 56 pixels.
constexpr int kPaneGap = 6;        // room between panes (border and padding)
// Taken off the right end of the layout while the gripper shows, so panes do not run under it.
constexpr int kGripperWidth = 14;

// Command update of one pane.
class CXTPStatusCmdUI : public CCmdUI {
public:
    // The pane being updated; OnUpdateCmdUI sets it before each DoUpdate.
    CXTPStatusBarPane* m_pPane = nullptr;
    void Enable(BOOL bOn = TRUE) override {
        // Tells DoUpdate that a handler has decided the state, so it does not disable the pane for
        // want of one.
        m_bEnableChanged = TRUE;
        if (m_pPane) m_pPane->SetEnabled(bOn);
    }
    // A pane has no check mark, so a checked command shows as SBPS_POPOUT. The other style bits
    // are kept.
    void SetCheck(int nCheck = 1) override {
        if (!m_pPane) return;
        UINT style = m_pPane->GetStyle();
        m_pPane->SetStyle(nCheck ? (style | SBPS_POPOUT) : (style & ~static_cast<UINT>(SBPS_POPOUT)));
    }
    void SetText(LPCSTR text) override {
        if (m_pPane && m_pPane->GetText() != (text ? text : "")) m_pPane->SetText(text);
    }
};
} // namespace

IMPLEMENT_DYNAMIC(CXTPStatusBarPane, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPStatusBar, CWnd)
IMPLEMENT_DYNAMIC(CXTPStatusBarPaneWnd, CWnd)

// ----------------------------------------------------------------------------
// Panes

CXTPStatusBarPane::CXTPStatusBarPane() = default;

// Only a control handed over with auto-destroy is deleted here, its window first while the object
// is still whole. Any other control stays its owner's.
CXTPStatusBarPane::~CXTPStatusBarPane() {
    if (m_bAutoDestroyControl && m_pControl) {
        if (m_pControl->GetSafeHwnd()) m_pControl->DestroyWindow();
        delete m_pControl;
    }
}

// Found by searching the bar, so it stays right when panes are inserted or removed. A pane without
// a bar gives -1.
int CXTPStatusBarPane::GetIndex() const {
    if (!m_pStatusBar) return -1;
    for (int i = 0; i < m_pStatusBar->GetPaneCount(); ++i)
        if (m_pStatusBar->GetPane(i) == this) return i;
    return -1;
}

void CXTPStatusBarPane::SetText(LPCSTR lpszText) {
    CString t = lpszText ? lpszText : "";
    // The same text again costs no repaint. The width stays as it is even for a longer text;
    // BestFit is what adapts it.
    if (t == m_strText) return;
    m_strText = t;
    Redraw();
}

void CXTPStatusBarPane::SetWidth(int nWidth) {
    // A negative width becomes 0. A new width moves the panes after this one and changes the room
    // for stretching ones, so the whole bar is laid out again.
    nWidth = std::max(0, nWidth);
    if (nWidth == m_nWidth) return;
    m_nWidth = nWidth;
    if (m_pStatusBar) m_pStatusBar->UpdateAllPanes(TRUE, FALSE);
}

int CXTPStatusBarPane::GetBestFitWidth() const {
    int w = m_rcMargins.left + m_rcMargins.right;
    if (!m_strText.IsEmpty()) w += TextExtent(GetTextFont(), m_strText).cx;
    // The two pixels separate icon and text and count only when both are there: without margins, a
    // 16 pixel icon and a 40 pixel text need 58, the icon alone 16.
    if (CXTPImageManagerIcon* icon = GetImage()) w += icon->GetWidth() + (m_strText.IsEmpty() ? 0 : 2);
    return w;
}

void CXTPStatusBarPane::BestFit() { SetWidth(GetBestFitWidth()); }

void CXTPStatusBarPane::SetStyle(UINT nStyle) {
    if (nStyle == m_nStyle) return;
    // The exclusive or leaves the bits that changed. Stretching alters the widths and the border
    // alters a control's rectangle, so these two need a new layout; for the rest, such as
    // SBPS_DISABLED, a repaint is enough.
    BOOL relayout = (nStyle ^ m_nStyle) & (SBPS_STRETCH | SBPS_NOBORDERS);
    m_nStyle = nStyle;
    if (relayout && m_pStatusBar)
        m_pStatusBar->UpdateAllPanes(TRUE, FALSE);
    else
        Redraw();
}

void CXTPStatusBarPane::SetEnabled(BOOL bEnabled) {
    SetStyle(bEnabled ? (m_nStyle & ~static_cast<UINT>(SBPS_DISABLED)) : (m_nStyle | SBPS_DISABLED));
}

void CXTPStatusBarPane::SetVisible(BOOL bVisible) {
    if (m_bVisible == bVisible) return;
    m_bVisible = bVisible;
    if (m_pStatusBar) m_pStatusBar->UpdateAllPanes(TRUE, FALSE);
}

void CXTPStatusBarPane::SetTextColor(COLORREF clr) {
    m_clrText = clr;
    Redraw();
}

void CXTPStatusBarPane::SetBackgroundColor(COLORREF clr) {
    m_clrBackground = clr;
    Redraw();
}

void CXTPStatusBarPane::SetIconIndex(int nIconIndex) {
    m_nIconIndex = nIconIndex;
    Redraw();
}

CXTPImageManagerIcon* CXTPStatusBarPane::GetImage() const {
    // A negative index means no icon. The images belong to the bar, so a pane outside one has none
    // either.
    if (m_nIconIndex < 0 || !m_pStatusBar) return nullptr;
    return m_pStatusBar->GetImageManager()->GetImage(static_cast<UINT>(m_nIconIndex));
}

void CXTPStatusBarPane::SetTextAlignment(int nAlign) {
    m_nAlignment = nAlign;
    Redraw();
}

// Only repaints. GetBestFitWidth counts the left and right margins, but the pane keeps its width
// until BestFit or SetWidth is called.
void CXTPStatusBarPane::SetMargins(int nLeft, int nTop, int nRight, int nBottom) {
    m_rcMargins = CRect(nLeft, nTop, nRight, nBottom);
    Redraw();
}

// The pane's own font goes first, then the bar's, then the paint manager's for a pane without a
// bar.
CFont* CXTPStatusBarPane::GetTextFont() const {
    if (m_pFont && m_pFont->GetSafeHandle()) return m_pFont.get();
    return m_pStatusBar ? m_pStatusBar->GetStatusFont() : XTPPaintManager()->GetRegularFont();
}

void CXTPStatusBarPane::SetTextFont(CFont* pFont) {
    // The pane makes a font of its own from the description, so the caller's may go away
    // afterwards. A null font, or one that gives no description, returns the pane to the bar's
    // font.
    LOGFONT lf{};
    if (!pFont || !pFont->GetLogFont(&lf)) {
        m_pFont.reset();
    } else {
        m_pFont = std::make_unique<CFont>();
        m_pFont->CreateFontIndirect(&lf);
    }
    Redraw();
}

void CXTPStatusBarPane::SetControl(CWnd* pWnd, BOOL bAutoDestroy) {
    // Passing the control already held must not destroy it; that call only changes who owns it and
    // lays out again.
    if (m_bAutoDestroyControl && m_pControl && m_pControl != pWnd) {
        if (m_pControl->GetSafeHwnd()) m_pControl->DestroyWindow();
        delete m_pControl;
    }
    m_pControl = pWnd;
    m_bAutoDestroyControl = bAutoDestroy;
    if (m_pStatusBar) m_pStatusBar->UpdateAllPanes(TRUE, FALSE);
}

void CXTPStatusBarPane::Redraw() const {
    // The rectangle is the one from the last layout, so this is enough only for changes that move
    // nothing. Without a bar or a window there is nothing to repaint.
    if (m_pStatusBar && m_pStatusBar->GetSafeHwnd()) m_pStatusBar->InvalidateRect(&m_rcPane, FALSE);
}

// ----------------------------------------------------------------------------
// CXTPStatusBar

BEGIN_MESSAGE_MAP(CXTPStatusBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParentMsg)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETTEXT, OnSetTextMsg)
    ON_MESSAGE(WM_GETTEXT, OnGetTextMsg)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLengthMsg)
    ON_MESSAGE(SB_SETMINHEIGHT, OnSetMinHeightMsg)
    ON_MESSAGE(WM_SETFONT, OnSetFontMsg)
    ON_MESSAGE(WM_GETFONT, OnGetFontMsg)
END_MESSAGE_MAP()

CXTPStatusBar::CXTPStatusBar() : m_pToolTipContext(std::make_unique<CXTPToolTipContext>()) {
    // Counted by references: the destructor gives up the bar's own with InternalRelease instead of
    // deleting it.
    m_pImageManager = new CXTPImageManager;
}

CXTPStatusBar::~CXTPStatusBar() {
    // The window goes first, while the class is still whole and OnDestroy can use the tool tip
    // context. Child windows go with it, and the panes then delete the controls they own.
    if (m_hWnd) DestroyWindow();
    m_panes.clear();
    if (m_pImageManager) m_pImageManager->InternalRelease();
}

BOOL CXTPStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CXTPStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    if (!pParentWnd || !pParentWnd->GetSafeHwnd()) return FALSE;
    // Static, so the window class is registered on the first call only.
    static LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
    // The bar keeps the control-bar bits of its style to itself.
    DWORD windowStyle = (dwStyle & 0xFFFF0000u) | WS_CHILD | (dwCtrlStyle & SBARS_SIZEGRIP);
    // Created empty: the parent frame gives the bar its place through WM_SIZEPARENT.
    if (!CWnd::Create(cls, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    // Command bars set earlier with SetCommandBars stay when the parent has none.
    if (CXTPCommandBars* bars = CXTPCommandBars::FromWindow(pParentWnd)) m_pCommandBars = bars;
    return TRUE;
}

BOOL CXTPStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    // A null array is accepted only with a count of zero, which leaves the bar without panes.
    if (!lpIDArray && nIDCount > 0) return FALSE;
    // A control that belongs to the caller outlives its pane. It is hidden here because no pane
    // will place it any more.
    for (auto& p : m_panes)
        if (p->m_pControl && p->m_pControl->GetSafeHwnd() && !p->m_bAutoDestroyControl) p->m_pControl->ShowWindow(SW_HIDE);
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        auto pane = std::make_unique<CXTPStatusBarPane>();
        pane->m_nID = lpIDArray[i];
        // Set before the width is measured, since GetBestFitWidth asks the bar for font and icon.
        // The fields are written directly so that the bar is laid out once, after the last pane.
        pane->m_pStatusBar = this;
        if (lpIDArray[i] == 0) {
            // An id of 0 marks a message pane: no text is loaded, it takes the free room, and the
            // first such pane is the one WM_SETTEXT writes to.
            pane->m_nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
        } else {
            CString text;
            if (AfxLoadString(lpIDArray[i], text)) pane->m_strText = text;
            pane->m_nWidth = pane->GetBestFitWidth();
        }
        m_panes.push_back(std::move(pane));
    }
    UpdateAllPanes(TRUE, TRUE);
    return TRUE;
}

CXTPStatusBarPane* CXTPStatusBar::AddIndicator(UINT nID, int nIndex) {
    // Other ids must be unique, while 0 may occur more than once. Unlike in SetIndicators, a pane
    // with id 0 does not become a stretching one here.
    if (nID != 0 && FindPane(nID)) return nullptr;
    auto pane = std::make_unique<CXTPStatusBarPane>();
    pane->m_nID = nID;
    pane->m_pStatusBar = this;
    CString text;
    if (nID && AfxLoadString(nID, text)) pane->m_strText = text;
    pane->m_nWidth = pane->GetBestFitWidth();
    // Taken before the move below, which leaves `pane` empty. The bar owns the pane, so the
    // pointer is good only until the pane is removed.
    CXTPStatusBarPane* result = pane.get();
    // Any index out of range, -1 included, appends at the end.
    if (nIndex < 0 || nIndex > GetPaneCount()) nIndex = GetPaneCount();
    m_panes.insert(m_panes.begin() + nIndex, std::move(pane));
    UpdateAllPanes(TRUE, FALSE);
    return result;
}

BOOL CXTPStatusBar::RemoveIndicator(UINT nID) {
    int i = CommandToIndex(nID);
    if (i < 0) return FALSE;
    CXTPStatusBarPane* pane = m_panes[static_cast<size_t>(i)].get();
    // The caller's control is hidden before its pane goes; one the pane owns is destroyed by the
    // erase below.
    if (pane->m_pControl && pane->m_pControl->GetSafeHwnd() && !pane->m_bAutoDestroyControl)
        pane->m_pControl->ShowWindow(SW_HIDE);
    m_panes.erase(m_panes.begin() + i);
    UpdateAllPanes(TRUE, FALSE);
    return TRUE;
}

void CXTPStatusBar::RemoveAll() {
    m_panes.clear();
    UpdateAllPanes(TRUE, FALSE);
}

CXTPStatusBarPane* CXTPStatusBar::GetPane(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetPaneCount()) return nullptr;
    return m_panes[static_cast<size_t>(nIndex)].get();
}

CXTPStatusBarPane* CXTPStatusBar::FindPane(UINT nID) const {
    int i = CommandToIndex(nID);
    return i < 0 ? nullptr : GetPane(i);
}

// Gives the first match, which matters for id 0, as several panes may have it.
int CXTPStatusBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < GetPaneCount(); ++i)
        if (m_panes[static_cast<size_t>(i)]->m_nID == nIDFind) return i;
    return -1;
}

UINT CXTPStatusBar::GetItemID(int nIndex) const {
    CXTPStatusBarPane* p = GetPane(nIndex);
    // A 0 may mean an index out of range as well as a pane whose id is 0.
    return p ? p->GetID() : 0;
}

void CXTPStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!lpRect) return;
    // The rectangles are worked out on demand, so a caller gets valid ones before the first paint.
    // The cast is needed because the layout is stored in the panes.
    if (!m_bLayoutValid) const_cast<CXTPStatusBar*>(this)->RecalcLayout();
    CXTPStatusBarPane* p = GetPane(nIndex);
    *lpRect = p ? p->m_rcPane : CRect();
}

CString CXTPStatusBar::GetPaneText(int nIndex) const {
    CXTPStatusBarPane* p = GetPane(nIndex);
    return p ? p->GetText() : CString();
}

BOOL CXTPStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
    CXTPStatusBarPane* p = GetPane(nIndex);
    if (!p) return FALSE;
    // Written past SetText, so the caller decides about the repaint: with bUpdate FALSE the new
    // text shows at the next paint.
    p->m_strText = lpszNewText ? lpszNewText : "";
    if (bUpdate && m_hWnd) {
        InvalidateRect(&p->m_rcPane, FALSE);
    }
    return TRUE;
}

void CXTPStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    CXTPStatusBarPane* p = GetPane(nIndex);
    nID = p ? p->GetID() : 0;
    nStyle = p ? p->GetStyle() : 0;
    cxWidth = p ? p->GetWidth() : 0;
}

void CXTPStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    CXTPStatusBarPane* p = GetPane(nIndex);
    if (!p) return;
    // The fields are set directly and followed by a single layout, where SetStyle and SetWidth
    // could each start one.
    p->m_nID = nID;
    p->m_nStyle = nStyle;
    p->m_nWidth = std::max(0, cxWidth);
    UpdateAllPanes(TRUE, FALSE);
}

UINT CXTPStatusBar::GetPaneStyle(int nIndex) const {
    CXTPStatusBarPane* p = GetPane(nIndex);
    return p ? p->GetStyle() : 0;
}

void CXTPStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (CXTPStatusBarPane* p = GetPane(nIndex)) p->SetStyle(nStyle);
}

int CXTPStatusBar::GetPaneWidth(int nIndex) const {
    CXTPStatusBarPane* p = GetPane(nIndex);
    return p ? p->GetWidth() : 0;
}

void CXTPStatusBar::SetPaneWidth(int nIndex, int cxWidth) {
    if (CXTPStatusBarPane* p = GetPane(nIndex)) p->SetWidth(cxWidth);
}

BOOL CXTPStatusBar::AddControl(CWnd* pWnd, UINT nID, BOOL bAutoDestroy) {
    // The pane must exist before its control is added.
    CXTPStatusBarPane* p = FindPane(nID);
    if (!p || !pWnd) return FALSE;
    // A control without a window yet is accepted too; PositionControls makes it a child of the bar
    // once it has a handle.
    if (pWnd->GetSafeHwnd() && ::GetParent(pWnd->GetSafeHwnd()) != m_hWnd) pWnd->SetParent(this);
    p->SetControl(pWnd, bAutoDestroy);
    return TRUE;
}

CWnd* CXTPStatusBar::GetPaneControl(UINT nID) const {
    CXTPStatusBarPane* p = FindPane(nID);
    return p ? p->GetControl() : nullptr;
}

void CXTPStatusBar::SetCommandBars(CXTPCommandBars* pCommandBars) {
    m_pCommandBars = pCommandBars;
    UpdateAllPanes(TRUE, FALSE);
}

CXTPPaintManager* CXTPStatusBar::GetPaintManager() const {
    // Without command bars the bar uses the paint manager shared by the program.
    return m_pCommandBars ? m_pCommandBars->GetPaintManager() : XTPPaintManager();
}

CFont* CXTPStatusBar::GetStatusFont() const {
    // A font from WM_SETFONT goes before the theme's. FromHandle only wraps the handle and does
    // not take it over.
    if (m_hFont) return CFont::FromHandle(m_hFont);
    return GetPaintManager()->GetRegularFont();
}

void CXTPStatusBar::SetMinHeight(int nHeight) {
    // The bar does not resize itself: its height is read in CalcFixedLayout when the frame lays
    // out its bars, so the frame is asked to do that.
    m_nMinHeight = std::max(0, nHeight);
    if (CWnd* parent = GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) frame->DelayRecalcLayout();
}

BOOL CXTPStatusBar::IsSizeGripperVisible() const {
    if (!m_hWnd || !(GetStyle() & SBARS_SIZEGRIP)) return FALSE;
    CWnd* top = GetTopLevelParent();
    // A maximised window cannot be sized by its corner, so the gripper goes and its room returns
    // to the panes.
    return top && !top->IsZoomed();
}

CSize CXTPStatusBar::CalcFixedLayout(BOOL, BOOL) {
    TEXTMETRIC tm{};
    CDC* dc = MeasureDC();
    CFont* old = dc->SelectObject(GetStatusFont());
    dc->GetTextMetrics(&tm);
    dc->SelectObject(old);
    // Text 13 pixels high needs 21 with its padding; a minimum height of 30 would win over that.
    // The borders come on top of either.
    int h = std::max<int>(m_nMinHeight, tm.tmHeight + 8) + m_rcBorders.top + m_rcBorders.bottom;
    // The width stands for as wide as there is room; OnSizeParentMsg uses only the height.
    return CSize(32767, h);
}

void CXTPStatusBar::RecalcLayout() {
    // Marked valid before the work, so that a GetItemRect or a paint on the way does not start
    // another layout.
    m_bLayoutValid = TRUE;
    if (!m_hWnd) return;
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(m_rcBorders.left, m_rcBorders.top + 1, m_rcBorders.right, m_rcBorders.bottom);
    if (IsSizeGripperVisible()) rc.right -= kGripperWidth;
    // Fixed panes first; stretching panes share what is left.
    int fixed = 0, stretch = 0;
    for (auto& p : m_panes) {
        if (!p->m_bVisible) continue;
        if (p->m_nStyle & SBPS_STRETCH) ++stretch;
        else fixed += p->m_nWidth;
        // Counted for stretching panes as well, because their rectangles include the gap too.
        fixed += kPaneGap;
    }
    // With 300 pixels, one fixed pane of 60 and two stretching ones, 60 plus three gaps of 6 are
    // taken and 222 are left, 111 for each. A bar too narrow leaves 0, never a negative width.
    int room = std::max(0, rc.Width() - fixed);
    int x = rc.left;
    int stretchLeft = stretch;
    for (auto& p : m_panes) {
        if (!p->m_bVisible) {
            // The empty rectangle makes PositionControls hide the control of a hidden pane.
            p->m_rcPane.SetRectEmpty();
            continue;
        }
        int w = p->m_nWidth;
        if (p->m_nStyle & SBPS_STRETCH) {
            // Dividing what is left by the panes still to come hands out every pixel: 223 for two
            // panes gives 111, then 112.
            w = stretchLeft > 0 ? room / stretchLeft : 0;
            room -= w;
            --stretchLeft;
        }
        p->m_rcPane = CRect(x, rc.top, x + w + kPaneGap, rc.bottom);
        x += w + kPaneGap;
    }
    // Must follow the loop, as the controls take their places from the new rectangles.
    PositionControls();
}

void CXTPStatusBar::PositionControls() {
    for (auto& p : m_panes) {
        CWnd* c = p->m_pControl;
        if (!c || !c->GetSafeHwnd()) continue;
        // Covers a control that got its window, or another parent, after it was added.
        if (::GetParent(c->GetSafeHwnd()) != m_hWnd) c->SetParent(this);
        CRect rc = p->m_rcPane;
        // Leaves the pane's border uncovered: one pixel on each side, two on the right.
        if (!(p->m_nStyle & SBPS_NOBORDERS)) rc.DeflateRect(1, 1, 2, 1);
        if (!p->m_bVisible || rc.IsRectEmpty()) {
            c->ShowWindow(SW_HIDE);
            continue;
        }
        c->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CXTPStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL) {
    // The layout goes first so that the repaint uses the new rectangles. Before the window exists
    // both steps do nothing visible, so panes can be set up early.
    if (bUpdateRects) RecalcLayout();
    if (m_hWnd) Invalidate(FALSE);
}

void CXTPStatusBar::DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem) {
    GetPaintManager()->DrawStatusBarPaneEntry(pDC, rcItem, GetPane(nIndex));
}

INT_PTR CXTPStatusBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    for (const auto& p : m_panes) {
        if (!p->m_bVisible || !p->m_rcPane.PtInRect(point)) continue;
        // The pane under the point decides: without a tip of its own the answer is -1, as for a
        // point outside the panes.
        if (p->m_strToolTip.IsEmpty()) return -1;
        // The tool's rectangle is the whole pane. A caller that only wants the hit may pass a null
        // pTI.
        if (pTI) CXTPToolTipContext::FillInToolInfo(pTI, m_hWnd, p->m_rcPane, static_cast<INT_PTR>(p->m_nID), p->m_strToolTip);
        return static_cast<INT_PTR>(p->m_nID);
    }
    return -1;
}

void CXTPStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) {
    if (!pTarget) return;
    CXTPStatusCmdUI ui;
    ui.m_nIndexMax = static_cast<UINT>(GetPaneCount());
    for (int i = 0; i < GetPaneCount(); ++i) {
        CXTPStatusBarPane* p = GetPane(i);
        // A pane with id 0 stands for no command and is left out, so updating never changes its
        // text or state.
        if (!p || p->GetID() == 0) continue;
        ui.m_pPane = p;
        ui.m_nID = p->GetID();
        ui.m_nIndex = static_cast<UINT>(i);
        ui.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}

// Claims the background as erased: OnPaint covers the whole client area itself, and erasing first
// would flicker.
BOOL CXTPStatusBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPStatusBar::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty()) return;
    if (!m_bLayoutValid) RecalcLayout();
    CXTPBufferDC buffer(&dc, rc);
    // Without a buffer the same drawing goes straight to the window.
    CDC* pDC = buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc);
    CXTPPaintManager* pm = GetPaintManager();
    pm->FillStatusBar(pDC, this);
    // The border drawing is told which visible pane is the last, so hidden panes at the end must
    // not count.
    int last = -1;
    for (int i = 0; i < GetPaneCount(); ++i)
        if (GetPane(i)->IsVisible()) last = i;
    for (int i = 0; i < GetPaneCount(); ++i) {
        CXTPStatusBarPane* p = GetPane(i);
        if (!p->IsVisible() || p->m_rcPane.IsRectEmpty()) continue;
        CRect rcPane = p->m_rcPane;
        // Only the border is drawn for such a pane. While its control is hidden, the pane is
        // painted like any other.
        if (p->m_pControl && p->m_pControl->GetSafeHwnd() && p->m_pControl->IsWindowVisible()) {
            pm->DrawStatusBarPaneBorder(pDC, rcPane, p, i == last);
            continue;   // the window paints the pane
        }
        CRect rcItem = rcPane;
        // Keeps half the gap, three pixels, free at the right for the border: a rectangle 56 wide
        // gives the content 53.
        rcItem.right -= kPaneGap / 2;
        DrawPaneEntry(pDC, i, rcItem);
        pm->DrawStatusBarPaneBorder(pDC, rcPane, p, i == last);
    }
    if (IsSizeGripperVisible()) pm->DrawStatusBarGripper(pDC, rc);
}

void CXTPStatusBar::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // The width decides the room for stretching panes, and maximising shows or hides the gripper,
    // so any size change needs a new layout and a full repaint.
    RecalcLayout();
    Invalidate(FALSE);
}

void CXTPStatusBar::OnDestroy() {
    // Comes before the base class, while the bar's window is still there.
    m_pToolTipContext->CancelToolTips();
    CWnd::OnDestroy();
}

void CXTPStatusBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bToolTips) m_pToolTipContext->FilterToolTipMessage(this, WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
    // The system ends its tracking once it has sent WM_MOUSELEAVE, so it is asked for again at
    // each move.
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
}

void CXTPStatusBar::OnMouseLeave() {
    if (m_bToolTips) m_pToolTipContext->FilterToolTipMessage(this, WM_MOUSELEAVE, 0, 0);
}

void CXTPStatusBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (m_bToolTips) m_pToolTipContext->FilterToolTipMessage(this, WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
    CWnd::OnLButtonDown(nFlags, point);
}

// Takes a strip off the bottom of the room the frame still has: with a bottom of 600 and a height
// of 21 the bar sits at 579, which becomes the bottom for the windows after it. A hidden bar takes
// nothing.
LRESULT CXTPStatusBar::OnSizeParentMsg(WPARAM, LPARAM lParam) {
    auto* lp = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!lp || !IsWindowVisible()) return 0;
    CSize sz = CalcFixedLayout(TRUE, TRUE);
    int width = lp->rect.right - lp->rect.left;
    // Without hDWP the frame is only measuring: nothing is moved, but the room is still taken off
    // below.
    if (lp->hDWP) {
        CRect old;
        GetWindowRect(&old);
        SetWindowPos(nullptr, lp->rect.left, lp->rect.bottom - sz.cy, width, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        // With an unchanged size no WM_SIZE arrives, so OnSize would not renew an outdated layout.
        if (old.Width() == width && old.Height() == sz.cy && !m_bLayoutValid) RecalcLayout();
    }
    lp->rect.bottom -= sz.cy;
    lp->sizeTotal.cy += sz.cy;
    return 0;
}

LRESULT CXTPStatusBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    if (!IsWindowVisible()) return 0;
    CFrameWnd* frame = GetParentFrame();
    // wParam says whether commands without a handler are to be disabled. A hidden bar skips the
    // whole round.
    if (frame) OnUpdateCmdUI(frame, static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CXTPStatusBar::OnSetTextMsg(WPARAM, LPARAM lParam) {
    // The bar's window text is that of its first pane with id 0, or of the first pane when there
    // is none. Reading it back below picks the pane the same way.
    int index = CommandToIndex(0);
    if (index < 0) index = 0;
    if (!GetPane(index)) return FALSE;
    SetPaneText(index, reinterpret_cast<LPCSTR>(lParam), TRUE);
    return TRUE;
}

LRESULT CXTPStatusBar::OnGetTextMsg(WPARAM wParam, LPARAM lParam) {
    int index = CommandToIndex(0);
    CString text = GetPaneText(index < 0 ? 0 : index);
    auto* buf = reinterpret_cast<char*>(lParam);
    if (!buf || wParam == 0) return 0;
    // wParam counts the closing zero too: a buffer of 10 gets 9 characters of a longer text, and 9
    // is returned. A size of 0 must be ruled out first, or the subtraction would wrap round.
    size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), wParam - 1);
    std::memcpy(buf, text.GetString(), n);
    buf[n] = 0;
    return static_cast<LRESULT>(n);
}

LRESULT CXTPStatusBar::OnGetTextLengthMsg(WPARAM, LPARAM) {
    int index = CommandToIndex(0);
    // The length does not include the closing zero, so a caller needs a buffer one byte larger.
    return GetPaneText(index < 0 ? 0 : index).GetLength();
}

LRESULT CXTPStatusBar::OnSetMinHeightMsg(WPARAM wParam, LPARAM) {
    SetMinHeight(static_cast<int>(wParam));
    return 0;
}

LRESULT CXTPStatusBar::OnSetFontMsg(WPARAM wParam, LPARAM lParam) {
    // Only the handle is kept, so the font must live as long as the bar uses it. Panes with a font
    // of their own do not change.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    UpdateAllPanes(TRUE, FALSE);
    if (lParam) Invalidate(FALSE);
    return 0;
}

// Null until WM_SETFONT has set a font, even though the bar then draws with the paint manager's.
LRESULT CXTPStatusBar::OnGetFontMsg(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hFont); }

// ----------------------------------------------------------------------------
// CXTPStatusBarPaneWnd

BEGIN_MESSAGE_MAP(CXTPStatusBarPaneWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CXTPStatusBarPaneWnd::Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    static LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
    return CWnd::Create(cls, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Null when the parent is some other window.
CXTPStatusBar* CXTPStatusBarPaneWnd::GetStatusBar() const { return dynamic_cast<CXTPStatusBar*>(GetParent()); }

// Erasing is left to OnPaint, which fills the whole client area.
BOOL CXTPStatusBarPaneWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPStatusBarPaneWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Filled with the bar's face colour so that the window blends in with the bar around it;
    // OnDraw then adds the content on top.
    dc.FillSolidRect(rc, GetXtremeColor(XPCOLOR_STATUSBAR_FACE));
    OnDraw(&dc);
}
