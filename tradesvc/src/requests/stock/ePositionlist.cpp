// "ePositionlist.aspx" (lower-case l; type 2, sub-commands 7 and 37 after the
// credit summary, 38 and 39 alone): position rows in the server's order.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_ePositionlist : public TSStockRequest {
public:
    CString GetPageName() const override { return "ePositionlist.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"Type", "TDate", "StockID", "StockName", "Price", "Qty", "UnQty", "Rent", "UnRent", "fee1",
                         "fee2", "unfee1", "unfee2", "Retio", "refPrice", "ExpectTax", "FuturePoint", "OrderNo",
                         "SeqNo", "PayDate", "ExpireDate", "MargincallDate", "MaturityDate", "DifferAmt", "ExpectInt",
                         "MarginInt", "AssureInt", "DepositValue"})
                .Done();
        return ReadRecords(root, result, table.data());
    }
};

RAZ_REGISTER_REQUEST(CPageReq_ePositionlist, "ePositionlist.aspx", 1)
