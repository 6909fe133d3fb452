// "eContactPersonal.aspx" (type 2, sub-command 51): every input item is sent
// in the multi-item form; the answer rows are contact details.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eContactPersonal : public TSStockRequest {
public:
    CString GetPageName() const override { return "eContactPersonal.aspx"; }
    int HasRowListParams() const override { return 1; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = TableBuilder().Fields({"BID", "AID", "Phone", "Email"}).Done();
        return ReadRecords(root, result, table.data());
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eContactPersonal, "eContactPersonal.aspx", 1)
