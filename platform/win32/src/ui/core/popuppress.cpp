// The mouse press that closes a pop-up by landing outside it goes on to the
// window it was aimed at, as on Windows: a click on a tab, an edit box or a
// window's close button while a menu or a drop-down list is open both closes
// the pop-up and reaches that control. The layer's menus and the kit's pop-up
// bars hand such a press on through PassOnPopupClosingPress once they have
// closed; Qt's own pop-ups (the drop-down lists of combo boxes) are watched
// here, since the X11 platform lets Qt drop the press that closes them.
#include "core/peer.h"
#include "win32/menu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <cmath>

namespace win32ui {

namespace {

// The press again, given to the top-level window under the point as the
// window system would have given it: Qt routes it to the widget there (which
// then also gets the button's release) and the window core makes it that
// window's messages.
void ReplayPress(POINT screen, Qt::MouseButton button) {
    // Another pop-up (or a window that took the mouse) has the mouse by now.
    if (QApplication::activePopupWidget() || CurrentThread().capture) return;
    HWND under = WindowFromPoint(screen);
    HWND top = under ? GetAncestor(under, GA_ROOT) : nullptr;
    QWidget* peer = nullptr;
    {
        std::lock_guard lk(TreeLock());
        if (WindowRec* r = Lookup(top)) peer = r->peer.data();
    }
    QWindow* window = peer && peer->isVisible() ? peer->windowHandle() : nullptr;
    if (!window) return;
    const double k = PixelScale();
    const QPointF global(screen.x / k, screen.y / k);
    const QPointF local = global - QPointF(window->geometry().topLeft());
    const Qt::MouseButtons held = HeldMouseButtons();
    const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, button, held | button, mods);
    QApplication::sendEvent(window, &press);
    if (held & button) return;  // still held: its release comes from the window system
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, button, held & ~button, mods);
    QApplication::sendEvent(window, &release);
}

// After the pop-up's own handling and the loops that ran it have returned.
void ReplayLater(POINT screen, Qt::MouseButton button, QPointer<QWidget> qtPopup = {}, bool ofQtPopup = false) {
    QMetaObject::invokeMethod(
        qApp,
        [screen, button, qtPopup, ofQtPopup] {
            // A Qt pop-up that was pressed on its own opener (the arrow of its
            // combo box) closes and keeps the press, as Qt marks it.
            if (ofQtPopup && qtPopup && qtPopup->testAttribute(Qt::WA_NoMouseReplay)) return;
            ReplayPress(screen, button);
        },
        Qt::QueuedConnection);
}

// Presses that Qt hands to its open pop-up though they are outside it (Qt
// closes the pop-up on them).
class QtPopupPressWatcher : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress) return false;
        auto* w = qobject_cast<QWidget*>(o);
        QWidget* popup = QApplication::activePopupWidget();
        if (!w || !popup || w->window() != popup) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint at = me->globalPosition().toPoint();
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->windowType() == Qt::Popup && t->isVisible() && t->geometry().contains(at)) return false;
        // Whether the press stays with the pop-up is its own say, made while
        // it handles this press.
        popup->setAttribute(Qt::WA_NoMouseReplay, false);
        const double k = PixelScale();
        const POINT screen{static_cast<LONG>(std::lround(me->globalPosition().x() * k)),
                           static_cast<LONG>(std::lround(me->globalPosition().y() * k))};
        ReplayLater(screen, me->button(), popup, true);
        return false;
    }
};

} // namespace

void WatchQtPopupPresses() {
    if (!QtAvailable() || !IsUiThread()) return;
    // Platforms that replay such a press themselves are left to it.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        return;
    static QtPopupPressWatcher* watcher = [] {
        auto* w = new QtPopupPressWatcher;
        qApp->installEventFilter(w);
        return w;
    }();
    (void)watcher;
}

void PassOnPopupClosingPress(UINT message, POINT screen) {
    if (!QtAvailable() || !IsUiThread()) return;
    const Qt::MouseButton button = message == WM_RBUTTONDOWN   ? Qt::RightButton
                                   : message == WM_MBUTTONDOWN ? Qt::MiddleButton
                                                               : Qt::LeftButton;
    ReplayLater(screen, button);
}

} // namespace win32ui
