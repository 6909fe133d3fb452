#include "condorders.h"

using namespace tsstock;

namespace {

// Answer of execute and cancel: "IOID" F1, "Date" F2, "Mode" slot 0.
const ColumnDesc* TableA() {
    static const std::vector<ColumnDesc> t = TableBuilder().Field("IOID", 1).Field("Date", 2).Slot("Mode", 0).Done();
    return t.data();
}

} // namespace

// ---------------------------------------------------------------------------
// Entry

void CPageReq_eIOrderSet::BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) {
    if (TSGetRecordList(result)) {
        auto r = std::make_unique<TSCondOrderRecord>();
        r->Member(1) = FirstAccount(context);
        r->Member(6) = Field(row, 0);
        r->Member(7) = Field(row, 1);
        r->Member(8) = Field(row, 2);
        r->Member(11) = Field(row, 3);
        r->Member(10) = Field(row, 4);
        r->Member(9) = Field(row, 5);
        r->Member(14) = Shares(r->Member(8), Field(row, 6), r->Member(9));
        if (Int(r->Member(8)) == 5)
            r->Member(33) = Field(row, 11);
        for (int k = 0; k < 7; ++k)
            r->Member(42 + k) = Field(row, static_cast<size_t>(12 + k));
        cursor_.Add(result, std::move(r));
    }
    SetField(row, 4, CodeToSide(Field(row, 4)));
}

int CPageReq_eIOrderSet::ParseRows(const RAZRowView& root, RAZResult* result) {
    static const std::vector<ColumnDesc> table =
        TableBuilder()
            .Field("IOID", 1).Field("Date", 2).Slot("Mode", 0)
            .Slots({"IsPreOrder", "UpdateTime", "Type", "CreateTime", "TT", "OT", "Closed", "BS", "StockID",
                    "Qoriginal", "Price", "PriceType", "Qcurrent", "Qnext", "Qmatched", "ConfirmTime", "Code",
                    "CodeMsg", "CanCancel", "CanExecute", "Source", "PayType", "AvgPrice", "State", "StateMsg",
                    "PromoteBroker", "CanSuspend", "TTime", "ReachType", "ComparePrice", "CompareQty", "TQty",
                    "TSec", "Exch"},
                   1)
            .Done();
    return ReadRecords(root, result, table.data());
}

int CPageReq_eIOrderSet::OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) {
    p->SetColumn(0, OrZero(p->GetHidden(0)));
    if (TSCondOrderRecord* r = RecordForRow<TSCondOrderRecord>(p, rowIndex)) {
        r->Member(38) = p->GetColumn(0);
        r->Member(15) = p->GetColumn(1);
        r->Member(5) = p->GetColumn(2);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Execute

void CPageReq_eIExecute::BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult* result) {
    if (TSGetRecordList(result)) {
        auto r = std::make_unique<TSCondOrderRecord>();
        r->Member(5) = Field(row, 1);
        r->Member(15) = Field(row, 3);
        cursor_.Add(result, std::move(r));
    }
    SetField(row, 2, MarketToCode(Field(row, 2)));
}

int CPageReq_eIExecute::ParseRows(const RAZRowView& root, RAZResult* result) {
    return ReadRecords(root, result, TableA());
}

int CPageReq_eIExecute::OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) {
    p->SetColumn(0, OrZero(p->GetHidden(0)));
    if (TSCondOrderRecord* r = RecordForRow<TSCondOrderRecord>(p, rowIndex)) {
        r->Member(38) = p->GetColumn(0);
        r->Member(15) = p->GetColumn(1);
        r->Member(5) = p->GetColumn(2);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Cancel

void CPageReq_eIOrderCancel::BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult*) {
    SetField(row, 1, MarketToCode(Field(row, 1)));
}

int CPageReq_eIOrderCancel::ParseRows(const RAZRowView& root, RAZResult* result) {
    return ReadRecords(root, result, TableA());
}

int CPageReq_eIOrderCancel::OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) {
    p->SetColumn(0, OrZero(p->GetHidden(0)));
    return 1;
}

// ---------------------------------------------------------------------------
// Multi-cancel

void CPageReq_eIOrderMultiCancel::BuildItem(RAZTextList& row, const RAZRowContext&, RAZResult* result) {
    if (TSGetRecordList(result)) {
        auto r = std::make_unique<TSCondOrderRecord>();
        r->Member(5) = Field(row, 0);
        r->Member(15) = Field(row, 2);
        cursor_.Add(result, std::move(r));
    }
    SetField(row, 1, MarketToCode(Field(row, 1)));
}

int CPageReq_eIOrderMultiCancel::ParseRows(const RAZRowView& root, RAZResult* result) {
    static const std::vector<ColumnDesc> table =
        TableBuilder().Field("ErrCode", 1).Field("ErrMsg", 2).Field("IOID", 4).Field("Date", 5).Slot("Mode", 0).Done();
    return ReadRecords(root, result, table.data());
}

int CPageReq_eIOrderMultiCancel::OnRowEnd(const RAZRowView&, int, int rowIndex, RAZRowParser* p) {
    CString mark = ErrorMark(p->GetColumn(1), p->GetColumn(2));
    p->SetColumn(0, mark);
    p->SetColumn(3, OrZero(p->GetHidden(0)));
    if (TSCondOrderRecord* r = RecordForRow<TSCondOrderRecord>(p, rowIndex)) {
        r->Member(2) = p->GetColumn(1);
        r->Member(3) = p->GetColumn(2);
        if (mark == "0") {
            r->Member(38) = p->GetHidden(0);
            r->Member(15) = p->GetColumn(4);
            r->Member(5) = p->GetColumn(5);
        }
    }
    return 1;
}
