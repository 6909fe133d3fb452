// The chart style dialogs: the new style's name, the style choice and the
// style management with its check list and in-place editor.
#include "chart/chartstyledlg.h"

#include "common/base/appwnd.h"
#include "qvcommon/qvcommon.h"
#include "win32/afxwin.h"
#include "win32/encoding.h"
#include "zirevu/textutil.h"

#include <map>

namespace {

constexpr UINT kEmptyNameMessage = 63513;
constexpr UINT kLongNameMessage = 63514;
constexpr UINT kNameUsedMessage = 62971;

// A style name's length as the name edit counts it: bytes of the edition's
// code page.
int StyleNameBytes(const CString& name) {
    // The CString holds UTF-8, so its own length would count too much: "é" takes two bytes there
    // but one in code page 1252, and the limit is meant for the latter.
    return static_cast<int>(win32::FromUtf8(name.GetString(), CP_ACP).size());
}

CString LoadText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// The tip of a style list: always shown, without prefix characters, after
// 100 ms, at most 500 pixels wide; its text follows the item under the mouse.
std::unique_ptr<CToolTipCtrl> CreateListTip(CWnd* dlg, CListBox& list) {
    dlg->EnableToolTips(TRUE);
    auto tip = std::make_unique<CToolTipCtrl>();
    // A failed creation returns null and frees the control object. The dialogs store that null,
    // and TrackListTip tries again once it has a name to show.
    if (!tip->Create(dlg, TTS_ALWAYSTIP | TTS_NOPREFIX)) return nullptr;
    tip->Activate(TRUE);
    tip->SetDelayTime(100);
    tip->SetMaxTipWidth(500);
    tip->AddTool(&list, LPSTR_TEXTCALLBACK);
    return tip;
}

// A mouse move the dialog sees: relayed to the tip, which then names the
// item under the mouse (nothing over the list's empty part). A dialog whose
// tip is missing makes it for the first name it has to show.
void TrackListTip(std::unique_ptr<CToolTipCtrl>& tip, CWnd* dlg, CListBox& list, MSG* msg) {
    // Returns at once for every message but a mouse move, since PreTranslateMessage passes in each
    // message it gets.
    if (!list.GetSafeHwnd() || msg->message != WM_MOUSEMOVE) return;
    const bool hadTip = tip && tip->GetSafeHwnd();
    if (hadTip) tip->RelayEvent(msg);
    // The position is relative to the window the message is for, which may be the dialog or one of
    // its controls. It has to be mapped to the list's own coordinates before it can be compared
    // with the item rectangles.
    POINT p{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
    ::MapWindowPoints(msg->hwnd, list.m_hWnd, &p, 1);
    CString text;
    // Starting at the top row skips the items scrolled off above. If no rectangle holds the point,
    // the text stays empty, and that is what hides the tip below.
    for (int i = list.GetTopIndex(); i >= 0 && i < list.GetCount(); ++i) {
        CRect r;
        if (list.GetItemRect(i, &r) == LB_ERR) break;
        if (r.PtInRect(p)) {
            list.GetText(i, text);
            break;
        }
    }
    if (!hadTip) {
        if (text.IsEmpty()) return;
        tip = CreateListTip(dlg, list);
        if (!tip) return;
        // The new tip has not seen this mouse move, because the relay above ran before it existed.
        tip->RelayEvent(msg);
    }
    CString shown;
    tip->GetText(shown, &list);
    // Moves within one item end here, so the tip is not set again for each of them.
    if (text == shown) return;
    if (text.IsEmpty()) {
        // The text is emptied along with hiding the tip. Otherwise a return to the same item would
        // find its name still set and stop at the comparison above.
        tip->Pop();
        tip->UpdateTipText("", &list);
        return;
    }
    tip->UpdateTipText(text, &list);
    tip->Activate(TRUE);
}

// The window goes before the object that wraps it. Both dialogs call this from OnDestroy, ahead of
// the base class; a null tip is fine.
void DestroyListTip(std::unique_ptr<CToolTipCtrl>& tip) {
    if (tip && tip->GetSafeHwnd()) tip->DestroyWindow();
    tip.reset();
}

} // namespace

// ---- the new style's name ----

BEGIN_MESSAGE_MAP(CChartStyleNameDlg, CDialog)
    ON_CONTROL(EN_CHANGE, 1121, OnNameChange)
END_MESSAGE_MAP()

CChartStyleNameDlg::CChartStyleNameDlg(ChartStyleList* styles, CWnd* parent)
    : CDialog(kTemplate, parent), m_styles(styles) {}

BOOL CChartStyleNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* edit = GetDlgItem(kNameEdit)) {
        // The limit binds typing and pasting only. Text set by code can be longer, so ValidateName
        // measures the name again.
        edit->SendMessage(EM_LIMITTEXT, kMaxName);
        edit->SetWindowText(m_name);
        edit->SetFocus();
    }
    // FALSE tells the dialog manager that the focus has already been set; with TRUE it would move
    // it to its default control.
    return FALSE;
}

void CChartStyleNameDlg::OnNameChange() {
    CString text;
    GetDlgItemText(kNameEdit, text);
    // A warning only: the name is at its longest.
    if (StyleNameBytes(text) == kMaxName) ShowMessageId(this, kLongNameMessage, MB_ICONEXCLAMATION);
}

// Runs the checks in order and stops at the first that fails, with the focus back in the edit.
// m_name changes only when all have passed, so a refused name never reaches the caller. Trimming
// comes first: " abc " is taken as "abc", and blanks alone count as empty.
BOOL CChartStyleNameDlg::ValidateName() {
    CString name;
    GetDlgItemText(kNameEdit, name);
    name.Trim();
    CWnd* edit = GetDlgItem(kNameEdit);
    if (name.IsEmpty()) {
        ShowMessageId(this, kEmptyNameMessage, MB_ICONEXCLAMATION);
        if (edit) edit->SetFocus();
        return FALSE;
    }
    if (StyleNameBytes(name) > kMaxName) {
        // A text put in the edit past its limit.
        ShowMessageId(this, kLongNameMessage, MB_ICONEXCLAMATION);
        if (edit) edit->SetFocus();
        return FALSE;
    }
    if (!CCheckFileName::IsValidName(this, name.GetString(), 0)) {
        if (edit) edit->SetFocus();
        return FALSE;
    }
    // Contains ignores case, so "trend" is refused when "Trend" exists. Without a style list this
    // check is skipped.
    if (m_styles && m_styles->Contains(name)) {
        qvShowMessageStr(m_hWnd, LoadText(kNameUsedMessage).GetString(), 0);
        if (edit) edit->SetFocus();
        return FALSE;
    }
    m_name = name;
    return TRUE;
}

// Closes the dialog only for an accepted name; otherwise it stays open for another try.
void CChartStyleNameDlg::OnOK() {
    if (ValidateName()) EndDialog(IDOK);
}

// ---- the style choice ----

IMPLEMENT_DYNCREATE(CKChartSelGraDlg, CDialog)

BEGIN_MESSAGE_MAP(CKChartSelGraDlg, CDialog)
    ON_CONTROL(LBN_DBLCLK, 1225, OnListDblClk)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKChartSelGraDlg::CKChartSelGraDlg(ChartStyleList* styles, CWnd* parent)
    : CDialog(kTemplate, parent), m_styles(styles) {}

BOOL CKChartSelGraDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(kListId, this);
    m_tip = CreateListTip(this, m_list);
    for (int i = 0; m_styles && i < m_styles->GetCount(); ++i) m_list.AddString(m_styles->GetName(i));
    m_index = 0;
    // With an empty list this selects nothing, and OnOK then reads -1.
    m_list.SetCurSel(0);
    m_list.SetFocus();
    return FALSE;
}

// The list's mouse moves go to the list window and not to the dialog, so they are caught here,
// before they are dispatched.
BOOL CKChartSelGraDlg::PreTranslateMessage(MSG* msg) {
    TrackListTip(m_tip, this, m_list, msg);
    return CDialog::PreTranslateMessage(msg);
}

void CKChartSelGraDlg::OnDestroy() {
    DestroyListTip(m_tip);
    CDialog::OnDestroy();
}

// With nothing selected m_index is -1 and m_name empty, yet the dialog still ends with IDOK. A
// caller has to look at one of them before using the choice.
void CKChartSelGraDlg::OnOK() {
    m_index = m_list.GetCurSel();
    m_name.Empty();
    if (m_index >= 0) m_list.GetText(m_index, m_name);
    EndDialog(IDOK);
}

// ---- the in-place editor ----

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

// OnGetDlgCode claims all keys, so Tab and Enter arrive here instead of moving the focus or
// pressing the default button. While the editor shows, both commit the name and Escape is
// swallowed; other keys edit as usual.
void CInPlaceEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (IsWindowVisible()) {
        if (key == VK_TAB || key == VK_RETURN) {
            Commit();
            return;
        }
        if (key == VK_ESCAPE) return;
    }
    CEdit::OnKeyDown(key, repeat, flags);
}

void CInPlaceEdit::OnKillFocus(CWnd* newWnd) {
    CEdit::OnKillFocus(newWnd);
    // Leaving the editor commits it, like Enter. During a commit a message box may take the focus,
    // and m_committing keeps that from starting a second commit inside the first.
    if (IsWindowVisible() && !m_committing) Commit();
}

// Sends the trimmed text to the parent, the check list, whose OnEditCommit decides whether the
// editor closes. SendMessage returns only after the text has been handled, so a pointer into the
// local string is enough; a posted message would outlive it.
void CInPlaceEdit::Commit() {
    CString text;
    GetWindowText(text);
    m_committing = TRUE;
    text.Trim();
    if (CWnd* parent = GetParent())
        parent->SendMessage(kCommitMessage, reinterpret_cast<WPARAM>(text.GetString()), 0);
    m_committing = FALSE;
}

// ---- the check list ----

BEGIN_MESSAGE_MAP(CStyleCheckListBox, CCheckListBox)
    ON_MESSAGE(CInPlaceEdit::kCommitMessage, OnEditCommit)
    ON_WM_VSCROLL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CStyleCheckListBox::~CStyleCheckListBox() = default;

// Makes the one editor that serves all rows; a second call changes nothing. m_editor is set only
// after the window exists, so after a failure it stays null and StartEdit does nothing.
BOOL CStyleCheckListBox::CreateEditor() {
    if (m_editor) return TRUE;
    auto editor = std::make_unique<CInPlaceEdit>();
    const RECT none{0, 0, 0, 0};
    if (!editor->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | ES_AUTOHSCROLL, none, this, kEditorId))
        return FALSE;
    editor->LimitText(kMaxEdit);
    if (CWnd* owner = GetParent()) editor->SetFont(owner->GetFont());
    editor->ShowWindow(SW_HIDE);
    m_editor = std::move(editor);
    return TRUE;
}

// The editor's visibility is the editing state; there is no separate flag, so showing or hiding it
// anywhere else would change the answer.
BOOL CStyleCheckListBox::IsEditing() const { return m_editor && m_editor->IsWindowVisible(); }

void CStyleCheckListBox::StartEdit() {
    const int sel = GetCurSel();
    if (!m_editor || sel < 0) return;
    RECT item{};
    GetItemRect(sel, &item);
    // The text lies right of the check box, which is as wide as the row.
    const int box = item.bottom - item.top;
    CString text;
    GetText(sel, text);
    // The editor covers the text and leaves the check box free: a row 20 high that runs from 0 to
    // 200 gets an editor at 20, 180 wide.
    m_editor->MoveWindow(item.left + box, item.top, item.right - item.left - box, item.bottom - item.top);
    m_editor->SetWindowText(text);
    // The whole name is selected, so the first key typed replaces it.
    m_editor->SetSel(0, -1);
    m_editor->SendMessage(EM_SCROLLCARET);
    m_editor->ShowWindow(SW_SHOW);
    m_editor->SetFocus();
}

// Closes the editor without a commit, so the row keeps the name it has.
void CStyleCheckListBox::CancelEdit() {
    if (!m_editor) return;
    m_editor->SetWindowText("");
    m_editor->ShowWindow(SW_HIDE);
}

// Takes the editor's text through two messages to the dialog: the first asks whether the name may
// be used for the selected row, the second puts it there. Only after the second does the editor
// close.
LRESULT CStyleCheckListBox::OnEditCommit(WPARAM wParam, LPARAM) {
    const CString text = wParam ? reinterpret_cast<const char*>(wParam) : "";
    const int sel = GetCurSel();
    CWnd* dlg = GetParent();
    // A nonzero answer means refused, and a list without a parent counts as refused too.
    const BOOL refused =
        dlg ? dlg->SendMessage(kValidateMessage, reinterpret_cast<WPARAM>(text.GetString()), sel) != 0 : TRUE;
    // The file-name rules speak for themselves only when the dialog took the
    // name (an empty name has had its message).
    const BOOL valid = refused ? CCheckFileName::CheckName(text.GetString()) == 0
                               : CCheckFileName::IsValidName(this, text.GetString(), 1);
    if (refused || !valid) {
        // A refused name that is neither empty nor against the file-name rules can only be a
        // duplicate here, and the dialog leaves that message to this line.
        if (!text.IsEmpty() && valid) qvShowMessageStr(m_hWnd, LoadText(kNameUsedMessage).GetString(), 0);
        if (m_editor) {
            CString current;
            // The row's present name goes back into the editor, which stays open and selected for
            // another try. The row itself has not changed yet.
            if (sel >= 0) GetText(sel, current);
            m_editor->SetWindowText(current);
            m_editor->SetFocus();
            m_editor->SetSel(0, -1);
        }
        return 0;
    }
    if (dlg) dlg->SendMessage(kRenameMessage, reinterpret_cast<WPARAM>(text.GetString()), sel);
    if (IsEditing()) CancelEdit();
    return 0;
}

// The editor does not move with the rows, so scrolling would leave it over another item. The edit
// is dropped before the list scrolls.
void CStyleCheckListBox::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (IsEditing()) CancelEdit();
    CCheckListBox::OnVScroll(code, pos, bar);
}

void CStyleCheckListBox::OnDestroy() {
    if (m_editor && m_editor->GetSafeHwnd()) m_editor->DestroyWindow();
    m_editor.reset();
    CCheckListBox::OnDestroy();
}

// ---- the style management ----

IMPLEMENT_DYNCREATE(CKChartGraSetDlg, CDialog)

BEGIN_MESSAGE_MAP(CKChartGraSetDlg, CDialog)
    ON_BN_CLICKED(1101, OnRename)
    ON_BN_CLICKED(1102, OnDelete)
    ON_BN_CLICKED(1103, OnMoveUp)
    ON_BN_CLICKED(1104, OnMoveDown)
    ON_CONTROL(LBN_SELCHANGE, 1226, OnSelChange)
    ON_MESSAGE(CStyleCheckListBox::kValidateMessage, OnValidateName)
    ON_MESSAGE(CStyleCheckListBox::kRenameMessage, OnRenameItem)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKChartGraSetDlg::CKChartGraSetDlg(ChartStyleList* styles, int startIndex, CWnd* parent)
    : CDialog(kTemplate, parent), m_styles(styles), m_start(startIndex) {}

// Adds one row with everything it carries: name, record and check. An index of -1 appends. The
// record is not copied; the row points into the style list's map, which therefore must not change
// while rows are in use. The cast is there only because item data is not const.
void CKChartGraSetDlg::PutItem(int at, const CString& text, const CKChartModeData* record, int check) {
    const int i = m_list.InsertString(at, text);
    if (i < 0) return;
    m_list.SetItemDataPtr(i, const_cast<CKChartModeData*>(record));
    m_list.SetCheck(i, check);
    // Rows are 4 pixels higher than the measured height, so 16 becomes 20.
    if (m_itemHeight > 0) m_list.SetItemHeight(i, static_cast<UINT>(m_itemHeight + 4));
}

BOOL CKChartGraSetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(kListId, this);
    m_list.SetFont(GetFont());
    // The editor is a child of the list, so the list has to be subclassed first; it takes the
    // dialog's font.
    m_list.CreateEditor();
    m_tip = CreateListTip(this, m_list);
    m_list.ResetContent();
    // Measured before the first PutItem, which sizes each row from it.
    m_itemHeight = m_list.GetItemHeight(0);
    for (int i = 0; m_styles && i < m_styles->GetCount(); ++i) {
        const CString name = m_styles->GetName(i);
        const CKChartModeData* record = m_styles->GetStyle(name);
        // A name without a record gets no row, as there would be nothing to write back for it in
        // OnOK.
        if (record) PutItem(-1, name, record, m_styles->IsChecked(name) ? 1 : 0);
    }
    // An index without a row leaves nothing selected, and UpdateButtons then gets -1.
    m_list.SetCurSel(m_start);
    UpdateButtons(m_list.GetCurSel());
    if (m_list.GetCount() == 0) {
        GetDlgItem(kDelete)->EnableWindow(FALSE);
        GetDlgItem(kRename)->EnableWindow(FALSE);
    }
    return TRUE;
}

BOOL CKChartGraSetDlg::PreTranslateMessage(MSG* msg) {
    TrackListTip(m_tip, this, m_list, msg);
    return CDialog::PreTranslateMessage(msg);
}

void CKChartGraSetDlg::OnDestroy() {
    DestroyListTip(m_tip);
    CDialog::OnDestroy();
}

// Sets the two move buttons for the selected row. With three rows, row 0 can only go down, row 2
// only up and row 1 both ways; a single row can do neither. Delete and Rename are not handled here
// but where the list becomes empty.
void CKChartGraSetDlg::UpdateButtons(int sel) {
    const int count = m_list.GetCount();
    BOOL up = TRUE;
    BOOL down = TRUE;
    if (sel < 0 || sel >= count) up = down = FALSE;
    if (sel == 0) up = FALSE;
    if (sel == count - 1) down = FALSE;
    GetDlgItem(kUp)->EnableWindow(up);
    GetDlgItem(kDown)->EnableWindow(down);
    m_list.EnableWindow(count > 0);
}

void CKChartGraSetDlg::OnRename() {
    if (m_list.GetCurSel() >= 0) m_list.StartEdit();
}

// Removes the row only; the style list keeps the style until OnOK.
void CKChartGraSetDlg::OnDelete() {
    const int sel = m_list.GetCurSel();
    if (sel < 0) return;
    // The editor belongs to the selected row, so it closes before that row goes.
    m_list.CancelEdit();
    m_list.DeleteString(static_cast<UINT>(sel));
    // The selection moves to the row above: deleting row 3 selects 2, and deleting row 0 selects
    // the new row 0.
    const int next = sel == 0 ? 0 : sel - 1;
    m_list.SetCurSel(m_list.GetCount() > 0 ? next : -1);
    m_list.SetFocus();
    if (m_list.GetCount() == 0) {
        GetDlgItem(kDelete)->EnableWindow(FALSE);
        GetDlgItem(kRename)->EnableWindow(FALSE);
    }
    UpdateButtons(m_list.GetCurSel());
}

// Moves the selected row by deleting it and inserting it again, so its text, record and check are
// read first. The target needs no correction for the deleted row: moving A down in A, B, C leaves
// B, C, and inserting at 1 gives B, A, C.
void CKChartGraSetDlg::Move(int step) {
    const int s = m_list.GetCurSel();
    const int t = s + step;
    if (s < 0 || t < 0 || t >= m_list.GetCount()) return;
    CString text;
    m_list.GetText(s, text);
    auto* record = static_cast<const CKChartModeData*>(m_list.GetItemDataPtr(s));
    const int check = m_list.GetCheck(s);
    m_list.DeleteString(static_cast<UINT>(s));
    PutItem(t, text, record, check);
    m_list.SetCurSel(t);
    UpdateButtons(t);
}

// Returns 1 to refuse the name for the row in lParam and 0 to accept it. Only the empty name gets
// its message here; for a duplicate the check list shows one.
LRESULT CKChartGraSetDlg::OnValidateName(WPARAM wParam, LPARAM lParam) {
    CString name = wParam ? reinterpret_cast<const char*>(wParam) : "";
    name.Trim();
    if (name.IsEmpty()) {
        ShowMessageId(this, kEmptyNameMessage, MB_ICONEXCLAMATION);
        return 1;
    }
    // Only the other items count: an item may keep its own name.
    for (int i = 0; i < m_list.GetCount(); ++i) {
        if (i == static_cast<int>(lParam)) continue;
        CString other;
        m_list.GetText(i, other);
        // Case is ignored, as in the style list's own lookup, so "trend" and "Trend" cannot both
        // be rows.
        if (other.CompareNoCase(name) == 0) return 1;
    }
    return 0;
}

// A list box cannot change an item's text, so the row is deleted and inserted again at the same
// place with its old record and check. The deletion also drops the selection, which OnEditCommit
// and the buttons rely on, so it is set again.
LRESULT CKChartGraSetDlg::OnRenameItem(WPARAM wParam, LPARAM lParam) {
    const int i = static_cast<int>(lParam);
    if (i < 0 || i >= m_list.GetCount() || !m_list.GetItemDataPtr(i)) return 0;
    const CString name = wParam ? reinterpret_cast<const char*>(wParam) : "";
    auto* record = static_cast<const CKChartModeData*>(m_list.GetItemDataPtr(i));
    const int check = m_list.GetCheck(i);
    m_list.DeleteString(static_cast<UINT>(i));
    PutItem(i, name, record, check);
    m_list.SetCurSel(i);
    return 0;
}

void CKChartGraSetDlg::OnOK() {
    // An edit still open is committed first, so that an accepted name is in its row before the
    // rows are read.
    if (m_list.IsEditing()) m_list.GetEditor()->Commit();
    if (!m_styles) {
        EndDialog(IDOK);
        return;
    }
    // The records are copied before the list's map is replaced under them.
    std::map<CString, CKChartModeData> styles;
    // The map sorts by name, so the order of the rows is kept apart in this vector.
    std::vector<std::pair<CString, int>> items;
    for (int i = 0; i < m_list.GetCount(); ++i) {
        auto* record = static_cast<const CKChartModeData*>(m_list.GetItemDataPtr(i));
        if (!record) continue;
        CString name;
        m_list.GetText(i, name);
        styles.emplace(name, *record);
        items.emplace_back(name, m_list.GetCheck(i) ? 1 : 0);
    }
    // From here on the record pointers in the rows are no longer valid, as the map they point into
    // has new contents.
    m_styles->ReplaceStyles(styles);
    m_styles->ClearNames();
    // Names are appended in row order, which is the order in which Save numbers the styles.
    for (const auto& item : items) m_styles->AppendName(item.first);
    m_start = m_list.GetCurSel();
    for (const auto& item : items) m_styles->SetChecked(item.first, item.second);
    m_styles->Save();
    EndDialog(IDOK);
}
