#pragma once
// The Qt widget that shows a window on the UI thread and turns Qt's input,
// focus, geometry and close events into the window's messages.
#include "core/wndcore.h"

#include <QWidget>

namespace win32ui {

class PeerWidget : public QWidget {
public:
    PeerWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);
    HWND hwnd() const { return hwnd_; }
    void detach() { hwnd_ = nullptr; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    HWND hwnd_;
};

// Mouse and keyboard events of any peer (ours or a control's own widget) as
// messages: used by PeerWidget and by the filter on adopted widgets.
bool DeliverMouseEvent(HWND h, QWidget* w, QMouseEvent* e, int kind);  // kind 0 press, 1 release, 2 dblclk, 3 move
bool DeliverKeyEvent(HWND h, QKeyEvent* e, bool press);
bool DeliverWheelEvent(HWND h, QWidget* w, QWheelEvent* e);
UINT VirtualKeyOf(const QKeyEvent* e);
WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
HWND HwndOfWidget(const QWidget* w);
// Qt input of the peer of a window of another thread, posted to that thread's
// queue as the window's messages. False for events that are not input.
bool PostForeignInput(HWND h, QWidget* w, QEvent* e);
// A top-level window the user cannot switch to (a tool window without a
// caption, or one with WS_EX_NOACTIVATE: drop-downs, menus, tips) is active
// only when the window layer activates it, never because the window system
// did. The first is called with TreeLock held.
bool IsUnswitchableTopLevel(const WindowRec* rec);
bool ActivatedOnlyWhenAsked(HWND h);
// True while the window core itself moves the Qt focus or geometry.
bool& SyncingPeers();
// The key event a control's own widgets are taking after it was delivered as
// the control's message: passed up to the parent window's peer unused, it is
// not delivered a second time.
const QEvent*& KeyTakenByControl();
// How many times the peers of this thread have painted (any peer, ours or a
// control's); tells whether Qt painted anything while it handled an event.
unsigned long PeerPaintCount();
// The mouse buttons held after the last mouse event this thread's peers had.
Qt::MouseButtons& HeldMouseButtons();
// Lets the press that closes one of Qt's own pop-ups go on to the window under
// it (popuppress.cpp); installed with the first peer.
void WatchQtPopupPresses();

} // namespace win32ui
