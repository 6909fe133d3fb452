// "eHKTrans.aspx" (type 5, sub-command 6): the overseas trade (settlement)
// records with amounts and fees.
#include "hkcommon.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKTransTable[] = {
    {"AID", 1, 0, -1},        {"UBID", 1, 1, -1},      {"ExchangeID", 1, 2, -1}, {"TDate", 1, 3, -1},
    {"AccDate", 1, 4, -1},    {"StockID", 1, 5, -1},   {"Qty", 1, 7, -1},        {"Amount", 1, 8, -1},
    {"Price", 1, 9, -1},      {"Currency", 1, 10, -1}, {"Fee1", 1, 11, -1},      {"OtherFee", 1, 12, -1},
    {"Net", 1, 13, -1},       {"Fee2", 1, 14, -1},     {"Fee3", 1, 15, -1},      {"Fee4", 1, 16, -1},
    {"Fee5", 1, 17, -1},      {"Fee6", 1, 18, -1},     {"Fee7", 1, 19, -1},      {"Source", 1, 20, -1},
    {"TT", 1, 21, -1},        {"Fee", 1, 22, -1},      {"StockName", 1, 23, -1}, {"SettleCurrency", 1, 24, -1},
    {"BS", 1, -1, 0},         {"", 0, -1, -1},
};

} // namespace

class eHKTrans : public RAZRequest {
public:
    CString GetPageName() const override { return "eHKTrans.aspx"; }
    int HasXmlAnswer() const override { return 1; }
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, kHKTransTable);
    }
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* parser) override {
        parser->SetColumn(6, SideToCode(parser->GetHidden(0)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eHKTrans, "eHKTrans.aspx", 1)
