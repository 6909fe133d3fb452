// Telling when Qt has painted a top-level window: the start-up benchmark's
// "first paint".
//
// Qt paints a top-level window and all its children in one pass (its backing
// store's sync) and then hands the picture to the window system. That pass
// runs while the window's QWindow handles an expose, resize, paint or update
// request event, or while the top-level widget handles an update request.
// An application event filter delivers those events itself and, when peers
// painted meanwhile, calls the watchers once the pass is over. The filter
// stays on the application (it passes every other event at once).
#include "core/peer.h"
#include "core/wndcore.h"
#include "win32/wndtest.h"

#include <QApplication>
#include <QWidget>
#include <QPointer>
#include <QWindow>

#include <vector>

namespace win32ui {

namespace {

// One filter for all the watchers, so that each sees every paint.
class PaintWatch : public QObject {
public:
    void add(std::function<bool(HWND)> painted) { watchers_.push_back(std::move(painted)); }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (inside_ || watchers_.empty()) return false;
        QWidget* top = nullptr;
        const QEvent::Type t = e->type();
        if (o->isWindowType()) {
            if (t != QEvent::Expose && t != QEvent::Paint && t != QEvent::UpdateRequest && t != QEvent::Resize) return false;
            top = TopLevelOf(static_cast<QWindow*>(o));
        } else if (t == QEvent::UpdateRequest && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            top = static_cast<QWidget*>(o);
        }
        HWND h = top ? HwndOfWidget(top) : nullptr;
        if (!h) return false;
        const unsigned long before = PeerPaintCount();
        inside_ = true;
        static_cast<QObject*>(o)->event(e);
        inside_ = false;
        if (PeerPaintCount() != before) {
            // A watcher may add another while it runs.
            std::vector<std::function<bool(HWND)>> now;
            now.swap(watchers_);
            for (auto& w : now)
                if (!w(h)) watchers_.push_back(std::move(w));
        }
        return true;
    }

private:
    static QWidget* TopLevelOf(QWindow* window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window) return w;
        return nullptr;
    }

    std::vector<std::function<bool(HWND)>> watchers_;
    bool inside_ = false;
};

} // namespace

bool WatchTopLevelPaints(std::function<bool(HWND topLevel)> painted) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !painted || !IsUiThread()) return false;
    static QPointer<QCoreApplication> installedOn;
    static PaintWatch* watch = nullptr;
    if (installedOn != app) {
        watch = new PaintWatch;
        watch->setParent(app);
        app->installEventFilter(watch);
        installedOn = app;
    }
    watch->add(std::move(painted));
    return true;
}

} // namespace win32ui
