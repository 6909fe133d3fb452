// "eQueryHisOrder.aspx": the stock order history, newest first, in two answer
// formats: one record per order (sub-command 8), or one record per order
// with its actions as details (sub-commands 33 and 34). Neither keeps records.
#include "stockqueries.h"

using namespace tsstock;

class CPageReq_eQueryHisOrder : public TSStockRequest {
public:
    CString GetPageName() const override { return "eQueryHisOrder.aspx"; }

    int SortKey(int) const override { return kCreateTimeKey; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"TDate", "TT", "StockID"}, 0)
                .Fields({"OT", "PriceType", "Price", "Qoriginal", "OrderNo", "Qmatched"}, 4)
                .Field("Source", 11)
                .Fields({"StateMsg", "MatchPrice", "CodeMsg", "Code", "PayType"}, 15)
                .Slots({"CreateTime", "BS", "Qcurrent", "State"})
                .Done();
        return ReadRecords(root, result, table.data(), nullptr, -1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        CString date, time;
        if (SplitInto(p->GetHidden(0), date, time)) {
            p->SetColumn(12, date);
            p->SetColumn(13, time);
        }
        p->SetColumn(3, SideToCode(p->GetHidden(1)));
        p->SetColumn(14, TestStatusSetA(p->GetHidden(3)));
        p->SetColumn(10, RemainText2(p->GetColumn(7), p->GetHidden(2), p->GetHidden(3)));
        return 1;
    }
};

class CPageReq_eQueryHisOrder_2 : public TSStockRequest {
public:
    CString GetPageName() const override { return "eQueryHisOrder.aspx"; }

    int SortKey(int) const override { return kCreateTimeKey; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"OID", "AID", "TDate"}, 0)
                .Fields({"TT", "OT"}, 5)
                .Fields({"StockID", "Qoriginal", "Price", "PriceType", "OrderNo"}, 8)
                .Fields({"Qmatched", "MatchPrice"}, 14)
                .Fields({"Code", "CodeMsg"}, 18)
                .Fields({"StateMsg", "Source", "PayType", "StockName"}, 21)
                .Field("CID", 27)
                .Slots({"CreateTime", "BS", "Qcurrent", "State", "UpdateTime", "ConfirmTime"})
                .Done();
        return ReadRecords(root, result, table.data(), ActionTable(), -1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        CString date, time;
        if (SplitInto(p->GetHidden(0), date, time)) {
            p->SetColumn(3, date);
            p->SetColumn(4, time);
        }
        p->SetColumn(7, SideToCode(p->GetHidden(1)));
        p->SetColumn(20, TestStatusSetA(p->GetHidden(3)));
        p->SetColumn(13, RemainText2(p->GetColumn(9), p->GetHidden(2), p->GetHidden(3)));
        CString uDate, uTime, fDate, fTime;
        if (SplitInto(p->GetHidden(4), uDate, uTime)) {
            p->SetColumn(25, uDate);
            p->SetColumn(26, uTime);
        }
        SplitInto(p->GetHidden(5), fDate, fTime);
        p->SetColumn(16, fDate);
        p->SetColumn(17, fTime);
        return 1;
    }

    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        WriteActionFields(p, false);
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eQueryHisOrder, "eQueryHisOrder.aspx", 1)
RAZ_REGISTER_REQUEST(CPageReq_eQueryHisOrder_2, "eQueryHisOrder.aspx", 2)
