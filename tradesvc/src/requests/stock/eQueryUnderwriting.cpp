// "eQueryUnderwriting.aspx" (type 3, sub-command 1): the customer's own
// subscriptions, in the server's order.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eQueryUnderwriting : public TSStockRequest {
public:
    CString GetPageName() const override { return "eQueryUnderwriting.aspx"; }
    int IsQueryAllKind() const override { return 1; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"StockID", "StockName", "StockType", "TDate", "OID", "Status", "Msg", "Memo", "CanOrder",
                         "CanCancel", "Price", "Price2", "Qty1", "Qty2", "Qty3", "Date1", "Date2", "Date3", "Date4",
                         "Date5", "Date6", "Date7", "Broker", "CancelQty"})
                .Done();
        return ReadRecords(root, result, table.data());
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eQueryUnderwriting, "eQueryUnderwriting.aspx", 1)
