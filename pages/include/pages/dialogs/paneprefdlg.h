#pragma once
// CPanePrefDlg (template 222): which parts of a pane's settings a system page
// keeps as the user's own. Six check boxes: the user's font, symbol and
// symbol list (every mode), the user's sub-mode (tick panes, mode 1), the
// user's compare symbol (K-line chart panes, mode 10) and the trade bar
// following the pane's symbol (modes 1 and 10). A box that does not apply to
// the pane's mode is disabled; the sub-mode and compare-symbol boxes are also
// cleared, the trade-bar box keeps its state. OK reads the boxes back into the
// flags; the caller copies them from and to the pane's settings record.
#include "win32/dlg.h"

inline constexpr UINT kPanePrefDialog = 222;

class CPanePrefDlg : public CDialog {
public:
    enum Flag { kUserFont, kUserSymbol, kUserList, kUserSubMode, kUserDualSymbol, kSyncTradeBar, kFlagCount };
    // The check box of each flag: 1198 + flag.
    static constexpr int kFirstBox = 1198;

    CPanePrefDlg(CWnd* parent, int modeNo);

    int GetModeNo() const { return m_nModeNo; }
    // Whether the flag's box is open to the pane's mode.
    static BOOL AppliesTo(int flag, int modeNo);

    BOOL GetFlag(int flag) const { return flag >= 0 && flag < kFlagCount && m_flags[flag]; }
    void SetFlag(int flag, BOOL on)
    {
        if (flag >= 0 && flag < kFlagCount)
            m_flags[flag] = on != FALSE;
    }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_nModeNo;
    bool m_flags[kFlagCount] = {};
};
