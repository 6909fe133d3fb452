// "efPayBankAccount.aspx" (type 4, sub-command 35): the bank accounts of
// payments.
#include "futcommon.h"

using tsfut::TableBuilder;

namespace {
const std::vector<ColumnDesc> kTable =
    TableBuilder().Fields({"BankNo", "BankAccount", "Currency", "BankName", "Amount"}).Done();
}

class CPageReq_efPayBankAccount : public TSFutTableQuery {
public:
    CPageReq_efPayBankAccount() : TSFutTableQuery("efPayBankAccount.aspx", kTable) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efPayBankAccount, "efPayBankAccount.aspx", 1)
