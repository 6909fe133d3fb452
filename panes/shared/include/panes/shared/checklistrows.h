#pragma once
// The rows of a settings page that picks items from an available list into
// a ticked, ordered check list: moving a row between the lists and within
// the check list, and the add and remove buttons' states.
#include "win32/ctrl.h"

// Swaps rows `at` and `target` of the list and selects `target`; nothing
// when either is outside the list.
void SwapCheckListRows(CCheckListBox& list, int at, int target);

// Moves row `from` of the available list under the check list's selection
// (at its end without one), ticked and selected, and selects the available
// row that takes its place. The check list's new row; -1 for a row outside
// the available list.
int MoveRowToCheckList(CListBox& available, int from, CCheckListBox& chosen);

// The add and remove buttons: each is off while its source list is empty,
// the focus then going to the other.
void ApplyPickerButtons(CListBox& available, CCheckListBox& chosen, CWnd& add, CWnd& remove);
