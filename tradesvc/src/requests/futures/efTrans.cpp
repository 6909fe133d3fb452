// "efTrans.aspx": the futures account's transactions. Type 4 sub-command 42
// (efTrans) hands the answer's text to the host whole; sub-command 27
// (efTrans_2) reads its rows into twelve output fields, the side letters of
// "F3" turned into the side number.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable = TableBuilder()
                                           .Fields({"TDate", "F1", "F2"})
                                           .Fields({"F4", "F5", "F6", "F7", "F8", "Currency", "BillPrice", "OrderNo"}, 4)
                                           .Slot("F3", 0)
                                           .Done();
}

class CPageReq_efTrans : public TSFutTextQuery {
public:
    CPageReq_efTrans() : TSFutTextQuery("efTrans.aspx") {}
};

class CPageReq_efTrans_2 : public TSFutTableQuery {
public:
    CPageReq_efTrans_2() : TSFutTableQuery("efTrans.aspx", kTable) {}

protected:
    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(3, SideToCode(p->GetHidden(0)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_efTrans, "efTrans.aspx", 1)
RAZ_REGISTER_REQUEST(CPageReq_efTrans_2, "efTrans.aspx", 2)
