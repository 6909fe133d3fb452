// "eCaveator.aspx" (type 2, sub-command 21): the account notices' Data
// element, whole, as the result's info.
#include "tsstock.h"

class CPageReq_eCaveator : public TSStockRequest {
public:
    CString GetPageName() const override { return "eCaveator.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return ReadInfoData(root, result);
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eCaveator, "eCaveator.aspx", 1)
