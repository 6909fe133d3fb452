// The dialog banner: the gradient and the bottom rule in the rectangle of the
// place-holder control, nothing outside it, nothing without the control.
#include "common/controls/dlgbanner.h"

#include "win32/ctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kPlace = 1152;
constexpr COLORREF kPaper = RGB(1, 2, 3);

class DlgBanner : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "banner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 120, nullptr,
                                    nullptr));
        // Hidden, as the login dialogs keep it: the dialog paints its place.
        ASSERT_TRUE(place.Create("", WS_CHILD, CRect(10, 4, 210, 12), &parent, kPlace));
        CClientDC screen(&parent);
        dc.CreateCompatibleDC(&screen);
        // The bitmap is made from the window's context, because a new memory context holds a
        // monochrome bitmap and would yield another one. At 240 x 20 it leaves a margin on every
        // side of the place.
        bitmap.CreateCompatibleBitmap(&screen, 240, 20);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 240, 20, kPaper);
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, bitmap before dc, so the bitmap has to be
        // deselected here first.
        dc.SelectObject(old);
        parent.DestroyWindow();
    }
    CWnd parent;
    CStatic place;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(DlgBanner, AGradientFromTheLeftColourToTheRightOneWithARuleBelowOnlyInThePlace)
{
    struct Case {
        int style;
    };
    for (const Case c : {Case{kDlgBannerTradeLogin}, Case{0}}) {
        SCOPED_TRACE(c.style);
        dc.FillSolidRect(0, 0, 240, 20, kPaper);
        COLORREF left = 0, right = 0;
        GetDlgBannerColors(c.style, left, right);
        ASSERT_TRUE(PaintDlgBanner(&dc, &parent, kPlace, c.style));
        // The place is CRect(10, 4, 210, 12), whose right and bottom edges are exclusive: it
        // covers x 10 to 209 and y 4 to 11. Hence 209 is the last gradient column and row 11 holds
        // the rule, while 9, 210, 3 and 12 are the first coordinates outside.
        EXPECT_EQ(dc.GetPixel(10, 5), left);
        EXPECT_EQ(dc.GetPixel(209, 5), right);
        EXPECT_EQ(dc.GetPixel(110, 11), RGB(0xE8, 0xF0, 0xF8)) << "the rule along the bottom";
        for (const CPoint outside : {CPoint(9, 5), CPoint(210, 5), CPoint(110, 3), CPoint(110, 12)})
            EXPECT_EQ(dc.GetPixel(outside.x, outside.y), kPaper) << outside.x << "," << outside.y;
    }
    COLORREF left = 0, right = 0;
    GetDlgBannerColors(kDlgBannerTradeLogin, left, right);
    EXPECT_EQ(left, RGB(0x1F, 0x4E, 0x8C));
    EXPECT_EQ(right, RGB(0x9C, 0xC3, 0xE6));
}

TEST_F(DlgBanner, NothingIsPaintedWithoutThePlaceOrWithAnEmptyOne)
{
    EXPECT_FALSE(PaintDlgBanner(&dc, &parent, kPlace + 1, kDlgBannerTradeLogin));
    EXPECT_FALSE(PaintDlgBanner(&dc, nullptr, kPlace, kDlgBannerTradeLogin));
    place.MoveWindow(10, 4, 0, 8, FALSE);
    EXPECT_FALSE(PaintDlgBanner(&dc, &parent, kPlace, kDlgBannerTradeLogin));
    // The surface is not refilled between the three refused calls, so this one scan covers them
    // all. Row 6 lies inside the place's rows, where a banner would have shown.
    for (int x = 0; x < 240; x += 7)
        EXPECT_EQ(dc.GetPixel(x, 6), kPaper);
}

} // namespace
