#pragma once
// Private pieces shared by the report control's sources.
#include "win32/winuser.h"

// Posted to the control when the in-place drop list closed: editing still
// going then means no choice was made.
#define XTP_WM_INPLACELIST_CLOSED (WM_USER + 0x3A1)
