#pragma once
// The modal progress dialog of a background load of quotes (template 358).
// The owner's notification handler keeps running inside its loop and reports
// the progress; Finish ends it. Cancel sends the owner message 0x5AA with
// wParam 2 before the dialog closes.
#include "win32/dlg.h"

inline constexpr UINT kBackProcProgressDialog = 358;
inline constexpr UINT kMsgBackProcAnswer = 0x5AA;

class CBackProcProgressDlg : public CDialog {
public:
    explicit CBackProcProgressDlg(CWnd* owner);

    void SetTotal(int total) { m_nTotal = total; }
    int GetTotal() const { return m_nTotal; }
    // The percentage of `done` of the total on the bar and in the label.
    void SetProgress(int done);
    // Ends the modal run with `result`.
    void Finish(int result);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;

private:
    CWnd* m_pOwner;
    int m_nTotal = 0;
    CString m_strLabel;
};
