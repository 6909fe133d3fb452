// "eIOrderCancel.aspx" for futures and options (type 4, sub-command 39):
// cancels one conditional order; the market (field 1) goes as its letter. No
// record is kept.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_eIOrderCancel_F : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eIOrderCancel.aspx"; }
    CString GetApiName() const override { return "eIOrderCancel"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult*) override {
        SetField(row, 1, MarketToCode(Field(row, 1)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = TableBuilder().Field("IOID", 1).Field("Date", 2).Slot("Mode", 0).Done();
        return tsfut::ReadRows(*this, root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(0, OrZero(p->GetHidden(0)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eIOrderCancel_F, "eIOrderCancel.aspx", 2)
