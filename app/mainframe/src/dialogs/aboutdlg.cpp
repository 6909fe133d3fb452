/*
 * Fills an information dialog whose caption and version lines hold their own "%s" formats in the
 * dialog template. OnInitDialog reads the version data, passes each line through FormatLine and
 * FillTwo, and writes the result back over the format. The template id given to the constructor
 * also picks the long text. Scrolling that text waits until the dialog is shown.
 */
#include "app/mainframe/aboutdlg.h"

#include "resources/strings.h"
#include "win32/app.h"
#include "win32/ctrl.h"
#include "resources/version.h"

#include <cstdio>

namespace {
constexpr UINT kStrAppTitle = 0xE000;
constexpr UINT kStrAboutText = 43785;
constexpr UINT kStrProgramInfoText = 43786;
constexpr UINT kAppIcon = 2;

// Fills the first two "%s" of `format` with a and b (a format with fewer
// takes fewer).
CString FillTwo(const CString& format, const CString& a, const CString& b) {
    const int first = format.Find("%s");
    if (first < 0) return format;
    // The second search runs on the rest of the format alone, so a "%s" inside a is left as it is.
    // "%s, %s" with X and Y gives "X, Y"; "%s" alone gives "X".
    CString out = format.Left(first) + a;
    CString rest = format.Mid(first + 2);
    const int second = rest.Find("%s");
    if (second < 0) return out + rest;
    return out + rest.Left(second) + b + rest.Mid(second + 2);
}
} // namespace

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(UINT templateId, CWnd* pParent) : CDialog(templateId, pParent), m_nTemplate(templateId) {}

CString CAboutDlg::FormatLine(UINT line, const CString& format, const CVerInfo& info, const CString& version,
                              const CString& fullVersion, const CString& buildYear) {
    switch (line) {
    case IDC_ABOUT_COMPANY: return FillTwo(format, info[1], version);
    case IDC_ABOUT_PRODUCT: return FillTwo(format, info[4], fullVersion);
    // Here the year comes first and info[1] second, the reverse of the pattern in the lines above.
    case IDC_ABOUT_COPYRIGHT: return FillTwo(format, buildYear, info[1]);
    default: return format;
    }
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The caption's format takes the program's title.
    CString caption;
    // The format is replaced by the finished caption, so this works once for each dialog window.
    GetWindowText(caption);
    SetWindowText(FillTwo(caption, CStrUtil::LoadResourceString(kStrAppTitle), CString()));
    if (CWinApp* app = AfxGetApp())
        ::SendMessage(::GetDlgItem(m_hWnd, IDC_ABOUT_ICON), STM_SETICON, reinterpret_cast<WPARAM>(app->LoadIcon(kAppIcon)), 0);

    CFileVersion file;
    CVerInfo info;
    CString version, fullVersion, year;
    // If this fails the strings stay empty, and the lines below lose their placeholders but keep
    // the rest of their text.
    if (file.Open() && file.VersionInfo(info)) {
        version = file.QvVerString(1);
        fullVersion = file.QvFullVerString();
        // The build date's year, "2026" of "1.0.0.1 (2026-12-17)".
        const int open = fullVersion.Find('(');
        // In the example '(' is at 8, so four characters from 9 give the year. Without a bracket
        // the year is empty.
        if (open >= 0) year = fullVersion.Mid(open + 1, 4);
    }
    for (UINT line : {IDC_ABOUT_COMPANY, IDC_ABOUT_PRODUCT, IDC_ABOUT_COPYRIGHT}) {
        CString format;
        GetDlgItemText(line, format);
        SetDlgItemText(line, FormatLine(line, format, info, version, fullVersion, year));
    }
    SetDlgItemText(IDC_ABOUT_TEXT,
                   CStrUtil::LoadResourceString(m_nTemplate == kProgramInfoDialog ? kStrProgramInfoText : kStrAboutText));
    // The button takes the focus, so the text is read, not selected.
    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->SetFocus();
        // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose
        // the control itself.
        return FALSE;
    }
    return TRUE;
}

void CAboutDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow) ScrollTextToEnd();
}

void CAboutDlg::ScrollTextToEnd() {
    HWND edit = ::GetDlgItem(m_hWnd, IDC_ABOUT_TEXT);
    if (!edit) return;
    // A selection that starts and ends at the length puts the caret after the last character and
    // marks nothing. Scrolling by the full line count then reaches the end from any position.
    const int length = ::GetWindowTextLength(edit);
    ::SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(length), length);
    ::SendMessage(edit, EM_LINESCROLL, 0, ::SendMessage(edit, EM_GETLINECOUNT, 0, 0));
}
