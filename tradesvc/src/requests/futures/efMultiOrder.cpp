// "efMultiOrder.aspx" (type 4, sub-command 10): several futures or options
// orders, possibly of several accounts, in one request; each item is one
// "|"-joined parameter and gets its TSFutOrderRecord.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_efMultiOrder : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "efMultiOrder.aspx"; }
    CString GetApiName() const override { return "efMultiOrder"; }
    int AllowsMultiAccount() const override { return 1; }
    int HasRowListParams() const override { return 1; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult* result) override {
        using R = TSFutOrderRecord;
        if (TSGetRecordList(result)) {
            auto r = std::make_unique<R>();
            r->Member(R::AID) = Field(row, 0);
            r->Member(R::ProductType) = Field(row, 2);
            r->Member(R::CommID) = Field(row, 3);
            r->Member(R::BS) = Field(row, 4);
            r->Member(R::PriceType) = Field(row, 5);
            r->Member(R::Price) = Field(row, 6);
            r->Member(R::Qoriginal) = Field(row, 7);
            r->Member(R::Offset) = Field(row, 8);
            r->Member(R::Cond) = Field(row, 9);
            r->Member(R::CommID2) = Field(row, 10);
            r->Member(R::BS2) = Field(row, 11);
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 4, CodeToSide(Field(row, 4)));
        SetField(row, 9, CodeToTif(Field(row, 9)));
        if (!Field(row, 11).IsEmpty())
            SetField(row, 11, CodeToSide(Field(row, 11)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("ErrCode", 1).Field("ErrMsg", 2).Field("OrderNo", 4).Field("TDate", 5).Field("OID", 6);
            AddOrderSlots(t);
            t.Slot("CID", kCid);
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSFutOrderRecord;
        CString mark = ErrorMark(p->GetColumn(1), p->GetColumn(2));
        p->SetColumn(0, mark);
        bool error = mark != "0";
        if (!error) {
            CString type = p->GetHidden(kType);
            p->SetColumn(3, type.IsEmpty() ? YesFlag(p->GetHidden(kIsPreOrder)) : type);
        }
        p->SetColumn(7, OrZero(p->GetHidden(kMode)));
        p->SetColumn(8, CodeOk(p->GetHidden(kCode)));
        p->SetColumn(9, p->GetHidden(kCode));
        p->SetColumn(10, p->GetHidden(kCodeMsg));
        R* r = RecordForRow<R>(p, rowIndex);
        if (!r)
            return 1;
        r->Member(R::ErrCode) = p->GetColumn(1);
        r->Member(R::ErrMsg) = p->GetColumn(2);
        if (error)
            return 1;
        r->Member(R::Mode) = p->GetHidden(kMode);
        r->Member(R::Type) = p->GetColumn(3);
        r->Member(R::OrderNo) = p->GetColumn(4);
        r->Member(R::TDate) = p->GetColumn(5);
        r->Member(R::OID) = p->GetColumn(6);
        if (Int(r->Member(R::Mode)) == 1)
            CompleteNewOrder(*r, p, kCid, true);
        return 1;
    }

private:
    static constexpr int kCid = kStateMsg + 1;
};

RAZ_REGISTER_REQUEST(CPageReq_efMultiOrder, "efMultiOrder.aspx", 1)
