#pragma once
// The information pages of a symbol that tick panes show in their
// sub-chart area, one per page kind:
//
//   /SORVIKWeb/tick/tickpage.aspx?kind=<k>&type=<t>&sub=<s>&symbol=<id>
//
//    3 company data      4 balance sheet     5 dividends        7 institutional
//    8 margin           10 main brokers     11 basic data      12 directors
//   13 ratios           14 income           18 warrants        19 indicators
//   20 broker branches  21 stock futures    39 announcements   40 stock options
//   41 revenue          45 industry         46 buy/sell branches
#include "sim/exchange.h"

#include <cstdint>
#include <string>

namespace simweb {

// The page of a kind for a symbol ("2330.TW") at `nowMs` on the exchange's
// clock: its dates the symbol's trading days up to the last closed one,
// the company pages (kinds 3 and 11) the facts of the stock the quote
// screens name, the institutional (7) and indicator (19) tables made from
// the daily bars the quote service's history gives. Empty for a kind the
// site has no page of, a symbol the exchange does not know, and the company
// pages of what is no stock.
std::string TickPageBody(int kind, const std::string& symbol, const sim::Exchange& ex, int64_t nowMs);

} // namespace simweb
