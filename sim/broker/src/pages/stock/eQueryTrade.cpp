// "eQueryTrade.aspx": the combined trade answer of the customer's account.
#include "stock/trade_answer.h"

namespace sim::stock {

BrokerAnswer PageStockQueryTrade(BrokerCall& call) { return XmlAnswer(TradeAnswer(call, false)); }

} // namespace sim::stock
