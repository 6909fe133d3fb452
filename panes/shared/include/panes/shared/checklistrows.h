#pragma once
// Moving a row of a settings page's check list: the row trades places with
// its neighbour, keeping each row's text, item data and tick.
#include "win32/ctrl.h"

// Swaps rows `at` and `target` of the list and selects `target`; nothing
// when either is outside the list.
void SwapCheckListRows(CCheckListBox& list, int at, int target);
