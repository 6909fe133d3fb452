#pragma once
// What the overseas pages share: which accounts a call may use, the answer
// rows and the answer texts of the overseas books.
#include "overseas_books.h"
#include "simbroker/page.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim::overseas {

// The overseas account `accountId` when the call may use it: an account of
// market "HK" of the authenticated login, or (with `linked`) of a login the
// request lists that is linked to it.
std::optional<BrokerAccount> CallAccount(BrokerCall& call, const std::string& accountId, bool linked = false);
// The accounts of market `market` a call may use: the named one, or with an
// empty name every such account of the authenticated login and (with
// `linked`) of the linked logins the request lists. Null when the named
// account is unknown, of another market or not the caller's.
std::optional<std::vector<BrokerAccount>> CallAccounts(BrokerCall& call, const std::string& accountId, bool linked,
                                                       const std::string& market = "HK");

// One answer row: <Row a='v' ... /> with the values escaped.
using Attrs = std::initializer_list<std::pair<const char*, std::string>>;
std::string Row(Attrs attributes);
void AppendAttrs(std::string& row, Attrs attributes);
std::string EndRow(const std::string& row);  // row opened with "<Row" and attributes appended

// Answers.
BrokerAnswer Answer(const std::string& inner);
BrokerAnswer DataAnswer(const std::string& rows);  // <Data>rows</Data>
BrokerAnswer ErrorAnswer(const Outcome& outcome);
BrokerAnswer ErrorAnswer(const char* code, const char* message);

// The texts of an order and its abilities.
std::string StateText(const std::string& state);
std::string OrderAttrs(const Order& o);  // the order's attributes for order rows (no "<Row")
std::string TimeOf(const std::string& stamp);  // "hhmmss" of "YYYYMMDD hhmmss"

// Splits a text at every `separator`.
std::vector<std::string> Split(const std::string& text, char separator);

} // namespace sim::overseas

namespace sim::overseas {

// The values of a new overseas order, in this order: account, market (TT),
// stock id, side letters, price type, price, quantity, settlement currency,
// order type, good-till date, the host's reference.
struct OrderTexts {
    std::string aid, tt, stockId, side, priceType, price, quantity, settleCurrency, ot, gtcDate, cid;
};
// Places the order for the call (E10 for an account it may not use).
// With `linked`, accounts of linked logins the request lists are the call's too.
Outcome PlaceFor(BrokerCall& call, const OrderTexts& texts, Order* placed, bool linked = false);
// Cancels (or with `preOrderOnly` pre-deletes) an order of the call's account.
Outcome CancelFor(BrokerCall& call, const std::string& aid, const std::string& oid, const std::string& orderNo,
                  bool preOrderOnly, Order* cancelled, std::int64_t* changeId, bool linked = false);
// The text at `i`, empty past the end.
const std::string& At(const std::vector<std::string>& texts, size_t i);
// The request's parameter row p0, p1, ... as texts (up to the first missing field).
std::vector<std::string> ParamRow(const BrokerCall& call);

} // namespace sim::overseas

namespace sim::overseas {

// The balance rows of accounts (eHKBankBalance.aspx and its polls): one row
// per account and currency with the query's and the conversation's
// attributes; `type` "1" for the broker's books, "2" for the bank's answer.
std::string BalanceRows(OverseasBooks& books, const std::vector<BrokerAccount>& accounts, const char* type);

} // namespace sim::overseas
