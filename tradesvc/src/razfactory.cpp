#include "tshld/razfactory.h"

#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <string>

namespace razfactory_detail {

struct Row {
    int type;
    int sub;
    RAZPageEntry entry;
};

constexpr int kNoFlag = -1;

// The page table. Type 2 sub-commands 1 to 61 that are not listed (and are not
// 16 or 17) give "eQueryAll.aspx"; see Entries().
const Row kTable[] = {
    // Type 1: certificate and account pages.
    {1, 8, {"eCASignCheck.aspx", 1, kNoFlag}},
    {1, 9, {"eCAStatusCheck.aspx", 1, kNoFlag}},
    {1, 10, {"eAccountStatusHtm.aspx", 1, kNoFlag}},
    {1, 11, {"eQueryAccountHtm.aspx", 1, kNoFlag}},
    {1, 12, {"eChangePwd.aspx", 1, kNoFlag}},
    {1, 13, {"eGenAPIMenu.aspx", 1, kNoFlag}},
    // Type 2: Taiwan stock.
    {2, 1, {"eOrder.aspx", 1, kNoFlag}},
    {2, 2, {"eModifyOrder.aspx", 1, kNoFlag}},
    {2, 4, {"eMatch.aspx", 1, kNoFlag}},
    {2, 23, {"eMatch.aspx", 1, kNoFlag}},
    {2, 5, {"eTrans.aspx", 1, kNoFlag}},
    {2, 6, {"eRtPosition.aspx", 1, 1}},
    {2, 7, {"eCredit.aspx", 1, kNoFlag}},
    {2, 7, {"ePositionlist.aspx", 1, kNoFlag}},
    {2, 37, {"eCredit.aspx", 1, kNoFlag}},
    {2, 37, {"ePositionlist.aspx", 1, kNoFlag}},
    {2, 8, {"eQueryHisOrder.aspx", 1, kNoFlag}},
    {2, 9, {"eHisMatch.aspx", 1, kNoFlag}},
    {2, 10, {"eMultiOrder.aspx", 1, kNoFlag}},
    {2, 12, {"eMultiCancelOrder.aspx", 1, kNoFlag}},
    {2, 13, {"eTransMoney.aspx", 1, kNoFlag}},
    {2, 18, {"eRtPosition.aspx", 1, 0}},
    {2, 19, {"eBankBalance.aspx", 1, kNoFlag}},
    {2, 20, {"eQuota.aspx", 1, kNoFlag}},
    {2, 21, {"eCaveator.aspx", 1, kNoFlag}},
    {2, 22, {"eQueryTrade.aspx", 1, kNoFlag}},
    {2, 24, {"eUnGains.aspx", 1, kNoFlag}},
    {2, 25, {"eGainlist.aspx", 1, kNoFlag}},
    {2, 26, {"eGains.aspx", 1, kNoFlag}},
    {2, 27, {"eIavg.aspx", 1, kNoFlag}},
    {2, 28, {"eIOrderSet.aspx", 1, kNoFlag}},
    {2, 29, {"eIQuery.aspx", 1, kNoFlag}},
    {2, 30, {"eIQuery.aspx", 1, kNoFlag}},
    {2, 31, {"eIExecute.aspx", 1, kNoFlag}},
    {2, 32, {"eIOrderCancel.aspx", 1, kNoFlag}},
    {2, 33, {"eQueryHisOrder.aspx", 2, kNoFlag}},
    {2, 34, {"eQueryHisOrder.aspx", 2, kNoFlag}},
    {2, 35, {"eIOrderMultiCancel.aspx", 1, kNoFlag}},
    {2, 36, {"eTransMoney.aspx", 2, kNoFlag}},
    {2, 38, {"ePositionlist.aspx", 1, kNoFlag}},
    {2, 39, {"ePositionlist.aspx", 1, kNoFlag}},
    {2, 40, {"eRtTrans.aspx", 1, kNoFlag}},
    {2, 41, {"eBankBalance.aspx", 2, kNoFlag}},
    {2, 42, {"eHisMatch.aspx", 2, kNoFlag}},
    {2, 43, {"ePositionList.aspx", 1, kNoFlag}},
    {2, 44, {"eTransMoney.aspx", 3, kNoFlag}},
    {2, 45, {"ePayMoney.aspx", 1, kNoFlag}},
    {2, 49, {"eCaveatorGroup.aspx", 1, kNoFlag}},
    {2, 50, {"eQueryTrade2.aspx", 1, kNoFlag}},
    {2, 51, {"eContactPersonal.aspx", 1, kNoFlag}},
    {2, 52, {"eRtQuota.aspx", 1, kNoFlag}},
    {2, 53, {"eMatchSum.aspx", 1, kNoFlag}},
    {2, 54, {"eSAOrderSet.aspx", 1, kNoFlag}},
    {2, 55, {"eSAOrderCancel.aspx", 1, kNoFlag}},
    {2, 56, {"eSAOrderMultiCancel.aspx", 1, kNoFlag}},
    {2, 57, {"eSAQuery.aspx", 1, kNoFlag}},
    {2, 58, {"eSAQuery.aspx", 1, kNoFlag}},
    {2, 59, {"eSAHisQuery.aspx", 1, kNoFlag}},
    {2, 60, {"eSAHisQuery.aspx", 1, kNoFlag}},
    {2, 61, {"etdate.aspx", 1, kNoFlag}},
    // Type 3: initial public offerings.
    {3, 1, {"eQueryUnderwriting.aspx", 1, kNoFlag}},
    {3, 2, {"eCancelUnderwriting.aspx", 1, kNoFlag}},
    {3, 3, {"eOrderUnderwriting.aspx", 1, kNoFlag}},
    {3, 4, {"eListUnderwriting.aspx", 1, kNoFlag}},
    // Type 4: futures and options.
    {4, 1, {"efOrder.aspx", 1, kNoFlag}},
    {4, 2, {"efModifyOrder.aspx", 1, kNoFlag}},
    {4, 48, {"efModifyOrder.aspx", 1, kNoFlag}},
    {4, 3, {"efQueryAll.aspx", 1, kNoFlag}},
    {4, 15, {"efQueryAll.aspx", 1, kNoFlag}},
    {4, 16, {"efQueryAll.aspx", 1, kNoFlag}},
    {4, 17, {"efQueryAll.aspx", 1, kNoFlag}},
    {4, 44, {"efQueryAll.aspx", 1, kNoFlag}},
    {4, 45, {"efQueryAll.aspx", 1, kNoFlag}},
    {4, 46, {"efQueryAll.aspx", 1, kNoFlag}},
    {4, 4, {"efMatch.aspx", 1, kNoFlag}},
    {4, 31, {"efMatch.aspx", 1, kNoFlag}},
    {4, 5, {"efQueryHisOrder.aspx", 1, kNoFlag}},
    {4, 6, {"efHisMatch.aspx", 1, kNoFlag}},
    {4, 7, {"efPosition.aspx", 1, 1}},
    {4, 8, {"efEquity.aspx", 1, kNoFlag}},
    {4, 9, {"efQueryWithdraw.aspx", 1, kNoFlag}},
    {4, 10, {"efMultiOrder.aspx", 1, kNoFlag}},
    {4, 11, {"efMultiCancelOrder.aspx", 1, kNoFlag}},
    {4, 12, {"efmergeTrans.aspx", 1, kNoFlag}},
    {4, 13, {"efWithdrawApply.aspx", 1, kNoFlag}},
    {4, 14, {"efWithdrawCancel.aspx", 1, kNoFlag}},
    {4, 20, {"efClosedPosition.aspx", 1, kNoFlag}},
    {4, 21, {"efClosedPosition.aspx", 1, kNoFlag}},
    {4, 22, {"efHisEquity.aspx", 1, kNoFlag}},
    {4, 23, {"efMarginpress.aspx", 1, kNoFlag}},
    {4, 24, {"efCoverCall.aspx", 1, kNoFlag}},
    {4, 25, {"efWithdrawAmount.aspx", 1, kNoFlag}},
    {4, 26, {"efPosition.aspx", 1, 0}},
    {4, 27, {"efTrans.aspx", 2, kNoFlag}},
    {4, 28, {"efQueryHisWithdraw.aspx", 1, kNoFlag}},
    {4, 29, {"efWithdrawBankAccount.aspx", 1, kNoFlag}},
    {4, 30, {"efQueryTrade.aspx", 1, kNoFlag}},
    {4, 32, {"efIOrderSet.aspx", 1, kNoFlag}},
    {4, 33, {"efIQuery.aspx", 1, kNoFlag}},
    {4, 34, {"efIQuery.aspx", 1, kNoFlag}},
    {4, 35, {"efPayBankAccount.aspx", 1, kNoFlag}},
    {4, 36, {"efQueryHisOrder.aspx", 2, kNoFlag}},
    {4, 37, {"efQueryHisOrder.aspx", 2, kNoFlag}},
    {4, 38, {"eIExecute.aspx", 2, kNoFlag}},
    {4, 39, {"eIOrderCancel.aspx", 2, kNoFlag}},
    {4, 40, {"eIOrderMultiCancel.aspx", 2, kNoFlag}},
    {4, 41, {"efQueryMargin.aspx", 1, kNoFlag}},
    {4, 42, {"efTrans.aspx", 1, kNoFlag}},
    {4, 43, {"efPosition.aspx", 2, kNoFlag}},
    {4, 49, {"efDeposit.aspx", 1, kNoFlag}},
    {4, 50, {"efComOrder.aspx", 1, kNoFlag}},
    {4, 51, {"efPositionSum.aspx", 1, kNoFlag}},
    {4, 47, {"efPrivilegeHtm.aspx", 1, kNoFlag}},
    // Type 5: overseas stock.
    {5, 1, {"eHKOrder.aspx", 1, kNoFlag}},
    {5, 2, {"eHKModifyOrder.aspx", 1, kNoFlag}},
    {5, 5, {"eHKMatch.aspx", 1, kNoFlag}},
    {5, 6, {"eHKTrans.aspx", 1, kNoFlag}},
    {5, 7, {"eHKRtPosition.aspx", 1, 1}},
    {5, 8, {"eHKQueryHisOrder.aspx", 1, kNoFlag}},
    {5, 9, {"eHKHisMatch.aspx", 1, kNoFlag}},
    {5, 10, {"eHKMultiOrder.aspx", 1, kNoFlag}},
    {5, 11, {"eHKMultiCancelOrder.aspx", 1, kNoFlag}},
    {5, 14, {"eHKBankID.aspx", 1, kNoFlag}},
    {5, 15, {"eHKWithdraw.aspx", 1, kNoFlag}},
    {5, 16, {"eHKWithdrawCancel.aspx", 1, kNoFlag}},
    {5, 17, {"eHKQueryHisWithdraw.aspx", 1, kNoFlag}},
    {5, 18, {"eHKQueryWithdraw.aspx", 1, kNoFlag}},
    {5, 19, {"eHKBankBalance.aspx", 2, kNoFlag}},   // the conversation's start, builds its own URL
    {5, 20, {"eHKBankBalance2.aspx", 1, kNoFlag}},  // poll
    {5, 21, {"eHKBankBalance2.aspx", 2, kNoFlag}},  // acknowledge
    {5, 22, {"eHKBankBalance2.aspx", 3, kNoFlag}},  // time-out
    {5, 23, {"eHKCancelPreDelete.aspx", 1, kNoFlag}},
    {5, 24, {"eHKQueryAll.aspx", 1, kNoFlag}},
    {5, 25, {"eHKRtPosition.aspx", 1, 0}},
    {5, 26, {"eHKCurrencyRate.aspx", 1, kNoFlag}},
    {5, 27, {"eHKPayMoney.aspx", 1, kNoFlag}},
    {5, 28, {"eHKBankBalance.aspx", 1, kNoFlag}},
    // Type 6: cross-market batches and the named page.
    {6, 1, {"eXMultiOrder.aspx", 1, kNoFlag}},
    {6, 3, {"eXMultiOrder.aspx", 1, kNoFlag}},
    {6, 2, {"eXMultiCancelOrder.aspx", 1, kNoFlag}},
    {6, 4, {"eXMultiCancelOrder.aspx", 1, kNoFlag}},
    {6, 5, {"%s.aspx", 1, kNoFlag}},
    {6, 6, {"%s.aspx", 1, kNoFlag}},
};

struct Registry {
    std::mutex mutex;
    std::map<std::pair<std::string, int>, RAZRequestCreator> creators;
};

Registry& TheRegistry() {
    static Registry r;
    return r;
}

} // namespace razfactory_detail

bool RAZGateOpen(int productMask, int type) {
    switch (type) {
    case RAZ_TYPE_GENERAL:
    case RAZ_TYPE_BATCH:
        return true;
    case RAZ_TYPE_STOCK:
    case RAZ_TYPE_IPO:
        return (productMask & RAZ_PRODUCT_STOCK) != 0;
    case RAZ_TYPE_FUTURES:
        return (productMask & (RAZ_PRODUCT_FUTURES | RAZ_PRODUCT_OPTIONS | RAZ_PRODUCT_OPTION_COMBO)) != 0;
    case RAZ_TYPE_OVERSEAS:
        return (productMask & RAZ_PRODUCT_OVERSEAS) != 0;
    default:
        return false;
    }
}

std::vector<RAZPageEntry> RAZPageEntries(int type, int subCmd) {
    std::vector<RAZPageEntry> out;
    for (const auto& row : razfactory_detail::kTable)
        if (row.type == type && row.sub == subCmd)
            out.push_back(row.entry);
    if (out.empty() && type == RAZ_TYPE_STOCK && subCmd >= 1 && subCmd <= 61 && subCmd != 16 && subCmd != 17)
        out.push_back({"eQueryAll.aspx", 1, razfactory_detail::kNoFlag});
    return out;
}

bool RAZRegisterRequestClass(const char* page, int variant, RAZRequestCreator creator) {
    if (!page || !creator)
        return false;
    auto& r = razfactory_detail::TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.creators.emplace(std::make_pair(std::string(page), variant), creator).second;
}

RAZRequestCreator RAZFindRequestClass(const char* page, int variant) {
    if (!page)
        return nullptr;
    auto& r = razfactory_detail::TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.creators.find(std::make_pair(std::string(page), variant));
    return it == r.creators.end() ? nullptr : it->second;
}

RAZRequestCreator RAZReplaceRequestClass(const char* page, int variant, RAZRequestCreator creator) {
    if (!page)
        return nullptr;
    auto& r = razfactory_detail::TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto key = std::make_pair(std::string(page), variant);
    auto it = r.creators.find(key);
    RAZRequestCreator previous = it == r.creators.end() ? nullptr : it->second;
    if (creator)
        r.creators[key] = creator;
    else if (it != r.creators.end())
        r.creators.erase(it);
    return previous;
}

int CreateTSRequests(int productMask, int type, int subCmd, RAZRequestList& list) {
    if (!RAZGateOpen(productMask, type))
        return 0;
    size_t before = list.size();
    try {
        for (const RAZPageEntry& e : RAZPageEntries(type, subCmd)) {
            RAZRequestCreator create = RAZFindRequestClass(e.page, e.variant);
            if (!create)
                continue;
            RAZRequest* r = create(e.flag);
            if (r)
                list.emplace_back(r);
        }
    } catch (...) {
        // Whatever was created before the failure stays in the list.
        return 0;
    }
    return list.size() > before ? 1 : 0;
}
