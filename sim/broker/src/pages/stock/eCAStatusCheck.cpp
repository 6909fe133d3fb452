// "eCAStatusCheck.aspx": the status of the customer's certificates.
#include "stock/stock_page.h"

namespace sim::stock {

BrokerAnswer PageStockCAStatusCheck(BrokerCall& call) {
    XmlElement a("CA");
    a.A("Type", "1").A("Status", "0").A("Serial", Param(call, "ca1")).A("Expire", "20991231");
    XmlElement b("CA");
    b.A("Type", "").A("Status", "9");
    return XmlAnswer(BrokerResult("<Data>" + a.Close() + b.Close() + "</Data>"));
}

} // namespace sim::stock
