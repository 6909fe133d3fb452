#pragma once
// CLoginChDataView: the account-query password-change view. Its only child
// is a query password panel in change mode that fills the view; the view
// passes the account-query service's notifications (1154, through the stock
// manager's relay) and the logout command on to it.
#include "pages/view/childviewwnd.h"
#include "trade/acct/acctpassword.h"

class CLoginChDataView : public CChildViewWnd {
    DECLARE_DYNCREATE(CLoginChDataView)
public:
    enum : UINT { IDC_PANEL = 9719 };
    enum : UINT { IDS_TITLE = 42163 };

    CLoginChDataView();
    ~CLoginChDataView() override;

    CQueryPasswordPanel& GetPanel() { return m_panel; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnQueryNotify(WPARAM wParam, LPARAM lParam);
    void OnLogout();

protected:
    DECLARE_MESSAGE_MAP()

private:
    CQueryPasswordPanel m_panel;
    BOOL m_registered = FALSE;
};
