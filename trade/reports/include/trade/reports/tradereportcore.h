#pragma once
// CTradeReportCore: the body of the trade report. On its host window it
// keeps the orders grid (6947) and the fills grid (6948) of one account of
// the active trading service, one market at a time, with the tool band above
// them: account box (1275), query button (6677), cancel-checked button (740),
// fills button (741) and the market buttons (1178 stock, 1179 futures and
// options, 1180 overseas). The host forwards its messages: WM_SIZE, WM_COMMAND,
// WM_NOTIFY of the grids, the mouse on the splitter, 0x539 (a query
// answered), 0x563 (query again), 0x496 (trade notice) and WM_VT_ORDER_RESULT
// (an order action answered).
//
// Actions from the rows (cancel, change quantity, change price) and from the
// checked rows go through one pipeline (RunAction): the orders are taken,
// edited in the trade library's change dialog when the action needs it and
// sent once with CDealMgr::SendOrder; every answer, also a failed or lost
// one, makes the report query again, so what the broker booked is shown.
// While a send waits for its answers a second action is refused.
#include "dizi/variantbutton.h"
#include "qvreport/datreportctrl.h"
#include "trade/reports/pendingaccounts.h"
#include "trade/reports/reportcontroller.h"
#include "trade/reports/reportlayoutstyle.h"
#include "trade/reports/reportmodedata.h"
#include "win32/afxwin.h"
#include "kit/xtbutton.h"
#include "win32/ctrl.h"
#include "win32/menu.h"

#include <map>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Messages of the report windows.
enum : UINT {
    WM_TRADEREPORT_DONE = 0x539,     // lParam: the grid tag of the answered query
    WM_TRADEREPORT_REQUERY = 0x563,  // wParam: the sending window; lParam: market code (0 any)
    WM_TRADEREPORT_NOTICE = 0x496,   // lParam: a TradeNotice
    WM_TRADEREPORT_SORTCOLUMN = 0x698, // wParam: a column's item index; lParam: whether it sorts
};

// Control ids of a report host.
enum : UINT {
    IDC_REPORT_ORDERS = 6947,
    IDC_REPORT_FILLS = 6948,
    IDC_REPORT_ACCOUNT = 1275,
    IDC_REPORT_QUERY = 6677,
    IDC_REPORT_CANCEL_CHECKED = 740,
    IDC_REPORT_FILLS_BUTTON = 741,
    IDC_REPORT_CHECK_MENU = 742,
    IDC_REPORT_MARKET_STOCK = 1178,
    IDC_REPORT_MARKET_FUTOPT = 1179,
    IDC_REPORT_MARKET_OVERSEAS = 1180,
};

// Command: lay the report out anew in its current layout.
enum : UINT { ID_REPORT_RELAYOUT = 6496 };

// Check menu commands.
enum : UINT { ID_REPORT_CHECK_BUY = 58230, ID_REPORT_CHECK_SELL = 58231, ID_REPORT_CHECK_ALL = 58232, ID_REPORT_UNCHECK_ALL = 58233 };

// Timers of the report host: the new-row flags of the orders and fills grids.
// Timers of the report host: the new-row flags of the orders and fills
// grids (the pending accounts' indicator flashes on REPORT_TIMER_PENDING).
enum : UINT_PTR { REPORT_TIMER_ORDERS_FLAGS = 9240, REPORT_TIMER_FILLS_FLAGS = 9241 };
// How long new rows stay flagged (ms).
constexpr UINT kReportFlagMillis = 3000;

class CTradeReportCore;
class CStockTradeRec;

// The check-menu button: a button with a pop-up menu of commands, each
// mapped to an operation of the report core; a small tick glyph at its
// right end tells that it drops a menu.
class CCheckMenuButton : public CXTButton {
public:
    using Operation = void (CTradeReportCore::*)();
    CCheckMenuButton();
    ~CCheckMenuButton() override;
    CMenu& GetMenu() { return m_menu; }
    // Empties the menu and the command table.
    void ResetMenu();
    void AddCommand(UINT id, const CString& text, Operation op);
    // The operation of a command id, null for another id.
    Operation Find(UINT id) const;
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

private:
    CMenu m_menu;
    std::map<UINT, Operation> m_commands;
};

// Statuses of an order action.
enum : int {
    REPORT_ACTION_SENT = 1,          // sent and the main frame told
    REPORT_ACTION_EMPTY = 2,         // nothing to send
    REPORT_ACTION_FAILED = 3,        // the change dialog was cancelled or the send refused
    REPORT_ACTION_SENT_NO_FRAME = 4, // sent; no main frame to tell
    REPORT_ACTION_NO_ORDER = 5,      // no order could be taken
    REPORT_ACTION_INVALID = 6,       // not an order action
    REPORT_ACTION_NONE = 10,         // the action needs orders and there were none (message shown)
    REPORT_ACTION_BUSY = 11,         // a send still waits for its answers (message shown)
    REPORT_ACTION_NOT_SENT = 0,      // the action sends nothing
    REPORT_ACTION_EDITED = 8,        // edited (or nothing to edit) and ready to send
    REPORT_ACTION_UNEDITED = 9,      // a one-order change with another count of orders
};

// The account box's drop-down list as wide as its widest account text
// (never narrower than it is).
void WidenReportAccountList(CWnd* host, CComboBox& box);

// The window under the mouse cursor (the grid a tip is asked for).
HWND ReportGridUnderCursor();

// The main frame of a window opens a trade-view address ("Q:<service>:...",
// the views of a sent order); FALSE without a main frame to take it.
BOOL OpenTradeViewOfWindow(CWnd* pWnd, const CString& text);

// The order actions' steps the trade and the quick report share.
// Empties a grid: a virtual one loses its rows; one holding records deletes
// the orders its records were given with the rows; the header sort is reset.
void ClearReportGrid(CDatReportCtrl& grid);
// A copy of a record's order that remembers its row and record.
std::unique_ptr<CReportOrder> ReportRecordOrder(CStockTradeRec& record, int row);
// The orders of the records whose cell in the check column is checked.
void TakeCheckedReportRecords(CDatReportCtrl& grid, int checkColumn, std::vector<std::unique_ptr<CReportOrder>>& batch);
// The trade-view library's detail window of a record's order (stock and
// futures markets; none for overseas orders).
void OpenReportRecordDetail(int market, const CStockTradeRec* record, CWnd* host);
// The editing step before a send: REPORT_ACTION_EDITED, _FAILED (a change
// dialog cancelled) or _UNEDITED (not a one-order change, or no trade library).
int EditReportOrders(int action, std::vector<std::unique_ptr<CReportOrder>>& batch, CWnd* host);
// The deal manager's kind of order for an action of `count` orders.
int ReportSendOrderKind(int action, size_t count);
// Sends the orders: the deal manager's answer and the count it sent.
std::pair<int, int> SendReportOrders(int action, const std::vector<std::unique_ptr<CReportOrder>>& batch, HWND owner,
                                     HWND frameMgr);

class CTradeReportCore : public IReportOwner, public IReportAccountList {
public:
    // `modeData` (the main frame's; may be null: one grid) is not owned.
    CTradeReportCore(CWnd* host, CTradeReportModeData* modeData);
    ~CTradeReportCore() override;
    CTradeReportCore(const CTradeReportCore&) = delete;
    CTradeReportCore& operator=(const CTradeReportCore&) = delete;

    // Makes the controls on the host (`closeButton`: also the close button
    // of the report pane), registers the host for trade notices and
    // re-query requests and lays it out in the current layout. OnDestroy
    // undoes it.
    BOOL Create(BOOL closeButton = FALSE);
    // What Create does after the controls are made, in this order: the
    // market buttons at their picture size (their captions stand in for
    // pictures), the indicator with its two icons, the close button (1
    // made, 0 hidden and disabled), then OnInit (registration for trade
    // notices and re-query requests, the tool rows, the grids, the check
    // menu, the market buttons' checked state).
    void InitMarketButtonImages();
    void InitIndicatorIcons();
    void CreateCloseButton(BOOL create);
    BOOL OnInit();
    // Unregisters the host, empties the accounts and the grids, kills the
    // report's timers.
    void OnDestroy();
    CWnd* GetHostWnd() const { return m_pHost; }
    // The settings the layout comes from (may be null: the orders grid alone).
    CTradeReportModeData* GetModeData() const { return m_pModeData; }

    // ---- accounts and markets
    // The accounts of a service (kinds 0-4); an account of the current one
    // stays selected. Then the market of the selection is shown and queried
    // quietly.
    void ReloadAccounts(const char* tsid, BOOL connected);
    // Fills the list and the account box from the service (not connected:
    // empties them and the grids); the pending accounts are kept while
    // listed.
    void LoadAccounts(const char* tsid, BOOL connected);
    int GetAccountCount() const;
    BOOL SelectAccount(const char* account, int kind);
    static BOOL IsStockAccount(int kind) { return kind == 0 || kind == 1 || kind == 4; }
    static BOOL IsFutOptAccount(int kind) { return kind == 0 || kind == 2; }
    static BOOL IsOverseasAccount(int kind) { return kind == 0 || kind == 3; }
    // 0 stock, 1 futures and options, 2 overseas: the market whose grids are
    // built, and the market asked for (the styles set both at start).
    int GetShownMarket() const { return m_nShownMarket; }
    void SetShownMarket(int market) { m_nShownMarket = market; }
    int GetChosenMarket() const { return m_nChosenMarket; }
    void SetChosenMarket(int market) { m_nChosenMarket = market; }
    int GetMarketCode() const { return m_nChosenMarket >= 0 && m_nChosenMarket <= 2 ? m_nChosenMarket + 1 : -1; }
    // The grids and controllers of a market (0, 1 or 2; another value builds nothing).
    void BuildMarketGrids(int market) { BuildGrids(market); }
    void BuildStockGrids() { BuildGrids(REPORT_MARKET_STOCK); }
    void BuildFutOptGrids() { BuildGrids(REPORT_MARKET_FUTOPT); }
    void BuildOverseasGrids() { BuildGrids(REPORT_MARKET_OVERSEAS); }
    // The chosen market's button checked, the others not.
    void UpdateMarketButtons();
    // Out of virtual mode (a grid holding records loses its rows and their
    // orders), the header's sort reset, redrawn.
    void ClearGrid(CDatReportCtrl& grid);
    void OnMarketButton(int market);
    void OnAccountChange();
    // Whether a market button is shown (accounts of at least two markets).
    BOOL IsMarketButtonShown(int market) const;

    // ---- queries
    void Refresh(BOOL quiet);
    // The argument of the last Refresh: FALSE only for the query button.
    BOOL GetQuietQuery() const { return m_bQuiet; }
    // The waiting queries of both grids are cancelled.
    void CancelPendingQueries();
    void OnQuery();
    // Button 740: the checked orders are cancelled.
    void OnCancelChecked();
    void OnRequestDone(int gridTag);
    // A trade notice (0x496: the kind in wParam, the record in lParam): the
    // shown account's grids follow it; another listed account of the service
    // is queued as pending and the indicator flashes. Returns 1.
    BOOL OnTradeNotify(int kind, const TradeNotice* notice);
    // What a notice asks (may queue a pending account and start the
    // indicator).
    ReportNoticeClass ClassifyTradeNotify(int kind, const TradeNotice* notice);
    // The session's notices (0x46E): kind 3 with event 18 "state service",
    // kind 8 with the service's login flag; a login reloads the accounts, a
    // logout empties them. 1 when it acted.
    BOOL OnLoginNotify(WPARAM kind, const void* data);
    // Command 652: the first pending account is shown.
    void OnNotifyIconClick();
    const std::vector<CAccountKey>& GetPendingAccounts() const { return m_pending.GetKeys(); }
    BOOL IsIndicatorFlashing() const { return m_pending.IsFlashing(); }

    // ---- IReportAccountList
    BOOL IsListedAccount(const CAccountKey& key) override;
    BOOL IsShownAccount(const CAccountKey& key) override;
    BOOL HasMarketAccounts(int market) override;
    BOOL IsQueryRunning() const;

    // ---- layout: 0 orders only, 1 stacked, 2 side by side
    int GetLayout() const;
    // Stores the layout, lays the host out anew in it and queries again.
    void SetLayout(int layout);
    // The three styles, stored under their layout values; the current one.
    void CreateLayoutStyles();
    CTradeReportLayoutStyle* GetLayoutStyle() const;
    // Command 6496: the current style's rows again, the buttons' presence,
    // the splitter from the settings, everything placed.
    void RebuildLayout();
    void OnSize(int cx, int cy);
    // WM_SIZE as it comes: nothing while minimised.
    void OnSize(UINT type, int cx, int cy);
    // The host's painting, and the splitter under the mouse (host
    // coordinates) and its drag.
    void OnPaint();
    BOOL OnLButtonDown(CPoint pt);
    BOOL OnMouseMove(CPoint pt);
    BOOL OnLButtonUp(CPoint pt);
    CRect GetOrdersRect() const;
    CRect GetFillsRect() const;
    CRect GetSplitterRect() const;
    CCtrlLayout& GetCtrlLayout() { return m_layout; }
    // The width a tool control is made with (0 for another id).
    int GetDesignWidth(int id) const;
    // Market buttons shown for accounts of two or three markets, each
    // enabled when its market has accounts; the indicator shown for more
    // than one account. The tool rows take the same flags.
    void UpdatePresence();
    // Enables or disables every control of the report (0x70A).
    void EnableControls(BOOL enable);

    // ---- commands and grid events
    BOOL OnCommand(UINT id, UINT code);
    BOOL OnNotify(NMHDR* hdr, LRESULT* result);
    // A grid's question whether the point (its client coordinates) takes a
    // hit: 1 over a link cell of the orders grid (the hand cursor).
    LRESULT OnRowHit(int code, const POINT* point);
    // A grid's question for the tip of the cell under the point (its client
    // coordinates) of `grid` (0x565): the orders grid's, then in a layout
    // with fills the fills grid's; -1 for none.
    LRESULT OnToolTip(HWND grid, const POINT* point, TOOLINFO* info);
    // A grid's question for the record index of a shown row (0x566: the row
    // in wParam, lParam 0 the orders grid, else the fills grid); 0 for row 0
    // or without a controller.
    LRESULT OnRecordIndexQuery(WPARAM row, LPARAM fills);
    // A header's sort column (0x698: the column's item index in wParam,
    // whether it sorts in lParam): the fills controller takes it, then the
    // orders controller, whose answer is returned (-1 without one).
    LRESULT OnSortColumn(WPARAM column, LPARAM sortable);
    void OnCheckCommand(UINT id);
    // The check menu under its button; runs the chosen command. Returns it (0 none).
    UINT ShowCheckMenu();
    void CheckBuyRows() { OnCheckCommand(ID_REPORT_CHECK_BUY); }
    void CheckSellRows() { OnCheckCommand(ID_REPORT_CHECK_SELL); }
    void CheckAllRows() { OnCheckCommand(ID_REPORT_CHECK_ALL); }
    void UncheckAllRows() { OnCheckCommand(ID_REPORT_UNCHECK_ALL); }
    CCheckMenuButton& GetCheckMenuButton() { return m_btnCheckMenu; }

    // ---- new rows: after each answer the rows it brought are selected for a
    // few seconds (timer 9240 orders, 9241 fills).
    void FlagNewRows(int gridTag);
    void OnTimer(UINT_PTR id);
    unsigned GetNewRowsMark(int gridTag) const { return gridTag == REPORT_GRID_FILLS ? m_nFillsMark : m_nOrdersMark; }
    // Whether a row of a grid is among the new rows flagged now (until its
    // timer lets them go).
    BOOL IsRowFlagged(int gridTag, int row) const;

    // ---- order actions
    // Runs action 6901, 6902, 6903, 6906 or 6918 on the order of an
    // orders-grid row, or (row -1) on the checked rows (the action button:
    // 6901). Another action of the report's (6904-6909, 6952) sends nothing
    // (REPORT_ACTION_NOT_SENT); an id that is none REPORT_ACTION_INVALID.
    // A failed send queries nothing. Returns the status. `record`, a row of
    // an orders grid holding records (not in virtual mode), gives the order
    // in place of `row`.
    int RunAction(int action, int row, CStockTradeRec* record = nullptr);
    // Button 740: action 6901 on the rows checked in a check column (a grid
    // holding records reads the column's cells; virtual rows their marks).
    int CancelCheckedOrders(int checkColumn);
    // The row command of the orders grid (its action-cell notification):
    // the row's cancel, change or pre-order take-back through RunAction,
    // or its order detail; TRUE when it was the orders grid's.
    BOOL OnRowCommand(NMHDR* hdr, LRESULT* result);
    // The editing step of an action on its batch: 8 ready to send (6901,
    // 6906, 6918 as they are; 6902, 6903 confirmed in the trade library's
    // change dialog, or an overseas price change, which needs none), 3 the
    // dialog cancelled, 9 not edited (another action, another count than
    // one order for a change, or no trade library).
    int EditOrders(int action, std::vector<std::unique_ptr<CReportOrder>>& batch);
    // Sends the batch with CDealMgr::SendOrder in the action's kind, with
    // the confirmation the orders' markets ask for: its return value and
    // the count it reports sent.
    std::pair<int, int> SendOrders(int action, const std::vector<std::unique_ptr<CReportOrder>>& batch);
    int OnOrderResult(const struct VTOrderResult* result);
    int GetWaitingAnswers() const { return m_nWaiting; }
    // Told the "Q:..." text of a sent order (the main frame's trade view).
    void SetTradeViewOpener(std::function<void(const CString&)> opener) { m_openTradeView = std::move(opener); }

    CTradeReportController* GetOrdersController() const { return m_orders.get(); }
    CTradeReportController* GetFillsController() const { return m_fills.get(); }
    CDatReportCtrl& GetOrdersGrid() { return m_gridOrders; }
    CDatReportCtrl& GetFillsGrid() { return m_gridFills; }
    CComboBox& GetAccountBox() { return m_comboAccount; }
    CButton& GetQueryButton() { return m_btnQuery; }

    // ---- services for the controllers
    // The request block of the selected account (or of the listed account
    // of a key) for a service object, made by the trade library; FALSE
    // without such an account or when the library refuses. The first also
    // releases the object when no account is selected.
    BOOL BuildAccountRequest(ITSObject* object, VTP_ACCOUNT_INFO* block) override;
    BOOL BuildAccountRequestFor(ITSObject* object, const CAccountKey& key, VTP_ACCOUNT_INFO* block) override;
    // An order read from an answer gets the active service when it has none
    // (TRUE when set), its market and currency names from the service's
    // settings (FALSE without them) and its account's texts from the list
    // (FALSE when the account is not listed).
    BOOL FillServiceId(COrder* order);
    BOOL FillMarketInfo(COrder* order);
    BOOL FillAccountName(COrder* order);

    // ---- IReportOwner
    // Not found (no selection, or the box out of step with the list): an
    // empty record (all 0, kind -1) and FALSE.
    BOOL GetCurrentAccount(VTP_ACCOUNT_INFO* account) override;
    ITSObject* GetServiceObject() override;
    long GetTradingDate(int tradeType) override;
    BOOL SendAsyncRequest(ITSRequest* request, int gridTag) override;
    BOOL CheckResult(ITSRequest* request, ITSResult** result) override;
    void BroadcastRefresh(int marketCode) override;
    void CompleteOrder(CReportOrder* order) override;
    HWND GetOwnerHwnd() override { return m_pHost ? m_pHost->GetSafeHwnd() : nullptr; }

private:
    struct Account;
    void BuildGrids(int market);
    void ApplyMarketOfSelection();
    void UpdateButtons() { UpdateMarketButtons(); }
    void Arrange();
    void UpdateItem(int id, BOOL visible, BOOL enabled);
    void EnableQueryButtons(BOOL enable);
    void ShowMessage(UINT id, UINT flags);
    // The action's steps, between the process log's start and end lines.
    int RunActionSteps(int action, int row, CStockTradeRec* record, int checkColumn);
    // The checked orders of an orders grid holding records: every row with
    // an order whose cell in the check column is checked.
    void TakeCheckedRecords(int checkColumn, std::vector<std::unique_ptr<CReportOrder>>& batch);
    // An action cell of an orders grid holding records (command `id` of the
    // notified row); TRUE when the notification's answer becomes 1.
    BOOL OnRecordRowCommand(UINT id, CStockTradeRec* record, int row);
    void OpenRecordDetail(const CStockTradeRec* record);
    void BuildCheckMenu();
    // A check-menu command on an orders grid holding records.
    void CheckRecordRows(UINT id);
    void EndFlags(int gridTag);
    void ResetMarks();
    void RedrawHost();
    // A notice's reaction on the grids (action 2 or 3).
    BOOL MergeNotice(int action, unsigned flags, const TradeNotice* notice);

    CWnd* m_pHost;
    CTradeReportModeData* m_pModeData;
    CDatReportCtrl m_gridOrders;
    CDatReportCtrl m_gridFills;
    CComboBox m_comboAccount;
    CButton m_btnQuery;
    CButton m_btnCancelChecked;
    CButton m_btnFills;
    CCheckMenuButton m_btnCheckMenu;
    unsigned m_nOrdersMark = 0;         // the newest stamp flagged in each grid
    unsigned m_nFillsMark = 0;
    unsigned m_nFlagFrom[2] = {0, 0};   // per grid (orders, fills): the flagged stamps start above it
    BOOL m_bFlagOn[2] = {FALSE, FALSE};
    CButton m_btnMarket[3];
    CStatic m_lblOrders;
    CStatic m_lblFills;
    CVariantButton m_btnClose;          // the report pane's close glyph
    CCtrlLayout m_layout;
    std::map<int, std::shared_ptr<CTradeReportLayoutStyle>> m_styles;
    CReportPendingAccounts m_pending {m_pHost, this};
    std::vector<Account> m_accounts;
    std::unique_ptr<Account> m_current;
    CString m_tsid;
    int m_nShownMarket = 0;
    int m_nChosenMarket = 0;
    // A change of market or account always queries again.
    const BOOL m_bQueryAfterSwitch = TRUE;
    BOOL m_bQuiet = FALSE;
    std::shared_ptr<CTradeReportController> m_orders;
    std::shared_ptr<CTradeReportController> m_fills;
    BOOL m_bCheckAll = FALSE;
    int m_nWaiting = 0;                 // answers of sent actions still to come
    std::function<void(const CString&)> m_openTradeView;
};
