// "eCancelUnderwriting.aspx": cancels an application (p0 its stock id, p1 the
// account); the answer is a text.
#include "stock/underwriting.h"

namespace sim::stock {

BrokerAnswer PageStockCancelUnderwriting(BrokerCall& call) {
    std::string account = OrderAccount(call, P(call, 1));
    if (account.empty())
        return ErrorAnswer("E01", "帳號錯誤");
    std::string error;
    if (!CancelApplication(*call.store, account, P(call, 0), error))
        return ErrorAnswer("E73", error);
    return XmlAnswer(BrokerResult(Xml("取消申購成功：" + P(call, 0))));
}

} // namespace sim::stock
