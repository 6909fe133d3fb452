// "eSAOrderCancel.aspx" (type 2, sub-command 55): cancels one SA order; each
// answer row gives the host one record of the cancelled order.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eSAOrderCancel : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eSAOrderCancel.aspx"; }
    CString GetApiName() const override { return "eSAOrderCancel"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = TableBuilder().Field("SAOID", 1).Field("TDate", 2).Slot("Mode", 0).Done();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(0, OrZero(p->GetHidden(0)));
        if (TSGetRecordList(p->GetResult())) {
            auto r = std::make_unique<TSCondOrderRecord>();
            r->Member(38) = p->GetColumn(0);
            r->Member(15) = p->GetColumn(1);
            r->Member(5) = p->GetColumn(2);
            TSAppendRecord(p->GetResult(), std::move(r));
        }
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eSAOrderCancel, "eSAOrderCancel.aspx", 1)
