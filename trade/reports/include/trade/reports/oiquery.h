#pragma once
// CModeViewFutOptTFXQueryOI (template 393): the futures and options
// positions (open interest) of an account of kind 0 or 2 of the active
// service, one row per position merged from the broker's position records,
// with a child row for the second leg of a combination. The query-type menu
// (741) lists every position (7), futures (5, with calendar spreads), option
// (6, with option combinations) or the combinations alone (10, 8); the
// column toggle (745) hides the count and currency columns. A click on a
// row's quantity opens the closing order at the current quote in the trade
// pane (command 7125).
//
// A manual query (the query button, or choosing a combination type) asks
// the trade connection to read the futures account's positions again and
// announces futures data (0x563 market 2); quotes of the listed symbols
// (0x464) keep each row's current price.
#include "qvtrade/order.h"
#include "trade/reports/quickqueryframe.h"

#include <memory>
#include <vector>

class CModeViewFutOptTFXQueryOI;

// One position: its order record and the numbers the grid shows.
struct CFutOptPosition {
    COrder order;
    double priceValue = 0;     // average price times quantity (first leg)
    int decimals = 0;
    std::int64_t count = 0;    // contracts opened today
    double amount = 0;         // cost
    double extra = 0;          // gain
    double priceValue2 = 0;    // the second leg's
    int decimals2 = 0;
    std::int64_t count2 = 0;
    double amount2 = 0;
    double extra2 = 0;
    char legSide = VT_BS_NONE;  // the side the child row shows
};

// The parent row (it owns its position) and the child row of a combination
// (it shows the second leg of its parent's position).
class CModeViewFutOptOIRec : public CStockTradeRec {
    DECLARE_DYNAMIC(CModeViewFutOptOIRec)
public:
    CModeViewFutOptOIRec(const std::shared_ptr<CFutOptPosition>& position, bool child);
    ~CModeViewFutOptOIRec() override;
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
    DWORD BuySellMode() override;
    const std::shared_ptr<CFutOptPosition>& GetPosition() const { return m_position; }
    bool IsChild() const { return m_bChild; }

private:
    std::shared_ptr<CFutOptPosition> m_position;
    bool m_bChild;
};

class CFutOptOIQueryBase {
public:
    explicit CFutOptOIQueryBase(CModeViewFutOptTFXQueryOI* owner) : m_pOwner(owner) {}
    virtual ~CFutOptOIQueryBase();
    CFutOptOIQueryBase(const CFutOptOIQueryBase&) = delete;
    CFutOptOIQueryBase& operator=(const CFutOptOIQueryBase&) = delete;

    virtual void ShowColumns(BOOL full) { (void)full; }
    virtual void AddPosition(const std::shared_ptr<CFutOptPosition>& position) { (void)position; }
    virtual void AddRow(const std::shared_ptr<CFutOptPosition>& position) { (void)position; }

    int GetType() const { return m_nType; }
    void SetType(int type) { m_nType = type; }
    void SetGrid(CDatReportCtrl* grid) { m_pGrid = grid; }
    CDatReportCtrl* GetGrid() const { return m_pGrid; }
    void SetAccount(const VTP_ACCOUNT_INFO* account) { m_pAccount = account; }
    void SetAuto(int flag) { m_nAuto = flag; }
    int GetAuto() const { return m_nAuto; }
    const std::vector<std::shared_ptr<CFutOptPosition>>& GetPositions() const { return m_positions; }

protected:
    // Gives back the stock manager's pool entries of the listed positions.
    void ReleasePool();

    CModeViewFutOptTFXQueryOI* m_pOwner;
    int m_nType = 7;
    const VTP_ACCOUNT_INFO* m_pAccount = nullptr;
    CDatReportCtrl* m_pGrid = nullptr;
    ITSResultTFXQueryOI* m_pResult = nullptr;
    std::vector<std::shared_ptr<CFutOptPosition>> m_positions;
    int m_nAuto = 1;
};

class CFutOptOIQuery : public CFutOptOIQueryBase {
public:
    using CFutOptOIQueryBase::CFutOptOIQueryBase;
    void ShowColumns(BOOL full) override;
    void AddPosition(const std::shared_ptr<CFutOptPosition>& position) override { m_positions.push_back(position); }
    void AddRow(const std::shared_ptr<CFutOptPosition>& position) override;

    BOOL Start();
    BOOL Process();
    // Whether a record of trade type `tt` is listed for query type `type`.
    static bool TypeKeeps(int type, int tt);
    // Whether two positions fold into one row.
    static bool SamePosition(const CFutOptPosition& a, const CFutOptPosition& b);
    // Folds `p` into `e` (weighted price values, summed quantities).
    static void Fold(CFutOptPosition& e, const CFutOptPosition& p);
    // The rows of a list of positions, merged in list order.
    static std::vector<std::shared_ptr<CFutOptPosition>> Merge(
        const std::vector<std::shared_ptr<CFutOptPosition>>& positions);
    // The quote update of a symbol: the current prices of rows and positions.
    BOOL UpdateQuote(const char* symbol);
    // The closing order of a row whose quantity was clicked.
    static COrder ClosingOrder(const CFutOptPosition& position, int itemIndex);
};

class CModeViewFutOptTFXQueryOI : public CQuickQueryFrame {
    DECLARE_DYNAMIC(CModeViewFutOptTFXQueryOI)
public:
    static constexpr UINT kTemplate = 393;
    explicit CModeViewFutOptTFXQueryOI(CWnd* parent);
    ~CModeViewFutOptTFXQueryOI() override;

    CFutOptOIQuery* GetModel() const { return m_model.get(); }
    BOOL GetFullColumns() const { return m_bFullColumns; }
    CQueryTypeMenuButton& GetTypeButton() { return m_btnType; }
    // The query-type menu's choice (0: dismissed).
    void ChooseType(UINT type);
    void ToggleColumns();

protected:
    friend class CFutOptOIQuery;
    friend class CFutOptOIQueryBase;
    bool KeepsAccountKind(int kind) const override { return kind == 0 || kind == 2; }
    BOOL InitOwnControls() override;
    BOOL InitGrid() override;
    std::vector<UINT> TopRowIds() const override {
        return {IDC_QUERY_ACCOUNT, IDC_QUERY_BUTTON, IDC_QUERY_VIEW, IDC_QUERY_COLUMNS};
    }
    void OnSelectionTaken() override;
    void OnAccountSelChange() override;
    BOOL StartQuery() override;
    void ProcessAnswer() override;
    int MarketCode() const override { return kMarketFutOpt; }
    LRESULT OnLinkClick(const XTP_NM_REPORTRECORDITEM* item) override;
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam) override;
    BOOL OnOwnCommand(UINT id) override;
    void OnGridDestroying() override;
    bool FocusAccountAfterMessage() const override { return false; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::shared_ptr<CFutOptOIQuery> m_model;
    CQueryTypeMenuButton m_btnType;
    CXTButton m_btnColumns;
    BOOL m_bFullColumns = TRUE;
};
