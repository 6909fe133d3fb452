#include "pages/dialogs/closechoicedlg.h"

#include "win32/msgmap.h"

BEGIN_MESSAGE_MAP(CCloseChoiceDlg, CDialog)
    ON_COMMAND_RANGE(CCloseChoiceDlg::kThisWindow, CCloseChoiceDlg::kAllWindows, OnChoice)
END_MESSAGE_MAP()

CCloseChoiceDlg::CCloseChoiceDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CCloseChoiceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_nChoice != 1) m_nChoice = 0;
    CheckRadioButton(kThisWindow, kAllWindows, m_nChoice == 1 ? kAllWindows : kThisWindow);
    return TRUE;
}

void CCloseChoiceDlg::OnChoice(UINT id) { m_nChoice = static_cast<int>(id - kThisWindow); }
