#pragma once
// The trade page of a main frame: screen 4, one child frame whose view is the
// frame's CDatView (document template 1014, CreateTradePageTemplate of
// app/doc/pagedoctemplate.h). Commands 500-514 show the page
// with view group command - 500; message 0x55F jumps to a group and tab.
#include "win32/types.h"

// The main frame (app/mainframe): the template keeps it, unopened.
class CMainFrame;
class CWnd;
class CDatView;

inline constexpr UINT kTradePageTemplateId = 1014;
inline constexpr UINT kCmdTradeGroupFirst = 500;
inline constexpr UINT kCmdTradeGroupLast = 514;
inline constexpr int kTradePageScreen = 4;

// The trading-service type bits a view group needs (0: any service).
int GroupKindToServiceMask(int group);
// Shows the trade page of a main frame (its interfaces IFramePages,
// IFrameBars and ITradePageFrame; made on first use, the current trading
// service's layout loaded) and, for a kind 0-12, that group; the page or null.
CDatView* ShowTradePage(CWnd* pFrame, int nKind);
// Message 0x55F of the main frame: the page is shown, switched to the group
// and tab, and the order (lParam, deleted here) handed to the view shown.
LRESULT HandleTradeJump(CWnd* pFrame, WPARAM wParam, LPARAM lParam);
