// "eQueryTrade2.aspx": the combined trade answer for several accounts; each
// holding row names its account.
#include "stock/trade_answer.h"

namespace sim::stock {

BrokerAnswer PageStockQueryTrade2(BrokerCall& call) { return XmlAnswer(TradeAnswer(call, true)); }

} // namespace sim::stock
