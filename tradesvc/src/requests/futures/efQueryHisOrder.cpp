// "efQueryHisOrder.aspx": the order history of one account, newest first, as
// result rows only. Type 4 sub-commands 36 and 37 give the full form
// (efQueryHisOrder_2: 34 fields and the actions as details), sub-command 5
// the short one (efQueryHisOrder: the first 25 fields, no actions).
#include "futcommon.h"

using namespace tsfut;

namespace {

enum Slot : int { sBS = 0, sBS2, sCond, sQcurrent, sCreateTime, sState, sConfirmTime, sOrgCond };
enum DetailSlot : int { dAction = 0, dCreateTime = 1, dConfirmTime = 18, dCond = 19 };

std::vector<ColumnDesc> OrderTable(bool full) {
    TableBuilder t;
    t.Fields({"TDate", "ProductType", "CommID", "CommName"}, 0)
        .Fields({"PriceType", "Price", "Qoriginal", "Offset"}, 5)
        .Fields({"CommID2", "CommName2"}, 10)
        .Fields({"OrderNo", "Qmatched"}, 13)
        .Field("Source", 16)
        .Fields({"StateMsg", "MatchPrice", "Code", "CodeMsg", "OID"}, 20);
    if (full)
        t.Fields({"CID", "Currency", "CommLongName", "CommLongName2"}, 25).Field("OrgPrice", 31).Field("OrgPriceType", 32);
    t.Slots({"BS", "BS2", "Cond", "Qcurrent", "CreateTime", "State"});
    if (full)
        t.Slot("ConfirmTime", sConfirmTime).Slot("OrgCond", sOrgCond);
    return t.Done();
}

} // namespace

class CPageReq_efQueryHisOrder : public TSFutQuery {
public:
    explicit CPageReq_efQueryHisOrder(bool full = false) : full_(full) {}
    CString GetPageName() const override { return "efQueryHisOrder.aspx"; }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return tsfut::CompareCreateTime(a, b);
    }
    int RowSortKey(const int*, const RAZRowView& row, RAZRowKey& key) override { return tsfut::CreateTimeKey(row, key); }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> shortTable = OrderTable(false);
        static const std::vector<ColumnDesc> fullTable = OrderTable(true);
        static const std::vector<ColumnDesc> detail = [] {
            TableBuilder t;
            t.Fields({"Qcancel", "Qcurrent", "PriceMatch", "QtyMatch", "PriceMatch2", "QtyMatch2", "Currency", "CID",
                      "Source"},
                     3)
                .Fields({"PriceBefore", "PriceAfter", "PriceType"}, 14)
                .Slots({"Action", "CreateTime", "ODID", "TDate", "ProductType", "CommID", "CommName", "BS",
                        "CommID2", "CommName2", "BS2", "Offset", "OrderNo", "MatchTime", "Fee", "Tax", "OID", "OMID",
                        "ConfirmTime", "Cond"});
            return t.Done();
        }();
        return tsfut::ReadRows(*this, root, result, full_ ? fullTable.data() : shortTable.data(), full_ ? detail.data() : nullptr,
                           -1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(4, SideToCode(p->GetHidden(sBS)));
        p->SetColumn(9, TifToCode(p->GetHidden(sCond)));
        p->SetColumn(12, SideToCode(p->GetHidden(sBS2)));
        CString state = p->GetHidden(sState);
        p->SetColumn(15, RemainText2(p->GetColumn(7), p->GetHidden(sQcurrent), state));
        CString date, time;
        SplitInto(p->GetHidden(sCreateTime), date, time);
        p->SetColumn(17, date);
        p->SetColumn(18, time);
        p->SetColumn(19, TestStatusSetA(state));
        if (full_) {
            CString cdate, ctime;
            SplitInto(p->GetHidden(sConfirmTime), cdate, ctime);
            p->SetColumn(29, cdate);
            p->SetColumn(30, ctime);
            p->SetColumn(33, TifToCode(p->GetHidden(sOrgCond)));
        }
        return 1;
    }

    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        CString action = p->GetDetailHidden(dAction);
        CheckCodeSetB(action);
        p->SetDetailColumn(0, action);
        CString date, time;
        if (SplitInto(p->GetDetailHidden(dCreateTime), date, time)) {
            p->SetDetailColumn(1, date);
            p->SetDetailColumn(2, time);
        }
        CString cdate, ctime;
        SplitInto(p->GetDetailHidden(dConfirmTime), cdate, ctime);
        p->SetDetailColumn(12, cdate);
        p->SetDetailColumn(13, ctime);
        p->SetDetailColumn(17, TifToCode(p->GetDetailHidden(dCond)));
        return 1;
    }

private:
    bool full_;
};

class CPageReq_efQueryHisOrder_2 : public CPageReq_efQueryHisOrder {
public:
    CPageReq_efQueryHisOrder_2() : CPageReq_efQueryHisOrder(true) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efQueryHisOrder, "efQueryHisOrder.aspx", 1)
RAZ_REGISTER_REQUEST(CPageReq_efQueryHisOrder_2, "efQueryHisOrder.aspx", 2)
