// "eTrans.aspx" (type 2, sub-command 5): settlement rows per trade in the
// server's order. The page's own attributes "F1" to "F13" have nothing to do
// with the output field numbers.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eTrans : public TSStockRequest {
public:
    CString GetPageName() const override { return "eTrans.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Field("TDate", 0).Field("StockID", 2).Field("TT", 3).Field("OT", 5).Field("Qty", 6).Field("Price", 7).Field("F2", 8).Field("F3", 9)
                .Field("F1", 10).Field("Net", 11).Field("F8", 12).Field("F6", 13).Field("F5", 15).Field("F10", 16).Field("F13", 17)
                .Fields({"StockName", "ChargeNo", "F4", "PayDate", "PayDate2", "CID", "EraseDate", "EraseSeqNo", "SID",
                         "OrgTDate", "TakeDate", "DayTradeGain", "InAmt", "OutAmt", "Source", "Cost", "Benefit"},
                        18)
                .Slots({"Action", "BS", "F7", "F9", "F11", "F12"})
                .Done();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(1, "");
        p->SetColumn(4, SideToCode(p->GetHidden(1)));
        // The server's values are outside input: the sum holds at the ends
        // of the range instead of overflowing.
        p->SetColumn(14, Dec(SatAdd(SatAdd(Int(p->GetHidden(2)), Int(p->GetHidden(3))), Int(p->GetHidden(4)))));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eTrans, "eTrans.aspx", 1)
