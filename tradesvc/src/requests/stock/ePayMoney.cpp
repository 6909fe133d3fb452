// "ePayMoney.aspx" (type 2, sub-command 45): payment rows in the server's
// order.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_ePayMoney : public TSStockRequest {
public:
    CString GetPageName() const override { return "ePayMoney.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = TableBuilder().Fields({"TDate", "PayDate", "NetPay"}).Done();
        return ReadRecords(root, result, table.data());
    }
};

RAZ_REGISTER_REQUEST(CPageReq_ePayMoney, "ePayMoney.aspx", 1)
