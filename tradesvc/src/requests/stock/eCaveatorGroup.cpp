// "eCaveatorGroup.aspx" (type 2, sub-command 49): the group notices' Data
// element, whole, as the result's info.
#include "tsstock.h"

class CPageReq_eCaveatorGroup : public TSStockRequest {
public:
    CString GetPageName() const override { return "eCaveatorGroup.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return ReadInfoData(root, result);
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eCaveatorGroup, "eCaveatorGroup.aspx", 1)
