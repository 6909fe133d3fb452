// The quote table child's layout tables and value rules, without a window.
#include "panes/tick/quote/tickquotelayout.h"
#include "resources/strings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tickquote;

namespace {

using Pairs = std::vector<std::pair<int, int>>;

std::vector<int> Ids(std::span<const int> s) { return std::vector<int>(s.begin(), s.end()); }

TEST(QuoteLayoutTable, RowsGiveTheirPairsInTableOrder) {
    const LayoutTable& t = MainLayoutTable();
    EXPECT_EQ(PairRows(UpperIds(t, 7)), (Pairs{{48, 47}, {78, 6}, {79, 7}, {8, 9}}));
    EXPECT_EQ(PairRows(UpperIds(t, 19)), (Pairs{{48, 9}, {78, 47}, {79, 6}, {8, 7}}));
    EXPECT_EQ(PairRows(LowerIds(t, 2)),
              (Pairs{{56, 97}, {57, 14}, {58, 15}, {40, 117}, {42, 118}, {115, 1000}}));
    EXPECT_EQ(Ids(LowerIds(t, 16)), (std::vector<int>{17, 22, 27, 32}));
    EXPECT_EQ(Ids(UpperIds(t, 1)).size(), 18u) << "row 1 uses positions 16 and 17 for upper ids";
    EXPECT_EQ(t.ids[1][17], 206);
    for (int row : {0, 5, 20, 21, 22, 23, 24, 25, 28, 35, 41}) {
        EXPECT_TRUE(UpperIds(t, row).empty()) << row;
        EXPECT_TRUE(LowerIds(t, row).empty()) << row;
        for (int id : t.ids[row]) EXPECT_EQ(id, 0) << row;
    }
    for (int row = 0; row < kLayoutRows; ++row) {
        EXPECT_EQ(t.counts[row][0] % 2, 0) << row;
        if (t.counts[row][1] > 0) {
            EXPECT_LE(t.counts[row][0], 16) << row;
        }
    }
    EXPECT_TRUE(UpperIds(t, -1).empty());
    EXPECT_TRUE(UpperIds(t, 42).empty());
}

TEST(QuoteLayoutTable, TheOddShareTableDiffersOnlyInItsOwnRows) {
    const LayoutTable& main = MainLayoutTable();
    const LayoutTable& odd = OddShareLayoutTable();
    for (int row : {3, 4, 7, 9, 10, 11, 12, 14, 15, 17, 19, 26, 27}) {
        EXPECT_EQ(Ids(std::span<const int>(odd.ids[row])), Ids(std::span<const int>(main.ids[row]))) << row;
        EXPECT_EQ(odd.counts[row][0], main.counts[row][0]);
        EXPECT_EQ(odd.counts[row][1], main.counts[row][1]);
    }
    EXPECT_EQ(Ids(UpperIds(odd, 1)), (std::vector<int>{48, 78, 49, 47, 51, 79, 50, 0}));
    EXPECT_EQ(odd.counts[2][1], 11);
    EXPECT_EQ(Ids(LowerIds(odd, 2)), (std::vector<int>{56, 57, 58, 40, 42, 97, 14, 15, 117, 118, 119}));
    EXPECT_EQ(odd.ids[2][13], 0);
    for (int row : {6, 8, 13, 18}) {
        std::vector<int> expected = Ids(std::span<const int>(main.ids[row]));
        for (int& id : expected)
            if (id == 217) id = 66;
        EXPECT_EQ(Ids(std::span<const int>(odd.ids[row])), expected) << row;
    }
    EXPECT_EQ(Ids(LowerIds(odd, 16)), (std::vector<int>{17, 22}));
    EXPECT_EQ(odd.ids[16][18], 27);
    EXPECT_EQ(odd.ids[16][19], 32);
}

TEST(QuoteLayoutTable, DrawStyleAndRowBySymbolType) {
    struct Case {
        int type, sub, style, row;
        bool table;
    } cases[] = {
        {1, 0, 4, 1, true},    {6, 0, 4, 6, true},   {9, 0, 4, 9, true},   {2, 0, 3, 2, true},   {11, 0, 3, 11, true},
        {15, 1, 3, 4, true},   {15, 2, 1, 4, true},  {15, 7, 1, 15, true}, {12, 0, 5, 12, true}, {13, 0, 2, 13, true},
        {16, 0, 6, 16, true},  {27, 0, 7, 27, true}, {19, 0, 1, 19, true}, {26, 0, 1, 26, true}, {5, 0, 0, 5, false},
        {20, 0, 0, 20, false}, {25, 0, 0, 25, false}, {28, 0, 0, 28, false}, {0, 0, 0, 0, true},  {30, 0, 0, 30, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawStyle(c.type, c.sub), c.style) << c.type << "/" << c.sub;
        EXPECT_EQ(LayoutRow(c.type, c.sub), c.row) << c.type << "/" << c.sub;
        EXPECT_EQ(HasQuoteTable(c.type), c.table) << c.type;
    }
}

TEST(QuoteLayoutTable, LabelsBySymbolType) {
    for (int type : {2, 3, 4, 8, 11}) EXPECT_EQ(FieldLabelIds(48, type).first, 39004u) << type;
    for (int type : {1, 6, 9, 12, 16}) EXPECT_EQ(FieldLabelIds(48, type).first, 39001u) << type;
    EXPECT_EQ(FieldLabelIds(40, 4).first, 40022u);
    EXPECT_EQ(FieldLabelIds(72, 9).first, 40040u);
    EXPECT_EQ(FieldLabelIds(42, 11).first, 39012u);
    EXPECT_EQ(FieldLabelIds(74, 1).first, 39128u);
    EXPECT_EQ(FieldLabelIds(12345, 1).first, 0u);
    EXPECT_EQ(FieldLabel(1000, 1), CString());
    EXPECT_EQ(FieldLabel(56, 2), CStrUtil::LoadResourceString(40045) + "/" + CStrUtil::LoadResourceString(40021));
    EXPECT_EQ(FieldLabel(56, 3), CStrUtil::LoadResourceString(40017));
}

TEST(QuoteLayoutTable, TenThousandths) {
    EXPECT_EQ(FormatTenThousandths(123456), CString("12"));
    EXPECT_EQ(FormatTenThousandths(12345), CString("1.23"));
    EXPECT_EQ(FormatTenThousandths(999), CString("0.0999"));
    EXPECT_EQ(FormatTenThousandths(-5000), CString("-0.5000"));
    EXPECT_EQ(FormatTenThousandths(kMissing), CStrUtil::LoadResourceString(39118));
}

TEST(QuoteLayoutTable, Type16FollowsItsBookDepthAndNeverReadsPastFiveLevels) {
    struct Case {
        int sub, depth;
        bool text;
        int levels;
        size_t upperRows;
    } cases[] = {
        {0, -1, false, 5, 8},   // no attribute: five levels under the fixed stock row
        {0, 3, true, 3, 8},
        {0, 2, true, 2, 8},
        {0, -1, true, 0, 8},    // a text without "V1": no table
        {2, 5, true, 5, 9},     // sub type 2: one more row 130 | 186
        {203, 4, true, 4, 9},
        {0, 9, true, 5, 8},     // deeper than the quote's five levels
        {0, 0, true, 0, 6},
    };
    for (const Case& c : cases) {
        const Style6Plan plan = PlanStyle6(c.sub, c.depth, c.text, false, false);
        EXPECT_EQ(plan.bookLevels, c.levels) << c.depth;
        EXPECT_EQ(plan.upper.size(), c.upperRows) << c.depth;
        EXPECT_TRUE(plan.middleBar);
    }
    const Style6Plan zero = PlanStyle6(0, 0, true, false, true);
    EXPECT_EQ(zero.upper, (Pairs{{48, 47}, {78, 51}, {79, 52}, {8, 13}, {9, 6}, {77, 7}}))
        << "22 | 32 is left out and not counted";
    EXPECT_FALSE(zero.middleBar);
    const Style6Plan one = PlanStyle6(0, 1, true, false, false);
    EXPECT_EQ(one.second, (Pairs{{17, 27}, {22, 32}}));
    EXPECT_EQ(one.secondRows, 2);
    const Style6Plan single = PlanStyle6(0, 1, true, true, false);
    EXPECT_EQ(single.second, (Pairs{{17, 27}}));
    EXPECT_EQ(single.secondRows, 2) << "the room of two rows is kept";
    EXPECT_EQ(BookLevels(9, true), 5);
    EXPECT_EQ(BookLevels(-1, true), 5);
    EXPECT_EQ(BookLevels(3, true), 3);
    EXPECT_EQ(BookLevels(3, false), 5);
}

TEST(QuoteLayoutTable, PriceColours) {
    struct Case {
        int field, value, ref, up, down;
        bool valid;
        int text, back;
        bool dashed;
    } cases[] = {
        {48, 110, 100, 110, 90, true, 347, 31, false},   // the upper limit: reversed box
        {48, 90, 100, 110, 90, true, 348, 33, false},    // the lower limit
        {48, 100, 100, 110, 90, true, 27, -1, false},
        {48, 105, 100, 110, 90, true, 28, -1, false},
        {8, 95, 100, 110, 90, true, 29, -1, false},
        {48, 95, kMissing, 110, 90, true, 27, -1, false},
        {17, kMarketPriceMarker, 100, 110, 90, true, 21, -1, false},
        {18, kMarketPriceMarker, 100, 110, 90, false, 27, -1, true},
    };
    for (const Case& c : cases) {
        const CellColors col = PriceColors(c.field, c.value, c.ref, c.up, c.down, c.valid);
        EXPECT_EQ(col.text, c.text) << c.field << " " << c.value;
        EXPECT_EQ(col.back, c.back) << c.field << " " << c.value;
        EXPECT_EQ(col.dashed, c.dashed);
    }
    EXPECT_EQ(FieldColors(14, 5).text, 29);
    EXPECT_EQ(FieldColors(14, kMissing).text, 91);
    EXPECT_EQ(FieldColors(117, 3).text, 28);
    EXPECT_EQ(FieldColors(115, -3).text, 29);
    EXPECT_EQ(FieldColors(115, 0).text, 27);
    EXPECT_EQ(FieldColors(78, 0).text, 27);
    EXPECT_EQ(FieldColors(78, -4).text, 29);
    EXPECT_EQ(FieldColors(6, 100).text, 27);
}

TEST(QuoteLayoutTable, MarksOfTheLastPrice) {
    struct Case {
        MarkInput in;
        MarkKind kind;
        char letter;
        int color;
    } cases[] = {
        {{true, false, false, true, 48, false, 100, 90}, MarkKind::Letter, 'e', 546},
        {{true, false, false, false, 48, false, 100, 90}, MarkKind::Up, 0, 28},
        {{false, true, false, true, 48, false, 100, 90}, MarkKind::Letter, 'd', 545},
        {{false, false, true, true, 48, false, 100, 90}, MarkKind::Letter, 'c', 547},
        {{false, false, false, false, 49, false, 100, 90}, MarkKind::Letter, 's', 27},
        {{false, false, false, false, 50, false, 100, 90}, MarkKind::Letter, '!', 470},
        {{false, false, false, false, 48, true, 100, 90}, MarkKind::Letter, '*', 474},
        {{false, false, false, false, 53, false, 100, 90}, MarkKind::Letter, '#', 474},
        {{false, false, false, false, 48, false, 100, 0}, MarkKind::None, 0, 0},
        {{false, false, false, false, 48, false, 100, 100}, MarkKind::Even, 0, 27},
        {{false, false, false, false, 48, false, 80, 100}, MarkKind::Down, 0, 29},
        {{true, false, false, true, 49, false, 0, 100}, MarkKind::None, 0, 0},
    };
    for (const Case& c : cases) {
        const Mark m = Field48Mark(c.in);
        EXPECT_EQ(m.kind, c.kind) << c.in.status << " " << c.in.value;
        EXPECT_EQ(m.letter, c.letter);
        EXPECT_EQ(m.color, c.color);
    }
}

} // namespace

// Four columns too wide for their gap keep their widths and come closer, so
// that the last one ends inside the area (one pixel apart at the least);
// with room for four of the widest, every column takes the widest width and
// the gap what is left.
TEST(QuoteLayoutTable, HeaderArrowFollowsTheTradeSide) {
    struct Row {
        int type, side;
        MarkKind kind;
        int color;
    } rows[] = {
        {1, 49, MarkKind::Down, 29}, {1, 50, MarkKind::Up, 28}, {16, 50, MarkKind::Up, 28},
        {6, 48, MarkKind::None, 0},  {1, kMissing, MarkKind::None, 0},
        {12, 49, MarkKind::None, 0}, {12, 50, MarkKind::None, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << "/" << r.side);
        const Mark m = HeaderSideArrow(r.type, r.side);
        EXPECT_EQ(m.kind, r.kind);
        if (r.kind != MarkKind::None) {
            EXPECT_EQ(m.color, r.color);
        }
    }
}

TEST(QuoteLayoutTable, WithoutAKeyNothingIsLookedUp) {
    EXPECT_FALSE(HasQuoteTable(static_cast<const CStockKey*>(nullptr)));
    EXPECT_EQ(GetLayoutRow(nullptr), 0);
    int a = 0, b = 0;
    EXPECT_FALSE(GetSubMarketParts(nullptr, 40, a, b));
    EXPECT_EQ(a, kMissing);
    EXPECT_EQ(b, kMissing);
    CString text = "x";
    EXPECT_FALSE(PainterValueText(nullptr, 14, 1, text));
    EXPECT_STREQ(text, "x");
    EXPECT_TRUE(IsMarketPriceMarker(nullptr, 27, kMarketPriceMarker));
    EXPECT_FALSE(IsMarketPriceMarker(nullptr, 18, kMarketPriceMarker));
}

TEST(QuoteLayoutTable, UpperColumnsTooWideForTheirGapComeCloser) {
    const struct {
        int width;
        int gap;
        int fitted[4];
    } cases[] = {
        {170, 1, {40, 45, 45, 36}},    // 166 + 3 * 5 does not fit: 166 + 3 * 1 does
        {180, 4, {40, 45, 45, 36}},    // (180 - 166 - 1) / 3
        {160, 1, {40, 45, 45, 36}},    // wider than the area even without gaps
        {200, 6, {45, 45, 45, 45}},    // (200 - 4 * 45) / 3
        {300, 40, {45, 45, 45, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        int widths[4] = {40, 45, 45, 36};
        EXPECT_EQ(FitUpperColumns(c.width, widths, 5), c.gap);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(widths[i], c.fitted[i]) << i;
        if (c.width > 166 + 3) EXPECT_LE(widths[0] + widths[1] + widths[2] + widths[3] + 3 * c.gap, c.width);
    }
}
