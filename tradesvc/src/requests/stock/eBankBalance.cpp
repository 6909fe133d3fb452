// "eBankBalance.aspx": bank balance rows in the server's order, in two answer
// formats: withdrawals, deposits and amounts with their creation time
// (sub-command 19), or notes, amounts and bank accounts (sub-command 41).
#include "tsstock.h"

using namespace tsstock;

class CPageReq_eBankBalance : public TSStockRequest {
public:
    CString GetPageName() const override { return "eBankBalance.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder()
                .Fields({"AID", "TDate"}, 0)
                .Fields({"Withdraw", "Deposit", "Note", "Amount", "Remark"}, 4)
                .Slot("CreateTime", 0)
                .Done();
        return ReadRecords(root, result, table.data());
    }

    int OnRowEnd(const RAZRowView&, int, int, RAZRowParser* p) override {
        CString date, time;
        SplitInto(p->GetHidden(0), date, time);
        p->SetColumn(2, date);
        p->SetColumn(3, time);
        return 1;
    }
};

class CPageReq_eBankBalance_2 : public TSStockRequest {
public:
    CString GetPageName() const override { return "eBankBalance.aspx"; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        static const std::vector<ColumnDesc> table =
            TableBuilder().Fields({"AID", "Note", "Amount", "BankAccount"}).Done();
        return ReadRecords(root, result, table.data());
    }
};

RAZ_REGISTER_REQUEST(CPageReq_eBankBalance, "eBankBalance.aspx", 1)
RAZ_REGISTER_REQUEST(CPageReq_eBankBalance_2, "eBankBalance.aspx", 2)
