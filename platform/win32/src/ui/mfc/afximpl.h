#pragma once
// Private links between the MFC classes of the window layer.
#include "win32/frame.h"

#include <vector>

namespace win32ui {

// Frame windows of the process (for idle-time command updates), by thread.
void AddFrameWnd(CFrameWnd* frame);
void RemoveFrameWnd(CFrameWnd* frame);
std::vector<CFrameWnd*> FramesOfThread(DWORD threadId);
DWORD FrameThread(CFrameWnd* frame);

// Shows the thread's tips for `wnd` when it enabled them (EnableToolTips):
// called for each window the pre-translation walks through.
void FilterToolTipMessage(CWnd* wnd, MSG* msg);

} // namespace win32ui
