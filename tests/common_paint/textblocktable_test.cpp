// The text block table: cells column by column, texts padded, columns as wide
// as their longest text with an even share of the spare width, and texts too
// wide for their cell shortened to "..", "." or nothing.
#include "common/paint/textblocktable.h"

#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Gives the tests a memory DC with a 400 by 120 bitmap selected into it, so drawing needs no
// window, and a 10 point font that each test hands to its table.
class TextBlockTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(font.CreatePointFont(100, "新細明體"));
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        bitmap.CreateCompatibleBitmap(&dc, 400, 120);
        dc.SelectObject(&bitmap);
    }
    // The array is local and gone when Fill returns, so a table that kept just the pointer would
    // read dead memory in the GetText calls that follow.
    void Fill(CTextBlockTable& table, std::initializer_list<const char*> texts) {
        CStringArray array;
        for (const char* t : texts) array.Add(t);
        table.SetTexts(&array);
    }
    CFont font;
    CDC dc;
    CBitmap bitmap;
};

TEST_F(TextBlockTableTest, CellsGoColumnByColumnAndShortArraysArePadded) {
    // Three rows by two columns; GetText and GetCellIndex take the column first. Column 1, row 0
    // is therefore index 1 * 3 + 0 = 3, "B1".
    CTextBlockTable table(3, 2);
    Fill(table, {"A1", "A2", "A3", "B1", "B2", "B3"});
    EXPECT_STREQ(table.GetText(1, 0).GetString(), "B1");
    EXPECT_EQ(table.GetCellIndex(1, 0), 3);
    // Four texts for six cells: indexes 4 and 5 must read empty, not the "B2" and "B3" of the
    // first fill.
    Fill(table, {"A1", "A2", "A3", "B1"});
    EXPECT_STREQ(table.GetText(1, 0).GetString(), "B1");
    EXPECT_TRUE(table.GetText(1, 1).IsEmpty());
    EXPECT_TRUE(table.GetText(1, 2).IsEmpty());
    table.SetTexts(nullptr);
    EXPECT_TRUE(table.GetText(0, 0).IsEmpty());
    // Fonts are set so that the missing texts are what makes Draw fail.
    table.SetFonts(&font, &font);
    EXPECT_FALSE(table.Draw(&dc, CRect(0, 0, 400, 120))) << "no texts";
}

TEST_F(TextBlockTableTest, AnEmptyColumnGetsNoShareOfTheSpareWidth) {
    CTextBlockTable table(2, 3);
    table.SetFonts(&font, &font);
    Fill(table, {"履約價", "18000", "", "", "買權", "Call"});
    ASSERT_TRUE(table.Draw(&dc, CRect(0, 0, 400, 120)));
    const auto& measured = table.GetMeasuredCells();
    const auto& laid = table.GetLaidOutCells();
    ASSERT_EQ(laid.size(), 3u);
    EXPECT_TRUE(measured[1].IsRectEmpty());
    EXPECT_EQ(laid[1].Width(), 0);
    // The two others split the spare width evenly and fill the area.
    const int spare0 = laid[0].Width() - measured[0].Width();
    const int spare2 = laid[2].Width() - measured[2].Width();
    EXPECT_EQ(spare0, spare2);
    // The shares are whole pixels, so an odd spare width can leave one over: 239 gives 119 twice
    // and the last column ends at 399.
    EXPECT_LE(400 - laid[2].right, 1);
    EXPECT_EQ(laid[1].left, laid[0].right);
    EXPECT_EQ(laid[2].left, laid[1].right);
}

TEST_F(TextBlockTableTest, TextsThatDoNotFitBecomeDotsOrNothing) {
    CTextBlockTable table(1, 1);
    table.SetFonts(&font, &font);
    Fill(table, {"x"});
    ASSERT_TRUE(table.Draw(&dc, CRect(0, 0, 100, 40)));
    // The widths in the cases derive from this font, so it must be in dc while DrawText measures;
    // DT_CALCRECT computes the rectangle without drawing.
    CFont* old = dc.SelectObject(&font);
    CRect wide(0, 0, 0, 0), digit(0, 0, 0, 0);
    dc.DrawText("國", &wide, DT_CALCRECT | DT_SINGLELINE);
    dc.DrawText("0", &digit, DT_CALCRECT | DT_SINGLELINE);
    const int ww = wide.Width(), w0 = digit.Width();
    struct Case {
        const char* text;
        int width;
        const char* shown;
    } const cases[] = {
        {"台積電", ww + 1, ".."},        // just wider than one wide character
        {"台積電", ww * 2, "台積電"},    // above 1.5 wide characters: kept
        {"台積電", w0 - 1, ""},
        {"台積電", ww, "."},
        {"1", w0 + 1, "1"},              // one digit
        {"1", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(table.FitCellText(&dc, c.text, c.width).GetString(), c.shown) << c.text << " in " << c.width;
    dc.SelectObject(old);
}

} // namespace
