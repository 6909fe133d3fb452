// Exchange rights of the session and the quote-state tests.
#include "zirevu/exchauth.h"

#include <mutex>
#include <shared_mutex>

namespace {
std::shared_mutex g_lock;
std::map<int, CExchAuthUtil::Right>& Rights() {
    static std::map<int, CExchAuthUtil::Right> rights;
    return rights;
}
} // namespace

void CExchAuthUtil::SetRights(const std::map<int, Right>& rights) {
    std::unique_lock lock(g_lock);
    Rights() = rights;
}

void CExchAuthUtil::SetRight(int nExchange, const Right& right) {
    std::unique_lock lock(g_lock);
    Rights()[nExchange] = right;
}

void CExchAuthUtil::ClearRights() {
    std::unique_lock lock(g_lock);
    Rights().clear();
}

BOOL CExchAuthUtil::GetRight(int nExchange, Right& right) {
    std::shared_lock lock(g_lock);
    auto it = Rights().find(nExchange);
    if (it == Rights().end()) return FALSE;
    right = it->second;
    return TRUE;
}

BOOL CExchAuthUtil::IsEOD(int nExchange, int nEntitlement) {
    Right r;
    if (GetRight(nExchange, r) && r.entitlement == kEndOfDay) return TRUE;
    return nEntitlement == kEndOfDay ? TRUE : FALSE;
}

BOOL CExchAuthUtil::IsDelay(int nExchange, int nEntitlement, int* pnDelay) {
    if (pnDelay) *pnDelay = 0;
    Right r;
    bool known = GetRight(nExchange, r);
    bool delayed = (known && r.entitlement == kDelayed) || nEntitlement == kDelayed;
    if (delayed && pnDelay && known) *pnDelay = r.delayMinutes;
    return delayed ? TRUE : FALSE;
}

BOOL CExchAuthUtil::IsTWClose(int nExchange, int nEntitlement) {
    if (nExchange != 1 && nExchange != 2 && nExchange != 4) return FALSE;
    Right r;
    if (GetRight(nExchange, r) && r.entitlement == kNoRight) return TRUE;
    return nEntitlement == kNoRight ? TRUE : FALSE;
}

BOOL CExchAuthUtil::IsInTradingTime(int nStatus) {
    switch (nStatus) {
    case '0': case '2': case '4': case '5': case 10: case 11: return TRUE;
    default: return FALSE;
    }
}
