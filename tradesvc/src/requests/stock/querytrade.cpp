/*
 * Reads a combined answer block by block: ParseRows picks a column table by the block's "Type",
 * sets the sort for that kind and hands the block to the row parser, which calls back OnRowEnd for
 * rows and OnDetailEnd for the actions of an order. The tables put the columns into numbered work
 * slots, and the row methods read those slots by bare number, so a table and its reader must
 * change together. current_ links the two callbacks: OrderRow leaves the order just appended
 * there, and the action rows that follow are attached to it.
 */
#include "querytrade.h"

#include "tshld/razlog.h"

#include <cstring>
#include <exception>

using namespace tsstock;

namespace {

// The values are those of "Type" in the answer; the parser hands them back as `kind` to SortKey,
// OnRowEnd and OnDetailEnd.
enum : int { kOrders = 0, kFills = 1, kHoldings = 2 };

// Slots count from 0 in the order of the names, so "BS" is 3 and "CanHigh" 31. A name put in the
// middle would shift the slots OrderRow reads after it.
const ColumnDesc* OrderTable() {
    static const std::vector<ColumnDesc> t =
        TableBuilder()
            .Slots({"TDate", "TT", "StockID", "BS", "OT", "PriceType", "Price", "Qoriginal", "OrderNo", "IsPreOrder",
                    "Qmatched", "Qnext", "CanCancel", "CanModify", "CreateTime", "State", "StateMsg", "Code",
                    "CodeMsg", "OID", "Source", "AID", "Qcurrent", "PayType", "AvgPrice", "UpdateTime", "Closed",
                    "ConfirmTime", "PromoteBroker", "Amt", "CID", "CanHigh"})
            .Done();
    return t.data();
}

// Detail slots 0 to 18 of an order's action rows. OnDetailEnd copies 2 to 17 in one loop, so their
// order here is also their order in the action record.
const ColumnDesc* ActionTable() {
    static const std::vector<ColumnDesc> t =
        TableBuilder()
            .Slots({"Action", "CreateTime", "Qcancel", "Qcurrent", "ODID", "TDate", "TT", "StockID", "BS", "OT",
                    "Price", "Qmatched", "OrderNo", "MatchTime", "Fee", "Tax", "OID", "OMID", "ConfirmTime"})
            .Done();
    return t.data();
}

// Slots 0 to 16, read by number in FillRow.
const ColumnDesc* FillTable() {
    static const std::vector<ColumnDesc> t =
        TableBuilder()
            .Slots({"TDate", "TT", "StockID", "BS", "OT", "Price", "Qmatched", "OrderNo", "MatchTime", "Fee", "Tax",
                    "AID", "OID", "OMID", "StockName", "Source", "CID"})
            .Done();
    return t.data();
}

// Slots 0 to 25 of a holding row: three names, four families of five quantities, three amounts.
// Family 3 stands directly after family 0, and HoldingRow's offsets rely on that.
#define TS_HOLDING_HEAD                                                                                               \
    "TT", "StockID", "StockName", "Qty0Info1", "Qty0Info2", "Qty0Info3", "Qty0Info4", "Qty0Info5", "Qty3Info1",       \
        "Qty3Info2", "Qty3Info3", "Qty3Info4", "Qty3Info5", "Qty1Info1", "Qty1Info2", "Qty1Info3", "Qty1Info4",       \
        "Qty1Info5", "Qty2Info1", "Qty2Info2", "Qty2Info3", "Qty2Info4", "Qty2Info5", "Cost", "RefPrice", "AMT"
// Fourteen amounts, kept apart from the head so that "AID" can be put between the two; their first
// slot is 26 without it and 27 with it.
#define TS_HOLDING_TAIL                                                                                               \
    "Restricted", "Remit", "CRSellOut", "DBSellOut", "CRRedeem", "DBRedeem", "Payment", "CRAmount", "DBAmount",      \
        "CRSecurityAmt", "DBGuarantee", "CRInt", "DBInt", "Fee"

// Both tables are built once and live on, so the returned pointer stays valid after the call.
const ColumnDesc* HoldingTable(bool withAccount) {
    static const std::vector<ColumnDesc> plain = TableBuilder().Slots({TS_HOLDING_HEAD, TS_HOLDING_TAIL}).Done();
    static const std::vector<ColumnDesc> withAid =
        TableBuilder().Slots({TS_HOLDING_HEAD, "AID", TS_HOLDING_TAIL}).Done();
    return withAccount ? withAid.data() : plain.data();
}

// The kind of a block: its "Type" as a decimal number; -1 when it is absent
// or not a number.
int BlockKind(const RAZRowView& block) {
    CString type = block.Attr("Type");
    const char* s = type.GetString();
    // The sign is passed over for the digit check alone; the number is still read from the whole
    // text, so "-1" passes the check and ends as an unknown kind.
    if (*s == '-' || *s == '+')
        ++s;
    // Nine digits at most keep the value within an int; a longer run of digits counts as not a
    // number.
    if (!*s || std::strspn(s, "0123456789") != std::strlen(s) || std::strlen(s) > 9)
        return -1;
    return static_cast<int>(Int(type));
}

} // namespace

// Orders sort by creation time, fills by fill date and time, holdings by stock code; an unknown
// kind has no key.
int TSQueryTradeRequest::SortKey(int kind) const {
    switch (kind) {
    case kOrders: return kCreateTimeKey;
    case kFills: return kFillTimeKey;
    case kHoldings: return kStockIdKey;
    default: return kNoKey;
    }
}

// Gives 0 for a null root or a block that fails to parse. An answer without blocks, or with
// unknown ones only, is a success without records.
int TSQueryTradeRequest::ParseRows(const RAZRowView& root, RAZResult* result) {
    if (root.IsNull())
        return 0;
    RAZRowParser parser(0);
    parser.SetResult(result);
    // The hooks make each row's record from that row alone (a fill or a
    // holding, or an order with its actions): the rows are read as they lie
    // in the answer and their records put into key order after.
    parser.SetReadInAnswerOrder(true);
    long i = 0;
    // The counter moves in the loop header, so skipped blocks count too and the logged number is
    // the block's place in the answer.
    for (RAZRowView block = root.Child("Data"); block; block = block.Next("Data"), ++i) {
        int kind = BlockKind(block);
        const ColumnDesc* table = nullptr;
        // Orders and fills, which sort by time, run in the opposite direction to holdings, which
        // sort by stock code.
        int direction = -1;
        switch (kind) {
        case kOrders: table = OrderTable(); break;
        case kFills: table = FillTable(); break;
        case kHoldings:
            table = HoldingTable(holdingAccounts_);
            direction = 1;
            break;
        default:
            // A block of a kind this client does not know is left out, with a trace.
            parser.Log(QVLOG_INFO, "%s: block %ld of unknown type '%s' skipped", GetPageName().GetString(), i,
                       block.Attr("Type").GetString());
            continue;
        }
        // Drops the last order of an earlier block, so that no action row of this block can be
        // attached to it.
        current_ = nullptr;
        // Rows are read in the order of their keys (SortKey of the kind).
        parser.SetSort(this, 1, direction);
        // A block that cannot be read fails the answer: records already made
        // stay with the host, but the call does not report success.
        if (!parser.ParseDataNode(block, table, this, kind, RAZ_PARSE_RECORDS,
                                  kind == kOrders ? ActionTable() : nullptr))
            return 0;
    }
    current_ = nullptr;
    return 1;
}

int TSQueryTradeRequest::OnRowEnd(const RAZRowView&, int kind, int, RAZRowParser* p) {
    // Cleared before the early return: if the result keeps no record list, or the row is not an
    // order, OnDetailEnd finds null and skips the action rows.
    current_ = nullptr;
    if (!TSGetRecordList(p->GetResult()))
        return 1;
    switch (kind) {
    case kOrders: OrderRow(p); break;
    case kFills: FillRow(p); break;
    case kHoldings: HoldingRow(p); break;
    default: break;
    }
    return 1;
}

// Builds one order record from the slots of OrderTable. `v` serves the plain copies, `w` the texts
// that a helper converts, splits or computes with.
void TSQueryTradeRequest::OrderRow(RAZRowParser* p) {
    using R = TSOrderRecord;
    auto w = [p](int slot) { return p->HiddenText(slot); };
    auto v = [p](int slot) { return p->HiddenView(slot); };
    auto r = std::make_unique<TSOrderRecord>();
    r->Member(R::Kind) = "0";
    RAZAssign(r->Member(R::TDate), v(0));
    RAZAssign(r->Member(R::TT), v(1));
    RAZAssign(r->Member(R::StockID), v(2));
    r->Member(R::BS) = SideToCode(w(3));
    RAZAssign(r->Member(R::OT), v(4));
    RAZAssign(r->Member(R::PriceType), v(5));
    RAZAssign(r->Member(R::Price), v(6));
    RAZAssign(r->Member(R::Qoriginal), v(7));
    RAZAssign(r->Member(R::OrderNo), v(8));
    r->Member(R::Type) = IsYes(w(9)) ? "1" : "0";
    RAZAssign(r->Member(R::Qmatched), v(10));
    // The arguments are the original, next and current quantity and the state, in the same order
    // as in CompleteNewOrderState.
    r->Member(R::Qcancel) = RemainText(w(7), w(11), w(22), w(15));
    r->Member(R::Permissions) = YesFlags4(w(12), w(13), "", w(31));
    SplitInto(w(14), r->Member(R::CreateDate), r->Member(R::CreateClock));
    RAZAssign(r->Member(R::State), v(15));
    RAZAssign(r->Member(R::StateMsg), v(16));
    // Reads the State text back from the record, so it must come after the line that stores it.
    r->Member(R::StateMark) = TestStatusSetA(r->Member(R::State));
    RAZAssign(r->Member(R::OID), v(19));
    RAZAssign(r->Member(R::Source), v(20));
    RAZAssign(r->Member(R::Code), v(17));
    RAZAssign(r->Member(R::CodeMsg), v(18));
    RAZAssign(r->Member(R::AID), v(21));
    RAZAssign(r->Member(R::Qcurrent), v(22));
    // Current less matched quantity, both read back from the record and therefore stored first: 5
    // current and 2 matched leave 3.
    r->Member(R::Qremain) = DiffText(r->Member(R::Qcurrent), r->Member(R::Qmatched));
    RAZAssign(r->Member(R::PayType), v(23));
    RAZAssign(r->Member(R::AvgPrice), v(24));
    SplitInto(w(25), r->Member(R::UpdateDate), r->Member(R::UpdateClock));
    RAZAssign(r->Member(R::PromoteBroker), v(28));
    RAZAssign(r->Member(R::Amt), v(29));
    RAZAssign(r->Member(R::CID), v(30));
    SplitInto(w(27), r->Member(R::ConfirmDate), r->Member(R::ConfirmClock));
    // The result owns the record from here on; current_ merely points at it for the action rows.
    current_ = TSAppendRecord(p->GetResult(), std::move(r));
}

void TSQueryTradeRequest::FillRow(RAZRowParser* p) {
    auto w = [p](int slot) { return p->HiddenText(slot); };
    auto v = [p](int slot) { return p->HiddenView(slot); };
    auto r = std::make_unique<TSMatchRecord>();
    r->Member(4) = "1";
    RAZAssign(r->Member(5), v(0));
    RAZAssign(r->Member(6), v(1));
    RAZAssign(r->Member(7), v(2));
    r->Member(9) = SideToCode(w(3));
    RAZAssign(r->Member(10), v(4));
    RAZAssign(r->Member(11), v(5));
    RAZAssign(r->Member(12), v(6));
    // The amount of the fill, computed from the price in slot 5 and the matched quantity in slot
    // 6.
    r->Member(13) = ProductText(w(5), w(6));
    RAZAssign(r->Member(14), v(7));
    // The trade date is stored a second time, next to the fill time in text 16. A time shorter
    // than six bytes is copied whole, as substr cuts its length to what is there.
    RAZAssign(r->Member(15), v(0));
    RAZAssign(r->Member(16), v(8).substr(0, 6));  // the first six bytes
    RAZAssign(r->Member(17), v(9));
    RAZAssign(r->Member(18), v(10));
    RAZAssign(r->Member(1), v(11));
    RAZAssign(r->Member(19), v(12));
    RAZAssign(r->Member(20), v(13));
    RAZAssign(r->Member(8), v(14));
    RAZAssign(r->Member(21), v(15));
    RAZAssign(r->Member(22), v(16));
    TSAppendRecord(p->GetResult(), std::move(r));
}

void TSQueryTradeRequest::HoldingRow(RAZRowParser* p) {
    auto v = [p](int slot) { return p->HiddenView(slot); };
    QtyFamilies f;
    // The starts 3, 8, 13 and 18 follow the table, where family 3 comes before families 1 and 2.
    for (int k = 0; k < 5; ++k) {
        f.q0[k] = v(3 + k);
        f.q3[k] = v(8 + k);
        f.q1[k] = v(13 + k);
        f.q2[k] = v(18 + k);
    }
    // With accounts slot 26 holds "AID", so "Restricted" is 27 and "Fee" 40; without them they are
    // 26 and 39.
    int t = holdingAccounts_ ? 27 : 26;  // first slot after "AMT" (and "AID")
    // The values stand in the order of the struct's members, not of the slots: payment is sixth
    // here, but its column follows "DBRedeem", hence t + 6 before t + 2.
    HoldingAmounts a{v(23),     v(24),     v(25),     v(t),      v(t + 1),  v(t + 6),  v(t + 2),
                     v(t + 3),  v(t + 4),  v(t + 5),  v(t + 7),  v(t + 8),  v(t + 9),  v(t + 10),
                     v(t + 11), v(t + 12), v(t + 13)};
    auto r = PositionRecord(v(0), v(1), v(2), f, a);
    r->Member(4) = "2";
    if (holdingAccounts_)
        RAZAssign(r->Member(1), v(26));
    TSAppendRecord(p->GetResult(), std::move(r));
}

// Action rows are taken for orders alone, and only while current_ points at the order they belong
// to.
int TSQueryTradeRequest::OnDetailEnd(const RAZRowView&, int kind, int, int, RAZRowParser* p) {
    if (kind != kOrders || !current_)
        return 1;
    auto a = std::make_unique<TSOrderActionRecord>();
    CString& action = a->Member(1);
    RAZAssign(action, p->DetailHiddenView(0));
    CheckCodeSetB(action);
    SplitInto(p->DetailHiddenText(1), a->Member(2), a->Member(3));
    // Slot k goes to text k + 2, from "Qcancel" (2 to 4) up to "OMID" (17 to 19); texts 2 and 3
    // already hold the split creation time.
    for (int k = 2; k <= 17; ++k)
        RAZAssign(a->Member(k + 2), p->DetailHiddenView(k));
    SplitInto(p->DetailHiddenText(18), a->Member(22), a->Member(23));
    current_->AddDetail(std::move(a));
    return 1;
}
