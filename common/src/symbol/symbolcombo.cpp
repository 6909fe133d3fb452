// The symbol-entry controls of the command bars (see symbolcombo.h).
#include "common/symbol/symbolcombo.h"
#include "dropdownkeys.h"
#include "common/symbol/symbolcomboowner.h"

#include "common/frame/framepages.h"
#include "common/frame/framesymbolentry.h"
#include "common/base/appwnd.h"
#include "common/frame/documentpanes.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolhistory.h"
#include "common/base/threadpool.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtptheme.h"
#include "common/base/sysparam.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/commctrl.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

// Where the names start in the drop-down: after the widest id.
constexpr const char* kIdColumnSample = "XXXXXXXXXXX.XX";
constexpr UINT kStrMoreEntries = 60560;
constexpr UINT kQuickSymbolBarId = 7000;
// A third answer of the OnHookKeyDown methods beside TRUE and FALSE. It is given for typing, for
// keys of a running composition and for keys the box gives up after handing the focus away.
constexpr int kKeyPassThrough = 2;

// Gives null while the stock manager does not exist, and SymbolSearchKey is then called with that
// null.
CSymbolTableMgr* SymbolTable() { return g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr; }

using symbolbox::HasFocus;
using symbolbox::IsTypingKey;

// The name of a symbol id with an exchange part, empty when unknown.
CString NameOf(const CString& id) {
    CString code, exchange, name;
    CSymbolSearchRequest::Split(id, &code, &exchange);
    if (exchange.IsEmpty() || !g_pStockMgr) return CString();
    if (!g_pStockMgr->LookUpSymbolGetString(2, code + "." + exchange, nullptr, name)) return CString();
    return name;
}

// The main frame of a control's bar.
CWnd* FrameOf(CXTPControl* control) {
    // The bar's site is tried first, then the main frame found from the bar's window, which needs
    // a window handle. Callers must expect null when neither is a main frame.
    CXTPCommandBar* bar = control ? control->GetParent() : nullptr;
    CWnd* site = bar ? bar->GetSite() : nullptr;
    if (IsMainFrameWnd(site)) return site;
    CWnd* main = bar && bar->GetSafeHwnd() ? GetMainFrameOfWnd(bar) : nullptr;
    return IsMainFrameWnd(main) ? main : nullptr;
}

// The bar of a control is told the focus went: it repaints, updates its
// controls and leaves the keyboard tracking.
void ReleaseBar(CXTPControl* control) {
    CXTPCommandBar* bar = control ? control->GetParent() : nullptr;
    if (!bar) return;
    if (bar->GetSafeHwnd()) bar->Invalidate(FALSE);
    bar->OnUpdateCmdUI();
    if (bar->IsTrackingMode()) bar->SetTrackingMode(FALSE);
}

// Whether the active pane of the active page of a main frame has a mode.
bool ActivePaneHasMode(CWnd* frame, int mode) {
    // A document of another type, or none, makes the cast null and the answer false.
    auto* doc = dynamic_cast<IDocumentPanes*>(GetActiveDocumentOf(frame));
    return doc && doc->ActivePaneHasMode(mode);
}

// A composition is cancelled when the edit gains the focus and completed
// when it loses it.
void SetImeStatus(CWnd* edit) {
    edit->SendMessage(EM_SETIMESTATUS, EMSIS_COMPOSITIONSTRING,
                      EIMES_CANCELCOMPSTRINFOCUS | EIMES_COMPLETECOMPSTRKILLFOCUS);
}

} // namespace

// ---------------------------------------------------------------- filling rules

namespace symbolcombo {

// Recent ids keep their history order. An empty text keeps every non-empty id; otherwise the key
// may occur anywhere in an id's match text, not just at its start.
void MatchingRecent(const CString& text, CStringArray& out) {
    out.RemoveAll();
    CSymbolHistory& history = GetSymbolHistory();
    if (!history.GetList()) return;
    const CString key = SymbolSearchKey(text, SymbolTable());
    for (int i = 0; i < history.GetCount(); ++i) {
        const CString id = history.GetAt(i);
        if (id.IsEmpty()) continue;
        if (!text.IsEmpty() && SymbolMatchText(id).Find(key) < 0) continue;
        out.Add(id);
    }
}

// Builds the rows in a fixed order: recent matches sorted by code, a separator, the search
// results, and the "more" entry. Null or empty results give the recent part alone.
void SearchRows(const CString& text, const CStringArray* results, CStringArray& out) {
    MatchingRecent(text, out);
    SortSymbolIdsByCode(out);
    if (!results || results->GetSize() == 0) return;
    const bool recent = out.GetSize() > 0;
    const CString key = SymbolSearchKey(text, SymbolTable());
    CStringArray kept;
    bool more = false;
    for (INT_PTR i = 0; i < results->GetSize(); ++i) {
        // The limit is tested before an id is looked at, so "more" means that at least one result
        // was left unexamined. Exactly kMaxResults matching ids end the loop without it.
        if (kept.GetSize() == CGLNSymbolComboBox::kMaxResults) {
            more = true;
            break;
        }
        const CString& id = results->GetAt(i);
        if (SymbolMatchText(id).Find(key) >= 0) kept.Add(id);
    }
    // The separator is added only with rows on both sides of it, so it is neither the first nor
    // the last row.
    if (recent && kept.GetSize() > 0) out.Add(kSymbolComboSeparator);
    out.Append(kept);
    if (more) out.Add(kSymbolComboMore);
}

// A stored height outside 0 to 65535 counts as none, and the height is worked out from the rows.
// With 25 recent ids, 15 visible items and an item height of 18, that is 15 * 18 + 4 = 274. With 3
// recent ids the floor of 10 rows gives 184. The minimum applies to a stored height too.
int FirstDropHeight(int stored, int recentCount, int visibleItems, int itemHeight, int minimum) {
    int height;
    if (stored >= 0 && stored <= 65535) {
        height = stored;
    } else {
        const int rows = std::max(std::min(recentCount, visibleItems), 10);
        height = rows * itemHeight + 4;
    }
    return std::max(height, minimum);
}

} // namespace symbolcombo

// ---------------------------------------------------------------- the edit box

IMPLEMENT_DYNCREATE(CSymbolEditBox, CXTPControlEdit)

CXTPControlEditCtrl* CSymbolEditBox::CreateEditControl() { return new CSymbolEditCtrl; }

BOOL CSymbolEditBox::IsComposing() const {
    auto* edit = dynamic_cast<CSymbolEditCtrl*>(GetEditCtrl());
    return edit && edit->m_bComposing;
}

// Keys are taken only while the edit has the focus. Escape is consumed here, whereas Insert and F7
// to F9 move the focus to the frame first and are then passed on.
BOOL CSymbolEditBox::OnHookKeyDown(UINT nChar, LPARAM) {
    if (!HasFocus(GetEditCtrl())) return FALSE;
    auto leave = [this] {
        if (CWnd* frame = FrameOf(this)) frame->SetFocus();
        ReleaseBar(this);
    };
    switch (nChar) {
    case VK_ESCAPE:
        leave();
        return TRUE;
    case VK_INSERT:
    case VK_F7:
    case VK_F8:
    case VK_F9:
        leave();
        return kKeyPassThrough;
    default: return FALSE;
    }
}

BEGIN_MESSAGE_MAP(CSymbolEditCtrl, CXTPControlEditCtrl)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_IME_STARTCOMPOSITION, OnStartComposition)
    ON_MESSAGE(WM_IME_ENDCOMPOSITION, OnEndComposition)
END_MESSAGE_MAP()

int CSymbolEditCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    m_bComposing = FALSE;
    if (CXTPControlEditCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    // The message needs an existing window, so it is sent only after the base class has created
    // it.
    SetImeStatus(this);
    return 0;
}

void CSymbolEditCtrl::OnSetFocus(CWnd* pOldWnd) { CXTPControlEditCtrl::OnSetFocus(pOldWnd); }

void CSymbolEditCtrl::OnKillFocus(CWnd* pNewWnd) {
    CXTPControlEditCtrl::OnKillFocus(pNewWnd);
    // A composition does not outlast the focus. A flag left set would make IsComposing report one
    // when the box is next used.
    m_bComposing = FALSE;
    CXTPCommandBar* bar = m_pControl ? m_pControl->GetParent() : nullptr;
    // The bar id exists only on a toolbar, hence the cast before the comparison. Losing the focus
    // hides this one bar and leaves others alone.
    if (auto* tool = dynamic_cast<CXTPToolBar*>(bar); tool && tool->GetBarID() == kQuickSymbolBarId)
        tool->SetVisible(FALSE);
}

// The handler only notes the state; Default passes the message on, so the edit still carries out
// the composition itself.
LRESULT CSymbolEditCtrl::OnStartComposition(WPARAM wParam, LPARAM lParam) {
    m_bComposing = TRUE;
    return Default();
}

LRESULT CSymbolEditCtrl::OnEndComposition(WPARAM wParam, LPARAM lParam) {
    m_bComposing = FALSE;
    return Default();
}

// ---------------------------------------------------------------- the combo edit

BEGIN_MESSAGE_MAP(CSymbolComboEdit, CXTPControlComboBoxEditCtrl)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_IME_STARTCOMPOSITION, OnStartComposition)
    ON_MESSAGE(WM_IME_ENDCOMPOSITION, OnEndComposition)
END_MESSAGE_MAP()

CSymbolComboBox* CSymbolComboEdit::Combo() const { return dynamic_cast<CSymbolComboBox*>(m_pControl); }

int CSymbolComboEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    m_bComposing = FALSE;
    if (CXTPControlComboBoxEditCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    SetImeStatus(this);
    return 0;
}

void CSymbolComboEdit::OnSetFocus(CWnd* pOldWnd) {
    CXTPControlComboBoxEditCtrl::OnSetFocus(pOldWnd);
    // The text at the moment of gaining the focus is kept in the combo. LeaveToOwner puts it back
    // when Escape abandons the typing.
    CString text;
    GetWindowText(text);
    if (CSymbolComboBox* combo = Combo()) combo->m_strSaved = text;
    // The caret at the end, nothing selected.
    SetSel(text.GetLength(), text.GetLength());
}

void CSymbolComboEdit::OnKillFocus(CWnd* pNewWnd) {
    CXTPControlComboBoxEditCtrl::OnKillFocus(pNewWnd);
    m_bComposing = FALSE;
    CSymbolComboBox* combo = Combo();
    if (!combo) return;
    combo->RedrawParent();
    // The floating quick symbol bar goes when its box loses the focus.
    CXTPControlComboBoxList* list = combo->GetComboBoxList();
    // Focus going to the combo's own drop-down does not count as leaving, so the bar stays visible
    // then.
    if (pNewWnd && list && list->GetSafeHwnd() == pNewWnd->GetSafeHwnd()) return;
    if (auto* bar = dynamic_cast<CXTPToolBar*>(combo->GetParent()); bar && bar->GetBarID() == kQuickSymbolBarId)
        bar->SetVisible(FALSE);
}

LRESULT CSymbolComboEdit::OnStartComposition(WPARAM, LPARAM) {
    m_bComposing = TRUE;
    return Default();
}

LRESULT CSymbolComboEdit::OnEndComposition(WPARAM, LPARAM) {
    m_bComposing = FALSE;
    return Default();
}

// ---------------------------------------------------------------- the combo box

IMPLEMENT_DYNCREATE(CSymbolComboBox, CXTPControlComboBox)

CSymbolComboBox::CSymbolComboBox() = default;

CSymbolComboBox::CSymbolComboBox(CWnd* pOwner) : m_pOwner(pOwner) {}

CXTPControlComboBoxEditCtrl* CSymbolComboBox::CreateEditControl() { return new CSymbolComboEdit; }

// The owner is handed on to the list as well as being kept in the combo.
CXTPControlComboBoxList* CSymbolComboBox::CreateComboBoxList() { return new CSymbolComboBoxList(m_pOwner); }

BOOL CSymbolComboBox::IsComposing() const {
    auto* edit = dynamic_cast<CSymbolComboEdit*>(GetEditCtrl());
    return edit && edit->m_bComposing;
}

// The rows are replaced as a whole by the recent symbols that match. Blanks around the typed text
// are removed on a copy and do not affect the match.
void CSymbolComboBox::FillFromHistory(const CString& input) {
    CString text = input;
    text.Trim();
    CStringArray ids;
    symbolcombo::MatchingRecent(text, ids);
    ResetContent();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) AddString(ids[i]);
}

// The list opened by hand ignores the text in the edit and offers all recent symbols.
void CSymbolComboBox::RefillForDropDown() { FillFromHistory(CString()); }

void CSymbolComboBox::OnEditChanged() {
    CXTPControlComboBox::OnEditChanged();
    // With a row selected the text came from the list, so refilling would throw away the very rows
    // it was picked from.
    if (GetCurSel() != -1) return;
    FillFromHistory(GetEditText());
    OpenWhileTyping(TRUE);
}

// An open list only has its new rows shown. A closed one opens only if recent symbols are switched
// on, no composition runs, the control is enabled and the edit has the focus. needRows also
// demands at least one row.
void CSymbolComboBox::OpenWhileTyping(BOOL needRows) {
    if (GetDroppedState()) {
        if (auto* list = dynamic_cast<CSymbolComboBoxList*>(GetComboBoxList())) list->ShowNewRows();
        return;
    }
    if (!g_pSysParam || !g_pSysParam->m_remRecentSymbol || IsComposing() || !m_bEnabled) return;
    if ((needRows && GetCount() == 0) || !HasFocus(GetEditCtrl())) return;
    // The drop-down passes the typing on to the edit while it is open.
    DropDownNow();
}

// Opens the list and afterwards carries out what was asked for meanwhile. ExecuteWhenClosed and
// LeaveWhenClosed store their wish in m_afterDrop while ShowDropDown is running, and it is acted
// on only after that call has returned. A nested call does nothing.
void CSymbolComboBox::DropDownNow() {
    if (m_bInDropLoop) return;
    m_afterDrop = AfterDrop::None;
    m_bInDropLoop = TRUE;
    ShowDropDown(TRUE);
    m_bInDropLoop = FALSE;
    // The wish is copied and cleared before it is acted on, so a list opened again by that action
    // starts without an old one.
    const AfterDrop after = m_afterDrop;
    m_afterDrop = AfterDrop::None;
    if (after == AfterDrop::Execute) OnExecute();
    else if (after == AfterDrop::Leave) LeaveToOwner(FALSE);
}

// Outside DropDownNow the command runs at once; inside, it waits for the list to close. There is
// one slot, so a later request replaces an earlier one.
void CSymbolComboBox::ExecuteWhenClosed() {
    if (m_bInDropLoop) m_afterDrop = AfterDrop::Execute;
    else OnExecute();
}

// Works like ExecuteWhenClosed, but gives up the focus and keeps the typed text.
void CSymbolComboBox::LeaveWhenClosed() {
    if (m_bInDropLoop) m_afterDrop = AfterDrop::Leave;
    else LeaveToOwner(FALSE);
}

void CSymbolComboBox::FocusOwner() {
    // The main frame has priority. The stored owner serves a box with no such frame, and only
    // while its window exists.
    if (CWnd* frame = FrameOf(this)) frame->SetFocus();
    else if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->SetFocus();
}

// Closes the list, optionally puts back the text saved when the focus arrived, and only then moves
// the focus, so the bar is released after the edit has lost it.
void CSymbolComboBox::LeaveToOwner(BOOL bRestore) {
    ShowDropDown(FALSE);
    if (bRestore) SetEditText(m_strSaved);
    FocusOwner();
    ReleaseBar(this);
}

// From the keyboard, a focused box executes its text and an unfocused one just takes the focus.
// From the mouse, a click on an open, focused box closes it, and any other click refills the list
// and opens it.
void CSymbolComboBox::OnClick(BOOL bKeyboard, CPoint) {
    if (IsComposing()) return;
    if (!m_bEnabled) return;
    CEdit* edit = GetEditCtrl();
    const bool focused = HasFocus(edit);
    if (bKeyboard) {
        if (focused) OnExecute();
        else if (edit && edit->GetSafeHwnd()) edit->SetFocus();
        return;
    }
    if (GetDroppedState() && focused) {
        ShowDropDown(FALSE);
        return;
    }
    RefillForDropDown();
    DropDownNow();
}

// Handles keys only while the edit has the focus. Enter, Tab and the arrows belong to the input
// method during a composition and are passed through then.
BOOL CSymbolComboBox::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    if (!HasFocus(GetEditCtrl())) return FALSE;
    switch (nChar) {
    case VK_RETURN:
        // Enter confirms the typed text: the owner resolves it.
        if (IsComposing()) return kKeyPassThrough;
        ExecuteWhenClosed();
        return TRUE;
    case VK_TAB:
        // Tab moves on with the typed text kept.
        if (IsComposing()) return kKeyPassThrough;
        LeaveWhenClosed();
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        if (IsComposing()) return kKeyPassThrough;
        // FALSE selects the mouse path of OnClick, so an arrow key opens the list; TRUE would
        // execute the text here, since the edit has the focus.
        OnClick(FALSE);
        return TRUE;
    case VK_ESCAPE:
        // Escape is the one key here that restores the saved text; the function keys below leave
        // with the typed text kept.
        LeaveToOwner(TRUE);
        return TRUE;
    case VK_INSERT:
    case VK_F7:
    case VK_F8:
    case VK_F9:
        LeaveToOwner(FALSE);
        return kKeyPassThrough;
    case VK_DELETE: {
        // In a mode-16 pane Delete belongs to the pane.
        CWnd* frame = FrameOf(this);
        // In any other case FALSE leaves the key to the edit, where it deletes text.
        if (!frame || !ActivePaneHasMode(frame, 16)) return FALSE;
        ShowDropDown(FALSE);
        frame->SetFocus();
        ReleaseBar(this);
        // The focus is asked for after the move, so the key goes to the window that holds it now
        // and not to the edit.
        if (CWnd* focus = CWnd::GetFocus()) focus->PostMessage(WM_KEYDOWN, VK_DELETE, 0);
        return kKeyPassThrough;
    }
    default: return CXTPControlComboBox::OnHookKeyDown(nChar, lParam);
    }
}

void CSymbolComboBox::Copy(CXTPControl* pControl, BOOL bRecursive) {
    CXTPControlComboBox::Copy(pControl, bRecursive);
    // The base class does not know this member, so a copied control would otherwise lack the owner
    // that FocusOwner and the new list use.
    if (auto* other = dynamic_cast<CSymbolComboBox*>(pControl)) m_pOwner = other->m_pOwner;
}

// ---------------------------------------------------------------- the drop-down

IMPLEMENT_DYNCREATE(CSymbolComboBoxList, CXTPControlComboBoxList)

BEGIN_MESSAGE_MAP(CSymbolComboBoxList, CXTPControlComboBoxList)
END_MESSAGE_MAP()

int CSymbolComboBoxList::GetMinimumHeight() {
    // Measured once and then cached. A text height of 16 gives 5 * 16 + 6 = 86. If no device
    // context can be made, 0 is returned without being cached, so the next call measures again.
    if (m_nMinHeight > 0) return m_nMinHeight;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return 0;
    CFont* old = dc.SelectObject(GetPaintManager()->GetRegularFont());
    m_nMinHeight = 5 * dc.GetTextExtent("國").cy + 6;
    // The previous font goes back in before the device context is destroyed at the end of the
    // scope.
    dc.SelectObject(old);
    return m_nMinHeight;
}

// The width follows the combo on each call, while the height is worked out only once per list
// object. It then stays in m_nHeight, which dragging the grip also changes.
CSize CSymbolComboBoxList::CalcDynamicLayout(int nLength, DWORD dwMode) {
    CXTPControlComboBox* combo = m_pCombo;
    if (!combo) return CXTPControlComboBoxList::CalcDynamicLayout(nLength, dwMode);
    // The drop-down width comes first, then the width of the control, and 120 when neither is set.
    const int width = combo->GetDropDownWidth() > 0 ? combo->GetDropDownWidth()
                                                    : (combo->GetWidth() > 0 ? combo->GetWidth() : 120);
    if (m_bSizedOnce) return CSize(width, m_nHeight);
    int recent = 0;
    CSymbolHistory& history = GetSymbolHistory();
    // Empty history entries are not counted, as MatchingRecent does not list them either.
    if (history.GetList())
        for (int i = 0; i < history.GetCount(); ++i) recent += history.GetAt(i).IsEmpty() ? 0 : 1;
    m_nHeight = symbolcombo::FirstDropHeight(history.GetWindowHeight(), recent, combo->GetDropDownItemCount(),
                                             ItemHeight(), GetMinimumHeight());
    m_bSizedOnce = TRUE;
    return CSize(width, m_nHeight);
}

// The grip is the bottom six pixels of the client area, one pixel in from either side, in client
// coordinates.
CRect CSymbolComboBoxList::GetGripRect() const {
    CRect rc;
    if (GetSafeHwnd()) GetClientRect(&rc);
    return CRect(rc.left + 1, rc.bottom - 6, rc.right - 1, rc.bottom);
}

void CSymbolComboBoxList::ShowNewRows() {
    // The highlighted row and the scroll position are indexes into the old rows and mean nothing
    // for the new ones.
    m_nHot = -1;
    m_nTop = 0;
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// Returns TRUE only if the press hit the grip, which tells the caller to stop handling it. Any
// other press leaves the state unchanged.
BOOL CSymbolComboBoxList::BeginResize(CPoint point) {
    if (!GetSafeHwnd() || !GetGripRect().PtInRect(point)) return FALSE;
    CRect rc;
    GetWindowRect(&rc);
    m_nHeight = rc.Height();
    // The distance from the pointer to the bottom edge is kept so the edge does not jump. A list
    // 200 high gripped at y 197 stores 3, and moving to y 247 then gives a height of 250.
    m_nGripOffset = rc.Height() - point.y;
    m_bResizing = TRUE;
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
    return TRUE;
}

void CSymbolComboBoxList::OnTrackLButtonDown(CPoint point) {
    if (BeginResize(point)) return;
    CXTPControlComboBoxList::OnTrackLButtonDown(point);
}

void CSymbolComboBoxList::OnTrackMouseMove(CPoint point) {
    // Without a drag, only the pointer shape changes over the grip, and the base class still
    // tracks the rows.
    if (!m_bResizing) {
        if (GetGripRect().PtInRect(point)) ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        CXTPControlComboBoxList::OnTrackMouseMove(point);
        return;
    }
    const int height = std::max(GetMinimumHeight(), point.y + m_nGripOffset);
    if (height == m_nHeight) return;
    m_nHeight = height;
    // Marks the height as settled, so the next layout returns the dragged value instead of working
    // out a first height.
    m_bSizedOnce = TRUE;
    CRect rc;
    GetWindowRect(&rc);
    SetWindowPos(nullptr, 0, 0, rc.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
}

// Releasing the button only ends a drag; rows are not chosen here, and without a drag nothing
// happens.
void CSymbolComboBoxList::OnTrackLButtonUp(CPoint) { EndResize(); }

// Ends a drag once; later calls return at the flag. The saved height is what CalcDynamicLayout
// reads from the history for a new list.
void CSymbolComboBoxList::EndResize() {
    if (!m_bResizing) return;
    m_bResizing = FALSE;
    CRect rc;
    if (GetSafeHwnd()) GetWindowRect(&rc);
    GetSymbolHistory().SaveWindowHeight(GetSafeHwnd() ? rc.Height() : m_nHeight);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CSymbolComboBoxList::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard) {
    // Tracking can stop while the grip is still held. Ending the drag here, before the base class
    // acts, still stores the height.
    if (!bMode) EndResize();
    CXTPControlComboBoxList::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
}

BOOL CSymbolComboBoxList::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    CSymbolComboBox* combo = Combo();
    if (!combo) return CXTPControlComboBoxList::OnHookKeyDown(nChar, lParam);
    if (combo->IsComposing()) return kKeyPassThrough;
    // Typed characters go on to the edit, so the user can keep typing with the list open.
    if (IsTypingKey(nChar) && HasFocus(combo->GetEditCtrl())) return kKeyPassThrough;
    switch (nChar) {
    case VK_TAB:
        // The drop-down closes; the typed text stays and the focus moves on.
        Choose(-1);
        combo->LeaveWhenClosed();
        return TRUE;
    case VK_RETURN:
        // The highlighted row replaces the typed text before the command is requested, because
        // that command works on the edit text. With no valid row highlighted, the typed text is
        // confirmed.
        if (m_nHot >= 0 && m_nHot < combo->GetCount()) combo->SetEditText(combo->GetListBoxText(m_nHot));
        Choose(-1);
        combo->ExecuteWhenClosed();
        return TRUE;
    case VK_ESCAPE:
        // With the focus in the edit the key is left unhandled here.
        if (HasFocus(combo->GetEditCtrl())) return FALSE;
        return CXTPControlComboBoxList::OnHookKeyDown(nChar, lParam);
    default: return CXTPControlComboBoxList::OnHookKeyDown(nChar, lParam);
    }
}

// Draws the id at the left and the symbol name in blue in a second column. An entry whose name
// cannot be found shows just its id.
void CSymbolComboBoxList::DrawEntry(CDC* pDC, int item, const CRect& row, BOOL selected) {
    CXTPControlComboBox* combo = m_pCombo;
    const CString entry = combo->GetListBoxText(item);
    if (selected) pDC->FillSolidRect(row, GetXtremeColor(XPCOLOR_HIGHLIGHT));
    pDC->SetTextColor(GetXtremeColor(selected ? XPCOLOR_HIGHLIGHT_TEXT : XPCOLOR_TOOLBAR_TEXT));
    CRect text(row.left + 3, row.top, row.right, row.bottom);
    pDC->DrawText(entry, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    CString name = NameOf(entry);
    if (name.IsEmpty()) return;
    // This name is drawn without DT_NOPREFIX, so a single ampersand would turn into an underline.
    // "A&B" becomes "A&&B" and appears as "A&B".
    name.Replace("&", "&&");
    pDC->SetTextColor(RGB(0, 0, 255));
    CRect nameRect(row.left + 3 + pDC->GetTextExtent(kIdColumnSample).cx, row.top, row.right, row.bottom);
    pDC->DrawText(name, &nameRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

// Paints from the client area and not from the rectangle passed in: background and border first,
// then the grip strip, then the rows above the strip.
void CSymbolComboBoxList::DrawCommandBar(CDC* pDC, CRect) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(rc, GetXtremeColor(XPCOLOR_POPUP_FACE));
    const COLORREF border = GetXtremeColor(XPCOLOR_MENUBAR_BORDER);
    pDC->Draw3dRect(rc, border, border);
    // The grip strip along the bottom edge.
    const CRect strip(rc.left + 1, rc.bottom - 6, rc.right - 1, rc.bottom - 1);
    pDC->FillSolidRect(strip, GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
    const int half = rc.Width() / 2;
    // Half the width of the dotted grip mark. A list 200 wide has half 100 and reach 32, so 16
    // dots 4 pixels apart; at width 60 the reach is 20, and at 20 or less there are none.
    const int reach = half > 42 ? 32 : std::max(0, half - 10);
    for (int x = rc.CenterPoint().x - reach; x < rc.CenterPoint().x + reach; x += 4) {
        pDC->FillSolidRect(x, strip.top + 2, 2, 2, GetXtremeColor(XPCOLOR_HIGHLIGHT_TEXT));
        pDC->FillSolidRect(x - 1, strip.top + 1, 2, 2, GetXtremeColor(XPCOLOR_3DSHADOW));
    }
    if (!m_pCombo) return;
    CFont* old = pDC->SelectObject(GetPaintManager()->GetRegularFont());
    pDC->SetBkMode(TRANSPARENT);
    const int h = ItemHeight();
    // Only rows that fit completely are drawn. At a client height of 184 and an item height of 18,
    // (184 - 6 - 1) / 18 gives 9. The inner max prevents a division by zero.
    const int rows = std::max(0, (strip.top - rc.top - 1) / std::max(1, h));
    for (int r = 0; r < rows; ++r) {
        const int i = m_nTop + r;
        if (i >= m_pCombo->GetCount()) break;
        const CRect row(rc.left + 1, rc.top + 1 + r * h, rc.right - 1, rc.top + 1 + (r + 1) * h);
        DrawEntry(pDC, i, row, i == m_nHot);
    }
    // The device context belongs to the caller, so its font is put back.
    pDC->SelectObject(old);
}

// ---------------------------------------------------------------- the searching box

IMPLEMENT_DYNCREATE(CGLNSymbolComboBox, CSymbolComboBox)

CGLNSymbolComboBox::CGLNSymbolComboBox() = default;

CGLNSymbolComboBox::CGLNSymbolComboBox(CWnd* pOwner) : CSymbolComboBox(pOwner) {}

CXTPControlComboBoxEditCtrl* CGLNSymbolComboBox::CreateEditControl() { return new CGLNSymbolEdit; }

CXTPControlComboBoxList* CGLNSymbolComboBox::CreateComboBoxList() { return new CGLNSymbolComboBoxList(m_pOwner); }

CGLNSymbolEdit* CGLNSymbolComboBox::GetSymbolEdit() const { return dynamic_cast<CGLNSymbolEdit*>(GetEditCtrl()); }

void CGLNSymbolComboBox::FillFromHistory(const CString& text) {
    // The edit text as it stands (no trimming) is the key and the highlight.
    m_strHighlight = text;
    CStringArray rows;
    // Null results mean recent symbols only, so these rows can be shown at once while a search is
    // still running.
    symbolcombo::SearchRows(text, nullptr, rows);
    ResetContent();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) AddString(rows[i]);
    // While the list is closed there is nothing to repaint.
    if (GetDroppedState())
        if (auto* list = dynamic_cast<CSymbolComboBoxList*>(GetComboBoxList())) list->ShowNewRows();
}

// Replaces the quick history rows with the combined list. The searched text becomes the highlight,
// so the bold part fits the rows shown.
void CGLNSymbolComboBox::FillWithResults(const CString& text, const CStringArray& ids) {
    m_strHighlight = text;
    CStringArray rows;
    symbolcombo::SearchRows(text, &ids, rows);
    ResetContent();
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) AddString(rows[i]);
    if (GetDroppedState())
        if (auto* list = dynamic_cast<CSymbolComboBoxList*>(GetComboBoxList())) list->ShowNewRows();
}

void CGLNSymbolComboBox::OnEditChanged() {
    // The grandparent is called on purpose: CSymbolComboBox::OnEditChanged would refill the list
    // from the history with the trimmed text.
    CXTPControlComboBox::OnEditChanged();
    // The list is filled by the edit's search timer.
    if (GetCurSel() == -1) OpenWhileTyping(FALSE);
}

// Opening by hand starts a search for the current text. Without an edit of the expected type, only
// the history can fill the list.
void CGLNSymbolComboBox::RefillForDropDown() {
    if (CGLNSymbolEdit* edit = GetSymbolEdit()) edit->StartSearch(GetEditText());
    else FillFromHistory(GetEditText());
}

// Finds the window that takes the symbol and reports its kind: 1 for a main frame, 2 for an
// ISymbolComboOwner, 0 for none. The nearest match among the parents wins; the stored owner and
// the bar's frame are tried only after that.
CWnd* CGLNSymbolComboBox::FindOwner(int* pKind) const {
    if (pKind) *pKind = 0;
    CWnd* start = GetEditCtrl() && GetEditCtrl()->GetSafeHwnd() ? static_cast<CWnd*>(GetEditCtrl())
                                                                 : static_cast<CWnd*>(GetParent());
    // The climb starts at the parent, so the starting window itself is not considered.
    for (CWnd* w = start && start->GetSafeHwnd() ? start->GetParent() : nullptr; w; w = w->GetParent()) {
        if (IsMainFrameWnd(w)) {
            if (pKind) *pKind = 1;
            return w;
        }
        if (dynamic_cast<ISymbolComboOwner*>(w)) {
            if (pKind) *pKind = 2;
            return w;
        }
    }
    // A box made for an own-box owner whose edit window is not made yet.
    if (dynamic_cast<ISymbolComboOwner*>(m_pOwner)) {
        if (pKind) *pKind = 2;
        return m_pOwner;
    }
    if (CWnd* frame = FrameOf(const_cast<CGLNSymbolComboBox*>(this))) {
        if (pKind) *pKind = 1;
        return frame;
    }
    return nullptr;
}

// Only leaves a request with the owner and starts nothing itself. TakeEntry therefore calls it
// before it asks for the command. Without an owner nothing happens.
void CGLNSymbolComboBox::RequestFullSearch() {
    int kind = 0;
    CWnd* owner = FindOwner(&kind);
    if (kind == 2) {
        if (auto* own = dynamic_cast<ISymbolComboOwner*>(owner)) own->RequestFullSearchNext();
        return;
    }
    if (auto* frame = dynamic_cast<IFrameSymbolEntry*>(owner)) frame->SetSymbolRequest(1);
}

void CGLNSymbolComboBox::FocusOwner() {
    // Unlike the base class, this also finds an ISymbolComboOwner among the parents, so the focus
    // returns to that window and not to the main frame around it.
    if (CWnd* owner = FindOwner()) owner->SetFocus();
}

// ---------------------------------------------------------------- its edit window

BEGIN_MESSAGE_MAP(CGLNSymbolEdit, CSymbolComboEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SYMBOLSEARCH_RESULT, OnSearchResult)
END_MESSAGE_MAP()

CGLNSymbolEdit::~CGLNSymbolEdit() = default;

void CGLNSymbolEdit::OnDestroy() {
    // A search still running would post to the window after its queue is
    // emptied: it forgets the window first.
    for (const auto& request : m_pending) request->DetachTarget();
    m_pending.clear();
    // Results already posted carry a heap object that OnSearchResult would have freed. They are
    // discarded after the requests were detached, so no new one can follow, and while the window
    // handle is still valid.
    DiscardQueuedSearchResults(m_hWnd);
    CSymbolComboEdit::OnDestroy();
}

CGLNSymbolComboBox* CGLNSymbolEdit::GlnCombo() const { return dynamic_cast<CGLNSymbolComboBox*>(m_pControl); }

void CGLNSymbolEdit::StartSearch(const CString& text) {
    CGLNSymbolComboBox* combo = GlnCombo();
    if (!combo) return;
    // Noted before the search starts: the timer compares against it to avoid a repeat, and
    // OnSearchResult uses it to recognise outdated answers.
    m_strLastSearched = text;
    // The recent matches appear at once, and remain the only rows if no search can be started.
    combo->FillFromHistory(text);
    if (!g_pStockMgr) return;
    CQVSymbolListMgr* listMgr = g_pStockMgr->GetSymbolListMgr();
    if (listMgr && g_pSysParam) {
        CUIntArray order;
        g_pSysParam->GetUserDefExchOrder(order);
        CString joined;
        // Builds a comma-separated list: the ids 3, 1 and 2 become "3,1,2". An empty order is not
        // loaded.
        for (INT_PTR i = 0; i < order.GetSize(); ++i) joined.AppendFormat(i ? ",%u" : "%u", order[i]);
        if (!joined.IsEmpty()) listMgr->LoadDefExchOrder(joined);
    }
    auto request = std::make_shared<CSymbolSearchRequest>(this, text, listMgr, g_pStockMgr->GetSymbolTableMgr(),
                                                          kSearchLimit);
    // The edit keeps a share of its own so that OnDestroy can reach requests that are still
    // running.
    m_pending.push_back(request);
    // The job holds a share of its own: the request lives until its run ends.
    auto* job = new std::shared_ptr<CSymbolSearchRequest>(request);
    POOLJOB entry;
    entry.nArg1 = CSymbolSearchRequest::kPoolValue;
    // A pool job carries plain integers only, so the shared pointer travels as the address of a
    // heap copy. That copy is deleted after the run, which keeps the request alive even if the
    // edit has dropped it.
    entry.pfnProc = [](uintptr_t value, uintptr_t held) {
        auto* share = reinterpret_cast<std::shared_ptr<CSymbolSearchRequest>*>(held);
        CSymbolSearchRequest::RunFromPool(value, reinterpret_cast<uintptr_t>(share->get()));
        delete share;
    };
    entry.nArg2 = reinterpret_cast<uintptr_t>(job);
    // A refused job never runs its procedure, so the copy has to be freed here and the request
    // just added is taken out again.
    if (!CThreadPool::Instance().Submit(&entry)) {
        delete job;
        m_pending.pop_back();
    }
}

LRESULT CGLNSymbolEdit::OnSearchResult(WPARAM wParam, LPARAM) {
    // The message hands over the result object, so it is freed on every path, outdated results
    // included.
    std::unique_ptr<CSymbolSearchResult> result(reinterpret_cast<CSymbolSearchResult*>(wParam));
    if (!result) return 0;
    CGLNSymbolComboBox* combo = GlnCombo();
    // An answer to an older text is ignored, and an empty answer leaves the recent matches in the
    // list. Case is ignored, as in OnTimer.
    if (combo && result->m_strText.CompareNoCase(m_strLastSearched) == 0 && result->m_ids.GetSize() > 0)
        combo->FillWithResults(result->m_strText, result->m_ids);
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        if ((*it)->GetText().CompareNoCase(result->m_strText) == 0) {
            // The iterator is invalid after the erase, so the loop must end here.
            m_pending.erase(it);
            break;
        }
    return 0;
}

void CGLNSymbolEdit::OnSetFocus(CWnd* pOldWnd) {
    CSymbolComboEdit::OnSetFocus(pOldWnd);
    // The timer runs only while the edit has the focus. Text already in the box is searched on the
    // first tick if it differs from m_strLastSearched.
    SetTimer(kSearchTimer, kSearchMs, nullptr);
}

void CGLNSymbolEdit::OnKillFocus(CWnd* pNewWnd) {
    CSymbolComboEdit::OnKillFocus(pNewWnd);
    // Resets the rows to all recent symbols and clears the highlight.
    if (CGLNSymbolComboBox* combo = GlnCombo()) combo->FillFromHistory(CString());
    // A late answer for a typed text no longer matches this empty value, and the same text is
    // searched anew when the focus returns.
    m_strLastSearched.Empty();
    KillTimer(kSearchTimer);
}

void CGLNSymbolEdit::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kSearchTimer) {
        CSymbolComboEdit::OnTimer(nIDEvent);
        return;
    }
    CString text;
    GetWindowText(text);
    // The text is polled rather than searched on each key, so quick typing between two ticks costs
    // one search. A change of case alone does not start another.
    if (text.CompareNoCase(m_strLastSearched) != 0) StartSearch(text);
}

void CGLNSymbolEdit::OnLButtonUp(UINT nFlags, CPoint point) {
    CSymbolComboEdit::OnLButtonUp(nFlags, point);
    // Done after the base handler, so a click ends with the whole text selected and the next key
    // replaces it.
    SetSel(0, -1);
}

// ---------------------------------------------------------------- its drop-down

IMPLEMENT_DYNCREATE(CGLNSymbolComboBoxList, CSymbolComboBoxList)

BEGIN_MESSAGE_MAP(CGLNSymbolComboBoxList, CSymbolComboBoxList)
END_MESSAGE_MAP()

CGLNSymbolComboBox* CGLNSymbolComboBoxList::FindCombo() const {
    if (auto* combo = dynamic_cast<CGLNSymbolComboBox*>(m_pCombo)) return combo;
    auto* frame = dynamic_cast<IFrameSymbolEntry*>(m_pOwner);
    auto* own = dynamic_cast<ISymbolComboOwner*>(m_pOwner);
    if (!frame && !own) return nullptr;
    for (BOOL show : {TRUE, FALSE}) {
        CWnd* edit = frame ? frame->FindSymbolEdit(0, show) : own->FindSymbolEdit(show);
        auto* gln = edit ? dynamic_cast<CGLNSymbolEdit*>(edit) : nullptr;
        CGLNSymbolComboBox* combo = gln ? gln->GlnCombo() : nullptr;
        // The first pass accepts a combo only if this very list belongs to it; the second accepts
        // whichever combo the owner names.
        if (combo && (show == FALSE || combo->GetComboBoxList() == this)) return combo;
    }
    return nullptr;
}

// Puts a row into effect and returns TRUE if that was done. A click beside the rows or on the
// separator returns FALSE and keeps the list open, while Enter in the same places confirms the
// typed text.
BOOL CGLNSymbolComboBoxList::TakeEntry(int item, BOOL byKey) {
    CGLNSymbolComboBox* combo = FindCombo();
    if (!combo) return FALSE;
    if (item < 0 || item >= combo->GetCount()) {
        if (!byKey) return FALSE;
        Choose(-1);
        combo->ExecuteWhenClosed();
        return TRUE;
    }
    const CString entry = combo->GetListBoxText(item);
    if (entry == kSymbolComboMore) {
        // The owner resolves the text by the complete symbol search.
        combo->RequestFullSearch();
        Choose(-1);
        combo->ExecuteWhenClosed();
        return TRUE;
    }
    if (entry == kSymbolComboSeparator) {
        if (!byKey) return FALSE;
        combo->SetEditText(combo->GetEditText());
    } else {
        combo->SetEditText(entry);
    }
    Choose(-1);
    combo->ExecuteWhenClosed();
    return TRUE;
}

// Routes keys while the list is open. Composition and typing go to the edit, Tab leaves, Enter
// takes the highlighted row, and the arrow and page keys move the highlight.
BOOL CGLNSymbolComboBoxList::OnHookKeyDown(UINT nChar, LPARAM lParam) {
    CGLNSymbolComboBox* combo = FindCombo();
    if (!combo) return CXTPControlComboBoxList::OnHookKeyDown(nChar, lParam);
    if (combo->IsComposing()) return kKeyPassThrough;
    if (IsTypingKey(nChar) && HasFocus(combo->GetEditCtrl())) return kKeyPassThrough;
    const bool alt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    const int count = combo->GetCount();
    switch (nChar) {
    case VK_ESCAPE:
        if (HasFocus(combo->GetEditCtrl())) return FALSE;
        return CXTPControlComboBoxList::OnHookKeyDown(nChar, lParam);
    case VK_TAB:
        Choose(-1);
        combo->LeaveWhenClosed();
        return TRUE;
    case VK_RETURN: return TakeEntry(m_nHot, TRUE);
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        // An empty list must stop here, since the clamp below needs an upper bound of at least 0.
        // Combinations with Alt are left unhandled.
        if (alt || count == 0) return FALSE;
        // A page is one row less than the visible count, so one row stays in view as a link, and
        // it is at least 1.
        const int page = std::max(1, combo->GetDropDownItemCount() - 1);
        const int step = nChar == VK_UP ? -1 : nChar == VK_DOWN ? 1 : nChar == VK_PRIOR ? -page : page;
        // Without a highlight, moving down starts at the first row and moving up at the last. With
        // 20 rows and a page of 9, Page Down from row 4 goes to 13, and from row 15 it stops at
        // 19.
        int next = std::clamp(m_nHot < 0 ? (step > 0 ? 0 : count - 1) : m_nHot + step, 0, count - 1);
        // The separator is stepped over in the same direction.
        if (combo->GetListBoxText(next) == kSymbolComboSeparator) {
            const int beyond = next + (step > 0 ? 1 : -1);
            // With the separator at row 5, Down from row 4 lands on 6. If there is no row beyond
            // it, the highlight stays where it was.
            next = beyond >= 0 && beyond < count ? beyond : m_nHot;
        }
        SetHotItem(next);
        return TRUE;
    }
    default: return FALSE;
    }
}

void CGLNSymbolComboBoxList::OnTrackLButtonDown(CPoint point) {
    // The grip is tested first, so a press that starts a resize does not choose a row.
    if (BeginResize(point)) return;
    TakeEntry(ItemFromPoint(point), FALSE);
}

void CGLNSymbolComboBoxList::DrawEntry(CDC* pDC, int item, const CRect& row, BOOL selected) {
    CGLNSymbolComboBox* combo = dynamic_cast<CGLNSymbolComboBox*>(m_pCombo);
    if (!combo) {
        CSymbolComboBoxList::DrawEntry(pDC, item, row, selected);
        return;
    }
    const CString entry = combo->GetListBoxText(item);
    const COLORREF text = GetXtremeColor(selected ? XPCOLOR_HIGHLIGHT_TEXT : XPCOLOR_TOOLBAR_TEXT);
    if (entry == kSymbolComboSeparator) {
        // A thin line across the middle of the row, drawn before the selection background so that
        // it is never shown highlighted.
        pDC->FillSolidRect(row.left + 2, row.CenterPoint().y, row.Width() - 4, 1, GetXtremeColor(XPCOLOR_TOOLBAR_TEXT));
        return;
    }
    if (selected) pDC->FillSolidRect(row, GetXtremeColor(XPCOLOR_HIGHLIGHT));
    CFont* regular = GetPaintManager()->GetRegularFont();
    LOGFONT lf{};
    // The bold fonts are derived from the regular one, so face and size agree and only weight and
    // underline differ.
    if (regular) regular->GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont bold;
    bold.CreateFontIndirect(&lf);
    if (entry == kSymbolComboMore) {
        lf.lfUnderline = TRUE;
        CFont boldUnder;
        boldUnder.CreateFontIndirect(&lf);
        CFont* old = pDC->SelectObject(&boldUnder);
        pDC->SetTextColor(RGB(0, 0, 255));
        CRect box(row.left + 3, row.top, row.right - 3, row.bottom);
        pDC->DrawText(CStrUtil::LoadResourceString(kStrMoreEntries), &box,
                      DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_END_ELLIPSIS);
        // The old font must be selected again before boldUnder goes out of scope, as a GDI font
        // should not be deleted while a device context uses it.
        pDC->SelectObject(old);
        return;
    }
    const CString highlight = combo->GetHighlightText();
    // A text with its first occurrence of the highlight in bold.
    auto draw = [&](const CString& s, int x, bool mayBold, COLORREF colour) {
        pDC->SetTextColor(colour);
        const int at = mayBold && !highlight.IsEmpty() ? s.Find(highlight) : -1;
        // Splits the text into before, match and after. "1234.XX" with highlight "23" gives "1",
        // "23" and "4.XX"; without a match the whole text is the first part. Find distinguishes
        // upper and lower case.
        const CString parts[3] = {at < 0 ? s : s.Left(at), at < 0 ? CString() : s.Mid(at, highlight.GetLength()),
                                  at < 0 ? CString() : s.Mid(at + highlight.GetLength())};
        for (int p = 0; p < 3; ++p) {
            if (parts[p].IsEmpty()) continue;
            CFont* old = pDC->SelectObject(p == 1 ? &bold : regular);
            CRect r(x, row.top, row.right, row.bottom);
            pDC->DrawText(parts[p], &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            // Measured while the part's own font is still selected, because bold text is wider and
            // the next part has to start right behind it.
            x += pDC->GetTextExtent(parts[p]).cx;
            pDC->SelectObject(old);
        }
        return at >= 0;
    };
    // The id is tried first, and the name gets the bold part only if the id had none, so at most
    // one of the two columns is highlighted.
    const bool idBold = draw(entry, row.left + 3, true, text);
    // The ampersands need no doubling here, since the drawing helper uses DT_NOPREFIX.
    CString name = NameOf(entry);
    if (name.IsEmpty()) return;
    const int nameLeft = row.left + 3 + pDC->GetTextExtent(kIdColumnSample).cx;
    draw(name, nameLeft, !idBold, RGB(0, 0, 255));
}
