// "eHKMultiOrder.aspx": places a list of overseas orders.
//   p0 the number of orders (1 to 100); p1 to pn one order each, its texts
//   joined with "|": account, trade date, market, stock id, side, price type,
//   price, quantity, settlement currency, order type, good-till date, the
//   host's reference.
// Answer: one row per order in the same order; a refused order carries
// ErrCode and ErrMsg, a placed one Type, OrderNo, OID, TDate and Mode.
#include "overseas_page.h"

namespace sim::overseas {

namespace {
constexpr std::int64_t kMaxRows = 100;
}

BrokerAnswer PageHKMultiOrder(BrokerCall& call) {
    std::string count = call.Param("p0");
    std::int64_t n = 0;
    if (count.empty() || count.size() > 3 || count.find_first_not_of("0123456789") != std::string::npos ||
        (n = std::stoll(count)) < 1 || n > kMaxRows)
        return ErrorAnswer(err::kOrderData, err::kOrderDataMsg);
    std::string rows;
    for (std::int64_t i = 1; i <= n; ++i) {
        std::string field = "p" + std::to_string(i);
        std::vector<std::string> r = call.Has(field) ? Split(call.Param(field), '|') : std::vector<std::string>();
        Order o;
        Outcome outcome = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
        if (r.size() >= 8)
            outcome = PlaceFor(call, {At(r, 0), At(r, 2), At(r, 3), At(r, 4), At(r, 5), At(r, 6), At(r, 7),
                                      At(r, 8), At(r, 9), At(r, 10), At(r, 11)},
                               &o);
        if (!outcome.ok())
            rows += Row({{"ErrCode", outcome.code}, {"ErrMsg", outcome.message}});
        else
            rows += Row({{"Type", o.IsPreOrder() ? "1" : "0"},
                         {"OrderNo", o.orderNo},
                         {"OID", Decimal(o.id)},
                         {"TDate", o.tradeDate},
                         {"Mode", "1"}});
    }
    return DataAnswer(rows);
}

} // namespace sim::overseas
