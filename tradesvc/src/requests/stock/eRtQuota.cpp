// "eRtQuota.aspx" (type 2, sub-command 52): real-time quota rows per symbol,
// in the server's order.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eRtQuota : public TSStockRequest {
public:
    CString GetPageName() const override { return "eRtQuota.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"StockID", "StockName", "Qty1", "Qcurrent1", "Marge1", "Qty2", "Qcurrent2", "Marge2",
                         "lastDate", "TDate", "Stop1", "Stop2", "DateTrade", "Date1", "Date2", "Reason"})
                .Done();
        return ReadRecords(root, result, table.data());
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eRtQuota, "eRtQuota.aspx", 1)
