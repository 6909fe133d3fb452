#pragma once
// CViewStrategyDeal: the strategy order-entry view of the trade page. The
// customer assembles an option or futures strategy as legs in a grid, sees
// its payoff and statistics in the two analysis panes below the grid, and
// sends the ticked legs to the broker as orders.
//
// Legs arrive from the strategy cards (message 0x560 of the trade page:
// strategy packs), from the tracking view (0x563: orders and their legs) and
// from the symbol pickers of the view's own buttons. Only options of the
// index ("TXO") and the index futures ("FITX", "FIMTX") become legs.
//
// Every leg is a COrder owned by its grid row. A leg's prices come from the
// quote's integer units (VTPrice), volumes are whole numbers from 1 to 1000.
// Sending (752) checks the ticked legs, asks for the confirmation that the
// order settings ask for and sends each leg once through the deal manager;
// the sent strategy is added to the frame manager's strategy history, and an
// accepted leg leaves the grid unless "keep" (730) is ticked. Button 755 adds
// the ticked legs to the history without sending and shows the tracking view.
#include "kit/xtbutton.h"
#include "qvreport/datrecitem.h"
#include "qvreport/stocktraderec.h"
#include "trade/strategy/colorcheckbutton.h"
#include "trade/views/viewstrategytitlereport.h"

#include <map>
#include <memory>
#include <vector>

class CStrategyAnalysisDlg;
class CStrategyStatDlg;
class CStrategyKChart;
class CStrategyHistory;
class CViewStrategy;
struct SymbolInfo;
struct VTOrderResult;

// Controls of the view (form template 421).
enum : UINT {
    IDC_STRATEGYDEAL_KEEP = 730,        // keep sent legs in the grid
    IDC_STRATEGYDEAL_SAVE = 731,        // save the sent strategy to the history
    IDC_STRATEGYDEAL_PICK_OPTION = 740,
    IDC_STRATEGYDEAL_PICK_FUTURE = 741,
    IDC_STRATEGYDEAL_STRIKE_UP = 742,
    IDC_STRATEGYDEAL_STRIKE_DOWN = 743,
    IDC_STRATEGYDEAL_MULTIPLY = 744,
    IDC_STRATEGYDEAL_LIMIT_ALL = 745,
    IDC_STRATEGYDEAL_MARKET_ALL = 746,
    IDC_STRATEGYDEAL_ROD_ALL = 747,
    IDC_STRATEGYDEAL_IOC_ALL = 748,
    IDC_STRATEGYDEAL_FOK_ALL = 749,
    IDC_STRATEGYDEAL_CHECK_ALL = 750,
    IDC_STRATEGYDEAL_DELETE = 751,
    IDC_STRATEGYDEAL_SEND = 752,
    IDC_STRATEGYDEAL_PRICE_MENU = 753,
    IDC_STRATEGYDEAL_TO_HISTORY = 755,
    IDC_STRATEGYDEAL_QUERY_OI = 757,
    IDC_STRATEGYDEAL_LOAD = 758,
    IDC_STRATEGYDEAL_STORE = 759,
};
inline constexpr UINT kStrategyDealTemplate = 421;
inline constexpr UINT kStrategyDealChartId = 348;

// Item indexes of the leg grid's columns.
enum : int {
    STRATEGYDEAL_COL_CHECK = 0,
    STRATEGYDEAL_COL_ACTION = 1,
    STRATEGYDEAL_COL_SIDE = 2,
    STRATEGYDEAL_COL_SYMBOL = 3,
    STRATEGYDEAL_COL_KIND = 4,
    STRATEGYDEAL_COL_PRICE_NOW = 5,
    STRATEGYDEAL_COL_VOL = 6,
    STRATEGYDEAL_COL_PRICE = 7,
    STRATEGYDEAL_COL_OFFSET = 8,
    STRATEGYDEAL_COL_COND = 9,
    STRATEGYDEAL_COL_COUNT = 10,
};

inline constexpr std::int64_t kStrategyLegMaxVolume = 1000;
// The first of the strategy buttons (at most ten).
inline constexpr UINT kStrategyButtonFirstId = 760;
// The symbol cell's button: another contract for the leg.
inline constexpr int kStrategyDealPickAction = 6952;

// Order files of strategy legs: "User\Strategy\*.xml" beside the program,
// an XML document whose root section holds the section "Orders".
inline constexpr const char* kStrategyOrdersFolder = "User\\Strategy\\";
inline constexpr const char* kStrategyOrdersFileRoot = "KstOrdersFile";
// The strategy a kept leg belongs to, stored with its order in "Order".
inline constexpr const char* kStrategyGroupKeyEntry = "GroupKey";
// Messages: a picked contract that cannot be a leg; an order file that does
// not read or whose orders were partly skipped.
inline constexpr UINT IDS_STRATEGYDEAL_NOT_A_LEG = 53208;
inline constexpr UINT IDS_STRATEGYDEAL_FILE_SKIPPED = 51688;

// Posted by the view to itself: delete the leg of a unique order key (lParam,
// a CString the handler deletes) once the grid's click on its button has ended.
inline constexpr UINT WM_STRATEGYDEAL_DELETE_LEG = WM_USER + 0x2E2;

// A leg row: its cells built from the order, which the view owns.
class CStrategyDealRec : public CStockTradeRec {
public:
    CStrategyDealRec(CActionArgs* pActions, COrder* pOrder);
    // The cells from the order (all columns).
    void BuildItems(int nDecimals, const CString& name);
    CDatRecItemCheck* CheckItem() const;
    CDatRecItemCombo* SideItem() const;
    CXTPReportRecordItemNumber* PriceNowItem() const;
    CDatRecItemComboSpin* VolItem() const;
    CDatRecItemComboSpinButton* PriceItem() const;
    CDatRecItemCombo* OffsetItem() const;
    CDatRecItemCombo* CondItem() const;
    // The leg's unique order key (a GUID text) and whether its price is
    // valid (a quote or the customer gave it).
    CString m_strUniqueKey;
    // The strategy the leg belongs to (legs of one strategy share it).
    CString m_strGroupKey;
    BOOL m_bPriceValid = FALSE;
};

class CViewStrategyDeal : public CViewStrategyTitleReport {
    DECLARE_DYNCREATE(CViewStrategyDeal)
public:
    CViewStrategyDeal();
    ~CViewStrategyDeal() override;

    // ---- entry points of the trade page
    // Strategy packs (CStrategyPack*) as legs, one group key per pack; the
    // caller keeps and deletes the list. TRUE when a list was given.
    BOOL AddStrategyPacks(const CPtrArray* pPacks, BOOL bClearAll, BOOL bUncheckAll);
    // Orders and their sub-orders as legs, one new group key per order.
    BOOL AddOrders(const std::vector<COrder>* pOrders, BOOL bClearAll, BOOL bUncheckAll);

    // ---- legs
    // One leg: an option (else a futures) leg of a symbol with a side
    // ('B', 'S' or 'N'), volume (below 1 becomes 1) and group key. The row
    // starts ticked and in the analysis. FALSE when it cannot be made.
    BOOL AddLeg(const CString& symbol, const CString& name, char side, BOOL bOption, std::int64_t volume,
                const CString& groupKey);
    // Whether a symbol may be a leg: an index option ("TXO") or an index
    // futures ("FITX", "FIMTX" or the trade library's FIMTX group).
    static BOOL IsStrategySymbol(const CString& symbol, SymbolInfo* pInfo = nullptr);
    void DeleteLeg(CStrategyDealRec* pRow);
    // Another contract of the leg's kind for the leg, from the contract
    // picker: symbol, name, prices, cell and analysis follow. FALSE when
    // cancelled or the contract cannot be a leg.
    BOOL ChangeLegContract(CStrategyDealRec* pRow);
    void ClearLegs();
    void CheckAllLegs(BOOL bCheck);
    void CheckLeg(CStrategyDealRec* pRow, BOOL bCheck);
    int GetLegCount() const;
    CStrategyDealRec* GetLeg(int nIndex) const;
    // Deletes the ticked legs after the question; FALSE when nothing went.
    BOOL DeleteCheckedLegs();
    // Moves every option leg one strike up or down (none moves when a leg
    // already sits at the last strike of its kind); TRUE when legs moved.
    BOOL ShiftStrikes(BOOL bUp);
    // Limit (FALSE) or market (TRUE) price for every leg.
    BOOL SetAllPriceKind(BOOL bMarket);
    // ROD, IOC or FOK for every leg ('R', 'I', 'F').
    void SetAllOrderType(char cond);
    // Every leg's volume multiplied (at most 1000); 1 sets every volume to 1.
    void MultiplyVolumes(int nFactor);
    // One leg's price kind: market (TRUE) or limit at the current price.
    void SetLegPriceKind(CStrategyDealRec* pRow, BOOL bMarket);
    // The order-type choices of the order-type column for a price kind: ROD
    // only for a limit price, then IOC and FOK.
    void FillOrderTypeChoices(int nPriceKind);

    // ---- legs kept as orders (order files and the view settings)
    // A kept order as a leg: an index option or index futures order of this
    // view (its leg flag set), with its own side, volume, price and order
    // type, in the strategy of `groupKey`. FALSE for any other order.
    BOOL AddLegOrder(const COrder& order, const CString& groupKey = CString());
    // The "Orders" section: loading adds the orders that can be legs and
    // answers how many were skipped; storing writes every leg.
    int ExchangeOrders(CXTPPropExchange* pPX);
    // The file dialog in "User\Strategy\"; empty when cancelled or when the
    // folder can be neither found nor made.
    CString BrowseOrderFile(BOOL bOpen);
    // Adds a file's legs to the grid (the message when it does not read or
    // orders were skipped); FALSE when it does not read.
    BOOL LoadOrderFile(const CString& path);
    BOOL SaveOrderFile(const CString& path);

    // ---- the strategy buttons (760-769): cards of a card view of the page
    // The card a customer picks from a card view's cards at a button; -1
    // for none.
    int PickStrategyCard(CViewStrategy* pCards, CWnd* pButton);
    // Runs button n: the picked card's candidates (lookup dialog) or, for a
    // card with a setting, its wizard's strategy become legs.
    BOOL RunStrategyButton(int n);
    int GetStrategyButtonCount() const { return static_cast<int>(m_strategyButtons.size()); }

    // ---- sending and the history
    // Sends the ticked legs (each once); TRUE when orders left. The failing
    // check's message id goes to *pFailedId.
    BOOL SendCheckedOrders(UINT* pFailedId = nullptr);
    // Adds the ticked legs to the strategy history (one record per group
    // key); FALSE without ticked legs or without a history.
    BOOL SaveToHistory();
    BOOL IsKeepLegs() const;
    void SetKeepLegs(BOOL bKeep);
    // The store the view adds to: the one set here, else the frame manager's.
    void SetStrategyHistory(CStrategyHistory* pHistory) { m_pHistory = pHistory; }
    CStrategyHistory* GetStrategyHistory() const;

    CStrategyStatDlg* GetStatPane() const { return m_pStat.get(); }
    CStrategyAnalysisDlg* GetAnalysisPane() const { return m_pAnalysis.get(); }
    // The K chart of the index below the statistics pane (child 348).
    CStrategyKChart* GetKChartPane() const { return m_pKChart.get(); }
    CColorCheckButton& GetKeepCheck() { return m_btnKeep; }
    // The command button of a control id (740-759), null for another id.
    CXTButton* GetCommandButton(UINT nId);
    CComboBox& GetAccountSelector() { return m_cbAccount; }
    CDatReportCtrl& GetGrid() const { return *m_pReport; }

    // ---- the views' operations
    void OnInitialUpdate() override;
    void SetViewData(DWORD dwViewData) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override;
    void ResetView() override;
    void ClearReport(CDatReportCtrl* pReport) override;
    int GetCheckColumn() override { return STRATEGYDEAL_COL_CHECK; }
    BOOL AcceptAccount(const AccInfo* pAccount) override;
    BOOL CanRestoreLastAccount() override { return FALSE; }
    BOOL OnAccountSelected(int nIndex, BOOL bRefresh) override;
    // The open interest of the chosen account as legs (button 757).
    BOOL MakeQueryRequests() override;
    int OnQueryResult(ITSResult* pResult) override;
    void OnQueryStateChanged(BOOL bFinished) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnRowAction(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChecked(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGridClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGridKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnValueChanged(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnOrderResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnOrderResultList(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteLegMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void PickSymbol(int nDeal);
    void LayoutPanes();
    int StatPaneHeight() const;
    void RefreshGrid();
    void UpdateLegQuotes(const CString& symbol);
    void AnalysisAdd(CStrategyDealRec* pRow);
    void AnalysisRemove(CStrategyDealRec* pRow);
    void AnalysisUpdate(CStrategyDealRec* pRow, BOOL bRecalc);
    void Recalculate();
    void CommitVolume(CStrategyDealRec* pRow);
    void CommitPrice(CStrategyDealRec* pRow);
    BOOL IsRowChecked(const CStrategyDealRec* pRow) const;
    int SymbolDecimals(const CString& symbol) const;
    BOOL Fail(UINT nMessageId, CStrategyDealRec* pRow, UINT* pFailedId);

    static constexpr int kButtonCount = 13;
    // The kit's themed look with a focus mark (BS_XT_WINXP_COMPAT | BS_XT_SHOWFOCUS).
    static constexpr DWORD kButtonStyle = 0x1010;
    CXTButton m_btn[kButtonCount];
    CColorCheckButton m_btnKeep;
    CColorCheckButton m_btnSave;
    std::unique_ptr<CStrategyStatDlg> m_pStat;
    std::unique_ptr<CStrategyAnalysisDlg> m_pAnalysis;
    std::unique_ptr<CStrategyKChart> m_pKChart;
    CStrategyHistory* m_pHistory = nullptr;
    BOOL m_bBusy = FALSE;
    BOOL m_bQueryWait = FALSE;
    // The card views the strategy buttons refer to (page view indexes) and the buttons.
    std::vector<int> m_strategyRefs;
    std::vector<std::unique_ptr<CXTButton>> m_strategyButtons;
    void ReadStrategyButtons(CXTPPropExchange* pPX);
    void CreateStrategyButtons();
    BYTE m_bCheckToggle = 1;
    BOOL m_bKeepValue = FALSE;
    int m_nGridTop = 0;
    // Client references of sent legs -> their unique order keys, until the
    // broker's answer.
    std::map<CString, CString> m_pending;
};
