// The program's own colour presets: the selected tab's text reads on its face,
// and the link-group border colours can be told apart from each other, from
// the rise and fall colours and from the background they are drawn on.
#include "common/paint/colorset.h"

#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance and contrast ratio as the accessibility guidelines for
// the web define them (1 to 21).
double Luminance(COLORREF c) {
    return 0.2126 * Linear(GetRValue(c)) + 0.7152 * Linear(GetGValue(c)) + 0.0722 * Linear(GetBValue(c));
}

double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// CIE L*a*b* (D65) distance: about 2.3 is the smallest difference one sees.
std::array<double, 3> Lab(COLORREF c) {
    const double r = Linear(GetRValue(c)), g = Linear(GetGValue(c)), b = Linear(GetBValue(c));
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Distance(COLORREF a, COLORREF b) {
    const auto p = Lab(a), q = Lab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

class PresetLegibilityTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    }
    COLORREF Colour(int entry) { return scheme.GetPresetColor(entry, GetParam()); }

    CColorSet scheme;
};

// The measures themselves: black on white is 21:1, a colour on itself 1:1
// and at distance 0.
TEST(ColourMeasures, KnownValues) {
    EXPECT_NEAR(Contrast(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(RGB(90, 90, 90), RGB(90, 90, 90)), 1.0, 1e-9);
    EXPECT_NEAR(Contrast(RGB(118, 118, 118), RGB(255, 255, 255)), 4.54, 0.01);
    EXPECT_NEAR(Distance(RGB(0, 0, 0), RGB(255, 255, 255)), 100.0, 0.01);
    EXPECT_NEAR(Distance(RGB(10, 200, 30), RGB(10, 200, 30)), 0.0, 1e-9);
}

TEST_P(PresetLegibilityTest, SelectedTabTextReadsOnItsFace) {
    // Horizontal strips draw the selected tab in 43 on 42, vertical ones in
    // 397 on 396: normal text wants a ratio of at least 4.5.
    for (const auto& [face, text] : {std::pair{42, 43}, std::pair{396, 397}})
        EXPECT_GE(Contrast(Colour(text), Colour(face)), 4.5) << "text " << text << " on face " << face;
}

TEST_P(PresetLegibilityTest, HongKongSideLabelsReadAndTheirSeparatorsShow) {
    // The bid/ask labels and best prices draw text 21 on faces 365-368; the
    // broker queue draws its level separators in 365 and 366 on 20.
    for (int face : {365, 366, 367, 368})
        EXPECT_GE(Contrast(Colour(21), Colour(face)), 4.5) << "text 21 on face " << face;
    for (int text : {365, 366}) EXPECT_GE(Contrast(Colour(text), Colour(20)), 3.0) << "separator " << text;
}

TEST_P(PresetLegibilityTest, LinkGroupColoursAreTheirOwn) {
    constexpr int kFirstGroup = 3, kGroups = 9;
    const COLORREF background = Colour(20);
    for (int i = 0; i < kGroups; ++i) {
        const int entry = kFirstGroup + i;
        const COLORREF c = Colour(entry);
        // A border line must show on the background (3:1 for graphics).
        EXPECT_GE(Contrast(c, background), 3.0) << "group entry " << entry;
        // Red and green mean rise and fall.
        EXPECT_GE(Distance(c, Colour(28)), 30.0) << "group entry " << entry << " looks like the rise colour";
        EXPECT_GE(Distance(c, Colour(29)), 30.0) << "group entry " << entry << " looks like the fall colour";
        for (int j = i + 1; j < kGroups; ++j)
            EXPECT_GE(Distance(c, Colour(kFirstGroup + j)), 20.0)
                << "group entries " << entry << " and " << kFirstGroup + j;
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetLegibilityTest, ::testing::Values(0, 1, 2));

} // namespace
