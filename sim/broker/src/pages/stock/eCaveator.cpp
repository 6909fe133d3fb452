// "eCaveator.aspx" and "eCaveatorGroup.aspx": notices of the customer's
// accounts and of their group.
#include "stock/stock_page.h"

namespace sim::stock {

BrokerAnswer PageStockCaveator(BrokerCall& call) {
    std::string rows;
    for (const std::string& a : StockAccounts(call)) {
        XmlElement row("Row");
        rows += row.A("AID", a).A("Type", "1").A("Msg", "請留意交割款項").A("Date", BrokerToday()).Close();
    }
    return XmlAnswer(DataResult(rows));
}

BrokerAnswer PageStockCaveatorGroup(BrokerCall& call) {
    XmlElement row("Row");
    std::string rows = row.A("Group", call.loginId).A("Type", "2").A("Msg", "群組公告：系統維護").Close();
    return XmlAnswer(DataResult(rows));
}

} // namespace sim::stock
