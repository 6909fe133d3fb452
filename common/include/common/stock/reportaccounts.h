#pragma once
// The account lists of the fill reports as pages and MatchReport.xml keep
// them: 7-character account numbers in memory, on disk each completed with
// the branch code of the account-query login it was saved under, and that
// branch written beside them ("BID"). The fill-report pane's settings
// (pages/modes/matchreportmodedata.h) and the folder layout's
// MatchReport.xml (common/base/qvcpathmgr.h) both read and write them here.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/types.h"

class CStockMgr;
class IAttrSet;

// The branch code of the account-query login (its account of kind 0), of
// the live login only with `loggedIn`; FALSE, the branch empty, without a
// stock manager or such a login.
BOOL QueryReportBranch(CStockMgr* mgr, BOOL loggedIn, CString& branch);
// Writes "BID" and "Accounts": with a live account-query login, every
// 7-character account is completed with the login's branch code, which is
// written as "BID"; without one both go out as they are (an empty branch).
BOOL SaveAccountsAttr(CStockMgr* mgr, const CStringArray& accounts, IAttrSet* set);
// Reads "BID" (the current login's branch by default) and "Accounts", and
// strips the accounts to those of that branch.
BOOL LoadAccountsAttr(CStockMgr* mgr, CString& bid, CStringArray& accounts, IAttrSet* set);
// The branch code of the live account-query login into `bid`, and each
// 7-character account completed with it; nothing without a login.
void NormalizeAccountIDs(CStockMgr* mgr, CString& bid, CStringArray& accounts);
// With a branch: 7-character accounts stay, the others stay only when they
// begin with the branch, which is then cut off; the rest are dropped.
void StripAccountIDs(CStockMgr* mgr, const CString& bid, CStringArray& accounts);
