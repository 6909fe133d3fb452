// "efClosedPosition.aspx" (type 4, sub-commands 20 and 21): closed futures and
// options positions with their gains, each with the trades it closed as
// details, in the server's order; result rows only.
#include "futcommon.h"

using namespace tsfut;

class CPageReq_efClosedPosition : public TSFutQuery {
public:
    CString GetPageName() const override { return "efClosedPosition.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Field("ProductType", 0)
                .Field("CommID", 3)
                .Fields({"Qty", "AvgPrice", "Currency", "RefPrice", "Fee", "Tax", "Gain", "BillPrice", "CommName",
                         "OrderNo", "OID", "TDate", "OffsetGain", "OffsetType", "CommID2", "CommName2"},
                        5)
                .Fields({"CommLongName", "CommLongName2", "TransNo", "CID", "Source", "Offset"}, 22)
                .Slots({"MatchTime", "BS", "BS2"});
            return t.Done();
        }();
        static const std::vector<ColumnDesc> detail = [] {
            TableBuilder t;
            t.Fields({"OrgTDate", "OrgTransNo", "OrgOrderNo", "OrgQty", "OrgPrice", "OrgCID", "OrgSource"}, 0)
                .Slots({"OrgBS", "OrgBS2"})
                .Fields({"OrgCurrency", "OrgFee", "OrgTax"}, 9);
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, table.data(), detail.data(), 0);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        CString date, time;
        SplitInto(p->GetHidden(0), date, time);
        p->SetColumn(1, date);
        p->SetColumn(2, time);
        p->SetColumn(4, SideToCode(p->GetHidden(1)));
        p->SetColumn(21, SideToCode(p->GetHidden(2)));
        return 1;
    }

    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        p->SetDetailColumn(7, SideToCode(p->GetDetailHidden(0)));
        p->SetDetailColumn(8, SideToCode(p->GetDetailHidden(1)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_efClosedPosition, "efClosedPosition.aspx", 1)
