#pragma once
// Extension points of the window core for the rest of platform_win32ui
// (controls, dialogs, command bars). Not a public header: it speaks Qt.
//
// A control is a window whose Qt peer is one of Qt's own widgets:
//
//   win32ui::SetNextWindowPeer(new QLineEdit);      // adopted by the next window
//   HWND h = CreateWindowEx(0, "EDIT", ..., WS_CHILD | WS_VISIBLE, ..., parent, id, ...);
//
// The window owns the adopted widget from then on (it is deleted with the
// window); the core keeps its geometry, visibility, enabled state and stacking
// in step with the window, and moves the window focus when Qt focuses it. The
// control's window procedure (its class's lpfnWndProc, or a CWnd subclass)
// answers the messages; the widget's own signals become notifications through
// CWnd::NotifyParentCommand / CWnd::NotifyParent (WM_COMMAND / WM_NOTIFY to the
// parent). Keys typed into the widget should first pass PreTranslateKey so
// that accelerators and PreTranslateMessage overrides see them.
#include "win32/winuser.h"

class QWidget;
class QImage;
class QKeyEvent;

namespace win32ui {

// The Qt widget the next window created on this thread takes as its peer
// (instead of the core's own painting widget). Cleared by that creation.
void SetNextWindowPeer(QWidget* widget);
// The peer of a window (null for message-only windows and windows of other
// threads), and the window of a peer.
QWidget* WindowPeer(HWND hWnd);
HWND WindowOfPeer(const QWidget* widget);
// Runs the thread's pre-translation (PreTranslateMessage of the windows and
// the thread, accelerators) for a key event of an adopted widget; true when
// the message was taken and the widget must not handle the key itself.
bool PreTranslateKey(HWND hWnd, QKeyEvent* event, bool press);
// The window's content image (what GetDC draws into), or null.
QImage* WindowImage(HWND hWnd);

} // namespace win32ui
