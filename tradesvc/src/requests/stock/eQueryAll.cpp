// "eQueryAll.aspx" (type 2, sub-commands 3, 11, 14, 15, 46, 47, 48): the day's
// stock orders with the actions recorded on each, newest first, as result
// records and as order records (with action records) for the host.
#include "stockqueries.h"

using namespace tsstock;

namespace {

enum : int {
    wBS = 0,
    wIsPreOrder,
    wQmatched,
    wQnext,
    wCanCancel,
    wCanModify,
    wCreateTime,
    wState,
    wUpdateTime,
    wClosed,
    wConfirmTime,
    wCanHigh,
};

} // namespace

class CPageReq_eQueryAll : public TSStockRequest {
public:
    CString GetPageName() const override { return "eQueryAll.aspx"; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int SortKey(int) const override { return kCreateTimeKey; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult*) override {
        SetField(row, 0, Int(Field(row, 0)) == 5 ? CString("1") : CString());
        if (row.size() > 4) {
            long long keep = Int(row[4]);
            if (keep == 0)
                row[4].Empty();
            else
                keepOrder_ = keep;
        }
    }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Field("TDate", 0).Field("TT", 1).Field("StockID", 2).Field("OT", 4).Field("PriceType", 5).Field("Price", 6)
                .Field("Qoriginal", 7).Field("OrderNo", 8).Field("StateMsg", 16).Field("OID", 17).Field("Source", 18)
                .Field("CodeMsg", 19).Field("OID", 20).Field("AID", 21).Field("Qcurrent", 22).Field("PayType", 23)
                .Field("AvgPrice", 24).Field("Code", 27).Field("PromoteBroker", 28).Field("Amt", 29).Field("CID", 30)
                .Slots({"BS", "IsPreOrder", "Qmatched", "Qnext", "CanCancel", "CanModify", "CreateTime", "State",
                        "UpdateTime", "Closed", "ConfirmTime", "CanHigh"})
                .Done();
        current_ = nullptr;
        // A keep-order number from the item leaves the rows in the server's order.
        return ReadRecords(root, result, table.data(), ActionTable(), keepOrder_ == 0 ? -1 : 0);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        using R = TSOrderRecord;
        CString side = SideToCode(p->GetHidden(wBS));
        CString preOrder = IsYes(p->GetHidden(wIsPreOrder)) ? "1" : "0";
        CString state = p->GetHidden(wState);
        CString cancelled = RemainText(p->GetColumn(7), p->GetHidden(wQnext), p->GetColumn(22), state);
        CString permissions = YesFlags4(p->GetHidden(wCanCancel), p->GetHidden(wCanModify), "", p->GetHidden(wCanHigh));
        p->SetColumn(3, side);
        p->SetColumn(9, preOrder);
        p->SetColumn(10, p->GetHidden(wQmatched));
        p->SetColumn(11, cancelled);
        p->SetColumn(12, permissions);
        CString cDate, cTime, uDate, uTime, fDate, fTime;
        if (SplitInto(p->GetHidden(wCreateTime), cDate, cTime)) {
            p->SetColumn(13, cDate);
            p->SetColumn(14, cTime);
        }
        CString mark = TestStatusSetA(state);
        p->SetColumn(15, mark);
        if (SplitInto(p->GetHidden(wUpdateTime), uDate, uTime)) {
            p->SetColumn(25, uDate);
            p->SetColumn(26, uTime);
        }
        SplitInto(p->GetHidden(wConfirmTime), fDate, fTime);
        p->SetColumn(31, fDate);
        p->SetColumn(32, fTime);

        current_ = nullptr;
        if (!TSGetRecordList(p->GetResult()))
            return 1;
        auto r = std::make_unique<TSOrderRecord>();
        r->Member(R::AID) = p->GetColumn(21);
        r->Member(R::TDate) = p->GetColumn(0);
        r->Member(R::TT) = p->GetColumn(1);
        r->Member(R::StockID) = p->GetColumn(2);
        r->Member(R::BS) = side;
        r->Member(R::OT) = p->GetColumn(4);
        r->Member(R::PriceType) = p->GetColumn(5);
        r->Member(R::Price) = p->GetColumn(6);
        r->Member(R::Qoriginal) = p->GetColumn(7);
        r->Member(R::OrderNo) = p->GetColumn(8);
        r->Member(R::Type) = preOrder;
        r->Member(R::Qmatched) = p->GetHidden(wQmatched);
        r->Member(R::Qcancel) = cancelled;
        r->Member(R::Permissions) = permissions;
        r->Member(R::CreateDate) = cDate;
        r->Member(R::CreateClock) = cTime;
        r->Member(R::StateMark) = mark;
        r->Member(R::State) = state;
        r->Member(R::StateMsg) = p->GetColumn(16);
        r->Member(R::OID) = p->GetColumn(17);
        r->Member(R::Source) = p->GetColumn(18);
        r->Member(R::CodeMsg) = p->GetColumn(19);
        r->Member(R::Qcurrent) = p->GetColumn(22);
        r->Member(R::Qremain) = DiffText(r->Member(R::Qcurrent), r->Member(R::Qmatched));
        r->Member(R::PayType) = p->GetColumn(23);
        r->Member(R::AvgPrice) = p->GetColumn(24);
        r->Member(R::UpdateDate) = uDate;
        r->Member(R::UpdateClock) = uTime;
        r->Member(R::Code) = p->GetColumn(27);
        r->Member(R::PromoteBroker) = p->GetColumn(28);
        r->Member(R::Amt) = p->GetColumn(29);
        r->Member(R::CID) = p->GetColumn(30);
        r->Member(R::ConfirmDate) = fDate;
        r->Member(R::ConfirmClock) = fTime;
        current_ = TSAppendRecord(p->GetResult(), std::move(r));
        return 1;
    }

    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        ActionFields f = WriteActionFields(p, true);
        if (!current_)
            return 1;
        auto a = std::make_unique<TSOrderActionRecord>();
        a->Member(1) = f.action;
        a->Member(2) = f.createDate;
        a->Member(3) = f.createTime;
        for (int k = dQcancel; k <= dSource; ++k)
            a->Member(k + 2) = p->GetDetailHidden(k);
        a->Member(22) = f.confirmDate;
        a->Member(23) = f.confirmTime;
        current_->AddDetail(std::move(a));
        return 1;
    }

private:
    // Non-zero when the item asked for the server's order (its field 4).
    long long keepOrder_ = 0;
    // The order record that the row being read made (its actions hang under it).
    TSOrderRecord* current_ = nullptr;
};

RAZ_REGISTER_REQUEST(CPageReq_eQueryAll, "eQueryAll.aspx", 1)
