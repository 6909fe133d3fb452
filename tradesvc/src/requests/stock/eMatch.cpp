// "eMatch.aspx" (type 2, sub-commands 4 and 23): the day's stock fills, newest
// first, as result records and as fill records for the host.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eMatch : public TSStockRequest {
public:
    CString GetPageName() const override { return "eMatch.aspx"; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int SortKey(int) const override { return kFillTimeKey; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Field("TDate", 0).Field("TT", 1).Field("StockID", 2).Field("OT", 4).Field("Price", 5).Field("Qmatched", 6)
                .Field("OrderNo", 8).Field("Fee", 11).Field("Tax", 12).Field("AID", 13).Field("OID", 14).Field("OMID", 15)
                .Field("StockName", 16).Field("Source", 17).Field("CID", 18).Slot("BS", 0).Slot("MatchTime", 1)
                .Done();
        return ReadRecords(root, result, table.data(), nullptr, -1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(3, SideToCode(p->GetHidden(0)));
        p->SetColumn(7, ProductText(p->GetColumn(5), p->GetColumn(6)));
        p->SetColumn(9, p->GetColumn(0));
        p->SetColumn(10, Left6(p->GetHidden(1)));
        if (!TSGetRecordList(p->GetResult()))
            return 1;
        auto r = std::make_unique<TSMatchRecord>();
        static const int fieldOfText[][2] = {{1, 13},  {5, 0},   {6, 1},   {7, 2},   {8, 16},  {9, 3},
                                             {10, 4},  {11, 5},  {12, 6},  {13, 7},  {14, 8},  {15, 9},
                                             {16, 10}, {17, 11}, {18, 12}, {19, 14}, {20, 15}, {21, 17},
                                             {22, 18}};
        for (const auto& m : fieldOfText)
            r->Member(m[0]) = p->GetColumn(m[1]);
        TSAppendRecord(p->GetResult(), std::move(r));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eMatch, "eMatch.aspx", 1)
