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

class efQueryAll : public TSFutQuery {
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
                .F("CommID2", 8)
                .F("CommName2", 9)
                .F("PriceType", 11)
                .F("Price", 12)
                .Fields({"Offset", "Qoriginal", "Qcurrent", "Qmatched"}, 16)
                .Fields({"StateMsg", "Source", "AvgPrice"}, 22)
                .F("CodeMsg", 30)
                .F("Code", 31)
                .F("Amt", 32)
                .F("CID", 33)
                .F("OrgPrice", 36)
                .F("OrgPriceType", 37)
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
                .F("Price", 19)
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
        r->M(R::AID) = p->GetColumn(1);
        r->M(R::TDate) = p->GetColumn(0);
        r->M(R::ProductType) = p->GetColumn(4);
        r->M(R::CommID) = p->GetColumn(5);
        r->M(R::CommName) = p->GetColumn(6);
        r->M(R::BS) = p->GetColumn(7);
        r->M(R::PriceType) = p->GetColumn(11);
        r->M(R::Price) = p->GetColumn(12);
        r->M(R::Qoriginal) = p->GetColumn(17);
        r->M(R::Offset) = p->GetColumn(16);
        r->M(R::Cond) = p->GetColumn(15);
        r->M(R::CommID2) = p->GetColumn(8);
        r->M(R::CommName2) = p->GetColumn(9);
        r->M(R::BS2) = p->GetColumn(10);
        r->M(R::Type) = p->GetColumn(25);
        r->M(R::OrderNo) = p->GetColumn(3);
        r->M(R::Qmatched) = p->GetColumn(19);
        r->M(R::Qcancel) = p->GetColumn(20);
        r->M(R::Permissions) = p->GetColumn(28);
        r->M(R::CreateDate) = createDate;
        r->M(R::CreateClock) = createTime;
        r->M(R::StateMark) = p->GetColumn(21);
        r->M(R::State) = state;
        r->M(R::StateMsg) = p->GetColumn(22);
        r->M(R::OID) = p->GetColumn(2);
        r->M(R::Source) = p->GetColumn(23);
        r->M(R::CID) = p->GetColumn(33);
        r->M(R::Qcurrent) = p->GetColumn(18);
        r->M(R::Qremain) = Minus(r->M(R::Qcurrent), r->M(R::Qmatched));
        r->M(R::AvgPrice) = p->GetColumn(24);
        r->M(R::UpdateDate) = updateDate;
        r->M(R::UpdateClock) = updateTime;
        r->M(R::Code) = p->GetColumn(31);
        r->M(R::CodeMsg) = p->GetColumn(30);
        r->M(R::Amt) = p->GetColumn(32);
        r->M(R::ConfirmDate) = confirmDate;
        r->M(R::ConfirmClock) = confirmTime;
        r->M(R::OrgPrice) = p->GetColumn(36);
        r->M(R::OrgPriceType) = p->GetColumn(37);
        r->M(R::OrgCond) = p->GetColumn(38);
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
        auto a = std::make_unique<TSFutOrderActionRecord>();
        a->M(1) = action;
        a->M(2) = createDate;
        a->M(3) = createTime;
        a->M(4) = p->GetDetailColumn(3);
        a->M(5) = p->GetDetailColumn(4);
        a->M(6) = p->GetDetailHidden(dODID);
        a->M(7) = p->GetDetailHidden(dTDate);
        a->M(8) = p->GetDetailHidden(dProductType);
        a->M(9) = p->GetDetailHidden(dCommID);
        a->M(10) = p->GetDetailHidden(dCommName);
        a->M(11) = SideToCode(p->GetDetailHidden(dBS));
        a->M(12) = p->GetDetailColumn(5);
        a->M(13) = p->GetDetailColumn(6);
        a->M(14) = p->GetDetailHidden(dOffset);
        a->M(15) = p->GetDetailHidden(dCommID2);
        a->M(16) = p->GetDetailHidden(dCommName2);
        a->M(17) = SideToCode(p->GetDetailHidden(dBS2));
        a->M(18) = p->GetDetailColumn(7);
        a->M(19) = p->GetDetailColumn(8);
        a->M(20) = p->GetDetailHidden(dOrderNo);
        a->M(21) = p->GetDetailHidden(dMatchTime);
        a->M(22) = p->GetDetailHidden(dFee);
        a->M(23) = p->GetDetailHidden(dTax);
        a->M(24) = p->GetDetailColumn(9);
        a->M(25) = p->GetDetailHidden(dOID);
        a->M(26) = p->GetDetailHidden(dOMID);
        a->M(27) = p->GetDetailColumn(10);
        a->M(28) = p->GetDetailColumn(11);
        a->M(29) = confirmDate;
        a->M(30) = confirmTime;
        a->M(31) = p->GetDetailColumn(14);
        a->M(32) = p->GetDetailColumn(15);
        a->M(33) = p->GetDetailColumn(16);
        a->M(34) = p->GetDetailColumn(17);
        a->M(35) = p->GetDetailColumn(19);
        order_->AddDetail(std::move(a));
        return 1;
    }

private:
    // The record made from the order row being read, and that row's position.
    TSFutOrderRecord* order_ = nullptr;
    int orderRow_ = -1;
};

RAZ_REGISTER_REQUEST(efQueryAll, "efQueryAll.aspx", 1)
