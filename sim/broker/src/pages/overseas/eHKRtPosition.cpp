// "eHKRtPosition.aspx": the current overseas positions.
//   p0 account (empty: every overseas account of the login).
// Answer: one row per stock: QtyInfo1 held now, QtyInfo2 bought today,
// QtyInfo3 sold today, QtyInfo4 on open sell orders, QtyInfo5 0, QtyInfo6
// held at the open, UseQty sellable, Cost, Deal (today's traded amount),
// PreClose (the reference price) and PreCloseROIWithInterest (percent).
#include "overseas_page.h"

#include <cstdio>

namespace sim::overseas {

BrokerAnswer PageHKRtPosition(BrokerCall& call) {
    auto accounts = CallAccounts(call, call.Param("p0"), false);
    if (!accounts)
        return ErrorAnswer(err::kAccount, err::kAccountMsg);
    OverseasBooks books(*call.store);
    std::string rows;
    for (const BrokerAccount& a : *accounts)
        for (const Position& p : books.Positions(a.accountId)) {
            std::int64_t value = UnitsToCents(p.refPrice * p.quantity);
            char roi[32];
            std::snprintf(roi, sizeof roi, "%.2f",
                          p.costCents
                              ? static_cast<double>(value - p.costCents) * 100.0 / static_cast<double>(p.costCents)
                              : 0.0);
            rows += Row({
                {"StockID", p.stockId},          {"StockName", p.name},
                {"TT", p.tt},                    {"Currency", p.currency},
                {"SettleCurrency", p.currency},  {"QtyInfo1", Decimal(p.quantity)},
                {"QtyInfo2", Decimal(p.boughtToday)}, {"QtyInfo3", Decimal(p.soldToday)},
                {"QtyInfo4", Decimal(p.onOpenSells)}, {"QtyInfo5", "0"},
                {"QtyInfo6", Decimal(p.quantity - p.boughtToday + p.soldToday)},
                {"UseQty", Decimal(p.quantity - p.onOpenSells)}, {"StopQty", "0"},
                {"Cost", Money(p.costCents)},    {"Deal", Money(p.dealCents)},
                {"PreClose", PriceText(p.refPrice)}, {"PreCloseROIWithInterest", roi},
            });
        }
    return DataAnswer(rows);
}

} // namespace sim::overseas
