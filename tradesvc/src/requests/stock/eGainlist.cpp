// "eGainlist.aspx" (type 2, sub-command 25): the gain list's Data element,
// whole, as the result's info.
#include "tsstock.h"

class CPageReq_eGainlist : public TSStockRequest {
public:
    CString GetPageName() const override { return "eGainlist.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return ReadInfoData(root, result);
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eGainlist, "eGainlist.aspx", 1)
