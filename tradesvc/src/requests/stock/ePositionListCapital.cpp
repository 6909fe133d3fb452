// "ePositionList.aspx" (capital L; type 2, sub-command 43): margin position
// rows in the server's order. (The file name differs from the page's only so
// that it cannot clash with ePositionlist.cpp where names ignore case.)
#include "tsstock.h"

using namespace tsstock;

class CPageReq_ePositionList : public TSStockRequest {
public:
    CString GetPageName() const override { return "ePositionList.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"TDate", "AID", "Type", "StockID", "StockName", "MatchQty", "Price", "Ratio", "TotalRatio",
                         "CRAmount", "DBAmount", "DBGuarantee", "Qty", "CRQty", "DBQty"})
                .Done();
        return ReadRecords(root, result, table.data());
    }
};

RAZ_REGISTER_REQUEST(CPageReq_ePositionList, "ePositionList.aspx", 1)
