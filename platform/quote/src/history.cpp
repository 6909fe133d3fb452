// History, stored data, past days, server indicator data and tables.
#include "service.h"

#include "market/marketdata.h"
#include "market/tickrules.h"
#include "qvstock/calcengine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace qvq {

namespace {

constexpr int kHistoryStart = 20050103;     // first date of daily history
// Limits both the walk of MinuteBars and the count of HistCount. DataIndex in channels.cpp uses
// the same number, and the three must agree for bar positions to match.
constexpr int kMinuteHistoryDays = 1250;     // about five years of minute bars

// Folds seconds relative to the trade date's midnight into one day: -1, the last second of the
// evening before, becomes 86399 and then 235959.
int Hhmmss(int secs) {
    int s = ((secs % 86400) + 86400) % 86400;
    return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60;
}

// Two days belong to the same bar when their keys are equal. The year is part of the quarter and
// half-year keys so that neighbouring years stay apart: 20241231 has the quarter key 20243 and
// 20250102 has 20250.
int PeriodKey(int freq, int date) {
    switch (freq) {
    case FREQ_WEEK: {
        int dn = market::DayNumber(date);
        int w = market::Weekday(date);
        // Going back to Monday keeps a week whole across a month or year end: 20241230 and
        // 20250102 share the key of Monday 20241230. Sunday, weekday 0, goes back (0 + 6) % 7 = 6
        // days.
        return dn - (w + 6) % 7;            // Monday of the week
    }
    case FREQ_MONTH: return date / 100;
    case FREQ_QUARTER: return date / 10000 * 10 + (date / 100 % 100 - 1) / 3;
    case FREQ_HALF_YEAR: return date / 10000 * 10 + (date / 100 % 100 - 1) / 6;
    case FREQ_YEAR: return date / 10000;
    default: return date;
    }
}

// Trading days a period can hold, at most about.
int DaysPerPeriod(int freq) {
    // PeriodBars sizes its fetches by these numbers. An estimate that is too low does not lose
    // bars, it leads to another fetch.
    switch (freq) {
    case FREQ_WEEK: return 5;
    case FREQ_MONTH: return 23;
    case FREQ_QUARTER: return 66;
    case FREQ_HALF_YEAR: return 131;
    case FREQ_YEAR: return 262;
    default: return 1;
    }
}

// Prints a price held as an integer scaled by 10^decimals, with "--" for a missing one: 12345 with
// 2 decimals is "123.45". Nine decimals is the limit because 10^9 is the largest power of ten an
// int can hold.
std::string PriceText(int price, int decimals) {
    if (price == market::kNone || price == QV_MISSING) return "--";
    decimals = std::clamp(decimals, 0, 9);
    char buf[48];
    int p = 1;
    for (int i = 0; i < decimals; ++i) p *= 10;
    // The sign is printed by itself, since the whole part of -5 with 2 decimals is 0 and would
    // lose it: "-0.05". The fraction is padded with zeros to the number of decimals.
    if (decimals > 0) std::snprintf(buf, sizeof buf, "%s%d.%0*d", price < 0 ? "-" : "", std::abs(price) / p, decimals, std::abs(price) % p);
    else std::snprintf(buf, sizeof buf, "%d", price);
    return buf;
}

CString Num(long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return CString(buf);
}

} // namespace

// An instrument listed later than kHistoryStart begins on its listing date; a listDate of 0 leaves
// the common start.
int QuoteService::HistoryStart(int index) const {
    const market::Instrument& in = exchange_->At(index);
    return std::max(kHistoryStart, in.listDate);
}

// Checks the form of the date and the lower end of the history. The upper end is left to the
// callers, which compare with LastHistDate themselves.
bool QuoteService::HistDateOk(int index, int date) {
    if (!market::IsValidDate(date)) {
        lastError = "invalid date " + std::to_string(date);
        return false;
    }
    if (date < HistoryStart(index)) {
        lastError = "no history before " + std::to_string(HistoryStart(index));
        return false;
    }
    return true;
}

// The newest day whose bars are final: the current trade date once its phase is Closed, otherwise
// the trading day before. All history is cut here, so a running day never shows up as a finished
// bar.
int QuoteService::LastHistDate(int index) {
    const IMarket& ex = *exchange_;
    int64_t now = NowMs();
    int td = ex.TradeDateAt(index, now);
    int64_t rel = now - market::ExchangeMs(td, 0);
    int secs = static_cast<int>(rel / 1000);
    int last = ex.PhaseAt(index, td, secs) == market::Phase::Closed ? td : ex.PrevTradingDay(index, td);
    const market::Instrument& in = ex.At(index);
    // A contract that has expired gets no days after its expiry. An expiry of 0 means there is
    // none to apply.
    if ((in.kind == market::Kind::Option || in.kind == market::Kind::Warrant || in.listDate) && in.expiry && last > in.expiry)
        last = in.expiry;
    return last;
}

// Lists the trading days from the start of the history to last, oldest first. Instruments with the
// same calendar and the same start share an entry. The result refers into the cache, so finish
// with it before asking for the days of another calendar or range.
const std::vector<int>& QuoteService::Days(int index, int last) {
    const market::Instrument& in = exchange_->At(index);
    int start = HistoryStart(index);
    auto key = std::make_tuple(static_cast<int>(in.calendar), start, last);
    auto it = daysCache_.find(key);
    if (it != daysCache_.end()) return it->second;
    std::vector<int> days;
    // An instrument that starts after the last closed day has no days, and the empty list is
    // cached as well.
    if (last >= start) {
        int d = exchange_->IsTradingDay(index, start) ? start : exchange_->NextTradingDay(index, start);
        while (d <= last) {
            days.push_back(d);
            d = exchange_->NextTradingDay(index, d);
        }
    }
    // The whole cache is dropped when it has grown past 64 entries, which ends the life of lists
    // returned earlier. It must happen before the new entry goes in, so that the reference
    // returned below stays good.
    if (daysCache_.size() > 64) daysCache_.clear();
    return daysCache_.emplace(key, std::move(days)).first->second;
}

// Counts the bar positions one day takes, including those in which nothing trades. The buckets
// must be formed exactly as in DataIndex, which multiplies by the same number to get a bar's
// position.
int QuoteService::BucketsPerDay(int index, int minutes) const {
    const market::Instrument& in = exchange_->At(index);
    // Besides ruling out a division by zero, this protects the use of the last session further
    // down.
    if (minutes <= 0 || in.sessions.empty()) return 0;
    std::vector<int> buckets;
    // The start of the bucket that holds a time, measured from the session's start. The division
    // drops the remainder: with 5 minutes and a start of 32400, the time 32820 gives 32400 + 420 /
    // 300 * 300 = 32700.
    auto bucketOf = [&](const market::Session& s, int secs) { return s.start + (secs - s.start) / (minutes * 60) * minutes * 60; };
    for (const market::Session& s : in.sessions) {
        for (int m = s.start; m < s.end; m += 60) {
            int b = bucketOf(s, m);
            // Minutes are walked in order, so a repeated bucket can only be the last one added.
            if (buckets.empty() || buckets.back() != b) buckets.push_back(b);
        }
    }
    if (in.closeTime != market::kNone) {
        int b = bucketOf(in.sessions.back(), in.closeTime);
        // The closing bucket is searched for in the whole list and added once at most. A session
        // from 09:00 to 13:25 has 53 buckets of 5 minutes, and a close at 13:30 makes it 54.
        if (std::find(buckets.begin(), buckets.end(), b) == buckets.end()) buckets.push_back(b);
    }
    return static_cast<int>(buckets.size());
}

// Builds up to count bars, walking back day by day from endDate or the last closed day and merging
// the days of equal PeriodKey. The newest skip periods are left out. The result is oldest first;
// each bar carries the date of the newest day merged into it, and an endDate inside a period gives
// a bar of the days up to it.
std::vector<QuoteService::PeriodBar> QuoteService::PeriodBars(int index, int freq, int endDate, int count, int skip,
                                                              bool adjusted) {
    std::vector<PeriodBar> out;
    if (count <= 0) return out;
    int last = LastHistDate(index);
    // ex-dates up to the newest day, newest first, and the factor of the day walked
    std::vector<market::CorporateAction> actions;
    if (adjusted) actions = exchange_->CorporateActions(index, HistoryStart(index), last);
    // The actions are used from the back of the list as the walk moves into the past, so they have
    // to be in ascending order of date.
    size_t nextAction = actions.size();    // actions[nextAction - 1] is the newest not yet passed
    double factor = 1.0;
    auto scale = [&](int32_t p) {
        // Prices are scaled and rounded to whole price units. The mark for a missing price must
        // pass unchanged, or it would turn into an ordinary number. Volumes are not scaled.
        return factor == 1.0 || p == market::kNone ? p : static_cast<int32_t>(std::lround(p * factor));
    };
    const std::vector<int>& days = Days(index, last);
    int end = last;
    // An endDate after the last closed day does not extend the history.
    if (endDate > 0 && endDate < last) end = endDate;
    // Points just behind the newest day not after the end. If the end is a day without trading,
    // the walk begins at the trading day before it.
    auto pos = std::upper_bound(days.begin(), days.end(), end);
    int key = 0;
    bool open = false;
    int skipped = 0;
    PeriodBar bar;
    // Closes the period being built. It first uses up the periods to be skipped and only then
    // delivers. With no period open it does nothing, so it can be called before the first one.
    auto finish = [&]() {
        if (!open) return;
        open = false;
        if (skipped < skip) { ++skipped; return; }
        out.push_back(bar);
    };
    // The daily bars are fetched ahead, as many days as the bars still wanted
    // can take, so that a walk over years makes its days side by side.
    std::vector<market::DailyBar> ahead;          // the bars of the days from aheadFrom to the walk's last
    // Equal to the starting point, so that the first turn of the loop finds its batch used up and
    // fetches one.
    auto aheadFrom = pos;
    for (auto it = pos; it != days.begin() && static_cast<int>(out.size()) < count;) {
        if (it == aheadFrom) {
            // The periods still to deliver plus those still to skip. It is computed in 64 bits
            // because it is multiplied by the days of a period next.
            const int64_t wanted = count - static_cast<int64_t>(out.size()) + std::max(0, skip - skipped);
            // Ten weekly bars ask for 10 * 5 + 1 = 51 days; the extra one is there to reach the
            // day of an older period that closes the last bar. The fetch never goes below the
            // first day.
            aheadFrom = it - std::min<int64_t>(wanted * DaysPerPeriod(freq) + 1, it - days.begin());
            ahead = exchange_->Dailies(index, std::vector<int>(aheadFrom, it));
        }
        --it;
        int d = *it;
        // Each action applies to the days before its own date, not to that date itself. With a
        // previous close of 10000 and a reference of 9500, a close of 10000 on the day before
        // becomes 9500. Factors multiply up over older actions, and several can be passed in one
        // step.
        while (nextAction > 0 && actions[nextAction - 1].date > d) {
            const market::CorporateAction& a = actions[--nextAction];
            factor *= static_cast<double>(a.ref) / a.prevClose;
        }
        // Relies on one bar for each requested day, in the order of the days.
        market::DailyBar db = ahead[static_cast<size_t>(it - aheadFrom)];
        // A day without a bar adds nothing to its period. The actions above are handled before
        // this, so that such a day does not hold back the factor.
        if (!db.date || db.open == market::kNone) continue;
        db.open = scale(db.open);
        db.high = scale(db.high);
        db.low = scale(db.low);
        db.close = scale(db.close);
        int k = PeriodKey(freq, d);
        // A day with another key completes the newer period and starts its own. open is tested
        // first because key has no meaning before the first period.
        if (!open || k != key) {
            finish();
            // Checked after delivery and before the new period is opened, so nothing is left open
            // for the finish after the loop to add.
            if (static_cast<int>(out.size()) >= count) break;
            key = k;
            open = true;
            bar = PeriodBar{};
            bar.date = d;
            // The first day met is the newest of the period, so its close is the period's close
            // and is never replaced.
            bar.close = db.close;
            bar.high = db.high;
            bar.low = db.low;
        }
        bar.open = db.open;                    // walking backwards: the earliest day's open wins
        bar.high = std::max(bar.high, db.high);
        bar.low = std::min(bar.low, db.low);
        bar.volume += db.volume;
        bar.volume1 += db.volume1;
        bar.volume2 += db.volume2;
        bar.turnover += db.turnover;
        bar.trades += db.trades;
    }
    // When the days run out before enough bars are found, the oldest period is still open and has
    // to be delivered here.
    if (static_cast<int>(out.size()) < count) finish();
    std::reverse(out.begin(), out.end());
    return out;
}

// Makes minute bars of the given length from the one-minute bars of each day's tape. It goes back
// day by day, newest bar first, until count bars are found or the minute history ends, and turns
// the result round at the end. skip leaves out the newest bars.
std::vector<QVHistData> QuoteService::MinuteBars(int index, int freq, int endDate, int endTime, int count, int skip) {
    std::vector<QVHistData> newestFirst;
    int minutes = QVFrequencyMinutes(freq);
    if (minutes <= 0 || count <= 0) return newestFirst;
    const market::Instrument& in = exchange_->At(index);
    int last = LastHistDate(index);
    const std::vector<int>& days = Days(index, last);
    int end = endDate > 0 && endDate < last ? endDate : last;
    auto pos = std::upper_bound(days.begin(), days.end(), end);
    int walked = 0;
    int skipped = 0;
    // Days without a tape also count towards the limit, so the reach is measured in trading days
    // and not in days with data.
    for (auto it = pos; it != days.begin() && static_cast<int>(newestFirst.size()) < count && walked < kMinuteHistoryDays;) {
        --it;
        ++walked;
        int d = *it;
        auto tape = exchange_->Tape(index, d);
        if (!tape) continue;
        // buckets of the day, aligned to the start of their session
        std::vector<QVHistData> dayBars;
        auto bucketOf = [&](int secs) {
            // A time inside a session uses that session. One before the first session uses the
            // first, and other times outside the sessions, such as a closing trade after the end,
            // use the last.
            const market::Session* s = &in.sessions.back();
            for (const market::Session& c : in.sessions)
                if (secs >= c.start && secs < c.end) { s = &c; break; }
            if (secs < in.sessions.front().start) s = &in.sessions.front();
            int rel = secs - s->start;
            // Rounds down for times before the session's start as well. With 5 minutes, 60 seconds
            // before the start gives -((60 + 299) / 300) = -1, the bucket that begins 300 seconds
            // before the session.
            int b = rel >= 0 ? rel / (minutes * 60) : -((-rel + minutes * 60 - 1) / (minutes * 60));
            return s->start + b * minutes * 60;
        };
        int lastBucket = INT32_MIN;
        for (const market::Bar& m : tape->minutes) {
            int b = bucketOf(m.secs);
            // The minutes come in order of time, so comparing with the bucket before is enough to
            // know when a new bar starts. lastBucket begins at a value no bucket has.
            if (b != lastBucket) {
                QVHistData h{};
                h.tradeDate = d;
                // A bucket before midnight of the trade date belongs by the calendar to the
                // trading day before, while tradeDate keeps the day it is counted to.
                h.date = b < 0 ? exchange_->PrevTradingDay(index, d) : d;
                h.time = Hhmmss(b);
                h.open = m.open;
                h.high = m.high;
                h.low = m.low;
                h.close = m.close;
                h.volume = static_cast<double>(m.volume);
                dayBars.push_back(h);
                lastBucket = b;
            } else {
                QVHistData& h = dayBars.back();
                // Later minutes of the bucket widen the range, move the close and add volume; the
                // open stays that of the first minute.
                h.high = std::max(h.high, m.high);
                h.low = std::min(h.low, m.low);
                h.close = m.close;
                h.volume += static_cast<double>(m.volume);
            }
        }
        // Numbered within the whole day before anything is cut, so a bar has the same seq whatever
        // count, skip or end time is asked for.
        for (size_t k = 0; k < dayBars.size(); ++k) dayBars[k].seq = static_cast<int32_t>(k);
        for (auto b = dayBars.rbegin(); b != dayBars.rend() && static_cast<int>(newestFirst.size()) < count; ++b) {
            // the end time cuts the day asked for; when that day is still
            // running, the last closed day comes whole
            if (d == endDate && endTime > 0 && b->time > endTime && b->date == d) continue;
            // Skipping starts after the cut by the end time, so skip counts bars before that time
            // and not bars of the full day.
            if (skipped < skip) { ++skipped; continue; }
            newestFirst.push_back(*b);
        }
    }
    std::reverse(newestFirst.begin(), newestFirst.end());
    return newestFirst;
}

// Counts the bars a symbol has in a frequency; 0 also stands for an unknown index or frequency or
// a right that is missing. The bar positions of DataIndex refer to this count.
int QuoteService::HistCount(const qv::SymbolData& data, int freq) {
    int index = data.Static().index;
    int base = QVBaseFrequency(freq);
    if (index < 0 || base == 0 || !DbGranted(index)) return 0;
    int last = LastHistDate(index);
    // The last closed day is part of the key, so a cached count stops being used as soon as
    // another day closes.
    auto key = std::make_tuple(index, base, last);
    auto it = countCache_.find(key);
    if (it != countCache_.end()) return it->second;
    const std::vector<int>& days = Days(index, last);
    int n = 0;
    const market::Instrument& in = exchange_->At(index);
    if (base == FREQ_TICK) {
        // The tick history consists of the trades of the last closed day alone.
        auto tape = days.empty() ? nullptr : exchange_->Tape(index, days.back());
        n = tape ? static_cast<int>(tape->trades.size()) : 0;
    } else if (int minutes = QVFrequencyMinutes(base)) {
        // No more days than MinuteBars is willing to walk back.
        int d = std::min<int>(static_cast<int>(days.size()), kMinuteHistoryDays);
        if (in.kind == market::Kind::Option || in.kind == market::Kind::Warrant) {
            // short-lived and sparse: count the bars themselves
            n = static_cast<int>(MinuteBars(index, freq, 0, 0, 1 << 20, 0).size());
        } else {
            // Days times bar positions: 1250 days of 54 buckets give 67500. Buckets without a
            // trade are included, as in the positions of DataIndex.
            n = d * BucketsPerDay(index, minutes);
        }
    } else if (base == FREQ_DAY) {
        n = static_cast<int>(days.size());
    } else {
        int key2 = 0;
        bool first = true;
        // Counts the changes of the period key. The flag makes the first day count whatever its
        // key is.
        for (int d : days) {
            int k = PeriodKey(base, d);
            if (first || k != key2) { ++n; key2 = k; first = false; }
        }
    }
    // Bounds the memory by starting over; the counts can be worked out again at any time.
    if (countCache_.size() > 4096) countCache_.clear();
    countCache_.emplace(key, n);
    return n;
}

// The last closed day answers for every frequency. 0 means the symbol has no index.
int QuoteService::HistAckDate(const qv::SymbolData& data, int freq) {
    (void)freq;
    int index = data.Static().index;
    return index < 0 ? 0 : LastHistDate(index);
}

// The common entry for history of any frequency: ticks come from HistTicks, minutes from
// MinuteBars, and days and longer periods from PeriodBars. All three are brought into the same
// record, oldest first, and the number of records is returned.
int QuoteService::HistBars(const qv::SymbolData& data, int freq, int endDate, int endTime, int count, int skip,
                           std::vector<QVHistData>& out) {
    out.clear();
    int index = data.Static().index;
    int base = QVBaseFrequency(freq);
    if (index < 0 || base == 0 || count <= 0 || !DbGranted(index)) return 0;
    // An endDate of 0 is allowed and means up to the newest closed day.
    if (endDate > 0 && !market::IsValidDate(endDate)) {
        lastError = "invalid date " + std::to_string(endDate);
        return 0;
    }
    // A trade becomes a bar whose four prices are all its own price. endTime has no effect on
    // ticks.
    if (base == FREQ_TICK) {
        std::vector<QVHistTick> ticks;
        HistTicks(data, endDate, count, skip, ticks);
        for (const QVHistTick& t : ticks) {
            QVHistData h{};
            h.tradeDate = t.date;
            h.date = t.date2;
            h.time = t.time;
            h.volume = t.volume;
            h.seq = t.seq;
            h.open = h.high = h.low = h.close = t.price;
            out.push_back(h);
        }
        return static_cast<int>(out.size());
    }
    if (QVFrequencyMinutes(base)) {
        out = MinuteBars(index, base, endDate, endTime, count, skip);
        return static_cast<int>(out.size());
    }
    // Whether prices are adjusted is read from the frequency asked for, because what is passed on
    // to PeriodBars is its base.
    const bool adjusted = freq == FREQ_ADJ_DAY || freq == FREQ_ADJ_WEEK || freq == FREQ_ADJ_MONTH;
    std::vector<PeriodBar> bars = PeriodBars(index, base, endDate, count, skip, adjusted);
    for (size_t i = 0; i < bars.size(); ++i) {
        QVHistData h{};
        h.tradeDate = bars[i].date;
        h.date = bars[i].date;
        h.time = 0;
        h.volume = static_cast<double>(bars[i].volume);
        // Here seq is the place in this answer, starting at 0, unlike minute bars and ticks, where
        // it is the place within the day.
        h.seq = static_cast<int32_t>(i);
        h.open = bars[i].open;
        h.high = bars[i].high;
        h.low = bars[i].low;
        h.close = bars[i].close;
        out.push_back(h);
    }
    return static_cast<int>(out.size());
}

// Delivers trades of one closed day, the last one if date is 0. count and skip are reckoned from
// the end of the day, but the trades come out in order of time.
int QuoteService::HistTicks(const qv::SymbolData& data, int date, int count, int skip, std::vector<QVHistTick>& out) {
    out.clear();
    int index = data.Static().index;
    if (index < 0 || count <= 0 || !DbGranted(index)) return 0;
    const int last = LastHistDate(index);
    int d = date > 0 ? date : last;
    if (!HistDateOk(index, d)) return 0;
    if (d > last) return 0;      // the running day is not over, a day to come has no trades yet
    auto tape = exchange_->Tape(index, d);
    if (!tape) return 0;
    int n = static_cast<int>(tape->trades.size());
    // With 1000 trades, a skip of 100 and a count of 50, endPos is 900 and startPos 850, so trades
    // 850 to 899 are delivered. Too large a skip leaves an empty range, and a negative one counts
    // as 0.
    int endPos = std::max(0, n - std::max(0, skip));
    int startPos = std::max(0, endPos - count);
    for (int i = startPos; i < endPos; ++i) {
        const market::Trade& t = tape->trades[static_cast<size_t>(i)];
        QVHistTick h{};
        h.date = d;
        // date is the trade date and date2 the calendar date; they differ for trades of the
        // evening session before.
        h.date2 = t.secs < 0 ? exchange_->PrevTradingDay(index, d) : d;
        h.time = Hhmmss(t.secs);
        h.volume = t.volume;
        // The position in the whole day, which does not change with count or skip.
        h.seq = i;
        h.price = t.price;
        out.push_back(h);
    }
    return static_cast<int>(out.size());
}

// Gives the one-minute bars of a day. The trade date that the symbol's data stands at is read from
// its live series, other days from the exchange's tape.
int QuoteService::DayMinutes(const qv::SymbolData& data, int date, std::vector<QVMinTick>& out) {
    out.clear();
    int index = data.Static().index;
    if (index < 0) return 0;
    if (date == data.tradeDate) {
        const qv::TickSeries* s = data.Ticks(TICK_MINUTE_BARS);
        if (!s) return 0;
        int prevDay = data.Field(FID_FIRST_DAY);
        const auto& sessions = data.Static().sessions;
        // A first session whose start is later than its end runs over midnight. Its hhmm start is
        // turned into seconds: 1500 gives 15 * 3600 = 54000. -1 means there is no such session.
        int nightOpen = !sessions.empty() && sessions.front().first > sessions.front().second
                            ? (sessions.front().first / 100) * 3600 + (sessions.front().first % 100) * 60
                            : -1;
        for (int i = 0; i < s->Count(); ++i) {
            QVMinTick m{};
            m.secs = s->Get(i, 0);
            // The live series keeps seconds of the day without a sign, so the evening part is
            // recognised by being at or after the night opening. It is dated to the day before if
            // that day is known.
            m.date = nightOpen >= 0 && m.secs >= nightOpen && prevDay != QV_MISSING ? prevDay : date;
            m.open = s->Get(i, 1);
            m.high = s->Get(i, 2);
            m.low = s->Get(i, 3);
            m.close = s->Get(i, 4);
            m.volume = s->Get(i, 5);
            m.seq = i;
            out.push_back(m);
        }
        return static_cast<int>(out.size());
    }
    // A past day needs the history right and has to lie between the start of the history and the
    // last closed day.
    if (!DbGranted(index) || !HistDateOk(index, date) || date > LastHistDate(index)) return 0;
    auto tape = exchange_->Tape(index, date);
    if (!tape) return 0;
    int seq = 0;
    for (const market::Bar& b : tape->minutes) {
        QVMinTick m{};
        m.date = b.secs < 0 ? exchange_->PrevTradingDay(index, date) : date;
        // The date is taken from the sign of the seconds first; then they are folded into one day,
        // so -32400 becomes 54000.
        m.secs = ((b.secs % 86400) + 86400) % 86400;
        m.open = b.open;
        m.high = b.high;
        m.low = b.low;
        m.close = b.close;
        // The tape's volume has 64 bits and the record's 32, so it is capped rather than allowed
        // to wrap.
        m.volume = static_cast<int32_t>(std::min<int64_t>(b.volume, INT32_MAX));
        m.seq = seq++;
        out.push_back(m);
    }
    return static_cast<int>(out.size());
}

// Tells whether an indicator type exists for this kind of instrument and how many values each of
// its records has. TARecords calls it first. A type added here must deliver the same number of
// values per date there, because the reader splits the flat list by it.
bool QuoteService::TASupported(const qv::SymbolData& data, int type, int freq, int* format) {
    int index = data.Static().index;
    int base = QVBaseFrequency(freq);
    // Indicator data exists for periods from a day to a year and not for the adjusted frequencies.
    // The range test relies on the order of the FREQ_ constants.
    if (index < 0 || base < FREQ_DAY || base > FREQ_YEAR || base == FREQ_ADJ_DAY || base == FREQ_ADJ_WEEK ||
        base == FREQ_ADJ_MONTH)
        return false;
    int fmt = 0;
    const market::Instrument& in = exchange_->At(index);
    switch (type) {
    case 11: case 12: case 15: fmt = 2; break;
    case 14: fmt = 3; break;
    case 16: fmt = 1; break;
    // the opening bid/ask of a day: the book's five-level totals at the
    // close, or an index's bid and ask statistics
    case 13: fmt = in.kind == market::Kind::Fx ? 0 : 2; break;
    // One value for shares, futures and options: the lots in issue or the open interest, as
    // TARecords fills it.
    case 22: fmt = in.kind == market::Kind::Future || in.kind == market::Kind::Option || in.kind == market::Kind::Stock ? 1 : 0; break;
    // the investors' series of a share (margin, institutions, major
    // players, valuations); the institutions' trading of the market too
    case 1: fmt = in.kind == market::Kind::Stock ? 4 : 0; break;
    case 2: case 3: case 4: case 5: fmt = in.kind == market::Kind::Stock || in.kind == market::Kind::Index ? 3 : 0; break;
    case 6: case 7: fmt = in.kind == market::Kind::Stock ? 3 : 0; break;
    case 9: case 60: fmt = in.kind == market::Kind::Stock ? 4 : 0; break;
    case 74: fmt = in.kind == market::Kind::Stock ? 1 : 0; break;   // the major players' cost per share
    case 23: fmt = in.kind == market::Kind::Warrant ? 1 : 0; break;  // the issuer's net buying of a warrant
    case 24: fmt = in.kind == market::Kind::Stock ? 1 : 0; break;    // the volume of a share's warrants
    case 27: fmt = 4; break;   // the bars of a compared symbol (named by the request's text)
    // the financial, commodity, option and economic series of a code
    case 41: case 57: case 58: case 63: fmt = 1; break;
    // the institutions' futures and options positions of the market: on
    // the index and on its futures
    case 64: case 78: fmt = in.kind == market::Kind::Future || in.kind == market::Kind::Index ? 4 : 0; break;
    case 65: case 66: case 76: case 77: case 79: case 80: case 81: case 82:
        fmt = in.kind == market::Kind::Future || in.kind == market::Kind::Index ? 2 : 0;
        break;
    case 75: fmt = in.kind == market::Kind::Future || in.kind == market::Kind::Index ? 1 : 0; break;
    // the values of an option or a warrant: theoretical price, volatilities,
    // Greeks, gearing, hedge and exercise ratios
    case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 39: case 40:
        // These values are worked out from the underlying's price, so the instrument must be
        // linked to one.
        fmt = (in.kind == market::Kind::Option || in.kind == market::Kind::Warrant) && in.underlying >= 0 ? 1 : 0;
        break;
    case 10: case 20: case 61: fmt = in.kind == market::Kind::Stock ? 1 : 0; break;
    // the trading power's buying and selling, the institutions' trading and
    // holdings of a share and the holdings by the size of the holder
    case 62: case 68: case 69: case 70: case 71: fmt = in.kind == market::Kind::Stock ? 2 : 0; break;
    case 67: fmt = in.kind == market::Kind::Stock || in.kind == market::Kind::Index ? 3 : 0; break;
    case 72: case 73: fmt = in.kind == market::Kind::Stock ? 3 : 0; break;
    case 8: case 17: case 18: case 19: case 21: case 25: case 26: fmt = in.kind == market::Kind::Stock ? 2 : 0; break;
    case 59: fmt = in.kind == market::Kind::Stock ? 1 : 0; break;
    default: fmt = 0;
    }
    if (format) *format = fmt;
    // A format of 0 means not supported; the caller may pass a null format if it only wants the
    // answer.
    return fmt > 0;
}

// Fills the records of one indicator, sending most groups of types on to a method of their own.
// values is flat, with format values for each entry of dates: with format 2, record 1 has values 2
// and 3. The return value is the number of dates.
int QuoteService::TARecords(const qv::SymbolData& data, int type, int freq, std::string_view text, int endDate,
                            int count, std::vector<double>& values, std::vector<int>& dates, int* format) {
    values.clear();
    dates.clear();
    int fmt = 0;
    if (!TASupported(data, type, freq, &fmt)) return 0;
    int index = data.Static().index;
    if (!DbGranted(index)) return 0;
    // This has to come before the loop at the end, whose switch has no case for the type.
    if (type == 13) return OpenBidAskRecords(index, QVBaseFrequency(freq), endDate, count, values, dates, format);
    if (type == 27) {
        // "id,n": the compared symbol's close, open, high and low by period.
        const std::string_view id = text.substr(0, std::min(text.find(','), text.size()));
        // The id is what stands before the comma, or the whole text if there is none. What follows
        // the comma is not used here.
        const int other = exchange_->Find(id);
        // The compared symbol may be on another exchange, so its own history right is needed
        // besides that of the symbol asked about.
        if (other < 0 || !DbGranted(other)) return 0;
        // Prices are scaled by the decimals of the compared symbol, not by those of the symbol
        // asked about.
        const double scale = std::pow(10.0, exchange_->At(other).decimals);
        for (const PeriodBar& b : PeriodBars(other, QVBaseFrequency(freq), endDate, count, 0)) {
            dates.push_back(b.date);
            values.insert(values.end(), {b.close / scale, b.open / scale, b.high / scale, b.low / scale});
        }
        if (format) *format = 4;
        return static_cast<int>(dates.size());
    }
    if (type == 41 || type == 57 || type == 58 || type == 63) return CodeSeriesRecords(type, text, QVBaseFrequency(freq), endDate, count, values, dates, format);
    if (type >= 28 && type <= 40) return DerivativeRecords(index, type, QVBaseFrequency(freq), endDate, count, values, dates, format);
    // The types not taken by now are worked out below from the period bars alone, or with the
    // shares in issue or the open interest.
    if (IsInvestorSeries(type)) return InvestorRecords(data.Static(), index, type, QVBaseFrequency(freq), endDate, count, values, dates, format);
    std::vector<PeriodBar> bars = PeriodBars(index, QVBaseFrequency(freq), endDate, count, 0);
    const qv::SymbolStatic& st = data.Static();
    const market::Instrument& in = exchange_->At(index);
    for (const PeriodBar& b : bars) {
        dates.push_back(b.date);
        double v = static_cast<double>(b.volume);
        switch (type) {
        case 11: values.push_back(static_cast<double>(b.volume1)); values.push_back(static_cast<double>(b.volume2)); break;
        case 12: {
            double s = static_cast<double>(b.volume1 + b.volume2);
            // Each side in percent of the two together: 300 and 100 give 75 and 25. A period in
            // which neither side has volume gives zeros.
            values.push_back(s > 0 ? b.volume1 * 100.0 / s : 0);
            values.push_back(s > 0 ? b.volume2 * 100.0 / s : 0);
            break;
        }
        // Three figures derived from the period's volume: a volume of 1000 gives 1100, 950 and
        // 1000.
        case 14: values.push_back(v * 1.1); values.push_back(v * 0.95); values.push_back(v); break;
        // A period without trades would divide by zero and gives 0 instead.
        case 15: values.push_back(b.trades ? v * 1.3 / b.trades : 0); values.push_back(b.trades ? v * 1.2 / b.trades : 0); break;
        case 16: values.push_back(b.trades ? v / b.trades : 0); break;
        // The shares are divided by the volume unit, at least 1, so 25000000 shares in units of
        // 1000 are 25000 lots. The open interest is read for the date of the bar.
        case 22:
            // A share: the lots in issue; futures and options: the open interest.
            values.push_back(in.kind == market::Kind::Stock ? std::round(static_cast<double>(st.shares) /
                                                                      std::max(in.volUnit, 1))
                                                         : exchange_->OpenInterest(index, b.date));
            break;
        case 59: {
            double price = b.close / std::pow(10.0, st.decimals);
            // The value of all shares in units of 10^8: a price of 50 and 2000000000 shares give
            // 1000. Without a share count the value is marked as missing.
            values.push_back(st.shares > 0 ? price * static_cast<double>(st.shares) / 1e8 : QV_MISSING_DBL);
            break;
        }
        default: values.push_back(QV_MISSING_DBL);
        }
    }
    if (format) *format = fmt;
    return static_cast<int>(dates.size());
}

// Must name the same types as the switch in InvestorRecords. A type let through without a case
// there would get dates but no values.
bool QuoteService::IsInvestorSeries(int type) {
    switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10:
    case 17: case 18: case 19: case 20: case 21: case 25: case 26: case 60: case 61: return true;
    case 62: case 67: case 68: case 69: case 70: case 71: case 72: case 73: return true;
    case 23: case 24: case 64: case 65: case 66: case 74: case 75: case 76: case 77: case 78: case 79: case 80: case 81: case 82: return true;
    case 22: return false;   // shares in issue and open interest: below
    default: return false;
    }
}

// Makes the simulated investor series: a typical share of the lots or of the period's volume,
// moved by the exchange's smooth and daily series. Each quantity reads those series by its own
// stream numbers; reusing a number for a new quantity would make the two move together.
int QuoteService::InvestorRecords(const qv::SymbolStatic& st, int index, int type, int freq, int endDate, int count, std::vector<double>& values,
                                  std::vector<int>& dates, int* format) {
    int fmt = 0;
    const market::Instrument& in = exchange_->At(index);
    std::vector<PeriodBar> bars = PeriodBars(index, freq, endDate, count, 0);
    const double shares = static_cast<double>(st.shares);
    // The size of the share in lots, to which the balances and holdings are related. If the number
    // of shares is not known, as it can be for an index, 500000 stands in.
    const double lots = shares > 0 ? shares / std::max(in.volUnit, 1) : 500000.0;
    const bool isIndex = in.kind == market::Kind::Index;
    // The balances stand at the period's last day; the flows are shares of
    // the period's volume.
    auto smooth = [&](int stream, int octave, int date) { return exchange_->SmoothSeries(index, stream, octave, date); };
    auto day = [&](int stream, int date) { return exchange_->DaySeries(index, stream, date); };
    // With both series at 0 the balance is 3.5 % of the lots: 1000000 lots give 35000.
    auto marginBalance = [&](int d) { return std::round(lots * 0.035 * (1 + 0.35 * smooth(1, 3, d) + 0.1 * smooth(2, 2, d))); };
    // Tied to the margin balance, about 9 % of it, so that the two rise and fall together: 35000
    // gives about 3150.
    auto shortBalance = [&](int d) { return std::round(marginBalance(d) * (0.09 + 0.05 * smooth(3, 3, d))); };
    // Holding ratios of the foreign investors, the trusts and the dealers,
    // in percent.
    auto holdRatio = [&](int who, int d) {
        static constexpr double kBase[3] = {32.0, 3.2, 1.6};
        // who is 0 to 2 and picks both the base ratio and the streams; a larger value would read
        // past kBase.
        return kBase[who] * (1 + 0.18 * smooth(10 + who, 3, d) + 0.05 * smooth(20 + who, 2, d));
    };
    auto netBuy = [&](int who, const PeriodBar& b) {
        // For an index the net buying is based on turnover in units of 10^8, for a share on its
        // volume.
        const double v = static_cast<double>(isIndex ? b.turnover / 100000000 : b.volume);
        return market::InstitutionalNetBuy(v, who, smooth(30 + who, 2, b.date), day(40 + who, b.date));
    };
    auto mainSide = [&](int side, const PeriodBar& b) {
        // side 0 is buying and 1 is selling, each with its own streams. Around the middle it is 32
        // % of the volume, so 10000 gives 3200; the retail side below has 38 %, or 3800.
        return std::round(static_cast<double>(b.volume) * (0.32 + 0.06 * smooth(50 + side, 2, b.date) + 0.03 * day(52 + side, b.date)));
    };
    auto retailSide = [&](int side, const PeriodBar& b) {
        return std::round(static_cast<double>(b.volume) * (0.38 + 0.05 * smooth(54 + side, 2, b.date) + 0.03 * day(56 + side, b.date)));
    };
    // The year's volume up to and including the first bar, for the running
    // total of data type 9.
    double yearVolume = 0;
    int year = 0;
    if (type == 9 && !bars.empty()) {
        year = bars.front().date / 10000;
        // 270 daily bars are more than the trading days of a year, so the fetch reaches back to
        // January; the condition drops the days of the year before.
        for (const PeriodBar& d : PeriodBars(index, FREQ_DAY, bars.front().date, 270, 0))
            if (d.date / 10000 == year && d.date <= bars.front().date) yearVolume += static_cast<double>(d.volume);
        yearVolume -= static_cast<double>(bars.front().volume) * (freq == FREQ_DAY ? 1 : 0);
    }
    // Earnings per share of the symbol, fixed: the price stands 10 to 22
    // times above it at the first bar's level.
    const double eps = in.basePrice / std::pow(10.0, in.decimals) / (16 + 6 * smooth(60, 5, 20000101));
    for (size_t i = 0; i < bars.size(); ++i) {
        const PeriodBar& b = bars[i];
        const int d = b.date;
        const double vol = static_cast<double>(b.volume);
        const double close = b.close / std::pow(10.0, in.decimals);
        // Every bar gets a date, so each case below has to add exactly as many values as the fmt
        // it sets.
        dates.push_back(d);
        switch (type) {
        case 1: {
            const double m = marginBalance(d), sh = shortBalance(d);
            // The third value is the short balance in percent of the margin balance, and 0 when
            // there is no margin balance. The fourth is about a fifth of the smaller of the two
            // balances.
            values.insert(values.end(), {m, sh, m > 0 ? sh / m * 100.0 : 0.0,
                                         std::round(std::min(m, sh) * (0.2 + 0.1 * day(4, d)))});
            fmt = 4;
            break;
        }
        case 2: case 3: case 4: {
            const int who = type - 2;
            // An index is not held by anyone, so its ratio and its lots are 0 and only the net
            // buying is filled.
            const double ratio = isIndex ? 0.0 : holdRatio(who, d);
            // The lots held follow from the ratio: 32 % of 1000000 lots are 320000.
            values.insert(values.end(), {netBuy(who, b), isIndex ? 0.0 : std::round(lots * ratio / 100.0), ratio});
            fmt = 3;
            break;
        }
        case 5: {
            double net = 0, held = 0, ratio = 0;
            for (int who = 0; who < 3; ++who) {
                net += netBuy(who, b);
                if (!isIndex) {
                    ratio += holdRatio(who, d);
                    // Each institution's lots are rounded before they are added, so the total
                    // equals the sum of what types 2, 3 and 4 show.
                    held += std::round(lots * holdRatio(who, d) / 100.0);
                }
            }
            values.insert(values.end(), {net, held, ratio});
            fmt = 3;
            break;
        }
        // These are fractions, 0.32 for 32 %, while types 2 to 5 and 61 give percent.
        case 6: values.insert(values.end(), {holdRatio(0, d) / 100.0, holdRatio(1, d) / 100.0, holdRatio(2, d) / 100.0}); fmt = 3; break;
        case 7: {
            const double buy = mainSide(0, b), sell = mainSide(1, b);
            values.insert(values.end(), {buy, sell, buy - sell});
            fmt = 3;
            break;
        }
        case 8: values.insert(values.end(), {mainSide(0, b) - mainSide(1, b), vol > 0 ? vol : 0.0}); fmt = 2; break;
        case 9: {
            // The running total starts again with the first bar of a new year.
            if (d / 10000 != year) {
                year = d / 10000;
                yearVolume = 0;
            }
            yearVolume += vol;
            values.insert(values.end(), {vol, static_cast<double>(b.turnover), static_cast<double>(b.trades), yearVolume});
            fmt = 4;
            break;
        }
        case 10: values.push_back(static_cast<double>(b.trades)); fmt = 1; break;
        case 17: values.insert(values.end(), {mainSide(0, b), mainSide(1, b)}); fmt = 2; break;
        case 18: values.insert(values.end(), {retailSide(0, b), retailSide(1, b)}); fmt = 2; break;
        // The average size of a trade to two decimals: a volume of 1000 in 3 trades gives 333.33.
        case 19: values.insert(values.end(), {static_cast<double>(b.turnover), b.trades > 0 ? std::round(vol / b.trades * 100) / 100 : 0.0}); fmt = 2; break;
        // The part of all lots that changed hands, as a fraction and not in percent.
        case 20: values.push_back(lots > 0 ? vol / lots : 0.0); fmt = 1; break;
        // The close divided by the earnings per share, then 60 % of the earnings in percent of the
        // close. A close of 100 and earnings of 8 give 12.5 and 4.8.
        case 21: values.insert(values.end(), {eps > 0 ? std::round(close / eps * 100) / 100 : 0.0,
                                              close > 0 ? std::round(eps * 0.6 / close * 10000) / 100 : 0.0}); fmt = 2; break;
        case 25: {
            // A quarter of the lots serves as the limit: of 1000000 lots that is 250000, of which
            // a balance of 35000 uses 14 %.
            const double limit = lots * 0.25;
            values.insert(values.end(), {limit > 0 ? marginBalance(d) / limit * 100.0 : 0.0,
                                         limit > 0 ? shortBalance(d) / limit * 100.0 : 0.0});
            fmt = 2;
            break;
        }
        // The second value is a constant 0 that completes the two values of the format.
        case 26: values.insert(values.end(), {48.0 * (1 + 0.12 * smooth(70, 3, d)), 0.0}); fmt = 2; break;
        case 61: values.push_back(holdRatio(0, d) + holdRatio(1, d) + holdRatio(2, d)); fmt = 1; break;
        // The trading power: the major players' buying and selling (62);
        // their selling and buying, whose difference is averaged (68).
        case 62: values.insert(values.end(), {mainSide(0, b), mainSide(1, b)}); fmt = 2; break;
        case 68: values.insert(values.end(), {mainSide(1, b), mainSide(0, b)}); fmt = 2; break;
        // The foreign investors', trusts' and dealers' net buying.
        case 67: values.insert(values.end(), {netBuy(0, b), netBuy(1, b), netBuy(2, b)}); fmt = 3; break;
        // One institution's net buying and the lots it holds.
        case 69: case 70: case 71: {
            // Types 69, 70 and 71 give 0, 1 and 2, the order of the base ratios in holdRatio.
            const int who = type - 69;
            values.insert(values.end(), {netBuy(who, b), std::round(lots * holdRatio(who, d) / 100.0)});
            fmt = 2;
            break;
        }
        // The lots the three institutions hold.
        case 72:
            values.insert(values.end(), {std::round(lots * holdRatio(0, d) / 100.0), std::round(lots * holdRatio(1, d) / 100.0),
                                         std::round(lots * holdRatio(2, d) / 100.0)});
            fmt = 3;
            break;
        // The lots held by holders of 1000 lots and more, of 100 to 1000
        // and of less than 100.
        case 73: {
            const double big = std::round(lots * (0.55 + 0.08 * smooth(120, 3, d)));
            const double mid = std::round(lots * (0.2 + 0.04 * smooth(121, 3, d)));
            // The smallest holders get what is left, so that the three groups add up to all lots:
            // of 1000000 about 550000, 200000 and 250000. The floor at 0 keeps the rest from going
            // negative.
            values.insert(values.end(), {big, mid, std::max(lots - big - mid, 0.0)});
            fmt = 3;
            break;
        }
        // Positions in contracts, amounts in millions: the foreign
        // investors' futures (64) and options (78) long and short; the
        // trusts' (65) and dealers' (66) futures; the call (76, 79, 81) and
        // put (77, 80, 82) open interest bought and sold by the foreign
        // investors, the trusts and the dealers; the put/call ratio (75).
        case 64: case 78: {
            const bool fut = type == 64;
            const double base = fut ? 45000.0 : 70000.0;
            // The type is part of the stream numbers, which gives 64 the streams 144 to 147 and 78
            // the streams 158 to 161, so the two series move apart.
            const double lng = std::round(base * (1 + 0.3 * smooth(80 + type, 3, d) + 0.08 * day(82 + type, d)));
            const double sht = std::round(base * (1 + 0.3 * smooth(81 + type, 3, d) + 0.08 * day(83 + type, d)));
            // A futures contract is worth 200 points; an option about 1 % of that.
            const double each = close * (fut ? 200.0 : 2.0) / 1e6;
            // Contracts times the value of one in millions: at a close of 20000 a futures contract
            // is worth 4, so 45000 contracts make 180000.
            values.insert(values.end(), {lng, sht, std::round(lng * each), std::round(sht * each)});
            fmt = 4;
            break;
        }
        case 65: case 66: case 76: case 77: case 79: case 80: case 81: case 82: {
            // The typical position depends on the type: 3000 contracts for 65, 30000 for 76 and
            // 77, and 8000 for the others handled here.
            double base = 8000.0;
            if (type == 65) base = 3000.0;
            else if (type == 76 || type == 77) base = 30000.0;
            values.insert(values.end(), {std::round(base * (1 + 0.3 * smooth(90 + type, 3, d) + 0.05 * day(92 + type, d))),
                                         std::round(base * (1 + 0.3 * smooth(91 + type, 3, d) + 0.05 * day(93 + type, d)))});
            fmt = 2;
            break;
        }
        // Both series swing around 0 and nothing is added to them, so this net figure can be
        // negative. Type 24 below swings around 12 % of the volume instead.
        case 23: values.push_back(std::round(vol * 0.3 * (0.7 * smooth(110, 2, d) + 0.3 * day(111, d)))); fmt = 1; break;
        case 24: values.push_back(std::round(vol * 0.12 * (1 + 0.4 * smooth(112, 2, d) + 0.1 * day(113, d)))); fmt = 1; break;
        case 74: {
            // The controlling cost: the volume-weighted mean of the typical
            // price over the last 20 periods, per unit of the multiplier.
            double pv = 0, v = 0;
            // The window is this bar and the 19 before it. Near the start of the answer it is
            // shorter, since bars holds only the periods asked for: bar 5 uses 6 bars.
            for (size_t k = i >= 19 ? i - 19 : 0; k <= i; ++k) {
                const PeriodBar& q = bars[k];
                pv += (static_cast<double>(q.high) + q.low + q.close) / 3.0 * static_cast<double>(q.volume);
                v += static_cast<double>(q.volume);
            }
            // Without volume in the window there is no mean, and the cost is 0.
            const double cost = v > 0 ? pv / v / std::pow(10.0, in.decimals) : 0.0;
            // Rounded to two decimals before the multiplier is applied. A multiplier of 0 is
            // treated as 1.
            values.push_back(std::round(cost * 100) / 100 / std::max(st.multiplier, 1));
            fmt = 1;
            break;
        }
        // Centred on 95 and moved by up to 25 for each unit of the series, to two decimals.
        case 75: values.push_back(std::round((95.0 + 25.0 * smooth(99, 2, d)) * 100) / 100); fmt = 1; break;
        // the major players' and the retail investors' buying and selling
        case 60: values.insert(values.end(), {mainSide(0, b), mainSide(1, b), retailSide(0, b), retailSide(1, b)}); fmt = 4; break;
        default: break;
        }
    }
    if (format) *format = fmt;
    return static_cast<int>(dates.size());
}

namespace {

// Real calendar days, so month and year ends come out right: 20241230 to 20250102 is 3. The result
// is negative when the second date is the earlier one.
int DaysBetween(int from, int to) {
    using namespace std::chrono;
    auto day = [](int d) { return sys_days(year(d / 10000) / month(static_cast<unsigned>(d / 100 % 100)) / static_cast<unsigned>(d % 100)); };
    return static_cast<int>((day(to) - day(from)).count());
}

} // namespace

// Works out the values of an option or warrant at each of its closes. Its bars are paired with the
// underlying's bars of the same date and put through COptCalcEngine. Bars without a partner or
// without a usable result are dropped, so there can be fewer records than count.
int QuoteService::DerivativeRecords(int index, int type, int freq, int endDate, int count, std::vector<double>& values,
                                    std::vector<int>& dates, int* format) {
    const market::Instrument& in = exchange_->At(index);
    if (in.underlying < 0) return 0;
    const market::Instrument& u = exchange_->At(in.underlying);
    std::vector<PeriodBar> bars = PeriodBars(index, freq, endDate, count, 0);
    if (bars.empty()) return 0;
    // The underlying's bars of the same periods, with 20 more before them for
    // the historical volatility.
    std::vector<PeriodBar> under = PeriodBars(in.underlying, freq, bars.back().date, count + 21, 0);
    // The number of periods in a year, used to bring the historical volatility to a yearly figure.
    // Frequencies other than week and month are reckoned as 250.
    const double perYear = freq == FREQ_WEEK ? 52.0 : freq == FREQ_MONTH ? 12.0 : 250.0;
    const double scaleU = std::pow(10.0, u.decimals), scaleD = std::pow(10.0, in.decimals);
    // An option's strike is stored with the option's own decimals, a warrant's with those of its
    // underlying.
    const double strike = in.strike / (in.kind == market::Kind::Option ? scaleD : scaleU);
    // A warrant's price is multiplied by this to get the price for one whole unit of the
    // underlying: 1.5 with a multiplier of 10 is reckoned as 15. For options it is 1.
    const double perUnit = in.kind == market::Kind::Warrant && in.multiplier > 0 ? in.multiplier : 1.0;
    const BOOL call = in.right != 'P';
    constexpr double kRate = 0.015;
    // j only moves forward, which is enough because both lists of bars are in ascending order of
    // date.
    size_t j = 0;
    for (const PeriodBar& b : bars) {
        while (j + 1 < under.size() && under[j].date < b.date) ++j;
        // Prices of 0 or less are left out as well, because s is divided by and logarithms are
        // taken further on.
        if (j >= under.size() || under[j].date != b.date || under[j].close <= 0 || b.close <= 0) continue;
        const double s = under[j].close / scaleU;
        // Calendar days over 365: 73 days are 0.2 years. After the expiry the time left is held at
        // 0.
        const double years = std::max(DaysBetween(b.date, in.expiry), 0) / 365.0;
        // The option's price per unit of the underlying (a warrant covers
        // 1 / multiplier of a share).
        const double price = b.close / scaleD * perUnit;
        COptCalcEngine::Result r;
        // A bar for which the engine finds no result is left out before anything is added to the
        // two lists.
        if (!COptCalcEngine::Calc(call, s, strike, years, in.volatility, kRate, r)) continue;
        auto implied = [&](double p) {
            const double v = COptCalcEngine::ImpliedVolatility(call, s, strike, years, kRate, p);
            // A volatility that cannot be found from the price is delivered as 0.
            return v == QV_MISSING_DBL ? 0.0 : v;
        };
        double v = 0;
        switch (type) {
        // The engine prices a whole unit of the underlying, so the result is divided back to the
        // price of one warrant.
        case 28: v = r.price / perUnit; break;
        case 29: v = implied(price); break;
        case 30: v = r.delta; break;
        case 31: v = r.gamma; break;
        case 32: v = r.vega; break;
        case 33: v = r.theta; break;
        case 34: v = r.rho; break;
        // The underlying's price in multiples of the price paid for one unit of it: 100 against 5
        // gives 20.
        case 35: v = price > 0 ? s / price : 0.0; break;
        case 36: {
            // Standard deviation of the log returns of the last 20 periods, a year's worth.
            double sum = 0, sum2 = 0;
            int m = 0;
            // Each return needs the bar before it. From j = 20 on there are 20 returns, k = j - 19
            // to j; earlier ones start at k = 1 so that k - 1 stays inside the list.
            for (size_t k = j >= 20 ? j - 19 : 1; k <= j; ++k) {
                if (under[k - 1].close <= 0 || under[k].close <= 0) continue;
                const double x = std::log(static_cast<double>(under[k].close) / under[k - 1].close);
                sum += x;
                sum2 += x * x;
                ++m;
            }
            // The mean of the squares less the square of the mean; rounding could make it slightly
            // negative, hence the floor before the root. A daily deviation of 0.01 becomes 0.01 *
            // sqrt(250), about 0.158. Fewer than two returns give 0.
            v = m > 1 ? std::sqrt(std::max(sum2 / m - (sum / m) * (sum / m), 0.0) * perYear) : 0.0;
            break;
        }
        // The volatilities at a bid a tick under and an ask a tick over the close.
        case 37: v = implied(std::max(b.close - 1.0, 1.0) / scaleD * perUnit); break;
        // The step is one unit of the stored integer price. On the bid side above, the floor of
        // 1.0 keeps the price over zero.
        case 38: v = implied((b.close + 1.0) / scaleD * perUnit); break;
        case 39: v = r.delta / perUnit; break;   // the underlying's units one contract hedges
        case 40: v = 1.0 / perUnit; break;
        default: break;
        }
        // The date and its value are added together here, after all the ways a bar can be dropped,
        // so the two lists stay in step.
        dates.push_back(b.date);
        values.push_back(v);
    }
    if (format) *format = 1;
    return static_cast<int>(dates.size());
}

// Gives two totals per day, bid and ask: for an index they are estimated from its change and
// volume, for other instruments they come from the order book at the last trade.
int QuoteService::OpenBidAskRecords(int index, int freq, int endDate, int count, std::vector<double>& values,
                                    std::vector<int>& dates, int* format) {
    // One bar more than asked: an index's first day needs the close before it.
    std::vector<PeriodBar> bars = PeriodBars(index, freq, endDate, count + 1, 0);
    const bool isIndex = exchange_->At(index).kind == market::Kind::Index;
    // Bar 0 serves only as the one before bar 1. If the history is shorter than asked for, its
    // oldest bar is therefore not delivered.
    for (size_t i = 1; i < bars.size(); ++i) {
        const PeriodBar& b = bars[i];
        double bid = 0, ask = 0;
        if (isIndex) {
            // As the index's statistics stand at the close (IndexStatsRow).
            const int32_t ref = bars[i - 1].close;
            const double ratio = ref > 0 ? (static_cast<double>(b.close) - ref) / ref : 0;
            // A rise of 1 % gives 0.45 + 0.25 = 0.70. The limits keep extreme days between 0.05
            // and 0.9.
            const double upShare = std::clamp(0.45 + ratio * 25, 0.05, 0.9);
            const double vol = static_cast<double>(b.volume);
            // A larger part of rising shares moves volume from the ask to the bid. With 0.70 and a
            // volume of 100000 the bid is about 109000 and the ask about 101000.
            bid = std::trunc(vol * (0.9 + 0.2 * upShare) + 5000);
            ask = std::trunc(vol * (1.1 - 0.2 * upShare) + 5000);
        } else {
            auto tape = exchange_->Tape(index, b.date);
            // The last trade is needed for the time of the book, so a day without trades is left
            // out.
            if (!tape || tape->trades.empty()) continue;
            const market::Book book = exchange_->BookAt(index, *tape, tape->trades.back().secs,
                                                     static_cast<int>(tape->trades.size()));
            // Adds up the five levels of each side.
            for (int l = 0; l < 5; ++l) {
                bid += book.bid[l].volume;
                ask += book.ask[l].volume;
            }
        }
        dates.push_back(b.date);
        values.push_back(bid);
        values.push_back(ask);
    }
    if (format) *format = 2;
    return static_cast<int>(dates.size());
}

// Rebuilds a closed day in the form of live data: the quote fields, the list of trades and the two
// minute series, all from the day's tape. out is not touched until the checks have passed and the
// tape is there.
bool QuoteService::PastDay(const qv::SymbolData& data, int date, qv::SymbolData& out) {
    int index = data.Static().index;
    if (index < 0 || !DbGranted(index) || !HistDateOk(index, date)) return false;
    if (date > LastHistDate(index)) return false;   // only days that have closed
    auto tape = exchange_->Tape(index, date);
    if (!tape) return false;
    out.tradeDate = date;
    out.quoteValid = true;
    out.SetField(FID_REF, tape->ref);
    out.SetField(FID_LIMIT_UP, tape->limitUp);
    out.SetField(FID_LIMIT_DOWN, tape->limitDown);
    out.SetField(FID_OPEN, tape->daily.open);
    out.SetField(FID_HIGH, tape->daily.high);
    out.SetField(FID_LOW, tape->daily.low);
    out.SetField(FID_PRICE, tape->daily.close);
    // The tape counts in 64 bits and the field holds 32, so large volumes are capped at INT32_MAX
    // instead of wrapping.
    out.SetField(FID_TOTAL_VOLUME, static_cast<int32_t>(std::min<int64_t>(tape->daily.volume, INT32_MAX)));
    out.SetField(FID_SIDE1_VOLUME, static_cast<int32_t>(std::min<int64_t>(tape->daily.volume1, INT32_MAX)));
    out.SetField(FID_SIDE2_VOLUME, static_cast<int32_t>(std::min<int64_t>(tape->daily.volume2, INT32_MAX)));
    out.SetField(FID_VOLUME_UNIT, 1);  // volumes are kept in the units shown
    if (tape->ref != market::kNone) {
        out.SetField(FID_CHANGE, tape->daily.close - tape->ref);
        // The ratio is in hundredths of a percent: 10150 against 10000 gives 150, that is 1.50 %.
        // The product is taken in 64 bits because it can exceed 32. A reference of 0 leaves the
        // ratio missing.
        out.SetField(FID_CHANGE_RATIO, tape->ref ? static_cast<int32_t>(static_cast<int64_t>(tape->daily.close - tape->ref) * 10000 / tape->ref) : QV_MISSING);
    }
    if (!tape->trades.empty()) out.SetField(FID_TIME, ((tape->trades.back().secs % 86400) + 86400) % 86400);
    qv::TickSeries* trades = out.EnsureTicks(TICK_TRADE);
    int64_t total = 0;
    for (const market::Trade& t : tape->trades) {
        // The running total is kept in 64 bits and only capped when it is written into the row, so
        // capping one row does not disturb the next.
        total += t.volume;
        int32_t* r = trades->AppendRow();
        r[0] = ((t.secs % 86400) + 86400) % 86400;
        r[1] = t.price;
        // The tape's mark for a missing price is replaced by the one the quote data uses.
        r[2] = t.bid == market::kNone ? QV_MISSING : t.bid;
        r[3] = t.ask == market::kNone ? QV_MISSING : t.ask;
        r[4] = t.volume;
        r[5] = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
        // The side is stored as the character '1' or '2', not as the number; any other side is
        // missing.
        r[6] = t.side == 1 ? '1' : (t.side == 2 ? '2' : QV_MISSING);
        r[7] = tape->ref == market::kNone ? QV_MISSING : t.price - tape->ref;
        r[8] = tape->ref == market::kNone || tape->ref == 0 ? QV_MISSING : static_cast<int32_t>(static_cast<int64_t>(t.price - tape->ref) * 10000 / tape->ref);
        r[9] = date;
    }
    qv::TickSeries* bars = out.EnsureTicks(TICK_MINUTE_BARS);
    qv::TickSeries* series = out.EnsureTicks(TICK_MINUTE_SERIES);
    int64_t acc = 0;
    for (const market::Bar& b : tape->minutes) {
        acc += b.volume;
        int32_t m = ((b.secs % 86400) + 86400) % 86400;
        int32_t* r = bars->AppendRow();
        // The first six columns, time, open, high, low, close and volume, are in the order in
        // which DayMinutes reads this series.
        r[0] = m; r[1] = b.open; r[2] = b.high; r[3] = b.low; r[4] = b.close;
        r[5] = static_cast<int32_t>(b.volume);
        r[6] = static_cast<int32_t>(std::min<int64_t>(acc, INT32_MAX));
        int32_t* q = series->AppendRow();
        q[0] = m; q[1] = b.close; q[2] = static_cast<int32_t>(b.volume); q[4] = b.close;
        // The moment passed is the last second of the minute. It uses the signed seconds of the
        // tape, not the folded m, so that the evening before stays distinct from the same hour of
        // the trade date.
        q[3] = BasisAt(index, date, b.secs + 59, b.close);
        q[5] = static_cast<int32_t>(b.volume);
        q[6] = b.open; q[7] = b.high; q[8] = b.low;
    }
    return true;
}

// ---- stored data -----------------------------------------------------------------------------------

bool QuoteService::DBData(const qv::SymbolData& data, int kind, std::string_view text, std::vector<qv::DBItem>& items,
                          int* date) {
    // Fills items with the stored data of the given kind. True with no items means that there is
    // nothing to show; false means an unknown kind, a symbol without index or a right that is
    // missing. date gets the day the data stands for, or stays 0.
    items.clear();
    if (date) *date = 0;
    int index = data.Static().index;
    if (index < 0 || !DbGranted(index)) return false;
    const IMarket& ex = *exchange_;
    const market::Instrument& in = ex.At(index);
    const int dec = in.decimals;
    // Before the symbol has a trade date of its own, the exchange's current one is used.
    int td = data.tradeDate ? data.tradeDate : ex.TradeDateAt(index, NowMs());
    auto item = [&](std::initializer_list<CString> texts, int d) {
        qv::DBItem it;
        for (const CString& t : texts) it.texts.Add(t);
        it.date = d;
        items.push_back(std::move(it));
    };
    switch (kind) {
    case DB_PRICE_LEVELS: {
        int prev = ex.PrevTradingDay(index, td);
        market::DailyBar p = ex.Daily(index, prev);
        // Without a bar for the day before there is nothing to reckon from.
        if (!p.date) return true;
        // CDP levels from the previous day
        double cdp = (p.high + p.low + 2.0 * p.close) / 4.0;
        // A high of 110, a low of 100 and a close of 105 give a middle of 105 and a range of 10,
        // and from these AH 115, NH 110, NL 100 and AL 95.
        double range = p.high - p.low;
        // Calculated levels can fall between two valid prices and are moved onto the tick grid of
        // the instrument. The day's own prices are printed as they are.
        auto lv = [&](double v) { return CString(PriceText(market::RoundToTick(in.rule, static_cast<int>(std::lround(v))), dec)); };
        item({"REF", CString(PriceText(p.close, dec))}, td);
        item({"PHIGH", CString(PriceText(p.high, dec))}, td);
        item({"PLOW", CString(PriceText(p.low, dec))}, td);
        item({"CDP", lv(cdp)}, td);
        item({"AH", lv(cdp + range)}, td);
        item({"NH", lv(2 * cdp - p.low)}, td);
        item({"NL", lv(2 * cdp - p.high)}, td);
        item({"AL", lv(cdp - range)}, td);
        // The limits are listed only if the live data has an upper limit.
        if (data.Field(FID_LIMIT_UP) != QV_MISSING) {
            item({"LIMUP", CString(PriceText(data.Field(FID_LIMIT_UP), dec))}, td);
            item({"LIMDN", CString(PriceText(data.Field(FID_LIMIT_DOWN), dec))}, td);
        }
        if (date) *date = td;
        return true;
    }
    case DB_DAILY_60: {
        std::vector<PeriodBar> bars = PeriodBars(index, FREQ_DAY, 0, 60, 0);
        for (const PeriodBar& b : bars)
            item({Num(b.date), CString(PriceText(b.open, dec)), CString(PriceText(b.high, dec)),
                  CString(PriceText(b.low, dec)), CString(PriceText(b.close, dec)), Num(b.volume)}, b.date);
        if (date) *date = bars.empty() ? 0 : bars.back().date;
        return true;
    }
    case DB_RELATED_GROUPS: {
        // item "1": the related derivatives (the warrants and futures on
        // the symbol, or, for a derivative, the others on its underlying);
        // item "2": the symbols it compares with (its industry, the Hong
        // Kong board, the indexes of its kind). Each names its symbols by
        // a comma-joined id list, the group key.
        const auto& all = ex.Instruments();
        // For a derivative the search goes by its underlying, so its sister contracts are found.
        // If it has none, base is negative and the test in the loop finds no derivatives.
        const int base = in.kind == market::Kind::Warrant || in.kind == market::Kind::Future || in.kind == market::Kind::Option
                             ? in.underlying
                             : index;
        std::string derived, peers;
        auto add = [](std::string& list, const std::string& id) { list += (list.empty() ? "" : ",") + id; };
        for (size_t i = 0; i < all.size(); ++i) {
            const market::Instrument& o = all[i];
            const int j = static_cast<int>(i);
            if (base >= 0 && j != index && o.underlying == base &&
                (o.kind == market::Kind::Warrant || o.kind == market::Kind::Future))
                add(derived, o.id);
            bool peer = false;
            // An industry code of 0 means none is known. Without the test all such shares would
            // count as one industry.
            if (in.kind == market::Kind::Stock && in.industryCode)
                peer = o.kind == market::Kind::Stock && o.industryCode == in.industryCode && o.exch == in.exch;
            else if (in.kind == market::Kind::HongKong)
                peer = o.kind == market::Kind::HongKong && o.exch == in.exch;
            else if (in.kind == market::Kind::Index && in.symbolType >= 2 && in.symbolType <= 4)
                peer = o.kind == market::Kind::Index && (in.symbolType == 3 ? o.symbolType == 3
                                                                          : o.symbolType == 2 || o.symbolType == 4);
            // The symbol itself meets its own condition and is part of the peers list, while the
            // derivatives list leaves it out.
            if (peer) add(peers, o.id);
        }
        if (!derived.empty()) item({CString("1"), CString(derived.c_str())}, td);
        if (!peers.empty()) item({CString("2"), CString(peers.c_str())}, td);
        if (date) *date = td;
        return true;
    }
    case DB_PVH_20DAYS:
    case DB_PVH_PREV_DAY: {
        int days = kind == DB_PVH_20DAYS ? 20 : 1;
        // The map is ordered by price, so the items come out from the lowest price to the highest
        // with the volume of all days added up.
        std::map<int32_t, int64_t> volumeAt;
        int d = ex.PrevTradingDay(index, td);
        int last = d;
        // Days without a tape count towards the number of days, so the range is the last 20
        // trading days and not the last 20 with trades.
        for (int i = 0; i < days; ++i, d = ex.PrevTradingDay(index, d)) {
            auto tape = ex.Tape(index, d);
            if (!tape) continue;
            for (const market::Trade& t : tape->trades) volumeAt[t.price] += t.volume;
        }
        for (const auto& [price, vol] : volumeAt)
            item({CString(PriceText(price, dec)), Num(vol), CString(PriceText(price, dec)), CString(PriceText(price, dec))}, last);
        if (date) *date = last;
        return true;
    }
    case DB_DIVIDENDS: {
        // the ex-dividend and ex-rights days of the last six years: kind 1 a
        // cash dividend, 2 a stock dividend, 3 both
        for (const market::CorporateAction& a : ex.CorporateActions(index, (td / 10000 - 5) * 10000 + 101, td)) {
            char buf[128];
            // Adding 1 for cash and 2 for stock gives 3 when a day has both. Actions with neither
            // are passed over.
            int kindCode = (a.cash > 0 ? 1 : 0) + (a.stockPerMille > 0 ? 2 : 0);
            if (kindCode == 0) continue;
            // Two decimals turn the per mille into dollars on a share of 10: 50 per mille reads
            // "0.50".
            std::string stock = PriceText(a.stockPerMille, 2);     // per mille of a 10-dollar share: dollars
            if (kindCode == 1)
                std::snprintf(buf, sizeof buf, "除息 現金股利%s元", PriceText(a.cash, dec).c_str());
            else if (kindCode == 2)
                std::snprintf(buf, sizeof buf, "除權 股票股利%s元", stock.c_str());
            else
                std::snprintf(buf, sizeof buf, "除權息 現金股利%s元 股票股利%s元", PriceText(a.cash, dec).c_str(), stock.c_str());
            item({Num(a.date), CString(buf), Num(kindCode)}, a.date);
        }
        if (date) *date = td;
        return true;
    }
    case DB_CALENDAR: {
        // One item per month of the text ("yyyymm" months, comma-separated;
        // without one the month of the trade date): element 0 lists the
        // month's days that have closed with trades ("yyyymmdd,...").
        std::string t(text);
        if (t.empty()) t = std::to_string(td / 100);
        const int last = LastHistDate(index);
        size_t start = 0;
        // The comparison includes the end so that a text ending in a comma is still handled; the
        // empty piece it leaves gives the number 0, which is skipped below. After the last piece
        // start is past the end and the loop stops.
        while (start <= t.size()) {
            size_t comma = t.find(',', start);
            if (comma == std::string::npos) comma = t.size();
            const int ym = std::atoi(t.substr(start, comma - start).c_str());
            start = comma + 1;
            // A piece that is not a six-digit month or more with a month from 1 to 12 is ignored
            // and the others are still answered.
            if (ym < 100001 || ym % 100 < 1 || ym % 100 > 12) continue;
            std::string days;
            for (int day = 1; day <= 31; ++day) {
                const int d = ym * 100 + day;
                // Once a day is invalid the rest of the month is too, as after 20240229.
                if (!market::IsValidDate(d)) break;
                if (d > last || d < HistoryStart(index) || !ex.IsTradingDay(index, d)) continue;
                if (!days.empty()) days += ',';
                days += std::to_string(d);
            }
            // A month without any closed day still gets its item, with an empty list. The item is
            // dated to the first of the month.
            item({CString(days.c_str()), Num(ym)}, ym * 100 + 1);
        }
        if (date) *date = td;
        return true;
    }
    case DB_MARGIN: {
        if (in.kind == market::Kind::HongKong) {
            // a Hong Kong stock's margin ratios at its lenders as of the last
            // trade date: [lender, ratio in percent, date]
            const int d = ex.PrevTradingDay(index, td);
            // The hash is taken from the id without the date, so the ratios of a symbol stay the
            // same from day to day. They are multiples of 10, from 30 to 70 for the first lender
            // and from 20 to 60 for the second.
            const uint64_t h = std::hash<std::string>()(in.id + "hm");
            item({CString("銀行"), Num(static_cast<long long>(30 + h % 5 * 10)), Num(d)}, d);
            item({CString("證券商"), Num(static_cast<long long>(20 + h / 5 % 5 * 10)), Num(d)}, d);
            if (date) *date = d;
            return true;
        }
        if (in.kind != market::Kind::Stock) return true;
        int d = ex.PrevTradingDay(index, td);
        for (int i = 0; i < 20; ++i, d = ex.PrevTradingDay(index, d)) {
            // Here the date goes into the hash, so each day has its own figures: 5000 to 24999 for
            // the first and 500 to 3499 for the second.
            uint64_t h = std::hash<std::string>()(in.id + "m" + std::to_string(d));
            item({Num(d), Num(static_cast<long long>(5000 + h % 20000)), Num(static_cast<long long>(500 + h / 3 % 3000)),
                  CString("60"), CString("90")}, d);
        }
        // The days were walked from the newest back; the items are delivered oldest first, and the
        // last one gives the date.
        std::reverse(items.begin(), items.end());
        if (date) *date = items.empty() ? 0 : items.back().date;
        return true;
    }
    case DB_MEMBERS:
    case DB_MEMBERS2: {
        // An instrument without members is a valid request with an empty answer.
        if (in.members.empty()) return true;
        std::string list;
        for (int m : in.members) {
            if (!list.empty()) list += ',';
            list += ex.At(m).id;
        }
        item({CString(list)}, td);
        if (date) *date = td;
        return true;
    }
    case DB_SIGNALS: {
        // Looks for the days on which the 5-day average of the closes crosses the 20-day average,
        // within the last 140 daily bars.
        std::vector<PeriodBar> bars = PeriodBars(index, FREQ_DAY, 0, 140, 0);
        auto ma = [&](size_t i, size_t n) {
            double s = 0;
            // The window is the n bars ending at i, so i must be at least n - 1; below that the
            // unsigned start would wrap round.
            for (size_t k = i + 1 - n; k <= i; ++k) s += bars[k].close;
            return s / n;
        };
        // The day before is averaged over 20 bars as well, which needs bars 0 to 19, so 20 is the
        // first day that can be tested.
        for (size_t i = 20; i < bars.size(); ++i) {
            // a and b are the distance between the averages today and the day before. A signal is
            // a change between above and not above; equal averages count as not above.
            double a = ma(i, 5) - ma(i, 20), b = ma(i - 1, 5) - ma(i - 1, 20);
            if ((a > 0) == (b > 0)) continue;
            int mas = a > 0 ? 1 : -1;
            item({Num(bars[i].date), Num(mas), Num(0), CString(PriceText(static_cast<int>(ma(i, 5)), dec)), CString("0")},
                 bars[i].date);
        }
        if (date) *date = bars.empty() ? 0 : bars.back().date;
        return true;
    }
    default:
        return false;
    }
}

namespace {

// A row of the indicator tables: category, category code, indicator code,
// name. The codes name the series the charts ask for.
struct IndicatorRow {
    const char* category;
    const char* categoryCode;
    const char* code;
    const char* name;
};

// Returns the indicator table of an information type, or an empty one for other types. The tables
// are static, so the references stay good. InfoTable lists the same rows that CodeSeriesRecords
// accepts codes from, so an added row is both shown and answered.
const std::vector<IndicatorRow>& IndicatorRows(int type) {
    static const std::vector<IndicatorRow> financial = {
        {"獲利能力", "A", "ROE", "股東權益報酬率"},
        {"獲利能力", "A", "ROA", "資產報酬率"},
        {"獲利能力", "A", "GPM", "營業毛利率"},
        {"獲利能力", "A", "OPM", "營業利益率"},
        {"獲利能力", "A", "NPM", "稅後純益率"},
        {"獲利能力", "A", "EPS", "每股盈餘"},
        {"經營能力", "B", "ITO", "存貨週轉率"},
        {"經營能力", "B", "RTO", "應收帳款週轉率"},
        {"經營能力", "B", "TATO", "總資產週轉率"},
        {"償債能力", "C", "CR", "流動比率"},
        {"償債能力", "C", "QR", "速動比率"},
        {"償債能力", "C", "DR", "負債比率"},
        {"償債能力", "C", "ICR", "利息保障倍數"},
        {"成長能力", "D", "RGR", "營收成長率"},
        {"成長能力", "D", "NIGR", "稅後淨利成長率"},
        {"成長能力", "D", "TAGR", "總資產成長率"},
        {"評價指標", "E", "PER", "本益比"},
        {"評價指標", "E", "PBR", "股價淨值比"},
        {"評價指標", "E", "DY", "現金殖利率"},
        {"評價指標", "E", "BVPS", "每股淨值"},
        {"月營收", "F", "MREV", "月營收"},
        {"月營收", "F", "MREVYOY", "月營收年增率"},
    };
    static const std::vector<IndicatorRow> commodity = {
        {"能源", "1", "WTI", "西德州原油"},
        {"能源", "1", "BRENT", "布蘭特原油"},
        {"能源", "1", "NG", "天然氣"},
        {"貴金屬", "2", "GOLD", "黃金現貨"},
        {"貴金屬", "2", "SILVER", "白銀現貨"},
        {"貴金屬", "2", "PLAT", "白金現貨"},
        {"基本金屬", "3", "COPPER", "LME銅"},
        {"基本金屬", "3", "ALU", "LME鋁"},
        {"基本金屬", "3", "NICKEL", "LME鎳"},
        {"基本金屬", "3", "ZINC", "LME鋅"},
        {"農產品", "4", "CORN", "玉米"},
        {"農產品", "4", "SOY", "黃豆"},
        {"農產品", "4", "WHEAT", "小麥"},
        {"農產品", "4", "SUGAR", "原糖"},
        {"農產品", "4", "COFFEE", "咖啡"},
        {"航運", "5", "BDI", "波羅的海乾散貨指數"},
        {"電子零組件", "6", "DRAM", "DRAM現貨價"},
        {"電子零組件", "6", "NAND", "NAND Flash現貨價"},
        {"電子零組件", "6", "PANEL", "面板報價"},
    };
    static const std::vector<IndicatorRow> option = {
        {"籌碼", "1", "PCR", "賣買權未平倉比"},
        {"籌碼", "1", "PCVR", "賣買權成交量比"},
        {"籌碼", "1", "COI", "買權未平倉量"},
        {"籌碼", "1", "POI", "賣權未平倉量"},
        {"籌碼", "1", "MAXCOI", "買權最大未平倉履約價"},
        {"籌碼", "1", "MAXPOI", "賣權最大未平倉履約價"},
        {"波動率", "2", "VIX", "臺指選擇權波動率指數"},
        {"波動率", "2", "CIV", "買權隱含波動率"},
        {"波動率", "2", "PIV", "賣權隱含波動率"},
        {"波動率", "2", "HV20", "20日歷史波動率"},
        {"法人", "3", "FIOPT", "外資選擇權淨未平倉"},
        {"法人", "3", "DLOPT", "自營商選擇權淨未平倉"},
    };
    static const std::vector<IndicatorRow> macro = {
        {"景氣", "1", "LIGHT", "景氣對策信號"},
        {"景氣", "1", "LEAD", "領先指標"},
        {"景氣", "1", "COIN", "同時指標"},
        {"景氣", "1", "PMI", "製造業採購經理人指數"},
        {"物價", "2", "CPI", "消費者物價指數年增率"},
        {"物價", "2", "PPI", "生產者物價指數年增率"},
        {"貿易", "3", "EXP", "出口金額年增率"},
        {"貿易", "3", "IMP", "進口金額年增率"},
        {"貿易", "3", "ORDER", "外銷訂單年增率"},
        {"金融", "4", "M1B", "M1B年增率"},
        {"金融", "4", "M2", "M2年增率"},
        {"金融", "4", "RATE", "重貼現率"},
        {"金融", "4", "FXRES", "外匯存底"},
        {"生產", "5", "IPI", "工業生產指數年增率"},
        {"生產", "5", "GDP", "經濟成長率"},
        {"生產", "5", "UNEMP", "失業率"},
    };
    static const std::vector<IndicatorRow> none;
    switch (type) {
    case INFO_FIN_INDICATORS: return financial;
    case INFO_COMMODITY_INDICATORS: return commodity;
    case INFO_OPTION_INDICATORS: return option;
    case INFO_MACRO_INDICATORS: return macro;
    default: return none;
    }
}

} // namespace

// Tells whether adjusted prices could differ from plain ones: there must be an action in the
// closed history that pays cash or stock.
bool QuoteService::HasAdjustments(const qv::SymbolData& data) {
    int index = data.Static().index;
    if (index < 0 || index >= exchange_->Count()) return false;
    for (const market::CorporateAction& a : exchange_->CorporateActions(index, HistoryStart(index), LastHistDate(index)))
        if (a.cash > 0 || a.stockPerMille > 0) return true;
    return false;
}

// ---- tables ----------------------------------------------------------------------------------------

bool QuoteService::InfoTable(int type, std::vector<CStringArray>& rows) {
    // Fills the rows of an information table. True with no rows means a known table that is empty;
    // false is kept for a type that is neither listed here nor has a page template, which InfoXml
    // reports as unknown.
    rows.clear();
    auto row = [&](std::initializer_list<CString> texts) {
        CStringArray r;
        for (const CString& t : texts) r.Add(t);
        rows.push_back(std::move(r));
    };
    const auto& all = exchange_->Instruments();
    switch (type) {
    case INFO_LEVEL_NAMES:
        row({"REF", "參考價"});
        row({"PHIGH", "昨日最高"});
        row({"PLOW", "昨日最低"});
        row({"CDP", "CDP"});
        row({"AH", "最高值"});
        row({"NH", "近高值"});
        row({"NL", "近低值"});
        row({"AL", "最低值"});
        row({"LIMUP", "漲停價"});
        row({"LIMDN", "跌停價"});
        return true;
    case INFO_CATEGORIES:
    case INFO_INDUSTRIES: {
        // Collects each industry once and in order of its code. emplace keeps the name met first
        // if several shares carry the same code.
        std::map<int, std::string> names;
        for (const auto& in : all)
            if (in.kind == market::Kind::Stock && in.industryCode) names.emplace(in.industryCode, in.industry);
        for (const auto& [code, name] : names) {
            char buf[8];
            // Two digits with a leading zero, so code 1 is listed as "01".
            std::snprintf(buf, sizeof buf, "%02d", code);
            row({CString(buf), CString(name)});
        }
        return true;
    }
    case INFO_BROKER_NUMBERS:
        for (int i = 0; i < 10; ++i) {
            char a[8], b[8], n[32];
            // Each broker gets a block of 100 numbers: i = 3 gives 1300 to 1399 with the name
            // number 04.
            std::snprintf(a, sizeof a, "%04d", 1000 + i * 100);
            std::snprintf(b, sizeof b, "%04d", 1000 + i * 100 + 99);
            std::snprintf(n, sizeof n, "經紀商%02d", i + 1);
            row({CString(a), CString(b), CString(n)});
        }
        return true;
    case INFO_MULTIPLIERS:
        // by product and by the exchange's product code: the code, the
        // multiplier the option legs are reckoned by and the one of a
        // position's value
        row({"TX", "200", "200"});
        row({"MTX", "50", "50"});
        row({"TXO", "50", "50"});
        row({"TXF", "200", "200"});
        row({"MXF", "50", "50"});
        return true;
    case INFO_OPTION_PRODUCTS:
        row({"TF", "TXO", "TXO", "臺指選擇權", "TXO", "0"});
        return true;
    case INFO_FUTURES_PRODUCTS:
        // per option product: the futures an arbitrage is reckoned against,
        // near months first (the two characters before the market suffix are
        // the month rank, replaced by the option series' month code: TXF*1.TF
        // against the series of A7 is TXFA7.TF)
        row({"TXO", "TXF*1.TF,MXF*1.TF"});
        return true;
    case INFO_SECTORS: {
        for (const Group& g : groups_) {
            if (g.parent != "TSE") continue;
            // The first three characters of the group id are replaced by "TSE". An id shorter than
            // three characters would make substr throw.
            std::string index = "TSE" + g.id.substr(3) + ".TW";
            // A group whose index is not among the instruments has no symbol to show and is left
            // out.
            if (exchange_->Find(index) < 0) continue;
            // group name, group id, "1" (has sub-groups), sub-group name,
            // sub-group id, then the sector symbol and its display name: the
            // listed market's industry indexes form group 1, sub-group 1
            row({CString("上市類股"), CString("1"), CString("1"), CString("產業類股"), CString("1"), CString(index),
                 CString(g.caption)});
        }
        // sub-group 2: the market indexes of Taiwan, by their names
        for (const char* index : {"TSE.TW", "OTC.TW", "TW50.TW"}) {
            const int at = exchange_->Find(index);
            if (at < 0) continue;
            row({CString("上市類股"), CString("1"), CString("1"), CString("市場指數"), CString("2"), CString(index),
                 CString(all[static_cast<size_t>(at)].name)});
        }
        return true;
    }
    case INFO_TRADING_UNITS:
        row({"STOCK", "1000"});
        row({"TX", "1"});
        row({"MTX", "1"});
        row({"TXO", "1"});
        return true;
    case INFO_FIN_INDICATORS:
    case INFO_COMMODITY_INDICATORS:
    case INFO_OPTION_INDICATORS:
    case INFO_MACRO_INDICATORS:
        for (const IndicatorRow& r : IndicatorRows(type)) {
            // The option table has one more column than the other three, filled with "0".
            if (type == INFO_OPTION_INDICATORS)
                row({CString(r.category), CString(r.categoryCode), CString(r.code), CString(r.name), CString("0")});
            else
                row({CString(r.category), CString(r.categoryCode), CString(r.code), CString(r.name)});
        }
        return true;
    case INFO_HK_BROKERS:
        // the dealers that quote the pioneer board's shares: code, name
        for (const auto& [code, name] : exchange_->DealerNames()) row({CString(code.c_str()), CString(name.c_str())});
        return true;
    case INFO_EMG_BROKERS: case 3: case 4: case 9: case INFO_SPREADS: case INFO_SPREADS2:
    case 22: case 29: case 30:
        return true;     // known and empty in the simulated market
    default: {
        // the templates of the fixed pages of fields: one row, the document
        std::string page = exchange_->FixPageTemplate(type);
        // Without a template under this number the type is unknown.
        if (page.empty()) return false;
        row({CString(page)});
        return true;
    }
    }
}

// Lists the exchanges in a fixed order. SetRights checks ids and codes against this list, so an
// exchange missing here cannot be named in the rights.
void QuoteService::Exchanges(std::vector<QVExchRecord>& out) {
    out.clear();
    struct E { int id; const char* code; const char* name; };
    constexpr E kExch[] = {{1, "TW", "上市"}, {2, "OT", "上櫃"}, {3, "EM", "興櫃"}, {4, "TF", "期貨交易所"},
                           {8, "SH", "上海證券交易所"}, {9, "SZ", "深圳證券交易所"},
                           {12, "HK", "香港交易所"}, {13, "FX", "外匯"}, {21, "RK", "排行"},
                           {31, "CN", "滬深"}};
    for (const E& e : kExch) {
        QVExchRecord r{};
        r.exchId = static_cast<int16_t>(e.id);
        // snprintf cuts a text that is too long and ends it with a terminator, so the fixed fields
        // of the record cannot overflow.
        std::snprintf(r.code, sizeof r.code, "%s", e.code);
        std::snprintf(r.name, sizeof r.name, "%s", e.name);
        out.push_back(r);
    }
}

// Gives the series of an indicator code. The values are made from the code, and the dates are
// those of the bars of TSE.TW, so the symbol the request was made for has no part in them.
int QuoteService::CodeSeriesRecords(int type, std::string_view code, int freq, int endDate, int count,
                                    std::vector<double>& values, std::vector<int>& dates, int* format) {
    static constexpr int kTables[4][2] = {{41, INFO_FIN_INDICATORS}, {57, INFO_COMMODITY_INDICATORS},
                                          {58, INFO_OPTION_INDICATORS}, {63, INFO_MACRO_INDICATORS}};
    int table = 0;
    for (const auto& t : kTables)
        if (t[0] == type) table = t[1];
    // Only the codes of the series' own table.
    bool known = false;
    // A code from one of the other tables is refused for this type.
    for (const IndicatorRow& r : IndicatorRows(table)) known = known || code == r.code;
    const int market = exchange_->Find("TSE.TW");
    if (!known || market < 0) return 0;
    // A level of its own per code, moving smoothly with the trading days of
    // the market.
    uint64_t h = 1469598103934665603ULL;
    // The hash has fixed constants, so a code keeps its level and its movement from run to run.
    // The cast keeps bytes above 127 from being extended with sign bits, and the unsigned product
    // is allowed to wrap.
    for (char c : code) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    // Starts at 200, above the stream numbers InvestorRecords uses, so the series do not mix with
    // those made for the market index there.
    const int stream = 200 + static_cast<int>(h % 100000);
    // Ratios and rates of the financial, option and economic tables stay
    // small; commodity prices range widely.
    const double unit = static_cast<double>(h % 1000) / 1000.0;
    // unit runs from 0 to 0.999. Type 57 gets levels from 20 to just under 2000, 41 from 5 to 35,
    // 58 from 10 to 40 and 63 from 1 to 12; a unit of 0.5 gives 1010 for type 57.
    const double level = type == 57 ? 20 + unit * 1980 : type == 41 ? 5 + unit * 30 : type == 58 ? 10 + unit * 30 : 1 + unit * 11;
    for (const PeriodBar& b : PeriodBars(market, freq, endDate, count, 0)) {
        dates.push_back(b.date);
        // A slow and a quicker movement are added to the level with weights of 15 % and 4 %, read
        // from two neighbouring streams.
        const double v = level * (1 + 0.15 * exchange_->SmoothSeries(market, stream, 3, b.date) +
                                  0.04 * exchange_->SmoothSeries(market, stream + 1, 2, b.date));
        values.push_back(std::round(v * 100) / 100);
    }
    if (format) *format = 1;
    return static_cast<int>(dates.size());
}

} // namespace qvq
