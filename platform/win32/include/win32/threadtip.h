#pragma once
// The tool-tip control the framework keeps for the windows of the calling
// thread that enable tips (CWnd::EnableToolTips): one for all of them, made
// when the first tip is about to show. Null before that.
#include "win32/types.h"

HWND AfxGetThreadToolTip();
