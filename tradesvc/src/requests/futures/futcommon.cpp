#include "futcommon.h"

#include <cstring>

namespace tsfut {

CString YesFlag(const char* text) { return IsYes(text) ? CString("1") : CString("0"); }

CString Minus(const char* a, const char* b) { return Dec(Int(a) - Int(b)); }

CString Attr(const MSXML2::IXMLDOMElementPtr& row, const char* name) {
    if (row == nullptr)
        return CString();
    MSXML2::Variant v = row->getAttribute(name);
    if (v.IsNull() || v.IsEmpty())
        return CString();
    return v.ToString();
}

namespace {

// 1 for product types 0 and 3, 2 for 1 and 2, 0 for any other.
int Group(const MSXML2::IXMLDOMElementPtr& row) {
    MSXML2::Variant v = row == nullptr ? MSXML2::Variant::Null() : row->getAttribute("ProductType");
    long long type = (v.IsNull() || v.IsEmpty()) ? 0 : Int(v.ToString());
    if (type == 0 || type == 3)
        return 1;
    if (type == 1 || type == 2)
        return 2;
    return 0;
}

int CompareCommId(const MSXML2::IXMLDOMElementPtr& a, const MSXML2::IXMLDOMElementPtr& b) {
    int r = std::strcmp(Attr(a, "CommID"), Attr(b, "CommID"));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

} // namespace

int CompareCreateTime(const MSXML2::IXMLDOMElementPtr& a, const MSXML2::IXMLDOMElementPtr& b) {
    long long da, ta, db, tb;
    tsstock::DateTimeKey(Attr(a, "CreateTime"), da, ta);
    tsstock::DateTimeKey(Attr(b, "CreateTime"), db, tb);
    if (da != db)
        return da < db ? -1 : 1;
    if (ta != tb)
        return ta < tb ? -1 : 1;
    return 0;
}

int CompareFillTime(const MSXML2::IXMLDOMElementPtr& a, const MSXML2::IXMLDOMElementPtr& b) {
    long long da = Int(Attr(a, "TDate")), ta = Int(Attr(a, "MatchTime"));
    long long db = Int(Attr(b, "TDate")), tb = Int(Attr(b, "MatchTime"));
    if (da != db)
        return da < db ? -1 : 1;
    if (ta != tb)
        return ta < tb ? -1 : 1;
    return 0;
}

int ReadRows(RAZRequest& request, const MSXML2::IXMLDOMNodePtr& root, RAZResult* result, const ColumnDesc* table,
             const ColumnDesc* detail, int direction) {
    RAZRowParser parser(1);
    parser.SetResult(result);
    if (direction != 0)
        parser.SetSort(&request, 1, direction);
    if (!parser.ParseRows(root, table, &request, RAZ_PARSE_RECORDS, detail))
        return 0;
    if (result)
        result->SetRecordsText(parser.GetText());
    return 1;
}

int ComparePositions(const MSXML2::IXMLDOMElementPtr& a, const MSXML2::IXMLDOMElementPtr& b) {
    int ga = Group(a);
    if (ga == 0)
        return 0;
    int gb = Group(b);
    if (ga == gb)
        return CompareCommId(a, b);
    if (ga == 1)
        return -1;
    return 1;
}

void AddOrderSlots(TableBuilder& table) {
    table.Slots({"Type", "Mode", "IsPreOrder", "UpdateTime", "ProductType", "CommID", "CommName", "BS", "CommID2",
                 "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal", "Qcurrent",
                 "Qmatched", "ConfirmTime", "Code", "CodeMsg", "CanCancel", "CanModify", "Source", "OrgID",
                 "AvgPrice", "State", "StateMsg"});
}

void CompleteNewOrder(TSFutOrderRecord& r, RAZRowParser* p, int cidSlot, bool multi) {
    using R = TSFutOrderRecord;
    r.M(R::CommName) = p->GetHidden(kCommName);
    r.M(R::CommName2) = p->GetHidden(kCommName2);
    r.M(R::Qmatched) = p->GetHidden(kQmatched);
    r.M(R::Qcancel) = multi ? RAZRequest::DiffText(p->GetHidden(kQoriginal), p->GetHidden(kQcurrent))
                            : RAZRequest::RemainText2(p->GetHidden(kQoriginal), p->GetHidden(kQcurrent),
                                                      p->GetHidden(kState));
    r.M(R::Permissions) = RAZRequest::YesFlags4(p->GetHidden(kCanCancel), p->GetHidden(kCanModify), "", "");
    SplitInto(p->GetHidden(kCreateTime), r.M(R::CreateDate), r.M(R::CreateClock));
    r.M(R::State) = p->GetHidden(kState);
    r.M(R::StateMsg) = p->GetHidden(kStateMsg);
    r.M(R::StateMark) = RAZRequest::TestStatusSetA(r.M(R::State));
    r.M(R::Source) = p->GetHidden(kSource);
    r.M(R::Qcurrent) = p->GetHidden(kQcurrent);
    r.M(R::Qremain) = Minus(r.M(R::Qcurrent), r.M(R::Qmatched));
    r.M(R::AvgPrice) = p->GetHidden(kAvgPrice);
    SplitInto(p->GetHidden(kUpdateTime), r.M(R::UpdateDate), r.M(R::UpdateClock));
    if (!multi)
        r.M(R::Offset) = p->GetHidden(kOffset);
    r.M(R::PriceType) = p->GetHidden(kPriceType);
    r.M(R::Price) = p->GetHidden(kPrice);
    r.M(R::Code) = p->GetHidden(kCode);
    r.M(R::CodeMsg) = p->GetHidden(kCodeMsg);
    r.M(R::CID) = p->GetHidden(cidSlot);
}

} // namespace tsfut

int TSFutQuery::ParseXmlAnswer(const char* answer, RAZResult* result) {
    TSRecordList* list = TSGetRecordList(result);
    size_t before = list ? list->records.size() : 0;
    int ok = TSStockRequest::ParseXmlAnswer(answer, result);
    if (!ok && list && list->records.size() > before)
        list->records.resize(before);
    return ok;
}
