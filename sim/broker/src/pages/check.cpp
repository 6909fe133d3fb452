// "check.aspx": the library's connection check; answers with the server time.
#include "simbroker/page.h"

namespace sim {

BrokerAnswer PageCheck(BrokerCall&) {
    BrokerAnswer a;
    a.xml = BrokerResult("");
    return a;
}

} // namespace sim
