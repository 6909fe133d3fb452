// "efMultiCancelOrder.aspx" (type 4, sub-command 11): cancels several futures
// or options orders, possibly of several accounts, in one request; each item
// is one "|"-joined parameter and gets its TSFutOrderRecord.
#include "futcommon.h"

using namespace tsfut;

class efMultiCancelOrder : public TSStockTradeRequest {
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
        r->M(R::AID) = Field(row, 0);
        r->M(R::TDate) = Field(row, 1);
        r->M(R::OID) = Field(row, 2);
        r->M(R::OrderNo) = Field(row, 3);
        r->M(R::Type) = Field(row, 5);
        r->M(R::ProductType) = Field(row, 6);
        cursor_.Add(result, std::move(r));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.F("ErrCode", 1).F("ErrMsg", 2).F("OrderNo", 4).F("TDate", 5).F("OID", 6);
            AddOrderSlots(t);
            t.W("ODID", kStateMsg + 1).W("CID", kStateMsg + 2);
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
            p->SetColumn(3, !type.IsEmpty() ? type : r ? r->M(R::Type) : CString());
        }
        p->SetColumn(7, OrZero(p->GetHidden(kMode)));
        p->SetColumn(8, CodeOk(p->GetHidden(kCode)));
        p->SetColumn(9, p->GetHidden(kCode));
        p->SetColumn(10, p->GetHidden(kCodeMsg));
        if (!r)
            return 1;
        r->M(R::ErrCode) = p->GetColumn(1);
        r->M(R::ErrMsg) = p->GetColumn(2);
        if (error)
            return 1;
        r->M(R::Mode) = p->GetHidden(kMode);
        SplitInto(p->GetHidden(kUpdateTime), r->M(R::UpdateDate), r->M(R::UpdateClock));
        if (Int(r->M(R::Mode)) == 1) {
            r->M(R::CommID) = p->GetHidden(kCommID);
            r->M(R::CommName) = p->GetHidden(kCommName);
            r->M(R::CommID2) = p->GetHidden(kCommID2);
            r->M(R::CommName2) = p->GetHidden(kCommName2);
            r->M(R::Qcurrent) = p->GetHidden(kQcurrent);
            SplitInto(p->GetHidden(kCreateTime), r->M(R::CreateDate), r->M(R::CreateClock));
            r->M(R::Code) = p->GetHidden(kCode);
            r->M(R::CodeMsg) = p->GetHidden(kCodeMsg);
        }
        return 1;
    }
};

RAZ_REGISTER_REQUEST(efMultiCancelOrder, "efMultiCancelOrder.aspx", 1)
