// "eSAOrderMultiCancel.aspx" (type 2, sub-command 56): cancels several SA
// orders; each answer row without an error gives the host one record.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eSAOrderMultiCancel : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eSAOrderMultiCancel.aspx"; }
    CString GetApiName() const override { return "eSAOrderMultiCancel"; }
    int AllowsMultiAccount() const override { return 1; }
    int HasRowListParams() const override { return 1; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder().Field("ErrCode", 1).Field("ErrMsg", 2).Field("SAOID", 4).Field("Date", 5).Slot("Mode", 0).Done();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        CString mark = ErrorMark(p->GetColumn(1), p->GetColumn(2));
        p->SetColumn(0, mark);
        p->SetColumn(3, OrZero(p->GetHidden(0)));
        if (mark == "0" && TSGetRecordList(p->GetResult())) {
            auto r = std::make_unique<TSCondOrderRecord>();
            r->Member(38) = p->GetColumn(3);
            r->Member(15) = p->GetColumn(4);
            r->Member(5) = p->GetColumn(5);
            TSAppendRecord(p->GetResult(), std::move(r));
        }
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eSAOrderMultiCancel, "eSAOrderMultiCancel.aspx", 1)
