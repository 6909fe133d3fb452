#pragma once
// The network adapter list: one hardware address per line, filled a moment
// after the dialog opens and again on its refresh button. Opened modally by
// the main frame's command 25178.
#include "win32/dlg.h"

constexpr UINT kAdapterInfoDialog = 25178;
enum : UINT {
    IDC_ADAPTER_REFRESH = 1101,
    IDC_ADAPTER_LIST = 1121,
};

class CAdapterInfoDlg : public CDialog {
    DECLARE_DYNAMIC(CAdapterInfoDlg)
public:
    explicit CAdapterInfoDlg(CWnd* pParent = nullptr);

    // Fills the edit with the adapter list (without IP addresses).
    void FillList();

    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR nIDEvent);
    void OnRefresh();
    DECLARE_MESSAGE_MAP()
};
