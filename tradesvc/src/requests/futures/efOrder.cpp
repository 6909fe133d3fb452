// "efOrder.aspx" (type 4, sub-command 1): places one futures or options order
// (a contract, or two legs). The host gets a TSFutOrderRecord for it; the page
// gets the sides as letters and the time in force as its letter.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_efOrder : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "efOrder.aspx"; }
    CString GetApiName() const override { return "efOrder"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override {
        using R = TSFutOrderRecord;
        if (TSGetRecordList(result)) {
            auto r = std::make_unique<R>();
            r->Member(R::AID) = FirstAccount(context);
            r->Member(R::ProductType) = Field(row, 1);
            r->Member(R::CommID) = Field(row, 2);
            r->Member(R::BS) = Field(row, 3);
            r->Member(R::PriceType) = Field(row, 4);
            r->Member(R::Price) = Field(row, 5);
            r->Member(R::Qoriginal) = Field(row, 6);
            r->Member(R::Offset) = Field(row, 7);
            r->Member(R::Cond) = Field(row, 8);
            r->Member(R::CommID2) = Field(row, 9);
            r->Member(R::BS2) = Field(row, 10);
            r->Member(R::CID) = Field(row, 12);
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 3, CodeToSide(Field(row, 3)));
        SetField(row, 8, CodeToTif(Field(row, 8)));
        if (!Field(row, 10).IsEmpty())
            SetField(row, 10, CodeToSide(Field(row, 10)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("OrderNo", 1).Field("TDate", 2).Field("OID", 3);
            AddOrderSlots(t);
            t.Slot("CID", kCid);
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSFutOrderRecord;
        CString type = p->GetHidden(kType);
        p->SetColumn(0, type.IsEmpty() ? YesFlag(p->GetHidden(kIsPreOrder)) : type);
        p->SetColumn(4, OrZero(p->GetHidden(kMode)));
        p->SetColumn(5, CodeOk(p->GetHidden(kCode)));
        p->SetColumn(6, p->GetHidden(kCode));
        p->SetColumn(7, p->GetHidden(kCodeMsg));
        R* r = RecordForRow<R>(p, rowIndex);
        if (!r)
            return 1;
        r->Member(R::Mode) = p->GetHidden(kMode);
        r->Member(R::Type) = p->GetColumn(0);
        r->Member(R::OrderNo) = p->GetColumn(1);
        r->Member(R::TDate) = p->GetColumn(2);
        r->Member(R::OID) = p->GetColumn(3);
        SplitInto(p->GetHidden(kCreateTime), r->Member(R::CreateDate), r->Member(R::CreateClock));
        if (Int(r->Member(R::Mode)) == 1)
            CompleteNewOrder(*r, p, kCid, false);
        return 1;
    }

private:
    static constexpr int kCid = kStateMsg + 1;
};

RAZ_REGISTER_REQUEST(CPageReq_efOrder, "efOrder.aspx", 1)
