// Controls made by a worker thread: the window and its controls belong to the
// worker (their messages reach it), the widgets that draw them live on the
// user-interface thread and are shown there.
#include "ctrl_fixture.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<DWORD> g_changeHeardOn{0};
std::atomic<DWORD> g_selHeardOn{0};

LRESULT CALLBACK WorkerHostProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == 11 && HIWORD(wp) == EN_CHANGE) g_changeHeardOn = GetCurrentThreadId();
    if (msg == WM_COMMAND && LOWORD(wp) == 12 && HIWORD(wp) == LBN_SELCHANGE) g_selHeardOn = GetCurrentThreadId();
    return DefWindowProc(h, msg, wp, lp);
}

// The widget that shows a window, found among Qt's widgets.
QWidget* WidgetOf(HWND h) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->property("win32_hwnd").toULongLong() == reinterpret_cast<quintptr>(h)) return w;
    return nullptr;
}

// Pixels of `img` inside `r` darker than mid-grey.
int DarkPixels(const QImage& img, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (qGray(img.pixel(x, y)) < 110) ++n;
    return n;
}

} // namespace

TEST_F(CtrlTest, WorkerThreadControlsAreMadeShownAndDrawn) {
    static ATOM atom = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = WorkerHostProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.lpszClassName = "TestWorkerControlsHost";
        return RegisterClass(&wc);
    }();
    ASSERT_TRUE(atom);
    g_changeHeardOn = 0;
    g_selHeardOn = 0;
    const std::string png = Png("worker-controls.png");
    std::atomic<HWND> host{nullptr}, edit{nullptr}, list{nullptr}, view{nullptr};
    std::atomic<DWORD> workerId{0}, editOwner{0};
    std::atomic<bool> made{false}, rendered{false}, stop{false}, done{false};
    std::string editText, listText;
    LRESULT listCount = 0;
    std::thread worker([&] {
        workerId = GetCurrentThreadId();
        HWND top = CreateWindowEx(0, "TestWorkerControlsHost", "worker", WS_POPUP | WS_VISIBLE, 60, 60, 320, 200, nullptr,
                                  nullptr, nullptr, nullptr);
        HWND e = CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 200, 24, top,
                                reinterpret_cast<HMENU>(11), nullptr, nullptr);
        HWND l = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 10, 44, 200, 120, top,
                                reinterpret_cast<HMENU>(12), nullptr, nullptr);
        // A list view draws itself on this thread.
        HWND v = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | LVS_REPORT, 220, 10, 90, 90, top, nullptr, nullptr, nullptr);
        if (e) {
            SetWindowText(e, "台積電 2330");
            char buf[64] = {};
            GetWindowText(e, buf, sizeof(buf));
            editText = buf;
            editOwner = GetWindowThreadProcessId(e, nullptr);
        }
        if (l) {
            for (const char* item : {"買進 100", "賣出 200", "刪單"}) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendMessage(l, LB_SETCURSEL, 1, 0);
            listCount = SendMessage(l, LB_GETCOUNT, 0, 0);
            char buf[64] = {};
            SendMessage(l, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buf));
            listText = buf;
        }
        host = top;
        edit = e;
        list = l;
        view = v;
        made = true;
        MSG msg;
        bool renderedOnce = false;
        while (!stop) {
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            if (!renderedOnce && top) {
                rendered = win32ui::RenderWindowToPng(top, png.c_str()) != FALSE;
                renderedOnce = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (top) DestroyWindow(top);
        done = true;
    });
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return made && rendered; }, 10000));
    ASSERT_NE(host.load(), nullptr);
    ASSERT_NE(edit.load(), nullptr);
    ASSERT_NE(list.load(), nullptr);
    EXPECT_NE(view.load(), nullptr);

    // What the worker set it reads back; the controls are the worker's.
    EXPECT_EQ(editText, "台積電 2330");
    EXPECT_EQ(listCount, 3);
    EXPECT_EQ(listText, "賣出 200");
    EXPECT_EQ(editOwner.load(), workerId.load());
    // WM_SETTEXT on an edit tells the parent, on the parent's own thread.
    EXPECT_EQ(g_changeHeardOn.load(), workerId.load());

    // Their widgets live on this thread and are shown, with what was set.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        QWidget* e = WidgetOf(edit);
        QWidget* l = WidgetOf(list);
        return e && l && e->isVisible() && l->isVisible();
    }, 5000));
    auto* lineEdit = qobject_cast<QLineEdit*>(WidgetOf(edit));
    ASSERT_NE(lineEdit, nullptr);
    EXPECT_EQ(lineEdit->thread(), QApplication::instance()->thread());
    EXPECT_EQ(lineEdit->text(), QString::fromUtf8("台積電 2330"));
    QWidget* listWidget = WidgetOf(list);
    ASSERT_NE(listWidget, nullptr);
    EXPECT_EQ(listWidget->thread(), QApplication::instance()->thread());

    // The picture the worker rendered shows the text of both controls and the
    // selected row.
    QImage img(QString::fromStdString(png));
    ASSERT_FALSE(img.isNull());
    if (const char* dir = std::getenv("SORVIK_PICTURES_DIR")) img.save(QString::fromUtf8(dir) + "/worker-controls.png");
    ASSERT_EQ(img.size(), QSize(320, 200));
    EXPECT_GT(DarkPixels(img, RECT{14, 14, 206, 30}), 40);      // the edit's text
    EXPECT_GT(DarkPixels(img, RECT{14, 48, 206, 62}), 40);      // the first row
    const QColor highlight = listWidget->palette().color(QPalette::Highlight);
    int selected = 0;
    for (int y = 60; y < 90; ++y)
        for (int x = 14; x < 200; ++x)
            if (QColor(img.pixel(x, y)) == highlight) ++selected;
    EXPECT_GT(selected, 100);                                  // the second row, selected
    EXPECT_EQ(QColor(img.pixel(260, 150)), QColor(GetSysColor(COLOR_BTNFACE) & 0xFF, (GetSysColor(COLOR_BTNFACE) >> 8) & 0xFF,
                                                  (GetSysColor(COLOR_BTNFACE) >> 16) & 0xFF));  // the host's background

    // Typing into the widget changes the worker's control, and the worker
    // hears it; a click on a row selects it and tells the worker's window.
    lineEdit->setFocus();
    EXPECT_TRUE(win32ui::SimulateKey(edit, VK_END, true));
    EXPECT_TRUE(win32ui::SimulateKey(edit, 'X', true, 0, "x"));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] {
        char buf[64] = {};
        ::SendMessage(edit, WM_GETTEXT, sizeof(buf), reinterpret_cast<LPARAM>(buf));
        return std::string(buf) == "台積電 2330x";
    }, 5000));
    EXPECT_TRUE(win32ui::SimulateMouse(list, WM_LBUTTONDOWN, 20, 40, MK_LBUTTON));
    EXPECT_TRUE(win32ui::SimulateMouse(list, WM_LBUTTONUP, 20, 40, 0));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return g_selHeardOn.load() != 0; }, 5000));
    EXPECT_EQ(g_selHeardOn.load(), workerId.load());
    EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), 2);

    stop = true;
    win32ui::PumpMessagesUntil([&] { return done.load(); }, 10000);
    worker.join();
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return WidgetOf(edit) == nullptr; }, 5000));
}
