// "eContactPersonal.aspx": contact details of the customer's accounts. Each
// item "account|phone|email" with a phone or an email sets them; the answer
// lists every account's details. Every item is checked before any is kept,
// so an answer with an error has changed nothing.
#include "stock/stock_page.h"

#include <cstdlib>

namespace sim::stock {

namespace {

// A phone of digits, blanks, "-", "+", "(", ")" and "#" (extension).
bool ContactPhoneOk(const std::string& phone) {
    if (phone.size() > 20)
        return false;
    for (char c : phone)
        if (!((c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '+' || c == '(' || c == ')' || c == '#'))
            return false;
    return true;
}

// An address with one "@" between a name and a domain, no blanks or
// control characters.
bool ContactEmailOk(const std::string& email) {
    if (email.empty())
        return true;
    if (email.size() > 100)
        return false;
    size_t at = email.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= email.size() || email.find('@', at + 1) != std::string::npos)
        return false;
    for (unsigned char c : email)
        if (c <= ' ' || c == 0x7F)
            return false;
    return true;
}

bool ContactCountText(const std::string& text) {
    if (text.empty() || text.size() > 3)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

BrokerAnswer PageStockContactPersonal(BrokerCall& call) {
    std::string countText = P(call, 0);
    if (!ContactCountText(countText))
        return ErrorAnswer("E02", "筆數錯誤");
    long count = std::atol(countText.c_str());
    if (count > 500)
        return ErrorAnswer("E02", "筆數錯誤");
    std::vector<Contact> changes;
    for (long i = 1; i <= count; ++i) {
        std::vector<std::string> item = Item(call, static_cast<int>(i));
        std::string account = At(item, 0).empty() ? std::string() : OrderAccount(call, At(item, 0));
        if (account.empty())
            return ErrorAnswer("E01", "帳號錯誤");
        if (item.size() > 3 || !ContactPhoneOk(At(item, 1)) || !ContactEmailOk(At(item, 2)))
            return ErrorAnswer("E03", "聯絡資料格式錯誤");
        if (!At(item, 1).empty() || !At(item, 2).empty())
            changes.push_back({account, At(item, 1), At(item, 2)});
    }
    for (const Contact& c : changes)
        if (!SetContact(*call.store, c))
            return ErrorAnswer("E99", "系統錯誤");
    std::string rows;
    for (const std::string& a : StockAccounts(call)) {
        Contact c = FindContact(*call.store, a).value_or(Contact{a, "", ""});
        XmlElement row("Row");
        rows += row.A("BID", "9800").A("AID", a).A("Phone", c.phone).A("Email", c.email).Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
