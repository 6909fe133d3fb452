#pragma once
// CViewTradeM: the multi-order grid. One view shows the orders of one tab of
// the order basket (CBucketOrderMgr); the customer edits them in the grid,
// ticks some and sends them as one batch. Every edit goes back into the tab
// through the store, which tells every registered window (0x5FE); the basket
// window hands those records to the views of the same tab (0x537, -23), so two
// grids on one tab stay in step. A view ignores the records it caused itself.
//
// Orders sent from the grid leave through CDealMgr::SendOrder. An order the
// broker accepted leaves the grid and the tab unless Keep orders is ticked; a
// kept row is a fresh order again, so the next send places it anew.
//
// Quantities: an order's volume is in shares (or contracts); whole-lot stock
// rows show it in lots. Switching a row between whole lots and odd shares
// keeps the number of shares when the new unit can carry it, and clears the
// volume otherwise: the digits are never reused in the other unit.
#include "kit/xtbutton.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/stocktraderec.h"
#include "trade/quick/qtbucket.h"
#include "trade/views/viewtrade.h"

#include <map>
#include <memory>
#include <vector>

struct AccInfo;
struct VTOrderResult;

// Controls of the view (form template 402).
enum : UINT {
    IDC_TRADEM_KEEP = 730,
    IDC_TRADEM_CHECK_ALL = 750,
    IDC_TRADEM_CLEAR_ALL = 751,
    IDC_TRADEM_MARKET_ALL = 752,
    IDC_TRADEM_SEND = 753,
    IDC_TRADEM_DELETE = 754,
    IDC_TRADEM_IMPORT = 758,
    IDC_TRADEM_EXPORT = 759,
    IDC_TRADEM_PLACE = 665,
    IDC_TRADEM_GRID = 6947,
};

// Item indexes of the grid's columns.
enum : int {
    TRADEM_COL_CHECK = 0,
    TRADEM_COL_DELETE = 1,
    TRADEM_COL_ACCOUNT = 2,
    TRADEM_COL_KIND = 3,
    TRADEM_COL_CREDIT = 4,
    TRADEM_COL_SIDE = 5,
    TRADEM_COL_MARKET = 6,
    TRADEM_COL_SYMBOL = 7,
    TRADEM_COL_PRICE_NOW = 8,
    TRADEM_COL_VOL = 9,
    TRADEM_COL_PRICE = 10,
    TRADEM_COL_CURRENCY = 11,
    TRADEM_COL_PT5 = 12,
    TRADEM_COL_SEND = 13,
    TRADEM_COL_COUNT = 14,
};

// What a column of a multi-order grid shows. Each grid lays its columns out
// from a table (TradeMPlan); a role the table does not hold has no column.
enum TradeMRole : int {
    TRADEM_ROLE_CHECK,
    TRADEM_ROLE_DELETE,      // the delete button (with the send button when the grid has no send column)
    TRADEM_ROLE_ACCOUNT,
    TRADEM_ROLE_KIND,        // order kind (TT)
    TRADEM_ROLE_CREDIT,      // credit type (OT)
    TRADEM_ROLE_SIDE,
    TRADEM_ROLE_MARKET,
    TRADEM_ROLE_SYMBOL,
    TRADEM_ROLE_PRICE_NOW,
    TRADEM_ROLE_VOL,
    TRADEM_ROLE_PRICE,       // price with its price-type button
    TRADEM_ROLE_CURRENCY,
    TRADEM_ROLE_PT5,
    TRADEM_ROLE_SEND,
    TRADEM_ROLE_CONTRACT,    // a futures or options contract, both legs of a two-leg order
    TRADEM_ROLE_CATEGORY,    // futures, options or their combinations
    TRADEM_ROLE_OFFSET,      // open, close or automatic
    TRADEM_ROLE_COND,        // ROD, IOC, FOK
    TRADEM_ROLE_DEALER,      // counterparty dealer of an emerging-market order
    TRADEM_ROLE_PLAIN_PRICE, // a price without a price-type button
    TRADEM_ROLE_GTC_BUTTON,
    TRADEM_ROLE_GTC_TYPE,
    TRADEM_ROLE_GTC_RULE,
    TRADEM_ROLE_GTC_PRICE,
    TRADEM_ROLE_GTC_TIME,
    TRADEM_ROLE_GTC_CHECK,
    TRADEM_ROLE_GTC_DATE,
    TRADEM_ROLE_SEARCH,      // a button that picks another contract for the row
};

// The columns of one grid: its column table and the role of each entry (an
// entry's item index is its position).
struct TradeMPlan {
    const SorvikFieldReport* columns = nullptr;
    const int* roles = nullptr;
    int count = 0;
    // The item index of a role's column; -1 when the grid has none.
    int Col(int role) const {
        for (int i = 0; i < count; ++i)
            if (roles[i] == role)
                return i;
        return -1;
    }
    int RoleAt(int item) const { return item >= 0 && item < count ? roles[item] : -1; }
};

// The good-till setting button of an overseas row.
inline constexpr int TRADEM_ACTION_GTC = 6909;
// The change-of-contract button of a futures and options row.
inline constexpr int TRADEM_ACTION_CONTRACT = 6952;

// The contract cell's text: the trade id, both legs for a two-leg order (a
// spread in its own form).
CString ContractText(const COrder& o);
// The quote ids a row of the order holds in the quote pool while it lives
// (its symbol, and the second leg of a two-leg order).
std::vector<CString> TradeMPoolSymbols(const COrder& o);
// The spread contract of a futures spread order ("TXFK6/L6.TF" for TXFK6.TF
// and TXFL6.TF), whose own quote prices it; empty for other orders and for
// legs that form none.
CString TradeMSpreadSymbol(const COrder& o);
// Whether a row cannot do without one of its pool symbols (a futures
// spread's own contract it can: the row is then priced from its legs).
BOOL TradeMPoolSymbolNeeded(const COrder& o, const CString& id);

// The dealers an emerging-market order may name as its counterparty (code
// and name), from the quote layer's dealer tables of the emerging market
// (its dealers, then those of the pioneer board), each code once.
std::vector<std::pair<CString, CString>> TradeMEmergingDealers();

// Posted by a view to itself: remove the row of a basket key (lParam, a
// CString the handler deletes) once the grid's click has ended.
inline constexpr UINT WM_TRADEM_REMOVE_ROW = WM_USER + 0x2E1;

// The most rows the orders handed to a view (0x537 -2 and -14) may fill.
inline constexpr int kTradeMMaxRows = 500;

// The volume cell: the count in the row's unit; an empty cell for none.
class CTradeMVolItem : public CDatRecItemComboSpin {
public:
    explicit CTradeMVolItem(double dValue) : CDatRecItemComboSpin(dValue, 0) {}
    CString GetCaption(CXTPReportColumn* pColumn) override;
};

// A row of the grid: it owns its order and knows the order's basket key.
class CTradeMRec : public CStockTradeRec {
public:
    CTradeMRec(BOOL bChecked, CActionArgs* pDelete, std::unique_ptr<COrder> order, CActionArgs* pSend,
               const CString& basketKey, const TradeMPlan* pPlan = nullptr);
    ~CTradeMRec() override;
    const CString& GetBasketKey() const { return m_strKey; }
    // The symbol's name as the quote layer gives it.
    void SetName(const CString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }

    // The cells from the order (all columns of the row's plan).
    virtual void BuildItems(int nDecimals);
    // The volume cell of the report library's layouts: the grid's own.
    CDatRecItemComboSpin* NewVolumeCell(double dValue, int nMaxChars) override;
    // The open/close check box (a futures row of a service whose trade
    // defaults ask for one) into the order: automatic when ticked, open when
    // not. FALSE when the row's open/close cell is no check box.
    BOOL TakeOffsetCheck();
    // The good-till cells written again from the order.
    void RefreshGtcCells();
    // The cell of a role (null when the row's grid has no such column).
    CXTPReportRecordItem* ItemOf(int role) const;
    const TradeMPlan& Plan() const;
    CDatRecItemCheck* CheckItem() const;
    CDatRecItemCombo* KindItem() const;
    CDatRecItemCombo* CreditItem() const;
    CDatRecItemCombo* SideItem() const;
    CReportRecordItemNumber* PriceNowItem() const;
    CTradeMVolItem* VolItem() const;
    CDatRecItemComboSpinButton* PriceItem() const;
    CDatRecItemCheck* PT5Item() const;
    CDatRecItemCombo* CondItem() const;
    CDatRecItemCombo* OffsetItem() const;
    CDatRecItemComboSpin* PlainPriceItem() const;
    // The number that the price cell (with or without its button) holds.
    CDatRecItemComboSpin* AnyPriceItem() const;
    // The unit of the volume cell: 1 for odd shares, overseas and derivatives,
    // 1000 for whole-lot stock rows.
    int VolUnit() const;

protected:
    // The open/close cell of a futures and options row.
    virtual CXTPReportRecordItem* NewOffsetCell(const COrder& o);

private:
    std::unique_ptr<COrder> m_order;
    CString m_strKey;
    CString m_strName;
    const TradeMPlan* m_pPlan;
    int m_nGtcDecimals = 2;   // of the row's prices, as its cells were built
};

class CViewTradeM : public CViewTrade {
    DECLARE_DYNCREATE(CViewTradeM)
    friend struct TradeMFutOptRules;
public:
    CViewTradeM();
    ~CViewTradeM() override;
    // A grid on another form template (the same controls).
    explicit CViewTradeM(UINT nTemplate);

    // ---- what the basket window gives the view
    void SetBucketTabKey(const CString& key) { m_strTabKey = key; }
    const CString& GetBucketTabKey() const { return m_strTabKey; }

    // ---- the view's operations
    // The orders of a basket tab (each with its basket key), in order; TRUE
    // when all were added.
    virtual BOOL AddOrders(const std::vector<CBucketOrder*>& orders);
    // Takes one order (ticked or not, with its basket key) as a new row;
    // FALSE when it cannot be shown (a symbol the quote layer does not know).
    virtual BOOL AddOrder(std::unique_ptr<COrder> order, BOOL bChecked, const CString& basketKey);
    virtual void AdjustButtons() {}
    // Whether an account kind of the service counts for the account column.
    virtual BOOL AcceptsAccount(const AccInfo& account) const;
    virtual BOOL UpdateLegPrice(const CString& symbol, CTradeMRec* pRow) { return TRUE; }
    virtual BOOL CreateColumns();
    // The grid's columns (the Taiwan stock table here).
    virtual const TradeMPlan& Plan() const;
    int Col(int role) const { return Plan().Col(role); }
    // The account kind an order loaded from the tab without an account is
    // given (the active service's first account of that kind).
    virtual int LoadAccountKind() const { return 1; }

    void OnInitialUpdate() override;
    void SetViewData(DWORD dwViewData) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override;
    LRESULT OnPaintView() override;
    // The band over the grid: a vertical gradient from the trade colour 6 to
    // the trade colour 4.
    void DrawBackground(CDC* pDC, const CRect& rc);
    int GetCheckColumn() override { return TRADEM_COL_CHECK; }
    // Delete on the grid takes the focused row out of the grid only.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- commands (the buttons call them)
    // Checks the ticked rows and sends them as one batch; TRUE when the batch
    // left. Every failed check names its message id in *pFailedId.
    virtual BOOL SendCheckedOrders(UINT* pFailedId = nullptr);
    void CheckAll(BOOL bCheck);
    virtual void SetMarketPriceAll();
    void DeleteCheckedRows();
    BOOL IsKeepOrders() const;
    void SetKeepOrders(BOOL bKeep);

    // ---- the orders file (758 import, 759 export)
    // The file dialog in the "User\OrderBucket\" folder beside the program;
    // the chosen path, empty when cancelled or the folder cannot be made.
    CString AskOrdersFile(BOOL bOpen);
    // Stores the rows' orders into the "Orders" section of `pPX`, or loads
    // the orders of that section that fit the grid's market and the active
    // service's accounts into the basket tab and the grid.
    virtual void ExchangeOrders(CXTPPropExchange* pPX);
    // Writes every row's order to a file; FALSE when it could not be written.
    BOOL ExportOrdersFile(const CString& path);
    // Replaces the grid's and the basket tab's orders by those of a file.
    // A file that does not read, and a file with orders none of which fits
    // the grid (another market, unknown symbols, accounts the service does
    // not have), leave the rows as they were (FALSE; *pMessageId the message
    // that says which). A grid whose basket tab cannot be found, and that
    // keeps no orders of its own, changes nothing (FALSE, *pMessageId 0: no
    // message).
    BOOL ImportOrdersFile(const CString& path, UINT* pMessageId = nullptr);
    // Whether the grid keeps orders without a basket tab (a trade page's).
    virtual BOOL HoldsOrdersWithoutTab() const { return FALSE; }

    // ---- rows
    CDatReportCtrl& GetGrid() { return m_grid; }
    int GetRowCount() const;
    CTradeMRec* GetRow(int nIndex) const;
    CTradeMRec* FindRowByKey(const CString& key) const;
    void ClearRows();
    // The current price of a symbol into its rows (0x464).
    void UpdatePriceColumn(const CString& symbol);
    virtual void UpdateAccountColumn(LPCTSTR lpszTSID);

protected:
    // ---- what the variants of the grid change
    // A committed value of a cell (-57) and a change by a click (0x561) of the
    // column of `role`: TRUE when the order is to be written back. *pResult
    // is the notification's result.
    virtual BOOL CommitCell(CTradeMRec* pRow, int role, LRESULT* pResult);
    virtual BOOL ClickedCell(CTradeMRec* pRow, int role, LRESULT* pResult);
    // A click on a cell (NM_CLICK): TRUE when the order is to be written back.
    virtual BOOL OnCellClick(CTradeMRec* pRow, int role);
    // The picker type of the volume or price column for a row: -1 none (the
    // column keeps its picker), -2 the column's picker is removed.
    virtual int PickerType(const COrder& order, BOOL bVolume) const;
    // Whether a column without a picker is given one.
    virtual BOOL PickerWhenNone() const { return FALSE; }
    // The price-type button of the price cell: the market price, or back to
    // a limit price.
    virtual void SetRowPriceType(CTradeMRec* pRow, int nPriceType);
    // A row button other than delete and send: TRUE when handled.
    virtual BOOL OnRowButton(CTradeMRec* pRow, int nAction) { return FALSE; }
    // A header click on the check column ticks or clears every row.
    virtual BOOL HeaderTogglesTicks() const { return TRUE; }
    // Orders other windows hand to the grid (0x537 -2 one, -14 several):
    // each is checked and goes into the basket tab and the grid.
    virtual BOOL TakeContextOrders(const std::vector<COrder*>& orders, BOOL bOne);
    // A new row for an order (the grid's row class) and the actions of its
    // button cells: the delete cell's list and the second list.
    virtual CTradeMRec* NewRow(BOOL bChecked, CActionArgs* pDelete, std::unique_ptr<COrder> order,
                               CActionArgs* pSecond, const CString& basketKey);
    virtual void RowActions(const COrder& order, CActionArgs* pDelete, CActionArgs* pSecond) const;
    // A new row for an order (the actions, 'R' for a blank condition, the
    // name looked up) at a position (-1 appends; else it replaces that row).
    BOOL PlaceRow(std::unique_ptr<COrder> order, BOOL bChecked, const CString& basketKey, int nReplace);
    void RemoveRow(CTradeMRec* pRow);
    void RemoveBucketOrder(CTradeMRec* pRow);
    void SetPickers(CTradeMRec* pRow, int role);
    void UpdateBucketOrder(CTradeMRec* pRow);
    void RefreshGrid();
    CBucketOrderMgr* Store() const;
    void ChangeOrderKind(CTradeMRec* pRow, int nKind);
    void CommitVolume(CTradeMRec* pRow);
    void CommitPrice(CTradeMRec* pRow);
    CXTButton m_btn[7];
    // The command buttons and the keep-orders box, once the form made them.
    void AttachButtons();
    // Moves the buttons below the trade bar and closes the gap of a disabled
    // market-price button; the grid's top.
    int PlaceControls();
    // The orders file replaces the rows: a grid with an account choice goes
    // back to its first entry before the file's orders are shown.
    virtual void ResetAccountChoice() {}
    // The class text of the send checks' log lines (a failed check, a
    // refused good-till rule): the view's class name here.
    virtual LPCTSTR CheckLogClass() const { return GetRuntimeClass()->m_lpszClassName; }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnCheckAll() { CheckAll(TRUE); }
    void OnClearAll() { CheckAll(FALSE); }
    void OnMarketAll() { SetMarketPriceAll(); }
    void OnSend() {
        SendCheckedOrders();
        AdjustButtons();
    }
    void OnDelete() { DeleteCheckedRows(); }
    void OnImportOrders();
    void OnExportOrders();
    // Whether an order read from a file or the view settings fits the grid:
    // its deal kind is the grid's market's, its symbols are known and its
    // account is one of the active service's (whose texts it then takes).
    BOOL FitsGrid(COrder& order) const;
    void OnKeepOrders();
    HWND SenderId() const { return m_hWnd; }
    // A press of a button inside a cell (the price cell's market-price
    // button) acts on the button only: the grid opens no editor for that
    // click.
    void OnRowAction(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChecked(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGridClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnValueChanged(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnTradeContextM(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnOrderResultM(WPARAM wParam, LPARAM lParam);
    // The notice of sent orders (WM_VT_SENT_ORDERS): the accepted orders
    // leave the tab and the grid unless Keep orders is ticked; 1.
    LRESULT OnSentOrders(WPARAM wParam, LPARAM lParam);
    // The grid asks for its column widths to be refreshed.
    void OnRefreshWidths(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnRemoveRow(WPARAM wParam, LPARAM lParam);
    // The keep-orders box and the account label stand on the form's painted
    // band: their text is drawn over it without a background of their own.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    void RemoveRowByKey(const CString& key);
    int SymbolDecimals(const COrder& order) const;
    // The order-kind change of a row (0 whole lots, 1 odd shares, 2 after
    // hours): the volume in shares kept when the new unit carries it, else 0.
    void FillCreditChoices(CTradeMRec* pRow);
    // A failed send check: the message, the log line, the row focused.
    void FailCheck(LPCTSTR lpszKey, UINT nMessageId, BOOL bTopMost, CTradeMRec* pRow);
    BOOL SendRow(CTradeMRec* pRow);
    // A change of the basket tab made elsewhere (0x537 -23): 1 when it was
    // not for this view or could not be shown (no record, no host, this view's own
    // change, an added order refused, a removal without key), else 0.
    LRESULT ApplyBucketChange(const BucketSyncData* pData);

    CButton m_btnKeep;
    CDatReportCtrl m_grid;
    CString m_strTabKey;
    BOOL m_bKeepLoaded = FALSE;
    BOOL m_bKeepValue = FALSE;
    // The grid's top once the controls are placed (-1 before).
    int m_nGridTop = -1;
    // New orders on their way: the client reference each left with, and the
    // row (basket key) it came from.
    std::map<CString, CString> m_pending;
};
