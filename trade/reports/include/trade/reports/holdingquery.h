#pragma once
// The holdings query dialogs.
//
// CModeViewStockHolding (template 391) lists the holdings of an account of
// the deal manager's active service: for a Taiwan stock account in the
// detailed view (view 1: cash, margin and short groups of six quantities
// under a two-level header), the odd-lot view (view 2) or the emerging-stock
// view (view 3: the quantities in shares as held), chosen with the view menu
// (741); for an overseas account (kind 3) in the overseas view
// (view 4). The column toggle (745) switches between every column and the
// view's compact set. A manual query announces stock data (0x563 market 1)
// and asks the trade connection to read the account kind's holdings again.
//
// CModeViewHKStockHolding (template 392) lists the overseas holdings of an
// account of the main frame's trade service (accounts of kind 0 or 3); a
// manual query announces overseas data (0x563 market 3).
//
// In both, every listed holding's symbol is subscribed in the model's quote
// pool, and a click on a row's link opens a copy of the row's holding as an
// order in the trade pane (command 7125), with side, quantity and price set
// by the clicked column's rule.
#include "trade/reports/quickqueryframe.h"

#include "qvstock/stockkey.h"

#include <memory>

class COrder;
class CModeViewStockHolding;
class CModeViewHKStockHolding;

// ---- rows ---------------------------------------------------------------------------------------------

// The detailed view's row: the symbol and the three groups of quantities
// (shares); links on the cash and short opening quantities, on the margin
// bought-today quantity when it exceeds the short current one, and on that
// one when it exceeds the other (the record's own quantities compared).
class CModeViewStockHoldingTT3Rec : public COwnedOrderRec {
    DECLARE_DYNAMIC(CModeViewStockHoldingTT3Rec)
public:
    // Builds the cells from the order; the row keeps a copy of its own.
    explicit CModeViewStockHoldingTT3Rec(std::shared_ptr<COrder> order);
};
// The odd-lot view's row: the symbol, the odd-lot opening shares (a link)
// and the odd-lot current shares.
class CModeViewStockHoldingTT1Rec : public COwnedOrderRec {
    DECLARE_DYNAMIC(CModeViewStockHoldingTT1Rec)
public:
    // Builds the cells from the order; the row keeps a copy of its own.
    explicit CModeViewStockHoldingTT1Rec(std::shared_ptr<COrder> order);
};
// The emerging-stock view's row (trade type 9): the symbol and six
// quantities in shares as the record holds them (opening, open buy, bought
// today, open sell, sold today, current); the opening quantity a link.
class CModeViewStockHoldingTT9Rec : public COwnedOrderRec {
    DECLARE_DYNAMIC(CModeViewStockHoldingTT9Rec)
public:
    // Builds the cells from the order; the row keeps a copy of its own.
    explicit CModeViewStockHoldingTT9Rec(std::shared_ptr<COrder> order);
};
// The overseas row: market, symbol and seven quantities; column 7 a link.
class CModeViewHKStockHoldingRec : public COwnedOrderRec {
    DECLARE_DYNAMIC(CModeViewHKStockHoldingRec)
public:
    // Builds the cells from the order; the row keeps a copy of its own.
    explicit CModeViewHKStockHoldingRec(std::shared_ptr<COrder> order);
};

// ---- the stock dialog's query models ------------------------------------------------------------------

class CStockHoldingQueryBase {
public:
    CStockHoldingQueryBase(CModeViewStockHolding* owner, int view);
    virtual ~CStockHoldingQueryBase();
    CStockHoldingQueryBase(const CStockHoldingQueryBase&) = delete;
    CStockHoldingQueryBase& operator=(const CStockHoldingQueryBase&) = delete;

    // Column visibility by the full-columns flag; 1 when changed.
    virtual int ShowColumns(BOOL full) { (void)full; return 0; }
    // A row of the view for a kept record; FALSE when the record is not kept.
    virtual BOOL AddRow(const std::shared_ptr<COrder>& order) { (void)order; return FALSE; }
    // Sets up the grid's header and columns of the view.
    virtual BOOL InitHeader() = 0;

    void InitPool();
    BOOL Start();
    // The answer of the owner's current request; FALSE when nothing was shown.
    BOOL Process();
    void OnLink(int itemIndex, const COrder& rowOrder);
    // The order a link of a view's column opens: a copy of the row's order
    // with the column's side, quantity and price (the quote's fit price;
    // views 1 and 2 change nothing without a quote).
    static COrder LinkOrder(int view, int itemIndex, const COrder& rowOrder, CStockKey* key);

    int GetView() const { return m_nView; }
    void SetView(int view) { m_nView = view; }
    void SetGrid(CDatReportCtrl* grid) { m_pGrid = grid; }
    CDatReportCtrl* GetGrid() const { return m_pGrid; }
    void SetAccount(const VTP_ACCOUNT_INFO* account) { m_pAccount = account; }
    void SetAuto(int flag) { m_nAuto = flag; }
    int GetAuto() const { return m_nAuto; }
    CStockkeyPoolMgr& GetPool() { return m_pool; }
    int GetListHandle() const { return m_nList; }
    const CString& GetSymbolList() const { return m_strSymbols; }

protected:
    BOOL ShowColumnSet(const std::vector<int>& shown);
    void RemoveList();

    int m_nView;
    CModeViewStockHolding* m_pOwner;
    const VTP_ACCOUNT_INFO* m_pAccount = nullptr;
    CDatReportCtrl* m_pGrid = nullptr;
    ITSResultQueryHolding* m_pStock = nullptr;
    ITSResultHKHolding* m_pOverseas = nullptr;
    CStockkeyPoolMgr m_pool{0};
    int m_nList = 0;
    int m_nAuto = 1;
    CString m_strSymbols;
};

class CStockHoldingTT3Query : public CStockHoldingQueryBase {
public:
    explicit CStockHoldingTT3Query(CModeViewStockHolding* owner) : CStockHoldingQueryBase(owner, 1) {}
    int ShowColumns(BOOL full) override;
    BOOL AddRow(const std::shared_ptr<COrder>& order) override;
    BOOL InitHeader() override;
};

class CStockHoldingTT1Query : public CStockHoldingQueryBase {
public:
    explicit CStockHoldingTT1Query(CModeViewStockHolding* owner) : CStockHoldingQueryBase(owner, 2) {}
    BOOL AddRow(const std::shared_ptr<COrder>& order) override;
    BOOL InitHeader() override;
};

class CStockHoldingTT9Query : public CStockHoldingQueryBase {
public:
    explicit CStockHoldingTT9Query(CModeViewStockHolding* owner) : CStockHoldingQueryBase(owner, 3) {}
    BOOL AddRow(const std::shared_ptr<COrder>& order) override;
    BOOL InitHeader() override;
};

class CStockHKHoldingQuery : public CStockHoldingQueryBase {
public:
    explicit CStockHKHoldingQuery(CModeViewStockHolding* owner) : CStockHoldingQueryBase(owner, 4) {}
    int ShowColumns(BOOL full) override;
    BOOL AddRow(const std::shared_ptr<COrder>& order) override;
    BOOL InitHeader() override;
};

class CModeViewStockHolding : public CQuickQueryFrame {
    DECLARE_DYNAMIC(CModeViewStockHolding)
public:
    static constexpr UINT kTemplate = 391;
    // Dialog modes: 0 Taiwan stock account, 1 overseas account, 2 another kind.
    CModeViewStockHolding(int mode, CWnd* parent);
    ~CModeViewStockHolding() override;

    void CheckService() override;

    int GetMode() const { return m_nMode; }
    BOOL GetFullColumns() const { return m_bFullColumns; }
    CStockHoldingQueryBase* GetModel() const { return m_model.get(); }
    CQueryTypeMenuButton& GetViewButton() { return m_btnView; }
    // The view menu's command (1 detailed, 2 odd lot); 0 as a dismissed menu.
    void ChooseView(UINT command);
    void ToggleColumns();

protected:
    bool KeepsAccountKind(int kind) const override { return kind == 0 || kind == 1 || kind == 3 || kind == 4; }
    BOOL InitOwnControls() override;
    BOOL InitGrid() override;
    std::vector<UINT> TopRowIds() const override;
    void OnAccountsFilled() override;
    void OnSelectionTaken() override;
    void OnAccountSelChange() override;
    BOOL StartQuery() override;
    void ProcessAnswer() override;
    int MarketCode() const override { return kMarketStock; }
    bool FocusAccountAfterMessage() const override { return false; }
    LRESULT OnLinkClick(const XTP_NM_REPORTRECORDITEM* item) override;
    BOOL OnOwnCommand(UINT id) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CStockHoldingQueryBase;
    void SelectByMode();
    // Replaces the model by a new one of `view` (1, 2 or 4) with its header.
    void ReplaceModel(int view);
    void ShowViewButtons(bool show741, bool show745);

    int m_nMode;
    BOOL m_bFullColumns = FALSE;
    std::shared_ptr<CStockHoldingQueryBase> m_model;
    CQueryTypeMenuButton m_btnView;
    CXTButton m_btnColumns;
    bool m_bInitDone = false;
};

// ---- the overseas dialog ------------------------------------------------------------------------------

class CHKHoldingQueryBase {
public:
    explicit CHKHoldingQueryBase(CModeViewHKStockHolding* owner) : m_pOwner(owner) {}
    virtual ~CHKHoldingQueryBase();
    CHKHoldingQueryBase(const CHKHoldingQueryBase&) = delete;
    CHKHoldingQueryBase& operator=(const CHKHoldingQueryBase&) = delete;
    virtual BOOL AddRow(const std::shared_ptr<COrder>& order) { (void)order; return FALSE; }

    void SetOwner(CModeViewHKStockHolding* owner) { m_pOwner = owner; }
    void SetGrid(CDatReportCtrl* grid) { m_pGrid = grid; }
    CDatReportCtrl* GetGrid() const { return m_pGrid; }
    void SetAccount(const VTP_ACCOUNT_INFO* account) { m_pAccount = account; }
    void SetAuto(int flag) { m_nAuto = flag; }
    CStockkeyPoolMgr& GetPool() { return m_pool; }
    int GetListHandle() const { return m_nList; }
    const CString& GetSymbolList() const { return m_strSymbols; }

protected:
    void RemoveList();

    CModeViewHKStockHolding* m_pOwner;
    const VTP_ACCOUNT_INFO* m_pAccount = nullptr;
    CDatReportCtrl* m_pGrid = nullptr;
    ITSResultHKHolding* m_pResult = nullptr;
    CStockkeyPoolMgr m_pool{0};
    int m_nList = 0;
    int m_nAuto = 1;
    CString m_strSymbols;
};

class CHKHoldingQuery : public CHKHoldingQueryBase {
public:
    using CHKHoldingQueryBase::CHKHoldingQueryBase;
    void InitPool();
    BOOL Start();
    BOOL Process();
    // Holding 2 := holding 4, holding 3 := 1 + 4 - 5 - cancelled; no row
    // when 1, 2 and 3 are all 0 or less.
    BOOL AddRow(const std::shared_ptr<COrder>& order) override;
    void OnLink(int itemIndex, const COrder& rowOrder);
    // The order a link of a column opens: a copy of the row's order; columns
    // 2, 5 and 8 sell their quantity at the quote's fit price (none without
    // a quote), every other column leaves the copy as imported.
    static COrder LinkOrder(int itemIndex, const COrder& rowOrder, CStockKey* key);
    BOOL InitHeader();
};

class CModeViewHKStockHolding : public CQuickQueryFrame {
    DECLARE_DYNAMIC(CModeViewHKStockHolding)
public:
    static constexpr UINT kTemplate = 392;
    explicit CModeViewHKStockHolding(CWnd* parent);
    ~CModeViewHKStockHolding() override;
    CHKHoldingQuery* GetModel() const { return m_model.get(); }

protected:
    friend class CHKHoldingQuery;
    CString ServiceId() override;
    bool KeepsAccountKind(int kind) const override { return kind == 0 || kind == 3; }
    BOOL InitOwnControls() override;
    BOOL InitGrid() override;
    std::vector<UINT> TopRowIds() const override { return {IDC_QUERY_ACCOUNT, IDC_QUERY_BUTTON, IDC_QUERY_VIEW}; }
    void OnSelectionTaken() override;
    void OnAccountSelChange() override;
    BOOL StartQuery() override;
    void ProcessAnswer() override;
    int MarketCode() const override { return kMarketOverseas; }
    bool QueriesOnServiceCheck() const override { return true; }
    LRESULT OnLinkClick(const XTP_NM_REPORTRECORDITEM* item) override;
    BOOL OnOwnCommand(UINT id) override { return id == IDC_QUERY_VIEW; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::shared_ptr<CHKHoldingQuery> m_model;
    CQueryTypeMenuButton m_btnView;
};
