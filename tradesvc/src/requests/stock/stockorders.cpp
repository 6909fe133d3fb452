#include "stockorders.h"

namespace tsstock {

void AddOrderSlots(TableBuilder& table, bool newOrder) {
    table.Slots({"Mode", "IsPreOrder", "UpdateTime", "Type", "CreateTime", "TT", "OT", "Closed", "BS", "StockID",
                 "Qoriginal", "Price", "PriceType", "Qcurrent", "Qnext", "Qmatched", "ConfirmTime", "Code", "CodeMsg",
                 "CanCancel", "CanModify", "Source", "PayType", "AvgPrice", "State", "StateMsg"},
                0);
    if (newOrder)
        table.W("PromoteBroker", 26).W("CID", 27);
    else
        table.W("CID", 26);
}

CString NewOrderType(RAZRowParser* parser) {
    CString type = parser->GetHidden(kType);
    if (!type.IsEmpty())
        return type;
    return IsYes(parser->GetHidden(kIsPreOrder)) ? CString("1") : CString("0");
}

void CompleteNewOrderState(TSOrderRecord& r, RAZRowParser* p, bool qtyDiffOnly) {
    using R = TSOrderRecord;
    r.M(R::Qmatched) = p->GetHidden(kQmatched);
    if (qtyDiffOnly)
        r.M(R::Qcancel) = RAZRequest::DiffText(p->GetHidden(kQoriginal), p->GetHidden(kQnext));
    else
        r.M(R::Qcancel) = RAZRequest::RemainText(p->GetHidden(kQoriginal), p->GetHidden(kQnext),
                                                 p->GetHidden(kQcurrent), p->GetHidden(kState));
    r.M(R::Permissions) = RAZRequest::YesFlags4(p->GetHidden(kCanCancel), p->GetHidden(kCanModify), "", "");
    SplitInto(p->GetHidden(kCreateTime), r.M(R::CreateDate), r.M(R::CreateClock));
    r.M(R::State) = p->GetHidden(kState);
    r.M(R::StateMsg) = p->GetHidden(kStateMsg);
    r.M(R::StateMark) = RAZRequest::TestStatusSetA(r.M(R::State));
    r.M(R::Source) = p->GetHidden(kSource);
    r.M(R::Code) = p->GetHidden(kCode);
    r.M(R::CodeMsg) = p->GetHidden(kCodeMsg);
    r.M(R::Qcurrent) = p->GetHidden(kQcurrent);
    r.M(R::Qremain) = RAZRequest::DiffText(r.M(R::Qcurrent), r.M(R::Qmatched));
    r.M(R::PayType) = p->GetHidden(kPayType);
    r.M(R::AvgPrice) = p->GetHidden(kAvgPrice);
    SplitInto(p->GetHidden(kUpdateTime), r.M(R::UpdateDate), r.M(R::UpdateClock));
    r.M(R::PriceType) = p->GetHidden(kPriceType);
    r.M(R::Price) = p->GetHidden(kPrice);
    r.M(R::CID) = p->GetHidden(27);
}

void CompleteChange(TSOrderRecord& r, RAZRowParser* p, const CString& type) {
    using R = TSOrderRecord;
    r.M(R::Mode) = p->GetHidden(kMode);
    r.M(R::Type) = type;
    SplitInto(p->GetHidden(kUpdateTime), r.M(R::UpdateDate), r.M(R::UpdateClock));
    if (Int(r.M(R::Mode)) != 1)
        return;
    r.M(R::Qcurrent) = p->GetHidden(kQcurrent);
    SplitInto(p->GetHidden(kCreateTime), r.M(R::CreateDate), r.M(R::CreateClock));
    r.M(R::Code) = p->GetHidden(kCode);
    r.M(R::CodeMsg) = p->GetHidden(kCodeMsg);
}

std::unique_ptr<TSOrderRecord> NewOrderRecord(const RAZTextList& row, const NewOrderFields& f) {
    using R = TSOrderRecord;
    auto r = std::make_unique<TSOrderRecord>();
    r->M(R::TT) = Field(row, f.tt);
    r->M(R::OT) = Field(row, f.ot);
    r->M(R::BS) = Field(row, f.bs);
    r->M(R::StockID) = Field(row, f.symbol);
    r->M(R::Qoriginal) = Shares(r->M(R::TT), Field(row, f.qty), r->M(R::StockID));
    r->M(R::PriceType) = Field(row, f.priceType);
    return r;
}

} // namespace tsstock
