#pragma once
// Icon and cursor objects as the rest of the window layer sees them (cursor
// shapes for widgets, window icons).
#include "win32/types.h"

class QCursor;
class QImage;

namespace win32ui {

// A cursor loaded from the program's cursor resources by id or name, or null.
HCURSOR LoadResourceCursor(LPCSTR name);
// The Qt cursor of a cursor made by the icon layer; false for other handles
// (the standard shapes). UI thread only.
bool IconCursor(HCURSOR cursor, QCursor& out);
// The picture of an icon at its own size, disabled state included (null for
// an unknown handle): what buttons show for BM_SETIMAGE.
QImage IconPicture(HICON icon, bool disabled);
// WM_SETICON / WM_GETICON of DefWindowProc.
LRESULT HandleWindowIcon(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace win32ui
