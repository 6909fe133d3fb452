// Docking panes: panes, tabbed containers, floating frames, side panels and
// the paint manager.
#include "dock/dockinternal.h"
#include "kit/xtpbufferdc.h"
#include "theme/themeinternal.h"
#include "win32/wnddc.h"

#include <algorithm>

using namespace xtpkit_internal;

// Builds the windows of a docking layout and paints them. Panes are plain objects holding a child
// window handle; a tabbed container window shows the selected pane's child below a caption with
// buttons, adding a tab strip once it holds two panes. The same container serves docked or, as the
// child of a floating frame, floating panes, while side panels show tabs for hidden ones. Mouse
// handlers turn clicks and drags into calls on the shared manager, and changes of panes, titles or
// size come back through Relayout. Painting and hit testing use the same stored or computed
// rectangles, so Relayout or Layout must run first.
IMPLEMENT_DYNCREATE(CXTPDockingPane, CCmdTarget)
IMPLEMENT_DYNCREATE(CXTPDockingPaneTabbedContainer, CWnd)
IMPLEMENT_DYNCREATE(CXTPDockingPaneMiniWnd, CWnd)
IMPLEMENT_DYNCREATE(CXTPDockingPaneAutoHidePanel, CWnd)
IMPLEMENT_DYNAMIC(CXTPDockingPanePaintManager, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPDockingPaneDefaultTheme, CXTPDockingPanePaintManager)
IMPLEMENT_DYNAMIC(CXTPDockingPaneOffice2003Theme, CXTPDockingPanePaintManager)
IMPLEMENT_DYNAMIC(CXTPDockingPaneOffice2007Theme, CXTPDockingPaneOffice2003Theme)

LPCSTR xtpkit_internal::DockWindowClass() {
    // The local static registers the class on the first call and returns the same name afterwards.
    // CS_DBLCLKS is needed for a window of this class to get WM_LBUTTONDBLCLK. With no class
    // cursor, a cursor set during mouse moves is not replaced by the class's own.
    static LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
    return cls;
}

// ----------------------------------------------------------------------------
// CXTPDockingPane

CXTPDockingPane::CXTPDockingPane() : CXTPDockingPaneBase(xtpPaneTypeDockingPane) {}

CXTPDockingPane::~CXTPDockingPane() = default;

// Null is stored as an empty title. Relayout ends by invalidating the whole container, which is
// what brings the new title onto the caption; a pane outside a container just keeps the text until
// it is shown.
void CXTPDockingPane::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle ? lpszTitle : "";
    if (CXTPDockingPaneTabbedContainer* c = GetTabbedContainer()) c->Relayout();
}

// Relayout copies the caption into the tab item and then repositions the tabs, so a longer text
// gets its new width at once.
void CXTPDockingPane::SetTabCaption(LPCSTR lpszTabCaption) {
    m_strTabCaption = lpszTabCaption ? lpszTabCaption : "";
    if (CXTPDockingPaneTabbedContainer* c = GetTabbedContainer()) c->Relayout();
}

void CXTPDockingPane::Attach(CWnd* pWnd) { Attach(pWnd ? pWnd->GetSafeHwnd() : nullptr); }

// Keeps the handle only. In a container, Relayout reparents, sizes and shows the window if this
// pane is the selected one; without a container the window is hidden so that it does not lie loose
// on the site. Null just clears the link, whereas Detach also hides and reparents the window.
void CXTPDockingPane::Attach(HWND hWnd) {
    m_hwndChild = hWnd;
    if (!hWnd) return;
    if (CXTPDockingPaneTabbedContainer* c = GetTabbedContainer()) {
        c->Relayout();
    } else if (m_pManager && m_pManager->GetSite()) {
        ::ShowWindow(hWnd, SW_HIDE);
    }
}

// Hides the window and moves it to the site, because a window left under the container would be
// destroyed along with it. The result comes from CWnd::FromHandle and may be a temporary wrapper,
// so a caller that needs it later should keep the HWND.
CWnd* CXTPDockingPane::Detach() {
    HWND h = m_hwndChild;
    m_hwndChild = nullptr;
    if (!h || !::IsWindow(h)) return nullptr;
    ::ShowWindow(h, SW_HIDE);
    if (m_pManager && m_pManager->GetSite()) ::SetParent(h, m_pManager->GetSite()->GetSafeHwnd());
    return CWnd::FromHandle(h);
}

// The pane is not told when its child is destroyed, so the stored handle is tested before a CWnd
// is made from it.
CWnd* CXTPDockingPane::GetChild() const {
    return m_hwndChild && ::IsWindow(m_hwndChild) ? CWnd::FromHandle(m_hwndChild) : nullptr;
}

// Gives null for a pane with no parent and for a parent of another kind, so callers have to test
// the result. AddPane sets the link and RemovePane clears it.
CXTPDockingPaneTabbedContainer* CXTPDockingPane::GetTabbedContainer() const {
    return dynamic_cast<CXTPDockingPaneTabbedContainer*>(m_pParentContainer);
}

// No link to the frame is stored: a floating pane's container is a window child of its frame, so
// the parent window tells. For a docked container the cast gives null.
CXTPDockingPaneMiniWnd* CXTPDockingPane::GetMiniWnd() const {
    CXTPDockingPaneTabbedContainer* c = GetTabbedContainer();
    return c ? dynamic_cast<CXTPDockingPaneMiniWnd*>(c->GetParent()) : nullptr;
}

BOOL CXTPDockingPane::IsSelected() const {
    CXTPDockingPaneTabbedContainer* c = GetTabbedContainer();
    return c && c->GetSelected() == this;
}

// Answers by state. A hidden pane counts only while it is the manager's expanded pane; a docked or
// floating one must be the selected tab of a container that has a window. So of two panes sharing
// a container, at most one is shown.
BOOL CXTPDockingPane::IsShown() const {
    if (m_state == stateClosed) return FALSE;
    if (m_state == stateAutoHidden) return m_pManager && m_pManager->GetExpandedPane() == this;
    CXTPDockingPaneTabbedContainer* c = GetTabbedContainer();
    if (!c || c->GetSelected() != this || !c->GetSafeHwnd()) return FALSE;
    // A floating pane's answer comes from its frame, not from the container's own visibility.
    if (m_state == stateFloating) {
        CXTPDockingPaneMiniWnd* mini = GetMiniWnd();
        return mini && mini->IsFrameVisible();
    }
    return c->IsWindowVisible();
}

// Focus on a control nested inside the child counts too, for example an edit box in an attached
// dialog.
BOOL CXTPDockingPane::IsFocus() const {
    HWND focus = ::GetFocus();
    return m_hwndChild && focus && (focus == m_hwndChild || ::IsChild(m_hwndChild, focus));
}

void CXTPDockingPane::Select() {
    if (CXTPDockingPaneTabbedContainer* c = GetTabbedContainer()) c->SelectPane(this);
}

void CXTPDockingPane::SetFocus() {
    if (m_pManager) m_pManager->ShowPane(this, TRUE);
}

void CXTPDockingPane::Close() {
    if (m_pManager) m_pManager->ClosePane(this);
}

void CXTPDockingPane::Hide() {
    if (m_pManager) m_pManager->HidePane(this);
}

// Screen coordinates of the whole container, caption and tabs included, so panes that share a
// container get the same rectangle. Without a container window the result is empty.
CRect CXTPDockingPane::GetPaneWindowRect() const {
    CRect rc;
    CXTPDockingPaneTabbedContainer* c = GetTabbedContainer();
    if (c && c->GetSafeHwnd()) c->GetWindowRect(&rc);
    return rc;
}

// ----------------------------------------------------------------------------
// Paint manager

CXTPDockingPanePaintManager::CXTPDockingPanePaintManager() {
    // Both tab managers are created here and held by one reference each, which the destructor
    // gives back with InternalRelease. One draws the tabs within containers, the other belongs to
    // the side panels.
    m_pTabPaintManager = new CXTPTabPaintManager;
    m_pTabPaintManager->SetPosition(xtpTabPositionBottom);
    m_pTabPaintManager->SetLayout(xtpTabLayoutSizeToFit);
    m_pTabPaintManager->m_bFillBackground = TRUE;
    m_pPanelPaintManager = new CXTPTabPaintManager;
    m_pPanelPaintManager->SetLayout(xtpTabLayoutAutoSize);
    // Comes last because it passes the refresh on to the two tab managers made above.
    RefreshMetrics();
}

CXTPDockingPanePaintManager::~CXTPDockingPanePaintManager() {
    if (m_pTabPaintManager) m_pTabPaintManager->InternalRelease();
    if (m_pPanelPaintManager) m_pPanelPaintManager->InternalRelease();
}

// Returns a new object that the caller takes over. A theme without a case of its own gets the
// default drawing class, yet m_theme still records the value that was asked for.
CXTPDockingPanePaintManager* CXTPDockingPanePaintManager::CreateTheme(XTPDockingPanePaintTheme theme) {
    CXTPDockingPanePaintManager* pm;
    switch (theme) {
    case xtpPaneThemeOffice2003: pm = new CXTPDockingPaneOffice2003Theme; break;
    case xtpPaneThemeOffice2007: pm = new CXTPDockingPaneOffice2007Theme; break;
    default: pm = new CXTPDockingPaneDefaultTheme; break;
    }
    pm->m_theme = theme;
    // Run again now that the derived object is complete and its theme is set; the constructor's
    // call came before both.
    pm->RefreshMetrics();
    return pm;
}

// Takes over the caller's reference: none is added here, but one is released on replacement or
// destruction. Passing the current manager must do nothing, since releasing it first could destroy
// the object about to be kept. Null is ignored, so a manager stays in place.
void CXTPDockingPanePaintManager::SetTabPaintManager(CXTPTabPaintManager* pManager) {
    if (pManager == m_pTabPaintManager || !pManager) return;
    if (m_pTabPaintManager) m_pTabPaintManager->InternalRelease();
    m_pTabPaintManager = pManager;
}

// Follows the ownership rule of SetTabPaintManager: the caller gives up its reference, and null or
// the current manager changes nothing.
void CXTPDockingPanePaintManager::SetPanelPaintManager(CXTPTabPaintManager* pManager) {
    if (pManager == m_pPanelPaintManager || !pManager) return;
    if (m_pPanelPaintManager) m_pPanelPaintManager->InternalRelease();
    m_pPanelPaintManager = pManager;
}

// A font set here outlives later RefreshMetrics calls, which build a vertical font only when there
// is none. The caller's LOGFONT must already carry the rotation, as none is added.
void CXTPDockingPanePaintManager::SetVerticalFont(const LOGFONT* pLogFont) {
    if (!pLogFont) return;
    // The old font has to go first, because a CFont must hold no handle when a new one is created
    // in it.
    m_fntVertical.DeleteObject();
    m_fntVertical.CreateFontIndirect(pLogFont);
}

// The caption font is rebuilt on every call, while the vertical font and the caption height are
// filled in only when missing, so values the program chose are kept.
void CXTPDockingPanePaintManager::RefreshMetrics() {
    LOGFONT lf{};
    XTPPaintManager()->GetRegularFont()->GetLogFont(&lf);
    m_fntCaption.DeleteObject();
    m_fntCaption.CreateFontIndirect(&lf);
    if (!m_fntVertical.GetSafeHandle()) {
        LOGFONT v = lf;
        // Angles are in tenths of a degree, counterclockwise, so 2700 is 270 degrees and the text
        // reads from top to bottom. Orientation is set to match, so that the letters turn with the
        // line.
        v.lfEscapement = 2700;
        v.lfOrientation = 2700;
        m_fntVertical.CreateFontIndirect(&v);
    }
    // Zero or less means no height has been chosen. A text height of 13 gives 13 + 9 = 22.
    if (m_nCaptionHeight <= 0) m_nCaptionHeight = XTPPaintManager()->GetTextHeight() + 9;
    if (m_pTabPaintManager) m_pTabPaintManager->RefreshMetrics();
    if (m_pPanelPaintManager) m_pPanelPaintManager->RefreshMetrics();
}

// Relies on the button rectangles left by the container's last Relayout. An empty one marks a
// hidden button, which is neither drawn nor allowed to shorten the title.
void CXTPDockingPanePaintManager::DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pContainer, CRect rcCaption) {
    const BOOL active = pContainer->IsActive();
    pDC->FillSolidRect(rcCaption, GetXtremeColor(active ? XPCOLOR_CAPTION_ACTIVE_FACE : XPCOLOR_CAPTION_FACE));
    CRect rcText = rcCaption;
    rcText.left += 7;
    for (int i = 0; i < pContainer->GetCaptionButtonCount(); ++i) {
        CXTPDockingPaneCaptionButton* b = pContainer->GetCaptionButton(i);
        // Leaves the title ending two pixels before the leftmost visible button. With buttons
        // starting at 181 and 164, the right edge becomes 179 and then 162.
        if (!b->GetRect().IsRectEmpty()) rcText.right = std::min<LONG>(rcText.right, b->GetRect().left - 2);
    }
    CXTPDockingPane* pane = pContainer->GetSelected();
    CFont* old = pDC->SelectObject(&m_fntCaption);
    pDC->SetBkMode(TRANSPARENT);
    COLORREF text = GetXtremeColor(active ? XPCOLOR_CAPTION_ACTIVE_TEXT : XPCOLOR_CAPTION_TEXT);
    pDC->SetTextColor(text);
    // DT_NOPREFIX makes an ampersand in a title show as itself instead of underlining the next
    // letter.
    if (pane) pDC->DrawText(pane->GetTitle(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    pDC->SelectObject(old);
    for (int i = 0; i < pContainer->GetCaptionButtonCount(); ++i) {
        CXTPDockingPaneCaptionButton* b = pContainer->GetCaptionButton(i);
        if (!b->GetRect().IsRectEmpty()) DrawCaptionButton(pDC, b, text);
    }
}

// Pressed wins over hot when both are set. A button in either state gets a filled face, and its
// mark then changes from the caption's text colour to the toolbar's, to suit that face.
void CXTPDockingPanePaintManager::DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrButton) {
    CRect rc = pButton->GetRect();
    if (pButton->IsPressed() || pButton->IsHot()) {
        UINT first = pButton->IsPressed() ? XPCOLOR_CAPTION_BUTTON_PRESSED2 : XPCOLOR_CAPTION_BUTTON_HOT2;
        UINT second = pButton->IsPressed() ? XPCOLOR_CAPTION_BUTTON_PRESSED : XPCOLOR_CAPTION_BUTTON_HOT;
        COLORREF face = GetXtremeColor(first);
        // CLR_NONE means the first colour is not given in the current colour set, so the plainer
        // pressed or hot colour takes its place.
        if (face == CLR_NONE) face = GetXtremeColor(second);
        FillRoundRect(pDC, rc, face, CLR_NONE, 4);
        clrButton = GetXtremeColor(XPCOLOR_TOOLBAR_TEXT);
    }
    CPoint c = rc.CenterPoint();
    switch (pButton->GetID()) {
    case XTP_IDS_DOCKINGPANE_CLOSE:
        CXTPDrawHelpers::DrawCross(pDC, rc, clrButton);
        break;
    case XTP_IDS_DOCKINGPANE_AUTOHIDE: {
        // A pin: a small box on a line.
        CXTPDockingPaneTabbedContainer* cont = pButton->GetContainer();
        // A docked selected pane gets the upright pin; in other cases the pin lies on its side.
        BOOL pinned = cont && cont->GetSelected() && cont->GetSelected()->IsDocked();
        if (pinned) {
            FrameRect(pDC, CRect(c.x - 3, c.y - 5, c.x + 3, c.y + 2), clrButton);
            pDC->FillSolidRect(c.x - 5, c.y + 2, 11, 1, clrButton);
            pDC->FillSolidRect(c.x, c.y + 3, 1, 3, clrButton);
        } else {
            FrameRect(pDC, CRect(c.x - 2, c.y - 3, c.x + 5, c.y + 3), clrButton);
            pDC->FillSolidRect(c.x - 2, c.y - 5, 1, 11, clrButton);
            pDC->FillSolidRect(c.x - 6, c.y, 4, 1, clrButton);
        }
        break;
    }
    case XTP_IDS_DOCKINGPANE_MENU:
        CXTPDrawHelpers::DrawArrow(pDC, c, 4, CXTPDrawHelpers::arrowDown, clrButton);
        break;
    case XTP_IDS_DOCKINGPANE_MAXIMIZE:
        // A window: a box with a thick top.
        FrameRect(pDC, CRect(c.x - 4, c.y - 4, c.x + 5, c.y + 4), clrButton);
        pDC->FillSolidRect(c.x - 4, c.y - 3, 9, 1, clrButton);
        break;
    case XTP_IDS_DOCKINGPANE_RESTORE:
        // Two windows, one behind the other.
        FrameRect(pDC, CRect(c.x - 2, c.y - 5, c.x + 5, c.y + 1), clrButton);
        pDC->FillSolidRect(c.x - 2, c.y - 4, 7, 1, clrButton);
        // Must come between the two outlines: it blanks the part of the rear window that the front
        // one covers, whose lines would otherwise show through.
        pDC->FillSolidRect(c.x - 5, c.y - 2, 7, 6, GetXtremeColor(XPCOLOR_CAPTION_FACE));
        FrameRect(pDC, CRect(c.x - 5, c.y - 2, c.x + 2, c.y + 4), clrButton);
        pDC->FillSolidRect(c.x - 5, c.y - 1, 7, 1, clrButton);
        break;
    default:
        // A program button: a small square mark.
        FrameRect(pDC, CRect(c.x - 4, c.y - 4, c.x + 4, c.y + 4), clrButton);
        break;
    }
}

// A frame without the theme gets a one-pixel outline, which matches the border of 1 that
// GetBorderSize reports for it and thus the gap PlaceContainer leaves.
void CXTPDockingPanePaintManager::DrawFloatingFrame(CDC* pDC, CXTPDockingPaneMiniWnd* pMini, CRect rc) {
    const COLORREF border = GetXtremeColor(XPCOLOR_FLOATBAR_BORDER);
    if (!pMini || !pMini->IsThemed()) {
        FrameRect(pDC, rc, border);
        return;
    }
    // The theme's frame: its outline, and within it a band in the caption's
    // colour (the active caption's while the frame's pane is active).
    CXTPDockingPaneTabbedContainer* c = pMini->GetContainer();
    const COLORREF band = GetXtremeColor(c && c->IsActive() ? XPCOLOR_CAPTION_ACTIVE_FACE : XPCOLOR_CAPTION_FACE);
    const int width = pMini->GetBorderSize();
    CRect inner = rc;
    inner.DeflateRect(width, width);
    // Four strips leave the middle, where the container lies, unpainted. In a 200 by 100 frame
    // with a border of 4, the top strip covers rows 0 to 3 and the bottom one 96 to 99 at full
    // width, and the sides fill rows 4 to 95 between them.
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), width, band);
    pDC->FillSolidRect(rc.left, inner.bottom, rc.Width(), rc.bottom - inner.bottom, band);
    pDC->FillSolidRect(rc.left, inner.top, width, inner.Height(), band);
    pDC->FillSolidRect(inner.right, inner.top, rc.right - inner.right, inner.Height(), band);
    // Drawn last, since the bands cover the outermost pixels too.
    FrameRect(pDC, rc, border);
}

void CXTPDockingPanePaintManager::DrawPane(CDC* pDC, CXTPDockingPaneTabbedContainer*, CRect rc) {
    pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
    FrameRect(pDC, rc, GetXtremeColor(XPCOLOR_FRAME));
}

void CXTPDockingPanePaintManager::DrawSplitter(CDC* pDC, CRect rc) {
    pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_SPLITTER_FACE));
}

// Takes the tab rectangles from the panel's Layout, which OnPaint runs just before this call.
void CXTPDockingPanePaintManager::DrawAutoHidePanel(CDC* pDC, CXTPDockingPaneAutoHidePanel* pPanel, CRect rc) {
    pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_AUTOHIDE_FACE));
    CFont* old = pDC->SelectObject(&m_fntCaption);
    pDC->SetBkMode(TRANSPARENT);
    BOOL vert = pPanel->GetDirection() == xtpPaneDockLeft || pPanel->GetDirection() == xtpPaneDockRight;
    for (int i = 0; i < pPanel->GetPaneCount(); ++i) {
        CXTPDockingPane* pane = pPanel->GetPaneAt(i);
        CRect r = pPanel->GetPaneTabRect(pane);
        BOOL expanded = pPanel->GetExpandedPane() == pane;
        FillRoundRect(pDC, r, expanded ? GetXtremeColor(XPCOLOR_HIGHLIGHT) : GetXtremeColor(XPCOLOR_TAB_FACE),
                      GetXtremeColor(XPCOLOR_TAB_BORDER), 4);
        pDC->SetTextColor(GetXtremeColor(XPCOLOR_TOOLBAR_TEXT));
        if (vert) {
            // The rotated font is selected for this tab's text only; the caption font goes back
            // right after, and the caller's font after the loop.
            pDC->SelectObject(&m_fntVertical);
            CSize ext = pDC->GetTextExtent(pane->GetTabCaption());
            // Text turned by 270 degrees runs down from its origin and its height extends to the
            // left, so the origin lies half a text height right of the centre. With the centre at
            // 12 and a text height of 13, x is 12 + 6 = 18 and the letters cover about 5 to 18.
            pDC->ExtTextOut(r.CenterPoint().x + ext.cy / 2, r.top + 6, ETO_CLIPPED, &r, pane->GetTabCaption(), nullptr);
            pDC->SelectObject(&m_fntCaption);
        } else {
            CRect t = r;
            pDC->DrawText(pane->GetTabCaption(), &t, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    pDC->SelectObject(old);
}

// ----------------------------------------------------------------------------
// CXTPDockingPaneTabbedContainer

BEGIN_MESSAGE_MAP(CXTPDockingPaneTabbedContainer, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETFOCUS()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CXTPDockingPaneTabbedContainer::CXTPDockingPaneTabbedContainer() : CXTPDockingPaneBase(xtpPaneTypeTabbedContainer) {
    // Relayout places this list starting from the right edge, so its order is the left-to-right
    // order on screen. Maximize and Restore can both be listed because their visibility tests
    // exclude each other.
    m_buttons.push_back(std::make_unique<CXTPDockingPaneCaptionButton>(XTP_IDS_DOCKINGPANE_MAXIMIZE, this));
    m_buttons.push_back(std::make_unique<CXTPDockingPaneCaptionButton>(XTP_IDS_DOCKINGPANE_RESTORE, this));
    m_buttons.push_back(std::make_unique<CXTPDockingPaneCaptionButton>(XTP_IDS_DOCKINGPANE_CLOSE, this));
    m_buttons.push_back(std::make_unique<CXTPDockingPaneCaptionButton>(XTP_IDS_DOCKINGPANE_AUTOHIDE, this));
}

// Floating containers and those without a window are never reported as maximized, so the manager
// is not asked about them.
BOOL CXTPDockingPaneTabbedContainer::IsPaneMaximized() const {
    return m_pManager && m_hWnd && !IsFloatingContainer() && m_pManager->IsContainerMaximized(this);
}

// More than the opposite of IsPaneMaximized: the container must also share its strip. One that
// does not is neither maximized nor restored and shows neither button.
BOOL CXTPDockingPaneTabbedContainer::IsPaneRestored() const {
    return m_pManager && m_hWnd && !IsFloatingContainer() && m_pManager->IsContainerSharingStrip(this) &&
           !m_pManager->IsContainerMaximized(this);
}

CXTPDockingPaneTabbedContainer::~CXTPDockingPaneTabbedContainer() = default;

// The last message of the window's life frees the object, so containers must be made with new and
// ended by destroying the window. The manager is told first, while the pointer is still valid.
void CXTPDockingPaneTabbedContainer::PostNcDestroy() {
    if (m_pManager) m_pManager->OnElementDestroyed(this);
    delete this;
}

// An index out of range gives null, not an assertion.
CXTPDockingPane* CXTPDockingPaneTabbedContainer::GetPaneAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetPaneCount()) return nullptr;
    return m_panes[static_cast<size_t>(nIndex)];
}

BOOL CXTPDockingPaneTabbedContainer::IsFloatingContainer() const {
    return m_hWnd && dynamic_cast<CXTPDockingPaneMiniWnd*>(GetParent()) != nullptr;
}

// Only the caption is repainted, and only on a real change, as its colours are what depend on this
// flag here.
void CXTPDockingPaneTabbedContainer::SetActive(BOOL bActive) {
    if (m_bActive == bActive) return;
    m_bActive = bActive;
    if (m_hWnd) InvalidateRect(GetCaptionRect(), FALSE);
}

// The container owns the button, and the returned pointer stays valid when the list grows because
// the list holds pointers. With four buttons, position 4 appends at the right end, while -1 or 5
// counts as out of range and goes to the front.
CXTPDockingPaneCaptionButton* CXTPDockingPaneTabbedContainer::AddCaptionButton(UINT nID, int nPosition) {
    auto b = std::make_unique<CXTPDockingPaneCaptionButton>(nID, this);
    CXTPDockingPaneCaptionButton* r = b.get();
    if (nPosition < 0 || nPosition > GetCaptionButtonCount())
        m_buttons.insert(m_buttons.begin(), std::move(b));   // added buttons sit left of the built-in ones
    else
        m_buttons.insert(m_buttons.begin() + nPosition, std::move(b));
    Relayout();
    return r;
}

// If an ID occurs twice, the leftmost button is found.
CXTPDockingPaneCaptionButton* CXTPDockingPaneTabbedContainer::FindCaptionButton(UINT nID) const {
    for (const auto& b : m_buttons)
        if (b->GetID() == nID) return b.get();
    return nullptr;
}

CXTPDockingPaneCaptionButton* CXTPDockingPaneTabbedContainer::GetCaptionButton(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCaptionButtonCount()) return nullptr;
    return m_buttons[static_cast<size_t>(nIndex)].get();
}

// Depends on the selected pane's options, so the answer can change with each selection; Relayout
// therefore asks again for each button. Close and pin show unless an option forbids them, the menu
// button only if an option asks for it, and IDs not known here are shown.
BOOL CXTPDockingPaneTabbedContainer::IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton) {
    CXTPDockingPane* pane = m_pSelectedPane;
    if (!pane) return FALSE;
    switch (pButton->GetID()) {
    case XTP_IDS_DOCKINGPANE_CLOSE: return !(pane->GetOptions() & xtpPaneNoCloseable);
    case XTP_IDS_DOCKINGPANE_AUTOHIDE:
        return !IsFloatingContainer() && !(pane->GetOptions() & xtpPaneNoHideable);
    case XTP_IDS_DOCKINGPANE_MENU: return (pane->GetOptions() & xtpPaneHasMenuButton) != 0;
    case XTP_IDS_DOCKINGPANE_MAXIMIZE: return m_pManager && m_pManager->IsCaptionMaximizeButtonsVisible() && IsPaneRestored();
    case XTP_IDS_DOCKINGPANE_RESTORE: return IsPaneMaximized();
    default: return TRUE;
    }
}

// The manager calls made here may destroy this container, so nothing of it is touched after them.
void CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
    CXTPDockingPane* pane = m_pSelectedPane;
    if (!pane || !m_pManager) return;
    switch (pButton->GetID()) {
    case XTP_IDS_DOCKINGPANE_CLOSE:
        // The owner is asked before anything changes; answering XTP_ACTION_NOCLOSE keeps the pane
        // open.
        if (m_pManager->NotifyOwner(XTP_DPN_CLOSEPANE, reinterpret_cast<LPARAM>(pane)) == XTP_ACTION_NOCLOSE) return;
        m_pManager->ClosePane(pane);
        break;
    case XTP_IDS_DOCKINGPANE_AUTOHIDE:
        // The pin works both ways: on a hidden pane it docks it again on its own side, on any
        // other it hides it.
        if (pane->IsHidden())
            m_pManager->DockPane(pane, pane->GetDirection(), nullptr);   // pinned back into a strip
        else
            m_pManager->HidePane(pane);
        break;
    case XTP_IDS_DOCKINGPANE_MAXIMIZE: m_pManager->MaximizeContainer(this); break;
    case XTP_IDS_DOCKINGPANE_RESTORE: m_pManager->RestoreContainer(this); break;
    default: break;
    }
}

// With no selected pane there is no option to consult, and the caption counts as visible.
BOOL CXTPDockingPaneTabbedContainer::IsCaptionVisible() const {
    return !(m_pSelectedPane && (m_pSelectedPane->GetOptions() & xtpPaneNoCaption));
}

// An empty result means there is no caption, and callers test for that. The splitter is left out
// first, then the one-pixel frame that DrawPane draws. A 200 by 150 client without a splitter and
// with a height of 22 gives 1, 1 to 199, 23.
CRect CXTPDockingPaneTabbedContainer::GetCaptionRect() const {
    CRect rc;
    if (!m_hWnd || !IsCaptionVisible()) return CRect();
    GetClientRect(&rc);
    rc = ExcludeBand(rc, m_rcSplitter);
    rc.DeflateRect(1, 1, 1, 1);
    int h = m_pManager ? m_pManager->GetPaintManager()->GetCaptionHeight() : 22;
    rc.bottom = rc.top + h;
    return rc;
}

// The strip is cut from what the caption leaves. In a 200 by 150 client with the caption ending at
// 23 and h = 24, a strip along the bottom spans 1, 125 to 199, 149.
CRect CXTPDockingPaneTabbedContainer::GetControlRect() const {
    // The tab strip: along the bottom (or the side the tab look asks for),
    // only when there is more than one pane.
    CRect rc;
    if (!m_hWnd || GetPaneCount() < 2) return CRect();
    GetClientRect(&rc);
    rc = ExcludeBand(rc, m_rcSplitter);
    rc.DeflateRect(1, 1, 1, 1);
    CRect cap = GetCaptionRect();
    if (!cap.IsRectEmpty()) rc.top = cap.bottom;
    // For tabs on the left or right this height serves as the strip's width.
    int h = GetPaintManager()->GetHeaderHeight(const_cast<CXTPDockingPaneTabbedContainer*>(this)) + 2;
    switch (GetPosition()) {
    case xtpTabPositionTop: rc.bottom = rc.top + h; break;
    case xtpTabPositionLeft: rc.right = rc.left + h; break;
    case xtpTabPositionRight: rc.left = rc.right - h; break;
    default: rc.top = rc.bottom - h; break;
    }
    return rc;
}

// What remains for the child once splitter, frame, caption and tab strip are taken off. With the
// caption ending at 23 and a bottom strip starting at 125, the child gets rows 23 to 124.
CRect CXTPDockingPaneTabbedContainer::GetContentRect() const {
    CRect rc;
    if (!m_hWnd) return rc;
    GetClientRect(&rc);
    rc = ExcludeBand(rc, m_rcSplitter);
    rc.DeflateRect(1, 1, 1, 1);
    CRect cap = GetCaptionRect();
    if (!cap.IsRectEmpty()) rc.top = cap.bottom;
    CRect tabs = GetControlRect();
    if (!tabs.IsRectEmpty()) {
        switch (GetPosition()) {
        case xtpTabPositionTop: rc.top = tabs.bottom; break;
        case xtpTabPositionLeft: rc.left = tabs.right; break;
        case xtpTabPositionRight: rc.right = tabs.left; break;
        default: rc.bottom = tabs.top; break;
        }
    }
    // A very small container would yield a negative size. In a client 20 high with a 22-pixel
    // caption, top is 23 and bottom 19; raising bottom to 23 makes the height 0.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
}

CRect CXTPDockingPaneTabbedContainer::GetPaneWindowRect() const {
    CRect rc;
    if (m_hWnd) GetWindowRect(&rc);
    return rc;
}

// A null or empty rectangle repaints the whole client area.
void CXTPDockingPaneTabbedContainer::RedrawControl(LPCRECT lpRect) {
    if (!m_hWnd) return;
    if (lpRect && !CRect(lpRect).IsRectEmpty())
        InvalidateRect(lpRect, FALSE);
    else
        Invalidate(FALSE);
}

// The item's data is the pane pointer that AddPane stored. Clicking the tab that is already
// selected changes nothing, and the manager hears of the pane only after the switch is done.
BOOL CXTPDockingPaneTabbedContainer::OnSelectionChanging(CXTPTabManagerItem* pItem) {
    auto* pane = reinterpret_cast<CXTPDockingPane*>(pItem->GetData());
    if (pane && pane != m_pSelectedPane) {
        SelectPane(pane, TRUE);
        if (m_pManager) m_pManager->PaneShown(pane);
    }
    return FALSE;   // SelectPane did it
}

// Pane list and tab items get the same index, so they stay in step. Null and a pane already
// present are ignored. A pane coming from another container must be removed there first, as
// nothing here does it.
void CXTPDockingPaneTabbedContainer::AddPane(CXTPDockingPane* pPane, int nIndex) {
    if (!pPane || std::find(m_panes.begin(), m_panes.end(), pPane) != m_panes.end()) return;
    // A negative or too large index appends.
    if (nIndex < 0 || nIndex > GetPaneCount()) nIndex = GetPaneCount();
    m_panes.insert(m_panes.begin() + nIndex, pPane);
    pPane->m_pParentContainer = this;
    CXTPTabManagerItem* item = InsertItem(nIndex, pPane->GetTabCaption().GetString(), nullptr, pPane->GetIconID());
    // SelectPane, RemovePane and Relayout find a pane's tab by this pointer, not by its position.
    item->SetData(reinterpret_cast<DWORD_PTR>(pPane));
    // The first pane added becomes the selected one, so a container with panes has something to
    // show.
    if (!m_pSelectedPane) SelectPane(pPane);
    Relayout();
}

void CXTPDockingPaneTabbedContainer::RemovePane(CXTPDockingPane* pPane) {
    auto it = std::find(m_panes.begin(), m_panes.end(), pPane);
    if (it == m_panes.end()) return;
    int index = static_cast<int>(it - m_panes.begin());
    m_panes.erase(it);
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItem(i)->GetData() == reinterpret_cast<DWORD_PTR>(pPane)) {
            m_pSelected = nullptr;
            DeleteItem(i);
            break;
        }
    }
    pPane->m_pParentContainer = nullptr;
    // The child goes back to the site, hidden, before the container can be destroyed, since
    // destroying a window destroys its children too.
    if (HWND child = pPane->GetChildHwnd(); child && ::IsWindow(child)) {
        ::ShowWindow(child, SW_HIDE);
        if (m_pManager && m_pManager->GetSite()) ::SetParent(child, m_pManager->GetSite()->GetSafeHwnd());
    }
    if (m_pSelectedPane == pPane) {
        // Cleared before choosing a successor, so that SelectPane does not treat the removed pane
        // as the one to hide.
        m_pSelectedPane = nullptr;
        // The pane that moved into the gap is chosen, or the new last one. Removing index 1 of
        // three selects the former index 2; removing index 2 gives min(2, 1) = 1.
        if (!m_panes.empty()) SelectPane(m_panes[static_cast<size_t>(std::min(index, GetPaneCount() - 1))]);
    }
    Relayout();
}

// Panes not held by this container are ignored. Without bSetFocus the switch is silent: the
// manager is not told that a pane was activated.
void CXTPDockingPaneTabbedContainer::SelectPane(CXTPDockingPane* pPane, BOOL bSetFocus) {
    if (!pPane || std::find(m_panes.begin(), m_panes.end(), pPane) == m_panes.end()) return;
    CXTPDockingPane* old = m_pSelectedPane;
    m_pSelectedPane = pPane;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->GetData() == reinterpret_cast<DWORD_PTR>(pPane)) m_pSelected = GetItem(i);
    // The old child has to be hidden here, because Relayout handles just the selected pane's child
    // and the other would stay on top of or beneath it.
    if (old && old != pPane && old->GetChildHwnd() && ::IsWindow(old->GetChildHwnd())) ::ShowWindow(old->GetChildHwnd(), SW_HIDE);
    Relayout();
    if (bSetFocus && m_pManager) m_pManager->OnPaneActivated(pPane);
}

// Brings tabs, buttons and child window in line with the panes' current state, and is called after
// each change to it. Before the window exists it does nothing. Tab captions are copied first
// because Reposition needs the final texts.
void CXTPDockingPaneTabbedContainer::Relayout() {
    if (!m_hWnd) return;
    // Captions of the tabs follow the panes.
    for (int i = 0; i < GetItemCount(); ++i) {
        auto* pane = reinterpret_cast<CXTPDockingPane*>(GetItem(i)->GetData());
        if (pane && GetItem(i)->GetCaption() != pane->GetTabCaption()) GetItem(i)->SetCaption(pane->GetTabCaption().GetString());
    }
    // Caption buttons from the right.
    CRect cap = GetCaptionRect();
    CSize sz = m_pManager ? m_pManager->GetPaintManager()->GetCaptionButtonSize() : CSize(16, 16);
    int x = cap.right - 3;
    for (int i = GetCaptionButtonCount() - 1; i >= 0; --i) {
        CXTPDockingPaneCaptionButton* b = GetCaptionButton(i);
        if (cap.IsRectEmpty() || !IsCaptionButtonVisible(b)) {
            // The empty rectangle is the mark for a hidden button that painting, hit testing and
            // hot tracking look for.
            b->SetRect(CRect());
            continue;
        }
        // With a caption ending at 199 and buttons of 16 by 16, x starts at 196: the last button
        // takes 180 to 196 and the next one 163 to 179. The bottom is top plus full height, so an
        // odd height loses no pixel to the halving.
        CRect r(x - sz.cx, cap.CenterPoint().y - sz.cy / 2, x, cap.CenterPoint().y - sz.cy / 2 + sz.cy);
        b->SetRect(r);
        x = r.left - 1;
    }
    Reposition();
    if (m_pSelectedPane) {
        HWND child = m_pSelectedPane->GetChildHwnd();
        if (child && ::IsWindow(child)) {
            // A child attached lately may still belong to the site or another window. The test
            // spares a needless SetParent on each layout.
            if (::GetParent(child) != m_hWnd) ::SetParent(child, m_hWnd);
            // Placing and showing avoid activation, so a mere relayout does not take the focus
            // from where the user is typing.
            CRect rc = GetContentRect();
            ::SetWindowPos(child, nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            ::ShowWindow(child, SW_SHOWNA);
        }
    }
    Invalidate(FALSE);
}

// OnPaint covers the client area itself; erasing first would only cause flicker.
BOOL CXTPDockingPaneTabbedContainer::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPDockingPaneTabbedContainer::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // The CPaintDC above already exists, so even this early return marks the window as painted and
    // WM_PAINT does not keep coming.
    if (rc.IsRectEmpty() || !m_pManager) return;
    CXTPBufferDC buffer(&dc, rc);
    // If no buffer could be set up, the same drawing goes straight to the window.
    CDC* pDC = buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc);
    CXTPDockingPanePaintManager* pm = m_pManager->GetPaintManager();
    CRect body = rc;
    body = ExcludeBand(body, m_rcSplitter);
    // Fills the whole body, so the caption and the tabs have to be drawn after it.
    pm->DrawPane(pDC, this, body);
    if (!m_rcSplitter.IsRectEmpty()) pm->DrawSplitter(pDC, m_rcSplitter);
    CRect cap = GetCaptionRect();
    if (!cap.IsRectEmpty()) pm->DrawCaption(pDC, this, cap);
    CRect tabs = GetControlRect();
    if (!tabs.IsRectEmpty()) GetPaintManager()->DrawTabControl(this, pDC, tabs);
}

void CXTPDockingPaneTabbedContainer::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Relayout();
}

// The container has no use for the keyboard itself and hands the focus on to the selected pane's
// window.
void CXTPDockingPaneTabbedContainer::OnSetFocus(CWnd*) {
    if (m_pSelectedPane) {
        HWND child = m_pSelectedPane->GetChildHwnd();
        if (child && ::IsWindow(child)) ::SetFocus(child);
    }
}

// Windows passes this message up from a child to its parent, so a click inside the pane's content
// can activate the pane as well.
int CXTPDockingPaneTabbedContainer::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    if (m_pManager && m_pSelectedPane) m_pManager->OnPaneActivated(m_pSelectedPane);
    return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

// The order of the tests matters: the buttons lie within the caption, so testing the caption first
// would turn a button press into a drag.
void CXTPDockingPaneTabbedContainer::OnLButtonDown(UINT, CPoint point) {
    if (!m_pManager) return;
    if (!m_rcSplitter.IsRectEmpty() && m_rcSplitter.PtInRect(point)) {
        // Mode 2 is a splitter drag, mode 1 a caption drag, and 0 means none.
        m_nDragMode = 2;
        m_ptDrag = point;
        // Kept in screen coordinates because the container moves or changes size while dragging,
        // which would shift client coordinates under a still mouse.
        ClientToScreen(&m_ptDrag);
        SetCapture();
        return;
    }
    for (const auto& b : m_buttons) {
        if (!b->GetRect().IsRectEmpty() && b->GetRect().PtInRect(point)) {
            b->m_bPressed = TRUE;
            m_pPressedButton = b.get();
            InvalidateRect(b->GetRect(), FALSE);
            SetCapture();
            return;
        }
    }
    if (m_pSelectedPane) m_pManager->OnPaneActivated(m_pSelectedPane);
    CRect cap = GetCaptionRect();
    if (cap.PtInRect(point)) {
        m_nDragMode = 1;
        m_ptDrag = point;
        ClientToScreen(&m_ptDrag);
        // A press alone is not yet a drag; OnMouseMove sets this to 1 once the mouse has moved far
        // enough.
        m_nDragStart = 0;
        SetCapture();
        return;
    }
    CXTPTabManagerItem* item = HitTest(point);
    if (item) OnItemClick(item);
}

void CXTPDockingPaneTabbedContainer::OnMouseMove(UINT, CPoint point) {
    // Windows sends WM_MOUSELEAVE once per request, so tracking is asked for again after each
    // leave.
    if (!m_bMouseTracked) {
        TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
        m_bMouseTracked = TRUE;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_nDragMode == 2 && m_pManager) {
        int delta = 0;
        // The pane's side decides which movement counts as growth, and a positive delta makes the
        // strip larger. For a strip on the right, moving from x = 800 to 790 gives 10.
        XTPDockingPaneDirection dir = m_pSelectedPane ? m_pSelectedPane->GetDirection() : xtpPaneDockLeft;
        switch (dir) {
        case xtpPaneDockLeft: delta = screen.x - m_ptDrag.x; break;
        case xtpPaneDockRight: delta = m_ptDrag.x - screen.x; break;
        case xtpPaneDockTop: delta = screen.y - m_ptDrag.y; break;
        default: delta = m_ptDrag.y - screen.y; break;
        }
        if (delta) {
            // The reference point follows the mouse, so each call passes on just the movement
            // since the last one.
            m_ptDrag = screen;
            m_pManager->ResizeStripOf(this, delta);
        }
        return;
    }
    if (m_nDragMode == 1 && m_pManager) {
        // Keeps a slightly shaky click from starting a drag. Moving 2 across and 2 down gives 4
        // and is not enough; 3 and 2 give 5 and start it.
        if (!m_nDragStart && std::abs(screen.x - m_ptDrag.x) + std::abs(screen.y - m_ptDrag.y) > 4) {
            m_nDragStart = 1;
            // Starting the drag may destroy this container and free the object, so the window is
            // checked through a local copy of the handle.
            HWND self = m_hWnd;
            m_pManager->OnCaptionDragged(this, screen, TRUE, FALSE);
            if (!::IsWindow(self)) return;
        } else if (m_nDragStart) {
            m_pManager->OnCaptionDragged(this, screen, FALSE, FALSE);
        }
        return;
    }
    for (const auto& b : m_buttons) {
        BOOL hot = !b->GetRect().IsRectEmpty() && b->GetRect().PtInRect(point);
        // Repaints just the buttons whose state changed, not the caption on each mouse move.
        if (hot != b->m_bHot) {
            b->m_bHot = hot;
            InvalidateRect(b->GetRect(), FALSE);
        }
    }
    SetHighlighted(HitTest(point));
}

// No move message arrives once the mouse is outside, so this is where the last hot button and tab
// are reset.
void CXTPDockingPaneTabbedContainer::OnMouseLeave() {
    m_bMouseTracked = FALSE;
    for (const auto& b : m_buttons) {
        if (b->m_bHot) {
            b->m_bHot = FALSE;
            InvalidateRect(b->GetRect(), FALSE);
        }
    }
    SetHighlighted(nullptr);
}

void CXTPDockingPaneTabbedContainer::OnLButtonUp(UINT, CPoint point) {
    if (m_pPressedButton) {
        CXTPDockingPaneCaptionButton* b = m_pPressedButton;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged
        // would otherwise take this for a cancelled press and repaint everything.
        m_pPressedButton = nullptr;
        b->m_bPressed = FALSE;
        ReleaseCapture();
        InvalidateRect(b->GetRect(), FALSE);
        // Letting go outside the button cancels the click.
        if (b->GetRect().PtInRect(point)) OnCaptionButtonClick(b);   // may destroy this container
        return;
    }
    // Copied to locals because the resets below, and the loss of capture, clear the members before
    // the drag is reported as finished.
    int mode = m_nDragMode;
    int started = m_nDragStart;
    m_nDragMode = 0;
    m_nDragStart = 0;
    if (::GetCapture() == m_hWnd) ReleaseCapture();
    // A caption press that never passed the threshold ends here without telling the manager.
    if (mode == 1 && started && m_pManager) {
        CPoint screen = point;
        ClientToScreen(&screen);
        m_pManager->OnCaptionDragged(this, screen, FALSE, TRUE);
    }
}

// Caption and tab have separate options to forbid this, while xtpPaneNoFloatable blocks both.
// Double-clicks elsewhere, and panes neither floating nor docked, are left alone.
void CXTPDockingPaneTabbedContainer::OnLButtonDblClk(UINT, CPoint point) {
    if (!m_pManager || !m_pSelectedPane) return;
    CXTPDockingPane* pane = m_pSelectedPane;
    if (GetCaptionRect().PtInRect(point)) {
        if (pane->GetOptions() & (xtpPaneNoFloatableByCaptionDoubleClick | xtpPaneNoFloatable)) return;
    } else if (HitTest(point)) {
        if (pane->GetOptions() & (xtpPaneNoFloatableByTabDoubleClick | xtpPaneNoFloatable)) return;
    } else {
        return;
    }
    // Docked panes float; floating panes go back where they were docked.
    if (pane->IsFloating()) {
        m_pManager->DockPane(pane, pane->GetDirection(), nullptr);
    } else if (pane->IsDocked()) {
        CRect rc = pane->m_rcLastFloating;
        // A pane with no remembered floating place opens at the container's size, 20 pixels right
        // and down: from 100, 100 it appears at 120, 120.
        if (rc.IsRectEmpty()) {
            GetWindowRect(&rc);
            rc.OffsetRect(20, 20);
        }
        m_pManager->FloatPane(pane, rc);
    }
}

void CXTPDockingPaneTabbedContainer::OnRButtonUp(UINT, CPoint point) {
    if (!m_pManager || !m_pSelectedPane) return;
    if (GetCaptionRect().PtInRect(point) || HitTest(point))
        m_pManager->NotifyOwner(XTP_DPN_RCLICK, reinterpret_cast<LPARAM>(m_pSelectedPane));
}

// Losing the capture to another window cancels a button press or drag without a click.
// m_nDragStart may stay as it is: it is read only in mode 1, and a caption press sets it to 0.
void CXTPDockingPaneTabbedContainer::OnCaptureChanged(CWnd* pWnd) {
    if (!pWnd || pWnd->GetSafeHwnd() != m_hWnd) {
        if (m_pPressedButton) {
            m_pPressedButton->m_bPressed = FALSE;
            m_pPressedButton = nullptr;
            Invalidate(FALSE);
        }
        m_nDragMode = 0;
    }
    CWnd::OnCaptureChanged(pWnd);
}

// ----------------------------------------------------------------------------
// CXTPDockingPaneMiniWnd

BEGIN_MESSAGE_MAP(CXTPDockingPaneMiniWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CXTPDockingPaneMiniWnd::CXTPDockingPaneMiniWnd() : CXTPDockingPaneBase(xtpPaneTypeMiniWnd) {}

CXTPDockingPaneMiniWnd::~CXTPDockingPaneMiniWnd() = default;

// The frame frees itself like the container does, so it too must live on the heap and end through
// its window.
void CXTPDockingPaneMiniWnd::PostNcDestroy() {
    if (m_pManager) m_pManager->OnElementDestroyed(this);
    delete this;
}

void CXTPDockingPaneMiniWnd::MoveTo(CPoint ptScreen) {
    SetWindowPos(nullptr, ptScreen.x, ptScreen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CRect CXTPDockingPaneMiniWnd::GetPaneWindowRect() const {
    CRect rc;
    if (m_hWnd) GetWindowRect(&rc);
    return rc;
}

// Painting, hit testing and the placing of the container all use this width and so agree: 1
// without the theme, 2 with it, 4 when the themed frame also has a sizing border.
int CXTPDockingPaneMiniWnd::GetBorderSize() const {
    if (!m_bThemed) return 1;
    return m_bSizingBorder ? 4 : 2;
}

void CXTPDockingPaneMiniWnd::SetSizingBorder(BOOL bSizing) {
    if (m_bSizingBorder == bSizing) return;
    m_bSizingBorder = bSizing;
    // The flag can change the border's width, so the container has to be moved to fit.
    PlaceContainer();
    if (m_hWnd) Invalidate(FALSE);
}

void CXTPDockingPaneMiniWnd::OnChildContainerChanged(CXTPDockingPaneBase*) {
    PlaceContainer();
    if (m_hWnd) Invalidate(FALSE);
}

void CXTPDockingPaneMiniWnd::PlaceContainer() {
    if (!m_hWnd || !m_pContainer || !m_pContainer->GetSafeHwnd()) return;
    CRect rc;
    GetClientRect(&rc);
    const int b = GetBorderSize();
    // The size is held at zero or more: a client 6 wide with a border of 4 would otherwise give 6
    // - 8 = -2.
    m_pContainer->SetWindowPos(nullptr, b, b, std::max(0, rc.Width() - 2 * b), std::max(0, rc.Height() - 2 * b),
                               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CXTPDockingPaneMiniWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    PlaceContainer();
}

BOOL CXTPDockingPaneMiniWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPDockingPaneMiniWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (m_pManager && m_pManager->GetPaintManager())
        m_pManager->GetPaintManager()->DrawFloatingFrame(&dc, this, rc);
    else
        FrameRect(&dc, rc, GetXtremeColor(XPCOLOR_FLOATBAR_BORDER));
}

// Returns a set of bits: 1 left, 2 right, 4 top, 8 bottom, and 0 for no sizing. With a border of 4
// the corners reach 12 pixels, so the point 2, 9 is on the left edge and, as 9 is below 12, also
// gets the top: 1 + 4 = 5, the top left corner.
int CXTPDockingPaneMiniWnd::SizingEdges(CPoint point) const {
    if (!m_bSizingBorder || !m_hWnd) return 0;
    CRect rc;
    GetClientRect(&rc);
    const int b = GetBorderSize();
    // The corners reach a little along the edges, as a window's do.
    const int corner = b + 8;
    int edges = 0;
    if (point.x < rc.left + b) edges |= 1;
    if (point.x >= rc.right - b) edges |= 2;
    if (point.y < rc.top + b) edges |= 4;
    if (point.y >= rc.bottom - b) edges |= 8;
    if (edges & (1 | 2)) {
        if (point.y < rc.top + corner) edges |= 4;
        if (point.y >= rc.bottom - corner) edges |= 8;
    }
    if (edges & (4 | 8)) {
        if (point.x < rc.left + corner) edges |= 1;
        if (point.x >= rc.right - corner) edges |= 2;
    }
    return edges;
}

namespace {
// The masks 3 and 12 pick the horizontal and vertical edges. Left with top (5) and right with
// bottom (10) share one diagonal; 6 and 9 take the other. Callers must rule out 0 first, as it
// would give the vertical cursor.
LPCSTR SizingCursor(int edges) {
    const bool h = (edges & 3) != 0, v = (edges & 12) != 0;
    if (h && v) return ((edges & 1) != 0) == ((edges & 4) != 0) ? IDC_SIZENWSE : IDC_SIZENESW;
    return h ? IDC_SIZEWE : IDC_SIZENS;
}
} // namespace

void CXTPDockingPaneMiniWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    const int edges = SizingEdges(point);
    if (!edges) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    m_nSizing = edges;
    // Start point and start rectangle are kept for the whole drag, since every move is worked out
    // from them. The capture keeps moves coming when the mouse outruns the narrow border.
    m_ptSizeStart = point;
    ClientToScreen(&m_ptSizeStart);
    GetWindowRect(&m_rcSizeStart);
    SetCapture();
    ::SetCursor(::LoadCursor(nullptr, SizingCursor(edges)));
}

void CXTPDockingPaneMiniWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_nSizing) {
        if (const int edges = SizingEdges(point)) ::SetCursor(::LoadCursor(nullptr, SizingCursor(edges)));
        CWnd::OnMouseMove(nFlags, point);
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    const int dx = screen.x - m_ptSizeStart.x, dy = screen.y - m_ptSizeStart.y;
    constexpr int kLeastWidth = 60, kLeastHeight = 40;
    // Starting from the original rectangle, not the current one, means the edge meets the mouse
    // again after it went past the least size and came back.
    CRect rc = m_rcSizeStart;
    // Limited against the opposite edge, which stays still. With left 100, right 300 and dx = 180,
    // left becomes min(280, 240) = 240, a width of 60.
    if (m_nSizing & 1) rc.left = std::min<LONG>(rc.left + dx, rc.right - kLeastWidth);
    if (m_nSizing & 2) rc.right = std::max<LONG>(rc.right + dx, rc.left + kLeastWidth);
    if (m_nSizing & 4) rc.top = std::min<LONG>(rc.top + dy, rc.bottom - kLeastHeight);
    if (m_nSizing & 8) rc.bottom = std::max<LONG>(rc.bottom + dy, rc.top + kLeastHeight);
    SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetCursor(::LoadCursor(nullptr, SizingCursor(m_nSizing)));
}

void CXTPDockingPaneMiniWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!m_nSizing) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    m_nSizing = 0;
    if (::GetCapture() == m_hWnd) ReleaseCapture();
}

// Ends sizing however the capture was lost; the frame keeps the size it had reached.
void CXTPDockingPaneMiniWnd::OnCaptureChanged(CWnd* pWnd) {
    m_nSizing = 0;
    CWnd::OnCaptureChanged(pWnd);
}

// ----------------------------------------------------------------------------
// CXTPDockingPaneAutoHidePanel

BEGIN_MESSAGE_MAP(CXTPDockingPaneAutoHidePanel, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParentMsg)
END_MESSAGE_MAP()

CXTPDockingPaneAutoHidePanel::CXTPDockingPaneAutoHidePanel() : CXTPDockingPaneBase(xtpPaneTypeAutoHidePanel) {}

CXTPDockingPaneAutoHidePanel::~CXTPDockingPaneAutoHidePanel() = default;

void CXTPDockingPaneAutoHidePanel::PostNcDestroy() {
    if (m_pManager) m_pManager->OnElementDestroyed(this);
    delete this;
}

CXTPDockingPane* CXTPDockingPaneAutoHidePanel::GetPaneAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetPaneCount()) return nullptr;
    return m_panes[static_cast<size_t>(nIndex)];
}

// The manager holds one expanded pane for the whole layout, so it is reported only if it belongs
// to this panel.
CXTPDockingPane* CXTPDockingPaneAutoHidePanel::GetExpandedPane() const {
    CXTPDockingPane* p = m_pManager ? m_pManager->GetExpandedPane() : nullptr;
    return p && std::find(m_panes.begin(), m_panes.end(), p) != m_panes.end() ? p : nullptr;
}

// Fills m_rcTabs in the order of m_panes, so that equal indexes belong together. On a horizontal
// panel starting at 0, captions 40 and 60 wide give tabs from 4 to 60 and from 64 to 140: each is
// the text plus 16, with gaps of 4.
void CXTPDockingPaneAutoHidePanel::Layout() {
    m_rcTabs.clear();
    if (!m_hWnd) return;
    CRect rc;
    GetClientRect(&rc);
    BOOL vert = m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight;
    CFont* font = m_pManager ? m_pManager->GetPaintManager()->GetCaptionFont() : XTPPaintManager()->GetRegularFont();
    int pos = vert ? rc.top + 4 : rc.left + 4;
    for (CXTPDockingPane* pane : m_panes) {
        int len = TextExtent(font, pane->GetTabCaption()).cx + 16;
        CRect r = vert ? CRect(rc.left + 2, pos, rc.right - 2, pos + len) : CRect(pos, rc.top + 2, pos + len, rc.bottom - 2);
        m_rcTabs.push_back(r);
        pos += len + 4;
    }
}

// Checks both lengths because panes may have been added since the last Layout. A pane without a
// rectangle gets an empty one.
CRect CXTPDockingPaneAutoHidePanel::GetPaneTabRect(CXTPDockingPane* pPane) const {
    for (size_t i = 0; i < m_panes.size() && i < m_rcTabs.size(); ++i)
        if (m_panes[i] == pPane) return m_rcTabs[i];
    return CRect();
}

BOOL CXTPDockingPaneAutoHidePanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPDockingPaneAutoHidePanel::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Worked out afresh for each paint, as pane captions may have changed without the panel being
    // told.
    Layout();
    if (m_pManager) m_pManager->GetPaintManager()->DrawAutoHidePanel(&dc, this, rc);
}

void CXTPDockingPaneAutoHidePanel::OnLButtonDown(UINT, CPoint point) {
    Layout();
    for (size_t i = 0; i < m_panes.size() && i < m_rcTabs.size(); ++i) {
        if (!m_rcTabs[i].PtInRect(point)) continue;
        CXTPDockingPane* pane = m_panes[i];
        if (m_pManager) {
            // A second click on the expanded pane's tab closes it again.
            if (m_pManager->GetExpandedPane() == pane)
                m_pManager->CollapseExpanded();
            else
                m_pManager->ExpandPane(pane);
        }
        return;
    }
}

// MFC sends this message while arranging a frame's bars: each takes its slice off lp->rect and
// leaves the rest to the next. On the left of a rectangle starting at 0, a text height of 13 gives
// a thickness of 25, so the panel gets 0 to 25 and the rest begins at 25.
LRESULT CXTPDockingPaneAutoHidePanel::OnSizeParentMsg(WPARAM, LPARAM lParam) {
    auto* lp = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!lp) return 0;
    // A panel without panes takes no room and is hidden below.
    const int thickness = m_panes.empty() ? 0 : XTPPaintManager()->GetTextHeight() + 12;
    CRect r(lp->rect);
    CRect rc;
    switch (m_direction) {
    case xtpPaneDockLeft: rc = CRect(r.left, r.top, r.left + thickness, r.bottom); lp->rect.left += thickness; break;
    case xtpPaneDockRight: rc = CRect(r.right - thickness, r.top, r.right, r.bottom); lp->rect.right -= thickness; break;
    case xtpPaneDockTop: rc = CRect(r.left, r.top, r.right, r.top + thickness); lp->rect.top += thickness; break;
    default: rc = CRect(r.left, r.bottom - thickness, r.right, r.bottom); lp->rect.bottom -= thickness; break;
    }
    // A null hDWP means that only the remaining space is being measured, so no window may be
    // moved.
    if (lp->hDWP) {
        SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(thickness ? SW_SHOWNA : SW_HIDE);
        Invalidate(FALSE);
    }
    return 0;
}
