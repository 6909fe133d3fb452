#pragma once
// What panes share outside their class: the pane messages and command
// numbers, the symbol-and-list text, and the one memory DC that panes and
// their children borrow for off-screen painting.
#include "win32/afxwin.h"

// Messages sent to pane windows (result 0).
inline constexpr UINT kMsgPaneSymbol = 0x601;        // wParam: symbol text (const char*)
inline constexpr UINT kMsgPaneSymbolList = 0x602;    // wParam: CListID* (or a list kind)
inline constexpr UINT kMsgPaneToolState = 0x603;     // wParam: tool id, lParam: 1 chosen
inline constexpr UINT kMsgPaneColorsChanged = 0x604;
inline constexpr UINT kMsgPaneReloadQuote = 0x605;
inline constexpr UINT kMsgPaneToolsChanged = 0x607;  // wParam: tool key text, lParam: tool window
inline constexpr UINT kMsgPaneRelayout = 0x60C;
inline constexpr UINT kMsgPaneClosePopup = 0x60E;

// Commands of the pane base.
inline constexpr UINT kCmdPaneModeChooser = 6102;    // posted to the frame
inline constexpr UINT kCmdPanePageDefaults = 6121;
// The page commands a system page's pane menus add: save the page as the
// user's own, and a new page (kCmdNewPage, newpagedlg.h); with their texts.
inline constexpr UINT kCmdSavePageAs = 6004;
inline constexpr UINT kStrSaveOwnPage = 59337;
inline constexpr UINT kStrNewOwnPage = 59338;
inline constexpr UINT kCmdResetSystemPages = 6122;   // posted to the main frame
inline constexpr UINT kCmdPanePreferences = 6131;
inline constexpr UINT kCmdPaneResetFonts = 6198;
inline constexpr UINT kCmdMainResetFonts = 6199;     // posted to the main frame
inline constexpr UINT kCmdPaneSymbolId = 6426;
inline constexpr UINT kCmdOpenSymbolPage = 6481;
inline constexpr UINT kCmdOpenSymbolPageBeside = 6482;
inline constexpr UINT kCmdCompanionTick = 8041;
inline constexpr UINT kCmdCompanionChart = 8042;
inline constexpr UINT kCmdModeMenuFirst = 8476;      // 8475 + mode, modes 1..16 offered
inline constexpr UINT kCmdModeMenuLast = 8491;
inline constexpr UINT kMenuPaneModes = 8475;         // menu resource of the mode menu
inline constexpr UINT kStrModeNameFirst = 36001;     // + mode, modes 0..17
inline constexpr UINT kStrPaneNoMode = 58450;
inline constexpr UINT kMsgFrameMgrSymbolId = 1445;   // to the frame manager's window; lParam: the symbol id text

// The symbol text of a symbol and a list: "symbol|list", the symbol alone
// when the list is empty, "" when the symbol is empty.
CString JoinSymbolAndList(const CString& symbol, const CString& list);

// A device context of at least cx x cy from the one program-wide memory DC
// that panes and their children borrow for off-screen painting. The DC lives
// until program exit; the caller must not keep it across messages.
CDC* GetSharedMemDC(int cx, int cy, int flag = 0);
