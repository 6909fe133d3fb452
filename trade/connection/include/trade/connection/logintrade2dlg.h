#pragma once
// The trade login dialog (template 372): the broker's name in the caption,
// the broker's logo at the top (a click opens the broker's web page),
// the login-id kinds the trading service accepts (one radio, label and edit
// each; the branch box for an account-number login), the trade password,
// the remember and settlement choices, a status box and the broker's login
// notice (an HTML area in place of control 1122). Login runs through the
// trade connection manager (CMgrVT2::HandleConn) while the dialog stays
// responsive; pressing Login again during the wait aborts it.
#include "dizi/balloonhelp.h"
#include "kit/xtbutton.h"
#include "kit/xtcontrols.h"
#include "kit/xtresize.h"

#include <map>
#include <memory>

class CHtmlMessageWnd;
class CMgrVT;
class IActReportConfig;
class ITSConfig;

class CLoginTrade2Dlg : public CXTResizeDialog {
public:
    enum { IDD = 372 };
    // `mgr`: the trade connection manager that logs the service in.
    explicit CLoginTrade2Dlg(CMgrVT* mgr, CWnd* pParent = nullptr);
    ~CLoginTrade2Dlg() override;

    // The service index and its configuration (a reference is kept until
    // the window is destroyed). Called before the dialog runs.
    void SetService(int index, ITSConfig* config);
    int GetServiceIndex() const { return m_nService; }

    // TRUE while a trade login dialog is open.
    static BOOL IsOpen() { return s_nOpen > 0; }
    CString GetStatusText() const;

    // The login-id kinds (bits of the configuration's mask) and their controls.
    struct IdType {
        int type;
        UINT radio, edit, label;
    };
    static const IdType kIdTypes[4];
    // An id that holds a non-ASCII character, a punctuation character or
    // white space.
    static BOOL IsBadLoginID(const CString& id);
    // The broker's web page the logo opens (the service's home page, its
    // server placeholder filled in); empty when the service names none.
    CString GetBrokerPageAddress() const;
    // TRUE when the broker's logo is shown.
    BOOL HasLogo() const { return m_hLogo != nullptr; }

    // The broker's two notice pages beside and below the login rows (view
    // settings 20002 and 20003 of a service's configuration, text value 2,
    // server placeholders filled in); FALSE when neither names a page.
    static BOOL GetBrokerNoticeAddresses(IActReportConfig* config, CString& side, CString& bottom);
    // Shows the notice pages of the active service (of this dialog's service
    // when none is active yet); FALSE when it names none.
    BOOL ShowBrokerNotices();
    // Makes the dialog wider and higher and shows the two pages in areas
    // 9610 (right of the rows) and 9611 (below them), each when not empty.
    BOOL ShowBrokerNotices(const CString& side, const CString& bottom);
    // The brokers a customer may choose from in the broker information of a
    // service (the broker id entry is the service's code, not a choice).
    static std::map<CString, CString> BrokerChoices(const std::map<CString, CString>& info);
    // The broker information of the first login entry's service, when it
    // holds more than one broker to choose from; empty otherwise.
    static std::map<CString, CString> GetBrokerListChoices();
    // Moves the rows down by the height of the broker list (1275) plus 6
    // pixels, shows the list in the place of the login area and fills it
    // with `choices`, selecting the broker the settings value "BrokerName"
    // names (ignoring case).
    void LayoutForBrokerList(const std::map<CString, CString>& choices);
    // The window's height follows button 1: the client area ends 6 pixels
    // below it (position and width unchanged).
    void FitHeightToButtons();
    // Logs the further UIDs of the multi-account store in with the login
    // password, from the last to the first, skipping the UID just logged in;
    // a UID refused is dropped from the store (which is then saved). Runs
    // after the login when the customer checked box 1203 (kept in the
    // settings; offered when the store holds more than one UID).
    void LoginOtherUIDs();
    CComboBox& GetBrokerList() { return m_cbBrokers; }
    CHtmlMessageWnd* GetBrokerNotice(int index) const { return index == 0 || index == 1 ? m_pNotices[index].get() : nullptr; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // What the login button checks before anything else (input only). FALSE
    // ends the command; the message is shown and the focus set.
    virtual BOOL PreCheck();
    // Stores the choices in the user settings; FALSE with the field focused.
    virtual BOOL ValidateAndSave();
    // Empties the password field after a refused login and focuses it.
    virtual void ResetPassword();

    BOOL LoadBrokerInfo();
    // Brings the dialog to the front (restored when minimised).
    void BringToFront();
    BOOL SetupIdTypes();
    void ShowIdType(int type);
    BOOL LoadRememberedValues();
    BOOL ShowLoginMessage();
    // Idle (TRUE) or a login running (FALSE).
    void EnableLoginControls(BOOL enable);
    // 1 logged in, 0 refused, -1 the input did not save.
    int StartLogin();
    void FinishLogin();
    // Trade-login mode, after the session login: the quote service's
    // reference data when they have not been refreshed yet (modal).
    void RefreshQuoteData();
    void Report(const CString& text);
    // A message box over the dialog (top-most).
    int ShowTop(UINT id);
    int CheckedIdType() const;

    void OnTimer(UINT_PTR nIDEvent);
    // Trade-login mode: the session login after the trade login ended?
    void OnSessionLoginTimer();
    void OnDestroy();
    void OnMove(int x, int y);
    // The banner strip painted into the hidden place of 1152.
    void OnPaint();
    void OnIdType(UINT nID);
    void OnSettleType();
    void OnRememberID();
    void OnKeepPassword();
    void OnMultiMarket();
    void OnProxySettings();
    // The logo (6537) opens the broker's web page; the hand cursor shows it.
    void OnBrokerPage();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // The environment test report (6851), over this dialog.
    void OnEnvTest();
    // Gives the window a new size while every anchored control stays where it
    // stands, then takes that layout as the reference for later resizing.
    void ResizeKeepingRows(int cx, int cy);
    // Takes the children's present rectangles and the present size as the
    // reference of the resizing.
    void RebaseResize();
    DECLARE_MESSAGE_MAP()

    CMgrVT* m_pMgr;
    ITSConfig* m_pConfig = nullptr;
    int m_nService = -1;
    CEdit m_editStatus;
    CBalloonEdit m_editPassword;
    CXTFlatComboBox m_cbBranch;
    CXTButton m_btnOK, m_btnCancel, m_btnProxy, m_btnEnvTest;
    int m_nFirstType = 0;
    BOOL m_bAbort = FALSE;
    BOOL m_bSingleType = FALSE;
    // The broker's logo shown in 6537; deleted with the window.
    HBITMAP m_hLogo = nullptr;
    // The broker's login notice (over the place holder 1122), when it has one.
    std::unique_ptr<CHtmlMessageWnd> m_pLoginMessage;
    // The broker's notice pages (9610 beside the rows, 9611 below them).
    std::unique_ptr<CHtmlMessageWnd> m_pNotices[2];
    // The broker list (1275), shown only when there is a broker to choose.
    CComboBox m_cbBrokers;

private:
    static inline int s_nOpen = 0;
    BOOL m_bCounted = FALSE;
};
