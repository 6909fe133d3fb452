// Test support: the Qt application object, pumping, simulated input.
#include "core/peer.h"
#include "core/wndcore.h"
#include "win32/wndtest.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <clocale>

namespace win32ui {

// Lets window code run and be driven with no person at the screen: it creates the Qt application
// object, pumps messages, and turns Win32-style mouse, key and wheel arguments into Qt events. The
// application object has to come first, since widgets cannot exist without it. Each simulator
// resolves a handle to a widget or native window and delivers through sendEvent, so handlers have
// run when it returns, while anything they post waits for a pump. Modifier state is kept per
// thread and carries over between simulated calls.
void EnsureTestApplication() {
    if (QCoreApplication::instance()) return;
    // Qt reads the platform name while QApplication is constructed, so this must come before it. A
    // value already in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv for its whole life, hence static storage
    // rather than locals.
    static int argc = 1;
    static char name[] = "win32ui-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // Qt takes the user's locale for the C library; numbers are written to and
    // read from files and wire texts with a decimal point whatever the user's
    // language, as the C runtime's own "C" locale does.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    CurrentThread();
}

// Handles what is waiting and returns without blocking. A UI thread with a bridge goes through
// Qt's event processing; any other thread reads its own message queue.
void PumpPendingMessages() {
    ThreadState& me = CurrentThread();
    if (me.bridge.load() && IsUiThread()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents leaves deleteLater requests pending when no event loop is running, so they
        // are flushed explicitly; otherwise such objects would outlive the pump.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DrainUiQueue();
        return;
    }
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has already taken the quit message off the queue. It is posted again so an
            // outer loop still sees it, and the break keeps this loop from fetching it over and
            // over.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        PumpOne(msg);
    }
}

// Returns the last answer of done(), which is asked before the deadline is looked at, so a timeout
// of 0 still succeeds if the condition already holds. The deadline is checked between passes, not
// during a handler.
bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    ThreadState& me = CurrentThread();
    bool ui = me.bridge.load() && IsUiThread();
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return done();
        if (ui) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            DrainUiQueue();
        } else {
            MSG msg;
            bool any = false;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                any = true;
                if (msg.message == WM_QUIT) {
                    PostQuitMessage(static_cast<int>(msg.wParam));
                    // A quit ends the wait early, whatever time remains.
                    return done();
                }
                PumpOne(msg);
                // Asking after each message stops at the first one that meets the condition and
                // leaves later ones queued.
                if (done()) return true;
            }
            if (!any) {
                // Sleeps only after a pass that found nothing. The 2 ms limit matters because
                // done() may depend on something that changes without a message reaching this
                // thread.
                std::unique_lock lk(me.m);
                me.cv.wait_for(lk, std::chrono::milliseconds(2),
                               [&] { return !me.posted.empty() || !me.incoming.empty(); });
            }
        }
    }
}

namespace {

// Null means either an unknown handle or a window without a widget; the simulators report both as
// false.
QWidget* PeerOf(HWND h) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    return r ? r->peer.data() : nullptr;
}

// Mouse-button bits are ignored, so a complete key-flags value can be passed in.
Qt::KeyboardModifiers Mods(UINT mk) {
    Qt::KeyboardModifiers m;
    if (mk & MK_SHIFT) m |= Qt::ShiftModifier;
    if (mk & MK_CONTROL) m |= Qt::ControlModifier;
    if (mk & 0x20) m |= Qt::AltModifier;  // MK_ALT
    return m;
}

// Turns client pixels into the widget's logical coordinates, rounded to the nearest point. With a
// client left edge of 4 and a scale of 2, x = 10 becomes (10 + 4) / 2 = 7. An unknown handle gets
// scaling only.
QPoint WidgetPoint(HWND h, int x, int y) {
    std::lock_guard lk(TreeLock());
    WindowRec* r = Lookup(h);
    const double k = PixelScale();
    return r ? (QPointF(x + r->client.left, y + r->client.top) / k).toPoint() : (QPointF(x, y) / k).toPoint();
}

// Letters, digits and function keys are mapped by offset, as both sides number them consecutively:
// VK_F1 + 3 gives Key_F4.
int QtKeyOf(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_SPACE: return Qt::Key_Space;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_SHIFT: return Qt::Key_Shift;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    case VK_APPS: return Qt::Key_Menu;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_DIVIDE: return Qt::Key_Slash;
    case VK_DECIMAL: return Qt::Key_Period;
    default:
        // Keypad digits become the same Qt keys as the top row.
        if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
        return Qt::Key_unknown;
    }
}

// Modifier keys (MK_ bits) pressed by a simulated key of their own and not
// yet released: they stay down. Modifiers named only with another key or a
// click are held for it and let go with its release.
thread_local UINT t_modifierKeysDown = 0;

UINT ModifierBitOf(UINT vk) {
    switch (vk) {
    case VK_SHIFT: return MK_SHIFT;
    case VK_CONTROL: return MK_CONTROL;
    case VK_MENU: return 0x20;  // MK_ALT
    default: return 0;
    }
}

void ReleaseHeldModifiers(UINT modifiersMk) {
    // With Shift and Control passed in and Shift pressed earlier as its own key, only Control is
    // loose and gets released.
    const UINT loose = modifiersMk & ~t_modifierKeysDown;
    ThreadState& me = CurrentThread();
    // Only the high bit, which means "down", is cleared; the low toggle bit survives, so 0x81
    // becomes 0x01.
    if (loose & MK_SHIFT) me.keyState[VK_SHIFT] &= static_cast<BYTE>(~0x80);
    if (loose & MK_CONTROL) me.keyState[VK_CONTROL] &= static_cast<BYTE>(~0x80);
    if (loose & 0x20) me.keyState[VK_MENU] &= static_cast<BYTE>(~0x80);
}

} // namespace

// Takes client coordinates and sends straight to the handle's widget, without hit-testing. True
// means the event was sent, not that it was accepted.
bool SimulateMouse(HWND hWnd, UINT message, int x, int y, WPARAM keyFlags) {
    QWidget* w = PeerOf(hWnd);
    if (!w) return false;
    QPoint local = WidgetPoint(hWnd, x, y);
    QPointF global = w->mapToGlobal(QPointF(local));
    Qt::MouseButton button = Qt::NoButton;
    QEvent::Type type = QEvent::MouseMove;
    switch (message) {
    case WM_LBUTTONDOWN: button = Qt::LeftButton; type = QEvent::MouseButtonPress; break;
    case WM_LBUTTONUP: button = Qt::LeftButton; type = QEvent::MouseButtonRelease; break;
    case WM_LBUTTONDBLCLK: button = Qt::LeftButton; type = QEvent::MouseButtonDblClick; break;
    case WM_RBUTTONDOWN: button = Qt::RightButton; type = QEvent::MouseButtonPress; break;
    case WM_RBUTTONUP: button = Qt::RightButton; type = QEvent::MouseButtonRelease; break;
    case WM_RBUTTONDBLCLK: button = Qt::RightButton; type = QEvent::MouseButtonDblClick; break;
    case WM_MBUTTONDOWN: button = Qt::MiddleButton; type = QEvent::MouseButtonPress; break;
    case WM_MBUTTONUP: button = Qt::MiddleButton; type = QEvent::MouseButtonRelease; break;
    case WM_MOUSEMOVE: break;
    default: return false;
    }
    Qt::MouseButtons buttons;
    if (keyFlags & MK_LBUTTON) buttons |= Qt::LeftButton;
    if (keyFlags & MK_RBUTTON) buttons |= Qt::RightButton;
    if (keyFlags & MK_MBUTTON) buttons |= Qt::MiddleButton;
    // Qt counts the changing button as held during a press and not during a release.
    // WM_LBUTTONDOWN with no flags therefore reports left, and WM_LBUTTONUP with MK_LBUTTON
    // reports none.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) buttons |= button;
    if (type == QEvent::MouseButtonRelease) buttons &= ~Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(local), global, button, buttons, Mods(static_cast<UINT>(keyFlags)));
    QApplication::sendEvent(w, &e);
    // Done after delivery, so the release handler still sees the modifiers down.
    if (type == QEvent::MouseButtonRelease) ReleaseHeldModifiers(static_cast<UINT>(keyFlags));
    return true;
}

// Takes screen coordinates and sends to the top-level native window, leaving Qt to choose the
// widget underneath.
bool SimulateScreenMouse(UINT message, int x, int y, WPARAM keyFlags) {
    HWND under = WindowFromPoint(POINT{x, y});
    QWidget* top = under ? PeerOf(GetAncestor(under, GA_ROOT)) : nullptr;
    QWindow* window = top ? top->windowHandle() : nullptr;
    if (!window) return false;
    Qt::MouseButton button = Qt::NoButton;
    QEvent::Type type = QEvent::MouseMove;
    switch (message) {
    case WM_LBUTTONDOWN: button = Qt::LeftButton; type = QEvent::MouseButtonPress; break;
    case WM_LBUTTONUP: button = Qt::LeftButton; type = QEvent::MouseButtonRelease; break;
    case WM_RBUTTONDOWN: button = Qt::RightButton; type = QEvent::MouseButtonPress; break;
    case WM_RBUTTONUP: button = Qt::RightButton; type = QEvent::MouseButtonRelease; break;
    case WM_MOUSEMOVE: break;
    default: return false;
    }
    Qt::MouseButtons buttons;
    if (keyFlags & MK_LBUTTON) buttons |= Qt::LeftButton;
    if (keyFlags & MK_RBUTTON) buttons |= Qt::RightButton;
    if (type == QEvent::MouseButtonPress) buttons |= button;
    if (type == QEvent::MouseButtonRelease) buttons &= ~Qt::MouseButtons(button);
    const double k = PixelScale();
    const QPointF global(x / k, y / k);
    // At scale 2, screen x = 300 is logical 150; in a window whose left edge is at 100, that is
    // local 50.
    const QPointF local = global - QPointF(window->geometry().topLeft());
    QMouseEvent e(type, local, local, global, button, buttons, Mods(static_cast<UINT>(keyFlags)));
    QApplication::sendEvent(window, &e);
    return true;
}

bool SimulateKey(HWND hWnd, UINT vk, bool down, UINT modifiersMk, const char* text) {
    QWidget* w = PeerOf(hWnd);
    if (!w) return false;
    QString t = text ? QString::fromUtf8(text) : QString();
    // Updated before the release step below: letting go of Shift must clear its bit first, or
    // ReleaseHeldModifiers would treat the key as still held.
    if (UINT bit = ModifierBitOf(vk)) {
        if (down)
            t_modifierKeysDown |= bit;
        else
            t_modifierKeysDown &= ~bit;
    }
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, QtKeyOf(vk), Mods(modifiersMk), t);
    QApplication::sendEvent(w, &e);
    if (!down) ReleaseHeldModifiers(modifiersMk | ModifierBitOf(vk));
    return true;
}

bool SimulateWheel(HWND hWnd, int x, int y, int delta) {
    QWidget* w = PeerOf(hWnd);
    if (!w) return false;
    QPoint local = WidgetPoint(hWnd, x, y);
    // A scrolling control takes the wheel where a person's wheel lands: on
    // its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && area->viewport()) {
        // Must run before w is replaced, because the point is still relative to the outer widget.
        local = area->viewport()->mapFrom(w, local);
        w = area->viewport();
    }
    QPointF global = w->mapToGlobal(QPointF(local));
    // The delta is passed on unscaled as the vertical angle, since Win32 and Qt both use 120 for
    // one wheel notch.
    QWheelEvent e(QPointF(local), global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return true;
}

} // namespace win32ui
