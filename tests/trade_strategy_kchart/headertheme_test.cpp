// The value list's two-row header theme: its colours, and where it draws the
// split, the separators and the gradient.
#include "trade/strategy/strategyheadertheme.h"

#include "common/paint/colorset.h"
#include "qvtrade/tradecolor.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

TEST(StrategyHeaderTheme, ColoursOfThePaneAndOfATradeScheme) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    CStrategyHeaderTheme theme(36);
    EXPECT_EQ(theme.GetHeaderHeight(), 36);
    EXPECT_EQ(theme.GetGradientTop(), RGB(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(theme.GetLineColor(), RGB(0xC2, 0xC2, 0xC2));
    EXPECT_EQ(theme.GetTextColor(), static_cast<COLORREF>(0x6E1500));
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    CColorSet colors;
    ASSERT_TRUE(colors.SelectPreset(0));
    theme.ApplyColorSet(&colors);
    EXPECT_EQ(theme.GetGradientTop(), colors.GetColor(21));
    EXPECT_EQ(theme.GetGradientBottom(), colors.GetColor(31));
    EXPECT_EQ(theme.GetBottomLineColor(), colors.GetColor(34));
    EXPECT_EQ(theme.GetLineColor(), colors.GetColor(35));
    theme.ApplyColorSet(nullptr);   // keeps them
    EXPECT_EQ(theme.GetLineColor(), colors.GetColor(35));
}

// The value list's header takes entries 21, 31, 34 and 35 of the trade
// colour table, and follows a colour set that replaces them.
TEST(StrategyHeaderTheme, ColoursOfTheTradeColourTable) {
    CTradeColor::Reset();
    CStrategyHeaderTheme theme(36);
    theme.ApplyTradeColors();
    EXPECT_EQ(theme.GetGradientTop(), GetColor(21));
    EXPECT_EQ(theme.GetGradientBottom(), GetColor(31));
    EXPECT_EQ(theme.GetBottomLineColor(), GetColor(34));
    EXPECT_EQ(theme.GetLineColor(), GetColor(35));
    EXPECT_NE(theme.GetGradientTop(), theme.GetGradientBottom()) << "a gradient";
    EXPECT_NE(theme.GetLineColor(), theme.GetGradientBottom()) << "separators show";
    ASSERT_TRUE(CTradeColor::SetColor("<colorset><color ID=\"35\" Name=\"Line\" Value=\"1,2,3,255\"/></colorset>"));
    theme.ApplyTradeColors();
    EXPECT_EQ(theme.GetLineColor(), RGB(1, 2, 3));
    CTradeColor::Reset();
}

TEST(StrategyHeaderTheme, SplitFromItemTwoAndSeparators) {
    win32ui::EnsureTestApplication();
    CStrategyHeaderTheme theme(36);
    CMemDC mem;
    CDC* dc = mem.GetDC(7 * 60, 36);
    ASSERT_NE(dc, nullptr);
    const int widths[7] = {60, 60, 60, 60, 60, 60, 60};
    const CString captions[7] = {"P", "PL", "D", "G", "V", "T", "R"};
    const UINT aligns[7] = {DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT};
    theme.DrawHeader(dc, RECT{0, 0, 420, 36}, widths, 7, captions, aligns, "Greeks");
    const COLORREF line = theme.GetLineColor();
    // Items 2 on are split at half height; items 0 and 1 are not.
    EXPECT_EQ(dc->GetPixel(150, 17), line);
    EXPECT_EQ(dc->GetPixel(150, 18), theme.GetSecondLineColor());
    EXPECT_NE(dc->GetPixel(30, 17), line);
    // Each item's right separator: the full height for items 0, 1 and the
    // last, the lower half between the Greeks.
    EXPECT_EQ(dc->GetPixel(58, 5), line);
    EXPECT_EQ(dc->GetPixel(178, 30), line);
    EXPECT_NE(dc->GetPixel(178, 5), line) << "the Greeks' caption runs over items 2 to the last";
    EXPECT_EQ(dc->GetPixel(418, 5), line);
    // Bottom line and background.
    EXPECT_EQ(dc->GetPixel(100, 35), theme.GetBottomLineColor());
    EXPECT_EQ(dc->GetPixel(2, 8), theme.GetGradientTop());
}

} // namespace
