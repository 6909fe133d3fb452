#pragma once
// Keys as a person's keyboard gives them: to the window that has the keyboard
// focus on the screen (Qt's focus window), through Qt's window-system input,
// so that they reach whatever window Qt and the window layer hand them to,
// not a window the test chose.
#include "win32/types.h"

namespace sorvik::test {

// Presses and releases a key (a virtual-key code: '0'-'9', 'A'-'Z', VK_RETURN,
// VK_TAB, VK_ESCAPE, VK_UP, VK_DOWN, VK_BACK) with its character, then runs
// what is pending. False when no window has the keyboard focus.
bool PressKey(UINT vk);
// PressKey for each character of a text of digits and capital letters.
bool TypeText(const char* text);

// A click of the left or right mouse button at a point of a window (client
// coordinates), given to its top-level window through Qt's window-system
// input, so that it reaches whatever is drawn there (a browser page too);
// then runs what is pending. False when the window is not on the screen.
bool ClickAt(HWND wnd, POINT client, bool right);

} // namespace sorvik::test
