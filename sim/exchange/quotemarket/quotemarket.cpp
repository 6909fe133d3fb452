// The simulated exchange behind the quote service's market interface: every
// call is the exchange's own (or its fixed pages' and company facts').
#include "sim/quotemarket.h"

#include "quote/market.h"
#include "sim/fixpages.h"
#include "sim/profiles.h"

#include <memory>

namespace sim {

namespace {

// Adapts one simulated exchange to the interface the quote service calls. SetQuoteExchange
// registers a maker, which builds an ExchangeMarket when it is run with the service's time. From
// then on queries pass through this object to the exchange it holds, while page and company calls
// go to free functions that need no exchange. QuoteExchange goes the other way and recovers the
// exchange from the service's current market.
class ExchangeMarket final : public qvq::IMarket {
public:
    // A listingDate of 0 would make Exchange read the wall clock, so the maker below replaces 0
    // before it gets here.
    ExchangeMarket(uint64_t seed, int listingDate, int extraListedStocks) : ex_(seed, listingDate, extraListedStocks) {}

    const Exchange& Ex() const { return ex_; }

    const std::vector<Instrument>& Instruments() const override { return ex_.Instruments(); }
    // Throws std::out_of_range for a bad index, so a -1 from Find must be caught first; Tape and
    // Daily answer one with null or an empty bar instead.
    const Instrument& At(int index) const override { return ex_.At(index); }
    int Count() const override { return ex_.Count(); }
    int Find(std::string_view id) const override { return ex_.Find(id); }

    bool IsTradingDay(int index, int date) const override { return ex_.IsTradingDay(index, date); }
    int PrevTradingDay(int index, int date) const override { return ex_.PrevTradingDay(index, date); }
    int NextTradingDay(int index, int date) const override { return ex_.NextTradingDay(index, date); }
    bool IsListed(int index, int date) const override { return ex_.IsListed(index, date); }
    int CurrentContract(int index, int date) const override { return ex_.CurrentContract(index, date); }
    int TradeDateAt(int index, int64_t epochMs) const override { return ex_.TradeDateAt(index, epochMs); }
    Phase PhaseAt(int index, int date, int secs) const override { return ex_.PhaseAt(index, date, secs); }

    int32_t RefPrice(int index, int date) const override { return ex_.RefPrice(index, date); }
    // The shared pointer keeps a day alive for its holder even after the exchange's tape cache has
    // evicted it.
    std::shared_ptr<const DayTape> Tape(int index, int date) const override { return ex_.Tape(index, date); }
    bool DayLimits(int index, int date, int32_t* ref, int32_t* limitUp, int32_t* limitDown) const override {
        return ex_.DayLimits(index, date, ref, limitUp, limitDown);
    }
    DailyBar Daily(int index, int date) const override { return ex_.Daily(index, date); }
    // The result has one bar per requested date at the same position; a date without data leaves a
    // bar whose date is 0.
    std::vector<DailyBar> Dailies(int index, const std::vector<int>& dates) const override {
        return ex_.Dailies(index, dates);
    }
    // tradesDone is a count, not a position: 3 reads trades[2], 0 starts from the opening price,
    // and a count past the end uses the last trade.
    Book BookAt(int index, const DayTape& tape, int secs, int tradesDone) const override {
        return ex_.BookAt(index, tape, secs, tradesDone);
    }
    // levels is handed on explicitly, so Exchange's default of 2 never applies here; the exchange
    // clamps it to 0..5, so 8 gives 5.
    std::vector<BrokerEntry> BrokerQueue(int index, const Book& book, int date, int secs, int levels) const override {
        return ex_.BrokerQueue(index, book, date, secs, levels);
    }
    std::vector<DealerQuote> DealerQuotes(int index, const Book& book, int date, int secs) const override {
        return ex_.DealerQuotes(index, book, date, secs);
    }
    const std::vector<std::pair<std::string, std::string>>& DealerNames() const override {
        return Exchange::DealerNames();
    }
    std::vector<TrialMatch> TrialMatches(int index, const DayTape& tape, int untilSecs) const override {
        return ex_.TrialMatches(index, tape, untilSecs);
    }
    int32_t OpenInterest(int index, int date) const override { return ex_.OpenInterest(index, date); }
    double SmoothSeries(int index, int stream, int octave, int date) const override {
        return ex_.SmoothSeries(index, stream, octave, date);
    }
    double DaySeries(int index, int stream, int date) const override { return ex_.DaySeries(index, stream, date); }
    MemberCounts MembersAt(int index, int date, int secs) const override { return ex_.MembersAt(index, date, secs); }
    std::vector<BillDeal> BillDeals(int index, int date) const override { return ex_.BillDeals(index, date); }

    std::vector<NewsItem> News(int date) const override { return ex_.News(date); }
    // Makes the day's news again and searches it; the provider must match in case, and no match
    // gives an empty string.
    std::string NewsDetail(int date, std::string_view provider, int serial) const override {
        return ex_.NewsDetail(date, provider, serial);
    }
    std::vector<CorporateAction> CorporateActions(int index, int from, int to) const override {
        return ex_.CorporateActions(index, from, to);
    }
    const std::vector<AlertSymbol>& Alerts() const override { return ex_.Alerts(); }
    int FindAlert(std::string_view id) const override { return ex_.FindAlert(id); }
    // alert is a position in Alerts(), as FindAlert returns it, not an instrument index.
    std::vector<AlertEvent> AlertEvents(int alert, int date) const override { return ex_.AlertEvents(alert, date); }

    // The sim:: prefix is required here and in the calls below: the bare name would find this
    // member and recurse.
    const std::vector<FixPage>& FixPages() const override { return sim::FixPages(); }
    const FixPage* FindFixPage(std::string_view symbol) const override { return sim::FindFixPage(symbol); }
    std::vector<PageLine> RenderFixPage(const FixPage& page, const std::vector<PageQuote>& quotes) const override {
        return sim::RenderFixPage(page, quotes);
    }
    std::string FixPageTemplate(int infoType) const override { return sim::FixPageTemplate(infoType); }
    std::vector<std::string> HongKongInfoPages(int boardLot, std::string_view currency) const override {
        return sim::HongKongInfoPages(boardLot, currency);
    }
    CompanyFacts CompanyFactsOf(std::string_view id, std::string_view industry) const override {
        return sim::CompanyFactsOf(id, industry);
    }

private:
    // Held by value, so references handed out by Ex(), Instruments() and At() end with this
    // market.
    Exchange ex_;
};

} // namespace

void SetQuoteExchange(uint64_t seed, int listingDate, int extraListedStocks) {
    // Captures by value because the maker runs after this call has returned.
    VDSetMarket([seed, listingDate, extraListedStocks](int64_t nowMs) -> std::unique_ptr<qvq::IMarket> {
        // A date such as 20240603 is used as given; 0 becomes the date of nowMs, so contracts are
        // listed around the service's clock even when that is set by hand.
        return std::make_unique<ExchangeMarket>(seed, listingDate != 0 ? listingDate : DateOfMs(nowMs),
                                                extraListedStocks);
    });
}

const Exchange* QuoteExchange() {
    // The pointer cast gives null both for no market and for one of another type, so one test
    // covers both.
    const auto* market = dynamic_cast<const ExchangeMarket*>(VDGetMarket());
    return market ? &market->Ex() : nullptr;
}

} // namespace sim
