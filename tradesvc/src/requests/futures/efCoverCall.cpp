// "efCoverCall.aspx" (type 4, sub-command 24): calls sold against deposited
// stock.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable =
    TableBuilder().Fields({"StockID", "StockName", "Qty", "CommID", "SellCall", "Cost"}).Done();
}

class CPageReq_efCoverCall : public TSFutTableQuery {
public:
    CPageReq_efCoverCall() : TSFutTableQuery("efCoverCall.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efCoverCall, "efCoverCall.aspx", 1)
