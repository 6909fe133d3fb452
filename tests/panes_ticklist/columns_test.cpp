// The column rules the tick lists share: layouts by symbol type and the gap
// between columns.
#include "panes/tick/lists/ticklistwnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Opens the protected column rules to the table below.
class ColumnRules : public CTickListWnd {
public:
    void Set(int layout, const std::vector<int>& widths) {
        m_layout = layout;
        ResetColumnWidths();
        for (size_t i = 0; i < widths.size(); ++i) m_colWidths[i] = widths[i];
    }
    int Gap(int width) const { return GetColumnGap(width); }
    void Block(const CRect& area, int& left, int& gap) { GetColumnBlock(area, left, gap); }
};

TEST(TickListColumns, LayoutBySymbolType) {
    struct Case {
        int type;
        int layout;
        std::vector<int> columns;
    } cases[] = {
        {1, 0, {47, 49, 50, 48, 51, 52}}, {6, 0, {47, 49, 50, 48, 51, 52}}, {16, 0, {47, 49, 50, 48, 51, 52}},
        {2, 1, {47, 48, 51, 52}},         {26, 1, {47, 48, 51, 52}},         {7, 2, {47, 48}},
        {19, 2, {47, 48}},                {17, 3, {47, 49, 50, 99}},         {5, 4, {47, 49, 50, 51, 52}},
        {0, 4, {47, 49, 50, 51, 52}},
    };
    ColumnRules rules;
    for (const Case& c : cases) {
        const int layout = rules.GetLayoutForSymbolType(c.type);
        EXPECT_EQ(layout, c.layout) << "type " << c.type;
        rules.Set(layout, {});
        std::vector<int> columns;
        for (int i = 0; i < rules.GetColumnCount(); ++i) columns.push_back(rules.GetColumnCode(i));
        EXPECT_EQ(columns, c.columns) << "type " << c.type;
    }
    rules.Set(5, {});
    EXPECT_EQ(rules.GetColumnCount(), 0);
}

TEST(TickListColumns, GapHeldBetweenTenAndSeventyAndNarrowBlocksCentred) {
    struct Case {
        int layout;
        std::vector<int> widths;
        int areaWidth;
        int gap;
        int left;   // of an area starting at 100
    } cases[] = {
        {2, {50, 50}, 105, 10, 100},                  // gap 5 drawn as 10; the block is wider: not centred
        {2, {50, 50}, 200, 70, 100 + (200 - 170) / 2},  // gap 100 drawn as 70, centred
        {1, {40, 40, 40, 40}, 220, 20, 100},          // (220 - 160) / 3
        {0, {60, 60, 60, 60, 60, 60}, 360, 10, 100},  // no room at all
    };
    ColumnRules rules;
    for (const Case& c : cases) {
        rules.Set(c.layout, c.widths);
        EXPECT_EQ(rules.Gap(c.areaWidth), c.gap) << c.areaWidth;
        int left = 0, gap = 0;
        rules.Block(CRect(100, 0, 100 + c.areaWidth, 10), left, gap);
        EXPECT_EQ(gap, c.gap) << c.areaWidth;
        EXPECT_EQ(left, c.left) << c.areaWidth;
    }
    // A single column has no gap.
    ColumnRules one;
    one.Set(5, {});
    EXPECT_EQ(one.Gap(300), 0);
}

} // namespace
