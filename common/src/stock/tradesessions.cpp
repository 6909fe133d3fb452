// Trading session ranges (see tradesessions.h).
#include "common/stock/tradesessions.h"

#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"

#include <algorithm>

namespace {

// Builds a symbol's trading sessions from packed codes, turns them into local date-times or back
// into seconds of the day, stretches them to cover a time range and tests two lists for overlap. A
// session list passes through in that order: raw seconds of the day first, then dates, then
// widening, which compares calendar days and so needs date-times. Functions given a null key or an
// empty input list return without touching the output list.
constexpr int32_t kMissing = static_cast<int32_t>(0x80000000u);

std::tm LocalTm(std::time_t value) {
    std::tm tm{};
    // localtime_r fills the caller's own struct, not a buffer shared between threads.
    localtime_r(&value, &tm);
    return tm;
}

// A value that shows as a day of 1970 (or, west of Greenwich, of the last
// day of 1969) in local time is a time of day, not a date-time.
bool IsTimeOfDay(int32_t value) {
    if (value == kMissing) return false;
    // Settles 00:00 to 24:00 without a time zone conversion; the local check below is for values
    // outside that range.
    if (value >= 0 && value <= 86400) return true;
    return LocalTm(value).tm_year <= 70 && value > -86400 * 2;
}

struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;
};

Date LocalDate(std::time_t value) {
    const std::tm tm = LocalTm(value);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

Date NextDay(const Date& d) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    // mktime carries an overflowing day into the next month or year: 31 December 2024 becomes day
    // 32 and comes back as 1 January 2025. Noon keeps a daylight saving shift from moving the
    // result to another date.
    tm.tm_mday = d.day + 1;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return LocalDate(t);
}

// The local date-time of a date and the hour and minute of a raw session
// value; seconds 0, daylight saving left to the system.
int32_t At(const Date& d, int32_t raw) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    // The hour wraps at 24 but the date does not advance: raw 91800 (25:30) gives 01:30 on d
    // itself. The caller has to choose the right day.
    tm.tm_hour = (raw / 3600) % 24;
    tm.tm_min = (raw % 3600) / 60;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return static_cast<int32_t>(std::mktime(&tm));
}

int YyyyMmDd(std::time_t value) {
    const Date d = LocalDate(value);
    return d.year * 10000 + d.month * 100 + d.day;
}

int SecondsOfDay(std::time_t value) {
    const std::tm tm = LocalTm(value);
    // Seconds within the minute are dropped, so 09:30:45 gives 34200.
    return tm.tm_hour * 3600 + tm.tm_min * 60;
}

// Narrows [g, f] to one ascending run of the bound `of`.
template <typename Bound>
void NarrowToRun(const TradeSessionList& s, int& g, int& f, Bound of) {
    // The first loop moves g past the first drop, the second pulls f back before the last one.
    // Bounds 5, 1, 2, 0 with g = 0 and f = 3 give g = 1, then f = 2, which leaves the run 1, 2.
    for (int i = g; i < f; ++i)
        if (of(s[static_cast<size_t>(i)]) > of(s[static_cast<size_t>(i + 1)])) {
            g = i + 1;
            break;
        }
    for (int j = f; j > g + 1; --j)
        if (of(s[static_cast<size_t>(j)]) < of(s[static_cast<size_t>(j - 1)])) {
            f = j - 1;
            break;
        }
}

} // namespace

void BuildTradeSessionsFromCodes(const int (&codes)[4], TradeSessionList& out) {
    TradeSessionList list;
    for (int code : codes) {
        // The first code that is zero or negative ends the list, and codes after it are ignored.
        if (code <= 0 || code == kMissing) break;
        // A code packs start and end as HHMMHHMM: 9301130 splits into 9, 30, 11 and 30, giving the
        // session 34200 to 41400.
        const int startHour = code / 1000000, startMinute = (code / 10000) % 100;
        const int endHour = (code / 100) % 100, endMinute = code % 100;
        list.push_back({startHour * 3600 + startMinute * 60, endHour * 3600 + endMinute * 60});
    }
    // The output is replaced as a whole, so it becomes empty when the first code already ends the
    // list.
    out = std::move(list);
}

void BuildTradeSessions(const CStockKey* key, TradeSessionList& out) {
    if (!key) return;
    int codes[4];
    for (int i = 0; i < 4; ++i) codes[i] = key->GetTradeTime(i);
    BuildTradeSessionsFromCodes(codes, out);
}

void ConvertSessionTimesWithDates(int firstDate, int secondDate, int quoteDate, std::time_t now,
                                  const TradeSessionList& in, TradeSessionList& out, bool toDateTimes) {
    if (in.empty()) return;
    // The input may be the same list as the output, since the crossing is found before any session
    // is rewritten.
    out = in;
    if (!toDateTimes) {
        for (TradeSession& s : out) s = {SecondsOfDay(s.start), SecondsOfDay(s.end)};
        return;
    }
    // 1. The midnight crossing: a session that ends before it starts, or a
    // next session that starts before this one ends.
    enum { kNone, kOvernight, kNextDay } kind = kNone;
    int crossing = -1;
    for (size_t i = 0; i < in.size(); ++i) {
        const TradeSession& s = in[i];
        if (s.start == kMissing || s.end == kMissing) break;
        if (s.end < s.start) {
            // Example: 61200 to 9000 (17:00 to 02:30) starts on the first date and ends on the
            // second.
            kind = kOvernight;
            crossing = static_cast<int>(i);
            break;
        }
        if (i + 1 < in.size() && in[i + 1].start < s.end) {
            // Example: 21:00 to 23:00 followed by 09:00 to 11:30 has its crossing at index 1, so
            // session 0 falls on the first date and session 1 on the second.
            kind = kNextDay;
            crossing = static_cast<int>(i + 1);
            break;
        }
    }
    // 2. The two dates.
    Date first, second;
    if (firstDate >= 1 && secondDate >= 1) {
        first = LocalDate(firstDate);
        second = LocalDate(secondDate);
    } else if (quoteDate >= 1) {
        first = second = LocalDate(quoteDate);
    }
    // The year 1970 marks a date that is still the default or was too small to be real; today then
    // stands in, with tomorrow as second date only if the sessions cross midnight.
    if (first.year == 1970 || second.year == 1970) {
        first = second = LocalDate(now);
        if (kind != kNone) second = NextDay(first);
    }
    // 3. Each time-of-day session on its dates.
    for (size_t i = 0; i < out.size(); ++i) {
        TradeSession& s = out[i];
        if (!IsTimeOfDay(s.start) || !IsTimeOfDay(s.end)) continue;   // already date-times
        const int n = static_cast<int>(i);
        // Without a crossing, and for sessions after it, both bounds lie on the second date.
        const Date* startDate = &second;
        const Date* endDate = &second;
        if (kind != kNone && n < crossing) {
            startDate = endDate = &first;
        } else if (kind == kOvernight && n == crossing) {
            startDate = &first;
        }
        s = {At(*startDate, s.start), At(*endDate, s.end)};
    }
}

void ConvertSessionTimes(const CStockKey* key, const TradeSessionList& in, TradeSessionList& out, bool toDateTimes) {
    if (!key || in.empty()) return;
    ConvertSessionTimesWithDates(key->GetField(124), key->GetField(125), key->GetField(3), std::time(nullptr), in, out,
                                 toDateTimes);
}

// Moves session bounds so that t0 and t1 fall inside a session where possible. With 09:00 to 11:30
// and 13:00 to 15:00 on one day, t0 = 12:50 pulls the second start back to 12:50, and t1 = 15:10
// pushes the last end to 15:10.
void WidenSessionsToRange(const TradeSessionList& in, std::time_t t0, std::time_t t1, TradeSessionList& out) {
    if (in.empty()) return;
    out = in;
    if (t0 <= 0 || t1 <= 0) return;
    TradeSessionList& s = out;
    const int last = static_cast<int>(s.size()) - 1;
    const auto startOf = [](const TradeSession& x) { return x.start; };
    const auto endOf = [](const TradeSession& x) { return x.end; };
    // The first and last session whose bound lies on a day (0 and the last
    // session when none does).
    const auto window = [&](int day, auto of, int& g, int& f) {
        g = -1;
        f = -1;
        for (int i = 0; i <= last; ++i)
            if (YyyyMmDd(of(s[static_cast<size_t>(i)])) == day) {
                if (g < 0) g = i;
                f = i;
            }
        if (g < 0) g = 0;
        if (f < 0) f = last;
    };
    // 2. Start side.
    int g = 0, f = last;
    window(YyyyMmDd(t0), startOf, g, f);
    NarrowToRun(s, g, f, startOf);
    bool startDone = false;
    int remembered = -1;
    // A t0 before the first start of its run needs no walk; that start simply moves back.
    if (t0 < s[static_cast<size_t>(g)].start) {
        s[static_cast<size_t>(g)].start = static_cast<int32_t>(t0);
        startDone = true;
        remembered = g;
    }
    // 3. End side.
    int g2 = 0, f2 = last;
    window(YyyyMmDd(t1), endOf, g2, f2);
    NarrowToRun(s, g2, f2, endOf);
    bool endDone = false;
    if (t1 > s[static_cast<size_t>(f2)].end) {
        s[static_cast<size_t>(f2)].end = static_cast<int32_t>(t1);
        endDone = true;
    }
    // 4.
    if (startDone && endDone) return;
    // 5. The start walk.
    if (!startDone)
        for (int i = g; i <= f; ++i) {
            TradeSession& x = s[static_cast<size_t>(i)];
            if (x.start <= t0 && t0 <= x.end) {
                startDone = true;
                remembered = i;
                break;
            }
            if (t0 < x.start) {
                // t0 lies in the break before this session, so the session is opened earlier. If
                // the previous session already reaches t0, nothing moves.
                if (i > 0 && t0 > s[static_cast<size_t>(i - 1)].end) x.start = static_cast<int32_t>(t0);
                startDone = true;
                remembered = i;
                break;
            }
        }
    // 6. The end walk (never before the first session).
    if (endDone) return;
    // Starting at the session that took t0 keeps the end from being matched to an earlier one.
    const int from = startDone && remembered >= 0 ? std::max(g2, remembered) : 0;
    for (int i = from; i <= f2; ++i) {
        const TradeSession& x = s[static_cast<size_t>(i)];
        if (x.start <= t1 && t1 <= x.end) break;
        if (t1 < x.end) {
            // t1 lies in a break, so the session before it is lengthened: with the sessions above,
            // t1 = 11:45 moves the first end from 11:30 to 11:45.
            if (i > 0 && t1 > s[static_cast<size_t>(i - 1)].end) s[static_cast<size_t>(i - 1)].end = static_cast<int32_t>(t1);
            break;
        }
    }
}

bool SessionListsOverlap(const TradeSessionList& a, const TradeSessionList& b) {
    if (a.empty() || b.empty()) return false;
    for (const TradeSession& y : b) {
        // A session that ends before it starts crosses midnight and cannot be compared as a plain
        // range, so it is left out on both sides.
        if (y.end < y.start) continue;
        for (const TradeSession& x : a) {
            if (x.end < x.start) continue;
            // Both bounds count: a session ending at 41400 overlaps one starting at 41400.
            if (y.end >= x.start && x.end >= y.start) return true;
        }
    }
    return false;
}

// Compares raw times of day, with no dates or time zones applied.
bool SessionsOverlap(const CStockKey* a, const CStockKey* b) {
    if (!a || !b) return false;
    TradeSessionList sa, sb;
    BuildTradeSessions(a, sa);
    BuildTradeSessions(b, sb);
    return SessionListsOverlap(sa, sb);
}
