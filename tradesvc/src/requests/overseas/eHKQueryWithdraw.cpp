// "eHKQueryWithdraw.aspx" (type 5, sub-command 18): the withdrawal
// applications of the overseas account with their states.
#include "hkcommon.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKQueryWithdrawTable[] = {
    {"AID", 1, 0, -1},          {"OID", 1, 1, -1},          {"FuncID", 1, 2, -1},     {"TDate", 1, 3, -1},
    {"TTime", 1, 4, -1},        {"Currency", 1, 5, -1},     {"Amount", 1, 6, -1},     {"ConfirmDate", 1, 7, -1},
    {"Status", 1, 8, -1},       {"ConfirmTime", 1, 9, -1},  {"CodeMsg", 1, 10, -1},   {"Action", 1, 11, -1},
    {"WebID", 1, 12, -1},       {"Source", 1, 13, -1},      {"BankAccount", 1, 14, -1}, {"StateMsg", 1, 15, -1},
    {"BankID", 1, 16, -1},      {"BrokerID", 1, 17, -1},    {"", 0, -1, -1},
};

} // namespace

class eHKQueryWithdraw : public RAZHKTableRequest {
public:
    eHKQueryWithdraw() : RAZHKTableRequest("eHKQueryWithdraw.aspx", kHKQueryWithdrawTable) {}
    int IsTradeRequest() const override { return 1; }
};

RAZ_REGISTER_REQUEST(eHKQueryWithdraw, "eHKQueryWithdraw.aspx", 1)
