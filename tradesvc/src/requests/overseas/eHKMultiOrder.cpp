// "eHKMultiOrder.aspx" (type 5, sub-command 10): places a list of overseas
// orders; each answer row carries its own outcome.
#include "hkentry.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKMultiOrderTable[] = {
    {"ErrCode", 1, 1, -1}, {"ErrMsg", 1, 2, -1}, {"Type", 1, 3, -1}, {"OrderNo", 1, 4, -1},
    {"OID", 1, 5, -1},     {"TDate", 1, 6, -1},  {"Mode", 1, -1, 0}, {"", 0, -1, -1},
};

} // namespace

class eHKMultiOrder : public RAZHKMultiEntryRequest {
public:
    CString GetPageName() const override { return "eHKMultiOrder.aspx"; }
    void PrepareRow(RAZTextList& row, const RAZRowContext& context, RAZResult*) override {
        hk::ConvertSide(row, 4);
        GuardSeparators(row, context);
    }
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, kHKMultiOrderTable);
    }
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* parser) override {
        bool failed = !parser->GetColumn(1).IsEmpty() || !parser->GetColumn(2).IsEmpty();
        parser->SetColumn(0, failed ? "8200" : "0");
        parser->SetColumn(7, hk::OrZero(parser->GetHidden(0)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eHKMultiOrder, "eHKMultiOrder.aspx", 1)
