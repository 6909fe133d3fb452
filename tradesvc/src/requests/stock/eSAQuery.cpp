// "eSAQuery.aspx" (type 2, sub-commands 57 and 58) and "eSAHisQuery.aspx"
// (59 and 60): the SA orders with the orders placed for them, newest first.
// The current query also hands the host one record per SA order, holding one
// child record per placed order.
#include "tsstock.h"

using namespace tsstock;

namespace {

// Detail fields D0 to D4 of a placed order: action code, creation and update
// date and time.
void WriteChildTimes(RAZRowParser* p, CString& action, CString& cDate, CString& cTime) {
    action = p->GetDetailHidden(0);
    RAZRequest::CheckCodeSetA(action);
    p->SetDetailColumn(0, action);
    if (SplitInto(p->GetDetailHidden(1), cDate, cTime)) {
        p->SetDetailColumn(1, cDate);
        p->SetDetailColumn(2, cTime);
    }
    CString uDate, uTime;
    if (SplitInto(p->GetDetailHidden(2), uDate, uTime)) {
        p->SetDetailColumn(3, uDate);
        p->SetDetailColumn(4, uTime);
    }
}

// F3 to F6 (creation and execution date and time) and F9 (side number).
void WriteTimes(RAZRowParser* p, CString& cDate, CString& cTime, CString& eDate, CString& eTime) {
    if (SplitInto(p->GetHidden(0), cDate, cTime)) {
        p->SetColumn(3, cDate);
        p->SetColumn(4, cTime);
    }
    if (SplitInto(p->GetHidden(1), eDate, eTime)) {
        p->SetColumn(5, eDate);
        p->SetColumn(6, eTime);
    }
    p->SetColumn(9, RAZRequest::SideToCode(p->GetHidden(2)));
}

} // namespace

class CPageReq_eSAQuery : public TSStockRequest {
public:
    CString GetPageName() const override { return "eSAQuery.aspx"; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int SortKey(int) const override { return kCreateTimeKey; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult*) override {
        if (row.empty())
            row.push_back("1");
        else
            row[0] = "1";
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"AID", "TDate", "SAOID"}, 0)
                .Fields({"TT", "OT"}, 7)
                .Fields({"StockID", "Qtotal", "Price", "PriceType", "Qexec", "Qmatched", "AvgPrice", "Code", "CodeMsg"},
                        10)
                .Fields({"Source", "PayType", "PromoteBroker"}, 20)
                .Fields({"State", "StateMsg", "TTime", "TQty", "TSec", "ServerID", "PID"}, 25)
                .Slots({"CreateTime", "ExecTime", "BS", "CanCancel", "UpdateTime"})
                .Done();
        static const std::vector<ColumnDesc> children = TableBuilder()
                                                            .Fields({"Qexec", "OrderNo", "Code", "CodeMsg"}, 5)
                                                            .Slots({"Action", "CreateTime", "UpdateTime"})
                                                            .Done();
        current_ = nullptr;
        int ok = ReadRecords(root, result, table.data(), children.data(), -1);
        current_ = nullptr;
        return ok;
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        CString cDate, cTime, eDate, eTime, uDate, uTime;
        WriteTimes(p, cDate, cTime, eDate, eTime);
        p->SetColumn(19, YesFlags3(p->GetHidden(3), "", ""));
        if (SplitInto(p->GetHidden(4), uDate, uTime)) {
            p->SetColumn(23, uDate);
            p->SetColumn(24, uTime);
        }
        current_ = nullptr;
        if (!TSGetRecordList(p->GetResult()))
            return 1;
        auto r = std::make_unique<TSCondOrderRecord>();
        r->Member(50) = p->GetColumn(0);
        r->Member(1) = r->Member(50);
        r->Member(51) = p->GetColumn(1);
        r->Member(15) = p->GetColumn(2);
        r->Member(21) = cDate;
        r->Member(22) = cTime;
        r->Member(52) = eDate;
        r->Member(53) = eTime;
        static const int fieldToText[][2] = {{7, 8},   {8, 11},  {9, 10},  {10, 9},  {11, 14}, {12, 13},
                                             {13, 12}, {14, 54}, {15, 17}, {16, 34}, {17, 29}, {18, 30},
                                             {19, 20}, {20, 27}, {21, 33}, {22, 40}, {25, 24}, {26, 25},
                                             {27, 42}, {28, 46}, {29, 47}, {30, 55}, {31, 56}};
        for (const auto& m : fieldToText)
            r->Member(m[1]) = p->GetColumn(m[0]);
        r->Member(35) = uDate;
        r->Member(36) = uTime;
        r->Member(32) = DiffText(r->Member(54), r->Member(17));
        r->Member(23) = TestStatusSetC(r->Member(24));
        current_ = TSAppendRecord(p->GetResult(), std::move(r));
        return 1;
    }

    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        CString action, cDate, cTime;
        WriteChildTimes(p, action, cDate, cTime);
        if (!current_)
            return 1;
        auto child = std::make_unique<TSChildOrderRecord>();
        child->Member(1) = action;
        child->Member(2) = cDate;
        child->Member(5) = cTime;
        child->Member(26) = p->GetHidden(2);  // the SA order's side as it arrived
        child->Member(30) = p->GetDetailColumn(5);
        child->Member(15) = p->GetDetailColumn(6);
        child->Member(20) = p->GetDetailColumn(7);
        child->Member(21) = p->GetDetailColumn(8);
        current_->AddDetail(std::move(child));
        return 1;
    }

private:
    TSCondOrderRecord* current_ = nullptr;
};

class CPageReq_eSAHisQuery : public TSStockRequest {
public:
    CString GetPageName() const override { return "eSAHisQuery.aspx"; }

    int SortKey(int) const override { return kCreateTimeKey; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"AID", "TDate", "SAOID"}, 0)
                .Fields({"TT", "OT"}, 7)
                .Fields({"StockID", "Qtotal", "Price", "PriceType", "Qexec", "Code", "CodeMsg", "Source", "PayType",
                         "PromoteBroker"},
                        10)
                .Fields({"State", "StateMsg", "TTime", "TQty", "TSec", "ServerID", "PID"}, 22)
                .Slots({"CreateTime", "ExecTime", "BS", "UpdateTime"})
                .Done();
        static const std::vector<ColumnDesc> children =
            TableBuilder()
                .Slots({"Action", "CreateTime", "UpdateTime", "Qexec", "OrderNo", "Code", "CodeMsg"})
                .Done();
        return ReadRecords(root, result, table.data(), children.data(), -1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        CString cDate, cTime, eDate, eTime, uDate, uTime;
        WriteTimes(p, cDate, cTime, eDate, eTime);
        if (SplitInto(p->GetHidden(3), uDate, uTime)) {
            p->SetColumn(20, uDate);
            p->SetColumn(21, uTime);
        }
        return 1;
    }

    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        CString action, cDate, cTime;
        WriteChildTimes(p, action, cDate, cTime);
        for (int k = 0; k < 4; ++k)
            p->SetDetailColumn(5 + k, p->GetDetailHidden(3 + k));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eSAQuery, "eSAQuery.aspx", 1)
RAZ_REGISTER_REQUEST(CPageReq_eSAHisQuery, "eSAHisQuery.aspx", 1)
