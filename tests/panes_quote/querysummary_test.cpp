// The summary block of the account-query report windows: labels only until
// values come, what a narrow rectangle leaves of a label, and the red value.
#include "panes/quotelist/querysummaryblock.h"
#include "resources/strings.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Eight consecutive string ids of the resource module.
constexpr UINT kFirstLabel = 62701;

// A window that paints a block (for its picture).
class SummaryWnd : public CWnd {
public:
    // Both pointers are borrowed and must be set before the window is first painted, as OnPaint
    // uses them unchecked.
    CQuerySummaryBlock* block = nullptr;
    CFont* font = nullptr;
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        client.DeflateRect(4, 4);
        // The last argument is the red flag; 0 lets the sixth value appear in red in the picture.
        block->Draw(client, &dc, font, font, kFirstLabel, 0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SummaryWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class QuerySummary : public ::testing::Test {
protected:
    // The window is never shown; it only supplies a device context. The font size is in tenths of
    // a point, so 120 is 12 points, and the face name comes from the string resources.
    void SetUp() override {
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "summary", WS_POPUP, CRect(0, 0, 640, 120), nullptr, 0));
        font.CreatePointFont(120, CStrUtil::LoadResourceString(36021));
        block.SetLayout(0, 8, 3);
    }
    void TearDown() override { wnd.DestroyWindow(); }
    // The tests check what the block recorded while drawing, through its GetDrawn methods, and not
    // the pixels. Each call draws again, so those records belong to the latest rectangle.
    void Draw(const CRect& rect, int red) {
        CClientDC dc(&wnd);
        dc.FillSolidRect(CRect(0, 0, 640, 120), RGB(255, 255, 255));
        block.Draw(rect, &dc, &font, &font, kFirstLabel, red);
    }
    CWnd wnd;
    CFont font;
    CQuerySummaryBlock block;
};

TEST_F(QuerySummary, WithoutValuesOnlyLabelsAndSeparatorsAreDrawn) {
    ASSERT_TRUE(block.SetItems(nullptr, nullptr));
    EXPECT_FALSE(block.HasValues());
    Draw(CRect(0, 0, 640, 120), 1);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(block.GetLabel(i), CStrUtil::LoadResourceString(kFirstLabel + i));
        EXPECT_EQ(block.GetDrawnValue(i), "");
        // A COLORREF holds blue in its high byte, so 0xFF0000 is blue and the 0x000000FF used
        // further down is red.
        EXPECT_EQ(block.GetColor(i), 0xFF0000u) << "blue without colours";
    }
    EXPECT_EQ(block.GetDrawnLabel(0), block.GetLabel(0));
    EXPECT_GE(block.GetGap2(), 0);
    EXPECT_GE(block.GetGap3(), 0);
}

TEST_F(QuerySummary, LinesPastTheGivenValuesStayEmptyAndBlue) {
    CStringArray values;
    values.Add(CString("a"));
    values.Add(CString("b"));
    // Null colours are allowed alongside values: even the two lines that have a value then stay
    // blue.
    ASSERT_TRUE(block.SetItems(&values, nullptr));
    EXPECT_TRUE(block.HasValues());
    EXPECT_EQ(block.GetValue(1), "b");
    for (int i = 2; i < 8; ++i) EXPECT_EQ(block.GetValue(i), "") << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block.GetColor(i), 0xFF0000u) << i;
}

TEST_F(QuerySummary, OnlyTheFirstValueOfTheThirdGroupTurnsRed) {
    CStringArray values;
    for (int i = 0; i < 8; ++i) values.Add(CString("1,234,56") + std::to_string(i).c_str());
    // Eight different colours, so a value drawn in its neighbour's colour would be noticed.
    const std::vector<COLORREF> colors = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(block.SetItems(&values, &colors));
    ASSERT_TRUE(block.HasValues());
    // The large width keeps labels and values from being cut, leaving the height as the only
    // limit.
    Draw(CRect(0, 0, 4000, 120), 0);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        if (block.GetDrawnValue(i).IsEmpty()) continue;   // below the rectangle
        // With the flag at 0 the value at index 5 is red whatever its own colour; with 1, as drawn
        // below, it keeps its own colour, here 6.
        EXPECT_EQ(block.GetDrawnValueColor(i), i == 5 ? 0x000000FFu : colors[static_cast<size_t>(i)]);
    }
    // The loop skips values that were not drawn, so this makes sure the one that matters was.
    EXPECT_EQ(block.GetDrawnValue(5), values[5]);
    Draw(CRect(0, 0, 4000, 120), 1);
    EXPECT_EQ(block.GetDrawnValueColor(5), colors[5]) << "the red flag set";
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        SummaryWnd picture;
        picture.block = &block;
        picture.font = &font;
        ASSERT_TRUE(picture.CreateEx(0, nullptr, "summary", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 120), nullptr, 0));
        win32ui::RenderWindowToPng(picture.m_hWnd, (std::string(dir) + "/query_summary.png").c_str());
        picture.DestroyWindow();
    }
}

TEST_F(QuerySummary, ALabelWithoutRoomShowsADotOrNothing) {
    ASSERT_TRUE(block.SetItems(nullptr, nullptr));
    CClientDC dc(&wnd);
    CFont* old = dc.SelectObject(&font);
    // The limits depend on the font, so the width of one full-width character is measured with it
    // selected. The old font is put back afterwards, so the context does not keep hold of this
    // one.
    const int w = dc.GetTextExtent(CString("國")).cx;
    dc.SelectObject(old);
    ASSERT_GT(w, 2);
    struct Case {
        int width;
        const char* drawn;
    } cases[] = {{w, ""}, {w + 1, "."}, {2 * w, "."}};
    // With w = 16, a width of 16 leaves nothing, 17 and 32 leave a dot, and 33, tried after the
    // loop, is the first to show part of the label. Both ends of the dot's range are tested
    // because the comparisons are strict.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Draw(CRect(0, 0, c.width, 120), 1);
        EXPECT_EQ(block.GetDrawnLabel(0), c.drawn);
    }
    Draw(CRect(0, 0, 2 * w + 1, 120), 1);
    EXPECT_FALSE(block.GetDrawnLabel(0).IsEmpty());
    EXPECT_NE(block.GetDrawnLabel(0), ".");
}

} // namespace
