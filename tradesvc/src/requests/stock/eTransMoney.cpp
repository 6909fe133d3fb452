// "eTransMoney.aspx": the money totals of buys and sells, in three answer
// forms (sub-commands 13, 36 and 44), rows in the server's order.
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eTransMoney : public TSStockRequest {
public:
    CString GetPageName() const override { return "eTransMoney.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder().Fields({"T", "BAcc", "BFee", "BNet", "SAcc", "SFee", "STax", "SNet"}).Done();
        return ReadRecords(root, result, table.data());
    }
};

class CPageReq_eTransMoney_2 : public TSStockRequest {
public:
    CString GetPageName() const override { return "eTransMoney.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"TDate", "PayDate", "TakeDate", "BAcc", "BFee", "BNet", "SAcc", "SFee", "STax", "SNet",
                         "Gains", "T", "Net"})
                .Done();
        return ReadRecords(root, result, table.data());
    }
};

class CPageReq_eTransMoney_3 : public TSStockRequest {
public:
    CString GetPageName() const override { return "eTransMoney.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"TDate", "StockID", "StockName", "OT", "TT"}, 0)
                .Fields({"OrderNo", "Qty", "Price", "Fee", "BuyAMT", "SellAMT", "Tax", "Interest", "DBGuarantee",
                         "CRDBAmount", "DBFee", "Net", "DayTradeAmount"},
                        6)
                .Slot("BS", 0)
                .Done();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        p->SetColumn(5, SideToCode(p->GetHidden(0)));
        return 1;
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eTransMoney, "eTransMoney.aspx", 1)
RAZ_REGISTER_REQUEST(CPageReq_eTransMoney_2, "eTransMoney.aspx", 2)
RAZ_REGISTER_REQUEST(CPageReq_eTransMoney_3, "eTransMoney.aspx", 3)
