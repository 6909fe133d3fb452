// "eOrder.aspx" (type 2, sub-command 1): places one stock order. The record
// handed to the host holds the quantity in shares; the page gets the item's
// own unit and the side as letters.
#include "stockorders.h"

using namespace tsstock;

class CPageReq_eOrder : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eOrder.aspx"; }
    CString GetApiName() const override { return "eOrder"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override {
        using R = TSOrderRecord;
        if (TSGetRecordList(result)) {
            auto r = NewOrderRecord(row, {1, 2, 3, 4, 5, 6});
            r->Member(R::AID) = FirstAccount(context);
            r->Member(R::Price) = Field(row, 7);
            r->Member(R::CID) = Field(row, 9);
            if (Int(r->Member(R::TT)) == 5) {
                r->Member(R::PromoteBroker) = Field(row, 10);
                r->Member(R::PayType) = Field(row, 11);
            }
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 3, CodeToSide(Field(row, 3)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("OrderNo", 1).Field("TDate", 2).Field("OID", 3);
            AddOrderSlots(t, true);
            return t.Done();
        }();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSOrderRecord;
        p->SetColumn(0, NewOrderType(p));
        p->SetColumn(4, OrZero(p->GetHidden(kMode)));
        p->SetColumn(5, CodeOk(p->GetHidden(kCode)));
        p->SetColumn(6, p->GetHidden(kCode));
        p->SetColumn(7, p->GetHidden(kCodeMsg));
        TSOrderRecord* r = RecordForRow<TSOrderRecord>(p, rowIndex);
        if (!r)
            return 1;
        r->Member(R::Mode) = p->GetHidden(kMode);
        r->Member(R::Type) = p->GetColumn(0);
        r->Member(R::OrderNo) = p->GetColumn(1);
        r->Member(R::TDate) = p->GetColumn(2);
        r->Member(R::OID) = p->GetColumn(3);
        SplitInto(p->GetHidden(kCreateTime), r->Member(R::CreateDate), r->Member(R::CreateClock));
        if (Int(r->Member(R::Mode)) == 1)
            CompleteNewOrderState(*r, p, false);
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eOrder, "eOrder.aspx", 1)
