#pragma once
// The report views of the inventory (module id 9) and of the margin and
// finance positions (module id 10): each holds the query-password panel, its
// report window and the two tick panes, as the stock fill view does, and
// passes the quotes, the stream pushes and answers to its window; the
// account-query answers go to the window once the query password is
// verified, to the panel before. A font command reaches both tick panes and
// the window.
// User-interface thread only.
#include "trade/acct/acctquerywnd.h"
#include "trade/acct/acctviewbase.h"

class CReportQueryViewBase : public CReportViewBase {
    DECLARE_DYNAMIC(CReportQueryViewBase)
public:
    struct Ids {
        UINT panel, report, left, right;
        int module;
        UINT title;
    };

    CReportAccountQueryWnd& GetReportWindow() { return *m_window; }

    // ---- CReportViewBase ----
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
    CReportQueryViewBase(CReportAccountQueryWnd& window, const Ids& ids);
    DECLARE_MESSAGE_MAP()

private:
    CReportAccountQueryWnd* m_window;
    Ids m_ids;
    bool m_notifyRegistered = false;
};

class CReportStoreQueryView : public CReportQueryViewBase {
    DECLARE_DYNCREATE(CReportStoreQueryView)
public:
    static constexpr int kModuleId = 9;
    CReportStoreQueryView();
    ~CReportStoreQueryView() override;
    CReportStoreQueryWnd& GetStoreWindow() { return m_report; }
    // Command 6204 steps nothing here.
    void SwitchReportView() override {}

private:
    CReportStoreQueryWnd m_report;
};

class CReportFinanceQueryView : public CReportQueryViewBase {
    DECLARE_DYNCREATE(CReportFinanceQueryView)
public:
    static constexpr int kModuleId = 10;
    CReportFinanceQueryView();
    ~CReportFinanceQueryView() override;
    CReportFinanceQueryWnd& GetFinanceWindow() { return m_report; }
    void SwitchReportView() override { m_report.SwitchView(); }

private:
    CReportFinanceQueryWnd m_report;
};
