// "eMultiCancelOrder.aspx" (type 2, sub-command 12): cancels several stock
// orders, each item with its own account; every answer row carries its item's
// error or acknowledgement.
#include "stockorders.h"

using namespace tsstock;

class CPageReq_eMultiCancelOrder : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eMultiCancelOrder.aspx"; }
    CString GetApiName() const override { return "eMultiCancelOrder"; }
    int AllowsMultiAccount() const override { return 1; }
    int HasRowListParams() const override { return 1; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult* result) override {
        using R = TSOrderRecord;
        if (TSGetRecordList(result)) {
            auto r = std::make_unique<TSOrderRecord>();
            r->Member(R::AID) = Field(row, 0);
            r->Member(R::TDate) = Field(row, 1);
            r->Member(R::TT) = Field(row, 2);
            r->Member(R::OT) = Field(row, 3);
            r->Member(R::OID) = Field(row, 4);
            r->Member(R::OrderNo) = Field(row, 5);
            r->Member(R::StockID) = Field(row, 6);
            r->Member(R::BS) = Field(row, 7);
            r->Member(R::Type) = Field(row, 8);
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 7, CodeToSide(Field(row, 7)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("ErrCode", 1).Field("ErrMsg", 2).Field("OrderNo", 4).Field("TDate", 5).Field("OID", 6);
            AddOrderSlots(t, false);
            return t.Done();
        }();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSOrderRecord;
        TSOrderRecord* r = RecordForRow<TSOrderRecord>(p, rowIndex);
        CString mark = ErrorMark(p->GetColumn(1), p->GetColumn(2));
        p->SetColumn(0, mark);
        CString type = p->GetHidden(kType);
        if (type.IsEmpty())
            type = (r && !r->Member(R::Type).IsEmpty()) ? r->Member(R::Type) : CString("0");
        p->SetColumn(3, type);
        p->SetColumn(7, OrZero(p->GetHidden(kMode)));
        p->SetColumn(8, CodeOk(p->GetHidden(kCode)));
        p->SetColumn(9, p->GetHidden(kCode));
        p->SetColumn(10, p->GetHidden(kCodeMsg));
        if (!r)
            return 1;
        r->Member(R::ErrCode) = p->GetColumn(1);
        r->Member(R::ErrMsg) = p->GetColumn(2);
        if (Int(mark) != 0)
            return 1;
        CompleteChange(*r, p, type);
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eMultiCancelOrder, "eMultiCancelOrder.aspx", 1)
