// The title dialogs: the column editor and the list of column sets.
#include "qvtitle/qvtitle.h"
#include "qvtitle/titledlg.h"

#include "win32/dlg.h"
#include "win32/encoding.h"
#include "win32/msgbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace qvtitle;

bool Simplified() { return win32::GetACP() == CP_GB2312; }
// Chooses between two literals at each call; the result points to one of them and needs no
// freeing.
const char* T(const char* tw, const char* cn) { return Simplified() ? cn : tw; }

// Removes ASCII blanks only; a text of nothing but blanks becomes empty, which OnOK then refuses
// as a name.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Reads at most 511 bytes, as the buffer also holds the terminator.
std::string ItemText(HWND dlg, int id) {
    char buf[512] = {};
    ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
    return buf;
}

// Counts up to the first empty slot, which works because ids are packed from the front. {17, 22,
// 0} gives 2, which is also the index where the next stacked id goes.
int Count(const QVTitleField& f) {
    int n = 0;
    while (n < 3 && f.fid[n] > 0) ++n;
    return n;
}

// `fid` must be a real id: 0 would match any column with an empty slot.
bool Holds(const QVTitleField& f, int fid) {
    for (int k = 0; k < 3; ++k)
        if (f.fid[k] == fid) return true;
    return false;
}

// Builds the text form that the CQVTitle constructor parses: {1} and {17, 22} become "1,17/22".
// Each column must hold at least one id.
std::string FieldList(const std::vector<QVTitleField>& columns) {
    std::string s;
    for (const QVTitleField& f : columns) {
        if (!s.empty()) s += ',';
        for (int k = 0; k < Count(f); ++k) {
            if (k) s += '/';
            s += std::to_string(f.fid[k]);
        }
    }
    return s;
}

// What the editor starts from and what it hands back.
struct EditState {
    std::string name;
    int cycle = 10;
    // The column list on screen shows these in the same order, so a row number there is an index
    // here.
    std::vector<QVTitleField> columns;
};

// Edits a copy of a set and only reads the manager, to fill lists and compare names. Storing the
// result is left to DoTitleEditUI and DoTitleNewUI, which read Result() after IDOK.
class CTitleEditDlg : public CDialog {
public:
    // `selfId` is the id of the set being edited, which the check for equal names leaves out. It
    // is empty for a new set; sets in the list have an id, so the new name is then compared with
    // all of them.
    CTitleEditDlg(const RODIvuviRer& mgr, EditState state, std::string selfId, bool readOnly, bool isNew, CWnd* parent)
        : CDialog(kEditDialog, parent), m_mgr(mgr), m_state(std::move(state)), m_selfId(std::move(selfId)),
          m_readOnly(readOnly), m_new(isNew) {}

    // Use it only after IDOK: the columns change with each click, even if the dialog is cancelled
    // later, while name and seconds are taken over in OnOK.
    const EditState& Result() const { return m_state; }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_new) ::SetWindowText(m_hWnd, T("新增欄位組合", "新增栏位组合"));
        ::SetDlgItemText(m_hWnd, kEditName, m_state.name.c_str());
        ::SetDlgItemInt(m_hWnd, kEditCycle, static_cast<UINT>(m_state.cycle), FALSE);
        // The combo's row number is used later as an index into m_groups, so both must keep the
        // same order.
        m_mgr.GetFieldGroupNames(m_groups);
        HWND combo = ::GetDlgItem(m_hWnd, kEditGroup);
        for (const QVFieldGroup& g : m_groups)
            ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g.name.GetString()));
        ::SendMessage(combo, CB_SETCURSEL, 0, 0);
        // Called by hand because CB_SETCURSEL sends no CBN_SELCHANGE. It must come after the
        // selection, which it reads.
        FillFields();
        // the last column selected: a field added goes to the end
        FillColumns(static_cast<int>(m_state.columns.size()) - 1);
        if (m_readOnly) {
            ::SetDlgItemText(m_hWnd, kEditNote,
                             T("系統欄位組合不能修改，請用「新增」建立自己的組合。",
                               "系统栏位组合不能修改，请用「新增」建立自己的组合。"));
            // The group combo and both lists stay enabled, so a system set can still be looked
            // through.
            for (int id : {kEditName, kEditCycle, kEditAdd, kEditStack, kEditRemove, kEditUp, kEditDown, static_cast<int>(IDOK)})
                ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
        }
        // The name box is disabled in a read-only run and cannot take the focus, so the column
        // list gets it.
        HWND name = ::GetDlgItem(m_hWnd, m_readOnly ? kEditColumns : kEditName);
        ::SetFocus(name);
        if (!m_readOnly) ::SendMessage(name, EM_SETSEL, 0, -1);
        // FALSE tells the dialog manager that the focus is already set; with TRUE it would move it
        // to its own first control.
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // Stands before the read-only tests, since browsing the groups is allowed for system sets
        // too.
        if (id == kEditGroup && code == CBN_SELCHANGE) {
            FillFields();
            return TRUE;
        }
        if (!m_readOnly && code == BN_CLICKED) {
            switch (id) {
            case kEditAdd: AddField(false); return TRUE;
            case kEditStack: AddField(true); return TRUE;
            case kEditRemove: RemoveColumn(); return TRUE;
            case kEditUp: MoveColumn(-1); return TRUE;
            case kEditDown: MoveColumn(1); return TRUE;
            default: break;
            }
        }
        // The lists are still enabled in a read-only run, so a double click must be tested for
        // m_readOnly like the buttons.
        if (!m_readOnly && code == LBN_DBLCLK) {
            if (id == kEditFields) {
                AddField(false);
                return TRUE;
            }
            if (id == kEditColumns) {
                RemoveColumn();
                return TRUE;
            }
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    // Checks name, seconds and columns in turn and stops at the first refusal with the dialog
    // still open. The manager is not touched here.
    void OnOK() override {
        // Ending with IDOK would make DoTitleEditUI go on to build an edited set, so a read-only
        // run does not get past this line.
        if (m_readOnly) return;
        const char* caption = T("欄位組合", "栏位组合");
        const std::string name = Trim(ItemText(m_hWnd, kEditName));
        if (name.empty()) return Refuse(kEditName, T("請輸入欄位組合的名稱。", "请输入栏位组合的名称。"), caption);
        // The limit applies to the size after win32::FromUtf8, not to the UTF-8 bytes in `name`. A
        // size of exactly 64 passes.
        if (win32::FromUtf8(name).size() > 64)
            return Refuse(kEditName, T("名稱過長。", "名称过长。"), caption);
        // Names of system sets count as taken too. They are compared without the "*" that the
        // chooser shows.
        for (int i = 0; i < m_mgr.GetCount(); ++i) {
            const CQVTitle* t = m_mgr.GetTitle(i);
            if (t && t->GetID() != m_selfId.c_str() && t->GetName() == name.c_str())
                return Refuse(kEditName, T("已有同名的欄位組合。", "已有同名的栏位组合。"), caption);
        }
        // `ok` turns FALSE for an empty or non-numeric box and on overflow. The number is read as
        // unsigned, so a minus sign is refused as well.
        BOOL ok = FALSE;
        const UINT cycle = ::GetDlgItemInt(m_hWnd, kEditCycle, &ok, FALSE);
        if (!ok || cycle < static_cast<UINT>(kMinCycle) || cycle > static_cast<UINT>(kMaxCycle))
            return Refuse(kEditCycle, T("更新秒數須介於 1 與 3600 之間。", "更新秒数须介于 1 与 3600 之间。"), caption);
        if (m_state.columns.empty())
            return Refuse(kEditFields, T("請至少選擇一個欄位。", "请至少选择一个栏位。"), caption);
        // Written only after the last check, so a refused OK leaves the name and seconds in the
        // state as they were.
        m_state.name = name;
        m_state.cycle = static_cast<int>(cycle);
        CDialog::OnOK();
    }

private:
    // Shows the reason and takes the user back to the control at fault. It returns void so that
    // OnOK can leave with `return Refuse(...)`.
    void Refuse(int focus, const char* text, const char* caption) {
        ::MessageBox(m_hWnd, text, caption, MB_OK | MB_ICONEXCLAMATION);
        HWND item = ::GetDlgItem(m_hWnd, focus);
        ::SetFocus(item);
        ::SendMessage(item, EM_SETSEL, 0, -1);
    }

    // Gives -1 (LB_ERR) when no row is selected; callers must test for that before using it as an
    // index.
    int Selected(int id) const { return static_cast<int>(::SendDlgItemMessage(m_hWnd, id, LB_GETCURSEL, 0, 0)); }

    // An id without a name is shown as its number, so that a set read from a file with such an id
    // still has a readable row: {17, 4} shows as "買價一/4".
    std::string ColumnText(const QVTitleField& f) const {
        std::string s;
        for (int k = 0; k < Count(f); ++k) {
            if (k) s += '/';
            CString n = m_mgr.GetFieldName(f.fid[k]);
            s += n.IsEmpty() ? std::to_string(f.fid[k]) : std::string(n.GetString());
        }
        return s;
    }

    // Fills the list on screen and m_fields side by side, so that row i stands for the id
    // m_fields[i]. Both are emptied first, also when no group is selected.
    void FillFields() {
        const int g = static_cast<int>(::SendDlgItemMessage(m_hWnd, kEditGroup, CB_GETCURSEL, 0, 0));
        HWND list = ::GetDlgItem(m_hWnd, kEditFields);
        ::SendMessage(list, LB_RESETCONTENT, 0, 0);
        m_fields.clear();
        if (g < 0 || g >= static_cast<int>(m_groups.size())) return;
        CUIntArray fids;
        m_mgr.GetFieldGroupContent(m_groups[static_cast<size_t>(g)].id, fids);
        for (INT_PTR i = 0; i < fids.GetSize(); ++i) {
            const int fid = static_cast<int>(fids.GetAt(i));
            ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_mgr.GetFieldName(fid).GetString()));
            m_fields.push_back(fid);
        }
        if (!m_fields.empty()) ::SendMessage(list, LB_SETCURSEL, 0, 0);
    }

    // Redraws all rows from m_state.columns. It must follow each change of the columns, as the row
    // numbers are used as indexes into them. The reset drops the selection, so the caller passes
    // the row to select, or -1 for none.
    void FillColumns(int select) {
        HWND list = ::GetDlgItem(m_hWnd, kEditColumns);
        ::SendMessage(list, LB_RESETCONTENT, 0, 0);
        for (const QVTitleField& f : m_state.columns)
            ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ColumnText(f).c_str()));
        if (select >= 0) ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
    }

    // The chosen field as a new column after the selected one (or last), or
    // stacked into the selected column.
    void AddField(bool stack) {
        const int row = Selected(kEditFields);
        if (row < 0 || row >= static_cast<int>(m_fields.size())) return (void)::MessageBeep(MB_ICONEXCLAMATION);
        const int fid = m_fields[static_cast<size_t>(row)];
        const int col = Selected(kEditColumns);
        if (stack) {
            if (col < 0) return (void)::MessageBeep(MB_ICONEXCLAMATION);
            QVTitleField& f = m_state.columns[static_cast<size_t>(col)];
            // When stacking, only the target column is searched for the field, while a new column
            // is refused if any column already holds it.
            if (Count(f) >= 3 || Holds(f, fid)) return (void)::MessageBeep(MB_ICONEXCLAMATION);
            // Count gives the first free slot: for {17, 0, 0} the id goes into slot 1.
            f.fid[Count(f)] = fid;
            FillColumns(col);
            return;
        }
        for (const QVTitleField& f : m_state.columns)
            if (Holds(f, fid)) return (void)::MessageBeep(MB_ICONEXCLAMATION);   // already shown
        if (static_cast<int>(m_state.columns.size()) >= kMaxColumns) return (void)::MessageBeep(MB_ICONEXCLAMATION);
        QVTitleField f;
        f.fid[0] = fid;
        // With three columns and row 0 selected the new one goes in at 1; with no selection it
        // goes in at 3, the end. FillColumns then selects it, so repeated adding keeps the order
        // of the clicks.
        const int at = col < 0 ? static_cast<int>(m_state.columns.size()) : col + 1;
        m_state.columns.insert(m_state.columns.begin() + at, f);
        FillColumns(at);
    }

    void RemoveColumn() {
        const int col = Selected(kEditColumns);
        if (col < 0) return (void)::MessageBeep(MB_ICONEXCLAMATION);
        m_state.columns.erase(m_state.columns.begin() + col);
        const int n = static_cast<int>(m_state.columns.size());
        // Keeps the same row number, or the new last row if the end was removed: taking row 2 of
        // three leaves n = 2 and selects min(2, 1) = 1.
        FillColumns(n == 0 ? -1 : std::min(col, n - 1));
    }

    // Swaps the selected column with its neighbour (-1 up, 1 down) and moves the selection along,
    // so the button can be pressed repeatedly.
    void MoveColumn(int step) {
        const int col = Selected(kEditColumns);
        const int to = col + step;
        // `col` needs its own test: with no selection it is -1, and a step of 1 would make `to` a
        // valid-looking 0.
        if (col < 0 || to < 0 || to >= static_cast<int>(m_state.columns.size()))
            return (void)::MessageBeep(MB_ICONEXCLAMATION);
        std::swap(m_state.columns[static_cast<size_t>(col)], m_state.columns[static_cast<size_t>(to)]);
        FillColumns(to);
    }

    // A reference, so the manager must outlive the dialog; the dialogs run modally inside its own
    // methods.
    const RODIvuviRer& m_mgr;
    EditState m_state;
    std::string m_selfId;
    bool m_readOnly;
    bool m_new;
    std::vector<QVFieldGroup> m_groups;
    std::vector<int> m_fields;   // fids of the field list's rows
};

// Copies the set into the editor's form, so that edits do not reach the manager's set before OK.
EditState StateOf(const CQVTitle& t) {
    EditState s;
    s.name = t.GetName().GetString();
    s.cycle = t.GetCycleTime();
    for (int i = 0; i < t.GetCount(); ++i) {
        QVTitleField f;
        t.GetTitleField(i, &f);
        s.columns.push_back(f);
    }
    return s;
}

void SaveFailed(HWND owner) {
    ::MessageBox(owner, T("欄位組合無法儲存。", "栏位组合无法保存。"), T("欄位組合", "栏位组合"), MB_OK | MB_ICONERROR);
}

// Shows the manager's sets in its own order, so a row number is also the index for GetTitle(int).
// Each action is saved at once; closing the dialog does not undo anything.
class CTitleListDlg : public CDialog {
public:
    CTitleListDlg(RODIvuviRer& mgr, CWnd* parent) : CDialog(kListDialog, parent), m_mgr(mgr) {}

    // Stays true once an action was saved, whatever is cancelled afterwards. DoTitleListUI returns
    // it.
    bool m_changed = false;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        Fill(0);
        ::SetFocus(::GetDlgItem(m_hWnd, kListTitles));
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == kListTitles && code == LBN_SELCHANGE) {
            Enable();
            return TRUE;
        }
        if ((id == kListTitles && code == LBN_DBLCLK) || (id == kListEdit && code == BN_CLICKED)) {
            const int row = Row();
            const CQVTitle* t = m_mgr.GetTitle(row);
            // `t` is not used after this call. ReplaceTitle keeps the set's position, so the same
            // row can be selected again.
            if (t && m_mgr.DoTitleEditUI(t->GetID().GetString(), 0, m_hWnd)) {
                m_changed = true;
                Fill(row);
            }
            return TRUE;
        }
        if (id == kListNew && code == BN_CLICKED) {
            if (m_mgr.DoTitleNewUI(m_hWnd)) {
                m_changed = true;
                // AddNewTitle puts the set last, so the last row is the new one.
                Fill(m_mgr.GetCount() - 1);
            }
            return TRUE;
        }
        if (id == kListDelete && code == BN_CLICKED) {
            Delete();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

private:
    int Row() const { return static_cast<int>(::SendDlgItemMessage(m_hWnd, kListTitles, LB_GETCURSEL, 0, 0)); }

    void Fill(int select) {
        HWND list = ::GetDlgItem(m_hWnd, kListTitles);
        ::SendMessage(list, LB_RESETCONTENT, 0, 0);
        for (int i = 0; i < m_mgr.GetCount(); ++i)
            ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_mgr.GetTitle(i)->GetDispName().GetString()));
        // std::clamp needs a range that is not reversed, hence the test for an empty list. After
        // deleting the last of six sets, row 5 is brought down to 4.
        if (m_mgr.GetCount() > 0)
            ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(std::clamp(select, 0, m_mgr.GetCount() - 1)), 0);
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the buttons are set by hand.
        Enable();
    }

    // Edit stays enabled for a system set, as the editor then opens for viewing; only deletion is
    // closed to it. With no selection Row() is -1, GetTitle gives null and both are disabled.
    void Enable() {
        const CQVTitle* t = m_mgr.GetTitle(Row());
        ::EnableWindow(::GetDlgItem(m_hWnd, kListEdit), t != nullptr);
        ::EnableWindow(::GetDlgItem(m_hWnd, kListDelete), t && !t->IsSystemTitle());
    }

    void Delete() {
        const int row = Row();
        const CQVTitle* t = m_mgr.GetTitle(row);
        if (!t || t->IsSystemTitle()) return (void)::MessageBeep(MB_ICONEXCLAMATION);
        CString text;
        text.Format(T("確定要刪除欄位組合「%s」嗎？", "确定要删除栏位组合「%s」吗？"), t->GetName().GetString());
        if (::MessageBox(m_hWnd, text.GetString(), T("刪除欄位組合", "删除栏位组合"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // Must be a copy: RemoveTitle destroys the object `t` points to, and the copy is needed to
        // restore the set if saving fails.
        const CQVTitle kept(*t);
        m_mgr.RemoveTitle(kept.GetID().GetString());
        if (!m_mgr.SaveTitleList()) {
            // put it back (as the last set)
            m_mgr.AddNewTitle(kept.GetID().GetString(), kept.GetName().GetString(), kept.GetCycleTime(),
                              kept.GetFieldList().GetString());
            SaveFailed(m_hWnd);
            Fill(row);
            return;
        }
        m_changed = true;
        // Selects the set that moved up into this row, or the new last one.
        Fill(row);
    }

    RODIvuviRer& m_mgr;
};

} // namespace

// Runs the editor on a copy, then replaces the set, then saves. A failed save puts the old set
// back, so memory does not run ahead of the file.
BOOL RODIvuviRer::DoTitleEditUI(const char* titleId, int /*mode*/, HWND owner) {
    CQVTitle* t = titleId ? GetTitle(titleId, FALSE) : nullptr;
    if (!t) {
        m_lastError = "no such column set";
        return FALSE;
    }
    // Serves as the editor's start, as the measure of whether anything changed, and as the state
    // to restore.
    const CQVTitle before(*t);
    CTitleEditDlg dlg(*this, StateOf(before), before.GetID().GetString(), before.IsSystemTitle() != FALSE, false,
                      owner ? CWnd::FromHandle(owner) : nullptr);
    if (dlg.DoModal() != IDOK) return FALSE;
    const EditState& r = dlg.Result();
    // The id is carried over because ReplaceTitle finds the set by it; the flag is false because
    // only user sets get here.
    CQVTitle edited(before.GetID().GetString(), r.name.c_str(), r.cycle, FieldList(r.columns).c_str(), false);
    // Saves writing the file when OK was pressed without an edit.
    if (edited == before) return FALSE;   // nothing changed
    if (!ReplaceTitle(edited)) return FALSE;
    if (!SaveTitleList()) {
        ReplaceTitle(before);
        SaveFailed(owner);
        return FALSE;
    }
    return TRUE;
}

BOOL RODIvuviRer::DoTitleNewUI(HWND owner) {
    EditState start;
    // a free default name: "自訂1", "自訂2", ...
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d", T("自訂", "自订"), n);
        // Searches system and user sets, so the proposed name passes the editor's own check for
        // equal names.
        if (!GetTitle(name, TRUE)) {
            start.name = name;
            break;
        }
    }
    // Fields 1 (代碼) and 2 (名稱) become two separate columns, not one stacked column.
    for (int fid : {1, 2}) {
        QVTitleField f;
        f.fid[0] = fid;
        start.columns.push_back(f);
    }
    CTitleEditDlg dlg(*this, start, "", false, true, owner ? CWnd::FromHandle(owner) : nullptr);
    if (dlg.DoModal() != IDOK) return FALSE;
    const EditState& r = dlg.Result();
    char id[16];
    // Takes the lowest free number, so an id can come back after a deletion: with U001 and U003
    // present the new set gets U002. It is chosen after the editor closes, so a cancelled run uses
    // up no id.
    for (int n = 1;; ++n) {
        std::snprintf(id, sizeof id, "U%03d", n);
        if (!GetTitle(id, FALSE)) break;
    }
    if (!AddNewTitle(id, r.name.c_str(), r.cycle, FieldList(r.columns).c_str())) return FALSE;
    if (!SaveTitleList()) {
        // Takes the new set out again, so that the list does not show one the file lacks.
        RemoveTitle(id);
        SaveFailed(owner);
        return FALSE;
    }
    return TRUE;
}

BOOL RODIvuviRer::DoTitleListUI(HWND owner) {
    CTitleListDlg dlg(*this, owner ? CWnd::FromHandle(owner) : nullptr);
    // The result of DoModal is not needed, since the changes were saved while the dialog was open.
    dlg.DoModal();
    return dlg.m_changed ? TRUE : FALSE;
}
