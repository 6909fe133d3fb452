// The reference of the start-up benchmark: a bare Qt window that prints
// "first paint" when it is first painted and ends. With --text it also draws
// one line of Chinese text, so that it loads the fonts (the CJK face) as
// every window of the terminal does.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace {

class Window : public QWidget {
public:
    explicit Window(bool text) : text_(text) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (text_) {
            p.setPen(Qt::white);
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("索維克 2330.TW 就緒"));
        }
        if (!painted_) {
            painted_ = true;
            std::printf("first paint\n");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
        }
    }

private:
    bool text_;
    bool painted_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window w(argc > 1 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--text"));
    w.resize(1280, 800);
    w.show();
    return app.exec();
}
