#pragma once
// The strategy tracking view of the trade page and its parts.
//
// Every strategy of the strategy history whose legs are index options
// ("TXO") or index futures ("FITX", "FIMTX") becomes a tracked strategy: a
// CTrackedStrategy (the first leg, with the other legs in `legs`) owned by a
// parent row of the view's tree, one child row per further leg. The legs'
// quotes follow the market; the strategy's profit and loss is
//   sum over legs of point value x (current price - entry price) x signed volume
// and its cell is coloured against the strategy's profit target T and loss
// limit L (red at T, pink from 80% of T, green at -L, light green from 80% of
// -L).
//
// The view docks five panes: the tree framed by the detail window (title,
// four command buttons, the total), the total window (the strategies'
// volumes per symbol against the open interest of the chosen futures and
// options account), the statistics and analysis panes with the payoff of the
// ticked strategies, and the K chart of the index. Changes to the history
// (deleting, editing) are made in memory; deleting tells the page (0x564),
// whose frame manager then reloads every tracking view.
#include "qvreport/datrecitem.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/reportdefs.h"
#include "qvreport/stocktraderec.h"
#include "qvtrade/order.h"
#include "trade/views/viewstrategytitlereport.h"
#include "win32/afxdlgs.h"

#include <memory>
#include <vector>

class CDeltaSpinBox;
class CStrategyAnalysisDlg;
class CStrategyHistory;
class CStrategyKChart;
class CStrategyRecord;
class CStrategyStatDlg;
class CViewStrategyTrack;
class CXTPReportRecordItem;
class CXTPReportRecordItemNumber;
class CXTPReportRecordItemText;

inline constexpr UINT kStrategyTrackTemplate = 424;
inline constexpr UINT kStrategyTrackDetailId = 364;
inline constexpr UINT kStrategyTrackTotalId = 365;
inline constexpr UINT kStrategyTrackTotalGridId = 6948;
inline constexpr UINT kStrategyRecordEditTemplate = 26014;
inline constexpr UINT kStrategyRecordEditGridId = 6948;

// Commands of the tracking view.
enum : UINT {
    IDC_STRATEGYTRACK_SEND = 200,          // the ticked strategies to the order entry
    IDC_STRATEGYTRACK_SEND_REVERSED = 201, // the same, sides reversed
    IDC_STRATEGYTRACK_DELETE = 202,        // delete the ticked strategies
    IDC_STRATEGYTRACK_CHECK_ALL = 203,     // tick every strategy
    IDC_STRATEGYTRACK_QUERY = 1101,        // query the account's open interest
};

// Row actions of a tracked strategy.
enum : int {
    STRATEGYTRACK_ACTION_DELETE = 6905,
    STRATEGYTRACK_ACTION_REVERSE = 6907,
    STRATEGYTRACK_ACTION_AGAIN = 6908,
    STRATEGYTRACK_ACTION_EDIT = 6917,
};

// Columns of the tree.
enum : int {
    STRATEGYTRACK_COL_CHECK = 0,
    STRATEGYTRACK_COL_DATE = 1,
    STRATEGYTRACK_COL_SYMBOL = 2,
    STRATEGYTRACK_COL_PRICE = 3,
    STRATEGYTRACK_COL_VOL = 4,
    STRATEGYTRACK_COL_PL = 5,
    STRATEGYTRACK_COL_EDIT = 6,
    STRATEGYTRACK_COL_DELETE = 7,
    STRATEGYTRACK_COL_AGAIN = 8,
    STRATEGYTRACK_COL_REVERSE = 9,
    STRATEGYTRACK_COL_STATUS = 10,
    STRATEGYTRACK_COL_COUNT = 11,
};

// The total of an empty tree.
inline constexpr double kStrategyTrackNoTotal = -2147483648.0;

// A tracked strategy: the first leg, with the strategy's own fields and the
// other legs. Prices: Price is the entry price, PriceNow the current one.
class CTrackedStrategy : public COrder {
public:
    time_t date = 0;              // the record's creation day at 00:00 local time; 0 none
    CString name;                 // the symbol's name
    std::int64_t strategyVol = 0; // the volume held in strategies (total window)
    double lossLimit = 0.0;       // 0 none
    double profitTarget = 0.0;    // 0 none
    double profitLoss = 0.0;      // last computed
    std::vector<COrder> legs;     // legs 2..n
    CString key;                  // the history record's key

    // The volume with its sign: negative for a sold leg.
    static std::int64_t SignedVol(const COrder& leg) { return leg.BS == VT_BS_SELL ? -leg.Vol : leg.Vol; }
};

// A row of the tree: a parent row holds its tracked strategy (owned by the
// view), child rows hold none.
class CTrackDetailRec : public CStockTradeRec {
    DECLARE_DYNAMIC(CTrackDetailRec)
public:
    CTrackDetailRec() = default;
    // The parent row of a strategy, ticked or not, with its buttons' action
    // lists (taken over) and one child row per further leg; a null strategy
    // leaves an empty row.
    CTrackDetailRec(BOOL bChecked, CTrackedStrategy* pStrategy, CActionArgs* pEdit, CActionArgs* pDelete,
                    CActionArgs* pAgain, CActionArgs* pReverse);
    DWORD EvenOddMode(int nRowIndex) override;
    BOOL AddLegRows();
    CTrackedStrategy* GetStrategy() const { return static_cast<CTrackedStrategy*>(GetOrder()); }
    BOOL IsRowChecked() const;
    void SetRowChecked(BOOL bChecked);
    CTrackDetailRec* GetLegRow(int nIndex);
    // Whether the row's price came from a live quote (its symbol was pooled
    // already when the row was built, or a quote has come since).
    BOOL m_bPriceSeen = FALSE;
    // Whether the strategy's legs are in the analysis pane.
    BOOL m_bInAnalysis = FALSE;
};

// ---- rules of tracked strategies
// The tree's eleven columns.
const SorvikFieldReport* StrategyTrackColumns();
// The profit-and-loss colours of a number cell (nothing for null).
void SetProfitLossColors(CXTPReportRecordItem* pItem, double profitTarget, double lossLimit, double profitLoss);
// The limit status text of a text cell (nothing for null).
void FormatLimitStatus(CXTPReportRecordItemText* pItem, double profitTarget, double lossLimit, double profitLoss);
// An index option or index futures symbol (the strategy order entry's rule).
BOOL IsTrackableSymbol(const CString& symbol);
// Subscribes a symbol in the quote pool and gives the pool's count of its
// holders (0 for an empty symbol or one the quote layer does not know); a
// count above 1 means it was pooled already, so its price is live.
int SubscribeLegSymbol(CViewStrategyTrack* pView, const CString& symbol);
// The value of one point of a leg's contract (1.0 when unknown).
double GetContractPointValue(const COrder& leg);
double CalcStrategyProfitLoss(const CTrackedStrategy& strategy);
// Builds and adds the tracked strategy of a record; FALSE when none of its
// legs can be tracked.
BOOL AddTrackedStrategy(CViewStrategyTrack* pView, const CStrategyRecord& record);
double CalcTotalProfitLoss(CViewStrategyTrack* pView);

// ---- the detail window: title, command buttons, tree, total
class CStrategyTrackDetail : public CWnd {
public:
    explicit CStrategyTrackDetail(CDatReportCtrl** ppReport) : m_ppReport(ppReport) {}
    ~CStrategyTrackDetail() override;
    BOOL Create(CWnd* pParent, UINT nID);
    void SetTotal(double dTotal);
    double GetTotal() const { return m_dTotal; }
    CString GetTotalText() const;
    const CRect& GetTreeRect() const { return m_rcTree; }
    CButton& GetButton(int nIndex) { return m_btn[nIndex]; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CDatReportCtrl* Tree() const { return m_ppReport ? *m_ppReport : nullptr; }
    CDatReportCtrl** m_ppReport;
    CFont m_font[4];  // text 12, digits 12, text 15, digits 15
    CRect m_rcTitle, m_rcTree, m_rcTotal;
    double m_dTotal = kStrategyTrackNoTotal;
    CButton m_btn[4];
};

// ---- the total window: the strategies' volumes against the open interest
class CStrategyTrackTotal : public CWnd {
public:
    CStrategyTrackTotal(CViewStrategyTrack* pView, CComboBox* pAccounts) : m_pView(pView), m_pAccounts(pAccounts) {}
    ~CStrategyTrackTotal() override;
    BOOL Create(CWnd* pParent, UINT nID);
    CDatReportCtrl* GetReport() const;
    BOOL ClearRows();
    // One row of a position (symbol, name, side, open interest in Vol,
    // strategies' volume in strategyVol, current price) and its price text.
    BOOL AddRow(const CTrackedStrategy& position, const CString& priceText);
    BOOL UpdatePrices(const CString& symbol);
    void Repopulate();
    CButton& GetQueryButton() { return m_btnQuery; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnDestroy();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    CViewStrategyTrack* m_pView;
    CComboBox* m_pAccounts;
    CFont m_font[4];
    CButton m_btnQuery;
    std::unique_ptr<CDatReportCtrl> m_pReport;
    CRect m_rcBand, m_rcReport;
};

// ---- the tracking view
class CViewStrategyTrack : public CViewStrategyTitleReport {
    DECLARE_DYNCREATE(CViewStrategyTrack)
public:
    CViewStrategyTrack();
    ~CViewStrategyTrack() override;

    // Rebuilds the tree from the strategy history (dropping the records
    // that can no longer be tracked); FALSE without a history.
    virtual BOOL Reload();
    BOOL RemoveStrategyRow(CTrackDetailRec* pRow);
    BOOL SendLegsToOrderEntry(const CTrackedStrategy& strategy, BOOL bReverse);
    BOOL SendCheckedToOrderEntry(BOOL bReverse);
    BOOL ApplyRecordEdit(CTrackDetailRec* pRow, const CTrackedStrategy& edited);
    static BOOL IsAllZero(const CTrackDetailRec* pRow);
    void SetAllChecks(BOOL bCheck);
    // Deletes one strategy after the question (the row's delete button).
    BOOL DeleteStrategy(CTrackDetailRec* pRow);
    // Deletes the ticked strategies after the question (command 202).
    BOOL DeleteCheckedStrategies();
    // Opens the edit page of a strategy and applies what it gives back.
    BOOL EditStrategy(CTrackDetailRec* pRow);
    // Removes the strategy of a row from the tree and from the history.
    BOOL ForgetStrategy(CTrackDetailRec* pRow);

    // The tree's rows, the updates of one symbol's quote.
    int GetStrategyCount() const;
    CTrackDetailRec* GetStrategyRow(int nIndex) const;
    // The parent row of the strategy with the history key (null when none).
    CTrackDetailRec* FindStrategyRow(const CString& key) const;
    BOOL UpdateTreePrices(const CString& symbol);
    void RefreshTree();
    void RefreshTotal();
    void AnalysisAdd(CTrackDetailRec* pRow);
    void AnalysisRemove(CTrackDetailRec* pRow);
    BOOL IsBusy() const { return m_bBusy; }

    // The store the view tracks: the one set here, else the frame manager's.
    void SetStrategyHistory(CStrategyHistory* pHistory) { m_pHistory = pHistory; }
    CStrategyHistory* GetStrategyHistory() const;

    CStrategyTrackDetail* GetDetailWnd() const { return m_pDetail.get(); }
    CStrategyTrackTotal* GetTotalWnd() const { return m_pTotal.get(); }
    CStrategyStatDlg* GetStatPane() const { return m_pStat.get(); }
    CStrategyAnalysisDlg* GetAnalysisPane() const { return m_pAnalysis.get(); }
    CStrategyKChart* GetKChartPane() const { return m_pKChart.get(); }
    CDatReportCtrl& GetTree() const { return *m_pReport; }

    // ---- the views' operations
    void OnInitialUpdate() override;
    void SetViewData(DWORD dwViewData) override;
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override;
    void ResetView() override;
    void ClearReport(CDatReportCtrl* pReport) override;
    int GetCheckColumn() override { return STRATEGYTRACK_COL_CHECK; }
    BOOL AcceptAccount(const AccInfo* pAccount) override;
    BOOL OnAccountSelected(int nIndex, BOOL bRefresh) override;
    BOOL MakeQueryRequests() override;
    int OnQueryResult(ITSResult* pResult) override;
    void OnQueryStateChanged(BOOL bFinished) override;
    void ClearRows();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnRowAction(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChecked(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    // A trade notification (wParam its kind, lParam the record): a fill or
    // a changed order of a listed account queries again.
    LRESULT OnTradeNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnRowActionMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Hands the legs to the order entry of the view's target (0x563); the
    // owner takes the list once it is posted. FALSE without owner or target.
    BOOL PostLegsToOrderEntry(std::unique_ptr<std::vector<COrder>> list);
    void LayoutPanes();
    int StatPaneHeight() const;
    void ReleaseStrategy(CTrackDetailRec* pRow);
    void Recalculate();

    std::unique_ptr<CStrategyTrackDetail> m_pDetail;
    std::unique_ptr<CStrategyTrackTotal> m_pTotal;
    std::unique_ptr<CStrategyStatDlg> m_pStat;
    std::unique_ptr<CStrategyAnalysisDlg> m_pAnalysis;
    std::unique_ptr<CStrategyKChart> m_pKChart;
    CStrategyHistory* m_pHistory = nullptr;
    BOOL m_bBusy = FALSE;
    BOOL m_bCheckAll = TRUE;
};

// ---- the edit page of a tracked strategy
class CStrategyRecordEditRec : public CStockTradeRec {
    DECLARE_DYNAMIC(CStrategyRecordEditRec)
public:
    CStrategyRecordEditRec() = default;
    // The strategy's row (its first leg) with a child row per further leg;
    // the rows point into the strategy, which they do not own.
    explicit CStrategyRecordEditRec(CTrackedStrategy* pStrategy);
    ~CStrategyRecordEditRec() override;
    BOOL AddLegRows(CTrackedStrategy* pStrategy);
};

class CStrategyRecordEditSetting : public CPropertyPage {
    DECLARE_DYNAMIC(CStrategyRecordEditSetting)
public:
    CStrategyRecordEditSetting(UINT nIDTemplate, const CTrackedStrategy& strategy);
    ~CStrategyRecordEditSetting() override;
    const CTrackedStrategy& GetEditedOrder() const { return *m_pEdited; }
    CDatReportCtrl* GetReport() const { return m_pReport.get(); }
    // A cell's committed value into the copy (1 entry price, 2 signed volume).
    void CommitCell(CStockTradeRec* pRow, int nColumn, double dValue);
    // Checks a limit box's text and keeps its value in the copy; with the
    // report an invalid value is told and the box keeps the focus.
    BOOL CommitLimit(UINT nID, BOOL bReport);
    int GetProfitTarget() const { return m_nProfit; }
    int GetLossLimit() const { return m_nLoss; }

    static constexpr int kLimitMax = 100000000;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnProfitKillFocus();
    void OnLossKillFocus();
    LRESULT OnCheckLimit(WPARAM wParam, LPARAM lParam);
    void OnValueChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    std::shared_ptr<CTrackedStrategy> m_pEdited;
    std::unique_ptr<CDatReportCtrl> m_pReport;
    std::unique_ptr<CDeltaSpinBox> m_spin[2];
    int m_nProfit = 0;
    int m_nLoss = 0;
};
