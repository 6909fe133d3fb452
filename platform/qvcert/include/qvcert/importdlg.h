#pragma once
// The certificate import dialog: the customer chooses the certificate file
// and its key file, types the key file's password (when it is enciphered)
// and the certificate password that will protect the key in the store
// (twice). The passwords are never stored, logged or kept after the import;
// the fields are emptied when the dialog ends.
//
//   qvcert::CertInfo imported;
//   if (qvcert::RunCertImportDialog(parent, &imported)) ...
#include "qvcert/certstore.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"

namespace qvcert {

enum : int {
    IDC_CERTIMP_CERT = 2411,      // certificate file
    IDC_CERTIMP_CERT_BROWSE = 2412,
    IDC_CERTIMP_KEY = 2413,       // key file
    IDC_CERTIMP_KEY_BROWSE = 2414,
    IDC_CERTIMP_KEY_PWD = 2415,   // the key file's password (may be empty)
    IDC_CERTIMP_PWD = 2416,       // the certificate password
    IDC_CERTIMP_PWD2 = 2417,      // the certificate password again
};

class CCertImportDlg : public CDialog {
public:
    explicit CCertImportDlg(CWnd* parent = nullptr);
    // The store the certificate goes to (the program's store when empty).
    void SetStoreFolder(const std::string& folder) { folder_ = folder; }
    // After IDOK: what was imported.
    const CertInfo& GetImported() const { return imported_; }

protected:
    BOOL LoadDialogTemplate(DlgTemplateEx& t) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Browse(int editId, int titleId);
    void ClearPasswords();
    std::string folder_;
    CertInfo imported_;
};

// Runs the dialog modally; true when a certificate was imported.
bool RunCertImportDialog(CWnd* parent, CertInfo* imported);

} // namespace qvcert
