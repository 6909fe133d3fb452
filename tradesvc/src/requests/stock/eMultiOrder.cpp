// "eMultiOrder.aspx" (type 2, sub-command 10): places several stock orders,
// each item with its own account; every answer row carries its item's error
// or acknowledgement.
#include "stockorders.h"

using namespace tsstock;

class CPageReq_eMultiOrder : public TSStockTradeRequest {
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
            r->Member(R::AID) = Field(row, 0);
            if (Field(row, 2) == "5") {
                r->Member(R::PromoteBroker) = Field(row, 11);
                r->Member(R::PayType) = Field(row, 12);
            }
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 4, CodeToSide(Field(row, 4)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("ErrCode", 1).Field("ErrMsg", 2).Field("OrderNo", 4).Field("TDate", 5).Field("OID", 6);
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
        r->Member(R::ErrCode) = p->GetColumn(1);
        r->Member(R::ErrMsg) = p->GetColumn(2);
        if (Int(mark) != 0)
            return 1;
        r->Member(R::Mode) = p->GetHidden(kMode);
        r->Member(R::Type) = p->GetColumn(3);
        r->Member(R::OrderNo) = p->GetColumn(4);
        r->Member(R::TDate) = p->GetColumn(5);
        r->Member(R::OID) = p->GetColumn(6);
        SplitInto(p->GetHidden(kCreateTime), r->Member(R::CreateDate), r->Member(R::CreateClock));
        if (Int(r->Member(R::Mode)) == 1)
            CompleteNewOrderState(*r, p, true);
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eMultiOrder, "eMultiOrder.aspx", 1)
