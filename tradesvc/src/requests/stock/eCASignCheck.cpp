// "eCASignCheck.aspx" (type 1, sub-command 8): the certificate sign check.
// The parameters are the four certificate texts alone, as p0 to p3; the
// answer's Data element goes to the host whole as the result's info.
#include "tsstock.h"

#include "tshld/razparam.h"

class CPageReq_eCASignCheck : public TSStockRequest {
public:
    CString GetPageName() const override { return "eCASignCheck.aspx"; }
    int NeedsCertificate() const override { return 1; }

    CString BuildParams(int, const RAZAccountList*, const RAZTextList* ca, const RAZRowList*, RAZResult*,
                        int) override {
        static const RAZTextList none;
        const RAZTextList& c = ca ? *ca : none;
        RAZTextList texts{tsstock::Field(c, 3), tsstock::Field(c, 0), tsstock::Field(c, 1), tsstock::Field(c, 5)};
        tsstock::WireSafe(texts);
        RAZParamBuilder b;
        b.AddRowFields(&texts);
        return b.GetTextCopy();
    }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return ReadInfoData(root, result);
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eCASignCheck, "eCASignCheck.aspx", 1)
