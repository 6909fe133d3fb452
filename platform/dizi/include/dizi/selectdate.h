#pragma once
// The date-picker dialog: shows `date` in a date control; TRUE when the user
// confirmed a date, which is then written back (the time of day is kept).
// FALSE (and `date` unchanged) when the dialog is cancelled.
#include "win32/afxwin.h"
#include "win32/timeutil.h"

BOOL qvSelectDate(CTime& date, CWnd* parent = nullptr);

// Control id of the date control inside the dialog (for responders).
constexpr int kSelectDateControl = 1001;
