#pragma once
// The frequency commands of the K-line pane's menus, kept apart from the
// quote headers (both name the frequency codes).
#include "win32/afx.h"

namespace kchartfreq {
// Frequency code of menu command 8582-8603; 0 for any other command.
int OfCommand(UINT command);
// The frequency's name in menus and choice lists.
CString MenuText(int freq);
// Whether a code names a frequency (1-22); the number of frequencies.
BOOL IsValid(int freq);
int Count();
} // namespace kchartfreq
