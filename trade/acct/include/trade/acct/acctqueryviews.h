#pragma once
// The single-report views: the inventory (module id 9), the margin and
// finance positions (10), the futures and options orders and fills (11),
// the futures and options open interest (12) and the transaction history
// (13). Each holds the query-password panel, its report window and the two
// tick panes, as the stock fill view does, and passes the quotes, the stream
// pushes and answers to its window; the account-query answers go to the
// window once the query password is verified, to the panel before. A font
// command reaches both tick panes and the window.
// User-interface thread only.
#include "trade/acct/acctfutoptwnd.h"
#include "trade/acct/acctoiwnd.h"
#include "trade/acct/acctquerywnd.h"
#include "trade/acct/accttranswnd.h"
#include "trade/acct/acctviewbase.h"

class CReportQueryViewBase : public CReportViewBase {
    DECLARE_DYNAMIC(CReportQueryViewBase)
public:
    struct Ids {
        UINT panel, report, left, right;
        int module;
        UINT title;
    };

    CReportWindowBase& GetWindow() { return *m_window; }
    // The window of the inventory and margin views (null in the others).
    CReportAccountQueryWnd* GetAccountWindow() { return dynamic_cast<CReportAccountQueryWnd*>(m_window); }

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
    CReportQueryViewBase(CReportWindowBase& window, const Ids& ids);
    // Whether the window starts after the panes' initial update when the
    // password was verified (the transaction view), else before them.
    virtual bool StartsAfterPanes() const { return false; }
    // Whether the address's page parameters log in (the futures fill view).
    virtual bool TakesPageParameters() const { return false; }
    DECLARE_MESSAGE_MAP()

private:
    CReportWindowBase* m_window;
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
    // As every single-report view; with the report and the tick panes
    // showing, the panel is hidden once more.
    void RecalcLayout() override;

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

class CReportMatchViewFX : public CReportQueryViewBase {
    DECLARE_DYNCREATE(CReportMatchViewFX)
public:
    static constexpr int kModuleId = 11;
    CReportMatchViewFX();
    ~CReportMatchViewFX() override;
    CReportMatchFutOptWnd& GetFutOptWindow() { return m_report; }
    void SwitchReportView() override {}

protected:
    bool TakesPageParameters() const override { return true; }

private:
    CReportMatchFutOptWnd m_report;
};

class CReportFXOPTOI : public CReportQueryViewBase {
    DECLARE_DYNCREATE(CReportFXOPTOI)
public:
    static constexpr int kModuleId = 12;
    CReportFXOPTOI();
    ~CReportFXOPTOI() override;
    CReportFXOPTOIWnd& GetOIWindow() { return m_report; }
    // Command 6204: the next open-interest view.
    void SwitchReportView() override { m_report.SwitchView(); }

private:
    CReportFXOPTOIWnd m_report;
};

class CReportTransQuery : public CReportQueryViewBase {
    DECLARE_DYNCREATE(CReportTransQuery)
public:
    static constexpr int kModuleId = 13;
    CReportTransQuery();
    ~CReportTransQuery() override;
    CReportQueryTransWnd& GetTransWindow() { return m_report; }
    void SwitchReportView() override {}
    // Logging out leaves the page as it was, hidden behind the panel.
    void ClearReport() override {}

protected:
    bool StartsAfterPanes() const override { return true; }

private:
    CReportQueryTransWnd m_report;
};
