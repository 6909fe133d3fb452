// Pop-up bars, the combo-box drop-down list, the pop-up tracker and
// TrackPopupMenu.
#include "bars/barsinternal.h"
#include "kit/xtpbufferdc.h"
#include "theme/themeinternal.h"
#include "win32/frame.h"
#include "win32/monitor.h"
#include "win32/sync.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdio>

using namespace xtpkit_internal;

namespace {

constexpr UINT_PTR kHoverTimer = 0x5A01;

// The tracker whose loop has the keyboard on this thread (the innermost).
thread_local CXTPPopupTracker* t_keysTracker = nullptr;

// Built on first use and never deleted, so the responder can be read during static start-up and
// still exists while other statics are being destroyed.
xtpkit::PopupBarResponder& Responder() {
    static auto* r = new xtpkit::PopupBarResponder;
    return *r;
}

// Registered once and then reused. CS_DBLCLKS makes Windows deliver double-click messages; with a
// null brush the system does not erase the background, so the drawing code has to cover the whole
// client area.
LPCSTR PopupWindowClass() {
    static LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, nullptr, nullptr);
    return cls;
}

// Uses the monitor nearest to the point, so a pop-up asked for on a second screen is kept on that
// screen. The fixed rectangle is the fallback for when no monitor information can be had.
CRect WorkAreaAt(CPoint pt) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR mon = ::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
    if (mon && ::GetMonitorInfo(mon, &mi)) return CRect(mi.rcWork);
    return CRect(0, 0, 1920, 1080);
}

// Climbs until it meets a window without WS_CHILD, so a pop-up opened from a nested toolbar is
// owned by the frame around it. A null window gives a null owner.
HWND TopLevelOf(CWnd* pWnd) {
    HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    while (h && (::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
    return h;
}

} // namespace

void xtpkit::SetPopupBarResponder(PopupBarResponder responder) { Responder() = std::move(responder); }

namespace xtpkit_internal {

const xtpkit::PopupBarResponder& PopupResponder() { return Responder(); }

BOOL AutoMenuEnable(CWnd* pTarget) {
    auto* frame = dynamic_cast<CFrameWnd*>(pTarget);
    return frame ? frame->m_bAutoMenuEnable : FALSE;
}

// Offers the command in two steps: first as a notification carrying the control, then, if no
// handler took that, as a plain WM_COMMAND. Without a control the first step is skipped. Id 0
// means "nothing chosen" and sends nothing.
void ExecuteCommand(CWnd* pTarget, CXTPControl* pControl, UINT nId, HWND hWndFrom) {
    if (!pTarget || !pTarget->GetSafeHwnd() || nId == 0) return;
    // The handle is kept because a notification handler may destroy the target; the later IsWindow
    // test then works on the handle and does not touch pTarget.
    HWND target = pTarget->GetSafeHwnd();
    if (pControl) {
        NMXTPCONTROL nm{};
        nm.hdr.hwndFrom = hWndFrom;
        nm.hdr.idFrom = nId;
        nm.hdr.code = CBN_XTP_EXECUTE;
        nm.pControl = pControl;
        LRESULT result = 0;
        // MFC expects this pair for notifications: the message in the high word of the code, and
        // an AFX_NOTIFY pointer as the extra argument.
        AFX_NOTIFY notify{&result, &nm.hdr};
        if (pTarget->OnCmdMsg(nId, MAKELONG(CBN_XTP_EXECUTE, WM_NOTIFY), &notify, nullptr)) return;
    }
    if (::IsWindow(target)) ::SendMessage(target, WM_COMMAND, MAKEWPARAM(nId, 0), 0);
}

} // namespace xtpkit_internal

// ----------------------------------------------------------------------------
// CXTPPopupBar

IMPLEMENT_DYNCREATE(CXTPPopupBar, CXTPCommandBar)

BEGIN_MESSAGE_MAP(CXTPPopupBar, CXTPCommandBar)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CXTPPopupBar::CXTPPopupBar() {
    m_barType = xtpBarTypePopup;
    m_barPosition = xtpBarPopup;
    m_dwFlags = 0;
    m_bShowGripper = FALSE;
}

// Goes through DestroyPopupWindow so that the tracker drops this bar; its stack holds raw pointers
// and would otherwise keep one to a deleted bar.
CXTPPopupBar::~CXTPPopupBar() {
    if (m_hWnd) DestroyPopupWindow();
}

// The caller gets the bar with the reference it was created with and gives it up through
// InternalRelease, as TrackPopupMenu does below.
CXTPPopupBar* CXTPPopupBar::CreatePopupBar(CXTPCommandBars* pCommandBars) {
    auto* bar = new CXTPPopupBar;
    bar->SetCommandBars(pCommandBars);
    return bar;
}

CSize CXTPPopupBar::CalcDynamicLayout(int, DWORD) { return LayoutControls(0, TRUE, FALSE); }

// Places the pop-up by the kind of parent bar. For a control at (100,50)-(160,70) on screen, a
// parent pop-up opens it at (158,47), slightly overlapping; a vertical bar at (160,50), beside it;
// a horizontal bar at (100,70), below it. The control's rectangle is passed on as the area to keep
// clear when the pop-up has to flip.
BOOL CXTPPopupBar::Popup(CXTPControlPopup* pControlPopup, BOOL bSelectFirst) {
    if (!pControlPopup || !pControlPopup->GetParent() || !pControlPopup->GetParent()->GetSafeHwnd()) return FALSE;
    m_pControlPopup = pControlPopup;
    CXTPCommandBar* parent = pControlPopup->GetParent();
    if (!m_pCommandBars) SetCommandBars(parent->GetCommandBars());
    CRect rc = pControlPopup->GetRect();
    parent->ClientToScreen(&rc);
    // A request made before this call is kept; OpenAt clears the flag once the window is open.
    m_bSelectFirst = m_bSelectFirst || bSelectFirst;
    if (parent->GetType() == xtpBarTypePopup) return OpenAt(CPoint(rc.right - 2, rc.top - 3), &rc, FALSE);
    if (parent->IsVerticalPosition()) return OpenAt(CPoint(rc.right, rc.top), &rc, FALSE);
    return OpenAt(CPoint(rc.left, rc.bottom), &rc, TRUE);
}

BOOL CXTPPopupBar::Popup(int x, int y, LPCRECT rcExclude) { return OpenAt(CPoint(x, y), rcExclude, TRUE); }

// The order matters: the old window goes first, then the site may fill or change the bar, then the
// command states are updated, and only then is the size measured. Measuring earlier would size the
// window for the old contents.
BOOL CXTPPopupBar::OpenAt(CPoint pt, LPCRECT rcExclude, BOOL bBelow) {
    CWnd* site = GetSite();
    if (m_hWnd) DestroyPopupWindow();
    if (m_bNotify && site && site->GetSafeHwnd())
        site->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(this));
    OnUpdateCmdUI();
    CSize sz = CalcDynamicLayout(0, LM_VERTDOCK);
    CRect work = WorkAreaAt(pt);
    CRect exclude = rcExclude ? CRect(rcExclude) : CRect(pt, CSize(0, 0));
    m_rcExclude = rcExclude ? CRect(rcExclude) : CRect();
    // The alignment flags shift the point by the measured size: with x = 500 and a width of 200,
    // right alignment starts at 300 and centring at 400.
    if (m_nTrackFlags & TPM_RIGHTALIGN) pt.x -= sz.cx;
    else if (m_nTrackFlags & TPM_CENTERALIGN) pt.x -= sz.cx / 2;
    if (m_nTrackFlags & TPM_BOTTOMALIGN) pt.y -= sz.cy;
    else if (m_nTrackFlags & TPM_VCENTERALIGN) pt.y -= sz.cy / 2;
    CRect rc(pt, sz);
    if (bBelow) {
        // Flips above the excluded area only when the full height fits there. With a work area of
        // 0 to 1040, an excluded area from 1000 to 1020 and a height of 300, the bottom would be
        // 1320, so the top moves to 700.
        if (rc.bottom > work.bottom && exclude.top - sz.cy >= work.top) rc.OffsetRect(0, exclude.top - sz.cy - rc.top);
        if (rc.right > work.right) rc.OffsetRect(work.right - rc.right, 0);
    } else {
        // A side pop-up flips to the other side of the excluded area, keeping a 2 pixel overlap:
        // with exclude.left at 900 and a width of 200 it spans 702 to 902. Vertically it just
        // slides up, since it sits beside the control and does not cover it.
        if (rc.right > work.right) rc.OffsetRect(exclude.left - sz.cx + 2 - rc.left, 0);
        if (rc.bottom > work.bottom) rc.OffsetRect(0, work.bottom - rc.bottom);
    }
    // Done last so that the left and top edges win: a pop-up larger than the work area still shows
    // its beginning.
    if (rc.left < work.left) rc.OffsetRect(work.left - rc.left, 0);
    if (rc.top < work.top) rc.OffsetRect(0, work.top - rc.top);
    if (!CreatePopupWindow(rc.TopLeft(), &rc, bBelow)) return FALSE;
    if (m_bSelectFirst) SetSelected(GetNext(-1, 1), TRUE);
    m_bSelectFirst = FALSE;
    return TRUE;
}

// Takes the final rectangle from OpenAt; the point and the direction are not needed here. Returns
// FALSE with no window and without telling the tracker when creation fails.
BOOL CXTPPopupBar::CreatePopupWindow(CPoint, LPCRECT rcWindow, BOOL) {
    CRect rc(rcWindow);
    HWND owner = TopLevelOf(GetSite());
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, PopupWindowClass(), m_strTitle.GetString(), WS_POPUP | WS_CLIPCHILDREN,
                  rc.left, rc.top, rc.Width(), rc.Height(), owner, nullptr))
        return FALSE;
    RepositionControls();
    // Shown without activation, so the frame stays active and the focus stays where it was; the
    // tracker brings the keys here instead.
    ShowWindow(SW_SHOWNA);
    UpdateWindow();
    // Told after creation because the tracker may give this window the mouse capture, which needs
    // its handle.
    if (m_pCommandBars && m_pCommandBars->GetTracker()) m_pCommandBars->GetTracker()->OnPopupOpened(this);
    return TRUE;
}

// Closes from the inside out: sub-pop-ups, then the selection, then the tracker, which hands the
// capture to the pop-up below while this window still exists. The site hears of it after the
// window is gone. A second call finds no window and does nothing, so the notification is not sent
// twice.
void CXTPPopupBar::DestroyPopupWindow() {
    if (!m_hWnd) return;
    CloseOpenPopup();
    KillTimer(kHoverTimer);
    SetSelected(-1);
    if (m_pCommandBars && m_pCommandBars->GetTracker()) m_pCommandBars->GetTracker()->OnPopupClosed(this);
    CWnd* site = GetSite();
    DestroyWindow();
    if (m_bNotify && site && site->GetSafeHwnd())
        site->SendMessage(WM_XTP_UNINITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(this));
}

// A positive value is the index of a control whose sub-pop-up is to open. Closing goes through the
// opening control while that control says it is open, so it takes part in the closing; otherwise
// the window is destroyed directly.
BOOL CXTPPopupBar::SetPopuped(int nPopuped, BOOL bKeyboard) {
    if (nPopuped > 0) return OpenPopupControl(nPopuped, bKeyboard);
    // FALSE closes the pop-up bar itself (with its open sub-pop-ups).
    if (m_pControlPopup && m_pControlPopup->GetPopuped())
        m_pControlPopup->OnSetPopup(FALSE);
    else
        DestroyPopupWindow();
    return TRUE;
}

void CXTPPopupBar::OnControlClicked(CXTPControl* pControl, CPoint point) { pControl->OnClick(FALSE, point); }

// The selected control sees the key first, so it can use an arrow or Enter for itself. A FALSE
// result leaves the key to the tracker, which handles Escape, Left, Right and access letters.
BOOL CXTPPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    CXTPControl* sel = GetSelected();
    if (sel && sel->OnHookKeyDown(nChar, lParam)) return TRUE;
    switch (nChar) {
    case VK_UP:
        SetSelected(GetNext(m_nSelected, -1), TRUE);
        return TRUE;
    case VK_DOWN:
        SetSelected(GetNext(m_nSelected, 1), TRUE);
        return TRUE;
    case VK_HOME:
        // Starting from -1, no selection, makes the search begin at an end of the bar: direction 1
        // for Home, -1 for End.
        SetSelected(GetNext(-1, 1), TRUE);
        return TRUE;
    case VK_END:
        SetSelected(GetNext(-1, -1), TRUE);
        return TRUE;
    case VK_RETURN:
    case VK_SPACE:
        if (sel && sel->GetEnabled()) {
            sel->OnClick(TRUE);
            return TRUE;
        }
        // A disabled selected control swallows Enter and Space without being clicked; with no
        // selection the key is left to the caller.
        return sel != nullptr;
    default:
        return FALSE;
    }
}

void CXTPPopupBar::OnTimer(UINT_PTR nIDEvent) { CXTPCommandBar::OnTimer(nIDEvent); }

// ----------------------------------------------------------------------------
// Combo-box drop-down list

IMPLEMENT_DYNCREATE(CXTPControlComboBoxList, CXTPPopupBar)

BEGIN_MESSAGE_MAP(CXTPControlComboBoxList, CXTPPopupBar)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

int CXTPControlComboBoxList::ItemHeight() const { return GetPaintManager()->GetTextHeight() + 6; }

// At least one row is shown, so an empty list still has a visible box. With 30 items, a limit of
// 12 and rows 19 pixels high, the height is 12 * 19 + 2 = 230; the 2 is the border line above and
// below. The combo's limit must be at least 1, as std::clamp needs its lower bound not above the
// upper one.
CSize CXTPControlComboBoxList::CalcDynamicLayout(int, DWORD) {
    if (!m_pCombo) return CSize(100, 20);
    int width = std::max(m_pCombo->GetWidth() > 0 ? m_pCombo->GetWidth() : 120, m_pCombo->GetDropDownWidth());
    int rows = std::clamp(m_pCombo->GetCount(), 1, m_pCombo->GetDropDownItemCount());
    return CSize(width, rows * ItemHeight() + 2);
}

void CXTPControlComboBoxList::DrawCommandBar(CDC* pDC, CRect) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_POPUP_FACE));
    FrameRect(pDC, rc, GetXtremeColor(XPCOLOR_MENUBAR_BORDER));
    if (!m_pCombo) return;
    CXTPPaintManager* pm = GetPaintManager();
    CFont* old = pDC->SelectObject(pm->GetRegularFont());
    pDC->SetBkMode(TRANSPARENT);
    int h = ItemHeight();
    // The lower bound is 0 here, unlike in the layout: an empty list keeps its one-row height but
    // draws no item.
    int rows = std::clamp(m_pCombo->GetCount(), 0, m_pCombo->GetDropDownItemCount());
    for (int r = 0; r < rows; ++r) {
        int i = m_nTop + r;
        if (i >= m_pCombo->GetCount()) break;
        CRect rcItem(rc.left + 1, rc.top + 1 + r * h, rc.right - 1, rc.top + 1 + (r + 1) * h);
        if (i == m_nHot) pDC->FillSolidRect(rcItem, GetXtremeColor(XPCOLOR_HIGHLIGHT));
        CRect rcText = rcItem;
        rcText.DeflateRect(6, 0);
        pDC->SetTextColor(GetXtremeColor(XPCOLOR_TOOLBAR_TEXT));
        pDC->DrawText(m_pCombo->GetListBoxText(i), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // The old font goes back before returning, as the device context belongs to the caller and
    // must not keep a font it did not select.
    pDC->SelectObject(old);
}

// Undoes the row arithmetic of the drawing, including the 1 pixel border. With m_nTop 5 and rows
// of 19 pixels, y = 40 gives 39 / 19 = 2 and so item 7. Points outside the client area or past the
// last item give -1.
int CXTPControlComboBoxList::ItemFromPoint(CPoint pt) const {
    if (!m_pCombo) return -1;
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(pt)) return -1;
    int i = m_nTop + (pt.y - 1) / std::max(1, ItemHeight());
    return i >= 0 && i < m_pCombo->GetCount() ? i : -1;
}

// Scrolls just far enough to bring the item into view: with 8 rows and m_nTop 0, item 10 sets
// m_nTop to 3, showing 3 to 10. An item of -1 clears the highlight and leaves the scroll position
// alone.
void CXTPControlComboBoxList::SetHotItem(int nItem) {
    if (nItem == m_nHot) return;
    m_nHot = nItem;
    if (m_pCombo && nItem >= 0) {
        int rows = m_pCombo->GetDropDownItemCount();
        if (nItem < m_nTop) m_nTop = nItem;
        if (nItem >= m_nTop + rows) m_nTop = nItem - rows + 1;
    }
    if (m_hWnd) Invalidate(FALSE);
}

// The choice is stored in the list itself and the tracker is ended with no control, so its result
// is 0 and no command runs. The item is -1 when Enter is pressed with nothing highlighted.
void CXTPControlComboBoxList::Choose(int nItem) {
    m_nChosen = nItem;
    if (m_pCommandBars && m_pCommandBars->GetTracker()->IsTracking()) m_pCommandBars->GetTracker()->End(nullptr);
}

BOOL CXTPControlComboBoxList::OnHookKeyDown(UINT nChar, LPARAM) {
    if (!m_pCombo) return FALSE;
    int n = m_pCombo->GetCount();
    switch (nChar) {
    // From -1 the first Down goes to item 0, and at the last item it stays there; the list does
    // not wrap.
    case VK_DOWN: SetHotItem(std::min(n - 1, m_nHot + 1)); return TRUE;
    case VK_UP: SetHotItem(std::max(0, m_nHot - 1)); return TRUE;
    case VK_RETURN:
        Choose(m_nHot);
        return TRUE;
    default: return FALSE;
    }
}

// Moving off the items gives -1 and so removes the highlight.
void CXTPControlComboBoxList::OnTrackMouseMove(CPoint point) { SetHotItem(ItemFromPoint(point)); }

void CXTPControlComboBoxList::OnTrackLButtonDown(CPoint point) {
    int i = ItemFromPoint(point);
    // A press that hits no item leaves the list open.
    if (i >= 0) Choose(i);
}

// Moves three rows per message whatever the size of the delta. With 20 items and 8 rows m_nTop
// stops at 12; when everything fits it stays 0. The highlighted item does not change and may
// scroll out of view.
BOOL CXTPControlComboBoxList::OnMouseWheel(UINT, short zDelta, CPoint) {
    if (!m_pCombo) return TRUE;
    int maxTop = std::max(0, m_pCombo->GetCount() - m_pCombo->GetDropDownItemCount());
    m_nTop = std::clamp(m_nTop + (zDelta > 0 ? -3 : 3), 0, maxTop);
    Invalidate(FALSE);
    return TRUE;
}

// ----------------------------------------------------------------------------
// The tracker

void CXTPPopupTracker::OnPopupOpened(CXTPPopupBar* pPopup) {
    // Removing the bar first keeps it in the stack once even if it is reported again. The front is
    // the root pop-up and the back the innermost, which holds the capture. Before tracking starts
    // a bar is just recorded; Run takes the capture later.
    m_stack.erase(std::remove(m_stack.begin(), m_stack.end(), pPopup), m_stack.end());
    m_stack.push_back(pPopup);
    if (m_bTracking && pPopup->GetSafeHwnd()) ::SetCapture(pPopup->GetSafeHwnd());
}

void CXTPPopupTracker::OnPopupClosed(CXTPPopupBar* pPopup) {
    // When the innermost pop-up closes, the capture goes back to the one it was opened from, so
    // mouse messages keep reaching the tracker.
    m_stack.erase(std::remove(m_stack.begin(), m_stack.end(), pPopup), m_stack.end());
    if (m_bTracking && !m_stack.empty() && m_stack.back()->GetSafeHwnd()) ::SetCapture(m_stack.back()->GetSafeHwnd());
}

// Only records the result; Run does the closing and the execution after its loop. The first call
// wins, so later ones cannot replace the choice. A disabled control counts as no choice, and a
// negative id is stored as 0.
void CXTPPopupTracker::End(CXTPControl* pChosen) {
    if (m_bEnded) return;
    m_bEnded = TRUE;
    m_pChosen = pChosen && pChosen->GetEnabled() ? pChosen : nullptr;
    m_nChosenId = m_pChosen ? static_cast<UINT>(std::max(0, m_pChosen->GetID())) : 0;
    // The loop waits for the next message: this one lets it see the end now,
    // not at whatever comes next (the user's next click, say).
    if (m_bInLoop) ::PostThreadMessage(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

// The test here, besides the one in End, keeps a press from being recorded for tracking that had
// already ended another way. Run passes the press on once the pop-ups are closed.
void CXTPPopupTracker::EndByPress(UINT message, CPoint ptScreen) {
    if (m_bEnded) return;
    End(nullptr);
    m_nPassOnMessage = message;
    m_ptPassOn = ptScreen;
}

// The control that opened the root pop-up: the combo box for a drop-down list, otherwise its
// pop-up control. Null for a pop-up shown by TrackPopupMenu, which clears that control.
CXTPControl* CXTPPopupTracker::Opener() const {
    if (m_stack.empty()) return nullptr;
    CXTPPopupBar* root = m_stack.front();
    if (auto* list = dynamic_cast<CXTPControlComboBoxList*>(root)) return list->GetComboBox();
    return root->GetControlPopup();
}

void CXTPPopupTracker::CloseFrom(CXTPPopupBar* pPopup) {
    if (!pPopup) return;
    pPopup->SetPopuped(FALSE);
}

// Closing the root takes its sub-pop-ups along, so one pass often empties the stack. Each pass
// must shorten it or the loop would not end, hence the erase when the size is unchanged.
void CXTPPopupTracker::CloseAll() {
    while (!m_stack.empty()) {
        CXTPPopupBar* root = m_stack.front();
        size_t before = m_stack.size();
        root->SetPopuped(FALSE);
        if (m_stack.size() == before) m_stack.erase(m_stack.begin());   // a bar that did not close itself
    }
    if (m_pOrigin && m_pOrigin->GetSafeHwnd()) m_pOrigin->CloseOpenPopup();
}

// Searches from the innermost outwards because a sub-pop-up overlaps its parent by a few pixels,
// and the one on top must get the mouse there. The origin bar comes last.
CXTPCommandBar* CXTPPopupTracker::BarAt(CPoint ptScreen) const {
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        CXTPPopupBar* bar = *it;
        if (!bar->GetSafeHwnd()) continue;
        CRect rc;
        bar->GetWindowRect(&rc);
        if (rc.PtInRect(ptScreen)) return bar;
    }
    if (m_pOrigin && m_pOrigin->GetSafeHwnd()) {
        CRect rc;
        m_pOrigin->GetWindowRect(&rc);
        if (rc.PtInRect(ptScreen)) return m_pOrigin;
    }
    return nullptr;
}

void CXTPPopupTracker::OnMouseMessage(UINT message, CPoint ptScreen) {
    if (!m_bTracking) return;
    // During a drag the innermost pop-up gets the moves and the release even when the mouse is
    // outside it, and presses are ignored until the drag ends.
    if (CXTPPopupBar* top = GetTop(); top && top->GetSafeHwnd() && top->IsTrackDragging()) {
        CPoint pt = ptScreen;
        top->ScreenToClient(&pt);
        if (message == WM_MOUSEMOVE) top->OnTrackMouseMove(pt);
        else if (message == WM_LBUTTONUP) top->OnTrackLButtonUp(pt);
        return;
    }
    CXTPCommandBar* bar = BarAt(ptScreen);
    CPoint pt = ptScreen;
    if (bar) bar->ScreenToClient(&pt);
    if (bar && bar == m_pOrigin) {
        CXTPControl* hit = bar->HitTest(pt);
        int index = hit ? hit->GetIndex() : -1;
        bool isPopup = hit && dynamic_cast<CXTPControlPopup*>(hit) && hit->GetEnabled();
        // Hovering switches pop-ups only when the origin is a menu bar; on other bars it takes a
        // press, handled below.
        if (message == WM_MOUSEMOVE) {
            // Moving to another pop-up of the origin bar opens that one instead.
            if (isPopup && index != bar->GetPopupedIndex() && m_pOrigin->GetType() == xtpBarTypeMenuBar) {
                bar->CloseOpenPopup();
                bar->OpenPopupControl(index);
            }
        } else if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
            if (isPopup && index != bar->GetPopupedIndex()) {
                bar->CloseOpenPopup();
                bar->OpenPopupControl(index);
            } else if (hit && hit == Opener()) {
                End(nullptr);   // the control that opened the pop-up closes it
            } else {
                EndByPress(message, ptScreen);
            }
        }
        return;
    }
    if (!bar) {
        // Moves outside all the bars change nothing; a press there closes the pop-ups and is
        // passed on afterwards.
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) EndByPress(message, ptScreen);
        return;
    }
    if (message == WM_MOUSEMOVE)
        bar->OnTrackMouseMove(pt);
    else if (message == WM_LBUTTONDOWN)
        bar->OnTrackLButtonDown(pt);
}

// TRUE means the key is used up; FALSE lets it go on to the focused window. Both the keyboard hook
// and the message loop call this.
BOOL CXTPPopupTracker::OnKey(UINT message, WPARAM wParam, LPARAM lParam) {
    CXTPPopupBar* top = GetTop();
    if (!top) {
        End(nullptr);
        return TRUE;
    }
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        UINT vk = static_cast<UINT>(wParam);
        if (vk == VK_MENU || vk == VK_F10) {
            End(nullptr);
            return TRUE;
        }
        // 2: the key (and the character it makes) goes on to the focused
        // window, as typing into a box under its open drop-down.
        const BOOL hook = top->OnHookKeyDown(vk, lParam);
        // Kept until the next key press, so that the WM_CHAR and the release belonging to this key
        // are treated the same way as the press.
        m_bPassChars = hook == 2;
        if (hook == 2) return FALSE;
        if (hook) return TRUE;
        // Finds the neighbouring pop-up control before closing the current one, because the search
        // starts from the index that is open now. Controls that are not pop-ups are skipped, and
        // the control count bounds the search. Does nothing unless the origin is a menu bar.
        auto switchOrigin = [&](int direction) {
            if (!m_pOrigin || m_pOrigin->GetType() != xtpBarTypeMenuBar) return false;
            int index = m_pOrigin->GetPopupedIndex();
            for (int k = 0; k < m_pOrigin->GetControlCount(); ++k) {
                index = m_pOrigin->GetNext(index, direction);
                if (index < 0) return false;
                if (dynamic_cast<CXTPControlPopup*>(m_pOrigin->GetControl(index))) break;
            }
            m_pOrigin->CloseOpenPopup();
            m_pOrigin->OpenPopupControl(index, TRUE, TRUE);
            return true;
        };
        switch (vk) {
        case VK_ESCAPE:
            // Escape goes back one level at a time; with just the root left it ends the tracking.
            // Left closes a sub-pop-up in the same way, but from the root it moves to the previous
            // menu.
            if (m_stack.size() > 1)
                CloseFrom(top);
            else
                End(nullptr);
            return TRUE;
        case VK_LEFT:
            if (m_stack.size() > 1)
                CloseFrom(top);
            else
                switchOrigin(-1);
            return TRUE;
        case VK_RIGHT:
            // Reached when the innermost pop-up did not use the key itself, for instance to open a
            // sub-pop-up.
            switchOrigin(1);
            return TRUE;
        default:
            // A letter or a digit is an access letter.
            if (((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) && ::GetKeyState(VK_CONTROL) >= 0)
                ChooseByAccessLetter(top, static_cast<TCHAR>(vk));
            return TRUE;
        }
    }
    // The character and the release of a key that went on go on too.
    if ((message == WM_CHAR || message == WM_KEYUP || message == WM_SYSKEYUP) && m_bPassChars) return FALSE;
    if (message == WM_CHAR || message == WM_SYSCHAR) {
        // Upper-cased because ChooseByAccessLetter compares exactly; the key path needs no
        // conversion, as the virtual keys of letters and digits equal their upper-case characters.
        ChooseByAccessLetter(top, static_cast<TCHAR>(std::toupper(static_cast<int>(wParam & 0xFF))));
        return TRUE;
    }
    // Swallows the releases of keys whose presses were handled here, so the focused window does
    // not get a key-up without its key-down.
    return message == WM_KEYUP || message == WM_SYSKEYUP || message == WM_SYSCHAR;
}

// The first visible, enabled control with the letter wins, even if others share it. It is selected
// before the click, so the bar shows what was chosen. The letter must be upper case.
BOOL CXTPPopupTracker::ChooseByAccessLetter(CXTPPopupBar* top, TCHAR ch) {
    for (int i = 0; i < top->GetControlCount(); ++i) {
        CXTPControl* c = top->GetControl(i);
        if (!c->IsVisible() || !c->GetEnabled() || c->GetMnemonic() != ch) continue;
        top->SetSelected(i, TRUE);
        c->OnClick(TRUE);
        return TRUE;
    }
    return FALSE;
}

// Rebuilds the window message from the hook's arguments, since OnKey expects one. Bit 31 of lParam
// marks a release and bit 29 that Alt is down, so Alt+F becomes WM_SYSKEYDOWN; F10 counts as a
// system key even without Alt. Returning 1 discards the key, so no character is made from it.
LRESULT CALLBACK CXTPPopupTracker::KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
    CXTPPopupTracker* tracker = t_keysTracker;
    // HC_ACTION alone is handled: a message that is merely peeked at comes with another code and
    // would otherwise be acted on twice.
    if (code == HC_ACTION && tracker && tracker->m_bInLoop && !tracker->m_bEnded) {
        const UINT vk = static_cast<UINT>(wParam);
        const bool release = (static_cast<unsigned long>(lParam) & 0x80000000UL) != 0;
        const bool sys = (lParam & (1 << 29)) || vk == VK_F10;
        const UINT message = release ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
        if (tracker->OnKey(message, wParam, lParam)) return 1;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void CXTPPopupTracker::Execute(CXTPControl* pControl, UINT nId) {
    // The owner given to Run has priority over the command bars' site.
    CWnd* target = m_pOwner ? m_pOwner : (m_pCommandBars ? m_pCommandBars->GetSite() : nullptr);
    HWND from = pControl && pControl->GetParent() ? pControl->GetParent()->GetSafeHwnd() : nullptr;
    ExecuteCommand(target, pControl, nId, from);
}

// Expects the root to be open already. Returns the chosen id, or 0 when nothing was chosen or this
// tracker is already running. The result comes from the responder or from a modal loop, and both
// ways lead to the same closing and execution at the end.
UINT CXTPPopupTracker::Run(CXTPPopupBar* pRoot, CXTPCommandBar* pOrigin, CWnd* pOwner, BOOL bReturnCmd, BOOL) {
    if (!pRoot || m_bTracking) return 0;
    m_bTracking = TRUE;
    m_bEnded = FALSE;
    m_nPassOnMessage = 0;
    m_pChosen = nullptr;
    m_nChosenId = 0;
    m_pOrigin = pOrigin;
    m_pOwner = pOwner;
    // The root must be at the front, where Opener and CloseAll look for it. Normally OnPopupOpened
    // has already put it there; this covers an open root that was not recorded.
    if (std::find(m_stack.begin(), m_stack.end(), pRoot) == m_stack.end() && pRoot->GetSafeHwnd())
        m_stack.insert(m_stack.begin(), pRoot);
    if (m_pCommandBars) m_pCommandBars->GetToolTipContext()->CancelToolTips();

    const xtpkit::PopupBarResponder& responder = Responder();
    int answer = xtpkit::PopupRunLoop;
    if (responder) {
        answer = responder(pRoot);
    } else if (IsOffscreenPlatform()) {
        std::fprintf(stderr, "kit: pop-up bar dismissed (no responder on this platform)\n");
        answer = 0;
    }
    if (answer != xtpkit::PopupRunLoop) {
        if (answer > 0) {
            // The pop-up is searched before the origin bar, so its control wins when both hold the
            // same id.
            CXTPControl* c = pRoot->FindControl(xtpControlError, answer, TRUE, TRUE);
            if (!c && m_pOrigin) c = m_pOrigin->FindControl(xtpControlError, answer, TRUE, TRUE);
            if (c) {
                // A control of a sub-pop-up that never opened gets its state now.
                if (c->GetParent() && !c->GetParent()->GetSafeHwnd()) c->GetParent()->OnUpdateCmdUI();
                End(c);
            }
        }
        // The lookup above took the number for a command id, so any control it found is dropped
        // here. An answer of 3 chooses item 2; an answer of 0 or less leaves the list's choice as
        // it was.
        if (auto* list = dynamic_cast<CXTPControlComboBoxList*>(pRoot)) {
            // The answer to a drop-down list is the item's position plus one.
            if (answer > 0) list->m_nChosen = answer - 1;
            m_pChosen = nullptr;
            m_nChosenId = 0;
        }
        // Does nothing if a control has already ended the tracking; otherwise marks it ended with
        // no choice.
        End(m_pChosen);
    } else {
        HWND focus = ::GetFocus();
        if (CXTPPopupBar* top = GetTop()) ::SetCapture(top->GetSafeHwnd());
        HWND rootWnd = pRoot->GetSafeHwnd();
        m_bInLoop = TRUE;
        // Keys of the keyboard come to this loop whichever window has the focus.
        HHOOK keys = ::SetWindowsHookEx(WH_KEYBOARD, &CXTPPopupTracker::KeyboardHook, nullptr, ::GetCurrentThreadId());
        // Trackers can nest on a thread: the one running before is remembered and gets the
        // keyboard back when this loop ends.
        m_pOuterKeys = t_keysTracker;
        t_keysTracker = this;
        while (!m_bEnded) {
            MSG msg;
            if (!::GetMessage(&msg, nullptr, 0, 0)) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                // WM_QUIT is posted again because this loop has consumed it; without that the
                // application's own message loop would never see it.
                End(nullptr);
                break;
            }
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && OnKey(msg.message, msg.wParam, msg.lParam))
                continue;
            // WM_CANCELMODE ends the tracking without a choice and is not dispatched.
            if (msg.message == WM_CANCELMODE) {
                End(nullptr);
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
            if (m_stack.empty() || !::IsWindow(rootWnd) || (m_pOwner && !::IsWindow(m_pOwner->GetSafeHwnd()))) {
                // Switching the origin's pop-up closes the old root first.
                if (m_stack.empty()) End(nullptr);
                else rootWnd = m_stack.front()->GetSafeHwnd();
            }
            // A dispatched message may have moved the capture. Taking it back keeps presses
            // outside the pop-ups coming here, which is how they get closed.
            if (!m_bEnded) {
                CXTPPopupBar* top = GetTop();
                if (top && top->GetSafeHwnd() && ::GetCapture() != top->GetSafeHwnd()) ::SetCapture(top->GetSafeHwnd());
            }
        }
        // The outer tracker is put back before the hook is removed, so no key can reach this
        // finished one.
        t_keysTracker = m_pOuterKeys;
        m_pOuterKeys = nullptr;
        if (keys) ::UnhookWindowsHookEx(keys);
        m_bInLoop = FALSE;
        ::ReleaseCapture();
        // The window that had the focus may have been destroyed while the loop ran.
        if (focus && ::IsWindow(focus)) ::SetFocus(focus);
    }
    // Remember what was chosen by id: closing the pop-ups may change them.
    UINT id = m_nChosenId;
    CXTPControl* chosen = m_pChosen;
    CXTPCommandBar* chosenBar = chosen ? chosen->GetParent() : nullptr;
    CloseAll();
    // Cleared before the command runs, so a handler can open another pop-up; while it is set, Run
    // refuses with 0. With the pop-ups already closed, a dialog shown by the command is not
    // covered by them.
    m_bTracking = FALSE;
    m_pOrigin = nullptr;
    // A press outside the pop-ups closed them: it goes on to what is there.
    if (m_nPassOnMessage) win32ui::PassOnPopupClosingPress(m_nPassOnMessage, m_ptPassOn);
    m_nPassOnMessage = 0;
    if (chosen && !bReturnCmd) {
        // The control is still the one chosen when it is still in its bar.
        BOOL alive = chosenBar && chosenBar->GetControls()->IndexOf(chosen) >= 0;
        // If closing removed the control from its bar, the command still goes out by id, as a
        // plain WM_COMMAND.
        Execute(alive ? chosen : nullptr, id);
    }
    return id;
}

// ----------------------------------------------------------------------------
// TrackPopupMenu

UINT CXTPCommandBars::TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude,
                                     CWnd* pWndOwner, CXTPCommandBars* pCommandBars) {
    // Builds a pop-up from the menu, tracks it and releases it. The command bars are the ones
    // passed in, those found for the window, or temporary ones living until return, which is after
    // the pop-up has been released.
    if (!pMenu || !pMenu->GetSafeHmenu()) return 0;
    CXTPCommandBars* bars = pCommandBars ? pCommandBars : FromWindow(pWndOwner ? pWndOwner : pWnd);
    std::unique_ptr<CXTPCommandBars> temporary;
    if (!bars) {
        temporary = std::make_unique<CXTPCommandBars>();
        bars = temporary.get();
    }
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
    popup->SetSite(pWndOwner ? pWndOwner : pWnd);
    popup->LoadMenu(pMenu, TRUE);
    UINT result = TrackPopupMenu(popup, nFlags, x, y, pWnd, rcExclude, pWndOwner);
    popup->InternalRelease();
    return result;
}

UINT CXTPCommandBars::TrackPopupMenu(CXTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude,
                                     CWnd* pWndOwner) {
    if (!pPopup) return 0;
    CWnd* owner = pWndOwner ? pWndOwner : pWnd;
    CXTPCommandBars* bars = pPopup->GetCommandBars();
    std::unique_ptr<CXTPCommandBars> temporary;
    if (!bars) bars = FromWindow(owner);
    if (!bars) {
        temporary = std::make_unique<CXTPCommandBars>();
        bars = temporary.get();
    }
    // One tracking at a time for these command bars; a nested request returns 0 before the pop-up
    // is changed.
    if (bars->IsTracking()) return 0;
    if (!pPopup->GetCommandBars()) pPopup->SetCommandBars(bars);
    if (owner) pPopup->SetSite(owner);
    pPopup->m_bNotify = !(nFlags & TPM_NONOTIFY);
    pPopup->m_nTrackFlags = nFlags;
    // No control opened this pop-up. One left from earlier use would make closing go through that
    // control and Opener report it.
    pPopup->m_pControlPopup = nullptr;
    if (!pPopup->Popup(x, y, rcExclude)) return 0;
    UINT id = bars->GetTracker()->Run(pPopup, nullptr, owner, (nFlags & TPM_RETURNCMD) != 0, pPopup->m_bNotify);
    // Reset so that a later opening of the same bar, for instance from a control, is not shifted
    // by these alignment flags.
    pPopup->m_nTrackFlags = 0;
    // The caller may keep the pop-up longer than the temporary command bars, which end with this
    // function, so the pointer is taken out first.
    if (temporary) pPopup->SetCommandBars(nullptr);
    // With TPM_RETURNCMD the id is returned and Run has sent no command; otherwise the command has
    // been sent and the result just tells whether there was one, so id 32771 gives 1.
    return (nFlags & TPM_RETURNCMD) ? id : (id != 0 ? TRUE : FALSE);
}

UINT CXTPCommandBars::TrackPopupMenuEx(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWndOwner, LPCRECT rcExclude) {
    // Passes itself so no command bars are looked up, and uses its site as the window when no
    // owner is given.
    return TrackPopupMenu(pMenu, nFlags, x, y, pWndOwner ? pWndOwner : m_pSite, rcExclude, pWndOwner, this);
}
