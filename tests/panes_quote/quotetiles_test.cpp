// The quote-list pane's grid tiles on the simulated exchange: where the
// Row x Column grids stand under the grids' order (row by row or column by
// column), and how Left, Right, Up and Down move the selection between them.
#include "quotepane_fixture.h"

#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/startup/sorvikapp.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qvtwostatebtn.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace panetest {
namespace {

using QuoteTiles = QuotePaneFixture;

void SetOrder(CQuotePaneWnd* pane, bool rowByRow) {
    pane->GetQuoteModeData()->SetGridOrder(rowByRow ? 1 : 0);
    CRect client;
    pane->GetClientRect(&client);
    pane->LayoutPane(client.Width(), client.Height(), FALSE);
}

CRect PlaceOf(CQuotePaneWnd* pane, int grid) {
    CRect place;
    pane->GetGrid(grid)->GetWindowRect(&place);
    pane->ScreenToClient(&place);
    return place;
}

// The pane menu's grid order: 8009 numbers the grids row by row, 8010
// column by column; the grids keep their rows and change places.
TEST_F(QuoteTiles, TheMenuChoosesTheGridOrder) {
    ASSERT_NE(MakePane("Q200", 2, 3, 10), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    ASSERT_EQ(data->GetGridOrder(), 0);
    EXPECT_EQ(sorvik::test::AskState(pane, 8010).checked, 1);
    EXPECT_EQ(sorvik::test::AskState(pane, 8009).checked, 0);
    const int topMiddleBefore = pane->GridOfTile(0, 1);
    const CRect placeOfGrid1 = PlaceOf(pane, 1);
    const int firstRowOfGrid1 = pane->GetGrid(1)->GetTopRow();
    pane->SendMessage(WM_COMMAND, 8009, 0);
    EXPECT_EQ(data->GetGridOrder(), 1);
    EXPECT_EQ(sorvik::test::AskState(pane, 8009).checked, 1);
    EXPECT_EQ(sorvik::test::AskState(pane, 8010).checked, 0);
    EXPECT_EQ(topMiddleBefore, 2);
    EXPECT_EQ(pane->GridOfTile(0, 1), 1);
    EXPECT_NE(PlaceOf(pane, 1), placeOfGrid1) << "grid 1 moved to the top middle tile";
    EXPECT_EQ(PlaceOf(pane, 1).left, PlaceOf(pane, 0).right + 2) << "beside grid 0";
    EXPECT_EQ(PlaceOf(pane, 1).top, PlaceOf(pane, 0).top);
    EXPECT_EQ(pane->GetGrid(1)->GetTopRow(), firstRowOfGrid1) << "the grid keeps its rows";
    pane->SendMessage(WM_COMMAND, 8010, 0);
    EXPECT_EQ(data->GetGridOrder(), 0);
    EXPECT_EQ(PlaceOf(pane, 1), placeOfGrid1);
}

TEST_F(QuoteTiles, TilesAreEqualPartsLessTheLinesAndTheOrderPlacesTheGrids) {
    ASSERT_NE(MakePane("Q200", 2, 3, 10), nullptr);
    const struct {
        bool rowByRow;
        int gridAtTopMiddle, gridAtBottomLeft;
    } orders[] = {{true, 1, 3}, {false, 2, 1}};
    for (const auto& o : orders) {
        SCOPED_TRACE(o.rowByRow);
        pane->GetQuoteModeData()->SetGridOrder(o.rowByRow ? 1 : 0);
        pane->TileGrids(300, 200, CRect(0, 20, 300, 220), pane->GetQuoteModeData());
        EXPECT_EQ(pane->GridOfTile(0, 1), o.gridAtTopMiddle);
        EXPECT_EQ(pane->GridOfTile(1, 0), o.gridAtBottomLeft);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                const int grid = pane->GridOfTile(r, c);
                int row = -1, column = -1;
                ASSERT_TRUE(pane->TileOfGrid(grid, row, column));
                EXPECT_EQ(row, r);
                EXPECT_EQ(column, c);
                EXPECT_EQ(PlaceOf(pane, grid), CRect(c * 100, 20 + r * 100, c * 100 + 98, 20 + r * 100 + 98))
                    << "tile " << r << "," << c;
            }
        EXPECT_EQ(pane->GridOfTile(2, 0), -1);
    }
}

TEST_F(QuoteTiles, LeftAndRightKeepThePlaceAndFollowTheOrder) {
    ASSERT_NE(MakePane("Q200", 2, 3, 10), nullptr);
    ASSERT_EQ(pane->GetRowsPerGrid(), 10);
    struct Step {
        UINT key;
        int row;
    };
    const struct {
        bool rowByRow;
        std::vector<Step> steps;
    } cases[] = {
        // Row by row: grids 0 1 2 on top, 3 4 5 below.
        {true, {{VK_RIGHT, 13}, {VK_RIGHT, 23}, {VK_RIGHT, 33}, {VK_RIGHT, 43}, {VK_RIGHT, 53},
                {VK_RIGHT, 53}, {VK_LEFT, 43}, {VK_LEFT, 33}, {VK_LEFT, 23}}},
        // Column by column: grids 0 2 4 on top, 1 3 5 below; past the last
        // column the next row from its first column.
        {false, {{VK_RIGHT, 23}, {VK_RIGHT, 43}, {VK_RIGHT, 13}, {VK_RIGHT, 33}, {VK_RIGHT, 53},
                 {VK_RIGHT, 53}, {VK_LEFT, 33}, {VK_LEFT, 13}, {VK_LEFT, 43}, {VK_LEFT, 23}, {VK_LEFT, 3},
                 {VK_LEFT, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowByRow);
        SetOrder(pane, c.rowByRow);
        pane->SelectDisplayRow(3);
        ASSERT_EQ(pane->GetCursorGrid(), 0);
        int n = 0;
        for (const Step& s : c.steps) {
            pane->SendMessage(WM_KEYDOWN, s.key, 1);
            EXPECT_EQ(pane->GetSelectedRow(), s.row) << "step " << n;
            EXPECT_EQ(pane->GetTopRow(), 0) << "step " << n;
            ++n;
        }
    }
    // The first tile has no tile before it, the last none after it.
    SetOrder(pane, true);
    pane->SelectDisplayRow(55);
    int row = 0, column = 0;
    EXPECT_EQ(pane->NextGridIndex(TRUE, row, column), -1);
    EXPECT_EQ(row, -1);
    pane->SelectDisplayRow(5);
    EXPECT_EQ(pane->NextGridIndex(FALSE, row, column), -1);
    EXPECT_EQ(pane->NextGridIndex(TRUE, row, column), 1);
    EXPECT_EQ(column, 1);
}

TEST_F(QuoteTiles, DownAndUpAtAGridsEdgeGoDownEachColumnThenToTheNext) {
    ASSERT_NE(MakePane("Q200", 2, 3, 10), nullptr);
    const struct {
        bool rowByRow;
        int from;
        UINT key;
        int row, top;
    } cases[] = {
        // Column by column the grid below holds the following rows.
        {false, 9, VK_DOWN, 10, 0},
        {false, 19, VK_DOWN, 20, 0},
        {false, 20, VK_UP, 19, 0},    // the last row of the grid before, not its first
        {false, 59, VK_DOWN, 60, 1},  // the last grid: the view scrolls a row
        // Row by row the grid below is three grids on.
        {true, 9, VK_DOWN, 30, 0},
        {true, 39, VK_DOWN, 10, 0},   // the bottom of a column: the top of the next
        {true, 10, VK_UP, 39, 0},
        {true, 30, VK_UP, 9, 0},
        {true, 0, VK_UP, 0, 0},       // nothing above the first row
        {true, 59, VK_DOWN, 60, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rowByRow) + " from " + std::to_string(c.from));
        SetOrder(pane, c.rowByRow);
        pane->ScrollToRow(0);
        pane->SelectDisplayRow(c.from);
        pane->SendMessage(WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(pane->GetSelectedRow(), c.row);
        EXPECT_EQ(pane->GetTopRow(), c.top);
    }
}

TEST_F(QuoteTiles, NoLaterGridWithRowsLeavesTheSelection) {
    // 30 symbols and two headings in six grids of ten rows: the last grids
    // stay empty.
    ASSERT_NE(MakePane("QSUB", 2, 3, 10), nullptr);
    SetOrder(pane, false);
    int lastWithRows = -1;
    for (int i = 0; i < pane->GetGridCount(); ++i)
        if (pane->GridHasRows(i)) lastWithRows = i;
    ASSERT_GE(lastWithRows, 0);
    ASSERT_LT(lastWithRows, pane->GetGridCount() - 1) << "an empty grid after the rows";
    const int first = pane->GetTopRow() + lastWithRows * pane->GetRowsPerGrid();
    pane->SelectDisplayRow(pane->SymbolOfRow(first).IsEmpty() ? first + 1 : first);
    const int selected = pane->GetSelectedRow();
    EXPECT_EQ(pane->NeighbourGridRow(TRUE), -1);
    EXPECT_FALSE(pane->MoveToNeighbourGrid(TRUE));
    EXPECT_EQ(pane->GetSelectedRow(), selected);
    pane->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(pane->GetSelectedRow(), selected) << "no grid with rows to the right";
}

// Pictures of a 2 x 2 pane in both orders: the first rows run down the left
// column (column by column) or along the top (row by row).
TEST_F(QuoteTiles, PicturesOfBothOrders) {
    const char* folder = std::getenv("SORVIK_PICTURES");
    ASSERT_NE(MakePane("Q200", 2, 2, 12, true, 1100), nullptr);
    Run(30);
    if (folder && *folder) {
        // Shown once and hidden: the grids have painted before the pictures.
        host->ShowWindow(SW_SHOW);
        pane->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        host->ShowWindow(SW_HIDE);
        win32ui::PumpPendingMessages();
        host->ShowWindow(SW_SHOW);
        pane->ShowWindow(SW_SHOW);
        std::filesystem::create_directories(folder);
    }
    for (bool rowByRow : {false, true}) {
        SetOrder(pane, rowByRow);
        pane->SelectDisplayRow(14);
        const int below = rowByRow ? 2 : 1;
        EXPECT_EQ(pane->GetGrid(below)->GetTopRow(), below * pane->GetRowsPerGrid());
        EXPECT_GT(PlaceOf(pane, below).top, PlaceOf(pane, 0).bottom) << "grid " << below << " stands below grid 0";
        if (!folder || !*folder) continue;
        pane->Invalidate(FALSE);
        for (int i = 0; i < pane->GetGridCount(); ++i) pane->GetGrid(i)->Invalidate(FALSE);
        Run(20);
        win32ui::PumpPendingMessages();
        pane->UpdateWindow();
        for (int i = 0; i < pane->GetGridCount(); ++i) pane->GetGrid(i)->UpdateWindow();
        const std::string name = rowByRow ? "/quote_tiles_row_by_row.png" : "/quote_tiles_column_by_column.png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(folder) + name).c_str()));
    }
    if (folder && *folder) host->ShowWindow(SW_HIDE);
}


// In the bare full screen (screen mode 2 of the main frame) the scroll bar and
// its buttons lie just outside the grid area, out of sight: the grids keep
// the whole width and start a pixel lower.
TEST_F(QuoteTiles, InTheBareFullScreenTheStripLiesOutsideTheGrids) {
    const char* folder = std::getenv("SORVIK_PICTURES");
    ASSERT_NE(MakePane("Q200", 2, 2, 12, true, 1100), nullptr);
    Run(20);
    CSorvikApp app;
    GetMenuConfig()->Load();
    ASSERT_TRUE(host->CreateMainFrames(1, 0));
    CMainFrame* main = host->GetMainFrame(0);
    ASSERT_NE(main, nullptr);
    main->MoveWindow(0, 0, 1100, 560);
    frame->SetParent(main);
    CRect client;
    pane->GetClientRect(&client);
    const int titleBar = pane->GetTitleBarHeight(FALSE);
    const struct {
        int mode;
        int gridRight, gridTop, stripLeft;
    } cases[] = {{0, client.right - 16 - 2, titleBar, client.right - 16}, {2, client.right - 2, titleBar + 1, client.right}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        main->SetScreenMode(c.mode);
        ASSERT_EQ(IsFullScreenBare(pane), c.mode == 2);
        pane->LayoutPane(client.Width(), client.Height(), FALSE);
        const CRect grid = PlaceOf(pane, pane->GridOfTile(0, 1));
        EXPECT_EQ(grid.right, c.gridRight);
        EXPECT_EQ(PlaceOf(pane, 0).top, c.gridTop);
        CRect bar;
        pane->GetScrollBar()->GetWindowRect(&bar);
        pane->ScreenToClient(&bar);
        EXPECT_EQ(bar.left, c.stripLeft);
        CRect cycle;
        pane->GetCycleButton()->GetWindowRect(&cycle);
        pane->ScreenToClient(&cycle);
        EXPECT_EQ(cycle.left, c.stripLeft);
        if (c.mode == 2 && folder && *folder) {
            for (int show : {SW_SHOW, SW_HIDE, SW_SHOW}) {
                main->ShowWindow(show);
                pane->ShowWindow(SW_SHOW);
                win32ui::PumpPendingMessages();
            }
            pane->Invalidate(FALSE);
            for (int i = 0; i < pane->GetGridCount(); ++i) pane->GetGrid(i)->Invalidate(FALSE);
            Run(2);
            win32ui::PumpPendingMessages();
            pane->UpdateWindow();
            for (int i = 0; i < pane->GetGridCount(); ++i) pane->GetGrid(i)->UpdateWindow();
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(folder) + "/quote_bare_full_screen.png").c_str()));
        }
    }
    main->SetScreenMode(0);
    frame->SetParent(host);
    host->SetClosing(TRUE);
    main->SendMessage(WM_CLOSE, 0, 0);
    win32ui::PumpPendingMessages();
    host->SetClosing(FALSE);
    GetMenuConfig()->Clear();
}

} // namespace
} // namespace panetest
