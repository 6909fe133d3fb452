#include "common/controls/waitdlg.h"

namespace {
constexpr UINT_PTR kCloseTimer = 1;
}

BEGIN_MESSAGE_MAP(CWaitDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CWaitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTimer(kCloseTimer, 1, nullptr);
    return TRUE;
}

void CWaitDlg::OnTimer(UINT_PTR id) {
    if (id != kCloseTimer) {
        CDialog::OnTimer(id);
        return;
    }
    KillTimer(kCloseTimer);
    // Closed as the user would close it (the caller asks for no answer).
    SendMessage(WM_CLOSE, 0, 0);
}
