// "eSAHisQuery.aspx": the customer's finished (done, cancelled or ended) SA
// orders with the orders placed for them; p0 and p1, when they are dates,
// bound their trade dates.
#include "stock/cond_rows.h"

namespace sim::stock {

std::string SARows(BrokerCall& call, bool finishedOnly);

BrokerAnswer PageStockSAHisQuery(BrokerCall& call) { return XmlAnswer(DataResult(SARows(call, true))); }

} // namespace sim::stock
