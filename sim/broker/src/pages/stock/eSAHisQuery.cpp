// "eSAHisQuery.aspx": the customer's finished (done or cancelled) SA orders
// with the orders placed for them.
#include "stock/cond_rows.h"

namespace sim::stock {

std::string SARows(BrokerCall& call, bool finishedOnly);

BrokerAnswer PageStockSAHisQuery(BrokerCall& call) { return XmlAnswer(DataResult(SARows(call, true))); }

} // namespace sim::stock
