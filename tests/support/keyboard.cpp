// Keys through Qt's window-system input (see keyboard.h).
#include "keyboard.h"

#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <QGuiApplication>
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

} // namespace

bool PressKey(UINT vk) {
    QWindow* window = QGuiApplication::focusWindow();
    const Qt::Key key = QtKeyOf(vk);
    if (!window || key == Qt::Key_unknown) return false;
    QTest::keyClick(window, key);
    win32ui::PumpPendingMessages();
    return true;
}

bool TypeText(const char* text) {
    for (const char* c = text; c && *c; ++c)
        if (!PressKey(static_cast<unsigned char>(*c))) return false;
    return true;
}

} // namespace sorvik::test
