/*
 * Keeps a fixed list of two offerings, finds one by its id, and writes one as row attributes with
 * today's date in each of the six date fields.
 */
#pragma once
// The public offerings open for subscription.
#include "stock/stock_page.h"

namespace sim::stock {

struct Offering {
    const char* id;
    const char* name;
    const char* price;
    const char* qty;
};

inline const std::vector<Offering>& Offerings() {
    static const std::vector<Offering> list = {{"6901", "模擬新創", "58.00", "1000"},
                                               {"6902", "測試科技", "120.00", "1000"}};
    return list;
}

// The pointer leads into the static list, so it stays valid and must not be freed; an unknown id
// gives null.
inline const Offering* FindOffering(const std::string& id) {
    for (const Offering& o : Offerings())
        if (id == o.id)
            return &o;
    return nullptr;
}

inline void OfferingAttributes(XmlElement& row, const Offering& o) {
    std::string today = BrokerToday();
    row.A("StockID", o.id).A("StockName", o.name).A("StockType", "1").A("Price", o.price).A("Price2", o.price)
        .A("Qty1", o.qty).A("Qty2", "0").A("Qty3", "0").A("Date1", today).A("Date2", today).A("Date3", today)
        .A("Date4", today).A("Date5", today).A("Date6", today).A("Broker", "9800").A("CancelQty", "0");
}

} // namespace sim::stock
