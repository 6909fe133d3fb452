#pragma once
// The market the quote service runs on, and how it gets it.
//
// The service asks a market for everything it serves: the instruments, their
// calendars, a day's trades and the books after them, broker queues and
// dealers' quotes, auction trials, open interest, index members, the bills
// market's deals, news, corporate actions, alert signals, fixed pages and
// company facts. The market's data are plain records (market/marketdata.h).
// The program and the tests hand the service a maker of its market
// (VDSetMarket) before VDInitData: the embedded simulated market registers
// the simulated exchange (sim/quotemarket.h). Calls of the thread that owns
// the quote layer, like the other calls of the service; the refresh and
// background-download calls read the market from their worker threads, so a
// market answers its const calls from any thread.
#include "market/exchangetime.h"
#include "market/marketdata.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvq {

class IMarket {
public:
    virtual ~IMarket() = default;

    // ---- instruments ----
    virtual const std::vector<market::Instrument>& Instruments() const = 0;
    virtual const market::Instrument& At(int index) const = 0;
    virtual int Count() const = 0;
    virtual int Find(std::string_view id) const = 0;          // case-insensitive; -1 when unknown

    // ---- calendars ----
    virtual bool IsTradingDay(int index, int date) const = 0;
    virtual int PrevTradingDay(int index, int date) const = 0; // strictly before
    virtual int NextTradingDay(int index, int date) const = 0; // strictly after
    virtual bool IsListed(int index, int date) const = 0;
    // The month contract a continuous futures month stands for on a date (-1: none).
    virtual int CurrentContract(int index, int date) const = 0;
    // The trade date whose data an instrument shows at an instant, and the
    // phase of the market then (seconds relative to that trade date).
    virtual int TradeDateAt(int index, int64_t epochMs) const = 0;
    virtual market::Phase PhaseAt(int index, int date, int secs) const = 0;

    // ---- a day's data ----
    virtual int32_t RefPrice(int index, int date) const = 0;
    // The whole day; null when the instrument does not trade then.
    virtual std::shared_ptr<const market::DayTape> Tape(int index, int date) const = 0;
    // The reference price and daily limits Tape would give, without its
    // trades; false, nothing set, when Tape would be null.
    virtual bool DayLimits(int index, int date, int32_t* ref, int32_t* limitUp, int32_t* limitDown) const = 0;
    virtual market::DailyBar Daily(int index, int date) const = 0;     // date 0 when no data
    virtual std::vector<market::DailyBar> Dailies(int index, const std::vector<int>& dates) const = 0;
    // The order book after `tradesDone` trades of the day at `secs`.
    virtual market::Book BookAt(int index, const market::DayTape& tape, int secs, int tradesDone) const = 0;
    // The brokers at the `levels` best bid and ask prices of a Hong Kong book.
    virtual std::vector<market::BrokerEntry> BrokerQueue(int index, const market::Book& book, int date, int secs,
                                                         int levels = 2) const = 0;
    // The dealers' standing quotes of a pioneer-board share, and the dealers
    // (code and name) they name.
    virtual std::vector<market::DealerQuote> DealerQuotes(int index, const market::Book& book, int date,
                                                          int secs) const = 0;
    virtual const std::vector<std::pair<std::string, std::string>>& DealerNames() const = 0;
    // Trial matches of the opening and closing auctions up to `untilSecs`.
    virtual std::vector<market::TrialMatch> TrialMatches(int index, const market::DayTape& tape,
                                                         int untilSecs) const = 0;
    virtual int32_t OpenInterest(int index, int date) const = 0;
    // Smooth series of an instrument by trading day (about -1..1), and a
    // value of its own for each trading day.
    virtual double SmoothSeries(int index, int stream, int octave, int date) const = 0;
    virtual double DaySeries(int index, int stream, int date) const = 0;
    virtual market::MemberCounts MembersAt(int index, int date, int secs) const = 0;
    // The deal data of each trade of the bills market's deal series.
    virtual std::vector<market::BillDeal> BillDeals(int index, int date) const = 0;

    // ---- news, corporate actions, alerts ----
    virtual std::vector<market::NewsItem> News(int date) const = 0;
    virtual std::string NewsDetail(int date, std::string_view provider, int serial) const = 0;
    virtual std::vector<market::CorporateAction> CorporateActions(int index, int from, int to) const = 0;
    virtual const std::vector<market::AlertSymbol>& Alerts() const = 0;
    virtual int FindAlert(std::string_view id) const = 0;     // case-insensitive; -1 when unknown
    virtual std::vector<market::AlertEvent> AlertEvents(int alert, int date) const = 0;

    // ---- fixed pages and company facts ----
    virtual const std::vector<market::FixPage>& FixPages() const = 0;
    virtual const market::FixPage* FindFixPage(std::string_view symbol) const = 0;   // null: none
    virtual std::vector<market::PageLine> RenderFixPage(const market::FixPage& page,
                                                        const std::vector<market::PageQuote>& quotes) const = 0;
    // The HTML template of a field page's information type ("" for none).
    virtual std::string FixPageTemplate(int infoType) const = 0;
    // The information lines of a Hong Kong stock.
    virtual std::vector<std::string> HongKongInfoPages(int boardLot, std::string_view currency) const = 0;
    virtual market::CompanyFacts CompanyFactsOf(std::string_view id, std::string_view industry) const = 0;
};

// Makes the market the service runs on, given the service clock's instant
// (milliseconds since 1970 UTC); null when it cannot.
using MarketFactory = std::function<std::unique_ptr<IMarket>(int64_t nowMs)>;

} // namespace qvq

// The maker of the service's market, used at every VDInitData from now on (an
// empty one: VDInitData fails until one is set).
void VDSetMarket(qvq::MarketFactory factory);
// The market the service runs on; null before VDInitData.
const qvq::IMarket* VDGetMarket();
// The service's clock now, milliseconds since 1970 UTC; 0 before VDInitData.
int64_t VDGetNowMs();
