// "eIExecute.aspx" for futures and options (type 4, sub-command 38): has a
// conditional order executed at once. The item carries the order date
// (field 1), the market (field 2, sent as its letter) and the conditional
// order's id (field 3); the host gets a TSFutCondOrderRecord for it.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_eIExecute_F : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eIExecute.aspx"; }
    CString GetApiName() const override { return "eIExecute"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult* result) override {
        using R = TSFutCondOrderRecord;
        if (TSGetRecordList(result)) {
            auto r = std::make_unique<R>();
            r->Member(R::Date) = Field(row, 1);
            r->Member(R::IOID) = Field(row, 3);
            cursor_.Add(result, std::move(r));
        }
        SetField(row, 2, MarketToCode(Field(row, 2)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = TableBuilder().Field("IOID", 1).Field("Date", 2).Slot("Mode", 0).Done();
        return tsfut::ReadRows(*this, root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSFutCondOrderRecord;
        p->SetColumn(0, OrZero(p->GetHidden(0)));
        if (R* r = RecordForRow<R>(p, rowIndex)) {
            r->Member(R::Mode) = p->GetColumn(0);
            r->Member(R::IOID) = p->GetColumn(1);
            r->Member(R::Date) = p->GetColumn(2);
        }
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eIExecute_F, "eIExecute.aspx", 2)
