// "eHKCancelPreDelete.aspx" (type 5, sub-command 23): cancels an overseas
// pre-order (one waiting for the market to open) before it is sent on.
#include "hkentry.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKPreDeleteTable[] = {
    {"TDate", 1, 0, -1}, {"OID", 1, 1, -1}, {"OrderNo", 1, 2, -1}, {"Mode", 1, -1, 0}, {"", 0, -1, -1},
};

} // namespace

class eHKCancelPreDelete : public eHKModifyOrder {
public:
    CString GetPageName() const override { return "eHKCancelPreDelete.aspx"; }
    void PrepareRow(RAZTextList& row, const RAZRowContext&, RAZResult*) override { hk::ConvertSide(row, 6); }
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, kHKPreDeleteTable);
    }
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* parser) override {
        parser->SetColumn(4, hk::OrZero(parser->GetHidden(0)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eHKCancelPreDelete, "eHKCancelPreDelete.aspx", 1)
