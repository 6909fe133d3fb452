// "efWithdrawBankAccount.aspx" (type 4, sub-command 29): the bank accounts a
// withdrawal may go to.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable =
    TableBuilder().Fields({"BankNo", "BankAccount", "Currency", "BankName", "AID", "Amount"}).Done();
}

class CPageReq_efWithdrawBankAccount : public TSFutTableQuery {
public:
    CPageReq_efWithdrawBankAccount() : TSFutTableQuery("efWithdrawBankAccount.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efWithdrawBankAccount, "efWithdrawBankAccount.aspx", 1)
