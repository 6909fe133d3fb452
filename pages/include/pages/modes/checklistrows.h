#pragma once
// The lists of a settings page that picks items from an available list into
// an ordered list (a ticked check list on most pages): moving rows between
// the two lists and within the ordered one, and the states of the page's
// add, remove, up and down buttons. The mode settings sheets' pages
// (modesheet.h) with such lists move their rows through these.
#include "win32/ctrl.h"
#include "win32/cstring.h"

// Swaps rows `at` and `target` of the list (texts, item data and, in a check
// list, the ticks) and selects `target`; nothing when either is outside the
// list.
void SwapCheckListRows(CCheckListBox& list, int at, int target);
void SwapListRows(CListBox& list, int at, int target);

// Moves the selected row of the check list `delta` rows on (swapping it with
// the row there) and keeps it selected: the row it went to. Without a
// selected row, message `noSelection` (none for 0) is shown over `page` and
// -1 answered; a move past either end moves nothing and answers -1.
int MoveCheckListSelection(CCheckListBox& chosen, int delta, CWnd* page, UINT noSelection);

// Moves row `from` of the available list under the check list's selection
// (at its end without one), ticked and selected, and selects the available
// row that takes its place. The check list's new row; -1 for a row outside
// the available list.
int MoveRowToCheckList(CListBox& available, int from, CCheckListBox& chosen);

// After row `from` of the available list was added to the ordered list: the
// available row after it (before it when it was the last) is selected and
// decides the add button, off (the focus to remove) when its text followed by
// `suffix` begins a row of the ordered list, else on; then row `from` leaves
// the available list, the selection staying on the same row.
void DropAddedRow(CListBox& available, int from, const CString& suffix, const CListBox& chosen, CWnd& add,
                  CWnd& remove);

// Whether a row of the list is `text` (in any case), or with `prefix` begins
// with it.
BOOL ListHasText(const CListBox& list, const CString& text, BOOL prefix);

// The add button off, the focus first going to the remove button.
void RefuseAdd(CWnd& add, CWnd& remove);

// The remove button: on while the ordered list has rows; otherwise off, the
// focus first going to the add button.
void ApplyRemoveButton(const CListBox& chosen, CWnd& add, CWnd& remove);

// The add and remove buttons: each is off while its source list is empty,
// the focus then going to the other.
void ApplyPickerButtons(CListBox& available, CCheckListBox& chosen, CWnd& add, CWnd& remove);

// The up and down buttons for row `index` of the ordered list: up off on the
// first row, down off on the last, both off for a row outside the list.
void ApplyMoveButtons(const CListBox& chosen, int index, CWnd& up, CWnd& down);

// Deletes row `at` and selects the row that takes its place (the one before
// when it was the last row); the row selected, -1 when the list is empty.
int RemoveListRow(CListBox& list, int at);
