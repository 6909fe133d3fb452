#pragma once
// The moment's wait (dialog 245): run modally, it starts a 1 ms timer when it
// opens and closes itself (IDOK) on the first tick, so that the windows behind
// it finish what they have queued (layout, paint) before the caller goes on.
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"

class CWaitDlg : public CDialog {
public:
    enum { IDD = 245 };
    explicit CWaitDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()
};
