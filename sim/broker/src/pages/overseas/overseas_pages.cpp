// The overseas (sub-brokerage) pages of the simulated broker.
#include "simbroker/page.h"

namespace sim {

const BrokerPageInfo* OverseasBrokerPages(size_t* count) {
    if (count)
        *count = 0;
    return nullptr;
}

} // namespace sim
