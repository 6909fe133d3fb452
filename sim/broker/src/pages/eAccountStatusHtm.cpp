// "eAccountStatusHtm.aspx": the account status page of the logged-in customer,
// the trading service's login: with the session items.
#include "account_page.h"

namespace sim {

BrokerAnswer PageAccountStatusHtm(BrokerCall& call) { return AccountPageAnswer(call, "帳戶狀態", true); }

} // namespace sim
