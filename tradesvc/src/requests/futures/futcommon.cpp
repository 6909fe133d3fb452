/*
 * Carries the helpers behind the futures requests: sort orders for answer rows, the shared row
 * reader, the completion of new-order records and the rollback after a failed parse. The
 * creation-time and fill-time orders are written once, as key functions, and their comparators
 * fill two keys and compare those, so both routes agree. Attribute lookups for sorting use hints
 * kept per thread, which carry over from row to row and call to call. ReadRows hands over its text
 * only after a successful read.
 */
#include "futcommon.h"

#include <cstring>

namespace tsfut {

CString YesFlag(const char* text) { return IsYes(text) ? CString("1") : CString("0"); }

// The server's numbers are outside input: the request base's difference
// holds at the ends of the range.
CString Minus(const char* a, const char* b) { return RAZRequest::DiffText(a, b); }

CString Attr(const RAZRowView& row, const char* name) { return row.Attr(name); }

namespace {

// The keys of rows sorted one after the other: each name is looked for where
// the row before of the same shape had it.
const char* KeyValue(const RAZRowView& row, const char* name, RAZFindHint& hint) {
    const char* v = row.Find(name, hint);
    // An absent attribute becomes empty text, so strcmp and the number readers are not handed a
    // null pointer.
    return v ? v : "";
}

// 1 for product types 0 and 3, 2 for 1 and 2, 0 for any other.
int Group(const RAZRowView& row) {
    thread_local RAZFindHint hint;
    long long type = Int(KeyValue(row, "ProductType", hint));
    if (type == 0 || type == 3)
        return 1;
    if (type == 1 || type == 2)
        return 2;
    return 0;
}

int CompareCommId(const RAZRowView& a, const RAZRowView& b) {
    thread_local RAZFindHint hint;
    int r = std::strcmp(KeyValue(a, "CommID", hint), KeyValue(b, "CommID", hint));
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Compares instead of subtracting, so values far apart cannot overflow. The second number counts
// only when the first ones are equal: (5, 9) against (5, 12) gives -1.
int ComparePairs(long long da, long long ta, long long db, long long tb) {
    if (da != db)
        return da < db ? -1 : 1;
    if (ta != tb)
        return ta < tb ? -1 : 1;
    return 0;
}

} // namespace

int CreateTimeKey(const RAZRowView& row, RAZRowKey& key) {
    thread_local RAZFindHint created;
    tsstock::DateTimeKey(KeyValue(row, "CreateTime", created), key.a, key.b);
    key.text = nullptr;
    return 1;
}

int FillTimeKey(const RAZRowView& row, RAZRowKey& key) {
    thread_local RAZFindHint date, time;
    key.a = Int(KeyValue(row, "TDate", date));
    key.b = Int(KeyValue(row, "MatchTime", time));
    key.text = nullptr;
    return 1;
}

int CompareCreateTime(const RAZRowView& a, const RAZRowView& b) {
    RAZRowKey x, y;
    CreateTimeKey(a, x);
    CreateTimeKey(b, y);
    return ComparePairs(x.a, x.b, y.a, y.b);
}

int CompareFillTime(const RAZRowView& a, const RAZRowView& b) {
    RAZRowKey x, y;
    FillTimeKey(a, x);
    FillTimeKey(b, y);
    return ComparePairs(x.a, x.b, y.a, y.b);
}

int ReadRows(RAZRequest& request, const RAZRowView& root, RAZResult* result, const ColumnDesc* table,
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

bool PositionsKeyed(const RAZRowView& data) {
    // A block without rows passes, since the loop finds nothing to refuse.
    for (RAZRowView r = data.Child("Row"); r; r = r.Next("Row"))
        if (Group(r) == 0)
            return false;
    return true;
}

int PositionKey(const RAZRowView& row, RAZRowKey& key) {
    thread_local RAZFindHint hint;
    key.a = Group(row);
    key.b = 0;
    // The key borrows this pointer and holds no copy of the text, so it must not outlive the row's
    // data.
    key.text = KeyValue(row, "CommID", hint);
    return 1;
}

int ComparePositions(const RAZRowView& a, const RAZRowView& b) {
    int ga = Group(a);
    if (ga == 0)
        return 0;
    int gb = Group(b);
    // Types 0 and 3 share group 1, so "CommID" decides between them; type 3 against type 1 gives
    // -1 whatever their "CommID".
    if (ga == gb)
        return CompareCommId(a, b);
    if (ga == 1)
        return -1;
    return 1;
}

// The names must stand in the order of the OrderSlot enum, as CompleteNewOrder reads them by those
// constants. Page-specific columns follow from slot 29 on.
void AddOrderSlots(TableBuilder& table) {
    table.Slots({"Type", "Mode", "IsPreOrder", "UpdateTime", "ProductType", "CommID", "CommName", "BS", "CommID2",
                 "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal", "Qcurrent",
                 "Qmatched", "ConfirmTime", "Code", "CodeMsg", "CanCancel", "CanModify", "Source", "OrgID",
                 "AvgPrice", "State", "StateMsg"});
}

// Fills the record from the parser's current row. State must be set before StateMark, and Qmatched
// and Qcurrent before Qremain, because those are computed from the record's own members. Qcancel
// reads the slots directly; in the multi form an original 10 and a current 7 give "3".
void CompleteNewOrder(TSFutOrderRecord& r, RAZRowParser* p, int cidSlot, bool multi) {
    using R = TSFutOrderRecord;
    r.Member(R::CommName) = p->GetHidden(kCommName);
    r.Member(R::CommName2) = p->GetHidden(kCommName2);
    r.Member(R::Qmatched) = p->GetHidden(kQmatched);
    r.Member(R::Qcancel) = multi ? RAZRequest::DiffText(p->GetHidden(kQoriginal), p->GetHidden(kQcurrent))
                            : RAZRequest::RemainText2(p->GetHidden(kQoriginal), p->GetHidden(kQcurrent),
                                                      p->GetHidden(kState));
    r.Member(R::Permissions) = RAZRequest::YesFlags4(p->GetHidden(kCanCancel), p->GetHidden(kCanModify), "", "");
    SplitInto(p->GetHidden(kCreateTime), r.Member(R::CreateDate), r.Member(R::CreateClock));
    r.Member(R::State) = p->GetHidden(kState);
    r.Member(R::StateMsg) = p->GetHidden(kStateMsg);
    r.Member(R::StateMark) = RAZRequest::TestStatusSetA(r.Member(R::State));
    r.Member(R::Source) = p->GetHidden(kSource);
    r.Member(R::Qcurrent) = p->GetHidden(kQcurrent);
    r.Member(R::Qremain) = Minus(r.Member(R::Qcurrent), r.Member(R::Qmatched));
    r.Member(R::AvgPrice) = p->GetHidden(kAvgPrice);
    SplitInto(p->GetHidden(kUpdateTime), r.Member(R::UpdateDate), r.Member(R::UpdateClock));
    if (!multi)
        r.Member(R::Offset) = p->GetHidden(kOffset);
    r.Member(R::PriceType) = p->GetHidden(kPriceType);
    r.Member(R::Price) = p->GetHidden(kPrice);
    r.Member(R::Code) = p->GetHidden(kCode);
    r.Member(R::CodeMsg) = p->GetHidden(kCodeMsg);
    r.Member(R::CID) = p->GetHidden(cidSlot);
}

} // namespace tsfut

int TSFutQuery::ParseXmlAnswer(std::string_view answer, RAZResult* result) {
    TSRecordList* list = TSGetRecordList(result);
    // Remembers the list's length because it may already hold records of earlier answers. With 3
    // before and 2 added by a failed parse, the resize leaves the first 3.
    size_t before = list ? list->records.size() : 0;
    int ok = TSStockRequest::ParseXmlAnswer(answer, result);
    if (!ok && list && list->records.size() > before)
        list->records.resize(before);
    return ok;
}
