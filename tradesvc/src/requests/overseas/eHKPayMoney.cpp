// "eHKPayMoney.aspx" (type 5, sub-command 27): the settlement amounts to pay
// per trade date and currency.
#include "hkcommon.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKPayMoneyTable[] = {
    {"TDate", 1, 0, -1}, {"NetPay", 1, 1, -1}, {"Currency", 1, 2, -1}, {"", 0, -1, -1},
};

} // namespace

class eHKPayMoney : public RAZHKTableRequest {
public:
    eHKPayMoney() : RAZHKTableRequest("eHKPayMoney.aspx", kHKPayMoneyTable) {}
};

RAZ_REGISTER_REQUEST(eHKPayMoney, "eHKPayMoney.aspx", 1)
