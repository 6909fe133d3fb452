// "eRtTrans.aspx" (type 2, sub-command 40): today's settlement rows in the
// server's order, with the side number in F6.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eRtTrans : public TSStockRequest {
public:
    CString GetPageName() const override { return "eRtTrans.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"TDate", "Action", "StockID", "StockName", "OT", "TT"}, 0)
                .Fields({"Price", "Qty", "Net", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
                         "F12", "F13", "DateTradeNet", "OrderNo", "CID", "TTime", "Source", "TotalNet", "F14", "F15",
                         "F16"},
                        7)
                .Slot("BS", 0)
                .Done();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(6, SideToCode(p->GetHidden(0)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eRtTrans, "eRtTrans.aspx", 1)
