#pragma once
// System-wide hot keys. A key value is the hot-key control's form: the
// virtual-key code in bits 0-7 and HOTKEYF_SHIFT (1), HOTKEYF_CONTROL (2) and
// HOTKEYF_ALT (4) in bits 8-15 (112 is F1 alone). While the hook runs, a
// registered key pressed anywhere on the desktop posts message 0x8065 with the
// key value as wParam to the target window.
//
// The keys are grabbed on the X server's root window; without an X server
// (or under a compositor that gives no grabs) registration fails and
// qvHookLastError says why; the program goes on without global keys.
#include "win32/types.h"

#include <string>

constexpr UINT WM_QV_HOTKEY = 0x8065;

void qvHookSetTarget(HWND target);
// Registers a key (flag 1: a global key; reserved 0). FALSE for a key value
// that names no key, a key taken by another program, or no X server.
BOOL qvHookRegister(int key, int flag, int reserved);
BOOL qvHookUnregister(int key, int flag, int reserved);
// Starts and stops delivering keys (Stop also releases every grab).
BOOL qvHookStart();
void qvHookStop();
const char* qvHookLastError();

namespace qvhook {
// The X key symbol of a virtual-key code (0 when it has none).
unsigned long KeysymOfVirtualKey(int vk);
// The X modifier mask of a key value's HOTKEYF_* bits.
unsigned int ModifiersOfKey(int key);
} // namespace qvhook
