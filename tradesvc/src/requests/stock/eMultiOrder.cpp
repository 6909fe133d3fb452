// "eMultiOrder.aspx" (type 2, sub-command 10): places several stock orders,
// each item with its own account; every answer row carries its item's error
// or acknowledgement.
#include "stockorders.h"

using namespace tsstock;

class eMultiOrder : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eMultiOrder.aspx"; }
    CString GetApiName() const override { return "eMultiOrder"; }
    int AllowsMultiAccount() const override { return 1; }
    int HasRowListParams() const override { return 1; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult* result) override {
        using R = TSOrderRecord;
        if (TSGetRecordList(result)) {
            auto r = NewOrderRecord(row, {2, 3, 4, 5, 6, 7});
            r->M(R::AID) = Field(row, 0);
            if (Field(row, 2) == "5") {
                r->M(R::PromoteBroker) = Field(row, 11);
                r->M(R::PayType) = Field(row, 12);
            }
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 4, CodeToSide(Field(row, 4)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.F("ErrCode", 1).F("ErrMsg", 2).F("OrderNo", 4).F("TDate", 5).F("OID", 6);
            AddOrderSlots(t, true);
            return t.Done();
        }();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSOrderRecord;
        CString mark = ErrorMark(p->GetColumn(1), p->GetColumn(2));
        p->SetColumn(0, mark);
        p->SetColumn(3, NewOrderType(p));
        p->SetColumn(7, OrZero(p->GetHidden(kMode)));
        p->SetColumn(8, CodeOk(p->GetHidden(kCode)));
        p->SetColumn(9, p->GetHidden(kCode));
        p->SetColumn(10, p->GetHidden(kCodeMsg));
        TSOrderRecord* r = RecordForRow<TSOrderRecord>(p, rowIndex);
        if (!r)
            return 1;
        r->M(R::ErrCode) = p->GetColumn(1);
        r->M(R::ErrMsg) = p->GetColumn(2);
        if (Int(mark) != 0)
            return 1;
        r->M(R::Mode) = p->GetHidden(kMode);
        r->M(R::Type) = p->GetColumn(3);
        r->M(R::OrderNo) = p->GetColumn(4);
        r->M(R::TDate) = p->GetColumn(5);
        r->M(R::OID) = p->GetColumn(6);
        SplitInto(p->GetHidden(kCreateTime), r->M(R::CreateDate), r->M(R::CreateClock));
        if (Int(r->M(R::Mode)) == 1)
            CompleteNewOrderState(*r, p, true);
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eMultiOrder, "eMultiOrder.aspx", 1)
