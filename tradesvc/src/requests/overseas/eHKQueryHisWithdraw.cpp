// "eHKQueryHisWithdraw.aspx" (type 5, sub-command 17): withdrawals of earlier
// days from the overseas account.
#include "hkcommon.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKHisWithdrawTable[] = {
    {"AID", 1, 0, -1},    {"OID", 1, 1, -1},     {"FuncID", 1, 2, -1},    {"TDate", 1, 3, -1},
    {"TTime", 1, 4, -1},  {"Currency", 1, 5, -1}, {"Amount", 1, 6, -1},   {"Status", 1, 7, -1},
    {"CodeMsg", 1, 8, -1}, {"ApplyDate", 1, 9, -1}, {"Source", 1, 10, -1}, {"", 0, -1, -1},
};

} // namespace

class eHKQueryHisWithdraw : public RAZHKTableRequest {
public:
    eHKQueryHisWithdraw() : RAZHKTableRequest("eHKQueryHisWithdraw.aspx", kHKHisWithdrawTable) {}
};

RAZ_REGISTER_REQUEST(eHKQueryHisWithdraw, "eHKQueryHisWithdraw.aspx", 1)
