// "efWithdrawAmount.aspx" (type 4, sub-command 25): what may be withdrawn.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable = TableBuilder().Fields({"AID", "Amount", "Currency"}).Done();
}

class efWithdrawAmount : public TSFutTableQuery {
public:
    efWithdrawAmount() : TSFutTableQuery("efWithdrawAmount.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(efWithdrawAmount, "efWithdrawAmount.aspx", 1)
