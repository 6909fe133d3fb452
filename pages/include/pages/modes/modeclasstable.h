#pragma once
// Mode numbers 0..17 and the classes behind them: the settings record of a
// mode (CModeClassTable) and its pane window (GetPaneClass).
//
//   0 none             1 tick            2 index bar        3 advance/decline
//   4 quote list       5 (trade rights)  6 option           7 best bid/ask
//   8 signal           9 sector         10 K-line chart    11 news
//  12 multi-chart     13 user pane      14 match report    15 quick report
//  16 performance     17 travel trade (a settings record, no pane window)
//
// The classes live with the families that own them, which fill both tables
// at start-up: pages its own (RegisterPagesModes below), every other family
// through its Register...PaneModes function, all of them called by
// RegisterPaneModes (app/doc/panemodes.h) before anything reads a page. A
// mode whose class nobody registered answers null: its panes cannot be
// created and its settings are kept only as read.
#include "win32/afxwin.h"

class CModeData;

constexpr int kMaxPaneMode = 17;
constexpr int kPaneModeCount = kMaxPaneMode + 1;

class CModeClassTable {
public:
    // The one table.
    static const CModeClassTable& Get();
    // The settings class of a mode; null for a mode outside 0..17 or a mode
    // whose settings class nobody registered.
    static CRuntimeClass* GetClass(int mode);
    // A new settings record of the mode, or null (see GetClass).
    static CModeData* CreateModeData(int mode);
    // Makes `settingsClass` (a CModeData subclass with DECLARE_DYNCREATE) the
    // settings class of `mode`. FALSE, the table unchanged, for a mode outside
    // 0..17, a null class, or a mode that has its class already.
    static BOOL Register(int mode, CRuntimeClass* settingsClass);

private:
    CModeClassTable();
    static CModeClassTable& Table();
    CRuntimeClass* m_classes[kPaneModeCount];
};

// The pane window class of a mode; null outside 0..17 and for a mode whose
// pane window nobody registered (mode 17 never has one).
CRuntimeClass* GetPaneClass(int mode);
// Makes `paneClass` (a CPaneWnd subclass with DECLARE_DYNCREATE) the pane
// window class of `mode`; FALSE as CModeClassTable::Register.
BOOL RegisterPaneClass(int mode, CRuntimeClass* paneClass);

// The classes of the modes that live in pages: the settings records of modes
// 2, 3, 12, 13, 14 and 17, the pane window of mode 0 (a tab without a mode)
// and the tool strips of modes 0, 2, 3, 12, 13, 14, 15 and 17.
void RegisterPagesModes();
