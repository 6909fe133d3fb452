// "eIQuery.aspx" (type 2, sub-commands 29 and 30): the stock conditional
// orders with their child orders, newest first, as result rows with details
// and as conditional-order records holding child-order records.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eIQuery : public TSStockRequest {
public:
    CString GetPageName() const override { return "eIQuery.aspx"; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int SortKey(int) const override { return kCreateTimeKey; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"EndDate", "TT", "StockID"}, 0)
                .Fields({"OT", "PriceType", "Price", "Qoriginal", "IOID", "FromDate"}, 4)
                .Field("Qcancel", 11)
                .Fields({"StateMsg", "IOID", "Source", "CodeMsg", "IOID", "AID", "Qcurrent", "PayType", "AvgPrice",
                         "UpdateDate", "UpdateTime", "Code", "PromoteBroker", "TTime"},
                        16)
                .Fields({"ComparePrice", "CompareQty", "TQty", "TSec", "Exch", "Date", "Qfail", "State",
                         "TargetTime"},
                        31)
                .Slot("BS", 0)
                .Slots({"Qmatched", "Qnext", "CanCancel", "CanExecute", "CreateTime", "State", "UpdateTime", "Closed",
                        "ConfirmTime", "CanSuspend"},
                       2)
                .Slot("ReachType", 13)
                .Done();
        static const std::vector<ColumnDesc> children =
            TableBuilder()
                .Fields({"AID", "CreateTime", "TDate", "TT", "OT", "Closed", "BS", "StockID", "Qoriginal", "Price",
                         "PriceType", "OrderNo", "Qcurrent", "Qnext", "Qmatched", "ConfirmTime", "Code", "CodeMsg",
                         "Source", "PayType", "PromoteBroker", "AvgPrice", "UpdateTime", "State", "LastStatus",
                         "StateMsg"})
                .Done();
        current_ = nullptr;
        int ok = ReadRecords(root, result, table.data(), children.data(), -1);
        current_ = nullptr;
        return ok;
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(3, SideToCode(p->GetHidden(0)));
        p->SetColumn(10, p->GetHidden(2));
        p->SetColumn(12, YesFlags3(p->GetHidden(4), p->GetHidden(5), p->GetHidden(11)));
        CString date, time;
        if (SplitInto(p->GetHidden(6), date, time)) {
            p->SetColumn(13, date);
            p->SetColumn(14, time);
        }
        p->SetColumn(15, TestStatusSetB(p->GetHidden(7)));
        p->SetColumn(30, ReachFlag(p->GetHidden(13)));
        current_ = nullptr;
        if (!TSGetRecordList(p->GetResult()))
            return 1;
        auto r = std::make_unique<TSCondOrderRecord>();
        static const int fieldToText[][2] = {
            {0, 7},   {1, 8},   {2, 9},   {3, 10},  {4, 11},  {5, 12},  {6, 13},  {7, 14},  {8, 15},
            {17, 26}, {10, 17}, {9, 6},   {11, 19}, {12, 20}, {15, 23}, {16, 25}, {18, 27}, {19, 30},
            {21, 1},  {22, 31}, {23, 33}, {24, 34}, {25, 35}, {26, 36}, {27, 29}, {28, 40}, {29, 42},
            {30, 43}, {31, 44}, {32, 45}, {33, 46}, {34, 47}, {35, 48}, {36, 5},  {37, 18}, {38, 49},
            {39, 37}};
        for (const auto& m : fieldToText)
            r->Member(m[1]) = p->GetColumn(m[0]);
        r->Member(21) = date;
        r->Member(22) = time;
        r->Member(24) = p->GetHidden(7);
        r->Member(32) = DiffText(r->Member(31), r->Member(17));
        current_ = TSAppendRecord(p->GetResult(), std::move(r));
        return 1;
    }

    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        // The children hang under the record their own row made.
        if (!current_)
            return 1;
        auto child = std::make_unique<TSChildOrderRecord>();
        for (int k = 0; k < 26; ++k)
            child->Member(4 + k) = p->GetDetailColumn(k);
        current_->AddDetail(std::move(child));
        return 1;
    }

private:
    TSCondOrderRecord* current_ = nullptr;
};

RAZ_REGISTER_REQUEST(CPageReq_eIQuery, "eIQuery.aspx", 1)
