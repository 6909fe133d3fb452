// The progress dialog of background quote loads.
#include "app/managers/backprocprogressdlg.h"

#include "win32/commctrl.h"

namespace {

// Shows how far a background load has come, as a percentage in a label and on a bar, and tells the
// owner window when the user cancels.
constexpr int kLabel = 1151;
constexpr int kBar = 1152;

} // namespace

CBackProcProgressDlg::CBackProcProgressDlg(CWnd* owner)
    : CDialog(kBackProcProgressDialog, owner), m_pOwner(owner)
{
}

BOOL CBackProcProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDlgItemText(kLabel, m_strLabel);
    // The label's own text up to a colon already there.
    const int colon = m_strLabel.Find(':');
    if (colon >= 0)
        m_strLabel = m_strLabel.Left(colon);
    ::SendDlgItemMessage(m_hWnd, kBar, PBM_SETRANGE32, 0, 100);
    return TRUE;
}

void CBackProcProgressDlg::SetProgress(int done)
{
    if (!GetSafeHwnd() || m_nTotal <= 0)
        return;
    // Multiplied in 64 bits, so that a large count cannot overflow before the division; 2 of 3
    // gives 200 / 3 = 66, cut down.
    const int percent = static_cast<int>(static_cast<long long>(done) * 100 / m_nTotal);
    ::SendDlgItemMessage(m_hWnd, kBar, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
    CString text;
    text.Format("%s: %d%s", m_strLabel.GetString(), percent, "%");
    SetDlgItemText(kLabel, text);
}

void CBackProcProgressDlg::Finish(int result)
{
    if (GetSafeHwnd())
        EndDialog(result);
}

void CBackProcProgressDlg::OnCancel()
{
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->SendMessage(kMsgBackProcAnswer, 2, 0);
    CDialog::OnCancel();
}
