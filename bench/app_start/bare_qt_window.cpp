// The reference of the start-up benchmark: a bare Qt window that prints
// "first paint WxH" (its size) once Qt has first painted it and handed the picture to the
// window system, and ends. With --text it also draws one line of Chinese
// text, so that it loads the fonts (the CJK face) as every window of the
// terminal does; with --maximized it is shown maximised on its screen, as
// the terminal's main frame is, and with --size WxH at that size, instead of
// at 1280x800.
//
// The moment is taken as the window layer takes it for sorvikhld
// (win32ui::WatchTopLevelPaints): an application event filter delivers the
// events under which Qt paints a top-level window (expose, resize, paint and
// update requests of its QWindow, update requests of the widget) and reports after
// the first of them during which the window painted.
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

unsigned long g_paints = 0;

class Window : public QWidget {
public:
    explicit Window(bool text) : text_(text) {}

protected:
    void paintEvent(QPaintEvent*) override {
        ++g_paints;
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (text_) {
            p.setPen(Qt::white);
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("索維克 2330.TW 就緒"));
        }
    }

private:
    bool text_;
};

class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window) : window_(window) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (inside_ || done_) return false;
        const QEvent::Type t = e->type();
        const bool ours = o->isWindowType()
                              ? (t == QEvent::Expose || t == QEvent::Resize || t == QEvent::Paint ||
                                 t == QEvent::UpdateRequest) &&
                                    o == window_->windowHandle()
                              : t == QEvent::UpdateRequest && o == window_;
        if (!ours) return false;
        const unsigned long before = g_paints;
        inside_ = true;
        static_cast<QObject*>(o)->event(e);
        inside_ = false;
        if (g_paints != before) {
            done_ = true;
            std::printf("first paint %dx%d\n", window_->width(), window_->height());
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
        }
        return true;
    }

private:
    QWidget* window_;
    bool inside_ = false;
    bool done_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bool text = false, maximized = false;
    int width = 1280, height = 800;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--text")) text = true;
        else if (a == QLatin1String("--maximized")) maximized = true;
        else if (a == QLatin1String("--size") && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &width, &height);
    }
    Window w(text);
    PaintWatch watch(&w);
    app.installEventFilter(&watch);
    w.resize(width, height);
    if (maximized) w.showMaximized();
    else w.show();
    return app.exec();
}
