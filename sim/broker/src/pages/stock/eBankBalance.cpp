// "eBankBalance.aspx": the money movements of the customer's accounts.
#include "stock/money_rows.h"

namespace sim::stock {

BrokerAnswer PageStockBankBalance(BrokerCall& call) {
    std::string rows;
    for (const Movement& m : Movements(call)) {
        XmlElement row("Row");
        rows += row.A("AID", m.account).A("TDate", m.tradeDate).Price("Withdraw", m.withdraw)
                    .Price("Deposit", m.deposit).A("Note", m.note).Price("Amount", m.balance).A("Remark", "")
                    .A("CreateTime", m.createTime).A("BankAccount", "700-" + m.account).Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
