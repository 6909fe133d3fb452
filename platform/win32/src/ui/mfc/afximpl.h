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

} // namespace win32ui
