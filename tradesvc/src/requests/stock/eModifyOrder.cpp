// "eModifyOrder.aspx" (type 2, sub-command 2): changes one stock order. The
// item names the order (trade date, order id, order number) and carries its
// quantities, in trading units for trade types 0 and 2; the record holds
// shares.
#include "stockorders.h"

using namespace tsstock;

class CPageReq_eModifyOrder : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eModifyOrder.aspx"; }
    CString GetApiName() const override { return "eModifyOrder"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override {
        using R = TSOrderRecord;
        if (TSGetRecordList(result)) {
            auto r = std::make_unique<TSOrderRecord>();
            r->Member(R::AID) = FirstAccount(context);
            r->Member(R::TDate) = Field(row, 1);
            r->Member(R::TT) = Field(row, 2);
            r->Member(R::OT) = Field(row, 3);
            r->Member(R::OID) = Field(row, 4);
            r->Member(R::OrderNo) = Field(row, 5);
            r->Member(R::StockID) = Field(row, 6);
            r->Member(R::BS) = Field(row, 7);
            r->Member(R::Qoriginal) = Shares(r->Member(R::TT), Field(row, 8), r->Member(R::StockID));
            r->Member(R::Qcurrent) = Shares(r->Member(R::TT), Field(row, 9), r->Member(R::StockID));
            r->Member(R::Qmatched) = Shares(r->Member(R::TT), Field(row, 10), r->Member(R::StockID));
            r->Member(R::Type) = Field(row, 11);
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 7, CodeToSide(Field(row, 7)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("OrderNo", 1).Field("TDate", 2).Field("OID", 3);
            AddOrderSlots(t, false);
            return t.Done();
        }();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        TSOrderRecord* r = RecordForRow<TSOrderRecord>(p, rowIndex);
        CString type = p->GetHidden(kType);
        if (type.IsEmpty())
            type = (r && !r->Member(TSOrderRecord::Type).IsEmpty()) ? r->Member(TSOrderRecord::Type) : CString("0");
        p->SetColumn(0, type);
        p->SetColumn(4, OrZero(p->GetHidden(kMode)));
        p->SetColumn(5, CodeOk(p->GetHidden(kCode)));
        p->SetColumn(6, p->GetHidden(kCode));
        p->SetColumn(7, p->GetHidden(kCodeMsg));
        if (r)
            CompleteChange(*r, p, type);
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eModifyOrder, "eModifyOrder.aspx", 1)
