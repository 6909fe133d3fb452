// "eMatch.aspx" (type 2, sub-commands 4 and 23): the day's stock fills, newest
// first, as result records and as fill records for the host.
#include "tsstock.h"

using namespace tsstock;

class eMatch : public TSStockRequest {
public:
    CString GetPageName() const override { return "eMatch.aspx"; }
    int AllowsMultiAccount() const override { return 1; }
    int IsQueryAllKind() const override { return 1; }

    int SortKey(int) const override { return kFillTimeKey; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .F("TDate", 0).F("TT", 1).F("StockID", 2).F("OT", 4).F("Price", 5).F("Qmatched", 6)
                .F("OrderNo", 8).F("Fee", 11).F("Tax", 12).F("AID", 13).F("OID", 14).F("OMID", 15)
                .F("StockName", 16).F("Source", 17).F("CID", 18).W("BS", 0).W("MatchTime", 1)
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
            r->M(m[0]) = p->GetColumn(m[1]);
        TSAppendRecord(p->GetResult(), std::move(r));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(eMatch, "eMatch.aspx", 1)
