// "eHKCurrencyRate.aspx": exchange rates against the New Taiwan dollar.
// Answer: one row per currency: TEXRATE the bank's buying rate, CEXRATE its
// selling rate, FIXPART the fixing, RATE the middle rate, MDATE and MTIME
// when they were set.
#include "overseas_page.h"

namespace sim::overseas {

BrokerAnswer PageHKCurrencyRate(BrokerCall& call) {
    std::string rows;
    for (const Rate& r : OverseasBooks(*call.store).Rates())
        rows += Row({{"Currency", r.currency},
                     {"CurrencyName", r.name},
                     {"TEXRATE", PriceText(r.buy)},
                     {"CEXRATE", PriceText(r.sell)},
                     {"FIXPART", PriceText(r.fix)},
                     {"RATE", PriceText(r.mid)},
                     {"MDATE", r.date},
                     {"MTIME", r.time}});
    return DataAnswer(rows);
}

} // namespace sim::overseas
