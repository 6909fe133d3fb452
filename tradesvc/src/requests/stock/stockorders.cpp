/*
 * Builds and completes the order records that the stock order classes share. NewOrderRecord makes
 * a record from the host's own item; CompleteNewOrderState or CompleteChange later adds what the
 * answer row says. Both read work slots through the OrderSlot constants, so the answer must have
 * been parsed with the columns that AddOrderSlots appends.
 */
#include "stockorders.h"

namespace tsstock {

// The 26 names must stand in the order of OrderSlot, since a name's place is its slot: "Mode" is 0
// and "StateMsg" 25.
void AddOrderSlots(TableBuilder& table, bool newOrder) {
    table.Slots({"Mode", "IsPreOrder", "UpdateTime", "Type", "CreateTime", "TT", "OT", "Closed", "BS", "StockID",
                 "Qoriginal", "Price", "PriceType", "Qcurrent", "Qnext", "Qmatched", "ConfirmTime", "Code", "CodeMsg",
                 "CanCancel", "CanModify", "Source", "PayType", "AvgPrice", "State", "StateMsg"},
                0);
    if (newOrder)
        table.Slot("PromoteBroker", 26).Slot("CID", 27);
    else
        table.Slot("CID", 26);
}

CString NewOrderType(RAZRowParser* parser) {
    CString type = parser->GetHidden(kType);
    if (!type.IsEmpty())
        return type;
    return IsYes(parser->GetHidden(kIsPreOrder)) ? CString("1") : CString("0");
}

// Needs a row parsed with the new-order columns, because the CID is read from slot 27.
void CompleteNewOrderState(TSOrderRecord& r, RAZRowParser* p, bool qtyDiffOnly) {
    using R = TSOrderRecord;
    r.Member(R::Qmatched) = p->GetHidden(kQmatched);
    // With 10 ordered and 7 next, the plain difference gives 3 cancelled; the other branch also
    // looks at the current quantity and the state.
    if (qtyDiffOnly)
        r.Member(R::Qcancel) = RAZRequest::DiffText(p->GetHidden(kQoriginal), p->GetHidden(kQnext));
    else
        r.Member(R::Qcancel) = RAZRequest::RemainText(p->GetHidden(kQoriginal), p->GetHidden(kQnext),
                                                 p->GetHidden(kQcurrent), p->GetHidden(kState));
    r.Member(R::Permissions) = RAZRequest::YesFlags4(p->GetHidden(kCanCancel), p->GetHidden(kCanModify), "", "");
    SplitInto(p->GetHidden(kCreateTime), r.Member(R::CreateDate), r.Member(R::CreateClock));
    r.Member(R::State) = p->GetHidden(kState);
    r.Member(R::StateMsg) = p->GetHidden(kStateMsg);
    r.Member(R::StateMark) = RAZRequest::TestStatusSetA(r.Member(R::State));
    r.Member(R::Source) = p->GetHidden(kSource);
    r.Member(R::Code) = p->GetHidden(kCode);
    r.Member(R::CodeMsg) = p->GetHidden(kCodeMsg);
    r.Member(R::Qcurrent) = p->GetHidden(kQcurrent);
    // Works on the record's own texts, so Qcurrent and Qmatched have to be stored before this
    // line.
    r.Member(R::Qremain) = RAZRequest::DiffText(r.Member(R::Qcurrent), r.Member(R::Qmatched));
    r.Member(R::PayType) = p->GetHidden(kPayType);
    r.Member(R::AvgPrice) = p->GetHidden(kAvgPrice);
    SplitInto(p->GetHidden(kUpdateTime), r.Member(R::UpdateDate), r.Member(R::UpdateClock));
    r.Member(R::PriceType) = p->GetHidden(kPriceType);
    r.Member(R::Price) = p->GetHidden(kPrice);
    r.Member(R::CID) = p->GetHidden(27);
}

void CompleteChange(TSOrderRecord& r, RAZRowParser* p, const CString& type) {
    using R = TSOrderRecord;
    r.Member(R::Mode) = p->GetHidden(kMode);
    r.Member(R::Type) = type;
    SplitInto(p->GetHidden(kUpdateTime), r.Member(R::UpdateDate), r.Member(R::UpdateClock));
    // In other modes the record keeps the quantity, creation time and code it already had; mode,
    // type and update time are written regardless.
    if (Int(r.Member(R::Mode)) != 1)
        return;
    r.Member(R::Qcurrent) = p->GetHidden(kQcurrent);
    SplitInto(p->GetHidden(kCreateTime), r.Member(R::CreateDate), r.Member(R::CreateClock));
    r.Member(R::Code) = p->GetHidden(kCode);
    r.Member(R::CodeMsg) = p->GetHidden(kCodeMsg);
}

std::unique_ptr<TSOrderRecord> NewOrderRecord(const RAZTextList& row, const NewOrderFields& f) {
    using R = TSOrderRecord;
    auto r = std::make_unique<TSOrderRecord>();
    r->Member(R::TT) = Field(row, f.tt);
    r->Member(R::OT) = Field(row, f.ot);
    r->Member(R::BS) = Field(row, f.bs);
    r->Member(R::StockID) = Field(row, f.symbol);
    // Trade type and symbol are read back from the record, so both must be set first: they decide
    // whether the quantity is multiplied by the lot size.
    r->Member(R::Qoriginal) = Shares(r->Member(R::TT), Field(row, f.qty), r->Member(R::StockID));
    r->Member(R::PriceType) = Field(row, f.priceType);
    return r;
}

} // namespace tsstock
