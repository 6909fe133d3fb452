/*
 * Shows the lines from GetAdapterAddressList in one text control, filled by a timer that
 * OnInitDialog starts and again whenever the refresh button is pressed.
 */
#include "app/mainframe/adapterinfodlg.h"

#include "common/base/adapterlist.h"

namespace {
constexpr UINT_PTR kFillTimer = 1;
constexpr UINT kFillDelayMs = 100;
} // namespace

IMPLEMENT_DYNAMIC(CAdapterInfoDlg, CDialog)

BEGIN_MESSAGE_MAP(CAdapterInfoDlg, CDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_ADAPTER_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CAdapterInfoDlg::CAdapterInfoDlg(CWnd* pParent) : CDialog(kAdapterInfoDialog, pParent) {}

BOOL CAdapterInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetTimer(kFillTimer, kFillDelayMs, nullptr);
    return TRUE;
}

void CAdapterInfoDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kFillTimer) return;
    // Stopped before the fill, so the list is gathered once per opening and not every 100 ms.
    KillTimer(kFillTimer);
    FillList();
}

void CAdapterInfoDlg::OnRefresh() { FillList(); }

void CAdapterInfoDlg::FillList() {
    CStringArray list;
    GetAdapterAddressList(list, FALSE);
    CString text;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        text += list[i];
        text += "\r\n";
    }
    SetDlgItemText(IDC_ADAPTER_LIST, text);
}
