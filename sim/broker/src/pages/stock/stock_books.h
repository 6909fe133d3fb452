#pragma once
// The Taiwan stock books of the simulated broker: orders with their actions,
// fills, holdings, realised gains, conditional orders and SA orders, in
// tables of their own ("tw_...") on the broker's SQLite connection. Every
// value goes in through bound parameters, and every operation runs as one
// transaction under the store's lock, so the books stay consistent with one
// another: an order placed is found by the order, history and fill queries;
// a fill moves the holding and books the gain of a sale.
//
// Orders match against the current market (CurrentMarket): the simulated
// exchange's book, trades and sessions at its clock, as SimBroker describes.
// The exchange's Taiwan stocks and warrants are the stocks; a working order
// is kept in "tw_work" with the session it belongs to and how far the market
// has been matched for it. Pre-orders (order type "1") wait for the next
// trading day's open. Outside a market's call (no current market) orders
// rest until changed, cancelled or filled through FillOrder, on the stocks
// of the quote screens' simulated market (Stocks()).
//
// Trade types: "0" cash in trading units, "1" odd lot in shares, "2" margin
// in trading units, "5" periodic purchase in shares (with pay type and
// promoting broker). Quantities are kept and answered in shares. Holdings
// have four quantity families: 0 cash (trade types 0 and 5), 1 margin,
// 2 short (not traded here) and 3 odd lot; per family the opening quantity,
// today's bought and sold quantities and the average cost.
//
// Order states: "10" waiting (pre-order), "30" working, "50" partly filled,
// "80" filled, "97" cancelled, "98" partly filled and the rest cancelled.
// Action codes: "0" new, "3" quantity reduced, "4" cancelled, "5" price
// changed, "6" fill.
//
// Conditional orders wait ("10") from their from date to their end date (the
// day of entry when they name none) until triggered by the market or executed
// by the customer (the child order is placed: "30", "80" once it has filled;
// "95" when the child was refused), cancelled ("90") or expired ("91", after
// their end date). Reach type "10" is triggered by a trade after the entry at
// or above the compare price, "20" by one at or below it, once the day's
// volume has reached the compare quantity (trading units, when positive);
// other reach types are executed only by the customer.
// SA orders ("0" waiting)
// place child orders of "TQty" trading units of their trade type (the whole
// quantity when empty; at most 500 slices): the first at the start time
// "TTime" ("HHMM" or "HHMMSS" on the SA order's trade date, at once when
// empty or past), each later one "TSec" seconds after the one before (at once
// when empty or 0). They are "10" executing once the first is placed, "30"
// when every share is placed and filled, "40" when cancelled with what is
// left of their children, "50" when the market refuses a later slice. The
// children's action code in the SA answers follows their state: "10"
// waiting, "30" working, "50" partly filled, "80" filled, "90" cancelled.
#include "simbroker/store.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim::stock {

struct Stock {
    std::string id;
    std::string name;
    std::int64_t refPrice = 0;  // prices and amounts in units of 1/kPriceScale
    std::int64_t unit = 1000;
};

struct Order {
    std::int64_t id = 0;  // OID
    std::string orderNo;
    std::string account;
    std::string tradeDate;
    std::string tt;
    std::string ot;
    std::string side;     // "B", "S", ...
    std::string stockId;
    std::string stockName;
    std::string priceType;
    std::int64_t price = 0;
    std::int64_t qOriginal = 0;  // shares
    std::int64_t qCurrent = 0;   // ordered minus cancelled
    std::int64_t qMatched = 0;
    std::int64_t amount = 0;  // sum of the fills' price times quantity
    std::string state;
    std::string stateMsg;
    std::string createTime;      // "YYYYMMDD hhmmss", Taiwan time
    std::string updateTime;
    std::string confirmTime;
    std::string cid;
    std::string source;
    std::string payType;
    std::string promoteBroker;
    std::string parentKind;      // "", "I" (conditional) or "SA"
    std::int64_t parentId = 0;

    bool Open() const { return state == "10" || state == "30" || state == "50"; }
    std::string AvgPrice() const;
};

struct Action {
    std::int64_t id = 0;  // ODID
    std::int64_t orderId = 0;
    std::string action;
    std::string createTime;
    std::int64_t qCancel = 0;
    std::int64_t qCurrent = 0;
    std::int64_t qMatched = 0;
    std::int64_t price = 0;
    std::string matchTime;
    std::int64_t fee = 0;
    std::int64_t tax = 0;
    std::int64_t omid = 0;
    std::string confirmTime;
};

struct Fill {
    std::int64_t id = 0;  // OMID
    std::int64_t orderId = 0;
    std::string orderNo;
    std::string account;
    std::string tradeDate;
    std::string matchTime;  // hhmmss
    std::string createTime; // of the order
    std::string tt;
    std::string ot;
    std::string side;
    std::string stockId;
    std::string stockName;
    std::string cid;
    std::string source;
    std::int64_t price = 0;
    std::int64_t qty = 0;
    std::int64_t fee = 0;
    std::int64_t tax = 0;
};

struct Holding {
    std::string account;
    std::string stockId;
    std::string stockName;
    int family = 0;
    std::int64_t opening = 0;
    std::int64_t bought = 0;
    std::int64_t sold = 0;
    std::int64_t pendingBuy = 0;   // open buy orders, shares not yet filled
    std::int64_t pendingSell = 0;
    std::int64_t costValue = 0;  // cost of the net shares
    std::int64_t cost = 0;       // average cost per share, rounded
    std::int64_t Net() const { return opening + bought - sold; }
};

struct Gain {
    std::int64_t id = 0;
    std::string account;
    std::string tradeDate;
    std::string stockId;
    std::string stockName;
    std::string orderNo;
    std::string tt;
    std::string ot;
    std::int64_t qty = 0;
    std::int64_t price = 0;
    std::int64_t fee = 0;
    std::int64_t tax = 0;
    std::int64_t buyCost = 0;
    std::int64_t sellAmount = 0;
    std::int64_t benefit = 0;
};

struct CondOrder {
    std::int64_t id = 0;  // IOID
    std::string account;
    std::string date;
    std::string fromDate;
    std::string endDate;
    std::string tt;
    std::string ot;
    std::string side;
    std::string stockId;
    std::string stockName;
    std::string priceType;
    std::int64_t price = 0;
    std::int64_t qty = 0;  // shares
    std::string payType;
    std::string tTime;
    std::string reachType;
    std::string comparePrice;
    std::string compareQty;
    std::string tQty;
    std::string tSec;
    std::string exch;
    std::string state;
    std::string stateMsg;
    std::string createTime;
    std::string updateTime;
    std::int64_t qMatched = 0;
    std::int64_t qCancel = 0;
    std::int64_t qFail = 0;
    std::int64_t qCurrent = 0;
    std::int64_t amount = 0;
};

struct SAOrder {
    std::int64_t id = 0;  // SAOID
    std::string account;
    std::string tradeDate;
    std::string tt;
    std::string ot;
    std::string side;
    std::string stockId;
    std::string stockName;
    std::string priceType;
    std::int64_t price = 0;
    std::int64_t qTotal = 0;  // shares
    std::int64_t qExec = 0;   // shares placed in child orders
    std::int64_t qMatched = 0;
    std::int64_t amount = 0;
    std::string tTime;
    std::string tQty;
    std::string tSec;
    std::string payType;
    std::string promoteBroker;
    std::string state;
    std::string stateMsg;
    std::string createTime;
    std::string execTime;
    std::string updateTime;
};

// What a page asks for when it places an order.
struct OrderRequest {
    std::string account;
    std::string tt;
    std::string ot;
    std::string side;
    std::string stockId;
    std::string quantity;   // in the trade type's unit
    std::string priceType;
    std::string price;
    std::string cid;
    std::string payType;
    std::string promoteBroker;
    std::string source = "API";
};

// The outcome of an order operation: an error code and message, or the order.
struct Outcome {
    std::string code;
    std::string message;
    Order order;
    bool Ok() const { return code.empty(); }
};

// The listed and OTC shares (stocks and funds) of the current market's
// exchange, else of the quote screens' simulated market, with their names
// and the reference prices of the broker's trade date.
std::vector<Stock> Stocks();
// Matches every working order with the current market up to its clock's now
// (nothing without a current market).
void MatchOrders(BrokerStore& store);
std::optional<Stock> FindStock(const std::string& id);
// Shares of a quantity text in the trade type's unit; false for a quantity
// or trade type that is not accepted.
bool ToShares(const std::string& tt, const std::string& quantity, std::int64_t& shares);

Outcome PlaceOrder(BrokerStore& store, const OrderRequest& request);
// Changes an order of one of `accounts`, found by order number (or by order
// id when the number is empty): `newCurrent` (trade type's unit, empty: no
// change) is the quantity the order keeps, matched shares included; the rest
// is cancelled. `newPrice` (empty: no change) changes the price of a limit
// order.
Outcome ChangeOrder(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& orderNo,
                    const std::string& oid, const std::string& newCurrent, const std::string& newPrice);
// Cancels what is left of an order.
Outcome CancelOrder(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& orderNo,
                    const std::string& oid);
// Fills `shares` of an open order at `price` (the simulated exchange's
// report; also for tests). Fails for more than is left.
// The price is a decimal text ("65.5") or whole dollars.
Outcome FillOrder(BrokerStore& store, const std::string& orderNo, std::int64_t shares, const std::string& price);
Outcome FillOrder(BrokerStore& store, const std::string& orderNo, std::int64_t shares, std::int64_t dollars);

// Orders of the accounts with trade dates in [from, to] (empty: open), in
// creation order.
std::vector<Order> Orders(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& from = {},
                          const std::string& to = {});
// The actions of the orders, by order id, in the order they happened.
std::map<std::int64_t, std::vector<Action>> Actions(BrokerStore& store, const std::vector<std::int64_t>& orderIds);
std::vector<Fill> Fills(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& from = {},
                        const std::string& to = {});
// Holdings of the accounts (one per stock and family with anything in it).
std::vector<Holding> Holdings(BrokerStore& store, const std::vector<std::string>& accounts);
std::vector<Gain> Gains(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& from = {},
                        const std::string& to = {});

// Conditional orders.
struct CondRequest {
    std::string account;
    std::string fromDate, endDate, tt, ot, side, stockId, quantity, priceType, price, payType;
    std::string tTime, reachType, comparePrice, compareQty, tQty, tSec, exch;
};
struct CondOutcome {
    std::string code;
    std::string message;
    CondOrder order;
    bool Ok() const { return code.empty(); }
};
CondOutcome SetCondOrder(BrokerStore& store, const CondRequest& request);
CondOutcome ExecuteCondOrder(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& id);
CondOutcome CancelCondOrder(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& id);
std::vector<CondOrder> CondOrders(BrokerStore& store, const std::vector<std::string>& accounts);
// Child orders of conditional (kind "I") or SA (kind "SA") orders, by parent id.
std::map<std::int64_t, std::vector<Order>> Children(BrokerStore& store, const std::string& kind);

// SA orders.
struct SARequest {
    std::string account;
    std::string tradeDate, tt, ot, side, stockId, quantity, priceType, price, payType, promoteBroker;
    std::string tTime, tQty, tSec;
};
struct SAOutcome {
    std::string code;
    std::string message;
    SAOrder order;
    bool Ok() const { return code.empty(); }
};
SAOutcome SetSAOrder(BrokerStore& store, const SARequest& request);
SAOutcome CancelSAOrder(BrokerStore& store, const std::vector<std::string>& accounts, const std::string& id);
std::vector<SAOrder> SAOrders(BrokerStore& store, const std::vector<std::string>& accounts);
// Places the slices of the SA orders that are due on the broker's clock
// (MatchOrders does it first).
void WorkSAOrders(BrokerStore& store);

// Underwriting subscriptions of an account: stock id to application state.
struct Application {
    std::int64_t id = 0;
    std::string account;
    std::string stockId;
    std::string tradeDate;
    std::string status;  // "1" applied, "2" cancelled
};
std::vector<Application> Applications(BrokerStore& store, const std::vector<std::string>& accounts);
// Applies for an offering (error when already applied); cancels an application.
bool Apply(BrokerStore& store, const std::string& account, const std::string& stockId, std::string& error);
bool CancelApplication(BrokerStore& store, const std::string& account, const std::string& stockId,
                       std::string& error);

// Contact details of an account, kept when a page sets them.
struct Contact {
    std::string account;
    std::string phone;
    std::string email;
};
std::optional<Contact> FindContact(BrokerStore& store, const std::string& account);
bool SetContact(BrokerStore& store, const Contact& contact);

} // namespace sim::stock
