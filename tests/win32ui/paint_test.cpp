// Painting: WM_PAINT through CPaintDC, drawing outside painting with CClientDC,
// XOR drawing, children drawn over their parent, and windows rendered to PNG.
#include "test_home.h"
#include "ui_fixture.h"

#include <QColor>
#include <QImage>

namespace {

class CPaintedWnd : public CWnd {
public:
    int paints = 0;
    int erases = 0;
    void OnPaint() {
        ++paints;
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
        dc.FillSolidRect(10, 10, 40, 30, RGB(255, 0, 0));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(60, 10, "8888 WWWW", 9);
    }
    BOOL OnEraseBkgnd(CDC*) {
        ++erases;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

QColor Pixel(const QImage& img, int x, int y) { return QColor(img.pixel(x, y)); }

QImage Render(HWND h, const std::string& dir, const char* name) {
    std::string path = dir + "/" + name;
    EXPECT_TRUE(win32ui::RenderWindowToPng(h, path.c_str()));
    QImage img(QString::fromStdString(path));
    EXPECT_FALSE(img.isNull());
    return img;
}

} // namespace

class Paint : public UiTest {
protected:
    sorvik::test::TempHome home;
};

TEST_F(Paint, CustomPaintedWindowRendersToPngWithItsPixels) {
    CPaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "painted", WS_POPUP, 0, 0, 200, 60, nullptr, nullptr));
    QImage img = Render(w.m_hWnd, home.str(), "painted.png");
    ASSERT_EQ(img.width(), 200);
    ASSERT_EQ(img.height(), 60);
    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ(w.erases, 1);
    EXPECT_EQ(Pixel(img, 20, 20), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(img, 5, 5), QColor(255, 255, 255));
    int dark = 0;
    for (int y = 10; y < 35; ++y)
        for (int x = 60; x < 199; ++x)
            if (QColor(img.pixel(x, y)).lightness() < 128) ++dark;
    EXPECT_GT(dark, 50);  // the text left glyph pixels
    // Nothing invalid: rendering again paints nothing new.
    Render(w.m_hWnd, home.str(), "again.png");
    EXPECT_EQ(w.paints, 1);
    w.Invalidate();
    Render(w.m_hWnd, home.str(), "third.png");
    EXPECT_EQ(w.paints, 2);
    w.DestroyWindow();
}

TEST_F(Paint, XorLineDrawnTwiceLeavesTheBackground) {
    CPaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "xor", WS_POPUP, 0, 0, 120, 60, nullptr, nullptr));
    QImage before = Render(w.m_hWnd, home.str(), "before.png");
    {
        CClientDC dc(&w);
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc.SelectObject(&pen);
        dc.SetROP2(R2_XORPEN);
        dc.MoveTo(0, 20);
        dc.LineTo(119, 20);
        dc.SelectObject(old);
    }
    QImage once = Render(w.m_hWnd, home.str(), "once.png");
    EXPECT_EQ(Pixel(once, 5, 20), QColor(0, 0, 0));     // white ^ white
    EXPECT_EQ(Pixel(once, 20, 20), QColor(0, 255, 255)); // red ^ white
    {
        CClientDC dc(&w);
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc.SelectObject(&pen);
        dc.SetROP2(R2_XORPEN);
        dc.MoveTo(0, 20);
        dc.LineTo(119, 20);
        dc.SelectObject(old);
    }
    QImage twice = Render(w.m_hWnd, home.str(), "twice.png");
    EXPECT_EQ(twice, before);
    w.DestroyWindow();
}

TEST_F(Paint, ChildrenAreDrawnOverTheParentAtTheirPlace) {
    CPaintedWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 160, 100, nullptr, nullptr));
    HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, nullptr, CreateSolidBrush(RGB(0, 0, 255))), "",
                                WS_CHILD | WS_VISIBLE, 100, 50, 40, 30, parent.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_TRUE(child);
    QImage img = Render(parent.m_hWnd, home.str(), "children.png");
    EXPECT_EQ(Pixel(img, 120, 65), QColor(0, 0, 255));      // the child's background brush
    EXPECT_NE(Pixel(img, 100, 50), QColor(0, 0, 255));      // its sunken edge
    EXPECT_EQ(Pixel(img, 20, 20), QColor(255, 0, 0));       // the parent's own drawing
    ShowWindow(child, SW_HIDE);
    img = Render(parent.m_hWnd, home.str(), "hidden.png");
    EXPECT_EQ(Pixel(img, 120, 65), QColor(255, 255, 255));  // the parent repainted the area
    parent.DestroyWindow();
}

TEST_F(Paint, ShownWindowPaintsThroughItsQtPeer) {
    CPaintedWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "shown", WS_OVERLAPPEDWINDOW, 10, 10, 150, 80, nullptr, nullptr));
    w.ShowWindow(SW_SHOW);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return w.paints > 0; }, 3000));
    EXPECT_TRUE(w.IsWindowVisible());
    w.DestroyWindow();
}
