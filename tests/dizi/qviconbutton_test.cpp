// Picture buttons: the chosen cell of a strip drawn without its transparent
// colour, the caption beside it or not, printing, and clicks to the parent.
#include "dizi/qviconbutton.h"
#include "win32/afxwin.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "test_home.h"

namespace {

constexpr COLORREF kSilver = RGB(192, 192, 192);

// A strip of two 16 x 16 cells: a silver frame (transparent) around red in
// cell 0 and blue in cell 1.
HBITMAP MakeStrip() {
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 32, 16);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 16; ++y) {
            const bool frame = x % 16 < 3 || x % 16 > 12 || y < 3 || y > 12;
            ::SetPixel(mem, x, y, frame ? kSilver : x < 16 ? RGB(255, 0, 0) : RGB(0, 0, 255));
        }
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    return bmp;
}

class ClickParent : public CWnd {
public:
    int clicked = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == 1116 && HIWORD(wParam) == BN_CLICKED) ++clicked;
        return CWnd::OnCommand(wParam, lParam);
    }
};

class IconButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), "搜尋", WS_OVERLAPPEDWINDOW, 100, 100, 260, 120, nullptr,
                                  nullptr));
        page.ShowWindow(SW_SHOW);
        ASSERT_TRUE(button.Create("搜尋", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &page, 1116));
    }
    void TearDown() override {
        page.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // Counts of pixels of a colour inside the button, from the page's picture.
    int Count(QColor colour) {
        win32ui::PumpPendingMessages();
        const std::string png = home.str() + "/button.png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(page.m_hWnd, png.c_str()));
        const QImage img(QString::fromStdString(png));
        int n = 0;
        for (int x = 10; x < 110; ++x)
            for (int y = 10; y < 40; ++y)
                if (img.pixelColor(x, y) == colour) ++n;
        return n;
    }
    sorvik::test::TempHome home;
    ClickParent page;
    CQVIconButton button;
};

struct CellCase {
    int cell;
    int red, blue;  // pixels expected
};

class IconButtonCells : public IconButtonTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(IconButtonCells, ShowsTheChosenCellWithoutItsTransparentColour) {
    const CellCase& c = GetParam();
    ASSERT_TRUE(button.SetBitmap(MakeStrip(), 16, 16, c.cell, kSilver));
    button.SetDisplayStyle(2, TRUE);
    button.Invalidate();
    EXPECT_EQ(Count(QColor(255, 0, 0)), c.red);
    EXPECT_EQ(Count(QColor(0, 0, 255)), c.blue);
    EXPECT_EQ(Count(QColor(192, 192, 192)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cells, IconButtonCells, ::testing::Values(CellCase{0, 100, 0}, CellCase{1, 0, 100}));

TEST_F(IconButtonTest, BadCellsAreRefused) {
    EXPECT_FALSE(button.SetBitmap(MakeStrip(), 16, 16, 2, kSilver));  // past the strip
    EXPECT_FALSE(button.SetBitmap(MakeStrip(), 0, 16, 0, kSilver));
    EXPECT_FALSE(button.SetBitmap(static_cast<HBITMAP>(nullptr), 16, 16, 0, kSilver));
}

TEST_F(IconButtonTest, CaptionShowsBesideThePictureUnlessPictureOnly) {
    ASSERT_TRUE(button.SetBitmap(MakeStrip(), 16, 16, 1, kSilver));
    const QColor text(0, 0, 0);
    button.SetDisplayStyle(1, TRUE);
    const int withCaption = Count(text);
    button.SetDisplayStyle(2, TRUE);
    const int alone = Count(text);
    EXPECT_GT(withCaption, alone + 10);
}

// A caption's mnemonic marker is not drawn: "確定(&O)" takes the place of
// "確定(O)" (with the O underlined), not the wider text with an "&".
TEST_F(IconButtonTest, TheMnemonicMarkerOfTheCaptionIsNotDrawn) {
    // The columns of the button that hold caption ink (black).
    auto inkColumns = [this](const char* caption) {
        button.SetWindowText(caption);
        button.Invalidate();
        win32ui::PumpPendingMessages();
        const std::string png = home.str() + "/caption.png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(page.m_hWnd, png.c_str()));
        const QImage img(QString::fromStdString(png));
        std::pair<int, int> span{1000, -1};
        for (int x = 10; x < 110; ++x)
            for (int y = 10; y < 40; ++y)
                if (img.pixelColor(x, y) == QColor(0, 0, 0)) {
                    span.first = std::min(span.first, x);
                    span.second = std::max(span.second, x);
                }
        return span;
    };
    const auto plain = inkColumns("確定(O)");
    ASSERT_GE(plain.second, plain.first);
    // (The underline may reach one column past the letter.)
    const auto marked = inkColumns("確定(&O)");
    EXPECT_EQ(marked.first, plain.first);
    EXPECT_NEAR(marked.second, plain.second, 1);
    // A doubled marker is one literal "&": wider than the plain caption.
    const auto doubled = inkColumns("確定(&&O)");
    EXPECT_GT(doubled.second - doubled.first, plain.second - plain.first);
}

TEST_F(IconButtonTest, PrintingDrawsIntoTheGivenRectangle) {
    ASSERT_TRUE(button.SetBitmap(MakeStrip(), 16, 16, 1, kSilver));
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    HDC screen = ::GetDC(nullptr);
    ASSERT_TRUE(bmp.Attach(::CreateCompatibleBitmap(screen, 80, 60)));
    ::ReleaseDC(nullptr, screen);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 80, 60, RGB(255, 255, 255));
    button.SetDisplayStyle(2, FALSE);
    button.Printing(&mem, 20, 20, 60, 50);
    EXPECT_EQ(mem.GetPixel(40, 35), RGB(0, 0, 255));  // the middle of the picture
    EXPECT_EQ(mem.GetPixel(5, 5), RGB(255, 255, 255));  // outside: untouched
    mem.SelectObject(old);
}

// A picture as large as the button stands whole in it, from its left edge.
TEST_F(IconButtonTest, APictureAsWideAsTheButtonIsNotCut) {
    ASSERT_TRUE(button.SetBitmap(MakeStrip(), 16, 16, 0, kSilver));
    button.SetDisplayStyle(2, FALSE);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    HDC screen = ::GetDC(nullptr);
    ASSERT_TRUE(bmp.Attach(::CreateCompatibleBitmap(screen, 16, 16)));
    ::ReleaseDC(nullptr, screen);
    CBitmap* old = mem.SelectObject(&bmp);
    button.Printing(&mem, 0, 0, 16, 16);
    // The red square of the cell is pixels 3-12 in both directions.
    EXPECT_EQ(mem.GetPixel(3, 8), RGB(255, 0, 0));
    EXPECT_EQ(mem.GetPixel(12, 8), RGB(255, 0, 0));
    EXPECT_NE(mem.GetPixel(13, 8), RGB(255, 0, 0));
    mem.SelectObject(old);
}

TEST_F(IconButtonTest, ClickReachesTheParent) {
    win32ui::SimulateMouse(button.m_hWnd, WM_LBUTTONDOWN, 20, 10, MK_LBUTTON);
    win32ui::SimulateMouse(button.m_hWnd, WM_LBUTTONUP, 20, 10, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(page.clicked, 1);
}

}  // namespace
