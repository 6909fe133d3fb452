// "eHKQueryWithdraw.aspx": the withdrawal applications of the day and every
// one still pending.
//   p0 account (empty: every overseas account of the login).
// Status "0" applied (Action "Y": may be cancelled), "9" cancelled.
#include "overseas_page.h"

namespace sim::overseas {

namespace {

std::string StatusText(const std::string& status) {
    if (status == "0") return "申請中";
    if (status == "1") return "已匯出";
    if (status == "9") return "已取消";
    return "";
}

} // namespace

BrokerAnswer PageHKQueryWithdraw(BrokerCall& call) {
    auto accounts = CallAccounts(call, call.Param("p0"), false);
    if (!accounts)
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    OverseasBooks books(*call.store);
    std::string today = BrokerToday();
    std::string rows;
    for (const BrokerAccount& a : *accounts) {
        std::optional<Bank> bank = books.BankOf(a.accountId);
        for (const Withdrawal& w : books.Withdrawals(a.accountId, "", "")) {
            if (w.applyDate != today && w.status != "0")
                continue;
            bool final = w.status != "0";
            rows += Row({
                {"AID", w.accountId},           {"OID", w.oid},
                {"FuncID", "1"},                {"TDate", w.applyDate},
                {"TTime", w.applyTime},         {"Currency", w.currency},
                {"Amount", Money(w.amountCents)},
                {"ConfirmDate", final ? w.updateTime.substr(0, 8) : std::string()},
                {"Status", w.status},
                {"ConfirmTime", final ? TimeOf(w.updateTime) : std::string()},
                {"CodeMsg", StatusText(w.status)},
                {"Action", final ? "N" : "Y"},  {"WebID", ""},
                {"Source", w.source},           {"BankAccount", bank ? bank->investBankAcc : std::string()},
                {"StateMsg", StatusText(w.status)},
                {"BankID", bank ? bank->investBankId : std::string()},
                {"BrokerID", "HLD"},
            });
        }
    }
    return DataAnswer(rows);
}

} // namespace sim::overseas
