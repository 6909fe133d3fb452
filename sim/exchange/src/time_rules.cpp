// The order sessions of the boards (exchange time and dates are the market
// rules' own: market/exchangetime.h).
#include "sim/exchange.h"

#include <algorithm>
#include <cmath>

namespace sim {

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

} // namespace sim
