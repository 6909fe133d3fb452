// The account filter of the report windows and the subscriptions of the
// accounts' report streams at the message service.
#include "common/stockmgr.h"

#include "app/managers/mgrmsg.h"
#include "app/startup/qvcmgr.h"

#include <cstdlib>

namespace {

// Keeps the set of accounts the reports are filtered by, and adds or releases message references
// for accounts whose reports start or stop being wanted. SetAccountFilter brings short numeric
// accounts to seven digits, and IsAccountSelected then compares exact text. The subscriptions take
// their own lists and do not read the filter.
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

} // namespace

BOOL CStockMgr::IsAccountSelected(const CString& account) const {
    if (!m_accountFilterOn) return FALSE;
    // With the filter on, an empty selection means every account; with it off, none counts as
    // selected.
    return m_selectedAccounts.GetSize() == 0 || Listed(m_selectedAccounts, account);
}

void CStockMgr::SetAccountFilter(BOOL on, const CStringArray& accounts) {
    m_accountFilterOn = on ? 1 : 0;
    m_selectedAccounts.RemoveAll();
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
        CString a = accounts[i];
        // Pads "12345" to "0012345". Texts with other characters, and those whose value is zero,
        // stay as given.
        if (a.GetLength() < kAccountLength && AllDigits(a) && std::atol(a.GetString()) != 0)
            a.Format("%.7ld", std::atol(a.GetString()));
        m_selectedAccounts.Add(a);
    }
}

BOOL CStockMgr::SubscribeAccountReports(const CStringArray* added, const CStringArray* removed, int kind,
                                        BOOL loggedIn) {
    CString msgId, user;
    if (!GetQueryAccount(msgId, user, kind, loggedIn) || msgId.IsEmpty()) return FALSE;
    // Working copies, because matching accounts are struck from both lists below.
    CStringArray add, remove;
    if (added) add.Copy(*added);
    if (removed) remove.Copy(*removed);
    if (add.GetSize() == 0 && remove.GetSize() == 0) return FALSE;
    // An account in both lists keeps its subscription as it is.
    for (INT_PTR i = add.GetSize() - 1; i >= 0 && remove.GetSize() > 0; --i) {
        for (INT_PTR j = 0; j < remove.GetSize(); ++j) {
            if (remove[j] != add[i]) continue;
            remove.RemoveAt(j);
            // Walking add from its end means this removal shifts only entries already checked.
            add.RemoveAt(i);
            break;
        }
    }
    MgrMsg* msg = GetMgrMsg();
    if (!msg) return FALSE;
    // Empty account texts are skipped, yet the call still returns TRUE.
    for (INT_PTR i = 0; i < add.GetSize(); ++i)
        if (!add[i].IsEmpty()) msg->AddMsgRef(msgId, add[i], 0);
    for (INT_PTR i = 0; i < remove.GetSize(); ++i)
        if (!remove[i].IsEmpty()) msg->ReleaseMsgRef(msgId, remove[i]);
    return TRUE;
}
