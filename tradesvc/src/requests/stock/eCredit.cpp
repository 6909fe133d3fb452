// "eCredit.aspx" (type 2, sub-commands 7 and 37, before the position list):
// the credit figures as the result's summary.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eCredit : public TSStockRequest {
public:
    CString GetPageName() const override { return "eCredit.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder().Fields({"Info0", "Info1", "Info2", "Info3", "Info4"}).Done();
        return ReadSummary(root, result, table.data());
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eCredit, "eCredit.aspx", 1)
