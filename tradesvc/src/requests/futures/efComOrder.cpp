// "efComOrder.aspx" (type 4, sub-command 50): one two-leg combination order.
// The two side numbers (fields 2 and 5) go to the page as letters; no record
// is kept.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_efComOrder : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "efComOrder.aspx"; }
    CString GetApiName() const override { return "efComOrder"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult*) override {
        SetField(row, 2, CodeToSide(Field(row, 2)));
        SetField(row, 5, CodeToSide(Field(row, 5)));
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("OID", 0).Field("OrderNo", 1).Slot("CreateTime", 0).Slot("Code", 1).Slot("CodeMsg", 2);
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        CString date, time;
        if (SplitInto(p->GetHidden(0), date, time)) {
            p->SetColumn(2, date);
            p->SetColumn(3, time);
        }
        p->SetColumn(4, CodeOk(p->GetHidden(1)));
        p->SetColumn(5, p->GetHidden(1));
        p->SetColumn(6, p->GetHidden(2));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_efComOrder, "efComOrder.aspx", 1)
