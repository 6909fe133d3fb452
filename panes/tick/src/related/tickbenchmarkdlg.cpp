// The benchmark dialog of a tick pane.
#include "panes/tick/related/tickbenchmark.h"

#include "common/base/appwnd.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "win32/commctrl.h"
#include "win32/ctrl.h"

#include <string>
#include <utility>

namespace {

// Row i of the dialog edits custom slot i of list 0, so the two counts must agree. The controls of
// a row are found by adding i to the first id of their group.
constexpr int kRows = CTickBenchmarkList::kCustomSlots;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CTickBenchmarkList CopyOr(const CTickBenchmarkList* list, int kind)
{
    return list ? *list : CTickBenchmarkList(kind);
}

} // namespace

// The dialog holds two copies of both lists. Edits go into m_work, and OnOK copies them to
// m_result as its last step, so after a cancel GetList still gives the lists as they came in. A
// null list is replaced by an empty one of its kind.
CTickBenchmarkDlg::CTickBenchmarkDlg(bool showBenchmark, int listIndex, const CTickBenchmarkList* list0,
                                     const CTickBenchmarkList* list1, CWnd* parent)
    : CDialog(kBenchmarkDialog, parent), m_bShow(showBenchmark), m_nListIndex(listIndex), m_nShownIndex(listIndex),
      m_result{CopyOr(list0, 0), CopyOr(list1, 1)}, m_work{CopyOr(list0, 0), CopyOr(list1, 1)}
{
}

CTickBenchmarkDlg::~CTickBenchmarkDlg() = default;

// The pointer leads into the dialog object, so the caller must copy the list before the dialog
// goes away. An index other than 0 or 1 gives null.
CTickBenchmarkList* CTickBenchmarkDlg::GetList(int index)
{
    return index == 0 || index == 1 ? &m_result[static_cast<size_t>(index)] : nullptr;
}

// ------------------------------------------------------------------ small helpers

CString CTickBenchmarkDlg::ItemText(int id) const
{
    CString text;
    if (HWND item = Item(id)) {
        // Text beyond 255 characters is cut off here.
        char buffer[256] = {};
        ::GetWindowText(item, buffer, sizeof buffer);
        text = buffer;
    }
    return text;
}

bool CTickBenchmarkDlg::IsChecked(int id) const
{
    return ::SendMessage(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CTickBenchmarkDlg::SetChecked(int id, bool on)
{
    ::SendMessage(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The position in the combo isn't the list index, because FillCombo leaves out empty lists. If
// just list 1 has items, position 0 carries the item data 1. No selection gives -1.
int CTickBenchmarkDlg::ComboSelectionData() const
{
    HWND combo = Item(kListChoice);
    const LRESULT sel = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (sel < 0)
        return -1;
    return static_cast<int>(::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
}

int CTickBenchmarkDlg::RowOfEdit(HWND hwnd) const
{
    // The test of hwnd keeps a null focus from matching a control that doesn't exist, whose handle
    // would be null as well.
    for (int i = 0; hwnd && i < kRows; ++i)
        if (Item(kEditFirst + i) == hwnd)
            return i;
    return -1;
}

// ------------------------------------------------------------------ start

BOOL CTickBenchmarkDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto clientRect = [this](int id) {
        RECT r{};
        ::GetWindowRect(Item(id), &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    // Both rectangles must be taken before the first Relayout, which moves these controls for the
    // other list and needs the template places to put them back.
    m_rcList = clientRect(kCheckList);
    m_rcNote = clientRect(kNote);
    // The list shows a check box on each line.
    m_checks = std::make_unique<CCheckListBox>();
    // If the list box can't be subclassed, m_checks stays null. The methods that use it test for
    // that and then neither set nor read marks.
    if (!m_checks->SubclassDlgItem(kCheckList, this))
        m_checks.reset();
    // The show box must be set before FillCombo, which reads it to decide whether the combo is
    // enabled.
    SetChecked(kShow, m_bShow);
    FillCombo();
    ::EnableWindow(Item(kCheckList), m_bShow);
    const int p = ComboSelectionData();
    if (p == 0 || p == 1)
        FillCheckList(m_work[static_cast<size_t>(p)]);
    m_tooltip = std::make_unique<CQVToolTip>();
    const BOOL tips = m_tooltip->Create(this);
    const CString tip = LoadText(43610);
    for (int i = 0; i < kRows; ++i) {
        auto button = std::make_unique<CQVIconButton>();
        // A button that can't be attached is left out, and its place in m_pickButtons stays empty.
        if (!button->SubclassDlgItem(static_cast<UINT>(kPickFirst + i), this))
            continue;
        if (tips)
            m_tooltip->AddTool(button.get(), tip);
        // The picture alone: the search glass of the program's button strip.
        button->SetBitmap(kPickBitmap, 16, 16, kPickBitmapCell, RGB(0xC0, 0xC0, 0xC0));
        button->SetDisplayStyle(2, TRUE);
        // The member array keeps the button object alive as long as the dialog. Left in the local
        // pointer, it would be destroyed at the end of this pass while its window is still in use.
        // The address given to the tooltip stays valid through the move.
        m_pickButtons[static_cast<size_t>(i)] = std::move(button);
    }
    Relayout();
    FillRows();
    return TRUE;
}

void CTickBenchmarkDlg::FillCombo()
{
    HWND combo = Item(kListChoice);
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (int p = 0; p < 2; ++p) {
        // An empty list gets no line in the combo, so the user can't switch to it.
        if (m_work[static_cast<size_t>(p)].GetCount() == 0)
            continue;
        const CString text = LoadText(60520 + static_cast<UINT>(p));
        const LRESULT at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), p);
    }
    const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
    int chosen = -1;
    for (int i = 0; i < count && chosen < 0; ++i)
        if (::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == m_nListIndex)
            chosen = i;
    // When the wanted list has no line, the first line is taken. With index 1 and an empty list 1,
    // the combo holds just list 0 and selects it. With no lines at all chosen stays -1, which
    // clears the selection.
    if (chosen < 0 && count > 0)
        chosen = 0;
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    ::EnableWindow(combo, IsChecked(kShow) && count > 1);
}

void CTickBenchmarkDlg::FillCheckList(const CTickBenchmarkList& list)
{
    HWND box = Item(kCheckList);
    ::SendMessage(box, LB_RESETCONTENT, 0, 0);
    CCheckListBox* checks = m_checks.get();
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    for (int i = 0; i < list.GetCount(); ++i) {
        const CString id = list.GetSymbolAt(i);
        CString text;
        // A symbol that the table doesn't know, or knows with an empty text, is shown by its id.
        if (!table || !table->LookUpSymbolGetString(2, id, "", text) || text.IsEmpty())
            text = id;
        // StoreChecks reads line i back into item i, so the lines have to stay in the order of the
        // list.
        const LRESULT at = ::SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        if (checks && at >= 0)
            checks->SetCheck(static_cast<int>(at), list.IsCheckedAt(i) ? 1 : 0);
    }
}

void CTickBenchmarkDlg::StoreChecks(CTickBenchmarkList& list)
{
    HWND box = Item(kCheckList);
    CCheckListBox* checks = m_checks.get();
    const int lines = static_cast<int>(::SendMessage(box, LB_GETCOUNT, 0, 0));
    // When the box doesn't hold as many lines as the list has items, the lines can't be matched to
    // items by position, and the list keeps its marks.
    if (!checks || lines != list.GetCount())
        return;
    for (int i = 0; i < lines; ++i)
        list.SetCheckedAt(i, checks->GetCheck(i) == 1);
}

// The custom rows belong to list 0. For the other list they are hidden, and the check list and the
// note spread over the place they leave.
void CTickBenchmarkDlg::Relayout()
{
    const bool show = IsChecked(kShow);
    const bool rows = m_nShownIndex == 0;
    std::vector<int> rowControls = {kRowLabel, kRowLabel2};
    for (int i = 0; i < kRows; ++i) {
        rowControls.push_back(kPickFirst + i);
        rowControls.push_back(kEditFirst + i);
        rowControls.push_back(kRowCheckFirst + i);
    }
    for (int id : rowControls) {
        ::ShowWindow(Item(id), rows ? SW_SHOW : SW_HIDE);
        // The second label is shown and hidden with the rows but isn't greyed with them.
        if (id != kRowLabel2)
            ::EnableWindow(Item(id), show && rows);
    }
    if (rows) {
        ::MoveWindow(Item(kCheckList), m_rcList.left, m_rcList.top, m_rcList.right - m_rcList.left,
                     m_rcList.bottom - m_rcList.top, TRUE);
        ::MoveWindow(Item(kNote), m_rcNote.left, m_rcNote.top, m_rcNote.right - m_rcNote.left,
                     m_rcNote.bottom - m_rcNote.top, TRUE);
        return;
    }
    auto clientRect = [this](int id) {
        RECT r{};
        ::GetWindowRect(Item(id), &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    // Hidden controls keep their rectangles, so the labels still mark the free area. With a label
    // at left 10 and bottom 200, the second label at top 30 and the list ending at 300, the list
    // moves to 10, 30 and gets 290 by 170. The right edge is read from the list itself and doesn't
    // change, so a repeated call gives the same result.
    const RECT label = clientRect(kRowLabel);
    const RECT label2 = clientRect(kRowLabel2);
    const RECT list = clientRect(kCheckList);
    ::MoveWindow(Item(kCheckList), label.left, label2.top, list.right - label.left, label.bottom - label2.top, TRUE);
    ::MoveWindow(Item(kNote), label.left, m_rcNote.top, m_rcNote.right - label.left, m_rcNote.bottom - m_rcNote.top,
                 TRUE);
}

// Returns the code and the name with a blank between them, or an empty text if the symbol isn't
// found. With the code ABC.XY and the name Alpha, a default exchange gives "ABC Alpha" and another
// one "ABC.XY Alpha".
CString CTickBenchmarkDlg::GetRowDisplayText(const CString& id)
{
    // The symbol's record among the exchanges the quote library lists; a
    // symbol of a default exchange shows its code without the exchange part.
    CQVSymbolListMgr* symbols = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (id.IsEmpty() || !symbols)
        return CString();
    int exchanges = 0;
    const void* table = CStockKey::GetExchInfo(&exchanges);
    SymbolInfo info{};
    if (!symbols->GetSymbolInfo(id, table, exchanges, &info))
        return CString();
    // The record's fields have a fixed size and may fill it without a closing null, so the length
    // is limited by the size, and padding blanks at the end are dropped.
    auto field = [](const char* text, size_t size) {
        size_t n = 0;
        while (n < size && text[n])
            ++n;
        while (n > 0 && text[n - 1] == ' ')
            --n;
        return CString(std::string(text, n).c_str());
    };
    CString code = field(info.id, sizeof info.id);
    if (symbols->IsDefaultExchange(info.exchId)) {
        const int dot = code.Find('.');
        if (dot > 0)
            code = code.Left(dot);
    }
    CString text;
    text.Format("%s %s", static_cast<LPCSTR>(code), static_cast<LPCSTR>(field(info.name, sizeof info.name)));
    return text;
}

void CTickBenchmarkDlg::FillRows()
{
    const CTickBenchmarkList& list = m_work[0];
    for (int i = 0; i < kRows && i < list.GetCustomCount(); ++i) {
        const CString id = list.GetCustomSymbolAt(i);
        if (id.IsEmpty())
            continue;
        const CString text = GetRowDisplayText(id);
        // A symbol without display text leaves its row blank, and nothing is noted for the row.
        if (text.IsEmpty())
            continue;
        ::SetWindowText(Item(kEditFirst + i), text);
        m_rowIds[static_cast<size_t>(i)] = id;
        m_rowTexts[static_cast<size_t>(i)] = text;
        // A value that isn't empty marks the row as resolved before, which keeps ResolveRow from
        // ticking its box again after the user has cleared it.
        m_rowLastTexts[static_cast<size_t>(i)] = id;
        SetChecked(kRowCheckFirst + i, list.IsCustomCheckedAt(i));
    }
}

// ------------------------------------------------------------------ rows

BOOL CTickBenchmarkDlg::PickSymbol(const CString& text, CString& id, CString& rowText)
{
    // The results land in locals first, so a lookup that fails leaves the caller's id and text
    // alone.
    CString newId, display;
    if (!ResolveSymbolAndName(this, text, newId, display))
        return FALSE;
    id = newId;
    rowText = display;
    return TRUE;
}

// Tells whether another row already shows this text, ignoring case. A text equal to the row's own
// is accepted at once, so the loop needs no exception for row i.
bool CTickBenchmarkDlg::IsDuplicateRow(int i, const CString& rowText) const
{
    const CString own = ItemText(kEditFirst + i);
    if (rowText.CompareNoCase(own) == 0)
        return false;
    for (int k = 0; k < kRows; ++k)
        if (rowText.CompareNoCase(ItemText(kEditFirst + k)) == 0)
            return true;
    return false;
}

// Looks up the text of a row and, if it stands for a symbol not used in another row, puts the
// display text in the edit and notes the id. On failure the noted id and text of the row stay as
// they were.
BOOL CTickBenchmarkDlg::ResolveRowText(int i, bool fromPick)
{
    if (i < 0 || i >= kRows)
        return FALSE;
    CString text = ItemText(kEditFirst + i);
    // After a lookup the edit holds code and name, not what the user typed. If the pick button is
    // pressed with that text unchanged, the lookup gets an empty text in its place.
    if (fromPick && text.CompareNoCase(m_rowTexts[static_cast<size_t>(i)]) == 0)
        text.Empty();
    CString id, rowText;
    if (!PickSymbol(text, id, rowText))
        return FALSE;
    // This must run before the edit is written: IsDuplicateRow compares against the edit's present
    // text and would take the new text for the row's own.
    if (IsDuplicateRow(i, rowText)) {
        ShowMessageId(this, 63723, 0);
        ::SetFocus(Item(kEditFirst + i));
        return FALSE;
    }
    ::SetWindowText(Item(kEditFirst + i), rowText);
    m_rowIds[static_cast<size_t>(i)] = id;
    m_rowTexts[static_cast<size_t>(i)] = rowText;
    return TRUE;
}

// A lookup or message box can take the focus from the edit, and the kill-focus event would then
// post another resolve for the same row. m_bBusy stops that post and also refuses a nested call.
BOOL CTickBenchmarkDlg::GuardedResolve(int i, bool fromPick)
{
    if (m_bBusy)
        return FALSE;
    m_bBusy = TRUE;
    const BOOL r = ResolveRowText(i, fromPick);
    m_bBusy = FALSE;
    return r;
}

// Brings a row into a settled state after its edit or check box was used. TRUE means the row is
// either empty or resolved; OnOK stays open on FALSE.
BOOL CTickBenchmarkDlg::ResolveRow(int i, bool fromCheckBox)
{
    if (i < 0 || i >= kRows)
        return FALSE;
    HWND focus = ::GetFocus();
    HWND cancel = Item(IDCANCEL);
    // With the focus on Cancel, or in no window of this thread, no lookup is made, so the user can
    // leave the dialog with half a symbol typed in.
    if (!focus || !cancel || focus == cancel)
        return FALSE;
    const int other = RowOfEdit(focus);
    // The focus already sits in another row's edit. If the lookup fails it is pulled back to row
    // i, and without the busy flag the edit left behind would post a resolve of its own.
    const bool guard = other >= 0 && other != i;
    const BOOL wasBusy = m_bBusy;
    if (guard)
        m_bBusy = TRUE;
    const size_t r = static_cast<size_t>(i);
    const bool checked = IsChecked(kRowCheckFirst + i);
    const CString text = ItemText(kEditFirst + i);
    BOOL result = FALSE;
    // An unticked row without text counts as cleared by the user. Forgetting the id here is what
    // makes OnOK store an empty slot.
    if (!checked && text.IsEmpty()) {
        m_rowIds[r].Empty();
        m_rowTexts[r].Empty();
        m_rowLastTexts[r].Empty();
        result = TRUE;
    } else if (!fromCheckBox && focus == Item(kRowCheckFirst + i) && checked && text.IsEmpty()) {
        // The focus went from the empty edit to its ticked box. The click on the box calls this
        // method with fromCheckBox set and does the lookup, so this pass leaves the row alone.
        result = TRUE;
    } else {
        result = ResolveRowText(i, false);
        if (!result) {
            ::SetFocus(Item(kEditFirst + i));
        } else {
            // The first symbol entered in a row ticks its box, unless the focus is on that box and
            // the user is deciding there.
            if (m_rowLastTexts[r].IsEmpty() && !IsChecked(kRowCheckFirst + i) &&
                ::GetFocus() != Item(kRowCheckFirst + i))
                SetChecked(kRowCheckFirst + i, true);
            m_rowLastTexts[r] = ItemText(kEditFirst + i);
        }
    }
    if (guard)
        m_bBusy = wasBusy;
    return result;
}

// ------------------------------------------------------------------ events

BOOL CTickBenchmarkDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter in a row's edit looks up the symbol. Passed on, the key would reach the default button
    // and close the dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        const int row = RowOfEdit(pMsg->hwnd);
        if (row >= 0) {
            GuardedResolve(row, false);
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CTickBenchmarkDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Arrives through the message queue after an edit has lost the focus, so ResolveRow can see
    // with GetFocus where the focus went.
    if (message == kMsgResolveRow) {
        ResolveRow(static_cast<int>(wParam), false);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CTickBenchmarkDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id >= kPickFirst && id < kPickFirst + kRows && code == BN_CLICKED) {
        const int row = id - kPickFirst;
        // Must be read before the lookup, which fills the edit. A row that had text before keeps
        // its tick as the user set it.
        const bool wasEmpty = ItemText(kEditFirst + row).IsEmpty();
        if (GuardedResolve(row, true) && wasEmpty)
            SetChecked(kRowCheckFirst + row, true);
        return TRUE;
    }
    if (id >= kEditFirst && id < kEditFirst + kRows && code == EN_KILLFOCUS) {
        if (!m_bBusy)
            PostMessage(kMsgResolveRow, static_cast<WPARAM>(id - kEditFirst), 0);
        return TRUE;
    }
    if (id >= kRowCheckFirst && id < kRowCheckFirst + kRows && code == BN_CLICKED) {
        ResolveRow(id - kRowCheckFirst, true);
        return TRUE;
    }
    if (id == kShow && code == BN_CLICKED) {
        const bool show = IsChecked(kShow);
        const int count = static_cast<int>(::SendMessage(Item(kListChoice), CB_GETCOUNT, 0, 0));
        ::EnableWindow(Item(kListChoice), show && count > 1);
        ::EnableWindow(Item(kCheckList), show);
        Relayout();
        return TRUE;
    }
    if (id == kListChoice && code == CBN_SELCHANGE) {
        // The marks on screen belong to the list shown until now and must be stored before the box
        // is refilled. The combo already reports the new choice, so the old one comes from
        // m_nShownIndex.
        if (m_nShownIndex == 0 || m_nShownIndex == 1)
            StoreChecks(m_work[static_cast<size_t>(m_nShownIndex)]);
        const int p = ComboSelectionData();
        if (p == 0 || p == 1)
            FillCheckList(m_work[static_cast<size_t>(p)]);
        m_nShownIndex = p;
        Relayout();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CTickBenchmarkDlg::OnOK()
{
    // A row being edited is resolved first; a failure keeps the dialog open.
    const int focused = RowOfEdit(::GetFocus());
    if (focused >= 0) {
        // With the flag set, a focus change caused by a message during the lookup doesn't post a
        // second resolve.
        m_bBusy = TRUE;
        const BOOL r = ResolveRow(focused, false);
        m_bBusy = FALSE;
        if (!r)
            return;
    }
    if (IsChecked(kShow)) {
        // With the show box ticked at least one mark is required, otherwise the dialog stays open
        // with a message.
        bool any = false;
        CCheckListBox* checks = m_checks.get();
        const int lines = static_cast<int>(::SendMessage(Item(kCheckList), LB_GETCOUNT, 0, 0));
        for (int i = 0; checks && i < lines && !any; ++i)
            any = checks->GetCheck(i) == 1;
        // The custom rows count while they are shown (list 0).
        for (int i = 0; i < kRows && !any && m_nShownIndex == 0; ++i)
            any = IsChecked(kRowCheckFirst + i);
        if (!any) {
            ShowMessageId(this, 43516, 0);
            ::SetFocus(Item(IDOK));
            return;
        }
    }
    m_bShow = IsChecked(kShow);
    const int p = ComboSelectionData();
    // With nothing selected in the combo the earlier list index is kept.
    if (p >= 0)
        m_nListIndex = p;
    // The rows are written to list 0 whichever list is on screen, since hidden controls keep their
    // state.
    for (int i = 0; i < kRows; ++i) {
        m_work[0].SetCustomSymbolAt(i, m_rowIds[static_cast<size_t>(i)]);
        m_work[0].SetCustomCheckedAt(i, IsChecked(kRowCheckFirst + i));
    }
    if (p == 0 || p == 1)
        StoreChecks(m_work[static_cast<size_t>(p)]);
    // Reached after the last early return, so the result is replaced as a whole or not at all.
    m_result[0] = m_work[0];
    m_result[1] = m_work[1];
    CDialog::OnOK();
}

void CTickBenchmarkDlg::OnCancel()
{
    // Closing moves the focus, and a row's edit would otherwise post a resolve to a dialog that is
    // going away.
    m_bBusy = TRUE;
    CDialog::OnCancel();
}
