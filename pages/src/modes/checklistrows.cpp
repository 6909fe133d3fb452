// The rows and buttons of the settings pages' pick lists (see checklistrows.h).
#include "pages/modes/checklistrows.h"

#include "common/base/appwnd.h"

#include <algorithm>

namespace {

struct Row {
    CString text;
    DWORD_PTR data = 0;
    int check = 0;
};

// Swaps two rows; `check` reads and writes the ticks of a check list.
void SwapRows(CListBox& list, CCheckListBox* check, int at, int target) {
    const int count = list.GetCount();
    if (at < 0 || target < 0 || at >= count || target >= count || at == target) return;
    auto read = [&](int i) {
        Row row;
        list.GetText(i, row.text);
        row.data = list.GetItemData(i);
        if (check) row.check = check->GetCheck(i);
        return row;
    };
    const Row moving = read(at);
    const Row other = read(target);
    const int low = std::min(at, target);
    const Row& first = low == at ? other : moving;
    const Row& second = low == at ? moving : other;
    list.DeleteString(static_cast<UINT>(low));
    list.DeleteString(static_cast<UINT>(low));
    list.InsertString(low, first.text);
    list.InsertString(low + 1, second.text);
    list.SetItemData(low, first.data);
    list.SetItemData(low + 1, second.data);
    if (check) {
        check->SetCheck(low, first.check);
        check->SetCheck(low + 1, second.check);
    }
    list.SetCurSel(target);
}

} // namespace

void SwapCheckListRows(CCheckListBox& list, int at, int target) { SwapRows(list, &list, at, target); }

void SwapListRows(CListBox& list, int at, int target) { SwapRows(list, nullptr, at, target); }

int MoveCheckListSelection(CCheckListBox& chosen, int delta, CWnd* page, UINT noSelection) {
    const int at = chosen.GetCurSel();
    if (at < 0) {
        if (noSelection) ShowMessageId(page, noSelection);
        return -1;
    }
    const int target = at + delta;
    if (target < 0 || target >= chosen.GetCount()) return -1;
    SwapCheckListRows(chosen, at, target);
    return target;
}

int MoveRowToCheckList(CListBox& available, int from, CCheckListBox& chosen) {
    if (from < 0 || from >= available.GetCount()) return -1;
    CString text;
    available.GetText(from, text);
    const DWORD_PTR data = available.GetItemData(from);
    const int selected = chosen.GetCurSel();
    const int at = chosen.InsertString(selected < 0 ? -1 : selected + 1, text);
    chosen.SetItemData(at, data);
    chosen.SetCheck(at, 1);
    chosen.SetCurSel(at);
    available.DeleteString(static_cast<UINT>(from));
    const int left = available.GetCount();
    if (left > 0) available.SetCurSel(from < left ? from : left - 1);
    return at;
}

void DropAddedRow(CListBox& available, int from, const CString& suffix, const CListBox& chosen, CWnd& add,
                  CWnd& remove) {
    const int count = available.GetCount();
    const int next = count == 1 ? from : from == count - 1 ? from - 1 : from + 1;
    available.SetCurSel(next);
    CString nextText;
    available.GetText(next, nextText);
    if (ListHasText(chosen, nextText + suffix, TRUE)) RefuseAdd(add, remove);
    else add.EnableWindow(TRUE);
    available.DeleteString(static_cast<UINT>(from));
    if (next != from) available.SetCurSel(next > from ? next - 1 : next);
}

BOOL ListHasText(const CListBox& list, const CString& text, BOOL prefix) {
    for (int row = 0; row < list.GetCount(); ++row) {
        CString shown;
        list.GetText(row, shown);
        if (prefix ? shown.GetLength() >= text.GetLength() && shown.Left(text.GetLength()).CompareNoCase(text) == 0
                   : shown.CompareNoCase(text) == 0)
            return TRUE;
    }
    return FALSE;
}

void RefuseAdd(CWnd& add, CWnd& remove) {
    remove.SetFocus();
    add.EnableWindow(FALSE);
}

void ApplyRemoveButton(const CListBox& chosen, CWnd& add, CWnd& remove) {
    if (chosen.GetCount() > 0) {
        remove.EnableWindow(TRUE);
    } else {
        add.SetFocus();
        remove.EnableWindow(FALSE);
    }
}

void ApplyPickerButtons(CListBox& available, CCheckListBox& chosen, CWnd& add, CWnd& remove) {
    if (available.GetCount() == 0) RefuseAdd(add, remove);
    else add.EnableWindow(TRUE);
    ApplyRemoveButton(chosen, add, remove);
}

void ApplyMoveButtons(const CListBox& chosen, int index, CWnd& up, CWnd& down) {
    const int count = chosen.GetCount();
    const BOOL valid = index >= 0 && index < count;
    up.EnableWindow(valid && index > 0);
    down.EnableWindow(valid && index < count - 1);
}

int RemoveListRow(CListBox& list, int at) {
    const int count = list.GetCount();
    const int next = count == 1 ? -1 : at == count - 1 ? at - 1 : at;
    list.DeleteString(static_cast<UINT>(at));
    if (next >= 0) list.SetCurSel(next);
    return next;
}
