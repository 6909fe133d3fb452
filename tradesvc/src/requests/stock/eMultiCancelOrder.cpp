// "eMultiCancelOrder.aspx" (type 2, sub-command 12): cancels several stock
// orders, each item with its own account; every answer row carries its item's
// error or acknowledgement.
#include "stockorders.h"

using namespace tsstock;

class eMultiCancelOrder : public TSStockTradeRequest {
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
            r->M(R::AID) = Field(row, 0);
            r->M(R::TDate) = Field(row, 1);
            r->M(R::TT) = Field(row, 2);
            r->M(R::OT) = Field(row, 3);
            r->M(R::OID) = Field(row, 4);
            r->M(R::OrderNo) = Field(row, 5);
            r->M(R::StockID) = Field(row, 6);
            r->M(R::BS) = Field(row, 7);
            r->M(R::Type) = Field(row, 8);
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 7, CodeToSide(Field(row, 7)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.F("ErrCode", 1).F("ErrMsg", 2).F("OrderNo", 4).F("TDate", 5).F("OID", 6);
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
            type = (r && !r->M(R::Type).IsEmpty()) ? r->M(R::Type) : CString("0");
        p->SetColumn(3, type);
        p->SetColumn(7, OrZero(p->GetHidden(kMode)));
        p->SetColumn(8, CodeOk(p->GetHidden(kCode)));
        p->SetColumn(9, p->GetHidden(kCode));
        p->SetColumn(10, p->GetHidden(kCodeMsg));
        if (!r)
            return 1;
        r->M(R::ErrCode) = p->GetColumn(1);
        r->M(R::ErrMsg) = p->GetColumn(2);
        if (Int(mark) != 0)
            return 1;
        CompleteChange(*r, p, type);
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eMultiCancelOrder, "eMultiCancelOrder.aspx", 1)
