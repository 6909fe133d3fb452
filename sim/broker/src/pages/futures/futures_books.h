#pragma once
// The futures and options books of the simulated broker: contracts, orders
// (single contracts and two-leg combinations), their actions, fills, open
// position lots, closed positions, account money, withdrawals, deposited
// securities and conditional orders, in tables of their own ("fut_...") on
// the broker's SQLite connection. Every value goes in through bound
// parameters.
//
// Accounts are the broker's accounts of market "F"; an account gets its bank
// row and its opening cash (TWD 1,000,000.00) the first time these books see
// it.
//
// Orders match against the current market (CurrentMarket): the simulated
// exchange's book, trades and sessions at its clock. A contract is one the
// exchange lists under its id (a month future or an option; one the books do
// not know yet is added from the exchange's listing); with a market, others
// are refused as unknown. An order goes to the session of its first leg
// taking orders now or the next (futures: the night session 15:00-05:00,
// booked on the next trade date, and the day session 08:45-13:45; options
// the day session); outside it the order waits, and a pre-order (order type
// "1") waits for the session after the one running. In trading an order
// takes the book levels at or better than its limit (a market order any of
// them; FOK all of its quantity or nothing) and an IOC or FOK order has the
// rest cancelled at once; the rest of a limit order works on, filling at its
// limit as the trades reach it, and is cancelled at the session's end. An
// order that waited takes the session's opening trade at its price when the
// limit allows. A two-leg order fills leg by leg at each leg's book as long
// as the net price (leg 1 minus leg 2 when the legs' sides differ, their sum
// when they agree) is at or better than its limit, and never rests: it is
// refused when the books cannot fill it then, and its rest is cancelled.
// Orders and fills carry the exchange's time (Taiwan time). Without a market
// orders rest until changed, cancelled or filled by AddFill, and an IOC or
// FOK order is cancelled at once.
// A fill of an opening order opens position lots; an offsetting fill closes
// the oldest lots of the other side first (offset "1" only closes, "0" only
// opens, anything else closes what it can and opens the rest). Futures gains
// are booked to cash when a position closes; option premiums move cash at each
// fill. Fees and taxes are booked at each fill.
// Conditional orders wait ("10") from the start of their from date to the end
// of their end date (calendar dates, Taiwan time: an order entered in the
// evening for the day works through the night session until midnight) until
// triggered by the market or executed by the customer (their order is placed:
// "50"; "95" when the books refused it), cancelled ("90") or expired ("91",
// once their end date is over).
// Reach type "10" is triggered by a trade of the first leg's contract after
// the entry at or above the compare price, "20" by one at or below it, once
// the trade date's volume has reached the compare quantity (contracts, when
// positive); an entry with either reach type needs a compare price. Other
// reach types are executed only by the customer.
#include "../book_common.h"
#include "simbroker/store.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::futures {

// Order states as the pages answer them (book_common.h).
using pages::kStateWaiting;
using pages::kStateWorking;
using pages::kStatePartial;
using pages::kStateFilled;
using pages::kStateCancelled;
using pages::kStatePartCancel;

// Action codes of an order's history.
inline constexpr const char* kActionNew = "0";
inline constexpr const char* kActionReduce = "3";
inline constexpr const char* kActionCancel = "4";
inline constexpr const char* kActionPrice = "5";
inline constexpr const char* kActionFill = "9";

// Conditional order states.
inline constexpr const char* kCondWaiting = "10";
inline constexpr const char* kCondDone = "50";       // its order was placed
inline constexpr const char* kCondCancelled = "90";
inline constexpr const char* kCondExpired = "91";    // its end date passed
inline constexpr const char* kCondFailed = "95";     // its order was refused

// Withdrawal states.
inline constexpr const char* kWithdrawPending = "4";
inline constexpr const char* kWithdrawCancelled = "9";

struct Contract {
    std::string commId;
    std::string name;
    std::string longName;
    std::string productType;      // "0" futures, "1" options, "3" a calendar spread
    std::string currency;
    std::int64_t refPrice = 0;    // prices in units of 1/kPriceScale
    std::int64_t multiplier = 1;  // currency units per point
    std::int64_t marginCents = 0; // initial margin per contract (futures; short options)
    std::int64_t keepCents = 0;   // maintenance margin per contract
    bool IsOption() const { return productType == "1"; }
    // A calendar spread traded as one contract ("TXFK6/L6": the near month,
    // a slash, the far month's code): its price is the far month's less the
    // near month's, and each fill books both months (buying the spread buys
    // the far month and sells the near one).
    bool IsSpread() const { return productType == "3"; }
};

struct Order {
    std::int64_t id = 0;        // OID
    std::string orderNo;        // "F000001"
    std::string accountId;
    std::string tradeDate;
    std::string productType;    // contract's; "2" option pair, "3" futures spread
    std::string commId, commName, side;
    std::string commId2, commName2, side2;  // second leg (empty: single contract)
    std::string priceType;      // "L" limit, "M" market
    std::int64_t price = 0;     // units of 1/kPriceScale
    std::int64_t quantity = 0;
    std::int64_t matched = 0;
    std::int64_t cancelled = 0;
    std::string offset;         // "0" open, "1" close, else automatic
    std::string cond;           // "R", "F", "I"
    std::string orderType;      // "0" ordinary, "1" pre-order
    std::string state;
    std::string createTime, updateTime, confirmTime;
    std::string source, cid;
    std::int64_t matchValue = 0, matchValue2 = 0;  // fill prices times contracts, in units
    std::int64_t avgPrice = 0, avgPrice2 = 0;      // units, rounded
    std::string orgPrice, orgPriceType, orgCond;  // before the last price change
    std::int64_t condId = 0;    // conditional order that placed it (0: none)

    std::int64_t Current() const { return quantity - cancelled; }
    std::int64_t Remaining() const { return quantity - matched - cancelled; }
    bool IsOpen() const;
    bool IsCombination() const { return !commId2.empty(); }
};

struct Action {
    std::int64_t id = 0;        // ODID
    std::int64_t orderId = 0;
    std::string code;
    std::string time;
    std::int64_t qtyCancel = 0;
    std::int64_t qtyCurrent = 0;
    std::string priceBefore, priceAfter, priceType, cond, price;
    std::int64_t matchPrice = 0, matchPrice2 = 0;
    std::int64_t matchQty = 0, matchQty2 = 0;
    std::string matchTime;
    std::int64_t feeCents = 0, taxCents = 0;
    std::int64_t fillId = 0;    // OMID of a fill action
};

struct Fill {
    std::int64_t id = 0;        // OMID
    Order order;                // the order as it is now
    std::string tradeDate;
    std::int64_t price = 0, price2 = 0;
    std::int64_t quantity = 0, quantity2 = 0;
    std::string time;           // "YYYYMMDD hhmmss"
    std::int64_t feeCents = 0, taxCents = 0;
};

// One open position line: the open lots of one contract and side.
struct Position {
    std::string accountId;
    std::string productType;
    std::string commId, commName, currency;
    std::string side;                 // "B" long, "S" short
    std::int64_t quantity = 0;
    std::int64_t openedToday = 0;     // of the quantity, opened today
    std::int64_t mixQuantity = 0;     // of the quantity, held in two-leg positions (both legs open)
    std::int64_t openValue = 0;       // open prices times contracts, in units
    std::int64_t avgPrice = 0;        // units, rounded
    std::int64_t refPrice = 0;
    std::int64_t gainCents = 0;       // floating gain at the reference price
    std::int64_t costCents = 0;       // open price times quantity times multiplier
    std::int64_t marginCents = 0;
    std::string firstDate;            // trade date of the oldest lot
    std::string orderNo;              // order of the newest lot
    std::string cid, source;          // of the newest lot
};

struct ClosedLot {
    std::string tradeDate, transNo, orderNo, cid, source, side, currency;
    std::int64_t quantity = 0;
    std::int64_t price = 0;
    std::int64_t feeCents = 0, taxCents = 0;
};

// A closing trade with the lots it closed.
struct Closed {
    std::int64_t id = 0;
    std::string accountId, productType, commId, commName, commLongName, currency;
    std::string side;                 // the closing side
    std::int64_t quantity = 0;
    std::int64_t avgPrice = 0;        // average open price of the closed lots (units, rounded)
    std::int64_t price = 0;           // closing price
    std::int64_t gainCents = 0;       // before fees and taxes
    std::int64_t feeCents = 0, taxCents = 0;
    std::string matchTime, tradeDate, orderNo, transNo, offset, cid, source;
    std::int64_t oid = 0;
    std::vector<ClosedLot> lots;
};

struct Money {
    std::string accountId;
    std::string currency;
    std::int64_t cashCents = 0;        // deposits less withdrawals, fees, taxes, premiums, futures gains
    std::int64_t floatingCents = 0;    // futures gains at the reference prices
    std::int64_t optionValueCents = 0; // options at the reference prices (short negative)
    std::int64_t equityCents = 0;      // cash + floating + option value
    std::int64_t marginCents = 0;      // initial margin of the open positions
    std::int64_t keepCents = 0;        // maintenance margin of the open positions
    std::int64_t pendingCents = 0;     // withdrawals applied for and not paid
    std::int64_t availableCents = 0;   // equity less margin and pending withdrawals (not below 0)
    std::int64_t feeTodayCents = 0, taxTodayCents = 0, realizedTodayCents = 0;
};

struct EquityDay {
    std::string date;
    Money money;
};

struct Bank {
    std::string accountId, bankNo, bankAccount, bankName, currency;
};

struct Withdrawal {
    std::int64_t id = 0;
    std::string oid;                   // "W000001"
    std::string accountId, tradeDate, currency, bankNo, bankAccount, bankName;
    std::int64_t amountCents = 0;
    std::string state, type, ttime, createTime, updateTime, cid, source, action;
};

struct Deposit {
    std::string accountId, clearDate, stockId, stockName;
    std::int64_t quantity = 0;
    std::int64_t refPrice = 0;
};

struct CondOrder {
    std::int64_t id = 0;               // IOID
    std::string accountId, date, fromDate, endDate;
    std::string productType, commId, commName, side, commId2, commName2, side2;
    std::string priceType;
    std::int64_t price = 0;
    std::int64_t quantity = 0;
    std::string offset, cond;
    std::string ttime, reach, comparePrice, compareQty, tqty, tsec, exch;
    std::string state, stateMsg, createTime, updateTime, source, cid;
    std::int64_t cancelled = 0, failed = 0;
    std::vector<Order> children;
};

// The outcome of a change (book_common.h).
using pages::Outcome;

// Error codes and messages of the futures pages.
namespace err {
inline constexpr const char* kAccount = "F10";
inline constexpr const char* kAccountMsg = "帳號錯誤";
inline constexpr const char* kOrderData = "F20";
inline constexpr const char* kOrderDataMsg = "委託資料錯誤";
inline constexpr const char* kMargin = "F21";
inline constexpr const char* kMarginMsg = "可用保證金不足";
inline constexpr const char* kPosition = "F22";
inline constexpr const char* kPositionMsg = "可平倉口數不足";
inline constexpr const char* kContract = "F23";
inline constexpr const char* kContractMsg = "商品代碼錯誤";
inline constexpr const char* kCombination = "F24";
inline constexpr const char* kCombinationMsg = "組合委託無法成交";
inline constexpr const char* kNoOrder = "F30";
inline constexpr const char* kNoOrderMsg = "查無委託";
inline constexpr const char* kNothingLeft = "F31";
inline constexpr const char* kNothingLeftMsg = "委託已無可刪減數量";
inline constexpr const char* kNoCond = "F35";
inline constexpr const char* kNoCondMsg = "查無條件單";
inline constexpr const char* kCondFinal = "F36";
inline constexpr const char* kCondFinalMsg = "條件單已結束";
inline constexpr const char* kMarket = "F37";
inline constexpr const char* kMarketMsg = "市場別錯誤";
inline constexpr const char* kTrigger = "F38";
inline constexpr const char* kTriggerMsg = "觸發價格錯誤";
inline constexpr const char* kWithdrawData = "F40";
inline constexpr const char* kWithdrawDataMsg = "出金資料錯誤";
inline constexpr const char* kWithdrawAmount = "F41";
inline constexpr const char* kWithdrawAmountMsg = "可出金額不足";
inline constexpr const char* kNoWithdraw = "F42";
inline constexpr const char* kNoWithdrawMsg = "查無出金申請";
inline constexpr const char* kWithdrawFinal = "F43";
inline constexpr const char* kWithdrawFinalMsg = "出金申請無法取消";
inline constexpr const char* kBooks = "F99";
inline constexpr const char* kBooksMsg = "系統忙碌中";
} // namespace err

class FuturesBooks {
public:
    explicit FuturesBooks(BrokerStore& store) : store_(store) {}

    std::optional<Contract> FindContract(const std::string& commId);
    std::vector<Contract> Contracts();
    // Moves a contract's reference price (tests and the tool): a decimal
    // text ("17500", "120.5") or whole points.
    bool SetRefPrice(const std::string& commId, const std::string& price);
    bool SetRefPrice(const std::string& commId, std::int64_t points);

    // What ListContracts did.
    struct Listing {
        bool ok = false;                   // the rows were examined and the good ones stored
        std::size_t added = 0;             // contracts the books did not know
        std::size_t changed = 0;           // known contracts whose names, price or margins changed
        std::vector<std::string> refused;  // ids of the rows refused ("#n" for the n-th row without an id)
    };
    // Lists the contracts an exchange trades, in one transaction: a new id is
    // added; a known one takes the row's names, reference price and margins
    // (its orders, fills and positions stay as they are). The good rows are
    // listed and the bad ones refused: an id that is not 1 to 20 letters and
    // digits or that an earlier row already gave, an empty name or one with
    // control characters or broken UTF-8 (the long name defaults to the
    // name), a product type other than "0" or "1", a currency that is not
    // three capital letters (empty: "TWD"), a reference price or multiplier
    // that is not positive, a negative margin or a maintenance margin above
    // the initial one, and a row that would change a known contract's product
    // type, currency or multiplier (its open positions are valued with them).
    Listing ListContracts(const std::vector<Contract>& contracts);

    // Orders.
    struct NewOrder {
        std::string accountId, productType, commId, side, priceType, price, quantity, offset, cond, commId2,
            side2, orderType, cid, source;
        std::int64_t condId = 0;
    };
    Outcome PlaceOrder(const NewOrder& order, Order* placed);
    // Reduces what is left of an order by `reduce` contracts (all that is left
    // when more).
    Outcome ReduceOrder(const std::string& oid, const std::string& orderNo, const std::string& reduce,
                        Order* changed);
    // Sets a new price type, price and time in force ("R", "F", "I"; empty
    // keeps the old one).
    Outcome RepriceOrder(const std::string& oid, const std::string& orderNo, const std::string& priceType,
                         const std::string& price, const std::string& cond, Order* changed);
    Outcome CancelOrder(const std::string& oid, const std::string& orderNo, Order* cancelled);
    // The order named by its id and/or number (both must agree when both are given).
    std::optional<Order> FindOrder(const std::string& oid, const std::string& orderNo);
    // Orders of an account with a trade date in [from, to] (empty: no bound),
    // oldest first.
    std::vector<Order> Orders(const std::string& accountId, const std::string& from, const std::string& to);
    std::vector<Action> Actions(std::int64_t orderId);
    // A fill of `quantity` contracts against an open order at the given leg
    // prices (tests; the market fills by its own rule).
    // Prices are decimal texts ("17500", "120.5"; the second leg's "0" for a
    // single contract) or whole points.
    Outcome AddFill(const std::string& orderNo, std::int64_t quantity, const std::string& price,
                    const std::string& price2 = "0");
    Outcome AddFill(const std::string& orderNo, std::int64_t quantity, std::int64_t points, std::int64_t points2 = 0);
    std::vector<Fill> Fills(const std::string& accountId, const std::string& from, const std::string& to);

    // Positions.
    std::vector<Position> Positions(const std::string& accountId);
    std::vector<Closed> ClosedPositions(const std::string& accountId, const std::string& from,
                                        const std::string& to);
    // Remaining quantity of the account's open orders on a contract and side.
    std::int64_t OpenOrderQuantity(const std::string& accountId, const std::string& commId,
                                   const std::string& side);

    // Money.
    std::optional<Money> MoneyOf(const std::string& accountId);
    std::vector<EquityDay> EquityHistory(const std::string& accountId, const std::string& from,
                                         const std::string& to);
    std::optional<Bank> BankOf(const std::string& accountId);
    bool SetCash(const std::string& accountId, std::int64_t cents);
    Outcome ApplyWithdrawal(const std::string& accountId, const std::string& amount, const std::string& currency,
                            const std::string& cid, const std::string& source, Withdrawal* applied);
    Outcome CancelWithdrawal(const std::string& accountId, const std::string& oid, Withdrawal* cancelled);
    std::vector<Withdrawal> Withdrawals(const std::string& accountId, const std::string& from,
                                        const std::string& to);
    bool AddDeposit(const Deposit& deposit);
    std::vector<Deposit> Deposits(const std::string& accountId);

    // Conditional orders.
    struct NewCond {
        std::string accountId, fromDate, endDate, productType, commId, side, priceType, price, quantity, offset,
            cond, ttime, reach, comparePrice, compareQty, tqty, tsec, exch, commId2, side2, cid, source;
    };
    Outcome SetCondOrder(const NewCond& cond, CondOrder* set);
    // Places the conditional order's order at once.
    Outcome ExecuteCondOrder(const std::string& ioid, CondOrder* executed);
    Outcome CancelCondOrder(const std::string& ioid, CondOrder* cancelled);
    std::optional<CondOrder> FindCondOrder(const std::string& ioid);
    std::vector<CondOrder> CondOrders(const std::string& accountId);

private:
    BrokerStore& store_;
};

// Matches every working order with the current market up to its clock's now
// (nothing without a current market).
void MatchOrders(BrokerStore& store);

// Number texts of the pages.
using pages::MoneyText;   // "-1234.50"
using pages::PriceText;   // "17500", "120.5"
using pages::Decimal;     // "400"

} // namespace sim::futures
