// "efMultiCancelOrder.aspx" (type 4, sub-command 11): cancels several futures
// or options orders, possibly of several accounts, in one request; each item
// is one "|"-joined parameter and gets its TSFutOrderRecord.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_efMultiCancelOrder : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "efMultiCancelOrder.aspx"; }
    CString GetApiName() const override { return "efMultiCancelOrder"; }
    int AllowsMultiAccount() const override { return 1; }
    int HasRowListParams() const override { return 1; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult* result) override {
        using R = TSFutOrderRecord;
        if (!TSGetRecordList(result))
            return;
        auto r = std::make_unique<R>();
        r->Member(R::AID) = Field(row, 0);
        r->Member(R::TDate) = Field(row, 1);
        r->Member(R::OID) = Field(row, 2);
        r->Member(R::OrderNo) = Field(row, 3);
        r->Member(R::Type) = Field(row, 5);
        r->Member(R::ProductType) = Field(row, 6);
        cursor_.Add(result, std::move(r));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("ErrCode", 1).Field("ErrMsg", 2).Field("OrderNo", 4).Field("TDate", 5).Field("OID", 6);
            AddOrderSlots(t);
            t.Slot("ODID", kStateMsg + 1).Slot("CID", kStateMsg + 2);
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSFutOrderRecord;
        R* r = RecordForRow<R>(p, rowIndex);
        CString mark = ErrorMark(p->GetColumn(1), p->GetColumn(2));
        p->SetColumn(0, mark);
        bool error = mark != "0";
        if (!error) {
            CString type = p->GetHidden(kType);
            p->SetColumn(3, !type.IsEmpty() ? type : r ? r->Member(R::Type) : CString());
        }
        p->SetColumn(7, OrZero(p->GetHidden(kMode)));
        p->SetColumn(8, CodeOk(p->GetHidden(kCode)));
        p->SetColumn(9, p->GetHidden(kCode));
        p->SetColumn(10, p->GetHidden(kCodeMsg));
        if (!r)
            return 1;
        r->Member(R::ErrCode) = p->GetColumn(1);
        r->Member(R::ErrMsg) = p->GetColumn(2);
        if (error)
            return 1;
        r->Member(R::Mode) = p->GetHidden(kMode);
        SplitInto(p->GetHidden(kUpdateTime), r->Member(R::UpdateDate), r->Member(R::UpdateClock));
        if (Int(r->Member(R::Mode)) == 1) {
            r->Member(R::CommID) = p->GetHidden(kCommID);
            r->Member(R::CommName) = p->GetHidden(kCommName);
            r->Member(R::CommID2) = p->GetHidden(kCommID2);
            r->Member(R::CommName2) = p->GetHidden(kCommName2);
            r->Member(R::Qcurrent) = p->GetHidden(kQcurrent);
            SplitInto(p->GetHidden(kCreateTime), r->Member(R::CreateDate), r->Member(R::CreateClock));
            r->Member(R::Code) = p->GetHidden(kCode);
            r->Member(R::CodeMsg) = p->GetHidden(kCodeMsg);
        }
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_efMultiCancelOrder, "efMultiCancelOrder.aspx", 1)
