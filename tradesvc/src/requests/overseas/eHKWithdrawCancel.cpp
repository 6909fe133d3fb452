// "eHKWithdrawCancel.aspx" (type 5, sub-command 16): cancels a withdrawal
// application of the overseas account.
#include "hkcommon.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKWithdrawCancelTable[] = {
    {"OID", 1, 0, -1}, {"Amount", 1, 1, -1}, {"Code", 1, 2, -1}, {"", 0, -1, -1},
};

} // namespace

class eHKWithdrawCancel : public RAZHKTableRequest {
public:
    eHKWithdrawCancel() : RAZHKTableRequest("eHKWithdrawCancel.aspx", kHKWithdrawCancelTable) {}
    int NeedsCertificate() const override { return 1; }
};

RAZ_REGISTER_REQUEST(eHKWithdrawCancel, "eHKWithdrawCancel.aspx", 1)
