// "eHKBankBalance.aspx": balances and buying power of the overseas accounts.
//   With a parameter row (p0 account; empty: every overseas account of the
//   login and of linked logins the request lists): the balance query, one
//   row per account and currency.
//   Without one: the start of the bank-balance conversation for the login's
//   accounts. Accounts whose bank answers at once are in the rows; for the
//   others the last row carries only a Cookie to poll eHKBankBalance2.aspx
//   with. The broker's and the customer's bank accounts of the first account
//   follow in Account/Row.
#include "overseas_page.h"

#include <algorithm>
#include <cstdio>

namespace sim::overseas {

namespace {

// Cents of a currency at a rate (TWD per unit, in units of 1/kPriceScale), as TWD.
std::string Scaled(std::int64_t cents, std::int64_t rate) { return Money(RoundedQuotient(cents * rate, kPriceScale)); }

} // namespace

std::string BalanceRows(OverseasBooks& books, const std::vector<BrokerAccount>& accounts, const char* type) {
    std::vector<Rate> rates = books.Rates();
    std::string now = BrokerNow();
    std::string rows;
    for (const BrokerAccount& a : accounts) {
        std::optional<Bank> bank = books.BankOf(a.accountId);
        for (const Balance& b : books.Balances(a.accountId)) {
            std::int64_t rate = 0;
            for (const Rate& r : rates)
                if (r.currency == b.currency)
                    rate = r.mid;
            std::string row = "<Row";
            AppendAttrs(row, {
                {"AID", a.accountId},
                {"Currency", b.currency},
                {"Balance", Money(b.balanceCents)},
                {"BuyingPower", Money(b.buyingPowerCents)},
                {"TWD1", Scaled(b.balanceCents, rate)},
                {"TWD2", Scaled(b.buyingPowerCents, rate)},
                {"TWD3", PriceText(rate)},
                {"BalanceTWD", Scaled(b.balanceCents, rate)},
                {"TDate", now.substr(0, 8)},
                {"Type", type},
                {"Market", "HK"},
                {"BankAccount", bank ? bank->investBankAcc : std::string()},
                {"T-2", "0.00"},
                {"T-1", "0.00"},
            });
            // Settlement amounts of the coming days: settlement is immediate here.
            static const char* kDays[] = {"T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "T10"};
            for (const char* day : kDays)
                AppendAttrs(row, {{day, "0.00"}});
            AppendAttrs(row, {{"Amount2", "0.00"}, {"Amount3", "0.00"}, {"ConfirmDate", now.substr(0, 8)},
                              {"ConfirmTime", now.substr(9)}});
            rows += EndRow(row);
        }
    }
    return rows;
}

BrokerAnswer PageHKBankBalance(BrokerCall& call) {
    OverseasBooks books(*call.store);
    if (call.Has("p0")) {
        auto accounts = CallAccounts(call, call.Param("p0"), true);
        if (!accounts)
            return ErrorAnswer(err::kAccount, err::kAccountMsg);
        return DataAnswer(BalanceRows(books, *accounts, "1"));
    }
    auto accounts = CallAccounts(call, "", false);
    std::vector<BrokerAccount> now, later;
    for (const BrokerAccount& a : *accounts) {
        std::optional<Bank> bank = books.BankOf(a.accountId);
        (bank && bank->pollsNeeded > 0 ? later : now).push_back(a);
    }
    std::string rows = BalanceRows(books, now, "1");
    if (!later.empty()) {
        int polls = 0;
        std::vector<std::string> ids;
        for (const BrokerAccount& a : later) {
            ids.push_back(a.accountId);
            polls = std::max(polls, books.BankOf(a.accountId)->pollsNeeded);
        }
        std::string cookie = books.StartConversation(call.loginId, ids, polls);
        if (cookie.empty())
            return ErrorAnswer(err::kBooks, err::kBooksMsg);
        rows += Row({{"Cookie", cookie}});
    }
    std::string account;
    if (!accounts->empty())
        if (std::optional<Bank> bank = books.BankOf(accounts->front().accountId))
            account = "<Account>" +
                      Row({{"BrokerBankID", bank->brokerBankId},
                           {"BrokerBankName", bank->brokerBankName},
                           {"BrokerBankAcc", bank->brokerBankAcc},
                           {"InvestBankID", bank->investBankId},
                           {"InvestBankName", bank->investBankName},
                           {"InvestBankAcc", bank->investBankAcc},
                           {"BankUrl", bank->bankUrl}}) +
                      "</Account>";
    return Answer("<Data>" + rows + "</Data>" + account);
}

} // namespace sim::overseas
