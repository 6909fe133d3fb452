// "eSAOrderSet.aspx" (type 2, sub-command 54): places one SA order, which the
// server carries out through ordinary orders of its own. The record holds the
// quantity in shares.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eSAOrderSet : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eSAOrderSet.aspx"; }
    CString GetApiName() const override { return "eSAOrderSet"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override {
        if (TSGetRecordList(result)) {
            auto r = std::make_unique<TSCondOrderRecord>();
            r->Member(1) = FirstAccount(context);
            r->Member(51) = Field(row, 0);
            r->Member(8) = Field(row, 1);
            r->Member(11) = Field(row, 2);
            r->Member(10) = Field(row, 3);
            r->Member(9) = Field(row, 4);
            r->Member(14) = Shares(r->Member(8), Field(row, 5), r->Member(9));
            r->Member(12) = Field(row, 6);
            r->Member(13) = Field(row, 7);
            r->Member(28) = Field(row, 9);
            if (Int(r->Member(8)) == 5) {
                r->Member(40) = Field(row, 10);
                r->Member(33) = Field(row, 11);
            }
            r->Member(42) = Field(row, 12);
            r->Member(46) = Field(row, 13);
            r->Member(47) = Field(row, 14);
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 3, CodeToSide(Field(row, 3)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = TableBuilder().Field("SAOID", 1).Field("TDate", 2).Slot("Mode", 0).Done();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        p->SetColumn(0, OrZero(p->GetHidden(0)));
        if (TSCondOrderRecord* r = RecordForRow<TSCondOrderRecord>(p, rowIndex)) {
            r->Member(38) = p->GetColumn(0);
            r->Member(15) = p->GetColumn(1);
            r->Member(5) = p->GetColumn(2);
        }
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eSAOrderSet, "eSAOrderSet.aspx", 1)
