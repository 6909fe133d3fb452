#pragma once
// CQuickReportCore: the body of the quick report, the day's orders or fills
// of one account of the active trading service, one market and one grid at
// a time. Its host is a CQuickReportPane; the host's parent owns the settings
// (CQuickReportModeData), whose report kind fixes the market, the grid shown
// (orders 6947 or fills 6948) and one of two column sets:
//
//   kind  market                grid    set      form toggle gives
//    0    stock                 orders  first     2
//    2    stock                 orders  second    0
//    1    stock                 fills   first    16
//   16    stock                 fills   second    1
//   11    futures and options   orders  first    15
//   15    futures and options   orders  second   11
//   12    futures and options   fills   first    18
//   18    futures and options   fills   second   12
//    9    overseas              orders  first    14
//   14    overseas              orders  second    9
//   10    overseas              fills   first    17
//   17    overseas              fills   second   10
//
// Any other kind shows the kind-0 columns, queries nothing and routes no grid
// event. When the accounts are loaded the first account of the kind's market
// is selected; afterwards the market follows the selected account, and a
// change of market rewrites the market part of the kind (grid and column set
// stay). Queries, trade notices and grid events go to the controller of the
// grid the kind shows; the second-set orders kinds query the fills too.
//
// Order actions from the rows (cancel, change quantity or price, cancel the
// checked rows) are confirmed and sent as in the trade report: the orders are
// taken, edited in the trade library's change dialog when the action needs
// it and sent once with CDealMgr::SendOrder; every answer makes the report
// query again.
#include "qvreport/datreportctrl.h"
#include "trade/reports/pendingaccounts.h"
#include "trade/reports/ctrllayout.h"
#include "trade/reports/reportcontroller.h"
#include "trade/reports/tradereportcore.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/menu.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CQuickReportModeData;
class CStockTradeRec;
class CQuickReportCore;

// Messages and controls of the quick report beside those of the trade report.
enum : UINT {
    WM_QUICKREPORT_RELAYOUT = 6496,        // command: rebuild the layout of the current kind
    IDC_QUICKREPORT_FORM = 745,            // the form toggle button
    IDC_QUICKREPORT_ORDERS = 6947,
    IDC_QUICKREPORT_FILLS = 6948,
    WM_QUICKREPORT_SORTCOLUMN = 0x698,     // wParam, lParam: the sort column of the kind's grid
};

// A window that owns a quick report's settings (the mode-15 pane, the mini
// trade's report tab). The core asks its host's parent for it.
class IQuickReportOwner {
public:
    virtual CQuickReportModeData* GetQuickReportModeData() = 0;

protected:
    virtual ~IQuickReportOwner() = default;
};

// The layout of one report kind: which tool controls show, where the grid
// goes and which of its columns show in what order.
class CQuickReportLayoutStyle {
public:
    explicit CQuickReportLayoutStyle(CQuickReportCore* core) : m_pCore(core) {}
    virtual ~CQuickReportLayoutStyle() = default;

    CQuickReportCore* GetCore() const { return m_pCore; }
    CWnd* GetOwnerWnd() const;
    CQuickReportModeData* GetModeData() const;

    // The rows again after the kind changed, their flags applied, the column
    // set and trimming of the market.
    virtual void Rebuild() = 0;
    // A quick report has no splitter: painting, pressing and dragging do
    // nothing, and there is no ratio to load or keep.
    virtual void OnPaint() = 0;
    virtual BOOL OnLButtonDown(UINT flags, CPoint pt) = 0;
    virtual BOOL OnMouseMove(UINT flags, CPoint pt) = 0;
    virtual BOOL LoadPaneRatio() = 0;
    virtual BOOL SavePaneRatio() = 0;
    // Appends the kind's tool row and grid row to the core's layout.
    virtual void BuildRows() = 0;
    // The first set-up: grids emptied (or made where their placeholders
    // are), the controls disabled and hidden as the rows say.
    virtual void Initialize() = 0;
    // Places the tool row and the grid in `rc` (the host's client area); its
    // top moves down as they take their room.
    virtual void Arrange(CRect& rc) = 0;
    virtual void ShowStockColumns() = 0;
    virtual void ShowFutOptColumns() = 0;
    virtual void ShowOverseasColumns() = 0;
    // Whether the number cells of the kind's grid show their trailing zeros
    // cut, for the core's built market.
    virtual void TrimStockNumbers() = 0;
    virtual void TrimFutOptNumbers() = 0;
    virtual void TrimOverseasNumbers() = 0;
    // The column set and the trimming of the core's built market.
    void ShowMarketColumns();
    void TrimMarketNumbers();

private:
    CQuickReportCore* m_pCore;
};

class CQuickReportGridLayoutStyle : public CQuickReportLayoutStyle {
public:
    CQuickReportGridLayoutStyle(CQuickReportCore* core, int kind) : CQuickReportLayoutStyle(core), m_nKind(kind) {}
    int GetKind() const { return m_nKind; }
    void Rebuild() override;
    void OnPaint() override {}
    BOOL OnLButtonDown(UINT, CPoint) override { return FALSE; }
    BOOL OnMouseMove(UINT, CPoint) override { return FALSE; }
    BOOL LoadPaneRatio() override { return TRUE; }
    BOOL SavePaneRatio() override { return TRUE; }
    void BuildRows() override;
    void Initialize() override;
    void Arrange(CRect& rc) override;
    void ShowStockColumns() override;
    void ShowFutOptColumns() override;
    void ShowOverseasColumns() override;
    void TrimStockNumbers() override;
    void TrimFutOptNumbers() override;
    void TrimOverseasNumbers() override;
    // The columns (item indexes, in shown order) of a kind's grid in a market.
    static std::vector<int> ColumnsOf(int market, int kind);
    // Whether a kind shows the fills grid in a market (the orders grid else).
    static bool ShowsFillsIn(int market, int kind);
    // The width and height a tool control of the row is made with (0 for a
    // control the row takes as it finds it).
    static CSize DesignSize(int id);
    static constexpr int kToolHeight = 24;
    // Where the last arrangement put the tool row and the grid.
    CRect GetToolRect() const { return m_rcTool; }
    CRect GetGridRect() const { return m_rcGrid; }

private:
    void ShowColumns(CDatReportCtrl& grid, const std::vector<int>& columns);
    // The grid this kind shows in the core's built market.
    CDatReportCtrl& KindGrid(int market);
    // The controls shown, hidden, enabled and disabled from the rows.
    void ApplyFlags();
    // The row's controls left to right, wrapped onto further lines, for a
    // pane too narrow even for their smallest widths; returns the height.
    int WrapRow(CCtrlLayoutRow& row, const CRect& rc);
    int m_nKind;
    CRect m_rcTool, m_rcGrid;
};

class CQuickReportCore : public IReportOwner, public IReportAccountList {
public:
    explicit CQuickReportCore(CWnd* host);
    ~CQuickReportCore() override;
    CQuickReportCore(const CQuickReportCore&) = delete;
    CQuickReportCore& operator=(const CQuickReportCore&) = delete;

    // ---- report kinds
    static bool IsOrdersKind(int kind);
    static bool IsFillsKind(int kind);
    static bool IsSecondSetKind(int kind);
    // The market of a kind (0 stock, 1 futures and options, 2 overseas; 0 for any other value).
    static int MarketOfKind(int kind);
    // The kind of a market's grid and column set.
    static int KindFor(int market, bool fills, bool secondSet);
    // The kind the form toggle turns a kind into (the same value when it has none).
    static int PartnerKind(int kind);

    // The settings of the host's parent; null without one.
    CQuickReportModeData* GetModeData() const;
    // The report kind of the settings, 0 without settings.
    int GetReportKind() const;
    void SetReportKind(int kind);

    // One style per kind, made once.
    void CreateLayoutStyles();
    // The style of the current kind (kind 0's for a kind without one).
    CQuickReportLayoutStyle* GetLayoutStyle() const;

    // Makes the controls on the host, registers the host for trade notices
    // and re-query requests and lays out the current kind. OnDestroy undoes it.
    BOOL OnInit();
    void OnDestroy();

    // ---- accounts and markets
    // The accounts of a service; the first account of the kind's market is
    // selected (else the one selected before, when listed), the market
    // follows it and a quiet query runs.
    void ReloadAccounts(const char* tsid, BOOL connected);
    int GetAccountCount() const;
    static BOOL IsStockAccount(int kind) { return kind == 0 || kind == 1 || kind == 4; }
    static BOOL IsFutOptAccount(int kind) { return kind == 0 || kind == 2; }
    static BOOL IsOverseasAccount(int kind) { return kind == 0 || kind == 3; }
    int GetBuiltMarket() const { return m_nBuiltMarket; }
    int GetChosenMarket() const { return m_nChosenMarket; }
    // The market sent between report windows: chosen market plus one, or -1.
    int GetMarketCode() const { return m_nChosenMarket >= 0 && m_nChosenMarket <= 2 ? m_nChosenMarket + 1 : -1; }
    void OnMarketButton(int market);
    void OnAccountChange();
    void UpdateMarketButtons();

    // ---- queries
    // Nothing while the host is hidden or the trade library delays queries.
    void Refresh(BOOL quiet);
    void OnQuery();
    void OnRequestDone(int gridTag);
    BOOL IsQueryRunning() const;
    BOOL GetQuiet() const { return m_bQuiet; }
    // A trade notice (0x496: the notice kind in wParam, the record in lParam):
    // the shown account's grid of the report kind follows it; another listed
    // account waits and the indicator flashes.
    void OnTradeNotify(int kind, const TradeNotice* notice);
    // Command 652: the first waiting account is shown.
    void OnNotifyIconClick();
    // The session's notices (0x46E) of a trading service: a login reloads
    // its accounts, a logout stops the queries, the waiting accounts and
    // empties the list. 1 when it acted.
    BOOL OnLoginNotify(WPARAM kind, const void* data);
    // The queries still running are dropped with their controllers.
    void CancelPendingQueries();
    // Button 740: the checked orders of the orders kinds are cancelled.
    void OnCancelChecked();
    const std::vector<CAccountKey>& GetPendingAccounts() const { return m_pending.GetKeys(); }
    BOOL IsIndicatorFlashing() const { return m_pending.IsFlashing(); }

    // ---- IReportAccountList
    BOOL IsListedAccount(const CAccountKey& key) override;
    BOOL IsShownAccount(const CAccountKey& key) override;
    BOOL HasMarketAccounts(int market) override;

    // ---- layout
    void ToggleForm();
    // Command 6496: the style of the current kind lays the host out again.
    void RebuildLayout();
    void OnSize(int cx, int cy);

    // ---- commands and grid events
    BOOL OnCommand(UINT id, UINT code);
    BOOL OnNotify(NMHDR* hdr, LRESULT* result);
    LRESULT OnRowHit(int code, const POINT* point);
    // The tip of the cell under the point of the kind's grid (0x565); -1 for none.
    LRESULT OnToolTip(HWND grid, const POINT* point, TOOLINFO* info);
    // A grid's question for the record index of a shown row (0x566: the row
    // in wParam, lParam 0 the orders grid, else the fills grid); 0 for row 0
    // or without a controller.
    LRESULT OnRecordIndexQuery(WPARAM row, LPARAM fills);
    // 0x698: the sort column of the grid the kind shows; -1 for another kind.
    LRESULT OnSortColumn(WPARAM column, LPARAM sortable);
    void OnCheckCommand(UINT id);
    UINT ShowCheckMenu();
    void OnTimer(UINT_PTR id);
    // Whether a row of a grid is among the new rows flagged now (until its
    // timer lets them go).
    BOOL IsRowFlagged(int gridTag, int row) const;

    // ---- order actions (as the trade report's)
    // The logged pipeline of an action on a row (-1: the checked orders); an
    // orders grid holding records gives the record's own order.
    int RunAction(int action, int row, CStockTradeRec* record = nullptr);
    // The editing step of an action on its batch: 8 ready to send (a cancel,
    // or a confirmed change), 3 the change dialog cancelled, 9 not edited (an
    // action without editing, a change of another count than one order, or
    // no trade library).
    int EditOrders(int action, std::vector<std::unique_ptr<CReportOrder>>& batch);
    // Notification 1376 of the orders grid: the command of the clicked cell
    // (RunRowCommand), in the orders kinds only.
    void OnRowCommand(NMHDR* hdr, LRESULT* result);
    // A row's command: 6901, 6902, 6903 and 6918 run their action, 6914
    // opens the order's detail; any other command does nothing (status 0).
    int RunRowCommand(int action, int row);
    int OnOrderResult(const struct VTOrderResult* result);
    int GetWaitingAnswers() const { return m_nWaiting; }
    // The kind CDealMgr::SendOrder is given for an action on `count` orders:
    // 6901 cancel, 6902 quantity, 6903 price, 6904 new, 6906 one cancel (a
    // cancel of several orders), 6909 3, 6918 pre-order; any other id is its
    // own kind.
    static int SendOrderKind(int action, size_t count);
    // Sends the batch once with CDealMgr::SendOrder in the action's kind,
    // with the confirmation any order's market asks for (the overseas word
    // included): its return value and the count it reports sent.
    std::pair<int, int> SendOrders(int action, const std::vector<std::unique_ptr<CReportOrder>>& batch);

    // ---- parts the styles and the host use
    CWnd* GetHostWnd() const { return m_pHost; }
    CTradeReportController* GetOrdersController() const { return m_orders.get(); }
    CTradeReportController* GetFillsController() const { return m_fills.get(); }
    // The controller of the grid the kind shows (null for another kind).
    CTradeReportController* GetShownController() const;
    CDatReportCtrl& GetOrdersGrid() { return m_gridOrders; }
    CDatReportCtrl& GetFillsGrid() { return m_gridFills; }
    CComboBox& GetAccountBox() { return m_comboAccount; }
    CButton& GetQueryButton() { return m_btnQuery; }
    CCheckMenuButton& GetCheckMenuButton() { return m_btnCheckMenu; }
    CButton& GetCancelCheckedButton() { return m_btnCancelChecked; }
    CButton& GetFormButton() { return m_btnForm; }
    CButton& GetMarketButton(int market) { return m_btnMarket[market]; }
    CCtrlLayout& GetCtrlLayout() { return m_layout; }

    // ---- services for the controllers
    // The request block of the selected account for a service object, made
    // by the trade library: any answer but 0 counts as made (the first also
    // releases the object when no account is selected). For the listed
    // account of a key only the library's plain yes counts.
    BOOL BuildAccountRequest(ITSObject* object, VTP_ACCOUNT_INFO* block) override;
    BOOL BuildAccountRequestFor(ITSObject* object, const CAccountKey& key, VTP_ACCOUNT_INFO* block) override;
    // Out of virtual mode, the header's sort reset, redrawn.
    void ClearGrid(CDatReportCtrl& grid);
    // An order read from an answer gets the active service when it has none
    // (TRUE when set), its market and currency names from the service's
    // settings (FALSE without them) and its account's texts from the list
    // (FALSE when the account is not listed).
    BOOL FillServiceId(COrder* order);
    BOOL FillMarketInfo(COrder* order);
    BOOL FillAccountName(COrder* order);

    // ---- IReportOwner
    BOOL GetCurrentAccount(VTP_ACCOUNT_INFO* account) override;
    ITSObject* GetServiceObject() override;
    long GetTradingDate(int tradeType) override;
    BOOL SendAsyncRequest(ITSRequest* request, int gridTag) override;
    BOOL CheckResult(ITSRequest* request, ITSResult** result) override;
    void BroadcastRefresh(int marketCode) override;
    void CompleteOrder(CReportOrder* order) override;
    HWND GetOwnerHwnd() override { return m_pHost ? m_pHost->GetSafeHwnd() : nullptr; }

private:
    void BuildGrids(int market);
    void ApplyMarket();
    BOOL MarketFromLayout();
    void MarketFromSelectedAccount();
    BOOL SelectFirstAccountOfMarket(int market);
    BOOL SelectAccount(const char* account, int kind);
    void LoadAccounts(const char* tsid, BOOL connected);
    void UpdateMarketButtonPresence();
    void UpdateIndicatorPresence();
    void BuildCheckMenu();
    void CheckBuyOrders() { OnCheckCommand(ID_REPORT_CHECK_BUY); }
    void CheckSellOrders() { OnCheckCommand(ID_REPORT_CHECK_SELL); }
    void CheckAllOrders() { OnCheckCommand(ID_REPORT_CHECK_ALL); }
    void UncheckAllOrders() { OnCheckCommand(ID_REPORT_UNCHECK_ALL); }
    // The grid of a controller shown again after a notice merged into it
    // (the orders grid with the style's column set and number trims).
    void RepopulateAfterNotice(CTradeReportController* c);
    void RedrawHost();
    void Arrange();
    void ShowMessage(UINT id, UINT flags);
    int RunActionSteps(int action, int row, CStockTradeRec* record);
    // An orders grid holding records: the command of the notified row's
    // record (6901, 6902, 6906, 6918 run, 6914 the detail, 6903 nothing);
    // TRUE when the notification's answer becomes 1.
    BOOL OnRecordRowCommand(UINT id, CStockTradeRec* record, int row);
    void OpenRecordDetail(const CStockTradeRec* record);
    void TakeCheckedRecords(int checkColumn, std::vector<std::unique_ptr<CReportOrder>>& batch);
    void FlagNewRows(int gridTag);
    void EndFlags(int gridTag);
    void ResetMarks();

    CWnd* m_pHost;
    std::map<int, std::shared_ptr<CQuickReportLayoutStyle>> m_styles;
    CCtrlLayout m_layout;
    CDatReportCtrl m_gridOrders;
    CDatReportCtrl m_gridFills;
    CComboBox m_comboAccount;
    CButton m_btnQuery;
    CCheckMenuButton m_btnCheckMenu;
    // The check menu's commands and the operations they run.
    std::map<UINT, void (CQuickReportCore::*)()> m_checkCommands;
    CButton m_btnCancelChecked;
    CButton m_btnMarket[3];
    CButton m_btnForm;
    std::vector<VTP_ACCOUNT_INFO> m_accounts;
    std::unique_ptr<VTP_ACCOUNT_INFO> m_current;
    CString m_tsid;
    unsigned m_nOrdersMark = 0;
    unsigned m_nFillsMark = 0;
    unsigned m_nFlagFrom[2] = {0, 0};   // per grid (orders, fills): the flagged stamps start above it
    BOOL m_bFlagOn[2] = {FALSE, FALSE};
    int m_nBuiltMarket = 0;
    int m_nChosenMarket = 0;
    std::shared_ptr<CTradeReportController> m_orders;
    std::shared_ptr<CTradeReportController> m_fills;
    BOOL m_bQuiet = FALSE;
    BOOL m_bCheckAll = FALSE;
    int m_nWaiting = 0;
    CReportPendingAccounts m_pending {m_pHost, this};
};
