// The chart point marker: placed above its point, moved inside the chart or
// left out, and the rectangle it takes.
#include "pages/modes/chartpointmarker.h"

#include "resources/ui.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

class ChartPointMarker : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(200, 100, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, 200, 100), kBack);
        size = CChartPointMarker::GetImageSize(CChartPointMarker::kBitmapId);
    }
    void TearDown() override { dc.SelectObject(old); }
    // Whether anything but the background was drawn in `r`.
    bool Painted(const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (dc.GetPixel(x, y) != kBack) return true;
        return false;
    }
    static constexpr COLORREF kBack = RGB(10, 20, 30);
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    CSize size;
};

TEST_F(ChartPointMarker, SixImagesOfTheMarkerBitmap) {
    EXPECT_EQ(size, CSize(10, 12));
    EXPECT_EQ(CChartPointMarker::GetImageSize(1), CSize(0, 0)) << "no such bitmap";
}

TEST_F(ChartPointMarker, AboveThePointCentredOnIt) {
    CChartPointMarker marker;
    ASSERT_TRUE(marker.Draw(&dc, 0, 0, 200, 100, 50, 60, 0));
    const RECT r = marker.GetDrawnRect();
    EXPECT_EQ(r.left, 45);
    EXPECT_EQ(r.bottom, 58) << "two pixels between the marker and the point";
    EXPECT_EQ(r.top, 46);
    EXPECT_TRUE(Painted(r));
}

TEST_F(ChartPointMarker, NearTheTopClampMovesItInWithoutItIsLeftOut) {
    // The point 3 pixels below the clip's top edge: the 12-pixel marker
    // above it would start above the clip.
    const RECT clip{20, 30, 180, 90};
    CChartPointMarker free;
    ASSERT_TRUE(free.Draw(&dc, clip.left, clip.top, clip.right, clip.bottom, 100, 33, 1));
    const RECT r = free.GetDrawnRect();
    EXPECT_EQ(r.top, 33 - 2 - 12);
    EXPECT_EQ(r.bottom - r.top, 12) << "the place is stored though nothing is drawn";
    EXPECT_FALSE(Painted(RECT{0, 0, 200, 100}));

    CChartPointMarker clamped;
    clamped.SetClamp(TRUE);
    ASSERT_TRUE(clamped.Draw(&dc, clip.left, clip.top, clip.right, clip.bottom, 100, 33, 1));
    EXPECT_EQ(clamped.GetDrawnRect().top, 30);
    EXPECT_TRUE(Painted(clamped.GetDrawnRect()));
}

TEST_F(ChartPointMarker, OutsideOrTooSmallDrawsNothing) {
    CChartPointMarker marker;
    marker.SetClamp(TRUE);
    EXPECT_FALSE(marker.Draw(&dc, 0, 0, 100, 50, 150, 60, 0)) << "a point outside the clip";
    EXPECT_FALSE(marker.Draw(&dc, 40, 0, 48, 100, 44, 60, 0)) << "a clip narrower than one image";
    EXPECT_FALSE(marker.Draw(&dc, 0, 0, 0, 0, 0, 0, 0)) << "an empty clip";
    EXPECT_FALSE(marker.Draw(nullptr, 0, 0, 200, 100, 50, 60, 0));
    const RECT after = marker.GetDrawnRect();
    EXPECT_TRUE(IsRectEmpty(&after)) << "the rectangle is left as it was";
    EXPECT_FALSE(Painted(RECT{0, 0, 200, 100}));
}

} // namespace
