#pragma once
// The web trade login dialog (template 11061): the broker's web login page in
// an HTML area over the place holder 1123, and Cancel. The customer proves
// the password on the page; the page hands the launch values (login ID,
// second value, launch token) to the program through its page host, the frame
// manager takes them into the launch record (message 0x5B6, action 1) and
// sends this dialog 0x5B6 with wParam 1, which starts the login with the
// launch token in place of the password. A dialog opened after a launch from
// the broker's web page (the service configuration's launch mark) starts the
// login by itself a second after it opens. Progress and failures are written
// into the page's "msg" element.
#include "kit/xtresize.h"

#include <memory>

class CHtmlMessageWnd;
class CMgrVT;
class ITSConfig;

class CLoginTradeWebDlg : public CXTResizeDialog {
public:
    enum { IDD = 11061 };
    // Sent by the frame manager: wParam 1 starts the login.
    static constexpr UINT WM_WEBLOGIN_LAUNCH = 0x5B6;

    explicit CLoginTradeWebDlg(CMgrVT* mgr, CWnd* pParent = nullptr);
    ~CLoginTradeWebDlg() override;

    // The service index and its configuration (a reference is kept until
    // the dialog is deleted). Called before the dialog runs.
    void SetService(int index, ITSConfig* config);
    // The address of the broker's login page (empty: the built-in start text).
    void SetUrl(const CString& url) { m_strUrl = url; }
    int GetServiceIndex() const { return m_nService; }

    // TRUE while a web trade login dialog is open.
    static BOOL IsOpen() { return s_nOpen > 0; }
    // The status lines written into the page so far (plain text, one per line).
    const CString& GetStatusLines() const { return m_strStatus; }
    CHtmlMessageWnd* GetHtmlArea() const { return m_pHtml.get(); }

    // The text shown when the dialog has no login page: the start text and
    // the element "msg" that takes the status lines.
    static CString StartPageText();

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}

    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    // Minimised, the dialog shows the program's icon centred.
    void OnPaint();
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    LRESULT OnLaunch(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    class PageHost;
    void StartLogin();
    void OnSessionLoginTimer();
    void LoginFailed(const CString& reason);
    void FinishLogin();
    // Adds a line to the page's "msg" element (the text is escaped).
    void Report(const CString& text);

    CMgrVT* m_pMgr;
    HICON m_hIcon = nullptr;
    ITSConfig* m_pConfig = nullptr;
    int m_nService = -1;
    BOOL m_bAbort = FALSE;
    BOOL m_bRunning = FALSE;
    CString m_strUrl;
    CString m_strStatus;
    std::unique_ptr<CHtmlMessageWnd> m_pHtml;
    std::unique_ptr<PageHost> m_pHost;
    BOOL m_bCounted = FALSE;
    static inline int s_nOpen = 0;
};
