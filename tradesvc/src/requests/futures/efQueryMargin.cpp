// "efQueryMargin.aspx" (type 4, sub-command 41): the margins per commodity.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable = TableBuilder().Fields({"CommID", "CommName", "Deposit", "KeepDeposit"}).Done();
}

class efQueryMargin : public TSFutTableQuery {
public:
    efQueryMargin() : TSFutTableQuery("efQueryMargin.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(efQueryMargin, "efQueryMargin.aspx", 1)
