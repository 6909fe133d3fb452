// "eQueryAccountHtm.aspx": the account query page of the logged-in customer.
#include "account_page.h"

namespace sim {

BrokerAnswer PageQueryAccountHtm(BrokerCall& call) { return AccountPageAnswer(call, "帳戶查詢"); }

} // namespace sim
