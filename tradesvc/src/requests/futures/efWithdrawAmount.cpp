// "efWithdrawAmount.aspx" (type 4, sub-command 25): what may be withdrawn.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable = TableBuilder().Fields({"AID", "Amount", "Currency"}).Done();
}

// No direction is passed on to ReadRows, so no sort is set and the rows keep the order of the
// answer.
class CPageReq_efWithdrawAmount : public TSFutTableQuery {
public:
    CPageReq_efWithdrawAmount() : TSFutTableQuery("efWithdrawAmount.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efWithdrawAmount, "efWithdrawAmount.aspx", 1)
