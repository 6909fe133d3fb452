#pragma once
// The messages of the trade views' hosts (the trade page CDatView, the trade
// windows and the order basket) and the main frame's jump into the trade
// page. What lParam carries belongs to the receiver, which deletes it on
// every path.
//   0x55E  activate the selected tab (posted by the host after a switch)
//   0x55F  to the main frame: jump to a group and tab (wParam (tab << 16) |
//          (group id - 500), lParam a COrder or 0)
//   0x560  tab wParam, CStrategyPackVector
//   0x562  tab wParam, CObject* or null
//   0x563  tab wParam, std::vector<COrder>*: each order a strategy of its
//          own, except one marked kStrategyOrderContinues, which belongs to
//          the strategy of the order before it (a strategy of more legs
//          than one order holds)
//   0x564  CObject* or null
//   0x5C3  select tab lParam
#include "win32/types.h"

inline constexpr UINT WM_DATVIEW_ACTIVATETAB = 0x55E;
inline constexpr UINT WM_MAINFRAME_TRADEJUMP = 0x55F;
inline constexpr UINT WM_DATVIEW_STRATEGYPACKS = 0x560;
inline constexpr UINT WM_DATVIEW_STRATEGYOBJECT = 0x562;
inline constexpr UINT WM_DATVIEW_STRATEGYORDERS = 0x563;
inline constexpr UINT WM_DATVIEW_STRATEGYREFRESH = 0x564;
inline constexpr UINT WM_DATVIEW_SELECTTAB = 0x5C3;

// In the orders of 0x563 (COrder::OrderFlags): the order continues the
// strategy of the order before it. No order flag of the trade library uses
// this bit; it means nothing outside the message.
inline constexpr int kStrategyOrderContinues = 0x40000000;
