// "efIQuery.aspx" (type 4, sub-commands 33 and 34): the futures and options
// conditional orders of one or more accounts, newest first, each with the
// orders the server placed for it as details; with a host record list, one
// TSFutCondOrderRecord per conditional order holding one
// TSFutChildOrderRecord per child order.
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
    sCanExecute,
    sOrgID,
    sConfirmTime,
    sClosed,
    sCanSuspend,
    sReachType,
};

} // namespace

class CPageReq_efIQuery : public TSFutQuery {
public:
    CString GetPageName() const override { return "efIQuery.aspx"; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return tsfut::CompareCreateTime(a, b);
    }
    int RowSortKey(const int*, const RAZRowView& row, RAZRowKey& key) override { return tsfut::CreateTimeKey(row, key); }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table = [] {
            TableBuilder t;
            t.Fields({"Date", "AID", "IOID", "FromDate", "ProductType", "CommID", "CommName"}, 0)
                .Fields({"CommID2", "CommName2"}, 8)
                .Fields({"PriceType", "Price"}, 11)
                .Fields({"Offset", "Qoriginal", "Qcurrent", "Qmatched", "Qcancel"}, 16)
                .Fields({"StateMsg", "Source", "AvgPrice"}, 22)
                .Fields({"UpdateDate", "UpdateTime"}, 26)
                .Fields({"CodeMsg", "Code", "EndDate", "TTime"}, 30)
                .Fields({"ComparePrice", "CompareQty", "TQty", "TSec", "Exch", "Qfail", "State", "TargetTime"}, 35)
                .Slots({"BS", "BS2", "CreateTime", "Cond", "State", "IsPreOrder", "UpdateTime", "CanCancel",
                        "CanExecute", "OrgID", "ConfirmTime", "Closed", "CanSuspend", "ReachType"});
            return t.Done();
        }();
        static const std::vector<ColumnDesc> detail = [] {
            TableBuilder t;
            t.Fields({"AID", "TDate", "OrderNo", "TT", "ProductType", "CommID", "CommName", "BS", "CommID2",
                      "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal",
                      "Qcurrent", "Qmatched", "ConfirmTime", "Code", "CodeMsg", "Source", "OrgID", "UpdateTime",
                      "State", "StateMsg", "LastStatus"});
            return t.Done();
        }();
        parent_ = nullptr;
        parentRow_ = -1;
        return tsfut::ReadRows(*this, root, result, table.data(), detail.data(), -1);
    }

    int OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) override {
        using R = TSFutCondOrderRecord;
        p->SetColumn(7, SideToCode(p->GetHidden(sBS)));
        p->SetColumn(10, SideToCode(p->GetHidden(sBS2)));
        CString date, time;
        if (SplitInto(p->GetHidden(sCreateTime), date, time)) {
            p->SetColumn(13, date);
            p->SetColumn(14, time);
        }
        p->SetColumn(15, TifToCode(p->GetHidden(sCond)));
        p->SetColumn(21, TestStatusSetB(p->GetHidden(sState)));
        p->SetColumn(25, YesFlag(p->GetHidden(sIsPreOrder)));
        p->SetColumn(28,
                     YesFlags3(p->GetHidden(sCanCancel), p->GetHidden(sCanExecute), p->GetHidden(sCanSuspend)));
        p->SetColumn(29, p->GetColumn(3));
        p->SetColumn(34, tsstock::ReachFlag(p->GetHidden(sReachType)));

        parent_ = nullptr;
        parentRow_ = rowIndex;
        RAZResult* result = p->GetResult();
        if (!TSGetRecordList(result))
            return 1;
        auto r = std::make_unique<R>();
        r->Member(R::Date) = p->GetColumn(0);
        r->Member(R::AID) = p->GetColumn(1);
        r->Member(R::IOID) = p->GetColumn(2);
        r->Member(R::FromDate) = p->GetColumn(3);
        r->Member(R::ProductType) = p->GetColumn(4);
        r->Member(R::CommID) = p->GetColumn(5);
        r->Member(R::CommName) = p->GetColumn(6);
        r->Member(R::BS) = p->GetColumn(7);
        r->Member(R::CommID2) = p->GetColumn(8);
        r->Member(R::CommName2) = p->GetColumn(9);
        r->Member(R::BS2) = p->GetColumn(10);
        r->Member(R::PriceType) = p->GetColumn(11);
        r->Member(R::Price) = p->GetColumn(12);
        r->Member(R::CreateDate) = date;
        r->Member(R::CreateClock) = time;
        r->Member(R::Cond) = p->GetColumn(15);
        r->Member(R::Offset) = p->GetColumn(16);
        r->Member(R::Qoriginal) = p->GetColumn(17);
        r->Member(R::Qcurrent) = p->GetColumn(18);
        r->Member(R::Qmatched) = p->GetColumn(19);
        r->Member(R::Qcancel) = p->GetColumn(20);
        r->Member(R::StateMark) = p->GetColumn(21);
        r->Member(R::State) = p->GetHidden(sState);
        r->Member(R::StateMsg) = p->GetColumn(22);
        r->Member(R::Source) = p->GetColumn(23);
        r->Member(R::AvgPrice) = p->GetColumn(24);
        r->Member(R::PreOrder) = p->GetColumn(25);
        r->Member(R::UpdateDate) = p->GetColumn(26);
        r->Member(R::UpdateClock) = p->GetColumn(27);
        r->Member(R::Permissions) = p->GetColumn(28);
        r->Member(R::Qremain) = Minus(r->Member(R::Qcurrent), r->Member(R::Qmatched));
        r->Member(R::CodeMsg) = p->GetColumn(30);
        r->Member(R::Code) = p->GetColumn(31);
        r->Member(R::EndDate) = p->GetColumn(32);
        for (int k = 0; k < 9; ++k)
            r->Member(R::TTime + k) = p->GetColumn(33 + k);
        r->Member(R::TargetTime) = p->GetColumn(42);
        parent_ = TSAppendRecord(result, std::move(r));
        return 1;
    }

    // A child order goes into the record that its own conditional order's row made.
    int OnDetailEnd(const RAZRowView&, int, int rowIndex, int, RAZRowParser* p) override {
        if (!parent_ || rowIndex != parentRow_)
            return 1;
        auto c = std::make_unique<TSFutChildOrderRecord>();
        for (int k = 4; k <= 31; ++k)
            c->Member(k) = p->GetDetailColumn(k - 4);
        parent_->AddDetail(std::move(c));
        return 1;
    }

private:
    TSFutCondOrderRecord* parent_ = nullptr;
    int parentRow_ = -1;
};

RAZ_REGISTER_REQUEST(CPageReq_efIQuery, "efIQuery.aspx", 1)
