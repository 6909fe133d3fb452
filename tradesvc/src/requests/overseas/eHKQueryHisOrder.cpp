// "eHKQueryHisOrder.aspx" (type 5, sub-command 8): overseas orders of earlier
// days, in the server's order.
#include "hkcommon.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKHisOrderTable[] = {
    {"TDate", 1, 0, -1},          {"TT", 1, 1, -1},          {"StockID", 1, 2, -1},    {"OT", 1, 4, -1},
    {"PriceType", 1, 5, -1},      {"Price", 1, 6, -1},       {"Qoriginal", 1, 7, -1},  {"OrderNo", 1, 8, -1},
    {"Source", 1, 11, -1},        {"OID", 1, 15, -1},        {"Session", 1, 16, -1},   {"CodeMsg", 1, 17, -1},
    {"Source", 1, 18, -1},        {"Currency", 1, 19, -1},   {"StateMsg", 1, 20, -1},  {"Code", 1, 21, -1},
    {"SettleCurrency", 1, 22, -1}, {"BS", 1, -1, 0},         {"IsPreOrder", 1, -1, 1}, {"Qmatched", 1, -1, 2},
    {"Qnext", 1, -1, 3},          {"Qcurrent", 1, -1, 4},    {"LastStatus", 1, -1, 5}, {"CreateTime", 1, -1, 6},
    {"State", 1, -1, 7},          {"UpdateTime", 1, -1, 8},  {"Closed", 1, -1, 9},     {"ConfirmTime", 1, -1, 10},
    {"", 0, -1, -1},
};

} // namespace

class eHKQueryHisOrder : public RAZRequest {
public:
    CString GetPageName() const override { return "eHKQueryHisOrder.aspx"; }
    int HasXmlAnswer() const override { return 1; }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, kHKHisOrderTable);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* parser) override {
        CString state = parser->GetHidden(7);
        parser->SetColumn(3, SideToCode(parser->GetHidden(0)));
        parser->SetColumn(9, hk::IsYes(parser->GetHidden(1)) ? CString("0") : parser->GetHidden(2));
        parser->SetColumn(10, RemainText(parser->GetColumn(7), parser->GetHidden(3), parser->GetHidden(4), state));
        hk::SetDateTimeColumns(parser, 12, 13, parser->GetHidden(6));
        parser->SetColumn(14, TestStatusSetA(state));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eHKQueryHisOrder, "eHKQueryHisOrder.aspx", 1)
