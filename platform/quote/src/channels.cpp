// Exchange rights, the data index of a bar, the HTML data channels and the
// information tables as HTML pages.
#include "service.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qvq {

namespace {

// Copies the text without leading and trailing white space; a text of white space alone comes back
// empty. The casts to unsigned char are needed because std::isspace is undefined for negative char
// values, which UTF-8 bytes can be.
std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// Accepts a number only when the whole text is used up, so "12" passes and "12a" does not. On
// failure *out keeps its old value.
bool ParseInt(const std::string& text, int* out) {
    // Without this test strtol would stop at the terminator at once and an empty text would pass
    // as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

// Prints a price held as an integer scaled by 10^decimals: 12345 with 2 decimals gives "123.45".
// The sign is written apart from the digits because the whole part can be 0, as in -5 with 2
// decimals, "-0.05".
std::string Money(int64_t price, int decimals) {
    if (price == market::kNone || price == QV_MISSING) return "--";
    // At most 9 decimals, so that p stays a power of ten of moderate size and the padding below
    // has a sensible width.
    decimals = std::clamp(decimals, 0, 9);
    int64_t p = 1;
    for (int i = 0; i < decimals; ++i) p *= 10;
    int64_t a = price < 0 ? -price : price;
    std::string out = (price < 0 ? "-" : "") + std::to_string(a / p);
    if (decimals > 0) {
        // The remainder is below 10^decimals and so has at most that many digits; the zero count
        // cannot go negative. With 2 decimals a remainder of 5 gets one zero and becomes "05".
        std::string frac = std::to_string(a % p);
        out += "." + std::string(static_cast<size_t>(decimals) - frac.size(), '0') + frac;
    }
    return out;
}

// Replaces the characters that HTML treats as syntax. Each input character is looked at once, so
// the ampersand of an entity just written is not escaped again.
std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Seconds are counted from midnight of the trade date and are negative on the evening before. The
// double modulo folds them into one day: -32400 becomes 54000 and then 150000.
int Hhmmss(int secs) {
    int s = ((secs % 86400) + 86400) % 86400;
    return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60;
}

// (calendar date, hhmmss) of a moment of a trade date, for ordering.
int64_t Stamp(int date, int hhmmss) { return static_cast<int64_t>(date) * 1000000 + hhmmss; }

} // namespace

// ---- exchange rights ----------------------------------------------------------------------------

bool QuoteService::SetRights(const char* text, bool realTime) {
    // The items are parsed into a local map and stored at the end, so a bad item leaves the rights
    // in force as they were. Items have the form "code:level", separated by semicolons, where the
    // code is an exchange id or its short code.
    std::map<int, int> rights;
    std::vector<QVExchRecord> known;
    Exchanges(known);
    // A null or empty text gives an empty map. Once stored, that grants no exchange, unlike rights
    // that were never set, which grant all of them (see Granted).
    std::string_view all(text ? text : "");
    while (!all.empty()) {
        size_t semi = all.find(';');
        std::string item = Trim(all.substr(0, semi));
        // The last item has no semicolon after it. It needs its own case because npos + 1 wraps to
        // 0 and the loop would start over with the same text.
        all = semi == std::string_view::npos ? std::string_view() : all.substr(semi + 1);
        if (item.empty()) continue;
        size_t colon = item.find(':');
        std::string code = Trim(std::string_view(item).substr(0, colon));
        // An item without a colon has level 1. One with a colon and nothing behind it is an error,
        // since ParseInt refuses an empty text.
        int level = 1;
        if (colon != std::string::npos && !ParseInt(Trim(std::string_view(item).substr(colon + 1)), &level)) {
            lastError = "exchange right \"" + item + "\" has no level number";
            return false;
        }
        int id = 0;
        bool found = false;
        // A number must be one of the known ids. Other text is compared with the exchange codes in
        // upper case on both sides, so "tw" finds TW.
        if (ParseInt(code, &id)) {
            for (const QVExchRecord& e : known) found = found || e.exchId == id;
        } else {
            for (const QVExchRecord& e : known) {
                if (Upper(code) == Upper(e.code)) {
                    id = e.exchId;
                    found = true;
                }
            }
        }
        if (!found) {
            lastError = "exchange right \"" + item + "\" names no exchange";
            return false;
        }
        // A later item for the same exchange replaces the earlier one: "TW:1;1:2" names exchange 1
        // twice and leaves it with level 2.
        rights[id] = level;
    }
    std::lock_guard<std::mutex> lock(rightsMu_);
    (realTime ? rtRights : dbRights) = std::move(rights);
    return true;
}

namespace {
// Rights that were never set grant every exchange. Once a map is set, an exchange is granted by
// being in it; the level is not looked at here.
bool Granted(const std::optional<std::map<int, int>>& rights, int exch) { return !rights || rights->count(exch) != 0; }
} // namespace

// Tests the right to live data of the instrument's exchange. Callers that merely leave out what is
// not granted, such as the market summary, pass setError = false so that lastError keeps its text.
// The index must be that of an existing instrument.
bool QuoteService::RtGranted(int index, bool setError) {
    const market::Instrument& in = exchange_->At(index);
    if (Granted(rtRights, in.exch)) return true;
    if (setError)
        lastError = "\"" + in.id + "\": real-time data of exchange " + std::to_string(in.exch) + " is not granted";
    return false;
}

// The same test against the history rights. The history, indicator and stored-data requests in
// history.cpp go through it before they read the exchange's past days.
bool QuoteService::DbGranted(int index, bool setError) {
    const market::Instrument& in = exchange_->At(index);
    if (Granted(dbRights, in.exch)) return true;
    if (setError)
        lastError = "\"" + in.id + "\": history of exchange " + std::to_string(in.exch) + " is not granted";
    return false;
}

// ---- data index ------------------------------------------------------------------------------------

int QuoteService::DataIndex(int index, int freq, int date1, int time1, int date2, int time2) {
    // Finds the position of the first bar at or after the first bound, or the bar that holds it,
    // in the numbering that HistCount uses. Failure is -1 with the reason in lastError.
    int base = QVBaseFrequency(freq);
    if (base == 0) {
        lastError = "unknown frequency " + std::to_string(freq);
        return -1;
    }
    if (!market::IsValidDate(date1) || !market::IsValidDate(date2)) {
        // When both dates are bad the first one is named.
        lastError = "invalid date " + std::to_string(market::IsValidDate(date1) ? date2 : date1);
        return -1;
    }
    if (time1 < 0 || time1 > 235959 || time2 < 0 || time2 > 235959) {
        lastError = "invalid time";
        return -1;
    }
    if (!DbGranted(index)) return -1;
    // Date and time become one number that sorts by time: 20240105 and 93000 give 20240105093000.
    const int64_t from = Stamp(date1, time1), to = Stamp(date2, time2);
    auto none = [&]() {
        lastError = "no bar between " + std::to_string(date1) + " " + std::to_string(time1) + " and " +
                    std::to_string(date2) + " " + std::to_string(time2);
        return -1;
    };
    if (from > to) return none();
    const int last = LastHistDate(index);
    // This refers into the cache that Days keeps, so it must not be used after a Days call for
    // another calendar or range.
    const std::vector<int>& days = Days(index, last);
    if (days.empty()) return none();
    const market::Instrument& in = exchange_->At(index);

    if (base == FREQ_TICK) {
        // the trades of the last closed day, as the tick history counts them
        auto tape = exchange_->Tape(index, days.back());
        if (!tape) return none();
        // The trades are taken in tape order. The first one not before the lower bound decides:
        // its position is the answer if it is within the upper bound, otherwise no trade lies
        // between them.
        for (size_t i = 0; i < tape->trades.size(); ++i) {
            const market::Trade& t = tape->trades[i];
            int cal = t.secs < 0 ? exchange_->PrevTradingDay(index, days.back()) : days.back();
            int64_t at = Stamp(cal, Hhmmss(t.secs));
            if (at >= from) return at <= to ? static_cast<int>(i) : none();
        }
        return none();
    }

    if (int minutes = QVFrequencyMinutes(base)) {
        if (in.kind == market::Kind::Option || in.kind == market::Kind::Warrant) {
            // sparse: the bars themselves
            std::vector<QVHistData> bars = MinuteBars(index, base, 0, 0, 1 << 20, 0);
            // A bar reaches up to the start of the next one, so with bars at 09:00 and 09:07 a
            // bound of 09:03 belongs to bar 0. The last bar has no end. A bar that starts after
            // the bound can only be the first bar, and it counts if it starts by the upper bound.
            for (size_t i = 0; i < bars.size(); ++i) {
                int64_t start = Stamp(bars[i].date, bars[i].time);
                int64_t next = i + 1 < bars.size() ? Stamp(bars[i + 1].date, bars[i + 1].time) : INT64_MAX;
                if (from >= start && from < next) return static_cast<int>(i);
                if (start > from) return start <= to ? static_cast<int>(i) : none();
            }
            return none();
        }
        // every bucket of every day of the minute history, as HistCount counts them
        std::vector<int> buckets;
        // Buckets are aligned to the session's start, not to the clock hour: with 60 minutes and a
        // start of 08:45 (31500), the time 10:00 (36000) falls into 35100, which is 09:45.
        auto bucketOf = [&](const market::Session& s, int secs) {
            return s.start + (secs - s.start) / (minutes * 60) * minutes * 60;
        };
        for (const market::Session& s : in.sessions)
            for (int m = s.start; m < s.end; m += 60) {
                int b = bucketOf(s, m);
                if (buckets.empty() || buckets.back() != b) buckets.push_back(b);
            }
        // A closing time past the session's end gets a bucket of its own unless a session bucket
        // already covers it. With a session from 09:00 to 13:25, a close at 13:30 and 5 minutes,
        // the bucket 13:30 is added.
        if (in.closeTime != market::kNone) {
            int b = bucketOf(in.sessions.back(), in.closeTime);
            if (std::find(buckets.begin(), buckets.end(), b) == buckets.end()) buckets.push_back(b);
        }
        // The limit must equal kMinuteHistoryDays in history.cpp, because positions are counted
        // from the oldest day that is kept.
        const size_t kept = std::min<size_t>(days.size(), 1250);
        const size_t first = days.size() - kept;
        // the trade date whose day holds the first bound: that date, or the
        // next trading date for a night session of the evening before
        auto pos = std::lower_bound(days.begin() + static_cast<long>(first), days.end(), date1);
        // One day back, since a bound on a day without trading, or past the last day, can still
        // need the day before to be looked at. The search never goes below the first kept day.
        if (pos != days.begin() + static_cast<long>(first)) --pos;
        for (; pos != days.end(); ++pos) {
            int d = *pos;
            int prev = exchange_->PrevTradingDay(index, d);
            for (size_t b = 0; b < buckets.size(); ++b) {
                int cal = buckets[b] < 0 ? prev : d;
                int64_t start = Stamp(cal, Hhmmss(buckets[b]));
                // Within a day a bucket reaches to the next one, so a bound in the break between
                // two sessions belongs to the bucket before it. The day's last bucket ends after
                // its own minutes, and a later bound moves on to the next day.
                int64_t next = INT64_MAX;
                if (b + 1 < buckets.size()) next = Stamp(buckets[b + 1] < 0 ? prev : d, Hhmmss(buckets[b + 1]));
                else next = Stamp(d, Hhmmss(buckets[b] + minutes * 60));
                // Full days before this one times the buckets of a day, plus the bucket: the third
                // kept day with 54 buckets and bucket 5 gives 2 * 54 + 5 = 113.
                int idx = static_cast<int>((static_cast<size_t>(pos - days.begin()) - first) * buckets.size() + b);
                if (from >= start && from < next) return idx;
                if (start > from) return start <= to ? idx : none();
            }
        }
        return none();
    }

    // days and longer periods: the period that holds the first bound
    auto periodKey = [&](int date) {
        switch (base) {
        case FREQ_WEEK: return market::DayNumber(date) - (market::Weekday(date) + 6) % 7;
        case FREQ_MONTH: return date / 100;
        case FREQ_QUARTER: return date / 10000 * 10 + (date / 100 % 100 - 1) / 3;
        case FREQ_HALF_YEAR: return date / 10000 * 10 + (date / 100 % 100 - 1) / 6;
        case FREQ_YEAR: return date / 10000;
        default: return date;
        }
    };
    int n = -1;
    int key = 0;
    for (int d : days) {
        int k = periodKey(d);
        if (n < 0 || k != key) {
            ++n;
            key = k;
        }
        // The first day met in the period of the lower bound settles it, even when that day is
        // earlier than the bound itself.
        if (k == periodKey(date1)) return n;
        // No trading day shares the bound's period, as with a Saturday and daily bars. The next
        // period is taken if its first day starts by the upper bound.
        if (d > date1) return Stamp(d, 0) <= to ? n : none();
    }
    return none();
}

// ---- HTML data channels -----------------------------------------------------------------------------

bool QuoteService::HtmlText(const ChannelKey& key, std::string& out) {
    // Builds the page of a channel from its three names, the first two without regard to case. It
    // returns false with lastError set when the names are unknown or the symbol is not granted.
    out.clear();
    const std::string name1 = Upper(std::get<0>(key)), name2 = Upper(std::get<1>(key));
    // Read once, so that all rows of a page show the same moment.
    const int64_t now = NowMs();
    char buf[512];
    // the price, reference and volume of a symbol at this moment, from its day's tape
    auto quoteRow = [&](int idx) {
        const market::Instrument& in = exchange_->At(idx);
        int td = exchange_->TradeDateAt(idx, now);
        auto tape = exchange_->Tape(idx, td);
        int32_t price = market::kNone, ref = tape ? tape->ref : exchange_->RefPrice(idx, td);
        int64_t volume = 0;
        if (tape) {
            int64_t rel = now - market::ExchangeMs(td, 0);
            // Rounds down also before midnight of the trade date: -1500 ms gives -(2499 / 1000) =
            // -2 seconds, where plain division would give -1.
            int secs = static_cast<int>(rel >= 0 ? rel / 1000 : -((-rel + 999) / 1000));
            int k = tape->TradesUntil(secs);
            for (int i = 0; i < k; ++i) volume += tape->trades[static_cast<size_t>(i)].volume;
            if (k > 0) price = tape->trades[static_cast<size_t>(k - 1)].price;
        }
        std::string change = "--", cls = "flat";
        // Without a trade or a reference the change stays "--"; a reference of 0 would be a
        // division by zero.
        if (price != market::kNone && ref != market::kNone && ref != 0) {
            int64_t diff = static_cast<int64_t>(price) - ref;
            cls = diff > 0 ? "up" : (diff < 0 ? "down" : "flat");
            // Money writes a minus itself, so only the plus is added here. A price of 10150
            // against 10000 with 2 decimals reads "+1.50 (+1.50%)".
            std::snprintf(buf, sizeof buf, "%s%s (%s%.2f%%)", diff > 0 ? "+" : "", Money(diff, in.decimals).c_str(),
                          diff > 0 ? "+" : "", static_cast<double>(diff) * 100.0 / ref);
            // The text must be copied out now because the row below is written into the same
            // buffer.
            change = buf;
        }
        std::snprintf(buf, sizeof buf,
                      "<tr class=\"%s\"><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%lld</td></tr>", cls.c_str(),
                      Escape(in.code).c_str(), Escape(in.name).c_str(), Money(price, in.decimals).c_str(),
                      change.c_str(), static_cast<long long>(volume));
        return std::string(buf);
    };
    const char* head = "<tr><th>代碼</th><th>名稱</th><th>成交</th><th>漲跌</th><th>總量</th></tr>";
    if (name2 == "QUOTE" && std::get<2>(key).empty()) {
        int idx = exchange_->Find(name1);
        if (idx < 0) {
            lastError = "unknown symbol \"" + std::get<0>(key) + "\"";
            return false;
        }
        if (!RtGranted(idx)) return false;
        out = std::string("<table class=\"quote\">") + head + quoteRow(idx) + "</table>";
        return true;
    }
    if (name1 == "MARKET" && name2 == "SUMMARY" && std::get<2>(key).empty()) {
        out = std::string("<table class=\"market\">") + head;
        for (const char* id : {"TSE.TW", "OTC.TW", "TW50.TW", "TX00.TF", "HSI.HK", "TWD.FX"}) {
            int idx = exchange_->Find(id);
            // A symbol that is unknown or not granted is left out and the rest of the table still
            // stands.
            if (idx >= 0 && RtGranted(idx, false)) out += quoteRow(idx);
        }
        out += "</table>";
        return true;
    }
    if (name1 == "NEWS" && std::get<2>(key).empty()) {
        bool known = false;
        for (const char* p : {"MKT", "CO", "FUT", "INTL", "FX"}) known = known || name2 == p;
        if (!known) {
            lastError = "unknown news provider \"" + std::get<1>(key) + "\"";
            return false;
        }
        std::vector<market::NewsItem> items = NewsUntilNow(NewsDate());
        out = "<ul class=\"news\">";
        int n = 0;
        // Walks from the end of the list, so the page shows the last ten items of this provider,
        // the latest entry first.
        for (auto it = items.rbegin(); it != items.rend() && n < 10; ++it) {
            if (it->provider != name2) continue;
            std::snprintf(buf, sizeof buf, "<li><span class=\"time\">%02d:%02d</span> %s</li>", it->secs / 3600,
                          it->secs / 60 % 60, Escape(it->title).c_str());
            out += buf;
            ++n;
        }
        out += "</ul>";
        return true;
    }
    lastError = "unknown HTML data channel [" + std::get<0>(key) + "][" + std::get<1>(key) + "][" + std::get<2>(key) + "]";
    return false;
}

// May be called at any rate: the five-second bucket kept with each channel allows one look per
// bucket. The notification carries names but not the page, which is kept in the channel for the
// next comparison.
void QuoteService::CheckHtml(int64_t now) {
    // every five seconds each registered channel is looked at; a channel whose
    // data changed is announced by notification 39 with its three names
    const int64_t bucket = now / 5000;
    for (auto& [key, ch] : htmlChannels) {
        if (ch.refs <= 0 || ch.checked == bucket) continue;
        ch.checked = bucket;
        std::string text;
        // A page that cannot be built leaves the last good text in place and sends nothing.
        if (!HtmlText(key, text)) continue;
        // haveText separates a channel that has no page yet from one with a page, so the first
        // page is announced whatever it holds.
        if (ch.haveText && text == ch.text) continue;
        ch.text = std::move(text);
        ch.haveText = true;
        // The record has fixed places for the names: 20 bytes at 0, 17 at 20 and 257 at 37, 294 in
        // all.
        unsigned char rec[37 + 257] = {0};
        CopyText(reinterpret_cast<char*>(rec), 20, std::get<0>(key));
        CopyText(reinterpret_cast<char*>(rec + 20), 17, std::get<1>(key));
        CopyText(reinterpret_cast<char*>(rec + 37), 257, std::get<2>(key));
        QueueRecord(VDS_HTML_DATA, rec, sizeof rec);
    }
}

// ---- information tables as pages ---------------------------------------------------------------------

bool QuoteService::InfoXml(int type, std::string& out) {
    out.clear();
    // a fixed page's template is a document already: its first node holds the page
    out = exchange_->FixPageTemplate(type);
    if (!out.empty()) return true;
    std::vector<CStringArray> rows;
    if (!InfoTable(type, rows)) {
        lastError = "unknown information type " + std::to_string(type);
        return false;
    }
    // The cells are escaped before they go into the CDATA section, so no cell text can contain the
    // characters that end the section. A known table without rows gives an empty page and still
    // succeeds.
    std::string html = "<table class=\"t01\">";
    for (const CStringArray& r : rows) {
        html += "<tr>";
        for (INT_PTR i = 0; i < r.GetSize(); ++i) html += "<td>" + Escape(r.GetAt(i).GetString()) + "</td>";
        html += "</tr>";
    }
    html += "</table>";
    out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Info Type=\"" + std::to_string(type) + "\"><![CDATA[" + html +
          "]]></Info>";
    return true;
}

} // namespace qvq
