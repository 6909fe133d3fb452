// The data controllers of the report grids over lists of the service's own
// records: rows in virtual mode, sorting by what a column shows, checks,
// two-leg rows, the actions a row offers and reloads that keep each row's
// order.
#include "qvcommon/qvcommon.h"
#include "kit/xtpreportpaintmanager.h"
#include "kit/xtpreportrow.h"
#include "qvreport/datrecitem.h"
#include "qvreport/paintmgr.h"
#include "qvreport/qvreport.h"
#include "qvtradeview/qvtradeview.h"
#include "scoped_responder.h"
#include "qvtradeproxy/tradeproxy.h"
#include "qvtrade/orderutil.h"
#include "qvtrade/tradecenter.h"
#include "qvtrade/tradecolor.h"
#include "resources/strings.h"
#include "trade/reports/pendingaccounts.h"
#include "trade/reports/reportcolumns.h"
#include "trade/reports/quickreportcontrollers.h"
#include "trade/reports/reportcontroller.h"
#include "trade/reports/reportorderview.h"
#include "trade/reports/tradereportdlg.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsstockrecords.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A list of the service's records as the proxy hands them out.
class RecordList final : public ITSResultList {
public:
    long AddRef() override { return ++refs; }
    // The list deletes itself when the last reference goes. The new count is kept in a local,
    // because `refs` may not be read once `delete this` has run.
    long Release() override {
        long n = --refs;
        if (n == 0)
            delete this;
        return n;
    }
    int GetCount() override { return static_cast<int>(records.size()); }
    // The index is not checked here, so it has to lie between 0 and GetCount() - 1. The pointer is
    // borrowed: the list owns the record and frees it with itself.
    const RAZRecord* GetRecord(int i) override { return records[static_cast<size_t>(i)].get(); }
    std::vector<std::unique_ptr<RAZRecord>> records;
    // A new list already carries one reference, held by the test that made it. That is why a test
    // calls Release() once after handing the list over; without it the list and its records would
    // never be freed.
    long refs = 1;
    virtual ~RecordList() = default;
};

// One stock order in the texts a record holds. The braces in the tests follow this order: {"A1",
// "B", "0", "590.50", "3000", "3"} is order A1, a buy of trade type 0 at 590.50 for 3000 shares
// with permissions "3".
struct StockRow {
    const char* orderNo;
    const char* side;
    const char* tt;
    const char* price;
    const char* qty;
    const char* permissions;
};

// Builds an order record from the fields that differ between tests and gives the others fixed
// values. Members not set here, such as Code, CodeMsg, StateMsg and PromoteBroker, are filled in
// by the tests that need them.
std::unique_ptr<RAZRecord> StockRecord(const StockRow& s) {
    auto r = std::make_unique<TSOrderRecord>();
    using R = TSOrderRecord;
    // The same account number as Owner::GetCurrentAccount reports. Notices in the tests use it to
    // reach the shown account, and "1111111" to stand for another one.
    r->Member(R::AID) = "9801234";
    r->Member(R::TDate) = "20261217";
    r->Member(R::TT) = s.tt;
    r->Member(R::StockID) = "2330";
    r->Member(R::BS) = s.side;
    r->Member(R::Price) = s.price;
    r->Member(R::Qoriginal) = s.qty;
    r->Member(R::OrderNo) = s.orderNo;
    r->Member(R::Permissions) = s.permissions;
    r->Member(R::State) = "2";
    return r;
}

// Builds a futures order. The product type decides whether it takes one row or two in the grid:
// "3" gives a two-leg order, while the tests use "0" for a one-leg order.
std::unique_ptr<RAZRecord> FutRecord(const char* orderNo, const char* productType, const char* price) {
    auto r = std::make_unique<TSFutOrderRecord>();
    using R = TSFutOrderRecord;
    r->Member(R::AID) = "F001";
    r->Member(R::TDate) = "20261217";
    r->Member(R::ProductType) = productType;
    r->Member(R::CommID) = "TXFF6";
    // Only product type "3" gets a second commodity. FutRecord("F2", "3", "35") thus has the legs
    // TXFF6 and TXFG6, and FutRecord("F1", "0", "17500") has TXFF6 alone.
    r->Member(R::CommID2) = std::strcmp(productType, "3") == 0 ? "TXFG6" : "";
    r->Member(R::BS) = "B";
    // The second leg is set to a sell whatever the product type. The test of the row wash counts
    // on it when it expects the colour of a sold leg.
    r->Member(R::BS2) = "S";
    r->Member(R::Price) = price;
    r->Member(R::Qoriginal) = "2";
    r->Member(R::OrderNo) = orderNo;
    // Permissions "3" make the order one that can be cancelled and changed. Tests that need an
    // order without these rights overwrite the member after the record is in the list.
    r->Member(R::Permissions) = "3";
    return r;
}

// The overseas service's records are plain records of their own size.
class OverseasRecord : public RAZRecord {
public:
    // The member count fixes which numbers Member() may be asked for. Orders are made with 38
    // because tests write member 34; fills are made with 34 and use numbers up to 28.
    explicit OverseasRecord(int members) : RAZRecord(members) {}
};

// The fields of an overseas order that the tests vary. State and time decide the order of the
// list, permissions decide buttons and check boxes, and the side decides which rows a check by
// side takes.
struct OverseasRow {
    const char* orderNo;
    const char* side;
    const char* state;
    const char* time;
    const char* permissions;
};

// Fills an overseas order by member number, as there are no names for these members here. Members
// 25 and 26 (the broker's code and message) and 34 (the good-till date) stay unset; tests write
// them afterwards when a link or a long-life order is wanted.
std::unique_ptr<RAZRecord> OverseasOrderRecord(const OverseasRow& o) {
    auto r = std::make_unique<OverseasRecord>(38);
    r->Member(1) = "H800051";
    r->Member(5) = "20261217";
    r->Member(6) = "HK";
    r->Member(7) = "0700";
    r->Member(8) = o.side;
    r->Member(10) = "L";
    r->Member(11) = "378.20";
    r->Member(12) = "300";
    r->Member(13) = o.orderNo;
    r->Member(14) = "0";
    r->Member(15) = "300";
    r->Member(16) = o.permissions;
    r->Member(17) = "20261217";
    r->Member(18) = o.time;
    r->Member(19) = o.state;
    r->Member(27) = "HKD";
    return r;
}

// Fills an overseas execution by member number. The numbers differ from those of the order record:
// the price is member 10 here and 11 there, and the order number is 13 in both. The side is a buy
// in each of them.
std::unique_ptr<RAZRecord> OverseasFillRecord(const char* orderNo, const char* price, const char* qty, const char* fee) {
    auto r = std::make_unique<OverseasRecord>(34);
    r->Member(1) = "H800051";
    r->Member(5) = "20261217";
    r->Member(6) = "HK";
    r->Member(7) = "0700";
    r->Member(8) = "B";
    r->Member(10) = price;
    r->Member(11) = qty;
    r->Member(13) = orderNo;
    r->Member(14) = "20261217";
    r->Member(15) = "101500";
    r->Member(17) = fee;
    // The tax, which the fills grid shows without decimals: the test of the overseas fills expects
    // this 12.60 as "13".
    r->Member(18) = "12.60";
    r->Member(26) = "0";
    r->Member(27) = "HKD";
    return r;
}

// Stands in for the window around a controller. It has no service object and refuses requests, so
// a query cannot bring rows; the tests hand their lists straight to LoadList instead. Account,
// market and refresh messages can be steered or read through its fields.
class Owner : public IReportOwner {
public:
    BOOL GetCurrentAccount(VTP_ACCOUNT_INFO* account) override {
        // Returning before the structure is touched means that a caller gets nothing to read when
        // there is no account. Queries are expected to stop at this answer.
        if (!hasAccount)
            return FALSE;
        // The whole structure is cleared first, so that fields other than the type and the trade
        // id read as zero instead of as stack leftovers.
        std::memset(account, 0, sizeof *account);
        account->type = kind;
        std::strcpy(account->tradeId, "9801234");
        return TRUE;
    }
    ITSObject* GetServiceObject() override { return nullptr; }
    long GetTradingDate(int) override { return 20261217; }
    BOOL SendAsyncRequest(ITSRequest*, int) override { return FALSE; }
    BOOL CheckResult(ITSRequest*, ITSResult**) override { return FALSE; }
    // Only records the market. A test can then prove that a refused query sent no refresh to other
    // windows.
    void BroadcastRefresh(int market) override { broadcasts.push_back(market); }
    // Leaves a mark on the order. Finding "SIM" in an order read back from a row proves that the
    // controller passed it through its owner.
    void CompleteOrder(CReportOrder* order) override { order->TSID = "SIM"; }
    HWND GetOwnerHwnd() override { return wnd ? wnd->GetSafeHwnd() : nullptr; }
    BOOL hasAccount = TRUE;
    // Compared with the market of a controller: tests of futures or overseas grids change it, and
    // leaving it on stock is what makes a query of another market fail.
    int kind = VTP_ACC_STOCK;
    std::vector<int> broadcasts;
    // Borrowed, not owned. The fixture points it at its own parent window in SetUp, and until then
    // GetOwnerHwnd returns null.
    CWnd* wnd = nullptr;
};

// Holds the window, the grid and the owner shared by the controller tests. A test calls MakeGrid
// for a market, builds one or more controllers on the grid and feeds them lists. GoogleTest makes
// a new fixture for each test, so rows, sort state and checks do not carry over.
class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        win32ui::EnsureTestApplication();
        // The edition is a setting of the whole program, not of the fixture. Choosing it here
        // gives each test the traditional texts, even after a test that stopped before putting the
        // edition back.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        qvReportInit();
    }
    // The window is made here and not in the constructor, because the fatal ASSERT macros return
    // from the function and cannot be used in a constructor.
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "report", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 900, 400, nullptr, nullptr));
        owner.wnd = &parent;
    }
    // Creates the grid and gives it the columns of one market's order or fill table. The column
    // numbers used throughout the tests are the item indexes of that table, so the same number
    // means different things per market: the check column is 2 for stock, 1 for futures and 0 for
    // overseas.
    void MakeGrid(int market, int gridTag) {
        ASSERT_TRUE(grid.Create(&parent, 6947, CRect(0, 0, 880, 380), 32, 16, 74, WS_CHILD | WS_VISIBLE));
        int n = 0;
        const SorvikFieldReport* table = TradeReportColumns(market, gridTag, &n);
        ASSERT_TRUE(table);
        ASSERT_TRUE(CCustomReportHeader::InitHeader(&grid, table, n));
    }
    // Messages that were posted but not yet handled are delivered now, while the parent window and
    // the grid still exist; the members are destroyed only after TearDown.
    void TearDown() override { win32ui::PumpPendingMessages(); }

    // Returns a list holding one reference that belongs to the caller. The records keep the order
    // of the braces, which is the list order that Sort(0) is expected to bring back.
    static RecordList* Stock(std::initializer_list<StockRow> rows) {
        auto* list = new RecordList;
        for (const auto& r : rows)
            list->records.push_back(StockRecord(r));
        return list;
    }
    // The order numbers of the grid's rows, top down.
    template <class C>
    static std::string Rows(C& c) {
        std::string s;
        for (int i = 0; i < c.GetRowCount(); ++i) {
            auto v = c.GetRowValue(i);
            // A nonzero code marks the second line of a two-leg order and is written as an
            // apostrophe; a row without a value gives "?". A blank follows each row, so a one-leg
            // F1 and a two-leg F2 read "F1 F2 F2' ", with the blank at the end.
            s += v ? std::string(v->order->OrderNo.GetString()) + (v->code ? "'" : "") : "?";
            s += " ";
        }
        return s;
    }

    // Members are destroyed in reverse order, so the grid goes before the window it sits in. Keep
    // the parent declared first.
    CWnd parent;
    CDatReportCtrl grid;
    Owner owner;
};

// Every header of every order and fill grid shows its whole caption in both
// editions: a column is at least as wide as its caption in the header font
// plus the header's side padding (5 either side and the separator).
TEST_F(ControllerTest, EveryHeaderFitsItsCaptionInBothEditions) {
    // The grid serves only to supply a device context and the caption font. The widths under test
    // come from the column tables, so one market's grid is enough to measure the captions of the
    // others.
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CClientDC dc(&grid);
    // The earlier font is kept and selected back before the context goes, since a device context
    // must not be released with a borrowed font still in it.
    CFont* old = dc.SelectObject(grid.GetPaintManager()->GetCaptionFont());
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        for (int market : {REPORT_MARKET_STOCK, REPORT_MARKET_FUTOPT, REPORT_MARKET_OVERSEAS})
            for (int gridTag : {REPORT_GRID_ORDERS, REPORT_GRID_FILLS}) {
                int n = 0;
                const SorvikFieldReport* table = TradeReportColumns(market, gridTag, &n);
                ASSERT_TRUE(table);
                for (int i = 0; i < n; ++i) {
                    CString caption;
                    // The caption is loaded by its id after the edition was selected, so the same
                    // column is measured with a different text in each pass.
                    caption.LoadString(table[i].nCaptionID);
                    SCOPED_TRACE(::testing::Message() << "market " << market << " grid " << gridTag << " column " << i
                                                      << " " << caption.GetString());
                    // The 11 is twice the padding of 5 plus 1 for the separator. A caption 40
                    // pixels wide therefore needs a column of at least 51.
                    EXPECT_GE(table[i].nWidth, dc.GetTextExtent(caption).cx + 11);
                }
            }
    }
    dc.SelectObject(old);
    // Puts the program-wide edition back for whatever runs next.
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// The grid holds no item objects of its own per order: a row's text is worked out from the
// service's record when it is asked for. The test reads the same rows through the controller and
// through the grid's record to show that both lead to the same order.
TEST_F(ControllerTest, RowsAreReadFromTheRecordsThroughOneTemplate) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    RecordList* list = Stock({{"A1", "B", "0", "590.50", "3000", "3"}, {"A2", "S", "0", "0.0500", "2000", "0"}});
    ASSERT_TRUE(c.LoadList(list));
    // The test gives up its reference before reading anything, so the checks that follow also
    // prove that the rows remain readable without it.
    list->Release();
    EXPECT_TRUE(grid.IsVirtualMode());
    EXPECT_EQ(grid.GetRecords()->GetCount(), 2);
    EXPECT_EQ(Rows(c), "A1 A2 ");
    auto v = c.GetRowValue(1);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->order->TSID, "SIM") << "the owner completes each order";
    // The price is shown with the decimals the service sent. "0.0500" would become "0.05" if the
    // text were made from the number.
    EXPECT_EQ(std::string(c.GetCellText(v->order.get(), 6, 0).GetString()), "0.0500");
    // The quantity is kept in shares and shown in lots of 1000, so 2000 shares read as 2 lots.
    EXPECT_EQ(std::string(c.GetCellText(v->order.get(), 7, 0).GetString()), "2張");
    auto* row = dynamic_cast<CQuickQueryRow*>(grid.GetRecords()->GetAt(1));
    ASSERT_TRUE(row);
    // The row passed in decides which order is read. Without it the shared record could not tell
    // the second order from the first.
    EXPECT_EQ(std::string(row->GetItemString(&parent, grid.GetRows()->GetAt(1), 4).GetString()), "2330");
    // Row 2 is the first one past a list of two. It and -1 have to give an empty value, not the
    // nearest row.
    EXPECT_FALSE(c.GetRowValue(2)) << "a row outside the list";
    EXPECT_FALSE(c.GetRowValue(-1));

    // An empty answer counts as a good one: LoadList succeeds and the two earlier rows disappear,
    // so no row is left pointing at an old record.
    RecordList* empty = Stock({});
    ASSERT_TRUE(c.LoadList(empty));
    empty->Release();
    EXPECT_EQ(c.GetRowCount(), 0);
    EXPECT_FALSE(c.GetRowValue(0));
}

// SetSortColumn names the key and Sort applies it: 1 is ascending, -1 descending and 0 the list
// order. Each direction is asked of the same controller, so one sort also has to start cleanly
// from the result of the one before.
TEST_F(ControllerTest, SortsAscendingDescendingAndBackToListOrder) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    RecordList* list = Stock({{"A1", "B", "0", "590.5", "3000", "3"},
                              {"A2", "B", "0", "1025", "1000", "3"},
                              {"A3", "S", "0", "9.01", "2000", "3"}});
    c.LoadList(list);
    list->Release();
    c.SetSortColumn(6, TRUE);
    // As numbers the prices run 9.01, 590.5, 1025. Compared as texts they would run "1025",
    // "590.5", "9.01", which gives A2 A1 A3 and fails here.
    c.Sort(1);
    EXPECT_EQ(Rows(c), "A3 A1 A2 ") << "prices compare as numbers, not texts";
    c.Sort(-1);
    EXPECT_EQ(Rows(c), "A2 A1 A3 ");
    c.Sort(0);
    EXPECT_EQ(Rows(c), "A1 A2 A3 ");
    c.SetSortColumn(7, TRUE);
    // The quantities are 3, 1 and 2 lots for A1, A2 and A3, so the ascending order differs from
    // the one by price and shows that the key was really changed.
    c.Sort(1);
    EXPECT_EQ(Rows(c), "A2 A3 A1 ") << "lots";
    // The second argument says whether the column may sort. With FALSE the earlier choice, column
    // 7, has to stay in force.
    c.SetSortColumn(2, FALSE);
    EXPECT_EQ(c.GetSortColumn(), 7) << "a column that does not sort is not taken";
}

// Texts sort as the edition orders its characters: Big5 by strokes (已 3,
// 成 6, 取 8), GB2312 by its own codes (成, 取, 已 by their readings);
// Unicode's radical order (取, 已, 成) is neither.
TEST_F(ControllerTest, TextColumnsSortInTheEditionsCharacterOrder) {
    struct Case {
        sorvik::res::Edition edition;
        const char* texts[4];   // the state messages of orders A1 to A4
        const char* ascending;
        const char* descending;
    };
    // The orders are numbered by their texts, so the expected strings can be read back. In the
    // traditional case the rows run Z (A4), three strokes (A3), six (A1), eight (A2); in the
    // simplified case the last three run A1, A2, A3. The descending strings are the exact reverse,
    // as no two texts are equal.
    const Case cases[] = {
        {sorvik::res::Edition::Traditional, {"成交", "取消", "已刪單", "Z"}, "A4 A3 A1 A2 ", "A2 A1 A3 A4 "},
        {sorvik::res::Edition::Simplified, {"成交", "取消", "已删单", "Z"}, "A4 A1 A2 A3 ", "A3 A2 A1 A4 "},
    };
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    for (const Case& k : cases) {
        // The edition is selected before the list is loaded and sorted, so that texts and
        // comparison belong to the same edition.
        sorvik::res::SelectEdition(k.edition);
        // A new controller in each pass leaves no sort choice or keys from the other edition
        // behind.
        CStockOrderController c(&grid, &owner);
        RecordList* list = Stock({{"A1", "B", "0", "10", "1000", "3"},
                                  {"A2", "B", "0", "10", "1000", "3"},
                                  {"A3", "B", "0", "10", "1000", "3"},
                                  {"A4", "B", "0", "10", "1000", "3"}});
        // The state message is what column 11 shows, and it is the only field in which the four
        // orders differ apart from their numbers.
        for (size_t i = 0; i < 4; ++i)
            list->records[i]->Member(TSOrderRecord::StateMsg) = k.texts[i];
        c.LoadList(list);
        list->Release();
        c.SetSortColumn(11, TRUE);
        c.Sort(1);
        EXPECT_EQ(Rows(c), k.ascending) << "ASCII first, then the edition's character order";
        c.Sort(-1);
        EXPECT_EQ(Rows(c), k.descending);
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    // A text that is the beginning of another sorts before it. Equal texts are not less than each
    // other, which a sort needs from its comparison in order to work at all.
    EXPECT_TRUE(ReportSortLess(SortText("2330"), SortText("2330A")));
    EXPECT_FALSE(ReportSortLess(SortText("成交"), SortText("成交")));
}

// Rows are numbers, while checks and actions belong to orders. Three answers are loaded in turn
// under one sort to show that a reload finds each order again by its number and takes its check
// along to the new row.
TEST_F(ControllerTest, ReloadKeepsEachRowOnItsOwnOrder) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    RecordList* first = Stock({{"A1", "B", "0", "590", "3000", "3"}, {"A2", "B", "0", "600", "1000", "3"}});
    c.LoadList(first);
    first->Release();
    c.SetSortColumn(6, TRUE);
    c.Sort(-1);
    // The descending prices are 600 for A2 and 590 for A1, so row 1 is A1. After the next answer
    // this order stands in row 2.
    ASSERT_TRUE(c.ToggleRowCheck(1));   // A1
    // A new order comes first in the answer (as a notice adds it).
    RecordList* second = Stock({{"A3", "B", "0", "595", "1000", "3"},
                                {"A1", "B", "0", "590", "3000", "3"},
                                {"A2", "B", "0", "600", "1000", "3"}});
    // With the descending sort still in force, A3 at 595 falls between A2 at 600 and A1 at 590. If
    // checks were kept by row number, the check in row 1 would now sit on A3.
    c.LoadList(second);
    second->Release();
    EXPECT_EQ(Rows(c), "A2 A3 A1 ") << "the sort in force is applied to the new list";
    EXPECT_FALSE(c.IsRowChecked(0));
    EXPECT_FALSE(c.IsRowChecked(1));
    EXPECT_TRUE(c.IsRowChecked(2)) << "the check stays with A1";
    std::vector<std::unique_ptr<CReportOrder>> checked;
    // The vector receives orders of its own, held by unique pointers. Each carries the row it came
    // from, so an action can find its way back to the grid.
    ASSERT_TRUE(c.GetCheckedOrders(checked));
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0]->OrderNo, "A1") << "a cancel of the checked row hits that row's order";
    EXPECT_EQ(checked[0]->ReportRow, 2) << "the copy names its row";

    // A changed order moves to its new place; the others keep theirs.
    RecordList* third = Stock({{"A3", "B", "0", "595", "1000", "3"},
                               {"A1", "B", "0", "590", "3000", "3"},
                               {"A2", "B", "0", "580", "1000", "3"},
                               {"A4", "B", "0", "592", "1000", "3"}});
    // A2 drops from 600 to 580 and goes last, and the new A4 at 592 goes between A3 at 595 and A1
    // at 590.
    c.LoadList(third);
    third->Release();
    EXPECT_EQ(Rows(c), "A3 A4 A1 A2 ");
    // Sorting afresh the other way has to give the exact mirror of the merged order. A row put in
    // a wrong place by the reload would show up here.
    c.Sort(1);
    EXPECT_EQ(Rows(c), "A2 A1 A4 A3 ") << "a full sort agrees";
}

// CheckRows takes two flags. When the second is TRUE the first one sets or clears the rows of both
// sides; when it is FALSE the first one picks the side, buy for TRUE and sell for FALSE.
TEST_F(ControllerTest, CheckRowsBySideAndOnlyCheckable) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    // B2 has permissions "0" and so cannot be cancelled. It stays unchecked in each of the steps
    // below, whichever way the check is tried.
    RecordList* list = Stock({{"B1", "B", "0", "10", "1000", "3"},
                              {"S1", "S", "0", "10", "1000", "3"},
                              {"B2", "B", "0", "10", "1000", "0"}});
    c.LoadList(list);
    list->Release();
    auto marks = [&] {
        std::string s;
        for (int i = 0; i < c.GetRowCount(); ++i)
            s += c.IsRowChecked(i) ? '1' : '0';
        return s;
    };
    c.CheckRows(TRUE, TRUE);
    EXPECT_EQ(marks(), "110") << "an order that cannot be cancelled is never checked";
    c.CheckRows(FALSE, TRUE);
    EXPECT_EQ(marks(), "000");
    // Checking one side also clears the other: after the buy rows are chosen, choosing the sell
    // rows turns "100" into "010" and not into "110".
    c.CheckRows(TRUE, FALSE);
    EXPECT_EQ(marks(), "100") << "buy rows";
    c.CheckRows(FALSE, FALSE);
    EXPECT_EQ(marks(), "010") << "sell rows";
    // A refused toggle reports FALSE and leaves the row as it was. GetRowCheck gives 1 for a
    // checked row, 0 for an unchecked one and -1 where there is no box to tick.
    EXPECT_FALSE(c.ToggleRowCheck(2));
    EXPECT_EQ(c.GetRowCheck(1), 1);
}

// Carrying a check over to a new answer is not enough: the order's new permissions have to be
// looked at as well. Otherwise a cancel of the checked rows would include an order that has
// meanwhile been filled.
TEST_F(ControllerTest, ACheckedOrderThatCanNoLongerBeCancelledIsUnchecked) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    RecordList* first = Stock({{"A1", "B", "0", "10", "1000", "3"}, {"A2", "B", "0", "11", "1000", "3"}});
    c.LoadList(first);
    first->Release();
    c.CheckRows(TRUE, TRUE);
    // The next answer (after a notice): A1 filled, A3 new.
    RecordList* second = Stock({{"A3", "B", "0", "12", "1000", "3"},
                                {"A1", "B", "0", "10", "1000", "0"},
                                {"A2", "B", "0", "11", "1000", "3"}});
    // Three outcomes in one reload: A3 is new and starts unchecked, A1 keeps its place among the
    // orders but loses its check with permissions "0", and A2 keeps its check although its row
    // went from 1 to 2.
    c.LoadList(second);
    second->Release();
    EXPECT_EQ(Rows(c), "A3 A1 A2 ");
    EXPECT_FALSE(c.IsRowChecked(0)) << "a new row comes unchecked";
    EXPECT_FALSE(c.IsRowChecked(1));
    EXPECT_TRUE(c.IsRowChecked(2));
}

// The buttons of column 3 follow from the order in the row. An order with permissions "3" offers
// cancel, quantity and price; one with "0" offers nothing; an odd-lot order (trade type 1, here
// 500 shares) offers the first two only.
TEST_F(ControllerTest, ActionsOfferedByTheOrdersPermissions) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    RecordList* list = Stock({{"A1", "B", "0", "10", "1000", "3"},
                              {"A2", "B", "0", "10", "1000", "0"},
                              {"A3", "B", "1", "10", "500", "3"}});
    c.LoadList(list);
    list->Release();
    // Writes the command of each offered button and "-" for the others. Only a state of 1 means
    // offered; the entry is not read for another state.
    auto offered = [&](int row) {
        std::string s;
        for (int b = 0; b < 3; ++b) {
            CActionArg entry;
            s += c.GetActionState(3, b, &entry, *c.GetRowValue(row)) == 1 ? std::to_string(entry.nActionID) : "-";
            s += " ";
        }
        return s;
    };
    EXPECT_EQ(offered(0), "6901 6902 6903 ");
    EXPECT_EQ(offered(1), "- - - ");
    EXPECT_EQ(offered(2), "6901 6902 - ") << "odd lots keep their price";
    // Without a place to put the entry the answer is -1, which differs from the 0 of a button that
    // is there but not offered.
    EXPECT_EQ(c.GetActionState(3, 0, nullptr, *c.GetRowValue(0)), -1);
    // The last two arguments are a point inside the cell. At x = 20 it lies on the second button,
    // while x = 3 lies on the first one.
    EXPECT_EQ(c.HitTestAction(0, 3, 20, 19), 6902) << "the second button";
    EXPECT_EQ(c.HitTestAction(0, 18, 3, 19), 6914);
    // A click on a button the row does not offer gives command 0, so nothing is carried out for
    // it.
    EXPECT_EQ(c.HitTestAction(1, 3, 3, 19), 0);
}

// An order with two legs is one record shown as two rows. The first line carries the check box and
// the buttons; the second repeats the order with its other leg and has neither, so that one order
// cannot be acted on twice.
TEST_F(ControllerTest, TwoLegOrdersTakeTwoRows) {
    owner.kind = VTP_ACC_FUTOPT;
    MakeGrid(REPORT_MARKET_FUTOPT, REPORT_GRID_ORDERS);
    CFutOptOrderController c(&grid, &owner);
    auto* list = new RecordList;
    list->records.push_back(FutRecord("F1", "0", "17500"));
    list->records.push_back(FutRecord("F2", "3", "35"));
    c.LoadList(list);
    list->Release();
    // Three rows from two records: F1 has one leg and F2 has two. Row numbers and record numbers
    // therefore part company from row 2 on.
    EXPECT_EQ(Rows(c), "F1 F2 F2' ");
    EXPECT_EQ(c.GetRecordIndex(1), c.GetRecordIndex(2)) << "both lines of a two-leg order";
    EXPECT_EQ(c.GetRowCheck(2), -1) << "no check box on the second line";
    CActionArg entry;
    EXPECT_EQ(c.GetActionState(2, 0, &entry, *c.GetRowValue(2)), 0);
    EXPECT_EQ(c.GetActionState(2, 0, &entry, *c.GetRowValue(1)), 1);
    auto second = c.GetRowValue(2);
    // The row's code has to be passed on with the order. It is what makes column 3 show the second
    // leg's commodity, TXFG6, in place of the first one's.
    EXPECT_EQ(std::string(c.GetCellText(second->order.get(), 3, second->code).GetString()), "TXFG6");
    c.SetSortColumn(5, TRUE);
    // Both lines share the price 35 and go before the 17500 of F1 as one block. The second line
    // has to follow its first line in each sort.
    c.Sort(1);
    EXPECT_EQ(Rows(c), "F2 F2' F1 ") << "the legs stay together when sorted";
}

// Both lines of a two-leg futures order are painted in a faint wash of its
// second leg's side, in the trade report's and the quick report's grids
// alike; a one-leg order keeps the grid's own background.
TEST_F(ControllerTest, BothLinesOfATwoLegOrderAreWashedInItsSecondLegsSide) {
    owner.kind = VTP_ACC_FUTOPT;
    MakeGrid(REPORT_MARKET_FUTOPT, REPORT_GRID_ORDERS);
    auto* pm = dynamic_cast<CDatRepPaintMgr*>(grid.GetPaintManager());
    ASSERT_TRUE(pm);
    // Runs the same checks for the trade report's controller and for the quick report's, both on
    // the one grid.
    for (bool quick : {false, true}) {
        std::unique_ptr<CTradeReportController> c;
        if (quick)
            c = std::make_unique<CQuickFutOptOrderController>(&grid, &owner);
        else
            c = std::make_unique<CFutOptOrderController>(&grid, &owner);
        auto* list = new RecordList;
        list->records.push_back(FutRecord("F1", "0", "17500"));
        list->records.push_back(FutRecord("F2", "3", "35"));   // second leg sold
        c->LoadList(list);
        list->Release();
        ASSERT_EQ(Rows(*c), "F1 F2 F2' ");
        CXTPReportRows* rows = grid.GetRows();
        ASSERT_EQ(rows->GetCount(), 3);
        // A painted cell of a two-leg line takes the wash as its background.
        XTP_REPORTRECORDITEM_METRICS m;
        // Fills in by hand what the grid hands over when it draws a cell, here column 3 of the
        // second line. GetItemMetrics then returns the colours that would be used for painting.
        XTP_REPORTRECORDITEM_DRAWARGS args;
        args.pControl = &grid;
        args.pRow = rows->GetAt(2);
        args.pColumn = grid.GetColumns()->Find(3);
        args.pItem = rows->GetAt(2)->GetRecord()->GetItem(3);
        rows->GetAt(2)->GetItemMetrics(&args, &m);
        const COLORREF back = pm->m_clrBackground;
        const COLORREF side = GetColor(VTC_FALL);
        // One part of the side's colour to fifteen of the background, worked out per colour
        // channel in whole numbers. A background value of 255 with a side value of 0 gives 255 *
        // 15 / 16 = 239, a faint tint only.
        auto mix = [](int b, int s) { return (b * 15 + s) / 16; };
        const COLORREF wash = RGB(mix(GetRValue(back), GetRValue(side)), mix(GetGValue(back), GetGValue(side)),
                                  mix(GetBValue(back), GetBValue(side)));
        EXPECT_EQ(m.clrBackground, wash) << quick;
        // The first line has to take the wash too, although it shows the bought leg: the colour
        // goes by the second leg for the whole order.
        EXPECT_EQ(pm->GetRowBackColor(rows->GetAt(1)), wash) << quick;
        EXPECT_EQ(pm->GetRowBackColor(rows->GetAt(2)), wash) << quick;
        // F1 also has a sell side written in its second-leg member. Its row stays unwashed, so the
        // wash has to depend on the order having two legs and not on that member alone.
        EXPECT_NE(pm->GetRowBackColor(rows->GetAt(0)), wash) << quick;
        c.reset();
    }
}

// The amount and the trade-type word are not stored in the record as they are shown. Sorting has
// to use what the customer sees, not the member nearest to the column.
TEST_F(ControllerTest, FillColumnsSortByWhatTheyShow) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_FILLS);
    CStockMatchController c(&grid, &owner);
    auto* list = new RecordList;
    const struct {
        const char* no;
        const char* tt;
        const char* price;
        const char* qty;
    } fills[] = {{"M1", "3", "100", "2000"}, {"M2", "0", "50", "1000"}, {"M3", "0", "30", "5000"}};
    for (const auto& f : fills) {
        auto r = std::make_unique<TSMatchRecord>();
        r->Member(1) = "9801234";
        r->Member(5) = "20261217";
        r->Member(6) = f.tt;
        r->Member(7) = "2330";
        r->Member(9) = "B";
        r->Member(11) = f.price;
        r->Member(12) = f.qty;
        r->Member(14) = f.no;
        list->records.push_back(std::move(r));
    }
    c.LoadList(list);
    list->Release();
    // Column 7 shows the amount: 200,000, 50,000 and 150,000.
    c.SetSortColumn(7, TRUE);
    // The rows are chosen so that a wrong key is seen: by price the order would be M3 M2 M1 and by
    // quantity M2 M1 M3, while the amounts give M2 M3 M1.
    c.Sort(1);
    EXPECT_EQ(Rows(c), "M2 M3 M1 ");
    // Column 1 shows the trade-type word: the same words sort together.
    c.SetSortColumn(1, TRUE);
    c.Sort(1);
    auto word = [&](int row) { return std::string(c.GetCellText(c.GetRowValue(row)->order.get(), 1, 0).GetString()); };
    // M2 and M3 have the same trade type and so the same word. The test asks only that the words
    // do not fall from row to row and leaves the order of equal ones open.
    EXPECT_LE(word(0), word(1));
    EXPECT_LE(word(1), word(2));
    EXPECT_EQ(c.GetRowCheck(0), -1) << "fill rows have no check box";
    EXPECT_FALSE(c.ToggleRowCheck(0));
}

// Loading a list also passes its orders on to the program-wide trade centre, where charts can ask
// for them by symbol. The set belongs to the controller that listed it: a reload replaces it and
// the end of the controller removes it.
TEST_F(ControllerTest, ListedOrdersAndFillsReachTheTradeCentreForTheCharts) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    COrderArray got;
    {
        CStockOrderController c(&grid, &owner);
        RecordList* list = Stock({{"A1", "B", "0", "590.50", "3000", "3"}, {"A2", "S", "0", "0.0500", "2000", "0"}});
        ASSERT_TRUE(c.LoadList(list));
        list->Release();
        // The fourth argument chooses what is asked for, 0 for orders and 1 for fills. The result
        // is the number of entries found for the symbol.
        EXPECT_EQ(TradeCenter()->GetQueryData(got, "", -1, 0, "2330"), 2);
        // The entries in the array belong to the caller, who has to delete them before the array
        // is used for the next question.
        CTradeUtility::DeleteOrderArray(got);
        EXPECT_EQ(TradeCenter()->GetQueryData(got, "", -1, 1, "2330"), 0) << "orders are not fills";
        // A shorter list replaces the set.
        RecordList* one = Stock({{"A1", "B", "0", "590.50", "3000", "3"}});
        ASSERT_TRUE(c.LoadList(one));
        one->Release();
        EXPECT_EQ(TradeCenter()->GetQueryData(got, "", -1, 0, "2330"), 1);
        CTradeUtility::DeleteOrderArray(got);
    }
    // The report closed, its orders are no longer marked.
    EXPECT_EQ(TradeCenter()->GetQueryData(got, "", -1, 0, "2330"), 0);
}

// The three refusals stand in the order in which a query can fail: no account, an account of
// another market, and an account that fits but has no service object behind it. None of them may
// send a refresh.
TEST_F(ControllerTest, QueriesNeedAnAccountOfTheMarket) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    owner.hasAccount = FALSE;
    EXPECT_FALSE(c.Query(FALSE));
    owner.hasAccount = TRUE;
    owner.kind = VTP_ACC_FUTOPT;
    EXPECT_FALSE(c.Query(FALSE)) << "a futures account for the stock grid";
    owner.kind = VTP_ACC_STOCK;
    EXPECT_FALSE(c.Query(FALSE)) << "no service object";
    EXPECT_TRUE(owner.broadcasts.empty());
}

// A notice carries an account number, and a controller may only act on the one it shows. Both the
// notice of one order and the one of several orders are refused for "1111111" while the owner
// reports "9801234".
TEST_F(ControllerTest, NoticesOfAnotherAccountChangeNothing) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    TradeNotice n {};
    std::strcpy(n.account, "1111111");
    n.value = 2;
    EXPECT_FALSE(c.UpdateOrder(&n));
    EXPECT_FALSE(c.AddOrders(&n));
    EXPECT_FALSE(c.UpdateOrder(nullptr));
    const struct {
        int value;
        int listed;
    } counts[] = {{0, 0}, {3, 3}, {6, 6}, {7, 6}, {1000, 6}, {-1, 0}};
    // The count comes from outside and the record has room for six orders. ListedOrders therefore
    // holds it between 0 and 6: 7 and 1000 give 6, and -1 gives 0, so a loop over the listed
    // orders stays inside the record.
    for (const auto& k : counts) {
        n.value = k.value;
        EXPECT_EQ(n.ListedOrders(), k.listed) << k.value;
    }
}

// The waiting queue of a report over a list of accounts: an account of
// every market (kind 0) waits under the first market the list has accounts
// of; a kind waits only when its market has accounts and the account is
// listed; first in, first out, never twice; turning to an account takes it
// off and the queue's end stops the indicator.
class PendingList final : public IReportAccountList {
public:
    std::vector<CAccountKey> listed;
    // Whether the stock, futures and overseas markets have accounts, in this order. The index is
    // the market number that HasMarketAccounts is asked with.
    bool markets[3] = {false, false, false};
    BOOL IsListedAccount(const CAccountKey& key) override {
        // Compares whole keys, so the kind has to match as well as the number: with {"A0", 0}
        // listed, {"A0", 1} is not found.
        return std::find(listed.begin(), listed.end(), key) != listed.end();
    }
    BOOL IsShownAccount(const CAccountKey&) override { return FALSE; }
    // The range is tested before the array is read, so a market number for an unknown kind is
    // answered with FALSE.
    BOOL HasMarketAccounts(int market) override { return market >= 0 && market < 3 && markets[market]; }
};

TEST(ReportPendingAccounts, QueuesUnderTheAccountsMarket) {
    const struct {
        const char* what;
        int kind;
        bool stock, futures, overseas;
        // For a kind of 0 this is the kind it gets while it waits; other kinds keep their own.
        // Kind 4 is a second kind of stock account and needs only the stock market to have
        // accounts.
        int queuedKind;   // 0: not queued
    } cases[] = {
        {"every market, stock has accounts", 0, true, true, true, 1},
        {"every market, futures first", 0, false, true, true, 2},
        {"every market, overseas only", 0, false, false, true, 3},
        {"every market, none", 0, false, false, false, 0},
        {"second stock kind", 4, true, false, false, 4},
        {"futures without futures accounts", 2, true, false, true, 0},
        {"overseas", 3, false, false, true, 3},
        {"no such kind", 5, true, true, true, 0},
    };
    for (const auto& c : cases) {
        PendingList list;
        list.listed = {{"A1", c.kind}};
        list.markets[0] = c.stock;
        list.markets[1] = c.futures;
        list.markets[2] = c.overseas;
        CReportPendingAccounts queue(nullptr, &list);
        // The account is listed under its own kind in each case, so a refusal can only come from
        // the markets or from an unknown kind.
        EXPECT_EQ(queue.Queue({"A1", c.kind}) != FALSE, c.queuedKind != 0) << c.what;
        ASSERT_EQ(queue.GetKeys().size(), c.queuedKind ? 1u : 0u) << c.what;
        if (c.queuedKind)
            EXPECT_EQ(queue.GetKeys()[0].kind, c.queuedKind) << c.what;
        EXPECT_EQ(queue.IsFlashing() != FALSE, c.queuedKind != 0) << c.what;
    }

    PendingList list;
    // The queue is filled in the order S1, F1, S2. Taking F1 from the middle must leave the other
    // two in their order.
    list.listed = {{"S1", 1}, {"F1", 2}, {"S2", 1}};
    list.markets[0] = list.markets[1] = true;
    CReportPendingAccounts queue(nullptr, &list);
    EXPECT_FALSE(queue.Queue({"S9", 1})) << "not listed";
    EXPECT_TRUE(queue.Queue({"S1", 1}));
    EXPECT_TRUE(queue.Queue({"F1", 2}));
    EXPECT_FALSE(queue.Queue({"S1", 1})) << "never twice";
    EXPECT_TRUE(queue.Queue({"S2", 1}));
    EXPECT_TRUE(queue.Remove({"F1", 2})) << "turned to";
    EXPECT_FALSE(queue.Remove({"F1", 2}));
    // Two accounts still wait after F1 has gone, so the indicator has to go on. Only the removal
    // that empties the queue may stop it.
    EXPECT_TRUE(queue.IsFlashing());
    CAccountKey first;
    ASSERT_TRUE(queue.TakeFirst(&first));
    EXPECT_EQ(first, (CAccountKey {"S1", 1})) << "first in, first out";
    // The queue can empty through Remove as well as through TakeFirst, and this is the way tested
    // here for stopping the indicator.
    EXPECT_TRUE(queue.Remove({"S2", 1}));
    EXPECT_TRUE(queue.GetKeys().empty());
    EXPECT_FALSE(queue.IsFlashing()) << "the last one stops the indicator";
    EXPECT_FALSE(queue.TakeFirst(&first));
}

// An account of every market waits under one market's kind, yet it is still
// the listed account of kind 0: a reload keeps it waiting and the report
// turning to it selects that account.
TEST(ReportPendingAccounts, AnAccountOfEveryMarketStaysItselfWhileItWaits) {
    PendingList list;
    list.listed = {{"A0", 0}, {"S1", 1}};
    list.markets[0] = list.markets[1] = list.markets[2] = true;
    CReportPendingAccounts queue(nullptr, &list);
    ASSERT_TRUE(queue.Queue({"A0", 0}));
    ASSERT_TRUE(queue.Queue({"S1", 1}));
    ASSERT_EQ(queue.GetKeys()[0], (CAccountKey {"A0", 1})) << "waits under the stock market";
    // The waiting key {"A0", 1} is not in the account list as it stands. ListedAccountOf leads
    // from it back to {"A0", 0}, the entry the report can select; a key without any listed account
    // comes back unchanged.
    EXPECT_EQ(queue.ListedAccountOf(queue.GetKeys()[0]), (CAccountKey {"A0", 0}));
    EXPECT_EQ(queue.ListedAccountOf({"S1", 1}), (CAccountKey {"S1", 1}));
    EXPECT_EQ(queue.ListedAccountOf({"S9", 1}), (CAccountKey {"S9", 1})) << "not listed at all";

    // A plain search for the waiting keys would drop A0, since it waits under kind 1 and is listed
    // under kind 0. It has to be judged by its listed account.
    queue.DropUnlisted();
    EXPECT_EQ(queue.GetKeys().size(), 2u) << "a reload keeps both";
    EXPECT_TRUE(queue.IsFlashing());
    list.listed = {{"S1", 1}};
    queue.DropUnlisted();
    ASSERT_EQ(queue.GetKeys().size(), 1u) << "the account of every market is gone from the list";
    EXPECT_EQ(queue.GetKeys()[0], (CAccountKey {"S1", 1}));
}

// A session event block as the session manager relays it: the event type
// at the start, "<state> <service>" from byte 76. Only a connection-state
// event (18) of state 0 or 2 names a service's login.
TEST(ServiceNotice, ReadsTheSessionsConnectionEventBlock) {
    struct Case { const char* what; int type; const char* text; BOOL parsed; BOOL loggedIn; const char* service; };
    const Case cases[] = {
        {"logged in", 18, "2 TS01", TRUE, TRUE, "TS01"},
        {"logged out", 18, "0 TS01", TRUE, FALSE, "TS01"},
        {"connecting", 18, "1 TS01", FALSE, FALSE, ""},
        {"another event", 19, "2 TS01", FALSE, FALSE, ""},
        {"no text", 18, "", FALSE, FALSE, ""},
    };
    for (const auto& c : cases) {
        // The zeros do more than tidy up: the text is copied in without its end mark, so the zero
        // behind it is what ends it. The case without text reads as an empty string for the same
        // reason.
        char block[512] = {};
        const int32_t type = c.type;
        std::memcpy(block, &type, sizeof type);
        std::memcpy(block + 76, c.text, std::strlen(c.text));
        BOOL loggedIn = FALSE;
        CString service;
        // The first argument names the form of the block. Form 3 has the event type in front and
        // the text at byte 76; form 8, used further down, has the service name in front and a
        // 32-bit connection flag at byte 32.
        EXPECT_EQ(ParseServiceNotice(3, block, &loggedIn, &service), c.parsed) << c.what;
        // The state and the service are looked at only after a successful parse, as the outputs
        // mean nothing for a refused block.
        if (c.parsed) {
            EXPECT_EQ(loggedIn, c.loggedIn) << c.what;
            EXPECT_STREQ(service.GetString(), c.service) << c.what;
        }
    }
    char record[64] = "TS02";
    const int32_t connected = 1;
    std::memcpy(record + 32, &connected, sizeof connected);
    BOOL loggedIn = FALSE;
    CString service;
    ASSERT_TRUE(ParseServiceNotice(8, record, &loggedIn, &service));
    EXPECT_TRUE(loggedIn);
    EXPECT_STREQ(service.GetString(), "TS02");
}

// The notice is a record of fixed layout that is also read by byte position. The test writes
// through the methods and reads both through them and through the raw bytes, so that a moved or
// resized field is noticed.
TEST(TradeNoticeRecord, ListsItsOrdersWhereTheConnectionWritesThem) {
    TradeNotice n {};
    const std::string longId(40, '7');
    n.SetListed(0, 11, "900001");
    n.SetListed(5, 16, longId.c_str());
    // Places run from 0 to 5. Writing to place 6 has to be ignored, because it would land outside
    // the fields for the listed orders.
    n.SetListed(6, 17, "outside");
    EXPECT_EQ(n.ListedValue(0), 11);
    EXPECT_EQ(std::string(n.ListedId(0).GetString()), "900001");
    EXPECT_EQ(n.ListedValue(5), 16);
    // Each id has 32 bytes, the last of them for the end mark. An id of 40 characters is therefore
    // cut to 31 and cannot run into the next place.
    EXPECT_EQ(std::string(n.ListedId(5).GetString()), longId.substr(0, 31)) << "at most 31 characters";
    EXPECT_EQ(n.ListedValue(6), 0);
    EXPECT_EQ(std::string(n.ListedId(-1).GetString()), "");
    // Six values of 4 bytes start at byte 76 and end at 100, where the ids begin. The id at place
    // 5 starts at 100 + 5 * 32 = 260, and its end mark is byte 291.
    const auto* bytes = reinterpret_cast<const char*>(&n);
    int v = 0;
    std::memcpy(&v, bytes + 76, 4);
    EXPECT_EQ(v, 11);
    EXPECT_STREQ(bytes + 100, "900001");
    EXPECT_EQ(bytes[100 + 5 * 32 + 31], '\0');
}

// MergeRecord takes a single order into a loaded list without a new answer. It has to do in one
// step what a reload does: find the order or add it, move its row to where the sort wants it, and
// keep checks and stamps with their orders.
TEST_F(ControllerTest, MergedOrdersKeepEveryRowOnItsOrderInASortedGrid) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    std::vector<std::unique_ptr<RAZRecord>> kept;   // merged records live while the rows show them
    // Keeps the record and returns a plain pointer to it. The vector may move its unique pointers
    // when it grows, but the records themselves stay where they are, so pointers given out earlier
    // remain good.
    auto record = [&](const StockRow& row) {
        kept.push_back(StockRecord(row));
        return kept.back().get();
    };
    // There is no list to merge into before the first answer, and a single order must not pass for
    // the whole list. The call is refused and the grid stays empty.
    EXPECT_FALSE(c.MergeRecord(record({"D1", "B", "0", "585", "1000", "1"}))) << "nothing listed yet";
    RecordList* list = Stock({{"A1", "B", "0", "590", "1000", "1"}, {"B1", "S", "0", "580", "1000", "1"},
                              {"C1", "B", "0", "600", "1000", "1"}});
    ASSERT_TRUE(c.LoadList(list));
    list->Release();
    c.SetSortColumn(6, TRUE);
    c.Sort(1);
    ASSERT_EQ(Rows(c), "B1 A1 C1 ");
    // The ascending prices are 580, 590 and 600, so rows 1 and 2 are A1 and C1. These two orders
    // have to be the checked ones from here on.
    ASSERT_TRUE(c.ToggleRowCheck(1));
    ASSERT_TRUE(c.ToggleRowCheck(2));
    const unsigned before = c.GetLastStamp();

    // A new order takes its place by price; the checks stay with their orders.
    ASSERT_TRUE(c.MergeRecord(record({"D1", "B", "0", "585", "1000", "1"})));
    EXPECT_EQ(Rows(c), "B1 D1 A1 C1 ");
    EXPECT_EQ(c.GetRecordCount(), 4);
    EXPECT_GT(c.GetRowStamp(1), before) << "the new row is flagged";
    EXPECT_EQ(c.GetRowStamp(2), 0u);
    std::string marks;
    for (int i = 0; i < c.GetRowCount(); ++i)
        marks += c.IsRowChecked(i) ? '1' : '0';
    EXPECT_EQ(marks, "0011");
    // A changed order moves with its new price; one that can no longer be
    // cancelled loses its check; one whose key is unchanged stays put.
    ASSERT_TRUE(c.MergeRecord(record({"A1", "B", "0", "610", "1000", "0"})));
    ASSERT_TRUE(c.MergeRecord(record({"B1", "S", "0", "580", "2000", "1"})));
    EXPECT_EQ(Rows(c), "B1 D1 C1 A1 ");
    marks.clear();
    for (int i = 0; i < c.GetRowCount(); ++i)
        marks += c.IsRowChecked(i) ? '1' : '0';
    EXPECT_EQ(marks, "0010");
    std::vector<std::unique_ptr<CReportOrder>> checked;
    ASSERT_TRUE(c.GetCheckedOrders(checked));
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(std::string(checked[0]->OrderNo.GetString()), "C1") << "an action hits the order its row shows";
    // The row kept its place, yet it has to show the merged record: 2000 shares and not the 1000
    // of the first answer.
    EXPECT_EQ(c.GetRowValue(0)->order->Vol, 2000);
    // Descending and list order: the new order came first in the list.
    c.Sort(-1);
    EXPECT_EQ(Rows(c), "A1 C1 D1 B1 ");
    c.Sort(0);
    // In list order a new order stands at the front, as it does in an answer of the service, while
    // a changed one keeps its old place. D1 is therefore ahead of A1, B1 and C1.
    EXPECT_EQ(Rows(c), "D1 A1 B1 C1 ");
    // No sort is in force now, so E1 goes to the top for being the newest and not for its price.
    ASSERT_TRUE(c.MergeRecord(record({"E1", "S", "0", "575", "1000", "1"})));
    EXPECT_EQ(Rows(c), "E1 D1 A1 B1 C1 ");
    EXPECT_FALSE(c.MergeRecord(nullptr));
}

// Two variations of merging. An order can change how many rows it takes, and a fill has no number
// of its own to be found by, so the same one may be reported twice.
TEST_F(ControllerTest, MergedFillsAreAddedOnceAndTwoLegOrdersTakeTheirRows) {
    owner.kind = VTP_ACC_FUTOPT;
    MakeGrid(REPORT_MARKET_FUTOPT, REPORT_GRID_ORDERS);
    CFutOptOrderController c(&grid, &owner);
    std::vector<std::unique_ptr<RAZRecord>> kept;
    auto* list = new RecordList;
    list->records.push_back(FutRecord("F1", "0", "17500"));
    ASSERT_TRUE(c.LoadList(list));
    list->Release();
    kept.push_back(FutRecord("F2", "3", "10"));
    ASSERT_TRUE(c.MergeRecord(kept.back().get()));
    EXPECT_EQ(Rows(c), "F2 F2' F1 ") << "a new two-leg order: both lines first";
    kept.push_back(FutRecord("F1", "3", "12"));
    // F1 was a one-leg order and comes back with two legs. It keeps its place in the list and
    // gains a second line there, with both lines pointing at the same record.
    ASSERT_TRUE(c.MergeRecord(kept.back().get()));
    EXPECT_EQ(Rows(c), "F2 F2' F1 F1' ");
    EXPECT_EQ(c.GetRecordIndex(2), c.GetRecordIndex(3));

    CStockMatchController fills(&grid, &owner);
    owner.kind = VTP_ACC_STOCK;
    auto* none = new RecordList;
    // An empty answer is loaded first, so that the fills grid has a list to which the merged fills
    // can be added.
    ASSERT_TRUE(fills.LoadList(none));
    none->Release();
    kept.push_back(StockRecord({"M1", "B", "0", "590", "1000", "0"}));
    ASSERT_TRUE(fills.MergeFill(kept.back().get()));
    kept.push_back(StockRecord({"M1", "B", "0", "590", "1000", "0"}));
    // This is another record object with the same contents, so the fill has to be recognised by
    // its values. The call succeeds but adds no row.
    ASSERT_TRUE(fills.MergeFill(kept.back().get())) << "the same fill again";
    EXPECT_EQ(fills.GetRecordCount(), 1);
    kept.push_back(StockRecord({"M1", "B", "0", "591", "1000", "0"}));
    // The order number is the same and only the price differs, 591 against 590. That is enough to
    // make it a further fill of the order and a row of its own.
    ASSERT_TRUE(fills.MergeFill(kept.back().get())) << "a second fill of the order";
    EXPECT_EQ(fills.GetRecordCount(), 2);
}

// The overseas list is regrouped when it is loaded. Orders in state 5 go in front, and within each
// group later times come before earlier ones, so the arrival order counts only between equal
// times.
TEST_F(ControllerTest, OverseasOrdersListWaitingFirstThenNewestFirst) {
    owner.kind = VTP_ACC_OVERSEAS;
    MakeGrid(REPORT_MARKET_OVERSEAS, REPORT_GRID_ORDERS);
    CHKOrderController c(&grid, &owner);
    auto* list = new RecordList;
    const OverseasRow rows[] = {
        {"H1", "B", "2", "09:30:00", "3"}, {"H2", "S", "5", "09:31:00", "8"}, {"H3", "B", "2", "10:00:00", "3"},
        {"H4", "B", "5", "09:00:00", "0"}, {"H5", "S", "2", "09:30:00", "3"},
    };
    for (const auto& r : rows)
        list->records.push_back(OverseasOrderRecord(r));
    ASSERT_TRUE(c.LoadList(list));
    list->Release();
    // H2 (09:31) and H4 (09:00) are in state 5 and lead. The others follow as H3 (10:00), then H1
    // and H5, both at 09:30 and therefore in the order in which they arrived.
    EXPECT_EQ(Rows(c), "H2 H4 H3 H1 H5 ") << "state 5 first; newest first; equal times in arrival order";
    auto v = c.GetRowValue(4);
    ASSERT_TRUE(v);
    EXPECT_EQ(std::string(c.GetCellText(v->order.get(), 8, 0).GetString()), "378.20");
    EXPECT_EQ(std::string(c.GetCellText(v->order.get(), 7, 0).GetString()), "300");
    EXPECT_EQ(std::string(c.GetCellText(v->order.get(), 5, 0).GetString()), "HK");
    // Buttons: cancel (or take back a pre-order) and change quantity.
    const struct {
        int row;
        const char* offered;
    } cases[] = {{0, "6918 -"}, {1, "- -"}, {2, "6901 6902"}};
    // Row 0 has permissions "8" and offers only the cancel of a pre-order, 6918. Row 1 has "0" and
    // offers nothing. Row 2 has "3" and offers both the ordinary cancel and the change of
    // quantity.
    for (const auto& k : cases) {
        std::string s;
        for (int b = 0; b < 2; ++b) {
            CActionArg entry;
            s += c.GetActionState(1, b, &entry, *c.GetRowValue(k.row)) == 1 ? std::to_string(entry.nActionID) : "-";
            s += b == 0 ? " " : "";
        }
        EXPECT_EQ(s, k.offered) << k.row;
    }
    c.CheckRows(TRUE, FALSE);
    std::string marks;
    for (int i = 0; i < c.GetRowCount(); ++i)
        marks += c.IsRowChecked(i) ? '1' : '0';
    // H4 is a buy as well, but its permissions do not allow a cancel. Only H3 and H1 in rows 2 and
    // 3 are taken.
    EXPECT_EQ(marks, "00110") << "checkable buy rows";
    c.SetSortColumn(3, TRUE);
    c.Sort(1);
    EXPECT_EQ(Rows(c), "H1 H2 H3 H4 H5 ");
    // Going back from a sort must bring the grouped order, not the H1 to H5 in which the records
    // arrived. Here the column sort had just produced that arrival order.
    c.Sort(0);
    EXPECT_EQ(Rows(c), "H2 H4 H3 H1 H5 ") << "list order is the grouped order";
}

// Amounts are worked out from price and quantity, as the record holds no amount: 378.2 * 100 is
// shown as 37,820.00 and 1025.125 * 2000 as 2,050,250.00. Prices get thousands separators but keep
// the decimals they came with.
TEST_F(ControllerTest, OverseasFillsShowAmountFeeAndTax) {
    owner.kind = VTP_ACC_OVERSEAS;
    MakeGrid(REPORT_MARKET_OVERSEAS, REPORT_GRID_FILLS);
    CHKMatchController c(&grid, &owner);
    auto* list = new RecordList;
    list->records.push_back(OverseasFillRecord("H1", "378.2", "100", "45.50"));
    list->records.push_back(OverseasFillRecord("H2", "1025.125", "2000", "102.00"));
    c.LoadList(list);
    list->Release();
    EXPECT_EQ(Rows(c), "H1 H2 ") << "the answer's order";
    const struct {
        int row, column;
        const char* text;
    } cells[] = {
        {0, 1, "37,820.00"}, {1, 1, "2,050,250.00"}, {0, 4, "378.2"}, {1, 4, "1,025.125"},
        {0, 7, "45.50"},     {0, 8, "13"},           {0, 5, "100"},   {0, 11, "一般"},
    };
    for (const auto& k : cells) {
        auto v = c.GetRowValue(k.row);
        ASSERT_TRUE(v);
        EXPECT_EQ(std::string(c.GetCellText(v->order.get(), k.column, 0).GetString()), k.text) << k.row << "," << k.column;
    }
    c.SetSortColumn(1, TRUE);
    // Descending by amount, 2,050,250 comes before 37,820. Compared as the shown texts,
    // "37,820.00" would come first, so the number has to be the key.
    c.Sort(-1);
    EXPECT_EQ(Rows(c), "H2 H1 ") << "by the amount shown";
    EXPECT_EQ(c.GetRowCheck(0), -1);
    // A notice of the account re-reads the fills without a fill flag.
    TradeNotice n {};
    std::strcpy(n.account, "1111111");
    EXPECT_FALSE(c.UpdateOrder(&n)) << "another account";
}

// The stamp tells which answer first brought an order, and this is how new rows are found. It
// follows the order and not the row, and a changed order keeps its old one.
TEST_F(ControllerTest, RowsCarryTheStampOfTheAnswerThatBroughtThem) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    // Loads an answer and returns the stamps of the rows, top down. The stamps in this test stay
    // below 10, so each row gives one digit.
    auto load = [&](std::initializer_list<StockRow> rows) {
        RecordList* list = Stock(rows);
        c.LoadList(list);
        list->Release();
        std::string s;
        for (int i = 0; i < c.GetRowCount(); ++i)
            s += std::to_string(c.GetRowStamp(i));
        return s;
    };
    EXPECT_EQ(load({{"A1", "B", "0", "10", "1000", "3"}, {"A2", "B", "0", "11", "1000", "3"}}), "00")
        << "the first answer is the starting point";
    EXPECT_EQ(load({{"A3", "B", "0", "12", "1000", "3"}, {"A1", "B", "0", "10", "1000", "0"},
                    {"A2", "B", "0", "11", "1000", "3"}}),
              "100")
        << "a changed order keeps its stamp";
    EXPECT_EQ(load({{"A3", "B", "0", "12", "1000", "3"}, {"A1", "B", "0", "10", "1000", "0"},
                    {"A2", "B", "0", "11", "1000", "3"}}),
              "100")
        << "an answer with nothing new takes no stamp";
    EXPECT_EQ(c.GetLastStamp(), 1u);
    // A2 was in the first answer and keeps 0, A4 is new and gets 2, A3 keeps the 1 it got before.
    // The orders stand in another sequence than last time, so they must be found by number and not
    // by position.
    EXPECT_EQ(load({{"A2", "B", "0", "11", "1000", "3"}, {"A4", "S", "0", "9", "1000", "3"},
                    {"A3", "B", "0", "12", "1000", "3"}}),
              "021")
        << "orders found again out of step";
    // After the reset the next answer is a starting point again, with stamp 0. Without it the rows
    // of a newly chosen account would all look like new orders.
    c.ResetNewRows();
    EXPECT_EQ(load({{"B1", "B", "0", "11", "1000", "3"}}), "0") << "another account starts again";
}

// Whether prices lose their trailing zeros is a matter of the layout, set on the number items of
// the shared row. Layout 0 leaves 10.50 as it is; layouts 1 and 2 turn the trimming on for cells 6
// and 10.
TEST_F(ControllerTest, TheWideLayoutsCutTrailingZerosOfPricesAndTheSingleOneShowsThemInFull) {
    for (int layout : {0, 1, 2}) {
        CTradeReportModeData mode;
        mode.SetLayout(layout);
        CTradeReportDlg dlg(&mode);
        ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 900, 400)));
        CTradeReportCore& core = *dlg.GetCore();
        RecordList* list = Stock({{"T1", "B", "0", "10.50", "1000", "3"}});
        // The list goes straight to the report's own controller, which avoids the need for a login
        // or a query.
        core.GetOrdersController()->LoadList(list);
        list->Release();
        core.GetLayoutStyle()->TrimMarketNumbers();
        CXTPReportRecord* row = core.GetOrdersGrid().GetRows()->GetAt(0)->GetRecord();
        for (int cell : {6, 10}) {
            auto* number = dynamic_cast<CQuickRecordItemNumber*>(row->GetItem(cell));
            ASSERT_NE(number, nullptr) << cell;
            EXPECT_EQ(number->GetTrimValue(), layout != 0) << "layout " << layout << " cell " << cell;
        }
        dlg.DestroyWindow();
    }
}

// Follows a new row from its arrival to the end of its flag in a whole report window. Flagged rows
// are selected rows of the grid with colours of their own, so the test reads the selection and the
// drawing colours. Orders and fills are flagged and released separately.
TEST_F(ControllerTest, NewRowsAreFlaggedAndLetGoOnTheirStamp) {
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 900, 400)));
    CTradeReportCore& core = *dlg.GetCore();
    CTradeReportController* orders = core.GetOrdersController();
    CTradeReportController* fills = core.GetFillsController();
    // Writes '1' for a selected row and '0' for another, top down. The count is passed in because
    // it is the number of rows the test expects to see.
    auto selected = [&](CDatReportCtrl& g, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += g.GetSelectedRows()->ContainsIndex(i) ? '1' : '0';
        return s;
    };
    RecordList* first = Stock({{"A1", "B", "0", "10", "1000", "3"}, {"A2", "B", "0", "11", "1000", "3"}});
    orders->LoadList(first);
    first->Release();
    core.FlagNewRows(REPORT_GRID_ORDERS);
    EXPECT_EQ(selected(core.GetOrdersGrid(), 2), "00") << "nothing is new in the first answer";
    RecordList* second = Stock({{"A3", "B", "0", "12", "1000", "3"}, {"A1", "B", "0", "10", "1000", "3"},
                                {"A4", "S", "0", "12", "1000", "3"}, {"A2", "B", "0", "11", "1000", "3"}});
    orders->LoadList(second);
    second->Release();
    // The new rows have to be flagged by a call of their own after the list was loaded. A3 and A4
    // stand in rows 0 and 2, so the flags need not be next to each other.
    core.FlagNewRows(REPORT_GRID_ORDERS);
    EXPECT_EQ(selected(core.GetOrdersGrid(), 4), "1010") << "the new orders";
    // A grid's question for the record of a shown row.
    EXPECT_EQ(dlg.SendMessage(WM_DATREPORT_COMMAND, 2, 0), orders->GetRecordIndex(2));
    EXPECT_EQ(dlg.SendMessage(WM_DATREPORT_COMMAND, 0, 0), 0);
    EXPECT_EQ(core.GetNewRowsMark(REPORT_GRID_ORDERS), 1u);
    // A fill arrives while the orders are still flagged.
    auto* fillList = new RecordList;
    for (const char* no : {"A1", "A2"}) {
        auto r = std::make_unique<TSMatchRecord>();
        r->Member(1) = "9801234";
        r->Member(5) = "20261217";
        r->Member(11) = "10";
        r->Member(12) = "1000";
        r->Member(14) = no;
        fillList->records.push_back(std::move(r));
    }
    fills->LoadList(fillList);
    fillList->Release();
    auto* more = new RecordList;
    // The fills grid gets two answers as well, because the first one only sets the starting point.
    // A3 is the one order number that was not there before.
    for (const char* no : {"A3", "A1", "A2"}) {
        auto r = std::make_unique<TSMatchRecord>();
        r->Member(1) = "9801234";
        r->Member(5) = "20261217";
        r->Member(11) = "10";
        r->Member(12) = "1000";
        r->Member(14) = no;
        more->records.push_back(std::move(r));
    }
    fills->LoadList(more);
    more->Release();
    core.FlagNewRows(REPORT_GRID_FILLS);
    EXPECT_EQ(selected(core.GetFillsGrid(), 3), "100");
    // The look the host gives a cell while it is drawn: flagged rows white
    // on dark blue; a selected row of the focused fills grid keeps its own
    // colours as its selection colours.
    auto look = [](CDatReportCtrl& g, int i) {
        XTP_REPORTRECORDITEM_METRICS m;
        XTP_REPORTRECORDITEM_DRAWARGS args;
        args.pControl = &g;
        args.pRow = g.GetRows()->GetAt(i);
        args.pColumn = g.GetColumns()->GetAt(1);
        // Each step is checked before the next is taken, so a row or a column that does not exist
        // gives an empty item instead of a failure in the middle of the lambda.
        args.pItem = args.pRow && args.pRow->GetRecord() && args.pColumn
                         ? args.pRow->GetRecord()->GetItem(args.pColumn->GetItemIndex())
                         : nullptr;
        if (args.pRow)
            args.pRow->GetItemMetrics(&args, &m);
        return m;
    };
    const COLORREF navy = RGB(0x0A, 0x24, 0x6A);
    EXPECT_EQ(look(core.GetOrdersGrid(), 0).clrBackground, navy);
    EXPECT_EQ(look(core.GetOrdersGrid(), 0).clrForeground, RGB(0xFF, 0xFF, 0xFF));
    EXPECT_NE(look(core.GetOrdersGrid(), 1).clrBackground, navy) << "not new";
    EXPECT_EQ(look(core.GetFillsGrid(), 0).clrBackground, navy);
    // The window is shown and the grid given the focus, because the colours of a selected row are
    // tested for the focused grid.
    dlg.ShowWindow(SW_SHOW);
    core.GetFillsGrid().SetFocus();
    CXTPReportPaintManager* pm = core.GetFillsGrid().GetPaintManager();
    // The result is not used. Asking for the look of the cell is what makes the paint manager take
    // over the row's colours as its selection colours, which the next lines read.
    look(core.GetFillsGrid(), 0);
    EXPECT_EQ(static_cast<COLORREF>(pm->m_clrHighlight), navy) << "the flagged fill keeps its colours when selected";
    EXPECT_EQ(static_cast<COLORREF>(pm->m_clrHighlightText), RGB(0xFF, 0xFF, 0xFF));
    // Each grid's timer lets its own rows go; the other grid keeps its flags.
    dlg.SendMessage(WM_TIMER, REPORT_TIMER_FILLS_FLAGS, 0);
    EXPECT_EQ(selected(core.GetFillsGrid(), 3), "000");
    EXPECT_NE(look(core.GetFillsGrid(), 0).clrBackground, navy) << "let go";
    // The flags are gone, so this row is selected as a customer would select it. Its selection
    // text colour should now be the cell's own, or the window text colour when the cell names
    // none.
    core.GetFillsGrid().GetSelectedRows()->Add(core.GetFillsGrid().GetRows()->GetAt(1));
    const XTP_REPORTRECORDITEM_METRICS own = look(core.GetFillsGrid(), 1);
    EXPECT_EQ(static_cast<COLORREF>(pm->m_clrHighlightText),
              own.clrForeground != XTP_REPORT_COLOR_DEFAULT ? own.clrForeground : pm->m_clrWindowText.GetValue())
        << "a selected fill in its own text colour";
    core.GetFillsGrid().GetSelectedRows()->Clear();
    // The timer of the fills has run, and the orders must still be flagged. One timer for both
    // would clear them too early.
    EXPECT_EQ(selected(core.GetOrdersGrid(), 4), "1010");
    dlg.SendMessage(WM_TIMER, REPORT_TIMER_ORDERS_FLAGS, 0);
    EXPECT_EQ(selected(core.GetOrdersGrid(), 4), "0000");
    dlg.DestroyWindow();
}

// Drives the check menu from the button to the rows. A responder takes the place of the customer:
// it is given the popup menu and returns the command that was chosen.
TEST_F(ControllerTest, CheckMenuChecksBySide) {
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 900, 400)));
    CTradeReportCore& core = *dlg.GetCore();
    CTradeReportController* orders = core.GetOrdersController();
    RecordList* list = Stock({{"B1", "B", "0", "10", "1000", "3"},
                              {"S1", "S", "0", "10", "1000", "3"},
                              {"B2", "B", "0", "10", "1000", "0"}});
    orders->LoadList(list);
    list->Release();
    EXPECT_EQ(core.GetCheckMenuButton().GetMenu().GetMenuItemCount(), 4);
    auto marks = [&] {
        std::string s;
        for (int i = 0; i < orders->GetRowCount(); ++i)
            s += orders->IsRowChecked(i) ? '1' : '0';
        return s;
    };
    // The cases run one after another on the same rows. Choosing nothing (0) or a command that is
    // not in the menu must leave the marks alone, which are "000" from the case before.
    const struct {
        UINT chosen;
        const char* marks;
    } cases[] = {{ID_REPORT_CHECK_ALL, "110"}, {ID_REPORT_CHECK_SELL, "010"}, {ID_REPORT_CHECK_BUY, "100"},
                 {ID_REPORT_UNCHECK_ALL, "000"}, {0, "000"}, {12345, "000"}};
    for (const auto& k : cases) {
        UINT asked = 0;
        // The responder refers to `asked` and `k`, which last for one pass of the loop only. It is
        // taken out again right after the click, before they go.
        win32ui::SetPopupMenuResponder([&](HMENU menu) {
            asked = static_cast<UINT>(::GetMenuItemCount(menu));
            return k.chosen;
        });
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPORT_CHECK_MENU, BN_CLICKED), 0);
        win32ui::SetPopupMenuResponder(nullptr);
        EXPECT_EQ(asked, 4u) << "the button drops the check menu";
        EXPECT_EQ(marks(), k.marks) << k.chosen;
    }
    dlg.DestroyWindow();
}

// A click on the check column's header checks every row, the next one
// unchecks them; after the layout is rebuilt the next click checks again.
TEST_F(ControllerTest, TheCheckColumnsHeaderAlternatesAndARebuildStartsOver) {
    CTradeReportModeData mode;
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 900, 400)));
    CTradeReportCore& core = *dlg.GetCore();
    CTradeReportController* orders = core.GetOrdersController();
    RecordList* list = Stock({{"B1", "B", "0", "10", "1000", "3"}, {"S1", "S", "0", "10", "1000", "3"}});
    orders->LoadList(list);
    list->Release();
    auto marks = [&] {
        std::string s;
        for (int i = 0; i < orders->GetRowCount(); ++i)
            s += orders->IsRowChecked(i) ? '1' : '0';
        return s;
    };
    CDatReportCtrl& grid = core.GetOrdersGrid();
    // The header has to be laid out by a drawing before a point on it can be tested; until then
    // HitTest has no column positions to go by.
    grid.RedrawControl();
    grid.UpdateWindow();
    CPoint header(-1, -1);
    // Looks for the check column from the upper left corner, pixel by pixel, and stops at the
    // first hit. The click goes 4 pixels further in each direction, away from the column's edge,
    // where a press might mean resizing.
    for (int y = 0; y < 40 && header.x < 0; ++y)
        for (int x = 0; x < 200 && header.x < 0; ++x)
            if (CXTPReportColumn* c = grid.GetReportHeader()->HitTest(CPoint(x, y));
                c && c->GetItemIndex() == orders->GetCheckColumn())
                header = CPoint(x + 4, y + 4);
    ASSERT_GE(header.x, 0) << "the check column's header";
    auto click = [&] {
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(header.x, header.y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(header.x, header.y));
        win32ui::PumpPendingMessages();
    };
    click();
    EXPECT_EQ(marks(), "11");
    click();
    EXPECT_EQ(marks(), "00");
    click();
    EXPECT_EQ(marks(), "11");
    dlg.SendMessage(WM_COMMAND, ID_REPORT_RELAYOUT, 0);
    // The rows are cleared by command first, so that the checks seen after the click can only come
    // from the click itself.
    core.OnCheckCommand(ID_REPORT_UNCHECK_ALL);
    click();
    EXPECT_EQ(marks(), "11") << "after a rebuild the next click checks";
    dlg.DestroyWindow();
}

// The pane's close button is made by the set-up and taken away (hidden and
// disabled) on request; the market buttons are at least a picture's size.
TEST_F(ControllerTest, TheCloseButtonComesAndGoesAndTheMarketButtonsKeepTheirSize) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, 0, 0, 900, 300, nullptr, nullptr));
    CTradeReportModeData mode;
    mode.SetLayout(2);
    CTradeReportPane pane(&mode);
    ASSERT_TRUE(pane.Create(&parent, CRect(0, 0, 900, 260), 100));
    CTradeReportCore& core = *pane.GetCore();
    HWND close = ::GetDlgItem(pane.GetSafeHwnd(), IDC_REPORT_CLOSE);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(close));
    // A drawn close glyph, no caption.
    EXPECT_NE(dynamic_cast<CVariantButton*>(CWnd::FromHandlePermanent(close)), nullptr);
    EXPECT_EQ(::GetWindowTextLength(close), 0);
    EXPECT_EQ(::GetWindowLong(close, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    // The button is hidden and disabled but not destroyed, so the handle taken above is still good
    // for the checks that follow.
    core.CreateCloseButton(FALSE);
    EXPECT_FALSE(::GetWindowLong(close, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::IsWindowEnabled(close));
    for (UINT id : {IDC_REPORT_MARKET_STOCK, IDC_REPORT_MARKET_FUTOPT, IDC_REPORT_MARKET_OVERSEAS}) {
        CRect rc;
        ::GetWindowRect(::GetDlgItem(pane.GetSafeHwnd(), static_cast<int>(id)), &rc);
        EXPECT_GE(rc.Width(), 48) << id;
        EXPECT_GE(rc.Height(), 16) << id;
    }
    pane.DestroyWindow();
    parent.DestroyWindow();
}

// The overseas fills stand their 13 columns in the order of the fill's
// record: its market, side, currency and symbol first.
TEST_F(ControllerTest, OverseasFillsColumnsStandInTheirOrder) {
    CTradeReportModeData mode;   // the orders grid alone: no style rearranges the fills
    CTradeReportDlg dlg(&mode);
    ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 1200, 400)));
    CTradeReportCore& core = *dlg.GetCore();
    // Building a market's grids also replaces the controllers. The fills controller is therefore
    // asked for again afterwards and has to be the overseas one.
    core.BuildOverseasGrids();
    EXPECT_NE(dynamic_cast<CHKMatchController*>(core.GetFillsController()), nullptr);
    // Collects the item index of each column by its position from left to right. The index stays
    // with a column when it is moved, so the list shows the arrangement.
    std::vector<int> shown;
    CXTPReportColumns* columns = core.GetFillsGrid().GetColumns();
    for (int i = 0; i < columns->GetCount(); ++i)
        shown.push_back(columns->GetAt(i)->GetItemIndex());
    EXPECT_EQ(shown, (std::vector<int> {6, 3, 9, 2, 5, 4, 1, 10, 11, 7, 8, 0, 12}));
    EXPECT_EQ(columns->GetVisibleColumnsCount(), 13);
    core.BuildStockGrids();
    // Going back to stock leaves 8 columns, not 13 plus 8: the columns of the earlier market have
    // to be removed first.
    EXPECT_EQ(core.GetFillsGrid().GetColumns()->GetCount(), 8);
    dlg.DestroyWindow();
}

// Link cells and the detail button, clicked in the grid as the customer
// clicks them: the mouse goes to the orders grid, the grid tells the report.
class ReportLinksTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // Each message box is answered with its default button and its text is added to `texts`.
        // The tests read there what the report said, and nothing waits for a person.
        boxes.Install(qvSetMessageResponder, sorvik::test::AnswerDefault(&texts));
        mode.SetLayout(0);
        // The window is made wide because CellPoint can only find cells inside the client area,
        // and some tests click columns far to the right.
        ASSERT_TRUE(dlg.Create(nullptr, CRect(0, 0, 1500, 400)));
        core = dlg.GetCore().get();
    }
    void TearDown() override {
        // Closes the detail and message windows a test left open, latest first, until none is
        // left. The count of open windows is program-wide and would otherwise be wrong in the next
        // test.
        while (CWnd* w = qvTradeViewLastWindow())
            w->DestroyWindow();
        dlg.DestroyWindow();
        ControllerTest::TearDown();
    }
    // A point inside the cell of a grid row and column (item index).
    static bool CellPoint(CDatReportCtrl* grid, int row, int column, CPoint* out) {
        CRect rc;
        grid->GetClientRect(&rc);
        // The coarse steps of 2 and 3 pixels keep the search short. The first point that answers
        // is close to the cell's upper left corner.
        for (int y = rc.top; y < rc.bottom; y += 2)
            for (int x = rc.left; x < rc.right; x += 3) {
                CXTPReportHitTestInfo info;
                if (grid->HitTest(CPoint(x, y), &info) && info.pRow && info.pColumn &&
                    info.pRow->GetIndex() == row && info.pColumn->GetItemIndex() == column) {
                    // the middle of the cell, where its text starts and its button sits
                    auto inCell = [&](int px, int py) {
                        CXTPReportHitTestInfo at;
                        return grid->HitTest(CPoint(px, py), &at) && at.pRow && at.pColumn &&
                               at.pRow->GetIndex() == row && at.pColumn->GetItemIndex() == column;
                    };
                    // Walks right and down to the far edges of the cell. The result is half way
                    // down; across it is the middle, except for columns 10, 11 and 13, where it is
                    // 6 pixels from the left so that it lands on the text. From x = 100 and right
                    // = 159 this gives 129, or 106 in those three columns.
                    int right = x, bottom = y;
                    while (right + 1 < rc.right && inCell(right + 1, y))
                        ++right;
                    while (bottom + 1 < rc.bottom && inCell(x, bottom + 1))
                        ++bottom;
                    *out = CPoint(column == 11 || column == 10 || column == 13 ? x + 6 : (x + right) / 2,
                                  (y + bottom) / 2);
                    return true;
                }
            }
        return false;
    }
    bool Click(int row, int column) {
        CDatReportCtrl* grid = core->GetOrdersController()->GetGrid();
        // Loading or sorting may have changed the rows since the last drawing. Drawing first makes
        // the hit test and the click agree with what is shown.
        grid->RedrawControl();
        grid->UpdateWindow();
        CPoint pt;
        if (!CellPoint(grid, row, column, &pt))
            return false;
        // A click takes both messages, press and release. Anything the grid posts in answer is
        // handled before the method returns, so a test can look at the result at once.
        grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        grid->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        win32ui::PumpPendingMessages();
        return true;
    }
    static std::string Title() {
        // Without an open window the title is an empty text, so a test that expected a window
        // fails on the comparison and not on a null pointer.
        CWnd* w = qvTradeViewLastWindow();
        CString s;
        if (w)
            w->GetWindowText(s);
        return s.GetString();
    }

    // Declared before the responder that writes to it, and so destroyed after it. The mode data
    // likewise has to come before the dialog, which is given its address.
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
    CTradeReportModeData mode;
    CTradeReportDlg dlg {&mode};
    // Borrowed from the dialog, which owns it; it is good only while `dlg` exists. The controllers
    // it returns are replaced on a change of market.
    CTradeReportCore* core = nullptr;
};

// The state cell is a link only when the broker refused the order. R1 has the code E12 and opens a
// window; A2 has the code "0", and although its state cell shows a text as well, there is nothing
// behind it.
TEST_F(ReportLinksTest, RefusedStockOrderOpensItsMessageAndAnAcceptedOneHasNoLink) {
    auto* list = new RecordList;
    list->records.push_back(StockRecord({"R1", "B", "0", "590", "1000", "0"}));
    // The refused order carries the broker's code and message; the accepted
    // one code "0", and its state text is no message at all.
    list->records[0]->Member(TSOrderRecord::Code) = "E12";
    list->records[0]->Member(TSOrderRecord::CodeMsg) = "價格超過漲跌停";
    list->records.push_back(StockRecord({"A2", "B", "0", "590", "1000", "3"}));
    list->records[1]->Member(TSOrderRecord::Code) = "0";
    list->records[1]->Member(TSOrderRecord::StateMsg) = "委託成功";
    CTradeReportController* orders = core->GetOrdersController();
    ASSERT_TRUE(orders->LoadList(list));
    list->Release();

    EXPECT_TRUE(orders->IsLinkCell(11, 0));
    EXPECT_FALSE(orders->IsLinkCell(11, 1)) << "result state 1: no link";
    EXPECT_FALSE(orders->IsLinkCell(10, 0)) << "only the state column links";
    CPoint pt;
    ASSERT_TRUE(CellPoint(orders->GetGrid(), 0, 11, &pt));
    EXPECT_TRUE(orders->HitTestLink(pt));
    ASSERT_TRUE(CellPoint(orders->GetGrid(), 1, 11, &pt));
    EXPECT_FALSE(orders->HitTestLink(pt));

    // The accepted order is clicked first, while no window is open. The count of 0 then proves
    // that this click opened nothing.
    ASSERT_TRUE(Click(1, 11));
    EXPECT_EQ(qvTradeViewOpenWindowCount(), 0) << "an accepted order's state is no link";
    ASSERT_TRUE(Click(0, 11));
    ASSERT_EQ(qvTradeViewOpenWindowCount(), 1);
    EXPECT_EQ(Title(), "委託訊息");
    // The stock message has a window of its own, so no message box may appear. The overseas report
    // does it the other way round.
    EXPECT_TRUE(texts.empty());

    // What the message window lists for the order.
    auto v = orders->GetRowValue(0);
    ASSERT_TRUE(v);
    CReportOrderText text;
    CTradeViewLines lines;
    // Asks directly for the lines the window is made of. They are joined as item=value pairs, so
    // names, values and their order are compared in one go.
    ASSERT_TRUE(text.Describe(TRADEVIEW_ERRMSG, 1, "SIM", v->order.get(), nullptr, lines));
    std::string all;
    for (const auto& [item, value] : lines)
        all += std::string(item.GetString()) + "=" + value.GetString() + ";";
    EXPECT_EQ(all, "委託書號=R1;商品=2330;錯誤代碼=E12;錯誤訊息=價格超過漲跌停;");
    // An order without any content gives no lines, and FALSE tells the caller that there is no
    // window to open.
    CReportOrder empty;
    lines.clear();
    EXPECT_FALSE(text.Describe(TRADEVIEW_ERRMSG, 1, "SIM", &empty, nullptr, lines)) << "nothing to show";
}

// The detail button does not depend on permissions: D1 has "0" and still opens its window. For a
// two-leg futures order it works on the first line only.
TEST_F(ReportLinksTest, DetailButtonOpensTheOrderOfStockAndFuturesRows) {
    CTradeReportController* orders = core->GetOrdersController();
    RecordList* stock = Stock({{"D1", "B", "0", "590.50", "3000", "0"}});
    ASSERT_TRUE(orders->LoadList(stock));
    stock->Release();
    ASSERT_TRUE(Click(0, 18));
    ASSERT_EQ(qvTradeViewOpenWindowCount(), 1) << "the stock detail button works on any row";
    EXPECT_EQ(Title(), "委託明細");
    // Closes the stock window, so that the count for the futures part starts again at 0.
    qvTradeViewLastWindow()->DestroyWindow();

    core->OnMarketButton(REPORT_MARKET_FUTOPT);
    // The change of market replaced the controller, so the pointer from before must not be used
    // any more.
    orders = core->GetOrdersController();
    auto* fut = new RecordList;
    fut->records.push_back(FutRecord("F1", "3", "35"));   // a two-leg order: two rows
    ASSERT_TRUE(orders->LoadList(fut));
    fut->Release();
    ASSERT_EQ(orders->GetRowCount(), 2);
    // The orders-only layout leaves the futures detail column out; shown here
    // to click it.
    orders->GetGrid()->GetColumns()->Find(16)->SetVisible(TRUE);
    orders->GetGrid()->Populate();
    ASSERT_TRUE(Click(1, 16));
    EXPECT_EQ(qvTradeViewOpenWindowCount(), 0) << "the second leg's line has no detail";
    ASSERT_TRUE(Click(0, 16));
    ASSERT_EQ(qvTradeViewOpenWindowCount(), 1);
    EXPECT_EQ(Title(), "委託明細");

    core->OnMarketButton(REPORT_MARKET_OVERSEAS);
    EXPECT_FALSE(core->GetOrdersController()->OpenOrderDetail(0)) << "overseas orders have no detail window";
    EXPECT_TRUE(texts.empty());
}

// Without a trade login the query button queries nothing and says so, with
// the focus in the account box; a result of no grid only enables the buttons.
TEST_F(ReportLinksTest, TheQueryButtonWithoutALoginSaysSo) {
    texts.clear();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPORT_QUERY, BN_CLICKED), 0);
    CString notLoggedIn;
    notLoggedIn.LoadString(37449);
    // Exactly one message, and it is compared with the string resource instead of a fixed text, so
    // it holds for whichever edition is selected.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front(), notLoggedIn.str());
    EXPECT_EQ(::GetFocus(), core->GetAccountBox().GetSafeHwnd());
    EXPECT_FALSE(core->IsQueryRunning());
    // The button is disabled by hand to stand for a running query. The result that follows names
    // no known grid (7), and it must give the button back all the same, or the customer could not
    // ask again.
    core->GetQueryButton().EnableWindow(FALSE);
    dlg.SendMessage(WM_TRADEREPORT_DONE, 0, 7);
    EXPECT_TRUE(core->GetQueryButton().IsWindowEnabled());
}

// The report's own notices (flags 0) come with the exclamation mark, as every
// notice of the program without an icon of its own.
TEST_F(ReportLinksTest, TheQueryButtonsNoticeCarriesTheExclamationMark) {
    std::vector<UINT> types;
    sorvik::test::ScopedResponder icons(qvSetMessageResponder, [&types](const QvMessageBox& box) {
        // Notes the type flags of the box, which the fixture's own responder does not keep; that
        // one records only the texts.
        types.push_back(box.type);
        return box.defaultAnswer;
    });
    core->OnQuery();
    ASSERT_EQ(types.size(), 1u);
    // Icon and buttons share one number, so each is cut out with its mask before it is compared.
    EXPECT_EQ(types.front() & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(types.front() & MB_TYPEMASK, static_cast<UINT>(MB_OK));
}

// The report passes a tip request to the controller whose grid the window handle belongs to. The
// answer -1 means no tip, and it is expected for an empty grid, for a window that is not the
// controller's own and for a missing point.
TEST_F(ReportLinksTest, ACellsTipIsItsTextAndOnlyItsOwnGridAnswers) {
    RecordList* list = Stock({{"P1", "B", "0", "590.50", "3000", "3"}});
    CTradeReportController* orders = core->GetOrdersController();
    ASSERT_TRUE(orders->LoadList(list));
    list->Release();
    CDatReportCtrl* grid = orders->GetGrid();
    CPoint pt;
    ASSERT_TRUE(CellPoint(grid, 0, 4, &pt));
    char buffer[DAT_TOOLTIP_MAX] = "";
    TOOLINFO info {};
    // The text is copied into the buffer that the caller provides here, so it has to be
    // DAT_TOOLTIP_MAX characters long.
    info.lpszText = buffer;
    EXPECT_NE(core->OnToolTip(grid->GetSafeHwnd(), &pt, &info), -1);
    EXPECT_STREQ(buffer, "2330");
    EXPECT_EQ(core->OnToolTip(core->GetFillsGrid().GetSafeHwnd(), &pt, &info), -1) << "the fills grid is empty";
    EXPECT_EQ(core->GetFillsController()->GetToolTip(grid->GetSafeHwnd(), pt, &info), -1) << "not its grid";
    EXPECT_EQ(core->OnToolTip(grid->GetSafeHwnd(), nullptr, &info), -1);
}

// For overseas orders the link opens no window: the broker's code and message appear in a message
// box. H1 has code "0" and is no link, H2 has E04 and is one.
TEST_F(ReportLinksTest, OverseasLinkShowsTheBrokersCodeAndMessage) {
    core->OnMarketButton(REPORT_MARKET_OVERSEAS);
    CTradeReportController* orders = core->GetOrdersController();
    auto* list = new RecordList;
    list->records.push_back(OverseasOrderRecord({"H1", "B", "1", "101500", "3"}));
    list->records.push_back(OverseasOrderRecord({"H2", "B", "4", "101000", "0"}));
    // The broker's code and message of the order's last request (members 25
    // and 26); the accepted order's code is "0".
    list->records[0]->Member(25) = "0";
    list->records[1]->Member(25) = "E04";
    list->records[1]->Member(26) = "餘額不足";
    ASSERT_TRUE(orders->LoadList(list));
    list->Release();
    ASSERT_EQ(orders->GetRowCount(), 2);
    // The list is regrouped on loading, so the row of the refused order is looked up by its
    // number. With two rows, 1 - refused is the other one.
    const int refused = orders->GetRowValue(0)->order->OrderNo == "H2" ? 0 : 1;
    ASSERT_TRUE(Click(1 - refused, 13));
    EXPECT_TRUE(texts.empty()) << "result state 1: no link";
    ASSERT_TRUE(Click(refused, 13));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "錯誤代碼:E04\n錯誤訊息:餘額不足");
    EXPECT_EQ(qvTradeViewOpenWindowCount(), 0);
}

// A click in an order's check cell ticks the order and the next click clears
// it, in the orders grid of every market; the box of an order that cannot be
// cancelled does not tick.
TEST_F(ReportLinksTest, AClickInACheckCellTicksTheOrder) {
    struct Case {
        int market;
        int column;
    };
    // The check column has another place in each market: 2 for stock, 1 for futures and 0 for
    // overseas. It is compared with the controller's own answer before it is used for clicking.
    for (const Case& k : {Case {REPORT_MARKET_STOCK, 2}, Case {REPORT_MARKET_FUTOPT, 1},
                          Case {REPORT_MARKET_OVERSEAS, 0}}) {
        SCOPED_TRACE(::testing::Message() << "market " << k.market);
        core->OnMarketButton(k.market);
        CTradeReportController* orders = core->GetOrdersController();
        ASSERT_TRUE(orders);
        ASSERT_EQ(orders->GetCheckColumn(), k.column);
        auto* list = new RecordList;
        if (k.market == REPORT_MARKET_STOCK) {
            list->records.push_back(StockRecord({"K1", "B", "0", "590", "1000", "3"}));
            list->records.push_back(StockRecord({"K2", "B", "0", "590", "1000", "0"}));
        } else if (k.market == REPORT_MARKET_FUTOPT) {
            list->records.push_back(FutRecord("K1", "0", "17500"));
            list->records.push_back(FutRecord("K2", "0", "17400"));
            // FutRecord gives permissions "3" to each order, so the right to cancel K2 is taken
            // away afterwards.
            list->records.back()->Member(TSFutOrderRecord::Permissions) = "0";
        } else {
            // K1 gets the later time because overseas orders are listed newest first. That keeps
            // K1 in row 0, as in the other two markets.
            list->records.push_back(OverseasOrderRecord({"K1", "B", "2", "101500", "1"}));
            list->records.push_back(OverseasOrderRecord({"K2", "B", "2", "101000", "0"}));
        }
        ASSERT_TRUE(orders->LoadList(list));
        list->Release();
        ASSERT_EQ(Rows(*orders), "K1 K2 ");
        ASSERT_TRUE(Click(0, k.column));
        EXPECT_TRUE(orders->IsRowChecked(0)) << "ticked";
        ASSERT_TRUE(Click(0, k.column));
        EXPECT_FALSE(orders->IsRowChecked(0)) << "cleared";
        ASSERT_TRUE(Click(1, k.column));
        EXPECT_FALSE(orders->IsRowChecked(1)) << "an order that cannot be cancelled";
    }
}

// A click on a column's header, where the grid shows it.
void ClickHeader(CDatReportCtrl& grid, CXTPReportColumn* column) {
    // The column's rectangle is worked out when the grid is drawn, so the drawing has to come
    // before GetRect.
    grid.RedrawControl();
    grid.UpdateWindow();
    const CPoint pt = column->GetRect().CenterPoint();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    win32ui::PumpPendingMessages();
}

// A click on the overseas long-life column's header puts the orders that are
// good till a date apart from the others, the next click puts them first.
TEST_F(ReportLinksTest, TheLongLifeHeaderSortsTheLongLifeOrdersTogether) {
    core->OnMarketButton(REPORT_MARKET_OVERSEAS);
    CTradeReportController* orders = core->GetOrdersController();
    auto* list = new RecordList;
    list->records.push_back(OverseasOrderRecord({"H1", "B", "2", "101500", "1"}));
    list->records.push_back(OverseasOrderRecord({"H2", "B", "2", "101000", "1"}));
    list->records.back()->Member(34) = "20270115";
    list->records.push_back(OverseasOrderRecord({"H3", "B", "2", "100500", "1"}));
    ASSERT_TRUE(orders->LoadList(list));
    list->Release();
    ASSERT_EQ(Rows(*orders), "H1 H2 H3 ");
    CDatReportCtrl& grid = core->GetOrdersGrid();
    CXTPReportColumn* column = grid.GetColumns()->Find(19);
    ASSERT_TRUE(column && column->IsVisible());
    auto clickHeader = [&] { ClickHeader(grid, column); };
    clickHeader();
    EXPECT_EQ(orders->GetSortColumn(), 19);
    EXPECT_EQ(orders->GetSortStatus(), 1);
    // The key is only whether an order is good till a date. H1 and H3 have none and come first in
    // their list order, H2 follows.
    EXPECT_EQ(Rows(*orders), "H1 H3 H2 ");
    clickHeader();
    EXPECT_EQ(orders->GetSortStatus(), -1);
    // Turned round, H2 leads, but H1 still stands before H3: equal keys keep the list order in
    // both directions and are not simply reversed.
    EXPECT_EQ(Rows(*orders), "H2 H1 H3 ");
}

// The good-till date column sorts by the date shown, orders without one
// first; a second click turns the order round.
TEST_F(ReportLinksTest, TheGoodTillDateHeaderSortsByTheDate) {
    core->OnMarketButton(REPORT_MARKET_OVERSEAS);
    CTradeReportController* orders = core->GetOrdersController();
    auto* list = new RecordList;
    list->records.push_back(OverseasOrderRecord({"H1", "B", "2", "101500", "1"}));
    list->records.back()->Member(34) = "20270115";
    list->records.push_back(OverseasOrderRecord({"H2", "B", "2", "101000", "1"}));
    list->records.push_back(OverseasOrderRecord({"H3", "B", "2", "100500", "1"}));
    list->records.back()->Member(34) = "20270110";
    ASSERT_TRUE(orders->LoadList(list));
    list->Release();
    ASSERT_EQ(Rows(*orders), "H1 H2 H3 ");
    CDatReportCtrl& grid = core->GetOrdersGrid();
    CXTPReportColumn* column = grid.GetColumns()->Find(20);
    ASSERT_TRUE(column);
    // The column is made visible for the test, as a hidden header could not be clicked.
    column->SetVisible(TRUE);
    auto clickHeader = [&] { ClickHeader(grid, column); };
    clickHeader();
    ASSERT_EQ(orders->GetSortColumn(), 20);
    // H2 has no date and comes first, then H3 with 10 January and H1 with 15 January 2027.
    EXPECT_EQ(Rows(*orders), "H2 H3 H1 ");
    clickHeader();
    EXPECT_EQ(Rows(*orders), "H1 H3 H2 ");
}

// Starting a query empties the stock and overseas fills grids at once, even
// when nothing can be asked; the futures fills grid keeps its rows until the
// answer comes. Overseas notices of either kind ask the list again.
TEST_F(ControllerTest, StockAndOverseasFillsEmptyWhenAQueryStarts) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_FILLS);
    // Makes a list with one fill and passes its single reference to the caller, who has to release
    // it.
    auto fillList = [](const char* no) {
        auto* list = new RecordList;
        auto r = std::make_unique<TSMatchRecord>();
        r->Member(1) = "9801234";
        r->Member(5) = "20261217";
        r->Member(6) = "0";
        r->Member(7) = "2330";
        r->Member(9) = "B";
        r->Member(11) = "100";
        r->Member(12) = "1000";
        r->Member(14) = no;
        list->records.push_back(std::move(r));
        return list;
    };
    {
        CStockMatchController c(&grid, &owner);
        RecordList* list = fillList("M1");
        c.LoadList(list);
        list->Release();
        ASSERT_EQ(grid.GetRows()->GetCount(), 1);
        // The account is the right one and the count is 0, which means that nothing was filled.
        // There is no reason to ask for the fills again, so the row must stay.
        TradeNotice noFills {};
        std::strcpy(noFills.account, "9801234");
        EXPECT_FALSE(c.UpdateOrder(&noFills)) << "an order without fills";
        EXPECT_EQ(grid.GetRows()->GetCount(), 1) << "leaves the fills grid alone";
        owner.hasAccount = FALSE;
        EXPECT_FALSE(c.Query(TRUE));
        // The rows go even though the query itself fails for want of an account. Otherwise the
        // fills of the former account would stay on view.
        EXPECT_EQ(grid.GetRows()->GetCount(), 0) << "emptied before the account is looked at";
        owner.hasAccount = TRUE;
        EXPECT_FALSE(c.Query(FALSE)) << "no service object";
        EXPECT_EQ(grid.GetRows()->GetCount(), 0);
    }
    {
        owner.kind = VTP_ACC_FUTOPT;
        CFutOptMatchController c(&grid, &owner);
        auto* list = new RecordList;
        auto r = std::make_unique<TSFutMatchRecord>();
        r->Member(TSFutMatchRecord::AID) = "F001";
        r->Member(TSFutMatchRecord::CommID) = "TXFF6";
        r->Member(TSFutMatchRecord::BS) = "B";
        r->Member(TSFutMatchRecord::OrderNo) = "FM1";
        list->records.push_back(std::move(r));
        c.LoadList(list);
        list->Release();
        const int shown = grid.GetRows()->GetCount();
        ASSERT_GT(shown, 0);
        // The query fails here too, as there is no service object. The futures grid keeps the rows
        // it had, in contrast to the stock grid above.
        EXPECT_FALSE(c.Query(TRUE));
        EXPECT_EQ(grid.GetRows()->GetCount(), shown) << "futures fills stay until the answer";
    }
    {
        owner.kind = VTP_ACC_OVERSEAS;
        CHKMatchController c(&grid, &owner);
        auto* list = new RecordList;
        list->records.push_back(OverseasFillRecord("H1", "378.2", "100", "45.50"));
        c.LoadList(list);
        list->Release();
        ASSERT_EQ(grid.GetRows()->GetCount(), 1);
        TradeNotice n {};
        std::strcpy(n.account, "9801234");
        EXPECT_FALSE(c.AddOrders(&n)) << "no service object to ask";
        // The empty grid is the proof that the notice started a query, which itself cannot go on
        // without a service object.
        EXPECT_EQ(grid.GetRows()->GetCount(), 0) << "a several-order notice asks the fills again";
        EXPECT_FALSE(c.AddOrders(nullptr));
    }
}

// The futures and options grids start keyed by their first column, and a
// column past their last keyed one leaves the rows unkeyed. The check box of
// an order that cannot be cancelled cannot be checked.
TEST_F(ControllerTest, SortColumnsAndRecordNumbersOfEachMarket) {
    owner.kind = VTP_ACC_FUTOPT;
    MakeGrid(REPORT_MARKET_FUTOPT, REPORT_GRID_ORDERS);
    // Three controllers share one grid without getting in each other's way, because the sort
    // column belongs to the controller.
    CFutOptOrderController orders(&grid, &owner);
    CFutOptMatchController fills(&grid, &owner);
    CStockOrderController stock(&grid, &owner);
    EXPECT_EQ(orders.GetSortColumn(), 0);
    EXPECT_EQ(fills.GetSortColumn(), 0);
    EXPECT_EQ(stock.GetSortColumn(), -1);
    // SetSortColumn returns 1 even when the column has no key. The column kept is then -1, as for
    // 17 in the futures orders, whose last keyed one is 16, and for 8 in the futures fills, whose
    // last one is 7.
    const struct {
        CTradeReportController* c;
        int column;
        int taken;
    } cases[] = {{&orders, 16, 16}, {&orders, 17, -1}, {&orders, 5, 5}, {&fills, 7, 7},
                 {&fills, 8, -1},   {&stock, 18, 18},  {&stock, 3, 3}};
    for (const auto& k : cases) {
        EXPECT_EQ(k.c->SetSortColumn(k.column, TRUE), 1);
        EXPECT_EQ(k.c->GetSortColumn(), k.taken) << k.column;
    }

    auto* list = new RecordList;
    list->records.push_back(FutRecord("F1", "0", "17500"));
    list->records.push_back(FutRecord("F2", "3", "35"));
    list->records.push_back(FutRecord("F3", "0", "100"));
    list->records.back()->Member(TSFutOrderRecord::Permissions) = "0";
    orders.LoadList(list);
    list->Release();
    EXPECT_EQ(orders.GetRecordIndex(0), 0);
    // The rows are F1, F2, F2' and F3, so row 3 belongs to the third record, number 2. The second
    // line of F2 does not count.
    EXPECT_EQ(orders.GetRecordIndex(3), 2) << "the record, in list order";
    EXPECT_EQ(orders.GetRowCheck(3), -1) << "no box to check for an order that cannot be cancelled";
    EXPECT_EQ(orders.GetRowCheck(0), 0);
    orders.SetSortColumn(5, TRUE);
    orders.Sort(1);
    EXPECT_EQ(Rows(orders), "F2 F2' F3 F1 ");
    // Under the sort the number is the order's position in the view and no longer in the list. F2
    // fills rows 0 and 1 and has the number 0 twice, then F3 has 1 and F1 has 2.
    EXPECT_EQ(orders.GetRecordIndex(0), 0) << "the order's place in the sorted view";
    EXPECT_EQ(orders.GetRecordIndex(1), 0);
    EXPECT_EQ(orders.GetRecordIndex(2), 1);
    EXPECT_EQ(orders.GetRecordIndex(3), 2);

    RecordList* rows = Stock({{"A1", "B", "0", "590", "1000", "3"}, {"A2", "B", "0", "10", "1000", "3"}});
    stock.LoadList(rows);
    rows->Release();
    stock.SetSortColumn(6, TRUE);
    stock.Sort(1);
    EXPECT_EQ(Rows(stock), "A2 A1 ");
    EXPECT_EQ(stock.GetRecordIndex(0), 0) << "stock rows are numbered by row";
    EXPECT_EQ(stock.GetRecordIndex(1), 1);
}

// The overseas long-life column is a check item of its own: it shows whether
// the order is good till a date and cannot be toggled; the check column
// keeps the row's check mark.
TEST_F(ControllerTest, OverseasLongLifeColumnShowsTheOrdersOwnState) {
    owner.kind = VTP_ACC_OVERSEAS;
    MakeGrid(REPORT_MARKET_OVERSEAS, REPORT_GRID_ORDERS);
    CHKOrderController c(&grid, &owner);
    auto* list = new RecordList;
    list->records.push_back(OverseasOrderRecord({"H1", "B", "2", "101500", "1"}));
    list->records.push_back(OverseasOrderRecord({"H2", "B", "2", "101000", "1"}));
    list->records.back()->Member(34) = "20270115";
    c.LoadList(list);
    list->Release();
    ASSERT_EQ(Rows(c), "H1 H2 ");
    ASSERT_TRUE(c.ToggleRowCheck(0));
    // Set to TRUE on purpose, so that the FALSE expected below can only come from GetCellCheck.
    BOOL editable = TRUE;
    EXPECT_EQ(c.GetCellCheck(0, 19, &editable), 0);
    EXPECT_FALSE(editable) << "the long-life column is never toggled";
    EXPECT_EQ(c.GetCellCheck(1, 19, &editable), 1) << "good till 2027/01/15";
    EXPECT_FALSE(editable);
    // Row 0 was ticked but has no good-till date, and row 1 is the other way round. The two
    // columns thus give opposite answers, and a mix-up between them would be seen.
    EXPECT_EQ(c.GetCellCheck(0, 0, &editable), 1) << "the check column shows the check mark";
    EXPECT_TRUE(editable);
    EXPECT_EQ(c.GetCellCheck(1, 0, &editable), 0);
    EXPECT_TRUE(editable);

    // The quick report's twin keeps the column as its row was built.
    CQuickHKOrderController quick(&grid, &owner);
    auto* again = new RecordList;
    again->records.push_back(OverseasOrderRecord({"H2", "B", "2", "101000", "1"}));
    again->records.back()->Member(34) = "20270115";
    quick.LoadList(again);
    again->Release();
    // The order is good till a date, yet the quick report answers 0: it does not work out this
    // cell for each row.
    EXPECT_EQ(quick.GetCellCheck(0, 19, &editable), 0);
    EXPECT_FALSE(editable);
}

// What the shared template row shows in a row's check and action cells as
// that row is drawn: an offered button carries the command and picture its
// controller gives (change of quantity is the bar on futures rows too; a
// waiting overseas order offers its own cancel), a button not offered is
// disabled with the cell's own entry, and the second line of a two-leg order
// has no check box at all.
TEST_F(ControllerTest, DrawnRowsShowTheirOwnButtonsAndBoxes) {
    // "6901 4 on|..." for the buttons of a row's action cell as it is drawn.
    auto drawn = [](CDatReportCtrl& g, int row, int column) {
        CXTPReportRow* r = g.GetRows()->GetAt(row);
        XTP_REPORTRECORDITEM_METRICS m;
        XTP_REPORTRECORDITEM_DRAWARGS args;
        args.pControl = &g;
        args.pRow = r;
        args.pColumn = g.GetColumns()->Find(column);
        if (!r || !args.pColumn)
            return std::string("?");
        args.pItem = r->GetRecord()->GetItem(column);
        // The buttons of the shared row are set for the given row at this moment. They have to be
        // read right after it, because drawing another row overwrites them.
        r->GetItemMetrics(&args, &m);
        std::string s;
        auto* buttons = dynamic_cast<CDatRecItemButton*>(args.pItem);
        for (int i = 0; buttons && i < buttons->GetActions()->GetSize(); ++i) {
            const CActionArg* a = buttons->GetActions()->GetAt(i);
            // Writes command, picture and state of each button, so "6902 9 on|" is an offered
            // change of quantity with picture 9.
            s += std::to_string(a->nActionID) + " " + std::to_string(a->nValue) + (a->bEnabled ? " on|" : " off|");
        }
        return s;
    };

    owner.kind = VTP_ACC_FUTOPT;
    MakeGrid(REPORT_MARKET_FUTOPT, REPORT_GRID_ORDERS);
    {
        CFutOptOrderController c(&grid, &owner);
        auto* list = new RecordList;
        list->records.push_back(FutRecord("F1", "3", "35"));
        list->records.push_back(FutRecord("F2", "0", "17500"));
        list->records.back()->Member(TSFutOrderRecord::Permissions) = "1";
        c.LoadList(list);
        list->Release();
        ASSERT_EQ(Rows(c), "F1 F1' F2 ");
        EXPECT_EQ(drawn(grid, 0, 2), "6901 4 on|6902 9 on|6903 5 on|");
        // The second line shows the entries the cell was built with, such as picture 5 for the
        // quantity, and not what the first line left behind in the shared item.
        EXPECT_EQ(drawn(grid, 1, 2), "6901 4 off|6902 5 off|6903 5 off|") << "the second line";
        EXPECT_EQ(drawn(grid, 2, 2), "6901 4 on|6902 5 off|6903 5 off|");
        EXPECT_TRUE(c.HasCellCheckbox(0, 1));
        EXPECT_FALSE(c.HasCellCheckbox(1, 1)) << "no box on the second line";
        // F2 may be cancelled with permissions "1". HasCellCheckbox answers whether a box is drawn
        // at all, which is a different question from whether it is ticked.
        EXPECT_TRUE(c.HasCellCheckbox(2, 1)) << "a box, though not one to tick";
        // For a column other than the check column the answer is TRUE even on the second line;
        // only the check column takes its box away there.
        EXPECT_TRUE(c.HasCellCheckbox(1, 3)) << "only the check column";
    }

    CDatReportCtrl overseas;
    owner.kind = VTP_ACC_OVERSEAS;
    ASSERT_TRUE(overseas.Create(&parent, 6948, CRect(0, 0, 880, 380), 32, 16, 74, WS_CHILD | WS_VISIBLE));
    int n = 0;
    const SorvikFieldReport* table = TradeReportColumns(REPORT_MARKET_OVERSEAS, REPORT_GRID_ORDERS, &n);
    ASSERT_TRUE(table && CCustomReportHeader::InitHeader(&overseas, table, n));
    // Both overseas controllers have to prepare the cell in the same way. The times fall from H1
    // to H3, so the rows keep the order in which they are added.
    for (bool quick : {false, true}) {
        std::unique_ptr<CTradeReportController> c;
        if (quick)
            c = std::make_unique<CQuickHKOrderController>(&overseas, &owner);
        else
            c = std::make_unique<CHKOrderController>(&overseas, &owner);
        auto* list = new RecordList;
        list->records.push_back(OverseasOrderRecord({"H1", "B", "2", "101500", "8"}));
        list->records.push_back(OverseasOrderRecord({"H2", "B", "2", "101000", "1"}));
        list->records.push_back(OverseasOrderRecord({"H3", "B", "2", "100500", "0"}));
        c->LoadList(list);
        list->Release();
        ASSERT_EQ(Rows(*c), "H1 H2 H3 ");
        EXPECT_EQ(drawn(overseas, 0, 1), "6918 6 on|") << "a waiting order's own cancel";
        EXPECT_EQ(drawn(overseas, 1, 1), "6901 4 on|");
        EXPECT_EQ(drawn(overseas, 2, 1), "6901 4 off|");
        EXPECT_TRUE(c->HasCellCheckbox(0, 0));
        EXPECT_EQ(c->HitTestAction(0, 1, 3, 19), REPORT_ACT_CANCEL_PREORDER);
    }
}

// A quick report grid's tip is the cell of its own grid at the point, also
// when the hit was found in another window (the tip control's); the trade
// report's controller answers only for its own grid's window.
TEST_F(ReportLinksTest, AQuickGridsTipIsTheCellAtThePointWhateverWindowTheHitWasIn) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CQuickStockOrderController quick(&grid, &owner);
    RecordList* list = Stock({{"Q1", "B", "0", "590.50", "3000", "3"}});
    ASSERT_TRUE(quick.LoadList(list));
    list->Release();
    grid.RedrawControl();
    grid.UpdateWindow();
    CPoint pt;
    ASSERT_TRUE(CellPoint(&grid, 0, 4, &pt));
    char buffer[DAT_TOOLTIP_MAX] = "";
    TOOLINFO info {};
    info.lpszText = buffer;
    // Tries the grid's own window, its parent and no window at all. The point is in the grid's
    // coordinates each time, and the answer has to be the same.
    for (HWND hit : {grid.GetSafeHwnd(), parent.GetSafeHwnd(), HWND(nullptr)}) {
        // Both fields are cleared before each try, so that the answer of the pass before cannot be
        // taken for a new one.
        buffer[0] = '\0';
        info.hwnd = nullptr;
        EXPECT_NE(quick.GetToolTip(hit, pt, &info), -1);
        EXPECT_STREQ(buffer, "2330");
        EXPECT_EQ(info.hwnd, grid.GetSafeHwnd()) << "the tool is the grid's";
    }
    CStockOrderController twin(&grid, &owner);
    EXPECT_EQ(twin.GetToolTip(parent.GetSafeHwnd(), pt, &info), -1) << "the trade report's needs its grid's window";
}

// Columns the quick report sorts by other keys than the trade report: its
// stock order grid keeps the list order for the dealer column, its overseas
// fill grid sorts the kind column by the kind code and keeps the list order
// for the source column.
// The quick stock order grid leaves its detail cell as the row built it: the
// button under the point is not filled in; the trade report names 6914. A
// click still finds the detail in both.
TEST_F(ControllerTest, TheQuickStockDetailCellIsNotPreparedPerRow) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    RecordList* list = Stock({{"S1", "B", "0", "590.5", "3000", "3"}});
    CStockOrderController twin(&grid, &owner);
    CQuickStockOrderController quick(&grid, &owner);
    ASSERT_TRUE(twin.LoadList(list));
    ASSERT_TRUE(quick.LoadList(list));
    list->Release();
    CActionArg entry;
    EXPECT_EQ(twin.GetRowAction(0, 18, 0, &entry), 1);
    EXPECT_EQ(entry.nActionID, REPORT_ACT_DETAIL);
    // The entry starts with values that no detail button has. If they are still there afterwards,
    // the quick report has not written to it, although it reports that the button exists.
    CActionArg untouched(0, 0, FALSE);
    EXPECT_EQ(quick.GetRowAction(0, 18, 0, &untouched), 1) << "the button stays as built";
    EXPECT_EQ(untouched.nActionID, 0);
    EXPECT_FALSE(untouched.bEnabled);
    // The detail cell has a single button, so number 1 does not exist and the answer is 0.
    EXPECT_EQ(quick.GetRowAction(0, 18, 1, &untouched), 0);
    EXPECT_EQ(quick.HitTestAction(0, 18, 3, 20), REPORT_ACT_DETAIL);
    EXPECT_EQ(twin.HitTestAction(0, 18, 3, 20), REPORT_ACT_DETAIL);
}

TEST_F(ControllerTest, QuickGridsSortTheirOwnColumnsByTheirOwnKeys) {
    {
        MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
        RecordList* list = Stock({{"S1", "B", "0", "590.5", "3000", "3"},
                                  {"S2", "B", "0", "591", "1000", "3"},
                                  {"S3", "S", "0", "592", "2000", "3"}});
        // The dealers run against the list order: A1 belongs to S2, M5 to S3 and Z9 to S1. Sorting
        // by dealer therefore gives S2 S3 S1, while S1 S2 S3 can only be the list order.
        const char* dealers[] = {"Z9", "A1", "M5"};
        for (size_t i = 0; i < 3; ++i)
            list->records[i]->Member(TSOrderRecord::PromoteBroker) = dealers[i];
        CStockOrderController twin(&grid, &owner);
        CQuickStockOrderController quick(&grid, &owner);
        for (CTradeReportController* c : {static_cast<CTradeReportController*>(&twin),
                                          static_cast<CTradeReportController*>(&quick)}) {
            ASSERT_TRUE(c->LoadList(list));
            c->SetSortColumn(17, TRUE);
            c->Sort(1);
        }
        EXPECT_EQ(Rows(twin), "S2 S3 S1 ") << "the trade report sorts by dealer";
        EXPECT_EQ(Rows(quick), "S1 S2 S3 ") << "the quick report keeps the list order";
        list->Release();
        // The grid's window is destroyed so that MakeGrid can create it again below with the
        // columns of another market.
        grid.DestroyWindow();
    }
    MakeGrid(REPORT_MARKET_OVERSEAS, REPORT_GRID_FILLS);
    auto* fills = new RecordList;
    const struct {
        const char* no;
        const char* session;
        const char* source;
    } rows[] = {{"H1", "1", "B"}, {"H2", "0", "C"}, {"H3", "1", "A"}};
    for (const auto& r : rows) {
        fills->records.push_back(OverseasFillRecord(r.no, "378.20", "100", "50.00"));
        fills->records.back()->Member(26) = r.session;
        fills->records.back()->Member(28) = r.source;
    }
    CHKMatchController twin(&grid, &owner);
    CQuickHKMatchController quick(&grid, &owner);
    owner.kind = VTP_ACC_OVERSEAS;
    struct Case {
        int column;
        const char* twinRows;
        const char* quickRows;
    } cases[] = {{11, "H1 H2 H3 ", "H2 H1 H3 "}, {12, "H3 H1 H2 ", "H1 H2 H3 "}};
    for (const Case& k : cases) {
        for (CTradeReportController* c : {static_cast<CTradeReportController*>(&twin),
                                          static_cast<CTradeReportController*>(&quick)}) {
            // The list is loaded anew for each case and each controller, so a test of one column
            // does not start from the rows that another sort left behind. The test keeps its own
            // reference until the last load is done.
            ASSERT_TRUE(c->LoadList(fills));
            c->SetSortColumn(k.column, TRUE);
            c->Sort(1);
        }
        EXPECT_EQ(Rows(twin), k.twinRows) << k.column;
        EXPECT_EQ(Rows(quick), k.quickRows) << k.column;
    }
    fills->Release();
}

} // namespace
