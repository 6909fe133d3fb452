#pragma once
// Shared pieces of the simulated broker's futures and options pages: which
// futures accounts a call may use, and the answer rows of orders, actions,
// fills and positions that several pages write alike.
//
// Page parameters (as the trading-service library sends them):
//   orders      efOrder        p0 account, p1 product type, p2 commodity, p3 side letters, p4 price type
//                              ("L" limit, "M" market), p5 price, p6 quantity, p7 offset ("0" open,
//                              "1" close, else automatic), p8 time in force ("R", "F", "I"),
//                              p9 second commodity, p10 second side, p11 order type ("1" pre-order),
//                              p12 client order id
//               efModifyOrder  p0 change kind ("0" cancel, "1" reduce by p9 contracts, "2" new price
//                              type p11, price p12 and time in force p13), p1 trade date, p2 order id,
//                              p3 order number
//               efMultiOrder   p0 count, p1.. "account|order type|product type|commodity|side|price type|
//                              price|quantity|offset|time in force|commodity 2|side 2|client order id"
//               efMultiCancelOrder  p1.. "account|trade date|order id|order number|...|order type|product type"
//               efComOrder     p0 product type, p1 commodity, p2 side, p3 offset, p4 commodity 2, p5 side 2,
//                              p6 price type, p7 price, p8 quantity, p9 time in force, p10 client order id
//   queries     p0 account (empty: every futures account of the logins), p1 and p2 a date range
//               where the page has one
//   withdrawals efWithdrawApply p0 account, p1 amount, p2 currency; efWithdrawCancel p0 account, p1 id
//   conditional efIOrderSet p0 from date, p1 end date, p2 product type, p3 commodity, p4 side, p5 price type,
//               p6 price, p7 quantity, p8 offset, p9 time in force, p10 account, p11 to p17 the trigger
//               settings, p18 commodity 2, p19 side 2, p20 client order id;
//               eIExecute p0 account, p1 date, p2 market ("F"), p3 conditional order id;
//               eIOrderCancel p0 date, p1 market, p2 id; eIOrderMultiCancel items "date|market|id"
#include "futures_books.h"
#include "simbroker/page.h"

#include <optional>
#include <string>
#include <vector>

namespace sim::futures {

// The futures accounts of the call's logins (market "F"), in login order.
std::vector<std::string> LoginAccounts(BrokerCall& call);
// The accounts a query or an order may use: the requested one when it is a
// futures account of the call's logins, every such account when `requested`
// is empty; nullopt when the requested account is not the caller's.
std::optional<std::vector<std::string>> CallAccounts(BrokerCall& call, const std::string& requested);
// Whether the order or conditional order's account is one of the caller's.
bool OwnsAccount(BrokerCall& call, const std::string& accountId);

// Appends " Name='value'" (escaped) to a row.
class Attrs {
public:
    Attrs& Add(const char* name, const std::string& value);
    Attrs& Add(const char* name, std::int64_t value) { return Add(name, Decimal(value)); }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string StateMessage(const std::string& state);
// "hhmmss" of a "YYYYMMDD hhmmss" text.
std::string ClockOf(const std::string& dateTime);
std::string YesNo(bool yes);

// The order's own attributes, as every order answer and query row carries them.
void AddOrderAttrs(Attrs& a, const Order& o);
// One action of an order, as a "Subrow".
std::string ActionSubrow(const Order& o, const Action& a);
// A fill row (its order's attributes included).
void AddFillAttrs(Attrs& a, const Fill& f, const std::string& longName, const std::string& longName2);
// An open position row; `depositName` is the attribute of its margin ("Deposit" or "Deposit1").
void AddPositionAttrs(Attrs& a, const Position& p, const char* depositName);

// "<Result><Data>rows</Data></Result>" and a single row answer.
BrokerAnswer RowsAnswer(const std::string& rows);
BrokerAnswer ErrorAnswer(const Outcome& outcome);
BrokerAnswer AccountError();

// The "|"-separated fields of a multi-item parameter.
std::vector<std::string> SplitFields(const std::string& text);

// Handlers of the conditional-order pages shared with the stock pages: each
// serves the items of market "F" and hands the others to the page table's
// other handler of the same page, when there is one.
BrokerAnswer PageCondExecute(BrokerCall& call);
BrokerAnswer PageCondCancel(BrokerCall& call);
BrokerAnswer PageCondMultiCancel(BrokerCall& call);

} // namespace sim::futures
