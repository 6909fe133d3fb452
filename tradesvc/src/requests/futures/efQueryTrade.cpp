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
            auto r = std::make_unique<TSFutPositionRecord>();
            r->M(4) = "2";
            r->M(17) = p->GetHidden(0);
            r->M(5) = p->GetHidden(1);
            r->M(6) = p->GetHidden(2);
            r->M(7) = p->GetHidden(3);
            r->M(8) = SideToCode(p->GetHidden(4));
            r->M(9) = p->GetHidden(5);
            r->M(10) = p->GetHidden(6);
            r->M(11) = SideToCode(p->GetHidden(7));
            for (int s = 8; s <= 12; ++s)
                r->M(s + 4) = p->GetHidden(s);
            for (int s = 13; s <= 36; ++s)
                r->M(s + 5) = p->GetHidden(s);
            TSAppendRecord(result, std::move(r));
            break;
        }
        case kTotals: {
            auto r = std::make_unique<TSFutPositionTotalRecord>();
            r->M(4) = "3";
            r->M(5) = p->GetHidden(0);
            r->M(6) = p->GetHidden(1);
            r->M(7) = SideToCode(p->GetHidden(2));
            for (int s = 3; s <= 25; ++s)
                r->M(s + 5) = p->GetHidden(s);
            r->M(16) = SideToCode(p->GetHidden(11));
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
        auto a = std::make_unique<TSFutOrderActionRecord>();
        CString action = p->GetDetailHidden(0);
        CheckCodeSetB(action);
        a->M(1) = action;
        SplitInto(p->GetDetailHidden(1), a->M(2), a->M(3));
        a->M(6) = p->GetDetailHidden(2);
        a->M(7) = p->GetDetailHidden(3);
        a->M(8) = p->GetDetailHidden(4);
        a->M(9) = p->GetDetailHidden(5);
        a->M(10) = p->GetDetailHidden(6);
        a->M(12) = p->GetDetailHidden(7);
        a->M(13) = p->GetDetailHidden(8);
        a->M(11) = SideToCode(p->GetDetailHidden(9));
        a->M(15) = p->GetDetailHidden(10);
        a->M(16) = p->GetDetailHidden(11);
        a->M(17) = SideToCode(p->GetDetailHidden(12));
        a->M(18) = p->GetDetailHidden(13);
        a->M(19) = p->GetDetailHidden(14);
        a->M(5) = p->GetDetailHidden(15);
        a->M(4) = p->GetDetailHidden(16);
        a->M(14) = p->GetDetailHidden(17);
        for (int s = 18; s <= 24; ++s)
            a->M(s + 2) = p->GetDetailHidden(s);
        SplitInto(p->GetDetailHidden(25), a->M(29), a->M(30));
        a->M(35) = p->GetDetailHidden(26);
        order_->AddDetail(std::move(a));
        return 1;
    }

private:
    static std::unique_ptr<TSFutOrderRecord> OrderRecord(RAZRowParser* p) {
        using R = TSFutOrderRecord;
        auto r = std::make_unique<R>();
        r->M(R::Kind) = "0";
        r->M(R::TDate) = p->GetHidden(0);
        r->M(R::AID) = p->GetHidden(1);
        r->M(R::OID) = p->GetHidden(2);
        r->M(R::OrderNo) = p->GetHidden(3);
        r->M(R::ProductType) = p->GetHidden(4);
        r->M(R::CommID) = p->GetHidden(5);
        r->M(R::CommName) = p->GetHidden(6);
        r->M(R::BS) = SideToCode(p->GetHidden(7));
        r->M(R::CommID2) = p->GetHidden(8);
        r->M(R::CommName2) = p->GetHidden(9);
        r->M(R::BS2) = SideToCode(p->GetHidden(10));
        r->M(R::PriceType) = p->GetHidden(11);
        r->M(R::Price) = p->GetHidden(12);
        SplitInto(p->GetHidden(13), r->M(R::CreateDate), r->M(R::CreateClock));
        r->M(R::Cond) = TifToCode(p->GetHidden(14));
        r->M(R::Offset) = p->GetHidden(15);
        r->M(R::Qoriginal) = p->GetHidden(16);
        r->M(R::Qcurrent) = p->GetHidden(17);
        r->M(R::Qmatched) = p->GetHidden(18);
        r->M(R::Permissions) = YesFlags4(p->GetHidden(19), p->GetHidden(20), "", "");
        r->M(R::State) = p->GetHidden(21);
        r->M(R::Qcancel) = RemainText2(r->M(R::Qoriginal), r->M(R::Qcurrent), r->M(R::State));
        r->M(R::StateMark) = TestStatusSetA(r->M(R::State));
        r->M(R::StateMsg) = p->GetHidden(22);
        r->M(R::Code) = p->GetHidden(23);
        r->M(R::CodeMsg) = p->GetHidden(24);
        r->M(R::Source) = p->GetHidden(25);
        r->M(R::AvgPrice) = p->GetHidden(26);
        r->M(R::Type) = YesFlag(p->GetHidden(27));
        SplitInto(p->GetHidden(28), r->M(R::UpdateDate), r->M(R::UpdateClock));
        SplitInto(p->GetHidden(30), r->M(R::ConfirmDate), r->M(R::ConfirmClock));
        r->M(R::Amt) = p->GetHidden(32);
        r->M(R::CID) = p->GetHidden(33);
        r->M(R::Qremain) = Minus(r->M(R::Qcurrent), r->M(R::Qmatched));
        return r;
    }

    static std::unique_ptr<TSFutMatchRecord> FillRecord(RAZRowParser* p) {
        auto r = std::make_unique<TSFutMatchRecord>();
        r->M(4) = "1";
        r->M(5) = p->GetHidden(0);
        r->M(1) = p->GetHidden(1);
        r->M(25) = p->GetHidden(2);
        r->M(20) = p->GetHidden(3);
        r->M(6) = p->GetHidden(4);
        r->M(7) = p->GetHidden(5);
        r->M(8) = p->GetHidden(6);
        r->M(9) = SideToCode(p->GetHidden(7));
        r->M(11) = p->GetHidden(8);
        r->M(12) = p->GetHidden(9);
        r->M(15) = p->GetHidden(10);
        r->M(16) = p->GetHidden(11);
        r->M(17) = SideToCode(p->GetHidden(12));
        r->M(18) = p->GetHidden(13);
        r->M(19) = p->GetHidden(14);
        r->M(24) = p->GetHidden(15);
        r->M(21) = p->GetHidden(16);
        r->M(22) = p->GetHidden(17);
        r->M(23) = p->GetHidden(18);
        r->M(26) = p->GetHidden(19);
        r->M(27) = p->GetHidden(20);
        r->M(13) = p->GetHidden(21);
        r->M(28) = p->GetHidden(22);
        r->M(14) = p->GetHidden(23);
        return r;
    }

    TSFutOrderRecord* order_ = nullptr;
    int orderRow_ = -1;
};

RAZ_REGISTER_REQUEST(efQueryTrade, "efQueryTrade.aspx", 1)
