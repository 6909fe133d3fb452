// "efCoverCall.aspx" (type 4, sub-command 24): calls sold against deposited
// stock.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable =
    TableBuilder().Fields({"StockID", "StockName", "Qty", "CommID", "SellCall", "Cost"}).Done();
}

class efCoverCall : public TSFutTableQuery {
public:
    efCoverCall() : TSFutTableQuery("efCoverCall.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(efCoverCall, "efCoverCall.aspx", 1)
