// The account screen's colours: its own preset, and the colour rules' style
// with it, given back to the frame's preset and style on the other screens.
#include "app/mainframe/screencolors.h"
#include "common/paint/colorset.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenColors, TheAccountScreenTakesItsPresetsStyleAndGivesItBack) {
    CColorSet scheme;
    scheme.SetPreset(1);
    const struct {
        int match;
        int style;
    } cases[] = {{1, 2}, {0, 0}};
    for (const auto& c : cases) {
        ApplyScreenColorSet(&scheme, TRUE, c.match, 1);
        EXPECT_EQ(scheme.GetStyle(), c.style) << c.match;
        ApplyScreenColorSet(&scheme, FALSE, c.match, 1);
        EXPECT_EQ(scheme.GetStyle(), 1) << c.match;
    }
    ApplyScreenColorSet(nullptr, TRUE, 1, 1);   // nothing without a scheme
}

} // namespace
