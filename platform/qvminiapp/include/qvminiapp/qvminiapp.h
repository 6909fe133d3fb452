#pragma once
// The mini-mode library: start-up and the two hot keys kept in the user's
// mini-mode settings file (minimode.xml). Index 0 is the mini-mode key
// (default 112, F1), index 1 the hide key (default 113, F2); values are in the
// hot-key control's form (qvhook/qvhook.h).
#include "win32/types.h"

BOOL InitMiniTarvel();
void FiniMiniTarvel();

// Reads the key of `index` (0 or 1) from `file` (a Windows or native path).
// When the file or the key is missing or unreadable: with `useDefault` the
// default key is given and TRUE returned, else FALSE and `key` is left alone.
BOOL GetHotkey(int& key, int index, const char* file, BOOL useDefault);
// Writes the key of `index` into `file` (null: the file of the last
// GetHotkey or SetHotkey), keeping the rest of the file. Saved by
// write-then-rename. FALSE for a bad index or key, or when it cannot be saved.
BOOL SetHotkey(int index, int key, const char* file = nullptr);
// The default key of an index (0 for an index other than 0 and 1).
int DefaultHotkey(int index);
