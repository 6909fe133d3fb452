// "eGains.aspx" (type 2, sub-command 26): realised gains rows in the server's
// order, with the side number in F7.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eGains : public TSStockRequest {
public:
    CString GetPageName() const override { return "eGains.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"TDate", "AID", "StockID", "StockName", "OrderNo", "TT", "OT"}, 0)
                .Fields({"Qty", "Price", "Fee", "Tax", "Bcost", "Scost", "Benefit", "Custname"}, 8)
                .Slot("BS", 0)
                .Done();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(7, SideToCode(p->GetHidden(0)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eGains, "eGains.aspx", 1)
