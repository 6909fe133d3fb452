// Keys through Qt's window-system input (see keyboard.h).
#include "keyboard.h"

#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace sorvik::test {

namespace {

Qt::Key QtKeyOf(UINT vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<Qt::Key>(vk);
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_TAB: return Qt::Key_Tab;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_BACK: return Qt::Key_Backspace;
    default: return Qt::Key_unknown;
    }
}

// The window the keyboard goes to: Qt's focus window; when the window system
// has left none, the window layer's active window, as a window manager gives
// the keyboard back to it. The offscreen platform has no window manager: it
// activates every window it shows, even one shown without activation (a
// floating bar as it is made), and when that window is gone before the
// activation is delivered, no window has the keyboard.
QWindow* KeyboardWindow() {
    if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
    const HWND active = ::GetActiveWindow();
    if (!active) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->property("win32_hwnd").toULongLong() == reinterpret_cast<quintptr>(active))
            return w->windowHandle();
    return nullptr;
}

} // namespace

bool PressKey(UINT vk) {
    QWindow* window = KeyboardWindow();
    const Qt::Key key = QtKeyOf(vk);
    if (!window || key == Qt::Key_unknown) return false;
    QTest::keyClick(window, key);
    win32ui::PumpPendingMessages();
    return true;
}

bool ClickAt(HWND wnd, POINT client, bool right) {
    POINT screen = client;
    if (!wnd || !::ClientToScreen(wnd, &screen)) return false;
    const HWND root = ::GetAncestor(wnd, GA_ROOT);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->property("win32_hwnd").toULongLong() != reinterpret_cast<quintptr>(root)) continue;
        QWindow* window = w->windowHandle();
        if (!window) return false;
        const QPoint at = window->mapFromGlobal(QPoint(screen.x, screen.y));
        QTest::mouseClick(window, right ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier, at);
        win32ui::PumpPendingMessages();
        return true;
    }
    return false;
}

bool TypeText(const char* text) {
    for (const char* c = text; c && *c; ++c)
        if (!PressKey(static_cast<unsigned char>(*c))) return false;
    return true;
}

} // namespace sorvik::test
