#pragma once
// CReportView: the report view of module id 8, the stock orders and fills
// of the day. The query-password panel, the stock fill report window and
// the two tick panes are children of the one view: until the query password
// is verified only the panel shows; then the report, over the whole view or
// over its upper half with the tick panes under it. The view follows the
// stock manager's notifications and passes the quotes, the message-service
// pushes and answers to its report window, and the account-query answers to
// the panel while it is not verified.
// User-interface thread only.
#include "trade/acct/acctmatchwnd.h"
#include "trade/acct/acctviewbase.h"

class CReportView : public CReportViewBase {
    DECLARE_DYNCREATE(CReportView)
public:
    static constexpr UINT kPanelId = 9719;
    static constexpr UINT kReportId = 9701;
    static constexpr UINT kLeftPaneId = 9706;
    static constexpr UINT kRightPaneId = 9707;
    static constexpr int kModuleId = 8;

    CReportView();
    ~CReportView() override;

    CReportMatchWnd& GetReportWindow() { return m_report; }

    // ---- CReportViewBase ----
    void SwitchReportView() override;
    void RecalcLayout() override;
    void ShowPasswordPanel() override;
    void ClearReport() override;
    void Requery() override;
    void RelayFontCommand(UINT id) override;
    CString GetTitle() override;
    bool GetCurrentSymbol(CString& text) override;
    void OnInitialUpdate() override;

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    LRESULT OnQueryVerified(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnNoticePush(WPARAM wParam, LPARAM lParam);
    LRESULT OnNoticeAnswer(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    bool m_notifyRegistered = false;
    CReportMatchWnd m_report;
};
