// "eListUnderwriting.aspx" (type 3, sub-command 4): the public offerings open
// for subscription, in the server's order.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eListUnderwriting : public TSStockRequest {
public:
    CString GetPageName() const override { return "eListUnderwriting.aspx"; }
    int IsQueryAllKind() const override { return 1; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"StockID", "StockName", "StockType", "Price", "Price2", "Qty1", "Qty2", "Qty3", "Date1",
                         "Date2", "Date3", "Date4", "Date5", "Date6", "Broker", "CancelQty"})
                .Done();
        return ReadRecords(root, result, table.data());
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eListUnderwriting, "eListUnderwriting.aspx", 1)
