/*
 * Moves rows between and within the two lists of a picker, an available list and a checked list of
 * chosen rows. A row is its text, its item data and, in the checked list, its check mark, and
 * these are carried over together. The functions keep no state and work on the controls passed in,
 * so the buttons have to be updated by a separate call after a move.
 */
#include "panes/shared/checklistrows.h"

#include <algorithm>

// Exchanges two neighbouring rows: the rows rewritten are `low` and `low + 1`. Equal or
// out-of-range positions change nothing.
void SwapCheckListRows(CCheckListBox& list, int at, int target) {
    const int count = list.GetCount();
    if (at < 0 || target < 0 || at >= count || target >= count || at == target) return;
    struct Entry {
        CString text;
        DWORD_PTR data;
        int check;
    };
    auto read = [&](int i) {
        Entry e;
        list.GetText(i, e.text);
        e.data = list.GetItemData(i);
        e.check = list.GetCheck(i);
        return e;
    };
    const Entry moving = read(at);
    const Entry other = read(target);
    const int low = std::min(at, target);
    // With at 2 and target 3, low is 2, so the row from 3 goes first and the moving row second.
    // With at 3 and target 2 the moving row goes first.
    const Entry& first = low == at ? other : moving;
    const Entry& second = low == at ? moving : other;
    list.DeleteString(static_cast<UINT>(low));
    // The same index again, because the first deletion moved the second row up to `low`.
    list.DeleteString(static_cast<UINT>(low));
    list.InsertString(low, first.text);
    list.InsertString(low + 1, second.text);
    list.SetItemData(low, first.data);
    list.SetItemData(low + 1, second.data);
    list.SetCheck(low, first.check);
    list.SetCheck(low + 1, second.check);
    // The selection follows the moved row, so repeated moves act on the same entry.
    list.SetCurSel(target);
}

// Returns the row's new position in `chosen`, or -1 if `from` is out of range.
int MoveRowToCheckList(CListBox& available, int from, CCheckListBox& chosen) {
    if (from < 0 || from >= available.GetCount()) return -1;
    CString text;
    available.GetText(from, text);
    const DWORD_PTR data = available.GetItemData(from);
    const int selected = chosen.GetCurSel();
    // Inserts below the selected row; without a selection, -1 appends at the end.
    const int at = chosen.InsertString(selected < 0 ? -1 : selected + 1, text);
    chosen.SetItemData(at, data);
    chosen.SetCheck(at, 1);
    chosen.SetCurSel(at);
    available.DeleteString(static_cast<UINT>(from));
    const int left = available.GetCount();
    // Selects the row that moved up into the gap. If the last of 5 rows was taken, `from` is 4 and
    // 4 rows are left, so row 3 is selected.
    if (left > 0) available.SetCurSel(from < left ? from : left - 1);
    return at;
}

void ApplyPickerButtons(CListBox& available, CCheckListBox& chosen, CWnd& add, CWnd& remove) {
    if (available.GetCount() == 0) {
        // The focus moves before the button is disabled, because disabling a window does not pass
        // its focus on.
        remove.SetFocus();
        add.EnableWindow(FALSE);
    } else {
        add.EnableWindow(TRUE);
    }
    if (chosen.GetCount() == 0) {
        add.SetFocus();
        remove.EnableWindow(FALSE);
    } else {
        remove.EnableWindow(TRUE);
    }
}
