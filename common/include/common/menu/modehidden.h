#pragma once
// Which pane modes are offered to the user (toolbars' pane-type box, the
// main frame, pane menus, the page wizard) and which a loaded page may show.
#include "win32/types.h"

#include <vector>

// TRUE for a mode that must not be offered: 17 always; 14 unless the
// user's account-query mode is 1 or 2; 5 unless the active trading service
// supports account trading (bit 0x10 of its account-support flags).
BOOL IsModeHidden(int mode);

// The pane modes 1 to 17 offered now, in order (the answer changes with the
// account-query mode and the trading service's accounts, so lists of modes
// filled earlier are compared with it).
std::vector<int> GetOfferedModes();
