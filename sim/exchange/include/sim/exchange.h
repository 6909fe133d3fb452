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
#include "market/exchangetime.h"
#include "market/marketdata.h"
#include "market/tickrules.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr int kBusyTrades = 20000;     // trades a day of the busiest stocks, at least

// The market's plain data, which the quote service reads (market/marketdata.h).
using market::kNone;
using market::kRateSymbolType;
using market::kBillDealSubType;
using market::kDealerQuotedSymbolType;
using market::Kind;
using market::Calendar;
using market::Session;
using market::Instrument;
using market::Trade;
using market::Bar;
using market::DailyBar;
using market::DayTape;
using market::BookLevel;
using market::Book;
using market::BrokerEntry;
using market::DealerQuote;
using market::Phase;
using market::TrialMatch;
using market::NewsItem;
using market::CorporateAction;
using market::AlertSymbol;
using market::AlertEvent;
using market::MemberCounts;
using market::BillDeal;

// ---- Exchange time, dates and clocks: the market rules' own -----------------

using market::Clock;
using market::WallClock;
using market::ManualClock;
using market::ExchangeMs;
using market::DateOfMs;
using market::SecsOfMs;
using market::DayNumber;
using market::DateOfDayNumber;
using market::AddDays;
using market::Weekday;
using market::IsValidDate;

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
