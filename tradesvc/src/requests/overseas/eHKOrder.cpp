// "eHKOrder.aspx" (type 5, sub-command 1): places one overseas order.
#include "hkentry.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKOrderTable[] = {
    {"TDate", 1, 0, -1}, {"OID", 1, 1, -1}, {"OrderNo", 1, 2, -1}, {"Type", 1, 3, -1},
    {"Mode", 1, -1, 0},  {"", 0, -1, -1},
};

} // namespace

class eHKOrder : public RAZHKEntryRequest {
public:
    CString GetPageName() const override { return "eHKOrder.aspx"; }
    void PrepareRow(RAZTextList& row, const RAZRowContext&, RAZResult*) override { hk::ConvertSide(row, 3); }
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, kHKOrderTable);
    }
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* parser) override {
        parser->SetColumn(4, hk::OrZero(parser->GetHidden(0)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eHKOrder, "eHKOrder.aspx", 1)
