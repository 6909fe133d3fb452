// The pages of the simulated broker: one function per page, each in its own
// file of this folder. A new page adds its declaration and one table row.
#include "simbroker/page.h"

namespace sim {

BrokerAnswer PageCheck(BrokerCall& call);
BrokerAnswer PageAccountStatusHtm(BrokerCall& call);
BrokerAnswer PageQueryAccountHtm(BrokerCall& call);

namespace {

// page, needs a login, handler
const BrokerPageInfo kPages[] = {
    {"check.aspx", false, PageCheck},
    {"eAccountStatusHtm.aspx", true, PageAccountStatusHtm},
    {"eQueryAccountHtm.aspx", true, PageQueryAccountHtm},
};

} // namespace

const BrokerPageInfo* BrokerPages(size_t* count) {
    if (count)
        *count = sizeof kPages / sizeof kPages[0];
    return kPages;
}

} // namespace sim
