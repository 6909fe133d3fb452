// "eQuota.aspx" (type 2, sub-command 20): the quota answer's Data element,
// whole, as the result's info.
#include "tsstock.h"

class CPageReq_eQuota : public TSStockRequest {
public:
    CString GetPageName() const override { return "eQuota.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return ReadInfoData(root, result);
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eQuota, "eQuota.aspx", 1)
