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
#include "qvreport/datrecitem.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/stocktraderec.h"
#include "trade/quick/qtbucket.h"
#include "trade/orderentry/viewtrade.h"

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
               const CString& basketKey);
    ~CTradeMRec() override;
    const CString& GetBasketKey() const { return m_strKey; }
    // The symbol's name as the quote layer gives it.
    void SetName(const CString& name) { m_strName = name; }

    // The cells from the order (all columns).
    void BuildItems(int nDecimals);
    CDatRecItemCheck* CheckItem() const;
    CDatRecItemCombo* KindItem() const;
    CDatRecItemCombo* CreditItem() const;
    CDatRecItemCombo* SideItem() const;
    CReportRecordItemNumber* PriceNowItem() const;
    CTradeMVolItem* VolItem() const;
    CDatRecItemComboSpinButton* PriceItem() const;
    CDatRecItemCheck* PT5Item() const;
    // The unit of the volume cell: 1 for odd shares, overseas and derivatives,
    // 1000 for whole-lot stock rows.
    int VolUnit() const;

private:
    std::unique_ptr<COrder> m_order;
    CString m_strKey;
    CString m_strName;
};

class CViewTradeM : public CViewTrade {
    DECLARE_DYNCREATE(CViewTradeM)
public:
    CViewTradeM();
    ~CViewTradeM() override;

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

    void OnInitialUpdate() override;
    void SetViewData(DWORD dwViewData) override;
    void DoPropExchange(CXTPPropExchange* pPX) override;
    void EnableDeal(LPCTSTR lpszTSID, BOOL bEnable) override;
    LRESULT OnPaintView() override;
    int GetCheckColumn() override { return TRADEM_COL_CHECK; }
    // Delete on the grid takes the focused row out of the grid only.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- commands (the buttons call them)
    // Checks the ticked rows and sends them as one batch; TRUE when the batch
    // left. Every failed check names its message id in *pFailedId.
    BOOL SendCheckedOrders(UINT* pFailedId = nullptr);
    void CheckAll(BOOL bCheck);
    void SetMarketPriceAll();
    void DeleteCheckedRows();
    BOOL IsKeepOrders() const;
    void SetKeepOrders(BOOL bKeep);

    // ---- rows
    CDatReportCtrl& GetGrid() { return m_grid; }
    int GetRowCount() const;
    CTradeMRec* GetRow(int nIndex) const;
    CTradeMRec* FindRowByKey(const CString& key) const;
    void ClearRows();
    // The current price of a symbol into its rows (0x464).
    void UpdatePriceColumn(const CString& symbol);
    void UpdateAccountColumn(LPCTSTR lpszTSID);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnCheckAll() { CheckAll(TRUE); }
    void OnClearAll() { CheckAll(FALSE); }
    void OnMarketAll() { SetMarketPriceAll(); }
    void OnSend() { SendCheckedOrders(); }
    void OnDelete() { DeleteCheckedRows(); }
    void OnKeepOrders();
    void OnRowAction(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChecked(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGridClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGridKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnValueChanged(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnTradeContextM(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnOrderResultM(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoveRow(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CBucketOrderMgr* Store() const;
    HWND SenderId() const { return m_hWnd; }
    // A new row for an order (the actions, 'R' for a blank condition, the
    // name looked up) at a position (-1 appends; else it replaces that row).
    BOOL PlaceRow(std::unique_ptr<COrder> order, BOOL bChecked, const CString& basketKey, int nReplace);
    void RemoveRow(CTradeMRec* pRow);
    void RemoveRowByKey(const CString& key);
    void RemoveBucketOrder(CTradeMRec* pRow);
    void UpdateBucketOrder(CTradeMRec* pRow);
    void RefreshGrid();
    int SymbolDecimals(const COrder& order) const;
    // The order-kind change of a row (0 whole lots, 1 odd shares, 2 after
    // hours): the volume in shares kept when the new unit carries it, else 0.
    void ChangeOrderKind(CTradeMRec* pRow, int nKind);
    void CommitVolume(CTradeMRec* pRow);
    void CommitPrice(CTradeMRec* pRow);
    void FillCreditChoices(CTradeMRec* pRow);
    // A failed send check: the message, the log line, the row focused.
    void FailCheck(LPCTSTR lpszKey, UINT nMessageId, BOOL bTopMost, CTradeMRec* pRow);
    BOOL SendRow(CTradeMRec* pRow);
    void ApplyBucketChange(const BucketSyncData* pData);
    BOOL TakeContextOrders(const std::vector<COrder*>& orders);

    CButton m_btnKeep;
    CButton m_btn[7];
    CDatReportCtrl m_grid;
    int m_nPriceNowColumn = TRADEM_COL_PRICE_NOW;
    CString m_strTabKey;
    BOOL m_bKeepLoaded = FALSE;
    BOOL m_bKeepValue = FALSE;
    // New orders on their way: the client reference each left with, and the
    // row (basket key) it came from.
    std::map<CString, CString> m_pending;
};
