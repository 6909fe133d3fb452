// "eMatchSum.aspx" (type 2, sub-command 53): fill sums per order, newest
// order first.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eMatchSum : public TSStockRequest {
public:
    CString GetPageName() const override { return "eMatchSum.aspx"; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int SortKey(int) const override { return kCreateTimeKey; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"OMID", "OID", "OrderNo", "AID"}, 0)
                .Fields({"TT", "OT"}, 6)
                .Fields({"StockID", "StockName", "Price", "Qty", "MatchPrice", "Qmatched", "TDate", "MatchTime", "CID",
                         "Source", "Amount"},
                        9)
                .Slots({"CreateTime", "BS"})
                .Done();
        return ReadRecords(root, result, table.data(), nullptr, -1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        CString date, time;
        if (SplitInto(p->GetHidden(0), date, time)) {
            p->SetColumn(4, date);
            p->SetColumn(5, time);
        }
        p->SetColumn(8, SideToCode(p->GetHidden(1)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eMatchSum, "eMatchSum.aspx", 1)
