#pragma once
// Helpers of the Taiwan stock pages of the simulated broker: the request's
// values, the customer's stock accounts, and answer rows written as XML.
#include "simbroker/page.h"
#include "stock/stock_books.h"

#include <concepts>
#include <string>
#include <vector>

namespace sim::stock {

// Parameter "p<i>" (decoded). Numeric character references of characters
// that the wire's code page lacks ("&#131083;") are read back as the
// characters: that is how a client sends them intact.
std::string P(const BrokerCall& call, int i);
std::string Param(const BrokerCall& call, const std::string& name);
// The fields of a multi-item parameter ("p<i>" split at "|").
std::vector<std::string> Item(const BrokerCall& call, int i);
// Field k of a split item (empty beyond its end).
std::string At(const std::vector<std::string>& item, size_t k);

// The stock accounts of the logged-in customers (every login of a
// multi-account request), in the order of the logins.
std::vector<std::string> StockAccounts(const BrokerCall& call);
// The account an order is for: `requested` when it is one of the customer's
// stock accounts, the first of them when `requested` is empty; empty when
// there is none.
std::string OrderAccount(const BrokerCall& call, const std::string& requested);

// XML text with "&", "<", ">", "'" and '"' escaped and characters that the
// wire's code page lacks written as numeric character references.
std::string Xml(const std::string& text);

// One element with attributes: XmlElement("Row").A("TDate", d).Close().
class XmlElement {
public:
    explicit XmlElement(const char* tag);
    XmlElement& A(const char* name, const std::string& value);
    XmlElement& A(const char* name, long long value);
    // A price or amount in units of 1/kPriceScale, written with two decimals.
    XmlElement& Price(const char* name, std::int64_t units);
    template <std::floating_point T> XmlElement& Price(const char* name, T) = delete;
    // Adds child markup (the element then closes with its end tag).
    XmlElement& Child(const std::string& markup);
    std::string Close() const;

private:
    std::string tag_;
    std::string text_;
    std::string children_;
};

// "<Data>" + rows + "</Data>" inside the result.
std::string DataResult(const std::string& rows);
// An answer for a page input that cannot be served.
BrokerAnswer ErrorAnswer(const std::string& code, const std::string& message);
BrokerAnswer XmlAnswer(const std::string& xml);

// Units of 1/kPriceScale as "%.2f" (rounded half away from zero).
std::string Money(std::int64_t units);
template <std::floating_point T> std::string Money(T) = delete;
// 100 * part / whole as "%.2f"; "0.00" when whole is not positive.
std::string Percent(std::int64_t part, std::int64_t whole);
// "Y" or "N".
const char* YN(bool yes);

// The attributes of an order that every order answer and query carries.
void OrderAttributes(XmlElement& row, const Order& order);
// The order type flag of an order acknowledgement ("Type"): "1" for a
// pre-order, "0" otherwise (as its "IsPreOrder" says).
std::string PreOrderFlag(const Order& order);
// The item count of a multi-item page ("p0"): decimal digits, at most 500.
bool ParseItemCount(const std::string& text, long& count);
// True when "p0" holds the several-accounts batch document.
bool IsBatchDocument(const std::string& text);
// The answer row of a batch item of a group that is not a stock group.
std::string NotStockRow();
// The action rows of an order ("Detail" with one "Subrow" per action).
std::string ActionDetail(const Order& order, const std::vector<Action>& actions, bool withCidAndSource);
// Trade date range of the queries: p0 and p1 when they are dates.
void DateRange(const BrokerCall& call, std::string& from, std::string& to);
// The same for the history pages, which refuse a p0 or p1 that is given but
// is not a date (YYYYMMDD): false, with an error answer to send.
bool HistoryDateRange(const BrokerCall& call, std::string& from, std::string& to, BrokerAnswer& error);

} // namespace sim::stock
