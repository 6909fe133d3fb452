// "eRtPosition.aspx" (type 2, sub-commands 6 full and 18 short): the current
// stock holdings, by symbol, as result rows (all values and the group totals
// in full mode; type, symbol and name in short mode) and as holding records.
#include "positions.h"

using namespace tsstock;

class CPageReq_eRtPosition : public TSStockRequest {
public:
    explicit CPageReq_eRtPosition(int full) : full_(full) {}
    CString GetPageName() const override { return "eRtPosition.aspx"; }
    int IsQueryAllKind() const override { return 1; }

    int SortKey(int) const override { return kStockIdKey; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> fullTable =
            TableBuilder()
                .Field("TT", 0).Field("StockID", 1)
                .Field("Qty1Info1", 8).Field("Qty1Info2", 10).Field("Qty1Info4", 11).Field("Qty1Info3", 12).Field("Qty1Info5", 13)
                .Field("Qty2Info1", 14).Field("Qty2Info2", 16).Field("Qty2Info4", 17).Field("Qty2Info3", 18).Field("Qty2Info5", 19)
                .Fields({"Cost", "StockName", "RefPrice", "AMT", "Restricted", "Remit", "CRSellOut", "DBSellOut",
                         "CRRedeem", "DBRedeem", "Payment", "CRAmount", "DBAmount", "CRSecurityAmt", "DBGuarantee",
                         "CRInt", "DBInt", "Fee"},
                        20)
                .Slots({"Qty0Info1", "Qty0Info2", "Qty0Info3", "Qty0Info4", "Qty0Info5", "Qty3Info1", "Qty3Info2",
                        "Qty3Info3", "Qty3Info4", "Qty3Info5"})
                .Done();
        static const std::vector<ColumnDesc> shortTable =
            TableBuilder()
                .Fields({"TT", "StockID", "StockName"}, 0)
                .Slots({"Qty0Info1", "Qty0Info2", "Qty0Info3", "Qty0Info4", "Qty0Info5", "Qty3Info1", "Qty3Info2",
                        "Qty3Info3", "Qty3Info4", "Qty3Info5", "Qty1Info1", "Qty1Info2", "Qty1Info3", "Qty1Info4",
                        "Qty1Info5", "Qty2Info1", "Qty2Info2", "Qty2Info3", "Qty2Info4", "Qty2Info5", "Cost",
                        "RefPrice", "AMT", "Restricted", "Remit", "CRSellOut", "DBSellOut", "CRRedeem", "DBRedeem",
                        "Payment", "CRAmount", "DBAmount", "CRSecurityAmt", "DBGuarantee", "CRInt", "DBInt", "Fee"})
                .Done();
        return ReadRecords(root, result, full_ ? fullTable.data() : shortTable.data(), nullptr, 1);
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        QtyFamilies f;
        HoldingAmounts a;
        CString tt, stockId, name;
        if (full_) {
            for (int k = 0; k < 5; ++k) {
                f.q0[k] = p->GetHidden(k);
                f.q3[k] = p->GetHidden(5 + k);
            }
            // Fields 8 to 13 and 14 to 19 hold Info1, net, Info2, Info4, Info3, Info5.
            static const int info[5] = {0, 2, 4, 3, 5};  // Info1..Info5 -> position in the group
            for (int k = 0; k < 5; ++k) {
                f.q1[k] = p->GetColumn(8 + info[k]);
                f.q2[k] = p->GetColumn(14 + info[k]);
            }
            CString group1[6];
            QtyGroup(f, 1, group1);
            for (int k = 0; k < 6; ++k)
                p->SetColumn(2 + k, group1[k]);
            CString g2[6], g3[6];
            QtyGroup(f, 2, g2);
            QtyGroup(f, 3, g3);
            p->SetColumn(9, g2[1]);
            p->SetColumn(15, g3[1]);
            tt = p->GetColumn(0);
            stockId = p->GetColumn(1);
            name = p->GetColumn(21);
            a = {p->GetColumn(20), p->GetColumn(22), p->GetColumn(23), p->GetColumn(24), p->GetColumn(25),
                 p->GetColumn(30), p->GetColumn(26), p->GetColumn(27), p->GetColumn(28), p->GetColumn(29),
                 p->GetColumn(31), p->GetColumn(32), p->GetColumn(33), p->GetColumn(34), p->GetColumn(35),
                 p->GetColumn(36), p->GetColumn(37)};
        } else {
            for (int k = 0; k < 5; ++k) {
                f.q0[k] = p->GetHidden(k);
                f.q3[k] = p->GetHidden(5 + k);
                f.q1[k] = p->GetHidden(10 + k);
                f.q2[k] = p->GetHidden(15 + k);
            }
            tt = p->GetColumn(0);
            stockId = p->GetColumn(1);
            name = p->GetColumn(2);
            a = {p->GetHidden(20), p->GetHidden(21), p->GetHidden(22), p->GetHidden(23), p->GetHidden(24),
                 p->GetHidden(29), p->GetHidden(25), p->GetHidden(26), p->GetHidden(27), p->GetHidden(28),
                 p->GetHidden(30), p->GetHidden(31), p->GetHidden(32), p->GetHidden(33), p->GetHidden(34),
                 p->GetHidden(35), p->GetHidden(36)};
        }
        if (TSGetRecordList(p->GetResult()))
            TSAppendRecord(p->GetResult(), PositionRecord(tt, stockId, name, f, a));
        return 1;
    }

private:
    int full_;
};

RAZ_REGISTER_REQUEST_FLAG(CPageReq_eRtPosition, "eRtPosition.aspx", 1)
