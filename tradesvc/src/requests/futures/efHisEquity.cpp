// "efHisEquity.aspx" (type 4, sub-command 22): the equity history, one row per
// day; the answer's "F1" to "F11" become output fields F2 to F12.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable =
    TableBuilder().Fields({"Date", "Currency", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11"}).Done();
}

class CPageReq_efHisEquity : public TSFutTableQuery {
public:
    CPageReq_efHisEquity() : TSFutTableQuery("efHisEquity.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efHisEquity, "efHisEquity.aspx", 1)
