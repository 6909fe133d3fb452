#pragma once
// The question a main window asks when it closes while other main windows
// are open: close this window only (choice 0) or every window and leave the
// program (choice 1). Read the choice when the dialog ends with OK.
#include "win32/afxwin.h"
#include "win32/dlg.h"

class CCloseChoiceDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 228;
    static constexpr UINT kThisWindow = 1178;
    static constexpr UINT kAllWindows = 1179;

    explicit CCloseChoiceDlg(CWnd* parent = nullptr);
    int GetChoice() const { return m_nChoice; }

protected:
    BOOL OnInitDialog() override;
    void OnChoice(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    int m_nChoice = 0;
};
