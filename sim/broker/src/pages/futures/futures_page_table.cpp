// The futures and options pages of the simulated broker, appended to the
// broker's page table.
#include "futures_pages.h"

#include <iterator>

namespace sim {

namespace futures {
// The page table needs these handlers declared before it can take their addresses, and
// futures_pages.h declares only the three PageCond ones. Each definition must sit in sim::futures
// with this same signature, otherwise the program fails at link time. A new page needs a
// declaration here and a row in kFuturesPages.
BrokerAnswer PageFutOrder(BrokerCall& call);
BrokerAnswer PageFutModifyOrder(BrokerCall& call);
BrokerAnswer PageFutMultiOrder(BrokerCall& call);
BrokerAnswer PageFutMultiCancelOrder(BrokerCall& call);
BrokerAnswer PageFutComOrder(BrokerCall& call);
// The query handlers from here to PageFutQueryTrade, PageFutHisMatch among them, are defined in
// futures_query_pages.cpp.
BrokerAnswer PageFutQueryAll(BrokerCall& call);
BrokerAnswer PageFutQueryHisOrder(BrokerCall& call);
BrokerAnswer PageFutMatch(BrokerCall& call);
BrokerAnswer PageFutHisMatch(BrokerCall& call);
BrokerAnswer PageFutPosition(BrokerCall& call);
BrokerAnswer PageFutClosedPosition(BrokerCall& call);
BrokerAnswer PageFutPositionSum(BrokerCall& call);
BrokerAnswer PageFutQueryTrade(BrokerCall& call);
BrokerAnswer PageFutEquity(BrokerCall& call);
// Its page is "efPrivilegeHtm.aspx", so the page name cannot be derived from the handler's name;
// the table row is what ties the two together.
BrokerAnswer PageFutPrivilege(BrokerCall& call);
BrokerAnswer PageFutHisEquity(BrokerCall& call);
BrokerAnswer PageFutMarginpress(BrokerCall& call);
BrokerAnswer PageFutCoverCall(BrokerCall& call);
BrokerAnswer PageFutQueryMargin(BrokerCall& call);
BrokerAnswer PageFutDeposit(BrokerCall& call);
BrokerAnswer PageFutTrans(BrokerCall& call);
// Its page name is spelled with a lower-case m, "efmergeTrans.aspx", unlike its neighbours.
BrokerAnswer PageFutMergeTrans(BrokerCall& call);
BrokerAnswer PageFutPayBankAccount(BrokerCall& call);
BrokerAnswer PageFutWithdrawAmount(BrokerCall& call);
BrokerAnswer PageFutWithdrawBankAccount(BrokerCall& call);
BrokerAnswer PageFutQueryWithdraw(BrokerCall& call);
BrokerAnswer PageFutQueryHisWithdraw(BrokerCall& call);
BrokerAnswer PageFutWithdrawApply(BrokerCall& call);
BrokerAnswer PageFutWithdrawCancel(BrokerCall& call);
// The account arrives in p10 here, not in p0 as on the order and query pages, because p0 and p1
// hold the date range of the condition.
BrokerAnswer PageFutIOrderSet(BrokerCall& call);
BrokerAnswer PageFutIQuery(BrokerCall& call);
} // namespace futures

namespace {

using namespace futures;

// page, needs a login, handler
const BrokerPageInfo kFuturesPages[] = {
    {"efOrder.aspx", true, PageFutOrder},
    {"efModifyOrder.aspx", true, PageFutModifyOrder},
    {"efMultiOrder.aspx", true, PageFutMultiOrder},
    {"efMultiCancelOrder.aspx", true, PageFutMultiCancelOrder},
    {"efComOrder.aspx", true, PageFutComOrder},
    {"efQueryAll.aspx", true, PageFutQueryAll},
    {"efQueryHisOrder.aspx", true, PageFutQueryHisOrder},
    {"efMatch.aspx", true, PageFutMatch},
    {"efHisMatch.aspx", true, PageFutHisMatch},
    {"efPosition.aspx", true, PageFutPosition},
    {"efClosedPosition.aspx", true, PageFutClosedPosition},
    {"efPositionSum.aspx", true, PageFutPositionSum},
    {"efPrivilegeHtm.aspx", true, PageFutPrivilege},
    {"efQueryTrade.aspx", true, PageFutQueryTrade},
    {"efEquity.aspx", true, PageFutEquity},
    {"efHisEquity.aspx", true, PageFutHisEquity},
    {"efMarginpress.aspx", true, PageFutMarginpress},
    {"efCoverCall.aspx", true, PageFutCoverCall},
    {"efQueryMargin.aspx", true, PageFutQueryMargin},
    {"efDeposit.aspx", true, PageFutDeposit},
    {"efTrans.aspx", true, PageFutTrans},
    {"efmergeTrans.aspx", true, PageFutMergeTrans},
    {"efPayBankAccount.aspx", true, PageFutPayBankAccount},
    {"efWithdrawAmount.aspx", true, PageFutWithdrawAmount},
    {"efWithdrawBankAccount.aspx", true, PageFutWithdrawBankAccount},
    {"efQueryWithdraw.aspx", true, PageFutQueryWithdraw},
    {"efQueryHisWithdraw.aspx", true, PageFutQueryHisWithdraw},
    {"efWithdrawApply.aspx", true, PageFutWithdrawApply},
    {"efWithdrawCancel.aspx", true, PageFutWithdrawCancel},
    {"efIOrderSet.aspx", true, PageFutIOrderSet},
    {"efIQuery.aspx", true, PageFutIQuery},
    {"eIExecute.aspx", true, PageCondExecute},
    {"eIOrderCancel.aspx", true, PageCondCancel},
    {"eIOrderMultiCancel.aspx", true, PageCondMultiCancel},
};

} // namespace

// Hands out the constant array itself, not a copy, so the pointer stays valid for the whole run
// and the caller must not free it. The array has no end marker; a caller that walks it needs the
// count.
const BrokerPageInfo* FuturesBrokerPages(size_t* count) {
    // A null count is allowed and just skips the size. The number comes from the array type, now
    // 34 rows, so adding a row needs no change here.
    if (count)
        *count = std::size(kFuturesPages);
    return kFuturesPages;
}

} // namespace sim
