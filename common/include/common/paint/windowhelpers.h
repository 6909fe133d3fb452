#pragma once
// Small window and dialog drawing helpers.
#include "win32/afxwin.h"

class CDC;

// TRUE when the window's placement shows it with `showCommand` (SW_MAXIMIZE,
// SW_SHOWMINIMIZED ...); with `restore` set such a window is then restored
// (SW_RESTORE). FALSE for a null window or an unreadable placement.
BOOL IsWindowInShowState(CWnd* window, UINT showCommand, BOOL restore);

// The etched separator of a dialog: a two-pixel line (button shadow over
// button highlight) from the left edge of control `controlId`, one pixel
// above its vertical middle, to the dialog's client width less `rightMargin`
// dialog units. Nothing when the control is missing.
void DrawDlgSeparatorLine(CDC* dc, CWnd* dialog, int controlId, int rightMargin);
