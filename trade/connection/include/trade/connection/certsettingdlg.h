#pragma once
// The certificate setting of one login UID of the multi-account store
// (template 9761): the UID, the certificate file (the current folder when
// none is set; browse picks a file), its password and the signing method
// 0, 1 or 2. OK reads the four values back; Cancel keeps them as they were.
#include "win32/afxwin.h"
#include "win32/dlg.h"

inline constexpr UINT kCertSettingDlgTemplate = 9761;

class CCertSettingDlg : public CDialog {
    DECLARE_DYNAMIC(CCertSettingDlg)
public:
    enum : UINT {
        IDC_UID = 1121,
        IDC_PATH = 1122,
        IDC_PASSWORD = 1123,
        IDC_BROWSE = 1101,
        IDC_METHOD0 = 1178,
        IDC_METHOD1 = 1179,
        IDC_METHOD2 = 1180,
    };

    CCertSettingDlg(const CString& uid, const CString& keyPath, const CString& password, int method,
                    CWnd* pParent = nullptr);
    ~CCertSettingDlg() override;

    const CString& GetUID() const { return m_strUID; }
    const CString& GetKeyPath() const { return m_strKeyPath; }
    const CString& GetPassword() const { return m_strPassword; }
    int GetMethod() const { return m_nMethod; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strUID;
    CString m_strKeyPath;
    CString m_strPassword;
    int m_nMethod;
};
