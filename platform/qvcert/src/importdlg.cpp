// The certificate import dialog.
#include "qvcert/importdlg.h"

#include "qvcert/caplugin.h"
#include "win32/cstring.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "win32/msgbox.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace qvcert {

namespace {

// Strings: 54810 caption, 54811-54815 labels, 54816 browse, 54817 OK,
// 54818 cancel, 54819-54823 messages, 54824-54825 file dialog titles.
CString Load(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// In bytes, 262144.
constexpr std::streamsize kMaxFile = 256 * 1024;

// A small text file whole; false when it cannot be read or is too large.
bool ReadSmallFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string text;
    // One byte more than the limit is asked for, so that an oversized file shows itself: 262144
    // bytes pass, while 262145 or more fill the extra byte and are refused. An empty file is
    // refused too, and *out is set only on success.
    text.resize(static_cast<size_t>(kMaxFile) + 1);
    in.read(text.data(), kMaxFile + 1);
    const std::streamsize n = in.gcount();
    if (n <= 0 || n > kMaxFile)
        return false;
    text.resize(static_cast<size_t>(n));
    *out = std::move(text);
    return true;
}

// Writes through a volatile pointer because a compiler may drop plain stores to memory that is not
// read again. The zeros must go in before clear(), which sets the size to 0 and would leave the
// loop nothing to do.
void Wipe(std::string& s) {
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

} // namespace

// Template id 0 stands for no resource; the layout comes from LoadDialogTemplate().
CCertImportDlg::CCertImportDlg(CWnd* parent) : CDialog(0u, parent) {}

BOOL CCertImportDlg::LoadDialogTemplate(DlgTemplateEx& t) {
    // The code page picks a typeface with simplified or traditional glyphs.
    const bool simplified = win32::GetACP() == CP_GB2312;
    t = DlgTemplateEx{};
    t.caption = Load(54810).str();
    t.font = simplified ? "宋体" : "新細明體";
    t.pointSize = 9;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    // Sizes are in dialog units. The right-hand buttons end at 208 + 45 = 253 and 203 + 50 = 253,
    // which leaves the same margin of 7 as on the left. A wider label or button has to keep these
    // sums.
    t.cx = 260;
    t.cy = 112;
    auto item = [](const char* cls, int id, int x, int y, int cx, int cy, DWORD style, const CString& text) {
        return DlgItem(cls, id, x, y, cx, cy, style, text.str());
    };
    const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
    // The order of the items is also the Tab order: certificate, key, the key's password, then the
    // store password twice.
    t.items = {
        item("Static", -1, 7, 9, 64, 9, SS_LEFT, Load(54811)),
        item("Edit", IDC_CERTIMP_CERT, 74, 7, 130, 12, edit, CString()),
        item("Button", IDC_CERTIMP_CERT_BROWSE, 208, 6, 45, 14, WS_TABSTOP, Load(54816)),
        item("Static", -1, 7, 26, 64, 9, SS_LEFT, Load(54812)),
        item("Edit", IDC_CERTIMP_KEY, 74, 24, 130, 12, edit, CString()),
        item("Button", IDC_CERTIMP_KEY_BROWSE, 208, 23, 45, 14, WS_TABSTOP, Load(54816)),
        item("Static", -1, 7, 43, 64, 9, SS_LEFT, Load(54813)),
        item("Edit", IDC_CERTIMP_KEY_PWD, 74, 41, 130, 12, edit | ES_PASSWORD, CString()),
        item("Static", -1, 7, 60, 64, 9, SS_LEFT, Load(54814)),
        item("Edit", IDC_CERTIMP_PWD, 74, 58, 130, 12, edit | ES_PASSWORD, CString()),
        item("Static", -1, 7, 77, 64, 9, SS_LEFT, Load(54815)),
        item("Edit", IDC_CERTIMP_PWD2, 74, 75, 130, 12, edit | ES_PASSWORD, CString()),
        item("Button", IDOK, 149, 93, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, Load(54817)),
        item("Button", IDCANCEL, 203, 93, 50, 14, WS_TABSTOP, Load(54818)),
    };
    return TRUE;
}

BOOL CCertImportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CWnd* e = GetDlgItem(IDC_CERTIMP_CERT))
        e->SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it choose
    // the control itself.
    return FALSE;
}

BOOL CCertImportDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_CERTIMP_CERT_BROWSE: Browse(IDC_CERTIMP_CERT, 54824); return TRUE;
        case IDC_CERTIMP_KEY_BROWSE: Browse(IDC_CERTIMP_KEY, 54825); return TRUE;
        default: break;
        }
    }
    // The rest goes to the base class, which is how OK and Cancel reach OnOK() and OnCancel().
    return CDialog::OnCommand(wParam, lParam);
}

void CCertImportDlg::Browse(int editId, int titleId) {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    "PEM (*.pem;*.crt;*.cer;*.key)|*.pem;*.crt;*.cer;*.key|*.*|*.*||", this);
    // Must live until DoModal() returns, because lpstrTitle only points into it. Cancelling the
    // file dialog leaves the edit field as it was.
    CString title = Load(static_cast<UINT>(titleId));
    dlg.m_ofn.lpstrTitle = title.GetString();
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(editId, dlg.GetPathName());
}

void CCertImportDlg::ClearPasswords() {
    // The lookup skips a field that does not exist. The two path fields are kept, so that after an
    // error only the passwords need typing again.
    for (int id : {IDC_CERTIMP_KEY_PWD, IDC_CERTIMP_PWD, IDC_CERTIMP_PWD2})
        if (GetDlgItem(id))
            SetDlgItemText(id, "");
}

// Reads the files, then the passwords, then imports. The dialog closes through CDialog::OnOK() at
// the end; the error paths show a message, move the focus and leave it open.
void CCertImportDlg::OnOK() {
    CString certPath, keyPath, text;
    GetDlgItemText(IDC_CERTIMP_CERT, certPath);
    GetDlgItemText(IDC_CERTIMP_KEY, keyPath);
    auto say = [this](const CString& words, int focus) {
        MessageBox(words, Load(54810), MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* w = GetDlgItem(focus))
            w->SetFocus();
    };
    std::string certPem, keyPem;
    // An empty path and an unreadable, empty or oversized file share one message. The file checks
    // return before the passwords are fetched, so what was typed there stays.
    if (certPath.IsEmpty() || !ReadSmallFile(certPath.str(), &certPem)) {
        text.Format(Load(54819).GetString(), certPath.GetString());
        return say(text, IDC_CERTIMP_CERT);
    }
    // The key may sit in the certificate's own file.
    if (keyPath.IsEmpty())
        keyPem = certPem;
    else if (!ReadSmallFile(keyPath.str(), &keyPem)) {
        text.Format(Load(54819).GetString(), keyPath.GetString());
        return say(text, IDC_CERTIMP_KEY);
    }
    CString keyPwd, pwd, pwd2;
    GetDlgItemText(IDC_CERTIMP_KEY_PWD, keyPwd);
    GetDlgItemText(IDC_CERTIMP_PWD, pwd);
    GetDlgItemText(IDC_CERTIMP_PWD2, pwd2);
    std::string kp = keyPwd.str(), p1 = pwd.str(), p2 = pwd2.str();
    keyPwd.Empty();
    pwd.Empty();
    pwd2.Empty();
    // Stays 0 when no field is to blame, as with a missing store folder; the certificate field
    // then gets the focus.
    int focus = 0;
    CString words;
    if (p1.empty()) {
        words = CertErrorText(CERT_NO_PASSWORD).c_str();
        focus = IDC_CERTIMP_PWD;
    } else if (p1 != p2) {
        words = Load(54820);
        focus = IDC_CERTIMP_PWD2;
    } else {
        // A folder set on the dialog takes precedence over the general one.
        const std::string folder = folder_.empty() ? GetCertStoreFolder() : folder_;
        if (folder.empty()) {
            words = Load(54821);
        } else {
            CCertStore store(folder);
            CertInfo info;
            // The key's password may be left empty, which goes in as null for a plain key. p1 is
            // known to be non-empty here, so CERT_NO_PASSWORD cannot come back.
            const int rc = store.Import(certPem, keyPem, kp.empty() ? nullptr : kp.c_str(), p1.c_str(), &info);
            if (rc == CERT_OK)
                imported_ = info;
            else {
                words = CertErrorText(rc).c_str();
                // Import() gives this code only for the password of the key as delivered, so the
                // focus goes there and not to the new password.
                focus = rc == CERT_BAD_PASSWORD ? IDC_CERTIMP_KEY_PWD : IDC_CERTIMP_CERT;
            }
        }
    }
    // Only now, since Import() was given pointers into kp and p1. All outcomes of the password
    // step pass through here before a message is shown.
    Wipe(kp);
    Wipe(p1);
    Wipe(p2);
    Wipe(keyPem);
    if (!words.IsEmpty()) {
        // Before the message box, so the fields are already empty while it is open.
        ClearPasswords();
        return say(words, focus ? focus : IDC_CERTIMP_CERT);
    }
    ClearPasswords();
    CDialog::OnOK();
}

void CCertImportDlg::OnCancel() {
    ClearPasswords();
    CDialog::OnCancel();
}

// Runs the dialog modally. *imported is written only after OK, may be null, and keeps its old
// value on cancel.
bool RunCertImportDialog(CWnd* parent, CertInfo* imported) {
    CCertImportDlg dlg(parent);
    if (qvDoModal(&dlg) != IDOK)
        return false;
    if (imported)
        *imported = dlg.GetImported();
    return true;
}

} // namespace qvcert
