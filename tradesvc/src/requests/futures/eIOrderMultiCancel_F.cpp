// "eIOrderMultiCancel.aspx" for futures and options (type 4, sub-command 40):
// cancels several conditional orders, possibly of several accounts; each item
// (order date, market sent as its letter, conditional order id) is one
// "|"-joined parameter and gets its TSFutCondOrderRecord.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_eIOrderMultiCancel_F : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eIOrderMultiCancel.aspx"; }
    CString GetApiName() const override { return "eIOrderMultiCancel"; }
    int AllowsMultiAccount() const override { return 1; }
    int HasRowListParams() const override { return 1; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult* result) override {
        using R = TSFutCondOrderRecord;
        if (TSGetRecordList(result)) {
            auto r = std::make_unique<R>();
            r->Member(R::Date) = Field(row, 0);
            r->Member(R::IOID) = Field(row, 2);
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 1, MarketToCode(Field(row, 1)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder().Field("ErrCode", 1).Field("ErrMsg", 2).Field("IOID", 4).Field("Date", 5).Slot("Mode", 0).Done();
        return tsfut::ReadRows(*this, root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSFutCondOrderRecord;
        CString mark = ErrorMark(p->GetColumn(1), p->GetColumn(2));
        p->SetColumn(0, mark);
        p->SetColumn(3, OrZero(p->GetHidden(0)));
        if (R* r = RecordForRow<R>(p, rowIndex)) {
            r->Member(R::ErrCode) = p->GetColumn(1);
            r->Member(R::ErrMsg) = p->GetColumn(2);
            if (mark == "0") {
                r->Member(R::Mode) = p->GetHidden(0);
                r->Member(R::IOID) = p->GetColumn(4);
                r->Member(R::Date) = p->GetColumn(5);
            }
        }
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eIOrderMultiCancel_F, "eIOrderMultiCancel.aspx", 2)
