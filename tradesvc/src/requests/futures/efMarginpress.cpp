// "efMarginpress.aspx" (type 4, sub-command 23): margin calls; the answer's
// "F1" to "F7" become output fields F2 to F8.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable =
    TableBuilder().Fields({"AID", "TDate", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "Amount", "Currency"}).Done();
}

class CPageReq_efMarginpress : public TSFutTableQuery {
public:
    CPageReq_efMarginpress() : TSFutTableQuery("efMarginpress.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efMarginpress, "efMarginpress.aspx", 1)
