#pragma once
// Stock manager services the windows reach besides its interface: the symbol
// library's list editor and the title library's column-set editor, the
// removal of the news headlines of one key, the clearing of an account's
// received messages, and whether the login has an account-query account.
#include "win32/types.h"

class CStockMgr;
class CWnd;

// The list editor over the stock manager's symbol-list and symbol-table
// managers; FALSE without a stock manager or symbol-list manager, else what
// the editor answers (TRUE when the lists changed).
BOOL DoSymbolListUI(CStockMgr* mgr, CWnd* parent);
// The column-set editor of the stock manager's title manager; FALSE without
// one.
BOOL DoTitleListUI(CStockMgr* mgr, CWnd* parent);
// The news service drops every headline of one key ("provider,date,serial");
// nothing without a stock manager or news service.
void RemoveNewsHeadlines(CStockMgr* mgr, const char* key);
// The message service forgets what it received for an account and key; FALSE
// when either text is empty or there is no message service.
BOOL ClearMsg(const char* account, const char* key);
// Whether the login gave an account-query account (GetAccountQueryMode is not
// 0).
BOOL HasQueryAccount();
