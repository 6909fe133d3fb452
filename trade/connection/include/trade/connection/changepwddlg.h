#pragma once
// The password change dialog (template 370): the old password, the new one
// twice, checked here before anything is sent (old equal to the present
// password after trimming blanks, new equal to its confirmation, no
// double-byte, punctuation or blank characters, within the service's length
// rule when it has one), then the change sent through the login service; a
// message box tells the outcome and only a successful change closes the
// dialog with OK. The notice form shows a red note above the boxes.
//
// The rows are laid out top to bottom from the notice line: the rule label
// when there is a rule, the account rows when there are accounts, the three
// password rows and the buttons; the dialog is shortened to what it shows.
//
// The account combo lists the further login ids of the multi-account store
// that the active trading service's login registry knows: each by the id, or
// by the first account of the id when the trade login is by account (kind
// 16); the name beside it is that account's name after its first "-", and
// follows the selection.
#include "dizi/balloonhelp.h"
#include "kit/xtbutton.h"
#include "win32/dlg.h"

inline constexpr UINT kChangePwdDialog = 370;

class CChangePwdDlg : public CDialog {
    DECLARE_DYNAMIC(CChangePwdDlg)
public:
    explicit CChangePwdDlg(CWnd* pParent);
    ~CChangePwdDlg() override;

    // -1 (the default): the login's password.
    void SetTradeServiceIndex(int index) { m_nTradeService = index; }
    void SetNoticeForm(BOOL bNotice) { m_bNotice = bNotice; }
    void SetCurrentPassword(const CString& password) { m_strPresent = password; }
    // The password the change set, after OK.
    CString GetNewPassword() const { return m_strNew; }

    // Bytes of a password that may stand in a new one: no multi-byte
    // character, punctuation or white space.
    static BOOL IsPlainPasswordText(const CString& text);

    // Minimum and maximum length of the service's passwords; 0 and 0 when
    // it has no rule (the login password never has one).
    void SetPasswordRule(int minLength, int maxLength) { m_nMinLength = minLength, m_nMaxLength = maxLength; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnMove(int x, int y);
    void OnAccountChange();
    DECLARE_MESSAGE_MAP()

private:
    // Places a control at `pos` (keeping its size), shows and enables it.
    void PlaceAt(int id, CPoint pos);
    // The box that refused the text gets the focus; the message is shown.
    void Refuse(int boxId, const CString& message, UINT type);
    // Sends the change; FALSE with the manager's text in `error`.
    BOOL SendChange(CString& error);
    // Fills the account combo (the first time) or refreshes the name of the
    // selected account (later), then clears the password boxes.
    void FillAccounts();

    CXTButton m_btnOK;
    CXTButton m_btnCancel;
    CBalloonEdit m_editOld;
    CBalloonEdit m_editNew;
    CBalloonEdit m_editConfirm;
    CBrush m_noticeBrush;
    int m_nTradeService = -1;
    BOOL m_bNotice = FALSE;
    CString m_strPresent;
    CString m_strOld;
    CString m_strNew;
    CString m_strConfirm;
    int m_nMinLength = 0;
    int m_nMaxLength = 0;
    BOOL m_bFirstFill = TRUE;
};
