// The drawn-figure records, their text form and the pane record's list.
#include "chart/linetools.h"
#include "chart/modifytool.h"
#include "pages/records/tooldatastore.h"
#include "chart/toolgeom.h"
#include "pages/records/panerecord.h"
#include "win32/gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

ToolDrawObject Comment(const char* text) {
    ToolDrawObject obj;
    obj.kind = 19;
    obj.key = "2";
    obj.frequency = 8;
    obj.text.text = text;
    obj.text.styleFlags = 5;
    obj.text.alignment = 1;
    obj.text.colour = 0x00FF8040;
    obj.text.size = 14;
    obj.Anchor(0) = ToolAnchor{20240605, 0, 612.5, 41};
    return obj;
}

ToolDrawObject Line(int kind, double value) {
    ToolDrawObject obj;
    obj.kind = kind;
    obj.key = "1002,9,3,0";
    obj.frequency = 2;
    obj.allSymbols = kind == 2;
    obj.Anchor(0) = ToolAnchor{20240604, 93000, value, 12};
    obj.Anchor(1) = ToolAnchor{20240605, 101500, value * 2, 30};
    obj.area = 1;
    obj.pen = ToolPen{2, 3, 0x00FF00, 0x0000FF};
    return obj;
}

} // namespace

TEST(ToolRecords, DefaultsAndEquality) {
    ToolDrawObject a;
    ASSERT_EQ(a.anchors.size(), 3u);
    EXPECT_EQ(a.area, -1);
    EXPECT_EQ(a.text.colour, 255u);
    EXPECT_EQ(a.text.size, 12);
    EXPECT_TRUE((a.pen == ToolPen{0, 1, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1)}));
    ToolDrawObject b = Line(1, 10.0);
    ToolDrawObject c = b;
    EXPECT_TRUE(b == c);
    b.key = "abc";
    c.key = "ABC";
    EXPECT_FALSE(b == c) << "keys compare by case";
    ToolDrawObject d = Line(1, 10.0), e = d;
    e.anchors.pop_back();
    EXPECT_FALSE(d == e) << "anchor arrays of different length";
    const ToolDrawObject& self = d;
    d = self;
    EXPECT_TRUE(d == Line(1, 10.0));
    for (const ToolAnchor& zero : a.anchors) EXPECT_TRUE((zero == ToolAnchor{0, 0, 0.0, 0})) << "three zero anchors";
    // Anchors, texts and points compare field by field, values exactly and
    // texts by case.
    const ToolAnchor base{20240605, 93000, 612.5, 4};
    for (ToolAnchor other : {ToolAnchor{20240606, 93000, 612.5, 4}, ToolAnchor{20240605, 93100, 612.5, 4},
                             ToolAnchor{20240605, 93000, 612.5000001, 4}, ToolAnchor{20240605, 93000, 612.5, 5}})
        EXPECT_FALSE(base == other) << other.date << " " << other.timeKey << " " << other.value << " " << other.barIndex;
    EXPECT_TRUE((base == ToolAnchor{20240605, 93000, 612.5, 4}));
    ToolTextStyle upper, lower;
    upper.text = "Note";
    lower.text = "note";
    EXPECT_FALSE(upper == lower);
    lower.text = "Note";
    EXPECT_TRUE(upper == lower);
    ToolPoint p1{3, 12.5, 20240605, 93000, 93000, 1, 2, 3, 4}, p2 = p1;
    EXPECT_TRUE(p1 == p2);
    p2.close = 5;
    EXPECT_FALSE(p1 == p2);
    ToolAnchor an;
    SetAnchorBarIndex(an, 7, 5);
    EXPECT_EQ(an.barIndex, 5);
    SetAnchorBarIndex(an, 7, -1);
    EXPECT_EQ(an.barIndex, 7);
    SetAnchorBarIndex(an, 4, 5);
    EXPECT_EQ(an.barIndex, 4);
}

TEST(ToolDataStore, RecordFormat) {
    ToolDrawObject obj;
    obj.kind = 1;
    obj.key = "2330.TW";
    EXPECT_STREQ(CToolDataStore::FormatToolRecord(obj),
                 "1:2330.TW:0:0:0#0#0.000000#0;0#0#0.000000#0;0#0#0.000000#0:-1:0#1#-1#-1");
}

// Lists written and read back are equal field by field, a comment's text
// with every separator included.
TEST(ToolDataStore, RoundTrip) {
    ToolDrawObjectList list;
    list.push_back(Line(1, 612.25));
    list.push_back(Line(2, 600.0));
    list.push_back(Comment("a:b|c?d#e;f[g]h 中文"));
    const CString whole = CToolDataStore::MergeToolSection("2317.TW", "", CToolDataStore::FormatTools(list));
    ToolDrawObjectList back;
    ASSERT_TRUE(CToolDataStore::ParseToolSection("2317.TW", whole, &back));
    ASSERT_EQ(back.size(), list.size());
    auto a = list.begin();
    for (auto b = back.begin(); b != back.end(); ++a, ++b) EXPECT_TRUE(*a == *b) << a->kind;
}

// A price far out of range is written whole: the record still reads back
// with every field after it in place.
TEST(ToolDataStore, AHugePriceKeepsTheFieldsAfterIt) {
    ToolDrawObject obj = Line(1, 1e200);
    const CString record = CToolDataStore::FormatToolRecord(obj);
    EXPECT_GT(record.GetLength(), 400);
    ToolDrawObject back;
    CToolDataStore::ParseToolRecord(record, &back);
    EXPECT_DOUBLE_EQ(back.Anchor(0).value, 1e200);
    EXPECT_EQ(back.Anchor(0).barIndex, 12);
    EXPECT_EQ(back.Anchor(1).date, 20240605);
    EXPECT_EQ(back.area, 1);
    EXPECT_TRUE(back.pen == obj.pen);
}

struct BadRecord {
    const char* text;
    int kind;
    int frequency;
    int anchorDate;
    int barIndex;
};

// Short records fill the fields present; anchors of an older writer (three
// values) read their bar index from the price and date.
TEST(ToolDataStore, ShortAndOldRecords) {
    const BadRecord cases[] = {
        {"3:2", 3, 0, 0, 0},
        {"77:2:8", 77, 8, 0, 0},
        {"1:2:8:0:20240605#0#612.5", 1, 8, 20240605, -1},
        {"1:2:8:0:20240605#0#0", 1, 8, 20240605, 0},
        {"1:2:8:0:1#2", 1, 8, 0, 0},
        // A fourth value is truncated; one out of range (a damaged text) stops at the range's end.
        {"1:2:8:0:20240605#0#612.5#7.9", 1, 8, 20240605, 7},
        {"1:2:8:0:20240605#0#612.5#1e30", 1, 8, 20240605, INT_MAX},
        {"1:2:8:0:20240605#0#612.5#-1e30", 1, 8, 20240605, INT_MIN},
        {"1:2:8:0:20240605#0#612.5#nan", 1, 8, 20240605, 0},
        {"", 0, 0, 0, 0},
    };
    for (const BadRecord& c : cases) {
        ToolDrawObject obj;
        CToolDataStore::ParseToolRecord(c.text, &obj);
        EXPECT_EQ(obj.kind, c.kind) << c.text;
        EXPECT_EQ(obj.frequency, c.frequency) << c.text;
        EXPECT_EQ(obj.Anchor(0).date, c.anchorDate) << c.text;
        EXPECT_EQ(obj.Anchor(0).barIndex, c.barIndex) << c.text;
        EXPECT_EQ(obj.pen.width, 1) << c.text;
    }
}

// Sections are found by their whole name: a key that is part of another
// key's name or of a record finds nothing of theirs.
TEST(ToolDataStore, SectionsByWholeName) {
    const CString whole = "[2330.TW]1:2330:8|3:2:8[2330]2:2:8";
    ToolDrawObjectList list;
    ASSERT_TRUE(CToolDataStore::ParseToolSection("2330", whole, &list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().kind, 2);
    list.clear();
    EXPECT_FALSE(CToolDataStore::ParseToolSection("2317.TW", whole, &list));
    EXPECT_TRUE(list.empty());
    // Merging replaces only the named section, removes it when empty and
    // appends a new one.
    EXPECT_STREQ(CToolDataStore::MergeToolSection("2330", whole, "4:2:8"), "[2330.TW]1:2330:8|3:2:8[2330]4:2:8");
    EXPECT_STREQ(CToolDataStore::MergeToolSection("2330.TW", whole, ""), "[2330]2:2:8");
    EXPECT_STREQ(CToolDataStore::MergeToolSection("1101.TW", whole, "1:2:8"), whole + "[1101.TW]1:2:8");
    EXPECT_STREQ(CToolDataStore::MergeToolSection("1101.TW", "", "1:2:8"), "[1101.TW]1:2:8");
}

// The pane record keeps the figures of its key in its tool-data text.
TEST(PaneRecordTools, AddRemoveAndReload) {
    CPaneRecord record;
    record.SetToolDataCommand("[1101.TW]3:2:8");
    record.SetToolKey("2317.TW");
    EXPECT_EQ(record.GetToolCount(), 0);
    EXPECT_TRUE(record.AddTool(Line(1, 5.0)));
    EXPECT_TRUE(record.AddTool(Line(1, 5.0)));
    EXPECT_EQ(record.GetToolCount(), 1) << "an equal figure is not added twice";
    EXPECT_TRUE(record.AddTool(Line(2, 6.0)));
    EXPECT_TRUE(record.AddTool(Line(3, 7.0)));
    EXPECT_EQ(record.FindTool(Line(2, 6.0)), 1);
    EXPECT_EQ(record.FindTool(Line(2, 6.5)), -1);
    EXPECT_EQ(ToolsDiffer(Line(3, 7.0), Line(3, 7.0)), 0);
    EXPECT_NE(ToolsDiffer(Line(3, 7.0), Line(3, 7.5)), 0);
    const int positions[] = {0, 2};
    EXPECT_EQ(record.RemoveTools(positions, 2), 2);
    ASSERT_EQ(record.GetToolCount(), 1);
    EXPECT_EQ(record.GetToolList()->front().kind, 2);
    // The text holds both keys; a reload reads back what was stored.
    record.GetToolList()->push_back(Line(4, 1.0));
    record.SetToolKey("2317.TW");
    ASSERT_EQ(record.GetToolCount(), 1);
    EXPECT_TRUE(record.GetToolList()->front() == Line(2, 6.0));
    EXPECT_EQ(CString(record.GetToolDataCommand()).Find("[1101.TW]3:2:8"), 0);
    EXPECT_EQ(record.RemoveTools(nullptr, 0), 1);
    EXPECT_STREQ(record.GetToolDataCommand(), "[1101.TW]3:2:8");
    // A copy of the record starts without figures.
    record.AddTool(Line(1, 2.0));
    CPaneRecord copy(record);
    EXPECT_EQ(copy.GetToolCount(), 0);
}

TEST(ToolGeometry, NearLineAndExtension) {
    for (int dy = -3; dy <= 3; ++dy)
        EXPECT_EQ(IsNearLine(10, 0, 0, 0, 50, dy) != FALSE, std::abs(dy) <= 2) << dy;
    for (int dx = -3; dx <= 3; ++dx)
        EXPECT_EQ(IsNearLine(0, 10, 0, 0, dx, 40) != FALSE, std::abs(dx) <= 2) << dx;
    // Sloped lines: the band ends on the parallels through the right-angle
    // offsets whose part across the main direction is 2 pixels (a 45-degree
    // line's are 4 pixels off sideways, one of slope 1/2's about 2.5 up and
    // down).
    struct Near {
        int dx, dy, px, py;
        bool near;
    };
    for (const Near& c : {Near{10, 10, 30, 30, true}, Near{10, 10, 30, 32, true}, Near{10, 10, 30, 34, true},
                          Near{10, 10, 30, 35, false}, Near{10, 10, 30, 26, true}, Near{10, 10, 30, 25, false},
                          Near{10, 5, 20, 12, true}, Near{10, 5, 20, 13, false}, Near{10, 5, 20, 8, true},
                          Near{10, 5, 20, 7, false}, Near{5, 10, 12, 20, true}, Near{5, 10, 13, 20, false},
                          Near{-10, 5, -20, 12, true}, Near{-10, 5, -20, 13, false}, Near{0, 0, 2, 50, true},
                          Near{0, 0, 3, 50, false}})
        EXPECT_EQ(IsNearLine(c.dx, c.dy, 0, 0, c.px, c.py) != FALSE, c.near) << c.dx << "," << c.dy << " at " << c.px
                                                                             << "," << c.py;
    const RECT r{10, 20, 110, 220};
    POINT a{50, 100}, b{50, 150};
    ExtendLineToRect(&a, &b, 0, 50, r);
    EXPECT_EQ(a.x, 50);
    EXPECT_EQ(a.y, 20);
    EXPECT_EQ(b.x, 50);
    EXPECT_EQ(b.y, 220);
    POINT c{20, 30}, d{60, 70};
    ExtendLineToRect(&c, &d, 40, 40, r);
    EXPECT_EQ(c.x, 10);
    EXPECT_EQ(c.y, 20);
    EXPECT_EQ(d.x, 110);
    EXPECT_EQ(d.y, 120);
}

// The cross-hair is drawn by inverting: drawn twice at one point it leaves
// the picture as it was; a point outside the chart draws nothing.
TEST(ToolGeometry, CrossHairDrawnTwiceLeavesThePicture) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(60, 40, 1, 32, nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) dc.SetPixel(x, y, RGB(x * 4, y * 6, 90));
    auto picture = [&] {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> before = picture();
    CModifyTool tool;
    const RECT chart{5, 5, 55, 35};
    tool.DrawCrossHair(&dc, chart, 20, 15, nullptr, nullptr, nullptr, FALSE);
    EXPECT_NE(dc.GetPixel(20, 30), before[30 * 60 + 20]) << "the vertical line";
    EXPECT_NE(dc.GetPixel(50, 15), before[15 * 60 + 50]) << "the horizontal line";
    EXPECT_EQ(dc.GetPixel(2, 15), before[15 * 60 + 2]) << "nothing beyond the chart";
    tool.DrawCrossHair(&dc, chart, 20, 15, nullptr, nullptr, nullptr, FALSE);
    EXPECT_TRUE(picture() == before);
    tool.DrawCrossHair(&dc, chart, 58, 15, nullptr, nullptr, nullptr, FALSE);
    EXPECT_TRUE(picture() == before) << "outside the chart";
    dc.SelectObject(old);
}

struct OffsetCase {
    POINT p1, p2, p3;
    bool channel;
    int ox, oy;
};

// A channel needs its third point more than 2 pixels from the base line
// across the line's main direction.
TEST(ParallelChannel, Offsets) {
    const RECT r{0, 0, 400, 300};
    const OffsetCase cases[] = {
        {{10, 100}, {200, 100}, {50, 98}, false, 0, 0},
        {{10, 100}, {200, 100}, {50, 97}, true, 0, 3},
        {{200, 100}, {10, 100}, {50, 140}, true, 0, 40},
        {{50, 10}, {50, 200}, {80, 60}, true, 30, 0},
        {{50, 10}, {50, 200}, {52, 60}, false, 0, 0},
        {{0, 0}, {100, 50}, {50, 45}, true, 40, 20},
        {{0, 0}, {100, 50}, {50, 27}, false, 0, 0},
        {{5, 5}, {5, 5}, {50, 50}, false, 0, 0},
    };
    for (const OffsetCase& c : cases) {
        int ox = -1, oy = -1;
        const bool got = CParallelTool::CalcOffsets(c.p1, c.p2, c.p3, r, &ox, &oy) != FALSE;
        EXPECT_EQ(got, c.channel) << c.p3.x << "," << c.p3.y;
        if (got && c.channel) {
            EXPECT_EQ(ox, c.ox) << c.p3.x << "," << c.p3.y;
            EXPECT_EQ(oy, c.oy) << c.p3.x << "," << c.p3.y;
        }
    }
    EXPECT_FALSE(CParallelTool::CalcOffsets(POINT{0, 0}, POINT{10, 0}, POINT{0, 10}, RECT{}, nullptr, nullptr));
}

// A flat channel's lines repeat every offset across the rectangle, above
// and below the base line.
TEST(ParallelChannel, Lines) {
    std::vector<std::pair<POINT, POINT>> lines;
    CParallelTool::ChannelLines(POINT{10, 45}, POINT{90, 45}, 0, 20, RECT{0, 0, 100, 100}, &lines);
    std::vector<int> ys;
    for (const auto& [a, b] : lines) {
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.x, 0);
        EXPECT_EQ(b.x, 100);
        ys.push_back(a.y);
    }
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, (std::vector<int>{5, 25, 45, 65, 85}));
    // A sloped channel: every line has the base line's slope.
    lines.clear();
    CParallelTool::ChannelLines(POINT{0, 100}, POINT{100, 50}, 30, 15, RECT{0, 0, 200, 200}, &lines);
    EXPECT_GE(lines.size(), 6u);
    for (const auto& [a, b] : lines)
        if (b.x != a.x) {
            EXPECT_NEAR(static_cast<double>(b.y - a.y) / (b.x - a.x), -0.5, 0.05);
        }
}

// A record reset forgets its figures with its text.
TEST(PaneRecordTools, ResetForgetsFigures) {
    CPaneRecord record;
    record.SetToolKey("2317.TW");
    ASSERT_TRUE(record.AddTool(Line(1, 3.0)));
    record.Reset();
    EXPECT_EQ(record.GetToolCount(), 0);
    record.StoreTools();
    EXPECT_STREQ(record.GetToolDataCommand(), "");
}

struct LabelCase {
    int frequency;
    const char* text;
};

// The vertical line's date label by the chart frequency, for a bar of
// 15 March 2024 at 09:05:07.
TEST(VerticalLine, DateLabels) {
    const LabelCase cases[] = {{1, "09:05:07"}, {2, "09:05"}, {7, "09:05"}, {20, "09:05"}, {8, "03/15"},
                               {13, "03/15"}, {14, "2024/03"}, {15, "2024/03"}, {16, "2024"}, {23, ""}};
    for (const LabelCase& c : cases)
        EXPECT_STREQ(CVertTool::FormatDateLabel(c.frequency, 20240315, 90507), c.text) << c.frequency;
}
