#pragma once
// CViewBRVTradeM: the multi-order grid of the sub-brokerage service's trade
// pages and baskets. It is the basket grid (CViewTradeM) with an account
// selector over the grid (670): with two or more accounts of the grid's
// market the selector starts on "all accounts" and the account column shows;
// choosing one account shows only that account's orders (the basket tab
// keeps the others). Each row is a CBRVStockTradeRec.
//
// The same view stands in a trade page without a basket tab (the page's
// "OrderBucket" view): orders handed to it (0x537 -2 and -14, the legs of the
// option pane) then live in the grid only, each with a key of the view's own,
// so a sent order still leaves its row once the broker accepted it.
//
//   CViewBRVTradeM        Taiwan stocks (12 columns, form 422)
//   CViewBRVTradeMFutOpt  futures and options (11 columns, form 422)
//   CViewBRVHKTradeM      overseas stocks (viewtrademvariants.h, form 423)
#include "trade/quick/viewtradem.h"

#include <vector>

// The account selector of the form and its label.
enum : UINT {
    IDC_TRADEM_ACCOUNT_LABEL = 669,
    IDC_TRADEM_ACCOUNTS = 670,
};

struct TradeDefaultSetting;

// A row of the sub-brokerage grids. Its cells follow the order's market kind
// within the grid's columns: a leg of an option strategy (VT_FLAG_STRATEGY)
// in the futures and options grid is the report library's strategy row, an
// emerging-stock order in the stock grid its emerging-stock row; other
// orders have the grid's own cells.
class CBRVStockTradeRec : public CTradeMRec {
    DECLARE_DYNAMIC(CBRVStockTradeRec)
public:
    using CTradeMRec::CTradeMRec;
    void BuildItems(int nDecimals) override;
    // The open/close cell of a futures and options order. A futures order
    // (kind 1) whose service's trade defaults have their fifth value set
    // gets a check box "automatic", ticked for VT_OFFSET_AUTO; other orders a
    // choice of the codes their market kind takes. A cell or edit options
    // that cannot be had are logged (the order's code) and the row goes on.
    static CXTPReportRecordItem* NewFutOptOffsetCell(const COrder& o, const TradeDefaultSetting* pDefaults);

protected:
    CXTPReportRecordItem* NewOffsetCell(const COrder& o) override;
};

class CViewBRVTradeM : public CViewTradeM {
    DECLARE_SERIAL(CViewBRVTradeM)
public:
    CViewBRVTradeM();

    const TradeMPlan& Plan() const override;
    // Stock accounts (and the kinds 0 and 4 the service lists with them).
    BOOL AcceptsAccount(const AccInfo& account) const override;
    // An order of another account than the selected one is left out (TRUE:
    // it stays in the basket tab); an order without a key gets the view's.
    BOOL AddOrder(std::unique_ptr<COrder> order, BOOL bChecked, const CString& basketKey) override;
    BOOL AddOrders(const std::vector<CBucketOrder*>& orders) override;
    void OnInitialUpdate() override;
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override;
    // The base's checks and batch; after a batch left, the page's query view
    // of the first order's market is brought up.
    BOOL SendCheckedOrders(UINT* pFailedId = nullptr) override;
    // Loading without a basket tab keeps the orders in the grid.
    void ExchangeOrders(CXTPPropExchange* pPX) override;
    BOOL HoldsOrdersWithoutTab() const override { return TRUE; }
    void DoPropExchange(CXTPPropExchange* pPX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The price of a two-leg order: an option combination's from its legs'
    // prices (their sum when both legs are on one side, else the second less
    // the first), a futures spread's own price; 0 for any other order or none.
    static double ComputeComboPrice(const COrder* pOrder);

    // ---- the account selector
    // Lists the service's accounts the grid takes ("all accounts" first
    // when there are two or more); empty when dealing is off.
    void FillAccountCombo(LPCTSTR lpszTSID, BOOL bEnable);
    // The selected account; empty for all accounts or none.
    CString GetComboAccount() const;
    // Whether the grid shows an order: always unless one of several listed
    // accounts is chosen.
    BOOL MatchesComboAccount(const COrder& order) const;
    // Selects an entry and shows the basket tab's orders of it.
    BOOL SelectComboAccount(int nIndex);
    CComboBox* AccountCombo();
    // The rows again from the basket tab (FALSE without one).
    BOOL ReloadFromBasket();

protected:
    explicit CViewBRVTradeM(UINT nTemplate);
    CTradeMRec* NewRow(BOOL bChecked, CActionArgs* pDelete, std::unique_ptr<COrder> order, CActionArgs* pSecond,
                       const CString& basketKey) override;
    void RowActions(const COrder& order, CActionArgs* pDelete, CActionArgs* pSecond) const override;
    BOOL TakeContextOrders(const std::vector<COrder*>& orders, BOOL bOne) override;
    void ResetAccountChoice() override;
    // The sub-brokerage grids (the overseas and futures ones too) log their
    // send checks as "CViewBRVTradeM".
    LPCTSTR CheckLogClass() const override { return "CViewBRVTradeM"; }
    void OnAccountChanged();
    DECLARE_MESSAGE_MAP()

private:
    CString LocalKey();
    CComboBox m_accounts;
    // The accounts of the selector's entries (item data i + 1 is entry i).
    std::vector<CString> m_comboAccounts;
    int m_nLocalKeys = 0;
};

class CViewBRVTradeMFutOpt : public CViewBRVTradeM {
    DECLARE_SERIAL(CViewBRVTradeMFutOpt)
public:
    CViewBRVTradeMFutOpt();
    const TradeMPlan& Plan() const override;
    int LoadAccountKind() const override { return 2; }
    BOOL AcceptsAccount(const AccInfo& account) const override;
    BOOL UpdateLegPrice(const CString& symbol, CTradeMRec* pRow) override;
    void SetViewData(DWORD dwViewData) override;
    void SetMarketPriceAll() override;
    // The base's sequence; with dealing off the columns are fitted to the
    // rows the basket tab gives back, every column.
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override;

protected:
    BOOL CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult) override;
    // A click on an option combination's price takes its price picker away
    // and changes nothing of the order; other clicks as the base.
    BOOL OnCellClick(CTradeMRec* pRow, int role) override;
    BOOL OnRowButton(CTradeMRec* pRow, int nAction) override;
    int PickerType(const COrder& order, BOOL bVolume) const override;
    BOOL PickerWhenNone() const override { return TRUE; }
    void SetRowPriceType(CTradeMRec* pRow, int nPriceType) override;
};
