#pragma once
// The simulated exchange.
//
// A market of Taiwan listed and OTC stocks (with odd lots), warrants, indexes
// and sector indexes, index futures (with continuous months and a night
// session), index options, Hong Kong stocks, foreign exchange and the bills
// market's rates by tenor (trade rates and their running averages). Everything is
// a pure function of the seed and the date: a day's trades, its minute bars,
// its daily bar and years of history are generated on demand and agree with
// one another, so that nothing has to be stored. Caches keep recent tapes, and
// daily bars for every exchange of the same seed and listing date.
//
// Prices are integers: the price times 10^decimals of the instrument. The
// volume of an index is the traded amount of its members in units of 10^4 of
// the currency (NTD for the Taiwan indexes, HKD for Hang Seng). Times of
// day are seconds from the trade date's midnight in exchange time (UTC+8); a
// night session that starts the evening before has negative seconds.
#include "market/tickrules.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr int32_t kNone = INT32_MIN;   // no value
inline constexpr int kBusyTrades = 50000;     // trades a day of the busiest stocks, at least
inline constexpr int kRateSymbolType = 41;    // symbol type of the bills market's rate series
inline constexpr int kBillDealSubType = 3;    // sub type of the bills market's deal series (SIRQ.TW)

// ---- Clocks ---------------------------------------------------------------

// Source of the current instant (milliseconds since 1970 UTC).
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowMs() const = 0;
};

// The machine's clock, optionally shifted by a fixed offset.
class WallClock : public Clock {
public:
    explicit WallClock(int64_t offsetMs = 0) : offset_(offsetMs) {}
    int64_t NowMs() const override;
private:
    int64_t offset_;
};

// A clock that only moves when told (tests and benchmarks).
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t ms) : now_(ms) {}
    int64_t NowMs() const override { return now_; }
    void Set(int64_t ms) { now_ = ms; }
    void Advance(int64_t ms) { now_ += ms; }
private:
    int64_t now_;
};

// ---- Exchange time and dates (UTC+8, no daylight saving) ------------------

int64_t ExchangeMs(int date, int secs);     // instant of a local date and second
int DateOfMs(int64_t epochMs);              // local date yyyymmdd
int SecsOfMs(int64_t epochMs);              // local seconds of the day
int DayNumber(int date);                    // days since 1970-01-01
int DateOfDayNumber(int dayNumber);
int AddDays(int date, int days);
int Weekday(int date);                      // 0 Sunday .. 6 Saturday
bool IsValidDate(int date);

// Tests only: false makes the trading calendars compute every answer anew
// instead of taking the ones asked for last on the thread (true, the default).
void SetCalendarMemo(bool on);

// ---- Price rules ------------------------------------------------------------

// The tick tables live with the market rules; the exchange uses them as its own.
using market::TickRule;
using market::TickSize;
using market::PriceUp;
using market::PriceDown;
using market::RoundToTick;
using market::DailyLimits;

// ---- Instruments ------------------------------------------------------------

// Rate: a money-market rate series of the bills market (its price is the
// rate as a fraction times 10^decimals; it has no order book). Spread: a
// futures calendar spread, the far month contract less the near one; its
// trades and book follow its two legs, and it is traded as those legs.
enum class Kind : uint8_t { Stock, Warrant, Index, Future, Option, HongKong, Fx, Rate, Spread };
enum class Calendar : uint8_t { Taiwan, HongKong, Fx };

struct Session {
    int start;     // seconds from the trade date's midnight (negative: evening before)
    int end;       // exclusive
};

struct Instrument {
    std::string id;          // "2330.TW"
    std::string code;        // "2330"
    std::string name;        // invented name (UTF-8)
    std::string nameEn;
    std::string industry;    // industry name
    int industryCode = 0;
    int exch = 0;            // exchange number
    int symbolType = 0;
    int subType = 0;
    Kind kind = Kind::Stock;
    TickRule rule = TickRule::TwStock;
    Calendar calendar = Calendar::Taiwan;
    int decimals = 2;
    int volUnit = 1;         // shares or contracts per volume unit
    bool hasLimits = false;
    std::vector<Session> sessions;   // continuous trading, in time order
    int preOpen = kNone;     // start of the opening auction (trial matches until the first session)
    int closeAuction = kNone;// start of the closing auction (no continuous trades after it)
    int closeTime = kNone;   // time of the closing auction's trade
    int underlying = -1;     // index of the underlying instrument
    int strike = 0;          // price units
    int expiry = 0;          // last trading date
    char right = 0;          // 'C' or 'P'
    int listDate = 0;        // first trading date (0: always listed)
    int multiplier = 1;      // contract value per point (futures, options)
    std::string product;     // "TX", "MTX", "TXO"
    std::vector<int> members;// index constituents
    int rollRank = -1;       // continuous futures: 0 the nearest month, 1 the next
    std::vector<int> rollMonths; // continuous futures: the month contracts, by expiry
    int nearLeg = -1;        // a spread: its near month contract
    int farLeg = -1;         // a spread: its far month contract
    // generation parameters
    uint64_t key = 0;
    double basePrice = 0;    // in price units
    double amp = 1;          // scale of the day-to-day movement
    double intraVol = 0.01;  // intraday volatility (log)
    int tradesPerDay = 0;
    double lotsPerTrade = 1;   // an index: its members' amount per five seconds (10^4 of the currency)
    double volatility = 0.25;// yearly, for option and warrant pricing
    // A mainland index's equal-weight line: it stands this many times as far
    // from the reference as the index itself (0: the index has no such line).
    double equalWeightGain = 0;
};

// ---- Generated data ---------------------------------------------------------

struct Trade {
    int32_t secs;
    int32_t price;
    int32_t volume;
    int8_t side;       // 1 at the bid (seller initiated), 2 at the ask
    int32_t bid;       // best bid and ask right after the trade
    int32_t ask;
};

struct Bar {
    int32_t secs;      // start of the bar
    int32_t open, high, low, close;
    int64_t volume;
    int32_t trades;
};

struct DailyBar {
    int32_t date = 0;  // 0: no data
    int32_t open = kNone, high = kNone, low = kNone, close = kNone;
    int32_t ref = kNone, limitUp = kNone, limitDown = kNone;
    int64_t volume = 0;
    int64_t volume1 = 0;     // traded at the bid
    int64_t volume2 = 0;     // traded at the ask
    int64_t turnover = 0;    // sum of price * volume (price units * volume units)
    int32_t trades = 0;
};

struct DayTape {
    int date = 0;
    int32_t ref = kNone, open = kNone, close = kNone, limitUp = kNone, limitDown = kNone;
    std::vector<Trade> trades;      // time order
    std::vector<Bar> minutes;       // one per minute that had trades
    DailyBar daily;
    // Number of trades at or before `secs`.
    int TradesUntil(int secs) const;
};

struct BookLevel {
    int32_t price = kNone;
    int32_t volume = 0;
    int32_t orders = 0;
};

struct Book {
    BookLevel bid[5];
    BookLevel ask[5];
};

// One broker's orders in the queue of a Hong Kong price level.
struct BrokerEntry {
    int8_t side;         // 1 bid, 2 ask
    int8_t level;        // 0 the best price, 1 the next, ...
    int32_t price;
    int broker;          // broker number (1000-1999, ten firms of 100 numbers)
    int32_t quantity;    // shares, whole board lots
};

// A dealer's standing quote on the emerging market's pioneer board, where
// the recommending dealers post their own bid and ask prices.
struct DealerQuote {
    int8_t side;         // 1 bid, 2 ask
    int32_t price;
    int dealer;          // index into DealerNames()
    int32_t quantity;    // lots
};

// The symbol type of the pioneer board's shares, whose quotes come from
// their recommending dealers.
inline constexpr int kDealerQuotedSymbolType = 27;

enum class Phase : uint8_t { BeforeOpen, PreOpen, Continuous, Break, ClosingAuction, Closed };

struct TrialMatch {
    int32_t secs;
    int32_t price;
    int32_t volume;
};

struct NewsItem {
    int serial = 0;
    int date = 0;
    int secs = 0;
    int category = 0;         // 1 market, 2 company, 3 futures, 4 international, 5 forex
    std::string provider;     // provider code
    std::string title;
    int symbol = -1;          // instrument the news is about, -1 none
};

// An ex-dividend or ex-rights day of a stock. On its ex-date the reference
// price is the previous close less the cash dividend, divided by one plus the
// stock dividend: (close - cash) / (1 + perMille / 1000), on the tick.
struct CorporateAction {
    int date = 0;              // ex-date, a trading day
    int32_t cash = 0;          // cash dividend per share, price units
    int32_t stockPerMille = 0; // stock dividend: new shares per 1000 held
    int32_t prevClose = 0;     // close of the trading day before
    int32_t ref = 0;           // reference price of the ex-date
};

// An alert symbol: a pseudo-symbol whose ticks are market signals about the
// Taiwan stocks (a new high of the day, a large trade and the like). Its name
// may hold placeholders "%1", "%2" that the terminal fills with the values of
// the user's alert condition.
struct AlertSymbol {
    std::string id;           // "AL000001.TW"
    std::string name;
    std::string nameEn;
};

// One signal of an alert symbol: a trade of a Taiwan stock that met its rule.
struct AlertEvent {
    int32_t secs = 0;         // time of the trade
    int8_t kind = 24;         // 24 a rising signal (bought at the ask), 25 a falling one
    int target = -1;          // the stock's instrument index
    int32_t price = kNone;    // the trade's price
    int32_t volume = 0;       // its volume
    int32_t total = 0;        // the stock's volume of the day after it
    int32_t ref = kNone;      // the stock's reference price
    int32_t avgVolume = 0;    // the stock's average trade volume of the day before the trade
    int8_t side = 0;          // 1 at the bid, 2 at the ask
};

// ---- Order sessions -----------------------------------------------------------

// The boards a Taiwan order goes to: board lots, or odd lots (fewer shares
// than a board lot, Taiwan stocks only).
enum class OrderBoard : uint8_t { Lots, OddLots };

// How a session matches its orders.
enum class OrderMatching : uint8_t {
    Continuous,  // against the book and the trades as they come; the opening and closing trades are auctions
    Periodic,    // a call auction every `period` seconds from `start` to `end`, at the price of the trades then
    AtClose,     // one call at `start`, at the day's close price only
};

// One session in which the market takes orders of a board, in seconds of its
// trade date (negative: the evening before). Orders are taken from `accept`
// and match from `start`; nothing matches at or after `end` and whatever is
// left of a day's order then expires.
struct OrderSession {
    int date = 0;
    int accept = 0;
    int start = 0;
    int end = 0;
    OrderMatching matching = OrderMatching::Continuous;
    int period = 0;
};

// An index's members at a moment of a trade date, each by its last trade up
// to then against its reference price; a member without a trade yet counts as
// unchanged. Those at a daily limit count in limitUp or limitDown as well as
// in advancing or declining. Members not trading that day are not counted.
struct MemberCounts {
    int advancing = 0;
    int declining = 0;
    int unchanged = 0;
    int limitUp = 0;
    int limitDown = 0;
};

// The deal data of one trade record of the bills market's deal series
// ("SIRQ.TW"), in the order of its tape's trades. A record of status 1
// replaces the rate and volume of an earlier deal of the same number; one of
// status 2 cancels that deal; other records are plain deals.
struct BillDeal {
    int32_t deal = 0;     // deal number, from 1
    int32_t kind = 0;     // 1 commercial paper (CP1), 2 guaranteed paper (CP2), 3 bankers' acceptances,
                          // 4 certificates of deposit, 5 treasury bills
    int32_t cls = 0;      // 1 outright, 2 repurchase
    int32_t days = 0;     // days to maturity, 1-365
    int32_t status = 0;   // 0 a deal, 1 a replacement, 2 a cancellation
};

// ---- The exchange -------------------------------------------------------------

class Exchange {
public:
    // `listingDate` is the date around which derivative contracts are listed
    // (their months and strikes); 0 takes today's date. `extraListedStocks`
    // makes a larger market: that many more listed stocks, numbered by their
    // industry's code ("230001.TW", "110001.TW", ...) and made as the others,
    // after every usual instrument (0: the usual market; at most 159,984).
    explicit Exchange(uint64_t seed, int listingDate = 0, int extraListedStocks = 0);
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    uint64_t Seed() const;
    int ListingDate() const;

    const std::vector<Instrument>& Instruments() const;
    const Instrument& At(int index) const;
    int Count() const;
    int Find(std::string_view id) const;          // case-insensitive; -1 when unknown

    // Calendars
    bool IsTradingDay(int index, int date) const;
    int PrevTradingDay(int index, int date) const; // strictly before
    int NextTradingDay(int index, int date) const; // strictly after
    bool IsListed(int index, int date) const;
    // The month contract a continuous futures month stands for on a date (-1
    // when none of the listed months is current then, or not continuous).
    int CurrentContract(int index, int date) const;

    // The trade date whose data an instrument shows at an instant, and the
    // phase of the market then (seconds relative to that trade date).
    int TradeDateAt(int index, int64_t epochMs) const;
    Phase PhaseAt(int index, int date, int secs) const;

    // The order sessions of a board on a trade date, in time order (empty
    // when the instrument takes no orders of the board, or on a day it does
    // not trade). Taiwan stocks (listed and OTC): board lots 08:30-13:30
    // (continuous from 09:00, the closing auction matched at 13:30) and the
    // fixed-price session 14:00-14:30 matched at 14:30 at the close; odd lots
    // 08:30-13:30 matched every minute from 09:10, and after hours
    // 13:40-14:30 matched at 14:30 at the close. Other instruments: board
    // lots in their trading sessions (futures: the night session 15:00-05:00
    // from the evening before and the day session 08:45-13:45), taken from
    // the opening auction.
    std::vector<OrderSession> OrderSessions(int index, OrderBoard board, int date) const;
    // The first session of a board, on the trade date of `ms` or a later
    // one, that still matches at `ms` or later; false when none within a
    // month (an instrument that no longer trades).
    bool NextOrderSession(int index, OrderBoard board, int64_t ms, OrderSession* out) const;

    // Prices of a trade date without generating the day (O(1)).
    int32_t ClosePrice(int index, int date) const;
    int32_t RefPrice(int index, int date) const;

    // The whole day (cached). Null when the instrument does not trade then.
    std::shared_ptr<const DayTape> Tape(int index, int date) const;
    // The reference price and daily limits of the day's tape without
    // generating its trades: the values Tape would give. False, with nothing
    // set, when Tape would be null.
    bool DayLimits(int index, int date, int32_t* ref, int32_t* limitUp, int32_t* limitDown) const;
    // Daily bar of a trade date (date 0 when no data).
    DailyBar Daily(int index, int date) const;
    // The daily bars of several trade dates, in the order given: the bars
    // Daily gives, those not made yet generated side by side on a few threads
    // (a walk over years of history).
    std::vector<DailyBar> Dailies(int index, const std::vector<int>& dates) const;

    // The order book after `tradesDone` trades of the day at `secs`.
    Book BookAt(int index, const DayTape& tape, int secs, int tradesDone) const;
    // The broker queue of a Hong Kong stock's book: the brokers at the `levels`
    // best bid and ask prices (at most 5), each level's volume split among one
    // to six of them (empty for other instruments). Each level draws its own
    // brokers, so a queue of fewer levels is the first levels of a deeper one.
    std::vector<BrokerEntry> BrokerQueue(int index, const Book& book, int date, int secs, int levels = 2) const;
    // The dealers' standing quotes of a pioneer-board share at `secs`: three
    // to six dealers a side, the first at the book's best price and the others
    // a few ticks behind it (empty for other instruments and an empty book).
    std::vector<DealerQuote> DealerQuotes(int index, const Book& book, int date, int secs) const;
    // The dealers that quote on the pioneer board: code and name.
    static const std::vector<std::pair<std::string, std::string>>& DealerNames();
    // Trial matches of the opening and closing auctions up to `secs`.
    std::vector<TrialMatch> TrialMatches(int index, const DayTape& tape, int untilSecs) const;
    // Open interest (futures and options) at the end of a trade date.
    int32_t OpenInterest(int index, int date) const;
    // A smooth series of an instrument by trading day, about -1..1, moving
    // little from one day to the next (octave 2: periods of 21 days, 3: of
    // 63 days); `stream` picks one of many independent series. The same
    // arguments always give the same value.
    double SmoothSeries(int index, int stream, int octave, int date) const;
    // A value of about -1..1 of its own for each trading day.
    double DaySeries(int index, int stream, int date) const;
    // The members of an index at `secs` of a trade date (all 0 for an
    // instrument without members).
    MemberCounts MembersAt(int index, int date, int secs) const;
    // The deal data of each trade of the bills market's deal series on a
    // trade date, one per trade of its tape; empty for any other instrument.
    std::vector<BillDeal> BillDeals(int index, int date) const;

    // News of a date, time order; detail text of one item.
    std::vector<NewsItem> News(int date) const;
    // Serials count per provider and day, from 1.
    std::string NewsDetail(int date, std::string_view provider, int serial) const;

    // Ex-dividend and ex-rights days of a Taiwan stock whose ex-dates lie
    // from `from` to `to`, date order (none for other instruments).
    std::vector<CorporateAction> CorporateActions(int index, int from, int to) const;

    // Alert symbols (not instruments: Find does not know them) and the
    // signals of one on a Taiwan trading day, time order (same time: by
    // instrument index). The signals up to a moment are those whose secs lie
    // at or before it, so a clock replays them as the trades come in.
    const std::vector<AlertSymbol>& Alerts() const;
    int FindAlert(std::string_view id) const;     // case-insensitive; -1 when unknown
    std::vector<AlertEvent> AlertEvents(int alert, int date) const;

    // Option price (price units of the option) for an underlying price.
    int32_t OptionPrice(int index, int32_t underlyingPrice, int date, int secs) const;

private:
    Book SpreadBookAt(int index, int date, int secs) const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
