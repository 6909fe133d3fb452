#pragma once
// CModeViewFutOptPrivilege (template 396): the broker's statement of a
// futures account's trading privileges in one settlement currency, shown in
// an HTML view (6934) below the account combo (670), the currency combo
// (678, the currencies of view setting 5205 of the service's configuration)
// and the query button (743). Accounts of kind 0 or 2 of the active service
// are listed, the statement is asked of the main frame's trade service;
// choosing an account does not query, the query button and F5 do. A query
// the user started is announced (0x563 market 2) after a good answer.
// Quotes, trade notifications, re-query requests of other windows and
// colour-scheme changes are not followed.
#include "trade/reports/quickqueryframe.h"
#include "web/htmlmessagewnd.h"

#include <memory>
#include <utility>
#include <vector>

class CModeViewFutOptPrivilege;

// The HTML view of the statement: presses of the mouse buttons and keys go
// to its owner first, when it has one.
class CHtmlPrivilegeWnd : public CHtmlMessageWnd {
    DECLARE_DYNCREATE(CHtmlPrivilegeWnd)
public:
    void SetOwnerWnd(CWnd* owner);
    CWnd* GetOwnerWnd() const { return m_pOwner; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CWnd* m_pOwner = nullptr;
};

class CFutPrivilegeQuery {
public:
    explicit CFutPrivilegeQuery(CModeViewFutOptPrivilege* owner) : m_pOwner(owner) {}
    ~CFutPrivilegeQuery();
    CFutPrivilegeQuery(const CFutPrivilegeQuery&) = delete;
    CFutPrivilegeQuery& operator=(const CFutPrivilegeQuery&) = delete;

    BOOL Start();
    BOOL Process();
    void SetAccount(const VTP_ACCOUNT_INFO* account) { m_pAccount = account; }
    void SetHtmlView(CHtmlPrivilegeWnd* view) { m_pHtml = view; }
    void SetAuto(int flag) { m_nAuto = flag; }
    void SetCurrency(const CString& code) { m_strCurrency = code; }
    const CString& GetCurrency() const { return m_strCurrency; }
    // The HTML text of the last answer (empty before one).
    const CString& GetHtmlText() const { return m_strHtml; }

private:
    CModeViewFutOptPrivilege* m_pOwner;
    const VTP_ACCOUNT_INFO* m_pAccount = nullptr;
    CHtmlPrivilegeWnd* m_pHtml = nullptr;
    ITSResultTFXQueryPrivilege* m_pResult = nullptr;
    int m_nAuto = 1;
    CString m_strCurrency;
    CString m_strHtml;
};

class CModeViewFutOptPrivilege : public CQuickQueryFrame {
    DECLARE_DYNAMIC(CModeViewFutOptPrivilege)
public:
    static constexpr UINT kTemplate = 396;
    explicit CModeViewFutOptPrivilege(CWnd* parent);
    ~CModeViewFutOptPrivilege() override;

    BOOL Create(CWnd* parent, BOOL usePaneColours = TRUE);
    CFutPrivilegeQuery* GetModel() const { return m_model.get(); }
    CComboBox& GetCurrencyBox() { return m_comboCurrency; }
    CHtmlPrivilegeWnd& GetHtmlView() { return m_html; }
    // The currency list (code, name) of the combo.
    const std::vector<std::pair<CString, CString>>& GetCurrencies() const { return m_currencies; }
    // The selected currency becomes the model's (CBN_SELCHANGE 678).
    void TakeCurrency();

protected:
    friend class CFutPrivilegeQuery;
    bool KeepsAccountKind(int kind) const override { return kind == 0 || kind == 2; }
    BOOL InitOwnControls() override;
    BOOL InitGrid() override;
    std::vector<UINT> TopRowIds() const override { return {IDC_QUERY_ACCOUNT, IDC_QUERY_CURRENCY, IDC_QUERY_BUTTON}; }
    void OnSelectionTaken() override;
    BOOL StartQuery() override;
    void ProcessAnswer() override;
    int MarketCode() const override { return kMarketFutOpt; }
    bool QueriesOnServiceCheck() const override { return false; }
    CWnd* ResultView() override;
    void EmptyResult() override;
    bool FollowsTradeMessages() const override { return false; }
    bool FollowsColourScheme() const override { return false; }
    BOOL OnOwnCommand(UINT id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillCurrencies();

    std::shared_ptr<CFutPrivilegeQuery> m_model;
    CComboBox m_comboCurrency;
    CHtmlPrivilegeWnd m_html;
    std::vector<std::pair<CString, CString>> m_currencies;
};
