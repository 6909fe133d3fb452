// "eHKBankID.aspx" (type 5, sub-command 14): the broker's and the customer's
// bank accounts of the overseas account.
#include "hkcommon.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKBankIDTable[] = {
    {"BrokerBankID", 1, 0, -1}, {"BrokerBankName", 1, 1, -1}, {"BrokerBankAcc", 1, 2, -1},
    {"InvestBankID", 1, 3, -1}, {"InvestBankName", 1, 4, -1}, {"InvestBankAcc", 1, 5, -1},
    {"", 0, -1, -1},
};

} // namespace

class eHKBankID : public RAZHKTableRequest {
public:
    eHKBankID() : RAZHKTableRequest("eHKBankID.aspx", kHKBankIDTable) {}
};

RAZ_REGISTER_REQUEST(eHKBankID, "eHKBankID.aspx", 1)
