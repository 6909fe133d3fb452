// The pane preference dialog: six check boxes over the flags. The user's
// sub-mode and compare-symbol boxes are cleared and disabled outside their
// modes; the trade-bar box is disabled outside modes 1 and 10 but keeps its
// state.
#include "pages/dialogs/paneprefdlg.h"

CPanePrefDlg::CPanePrefDlg(CWnd* parent, int modeNo) : CDialog(kPanePrefDialog, parent), m_nModeNo(modeNo) {}

BOOL CPanePrefDlg::AppliesTo(int flag, int modeNo)
{
    switch (flag) {
    case kUserSubMode:
        return modeNo == 1;
    case kUserDualSymbol:
        return modeNo == 10;
    case kSyncTradeBar:
        return modeNo == 1 || modeNo == 10;
    default:
        return flag >= 0 && flag < kFlagCount;
    }
}

BOOL CPanePrefDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int flag = 0; flag < kFlagCount; ++flag) {
        const BOOL open = AppliesTo(flag, m_nModeNo);
        if (!open && flag != kSyncTradeBar)
            m_flags[flag] = false;
        ::CheckDlgButton(m_hWnd, kFirstBox + flag, m_flags[flag] ? BST_CHECKED : BST_UNCHECKED);
        if (HWND box = ::GetDlgItem(m_hWnd, kFirstBox + flag))
            ::EnableWindow(box, open);
    }
    return TRUE;
}

void CPanePrefDlg::OnOK()
{
    for (int flag = 0; flag < kFlagCount; ++flag)
        m_flags[flag] = ::IsDlgButtonChecked(m_hWnd, kFirstBox + flag) == BST_CHECKED;
    CDialog::OnOK();
}
