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
// A mode whose class is not part of this program answers null: its panes
// cannot be created and its settings are kept only as read.
#include "win32/afxwin.h"

class CModeData;

constexpr int kMaxPaneMode = 17;
constexpr int kPaneModeCount = kMaxPaneMode + 1;

class CModeClassTable {
public:
    // The one table (built on first use).
    static const CModeClassTable& Get();
    // The settings class of a mode; null for mode 0, a mode outside 0..17
    // or a mode whose settings class is not in this program.
    static CRuntimeClass* GetClass(int mode);
    // A new settings record of the mode, or null (see GetClass).
    static CModeData* CreateModeData(int mode);

private:
    CModeClassTable();
    CRuntimeClass* m_classes[kPaneModeCount];
};

// The pane window class of a mode; null outside 0..17, for mode 17 and for a
// mode whose pane window is not in this program.
CRuntimeClass* GetPaneClass(int mode);
