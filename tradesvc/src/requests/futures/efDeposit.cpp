// "efDeposit.aspx" (type 4, sub-command 49): securities deposited as margin.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable =
    TableBuilder()
        .Fields({"ClearDate", "BrokerID", "IB", "ForeignNo", "ForeignAgent", "StockID", "StockName", "DepositAMT1",
                 "DepositAMT2", "MarketValue", "RefPrice"})
        .Done();
}

class efDeposit : public TSFutTableQuery {
public:
    efDeposit() : TSFutTableQuery("efDeposit.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(efDeposit, "efDeposit.aspx", 1)
