// "eOrderUnderwriting.aspx" (type 3, sub-command 3): applies for a public
// offering; the answer text goes to the host whole.
#include "tsstock.h"

class CPageReq_eOrderUnderwriting : public TSStockRequest {
public:
    CString GetPageName() const override { return "eOrderUnderwriting.aspx"; }
    CString GetApiName() const override { return "eOrderUnderwriting"; }
    int IsTradeRequest() const override { return 1; }
    int NeedsCertificate() const override { return 1; }
    int SendsPasswordHash(int pwdLevel) const override { return pwdLevel == 0 || pwdLevel == 1 ? 1 : 0; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return ReadWholeText(root, result);
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eOrderUnderwriting, "eOrderUnderwriting.aspx", 1)
