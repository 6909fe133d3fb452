#pragma once
// The about dialogs: 357 (the program, its version and its notice) and 399
// (the program's information: the components it is built on). Both show the
// program's icon, three lines of version texts whose resource texts are the
// formats, and a read-only text scrolled to its end. Run modally by the main
// frame's commands 57664 and 6441.
#include "win32/dlg.h"

constexpr UINT kAboutDialog = 357;
constexpr UINT kProgramInfoDialog = 399;
enum : UINT {
    IDC_ABOUT_TEXT = 1121,
    IDC_ABOUT_COMPANY = 1151,
    IDC_ABOUT_PRODUCT = 1152,
    IDC_ABOUT_COPYRIGHT = 1153,
    IDC_ABOUT_ICON = 1154,
};

struct CVerInfo;

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    // `templateId`: kAboutDialog or kProgramInfoDialog.
    explicit CAboutDlg(UINT templateId = kAboutDialog, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // A line's format filled with the version texts: the company and the
    // version number; the product and the full version; the build year and
    // the company. A format without "%s" stays as it is.
    static CString FormatLine(UINT line, const CString& format, const CVerInfo& info, const CString& version,
                              const CString& fullVersion, const CString& buildYear);

protected:
    void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    void ScrollTextToEnd();
    UINT m_nTemplate;
};
