#pragma once
// The trade connection's commands of the main frames' menus: the
// multi-account dialog (11075), the trade-safety (6424) and
// order-entry (6423) settings, the trade password's change (6425, while
// the active trading service is logged in), and the login of the active
// service under another account (6422) or with the futures and options
// password (11069), both while the primary connection is up, and the
// broker's web query pages of the day's orders (6627) and fills (6628), while
// the active trading service has them, the identity check (6274) of a
// customer with an overseas account, and the associated UIDs (6699) of a
// logged-in main UID that may have them. A main frame hands its command
// messages here before its own address commands.
#include "win32/afxwin.h"

inline constexpr UINT kCmdTradeOrderSettings = 6423;
inline constexpr UINT kCmdTradeSafeSettings = 6424;
inline constexpr UINT kCmdMultiAccount = 11075;
inline constexpr UINT kCmdIdentityCheck = 6274;
inline constexpr UINT kCmdLinkedAccounts = 6699;
inline constexpr UINT kCmdTradeChangePwd = 6425;
inline constexpr UINT kCmdLoginOtherAccount = 6422;
inline constexpr UINT kCmdLoginFutOptPass = 11069;
inline constexpr UINT kCmdWebQueryOrders = 6627;
inline constexpr UINT kCmdWebQueryFills = 6628;

// TRUE when the command is one of these (handled, or its state set).
BOOL TradeConnOnCmdMsg(CWnd* pFrame, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

class IAccountMaintenance;
// The trade library's account maintenance (CDealMgr::SetMaintAcct): the
// multi-account dialog of the active trading service, behind the
// single-dialog guard. The trade connection hands it to the library when it
// starts.
IAccountMaintenance* GetTradeConnAccountMaintenance();
