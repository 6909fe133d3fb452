// The option T-quote's transposed form on the simulated TXO series: in the
// strike arrangement with "FieldType" 2 the grid rows are the quote fields
// and the columns the months of the strike. What is shown and subscribed,
// how the arrows and the scroll bar move, what a month's header does, and
// the hold while a column border is dragged.
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "common/base/sysparam.h"
#include "quote/vdapi.h"
#include "qvtrade/order.h"
#include "ridaravir/drawfunc.h"
#include "resources/strings.h"
#include "win32/wndtest.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>
#include <set>
#include <string>

namespace {

class OptionTransposedTest : public optiontest::OptionFixture {
protected:
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        OptionFixture::TearDown();
    }

    // The pane in the strike arrangement on the strike listed in the most
    // months.
    COptionPaneWnd* MakePane(int width, int height, int showType = 1, int fieldType = 2, int arbitrage = 0) {
        if (!MakeTxoPane(width, height, {49u, 50u, 48u, 78u, 52u, 114u, 151u}, [&](COptionModeData& data) {
                data.SetCycleMode(0);
                data.m_showArbitrage = arbitrage;
                data.SetType(2);
                data.m_fieldType = fieldType;
                data.m_showType = showType;
            }))
            return nullptr;
        const auto& strikes = pane->GetSeries().Strikes();
        int best = 0;
        for (size_t i = 0; i < strikes.size(); ++i)
            if (strikes[i]->arrCalls.size() > strikes[static_cast<size_t>(best)]->arrCalls.size()) best = static_cast<int>(i);
        pane->SelectGroup(best);
        return pane;
    }

    void Command(UINT id) { pane->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    // The ids of the shown contracts of one side, column by column.
    std::set<std::string> ShownContracts(BOOL callSide) {
        std::set<std::string> ids;
        COptionQuoteGridWnd& grid = pane->GetGrid(callSide);
        const int last = grid.GetLastShownColumn();
        for (int p = grid.GetFirstShownColumn(); p >= 0 && p <= last; ++p)
            if (COptContract* c = pane->GetContract(static_cast<int>(grid.GetColumnID(p)), callSide))
                if (!c->IsPlaceholder()) ids.insert(c->szSymbolID);
        return ids;
    }
    std::set<std::string> Subscribed() {
        std::set<std::string> ids;
        for (INT_PTR i = 0; i < pane->GetVisibleIDs().GetSize(); ++i) ids.insert(pane->GetVisibleIDs()[i].GetString());
        return ids;
    }

    // A client point of a grid's header over column `position`.
    static CPoint HeaderPoint(COptionQuoteGridWnd& grid, int position) {
        return grid.GetCellRect(-1, position).CenterPoint();
    }
};

} // namespace

// Rows are fields, columns the months of the strike, both grids alike; the
// middle names the fields; no row buttons, no sort mark, no sort.
TEST_F(OptionTransposedTest, FieldsAreRowsAndMonthsAreColumns) {
    ASSERT_NE(MakePane(1300, 600), nullptr);
    ASSERT_TRUE(pane->IsTransposed());
    const COptionRowSet* rows = pane->GetRowSet();
    ASSERT_NE(rows, nullptr);
    ASSERT_GT(rows->GetRowCount(), 1) << "the strike is listed in several months";
    EXPECT_EQ(pane->GetGridRowCount(), pane->GetShownColumns().GetSize());
    for (BOOL call : {TRUE, FALSE}) {
        SCOPED_TRACE(call ? "calls" : "puts");
        COptionQuoteGridWnd& grid = pane->GetGrid(call);
        EXPECT_TRUE(grid.IsTransposed());
        EXPECT_FALSE(grid.IsSortMarkShown());
        ASSERT_EQ(grid.GetColumnCount(), rows->GetRowCount());
        for (int p = 0; p < grid.GetColumnCount(); ++p) {
            const COptContract* c = pane->GetContract(static_cast<int>(grid.GetColumnID(p)), call);
            ASSERT_NE(c, nullptr);
            CString month;
            month.Format("%d/%s", c->key.nYear, c->key.szMonth);
            EXPECT_EQ(grid.GetHeaderTitle(p).Left(month.GetLength()), month);
        }
        // Cell (row r, column p) is field r of the month of column p.
        int dataRow = -1;
        UINT field = 0;
        ASSERT_TRUE(pane->GridCellTarget(call, 2, 1, dataRow, field));
        EXPECT_EQ(dataRow, static_cast<int>(grid.GetColumnID(1)));
        EXPECT_EQ(field, pane->GetShownColumns()[2]);
    }
    // A cell orders its month's contract at its field.
    CString symbol;
    UINT orderField = 0;
    std::vector<std::unique_ptr<COrder>> legs;
    ASSERT_TRUE(pane->BuildOrderFromCell(FALSE, 0, 1, symbol, orderField, legs));
    EXPECT_EQ(symbol, CString(pane->GetContract(static_cast<int>(pane->GetGrid(FALSE).GetColumnID(1)), FALSE)->szSymbolID));
    EXPECT_EQ(orderField, pane->GetShownColumns()[0]);
    EXPECT_TRUE(pane->GetRowButtons(TRUE).empty());
    EXPECT_TRUE(pane->GetRowButtons(FALSE).empty());
    EXPECT_TRUE(pane->GetMiddleCells().empty());
    // A click on a month's header opens that month's contracts, it sorts nothing.
    COptionQuoteGridWnd& calls = pane->GetGrid(TRUE);
    const CPoint at = HeaderPoint(calls, 1);
    calls.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    calls.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(pane->GetSortState(), 0);
    EXPECT_EQ(pane->GetSortColumn(), -1);
    const COptContract* opened = pane->GetContract(static_cast<int>(calls.GetColumnID(1)), TRUE);
    EXPECT_EQ(pane->GetSettings()->GetCallProdID(), CString(opened->szSymbolID));
    const COptContract* put = pane->GetContract(static_cast<int>(calls.GetColumnID(1)), FALSE);
    EXPECT_EQ(pane->GetSettings()->GetPutProdID(), CString(put->szSymbolID));
}

// Only the months on show (and the next one) are subscribed; the arrows move
// both grids a month and the subscription follows.
TEST_F(OptionTransposedTest, ArrowsMoveTheMonthsAndTheSubscriptionFollows) {
    ASSERT_NE(MakePane(300, 600), nullptr);
    COptionQuoteGridWnd& calls = pane->GetGrid(TRUE);
    COptionQuoteGridWnd& puts = pane->GetGrid(FALSE);
    ASSERT_LT(calls.GetLastShownColumn() + 1, calls.GetColumnCount()) << "the months do not all fit";
    auto covered = [&] {
        std::set<std::string> shown = ShownContracts(TRUE);
        for (const std::string& id : ShownContracts(FALSE)) shown.insert(id);
        const std::set<std::string> subscribed = Subscribed();
        for (const std::string& id : shown) EXPECT_TRUE(subscribed.count(id)) << id;
    };
    covered();
    const int count = calls.GetColumnCount();
    for (int step = 1; step < count; ++step) {
        SCOPED_TRACE(step);
        Command(COptArrowButton::kNextCallId);
        EXPECT_EQ(calls.GetScrollColumn(), step);
        EXPECT_EQ(puts.GetScrollColumn(), step);
        covered();
        if (calls.IsColumnFullyShown(count - 1)) break;
    }
    // The first month has gone out of view and out of the subscription.
    const std::set<std::string> subscribed = Subscribed();
    for (BOOL call : {TRUE, FALSE})
        EXPECT_FALSE(subscribed.count(pane->GetContract(0, call)->szSymbolID)) << call;
    Command(COptArrowButton::kPrevPutId);
    EXPECT_EQ(puts.GetScrollColumn(), calls.GetScrollColumn());
    covered();
    // The keys reach the same commands.
    const int before = calls.GetScrollColumn();
    pane->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(calls.GetScrollColumn(), before - 1);
}

// The scroll bar moves over the fields; the months stay where they are and
// a quote repaints its month's column only.
TEST_F(OptionTransposedTest, ScrollBarMovesOverTheFields) {
    ASSERT_NE(MakePane(1300, 150), nullptr);
    const int page = pane->GetPageRows();
    ASSERT_GT(page, 0);
    ASSERT_LT(page, pane->GetGridRowCount()) << "the fields do not all fit";
    const int topRow = pane->GetTopRow();
    struct Step {
        UINT code;
        int first;
    };
    const int last = pane->GetGridRowCount() - page;
    for (const Step step : {Step{SB_LINEDOWN, 1}, Step{SB_PAGEDOWN, std::min(1 + page, last)}, Step{SB_BOTTOM, last},
                            Step{SB_LINEUP, last - 1}, Step{SB_TOP, 0}}) {
        SCOPED_TRACE(step.code);
        pane->SendMessage(WM_VSCROLL, MAKEWPARAM(step.code, 0), 0);
        EXPECT_EQ(pane->GetGridFirstRow(), step.first);
        EXPECT_EQ(pane->GetTopRow(), topRow);
    }
    // Page rotation turns the pages of the fields.
    EXPECT_TRUE(pane->GetCycleButton().IsWindowEnabled());
    pane->RotatePage();
    EXPECT_EQ(pane->GetGridFirstRow(), COptionSeries::NextRotationTop(0, page, pane->GetGridRowCount()));
    EXPECT_EQ(pane->GetTopRow(), topRow);
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    int dataRow = -1;
    UINT field = 0;
    ASSERT_TRUE(pane->GridCellTarget(TRUE, 0, 0, dataRow, field));
    EXPECT_EQ(field, pane->GetShownColumns()[1]) << "the first row shown is the second field";

    Settle();
    COptionQuoteGridWnd& calls = pane->GetGrid(TRUE);
    COptContract* c = pane->GetContract(static_cast<int>(calls.GetColumnID(0)), TRUE);
    ASSERT_NE(c, nullptr);
    char record[64] = {};
    std::strncpy(record, c->szSymbolID, 19);
    pane->OnQuoteNotify(VDS_QUOTE, reinterpret_cast<LPARAM>(record));
    CRect dirty, client;
    ASSERT_TRUE(calls.GetUpdateRect(&dirty));
    calls.GetClientRect(&client);
    const CRect column = calls.GetCellRect(-1, 0);
    EXPECT_EQ(dirty, CRect(column.left, calls.GetHeaderHeight(), column.right, client.bottom));
    EXPECT_FALSE(pane->GetGrid(FALSE).GetUpdateRect(&dirty)) << "the put side is not repainted";
}

// 9151 and 9152 and the settings' "FieldType" switch the form; the sort mark
// comes back with the ordinary form.
TEST_F(OptionTransposedTest, TheArrangementAndFieldTypeSwitchTheForm) {
    ASSERT_NE(MakePane(1300, 600, 1, 1), nullptr);
    EXPECT_FALSE(pane->IsTransposed()) << "field type 1 keeps the months as rows";
    pane->GetSettings()->m_fieldType = 2;
    struct Step {
        UINT command;
        bool transposed;
    };
    for (const Step step : {Step{9151, false}, Step{9152, true}, Step{9151, false}}) {
        SCOPED_TRACE(step.command);
        Command(step.command);
        EXPECT_EQ(pane->IsTransposed() != 0, step.transposed);
        for (BOOL call : {TRUE, FALSE}) {
            EXPECT_EQ(pane->GetGrid(call).IsTransposed() != 0, step.transposed);
            EXPECT_EQ(pane->GetGrid(call).IsSortMarkShown() != 0, !step.transposed);
        }
        EXPECT_EQ(pane->GetRowButtons(TRUE).empty(), step.transposed);
    }
    // From the settings sheet's record.
    COptionModeData changed;
    changed.CopyFrom(*pane->GetSettings());
    changed.SetType(2);
    changed.m_fieldType = 2;
    pane->ApplyModeData(&changed);
    EXPECT_TRUE(pane->IsTransposed());
    EXPECT_EQ(pane->GetGrid(TRUE).GetColumnCount(), pane->GetRowSet()->GetRowCount());
}

// While a column border is dragged the pane holds its updates; the release
// lets go, keeps the width and repaints what was owed.
TEST_F(OptionTransposedTest, ColumnBorderDragHoldsTheUpdates) {
    ASSERT_NE(MakePane(1300, 600), nullptr);
    Settle();
    COptionQuoteGridWnd& puts = pane->GetGrid(FALSE);
    const CRect cell = puts.GetCellRect(-1, 0);
    const CPoint border(cell.right, cell.top + 3);
    ASSERT_EQ(puts.HitTestBorder(border), 0);
    // The header cell under the mouse is lit, until a border is dragged.
    const CPoint title = HeaderPoint(puts, 1);
    puts.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(title.x, title.y));
    EXPECT_EQ(puts.GetHotColumn(), 1);
    puts.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(border.x, border.y));
    EXPECT_TRUE(pane->IsHoldingUpdates());
    EXPECT_EQ(puts.GetHotColumn(), -1);
    // A quote meanwhile is owed, not painted.
    COptContract* c = pane->GetContract(static_cast<int>(puts.GetColumnID(0)), FALSE);
    ASSERT_NE(c, nullptr);
    char record[64] = {};
    std::strncpy(record, c->szSymbolID, 19);
    pane->OnQuoteNotify(VDS_QUOTE_TICK, reinterpret_cast<LPARAM>(record));
    EXPECT_TRUE(pane->IsRefreshPending());
    puts.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(border.x + 20, border.y));
    puts.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(border.x + 20, border.y));
    EXPECT_FALSE(pane->IsHoldingUpdates());
    EXPECT_FALSE(pane->IsRefreshPending());
    puts.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(title.x + 20, title.y));
    EXPECT_EQ(puts.GetHotColumn(), 1);
    puts.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(puts.GetHotColumn(), -1);
    EXPECT_EQ(puts.GetColumnWidth(0), cell.Width() + 20);
    EXPECT_EQ(pane->GetGrid(TRUE).GetColumnWidth(0), cell.Width() + 20) << "both grids show the same months";
    ASSERT_EQ(pane->GetSettings()->GetPutGridColWidth().GetSize(), puts.GetColumnCount());
    EXPECT_EQ(static_cast<int>(pane->GetSettings()->GetPutGridColWidth()[0]), cell.Width() + 20);
}

// A right click on a month's header opens that month's contract menu.
TEST_F(OptionTransposedTest, RightClickOnAMonthOpensItsContractMenu) {
    ASSERT_NE(MakePane(1300, 600), nullptr);
    static int shown;
    shown = 0;
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) -> int {
        ++shown;
        return 0;
    });
    COptionQuoteGridWnd& puts = pane->GetGrid(FALSE);
    CPoint screen = HeaderPoint(puts, 1);
    puts.ClientToScreen(&screen);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pane->GetCellMenuID(), 201);
    const COptContract* c = pane->GetContract(static_cast<int>(puts.GetColumnID(1)), FALSE);
    EXPECT_EQ(pane->GetCellMenuSymbol(), CString(c->szSymbolID));
}

// The system's grid lines: 1 draws row and column lines, 2 column lines
// only, 0 none; in both forms.
TEST_F(OptionTransposedTest, GridLinesFollowTheSystemSetting) {
    const int before = g_pSysParam->GetGridLineType();
    struct Case {
        int fieldType, lines;
        bool rowLine, columnLine;
    };
    for (const Case k : {Case{2, 1, true, true}, Case{2, 2, false, true}, Case{2, 0, false, false},
                         Case{1, 1, true, true}, Case{1, 0, false, false}}) {
        SCOPED_TRACE(testing::Message() << "field type " << k.fieldType << ", lines " << k.lines);
        g_pSysParam->SetGridLineType(k.lines);
        ASSERT_NE(MakePane(1300, 420, 1, k.fieldType), nullptr);
        COptionQuoteGridWnd& puts = pane->GetGrid(FALSE);
        CRect client;
        puts.GetClientRect(&client);
        CMemDC mem;
        CDC* dc = mem.GetDC(client.Width(), client.Height());
        ASSERT_NE(dc, nullptr);
        puts.Paint(dc, client);
        const COLORREF line = RGB(119, 120, 123);
        const CRect cell = puts.GetCellRect(1, 0);
        const int x = cell.left + cell.Width() / 2;
        EXPECT_EQ(dc->GetPixel(x, cell.bottom - 1) == line, k.rowLine);
        EXPECT_EQ(dc->GetPixel(cell.right, cell.top + cell.Height() / 2) == line, k.columnLine);
        DropPane();
    }
    g_pSysParam->SetGridLineType(before);
}

// A grid's columns: lists of different lengths give no columns; a width
// below 10 becomes 10.
TEST_F(OptionTransposedTest, GridColumnListsAndNarrowWidths) {
    ASSERT_NE(MakePane(1300, 420, 1, 1), nullptr);
    COptionQuoteGridWnd& calls = pane->GetGrid(TRUE);
    ASSERT_GT(calls.GetColumnCount(), 0);
    calls.SetColumnWidth(0, 3);
    EXPECT_EQ(calls.GetColumnWidth(0), 10);
    CUIntArray ids;
    ids.Add(49);
    ids.Add(50);
    calls.SetColumns(ids, {60});
    EXPECT_EQ(calls.GetColumnCount(), 0);
    calls.SetColumns(ids, {60, 70});
    EXPECT_EQ(calls.GetColumnCount(), 2);
}

TEST_F(OptionTransposedTest, Pictures) {
    ASSERT_NE(MakePane(1300, 420), nullptr);
    SavePicture(pane->m_hWnd, "option_tquote_transposed", true);
    DropPane();
    ASSERT_NE(MakePane(900, 420, 2), nullptr);
    SavePicture(pane->m_hWnd, "option_tquote_transposed_calls", true);
    DropPane();
    ASSERT_NE(MakePane(1300, 420, 1, 2, 1), nullptr);
    SavePicture(pane->m_hWnd, "option_tquote_transposed_arbitrage", true);
    DropPane();
    ASSERT_NE(MakePane(900, 420, 3), nullptr);
    SavePicture(pane->m_hWnd, "option_tquote_transposed_puts", true);
    DropPane();
    const int lines = g_pSysParam->GetGridLineType();
    g_pSysParam->SetGridLineType(1);
    ASSERT_NE(MakePane(1300, 420), nullptr);
    SavePicture(pane->m_hWnd, "option_tquote_transposed_lines", true);
    DropPane();
    g_pSysParam->SetGridLineType(lines);
    struct Edition {
        Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    ASSERT_NE(MakePane(1300, 420), nullptr);
    SavePicture(pane->m_hWnd, "option_tquote_transposed-cn", true);
}
