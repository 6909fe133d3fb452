// "efMatch.aspx" (type 4, sub-commands 4 and 31): the day's futures and
// options fills of one or more accounts, newest first; with a host record
// list, one TSFutMatchRecord per fill.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_efMatch : public TSFutQuery {
public:
    CString GetPageName() const override { return "efMatch.aspx"; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return tsfut::CompareFillTime(a, b);
    }
    int RowSortKey(const int*, const RAZRowView& row, RAZRowKey& key) override { return tsfut::FillTimeKey(row, key); }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Fields({"TDate", "ProductType", "CommID", "CommName"}, 0)
                .Fields({"PriceMatch", "QtyMatch", "Offset", "Cond", "CommID2", "CommName2"}, 6)
                .Fields({"PriceMatch2", "QtyMatch2", "OrderNo", "MatchTime", "OMID", "Fee", "Tax", "AID", "Currency",
                         "OID", "Source", "CID"},
                        13)
                .Slots({"BS", "BS2"});
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, table.data(), nullptr, -1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(4, SideToCode(p->GetHidden(0)));
        p->SetColumn(5, "");
        p->SetColumn(12, SideToCode(p->GetHidden(1)));
        RAZResult* result = p->GetResult();
        if (!TSGetRecordList(result))
            return 1;
        using R = TSFutMatchRecord;
        auto r = std::make_unique<R>();
        r->Member(R::AID) = p->GetColumn(20);
        for (int k = 5; k <= 21; ++k)
            r->Member(k) = p->GetColumn(k - 5);  // texts 5 to 21 are fields 0 to 16
        r->Member(R::Fee) = p->GetColumn(18);
        r->Member(R::Tax) = p->GetColumn(19);
        r->Member(R::Currency) = p->GetColumn(21);
        r->Member(R::OID) = p->GetColumn(22);
        r->Member(R::OMID) = p->GetColumn(17);
        r->Member(R::Source) = p->GetColumn(23);
        r->Member(R::CID) = p->GetColumn(24);
        TSAppendRecord(result, std::move(r));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_efMatch, "efMatch.aspx", 1)
