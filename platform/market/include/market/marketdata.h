#pragma once
// The plain data of a market as the quote service reads it and the simulated
// exchange makes it: instruments, a day's trades and bars, books, broker
// queues, auctions, news, corporate actions, alert signals, fixed pages and
// company facts. The quote service asks for them through its market
// interface (quote/market.h).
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

namespace market {

inline constexpr int32_t kNone = INT32_MIN;   // no value
inline constexpr int kRateSymbolType = 41;    // symbol type of the bills market's rate series
inline constexpr int kBillDealSubType = 3;    // sub type of the bills market's deal series (SIRQ.TW)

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
    int64_t shares = 0;      // a stock's shares in issue (0: none)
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
    double lotsPerTrade = 1;   // an index without members: its market's amount per five seconds (10^4 of the currency)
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
    int64_t turnover = 0;    // sum of price * volume (price units * volume units); an index with
                             // members: their traded amount in the currency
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
    int direction = 2;        // what its signals say of the price: 0 rising, 1 falling, 2 neither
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

// ---- Fixed pages -------------------------------------------------------------
// Numbered text pages of the Hong Kong market (screens of characters, group 7
// of the page tree), pages of information fields shown through an HTML
// template, and the short information lines kept for each Hong Kong stock. A
// page is filled from the quotes of its member symbols.

struct FixPage {
    std::string symbol;        // page symbol: "0100.HK" (text pages), "MKT01.FP" (field pages)
    std::string title;         // Chinese title
    bool text = false;         // a screen of characters (else a page of fields)
    int columns = 0;           // text page: characters a line; field page: bytes of a field's text
    int rows = 0;              // text page: lines; field page: fields
    int infoType = -1;         // field page: information type of its HTML template (-1 none)
    std::vector<std::string> members;   // symbols whose quotes fill the page, in page order
};

// What a page shows of one member (prices in price units of `decimals`).
struct PageQuote {
    std::string code;
    std::string name;          // Chinese name
    std::string nameEn;
    int decimals = 2;
    int32_t last = kNone;
    int32_t ref = kNone;
    int32_t high = kNone;
    int32_t low = kNone;
    int64_t volume = 0;
};

// One line of a text page or one field of a field page, with its mark: 1
// rising (shown red), 2 falling (green), 0 neither.
struct PageLine {
    std::string text;
    int mark = 0;
};

// Fields a field page shows of each member, in this order: name, last,
// change, change ratio, volume.
inline constexpr int kPageFieldsPerMember = 5;

// ---- Company facts -------------------------------------------------------------
// When the company was founded and listed, its chairman, its seat and what it
// does, shown on the basic-attribute pages of a stock.

struct CompanyFacts {
    int founded = 0;           // yyyymmdd
    int listed = 0;            // yyyymmdd, after the founding
    std::string chairman;      // Chinese name
    std::string city;          // seat of the company
    std::string business;      // main business, from the industry
};

// An institutional investor's net buy on a day (who: 0 foreign investors,
// 1 investment trusts, 2 dealers): a share of the day's `volume` (lots; for an
// index, its turnover in hundred millions), moved by the investor's smooth
// series (streams 30 + who) and day series (streams 40 + who) of that day.
double InstitutionalNetBuy(double volume, int who, double smooth, double day);

} // namespace market
