#include "querytrade.h"

#include "tshld/razlog.h"

#include <cstring>
#include <exception>

using namespace tsstock;

namespace {

enum : int { kOrders = 0, kFills = 1, kHoldings = 2 };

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

const ColumnDesc* ActionTable() {
    static const std::vector<ColumnDesc> t =
        TableBuilder()
            .Slots({"Action", "CreateTime", "Qcancel", "Qcurrent", "ODID", "TDate", "TT", "StockID", "BS", "OT",
                    "Price", "Qmatched", "OrderNo", "MatchTime", "Fee", "Tax", "OID", "OMID", "ConfirmTime"})
            .Done();
    return t.data();
}

const ColumnDesc* FillTable() {
    static const std::vector<ColumnDesc> t =
        TableBuilder()
            .Slots({"TDate", "TT", "StockID", "BS", "OT", "Price", "Qmatched", "OrderNo", "MatchTime", "Fee", "Tax",
                    "AID", "OID", "OMID", "StockName", "Source", "CID"})
            .Done();
    return t.data();
}

#define TS_HOLDING_HEAD                                                                                               \
    "TT", "StockID", "StockName", "Qty0Info1", "Qty0Info2", "Qty0Info3", "Qty0Info4", "Qty0Info5", "Qty3Info1",       \
        "Qty3Info2", "Qty3Info3", "Qty3Info4", "Qty3Info5", "Qty1Info1", "Qty1Info2", "Qty1Info3", "Qty1Info4",       \
        "Qty1Info5", "Qty2Info1", "Qty2Info2", "Qty2Info3", "Qty2Info4", "Qty2Info5", "Cost", "RefPrice", "AMT"
#define TS_HOLDING_TAIL                                                                                               \
    "Restricted", "Remit", "CRSellOut", "DBSellOut", "CRRedeem", "DBRedeem", "Payment", "CRAmount", "DBAmount",      \
        "CRSecurityAmt", "DBGuarantee", "CRInt", "DBInt", "Fee"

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
    if (*s == '-' || *s == '+')
        ++s;
    if (!*s || std::strspn(s, "0123456789") != std::strlen(s) || std::strlen(s) > 9)
        return -1;
    return static_cast<int>(Int(type));
}

} // namespace

int TSQueryTradeRequest::SortKey(int kind) const {
    switch (kind) {
    case kOrders: return kCreateTimeKey;
    case kFills: return kFillTimeKey;
    case kHoldings: return kStockIdKey;
    default: return kNoKey;
    }
}

int TSQueryTradeRequest::ParseRows(const RAZRowView& root, RAZResult* result) {
    if (root.IsNull())
        return 0;
    RAZRowParser parser(0);
    parser.SetResult(result);
    long i = 0;
    for (RAZRowView block = root.Child("Data"); block; block = block.Next("Data"), ++i) {
        int kind = BlockKind(block);
        const ColumnDesc* table = nullptr;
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

void TSQueryTradeRequest::OrderRow(RAZRowParser* p) {
    using R = TSOrderRecord;
    auto w = [p](int slot) { return p->HiddenText(slot); };
    auto r = std::make_unique<TSOrderRecord>();
    r->Member(R::Kind) = "0";
    r->Member(R::TDate) = w(0);
    r->Member(R::TT) = w(1);
    r->Member(R::StockID) = w(2);
    r->Member(R::BS) = SideToCode(w(3));
    r->Member(R::OT) = w(4);
    r->Member(R::PriceType) = w(5);
    r->Member(R::Price) = w(6);
    r->Member(R::Qoriginal) = w(7);
    r->Member(R::OrderNo) = w(8);
    r->Member(R::Type) = IsYes(w(9)) ? "1" : "0";
    r->Member(R::Qmatched) = w(10);
    r->Member(R::Qcancel) = RemainText(w(7), w(11), w(22), w(15));
    r->Member(R::Permissions) = YesFlags4(w(12), w(13), "", w(31));
    SplitInto(w(14), r->Member(R::CreateDate), r->Member(R::CreateClock));
    r->Member(R::State) = w(15);
    r->Member(R::StateMsg) = w(16);
    r->Member(R::StateMark) = TestStatusSetA(r->Member(R::State));
    r->Member(R::OID) = w(19);
    r->Member(R::Source) = w(20);
    r->Member(R::Code) = w(17);
    r->Member(R::CodeMsg) = w(18);
    r->Member(R::AID) = w(21);
    r->Member(R::Qcurrent) = w(22);
    r->Member(R::Qremain) = DiffText(r->Member(R::Qcurrent), r->Member(R::Qmatched));
    r->Member(R::PayType) = w(23);
    r->Member(R::AvgPrice) = w(24);
    SplitInto(w(25), r->Member(R::UpdateDate), r->Member(R::UpdateClock));
    r->Member(R::PromoteBroker) = w(28);
    r->Member(R::Amt) = w(29);
    r->Member(R::CID) = w(30);
    SplitInto(w(27), r->Member(R::ConfirmDate), r->Member(R::ConfirmClock));
    current_ = TSAppendRecord(p->GetResult(), std::move(r));
}

void TSQueryTradeRequest::FillRow(RAZRowParser* p) {
    auto w = [p](int slot) { return p->HiddenText(slot); };
    auto r = std::make_unique<TSMatchRecord>();
    r->Member(4) = "1";
    r->Member(5) = w(0);
    r->Member(6) = w(1);
    r->Member(7) = w(2);
    r->Member(9) = SideToCode(w(3));
    r->Member(10) = w(4);
    r->Member(11) = w(5);
    r->Member(12) = w(6);
    r->Member(13) = ProductText(w(5), w(6));
    r->Member(14) = w(7);
    r->Member(15) = w(0);
    r->Member(16) = Left6(w(8));
    r->Member(17) = w(9);
    r->Member(18) = w(10);
    r->Member(1) = w(11);
    r->Member(19) = w(12);
    r->Member(20) = w(13);
    r->Member(8) = w(14);
    r->Member(21) = w(15);
    r->Member(22) = w(16);
    TSAppendRecord(p->GetResult(), std::move(r));
}

void TSQueryTradeRequest::HoldingRow(RAZRowParser* p) {
    auto w = [p](int slot) { return p->HiddenText(slot); };
    QtyFamilies f;
    for (int k = 0; k < 5; ++k) {
        f.q0[k] = w(3 + k);
        f.q3[k] = w(8 + k);
        f.q1[k] = w(13 + k);
        f.q2[k] = w(18 + k);
    }
    int t = holdingAccounts_ ? 27 : 26;  // first slot after "AMT" (and "AID")
    HoldingAmounts a{w(23),     w(24),     w(25),     w(t),      w(t + 1),  w(t + 6),  w(t + 2),
                     w(t + 3),  w(t + 4),  w(t + 5),  w(t + 7),  w(t + 8),  w(t + 9),  w(t + 10),
                     w(t + 11), w(t + 12), w(t + 13)};
    auto r = PositionRecord(w(0), w(1), w(2), f, a);
    r->Member(4) = "2";
    if (holdingAccounts_)
        r->Member(1) = w(26);
    TSAppendRecord(p->GetResult(), std::move(r));
}

int TSQueryTradeRequest::OnDetailEnd(const RAZRowView&, int kind, int, int, RAZRowParser* p) {
    if (kind != kOrders || !current_)
        return 1;
    auto a = std::make_unique<TSOrderActionRecord>();
    CString action = p->DetailHiddenText(0);
    CheckCodeSetB(action);
    a->Member(1) = action;
    SplitInto(p->DetailHiddenText(1), a->Member(2), a->Member(3));
    for (int k = 2; k <= 17; ++k)
        a->Member(k + 2) = p->DetailHiddenText(k);
    SplitInto(p->DetailHiddenText(18), a->Member(22), a->Member(23));
    current_->AddDetail(std::move(a));
    return 1;
}
