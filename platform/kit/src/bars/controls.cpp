// Controls of command bars and the control list.
#include "bars/barsinternal.h"
#include "theme/themeinternal.h"
#include "win32/frame.h"

#include <algorithm>
#include <cctype>

using namespace xtpkit_internal;

// Implements the controls shown on command bars and the list that owns them. A list creates or
// takes in a control, links it to itself and to its bar, and tells the bar that its contents
// changed; taking a control out undoes those links. Property setters store a value and then ask
// the bar for a repaint or a new layout, while painting and measuring go to the paint manager.
// Clicks end in a command sent to the bar's site or, for pop-up controls, in opening a
// reference-counted bar that several controls may share. Command update runs the other way: a
// target's handler changes the control through a CXTPControlCmdUI.
IMPLEMENT_DYNCREATE(CXTPControl, CCmdTarget)
IMPLEMENT_DYNCREATE(CXTPControlButton, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlPopup, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlLabel, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlCheckBox, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlRadioButton, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlCustom, CXTPControl)
IMPLEMENT_DYNAMIC(CXTPControls, CCmdTarget)

// ----------------------------------------------------------------------------
// Command update

CXTPControl* CXTPControl::FromUI(CCmdUI* pCmdUI) {
    // The cast gives null for a plain CCmdUI, such as one made for a menu, so a handler shared
    // with other user interface must test the result.
    auto* ui = dynamic_cast<CXTPControlCmdUI*>(pCmdUI);
    return ui ? ui->m_pControl : nullptr;
}

void CXTPControlCmdUI::Enable(BOOL bOn) {
    if (m_pControl) m_pControl->SetEnabled(bOn);
    // Set even when there is no control. As in MFC, this tells DoUpdate that the enabled state is
    // already settled.
    m_bEnableChanged = TRUE;
}

void CXTPControlCmdUI::SetCheck(int nCheck) {
    if (m_pControl) m_pControl->SetChecked(nCheck != 0);
}

void CXTPControlCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CXTPControlCmdUI::SetText(LPCSTR text) {
    // A null text counts as empty. Comparing first keeps an update pass that repeats the same text
    // from asking for a layout each time.
    if (m_pControl && m_pControl->GetCaption() != (text ? text : "")) m_pControl->SetCaption(text);
}

// ----------------------------------------------------------------------------
// CXTPControl

CXTPControl::CXTPControl() = default;
CXTPControl::~CXTPControl() = default;

// The setters from here on return early when nothing changes, which keeps repeated calls cheap.
// Those that can alter the control's size request a layout; those that alter only its look request
// a repaint.
void CXTPControl::SetID(int nId) {
    if (m_nId == nId) return;
    m_nId = nId;
    RedrawParent();
}

void CXTPControl::SetCaption(LPCSTR lpszCaption) {
    CString c = lpszCaption ? lpszCaption : "";
    if (c == m_strCaption) return;
    m_strCaption = c;
    DelayLayoutParent();
}

void CXTPControl::SetIconId(int nId) {
    if (m_nIconId == nId) return;
    m_nIconId = nId;
    RedrawParent();
}

void CXTPControl::SetStyle(XTPButtonStyle buttonStyle) {
    if (m_buttonStyle == buttonStyle) return;
    m_buttonStyle = buttonStyle;
    DelayLayoutParent();
}

void CXTPControl::SetFlags(DWORD dwFlags) {
    if (m_dwFlags == dwFlags) return;
    m_dwFlags = dwFlags;
    DelayLayoutParent();
}

void CXTPControl::SetBeginGroup(BOOL bBeginGroup) {
    if (m_bBeginGroup == bBeginGroup) return;
    m_bBeginGroup = bBeginGroup;
    DelayLayoutParent();
}

void CXTPControl::SetWidth(int nWidth) {
    if (m_nWidth == nWidth) return;
    m_nWidth = nWidth;
    DelayLayoutParent();
}

void CXTPControl::SetEnabled(BOOL bEnabled) {
    // Reduced to TRUE or FALSE first, so that 2 and 1 compare as the same state and cause no
    // needless repaint.
    bEnabled = bEnabled ? TRUE : FALSE;
    if (m_bEnabled == bEnabled) return;
    m_bEnabled = bEnabled;
    RedrawParent();
}

void CXTPControl::SetChecked(BOOL bChecked) {
    bChecked = bChecked ? TRUE : FALSE;
    if (m_bChecked == bChecked) return;
    m_bChecked = bChecked;
    RedrawParent();
}

void CXTPControl::SetPressed(int nPressed) {
    if (m_nPressed == nPressed) return;
    m_nPressed = nPressed;
    RedrawParent();
}

void CXTPControl::SetHideFlags(DWORD dwFlags) {
    if (m_dwHideFlags == dwFlags) return;
    m_dwHideFlags = dwFlags;
    // Runs after the new flags are stored, so the hook is told the new visibility. It gets TRUE
    // only if the bar already has a window; a hosted child window follows the control this way.
    OnShowWindowsInBar(IsVisible() && m_pParent && m_pParent->GetSafeHwnd());
    DelayLayoutParent();
}

// Returns whether the visibility changed, not whether the flag did. Clearing 0x4 in 0x5 leaves
// 0x1: the flags are stored, but the result is FALSE if IsVisible answers the same before and
// after.
BOOL CXTPControl::SetHideFlag(XTPControlHideFlags flag, BOOL bSet) {
    DWORD old = m_dwHideFlags;
    DWORD now = bSet ? (old | flag) : (old & ~static_cast<DWORD>(flag));
    if (now == old) return FALSE;
    BOOL wasVisible = IsVisible();
    SetHideFlags(now);
    return wasVisible != IsVisible();
}

void CXTPControl::AssignDocTemplate(UINT nIDResource) {
    // Each template id is kept once, so assigning it again has no effect.
    if (!IsDocTemplateAssigned(nIDResource)) m_docTemplates.push_back(nIDResource);
}

void CXTPControl::ExcludeDocTemplate(UINT nIDResource) {
    if (std::find(m_excludedTemplates.begin(), m_excludedTemplates.end(), nIDResource) == m_excludedTemplates.end())
        m_excludedTemplates.push_back(nIDResource);
}

BOOL CXTPControl::IsDocTemplateAssigned(UINT nIDResource) const {
    return std::find(m_docTemplates.begin(), m_docTemplates.end(), nIDResource) != m_docTemplates.end();
}

// The bar is asked first. A control in a list that has no bar still finds its command bars through
// the list.
CXTPCommandBars* CXTPControl::GetCommandBars() const {
    if (m_pParent) return m_pParent->GetCommandBars();
    return m_pControls ? m_pControls->GetCommandBars() : nullptr;
}

int CXTPControl::GetIndex() const { return m_pControls ? m_pControls->IndexOf(this) : -1; }

void CXTPControl::SetRect(CRect rcControl) { m_rcControl = rcControl; }

CXTPImageManagerIcon* CXTPControl::GetImage(int nWidth) const {
    // Icons are looked up in the bar's own image manager first, then in that of the command bars,
    // and in the global one when there are no command bars.
    CXTPImageManager* im = m_pParent ? m_pParent->GetImageManager() : nullptr;
    if (!im) {
        CXTPCommandBars* bars = GetCommandBars();
        im = bars ? bars->GetImageManager() : XTPImageManager();
    }
    int id = GetIconId();
    // Ids of zero or less mean no icon, so callers must be ready for a null result.
    if (id <= 0) return nullptr;
    return im->GetImage(static_cast<UINT>(id), nWidth);
}

CSize CXTPControl::GetSize(CDC* pDC) {
    CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
    // Measuring and painting share DrawControl; FALSE only measures and TRUE paints. This keeps
    // the laid out size in step with what is drawn.
    return pm->DrawControl(pDC, this, FALSE);
}

void CXTPControl::Draw(CDC* pDC) {
    CXTPPaintManager* pm = m_pParent ? m_pParent->GetPaintManager() : XTPPaintManager();
    pm->DrawControl(pDC, this, TRUE);
}

void CXTPControl::RedrawParent(BOOL) {
    if (m_pParent && m_pParent->GetSafeHwnd()) {
        CRect rc = m_rcControl;
        // An empty rectangle means the control has no place on the bar yet, so its area is unknown
        // and the whole bar is repainted.
        if (rc.IsRectEmpty())
            m_pParent->Invalidate(FALSE);
        else
            m_pParent->InvalidateRect(&rc, FALSE);
    }
}

void CXTPControl::DelayLayoutParent() {
    if (m_pParent) m_pParent->DelayLayout();
}

void CXTPControl::DelayRedrawParent() {
    if (m_pParent) m_pParent->DelayRedraw();
}

void CXTPControl::OnExecute() {
    // Checked here as well as in OnClick, because a control can be disabled or hidden between the
    // press and the release of the button.
    if (!m_bEnabled || !IsVisible()) return;
    CWnd* target = m_pParent ? m_pParent->GetSite() : nullptr;
    if (!target) return;
    HWND from = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
    ExecuteCommand(target, this, static_cast<UINT>(m_nId), from);
}

// Takes one of three paths: in a tracked pop-up it hands itself to the tracker, from the keyboard
// it runs at once, and with the mouse it is only marked as pressed until OnLButtonUp.
void CXTPControl::OnClick(BOOL bKeyboard, CPoint) {
    if (!m_bEnabled) return;
    CXTPPopupTracker* tracker = GetCommandBars() ? GetCommandBars()->GetTracker() : nullptr;
    if (tracker && tracker->IsTracking() && m_pParent && m_pParent->GetType() == xtpBarTypePopup) {
        // A choice in an open pop-up ends the tracking; the control runs after.
        tracker->End(this);
        return;
    }
    if (bKeyboard) {
        OnExecute();
        return;
    }
    // Mouse: pressed now, executed when the button comes up over it.
    SetPressed(1);
}

void CXTPControl::OnLButtonUp(CPoint point) {
    // The pressed state is read before it is cleared. Clearing comes first in either case, so
    // releasing outside the rectangle cancels the click without leaving the control drawn as
    // pressed.
    BOOL wasPressed = m_nPressed != 0;
    SetPressed(0);
    if (wasPressed && m_rcControl.PtInRect(point)) OnExecute();
}

void CXTPControl::OnMouseMove(CPoint) {}

void CXTPControl::OnMouseHover() {}

void CXTPControl::OnSetSelected(int bSelected) {
    BOOL sel = bSelected != 0;
    if (m_bSelected == sel) return;
    m_bSelected = sel;
    RedrawParent();
    if (sel) {
        // Only gaining the selection sets the prompt; losing it leaves the status text to others.
        if (CXTPCommandBars* bars = GetCommandBars()) bars->SetStatusPrompt(this);
    }
}

BOOL CXTPControl::OnHookKeyDown(UINT, LPARAM) { return FALSE; }

// Returns the upper case letter after the first single ampersand, or 0 if there is none. A doubled
// ampersand stands for a literal one and is skipped as a pair: "Save && E&xit" gives 'X'. The loop
// stops one short of the end, so a trailing ampersand is ignored.
TCHAR CXTPControl::GetMnemonic() const {
    const std::string& s = m_strCaption.str();
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '&') continue;
        if (s[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<TCHAR>(std::toupper(static_cast<unsigned char>(s[i + 1])));
    }
    return 0;
}

// Copies what describes the control, its type included. The links to list and bar, the rectangle
// and the pressed and selected states belong to the place where a control sits and are left alone.
void CXTPControl::Copy(CXTPControl* pControl, BOOL) {
    if (!pControl || pControl == this) return;
    m_nId = pControl->m_nId;
    m_nIconId = pControl->m_nIconId;
    m_strCaption = pControl->m_strCaption;
    m_strShortcutText = pControl->m_strShortcutText;
    m_strTooltip = pControl->m_strTooltip;
    m_strDescription = pControl->m_strDescription;
    m_strPrompt = pControl->m_strPrompt;
    m_strParameter = pControl->m_strParameter;
    m_controlType = pControl->m_controlType;
    m_buttonStyle = pControl->m_buttonStyle;
    m_dwFlags = pControl->m_dwFlags;
    m_dwHideFlags = pControl->m_dwHideFlags;
    m_bEnabled = pControl->m_bEnabled;
    m_bChecked = pControl->m_bChecked;
    m_bBeginGroup = pControl->m_bBeginGroup;
    m_bDefaultItem = pControl->m_bDefaultItem;
    m_nTag = pControl->m_nTag;
    m_nWidth = pControl->m_nWidth;
    m_nHeight = pControl->m_nHeight;
    m_docTemplates = pControl->m_docTemplates;
    m_excludedTemplates = pControl->m_excludedTemplates;
}

// Creates an object of the same runtime class and lets its virtual Copy fill it, so a derived
// class needs dynamic creation and its own Copy to be cloned in full. The caller owns the result
// until it is attached to a list.
CXTPControl* CXTPControl::Clone(BOOL bRecursive) {
    CObject* obj = GetRuntimeClass()->CreateObject();
    auto* copy = dynamic_cast<CXTPControl*>(obj);
    if (!copy) {
        delete obj;
        copy = new CXTPControl;
    }
    copy->Copy(this, bRecursive);
    return copy;
}

void CXTPControl::UpdateCommandUI(CCmdTarget* pTarget, BOOL bDisableIfNoHandler) {
    if (!pTarget || (m_dwFlags & xtpFlagManualUpdate)) return;
    // Only ids from 1 to 0xFFFE are routed; separators and other controls without a command id
    // keep their state.
    if (m_nId <= 0 || static_cast<UINT>(m_nId) >= 0xFFFF) return;
    CXTPControlCmdUI ui;
    ui.m_pControl = this;
    ui.m_nID = static_cast<UINT>(m_nId);
    // Pop-ups (which run no command of their own) and ids of the system range
    // are never disabled for lack of a handler.
    BOOL disable = bDisableIfNoHandler && GetType() != xtpControlPopup && GetType() != xtpControlButtonPopup &&
                   static_cast<UINT>(m_nId) < 0xF000;
    ui.DoUpdate(pTarget, disable);
}

// ----------------------------------------------------------------------------
// CXTPControlPopup

CXTPControlPopup::CXTPControlPopup() { m_controlType = xtpControlPopup; }

CXTPControlPopup::~CXTPControlPopup() {
    if (m_pCommandBar) {
        CXTPCommandBar* bar = m_pCommandBar;
        m_pCommandBar = nullptr;
        // The bar may be shared and may by now point to another control, so its back link is
        // cleared only if it still names this one.
        if (auto* popup = dynamic_cast<CXTPPopupBar*>(bar))
            if (popup->m_pControlPopup == this) popup->m_pControlPopup = nullptr;
        bar->InternalRelease();
    }
}

CXTPControlPopup* CXTPControlPopup::CreateControlPopup(XTPControlType controlType) {
    auto* p = new CXTPControlPopup;
    p->m_controlType = controlType;
    return p;
}

void CXTPControlPopup::SetCommandBar(CXTPCommandBar* pBar) {
    if (pBar == m_pCommandBar) return;
    // The new bar is referenced before the old one is released, so a bar that is kept alive only
    // through the old one cannot vanish during the switch.
    if (pBar) pBar->InternalAddRef();
    CXTPCommandBar* old = m_pCommandBar;
    m_pCommandBar = pBar;
    // A pop-up bar has a single back link. When several controls share the bar, it names the one
    // that was set last.
    if (auto* popup = dynamic_cast<CXTPPopupBar*>(pBar)) popup->m_pControlPopup = this;
    if (old) {
        if (auto* popup = dynamic_cast<CXTPPopupBar*>(old))
            if (popup->m_pControlPopup == this) popup->m_pControlPopup = nullptr;
        old->InternalRelease();
    }
    // A control that is not in a list yet may have no command bars to pass on;
    // CXTPControls::Attach then does this later.
    if (pBar && !pBar->GetCommandBars()) pBar->SetCommandBars(GetCommandBars());
}

void CXTPControlPopup::SetCommandBar(CMenu* pMenu) {
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
    if (pMenu) bar->LoadMenu(pMenu);
    SetCommandBar(bar);
    bar->InternalRelease();   // the control holds the only reference
}

// Opens or closes the pop-up and returns whether it is open afterwards. Asking for the state it
// already has is harmless.
BOOL CXTPControlPopup::OnSetPopup(BOOL bPopup) {
    if (!bPopup) {
        // The bar's index of the open control is reset only if it refers to this control, since
        // another one may have been opened meanwhile.
        if (m_pParent && m_pParent->m_nPopuped >= 0 && m_pParent->GetControl(m_pParent->m_nPopuped) == this)
            m_pParent->m_nPopuped = -1;
        if (!m_bPopuped) return FALSE;
        // Cleared before the window is destroyed, so a nested call to close finds nothing left to
        // do.
        m_bPopuped = FALSE;
        if (auto* popup = dynamic_cast<CXTPPopupBar*>(m_pCommandBar)) popup->DestroyPopupWindow();
        RedrawParent();
        return FALSE;
    }
    if (m_bPopuped) return TRUE;
    auto* popup = dynamic_cast<CXTPPopupBar*>(m_pCommandBar);
    if (!popup || !m_bEnabled) return FALSE;
    // Set before Popup runs, so the control counts as open during that call; the failure path
    // below takes it back.
    m_bPopuped = TRUE;
    RedrawParent();
    if (!popup->Popup(this, FALSE)) {
        m_bPopuped = FALSE;
        RedrawParent();
        return FALSE;
    }
    return TRUE;
}

void CXTPControlPopup::OnClick(BOOL bKeyboard, CPoint pt) {
    if (!m_bEnabled || !m_pParent) return;
    if (m_controlType == xtpControlSplitButtonPopup && !bKeyboard) {
        // The left part runs the command; the arrow opens the pop-up.
        CRect rc = m_rcControl;
        CXTPPaintManager* pm = m_pParent->GetPaintManager();
        // The arrow is 22 pixels wide in a pop-up and as wide as the paint manager says elsewhere.
        // In a pop-up with a right edge of 200, x = 178 opens the sub-menu and x = 177 runs the
        // command.
        BOOL onArrow = m_pParent->GetType() == xtpBarTypePopup ? pt.x >= rc.right - 22
                                                                 : pt.x >= rc.right - pm->GetSplitDropDownWidth();
        if (!onArrow) {
            CXTPControl::OnClick(bKeyboard, pt);
            return;
        }
    }
    int index = GetIndex();
    if (m_bPopuped) {
        // A second click closes the pop-up on an ordinary bar, but inside another pop-up an open
        // sub-menu stays open.
        if (m_pParent->GetType() != xtpBarTypePopup) m_pParent->CloseOpenPopup();
        return;
    }
    m_pParent->OpenPopupControl(index, bKeyboard, bKeyboard);
}

void CXTPControlPopup::OnMouseHover() {
    if (!m_pParent || !m_bEnabled) return;
    // Hovering opens sub-menus only within a pop-up; on other bars a click is needed.
    if (m_pParent->GetType() == xtpBarTypePopup && !m_bPopuped) m_pParent->OpenPopupControl(GetIndex());
}

BOOL CXTPControlPopup::OnHookKeyDown(UINT nChar, LPARAM) {
    if (!m_pParent) return FALSE;
    // Right arrow and Enter open the sub-menu from the keyboard. Any other key, or a disabled
    // control, reports FALSE as not handled.
    if ((nChar == VK_RIGHT || nChar == VK_RETURN) && m_pParent->GetType() == xtpBarTypePopup && m_bEnabled) {
        m_pParent->OpenPopupControl(GetIndex(), TRUE, TRUE);
        return TRUE;
    }
    return FALSE;
}

void CXTPControlPopup::Copy(CXTPControl* pControl, BOOL bRecursive) {
    CXTPControl::Copy(pControl, bRecursive);
    auto* other = dynamic_cast<CXTPControlPopup*>(pControl);
    if (!other || !other->m_pCommandBar) return;
    // A recursive copy builds a separate bar with cloned controls, so later changes to one menu
    // don't show in the other. Otherwise both controls refer to the same bar.
    if (bRecursive) {
        CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(other->m_pCommandBar->GetCommandBars());
        bar->SetTitle(other->m_pCommandBar->GetTitle());
        bar->GetControls()->Copy(other->m_pCommandBar->GetControls(), TRUE);
        SetCommandBar(bar);
        // Drops the creation reference; SetCommandBar has taken its own.
        bar->InternalRelease();
    } else {
        SetCommandBar(other->m_pCommandBar);
    }
}

// ----------------------------------------------------------------------------
// CXTPControlCustom

CXTPControlCustom::CXTPControlCustom() { m_controlType = xtpControlCustom; }

CXTPControlCustom::~CXTPControlCustom() = default;

CXTPControlCustom* CXTPControlCustom::CreateControlCustom(CWnd* pWndChild) {
    auto* c = new CXTPControlCustom;
    c->SetControl(pWndChild);
    return c;
}

// The window is borrowed: this class hides and moves it but never destroys it. Without a window on
// the bar yet, the change of parent waits until SetRect.
void CXTPControlCustom::SetControl(CWnd* pWnd) {
    m_pWndChild = pWnd;
    if (pWnd && pWnd->GetSafeHwnd()) {
        CRect rc;
        pWnd->GetWindowRect(&rc);
        // The window's size is taken only while no size is stored, so replacing the child keeps
        // the earlier size.
        if (m_szControl.cx == 0 && m_szControl.cy == 0) m_szControl = rc.Size();
        if (m_pParent && m_pParent->GetSafeHwnd() && ::GetParent(pWnd->GetSafeHwnd()) != m_pParent->GetSafeHwnd())
            pWnd->SetParent(m_pParent);
    }
    DelayLayoutParent();
}

void CXTPControlCustom::SetBorders(int cxRight, int cyTop, int cxLeft, int cyBottom) {
    // The parameters come in the order right, top, left, bottom, while CRect takes left, top,
    // right, bottom. The rectangle holds four border widths, not a position.
    m_rcBorders = CRect(cxLeft, cyTop, cxRight, cyBottom);
    DelayLayoutParent();
}

CSize CXTPControlCustom::GetSize(CDC*) {
    CSize sz = m_szControl;
    if (m_pWndChild && m_pWndChild->GetSafeHwnd() && sz.cx == 0 && sz.cy == 0) {
        CRect rc;
        m_pWndChild->GetWindowRect(&rc);
        sz = rc.Size();
    }
    // An explicit width replaces the window's width before the borders are added: a width of 120
    // with borders of 2 on each side gives 124.
    if (m_nWidth > 0) sz.cx = m_nWidth;
    return CSize(sz.cx + m_rcBorders.left + m_rcBorders.right, sz.cy + m_rcBorders.top + m_rcBorders.bottom);
}

void CXTPControlCustom::Draw(CDC*) {}

void CXTPControlCustom::SetRect(CRect rcControl) {
    CXTPControl::SetRect(rcControl);
    if (!m_pWndChild || !m_pWndChild->GetSafeHwnd() || !m_pParent || !m_pParent->GetSafeHwnd()) return;
    if (::GetParent(m_pWndChild->GetSafeHwnd()) != m_pParent->GetSafeHwnd()) m_pWndChild->SetParent(m_pParent);
    CRect inner = rcControl;
    inner.DeflateRect(m_rcBorders.left, m_rcBorders.top, m_rcBorders.right, m_rcBorders.bottom);
    CSize sz = m_szControl;
    // An explicit width, or a missing one, makes the child fill the space between the borders.
    // Otherwise it keeps its own width.
    if (sz.cx <= 0 || m_nWidth > 0) sz.cx = inner.Width();
    if (sz.cy <= 0) sz.cy = inner.Height();
    int y = inner.top;
    // Option 1 centres the child, 2 puts it at the bottom, and other values leave it at the top.
    // With an inner top of 4, an inner height of 30 and a child height of 20, centring gives y = 4
    // + 5 = 9.
    if (m_nVerticalOption == 1)
        y = inner.top + (inner.Height() - sz.cy) / 2;
    else if (m_nVerticalOption == 2)
        y = inner.bottom - sz.cy;
    m_pWndChild->SetWindowPos(nullptr, inner.left, y, sz.cx, sz.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CXTPControlCustom::OnShowWindowsInBar(BOOL bShow) {
    if (m_pWndChild && m_pWndChild->GetSafeHwnd())
        m_pWndChild->ShowWindow(bShow && IsVisible() && !m_rcControl.IsRectEmpty() ? SW_SHOWNA : SW_HIDE);
}

void CXTPControlCustom::OnRemoved() {
    if (m_pWndChild && m_pWndChild->GetSafeHwnd()) m_pWndChild->ShowWindow(SW_HIDE);
}

void CXTPControlCustom::Copy(CXTPControl* pControl, BOOL bRecursive) {
    CXTPControl::Copy(pControl, bRecursive);
    if (auto* other = dynamic_cast<CXTPControlCustom*>(pControl)) {
        // The window stays with the original; the copy keeps the layout values.
        m_rcBorders = other->m_rcBorders;
        m_nVerticalOption = other->m_nVerticalOption;
        // GetSize includes the borders, which are taken off again below. A 100 wide window with
        // side borders of 2 measures 104 and is stored as 100, so the copy's own GetSize gives 104
        // again.
        m_szControl = other->GetSize(nullptr);
        m_szControl.cx -= m_rcBorders.left + m_rcBorders.right;
        m_szControl.cy -= m_rcBorders.top + m_rcBorders.bottom;
    }
}

// ----------------------------------------------------------------------------
// CXTPControls

CXTPControls::CXTPControls(CXTPCommandBar* pParent) : m_pParent(pParent) {}

CXTPControls::~CXTPControls() {
    for (CXTPControl* c : m_controls) {
        // OnRemoved runs while the links are still set, so an override can reach its bar. Unlike
        // Remove, the destructor does not notify the bar.
        c->OnRemoved();
        c->m_pParent = nullptr;
        c->m_pControls = nullptr;
        delete c;
    }
}

CXTPCommandBars* CXTPControls::GetCommandBars() const {
    // Command bars set on the list itself take precedence over those of its bar.
    if (m_pCommandBars) return m_pCommandBars;
    return m_pParent ? m_pParent->GetCommandBars() : nullptr;
}

// Several types share one class, so the class alone does not determine the type: callers must set
// the exact pop-up type themselves. Types not listed become buttons.
CRuntimeClass* CXTPControls::GetControlClass(XTPControlType type) {
    switch (type) {
    case xtpControlPopup:
    case xtpControlButtonPopup:
    case xtpControlSplitButtonPopup: return RUNTIME_CLASS(CXTPControlPopup);
    case xtpControlComboBox: return RUNTIME_CLASS(CXTPControlComboBox);
    case xtpControlEdit: return RUNTIME_CLASS(CXTPControlEdit);
    case xtpControlCustom: return RUNTIME_CLASS(CXTPControlCustom);
    case xtpControlLabel: return RUNTIME_CLASS(CXTPControlLabel);
    case xtpControlCheckBox: return RUNTIME_CLASS(CXTPControlCheckBox);
    case xtpControlGallery: return RUNTIME_CLASS(CXTPControlGallery);
    case xtpControlRadioButton: return RUNTIME_CLASS(CXTPControlRadioButton);
    default: return RUNTIME_CLASS(CXTPControlButton);
    }
}

void CXTPControls::Attach(CXTPControl* pControl, int nBefore) {
    // A negative or too large position appends. With three controls, 3 also lands at the end and 1
    // goes before the second.
    if (nBefore < 0 || nBefore > GetCount())
        m_controls.push_back(pControl);
    else
        m_controls.insert(m_controls.begin() + nBefore, pControl);
    // Both links must be set before OnAdded and OnControlsChanged, as code run from there may ask
    // the control for its bar or index.
    pControl->m_pControls = this;
    pControl->m_pParent = m_pParent;
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(pControl)) {
        if (popup->m_pCommandBar && !popup->m_pCommandBar->GetCommandBars())
            popup->m_pCommandBar->SetCommandBars(GetCommandBars());
    }
    pControl->OnAdded();
    if (m_pParent) m_pParent->OnControlsChanged();
}

CXTPControl* CXTPControls::Add(XTPControlType controlType, int nId, LPCSTR lpszParameter, int nBefore, BOOL bTemporary) {
    CXTPControl* c = Add(GetControlClass(controlType), nId, lpszParameter, nBefore, bTemporary);
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(c)) {
        popup->SetControlType(controlType);
        // A pop-up control gets an empty bar here, so callers can add items to it straight away.
        if (!popup->GetCommandBar()) {
            CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
            popup->SetCommandBar(bar);
            bar->InternalRelease();
        }
    }
    return c;
}

CXTPControl* CXTPControls::Add(CRuntimeClass* pClass, int nId, LPCSTR lpszParameter, int nBefore, BOOL bTemporary) {
    CObject* obj = pClass ? pClass->CreateObject() : nullptr;
    auto* c = dynamic_cast<CXTPControl*>(obj);
    // A null class, or one that does not create a control, falls back to a button, so this
    // overload does not fail.
    if (!c) {
        delete obj;
        c = new CXTPControlButton;
    }
    return Add(c, nId, lpszParameter, nBefore, bTemporary);
}

// Takes ownership of the control. An id of 0 and a null parameter keep what the control already
// has, which is what InsertAt relies on.
CXTPControl* CXTPControls::Add(CXTPControl* pControl, int nId, LPCSTR lpszParameter, int nBefore, BOOL bTemporary) {
    if (!pControl) return nullptr;
    if (nId != 0) pControl->m_nId = nId;
    if (lpszParameter) pControl->m_strParameter = lpszParameter;
    pControl->m_bTemporary = bTemporary;
    // A caption set beforehand wins over the resource.
    if (pControl->m_strCaption.IsEmpty() && pControl->m_nId > 0 && pControl->GetType() != xtpControlCustom) {
        // The caption and tips of a command come from its string resource:
        // "prompt\ntip" (the tip part is the caption).
        CString s;
        if (AfxLoadString(static_cast<UINT>(pControl->m_nId), s) && !s.IsEmpty()) {
            // "Open a file\nOpen" gives the description "Open a file" and "Open" as both caption
            // and tip. Without a line break only the description is set and the caption stays
            // empty.
            int nl = s.Find('\n');
            if (nl >= 0) {
                pControl->m_strDescription = s.Left(nl);
                pControl->m_strCaption = s.Mid(nl + 1);
                pControl->m_strTooltip = s.Mid(nl + 1);
            } else {
                pControl->m_strDescription = s;
            }
        }
    }
    Attach(pControl, nBefore);
    return pControl;
}

CXTPControl* CXTPControls::InsertAt(CXTPControl* pControl, int nBefore) { return Add(pControl, 0, nullptr, nBefore); }

CXTPControl* CXTPControls::AddClone(CXTPControl* pControl, int nBefore, BOOL bRecursive) {
    if (!pControl) return nullptr;
    CXTPControl* copy = pControl->Clone(bRecursive);
    // Attached directly rather than through Add, since the clone already carries its id, caption
    // and parameter.
    Attach(copy, nBefore);
    return copy;
}

// Replaces the control with a new one of the class for the type, at the same position. On success
// the old control is deleted, so callers must go on with the returned pointer.
CXTPControl* CXTPControls::SetControlType(CXTPControl* pControl, XTPControlType type) {
    int index = IndexOf(pControl);
    if (index < 0) return nullptr;
    if (pControl->GetType() == type) return pControl;
    CObject* obj = GetControlClass(type)->CreateObject();
    auto* c = dynamic_cast<CXTPControl*>(obj);
    if (!c) {
        delete obj;
        return pControl;
    }
    // The base version is named explicitly so that only common properties are copied; the pop-up
    // bar is handled below. It also copies the old type, hence the assignment that follows.
    c->CXTPControl::Copy(pControl, FALSE);
    c->m_controlType = type;
    if (auto* popup = dynamic_cast<CXTPControlPopup*>(c)) {
        popup->SetControlType(type);
        auto* oldPopup = dynamic_cast<CXTPControlPopup*>(pControl);
        if (oldPopup && oldPopup->GetCommandBar()) {
            // The new control takes its own reference and the back link, so the bar and its items
            // outlive the deletion of the old control.
            popup->SetCommandBar(oldPopup->GetCommandBar());
        } else {
            CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
            popup->SetCommandBar(bar);
            bar->InternalRelease();
        }
    }
    Remove(index);
    Attach(c, index);
    return c;
}

void CXTPControls::Remove(CXTPControl* pControl) {
    int index = IndexOf(pControl);
    if (index >= 0) Remove(index);
}

// Takes the control out and deletes it; pointers to it are invalid afterwards. Detach is the way
// to keep the object.
void CXTPControls::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    CXTPControl* c = m_controls[static_cast<size_t>(nIndex)];
    // An open pop-up is closed while the control is still in the list, because OnSetPopup looks it
    // up there through the bar.
    if (c->GetPopuped()) {
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(c)) popup->OnSetPopup(FALSE);
    }
    m_controls.erase(m_controls.begin() + nIndex);
    c->OnRemoved();
    c->m_pParent = nullptr;
    c->m_pControls = nullptr;
    // The bar is told after the control has left the list but before it is deleted, so a layout
    // made now no longer meets it.
    if (m_pParent) m_pParent->OnControlsChanged();
    delete c;
}

void CXTPControls::RemoveAll() {
    while (!m_controls.empty()) Remove(GetCount() - 1);
}

// Removes the control without deleting it and passes ownership to the caller. A control that is
// not in this list gives null and changes nothing.
CXTPControl* CXTPControls::Detach(CXTPControl* pControl) {
    int index = IndexOf(pControl);
    if (index < 0) return nullptr;
    m_controls.erase(m_controls.begin() + index);
    pControl->OnRemoved();
    pControl->m_pParent = nullptr;
    pControl->m_pControls = nullptr;
    if (m_pParent) m_pParent->OnControlsChanged();
    return pControl;
}

CXTPControl* CXTPControls::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    return m_controls[static_cast<size_t>(nIndex)];
}

int CXTPControls::IndexOf(const CXTPControl* pControl) const {
    auto it = std::find(m_controls.begin(), m_controls.end(), pControl);
    return it == m_controls.end() ? -1 : static_cast<int>(it - m_controls.begin());
}

// Searches this whole level before going into sub-menus, so a direct match wins over a nested one
// that comes earlier. The type xtpControlError matches any type. With bVisible, a hidden pop-up
// also hides everything in its menu.
CXTPControl* CXTPControls::FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const {
    for (CXTPControl* c : m_controls) {
        if (bVisible && !c->IsVisible()) continue;
        if (c->GetID() == nId && (type == xtpControlError || c->GetType() == type)) return c;
    }
    if (bRecursive) {
        for (CXTPControl* c : m_controls) {
            if (bVisible && !c->IsVisible()) continue;
            auto* popup = dynamic_cast<CXTPControlPopup*>(c);
            if (!popup || !popup->GetCommandBar() || !popup->GetCommandBar()->GetControls()) continue;
            if (CXTPControl* found = popup->GetCommandBar()->GetControls()->FindControl(type, nId, bVisible, TRUE))
                return found;
        }
    }
    return nullptr;
}

int CXTPControls::GetVisibleCount() const {
    return static_cast<int>(std::count_if(m_controls.begin(), m_controls.end(), [](CXTPControl* c) { return c->IsVisible(); }));
}

void CXTPControls::Copy(CXTPControls* pControls, BOOL bRecursive) {
    // Copying a list onto itself must stop here: the loop reads the count anew each time and would
    // never end while clones are being appended.
    if (!pControls || pControls == this) return;
    // Clones are added after the existing controls, which are kept; call RemoveAll first for an
    // exact copy.
    for (int i = 0; i < pControls->GetCount(); ++i) AddClone(pControls->GetAt(i), -1, bRecursive);
}
