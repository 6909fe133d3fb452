// "efQueryMargin.aspx" (type 4, sub-command 41): the margins per commodity.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
// TSFutTableQuery keeps a reference to this vector and makes no copy, so it stays at namespace
// scope, where it outlives the requests.
const std::vector<ColumnDesc> kTable = TableBuilder().Fields({"CommID", "CommName", "Deposit", "KeepDeposit"}).Done();
}

class CPageReq_efQueryMargin : public TSFutTableQuery {
public:
    CPageReq_efQueryMargin() : TSFutTableQuery("efQueryMargin.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efQueryMargin, "efQueryMargin.aspx", 1)
