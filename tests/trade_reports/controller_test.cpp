// The data controllers of the report grids over lists of the service's own
// records: rows in virtual mode, sorting by what a column shows, checks,
// two-leg rows, the actions a row offers and reloads that keep each row's
// order.
#include "qvreport/qvreport.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "trade/reportcolumns.h"
#include "trade/reportcontroller.h"
#include "tshld/tsfutrecords.h"
#include "tshld/tsstockrecords.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A list of the service's records as the proxy hands them out.
class RecordList final : public ITSResultList {
public:
    long AddRef() override { return ++refs; }
    long Release() override {
        long n = --refs;
        if (n == 0)
            delete this;
        return n;
    }
    int GetCount() override { return static_cast<int>(records.size()); }
    const RAZRecord* GetRecord(int i) override { return records[static_cast<size_t>(i)].get(); }
    std::vector<std::unique_ptr<RAZRecord>> records;
    long refs = 1;
    virtual ~RecordList() = default;
};

struct StockRow {
    const char* orderNo;
    const char* side;
    const char* tt;
    const char* price;
    const char* qty;
    const char* permissions;
};

std::unique_ptr<RAZRecord> StockRecord(const StockRow& s) {
    auto r = std::make_unique<TSOrderRecord>();
    using R = TSOrderRecord;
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

std::unique_ptr<RAZRecord> FutRecord(const char* orderNo, const char* productType, const char* price) {
    auto r = std::make_unique<TSFutOrderRecord>();
    using R = TSFutOrderRecord;
    r->Member(R::AID) = "F001";
    r->Member(R::TDate) = "20261217";
    r->Member(R::ProductType) = productType;
    r->Member(R::CommID) = "TXFF6";
    r->Member(R::CommID2) = std::strcmp(productType, "3") == 0 ? "TXFG6" : "";
    r->Member(R::BS) = "B";
    r->Member(R::BS2) = "S";
    r->Member(R::Price) = price;
    r->Member(R::Qoriginal) = "2";
    r->Member(R::OrderNo) = orderNo;
    r->Member(R::Permissions) = "3";
    return r;
}

class Owner : public IReportOwner {
public:
    BOOL GetCurrentAccount(VTP_ACCOUNT_INFO* account) override {
        if (!hasAccount)
            return FALSE;
        std::memset(account, 0, sizeof *account);
        account->type = kind;
        std::strcpy(account->tradeId, "9801234");
        return TRUE;
    }
    ITSObject* GetServiceObject() override { return nullptr; }
    long GetTradingDate(int) override { return 20261217; }
    BOOL SendAsyncRequest(ITSRequest*, int) override { return FALSE; }
    BOOL CheckResult(ITSRequest*, ITSResult**) override { return FALSE; }
    void BroadcastRefresh(int market) override { broadcasts.push_back(market); }
    void CompleteOrder(CReportOrder* order) override { order->TSID = "SIM"; }
    HWND GetOwnerHwnd() override { return wnd ? wnd->GetSafeHwnd() : nullptr; }
    BOOL hasAccount = TRUE;
    int kind = VTP_ACC_STOCK;
    std::vector<int> broadcasts;
    CWnd* wnd = nullptr;
};

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        qvReportInit();
    }
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "report", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 900, 400, nullptr, nullptr));
        owner.wnd = &parent;
    }
    void MakeGrid(int market, int gridTag) {
        ASSERT_TRUE(grid.Create(&parent, 6947, CRect(0, 0, 880, 380), 32, 16, 74, WS_CHILD | WS_VISIBLE));
        int n = 0;
        const SorvikFieldReport* table = TradeReportColumns(market, gridTag, &n);
        ASSERT_TRUE(table);
        ASSERT_TRUE(CCustomReportHeader::InitHeader(&grid, table, n));
    }
    void TearDown() override { win32ui::PumpPendingMessages(); }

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
            s += v ? std::string(v->order->OrderNo.GetString()) + (v->code ? "'" : "") : "?";
            s += " ";
        }
        return s;
    }

    CWnd parent;
    CDatReportCtrl grid;
    Owner owner;
};

TEST_F(ControllerTest, RowsAreReadFromTheRecordsThroughOneTemplate) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    RecordList* list = Stock({{"A1", "B", "0", "590.50", "3000", "3"}, {"A2", "S", "0", "0.0500", "2000", "0"}});
    ASSERT_TRUE(c.LoadList(list));
    list->Release();
    EXPECT_TRUE(grid.IsVirtualMode());
    EXPECT_EQ(grid.GetRecords()->GetCount(), 2);
    EXPECT_EQ(Rows(c), "A1 A2 ");
    auto v = c.GetRowValue(1);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->order->TSID, "SIM") << "the owner completes each order";
    EXPECT_EQ(std::string(c.GetCellText(v->order.get(), 6, 0).GetString()), "0.0500");
    EXPECT_EQ(std::string(c.GetCellText(v->order.get(), 7, 0).GetString()), "2張");
    auto* row = dynamic_cast<CQuickQueryRow*>(grid.GetRecords()->GetAt(1));
    ASSERT_TRUE(row);
    EXPECT_EQ(std::string(row->GetItemString(&parent, grid.GetRows()->GetAt(1), 4).GetString()), "2330");
    EXPECT_FALSE(c.GetRowValue(2)) << "a row outside the list";
    EXPECT_FALSE(c.GetRowValue(-1));

    RecordList* empty = Stock({});
    ASSERT_TRUE(c.LoadList(empty));
    empty->Release();
    EXPECT_EQ(c.GetRowCount(), 0);
    EXPECT_FALSE(c.GetRowValue(0));
}

TEST_F(ControllerTest, SortsAscendingDescendingAndBackToListOrder) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    RecordList* list = Stock({{"A1", "B", "0", "590.5", "3000", "3"},
                              {"A2", "B", "0", "1025", "1000", "3"},
                              {"A3", "S", "0", "9.01", "2000", "3"}});
    c.LoadList(list);
    list->Release();
    c.SetSortColumn(6, TRUE);
    c.Sort(1);
    EXPECT_EQ(Rows(c), "A3 A1 A2 ") << "prices compare as numbers, not texts";
    c.Sort(-1);
    EXPECT_EQ(Rows(c), "A2 A1 A3 ");
    c.Sort(0);
    EXPECT_EQ(Rows(c), "A1 A2 A3 ");
    c.SetSortColumn(7, TRUE);
    c.Sort(1);
    EXPECT_EQ(Rows(c), "A2 A3 A1 ") << "lots";
    c.SetSortColumn(2, FALSE);
    EXPECT_EQ(c.GetSortColumn(), 7) << "a column that does not sort is not taken";
}

TEST_F(ControllerTest, ReloadKeepsEachRowOnItsOwnOrder) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    RecordList* first = Stock({{"A1", "B", "0", "590", "3000", "3"}, {"A2", "B", "0", "600", "1000", "3"}});
    c.LoadList(first);
    first->Release();
    c.SetSortColumn(6, TRUE);
    c.Sort(-1);
    ASSERT_TRUE(c.ToggleRowCheck(1));   // A1
    // A new order comes first in the answer (as a notice adds it).
    RecordList* second = Stock({{"A3", "B", "0", "595", "1000", "3"},
                                {"A1", "B", "0", "590", "3000", "3"},
                                {"A2", "B", "0", "600", "1000", "3"}});
    c.LoadList(second);
    second->Release();
    EXPECT_EQ(Rows(c), "A2 A3 A1 ") << "the sort in force is applied to the new list";
    EXPECT_FALSE(c.IsRowChecked(0));
    EXPECT_FALSE(c.IsRowChecked(1));
    EXPECT_TRUE(c.IsRowChecked(2)) << "the check stays with A1";
    std::vector<std::unique_ptr<CReportOrder>> checked;
    ASSERT_TRUE(c.GetCheckedOrders(checked));
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0]->OrderNo, "A1") << "a cancel of the checked row hits that row's order";

    // A changed order moves to its new place; the others keep theirs.
    RecordList* third = Stock({{"A3", "B", "0", "595", "1000", "3"},
                               {"A1", "B", "0", "590", "3000", "3"},
                               {"A2", "B", "0", "580", "1000", "3"},
                               {"A4", "B", "0", "592", "1000", "3"}});
    c.LoadList(third);
    third->Release();
    EXPECT_EQ(Rows(c), "A3 A4 A1 A2 ");
    c.Sort(1);
    EXPECT_EQ(Rows(c), "A2 A1 A4 A3 ") << "a full sort agrees";
}

TEST_F(ControllerTest, CheckRowsBySideAndOnlyCheckable) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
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
    c.CheckRows(TRUE, FALSE);
    EXPECT_EQ(marks(), "100") << "buy rows";
    c.CheckRows(FALSE, FALSE);
    EXPECT_EQ(marks(), "010") << "sell rows";
    EXPECT_FALSE(c.ToggleRowCheck(2));
    EXPECT_EQ(c.GetRowCheck(1), 1);
}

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
    c.LoadList(second);
    second->Release();
    EXPECT_EQ(Rows(c), "A3 A1 A2 ");
    EXPECT_FALSE(c.IsRowChecked(0)) << "a new row comes unchecked";
    EXPECT_FALSE(c.IsRowChecked(1));
    EXPECT_TRUE(c.IsRowChecked(2));
}

TEST_F(ControllerTest, ActionsOfferedByTheOrdersPermissions) {
    MakeGrid(REPORT_MARKET_STOCK, REPORT_GRID_ORDERS);
    CStockOrderController c(&grid, &owner);
    RecordList* list = Stock({{"A1", "B", "0", "10", "1000", "3"},
                              {"A2", "B", "0", "10", "1000", "0"},
                              {"A3", "B", "1", "10", "500", "3"}});
    c.LoadList(list);
    list->Release();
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
    EXPECT_EQ(c.GetActionState(3, 0, nullptr, *c.GetRowValue(0)), -1);
    EXPECT_EQ(c.HitTestAction(0, 3, 20, 19), 6902) << "the second button";
    EXPECT_EQ(c.HitTestAction(0, 18, 3, 19), 6914);
    EXPECT_EQ(c.HitTestAction(1, 3, 3, 19), 0);
}

TEST_F(ControllerTest, TwoLegOrdersTakeTwoRows) {
    owner.kind = VTP_ACC_FUTOPT;
    MakeGrid(REPORT_MARKET_FUTOPT, REPORT_GRID_ORDERS);
    CFutOptOrderController c(&grid, &owner);
    auto* list = new RecordList;
    list->records.push_back(FutRecord("F1", "0", "17500"));
    list->records.push_back(FutRecord("F2", "3", "35"));
    c.LoadList(list);
    list->Release();
    EXPECT_EQ(Rows(c), "F1 F2 F2' ");
    EXPECT_EQ(c.GetRecordIndex(1), c.GetRecordIndex(2)) << "both lines of a two-leg order";
    EXPECT_EQ(c.GetRowCheck(2), -1) << "no check box on the second line";
    CActionArg entry;
    EXPECT_EQ(c.GetActionState(2, 0, &entry, *c.GetRowValue(2)), 0);
    EXPECT_EQ(c.GetActionState(2, 0, &entry, *c.GetRowValue(1)), 1);
    auto second = c.GetRowValue(2);
    EXPECT_EQ(std::string(c.GetCellText(second->order.get(), 3, second->code).GetString()), "TXFG6");
    c.SetSortColumn(5, TRUE);
    c.Sort(1);
    EXPECT_EQ(Rows(c), "F2 F2' F1 ") << "the legs stay together when sorted";
}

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
    c.Sort(1);
    EXPECT_EQ(Rows(c), "M2 M3 M1 ");
    // Column 1 shows the trade-type word: the same words sort together.
    c.SetSortColumn(1, TRUE);
    c.Sort(1);
    auto word = [&](int row) { return std::string(c.GetCellText(c.GetRowValue(row)->order.get(), 1, 0).GetString()); };
    EXPECT_LE(word(0), word(1));
    EXPECT_LE(word(1), word(2));
    EXPECT_EQ(c.GetRowCheck(0), -1) << "fill rows have no check box";
    EXPECT_FALSE(c.ToggleRowCheck(0));
}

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
    for (const auto& k : counts) {
        n.value = k.value;
        EXPECT_EQ(n.ListedOrders(), k.listed) << k.value;
    }
}

} // namespace
