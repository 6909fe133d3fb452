// "eUnGains.aspx" (type 2, sub-command 24): unrealised gains rows in the
// server's order, with the side number in F5.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eUnGains : public TSStockRequest {
public:
    CString GetPageName() const override { return "eUnGains.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        // Fields 0 to 4 and 6 to 31 are filled straight from the row. The gap at 5 belongs to the
        // side: its raw "BS" text goes to work slot 0, because it has to be converted before it
        // may appear in a field.
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"TDate", "StockID", "StockName", "TT", "OT"}, 0)
                .Fields({"InfoQty", "Qty", "WQty", "avgCost", "Benefit", "CustName", "MachAcc", "Fee", "Tax", "SCost",
                         "ModifyTime", "ModifyDate", "ModifyTime2", "ModifyCost", "Cramt", "Crrate", "Dnamt", "Gtamt",
                         "Dnint", "Gtint", "Bcost", "Mrate", "Amt", "Price", "CmioAmt", "CRSelfAmt"},
                        6)
                .Slot("BS", 0)
                .Done();
        return ReadRecords(root, result, table.data());
    }

    // Fills the gap the table leaves at field 5 from work slot 0; the returned 1 keeps the row.
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(5, SideToCode(p->GetHidden(0)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eUnGains, "eUnGains.aspx", 1)
