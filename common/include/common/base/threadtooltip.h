#pragma once
// The calling thread's tool-tip control of the framework (the one that shows
// the tips of windows with tips enabled), for the windows that set its
// maximum tip width (TTM_SETMAXTIPWIDTH) or hide it (TTM_POP); null while
// the thread has shown no tip yet.
#include "win32/types.h"

HWND GetThreadToolTip();
