// "efQueryTrade.aspx" (type 4, sub-command 30): one answer with the account's
// futures and options orders (Data Type 0, each order with its actions),
// fills (Type 1), open positions (Type 2) and position totals (Type 3). Every
// row becomes a record of its block's kind in the host's list; nothing is
// written to the result rows.
#include "futcommon.h"

#include <exception>

using namespace tsfut;

namespace {

const char* kServerOrderBroker = "RMQ";

enum Kind : int { kOrders = 0, kFills = 1, kPositions = 2, kTotals = 3 };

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

class efQueryTrade : public TSFutQuery {
public:
    CString GetPageName() const override { return "efQueryTrade.aspx"; }
    int IsQueryAllKind() const override { return 1; }

    int CompareRows(const int* kind, const RAZRowView& a, const RAZRowView& b) override {
        switch (kind ? *kind : -1) {
        case kOrders: return tsfut::CompareCreateTime(a, b);
        case kFills: return tsfut::CompareFillTime(a, b);
        case kPositions: return ComparePositions(a, b);
        default: return 0;
        }
    }

    // Orders and fills are ordered by keys read once per row.
    int RowSortKey(const int* kind, const RAZRowView& row, RAZRowKey& key) override {
        switch (kind ? *kind : -1) {
        case kOrders: return tsfut::CreateTimeKey(row, key);
        case kFills: return tsfut::FillTimeKey(row, key);
        default: return 0;
        }
    }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        RAZRowParser parser(0);
        parser.SetResult(result);
        order_ = nullptr;
        orderRow_ = -1;
        for (RAZRowView data = RAZResultData(root); data; data = data.Next("Data")) {
            const char* type = data.Find("Type");
            int kind = static_cast<int>(Int(type ? type : "-1"));
            const ColumnDesc* table = nullptr;
            const ColumnDesc* detail = nullptr;
            switch (kind) {
            case kOrders:
                table = OrderTable().data();
                detail = ActionTable().data();
                parser.SetSort(this, 1, -1);
                break;
            case kFills:
                table = FillTable().data();
                parser.SetSort(this, 1, -1);
                break;
            case kPositions:
                table = PositionTable().data();
                parser.SetSort(this, GetBrokerCode() == kServerOrderBroker ? 0 : 1, 1);
                break;
            case kTotals:
                table = TotalTable().data();
                parser.SetSort(this, 1, 1);
                break;
            default:
                continue;  // a block of no known kind
            }
            // A block that cannot be read fails the whole answer (and the
            // records already made are taken back).
            if (!parser.ParseDataNode(data, table, this, kind, RAZ_PARSE_RECORDS, detail))
                return 0;
        }
        return 1;
    }

    int OnRowEnd(const RAZRowView&, int kind, int rowIndex, RAZRowParser* p) override {
        order_ = nullptr;
        orderRow_ = -1;
        RAZResult* result = p->GetResult();
        if (!TSGetRecordList(result))
            return 1;
        switch (kind) {
        case kOrders: {
            order_ = TSAppendRecord(result, OrderRecord(p));
            orderRow_ = rowIndex;
            break;
        }
        case kFills: TSAppendRecord(result, FillRecord(p)); break;
        case kPositions: {
            using R = TSFutPositionRecord;
            auto r = std::make_unique<R>();
            r->Member(R::Kind) = "2";
            r->Member(R::TDate) = p->HiddenText(0);
            r->Member(R::ProductType) = p->HiddenText(1);
            r->Member(R::CommID) = p->HiddenText(2);
            r->Member(R::CommName) = p->HiddenText(3);
            r->Member(R::BS) = SideToCode(p->HiddenText(4));
            r->Member(R::CommID2) = p->HiddenText(5);
            r->Member(R::CommName2) = p->HiddenText(6);
            r->Member(R::BS2) = SideToCode(p->HiddenText(7));
            for (int s = 8; s <= 12; ++s)
                r->Member(R::Qty + s - 8) = p->HiddenText(s);
            for (int s = 13; s <= 36; ++s)
                r->Member(R::Qty2 + s - 13) = p->HiddenText(s);
            TSAppendRecord(result, std::move(r));
            break;
        }
        case kTotals: {
            using R = TSFutPositionTotalRecord;
            auto r = std::make_unique<R>();
            r->Member(R::Kind) = "3";
            r->Member(R::ProductType) = p->HiddenText(0);
            r->Member(R::CommID) = p->HiddenText(1);
            r->Member(R::BS) = SideToCode(p->HiddenText(2));
            for (int s = 3; s <= 25; ++s)
                r->Member(R::CommLongName + s - 3) = p->HiddenText(s);
            r->Member(R::BS2) = SideToCode(p->HiddenText(11));
            TSAppendRecord(result, std::move(r));
            break;
        }
        default: break;
        }
        return 1;
    }

    int OnDetailEnd(const RAZRowView&, int kind, int rowIndex, int, RAZRowParser* p) override {
        if (kind != kOrders || !order_ || rowIndex != orderRow_)
            return 1;
        using A = TSFutOrderActionRecord;
        auto a = std::make_unique<A>();
        CString action = p->DetailHiddenText(0);
        CheckCodeSetB(action);
        a->Member(A::Action) = action;
        SplitInto(p->DetailHiddenText(1), a->Member(A::CreateDate), a->Member(A::CreateClock));
        a->Member(A::ODID) = p->DetailHiddenText(2);
        a->Member(A::TDate) = p->DetailHiddenText(3);
        a->Member(A::ProductType) = p->DetailHiddenText(4);
        a->Member(A::CommID) = p->DetailHiddenText(5);
        a->Member(A::CommName) = p->DetailHiddenText(6);
        a->Member(A::PriceMatch) = p->DetailHiddenText(7);
        a->Member(A::QtyMatch) = p->DetailHiddenText(8);
        a->Member(A::BS) = SideToCode(p->DetailHiddenText(9));
        a->Member(A::CommID2) = p->DetailHiddenText(10);
        a->Member(A::CommName2) = p->DetailHiddenText(11);
        a->Member(A::BS2) = SideToCode(p->DetailHiddenText(12));
        a->Member(A::PriceMatch2) = p->DetailHiddenText(13);
        a->Member(A::QtyMatch2) = p->DetailHiddenText(14);
        a->Member(A::Qcurrent) = p->DetailHiddenText(15);
        a->Member(A::Qcancel) = p->DetailHiddenText(16);
        a->Member(A::Offset) = p->DetailHiddenText(17);
        for (int s = 18; s <= 24; ++s)
            a->Member(A::OrderNo + s - 18) = p->DetailHiddenText(s);
        SplitInto(p->DetailHiddenText(25), a->Member(A::ConfirmDate), a->Member(A::ConfirmClock));
        a->Member(A::Price) = p->DetailHiddenText(26);
        order_->AddDetail(std::move(a));
        return 1;
    }

private:
    static std::unique_ptr<TSFutOrderRecord> OrderRecord(RAZRowParser* p) {
        using R = TSFutOrderRecord;
        auto r = std::make_unique<R>();
        r->Member(R::Kind) = "0";
        r->Member(R::TDate) = p->HiddenText(0);
        r->Member(R::AID) = p->HiddenText(1);
        r->Member(R::OID) = p->HiddenText(2);
        r->Member(R::OrderNo) = p->HiddenText(3);
        r->Member(R::ProductType) = p->HiddenText(4);
        r->Member(R::CommID) = p->HiddenText(5);
        r->Member(R::CommName) = p->HiddenText(6);
        r->Member(R::BS) = SideToCode(p->HiddenText(7));
        r->Member(R::CommID2) = p->HiddenText(8);
        r->Member(R::CommName2) = p->HiddenText(9);
        r->Member(R::BS2) = SideToCode(p->HiddenText(10));
        r->Member(R::PriceType) = p->HiddenText(11);
        r->Member(R::Price) = p->HiddenText(12);
        SplitInto(p->HiddenText(13), r->Member(R::CreateDate), r->Member(R::CreateClock));
        r->Member(R::Cond) = TifToCode(p->HiddenText(14));
        r->Member(R::Offset) = p->HiddenText(15);
        r->Member(R::Qoriginal) = p->HiddenText(16);
        r->Member(R::Qcurrent) = p->HiddenText(17);
        r->Member(R::Qmatched) = p->HiddenText(18);
        r->Member(R::Permissions) = YesFlags4(p->HiddenText(19), p->HiddenText(20), "", "");
        r->Member(R::State) = p->HiddenText(21);
        r->Member(R::Qcancel) = RemainText2(r->Member(R::Qoriginal), r->Member(R::Qcurrent), r->Member(R::State));
        r->Member(R::StateMark) = TestStatusSetA(r->Member(R::State));
        r->Member(R::StateMsg) = p->HiddenText(22);
        r->Member(R::Code) = p->HiddenText(23);
        r->Member(R::CodeMsg) = p->HiddenText(24);
        r->Member(R::Source) = p->HiddenText(25);
        r->Member(R::AvgPrice) = p->HiddenText(26);
        r->Member(R::Type) = YesFlag(p->HiddenText(27));
        SplitInto(p->HiddenText(28), r->Member(R::UpdateDate), r->Member(R::UpdateClock));
        SplitInto(p->HiddenText(30), r->Member(R::ConfirmDate), r->Member(R::ConfirmClock));
        r->Member(R::Amt) = p->HiddenText(32);
        r->Member(R::CID) = p->HiddenText(33);
        r->Member(R::Qremain) = Minus(r->Member(R::Qcurrent), r->Member(R::Qmatched));
        return r;
    }

    static std::unique_ptr<TSFutMatchRecord> FillRecord(RAZRowParser* p) {
        using R = TSFutMatchRecord;
        auto r = std::make_unique<R>();
        r->Member(R::Kind) = "1";
        r->Member(R::TDate) = p->HiddenText(0);
        r->Member(R::AID) = p->HiddenText(1);
        r->Member(R::OID) = p->HiddenText(2);
        r->Member(R::OrderNo) = p->HiddenText(3);
        r->Member(R::ProductType) = p->HiddenText(4);
        r->Member(R::CommID) = p->HiddenText(5);
        r->Member(R::CommName) = p->HiddenText(6);
        r->Member(R::BS) = SideToCode(p->HiddenText(7));
        r->Member(R::PriceMatch) = p->HiddenText(8);
        r->Member(R::QtyMatch) = p->HiddenText(9);
        r->Member(R::CommID2) = p->HiddenText(10);
        r->Member(R::CommName2) = p->HiddenText(11);
        r->Member(R::BS2) = SideToCode(p->HiddenText(12));
        r->Member(R::PriceMatch2) = p->HiddenText(13);
        r->Member(R::QtyMatch2) = p->HiddenText(14);
        r->Member(R::Currency) = p->HiddenText(15);
        r->Member(R::MatchTime) = p->HiddenText(16);
        r->Member(R::Fee) = p->HiddenText(17);
        r->Member(R::Tax) = p->HiddenText(18);
        r->Member(R::OMID) = p->HiddenText(19);
        r->Member(R::Source) = p->HiddenText(20);
        r->Member(R::Offset) = p->HiddenText(21);
        r->Member(R::CID) = p->HiddenText(22);
        r->Member(R::Cond) = p->HiddenText(23);
        return r;
    }

    TSFutOrderRecord* order_ = nullptr;
    int orderRow_ = -1;
};

RAZ_REGISTER_REQUEST(efQueryTrade, "efQueryTrade.aspx", 1)
