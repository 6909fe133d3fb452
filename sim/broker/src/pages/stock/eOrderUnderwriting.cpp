// "eOrderUnderwriting.aspx": applies for an offering (p0 its stock id, p1 the
// account); the answer is a text.
#include "stock/underwriting.h"

namespace sim::stock {

BrokerAnswer PageStockOrderUnderwriting(BrokerCall& call) {
    std::string account = OrderAccount(call, P(call, 1));
    const Offering* o = FindOffering(P(call, 0));
    if (account.empty())
        return ErrorAnswer("E01", "帳號錯誤");
    if (!o)
        return ErrorAnswer("E71", "查無承銷");
    std::string error;
    if (!Apply(*call.store, account, o->id, error))
        return ErrorAnswer("E72", error);
    return XmlAnswer(BrokerResult(Xml(std::string("申購成功：") + o->id + " " + o->name)));
}

} // namespace sim::stock
