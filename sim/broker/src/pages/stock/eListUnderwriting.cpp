// "eListUnderwriting.aspx": the offerings open for subscription.
#include "stock/underwriting.h"

namespace sim::stock {

BrokerAnswer PageStockListUnderwriting(BrokerCall&) {
    std::string rows;
    for (const Offering& o : Offerings()) {
        XmlElement row("Row");
        OfferingAttributes(row, o);
        rows += row.Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
