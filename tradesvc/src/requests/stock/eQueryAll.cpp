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

class eQueryAll : public TSStockRequest {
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
                .F("TDate", 0).F("TT", 1).F("StockID", 2).F("OT", 4).F("PriceType", 5).F("Price", 6)
                .F("Qoriginal", 7).F("OrderNo", 8).F("StateMsg", 16).F("OID", 17).F("Source", 18)
                .F("CodeMsg", 19).F("OID", 20).F("AID", 21).F("Qcurrent", 22).F("PayType", 23)
                .F("AvgPrice", 24).F("Code", 27).F("PromoteBroker", 28).F("Amt", 29).F("CID", 30)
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
        r->M(R::AID) = p->GetColumn(21);
        r->M(R::TDate) = p->GetColumn(0);
        r->M(R::TT) = p->GetColumn(1);
        r->M(R::StockID) = p->GetColumn(2);
        r->M(R::BS) = side;
        r->M(R::OT) = p->GetColumn(4);
        r->M(R::PriceType) = p->GetColumn(5);
        r->M(R::Price) = p->GetColumn(6);
        r->M(R::Qoriginal) = p->GetColumn(7);
        r->M(R::OrderNo) = p->GetColumn(8);
        r->M(R::Type) = preOrder;
        r->M(R::Qmatched) = p->GetHidden(wQmatched);
        r->M(R::Qcancel) = cancelled;
        r->M(R::Permissions) = permissions;
        r->M(R::CreateDate) = cDate;
        r->M(R::CreateClock) = cTime;
        r->M(R::StateMark) = mark;
        r->M(R::State) = state;
        r->M(R::StateMsg) = p->GetColumn(16);
        r->M(R::OID) = p->GetColumn(17);
        r->M(R::Source) = p->GetColumn(18);
        r->M(R::CodeMsg) = p->GetColumn(19);
        r->M(R::Qcurrent) = p->GetColumn(22);
        r->M(R::Qremain) = DiffText(r->M(R::Qcurrent), r->M(R::Qmatched));
        r->M(R::PayType) = p->GetColumn(23);
        r->M(R::AvgPrice) = p->GetColumn(24);
        r->M(R::UpdateDate) = uDate;
        r->M(R::UpdateClock) = uTime;
        r->M(R::Code) = p->GetColumn(27);
        r->M(R::PromoteBroker) = p->GetColumn(28);
        r->M(R::Amt) = p->GetColumn(29);
        r->M(R::CID) = p->GetColumn(30);
        r->M(R::ConfirmDate) = fDate;
        r->M(R::ConfirmClock) = fTime;
        current_ = TSAppendRecord(p->GetResult(), std::move(r));
        return 1;
    }

    int OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser* p) override {
        ActionFields f = WriteActionFields(p, true);
        if (!current_)
            return 1;
        auto a = std::make_unique<TSOrderActionRecord>();
        a->M(1) = f.action;
        a->M(2) = f.createDate;
        a->M(3) = f.createTime;
        for (int k = dQcancel; k <= dSource; ++k)
            a->M(k + 2) = p->GetDetailHidden(k);
        a->M(22) = f.confirmDate;
        a->M(23) = f.confirmTime;
        current_->AddDetail(std::move(a));
        return 1;
    }

private:
    // Non-zero when the item asked for the server's order (its field 4).
    long long keepOrder_ = 0;
    // The order record that the row being read made (its actions hang under it).
    TSOrderRecord* current_ = nullptr;
};

RAZ_REGISTER_REQUEST(eQueryAll, "eQueryAll.aspx", 1)
