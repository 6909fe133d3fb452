#pragma once
// The account-number trade login dialog (template 395): a plain login dialog
// with a choice between an ID login (national ID) and an account-number login
// (account kind, branch and account number, padded with zeros to seven
// digits), the trade password, the remember choice, the interface mode, a
// status box and the broker's login notice over the place holder 1122. The
// login runs through the trade connection manager (CMgrVT2::HandleConn); the
// login button aborts a running login. Where the trade login is the program's
// primary login the session login by the trade UID follows and decides the
// dialog. The broker's logo (6537) links to the broker's web page.
#include "dizi/balloonhelp.h"
#include "kit/xtbutton.h"
#include "win32/afxdlgs.h"

#include <memory>

class CHtmlMessageWnd;
class CMgrVT;
class ITSConfig;

class CLoginRMQTradeDlg : public CDialog {
public:
    enum { IDD = 395 };
    // Login kinds: by ID, by account number.
    enum { kKindID = 1, kKindAccount = 2 };

    explicit CLoginRMQTradeDlg(CMgrVT* mgr, CWnd* pParent = nullptr);
    ~CLoginRMQTradeDlg() override;

    // The service index and its configuration (a reference is kept until
    // the dialog is deleted). Called before the dialog runs.
    void SetService(int index, ITSConfig* config);
    int GetLoginKind() const { return m_nKind; }
    CString GetStatusText() const;
    // An account number padded with leading zeros to seven characters.
    static CString PaddedAccount(const CString& account);

    static BOOL IsOpen() { return s_nOpen > 0; }
    // The address of the broker's web page (the service page, placeholders
    // expanded); empty when the service names none.
    CString GetBrokerPageAddress() const;
    HBITMAP GetLogo() const { return m_hLogo; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnDestroy();
    void OnPaint();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnTimer(UINT_PTR nIDEvent);
    void OnBrokerPage();
    void OnKindID();
    void OnKindAccount();
    void OnAccountType();
    void OnProxySettings();
    DECLARE_MESSAGE_MAP()

private:
    BOOL LoadBrokerInfo();
    // The broker's logo as a bitmap the dialog owns (made from the picture
    // the service hands out), or none: then the logo's place stays hidden.
    HBITMAP LoadBrokerLogo();
    void OnSessionLoginTimer();
    void BringToFront();
    void LoginFailed(const CString& text, BOOL showBox);
    void FillBranches();
    void LoadRememberedValues();
    void ShowLoginMessage();
    void SetKind(int kind);
    void LayOut();
    void EnableLoginControls(BOOL enable);
    BOOL ValidateAndSave();
    void FinishLogin();
    void Report(const CString& text);
    int ShowTop(UINT id);

    CMgrVT* m_pMgr;
    ITSConfig* m_pConfig = nullptr;
    int m_nService = -1;
    int m_nKind = kKindID;
    BOOL m_bAbort = FALSE;
    BOOL m_bKindSwitched = FALSE;
    HBITMAP m_hLogo = nullptr;
    CBalloonEdit m_editPassword;
    CXTButton m_btnOK, m_btnCancel, m_btnProxy;
    CComboBox m_cbType, m_cbBranch;
    std::unique_ptr<CHtmlMessageWnd> m_pLoginMessage;
    BOOL m_bCounted = FALSE;
    static inline int s_nOpen = 0;
};
