// "efPositionSum.aspx" (type 4, sub-command 51): one position summary per
// contract (positions from before today, open orders and today's fills per
// side, the net quantity, cost, gain and prices), ordered by product-type
// group and commodity code; with a host record list, one
// TSFutPositionSumRecord per row.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_efPositionSum : public TSFutQuery {
public:
    CString GetPageName() const override { return "efPositionSum.aspx"; }
    int IsQueryAllKind() const override { return 1; }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return ComparePositions(a, b);
    }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Fields({"ProductType", "CommID", "CommName"}, 0)
                .Fields({"QtyPreB", "QtyPreS", "QtyOrderB", "QtyOrderS", "QtyMatchB", "QtyMatchS", "Qty", "AvgCost",
                         "Gain", "CommID2", "CommName2"},
                        4)
                .Fields({"Qty2", "AvgCost2", "Gain2", "CurPrice", "Currency", "MPrice1", "MPrice2"}, 16)
                .Slots({"BS", "BS2"});
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, table.data(), nullptr, 1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(3, SideToCode(p->GetHidden(0)));
        p->SetColumn(15, SideToCode(p->GetHidden(1)));
        RAZResult* result = p->GetResult();
        if (!TSGetRecordList(result))
            return 1;
        auto r = std::make_unique<TSFutPositionSumRecord>();
        for (int k = 0; k <= 22; ++k)
            r->Member(5 + k) = p->GetColumn(k);
        TSAppendRecord(result, std::move(r));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_efPositionSum, "efPositionSum.aspx", 1)
