// "eHKModifyOrder.aspx" (type 5, sub-command 2): changes the price or reduces
// the quantity of one overseas order.
#include "hkentry.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKModifyTable[] = {
    {"TDate", 1, 0, -1}, {"OID", 1, 1, -1}, {"ODID", 1, 2, -1}, {"OrderNo", 1, 3, -1},
    {"Mode", 1, -1, 0},  {"", 0, -1, -1},
};

} // namespace

CString eHKModifyOrder::GetPageName() const { return "eHKModifyOrder.aspx"; }

void eHKModifyOrder::PrepareRow(RAZTextList& row, const RAZRowContext&, RAZResult*) { hk::ConvertSide(row, 7); }

int eHKModifyOrder::ParseRows(const RAZRowView& root, RAZResult* result) {
    return hk::ParseRecords(*this, root, result, kHKModifyTable);
}

int eHKModifyOrder::OnRowEnd(const RAZRowView&, int, int, RAZRowParser* parser) {
    parser->SetColumn(4, hk::OrZero(parser->GetHidden(0)));
    return 1;
}

RAZ_REGISTER_REQUEST(eHKModifyOrder, "eHKModifyOrder.aspx", 1)
