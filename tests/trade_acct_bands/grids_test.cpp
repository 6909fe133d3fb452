// The summary grid and the account band's summary block: layouts, default
// colours, placement of the cells and the abbreviation of values in short
// room.
#include "fixture.h"

#include "dizi/fontref.h"
#include "info/summarygrid.h"
#include "panes/quotelist/querysummaryblock.h"
#include "resources/strings.h"
#include "trade/acct/acctbands.h"
#include "trade/acct/acctformat.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The colour the tests expect for an entry or line that was given none of its own, in both the
// summary grid and the account block.
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A layout of one entry ends up as three entries in three columns, and just the first of them
// takes what is passed in.
TEST(SummaryGrid, OneEntryBecomesThreeInThreeColumns) {
    CSummaryGrid grid;
    EXPECT_EQ(grid.SetLayout(1, 1, 1), 1);
    const std::vector<CString> first = {"100", "200", "300"};
    const std::vector<COLORREF> colors = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 0)};
    // The lists hold three items each, but only index 0 is taken up: entry 0 gets "100" and red.
    EXPECT_EQ(grid.SetTexts(&first, nullptr, &colors), 1);
    ASSERT_EQ(grid.GetEntries().size(), 3u);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(grid.GetEntries()[0].First, "100");
    EXPECT_EQ(grid.GetEntries()[0].Color, RGB(255, 0, 0));
    // The two added entries ignore "200" and "300" as well as the green and black at their
    // indexes, and stay empty and blue.
    for (int i : {1, 2}) {
        EXPECT_EQ(grid.GetEntries()[static_cast<std::size_t>(i)].First, "") << i;
        EXPECT_EQ(grid.GetEntries()[static_cast<std::size_t>(i)].Color, kBlue) << i;
    }
    EXPECT_TRUE(grid.HasFirstValues());
    // The null second list is what makes this false, while the one text in entry 0 is enough for
    // the first values to count as present.
    EXPECT_FALSE(grid.HasSecondValues());
}

// Needs no window or device context, because colours are settled by SetTexts before anything is
// drawn.
TEST(SummaryGrid, MissingColoursAreBlue) {
    CSummaryGrid grid;
    grid.SetLayout(3, 6, 2);
    const std::vector<CString> values(6, CString("1"));
    grid.SetTexts(&values, &values, nullptr);
    for (const auto& e : grid.GetEntries()) EXPECT_EQ(e.Color, kBlue);
}

// Entry i belongs in column i / 2 and row i % 2. Entry 3, for example, is the lower one of the
// middle column, which starts at 600 / 3 = 200.
TEST_F(BandsTest, SixEntriesRunDownThreeColumns) {
    CreateCanvas(600, 100);
    CClientDC dc(&canvas);
    CReportFontSet fonts;
    CSummaryGrid grid;
    grid.SetLayout(3, 6, 2);
    const std::vector<CString> first = {"1", "2", "3", "4", "5", "6"}, second = {"7", "8", "9", "10", "11", "12"};
    grid.SetTexts(&first, &second, nullptr);
    // The rectangles and labels checked below are read after this call, as they depend on the
    // panel and on the first label id passed here.
    EXPECT_EQ(grid.Draw(CRect(0, 0, 600, 60), &dc, fonts.GetFont(0), fonts.GetFont(1), IDS_ACCT_TOTAL_BUY), 1);
    const auto& e = grid.GetEntries();
    ASSERT_EQ(e.size(), 6u);
    // Two rows per column, columns left to right.
    EXPECT_EQ(e[0].LabelRect.left, 0);
    EXPECT_EQ(e[1].LabelRect.left, 0);
    EXPECT_EQ(e[2].LabelRect.left, 200);
    EXPECT_EQ(e[4].LabelRect.left, 400);
    // GetColumnLeft counts columns from 1, so column 2 matches entry 2 and column 3 matches entry
    // 4.
    EXPECT_EQ(grid.GetColumnLeft(2), 200) << "column 2's left edge is kept";
    EXPECT_EQ(grid.GetColumnLeft(3), 400);
    EXPECT_LT(e[0].LabelRect.top, e[1].LabelRect.top);
    EXPECT_EQ(e[0].LabelRect.top, e[2].LabelRect.top);
    EXPECT_EQ(e[1].LabelRect.top, e[3].LabelRect.top);
    // Entries 3 and 5 share the lower row, yet their tops differ by one, so a check for equal tops
    // across that row would fail.
    EXPECT_EQ(e[5].LabelRect.top, e[3].LabelRect.top + 1) << "the sixth entry sits one pixel lower";
    // The values of a column start at one edge, the second after the first.
    EXPECT_EQ(e[0].FirstRect.left, e[1].FirstRect.left);
    EXPECT_GT(e[0].SecondRect.left, e[0].FirstRect.right);
    // Labels run on from the id given to Draw, one for each entry. The texts compared are the
    // traditional-Chinese ones, so they rely on the edition chosen by the fixture.
    EXPECT_EQ(e[0].Label, "買進金額");
    EXPECT_EQ(e[3].Label, "交易稅");
}

// An even split of 300 pixels would give columns of 100, too little for two long values side by
// side. Columns must then be pushed to the right instead of overlapping, even past the panel's
// edge.
TEST_F(BandsTest, SummaryColumnsNeverOverlapAndTheEdgeAbbreviates) {
    CreateCanvas(600, 100);
    CClientDC dc(&canvas);
    CReportFontSet fonts;
    CSummaryGrid grid;
    grid.SetLayout(3, 6, 2);
    const std::vector<CString> first(6, CString("123,456,789")), second(6, CString("987,654,321"));
    grid.SetTexts(&first, &second, nullptr);
    const CRect narrow(0, 0, 300, 60);
    grid.Draw(narrow, &dc, fonts.GetFont(0), fonts.GetFont(1), IDS_ACCT_TOTAL_BUY);
    const auto& e = grid.GetEntries();
    EXPECT_GT(e[2].LabelRect.left, e[0].SecondRect.right) << "column 2 starts after column 1's values";
    EXPECT_GT(e[4].LabelRect.left, e[2].SecondRect.right);
    // Measures with the same font that Draw was given for the values, otherwise the width would
    // not be comparable with the cells.
    CFont* old = dc.SelectObject(fonts.GetFont(1)->GetFont());
    const int textWidth = dc.GetTextExtent(CString("123,456,789")).cx;
    // The font set is declared after the device context and so is destroyed first. Putting the old
    // font back keeps the context from still holding a font obtained from that set.
    dc.SelectObject(old);
    for (const auto& entry : e) EXPECT_GE(entry.FirstRect.Width(), textWidth) << "areas keep their text's room";
    // The third column is past the panel's edge: nothing of it fits.
    EXPECT_GE(e[4].LabelRect.left, narrow.right);
}

// Null fonts are passed here too, so this also covers a Draw that is given no fonts.
TEST_F(BandsTest, SummaryLabelIdZeroLeavesEveryLabelEmpty) {
    CreateCanvas(600, 100);
    CClientDC dc(&canvas);
    CSummaryGrid grid;
    grid.SetLayout(3, 6, 1);
    const std::vector<CString> first(6, CString("5"));
    grid.SetTexts(&first, nullptr, nullptr);
    grid.Draw(CRect(0, 0, 600, 60), &dc, nullptr, nullptr, 0);
    for (const auto& e : grid.GetEntries()) EXPECT_EQ(e.Label, "");
}

// What one Draw paints: the texts in drawing order with their cells.
std::vector<win32ui::DrawnText> PaintedTexts(CSummaryGrid& grid, CDC& dc, const CRect& panel, CReportFontSet& fonts,
                                             UINT firstLabelId) {
    std::vector<win32ui::DrawnText> drawn;
    // The recorder writes into the local vector by reference, so it must be installed only while
    // this function runs.
    win32ui::SetTextRecorder([&](const win32ui::DrawnText& d) { drawn.push_back(d); });
    grid.Draw(panel, &dc, fonts.GetFont(0), fonts.GetFont(1), firstLabelId);
    // Must come before the return: a recorder left in place would write to a vector that no longer
    // exists at the next text drawn.
    win32ui::SetTextRecorder({});
    return drawn;
}

TEST_F(BandsTest, SummaryWithoutLabelsPaintsNoSeparators) {
    CreateCanvas(600, 100);
    CClientDC dc(&canvas);
    CReportFontSet fonts;
    CSummaryGrid grid;
    grid.SetLayout(3, 6, 1);
    const std::vector<CString> first(6, CString("5"));
    grid.SetTexts(&first, nullptr, nullptr);
    for (const auto& d : PaintedTexts(grid, dc, CRect(0, 0, 600, 60), fonts, 0)) EXPECT_EQ(d.text, "5");
    // The same grid drawn again with labels gives one colon for each of the six entries, which
    // shows that separators do reach the recorder.
    const auto labelled = PaintedTexts(grid, dc, CRect(0, 0, 600, 60), fonts, IDS_ACCT_TOTAL_BUY);
    EXPECT_EQ(std::count_if(labelled.begin(), labelled.end(), [](const auto& d) { return d.text == ":"; }), 6);
}

// The last column's value, as the panel narrows a pixel at a time: the value
// (whole or cut behind an ellipsis), then "..", then ".", then nothing, and
// never back. The marks stand right-aligned in their cells.
TEST_F(BandsTest, SummaryNarrowedStepByStepShowsValueThenDotsThenNothing) {
    CreateCanvas(600, 100);
    CClientDC dc(&canvas);
    CReportFontSet fonts;
    CSummaryGrid grid;
    // Three entries in three columns make a single row, so entry 2 is the last column.
    grid.SetLayout(3, 3, 1);
    const CString wide("123,456,789");
    const std::vector<CString> first(3, wide);
    grid.SetTexts(&first, nullptr, nullptr);
    std::vector<std::string> stages;
    for (int width = 600; width > 0; --width) {
        const auto drawn = PaintedTexts(grid, dc, CRect(0, 0, width, 20), fonts, IDS_ACCT_TOTAL_BUY);
        // Read after the draw, since each narrower panel lays the cells out anew.
        const CRect cell = grid.GetEntries()[2].FirstRect;
        std::string shown = "nothing";
        for (const auto& d : drawn) {
            // Compares just the top left corner, which is enough to tell this cell's texts from
            // the labels and the other columns.
            if (d.cell.left != cell.left || d.cell.top != cell.top) continue;
            // A value cut behind an ellipsis counts as the value too. The leading '1' recognises
            // the whole "123,456,789".
            if (d.ellipsis || (!d.text.empty() && d.text[0] == '1')) {
                shown = "value";
            } else if (d.text == "." || d.text == "..") {
                shown = d.text;
                // The cell can reach past the panel, so the nearer edge counts: a cell ending at
                // 320 in a panel of 300 puts the mark's right end at 300.
                EXPECT_EQ(d.extent.right, std::min<LONG>(cell.right, width)) << "marks stand right-aligned";
            } else {
                // Any unexpected text becomes a stage of its own, so the final comparison fails
                // and prints it.
                shown = "other: " + d.text;
            }
        }
        // Repeats collapse into one stage, while a return to an earlier stage adds a further item.
        // The final comparison therefore checks the order as well as the set of stages.
        if (stages.empty() || stages.back() != shown) stages.push_back(shown);
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"value", "..", ".", "nothing"}));
}

// A second value behind a first one: "(value)", then a right-aligned ".",
// then nothing.
TEST_F(BandsTest, SummarySecondValueNarrowsToADotThenNothing) {
    CreateCanvas(600, 100);
    CClientDC dc(&canvas);
    CReportFontSet fonts;
    CSummaryGrid grid;
    grid.SetLayout(3, 3, 2);
    const std::vector<CString> first(3, CString("12")), second(3, CString("345,678"));
    grid.SetTexts(&first, &second, nullptr);
    std::vector<std::string> stages;
    for (int width = 600; width > 0; --width) {
        const auto drawn = PaintedTexts(grid, dc, CRect(0, 0, width, 20), fonts, IDS_ACCT_TOTAL_BUY);
        // The first column's: its room only shrinks as the panel does.
        const CRect cell = grid.GetEntries()[0].SecondRect;
        std::string shown = "nothing";
        for (const auto& d : drawn) {
            if (d.cell.left != cell.left || d.cell.top != cell.top) continue;
            // Second values are painted in brackets, so the whole text is "(345,678)". A ".." here
            // would land in the last branch and fail, as this value goes straight to a single dot.
            if (d.ellipsis || d.text == "(345,678)") {
                shown = "value";
            } else if (d.text == ".") {
                shown = d.text;
                EXPECT_EQ(d.extent.right, std::min<LONG>(cell.right, width)) << "the mark stands right-aligned";
            } else {
                shown = "other: " + d.text;
            }
        }
        if (stages.empty() || stages.back() != shown) stages.push_back(shown);
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"value", ".", "nothing"}));
}

// One call of FitFirstValue: the measured width of the text, the room for it, both in pixels, and
// the string it must return.
struct FitCase {
    const char* name;
    int textWidth, room;
    const char* shown;
};

class SummaryFit : public ::testing::TestWithParam<FitCase> {};

// With a unit of 10 pixels: a wide value (30 or more) shows "..", then ".",
// then nothing as the room shrinks; a narrow one skips "..".
TEST_P(SummaryFit, ValueThenDotsThenNothing) {
    const FitCase& c = GetParam();
    // The width is passed in, not measured, so the same text serves for wide and narrow cases. A
    // width of 50 in a room of 40 still returns the whole value, so cutting it to the room is not
    // done here.
    EXPECT_EQ(CSummaryGrid::FitFirstValue("123,456", c.textWidth, c.room, 10), c.shown);
}

// Rooms sit on both sides of the limits. For a wide value 21 gives ".." and 20 gives "."; for a
// narrow one 11 gives the value and 10 gives ".". A single dot still shows at 9 and is gone at 8.
// The names become test name suffixes, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SummaryFit,
                         ::testing::Values(FitCase{"wide_roomy", 50, 60, "123,456"},
                                           FitCase{"wide_four_units", 50, 40, "123,456"},
                                           FitCase{"wide_three_units", 50, 30, ".."},
                                           FitCase{"wide_just_over_two", 50, 21, ".."},
                                           FitCase{"wide_two_units", 50, 20, "."},
                                           FitCase{"wide_one_unit", 50, 10, "."},
                                           FitCase{"wide_under_a_unit", 50, 8, ""},
                                           FitCase{"narrow_roomy", 20, 11, "123,456"},
                                           FitCase{"narrow_one_unit", 20, 10, "."},
                                           FitCase{"narrow_nine", 20, 9, "."},
                                           FitCase{"narrow_under", 20, 8, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BandsTest, AccountBlockLinesRunDownThreeGroupsWithAlignedValues) {
    CreateCanvas(900, 200);
    CClientDC dc(&canvas);
    CReportFontSet fonts;
    CQuerySummaryBlock block;
    block.SetLayout(1, 8, 3);
    CStringArray values;
    for (int i = 0; i < 8; ++i) values.Add(CString("1,000"));
    ASSERT_TRUE(block.SetItems(&values, nullptr));
    // The block takes plain CFont pointers, unlike the grid, hence the extra GetFont on each.
    block.Draw(CRect(0, 0, 900, 190), &dc, fonts.GetFont(0)->GetFont(), fonts.GetFont(1)->GetFont(),
               IDS_ACCT_SUMMARY_FIRST, 1);
    // Lines 0-2, 3-4 and 5-7 run down their groups.
    for (int i : {0, 1, 3, 5, 6}) {
        SCOPED_TRACE(i);
        EXPECT_LT(block.GetLabelBox(i).top, block.GetLabelBox(i + 1).top);
        EXPECT_EQ(block.GetLabelBox(i).left, block.GetLabelBox(i + 1).left);
        // The values of a group start at one edge, past its widest label.
        EXPECT_EQ(block.GetValueBox(i).left, block.GetValueBox(i + 1).left);
        EXPECT_GE(block.GetValueBox(i).left, block.GetLabelBox(i).right);
    }
    // Each group starts right of the values of the one before it.
    EXPECT_GE(block.GetLabelBox(3).left, block.GetValueBox(0).right);
    EXPECT_GE(block.GetLabelBox(5).left, block.GetValueBox(3).right);
    for (int i = 0; i < 8; ++i) {
        // The drawn text equals the full value, so nothing was abbreviated at a width of 900.
        EXPECT_EQ(block.GetDrawnValue(i), "1,000") << i;
        EXPECT_EQ(block.GetColor(i), kBlue) << "blue without colours";
    }
}

} // namespace
