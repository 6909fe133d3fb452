// "ePayMoney.aspx": the net payment of each trade date.
#include "stock/money_rows.h"

#include <map>

namespace sim::stock {

BrokerAnswer PageStockPayMoney(BrokerCall& call) {
    std::map<std::string, std::int64_t> net;
    for (const Movement& m : Movements(call))
        if (!m.tradeDate.empty())
            net[m.tradeDate] += m.withdraw - m.deposit;
    std::string rows;
    for (const auto& [date, pay] : net) {
        XmlElement row("Row");
        rows += row.A("TDate", date).A("PayDate", date).Price("NetPay", pay).Close();
    }
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
