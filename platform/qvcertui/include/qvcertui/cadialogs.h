#pragma once
// The certificate dialogs that follow a trade login.
//
// CCASignDlg (template 237): for every distinct certificate of a service's
// accounts that the broker asks to sign (require flag set, signer and text to
// sign given, sign mode 0 or 1) the text is signed with the customer's
// certificate (the certificate password is asked at each signature) and the
// broker checks the signature; one check per certificate, however many
// accounts share it. The checks run one after the other on the proxy's worker
// threads while a busy bar runs; without failures the dialog ends with IDOK,
// otherwise it lists the failures, one a line, and its button closes it.
//
//   CCASignDlg dlg(mainFrame);
//   dlg.SetServiceObject(object);       // the service's ITSObject (a reference is kept)
//   qvDoModal(&dlg);
//
// The owner of the login may run each check itself (SetSignCheck): the dialog
// then hands it every certificate in turn and lists the texts it answers.
//
// CCAMsgDlg (template 388): a certificate's notice (HTML) in a message area.
#include "win32/afxdlgs.h"
#include "win32/dlg.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ITSObject;
class ITSRequest;
class CProgressCtrlEx;
class CHtmlMessageWnd;
struct VTP_CAINFO;

class CCASignDlg : public CDialog {
public:
    enum : UINT { IDD = 237 };
    explicit CCASignDlg(CWnd* parent = nullptr);
    ~CCASignDlg() override;

    // The service whose accounts' certificates are checked.
    void SetServiceObject(ITSObject* object);
    void SetServiceID(const char* tsid) { m_strServiceID = tsid ? tsid : ""; }
    const CString& GetServiceID() const { return m_strServiceID; }
    // The signature check of one certificate, run by the caller while the
    // busy bar runs: answers the failure text, empty when the check passed.
    // `abortWait` ends a check still waiting when the dialog goes away.
    using SignCheckFn = std::function<CString(const VTP_CAINFO& ca)>;
    void SetSignCheck(SignCheckFn check, std::function<void()> abortWait) {
        m_signCheck = std::move(check);
        m_abortWait = std::move(abortWait);
    }

    // After the run: the number of checks made, the failures and their text
    // ("\r\n" after each); whether the run has ended.
    int GetCheckCount() const { return m_nChecks; }
    int GetFailureCount() const { return m_nFailures; }
    const CString& GetFailureText() const { return m_strFailures; }
    bool IsFinished() const { return m_bFinished; }

    BOOL DestroyWindow() override;

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id);
    LRESULT OnCheckDone(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Check;
    void StartNext();
    void Fail(const CString& text);
    void Finish();

    ITSObject* m_pObject = nullptr;
    CString m_strServiceID;
    std::unique_ptr<CProgressCtrlEx> m_pBusy;
    std::vector<Check> m_checks;
    size_t m_nNext = 0;
    ITSRequest* m_pRequest = nullptr;
    int m_nChecks = 0;
    int m_nFailures = 0;
    CString m_strFailures;
    bool m_bFinished = false;
    HICON m_hIcon = nullptr;
    CFont m_labelFont;   // the label's font, 12 pixels high
    SignCheckFn m_signCheck;
    std::function<void()> m_abortWait;
    bool m_bChecking = false;
};

class CCAMsgDlg : public CDialog {
public:
    enum : UINT { IDD = 388 };
    explicit CCAMsgDlg(CWnd* parent = nullptr);
    ~CCAMsgDlg() override;

    // Keeps the notice; a text holding "<BODY" is cut to its body ("<BODY"
    // up to and including "</BODY>", or to its end without one). Shown at
    // once when the dialog is up and the body is whole, else when the
    // dialog's window is made.
    void SetHtml(const char* html);
    const CString& GetHtml() const { return m_strHtml; }
    CHtmlMessageWnd* GetMessageWnd() const { return m_pMsg.get(); }

protected:
    BOOL OnInitDialog() override;

private:
    std::unique_ptr<CHtmlMessageWnd> m_pMsg;
    CString m_strHtml;
};
