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
    X(PageStockQueryTrade2, "eQueryTrade2.aspx")                                                                      \
    X(PageStockIOrderSet, "eIOrderSet.aspx")                                                                          \
    X(PageStockIExecute, "eIExecute.aspx")                                                                            \
    X(PageStockIOrderCancel, "eIOrderCancel.aspx")                                                                    \
    X(PageStockIOrderMultiCancel, "eIOrderMultiCancel.aspx")                                                          \
    X(PageStockIQuery, "eIQuery.aspx")                                                                                \
    X(PageStockIavg, "eIavg.aspx")                                                                                    \
    X(PageStockSAOrderSet, "eSAOrderSet.aspx")                                                                        \
    X(PageStockSAOrderCancel, "eSAOrderCancel.aspx")                                                                  \
    X(PageStockSAOrderMultiCancel, "eSAOrderMultiCancel.aspx")                                                        \
    X(PageStockSAQuery, "eSAQuery.aspx")                                                                              \
    X(PageStockSAHisQuery, "eSAHisQuery.aspx")                                                                        \
    X(PageStockTradeDate, "etdate.aspx")                                                                              \
    X(PageStockPositionlist, "ePositionlist.aspx")                                                                    \
    X(PageStockPositionList, "ePositionList.aspx")                                                                    \
    X(PageStockCredit, "eCredit.aspx")                                                                                \
    X(PageStockQuota, "eQuota.aspx")                                                                                  \
    X(PageStockRtQuota, "eRtQuota.aspx")                                                                              \
    X(PageStockGains, "eGains.aspx")                                                                                  \
    X(PageStockUnGains, "eUnGains.aspx")                                                                              \
    X(PageStockGainlist, "eGainlist.aspx")                                                                            \
    X(PageStockBankBalance, "eBankBalance.aspx")                                                                      \
    X(PageStockPayMoney, "ePayMoney.aspx")                                                                            \
    X(PageStockTrans, "eTrans.aspx")                                                                                  \
    X(PageStockRtTrans, "eRtTrans.aspx")                                                                              \
    X(PageStockTransMoney, "eTransMoney.aspx")                                                                        \
    X(PageStockCaveator, "eCaveator.aspx")                                                                            \
    X(PageStockCaveatorGroup, "eCaveatorGroup.aspx")                                                                  \
    X(PageStockContactPersonal, "eContactPersonal.aspx")                                                              \
    X(PageStockCAStatusCheck, "eCAStatusCheck.aspx")                                                                  \
    X(PageStockListUnderwriting, "eListUnderwriting.aspx")                                                            \
    X(PageStockQueryUnderwriting, "eQueryUnderwriting.aspx")                                                          \
    X(PageStockOrderUnderwriting, "eOrderUnderwriting.aspx")                                                          \
    X(PageStockCancelUnderwriting, "eCancelUnderwriting.aspx")

#define SIM_STOCK_DECLARE(fn, page) BrokerAnswer fn(BrokerCall& call);
SIM_STOCK_PAGES(SIM_STOCK_DECLARE)
#undef SIM_STOCK_DECLARE
BrokerAnswer PageStockCASignCheck(BrokerCall& call);

} // namespace stock

const BrokerPageInfo* StockBrokerPages(size_t* count) {
#define SIM_STOCK_ROW(fn, page) {page, true, stock::fn},
    // The sign check is answered without a log-in: it carries no credentials.
    static const BrokerPageInfo pages[] = {SIM_STOCK_PAGES(SIM_STOCK_ROW){"eCASignCheck.aspx", false,
                                                                          stock::PageStockCASignCheck}};
#undef SIM_STOCK_ROW
    if (count)
        *count = std::size(pages);
    return pages;
}

} // namespace sim
