// The quote-list pane's columns sized from the grids: a header border
// dragged to a new width, a border double-click that fits the column, and
// the timers that wait while a border is dragged.
#include "quotepane_fixture.h"

#include "common/gridbasewnd.h"

#include <string>

namespace panetest {
namespace {

using QuoteColumns = QuotePaneFixture;

CGridBaseWnd::Column ColumnOf(CQuoteGridWnd* grid, int column) {
    CGridBaseWnd::Column info;
    grid->GetColumnInfo(column, &info);
    return info;
}

// A point on the header border at the right of a column.
LPARAM BorderPoint(CQuoteGridWnd* grid, int column, int dx = 0) {
    const CGridBaseWnd::Column info = ColumnOf(grid, column);
    return MAKELPARAM(info.rect.right + dx, grid->GetHeaderHeight() / 2);
}

TEST_F(QuoteColumns, ADraggedBorderSizesTheColumnInEveryGridAndTheSettings) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    CQuoteGridWnd* first = pane->GetGrid(0);
    const int column = 4;
    const int before = ColumnOf(first, column).width;
    ASSERT_GT(before, 30);
    const struct {
        int dx, expected;
    } cases[] = {{-20, before - 20}, {25, before + 5}, {-500, CGridBaseWnd::kMinColumnWidth}};
    int width = before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        const CGridBaseWnd::Column info = ColumnOf(first, column);
        first->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, BorderPoint(first, column));
        EXPECT_TRUE(pane->IsColumnDragging());
        const LPARAM to = MAKELPARAM(info.rect.right + c.dx, first->GetHeaderHeight() / 2);
        first->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, to);
        first->SendMessage(WM_LBUTTONUP, 0, to);
        EXPECT_FALSE(pane->IsColumnDragging());
        width = c.expected;
        for (int g = 0; g < pane->GetGridCount(); ++g) EXPECT_EQ(ColumnOf(pane->GetGrid(g), column).width, width);
        EXPECT_EQ(static_cast<int>(pane->GetQuoteModeData()->GetColumnWidths()[column]), width);
        EXPECT_EQ(pane->GetQuoteModeData()->GetAutoFit(), 0);
    }
    // New rows in view do not widen the column again.
    pane->ScrollToRow(100);
    Run(5);
    EXPECT_EQ(ColumnOf(first, column).width, width);
    EXPECT_EQ(static_cast<int>(pane->GetQuoteModeData()->GetColumnWidths()[column]), width);
}

TEST_F(QuoteColumns, ABorderDoubleClickFitsTheColumnToItsTexts) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    Run(5);
    CQuoteGridWnd* first = pane->GetGrid(0);
    const int column = 1;   // the names
    const int fitted = ColumnOf(first, column).width;
    // Narrowed by hand, then fitted again by a double click on its border.
    pane->ApplyResizedColumn(column, 12);
    ASSERT_EQ(ColumnOf(first, column).width, 12);
    first->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, BorderPoint(first, column));
    const int width = ColumnOf(first, column).width;
    EXPECT_GT(width, 12);
    EXPECT_GE(width, fitted - 8) << "room for the names again";
    for (int g = 0; g < pane->GetGridCount(); ++g) EXPECT_EQ(ColumnOf(pane->GetGrid(g), column).width, width);
    EXPECT_EQ(static_cast<int>(pane->GetQuoteModeData()->GetColumnWidths()[column]), width);
    // A second double click finds the column fitted already.
    first->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, BorderPoint(first, column));
    EXPECT_EQ(ColumnOf(first, column).width, width);
    // A border beyond the columns changes nothing.
    pane->FitColumn(first->GetColumnCount() + 3);
    EXPECT_EQ(ColumnOf(first, column).width, width);
}

TEST_F(QuoteColumns, TheCycleTimerWaitsWhileABorderIsDragged) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    pane->GetQuoteModeData()->SetCycleMode(1);
    CQuoteGridWnd* first = pane->GetGrid(0);
    first->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, BorderPoint(first, 3));
    ASSERT_TRUE(pane->IsColumnDragging());
    pane->SendMessage(WM_TIMER, CQuotePaneWnd::kCycleTimer, 0);
    EXPECT_EQ(pane->GetTopRow(), 0) << "no page turned during the drag";
    first->SendMessage(WM_LBUTTONUP, 0, BorderPoint(first, 3));
    pane->SendMessage(WM_TIMER, CQuotePaneWnd::kCycleTimer, 0);
    EXPECT_EQ(pane->GetTopRow(), 40);
}

} // namespace
} // namespace panetest
