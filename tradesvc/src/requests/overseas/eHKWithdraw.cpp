// "eHKWithdraw.aspx" (type 5, sub-command 15): applies for a withdrawal from
// the overseas account to the customer's bank.
#include "hkcommon.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKWithdrawTable[] = {
    {"OID", 1, 0, -1}, {"Amount", 1, 1, -1}, {"Code", 1, 2, -1}, {"", 0, -1, -1},
};

} // namespace

class eHKWithdraw : public RAZHKTableRequest {
public:
    eHKWithdraw() : RAZHKTableRequest("eHKWithdraw.aspx", kHKWithdrawTable) {}
    int NeedsCertificate() const override { return 1; }
};

RAZ_REGISTER_REQUEST(eHKWithdraw, "eHKWithdraw.aspx", 1)
