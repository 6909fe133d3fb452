// The close line of the two-symbol chart on a shared time axis: segments
// between adjacent slots, gaps, the newest period of a weekly chart, a
// single dot.
#include "chart/taobj.h"
#include "common/colorset.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QVHistData Bar(int date, int close) {
    QVHistData b{};
    b.tradeDate = b.date = date;
    b.open = b.high = b.low = b.close = close;
    b.volume = 1;
    return b;
}

class CloseLine : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
        ASSERT_TRUE(colors.SelectPreset(0));
        obj.SetColorSet(&colors);
        for (int d = 1; d <= 10; ++d) axis.emplace_back(20240600 + d, 0);
    }
    // Draws bars on the ten-slot axis into 200 x 100; answers the line
    // colour's pixel count in the columns between two slots' x.
    int Draw(const std::vector<QVHistData>& bars, int freq, int fromSlot, int toSlot) {
        obj.SetFrequency(freq);
        const int n = static_cast<int>(bars.size());
        obj.AddSeries(nullptr, 0, nullptr, bars.data(), n, 0, n, n, 0, 0, 0);
        obj.SetChartMax(0, 2000);
        obj.SetChartMin(0, 1000);
        CMemDC mem;
        CDC* dc = mem.GetDC(200, 100);
        dc->FillSolidRect(0, 0, 200, 100, colors.GetColor(20));
        obj.DrawCloseLine(dc, nullptr, axis, RECT{0, 0, 200, 100}, 0, 0, 9, FALSE, FALSE, -1, -1);
        const COLORREF c = colors.GetColor(224);
        const double w = 198.0 / 10;
        const int x0 = 1 + static_cast<int>(fromSlot * w + w / 2) + 1, x1 = 1 + static_cast<int>(toSlot * w + w / 2) - 1;
        int hits = 0;
        for (int x = x0; x <= x1; ++x)
            for (int y = 0; y < 100; ++y) hits += dc->GetPixel(x, y) == c;
        return hits;
    }

    CColorSet colors;
    CTAObj obj;
    std::vector<std::pair<int, int>> axis;
};

TEST_F(CloseLine, SegmentsJoinAdjacentSlotsOnly) {
    struct Case {
        const char* what;
        std::vector<QVHistData> bars;
        int freq, from, to;
        bool drawn;
    };
    const Case cases[] = {
        {"adjacent slots", {Bar(20240602, 1200), Bar(20240603, 1800)}, 8, 1, 2, true},
        {"a gap on a day chart", {Bar(20240602, 1200), Bar(20240604, 1800)}, 8, 1, 3, false},
        {"the newest week after a gap", {Bar(20240602, 1200), Bar(20240604, 1800)}, 9, 1, 2, true},
        {"a gap before the newest week", {Bar(20240602, 1200), Bar(20240604, 1800), Bar(20240605, 1500)}, 9, 1, 3, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Draw(c.bars, c.freq, c.from, c.to) > 0, c.drawn) << c.what;
}

TEST_F(CloseLine, OneSlotIsADot) {
    // Two bars of one date fall on one slot: a dot at least 4 pixels wide.
    const std::vector<QVHistData> bars = {Bar(20240605, 1500), Bar(20240605, 1500)};
    obj.AddSeries(nullptr, 0, nullptr, bars.data(), 2, 0, 2, 2, 0, 0, 0);
    obj.SetChartMax(0, 2000);
    obj.SetChartMin(0, 1000);
    CMemDC mem;
    CDC* dc = mem.GetDC(200, 100);
    dc->FillSolidRect(0, 0, 200, 100, colors.GetColor(20));
    obj.DrawCloseLine(dc, nullptr, axis, RECT{0, 0, 200, 100}, 0, 0, 9, FALSE, FALSE, -1, -1);
    int count = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y) count += dc->GetPixel(x, y) == colors.GetColor(224);
    EXPECT_GE(count, 16);
    EXPECT_LE(count, 36);
}

TEST(CloseLineAxis, FindsTheSlotOfADateAndTime) {
    const std::vector<std::pair<int, int>> axis = {{20240603, 0}, {20240604, 0}, {20240605, 0}};
    EXPECT_EQ(CTAObj::FindBarByDateTime(axis, 20240604, 0, 0, 2), 1);
    EXPECT_EQ(CTAObj::FindBarByDateTime(axis, 20240604, 0, 2, 2), -1);
    EXPECT_EQ(CTAObj::FindBarByDateTime(axis, 20240606, 0, 0, 9), -1);
    CTAObj a, b;
    a.SetPeerBarCount(&b);
    EXPECT_EQ(a.GetPeerBarCount(), 0);
}

} // namespace
