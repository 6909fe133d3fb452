// "efQueryAll.aspx" (type 4, sub-commands 3, 15, 16, 17, 44, 45, 46): the day's
// futures and options orders of one or more accounts, newest first, each with
// its actions as details; with a host record list, one TSFutOrderRecord per
// order holding one TSFutOrderActionRecord per action.
#include "futcommon.h"

using namespace tsfut;

namespace {

enum Slot : int {
    sBS = 0,
    sBS2,
    sCreateTime,
    sCond,
    sState,
    sIsPreOrder,
    sUpdateTime,
    sCanCancel,
    sCanModify,
    sOrgID,
    sConfirmTime,
    sClosed,
    sOrgCond,
};

enum DetailSlot : int {
    dAction = 0,
    dCreateTime,
    dODID,
    dTDate,
    dProductType,
    dCommID,
    dCommName,
    dBS,
    dCommID2,
    dCommName2,
    dBS2,
    dOffset,
    dOrderNo,
    dMatchTime,
    dFee,
    dTax,
    dOID,
    dOMID,
    dConfirmTime,
    dCond,
};

} // namespace

class CPageReq_efQueryAll : public TSFutQuery {
public:
    CString GetPageName() const override { return "efQueryAll.aspx"; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return tsfut::CompareCreateTime(a, b);
    }
    int RowSortKey(const int*, const RAZRowView& row, RAZRowKey& key) override { return tsfut::CreateTimeKey(row, key); }

protected:
    // The page takes the item without its first field.
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult*) override {
        if (!row.empty())
            row.erase(row.begin());
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Fields({"TDate", "AID", "OID", "OrderNo", "ProductType", "CommID", "CommName"}, 0)
                .Field("CommID2", 8)
                .Field("CommName2", 9)
                .Field("PriceType", 11)
                .Field("Price", 12)
                .Fields({"Offset", "Qoriginal", "Qcurrent", "Qmatched"}, 16)
                .Fields({"StateMsg", "Source", "AvgPrice"}, 22)
                .Field("CodeMsg", 30)
                .Field("Code", 31)
                .Field("Amt", 32)
                .Field("CID", 33)
                .Field("OrgPrice", 36)
                .Field("OrgPriceType", 37)
                .Slots({"BS", "BS2", "CreateTime", "Cond", "State", "IsPreOrder", "UpdateTime", "CanCancel",
                        "CanModify", "OrgID", "ConfirmTime", "Closed", "OrgCond"});
            return t.Done();
        }();
        static const std::vector<ColumnDesc> detail = [] {
            TableBuilder t;
            t.Fields({"Qcancel", "Qcurrent", "PriceMatch", "QtyMatch", "PriceMatch2", "QtyMatch2", "Currency", "CID",
                      "Source"},
                     3)
                .Fields({"PriceBefore", "PriceAfter", "PriceType"}, 14)
                .Field("Price", 19)
                .Slots({"Action", "CreateTime", "ODID", "TDate", "ProductType", "CommID", "CommName", "BS",
                        "CommID2", "CommName2", "BS2", "Offset", "OrderNo", "MatchTime", "Fee", "Tax", "OID", "OMID",
                        "ConfirmTime", "Cond"});
            return t.Done();
        }();
        order_ = nullptr;
        orderRow_ = -1;
        return tsfut::ReadRows(*this, root, result, table.data(), detail.data(), -1);
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSFutOrderRecord;
        p->SetColumn(7, SideToCode(p->GetHidden(sBS)));
        p->SetColumn(10, SideToCode(p->GetHidden(sBS2)));
        CString createDate, createTime;
        if (SplitInto(p->GetHidden(sCreateTime), createDate, createTime)) {
            p->SetColumn(13, createDate);
            p->SetColumn(14, createTime);
        }
        p->SetColumn(15, TifToCode(p->GetHidden(sCond)));
        CString state = p->GetHidden(sState);
        p->SetColumn(21, TestStatusSetA(state));
        p->SetColumn(25, YesFlag(p->GetHidden(sIsPreOrder)));
        p->SetColumn(20, RemainText2(p->GetColumn(17), p->GetColumn(18), state));
        CString updateDate, updateTime;
        if (SplitInto(p->GetHidden(sUpdateTime), updateDate, updateTime)) {
            p->SetColumn(26, updateDate);
            p->SetColumn(27, updateTime);
        }
        p->SetColumn(28, YesFlags4(p->GetHidden(sCanCancel), p->GetHidden(sCanModify), "", ""));
        p->SetColumn(29, p->GetColumn(3));
        CString confirmDate, confirmTime;
        SplitInto(p->GetHidden(sConfirmTime), confirmDate, confirmTime);
        p->SetColumn(34, confirmDate);
        p->SetColumn(35, confirmTime);
        p->SetColumn(38, TifToCode(p->GetHidden(sOrgCond)));

        order_ = nullptr;
        orderRow_ = rowIndex;
        RAZResult* result = p->GetResult();
        if (!TSGetRecordList(result))
            return 1;
        auto r = std::make_unique<R>();
        r->Member(R::AID) = p->GetColumn(1);
        r->Member(R::TDate) = p->GetColumn(0);
        r->Member(R::ProductType) = p->GetColumn(4);
        r->Member(R::CommID) = p->GetColumn(5);
        r->Member(R::CommName) = p->GetColumn(6);
        r->Member(R::BS) = p->GetColumn(7);
        r->Member(R::PriceType) = p->GetColumn(11);
        r->Member(R::Price) = p->GetColumn(12);
        r->Member(R::Qoriginal) = p->GetColumn(17);
        r->Member(R::Offset) = p->GetColumn(16);
        r->Member(R::Cond) = p->GetColumn(15);
        r->Member(R::CommID2) = p->GetColumn(8);
        r->Member(R::CommName2) = p->GetColumn(9);
        r->Member(R::BS2) = p->GetColumn(10);
        r->Member(R::Type) = p->GetColumn(25);
        r->Member(R::OrderNo) = p->GetColumn(3);
        r->Member(R::Qmatched) = p->GetColumn(19);
        r->Member(R::Qcancel) = p->GetColumn(20);
        r->Member(R::Permissions) = p->GetColumn(28);
        r->Member(R::CreateDate) = createDate;
        r->Member(R::CreateClock) = createTime;
        r->Member(R::StateMark) = p->GetColumn(21);
        r->Member(R::State) = state;
        r->Member(R::StateMsg) = p->GetColumn(22);
        r->Member(R::OID) = p->GetColumn(2);
        r->Member(R::Source) = p->GetColumn(23);
        r->Member(R::CID) = p->GetColumn(33);
        r->Member(R::Qcurrent) = p->GetColumn(18);
        r->Member(R::Qremain) = Minus(r->Member(R::Qcurrent), r->Member(R::Qmatched));
        r->Member(R::AvgPrice) = p->GetColumn(24);
        r->Member(R::UpdateDate) = updateDate;
        r->Member(R::UpdateClock) = updateTime;
        r->Member(R::Code) = p->GetColumn(31);
        r->Member(R::CodeMsg) = p->GetColumn(30);
        r->Member(R::Amt) = p->GetColumn(32);
        r->Member(R::ConfirmDate) = confirmDate;
        r->Member(R::ConfirmClock) = confirmTime;
        r->Member(R::OrgPrice) = p->GetColumn(36);
        r->Member(R::OrgPriceType) = p->GetColumn(37);
        r->Member(R::OrgCond) = p->GetColumn(38);
        order_ = TSAppendRecord(result, std::move(r));
        return 1;
    }

    int OnDetailEnd(const RAZRowView&, int, int rowIndex, int, RAZRowParser* p) override {
        CString action = p->GetDetailHidden(dAction);
        CheckCodeSetB(action);
        p->SetDetailColumn(0, action);
        CString createDate, createTime;
        if (SplitInto(p->GetDetailHidden(dCreateTime), createDate, createTime)) {
            p->SetDetailColumn(1, createDate);
            p->SetDetailColumn(2, createTime);
        }
        CString confirmDate, confirmTime;
        SplitInto(p->GetDetailHidden(dConfirmTime), confirmDate, confirmTime);
        p->SetDetailColumn(12, confirmDate);
        p->SetDetailColumn(13, confirmTime);
        p->SetDetailColumn(17, TifToCode(p->GetDetailHidden(dCond)));
        p->SetDetailColumn(18, p->GetDetailHidden(dMatchTime));
        if (!order_ || rowIndex != orderRow_)
            return 1;
        using A = TSFutOrderActionRecord;
        auto a = std::make_unique<A>();
        a->Member(A::Action) = action;
        a->Member(A::CreateDate) = createDate;
        a->Member(A::CreateClock) = createTime;
        a->Member(A::Qcancel) = p->GetDetailColumn(3);
        a->Member(A::Qcurrent) = p->GetDetailColumn(4);
        a->Member(A::ODID) = p->GetDetailHidden(dODID);
        a->Member(A::TDate) = p->GetDetailHidden(dTDate);
        a->Member(A::ProductType) = p->GetDetailHidden(dProductType);
        a->Member(A::CommID) = p->GetDetailHidden(dCommID);
        a->Member(A::CommName) = p->GetDetailHidden(dCommName);
        a->Member(A::BS) = SideToCode(p->GetDetailHidden(dBS));
        a->Member(A::PriceMatch) = p->GetDetailColumn(5);
        a->Member(A::QtyMatch) = p->GetDetailColumn(6);
        a->Member(A::Offset) = p->GetDetailHidden(dOffset);
        a->Member(A::CommID2) = p->GetDetailHidden(dCommID2);
        a->Member(A::CommName2) = p->GetDetailHidden(dCommName2);
        a->Member(A::BS2) = SideToCode(p->GetDetailHidden(dBS2));
        a->Member(A::PriceMatch2) = p->GetDetailColumn(7);
        a->Member(A::QtyMatch2) = p->GetDetailColumn(8);
        a->Member(A::OrderNo) = p->GetDetailHidden(dOrderNo);
        a->Member(A::MatchTime) = p->GetDetailHidden(dMatchTime);
        a->Member(A::Fee) = p->GetDetailHidden(dFee);
        a->Member(A::Tax) = p->GetDetailHidden(dTax);
        a->Member(A::Currency) = p->GetDetailColumn(9);
        a->Member(A::OID) = p->GetDetailHidden(dOID);
        a->Member(A::OMID) = p->GetDetailHidden(dOMID);
        a->Member(A::CID) = p->GetDetailColumn(10);
        a->Member(A::Source) = p->GetDetailColumn(11);
        a->Member(A::ConfirmDate) = confirmDate;
        a->Member(A::ConfirmClock) = confirmTime;
        a->Member(A::PriceBefore) = p->GetDetailColumn(14);
        a->Member(A::PriceAfter) = p->GetDetailColumn(15);
        a->Member(A::PriceType) = p->GetDetailColumn(16);
        a->Member(A::Cond) = p->GetDetailColumn(17);
        a->Member(A::Price) = p->GetDetailColumn(19);
        order_->AddDetail(std::move(a));
        return 1;
    }

private:
    // The record made from the order row being read, and that row's position.
    TSFutOrderRecord* order_ = nullptr;
    int orderRow_ = -1;
};

RAZ_REGISTER_REQUEST(CPageReq_efQueryAll, "efQueryAll.aspx", 1)
