// The pages of the simulated broker: one function per page, each in its own
// file of this folder. A new page adds its declaration and one table row.
#include "simbroker/page.h"

#include <iterator>
#include <vector>

namespace sim {

BrokerAnswer PageCheck(BrokerCall& call);
BrokerAnswer PageAccountStatusHtm(BrokerCall& call);
BrokerAnswer PageQueryAccountHtm(BrokerCall& call);
BrokerAnswer PageChangePwd(BrokerCall& call);
BrokerAnswer PageGenAPIMenu(BrokerCall& call);
// The overseas pages keep their own table (overseas/overseas_pages.cpp).
const BrokerPageInfo* OverseasBrokerPages(size_t* count);
// The Taiwan stock pages keep their own table (stock/stock_pages.cpp).
const BrokerPageInfo* StockBrokerPages(size_t* count);
// The futures and options pages keep their own table (futures/futures_page_table.cpp).
const BrokerPageInfo* FuturesBrokerPages(size_t* count);

namespace {

// page, needs a login, handler
const BrokerPageInfo kPages[] = {
    {"check.aspx", false, PageCheck},
    {"eAccountStatusHtm.aspx", true, PageAccountStatusHtm},
    {"eQueryAccountHtm.aspx", true, PageQueryAccountHtm},
    {"eChangePwd.aspx", true, PageChangePwd},
    {"eGenAPIMenu.aspx", true, PageGenAPIMenu},
};

} // namespace

const BrokerPageInfo* BrokerPages(size_t* count) {
    static const std::vector<BrokerPageInfo> all = [] {
        std::vector<BrokerPageInfo> v(std::begin(kPages), std::end(kPages));
        size_t n = 0;
        const BrokerPageInfo* overseas = OverseasBrokerPages(&n);
        v.insert(v.end(), overseas, overseas + n);
        const BrokerPageInfo* stock = StockBrokerPages(&n);
        v.insert(v.end(), stock, stock + n);
        const BrokerPageInfo* futures = FuturesBrokerPages(&n);
        v.insert(v.end(), futures, futures + n);
        return v;
    }();
    if (count)
        *count = all.size();
    return all.data();
}

} // namespace sim
