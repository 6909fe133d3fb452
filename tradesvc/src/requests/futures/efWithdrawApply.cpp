// "efWithdrawApply.aspx" (type 4, sub-command 13): applies for a withdrawal
// from the futures account; the server's verdict comes back as F0 ("Code")
// and F1 ("Msg").
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable = TableBuilder().Fields({"Code", "Msg"}).Done();
}

class CPageReq_efWithdrawApply : public TSFutTableQuery {
public:
    CPageReq_efWithdrawApply() : TSFutTableQuery("efWithdrawApply.aspx", kTable) {}
    int SendsPasswordHash(int pwdLevel) const override { return pwdLevel == 0 || pwdLevel == 1 ? 1 : 0; }
    int NeedsCertificate() const override { return 1; }
};

RAZ_REGISTER_REQUEST(CPageReq_efWithdrawApply, "efWithdrawApply.aspx", 1)
