#pragma once
// The system-message link dialog (template 373): the program's icon and one
// link. A click on the link opens the message's address in the program's
// browser window, with the service headers of the session and "@TSID"
// replaced by the id of the active trading service, and ends the dialog.
#include "kit/xtcontrols.h"
#include "win32/dlg.h"

inline constexpr UINT kSysMsgLinkDialog = 373;
inline constexpr int kSysMsgLinkIcon = 1154;
inline constexpr int kSysMsgLink = 6539;

class CSysMsgLinkDlg : public CDialog {
public:
    explicit CSysMsgLinkDlg(CWnd* pParent = nullptr);

    // The address the link opens (string 37094 until one is set).
    void SetAddress(const CString& address) { m_strAddress = address; }
    const CString& GetAddress() const { return m_strAddress; }
    // The address with "@TSID" replaced by the trading service id `tsid`.
    static CString ResolveAddress(const CString& address, const CString& tsid);
    CXTHyperLink& GetLink() { return m_link; }

    // The link's click: opens the address and ends the dialog with IDOK.
    void OnLinkClicked();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    CXTHyperLink m_link;
    CString m_strAddress;
};
