// The certificate password dialog: the certificate's owner and end of
// validity, one password field (never echoed), OK and Cancel.
#include "qvcert/certstore.h"

#include "win32/cstring.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"

#include <cstdio>

namespace qvcert {

namespace {

enum : int {
    IDC_CERTPWD_WHO = 2401,
    IDC_CERTPWD_EDIT = 2402,
};

CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Keeps its own copy of the certificate's data but only a pointer to the caller's password string,
// which must outlive the dialog and not be null.
class CCertPasswordDlg : public CDialog {
public:
    CCertPasswordDlg(const CertInfo& cert, std::string* password)
        : CDialog(0u, nullptr), cert_(cert), password_(password) {}

protected:
    BOOL LoadDialogTemplate(DlgTemplateEx& t) override {
        const bool simplified = win32::GetACP() == CP_GB2312;
        t = DlgTemplateEx{};
        t.caption = Load(50520).str();
        t.font = simplified ? "宋体" : "新細明體";
        t.pointSize = 9;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
        t.cx = 200;
        t.cy = 74;
        auto item = [](const char* cls, int id, int x, int y, int cx, int cy, DWORD style, const CString& text) {
            return DlgItem(cls, id, x, y, cx, cy, style, text.str());
        };
        // SS_NOPREFIX matters for the first item: it shows the common name, and without it the "&"
        // in a name such as "A&B" would be taken as a mnemonic mark and not shown.
        t.items = {
            item("Static", IDC_CERTPWD_WHO, 8, 6, 184, 20, SS_LEFT | SS_NOPREFIX, CString()),
            item("Static", -1, 8, 34, 50, 9, SS_LEFT, Load(50521)),
            item("Edit", IDC_CERTPWD_EDIT, 60, 32, 132, 12, ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP,
                 CString()),
            item("Button", IDOK, 88, 54, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, Load(50523)),
            item("Button", IDCANCEL, 142, 54, 50, 14, WS_TABSTOP, Load(50524)),
        };
        return TRUE;
    }
    // The owner line is filled in here because its control exists only once the template has been
    // built. The expiry is shown as a local calendar day, in the same form that CertErrorText()
    // uses.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        std::tm tm{};
        localtime_r(&cert_.notAfter, &tm);
        char date[32];
        std::snprintf(date, sizeof date, "%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
        CString who;
        who.Format(Load(50522).GetString(), cert_.commonName.c_str(), date);
        SetDlgItemText(IDC_CERTPWD_WHO, who);
        if (CWnd* e = GetDlgItem(IDC_CERTPWD_EDIT))
            e->SetFocus();
        // FALSE keeps the focus just given to the password field.
        return FALSE;
    }
    void OnOK() override {
        CString text;
        GetDlgItemText(IDC_CERTPWD_EDIT, text);
        *password_ = text.str();
        // The field is emptied after its text has been copied out and before the base class ends
        // the dialog. An empty entry is accepted here too; PromptPasswordDialog() turns it into a
        // refusal.
        SetDlgItemText(IDC_CERTPWD_EDIT, "");
        CDialog::OnOK();
    }

private:
    CertInfo cert_;
    std::string* password_;
};

} // namespace

// True only for OK with a non-empty password. On cancel *password is not touched, so the caller
// must go by the result and not by the string.
bool PromptPasswordDialog(const CertInfo& cert, std::string* password) {
    CCertPasswordDlg dlg(cert, password);
    return qvDoModal(&dlg) == IDOK && !password->empty();
}

} // namespace qvcert
