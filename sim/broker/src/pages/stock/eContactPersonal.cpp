// "eContactPersonal.aspx": contact details of the customer's accounts. Each
// item "account|phone|email" with a phone or an email sets them; the answer
// lists every account's details.
#include "stock/stock_page.h"

#include <cstdlib>

namespace sim::stock {

BrokerAnswer PageStockContactPersonal(BrokerCall& call) {
    long count = std::atol(P(call, 0).c_str());
    if (count < 0 || count > 500)
        return ErrorAnswer("E02", "筆數錯誤");
    for (long i = 1; i <= count; ++i) {
        std::vector<std::string> item = Item(call, static_cast<int>(i));
        std::string account = OrderAccount(call, At(item, 0));
        if (account.empty() || item.empty())
            return ErrorAnswer("E01", "帳號錯誤");
        if (!At(item, 1).empty() || !At(item, 2).empty())
            SetContact(*call.store, {account, At(item, 1), At(item, 2)});
    }
    std::string rows;
    for (const std::string& a : StockAccounts(call)) {
        Contact c = FindContact(*call.store, a).value_or(Contact{a, "", ""});
        XmlElement row("Row");
        rows += row.A("BID", "9800").A("AID", a).A("Phone", c.phone).A("Email", c.email).Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
