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

class CPageReq_efDeposit : public TSFutTableQuery {
public:
    CPageReq_efDeposit() : TSFutTableQuery("efDeposit.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efDeposit, "efDeposit.aspx", 1)
