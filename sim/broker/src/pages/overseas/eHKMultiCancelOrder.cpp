// "eHKMultiCancelOrder.aspx": cancels a list of overseas orders.
//   p0 the number of orders (1 to 100); p1 to pn one order each, its texts
//   joined with "|": account, trade date, market, order id, order number,
//   stock id, side.
// Answer: one row per order in the same order; a refused cancellation carries
// ErrCode and ErrMsg, a done one OrderNo, OID, TDate, ODID and Mode.
#include "overseas_page.h"

namespace sim::overseas {

namespace {
constexpr std::int64_t kMaxRows = 100;
}

BrokerAnswer PageHKMultiCancelOrder(BrokerCall& call) {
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
        std::int64_t change = 0;
        Outcome outcome = Outcome::Fail(err::kOrderData, err::kOrderDataMsg);
        if (r.size() >= 5)
            outcome = CancelFor(call, At(r, 0), At(r, 3), At(r, 4), false, &o, &change);
        if (!outcome.ok())
            rows += Row({{"ErrCode", outcome.code}, {"ErrMsg", outcome.message}});
        else
            rows += Row({{"OrderNo", o.orderNo},
                         {"OID", Decimal(o.id)},
                         {"TDate", o.tradeDate},
                         {"ODID", Decimal(change)},
                         {"Mode", "1"}});
    }
    return DataAnswer(rows);
}

} // namespace sim::overseas
