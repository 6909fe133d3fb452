// The account filter of the report windows and the subscriptions of the
// accounts' report streams at the message service.
#include "common/stock/stockmgr.h"
#include "common/stock/stockmgrtools.h"

#include "common/managers/managerregistry.h"
#include "common/managers/messagemanager.h"
#include "qvquery/torapi.h"
#include "qvs/qvsapi.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kAccountLength = 7;

bool Listed(const CStringArray& list, const CString& text) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == text) return true;
    return false;
}

bool AllDigits(const CString& text) {
    if (text.IsEmpty()) return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// Copies a text into a fixed field of an account-query request, cut to fit.
template <size_t N> void PutField(char (&field)[N], const CString& text) {
    std::memset(field, 0, N);
    std::strncpy(field, text.GetString(), N - 1);
}

// The accounts of the login's account-query record ("," between them).
bool LoginAccounts(CStringArray& out) {
    if (!QVSIsLogin()) return false;
    QVS_TORINFO info{};
    if (!QVSGetTORInfo(&info)) return false;
    const bool have = info.AccountList != nullptr;
    if (have) {
        const CString list(info.AccountList);
        int start = 0;
        while (start <= list.GetLength()) {
            int end = list.Find(',', start);
            if (end < 0) end = list.GetLength();
            CString account = list.Mid(start, end - start);
            account.Trim();
            if (!account.IsEmpty()) out.Add(account);
            start = end + 1;
        }
    }
    QVSFreeTORInfo(&info);
    return have;
}

} // namespace

BOOL CStockMgr::RefreshSalesAccounts(int source) {
    CStringArray accounts;
    bool collected = false;
    if (source == 1) {
        CString account, user;
        if (QVSIsLogin() && GetQueryAccount(account, user, 0, TRUE)) {
            TORParamSalesAuth request{};
            PutField(request.userName, user);
            PutField(request.account, account);
            ITORSalesAuth* reply = nullptr;
            if (TORGetSalesAuth(&request, &reply) && reply) {
                if (reply->GetKind() == 6) {
                    collected = true;
                    for (int i = 0; i < reply->GetCount(); ++i)
                        if (const char* item = reply->GetItem(i)) accounts.Add(item);
                } else if (reply->GetKind() == 9) {
                    m_accountFilterOn = 0;   // not a sales user: every account is the user's own
                }
                reply->Release(1);
            }
        }
    } else {
        collected = LoginAccounts(accounts);
    }
    if (!collected) return TRUE;
    SetAccountFilter(m_accountFilterOn, accounts);
    for (INT_PTR i = 0; i < m_selectedAccounts.GetSize(); ++i) {
        TORParamUniqueAID request{};
        PutField(request.account, m_selectedAccounts[i]);
        request.type = 1;
        TORUniqueAID(&request);
    }
    return TRUE;
}

BOOL CStockMgr::IsAccountSelected(const CString& account) const {
    if (!m_accountFilterOn) return FALSE;
    return m_selectedAccounts.GetSize() == 0 || Listed(m_selectedAccounts, account);
}

void CStockMgr::SetAccountFilter(BOOL on, const CStringArray& accounts) {
    m_accountFilterOn = on ? 1 : 0;
    m_selectedAccounts.RemoveAll();
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
        CString a = accounts[i];
        if (a.GetLength() < kAccountLength && AllDigits(a) && std::atol(a.GetString()) != 0)
            a.Format("%.7ld", std::atol(a.GetString()));
        m_selectedAccounts.Add(a);
    }
}

BOOL CStockMgr::SubscribeAccountReports(const CStringArray* added, const CStringArray* removed, int kind,
                                        BOOL loggedIn) {
    CString msgId, user;
    if (!GetQueryAccount(msgId, user, kind, loggedIn) || msgId.IsEmpty()) return FALSE;
    CStringArray add, remove;
    if (added) add.Copy(*added);
    if (removed) remove.Copy(*removed);
    if (add.GetSize() == 0 && remove.GetSize() == 0) return FALSE;
    // An account in both lists keeps its subscription as it is.
    for (INT_PTR i = add.GetSize() - 1; i >= 0 && remove.GetSize() > 0; --i) {
        for (INT_PTR j = 0; j < remove.GetSize(); ++j) {
            if (remove[j] != add[i]) continue;
            remove.RemoveAt(j);
            add.RemoveAt(i);
            break;
        }
    }
    IMessageManager* msg = GetMessageMgr();
    if (!msg) return FALSE;
    for (INT_PTR i = 0; i < add.GetSize(); ++i)
        if (!add[i].IsEmpty()) msg->AddMsgRef(msgId, add[i], 0);
    for (INT_PTR i = 0; i < remove.GetSize(); ++i)
        if (!remove[i].IsEmpty()) msg->ReleaseMsgRef(msgId, remove[i]);
    return TRUE;
}

BOOL HasQueryAccount() { return GetAccountQueryMode() != 0 ? TRUE : FALSE; }

BOOL ClearMsg(const char* account, const char* key) {
    if (!account || !*account || !key || !*key) return FALSE;
    IMessageManager* msg = GetMessageMgr();
    if (!msg) return FALSE;
    msg->ClearMsg(account, key);
    return TRUE;
}
