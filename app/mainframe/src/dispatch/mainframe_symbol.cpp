// CMainFrame: the symbol box of the frame's bars and what it does with a typed
// text (a page number, a typed command or a symbol), the symbol hand-over to
// the active view, the symbol pages and the symbol actions posted to the frame.
#include "app/mainframe/mainframe.h"

#include "app/doc/childframe.h"
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "common/frame/monitorlist.h"
#include "app/mainframe/mainstatusbar.h"
#include "common/menu/menuconfig.h"
#include "common/menu/modehidden.h"
#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/symbol/chartquickcode.h"
#include "common/symbol/listgroupselector.h"
#include "common/controls/qvtoolbar.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symboleditbar.h"
#include "common/paint/symbolbartheme.h"
#include "common/symbol/symbolhistory.h"
#include "info/newsmodedata.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "common/menu/pagenumbers.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/view/pageviewwnd.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "pages/view/panewnd.h"
#include "common/base/sysparam.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "panes/signal/signalmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxext.h"
#include "resources/strings.h"
#include "win32/msgbox.h"
#include "win32/sound.h"
#include "zirevu/dbchecker.h"

#include "common/menu/menuconfig_text.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// The box of the frame's own symbol edit bar (8163).
constexpr int kFrameSymbolBarWidth = 110;

constexpr UINT kStrCustomPageFailed = 47090;  // ask whether to drop the custom page
// Name the page in the error that OpenSymbolPage shows, chosen by its bFirstPage.
constexpr UINT kStrFirstCustomPage = 47094;
constexpr UINT kStrSecondCustomPage = 47095;
constexpr UINT kMsgOpenMenuUrl = 0x5F4;
constexpr UINT kCmdFirstScreenTab = 6460;  // 6460 + n: the tab of screen n

// The control of a bar that holds a typed symbol: the combo box 5013 or the
// symbol edit 5014 (the combo first).
CXTPControl* FindSymbolControl(CXTPCommandBar* bar, UINT id) {
    // Looks for exactly the id it is given; callers ask for the combo and the edit one after the
    // other.
    if (!bar || !bar->GetControls()) return nullptr;
    return bar->GetControls()->FindControl(id);
}

// The edit window of a symbol control (null while the bar does not show it).
CWnd* EditWindowOf(CXTPControl* control) {
    // dynamic_cast gives null for a null control, so callers may pass the result of a failed
    // lookup.
    if (auto* edit = dynamic_cast<CXTPControlEdit*>(control)) {
        CWnd* wnd = edit->GetEditCtrl();
        return wnd && wnd->GetSafeHwnd() ? wnd : nullptr;
    }
    if (auto* combo = dynamic_cast<CXTPControlComboBox*>(control)) {
        CWnd* wnd = combo->GetEditCtrl();
        return wnd && wnd->GetSafeHwnd() ? wnd : nullptr;
    }
    return nullptr;
}

// The visible symbol edit of a visible bar: its combo's edit, else its edit.
CWnd* VisibleSymbolEdit(CXTPToolBar* bar) {
    if (!bar || !bar->GetSafeHwnd() || !bar->IsVisible()) return nullptr;
    // A combo that is missing, hidden or without a visible edit window does not end the search;
    // the edit control is tried next.
    for (UINT id : {CMainFrame::kSymbolComboEnter, CMainFrame::kSymbolEditEnter}) {
        CXTPControl* control = FindSymbolControl(bar, id);
        if (!control || !control->IsVisible()) continue;
        CWnd* edit = EditWindowOf(control);
        if (edit && edit->IsWindowVisible()) return edit;
    }
    return nullptr;
}

// TRUE when the window overlaps the monitor with some area; touching edges do not count. A null
// window gives FALSE, so the result of VisibleSymbolEdit can be passed without a test.
BOOL Meets(CWnd* wnd, const RECT& monitor) {
    if (!wnd) return FALSE;
    CRect rc, common;
    wnd->GetWindowRect(&rc);
    return common.IntersectRect(&rc, &monitor);
}

// Puts a text into a symbol control and its edit window, caret at the end.
void SetControlText(CXTPControl* control, const CString& text) {
    if (auto* edit = dynamic_cast<CXTPControlEdit*>(control)) edit->SetEditText(text);
    else if (auto* combo = dynamic_cast<CXTPControlComboBox*>(control)) combo->SetEditText(text);
}

// The edit window's text is preferred; the control's own text serves while there is no such
// window.
CString ControlText(CXTPControl* control) {
    if (CWnd* wnd = EditWindowOf(control)) {
        CString text;
        wnd->GetWindowText(text);
        return text;
    }
    if (auto* edit = dynamic_cast<CXTPControlEdit*>(control)) return edit->GetEditText();
    if (auto* combo = dynamic_cast<CXTPControlComboBox*>(control)) return combo->GetEditText();
    return CString();
}

// Used after a text was not accepted: the range 0 to -1 selects all of it, so the next key
// replaces it. A null or destroyed edit is ignored.
void FocusAndSelect(CWnd* edit) {
    if (!edit || !edit->GetSafeHwnd()) return;
    edit->SetFocus();
    edit->SendMessage(EM_SETSEL, 0, -1);
}

// The page view a view window hosts, or null.
CPageViewWnd* PageViewOf(CWnd* view) {
    // A null view gives null as well, so callers pass GetActiveViewWnd directly.
    auto* qv = dynamic_cast<CqvView*>(view);
    return qv ? dynamic_cast<CPageViewWnd*>(reinterpret_cast<CWnd*>(qv->GetChildWnd())) : nullptr;
}

// The user's exchange order of the search dialog as text ("1,2,4").
CString ExchangeOrderText() {
    CUIntArray order;
    // Without system parameters the order and the text stay empty, and ResolveSymbolText then
    // loads no order into the list manager.
    if (g_pSysParam) g_pSysParam->GetUserDefExchOrder(order);
    CString text;
    for (INT_PTR i = 0; i < order.GetSize(); ++i) text.AppendFormat(i ? ",%u" : "%u", order[i]);
    return text;
}

// The loop finds no fault with an empty text, so the last line refuses it.
BOOL IsAllDigits(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9') return FALSE;
    return !text.IsEmpty();
}

} // namespace

// ---- the box ------------------------------------------------------------------

BOOL CMainFrame::InitSymbolBox() {
    // The symbol-input bar and the easy bar hold the symbol group (5011) of
    // their resources: the searching symbol box 5013 and its buttons 5014
    // (enter), 5015 (search), 5016 and 5017 (the symbol's pages). A floating
    // bar's frame takes its size when the bar starts floating: float the
    // symbol-input bar again now that it holds the box.
    CXTPToolBar* bar = m_toolBars[kSymbolInputBar];
    if (bar && bar->GetPosition() == xtpBarFloating) {
        // The bar is hidden while it goes to the top and back, so the detour is not seen, and the
        // old visibility is put back at the end. Going through xtpBarTop makes the second call a
        // real change to floating.
        const BOOL visible = bar->IsVisible();
        bar->SetVisible(FALSE);
        bar->SetPosition(xtpBarTop);
        bar->SetPosition(xtpBarFloating);
        bar->SetVisible(visible);
    }
    return InitSymbolEditBar();
}

// Builds the bar once. TRUE does not promise a bar: with the setting off it is returned without
// one, so callers test m_frameSymbolBar too.
BOOL CMainFrame::InitSymbolEditBar() {
    if (!g_pSysParam || !g_pSysParam->GetUseSymbolEditBar()) return TRUE;
    if (m_frameSymbolBar && m_frameSymbolBar->GetSafeHwnd()) return TRUE;
    // Reached when there is no bar or its window is gone; the old object is deleted and the
    // pointer cleared before a new one is tried.
    delete m_frameSymbolBar;
    m_frameSymbolBar = nullptr;
    try {
        // The unique_ptr owns the bar until all steps are done. If creation fails or memory runs
        // out, the bar is destroyed and m_frameSymbolBar stays null.
        auto bar = std::make_unique<CQVSymbolEditToolBar>();
        if (!bar->CreateToolBar(CQVSymbolEditToolBar::kStyle, this, kSymbolEditBarId)) return FALSE;
        bar->SetPaintManager(new CSymbolBarTheme);
        bar->SetOwner(this);
        bar->CreateSymbolCombo(kFrameSymbolBarWidth);
        bar->HideBar(TRUE);
        // Its initial state: empty, run only by Enter or a chosen entry (a
        // click elsewhere hides it), in the user's exchange order.
        bar->SetSymbolText(CString());
        bar->SetExecuteOnKillFocus(FALSE);
        bar->SetExchangeOrder(ExchangeOrderText());
        m_frameSymbolBar = bar.release();
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

// Gives the edit to type into, or null when the setting is off or the bar cannot be built. A bar
// that is already visible keeps its place and its exchange order.
CWnd* CMainFrame::ShowSymbolEditBar() {
    if (!g_pSysParam || !g_pSysParam->GetUseSymbolEditBar()) return nullptr;
    if (!InitSymbolEditBar() || !m_frameSymbolBar || !m_frameSymbolBar->GetSafeHwnd()) return nullptr;
    CQVSymbolEditToolBar* bar = m_frameSymbolBar;
    CEdit* edit = bar->GetCombo() ? bar->GetCombo()->GetEditCtrl() : nullptr;
    if (!edit || !edit->GetSafeHwnd()) return nullptr;
    if (!bar->IsVisible()) {
        // Laid out on one row as wide as its box, then put in the corner.
        CRect client;
        GetClientRect(&client);
        bar->PlaceOverCaption(CRect(0, 0, kFrameSymbolBarWidth, 0), CString());
        // Measured after the layout above, because the position depends on the width the bar has
        // taken.
        CRect used;
        bar->GetWindowRect(&used);
        // Leaves four pixels to the right edge: a client width of 800 and a bar of 120 give x =
        // 676. In a client area narrower than the bar, max keeps the bar's left end in view.
        const int x = std::max(static_cast<int>(client.left), static_cast<int>(client.right - used.Width() - 4));
        const int y = client.top + 4;
        bar->SetWindowPos(&CWnd::wndTop, x, y, used.Width(), used.Height(), SWP_NOACTIVATE);
        // Set again at each showing, since the user's order may have changed after the bar was
        // built.
        bar->SetExchangeOrder(ExchangeOrderText());
        bar->ShowDelayed(FALSE, FALSE);
    }
    return edit;
}

// A notice from another bar returns FALSE with *pResult untouched. From the parent test on the
// notice counts as handled, even with an empty text.
BOOL CMainFrame::OnSymbolEditBarNotify(UINT, NMHDR* pNotify, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMXTPCONTROL*>(pNotify);
    CXTPControl* control = nm ? nm->pControl : nullptr;
    if (!m_frameSymbolBar || !control || control->GetParent() != m_frameSymbolBar) return FALSE;
    if (pResult) *pResult = 1;
    CString text = m_frameSymbolBar->GetSymbolText();
    text.Trim();
    if (text.IsEmpty()) return TRUE;
    CEdit* edit = m_frameSymbolBar->GetCombo() ? m_frameSymbolBar->GetCombo()->GetEditCtrl() : nullptr;
    // A text that was not accepted stays selected in the visible bar for another try; an accepted
    // one is cleared and the bar hidden.
    if (!ProcessSymbolText(text, kSymbolEditEnter)) {
        FocusAndSelect(edit);
        return TRUE;
    }
    m_frameSymbolBar->SetSymbolText(CString());
    m_frameSymbolBar->HideBar(TRUE);
    return TRUE;
}

// Looks at a message meant for some window and hides the bar on a click outside it or on Escape
// inside it. The message itself is neither changed nor consumed.
void CMainFrame::HideSymbolEditBarFor(const MSG* pMsg) {
    CQVSymbolEditToolBar* bar = m_frameSymbolBar;
    if (!pMsg || !bar || !bar->GetSafeHwnd() || !bar->IsVisible()) return;
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    // Windows below the combo's drop-down list count as inside, so a click on one of them does not
    // close the bar.
    CWnd* list = bar->GetCombo() ? bar->GetCombo()->GetComboBoxList() : nullptr;
    const HWND listWnd = list ? list->GetSafeHwnd() : nullptr;
    const BOOL inside = pMsg->hwnd && (pMsg->hwnd == bar->m_hWnd || ::IsChild(bar->m_hWnd, pMsg->hwnd) ||
                                       bar->IsOwnWindow(target) || (listWnd && ::IsChild(listWnd, pMsg->hwnd)));
    const BOOL click = pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_RBUTTONDOWN ||
                       pMsg->message == WM_NCLBUTTONDOWN;
    // While the list is open or a text is being composed, Escape belongs to the list or the
    // composition and the bar stays.
    const BOOL escape = pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && inside &&
                        !(bar->GetCombo() && (bar->GetCombo()->GetDroppedState() || bar->GetCombo()->IsComposing()));
    if (!(click && !inside) && !escape) return;
    // Read before the bar is hidden, because hiding can move the focus. After Escape, or when the
    // bar had the focus, the active view gets it.
    const BOOL focused = inside || bar->IsOwnWindow(CWnd::GetFocus());
    bar->SetSymbolText(CString());
    bar->HideBar(TRUE);
    if (escape || focused) {
        if (CWnd* view = GetActiveViewWnd()) view->SetFocus();
    }
}

// Finds the edit for typed symbols on the frame's monitor. Even with bShow FALSE it can change the
// bars: a symbol-input bar without a visible edit on this monitor is hidden, and so is the frame's
// own bar once its setting is off.
CWnd* CMainFrame::FindSymbolEdit(int, BOOL bShow) {
    CMonitorList& monitors = CMonitorList::Instance();
    // The monitor list is filled on first need; a frame on no known monitor has no box.
    if (monitors.GetMonitorCount() == 0) monitors.EnumMonitors();
    const int monitor = monitors.MonitorOfWindow(m_hWnd);
    RECT area{};
    if (monitor < 0 || !monitors.GetMonitorRect(monitor, area)) return nullptr;

    CWnd* found = nullptr;
    CXTPToolBar* input = m_toolBars[kSymbolInputBar];
    // The first visible one of these three bars is tried, and the others are not looked at in this
    // chain. Hiding an unsuitable symbol-input bar keeps it out of the search below and lets
    // place() show it again on the right monitor.
    if (input && input->GetSafeHwnd() && input->IsVisible()) {
        CWnd* edit = VisibleSymbolEdit(input);
        if (Meets(edit, area)) return edit;
        input->SetVisible(FALSE);
    } else if (m_toolBars[kFillReportBar] && m_toolBars[kFillReportBar]->IsVisible()) {
        CWnd* edit = VisibleSymbolEdit(m_toolBars[kFillReportBar]);
        if (Meets(edit, area)) return edit;
    } else if (m_toolBars[kEasyBar] && m_toolBars[kEasyBar]->IsVisible()) {
        CWnd* edit = VisibleSymbolEdit(m_toolBars[kEasyBar]);
        if (Meets(edit, area)) return edit;
    }
    // In a screen mode other than 0 just the full-screen bar is asked, without the monitor test.
    if (m_screenMode != 0 && m_toolBars[kFullScreenBar]) {
        found = VisibleSymbolEdit(m_toolBars[kFullScreenBar]);
    } else {
        // Goes by bar index and keeps the first edit that lies on the monitor.
        for (int i = 0; i <= kLeftBar && !found; ++i) {
            CWnd* edit = VisibleSymbolEdit(m_toolBars[i]);
            if (Meets(edit, area)) found = edit;
        }
    }
    // The frame's own symbol edit bar while it is shown (put away once the
    // system parameters no longer ask for it).
    if (m_frameSymbolBar && m_frameSymbolBar->GetSafeHwnd() && m_frameSymbolBar->IsVisible()) {
        // An edit found in another bar takes precedence over this one.
        if (!g_pSysParam || !g_pSysParam->GetUseSymbolEditBar())
            m_frameSymbolBar->HideBar(TRUE);
        else if (!found && m_frameSymbolBar->GetCombo())
            found = m_frameSymbolBar->GetCombo()->GetEditCtrl();
    }
    if (!bShow || found) return found;
    // Chosen in the system parameters: the frame's symbol edit bar rather
    // than the floating symbol-input bar.
    if (CWnd* own = ShowSymbolEditBar()) return own;
    if (!input) return nullptr;

    // The floating symbol-input bar at the frame's top right corner.
    auto place = [&] {
        // Floating comes first, because the parent fetched below is the window to move, and it is
        // the small floating frame only once the bar floats.
        if (input->GetPosition() != xtpBarFloating) input->SetPosition(xtpBarFloating);
        input->SetVisible(TRUE);
        CWnd* floating = input->GetSafeHwnd() ? input->GetParent() : nullptr;
        if (!floating || !floating->GetSafeHwnd()) return;
        CRect frame, bar;
        GetWindowRect(&frame);
        floating->GetWindowRect(&bar);
        // Keeps one sizing border free at the right: a frame ending at 1000, a bar 200 wide and a
        // border of 4 give x = 796.
        const int x = frame.right - bar.Width() - ::GetSystemMetrics(SM_CXFRAME);
        const int y = frame.top + ::GetSystemMetrics(SM_CYFRAME);
        floating->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The bar's stored floating rectangle is set to the same place, so that it agrees with the
        // moved window.
        input->SetFloatingRect(CRect(x, y, x + bar.Width(), y + bar.Height()));
    };
    place();
    CWnd* edit = VisibleSymbolEdit(input);
    // One more try after a repaint request when the edit is not on the monitor; then the edit is
    // returned wherever it is.
    if (edit && !Meets(edit, area)) {
        Invalidate();
        place();
        edit = VisibleSymbolEdit(input);
    }
    return edit;
}

// Fills the box without running the text. The view is asked first, so a view that takes no typed
// symbols does not cause a bar to appear.
void CMainFrame::ShowSymbolInput(LPCSTR pszText, BOOL bFocus, int, int actionType) {
    auto* view = dynamic_cast<CqvView*>(GetActiveViewWnd());
    if (!view || !view->CanTypeSymbol()) return;
    CWnd* edit = FindSymbolEdit(0, TRUE);
    if (!edit) return;
    const CString text = pszText ? pszText : "";
    // Focus comes before the text and the caret, because gaining it can change an edit's
    // selection.
    if (bFocus) edit->SetFocus();
    edit->SetWindowText(text);
    edit->SendMessage(EM_SETSEL, text.GetLength(), text.GetLength());
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
    // actionType serves as the flag bits of OnSymbolChosen: 1 for the order pane, 2 for the page,
    // 3 for both, 0 for neither.
    OnSymbolChosen(text, actionType);
}

void CMainFrame::ShowSymbolInputStr(const CString& text, BOOL bFocus, int reserved, int actionType) {
    ShowSymbolInput(text, bFocus, reserved, actionType);
}

// Brings up no new bar. An empty result can mean a blank box or no box at all.
CString CMainFrame::GetSymbolBoxText() {
    CWnd* edit = FindSymbolEdit(0, FALSE);
    if (!edit) return CString();
    CString text;
    edit->GetWindowText(text);
    text.Trim();
    return text;
}

void CMainFrame::UpdateSymbolCombos(int kind, CListID* list) {
    // The first seven bars and the easy bar, which holds the groups too.
    for (int index = 0; index < kToolBarCount; ++index) {
        if (index > kLeftBar && index != kEasyBar) continue;
        CXTPToolBar* bar = GetToolBar(index);
        if (!bar) continue;
        bool changed = false;
        // The symbol-list selector shows the list for the pane kind (none
        // without a list).
        if (auto* qv = dynamic_cast<CQVToolBar*>(bar))
            if (CSymbolListGroupSelector* selector = qv->GetGroupSelector()) {
                selector->SelectListID(kind, list);
                changed = true;
            }
        // Without a list the mode box shows no mode either.
        for (int i = 0; !list && i < bar->GetControlCount(); ++i) {
            CXTPControl* control = bar->GetControl(i);
            auto* combo = dynamic_cast<CXTPControlComboBox*>(control);
            // A box that shows no mode already is passed over, so it does not cause a redraw.
            if (combo && (control->GetID() == 5022 || control->GetID() == 5023) && combo->GetCurSel() != -1) {
                combo->SetCurSel(-1);
                changed = true;
            }
        }
        // One delayed redraw for each changed bar, however many of its controls changed.
        if (changed) bar->DelayRedraw();
    }
}

BOOL CMainFrame::OnListGroupNotify(UINT nID, NMHDR* pNotify, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMXTPCONTROL*>(pNotify);
    CXTPControl* control = nm ? nm->pControl : nullptr;
    auto* source = control ? dynamic_cast<CQVToolBar*>(control->GetParent()) : nullptr;
    // Set before the tests, as the notice counts as handled on all paths, even without a selector.
    if (pResult) *pResult = 1;
    CSymbolListGroupSelector* selector = source ? source->GetGroupSelector() : nullptr;
    if (!selector) return TRUE;
    if (nID == CSymbolListGroupSelector::kOpenButtonId) {
        OpenSelectedList(selector);
        return TRUE;
    }
    // The other bars follow the choice.
    std::vector<CQVToolBar*> others;
    // The source bar is not taken out of this list; FollowGroupChoice gets it separately as its
    // first argument.
    for (int i = 0; i < kToolBarCount; ++i)
        if (auto* other = dynamic_cast<CQVToolBar*>(GetToolBar(i))) others.push_back(other);
    CQVToolBar::FollowGroupChoice(source, static_cast<int>(nID), others);
    return TRUE;
}

// This command names no bar, so the first visible bar with a selector, by index, supplies the
// list. Without one nothing happens.
void CMainFrame::OnOpenSelectedList() {
    for (int i = 0; i < kToolBarCount; ++i)
        if (auto* bar = dynamic_cast<CQVToolBar*>(GetToolBar(i)); bar && bar->IsVisible() && bar->GetGroupSelector()) {
            OpenSelectedList(bar->GetGroupSelector());
            return;
        }
}

void CMainFrame::OpenSelectedList(CSymbolListGroupSelector* selector) {
    CWnd* view = GetActiveViewWnd();
    if (!selector || !view) return;
    // The message carries a pointer to this local, so it must be sent, not posted: the view has to
    // be done with it before this function returns.
    CListID id;
    selector->GetSelectedListID(id);
    view->SendMessage(kMsgViewSymbolList, reinterpret_cast<WPARAM>(&id), 0);
}

BOOL CMainFrame::OnModeBoxNotify(UINT, NMHDR* pNotify, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMXTPCONTROL*>(pNotify);
    auto* box = nm ? dynamic_cast<CXTPControlComboBox*>(nm->pControl) : nullptr;
    if (pResult) *pResult = 1;
    // No box, no selection and no active pane all end below as handled without a change. The mode
    // number comes from the entry's item data, so the order of the entries does not matter.
    const int sel = box ? box->GetCurSel() : -1;
    CPageViewWnd* page = PageViewOf(GetActiveViewWnd());
    CPaneWnd* pane = page ? page->GetActivePane() : nullptr;
    CPaneFrame* area = pane ? pane->GetPaneFrame() : nullptr;
    if (sel < 0 || !area) return TRUE;
    area->SetActivePaneMode(static_cast<int>(box->GetItemData(sel)), 0);
    return TRUE;
}

// Whether the list controls (5002 label, 5003 and 5004 boxes, 5005 button)
// may change the list of the active pane of a page: not while its settings
// lock the symbol (or, for the quote list's category box, the group), not for
// a signal pane without its own list or a news pane that does not filter by
// symbol, and otherwise only when the settings hold a list.
BOOL CMainFrame::PaneTakesListControl(int mode, CModeData* data, UINT id) {
    if (!data) return FALSE;
    switch (mode) {
    case 1: case 5: case 10: case 12: case 16:
        if (data->IsSymbolLocked()) return FALSE;
        break;
    // Adds one test to the group above: a locked group refuses the category box, while the other
    // controls ignore that lock.
    case 4:
        if (data->IsSymbolLocked()) return FALSE;
        if (id == CSymbolListGroupSelector::kCategoryBoxId)
            if (auto* quote = dynamic_cast<CQuoteModeData*>(data); quote && quote->GetLockGroup()) return FALSE;
        break;
    case 8:
        // Here and for mode 11, settings of another type refuse the control; in mode 4 a failed
        // cast merely skips the extra test.
        if (auto* signal = dynamic_cast<CSignalModeData*>(data); !signal || !signal->GetSymbolList()) return FALSE;
        break;
    case 11:
        if (auto* news = dynamic_cast<CNewsModeData*>(data); !news || !news->GetFilterSymbol()) return FALSE;
        break;
    // Modes not named here depend on HasListID alone.
    default: break;
    }
    return data->HasListID();
}

// A page can only switch a control off: an open button without a chosen list stays disabled
// whatever the pane allows.
void CMainFrame::OnUpdateListGroup(CCmdUI* pCmdUI) {
    // The open button needs a chosen list. On a page the controls follow the
    // active pane's settings; elsewhere the boxes are always enabled.
    CXTPControl* control = CXTPControl::FromUI(pCmdUI);
    auto* bar = control ? dynamic_cast<CQVToolBar*>(control->GetParent()) : nullptr;
    BOOL enable = pCmdUI->m_nID == CSymbolListGroupSelector::kOpenButtonId
                      ? bar && bar->GetListBox() && bar->GetListBox()->GetCurSel() >= 0
                      : TRUE;
    if (CPageViewWnd* page = PageViewOf(GetActiveViewWnd())) {
        // A missing document, record or pane ends as a null pane, and missing settings as null
        // data; both disable the control.
        CqvDoc* doc = GetActiveDoc();
        CPageRecord* record = doc ? doc->GetPageInfo() : nullptr;
        CPaneRecord* pane = record ? record->GetActivePaneRecord(record->GetActiveArea()) : nullptr;
        CModeData* data = pane ? pane->GetCurrentModeData() : nullptr;
        if (page && (!pane || !PaneTakesListControl(pane->GetModeNo(), data, pCmdUI->m_nID))) enable = FALSE;
    }
    pCmdUI->Enable(enable);
}

void CMainFrame::OnUpdateModeBox(CCmdUI* pCmdUI) {
    auto* box = dynamic_cast<CXTPControlComboBox*>(CXTPControl::FromUI(pCmdUI));
    // The modes offered follow the account-query mode and the trading
    // service's accounts: a box filled before they changed is filled again.
    auto* bar = box && !box->GetDroppedState() ? dynamic_cast<CQVToolBar*>(box->GetParent()) : nullptr;
    // The box must be this bar's own mode box, and bar is null while the list is open, so an open
    // list is not refilled under the user's hand.
    if (bar && bar->GetModeBox() == box) {
        // Update handlers run again and again while the program idles, so the box is refilled only
        // when the number or the order of its modes differs from what is offered.
        const std::vector<int> offered = GetOfferedModes();
        bool same = static_cast<int>(offered.size()) == box->GetCount();
        for (int i = 0; same && i < box->GetCount(); ++i)
            same = static_cast<int>(box->GetItemData(i)) == offered[static_cast<size_t>(i)];
        if (!same) bar->RefillModeBox();
    }
    CqvDoc* doc = GetActiveDoc();
    CPageSetRecord* set = doc ? doc->GetPageSet() : nullptr;
    CPageRecord* page = doc ? doc->GetPageInfo() : nullptr;
    CPaneRecord* pane = page ? page->GetActivePaneRecord(page->GetActiveArea()) : nullptr;
    // Without a page set or a pane, and for a system page set, the box shows no mode and is
    // disabled.
    if (!set || !pane || set->IsSystem()) {
        if (box && box->GetCurSel() != -1) box->SetCurSel(-1);
        pCmdUI->Enable(FALSE);
        return;
    }
    const BOOL locked = IsActivePagePinned();
    // The command may belong to a control that is not a combo box; that one follows the pinned
    // state alone.
    if (!box) {
        pCmdUI->Enable(!locked);
        return;
    }
    // While the list is open its selection is left to the user.
    if (box->GetDroppedState()) return;
    const int mode = pane->GetModeNo();
    int found = -1;
    // With the entries 1, 4 and 8, mode 4 gives found = 1. Mode 0 and a mode that is not offered
    // leave -1.
    for (int i = 0; mode != 0 && i < box->GetCount(); ++i)
        if (static_cast<int>(box->GetItemData(i)) == mode) found = i;
    if (box->GetCurSel() != found) box->SetCurSel(found);
    // Mode 0 leaves the box usable with nothing selected; a mode missing from the box disables it.
    // A pinned page disables it in either case.
    pCmdUI->Enable(mode == 0 || found >= 0 ? !locked : FALSE);
}

void CMainFrame::OnSymbolGroupCommand(UINT nID) {
    // A button of the symbol group run without its bar (a key or a command):
    // the text of the frame's symbol box.
    const CString text = GetSymbolBoxText();
    if (nID == kSymbolSearch) {
        OnSymbolSearch(text);
        return;
    }
    // The command id is the kind that ProcessSymbolText expects. If it returns FALSE, the text is
    // selected again in the box, provided one is visible.
    if (!ProcessSymbolText(text, static_cast<int>(nID == kSymbolEditEnter ? kSymbolEditEnter : nID)))
        FocusAndSelect(FindSymbolEdit(0, FALSE));
}

// Works with the controls of the bar that sent the notice rather than with FindSymbolEdit, so with
// several bars the one in use supplies the text.
BOOL CMainFrame::OnSymbolBoxNotify(UINT nID, NMHDR* pNotify, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMXTPCONTROL*>(pNotify);
    CXTPControl* control = nm ? nm->pControl : nullptr;
    CXTPCommandBar* bar = control ? control->GetParent() : nullptr;
    if (pResult) *pResult = 1;
    if (nID == kSymbolComboEnter) {
        auto* combo = dynamic_cast<CXTPControlComboBox*>(control);
        if (!combo) return TRUE;
        CString text = ControlText(combo);
        text.Trim();
        // A blank combo is emptied and is the one case that sets the result to 0.
        if (text.IsEmpty()) {
            combo->SetEditText("");
            if (pResult) *pResult = 0;
            return TRUE;
        }
        // The edit control of the same bar gets the text as well, so the two do not show different
        // symbols.
        if (CXTPControl* edit = FindSymbolControl(bar, kSymbolEditEnter)) SetControlText(edit, text);
        if (!ProcessSymbolText(text, kSymbolEditEnter)) FocusAndSelect(EditWindowOf(combo));
        return TRUE;
    }
    CXTPControl* combo = FindSymbolControl(bar, kSymbolComboEnter);
    CXTPControl* edit = FindSymbolControl(bar, kSymbolEditEnter);
    // With both controls in the bar the combo's text counts and overwrites the edit's.
    CXTPControl* source = combo ? combo : edit;
    if (!source) return TRUE;
    CString text = ControlText(source);
    text.Trim();
    if (combo && edit) SetControlText(edit, text);
    if (nID == kSymbolSearch) {
        OnSymbolSearch(text);
        return TRUE;
    }
    // A blank text is not stopped here; in ProcessSymbolText it can lead to the search dialog.
    if (!ProcessSymbolText(text, static_cast<int>(nID))) FocusAndSelect(EditWindowOf(source));
    return TRUE;
}

// Differs from OnSymbolGroupCommand in that a box is brought up when none is visible; its text is
// then run at once.
void CMainFrame::OnEnterSymbolBox() {
    CWnd* edit = FindSymbolEdit(0, TRUE);
    if (!edit) return;
    CString text;
    edit->GetWindowText(text);
    text.Trim();
    if (!ProcessSymbolText(text, kSymbolEditEnter)) FocusAndSelect(edit);
}

// ---- what a typed text is -------------------------------------------------------

BOOL CMainFrame::ProcessSymbolText(CString text, int kind) {
    // The Enter kinds try a short code, a page number, a typed command and a symbol, in that
    // order. The two page kinds go straight to the symbol, and another kind returns FALSE. FALSE
    // makes the callers select the text again.
    if (!GetActiveViewWnd()) return FALSE;
    text.Trim();
    CString symbol;
    if (kind == static_cast<int>(kSymbolEditEnter) || kind == static_cast<int>(kSymbolActionEnter)) {
        // While m_symbolRequest is set, the text is read as a symbol alone. ResolveSymbolText
        // clears it before it opens the search dialog.
        if (!m_symbolRequest) {
            CString translated;
            // Replaces the text before the number test, so a typed "98" is tried as page 981.
            if (TranslatePageCode(text, translated)) text = translated;
            if (TryPageNumber(text)) return TRUE;
            int typed = -1;
            // A recognised command ends here with its own result; a FALSE from it is not followed
            // by the lookup below.
            if (ClassifyTypedCommand(text, typed)) return RunTypedCommand(text, typed, kind);
        }
        if (!ResolveSymbolText(text, symbol)) return FALSE;
        // Added before the symbol is handed over, so a symbol that the view then refuses is
        // remembered too.
        if (g_pSysParam && g_pSysParam->m_remRecentSymbol) GetSymbolHistory().Add(symbol);
        BOOL done;
        CPageViewWnd* page = PageViewOf(GetActiveViewWnd());
        CPaneWnd* pane = page ? page->GetActivePane() : nullptr;
        CPaneFrame* paneFrame = pane ? pane->GetPaneFrame() : nullptr;
        CPaneRecord* record = paneFrame ? paneFrame->GetActivePaneRecord() : nullptr;
        // A pane in mode 4, the quote list, does not get the symbol itself: the symbol's first
        // page opens. Other panes, and views without one, go through DispatchSymbolToView.
        if (!record || record->GetModeNo() != 4)
            done = DispatchSymbolToView(symbol, kind == static_cast<int>(kSymbolActionEnter));
        else
            done = OpenSymbolPage(symbol, TRUE);
        // -1 has all bits set, so both the order pane and the page are told.
        if (done) OnSymbolChosen(symbol, -1);
        return done;
    }
    if (kind == static_cast<int>(kSymbolFirstPage) || kind == static_cast<int>(kSymbolSecondPage)) {
        if (!ResolveSymbolText(text, symbol)) return FALSE;
        // Turns the symbol into "symbol|list" when the active pane's list holds it. The result is
        // ignored because the bare symbol opens a page as well.
        QualifySymbolWithList(symbol);
        const BOOL done = OpenSymbolPage(symbol, kind == static_cast<int>(kSymbolFirstPage));
        if (done) OnSymbolChosen(symbol, -1);
        return done;
    }
    return FALSE;
}

// FALSE means that the text is no page number in the present state, and ProcessSymbolText goes on
// to read the same digits as a command or a symbol.
BOOL CMainFrame::TryPageNumber(const CString& text) {
    // One to three digits give 0 to 999, so atoi cannot overflow.
    if (text.GetLength() < 1 || text.GetLength() > 3 || !IsAllDigits(text)) return FALSE;
    const int n = std::atoi(text);
    const BOOL trade = CPageNoTable::IsReservedNumber(n);
    const int screenKind = TabKind(m_currentScreen);
    // A reserved number needs a login and a login kind other than 0. Another number needs the
    // status bar and a current screen of kind 1 or 2.
    if (trade) {
        if (!g_pStockMgr || !g_pStockMgr->IsLogin()) return FALSE;
        IAppServices* app = GetAppServices();
        if (!app || app->GetQueryLoginKind() == 0) return FALSE;
    } else if (!m_statusBar || (screenKind != 1 && screenKind != 2)) {
        return FALSE;
    }
    CString address, title;
    if (!CPageNoTable::Instance().Get(n, &address, &title) || address.IsEmpty()) return FALSE;
    if (trade) {
        // Reserved numbers run a command instead of opening the address: 891 sends 6278. TRUE is
        // returned for a reserved number without a row too, so it is not looked up as a symbol
        // afterwards.
        static const struct {
            int number;
            UINT command;
        } kTradeCommands[] = {{891, 6278}, {893, 6279}, {895, 6280}, {981, 6275}, {983, 6276}, {985, 6277}};
        if (!g_pStockMgr || !g_pStockMgr->IsLogin()) return FALSE;
        for (const auto& entry : kTradeCommands)
            if (entry.number == n) SendMessage(WM_COMMAND, entry.command, 0);
        return TRUE;
    }
    // The user's own numbers open their address as it stands, without macros or page state.
    if (CPageNoTable::IsUserNumber(n)) {
        // On a screen of kind 2 the tab of screen 0 is chosen first. The command is sent, not
        // posted, so the switch is done before the page opens.
        if (screenKind == 2) SendMessage(WM_COMMAND, kCmdFirstScreenTab, 0);
        OpenUrlAsDocument(address, 0);
        return TRUE;
    }
    IAppServices* app = GetAppServices();
    CString url = app ? app->ExpandUrlMacros(address) : address;
    if (url.IsEmpty()) return FALSE;
    // Appended after the test for an empty address, so that the state alone cannot pass for one.
    AppendPageState(url);
    if (screenKind == 2) SendMessage(WM_COMMAND, kCmdFirstScreenTab, 0);
    ExecuteUrl(url, 0);
    return TRUE;
}

// Asks the page, then the symbol table, then the user in the search dialog. symbol is written on
// success only.
BOOL CMainFrame::ResolveSymbolText(const CString& input, CString& symbol) {
    CString text = input;
    text.Trim();
    CWnd* view = GetActiveViewWnd();
    if (!view) return FALSE;
    // A page may read the text as a symbol of its own.
    if (CPageViewWnd* page = PageViewOf(view)) {
        int handled = 0;
        // The page answers through handled; if it is set, the trimmed text is taken as it is and
        // not checked against the table.
        page->CheckTypedSymbol(this, &handled);
        if (handled) {
            symbol = text;
            return TRUE;
        }
    }
    CString found;
    // With m_symbolRequest set, even a symbol found in the table is not taken at once, and the
    // user chooses in the dialog.
    if (g_pStockMgr && !text.IsEmpty() && g_pStockMgr->LookUpSymbolGetString(SYMFLD_EXISTS, text, "", found) &&
        !found.IsEmpty() && !m_symbolRequest) {
        symbol = found;
        return TRUE;
    }
    // Cleared before the dialog, so the request is used up even when the user cancels.
    m_symbolRequest = 0;
    CSingleDBChecker checker;
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists || !checker.Check(this)) return FALSE;
    const CString order = ExchangeOrderText();
    if (!order.IsEmpty()) lists->LoadDefExchOrder(order);
    CString chosen;
    // Cancelling and an empty choice are the same failure.
    if (!CQVSymbolListMgr::DoSearchUI(lists, order, text, m_hWnd, TRUE, chosen) || chosen.IsEmpty()) return FALSE;
    symbol = chosen;
    // Shows the choice in the box in place of the typed text; with TRUE this can bring up a box.
    if (CWnd* edit = FindSymbolEdit(0, TRUE)) edit->SetWindowText(chosen);
    return TRUE;
}

// Offers the symbol to the active view and, if it is refused, does what the user's setting for
// invalid symbols says. A view of another main frame is not touched.
BOOL CMainFrame::DispatchSymbolToView(const CString& symbol, BOOL bWithAction) {
    CWnd* view = GetActiveViewWnd();
    if (!view || GetMainFrameOfWnd(view) != this) return FALSE;
    if (CPageViewWnd* page = PageViewOf(view)) {
        // AcceptTypedSymbol gets a pointer to a copy, so it can change the text; the message then
        // carries the changed one. Sending keeps the local string alive until the page is done.
        CString shown = symbol;
        if (page->AcceptTypedSymbol(&shown, TRUE)) {
            page->SendMessage(kMsgPageSymbol, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(shown)), 0);
            return TRUE;
        }
    } else if (auto* qv = dynamic_cast<CqvView*>(view)) {
        // An answer of -1 means that the view did not take the symbol after all.
        if (qv->CanTakeSymbol(symbol, 0) &&
            view->SendMessage(kMsgViewSymbol, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(symbol)), 0) != -1)
            return TRUE;
    }
    BOOL firstPage;
    // 0 gives a sound and fails, 1 opens the first page, 2 the second, and another value fails
    // silently. Missing system parameters count as 0.
    switch (g_pSysParam ? g_pSysParam->m_invalidIDType : 0) {
    case 0:
        // A tone of 500 Hz for 600 ms; Beep returns when it has ended. The system sound replaces
        // it if it fails.
        if (!::Beep(500, 600)) ::MessageBeep(MB_ICONWARNING);
        return FALSE;
    case 1: firstPage = TRUE; break;
    case 2: firstPage = FALSE; break;
    default: return FALSE;
    }
    return bWithAction ? RunSymbolAction(symbol, firstPage) : OpenSymbolPage(symbol, firstPage);
}

BOOL CMainFrame::RunSymbolAction(const CString& symbol, BOOL bFirstPage) {
    if (symbol.IsEmpty()) return FALSE;
    m_menuSymbol = symbol;
    SendMessage(WM_COMMAND, bFirstPage ? kCmdSymbolFirstPage : kCmdSymbolSecondPage, 0);
    return TRUE;
}

// Opens the page set for the symbol and, if that fails, offers to go back to the default page.
BOOL CMainFrame::OpenSymbolPage(const CString& symbol, BOOL bFirstPage, int reserved) {
    IAppServices* app = GetAppServices();
    if (symbol.IsEmpty() || !app) return FALSE;
    const CString url = app->GetSymbolPageUrl(bFirstPage, symbol);
    if (url.IsEmpty()) return FALSE;
    // On a screen of kind 3 and on screen 5 the page goes through OpenMenuUrl, whose outcome is
    // not looked at, so the default page is not offered here.
    if (TabKind(m_currentScreen) == 3 || m_currentScreen == 5) {
        OpenMenuUrl(url);
        return TRUE;
    }
    if (ExecuteUrl(url, 2)) return TRUE;
    const CString fallback = app->GetDefaultSymbolPageUrl(bFirstPage, symbol);
    if (fallback.IsEmpty()) return FALSE;
    // The failed address was the default one already, so there is nothing to fall back to and the
    // error is shown.
    if (fallback.CompareNoCase(url) == 0) {
        ShowLastError(35042, CStrUtil::LoadResourceString(bFirstPage ? kStrFirstCustomPage : kStrSecondCustomPage));
        return FALSE;
    }
    // Answering No still returns TRUE: the user has been told, and callers should not treat the
    // symbol as refused.
    if (ShowMessageId(this, kStrCustomPageFailed, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return TRUE;
    // The custom page is removed and saved first, so that the call below asks for the address
    // afresh. Once that is the default address, another failure ends at the comparison above
    // instead of asking again.
    if (g_pSysParam) {
        if (bFirstPage) g_pSysParam->SetCustomPage0(CString());
        else g_pSysParam->SetCustomPage1(CString());
        g_pSysParam->Save();
    }
    return OpenSymbolPage(symbol, bFirstPage, reserved);
}

void CMainFrame::HideToolOptionBar(BOOL flag) {
    // A bar that is not visible ends it here, so the pane gets no notice when nothing was hidden.
    if (!m_inspectorBar || !m_inspectorBar->GetSafeHwnd() || !m_inspectorBar->IsWindowVisible()) return;
    // Hidden first, so that a pane cancelling its tool on the notice finds
    // nothing more to hide.
    ShowControlBar(m_inspectorBar, FALSE, FALSE);
    CPageViewWnd* page = PageViewOf(GetActiveViewWnd());
    if (CPaneWnd* pane = page ? page->GetActivePane() : nullptr; pane && pane->GetSafeHwnd())
        pane->SendMessage(kMsgPaneToolState, MAKEWPARAM(13, flag ? 1 : 0), 0);
}

// The low word of lParam says whether the tool is chosen, the high word whether to store that in
// the pane's record. Without a tool window in the active pane nothing happens.
LRESULT CMainFrame::OnPaneToolMessage(WPARAM wParam, LPARAM lParam) {
    CPageViewWnd* page = PageViewOf(GetActiveViewWnd());
    CPaneWnd* pane = page ? page->GetActivePane() : nullptr;
    if (!pane || !pane->GetSafeHwnd() || !pane->GetToolWnd()) return 0;
    const WORD chosen = LOWORD(lParam);
    if (HIWORD(lParam))
        if (CPaneRecord* record = pane->GetPaneRecord()) record->SetCurrentToolId(chosen ? static_cast<int>(wParam) : 0);
    // Sent after the record was changed, so the pane finds the new tool id there; it is sent
    // without storing too.
    pane->SendMessage(kMsgPaneToolState, wParam, chosen);
    return 0;
}

// Changes symbol only when it returns TRUE. No list, a list of type 3 and a list without the
// symbol leave it as it was.
BOOL CMainFrame::QualifySymbolWithList(CString& symbol) {
    CPageViewWnd* page = PageViewOf(GetActiveViewWnd());
    CPaneWnd* pane = page ? page->GetActivePane() : nullptr;
    CListID* list = pane ? pane->GetSymbolList() : nullptr;
    if (!list || list->GetType() == 3) return FALSE;
    // The upper-case copy serves the search; the result keeps the symbol's own spelling.
    CString upper = symbol;
    upper.MakeUpper();
    BOOL found;
    // Lists of types 2 and 7 are searched by the list manager; the others carry their members as
    // text.
    if (list->GetType() == 2 || list->GetType() == 7) {
        CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
        found = lists && lists->FindSymoblInGroupList(*list, upper);
    } else {
        CString members = list->GetSymbolList();
        members.MakeUpper();
        found = !upper.IsEmpty() && members.Find(upper) >= 0;
    }
    if (!found) return FALSE;
    CString qualified;
    // "1101.TW" and a list text L give "1101.TW|L". Code that needs the bare symbol cuts at the
    // bar, as GetSymbolClassUrl does.
    qualified.Format("%s|%s", symbol.GetString(), list->ToString().GetString());
    symbol = qualified;
    return TRUE;
}

// Opens the dialog even when the text is a known symbol, unlike ResolveSymbolText, and does not
// write the choice into the box.
void CMainFrame::OnSymbolSearch(const CString& input) {
    if (!GetActiveViewWnd()) return;
    CSingleDBChecker checker;
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists || !checker.Check(this)) return;
    CString text = input;
    text.Trim();
    CString chosen;
    if (!CQVSymbolListMgr::DoSearchUI(lists, ExchangeOrderText(), text, m_hWnd, TRUE, chosen) || chosen.IsEmpty())
        return;
    // A choice that is refused reaches neither OnSymbolChosen nor the history.
    if (!DispatchSymbolToView(chosen, FALSE)) return;
    OnSymbolChosen(chosen, -1);
    GetSymbolHistory().Add(chosen);
}

// ---- symbol actions posted to the frame ----------------------------------------

void CMainFrame::ShowScreenWithSymbol(int screen, int actionType, LPCSTR pszText) {
    // The screen is chosen and emptied and its frame activated before the command is posted, so
    // the command finds that screen active when it runs.
    SelectScreen(screen, FALSE, TRUE);
    // Painting is off while the page is replaced. Turning it on again paints nothing by itself,
    // hence the full RedrawWindow with the child windows.
    SetRedraw(FALSE);
    ExecuteUrl(CqvDoc::EmptyModuleAddress(), 0);
    SetRedraw(TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE | RDW_FRAME);
    RecalcLayout();
    if (CChildFrame* child = FindScreenFrame(screen)) MDIActivate(child);
    PostSymbolCommand(actionType, pszText);
}

// Keeps the text in a member and posts a command that reads it later, in OnSymbolActionCommand. A
// second call before that command runs can replace the waiting text. FALSE means an unknown type,
// with nothing stored or posted.
BOOL CMainFrame::PostSymbolCommand(int type, LPCSTR pszText) {
    const CString text = pszText ? pszText : "";
    UINT command = 0;
    switch (type) {
    case 51: command = kCmdPendingFirstPage; break;
    case 52: command = kCmdPendingSecondPage; break;
    case 50: command = kCmdPendingAddress; break;
    case 31: command = kCmdPendingSymbolUrl; break;
    case 32: command = kCmdPendingSymbolUrl2; break;
    case 62:
        m_pendingSymbol = text;
        m_pendingAction = -1;
        // The message carries a pointer into m_pendingSymbol, not a copy, so the member must keep
        // its text until the message is handled.
        PostMessage(kMsgOpenMenuUrl, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(m_pendingSymbol)), 0);
        return TRUE;
    default: break;
    }
    if (command) {
        m_pendingSymbol = text;
        m_pendingAction = type;
        PostMessage(WM_COMMAND, command, 0);
        return TRUE;
    }
    // Types 31 and 32 lie within the group range but have already been handled in the switch, so
    // group stands for 11 to 30 and 33 to 49.
    const bool plain = (type >= 0 && type <= 2) || type == 5 || type == 6 || (type >= 63 && type <= 91) || type == 96 ||
                       type == 100;
    const bool group = type >= 11 && type <= 49;
    if (!plain && !group) return FALSE;
    // These types have a text member of their own, so they do not overwrite m_pendingSymbol;
    // m_pendingAction is shared by both.
    m_pendingSymbol2 = text;
    if (group) {
        // A group id is turned into the text of its list; a text that cannot be converted is
        // passed on unchanged.
        CListID list;
        if (list.ConvertFromGroupID(text)) m_pendingSymbol2 = list.ToString();
    }
    m_pendingAction = type;
    PostMessage(WM_COMMAND, kCmdPendingTypedUrl, 0);
    return TRUE;
}

// The bits are independent: -1 sets both and 0 makes the call do nothing.
void CMainFrame::OnSymbolChosen(LPCSTR pszSymbol, int nFlags) {
    // Bit 1: the current order pane takes the symbol (price-to-order).
    if (nFlags & 1)
        PutChosenSymbolIntoOrderPane(pszSymbol);
    // Bit 2: the active page shows the symbol too (message 0x60D).
    if ((nFlags & 2) && pszSymbol && *pszSymbol)
        if (CPageViewWnd* page = PageViewOf(GetActiveViewWnd()))
            page->SendMessage(kMsgPageBroadcastSymbol, reinterpret_cast<WPARAM>(pszSymbol), 1);
}

// ---- typed commands -------------------------------------------------------------

BOOL CMainFrame::ClassifyTypedCommand(const CString& text, int& kind) {
    kind = -1;
    if (text.IsEmpty()) return FALSE;
    // At least two characters must follow the dot: ".AB" is kind 0, while ".A" goes on to the
    // prefix test.
    if (text[0] == '.' && text.GetLength() >= 3) {
        kind = 0;
        return TRUE;
    }
    // With the prefix, three or more characters are kind 1 and exactly two are kind 2. The prefix
    // alone is no command and leaves kind at -1.
    if (text.Left(1) == TypedCommandPrefix()) {
        if (text.GetLength() >= 3) kind = 1;
        else if (text.GetLength() == 2) kind = 2;
        return text.GetLength() >= 2;
    }
    return FALSE;
}

// Each kind may end as a plain symbol lookup: a command that finds no special meaning hands its
// text to resolveAndDispatch.
BOOL CMainFrame::RunTypedCommand(const CString& text, int kind, int requestId) {
    const BOOL withAction = requestId == static_cast<int>(kSymbolActionEnter);
    auto resolveAndDispatch = [&](const CString& name) {
        CString symbol;
        return ResolveSymbolText(name, symbol) ? DispatchSymbolToView(symbol, withAction) : FALSE;
    };
    switch (kind) {
    case 0: {
        const CString rest = text.Mid(text.Find('.') + 1);
        // Must come before rest[0] is read below.
        if (rest.IsEmpty()) return FALSE;
        // A digit after the dot keeps the dot: ".50" is looked up as ".50", but ".ABC" as "ABC".
        return resolveAndDispatch(rest[0] >= '0' && rest[0] <= '9' ? text : rest);
    }
    case 1: {
        auto* view = dynamic_cast<CqvView*>(GetActiveViewWnd());
        // OnSymbolEntry gets a copy, so the lookup below still has the text as typed.
        CString typed = text;
        if (view && view->GetChildWnd() && view->GetChildWnd()->OnSymbolEntry(typed, FALSE)) return TRUE;
        return resolveAndDispatch(text);
    }
    case 2: {
        // Loaded at the first use and kept while the program runs, so codes changed later are not
        // seen here.
        static const ChartQuickCodeMap codes = [] {
            ChartQuickCodeMap map;
            map.Load(2, 0);
            return map;
        }();
        int n = -1;
        if (codes.Lookup(text, n)) {
            // The code's number is added to the first tab command: n = 3 sends 6463.
            SendMessage(WM_COMMAND, kCmdFirstScreenTab + n, 0);
            return TRUE;
        }
        return resolveAndDispatch(text);
    }
    default: return TRUE;
    }
}

// Loads its codes at each call, unlike the map in RunTypedCommand. On FALSE, which includes an
// expansion to an empty text, ProcessSymbolText keeps the typed text.
BOOL CMainFrame::TranslatePageCode(const CString& text, CString& out) {
    // The command box's short forms: "98" stands for "981", "89" for "891".
    ChartQuickCodeMap codes;
    codes.Load(6, 0);
    return codes.ExpandCode(text, out) && !out.IsEmpty();
}

void CMainFrame::OnUpdateSymbolBox(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---- the symbol actions' commands --------------------------------------------

void CMainFrame::OnSymbolActionCommand(UINT nID) {
    // The second half of PostSymbolCommand: the commands read the text and the action number from
    // the pending members when they arrive.
    CMenuConfig* config = GetMenuConfig();
    IAppServices* app = GetAppServices();
    // The typed address of the pending action expanded with a symbol.
    auto typedUrl = [&](const CString& symbol) {
        // An empty result means that no address is set for the pending action, and the command
        // then does nothing. Without the application services the address is used unexpanded.
        CString url;
        if (!config || !config->GetTypedUrl(m_pendingAction, url) || url.IsEmpty()) return CString();
        return app ? app->ExpandUrlMacros(url, symbol) : url;
    };
    switch (nID) {
    // From a pop-up menu: run after the menu has closed.
    case kCmdSymbolFirstPage: PostMessage(WM_COMMAND, kCmdPendingFirstPage, 0); break;
    case kCmdSymbolSecondPage: PostMessage(WM_COMMAND, kCmdPendingSecondPage, 0); break;
    case kCmdPendingFirstPage:
    case kCmdPendingSecondPage:
        if (!m_pendingSymbol.IsEmpty()) OpenSymbolPage(m_pendingSymbol, nID == kCmdPendingFirstPage, -1);
        break;
    case kCmdPendingTypedUrl: {
        const CString url = typedUrl(m_pendingSymbol2);
        if (!url.IsEmpty()) ExecuteUrl(url, 0);
        break;
    }
    case kCmdPendingAddress: {
        // For this command m_pendingSymbol holds an address, not a symbol, so it is expanded
        // without a symbol.
        const CString url = app && !m_pendingSymbol.IsEmpty() ? app->ExpandUrlMacros(m_pendingSymbol) : CString();
        if (!url.IsEmpty()) ExecuteUrl(url, 0);
        break;
    }
    case kCmdPendingSymbolUrl:
    case kCmdPendingSymbolUrl2: {
        // Both commands share this code; the action number, 31 or 32, decides which address
        // typedUrl finds.
        if (m_pendingSymbol.IsEmpty()) break;
        const CString url = typedUrl(m_pendingSymbol);
        if (!url.IsEmpty()) ExecuteUrl(url, 2);
        break;
    }
    case kCmdSymbolWebProfile: {
        // The symbol's web-profile code ("1101.TW" -> "1101,TW") in the
        // address of typed address 5.
        const int bar = m_pendingSymbol.Find('|');
        // The list behind the bar is cut off, because the attribute lookup needs the bare symbol.
        // A symbol without a code ends the command.
        const CString symbol = bar >= 0 ? m_pendingSymbol.Left(bar) : m_pendingSymbol;
        CString code, url;
        if (symbol.IsEmpty() || !CStaticKey::GetExtAttrField(symbol, 16, "V1", code) || code.IsEmpty()) break;
        code.Replace('.', ',');
        if (!config || !config->GetTypedUrl(5, url) || url.IsEmpty()) break;
        // The configured address takes the code in its "%s"; it is never a
        // printf format. Its placeholders (the web server) are filled as a
        // menu item's are.
        url = menutext::FillPattern(url, code);
        OpenMenuUrl(app ? app->ExpandUrlMacros(url) : url);
        break;
    }
    default: break;
    }
}
