#pragma once
// CStockTradeRec: the row base of the trade grids, a kit record that shows one
// order of the trade library. The row keeps a pointer to the order; whoever
// put it there deletes it (the row never does). Derived rows build their cells
// in their constructors.
#include "kit/xtpreportrecord.h"
#include "qvreport/reportdefs.h"

#include <tuple>
#include <vector>

class COrder;
class CDatPicker;
class CDatRecItemComboSpin;
class CWnd;
class CXTPReportRow;
class CXTPReportControl;

// A row that fills a picker for its cells.
class CDatPickerSource {
public:
    virtual void FillData(CDatPicker* pPicker) = 0;

protected:
    virtual ~CDatPickerSource() = default;
};

// A row that knows its price table: GetTableValue(index, count, flags, base)
// is the price nIndex steps from dBase (negative: below); GetTableIndex(price)
// the steps from the row's base to a price.
class CDatTableSource {
public:
    virtual double GetTableValue(int nIndex, int nCount, DWORD dwFlags, double dBase) = 0;
    virtual int GetTableIndex(double dPrice) = 0;

protected:
    virtual ~CDatTableSource() = default;
};

class CStockTradeRec : public CXTPReportRecord, public CDatPickerSource, public CDatTableSource {
    DECLARE_DYNAMIC(CStockTradeRec)
public:
    CStockTradeRec();
    // The checked flag, the row's button actions, its order and the second
    // button actions. The row holds both lists until a cell takes them
    // (TakeActions); those left are deleted with the row.
    CStockTradeRec(BOOL bChecked, CActionArgs* pActions, COrder* pOrder, CActionArgs* pActions2);
    ~CStockTradeRec() override;

    // ---- The kit's record operations
    void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
    BOOL IsFiltered() const override { return m_bFiltered; }
    void DoPropExchange(CXTPPropExchange* pPX) override;

    // ---- The report library's row operations
    // The text of a cell as the grid shows it (also for copying and logs).
    virtual CString GetItemString(CWnd* pWnd, CXTPReportRow* pRow, int nItem);
    // A log line of the row: "caption=text" pairs of the listed columns
    // (item index, shown, caption, text filled in).
    virtual CString GetLog(std::vector<std::tuple<int, bool, CString, CString>>& columns, CXTPReportControl* pControl);
    // The row's tint: 'B' buy rows, 'S' sell rows, 0 none.
    virtual DWORD BuySellMode() { return m_dwBuySell; }
    // The background of a row index (XTP_REPORT_COLOR_DEFAULT: the grid's).
    virtual DWORD EvenOddMode(int nRowIndex);

    // Picker and price table (CDatPickerSource, CDatTableSource): the base
    // offers nothing of its own (the picker then fills its default list).
    void FillData(CDatPicker* pPicker) override {}
    double GetTableValue(int nIndex, int nCount, DWORD dwFlags, double dBase) override;
    int GetTableIndex(double dPrice) override;
    BOOL HasTable() const { return m_nTickRule >= 0; }
    // The tick table the row's prices follow (the picker types of
    // CDatPricePicker2; -1 none) and the decimals of its prices.
    void SetPriceTable(int nPickerType, int nDecimals);

    // ---- Order and state
    void SetOrder(COrder* pOrder) { m_pOrder = pOrder; }
    COrder* GetOrder() const { return m_pOrder; }
    BOOL IsChecked() const { return m_bChecked; }
    void SetChecked(BOOL bChecked) { m_bChecked = bChecked; }
    void SetFiltered(BOOL bFiltered) { m_bFiltered = bFiltered; }
    void SetBuySellMode(DWORD dwMode) { m_dwBuySell = dwMode; }
    // The current price the row shows (a quote update); FALSE when it did not change.
    BOOL SetValidCurPrice(double dPrice);
    double GetCurPrice() const { return m_dCurPrice; }
    CActionArgs* TakeActions();
    CActionArgs* TakeActions2();

    // The volume cell of the report library's row layouts (a row of the
    // host's own class may give a cell of its own kind).
    virtual CDatRecItemComboSpin* NewVolumeCell(double dValue, int nMaxChars);

    // The base's computation of a cell's metrics for derived rows: mode 0 the
    // row's look (buy/sell tint), 1 nothing of the row's.
    void DoGetItemMetrics2(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics, int nMode);
    // The same for the futures and options rows of the trade report.
    void DoGetItemMetrics3(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics, int nMode);

    class TradeRecStrategy;
    class TradeRecEmerge;

protected:
    COrder* m_pOrder = nullptr;
    CActionArgs* m_pActions = nullptr;
    CActionArgs* m_pActions2 = nullptr;
    BOOL m_bChecked = FALSE;
    BOOL m_bFiltered = FALSE;
    DWORD m_dwBuySell = 0;
    double m_dCurPrice = 0;
    BOOL m_bHasCurPrice = FALSE;
    int m_nTickRule = -1;
    int m_nDecimals = 2;
};

// The strategy order row and the emerging-stock row of the multi-order grids.
//
// A strategy row shows one leg of an option strategy (an order with
// VT_FLAG_STRATEGY of the futures and options kinds) in the futures and
// options layout: 0 check box, 1 row buttons, 2 account, 3 side, 4 contract,
// 5 nothing, 6 current price, 7 volume, 8 price with its price-type button,
// 9 open/close, 10 condition. The strategy fixes the leg's side and contract:
// the side is shown but not changed and the contract has no search button.
//
// An emerging-stock row (kind 5) uses the stock layout: 0 check box, 1 row
// buttons (the row's actions followed by the second actions, so the row is
// sent by itself), 2 account, 3 the market's trade type as text, 4 nothing
// (no credit trading), 5 side, 6 market, 7 symbol, 8 current price, 9 volume
// in shares, 10 price without price-type button (limit prices only),
// 11 currency.
//
// AddCells appends a layout's cells to a row whose order it is; the row's
// checked flag and action lists go to its cells. Without an order AddCells
// builds nothing, and the rows have their check box and button cells only.
class CStockTradeRec::TradeRecStrategy : public CStockTradeRec {
public:
    TradeRecStrategy(BOOL bChecked, CActionArgs* pActions, COrder* pOrder);
    static void AddCells(CStockTradeRec* pRow, LPCTSTR lpszName, int nDecimals);
    // The strategy row's item count.
    static constexpr int kItems = 11;
};
class CStockTradeRec::TradeRecEmerge : public CStockTradeRec {
public:
    TradeRecEmerge(BOOL bChecked, CActionArgs* pActions, COrder* pOrder, CActionArgs* pActions2);
    static void AddCells(CStockTradeRec* pRow, LPCTSTR lpszName, int nDecimals);
    static constexpr int kItems = 12;
};
