// "efQueryTrade.aspx" (type 4, sub-command 30): one answer with the account's
// futures and options orders (Data Type 0, each order with its actions),
// fills (Type 1), open positions (Type 2) and position totals (Type 3). Every
// row becomes a record of its block's kind in the host's list; nothing is
// written to the result rows.
#include "futcommon.h"

#include <exception>

using namespace tsfut;

namespace {

// The broker code for which ParseRows passes 0 instead of 1 as the second SetSort argument of the
// position block.
const char* kServerOrderBroker = "RMQ";

// The values equal the integers of the Data element's "Type" attribute, and the same number is
// handed on to the sort and row hooks. Changing one here changes which block of the answer is read
// with which table.
enum Kind : int { kOrders = 0, kFills = 1, kPositions = 2, kTotals = 3 };

// Built on the first call and kept for the life of the process, so the data() pointer given to the
// parser stays valid. The position of a name is its slot number, and OrderRecord reads by number:
// "CreateTime" is slot 13, "State" 21, "CID" 33. A name put in the middle shifts every later slot,
// so OrderRecord must change with it.
const std::vector<ColumnDesc>& OrderTable() {
    static const std::vector<ColumnDesc> t = [] {
        TableBuilder b;
        b.Slots({"TDate", "AID", "OID", "OrderNo", "ProductType", "CommID", "CommName", "BS", "CommID2",
                 "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal", "Qcurrent",
                 "Qmatched", "CanCancel", "CanModify", "State", "StateMsg", "Code", "CodeMsg", "Source", "AvgPrice",
                 "IsPreOrder", "UpdateTime", "OrgID", "ConfirmTime", "Closed", "Amt", "CID"});
        return b.Done();
    }();
    return t;
}

// The columns of an order's detail rows, read by OnDetailEnd through the DetailHidden calls. Slots
// 18 to 24, "OrderNo" to "OMID", are copied there as one run, so their order matters as well as
// their numbers.
const std::vector<ColumnDesc>& ActionTable() {
    static const std::vector<ColumnDesc> t = [] {
        TableBuilder b;
        b.Slots({"Action", "CreateTime", "ODID", "TDate", "ProductType", "CommID", "CommName", "PriceMatch",
                 "QtyMatch", "BS", "CommID2", "CommName2", "BS2", "PriceMatch2", "QtyMatch2", "Qcurrent", "Qcancel",
                 "Offset", "OrderNo", "MatchTime", "Fee", "Tax", "Currency", "OID", "OMID", "ConfirmTime", "Price"});
        return b.Done();
    }();
    return t;
}

// Slots 0 to 23, each read by its number in FillRecord.
const std::vector<ColumnDesc>& FillTable() {
    static const std::vector<ColumnDesc> t = [] {
        TableBuilder b;
        b.Slots({"TDate", "AID", "OID", "OrderNo", "ProductType", "CommID", "CommName", "BS", "PriceMatch",
                 "QtyMatch", "CommID2", "CommName2", "BS2", "PriceMatch2", "QtyMatch2", "Currency", "MatchTime", "Fee",
                 "Tax", "OMID", "Source", "Offset", "CID", "Cond"});
        return b.Done();
    }();
    return t;
}

// OnRowEnd copies slots 8 to 12 ("Qty" to "Deposit1") and 13 to 36 ("Qty2" to "OrderNo2") in two
// loops. Within these runs the names must follow the member order of TSFutPositionRecord.
const std::vector<ColumnDesc>& PositionTable() {
    static const std::vector<ColumnDesc> t = [] {
        TableBuilder b;
        b.Slots({"TDate", "ProductType", "CommID", "CommName", "BS", "CommID2", "CommName2", "BS2", "Qty",
                 "AvgPrice", "Gain", "RefPrice", "Deposit1", "Qty2", "AvgPrice2", "Gain2", "RefPrice2", "Deposit2",
                 "PreTDate", "Cost", "Cost2", "Currency", "Symb", "Symb2", "BQty", "SQty", "BMQty", "SMQty",
                 "ChargeQty", "MixQty", "SetQty", "CID", "Source", "CurPrice", "Offset", "OrderNo", "OrderNo2"});
        return b.Done();
    }();
    return t;
}

// From slot 3, "CommLongName", to slot 25, "SortKey", the names must follow the member order of
// TSFutPositionTotalRecord, because OnRowEnd copies them in one loop.
const std::vector<ColumnDesc>& TotalTable() {
    static const std::vector<ColumnDesc> t = [] {
        TableBuilder b;
        b.Slots({"ProductType", "CommID", "BS", "CommLongName", "CommName", "Qty", "AvgPrice", "Gain", "RefPrice",
                 "Deposit", "CommID2", "BS2", "CommLongName2", "CommName2", "Qty2", "AvgPrice2", "Gain2", "RefPrice2",
                 "Deposit2", "ChargeQty", "MixQty", "SetQty", "CID", "Source", "Currency", "SortKey"});
        return b.Done();
    }();
    return t;
}

} // namespace

// ParseRows walks the Data blocks with one parser and picks table and sort by block kind. During
// that parse the parser calls back into this object: the sort hooks order the rows, OnRowEnd turns
// a finished row into a record, and OnDetailEnd hangs an action on the order made last. The
// members at the end carry state between these calls, so one object can read only one answer at a
// time.
class CPageReq_efQueryTrade : public TSFutQuery {
public:
    CString GetPageName() const override { return "efQueryTrade.aspx"; }
    int IsQueryAllKind() const override { return 1; }

    // A null kind becomes -1 and falls to the default, as the totals do: their rows compare equal.
    int CompareRows(const int* kind, const RAZRowView& a, const RAZRowView& b) override {
        switch (kind ? *kind : -1) {
        case kOrders: return tsfut::CompareCreateTime(a, b);
        case kFills: return tsfut::CompareFillTime(a, b);
        case kPositions: return ComparePositions(a, b);
        default: return 0;
        }
    }

    // Orders and fills are ordered by keys read once per row; positions too
    // when every row's product type is of a group (a row of neither group
    // compares equal to any other, which no key can give); totals keep the
    // answer's order (every key equal).
    int RowSortKey(const int* kind, const RAZRowView& row, RAZRowKey& key) override {
        switch (kind ? *kind : -1) {
        case kOrders: return tsfut::CreateTimeKey(row, key);
        case kFills: return tsfut::FillTimeKey(row, key);
        // Returning 0 offers no key for the row. The flag belongs to the block being read, and
        // ParseRows sets it before that block is parsed.
        case kPositions: return positionKeys_ ? tsfut::PositionKey(row, key) : 0;
        case kTotals: key = RAZRowKey{}; return 1;
        default: return 0;
        }
    }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        RAZRowParser parser(0);
        parser.SetResult(result);
        // Each row's record is made from that row alone (an order's actions
        // go to the order of their own row): rows are read as they lie in the
        // answer and their records put into key order after.
        parser.SetReadInAnswerOrder(true);
        // Drops what an earlier answer read by this object may have left, so that no action can
        // reach an order of that answer.
        order_ = nullptr;
        orderRow_ = -1;
        for (RAZRowView data = RAZResultData(root); data; data = data.Next("Data")) {
            const char* type = data.Find("Type");
            // A block without "Type" is read as -1, which matches no case below and is skipped.
            int kind = static_cast<int>(Int(type ? type : "-1"));
            const ColumnDesc* table = nullptr;
            const ColumnDesc* detail = nullptr;
            switch (kind) {
            case kOrders:
                table = OrderTable().data();
                detail = ActionTable().data();
                // -1 sorts descending, so the orders with the latest creation time come first.
                parser.SetSort(this, 1, -1);
                break;
            case kFills:
                table = FillTable().data();
                // Descending too, by trade date and then match time.
                parser.SetSort(this, 1, -1);
                break;
            case kPositions:
                table = PositionTable().data();
                parser.SetSort(this, GetBrokerCode() == kServerOrderBroker ? 0 : 1, 1);
                // Must be settled before ParseDataNode, since RowSortKey consults it while the
                // rows are read. A single row with a product type outside 0 to 3 turns the keys
                // off for the whole block.
                positionKeys_ = tsfut::PositionsKeyed(data);
                break;
            case kTotals:
                table = TotalTable().data();
                parser.SetSort(this, 1, 1);
                break;
            default:
                // Inside the switch this continues the for loop, so the parse below is passed over
                // and the next Data element is taken.
                continue;  // a block of no known kind
            }
            // A block that cannot be read fails the whole answer (and the
            // records already made are taken back).
            if (!parser.ParseDataNode(data, table, this, kind, RAZ_PARSE_RECORDS, detail))
                return 0;
        }
        // Also reached when the answer has no Data element or none of a known kind: that counts as
        // read, with no records added.
        return 1;
    }

    int OnRowEnd(const RAZRowView&, int kind, int rowIndex, RAZRowParser* p) override {
        // Cleared before anything else, so that a row which makes no order record, such as a fill
        // or a row read without a record list, leaves no target for OnDetailEnd.
        order_ = nullptr;
        orderRow_ = -1;
        RAZResult* result = p->GetResult();
        if (!TSGetRecordList(result))
            return 1;
        switch (kind) {
        case kOrders: {
            // The list takes the record over and order_ merely points at it. This has to happen
            // before the row's actions are reported, or OnDetailEnd finds no order and drops them.
            order_ = TSAppendRecord(result, OrderRecord(p));
            orderRow_ = rowIndex;
            break;
        }
        case kFills: TSAppendRecord(result, FillRecord(p)); break;
        case kPositions: {
            using R = TSFutPositionRecord;
            auto r = std::make_unique<R>();
            r->Member(R::Kind) = "2";
            RAZAssign(r->Member(R::TDate), p->HiddenView(0));
            RAZAssign(r->Member(R::ProductType), p->HiddenView(1));
            RAZAssign(r->Member(R::CommID), p->HiddenView(2));
            RAZAssign(r->Member(R::CommName), p->HiddenView(3));
            r->Member(R::BS) = SideToCode(p->HiddenText(4));
            RAZAssign(r->Member(R::CommID2), p->HiddenView(5));
            RAZAssign(r->Member(R::CommName2), p->HiddenView(6));
            r->Member(R::BS2) = SideToCode(p->HiddenText(7));
            // Slot 8 goes to Qty and slot 12 to Qty + 4, so those five members must be consecutive
            // in the record.
            for (int s = 8; s <= 12; ++s)
                RAZAssign(r->Member(R::Qty + s - 8), p->HiddenView(s));
            // A second run with its own start: slot 13 goes to Qty2 and slot 36 to Qty2 + 23. Qty2
            // therefore need not follow directly on the run above.
            for (int s = 13; s <= 36; ++s)
                RAZAssign(r->Member(R::Qty2 + s - 13), p->HiddenView(s));
            TSAppendRecord(result, std::move(r));
            break;
        }
        case kTotals: {
            using R = TSFutPositionTotalRecord;
            auto r = std::make_unique<R>();
            r->Member(R::Kind) = "3";
            RAZAssign(r->Member(R::ProductType), p->HiddenView(0));
            RAZAssign(r->Member(R::CommID), p->HiddenView(1));
            r->Member(R::BS) = SideToCode(p->HiddenText(2));
            // Copies 23 slots, from 3 to CommLongName up to 25 to CommLongName + 22. Slot 11, the
            // second side, is among them and is copied here as the server sent it.
            for (int s = 3; s <= 25; ++s)
                RAZAssign(r->Member(R::CommLongName + s - 3), p->HiddenView(s));
            // Has to stay after the loop, so that the converted side is the last value written to
            // BS2.
            r->Member(R::BS2) = SideToCode(p->HiddenText(11));
            TSAppendRecord(result, std::move(r));
            break;
        }
        default: break;
        }
        return 1;
    }

    // Adds one action to the order whose row it belongs to. The row index must equal the one
    // OnRowEnd stored; with another index, or with no order record made, the action is ignored and
    // the parse goes on.
    int OnDetailEnd(const RAZRowView&, int kind, int rowIndex, int, RAZRowParser* p) override {
        if (kind != kOrders || !order_ || rowIndex != orderRow_)
            return 1;
        using A = TSFutOrderActionRecord;
        auto a = std::make_unique<A>();
        CString& action = a->Member(A::Action);
        RAZAssign(action, p->DetailHiddenView(0));
        CheckCodeSetB(action);
        // One time text fills two members, the date and the clock; slot 25 is split the same way
        // below.
        SplitInto(p->DetailHiddenText(1), a->Member(A::CreateDate), a->Member(A::CreateClock));
        RAZAssign(a->Member(A::ODID), p->DetailHiddenView(2));
        RAZAssign(a->Member(A::TDate), p->DetailHiddenView(3));
        RAZAssign(a->Member(A::ProductType), p->DetailHiddenView(4));
        RAZAssign(a->Member(A::CommID), p->DetailHiddenView(5));
        RAZAssign(a->Member(A::CommName), p->DetailHiddenView(6));
        RAZAssign(a->Member(A::PriceMatch), p->DetailHiddenView(7));
        RAZAssign(a->Member(A::QtyMatch), p->DetailHiddenView(8));
        a->Member(A::BS) = SideToCode(p->DetailHiddenText(9));
        RAZAssign(a->Member(A::CommID2), p->DetailHiddenView(10));
        RAZAssign(a->Member(A::CommName2), p->DetailHiddenView(11));
        a->Member(A::BS2) = SideToCode(p->DetailHiddenText(12));
        RAZAssign(a->Member(A::PriceMatch2), p->DetailHiddenView(13));
        RAZAssign(a->Member(A::QtyMatch2), p->DetailHiddenView(14));
        RAZAssign(a->Member(A::Qcurrent), p->DetailHiddenView(15));
        RAZAssign(a->Member(A::Qcancel), p->DetailHiddenView(16));
        RAZAssign(a->Member(A::Offset), p->DetailHiddenView(17));
        // Slot 18 goes to OrderNo and slot 24 to OrderNo + 6, which relies on seven consecutive
        // members.
        for (int s = 18; s <= 24; ++s)
            RAZAssign(a->Member(A::OrderNo + s - 18), p->DetailHiddenView(s));
        SplitInto(p->DetailHiddenText(25), a->Member(A::ConfirmDate), a->Member(A::ConfirmClock));
        RAZAssign(a->Member(A::Price), p->DetailHiddenView(26));
        // Ownership passes to the order record, and the local pointer is empty afterwards.
        order_->AddDetail(std::move(a));
        return 1;
    }

private:
    // Builds the record from the parser's current row, by the slot numbers of OrderTable. Most
    // members are plain copies; sides, time in force, flags and times are converted. Some members
    // are computed from others already filled, so the order of the statements matters. Slots 29
    // ("OrgID") and 31 ("Closed") are not carried into the record.
    static std::unique_ptr<TSFutOrderRecord> OrderRecord(RAZRowParser* p) {
        using R = TSFutOrderRecord;
        auto r = std::make_unique<R>();
        r->Member(R::Kind) = "0";
        RAZAssign(r->Member(R::TDate), p->HiddenView(0));
        RAZAssign(r->Member(R::AID), p->HiddenView(1));
        RAZAssign(r->Member(R::OID), p->HiddenView(2));
        RAZAssign(r->Member(R::OrderNo), p->HiddenView(3));
        RAZAssign(r->Member(R::ProductType), p->HiddenView(4));
        RAZAssign(r->Member(R::CommID), p->HiddenView(5));
        RAZAssign(r->Member(R::CommName), p->HiddenView(6));
        r->Member(R::BS) = SideToCode(p->HiddenText(7));
        RAZAssign(r->Member(R::CommID2), p->HiddenView(8));
        RAZAssign(r->Member(R::CommName2), p->HiddenView(9));
        r->Member(R::BS2) = SideToCode(p->HiddenText(10));
        RAZAssign(r->Member(R::PriceType), p->HiddenView(11));
        RAZAssign(r->Member(R::Price), p->HiddenView(12));
        SplitInto(p->HiddenText(13), r->Member(R::CreateDate), r->Member(R::CreateClock));
        r->Member(R::Cond) = TifToCode(p->HiddenText(14));
        RAZAssign(r->Member(R::Offset), p->HiddenView(15));
        RAZAssign(r->Member(R::Qoriginal), p->HiddenView(16));
        RAZAssign(r->Member(R::Qcurrent), p->HiddenView(17));
        RAZAssign(r->Member(R::Qmatched), p->HiddenView(18));
        r->Member(R::Permissions) = YesFlags4(p->HiddenText(19), p->HiddenText(20), "", "");
        RAZAssign(r->Member(R::State), p->HiddenView(21));
        // Reads three members of the record itself, so Qoriginal, Qcurrent and State must be
        // filled before this line.
        r->Member(R::Qcancel) = RemainText2(r->Member(R::Qoriginal), r->Member(R::Qcurrent), r->Member(R::State));
        r->Member(R::StateMark) = TestStatusSetA(r->Member(R::State));
        RAZAssign(r->Member(R::StateMsg), p->HiddenView(22));
        RAZAssign(r->Member(R::Code), p->HiddenView(23));
        RAZAssign(r->Member(R::CodeMsg), p->HiddenView(24));
        RAZAssign(r->Member(R::Source), p->HiddenView(25));
        RAZAssign(r->Member(R::AvgPrice), p->HiddenView(26));
        // Type holds the pre-order flag: "1" when "IsPreOrder" is "Y" in either case, otherwise
        // "0".
        r->Member(R::Type) = YesFlag(p->HiddenText(27));
        SplitInto(p->HiddenText(28), r->Member(R::UpdateDate), r->Member(R::UpdateClock));
        SplitInto(p->HiddenText(30), r->Member(R::ConfirmDate), r->Member(R::ConfirmClock));
        RAZAssign(r->Member(R::Amt), p->HiddenView(32));
        RAZAssign(r->Member(R::CID), p->HiddenView(33));
        // The current quantity less the matched one: 5 and 2 give "3". Both members must already
        // be filled.
        r->Member(R::Qremain) = Minus(r->Member(R::Qcurrent), r->Member(R::Qmatched));
        return r;
    }

    // Builds a fill's record by the slot numbers of FillTable. Only the two sides are converted;
    // the match time stays one text, and Cond is copied as sent, where OrderRecord passes it
    // through TifToCode.
    static std::unique_ptr<TSFutMatchRecord> FillRecord(RAZRowParser* p) {
        using R = TSFutMatchRecord;
        auto r = std::make_unique<R>();
        r->Member(R::Kind) = "1";
        RAZAssign(r->Member(R::TDate), p->HiddenView(0));
        RAZAssign(r->Member(R::AID), p->HiddenView(1));
        RAZAssign(r->Member(R::OID), p->HiddenView(2));
        RAZAssign(r->Member(R::OrderNo), p->HiddenView(3));
        RAZAssign(r->Member(R::ProductType), p->HiddenView(4));
        RAZAssign(r->Member(R::CommID), p->HiddenView(5));
        RAZAssign(r->Member(R::CommName), p->HiddenView(6));
        r->Member(R::BS) = SideToCode(p->HiddenText(7));
        RAZAssign(r->Member(R::PriceMatch), p->HiddenView(8));
        RAZAssign(r->Member(R::QtyMatch), p->HiddenView(9));
        RAZAssign(r->Member(R::CommID2), p->HiddenView(10));
        RAZAssign(r->Member(R::CommName2), p->HiddenView(11));
        r->Member(R::BS2) = SideToCode(p->HiddenText(12));
        RAZAssign(r->Member(R::PriceMatch2), p->HiddenView(13));
        RAZAssign(r->Member(R::QtyMatch2), p->HiddenView(14));
        RAZAssign(r->Member(R::Currency), p->HiddenView(15));
        RAZAssign(r->Member(R::MatchTime), p->HiddenView(16));
        RAZAssign(r->Member(R::Fee), p->HiddenView(17));
        RAZAssign(r->Member(R::Tax), p->HiddenView(18));
        RAZAssign(r->Member(R::OMID), p->HiddenView(19));
        RAZAssign(r->Member(R::Source), p->HiddenView(20));
        RAZAssign(r->Member(R::Offset), p->HiddenView(21));
        RAZAssign(r->Member(R::CID), p->HiddenView(22));
        RAZAssign(r->Member(R::Cond), p->HiddenView(23));
        return r;
    }

    // Not owned: the record belongs to the host's list. Null unless the row that ended last made
    // an order record.
    TSFutOrderRecord* order_ = nullptr;
    // Row index of order_, or -1 when there is none.
    int orderRow_ = -1;
    bool positionKeys_ = false;  // the position block's rows are ordered by keys
};

RAZ_REGISTER_REQUEST(CPageReq_efQueryTrade, "efQueryTrade.aspx", 1)
