// "eAccountStatusHtm.aspx": the account status page of the logged-in customer.
#include "account_page.h"

namespace sim {

BrokerAnswer PageAccountStatusHtm(BrokerCall& call) { return AccountPageAnswer(call, "帳戶狀態"); }

} // namespace sim
