// "efWithdrawCancel.aspx" (type 4, sub-command 14): cancels a withdrawal
// application; the server's verdict comes back as F0 ("Code") and F1 ("Msg").
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable = TableBuilder().Fields({"Code", "Msg"}).Done();
}

class CPageReq_efWithdrawCancel : public TSFutTableQuery {
public:
    CPageReq_efWithdrawCancel() : TSFutTableQuery("efWithdrawCancel.aspx", kTable) {}
    int SendsPasswordHash(int pwdLevel) const override { return pwdLevel == 0 || pwdLevel == 1 ? 1 : 0; }
    int NeedsCertificate() const override { return 1; }
};

RAZ_REGISTER_REQUEST(CPageReq_efWithdrawCancel, "efWithdrawCancel.aspx", 1)
