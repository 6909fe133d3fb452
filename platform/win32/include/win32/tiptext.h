#pragma once
// The text of a tip asked for by TTN_NEEDTEXTA or TTN_NEEDTEXTW.
#include "win32/commctrl.h"

// Answers the notification with `utf8` in its own text buffer (at most 79
// characters, never half of one).
void SetTipNotifyText(NMHDR* nm, const char* utf8);
