// "eHisMatch.aspx": the stock fill history, newest first. Two classes read
// it the same way, one per sub-command (9 and 42).
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eHisMatch : public TSStockRequest {
public:
    CString GetPageName() const override { return "eHisMatch.aspx"; }

    int SortKey(int) const override { return kFillTimeKey; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"TDate", "TT", "StockID"}, 0)
                .Fields({"OT", "Price", "Qmatched"}, 4)
                .Fields({"Source", "CID", "OMID", "OID", "OrderNo", "AID"}, 9)
                .Slots({"BS", "MatchTime"})
                .Done();
        return ReadRecords(root, result, table.data(), nullptr, -1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(3, SideToCode(p->GetHidden(0)));
        p->SetColumn(8, Left6(p->GetHidden(1)));
        p->SetColumn(7, ProductText(p->GetColumn(5), p->GetColumn(6)));
        return 1;
    }
};

class CPageReq_eHisMatch_2 : public CPageReq_eHisMatch {};

RAZ_REGISTER_REQUEST(CPageReq_eHisMatch, "eHisMatch.aspx", 1)
RAZ_REGISTER_REQUEST(CPageReq_eHisMatch_2, "eHisMatch.aspx", 2)
