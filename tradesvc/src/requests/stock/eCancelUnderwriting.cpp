// "eCancelUnderwriting.aspx" (type 3, sub-command 2): cancels an
// application; the answer text goes to the host whole.
#include "tsstock.h"

class CPageReq_eCancelUnderwriting : public TSStockRequest {
public:
    CString GetPageName() const override { return "eCancelUnderwriting.aspx"; }
    CString GetApiName() const override { return "eCancelUnderwriting"; }
    int IsTradeRequest() const override { return 1; }
    int NeedsCertificate() const override { return 1; }
    int SendsPasswordHash(int pwdLevel) const override { return pwdLevel == 0 || pwdLevel == 1 ? 1 : 0; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return ReadWholeText(root, result);
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eCancelUnderwriting, "eCancelUnderwriting.aspx", 1)
