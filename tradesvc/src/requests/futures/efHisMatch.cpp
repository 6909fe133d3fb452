// "efHisMatch.aspx" (type 4, sub-command 6): the fill history of one account,
// newest first, as result rows only.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_efHisMatch : public TSFutQuery {
public:
    CString GetPageName() const override { return "efHisMatch.aspx"; }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return tsfut::CompareFillTime(a, b);
    }
    int RowSortKey(const int*, const RAZRowView& row, RAZRowKey& key) override { return tsfut::FillTimeKey(row, key); }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Fields({"TDate", "ProductType", "CommID", "CommName"}, 0)
                .Fields({"PriceMatch", "QtyMatch", "CommID2", "CommName2"}, 5)
                .Fields({"PriceMatch2", "QtyMatch2", "OrderNo", "MatchTime", "Fee", "Tax", "Currency", "OMID",
                         "Source", "CID", "Offset", "AID", "CommLongName", "CommLongName2"},
                        10)
                .Slots({"BS", "BS2", "CreateTime"});
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, table.data(), nullptr, -1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(4, SideToCode(p->GetHidden(0)));
        p->SetColumn(9, SideToCode(p->GetHidden(1)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_efHisMatch, "efHisMatch.aspx", 1)
