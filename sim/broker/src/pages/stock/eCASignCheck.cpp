// "eCASignCheck.aspx": checks a signature (p0 to p3, the certificate texts);
// needs no log-in. The answer's Data element carries the outcome.
#include "stock/stock_page.h"

namespace sim::stock {

BrokerAnswer PageStockCASignCheck(BrokerCall& call) {
    bool complete = !P(call, 0).empty() && !P(call, 1).empty() && !P(call, 2).empty() && !P(call, 3).empty();
    XmlElement data("Data");
    if (complete)
        data.A("Code", "0").A("Msg", "簽章正確").A("Serial", P(call, 1));
    else
        data.A("Code", "E61").A("Msg", "簽章資料不完整");
    return XmlAnswer(BrokerResult(data.Close()));
}

} // namespace sim::stock
