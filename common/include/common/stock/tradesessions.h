#pragma once
// The trading sessions of a symbol for the charts that draw a trading day:
// built from the quote record's session codes (HHMMhhmm, up to four), turned
// between times of day and date-times (sessions past midnight included),
// widened to cover a time range, and tested for overlap with another
// symbol's sessions.
//
// A time-of-day list holds seconds after midnight (0 to 86400); a date-time
// list holds time values (seconds since 1970, UTC, shown in local time). A
// value that lies in 1970 shown in local time is a time of day.
#include <cstdint>
#include <ctime>
#include <vector>

class CStockKey;

struct TradeSession {
    int32_t start = 0;
    int32_t end = 0;
    bool operator==(const TradeSession&) const = default;
};
using TradeSessionList = std::vector<TradeSession>;

// The session list of the key's session codes in index order (a code of 0 or
// less, or the missing marker, ends it); `out` is replaced, and left as it
// is for a null key.
void BuildTradeSessions(const CStockKey* key, TradeSessionList& out);
// To date-times (`toDateTimes`) with the key's trading dates (fields 124 and
// 125) or its quote date (field 3), else today; or back to times of day.
// Nothing happens for a null key or an empty input; otherwise `out` starts
// as a copy of `in`.
void ConvertSessionTimes(const CStockKey* key, const TradeSessionList& in, TradeSessionList& out, bool toDateTimes);
// Copies the date-time list to `out` and moves session bounds so that both
// ends of the range [t0, t1] lie inside sessions. An empty input leaves
// `out` unchanged.
void WidenSessionsToRange(const TradeSessionList& in, std::time_t t0, std::time_t t1, TradeSessionList& out);
// Whether a session of `a` and a session of `b` (each with end >= start)
// overlap as closed intervals; FALSE when either key is null or has no
// session.
bool SessionsOverlap(const CStockKey* a, const CStockKey* b);

// The same on plain values (the key's four session codes; its fields 124,
// 125 and 3, values below 1 absent; `now` the moment "today" is taken from).
void BuildTradeSessionsFromCodes(const int (&codes)[4], TradeSessionList& out);
void ConvertSessionTimesWithDates(int firstDate, int secondDate, int quoteDate, std::time_t now,
                                  const TradeSessionList& in, TradeSessionList& out, bool toDateTimes);
bool SessionListsOverlap(const TradeSessionList& a, const TradeSessionList& b);
