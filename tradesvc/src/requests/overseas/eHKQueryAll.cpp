// "eHKQueryAll.aspx" (type 5, sub-command 24): the day's overseas orders,
// newest first, with a typed order record per order for the host.
#include "hkcommon.h"
#include "hkrecords.h"
#include "tshld/razfactory.h"

namespace {

const ColumnDesc kHKQueryAllTable[] = {
    {"TDate", 1, 0, -1},          {"TT", 1, 1, -1},              {"StockID", 1, 2, -1},
    {"OT", 1, 4, -1},             {"PriceType", 1, 5, -1},       {"Price", 1, 6, -1},
    {"Qoriginal", 1, 7, -1},      {"OrderNo", 1, 8, -1},         {"StateMsg", 1, 15, -1},
    {"OID", 1, 16, -1},           {"Source", 1, 17, -1},         {"OID", 1, 18, -1},
    {"Session", 1, 19, -1},       {"CodeMsg", 1, 20, -1},        {"Currency", 1, 21, -1},
    {"AvgPrice", 1, 23, -1},      {"AID", 1, 25, -1},            {"StopPrice", 1, 26, -1},
    {"Fee", 1, 27, -1},           {"Qcurrent", 1, 28, -1},       {"Code", 1, 29, -1},
    {"SettleCurrency", 1, 30, -1}, {"GTCDate", 1, 31, -1},       {"StrategyBeginTime", 1, 33, -1},
    {"StrategyEndTime", 1, 34, -1}, {"StopLimitPrice", 1, 35, -1},
    {"BS", 1, -1, 0},             {"IsPreOrder", 1, -1, 1},      {"Qmatched", 1, -1, 2},
    {"Qnext", 1, -1, 3},          {"CanCancel", 1, -1, 4},       {"CanModify", 1, -1, 5},
    {"CreateTime", 1, -1, 6},     {"State", 1, -1, 7},           {"UpdateTime", 1, -1, 8},
    {"Closed", 1, -1, 9},         {"ConfirmTime", 1, -1, 10},    {"CanCancelPreDelete", 1, -1, 11},
    {"StrategyType", 1, -1, 12},  {"", 0, -1, -1},
};

} // namespace

class eHKQueryAll : public RAZRequest {
public:
    CString GetPageName() const override { return "eHKQueryAll.aspx"; }
    int HasXmlAnswer() const override { return 1; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, kHKQueryAllTable, -1);
    }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        long da, ta, db, tb;
        hk::DateTimeNumbers(hk::RowAttr(a, "CreateTime"), da, ta);
        hk::DateTimeNumbers(hk::RowAttr(b, "CreateTime"), db, tb);
        return ComparePairs(da, ta, db, tb);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(3, SideToCode(p->GetHidden(0)));
        p->SetColumn(24, hk::IsYes(p->GetHidden(1)) ? "1" : "0");
        p->SetColumn(9, p->GetHidden(2));
        p->SetColumn(10, DiffText(p->GetColumn(7), p->GetHidden(3)));
        p->SetColumn(11, YesFlags4(p->GetHidden(4), p->GetHidden(5), p->GetHidden(11), ""));
        hk::SetDateTimeColumns(p, 12, 13, p->GetHidden(6));
        p->SetColumn(14, TestStatusSetA(p->GetHidden(7)));
        p->SetColumn(32, OneTwoToCode(p->GetHidden(12)));

        auto r = std::make_unique<CTSHKOrderRecord>();
        r->Member(1) = p->GetColumn(25);
        // Members 5 to 19 are fields 0 to 14.
        for (int f = 0; f <= 14; ++f)
            r->Member(5 + f) = p->GetColumn(f);
        r->Member(20) = p->GetHidden(7);
        r->Member(21) = p->GetColumn(15);
        r->Member(22) = p->GetColumn(16);
        r->Member(23) = p->GetColumn(17);
        r->Member(24) = p->GetColumn(19);
        r->Member(25) = p->GetColumn(29);
        r->Member(26) = p->GetColumn(20);
        r->Member(27) = p->GetColumn(21);
        r->Member(28) = p->GetColumn(23);
        r->Member(29) = p->GetColumn(24);
        r->Member(30) = p->GetColumn(26);
        r->Member(31) = p->GetColumn(27);
        r->Member(32) = p->GetColumn(28);
        r->Member(33) = p->GetColumn(30);
        r->Member(34) = p->GetColumn(31);
        r->Member(35) = p->GetColumn(32);
        r->Member(36) = p->GetColumn(33);
        r->Member(37) = p->GetColumn(34);
        r->Member(38) = p->GetColumn(35);
        hk::AddTypedRecord(p->GetResult(), std::move(r));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eHKQueryAll, "eHKQueryAll.aspx", 1)
