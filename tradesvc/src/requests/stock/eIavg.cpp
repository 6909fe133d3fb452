// "eIavg.aspx" (type 2, sub-command 27): sends one item; each answer row
// carries an error code and message, marked in F0.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eIavg : public TSStockRequest {
public:
    CString GetPageName() const override { return "eIavg.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = TableBuilder().Field("ErrCode", 1).Field("ErrMsg", 2).Done();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(0, ErrorMark(p->GetColumn(1), p->GetColumn(2)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eIavg, "eIavg.aspx", 1)
