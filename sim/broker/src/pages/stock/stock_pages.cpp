// The Taiwan stock pages of the simulated broker: one function per page,
// each in its own file of this folder, listed here.
#include "simbroker/page.h"

#include <iterator>

namespace sim {
namespace stock {

#define SIM_STOCK_PAGES(X)                                                                                            \
    X(PageStockOrder, "eOrder.aspx")                                                                                  \
    X(PageStockModifyOrder, "eModifyOrder.aspx")                                                                      \
    X(PageStockMultiOrder, "eMultiOrder.aspx")                                                                        \
    X(PageStockMultiCancelOrder, "eMultiCancelOrder.aspx")                                                            \
    X(PageStockQueryAll, "eQueryAll.aspx")                                                                            \
    X(PageStockQueryHisOrder, "eQueryHisOrder.aspx")                                                                  \
    X(PageStockMatch, "eMatch.aspx")                                                                                  \
    X(PageStockHisMatch, "eHisMatch.aspx")                                                                            \
    X(PageStockMatchSum, "eMatchSum.aspx")                                                                            \
    X(PageStockRtPosition, "eRtPosition.aspx")                                                                        \
    X(PageStockQueryTrade, "eQueryTrade.aspx")                                                                        \
    X(PageStockQueryTrade2, "eQueryTrade2.aspx")

#define SIM_STOCK_DECLARE(fn, page) BrokerAnswer fn(BrokerCall& call);
SIM_STOCK_PAGES(SIM_STOCK_DECLARE)
#undef SIM_STOCK_DECLARE

} // namespace stock

const BrokerPageInfo* StockBrokerPages(size_t* count) {
#define SIM_STOCK_ROW(fn, page) {page, true, stock::fn},
    static const BrokerPageInfo pages[] = {SIM_STOCK_PAGES(SIM_STOCK_ROW)};
#undef SIM_STOCK_ROW
    if (count)
        *count = std::size(pages);
    return pages;
}

} // namespace sim
