// "efPosition.aspx": the open futures and options positions, ordered by
// product-type group and commodity code.
// - efPosition in full mode (type 4, sub-command 7): every position attribute
//   as an output field, and one TSFutPositionRecord per row;
// - efPosition in short mode (sub-command 26): only the naming fields as
//   output fields, the whole position in the TSFutPositionRecord;
// - efPosition_2 (sub-command 43): the full output fields, no records.
#include "futcommon.h"

using namespace tsfut;

namespace {

// The broker whose position lists keep the server's order.
const char* kServerOrderBroker = "RMQ";

// The attributes after the naming ones, in the order of the record's texts 12
// to 41; the deposit is "Deposit" in the full layout, "Deposit1" in the short.
std::vector<const char*> Tail(const char* deposit) {
    return {"Qty",  "AvgPrice", "Gain", "RefPrice", deposit, "TDate", "Qty2", "AvgPrice2", "Gain2",
            "RefPrice2", "Deposit2", "PreTDate", "Cost", "Cost2", "Currency", "Symb", "Symb2", "BQty",
            "SQty", "BMQty", "SMQty", "ChargeQty", "MixQty", "SetQty", "CID", "Source", "CurPrice",
            "Offset", "OrderNo", "OrderNo2"};
}

std::vector<ColumnDesc> FullTable() {
    TableBuilder t;
    t.Fields({"ProductType", "CommID", "CommName"}, 0).Fields({"CommID2", "CommName2"}, 4);
    int field = 7;
    for (const char* name : Tail("Deposit"))
        t.Field(name, field++);
    t.Slots({"BS", "BS2"});
    return t.Done();
}

std::vector<ColumnDesc> ShortTable() {
    TableBuilder t;
    t.Fields({"ProductType", "CommID", "CommName", "CommID2", "CommName2"}, 0).Slots({"BS", "BS2"});
    int slot = 2;
    for (const char* name : Tail("Deposit1"))
        t.Slot(name, slot++);
    return t.Done();
}

} // namespace

class CPageReq_efPosition : public TSFutQuery {
public:
    explicit CPageReq_efPosition(int mode = 1) : full_(mode != 0) {}
    CString GetPageName() const override { return "efPosition.aspx"; }
    int IsQueryAllKind() const override { return 1; }

    int CompareRows(const int*, const RAZRowView& a, const RAZRowView& b) override {
        return ComparePositions(a, b);
    }

protected:
    // Whether the rows keep the server's order.
    virtual bool ServerOrder() const { return GetBrokerCode() == kServerOrderBroker; }
    virtual bool MakesRecords() const { return true; }

    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> full = FullTable();
        static const std::vector<ColumnDesc> brief = ShortTable();
        return tsfut::ReadRows(*this, root, result, full_ ? full.data() : brief.data(), nullptr, ServerOrder() ? 0 : 1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        if (full_) {
            p->SetColumn(3, SideToCode(p->GetHidden(0)));
            p->SetColumn(6, SideToCode(p->GetHidden(1)));
        }
        RAZResult* result = p->GetResult();
        if (!MakesRecords() || !TSGetRecordList(result))
            return 1;
        using R = TSFutPositionRecord;
        auto r = std::make_unique<R>();
        if (full_) {
            for (int k = 5; k <= 41; ++k)
                r->Member(k) = p->GetColumn(k - 5);
        } else {
            r->Member(R::ProductType) = p->GetColumn(0);
            r->Member(R::CommID) = p->GetColumn(1);
            r->Member(R::CommName) = p->GetColumn(2);
            r->Member(R::BS) = SideToCode(p->GetHidden(0));
            r->Member(R::CommID2) = p->GetColumn(3);
            r->Member(R::CommName2) = p->GetColumn(4);
            r->Member(R::BS2) = SideToCode(p->GetHidden(1));
            for (int k = 12; k <= 41; ++k)
                r->Member(k) = p->GetHidden(k - 10);
        }
        TSAppendRecord(result, std::move(r));
        return 1;
    }

private:
    bool full_;
};

class CPageReq_efPosition_2 : public CPageReq_efPosition {
public:
    CPageReq_efPosition_2() : CPageReq_efPosition(1) {}

protected:
    bool ServerOrder() const override { return false; }
    bool MakesRecords() const override { return false; }
};

RAZ_REGISTER_REQUEST_FLAG(CPageReq_efPosition, "efPosition.aspx", 1)
RAZ_REGISTER_REQUEST(CPageReq_efPosition_2, "efPosition.aspx", 2)
