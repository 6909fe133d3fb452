// Reference-data refresh and background history downloads. Both run on a
// worker thread of the caller while the owning thread keeps pumping: they read
// only the simulated exchange (whose caches are locked) and hand what the
// owning thread must do to it through a locked queue.
#include "service.h"

#include <algorithm>
#include <cstdlib>

namespace qvq {

namespace {

// Dates are yyyymmdd numbers, so the larger one is the later day: a listDate of 20190614 is kept,
// while 0 or 19980302 gives 20050103.
int HistoryStartOf(const market::Instrument& in) { return std::max(20050103, in.listDate); }

} // namespace

// ---- refresh --------------------------------------------------------------------------------------

bool QuoteService::RefreshBegin() {
    // A second begin fails until RefreshEnd. Clearing the abort flag here keeps an abort aimed at
    // an earlier refresh from stopping this one.
    std::lock_guard<std::mutex> lock(refreshMu_);
    if (refreshOpen_) return false;
    refreshOpen_ = true;
    refreshAbort_ = false;
    return true;
}

bool QuoteService::RefreshEnd() {
    std::lock_guard<std::mutex> lock(refreshMu_);
    if (!refreshOpen_) return false;
    refreshOpen_ = false;
    refreshAbort_ = false;
    return true;
}

bool QuoteService::RefreshOpen() {
    std::lock_guard<std::mutex> lock(refreshMu_);
    return refreshOpen_;
}

// Only raises the flag. The refresh methods look at it before they start a kind, so a kind already
// under way is finished and still counted as done.
void QuoteService::RefreshAbort() { refreshAbort_ = true; }

bool QuoteService::RefreshAborted() const { return refreshAbort_; }

// Takes refreshMu_ itself, and a std::mutex cannot be locked twice by one thread, so no caller may
// hold it here.
void QuoteService::PostFromWorker(int kind, int value16) {
    std::lock_guard<std::mutex> lock(refreshMu_);
    workerNotes_.emplace_back(kind, value16);
}

// Kinds run in the fixed order of the list, whatever the caller asked first. With kinds 0x90000
// (exchanges and information tables) and an abort during the exchanges, the result is 0x10000; the
// caller sees the shortfall by comparing it with what was asked.
unsigned QuoteService::RefreshSetting(unsigned kinds) {
    unsigned done = 0;
    for (unsigned bit : {VDREFRESH_EXCHANGES, VDREFRESH_INFO, VDREFRESH_TICK_SIZES}) {
        if (!(kinds & bit) || RefreshAborted()) continue;
        if (bit == VDREFRESH_EXCHANGES) {
            // the exchanges and the trading calendars of their symbols
            std::vector<QVExchRecord> known;
            Exchanges(known);
            for (const QVExchRecord& e : known) PostFromWorker(VDS_TRADE_INFO, e.exchId);
        } else if (bit == VDREFRESH_INFO) {
            std::vector<CStringArray> rows;
            // Type numbers without a table are passed over. The rows themselves are not used, only
            // the fact that the table exists.
            for (int type = 1; type <= 30; ++type)
                if (InfoTable(type, rows)) PostFromWorker(VDS_INFO_DATA, type);
        } else {
            PostFromWorker(VDS_SPREAD_INFO, 0);
        }
        done |= bit;
    }
    return done;
}

// False means either an abort or an id the exchange list does not hold; in both cases nothing is
// posted.
bool QuoteService::RefreshExchange(int exchId) {
    if (RefreshAborted()) return false;
    std::vector<QVExchRecord> known;
    Exchanges(known);
    bool found = false;
    for (const QVExchRecord& e : known) found = found || e.exchId == exchId;
    if (!found) return false;
    PostFromWorker(VDS_SYMBOL_TABLE, exchId);
    return true;
}

unsigned QuoteService::RefreshGroups(unsigned kinds) {
    if (!(kinds & VDREFRESH_GROUPS) || RefreshAborted()) return 0;
    PostFromWorker(VDS_GROUP_TYPE, 1);
    return VDREFRESH_GROUPS;
}

// Delivered on the owning thread by Pump: what the workers found.
void QuoteService::DeliverWorkerNotes() {
    // The queue is swapped out under the lock and worked through after it is released, so workers
    // can go on posting meanwhile. What they add then waits for the next call, and the order of
    // posting is kept.
    std::vector<std::pair<int, int>> notes;
    {
        std::lock_guard<std::mutex> lock(refreshMu_);
        notes.swap(workerNotes_);
    }
    for (const auto& [kind, value] : notes) QueueValueNotify(kind, value);
}

// ---- background history -------------------------------------------------------------------------------

bool QuoteService::NewBackHist(int exchId, int kind, int item, int freq, const char* subTypes, int* object, int* count,
                               std::string& error) {
    // All arguments are checked before anything is registered; *object and *count are written only
    // on success.
    if (QVBaseFrequency(freq) == 0) {
        error = "unknown frequency " + std::to_string(freq);
        return false;
    }
    const bool bars = item == VDBACKHIST_BARS;
    if (!bars && item != 11 && item != 12 && item != 14 && item != 15 && item != 16 && item != 22 && item != 59) {
        error = "unknown history item " + std::to_string(item);
        return false;
    }
    if (!bars && (QVBaseFrequency(freq) < FREQ_DAY || QVBaseFrequency(freq) > FREQ_MONTH)) {
        error = "indicator data come by day, week or month";
        return false;
    }
    std::vector<int> subs;
    for (const std::string& s : SplitIds(subTypes)) {
        char* end = nullptr;
        long v = std::strtol(s.c_str(), &end, 10);
        // The whole item has to be a number: "12" passes, while "12x" leaves end at the x and is
        // refused.
        if (*end) {
            error = "sub type \"" + s + "\" is not a number";
            return false;
        }
        subs.push_back(static_cast<int>(v));
    }
    auto obj = std::make_shared<BackHist>();
    obj->freq = freq;
    obj->item = item;
    const auto& all = exchange_->Instruments();
    for (size_t i = 0; i < all.size(); ++i) {
        const market::Instrument& in = all[i];
        if (in.exch != exchId || in.symbolType != kind) continue;
        if (!subs.empty() && std::find(subs.begin(), subs.end(), in.subType) == subs.end()) continue;
        // Positions in Instruments() are stored, not ids. ExecBackHist hands them to
        // exchange_->At, so they must keep meaning the same instrument for the object's lifetime.
        obj->symbols.push_back(static_cast<int>(i));
    }
    if (obj->symbols.empty()) {
        error = "no symbol of kind " + std::to_string(kind) + " on exchange " + std::to_string(exchId);
        return false;
    }
    std::lock_guard<std::mutex> lock(backMu_);
    int handle = nextBackHist_++;
    backHists_.emplace(handle, obj);
    *object = handle;
    *count = static_cast<int>(obj->symbols.size());
    return true;
}

// Returns a shared reference, so a worker can keep using the object after ReleaseBackHist has
// erased it from the map.
std::shared_ptr<QuoteService::BackHist> QuoteService::BackHistOf(int object) {
    std::lock_guard<std::mutex> lock(backMu_);
    auto it = backHists_.find(object);
    return it == backHists_.end() ? nullptr : it->second;
}

bool QuoteService::ReleaseBackHist(int object) {
    std::lock_guard<std::mutex> lock(backMu_);
    auto it = backHists_.find(object);
    if (it == backHists_.end()) return false;
    it->second->abort = true;       // a download still running stops
    backHists_.erase(it);
    return true;
}

bool QuoteService::ExecBackHist(int object, int item, std::string& error) {
    std::shared_ptr<BackHist> obj = BackHistOf(object);
    if (!obj) {
        error = "unknown history object";
        return false;
    }
    if (item < 0 || item >= static_cast<int>(obj->symbols.size())) {
        error = "history object has no item " + std::to_string(item);
        return false;
    }
    // `item` counts within the object's own list; `index` is the instrument's position at the
    // exchange.
    const int index = obj->symbols[static_cast<size_t>(item)];
    const market::Instrument& in = exchange_->At(index);
    {
        // With no rights set the check is skipped; a set but empty list refuses every exchange.
        // The lock ends with this block, before the long download.
        std::lock_guard<std::mutex> lock(rightsMu_);
        if (dbRights && !dbRights->count(in.exch)) {
            error = "\"" + in.id + "\": history of exchange " + std::to_string(in.exch) + " is not granted";
            return false;
        }
    }
    const int base = QVBaseFrequency(obj->freq);
    // the last closed trade date, and where the last download of this
    // symbol and frequency ended: only the days since are fetched
    const int64_t now = NowMs();
    // A trade date still in progress is not fetched, because its data would be marked as done
    // while incomplete. Until its phase is Closed, the previous trading day is the last one taken.
    int td = exchange_->TradeDateAt(index, now);
    int64_t rel = now - market::ExchangeMs(td, 0);
    int last = exchange_->PhaseAt(index, td, static_cast<int>(rel / 1000)) == market::Phase::Closed
                   ? td
                   : exchange_->PrevTradingDay(index, td);
    if (in.expiry && (in.kind == market::Kind::Option || in.kind == market::Kind::Warrant || in.listDate) && last > in.expiry)
        last = in.expiry;
    const bool minutes = base == FREQ_TICK || QVFrequencyMinutes(base) > 0;
    const int depth = base == FREQ_TICK ? 1 : (minutes ? kBackHistMinuteDays : kBackHistDays);
    // Daily, weekly and monthly requests for one item share a mark, since all of them read the
    // same daily data.
    const auto key = std::make_tuple(index, obj->item, minutes ? 1 : 0);
    int from;
    {
        std::lock_guard<std::mutex> lock(backMu_);
        auto it = backDone_.find(key);
        from = it == backDone_.end() ? 0 : exchange_->NextTradingDay(index, it->second);
    }
    int first = last;
    // Counting starts at 1 because `last` is itself one of the days: a depth of 1 leaves first
    // equal to last, a depth of 20 steps back 19 trading days, or fewer when the history start is
    // reached.
    for (int n = 1; n < depth && first > HistoryStartOf(in); ++n) first = exchange_->PrevTradingDay(index, first);
    // On a repeat with nothing new, `from` is the trading day after `last`, so the loop below does
    // not run and the call succeeds at once.
    if (from > first) first = from;
    for (int d = first; d <= last; d = exchange_->NextTradingDay(index, d)) {
        // Checked once per day, so a stop takes effect after the day in progress. Returning here
        // leaves backDone_ untouched, and the next download begins from the old mark.
        if (obj->abort) {
            error = "the history download was stopped";
            return false;
        }
        if (!exchange_->IsListed(index, d)) continue;
        if (minutes) exchange_->Tape(index, d);
        else exchange_->Daily(index, d);
    }
    std::lock_guard<std::mutex> lock(backMu_);
    int& done = backDone_[key];
    // Two workers may finish the same key out of order; the maximum keeps the mark from moving
    // back, so 20240108 stays when 20240105 arrives later.
    done = std::max(done, last);
    return true;
}

bool QuoteService::AbortBackHist(int object) {
    std::shared_ptr<BackHist> obj = BackHistOf(object);
    if (!obj) return false;
    // The object stays registered and must still be released. None of these methods lowers the
    // flag again, so later downloads through the same object stop too.
    obj->abort = true;
    return true;
}

// Raises the flags without waiting: running downloads may still be finishing their current day
// when this returns.
void QuoteService::AbortAllBackHist() {
    std::lock_guard<std::mutex> lock(backMu_);
    for (auto& entry : backHists_) entry.second->abort = true;
}

} // namespace qvq
