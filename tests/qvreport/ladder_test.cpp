// The price ladder grid: rows stretched to the grid's height with the totals
// row last, footer buttons over the columns, pressed looks that expire,
// spread runs, typed prices and footer commands to the window.
#include "fixture.h"
#include "kit/xtbutton.h"
#include "qvcommon/qvcommon.h"
#include "win32/ctrl.h"

#include <algorithm>

namespace {

class CLadderRow : public CStockTradeRec {
public:
    explicit CLadderRow(const char* price) {
        auto* buy = new CQTActionArgs;
        buy->Add(DAT_ACTION_DELETE, 14, TRUE, 0);
        AddItem(new CQTReportItemButton(buy));
        for (int c = 1; c <= 5; ++c)
            AddItem(new CQTReportItemText(RGB(255, 250, 250), RGB(255, 200, 200), TRUE, RGB(0, 0, 200), RGB(0, 0, 0),
                                          c == 3 ? price : " ", TRUE));
        auto* sell = new CQTActionArgs;
        sell->Add(DAT_ACTION_DELETE, 14, TRUE, 0);
        AddItem(new CQTReportItemButton(sell));
    }
};

class Ladder : public GridTest {
protected:
    CQTDatReportCtrl3 grid;
    static constexpr int kWidths[7] = {40, 50, 50, 65, 50, 50, 40};  // 345

    void Build(int width, int rowsArea, int rowCount) {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "ladder", WS_OVERLAPPED | WS_VISIBLE, 10, 10, width + 40, 600, nullptr,
                                   nullptr));
        ASSERT_TRUE(grid.Create(&owner, 6950));
        SorvikFieldReport table[7];
        for (int i = 0; i < 7; ++i) table[i] = {RUNTIME_CLASS(CDatReportCol), i, 0, kWidths[i], -1, 0, 5, 0, 1, 0};
        ASSERT_TRUE(CCustomReportHeader::InitHeader(&grid, table, 7));
        for (int i = 0; i < rowCount; ++i) {
            char p[16];
            std::snprintf(p, sizeof p, "%.1f", 620.0 - i);
            grid.AddRecord(new CLadderRow(i == 7 ? " " : p));  // row 7 has no price
        }
        grid.Populate();
        // Header and footer are one and two rows of 22; then the rows area.
        grid.MoveWindow(0, 0, width, 22 + rowsArea + 44);
        grid.UpdateWindow();
    }
};

} // namespace

TEST_F(Ladder, RowsFillTheGridAndTheLastWholeRowIsTheTotalsRow) {
    Build(415, 10 * 22 + 11, 30);
    CRect area = grid.GetReportRectangle();
    ASSERT_EQ(area.Height(), 231);
    EXPECT_EQ(grid.RowsFitting(0, TRUE), 10);
    EXPECT_EQ(grid.RowsFitting(5, FALSE), 6);   // rows 5 down to 0: all fit
    EXPECT_EQ(grid.RowsFitting(28, TRUE), 2);   // the rows run out
    EXPECT_EQ(grid.GetLastPaintedRow(), 9);
    EXPECT_TRUE(grid.IsTotalsRow(9));
    ASSERT_EQ(grid.GetScreenRowsCount(), 10);
    // 11 spare pixels: one more for each of the ten rows, the last to the bottom.
    EXPECT_EQ(grid.GetScreenRow(0)->GetRect().Height(), 23);
    EXPECT_EQ(grid.GetScreenRow(9)->GetRect().bottom, area.bottom);
    // Columns share the width beyond the table's 345 pixels; the price column
    // also takes the remainder.
    CRect client;
    grid.GetClientRect(&client);
    int extra = (client.Width() - 345) / 7, rest = client.Width() - 345 - 7 * extra;
    ASSERT_GT(extra, 0);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(grid.GetColumns()->GetAt(i)->GetWidth(), kWidths[i] + extra + (i == 3 ? rest : 0)) << i;
    // The first-row buttons sit over their columns in the footer.
    CRect footer = grid.GetFooterRectangle();
    EXPECT_EQ(footer.Height(), 44);
    CXTButton* lock = grid.GetFooterButton(25109);
    ASSERT_NE(lock, nullptr);
    CRect rc;
    lock->GetWindowRect(&rc);
    grid.ScreenToClient(&rc);
    EXPECT_EQ(rc.left, grid.GetColumnLeft(grid.GetColumns()->GetAt(3)));
    EXPECT_EQ(rc.Width(), kWidths[3] + extra + rest);
    EXPECT_EQ(rc.top, footer.top);
    ASSERT_NE(grid.GetPriceBox(), nullptr);
    if (const char* pics = std::getenv("SORVIK_PICS"))
        win32ui::RenderWindowToPng(owner.m_hWnd, (std::string(pics) + "/qvreport-ladder.png").c_str());
    // The price box takes the focus with its whole text selected, so a typed
    // price replaces the one shown.
    grid.GetPriceBox()->SetWindowText("618.0");
    grid.SetFocus();
    win32ui::PumpPendingMessages();
    grid.GetPriceBox()->SetFocus();
    win32ui::PumpPendingMessages();
    int start = -1, end = -1;
    grid.GetPriceBox()->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
}

TEST_F(Ladder, APressedCellLooksPressedForHalfASecond) {
    Build(415, 231, 30);
    grid.m_nDblClickMode = 0;
    grid.m_bSpreadOn = FALSE;
    CPoint pt = grid.GetCellRect(grid.GetScreenRow(2), grid.GetColumns()->GetAt(1)).CenterPoint();
    Click(grid, pt);
    ASSERT_EQ(grid.GetPressedCount(), 1);
    auto* cell = static_cast<CQTReportItemText*>(grid.GetRows()->GetAt(2)->GetRecord()->GetItem(1));
    EXPECT_TRUE(cell->IsPressed());
    CString box;
    grid.GetPriceBox()->GetWindowText(box);
    EXPECT_EQ(box, "618.0");
    EXPECT_FALSE(grid.ExpirePressed(::GetTickCount()));
    EXPECT_TRUE(grid.ExpirePressed(::GetTickCount() + 600));
    EXPECT_FALSE(cell->IsPressed());
    EXPECT_EQ(grid.GetPressedCount(), 0);
    // A row without a price is not pressed; the totals row shows the press
    // but never fills the price box.
    Click(grid, grid.GetCellRect(grid.GetScreenRow(7), grid.GetColumns()->GetAt(1)).CenterPoint());
    EXPECT_EQ(grid.GetPressedCount(), 0);
    grid.GetPriceBox()->SetWindowText("618.0");
    Click(grid, grid.GetCellRect(grid.GetScreenRow(9), grid.GetColumns()->GetAt(1)).CenterPoint());
    EXPECT_EQ(grid.GetPressedCount(), 1);
    grid.GetPriceBox()->GetWindowText(box);
    EXPECT_EQ(box, "618.0");
    EXPECT_TRUE(grid.ExpirePressed(::GetTickCount() + 600));
    // The pulse ends what is old, once for a backlog.
    grid.PressCell(cell, 2, 1);
    for (int i = 0; i < 5; ++i) grid.PostMessage(WM_QTLADDER_PULSE, 0, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(grid.GetPressedCount(), 1);  // younger than 500 ms
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return grid.GetPressedCount() == 0; }, 2000));
}

TEST_F(Ladder, SpreadRunsStepFromTheRowAndStopAtRowsWithoutAPrice) {
    Build(415, 231, 30);
    grid.m_nSpreadCount = 3;
    grid.m_nSpreadStep = 2;
    grid.HighlightRun(2, 1);  // columns 1 and 2 run down
    EXPECT_EQ(grid.GetHoverCount(), 3);
    auto cellOf = [&](int row, int col) {
        return static_cast<CQTReportItemText*>(grid.GetRows()->GetAt(row)->GetRecord()->GetItem(col));
    };
    EXPECT_TRUE(cellOf(4, 1)->IsHover());
    EXPECT_TRUE(cellOf(6, 1)->IsHover());
    grid.HighlightRun(6, 5);  // the others run up
    EXPECT_EQ(grid.GetHoverCount(), 3);
    EXPECT_FALSE(cellOf(4, 1)->IsHover());
    EXPECT_TRUE(cellOf(2, 5)->IsHover());
    grid.HighlightRun(9, 1);  // the totals row
    EXPECT_EQ(grid.GetHoverCount(), 0);
    grid.HighlightRun(7, 1);  // no price on the first row
    EXPECT_EQ(grid.GetHoverCount(), 0);
    grid.HighlightRun(5, 1);  // 5, 7 (no price), 9 (totals): one cell
    EXPECT_EQ(grid.GetHoverCount(), 1);
}

TEST_F(Ladder, TypedPricesAndFooterCommandsGoToTheWindow) {
    Build(415, 231, 30);
    grid.GetPriceBox()->SetWindowText(" 12.5 ");
    grid.SendMessage(WM_COMMAND, 25106, 0);
    grid.GetPriceBox()->SetWindowText("601");
    grid.SendMessage(WM_COMMAND, 25107, 0);
    std::vector<QvMessageBox> boxes;
    QvMessageResponder before = qvSetMessageResponder([&](const QvMessageBox& b) {
        boxes.push_back(b);
        return IDOK;
    });
    for (const char* bad : {"12.5.1", "1a", ""}) {
        grid.GetPriceBox()->SetWindowText(bad);
        grid.SendMessage(WM_COMMAND, 25106, 0);  // refused with the warning
    }
    qvSetMessageResponder(before);
    CString badPrice;
    badPrice.LoadString(60518);
    ASSERT_FALSE(badPrice.IsEmpty());
    ASSERT_EQ(boxes.size(), 3u);
    for (const QvMessageBox& b : boxes) {
        EXPECT_EQ(b.text, badPrice.GetString());
        EXPECT_EQ(b.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        EXPECT_EQ(b.owner, grid.m_hWnd);
    }
    grid.SendMessage(WM_COMMAND, 25101, 0);
    EXPECT_FALSE(grid.IsLocked());
    grid.SendMessage(WM_COMMAND, 25109, 0);
    EXPECT_TRUE(grid.IsLocked());
    win32ui::PumpPendingMessages();
    ASSERT_EQ(owner.ladderPrices.size(), 2u);
    EXPECT_EQ(owner.ladderPrices[0].nSide, 0);
    EXPECT_DOUBLE_EQ(owner.ladderPrices[0].dPrice, 12.5);
    EXPECT_EQ(owner.ladderPrices[1].nSide, 1);
    EXPECT_DOUBLE_EQ(owner.ladderPrices[1].dPrice, 601);
    EXPECT_EQ(owner.ladderCommands, (std::vector<UINT>{25101, 25109}));
    // Quick prices need the window's quote fields: none here, nothing posted.
    grid.SendMessage(WM_COMMAND, 25110, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner.ladderPrices.size(), 2u);
}

TEST_F(Ladder, ALockedLadderKeepsTheHighestAndLowestPricesInView) {
    Build(415, 231, 30);
    grid.SetTopRow(10);
    grid.UpdateWindow();
    EXPECT_EQ(grid.GetScreenRow(0)->GetIndex(), 10);
    grid.SendMessage(WM_COMMAND, 25109, 0);  // lock
    ASSERT_TRUE(grid.IsLocked());
    grid.RedrawControl();
    grid.UpdateWindow();
    ASSERT_EQ(grid.GetScreenRowsCount(), 10);
    EXPECT_EQ(grid.GetScreenRow(0)->GetIndex(), 0);   // 620.0, the highest
    EXPECT_EQ(grid.GetScreenRow(8)->GetIndex(), 28);  // two above the cut row: the lowest price
    EXPECT_EQ(grid.GetScreenRow(5)->GetIndex(), 15);
}

TEST_F(Ladder, ARightDoubleClickReachesTheWindowAndLooksPressedWhenItCancels) {
    Build(415, 231, 30);
    struct Case {
        int dblClick;
        BOOL rightCancel;
        int pressed;
    };
    for (const Case& c : {Case{1, TRUE, 1}, Case{1, FALSE, 0}, Case{0, FALSE, 0}}) {
        owner.codes.clear();
        grid.ClearPressed();
        grid.m_nDblClickMode = c.dblClick;
        grid.m_bRightCancel = c.rightCancel;
        CPoint pt = grid.GetCellRect(grid.GetScreenRow(2), grid.GetColumns()->GetAt(1)).CenterPoint();
        win32ui::SimulateMouse(grid.m_hWnd, WM_RBUTTONDOWN, pt.x, pt.y, MK_RBUTTON);
        win32ui::SimulateMouse(grid.m_hWnd, WM_RBUTTONUP, pt.x, pt.y, 0);
        win32ui::SimulateMouse(grid.m_hWnd, WM_RBUTTONDBLCLK, pt.x, pt.y, MK_RBUTTON);
        win32ui::SimulateMouse(grid.m_hWnd, WM_RBUTTONUP, pt.x, pt.y, 0);
        win32ui::PumpPendingMessages();
        // The window chooses by its settings; the grid tells it both.
        EXPECT_EQ(std::count(owner.codes.begin(), owner.codes.end(), static_cast<UINT>(NM_RDBLCLK)), 1) << c.dblClick;
        EXPECT_GE(std::count(owner.codes.begin(), owner.codes.end(), static_cast<UINT>(NM_RCLICK)), 1);
        EXPECT_EQ(grid.GetPressedCount(), c.pressed) << c.dblClick << c.rightCancel;
        EXPECT_NE(::GetCapture(), grid.m_hWnd);
    }
    // Not over a row: nothing to tell.
    owner.codes.clear();
    CRect footer = grid.GetFooterRectangle();
    win32ui::SimulateMouse(grid.m_hWnd, WM_RBUTTONDBLCLK, footer.left + 1, footer.top + 1, MK_RBUTTON);
    win32ui::SimulateMouse(grid.m_hWnd, WM_RBUTTONUP, footer.left + 1, footer.top + 1, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(std::count(owner.codes.begin(), owner.codes.end(), static_cast<UINT>(NM_RDBLCLK)), 0);
}

TEST_F(Ladder, TheWindowIsDrawnAgainWhenTheGridGainsTheFocus) {
    Build(415, 231, 30);
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 600 - 30, 50, 600 - 10), &owner, 77));
    other.SetFocus();
    owner.UpdateWindow();
    CRect dirty;
    ASSERT_FALSE(owner.GetUpdateRect(&dirty));
    grid.SetFocus();
    EXPECT_TRUE(owner.GetUpdateRect(&dirty));
}

TEST_F(Ladder, ADisabledGridIsDrawnWithTheDisabledLook) {
    Build(415, 231, 30);
    grid.EnableWindow(FALSE);
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Drawn off screen, the rows are laid out as when enabled.
    EXPECT_EQ(grid.GetScreenRowsCount(), 10);
    EXPECT_EQ(grid.GetLastPaintedRow(), 9);
    if (const char* pics = std::getenv("SORVIK_PICS"))
        win32ui::RenderWindowToPng(owner.m_hWnd, (std::string(pics) + "/qvreport-ladder-disabled.png").c_str());
    grid.EnableWindow(TRUE);
}

TEST_F(Ladder, ScrollingMovesTheTopRowByLinesAndPagesAndTellsTheWindow) {
    Build(415, 231, 30);  // ten rows fit: the last top row is 20
    struct Case {
        int from;
        UINT code;
        int to;
    };
    const Case cases[] = {
        {0, SB_PAGEUP, 0},      // page up on row 0 stays there
        {5, SB_PAGEUP, 0},      // rows 5..0 fit in one page
        {15, SB_PAGEUP, 6},     // 15 - 10 + 1
        {0, SB_PAGEDOWN, 9},    // the last whole row comes to the top
        {15, SB_PAGEDOWN, 20},  // not past the last top row
        {3, SB_LINEUP, 2},   {0, SB_LINEUP, 0},   {3, SB_LINEDOWN, 4},
        {20, SB_LINEDOWN, 20}, {12, SB_TOP, 0},  {1, SB_BOTTOM, 20},
    };
    for (const Case& c : cases) {
        grid.SetTopRow(c.from);
        ASSERT_EQ(grid.GetTopRowIndex(), c.from);
        grid.SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, 0), 0);
        EXPECT_EQ(grid.GetTopRowIndex(), c.to) << c.from << " code " << c.code;
    }
    EXPECT_TRUE(owner.ladderCommands.empty());
    // Scrolling a locked ladder asks the window to unlock first.
    grid.SendMessage(WM_COMMAND, 25109, 0);
    win32ui::PumpPendingMessages();
    owner.ladderCommands.clear();
    grid.SetTopRow(5);
    grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(owner.ladderCommands, (std::vector<UINT>{25109}));
    EXPECT_EQ(grid.GetTopRowIndex(), 6);
    grid.SendMessage(WM_COMMAND, 25109, 0);
    win32ui::PumpPendingMessages();
    // The wheel: nothing until the window allows it; less than a notch
    // scrolls nothing; a notch scrolls the kit's three lines.
    ASSERT_TRUE(grid.IsVScrollVisible());
    CPoint centre = grid.GetReportRectangle().CenterPoint();
    grid.ClientToScreen(&centre);
    auto wheel = [&](short delta) {
        grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), MAKELPARAM(centre.x, centre.y));
        win32ui::PumpPendingMessages();
    };
    grid.SetTopRow(10);
    grid.m_bScrollEnabled = FALSE;
    wheel(-120);
    EXPECT_EQ(grid.GetTopRowIndex(), 10);
    grid.m_bScrollEnabled = TRUE;
    wheel(-30);
    EXPECT_EQ(grid.GetTopRowIndex(), 10);
    wheel(-120);
    EXPECT_EQ(grid.GetTopRowIndex(), 13);
    wheel(240);
    EXPECT_EQ(grid.GetTopRowIndex(), 7);
}

TEST_F(Ladder, WithKeysOnTheClickThatActivatesTheWindowDoesNothing) {
    Build(415, 231, 30);
    grid.m_nDblClickMode = 0;
    grid.m_bSpreadOn = FALSE;
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPED | WS_VISIBLE, 500, 10, 100, 100, nullptr, nullptr));
    CPoint pt = grid.GetCellRect(grid.GetScreenRow(2), grid.GetColumns()->GetAt(1)).CenterPoint();
    for (BOOL keys : {TRUE, FALSE}) {
        grid.ClearPressed();
        grid.m_bKeyEnable = keys;
        ::SetActiveWindow(other.m_hWnd);
        ASSERT_NE(::GetActiveWindow(), owner.m_hWnd);
        grid.SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(owner.m_hWnd), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
        Click(grid, pt);
        EXPECT_EQ(grid.GetPressedCount(), keys ? 0 : 1) << keys;
        // The next click, in an active window, presses as usual.
        Click(grid, pt);
        EXPECT_EQ(grid.GetPressedCount(), keys ? 1 : 2) << keys;
    }
    other.DestroyWindow();
}

TEST_F(Ladder, ARightPressFocusesItsRowForTheKeyboardsContextPoint) {
    Build(415, 231, 30);
    CXTPReportRow* row = grid.GetScreenRow(3);
    CPoint pt = grid.GetCellRect(row, grid.GetColumns()->GetAt(2)).CenterPoint();
    win32ui::SimulateMouse(grid.m_hWnd, WM_RBUTTONDOWN, pt.x, pt.y, MK_RBUTTON);
    win32ui::SimulateMouse(grid.m_hWnd, WM_RBUTTONUP, pt.x, pt.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(grid.GetFocusedRow(), row);
    EXPECT_EQ(::GetFocus(), grid.m_hWnd);
    // The context key then opens at that row's corner.
    owner.codes.clear();
    grid.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(-1, -1));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(std::count(owner.codes.begin(), owner.codes.end(), static_cast<UINT>(NM_RCLICK)), 1);
}

TEST_F(Ladder, TheContextKeyTellsTheWindowAtTheFocusedRow) {
    Build(415, 231, 30);
    CXTPReportRow* row = grid.GetScreenRow(2);
    CPoint pt = grid.GetCellRect(row, grid.GetColumns()->GetAt(2)).CenterPoint();
    win32ui::SimulateMouse(grid.m_hWnd, WM_RBUTTONDOWN, pt.x, pt.y, MK_RBUTTON);
    win32ui::SimulateMouse(grid.m_hWnd, WM_RBUTTONUP, pt.x, pt.y, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(grid.GetFocusedRow(), row);
    const auto rclicks = [&] { return std::count(owner.codes.begin(), owner.codes.end(), static_cast<UINT>(NM_RCLICK)); };
    // The context key, as the keyboard sends it.
    owner.codes.clear();
    ASSERT_TRUE(win32ui::SimulateKey(grid.m_hWnd, VK_APPS, true));
    ASSERT_TRUE(win32ui::SimulateKey(grid.m_hWnd, VK_APPS, false));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(rclicks(), 1);
    // WM_CONTEXTMENU at (-1, -1) directly (Shift+F10 comes the same way); a
    // context point of the mouse does not send it again.
    owner.codes.clear();
    grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.m_hWnd), MAKELPARAM(-1, -1));
    EXPECT_EQ(rclicks(), 1);
    CPoint screen = pt;
    grid.ClientToScreen(&screen);
    grid.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid.m_hWnd), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(rclicks(), 1);
}

TEST_F(Ladder, PaintingKeepsTheHeaderOneRowHigh) {
    Build(415, 231, 30);
    grid.GetPaintManager()->SetHeaderHeight(35);
    grid.AdjustLayout();
    ASSERT_EQ(grid.GetReportRectangle().top, 35);
    grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(grid.GetPaintManager()->GetHeaderHeight(), 22);
    EXPECT_EQ(grid.GetReportRectangle().top, 22);
    EXPECT_EQ(grid.GetScreenRowsCount(), 10);
    EXPECT_EQ(grid.GetLastPaintedRow(), 9);
}

namespace {

// The mouse leaving the grid takes its hover marks with it: the hovered cell,
// and with spread orders on, the whole run of cells the order would use.
TEST_F(Ladder, HoverMarksGoWhenTheMouseLeavesTheGrid) {
    Build(415, 231, 30);
    grid.m_nSpreadCount = 3;
    grid.m_nSpreadStep = 1;
    auto cellOf = [&](int row, int col) {
        return static_cast<CQTReportItemText*>(grid.GetRows()->GetAt(row)->GetRecord()->GetItem(col));
    };
    for (BOOL spread : {TRUE, FALSE}) {
        SCOPED_TRACE(spread ? "spread on" : "spread off");
        grid.m_bSpreadOn = spread;
        const CRect rc = grid.GetCellRect(grid.GetRows()->GetAt(3), grid.GetColumns()->GetAt(1));
        CPoint over = rc.CenterPoint();
        grid.ClientToScreen(&over);
        ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_MOUSEMOVE, over.x, over.y));
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(cellOf(3, 1)->IsHover());
        EXPECT_EQ(grid.GetHoverCount(), spread ? 3 : 0);
        if (spread) EXPECT_TRUE(cellOf(5, 1)->IsHover());
        CRect wr;
        grid.GetWindowRect(&wr);
        ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_MOUSEMOVE, wr.right + 10, over.y));
        win32ui::PumpPendingMessages();
        EXPECT_EQ(grid.GetHoverCount(), 0);
        for (int row : {3, 4, 5}) EXPECT_FALSE(cellOf(row, 1)->IsHover()) << "row " << row;
    }
}

} // namespace
