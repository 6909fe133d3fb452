// The overseas (sub-brokerage) pages of the simulated broker and the
// cross-market batch pages, one function per page in this folder; the
// broker's page table takes this list in.
#include "simbroker/page.h"

namespace sim {

namespace overseas {
BrokerAnswer PageHKOrder(BrokerCall& call);
BrokerAnswer PageHKModifyOrder(BrokerCall& call);
BrokerAnswer PageHKCancelPreDelete(BrokerCall& call);
BrokerAnswer PageHKMultiOrder(BrokerCall& call);
BrokerAnswer PageHKMultiCancelOrder(BrokerCall& call);
BrokerAnswer PageHKQueryAll(BrokerCall& call);
BrokerAnswer PageHKQueryHisOrder(BrokerCall& call);
BrokerAnswer PageHKMatch(BrokerCall& call);
BrokerAnswer PageHKHisMatch(BrokerCall& call);
BrokerAnswer PageHKTrans(BrokerCall& call);
BrokerAnswer PageHKRtPosition(BrokerCall& call);
BrokerAnswer PageHKBankBalance(BrokerCall& call);
BrokerAnswer PageHKBankBalance2(BrokerCall& call);
BrokerAnswer PageHKBankID(BrokerCall& call);
BrokerAnswer PageHKPayMoney(BrokerCall& call);
BrokerAnswer PageHKCurrencyRate(BrokerCall& call);
BrokerAnswer PageHKWithdraw(BrokerCall& call);
BrokerAnswer PageHKWithdrawCancel(BrokerCall& call);
BrokerAnswer PageHKQueryWithdraw(BrokerCall& call);
BrokerAnswer PageHKQueryHisWithdraw(BrokerCall& call);
BrokerAnswer PageHKStockInfo(BrokerCall& call);
BrokerAnswer PageXMultiOrder(BrokerCall& call);
BrokerAnswer PageXMultiCancelOrder(BrokerCall& call);
} // namespace overseas

namespace {

using namespace overseas;

// page, needs a login, handler
const BrokerPageInfo kOverseasPages[] = {
    {"eHKOrder.aspx", true, PageHKOrder},
    {"eHKModifyOrder.aspx", true, PageHKModifyOrder},
    {"eHKCancelPreDelete.aspx", true, PageHKCancelPreDelete},
    {"eHKMultiOrder.aspx", true, PageHKMultiOrder},
    {"eHKMultiCancelOrder.aspx", true, PageHKMultiCancelOrder},
    {"eHKQueryAll.aspx", true, PageHKQueryAll},
    {"eHKQueryHisOrder.aspx", true, PageHKQueryHisOrder},
    {"eHKMatch.aspx", true, PageHKMatch},
    {"eHKHisMatch.aspx", true, PageHKHisMatch},
    {"eHKTrans.aspx", true, PageHKTrans},
    {"eHKRtPosition.aspx", true, PageHKRtPosition},
    {"eHKBankBalance.aspx", true, PageHKBankBalance},
    {"eHKBankBalance2.aspx", true, PageHKBankBalance2},
    {"eHKBankID.aspx", true, PageHKBankID},
    {"eHKPayMoney.aspx", true, PageHKPayMoney},
    {"eHKCurrencyRate.aspx", true, PageHKCurrencyRate},
    {"eHKWithdraw.aspx", true, PageHKWithdraw},
    {"eHKWithdrawCancel.aspx", true, PageHKWithdrawCancel},
    {"eHKQueryWithdraw.aspx", true, PageHKQueryWithdraw},
    {"eHKQueryHisWithdraw.aspx", true, PageHKQueryHisWithdraw},
    {"eHKStockInfo.aspx", true, PageHKStockInfo},
    {"eXMultiOrder.aspx", true, PageXMultiOrder},
    {"eXMultiCancelOrder.aspx", true, PageXMultiCancelOrder},
};

} // namespace

const BrokerPageInfo* OverseasBrokerPages(size_t* count) {
    if (count)
        *count = sizeof kOverseasPages / sizeof kOverseasPages[0];
    return kOverseasPages;
}

} // namespace sim
