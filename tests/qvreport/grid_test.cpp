// The report grid with order rows: filling, sorting from the header, the
// column layout saved and read back, bad layouts refused, tips, records
// placed and checked, action buttons, headers built from tables.
#include "fixture.h"

#include <algorithm>
#include <memory>

using namespace orderrows;

namespace {

// The index counts displayed rows, so it follows the current sort rather than the order of adding.
// The cast holds only for grids filled with COrderRow records.
const OrderFields& FieldsOfRow(CDatReportCtrl& grid, int row) {
    return static_cast<COrderRow*>(grid.GetRows()->GetAt(row)->GetRecord())->Fields();
}

// The records are handed to the grid, so callers don't delete them. They become rows only with
// Populate, which is called once at the end rather than for each record.
void FillOrders(CDatReportCtrl& grid, const std::vector<OrderFields>& orders) {
    for (const OrderFields& f : orders) grid.AddRecord(new COrderRow(f));
    grid.Populate();
}

} // namespace

TEST_F(GridTest, TenThousandOrdersSortFromTheHeaderInThreeSteps) {
    CDatReportCtrl grid;
    CreateGrid(grid);
    std::vector<OrderFields> orders = MakeOrders(10000);
    FillOrders(grid, orders);
    ASSERT_EQ(grid.GetRows()->GetCount(), 10000);
    EXPECT_EQ(grid.GetColumns()->Find(kPrice)->GetCaption(), "價格");
    CCustomReportHeader* header = grid.GetCustomHeader();
    ASSERT_NE(header, nullptr);

    // First click: ascending by price (ties keep list order).
    Click(grid, HeaderPoint(grid, kPrice));
    EXPECT_EQ(header->GetSortStatus(), 1);
    EXPECT_EQ(header->GetSortItem(), static_cast<int>(kPrice));
    // Comparing each neighbouring pair is enough to prove the whole order.
    for (int i = 1; i < 10000; ++i) {
        const OrderFields& a = FieldsOfRow(grid, i - 1);
        const OrderFields& b = FieldsOfRow(grid, i);
        ASSERT_LE(a.priceCents, b.priceCents) << i;
        if (a.priceCents == b.priceCents) {
            // This relies on MakeOrders numbering its orders in rising text order, so that a
            // smaller number means an earlier place in the list. An unstable sort would fail here.
            ASSERT_LT(a.orderNo, b.orderNo) << i;
        }
    }
    // Second: descending. Third: list order again.
    Click(grid, HeaderPoint(grid, kPrice));
    EXPECT_EQ(header->GetSortStatus(), -1);
    for (int i = 1; i < 10000; ++i) ASSERT_GE(FieldsOfRow(grid, i - 1).priceCents, FieldsOfRow(grid, i).priceCents);
    Click(grid, HeaderPoint(grid, kPrice));
    EXPECT_EQ(header->GetSortStatus(), 0);
    // Samples eleven rows, from 0 to 9970, against the source vector to show that the original
    // order is back.
    for (int i = 0; i < 10000; i += 997) EXPECT_EQ(FieldsOfRow(grid, i).orderNo, orders[static_cast<size_t>(i)].orderNo);

    // The check column is not sortable: a click changes nothing.
    Click(grid, HeaderPoint(grid, kCheck));
    EXPECT_EQ(header->GetSortStatus(), 0);
}

TEST_F(GridTest, HiddenColumnOrderWidthAndSortAreSavedAndReadBack) {
    CDatReportCtrl grid;
    CreateGrid(grid);
    std::vector<OrderFields> orders = MakeOrders(10000);
    FillOrders(grid, orders);
    // Taken before any change: it shows below that the edits alter the text, and that the second
    // grid really starts from the defaults.
    CString defaults = grid.GetColumnConfig();

    CXTPReportColumns* cols = grid.GetColumns();
    cols->Find(kStatus)->SetVisible(FALSE);
    cols->Find(kAccount)->SetWidth(140);
    // The first argument is the new position and the second the current one, so the column has to
    // be looked up first.
    cols->ChangeColumnOrder(1, cols->IndexOf(cols->Find(kTime)));  // time right after the check box
    grid.GetCustomHeader()->SetSort(kLots, -1);
    // SetSort is called from code here, not through a header click, so the rows are rebuilt to
    // take on the new order before the layout is read.
    grid.Populate();
    CString saved = grid.GetColumnConfig();
    // If both texts were equal, the later comparison with the saved text would pass without
    // anything having been loaded.
    EXPECT_NE(saved, defaults);
    std::string file = Path("ReportLayout.ini");
    ASSERT_TRUE(grid.SaveColumnConfig(file.c_str(), "OrderReport", "Columns"));

    // A fresh grid with the default layout takes the saved one.
    CDatReportCtrl other;
    // Both grids are children of the same owner, so this one gets an id of its own.
    CreateGrid(other, 900, 400, 6948);
    FillOrders(other, orders);
    EXPECT_EQ(other.GetColumnConfig(), defaults);
    ASSERT_TRUE(other.LoadColumnConfig(file.c_str(), "OrderReport", "Columns"));
    EXPECT_EQ(other.GetColumnConfig(), saved);
    CXTPReportColumns* oc = other.GetColumns();
    EXPECT_FALSE(oc->Find(kStatus)->IsVisible());
    EXPECT_TRUE(oc->Find(kPrice)->IsVisible());
    // The requested width is the stored one; the width on screen may differ once the columns have
    // been laid out.
    EXPECT_EQ(oc->Find(kAccount)->GetRequestedWidth(), 140);
    EXPECT_EQ(oc->GetAt(1)->GetItemIndex(), static_cast<int>(kTime));
    EXPECT_EQ(other.GetCustomHeader()->GetSortStatus(), -1);
    // Loading must sort the rows as well as set the header's state: no Populate is called after it
    // here.
    for (int i = 1; i < 10000; ++i) ASSERT_GE(FieldsOfRow(other, i - 1).lots, FieldsOfRow(other, i).lots);
    // The hidden column is laid out with no width.
    other.UpdateWindow();
    EXPECT_TRUE(oc->Find(kStatus)->GetRect().IsRectEmpty());
}

// GridTest is already a gtest Test, so only the parameter interface is added. TestWithParam would
// bring in a second Test base.
class BadLayout : public GridTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadLayout, IsRefusedAndTheGridKeepsItsLayout) {
    CDatReportCtrl grid;
    CreateGrid(grid);
    FillOrders(grid, MakeOrders(20));
    // A width that isn't the default reveals two kinds of failure: a bad text that was partly
    // applied, and one that reset the grid to its defaults.
    grid.GetColumns()->Find(kAccount)->SetWidth(123);
    CString before = grid.GetColumnConfig();
    EXPECT_FALSE(grid.SetColumnConfig(GetParam()));
    EXPECT_EQ(grid.GetColumnConfig(), before);
    EXPECT_TRUE(grid.GetColumns()->Find(kStatus)->IsVisible());
    EXPECT_EQ(grid.GetRows()->GetCount(), 20);
}

// An accepted text has three parts split by "|": the mark DRC1, the columns as item,width,visible
// joined by ";", and the sort as item,direction. For example, "DRC1|1,70,1|-1,0" shows column 1 at
// width 70 with no sorting. Each text below breaks one or more of these rules.
INSTANTIATE_TEST_SUITE_P(
    Texts, BadLayout,
    ::testing::Values("", "garbage", "DRC1", "DRC1|", "DRC2|0,32,1|-1,0", "DRC1|0,32,1|-1,0|5",
                      "DRC1|99,70,1|-1,0",            // no such column
                      "DRC1|1,70,1;1,80,0|-1,0",      // a column twice
                      "DRC1|1,0,1|-1,0",              // no width
                      "DRC1|1,70,2|-1,0",             // visible is 0 or 1
                      "DRC1|1,70|-1,0",               // a field missing
                      "DRC1|1,7x,1|-1,0",             // not a number
                      "DRC1|1,99999999999,1|-1,0",    // out of range
                      "DRC1|1,70,1|42,1",             // sort by an unknown column
                      "DRC1|1,70,1|5,0",              // a sort column without direction
                      "DRC1|1,70,1|-1,3",             // a direction of 3
                      "DRC1|1,70,1;|-1,0"));          // an empty entry

TEST_F(GridTest, MissingOrUnreadableSavedLayoutKeepsTheDefaults) {
    CDatReportCtrl grid;
    CreateGrid(grid);
    CString before = grid.GetColumnConfig();
    std::string file = Path("Layout.ini");
    EXPECT_FALSE(grid.LoadColumnConfig(file.c_str(), "OrderReport", "Columns"));  // no file
    // Written straight into the file, because the grid's own save wouldn't produce a column listed
    // twice. The entry can be found and read, so the refusal must come from checking its content.
    ASSERT_TRUE(::WritePrivateProfileString("OrderReport", "Columns", "DRC1|1,70,1;1,70,1|-1,0", file.c_str()));
    EXPECT_FALSE(grid.LoadColumnConfig(file.c_str(), "OrderReport", "Columns"));
    EXPECT_EQ(grid.GetColumnConfig(), before);
}

TEST_F(GridTest, CellTipShowsTheStatusAndVirtualRowsAskTheParent) {
    CDatReportCtrl grid;
    CreateGrid(grid, 900, 300);
    std::vector<OrderFields> orders = MakeOrders(30);
    FillOrders(grid, orders);
    // A cell without a tip shows none.
    CPoint plain = CellPoint(grid, 0, kOrderNo);
    win32ui::SimulateMouse(grid.m_hWnd, WM_MOUSEMOVE, plain.x, plain.y, 0);
    win32ui::PumpPendingMessages();
    // No waiting here: the tip of a cell appears only after a delay, so this checks the state
    // right after the move.
    EXPECT_EQ(ShownTip(), "");
    CPoint status = CellPoint(grid, 2, kStatus);
    win32ui::SimulateMouse(grid.m_hWnd, WM_MOUSEMOVE, status.x, status.y, 0);
    // Polls for up to three seconds, since the tip comes from a delay and not from the mouse
    // message itself.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !ShownTip().empty(); }, 3000));
    const OrderFields& f = orders[2];
    // The grid is unsorted, so screen row 2 shows orders[2] and the expected text can be built
    // from the same fields.
    std::string expected = std::string(StatusText(f.status)) + "：委託 " + std::to_string(f.lots) + " 張，已成交 " +
                           std::to_string(f.filled) + " 張";
    EXPECT_EQ(ShownTip(), expected);
    win32ui::SimulateMouse(grid.m_hWnd, WM_MOUSEMOVE, plain.x, plain.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(ShownTip(), "");
    // ShownTip searches all top-level windows, so the first grid goes away before the second one
    // is tested; a tip found later can't be its own.
    grid.DestroyWindow();

    // A virtual grid: the parent gives the tip of the row under the point.
    CDatReportCtrl virt;
    CreateGrid(virt, 900, 300, 6950);
    // In virtual mode a single template record stands for all 500 rows. It needs one item per
    // column, or the cells of the later columns would have nothing behind them.
    auto* tmpl = new CStockTradeRec();
    for (int c = 0; c < kColumns; ++c) tmpl->AddItem(new CXTPReportRecordItemText(""));
    virt.SetVirtualMode(tmpl, 500);
    virt.Populate();
    int asked = 0;
    // The callback captures locals of this test by reference, so it may stay installed only as
    // long as they live.
    owner.onTip = [&](WPARAM wParam, LPARAM lParam) -> LRESULT {
        ++asked;
        auto* hit = reinterpret_cast<DAT_TOOLHIT*>(wParam);
        auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
        CXTPReportRow* row = virt.HitTest(CPoint(*hit->pPoint));
        // Only the row with index 3, the fourth one, has a tip. For other rows, or a point outside
        // the rows, -1 keeps the tip hidden.
        if (!row || row->GetIndex() != 3) return -1;
        // The text goes into the buffer that came with the request, and the result 1 tells the
        // grid to show it.
        std::strcpy(ti->lpszText, "第 4 筆委託：成交");
        return 1;
    };
    CPoint other = CellPoint(virt, 1, kTime);
    win32ui::SimulateMouse(virt.m_hWnd, WM_MOUSEMOVE, other.x, other.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(ShownTip(), "");
    CPoint third = CellPoint(virt, 3, kTime);
    win32ui::SimulateMouse(virt.m_hWnd, WM_MOUSEMOVE, third.x, third.y, 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !ShownTip().empty(); }, 3000));
    EXPECT_EQ(ShownTip(), "第 4 筆委託：成交");
    EXPECT_GT(asked, 0);
    // The owner belongs to the fixture and outlives asked and virt. TearDown still pumps messages,
    // and a late tip request would otherwise call into dead locals.
    owner.onTip = nullptr;
}

// The second argument chooses between inserting (1) and replacing (0), the third is the position,
// and -1 appends. By index into orders, the list grows from 0 to 0,1, then 2,0,1, and the
// replacement at position 1 makes it 2,3,1.
TEST_F(GridTest, AddRecord2AppendsInsertsAndReplaces) {
    CDatReportCtrl grid;
    CreateGrid(grid);
    std::vector<OrderFields> orders = MakeOrders(5);
    ASSERT_TRUE(grid.AddRecord2(new COrderRow(orders[0]), 1, -1));
    ASSERT_TRUE(grid.AddRecord2(new COrderRow(orders[1]), 1, -1));
    ASSERT_TRUE(grid.AddRecord2(new COrderRow(orders[2]), 1, 0));   // inserted first
    ASSERT_TRUE(grid.AddRecord2(new COrderRow(orders[3]), 0, 1));   // replaces orders[0]
    // The list has three records at this point, so position 7 has nothing to replace and the call
    // must report failure.
    EXPECT_FALSE(grid.AddRecord2(new COrderRow(orders[4]), 0, 7));  // nothing there
    grid.Populate();
    ASSERT_EQ(grid.GetRows()->GetCount(), 3);
    EXPECT_EQ(FieldsOfRow(grid, 0).orderNo, orders[2].orderNo);
    EXPECT_EQ(FieldsOfRow(grid, 1).orderNo, orders[3].orderNo);
    EXPECT_EQ(FieldsOfRow(grid, 2).orderNo, orders[1].orderNo);
}

TEST_F(GridTest, CheckColumnOperationsAndFocus) {
    CDatReportCtrl grid;
    CreateGrid(grid);
    FillOrders(grid, MakeOrders(50));
    CXTPReportRecords* recs = grid.GetRecords();
    grid.CheckAllItems(TRUE, kCheck);
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(grid.IsItemChecked(recs->GetAt(i), kCheck));
    // The record keeps a checked flag of its own beside the cell's box, and both must change
    // together, whether through CheckAllItems or through a toggle.
    EXPECT_TRUE(static_cast<CStockTradeRec*>(recs->GetAt(7))->IsChecked());
    grid.ToggleCheckItem(recs->GetAt(7), kCheck);
    EXPECT_FALSE(grid.IsItemChecked(recs->GetAt(7), kCheck));
    EXPECT_FALSE(static_cast<CStockTradeRec*>(recs->GetAt(7))->IsChecked()) << "the row's flag follows its box";
    grid.ToggleCheckItem(recs->GetAt(7), kCheck);
    EXPECT_TRUE(static_cast<CStockTradeRec*>(recs->GetAt(7))->IsChecked());
    // Leaves row 7 unchecked among 49 checked ones, so the next call has to clear a mixed column.
    // Toggling each box instead of setting it would turn this one on.
    grid.ToggleCheckItem(recs->GetAt(7), kCheck);
    grid.CheckAllItems(FALSE, kCheck);
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(grid.IsItemChecked(recs->GetAt(i), kCheck));
    grid.CheckAllItems(TRUE, kOrderNo);  // not a check column: nothing
    EXPECT_FALSE(recs->GetAt(0)->GetItem(kOrderNo)->IsChecked());

    ASSERT_TRUE(grid.HandleFocusRow(recs->GetAt(42)));
    ASSERT_NE(grid.GetFocusedRow(), nullptr);
    EXPECT_EQ(grid.GetFocusedRow()->GetRecord(), recs->GetAt(42));
    grid.UpdateWindow();
    // The first row on screen must not lie past row 42, or the focused row would be scrolled off
    // the top.
    EXPECT_GE(42, grid.GetTopRowIndex());
    EXPECT_FALSE(grid.HandleFocusRow(nullptr));

    // A click on a check box toggles it and tells the owner.
    CPoint box = CellPoint(grid, 0, kCheck);
    // Focusing row 42 may have scrolled the grid, so the record under the first screen row is
    // looked up rather than taken to be record 0.
    CXTPReportRecord* top = grid.GetScreenRow(0)->GetRecord();
    Click(grid, box);
    EXPECT_TRUE(grid.IsItemChecked(top, kCheck));
    // The click may send other notifications too, so the code is searched for and not expected in
    // a fixed place.
    EXPECT_NE(std::find(owner.codes.begin(), owner.codes.end(), static_cast<UINT>(XTP_NM_REPORT_CHECKED)),
              owner.codes.end());
}

TEST_F(GridTest, ActionButtonsNotifyTheParentWithTheAction) {
    CDatReportCtrl grid;
    // CreateGrid isn't used, because it would install the order columns; this test needs a table
    // with just a check box and a button column.
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 10, 10, 420, 220, nullptr, nullptr));
    ASSERT_TRUE(grid.Create(&owner, 6947, CRect(0, 0, 400, 200), 32, 16, 74, WS_CHILD | WS_VISIBLE));
    static const SorvikFieldReport kTable[] = {
        {RUNTIME_CLASS(CDatRepColCheck), 0, 0, 36, -1, 0, 5, 1, 1, 0},
        {RUNTIME_CLASS(CDatReportCol), 1, 0, 80, -1, 0, 5, 0, 1, 0},
    };
    ASSERT_TRUE(CCustomReportHeader::InitHeader(&grid, kTable, 2));
    // Positions in this list are what HitTestButton and nActionIndex return: delete is 0 and
    // enabled, send is 1 and disabled.
    auto* actions = new CActionArgs;
    actions->Add(DAT_ACTION_DELETE, 5, TRUE, 0);
    actions->Add(DAT_ACTION_SEND, 7, FALSE, 0);
    auto* row = new CStockTradeRec::TradeRecStrategy(TRUE, actions, nullptr);
    grid.AddRecord(row);
    grid.Populate();
    // The first constructor argument set the row's check box.
    EXPECT_TRUE(grid.IsItemChecked(row, 0));
    grid.UpdateWindow();
    CXTPReportRow* r = grid.GetScreenRow(0);
    CRect cell = grid.GetCellRect(r, grid.GetColumns()->Find(1));
    auto* item = static_cast<CDatRecItemButton*>(row->GetItem(1));
    // The first (enabled) button, then the second (disabled).
    int firstX = -1, secondX = -1;
    // Walks along the middle of the cell one pixel at a time to find where each button begins, so
    // the test doesn't depend on button widths. The extra 3 pixels put the click inside the button
    // and off its edge.
    for (int x = cell.left; x < cell.right; ++x) {
        int hit = item->HitTestButton(cell, CPoint(x, cell.CenterPoint().y));
        if (hit == 0 && firstX < 0) firstX = x + 3;
        if (hit == 1 && secondX < 0) secondX = x + 3;
    }
    ASSERT_GE(firstX, 0);
    ASSERT_GE(secondX, 0);
    Click(grid, CPoint(firstX, cell.CenterPoint().y));
    // An assertion that stops the test, because the lines below read the first element.
    ASSERT_EQ(owner.actions.size(), 1u);
    EXPECT_EQ(owner.actions[0].nActionID, DAT_ACTION_DELETE);
    EXPECT_EQ(owner.actions[0].nActionIndex, 0);
    // The notification names the very cell that was clicked. Its NMHDR lies inside item, and the
    // owner reads the code through that header before it casts to the full structure.
    EXPECT_EQ(owner.actions[0].item.pItem, item);
    EXPECT_EQ(owner.actions[0].item.hdr.code, DAT_NM_ACTIONCLICK);
    Click(grid, CPoint(secondX, cell.CenterPoint().y));
    EXPECT_EQ(owner.actions.size(), 1u);  // disabled: no notification
}

TEST_F(GridTest, HeaderTablesMustNameColumnClasses) {
    CDatReportCtrl grid;
    CreateGrid(grid);
    int before = grid.GetColumns()->GetCount();
    // The first entry is valid and only the second names a class that isn't a column. The table
    // must be refused as a whole, without the good entry being added.
    SorvikFieldReport bad[] = {
        {RUNTIME_CLASS(CDatReportCol), 0, 0, 60, -1, 1, 5, 0, 1, 1},
        {RUNTIME_CLASS(CDatRepPaintMgr), 1, 0, 60, -1, 1, 5, 0, 1, 1},
    };
    EXPECT_FALSE(CCustomReportHeader::InitHeader(&grid, bad, 2));
    // An empty table and a null grid are refused as well, and the unchanged column count below
    // covers all three calls.
    EXPECT_FALSE(CCustomReportHeader::InitHeader(&grid, bad, 0));
    EXPECT_FALSE(CCustomReportHeader::InitHeader(nullptr, bad, 1));
    EXPECT_EQ(grid.GetColumns()->GetCount(), before);
    // A null class is the plain column; alignment 6 is right, 1 centred.
    SorvikFieldReport plain[] = {
        {nullptr, 0, kCaptionBase + 1, 60, -1, 1, 6, 0, 1, 1},
        {nullptr, 1, kCaptionBase + 2, 60, -1, 1, 1, 0, 0, 1},
    };
    ASSERT_TRUE(CCustomReportHeader::InitHeader(&grid, plain, 2));
    // Exactly two columns: a successful call replaces the order columns and doesn't append to
    // them.
    ASSERT_EQ(grid.GetColumns()->GetCount(), 2);
    EXPECT_EQ(grid.GetColumns()->GetAt(0)->GetAlignment(), DT_RIGHT);
    EXPECT_EQ(grid.GetColumns()->GetAt(1)->GetAlignment(), DT_CENTER);
    // The ninth field of the second entry is 0, which creates the column but hides it.
    EXPECT_FALSE(grid.GetColumns()->GetAt(1)->IsVisible());
    EXPECT_TRUE(grid.GetColumns()->GetAt(0)->IsKindOf(RUNTIME_CLASS(CDatReportCol)));
}

TEST_F(GridTest, TreeHeaderGroupsColumnsAndRefusesBrokenTrees) {
    CDatReportCtrl grid;
    CreateGrid(grid, 600, 200);
    // Root; the symbol column; a group over two columns; a group over one.
    TreeReportHeaderField tree[6] = {};
    // Builds one entry from the two values that vary here, the item and the caption; tree nodes
    // and columns use the same kind of entry.
    auto field = [](int item, UINT caption) { return SorvikFieldReport{RUNTIME_CLASS(CDatReportCol), item, caption, 60, -1, 0, 5, 0, 1, 1}; };
    // A null parent marks the root. The other nodes point to their parent inside this same array,
    // so the array must stay in place while the pointers are used.
    tree[0] = {field(0, 0), nullptr};
    tree[1] = {field(1, kCaptionBase + 3), &tree[0]};
    tree[2] = {field(2, kCaptionBase + 8), &tree[0]};
    tree[3] = {field(3, kCaptionBase + 5), &tree[2]};
    tree[4] = {field(4, kCaptionBase + 6), &tree[2]};
    tree[5] = {field(5, kCaptionBase + 9), &tree[0]};
    // One entry for each leaf, in the tree's order: the leaves are nodes 1, 3, 4 and 5, and their
    // captions repeat here. Nodes 0 and 2 have children and so get no column.
    SorvikFieldReport cols[4] = {field(0, kCaptionBase + 3), field(1, kCaptionBase + 5), field(2, kCaptionBase + 6),
                                 field(3, kCaptionBase + 9)};
    ASSERT_TRUE(CTreeReportHeader::InitTreeReportHeader(&grid, tree, 6, cols, 4));
    auto* header = dynamic_cast<CTreeReportHeader*>(grid.GetReportHeader());
    ASSERT_NE(header, nullptr);
    // The root isn't counted: one level for the groups and one for the leaves below them.
    EXPECT_EQ(header->GetLevelCount(), 2);
    // The path joins the group's caption and the column's own, leaving out the root. A column that
    // hangs directly from the root, as the next check shows, has just its own caption.
    EXPECT_EQ(header->GetColumnPath(grid.GetColumns()->GetAt(1)), "狀態 - 價格");
    EXPECT_EQ(header->GetColumnPath(grid.GetColumns()->GetAt(0)), "商品");
    grid.UpdateWindow();
    // A point on the group caption is no column; below it, the column.
    CRect hr = grid.GetHeaderRectangle();
    CRect c1 = grid.GetColumns()->GetAt(1)->GetRect();
    // Two pixels below the top edge lies in the group's band. It spans two columns, so a click
    // there must not be taken for a click on either of them.
    EXPECT_EQ(header->HitTest(CPoint(c1.CenterPoint().x, hr.top + 2)), nullptr);
    EXPECT_EQ(header->HitTest(CPoint(c1.CenterPoint().x, hr.bottom - 3)), grid.GetColumns()->GetAt(1));

    CDatReportCtrl other;
    CreateGrid(other, 600, 200, 6951);
    EXPECT_FALSE(CTreeReportHeader::InitTreeReportHeader(&other, tree, 6, cols, 3));  // four leaves, three columns
    // Only one node may lack a parent.
    TreeReportHeaderField twoRoots[2] = {{field(0, 0), nullptr}, {field(1, 0), nullptr}};
    EXPECT_FALSE(CTreeReportHeader::InitTreeReportHeader(&other, twoRoots, 2, cols, 1));
    // The second node's parent lies in the other array, tree, so it can't be reached from this
    // tree's own root.
    TreeReportHeaderField outside[2] = {{field(0, 0), nullptr}, {field(1, 0), &tree[0]}};
    EXPECT_FALSE(CTreeReportHeader::InitTreeReportHeader(&other, outside, 2, cols, 1));
    // None of the refused calls may have swapped the header, so the grid still has the one that
    // CreateGrid gave it.
    EXPECT_EQ(dynamic_cast<CTreeReportHeader*>(other.GetReportHeader()), nullptr);
}

namespace {

// Taiwan stock price steps, written out from the exchange's table.
double TwTick(double p) {
    // Each band includes its lower bound, so at exactly 100 the result is 0.5, the step upwards.
    // For a step downwards, pass a price just below the current one.
    if (p < 10) return 0.01;
    if (p < 50) return 0.05;
    if (p < 100) return 0.1;
    if (p < 500) return 0.5;
    if (p < 1000) return 1;
    return 5;
}

} // namespace

TEST_F(GridTest, PressingAPriceCellOffersTheRowsPricesAndTellsTheParent) {
    CDatReportCtrl grid;
    CreateGrid(grid);
    auto* priceCol = dynamic_cast<CDatReportCol*>(grid.GetColumns()->Find(kPrice));
    ASSERT_NE(priceCol, nullptr);
    // The column takes the picker by pointer, and it is set before the rows are added. The choices
    // themselves depend on the row and are filled in when a cell is pressed.
    priceCol->SetPicker(new CDatPricePicker2(&grid, 0), TRUE);
    FillOrders(grid, MakeOrders(10));
    CPoint pt = CellPoint(grid, 0, kPrice);
    auto* row = static_cast<COrderRow*>(grid.GetScreenRow(0)->GetRecord());
    Click(grid, pt);
    // FALSE asks for existing options without creating them, so a null result would mean that the
    // press had filled in nothing.
    CXTPReportRecordItemEditOptions* o = row->GetItem(kPrice)->GetEditOptions(nullptr, FALSE);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->GetConstraints()->GetCount(), 21);
    EXPECT_TRUE(o->HasComboButton());
    // Ten steps up is the first choice, the row's price the eleventh.
    double price = row->Fields().priceCents / 100.0, up = price;
    // The step is looked up again at each price, because ten steps can cross into another band.
    for (int i = 0; i < 10; ++i) up += TwTick(up);
    double down = price;
    // Subtracting 0.001 picks the band below when the price sits on an edge: from 100 the step is
    // then 0.1, leading to 99.9, where TwTick(100) would give 0.5.
    for (int i = 0; i < 10; ++i) down -= TwTick(down - 0.001);
    EXPECT_EQ(o->GetConstraints()->GetAt(0)->m_strConstraint, DatFormatNumber(up, -1));
    EXPECT_EQ(o->GetConstraints()->GetAt(10)->m_strConstraint, DatFormatNumber(price, -1));
    EXPECT_EQ(o->GetConstraints()->GetAt(20)->m_strConstraint, DatFormatNumber(down, -1));
    // The release over a row asked the parent whether a link was hit there.
    ASSERT_FALSE(owner.rowHits.empty());
    EXPECT_EQ(owner.rowHits.back().first, static_cast<WPARAM>(DAT_HIT_CLICK));
    // The point arrives in the grid's client coordinates, the same ones the click was made with.
    EXPECT_EQ(owner.rowHits.back().second, pt);
}
