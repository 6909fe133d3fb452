#pragma once
// The quote service: symbol stores fed from its market (quote/market.h), the
// notification ring and the answers to the data library's requests.
#include "qvstock/source.h"
#include "qvstock/updater.h"
#include "quote/vdapi.h"
#include "quote/market.h"

#include <array>
#include <cstdlib>
#include <deque>
#include <atomic>
#include <map>
#include <mutex>
#include <tuple>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qvq {

struct Group {
    int type = 1;
    std::string id;
    std::string caption;
    std::string parent;
    std::vector<int> members;        // instrument indexes
    std::vector<std::string> pages;  // page symbols (groups of type 7)
    std::vector<std::string> specials;   // the pseudo-symbol of a special list (groups of type 3)
    std::vector<std::string> children;
};

class QuoteService final : public qv::IQuoteSource {
public:
    // The market is made by `makeMarket` at the clock's instant; a service
    // whose maker gives none has no market (HasMarket false) and must not be used.
    QuoteService(const MarketFactory& makeMarket, market::Clock* clock);
    ~QuoteService() override;

    bool HasMarket() const { return exchange_ != nullptr; }
    const IMarket& Exchange() const { return *exchange_; }
    int64_t NowMs() const;
    void SetClock(market::Clock* clock);

    // ---- connections and notifications ----
    bool rtConnected = false;
    bool dbConnected = false;
    int pullState = -1;
    HWND notifyWnd = nullptr;
    VDNotifyCallback callback = nullptr;
    void* callbackContext = nullptr;

    // Queues notifications; Flush delivers them (posted to the window or given to the callback).
    LPARAM QueueRecord(int kind, const void* record, size_t size);
    void QueueConnectState(int state);
    int Flush();
    bool GetRecord(LPARAM handle, void** record, int* code);
    // Advances every subscribed symbol to the clock's time; returns the notifications delivered.
    int Pump();

    // ---- symbols ----
    int Find(std::string_view id) const;     // instrument index, -1
    // Lists of ids may name alert symbols: they stand as indexes from
    // kAlertBase downwards (AlertOf gives the alert, -1 for an instrument).
    static constexpr int kAlertBase = -1000;
    static int AlertOf(int index) { return index <= kAlertBase ? kAlertBase - index : -1; }
    // The special lists (group type 3) and their pseudo-symbols.
    struct SpecialList {
        const char* id;        // the pseudo-symbol
        const char* name;
        const char* nameEn;
        int rule;              // 1 gainers, 2 losers, 3 volume
    };
    static const std::vector<SpecialList>& SpecialLists();
    static int FindSpecial(std::string_view id);     // -1 when `id` names none
    std::shared_ptr<qv::SymbolData> Store(std::string_view id, bool subscribe);
    void FillInfo(int index, SymbolInfo& out) const;
    void FillBaseAttr(int index, QVBaseAttr& out) const;
    qv::SymbolStatic MakeStatic(int index) const;
    const std::vector<Group>& Groups() const { return groups_; }
    const Group* FindGroup(std::string_view id) const;
    std::string ExtAttrText(int index, int group) const;

    // ---- quote subscriptions by handle ----
    int AddQuoteList(const char* ids);
    bool UpdateQuoteList(int handle, const char* ids);
    bool RemoveQuoteList(int handle);

    // ---- background processing ----
    int StartBackProc(const char* ids);
    bool AbortBackProc(int handle);

    // ---- timers ----
    int AddTimer(int ms, VDTimerProc proc, void* context);
    bool RemoveTimer(int id);

    // ---- news ----
    std::vector<market::NewsItem> NewsUntilNow(int date);
    int NewsDate() const;
    std::set<std::string> newsProviders;     // subscribed news providers

    // ---- IQuoteSource ----
    std::shared_ptr<qv::SymbolData> Acquire(std::string_view id) override;
    void Release(qv::SymbolData* data) override;
    bool Describe(std::string_view id, qv::SymbolStatic* out) override;
    int TradingDate(const qv::SymbolData& data) override;
    int EndDate(const qv::SymbolData& data) override;
    int ServerDate() override;
    int ServerTime() override;
    int64_t ServerEpochMs() override { return NowMs(); }
    int HistCount(const qv::SymbolData& data, int freq) override;
    int HistAckDate(const qv::SymbolData& data, int freq) override;
    int HistBars(const qv::SymbolData& data, int freq, int endDate, int endTime, int count, int skip,
                 std::vector<QVHistData>& out) override;
    int HistTicks(const qv::SymbolData& data, int date, int count, int skip, std::vector<QVHistTick>& out) override;
    int DayMinutes(const qv::SymbolData& data, int date, std::vector<QVMinTick>& out) override;
    bool TASupported(const qv::SymbolData& data, int type, int freq, int* format) override;
    // The investors' series of data types 1-10, 17-21, 25, 26, 60 and 61 over
    // the period bars ending at endDate.
    static bool IsInvestorSeries(int type);
    // The values of an option or a warrant (data types 28-40) by period,
    // from its close and the underlying's close at the period's end.
    // The series of a code of the financial, commodity, option or economic
    // table (data types 41, 57, 58, 63).
    int CodeSeriesRecords(int type, std::string_view code, int freq, int endDate, int count,
                          std::vector<double>& values, std::vector<int>& dates, int* format);
    int DerivativeRecords(int index, int type, int freq, int endDate, int count, std::vector<double>& values,
                          std::vector<int>& dates, int* format);
    int InvestorRecords(const qv::SymbolStatic& st, int index, int type, int freq, int endDate, int count, std::vector<double>& values,
                        std::vector<int>& dates, int* format);
    int TARecords(const qv::SymbolData& data, int type, int freq, std::string_view text, int endDate, int count,
                  std::vector<double>& values, std::vector<int>& dates, int* format) override;
    // Indicator data 13 of a symbol: per day its bid and ask totals.
    int OpenBidAskRecords(int index, int freq, int endDate, int count, std::vector<double>& values,
                          std::vector<int>& dates, int* format);
    bool PastDay(const qv::SymbolData& data, int date, qv::SymbolData& out) override;
    bool DBData(const qv::SymbolData& data, int kind, std::string_view text, std::vector<qv::DBItem>& items,
                int* date) override;
    bool InfoTable(int type, std::vector<CStringArray>& rows) override;
    bool HasAdjustments(const qv::SymbolData& data) override;
    void Exchanges(std::vector<QVExchRecord>& out) override;
    const std::vector<qv::FixPageDef>& FixPages() override;
    std::vector<qv::FixPageLine> RenderFixPage(int index, const std::vector<const qv::SymbolData*>& members) override;
    std::vector<std::string> InfoPages(const qv::SymbolStatic& st) override;
    bool CompanyFactsOf(std::string_view id, std::string_view industry, qv::CompanyFacts* out) override;
    void QueueSymbolNotify(int kind, const qv::SymbolData& data, int value16, int date) override;
    void QueueValueNotify(int kind, int value16) override;

    // ---- exchange rights ----
    // Exchanges granted for real-time data (VDRTSetExch) and for history and
    // stored data (VDSetExch): exchange id to level. Unset: every exchange.
    bool SetRights(const char* text, bool realTime);
    bool RtGranted(int index, bool setError = true);   // false with the last error set
    bool DbGranted(int index, bool setError = true);
    std::optional<std::map<int, int>> rtRights, dbRights;

    // ---- data index of a bar ----
    int DataIndex(int index, int freq, int date1, int time1, int date2, int time2);

    // ---- HTML data channels ----
    struct HtmlChannel {
        int refs = 0;
        std::string text;           // what was last delivered or read
        bool haveText = false;
        int64_t checked = INT64_MIN; // five-second bucket of the last check
    };
    using ChannelKey = std::tuple<std::string, std::string, std::string>;
    // The channel's data now; false (last error set) for an unknown channel.
    bool HtmlText(const ChannelKey& key, std::string& out);
    std::map<ChannelKey, HtmlChannel> htmlChannels;
    void CheckHtml(int64_t now);
    // Information table `type` as an XML document holding an HTML page.
    bool InfoXml(int type, std::string& out);

    // ---- reference-data refresh (a worker thread of the caller) ----
    bool RefreshBegin();
    bool RefreshEnd();
    bool RefreshOpen();
    void RefreshAbort();
    bool RefreshAborted() const;
    unsigned RefreshSetting(unsigned kinds);   // the kinds done
    bool RefreshExchange(int exchId);
    unsigned RefreshGroups(unsigned kinds);

    // ---- background history downloads (a worker thread of the caller) ----
    bool NewBackHist(int exchId, int kind, int item, int freq, const char* subTypes, int* object, int* count,
                     std::string& error);
    bool ExecBackHist(int object, int item, std::string& error);
    bool AbortBackHist(int object);
    // Every download's abort, as when the service closes.
    void AbortAllBackHist();
    bool ReleaseBackHist(int object);
    static constexpr int kBackHistDays = 250;        // depth of a first download of day-based data
    static constexpr int kBackHistMinuteDays = 20;   // and of minute data

    std::mutex rightsMu_;      // the rights as workers read them

    std::string lastError;
    // Counters of the frame summary: pumps that brought new market data to a
    // subscribed symbol, notifications delivered, notifications read after
    // their record was gone, and the time of the last data frame (0: none).
    int64_t framesReceived = 0;
    int64_t notesDelivered = 0;
    int64_t recordsLost = 0;
    int64_t lastFrameMs = 0;

private:
    struct Feed;
    Feed* FeedOf(const qv::SymbolData& data);
    Feed* CreateFeed(std::string_view id);
    void SetupDay(Feed& f, int tradeDate);
    void Advance(Feed& f, int64_t now, bool notify);
    void ApplyTrade(Feed& f, const market::Trade& t, int tradeDate);
    void ApplyBook(Feed& f, const market::Book& b, int secs);
    // The deal data of the trade just applied, into its tick row.
    void ApplyBillDeal(Feed& f, const market::BillDeal& deal);
    void IndexStatsRow(Feed& f, int at, int32_t price, int32_t ref, int trades);
    void ApplyMemberStats(Feed& f, int secs);
    void MemberStatsRow(Feed& f, int at);
    // An index's members at a moment (their cursors moved on to it).
    struct MemberFigures {
        int64_t byState[5] = {};          // volumes: advancing, declining, limit up, limit down, unchanged
        int32_t counts[5] = {};           // advancing, declining, unchanged, limit up, limit down
        int64_t bidTrades = 0, askTrades = 0, bidVolume = 0, askVolume = 0;
        int64_t best[4] = {}, deep[4] = {};   // bid volume, bid orders, ask volume, ask orders
    };
    struct MemberBest {
        int index;
        market::BookLevel bid, ask;
    };
    void CountMembers(Feed& f, int at, MemberFigures& out, std::vector<MemberBest>* bests);
    void ApplyCompanion(Feed& f, const market::DayTape& tape, int secs);
    void ApplyEqualWeight(Feed& f, const market::DayTape& tape, const market::Trade& t);
    void ApplyBrokers(Feed& f, const std::vector<market::BrokerEntry>& queue);
    // The dealers' standing quotes of a pioneer-board share as tick kind 9.
    void ApplyDealerQuotes(Feed& f, const std::vector<market::DealerQuote>& quotes);
    // The stepped run of the book's five levels a side with their brokers.
    void ApplyBrokerSteps(Feed& f, const market::Book& book, const std::vector<market::BrokerEntry>& queue, int secs);
    void ApplyIndexStats(Feed& f, int secs, int tradesDone, const market::DayTape& tape);
    void ApplyTrials(Feed& f, const market::DayTape& tape, int secs);
    void ApplyTrialTrades(Feed& f, const market::DayTape& tape, int secs);
    void ApplyOddLots(Feed& f, const market::DayTape& tape, int secs);
    // A Taiwan index's share of its market's turnover (field 159), and the
    // market index it is measured against (-1: none).
    int ShareMarketOf(int index) const;
    void ApplyShare(Feed& f, int secs);
    void Derive(Feed& f, int secs);
    void SetStatus(Feed& f, market::Phase phase, int secs);
    void NotifyFeed(Feed& f);
    void BuildGroups();
    void AdvanceRanking(Feed& f, int64_t now);
    // The tick kind of an industry ranking's member rows.
    static constexpr int kTickRankMembers = 28;
    // Special lists (group type 3): each one pseudo-symbol whose rows of
    // tick kind 10 name the list's members, one symbol id a row (field 105).
    static constexpr int kTickSpecialMembers = 10;
    static constexpr int kFidSpecialMember = 105;
    static constexpr int kSpecialListSize = 20;
    // The members of a special list at `now`: the Taiwan listed common
    // shares that traded on their trade date, by the list's rule.
    std::vector<std::string> SpecialMembers(int special, int64_t now, int* date, int* secs) const;
    void AdvanceSpecial(Feed& f, int64_t now);
    void AdvanceAlert(Feed& f, int64_t now);
    struct PeriodBar {
        int date = 0;                  // last trading day of the period
        int32_t open = 0, high = 0, low = 0, close = 0;
        int64_t volume = 0, volume1 = 0, volume2 = 0, turnover = 0;
        int32_t trades = 0;
    };
    // Bars of a day or longer frequency ending at endDate (0: newest), newest last.
    // Adjusted bars: the prices before each ex-date scaled by the ex-date's
    // reference over the close before it, so that the series has no jumps.
    std::vector<PeriodBar> PeriodBars(int index, int freq, int endDate, int count, int skip, bool adjusted = false);
    std::vector<QVHistData> MinuteBars(int index, int freq, int endDate, int endTime, int count, int skip);
    int LastHistDate(int index);
    // Futures price less the underlying's price at that moment, in the
    // futures' decimals (QV_MISSING for other symbols).
    int32_t BasisAt(int index, int td, int secs, int32_t price);
    // A real date on or after the first day of the symbol's history (else the
    // last error says why).
    bool HistDateOk(int index, int date);
    int HistoryStart(int index) const;
    const std::vector<int>& Days(int index, int last);
    int BucketsPerDay(int index, int minutes) const;
    std::map<std::tuple<int, int, int>, std::vector<int>> daysCache_;
    std::map<std::tuple<int, int, int>, int> countCache_;
    void PostFromWorker(int kind, int value16);
    void DeliverWorkerNotes();
    std::mutex refreshMu_;
    bool refreshOpen_ = false;
    std::atomic<bool> refreshAbort_{false};
    std::vector<std::pair<int, int>> workerNotes_;
    struct BackHist {
        int freq = 0;
        int item = 0;
        std::vector<int> symbols;
        std::atomic<bool> abort{false};
    };
    std::shared_ptr<BackHist> BackHistOf(int object);
    std::mutex backMu_;
    std::map<int, std::shared_ptr<BackHist>> backHists_;
    int nextBackHist_ = 1;
    std::map<std::tuple<int, int, int>, int> backDone_;   // (symbol, item, minute data): last date fetched
    void RunTimers(int64_t now);
    void RunBackProcs();
    void CheckNews(int64_t now);

    std::unique_ptr<const IMarket> exchange_;
    std::vector<qv::FixPageDef> fixPages_;     // FixPages, made on first use
    bool fixPagesMade_ = false;
    market::Clock* clock_ = nullptr;
    std::unique_ptr<market::Clock> ownClock_;

    std::unordered_map<std::string, std::unique_ptr<Feed>> feeds_;
    std::vector<Feed*> active_;
    std::vector<Feed*> dirty_;

    // Notification ring: fixed slots, each tagged with the handle it holds
    // (0: none yet). The slots come zeroed from calloc, whose large blocks
    // are fresh pages that are not written until a record lands in them.
    static constexpr size_t kRing = 2048;
    struct Slot {
        uint32_t handle = 0;
        int kind = 0;
        alignas(8) unsigned char bytes[512];
    };
    struct FreeSlots {
        void operator()(Slot* slots) const { std::free(slots); }
    };
    std::unique_ptr<Slot[], FreeSlots> ring_;
    uint32_t nextHandle_ = 1;
    bool handlesWrapped_ = false;     // every 32-bit handle has been issued once
    std::vector<uint32_t> pending_;      // handles not yet delivered: a ring of kRing
    size_t pendingHead_ = 0;
    size_t pendingCount_ = 0;

    std::unordered_map<int, std::vector<std::string>> lists_;
    int nextList_ = 1;

    struct BackProc {
        int handle;
        std::vector<std::string> ids;
        size_t done = 0;
        bool aborted = false;
    };
    std::vector<BackProc> backProcs_;
    int nextBackProc_ = 1;

    struct Timer {
        int id;
        int ms;
        int64_t due;
        VDTimerProc proc;
        void* context;
    };
    std::vector<Timer> timers_;
    int nextTimer_ = 1;

    int newsDate_ = 0;
    int newsSeen_ = 0;
    std::vector<market::NewsItem> newsCache_;
    int newsCacheDate_ = 0;

    std::vector<Group> groups_;
    std::unordered_map<std::string, std::vector<std::string>> rankingIds_;
};

struct QuoteService::Feed {
    std::shared_ptr<qv::SymbolData> data;
    int index = -1;               // instrument; -1 for a ranking pseudo-symbol
    std::string rankId;
    int alert = -1;               // alert pseudo-symbol: its index in the exchange's alerts
    std::vector<market::AlertEvent> alertEvents;   // the signals of its trade date
    size_t alertsDone = 0;
    int refs = 0;
    bool active = false;
    int tradeDate = 0;
    std::shared_ptr<const market::DayTape> tape;
    int tradesDone = 0;
    std::vector<market::BillDeal> billDeals;   // the deal series' deal data, one per trade of the tape
    size_t trialsDone = 0;
    size_t trialTradesDone = 0;       // Hong Kong: pre-opening trials looked at for the trade list
    bool trialTradesComplete = false;
    int64_t bookBucket = INT64_MIN;
    int64_t statBucket = INT64_MIN;
    size_t statTrades = 0;            // trades counted into statVolume
    int64_t statVolume = 0;
    bool openTrialsDone = false;      // the opening auction's trials are all in
    bool trialsComplete = false;      // the day's trials are all in
    int64_t minuteStat = INT64_MIN;
    int64_t oddMinute = INT64_MIN;
    // an index's members, followed a minute at a time (tick kinds 4-8, 19, 20)
    struct MemberCursor {
        int index = -1;
        std::shared_ptr<const market::DayTape> tape;
        int done = 0;                 // trades counted
        int64_t volume = 0;
        int64_t bidTrades = 0, askTrades = 0;
        int64_t bidVolume = 0, askVolume = 0;
    };
    std::vector<MemberCursor> members;
    int64_t memberMinute = INT64_MIN;
    int64_t snapSecs = INT64_MIN;      // a companion's last snapshot (tick kinds 11-18, 23)
    // a Taiwan index's market index, followed trade by trade for the share of
    // the market's turnover (field 159)
    int shareMarket = -1;
    std::shared_ptr<const market::DayTape> shareTape;
    int shareDone = 0;
    int64_t shareAmount = 0;
    int64_t rankBucket = INT64_MIN;
    int special = -1;             // special-list pseudo-symbol: its index in SpecialLists()
    std::vector<std::string> specialMembers;
    qv::QuoteUpdater up;
    uint64_t dirtyKinds = 0;
    uint64_t reloadKinds = 0;
    bool dirtyQuote = false;
    bool inDirty = false;
};

QuoteService* Service();     // null before VDInit
void CopyText(char* dst, size_t size, const std::string& text);
// One headline of a symbol's news (its symbol's id given) as a listing and notification 21 carry it.
QVStockNews StockNewsRecord(const std::string& symbolId, const market::NewsItem& n);
std::string Upper(std::string_view s);
// The ids of a comma-joined list, blanks around them trimmed, empty ones left out.
std::vector<std::string> SplitIds(const char* ids);

} // namespace qvq
