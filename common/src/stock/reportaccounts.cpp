// The fill reports' account lists: branch completion on writing, the
// branch's accounts on reading.
#include "common/stock/reportaccounts.h"

#include "common/stock/stockmgr.h"
#include "zirevu/attrset.h"

namespace {

// Length of an account number without its branch. Both directions use it to tell short accounts
// from completed ones.
constexpr int kAccountLength = 7;

} // namespace

// The branch code of the account-query login (kind 0 answers the branch).
BOOL QueryReportBranch(CStockMgr* mgr, BOOL loggedIn, CString& branch)
{
    branch.Empty();
    if (!mgr)
        return FALSE;
    CString user;
    return mgr->GetQueryAccount(branch, user, 0, loggedIn);
}

// Puts the branch before each account of seven characters. With branch 9A00, 1234567 becomes
// 9A001234567; at eleven characters it is left alone on a second run. Without an answer for the
// branch, bid and accounts stay unchanged.
void NormalizeAccountIDs(CStockMgr* mgr, CString& bid, CStringArray& accounts)
{
    CString branch;
    if (!QueryReportBranch(mgr, TRUE, branch))
        return;
    bid = branch;
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i)
        if (accounts[i].GetLength() == kAccountLength)
            accounts[i] = branch + accounts[i];
}

void StripAccountIDs(CStockMgr* /*mgr*/, const CString& bid, CStringArray& accounts)
{
    // Without a branch there is nothing to cut or to select by, so the accounts stay as read.
    if (bid.IsEmpty())
        return;
    CStringArray kept;
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
        const CString& a = accounts[i];
        // Tested first, so a bare account that happens to begin with the branch text isn't cut.
        if (a.GetLength() == kAccountLength)
            kept.Add(a);
        else if (a.GetLength() >= bid.GetLength() && a.Left(bid.GetLength()) == bid)
            kept.Add(a.Mid(bid.GetLength()));
    }
    // Accounts that are neither bare nor of this branch are dropped: with bid 9A00, 8B001234567
    // does not survive.
    accounts.Copy(kept);
}

BOOL SaveAccountsAttr(CStockMgr* mgr, const CStringArray& accounts, IAttrSet* set)
{
    CStringArray copy;
    copy.Copy(accounts);
    CString bid;
    // Works on the copy, since the caller's list must keep its short form, and fills bid before it
    // is written.
    NormalizeAccountIDs(mgr, bid, copy);
    CAttrSetHelper h(set);
    h.SetAttr("BID", bid);
    h.SetAttr("Accounts", copy);
    return TRUE;
}

BOOL LoadAccountsAttr(CStockMgr* mgr, CString& bid, CStringArray& accounts, IAttrSet* set)
{
    CString current;
    QueryReportBranch(mgr, FALSE, current);
    CAttrSetHelper h(set);
    // The current branch is handed over as the default for a set without BID. The stripping below
    // needs bid settled first.
    h.GetOptionalAttr("BID", bid, current);
    CStringArray read;
    h.GetOptionalAttr("Accounts", read);
    StripAccountIDs(mgr, bid, read);
    accounts.Copy(read);
    return TRUE;
}
