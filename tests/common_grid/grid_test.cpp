// The grid base window driven by mouse messages: notifications and their
// order, border drags, header presses, cell clicks, column model and layout.
#include "grid_fixture.h"

using namespace gridtest;

namespace {

// Stands in a GN_CELLCLICK notice where the row would be when the click hit no whole row; it is
// compared against the same slot that holds 0 or 3 for real rows.
constexpr int kOutside = -1;

} // namespace

// AddColumn returns the column count after the call, not the index of the new column: the 200th
// call gives 200, while its index is 199. The 201st returns -1 and leaves the count as it was.
TEST(GridColumns, TwoHundredColumnsAtMost) {
    TestGrid grid;
    int last = 0;
    for (int i = 0; i < 200; ++i) last = grid.AddColumn("c", 20);
    EXPECT_EQ(last, 200);
    EXPECT_EQ(grid.AddColumn("c", 20), -1);
    EXPECT_EQ(grid.GetColumnCount(), 200);
}

// The index is checked against the capacity of 200, not against the columns added so far: with a
// single column, index 199 is accepted and 200 refused. A negative fixed count is refused too, and
// the count stays at the 2 a new grid starts with.
TEST(GridColumns, WidthBelowTenIsStoredAsTen) {
    TestGrid grid;
    grid.AddColumn("a", 50);
    EXPECT_TRUE(grid.SetColumnWidth(0, 5, FALSE));
    EXPECT_EQ(grid.GetColumn(0)->width, 10);
    EXPECT_TRUE(grid.SetColumnWidth(199, 40, FALSE));
    EXPECT_FALSE(grid.SetColumnWidth(200, 40, FALSE));
    EXPECT_FALSE(grid.SetColumnWidth(-1, 40, FALSE));
    EXPECT_FALSE(grid.SetFixedColumnCount(-1));
    EXPECT_EQ(grid.GetFixedColumnCount(), 2);
}

TEST_F(GridTest, LayoutPlacesFixedThenScrollableColumns) {
    const int lefts[] = {0, 60, 120, 180, 240};
    for (int i = 0; i < 5; ++i) {
        RECT r;
        ASSERT_TRUE(grid.GetColumnRect(i, &r));
        EXPECT_EQ(r.left, lefts[i]) << i;
        EXPECT_EQ(r.right, lefts[i] + 60) << i;
        EXPECT_EQ(r.bottom, kHeader);
    }
    // (200 - 20) / 17 whole rows.
    EXPECT_EQ(grid.GetVisibleRowCount(), 10);
    // Row 3 starts below the header and three rows: 20 + 3 * 17 = 71, and ends at 88. Column 1
    // gives the 60 to 120 across.
    RECT cell;
    ASSERT_TRUE(grid.GetCellRect(3, 1, &cell));
    EXPECT_EQ(CRect(cell), CRect(60, kHeader + 3 * kRow, 120, kHeader + 4 * kRow));
    // Whole rows are numbered 0 to 9, so index 10 is the first one refused. The rectangle still
    // holds the cell read above, so finding it empty shows that a failed call clears it and does
    // not leave the old value.
    EXPECT_FALSE(grid.GetRowRect(10, &cell));
    EXPECT_TRUE(CRect(cell).IsRectEmpty());
}

TEST_F(GridTest, ScrollingMovesTheFirstScrollableColumn) {
    // Every column fits: the next-column scroll stays and succeeds.
    EXPECT_TRUE(grid.ScrollColumn(GRID_SCROLL_NEXT));
    EXPECT_EQ(grid.GetScrollColumn(), 2);
    // At the first scrollable column the previous-column scroll stays and succeeds.
    EXPECT_TRUE(grid.ScrollColumn(GRID_SCROLL_PREV));
    EXPECT_EQ(grid.GetScrollColumn(), 2);
    // In a narrow grid the next-column scroll right-aligns the next column.
    grid.MoveWindow(0, 0, 200, 200);
    // The mode has to be set before the scroll, because it decides which side is aligned. With
    // GRID_LAYOUT_RIGHT the end column is placed first and the scroll column gets what is left.
    grid.SetLayoutMode(GRID_LAYOUT_RIGHT);
    EXPECT_TRUE(grid.ScrollColumn(GRID_SCROLL_NEXT));
    EXPECT_EQ(grid.GetEndColumn(), 3);
    EXPECT_EQ(grid.GetScrollColumn(), 2);
    RECT r;
    ASSERT_TRUE(grid.GetColumnRect(3, &r));
    // Columns 0 and 1 take 120 of the 200 pixels. Column 3 ends at 200 and keeps its 60, so it
    // starts at 140, and column 2 is left with the 20 pixels from 120 to 140.
    EXPECT_EQ(r.right, 200);
    ASSERT_TRUE(grid.GetColumnRect(2, &r));
    EXPECT_EQ(CRect(r), CRect(120, 0, 140, kHeader));   // cut at the left by the fixed columns
    // Widening keeps the cut column as it is and lays the next ones after it.
    grid.MoveWindow(0, 0, 260, 200);
    // Resizing alone switches the mode: the test asked for GRID_LAYOUT_RIGHT and reads back
    // GRID_LAYOUT_LEFT_KEEP. The 60 new pixels then take in column 4, from 200 to 260.
    EXPECT_EQ(grid.GetLayoutMode(), GRID_LAYOUT_LEFT_KEEP);
    ASSERT_TRUE(grid.GetColumnRect(2, &r));
    EXPECT_EQ(CRect(r), CRect(120, 0, 140, kHeader));
    ASSERT_TRUE(grid.GetColumnRect(3, &r));
    EXPECT_EQ(CRect(r), CRect(140, 0, 200, kHeader));
    ASSERT_TRUE(grid.GetColumnRect(4, &r));
    EXPECT_EQ(CRect(r), CRect(200, 0, 260, kHeader));
    // The previous-column scroll shows the cut column whole again.
    grid.SetLayoutMode(GRID_LAYOUT_LEFT);
    // Success does not mean that the scroll column changed. It is 2 before and after; what changes
    // is its width on screen, from 20 pixels back to 60.
    EXPECT_TRUE(grid.ScrollColumn(GRID_SCROLL_PREV));
    EXPECT_EQ(grid.GetScrollColumn(), 2);
    ASSERT_TRUE(grid.GetColumnRect(2, &r));
    EXPECT_EQ(CRect(r), CRect(120, 0, 180, kHeader));
    // Column 1 is one of the fixed columns, so there is nothing before it to scroll back to, and
    // the call reports failure instead of staying with success.
    grid.SetScrollColumn(1);
    EXPECT_FALSE(grid.ScrollColumn(GRID_SCROLL_PREV));
}

// The reported width is the release position minus the column's left edge at 120, but at least 10:
// 150 gives 30, 260 gives 140, 125 gives 5 and is raised to 10, and 40 gives -80 and is raised as
// well.
struct DragCase {
    const char* name;
    int releaseX;
    int reportedWidth;
};

class GridDragTest : public GridTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(GridDragTest, BorderDragReportsTheNewWidth) {
    const DragCase& c = GetParam();
    // Column 2 spans 120-180; its border is taken within one pixel.
    Mouse(WM_LBUTTONDOWN, 179, 5, MK_LBUTTON);
    EXPECT_TRUE(grid.IsDragging());
    Mouse(WM_MOUSEMOVE, c.releaseX, 5, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, c.releaseX, 5);
    EXPECT_FALSE(grid.IsDragging());
    // The mouse move sends no notice of its own. The end of the drag is reported before the new
    // width, and GN_COLUMNRESIZED carries the width in the slot where the other notices hold 77.
    const std::vector<Notice> expected = {
        {GN_COLUMNDRAG, 77, 1},
        {GN_COLUMNDRAG, 77, 0},
        {GN_COLUMNRESIZED, static_cast<UINT_PTR>(c.reportedWidth), 2},
    };
    EXPECT_EQ(parent.notices, expected);
    // The grid leaves the width to its parent.
    EXPECT_EQ(grid.GetColumn(2)->width, 60);
}

const DragCase kDrags[] = {
    {"BelowTenReportsTen", 125, 10},
    {"LeftOfTheColumnReportsTen", 40, 10},
    {"Narrower", 150, 30},
    {"Wider", 260, 140},
};

INSTANTIATE_TEST_SUITE_P(Drags, GridDragTest, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

struct PressCase {
    const char* name;
    int releaseX;
    int releaseY;
    std::vector<Notice> expected;
};

class GridPressTest : public GridTest, public ::testing::WithParamInterface<PressCase> {};

// A press marks the column, and the release decides: the click is reported when it ends in the
// header of the same column. The mark is cleared in all three cases, also when no notice is sent.
TEST_P(GridPressTest, HeaderClickOnlyWhenReleasedInside) {
    const PressCase& c = GetParam();
    Mouse(WM_LBUTTONDOWN, 150, 8, MK_LBUTTON);
    EXPECT_TRUE(grid.IsHeaderPressed());
    EXPECT_TRUE(grid.GetColumn(2)->pressed);
    Mouse(WM_LBUTTONUP, c.releaseX, c.releaseY);
    EXPECT_FALSE(grid.GetColumn(2)->pressed);
    EXPECT_EQ(parent.notices, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Presses, GridPressTest,
                         ::testing::Values(PressCase{"Inside", 160, 10, {{GN_HEADERCLICK, 77, 2}}},
                                           PressCase{"BelowTheHeader", 150, 100, {}},
                                           PressCase{"InAnotherColumn", 70, 10, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClickCase {
    const char* name;
    int x;
    int y;
    Notice expected;
};

class GridClickTest : public GridTest, public ::testing::WithParamInterface<ClickCase> {};

// A single notice is expected for a press and a release together, so the click is reported once
// and the other message adds nothing.
TEST_P(GridClickTest, ButtonDownBelowTheHeaderReportsTheRow) {
    const ClickCase& c = GetParam();
    Mouse(WM_LBUTTONDOWN, c.x, c.y, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, c.x, c.y);
    EXPECT_EQ(parent.notices, std::vector<Notice>{c.expected});
}

// The second case is the last pixel of row 3: y is 20 + 51 + 16 = 87, and (87 - 20) / 17 rounds
// down to 3. In the third, y is 191, past the ten whole rows that end at 190, so the notice still
// comes but names no row.
INSTANTIATE_TEST_SUITE_P(
    Clicks, GridClickTest,
    ::testing::Values(ClickCase{"FirstRow", 10, kHeader, {GN_CELLCLICK, 77, 0}},
                      ClickCase{"FourthRowLastColumn", 299, kHeader + 3 * kRow + 16, {GN_CELLCLICK, 77, 3}},
                      ClickCase{"BelowTheLastWholeRow", 10, kHeader + 10 * kRow + 1, {GN_CELLCLICK, 0, kOutside}}),
    [](const auto& info) { return std::string(info.param.name); });

// The border between columns 0 and 1 lies at 60, and 61 is still within its reach. The notice
// names the column to the left, whose width the border sets, and neither a drag nor a header click
// follows.
TEST_F(GridTest, DoubleClickOnABorderReportsOnlyTheBorder) {
    Mouse(WM_LBUTTONDBLCLK, 61, 5, MK_LBUTTON);
    EXPECT_EQ(parent.notices, (std::vector<Notice>{{GN_BORDERDBLCLK, 77, 0}}));
}

TEST_F(GridTest, NotResizableGridPressesTheHeaderAtABorder) {
    grid.SetResizable(FALSE);
    Mouse(WM_LBUTTONDOWN, 179, 5, MK_LBUTTON);
    EXPECT_FALSE(grid.IsDragging());
    Mouse(WM_LBUTTONUP, 179, 5);
    EXPECT_EQ(parent.notices, (std::vector<Notice>{{GN_HEADERCLICK, 77, 2}}));
}

// A cancelled drag differs from a released one: the grid stores the width itself, 200 - 120 = 80,
// and sends no GN_COLUMNRESIZED. The parent learns just that the drag has ended.
TEST_F(GridTest, CancelModeEndsTheDragAtTheLastLine) {
    Mouse(WM_LBUTTONDOWN, 179, 5, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 200, 5, MK_LBUTTON);
    grid.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(grid.IsDragging());
    EXPECT_EQ(grid.GetColumn(2)->width, 80);
    EXPECT_EQ(parent.notices, (std::vector<Notice>{{GN_COLUMNDRAG, 77, 1}, {GN_COLUMNDRAG, 77, 0}}));
}

TEST_F(GridTest, WithoutHeaderTheFirstRowStartsAtTheTop) {
    grid.SetHeaderShown(FALSE);
    grid.RefreshLayout();
    // The start values are neither a row nor -1, so a HitTest that left them untouched would show
    // up in the comparisons.
    int row = -2, column = -2;
    RECT cell;
    EXPECT_TRUE(grid.HitTest(CPoint(5, 0), &row, &column, &cell));
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(grid.HitTest(CPoint(5, kRow - 1), &row, &column, &cell));
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(grid.HitTest(CPoint(5, kRow), &row, &column, &cell));
    EXPECT_EQ(row, 1);
    // The 20 pixels of the header go to the rows: 200 / 17 gives 11 whole rows instead of 10.
    EXPECT_EQ(grid.GetVisibleRowCount(), 200 / kRow);
}

// The parent here is a plain CWnd, not a main frame. The grid is still created and takes a column,
// but it counts no visible rows and refuses row 0, although the window has room for several.
TEST(GridWithoutFrame, NoRowsWithoutAMainFrame) {
    win32ui::EnsureTestApplication();
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "", WS_OVERLAPPED, CRect(0, 0, 200, 200), nullptr, 0));
    TestGrid grid;
    ASSERT_TRUE(grid.CreateGrid(&top, CRect(0, 0, 200, 200), 5));
    grid.AddColumn("a", 50);
    grid.RefreshLayout();
    EXPECT_EQ(grid.GetVisibleRowCount(), 0);
    RECT r;
    EXPECT_FALSE(grid.GetRowRect(0, &r));
    grid.DestroyWindow();
    top.DestroyWindow();
}
