// Owner-drawn combo boxes in a window that hands WM_DRAWITEM on to them, as
// dialogs do: what they draw is read back from the window's picture.
#include "dizi/qvcombos.h"
#include "win32/afxwin.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <string>

#include "test_home.h"

namespace {

class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), "線條", WS_OVERLAPPEDWINDOW, 100, 100, 300, 240, nullptr,
                                  nullptr));
        page.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        page.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    QImage Picture() {
        win32ui::PumpPendingMessages();
        const std::string png = home.str() + "/page.png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(page.m_hWnd, png.c_str()));
        return QImage(QString::fromStdString(png));
    }
    CRect PlaceOf(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        page.ScreenToClient(&r);
        return r;
    }
    sorvik::test::TempHome home;
    CWnd page;
};

class LineWidthField : public ComboTest, public ::testing::WithParamInterface<int> {};

TEST_P(LineWidthField, ClosedBoxDrawsTheChosenWidth) {
    CQvLineWidthComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 150, 150), &page, 1277));
    for (const char* s : {"1", "2", "3", "4", "5"}) box.AddString(s);
    const int index = GetParam();
    box.SetCurSel(index);
    box.Invalidate();
    const QImage img = Picture();
    ASSERT_FALSE(img.isNull());
    const CRect r = PlaceOf(box);
    // A column through the line, right of the item's text.
    int dark = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y) {
        const QColor c = img.pixelColor(r.left + 60, y);
        if (c.red() < 80 && c.green() < 80 && c.blue() < 80) ++dark;
    }
    EXPECT_EQ(dark, index + 1);  // the line is as thick as the item's position
}

INSTANTIATE_TEST_SUITE_P(Widths, LineWidthField, ::testing::Values(0, 2, 4));

TEST_F(ComboTest, CustomizedBoxDrawsInItsColoursAndPrints) {
    CQVCustomizeComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 60, 150, 200), &page, 1275));
    box.AddString("2026/07");
    box.AddString("2026/08");
    box.SetCurSel(1);
    const COLORREF back = RGB(0, 0, 96), fore = RGB(255, 255, 0), border = RGB(255, 0, 0);
    box.SetComboBackClr(back);
    box.SetComboForeClr(fore);
    box.SetComboBorderClr(border);
    EXPECT_EQ(box.GetFieldText(), CString("2026/08"));
    box.SetCurSelString("近月");
    EXPECT_EQ(box.GetFieldText(), CString("近月"));
    box.Invalidate();
    const QImage img = Picture();
    const CRect r = PlaceOf(box);
    // The field is filled with the background, and its text is in the text colour.
    const QColor bg = img.pixelColor(r.left + 4, (r.top + r.bottom) / 2 - 5);
    EXPECT_EQ(bg, QColor(0, 0, 96));
    int textPixels = 0;
    for (int x = r.left + 3; x < r.left + 60; ++x)
        for (int y = r.top + 3; y < r.bottom - 3; ++y)
            if (img.pixelColor(x, y) == QColor(255, 255, 0)) ++textPixels;
    EXPECT_GT(textPixels, 10);

    // Printing draws the closed box into a memory DC at its origin.
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    HDC screen = ::GetDC(nullptr);
    ASSERT_TRUE(bmp.Attach(::CreateCompatibleBitmap(screen, r.Width(), r.Height())));
    ::ReleaseDC(nullptr, screen);
    CBitmap* old = mem.SelectObject(&bmp);
    box.Printing(&mem);
    EXPECT_EQ(mem.GetPixel(0, 0), border);
    EXPECT_EQ(mem.GetPixel(3, 3), back);
    mem.SelectObject(old);
}

}  // namespace
