#pragma once
// The data controllers of the order and fill report grids. A controller sends
// the day's order or fill query of the selected account through the
// trade-service proxy, keeps the answer's raw records and feeds its grid in
// virtual mode: the grid holds one template row and a row count, and the
// order of a row is read from its raw record whenever the row is drawn,
// clicked or asked for text. Controllers sort rows by what their columns
// show, keep the rows' check marks, say which order actions a row offers and
// re-read their lists when a trade notice names their account.
#include "trade/reports/reportorder.h"
#include "trade/reports/reportrows.h"
#include "win32/cstring.h"
#include "win32/types.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class CDatReportCtrl;
class ITSObject;
class ITSRequest;
class ITSResult;
class ITSResultList;
class ITSResultOrderMatch;
class RAZRecord;
struct CAccountKey;
struct CActionArg;
struct VTP_ACCOUNT_INFO;

// Markets of the report windows.
enum : int { REPORT_MARKET_STOCK = 0, REPORT_MARKET_FUTOPT = 1, REPORT_MARKET_OVERSEAS = 2 };
// Grid tags of the completion message 0x539.
enum : int { REPORT_GRID_ORDERS = 0, REPORT_GRID_FILLS = 1 };

// An order read from a report gets the active trading service's id (the
// report's own service when none is active) unless it has one; FALSE when it
// kept its own.
BOOL FillReportOrderServiceId(COrder* order, const CString& reportService);
// An order read from a report gets its market fields, exchange name
// (overseas) and currency name from its service's markets; the trade type it
// was booked with stays. FALSE without the service's configuration.
BOOL FillReportOrderMarketInfo(COrder* order);
// Order actions of the report rows.
enum : int {
    REPORT_ACT_CANCEL = 6901,
    REPORT_ACT_CHANGE_VOL = 6902,
    REPORT_ACT_CHANGE_PRICE = 6903,
    REPORT_ACT_DETAIL = 6914,
    REPORT_ACT_CANCEL_PREORDER = 6918,
};

// A trade notification as the trade connection relays it (message 0x496,
// at most 384 bytes; the notification kind is the message's wParam): the
// service, the account and the orders it names. A one-order notice (kind 5)
// names an order by its order number and order id; a several-order notice
// (kind 4) lists up to six orders by their order ids.
struct TradeNotice {
    static constexpr int kMaxOrders = 6;   // the id list holds at most six orders
    static constexpr int kListValues = 76, kListIds = 100;   // where a several-order notice lists its orders
    char tsid[32];
    char account[32];
    int accountKind;
    int reserved;
    int value;          // one-order notices: the query's first value; several: the count of ids
    char orderNo[20];   // one-order notices: the order number
    char key2[20];      // one-order notices: the second key (futures and options)
    char oid[32];       // one-order notices: the order id
    int fillFlag;       // one-order notices: the order has fills
    int fillValue1;
    int fillValue2;
    int reserved2;
    int action;         // one-order notices: the action code
    char tail[384 - 168];

    // The number of orders a several-order notice names: its count, never
    // more than the id list holds (0 for a negative count).
    int ListedOrders() const { return value < 0 ? 0 : value > kMaxOrders ? kMaxOrders : value; }
    // The value and the order id (at most 31 characters) of listed order i.
    int ListedValue(int i) const;
    CString ListedId(int i) const;
    // Lists order i of a several-order notice (the count is the caller's).
    void SetListed(int i, int listValue, const char* id);
};
static_assert(sizeof(TradeNotice) == 384);
static_assert(offsetof(TradeNotice, value) == 72 && offsetof(TradeNotice, orderNo) == 76);
static_assert(offsetof(TradeNotice, key2) == 96 && offsetof(TradeNotice, oid) == 116);
static_assert(offsetof(TradeNotice, fillFlag) == 148 && offsetof(TradeNotice, action) == 164);

// Notification kinds of 0x496 that the reports merge: orders added or changed
// (several, by id) and one order changed or filled.
enum : int { TRADE_NOTICE_ORDERS = 4, TRADE_NOTICE_ONE_ORDER = 5 };

// A sort key: a time, a text, (unused), an integer, a price in millionths.
// Keys of different kinds order by kind; the empty key is the time 0.
using ReportSortKey = std::variant<time_t, CString, std::int64_t, std::int64_t, std::int64_t>;
inline ReportSortKey SortTime(time_t t) { return ReportSortKey(std::in_place_index<0>, t); }
// A text key holds the text in the edition's code page (Big5 or GB2312), so
// texts order as the edition orders its characters (Big5: by strokes), not
// by Unicode's radicals.
ReportSortKey SortText(const CString& s);
inline ReportSortKey SortInt(std::int64_t v) { return ReportSortKey(std::in_place_index<3>, v); }
inline ReportSortKey SortPrice(VTPrice p) { return ReportSortKey(std::in_place_index<4>, p.Micros()); }
// a < b in ascending order.
bool ReportSortLess(const ReportSortKey& a, const ReportSortKey& b);

// The order of a row: its line (0, or 1 for the second leg of a two-leg
// order) and a copy of the order.
struct ReportRowOrder {
    int code = 0;
    std::shared_ptr<CReportOrder> order;
};

// What a controller asks of the report body that owns it.
class IReportOwner {
public:
    // The account selected in the body's account box; FALSE without one.
    virtual BOOL GetCurrentAccount(VTP_ACCOUNT_INFO* account) = 0;
    // The service object of the active trading service, with a reference; null without.
    virtual ITSObject* GetServiceObject() = 0;
    // The trading date (yyyymmdd) the service books orders of a trade type
    // on (4 stock, 199 overseas); today without one.
    virtual long GetTradingDate(int tradeType) = 0;
    // Starts a request; its completion is posted to the owner as 0x539 with the grid tag.
    virtual BOOL SendAsyncRequest(ITSRequest* request, int gridTag) = 0;
    // The request's answer when its result code is 0 (with a reference);
    // otherwise the error is shown and FALSE returned.
    virtual BOOL CheckResult(ITSRequest* request, ITSResult** result) = 0;
    // Asks the other report windows to query again (market code 1, 2, 3).
    virtual void BroadcastRefresh(int marketCode) = 0;
    // Completes an imported order (service id, account text).
    virtual void CompleteOrder(CReportOrder* order) = 0;
    // The window that owns the grids.
    virtual HWND GetOwnerHwnd() = 0;
    // The account block of a request of the service object for the selected
    // account (a query), or for the listed account of a notice's key (a
    // single-order look-up); FALSE: nothing is sent. By default the account
    // as selected.
    virtual BOOL BuildAccountRequest(ITSObject* object, VTP_ACCOUNT_INFO* block);
    virtual BOOL BuildAccountRequestFor(ITSObject* object, const CAccountKey& key, VTP_ACCOUNT_INFO* block);

protected:
    virtual ~IReportOwner() = default;
};

class CTradeReportController : public IReportRowSource {
public:
    CTradeReportController(CDatReportCtrl* grid, IReportOwner* owner, int market, int gridTag);
    ~CTradeReportController() override;
    CTradeReportController(const CTradeReportController&) = delete;
    CTradeReportController& operator=(const CTradeReportController&) = delete;

    int GetMarket() const { return m_nMarket; }
    int GetGridTag() const { return m_nGridTag; }
    CDatReportCtrl* GetGrid() const { return m_pGrid; }

    // ---- queries
    // Sends the day's query of the selected account (quiet: not asked by the
    // user). FALSE, nothing sent, without an account of this market or a
    // service; a running query of this grid is cancelled first.
    BOOL Query(BOOL quiet);
    // The answer of the running query (message 0x539): the rows are replaced
    // by the answer's records. A failed answer leaves the rows as they were.
    BOOL OnQueryResult();
    // Loads the records of a list (a reference is taken) and gives the grid
    // its template row and row count; the sort in force is applied again.
    BOOL LoadList(ITSResultList* list);
    // A trade notice for this grid's account. UpdateOrder takes the one order
    // of the notice (fill grids: its fills, when the notice says it has any),
    // AddOrders each listed order, from the proxy's single-order look-up and
    // merges them into the rows; an order that cannot be fetched or merged
    // makes the grid query its whole list again, quietly. FALSE when the
    // notice names another account or nothing, or the fills grid is not
    // concerned; TRUE when the rows were merged or a query sent.
    virtual BOOL UpdateOrder(const TradeNotice* notice);
    virtual BOOL AddOrders(const TradeNotice* notice);
    // Merges an order record into the rows: it replaces the record of the
    // same order (which keeps its row's check while it can be cancelled) or
    // comes first in the list as a new row. Fill grids: MergeFill adds a
    // fill that is not listed yet. The record must live while the rows show
    // it. A sorted grid places it by its key; nothing is re-sorted. FALSE
    // without a list or record.
    BOOL MergeRecord(const RAZRecord* record);
    BOOL MergeFill(const RAZRecord* record);
    // Gives the grid the template row and the row count (after merges) and
    // repopulates it; the rows go to the trade centre as the day's orders or
    // fills of this market, for the charts that mark them.
    void GiveTemplate();
    // Hands copies of the rows' orders to the trade centre (query kind 0 for
    // the orders grid, 1 for the fills grid).
    void PublishDeals();
    // Whether a query was sent whose answer has not been read yet.
    BOOL IsQueryRunning() const;
    // Cancels the query still waiting for its answer; the rows stay.
    void CancelQuery();
    // The tip of the cell under `point` of this controller's grid (`grid`
    // must be its window, unless TakesTipOfAnyWindow): the cell's text, in
    // `info`; the tool's identity, -1 for no tip.
    INT_PTR GetToolTip(HWND grid, CPoint point, TOOLINFO* info);
    void ClearRows();

    // ---- new rows: each record carries the stamp of the answer that first
    // brought it (0: it was there when the account was first listed).
    // ResetNewRows makes the next answer the new starting point.
    void ResetNewRows() { m_bBaseline = TRUE; }
    unsigned GetRowStamp(int row) const;
    unsigned GetLastStamp() const { return m_nStamp; }

    // ---- rows
    int GetRowCount() const;
    int GetRecordCount() const { return static_cast<int>(m_slots.size()); }
    std::optional<ReportRowOrder> GetRowValue(int row);
    std::shared_ptr<CReportOrder> GetRowOrder(int row, int* leg) override;
    void OnTemplateDestroyed(CQuickQueryRow* row) override;
    int GetRowCheck(int row) override;
    // The check column shows the row's check mark; another check column
    // (the overseas long-life column) shows the order's own state, read only.
    int GetCellCheck(int row, int column, BOOL* editable) override;
    // The check column of the second line of a two-leg order has no box.
    BOOL HasCellCheckbox(int row, int column) override;
    int GetRowAction(int row, int column, int button, CActionArg* entry) override;
    // The number of a row's order: the row itself; futures and options: the
    // place of the row's order among the orders shown (the record when the
    // rows are in list order), so both lines of a two-leg order give one.
    virtual int GetRecordIndex(int row) const;
    CString GetCellText(const COrder* order, int column, int code);

    // ---- sorting: the column (its item index) and the header's state
    // (1 ascending, -1 descending, 0 list order). A sortable column is
    // taken; one past the grid's last keyed column (futures and options)
    // makes the rows unkeyed (-1). Always 1.
    int SetSortColumn(int column, BOOL sortable);
    int GetSortColumn() const { return m_nSortColumn; }
    void Sort(int status);
    int GetSortStatus() const { return m_nSortStatus; }
    // A click on the grid's header (a column's item index and the header's
    // sort state); the grids of this set sort through their sort
    // notification and take nothing more from it.
    virtual void OnHeaderClick(int column, int status) {
        (void)column;
        (void)status;
    }

    // ---- checks and actions (order grids; fill grids have none)
    virtual int GetCheckColumn() const = 0;
    virtual int GetActionColumn() const { return -1; }
    virtual int GetLinkColumn() const { return -1; }
    virtual int GetDetailColumn() const { return -1; }
    // all: every checkable row gets `value`; otherwise checkable buy rows
    // (value TRUE) or sell rows (value FALSE) are checked and the others of
    // the two sides unchecked.
    void CheckRows(BOOL value, BOOL all);
    BOOL IsRowChecked(int row) const;
    BOOL ToggleRowCheck(int row);
    // Copies of the checked orders (first lines only); FALSE at a row
    // without an order.
    BOOL GetCheckedOrders(std::vector<std::unique_ptr<CReportOrder>>& orders);
    // Button `button` of the action or detail column for a row order: 1 and
    // the entry filled when offered, 0 when not, -1 without an entry.
    virtual int GetActionState(int column, int button, CActionArg* entry, const ReportRowOrder& value) const;
    // The action under a click of the row's action or detail cell (x inside
    // the cell, measured in buttons of `buttonWidth`): its command id, 0 none.
    int HitTestAction(int row, int column, int x, int buttonWidth);
    BOOL IsLinkCell(int column, int row);
    BOOL IsRowLink(int row, int column) override { return IsLinkCell(column, row); }
    // Whether the point (grid client coordinates) lies on a link cell.
    BOOL HitTestLink(CPoint point);
    // A click on a link cell (the grid's notification -54): opens the
    // message of the row's order; nothing for a cell that is no link.
    void OnLinkClick(const XTP_NM_REPORTRECORDITEM* item);
    // The order detail of a row (action 6914): opens the trade-view
    // library's detail window on a copy of the row's order. FALSE when the
    // market has no order detail or nothing was opened.
    BOOL OpenOrderDetail(int row);

protected:
    struct RecordSlot {
        int checked = 0;
        const RAZRecord* record = nullptr;
        unsigned stamp = 0;
    };
    struct LegRow {
        int leg = 0;
        int record = 0;
    };

    // Whether a tip is looked for in the own grid at the point whatever
    // window the hit was found in (the quick report's grids).
    virtual BOOL TakesTipOfAnyWindow() const { return FALSE; }
    virtual BOOL AcceptsAccount(int kind) const = 0;
    virtual ITSRequest* CreateRequest(ITSObject* object, BOOL quiet) = 0;
    virtual BOOL TakeList(ITSResult* result, ITSResultList** list) = 0;
    virtual BOOL Import(CReportOrder& order, const RAZRecord* record) const = 0;
    virtual CQuickQueryRow* MakeTemplate() = 0;
    virtual ReportSortKey GetSortKey(const CReportOrder& order, int column) const = 0;
    virtual BOOL IsTwoLegRecord(const CReportOrder&) const { return FALSE; }
    // Shows the message of the order of a link cell; by default in the
    // trade-view library's message window.
    virtual void ShowOrderMessage(CReportOrder& order);
    virtual BOOL HasLegs() const { return FALSE; }
    // The last column item index a sort may key (-1: any column).
    virtual int LastSortColumn() const { return -1; }
    // Whether the grid shows no rows from the moment a query starts until
    // its answer is read (the stock and overseas fills).
    virtual BOOL EmptiesAtQuery() const { return FALSE; }
    // The read-only state of a check column other than the check column.
    virtual BOOL GetOrderCellCheck(const CReportOrder&, int) const { return FALSE; }
    // The member that tells a record's order apart from the other orders of
    // the day (its order number); 0: the whole record tells it.
    virtual int IdentityMember() const { return 0; }
    bool SameIdentity(const RAZRecord* a, const RAZRecord* b) const;
    std::uint64_t IdentityHash(const RAZRecord* r) const;
    // For each slot of the new answer, the old slot of the same order (-1 new).
    std::vector<int> MatchOld(const std::vector<RecordSlot>& old) const;
    // Puts the slots of a new answer in the order the grid lists them
    // (the answer's own order unless a market lists otherwise).
    virtual void ArrangeSlots() {}
    // A notice for this grid's account: a quiet query of the whole list.
    BOOL RequeryFor(const TradeNotice* notice);
    // Whether a notice names the shown account (its block into `account`).
    BOOL IsShownAccount(const TradeNotice* notice, VTP_ACCOUNT_INFO* account) const;
    // The single-order look-ups of the market (null: the market has none and
    // notices query the list again): the notice's one order, or its listed
    // order i; with fills for fill grids.
    virtual ITSResultOrderMatch* FetchOne(ITSObject*, const VTP_ACCOUNT_INFO&, const TradeNotice&) { return nullptr; }
    virtual ITSResultOrderMatch* FetchListed(ITSObject*, const VTP_ACCOUNT_INFO&, const TradeNotice&, int) {
        return nullptr;
    }
    // Merges what a look-up gave: the order (order grids) or its fills.
    BOOL MergeMatch(ITSResultOrderMatch* match);
    // Whether the grid takes each order of a several-order notice as soon as
    // it is merged (stock orders), rather than all of them once at the end;
    // and whether it then shows its first row after repopulating (the quick
    // report) or before.
    virtual BOOL ShowsEachListedMerge() const { return FALSE; }
    virtual BOOL ScrollsAfterRepopulate() const { return FALSE; }
    // One listed order merged: the grid takes the new rows and shows its first row.
    void ShowListedMerge();
    // Inserts a new record as the first of the list, keyed into a sorted view.
    void InsertFirst(const RAZRecord* record);
    // Puts record `index` at the place of its key in the sorted view.
    void PlaceSorted(int index);
    int FindRecord(const RAZRecord* record) const;
    void ReleaseKept();
    // A row's permitted actions come from its order.
    BOOL IsCheckableRecord(int record) const;
    BOOL ImportRecord(int record, CReportOrder& order) const;
    int RecordOfRow(int row, int* leg) const;
    void RebuildLegs();
    void MergeSorted(const std::vector<RecordSlot>& old, const std::vector<int>& oldOf,
                     const std::vector<int>& oldSorted, const std::vector<ReportSortKey>& oldKeys);

    CDatReportCtrl* m_pGrid;
    IReportOwner* m_pOwner;
    int m_nMarket;
    int m_nGridTag;
    ITSRequest* m_pRequest = nullptr;
    ITSResultList* m_pList = nullptr;
    std::vector<RecordSlot> m_slots;
    std::vector<int> m_sorted;          // record indexes in sorted order (empty: list order)
    std::vector<ReportSortKey> m_keys;  // the sort key of each record (sorted lists)
    int m_nKeyColumn = -1;              // the column m_keys belong to
    std::vector<LegRow> m_legs;         // display rows of futures and options grids
    int m_nSortColumn = -1;
    int m_nSortStatus = 0;
    BOOL m_bQuiet = FALSE;               // the running query is a quiet one
    BOOL m_bAwaiting = FALSE;            // a query was sent and its answer not yet read
    BOOL m_bBaseline = TRUE;             // the next answer's records are not new
    unsigned m_nStamp = 0;               // the stamp of the last answer that brought new records
    CQuickQueryRow* m_pTemplate = nullptr;   // owned by the grid
    std::vector<ITSResultOrderMatch*> m_kept;  // look-up answers whose records the rows show
};

class CStockOrderController : public CTradeReportController {
public:
    CStockOrderController(CDatReportCtrl* grid, IReportOwner* owner)
        : CTradeReportController(grid, owner, REPORT_MARKET_STOCK, REPORT_GRID_ORDERS) {}
    int GetCheckColumn() const override { return 2; }
    int GetActionColumn() const override { return 3; }
    int GetLinkColumn() const override { return 11; }
    int GetDetailColumn() const override { return 18; }
    int GetActionState(int column, int button, CActionArg* entry, const ReportRowOrder& value) const override;

protected:
    ITSResultOrderMatch* FetchOne(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                  const TradeNotice& notice) override;
    ITSResultOrderMatch* FetchListed(ITSObject* object, const VTP_ACCOUNT_INFO& account, const TradeNotice& notice,
                                     int i) override;
    int IdentityMember() const override;
    BOOL AcceptsAccount(int kind) const override;
    ITSRequest* CreateRequest(ITSObject* object, BOOL quiet) override;
    BOOL TakeList(ITSResult* result, ITSResultList** list) override;
    BOOL Import(CReportOrder& order, const RAZRecord* record) const override;
    CQuickQueryRow* MakeTemplate() override;
    ReportSortKey GetSortKey(const CReportOrder& order, int column) const override;
    BOOL ShowsEachListedMerge() const override { return TRUE; }
};

class CFutOptOrderController : public CTradeReportController {
public:
    CFutOptOrderController(CDatReportCtrl* grid, IReportOwner* owner)
        : CTradeReportController(grid, owner, REPORT_MARKET_FUTOPT, REPORT_GRID_ORDERS) {
        m_nSortColumn = 0;
    }
    int GetCheckColumn() const override { return 1; }
    int GetActionColumn() const override { return 2; }
    int GetLinkColumn() const override { return 10; }
    int GetDetailColumn() const override { return 16; }
    int GetActionState(int column, int button, CActionArg* entry, const ReportRowOrder& value) const override;

protected:
    ITSResultOrderMatch* FetchOne(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                  const TradeNotice& notice) override;
    ITSResultOrderMatch* FetchListed(ITSObject* object, const VTP_ACCOUNT_INFO& account, const TradeNotice& notice,
                                     int i) override;
    int IdentityMember() const override;
    BOOL AcceptsAccount(int kind) const override;
    ITSRequest* CreateRequest(ITSObject* object, BOOL quiet) override;
    BOOL TakeList(ITSResult* result, ITSResultList** list) override;
    BOOL Import(CReportOrder& order, const RAZRecord* record) const override;
    CQuickQueryRow* MakeTemplate() override;
    ReportSortKey GetSortKey(const CReportOrder& order, int column) const override;
    // A spread the broker keeps as one contract is one line.
    BOOL IsTwoLegRecord(const CReportOrder& order) const override {
        return order.IsTwoLeg() && !order.IsSpreadContract();
    }
    BOOL HasLegs() const override { return TRUE; }
    int LastSortColumn() const override { return 16; }
};

class CStockMatchController : public CTradeReportController {
public:
    CStockMatchController(CDatReportCtrl* grid, IReportOwner* owner)
        : CTradeReportController(grid, owner, REPORT_MARKET_STOCK, REPORT_GRID_FILLS) {}
    int GetCheckColumn() const override { return 8; }

protected:
    BOOL EmptiesAtQuery() const override { return TRUE; }
    ITSResultOrderMatch* FetchOne(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                  const TradeNotice& notice) override;
    ITSResultOrderMatch* FetchListed(ITSObject* object, const VTP_ACCOUNT_INFO& account, const TradeNotice& notice,
                                     int i) override;
    BOOL AcceptsAccount(int kind) const override;
    ITSRequest* CreateRequest(ITSObject* object, BOOL quiet) override;
    BOOL TakeList(ITSResult* result, ITSResultList** list) override;
    BOOL Import(CReportOrder& order, const RAZRecord* record) const override;
    CQuickQueryRow* MakeTemplate() override;
    ReportSortKey GetSortKey(const CReportOrder& order, int column) const override;
};

class CFutOptMatchController : public CTradeReportController {
public:
    CFutOptMatchController(CDatReportCtrl* grid, IReportOwner* owner)
        : CTradeReportController(grid, owner, REPORT_MARKET_FUTOPT, REPORT_GRID_FILLS) {
        m_nSortColumn = 0;
    }
    int GetCheckColumn() const override { return 8; }

protected:
    ITSResultOrderMatch* FetchOne(ITSObject* object, const VTP_ACCOUNT_INFO& account,
                                  const TradeNotice& notice) override;
    ITSResultOrderMatch* FetchListed(ITSObject* object, const VTP_ACCOUNT_INFO& account, const TradeNotice& notice,
                                     int i) override;
    BOOL AcceptsAccount(int kind) const override;
    ITSRequest* CreateRequest(ITSObject* object, BOOL quiet) override;
    BOOL TakeList(ITSResult* result, ITSResultList** list) override;
    BOOL Import(CReportOrder& order, const RAZRecord* record) const override;
    CQuickQueryRow* MakeTemplate() override;
    ReportSortKey GetSortKey(const CReportOrder& order, int column) const override;
    // A spread the broker keeps as one contract is one line.
    BOOL IsTwoLegRecord(const CReportOrder& order) const override {
        return order.IsTwoLeg() && !order.IsSpreadContract();
    }
    BOOL HasLegs() const override { return TRUE; }
    int LastSortColumn() const override { return 7; }
};

// Overseas orders: the waiting group (state 5) first, then the others, each
// newest first.
class CHKOrderController : public CTradeReportController {
public:
    CHKOrderController(CDatReportCtrl* grid, IReportOwner* owner)
        : CTradeReportController(grid, owner, REPORT_MARKET_OVERSEAS, REPORT_GRID_ORDERS) {}
    int GetCheckColumn() const override { return 0; }
    int GetActionColumn() const override { return 1; }
    int GetLinkColumn() const override { return 13; }
    int GetActionState(int column, int button, CActionArg* entry, const ReportRowOrder& value) const override;
    // Any notice of the account re-reads the whole list quietly: the
    // overseas service has no single-order look-up.
    BOOL UpdateOrder(const TradeNotice* notice) override { return RequeryFor(notice); }
    BOOL AddOrders(const TradeNotice* notice) override { return RequeryFor(notice); }

protected:
    int IdentityMember() const override;
    BOOL AcceptsAccount(int kind) const override;
    ITSRequest* CreateRequest(ITSObject* object, BOOL quiet) override;
    BOOL TakeList(ITSResult* result, ITSResultList** list) override;
    BOOL Import(CReportOrder& order, const RAZRecord* record) const override;
    CQuickQueryRow* MakeTemplate() override;
    ReportSortKey GetSortKey(const CReportOrder& order, int column) const override;
    void ArrangeSlots() override;
    // Overseas orders: a message box with the state code and text.
    void ShowOrderMessage(CReportOrder& order) override;
    // Column 19 is checked for an order good till a date (trade type 102).
    BOOL GetOrderCellCheck(const CReportOrder& order, int column) const override;
};

// Overseas fills, in the answer's order.
class CHKMatchController : public CTradeReportController {
public:
    CHKMatchController(CDatReportCtrl* grid, IReportOwner* owner)
        : CTradeReportController(grid, owner, REPORT_MARKET_OVERSEAS, REPORT_GRID_FILLS) {}
    int GetCheckColumn() const override { return 13; }
    // Any notice of the account re-reads the fills: the overseas notice
    // carries no fill flag.
    BOOL UpdateOrder(const TradeNotice* notice) override { return RequeryFor(notice); }
    BOOL AddOrders(const TradeNotice* notice) override { return RequeryFor(notice); }

protected:
    BOOL EmptiesAtQuery() const override { return TRUE; }
    BOOL AcceptsAccount(int kind) const override;
    ITSRequest* CreateRequest(ITSObject* object, BOOL quiet) override;
    BOOL TakeList(ITSResult* result, ITSResultList** list) override;
    BOOL Import(CReportOrder& order, const RAZRecord* record) const override;
    CQuickQueryRow* MakeTemplate() override;
    ReportSortKey GetSortKey(const CReportOrder& order, int column) const override;
};
