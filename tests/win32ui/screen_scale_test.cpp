// A screen whose scale changes while the program runs: windows made after the
// change are placed and drawn at the new scale.
#include "ui_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

HWND MakePopup(int x, int y, int w, int h) {
    static ATOM atom = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "TestScaledPopup";
        return RegisterClass(&wc);
    }();
    if (!atom) return nullptr;
    return CreateWindowEx(0, "TestScaledPopup", "", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

int ScreenDpi() {
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

// What a screen says when its resolution changes.
void ScreenChanged() {
    QScreen* s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr);
    emit s->logicalDotsPerInchChanged(s->logicalDotsPerInch());
}

} // namespace

TEST_F(UiTest, NewWindowsFollowAScreenScaleChange) {
    HWND before = MakePopup(100, 80, 300, 200);
    ASSERT_NE(before, nullptr);
    win32ui::PumpPendingMessages();
    ASSERT_NE(PeerOf(before), nullptr);
    EXPECT_EQ(PeerOf(before)->geometry(), QRect(100, 80, 300, 200));
    EXPECT_EQ(ScreenDpi(), 96);

    // Nothing changes until the screen says so.
    win32ui::SetTestScreenScale(2.0);
    HWND unchanged = MakePopup(10, 10, 40, 40);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(PeerOf(unchanged)->geometry(), QRect(10, 10, 40, 40));
    DestroyWindow(unchanged);

    ScreenChanged();
    HWND after = MakePopup(100, 80, 300, 200);
    ASSERT_NE(after, nullptr);
    win32ui::PumpPendingMessages();
    // Window coordinates stay device pixels: the new window's widget covers
    // half as many of Qt's pixels, and text is sized for 192 dots per inch.
    EXPECT_EQ(PeerOf(after)->geometry(), QRect(50, 40, 150, 100));
    EXPECT_EQ(ScreenDpi(), 192);
    RECT r;
    GetWindowRect(after, &r);
    EXPECT_EQ(r.right - r.left, 300);
    // The window made before keeps its size in device pixels, placed again.
    EXPECT_EQ(PeerOf(before)->geometry(), QRect(50, 40, 150, 100));

    win32ui::SetTestScreenScale(0);
    ScreenChanged();
    EXPECT_EQ(ScreenDpi(), 96);
    EXPECT_EQ(PeerOf(after)->geometry(), QRect(100, 80, 300, 200));
    DestroyWindow(after);
    DestroyWindow(before);
}
