#pragma once
// The overseas (sub-brokerage) books of the simulated broker: orders, fills,
// positions, balances, bank accounts, withdrawals, exchange rates and the
// bank-balance conversations, in tables of their own ("hk_...") on the
// broker's SQLite connection. Every value goes in through bound parameters.
//
// Accounts are the broker's accounts of market "HK"; an account gets its
// bank row and opening balances (HKD 1,000,000.00 and USD 100,000.00) the
// first time the overseas books see it.
//
// The market is simple and deterministic: an ordinary market order fills at
// once at the stock's reference price, as does a limit buy at or above it or
// a limit sell at or below it; other orders rest until changed or cancelled.
// Pre-orders (order type "1") wait for the open and never fill here.
// Settlement is immediate: a fill moves the balance and the position.
#include "../book_common.h"
#include "simbroker/store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::overseas {

// Order states as the pages answer them (book_common.h).
using pages::kStateWaiting;
using pages::kStateWorking;
using pages::kStatePartial;
using pages::kStateFilled;
using pages::kStateCancelled;
using pages::kStatePartCancel;

struct Stock {
    std::string tt;        // market: "HK", "US"
    std::string stockId;
    std::string name;
    std::string currency;
    std::int64_t lot = 1;  // shares per board lot
    std::int64_t refPrice = 0;  // the simulated market price (prices in units of 1/kPriceScale)
};

struct Order {
    std::int64_t id = 0;        // the order id (OID)
    std::string orderNo;        // the order number ("H000001")
    std::string accountId;
    std::string tradeDate;      // YYYYMMDD
    std::string tt;
    std::string stockId;
    std::string stockName;
    std::string side;           // "B" or "S"
    std::string priceType;      // "L" limit, "M" market
    std::int64_t price = 0;
    std::int64_t quantity = 0;
    std::int64_t matched = 0;
    std::int64_t cancelled = 0;
    std::string currency;
    std::string settleCurrency;
    std::string ot;             // "0" ordinary, "1" pre-order
    std::string gtcDate;
    std::string state;
    std::string createTime;     // "YYYYMMDD hhmmss"
    std::string updateTime;
    std::string source;
    std::string cid;            // the host's own reference
    std::int64_t matchValue = 0;  // fill prices times quantities, in units
    std::int64_t avgPrice = 0;    // of the fills, rounded
    std::int64_t feeCents = 0;  // of the fills

    std::int64_t Remaining() const { return quantity - matched - cancelled; }
    bool IsPreOrder() const { return ot == "1"; }
    bool IsOpen() const;
};

struct Fill {
    std::int64_t id = 0;
    Order order;                 // the order as it is now
    std::int64_t price = 0;
    std::int64_t quantity = 0;
    std::int64_t amountCents = 0;
    std::int64_t feeCents = 0;
    std::string tradeDate;
    std::string time;            // "YYYYMMDD hhmmss"
};

struct Position {
    std::string accountId;
    std::string tt;
    std::string stockId;
    std::string name;
    std::string currency;
    std::int64_t quantity = 0;      // held now
    std::int64_t boughtToday = 0;
    std::int64_t soldToday = 0;
    std::int64_t onOpenSells = 0;   // remaining quantity of open sell orders
    std::int64_t costCents = 0;
    std::int64_t dealCents = 0;     // amount traded today
    std::int64_t refPrice = 0;
};

struct Balance {
    std::string accountId;
    std::string currency;
    std::int64_t balanceCents = 0;
    std::int64_t buyingPowerCents = 0;  // balance less open buys and pending withdrawals
};

struct Bank {
    std::string accountId;
    std::string brokerBankId, brokerBankName, brokerBankAcc;
    std::string investBankId, investBankName, investBankAcc;
    std::string bankUrl;
    int pollsNeeded = 0;  // polls before the bank answers (0: answered at once)
};

struct Withdrawal {
    std::int64_t id = 0;
    std::string oid;           // "W000001"
    std::string accountId;
    std::string currency;
    std::int64_t amountCents = 0;
    std::string applyDate;     // YYYYMMDD
    std::string applyTime;     // hhmmss
    std::string status;        // "0" applied, "1" paid, "9" cancelled
    std::string updateTime;    // "YYYYMMDD hhmmss"
    std::string source;
};

struct Rate {
    std::string currency, name;
    std::int64_t buy = 0, sell = 0, fix = 0, mid = 0;  // TWD per unit, in units of 1/kPriceScale
    std::string date, time;
};

// The outcome of a change (book_common.h).
using pages::Outcome;

// Error codes and messages of the overseas pages.
namespace err {
inline constexpr const char* kAccount = "E10";
inline constexpr const char* kAccountMsg = "帳號錯誤";
inline constexpr const char* kOrderData = "E20";
inline constexpr const char* kOrderDataMsg = "委託資料錯誤";
inline constexpr const char* kBuyingPower = "E21";
inline constexpr const char* kBuyingPowerMsg = "可用額度不足";
inline constexpr const char* kPosition = "E22";
inline constexpr const char* kPositionMsg = "庫存不足";
inline constexpr const char* kStock = "E23";
inline constexpr const char* kStockMsg = "商品代碼錯誤";
inline constexpr const char* kNoOrder = "E30";
inline constexpr const char* kNoOrderMsg = "查無委託";
inline constexpr const char* kNothingLeft = "E31";
inline constexpr const char* kNothingLeftMsg = "委託已無可刪減數量";
inline constexpr const char* kNotPreOrder = "E32";
inline constexpr const char* kNotPreOrderMsg = "非預約單";
inline constexpr const char* kWithdrawData = "E40";
inline constexpr const char* kWithdrawDataMsg = "出金資料錯誤";
inline constexpr const char* kWithdrawAmount = "E41";
inline constexpr const char* kWithdrawAmountMsg = "可出金額不足";
inline constexpr const char* kNoWithdraw = "E42";
inline constexpr const char* kNoWithdrawMsg = "查無出金申請";
inline constexpr const char* kWithdrawFinal = "E43";
inline constexpr const char* kWithdrawFinalMsg = "出金申請無法取消";
inline constexpr const char* kPollExpired = "E50";
inline constexpr const char* kPollExpiredMsg = "查詢已逾時";
inline constexpr const char* kBatch = "E90";
inline constexpr const char* kBatchMsg = "批次資料錯誤";
inline constexpr const char* kBooks = "E99";
inline constexpr const char* kBooksMsg = "系統忙碌中";
} // namespace err

class OverseasBooks {
public:
    explicit OverseasBooks(BrokerStore& store) : store_(store) {}

    // Reference data.
    std::optional<Stock> FindStock(const std::string& tt, const std::string& stockId);
    // The stocks of a market (empty: every market), by market and stock id.
    std::vector<Stock> Stocks(const std::string& tt);
    std::vector<Rate> Rates();

    // Logins whose accounts a login may also query (the customer's further
    // login ids); tests and the tool link them.
    bool LinkLogins(const std::string& loginId, const std::string& linkedId);
    bool IsLinked(const std::string& loginId, const std::string& linkedId);

    // Money of an account (the account is opened in the books when new).
    std::vector<Balance> Balances(const std::string& accountId);
    std::optional<Bank> BankOf(const std::string& accountId);
    bool SetBalance(const std::string& accountId, const std::string& currency, std::int64_t cents);
    bool SetBankPolls(const std::string& accountId, int polls);

    // Orders.
    struct NewOrder {
        std::string accountId, tt, stockId, side, priceType, price, quantity, settleCurrency, ot, gtcDate, source,
            cid;
    };
    Outcome PlaceOrder(const NewOrder& order, Order* placed);
    // Reduces the quantity by `reduce` (all that is left when more) and/or
    // sets a new limit price; the change's id goes to `changeId`.
    Outcome ModifyOrder(const std::string& accountId, const std::string& oid, const std::string& orderNo,
                        const std::string& reduce, const std::string& price, Order* changed,
                        std::int64_t* changeId);
    // Cancels what is left; with `preOrderOnly` only a waiting pre-order.
    Outcome CancelOrder(const std::string& accountId, const std::string& oid, const std::string& orderNo,
                        bool preOrderOnly, Order* cancelled, std::int64_t* changeId);
    // Orders of an account with a trade date in [from, to] (empty: no bound).
    std::vector<Order> Orders(const std::string& accountId, const std::string& from, const std::string& to);
    // A fill against an open order at `price` (tests; the market fills by its
    // own rule).
    // The price is a decimal text ("65.5").
    Outcome AddFill(const std::string& orderNo, std::int64_t quantity, const std::string& price);
    std::vector<Fill> Fills(const std::string& accountId, const std::string& from, const std::string& to);
    std::vector<Position> Positions(const std::string& accountId);

    // Withdrawals.
    Outcome ApplyWithdrawal(const std::string& accountId, const std::string& currency, const std::string& amount,
                            const std::string& source, Withdrawal* applied);
    Outcome CancelWithdrawal(const std::string& accountId, const std::string& oid, Withdrawal* cancelled);
    std::vector<Withdrawal> Withdrawals(const std::string& accountId, const std::string& from,
                                        const std::string& to);

    // The bank-balance conversation: a cookie for the accounts whose bank
    // answers later; each poll counts, and the accounts come back once the
    // bank has answered (empty list while it has not). Unknown, foreign or
    // expired cookies give nothing.
    std::string StartConversation(const std::string& loginId, const std::vector<std::string>& accounts,
                                  int pollsNeeded);
    enum class PollState { Unknown, Waiting, Answered };
    PollState Poll(const std::string& loginId, const std::string& cookie, std::vector<std::string>* accounts);

private:
    BrokerStore& store_;
};

// Number texts of the pages.
std::string Money(std::int64_t cents);       // "-1234.50"
using pages::PriceText;   // "65.5", "0.123"
using pages::Decimal;     // "400"

} // namespace sim::overseas
