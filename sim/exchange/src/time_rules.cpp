// Exchange time, dates, clocks and price rules.
#include "sim/exchange.h"

#include "market/civildate.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace sim {

namespace {
constexpr int64_t kLocalOffsetMs = 8LL * 3600 * 1000;   // UTC+8

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

} // namespace

int64_t WallClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + offset_;
}

int DayNumber(int date) {
    return static_cast<int>(market::DaysFromCivil(date / 10000, static_cast<unsigned>(date / 100 % 100),
                                                  static_cast<unsigned>(date % 100)));
}

int DateOfDayNumber(int n) {
    int y, m, d;
    market::CivilFromDays(n, y, m, d);
    return y * 10000 + m * 100 + d;
}

int AddDays(int date, int days) { return DateOfDayNumber(DayNumber(date) + days); }

int Weekday(int date) {
    int n = DayNumber(date);
    int w = (n + 4) % 7;           // 1970-01-01 was a Thursday
    return w < 0 ? w + 7 : w;
}

bool IsValidDate(int date) {
    if (date < 19000101 || date > 21001231) return false;
    int m = date / 100 % 100, d = date % 100;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    return DateOfDayNumber(DayNumber(date)) == date;
}

int64_t ExchangeMs(int date, int secs) {
    return static_cast<int64_t>(DayNumber(date)) * 86400000LL + static_cast<int64_t>(secs) * 1000 - kLocalOffsetMs;
}

int DateOfMs(int64_t ms) {
    return DateOfDayNumber(static_cast<int>(FloorDiv(ms + kLocalOffsetMs, 86400000LL)));
}

int SecsOfMs(int64_t ms) {
    int64_t local = ms + kLocalOffsetMs;
    return static_cast<int>(FloorDiv(local, 1000) - FloorDiv(local, 86400000LL) * 86400);
}

// Taiwan stocks trade board lots in the regular session and the fixed-price
// session after it, and odd lots in their own intraday and after-hours
// sessions; other instruments take board lots in their trading sessions.
std::vector<OrderSession> Exchange::OrderSessions(int index, OrderBoard board, int date) const {
    std::vector<OrderSession> out;
    if (index < 0 || index >= Count() || !IsValidDate(date) || !IsTradingDay(index, date) || !IsListed(index, date))
        return out;
    const Instrument& in = At(index);
    if (in.sessions.empty()) return out;
    const bool twStock = in.kind == Kind::Stock && in.calendar == Calendar::Taiwan && in.closeTime != kNone;
    const bool oddLots = twStock && in.subType == 0 && in.exch <= 2;
    constexpr int kAfterHoursCall = 14 * 3600 + 30 * 60;
    if (board == OrderBoard::OddLots) {
        if (!oddLots) return out;
        out.push_back({date, in.preOpen, 9 * 3600 + 10 * 60, in.closeTime + 1, OrderMatching::Periodic, 60});
        out.push_back({date, 13 * 3600 + 40 * 60, kAfterHoursCall, kAfterHoursCall + 1, OrderMatching::AtClose, 0});
        return out;
    }
    if (in.kind == Kind::Index) return out;
    for (size_t i = 0; i < in.sessions.size(); ++i) {
        const Session& s = in.sessions[i];
        OrderSession o;
        o.date = date;
        // The opening auction takes the first session's orders; a later
        // session takes them a quarter of an hour before it opens.
        o.accept = i == 0 && in.preOpen != kNone ? in.preOpen : s.start - 900;
        o.start = s.start;
        o.end = s.end;
        if (i + 1 == in.sessions.size() && in.closeTime != kNone) o.end = in.closeTime + 1;
        out.push_back(o);
    }
    if (twStock) out.push_back({date, 14 * 3600, kAfterHoursCall, kAfterHoursCall + 1, OrderMatching::AtClose, 0});
    return out;
}

bool Exchange::NextOrderSession(int index, OrderBoard board, int64_t ms, OrderSession* out) const {
    if (index < 0 || index >= Count()) return false;
    int date = DateOfMs(ms);
    for (int i = 0; i < 31; ++i, date = NextTradingDay(index, date)) {
        for (const OrderSession& s : OrderSessions(index, board, date)) {
            if (ExchangeMs(s.date, s.end) > ms) {
                if (out) *out = s;
                return true;
            }
        }
    }
    return false;
}

int DayTape::TradesUntil(int secs) const {
    auto it = std::upper_bound(trades.begin(), trades.end(), secs,
                               [](int s, const Trade& t) { return s < t.secs; });
    return static_cast<int>(it - trades.begin());
}

} // namespace sim
